// The board's rules as pure functions: grids, zoom, pan, moves, the connection rules, the add
// menu's hit test and the texts.

#include <gtest/gtest.h>

#include <QSizeF>

#include <cmath>
#include <numbers>
#include <string>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/scene/NVisualPlanRules.h"

namespace quillon {
namespace {

using enum TNVisualPlanModel_ConnectionStartType;
using enum TNVisualPlanConnectOutcome;
using enum TZephraPieMenuResult;

// The width is the height times the square root of 2 (5000 x 1.41421...). Node positions count
// from the middle of this surface, so they run to about 3535.53 either side and 2500 up and down.
constexpr double kSurfaceWidth = 7071.0678118654752;
constexpr double kSurfaceHeight = 5000;

// The grid step is 5. The expected values follow floor(value / 5 + 0.5) x 5: -12.5 gives
// floor(-2.0) = -2 and so -10, where std::round, which takes halves away from zero, would give
// -15.
TEST(NVisualPlanGrid, SnappedMovesRoundHalvesUp) {
  struct TCase {
    double Value;
    double Expected;
  };
  for (const TCase& c : {TCase{12.4, 10}, TCase{12.5, 15}, TCase{7.5, 10}, TCase{-12.5, -10}, TCase{-12.6, -15},
                         TCase{-2.4, 0}, TCase{0, 0}, TCase{1002.49, 1000}}) {
    EXPECT_DOUBLE_EQ(NVisualPlan_SnapToGrid(c.Value), c.Expected) << c.Value;
  }
}

// A drop arrives in surface coordinates, counted from the corner, and comes back counted from the
// centre given as the second argument.
TEST(NVisualPlanGrid, DropsTakeTheIntegerPartTowardsZero) {
  const double centerX = kSurfaceWidth / 2;
  const double centerY = kSurfaceHeight / 2;
  // The worked example: (CenterX + 12, CenterY - 12) lands at (10, -5).
  EXPECT_DOUBLE_EQ(NVisualPlan_DropToGrid(centerX + 12, centerX), 10);
  // Half a grid step is added before the integer part is taken: (-12 + 2.5) / 5 = -1.9, cut to -1,
  // gives -5. Plain truncation of -12 / 5 = -2.4 would give -10. On the positive side (12 + 2.5) /
  // 5 = 2.9 is cut to 2, hence 10.
  EXPECT_DOUBLE_EQ(NVisualPlan_DropToGrid(centerY - 12, centerY), -5);
  // Towards zero, unlike a snapped move: -13 gives -10 here (trunc(-2.1)) and -15 for a move.
  EXPECT_DOUBLE_EQ(NVisualPlan_DropToGrid(centerX - 13, centerX), -10);
  EXPECT_DOUBLE_EQ(NVisualPlan_SnapToGrid(-13), -15);
}

// The zoom is measured from the surface's centre and not from the project's own middle, so what
// counts is the edge farthest from the origin. Half the host's size is divided by that distance
// plus a margin of 50; the smaller of the two axes wins and 1 is the ceiling.
TEST(NVisualPlanZoom, FitZoomOfTheWorkedExamplesAndEdges) {
  struct TCase {
    const char* Name;
    TNorvanePTRect Bounds;
    double HostWidth, HostHeight, Expected;
  };
  // In the wide project the left edge is farthest out: 1000 + 50 = 1050 against half of 1200,
  // while the height would allow 400 / 150. In the tall one the top decides, with 2000 + 50
  // against half of 800.
  const TCase cases[] = {
      {"wide project", {-1000, -100, 200, 100}, 1200, 800, 600.0 / 1050.0},
      {"no width", {0, -100, 0, 100}, 1200, 800, 1},
      {"no height", {-100, 5, 100, 5}, 1200, 800, 1},
      {"small project never above 1", {-10, -10, 10, 10}, 1200, 800, 1},
      {"tall project", {-100, -2000, 100, 100}, 1200, 800, 400.0 / 2050.0},
  };
  for (const TCase& c : cases) {
    EXPECT_NEAR(NVisualPlan_FitZoom(c.Bounds, c.HostWidth, c.HostHeight), c.Expected, 1e-12) << c.Name;
  }
  // The first example once more as a rounded figure, so a slip in the fractions of the table would
  // show up here.
  EXPECT_NEAR(NVisualPlan_FitZoom({-1000, -100, 200, 100}, 1200, 800), 0.571, 0.001);
}

TEST(NVisualPlanZoom, WheelStepsAreThreePercentWithLimits) {
  // One step in at 9.9 gives 10.197; the next is refused.
  const double in = NVisualPlan_WheelZoom(9.9, 1, kSurfaceWidth, 1000);
  // The upper limit is tested on the scale before the step, so a single step may carry the scale
  // beyond it: 9.9 x 1.03 = 10.197 is still granted, and only from there is a further step
  // refused.
  EXPECT_NEAR(in, 10.197, 1e-9);
  EXPECT_DOUBLE_EQ(NVisualPlan_WheelZoom(in, 1, kSurfaceWidth, 1000), in);
  // The size of the delta does not matter.
  EXPECT_DOUBLE_EQ(NVisualPlan_WheelZoom(1, 120, kSurfaceWidth, 1000), 1.03);
  // Zooming out divides by 1.03 instead of multiplying by 0.97, so one step in and one step out
  // cancel each other.
  EXPECT_DOUBLE_EQ(NVisualPlan_WheelZoom(1, -120, kSurfaceWidth, 1000), 1 / 1.03);
  // Zooming out stops once scale x width x 1.05 is no longer above the viewport's width.
  double scale = 1;
  // The bound is 1000 / (7071.07 x 1.05), about 0.1347. Some 68 steps get there; the remaining
  // calls must hand the scale back unchanged, so 500 is simply far more than needed.
  for (int step = 0; step < 500; ++step) scale = NVisualPlan_WheelZoom(scale, -1, kSurfaceWidth, 1000);
  // These two checks pin the stopping point from both sides: the final scale is at or below the
  // bound, and the scale one step earlier was still above it. It ends near 0.134.
  EXPECT_LE(scale * kSurfaceWidth * 1.05, 1000);
  EXPECT_GT(scale * 1.03 * kSurfaceWidth * 1.05, 1000);
  EXPECT_NEAR(scale, 0.135, 0.004);
}

TEST(NVisualPlanZoom, ZoomKeepsThePointUnderTheMouse) {
  const QPointF mouse(3000, 2000);
  const QPointF pan(1200, 700);
  // The mouse is in unscaled surface units, and a viewport pixel is scale x point - pan. Here x is
  // 0.5 x 3000 - 1200 = 300, so the new pan has to be 0.515 x 3000 - 300 = 1245; for y it is 1030
  // - 300 = 730.
  const QPointF newPan = NVisualPlan_PanAfterZoom(pan, mouse, 0.5, 0.515);
  // The mouse's viewport pixel is the same before and after.
  EXPECT_NEAR(0.5 * mouse.x() - pan.x(), 0.515 * mouse.x() - newPan.x(), 1e-9);
  EXPECT_NEAR(0.5 * mouse.y() - pan.y(), 0.515 * mouse.y() - newPan.y(), 1e-9);
}

TEST(NVisualPlanPan, VisualCentreAndEdgeDistances) {
  const QSizeF host(1000, 600);
  // The centred pan is half of what the scaled surface has over the host: (7071.07 - 1000) / 2 =
  // 3035.53 across and (5000 - 600) / 2 = 2200 down. Adding half the host again must lead back to
  // the surface's middle.
  const QPointF pan = NVisualPlan_CentredPan(QSizeF(kSurfaceWidth, kSurfaceHeight), host, 1);
  const QPointF centre = NVisualPlan_VisualCenter(pan, host, 1);
  EXPECT_NEAR(centre.x(), kSurfaceWidth / 2, 1e-9);
  EXPECT_NEAR(centre.y(), kSurfaceHeight / 2, 1e-9);
  // The way back is tried at scale 2, because at scale 1 a forgotten multiplication or division by
  // the scale would go unnoticed. The pan here is (2 x 100 - 500, 2 x 200 - 300) = (-300, 100), so
  // a pan may be negative.
  const QPointF back = NVisualPlan_PanForVisualCenter(QPointF(100, 200), host, 2);
  const QPointF again = NVisualPlan_VisualCenter(back, host, 2);
  EXPECT_NEAR(again.x(), 100, 1e-9);
  EXPECT_NEAR(again.y(), 200, 1e-9);
  // A point 30 pixels from the left edge; one outside the view is negative.
  const QPointF near = NVisualPlan_ViewEdgeDistance(QPointF(pan.x() + 30, pan.y() + 300), pan, host, 1);
  // The distance is to the nearer side: 30 from the left and not 970 from the right. The y of 300
  // is the middle of the 600 high host, the same from top and bottom.
  EXPECT_NEAR(near.x(), 30, 1e-9);
  EXPECT_NEAR(near.y(), 300, 1e-9);
  EXPECT_LT(NVisualPlan_ViewEdgeDistance(QPointF(pan.x() - 5, pan.y() + 5), pan, host, 1).x(), 0);
}

TEST(NVisualPlanMoves, TheSelectionStaysStrictlyOnTheSurface) {
  const QSizeF surface(kSurfaceWidth, kSurfaceHeight);
  const double rightEdge = kSurfaceWidth / 2;
  // Three nodes whose rightmost is 2 units from the right edge: "d" (5 to the right) moves none.
  const QRectF box(QPointF(-100, -10), QPointF(rightEdge - 2, 40));
  EXPECT_FALSE(NVisualPlan_MoveStaysOnSurface(box, QPointF(5, 0), surface));
  EXPECT_TRUE(NVisualPlan_MoveStaysOnSurface(box, QPointF(-5, 0), surface));
  // A move of 1.9 leaves 0.1 to the edge and passes; the move of 2 below ends exactly on the edge
  // and is refused.
  EXPECT_TRUE(NVisualPlan_MoveStaysOnSurface(box, QPointF(1.9, 0), surface));
  EXPECT_FALSE(NVisualPlan_MoveStaysOnSurface(box, QPointF(2, 0), surface));
  // The resulting position is what is judged: this box already touches the top edge, so even a
  // move of nothing is refused.
  EXPECT_FALSE(NVisualPlan_MoveStaysOnSurface(QRectF(QPointF(0, -kSurfaceHeight / 2), QPointF(0, 0)), QPointF(0, 0), surface));
}

TEST(NVisualPlanMoves, SpacingFactorsOutsideTheOpenRangeDoNothing) {
  // The comparison has to happen in float. Widened to double, 0.1f is about 0.1000000015, which is
  // greater than the double 0.1, and the lower bound would then count as inside the range.
  EXPECT_FALSE(NVisualPlan_SpacingFactorApplies(0.1f));
  EXPECT_FALSE(NVisualPlan_SpacingFactorApplies(10.0f));
  EXPECT_TRUE(NVisualPlan_SpacingFactorApplies(0.11f));
  EXPECT_TRUE(NVisualPlan_SpacingFactorApplies(9.99f));
  EXPECT_TRUE(NVisualPlan_SpacingFactorApplies(2));
  // Both 2 and 0.5 are exact in float, so these literals lose nothing when converted.
  EXPECT_TRUE(NVisualPlan_SpacingFactorApplies(0.5));
}

// --- Connections ---

struct TConnectCase {
  // Becomes part of the test's name, so it must be unique in the table and may hold only letters,
  // digits and underscores.
  const char* Name;
  TNVisualPlanConnectFacts Facts;
  TNVisualPlanConnectOutcome Outcome;
  // This flag and the next are compared only when the outcome is Create, so rows with another
  // outcome leave them at their defaults.
  bool RiskFailed = false;
  bool RiskFailureHandled = false;
};

// The neutral starting point for a row: only the start type is set, and the other facts keep the
// defaults of their struct.
TNVisualPlanConnectFacts Facts(TNVisualPlanModel_ConnectionStartType Start) {
  TNVisualPlanConnectFacts facts;
  facts.StartType = Start;
  return facts;
}

// Change must take the facts by reference, as the table's lambdas do with auto&; taken by value,
// its changes would be lost with the copy. Each call starts from fresh facts, so rows can't
// influence one another.
template <class F>
TNVisualPlanConnectFacts With(TNVisualPlanModel_ConnectionStartType Start, F Change) {
  TNVisualPlanConnectFacts facts = Facts(Start);
  Change(facts);
  return facts;
}

// Carries one table row per run, so each row is reported as a test of its own and a failing one
// doesn't hide the others.
class NVisualPlanConnectRules : public ::testing::TestWithParam<TConnectCase> {};

TEST_P(NVisualPlanConnectRules, DecidesAsTheRulesSay) {
  const TConnectCase& c = GetParam();
  const TNVisualPlanConnectDecision decision = NVisualPlan_DecideConnection(c.Facts);
  EXPECT_EQ(decision.Outcome, c.Outcome);
  // For the other outcomes the two flags stay unchecked, so nothing here promises their values.
  if (c.Outcome == Create) {
    EXPECT_EQ(decision.RiskFailed, c.RiskFailed);
    EXPECT_EQ(decision.RiskFailureHandled, c.RiskFailureHandled);
  }
}

// Rows that set several facts fix which rule wins. SDependentOfT alone is a loop, yet
// a_failure_side_handles_its_risk sets it too and still creates, so that case must be decided
// before the loop check. d_before_f shows the loop check coming before the one for an existing
// dependency. SDependentOfRiskResolvedT creates from a target start, but is a loop from a source
// start when S is a risk. When changing the order of the decisions, look at these rows first.
const TConnectCase kConnectCases[] = {
    // Orientation: the facts are oriented S -> T already, so a plain source or target start creates.
    {"g_plain_from_source_point", Facts(NVPMConnection_SOURCE), Create, false, false},
    {"g_plain_from_target_point", Facts(NVPMConnection_TARGET), Create, false, false},
    {"failure_side_to_priority_point_refused",
     With(NVPMConnection_SOURCE, [](auto& f) { f.SDependsOnFailure = f.TConnectedToPrioPoint = true; }),
     RiskFailPrioPointError},
    {"failure_side_to_risk_on_priority_path_allowed",
     With(NVPMConnection_SOURCE, [](auto& f) { f.SDependsOnFailure = f.TConnectedToPrioPoint = f.TIsDiscRisk = true; }),
     Create, false, false},
    {"start_point_target_stays_in_mode", With(NVPMConnection_SOURCE, [](auto& f) { f.TIsStartPoint = true; }), StayInMode},
    {"risk_point_creates_failure_dependency", Facts(NVPMConnection_RISK), Create, true, false},
    {"risk_point_existing_edits", With(NVPMConnection_RISK, [](auto& f) { f.DependencyExists = true; }), EditExisting},
    {"risk_point_loop", With(NVPMConnection_RISK, [](auto& f) { f.SDependentOfT = true; }), LoopError},
    {"risk_point_reverse_loop", With(NVPMConnection_RISK, [](auto& f) { f.TDependentOfS = true; }), LoopError},
    {"resolve_point_creates_handling", Facts(NVPMConnection_RESOLVE), Create, false, true},
    {"resolve_point_existing_edits", With(NVPMConnection_RESOLVE, [](auto& f) { f.DependencyExists = true; }),
     EditExisting},
    {"resolve_point_other_risks_failure_side_leaves",
     With(NVPMConnection_RESOLVE, [](auto& f) { f.TDependsOnFailure = true; }), LeaveMode},
    {"resolve_point_own_failure_side_creates",
     With(NVPMConnection_RESOLVE, [](auto& f) { f.TDependsOnFailure = f.TFailureRiskIsS = true; }), Create, false, true},
    {"a_failure_side_handles_its_risk",
     With(NVPMConnection_SOURCE, [](auto& f) { f.SDependsOnFailure = f.SFailureRiskIsT = f.SDependentOfT = true; }),
     Create, false, true},
    {"b_target_start_resolution_waits_creates",
     With(NVPMConnection_TARGET, [](auto& f) { f.SDependentOfRiskResolvedT = true; }), Create, true, false},
    {"b_target_start_resolution_waits_existing_edits",
     With(NVPMConnection_TARGET, [](auto& f) { f.SDependentOfRiskResolvedT = f.DependencyExists = true; }), EditExisting},
    {"b_target_start_resolution_waits_loop",
     With(NVPMConnection_TARGET, [](auto& f) { f.SDependentOfRiskResolvedT = f.TDependentOfS = true; }), LoopError},
    {"c_risk_waiting_for_its_own_resolution",
     With(NVPMConnection_SOURCE, [](auto& f) { f.SIsDiscRisk = f.SDependentOfRiskResolvedT = true; }), LoopError},
    {"d_loop", With(NVPMConnection_SOURCE, [](auto& f) { f.SDependentOfT = true; }), LoopError},
    {"d_loop_from_target_point", With(NVPMConnection_TARGET, [](auto& f) { f.SDependentOfT = true; }), LoopError},
    {"e_failure_and_success_of_one_risk",
     With(NVPMConnection_SOURCE, [](auto& f) { f.FailureAndSuccessOfOneRisk = true; }), LoopError},
    {"f_existing_edits", With(NVPMConnection_SOURCE, [](auto& f) { f.DependencyExists = true; }), EditExisting},
    {"d_before_f", With(NVPMConnection_SOURCE, [](auto& f) { f.DependencyExists = f.SDependentOfT = true; }), LoopError},
};

// The generator replaces the default numbering of the runs, so a failure names the rule's row
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Rules, NVisualPlanConnectRules, ::testing::ValuesIn(kConnectCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(NVisualPlanConnectBand, HoverEndIsTheComplementAdjustedForRisks) {
  EXPECT_EQ(NVisualPlan_HoverEnd(NVPMConnection_SOURCE, false, false), NVPMConnection_TARGET);
  EXPECT_EQ(NVisualPlan_HoverEnd(NVPMConnection_TARGET, false, false), NVPMConnection_SOURCE);
  EXPECT_EQ(NVisualPlan_HoverEnd(NVPMConnection_RISK, false, false), NVPMConnection_RESOLVE);
  // The mapping isn't symmetric: RISK leads to RESOLVE, but RESOLVE leads to SOURCE and not back
  // to RISK.
  EXPECT_EQ(NVisualPlan_HoverEnd(NVPMConnection_RESOLVE, false, false), NVPMConnection_SOURCE);
  // With the first flag set, both plain starts get a risk end: SOURCE gives RESOLVE and TARGET
  // gives RISK. The second flag is tried with a TARGET start, where it leads to RISK as well.
  EXPECT_EQ(NVisualPlan_HoverEnd(NVPMConnection_SOURCE, true, false), NVPMConnection_RESOLVE);
  EXPECT_EQ(NVisualPlan_HoverEnd(NVPMConnection_TARGET, true, false), NVPMConnection_RISK);
  EXPECT_EQ(NVisualPlan_HoverEnd(NVPMConnection_TARGET, false, true), NVPMConnection_RISK);
}

// --- Add menu ---

QPointF AtAngle(double Degrees, double Distance) {
  // The hit test's angle is atan2(centre - pointer): 90 degrees is straight above the centre.
  const double radians = Degrees * std::numbers::pi / 180.0;
  // The signs are flipped because the angle is taken from centre minus pointer, with the centre at
  // the origin. For 150 degrees and distance 60 this gives about (52, -30); y grows downwards, so
  // that is the upper right.
  return {-std::cos(radians) * Distance, -std::sin(radians) * Distance};
}

TEST(ZephraPieMenuHitTest, RingsAndSectors) {
  // A diameter: the menu's radius is 100. Distance 100 still hits while 100.5 is outside, 20 lies
  // in the centre disc, 25 in the dead ring, and 60 among the sectors.
  const double d = 200;
  struct TCase {
    const char* Name;
    QPointF Pointer;
    TZephraPieMenuResult Result;
    // Needed beside Result because ABORT has two meanings: a hit on the centre, or no hit at all
    // outside the ring or in the dead one.
    bool Hit;
  };
  // Each sector spans 60 degrees and the table aims at their middles: 30, 90, 150 and the
  // negatives of these. The borders tested are 0 and 180 degrees. At (60, 0) the difference is
  // (-60, 0), for which atan2 gives +180 and not -180, the end of activity's range from 120 to
  // 180.
  const TCase cases[] = {
      {"outside", AtAngle(90, 100.5), ZephraPie_ABORT, false},
      {"centre reports abort", AtAngle(90, 20), ZephraPie_ABORT, true},
      {"dead ring", AtAngle(90, 25), ZephraPie_ABORT, false},
      {"start straight above", AtAngle(90, 60), ZephraPie_STARTPOINT, true},
      {"activity upper right", AtAngle(150, 60), ZephraPie_ACTIVITY, true},
      {"checkpoint lower right", AtAngle(-150, 60), ZephraPie_CHECKPOINT, true},
      {"milestone below", AtAngle(-90, 60), ZephraPie_MILESTONE, true},
      {"risk lower left", AtAngle(-30, 60), ZephraPie_DISKRISK, true},
      {"external upper left", AtAngle(30, 60), ZephraPie_EXTACT, true},
      {"border external/risk goes to external (tried first)", QPointF(-60, 0), ZephraPie_EXTACT, true},
      {"border checkpoint/activity at 180 goes to activity", QPointF(60, 0), ZephraPie_ACTIVITY, true},
      {"rim", AtAngle(-90, 100), ZephraPie_MILESTONE, true},
  };
  for (const TCase& c : cases) {
    const TZephraPieMenuHit hit = ZephraPieMenu_HitTest(c.Pointer, QPointF(0, 0), d);
    EXPECT_EQ(hit.Result, c.Result) << c.Name;
    EXPECT_EQ(hit.Hit, c.Hit) << c.Name;
  }
  // The hit test is in the menu's own coordinates: a shifted centre answers the same.
  EXPECT_EQ(ZephraPieMenu_HitTest(QPointF(100, 40), QPointF(100, 100), d).Result, ZephraPie_STARTPOINT);
}

TEST(ZephraPieMenuHitTest, KeysChooseEntries) {
  EXPECT_EQ(ZephraPieMenu_ResultForKey(QChar('a')), ZephraPie_ACTIVITY);
  EXPECT_EQ(ZephraPieMenu_ResultForKey(QChar('c')), ZephraPie_CHECKPOINT);
  EXPECT_EQ(ZephraPieMenu_ResultForKey(QChar('e')), ZephraPie_EXTACT);
  EXPECT_EQ(ZephraPieMenu_ResultForKey(QChar('m')), ZephraPie_MILESTONE);
  EXPECT_EQ(ZephraPieMenu_ResultForKey(QChar('d')), ZephraPie_DISKRISK);
  // Two keys lead to the risk entry, d above and r here.
  EXPECT_EQ(ZephraPieMenu_ResultForKey(QChar('r')), ZephraPie_DISKRISK);
  EXPECT_EQ(ZephraPieMenu_ResultForKey(QChar('s')), ZephraPie_STARTPOINT);
  // A key that belongs to no entry answers ABORT, the same value the hit test gives for a miss.
  EXPECT_EQ(ZephraPieMenu_ResultForKey(QChar('x')), ZephraPie_ABORT);
}

// --- Texts ---

TEST(NVisualPlanTexts, DeletePrompts) {
  EXPECT_EQ(NVisualPlan_DeletePrompt(true, 12.5, false, QStringLiteral(".")),
            QStringLiteral("Warning! Activity has 12.5 h of reported time. Permanently delete?"));
  // The last argument replaces the decimal point in the hours; the full stops of the sentences
  // stay as they are.
  EXPECT_EQ(NVisualPlan_DeletePrompt(true, 12.5, false, QStringLiteral(",")),
            QStringLiteral("Warning! Activity has 12,5 h of reported time. Permanently delete?"));
  // The warning needs both an activity and reported time. With zero hours, or for something else
  // with 12.5 hours as in the next check, the plain question remains.
  EXPECT_EQ(NVisualPlan_DeletePrompt(true, 0, false, QStringLiteral(".")), QStringLiteral("Permanently delete?"));
  EXPECT_EQ(NVisualPlan_DeletePrompt(false, 12.5, false, QStringLiteral(".")), QStringLiteral("Permanently delete?"));
  // The scenario question takes precedence: 12.5 reported hours on an activity bring no warning
  // here.
  EXPECT_EQ(NVisualPlan_DeletePrompt(true, 12.5, true, QStringLiteral(".")), QStringLiteral("Delete from Scenario?"));
  EXPECT_EQ(NVisualPlan_DeletePrompt(false, 0, true, QStringLiteral(".")), QStringLiteral("Delete from Scenario?"));
}

TEST(NVisualPlanTexts, ModeInfoTexts) {
  // Normal size and colour modes together give one fixed text; the other pairs below are put
  // together from a size sentence, a blank and a colour part.
  EXPECT_EQ(NVisualPlan_VisualModeInfoText(NVPMMode_NORMAL, NVPCMode_NORMAL, {}), QStringLiteral("Zephra Model View."));
  EXPECT_EQ(NVisualPlan_VisualModeInfoText(NVPMMode_PIE, NVPCMode_USER, {}),
            QStringLiteral("Size: work done and left as pie charts. Color by person."));
  // No criticality result: the text ends in a single blank.
  EXPECT_EQ(NVisualPlan_VisualModeInfoText(NVPMMode_SIZE, NVPCMode_CRITICALITY, {}),
            QStringLiteral("Size: total amount of expected work. "));
  // For the bottleneck colours the caller's text is appended as given, so its wording and full
  // stop are up to the caller.
  EXPECT_EQ(NVisualPlan_VisualModeInfoText(NVPMMode_WORKLEFT, NVPCMode_BOTTLENECK, QStringLiteral("B")),
            QStringLiteral("Size: expected amount of work left. B"));
}

}  // namespace
}  // namespace quillon
