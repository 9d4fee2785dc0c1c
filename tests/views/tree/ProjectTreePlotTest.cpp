// The bar plot's shared scale: the grid step that follows the zoom, the wheel rule, the header's
// labels, and what the row painter puts where.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "core/config/TQuillon_StyleConfig.h"
#include "views/tree/QuillonProjectTreePlot.h"
#include "views/tree/QuillonProjectTreeRowPainter.h"
#include "views/tree/support/TreeRowTestPlan.h"

namespace quillon {
namespace {

struct MarkHoursCase {
  const char* Name;
  float MarkHours;
  float Scale;
  float Expected;
};

class ProjectTreeMarkHours : public ::testing::TestWithParam<MarkHoursCase> {};

TEST_P(ProjectTreeMarkHours, KeepsACellAtLeastSixteenPixelsWide) {
  const MarkHoursCase& c = GetParam();
  EXPECT_FLOAT_EQ(ProjectTreeMarkHoursForScale(c.MarkHours, c.Scale), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, ProjectTreeMarkHours,
                         ::testing::Values(MarkHoursCase{"DayStaysAtTwoPixelsPerHour", 8, 2.0f, 8},
                                           MarkHoursCase{"DayBecomesWeekBelowTwo", 8, 1.99f, 40},
                                           MarkHoursCase{"WeekStaysAtTwo", 40, 2.0f, 40},
                                           MarkHoursCase{"WeekBecomesDayAboveTwo", 40, 2.01f, 8},
                                           MarkHoursCase{"WeekStaysAtFourTenths", 40, 0.4f, 40},
                                           MarkHoursCase{"WeekBecomesFourWeeksBelowFourTenths", 40, 0.39f, 160},
                                           MarkHoursCase{"FourWeeksStayAtFourTenths", 160, 0.4f, 160},
                                           MarkHoursCase{"FourWeeksBecomeWeekAboveFourTenths", 160, 0.41f, 40},
                                           MarkHoursCase{"AtMostOneRuleApplies", 8, 0.1f, 40}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ProjectTreePlot, WheelZoomsBetweenItsLimitsAndTheGridFollows) {
  TQuillon_ProjectTreePlotState plot;
  plot.PlotAreaStartX = 500;
  for (int step = 0; step < 60; ++step) {
    ASSERT_TRUE(ProjectTreeMouseWheelZoom(plot, -120, 501));
    const float s = plot.ScaleHoursToPixels;
    const float expected = s >= 2.0f ? 8.0f : s >= 0.4f ? 40.0f : 160.0f;
    ASSERT_FLOAT_EQ(plot.MarkHours, expected) << "scale " << s;
  }
  EXPECT_FLOAT_EQ(plot.ScaleHoursToPixels, 0.1f);
  for (int step = 0; step < 60; ++step) ASSERT_TRUE(ProjectTreeMouseWheelZoom(plot, 120, 900));
  EXPECT_FLOAT_EQ(plot.ScaleHoursToPixels, 4.0f);
  EXPECT_FLOAT_EQ(plot.MarkHours, 8.0f);
}

TEST(ProjectTreePlot, WheelOverTheColumnsChangesNothing) {
  TQuillon_ProjectTreePlotState plot;
  plot.PlotAreaStartX = 500;
  EXPECT_FALSE(ProjectTreeMouseWheelZoom(plot, -120, 500));
  EXPECT_FALSE(ProjectTreeMouseWheelZoom(plot, -120, 20));
  EXPECT_FLOAT_EQ(plot.ScaleHoursToPixels, 4.0f);
  EXPECT_FLOAT_EQ(plot.MarkHours, 8.0f);
}

TEST(ProjectTreePlot, HeaderNamesTheHoursAtTheEndOfEveryFiveCells) {
  const FormatSettings& format = DefaultFormatSettings();
  EXPECT_EQ(ProjectTreeHeaderLegendText(1, 8, format), "40 h");
  EXPECT_EQ(ProjectTreeHeaderLegendText(2, 8, format), "80 h");
  EXPECT_EQ(ProjectTreeHeaderLegendText(3, 160, format), "2400 h");
}

TEST(ProjectTreePlot, HeaderTicksEndEveryFiveCells) {
  // 8 h cells at 4 pixels per hour: a label and a tick every 160 pixels.
  TQuillon_ProjectTreePlotState plot;
  QImage image(400, 20, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  DrawProjectTreeHeaderLegend(painter, QRectF(0, 0, 400, 20), plot, 0xFF000000, 0xFF00FF00, DefaultFormatSettings());
  painter.end();
  EXPECT_EQ(image.pixel(158, 10), 0xFF00FF00u);
  EXPECT_EQ(image.pixel(159, 10), 0xFF00FF00u);
  EXPECT_EQ(image.pixel(318, 10), 0xFF00FF00u);
  EXPECT_EQ(image.pixel(157, 10), 0u);
  EXPECT_EQ(image.pixel(20, 10), 0u);            // labels stand right-aligned against their tick
  EXPECT_EQ(image.pixel(399, 10), 0xFF00FF00u);  // the last interval ends at the edge
}

// Rows painted into an image 600 x 20 with the six columns "nothing" (10 pixels each).
class ProjectTreeRowPainter : public ::testing::Test {
 protected:
  ProjectTreeRowPainter() {
    options_.ColumnType = ProjectTreeColumnPreset(6).Columns;
    options_.Shapes = &shapes_;
    plot_.PlotShowWorkDone = true;
  }

  QImage Paint(const char* Row) {
    QImage image(600, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintProjectTreeRow(painter, QRectF(0, 0, 600, 20), plan_.Row(Row), options_, plot_);
    painter.end();
    return image;
  }

  test::TreeRowTestPlan plan_;
  TQuillon_ProjectTreeSymbolShapes shapes_ = TQuillon_ProjectTreeSymbolShapes::FromStyle();
  TQuillon_ProjectTreeRowPaintOptions options_;
  TQuillon_ProjectTreePlotState plot_;
};

TEST_F(ProjectTreeRowPainter, ProjectBarsStartRightOfTheColumnsOfItsDepth) {
  // Alpha is a second-level row: 250 - 20 + 6 x 10 = 290. 10 h done at 4 pixels per hour end at
  // 330; 30 h expected end at 450.
  const QImage image = Paint("Alpha");
  EXPECT_FLOAT_EQ(plot_.PlotAreaStartX, 290);
  EXPECT_EQ(image.pixel(310, 8), 0xFF91AC8Cu);
  EXPECT_EQ(image.pixel(400, 8), 0xFFF7CA88u);
  EXPECT_EQ(image.pixel(470, 8), 0xFFFFFFFFu);  // plain grid beyond the bars
}

// The pixel a colour leaves when filled over the transparent image (the dimmed colour is not opaque).
QRgb TreeFilledPixel(uint32_t Colour) {
  QImage image(1, 1, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.fillRect(QRectF(0, 0, 1, 1), QColor::fromRgba(Colour));
  painter.end();
  return image.pixel(0, 0);
}

TEST_F(ProjectTreeRowPainter, HighlightDimsOtherProjectsAndMarksTheSelectedRow) {
  GlobalStyleConfig().CheckInit();
  const QRgb dimmed = TreeFilledPixel(GlobalStyleConfig().ColorPrioListMonthBGJanuary);
  plot_.PlotHighlightSelectedProject = true;
  plot_.SelectedProjectId = plan_.Row("Alpha").Node()->GetNodeId();
  EXPECT_EQ(Paint("Design").pixel(560, 2), 0xFFFFFFFFu);
  EXPECT_EQ(Paint("Products").pixel(560, 2), dimmed);
  EXPECT_EQ(Paint("Beta").pixel(560, 2), dimmed);
  options_.Selected = true;
  EXPECT_EQ(Paint("Beta").pixel(560, 2), 0xFFE9D8EEu);
}

TEST_F(ProjectTreeRowPainter, DrawsTheGroupBandThePrioPointAndThePersonPill) {
  options_.ColumnType = ProjectTreeColumnPreset(1).Columns;
  // Design (fourth level): its band starts at x 42 in its group's colour; its person column lies
  // at 250 - 3 x 20 + 60 + 150 = 400, the pill to 400 + 80 - 16 = 464.
  const QImage design = Paint("Design");
  // (Above the name's letters, which start at the same x.)
  EXPECT_EQ(qRed(design.pixel(43, 2)), 0x11);
  EXPECT_EQ(qBlue(design.pixel(43, 2)), 0x33);
  EXPECT_GT(qAlpha(design.pixel(43, 2)), qAlpha(design.pixel(75, 2)));  // fading to the right
  EXPECT_NE(qAlpha(design.pixel(455, 10)), 0);
  EXPECT_EQ(qAlpha(design.pixel(470, 10)), 0);
  // A milestone chosen as priority point carries the symbol left of its name, in the square from
  // x 18; a plain activity has none there.
  const QImage gate = Paint("Gate");
  bool drawn = false;
  for (int x = 18; x < 38 && !drawn; ++x)
    for (int y = 0; y < 20 && !drawn; ++y) drawn = qAlpha(gate.pixel(x, y)) != 0;
  EXPECT_TRUE(drawn);
  bool empty = true;
  for (int x = 18; x < 38 && empty; ++x)
    for (int y = 0; y < 20 && empty; ++y) empty = qAlpha(design.pixel(x, y)) == 0;
  EXPECT_TRUE(empty);
}

TEST_F(ProjectTreeRowPainter, OneColumnModeDrawsNoPlot) {
  options_.ViewMode = QZK_PTVM_ONECOL;
  plot_.PlotAreaStartX = -1;
  const QImage image = Paint("Alpha");
  EXPECT_FLOAT_EQ(plot_.PlotAreaStartX, -1);
  EXPECT_EQ(image.pixel(310, 8), 0u);
}

TEST_F(ProjectTreeRowPainter, DoneProjectShowsOnlyItsDoneBar) {
  dynamic_cast<INorvaneProjectsItem&>(*plan_.Node("Alpha")->GetNodeItem()).SetPrjStatus(PRJSTATUS_DONE);
  const QImage image = Paint("Alpha");
  EXPECT_EQ(image.pixel(310, 8), 0xFF91AC8Cu);
  EXPECT_NE(image.pixel(400, 8), 0xFFF7CA88u);
}

}  // namespace
}  // namespace quillon
