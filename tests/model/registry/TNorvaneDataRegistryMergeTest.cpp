// Merging reported work through the registry, in both editions: the merge runs on a thread of its
// own with a pooled query, reports to the main thread and always gives the query back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/support/RegistryTestWorkstation.h"
#include "core/DateTime.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

using test::DialectName;
using test::DispatcherScope;
using test::RegistryDatabase;
using test::RegistryTestWorkstation;
using TSchema = RegistryTestWorkstation::TSchema;

constexpr int kPatienceMs = 30000;

TDateTime D(int year, int month, int day) { return EncodeDate(year, month, day); }

class MergeWorkEntriesTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    if (GetParam() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<RegistryDatabase>(GetParam());
    station_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Create);
    auto& r = *station_->Registry;
    ASSERT_TRUE(r.UpdateFromStorage(false));
    const test::TOneActivityPlan plan = test::MakeOneActivityPlan(r, "MW", "Survey");
    person_ = plan.Person;
    project_ = plan.Project;
    act_ = plan.Act;
    ASSERT_NE(act_, nullptr);
  }
  void TearDown() override {
    if (station_) station_->WaitForBackgroundWork();
    station_.reset();
  }

  // Committed entries of the activity, hours on those dates.
  void Report(const std::vector<std::pair<TDateTime, float>>& entries) {
    TNorvaneReportedData& reported = *station_->Registry->GetReportedData();
    auto list = reported.GetNewEntryList();
    for (const auto& [date, hours] : entries) {
      auto entry = reported.GetNewEntry(person_->GetPersonID(), act_->GetActId(), 0, date);
      entry->SetPrjId(project_->GetPrjID());
      entry->SetTime(hours);
      entry->SetComitted(true);
      list->push_back(entry);
    }
    ASSERT_TRUE(reported.SaveEntries(list, nullptr));
  }

  // Starts the merge and pumps the main thread until its last report (1 or more, or below 0).
  std::vector<float> Merge(TDateTime start, TDateTime before, bool week) {
    std::vector<float> progress;
    station_->Registry->MergeWorkEntriesAsync(start, before, project_->GetPrjID(), person_->GetPersonID(), week,
                                              [&progress](float value) { progress.push_back(value); });
    const bool ended = dispatcher_->PumpUntil(
        [&progress] { return !progress.empty() && (progress.back() >= 1 || progress.back() < 0); }, kPatienceMs);
    EXPECT_TRUE(ended);
    // The thread has ended, and given its query back.
    EXPECT_TRUE(station_->Module->GetConnectionPool()->WaitForBackgroundWork(kPatienceMs));
    EXPECT_EQ(station_->Module->GetConnectionPool()->CountBusy(), 0);
    return progress;
  }

  // The stored entries of the activity: date and hours, in date order.
  std::vector<std::pair<TDateTime, float>> Stored() {
    TNorvaneReportedData& reported = *station_->Registry->GetReportedData();
    auto list = reported.GetNewEntryList();
    EXPECT_TRUE(reported.GetEntryData(0, 0, act_->GetActId(), 0, list, 0, 0, true));
    std::vector<std::pair<TDateTime, float>> rows;
    for (const auto& entry : *list) rows.emplace_back(entry->GetDate(), entry->GetTime());
    return rows;
  }

  DispatcherScope dispatcher_;
  std::unique_ptr<RegistryDatabase> database_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::shared_ptr<INorvanePersonsItem> person_;
  std::shared_ptr<INorvaneProjectsItem> project_;
  std::shared_ptr<INorvaneActItem> act_;
};

TEST_P(MergeWorkEntriesTest, MergesEachWeekIntoOneEntryOnItsMondayAndReportsCompletion) {
  // Monday 3 and Friday 7 June 2024 fall into one week, Monday 10 into the next.
  Report({{D(2024, 6, 3), 2}, {D(2024, 6, 7), 3}, {D(2024, 6, 10), 4}});
  const std::vector<float> progress = Merge(D(2024, 6, 3), D(2024, 6, 30), true);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1.0f);
  const std::vector<std::pair<TDateTime, float>> expected = {{D(2024, 6, 3), 5.0f}, {D(2024, 6, 10), 4.0f}};
  EXPECT_EQ(Stored(), expected);
}

TEST_P(MergeWorkEntriesTest, FromTheEarliestEntryWhenNoStartIsGiven) {
  Report({{D(2024, 2, 6), 1}, {D(2024, 2, 20), 2}});
  const std::vector<float> progress = Merge(0, D(2024, 2, 29), false);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1.0f);
  const std::vector<std::pair<TDateTime, float>> expected = {{D(2024, 2, 1), 3.0f}};
  EXPECT_EQ(Stored(), expected);
}

TEST_P(MergeWorkEntriesTest, WithoutAnyReportedWorkReportsFailureAndChangesNothing) {
  EXPECT_EQ(Merge(0, D(2024, 6, 30), true), std::vector<float>{-1.0f});
  EXPECT_TRUE(Stored().empty());
}

TEST_P(MergeWorkEntriesTest, WhenNoPooledQueryIsHandedOutInTimeReportsFailureAndChangesNothing) {
  Report({{D(2024, 6, 3), 2}, {D(2024, 6, 7), 3}});
  const auto& pool = station_->Module->GetConnectionPool();
  // Queries still being made in the background would otherwise join the pool after it shrank.
  ASSERT_TRUE(pool->WaitForBackgroundWork(kPatienceMs));
  pool->SetMaxConnections(1);
  pool->AdjustPool();
  // The pool's only query is taken with the normal patience (it may still be being made); only then
  // does the wait become short enough for the merge to give up.
  const std::shared_ptr<db::Query> taken = pool->GetFreeQuery();
  pool->SetFreeQueryTimeOut(50);
  std::vector<float> progress;
  station_->Registry->MergeWorkEntriesAsync(D(2024, 6, 3), D(2024, 6, 30), 0, 0, true,
                                            [&progress](float value) { progress.push_back(value); });
  ASSERT_TRUE(dispatcher_->PumpUntil([&progress] { return !progress.empty(); }, kPatienceMs));
  EXPECT_TRUE(pool->WaitForBackgroundWork(kPatienceMs));
  dispatcher_->Pump();
  EXPECT_EQ(progress, std::vector<float>{-1.0f});
  pool->ReturnQuery(taken);
  EXPECT_EQ(Stored().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Dialects, MergeWorkEntriesTest, ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         [](const ::testing::TestParamInfo<db::Dialect>& info) { return DialectName(info.param); });

}  // namespace
}  // namespace quillon
