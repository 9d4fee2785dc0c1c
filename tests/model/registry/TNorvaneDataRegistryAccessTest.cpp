// Typed access through the registry on a SQLite file: look-ups of deleted rows, rules for nobody,
// favourites stored twice, placeholder rows.

#include <gtest/gtest.h>

#include <memory>

#include "model/support/RegistryTestWorkstation.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;
using TSchema = RegistryTestWorkstation::TSchema;

// Checks what callers of the registry get to see for deleted rows, rules without a person,
// duplicate favourites, cleared tables and placeholder rows. Each test starts with a new SQLite
// file and a person, a project and an activity made through the registry, each built on the one
// before. Where the stored state matters, a second workstation opens the same file and reads it
// afresh.
class RegistryAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    station_ = std::make_unique<RegistryTestWorkstation>(file_.Params(), TSchema::Create);
    ASSERT_TRUE(station_->Registry->UpdateFromStorage(false));
    auto& r = *station_->Registry;
    person_ = r.NewPersonsItem("TA");
    project_ = r.NewProjectsItem(person_);
    act_ = r.NewActItem(project_, "Paint", person_, r.GetWorkTypeItem(1), nullptr);
    ASSERT_NE(act_, nullptr);
  }
  // Ends the workstation, whose destructor waits for background work, before file_ is destroyed.
  void TearDown() override { station_.reset(); }

  test::TempSqliteFile file_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::shared_ptr<INorvanePersonsItem> person_;
  std::shared_ptr<INorvaneProjectsItem> project_;
  std::shared_ptr<INorvaneActItem> act_;
};

TEST_F(RegistryAccessTest, ARowDeletedAfterTheReadIsFoundMarkedAndOneDeletedBeforeStartIsNot) {
  auto& r = *station_->Registry;
  const int32_t id = act_->GetActId();
  r.DeleteActItem(act_);
  // The registry keeps the deleted row and only marks it, so a look-up that finds something does
  // not prove the row is live; callers have to ask GetIsDeleted.
  ASSERT_NE(r.GetActItem(id), nullptr);
  EXPECT_TRUE(r.GetActItem(id)->GetIsDeleted());

  RegistryTestWorkstation later(file_.Params(), TSchema::Existing, 2);
  ASSERT_TRUE(later.Registry->UpdateFromStorage(false));
  EXPECT_EQ(later.Registry->GetActItem(id), nullptr);
  // Shows that the second workstation did read the plan, so the missing activity is not just the
  // result of an empty registry.
  EXPECT_NE(later.Registry->GetProjectsItem(project_->GetPrjID()), nullptr);
}

TEST_F(RegistryAccessTest, AScheduleRuleWithoutAPersonIsAGlobalRule) {
  const auto rule = station_->Registry->NewScheduleRuleItem(nullptr, 1);
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->GetPersonId(), 0);
  EXPECT_EQ(station_->Registry->GetScheduleRuleItem(rule->GetScheduleRuleId()), rule);
}

TEST_F(RegistryAccessTest, RemovingAFavouriteStoredTwiceRemovesBoth) {
  auto& r = *station_->Registry;
  r.AddNewFavouriteAct(person_->GetPersonID(), act_->GetActId());
  r.AddNewFavouriteAct(person_->GetPersonID(), act_->GetActId());
  const auto other = r.AddNewFavouriteAct(1, act_->GetActId());
  r.RemoveFavouriteAct(person_->GetPersonID(), act_->GetActId());
  int live = 0;
  for (const auto& favourite : r.GetFavouriteActList()) {
    // Removed favourites stay in the list with their mark, so the live ones have to be counted: of
    // three added, the two of the same person and activity are gone and one is left.
    if (!favourite->GetIsDeleted()) ++live;
  }
  EXPECT_EQ(live, 1);
  EXPECT_FALSE(other->GetIsDeleted());
}

TEST_F(RegistryAccessTest, ClearingForgetsPlanRowsButKeepsScheduleRulesAndSavesOnAfterwards) {
  auto& r = *station_->Registry;
  const auto rule = r.NewScheduleRuleItem(person_, 1);
  const int32_t projectId = project_->GetPrjID();
  const auto registered = station_->Module->GetRegisteredData();
  r.Clear();
  EXPECT_EQ(r.GetProjectsItem(projectId), nullptr);
  EXPECT_TRUE(r.GetActList().empty());
  EXPECT_EQ(r.GetScheduleRuleItem(rule->GetScheduleRuleId()), rule);
  // Emptied in place: the data module holds the same 25 table objects.
  EXPECT_EQ(station_->Module->GetRegisteredData(), registered);
  EXPECT_EQ(r.Tables().ADM, station_->Module);
  ASSERT_TRUE(r.UpdateFromStorage(false));
  ASSERT_NE(r.GetProjectsItem(projectId), nullptr);
  // Looked up again, because project_ dates from before Clear, which dropped that row from the
  // registry.
  r.GetProjectsItem(projectId)->SetPrjName("After clearing");
  EXPECT_TRUE(r.SaveToStorage());
  // The save leaves its change-log stamp to the background, so it has to end before another
  // workstation reads the file.
  station_->WaitForBackgroundWork();
  RegistryTestWorkstation other(file_.Params(), TSchema::Existing, 2);
  ASSERT_TRUE(other.Registry->UpdateFromStorage(false));
  EXPECT_EQ(other.Registry->GetProjectsItem(projectId)->GetPrjName(), "After clearing");
}

TEST_F(RegistryAccessTest, PlaceholderRowsAreNewEmptyObjectsOnEveryCall) {
  auto& r = *station_->Registry;
  // Both results live until the comparison is done, so different addresses really mean two
  // objects.
  EXPECT_NE(r.GetDummyActItem(), r.GetDummyActItem());
  EXPECT_NE(r.GetDummyPrjItem(), r.GetDummyPrjItem());
  EXPECT_EQ(r.GetDummyPrjItem()->GetPrjID(), 0);
  EXPECT_EQ(r.GetDummyPersonItem()->GetPersonID(), 0);
  const auto scenario = r.GetDummyScenarioItem();
  EXPECT_NE(scenario, r.GetDummyScenarioItem());
  EXPECT_EQ(scenario->GetTempScenarioId(), 0);
  EXPECT_TRUE(scenario->GetName().empty());
  EXPECT_FALSE(scenario->GetIsUpdated());
  // Id 0 belongs to no stored row: making placeholders with that id does not enter them in the
  // tables, and the look-up still gives null.
  EXPECT_EQ(r.GetTempScenarioItem(0), nullptr);
  EXPECT_EQ(r.GetProjectsItem(0), nullptr);
}

}  // namespace
}  // namespace quillon
