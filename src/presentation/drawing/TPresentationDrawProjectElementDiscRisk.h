#pragma once

// A discrete risk in the project drawing: its plan-style symbol on the board; in its timeline row
// the simulated moment its outcome is known (a circle with a cross, joined by a line) and the
// moment it is resolved (a circle with a check mark); between the views it morphs from a diamond
// at its stem's top into a mark at the resolved date, a thin bar from the outcome to the
// resolution, or (resolved long before the axis) its symbol in the name column. See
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

  // Row points of the simulated outcome date and of the simulated resolved date.
  QPointF LumioStart() const { return Start_; }
  QPointF LumioDone() const { return Done_; }

 protected:
  TSymbol Symbol(const TNVisualPlanModelStyle& VisualStyle) const override;
  QString Name() const override;
  TDateTime TimelineDate() const override;
  const INorvaneDataItem* Item() const override { return Row.get(); }
  void UpdateLumioExtras(const TPresentationDrawTimeline& Timeline, const TNVisualPlanModelStyle& VisualStyle) override;
  void UpdateMorphEnds(const QTransform& Transformation, const TNVisualPlanModelStyle& VisualStyle) override;
  bool ShowsSymbolInRow() const override { return false; }
  double ColumnScale() const override { return 0.2; }
  std::optional<std::uint32_t> ColumnSymbolColour(const TNVisualPlanModelStyle& VisualStyle) const override;

 private:
  std::shared_ptr<INorvaneDiscRiskItem> Row;
  std::shared_ptr<INorvanePTDiscRiskNode> DiscRiskNode;
  QPointF Start_;
  QPointF Done_;
  // Resolved day from the axis start.
  double ResolvedDay_ = 0;
};

}  // namespace quillon
