/*
 * Puts a colour drop-down, owned by the element, into the value column of the caption row; the
 * caption text set here is a default.
 */
#include "dialogs/framework/TNorvaneObjectDialogColorElement.h"

#include <QLabel>

#include "dialogs/framework/TNorvaneObjectDialogColorComboBox.h"

namespace quillon {

TNorvaneObjectDialogColorElement::TNorvaneObjectDialogColorElement(QWidget* AOwner)
    : TNorvaneObjectDialogLabelElement(AOwner) {
  TextLabel->setText(QStringLiteral("Color Edit"));
  ColorBox = new TNorvaneObjectDialogColorComboBox(this);
  ColorBox->setObjectName(QStringLiteral("ColorBox"));
  AddValueControl(ColorBox);
}

}  // namespace quillon
