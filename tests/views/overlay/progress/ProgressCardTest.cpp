// The progress card over the sample portfolio: what it shows for the three kinds of node it is
// made for, the marker rules while the mouse moves over the event list, and its lifetime against
// the delayed repaint of a cleared marker.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <memory>
#include <vector>

#include "views/overlay/progress/ProgressTestSupport.h"
#include "views/overlay/progress/TQuillonDataStatusAndReportsSubFrame.h"
#include "views/overlay/progress/TQuillon_ReportActStatusEventListView.h"
#include "views/overlay/progress/TQuillon_DescriptionContent_Progress.h"
#include "views/overlay/progress/TQuillon_ProgressTimeLinePlot.h"

namespace quillon {
namespace {

// Builds the progress card for a node of the sample data and checks its event list, its plot and
// the date marker that links them. The card reads its data in UpdateInfo, so tests that look at
// list or plot contents add work first and then call it. Mouse events of the list arrive in
// OnMouseOverReportIndicateDate, which sets or clears the plot's IndicateDate. One table replays
// sequences of such events, and the last test moves a real mouse pointer over a row instead.
class ProgressCardTest : public test::ProgressViewsFixture {
 protected:
  // The card has no Qt parent, so the returned pointer is its sole owner. Its exit callback refers
  // to the fixture, which the card must not outlive.
  std::unique_ptr<TQuillon_DescriptionContent_Progress> MakeCard(const std::shared_ptr<INorvanePTNode>& Node) {
    auto card = std::make_unique<TQuillon_DescriptionContent_Progress>(nullptr, Node, Store(), [this] { ++exits_; });
    card->resize(700, 700);
    card->show();
    return card;
  }
  int exits_ = 0;
};

TEST_F(ProgressCardTest, StacksTitlePlotAndTheListOfTheNode) {
  auto card = MakeCard(Probe());
  EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("txtTitle"))->text(), QStringLiteral("Progress Overview"));
  EXPECT_EQ(card->PlotScrollBox()->height(), 226);
  // Asks whether the part would show if the card did, so the result depends on its own hidden
  // state and not on the window's.
  EXPECT_FALSE(card->DataStatusAndReports()->findChild<QWidget*>(QStringLiteral("rRightTopBG"))->isVisibleTo(card.get()));
  AddWork(test::ProbeMonday(), 2, "SB");
  card->UpdateInfo();
  EXPECT_EQ(card->DataStatusAndReports()->ShownNode(), Probe());
  EXPECT_EQ(card->DataStatusAndReports()->EventPopulation()->TotalCount(), 1);
  EXPECT_FALSE(card->PlotScrollBox()->CumulativeWorkList().empty());
  EXPECT_EQ(exits_, 0);  // kept for the overlay, never called by the card
}

// A milestone has no list, so ShownNode() stays null. The plot is still updated and falls back to
// a start 120 days before now with a single tick.
TEST_F(ProgressCardTest, ANodeOfAnotherKindLeavesTheListAndStillUpdatesThePlot) {
  auto card = MakeCard(station_.FindNode("Beta release"));
  card->UpdateInfo();
  EXPECT_EQ(card->DataStatusAndReports()->ShownNode(), nullptr);
  EXPECT_DOUBLE_EQ(card->PlotScrollBox()->BaseInfo().StartDate, Now() - 120);
  EXPECT_EQ(card->PlotScrollBox()->ScaleTicks().size(), 1u);
}

// Mouse-over events in order and the marked date after each (0: none).
struct TCardMarkerStep {
  // True when the mouse enters an entry, false when it leaves.
  bool Show;
  // Ids of the entry; one is set in each step and the other two are 0, which tells the kinds
  // apart.
  int32_t Work, Report, Risk;
  TDateTime Date;
  TDateTime Marked;
};
struct TCardMarkerCase {
  const char* Name;
  std::vector<TCardMarkerStep> Steps;
};

class ProgressCardMarkerTest : public ProgressCardTest, public ::testing::WithParamInterface<TCardMarkerCase> {};

// The same card takes all steps, since each result depends on the entry marked before.
TEST_P(ProgressCardMarkerTest, MarksTheDayOfTheEntryUnderTheMouse) {
  auto card = MakeCard(Probe());
  for (size_t i = 0; i < GetParam().Steps.size(); ++i) {
    const TCardMarkerStep& s = GetParam().Steps[i];
    card->OnMouseOverReportIndicateDate(s.Show, s.Work, s.Report, s.Risk, s.Date);
    EXPECT_DOUBLE_EQ(card->PlotScrollBox()->IndicateDate, s.Marked) << "after step " << i;
  }
}

// Two different dates, so that a moved mark can be told from one that stayed; neither may be 0,
// which means no mark.
constexpr TDateTime kCardDayA = 46090;
constexpr TDateTime kCardDayB = 46095;

// A leave clears the mark only if it names the marked entry. After work 5 and then report 9 are
// entered, the late leave of work 5 changes nothing and day B stays. The ids decide, not the date:
// leaving risk report 4 keeps the mark of report 3 although both fall on day A.
INSTANTIATE_TEST_SUITE_P(
    Steps, ProgressCardMarkerTest,
    ::testing::Values(
        TCardMarkerCase{"EnterAndLeave", {{true, 5, 0, 0, kCardDayA, kCardDayA}, {false, 5, 0, 0, kCardDayA, 0}}},
        TCardMarkerCase{"MoveToAnotherEntryWithoutLeaving",
                    {{true, 5, 0, 0, kCardDayA, kCardDayA}, {true, 0, 9, 0, kCardDayB, kCardDayB}}},
        TCardMarkerCase{"LeaveOfAnotherEntryKeepsTheMark",
                    {{true, 5, 0, 0, kCardDayA, kCardDayA}, {true, 0, 9, 0, kCardDayB, kCardDayB}, {false, 5, 0, 0, kCardDayA, kCardDayB}}},
        TCardMarkerCase{"LeaveOfTheMarkedUpdate",
                    {{true, 0, 9, 0, kCardDayB, kCardDayB}, {false, 0, 9, 0, kCardDayB, 0}}},
        TCardMarkerCase{"LeaveOfTheMarkedRiskReport",
                    {{true, 0, 0, 3, kCardDayA, kCardDayA}, {false, 0, 0, 4, kCardDayA, kCardDayA}, {false, 0, 0, 3, kCardDayA, 0}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProgressCardTest, ACardFreedRightAfterAMarkWasClearedIsNotRepainted) {
  auto card = MakeCard(Probe());
  card->OnMouseOverReportIndicateDate(true, 5, 0, 0, kCardDayA);
  card->OnMouseOverReportIndicateDate(false, 5, 0, 0, kCardDayA);
  // Frees the card before the event loop runs again, while the repaint is still pending.
  card.reset();
  QTest::qWait(60);  // the 20 ms repaint would have come by now
  // Nothing is left to compare: the test passes by getting here without a crash.
  SUCCEED();
}

TEST_F(ProgressCardTest, TheListReportsTheMouseToThePlot) {
  AddWork(test::ProbeMonday(), 2, "SB");
  auto card = MakeCard(Probe());
  card->UpdateInfo();
  auto* population = card->DataStatusAndReports()->EventPopulation();
  auto* view = population->ListView();
  // Stops before the row is indexed below, which needs at least one shown row.
  ASSERT_EQ(population->ShownRows().size(), 1u);
  QTest::mouseMove(view, view->RowRect(population->ShownRows()[0]).center().toPoint());
  EXPECT_DOUBLE_EQ(card->PlotScrollBox()->IndicateDate, test::ProbeMonday());
}

}  // namespace
}  // namespace quillon
