// Scenarios in the registry on PostgreSQL (the demo edition records no deletions): the states a
// row takes when a scenario is laid over the main plan, undoing one change, applying a scenario to
// the main plan and cloning one.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/support/RegistryTestWorkstation.h"
#include "core/ScenarioMode.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;
using TSchema = RegistryTestWorkstation::TSchema;

// A main plan of one project with a group, three activities and a dependency from the second
// activity to the first; then, in scenario Scenario: the first activity renamed (a copy), a new
// activity, the second activity deleted (a deletion record).
class ScenarioRegistryTest : public ::testing::Test {
 protected:
  // Builds the state the tests start from in a fixed order. The main plan is saved at level 0,
  // then the scenario is created and made active, and only then come the rename, the new activity
  // and the deletion, so that these three land in the scenario and the main plan rows stay as they
  // were. A fatal failure or a skip in here keeps the test body from running, but TearDown still
  // runs.
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<test::TempPgDatabase>();
    planner_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Create);
    auto& r = *planner_->Registry;
    ASSERT_TRUE(r.UpdateFromStorage(true));
    auto person = r.NewPersonsItem("SC");
    auto project = r.NewProjectsItem(person);
    project->SetPrjName("Harbour");
    auto group = r.NewActGroupsItem("Quay", project, nullptr);
    auto copied = r.NewActItem(project, "Dredging", person, r.GetWorkTypeItem(1), group);
    auto deleted = r.NewActItem(project, "Old crane", person, r.GetWorkTypeItem(1), group);
    auto untouched = r.NewActItem(project, "Survey", person, r.GetWorkTypeItem(1), nullptr);
    auto dependency = r.NewDependenciesItem(deleted, copied);
    ASSERT_TRUE(copied && deleted && untouched && dependency);
    // Saved while no scenario is active, so these rows become the main plan. A save after
    // SetScenarioLevel would store them as scenario rows instead.
    ASSERT_TRUE(r.SaveToStorage());
    PersonId = person->GetPersonID();
    GroupId = group->GetActGrpId();
    CopiedId = copied->GetActId();
    DeletedId = deleted->GetActId();
    UntouchedId = untouched->GetActId();
    DependencyId = dependency->GetDependencyId();

    Scenario = r.NewTempScenarioItem(person)->GetTempScenarioId();
    SetScenarioLevel(Scenario);
    copied->SetActName("Dredging, deeper");
    // Saving the rename at the scenario's level stores it as a copy beside the main plan row,
    // which keeps the name "Dredging".
    ASSERT_TRUE(r.SaveToStorage());
    CreatedId = r.NewActItem(project, "New pier", person, r.GetWorkTypeItem(1), group)->GetActId();
    r.DeleteActItem(deleted);
    // Background work has to end before a second workstation reads the database, or it could load
    // a scenario that is only partly stored.
    planner_->WaitForBackgroundWork();
  }
  void TearDown() override {
    // The level is shared by both workstations and outlives the fixture, so it goes back to the
    // main plan for the next test. After a skipped SetUp the pointers are null and resetting them
    // does nothing.
    SetScenarioLevel(0);
    viewer_.reset();
    planner_.reset();
  }

  // A second workstation that loads the scenario.
  TNorvaneDataRegistry& LoadScenarioElsewhere() {
    // Opens the schema the planner created instead of creating one. The load follows the level set
    // at the time of the call, so a test picks its scenario first. The returned reference lives as
    // long as viewer_, and another call would replace that.
    viewer_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Existing, 2);
    EXPECT_TRUE(viewer_->Registry->UpdateFromStorage(true));
    return *viewer_->Registry;
  }

  // Declared before the workstations connected to it, so it is destroyed after them.
  std::unique_ptr<test::TempPgDatabase> database_;
  std::unique_ptr<RegistryTestWorkstation> planner_;
  std::unique_ptr<RegistryTestWorkstation> viewer_;

 public:
  // The rows' ids, read by the case table.
  int32_t PersonId = 0, GroupId = 0, CopiedId = 0, DeletedId = 0, UntouchedId = 0, DependencyId = 0, CreatedId = 0;
  int32_t Scenario = 0;
};

// --- The overlay states ---

struct OverlayCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // characters gtest accepts there.
  std::string Name;
  // The row of the case in a registry that loaded the scenario, as its cascade identity.
  std::function<std::shared_ptr<INorvaneDataItem>(const TNorvaneDataRegistry&, const ScenarioRegistryTest&)> Row;
  bool InScenario;  // ScenarioId is the scenario
  // True where the scenario itself holds something against a main plan row, either a copy or a
  // deletion record.
  bool Shadowed;
  // True also for a row that goes along with a deleted one without having a deletion record of its
  // own.
  bool Deleted;
};

class ScenarioOverlayTest : public ScenarioRegistryTest, public ::testing::WithParamInterface<OverlayCase> {};

std::shared_ptr<INorvaneDataItem> Act(const TNorvaneDataRegistry& r, int32_t id) { return r.GetActItem(id); }

// Tries the row types of the case table in turn, since the scenario id is read here through each
// type's own interface. A null row fails each cast and ends at -1, as does a row of another type.
int32_t ScenarioIdOf(const std::shared_ptr<INorvaneDataItem>& row) {
  if (const auto act = std::dynamic_pointer_cast<INorvaneActItem>(row)) return act->GetScenarioId();
  if (const auto group = std::dynamic_pointer_cast<INorvaneActGroupsItem>(row)) return group->GetScenarioId();
  if (const auto dependency = std::dynamic_pointer_cast<INorvaneDependenciesItem>(row)) return dependency->GetScenarioId();
  return -1;
}

TEST_P(ScenarioOverlayTest, EachRowTakesTheStateOfItsRelationToTheScenario) {
  const OverlayCase& c = GetParam();
  const TNorvaneDataRegistry& r = LoadScenarioElsewhere();
  const auto row = c.Row(r, *this);
  ASSERT_NE(row, nullptr);
  const auto cascaded = std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(row);
  ASSERT_NE(cascaded, nullptr);
  // Compares two truth values, so a case with InScenario false only asks that the row's id differs
  // from the scenario's.
  EXPECT_EQ(ScenarioIdOf(row) == Scenario, c.InScenario);
  EXPECT_EQ(cascaded->IsShadowed(), c.Shadowed);
  EXPECT_EQ(row->GetIsDeleted(), c.Deleted);
  EXPECT_TRUE(r.ActiveScenarioAffectsSchedule());
}

// The last two cases differ in how they come to be deleted. The activity has a deletion record, so
// it is shadowed, but it has no copy, so its own scenario id is not the scenario's. The dependency
// has neither and is deleted only because one of its ends is.
INSTANTIATE_TEST_SUITE_P(
    States, ScenarioOverlayTest,
    ::testing::Values(
        OverlayCase{"UntouchedMainPlanRow", [](const auto& r, const auto& t) { return Act(r, t.UntouchedId); },
                    false, false, false},
        OverlayCase{"UntouchedGroup",
                    [](const auto& r, const auto& t) -> std::shared_ptr<INorvaneDataItem> {
                      return r.GetActGroupsItem(t.GroupId);
                    },
                    false, false, false},
        OverlayCase{"MainPlanRowOverlaidByItsCopy", [](const auto& r, const auto& t) { return Act(r, t.CopiedId); },
                    true, true, false},
        OverlayCase{"RowCreatedInTheScenario", [](const auto& r, const auto& t) { return Act(r, t.CreatedId); },
                    true, false, false},
        OverlayCase{"MainPlanRowDeletedInTheScenario",
                    [](const auto& r, const auto& t) { return Act(r, t.DeletedId); }, false, true, true},
        OverlayCase{"DependencyOfTheDeletedRow",
                    [](const auto& r, const auto& t) -> std::shared_ptr<INorvaneDataItem> {
                      return r.GetDependenciesItem(t.DependencyId);
                    },
                    false, false, true}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return info.param.Name; });

TEST_F(ScenarioRegistryTest, TheOverlayShowsTheCopysValuesUnderTheMainPlanId) {
  const TNorvaneDataRegistry& r = LoadScenarioElsewhere();
  EXPECT_EQ(r.GetActItem(CopiedId)->GetActName(), "Dredging, deeper");
  // The same viewer is read again at level 0, so r stays valid and now has to show the main plan's
  // name and the activity that only the scenario deleted.
  SetScenarioLevel(0);
  ASSERT_TRUE(viewer_->Registry->UpdateFromStorage(true));
  EXPECT_EQ(r.GetActItem(CopiedId)->GetActName(), "Dredging");
  EXPECT_FALSE(r.GetActItem(DeletedId)->GetIsDeleted());
  EXPECT_FALSE(r.ActiveScenarioAffectsSchedule());
}

// An active level alone is not enough to affect the schedule. The new scenario has no rows, and
// the changes SetUp made in the other scenario must not count for it.
TEST_F(ScenarioRegistryTest, AnEmptyScenarioDoesNotAffectTheSchedule) {
  SetScenarioLevel(planner_->Registry->NewTempScenarioItem(planner_->Registry->GetPersonsItem(PersonId))
                       ->GetTempScenarioId());
  EXPECT_FALSE(LoadScenarioElsewhere().ActiveScenarioAffectsSchedule());
}

// --- Deleting inside a scenario ---

TEST_F(ScenarioRegistryTest, DeletingInsideAScenarioRecordsMainPlanRowsAndRemovesItsOwnRows) {
  auto& r = *planner_->Registry;
  // A connection of the test's own, so the counts show what is stored and not what the registry
  // holds in memory.
  db::Query q(database_->Connect());
  // Each statement has to name its result n, the field read here.
  auto count = [&q](const std::string& sql) {
    q.OpenSQL(sql);
    q.First();
    return q.FieldByName("n").AsLargeInt();
  };
  const std::string deletedRow = "SELECT count(*) AS n FROM quillon.Activities WHERE ActId = " + std::to_string(DeletedId);
  // The main plan row survives the deletion; the record counted next is what hides it within the
  // scenario.
  EXPECT_EQ(count(deletedRow), 1);
  EXPECT_EQ(count("SELECT count(*) AS n FROM quillon.ScenarioDeleted WHERE ItemType = 3 AND DeletedItemId = " +
                  std::to_string(DeletedId)),
            1);
  EXPECT_TRUE(r.GetActItem(DeletedId)->GetIsDeleted());
  EXPECT_TRUE(r.GetDependenciesItem(DependencyId)->GetIsDeleted());

  // This activity exists only in the scenario, so its row is removed outright and no deletion
  // record is written. The counts run before the wait below, so the removal must be stored when
  // DeleteActItem returns. The record count names no ItemType and would find a record of any type.
  r.DeleteActItem(r.GetActItem(CreatedId));
  EXPECT_EQ(count("SELECT count(*) AS n FROM quillon.Activities WHERE ActId = " + std::to_string(CreatedId)), 0);
  EXPECT_EQ(count("SELECT count(*) AS n FROM quillon.ScenarioDeleted WHERE DeletedItemId = " +
                  std::to_string(CreatedId)),
            0);
  // The item can still be found by its id after its row is gone, and is marked as deleted.
  EXPECT_TRUE(r.GetActItem(CreatedId)->GetIsDeleted());
  planner_->WaitForBackgroundWork();
}

// --- Undoing one change ---

TEST_F(ScenarioRegistryTest, RemovingTheShadowOfADeletedRowBringsItBackAtTheNextLoad) {
  TNorvaneDataRegistry& r = LoadScenarioElsewhere();
  const auto deleted = std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(r.GetActItem(DeletedId));
  ASSERT_NE(deleted, nullptr);
  // Takes back the deletion, and the second call takes back the rename. The viewer does both,
  // though the planner made the changes.
  r.RemoveScenarioShadow(deleted);
  const auto copied = std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(r.GetActItem(CopiedId));
  r.RemoveScenarioShadow(copied);
  ASSERT_TRUE(r.UpdateFromStorage(true));
  EXPECT_FALSE(r.GetActItem(DeletedId)->GetIsDeleted());
  EXPECT_FALSE(r.GetDependenciesItem(DependencyId)->GetIsDeleted());
  EXPECT_EQ(r.GetActItem(CopiedId)->GetActName(), "Dredging");
  // This pointer was taken before the reload, so an item a caller still holds must lose its shadow
  // too.
  EXPECT_FALSE(copied->IsShadowed());
}

// --- Applying and cloning ---

TEST_F(ScenarioRegistryTest, ApplyingTheScenarioWritesItIntoTheMainPlan) {
  TNorvaneDataRegistry& r = LoadScenarioElsewhere();
  ASSERT_TRUE(r.ApplyActiveScenarioToMainPlan());
  // Applying leaves the scenario by itself, so the reload below reads the main plan.
  EXPECT_EQ(GetScenarioLevel(), 0);
  ASSERT_TRUE(r.UpdateFromStorage(true));
  EXPECT_EQ(r.GetActItem(CopiedId)->GetActName(), "Dredging, deeper");
  const auto created = r.GetActItem(CreatedId);
  ASSERT_NE(created, nullptr);
  EXPECT_FALSE(created->GetIsDeleted());
  EXPECT_EQ(created->GetScenarioId(), 0);
  // A main plan row names itself in ReplacesId. The constraint in the next test relies on this to
  // tell it from a scenario copy.
  EXPECT_EQ(created->GetReplacesId(), CreatedId);
  const auto gone = r.GetActItem(DeletedId);
  // Either outcome will do: the row is no longer loaded, or it is loaded and marked as deleted.
  EXPECT_TRUE(gone == nullptr || gone->GetIsDeleted());
  EXPECT_FALSE(r.GetActItem(UntouchedId)->GetIsDeleted());
}

TEST_F(ScenarioRegistryTest, AnApplyThatFailsPartWayLeavesTheMainPlanAsItWas) {
  TNorvaneDataRegistry& r = LoadScenarioElsewhere();
  // An edit not yet saved: the apply first saves it into the scenario, so the failure loses it not.
  r.GetActItem(UntouchedId)->SetActName("Survey, repeated");
  // The main plan refuses the copied activity's new name (its scenario copy was stored before).
  // The deletion of the deleted activity runs before, in the same transaction.
  viewer_->Exec("ALTER TABLE quillon.Activities ADD CONSTRAINT not_deeper_in_main_plan "
                "CHECK (ActName <> 'Dredging, deeper' OR ActId <> ReplacesId) NOT VALID;",
                "");
  db::Query q(database_->Connect());
  auto mainPlan = [&q]() {
    std::string rows;
    // Main plan rows are stored with a NULL ScenarioId, although the item answers 0. Ordering by
    // ActId makes the joined names comparable.
    q.OpenSQL("SELECT ActId, ActName FROM quillon.Activities WHERE ScenarioId IS NULL ORDER BY ActId;");
    for (q.First(); !q.Eof(); q.Next()) rows += q.FieldByName("ActName").AsString() + ";";
    return rows;
  };
  const std::string before = mainPlan();
  ASSERT_EQ(before, "Dredging;Old crane;Survey;");

  EXPECT_FALSE(r.ApplyActiveScenarioToMainPlan());
  // The deletion had already run in the failed transaction, so "Old crane;" is present here only
  // if that was rolled back.
  EXPECT_EQ(mainPlan(), before);
  EXPECT_EQ(GetScenarioLevel(), Scenario);
  // Memory was read again from the scenario.
  EXPECT_EQ(r.GetActItem(CopiedId)->GetActName(), "Dredging, deeper");
  EXPECT_TRUE(r.GetActItem(DeletedId)->GetIsDeleted());
  EXPECT_TRUE(r.GetDependenciesItem(DependencyId)->GetIsDeleted());
  EXPECT_EQ(r.GetActItem(CreatedId)->GetScenarioId(), Scenario);
  EXPECT_EQ(r.GetActItem(UntouchedId)->GetActName(), "Survey, repeated");
  // The edit was saved into the scenario before the failure, so after the reload it is no longer
  // pending.
  EXPECT_FALSE(r.GetActItem(UntouchedId)->GetIsUpdated());
  EXPECT_EQ(r.GetScenarioDeletedList().size(), 1u);

  // Once the database accepts it, the same scenario applies whole.
  viewer_->Exec("ALTER TABLE quillon.Activities DROP CONSTRAINT not_deeper_in_main_plan;", "");
  ASSERT_TRUE(r.ApplyActiveScenarioToMainPlan());
  EXPECT_EQ(GetScenarioLevel(), 0);
  // "Old crane" is gone, the edit saved by the failed attempt is applied as well, and "New pier"
  // comes last because it has the highest ActId.
  EXPECT_EQ(mainPlan(), "Dredging, deeper;Survey, repeated;New pier;");
}

TEST_F(ScenarioRegistryTest, ANonBlockingProjectReadLaysTheScenarioOverTheProjectsRows) {
  test::DispatcherScope dispatcher;
  // Loading at level 0 first gives the viewer plain main plan rows. The two asserts below confirm
  // that, so the overlay seen later can only come from the project read.
  SetScenarioLevel(0);
  TNorvaneDataRegistry& r = LoadScenarioElsewhere();
  ASSERT_EQ(r.GetActItem(CopiedId)->GetActName(), "Dredging");
  ASSERT_FALSE(r.GetActItem(DeletedId)->GetIsDeleted());
  SetScenarioLevel(Scenario);
  // Empty until the callback runs, which tells a read still under way from one that failed. The
  // pump waits for a value, and only then is it dereferenced.
  std::optional<bool> outcome;
  r.UpdateProjectDataFromStorageNonBlocking(r.GetActItem(CopiedId)->GetPrjId(),
                                            [&outcome](bool success) { outcome = success; }, {});
  ASSERT_TRUE(dispatcher->PumpUntil([&] { return outcome.has_value(); }, 30000));
  ASSERT_TRUE(*outcome);
  EXPECT_EQ(r.GetActItem(CopiedId)->GetActName(), "Dredging, deeper");
  const auto deleted = r.GetActItem(DeletedId);
  EXPECT_TRUE(deleted->GetIsDeleted());
  EXPECT_TRUE(std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(deleted)->IsShadowed());
  EXPECT_TRUE(r.GetDependenciesItem(DependencyId)->GetIsDeleted());
  // This activity is not in the main plan, so the project read has to add it and not just refresh
  // rows already loaded.
  ASSERT_NE(r.GetActItem(CreatedId), nullptr);
  EXPECT_FALSE(r.GetActItem(CreatedId)->GetIsDeleted());
  EXPECT_TRUE(r.ActiveScenarioAffectsSchedule());
}

TEST_F(ScenarioRegistryTest, ACloneCarriesTheCopiesAndTheDeletionRecords) {
  TNorvaneDataRegistry& planner = *planner_->Registry;
  const int32_t target = planner.NewTempScenarioItem(planner.GetPersonsItem(PersonId))->GetTempScenarioId();
  planner.CloneScenario(Scenario, target);
  // The viewer loads only the target, so the values below must come from the cloned copy and
  // deletion record and not from the source scenario.
  SetScenarioLevel(target);
  const TNorvaneDataRegistry& r = LoadScenarioElsewhere();
  EXPECT_EQ(r.GetActItem(CopiedId)->GetActName(), "Dredging, deeper");
  EXPECT_TRUE(r.GetActItem(DeletedId)->GetIsDeleted());
  EXPECT_TRUE(r.ActiveScenarioAffectsSchedule());
}

}  // namespace
}  // namespace quillon
