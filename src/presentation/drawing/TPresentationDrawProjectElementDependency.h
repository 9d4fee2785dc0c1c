#pragma once

// A dependency in the project drawing: a line on the board between the connection points of its
// source and target (the plan style's ends), in the resolved colour once the source is done, shaded
// towards the offset colours where an end has an offset. It has no timeline row and is never hit;
// after a rebuild it moves from its old place, or grows out of its middle when it is new. See
// TPresentationDrawProjectElement for ownership and threads.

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
  QPointF GetPosition() const override { return {}; }
  void UpdateZephra(TPresentationDrawProject_ZephraMode ZephraMode, TPresentationDrawProject_ColorMode ColorMode,
                    const QTransform& Transformation, const TNVisualPlanModelStyle& VisualStyle) override;
  void UpdateLumio(TPresentationDrawProject_ColorMode, const TPresentationDrawTimeline&, const QTransform&,
                   const TNVisualPlanModelStyle&) override {
    DoAnimate = false;
  }
  void UseAsLastBaseShape(const TPresentationDrawProjectElement* Old) override;
  void DrawElement(TPresentationDrawProject_Mode Mode, QPainter& Canvas, double Progress) const override;
  void AddSvg(TPresentationDrawProject_Mode Mode, QStringList& SvgText) const override;

  QLineF Line() const { return {ZephraDepStart, ZephraDepEnd}; }
  QLineF LastLine() const { return {LastZephraDepStart, LastZephraDepEnd}; }
  // The line as a frame of Mode at Progress draws it (between the last and the current line while a
  // rebuild animates it).
  QLineF ShownLine(TPresentationDrawProject_Mode Mode, double Progress) const;
  // Empty until the first update with both ends present.
  const std::optional<TPresentationPaint>& Paint() const { return ZephraDepPaint; }

 private:
  std::shared_ptr<INorvanePTDependencyNode> DependencyNode;
  QPointF ZephraDepStart;
  QPointF ZephraDepEnd;
  std::optional<TPresentationPaint> ZephraDepPaint;
  bool DoAnimate = false;
  QPointF LastZephraDepStart;
  QPointF LastZephraDepEnd;
};

}  // namespace quillon
