#include "presentation/drawing/TPresentationDrawProjectElementDependency.h"

#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "presentation/drawing/PresentationDrawRoutines.h"
#include "presentation/svg/NorvaneSkToSvgHelper.h"

namespace quillon {
namespace {

template <typename Row>
std::optional<QPointF> PositionOf(const std::shared_ptr<Row>& Item) {
  if (!Item) return std::nullopt;
  return QPointF(Item->GetPositionX(), Item->GetPositionY());
}

}  // namespace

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

TPresentationDrawProjectElementDependency::TPresentationDrawProjectElementDependency(
    std::shared_ptr<INorvanePTDependencyNode> Node, INorvaneModelStore& Store,
    const TPresentationDrawProject_StyleSettings& StyleSetting)
    : TPresentationDrawProjectElement(Node, Store, StyleSetting), DependencyNode(std::move(Node)) {}

QPointF TPresentationDrawProjectElementDependency::GetPosition() const {
  const auto Source = DependencyNode->GetSource();
  return Source ? NodeBoardPosition(*Source).value_or(QPointF()) : QPointF();
}

void TPresentationDrawProjectElementDependency::UpdateZephra(TPresentationDrawProject_ZephraMode ZephraMode,
                                                             TPresentationDrawProject_ColorMode ColorMode,
                                                             const QTransform& Transformation,
                                                             const TNVisualPlanModelStyle& VisualStyle) {
  TPresentationDrawProjectElement::UpdateZephra(ZephraMode, ColorMode, Transformation, VisualStyle);
  LastLine_ = Line_;
  const auto Source = DependencyNode->GetSource();
  const auto Target = DependencyNode->GetTarget();
  const auto From = Source ? NodeBoardPosition(*Source) : std::nullopt;
  const auto To = Target ? NodeBoardPosition(*Target) : std::nullopt;
  Line_ = From && To ? QLineF(Transformation.map(*From), Transformation.map(*To)) : QLineF();
  if (LastLine_.isNull()) LastLine_ = Line_;
  Paint_ = TPresentationPaint{};
  Paint_.Color = StyleSetting.DependencyColor != 0 ? StyleSetting.DependencyColor : VisualStyle.LineNormalColor;
  Paint_.Style = TPresentationPaintStyle::Stroke;
  Paint_.StrokeWidth = static_cast<float>(2 * MatrixScaleX(Transformation));
  Paint_.Cap = TPresentationStrokeCap::Round;
  QPainterPath Path;
  Path.moveTo(Line_.p1());
  Path.lineTo(Line_.p2());
  ZephraBaseShape_ = {Path, TPresentationFillType::Winding};
}

void TPresentationDrawProjectElementDependency::DrawElement(TPresentationDrawProject_Mode Mode, QPainter& Canvas,
                                                            double Progress) const {
  if (Line_.isNull()) return;
  QLineF Shown = Line_;
  if (Mode == TPresentationDrawProject_Mode::pdpZephraAnimate) {
    const double E = EaseInOutCubic(Progress);
    Shown = QLineF(LerpPoint(LastLine_.p1(), Line_.p1(), E), LerpPoint(LastLine_.p2(), Line_.p2(), E));
  }
  QPainterPath Path;
  Path.moveTo(Shown.p1());
  Path.lineTo(Shown.p2());
  DrawPath(Canvas, {Path, TPresentationFillType::Winding}, Paint_);
}

void TPresentationDrawProjectElementDependency::AddSvg(TPresentationDrawProject_Mode Mode, QStringList& SvgText) const {
  if (Mode != TPresentationDrawProject_Mode::pdpZephra || Line_.isNull()) return;
  SvgText << SvgLineElement(Line_.p1(), Line_.p2(), Paint_);
}

}  // namespace quillon
