/*
 * Keeps a page registered with the style engine for its lifetime and stores the text scale for
 * subclasses to lay out by.
 */
#include "presentation/elements/TNorvanePresentationStyledScaledLayout.h"

#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {

TNorvanePresentationStyledScaledLayout::TNorvanePresentationStyledScaledLayout(QWidget* Owner,
                                                                               TNorvanePresentationStyle* Engine)
    : QWidget(Owner), Engine_(Engine) {
  if (Engine_) Engine_->AddStyleSubscriber(*this);
}

TNorvanePresentationStyledScaledLayout::~TNorvanePresentationStyledScaledLayout() {
  // Engine_ is null here if the engine was destroyed first.
  if (Engine_) Engine_->RemoveStyleSubscriber(*this);
}

void TNorvanePresentationStyledScaledLayout::SetStyleClass(const QString& StyleClass) {
  StyleClass_ = StyleClass;
  if (Engine_) Engine_->ApplyStyle(*this);
}

void TNorvanePresentationStyledScaledLayout::SetTextScale(float Scale) {
  Scale_ = Scale;
  // Makes a surrounding layout ask for the size hints again, so Scale_ must be set before it.
  updateGeometry();
}

}  // namespace quillon
