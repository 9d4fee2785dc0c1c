// The scenario page's operations on PostgreSQL, read back by a second workstation: the change list
// of a scenario that renames, creates and deletes activities, undoing one change, using the scenario
// on the main plan, and cloning and deleting it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/ScenarioMode.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "model/support/RegistryTestWorkstation.h"
#include "support/TestDatabase.h"
#include "views/scenario/ScenarioModeChangeList.h"
#include "views/scenario/ScenarioModeOperations.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;
using TSchema = RegistryTestWorkstation::TSchema;
using S = TScenarioModeChangeState;

// A main plan of one project with three activities; then, in the scenario: "Dredging" renamed, "New
// pier" made, "Old crane" deleted.
class ScenarioOperationsPg : public ::testing::Test {
 protected:
  void SetUp() override
  {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<test::TempPgDatabase>();
    // The planner creates the schema; the viewer later opens the same database with
    // TSchema::Existing.
    planner_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Create);
    auto& r = *planner_->Registry;
    ASSERT_TRUE(r.UpdateFromStorage(true));
    manager_ = r.NewPersonsItem("SC");
    manager_->SetManager(true);
    auto project = r.NewProjectsItem(manager_);
    project->SetPrjName("Harbour");
    auto dredging = r.NewActItem(project, "Dredging", manager_, r.GetWorkTypeItem(1), nullptr);
    auto crane = r.NewActItem(project, "Old crane", manager_, r.GetWorkTypeItem(1), nullptr);
    r.NewActItem(project, "Survey", manager_, r.GetWorkTypeItem(1), nullptr);
    // The main plan is stored before the level changes, so the scenario has a saved state to
    // differ from.
    ASSERT_TRUE(r.SaveToStorage());

    scenario_ = r.NewTempScenarioItem(manager_)->GetTempScenarioId();
    // Everything from here on is done in the scenario: the rename, the new activity and the
    // deletion leave the main plan as it was saved.
    SetScenarioLevel(scenario_);
    dredging->SetActName("Dredging, deeper");
    ASSERT_TRUE(r.SaveToStorage());
    r.NewActItem(project, "New pier", manager_, r.GetWorkTypeItem(1), nullptr);
    r.DeleteActItem(crane);
    // No save is called after the last two edits, so background work has to finish before the
    // registry is read again.
    planner_->WaitForBackgroundWork();
    ASSERT_TRUE(r.UpdateFromStorage(true));
  }
  // Runs even when SetUp ended early; reset() on an empty pointer does nothing. The workstations
  // go here, while the database they are connected to still exists.
  void TearDown() override
  {
    SetScenarioLevel(0);
    viewer_.reset();
    planner_.reset();
  }
  TNorvaneDataRegistry& Planner() { return *planner_->Registry; }
  // A second workstation that reads at the present level.
  TNorvaneDataRegistry& ReadElsewhere()
  {
    // Replaces the viewer of an earlier call, so a reference returned before must not be used any
    // more.
    viewer_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Existing, 2);
    EXPECT_TRUE(viewer_->Registry->UpdateFromStorage(true));
    return *viewer_->Registry;
  }
  // Maps each changed activity's name to its state. Other kinds of change fail the cast and are
  // left out, and two activities of one name would share an entry.
  static std::map<std::string, S> ActivityChanges(const TNorvaneDataRegistry& R)
  {
    std::map<std::string, S> states;
    for (const auto& c : ScenarioModeChangeList_Collect(R, nullptr))
      if (const auto act = std::dynamic_pointer_cast<INorvaneActItem>(c.Element)) states[act->GetActName()] = c.Info.ElementShadowState;
    return states;
  }
  static bool HasLiveActivity(const TNorvaneDataRegistry& R, const std::string& Name)
  {
    for (const auto& act : R.GetActList())
      if (act->GetActName() == Name && !act->GetIsDeleted()) return true;
    return false;
  }

  // Declared before the workstations and therefore destroyed after them.
  std::unique_ptr<test::TempPgDatabase> database_;
  std::unique_ptr<RegistryTestWorkstation> planner_;
  std::unique_ptr<RegistryTestWorkstation> viewer_;
  std::shared_ptr<INorvanePersonsItem> manager_;
  int32_t scenario_ = 0;
};

TEST_F(ScenarioOperationsPg, TheChangeListShowsTheChangedCreatedAndDeletedActivities)
{
  // SetUp leaves the scenario level in force, so the second workstation reads the scenario.
  // "Survey" was not touched in it and must not appear.
  const auto states = ActivityChanges(ReadElsewhere());
  EXPECT_EQ(states, (std::map<std::string, S>{{"Dredging, deeper", S::Changed}, {"New pier", S::Created}, {"Old crane", S::Deleted}}));
}

TEST_F(ScenarioOperationsPg, UndoingTheRenameKeepsTheOtherChanges)
{
  std::shared_ptr<INorvaneDataItem> renamed;
  // The rename is the single change with state Changed; the other two are Created and Deleted.
  for (const auto& c : ScenarioModeChangeList_Collect(Planner(), nullptr))
    if (c.Info.ElementShadowState == S::Changed) renamed = c.Element;
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(ScenarioMode_UndoChanges(Planner(), manager_, {renamed}), QString());
  const auto states = ActivityChanges(ReadElsewhere());
  EXPECT_EQ(states, (std::map<std::string, S>{{"New pier", S::Created}, {"Old crane", S::Deleted}}));
}

TEST_F(ScenarioOperationsPg, UsingTheScenarioMakesItTheMainPlan)
{
  EXPECT_EQ(ScenarioMode_UseScenario(Planner(), manager_), QString());
  // The operation itself leaves the scenario. The reader opened next therefore sees the main plan
  // without this test setting the level.
  EXPECT_EQ(GetScenarioLevel(), 0);
  const TNorvaneDataRegistry& main = ReadElsewhere();
  EXPECT_TRUE(HasLiveActivity(main, "Dredging, deeper"));
  EXPECT_FALSE(HasLiveActivity(main, "Dredging"));
  EXPECT_TRUE(HasLiveActivity(main, "New pier"));
  EXPECT_FALSE(HasLiveActivity(main, "Old crane"));
  EXPECT_TRUE(HasLiveActivity(main, "Survey"));
  // Changes are differences from the main plan, so none remain once they have become part of it.
  EXPECT_TRUE(ActivityChanges(main).empty());
}

TEST_F(ScenarioOperationsPg, AClonedScenarioKeepsTheChangesWhenTheOriginalIsDeleted)
{
  auto copy = Planner().NewTempScenarioItem(manager_);
  copy->SetName("Copy");
  // The copy's row has to be in the database before changes are stored under its id, so this save
  // waits for completion.
  ASSERT_TRUE(Planner().SaveToStorageBlocking());
  // Source first, then target. Cloning must come before the deletion, which would otherwise take
  // away the changes to be copied.
  EXPECT_EQ(ScenarioMode_CloneChanges(Planner(), manager_, scenario_, copy->GetTempScenarioId()), QString());
  EXPECT_EQ(ScenarioMode_DeleteScenario(Planner(), manager_, Planner().GetTempScenarioItem(scenario_)), QString());
  // Has to be set before the viewer is opened, as the viewer reads at the level in force.
  SetScenarioLevel(copy->GetTempScenarioId());
  const TNorvaneDataRegistry& viewer = ReadElsewhere();
  EXPECT_EQ(viewer.GetTempScenarioItem(scenario_), nullptr);
  // The same three states as in the original scenario show that the copy does not depend on it.
  EXPECT_EQ(ActivityChanges(viewer),
            (std::map<std::string, S>{{"Dredging, deeper", S::Changed}, {"New pier", S::Created}, {"Old crane", S::Deleted}}));
}

}  // namespace
}  // namespace quillon
