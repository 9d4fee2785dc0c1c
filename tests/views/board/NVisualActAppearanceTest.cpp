/*
 * Checks how an activity's row, the view's modes, the selection and the symbol context turn into
 * the look of its ball, circle, pie, marks and label. Each test builds a row, adjusts the view or
 * the context, asks for the look and compares its fields; nothing is painted. Tables of cases
 * cover the size modes, the status marks and the time colours, while single tests cover rules that
 * need several looks side by side. Expected numbers come from the shared test style, above all its
 * ball of 60 by 50 and the reference of 40 hours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixture/PlanFixture.h"
#include "scheduling/NorvaneAnalysisColors.h"
#include "views/board/BoardTestStyle.h"
#include "views/board/symbols/NVisualActAppearance.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon::test {
namespace {

// Look reads context_ and style_ at the moment of the call, so a test changes context_ first and
// then asks for a new look. The context starts with an active project and no group colour or
// person set.
class ActAppearanceTest : public ::testing::Test {
 protected:
  // Marks the row as connected, which keeps the cross of an open, unconnected activity out of
  // tests that don't ask for it. The quantiles are not set here; tests that need them set them on
  // the returned row.
  std::shared_ptr<TNorvaneActItem> Act(TNorvaneActStatus status, double done, double left) {
    auto act = plan_.AddAct({.Project = project_->GetPrjID(), .Name = "Design & build", .Status = status, .X = 10,
                             .Y = -20});
    // Work done passes through float, so 0.05 arrives about 7.5e-10 too large. In the pie case
    // that moves the diameter formula by about 9.3e-10, just inside the 1e-9 tolerance; a less
    // exact value could fall outside it.
    act->SetWorkDone(static_cast<float>(done));
    act->SetTimeLeft_Exp(left);
    act->SetIsConnectedToBeScheduled(true);
    return act;
  }
  TNVisualActAppearance Look(const INorvaneActItem& row, const TNVisualViewSettings& view,
                             TNVisualSelection selection = {}) {
    return NVisualActAppearance(row, context_, style_, view, selection);
  }

  TPlanFixture plan_;
  std::shared_ptr<TNorvaneProjectsItem> project_ = plan_.AddProject({.Name = "P"});
  TNVisualPlanModelStyle style_ = BoardTestStyle();
  TNVisualSymbolContext context_{.ProjectStatus = PRJSTATUS_ACTIVE};
};

// --- Size modes: circle, ring, gradient and pie, one row per mode and status ---

struct ActSizeCase {
  // Becomes the test's name, so it must be unique in the table and hold no spaces or punctuation.
  const char* Name;
  TNVisualPlanModelMode Mode;
  TNorvaneActStatus Status;
  double Done;
  double Left;     // TimeLeft_Exp
  // Differs from Left in several rows, so a mode that reads the wrong one of the two gives another
  // diameter. The work left disc has 40 and 50 here and expects 50, the diameter for 40 hours.
  double LeftP90;  // TimeLeft_P90
  double EstP1;    // TimeEst_P1
  TCircleFillKind Kind;
  // Ball height times the root of hours over reference, so the area grows with the work. Which
  // hours count depends on the mode: the uncertainty case takes 4 done plus the 12 of P90, and 50
  // * sqrt(16 / 40) is 31.62.
  double Diameter;
  // Stays 1 except in the uncertainty case with work, where 0.375 equals (4 + 2) / (4 + 12): done
  // plus P1 over done plus P90.
  double Ratio;
  bool CircleStroke;
  bool LabelDone;
  bool PieVisible;
  // Half of the wedge's opening in degrees. With 2 hours done and 6 left the wedge takes 6 / 8 of
  // 360, which is 270, so half is 135. The pie mode cases without a visible wedge expect 20.
  double HalfAngle;  // checked when the pie is shown or the mode is the pie mode
};

// Ball height 50 at the reference of 40 h: 40 h -> 50, 10 h -> 25, 16 h -> 31.62.
const ActSizeCase kActSizeCases[] = {
    {"NormalModeShrinksTheCircleToTheBall", NVPMMode_NORMAL, ACTSTATUS_NORMAL, 3, 5, 9, 2, TCircleFillKind::Solid, 50,
     1, false, false, false, 0},
    {"NormalModeCompletedHasNoCircleFill", NVPMMode_NORMAL, ACTSTATUS_COMPLETED, 3, 0, 0, 2, TCircleFillKind::None,
     50, 1, false, true, false, 0},
    {"SizeModeOpenCountsDoneAndLeft", NVPMMode_SIZE, ACTSTATUS_NORMAL, 30, 10, 20, 2, TCircleFillKind::Solid, 50, 1,
     false, false, false, 0},
    {"SizeModeOngoingCountsDoneAndLeft", NVPMMode_SIZE, ACTSTATUS_ONGOING, 5, 5, 20, 2, TCircleFillKind::Solid, 25,
     1, false, false, false, 0},
    {"SizeModeCompletedIsARingOfDoneWork", NVPMMode_SIZE, ACTSTATUS_COMPLETED, 10, 30, 30, 2, TCircleFillKind::None,
     25, 1, true, true, false, 0},
    {"SizeModeCompletedButRiskCountsDoneOnly", NVPMMode_SIZE, ACTSTATUS_COMPLEBUTRISK, 10, 30, 30, 2,
     TCircleFillKind::None, 25, 1, true, true, false, 0},
    {"SizeModeNoWorkHasNoCircle", NVPMMode_SIZE, ACTSTATUS_NORMAL, 0, 0, 0, 0, TCircleFillKind::Solid, 0, 1, false,
     false, false, 0},
    {"UncertaintyGradientFromTheMinimum", NVPMMode_UNCERTAINTY, ACTSTATUS_NORMAL, 4, 8, 12, 2,
     TCircleFillKind::Gradient, 4 * 50 / std::sqrt(40.0), 0.375, false, false, false, 0},
    {"UncertaintyNewActivityWithoutWorkOrResult", NVPMMode_UNCERTAINTY, ACTSTATUS_NORMAL, 0, 0, 0, 0,
     TCircleFillKind::Gradient, 0, 1, false, false, false, 0},
    {"UncertaintyNegativeQuantileHasNoCircle", NVPMMode_UNCERTAINTY, ACTSTATUS_NORMAL, 0, -1, -1, 0,
     TCircleFillKind::Gradient, 0, 1, false, false, false, 0},
    {"UncertaintyCompletedRingOfDoneWork", NVPMMode_UNCERTAINTY, ACTSTATUS_COMPLETED, 10, 0, 5, 2,
     TCircleFillKind::None, 25, 1, true, true, false, 0},
    {"WorkLeftOpenDisc", NVPMMode_WORKLEFT, ACTSTATUS_NORMAL, 3, 40, 50, 2, TCircleFillKind::Solid, 50, 1, false,
     false, false, 0},
    {"WorkLeftOngoingRing", NVPMMode_WORKLEFT, ACTSTATUS_ONGOING, 3, 10, 50, 2, TCircleFillKind::None, 25, 1, true,
     false, false, 0},
    {"WorkLeftCompletedShrinksToADot", NVPMMode_WORKLEFT, ACTSTATUS_COMPLETED, 3, 10, 50, 2, TCircleFillKind::None, 1,
     1, true, true, false, 0},
    {"WorkLeftWithoutResultHasNoCircle", NVPMMode_WORKLEFT, ACTSTATUS_NORMAL, 0, -1, -1, 0, TCircleFillKind::Solid, 0,
     1, false, false, false, 0},
    {"PieNothingDoneIsAFilledDisc", NVPMMode_PIE, ACTSTATUS_NORMAL, 0.05, 10, 10, 2, TCircleFillKind::Solid,
     std::sqrt(10.05) * 50 / std::sqrt(40.0), 1, true, false, false, 20},
    {"PieTwoDoneSixLeftIsA270DegreeWedge", NVPMMode_PIE, ACTSTATUS_NORMAL, 2, 6, 10, 2, TCircleFillKind::None,
     std::sqrt(8.0) * 50 / std::sqrt(40.0), 1, true, false, true, 135},
    {"PieUnderOneHourHasNoWedge", NVPMMode_PIE, ACTSTATUS_NORMAL, 0.5, 0.5, 1, 2, TCircleFillKind::None,
     std::sqrt(1.0) * 50 / std::sqrt(40.0), 1, true, false, false, 20},
    {"PieCompletedCountsNoWorkLeft", NVPMMode_PIE, ACTSTATUS_COMPLETED, 10, 30, 30, 2, TCircleFillKind::None, 25, 1,
     true, true, false, 20},
};

class ActSizeModeTest : public ActAppearanceTest, public ::testing::WithParamInterface<ActSizeCase> {};

// One body serves every mode: the quantiles are set in all cases, also where the mode ignores
// them, so a mode that wrongly reads them shows up.
TEST_P(ActSizeModeTest, CircleFollowsTheModeAndTheWork) {
  const ActSizeCase& c = GetParam();
  auto act = Act(c.Status, c.Done, c.Left);
  act->SetTimeLeft_P90(c.LeftP90);
  act->SetTimeEst_P1(c.EstP1);
  const TNVisualActAppearance a = Look(*act, BoardTestView(c.Mode));
  EXPECT_EQ(a.Circle.Kind, c.Kind);
  EXPECT_NEAR(a.Circle.Diameter, c.Diameter, 1e-9);
  EXPECT_NEAR(a.Circle.GradientRatio, c.Ratio, 1e-9);
  // Cases without work would put 0 / 0 into the ratio, and those with -1 hours left would take the
  // root of a negative number. Both must still end as a diameter of 0 and a ratio of 1.
  EXPECT_TRUE(std::isfinite(a.Circle.Diameter) && std::isfinite(a.Circle.GradientRatio));
  EXPECT_EQ(a.Circle.Stroke, c.CircleStroke);
  EXPECT_EQ(a.Label.Colour, c.LabelDone ? style_.FontColorDone : style_.FontColor);
  EXPECT_EQ(a.Pie.Visible, c.PieVisible);
  if (c.Mode == NVPMMode_PIE) {
    // The wedge is symmetric about 90 degrees: a half angle of 135 runs from -45 to 225.
    EXPECT_DOUBLE_EQ(a.Pie.StartAngle, 90 - c.HalfAngle);
    EXPECT_DOUBLE_EQ(a.Pie.EndAngle, 90 + c.HalfAngle);
  }
  // The circle hides in normal mode (the ball takes over) and shows in every size mode.
  EXPECT_EQ(a.Circle.Visible, c.Mode != NVPMMode_NORMAL);
  // The status marks attach to whichever part is shown, the ball in normal mode and the circle
  // elsewhere.
  EXPECT_EQ(a.MarkHost, c.Mode == NVPMMode_NORMAL ? TNVisualMarkHost::Symbol : TNVisualMarkHost::Circle);
}

// The lambda names each case after its table row; without it gtest would number them, and a
// failure would not say which row it was.
INSTANTIATE_TEST_SUITE_P(Modes, ActSizeModeTest, ::testing::ValuesIn(kActSizeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The mask works on the alpha byte alone and the colour bytes stay. Here 0x80 & 0x10 is 0, so the
// edge is fully transparent; an alpha such as 0xB3 would leave 0x10.
TEST_F(ActAppearanceTest, UncertaintyGradientRunsFromTheColourToItsFaintEdge) {
  context_.GroupColour = 0x80123456;
  auto act = Act(ACTSTATUS_NORMAL, 4, 8);
  act->SetTimeLeft_P90(12);
  const auto a = Look(*act, BoardTestView(NVPMMode_UNCERTAINTY));
  EXPECT_EQ(a.Circle.GradientColour1, 0x80123456U);
  EXPECT_EQ(a.Circle.GradientColour, 0x00123456U);  // the alpha byte masked by $10
}

// Uses the 2 done and 6 left of the wedge case, so the pie is shown for both statuses and the fill
// is what tells them apart.
TEST_F(ActAppearanceTest, PieWedgeIsFilledOnlyForAnOpenActivity) {
  for (const auto& [status, fill] : {std::pair{ACTSTATUS_NORMAL, TNVisualFill::Solid},
                                     std::pair{ACTSTATUS_ONGOING, TNVisualFill::None}}) {
    auto act = Act(status, 2, 6);
    const auto a = Look(*act, BoardTestView(NVPMMode_PIE));
    EXPECT_EQ(a.Pie.Fill, fill);
    EXPECT_EQ(a.Pie.StrokeColour, NVisualOpaque(style_.DefaultColor));
  }
}

// Taken literally, a reference of 0 would divide by zero and -5 would give the root of a negative
// number. With 40 hours of work each of the three references gives the ball height. A reference of
// 10 gives 50 * sqrt(40 / 10) = 100, twice that height.
TEST_F(ActAppearanceTest, ReferenceSizeZeroOrBelowCountsAsFortyHours) {
  auto act = Act(ACTSTATUS_NORMAL, 0, 40);
  for (int32_t reference : {0, -5, 40}) {
    TNVisualViewSettings view = BoardTestView(NVPMMode_SIZE);
    view.ActivityReferenceSize = reference;
    EXPECT_DOUBLE_EQ(Look(*act, view).Circle.Diameter, style_.BallHeigth) << reference;
  }
  TNVisualViewSettings view = BoardTestView(NVPMMode_SIZE);
  view.ActivityReferenceSize = 10;
  EXPECT_DOUBLE_EQ(Look(*act, view).Circle.Diameter, 2 * style_.BallHeigth);
}

TEST_F(ActAppearanceTest, SizeModesKeepTheSymbolsLastSize) {
  auto act = Act(ACTSTATUS_NORMAL, 0, 40);
  const auto first = NVisualActAppearance(*act, context_, style_, BoardTestView(NVPMMode_SIZE), {});
  EXPECT_DOUBLE_EQ(first.Width, style_.BallWidth);  // never drawn: the ball size
  // Calls the function directly because Look does not pass on the last two arguments, the size the
  // symbol had before. The circle is centred in that height: 44 / 2 = 22.
  const auto kept = NVisualActAppearance(*act, context_, style_, BoardTestView(NVPMMode_SIZE), {}, 70, 44);
  EXPECT_DOUBLE_EQ(kept.Width, 70);
  EXPECT_DOUBLE_EQ(kept.Circle.CenterY, 22);
  // In a size mode the ball keeps its size but has neither fill nor outline, so the circle alone
  // is seen.
  EXPECT_EQ(kept.Symbol.Fill, TNVisualFill::None);
  EXPECT_FALSE(kept.Symbol.Stroke);
}

// --- Normal mode: the ball's own look once the circle is gone ---

TEST_F(ActAppearanceTest, NormalModeBallLookByStatus) {
  // An open ball is filled without an outline, though its stroke width is still set to 5. A
  // completed one turns this round: no fill, and an outline of width 3.
  const auto open = Look(*Act(ACTSTATUS_NORMAL, 0, 8), BoardTestView());
  EXPECT_TRUE(open.SymbolLookWhenCircleDone);
  EXPECT_EQ(open.Symbol.Fill, TNVisualFill::Solid);
  EXPECT_FALSE(open.Symbol.Stroke);
  EXPECT_DOUBLE_EQ(open.Symbol.StrokeWidth, 5);
  EXPECT_DOUBLE_EQ(open.Width, style_.BallWidth);
  EXPECT_DOUBLE_EQ(open.Height, style_.BallHeigth);
  const auto done = Look(*Act(ACTSTATUS_COMPLEBUTRISK, 8, 0), BoardTestView());
  EXPECT_EQ(done.Symbol.Fill, TNVisualFill::None);
  EXPECT_TRUE(done.Symbol.Stroke);
  EXPECT_DOUBLE_EQ(done.Symbol.StrokeWidth, 3);
  EXPECT_EQ(done.Label.Colour, style_.FontColorDone);
}

TEST_F(ActAppearanceTest, PlacesTheSymbolCentredOnItsRowPosition) {
  const auto a = Look(*Act(ACTSTATUS_NORMAL, 0, 8), BoardTestView());
  // Row position less half the size plus the view's centre, which gives 980 here and 455 for Y.
  EXPECT_DOUBLE_EQ(a.Placement.X, 10 - 30 + 1000);
  EXPECT_DOUBLE_EQ(a.Placement.Y, -20 - 25 + 500);
  // The label is 150 wide and the ball 60, so it starts 45 left of the ball and reaches as far
  // beyond it on the right.
  EXPECT_DOUBLE_EQ(a.Label.Rect.X, (60 - 150) / 2.0);
  EXPECT_DOUBLE_EQ(a.Label.Rect.Y, 0);
  EXPECT_EQ(a.Label.Text, "Design & build");  // an ampersand stays as typed
}

// --- Status marks ---

struct ActMarkCase {
  const char* Name;
  TNorvaneActStatus Status;
  // Matters for an open activity alone: the ongoing, completed and hidden cases are unconnected
  // too, yet expect no cross.
  bool Connected;
  TNVisualPlanModelMode Mode;
  bool Cross;
  bool Ongoing;
  bool Triangle;
};

const ActMarkCase kActMarkCases[] = {
    {"OpenAndUnconnectedShowsTheCross", ACTSTATUS_NORMAL, false, NVPMMode_NORMAL, true, false, false},
    {"OpenAndConnectedShowsNothing", ACTSTATUS_NORMAL, true, NVPMMode_NORMAL, false, false, false},
    {"OngoingShowsTheOngoingMark", ACTSTATUS_ONGOING, false, NVPMMode_NORMAL, false, true, false},
    {"CompletedShowsNothing", ACTSTATUS_COMPLETED, false, NVPMMode_NORMAL, false, false, false},
    {"CompletedButRiskShowsTheTriangle", ACTSTATUS_COMPLEBUTRISK, false, NVPMMode_NORMAL, false, false, true},
    {"CompletedButRiskHasNoTriangleInSizeModes", ACTSTATUS_COMPLEBUTRISK, false, NVPMMode_SIZE, false, false, false},
    {"HiddenShowsNothing", ACTSTATUS_HIDDEN, false, NVPMMode_NORMAL, false, false, false},
};

class ActMarkTest : public ActAppearanceTest, public ::testing::WithParamInterface<ActMarkCase> {};

TEST_P(ActMarkTest, ShowsTheMarksOfItsStatus) {
  const ActMarkCase& c = GetParam();
  auto act = Act(c.Status, 1, 1);
  // Replaces the connected flag that Act set to true, so it has to come after that call.
  act->SetIsConnectedToBeScheduled(c.Connected);
  const auto a = Look(*act, BoardTestView(c.Mode));
  EXPECT_EQ(a.Cross.Visible, c.Cross);
  EXPECT_EQ(a.Ongoing.Visible, c.Ongoing);
  EXPECT_EQ(a.Triangle.Visible, c.Triangle);
  EXPECT_EQ(a.Cross.Shape, TNVisualShapeKey::XShape);
  // The fill takes the symbol's colour with the alpha replaced by 0x50, so 0xA0111111 becomes
  // 0x50111111, while the outline keeps 0xA0. These shapes and colours are expected even in cases
  // where the mark is hidden.
  EXPECT_EQ(a.Triangle.Look.FillColour, (style_.DefaultColor & 0x00FFFFFFU) | 0x50000000U);
  EXPECT_EQ(a.Triangle.Look.StrokeColour, style_.DefaultColor);
}

INSTANTIATE_TEST_SUITE_P(Statuses, ActMarkTest, ::testing::ValuesIn(kActMarkCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- Colour modes ---

TEST_F(ActAppearanceTest, NormalColourModeTakesTheGroupsColourElseTheDefault) {
  // The first look is taken before a group colour is set and falls back to the style's default.
  // Once set, the group's colour reaches the ball and the circle alike, even though normal mode
  // hides the circle.
  auto act = Act(ACTSTATUS_NORMAL, 0, 8);
  EXPECT_EQ(Look(*act, BoardTestView()).Colour, style_.DefaultColor);
  context_.GroupColour = 0x80ABCDEF;
  const auto a = Look(*act, BoardTestView());
  EXPECT_EQ(a.Colour, 0x80ABCDEFU);
  EXPECT_EQ(a.Symbol.FillColour, 0x80ABCDEFU);
  EXPECT_EQ(a.Circle.FillColour, 0x80ABCDEFU);
}

TEST_F(ActAppearanceTest, PersonColourMode) {
  auto act = Act(ACTSTATUS_NORMAL, 0, 8);
  const TNVisualViewSettings userView = BoardTestView(NVPMMode_NORMAL, NVPCMode_USER);
  // Nobody, or a person the registry lacks: the default colour, no crash.
  EXPECT_EQ(Look(*act, userView).Colour, style_.DefaultColor);

  auto person = plan_.AddPerson({.Initials = "AB"});
  person->SetColor(3);
  context_.Person = person;
  const uint32_t own = ColorFromIndex(3, 0, 0.3, 0.5);
  EXPECT_EQ(Look(*act, userView).Colour, own);
  TNVisualViewSettings highlighted = userView;
  highlighted.PersonToHighLight = person->GetPersonID();
  // Highlighting keeps the person's hue and forces the alpha to 0xFF.
  EXPECT_EQ(Look(*act, highlighted).Colour, own | 0xFF000000U);
  // Grey wins over the person's own colour and over the highlight. The person is changed after
  // being put into the context, and the next look must show it.
  person->SetImaginary(true);
  EXPECT_EQ(Look(*act, highlighted).Colour, style_.GreyColor);
}

struct ActTimeCase {
  const char* Name;
  // The expected date goes before the median: with 100 and 50 days set, the ramp reads 100.
  TDateTime Expected;  // days after now, 0: none
  TDateTime Median;
  TNorvaneProjectStatus Project;
  // True when neither date is set or the project isn't active; the inactive case has both dates at
  // 30 days and is still grey.
  bool Grey;
  TNVisualDash Dash;
  double RampDays;  // the date the ramp reads, days after now
};

const ActTimeCase kActTimeCases[] = {
    {"NoDatesIsGrey", 0, 0, PRJSTATUS_ACTIVE, true, TNVisualDash::Solid, 0},
    {"InactiveProjectIsGrey", 30, 30, PRJSTATUS_PLANNED, true, TNVisualDash::Solid, 0},
    {"ExpectedDateIsSolid", 100, 50, PRJSTATUS_ACTIVE, false, TNVisualDash::Solid, 100},
    {"OnlyTheMedianIsDashed", 0, 50, PRJSTATUS_ACTIVE, false, TNVisualDash::Dashed, 50},
};

class ActTimeColourTest : public ActAppearanceTest, public ::testing::WithParamInterface<ActTimeCase> {};

TEST_P(ActTimeColourTest, ColoursByTheFinishDate) {
  const ActTimeCase& c = GetParam();
  const TNVisualViewSettings view = BoardTestView(NVPMMode_NORMAL, NVPCMode_TIME);
  auto act = Act(ACTSTATUS_NORMAL, 0, 8);
  // A table value of 0 is stored as -1, which stands for no date, and not as a finish right now.
  act->SetDateDone_Exp(c.Expected > 0 ? view.Now + c.Expected : -1);
  act->SetDateDone_P50(c.Median > 0 ? view.Now + c.Median : -1);
  context_.ProjectStatus = c.Project;
  const auto a = Look(*act, view);
  // The ramp starts a week from now and spans 365 days: 100 days ahead gives 93 / 365, about
  // 0.255, and 50 days gives 43 / 365, about 0.118.
  const uint32_t expected =
      c.Grey ? style_.GreyColor : ColorFromRampValue(static_cast<float>((c.RampDays - 7) / 365), 0.5F);
  EXPECT_EQ(a.Colour, expected);
  EXPECT_EQ(a.Dash, c.Dash);
  // A dashed outline is grey while the fill keeps the ramp colour, so an estimate resting on the
  // median alone can be told apart.
  EXPECT_EQ(a.Symbol.StrokeColour, c.Dash == TNVisualDash::Dashed ? style_.GreyColor : expected);
  // A dashed ball keeps its outline when it is drawn.
  EXPECT_EQ(a.Symbol.Stroke, c.Dash == TNVisualDash::Dashed);
}

INSTANTIATE_TEST_SUITE_P(Dates, ActTimeColourTest, ::testing::ValuesIn(kActTimeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Both scores are set in the context rather than on the row, and the colour mode picks which of
// them is used.
TEST_F(ActAppearanceTest, AnalysisColourModesTakeTheScores) {
  auto act = Act(ACTSTATUS_NORMAL, 0, 8);
  context_.Criticality = 40;
  context_.Bottleneck = 2;
  EXPECT_EQ(Look(*act, BoardTestView(NVPMMode_NORMAL, NVPCMode_CRITICALITY)).Colour,
            NorvaneAnalysis_CriticalityColor(40));
  EXPECT_EQ(Look(*act, BoardTestView(NVPMMode_NORMAL, NVPCMode_BOTTLENECK)).Colour,
            NorvaneAnalysis_BottleneckColor(2));
}

// --- Selection, connection points, deletion ---

TEST_F(ActAppearanceTest, SelectionGlowsAndShowsConnectionPointsInEditMode) {
  auto act = Act(ACTSTATUS_NORMAL, 0, 8);
  TNVisualViewSettings view = BoardTestView();
  const auto plain = Look(*act, view);
  EXPECT_FALSE(plain.Glow.Enabled);
  EXPECT_FALSE(plain.TopPoint.Visible);

  const auto selected = Look(*act, view, {.Selected = true});
  EXPECT_TRUE(selected.Glow.Enabled);
  EXPECT_EQ(selected.Glow.Colour, style_.GlowColor);
  EXPECT_EQ(selected.Symbol.FillColour, NVisualOpaque(style_.DefaultColor));
  EXPECT_FALSE(selected.TopPoint.Visible);  // not in edit mode

  view.EditMode = true;
  const auto editing = Look(*act, view, {.Selected = true});
  // Offset from the centre, less half the point size, plus half the ball: 0 - 4 + 30 = 26 across
  // and -25 - 4 + 25 = -4 down. The point straddles the top edge, and its partner lies at (26,
  // 46).
  EXPECT_EQ(editing.TopPoint, (TNVisualConnectionPointLook{true, 0 - 4 + 30, -25 - 4 + 25}));
  EXPECT_EQ(editing.BottomPoint, (TNVisualConnectionPointLook{true, 0 - 4 + 30, 25 - 4 + 25}));

  // Edit mode is still on here, so the missing connection point comes from being co-selected and
  // not from the view.
  const auto coSelected = Look(*act, view, {.CoSelected = true});
  EXPECT_TRUE(coSelected.Glow.Enabled);
  EXPECT_EQ(coSelected.Symbol.FillColour, style_.DefaultColor);  // colours left
  EXPECT_FALSE(coSelected.TopPoint.Visible);

  // The size modes never glow.
  EXPECT_FALSE(Look(*act, BoardTestView(NVPMMode_SIZE), {.Selected = true}).Glow.Enabled);
}

// The row is selected as well, to show that selection does not bring a deleted activity back into
// view.
TEST_F(ActAppearanceTest, DeletedRowIsHidden) {
  auto act = Act(ACTSTATUS_NORMAL, 0, 8);
  act->SetIsDeleted(true);
  EXPECT_TRUE(Look(*act, BoardTestView(), {.Selected = true}).Hidden);
}

}  // namespace
}  // namespace quillon::test
