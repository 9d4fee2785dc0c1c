/*
 * Builds the two check box elements with placeholder texts that the creating code replaces through
 * the public controls. Neither one loads or stores a value here.
 */
#include "dialogs/framework/TNorvaneObjectDialogCheckBoxElement.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "dialogs/framework/TNorvaneObjectDialogStyle.h"

namespace quillon {

TNorvaneObjectDialogCheckBoxElement::TNorvaneObjectDialogCheckBoxElement(QWidget* AOwner)
    : TNorvaneObjectDialogLabelElement(AOwner) {
  TextLabel->setText(QStringLiteral("Empty CheckBox Edit"));
  CheckBox = new QCheckBox(this);
  CheckBox->setObjectName(QStringLiteral("CheckBox"));
  AddValueControl(CheckBox);
}

// Not a caption element, so AddElement does not pick it as the one that receives the focus when
// the dialog shows.
TNorvaneObjectDialogLeftCheckBoxElement::TNorvaneObjectDialogLeftCheckBoxElement(QWidget* AOwner)
    : TNorvaneObjectDialogElement(AOwner) {
  CheckBox = new QCheckBox(QStringLiteral("CheckBox Label Element"), this);
  CheckBox->setObjectName(QStringLiteral("CheckBox"));
  CheckBox->setFixedWidth(NorvaneObjectDialogStyle().FullWidth());
  ElementLayout()->addWidget(CheckBox);
}

void TNorvaneObjectDialogLeftCheckBoxElement::DoFocus() { CheckBox->setFocus(Qt::OtherFocusReason); }

}  // namespace quillon
