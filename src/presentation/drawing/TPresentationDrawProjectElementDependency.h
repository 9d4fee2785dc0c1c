#pragma once

// A dependency in the project drawing: a line on the board from its source item to its target item,
// under the symbols. It has no timeline row and is never hit. See TPresentationDrawProjectElement
// for ownership and threads.

#include "presentation/drawing/TPresentationDrawProjectElement.h"

namespace quillon {

// The board position of an activity, milestone, external activity or discrete risk node; nothing
// for another node.
std::optional<QPointF> NodeBoardPosition(const INorvanePTNode& Node);

class TPresentationDrawProjectElementDependency final : public TPresentationDrawProjectElement {
 public:
  TPresentationDrawProjectElementDependency(std::shared_ptr<INorvanePTDependencyNode> Node, INorvaneModelStore& Store,
                                            const TPresentationDrawProject_StyleSettings& StyleSetting);

  TDateTime GetNodeExpReadyDate() const override { return 0; }
  // The source's position.
  QPointF GetPosition() const override;
  void UpdateZephra(TPresentationDrawProject_ZephraMode ZephraMode, TPresentationDrawProject_ColorMode ColorMode,
                    const QTransform& Transformation, const TNVisualPlanModelStyle& VisualStyle) override;
  void UpdateLumio(TPresentationDrawProject_ColorMode, const TPresentationDrawTimeline&, const QTransform&,
                   const TNVisualPlanModelStyle&) override {}
  void DrawElement(TPresentationDrawProject_Mode Mode, QPainter& Canvas, double Progress) const override;
  void AddSvg(TPresentationDrawProject_Mode Mode, QStringList& SvgText) const override;

  QLineF Line() const { return Line_; }

 private:
  std::shared_ptr<INorvanePTDependencyNode> DependencyNode;
  QLineF Line_;
  QLineF LastLine_;
  TPresentationPaint Paint_;
};

}  // namespace quillon
