/*
 * Supplies the layout and do-nothing defaults for dialog elements, and their way back to the
 * owner. Recalculation marks, commands and order changes go through the owner pointer given at
 * construction, not the current Qt parent. If the owner is gone or of another kind, they reach
 * nobody and raise no error.
 */
#include "dialogs/framework/TNorvaneObjectDialogElement.h"

#include <QVBoxLayout>

#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"

namespace quillon {

TNorvaneObjectDialogElement::TNorvaneObjectDialogElement(QWidget* AOwner) : QWidget(AOwner), owner_(AOwner) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(style.ElementMarginLeft, style.ElementMarginTop, 0, 0);
  layout_->setSpacing(2);
  setMinimumWidth(style.ElementWidth);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool TNorvaneObjectDialogElement::Verify(bool) { return true; }
void TNorvaneObjectDialogElement::Apply() {}
void TNorvaneObjectDialogElement::Restore() {}
void TNorvaneObjectDialogElement::DoFocus() {}
bool TNorvaneObjectDialogElement::HandleCommand(const QString&) { return false; }

void TNorvaneObjectDialogElement::SetMayRequireRecalc() {
  if (auto* dialog = qobject_cast<TNorvaneObjectDialog*>(owner_.data())) dialog->MayRequireRecalc = true;
}

bool TNorvaneObjectDialogElement::CommandParent(const QString& Command) {
  // A cross-cast: the handler interface is no base of QWidget, so any owner that implements it
  // will do.
  auto* handler = dynamic_cast<INorvaneObjectDialogCommandHandler*>(owner_.data());
  return handler != nullptr && handler->CommandParent(Command);
}

// With y = 2000 the element is placed at 2000 and y becomes 3000, which leaves 2001 to 2999 free
// for later insertions.
TNorvaneObjectDialogElement* TNorvaneObjectDialogElement::SetAndIncY(int& y) {
  SetOrderY(y);
  y += 1000;
  return this;
}

void TNorvaneObjectDialogElement::SetOrderY(int y) {
  orderY_ = y;
  if (auto* dialog = qobject_cast<TNorvaneObjectDialog*>(owner_.data())) dialog->ElementMoved(this);
}

}  // namespace quillon
