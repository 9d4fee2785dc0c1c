#pragma once

// A caption and a colour picker in a drop-down ("Color Edit"). Always valid. Derived elements set
// the field's colour in Restore and read ColorBox->Color() in Apply.

#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"

namespace quillon {

class TNorvaneObjectDialogColorComboBox;

class TNorvaneObjectDialogColorElement : public TNorvaneObjectDialogLabelElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogColorElement(QWidget* AOwner);

  TNorvaneObjectDialogColorComboBox* ColorBox = nullptr;
};

}  // namespace quillon
