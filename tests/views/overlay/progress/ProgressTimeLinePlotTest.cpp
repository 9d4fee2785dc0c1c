// The progress timeline plot over the sample portfolio: the value axis' ticks, the cumulative work
// (bars, plateaus, scheduled work after the last reported day), the estimate points of a group (one
// per date, computed off the main thread), the axes of an empty node, and panning and zooming with
// the mouse, the wheel, the keys and the animated buttons.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <vector>

#include "model/reports/TNorvaneActReportEntry.h"
#include "model/reports/TNorvaneRiskReportEntry.h"
#include "views/overlay/progress/ProgressTestSupport.h"
#include "views/overlay/progress/QuillonProgressTimeLineData.h"
#include "views/overlay/progress/TQuillon_ProgressTimeLinePlot.h"

namespace quillon {
namespace {

struct TPlotTicksCase {
  const char* Name;
  float MaxVal, RefVal;
  std::vector<float> Ticks;
};

class ScaleTicksTest : public ::testing::TestWithParam<TPlotTicksCase> {};

TEST_P(ScaleTicksTest, TakesTheFirstStepWithAtMostFiveTicks) {
  EXPECT_EQ(CalcScaleTicks(GetParam().MaxVal, GetParam().RefVal), GetParam().Ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, ScaleTicksTest,
    ::testing::Values(TPlotTicksCase{"NothingYet", 0, 40, {40}}, TPlotTicksCase{"BelowTheReference", 39, 40, {40}},
                      TPlotTicksCase{"AtTheReference", 40, 40, {80, 40}},
                      TPlotTicksCase{"FourReferenceSteps", 130, 40, {160, 120, 80, 40}},
                      TPlotTicksCase{"HundredsSkipped", 1000, 40, {1500, 1000, 500}},
                      TPlotTicksCase{"BeyondTheLastStep", 60000, 40, {70000, 60000, 50000, 40000, 30000, 20000, 10000}}),
    [](const auto& info) { return std::string(info.param.Name); });

TNorvaneTimeEntryReference PlotRow(TDateTime Date, float Work) {
  TNorvaneTimeEntryReference row;
  row.Date = Date;
  row.Work = Work;
  return row;
}

TEST(CumulativeWorkTest, SumsTheDaysAndCountsScheduledWorkFromTheLastReportedDayOn) {
  const TDateTime d = test::ProbeMonday();
  const auto list = BuildCumulativeWorkList({PlotRow(d, 2), PlotRow(d + 1, 3), PlotRow(d + 4, 1)},
                                            {PlotRow(d + 2, 50), PlotRow(d + 4, 4), PlotRow(d + 7, 5)}, d + 5);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_DOUBLE_EQ(list[0].Date, d);
  EXPECT_FLOAT_EQ(list[0].WorkDone, 2);
  EXPECT_DOUBLE_EQ(list[1].Date, d + 1);
  EXPECT_FLOAT_EQ(list[1].WorkDone, 5);
  // The scheduled 50 h of day 2 lie before the last reported day: not counted.
  EXPECT_DOUBLE_EQ(list[2].Date, d + 4);
  EXPECT_FLOAT_EQ(list[2].WorkDone, 6);
  EXPECT_FLOAT_EQ(list[2].WorkScheduled, 4);
  EXPECT_DOUBLE_EQ(list[3].Date, d + 7);
  EXPECT_FLOAT_EQ(list[3].WorkScheduled, 9);
  EXPECT_TRUE(BuildCumulativeWorkList({}, {}, d).empty());
}

class ProgressTimeLinePlotTest : public test::ProgressViewsFixture {
 protected:
  void SetUp() override {
    test::ProgressViewsFixture::SetUp();
    plot_ = std::make_unique<TQuillon_ProgressTimeLinePlot>(nullptr, Store());
    plot_->resize(632, 226);
    plot_->SetRandomSeed(7);
    plot_->show();
  }
  bool WaitForEstimates() {
    return dispatcher_->PumpUntil([this] { return !plot_->IsEstimating(); }, 20000);
  }
  void Wheel(QPointF At, int Delta) {
    QWheelEvent event(At, plot_->mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot_.get(), &event);
  }
  void Finish() { plot_->PanAnimator()->setCurrentTime(plot_->PanAnimator()->duration()); }

  std::unique_ptr<TQuillon_ProgressTimeLinePlot> plot_;
};

TEST_F(ProgressTimeLinePlotTest, ANodeWithoutHistoryKeepsTheDefaultAxis) {
  plot_->UpdateData(station_.FindNode("Beta release"));
  const auto& axis = plot_->BaseInfo();
  EXPECT_DOUBLE_EQ(axis.StartDate, Now() - 120);
  EXPECT_DOUBLE_EQ(plot_->MaxDate(), axis.StartDate);
  EXPECT_FLOAT_EQ(axis.PixelsPerDay, 20);  // (632 - 32) / 7, at most 20
  EXPECT_EQ(plot_->ScaleTicks(), std::vector<float>{plot_->RefVal()});
  EXPECT_TRUE(plot_->CumulativeWorkList().empty());
  EXPECT_FALSE(plot_->IsEstimating());
}

TEST_F(ProgressTimeLinePlotTest, AnActivitysWorkDrawsBarsAndAPlateauOverTheDaysBetween) {
  const TDateTime monday = test::ProbeMonday() - 7;  // 2 March
  AddWork(monday, 4, "SB");
  AddWork(monday + 1, 4, "SB");
  AddWork(monday + 4, 8, "SB");
  AddUpdate(monday, 20, 30);
  plot_->UpdateData(Probe());
  const auto& list = plot_->CumulativeWorkList();
  ASSERT_GE(list.size(), 3u);
  EXPECT_FLOAT_EQ(list[1].WorkDone, 8);
  EXPECT_FLOAT_EQ(list[2].WorkDone, 16);
  ASSERT_EQ(plot_->EstPointList().size(), 1u);
  EXPECT_FLOAT_EQ(plot_->EstPointList()[0].P0, 24);  // 4 h reported up to the update, 20 h at least left
  EXPECT_DOUBLE_EQ(plot_->BaseInfo().StartDate, monday - 7);

  // The plateau at 8 h over Wednesday, in the work colour; no bar under it.
  plot_->BaseInfo().PanOffset = 0;
  plot_->BaseInfo().PixelsPerDay = 20;
  const QImage image = plot_->grab().toImage();
  const float vScale = (226.0F - 28) / plot_->RangeVal();
  const int wednesdayX = static_cast<int>((monday + 2 - plot_->BaseInfo().StartDate) * 20 + 10);
  const int plateauY = static_cast<int>(226 - 8 * vScale);
  const QColor plateau = image.pixelColor(wednesdayX * image.width() / 632, plateauY * image.height() / 226);
  EXPECT_GT(plateau.green(), plateau.red() + 30) << plateau.name().toStdString();
  const QColor belowPlateau = image.pixelColor(wednesdayX * image.width() / 632, (plateauY + 226) / 2 * image.height() / 226);
  EXPECT_GT(belowPlateau.lightness(), 200) << belowPlateau.name().toStdString();
}

TEST_F(ProgressTimeLinePlotTest, AGroupsEstimatesArriveFromTheirOwnThreadOnePerDate) {
  const auto group = station_.FindNode("Firmware");
  plot_->UpdateData(group);
  ASSERT_TRUE(plot_->IsEstimating());
  EXPECT_TRUE(plot_->EstPointList().empty());
  ASSERT_TRUE(WaitForEstimates());
  const auto& points = plot_->EstPointList();
  ASSERT_FALSE(points.empty());
  for (size_t i = 1; i < points.size(); ++i) EXPECT_LT(points[i - 1].Date, points[i].Date);
  for (const auto& p : points) {
    EXPECT_LE(p.P25, p.P50);
    EXPECT_LE(p.P50, p.P90);
  }
  // The axis reaches the highest band (P90 is a level of the total work, not added to P0).
  float top = 0;
  for (const auto& p : points) top = std::max({top, p.P0, p.P90});
  if (!plot_->CumulativeWorkList().empty()) {
    top = std::max(top, plot_->CumulativeWorkList().back().WorkDone + plot_->CumulativeWorkList().back().WorkScheduled);
  }
  EXPECT_FLOAT_EQ(plot_->MaxVal(), top);
  EXPECT_GE(plot_->RangeVal(), top);
  EXPECT_TRUE(plot_->GroupIndexSet().count(group->GetNodeId()));
}

TEST_F(ProgressTimeLinePlotTest, APlotFreedWhileItsEstimatesRunIsLeftAlone) {
  plot_->UpdateData(station_.FindNode("Sensor Platform 3.0"));
  ASSERT_TRUE(plot_->IsEstimating());
  plot_.reset();
  // The result arrives for nobody and is dropped.
  size_t delivered = 0;
  EXPECT_TRUE(dispatcher_->PumpUntil([&] { return (delivered += dispatcher_->Pump()) > 0; }, 30000));
}

TEST_F(ProgressTimeLinePlotTest, OneEstimatePointPerReportDateAndPerEarlierOrLaterRiskReport) {
  const auto group = station_.FindNode("Firmware");
  const int32_t actId = Probe()->GetNodeId();
  const TDateTime d1 = test::ProbeMonday();
  const auto report = [&](TDateTime Date, float P1) {
    auto entry = std::make_shared<TNorvaneActReportEntry>();
    entry->SetActId(actId);
    entry->SetDate(Date);
    entry->SetTimeEst_P1(P1);
    entry->SetTimeEst_P2(P1 * 2);
    return TNorvaneActReportWorkSum{entry, 1.0};
  };
  const auto risk = [](TDateTime Date) {
    auto entry = std::make_shared<TNorvaneRiskReportEntry>();
    entry->SetDate(Date);
    return std::shared_ptr<INorvaneRiskReportEntry>(entry);
  };
  // Two reports on d1, one on d1 + 2; risk reports (newest first) after, on and before them.
  const std::vector<TNorvaneActReportWorkSum> sums{report(d1, 4), report(d1, 5), report(d1 + 2, 6)};
  const TNorvaneRiskReportEntryList risks{risk(d1 + 5), risk(d1 + 2), risk(d1 - 3), risk(d1 - 3)};
  const auto work = PrepareEstimateProgress(sums, group.get(), risks, *Store());
  std::vector<TDateTime> dates;
  for (const auto& input : work.Pending) dates.push_back(input.Date);
  EXPECT_EQ(dates, (std::vector<TDateTime>{d1 - 3, d1, d1 + 2, d1 + 5}));
  EXPECT_TRUE(work.Ready.empty());
}

TEST_F(ProgressTimeLinePlotTest, PanningByMouseStaysWithinTheAxis) {
  plot_->UpdateData(Probe());
  const float limit = static_cast<float>(plot_->BaseInfo().NumberOfDays) * plot_->BaseInfo().PixelsPerDay;
  plot_->BaseInfo().PanOffset = 10;
  QTest::mousePress(plot_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mouseMove(plot_.get(), QPoint(400, 100));  // dragged right: towards earlier days
  EXPECT_FLOAT_EQ(plot_->BaseInfo().PanOffset, 0);
  plot_->BaseInfo().PanOffset = limit - 10;
  QTest::mouseMove(plot_.get(), QPoint(100, 100));
  EXPECT_FLOAT_EQ(plot_->BaseInfo().PanOffset, limit);
  QTest::mouseRelease(plot_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  // The Right key has no upper limit; Left stops at 0.
  QTest::keyClick(plot_.get(), Qt::Key_Right);
  EXPECT_FLOAT_EQ(plot_->BaseInfo().PanOffset, limit + 20);
  plot_->BaseInfo().PanOffset = 5;
  QTest::keyClick(plot_.get(), Qt::Key_A);
  EXPECT_FLOAT_EQ(plot_->BaseInfo().PanOffset, 0);
}

TEST_F(ProgressTimeLinePlotTest, TheWheelZoomsAroundTheDayUnderTheMouse) {
  plot_->UpdateData(Probe());
  auto& axis = plot_->BaseInfo();
  axis.PixelsPerDay = 4;
  axis.PanOffset = 200;
  const float day = (100 + axis.PanOffset) / axis.PixelsPerDay;
  Wheel(QPointF(100, 100), 120);
  EXPECT_FLOAT_EQ(axis.PixelsPerDay, 4 * 1.052631579F);
  EXPECT_NEAR((100 + axis.PanOffset) / axis.PixelsPerDay, day, 1e-3);
  Wheel(QPointF(100, 100), -120);
  Wheel(QPointF(100, 100), -120);
  EXPECT_NEAR(axis.PixelsPerDay, 4 * 1.052631579F * 0.95F * 0.95F, 1e-4);
  EXPECT_NEAR((100 + axis.PanOffset) / axis.PixelsPerDay, day, 1e-3);
  // Near the start the offset would turn negative: it stops at 0.
  axis.PanOffset = 0;
  Wheel(QPointF(100, 100), -120);
  EXPECT_FLOAT_EQ(axis.PanOffset, 0);
  // The zoom stays within 1 .. 20 pixels a day.
  axis.PixelsPerDay = 20;
  QTest::keyClick(plot_.get(), Qt::Key_Plus);
  EXPECT_FLOAT_EQ(axis.PixelsPerDay, 20);
}

TEST_F(ProgressTimeLinePlotTest, TheButtonsAndKeysAnimateToTheirTargets) {
  const TDateTime start = test::ProbeMonday() - 300;
  AddWork(start, 4, "SB");
  AddWork(test::ProbeMonday(), 4, "SB");
  plot_->resize(332, 226);
  plot_->UpdateData(Probe());
  auto& axis = plot_->BaseInfo();
  const float zoom = plot_->DefaultPixelsPerDay();
  EXPECT_FLOAT_EQ(zoom, 1);
  ASSERT_GT(plot_->EndPanOffset(zoom), 0);  // 300 days do not fit into 300 pixels at 1 pixel a day

  QTest::keyClick(plot_.get(), Qt::Key_PageUp);
  Finish();
  EXPECT_FLOAT_EQ(axis.PanOffset, 0);
  QTest::keyClick(plot_.get(), Qt::Key_PageDown);
  Finish();
  EXPECT_FLOAT_EQ(axis.PanOffset, plot_->EndPanOffset(axis.PixelsPerDay));
  axis.PixelsPerDay = 9;
  axis.PanOffset = 3;
  QTest::keyClick(plot_.get(), Qt::Key_Home);
  Finish();
  EXPECT_FLOAT_EQ(axis.PixelsPerDay, zoom);
  EXPECT_FLOAT_EQ(axis.PanOffset, plot_->EndPanOffset(zoom));
  // Half-way, the animation lies between start and end.
  axis.PixelsPerDay = zoom;
  plot_->PanToStart(nullptr);
  plot_->PanAnimator()->setCurrentTime(250);
  EXPECT_GT(axis.PanOffset, 0);
  EXPECT_LT(axis.PanOffset, plot_->EndPanOffset(zoom));
}

TEST_F(ProgressTimeLinePlotTest, CtrlCCopiesThePlotAndBlinks) {
  plot_->UpdateData(Probe());
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(plot_.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
  EXPECT_EQ(QGuiApplication::clipboard()->image().width(), plot_->grab().toImage().width());
  // The blink: the plot shows nothing for a moment, then everything again.
  const QColor blank = plot_->grab().toImage().pixelColor(plot_->width() - 10, 10);
  EXPECT_EQ(blank, QColor(Qt::white));
  // The frame is back once the blink's timer has run (its 50 ms can be much longer on a busy machine).
  EXPECT_TRUE(QTest::qWaitFor([&] { return plot_->grab().toImage().pixelColor(0, 10) == QColor(Qt::black); }, 30000));
}

TEST_F(ProgressTimeLinePlotTest, AnActivitysEstimatePointsFollowItsUpdates) {
  AddWork(test::ProbeMonday() - 7, 6, "SB");
  AddUpdate(test::ProbeMonday() - 7, 10, 20);
  AddUpdate(test::ProbeMonday(), 2, 4, ACTSTATUS_NORMAL);
  plot_->UpdateData(Probe());
  EXPECT_FALSE(plot_->IsEstimating());  // no simulation for one activity
  const auto& points = plot_->EstPointList();
  ASSERT_EQ(points.size(), 2u);
  // Work so far plus the minimum; the 70 % level as far above it as the estimate's range.
  EXPECT_FLOAT_EQ(points[0].P0, 16);
  EXPECT_FLOAT_EQ(points[0].P70, 26);
  EXPECT_NEAR(points[0].P50, 16 + 10 * 0.5757166F, 1e-3);
  EXPECT_NEAR(points[0].P90, 16 + 10 * 1.9124892F, 1e-3);
  EXPECT_FLOAT_EQ(points[1].P0, 8);
  EXPECT_FLOAT_EQ(points[1].P70, 10);
  EXPECT_DOUBLE_EQ(plot_->MaxDate(), DateOf(points[1].Date));
}

}  // namespace
}  // namespace quillon
