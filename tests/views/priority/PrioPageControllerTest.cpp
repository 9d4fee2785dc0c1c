// The priority page's scheduler runs: the Availability sub-page's first run is queued once and runs
// to its end, and a reorder stops a running run before it moves the priority points.

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "model/plan/INorvaneMilestonesItem.h"
#include "model/support/RegistryTestWorkstation.h"
#include "scheduling/NorvaneSchedulerV2Executor.h"
#include "views/priority/PrioTestSupport.h"

namespace quillon::test {
namespace {

TEST(PrioPageRuns, TheFirstRunIsQueuedOnceAndItsProgressNeverAbortsIt)
{
    DispatcherScope dispatcher;
    PrioListRig rig({false, true, false}, TPrioDragReorder::NeedsRight, true);
    rig.scheduler->SetRandomSeed(3);
    std::vector<float> progress;
    rig.controller->OnProgress = [&](float Value) {
        progress.push_back(Value);
        // What a repaint of the Availability sub-page asks for while the run goes on.
        rig.controller->RequestFirstRun();
    };

    for (int i = 0; i < 3; ++i)
        rig.controller->RequestFirstRun();
    EXPECT_TRUE(rig.controller->IsFirstRunQueued());
    EXPECT_EQ(rig.controller->RunsStarted(), 0) << "never started inside the caller (a paint handler)";
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.controller->RunsStarted(), 1);

    ASSERT_TRUE(dispatcher->PumpUntil([&] { return rig.controller->LastProgress() == kPrioRunComplete; }, 120000));
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.controller->RunsStarted(), 1);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), kPrioRunExpectedDone);
    EXPECT_EQ(rig.scheduler->GetMergedPassCount(), 12 * 833) << "every pass ran to its end";
    EXPECT_TRUE(rig.scheduler->GetLastRunError().empty()) << rig.scheduler->GetLastRunError();

    // The expected schedule was stored as the plan's planned work, once.
    rig.station.Registry().GetFutureData()->WaitForQueuedWrites(20000);
    TNorvaneTimeDataReferenceArray stored;
    ASSERT_TRUE(rig.station.Registry().GetFutureData()->GetReferenceArray(0, stored));
    EXPECT_EQ(stored.size(), rig.scheduler->DevSched->Future.size());

    rig.controller->RequestFirstRun();
    EXPECT_FALSE(rig.controller->IsFirstRunQueued()) << "a scheduler that has run needs no first run";
}

TEST(PrioPageRuns, AReorderStopsARunningRunBeforeThePointsMove)
{
    DispatcherScope dispatcher;
    PrioListRig rig({false, false, true}, TPrioDragReorder::NeedsRight, true);
    rig.controller->StartRun();
    const int32_t moved = rig.scheduler->PrioPoints[4].MilestoneItem->GetMilestoneId();
    ASSERT_TRUE(rig.list->ReorderPrio(4, 1, TPrioReorderGesture::Drag));
    EXPECT_FALSE(rig.scheduler->GetBGJobActive()) << "the run let go of the points before they moved";
    EXPECT_EQ(rig.scheduler->PrioPoints[1].MilestoneItem->GetMilestoneId(), moved);
    // The superseded run's late reports are harmless; let them drain.
    dispatcher->Pump();
}

}  // namespace
}  // namespace quillon::test
