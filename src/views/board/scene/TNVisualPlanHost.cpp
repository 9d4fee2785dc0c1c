/*
 * Carries viewport input to the model and shows the zoom and pan the model decides on. Resize,
 * wheel and key events go out to the model, and ApplyView is the way back. The model pointer
 * becomes null by itself when the model is deleted, so each handler tests it before use.
 */
#include "views/board/scene/TNVisualPlanHost.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

#include "views/board/scene/TNVisualPlanModel.h"

namespace quillon {

TNVisualPlanHost::TNVisualPlanHost(QWidget* Parent) : QGraphicsView(Parent) {
  setObjectName(QStringLiteral("VisualPlanHost"));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTransformationAnchor(QGraphicsView::NoAnchor);
  setResizeAnchor(QGraphicsView::NoAnchor);
  setFrameShape(QFrame::NoFrame);
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  // Symbols change often and together: one region per frame is cheaper than many small ones.
  setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
  setOptimizationFlags(QGraphicsView::DontSavePainterState | QGraphicsView::DontAdjustForAntialiasing);
  // The paper only changes with the theme and the zoom: drawn once into a pixmap per view state.
  setCacheMode(QGraphicsView::CacheBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(QStringLiteral("Planning board"));
}

void TNVisualPlanHost::ApplyView(double Scale, QPointF Pan) {
  // The transform goes first because it changes the scroll bars' ranges: after zooming in, a large
  // pan set under the old range would be cut off. Scroll bars hold whole pixels, hence the
  // rounding.
  setTransform(QTransform::fromScale(Scale, Scale));
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(Pan.x())));
  verticalScrollBar()->setValue(static_cast<int>(std::lround(Pan.y())));
}

void TNVisualPlanHost::resizeEvent(QResizeEvent* Event) {
  QGraphicsView::resizeEvent(Event);
  if (model_) model_->HostResizeHandler();
}

void TNVisualPlanHost::wheelEvent(QWheelEvent* Event) {
  if (!model_) return;
  const QPointF surfacePoint = mapToScene(Event->position().toPoint());
  // The pointer's surface position is stored before the step is passed on, so the model already
  // has it when the handler runs.
  model_->LastKnownMousePosX = static_cast<float>(surfacePoint.x());
  model_->LastKnownMousePosY = static_cast<float>(surfacePoint.y());
  // Sideways scrolling counts only when there is no vertical part. Only the sign is passed on, so
  // deltas of 120 and 15 both make one step.
  const int delta = Event->angleDelta().y() != 0 ? Event->angleDelta().y() : Event->angleDelta().x();
  if (delta != 0) model_->HostMouseWheelHandler(delta > 0 ? 1 : -1);
  Event->accept();
}

void TNVisualPlanHost::keyPressEvent(QKeyEvent* Event) {
  const QString text = Event->text();
  const QChar keyChar = text.isEmpty() ? QChar() : text.at(0);
  // Escape reaches the model as 27; other keys keep their Qt codes.
  const int key = Event->key() == Qt::Key_Escape ? 27 : Event->key();
  if (model_ && model_->HandleKeyPress(keyChar, key)) {
    Event->accept();
    return;
  }
  // Reached only when the model's own key handling has declined the key.
  if (model_ && Event->key() == Qt::Key_Delete) {
    model_->DeleteSelected();
    Event->accept();
    return;
  }
  QGraphicsView::keyPressEvent(Event);
}

}  // namespace quillon
