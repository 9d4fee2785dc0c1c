// Which project the planning board shows first, by the role of the user who logs in.

#include <gtest/gtest.h>

#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "shell/TMainTabSelect.h"
#include "views/board/page/TZephraFrame.h"
#include "shell/support/MainWindowFixture.h"

namespace quillon::test {
namespace {

enum class Role : uint8_t { Service, Admin, Manager, Developer, Nobody };

struct FirstPageCase {
  const char* Name;
  Role Login;
  // Index into the projects made by the fixture below (-1: the first project of the board's list).
  int ExpectedProject;
};

class ZephraFirstPage : public MainWindowFixture, public ::testing::WithParamInterface<FirstPageCase> {};

// Projects (all managed by the manager person): 0 active, 1 idea, 2 ongoing and visible to all,
// 3 active and visible to admins only. Priority points: 0 has priority 5, 1 has priority 1 (its
// project is only an idea), 2 has priority 3, 3 has priority 2 and is reached. The developer works
// in project 3 only, where a plain milestone has priority 9.
TEST_P(ZephraFirstPage, FollowsTheRoleOfTheUser)
{
    const FirstPageCase& c = GetParam();
    OpenWindow(false);
    auto& registry = *window->Registry();
    auto manager = registry.NewPersonsItem("MG");
    manager->SetManager(true);
    auto developer = registry.NewPersonsItem("DV");
    developer->SetDeveloper(true);
    auto admin = registry.NewPersonsItem("AD");
    admin->SetAdmin(true);
    auto nobody = registry.NewPersonsItem("NB");

    std::vector<std::shared_ptr<INorvaneProjectsItem>> projects;
    const TNorvaneProjectStatus statuses[] = {PRJSTATUS_ACTIVE, PRJSTATUS_IDEA, PRJSTATUS_ONGOING, PRJSTATUS_ACTIVE};
    const TNorvaneProjectVisibility visibilities[] = {PRJVISIBILITY_REGULARS, PRJVISIBILITY_ALL, PRJVISIBILITY_ALL,
                                                      PRJVISIBILITY_ADMIN};
    const int priorities[] = {5, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        auto project = registry.NewProjectsItem(manager);
        project->SetPrjStatus(statuses[i]);
        project->SetVisibility(visibilities[i]);
        auto point = registry.NewMilestonesItem(project, "Point " + std::to_string(i), nullptr);
        point->SetPriopoint(true);
        point->SetPriority(priorities[i]);
        point->SetMilestoneReached(i == 3);
        projects.push_back(project);
    }
    auto plain = registry.NewMilestonesItem(projects[3], "Plain", nullptr);
    plain->SetPriority(9);
    ASSERT_NE(registry.NewActItem(projects[3], "Work", developer, registry.GetWorkTypeItem(1), nullptr), nullptr);

    const std::shared_ptr<INorvanePersonsItem> people[] = {nullptr, admin, manager, developer, nobody};
    const auto person = people[int(c.Login)];
    SetCurrentLogin("someone", database->Name(), c.Login == Role::Service);
    SetCurrentUser(person);
    // A manager who manages nothing with an open point would get the fallback: give this one none.
    if (c.Login == Role::Manager)
        projects[2]->SetAdministrator(admin->GetPersonID());

    window->MainTabSelect()->PopulateSVG();
    ShowPage(*window, QZK_TAB_ZEPHRA, PageChangeBy::Click);
    ASSERT_NE(window->ZephraFrame(), nullptr);
    if (c.ExpectedProject < 0) {
        EXPECT_EQ(window->ZephraFrame()->ShownKind(), NPTNODE_CATEGORY);
        EXPECT_EQ(window->ZephraFrame()->ShownId(), 0);
    } else {
        EXPECT_EQ(window->ZephraFrame()->ShownKind(), NPTNODE_PROJECT);
        EXPECT_EQ(window->ZephraFrame()->ShownId(), projects[size_t(c.ExpectedProject)]->GetPrjID());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roles, ZephraFirstPage,
    ::testing::Values(
        // Open points of active or ongoing projects, lowest priority first: project 2 (3) before 0 (5).
        FirstPageCase{"ServiceLogin", Role::Service, 2}, FirstPageCase{"Administrator", Role::Admin, 2},
        // The manager's own projects' points, whatever their status: 1 (priority 1).
        FirstPageCase{"Manager", Role::Manager, 1},
        // Any open milestone of a project with the developer's work: the plain one in project 3.
        FirstPageCase{"Developer", Role::Developer, 3},
        // No role: the open points of active or ongoing projects everyone may see.
        FirstPageCase{"NoRoleGetsTheFallback", Role::Nobody, 2}),
    [](const ::testing::TestParamInfo<FirstPageCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test
