/*
 * Shows a framed list of checkable entries beside a top-aligned caption. The check states live in
 * the list items alone. Verify leaves the frame untouched, so an error shown by a derived element
 * stays until it is cleared there.
 */
#include "dialogs/framework/TNorvaneObjectDialogListElement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>

#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"

namespace quillon {

TNorvaneObjectDialogListElement::TNorvaneObjectDialogListElement(QWidget* AOwner)
    : TNorvaneObjectDialogLabelElement(AOwner) {
  TextLabel->setText(QStringLiteral("Empty Listbox"));
  TextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ListBox = new QListWidget(this);
  ListBox->setObjectName(QStringLiteral("ListBox"));
  ListBox->setFixedHeight(NorvaneObjectDialogStyle().MemoHeight);
  ErrorFrame = new TNorvaneObjectDialogErrorFrame(ListBox, this);
  AddValueControl(ErrorFrame);
  // Replaces the buddy that AddValueControl just set to the frame, so the caption leads to the
  // list itself.
  TextLabel->setBuddy(ListBox);
  Row()->setAlignment(TextLabel, Qt::AlignTop);
}

bool TNorvaneObjectDialogListElement::Verify(bool) { return true; }

void TNorvaneObjectDialogListElement::AddCheckItem(const QString& Text, bool Checked) {
  auto* item = new QListWidgetItem(Text, ListBox);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  // The check box appears only once an item has a check state, so unchecked entries need one too.
  item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace quillon
