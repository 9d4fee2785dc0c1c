// The status event list over the sample portfolio on a real SQLite file: the date order and the
// work done of status updates, the five views, the sums and the multi-row selection driven with real
// mouse clicks, the lists over larger nodes and the id collectors behind them.

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QTest>

#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/overlay/progress/TQuillon_ReportActStatusEventListView.h"
#include "views/overlay/progress/TQuillon_ReportActStatusEventPopulation.h"
#include "views/overlay/progress/TQuillon_ReportActStatusIdCollectors.h"
#include "views/overlay/progress/TQuillon_ReportActStatusReportEvent.h"
#include "views/overlay/progress/TQuillon_ReportActStatusRiskEvent.h"
#include "views/overlay/progress/ProgressTestSupport.h"

namespace quillon {
namespace {

using test::ProbeMonday;
using TEvtListKind = TQuillon_ReportActStatusEventKind;

// A row as the tests name it: "U" a status update, "R" a risk report, otherwise the work's hours
// and reporter ("3 SB").
std::string EvtListDescribe(const TQuillon_ReportActStatusEventItem& Row) {
  // The kind is settled first, so update and risk rows return here and the hours and initials are
  // read for work rows alone.
  if (Row.Kind() == TEvtListKind::Report) return "U";
  if (Row.Kind() == TEvtListKind::Risk) return "R";
  std::string hours = std::to_string(Row.Hours());
  // std::to_string writes a float with six decimals, so 1.5 arrives as "1.500000" and becomes
  // "1.5", while 3 arrives as "3.000000" and becomes "3.", whose dot the next line drops. The
  // search stops at the dot at the latest, so the zero of "10.000000" survives and the text
  // becomes "10".
  hours.erase(hours.find_last_not_of('0') + 1);
  if (hours.back() == '.') hours.pop_back();
  return hours + " " + Row.DeveloperInitials;
}

// Keeps the order of the rows, so comparing the result with a literal list checks the sorting as
// well as the content.
std::vector<std::string> EvtListDescribe(const std::vector<TQuillon_ReportActStatusEventItem*>& Rows) {
  std::vector<std::string> out;
  for (const auto* row : Rows) out.push_back(EvtListDescribe(*row));
  return out;
}

// Runs each test on its own population inside a real scroll area. Tests add work and updates
// through the base fixture, build a list with one of the ShowListFor calls, and then read the
// shown rows, the sums or the selection. Rows added to the store after a list was built are not
// expected in it, so the tests add their data first.
class StatusEventListTest : public test::ProgressViewsFixture {
 protected:
  void SetUp() override {
    // The base goes first because the population built below is handed the base's store and sample
    // tree.
    test::ProgressViewsFixture::SetUp();
    host_.resize(700, 400);
    population_ = std::make_unique<TQuillon_ReportActStatusEventPopulation>(&host_, Store(), station_.Tree());
    // The reported values are ignored; the counter just lets a test see whether a call led to
    // another report.
    population_->OnSumsUpdate = [this](float, int32_t, float, int32_t, int32_t) { ++sumsReported_; };
    host_.show();
  }

  // Clicks the shown row at Index with Button and Modifiers through the list's widget.
  void Click(size_t Index, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    auto* view = population_->ListView();
    const auto rows = population_->ShownRows();
    // The rows are fetched anew for each click, so Index refers to the list as it stands now,
    // after any view change. A failing ASSERT leaves this helper but not the calling test, which
    // goes on to its own checks.
    ASSERT_LT(Index, rows.size());
    // RowRect is used in the view's own coordinates, the ones QTest::mouseClick expects for the
    // widget it is given.
    const QRectF rect = view->RowRect(rows[Index]);
    QTest::mouseClick(view, Button, Modifiers, rect.center().toPoint());
  }

  // Declared before population_, which holds a pointer to it: members are destroyed in reverse
  // order, so the population goes while its host still exists.
  QScrollArea host_;
  std::unique_ptr<TQuillon_ReportActStatusEventPopulation> population_;
  int sumsReported_ = 0;
};

TEST_F(StatusEventListTest, AnUpdateAfterTwoDaysOfWorkComesFirstAndCountsTheWorkBeforeIt) {
  AddWork(ProbeMonday(), 3, "SB");
  AddWork(ProbeMonday(), 5, "SB");
  AddUpdate(ProbeMonday() + 1, 10, 20);
  population_->ShowListFor(Probe());

  // The newest day comes first. Within Monday the larger hours lead: 3 h was added before 5 h yet
  // stands below it, while the selection tests add 2, 1.5 and 1 h in falling order and see that
  // order kept.
  EXPECT_EQ(EvtListDescribe(population_->ShownRows()), (std::vector<std::string>{"U", "5 SB", "3 SB"}));
  // The cast relies on the row being of kind Report, which the "U" expected in first place stands
  // for.
  const auto& update = static_cast<const TQuillon_ReportActStatusReportEvent&>(*population_->ShownRows()[0]);
  // Both pieces of Monday's work precede the Tuesday update, so 3 + 5 = 8 h. The same figure has
  // to reach the plot data on the next line, which is a separate field.
  EXPECT_FLOAT_EQ(update.WorkDone, 8);
  EXPECT_FLOAT_EQ(update.InfoPlotData.WorkDone, 8);
  EXPECT_TRUE(update.InfoPlotData.DrawPlot);
  // Expected left: the minimum plus the exponential mean (20 - 10) x 0.8305835.
  EXPECT_NEAR(update.InfoPlotData.LeftExp, 18.305835, 1e-4);
  // The 90th percentile scales with the same spread as the mean: (20 - 10) x 1.9124892 = 19.124892
  // on top of the minimum of 10.
  EXPECT_NEAR(update.InfoPlotData.P90, 10 + 19.124892, 1e-3);
  EXPECT_FLOAT_EQ(population_->TotalSum(), 8);
  // Sum and count cover work rows; the update is left out of both and is counted by CountReports
  // instead.
  EXPECT_EQ(population_->TotalCount(), 2);
  EXPECT_EQ(population_->CountReports(), 1);
}

TEST_F(StatusEventListTest, WorkOfTheUpdatesDayComesBeforeItAndIsNotCounted) {
  AddWork(ProbeMonday(), 4, "SB");
  AddWork(ProbeMonday() + 1, 2, "SB");
  AddUpdate(ProbeMonday() + 1, 6, 9);
  population_->ShowListFor(Probe());

  // The 2 h and the update share Tuesday. In a list that runs from new to old, standing above the
  // update means being treated as later than it.
  EXPECT_EQ(EvtListDescribe(population_->ShownRows()), (std::vector<std::string>{"2 SB", "U", "4 SB"}));
  const auto& update = static_cast<const TQuillon_ReportActStatusReportEvent&>(*population_->ShownRows()[1]);
  // Monday's 4 h alone. Counting Tuesday's work as well would give 6.
  EXPECT_FLOAT_EQ(update.WorkDone, 4);
}

// The probe's history for the views: two people's work with comments on two days, and an update.
struct TEvtListViewCase {
  const char* Name;
  TQuillon_ReportActStatusListTypes Type;
  // The expected rows from top to bottom, in the notation of EvtListDescribe.
  std::vector<std::string> Rows;
};

// The base fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class StatusEventListViewTest : public StatusEventListTest, public ::testing::WithParamInterface<TEvtListViewCase> {
 protected:
  // The comments are chosen so that their alphabetical order, Alpha, beta, coding, differs from
  // the date order: JH's work is the newest but has the last comment. The initials JH, OS, SB
  // happen to follow the date order, so the views by date and by person expect the same list.
  void AddHistory() {
    AddWork(ProbeMonday(), 1.5, "SB", "beta tests");
    AddWork(ProbeMonday(), 2, "OS", "Alpha review");
    AddWork(ProbeMonday() + 2, 3, "JH", "coding");
    AddUpdate(ProbeMonday() + 1, 10, 20);
  }
};

TEST_P(StatusEventListViewTest, ShowsItsKindsOfRowsInItsOrder) {
  AddHistory();
  // Built in the mixed view, then switched.
  population_->ShowListFor(Probe());
  // A view can be reached by switching an existing list or by building the list while the view is
  // chosen. Both paths must agree, so the same expectation is checked after each.
  population_->ChangeListViewType(GetParam().Type);
  EXPECT_EQ(EvtListDescribe(population_->ShownRows()), GetParam().Rows);
  // Rows that a view leaves out must also be gone from the widget, not just from ShownRows: for
  // UpdatesOnly the widget holds one row out of the four.
  EXPECT_EQ(population_->ListView()->Rows().size(), GetParam().Rows.size());
  // Built in the view itself: the same rows in the same order.
  population_->ShowListFor(Probe());
  EXPECT_EQ(EvtListDescribe(population_->ShownRows()), GetParam().Rows);
}

// In the mixed view JH's Wednesday work leads, Tuesday's update follows, and Monday's two rows
// close the list with 2 h above 1.5 h. The three work views drop the update, and the last view
// keeps nothing else.
INSTANTIATE_TEST_SUITE_P(
    Views, StatusEventListViewTest,
    ::testing::Values(
        TEvtListViewCase{"WorkAndUpdates", RASLT_Mixed, {"3 JH", "U", "2 OS", "1.5 SB"}},
        TEvtListViewCase{"WorkByDate", RASLT_Work, {"3 JH", "2 OS", "1.5 SB"}},
        TEvtListViewCase{"WorkByPerson", RASLT_WorkDeveloper, {"3 JH", "2 OS", "1.5 SB"}},
        TEvtListViewCase{"WorkByComment", RASLT_WorkComment, {"2 OS", "1.5 SB", "3 JH"}},
        TEvtListViewCase{"UpdatesOnly", RASLT_Report, {"U"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StatusEventListTest, AViewChangeClearsTheSelectionAndKeepsTheSums) {
  AddWork(ProbeMonday(), 1.5, "SB");
  AddWork(ProbeMonday(), 2, "SB");
  population_->ShowListFor(Probe());
  Click(0, Qt::LeftButton);
  // Proves that the click did select a row; without it the zero after the view change would show
  // nothing.
  ASSERT_EQ(population_->CountSelected(), 1);
  population_->ChangeListViewType(RASLT_Work);
  EXPECT_EQ(population_->CountSelected(), 0);
  EXPECT_EQ(population_->SelectedItem(), nullptr);
  // The total belongs to the listed work, 1.5 + 2, and not to the selection, so clearing the
  // selection leaves it alone.
  EXPECT_FLOAT_EQ(population_->TotalSum(), 3.5);
  // Taken after the first change, which may itself report sums, so that the comparison covers just
  // the repeated call.
  const int reported = sumsReported_;
  population_->ChangeListViewType(RASLT_Work);  // unchanged: nothing happens
  EXPECT_EQ(sumsReported_, reported);
}

// A sequence of clicks on the shown rows and the selection after each.
struct TEvtListClick {
  // Index into the shown rows, counted from 0 at the top.
  size_t Row;
  Qt::MouseButton Button;
  Qt::KeyboardModifiers Modifiers;
  // Selected hours and number of selected rows once this click is done, so the state carries over
  // from the clicks before it.
  float Selected;
  int32_t Count;
};
struct TEvtListSelectionCase {
  const char* Name;
  std::vector<TEvtListClick> Clicks;
};

class StatusEventSelectionTest : public StatusEventListTest, public ::testing::WithParamInterface<TEvtListSelectionCase> {};

TEST_P(StatusEventSelectionTest, SelectsAndSumsLikeAList) {
  // Shown rows: 0 = 4 h (Wednesday), 1 = 2 h, 2 = 1.5 h (Monday), 3 = 1 h.
  AddWork(ProbeMonday(), 2, "SB");
  AddWork(ProbeMonday(), 1.5, "SB");
  AddWork(ProbeMonday(), 1, "SB");
  AddWork(ProbeMonday() + 2, 4, "SB");
  population_->ShowListFor(Probe());
  // The click sequences address rows by index, so the order is pinned before the first click. The
  // hours 4, 2, 1.5 and 1 give a different sum for each possible combination of rows, so a correct
  // sum also proves which rows are selected: 3.5 can only be 2 + 1.5.
  ASSERT_EQ(EvtListDescribe(population_->ShownRows()), (std::vector<std::string>{"4 SB", "2 SB", "1.5 SB", "1 SB"}));
  int clicked = 0;
  population_->OnClickedSomewhere = [&clicked] { ++clicked; };
  for (size_t i = 0; i < GetParam().Clicks.size(); ++i) {
    const TEvtListClick& c = GetParam().Clicks[i];
    Click(c.Row, c.Button, c.Modifiers);
    EXPECT_FLOAT_EQ(population_->TotalSelected(), c.Selected) << "after click " << i;
    EXPECT_EQ(population_->CountSelected(), c.Count) << "after click " << i;
  }
  // The callback is expected once per click whatever the click does to the selection, so the
  // middle button counts too.
  EXPECT_EQ(clicked, static_cast<int>(GetParam().Clicks.size()));
  // At most one row is the active anchor, and it is the anchor the list keeps.
  int active = 0;
  // Checks the flag on the rows against the pointer the population keeps: both have to move
  // together, and once the anchor's row is deselected both have to be empty.
  for (const auto* row : population_->ShownRows()) active += row->ActiveSelected ? 1 : 0;
  EXPECT_EQ(active, population_->SelectedItem() ? 1 : 0);
}

// Shift from row 0 to row 2 gives 4 + 2 + 1.5 = 7.5, and from row 3 up to row 1 gives 1 + 1.5 + 2
// = 4.5. In the case on the anchor itself, the second Ctrl click has moved the anchor to row 3, so
// the Shift click spans that row alone and the sum stays at 5; an anchor left on row 0 would
// select four rows with 8.5. Removing the anchor's row by a right click leaves no anchor, so the
// next Shift click selects just its own row.
INSTANTIATE_TEST_SUITE_P(
    Clicks, StatusEventSelectionTest,
    ::testing::Values(
        TEvtListSelectionCase{"PlainClickSelectsOneRow",
                       {{1, Qt::LeftButton, Qt::NoModifier, 2, 1}, {2, Qt::LeftButton, Qt::NoModifier, 1.5, 1}}},
        TEvtListSelectionCase{"CtrlClickAddsAndRightClickRemoves",
                       {{2, Qt::LeftButton, Qt::ControlModifier, 1.5, 1},
                        {1, Qt::LeftButton, Qt::ControlModifier, 3.5, 2},
                        {2, Qt::RightButton, Qt::NoModifier, 2, 1}}},
        TEvtListSelectionCase{"ShiftClickAddsTheRangeFromTheAnchor",
                       {{0, Qt::LeftButton, Qt::NoModifier, 4, 1}, {2, Qt::LeftButton, Qt::ShiftModifier, 7.5, 3}}},
        TEvtListSelectionCase{"ShiftClickUpwardsAddsTheRangeToo",
                       {{3, Qt::LeftButton, Qt::NoModifier, 1, 1}, {1, Qt::LeftButton, Qt::ShiftModifier, 4.5, 3}}},
        TEvtListSelectionCase{"ShiftClickOnTheAnchorAddsOnlyItself",
                       {{0, Qt::LeftButton, Qt::ControlModifier, 4, 1},
                        {3, Qt::LeftButton, Qt::ControlModifier, 5, 2},
                        {3, Qt::LeftButton, Qt::ShiftModifier, 5, 2}}},
        TEvtListSelectionCase{"ShiftWithoutAnchorActsAsCtrl",
                       {{1, Qt::LeftButton, Qt::ShiftModifier, 2, 1}, {1, Qt::RightButton, Qt::NoModifier, 0, 0},
                        {3, Qt::LeftButton, Qt::ShiftModifier, 1, 1}}},
        TEvtListSelectionCase{"MiddleButtonChangesNothing",
                       {{1, Qt::LeftButton, Qt::NoModifier, 2, 1}, {2, Qt::MiddleButton, Qt::NoModifier, 2, 1}}},
        TEvtListSelectionCase{"PlainClickAfterCtrlClicksDropsTheOthers",
                       {{0, Qt::LeftButton, Qt::ControlModifier, 4, 1},
                        {1, Qt::LeftButton, Qt::ControlModifier, 6, 2},
                        {3, Qt::LeftButton, Qt::NoModifier, 1, 1}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StatusEventListTest, UpAndDownSelectAsClicksOnTheNextRowWould) {
  AddWork(ProbeMonday(), 2, "SB");
  AddWork(ProbeMonday(), 1.5, "SB");
  AddWork(ProbeMonday(), 1, "SB");
  population_->ShowListFor(Probe());
  auto* view = population_->ListView();
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Down);  // no anchor yet: the first row
  EXPECT_FLOAT_EQ(population_->TotalSelected(), 2);
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_FLOAT_EQ(population_->TotalSelected(), 1.5);
  EXPECT_EQ(population_->CountSelected(), 1);
  // Shift keeps the row already selected and adds the next one: 1.5 + 1 = 2.5.
  QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(population_->TotalSelected(), 2.5);
  // There is no row below, yet the key still acts as a plain click on the last row, so the 1.5 h
  // row falls out of the selection.
  QTest::keyClick(view, Qt::Key_Down);  // at the end it stays on the last row
  EXPECT_FLOAT_EQ(population_->TotalSelected(), 1);
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_FLOAT_EQ(population_->TotalSelected(), 1.5);
}

TEST_F(StatusEventListTest, ListsOverAProjectNameTheirRowsAndHideRiskReportsInWorkViews) {
  auto project = station_.FindNode("Sensor Platform 3.0");
  ASSERT_TRUE(project);
  // A person of 0 and a date of 0 set no limit, and the filter lets projects of all states
  // through, so the list covers the whole project.
  population_->ShowListForByAfter(project, 0, TQuillon_ProjectStateFilter::All(), 0);
  const auto rows = population_->ShownRows();
  // The loop below would pass without checking anything if the list were empty.
  ASSERT_FALSE(rows.empty());
  // Not each row is a risk report or has a grouped name, so these flags gather whether at least
  // one such row turned up.
  bool risk = false;
  bool grouped = false;
  for (const auto* row : rows) {
    EXPECT_FALSE(row->ActName.empty()) << EvtListDescribe(*row);
    EXPECT_TRUE(row->ReportsMouseOver);
    risk = risk || row->Kind() == TEvtListKind::Risk;
    grouped = grouped || row->ActName.find(" / ") != std::string::npos;
    if (row->Kind() == TEvtListKind::Report) {
      EXPECT_EQ(static_cast<const TQuillon_ReportActStatusReportEvent*>(row)->UsePaintStyle, 3);
    }
  }
  EXPECT_TRUE(risk);
  EXPECT_TRUE(grouped);

  // A list built while a work view is chosen shows no risk report either (as after a view change).
  population_->ChangeListViewType(RASLT_Work);
  for (const auto* row : population_->ShownRows()) EXPECT_EQ(row->Kind(), TEvtListKind::Work);
  // ShowListForByAfter builds the rows again, and the chosen work view has to hold for the new
  // rows as it did for the old ones.
  population_->ShowListForByAfter(project, 0, TQuillon_ProjectStateFilter::All(), 0);
  ASSERT_FALSE(population_->ShownRows().empty());
  for (const auto* row : population_->ShownRows()) EXPECT_EQ(row->Kind(), TEvtListKind::Work);
}

TEST_F(StatusEventListTest, AfterDateAndPersonNarrowTheList) {
  AddWork(ProbeMonday(), 2, "SB");
  AddWork(ProbeMonday() + 2, 3, "OS");
  AddUpdate(ProbeMonday(), 6, 9);
  // The limit is Tuesday, so Monday's 2 h and Monday's update both drop out and Wednesday's 3 h
  // stay.
  population_->ShowListForByAfter(Probe(), 0, TQuillon_ProjectStateFilter::All(), ProbeMonday() + 1);
  EXPECT_EQ(EvtListDescribe(population_->ShownRows()), (std::vector<std::string>{"3 OS"}));
  // The date limit is off again, so what disappears is due to the person: OS's 3 h go, while the
  // update stays beside SB's work.
  population_->ShowListForByAfter(Probe(), PersonId("SB"), TQuillon_ProjectStateFilter::All(), 0);
  EXPECT_EQ(EvtListDescribe(population_->ShownRows()), (std::vector<std::string>{"2 SB", "U"}));
}

TEST_F(StatusEventListTest, TheRootKeepsOnlyProjectsOfTheChosenStates) {
  TQuillon_ProjectStateFilter active;
  active.Add(PRJSTATUS_ACTIVE);
  TQuillon_ProjectStateFilter done;
  done.Add(PRJSTATUS_DONE);
  // The same checks run for two filters without a common state, so a list that ignored its filter
  // would fail in at least one round.
  for (const auto& filter : {active, done}) {
    population_->ShowListForByAfter(station_.Tree(), 0, filter, 0);
    ASSERT_FALSE(population_->ShownRows().empty());
    for (const auto* row : population_->ShownRows()) {
      // Over the root, no work rows are expected. That leaves updates and risk reports, which is
      // why the else branch below may cast to the risk event.
      EXPECT_NE(row->Kind(), TEvtListKind::Work);
      int32_t prjId = 0;
      if (row->Kind() == TEvtListKind::Report) {
        prjId = static_cast<const TQuillon_ReportActStatusReportEvent*>(row)->ReportEntry->GetPrjId();
      } else {
        prjId = static_cast<const TQuillon_ReportActStatusRiskEvent*>(row)->RiskReportEntry->GetPrjId();
      }
      EXPECT_TRUE(filter.Contains(Store()->GetProjectsItem(prjId)->GetPrjStatus())) << row->ActName;
      // Over several projects a row's name starts with its project's.
      EXPECT_EQ(row->ActName.rfind(Store()->GetProjectsItem(prjId)->GetPrjName() + " / ", 0), 0u) << row->ActName;
    }
  }
}

TEST_F(StatusEventListTest, MouseOverReportsTheRowsIdsAndDate) {
  AddWork(ProbeMonday(), 2, "SB");
  // The fields follow the callback's arguments: entered, work id, act id, risk id, date.
  std::vector<std::tuple<bool, int32_t, int32_t, int32_t, TDateTime>> calls;
  population_->OnMouseOver = [&calls](TQuillon_ReportActStatusEventItem&, bool Entered, int32_t Work, int32_t Act,
                                      int32_t Risk, TDateTime Date) { calls.emplace_back(Entered, Work, Act, Risk, Date); };
  population_->ShowListForByAfter(Probe(), 0, TQuillon_ProjectStateFilter::All(), 0);
  auto* view = population_->ListView();
  const QRectF rect = view->RowRect(population_->ShownRows().at(0));
  QTest::mouseMove(view, rect.center().toPoint());
  // The bottom edge of the widget lies below the single row, so this move leaves the row and
  // brings the second call.
  QTest::mouseMove(view, QPoint(view->width() / 2, view->height() - 1));
  // Exactly one call for entering and one for leaving; the element accesses below need both.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(std::get<0>(calls[0]));
  EXPECT_GT(std::get<1>(calls[0]), 0);
  // The row is a piece of work, so the work id is set and the act id stays 0.
  EXPECT_EQ(std::get<2>(calls[0]), 0);
  EXPECT_DOUBLE_EQ(std::get<4>(calls[0]), ProbeMonday());
  EXPECT_FALSE(std::get<0>(calls[1]));
  // Leaving names the same row as entering, so a receiver can tell which row to let go.
  EXPECT_EQ(std::get<1>(calls[1]), std::get<1>(calls[0]));
}

TEST_F(StatusEventListTest, CollectorsFindTheActivitiesAndRisksOfAPartOfThePlan) {
  const auto firmware = station_.FindNode("Firmware");
  const auto hardware = station_.FindNode("PCB layout");
  // All the walks below dereference the nodes found by name, so a renamed sample node has to stop
  // the test here.
  ASSERT_TRUE(firmware && hardware);
  TQuillon_IdSet acts;
  CollectActIds(firmware.get(), acts);
  EXPECT_TRUE(acts.count(Probe()->GetNodeId()));
  // A node outside the firmware part shows that the collector stays within the part it was given.
  EXPECT_FALSE(acts.count(hardware->GetNodeId()));

  // The beta release waits for the firmware: walking back from it meets the probe.
  const auto beta = station_.FindNode("Beta release");
  ASSERT_TRUE(beta);
  TQuillon_IdSet dependent;
  // The mark labels the nodes already met in one walk, so each separate walk needs a new one from
  // NextTreeMark; the repeat below reuses its mark on purpose.
  CollectDependentActIds(beta.get(), dependent, NextTreeMark(*beta));
  EXPECT_TRUE(dependent.count(Probe()->GetNodeId()));
  // A second walk with the same mark stops at once.
  TQuillon_IdSet again;
  const int32_t mark = NextTreeMark(*beta);
  CollectDependentActIds(beta.get(), again, mark);
  // A separate set is used because the first walk's ids would otherwise hide that the second one
  // adds nothing.
  TQuillon_IdSet none;
  CollectDependentActIds(beta.get(), none, mark);
  EXPECT_TRUE(none.empty());

  TQuillon_IdSet projects;
  CollectProjectIds(station_.Tree().get(), projects);
  // The exact number of projects in the sample portfolio; it changes with the sample.
  EXPECT_EQ(projects.size(), 10u);
  TQuillon_IdSet risks;
  CollectDiscRiskIds(station_.FindNode("Sensor Platform 3.0").get(), risks);
  EXPECT_GE(risks.size(), 2u);
}

}  // namespace
}  // namespace quillon
