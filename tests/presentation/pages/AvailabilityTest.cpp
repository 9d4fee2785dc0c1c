// The team availability plot and its rows: the days a person's stored work, busy share and
// schedule rules give, the rows the pointer hits, the pan keys, and the page's hover highlight.

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "fixture/PlanFixture.h"
#include "model/plan/TNorvaneMilestonesItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/pages/availability/TPresentationModeDrawAvailability.h"
#include "presentation/pages/availability/TPresentationModeShowAvailability.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/support/PresentationWindowFixture.h"
#include "presentation/window/TPresentationMode_Form.h"
#include "presentation/window/TPresentationView_Ctrl.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/HeldCoordinatorExecutor.h"
#include "scheduling/NorvaneSchedulerV2Executor.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/work/TNorvaneFutureData.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/frame/TPresentationMode_Frame.h"

namespace quillon::test {
namespace {

// Checks the availability plot in three layers: single rows, the plot that holds them, and the
// page in an open presentation window. The row, rule, plot and highlight tests share a small plan
// with a worker, an outsider and a scheduler instance, and count days from Start. People, schedule
// rules and future work have to be in place before the row or plot that reads them is built. The
// page tests use the window fixture's sample instead, drive the page by keys, mouse and timer, and
// compare its busy shares with the counts of the main window's scheduler.
class AvailabilityRows : public ::testing::Test {
 protected:
  // Both people join the plan before the scheduler is built from it. Developer = false is what
  // sets the outsider apart: the scheduler gives such a person no index.
  void SetUp() override {
    worker = plan->AddPerson({.Initials = "WW", .FirstName = "Wanda", .LastName = "Worker"});
    outsider = plan->AddPerson({.Initials = "OO", .FirstName = "Otto", .LastName = "Outside", .Developer = false});
    scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(plan, TNorvaneProjectTree::Create(plan), Start);
  }

  // The row fills its days while it is constructed, so rules and future work must exist before
  // this call; the tests read DayInfoArray without calling Update.
  TPresentationModeDrawAvailabilityElement Row(const std::shared_ptr<INorvanePersonsItem>& Person,
                                               const TNorvaneTimeDataReferenceArray& Future = {}) {
    return TPresentationModeDrawAvailabilityElement(Person, scheduler.get(), Future, *plan);
  }

  // From and To are days relative to Start and may be negative: Rule(11, -5, 1) runs from five
  // days before day 0 to day 1.
  void Rule(int Type, double From, double To) {
    plan->AddScheduleRule({.Person = worker->GetPersonID(), .RuleType = Type, .ConditionDateA = Start + From,
                           .ConditionDateB = Start + To});
  }

  // Floored to a whole day so that Start + n falls exactly on day index n.
  const double Start = std::floor(Today());
  std::shared_ptr<TPlanFixture> plan = TPlanFixture::Create();
  std::shared_ptr<TNorvanePersonsItem> worker;
  std::shared_ptr<TNorvanePersonsItem> outsider;
  // Rows and plots get this as a raw pointer, so it has to outlive them and must not be replaced
  // while one is in use.
  std::unique_ptr<TNorvaneScheduler_SchedulerInstance> scheduler;
};

TEST_F(AvailabilityRows, APersonTheSchedulerDoesNotKnowGetsAnEmptyRow) {
  auto row = Row(outsider);
  EXPECT_EQ(row.DevSchedIndex, -1);
  EXPECT_TRUE(row.DayInfoArray.empty());
  // 0 is also the value of an empty row, so LastDayIndex alone does not show that a day exists.
  EXPECT_EQ(row.LastDayIndex, 0);
  EXPECT_TRUE(row.PersonName.isEmpty());
  // A known person's row that the scheduler forgets is emptied on the next update.
  auto known = Row(worker);
  EXPECT_GE(known.DevSchedIndex, 0);
  EXPECT_FALSE(known.PersonName.isEmpty());
  // Passing no scheduler has to reset the index, days and name left from the first fill, not just
  // skip the refresh.
  known.Update(nullptr, {}, *plan);
  EXPECT_EQ(known.DevSchedIndex, -1);
  EXPECT_TRUE(known.DayInfoArray.empty());
  EXPECT_TRUE(known.PersonName.isEmpty());
}

TEST_F(AvailabilityRows, ADayHoldsThreeProjectsAndDropsTheFourth) {
  const int32_t Id = worker->GetPersonID();
  // Each entry is a date, a person and a project. Day 2 gets 11, 11, 12 and 13 in that order; the
  // repeated 11 takes a slot of its own, so 13 comes fourth and finds no room. The entry on day 5
  // belongs to another person's id.
  TNorvaneTimeDataReferenceArray future{{Start + 2, Id, 11}, {Start + 2, Id, 11}, {Start + 2, Id, 12},
                                        {Start + 2, Id, 13}, {Start + 5, Id + 1, 14}};
  auto row = Row(worker, future);
  // More than five days are needed so that day 5 below lies inside the array, and its 0 comes from
  // the other person's entry being left out, not from a missing day.
  ASSERT_GT(row.DayInfoArray.size(), 5u);
  EXPECT_EQ(row.DayInfoArray[2].PrjId, (std::array<int32_t, 3>{11, 11, 12}));
  // With several projects on a day, the first slot answers. A day without work and an index below
  // zero both give 0.
  EXPECT_EQ(row.GetPrjIdOnDay(2), 11);
  EXPECT_EQ(row.GetPrjIdOnDay(5), 0);
  EXPECT_EQ(row.GetPrjIdOnDay(-1), 0);
  EXPECT_TRUE(row.IsPrjIdScheduled(12));
  // The lookup goes by the slots that were kept, so a dropped project counts as not scheduled.
  EXPECT_FALSE(row.IsPrjIdScheduled(13));
  // The worker's last day with work is day 2; the other person's entry on day 5 must not extend
  // it.
  EXPECT_EQ(row.LastDayIndex, 2);
  // Fewer than two simulations: no busy shares.
  for (const auto& Day : row.DayInfoArray) EXPECT_EQ(Day.Availability, 0);
}

// Each rule is a type with its first and last day counted from Start, both included. An expected 0
// means that no rule is shown on that day.
struct RuleCase {
  const char* Name;
  std::vector<std::tuple<int, double, double>> Rules;
  // Expected MainRule on days 0 … 9.
  std::array<int, 10> Days;
};

class AvailabilityRules : public AvailabilityRows, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(AvailabilityRules, GiveTheDaysTheirMainRule) {
  // The rules are stored before the row is built, because building it is what turns them into
  // MainRule values.
  for (const auto& [Type, From, To] : GetParam().Rules) Rule(Type, From, To);
  auto row = Row(worker);
  for (int d = 0; d < 10; ++d) EXPECT_EQ(row.DayInfoArray[static_cast<size_t>(d)].MainRule, GetParam().Days[static_cast<size_t>(d)]) << d;
}

// In the first case type 12 covers days 1 to 3 and type 15 days 2 to 4; 15 wins where they
// overlap, giving 12 on day 1 and 15 on days 2 to 4. Type 18 fills the days before its date as
// well, type 19 the days after it. The case names become part of the test names, so they must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, AvailabilityRules,
    ::testing::Values(
        RuleCase{"VacationUnderReservedTimeGivesReserved", {{12, 1, 3}, {15, 2, 4}}, {0, 12, 15, 15, 15, 0, 0, 0, 0, 0}},
        RuleCase{"StartCoversEveryDayUpToItsDate", {{18, 3, 3}}, {18, 18, 18, 18, 0, 0, 0, 0, 0, 0}},
        RuleCase{"EndCoversItsDateOn", {{19, 7, 7}}, {0, 0, 0, 0, 0, 0, 0, 19, 19, 19}},
        RuleCase{"PartDayOvertimeAndHomeAreNotShown", {{16, 1, 2}, {17, 3, 4}, {20, 5, 6}}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        RuleCase{"ABeginningBeforeTheStartCountsFromDayZero", {{11, -5, 1}}, {11, 11, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A plot with five people over the fixture's plan, text scale 1.
class AvailabilityPlot : public AvailabilityRows {
 protected:
  void SetUp() override {
    AvailabilityRows::SetUp();
    for (int i = 0; i < 4; ++i) plan->AddPerson({.FirstName = "P" + std::to_string(i), .LastName = "L" + std::to_string(i)});
    // The base fixture's scheduler was built before these four people were added, so it is
    // replaced. This has to happen before the plot is made, since the plot keeps the raw pointer.
    scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(plan, TNorvaneProjectTree::Create(plan), Start);
    plot = std::make_unique<TPresentationModeDrawAvailability>(plan, scheduler.get(), nullptr, &style);
    // No widget hosts the plot here, so the size it lays itself out in is set by hand.
    plot->HostSize = QSizeF(1200, 800);
  }
  // Declared before the plot, which holds its address, so that it is destroyed after it.
  TPresentationAvailabilityStyle style;
  std::unique_ptr<TPresentationModeDrawAvailability> plot;
};

TEST_F(AvailabilityPlot, HitsARowWithinAQuarterOfItsHeightButNotAtThirtyFiveHundredths) {
  // The worker and the four added people; the outsider gets no row.
  ASSERT_EQ(plot->Elements().size(), 5u);
  // Row 0's centre lies at (0 + 2) × 32 + 16 = 80.
  struct Hit {
    double X, Y;
    int Row;
  };
  // Rows are 32 high, so a quarter is 8 and y from 72 to 88 hits row 0, while 11.2 away falls in
  // the gap between rows. Row 1 is centred at 112. The misses at the end are the name column (x
  // 100), the space above the rows (y 20) and y 240, one row below the last centre at 208.
  for (const Hit& hit : {Hit{300, 80, 0}, Hit{300, 80 + 0.25 * 32, 0}, Hit{300, 80 - 0.25 * 32, 0},
                         Hit{300, 80 + 0.35 * 32, -1}, Hit{300, 80 - 0.35 * 32, -1}, Hit{300, 80 + 32, 1},
                         Hit{100, 80, -1}, Hit{300, 20, -1}, Hit{300, 80 + 5 * 32, -1}})
    EXPECT_EQ(plot->GetRowAt(hit.X, hit.Y), hit.Row) << hit.X << "," << hit.Y;
  EXPECT_EQ(plot->GetDayIndexAt(100), -1);
  plot->SetPixelsPerDay(10);
  // The name column is 200 wide, so x 230 is 30 pixels into the days, and at 10 pixels a day that
  // is day 3.
  EXPECT_EQ(plot->GetDayIndexAt(200 + 30), 3);
}

TEST_F(AvailabilityPlot, WithoutWorkTheFitIsTwentyPixelsADay) {
  // Starts from a different scale, so that the 20 below has to come from the fit.
  plot->SetPixelsPerDay(3);
  plot->ZoomToShowAll();
  EXPECT_EQ(plot->MaxReadyDate(), std::floor(Today()));
  EXPECT_DOUBLE_EQ(plot->GetPixelsPerDay(), 20);
}

TEST_F(AvailabilityPlot, ThePanStaysWithinTheRows) {
  const double Line = plot->GetLumoLineHeight();
  // Both directions overshoot: to the right the pan stops at 0, since nothing lies before the
  // first day, and downwards it stops one line below the resting place.
  plot->LumioDelta = QPointF(50, 3 * Line);
  plot->ApplyPanDelta();
  EXPECT_EQ(plot->LumioPan, QPointF(0, Line));
  plot->LumioDelta = QPointF(0, -100 * Line);
  plot->ApplyPanDelta();
  // With five rows, four lines up is the limit, which keeps the last row in view.
  EXPECT_DOUBLE_EQ(plot->LumioPan.y(), -4 * Line);
}

// The date axis is drawn at the plot's scale and pan, right of the name column, so a day's header
// lies over the day the rows' hit test gives.
TEST_F(AvailabilityPlot, TheDateAxisLiesOverTheRowsDays) {
  QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
  struct Case {
    double pixelsPerDay;
    double panX;
  };
  for (const Case& c : {Case{10, 0}, Case{4, -120}, Case{20, -400}}) {
    plot->SetPixelsPerDay(c.pixelsPerDay);
    plot->LumioPan = QPointF(c.panX, 0);
    {
      // The plot is drawn before its axis is read, and the inner block ends the painter before the
      // checks.
      QPainter painter(&image);
      plot->DrawAvailability(painter, 0, QSizeF(1200, 800), 1);
    }
    const TPresentationDrawTimeline& axis = plot->DateAxis();
    EXPECT_DOUBLE_EQ(axis.PixelsPerDay(), c.pixelsPerDay);
    // The number of days panned off to the left. For a pan of -120 at 4 pixels a day it is 30, so
    // days 33 and 70 are checked; day 33 lies at 200 + 33 × 4 - 120 = 212, just right of the name
    // column.
    const int firstShown = static_cast<int>(-c.panX / c.pixelsPerDay);
    for (int day : {firstShown + 3, firstShown + 40})
      EXPECT_EQ(plot->GetDayIndexAt(axis.XOfDate(axis.StartDate + day)), day) << c.pixelsPerDay << " " << day;
  }
}

// PrioPoints says whether the project's milestones are priority points; BoxPlot is the expected
// outcome, whether a milestone is highlighted.
struct HighlightCase {
  const char* Name;
  TNorvaneProjectStatus Status;
  bool PrioPoints;
  bool BoxPlot;
};

class AvailabilityHighlight : public AvailabilityRows, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(AvailabilityHighlight, ShowsTheLatestPriorityPointOfAnActiveOrOngoingProject) {
  auto category = plan->AddCategory({});
  auto project = plan->AddProject({.Name = "P", .Category = category->GetCategoryId(), .Status = GetParam().Status});
  std::shared_ptr<TNorvaneMilestonesItem> latest;
  // The latest date is neither first nor last in the list, so taking either end would fail. The
  // milestone with a P90 of 0 must not be chosen.
  for (double P90 : {Start + 30, Start + 50, Start + 40, 0.0}) {
    auto milestone = plan->AddMilestone({.Project = project->GetPrjID(), .Name = "M", .Priopoint = GetParam().PrioPoints});
    milestone->SetDateDone_P90(P90);
    if (P90 == Start + 50) latest = milestone;
  }
  const int32_t Id = project->GetPrjID();
  // One day of future work makes the worker one of the project's people, which the row marks below
  // depend on.
  TNorvaneTimeDataReferenceArray future{{Start + 1, worker->GetPersonID(), Id}};
  TPresentationAvailabilityStyle style;
  TPresentationModeDrawAvailability plot(plan, scheduler.get(), [&] { return future; }, &style);
  plot.PrepareHighlight(Id);
  EXPECT_EQ(plot.HighlightMilestoneItem() != nullptr, GetParam().BoxPlot);
  if (GetParam().BoxPlot) {
    EXPECT_EQ(plot.HighlightMilestoneItem(), latest);
  }
  // With the box plot come the project's name and pictogram in the name column's header and the
  // milestone's symbol beside its name above the rows, drawn where nothing else is.
  EXPECT_EQ(plot.HighlightProjectName(), GetParam().BoxPlot ? QStringLiteral("P") : QString());
  EXPECT_EQ(!plot.ProjectSymbolShape().isEmpty(), GetParam().BoxPlot);
  EXPECT_EQ(!plot.MilestoneSymbolShape().isEmpty(), GetParam().BoxPlot);
  auto Picture = [&](int32_t Highlight) {
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill, two pictures could differ where nothing
    // was drawn.
    image.fill(Qt::black);
    // The rows start at 2 × 32 = 64, and the pan moves them to 84. That leaves the band below the
    // 44 high header free for the milestone's name and symbol.
    plot.LumioPan = QPointF(0, 20);
    QPainter painter(&image);
    plot.DrawAvailability(painter, Highlight, QSizeF(1200, 800), 1);
    return image;
  };
  const QImage shown = Picture(Id);
  const QImage none = Picture(0);
  const QRect header(0, 0, 200, 44);
  // Lies at the right end of the name column, from y 48 to 74, between the header and the panned
  // rows.
  const QRect symbol(168, 48, 24, 26);
  // Where no box plot is expected, these areas must match pixel for pixel, although the project's
  // people are still marked in their rows.
  EXPECT_EQ(shown.copy(header) != none.copy(header), GetParam().BoxPlot);
  EXPECT_EQ(shown.copy(symbol) != none.copy(symbol), GetParam().BoxPlot);
  // The last picture was drawn with highlight 0, so the project is prepared again before the rows
  // are read.
  plot.PrepareHighlight(Id);
  // Its people are marked whatever the state.
  for (const auto& row : plot.Elements())
    EXPECT_EQ(row->GetPersonHighLight(), row->GetPersonItem()->GetPersonID() == worker->GetPersonID());
  // The same project again prepares nothing.
  const int made = plot.HighlightPreparations();
  plot.PrepareHighlight(Id);
  EXPECT_EQ(plot.HighlightPreparations(), made);
}

// Each case without a box plot differs from the Active one in a single point, either the status or
// the priority points, so a failure names its cause.
INSTANTIATE_TEST_SUITE_P(Cases, AvailabilityHighlight,
                         ::testing::Values(HighlightCase{"Active", PRJSTATUS_ACTIVE, true, true},
                                           HighlightCase{"Ongoing", PRJSTATUS_ONGOING, true, true},
                                           HighlightCase{"Paused", PRJSTATUS_PAUSED, true, false},
                                           HighlightCase{"Done", PRJSTATUS_DONE, true, false},
                                           HighlightCase{"Idea", PRJSTATUS_IDEA, true, false},
                                           HighlightCase{"ActiveWithoutPriorityPoints", PRJSTATUS_ACTIVE, false, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

using AvailabilityPage = PresentationWindowFixture;

TEST_F(AvailabilityPage, PansByKeysNotWithShiftAndThreeTimesWithCtrl) {
  Open(pvtTeamOverview);
  TPresentationModeShowAvailability& page = *Ctrl().ShowAvailabilityFrame();
  ASSERT_TRUE(page.isVisible());
  auto& plot = page.DrawAvailability();
  plot.SetPixelsPerDay(10);
  // Far enough from 0 that a step to the right is not cut short by the pan's limit.
  plot.LumioPan = QPointF(-1000, 0);
  // Ctrl moves three steps of 70 pixels: -1000 + 210 = -790. The keys go to the window, which has
  // to pass them on to the visible page.
  QTest::keyClick(Window(), Qt::Key_Right, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(plot.LumioPan.x(), -790);
  QTest::keyClick(Window(), Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_DOUBLE_EQ(plot.LumioPan.x(), -790);
  QTest::keyClick(Window(), Qt::Key_Home);
  EXPECT_DOUBLE_EQ(plot.LumioPan.x(), 0);
}

TEST_F(AvailabilityPage, HoveringAPersonsDayHighlightsItsProject) {
  // Stored work on an activity of the sample, by its person, three days on.
  const auto& registry = sample->Station->Registry;
  std::shared_ptr<INorvaneActItem> act;
  std::shared_ptr<INorvanePersonsItem> person;
  for (const auto& a : registry->GetActList()) {
    // Once an activity is found the rest are skipped, so the first match stays. Its person must be
    // a developer, since others get no row.
    if (act || !a || a->GetIsDeleted()) continue;
    const auto p = registry->GetPersonsItem(a->GetDeveloperId());
    if (p && !p->GetIsDeleted() && p->GetDeveloper()) {
      act = a;
      person = p;
    }
  }
  ASSERT_TRUE(act && person);
  const auto project = registry->GetProjectsItem(act->GetPrjId());
  ASSERT_TRUE(project);
  const double day3 = std::floor(Today()) + 3;
  auto entries = registry->GetFutureData()->GetNewEntryList();
  auto entry = registry->GetFutureData()->GetNewEntry(person->GetPersonID(), act->GetActId(), 0, day3);
  entry->SetPrjId(project->GetPrjID());
  entry->SetTime(6);
  entries->push_back(entry);
  // Saved before the page is opened, so that its rows find the entry when they are filled.
  ASSERT_TRUE(registry->GetFutureData()->SaveEntries(entries, false));

  Open(pvtTeamOverview);
  TPresentationModeShowAvailability& page = *Ctrl().ShowAvailabilityFrame();
  auto& plot = page.DrawAvailability();
  int row = -1;
  for (size_t r = 0; r < plot.Elements().size(); ++r)
    if (plot.Elements()[r]->GetPersonItem()->GetPersonID() == person->GetPersonID()) row = static_cast<int>(r);
  ASSERT_GE(row, 0);
  // Counted from the plot's own start date, because that is what its day indices refer to.
  const int day = static_cast<int>(day3 - plot.StartDate());
  // Makes sure the new entry is what this day answers with; otherwise the hover below would test
  // some other project.
  ASSERT_EQ(plot.GetProjectOn(row, day), project->GetPrjID());
  const double X = plot.ColumnWidth() + day * plot.GetPixelsPerDay() + 0.5;
  // The same row centre as in the hit test, valid at text scale 1 and without a vertical pan: row
  // 0 gives 80.
  const double Y = (row + 2) * 32 + 16;
  QTest::mouseMove(&page, QPoint(static_cast<int>(X), static_cast<int>(Y)));
  EXPECT_TRUE(page.MouseOverTimer()->isActive());
  // Moving the mouse just starts the timer; the highlight changes when it fires. Calling the
  // handler directly saves the wait, and the handler also stops the timer.
  page.HandleMouseOverTimer();
  EXPECT_EQ(page.HighlightPrjId(), plot.GetProjectOn(row, day));
  EXPECT_FALSE(page.MouseOverTimer()->isActive());
  // Panned down by a line, the band above the rows is painted too.
  plot.LumioPan = QPointF(0, plot.GetLumoLineHeight());
  EXPECT_FALSE(page.grab().isNull());
  // Over the header the highlight goes.
  QTest::mouseMove(&page, QPoint(static_cast<int>(X), 10));
  page.HandleMouseOverTimer();
  EXPECT_EQ(page.HighlightPrjId(), 0);
}

// Adds up the shares of all rows and days, so one number stands for what the plot shows. Rows
// without days add nothing.
double BusyShares(const TPresentationModeDrawAvailability& Plot) {
  double Sum = 0;
  for (const auto& Row : Plot.Elements())
    for (const auto& Day : Row->DayInfoArray) Sum += Day.Availability;
  return Sum;
}

// A run of the main window's scheduler writes the busy counts on its coordinator's thread: showing
// the page meanwhile keeps the shares it had, and the next showing after the run reads the new ones.
TEST_F(AvailabilityPage, KeepsItsBusySharesWhileAMainWindowRunWritesThem) {
  // The inline executor finishes the run before the call returns, so the counts are complete when
  // the page opens. At least two simulations are needed, because fewer give no busy shares.
  scheduler->SetExecutor(std::make_shared<TNorvaneInlineExecutor>());
  scheduler->RunPortfolioInBackground(Today(), 0, [](float) {});
  ASSERT_FALSE(scheduler->GetBGJobActive());
  ASSERT_GE(scheduler->DevSched->DevBusySimCount, 2);
  Open(pvtTeamOverview);
  TPresentationModeShowAvailability& page = *Ctrl().ShowAvailabilityFrame();
  const double shown = BusyShares(page.DrawAvailability());
  // Were this 0, the comparison during the held run could not tell kept shares from reset counts.
  ASSERT_GT(shown, 0);
  // Switches to the report page and back, so that the availability page is really shown anew.
  const auto showAgain = [this] {
    QTest::mouseClick(Ctrl().GetPresentationModeFrame()->PageIcon(TPresentationModeFrame_Pages::PMFP_PrjReport),
                      Qt::LeftButton);
    QTest::mouseClick(Ctrl().GetPresentationModeFrame()->PageIcon(TPresentationModeFrame_Pages::PMFP_TeamOverview),
                      Qt::LeftButton);
  };

  // Holds the run unfinished until Release(), so the page can be shown while the job counts as
  // active.
  auto executor = std::make_shared<HeldCoordinatorExecutor>();
  scheduler->SetExecutor(executor);
  scheduler->RunPortfolioInBackground(Today(), 0, [](float) {});
  ASSERT_TRUE(scheduler->GetBGJobActive());
  // What the coordinator does first: every busy count back to 0.
  scheduler->DevSched->ResetBusyCounts();
  showAgain();
  ASSERT_TRUE(page.isVisible());
  // The counts are all 0 by now, so a page that read them would sum to 0 instead of the earlier
  // value.
  EXPECT_DOUBLE_EQ(BusyShares(page.DrawAvailability()), shown);

  executor->Release();
  ASSERT_FALSE(scheduler->GetBGJobActive());
  showAgain();
  ASSERT_TRUE(page.isVisible());
  const auto& sched = *scheduler->DevSched;
  // Works out the shares from the scheduler's counts, each divided by the number of simulations:
  // busy in 3 of 4 gives 0.75. Rows with index -1 have no counts to read. The tolerance allows for
  // single-precision rounding over many days.
  double expected = 0;
  for (const auto& row : page.DrawAvailability().Elements())
    if (row->DevSchedIndex >= 0)
      for (int32_t busy : sched.DevBusyCount(row->DevSchedIndex))
        expected += static_cast<float>(busy) / static_cast<float>(sched.DevBusySimCount);
  EXPECT_NEAR(BusyShares(page.DrawAvailability()), expected, 1e-3);
  EXPECT_GT(expected, 0);
}

}  // namespace
}  // namespace quillon::test
