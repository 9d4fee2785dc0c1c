#pragma once

// A caption and a one-line edit. Valid when the text is not empty; a failed check frames the edit
// in the style's error colour. Derived elements read and write the text in Restore and Apply.

#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"

class QLineEdit;

namespace quillon {

class TNorvaneObjectDialogErrorFrame;

class TNorvaneObjectDialogStringEditElement : public TNorvaneObjectDialogLabelElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogStringEditElement(QWidget* AOwner);

  bool Verify(bool IndicateError) override;
  // Only with FocusAndSelectAll: focuses the edit and selects from SelectDefaultText to the end
  // when the text ends with it (typing then replaces a generated suffix), else all of the text.
  void DoFocus() override;

  QLineEdit* Edit = nullptr;
  TNorvaneObjectDialogErrorFrame* ErrorFrame = nullptr;
  bool FocusAndSelectAll = false;
  QString SelectDefaultText;
};

// A text edit holding a number: an integer when IntegerOnly, else a real number written with the
// user's decimal separator; with UseLimits it must lie in MinValue..MaxValue (both inclusive).
// Verify leaves the parsed value in IntValue or FloatValue for the derived element's Apply.
class TNorvaneObjectDialogNumberEditElement : public TNorvaneObjectDialogStringEditElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogNumberEditElement(QWidget* AOwner);

  bool Verify(bool IndicateError) override;

  bool IntegerOnly = false;
  bool UseLimits = false;
  double MaxValue = 0;
  double MinValue = 0;
  int32_t IntValue = 0;
  double FloatValue = 0;
};

}  // namespace quillon
