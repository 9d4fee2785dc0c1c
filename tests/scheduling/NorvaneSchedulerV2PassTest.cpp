// Golden scenarios of one scheduling pass: each plan names the rule it pins and the day every item
// must be done on (-1: never) in the expected pass. Day 0 is a Monday; people work 8 hours a day.
// More scenarios live as plan files in golden/ (NorvaneSchedulerV2GoldenTest.cpp).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "scheduling/SchedulerTestSupport.h"

namespace quillon::test {
namespace {

using Items = std::map<std::string, std::shared_ptr<INorvaneDataItem>>;

struct Expected {
  std::string Item;
  int32_t Day;
  int32_t Error = 0;
};

struct PassCase {
  std::string Name;
  std::function<void(SchedulerHarness&, Items&)> Build;
  std::vector<Expected> Days;
  bool Ok = true;
  double LostHours = 0;
  // Hours an activity has on a day: {activity, day, hours}.
  std::vector<std::tuple<std::string, int32_t, float>> Placed = {};
};

// A risk R decided after activity A (person X, 16 h, done on day 1): when it fails, B (X) is the work that resolves
// it; when it holds, C (Y) follows it; M waits for C.
void RiskPlan(SchedulerHarness& h, Items& items, double Probability) {
  const int32_t prj = h.AddProject("P");
  const int32_t x = h.AddPerson("X");
  const int32_t y = h.AddPerson("Y");
  auto a = h.AddAct(prj, "A", 16, x);
  auto r = h.Plan->AddDiscRisk({.Project = prj, .Name = "R", .Probability = Probability});
  auto b = h.AddAct(prj, "B", 4, x);
  auto c = h.AddAct(prj, "C", 4, y);
  auto m = h.AddPrioPoint(prj, "M", 1);
  h.Plan->AddDependency(a, r);
  h.Plan->AddDependency(r, b, {.SourceType = DEPENDENCY_RISKFAILED});
  h.Plan->AddDependency(b, r, {.TargetType = DEPENDENCY_RISKRESOLVED});
  h.Plan->AddDependency(r, c);
  h.Plan->AddDependency(c, m);
  items = {{"A", a}, {"R", r}, {"B", b}, {"C", c}, {"M", m}};
}

// A failing case names itself rather than its bytes.
void PrintTo(const PassCase& Case, std::ostream* Out) { *Out << Case.Name; }

// S of person X, then T of person Y waiting for it through Link, then the priority point M.
void HandOverPlan(SchedulerHarness& h, Items& items, double SHours, double THours,
                  const TPlanFixture::TDependencyFields& Link) {
  const int32_t prj = h.AddProject("P");
  auto s = h.AddAct(prj, "S", SHours, h.AddPerson("X"));
  auto t = h.AddAct(prj, "T", THours, h.AddPerson("Y"));
  auto m = h.AddPrioPoint(prj, "M", 1);
  h.Plan->AddDependency(s, t, Link);
  h.Plan->AddDependency(t, m);
  items = {{"S", s}, {"T", t}, {"M", m}};
}

const std::vector<PassCase>& Cases() {
  static const std::vector<PassCase> cases = {
      {"SamePersonContinuesOnTheSameDay",
       [](SchedulerHarness& h, Items& items) {
         const int32_t prj = h.AddProject("P");
         const int32_t x = h.AddPerson("X");
         auto a = h.AddAct(prj, "A", 12, x);
         auto b = h.AddAct(prj, "B", 4, x);
         auto m = h.AddPrioPoint(prj, "M", 1);
         h.Plan->AddDependency(a, b);
         h.Plan->AddDependency(b, m);
         items = {{"A", a}, {"B", b}, {"M", m}};
       },
       {{"A", 1}, {"B", 1}, {"M", 1}}},
      {"HandOverToAnotherPersonCostsADay",
       [](SchedulerHarness& h, Items& items) {
         const int32_t prj = h.AddProject("P");
         auto a = h.AddAct(prj, "A", 12, h.AddPerson("X"));
         auto b = h.AddAct(prj, "B", 4, h.AddPerson("Y"));
         auto m = h.AddPrioPoint(prj, "M", 1);
         h.Plan->AddDependency(a, b);
         h.Plan->AddDependency(b, m);
         items = {{"A", a}, {"B", b}, {"M", m}};
       },
       {{"A", 1}, {"B", 2}, {"M", 2}}},
      {"EarliestStartOwnPersonFirstGivesTheSameDay",
       [](SchedulerHarness& h, Items& items) {
         const int32_t prj = h.AddProject("P");
         const int32_t x = h.AddPerson("X");
         const int32_t y = h.AddPerson("Y");
         auto s1 = h.AddAct(prj, "S1", 44, x);
         auto s2 = h.AddAct(prj, "S2", 48, y);
         auto t = h.AddAct(prj, "T", 4, x);
         auto m = h.AddPrioPoint(prj, "M", 1);
         h.Plan->AddDependency(s1, t);
         h.Plan->AddDependency(s2, t);
         h.Plan->AddDependency(t, m);
         items = {{"S1", s1}, {"S2", s2}, {"T", t}};
       },
       {{"S1", 5}, {"S2", 5}, {"T", 5}}},
      {"EarliestStartOtherPersonFirstAddsTheHandOverDay",
       [](SchedulerHarness& h, Items& items) {
         const int32_t prj = h.AddProject("P");
         const int32_t x = h.AddPerson("X");
         const int32_t y = h.AddPerson("Y");
         auto s1 = h.AddAct(prj, "S1", 44, x);
         auto s2 = h.AddAct(prj, "S2", 48, y);
         auto t = h.AddAct(prj, "T", 4, x);
         auto m = h.AddPrioPoint(prj, "M", 1);
         h.Plan->AddDependency(s2, t);
         h.Plan->AddDependency(s1, t);
         h.Plan->AddDependency(t, m);
         items = {{"S1", s1}, {"S2", s2}, {"T", t}};
       },
       {{"S1", 5}, {"S2", 5}, {"T", 6}}},
      {"SourceOffsetSplitsTheSourceAndLetsTheTargetStartEarlier",
       [](SchedulerHarness& h, Items& items) {
         HandOverPlan(h, items, 24, 4, {.SourceType = DEPENDENCY_ACT_COMPLETE, .SourceOffset = 16});
       },
       {{"S", 2}, {"T", 2}},
       true,
       0,
       {{"S", 0, 8.0F}, {"S", 1, 8.0F}, {"S", 2, 8.0F}}},
      // 20 hours with a source offset of 8: the source is placed as 12 hours (days 0 and 1) and
      // then 8 (days 1 and 2); the target, another person's, follows the day after the source is done.
      {"SourceOffsetOfEightPlacesTwentyHoursAsTwelveThenEight",
       [](SchedulerHarness& h, Items& items) {
         const int32_t prj = h.AddProject("P");
         auto s = h.AddAct(prj, "S", 20, h.AddPerson("X"));
         auto t = h.AddAct(prj, "T", 4, h.AddPerson("Y"));
         auto m = h.AddPrioPoint(prj, "M", 1);
         h.Plan->AddDependency(s, t, {.SourceType = DEPENDENCY_ACT_COMPLETE, .SourceOffset = 8});
         h.Plan->AddDependency(t, m);
         items = {{"S", s}, {"T", t}};
       },
       {{"S", 2}, {"T", 3}},
       true,
       0,
       {{"S", 0, 8.0F}, {"S", 1, 8.0F}, {"S", 2, 4.0F}}},
      {"TargetOffsetLetsTheTargetDoItsFirstHoursEarly",
       [](SchedulerHarness& h, Items& items) {
         HandOverPlan(h, items, 16, 8, {.TargetType = DEPENDENCY_ACT_START, .TargetOffset = 4});
       },
       {{"S", 1}, {"T", 2}},
       true,
       0,
       {{"T", 0, 4.0F}, {"T", 1, 0.0F}, {"T", 2, 4.0F}}},
      {"RiskThatHoldsNeverFreesItsFailurePath", [](SchedulerHarness& h, Items& items) { RiskPlan(h, items, 30); },
       {{"A", 1}, {"R", 1}, {"B", -1}, {"C", 2}, {"M", 2}}},
      {"FailedRiskWaitsForTheWorkThatResolvesIt", [](SchedulerHarness& h, Items& items) { RiskPlan(h, items, 70); },
       {{"A", 1}, {"B", 2}, {"R", 2}, {"C", 3}, {"M", 3}}},
      {"FailedRiskWhoseResolverNeedsNoSchedulingIsDoneAtItsDecision",
       [](SchedulerHarness& h, Items& items) {
         RiskPlan(h, items, 70);
         const int32_t prj = h.Plan->GetActItem(1)->GetPrjId();
         auto finished = h.AddAct(prj, "Finished", 4, 1);
         finished->SetStatus(ACTSTATUS_COMPLETED);
         h.Plan->AddDependency(finished, std::dynamic_pointer_cast<INorvaneDiscRiskItem>(items["R"]),
                               {.TargetType = DEPENDENCY_RISKRESOLVED});
       },
       {{"A", 1}, {"R", 1}, {"B", -1}, {"C", 2}, {"M", 2}}},
      {"UnassignedActivityStopsOnlyItsPrioPoint",
       [](SchedulerHarness& h, Items& items) {
         const int32_t prj = h.AddProject("P");
         const int32_t x = h.AddPerson("X");
         auto u = h.AddAct(prj, "U", 4, 0);
         auto m1 = h.AddPrioPoint(prj, "M1", 1);
         auto a = h.AddAct(prj, "A", 4, x);
         auto m2 = h.AddPrioPoint(prj, "M2", 2);
         h.Plan->AddDependency(u, m1);
         h.Plan->AddDependency(a, m2);
         items = {{"U", u}, {"M1", m1}, {"A", a}, {"M2", m2}};
       },
       {{"U", -1, -2}, {"M1", kNorvaneScheduler_FailedDay, -2}, {"A", 0}, {"M2", 0}},
       false},
      {"WorkBeyondTheHorizonFailsItsPrioPoint",
       [](SchedulerHarness& h, Items& items) {
         const int32_t prj = h.AddProject("P");
         auto a = h.AddAct(prj, "A", 9000, h.AddPerson("X"));
         auto m = h.AddPrioPoint(prj, "M", 1);
         h.Plan->AddDependency(a, m);
         items = {{"A", a}, {"M", m}};
       },
       {{"A", -1, -1}, {"M", kNorvaneScheduler_FailedDay, -1}},
       false},
      {"HoursAlreadyGoneShortenDayZero",
       [](SchedulerHarness& h, Items& items) {
         const int32_t prj = h.AddProject("P");
         auto a = h.AddAct(prj, "A", 8, h.AddPerson("X"));
         auto m = h.AddPrioPoint(prj, "M", 1);
         h.Plan->AddDependency(a, m);
         items = {{"A", a}};
       },
       {{"A", 1}},
       true,
       3,
       {{"A", 0, 5.0F}, {"A", 1, 3.0F}}},
  };
  return cases;
}

class SchedulerPassTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(SchedulerPassTest, ExpectedPassGivesTheGoldenDays) {
  const PassCase& c = GetParam();
  SchedulerHarness h;
  Items items;
  c.Build(h, items);
  h.Prepare(c.LostHours);
  EXPECT_EQ(h.RunExpectedPass(), c.Ok);
  for (const auto& expected : c.Days) {
    SCOPED_TRACE(c.Name + ", item " + expected.Item);
    EXPECT_EQ(h.Day(items.at(expected.Item)), expected.Day);
    EXPECT_EQ(h.Error(items.at(expected.Item)), expected.Error);
  }
  for (const auto& [name, day, hours] : c.Placed) {
    SCOPED_TRACE(c.Name + ", hours of " + name + " on day " + std::to_string(day));
    const auto act = std::dynamic_pointer_cast<INorvaneActItem>(items.at(name));
    EXPECT_FLOAT_EQ(h.PlacedOn(act->GetActId(), day), hours);
  }
}

INSTANTIATE_TEST_SUITE_P(Golden, SchedulerPassTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.Name; });

TEST(SchedulerPassTest, FailedRiskFreesItsFailurePathAtItsDecision) {
  SchedulerHarness h;
  Items items;
  RiskPlan(h, items, 70);
  auto& s = h.Prepare();
  h.RunExpectedPass();
  const auto risk = static_cast<size_t>(h.IndexOf(items["R"]));
  EXPECT_EQ(s.ScheduleTree.Schedulable_RiskDayResolved[risk], 1);
  EXPECT_FALSE(s.ScheduleTree.Schedulable_RiskFailed[risk]);  // resolved by B: no longer failed
  const auto row = std::dynamic_pointer_cast<INorvaneDiscRiskItem>(items["R"]);
  EXPECT_EQ(row->GetSimResultDate(), SchedulerTestStart() + 1);
  EXPECT_EQ(row->GetSimResolvedDate(), SchedulerTestStart() + 2);
}

TEST(SchedulerPassTest, FailuresInSimulatedPassesAreCounted) {
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  auto a = h.AddAct(prj, "A", 9000, h.AddPerson("X"));
  auto m = h.AddPrioPoint(prj, "M", 1);
  h.Plan->AddDependency(a, m);
  auto& s = h.Prepare();
  s.RunMonteCarloScheduling(3);
  EXPECT_EQ(h.Error(a), 3);
  EXPECT_EQ(h.Error(m), 3);
  EXPECT_EQ(s.NodeMCDoneDates[static_cast<size_t>(h.IndexOf(m))][2], kNorvaneScheduler_FailedDay);
}

// A failed priority point leaves its activity in the free-node set; the next pass, or a new tree,
// must not take it for free already.
TEST(SchedulerPassTest, PassAfterAFailedPassStartsWithNothingFree) {
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  const int32_t x = h.AddPerson("X");
  auto a = h.AddAct(prj, "A", 9000, x);
  auto m1 = h.AddPrioPoint(prj, "M1", 1);
  auto b = h.AddAct(prj, "B", 4, h.AddPerson("Y"));
  auto m2 = h.AddPrioPoint(prj, "M2", 2);
  h.Plan->AddDependency(a, m1);
  h.Plan->AddDependency(b, m2);
  auto& s = h.Prepare();
  EXPECT_FALSE(h.RunExpectedPass());
  EXPECT_FALSE(h.RunExpectedPass());
  s.AllocateScheduleTreeSpace();
  s.BuildScheduleTree();
  EXPECT_FALSE(h.RunExpectedPass());
  EXPECT_EQ(h.Day(b), 0);
  EXPECT_EQ(h.Day(m1), kNorvaneScheduler_FailedDay);
}

// External activities: their ready day comes from their dates (a started one) or from their estimate
// on the general work schedule (8 hours every day here); the activity after one starts a day later.
struct ExternalCase {
  std::string Name;
  double P1;
  double StartOffset;  // StartDate - day 0, days; 0: no start date
  double ReadyOffset;  // ReadyDate - day 0, days; 0: no ready date
  int32_t ExternalDay;
  int32_t ActivityDay;
  int32_t ActivityError;
};

class SchedulerExternalTest : public ::testing::TestWithParam<ExternalCase> {};

TEST_P(SchedulerExternalTest, ExternalActivityIsDoneOnItsReadyDay) {
  const ExternalCase& c = GetParam();
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  const TDateTime start = SchedulerTestStart();
  auto ext = h.Plan->AddExtAct({.Project = prj, .Name = "E", .P1 = c.P1, .P70 = c.P1,
                                .StartDate = c.StartOffset != 0 ? start + c.StartOffset : 0,
                                .ReadyDate = c.ReadyOffset != 0 ? start + c.ReadyOffset : 0});
  auto a = h.AddAct(prj, "A", 4, h.AddPerson("X"));
  auto m = h.AddPrioPoint(prj, "M", 1);
  h.Plan->AddDependency(ext, a);
  h.Plan->AddDependency(a, m);
  h.Prepare();
  h.RunExpectedPass();
  EXPECT_EQ(h.Day(ext), c.ExternalDay);
  EXPECT_EQ(h.Day(a), c.ActivityDay);
  EXPECT_EQ(h.Error(a), c.ActivityError);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, SchedulerExternalTest,
    ::testing::Values(ExternalCase{"EstimateOnTheGeneralSchedule", 20, 0, 0, 2, 3, 0},
                      ExternalCase{"FixedReadyDate", 8, -2, 3, 3, 4, 0},
                      // Was taken for one hour of work: the dependent work cannot start in the horizon.
                      ExternalCase{"ReadyDateBeyondTheHorizon", 8, -2, 2000, 2000, -1, -1},
                      // Was ready "day -1", before it started: it ends beyond the horizon instead.
                      ExternalCase{"EstimateBeyondTheHorizon", 20000, 0, 0, 1024, -1, -1},
                      // Started ten days ago on an 8-hour estimate: due now, not on day 72; the hand-over
                      // to the person costs a day as after any other ready day.
                      ExternalCase{"OverdueWorkIsDueNow", 8, -10, 0, 0, 1, 0}),
    [](const auto& info) { return info.param.Name; });

// A chain of Depth risks between an activity of one person and the work of the busiest person, so
// that the arbiter's weight walk passes through all of them.
class SchedulerRiskNestingTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(SchedulerRiskNestingTest, WeightWalkThroughMoreThan32NestedRisksRaises) {
  const int32_t depth = GetParam();
  SchedulerHarness h;
  const int32_t prj = h.AddProject("P");
  auto a = h.AddAct(prj, "A", 8, h.AddPerson("P"));
  auto b = h.AddAct(prj, "B", 100, h.AddPerson("Q"));
  auto m = h.AddPrioPoint(prj, "M", 1);
  TNorvaneDependencyElement previous = a;
  for (int32_t i = 0; i < depth; ++i) {
    auto risk = h.Plan->AddDiscRisk({.Project = prj, .Name = "R" + std::to_string(i), .Probability = 10});
    h.Plan->AddDependency(previous, risk);
    previous = risk;
  }
  h.Plan->AddDependency(previous, b);
  h.Plan->AddDependency(b, m);
  h.Prepare();
  if (depth <= 32) {
    EXPECT_TRUE(h.RunExpectedPass());
    // The risks are decided on day 0, when A is done; the hand-over from the last one costs B a day.
    EXPECT_EQ(h.Day(b), 13);
  } else {
    try {
      h.RunExpectedPass();
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Too deep DiscRisk nesting");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, SchedulerRiskNestingTest, ::testing::Values(32, 33));

TEST(StackSetTest, HoldsAtMost32ValuesAndPopsOnlyWhatItHolds) {
  TStackSet stack;
  EXPECT_FALSE(stack.Pop());
  for (int32_t i = 0; i < 32; ++i) ASSERT_TRUE(stack.Push(i));
  EXPECT_FALSE(stack.Push(99));
  EXPECT_EQ(stack.MemberCount, 32U);
  EXPECT_TRUE(stack.Contains(0));
  EXPECT_FALSE(stack.Contains(99));
  EXPECT_TRUE(stack.Pop());
  EXPECT_FALSE(stack.Contains(31));
}

}  // namespace
}  // namespace quillon::test
