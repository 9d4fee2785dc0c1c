// The data page's visibility rule, which Explore, the timeline and the diagrams apply to every entry
// they load: a project shown only to administrators is left out for a plain user and kept for its
// own administrator; a project outside the tree is left out.

#include <gtest/gtest.h>

#include "core/accounts/NorvaneCurrentUser.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/data/DataPageVisibility.h"

namespace quillon::test {
namespace {

TEST(DataPageVisibilityTest, HiddenProjectsLeaveNoEntryBehind) {
  auto plan = TPlanFixture::Create();
  auto boss = plan->AddPerson({.Initials = "BO", .FirstName = "Boss"});
  auto user = plan->AddPerson({.Initials = "US", .FirstName = "User"});
  plan->AddCategory({.Name = "C"});
  auto open = plan->AddProject({.Name = "Open", .Category = 1, .Administrator = boss->GetPersonID()});
  auto secret = plan->AddProject({.Name = "Secret", .Category = 1, .Administrator = boss->GetPersonID(),
                                  .Visibility = PRJVISIBILITY_ADMIN});
  auto tree = TNorvaneProjectTree::Create(plan);
  tree->BuildFullTree();

  SetCurrentUser(user);
  const auto visibleToUser = DataVisibleProjects(tree);
  EXPECT_TRUE(visibleToUser(open->GetPrjID()));
  EXPECT_FALSE(visibleToUser(secret->GetPrjID()));
  EXPECT_FALSE(visibleToUser(999)) << "a project outside the tree";

  SetCurrentUser(boss);
  EXPECT_TRUE(DataVisibleProjects(tree)(secret->GetPrjID())) << "its administrator sees it";
  SetCurrentUser(nullptr);
}

}  // namespace
}  // namespace quillon::test
