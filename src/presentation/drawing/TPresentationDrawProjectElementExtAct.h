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
  void UpdateLumioExtras(const TPresentationDrawTimeline& Timeline) override;
  void DrawLumioExtras(QPainter& Canvas) const override;

 public:
  // Row points of the start (after the latest predecessor) and of the expected ready date.
  QPointF LumioStart() const { return Start_; }
  QPointF LumioDone() const { return Done_; }

 private:
  std::shared_ptr<INorvaneExtActivityItem> Row;
  QPointF Start_;
  QPointF Done_;
  std::uint32_t LineColor_ = 0;
  std::uint32_t HelpColor_ = 0;
};

}  // namespace quillon
