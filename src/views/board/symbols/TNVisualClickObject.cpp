/*
 * Forwards mouse and hover events from a symbol's clickable part to the symbol that owns it, which
 * keeps all press and drag state itself.
 */
#include "views/board/symbols/TNVisualClickObject.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>

#include "views/board/symbols/TNVisualCommon.h"

namespace quillon {

TNVisualClickObject::TNVisualClickObject(TNVisualCommon* ParentModelObject)
    : TNVisualShapeLayer(ParentModelObject), parentModelObject_(ParentModelObject) {
  // The owning symbol accepts no buttons, so this part has to. Middle and other buttons are not
  // taken.
  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
  // Without this Qt sends no hover events, and hoverMoveEvent would not run.
  setAcceptHoverEvents(true);
  setCursor(Qt::PointingHandCursor);
}

INVisualPlanModelObject* TNVisualClickObject::GetVisualPlanModelObject() const { return parentModelObject_; }

void TNVisualClickObject::mousePressEvent(QGraphicsSceneMouseEvent* Event) {
  parentModelObject_->HandleMousePress(Event);
}
void TNVisualClickObject::mouseMoveEvent(QGraphicsSceneMouseEvent* Event) { parentModelObject_->HandleMouseMove(Event); }
void TNVisualClickObject::mouseReleaseEvent(QGraphicsSceneMouseEvent* Event) {
  parentModelObject_->HandleMouseRelease(Event);
}
void TNVisualClickObject::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* Event) {
  parentModelObject_->HandleDoubleClick(Event);
}
void TNVisualClickObject::hoverMoveEvent(QGraphicsSceneHoverEvent*) { parentModelObject_->HandleHover(); }

}  // namespace quillon
