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
#include "model/tree/NorvaneProjectTree.h"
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

// The reload rule: a full non-blocking read replaces the row objects; the replaced rows' computed
// values carry over to the new ones (unless the estimate changed on the other workstation), rows
// gone are marked deleted, the reload notice runs before the read's callback, and a project tree
// over the registry rebinds its nodes to the new rows.
TEST_P(ProjectReadTest, AFullNonBlockingReadCarriesComputedValuesOverAndTellsItsHolders) {
  const auto registry = reader_->Registry;
  auto& w = *writer_->Registry;
  // Both projects in one category (so the tree shows them) and one more activity, read in place.
  const int32_t category = w.NewCategoryItem("Roads")->GetCategoryId();
  w.GetProjectsItem(ReadId)->SetCategory(category);
  w.GetProjectsItem(OtherId)->SetCategory(category);
  const int32_t goneId = w.NewActItem(w.GetProjectsItem(ReadId), "Kerb", w.GetPersonsItem(w.GetActItem(ReadActId)->GetDeveloperId()),
                                      w.GetWorkTypeItem(1), nullptr)->GetActId();
  ASSERT_TRUE(w.SaveToStorage());
  writer_->WaitForBackgroundWork();
  ASSERT_TRUE(registry->UpdateFromStorage(true));
  // Then the writer changes the estimate of Read's first activity, deletes the new one and makes a
  // project with an activity in a new category.
  w.GetActItem(ReadActId)->SetTimeEst_P2(80);
  w.DeleteActItem(w.GetActItem(goneId));
  const auto bridges = w.NewProjectsItem(w.GetPersonsItem(w.GetActItem(ReadActId)->GetDeveloperId()));
  bridges->SetCategory(w.NewCategoryItem("Bridges")->GetCategoryId());
  const int32_t bridgeActId = w.NewActItem(bridges, "Pier", w.GetPersonsItem(w.GetActItem(ReadActId)->GetDeveloperId()),
                                           w.GetWorkTypeItem(1), nullptr)->GetActId();
  ASSERT_TRUE(w.SaveToStorage());
  writer_->WaitForBackgroundWork();

  const auto tree = TNorvaneProjectTree::Create(registry);
  tree->BuildFullTree();
  const auto oldOther = registry->GetActItem(OtherActId);
  const auto oldRead = registry->GetActItem(ReadActId);
  const auto oldGone = registry->GetActItem(goneId);
  ASSERT_NE(oldGone, nullptr);
  ASSERT_FALSE(oldGone->GetIsDeleted());
  const auto oldProject = registry->GetProjectsItem(OtherId);
  for (const auto& act : {oldOther, oldRead}) {
    act->SetTimeLeft_Exp(42);
    act->SetDateDone_P50(46000);
    act->SetIsConnectedToBeScheduled(true);
  }
  TNorvaneModelInterfaceDistArray dist{};
  dist[0] = 7;
  oldProject->SetTimeLeftDist(dist);
  oldProject->SetExpectedCostLeft(1200);

  std::vector<std::string> events;
  const uint64_t generation = registry->GetRowsGeneration();
  TNorvaneRowsReplacedSubscription subscription = registry->SubscribeRowsReplaced([&] {
    events.push_back("notice");
    // The notice comes after the rows were replaced: the tree can rebind here.
    EXPECT_GT(tree->RebindRows(*registry), 0);
  });
  TNorvaneRowsReplacedSubscription dropped = registry->SubscribeRowsReplaced([&] { events.push_back("dropped"); });
  dropped.Reset();
  // The other workstation's saves are what the new-data check finds; it leads to this reload.
  const TNorvaneWriteLogCategories structural{NWLC_STRUCTURAL};
  if (GetParam() == db::Dialect::PostgreSQL) {
    EXPECT_TRUE(registry->CheckForNewData(structural));
  }
  std::optional<bool> outcome;
  registry->UpdateFromStorageNonBlocking(
      [&](bool success) {
        events.push_back("callback");
        outcome = success;
      },
      {});
  ASSERT_TRUE(dispatcher_->PumpUntil([&] { return outcome.has_value(); }, kReadPatienceMs));
  ASSERT_TRUE(*outcome);
  EXPECT_EQ(events, (std::vector<std::string>{"notice", "callback"}));
  EXPECT_EQ(registry->GetRowsGeneration(), generation + 1);
  if (GetParam() == db::Dialect::PostgreSQL) {
    EXPECT_FALSE(registry->CheckForNewData(structural));
  }

  // New objects, the computed values of the replaced ones on them.
  const auto other = registry->GetActItem(OtherActId);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, oldOther);
  EXPECT_DOUBLE_EQ(other->GetTimeLeft_Exp(), 42);
  EXPECT_DOUBLE_EQ(other->GetDateDone_P50(), 46000);
  EXPECT_TRUE(other->GetIsConnectedToBeScheduled());
  EXPECT_FALSE(other->GetIsUpdated()) << "carrying computed values marks nothing to save";
  const auto project = registry->GetProjectsItem(OtherId);
  EXPECT_NE(project, oldProject);
  EXPECT_FLOAT_EQ(project->GetTimeLeftDist()[0], 7);
  EXPECT_FLOAT_EQ(project->GetExpectedCostLeft(), 1200);
  // The estimate changed elsewhere: the old results no longer fit and are not taken.
  const auto read = registry->GetActItem(ReadActId);
  EXPECT_DOUBLE_EQ(read->GetTimeEst_P2(), 80);
  EXPECT_NE(read->GetTimeLeft_Exp(), 42);
  EXPECT_FALSE(read->GetStatisticsValid()) << "not computed yet";
  EXPECT_FALSE(read->GetIsConnectedToBeScheduled());
  // A row gone from the database: its old object is marked deleted for whoever still holds it.
  EXPECT_EQ(registry->GetActItem(goneId), nullptr);
  EXPECT_TRUE(oldGone->GetIsDeleted());
  EXPECT_FALSE(oldOther->GetIsDeleted());

  // The tree's nodes hold the registry's rows; the gone row's node its old row, deleted.
  std::shared_ptr<INorvanePTNode> node;
  ASSERT_TRUE(tree->FindChild(ReadActId, NPTNODE_ACT, node));
  EXPECT_EQ(node->GetNodeItem(), std::static_pointer_cast<INorvaneDataItem>(read));
  EXPECT_EQ(static_cast<INorvanePTActNode&>(*node).GetActItem(), read);
  ASSERT_TRUE(tree->FindChild(OtherId, NPTNODE_PROJECT, node));
  EXPECT_EQ(static_cast<INorvanePTProjectNode&>(*node).GetProjectItem(), project);
  ASSERT_TRUE(tree->FindChild(goneId, NPTNODE_ACT, node));
  EXPECT_TRUE(node->GetNodeItem()->GetIsDeleted());
  EXPECT_EQ(tree->RebindRows(*registry), 0) << "nothing left to rebind";
  // The tree's update brings the new category with its project and activity.
  EXPECT_FALSE(tree->FindChild(bridgeActId, NPTNODE_ACT, node));
  tree->UpdateFrom(*registry, {});
  ASSERT_TRUE(tree->FindChild(bridgeActId, NPTNODE_ACT, node));
  EXPECT_EQ(static_cast<INorvanePTActNode&>(*node).GetActItem(), registry->GetActItem(bridgeActId));

  // An edit through the tree after the reload reaches the database.
  ASSERT_TRUE(tree->FindChild(ReadActId, NPTNODE_ACT, node));
  static_cast<INorvanePTActNode&>(*node).GetActItem()->SetActName("Edited after");
  ASSERT_TRUE(registry->SaveToStorage());
  reader_->WaitForBackgroundWork();
  ASSERT_TRUE(writer_->Registry->UpdateFromStorage(true));
  EXPECT_EQ(writer_->Registry->GetActItem(ReadActId)->GetActName(), "Edited after");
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
