/*
 * Places a push button in the value column and turns its click into a confirmation of the owning
 * dialog. When a check or an apply fails, the dialog stays open and the button can be clicked
 * again.
 */
#include "dialogs/framework/TNorvaneObjectDialogButtonElement.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"

namespace quillon {

TNorvaneObjectDialogButtonElement::TNorvaneObjectDialogButtonElement(QWidget* AOwner, const QString& Text,
                                                                     int ResultCode)
    : TNorvaneObjectDialogElement(AOwner), ResultCode(ResultCode) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  Button = new QPushButton(Text, this);
  Button->setObjectName(QStringLiteral("Button"));
  Button->setAutoDefault(false);
  // Together with the left margin this leaves 10 pixels on either side: for an edit width of 300
  // the button is 280 wide, from DialogColumn + 10 to DialogColumn + 290.
  Button->setFixedWidth(style.DialogEditWidth - 20);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(style.DialogColumn + 10, 0, 0, 0);
  row->addWidget(Button);
  row->addStretch(1);
  ElementLayout()->addLayout(row);
  connect(Button, &QPushButton::clicked, this, &TNorvaneObjectDialogButtonElement::ClickHandler);
}

void TNorvaneObjectDialogButtonElement::ClickHandler() {
  if (auto* dialog = qobject_cast<TNorvaneObjectDialog*>(Owner())) dialog->ApplyAndCloseWithCode(ResultCode);
}

}  // namespace quillon
