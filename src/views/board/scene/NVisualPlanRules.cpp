/*
 * Turns numbers and flags into grid positions, zooms, pans, connection decisions and texts. No
 * function keeps state, so they can be called in any order. The zoom and pan functions share one
 * relation, viewport position = surface position x scale - pan, and a change to it in one of them
 * must be made in the others too. The connection rules and the pie menu's hit test are ordered
 * cascades in which the first match answers.
 */
#include "views/board/scene/NVisualPlanRules.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

double NVisualPlan_SnapToGrid(double Value) {
  // Halves go up on both sides of zero: 7.5 becomes 10, and -7.5 becomes -5.
  return std::floor(Value / kNVisualPlanGrid + 0.5) * kNVisualPlanGrid;
}

double NVisualPlan_DropToGrid(double SurfaceValue, double Center) {
  // Differs from NVisualPlan_SnapToGrid left of and above the centre: an offset of -8 gives
  // trunc(-1.1) = -1 and so -5, where floor would give -10.
  return kNVisualPlanGrid * std::trunc((SurfaceValue - Center) / kNVisualPlanGrid + 0.5);
}

double NVisualPlan_FitZoom(const TNorvanePTRect& Bounds, double HostWidth, double HostHeight) {
  // Widened before the subtraction, so that edges far apart cannot overflow.
  const int64_t width = int64_t{Bounds.Right} - Bounds.Left;
  const int64_t height = int64_t{Bounds.Bottom} - Bounds.Top;
  if (width <= 0 || height <= 0) return 1.0;
  // The reach is measured from the board's origin, not from the middle of the rectangle, because
  // the view is centred on the origin. A rectangle from 100 to 900 across needs 900 + 50 = 950
  // units to the right, so a host 950 pixels wide gives 475 / 950 = 0.5.
  const double reachY = std::max(std::abs(double(Bounds.Top)), std::abs(double(Bounds.Bottom))) + 50.0;
  const double reachX = std::max(std::abs(double(Bounds.Left)), std::abs(double(Bounds.Right))) + 50.0;
  const double zoom = std::min((HostHeight / 2) / reachY, (HostWidth / 2) / reachX);
  return std::min(zoom, 1.0);
}

double NVisualPlan_WheelZoom(double Scale, int WheelDelta, double SurfaceWidth, double HostWidth) {
  if (WheelDelta < 1) {
    // Zooming out ends once the paper is a little narrower than the host: with a surface of 7071
    // and a host of 1000, steps are taken while the scale is above about 0.135.
    if (Scale * SurfaceWidth * 1.05 > HostWidth) return Scale * 0.970873786407767;
    return Scale;
  }
  // The limit is tested before the step, so the result may pass it once: 9.9 becomes 10.197.
  if (Scale < 10) return Scale * 1.03;
  return Scale;
}

QPointF NVisualPlan_PanAfterZoom(QPointF Pan, QPointF Mouse, double OldScale, double NewScale) {
  // The anchor is the pointer's place in the viewport, which must be the same before and after.
  // From scale 1 and pan (0, 0), a pointer at (100, 50) gives pan (3, 1.5) at scale 1.03.
  const QPointF anchor = OldScale * Mouse - Pan;
  return NewScale * Mouse - anchor;
}

QPointF NVisualPlan_CentredPan(QSizeF SurfaceSize, QSizeF HostSize, double Scale) {
  // Negative when the scaled paper is smaller than the host: a width of 1000 at scale 0.5 in a
  // host of 800 gives 250 - 400 = -150.
  return {Scale * SurfaceSize.width() / 2 - HostSize.width() / 2, Scale * SurfaceSize.height() / 2 - HostSize.height() / 2};
}

QPointF NVisualPlan_VisualCenter(QPointF Pan, QSizeF HostSize, double Scale) {
  return {(Pan.x() + HostSize.width() * 0.5) / Scale, (Pan.y() + HostSize.height() * 0.5) / Scale};
}

QPointF NVisualPlan_PanForVisualCenter(QPointF Point, QSizeF HostSize, double Scale) {
  return {Point.x() * Scale - HostSize.width() / 2, Point.y() * Scale - HostSize.height() / 2};
}

QPointF NVisualPlan_ViewEdgeDistance(QPointF SurfacePoint, QPointF Pan, QSizeF HostSize, double Scale) {
  const double sx = SurfacePoint.x() * Scale;
  const double sy = SurfacePoint.y() * Scale;
  return {std::min(sx - Pan.x(), Pan.x() + HostSize.width() - sx), std::min(sy - Pan.y(), Pan.y() + HostSize.height() - sy)};
}

bool NVisualPlan_MoveStaysOnSurface(const QRectF& PositionsBox, QPointF Shift, QSizeF SurfaceSize) {
  // Half the surface turns centre-relative positions into surface-local ones. Touching an edge is
  // refused: on a width of 5000, a right side at 2400 shifted by 100 lands on 5000 exactly.
  const double left = PositionsBox.left() + SurfaceSize.width() / 2 + Shift.x();
  const double right = PositionsBox.right() + SurfaceSize.width() / 2 + Shift.x();
  const double top = PositionsBox.top() + SurfaceSize.height() / 2 + Shift.y();
  const double bottom = PositionsBox.bottom() + SurfaceSize.height() / 2 + Shift.y();
  return left > 0 && top > 0 && right < SurfaceSize.width() && bottom < SurfaceSize.height();
}

// Zero, negative factors and NaN fail the comparisons too.
bool NVisualPlan_SpacingFactorApplies(float Factor) { return Factor > 0.1f && Factor < 10.0f; }

// The order of the tests is part of the rules. Starts at RISK and RESOLVE are answered completely
// inside the switch, so only SOURCE and TARGET starts reach the lettered rules below it.
TNVisualPlanConnectDecision NVisualPlan_DecideConnection(const TNVisualPlanConnectFacts& F) {
  using enum TNVisualPlanConnectOutcome;
  using enum TNVisualPlanModel_ConnectionStartType;
  const auto create = [](bool riskFailed, bool failureHandled) {
    return TNVisualPlanConnectDecision{Create, riskFailed, failureHandled};
  };
  if (F.SDependsOnFailure && !F.TIsDiscRisk && F.TConnectedToPrioPoint) return {RiskFailPrioPointError};
  if (F.TIsStartPoint) return {StayInMode};
  switch (F.StartType) {
    case NVPMConnection_RISK:
      // Existence is tested before the loop flags, so a pair with both DependencyExists and
      // TDependentOfS opens the editor instead of reporting a loop.
      if (F.DependencyExists) return {EditExisting};
      if (F.TDependentOfS || F.SDependentOfT) return {LoopError};
      return create(true, false);
    case NVPMConnection_RESOLVE:
      if (F.DependencyExists) return {EditExisting};
      // A target that already waits for the failure of some other risk is left as it is, without a
      // message.
      if (F.TDependsOnFailure && !F.TFailureRiskIsS) return {LeaveMode};
      return create(false, true);
    case NVPMConnection_SOURCE:
    case NVPMConnection_TARGET:
      break;
  }
  // a. S is on the failure side of T: S handles T's failure.
  if (F.SDependsOnFailure && F.SFailureRiskIsT) return create(false, true);
  // b. Starting at a target whose resolution S waits for.
  if (F.StartType == NVPMConnection_TARGET && F.SDependentOfRiskResolvedT) {
    if (F.DependencyExists) return {EditExisting};
    if (F.TDependentOfS) return {LoopError};
    return create(true, false);
  }
  // c. A risk whose resolution waits for T.
  if (F.SIsDiscRisk && F.SDependentOfRiskResolvedT) return {LoopError};
  // d. S already waits for T.
  if (F.SDependentOfT) return {LoopError};
  // e. One risk's failure and success sides are never joined.
  if (F.FailureAndSuccessOfOneRisk) return {LoopError};
  // f. The dependency exists.
  if (F.DependencyExists) return {EditExisting};
  // g.
  return create(false, false);
}

TNVisualPlanModel_ConnectionStartType NVisualPlan_HoverEnd(TNVisualPlanModel_ConnectionStartType StartType,
                                                           bool HoveredIsStartsFailureRisk,
                                                           bool HoveredResolutionWaitsForStart) {
  using enum TNVisualPlanModel_ConnectionStartType;
  TNVisualPlanModel_ConnectionStartType end = NVPMConnection_SOURCE;
  switch (StartType) {
    case NVPMConnection_SOURCE: end = NVPMConnection_TARGET; break;
    case NVPMConnection_TARGET: end = NVPMConnection_SOURCE; break;
    case NVPMConnection_RISK: end = NVPMConnection_RESOLVE; break;
    case NVPMConnection_RESOLVE: end = NVPMConnection_SOURCE; break;
  }
  // These overrides replace the plain complement and so must come after the switch: from a SOURCE
  // start over the risk whose failure the start waits for, TARGET becomes RESOLVE.
  if (StartType == NVPMConnection_SOURCE && HoveredIsStartsFailureRisk) end = NVPMConnection_RESOLVE;
  if (StartType == NVPMConnection_TARGET && HoveredIsStartsFailureRisk) end = NVPMConnection_RISK;
  if (StartType == NVPMConnection_TARGET && HoveredResolutionWaitsForStart) end = NVPMConnection_RISK;
  return end;
}

TZephraPieMenuHit ZephraPieMenu_HitTest(QPointF Pointer, QPointF Centre, double Diameter) {
  using enum TZephraPieMenuResult;
  // Measured from the pointer to the centre, with y growing downwards, so a pointer straight above
  // the centre gives +90 degrees. The sector offsets below depend on this direction.
  const double dx = Centre.x() - Pointer.x();
  const double dy = Centre.y() - Pointer.y();
  const double d = std::hypot(dx, dy);
  // With a diameter of 140, the centre reaches to 14, the dead ring to 20 and the sectors to 70;
  // beyond that the pointer is outside.
  if (d > Diameter / 2) return {ZephraPie_ABORT, false};
  if (d <= Diameter / 10) return {ZephraPie_ABORT, true};
  if (d <= Diameter / 7) return {ZephraPie_ABORT, false};
  const double a = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
  struct TSector {
    double Offset;
    TZephraPieMenuResult Result;
  };
  static constexpr TSector kSectors[] = {{-90, ZephraPie_STARTPOINT}, {-30, ZephraPie_EXTACT},
                                         {30, ZephraPie_DISKRISK},    {90, ZephraPie_MILESTONE},
                                         {150, ZephraPie_CHECKPOINT}, {-150, ZephraPie_ACTIVITY}};
  // Each offset is the negated middle angle of a sector 60 degrees wide, and the six together
  // cover the whole circle. On a shared border the earlier entry wins: 60 degrees matches both -90
  // and -30 and gives STARTPOINT.
  for (const TSector& sector : kSectors) {
    if (std::abs(a + sector.Offset) <= 30) return {sector.Result, true};
  }
  return {ZephraPie_ABORT, true};
}

TZephraPieMenuResult ZephraPieMenu_ResultForKey(QChar Key) {
  using enum TZephraPieMenuResult;
  // Only lower-case letters match; 'A' gives ABORT.
  switch (Key.unicode()) {
    case 'a': return ZephraPie_ACTIVITY;
    case 'c': return ZephraPie_CHECKPOINT;
    case 'e': return ZephraPie_EXTACT;
    case 'm': return ZephraPie_MILESTONE;
    case 'd':
    case 'r': return ZephraPie_DISKRISK;
    case 's': return ZephraPie_STARTPOINT;
    default: return ZephraPie_ABORT;
  }
}

QString NVisualPlan_DeletePrompt(bool IsActivity, double WorkAlreadyDone, bool ScenarioMode,
                                 const QString& DecimalSeparator) {
  // Tested first, so a scenario never shows the warning about reported time.
  if (ScenarioMode) return QStringLiteral("Delete from Scenario?");
  if (IsActivity && WorkAlreadyDone > 0) {
    QString hours = QString::number(WorkAlreadyDone, 'f', 1);
    // QString::number always writes a point; 12.5 hours with a comma as separator reads "12,5".
    hours.replace(QLatin1Char('.'), DecimalSeparator);
    return QStringLiteral("Warning! Activity has ") + hours + QStringLiteral(" h of reported time. Permanently delete?");
  }
  return QStringLiteral("Permanently delete?");
}

QString NVisualPlan_VisualModeInfoText(TNVisualPlanModelMode Mode, TNVisualPlanColorMode ColorMode,
                                       const QString& AnalysisCaption) {
  QString text;
  switch (Mode) {
    case TNVisualPlanModelMode::NVPMMode_NORMAL: text = QStringLiteral("Zephra Model View."); break;
    case TNVisualPlanModelMode::NVPMMode_SIZE: text = QStringLiteral("Size: total amount of expected work."); break;
    case TNVisualPlanModelMode::NVPMMode_UNCERTAINTY:
      text = QStringLiteral("Size: uncertainty for total amount of expected work.");
      break;
    case TNVisualPlanModelMode::NVPMMode_WORKLEFT: text = QStringLiteral("Size: expected amount of work left."); break;
    case TNVisualPlanModelMode::NVPMMode_PIE: text = QStringLiteral("Size: work done and left as pie charts."); break;
  }
  switch (ColorMode) {
    case TNVisualPlanColorMode::NVPCMode_NORMAL: break;
    case TNVisualPlanColorMode::NVPCMode_USER: text += QStringLiteral(" Color by person."); break;
    case TNVisualPlanColorMode::NVPCMode_TIME: text += QStringLiteral(" Color by expectancy simulation time done."); break;
    case TNVisualPlanColorMode::NVPCMode_CRITICALITY:
    case TNVisualPlanColorMode::NVPCMode_BOTTLENECK: text += QLatin1Char(' ') + AnalysisCaption; break;
  }
  return text;
}

}  // namespace quillon
