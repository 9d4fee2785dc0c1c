// Reading one project, blocking and non-blocking, and what the data module holds registered after
// non-blocking full reads: another workstation changes two projects; a project read brings in the
// changes of its project only.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "model/support/RegistryTestWorkstation.h"
#include "core/GlobalStates.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

using test::DialectName;
using test::DispatcherScope;
using test::RegistryDatabase;
using test::RegistryTestWorkstation;
using TSchema = RegistryTestWorkstation::TSchema;

constexpr int kReadPatienceMs = 30000;

// Two projects, Read and Other, with activities, saved by the writer and loaded by the reader;
// then the writer renames both projects and Read's first activity, adds an activity to Read,
// deletes Read's second activity, adds a category, and saves.
class ProjectReadTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    if (GetParam() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<RegistryDatabase>(GetParam());
    writer_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Create);
    auto& w = *writer_->Registry;
    ASSERT_TRUE(w.UpdateFromStorage(true));
    auto person = w.NewPersonsItem("PR");
    auto read = w.NewProjectsItem(person);
    read->SetPrjName("Road");
    auto other = w.NewProjectsItem(person);
    other->SetPrjName("Yard");
    ReadId = read->GetPrjID();
    OtherId = other->GetPrjID();
    ReadActId = w.NewActItem(read, "Excavate", person, w.GetWorkTypeItem(1), nullptr)->GetActId();
    GoneActId = w.NewActItem(read, "Backfill", person, w.GetWorkTypeItem(1), nullptr)->GetActId();
    OtherActId = w.NewActItem(other, "Fence", person, w.GetWorkTypeItem(1), nullptr)->GetActId();
    ASSERT_TRUE(w.SaveToStorage());
    writer_->WaitForBackgroundWork();

    reader_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Existing, 2);
    ASSERT_TRUE(reader_->Registry->UpdateFromStorage(true));

    w.GetActItem(ReadActId)->SetActName("Excavate, deeper");
    w.GetProjectsItem(ReadId)->SetPrjName("Road, widened");
    w.GetProjectsItem(OtherId)->SetPrjName("Yard, paved");
    NewActId = w.NewActItem(read, "Drain", person, w.GetWorkTypeItem(1), nullptr)->GetActId();
    w.DeleteActItem(w.GetActItem(GoneActId));
    CategoryId = w.NewCategoryItem("Earthworks")->GetCategoryId();
    ASSERT_TRUE(w.SaveToStorage());
    writer_->WaitForBackgroundWork();
  }
  void TearDown() override {
    if (reader_) reader_->WaitForBackgroundWork();
    reader_.reset();
    writer_.reset();
  }

  // What the reader holds of the changes, checked after a read of project Read.
  void ExpectOnlyTheReadProjectsChanges() const {
    const TNorvaneDataRegistry& r = *reader_->Registry;
    EXPECT_EQ(r.GetActItem(ReadActId)->GetActName(), "Excavate, deeper");
    ASSERT_NE(r.GetActItem(NewActId), nullptr);
    EXPECT_FALSE(r.GetActItem(NewActId)->GetIsDeleted());
    EXPECT_TRUE(r.GetActItem(GoneActId)->GetIsDeleted());
    EXPECT_EQ(r.GetProjectsItem(ReadId)->GetPrjName(), "Road, widened");
    EXPECT_EQ(r.GetProjectsItem(OtherId)->GetPrjName(), "Yard") << "another project's row is not read";
    EXPECT_FALSE(r.GetProjectsItem(OtherId)->GetIsDeleted());
    EXPECT_FALSE(r.GetActItem(OtherActId)->GetIsDeleted());
    // Categories are read whole with any project.
    ASSERT_NE(r.GetCategoryItem(CategoryId), nullptr);
    EXPECT_EQ(r.GetCategoryItem(CategoryId)->GetCategoryName(), "Earthworks");
  }

  DispatcherScope dispatcher_;
  std::unique_ptr<RegistryDatabase> database_;
  std::unique_ptr<RegistryTestWorkstation> writer_;
  std::unique_ptr<RegistryTestWorkstation> reader_;
  int32_t ReadId = 0, OtherId = 0, ReadActId = 0, GoneActId = 0, OtherActId = 0, NewActId = 0, CategoryId = 0;
};

TEST_P(ProjectReadTest, ABlockingReadUpdatesThatProjectsRowsInPlace) {
  for (const bool parallel : {true, false}) {
    SCOPED_TRACE(parallel ? "parallel" : "sequential");
    const auto shownAct = reader_->Registry->GetActItem(ReadActId);
    ASSERT_TRUE(reader_->Registry->UpdateProjectDataFromStorage(ReadId, parallel));
    EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_RELOAD));
    ExpectOnlyTheReadProjectsChanges();
    EXPECT_EQ(reader_->Registry->GetActItem(ReadActId), shownAct);
  }
}

TEST_P(ProjectReadTest, ANonBlockingReadHandsTheProjectsRowsToTheMainThreadInOneStep) {
  const auto registry = reader_->Registry;
  const auto otherProject = registry->GetProjectsItem(OtherId);
  std::promise<std::string> seenByReadingThread;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::optional<bool> outcome;
  registry->UpdateProjectDataFromStorageNonBlocking(
      ReadId, [&outcome](bool success) { outcome = success; },
      [&, registry] {
        seenByReadingThread.set_value(registry->GetActItem(ReadActId)->GetActName());
        released.wait();
      });
  auto seen = seenByReadingThread.get_future();
  ASSERT_EQ(seen.wait_for(std::chrono::milliseconds(kReadPatienceMs)), std::future_status::ready);
  EXPECT_EQ(seen.get(), "Excavate, deeper");
  // The main thread still sees the rows as they were.
  EXPECT_EQ(registry->GetActItem(ReadActId)->GetActName(), "Excavate");
  EXPECT_EQ(registry->GetActItem(NewActId), nullptr);
  EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_RELOAD));
  release.set_value();

  ASSERT_TRUE(dispatcher_->PumpUntil([&] { return outcome.has_value(); }, kReadPatienceMs));
  EXPECT_TRUE(*outcome);
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_RELOAD));
  ExpectOnlyTheReadProjectsChanges();
  EXPECT_EQ(registry->GetProjectsItem(OtherId), otherProject);

  // The rows taken over are saved through the shown table objects.
  registry->GetActItem(NewActId)->SetActName("Drain, lined");
  ASSERT_TRUE(registry->SaveToStorage());
  reader_->WaitForBackgroundWork();
  ASSERT_TRUE(writer_->Registry->UpdateFromStorage(true));
  EXPECT_EQ(writer_->Registry->GetActItem(NewActId)->GetActName(), "Drain, lined");
}

TEST_P(ProjectReadTest, AFailedNonBlockingProjectReadChangesNothingShown) {
  reader_->Exec("ALTER TABLE quillon.Milestones RENAME TO MilestonesAway;",
                "ALTER TABLE Milestones RENAME TO MilestonesAway;");
  std::optional<bool> outcome;
  reader_->Registry->UpdateProjectDataFromStorageNonBlocking(
      ReadId, [&outcome](bool success) { outcome = success; }, {});
  ASSERT_TRUE(dispatcher_->PumpUntil([&] { return outcome.has_value(); }, kReadPatienceMs));
  EXPECT_FALSE(*outcome);
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_RELOAD));
  EXPECT_EQ(reader_->Registry->GetActItem(ReadActId)->GetActName(), "Excavate");
  EXPECT_EQ(reader_->Registry->GetActItem(NewActId), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Dialects, ProjectReadTest, ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         [](const ::testing::TestParamInfo<db::Dialect>& info) { return DialectName(info.param); });

// --- What the data module holds registered ---

class RegisteredObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<RegistryDatabase>(db::Dialect::PostgreSQL);
    writer_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Create);
    ASSERT_TRUE(writer_->Registry->UpdateFromStorage(true));
    auto person = writer_->Registry->NewPersonsItem("RO");
    ProjectId = writer_->Registry->NewProjectsItem(person)->GetPrjID();
    reader_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Existing, 2);
  }
  void TearDown() override {
    if (reader_) reader_->WaitForBackgroundWork();
    reader_.reset();
    writer_.reset();
  }

  bool LoadNonBlocking() {
    std::optional<bool> outcome;
    reader_->Registry->UpdateFromStorageNonBlocking([&outcome](bool success) { outcome = success; }, {});
    return dispatcher_->PumpUntil([&] { return outcome.has_value(); }, kReadPatienceMs) && *outcome;
  }

  DispatcherScope dispatcher_;
  std::unique_ptr<RegistryDatabase> database_;
  std::unique_ptr<RegistryTestWorkstation> writer_;
  std::unique_ptr<RegistryTestWorkstation> reader_;
  int32_t ProjectId = 0;
};

TEST_F(RegisteredObjectsTest, AfterTwoNonBlockingLoadsTheModuleHoldsExactlyTheShownTableObjects) {
  const std::vector<std::shared_ptr<INorvaneDataInterface>> first = reader_->Module->GetRegisteredData();
  ASSERT_TRUE(LoadNonBlocking());
  ASSERT_TRUE(LoadNonBlocking());

  const std::vector<std::shared_ptr<INorvaneDataInterface>> registered = reader_->Module->GetRegisteredData();
  EXPECT_EQ(registered.size(), 25u);
  EXPECT_EQ(registered, reader_->Registry->Tables().Registered);
  for (const auto& old : first) {
    // The change log is the one object a fresh set shares with the shown one.
    if (old == reader_->Registry->Tables().NorvaneWriteLogData) continue;
    EXPECT_EQ(std::count(registered.begin(), registered.end(), old), 0) << old->GetTableName() << " still registered";
  }
  // The module's own bulk read reaches the rows the registry shows.
  writer_->Registry->GetProjectsItem(ProjectId)->SetPrjName("Renamed elsewhere");
  ASSERT_TRUE(writer_->Registry->SaveToStorage());
  writer_->WaitForBackgroundWork();
  ASSERT_TRUE(reader_->Module->ReadAllData(false));
  EXPECT_EQ(reader_->Registry->GetProjectsItem(ProjectId)->GetPrjName(), "Renamed elsewhere");
}

TEST_F(RegisteredObjectsTest, AFailedNonBlockingLoadLeavesTheRegistrationsAsTheyWere) {
  ASSERT_TRUE(LoadNonBlocking());
  const std::vector<std::shared_ptr<INorvaneDataInterface>> before = reader_->Module->GetRegisteredData();
  reader_->Exec("ALTER TABLE quillon.DiscRisk RENAME TO DiscRiskAway;", "");
  EXPECT_FALSE(LoadNonBlocking());
  EXPECT_EQ(reader_->Module->GetRegisteredData(), before);
}

}  // namespace
}  // namespace quillon
