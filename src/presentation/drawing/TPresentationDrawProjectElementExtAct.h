#pragma once

// An external activity in the project drawing: its plan-style symbol on the board and in its timeline row; see
// TPresentationDrawProjectSymbolElement.

#include "model/plan/INorvaneExtActivityItem.h"
#include "presentation/drawing/TPresentationDrawProjectSymbolElement.h"

namespace quillon {

class TPresentationDrawProjectElementExtAct final : public TPresentationDrawProjectSymbolElement {
 public:
  TPresentationDrawProjectElementExtAct(std::shared_ptr<INorvanePTExtActivityNode> Node, INorvaneModelStore& Store,
     const TPresentationDrawProject_StyleSettings& StyleSetting)
      : TPresentationDrawProjectSymbolElement(Node, Store, StyleSetting), Row(Node->GetExtActivityItem()) {}

  TDateTime GetNodeExpReadyDate() const override;
  QPointF GetPosition() const override { return {static_cast<float>(Row->GetPositionX()), static_cast<float>(Row->GetPositionY())}; }

 protected:
  TSymbol Symbol(const TNVisualPlanModelStyle& VisualStyle) const override;
  QString Name() const override;
  TDateTime TimelineDate() const override;
  const INorvaneDataItem* Item() const override { return Row.get(); }

 private:
  std::shared_ptr<INorvaneExtActivityItem> Row;
};

}  // namespace quillon
