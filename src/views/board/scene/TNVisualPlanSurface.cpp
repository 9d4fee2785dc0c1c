#include "views/board/scene/TNVisualPlanSurface.h"

#include <QGraphicsView>

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>

#include "views/board/scene/TNVisualPlanModel.h"

namespace quillon {

TNVisualPlanSurface::TNVisualPlanSurface(TNVisualPlanModel* Model, QObject* Parent)
    : QGraphicsScene(Parent), model_(Model) {
  setObjectName(QStringLiteral("VisualPlanSurface"));
}

void TNVisualPlanSurface::SetFillColour(uint32_t Colour) {
  if (fill_ == Colour) return;
  fill_ = Colour;
  // The views keep the paper in a pixmap: it must be drawn anew. Invalidating the layer alone marks
  // only the part exposed under the current transform, and a rebuild that changes the zoom before the
  // next paint left the old colour in the rest of the pixmap.
  for (QGraphicsView* view : views()) view->resetCachedContent();
  invalidate(QRectF(), QGraphicsScene::BackgroundLayer);
}

void TNVisualPlanSurface::mousePressEvent(QGraphicsSceneMouseEvent* Event) {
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
  // The surface's own handler runs first: it points the connection band at the pointer, and the
  // hover that the scene then hands to a node under the pointer snaps the band to that node's end.
  if (model_ && (Event->buttons() == Qt::NoButton || backgroundPress_)) {
    model_->SurfaceMouseMoveHandler(Event->buttons(), Event->modifiers(), Event->scenePos(),
                                    QPointF(Event->screenPos()));
  }
  QGraphicsScene::mouseMoveEvent(Event);
}

void TNVisualPlanSurface::mouseReleaseEvent(QGraphicsSceneMouseEvent* Event) {
  if (model_ && model_->IsDragging() && Event->button() == Qt::LeftButton) {
    model_->EndVisualDrag(Event->scenePos(), !(Event->modifiers() & Qt::ShiftModifier));
  }
  QGraphicsScene::mouseReleaseEvent(Event);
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
  // Beyond the paper a slightly darker shade, so the paper's edge shows when zoomed out. Each pixel
  // is filled once: the paper, then the bands around it that the exposed rectangle reaches.
  const QColor paper = QColor::fromRgba(fill_);
  const QRectF inside = Rect.intersected(sceneRect());
  Painter->fillRect(inside, paper);
  if (inside == Rect) return;
  const QColor outside = paper.darker(115);
  const QRectF paperRect = sceneRect();
  Painter->fillRect(QRectF(Rect.left(), Rect.top(), Rect.width(), std::max(0.0, paperRect.top() - Rect.top())), outside);
  Painter->fillRect(QRectF(Rect.left(), std::max(Rect.top(), paperRect.bottom()), Rect.width(),
                           std::max(0.0, Rect.bottom() - paperRect.bottom())),
                    outside);
  const double top = std::max(Rect.top(), paperRect.top());
  const double bottom = std::min(Rect.bottom(), paperRect.bottom());
  if (bottom > top) {
    Painter->fillRect(QRectF(Rect.left(), top, std::max(0.0, paperRect.left() - Rect.left()), bottom - top), outside);
    Painter->fillRect(QRectF(std::max(Rect.left(), paperRect.right()), top, std::max(0.0, Rect.right() - paperRect.right()),
                             bottom - top),
                      outside);
  }
}

}  // namespace quillon
