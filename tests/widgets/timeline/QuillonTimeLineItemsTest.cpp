// The timeline's work, dependency and distribution painters, asserted on the primitives they
// record. Axis: 10 pixels a day from 2025-03-03 (a Monday) unless a case says otherwise.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "fixture/PlanFixture.h"
#include "model/plan/TNorvaneDependenciesItem.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "widgets/support/TimeLineTestHelpers.h"
#include "widgets/timeline/QuillonTimeLine.h"
#include "widgets/timeline/RecordingTimeLineCanvas.h"
#include "widgets/timeline/TimeLineSymbol.h"

namespace quillon {
namespace {

using test::Styles;

using Kind = TimeLinePrimitive::Kind;

// Day 0 of every axis below. A date n days later starts at x = n * 10 minus the horizontal scroll,
// so day 2 spans 20 to 30 when nothing is scrolled.
const TDateTime kStart = EncodeDate(2025, 3, 3);

// The activity comes before the person here, while the struct lists the person first. Calls pass
// bare integers, so swapping the two still compiles and quietly tests something else. The work
// type is fixed at 1, and the project defaults to 1 for cases that do not filter by project.
TNorvaneTimeEntryReference Entry(int day, int32_t actId, int32_t personId, float hours, int32_t prjId = 1) {
  return TNorvaneTimeEntryReference{
      .Date = kStart + day, .PersonId = personId, .PrjId = prjId, .ActId = actId, .WorkTypeId = 1, .Work = hours};
}

struct ColourCase {
  // Becomes the suffix of the generated test's name, here and in the other case structs.
  // GoogleTest accepts only letters, digits and underscores there and needs each name to be unique
  // within its suite.
  const char* Name;
  uint32_t Colour;
  float Hours;
  // Packed as alpha, red, green, blue from the high byte down. The red correction of the
  // long-hours cases therefore shows up in the second byte.
  uint32_t Expected;
};

class WorkLoadColorTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(WorkLoadColorTest, DarkensAndThickensWithTheHours) {
  const ColourCase& c = GetParam();
  // The caller hands over the square root along with the hours, and the two have to belong
  // together. The expected values below hold only for a matching pair.
  EXPECT_EQ(WorkLoadColor(c.Colour, c.Hours, std::sqrt(c.Hours)), c.Expected);
}

// At 4 hours, 2.8 / sqrt(4) = 1.4 would brighten the colour, yet the shade stays at 0x64, so the
// factor stops at 1. At 8 hours it is 0.99, and 100 becomes 99 (0x63). Alpha grows by 16 and then
// by 32 in these two cases, which is 4 per hour. At 400 hours the factor is 0.14: 255 drops to 36
// (0x24) in green and blue, while the red correction lifts red back to its limit.
INSTANTIATE_TEST_SUITE_P(
    Hours, WorkLoadColorTest,
    ::testing::Values(ColourCase{"FourHoursKeepTheShade", 0x80646464, 4, 0x90646464},
                      ColourCase{"EightHoursSlightlyDarker", 0x80646464, 8, 0xA0636363},
                      // f = 2.8 / sqrt(90): 100 becomes 30, red rises by 10, alpha is capped.
                      ColourCase{"NinetyHoursDarkRedAndOpaque", 0x80646464, 90, 0xFF281E1E},
                      ColourCase{"RedCappedAt255", 0x80FFFFFF, 400, 0xFFFF2424}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.Name); });

struct WorkLoadCase {
  const char* Name;
  std::vector<TNorvaneTimeEntryReference> Entries;
  // 0 takes the hours of everybody; any other value in these cases keeps that one person's
  // entries.
  int32_t PersonId;
  // Limits the full height of the bar, not the half on each side of the row centre. For 100 hours
  // the half height would be 10 x 2.4748 = 24.7, or 49.5 in total, so the bar is cut to 32 and
  // spans 34 to 66.
  float MaxHeight;
  std::vector<QRectF> Bars;  // row centre at y 50
  // Runs parallel to Bars: the test reads Hours[i] for every bar i, so a case with fewer hours
  // than bars would read past the end.
  std::vector<float> Hours;  // the hours each bar's colour stands for
};

class ActivityWorkLoadTest : public ::testing::TestWithParam<WorkLoadCase> {};

TEST_P(ActivityWorkLoadTest, DrawsOneBarPerDayOfSummedHours) {
  const WorkLoadCase& c = GetParam();
  RecordingTimeLineCanvas canvas(300, 100);
  PaintActivityWorkLoad(7, 0x80646464, canvas, QPointF(0, 0), c.Entries, c.PersonId, 50, kStart, 10, c.MaxHeight);
  const auto bars = canvas.OfKind(Kind::FillRect);
  // Has to stop the test on a mismatch, because the loop uses the same index for the recorded bars
  // and the expected ones.
  ASSERT_EQ(bars.size(), c.Bars.size());
  for (size_t i = 0; i < bars.size(); ++i) {
    // The edges derive from a square root and a rounded factor, so they miss whole pixels
    // slightly: sqrt(8) x 2.4748 is 6.9998, not 7. The tolerance of a thousandth of a pixel
    // absorbs that.
    EXPECT_NEAR(bars[i].Rect.left(), c.Bars[i].left(), 1e-3) << i;
    EXPECT_NEAR(bars[i].Rect.right(), c.Bars[i].right(), 1e-3) << i;
    EXPECT_NEAR(bars[i].Rect.top(), c.Bars[i].top(), 1e-3) << i;
    EXPECT_NEAR(bars[i].Rect.bottom(), c.Bars[i].bottom(), 1e-3) << i;
    // The expected colour comes from the production function itself, so this checks which hours
    // went into the bar, that is, the daily sum. The colour formula is pinned separately by
    // WorkLoadColorTest.
    EXPECT_EQ(bars[i].Colour, WorkLoadColor(0x80646464, c.Hours[i], std::sqrt(c.Hours[i]))) << i;
  }
}

// The two-hour bar has a half height of sqrt(2) x 2.4748 = 3.4999, which gives the 6.9998 in the
// summed case. Day 40 would start at x 400 on a canvas 300 wide, so it leaves no bar.
INSTANTIATE_TEST_SUITE_P(
    Days, ActivityWorkLoadTest,
    ::testing::Values(
        // sqrt(8) x 2.4748 = 7.0: a bar 14 pixels high.
        WorkLoadCase{"EightHoursFourteenPixels", {Entry(2, 7, 1, 8)}, 0, 32, {QRectF(20, 43, 10, 14)}, {8}},
        WorkLoadCase{"HundredHoursCappedAtMaxHeight", {Entry(2, 7, 1, 100)}, 0, 32, {QRectF(20, 34, 10, 32)}, {100}},
        WorkLoadCase{"SameDaySummedOverPeople",
                     {Entry(2, 7, 1, 3), Entry(2, 7, 2, 5), Entry(4, 7, 1, 2)},
                     0,
                     32,
                     {QRectF(20, 43, 10, 14), QRectF(40, 50 - 3.4999, 10, 6.9998)},
                     {8, 2}},
        WorkLoadCase{"OnePersonOnly", {Entry(2, 7, 1, 3), Entry(2, 7, 2, 8)}, 2, 32, {QRectF(20, 43, 10, 14)}, {8}},
        WorkLoadCase{"OtherActivitiesIgnored", {Entry(2, 8, 1, 3), Entry(3, 7, 1, 8)}, 0, 32, {QRectF(30, 43, 10, 14)}, {8}},
        WorkLoadCase{"DaysRightOfTheCanvasNotDrawn", {Entry(2, 7, 1, 8), Entry(40, 7, 1, 8)}, 0, 32, {QRectF(20, 43, 10, 14)}, {8}},
        WorkLoadCase{"NothingForNoEntries", {}, 0, 32, {}, {}}),
    [](const ::testing::TestParamInfo<WorkLoadCase>& info) { return std::string(info.param.Name); });

TEST(ProjectWorkLoad, MatchesByProjectAndSkipsDaysLeftOfTheCanvas) {
  // The activities differ on purpose on day 10: matching by project has to add 4 + 4 hours into
  // one bar. The 9 hours on day 11 belong to project 4 and would show up as a bar at 15 if the
  // filter failed.
  const std::vector<TNorvaneTimeEntryReference> entries{Entry(0, 1, 1, 4, 3), Entry(10, 1, 1, 4, 3),
                                                        Entry(10, 2, 1, 4, 3), Entry(11, 1, 1, 9, 4),
                                                        Entry(12, 1, 1, 1, 3)};
  RecordingTimeLineCanvas canvas(300, 100);
  // A scroll of 95 puts day 0 at -95 to -85, fully off the left, and day 10 at 100 - 95 = 5. The
  // height limit of 18 stays above the 14 pixels that 8 hours need, so it does not affect the
  // result.
  PaintProjectWorkLoad(3, 0x80646464, canvas, QPointF(95, 0), entries, 0, 50, kStart, 10, 18);
  const auto bars = canvas.OfKind(Kind::FillRect);
  ASSERT_EQ(bars.size(), 2U);
  EXPECT_EQ(bars[0].Rect.left(), 5);  // day 10, both activities: 8 hours
  EXPECT_NEAR(bars[0].Rect.height(), 14, 1e-3);
  EXPECT_EQ(bars[1].Rect.left(), 25);  // day 12; day 11 is another project's
}

TEST(DailyWorkLoad, DrawsVisibleDaysWithHours) {
  // The index is the day offset from the axis start, so this painter takes no dates. Days 0 and 2
  // hold zero hours and must leave no bar.
  const std::vector<float> hours{0, 8, 0, 2, 8};
  RecordingTimeLineCanvas canvas(20, 100);
  PaintDailyWorkLoad(0x80646464, canvas, QPointF(15, 0), hours, 50, 10, 32);
  std::vector<double> lefts;
  for (const auto& bar : canvas.OfKind(Kind::FillRect)) lefts.push_back(bar.Rect.left());
  // With the scroll of 15, day 1 starts at -5 and is still half visible; its bar keeps the
  // negative left edge and is not clipped. Day 3 starts at 15, and day 4 at 25, beyond the width
  // of 20.
  EXPECT_EQ(lefts, (std::vector<double>{-5, 15}));  // day 4 starts at the right edge
}

TEST(ActivityWorkDays, OneClippedBlockPerDayUpToTheCanvasEnd) {
  // Day 0 has two people on activity 7 but must give a single block. Day 1 belongs to activity 8,
  // and day 30 would start at 295, right of the 200-pixel canvas.
  const std::vector<TNorvaneTimeEntryReference> entries{Entry(0, 7, 1, 2), Entry(0, 7, 2, 2), Entry(1, 8, 1, 2),
                                                        Entry(2, 7, 1, 2), Entry(30, 7, 1, 2)};
  RecordingTimeLineCanvas canvas(200, 100);
  PaintActivityWorkDays(7, 0xFF00FF00, canvas, QPointF(5, 0), entries, 0, 50, kStart, 10, 100);
  const auto blocks = canvas.OfKind(Kind::FillRect);
  ASSERT_EQ(blocks.size(), 2U);
  // Day 0 would span -5 to 5 after the scroll of 5. Its left edge is moved to 1, whereas the
  // workload bars keep a negative left edge.
  EXPECT_EQ(blocks[0].Rect, QRectF(QPointF(1, 43), QPointF(5, 57)));
  EXPECT_EQ(blocks[1].Rect, QRectF(QPointF(15, 43), QPointF(25, 57)));

  RecordingTimeLineCanvas limited(200, 100);
  // The index arguments 2 and 2 confine the search to the entry of activity 8. The later entry for
  // activity 7 on day 2, drawn by the first call, must not be reached. In that first call the
  // upper value of 100 exceeds the five entries, so it may lie past the end of the list.
  PaintActivityWorkDays(7, 0xFF00FF00, limited, QPointF(5, 0), entries, 2, 50, kStart, 10, 2);
  EXPECT_TRUE(limited.OfKind(Kind::FillRect).empty());  // index 2 is another activity's
}

TEST(DeveloperWorkDays, DrawsThePersonsDaysOfOneOrAllProjects) {
  const std::vector<TNorvaneTimeEntryReference> entries{Entry(1, 7, 1, 2, 3), Entry(1, 8, 1, 2, 4),
                                                        Entry(2, 7, 2, 2, 3), Entry(3, 9, 1, 2, 4)};
  RecordingTimeLineCanvas all(200, 100);
  // Project 0 stands for all projects. Day 1 has entries in projects 3 and 4 and still counts as
  // one block; day 2 is left out because it belongs to person 2.
  PaintDeveloperWorkDays(1, 0, 0xFF00FF00, all, QPointF(0, 0), entries, 50, kStart, 10);
  EXPECT_EQ(all.OfKind(Kind::FillRect).size(), 2U);  // days 1 and 3
  RecordingTimeLineCanvas one(200, 100);
  PaintDeveloperWorkDays(1, 3, 0xFF00FF00, one, QPointF(0, 0), entries, 50, kStart, 10);
  ASSERT_EQ(one.OfKind(Kind::FillRect).size(), 1U);
  EXPECT_EQ(one.OfKind(Kind::FillRect)[0].Rect, QRectF(QPointF(10, 43), QPointF(20, 57)));
}

TEST(DeveloperBusyProbability, BandsAsOpaqueAsTheShareOfBusySimulations) {
  TPlanFixture plan;
  const auto person = plan.AddPerson({.Initials = "AB"});
  // Gives each day a capacity of 8 hours, so the 16 hours scheduled below fill exactly two days.
  plan.AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_BASEDAY), .Effect = 8});
  TDevSchedInstance schedule(plan.Store(), 30, kStart);
  schedule.MakeBaseSchedule();
  schedule.ResetBusyCounts();
  schedule.ResetDevSchedules();
  const int32_t row = schedule.FindDevIndex(person->GetPersonID());
  // A negative row means the person was not found; it must not go on to Schedule as an index.
  ASSERT_GE(row, 0);
  schedule.Schedule(16, 1, row, 1);  // days 1 and 2 used up in one of two simulations
  // The denominator of the share is set by hand: one booking out of two simulations gives the
  // opacity of 0.5 checked below.
  schedule.DevBusySimCount = 2;

  RecordingTimeLineCanvas canvas(200, 100);
  PaintDeveloperBusyProbability(person->GetPersonID(), 0xFF0000FF, canvas, QPointF(0, 0), &schedule, 50, kStart, 10,
                                30, kStart);
  const auto bands = canvas.OfKind(Kind::FillRect);
  // Two bands for each of the two busy days, recorded day by day with the one above the row first.
  // Each is 8 pixels high and touches the 14-pixel bar area from 43 to 57.
  ASSERT_EQ(bands.size(), 4U);
  EXPECT_EQ(bands[0].Rect, QRectF(QPointF(10, 35), QPointF(20, 43)));  // above the row
  EXPECT_EQ(bands[1].Rect, QRectF(QPointF(10, 57), QPointF(20, 65)));  // below it
  EXPECT_FLOAT_EQ(bands[0].Opacity, 0.5f);
  EXPECT_EQ(bands[3].Rect.left(), 20);

  RecordingTimeLineCanvas nobody(200, 100);
  // Neither an unknown person nor a null schedule may draw or fail. Both calls share one canvas,
  // so a single check covers them.
  PaintDeveloperBusyProbability(99, 0xFF0000FF, nobody, QPointF(0, 0), &schedule, 50, kStart, 10, 30, kStart);
  PaintDeveloperBusyProbability(person->GetPersonID(), 0xFF0000FF, nobody, QPointF(0, 0), nullptr, 50, kStart, 10, 30,
                                kStart);
  EXPECT_TRUE(nobody.Primitives().empty());
}

// ---- Dependency connectors ----

struct Arrow {
  QPointF Tip;
  ArrowDirection Direction;
  // Lets the test compare whole arrow lists, so a wrong count, order, tip or direction fails in
  // one check.
  bool operator==(const Arrow&) const = default;
};

// Where the triangle's tip points, seen from the middle of its base.
ArrowDirection DirectionOf(const TimeLinePrimitive& polygon) {
  // Relies on the painter recording the tip as the first point and the two base corners after it.
  const QPointF tip = polygon.Points[0];
  const QPointF base = (polygon.Points[1] + polygon.Points[2]) / 2;
  // A sideways arrow has its base corners equally far above and below the tip, so their middle
  // lies at the tip's height. For the others, y grows downwards: a base with the larger y lies
  // below the tip, so the arrow points up.
  if (base.y() == tip.y()) return base.x() < tip.x() ? ArrowDirection::Right : ArrowDirection::Left;
  return base.y() > tip.y() ? ArrowDirection::Up : ArrowDirection::Down;
}

struct ConnectorCase {
  const char* Name;
  TNorvaneDependencyType SourceType;
  double SourceOffset;
  TNorvaneDependencyType TargetType;
  double TargetOffset;
  int FromDay;
  int ToDay;
  float FromRowTop;
  float ToRowTop;
  // Zero stands for a target without a bar. The connector then ends at 60, 4 pixels above the row
  // top of 64, instead of at the row's middle at 82.
  float ToItemHeight;
  // In drawing order from source to target. Each pair also keeps its direction, so a segment drawn
  // backwards counts as a difference.
  std::vector<std::pair<QPointF, QPointF>> Lines;
  // The arrow at the source comes first, then the one at the target.
  std::vector<Arrow> Arrows;
};

class DependencyLinesTest : public ::testing::TestWithParam<ConnectorCase> {};

// Row height 32: Mid 18, Above 11, Below 25. Day centres: day 2 at 25, day 5 at 55.
TEST_P(DependencyLinesTest, RoutesTheConnectorWithElbows) {
  const ConnectorCase& c = GetParam();
  TNorvaneDependenciesItem dependency(1);
  dependency.SetSourceType(c.SourceType);
  dependency.SetSourceOffset(c.SourceOffset);
  dependency.SetTargetType(c.TargetType);
  dependency.SetTargetOffset(c.TargetOffset);
  RecordingTimeLineCanvas canvas(400, 300);
  PaintDependencyLines(0x40000000, canvas, QPointF(0, 0), dependency, kStart, 10, 2, kStart + c.FromDay,
                       kStart + c.ToDay, c.FromRowTop, c.ToRowTop, 14, c.ToItemHeight, 32);
  std::vector<std::pair<QPointF, QPointF>> lines;
  for (const auto& line : canvas.OfKind(Kind::Line)) {
    lines.emplace_back(line.From(), line.To());
    EXPECT_EQ(line.Colour, 0x40000000U);
    EXPECT_EQ(line.Thickness, 2);
  }
  EXPECT_EQ(lines, c.Lines);
  std::vector<Arrow> arrows;
  for (const auto& polygon : canvas.OfKind(Kind::Polygon)) arrows.push_back({polygon.Points[0], DirectionOf(polygon)});
  EXPECT_EQ(arrows, c.Arrows);
}

using enum ArrowDirection;
// A completion leaves at the right edge of its day, 2 x 10 + 10 = 30, at the row's middle, and a
// start is entered at the left edge, 50. A source offset or a milestone source moves the exit to
// the day's centre below the bar, (25, 25). A milestone target or a target offset is approached 4
// pixels off the bar, at 75 - 4 = 71. The arrowhead alone bridges that gap for a milestone, while
// a target offset adds a short line down to 75.
INSTANTIATE_TEST_SUITE_P(
    Routes, DependencyLinesTest,
    ::testing::Values(
        ConnectorCase{"CompletionToStartDown", DEPENDENCY_ACT_COMPLETE, 0, DEPENDENCY_ACT_START, 0, 2, 5, 0, 64, 14,
                      {{QPointF(30, 18), QPointF(30, 82)}, {QPointF(30, 82), QPointF(50, 82)}},
                      {{QPointF(30, 18), Right}, {QPointF(50, 82), Right}}},
        ConnectorCase{"SourceWithOffsetLeavesBelowItsBar", DEPENDENCY_ACT_COMPLETE, 4, DEPENDENCY_ACT_START, 0, 2, 5, 0,
                      64, 14,
                      {{QPointF(25, 25), QPointF(25, 82)}, {QPointF(25, 82), QPointF(50, 82)}},
                      {{QPointF(25, 25), Down}, {QPointF(50, 82), Right}}},
        ConnectorCase{"MilestoneTargetArrivesFromAbove", DEPENDENCY_ACT_COMPLETE, 0, DEPENDENCY_MILESTONE, 0, 2, 5, 0,
                      64, 14,
                      {{QPointF(30, 18), QPointF(30, 71)}, {QPointF(30, 71), QPointF(55, 71)}},
                      {{QPointF(30, 18), Right}, {QPointF(55, 75), Down}}},
        ConnectorCase{"TargetOffsetDropsOntoTheBar", DEPENDENCY_ACT_COMPLETE, 0, DEPENDENCY_ACT_START, 8, 2, 5, 0, 64,
                      14,
                      {{QPointF(30, 18), QPointF(30, 71)},
                       {QPointF(30, 71), QPointF(50, 71)},
                       {QPointF(50, 71), QPointF(50, 75)}},
                      {{QPointF(30, 18), Right}, {QPointF(50, 75), Down}}},
        ConnectorCase{"SameDayStraightDown", DEPENDENCY_ACT_COMPLETE, 0, DEPENDENCY_ACT_START, 0, 2, 2, 0, 64, 14,
                      {{QPointF(25, 25), QPointF(25, 75)}},
                      {{QPointF(25, 25), Down}, {QPointF(25, 75), Down}}},
        ConnectorCase{"SameDayMilestoneToStartKeepsTheElbow", DEPENDENCY_MILESTONE, 0, DEPENDENCY_ACT_START, 0, 2, 2, 0,
                      64, 14,
                      {{QPointF(25, 25), QPointF(25, 82)}},
                      {{QPointF(25, 25), Down}, {QPointF(20, 82), Right}}},
        ConnectorCase{"CompletionToStartUp", DEPENDENCY_ACT_COMPLETE, 0, DEPENDENCY_ACT_START, 0, 2, 5, 64, 0, 14,
                      {{QPointF(30, 82), QPointF(30, 18)}, {QPointF(30, 18), QPointF(50, 18)}},
                      {{QPointF(30, 82), Right}, {QPointF(50, 18), Right}}},
        ConnectorCase{"MilestoneTargetUpArrivesFromBelow", DEPENDENCY_ACT_COMPLETE, 0, DEPENDENCY_MILESTONE, 0, 2, 5,
                      64, 0, 14,
                      {{QPointF(30, 82), QPointF(30, 29)}, {QPointF(30, 29), QPointF(55, 29)}},
                      {{QPointF(30, 82), Right}, {QPointF(55, 25), Up}}},
        ConnectorCase{"TargetWithoutBarAttachesAboveItsRow", DEPENDENCY_ACT_COMPLETE, 0, DEPENDENCY_ACT_START, 0, 2, 5,
                      0, 64, 0,
                      {{QPointF(30, 18), QPointF(30, 60)}, {QPointF(30, 60), QPointF(50, 60)}},
                      {{QPointF(30, 18), Right}, {QPointF(50, 60), Right}}}),
    [](const ::testing::TestParamInfo<ConnectorCase>& info) { return std::string(info.param.Name); });

TEST(ArrowHead, NoneBelowFourPixelsADay) {
  RecordingTimeLineCanvas canvas(400, 300);
  PaintArrowHead(QPointF(10, 10), ArrowDirection::Down, 0xFF000000, 1, canvas, 3);
  EXPECT_TRUE(canvas.Primitives().empty());
  TNorvaneDependenciesItem dependency(1);
  dependency.SetSourceType(DEPENDENCY_ACT_COMPLETE);
  dependency.SetTargetType(DEPENDENCY_ACT_START);
  // At 3 pixels a day the connector keeps its lines and loses only its arrowheads.
  PaintDependencyLines(0x40000000, canvas, QPointF(0, 0), dependency, kStart, 3, 2, kStart + 2, kStart + 9, 0, 64, 14,
                       14, 32);
  EXPECT_FALSE(canvas.OfKind(Kind::Line).empty());
  EXPECT_TRUE(canvas.OfKind(Kind::Polygon).empty());

  RecordingTimeLineCanvas four(400, 300);
  PaintArrowHead(QPointF(10, 10), ArrowDirection::Down, 0xFF000000, 1, four, 4);
  ASSERT_EQ(four.OfKind(Kind::Polygon).size(), 1U);
  const auto polygons = four.OfKind(Kind::Polygon);
  // This refers into polygons, which is kept in a named local so that the points stay valid for
  // the checks below.
  const auto& points = polygons[0].Points;
  // The tip is at (10, 10) and points down, so the base lies above it: 3 pixels wide, 1.5 to
  // either side, and 2.598 pixels higher.
  EXPECT_EQ(points[1], QPointF(8.5, 10 - 2.598));
  EXPECT_EQ(points[2], QPointF(11.5, 10 - 2.598));
}

// ---- Spans, symbols, box plot, probability curve ----

TEST(DateSpanLine, LineRingAndTickOrNothingWhenTheEndIsOffTheLeft) {
  RecordingTimeLineCanvas canvas(400, 100);
  // The span runs from the centre of day 1, x 15, to a ring of 10 pixels centred on day 6 at 65.
  // The line stops at 60, the ring's left edge, and so does not cross its inside.
  PaintDateSpanLine(0xFF8080FF, canvas, QPointF(0, 0), 50, kStart, 10, kStart + 1, kStart + 6);
  ASSERT_EQ(canvas.OfKind(Kind::Ellipse).size(), 1U);
  EXPECT_EQ(canvas.OfKind(Kind::Ellipse)[0].Rect, QRectF(60, 45, 10, 10));
  const auto lines = canvas.OfKind(Kind::Line);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0].From(), QPointF(15, 50));
  EXPECT_EQ(lines[0].To(), QPointF(60, 50));
  EXPECT_EQ(lines[0].Thickness, 4);
  EXPECT_EQ(lines[1].From(), QPointF(15, 43));

  RecordingTimeLineCanvas scrolled(400, 100);
  // The ring would still reach x 11, but its centre at 65 - 59 = 6 decides, and the whole span
  // goes, line and tick included.
  PaintDateSpanLine(0xFF8080FF, scrolled, QPointF(59, 0), 50, kStart, 10, kStart + 1, kStart + 6);
  EXPECT_TRUE(scrolled.Primitives().empty());  // the ring's centre is at 6 < 7
}

TEST(DateSpanWithSymbol, SymbolsOnlyWhereTheirDatesShow) {
  TimeLineSymbol symbol{QPixmap(16, 16), QSizeF(16, 16)};
  RecordingTimeLineCanvas canvas(100, 100);
  PaintDateSpanWithSymbol(0xFF000000, canvas, QPointF(0, 0), &symbol, &symbol, 50, kStart, 10, kStart - 2,
                          kStart + 20);
  // DateA lies before the axis start and DateB right of the canvas: the line only.
  EXPECT_EQ(canvas.OfKind(Kind::Line).size(), 1U);
  EXPECT_TRUE(canvas.OfKind(Kind::Image).empty());
  RecordingTimeLineCanvas both(300, 100);
  // The wider canvas brings day 20, centred at 205, into view, and the first date now lies after
  // the axis start, so both symbols appear.
  PaintDateSpanWithSymbol(0xFF000000, both, QPointF(0, 0), &symbol, &symbol, 50, kStart, 10, kStart + 1, kStart + 20);
  const auto images = both.OfKind(Kind::Image);
  ASSERT_EQ(images.size(), 2U);
  EXPECT_EQ(images[0].Rect, QRectF(7, 43, 16, 16));  // centred on day 1, top at y + 1 - width / 2
}

TEST(BoxPlot, DrawsCrossBoxWhiskersMedianAndDeadline) {
  TimeLineSymbol deadline{QPixmap(12, 12), QSizeF(12, 12)};
  RecordingTimeLineCanvas canvas(400, 100);
  // After the axis come the expected day 6, then days 3, 5, 7, 9 and 12 for the distribution in
  // ascending order, and the deadline on day 15. The flag before the row centre is the only other
  // argument that differs in the second call.
  PaintTimeLineBoxPlot(canvas, QPointF(0, 0), &deadline, true, 30, kStart, 10, kStart + 6, kStart + 3, kStart + 5,
                       kStart + 7, kStart + 9, kStart + 12, kStart + 15);
  const auto lines = canvas.OfKind(Kind::Line);
  ASSERT_EQ(lines.size(), 8U);
  EXPECT_EQ(lines[0].From(), QPointF(3, 30));  // lead line up to P10's day
  EXPECT_EQ(lines[0].To(), QPointF(30, 30));
  EXPECT_EQ(lines[0].Colour, Styles().ColorPrioListElementBG);
  EXPECT_EQ(lines[1].From(), QPointF(60, 25));  // the cross over the expected day
  EXPECT_EQ(lines[1].To(), QPointF(70, 35));
  EXPECT_EQ(lines[1].Colour, Styles().ColorQZK_Dark);
  EXPECT_EQ(lines[7].From(), QPointF(75, 18));  // the median, 24 pixels high
  EXPECT_EQ(lines[7].To(), QPointF(75, 42));
  const auto fill = canvas.OfKind(Kind::FillRect);
  ASSERT_EQ(fill.size(), 1U);
  // The box runs between the centres of days 5 and 9, while the lead line ends at the left edge of
  // day 3.
  EXPECT_EQ(fill[0].Rect, QRectF(QPointF(55, 25), QPointF(95, 35)));
  EXPECT_EQ(fill[0].Colour, Styles().ColorQZK_Green);
  EXPECT_FLOAT_EQ(fill[0].Opacity, 0.5f);
  ASSERT_EQ(canvas.OfKind(Kind::Image).size(), 1U);
  // Centred on day 15: 155 - 6 = 149. The top follows the same rule as the span symbols, 30 + 1 -
  // 12 / 2 = 25.
  EXPECT_EQ(canvas.OfKind(Kind::Image)[0].Rect, QRectF(149, 25, 12, 12));

  RecordingTimeLineCanvas plain(400, 100);
  PaintTimeLineBoxPlot(plain, QPointF(0, 0), &deadline, false, 30, kStart, 10, kStart + 6, kStart + 3, kStart + 5,
                       kStart + 7, kStart + 9, kStart + 12, 0);
  EXPECT_TRUE(plain.OfKind(Kind::Image).empty());  // a deadline of 0 shows no symbol
  EXPECT_TRUE(plain.OfKind(Kind::FillRect).empty());
  EXPECT_EQ(plain.OfKind(Kind::Line).size(), 7U);
}

TEST(CompletionProbabilityCurve, ColumnsOverAGridAndFullFromCertainty) {
  const std::vector<float> certain{1, 0.2f};
  RecordingTimeLineCanvas canvas(200, 300);
  PaintCompletionProbabilityCurve(0xFF00FF00, canvas, QPointF(0, 0), certain, 10, 10, 100);
  EXPECT_EQ(canvas.OfKind(Kind::Line).size(), 5U);
  auto fills = canvas.OfKind(Kind::FillRect);
  ASSERT_EQ(fills.size(), 1U);
  // The first certain day fills the full height up to the canvas edge and ends the curve, so the
  // 0.2 after it leaves no column.
  EXPECT_EQ(fills[0].Rect, QRectF(QPointF(0, 10), QPointF(200, 110)));

  const std::vector<float> rising{0, 0.5f, 1};
  RecordingTimeLineCanvas second(200, 300);
  PaintCompletionProbabilityCurve(0xFF00FF00, second, QPointF(0, 0), rising, 10, 10, 100);
  fills = second.OfKind(Kind::FillRect);
  ASSERT_EQ(fills.size(), 2U);
  // Day 0 has probability 0 and gets no column. Day 1 at 0.5 takes half of the 100 pixels,
  // measured up from the base at 110, so its top is at 60.
  EXPECT_EQ(fills[0].Rect, QRectF(QPointF(10, 60), QPointF(20, 110)));
  EXPECT_EQ(fills[1].Rect, QRectF(QPointF(20, 10), QPointF(200, 110)));

  RecordingTimeLineCanvas below(200, 300);
  // The vertical scroll of 500 moves the curve to between -490 and -390, out of sight; the grid
  // lines must then be skipped too.
  PaintCompletionProbabilityCurve(0xFF00FF00, below, QPointF(0, 500), rising, 10, 10, 100);
  EXPECT_TRUE(below.Primitives().empty());
}

TEST(DateRangeFrame, OutlinesTheRangeClippedToTheCanvas) {
  RecordingTimeLineCanvas canvas(100, 100);
  PaintDateRangeFrame(0xFF000000, canvas, QPointF(0, 0), 50, kStart, 10, kStart + 2, kStart + 20);
  ASSERT_EQ(canvas.OfKind(Kind::StrokeRect).size(), 1U);
  EXPECT_EQ(canvas.OfKind(Kind::StrokeRect)[0].Rect, QRectF(QPointF(20, 43), QPointF(100, 57)));
  RecordingTimeLineCanvas right(100, 100);
  // Day 11 starts at 110 on a canvas 100 wide. The frame must vanish entirely here, not shrink to
  // a line at the right edge.
  PaintDateRangeFrame(0xFF000000, right, QPointF(0, 0), 50, kStart, 10, kStart + 11, kStart + 20);
  EXPECT_TRUE(right.Primitives().empty());
}

}  // namespace
}  // namespace quillon
