#pragma once

// A dependency on the board: a straight bar from the source node's outgoing end to the target
// node's incoming end (through a discrete risk's failure point or the foot of its stem where the
// dependency's end types say so), 3 units wide, 6 on the longest path, in the line colours of the
// style: resolved when the source is done, a gradient towards the offset colours when an end has an
// offset. A bar whose end node is missing is hidden. The bar's outline is its hit test.
//
// Cost: a short bar is kept as a raster once it has been painted twice the same (TNVisualRaster);
// a long one, or one that follows a drag, is stroked at every paint.
//
// Lifetime: owned by the surface, freed by the model. Threads: main thread only.

#include <QGraphicsObject>
#include <QPainterPath>

#include <memory>

#include "views/board/scene/INVisualPlanModelObject.h"
#include "views/board/symbols/TNVisualRaster.h"

namespace quillon {

class INorvanePTDependencyNode;
class TNVisualPlanModel;

class TNVisualDependency final : public QGraphicsObject, public INVisualPlanModelObject {
  Q_OBJECT

 public:
  TNVisualDependency(TNVisualPlanModel* AOwner, std::shared_ptr<INorvanePTDependencyNode> Node);

  void UpdateVisual() override;
  void AdjustSpacing(float) override {}
  void Select(bool Active) override;
  void SetCoSelect(bool) override {}
  bool GetSelectedStatus(bool) const override { return false; }
  void MoveTo(float, float, bool) override {}
  void MoveAbs(float, float, bool) override {}
  QPointF GetPos() const override { return {-1, -1}; }
  std::shared_ptr<INorvanePTNode> GetNode() const override;
  void UpdateSelectionEffect() override { update(); }
  void SetVisibility(bool Value) override { setVisible(Value); }
  QGraphicsObject* GraphicsObject() override { return this; }

  QRectF boundingRect() const override { return bounds_; }
  QPainterPath shape() const override { return outline_; }
  void paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget* Widget) override;

  // The two ends last drawn (surface-local): A at the source, B at the target.
  QPointF SourceEnd() const { return a_; }
  QPointF TargetEnd() const { return b_; }
  double BarWidth() const { return width_; }
  bool Selected = false;
  TNVisualPlanModel* VisualPlan;
  std::shared_ptr<INorvanePTDependencyNode> DependencyNode;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* Event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* Event) override;
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* Event) override;

 private:
  QPointF a_;
  QPointF b_;
  double width_ = 3;
  bool drawnSelected_ = false;
  QColor startColour_;
  QColor endColour_;
  QPainterPath outline_;
  QRectF bounds_;
  TNVisualRaster raster_;
};

}  // namespace quillon
