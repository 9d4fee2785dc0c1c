// What the priority rows show: the position, the indentation and ring hint of a milestone that a
// higher-priority milestone depends on (and its move up), and the heading of the reached section.

#include <QWidget>

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "fixture/PlanFixture.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/priority/PrioTestSupport.h"
#include "views/priority/TQuillon_PrioListElement.h"

namespace quillon::test {
namespace {

// Project Alpha: "Launch" (priority 1) waits for "Beta" (priority 2), which waits for open work.
struct DependentRig {
    // Plan first, then the tree over it, then scheduler, controller and list, as each step takes
    // what the one before it made. PreparePrioPoints runs before the list is created, so that the
    // list finds the points in place.
    DependentRig()
    {
        auto person = plan->AddPerson({.Initials = "AB"});
        auto category = plan->AddCategory({.Name = "Products"});
        auto project = plan->AddProject({.Name = "Alpha", .Category = category->GetCategoryId()});
        auto group = plan->AddGroup({.Project = project->GetPrjID(), .Name = "Build"});
        auto work = plan->AddAct({.Project = project->GetPrjID(), .Name = "Work", .Developer = person->GetPersonID()});
        beta = plan->AddMilestone({.Project = project->GetPrjID(), .Group = group->GetActGrpId(), .Name = "Beta",
                                   .Priopoint = true, .Priority = 2});
        launch = plan->AddMilestone({.Project = project->GetPrjID(), .Name = "Launch", .Priopoint = true, .Priority = 1});
        // Launch has the higher priority but cannot be reached before Beta, and it is this
        // conflict that gives Beta's row its indentation and ring hint.
        plan->AddDependency(work, beta);
        plan->AddDependency(beta, launch);
        tree = TNorvaneProjectTree::Create(plan->Store());
        tree->BuildFullTree();
        scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(plan->Store(), tree, Today());
        TPrioPageServices services;
        // Reads the member at the time of the call, so a test can change rights after the rig is
        // built.
        services.Rights = [this] { return rights; };
        services.ScenarioLevel = [] { return 0; };
        services.StartRuns = false;
        controller = std::make_unique<TPrioPageController>(TPrioDragReorder::NeedsRight, services);
        controller->SetModel(scheduler.get(), nullptr, tree);
        controller->PreparePrioPoints();
        host.resize(600, 400);
        list = new TQuillon_PrioListPopulation(&host, controller.get());
        // The marks are set before the visual update, so that the update finds them.
        list->MarkScheduledByDependents();
        list->UpdateVisual();
    }

    std::shared_ptr<TPlanFixture> plan = TPlanFixture::Create();
    std::shared_ptr<TNorvaneMilestonesItem> beta;
    std::shared_ptr<TNorvaneMilestonesItem> launch;
    std::shared_ptr<TNorvaneProjectTree> tree;
    std::unique_ptr<TNorvaneScheduler_SchedulerInstance> scheduler;
    // The third flag alone is enough to move a point by the ring click.
    TPrioReorderRights rights{false, false, true};
    std::unique_ptr<TPrioPageController> controller;
    // Declared after controller and therefore destroyed before it, as the list made on this host
    // was given a pointer to the controller.
    QWidget host;
    TQuillon_PrioListPopulation* list = nullptr;
};

TEST(PrioListRows, AMilestoneADependentWaitsForIsIndentedAndMovesUpOnItsRing)
{
    DependentRig rig;
    ASSERT_EQ(rig.scheduler->PrioPointCount, 2);
    const auto& rows = rig.list->Rows();
    EXPECT_EQ(rows[0]->MilestoneName, QStringLiteral("Launch"));
    EXPECT_EQ(rows[0]->ProjectName, QStringLiteral("Alpha"));
    EXPECT_EQ(rows[1]->ProjectName, QStringLiteral("Alpha / Build"));
    EXPECT_FALSE(rows[0]->IsScheduledByDependent);
    ASSERT_TRUE(rows[1]->IsScheduledByDependent);
    // The index counts from 0, while the hint text below counts from 1, so index 0 reads "Index
    // 1".
    EXPECT_EQ(rows[1]->IsScheduledByIndex, 0);
    EXPECT_EQ(rows[1]->LeftIndent, 10);
    EXPECT_TRUE(rows[1]->CircleArrowVisible);
    EXPECT_EQ(rows[1]->RingHint, QStringLiteral("Milestone is scheduled by Index 1. Click to move up."));
    EXPECT_EQ(rows[0]->RingHint, QStringLiteral("Milestone has not yet been scheduled."));

    // The click puts Beta above Launch, and the two swap their priorities.
    rig.list->PrioCircleClick(rows[1]);
    EXPECT_EQ(rig.scheduler->PrioPoints[0].MilestoneItem, rig.beta);
    EXPECT_EQ(rig.beta->GetPriority(), 1);
    EXPECT_EQ(rig.launch->GetPriority(), 2);
    // Beta now stands first with no higher row waiting for it, so the mark must be worked out
    // again after the move.
    EXPECT_FALSE(rig.list->Rows()[0]->IsScheduledByDependent);
}

TEST(PrioListRows, ThePlainUsersRingClickDoesNothing)
{
    DependentRig rig;
    // Set after construction; the controller asks for the rights at the click.
    rig.rights = {false, false, false};
    rig.list->PrioCircleClick(rig.list->Rows()[1]);
    EXPECT_EQ(rig.scheduler->PrioPoints[0].MilestoneItem, rig.launch);
}

TEST(PrioListRows, OnlyTheFirstReachedRowCarriesTheHeading)
{
    PrioListRig rig;
    // Without a reached point no row would stand at index PrioPointCount, and the loop below could
    // not show that a heading appears.
    ASSERT_GT(rig.scheduler->ReachedPrioPointCount, 0) << "the sample has a reached priority point";
    const auto& rows = rig.list->Rows();
    // The reached rows follow the open ones, so the first of them has index PrioPointCount.
    // Comparing both ways also catches a heading on another row.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->HasReachedHeader(), int(i) == rig.scheduler->PrioPointCount) << i;
    // With at least one reached point the last row is a reached one, and it shows neither a
    // position nor a deadline text.
    EXPECT_TRUE(rows.back()->PrioText.isEmpty());
    EXPECT_TRUE(rows.back()->DeadlineText.isEmpty());
}

}  // namespace
}  // namespace quillon::test
