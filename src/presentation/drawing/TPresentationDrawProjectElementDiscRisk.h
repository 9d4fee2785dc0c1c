#pragma once

// A discrete risk in the project drawing: its plan-style symbol on the board and in its timeline row; see
// TPresentationDrawProjectSymbolElement.

#include "model/plan/INorvaneDiscRiskItem.h"
#include "presentation/drawing/TPresentationDrawProjectSymbolElement.h"

namespace quillon {

class TPresentationDrawProjectElementDiscRisk final : public TPresentationDrawProjectSymbolElement {
 public:
  TPresentationDrawProjectElementDiscRisk(std::shared_ptr<INorvanePTDiscRiskNode> Node, INorvaneModelStore& Store,
     const TPresentationDrawProject_StyleSettings& StyleSetting)
      : TPresentationDrawProjectSymbolElement(Node, Store, StyleSetting), Row(Node->GetDiscRiskItem()), DiscRiskNode(Node) {}

  TDateTime GetNodeExpReadyDate() const override;
  QPointF GetPosition() const override { return {static_cast<float>(Row->GetPositionX()), static_cast<float>(Row->GetPositionY())}; }

 protected:
  TSymbol Symbol(const TNVisualPlanModelStyle& VisualStyle) const override;
  QString Name() const override;
  TDateTime TimelineDate() const override;
  const INorvaneDataItem* Item() const override { return Row.get(); }

 private:
  std::shared_ptr<INorvaneDiscRiskItem> Row;
  std::shared_ptr<INorvanePTDiscRiskNode> DiscRiskNode;
};

}  // namespace quillon
