// The registry over a real database: the fixed registration order, a portfolio saved by one
// registry and loaded back by another in both dialects, a failing table reported by the save, the
// non-blocking read that hands its rows to the main thread whole, new rows stored together in one
// transaction or not at all, the threaded project deletion, and two workstations finding each
// other's saves through the change log.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "model/support/RegistryTestWorkstation.h"
#include "core/GlobalStates.h"
#include "core/MainThreadDispatcher.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;
using TSchema = RegistryTestWorkstation::TSchema;

// Drives the registry through workstation objects, often two on one test database, so that what
// one stores is judged by what another reads back. Portfolio gives the round-trip, failure and
// non-blocking tests the same rows and turns a registry's rows into text that can be compared. The
// dialect suites run in both editions, while the non-blocking fixture needs PostgreSQL. Promises
// hold background threads at a known point, and the main thread's waits for their answers end
// after this many milliseconds, so a lost callback fails a test instead of hanging it.
constexpr int kRegistryPatienceMs = 30000;

using test::DialectName;
using test::DispatcherScope;
using test::RegistryDatabase;

// A small portfolio made through the registry: a person, a category, a project in it with one
// group, an activity in the group and one directly under the project.
struct Portfolio {
  int32_t PersonId = 0;
  int32_t CategoryId = 0;
  int32_t ProjectId = 0;
  int32_t GroupId = 0;
  // Index 0 is the activity inside the group, index 1 the one directly under the project; the
  // tests rely on this order.
  std::vector<int32_t> ActIds;

  // Fills the registry in memory and returns only the ids, so a test can look the same rows up in
  // another registry. Callers read the registry beforehand and save it afterwards.
  static Portfolio Make(TNorvaneDataRegistry& registry) {
    Portfolio p;
    auto person = registry.NewPersonsItem("QA");
    person->SetFirstName("Quinn");
    auto category = registry.NewCategoryItem("Roads");
    auto project = registry.NewProjectsItem(person);
    project->SetPrjName("Bridge");
    project->SetDescription("Steel, two spans");
    project->SetCategory(category->GetCategoryId());
    auto group = registry.NewActGroupsItem("Foundations", project, nullptr);
    auto inGroup = registry.NewActItem(project, "Pile driving", person, registry.GetWorkTypeItem(1), group);
    auto atTop = registry.NewActItem(project, "Permit", person, registry.GetWorkTypeItem(1), nullptr);
    // Thrown rather than asserted, because gtest's fatal assertions work only in functions that
    // return void.
    if (!inGroup || !atTop) throw std::runtime_error("no activity made");
    // Renamed after it was made, so a round trip also has to carry a value set later: the row must
    // come back as "Building permit", not "Permit".
    atTop->SetActName("Building permit");
    p.PersonId = person->GetPersonID();
    p.CategoryId = category->GetCategoryId();
    p.ProjectId = project->GetPrjID();
    p.GroupId = group->GetActGrpId();
    p.ActIds = {inGroup->GetActId(), atTop->GetActId()};
    return p;
  }

  // What a registry holds of it, as one comparable text per row.
  static std::vector<std::string> Describe(const TNorvaneDataRegistry& registry) {
    // Rows keep the registry's list order and are not sorted, so two descriptions are equal only
    // if both registries list their rows in the same order.
    std::vector<std::string> rows;
    for (const auto& person : registry.GetPersonsList()) {
      // Deleted rows stay in the lists with a mark, so each loop leaves them out.
      if (!person->GetIsDeleted()) rows.push_back("person " + person->GetInitials() + " " + person->GetFirstName());
    }
    for (const auto& category : registry.GetCategoryList()) {
      if (!category->GetIsDeleted()) rows.push_back("category " + category->GetCategoryName());
    }
    for (const auto& project : registry.GetProjectsList()) {
      if (project->GetIsDeleted()) continue;
      // The ids are part of the text, so equal names under other ids do not match. Project 7 in
      // category 4 reads "project 7 Bridge / Steel, two spans cat 4".
      rows.push_back("project " + std::to_string(project->GetPrjID()) + " " + project->GetPrjName() + " / " +
                     project->GetDescription() + " cat " + std::to_string(project->GetCategory()));
    }
    for (const auto& group : registry.GetActGroupsList()) {
      if (!group->GetIsDeleted()) rows.push_back("group " + group->GetGrpName() + " in " + std::to_string(group->GetPrjId()));
    }
    for (const auto& act : registry.GetActList()) {
      if (act->GetIsDeleted()) continue;
      // Ends in project/parent: an activity in group 3 of project 7 ends in "in 7/3", so one that
      // loads back under the wrong group shows up as a difference.
      rows.push_back("act " + std::to_string(act->GetActId()) + " " + act->GetActName() + " in " +
                     std::to_string(act->GetPrjId()) + "/" + std::to_string(act->GetParentId()));
    }
    return rows;
  }
};

// --- Registration order ---

TEST(TNorvaneDataRegistryComposition, RegistersTheTwentyFiveTableObjectsInTheFixedOrder) {
  // No table is read or written here, so an empty file is enough; only the names of the registered
  // objects matter.
  test::TempSqliteFile file;
  RegistryTestWorkstation station(file.Params(), TSchema::Existing);
  std::vector<std::string> names;
  for (const auto& table : station.Module->GetRegisteredData()) names.push_back(table->GetTableName());
  // Compared position by position: a table object that is added, removed or moved fails the test
  // until this list is changed to match.
  const std::vector<std::string> expected = {
      "Category",     "HourCost",         "Persons",       "TempScenario",          "Projects",
      "ActGroups",    "WorkType",         "Activities",    "Milestones",            "DiscRisk",
      "ExtActivity",  "Dependencies",     "Future",        "reportedwork",          "ScheduleRule",
      "ActReport",    "RiskReport",       "FavouriteAct",  "ConfigurationSettings", "ProjectReports",
      "ProjectReportElement", "IntegrationDef", "IntegrationInstance", "WriteLog", "ScenarioDeleted"};
  EXPECT_EQ(names, expected);
}

// --- Save and load, both dialects, parallel and sequential reads ---

class TNorvaneDataRegistryRoundTrip : public ::testing::TestWithParam<std::tuple<db::Dialect, bool>> {};

TEST_P(TNorvaneDataRegistryRoundTrip, APortfolioSavedByOneRegistryLoadsBackEqualInAnother) {
  const auto [dialect, parallel] = GetParam();
  // The skip comes before the database is made, so a machine without a PostgreSQL server never
  // tries to reach one.
  if (dialect == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
  RegistryDatabase database(dialect);
  RegistryTestWorkstation writer(database.Params(), TSchema::Create);
  ASSERT_TRUE(writer.Registry->UpdateFromStorage(parallel));
  const Portfolio portfolio = Portfolio::Make(*writer.Registry);
  ASSERT_TRUE(writer.Registry->SaveToStorage());
  // The save's background work is over before a second workstation opens the same database.
  writer.WaitForBackgroundWork();
  // The cleared mark shows that the rows count as stored; after a failed save it stays set.
  EXPECT_FALSE(writer.Registry->GetProjectsItem(portfolio.ProjectId)->GetIsUpdated());
  EXPECT_FALSE(writer.Registry->GetActItem(portfolio.ActIds[1])->GetIsUpdated());

  RegistryTestWorkstation reader(database.Params(), TSchema::Existing, 2);
  ASSERT_TRUE(reader.Registry->UpdateFromStorage(parallel));
  // The reader started with none of these rows, so equal texts mean that every described value
  // went through the database.
  EXPECT_EQ(Portfolio::Describe(*reader.Registry), Portfolio::Describe(*writer.Registry));
  const auto act = reader.Registry->GetActItem(portfolio.ActIds[0]);
  ASSERT_NE(act, nullptr);
  EXPECT_EQ(act->GetParentId(), portfolio.GroupId);
  EXPECT_EQ(reader.Registry->GetProjectsItem(portfolio.ProjectId)->GetCategory(), portfolio.CategoryId);
  // The portfolio's project is the only one stored, so an id 1000 higher belongs to nobody and the
  // lookup has to give null.
  EXPECT_EQ(reader.Registry->GetProjectsItem(portfolio.ProjectId + 1000), nullptr);
}

// Two dialects times two ways of reading give four runs.
INSTANTIATE_TEST_SUITE_P(Dialects, TNorvaneDataRegistryRoundTrip,
                         ::testing::Combine(::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<db::Dialect, bool>>& info) {
                           // Each dialect occurs twice, so the suffix is needed to keep the test
                           // names unique, as gtest demands.
                           return DialectName(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_Parallel" : "_Sequential");
                         });

// --- Failures are reported ---

class TNorvaneDataRegistryFailure : public ::testing::TestWithParam<db::Dialect> {};

TEST_P(TNorvaneDataRegistryFailure, ASaveWithAFailingTableReportsFalseAndKeepsItsRowsMarked) {
  if (GetParam() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
  RegistryDatabase database(GetParam());
  RegistryTestWorkstation station(database.Params(), TSchema::Create);
  ASSERT_TRUE(station.Registry->UpdateFromStorage(true));
  const Portfolio portfolio = Portfolio::Make(*station.Registry);
  ASSERT_TRUE(station.Registry->SaveToStorage());
  station.WaitForBackgroundWork();

  const auto act = station.Registry->GetActItem(portfolio.ActIds[0]);
  act->SetActName("Pile driving, second attempt");
  // With its table renamed, the activity's write fails while the connection and the other tables
  // go on working. Exec takes one text for each edition, PostgreSQL first.
  station.Exec("ALTER TABLE quillon.Activities RENAME TO ActivitiesAway;",
               "ALTER TABLE Activities RENAME TO ActivitiesAway;");
  EXPECT_FALSE(station.Registry->SaveToStorage());
  // Tried again on purpose: had the first failure cleared the activity's mark, this save could
  // find nothing to write and report success.
  EXPECT_FALSE(station.Registry->SaveToStorageBlocking());
  EXPECT_TRUE(act->GetIsUpdated());

  station.Exec("ALTER TABLE quillon.ActivitiesAway RENAME TO Activities;",
               "ALTER TABLE ActivitiesAway RENAME TO Activities;");
  // The name is not set again, so this save can store it only because the row was still marked.
  EXPECT_TRUE(station.Registry->SaveToStorage());
  EXPECT_FALSE(act->GetIsUpdated());
  station.WaitForBackgroundWork();
}

TEST_P(TNorvaneDataRegistryFailure, AReadWithAFailingTableReportsFalse) {
  if (GetParam() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
  RegistryDatabase database(GetParam());
  RegistryTestWorkstation station(database.Params(), TSchema::Create);
  station.Exec("ALTER TABLE quillon.Milestones RENAME TO MilestonesAway;",
               "ALTER TABLE Milestones RENAME TO MilestonesAway;");
  // Both ways of reading must report the one missing table, even though the other tables can be
  // read.
  EXPECT_FALSE(station.Registry->UpdateFromStorage(true));
  EXPECT_FALSE(station.Registry->UpdateFromStorage(false));
  // A failed read has to lower the reload state as well, or the program would go on looking as if
  // a read were under way.
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_RELOAD));
}

INSTANTIATE_TEST_SUITE_P(Dialects, TNorvaneDataRegistryFailure,
                         ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         [](const ::testing::TestParamInfo<db::Dialect>& info) { return DialectName(info.param); });

// --- New rows made in one transaction ---

class TNorvaneDataRegistryOneTransaction : public ::testing::TestWithParam<db::Dialect> {};

// Rows made inside are in the database once the work returns; when it throws, none of them is, the
// exception goes on, and the connection is out of the transaction again.
TEST_P(TNorvaneDataRegistryOneTransaction, NewRowsAreStoredTogetherOrNotAtAll) {
  if (GetParam() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
  RegistryDatabase database(GetParam());
  RegistryTestWorkstation station(database.Params(), TSchema::Create);
  auto& r = *station.Registry;
  ASSERT_TRUE(r.UpdateFromStorage(false));
  const auto person = r.NewPersonsItem("QA");
  // Counts through a new workstation that reads the database itself, so activities held only in
  // the first station's memory are not counted.
  const auto countIn = [&](const char* name) {
    RegistryTestWorkstation reader(database.Params(), TSchema::Existing, 2);
    EXPECT_TRUE(reader.Registry->UpdateFromStorage(false));
    int count = 0;
    for (const auto& act : reader.Registry->GetActList()) count += act->GetActName() == name ? 1 : 0;
    return count;
  };
  // Declared outside the work so that the project object can still be reached after the exception.
  std::shared_ptr<INorvaneProjectsItem> failed;
  EXPECT_THROW(r.MakeRowsInOneTransaction([&] {
    failed = r.NewProjectsItem(person);
    for (int i = 0; i < 3; ++i) r.NewActItem(failed, "Rolled back", person, r.GetWorkTypeItem(1), nullptr);
    throw std::runtime_error("half way");
  }),
               std::runtime_error);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(countIn("Rolled back"), 0);
  // The project object outlived its rolled-back row, so it is deleted before the save further
  // down.
  r.DeleteProjectsItem(failed);

  r.MakeRowsInOneTransaction([&] {
    const auto project = r.NewProjectsItem(person);
    for (int i = 0; i < 3; ++i) r.NewActItem(project, "Kept", person, r.GetWorkTypeItem(1), nullptr);
  });
  // Also shows that ordinary saves still work on this station after the earlier rollback.
  ASSERT_TRUE(r.SaveToStorageBlocking());
  EXPECT_EQ(countIn("Kept"), 3);
  // Counted a second time because the save in between could have written the rolled-back
  // activities after all.
  EXPECT_EQ(countIn("Rolled back"), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, TNorvaneDataRegistryOneTransaction,
                         ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         [](const ::testing::TestParamInfo<db::Dialect>& info) { return DialectName(info.param); });

// --- Non-blocking read ---

class TNorvaneDataRegistryNonBlocking : public ::testing::Test {
 protected:
  // The writer creates the schema and stores the portfolio; the reader is opened last and has read
  // nothing yet, so each test decides when its first read happens.
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<RegistryDatabase>(db::Dialect::PostgreSQL);
    writer_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Create);
    ASSERT_TRUE(writer_->Registry->UpdateFromStorage(true));
    portfolio_ = Portfolio::Make(*writer_->Registry);
    ASSERT_TRUE(writer_->Registry->SaveToStorage());
    writer_->WaitForBackgroundWork();
    reader_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Existing, 2);
  }

  // Members are destroyed in reverse order: both workstations go before the database they use, and
  // the dispatcher goes last.
  DispatcherScope dispatcher_;
  std::unique_ptr<RegistryDatabase> database_;
  std::unique_ptr<RegistryTestWorkstation> writer_;
  std::unique_ptr<RegistryTestWorkstation> reader_;
  Portfolio portfolio_;
};

TEST_F(TNorvaneDataRegistryNonBlocking, TheMainThreadSeesNoRowOfTheReadUntilItIsHandedOverWhole) {
  // Two promises form a handshake: the first tells the main thread that the read is complete, the
  // second keeps the reading thread waiting until the main thread has looked.
  std::promise<size_t> seenByReadingThread;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::optional<bool> outcome;
  const auto registry = reader_->Registry;
  // The outcome comes through the dispatcher, so it stays empty until the main thread pumps.
  registry->UpdateFromStorageNonBlocking([&outcome](bool success) { outcome = success; },
                                         [&, registry] {
                                           seenByReadingThread.set_value(registry->GetProjectsList().size());
                                           // Holds the thread between the finished read and the
                                           // hand-over, so the checks on the main thread cannot
                                           // race with it.
                                           released.wait();
                                         });
  auto seen = seenByReadingThread.get_future();
  ASSERT_EQ(seen.wait_for(std::chrono::milliseconds(kRegistryPatienceMs)), std::future_status::ready);
  // The read is complete on its own thread, which sees its rows; the main thread still sees none.
  EXPECT_EQ(seen.get(), 1u);
  EXPECT_TRUE(registry->GetProjectsList().empty());
  EXPECT_EQ(registry->GetActItem(portfolio_.ActIds[0]), nullptr);
  // The reload state stays raised until the hand-over, not just until the rows have been read.
  EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_RELOAD));
  // Must come before the pumping: the hand-over waits for the extra function to return, so pumping
  // first would only run into the time limit.
  release.set_value();

  ASSERT_TRUE(dispatcher_->PumpUntil([&] { return outcome.has_value(); }, kRegistryPatienceMs));
  EXPECT_TRUE(*outcome);
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_RELOAD));
  EXPECT_EQ(Portfolio::Describe(*registry), Portfolio::Describe(*writer_->Registry));
  // Saves go on through the new set.
  registry->GetActItem(portfolio_.ActIds[1])->SetActName("Permit, amended");
  EXPECT_TRUE(registry->SaveToStorage());
  reader_->WaitForBackgroundWork();
  // The writer still holds the old name in memory and has to read again before it can see the
  // reader's change.
  ASSERT_TRUE(writer_->Registry->UpdateFromStorage(true));
  EXPECT_EQ(writer_->Registry->GetActItem(portfolio_.ActIds[1])->GetActName(), "Permit, amended");
}

TEST_F(TNorvaneDataRegistryNonBlocking, AFailedReadReportsFalseAndKeepsTheShownRows) {
  ASSERT_TRUE(reader_->Registry->UpdateFromStorage(true));
  const auto shown = reader_->Registry->GetProjectsItem(portfolio_.ProjectId);
  ASSERT_NE(shown, nullptr);
  // The second text is empty because this fixture runs on PostgreSQL only.
  reader_->Exec("ALTER TABLE quillon.DiscRisk RENAME TO DiscRiskAway;", "");
  std::optional<bool> outcome;
  bool extraRan = false;
  reader_->Registry->UpdateFromStorageNonBlocking([&outcome](bool success) { outcome = success; },
                                                  [&extraRan] { extraRan = true; });
  ASSERT_TRUE(dispatcher_->PumpUntil([&] { return outcome.has_value(); }, kRegistryPatienceMs));
  EXPECT_FALSE(*outcome);
  // The extra function belongs to a complete read and must not run after a failed one.
  EXPECT_FALSE(extraRan);
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_RELOAD));
  // Compares pointers, not values: the very object shown before must still be there, so the failed
  // read replaced nothing.
  EXPECT_EQ(reader_->Registry->GetProjectsItem(portfolio_.ProjectId), shown);
}

// --- Threaded project deletion ---

TEST_F(TNorvaneDataRegistryNonBlocking, AThreadedProjectDeletionAlwaysCallsItsCallback) {
  const auto registry = writer_->Registry;
  std::promise<bool> deleted;
  registry->DeleteProjectsItem(registry->GetProjectsItem(portfolio_.ProjectId),
                               [&deleted](bool success) { deleted.set_value(success); });
  auto first = deleted.get_future();
  // Waits without pumping the dispatcher, so the callback has to come from the deletion's own
  // thread.
  ASSERT_EQ(first.wait_for(std::chrono::milliseconds(kRegistryPatienceMs)), std::future_status::ready);
  EXPECT_TRUE(first.get());
  // A deleted project can still be found by its id; only its mark tells that it is gone.
  EXPECT_TRUE(registry->GetProjectsItem(portfolio_.ProjectId)->GetIsDeleted());

  // A deletion the database refuses still answers, with false.
  auto person = registry->GetPersonsItem(portfolio_.PersonId);
  // Made while the table still exists, so that the deletion is the step that fails.
  auto project = registry->NewProjectsItem(person);
  writer_->Exec("ALTER TABLE quillon.Projects RENAME TO ProjectsAway;", "");
  std::promise<bool> refused;
  registry->DeleteProjectsItem(project, [&refused](bool success) { refused.set_value(success); });
  auto second = refused.get_future();
  ASSERT_EQ(second.wait_for(std::chrono::milliseconds(kRegistryPatienceMs)), std::future_status::ready);
  EXPECT_FALSE(second.get());
  // The future can be ready while the thread is still leaving the callback; waiting here keeps the
  // promise alive until that thread has finished with it.
  writer_->WaitForBackgroundWork();
}

TEST_F(TNorvaneDataRegistryNonBlocking, AThreadedProjectDeletionIsCountedUntilItsThreadEnds) {
  const auto registry = writer_->Registry;
  const auto work = writer_->Module->GetConnectionPool()->BackgroundWork();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<bool> called;
  registry->DeleteProjectsItem(registry->GetProjectsItem(portfolio_.ProjectId), [&called, released](bool success) {
    // Answers first and then blocks: the test learns that the deletion succeeded while the thread
    // is certain to be still running.
    called.set_value(success);
    released.wait();
  });
  auto outcome = called.get_future();
  ASSERT_EQ(outcome.wait_for(std::chrono::milliseconds(kRegistryPatienceMs)), std::future_status::ready);
  EXPECT_TRUE(outcome.get());
  // The thread still runs its callback, so whoever waits for the pool's background work waits for it.
  EXPECT_FALSE(work->WaitIdle(50));
  release.set_value();
  EXPECT_TRUE(work->WaitIdle(kRegistryPatienceMs));
}

// --- Two workstations ---

TEST_F(TNorvaneDataRegistryNonBlocking, ASaveOnOneWorkstationIsFoundByTheOthersNewDataCheck) {
  // Both stations read first, so neither has older changes waiting and the check below starts from
  // a quiet state.
  ASSERT_TRUE(reader_->Registry->UpdateFromStorage(true));
  ASSERT_TRUE(writer_->Registry->UpdateFromStorage(true));
  EXPECT_FALSE(reader_->Registry->CheckForNewData({NWLC_STRUCTURAL, NWLC_SCHEDULE, NWLC_REPORTS, NWLC_WORK}));

  writer_->Registry->GetProjectsItem(portfolio_.ProjectId)->SetPrjName("Bridge, widened");
  ASSERT_TRUE(writer_->Registry->SaveToStorage());
  writer_->WaitForBackgroundWork();
  // Only the writer's own stamp is newer for the writer: nothing new for it.
  EXPECT_FALSE(writer_->Registry->CheckForNewData({NWLC_STRUCTURAL}));
  // Renaming a project counts as a structural change only: the same save is found under this
  // category and not under work.
  EXPECT_TRUE(reader_->Registry->CheckForNewData({NWLC_STRUCTURAL}));
  EXPECT_FALSE(reader_->Registry->CheckForNewData({NWLC_WORK}));
  ASSERT_TRUE(reader_->Registry->UpdateFromStorage(true));
  // Reading brings the station up to date, so the save already found is not announced twice.
  EXPECT_FALSE(reader_->Registry->CheckForNewData({NWLC_STRUCTURAL}));
  EXPECT_EQ(reader_->Registry->GetProjectsItem(portfolio_.ProjectId)->GetPrjName(), "Bridge, widened");
}

TEST_F(TNorvaneDataRegistryNonBlocking, ANewerProgramVersionOnAnotherWorkstationIsRecognised) {
  ASSERT_TRUE(reader_->Registry->UpdateFromStorage(true));
  writer_->Registry->Tables().NorvaneWriteLogData->PrepareUpdate(1, 13);
  // No category is named, so the log entry announces no changed data.
  writer_->Registry->UpdateWriteLog({});
  writer_->WaitForBackgroundWork();
  // Asked about no category at all, the check still answers true: the newer version is enough.
  EXPECT_TRUE(reader_->Registry->CheckForNewData({}));
  // Negative means that the program on this workstation is older than the version now recorded in
  // the database.
  EXPECT_LT(reader_->Registry->CompareSWandActualDBVersion(), 0);
}

}  // namespace
}  // namespace quillon
