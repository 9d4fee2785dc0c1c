#pragma once

// The external-activity symbol: the style's shape with three overlay layers that show whether the
// external activity waits, should have started or is ready.
// The look is NVisualExtActAppearance's; this item only draws it. A transparent click object takes the mouse.
// Threads: main thread only.

#include <memory>

#include "views/board/symbols/TNVisualCommon.h"

namespace quillon {

class INorvanePTExtActivityNode;
class TNVisualClickObject;
class TNVisualConnectionPoint;
class TNVisualLabelItem;
class TNVisualShapeLayer;

class TNVisualExtAct final : public TNVisualCommon {
  Q_OBJECT

 public:
  TNVisualExtAct(TNVisualPlanModel* AOwner, std::shared_ptr<INorvanePTExtActivityNode> Node);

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
  std::shared_ptr<INorvanePTExtActivityNode> ExtActNode;

 protected:
  INorvaneDataItem* RowItem() const override;
  QPointF RowPosition() const override;
  void SetRowPosition(QPointF Position) override;
  int32_t RowParentId() const override;
  void OpenEditDialog() override;

 private:
  double lastLabelY_ = 0;
};

}  // namespace quillon
