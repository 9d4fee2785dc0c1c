#pragma once

// Check boxes: one in the value column beside a caption, and one whose own text is the caption
// (full width, for options that switch other elements on and off). Both are always valid.

#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"

class QCheckBox;

namespace quillon {

class TNorvaneObjectDialogCheckBoxElement : public TNorvaneObjectDialogLabelElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogCheckBoxElement(QWidget* AOwner);

  QCheckBox* CheckBox = nullptr;
};

class TNorvaneObjectDialogLeftCheckBoxElement : public TNorvaneObjectDialogElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogLeftCheckBoxElement(QWidget* AOwner);
  void DoFocus() override;

  QCheckBox* CheckBox = nullptr;
};

}  // namespace quillon
