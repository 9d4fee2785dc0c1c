/*
 * Stacks rows of controls in a framed box of fixed size. AddControl fills the newest row and
 * AddLineBreak replaces it, so earlier rows can no longer be added to. Trailing stretches keep the
 * rows at the top and the controls at the left.
 */
#include "dialogs/framework/TNorvaneObjectDialogFlowElement.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"

namespace quillon {

TNorvaneObjectDialogFlowElement::TNorvaneObjectDialogFlowElement(QWidget* AOwner)
    : TNorvaneObjectDialogElement(AOwner) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  content_ = new QWidget();
  rows_ = new QVBoxLayout(content_);
  rows_->setContentsMargins(4, 4, 4, 4);
  rows_->setSpacing(4);
  rows_->addStretch(1);
  ErrorFrame = new TNorvaneObjectDialogErrorFrame(content_, this);
  ErrorFrame->SetNormalColor(QColor(Qt::black));
  ErrorFrame->setFixedSize(style.FullWidth(), style.MemoHeight);
  ElementLayout()->addWidget(ErrorFrame);
  // AddControl needs a row to insert into, and row_ is null until this call.
  AddLineBreak();
}

void TNorvaneObjectDialogFlowElement::AddControl(QWidget* Control) {
  // The last item is the row's stretch: with two controls the count is 3 and the new one goes in
  // at 2.
  row_->insertWidget(row_->count() - 1, Control);
}

void TNorvaneObjectDialogFlowElement::AddLineBreak() {
  row_ = new QHBoxLayout();
  row_->setSpacing(4);
  row_->addStretch(1);
  rows_->insertLayout(rows_->count() - 1, row_);
}

void TNorvaneObjectDialogFlowElement::SetShowError(bool Show) {
  showError_ = Show;
  ErrorFrame->SetErrorShown(Show);
}

}  // namespace quillon
