// Background Monte-Carlo runs: progress, merging, percentiles, error shares, done probabilities, and
// how a run ends when its coordinator or a worker fails.

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GlobalStates.h"
#include "scheduling/HeldCoordinatorExecutor.h"
#include "scheduling/SchedulerTestSupport.h"

namespace quillon::test {
namespace {

// Upper limit in milliseconds for the tests that wait with PumpUntil. Tests on the inline executor
// call Pump once after RunInBackground and need no limit.
constexpr int32_t kRunTimeoutMs = 60000;

// Records the progress values a run reports.
struct Progress {
  // The reported values in the order they arrived. More than one run may append here, since
  // nothing clears the list.
  std::vector<float> Values;
  // The callback captures this object's address, so the object must stay in place and alive until
  // the run has delivered its last value. Copies of the callback append to the same list.
  TNorvaneScheduler_ProgressCallback Callback() {
    return [this](float value) { Values.push_back(value); };
  }
  // Looks at the last value alone, because the end of a run is a value of its own after the shares
  // of merged jobs. An empty list means that nothing has been reported yet and must be ruled out
  // before back() is read.
  bool Finished() const {
    return !Values.empty() &&
           (Values.back() == kNorvaneScheduler_ProgressDone || Values.back() == kNorvaneScheduler_ProgressFailed);
  }
};

// A small portfolio with spread estimates, a correlated group and a risk, so that passes differ.
struct RandomPlan {
  // A comes first, then B and C. C leads to the risk, and both B and the risk lead to the
  // milestone. X works on A and C, Y on B and Fix, so the two persons' work interleaves
  // differently as the drawn times change.
  explicit RandomPlan(SchedulerHarness& h) {
    const int32_t prj = h.AddProject("P");
    const int32_t x = h.AddPerson("X");
    const int32_t y = h.AddPerson("Y");
    const int32_t group = h.Plan->AddGroup({.Project = prj, .Name = "G", .Covariation = 0.5})->GetActGrpId();
    A = h.Plan->AddAct({.Project = prj, .Name = "A", .P1 = 4, .P70 = 16, .Developer = x});
    B = h.Plan->AddAct({.Project = prj, .Group = group, .Name = "B", .P1 = 8, .P70 = 30, .Developer = y});
    C = h.Plan->AddAct({.Project = prj, .Group = group, .Name = "C", .P1 = 2, .P70 = 12, .Developer = x});
    Risk = h.Plan->AddDiscRisk({.Project = prj, .Name = "R", .Probability = 40});
    Fix = h.Plan->AddAct({.Project = prj, .Name = "Fix", .P1 = 6, .P70 = 10, .Developer = y});
    // The deadline, five days after the start, gives the milestone a deadline probability, which
    // RunSeeded compares along with the dates.
    M = h.Plan->AddMilestone({.Project = prj, .Name = "M", .Priopoint = true, .Priority = 1, .Deadline = true,
                              .DeadlineDate = SchedulerTestStart() + 5});
    h.Plan->AddDependency(A, B);
    h.Plan->AddDependency(A, C);
    h.Plan->AddDependency(C, Risk);
    // These two links form a loop on purpose: Fix waits for the risk to fail, and a failed risk
    // waits for Fix to resolve it. When the risk holds, Fix is not needed.
    h.Plan->AddDependency(Risk, Fix, {.SourceType = DEPENDENCY_RISKFAILED});
    h.Plan->AddDependency(Fix, Risk, {.TargetType = DEPENDENCY_RISKRESOLVED});
    h.Plan->AddDependency(B, M);
    h.Plan->AddDependency(Risk, M);
  }
  std::shared_ptr<TNorvaneActItem> A, B, C, Fix;
  std::shared_ptr<TNorvaneDiscRiskItem> Risk;
  std::shared_ptr<TNorvaneMilestonesItem> M;
};

// Makes a run repeatable and lets a test read its outcome after a single Pump. Call it before
// RunInBackground, which is where the executor and the seed take effect.
void UseInlineRun(SchedulerHarness& h, uint64_t Seed) {
  h.Scheduler->SetExecutor(std::make_shared<TNorvaneInlineExecutor>());
  h.Scheduler->SetRandomSeed(Seed);
}

TEST(SchedulerRunTest, ReportsExpectedPassThenEachMergedJobThenCompletion) {
  SchedulerHarness h;
  RandomPlan plan(h);
  h.Prepare();
  UseInlineRun(h, 7);
  Progress progress;
  h.Scheduler->RunInBackground(12, 5, progress.Callback());
  h.Dispatcher->Pump();
  // Fourteen values in all: 0 once the expected pass is done, twelve shares from 1/12 to 12/12,
  // and the completion value. The last share, 1.0, does not itself end the run.
  std::vector<float> expected = {0};
  for (int k = 1; k <= 12; ++k) expected.push_back(static_cast<float>(k) / 12.0F);
  expected.push_back(kNorvaneScheduler_ProgressDone);
  // The floats are compared exactly, so the expected shares are built with the same kind of
  // division, a float job count over 12.
  EXPECT_EQ(progress.Values, expected);
  EXPECT_FALSE(h.Scheduler->GetBGJobActive());
  // 12 jobs of 5 passes each. The expected pass is not part of this count.
  EXPECT_EQ(h.Scheduler->GetMergedPassCount(), 60);
  EXPECT_TRUE(h.Scheduler->GetLastRunError().empty());
  EXPECT_TRUE(h.Scheduler->HasBeenRun());
  // Results reach the rows on the main thread.
  EXPECT_GT(plan.M->GetDateDone_Exp(), SchedulerTestStart());
  // Equality is allowed: dates are whole days here, and a small plan can finish on the same day at
  // both percentiles.
  EXPECT_GE(plan.M->GetDateDone_P90(), plan.M->GetDateDone_P10());
  EXPECT_TRUE(plan.A->GetScheduled());
}

// Two full days of fixed work: the person is busy on days 0 and 1 in every pass, and on no later day.
TEST(SchedulerRunTest, BusyCountsCoverTheMergedPassesOnly) {
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  const int32_t x = h.AddPerson("X");
  // 16 hours fill two working days of 8 hours, with no spread in the estimate, so the busy days
  // can be stated exactly.
  const auto act = h.AddAct(prj, "Full", 16, x);
  h.Plan->AddDependency(act, h.AddPrioPoint(prj, "M", 1));
  h.Prepare();
  UseInlineRun(h, 3);
  Progress progress;
  h.Scheduler->RunInBackground(4, 5, progress.Callback());
  h.Dispatcher->Pump();
  ASSERT_TRUE(progress.Finished());
  const TDevSchedInstance& sched = *h.Scheduler->DevSched;
  // 4 jobs of 5 passes. A count of 21 would mean that the expected pass had been added to the
  // workers' passes.
  ASSERT_EQ(sched.DevBusySimCount, 20);
  // The counts are kept by the scheduler's own index of a person, not by the person's ID, hence
  // the lookup.
  const auto busy = sched.DevBusyCount(sched.FindDevIndex(x));
  EXPECT_EQ(busy[0], 20) << "the expected pass is not one of the counted passes";
  EXPECT_EQ(busy[1], 20);
  EXPECT_EQ(busy[2], 0);
}

// Plain copies of a run's outcome, because the harness, the plan and the scheduler are gone when
// RunSeeded returns. Days has one row per schedule entry, and Dates holds three percentiles for
// four activities and the milestone, 15 in all.
struct RunResult {
  std::vector<std::vector<int32_t>> Days;
  std::vector<TDateTime> Dates;
  float DeadlineProbability = 0;
};

// Builds a new harness and plan on every call, so two calls share nothing but the seed. A
// difference between two results then comes from the run itself, such as the random streams or the
// order of merging.
RunResult RunSeeded(uint64_t Seed) {
  SchedulerHarness h;
  RandomPlan plan(h);
  h.Prepare();
  UseInlineRun(h, Seed);
  Progress progress;
  h.Scheduler->RunInBackground(12, 40, progress.Callback());
  h.Dispatcher->Pump();
  RunResult result;
  // Every entry's merged days, sorted.
  for (int32_t e = 0; e < h.Scheduler->ScheduleTree.UsedSchedulables; ++e) {
    // Runs up to the merged pass count rather than 12 * 40, so a run that merged fewer passes
    // shows up as shorter rows.
    auto& days = result.Days.emplace_back();
    for (int32_t k = 0; k < h.Scheduler->GetMergedPassCount(); ++k) days.push_back(h.Scheduler->GetMCDoneDay(e, k));
  }
  for (const auto& act : {plan.A, plan.B, plan.C, plan.Fix}) {
    result.Dates.insert(result.Dates.end(), {act->GetDateDone_P10(), act->GetDateDone_P50(), act->GetDateDone_P90()});
  }
  result.Dates.insert(result.Dates.end(), {plan.M->GetDateDone_P10(), plan.M->GetDateDone_P50(), plan.M->GetDateDone_P90()});
  result.DeadlineProbability = plan.M->GetDeadlineProbability();
  return result;
}

TEST(SchedulerRunTest, FixedSeedGivesTheSameResultsEveryTime) {
  const RunResult first = RunSeeded(42);
  const RunResult second = RunSeeded(42);
  EXPECT_EQ(first.Days, second.Days);
  EXPECT_EQ(first.Dates, second.Dates);
  EXPECT_EQ(first.DeadlineProbability, second.DeadlineProbability);
  // Guards against a seed that is ignored: results that were the same for every seed would satisfy
  // the checks above. The full rows of days are compared because percentile dates of two seeds may
  // well coincide.
  const RunResult other = RunSeeded(43);
  EXPECT_NE(first.Days, other.Days);
}

// The percentile dates from completion days put in by hand: {day, count} blocks of one entry.
struct PercentileCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  std::string Name;
  std::vector<std::pair<int32_t, int32_t>> Days;
  // Expected percentiles as days after the start. -1 stands for an entry that no pass needed, and
  // the failed day for a priority point that was not reached.
  int32_t P10, P25, P50, P75, P90;
};

class SchedulerPercentileTest : public ::testing::TestWithParam<PercentileCase> {};

// No run is started: the rows are written straight into the scheduler and GetMCResults turns them
// into dates. This keeps the expected percentiles free of random draws.
TEST_P(SchedulerPercentileTest, PercentilesComeFromThePassesThatNeededTheEntry) {
  const PercentileCase& c = GetParam();
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  auto a = h.AddAct(prj, "A", 8, h.AddPerson("X"));
  h.Plan->AddDependency(a, h.AddPrioPoint(prj, "M", 1));
  auto& s = h.Prepare();
  std::vector<int32_t> row;
  for (const auto& [day, count] : c.Days) row.insert(row.end(), static_cast<size_t>(count), day);
  std::reverse(row.begin(), row.end());  // unsorted on purpose
  // Every entry gets the same row, so the test need not know which index the activity has in the
  // schedule tree.
  s.NodeMCDoneDates.assign(static_cast<size_t>(s.ScheduleTree.UsedSchedulables), row);
  // The pass count must equal the length of the rows, as each pass contributes one day to each
  // entry.
  s.GetMCResults(static_cast<int32_t>(row.size()));
  const TDateTime start = SchedulerTestStart();
  // With -1 as the expected day this is the day before the start, the date of an entry that was
  // never scheduled.
  EXPECT_EQ(a->GetDateDone_P10(), start + c.P10);
  EXPECT_EQ(a->GetDateDone_P25(), start + c.P25);
  EXPECT_EQ(a->GetDateDone_P50(), start + c.P50);
  EXPECT_EQ(a->GetDateDone_P75(), start + c.P75);
  EXPECT_EQ(a->GetDateDone_P90(), start + c.P90);
}

// The expected days are those at zero-based position share * count among the sorted days, leaving
// out the -1 days. In the first case P25 is position 250 of 1000, which is day 5. In the second,
// 996 passes remain and P50 is position 498, the first of the 11s. In the last, P75 is position
// 750, still day 5, while P90 is position 900, among the 200 failed passes.
INSTANTIATE_TEST_SUITE_P(
    Rows, SchedulerPercentileTest,
    ::testing::Values(
        PercentileCase{"EqualSharesOverDays3To12",
                       {{3, 100}, {4, 100}, {5, 100}, {6, 100}, {7, 100}, {8, 100}, {9, 100}, {10, 100}, {11, 100}, {12, 100}},
                       4, 5, 8, 10, 12},
        PercentileCase{"NotNeededIn9000Of9996Passes", {{-1, 9000}, {10, 498}, {11, 498}}, 10, 10, 11, 11, 11},
        PercentileCase{"NeverScheduled", {{-1, 9996}}, -1, -1, -1, -1, -1},
        PercentileCase{"FailedPrioPointGivesAFarUpperPercentile", {{5, 800}, {kNorvaneScheduler_FailedDay, 200}}, 5, 5,
                       5, 5, kNorvaneScheduler_FailedDay}),
    [](const auto& info) { return info.param.Name; });

struct DeadlineCase {
  std::string Name;
  bool Deadline;
  // The milestone's completion day in each pass, in no particular order.
  std::vector<int32_t> Days;
  float Probability;
};

class SchedulerDeadlineTest : public ::testing::TestWithParam<DeadlineCase> {};

// The deadline lies on day 7. Of the days 9, 7, 3 and 6, three are not later than that, which
// gives 0.75, so finishing on the deadline day counts as in time.
TEST_P(SchedulerDeadlineTest, DeadlineProbabilityIsTheShareDoneByTheDeadline) {
  const DeadlineCase& c = GetParam();
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  auto m = h.Plan->AddMilestone({.Project = prj, .Name = "M", .Priopoint = true, .Priority = 1,
                                 .Deadline = c.Deadline, .DeadlineDate = SchedulerTestStart() + 7});
  auto& s = h.Prepare();
  // The plan consists of the milestone alone, so the schedule tree needs a single row.
  s.NodeMCDoneDates.assign(1, c.Days);
  s.GetMCResults(static_cast<int32_t>(c.Days.size()));
  EXPECT_FLOAT_EQ(m->GetDeadlineProbability(), c.Probability);
}

// A milestone without a deadline gets 0, whatever its days are. A single pass gives no meaningful
// share and is marked with -1 instead of 0 or 1.
INSTANTIATE_TEST_SUITE_P(Milestones, SchedulerDeadlineTest,
                         ::testing::Values(DeadlineCase{"ThreeQuartersByTheDeadline", true, {9, 7, 3, 6}, 0.75F},
                                           DeadlineCase{"WithoutDeadline", false, {9, 7, 3, 6}, 0.0F},
                                           DeadlineCase{"SinglePass", true, {3}, -1.0F}),
                         [](const auto& info) { return info.param.Name; });

// The error counts are put in by hand and converted as if 9996 passes had been merged. 30 of them
// are 0.30 % and become 0, while 60 are 0.60 % and are kept as a share.
TEST(SchedulerRunTest, ErrorSharesBelowHalfAPercentAreWrittenAsZero) {
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  const int32_t x = h.AddPerson("X");
  const int32_t notDeveloper = h.Plan->AddPerson({.Initials = "ND", .Developer = false})->GetPersonID();
  auto rare = h.AddAct(prj, "Rare", 4, x);
  auto sometimes = h.AddAct(prj, "Sometimes", 4, x);
  auto never = h.AddAct(prj, "Never", 4, x);
  auto unassigned = h.AddAct(prj, "Unassigned", 4, notDeveloper);
  auto m = h.AddPrioPoint(prj, "M", 1);
  for (const auto& act : {rare, sometimes, never, unassigned}) h.Plan->AddDependency(act, m);
  auto& s = h.Prepare();
  auto& errors = s.ScheduleTree.Schedulable_Errors;
  errors[static_cast<size_t>(h.IndexOf(rare))] = 30;
  errors[static_cast<size_t>(h.IndexOf(sometimes))] = 60;
  // Negative entries are marks, not counts: they must arrive at the activity unchanged instead of
  // being divided by the number of passes.
  errors[static_cast<size_t>(h.IndexOf(never))] = -1;
  errors[static_cast<size_t>(h.IndexOf(unassigned))] = -2;
  s.GetErrorResults(9996, *h.Plan);
  EXPECT_EQ(rare->GetSchedulerError(), 0.0F);
  EXPECT_NEAR(sometimes->GetSchedulerError(), 60.0 / 9996, 1e-6);
  EXPECT_EQ(never->GetSchedulerError(), -1.0F);
  EXPECT_EQ(unassigned->GetSchedulerError(), -2.0F);
  // A person takes over a mark from the activities: X has one activity at 0, one at about 0.006
  // and one at -1, and ends with -1.
  EXPECT_EQ(h.Plan->GetPersonsItem(x)->GetSchedulerError(), -1);
  EXPECT_EQ(h.Plan->GetPersonsItem(notDeveloper)->GetSchedulerError(), -2);
  EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_SCHEDULEERROR));
  // The state is global and outlives this test, so it is cleared for the tests that follow.
  SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, false);
}

TEST(SchedulerRunTest, DoneProbabilityCountsThePassesDoneByTheDate) {
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  auto a = h.AddAct(prj, "A", 16, h.AddPerson("X"));
  auto m = h.AddPrioPoint(prj, "M", 1);
  h.Plan->AddDependency(a, m);
  // Has no link to the priority point, so no pass works towards it and it has no probability even
  // after a run.
  auto outside = h.AddAct(prj, "Outside", 4, 1);
  h.Prepare();
  UseInlineRun(h, 1);
  // Before the first run there are no passes to count, which is answered with -1 rather than 0.
  EXPECT_EQ(h.Scheduler->GetDonePropabilityForItem(m.get(), SchedulerTestStart() + 5), -1.0F);
  Progress progress;
  h.Scheduler->RunInBackground(2, 3, progress.Callback());
  h.Dispatcher->Pump();
  auto& s = *h.Scheduler;
  // The 16 hours of A take days 0 and 1, so in all six passes M is done on day 1: none by day 0,
  // all by day 1. The date 5000 days on checks that a date far past the plan's end is still
  // answered.
  EXPECT_EQ(s.GetDonePropabilityForItem(m.get(), SchedulerTestStart()), 0.0F);
  EXPECT_EQ(s.GetDonePropabilityForItem(m.get(), SchedulerTestStart() + 1), 1.0F);
  EXPECT_EQ(s.GetDonePropabilityForItem(m.get(), SchedulerTestStart() + 5000), 1.0F);
  EXPECT_EQ(s.GetDonePropabilityForItem(outside.get(), SchedulerTestStart() + 5), -1.0F);
  // A run of one pass replaces the six. As with the deadline probability, one pass yields -1,
  // though M was done well before the date asked for.
  s.RunInBackground(1, 1, progress.Callback());
  h.Dispatcher->Pump();
  EXPECT_EQ(s.GetDonePropabilityForItem(m.get(), SchedulerTestStart() + 5), -1.0F);
}

// Every page reads a progress value the same way.
struct ReadProgressCase {
  // A plain C string, turned into a std::string by the name generator below because GoogleTest
  // needs one for the test's name.
  const char* Name;
  float Value;
  TNorvaneSchedulerRunState Expected;
};

class ProgressReading : public ::testing::TestWithParam<ReadProgressCase> {};

TEST_P(ProgressReading, SaysRunningDoneOrFailed) {
  EXPECT_EQ(NorvaneScheduler_ReadProgress(GetParam().Value), GetParam().Expected);
}

// 1.0 still reads as running, because the results are announced by the separate completion value.
// NaN needs its own case: every ordered comparison with it is false, so a check for negative
// values alone would take it for a running job.
INSTANTIATE_TEST_SUITE_P(
    Values, ProgressReading,
    ::testing::Values(ReadProgressCase{"ExpectedPassDone", 0.0F, TNorvaneSchedulerRunState::Running},
                      ReadProgressCase{"SomeJobsMerged", 0.5F, TNorvaneSchedulerRunState::Running},
                      ReadProgressCase{"AllJobsMergedTheEndFollows", 1.0F, TNorvaneSchedulerRunState::Running},
                      ReadProgressCase{"Done", kNorvaneScheduler_ProgressDone, TNorvaneSchedulerRunState::Done},
                      ReadProgressCase{"Failed", kNorvaneScheduler_ProgressFailed, TNorvaneSchedulerRunState::Failed},
                      ReadProgressCase{"AnyNegative", -0.25F, TNorvaneSchedulerRunState::Failed},
                      ReadProgressCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(),
                                       TNorvaneSchedulerRunState::Failed}),
    [](const auto& info) { return std::string(info.param.Name); });

// A priority point that waits directly for the failure path of a risk that holds in the expected
// pass: nothing can be worked on, and the expected pass raises "INTERNAL ERROR: No Free Node".
void FailingPlan(SchedulerHarness& h) {
  const int32_t prj = h.AddProject("P");
  auto r = h.Plan->AddDiscRisk({.Project = prj, .Name = "R", .Probability = 30});
  auto b = h.AddAct(prj, "B", 4, h.AddPerson("X"));
  // There is no link back from B that would resolve the risk. B waits for a failure, M waits for
  // B, and so M cannot be reached when R holds.
  h.Plan->AddDependency(r, b, {.SourceType = DEPENDENCY_RISKFAILED});
  h.Plan->AddDependency(b, h.AddPrioPoint(prj, "M", 1));
}

// Used to leave the run busy for ever (no completion, done probabilities -1, aborts waiting 30 s).
TEST(SchedulerRunTest, CoordinatorFailureEndsTheRunAndIsReported) {
  SchedulerHarness h;
  FailingPlan(h);
  h.Prepare();
  UseInlineRun(h, 1);
  Progress progress;
  h.Scheduler->RunInBackground(12, 10, progress.Callback());
  h.Dispatcher->Pump();
  // The failure value stands alone: the expected pass raises before its 0 is reported, and no job
  // is merged.
  EXPECT_EQ(progress.Values, std::vector<float>{kNorvaneScheduler_ProgressFailed});
  EXPECT_FALSE(h.Scheduler->GetBGJobActive());
  EXPECT_NE(h.Scheduler->GetLastRunError().find("INTERNAL ERROR: No Free Node"), std::string::npos);
  EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_SCHEDULEERROR)) << "the pages' warning symbols show the failure";
  SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, false);
  // The instance is ready for the next run.
  h.Scheduler->AbortRunInBackground();
  h.Scheduler->RunInBackground(1, 1, progress.Callback());
  h.Dispatcher->Pump();
  EXPECT_EQ(progress.Values.back(), kNorvaneScheduler_ProgressFailed);
}

// An executor without a thread for the coordinator: the run never starts.
class RefusingExecutor final : public INorvaneSchedulerExecutor {
 public:
  // Throws without calling or keeping the work it was given, so no part of the run takes place.
  // The test looks for this text in the run's error.
  void Run(std::function<void()>) override { throw std::runtime_error("no thread left"); }
};

// Used to end silently: the callback had gone to the run that never started, so a page waited for
// ever on a run that was not there.
TEST(SchedulerRunTest, ARunWhoseCoordinatorCannotStartIsReportedAsFailed) {
  SchedulerHarness h;
  RandomPlan plan(h);
  h.Prepare();
  h.Scheduler->SetExecutor(std::make_shared<RefusingExecutor>());
  // Cleared beforehand, so that the check below shows that this run has set it.
  SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, false);
  Progress progress;
  h.Scheduler->RunInBackground(2, 3, progress.Callback());
  h.Dispatcher->Pump();
  // The failure reaches the callback through the dispatcher, like the end of any other run;
  // RunInBackground itself does not throw.
  EXPECT_EQ(progress.Values, std::vector<float>{kNorvaneScheduler_ProgressFailed});
  EXPECT_FALSE(h.Scheduler->GetBGJobActive());
  EXPECT_NE(h.Scheduler->GetLastRunError().find("no thread left"), std::string::npos);
  EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_SCHEDULEERROR));
  SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, false);
  // The next run goes through.
  UseInlineRun(h, 1);
  h.Scheduler->RunInBackground(2, 3, progress.Callback());
  h.Dispatcher->Pump();
  EXPECT_EQ(progress.Values.back(), kNorvaneScheduler_ProgressDone);
  EXPECT_EQ(h.Scheduler->GetMergedPassCount(), 6);
}

TEST(SchedulerRunTest, CoordinatorFailureOnItsOwnThreadEndsTheRun) {
  SchedulerHarness h;
  FailingPlan(h);
  h.Prepare();
  Progress progress;
  h.Scheduler->RunInBackground(12, 10, progress.Callback());
  // No inline executor is set here, so the end arrives at a time the test does not know. The main
  // thread has to keep pumping to receive it, and the limit turns a run that never ends into a
  // failed test.
  ASSERT_TRUE(h.Dispatcher->PumpUntil([&] { return progress.Finished(); }, kRunTimeoutMs));
  EXPECT_EQ(progress.Values.back(), kNorvaneScheduler_ProgressFailed);
  h.Scheduler->AbortRunInBackground();
  EXPECT_FALSE(h.Scheduler->GetBGJobActive());
}

// When the risk R0 fails, the work that resolves it can never start (it waits for the failure of a
// risk that never fails) and the pass raises; when R0 holds, M is done on day 1. Workers therefore
// stop after a few passes. Unrun passes used to be merged as "done on day 0".
TEST(SchedulerRunTest, WorkerThatFailsContributesOnlyThePassesItRan) {
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  // 16 hours put C's end, and with it R0 and M, on day 1. A merged day 0 can therefore come only
  // from a pass that was not run.
  auto c = h.AddAct(prj, "C", 16, h.AddPerson("Z"));
  auto r0 = h.Plan->AddDiscRisk({.Project = prj, .Name = "R0", .Probability = 10});
  // With probability 0 this risk holds in every pass, so F, which waits for its failure, can never
  // be worked on.
  auto r1 = h.Plan->AddDiscRisk({.Project = prj, .Name = "R1", .Probability = 0});
  auto f = h.AddAct(prj, "F", 4, h.AddPerson("X"));
  auto m = h.AddPrioPoint(prj, "M", 1);
  h.Plan->AddDependency(c, r0);
  h.Plan->AddDependency(r1, f, {.SourceType = DEPENDENCY_RISKFAILED});
  h.Plan->AddDependency(f, r0, {.TargetType = DEPENDENCY_RISKRESOLVED});
  h.Plan->AddDependency(r0, m);
  h.Prepare();
  UseInlineRun(h, 5);
  Progress progress;
  h.Scheduler->RunInBackground(12, 20, progress.Callback());
  h.Dispatcher->Pump();
  // 0, one value for each of the 12 jobs and the completion value. A job cut short is still merged
  // and reported, and the run ends as done, not as failed.
  ASSERT_EQ(progress.Values.size(), 14U);
  EXPECT_EQ(progress.Values.back(), kNorvaneScheduler_ProgressDone);
  const int32_t merged = h.Scheduler->GetMergedPassCount();
  EXPECT_GT(merged, 0);
  // 240 would be all 12 * 20 passes. With R0 failing in one pass of ten, a worker gets through 20
  // passes with a chance of about 0.9^20, or 12 %, so some job is almost sure to stop early.
  EXPECT_LT(merged, 240);
  EXPECT_NE(h.Scheduler->GetLastRunError().find("stopped after"), std::string::npos);
  for (const TDateTime date : {m->GetDateDone_P10(), m->GetDateDone_P25(), m->GetDateDone_P50(), m->GetDateDone_P75(),
                               m->GetDateDone_P90()}) {
    EXPECT_EQ(date, SchedulerTestStart() + 1);
  }
  // Stricter than the percentiles: one merged pass with day 0 would already lift this above 0,
  // while P10 would hide a few of them.
  EXPECT_EQ(h.Scheduler->GetDonePropabilityForItem(m.get(), SchedulerTestStart()), 0.0F);
  EXPECT_EQ(m->GetSchedulerError(), 0.0F);
}

TEST(SchedulerRunTest, AbortRightAfterStartEndsTheRunWithoutMerging) {
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  std::vector<int32_t> people;
  for (int i = 0; i < 5; ++i) people.push_back(h.AddPerson("P" + std::to_string(i)));
  auto m = h.AddPrioPoint(prj, "M", 1);
  std::shared_ptr<TNorvaneActItem> previous;
  for (int i = 0; i < 200; ++i) {
    auto act = h.Plan->AddAct({.Project = prj, .Name = "A" + std::to_string(i), .P1 = 2, .P70 = 9,
                               .Developer = people[static_cast<size_t>(i % 5)]});
    // Links the activities in chains of up to three, A0 to A2, A3 to A5 and so on. Neighbours
    // belong to different persons, so every chain passes work from one person to another.
    if (previous && i % 3 != 0) h.Plan->AddDependency(previous, act);
    h.Plan->AddDependency(act, m);
    previous = act;
  }
  h.Prepare();
  Progress progress;
  // 12 * 833 = 9996 passes over 200 activities, enough work that the abort on the next line finds
  // the run unfinished.
  h.Scheduler->RunInBackground(12, 833, progress.Callback());
  h.Scheduler->AbortRunInBackground();
  EXPECT_FALSE(h.Scheduler->GetBGJobActive());
  // The abort returns with the run inactive, but its last value still waits in the dispatcher
  // until the main thread pumps. An aborted run ends with the completion value, not the failure
  // value.
  ASSERT_TRUE(h.Dispatcher->PumpUntil([&] { return progress.Finished(); }, kRunTimeoutMs));
  EXPECT_EQ(progress.Values.back(), kNorvaneScheduler_ProgressDone);
  EXPECT_EQ(h.Scheduler->GetMergedPassCount(), 0);
}

// An abort of a run whose coordinator had not begun (no thread for it yet) used to wait its whole
// 30 s for it; it now ends the run at once, and the coordinator, should it still come, leaves the
// instance alone.
TEST(SchedulerRunTest, AnAbortEndsARunWhoseCoordinatorHasNotBegunAtOnce) {
  SchedulerHarness h;
  RandomPlan plan(h);
  h.Prepare();
  UseInlineRun(h, 1);
  Progress progress;
  h.Scheduler->RunInBackground(2, 3, progress.Callback());
  h.Dispatcher->Pump();
  // The abort below must drop results that exist, so the test has to be sure of them first.
  ASSERT_EQ(h.Scheduler->GetMergedPassCount(), 6);
  // The test keeps its own reference, as it releases the coordinator after the run has already
  // been aborted.
  auto held = std::make_shared<HeldCoordinatorExecutor>();
  h.Scheduler->SetExecutor(held);
  // A separate record, so that the completion of the first run cannot be taken for the end of this
  // one.
  Progress aborted;
  h.Scheduler->RunInBackground(2, 3, aborted.Callback());
  ASSERT_TRUE(h.Scheduler->GetBGJobActive());

  h.Scheduler->AbortRunInBackground();
  EXPECT_FALSE(h.Scheduler->GetBGJobActive());
  EXPECT_EQ(h.Scheduler->GetMergedPassCount(), 0) << "the last run's results belong to the tree built before";
  h.Dispatcher->Pump();
  // No 0 comes first, since the expected pass has not run.
  EXPECT_EQ(aborted.Values, std::vector<float>{kNorvaneScheduler_ProgressDone});
  // Lets the coordinator go after its run has ended. The Pump that follows would deliver anything
  // it had queued, so an unchanged list shows that it reported nothing.
  held->Release();
  h.Dispatcher->Pump();
  EXPECT_EQ(aborted.Values, std::vector<float>{kNorvaneScheduler_ProgressDone}) << "the late coordinator ran";
  EXPECT_EQ(h.Scheduler->GetMergedPassCount(), 0);

  UseInlineRun(h, 1);
  h.Scheduler->RunInBackground(2, 3, progress.Callback());
  h.Dispatcher->Pump();
  EXPECT_EQ(progress.Values.back(), kNorvaneScheduler_ProgressDone);
  EXPECT_EQ(h.Scheduler->GetMergedPassCount(), 6);
}

// Used to wait for ever for a coordinator that had not begun.
TEST(SchedulerRunTest, DestroyingTheInstanceEndsARunWhoseCoordinatorHasNotBegun) {
  SchedulerHarness h;
  RandomPlan plan(h);
  h.Prepare();
  auto held = std::make_shared<HeldCoordinatorExecutor>();
  h.Scheduler->SetExecutor(held);
  Progress progress;
  h.Scheduler->RunInBackground(2, 3, progress.Callback());
  // Destroys the scheduler alone. The harness keeps the plan and the dispatcher, through which the
  // last value is still delivered.
  h.Scheduler.reset();
  // The coordinator now comes after its scheduler is gone, so it must find out that the run has
  // ended without touching the instance.
  held->Release();
  h.Dispatcher->Pump();
  EXPECT_EQ(progress.Values, std::vector<float>{kNorvaneScheduler_ProgressDone});
}

TEST(SchedulerRunTest, DestroyingTheInstanceDuringARunWaitsForItsCoordinator) {
  SchedulerHarness h;
  RandomPlan plan(h);
  h.Prepare();
  Progress progress;
  // 2400 passes without the inline executor, so that the reset on the next line falls into the
  // run.
  h.Scheduler->RunInBackground(12, 200, progress.Callback());
  h.Scheduler.reset();
  // Calls queued by the run still find their rows.
  h.Dispatcher->PumpUntil([&] { return progress.Finished(); }, kRunTimeoutMs);
  // Either way of ending is accepted, done or failed. What matters is that the run reports its end
  // although its scheduler no longer exists.
  EXPECT_TRUE(progress.Finished());
}

}  // namespace
}  // namespace quillon::test
