// The chart frame's tools: each cycle as a table of expected info texts and states (no window, no
// rendering needed), the tool strip per chart kind, and the copy as text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QPieSeries>

#include "widgets/TQuillon_IconToolBar.h"
#include "widgets/charts/TQuillonDataChartFrame.h"

namespace quillon::test {
namespace {

// Puts frames that are never shown through their Step methods and checks the state and the
// InfoText each step leaves. A Make method comes first in every test, because the chart kind, the
// number of series and the colours passed decide where a cycle starts, which stops it has and
// which tools are offered. The shared constants describe three series of two points; tests pass
// fewer rows where the count matters. The last tests turn to what leaves the frame: its text, the
// clipboard and a copy in a new window.
const QStringList kColumns{QStringLiteral("Jan"), QStringLiteral("Feb")};
const QStringList kThreeRows{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
// One inner list per row with one value per column: row B has 3 for Jan and 4 for Feb.
const TQuillonDataChartFrame::TValues kThreeByTwo{{1, 2}, {3, 4}, {5, 6}};

TEST(TQuillonDataChartToolsTest, LabelAngleCyclesFromThirtyInStepsOfFifteen) {
  TQuillonDataChartFrame frame;
  frame.MakeBarChart(kColumns, kThreeRows, kThreeByTwo, QStringLiteral("T"), QStringLiteral("0 h"), {});
  // Sets the angle to 30, the starting point on which the expected sequence below depends.
  frame.TiltXAxisLabels();
  ASSERT_EQ(frame.LabelAngle(), 30);
  // After 90 the angle wraps to 0, not to 105, so seven steps visit seven angles and end at 30
  // again.
  for (const int expected : {45, 60, 75, 90, 0, 15, 30}) {
    frame.StepLabelAngle();
    EXPECT_EQ(frame.LabelAngle(), expected);
    EXPECT_EQ(frame.InfoText(), QStringLiteral("Bottom axis labels at %1 degrees").arg(expected));
  }
}

TEST(TQuillonDataChartToolsTest, PaletteCyclesFromTheOwnPaletteThroughTheFifteenAndBack) {
  TQuillonDataChartFrame frame;
  frame.MakeBarChart(kColumns, kThreeRows, kThreeByTwo, QStringLiteral("T"), QString(), {});
  ASSERT_EQ(frame.PaletteIndex(), 16);
  // The step from 16 wraps to 1; there is no stop at index 0.
  frame.StepPalette();
  EXPECT_EQ(frame.PaletteIndex(), 1);
  EXPECT_EQ(frame.InfoText(), QStringLiteral("Use Palette 1: Excel Palette"));
  // Fifteen more steps lead from 1 to 16, so a full cycle takes sixteen.
  for (int i = 0; i < 15; ++i) frame.StepPalette();
  EXPECT_EQ(frame.PaletteIndex(), 16);
  EXPECT_EQ(frame.InfoText(), QStringLiteral("Use Palette 16: TheQuillon Palette"));
}

TEST(TQuillonDataChartToolsTest, LegendShowsFromThreeSeriesAndCyclesRightHiddenTopHidden) {
  TQuillonDataChartFrame two;
  two.MakeBarChart(kColumns, {QStringLiteral("A"), QStringLiteral("B")}, {{1, 2}, {3, 4}}, QStringLiteral("T"),
                   QString(), {});
  EXPECT_FALSE(two.LegendVisible());
  EXPECT_FALSE(two.Chart()->legend()->isVisible());

  TQuillonDataChartFrame frame;
  frame.MakeBarChart(kColumns, kThreeRows, kThreeByTwo, QStringLiteral("T"), QString(), {});
  ASSERT_TRUE(frame.LegendVisible());
  // "Hide Legend" appears twice because a hidden stop follows both positions. The visible flag
  // alone can't tell which stop comes next: after hiding from the right it is the top, after
  // hiding from the top the right.
  const QStringList expected{QStringLiteral("Hide Legend"), QStringLiteral("Show Legend Top"),
                             QStringLiteral("Hide Legend"), QStringLiteral("Show Legend Right")};
  for (const QString& info : expected) {
    frame.StepLegend();
    EXPECT_EQ(frame.InfoText(), info);
  }
  // InfoText only reports the step, so the Qt legend is asked whether the last one really took
  // effect.
  EXPECT_TRUE(frame.Chart()->legend()->isVisible());
  EXPECT_EQ(frame.Chart()->legend()->alignment(), Qt::AlignRight);
}

// One row of the stacking table: Name becomes the suffix of the test name, the length of Rows sets
// the number of series, and Infos lists the text expected after each successive step on the same
// frame.
struct TStackingCase {
  const char* Name;
  QStringList Rows;
  QStringList Infos;
};

class TQuillonDataChartStackingTest : public testing::TestWithParam<TStackingCase> {};

TEST_P(TQuillonDataChartStackingTest, StackingCyclesByTheNumberOfSeries) {
  const TStackingCase& c = GetParam();
  TQuillonDataChartFrame frame;
  // Round brackets select the constructor that repeats an element, giving one {1, 2} per row; with
  // no rows the list is empty and the chart has no series.
  TQuillonDataChartFrame::TValues values(static_cast<size_t>(c.Rows.size()), std::vector<float>{1, 2});
  frame.MakeBarChart(kColumns, c.Rows, values, QStringLiteral("T"), QString(), {});
  for (const QString& info : c.Infos) {
    frame.StepStacking();
    EXPECT_EQ(frame.InfoText(), info);
  }
}

// Several series pass through four stacking types, the fourth step being "Stacked". A single
// series skips both side-by-side types and alternates between two, which the third step confirms
// by repeating the first text. Without series a step only reports "No Data".
INSTANTIATE_TEST_SUITE_P(
    Cycles, TQuillonDataChartStackingTest,
    testing::Values(TStackingCase{"Several", kThreeRows,
                                  {QStringLiteral("Multibar type: Stacked 100"), QStringLiteral("Multibar type: Side All"),
                                   QStringLiteral("Multibar type: Side"), QStringLiteral("Multibar type: Stacked")}},
                    TStackingCase{"One", {QStringLiteral("A")},
                                  {QStringLiteral("Multibar type: Stacked 100"), QStringLiteral("Multibar type: Stacked"),
                                   QStringLiteral("Multibar type: Stacked 100")}},
                    TStackingCase{"None", {}, {QStringLiteral("No Data")}}),
    [](const testing::TestParamInfo<TStackingCase>& Info) { return std::string(Info.param.Name); });

TEST(TQuillonDataChartToolsTest, MarksAndThreeDToggleWithTheirInfo) {
  TQuillonDataChartFrame frame;
  frame.MakePieChart(kColumns, {{1, 3}}, QStringLiteral("Pie"), QStringLiteral("0 h"), {});
  ASSERT_TRUE(frame.MarksVisible());
  frame.StepMarks();
  EXPECT_EQ(frame.InfoText(), QStringLiteral("Hide Marks"));
  frame.StepMarkStyle();
  EXPECT_EQ(frame.InfoText(), QStringLiteral("Marks: Show Legend"));
  frame.StepMarkStyle();
  frame.StepMarkStyle();
  frame.StepMarkStyle();
  EXPECT_EQ(frame.InfoText(), QStringLiteral("Marks: Show Value"));
  frame.Step3D();
  EXPECT_EQ(frame.InfoText(), QStringLiteral("Show 3D: Active"));
  frame.Step3D();
  EXPECT_EQ(frame.InfoText(), QStringLiteral("Show 3D: Disabled"));
  // The series is fetched after the last step, so no earlier step can leave this pointer stale.
  auto* pie = qobject_cast<QPieSeries*>(frame.Chart()->series().front());
  ASSERT_NE(pie, nullptr);
  // Slice 1 is Feb with the value 3; the format "0 h" passed to MakePieChart supplies the unit,
  // giving "3 h".
  EXPECT_EQ(pie->slices()[1]->label(), QStringLiteral("3 h"));
}

TEST(TQuillonDataChartToolsTest, ToolStripFollowsTheChartKind) {
  TQuillonDataChartFrame pie;
  pie.MakePieChart(kColumns, {{1, 3}}, QStringLiteral("Pie"), QString(), {0xFF0000FFu, 0xFF00FF00u});
  // New window, copy image, copy text, 3-D, legend, two mark tools; no palette with own colours.
  EXPECT_EQ(pie.ToolBar()->ToolIcons().size(), 7U);
  TQuillonDataChartFrame distribution;
  distribution.MakeHorizBarDitrChart(kColumns, kThreeRows, kThreeByTwo, QStringLiteral("D"), QString(), {});
  // Palette, legend, copy text, copy image.
  EXPECT_EQ(distribution.ToolBar()->ToolIcons().size(), 4U);
  EXPECT_EQ(distribution.ToolBar()->Tool(0)->toolTip(), QStringLiteral("Change Color Palette"));
}

TEST(TQuillonDataChartToolsTest, CopyAsTextWritesTitleHeaderAndOneLinePerSeries) {
  TQuillonDataChartFrame frame;
  frame.MakeHorizBarChart(kColumns, {QStringLiteral("A"), QStringLiteral("B")}, {{1.5F, 2}, {1234567.89F, 4}},
                          QStringLiteral("Title"), QString(), {});
  const QStringList lines = frame.ChartText().split(QLatin1Char('\n'));
  // Title, header and two series make four lines. A newline at the end would add an empty fifth
  // element, so this also pins that there is none.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("Title"));
  // Horizontal bars list their points last column first.
  EXPECT_EQ(lines[1], QStringLiteral("\tFeb\tJan\t"));
  EXPECT_EQ(lines[2], QStringLiteral("A\t2.00\t1.50\t"));
  // Rounding to seven digits comes before the two decimals are written, so 1234567.89 becomes
  // 1234568 and then 1234568.00.
  EXPECT_EQ(lines[3], QStringLiteral("B\t4.00\t1234568.00\t")) << "seven significant digits";

  TQuillonDataChartFrame pie;
  pie.MakePieChart(kColumns, {{1, 3}}, QStringLiteral("Pie"), QString(), {});
  EXPECT_EQ(pie.ChartText().split(QLatin1Char('\n')).size(), 3);
  pie.CopyAsText();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), pie.ChartText());
}

TEST(TQuillonDataChartToolsTest, ANewWindowGetsACopyWithoutTheNewWindowTool) {
  auto* frame = new TQuillonDataChartFrame();
  frame->lTitle->setText(QStringLiteral("Chart & more"));
  frame->SubTitle = QStringLiteral("FILTER: x");
  frame->MakeBarChart(kColumns, kThreeRows, kThreeByTwo, QStringLiteral("T"), QString(), {});
  // Moves the palette from 16 to 1, so that the index found in the copy proves the state was
  // carried over and is not the default of a new frame.
  frame->StepPalette();
  QWidget* window = frame->OpenCopyInWindow();
  auto* copy = window->findChild<TQuillonDataChartFrame*>();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, frame);
  EXPECT_EQ(copy->PaletteIndex(), 1);
  EXPECT_FALSE(copy->ActiveToolSet().test(static_cast<size_t>(DCFTT_NEWWIN)));
  EXPECT_TRUE(frame->ActiveToolSet().test(static_cast<size_t>(DCFTT_NEWWIN)));
  EXPECT_EQ(copy->lTitle->text(), QStringLiteral("Chart & more"));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("The Quillon: Diagram"));
  window->close();
  // OpenCopyInWindow leaves the original with its caller, unlike OpenInWindow, which takes the
  // frame itself, so closing the window doesn't delete it.
  delete frame;
}

}  // namespace
}  // namespace quillon::test
