/*
 * Checks how a milestone row becomes its board symbol, for plain milestones, deadlines, tollgates,
 * start points and priority points. The table test sets flags and dates relative to a fixed today,
 * calls NVisualMilestoneAppearance and compares shape, marks and colours. The tests after it reuse
 * the same fixture without a table, for the special kinds and for selection. They share style_ and
 * context_, and whether followers exist is told through the context, not through the row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixture/PlanFixture.h"
#include "views/board/BoardTestStyle.h"
#include "views/board/symbols/NVisualMilestoneAppearance.h"

namespace quillon::test {
namespace {

// A date is a count of days with the time of day as its fraction, which is why the test floors the
// clock before comparing. If BoardTestNow moves to another day, this number must move with it.
constexpr TDateTime kMilestoneToday = 46092;  // 2026-03-11, the day of BoardTestNow

using K = TNVisualShapeKey;

// The fields up to ExpectedDone are the input, the rest is the expected look. Layer3 uses None for
// hidden in the same way as Layer2.
struct MilestoneFlagCase {
  const char* Name;
  bool Tollgate;
  bool Passed;
  bool Reached;
  bool Deadline;
  TDateTime DeadlineDate;  // days relative to today
  TDateTime ExpectedDone;  // days relative to today
  K Shape;
  K Layer2;  // None: hidden
  K Layer3;
  bool LabelDone;
  bool Layer2InFont;  // else the colour the state names
};

// The rows fix an order of precedence. Reached beats any deadline mark, even three days after the
// date. A deadline counts as missed on its own day (offset 0), and as at risk when the expected
// date lies behind it: 6 against 5 is a risk, 3 against 5 is not. A reached tollgate that has not
// passed gets the done shape but a waiting mark, and its label is not shown as done.
const MilestoneFlagCase kMilestoneFlagCases[] = {
    {"PlainMilestone", false, false, false, false, 0, 0, K::MilestoneShape, K::None, K::None, false, false},
    {"ReachedShowsTheDoneShapeAndMark", false, false, true, false, 0, 0, K::MilestoneDoneShape,
     K::MilestoneDoneShape2, K::None, true, true},
    {"DeadlineKept", false, false, false, true, 5, 3, K::MilestoneShape, K::None, K::None, false, false},
    {"DeadlineAtRiskWhenExpectedAfterIt", false, false, false, true, 5, 6, K::MilestoneRiskShape,
     K::MilestoneRiskShape2, K::MilestoneRiskShape3, false, false},
    {"DeadlineMissedOnItsOwnDay", false, false, false, true, 0, 6, K::MilestoneMissedDeadlineShape,
     K::MilestoneMissedDeadlineShape2, K::MilestoneMissedDeadlineShape3, false, false},
    {"ReachedDeadlineNeverShowsTheMissedMark", false, false, true, true, -3, 6, K::MilestoneDoneShape,
     K::MilestoneDoneShape2, K::None, true, true},
    {"PassedTollgateReachedChecksInTheFontColour", true, true, true, false, 0, 0, K::MilestoneDoneShape,
     K::MilestoneCheckShape2, K::None, true, true},
    {"PassedTollgateNotReachedChecksInItsOwnColour", true, true, false, false, 0, 0, K::MilestoneShape,
     K::MilestoneCheckShape2, K::None, false, false},
    {"UnpassedReachedTollgateWaits", true, false, true, false, 0, 0, K::MilestoneDoneShape,
     K::MilestoneCheckWaitingShape2, K::None, false, false},
    {"UnpassedOpenTollgateShowsNoMark", true, false, false, false, 0, 0, K::MilestoneShape, K::None, K::None, false,
     false},
    {"UnpassedOpenTollgateWithMissedDeadline", true, false, false, true, -1, 0, K::MilestoneMissedDeadlineShape,
     K::MilestoneMissedDeadlineShape2, K::MilestoneMissedDeadlineShape3, false, false},
};

class MilestoneAppearanceTest : public ::testing::TestWithParam<MilestoneFlagCase> {
 protected:
  TPlanFixture plan_;
  std::shared_ptr<TNorvaneProjectsItem> project_ = plan_.AddProject({.Name = "P"});
  TNVisualPlanModelStyle style_ = BoardTestStyle();
  // True by default so that a priority point starts with its name in the normal place; the test
  // for one without followers switches it off.
  TNVisualSymbolContext context_{.HasLiveSourceDependencies = true};
};

TEST_P(MilestoneAppearanceTest, ShapeAndLayersFollowTheFlags) {
  const MilestoneFlagCase& c = GetParam();
  // Stops the test if the clock and the constant disagree, since each relative date below would
  // then mean something else.
  ASSERT_DOUBLE_EQ(std::floor(BoardTestNow()), kMilestoneToday);
  auto row = plan_.AddMilestone({.Project = project_->GetPrjID(), .Name = "M", .Tollgate = c.Tollgate,
                                 .TollgatePassed = c.Passed, .Deadline = c.Deadline,
                                 .DeadlineDate = kMilestoneToday + c.DeadlineDate});
  // The reached flag and the expected date are set on the row after it is created, and before the
  // look is computed from them.
  row->SetMilestoneReached(c.Reached);
  row->SetDateDone_Exp(kMilestoneToday + c.ExpectedDone);
  const auto a = NVisualMilestoneAppearance(*row, context_, style_, BoardTestView(), {});
  EXPECT_EQ(a.Shape, c.Shape);
  EXPECT_EQ(a.Layer2.Visible, c.Layer2 != K::None);
  if (c.Layer2 != K::None) {
    EXPECT_EQ(a.Layer2.Shape, c.Layer2);
  }
  EXPECT_EQ(a.Layer3.Visible, c.Layer3 != K::None);
  if (c.Layer3 != K::None) {
    EXPECT_EQ(a.Layer3.Shape, c.Layer3);
    EXPECT_EQ(a.Layer3.Look.FillColour, style_.FontColor);
  }
  EXPECT_EQ(a.Label.Colour, c.LabelDone ? style_.FontColorDone : style_.FontColor);
  // The deadline colour wins over the tollgate colour, and the milestone's own colour is the
  // fallback. The tollgate with a missed deadline is the row that tells the first two apart.
  const uint32_t fill = c.Deadline ? style_.DeadlineColor : c.Tollgate ? style_.TollgateColor : style_.MilestoneShapeColor;
  EXPECT_EQ(a.Symbol.FillColour, fill);
  // The mark's colour depends on its kind: waiting takes the tollgate colour, missed and at risk
  // share one colour, and the remaining marks take the font colour or the symbol's own fill. A
  // passed tollgate that is not reached is the case for the fill.
  if (c.Layer2 == K::MilestoneCheckWaitingShape2) {
    EXPECT_EQ(a.Layer2.Look.FillColour, style_.TollgateColor);
  } else if (c.Layer2 == K::MilestoneMissedDeadlineShape2 || c.Layer2 == K::MilestoneRiskShape2) {
    EXPECT_EQ(a.Layer2.Look.FillColour, style_.MilestoneMissedDeadlineColor);
  } else if (c.Layer2 != K::None) {
    EXPECT_EQ(a.Layer2.Look.FillColour, c.Layer2InFont ? style_.FontColor : fill);
  }
  // Present but invisible means the star is to be hidden. An absent value, as for the start point,
  // means that it is not touched.
  ASSERT_TRUE(a.Layer4.has_value());
  EXPECT_FALSE(a.Layer4->Visible);
  EXPECT_EQ(a.ClickShape, K::MilestoneClickArea);
  EXPECT_DOUBLE_EQ(a.ClickRect.Width, 0.666 * 90);
  EXPECT_DOUBLE_EQ(a.ClickRect.Y, 0.16666 * 80);
  // For a symbol of 90 x 80 the label's y is 20 + 7 = 27.
  EXPECT_DOUBLE_EQ(a.Label.Rect.Y, (80 - 40) / 2.0 + 7);
}

INSTANTIATE_TEST_SUITE_P(Flags, MilestoneAppearanceTest, ::testing::ValuesIn(kMilestoneFlagCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Takes over the fixture's members only. Its tests are plain TEST_F and have no parameter, so
// GetParam must not be called in them.
class MilestoneKindsTest : public MilestoneAppearanceTest {};

TEST_F(MilestoneKindsTest, StartPointLabelTurnsDoneOnItsDate) {
  // The start day itself already counts as done: offsets 0 and -4 give the done colour, and 1,
  // tomorrow, does not.
  for (const auto& [offset, done] : {std::pair{0.0, true}, std::pair{1.0, false}, std::pair{-4.0, true}}) {
    auto row = plan_.AddMilestone({.Project = project_->GetPrjID(), .Name = "S", .Startpoint = true,
                                   .DeadlineDate = kMilestoneToday + offset});
    const auto a = NVisualMilestoneAppearance(*row, context_, style_, BoardTestView(), {});
    EXPECT_EQ(a.Shape, K::StartPoint);
    EXPECT_EQ(a.Label.Colour, done ? style_.FontColorDone : style_.FontColor) << offset;
    EXPECT_EQ(a.Symbol.FillColour, style_.StartpointColor);
    EXPECT_FALSE(a.Layer2.Visible);
    EXPECT_FALSE(a.Layer4.has_value());  // the start point leaves the star alone
    EXPECT_EQ(a.ClickShape, K::StartPointClickArea);
    EXPECT_DOUBLE_EQ(a.ClickRect.Y, 0.2 * 80);
    // The name sits 30 above the centred place, at 20 - 30 = -10, and so begins outside the
    // symbol.
    EXPECT_DOUBLE_EQ(a.Label.Rect.Y, (80 - 40) / 2.0 - 30);
  }
}

// Edit mode and selection would normally show both points, so the hidden top point is due to the
// kind of milestone alone. The bottom point is at 41, 66.
TEST_F(MilestoneKindsTest, StartPointNeverShowsTheIncomingPoint) {
  auto row = plan_.AddMilestone({.Project = project_->GetPrjID(), .Name = "S", .Startpoint = true});
  TNVisualViewSettings view = BoardTestView();
  view.EditMode = true;
  const auto a = NVisualMilestoneAppearance(*row, context_, style_, view, {.Selected = true});
  EXPECT_FALSE(a.TopPoint.Visible);
  EXPECT_EQ(a.BottomPoint, (TNVisualConnectionPointLook{true, -4 + 45, 30 - 4 + 40}));
}

// The same row is used twice and only the context changes. With followers the label's y is the
// usual 27; without them it is 60, which follows from a target point at y -30.
TEST_F(MilestoneKindsTest, PriorityPointWithoutFollowersCarriesItsNameAbove) {
  auto row = plan_.AddMilestone({.Project = project_->GetPrjID(), .Name = "P1", .Priopoint = true});
  const auto linked = NVisualMilestoneAppearance(*row, context_, style_, BoardTestView(), {});
  ASSERT_TRUE(linked.Layer4.has_value());
  EXPECT_TRUE(linked.Layer4->Visible);
  EXPECT_EQ(linked.Layer4->Shape, K::MilestonePrioPoint);
  EXPECT_EQ(linked.Layer4->Look.FillColour, style_.MilestonePrioPointColor);
  EXPECT_DOUBLE_EQ(linked.Label.Rect.Y, (80 - 40) / 2.0 + 7);
  context_.HasLiveSourceDependencies = false;
  const auto alone = NVisualMilestoneAppearance(*row, context_, style_, BoardTestView(), {});
  EXPECT_DOUBLE_EQ(alone.Label.Rect.Y, 60);  // -2 x the target point's y
}

// In the pie mode a selection still glows and makes the fill opaque, but co-selection does
// nothing; in normal mode co-selection glows too.
TEST_F(MilestoneKindsTest, SelectionGlowsInEveryModeCoSelectionOnlyInNormalMode) {
  auto row = plan_.AddMilestone({.Project = project_->GetPrjID(), .Name = "M"});
  const auto selected = NVisualMilestoneAppearance(*row, context_, style_, BoardTestView(NVPMMode_PIE), {.Selected = true});
  EXPECT_TRUE(selected.Glow.Enabled);
  EXPECT_EQ(selected.Symbol.FillColour, NVisualOpaque(style_.MilestoneShapeColor));
  EXPECT_FALSE(NVisualMilestoneAppearance(*row, context_, style_, BoardTestView(NVPMMode_PIE), {.CoSelected = true})
                   .Glow.Enabled);
  EXPECT_TRUE(NVisualMilestoneAppearance(*row, context_, style_, BoardTestView(), {.CoSelected = true}).Glow.Enabled);
  // Comes last because the checks above use the same row and need it undeleted.
  row->SetIsDeleted(true);
  EXPECT_TRUE(NVisualMilestoneAppearance(*row, context_, style_, BoardTestView(), {}).Hidden);
}

}  // namespace
}  // namespace quillon::test
