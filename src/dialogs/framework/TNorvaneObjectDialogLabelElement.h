#pragma once

// The caption element: a caption in the dialog's first column (DialogColumn wide) and room for a
// value control in the second (DialogEditWidth wide) on one row. Every element that edits a value
// derives from it; the dialog focuses the first caption element when it is shown.

#include "dialogs/framework/TNorvaneObjectDialogElement.h"

class QHBoxLayout;
class QLabel;

namespace quillon {

class TNorvaneObjectDialogLabelElement : public TNorvaneObjectDialogElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogLabelElement(QWidget* AOwner);

  QLabel* TextLabel = nullptr;

 protected:
  // The caption's row; derived elements append their value control with AddValueControl.
  QHBoxLayout* Row() const { return row_; }
  // Appends a control at the value column, DialogEditWidth wide (width < 0 keeps its own width).
  void AddValueControl(QWidget* Control, int Width = -2);

 private:
  QHBoxLayout* row_ = nullptr;
};

// A wrapped, full-width information text without a value. Its height follows its text again on
// every Restore (the text may change after construction), with a top margin of 10.
class TNorvaneObjectDialogInfoTextElement : public TNorvaneObjectDialogLabelElement {
  Q_OBJECT

 public:
  TNorvaneObjectDialogInfoTextElement(QWidget* AOwner, const QString& Text);
  void Restore() override;
};

}  // namespace quillon
