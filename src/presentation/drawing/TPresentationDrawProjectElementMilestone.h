#pragma once

// A milestone in the project drawing: its plan-style symbol on the board and in its timeline row; see
// TPresentationDrawProjectSymbolElement.

#include "model/plan/INorvaneMilestonesItem.h"
#include "presentation/drawing/TPresentationDrawProjectSymbolElement.h"

namespace quillon {

class TPresentationDrawProjectElementMilestone final : public TPresentationDrawProjectSymbolElement {
 public:
  TPresentationDrawProjectElementMilestone(std::shared_ptr<INorvanePTMilestoneNode> Node, INorvaneModelStore& Store,
     const TPresentationDrawProject_StyleSettings& StyleSetting)
      : TPresentationDrawProjectSymbolElement(Node, Store, StyleSetting), Row(Node->GetMilestoneItem()) {}

  TDateTime GetNodeExpReadyDate() const override;
  QPointF GetPosition() const override { return {static_cast<float>(Row->GetPositionX()), static_cast<float>(Row->GetPositionY())}; }

 protected:
  TSymbol Symbol(const TNVisualPlanModelStyle& VisualStyle) const override;
  QString Name() const override;
  TDateTime TimelineDate() const override;
  const INorvaneDataItem* Item() const override { return Row.get(); }

 private:
  std::shared_ptr<INorvaneMilestonesItem> Row;
};

}  // namespace quillon
