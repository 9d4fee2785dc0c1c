#pragma once

// A picture from the program's resources, centred in the column (the dependency explanations and
// the scenario dialog show pictures this way). It has no value.

#include "dialogs/framework/TNorvaneObjectDialogElement.h"

class QLabel;

namespace quillon {

class TNorvaneObjectImageElement : public TNorvaneObjectDialogElement {
  Q_OBJECT

 public:
  // ResourceName: a Qt resource path (":/dialogs/..."). Throws std::runtime_error when there is no
  // such picture, so the dialog's creator learns of it before anything is shown.
  TNorvaneObjectImageElement(QWidget* AOwner, const QString& ResourceName);

  QLabel* Image = nullptr;
};

}  // namespace quillon
