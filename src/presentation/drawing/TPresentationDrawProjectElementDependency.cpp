/*
 * Turns a dependency row of the plan into one straight board line and draws it, on screen or as
 * SVG. UpdateZephra does the work: it takes both connection points, maps them through the
 * transformation and stores ends and paint, which the drawing methods only read. An animated
 * rebuild needs UpdateZephra first and UseAsLastBaseShape after it, since the update clears the
 * animation flag and overwrites the last ends. A separate helper looks up the stored board
 * position of a node.
 */
#include "presentation/drawing/TPresentationDrawProjectElementDependency.h"

#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "presentation/drawing/PresentationDrawRoutines.h"
#include "presentation/svg/NorvaneSkToSvgHelper.h"
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"

#include <QLinearGradient>

namespace quillon {
namespace {

// A template because the four row types are read through the same two getters; a null row gives no
// position rather than the origin.
template <typename Row>
std::optional<QPointF> PositionOf(const std::shared_ptr<Row>& Item) {
  if (!Item) return std::nullopt;
  return QPointF(Item->GetPositionX(), Item->GetPositionY());
}

}  // namespace

// The node type picks the interface to cast to. The pointer form of dynamic_cast yields null on a
// mismatch, so a node whose type and class disagree ends at the final nullopt instead of throwing.
std::optional<QPointF> NodeBoardPosition(const INorvanePTNode& Node) {
  switch (Node.GetNodeType()) {
    case NPTNODE_ACT:
      if (auto* N = dynamic_cast<const INorvanePTActNode*>(&Node)) return PositionOf(N->GetActItem());
      break;
    case NPTNODE_MILESTONE:
      if (auto* N = dynamic_cast<const INorvanePTMilestoneNode*>(&Node)) return PositionOf(N->GetMilestoneItem());
      break;
    case NPTNODE_EXTACT:
      if (auto* N = dynamic_cast<const INorvanePTExtActivityNode*>(&Node)) return PositionOf(N->GetExtActivityItem());
      break;
    case NPTNODE_DISCRISK:
      if (auto* N = dynamic_cast<const INorvanePTDiscRiskNode*>(&Node)) return PositionOf(N->GetDiscRiskItem());
      break;
    default:
      break;
  }
  return std::nullopt;
}

// The base is initialised before the member, so it gets its copy of Node before the move empties
// the parameter.
TPresentationDrawProjectElementDependency::TPresentationDrawProjectElementDependency(
    std::shared_ptr<INorvanePTDependencyNode> Node, INorvaneModelStore& Store,
    const TPresentationDrawProject_StyleSettings& StyleSetting)
    : TPresentationDrawProjectElement(Node, Store, StyleSetting), DependencyNode(std::move(Node)) {}

void TPresentationDrawProjectElementDependency::UpdateZephra(TPresentationDrawProject_ZephraMode ZephraMode,
                                                             TPresentationDrawProject_ColorMode ColorMode,
                                                             const QTransform& Transformation,
                                                             const TNVisualPlanModelStyle& VisualStyle) {
  TPresentationDrawProjectElement::UpdateZephra(ZephraMode, ColorMode, Transformation, VisualStyle);
  const auto Source = DependencyNode->GetSource();
  const auto Target = DependencyNode->GetTarget();
  DoAnimate = false;
  // Saved before the early return and before the new ends are computed; later these would equal
  // the new line.
  LastZephraDepStart = ZephraDepStart;
  LastZephraDepEnd = ZephraDepEnd;
  const auto& Row = DependencyNode->GetDependecyItem();
  // With an end or the row absent, the ends and paint stay as they were; if no update has
  // succeeded yet, the paint is empty and nothing is drawn.
  if (!Source || !Target || !Row) return;
  using enum TNVisualPlanModel_ConnectionStartType;
  bool SourceDone = false;
  TPointF From;
  TPointF To;
  bool Unused = false;
  // Only the source's done state decides the colour; the target's goes into Unused. A risk-failed
  // source or risk-resolved target attaches at its own connection point.
  NorvaneZephraSymbolHelper_GetNodePosition(
      Source.get(), Row->GetSourceType() == DEPENDENCY_RISKFAILED ? NVPMConnection_RISK : NVPMConnection_SOURCE,
      VisualStyle, From, SourceDone);
  NorvaneZephraSymbolHelper_GetNodePosition(
      Target.get(), Row->GetTargetType() == DEPENDENCY_RISKRESOLVED ? NVPMConnection_RESOLVE : NVPMConnection_TARGET,
      VisualStyle, To, Unused);
  ZephraDepStart = Transformation.map(QPointF(From.X, From.Y));
  ZephraDepEnd = Transformation.map(QPointF(To.X, To.Y));
  // A setting with zero alpha counts as unset: 0x00FF0000 gives way to the style's colour,
  // 0xFFFF0000 replaces it.
  auto Chosen = [](std::uint32_t Setting, std::uint32_t Style) { return (Setting >> 24) != 0 ? Setting : Style; };
  const std::uint32_t K = SourceDone ? Chosen(StyleSetting.DependencyResolvedColor, VisualStyle.LineResolvedColor)
                                     : Chosen(StyleSetting.DependencyColor, VisualStyle.LineNormalColor);
  TPresentationPaint Paint;
  Paint.Color = K;
  Paint.Style = TPresentationPaintStyle::Stroke;
  Paint.Cap = TPresentationStrokeCap::Round;
  // Width scales with the board: at scale 0.5 the line is 1.5 wide.
  Paint.StrokeWidth = static_cast<float>(3 * MatrixScaleX(Transformation));
  // The middle stop is always the plain colour, so an offset at one end only tints that half.
  if (Row->GetSourceOffset() > 0 || Row->GetTargetOffset() > 0) {
    QLinearGradient Shade(ZephraDepStart, ZephraDepEnd);
    Shade.setColorAt(0, QColor::fromRgba(Row->GetSourceOffset() > 0 ? VisualStyle.LineStartOffsetColor : K));
    Shade.setColorAt(0.5, QColor::fromRgba(K));
    Shade.setColorAt(1, QColor::fromRgba(Row->GetTargetOffset() > 0 ? VisualStyle.LineEndOffsetColor : K));
    Paint.Shader = QBrush(Shade);
  }
  ZephraDepPaint = Paint;
  QPainterPath Path;
  Path.moveTo(ZephraDepStart);
  Path.lineTo(ZephraDepEnd);
  ZephraBaseShape_ = {Path, TPresentationFillType::Winding};
}

void TPresentationDrawProjectElementDependency::UseAsLastBaseShape(const TPresentationDrawProjectElement* Old) {
  if (const auto* Previous = dynamic_cast<const TPresentationDrawProjectElementDependency*>(Old)) {
    LastZephraDepStart = Previous->LastZephraDepStart;
    LastZephraDepEnd = Previous->LastZephraDepEnd;
  } else {
    // Also taken when Old is null. It needs the current ends: a line from (0,0) to (10,4) starts
    // with both ends at (5,2).
    LastZephraDepStart = LastZephraDepEnd = (ZephraDepStart + ZephraDepEnd) / 2;
  }
  DoAnimate = true;
}

QLineF TPresentationDrawProjectElementDependency::ShownLine(TPresentationDrawProject_Mode Mode, double Progress) const {
  if (Mode != TPresentationDrawProject_Mode::pdpZephraAnimate || !DoAnimate) return {ZephraDepStart, ZephraDepEnd};
  // One eased value drives both ends, so they move in step.
  const double E = EaseInOutCubic(Progress);
  return {LerpPoint(LastZephraDepStart, ZephraDepStart, E), LerpPoint(LastZephraDepEnd, ZephraDepEnd, E)};
}

void TPresentationDrawProjectElementDependency::DrawElement(TPresentationDrawProject_Mode Mode, QPainter& Canvas,
                                                            double Progress) const {
  if (!ZephraDepPaint) return;
  const QLineF Shown = ShownLine(Mode, Progress);
  // Built anew per frame, as ZephraBaseShape_ holds only the final line.
  QPainterPath Path;
  Path.moveTo(Shown.p1());
  Path.lineTo(Shown.p2());
  DrawPath(Canvas, {Path, TPresentationFillType::Winding}, *ZephraDepPaint);
}

void TPresentationDrawProjectElementDependency::AddSvg(TPresentationDrawProject_Mode Mode, QStringList& SvgText) const {
  // Export covers the still board mode alone and uses the final ends.
  if (Mode != TPresentationDrawProject_Mode::pdpZephra || !ZephraDepPaint) return;
  SvgText << SvgLineElement(ZephraDepStart, ZephraDepEnd, *ZephraDepPaint);
}

}  // namespace quillon
