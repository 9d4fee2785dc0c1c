/*
 * Checks how an external activity row becomes its board symbol: state, outline shapes, colours,
 * label, click area and connection points. Rows come from a plan fixture, and Look hands them to
 * NVisualExtActAppearance together with the fixture's style_ and context_, which a test changes
 * before the call. The state follows from the ready flag and the start date measured against the
 * test clock. One table covers the states, and the single tests cover colours, criticality,
 * geometry and selection.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixture/PlanFixture.h"
#include "scheduling/NorvaneAnalysisColors.h"
#include "views/board/BoardTestStyle.h"
#include "views/board/symbols/NVisualExtActAppearance.h"

namespace quillon::test {
namespace {

using K = TNVisualShapeKey;

class ExtActAppearanceTest : public ::testing::Test {
 protected:
  std::shared_ptr<TNorvaneExtActivityItem> ExtAct(bool ready, TDateTime start) {
    return plan_.AddExtAct({.Project = project_->GetPrjID(), .Name = "Permit", .Ready = ready, .StartDate = start,
                            .X = -50, .Y = 10});
  }
  // The view comes before the selection here, so a test that only wants a selection still has to
  // pass a view.
  TNVisualExtActAppearance Look(const INorvaneExtActivityItem& row, TNVisualViewSettings view = BoardTestView(),
                                TNVisualSelection selection = {}) {
    return NVisualExtActAppearance(row, context_, style_, view, selection);
  }

  TPlanFixture plan_;
  // Needs plan_ to exist already, so the order of these two members matters.
  std::shared_ptr<TNorvaneProjectsItem> project_ = plan_.AddProject({.Name = "P"});
  TNVisualPlanModelStyle style_ = BoardTestStyle();
  TNVisualSymbolContext context_;
};

// Name, Ready and StartDaysAgo are the input; the state and the four shapes are what is expected
// from them.
struct ExtActStateCase {
  const char* Name;
  bool Ready;
  double StartDaysAgo;  // 0: no start date; negative: in the future
  TNVisualExtActState State;
  K Shape, Layer2, Layer3, Layer4;
};

// Ready is decided first, so a start that has passed no longer counts. Late swaps the three upper
// layers but keeps the main outline; Ready swaps the main outline as well.
const ExtActStateCase kExtActStates[] = {
    {"WaitingWithoutStartDate", false, 0, TNVisualExtActState::Waiting, K::ExtActShape, K::ExtActShape2,
     K::ExtActShape3, K::ExtActShape4},
    {"WaitingForAFutureStart", false, -2, TNVisualExtActState::Waiting, K::ExtActShape, K::ExtActShape2,
     K::ExtActShape3, K::ExtActShape4},
    {"LateOnceTheStartHasPassed", false, 1, TNVisualExtActState::Late, K::ExtActShape, K::ExtActShapeStarted2,
     K::ExtActShapeStarted3, K::ExtActShapeStarted4},
    {"ReadyWinsOverLate", true, 1, TNVisualExtActState::Ready, K::ExtActShapeDone, K::ExtActShapeDone2,
     K::ExtActShapeDone3, K::ExtActShapeDone4},
};

class ExtActStateTest : public ExtActAppearanceTest, public ::testing::WithParamInterface<ExtActStateCase> {};

TEST_P(ExtActStateTest, ShapesFollowTheState) {
  const ExtActStateCase& c = GetParam();
  // Zero needs its own branch, since subtracting it would give a start of right now instead of
  // none. Otherwise the sign turns around: -2 becomes now + 2, in the future, and 1 becomes
  // yesterday.
  const TDateTime start = c.StartDaysAgo == 0 ? 0 : BoardTestNow() - c.StartDaysAgo;
  const auto a = Look(*ExtAct(c.Ready, start));
  EXPECT_EQ(a.State, c.State);
  EXPECT_EQ(a.Shape, c.Shape);
  EXPECT_EQ(a.Layer2.Shape, c.Layer2);
  EXPECT_EQ(a.Layer3.Shape, c.Layer3);
  EXPECT_EQ(a.Layer4.Shape, c.Layer4);
  EXPECT_EQ(a.Label.Colour, c.Ready ? style_.FontColorDone : style_.FontColor);
  // Colour 1 means the font colour, colour 0 fully transparent.
  EXPECT_EQ(a.Layer4.Look.FillColour, style_.FontColor);
  // A late activity is left out, because its second layer is not bound to be transparent.
  if (c.State != TNVisualExtActState::Late) {
    EXPECT_EQ(a.Layer2.Look.FillColour, 0U);
  }
}

INSTANTIATE_TEST_SUITE_P(States, ExtActStateTest, ::testing::ValuesIn(kExtActStates),
                         [](const auto& info) { return std::string(info.param.Name); });

// Lateness shows in the outline's colour, with width 1, and leaves the default fill. Ready swaps
// the roles: done colour inside, default colour in an outline of width 3. With outlines switched
// on the fill disappears and only the stroke remains.
TEST_F(ExtActAppearanceTest, LateOutlineAndReadyOutline) {
  const auto late = Look(*ExtAct(false, BoardTestNow() - 1));
  EXPECT_EQ(late.Symbol.StrokeColour, style_.LateColor);
  EXPECT_DOUBLE_EQ(late.Symbol.StrokeWidth, 1);
  EXPECT_EQ(late.Symbol.FillColour, style_.DefaultColor);
  const auto ready = Look(*ExtAct(true, 0));
  EXPECT_EQ(ready.Symbol.FillColour, style_.ExtActShapeDoneColor);
  EXPECT_EQ(ready.Symbol.StrokeColour, style_.DefaultColor);
  EXPECT_DOUBLE_EQ(ready.Symbol.StrokeWidth, 3);
  EXPECT_EQ(ready.Symbol.Fill, TNVisualFill::Solid);
  style_.ExtActUseStroke = true;
  const auto outlined = Look(*ExtAct(true, 0));
  EXPECT_EQ(outlined.Symbol.Fill, TNVisualFill::None);
  EXPECT_TRUE(outlined.Symbol.Stroke);
}

// The score's colour goes into the fill while the activity is open. Once it is ready the fill
// keeps the done colour and the score moves to the outline, so neither is lost. The score stays 70
// in the last check, which shows that the colour mode decides.
TEST_F(ExtActAppearanceTest, CriticalityModeFillsWithTheScoreExceptWhenReady) {
  context_.Criticality = 70;
  const TNVisualViewSettings view = BoardTestView(NVPMMode_NORMAL, NVPCMode_CRITICALITY);
  const uint32_t critical = NorvaneAnalysis_CriticalityColor(70);
  EXPECT_EQ(Look(*ExtAct(false, 0), view).Symbol.FillColour, critical);
  const auto ready = Look(*ExtAct(true, 0), view);
  EXPECT_EQ(ready.Symbol.FillColour, style_.ExtActShapeDoneColor);
  EXPECT_EQ(ready.Symbol.StrokeColour, critical);
  // Other colour modes leave it alone.
  EXPECT_EQ(Look(*ExtAct(false, 0), BoardTestView(NVPMMode_NORMAL, NVPCMode_USER)).Symbol.FillColour,
            style_.DefaultColor);
}

TEST_F(ExtActAppearanceTest, ClickAreaAndLabelPlacement) {
  const auto a = Look(*ExtAct(false, 0));
  // The click area is roughly the middle two thirds of the 60 x 53 symbol, about 40 x 35 starting
  // at 10, 8.8.
  EXPECT_EQ(a.ClickRect, (TNVisualRect{0.1666 * 60, 0.1666 * 53, 0.666 * 60, 0.666 * 53}));
  // The label is wider than the symbol, so centring gives a negative x of -45; its y is 6.5.
  EXPECT_EQ(a.Label.Rect, (TNVisualRect{(60 - 150) / 2.0, (53 - 40) / 2.0, 150, 40}));
  EXPECT_EQ(a.Placement, (TNVisualRect{-50 - 30 + 1000, 10 - 26.5 + 500, 60, 53}));
  // The size modes leave the label's y where it was.
  const auto sized = NVisualExtActAppearance(*ExtAct(false, 0), context_, style_, BoardTestView(NVPMMode_SIZE), {}, 3);
  // The last argument, 3, is the label's earlier y. It comes back unchanged instead of the centred
  // 6.5, while x is still centred at -45. Look has no such argument, hence the direct call.
  EXPECT_DOUBLE_EQ(sized.Label.Rect.Y, 3);
  EXPECT_DOUBLE_EQ(sized.Label.Rect.X, (60 - 150) / 2.0);
}

// In this mode a selection adds the glow but does not touch the fill, and co-selection does not
// glow at all. The top point works out to 26, 2.5.
TEST_F(ExtActAppearanceTest, SelectionAndConnectionPoints) {
  TNVisualViewSettings view = BoardTestView(NVPMMode_WORKLEFT);
  view.EditMode = true;
  const auto a = Look(*ExtAct(false, 0), view, {.Selected = true});
  EXPECT_TRUE(a.Glow.Enabled);
  EXPECT_EQ(a.Symbol.FillColour, style_.DefaultColor);  // colours left
  EXPECT_EQ(a.TopPoint, (TNVisualConnectionPointLook{true, -4 + 30, -20 - 4 + 26.5}));
  EXPECT_FALSE(Look(*ExtAct(false, 0), view, {.CoSelected = true}).Glow.Enabled);
  auto gone = ExtAct(false, 0);
  gone->SetIsDeleted(true);
  EXPECT_TRUE(Look(*gone).Hidden);
}

}  // namespace
}  // namespace quillon::test
