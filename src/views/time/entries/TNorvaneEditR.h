#pragma once

// The labelled edit box of the time rows: a rounded box that paints its text as a plain label and
// becomes a real edit field only while it has the keyboard focus (a click, tabbing into it or
// SetFocus shows the edit). An empty box shows its prompt at half opacity. The inner edit is made
// on first use: a week list holds hundreds of boxes and few are ever edited.
//
// The box relays the edit's events with itself as sender: ChangeTracking on every keystroke,
// Changed when editing ended with another text than it began with (Return, or the focus leaving),
// Entered, Exited, KeyPressed (before the edit handles the key: a handler may take it),
// DoubleClicked. When the focus leaves, Changed comes before Exited, so a handler of the exit may
// hide, move or detach the box without losing the text typed.
//
// A box whose last value could not be stored is marked "not saved" (SetNotSaved): a red frame and
// the reason as its tooltip, until the next successful store clears it. The mark changes neither
// the text nor when Changed fires.
//
// Main thread only.

#include <QFrame>
#include <QString>

class QKeyEvent;
class QLineEdit;

namespace quillon {

class TNorvaneEditR : public QFrame {
  Q_OBJECT

 public:
  explicit TNorvaneEditR(QWidget* Parent = nullptr);

  void SetFocus();
  bool IsFocused() const;
  QString Text() const;
  // Sets the edit and the label without firing Changed.
  void SetText(const QString& Text);
  QString TextPrompt() const { return prompt_; }
  void SetTextPrompt(const QString& Prompt);
  bool KillFocusByReturn() const { return killFocusByReturn_; }
  void SetKillFocusByReturn(bool Kill) { killFocusByReturn_ = Kill; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool ReadOnly);
  void SetAlignment(Qt::Alignment Alignment);
  Qt::Alignment Alignment() const { return alignment_; }
  // What the label shows now: the text, or the prompt for an empty text.
  QString LabelText() const;
  // The label's opacity: 1 for a text, 0.5 for the prompt.
  double LabelOpacity() const;
  bool EditShown() const;
  // The inner edit (made now when it was not yet).
  QLineEdit* Edit();
  // Marks the box "not saved" with the reason shown as its tooltip, or clears the mark (empty reason).
  void SetNotSaved(const QString& Reason);
  bool IsNotSaved() const { return !notSavedReason_.isEmpty(); }
  const QString& NotSavedReason() const { return notSavedReason_; }

 signals:
  void ChangeTracking(TNorvaneEditR* Sender);
  void Changed(TNorvaneEditR* Sender);
  void Entered(TNorvaneEditR* Sender);
  void Exited(TNorvaneEditR* Sender);
  // Handled: set it to stop the edit from handling the key.
  void KeyPressed(TNorvaneEditR* Sender, QKeyEvent* Event, bool& Handled);
  void DoubleClicked(TNorvaneEditR* Sender);
  void MouseLeft(TNorvaneEditR* Sender);

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void HideStep();
  void FinishEditing();

  QLineEdit* edit_ = nullptr;
  QString text_;
  QString prompt_;
  QString textAtEnter_;
  QString notSavedReason_;
  QString toolTipBefore_;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  bool readOnly_ = false;
  bool killFocusByReturn_ = false;
};

// The same box; the rows name it so.
class TNorvaneEdit : public TNorvaneEditR {
  Q_OBJECT
 public:
  using TNorvaneEditR::TNorvaneEditR;
};

}  // namespace quillon
