#pragma once

// An external activity in the project drawing: its plan-style symbol on the board; in its timeline
// row a line from its start (the day after its latest predecessor) to its expected ready date
// ending in a dot, and the spread of its ready dates while it is highlighted; between the views it
// morphs from the middle of its symbol into a bar over the row's days (or, when it is not expected
// to happen, into its symbol in the name column). See TPresentationDrawProjectSymbolElement.

#include <vector>

#include "model/plan/INorvaneDiscRiskItem.h"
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

  // Whether work that waits on the failure of Risk is not expected to happen: the risk is
  // unresolved and less likely than even, or resolved without occurring. A null risk: expected.
  static bool IsNotExpected(const INorvaneDiscRiskItem* Risk);

  // Row points of the start (after the latest predecessor) and of the expected ready date.
  QPointF LumioStart() const { return Start_; }
  QPointF LumioDone() const { return Done_; }
  // Whether the last timeline update found it waiting on an unlikely or avoided risk failure.
  bool NotExpected() const { return NotExpected_; }
  // Day indices of the 10, 25, 50, 75 and 90 % ready dates; the last is −1 when not shown.
  const std::vector<int>& LumioWhiskersPoints() const { return LumioWhiskersPoints_; }

 protected:
  TSymbol Symbol(const TNVisualPlanModelStyle& VisualStyle) const override;
  QString Name() const override;
  TDateTime TimelineDate() const override;
  const INorvaneDataItem* Item() const override { return Row.get(); }
  void UpdateLumioExtras(const TPresentationDrawTimeline& Timeline, const TNVisualPlanModelStyle& VisualStyle) override;
  void DrawLumioExtras(QPainter& Canvas) const override;
  void UpdateMorphEnds(const QTransform& Transformation, const TNVisualPlanModelStyle& VisualStyle) override;
  bool ShowsSymbolInRow() const override { return false; }
  std::optional<std::uint32_t> ColumnSymbolColour(const TNVisualPlanModelStyle&) const override;

 private:
  std::shared_ptr<INorvaneExtActivityItem> Row;
  QPointF Start_;
  QPointF Done_;
  bool NotExpected_ = false;
  std::vector<int> LumioWhiskersPoints_;
  TPresentationPaint LumioLinePaint_;
};

}  // namespace quillon
