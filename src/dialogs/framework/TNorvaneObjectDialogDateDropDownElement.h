#pragma once

// A caption and a date edit with a calendar drop-down. Always valid.

#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"

class QDateEdit;

namespace quillon {

class TNorvaneObjectDialogDateDropDownElement : public TNorvaneObjectDialogLabelElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogDateDropDownElement(QWidget* AOwner);

  QDateEdit* DateEdit = nullptr;
};

}  // namespace quillon
