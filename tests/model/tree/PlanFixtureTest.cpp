// The in-memory plan fixture (tests/fixture) behaves as a model store with nothing behind it.

#include <gtest/gtest.h>

#include <memory>

#include "fixture/PlanFixture.h"

namespace quillon {
namespace {

// A given id also moves the table's counter: 1 is followed by the given 10, and the next row gets
// 11. The first person still gets 1, as each table counts for itself. Id 2 was skipped, so looking
// it up gives null.
TEST(PlanFixtureTest, IdsIncreasePerTableOrAreGiven) {
  TPlanFixture plan;
  EXPECT_EQ(plan.AddCategory({.Name = "A"})->GetCategoryId(), 1);
  EXPECT_EQ(plan.AddCategory({.Name = "B", .Id = 10})->GetCategoryId(), 10);
  EXPECT_EQ(plan.AddCategory({.Name = "C"})->GetCategoryId(), 11);
  EXPECT_EQ(plan.AddPerson({.Initials = "X"})->GetPersonID(), 1);
  ASSERT_EQ(plan.GetCategoryList().size(), 3u);
  EXPECT_EQ(plan.GetCategoryList()[1]->GetCategoryName(), "B");
  EXPECT_EQ(plan.GetCategoryItem(10)->GetCategoryName(), "B");
  EXPECT_EQ(plan.GetCategoryItem(2), nullptr);
}

TEST(PlanFixtureTest, RowsAreUnmarkedAndActivitiesHaveTheirRemainingTime) {
  TPlanFixture plan;
  auto act = plan.AddAct({.Project = 1, .Name = "a", .P1 = 10, .P70 = 10});
  EXPECT_FALSE(act->GetIsUpdated());
  EXPECT_FLOAT_EQ(static_cast<float>(act->GetTimeLeft_Exp()), 10);
  // P2 was not given; with P1 and P70 both 10 it comes out as 10, like the remaining time.
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P2(), 10);
  auto dep = plan.AddDependency(act, plan.AddMilestone({.Project = 1, .Name = "m"}));
  // No end types were passed, so they come from the kinds of the two rows, and the project id from
  // the rows' project 1.
  EXPECT_EQ(dep->GetSourceType(), DEPENDENCY_ACT_COMPLETE);
  EXPECT_EQ(dep->GetTargetType(), DEPENDENCY_MILESTONE);
  EXPECT_EQ(dep->GetPrjId(), 1);
}

TEST(PlanFixtureTest, DeletionsCascadeInMemory) {
  TPlanFixture plan;
  auto dev = plan.AddPerson({.Initials = "X"});
  auto prj = plan.AddProject({.Name = "P"});
  auto other = plan.AddProject({.Name = "Q"});
  auto g = plan.AddGroup({.Project = prj->GetPrjID(), .Name = "G"});
  auto sub = plan.AddGroup({.Project = prj->GetPrjID(), .Parent = g->GetActGrpId(), .Name = "S"});
  auto inSub = plan.AddAct({.Project = prj->GetPrjID(), .Group = sub->GetActGrpId(), .Name = "a"});
  auto outside = plan.AddAct({.Project = prj->GetPrjID(), .Name = "b"});
  auto dep = plan.AddDependency(inSub, outside);
  auto elsewhere = plan.AddAct({.Project = other->GetPrjID(), .Name = "c"});
  // The deletion reaches S through its parent id, then the activity in S, then the dependency that
  // starts at that activity. The activity outside stays, since it sits at project level.
  plan.DeleteActGroupsItem(g);
  EXPECT_TRUE(sub->GetIsDeleted());
  EXPECT_TRUE(inSub->GetIsDeleted());
  EXPECT_TRUE(dep->GetIsDeleted());
  EXPECT_FALSE(outside->GetIsDeleted());
  bool called = false;
  plan.DeleteProjectsItem(prj, [&called](bool success) { called = success; });
  // The callback has run by the time the call returns, so the flag can be checked at once.
  EXPECT_TRUE(called);
  EXPECT_TRUE(outside->GetIsDeleted());
  EXPECT_FALSE(elsewhere->GetIsDeleted());
  // The three are inSub, outside and elsewhere, two of them deleted by now.
  EXPECT_EQ(plan.GetActList().size(), 3u) << "deleted rows stay in the lists";
  (void)dev;
}

TEST(PlanFixtureTest, StoreOperationsThatNeedADatabaseDoNothingHarmful) {
  auto plan = TPlanFixture::Create();
  EXPECT_EQ(plan->Store().get(), plan.get());
  EXPECT_TRUE(plan->UpdateFromStorage(true));
  bool done = false;
  plan->UpdateFromStorageNonBlocking([&done](bool ok) { done = ok; }, {});
  EXPECT_TRUE(done);
  EXPECT_TRUE(plan->SaveToStorage());
  EXPECT_TRUE(plan->SaveCalculatedValues(true));
  // SaveToStorage and SaveCalculatedValues count one each; the two updates before them add
  // nothing.
  EXPECT_EQ(plan->GetSaveCount(), 2);
  EXPECT_FALSE(plan->CheckForNewData({}));
  EXPECT_EQ(plan->GetServerVersion(false), "");
  EXPECT_EQ(plan->GetFirstUseDate(), 0);
  float progress = 0;
  plan->ExportUserData(1, "/nonexistent/file.csv", [&progress](float p) { progress = p; });
  EXPECT_FLOAT_EQ(progress, 1);
  auto person = plan->NewPersonsItem("NP");
  EXPECT_EQ(person->GetInitials(), "NP");
  auto project = plan->NewProjectsItem(person);
  ASSERT_NE(project, nullptr);
  // A project needs a person, so null in gives null out.
  EXPECT_EQ(plan->NewProjectsItem(nullptr), nullptr);
  auto act = plan->NewActItem(project, "Work", person, nullptr, nullptr);
  ASSERT_NE(act, nullptr);
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P1(), 4);
  auto milestone = plan->NewMilestonesItem(project, "M", nullptr);
  auto dep = plan->NewDependenciesItem(act, milestone);
  ASSERT_NE(dep, nullptr);
  EXPECT_EQ(dep->GetTargetId(), milestone->GetMilestoneId());
  plan->Clear();
  EXPECT_TRUE(plan->GetActList().empty());
  // Both results are alive during the comparison, so unequal pointers mean that each call makes a
  // new row.
  EXPECT_NE(plan->GetDummyActItem(), plan->GetDummyActItem());
}

TEST(PlanFixtureTest, AStoreOfAFixtureHeldByValueDoesNotOwnIt) {
  TPlanFixture plan;
  std::shared_ptr<INorvaneModelStore> store = plan.Store();
  EXPECT_EQ(store.get(), &plan);
  // A count of 0 with a non-null pointer means the store owns nothing: dropping it leaves the
  // local plan alone, and it must not be used after plan has gone.
  EXPECT_EQ(store.use_count(), 0);
}

}  // namespace
}  // namespace quillon
