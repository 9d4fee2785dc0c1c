#pragma once

// The part of a node symbol that takes the mouse: its outline (shape()) is the hit test, and every
// press, move, release, double click and hover on it is handled by the owning symbol exactly as if
// it had landed on the symbol itself. It may be drawn (the activity's ball, the risk's diamond) or
// fully transparent (the milestone's and the external activity's click areas).
// Threads: main thread only.

#include "views/board/symbols/TNVisualShapeLayer.h"

namespace quillon {

class TNVisualCommon;
class INVisualPlanModelObject;

class TNVisualClickObject final : public TNVisualShapeLayer {
 public:
  explicit TNVisualClickObject(TNVisualCommon* ParentModelObject);

  INVisualPlanModelObject* GetVisualPlanModelObject() const;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* Event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* Event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* Event) override;
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* Event) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent* Event) override;

 private:
  TNVisualCommon* parentModelObject_;
};

}  // namespace quillon
