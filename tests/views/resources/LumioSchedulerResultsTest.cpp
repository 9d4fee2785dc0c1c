// The resource timeline's rows after a real scheduler run over a small plan made in memory:
//
//   people   Ann Alder (AA) and Bob Brown (BB), developers; no schedule rules, so 8 hours a day
//   Gamma    (active, administered by Ann): g1 (Ann, 8 to 40 hours) -> g2 (Bob, 4 to 24 hours) ->
//            priority point "Gamma done" with a deadline on day 5; the external activity "Parts"
//            (managed by Bob) -> "Gamma done"; the milestone "Review" (no deadline) after g1
//
// g1 takes at least Ann's whole day 0, so Ann is busy on day 0 in every pass and Bob, who waits for
// g1, in none. Days are counted from 2025-03-03, a Monday. The run is seeded and inline, so it gives
// the same results every time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/MainThreadDispatcher.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneAnalysis.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/HeldCoordinatorExecutor.h"
#include "scheduling/NorvaneSchedulerV2Executor.h"
#include "views/resources/TQuillon_LumioElement.h"
#include "views/resources/TQuillon_LumioElementPopulation.h"
#include "widgets/timeline/RecordingTimeLineCanvas.h"

namespace quillon {
namespace {

// Whole numbers added to this date move it by days and fractions by part of a day.
const TDateTime kRunStart = EncodeDate(2025, 3, 3);

// SetUp builds the plan, the tree and the scheduler but starts no run, so a test can look at the
// rows before, during and after one. A test calls Run when it needs results and MakePopulation for
// the rows.
class LumioRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalStyleConfig().CheckInit();
    dispatcher_ = std::make_shared<ManualDispatcher>();
    // The dispatcher is installed globally; Run pumps it by hand until the scheduler's completion
    // callback has come through.
    MainThreadDispatcher::Install(dispatcher_);

    plan_ = TPlanFixture::Create();
    ann_ = plan_->AddPerson({.Initials = "AA", .FirstName = "Ann", .LastName = "Alder"});
    bob_ = plan_->AddPerson({.Initials = "BB", .FirstName = "Bob", .LastName = "Brown"});
    const auto category = plan_->AddCategory({.Name = "Products"});
    const auto gamma = plan_->AddProject(
        {.Name = "Gamma", .Category = category->GetCategoryId(), .Administrator = ann_->GetPersonID()});
    const int32_t prj = gamma->GetPrjID();
    g1_ = plan_->AddAct({.Project = prj, .Name = "g1", .P1 = 8, .P70 = 40, .Developer = ann_->GetPersonID()});
    g2_ = plan_->AddAct({.Project = prj, .Name = "g2", .P1 = 4, .P70 = 24, .Developer = bob_->GetPersonID()});
    parts_ = plan_->AddExtAct({.Project = prj, .Name = "Parts", .P1 = 8, .P70 = 24, .Manager = bob_->GetPersonID()});
    done_ = plan_->AddMilestone({.Project = prj,
                                 .Name = "Gamma done",
                                 .Priopoint = true,
                                 .Priority = 1,
                                 .Deadline = true,
                                 .DeadlineDate = kRunStart + 5});
    review_ = plan_->AddMilestone({.Project = prj, .Name = "Review"});
    // The first argument comes before the second. "Review" also leads to "Gamma done", so it hangs
    // on the priority point's chain as well as following g1.
    plan_->AddDependency(g1_, g2_);
    plan_->AddDependency(g2_, done_);
    plan_->AddDependency(parts_, done_);
    plan_->AddDependency(g1_, review_);
    plan_->AddDependency(review_, done_);
    for (const auto& act : {g1_, g2_}) act->SetIsConnectedToBeScheduled(true);
    for (const auto& milestone : {done_, review_}) milestone->SetIsConnectedToBeScheduled(true);

    // Built only after all items and dependencies are in the store, so that the tree covers the
    // whole plan.
    tree_ = TNorvaneProjectTree::Create(plan_->Store());
    tree_->BuildFullTree();
    scheduler_ = std::make_unique<TNorvaneScheduler_SchedulerInstance>(plan_->Store(), tree_, kRunStart);
    // Inline execution together with the fixed seed makes the passes repeatable, which the exact
    // percentages and curves below rely on.
    scheduler_->SetExecutor(std::make_shared<TNorvaneInlineExecutor>());
    scheduler_->SetRandomSeed(11);
  }

  void TearDown() override {
    // Fixture members are destroyed only after TearDown, so the scheduler is dropped by hand here,
    // while the dispatcher it ran with is still installed. Clearing the global dispatcher comes
    // last and keeps it from leaking into the next test.
    scheduler_.reset();
    NorvaneAnalysis_FinalizeStore();
    MainThreadDispatcher::Install(nullptr);
  }

  // Prepares and runs the scheduler as the pages do, to its end.
  void Run(int32_t Threads, int32_t PassesPerThread) {
    // The order matters: any earlier run is stopped before its inputs change, the priority points
    // are collected, sorted and renumbered, and only then is the tree space allocated for them.
    scheduler_->AbortRunInBackground();
    scheduler_->AddAllActivePrioPoints();
    scheduler_->SortPrioPoints();
    scheduler_->RenumberPriorities();
    scheduler_->AllocateScheduleTreeSpace();
    scheduler_->SetStartDate(kRunStart, 0);
    // A progress value above 1 marks the end of the run. The flag is only ever switched on, so a
    // later call with a smaller value can't clear it.
    bool complete = false;
    scheduler_->RunInBackground(Threads, PassesPerThread,
                                [&complete](float progress) { complete = complete || progress > 1; });
    // The ASSERT_ macros return from the function they stand in, which is why Run has to return
    // void and hands nothing back.
    ASSERT_TRUE(dispatcher_->PumpUntil([&] { return complete; }, 60000)) << "the run never ended";
    ASSERT_TRUE(scheduler_->GetLastRunError().empty()) << scheduler_->GetLastRunError();
    // Run(2, 40) must have merged exactly 80 passes; a lost pass would shift every probability.
    ASSERT_EQ(scheduler_->GetMergedPassCount(), Threads * PassesPerThread);
  }

  // The population gets a plain pointer to the fixture's scheduler. Tests hold populations as
  // locals, which are gone before TearDown resets that scheduler.
  std::unique_ptr<TQuillon_LumioElementPopulation> MakePopulation(TQuillon_LumioPopulationType Type) {
    auto population = std::make_unique<TQuillon_LumioElementPopulation>(plan_->Store(), tree_, scheduler_.get());
    population->MakePopulation(Type);
    return population;
  }

  // Returns the first row with this name. The element belongs to the population, so the pointer is
  // good only while the population lives. ADD_FAILURE records the failure without stopping the
  // test, and null goes back to the caller.
  const TQuillon_LumioElement* Row(const TQuillon_LumioElementPopulation& population, const std::string& name) {
    for (const auto& entry : population.NameReference())
      if (entry.Element->GetName() == name) return entry.Element;
    ADD_FAILURE() << "no row " << name;
    return nullptr;
  }

  std::shared_ptr<ManualDispatcher> dispatcher_;
  std::shared_ptr<TPlanFixture> plan_;
  std::shared_ptr<TNorvanePersonsItem> ann_, bob_;
  std::shared_ptr<TNorvaneActItem> g1_, g2_;
  std::shared_ptr<TNorvaneExtActivityItem> parts_;
  std::shared_ptr<TNorvaneMilestonesItem> done_, review_;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  std::unique_ptr<TNorvaneScheduler_SchedulerInstance> scheduler_;
};

// No run is started here: the horizon comes from the scheduler's capacity timeline, which already
// has a length once the scheduler exists.
TEST_F(LumioRunTest, ThePlanHorizonIsTheSchedulersCapacityTimeline) {
  auto population = MakePopulation(POPTYPE_PRIO);
  EXPECT_EQ(population->ViewSettings().StartDate, kRunStart);
  EXPECT_EQ(population->ViewSettings().SimDayCount, scheduler_->DevSched->GetScheduleLength());
  EXPECT_GT(population->ViewSettings().SimDayCount, 0);
}

// ---- Hover texts ----

struct LumioRunBubbleCase {
  const char* Name;
  TQuillon_LumioPopulationType Grouping;
  const char* Row;
  // Counted from kRunStart; negative values lie before the horizon.
  int Day;
  float PixelsPerDay;
  // The expected return value of GetBubbleText. When it is false, Lines still holds the row's
  // name, because the name is written even if there is nothing more to tell.
  bool Shown;
  std::vector<std::string> Lines;
};

// LumioRunTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LumioRunBubbleTest : public LumioRunTest, public ::testing::WithParamInterface<LumioRunBubbleCase> {};

// Box plots and availability on; no planned work is handed in, so only the run speaks.
TEST_P(LumioRunBubbleTest, TellsTheRunsProbabilities) {
  const LumioRunBubbleCase& c = GetParam();
  Run(2, 40);
  auto population = MakePopulation(c.Grouping);
  population->ViewSettings().DrawActBoxPlot = true;
  population->ViewSettings().ShowAvailability = true;
  population->ViewSettingsChanged();
  std::vector<std::string> lines;
  // The 0.4 puts the pointer inside the day instead of on its boundary, so the date has to be
  // brought down to its day before results are looked up.
  EXPECT_EQ(population->GetBubbleText(Row(*population, c.Row), &lines, kRunStart + c.Day + 0.4, c.PixelsPerDay),
            c.Shown);
  EXPECT_EQ(lines, c.Lines);
}

const std::vector<std::string> kLumioCompletedLines = {"100 %", "probability of being", "completed by this date."};
const std::vector<std::string> kLumioNotYetLines = {"0 %", "probability of being", "completed by this date."};

// Puts the row's name in front of the shared probability lines, since a bubble begins with it.
std::vector<std::string> RunBubbleLines(std::string first, const std::vector<std::string>& rest) {
  std::vector<std::string> lines{std::move(first)};
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

// Milestones and persons differ before the run's start: a milestone answers 0 %, a person row has
// no share and returns false. A share of 0 % is still an answer, as Bob's row shows. Ann's day 0
// is taken in 80 of 80 passes, hence 100 %. On day 300 g2 has no work left, so its row tells the
// probability of completion. The person's share is given at 12 pixels a day but not at 7.
INSTANTIATE_TEST_SUITE_P(
    Rows, LumioRunBubbleTest,
    ::testing::Values(
        LumioRunBubbleCase{"MilestoneOnDayZero", POPTYPE_PRIO, "Gamma done", 0, 12, true, RunBubbleLines("Gamma done", kLumioNotYetLines)},
        LumioRunBubbleCase{"MilestoneLongAfter", POPTYPE_PRIO, "Gamma done", 300, 12, true,
                           RunBubbleLines("Gamma done", kLumioCompletedLines)},
        LumioRunBubbleCase{"MilestoneBeforeTheRun", POPTYPE_PRIO, "Gamma done", -3, 12, true,
                           RunBubbleLines("Gamma done", kLumioNotYetLines)},
        LumioRunBubbleCase{"ActivityWithoutWorkThatDay", POPTYPE_PROJECT, "g2", 300, 12, true, RunBubbleLines("g2", kLumioCompletedLines)},
        LumioRunBubbleCase{"ExternalActivityLongAfter", POPTYPE_PROJECT, "Parts", 300, 12, true,
                           RunBubbleLines("Parts", kLumioCompletedLines)},
        LumioRunBubbleCase{"PersonBusyInEveryPass", POPTYPE_DEVELOPER, "Ann Alder", 0, 12, true,
                           {"Ann Alder", "100 %", "probability of having", "scheduled work."}},
        LumioRunBubbleCase{"PersonWaitingInEveryPass", POPTYPE_DEVELOPER, "Bob Brown", 0, 12, true,
                           {"Bob Brown", "0 %", "probability of having", "scheduled work."}},
        LumioRunBubbleCase{"PersonBeforeTheHorizon", POPTYPE_DEVELOPER, "Ann Alder", -1, 12, false, {"Ann Alder"}},
        // Too narrow for the busy share: the day's planned work instead, and there is none.
        LumioRunBubbleCase{"PersonOnANarrowAxis", POPTYPE_DEVELOPER, "Ann Alder", 0, 7, false, {"Ann Alder"}}),
    [](const ::testing::TestParamInfo<LumioRunBubbleCase>& info) { return std::string(info.param.Name); });

// Without results the bubble consists of the word and the deadline's date, without the milestone's
// name. The pointer is on day 2, so the date shown, 2025-03-08, must come from the deadline and
// not from the pointer. FormatDate is used on the expected side too, so the test follows the
// format settings.
TEST_F(LumioRunTest, ADeadlineMilestoneSaysDeadlineOnlyBeforeAnyRun) {
  auto population = MakePopulation(POPTYPE_PRIO);
  std::vector<std::string> lines;
  EXPECT_TRUE(population->GetBubbleText(Row(*population, "Gamma done"), &lines, kRunStart + 2, 12));
  EXPECT_EQ(lines, (std::vector<std::string>{"Deadline", FormatDate(kRunStart + 5)}));
}

TEST_F(LumioRunTest, ABusyShareOfASinglePassIsNotGiven) {
  Run(1, 1);
  auto population = MakePopulation(POPTYPE_DEVELOPER);
  population->ViewSettings().ShowAvailability = true;
  std::vector<std::string> lines;
  EXPECT_TRUE(population->GetBubbleText(Row(*population, "Ann Alder"), &lines, kRunStart, 12));
  EXPECT_EQ(lines, (std::vector<std::string>{"Ann Alder", "?? %", "probability of having", "scheduled work."}));
  // One pass gives no done probabilities either: the milestone keeps quiet.
  auto prio = MakePopulation(POPTYPE_PRIO);
  lines.clear();
  // The same row and date gave the deadline text before any run; once a run has ended that text no
  // longer appears, even though one pass is too few for a probability.
  EXPECT_FALSE(prio->GetBubbleText(Row(*prio, "Gamma done"), &lines, kRunStart + 2, 12));
}

// While a run merges its passes the rows read none of the scheduler's results: they show what
// needs no run, and the results of the new run once it has ended.
TEST_F(LumioRunTest, RowsReadNoResultsWhileARunIsActive) {
  // This first run leaves full results behind, so the empty answers further down are due to the
  // active run and not to a lack of data.
  Run(2, 40);
  auto people = MakePopulation(POPTYPE_DEVELOPER);
  people->ViewSettings().ShowAvailability = true;
  auto prio = MakePopulation(POPTYPE_PRIO);
  prio->ViewSettings().ShowProbabilityPlot = true;
  // This executor keeps the second run from ending until Release is called, so the checks in
  // between are sure to meet an active run.
  auto executor = std::make_shared<test::HeldCoordinatorExecutor>();
  scheduler_->SetExecutor(executor);
  bool complete = false;
  // Started directly and not through Run, which waits for the end and would time out while the
  // executor holds the run back.
  scheduler_->RunInBackground(2, 40, [&complete](float progress) { complete = complete || progress > 1; });
  EXPECT_TRUE(scheduler_->GetBGJobActive());

  std::vector<std::string> lines;
  EXPECT_FALSE(people->GetBubbleText(Row(*people, "Ann Alder"), &lines, kRunStart, 12));
  EXPECT_EQ(lines, std::vector<std::string>{"Ann Alder"}) << "the day's planned work instead, and there is none";
  lines.clear();
  EXPECT_FALSE(prio->GetBubbleText(Row(*prio, "Gamma done"), &lines, kRunStart + 200, 12));
  // Preparing the curves during the run must leave the array empty instead of filling it from the
  // earlier run's results.
  prio->UpdateShorthandCalculation();
  EXPECT_TRUE(Row(*prio, "Gamma done")->PreparedDayDataArray.empty());

  // Release lets the run finish, but the completion callback arrives only when the dispatcher is
  // pumped.
  executor->Release();
  EXPECT_TRUE(dispatcher_->PumpUntil([&] { return complete; }, 60000));
  lines.clear();
  EXPECT_TRUE(people->GetBubbleText(Row(*people, "Ann Alder"), &lines, kRunStart, 12));
  EXPECT_EQ(lines, (std::vector<std::string>{"Ann Alder", "100 %", "probability of having", "scheduled work."}));
  // The array was left empty during the run, so the curve has to be prepared again before it can
  // show the new results.
  prio->UpdateShorthandCalculation();
  EXPECT_FALSE(Row(*prio, "Gamma done")->PreparedDayDataArray.empty());
}

// ---- Completion probability curves ----

struct LumioCurveCase {
  const char* Name;
  bool CurvesOn;
  bool RunFirst;
  bool CollapseProject;
  const char* Milestone;
  // When false, the row's prepared array must be empty, not filled with zeros.
  bool HasCurve;
};

class LumioCurveTest : public LumioRunTest, public ::testing::WithParamInterface<LumioCurveCase> {};

TEST_P(LumioCurveTest, MilestoneRowsHoldTheDailyDoneProbabilities) {
  const LumioCurveCase& c = GetParam();
  if (c.RunFirst) Run(2, 40);
  auto population = MakePopulation(POPTYPE_PROJECT);
  population->ViewSettings().ShowProbabilityPlot = c.CurvesOn;
  population->ViewSettingsChanged();
  // Clicking the first element's symbol closes it and hides the milestones below. It has to happen
  // before the curves are prepared, because that step skips hidden rows.
  if (c.CollapseProject) population->SymbolClick(population->LumioElements().front().get());
  population->UpdateShorthandCalculation();
  // A row under a collapsed project is still found by name, so the hidden case can check its
  // array.
  const TQuillon_LumioElement* row = Row(*population, c.Milestone);
  ASSERT_NE(row, nullptr);
  if (!c.HasCurve) {
    EXPECT_TRUE(row->PreparedDayDataArray.empty());
    return;
  }
  const auto& curve = row->PreparedDayDataArray;
  // One value for each day of the horizon, with index 0 standing for kRunStart.
  ASSERT_EQ(curve.size(), static_cast<size_t>(population->ViewSettings().SimDayCount));
  EXPECT_GT(row->BottomMargin, 0) << "the row keeps room for its curve";
  bool reachedOne = false;
  // Up to and including the first day with probability 1, each value must equal the scheduler's
  // own and never fall. After that day only an exact 1 is accepted and the scheduler isn't asked
  // again: for a curve 0, 0.5, 1, 1 the first three days are compared with the scheduler and the
  // fourth with 1.
  for (size_t day = 0; day < curve.size(); ++day) {
    if (reachedOne) {
      ASSERT_EQ(curve[day], 1.0f) << "day " << day << " after the first certain day";
      continue;
    }
    ASSERT_EQ(curve[day], scheduler_->GetDonePropabilityForItem(row->Item().get(), kRunStart + day)) << "day " << day;
    if (day > 0) {
      ASSERT_GE(curve[day], curve[day - 1]) << "day " << day;
    }
    reachedOne = curve[day] >= 1.0f;
  }
  // With the check of the first value, this rules out a flat curve: the milestone is certain at
  // some point within the horizon, but not on day 0, which g1 fills.
  EXPECT_TRUE(reachedOne);
  EXPECT_LT(curve.front(), 1.0f);
}

// Each later case changes one field of "AfterARun", so a failure points to a single condition: the
// milestone, the setting, the run or the collapsed project.
INSTANTIATE_TEST_SUITE_P(
    Rows, LumioCurveTest,
    ::testing::Values(LumioCurveCase{"AfterARun", true, true, false, "Gamma done", true},
                      LumioCurveCase{"MilestoneWithoutDeadline", true, true, false, "Review", true},
                      LumioCurveCase{"CurvesOff", false, true, false, "Gamma done", false},
                      LumioCurveCase{"BeforeAnyRun", true, false, false, "Gamma done", false},
                      LumioCurveCase{"HiddenUnderACollapsedProject", true, true, true, "Gamma done", false}),
    [](const ::testing::TestParamInfo<LumioCurveCase>& info) { return std::string(info.param.Name); });

// ---- Painting ----

TEST_F(LumioRunTest, ADeadlineMilestonesBoxPlotShowsItsDeadlineSymbol) {
  Run(2, 40);
  auto population = MakePopulation(POPTYPE_PROJECT);
  RecordingTimeLineCanvas canvas(800, 1000);
  // At 10 pixels a day, with the axis starting on day 0, day 5 covers x from 50 to 60.
  population->DrawOnCanvas(canvas, QPointF(0, 0), kRunStart, 10, {});
  // Symbols sit one pixel below their row's centre line; the deadline's day 5 is centred at 55.
  auto symbolsOn = [&](const std::string& name) {
    // Collects the x centres of the images that lie on the named row's symbol line. The half pixel
    // of tolerance absorbs rounding but leaves out symbols of other rows.
    const double y = Row(*population, name)->CentreY() + 1;
    std::vector<double> xs;
    for (const TimeLinePrimitive& p : canvas.OfKind(TimeLinePrimitive::Kind::Image))
      if (std::abs(p.Rect.center().y() - y) < 0.5) xs.push_back(p.Rect.center().x());
    return xs;
  };
  EXPECT_EQ(symbolsOn("Gamma done"), std::vector<double>{55});
  EXPECT_TRUE(symbolsOn("Review").empty()) << "a milestone without deadline has no symbol";
}

// The curve's columns stand on their own days whatever day the axis starts with.
TEST_F(LumioRunTest, TheCurveKeepsItsDaysWhenTheAxisStartsElsewhere) {
  Run(2, 40);
  auto population = MakePopulation(POPTYPE_PRIO);
  population->ViewSettings().ShowProbabilityPlot = true;
  population->UpdateShorthandCalculation();
  const TQuillon_LumioElement* row = Row(*population, "Gamma done");
  const auto& curve = row->PreparedDayDataArray;
  // Days with probability 0 come first, so the first value above 0 tells which day the leftmost
  // painted column has to stand on.
  const auto firstPossible = std::find_if(curve.begin(), curve.end(), [](float p) { return p > 0; });
  ASSERT_NE(firstPossible, curve.end());
  const auto firstDay = static_cast<double>(firstPossible - curve.begin());
  const uint32_t green = GlobalStyleConfig().ColorQZK_Green;
  // The curve is prepared once and painted with three axis starts, so a column placed by its array
  // index alone would fail for -2 and 1.
  for (const int axisShift : {0, -2, 1}) {
    RecordingTimeLineCanvas canvas(2000, 1000);
    population->DrawOnCanvas(canvas, QPointF(0, 0), kRunStart + axisShift, 10, {});
    // Larger than any x on the canvas, so the first match replaces it; if no column is found, the
    // comparison below fails.
    double firstColumn = 1e9;
    for (const TimeLinePrimitive& p : canvas.OfKind(TimeLinePrimitive::Kind::FillRect))
      if (p.Colour == green && std::abs(p.Rect.bottom() - (row->Top + 2 + row->Height + 100)) < 0.01)
        firstColumn = std::min(firstColumn, p.Rect.left());
    // If the first possible day were 6, the column would start at x 60 for shift 0, at 80 for -2
    // and at 50 for 1.
    EXPECT_EQ(firstColumn, (firstDay - axisShift) * 10) << "axis starting " << axisShift << " days from the horizon";
  }
}

TEST_F(LumioRunTest, PersonRowsShowTheSchedulersBusySharesOnceItHasRun) {
  auto population = MakePopulation(POPTYPE_DEVELOPER);
  population->ViewSettings().ShowAvailability = true;
  population->ViewSettingsChanged();
  const uint32_t busy = GlobalStyleConfig().ColorTimelineAvailabilityMixed;
  // Paints on a new canvas at each call, so the count reflects the population's state at that
  // moment and nothing left from an earlier painting.
  auto busyBands = [&] {
    RecordingTimeLineCanvas canvas(800, 1000);
    population->DrawOnCanvas(canvas, QPointF(0, 0), kRunStart, 10, {});
    size_t count = 0;
    for (const TimeLinePrimitive& p : canvas.OfKind(TimeLinePrimitive::Kind::FillRect))
      if (p.Colour == busy) ++count;
    return count;
  };
  EXPECT_EQ(busyBands(), 0u) << "no run yet";
  // The population was made before this run and isn't rebuilt, so the bands show that the results
  // are fetched from the scheduler when painting.
  Run(2, 40);
  EXPECT_GT(busyBands(), 0u);
  // The scheduler still holds its results; taking it away from the population alone must remove
  // the bands.
  population->SetScheduler(nullptr);
  EXPECT_EQ(busyBands(), 0u);
}

}  // namespace
}  // namespace quillon
