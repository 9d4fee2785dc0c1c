// The scheduler instance's priority points and schedule tree.

#include <gtest/gtest.h>

#include <cmath>

#include "core/settings/NorvaneSystemConfig.h"
#include "scheduling/SchedulerTestSupport.h"

namespace quillon::test {
namespace {

// Entries come from priority points, so activity A alone leaves the tree empty. The three arrays
// still get one element each, and a pass with nothing to place counts as successful.
TEST(SchedulerTreeTest, PlanWithoutPrioPointsGetsOneSpareOfEverything) {
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  h.AddAct(prj, "A", 8, h.AddPerson("X"));
  auto& s = h.Prepare();
  EXPECT_EQ(s.PrioPointCount, 0);
  EXPECT_EQ(s.ScheduleTree.UsedSchedulables, 0);
  EXPECT_EQ(s.ScheduleTree.MaxSchedulables, 1);
  EXPECT_EQ(s.ScheduleTree.MaxDependencies, 1);
  EXPECT_EQ(s.ScheduleTree.MaxFreeNodes, 1);
  EXPECT_TRUE(s.ScheduleAll(-1));
}

// Uses Create instead of Prepare so that collecting, sorting and renumbering are called here one
// by one.
TEST(SchedulerTreeTest, CollectsOpenPrioPointsOfActiveAndOngoingProjectsInPriorityOrder) {
  SchedulerHarness h;
  const int32_t active = h.AddProject("Active");
  const int32_t ongoing = h.AddProject("Ongoing", PRJSTATUS_ONGOING);
  const int32_t paused = h.AddProject("Paused", PRJSTATUS_PAUSED);
  auto late = h.AddPrioPoint(active, "Late", 7);
  auto early = h.AddPrioPoint(ongoing, "Early", 3);
  h.AddPrioPoint(paused, "Paused point", 1);
  // An already reached point of an active project goes to the separate ReachedPrioPoints list with
  // Prio -1. Its old priority 2 therefore leaves no gap in the numbering of the open ones.
  auto reached = h.AddPrioPoint(active, "Reached", 2);
  reached->SetMilestoneReached(true);
  auto& s = h.Create();
  s.AddAllActivePrioPoints();
  s.SortPrioPoints();
  // Renumbering comes after the sort and writes to the plan's own rows: Early (3) and Late (7) end
  // up as priorities 1 and 2.
  s.RenumberPriorities();
  ASSERT_EQ(s.PrioPointCount, 2);
  EXPECT_EQ(s.PrioPoints[0].MilestoneItem, early);
  EXPECT_EQ(s.PrioPoints[1].MilestoneItem, late);
  EXPECT_EQ(early->GetPriority(), 1);
  EXPECT_EQ(late->GetPriority(), 2);
  ASSERT_EQ(s.ReachedPrioPointCount, 1);
  EXPECT_EQ(s.ReachedPrioPoints[0].MilestoneItem, reached);
  EXPECT_EQ(s.ReachedPrioPoints[0].Prio, -1);
}

TEST(SchedulerTreeTest, SharedPredecessorIsEnteredOnceAndTheSecondDependencyKeepsItsOffsets) {
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  auto a = h.AddAct(prj, "A", 20, h.AddPerson("X"));
  // With 2 hours reported, an offset reduced by them would read 4 below; both dependencies must
  // still say 6.
  a->SetPostReportWork(2);
  auto m1 = h.AddPrioPoint(prj, "M1", 1);
  auto m2 = h.AddPrioPoint(prj, "M2", 2);
  h.Plan->AddDependency(a, m1, {.SourceType = DEPENDENCY_ACT_START, .SourceOffset = 6});
  h.Plan->AddDependency(a, m2, {.SourceType = DEPENDENCY_ACT_START, .SourceOffset = 6});
  auto& s = h.Prepare();
  // A, M1 and M2: the second dependency on A must find the existing entry instead of adding
  // another.
  EXPECT_EQ(s.ScheduleTree.UsedSchedulables, 3);
  const auto& block1 = s.ScheduleTree.Dependency[static_cast<size_t>(h.Entry(m1).DependencyIndex)];
  const auto& block2 = s.ScheduleTree.Dependency[static_cast<size_t>(h.Entry(m2).DependencyIndex)];
  EXPECT_EQ(block1.SourceIndex, h.IndexOf(a));
  EXPECT_EQ(block2.SourceIndex, h.IndexOf(a));
  // Both keep the plan's hours of A as a whole (the passes count A's reported work against them):
  // the same link must not mean something else for the dependency that happened to enter A.
  EXPECT_FLOAT_EQ(block1.SourceOffset, 6);
  EXPECT_FLOAT_EQ(block2.SourceOffset, 6);
}

TEST(SchedulerTreeTest, FinishedWorkAndRisksResolvedWithoutFailureAreNotEntered) {
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  auto done = h.AddAct(prj, "Done", 8, h.AddPerson("X"));
  done->SetStatus(ACTSTATUS_COMPLETED);
  auto ok = h.Plan->AddDiscRisk({.Project = prj, .Name = "Resolved OK", .Resolved = true, .Failed = false});
  auto failed = h.Plan->AddDiscRisk({.Project = prj, .Name = "Resolved failed", .Resolved = true, .Failed = true});
  // Three days before day 0, so the tree first holds -3 as the risk's resolved day.
  failed->SetResolvedDate(SchedulerTestStart() - 3);
  auto m = h.AddPrioPoint(prj, "M", 1);
  h.Plan->AddDependency(done, m);
  h.Plan->AddDependency(ok, m);
  h.Plan->AddDependency(failed, m);
  auto& s = h.Prepare();
  EXPECT_EQ(h.IndexOf(done), -1);
  EXPECT_EQ(h.IndexOf(ok), -1);
  ASSERT_GE(h.IndexOf(failed), 0);
  const auto& block = h.Entry(m);
  // Sources left out of the tree keep their dependency slot, in the order the plan added them,
  // with SourceIndex -1. Code that follows SourceIndex has to test for -1 before using it as an
  // index.
  ASSERT_EQ(block.DependencyCount, 3);
  EXPECT_EQ(s.ScheduleTree.Dependency[static_cast<size_t>(block.DependencyIndex)].SourceIndex, -1);
  EXPECT_EQ(s.ScheduleTree.Dependency[static_cast<size_t>(block.DependencyIndex) + 1].SourceIndex, -1);
  const auto risk = static_cast<size_t>(h.IndexOf(failed));
  EXPECT_TRUE(s.ScheduleTree.Schedulable_RiskFailed[risk]);
  EXPECT_EQ(s.ScheduleTree.Schedulable_RiskDayResolved[risk], -3);
  // Setting up the expected pass lifts a resolved day in the past to day 0, so what waits for this
  // risk is not counted from a negative day.
  s.SetAllTimeToScheduleToExpected();
  EXPECT_EQ(s.ScheduleTree.Schedulable_RiskDayResolved[risk], 0);
}

TEST(SchedulerTreeTest, ActivityEntryTakesTheEstimateAndTheArbiterWeight) {
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  auto a = h.Plan->AddAct({.Project = prj, .Name = "A", .P1 = 10, .P70 = 22, .Developer = h.AddPerson("X"), .Id = 1500});
  a->SetPostReportWork(4);
  h.Plan->AddDependency(a, h.AddPrioPoint(prj, "M", 1));
  h.Prepare();
  const auto& entry = h.Entry(a);
  EXPECT_NEAR(entry.ExpectedTime, 15.967, 0.001);
  // The id adds a small share from its low ten bits: 1500 & 1023 = 476, which gives -9988.0476.
  // That share is at most 0.1023, and ids 1024 apart get the same one. The tolerance of 1e-9 is
  // tight enough to see it.
  EXPECT_NEAR(h.Scheduler->ScheduleTree.Schedulable_Facts[static_cast<size_t>(h.IndexOf(a))].WeightArbiter,
              -9988 - 0.0001 * (1500 & 1023), 1e-9);
  EXPECT_EQ(entry.DevIdx, 0);
}

TEST(SchedulerTreeTest, StartPointKeepsItsDeadlineDayInEveryPass) {
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  auto start = h.Plan->AddMilestone(
      {.Project = prj, .Name = "Start", .Startpoint = true, .DeadlineDate = SchedulerTestStart() + 3});
  auto a = h.AddAct(prj, "A", 4, h.AddPerson("X"));
  auto m = h.AddPrioPoint(prj, "M", 1);
  h.Plan->AddDependency(start, a);
  h.Plan->AddDependency(a, m);
  h.Prepare();
  // Checked before any pass has run: day 3 is set from the deadline date during preparation, and
  // the pass must leave it alone.
  EXPECT_EQ(h.Day(start), 3);
  EXPECT_TRUE(h.RunExpectedPass());
  EXPECT_EQ(h.Day(start), 3);
  EXPECT_EQ(h.Day(a), 4);  // a start point is no person: the hand-over costs a day
}

TEST(SchedulerTreeTest, LongPlanSettingChangesThePlanLengthOnce) {
  SchedulerHarness h;
  auto& s = h.Create();
  ASSERT_EQ(NorvaneScheduler_GetScheduleLength(), 1024);
  SystemConfigValue(NSCV_UseLongPlan).ValueAsBoolean = true;
  // Asking has a side effect: the first call after a change remembers the new setting, so the
  // second call answers false.
  EXPECT_TRUE(s.HasPlanLengthSettingChanged());
  EXPECT_FALSE(s.HasPlanLengthSettingChanged());
  EXPECT_EQ(NorvaneScheduler_GetScheduleLength(), 2048);
  // The length is read through a free function and not from this instance, so the test ends with
  // it back at 1024 days, which the horizon test below counts on.
  SystemConfigValue(NSCV_UseLongPlan).ValueAsBoolean = false;
  EXPECT_TRUE(s.HasPlanLengthSettingChanged());
  EXPECT_EQ(NorvaneScheduler_GetScheduleLength(), 1024);
}

// Live dependencies that name rows the allocation did not count (here rows marked deleted whose
// dependencies were not) used to end the run with "Internal Error: Too many ...".
TEST(SchedulerTreeTest, ArraysGrowToWhatTheWalkReaches) {
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  const int32_t x = h.AddPerson("X");
  auto d1 = h.AddAct(prj, "D1", 4, x);
  auto d2 = h.AddAct(prj, "D2", 4, x);
  auto d3 = h.AddAct(prj, "D3", 4, x);
  auto m = h.AddPrioPoint(prj, "M", 1);
  h.Plan->AddDependency(d1, d2);
  h.Plan->AddDependency(d2, d3);
  h.Plan->AddDependency(d3, m);
  // Marked only after the dependencies were made, so these stay live and the walk from M still
  // reaches all three rows.
  for (const auto& act : {d1, d2, d3}) act->SetIsDeleted(true);
  ASSERT_NO_THROW(h.Prepare());
  EXPECT_EQ(h.Scheduler->ScheduleTree.UsedSchedulables, 4);
  // Four used entries and one spare, as in the empty plan, where none is used and the maximum is
  // 1.
  EXPECT_GE(h.Scheduler->ScheduleTree.MaxSchedulables, 5);
  EXPECT_TRUE(h.RunExpectedPass());
  // The deleted rows are scheduled like others: 12 hours of X fill day 0 with D1 and D2 and leave
  // D3 for day 1.
  EXPECT_EQ(h.Day(d3), 1);
}

// TwoNodeLoop chooses between A and B waiting for each other and A waiting for itself.
struct CycleCase {
  std::string Name;
  bool TwoNodeLoop = false;
};

class SchedulerCycleTest : public ::testing::TestWithParam<CycleCase> {};

// A cycle in the plan (the dialog refuses them, two users can still make one) is cut where the walk
// meets it: the dependency that closes it never blocks, and the rest is scheduled.
TEST_P(SchedulerCycleTest, CycleIsCutAndThePlanIsScheduled) {
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  const int32_t x = h.AddPerson("X");
  auto a = h.AddAct(prj, "A", 4, x);
  auto b = h.AddAct(prj, "B", 4, x);
  auto m = h.AddPrioPoint(prj, "M", 1);
  if (GetParam().TwoNodeLoop) {
    h.Plan->AddDependency(a, b);
    h.Plan->AddDependency(b, a);
  } else {
    h.Plan->AddDependency(a, a);
    h.Plan->AddDependency(a, b);
  }
  h.Plan->AddDependency(b, m);
  ASSERT_NO_THROW(h.Prepare());
  // A, B and M once each: meeting A again inside the loop must not add a second entry.
  EXPECT_EQ(h.Scheduler->ScheduleTree.UsedSchedulables, 3);
  bool ok = false;
  ASSERT_NO_THROW(ok = h.RunExpectedPass());
  EXPECT_TRUE(ok);
  // A and B take 4 hours each of the same person, so both fit into the 8 hours of day 0 without a
  // hand-over day. A later day would mean that the closing dependency still held something back.
  EXPECT_EQ(h.Day(a), 0);
  EXPECT_EQ(h.Day(b), 0);
  EXPECT_EQ(h.Day(m), 0);
}

// The case name becomes part of the test's name, so it must be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cycles, SchedulerCycleTest,
                         ::testing::Values(CycleCase{"SelfDependency", false}, CycleCase{"TwoNodeLoop", true}),
                         [](const auto& info) { return info.param.Name; });

TEST(SchedulerTreeTest, DateToSimIndexIsMinusOneOutsideTheHorizon) {
  SchedulerHarness h;
  auto& s = h.Create();
  // The time of day is dropped: 5.5 days after the start is still day 5.
  EXPECT_EQ(s.DateToSimIndex(SchedulerTestStart() + 5.5), 5);
  EXPECT_EQ(s.DateToSimIndex(SchedulerTestStart() - 1), -1);
  // With a length of 1024 the valid indexes run from 0 to 1023. Dates outside give -1 and are not
  // moved to the nearest end, so callers must check before indexing.
  EXPECT_EQ(s.DateToSimIndex(SchedulerTestStart() + 1023), 1023);
  EXPECT_EQ(s.DateToSimIndex(SchedulerTestStart() + 1024), -1);
}

}  // namespace
}  // namespace quillon::test
