#pragma once

// The thin toolbar above every memo that holds flat markdown (to-do notes, description cards,
// dialog descriptions). BindMemo ties it to its memo; it then offers formatting buttons and Ctrl
// shortcuts that insert, replace or remove markdown markers around the selection or at the caret,
// and a formatted view over the memo (FlatMarkDownView) with clickable links, cycling to-do markers
// and copyable spans. Editing never happens in the view: to-do clicks rewrite the memo's text.
//
// Links open only after a question, and only http(s) and mailto addresses and existing plain
// files that are neither executable nor desktop entries; anything else is copied to the
// clipboard. UI thread only.

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "widgets/text/FlatMarkDown.h"

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

namespace quillon {

class FlatMarkDownView;
class TMarkDownToolsDropTarget;
class TNorvanePathIcon;

class TMarkDownToolsFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TMarkDownToolsFrame(QWidget* parent = nullptr);
  ~TMarkDownToolsFrame() override;

  // Call once, after the memo has its parent, geometry and font.
  void BindMemo(QPlainTextEdit* memo);
  // Parses the memo text and renders it into the formatted view.
  void UpdateMarkDown();
  int GetFormattedHeight() const;
  void SetTitle(const QString& text);
  // Switches to the formatted view for good.
  void SetNoEdit(bool value);
  bool IsViewing() const;

  void svgViewClick();
  void svgEditClick();
  // Applies the tool of the button with that object name ("svgBold", ...).
  void ApplyTool(const QString& buttonName);

  // Asks a Yes/No question (Yes the default); tests replace it.
  std::function<bool(const QString& question)> AskQuestion;

  FlatMarkDownView* View() const { return ScrollBox; }
  // Takes drops of mails, files and links on the memo and on the formatted view (made by BindMemo).
  TMarkDownToolsDropTarget* DropTarget() const { return dropTarget_; }
  const TFlatMarkDownHandler& GetHandler() const { return Handler; }

 signals:
  void entered();
  void exited();
  void changing(QObject* sender);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateToolButtons();
  const TFlatMarkDownElements& Elements();
  void ShowEditTools(bool editing);
  void HeadingTool(const QString& marker);
  void SpanTool(TFlatMarkDownElementType kind, const QString& prefix, const QString& suffix);
  void NamedLinkTool();
  void ToDoTool();
  void OnToDo(const std::u16string& data, int32_t ordinal);
  void OnLink(const std::u16string& data);
  bool HandleShortcut(int key);
  void SyncViewGeometry();

  QPointer<QPlainTextEdit> TargetMemo;  // may go before the frame
  FlatMarkDownView* ScrollBox = nullptr;
  TFlatMarkDownHandler Handler;
  QWidget* EditIconsLayout = nullptr;
  QGraphicsOpacityEffect* EditIconsOpacity = nullptr;
  QPropertyAnimation* FocusAnimation = nullptr;
  TNorvanePathIcon* svgView = nullptr;
  TNorvanePathIcon* svgEdit = nullptr;
  std::array<TNorvanePathIcon*, 9> ToolButtonArray{};
  QLabel* lTitle = nullptr;
  std::unique_ptr<TFlatMarkDownElements> MarkDownElements;
  const TFlatMarkDownElement* ActiveElement = nullptr;
  bool NoEdit = false;
  TMarkDownToolsDropTarget* dropTarget_ = nullptr;  // owned by the frame
};

}  // namespace quillon
