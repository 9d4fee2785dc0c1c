/*
 * Lays out a caption and a value control on one row, and reuses that base for a plain wrapped
 * text. The row starts as caption and stretch; AddValueControl inserts before the stretch and
 * makes the control the caption's buddy. The text variant adds no control and sizes its label in
 * Restore.
 */
#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "dialogs/framework/TNorvaneObjectDialogStyle.h"

namespace quillon {

TNorvaneObjectDialogLabelElement::TNorvaneObjectDialogLabelElement(QWidget* AOwner)
    : TNorvaneObjectDialogElement(AOwner) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  row_ = new QHBoxLayout();
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(0);
  TextLabel = new QLabel(QStringLiteral("Dialog Label Element"), this);
  TextLabel->setObjectName(QStringLiteral("TextLabel"));
  TextLabel->setFixedWidth(style.DialogColumn);
  row_->addWidget(TextLabel, 0, Qt::AlignVCenter);
  row_->addStretch(1);
  ElementLayout()->addLayout(row_);
}

void TNorvaneObjectDialogLabelElement::AddValueControl(QWidget* Control, int Width) {
  // -2 stands for the style's edit width; 0 or another negative value leaves the control's width
  // alone.
  if (Width == -2) Width = NorvaneObjectDialogStyle().DialogEditWidth;
  if (Width > 0) Control->setFixedWidth(Width);
  TextLabel->setBuddy(Control);
  // Before the trailing stretch.
  row_->insertWidget(row_->count() - 1, Control, 0, Qt::AlignVCenter);
}

TNorvaneObjectDialogInfoTextElement::TNorvaneObjectDialogInfoTextElement(QWidget* AOwner, const QString& Text)
    : TNorvaneObjectDialogLabelElement(AOwner) {
  TextLabel->setWordWrap(true);
  TextLabel->setFixedWidth(NorvaneObjectDialogStyle().FullWidth());
  TextLabel->setText(Text);
}

void TNorvaneObjectDialogInfoTextElement::Restore() {
  QMargins m = ElementLayout()->contentsMargins();
  m.setTop(10);
  ElementLayout()->setContentsMargins(m);
  // Needs the wrapping and fixed width set in the constructor: the height follows from both, and
  // adjustSize then fits the element to it.
  TextLabel->setFixedHeight(TextLabel->heightForWidth(TextLabel->width()));
  adjustSize();
}

}  // namespace quillon
