#pragma once

// Every modal message of the program (confirmations, warnings, errors) goes through one injectable
// service, so that a test scripts the answers and never blocks. The program uses the dialog service
// (a QMessageBox in the program's look: the kind's own line icon from :/widgets/messages/, the
// object name "QuillonMessage" that the application style sheet dresses, plain text); tests install
// a TScriptedMessageService.
//
// Threads: main thread only. Show blocks until the user answers (the dialog service runs a nested
// event loop, as any modal dialog does).

#include <QIcon>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

class QWidget;

namespace quillon {

enum class TQuillonMessageKind : uint8_t { Information, Confirmation, Warning, Error };
enum class TQuillonMessageButton : uint8_t { Ok, Yes, No, Cancel };

class TQuillonMessageService {
 public:
  virtual ~TQuillonMessageService() = default;
  // Shows Text with the buttons in the order given, DefaultButton focused, and answers the button
  // chosen. Closing the dialog without a button answers Cancel when offered, else No when offered,
  // else the last button. Parent may be null.
  virtual TQuillonMessageButton Show(TQuillonMessageKind Kind, const QString& Text,
                                     const std::vector<TQuillonMessageButton>& Buttons,
                                     TQuillonMessageButton DefaultButton, QWidget* Parent) = 0;

  // The installed service; the dialog service until another is installed.
  static TQuillonMessageService& Instance();
  // Installs a service for the whole process; nullptr puts the dialog service back.
  static void Install(std::shared_ptr<TQuillonMessageService> Service);
};

// The title of every message window.
inline constexpr const char* kQuillonMessageTitle = "The Quillon";
// The kind's icon, drawn for the program (an SVG of the shared line style).
QIcon MessageIcon(TQuillonMessageKind Kind);

// Shorthands on the installed service.
TQuillonMessageButton ShowMessage(TQuillonMessageKind Kind, const QString& Text,
                                  const std::vector<TQuillonMessageButton>& Buttons,
                                  TQuillonMessageButton DefaultButton, QWidget* Parent = nullptr);
// Yes and No, Yes the default; true for Yes.
bool AskYesNo(TQuillonMessageKind Kind, const QString& Text, QWidget* Parent = nullptr);
// The single button OK.
void ShowOkMessage(TQuillonMessageKind Kind, const QString& Text, QWidget* Parent = nullptr);

// The program's service: a QMessageBox with the kind's icon and kQuillonMessageTitle as title. The
// text is shown as plain text, so a message that quotes outside text never turns into markup, and
// whole: its label (object name "QuillonMessageText") is as tall as the word-wrapped text, in an
// area ("QuillonMessageScroll") that scrolls when the text needs more than 60 % of the screen.
class TQuillonDialogMessageService final : public TQuillonMessageService {
 public:
  TQuillonMessageButton Show(TQuillonMessageKind Kind, const QString& Text,
                             const std::vector<TQuillonMessageButton>& Buttons,
                             TQuillonMessageButton DefaultButton, QWidget* Parent) override;
};

// For tests: answers from a script, in order, and records every message. With the script empty it
// answers the default button. Never blocks.
class TScriptedMessageService final : public TQuillonMessageService {
 public:
  struct TShownMessage {
    TQuillonMessageKind Kind;
    QString Text;
    std::vector<TQuillonMessageButton> Buttons;
    TQuillonMessageButton DefaultButton;
  };

  void Answer(TQuillonMessageButton Button) { script_.push_back(Button); }
  const std::vector<TShownMessage>& Shown() const { return shown_; }
  void ClearShown() { shown_.clear(); }

  TQuillonMessageButton Show(TQuillonMessageKind Kind, const QString& Text,
                             const std::vector<TQuillonMessageButton>& Buttons,
                             TQuillonMessageButton DefaultButton, QWidget* Parent) override;

 private:
  std::deque<TQuillonMessageButton> script_;
  std::vector<TShownMessage> shown_;
};

// Installs a service for the lifetime of the guard and puts the previous one back (tests).
class TMessageServiceGuard {
 public:
  explicit TMessageServiceGuard(std::shared_ptr<TQuillonMessageService> Service);
  ~TMessageServiceGuard();
  TMessageServiceGuard(const TMessageServiceGuard&) = delete;
  TMessageServiceGuard& operator=(const TMessageServiceGuard&) = delete;

 private:
  std::shared_ptr<TQuillonMessageService> previous_;
};

}  // namespace quillon
