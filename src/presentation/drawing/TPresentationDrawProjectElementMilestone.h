#pragma once

// A milestone in the project drawing: its plan-style symbol on the board and in its timeline row; see
// TPresentationDrawProjectSymbolElement.

#include "model/plan/INorvaneMilestonesItem.h"
#include "presentation/drawing/TPresentationDrawProjectSymbolElement.h"

#include <array>

namespace quillon {

class TPresentationDrawProjectElementMilestone final : public TPresentationDrawProjectSymbolElement {
 public:
  TPresentationDrawProjectElementMilestone(std::shared_ptr<INorvanePTMilestoneNode> Node, INorvaneModelStore& Store,
     const TPresentationDrawProject_StyleSettings& StyleSetting)
      : TPresentationDrawProjectSymbolElement(Node, Store, StyleSetting),
        Row(Node->GetMilestoneItem()),
        HasDependents(HasLiveSourceDependency(*Node)) {}

  TDateTime GetNodeExpReadyDate() const override;
  QPointF GetPosition() const override { return {static_cast<float>(Row->GetPositionX()), static_cast<float>(Row->GetPositionY())}; }

 protected:
  TSymbol Symbol(const TNVisualPlanModelStyle& VisualStyle) const override;
  QString Name() const override;
  TDateTime TimelineDate() const override;
  const INorvaneDataItem* Item() const override { return Row.get(); }
  void UpdateLumioExtras(const TPresentationDrawTimeline& Timeline, const TNVisualPlanModelStyle& VisualStyle) override;
  void DrawLumioExtras(QPainter& Canvas) const override;

 public:
  // Whether a live dependency starts at the node (its name then sits lower, clear of the line).
  static bool HasLiveSourceDependency(INorvanePTMilestoneNode& Node);

  // Row points of the deadline, the expected date and the 10 … 90 % dates, in that order.
  const std::array<QPointF, 7>& LumioPoints() const { return Points_; }

 private:
  std::shared_ptr<INorvaneMilestonesItem> Row;
  bool HasDependents = false;
  std::array<QPointF, 7> Points_{};
  std::uint32_t LineColor_ = 0;
  std::uint32_t HelpColor_ = 0;
};

}  // namespace quillon
