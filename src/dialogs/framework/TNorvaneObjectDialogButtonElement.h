#pragma once

// A button in the column that confirms the dialog with a code of its own: a click verifies and
// applies every element and closes the owning dialog with ResultCode. Outside a dialog it does
// nothing.

#include "dialogs/framework/TNorvaneObjectDialogElement.h"

class QPushButton;

namespace quillon {

class TNorvaneObjectDialogButtonElement : public TNorvaneObjectDialogElement {
  Q_OBJECT

 public:
  TNorvaneObjectDialogButtonElement(QWidget* AOwner, const QString& Text, int ResultCode);
  void ClickHandler();

  QPushButton* Button = nullptr;
  int ResultCode = 0;
};

}  // namespace quillon
