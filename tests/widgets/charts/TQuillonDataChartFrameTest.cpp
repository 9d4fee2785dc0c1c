// The chart frame's distribution chart: one stacked series set per row in its colour, the columns
// with the first on top, the fixed axis titles, and a window that takes the frame and deletes it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalStackedBarSeries>
#include <QtCharts/QValueAxis>

#include "widgets/charts/TQuillonDataChartFrame.h"

namespace quillon::test {
namespace {

// Builds each frame on the heap, fills it through MakeHorizBarDitrChart and reads the outcome back
// from the Qt Charts objects found below it, not from the frame's own getters. Three categories
// yield a QBarCategoryAxis, forty-nine a QCategoryAxis, so each test casts the vertical axis to
// the type it expects. The frame's end differs: the first test hands it to a window whose closing
// destroys both, while the second opens no window and deletes the frame itself.
TEST(TQuillonDataChartFrameTest, DistributionChartStacksOneSetPerRowWithTheFirstColumnOnTop) {
  auto* frame = new TQuillonDataChartFrame();
  frame->lTitle->setText(QStringLiteral("Sensor"));
  frame->SubTitle = QStringLiteral("Explanation");
  frame->MakeHorizBarDitrChart({QStringLiteral("98 %"), QStringLiteral("50 %"), QStringLiteral("2 %")},
                               {QStringLiteral("Reported work cost"), QStringLiteral("Remaining work cost")},
                               {{10, 10, 10}, {300, 200, 100}}, QStringLiteral("Sensor"), QString(),
                               {0xFF00AA00u, 0xFFFF8800u});
  auto* view = frame->findChild<QChartView*>();
  ASSERT_NE(view, nullptr);
  QChart* chart = view->chart();
  ASSERT_EQ(chart->series().size(), 1);
  auto* series = qobject_cast<QHorizontalStackedBarSeries*>(chart->series().front());
  ASSERT_NE(series, nullptr);
  ASSERT_EQ(series->count(), 2);
  EXPECT_EQ(series->barSets()[0]->label(), QStringLiteral("Reported work cost"));
  EXPECT_EQ(series->barSets()[0]->color(), QColor::fromRgba(0xFF00AA00u));
  EXPECT_EQ(series->barSets()[1]->color(), QColor::fromRgba(0xFFFF8800u));
  // The last column first: the bottom category is "2 %", the top one "98 %".
  EXPECT_EQ(series->barSets()[1]->at(0), 100);
  // Values arrive in the order of the levels, 300 for "98 %" down to 100 for "2 %", and are stored
  // reversed, so index 2 holds the 300 of the top bar.
  EXPECT_EQ(series->barSets()[1]->at(2), 300);
  auto* categories = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Vertical).front());
  ASSERT_NE(categories, nullptr);
  EXPECT_EQ(categories->categories(), (QStringList{QStringLiteral("2 %"), QStringLiteral("50 %"), QStringLiteral("98 %")}));
  EXPECT_EQ(categories->titleText(), QStringLiteral("Confidence level"));
  EXPECT_EQ(chart->axes(Qt::Horizontal).front()->titleText(), QStringLiteral("Estimated cost for work"));

  // QPointer turns null when its widget is destroyed, so the checks after the close can test both
  // objects without touching freed memory.
  QPointer<QWidget> window = frame->OpenInWindow();
  QPointer<TQuillonDataChartFrame> guard = frame;
  ASSERT_TRUE(window);
  EXPECT_EQ(frame->window(), window.data());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("The Quillon: Diagram"));
  window->close();
  // A deferred deletion happens only when its event is delivered, and no event loop runs in this
  // test, so the pending ones are delivered by hand; the null receiver covers those of all
  // objects.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
  EXPECT_FALSE(guard) << "the window deletes the frame with it";
}

// Forty-nine confidence levels leave no room for every label: every fourth is named, from the
// bottom, and the bars stay at their levels.
TEST(TQuillonDataChartFrameTest, ManyCategoriesAreNamedSparselyInsteadOfAllElided) {
  auto* frame = new TQuillonDataChartFrame();
  QStringList levels;
  std::vector<float> costs;
  // 98, 96 and so on down to 2 gives 49 levels with costs from 980 to 20, one cost per level.
  for (int p = 98; p >= 2; p -= 2) {
    levels << QString::number(p) + QStringLiteral(" %");
    costs.push_back(float(p) * 10);
  }
  ASSERT_EQ(levels.size(), 49);
  frame->MakeHorizBarDitrChart(levels, {QStringLiteral("Remaining work cost")}, {costs}, QStringLiteral("Cost"),
                               QString(), {0xFFFF8800u});
  QChart* chart = frame->findChild<QChartView*>()->chart();
  auto* axis = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Vertical).front());
  ASSERT_NE(axis, nullptr);
  const QStringList named = axis->categoriesLabels();
  // Positions 0, 4, 8 up to 48 make 13 names, which lies within the bounds of 8 and 16.
  EXPECT_LE(named.size(), 16);
  EXPECT_GE(named.size(), 8);
  EXPECT_EQ(named.front(), QStringLiteral("2 %"));
  EXPECT_EQ(axis->endValue(named.front()), 0);
  // Position 4 is the fifth level from the bottom, "10 %", because the levels rise by two from "2
  // %" at position 0.
  EXPECT_EQ(axis->endValue(named[1]), 4) << "every fourth level";
  // Bars are centred on the positions 0 to 48, so half a step is added at both ends to leave the
  // outermost bars their full width.
  EXPECT_DOUBLE_EQ(axis->min(), -0.5);
  EXPECT_DOUBLE_EQ(axis->max(), 48.5);
  EXPECT_EQ(axis->titleText(), QStringLiteral("Confidence level"));
  delete frame;
}

}  // namespace
}  // namespace quillon::test
