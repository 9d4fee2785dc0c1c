/*
 * Groups elements inside a rounded frame and passes the dialog's calls on to them. The inner
 * layout is the sole list of children: AddElement appends to it, Children reads it back in that
 * order, and the other methods walk the result. Each child is reached through a dynamic_cast to
 * the interface needed, so a widget without that interface is skipped.
 */
#include "dialogs/framework/TNorvaneObjectDialogSubContainer.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "core/config/TQuillon_StyleConfig.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"

namespace quillon {

TNorvaneObjectDialogSubContainer::TNorvaneObjectDialogSubContainer(QWidget* AOwner)
    : TNorvaneObjectDialogElement(AOwner) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  LabelText = new QLabel(QStringLiteral("LabelText"), this);
  LabelText->setObjectName(QStringLiteral("LabelText"));
  Rectangle = new QFrame(this);
  Rectangle->setObjectName(QStringLiteral("SubContainerFrame"));
  // Wide enough for a child's margin and full-width row plus the frame's own line.
  Rectangle->setFixedWidth(style.ElementMarginLeft + style.FullWidth() + 4);
  // The frame's colours are the data's own (the style record's green), so they are set here.
  TQuillon_StyleConfig& styleConfig = GlobalStyleConfig();
  styleConfig.CheckInit();
  const QColor green = QColor::fromRgba(styleConfig.ColorQZK_Green);
  // The id selector limits the rule to this frame; a bare rule would also give the child widgets
  // the background and border. name() yields #rrggbb, so the colour's alpha plays no part.
  Rectangle->setStyleSheet(QStringLiteral("#SubContainerFrame { background: #FFFFFF; border: 1px solid %1; "
                                          "border-radius: 5px; }")
                               .arg(green.name()));
  inner_ = new QVBoxLayout(Rectangle);
  inner_->setContentsMargins(0, 2, 2, 4);
  inner_->setSpacing(0);
  ElementLayout()->addWidget(LabelText);
  ElementLayout()->addWidget(Rectangle);
}

void TNorvaneObjectDialogSubContainer::AddElement(TNorvaneObjectDialogElement* Element) {
  Element->setParent(Rectangle);
  // Lifts any minimum width the element has, so that it can fit the frame's fixed width.
  Element->setMinimumWidth(0);
  inner_->addWidget(Element, 0, Qt::AlignTop | Qt::AlignLeft);
}

std::vector<QWidget*> TNorvaneObjectDialogSubContainer::Children() const {
  std::vector<QWidget*> result;
  for (int i = 0; i < inner_->count(); ++i) {
    if (QWidget* w = inner_->itemAt(i)->widget()) result.push_back(w);
  }
  return result;
}

// After the first failure the remaining children are not asked, so their marks stay as an earlier
// check left them. A container without children is valid.
bool TNorvaneObjectDialogSubContainer::Verify(bool) {
  bool valid = true;
  for (QWidget* w : Children()) {
    auto* element = dynamic_cast<INorvaneObjectDialogElement*>(w);
    if (element != nullptr && valid) valid = element->Verify(true);
  }
  return valid;
}

// Checks all children before the first one applies, so a failure in the last child does not leave
// the earlier ones already written. The check also refreshes numbers that children parse in their
// own Verify.
void TNorvaneObjectDialogSubContainer::Apply() {
  const std::vector<QWidget*> children = Children();
  if (children.empty() || !Verify(true)) return;
  for (QWidget* w : children) {
    if (auto* element = dynamic_cast<INorvaneObjectDialogElement*>(w)) element->Apply();
  }
}

void TNorvaneObjectDialogSubContainer::Restore() {
  for (QWidget* w : Children()) {
    if (auto* element = dynamic_cast<INorvaneObjectDialogElement*>(w)) element->Restore();
  }
}

// The first child that accepts the command ends the search, so the order of adding decides who
// gets it.
bool TNorvaneObjectDialogSubContainer::HandleCommand(const QString& Command) {
  for (QWidget* w : Children()) {
    auto* handler = dynamic_cast<INorvaneObjectDialogCommandHandler*>(w);
    if (handler != nullptr && handler->HandleCommand(Command)) return true;
  }
  return false;
}

}  // namespace quillon
