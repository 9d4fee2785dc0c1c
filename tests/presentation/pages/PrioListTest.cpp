// The presentation priority list over the sample portfolio: rows numbered 1 … n from the
// scheduler's priority points (again on Ctrl+R), the headings and every row's figures inside the
// page, a row click showing its project in place of the timeline and back, the deadline status
// texts, the timeline's zoom and pan steps, and a scheduler run in progress stopped when the page
// is shown.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "fixture/PlanFixture.h"
#include "model/plan/TNorvaneMilestonesItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/drawing/TPresentationDrawTimeline.h"
#include "presentation/elements/PresentationShapeShadowEffect.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/pages/common/PresentationTimelineSteps.h"
#include "presentation/pages/priolist/PrioListRowFigures.h"
#include "presentation/pages/priolist/TPresentationMode_PrioList.h"
#include "presentation/pages/priolist/TPresentationMode_PrioListElement.h"
#include "presentation/pages/priolist/TPresentationMode_PrioListTimeLine.h"
#include "presentation/pages/project/TPresentationModeShowProject.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/support/LargestImageDifference.h"
#include "presentation/support/PresentationWindowFixture.h"
#include "presentation/window/TPresentationMode_Form.h"
#include "presentation/window/TPresentationView_Ctrl.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/overlay/TDescriptionOverlay.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

namespace quillon::test {
namespace {

using PrioList = PresentationWindowFixture;

TEST_F(PrioList, NumbersTheRowsFromOneAndAgainOnCtrlR) {
  Open(pvtPrioPoints);
  TPresentationMode_PrioList& page = *Ctrl().PrioList();
  const auto& rows = page.PrioListElements();
  ASSERT_EQ(static_cast<int>(rows.size()), scheduler->PrioPointCount);
  ASSERT_GE(rows.size(), 2u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->Priority(), static_cast<int>(i + 1));
    EXPECT_EQ(rows[i]->PriorityLabel()->text(), QString::number(i + 1));
  }
  const int updates = page.UpdateCount();
  QTest::keyClick(Window(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(page.UpdateCount(), updates + 1);
  for (size_t i = 0; i < page.PrioListElements().size(); ++i)
    EXPECT_EQ(page.PrioListElements()[i]->Priority(), static_cast<int>(i + 1));
}

// The timeline is fitted to its own width once it has one: after the first showing, after Ctrl+R
// and after coming back from another page; a zoom by the user stays until Home.
TEST_F(PrioList, TheTimelineOpensFittedToItsWidth) {
  // As a scheduler run leaves them: the priority points done within about four months.
  int points = 0;
  for (const auto& milestone : sample->Station->Registry->GetMilestonesList())
    if (milestone && milestone->GetPriopoint()) milestone->SetDateDone_P90(std::floor(Today()) + 60 + 5 * points++);
  ASSERT_GT(points, 0);
  Open(pvtPrioPoints);
  const auto fitted = [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const TPresentationMode_PrioListTimeLine* timeline = Ctrl().PrioList()->PrioListTimeLine();
    EXPECT_GT(timeline->width(), 300);
    EXPECT_GT(timeline->MaxX, 0);
    const double expected = std::clamp(std::floor(timeline->width() / timeline->MaxX), 1.0, 20.0);
    return timeline->GetPixelsPerDay() == expected && timeline->LumioPan.x() == 0;
  };
  EXPECT_TRUE(fitted()) << Ctrl().PrioList()->PrioListTimeLine()->GetPixelsPerDay();
  QTest::keyClick(Window(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_TRUE(fitted()) << "after Ctrl+R";
  Open(pvtPrjReports);
  Open(pvtPrioPoints);
  EXPECT_TRUE(fitted()) << "after another page";

  QTest::keyClick(Window(), Qt::Key_Plus);
  const double zoomed = Ctrl().PrioList()->PrioListTimeLine()->GetPixelsPerDay();
  Window()->resize(Window()->width() - 100, Window()->height());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_EQ(Ctrl().PrioList()->PrioListTimeLine()->GetPixelsPerDay(), zoomed);
  QTest::keyClick(Window(), Qt::Key_Home);
  EXPECT_TRUE(fitted()) << "after Home";
}

// A project or milestone name longer than its column ends in "…" instead of running into the next
// column; the whole name stays with the label; the headings lie whole inside the page, which grows
// with the text. At the usual text size and two steps up.
TEST_F(PrioList, NamesTooLongForTheirColumnEndInAnEllipsisAndHeadingsStayWhole) {
  Open(pvtPrioPoints);
  TPresentationMode_PrioList& page = *Ctrl().PrioList();
  int elided = 0;
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    if (step > 0) QTest::keyClick(Window(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    // The page grows with the text; every heading lies whole inside it.
    const double scale = Ctrl().GetPresentationStyle()->TextScale();
    EXPECT_EQ(page.width(), std::lround(TPresentationMode_PrioList::kListWidth * scale));
    for (auto* heading : page.TopLayout()->findChildren<TNorvanePresentationStyledBaseText*>()) {
      SCOPED_TRACE(heading->text().toStdString());
      EXPECT_GE(heading->x(), 0);
      EXPECT_LE(heading->x() + heading->width(), page.width());
      // The work sums' headings wrap to two lines.
      const QRect room = heading->contentsRect();
      const QRect needed =
          QFontMetrics(heading->font()).boundingRect(room, Qt::TextWordWrap | heading->alignment(), heading->text());
      EXPECT_LE(needed.width(), room.width());
      EXPECT_LE(needed.height(), room.height());
    }
    for (auto* row : page.PrioListElements()) {
      for (auto* label : row->findChildren<TNorvanePresentationStyledBaseText*>()) {
        SCOPED_TRACE(label->FullText().toStdString());
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width());
        if (label->text() != label->FullText()) {
          EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
          ++elided;
        }
      }
    }
  }
  // The sample portfolio has names that do not fit.
  EXPECT_GT(elided, 0);
}

// Every heading and every figure of every row lies whole inside the page, the three work sums
// included, at the usual text size and at twice it or just above (the first step of the window's
// text-size keys that reaches it).
TEST_F(PrioList, HeadingsAndFiguresStayWholeInsideThePage) {
  Open(pvtPrioPoints);
  TPresentationMode_PrioList& page = *Ctrl().PrioList();
  TNorvanePresentationStyle& style = *Ctrl().GetPresentationStyle();
  // A window as wide as a usual screen, which has room for the page at twice the text size.
  Window()->resize(1600, 1000);
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    ASSERT_TRUE(EnlargeTextTo(scale));
    QApplication::processEvents();
    EXPECT_EQ(page.width(), std::lround(TPresentationMode_PrioList::kListWidth * style.TextScale()));
    // Across the page and, for a row's labels, inside the row that clips them.
    const auto expectInside = [&](const QWidget& label) {
      const int left = label.mapTo(&page, QPoint(0, 0)).x();
      EXPECT_GE(left, 0);
      EXPECT_LE(left + label.width(), page.width());
      EXPECT_GE(label.x(), 0);
      EXPECT_LE(label.x() + label.width(), label.parentWidget()->width());
    };
    const auto headings = page.TopLayout()->findChildren<TNorvanePresentationStyledBaseText*>();
    EXPECT_EQ(headings.size(), 6);
    for (auto* heading : headings) {
      SCOPED_TRACE(heading->text().toStdString());
      expectInside(*heading);
      const QRect room = heading->contentsRect();
      const QRect needed =
          QFontMetrics(heading->font()).boundingRect(room, Qt::TextWordWrap | heading->alignment(), heading->text());
      EXPECT_LE(needed.width(), room.width());
      EXPECT_LE(needed.height(), room.height());
    }
    const auto& rows = page.PrioListElements();
    ASSERT_FALSE(rows.empty());
    for (auto* row : rows) {
      for (auto* label : row->findChildren<TNorvanePresentationStyledBaseText*>()) {
        SCOPED_TRACE(label->FullText().toStdString());
        expectInside(*label);
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width());
      }
      // The work sums are shown in full, as hours.
      for (QLabel* figure : row->WorkSumLabels()) {
        ASSERT_NE(figure, nullptr);
        SCOPED_TRACE(figure->text().toStdString());
        EXPECT_TRUE(figure->isVisible());
        EXPECT_TRUE(figure->text().endsWith(QStringLiteral(" h")));
        expectInside(*figure);
        EXPECT_LE(QFontMetrics(figure->font()).horizontalAdvance(figure->text()), figure->contentsRect().width());
      }
    }
  }
}

// The rows' white text stands on the styled panel; a scroll area fills its content with the
// window's light ground unless told not to, which made the list unreadable in the program.
TEST_F(PrioList, TheListLetsThePanelShowThrough) {
  Open(pvtPrioPoints);
  TPresentationMode_PrioList& page = *Ctrl().PrioList();
  ASSERT_NE(page.ScrollBox()->widget(), nullptr);
  EXPECT_FALSE(page.ScrollBox()->widget()->autoFillBackground());
  EXPECT_FALSE(page.ScrollBox()->viewport()->autoFillBackground());
}

TEST_F(PrioList, ARowClickShowsItsProjectAndASecondClickTheTimeline) {
  Open(pvtPrioPoints);
  TPresentationMode_PrioList& page = *Ctrl().PrioList();
  ASSERT_NE(page.PrioListTimeLine(), nullptr);
  EXPECT_TRUE(page.PrioListTimeLine()->isVisible());
  auto* a = page.PrioListElements()[0];
  auto* b = page.PrioListElements()[1];
  EXPECT_FALSE(page.PrioListTimeLine()->grab().isNull());
  EXPECT_FALSE(page.grab().isNull());
  QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_TRUE(a->IsSelected());
  EXPECT_FALSE(page.PrioListTimeLine()->isVisible());
  EXPECT_EQ(Ctrl().GetShownProjectNode(), a->ProjectNode());
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  EXPECT_EQ(Ctrl().GetShownProjectNode(), b->ProjectNode());
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_FALSE(b->IsSelected());
  EXPECT_TRUE(page.PrioListTimeLine()->isVisible());
  EXPECT_EQ(Ctrl().GetShownProjectNode(), nullptr);
  // Escape with nothing selected still shows the timeline.
  QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(100, 10));
  QTest::keyClick(Window(), Qt::Key_Escape);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(page.PrioListTimeLine()->isVisible());
}

// The pointer moving over the rows lights one row after the other: the list and the timeline draw
// again only the rows whose highlight changed, into their kept pictures, and each panel then looks
// as it does drawn afresh.
TEST_F(PrioList, AHoverRedrawsOnlyTheRowsItChangesAndThePanelsLookAsDrawnAfresh) {
  Open(pvtPrioPoints);
  TPresentationMode_PrioList& page = *Ctrl().PrioList();
  TPresentationMode_PrioListTimeLine& line = *page.PrioListTimeLine();
  const auto& rows = page.PrioListElements();
  ASSERT_GE(rows.size(), 2u);
  QSignalSpy repaints(&ZephraSymbolHighlight(), &TNorvaneZephraSymbolHelper_Highlight::HighlightRepaint);
  struct Step {
    const char* What;
    int Row;  // -1: the pointer off the list
  };
  const TPresentationShapeShadowEffect& listPicture = *page.Shadow();
  const TPresentationShapeShadowEffect& linePicture = *line.Shadow();
  QTest::mouseMove(Window(), QPoint(2, Window()->height() - 2));
  QTRY_VERIFY_WITH_TIMEOUT(listPicture.PictureRenders() > 0 && linePicture.PictureRenders() > 0, 10000);
  for (const Step& step : {Step{"first row", 0}, Step{"second row", 1}, Step{"off the list", -1}}) {
    SCOPED_TRACE(step.What);
    const QImage listBefore = page.grab().toImage();
    const int listRenders = listPicture.PictureRenders(), lineRenders = linePicture.PictureRenders();
    const int listParts = listPicture.PartRenders(), lineParts = linePicture.PartRenders();
    const int repaintsBefore = static_cast<int>(repaints.count());
    const QPoint at = step.Row < 0 ? QPoint(2, Window()->height() - 2)
                                   : rows[static_cast<size_t>(step.Row)]->mapTo(Window(), QPoint(150, 10));
    QTest::mouseMove(Window(), at);
    QTRY_VERIFY_WITH_TIMEOUT(repaints.count() > repaintsBefore, 10000);
    // The window paints the rows' places from the kept pictures with the two rows drawn again.
    QTRY_VERIFY_WITH_TIMEOUT(listPicture.PartRenders() > listParts && linePicture.PartRenders() > lineParts, 10000);
    EXPECT_EQ(listPicture.PictureRenders(), listRenders);
    EXPECT_EQ(linePicture.PictureRenders(), lineRenders);
    const QImage listAfter = page.grab().toImage();
    const QImage lineAfter = line.grab().toImage();
    EXPECT_GT(LargestImageDifference(listAfter, listBefore), 0) << "the highlight shows";
    // Drawn afresh: the panels asked to repaint whole.
    page.update();
    line.update();
    EXPECT_EQ(LargestImageDifference(page.grab().toImage(), listAfter), 0);
    EXPECT_EQ(LargestImageDifference(line.grab().toImage(), lineAfter), 0);
    EXPECT_GT(listPicture.PictureRenders(), listRenders);
  }
}

TEST_F(PrioList, ARightClickOpensTheMilestonesDescriptionCard) {
  Open(pvtPrioPoints);
  auto* row = Ctrl().PrioList()->PrioListElements().front();
  QTest::mouseClick(row, Qt::RightButton, {}, QPoint(100, 10));
  ASSERT_NE(Ctrl().LocalDescriptionOverlay(), nullptr);
  EXPECT_TRUE(Ctrl().LocalDescriptionOverlay()->isVisible());
  EXPECT_EQ(Ctrl().LocalDescriptionOverlay()->ActiveNode(), row->MilestoneNode());
  EXPECT_FALSE(row->IsSelected());
}

TEST_F(PrioList, ShowingThePageStopsARunningSchedulerRun) {
  scheduler->RunPortfolioInBackground(Today(), 0, [](float) {});
  Open(pvtPrioPoints);
  EXPECT_FALSE(scheduler->GetBGJobActive());
  // Hidden and shown again: rebuilt.
  const int updates = Ctrl().PrioList()->UpdateCount();
  Open(pvtTeamOverview);
  Open(pvtPrioPoints);
  EXPECT_EQ(Ctrl().PrioList()->UpdateCount(), updates + 1);
}

// The deadline status of a milestone with a deadline, today being 46000.
struct StatusCase {
  const char* Name;
  double Deadline;
  float Probability;
  double Expected;
  const char* Text;
};

class PrioListDeadlineStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(PrioListDeadlineStatus, ReadsAsTheRowShowsIt) {
  const StatusCase& Case = GetParam();
  auto plan = TPlanFixture::Create();
  auto milestone = plan->AddMilestone({.Name = "M"});
  milestone->SetDeadline(true);
  milestone->SetDeadlineDate(Case.Deadline);
  milestone->SetDeadlineProbability(Case.Probability);
  milestone->SetDateDone_Exp(Case.Expected);
  EXPECT_EQ(PrioListDeadlineStatusText(*milestone, 46000), QString::fromUtf8(Case.Text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrioListDeadlineStatus,
    ::testing::Values(StatusCase{"BeforeTodayIsLateWhateverTheChance", 45999, 0.9f, 45990, "Late"},
                      StatusCase{"DueTodayIsNotLate", 46000, 0.5f, 46000, "50 %"},
                      StatusCase{"CertainShowsAHundred", 46010, 1.0f, 46000, "100 %"},
                      StatusCase{"WithoutAChanceTheDaysLate", 46010, -1.0f, 46012.4, "+2 d"},
                      StatusCase{"OnTimeWithoutAChanceShowsNothing", 46010, -1.0f, 46010, ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct ZoomCase {
  const char* Name;
  double From;
  int Delta;
  double To;
};

class PresentationZoom : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(PresentationZoom, StepsByHalfBelowThreeAndByOneAbove) {
  EXPECT_DOUBLE_EQ(PresentationZoomStep(GetParam().From, GetParam().Delta), GetParam().To);
}

INSTANTIATE_TEST_SUITE_P(Cases, PresentationZoom,
                         ::testing::Values(ZoomCase{"OutFromThreeAndAHalf", 3.5, -1, 2.5},
                                           ZoomCase{"OutFromThree", 3, -1, 2.5},
                                           ZoomCase{"InFromTwoAndAHalf", 2.5, 1, 3},
                                           ZoomCase{"InFromThree", 3, 1, 4},
                                           ZoomCase{"NeverBelowOne", 1, -1, 1},
                                           ZoomCase{"NeverAboveTwenty", 20, 1, 20},
                                           ZoomCase{"NoNotchNoChange", 7, 0, 7}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PresentationPanSteps, AreAMonthAWeekOrADayAndCtrlTriples) {
  EXPECT_DOUBLE_EQ(PresentationPanStep(3, false), 90);
  EXPECT_DOUBLE_EQ(PresentationPanStep(10, false), 70);
  EXPECT_DOUBLE_EQ(PresentationPanStep(20, false), 20);
  EXPECT_DOUBLE_EQ(PresentationPanStep(10, true), 210);
  EXPECT_DOUBLE_EQ(PresentationTextScaleBump(1.0, 2.5), 2.5);
  EXPECT_DOUBLE_EQ(PresentationTextScaleBump(1.0, 1.2), 1.5);
  EXPECT_DOUBLE_EQ(PresentationTextScaleBump(3.0, 4.0), 4);
  EXPECT_DOUBLE_EQ(PresentationTextScaleBump(1.0, 1.0), 1);
}

TEST_F(PrioList, TheTimelineKeysPanAndZoomWithinTheirLimits) {
  Open(pvtPrioPoints);
  TPresentationMode_PrioListTimeLine& line = *Ctrl().PrioList()->PrioListTimeLine();
  line.SetPixelsPerDay(10);
  line.LumioPan = QPointF(-500, 0);
  QTest::keyClick(Window(), Qt::Key_Right);
  EXPECT_DOUBLE_EQ(line.LumioPan.x(), -430);
  QTest::keyClick(Window(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(line.LumioPan.x(), -640);
  // Right of today nothing more.
  line.LumioPan = QPointF(-20, 0);
  QTest::keyClick(Window(), Qt::Key_Right);
  EXPECT_DOUBLE_EQ(line.LumioPan.x(), 0);
  line.SetPixelsPerDay(3.5);
  QTest::keyClick(Window(), Qt::Key_Minus, Qt::NoModifier);
  EXPECT_DOUBLE_EQ(line.GetPixelsPerDay(), 2.5);
}

// Each row's symbol in the timeline panel carries the priority point's marker (the list itself
// shows none) and grows with the text: twice the text, twice the symbol. The base shape is
// outlined where the plan style strokes milestones.
TEST_F(PrioList, TheTimelineSymbolCarriesThePriorityMarkerAndFollowsTheTextSize) {
  Open(pvtPrioPoints);
  TPresentationMode_PrioList& page = *Ctrl().PrioList();
  const TNVisualPlanModelStyle& visual = Ctrl().GetVisualStyleSettings();
  ASSERT_FALSE(page.PrioListElements().empty());
  for (auto* row : page.PrioListElements()) {
    const bool marked = row->MilestoneItem()->GetPriopoint() && !row->MilestoneItem()->GetStartpoint();
    EXPECT_EQ(!row->MilestonePrioPointShape().isEmpty(), marked);
    if (marked) EXPECT_EQ(row->MilestonePrioPointColor().rgba(), visual.MilestonePrioPointColor);
    EXPECT_EQ(row->MilestoneBasePen().style() != Qt::NoPen, visual.MilestoneUseStroke);
  }
  auto* row = page.PrioListElements().front();
  ASSERT_FALSE(row->MilestonePrioPointShape().isEmpty());
  const double unitWidth = row->MilestoneBaseShapePath().boundingRect().width();
  EXPECT_NEAR(unitWidth, 20, 1);
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    row->SetTextScale(scale);
    const QTransform symbol = row->TimelineSymbolMatrix(0);
    EXPECT_NEAR(symbol.mapRect(row->MilestoneBaseShapePath().boundingRect()).width(), unitWidth * scale, 1e-6);
    // Drawn: the middle of the marker shows its colour (over the symbol where the colour is not
    // opaque; without the marker it would show the symbol's inner mark or body).
    // The picture shifted so that the symbol's middle lies in it, wherever the date puts it.
    const QPoint middle = symbol.map(row->MilestonePrioPointShape().boundingRect().center()).toPoint();
    const QPoint shift = QPoint(100, 100) - middle;
    QImage picture(200, 200, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    {
      QPainter painter(&picture);
      painter.translate(shift);
      row->DrawElement(painter, 0);
    }
    const QColor drawn = picture.pixelColor(middle + shift);
    const QColor marker = row->MilestonePrioPointColor();
    EXPECT_LE(std::max({std::abs(drawn.red() - marker.red()), std::abs(drawn.green() - marker.green()),
                        std::abs(drawn.blue() - marker.blue())}),
              80);
  }
}

// The date axis is drawn at the timeline's scale and pan, from today, over the working calendar.
TEST_F(PrioList, TheTimelinesDateAxisFollowsItsScaleAndPan) {
  Open(pvtPrioPoints);
  TPresentationMode_PrioListTimeLine& line = *Ctrl().PrioList()->PrioListTimeLine();
  struct Case {
    double pixelsPerDay;
    double pan;
    double axisOffset;
  };
  for (const Case& c : {Case{10, -500, -500}, Case{2.5, -40, -40}, Case{20, 30, 0}}) {
    line.SetPixelsPerDay(c.pixelsPerDay);
    line.LumioPan = QPointF(c.pan, 0);
    line.update();  // the pan is a plain field: who sets it asks for the repaint, as the page's keys do
    ASSERT_FALSE(line.grab().isNull());
    const TPresentationDrawTimeline& axis = line.DateAxis();
    EXPECT_DOUBLE_EQ(axis.PixelsPerDay(), c.pixelsPerDay);
    EXPECT_DOUBLE_EQ(axis.Offset.x(), c.axisOffset);
    EXPECT_DOUBLE_EQ(axis.XOfDate(axis.StartDate + 10), c.axisOffset + 10 * c.pixelsPerDay);
  }
  EXPECT_EQ(line.DateAxis().StartDate, std::floor(Today()));
  EXPECT_FALSE(line.DateAxis().DaysBGColorType.empty());
}

}  // namespace
}  // namespace quillon::test
