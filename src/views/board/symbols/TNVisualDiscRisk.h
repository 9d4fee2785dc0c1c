#pragma once

// The discrete-risk symbol: a flat diamond inside a border, three state layers, the name below and
// the probability while the risk is open, a stem that reaches down to the lowest source of its
// risk-resolved dependencies, and four connection points while selected in edit mode. The look is
// NVisualDiscRiskAppearance's; this item draws it, keeps the node's stem length and re-attaches the
// dependency bars when the stem changed. The diamond is the click object.
// Threads: main thread only.

#include <memory>

#include "views/board/symbols/TNVisualCommon.h"

namespace quillon {

class INorvanePTDiscRiskNode;
class TNVisualClickObject;
class TNVisualConnectionPoint;
class TNVisualLabelItem;
class TNVisualShapeLayer;

class TNVisualDiscRisk final : public TNVisualCommon {
  Q_OBJECT

 public:
  TNVisualDiscRisk(TNVisualPlanModel* AOwner, std::shared_ptr<INorvanePTDiscRiskNode> Node);

  void UpdateVisual() override;
  std::shared_ptr<INorvanePTNode> GetNode() const override;

  TNVisualShapeLayer* SymbolBorder;
  TNVisualClickObject* Body;
  TNVisualShapeLayer* SymbolLayer2;
  TNVisualShapeLayer* SymbolLayer3;
  TNVisualShapeLayer* SymbolLayer4;
  TNVisualShapeLayer* Stem;
  TNVisualLabelItem* Text;
  TNVisualLabelItem* RiskText;
  TNVisualConnectionPoint* TopConnectionPoint;
  TNVisualConnectionPoint* BottomConnectionPoint;
  TNVisualConnectionPoint* RiskConnectionPoint;
  TNVisualConnectionPoint* ResolveConnectionPoint;
  std::shared_ptr<INorvanePTDiscRiskNode> DiscRiskNode;

 protected:
  INorvaneDataItem* RowItem() const override;
  QPointF RowPosition() const override;
  void SetRowPosition(QPointF Position) override;
  int32_t RowParentId() const override;
  void OpenEditDialog() override;
};

}  // namespace quillon
