// The timeline's background, header and schedule-rule painters, asserted on the primitives they
// record. Dates: 2024-12-15 is a Sunday; the Monday after it (2024-12-16) starts ISO week 51.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "fixture/PlanFixture.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "widgets/support/TimeLineTestHelpers.h"
#include "widgets/timeline/QuillonTimeLine.h"
#include "widgets/timeline/RecordingTimeLineCanvas.h"

namespace quillon {
namespace {

using test::FillsOf;
using test::Styles;

using Kind = TimeLinePrimitive::Kind;

// Texts of one header row: the month row (y 1..28) or the week row (y 28..46), by font style.
std::vector<std::string> TextsIn(const RecordingTimeLineCanvas& canvas, double top, TimeLineFont::Style style) {
  std::vector<std::string> result;
  // A row is picked by the exact top of the text's rectangle, 1 or 28. The order of painting is
  // kept, so index 0 is the first label drawn.
  for (const TimeLinePrimitive& p : canvas.OfKind(Kind::Text))
    if (p.Rect.top() == top && p.Font.FontStyle == style) result.push_back(p.Text);
  return result;
}

struct HeaderCase {
  const char* Name;
  // The zoom, which alone decides the form of the labels; the start date and the canvas are the
  // same in all cases.
  float PixelsPerDay;
  const char* January;   // label of the January cell
  const char* February;  // label of the February cell
  const char* FirstWeek;  // label of the first full week; empty when no week row
  bool SundayDates;
};

class TimeLineHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(TimeLineHeaderTest, LabelsMonthsWeeksAndSundaysByZoom) {
  const HeaderCase& c = GetParam();
  RecordingTimeLineCanvas canvas(1000, 200);
  PaintTimeLineHeader(canvas, QPointF(0, 0), {}, EncodeDate(2024, 12, 15), c.PixelsPerDay, DefaultFormatSettings());

  // Month names are the bold texts of the upper row. The lower row holds two kinds of text, week
  // numbers in regular and Sunday dates in italic type, so the style has to tell them apart.
  const std::vector<std::string> months = TextsIn(canvas, 1, TimeLineFont::Style::Bold);
  ASSERT_GE(months.size(), 2U);
  EXPECT_EQ(months[0], c.January);  // December is cut by the left edge and not labelled
  EXPECT_EQ(months[1], c.February);
  const std::vector<std::string> weeks = TextsIn(canvas, 28, TimeLineFont::Style::Regular);
  // The label is made a string first, because a plain comparison of two character pointers would
  // compare addresses.
  if (std::string(c.FirstWeek).empty()) {
    EXPECT_TRUE(weeks.empty());
  } else {
    ASSERT_FALSE(weeks.empty());
    EXPECT_EQ(weeks[0], c.FirstWeek);
  }
  const std::vector<std::string> sundays = TextsIn(canvas, 28, TimeLineFont::Style::Italic);
  EXPECT_EQ(!sundays.empty(), c.SundayDates);
  if (c.SundayDates) {
    EXPECT_EQ(sundays[0], "15");  // the Sunday before the first full week
  }
}

// Labels shrink as the days get narrower: Sunday dates go first, then the "W", then the long month
// names and at last the week row. At 20 pixels a day February starts at 48 * 20 = 960 and has 40
// pixels left on the canvas, yet it is named, since this placement does not ask for room.
INSTANTIATE_TEST_SUITE_P(
    Zooms, TimeLineHeaderTest,
    ::testing::Values(HeaderCase{"Twenty", 20, "2025 January", "2025 February", "W51", true},
                      HeaderCase{"Eight", 8, "2025 January", "2025 February", "W51", false},
                      HeaderCase{"Six", 6, "2025 January", "2025 February", "51", false},
                      HeaderCase{"Four", 4, "2025 Jan", "February", "51", false},
                      HeaderCase{"Three", 3, "2025", "Feb", "", false}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.Name); });

TEST(TimeLineHeader, MonthNamesComeFromTheFormatSettings) {
  FormatSettings swedish = DefaultFormatSettings();
  // One long and one short name are replaced, and each is looked for at a zoom that uses that
  // form: 8 pixels a day for the long one, 3 for the short one.
  swedish.longMonthNames[0] = "januari";
  swedish.shortMonthNames[1] = "feb.";
  RecordingTimeLineCanvas canvas(1000, 60);
  PaintTimeLineHeader(canvas, QPointF(0, 0), {}, EncodeDate(2024, 12, 15), 8, swedish);
  EXPECT_EQ(TextsIn(canvas, 1, TimeLineFont::Style::Bold)[0], "2025 januari");
  RecordingTimeLineCanvas narrow(1000, 60);
  PaintTimeLineHeader(narrow, QPointF(0, 0), {}, EncodeDate(2024, 12, 15), 3, swedish);
  // The second label is taken, because at this zoom the January cell shows the year alone.
  EXPECT_EQ(TextsIn(narrow, 1, TimeLineFont::Style::Bold)[1], "feb.");
}

TEST(TimeLineHeader, WeekNumbersFollowIsoAcrossTheYearEnd) {
  // 2020-12-28 is a Monday in ISO week 53; 2021-01-04 starts week 1.
  RecordingTimeLineCanvas canvas(300, 60);
  // The axis starts on the Monday of week 52, but the first label expected is W53: a week that
  // begins right at the left edge gets none.
  PaintTimeLineHeader(canvas, QPointF(0, 0), {}, EncodeDate(2020, 12, 21), 8, DefaultFormatSettings());
  const std::vector<std::string> weeks = TextsIn(canvas, 28, TimeLineFont::Style::Regular);
  ASSERT_GE(weeks.size(), 2U);
  EXPECT_EQ(weeks[0], "W53");
  EXPECT_EQ(weeks[1], "W1");
}

TEST(TimeLineHeader, StopsAtTheRightEdge) {
  RecordingTimeLineCanvas canvas(400, 60);
  PaintTimeLineHeader(canvas, QPointF(0, 0), {}, EncodeDate(2024, 12, 15), 20, DefaultFormatSettings());
  for (const TimeLinePrimitive& p : canvas.Primitives()) {
    // Limited to texts and fills, whose rectangles give a left edge. They must start before the
    // edge, though they may reach beyond it.
    if (p.What == Kind::Text || p.What == Kind::FillRect) {
      EXPECT_LT(p.Rect.left(), 400) << p.Text;
    }
  }
}

// Month names placed in the visible part of their cells (a plot whose right edge meets its value
// axis): each lies on the canvas with room for its whole name, the partly shown first month is
// named where it has the room, and a last month with too little room is left unnamed.
struct VisibleMonthCase {
  const char* Name;
  // The canvas width, which decides how much of April can be seen.
  float Width;
  const char* First;  // the first month name drawn
  const char* Last;   // the last month name drawn
};

class TimeLineHeaderVisibleMonths : public ::testing::TestWithParam<VisibleMonthCase> {};

TEST_P(TimeLineHeaderVisibleMonths, NamesFitTheirVisibleCells) {
  const VisibleMonthCase& c = GetParam();
  RecordingTimeLineCanvas canvas(c.Width, 60);
  // From 2024-12-15 at 8 pixels a day: December shows 17 days (136 pixels), January starts at 136,
  // February at 384, March at 608 and April at 856.
  PaintTimeLineHeader(canvas, QPointF(0, 0), {}, EncodeDate(2024, 12, 15), 8, DefaultFormatSettings(),
                      MonthLabelPlace::Visible);
  // The names are measured in bold type of 12 pixels. This has to agree with the font of the
  // header's month names, or the width check below loses its meaning.
  QFont bold;
  bold.setPixelSize(12);
  bold.setBold(true);
  const QFontMetricsF metrics(bold);
  std::vector<std::string> names;
  for (const TimeLinePrimitive& p : canvas.OfKind(Kind::Text)) {
    // Leaves out the week row and anything in the month row that is not bold.
    if (p.Rect.top() != 1 || p.Font.FontStyle != TimeLineFont::Style::Bold) continue;
    names.push_back(p.Text);
    EXPECT_GE(p.Rect.left(), 0) << p.Text;
    EXPECT_LE(p.Rect.right(), c.Width) << p.Text;
    // The rectangle must hold the whole name, so a name squeezed into a narrower one fails
    // although it lies on the canvas.
    EXPECT_GE(p.Rect.width(), metrics.horizontalAdvance(QString::fromStdString(p.Text))) << p.Text;
  }
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), c.First);
  EXPECT_EQ(names.back(), c.Last);
}

// April starts at 856. A width of 1000 leaves it 144 pixels, enough for its name; 900 leaves 44,
// so March is the last month named.
INSTANTIATE_TEST_SUITE_P(Widths, TimeLineHeaderVisibleMonths,
                         ::testing::Values(VisibleMonthCase{"AprilHasRoom", 1000, "2024 December", "2025 April"},
                                           VisibleMonthCase{"AprilTooNarrow", 900, "2024 December", "2025 March"}),
                         [](const ::testing::TestParamInfo<VisibleMonthCase>& info) { return std::string(info.param.Name); });

struct HolidayCase {
  const char* Name;
  // How far the view is scrolled to the right, in pixels; it is subtracted from the holiday's
  // position.
  double ScrollX;
  int DayOffset;  // the holiday's day after the axis start
  bool Painted;
};

class DatedHolidayTest : public ::testing::TestWithParam<HolidayCase> {};

TEST_P(DatedHolidayTest, OnlyFullyVisibleHolidaysArePainted) {
  const HolidayCase& c = GetParam();
  const TDateTime start = EncodeDate(2025, 3, 3);
  TPlanFixture plan;
  plan.AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_HOLIDAY), .ConditionDateA = start + c.DayOffset});
  RecordingTimeLineCanvas canvas(500, 100);
  // Ten pixels a day, and 0 as the date to shade from, which turns the shading off.
  PaintTimeLineBackground(canvas, QPointF(c.ScrollX, 0), plan.GetScheduleRulesList(), 1, start, 10, 0);
  const auto fills = FillsOf(canvas, Styles().ColorTimelineBGHolliday);
  EXPECT_EQ(fills.size(), c.Painted ? 1U : 0U);
  // A failed size check does not stop the test, so the list is tested again before its first fill
  // is read.
  if (c.Painted && !fills.empty()) {
    // Day 3 without scrolling gives 30 to 40. The column starts at y 1 and reaches the bottom,
    // hence a height of 99.
    EXPECT_EQ(fills[0].Rect, QRectF(c.DayOffset * 10 - c.ScrollX, 1, 10, 99));
  }
}

// A holiday must start to the right of 0: at exactly 0 it is left out, as it is at -5 when
// scrolled. Day 50 starts at 500, which is the canvas width, and is left out too.
INSTANTIATE_TEST_SUITE_P(Edges, DatedHolidayTest,
                         ::testing::Values(HolidayCase{"AtTheLeftEdge", 0, 0, false},
                                           HolidayCase{"PartlyScrolledOut", 5, 0, false},
                                           HolidayCase{"FullyVisible", 0, 3, true},
                                           HolidayCase{"BeforeTheAxisStart", 0, -1, false},
                                           HolidayCase{"RightOfTheCanvas", 0, 50, false}),
                         [](const ::testing::TestParamInfo<HolidayCase>& info) { return std::string(info.param.Name); });

class TimeLineBackgroundTest : public ::testing::Test {
 protected:
  // Fetches the list at each call, so the rules a test has added by then are included.
  std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> Rules() const { return plan.GetScheduleRulesList(); }
  TPlanFixture plan;
  const TDateTime start = EncodeDate(2025, 3, 3);  // a Monday
};

TEST_F(TimeLineBackgroundTest, WeeklyFreeDaysRepeatEverySevenDaysUpToTheRightEdge) {
  // The weekday counts from Monday as 0, so 5 is Saturday and 6 is Sunday.
  plan.AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_DOWFFREE), .ConditionDoW = 5});  // Saturday
  // Belongs to a person, yet its days are expected as well: the background does not filter free
  // days by person.
  plan.AddScheduleRule({.Person = 7, .RuleType = static_cast<int32_t>(TNWS_DOWFFREE), .ConditionDoW = 6});
  // Deleted before painting, so its weekday must leave no trace in the holiday colour.
  auto deleted = plan.AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_DOWHOLIDAY), .ConditionDoW = 2});
  deleted->SetIsDeleted(true);
  // A vacation is a matter of the person's row, not of the background, so it adds no fill in the
  // colours checked here.
  plan.AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_LEAVE_VACATION), .ConditionDateA = start});
  RecordingTimeLineCanvas canvas(300, 100);
  PaintTimeLineBackground(canvas, QPointF(0, 0), Rules(), 1, start, 10, 0);
  // Saturdays (day 5, 12, 19, 26) and Sundays (day 6, 13, 20, 27) of any person; no holiday.
  std::vector<double> lefts;
  for (const auto& fill : FillsOf(canvas, Styles().ColorTimelineBGFree)) lefts.push_back(fill.Rect.left());
  // The fills come rule by rule, all Saturdays and then all Sundays, not from left to right. Day
  // 26 starts at 260; the next Saturday would start at 330, beyond the width of 300.
  EXPECT_EQ(lefts, (std::vector<double>{50, 120, 190, 260, 60, 130, 200, 270}));
  EXPECT_TRUE(FillsOf(canvas, Styles().ColorTimelineBGHolliday).empty());
}

TEST_F(TimeLineBackgroundTest, ShadesFromTheGivenDateButNeverForZero) {
  RecordingTimeLineCanvas unshaded(300, 100);
  PaintTimeLineBackground(unshaded, QPointF(0, 0), Rules(), 1, start, 10, 0);
  // The shade is recognised by its opacity of 0.2, so no fill may have that value when the date is
  // 0.
  for (const auto& fill : unshaded.OfKind(Kind::FillRect)) EXPECT_NE(fill.Opacity, 0.2f);

  RecordingTimeLineCanvas shaded(300, 100);
  PaintTimeLineBackground(shaded, QPointF(0, 0), Rules(), 1, start, 10, start + 12);
  // The shade is the last fill recorded, so it lies over the month bands.
  const auto shade = shaded.OfKind(Kind::FillRect).back();
  // Twelve days at 10 pixels put the left edge at 120; the right edge is that of the canvas.
  EXPECT_EQ(shade.Rect, QRectF(QPointF(120, 1), QPointF(300, 100)));
  EXPECT_EQ(shade.Colour, Styles().ColorQZK_Dark);
  EXPECT_FLOAT_EQ(shade.Opacity, 0.2f);

  RecordingTimeLineCanvas scrolledPast(300, 100);
  PaintTimeLineBackground(scrolledPast, QPointF(500, 0), Rules(), 1, start, 10, start + 12);
  // The date lies at 120 - 500 = -380, left of the view, so the shade starts at 0 and covers the
  // whole canvas.
  EXPECT_EQ(scrolledPast.OfKind(Kind::FillRect).back().Rect.left(), 0);
}

TEST_F(TimeLineBackgroundTest, DayLinesOnlyFromTwentyPixelsADay) {
  // One-pixel black columns at 10 % opacity on every day boundary.
  RecordingTimeLineCanvas wide(100, 50);
  PaintTimeLineBackground(wide, QPointF(0, 0), Rules(), 1, start, 20, 0);
  std::vector<double> centres;
  // The day lines are found by opaque black; their faintness comes from the separate opacity.
  for (const auto& line : FillsOf(wide, 0xFF000000)) {
    centres.push_back(line.Rect.center().x());
    EXPECT_EQ(line.Rect.width(), 1);
    EXPECT_FLOAT_EQ(line.Opacity, 0.1f);
  }
  // There is no line at 0, where the axis starts, nor at 100, the right edge of the canvas.
  EXPECT_EQ(centres, (std::vector<double>{20, 40, 60, 80}));
  RecordingTimeLineCanvas narrow(100, 50);
  // One pixel a day less than in the first half, so the limit lies exactly at 20.
  PaintTimeLineBackground(narrow, QPointF(0, 0), Rules(), 1, start, 19, 0);
  EXPECT_TRUE(FillsOf(narrow, 0xFF000000).empty());
}

TEST_F(TimeLineBackgroundTest, MonthBandsCoverTheCanvasInMonthColours) {
  RecordingTimeLineCanvas canvas(500, 50);
  PaintTimeLineBackground(canvas, QPointF(0, 0), Rules(), 1, EncodeDate(2024, 12, 20), 5, 0);
  const auto bands = canvas.OfKind(Kind::FillRect);
  // At 5 pixels a day there are no day lines, and no rules or shade were given, so the fills are
  // the bands alone. April would start at 510, outside the width of 500.
  ASSERT_EQ(bands.size(), 4U);  // December (cut at the left), January, February, March
  // The band starts at the first of December, 19 days before the axis: -19 * 5 = -95. It is not
  // cut to the canvas.
  EXPECT_EQ(bands[0].Rect.left(), -95);
  EXPECT_EQ(bands[0].Colour, Styles().ColorPrioListMonthBGEven);
  // January has a colour of its own. The other months go by their number: December and February
  // even, March odd.
  EXPECT_EQ(bands[1].Colour, Styles().ColorPrioListMonthBGJanuary);
  EXPECT_EQ(bands[1].Rect.left(), 60);
  EXPECT_EQ(bands[2].Colour, Styles().ColorPrioListMonthBGEven);
  EXPECT_EQ(bands[3].Colour, Styles().ColorPrioListMonthBGOdd);
}

TEST_F(TimeLineBackgroundTest, BracketsItsShapesInOneScene) {
  RecordingTimeLineCanvas canvas(100, 50);
  PaintTimeLineBackground(canvas, QPointF(0, 0), Rules(), 1, start, 20, 0);
  // The records keep the order of the calls, so a begin at the front and an end at the back
  // enclose all shapes between them.
  EXPECT_EQ(canvas.Primitives().front().What, Kind::BeginScene);
  EXPECT_EQ(canvas.Primitives().back().What, Kind::EndScene);
}

struct RuleMarkCase {
  const char* Name;
  TNorvaneWorkScheduleRuleType Type;
  // Both days count from the start of the axis, and the second is itself part of the period.
  int DayA;
  int DayB;
  // Expected fills (left, top, right, bottom relative to the row centre 50), in order.
  std::vector<QRectF> Fills;
};

class PersonRuleMarksTest : public ::testing::TestWithParam<RuleMarkCase> {};

// Axis: 10 pixels a day from day 0, canvas 200 wide; the row's centre at y 50.
TEST_P(PersonRuleMarksTest, DrawsEachKindOfRuleInItsShape) {
  const RuleMarkCase& c = GetParam();
  const TDateTime start = EncodeDate(2025, 3, 3);
  TPlanFixture plan;
  plan.AddScheduleRule({.Person = 4, .RuleType = static_cast<int32_t>(c.Type), .ConditionDateA = start + c.DayA,
                        .ConditionDateB = start + c.DayB});
  // The same kind of rule for another person, on visible days. If the painter did not filter by
  // person, the number of fills would be wrong.
  plan.AddScheduleRule({.Person = 5, .RuleType = static_cast<int32_t>(c.Type), .ConditionDateA = start,
                        .ConditionDateB = start + 5});
  RecordingTimeLineCanvas canvas(200, 100);
  PaintPersonScheduleRuleMarks(4, canvas, QPointF(0, 0), plan.GetScheduleRulesList(), 50, start, 10);
  const auto fills = canvas.OfKind(Kind::FillRect);
  // Stops the test on a different number, since the loop below uses the same index for both lists.
  ASSERT_EQ(fills.size(), c.Fills.size());
  for (size_t i = 0; i < fills.size(); ++i) EXPECT_EQ(fills[i].Rect, c.Fills[i]) << i;
}

// A block from day 2 to day 4 ends at (4 + 1) * 10 = 50. Clipping goes to 1 on the left and to 200
// on the right. Modifiers lie just above the block's height of 40 to 60 and overtime just below
// it. A start on day 3 draws a line up to 30 with a mark 4 wide at its end; an end on day 3 begins
// behind that day, at 40. A start before the canvas or an end beyond it draws nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, PersonRuleMarksTest,
    ::testing::Values(
        RuleMarkCase{"VacationBlock", TNWS_LEAVE_VACATION, 2, 4, {QRectF(QPointF(20, 40), QPointF(50, 60))}},
        RuleMarkCase{"LeaveClippedAtBothEdges", TNWS_LEAVE_OTHER, -5, 40, {QRectF(QPointF(1, 40), QPointF(200, 60))}},
        RuleMarkCase{"RuledModifierAbove", TNWS_RULEDMODIFIER, 1, 1, {QRectF(QPointF(10, 36), QPointF(20, 39))}},
        RuleMarkCase{"OvertimeBelow", TNWS_OVERTIME, 1, 2, {QRectF(QPointF(10, 61), QPointF(30, 64))}},
        RuleMarkCase{"StartLineAndMark",
                     TNWS_START,
                     3,
                     0,
                     {QRectF(QPointF(1, 48), QPointF(30, 52)), QRectF(QPointF(26, 40), QPointF(30, 60))}},
        RuleMarkCase{"StartLeftOfTheCanvas", TNWS_START, -3, 0, {}},
        RuleMarkCase{"EndLineAndMark",
                     TNWS_END,
                     3,
                     0,
                     {QRectF(QPointF(40, 48), QPointF(200, 52)), QRectF(QPointF(40, 40), QPointF(44, 60))}},
        RuleMarkCase{"EndRightOfTheCanvas", TNWS_END, 25, 0, {}},
        RuleMarkCase{"BaseModifierNotDrawn", TNWS_BASEMODIFIER, 1, 3, {}},
        RuleMarkCase{"WorkFromHomeNotDrawn", TNWS_WORKFROMHOME, 1, 3, {}}),
    [](const ::testing::TestParamInfo<RuleMarkCase>& info) { return std::string(info.param.Name); });

TEST(PersonRuleMarks, ColoursFollowTheRuleKind) {
  const TDateTime start = EncodeDate(2025, 3, 3);
  TPlanFixture plan;
  // The order matters: rules are added and compared by index in this order. The start rule has to
  // remain last, because it draws two fills and would shift those after it.
  const std::vector<std::pair<TNorvaneWorkScheduleRuleType, uint32_t>> expected{
      {TNWS_RULEDMODIFIER, Styles().ColorTimelineAvailabilityBase},
      {TNWS_LEAVE_PREL, Styles().ColorTimelineVacationPrel},
      {TNWS_LEAVE_REQ, Styles().ColorTimelineVacationRequest},
      {TNWS_LEAVE_PARENTAL, Styles().ColorTimelineVacation},
      {TNWS_RESERVED, Styles().ColorTimelineReserved},
      {TNWS_PARTDAY, Styles().ColorTimelineShort},
      {TNWS_OVERTIME, Styles().ColorTimelineOvertime},
      {TNWS_START, Styles().ColorTimelineUnavailable}};
  // All rules share the same two days. Their shapes may overlap, since the canvas records each one
  // and does not blend them.
  for (const auto& [type, colour] : expected)
    plan.AddScheduleRule({.Person = 1, .RuleType = static_cast<int32_t>(type), .ConditionDateA = start + 2,
                          .ConditionDateB = start + 3});
  RecordingTimeLineCanvas canvas(200, 100);
  PaintPersonScheduleRuleMarks(1, canvas, QPointF(0, 0), plan.GetScheduleRulesList(), 50, start, 10);
  const auto fills = canvas.OfKind(Kind::FillRect);
  ASSERT_EQ(fills.size(), expected.size() + 1);  // the start rule draws a line and a mark
  // Runs over the expected colours, so of the start rule's two fills only the first is compared.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(fills[i].Colour, expected[i].second) << i;
}

TEST(PersonRuleBars, CompactFormShowsLeaveInGreyAndSkipsModifiers) {
  const TDateTime start = EncodeDate(2025, 3, 3);
  TPlanFixture plan;
  plan.AddScheduleRule({.Person = 1, .RuleType = static_cast<int32_t>(TNWS_LEAVE_VACATION),
                        .ConditionDateA = start + 2, .ConditionDateB = start + 3});
  // Overtime on visible days, which the compact form must leave out.
  plan.AddScheduleRule({.Person = 1, .RuleType = static_cast<int32_t>(TNWS_OVERTIME), .ConditionDateA = start,
                        .ConditionDateB = start + 3});
  plan.AddScheduleRule({.Person = 1, .RuleType = static_cast<int32_t>(TNWS_END), .ConditionDateA = start + 9});
  RecordingTimeLineCanvas canvas(200, 100);
  PaintPersonScheduleRuleBars(1, canvas, QPointF(0, 0), plan.GetScheduleRulesList(), 50, start, 10);
  const auto fills = canvas.OfKind(Kind::FillRect);
  // One fill for the vacation and two for the end rule, its line and its mark; overtime adds none.
  ASSERT_EQ(fills.size(), 3U);
  // The bars reach 7 pixels above and below the centre at 50, where the full marks reach 10.
  EXPECT_EQ(fills[0].Rect, QRectF(QPointF(20, 43), QPointF(40, 57)));
  EXPECT_EQ(fills[0].Colour, Styles().ColorQZK_Grey);
  // The last working day, 9, is included, so the mark starts at (9 + 1) * 10 = 100.
  EXPECT_EQ(fills[2].Rect, QRectF(QPointF(100, 43), QPointF(104, 57)));
  EXPECT_EQ(fills[2].Colour, Styles().ColorTimelineUnavailable);
}

TEST(TimeLineRows, RowsOutsideTheVisibleBandAreSkipped) {
  const TDateTime start = EncodeDate(2025, 3, 3);
  TPlanFixture plan;
  plan.AddScheduleRule({.Person = 1, .RuleType = static_cast<int32_t>(TNWS_LEAVE_VACATION),
                        .ConditionDateA = start, .ConditionDateB = start + 3});
  // Both centres are 21 pixels outside a canvas 100 high, one above and one below, so a row of
  // these sizes has no visible part.
  for (const float midY : {-21.f, 121.f}) {
    RecordingTimeLineCanvas canvas(200, 100);
    PaintPersonScheduleRuleMarks(1, canvas, QPointF(0, 0), plan.GetScheduleRulesList(), midY, start, 10);
    PaintRowHighlight(0xFF00FF00, canvas, QPointF(0, 0), midY, 10, 0.15f);
    PaintTimeLineOutline(0xFF00FF00, canvas, QPointF(0, 0), midY, 18);
    EXPECT_TRUE(canvas.OfKind(Kind::FillRect).empty()) << midY;
    EXPECT_TRUE(canvas.OfKind(Kind::StrokeRect).empty()) << midY;
  }
  RecordingTimeLineCanvas scrolled(200, 100);
  // At 320 the row would be far below the canvas; less the scroll of 300 it lies at 20 and is
  // drawn. The visible band is therefore judged after scrolling.
  PaintRowHighlight(0xFF00FF00, scrolled, QPointF(0, 300), 320, 10, 0.15f);
  ASSERT_EQ(scrolled.OfKind(Kind::FillRect).size(), 1U);
  EXPECT_EQ(scrolled.OfKind(Kind::FillRect)[0].Rect, QRectF(QPointF(1, 20), QPointF(200, 30)));
}

TEST(TimeLineRows, BaseLineUsesTheBackgroundColourInDarkMode) {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  RecordingTimeLineCanvas light(200, 100);
  PaintRowBaseLine(light, QPointF(0, 0), 10, 6);
  // Holds while the shared style is in light mode, which the test expects on entry and restores
  // before it ends.
  EXPECT_EQ(light.OfKind(Kind::FillRect)[0].Colour, 0xFFFFFFFFU);
  style.SetDarkMode(true);
  RecordingTimeLineCanvas dark(200, 100);
  PaintRowBaseLine(dark, QPointF(0, 0), 10, 6);
  // Copied while dark mode is still on, because switching back may change the colour that the
  // check needs.
  const uint32_t darkBackground = style.ColorQZK_BG;
  // The style is shared by the whole program, so dark mode must be off again before other tests
  // use its colours.
  style.SetDarkMode(false);
  EXPECT_EQ(dark.OfKind(Kind::FillRect)[0].Colour, darkBackground);
}

TEST(TimeLineDayMarker, FillsAndOutlinesTheDaysColumn) {
  const TDateTime start = EncodeDate(2025, 3, 3);
  RecordingTimeLineCanvas canvas(200, 100);
  PaintTimeLineDayMarker(canvas, QPointF(5, 0), 0x80FF0000, 1, start, 10, start + 4);
  ASSERT_EQ(canvas.OfKind(Kind::FillRect).size(), 1U);
  // Day 4 starts at 4 * 10 - 5 = 35 after scrolling and is one day, 10 pixels, wide.
  EXPECT_EQ(canvas.OfKind(Kind::FillRect)[0].Rect, QRectF(QPointF(35, 1), QPointF(45, 100)));
  EXPECT_EQ(canvas.OfKind(Kind::StrokeRect)[0].Thickness, 2);
}

}  // namespace
}  // namespace quillon
