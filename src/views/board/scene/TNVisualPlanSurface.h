#pragma once

// The planning board's paper: the QGraphicsScene that holds every item of the shown project. Mouse
// events that no item takes (the bare paper) go to the model's surface handlers: selection clear,
// pan by drag, the selection box with Ctrl, the add menu with the right button. A live drag of
// symbols is followed here, so the pointer may leave the dragged symbol.
//
// Threads: main thread only.

#include <QGraphicsScene>
#include <QPointer>

namespace quillon {

class TNVisualPlanModel;

class TNVisualPlanSurface final : public QGraphicsScene {
  Q_OBJECT

 public:
  TNVisualPlanSurface(TNVisualPlanModel* Model, QObject* Parent);

  // The paper's colour (ARGB).
  void SetFillColour(uint32_t Colour);
  uint32_t FillColour() const { return fill_; }

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* Event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* Event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* Event) override;
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* Event) override;
  void drawBackground(QPainter* Painter, const QRectF& Rect) override;

 private:
  QPointer<TNVisualPlanModel> model_;
  uint32_t fill_ = 0xFFFAFAFA;
  bool backgroundPress_ = false;
};

}  // namespace quillon
