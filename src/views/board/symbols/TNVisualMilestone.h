#pragma once

// The milestone symbol: one class for every kind of milestone (start point, priority point,
// tollgate, deadline, reached), drawn as up to four layers of the style's outlines.
// The look is NVisualMilestoneAppearance's; this item only draws it. A transparent click object takes the mouse.
// Threads: main thread only.

#include <memory>

#include "views/board/symbols/TNVisualCommon.h"

namespace quillon {

class INorvanePTMilestoneNode;
class TNVisualClickObject;
class TNVisualConnectionPoint;
class TNVisualLabelItem;
class TNVisualShapeLayer;

class TNVisualMilestone final : public TNVisualCommon {
  Q_OBJECT

 public:
  TNVisualMilestone(TNVisualPlanModel* AOwner, std::shared_ptr<INorvanePTMilestoneNode> Node);

  void UpdateVisual() override;
  std::shared_ptr<INorvanePTNode> GetNode() const override;

  TNVisualShapeLayer* Body;
  TNVisualShapeLayer* SymbolLayer2;
  TNVisualShapeLayer* SymbolLayer3;
  TNVisualShapeLayer* SymbolLayer4;
  TNVisualClickObject* ClickLayer;
  TNVisualLabelItem* Text;
  TNVisualConnectionPoint* TopConnectionPoint;
  TNVisualConnectionPoint* BottomConnectionPoint;
  std::shared_ptr<INorvanePTMilestoneNode> MilestoneNode;

 protected:
  INorvaneDataItem* RowItem() const override;
  QPointF RowPosition() const override;
  void SetRowPosition(QPointF Position) override;
  int32_t RowParentId() const override;
  void OpenEditDialog() override;
};

}  // namespace quillon
