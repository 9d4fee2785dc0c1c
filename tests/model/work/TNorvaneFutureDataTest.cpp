/*
 * Runs the planned-work table against a database in each plan dialect and checks that the main
 * plan and a scenario share one table without disturbing each other. Schedule builds the entry
 * lists; tests save them directly or queue them, then read them back through the class or count
 * rows with SQL. A queued call returns before its write is done, so a test must call
 * WaitForQueuedWrites before it counts. The queue tests rely on writes taking effect in the order
 * they were asked for, and on a replacement being all or nothing.
 */
#include "model/work/TNorvaneFutureData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "model/work/WorkTestTables.h"

namespace quillon::test {
namespace {

TDateTime D(int year, int month, int day) { return EncodeDate(year, month, day); }

class FutureWorkTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  // The dialect check comes first, ahead of the tables made for that dialect. The scenario is
  // inserted last, as it needs a person, and before any entry, since planned rows refer to it by
  // foreign key.
  void SetUp() override {
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    t_ = std::make_unique<WorkTestTables>(GetParam());
    scenario_ = t_->Db().InsertScenario(t_->Person());
  }
  TNorvaneFutureData& F() { return t_->Future(); }

  // One entry per day from the first, each of that many hours, on the first activity.
  std::shared_ptr<TNorvaneFutureEntryList> Schedule(TDateTime first, int days, float hours, int32_t scenarioId,
                                                     int32_t act = 0) {
    // The list is only built here; nothing is stored until a test passes it to a save. Leaving act
    // at 0 selects the first activity.
    auto list = F().GetNewEntryList();
    for (int i = 0; i < days; ++i) {
      auto e = F().GetNewEntry(t_->Person(), act == 0 ? t_->Act1() : act, t_->WorkTypeA(), IncDay(first, i));
      e->SetTime(hours);
      e->SetPrjId(t_->Project());
      e->SetScenarioId(scenarioId);
      // The first, third, fifth day and so on are billable. With three days of 2 hours, that makes
      // 4 of the 6 hours billable.
      e->SetBillable(i % 2 == 0);
      list->push_back(e);
    }
    return list;
  }
  // Entries of the main plan are given scenario 0 but are stored with NULL, so the count has to
  // ask for NULL and not for 0.
  int64_t MainPlanRows() { return t_->Db().Count("Future", "ScenarioId IS NULL"); }
  int64_t ScenarioRows() { return t_->Db().Count("Future", "ScenarioId = " + std::to_string(scenario_)); }

  std::unique_ptr<WorkTestTables> t_;
  int32_t scenario_ = 0;
};

TEST_P(FutureWorkTest, StoresThePlanOfTheMainPlanAndOfAScenarioApart) {
  ASSERT_TRUE(F().SaveEntries(Schedule(D(2024, 6, 3), 3, 2, 0), false));
  ASSERT_TRUE(F().SaveEntries(Schedule(D(2024, 6, 3), 2, 4, scenario_), false));
  EXPECT_EQ(MainPlanRows(), 3);
  EXPECT_EQ(ScenarioRows(), 2);

  TNorvaneTimeDataReferenceArray refs;
  ASSERT_TRUE(F().GetReferenceArray(0, refs));
  ASSERT_EQ(refs.size(), 3u);
  EXPECT_EQ(refs[0].Date, D(2024, 6, 3));
  EXPECT_FLOAT_EQ(refs[0].Work, 2);
  // No cost was set on the planned entries, and their references carry 0.
  EXPECT_FLOAT_EQ(refs[0].Cost, 0);
  // The same array held three references before. The size of 2 below shows that the call replaces
  // the content and does not append to it.
  ASSERT_TRUE(F().GetReferenceArray(scenario_, refs));
  EXPECT_EQ(refs.size(), 2u);

  std::vector<TNorvaneExtendedTimeEntryReference> ext;
  ASSERT_TRUE(F().GetExtendedReferenceArray(scenario_, ext));
  ASSERT_EQ(ext.size(), 2u);
  EXPECT_TRUE(ext[0].IsFuture);
  EXPECT_TRUE(ext[0].Billable);
  EXPECT_FALSE(ext[1].Billable);
  EXPECT_EQ(ext[0].WorkTypeId, t_->WorkTypeA());

  // The sums follow from the two schedules: 3 days of 2 hours are 6 for the main plan, 2 days of 4
  // are 8 for the scenario, and the billable first and third days give 4. With 4 June as both
  // first and last day the sum is 2, so both bounds are inclusive.
  EXPECT_DOUBLE_EQ(F().GetWorkSum(t_->Person(), 0, 0, 0, 0, 0, 0, BILLABLE_DONTCARE, false), 6.0);
  EXPECT_DOUBLE_EQ(F().GetWorkSum(0, 0, 0, 0, scenario_, 0, 0, BILLABLE_DONTCARE, false), 8.0);
  EXPECT_DOUBLE_EQ(F().GetWorkSum(0, 0, 0, 0, 0, 0, 0, BILLABLE_TRUE, false), 4.0);
  EXPECT_DOUBLE_EQ(F().GetWorkSum(0, 0, 0, 0, 0, D(2024, 6, 4), D(2024, 6, 4), BILLABLE_DONTCARE, false), 2.0);
  // Starts at -1 so that a total left unwritten would be noticed. The later call for a person
  // without planned work must also bring the total back from 8 to 0.
  float total = -1;
  EXPECT_EQ(F().GetWorkCount(total, 0, t_->Project(), 0, 0, 0, 0, scenario_, BILLABLE_DONTCARE), 2);
  EXPECT_FLOAT_EQ(total, 8);
  EXPECT_EQ(F().GetWorkCount(total, t_->OtherPerson(), 0, 0, 0, 0, 0, 0, BILLABLE_DONTCARE), 0);
  EXPECT_FLOAT_EQ(total, 0);

  auto list = F().GetNewEntryList();
  ASSERT_TRUE(F().GetEntries(list, 0, 0, 0, 0, 0, 0, scenario_, BILLABLE_DONTCARE, nullptr));
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0]->GetScenarioId(), scenario_);
  EXPECT_EQ((*list)[0]->GetPrjId(), t_->Project());
  const auto one = F().GetEntry((*list)[1]->GetFutureEntryId());
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->GetDate(), D(2024, 6, 4));
  EXPECT_EQ(F().GetEntry(999999), nullptr);
  EXPECT_TRUE(F().DeleteEntry(one->GetFutureEntryId()));
  // The second delete of the same id finds no row and returns false.
  EXPECT_FALSE(F().DeleteEntry(one->GetFutureEntryId()));
  EXPECT_FALSE(F().GetEntries(nullptr, 0, 0, 0, 0, 0, 0, 0, BILLABLE_DONTCARE, nullptr));
}

TEST_P(FutureWorkTest, DeletingTheMainPlanNeverTouchesAScenario) {
  ASSERT_TRUE(F().SaveEntries(Schedule(D(2024, 6, 3), 3, 2, 0), false));
  ASSERT_TRUE(F().SaveEntries(Schedule(D(2024, 6, 3), 2, 4, scenario_), false));
  EXPECT_FALSE(F().DeleteScenario(-1, false));  // three rows went: not "exactly one"
  EXPECT_EQ(MainPlanRows(), 0);
  EXPECT_EQ(ScenarioRows(), 2);
  // With a single row in the main plan, the delete that follows removes exactly one and returns
  // true. Scenario ids 0 and -1 both address the main plan.
  ASSERT_TRUE(F().SaveEntries(Schedule(D(2024, 6, 3), 1, 2, 0), false));
  EXPECT_TRUE(F().DeleteScenario(0, false));
  EXPECT_EQ(ScenarioRows(), 2);
  t_->Db().DeleteScenario(scenario_);  // the foreign key removes the scenario's plan
  EXPECT_EQ(t_->Db().Count("Future"), 0);
}

// Each round queues a long schedule and right behind it a short one on another activity. If two
// replacements mixed or changed places, July dates, the first activity or more than three rows
// would remain.
TEST_P(FutureWorkTest, SavingASecondScheduleRightAfterTheFirstLeavesExactlyTheSecond) {
  std::atomic<int> succeeded{0};
  // Counts successes only. The counter is atomic because the callbacks may come from another
  // thread, and it is captured by reference, so the wait below must finish before the test leaves
  // its scope.
  auto done = [&succeeded](bool ok) { succeeded += ok ? 1 : 0; };
  ASSERT_TRUE(F().SaveEntries(Schedule(D(2024, 6, 3), 5, 1, 0), false));
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(F().ReplaceSchedule(0, Schedule(D(2024, 7, 1), 20, 1, 0), done));
    ASSERT_TRUE(F().ReplaceSchedule(0, Schedule(D(2024, 8, 1), 3, 2, 0, t_->Act2()), done));
  }
  ASSERT_TRUE(F().WaitForQueuedWrites(30000));
  // Five rounds with two replacements each make 10 callbacks, and every one has to report success.
  EXPECT_EQ(succeeded.load(), 10);
  TNorvaneTimeDataReferenceArray refs;
  ASSERT_TRUE(F().GetReferenceArray(0, refs));
  ASSERT_EQ(refs.size(), 3u);
  for (const auto& r : refs) {
    EXPECT_EQ(r.ActId, t_->Act2());
    EXPECT_FLOAT_EQ(r.Work, 2);
  }
  EXPECT_EQ(refs[0].Date, D(2024, 8, 1));
}

// The delete and the save are queued as separate writes here. Out of order they would leave
// another count: if the last delete ran only after the last save, 0 rows would remain, and without
// that delete 10 + 4 = 14.
TEST_P(FutureWorkTest, SeparateAsyncDeleteAndSaveStayInOrder) {
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(F().DeleteScenario(scenario_, true));
    ASSERT_TRUE(F().SaveEntries(Schedule(D(2024, 7, 1), 10, 1, scenario_), true));
    ASSERT_TRUE(F().DeleteScenario(scenario_, true));
    ASSERT_TRUE(F().SaveEntries(Schedule(D(2024, 8, 1), 4, 2, scenario_), true));
  }
  ASSERT_TRUE(F().WaitForQueuedWrites(30000));
  EXPECT_EQ(ScenarioRows(), 4);
  EXPECT_EQ(MainPlanRows(), 0);
}

TEST_P(FutureWorkTest, AFailingScheduleKeepsTheOldOneAndReportsTheFailure) {
  ASSERT_TRUE(F().SaveEntries(Schedule(D(2024, 6, 3), 2, 1, 0), false));
  auto bad = Schedule(D(2024, 7, 1), 2, 1, 0);
  (*bad)[1]->SetActId(999999);  // names no activity: the insert fails
  // -1 means that no callback has come yet, which keeps that apart from 0, a reported failure.
  std::atomic<int> outcome{-1};
  // True only says that the replacement was queued. The failure of the insert shows up later,
  // through the callback.
  ASSERT_TRUE(F().ReplaceSchedule(0, bad, [&outcome](bool ok) { outcome = ok ? 1 : 0; }));
  ASSERT_TRUE(F().WaitForQueuedWrites(30000));
  EXPECT_EQ(outcome.load(), 0);
  EXPECT_EQ(MainPlanRows(), 2);  // the delete was rolled back with the insert
}

INSTANTIATE_TEST_SUITE_P(Dialects, FutureWorkTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

}  // namespace
}  // namespace quillon::test
