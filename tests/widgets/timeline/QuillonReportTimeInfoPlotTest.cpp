// The activity information plot's two painters, asserted on the primitives they record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "fixture/PlanFixture.h"
#include "widgets/support/TimeLineTestHelpers.h"
#include "widgets/timeline/QuillonReportTimeInfoPlot.h"
#include "widgets/timeline/RecordingTimeLineCanvas.h"
#include "widgets/timeline/TimeLineSymbol.h"

namespace quillon {
namespace {

using test::FillsOf;

using Kind = TimeLinePrimitive::Kind;

// The form's settings: 2 pixels an hour, bars 6 high centred at y 10, a box 12 high.
TQuillonReportTimeInfoPlotData FormPlot() {
  TQuillonReportTimeInfoPlotData data;
  // Must be on, since both painters record nothing without it.
  data.DrawPlot = true;
  data.Scale = 2;
  data.MidY = 10;
  // Centred at 10, the bars reach from 7 to 13 and the box from 4 to 16; the expected rectangles
  // below rest on these figures.
  data.BarHeigth = 6;
  data.BoxHeight = 12;
  return data;
}

// The work figures are hours, the expected rectangles pixels on the canvas at 2 pixels an hour. An
// empty list means that no bar of that colour may be drawn.
struct BarCase {
  const char* Name;
  float WorkDone;
  float PostReportWork;
  float LeftExp;
  bool Completed;
  float RectWidth;
  std::vector<QRectF> Done;
  std::vector<QRectF> SinceUpdate;
  std::vector<QRectF> Left;
  // Whether a box is expected, recognised by a stroked rectangle.
  bool BoxPlot;
};

class InfoPlotBarsTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(InfoPlotBarsTest, DrawsDoneSinceUpdateAndLeftBars) {
  const BarCase& c = GetParam();
  TQuillonReportTimeInfoPlotData data = FormPlot();
  data.WorkDone = c.WorkDone;
  data.PostReportWork = c.PostReportWork;
  data.LeftExp = c.LeftExp;
  data.Completed = c.Completed;
  // The percentiles are the same in each case, so whether a box appears depends on the case's own
  // figures.
  data.P10 = 1;
  data.P25 = 2;
  data.P75 = 4;
  data.P90 = 6;
  RecordingTimeLineCanvas canvas(c.RectWidth, 20);
  PaintTo(data, canvas, QRectF(0, 0, c.RectWidth, 20), DefaultFormatSettings());
  // Reduces the recorded fills to their rectangles, so that whole lists can be compared, order and
  // number included.
  const auto rects = [](const std::vector<TimeLinePrimitive>& fills) {
    std::vector<QRectF> result;
    for (const auto& fill : fills) result.push_back(fill.Rect);
    return result;
  };
  // The bars are told apart by colour, because the bar since the last update lies on top of the
  // done bar's right end.
  EXPECT_EQ(rects(FillsOf(canvas, kInfoPlotDoneColour)), c.Done);
  EXPECT_EQ(rects(FillsOf(canvas, kInfoPlotSinceLastUpdateColour)), c.SinceUpdate);
  EXPECT_EQ(rects(FillsOf(canvas, kInfoPlotExpectedLeftColour)), c.Left);
  EXPECT_EQ(!canvas.OfKind(Kind::StrokeRect).empty(), c.BoxPlot);
  EXPECT_TRUE(canvas.Texts().empty());  // 20 pixels high: no legend
}

// In the first case 10 hours done end at 20, the last 4 of them start at (10 - 4) * 2 = 12, and 20
// hours left run on to 60. Work of 150 hours would reach 300 and is cut at 200, which leaves no
// room for a left bar. In the cut left bar, 50 hours done end at 100 and the 100 hours left would
// end at 300.
INSTANTIATE_TEST_SUITE_P(
    Bars, InfoPlotBarsTest,
    ::testing::Values(
        BarCase{"DoneSinceUpdateAndLeft", 10, 4, 20, false, 200,
                {QRectF(QPointF(0, 7), QPointF(20, 13))},
                {QRectF(QPointF(12, 7), QPointF(20, 13))},
                {QRectF(QPointF(20, 7), QPointF(60, 13))},
                true},
        // 0.25 hours at 2 pixels an hour is half a pixel: no done bar; the left bar starts at 0.
        BarCase{"HalfPixelDoneBarSuppressed", 0.25f, 0, 20, false, 200, {}, {}, {QRectF(QPointF(0, 7), QPointF(40.5, 13))}, true},
        BarCase{"BarsCutAtTheRectangle", 150, 0, 100, false, 200,
                {QRectF(QPointF(0, 7), QPointF(200, 13))},
                {},
                {},
                true},
        BarCase{"LeftBarCutAtTheRectangle", 50, 0, 100, false, 200,
                {QRectF(QPointF(0, 7), QPointF(100, 13))},
                {},
                {QRectF(QPointF(100, 7), QPointF(200, 13))},
                true},
        BarCase{"CompletedShowsNoLeftWork", 10, 0, 20, true, 200, {QRectF(QPointF(0, 7), QPointF(20, 13))}, {}, {}, false}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.Name); });

// The percentiles count from the end of the work done, at 10 * 2 = 20. That puts P10 at 22, P25 at
// 24, P75 at 28 and P90 at 32.
TEST(InfoPlot, BoxPlotOfTheHoursLeftStartsAfterTheWorkDone) {
  TQuillonReportTimeInfoPlotData data = FormPlot();
  data.WorkDone = 10;
  data.LeftExp = 8;
  data.P10 = 1;
  data.P25 = 2;
  data.P50 = 3;
  data.P75 = 4;
  data.P90 = 6;
  RecordingTimeLineCanvas canvas(200, 20);
  PaintTo(data, canvas, QRectF(0, 0, 200, 20), DefaultFormatSettings());
  const auto lines = canvas.OfKind(Kind::Line);
  ASSERT_EQ(lines.size(), 4U);  // two ticks, two whiskers; no median
  // The tick at P10 is as high as the box, from 4 to 16.
  EXPECT_EQ(lines[0].From(), QPointF(22, 4));
  EXPECT_EQ(lines[0].To(), QPointF(22, 16));
  EXPECT_EQ(lines[1].From(), QPointF(32, 4));
  // The first whisker runs at the bars' centre from the P10 tick to the left side of the box.
  EXPECT_EQ(lines[2].From(), QPointF(22, 10));
  EXPECT_EQ(lines[2].To(), QPointF(24, 10));
  ASSERT_EQ(canvas.OfKind(Kind::StrokeRect).size(), 1U);
  EXPECT_EQ(canvas.OfKind(Kind::StrokeRect)[0].Rect, QRectF(QPointF(24, 4), QPointF(28, 16)));
  EXPECT_EQ(canvas.OfKind(Kind::StrokeRect)[0].Colour, kInfoPlotBoxColour);
}

TEST(InfoPlot, NothingWhileDrawPlotIsOff) {
  TQuillonReportTimeInfoPlotData data = FormPlot();
  data.DrawPlot = false;
  data.WorkDone = 10;
  // The canvas is 60 high, a height at which the legend is drawn when the plot is on, so missing
  // texts mean something here.
  RecordingTimeLineCanvas canvas(200, 60);
  PaintTo(data, canvas, QRectF(0, 0, 200, 60), DefaultFormatSettings());
  // Both painters record on the same canvas, so the one check below covers them together.
  DatesPaintTo(data, canvas, QRectF(0, 0, 200, 60), {}, EncodeDate(2025, 3, 3));
  EXPECT_TRUE(canvas.Primitives().empty());
}

class InfoPlotLegendTest : public ::testing::Test {
 protected:
  // The members below are initialised before this body runs, so it only changes the default
  // settings and the form's plot where the legend needs it.
  InfoPlotLegendTest() {
    comma.decimalSeparator = ",";
    comma.shortDateFormat = "dd.MM.yyyy";
    // Halfway between two figures of one decimal; the legend is expected to show 12,2 and not
    // 12,3.
    data.WorkDone = 12.25f;
    data.PostReportWork = 2;
    data.LeftExp = 30.5f;
    data.MidY = 10;
  }
  // Uses a new canvas for each call, so texts of an earlier call never mix with the result. A test
  // changes data first and then calls this.
  std::vector<std::string> Paint() {
    RecordingTimeLineCanvas canvas(700, 60);
    PaintTo(data, canvas, QRectF(0, 0, 700, 60), comma);
    return canvas.Texts();
  }
  FormatSettings comma = DefaultFormatSettings();
  TQuillonReportTimeInfoPlotData data = FormPlot();
  TPlanFixture plan;
};

TEST_F(InfoPlotLegendTest, FiguresWithOneDecimalInTheUsersFormat) {
  EXPECT_EQ(Paint(), (std::vector<std::string>{"Total work done 12,2 h", "(Since last update 2,0 h)",
                                               "Expected work left 30,5 h"}));
}

// P1 is shown as the minimum time left and P70 as the reasonably certain estimate. The line comes
// fourth, after the three lines of figures.
TEST_F(InfoPlotLegendTest, EstimateLineOfAnOpenActivity) {
  auto act = plan.AddAct({.Name = "Design", .P1 = 4, .P70 = 9.5});
  act->SetReportDate(EncodeDate(2025, 3, 4));
  data.Act = act;
  const std::vector<std::string> texts = Paint();
  ASSERT_EQ(texts.size(), 4U);
  EXPECT_EQ(texts[3], "Estimation from 04.03.2025:   Min time left 4,0 h,  Reasonable certain estimation 9,5 h");
}

TEST_F(InfoPlotLegendTest, CompletionLineOfACompletedActivity) {
  auto act = plan.AddAct({.Name = "Design", .Status = ACTSTATUS_COMPLETED});
  act->SetReportDate(EncodeDate(2025, 3, 4));
  data.Act = act;
  // Checks the last text alone, so the lines before it are free to change.
  EXPECT_EQ(Paint().back(), "Reported as completed 04.03.2025");
}

TEST(InfoPlotDates, BackgroundFromTodayAndTheCompletionBoxPlot) {
  // The style has to be initialised before its colours are compared below.
  GlobalStyleConfig().CheckInit();
  // Passed to the painter as the left end of the axis, so a date lies at (date - today) * 10
  // pixels.
  const TDateTime today = EncodeDate(2025, 3, 3);
  // The plot data holds just a pointer to this symbol, so it must live until the painting is done.
  TimeLineSymbol deadline{QPixmap(10, 10), QSizeF(10, 10)};
  TQuillonReportTimeInfoPlotData data = FormPlot();
  data.PlotAsDates = true;
  data.Scale = 10;
  data.MidY = 20;
  // In date mode these fields hold dates instead of hours. Whole day numbers keep their exact
  // value in a float up to 16777216.
  data.LeftExp = static_cast<float>(today + 6);
  data.P10 = static_cast<float>(today + 3);
  data.P25 = static_cast<float>(today + 5);
  data.P50 = static_cast<float>(today + 7);
  data.P75 = static_cast<float>(today + 9);
  data.P90 = static_cast<float>(today + 12);
  data.DeadlineDate = today + 15;
  data.Symbol = &deadline;
  RecordingTimeLineCanvas canvas(400, 40);
  DatesPaintTo(data, canvas, QRectF(0, 0, 400, 40), {}, today);
  // 400 pixels at 10 a day show 40 days from 3 March, so the March band comes first and has the
  // colour of odd months.
  const auto months = FillsOf(canvas, GlobalStyleConfig().ColorPrioListMonthBGOdd);
  ASSERT_FALSE(months.empty());  // March, from the top of the plot
  EXPECT_EQ(months[0].Rect.top(), 0);
  ASSERT_EQ(canvas.OfKind(Kind::Image).size(), 1U);
  // The deadline is 15 days after today, hence 15 * 10 = 150.
  EXPECT_EQ(canvas.OfKind(Kind::Image)[0].Rect, QRectF(150, 16, 10, 10));
  const auto lines = canvas.OfKind(Kind::Line);
  ASSERT_FALSE(lines.empty());
  // The line stands in the middle of its day: (7 + 0.5) * 10 = 75.
  EXPECT_EQ(lines.back().From(), QPointF(75, 8));  // the median line
}

}  // namespace
}  // namespace quillon
