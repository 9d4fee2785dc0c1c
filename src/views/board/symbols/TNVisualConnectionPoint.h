#pragma once

// A connection point of a selected symbol in edit mode: a small circle that starts the board's
// connection mode when clicked. Threads: main thread only.

#include <QGraphicsEllipseItem>

#include "views/board/scene/TNVisualPlanModelTypes.h"

namespace quillon {

class TNVisualCommon;

class TNVisualConnectionPoint final : public QGraphicsEllipseItem {
 public:
  TNVisualConnectionPoint(TNVisualCommon* Owner, TNVisualPlanModel_ConnectionStartType StartType);

  TNVisualPlanModel_ConnectionStartType StartType() const { return startType_; }
  // Places the point (top-left corner relative to the symbol) with the style's size and colour.
  void Place(bool Visible, double X, double Y, double Size, uint32_t Colour);

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* Event) override;

 private:
  TNVisualCommon* owner_;
  TNVisualPlanModel_ConnectionStartType startType_;
};

}  // namespace quillon
