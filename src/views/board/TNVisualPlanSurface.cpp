/*
 * Routes mouse input on the board between the scene's items and the plan model, and paints the
 * paper. Items get a press or double click first; what they leave unaccepted goes to the model as
 * a surface event. While the model reports a drag, moves go to it alone. backgroundPress_ links a
 * press on the empty surface with its later moves and release.
 */
#include "views/board/TNVisualPlanSurface.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include "views/board/TNVisualPlanModel.h"

namespace quillon {

TNVisualPlanSurface::TNVisualPlanSurface(TNVisualPlanModel* Model, QObject* Parent)
    : QGraphicsScene(Parent), model_(Model) {
  setObjectName(QStringLiteral("VisualPlanSurface"));
}

void TNVisualPlanSurface::SetFillColour(uint32_t Colour) {
  if (fill_ == Colour) return;
  fill_ = Colour;
  update();
}

void TNVisualPlanSurface::mousePressEvent(QGraphicsSceneMouseEvent* Event) {
  // Cleared first, so a press that an item takes cannot inherit the flag from an earlier one.
  backgroundPress_ = false;
  QGraphicsScene::mousePressEvent(Event);
  if (Event->isAccepted() || !model_) return;
  backgroundPress_ = true;
  model_->SurfaceMouseDownHandler(Event->button(), Event->modifiers(), Event->scenePos());
  Event->accept();
}

void TNVisualPlanSurface::mouseMoveEvent(QGraphicsSceneMouseEvent* Event) {
  if (model_ && model_->IsDragging()) {
    model_->MoveVisualDrag(Event->scenePos());
    Event->accept();
    return;
  }
  QGraphicsScene::mouseMoveEvent(Event);
  if (!model_) return;
  // Hover moves are passed on, but moves with a button held only if the press began on the
  // background.
  if (Event->buttons() == Qt::NoButton || backgroundPress_) {
    model_->SurfaceMouseMoveHandler(Event->buttons(), Event->modifiers(), Event->scenePos(),
                                    QPointF(Event->screenPos()));
  }
}

void TNVisualPlanSurface::mouseReleaseEvent(QGraphicsSceneMouseEvent* Event) {
  if (model_ && model_->IsDragging() && Event->button() == Qt::LeftButton) {
    // Shift held at the moment of release passes false as the second argument.
    model_->EndVisualDrag(Event->scenePos(), !(Event->modifiers() & Qt::ShiftModifier));
  }
  QGraphicsScene::mouseReleaseEvent(Event);
  // The press ends when the last button is up; the model learns of it through a move without
  // buttons.
  if (backgroundPress_ && model_ && Event->buttons() == Qt::NoButton) {
    backgroundPress_ = false;
    model_->SurfaceMouseMoveHandler(Qt::NoButton, Event->modifiers(), Event->scenePos(), QPointF(Event->screenPos()));
  }
}

void TNVisualPlanSurface::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* Event) {
  QGraphicsScene::mouseDoubleClickEvent(Event);
  if (Event->isAccepted() || !model_) return;
  model_->SurfaceDblClickHandler();
  Event->accept();
}

void TNVisualPlanSurface::drawBackground(QPainter* Painter, const QRectF& Rect) {
  // Beyond the paper a slightly darker shade, so the paper's edge shows when zoomed out.
  const QColor paper = QColor::fromRgba(fill_);
  Painter->fillRect(Rect, paper.darker(115));
  Painter->fillRect(Rect.intersected(sceneRect()), paper);
}

}  // namespace quillon
