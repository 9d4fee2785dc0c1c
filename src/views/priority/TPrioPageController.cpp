/*
 * Moves priority points, starts scheduler runs and stores what they produce. A reorder takes two
 * calls: ReorderPrio changes the order in the scheduler, and once it has returned true,
 * ApplyNewOrder starts a new run and saves the priorities. The reports of a run come to
 * HandleProgress, which saves at two marked values and passes each value on through OnProgress.
 */
#include "views/priority/TPrioPageController.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/TNorvaneFutureData.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneTimelineFunctions.h"

namespace quillon {

TPrioPageController::TPrioPageController(TPrioDragReorder DragPolicy, TPrioPageServices Services, QObject* Parent)
    : QObject(Parent), dragPolicy_(DragPolicy), services_(std::move(Services))
{
    // Rights, ScenarioLevel and Now are called later without a test, so empty ones get a default
    // here. StartRuns gets none, and while it is unset StartRun does nothing.
    if (!services_.Rights)
        services_.Rights = CurrentPrioReorderRights;
    if (!services_.ScenarioLevel)
        services_.ScenarioLevel = [] { return GetScenarioLevel(); };
    if (!services_.Now)
        services_.Now = [] { return quillon::Now(); };
}

TPrioPageController::~TPrioPageController() = default;

void TPrioPageController::SetModel(TNorvaneScheduler_SchedulerInstance* Scheduler,
                                   std::shared_ptr<INorvaneDataStore> DR, std::shared_ptr<INorvanePTNode> Root)
{
    scheduler_ = Scheduler;
    dr_ = std::move(DR);
    root_ = std::move(Root);
}

void TPrioPageController::PreparePrioPoints()
{
    if (scheduler_ == nullptr)
        return;
    scheduler_->PreparePrioPoints();
}

bool TPrioPageController::MayReorder(TPrioReorderGesture Gesture) const
{
    return MayReorderPriorities(services_.Rights(), Gesture, dragPolicy_);
}

bool TPrioPageController::ReorderPrio(int FromIndex, int ToIndex, TPrioReorderGesture Gesture)
{
    if (scheduler_ == nullptr || FromIndex == ToIndex || !MayReorder(Gesture))
        return false;
    // A background run reads the priority points: it has to let go of them first.
    scheduler_->AbortRunInBackground();
    if (scheduler_->GetBGJobActive()) {
        LogPrint("TPrioPageController.ReorderPrio: the scheduler run did not end; the order is kept", LogPrintLevel_Error);
        return false;
    }
    const int count = scheduler_->PrioPointCount;
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= count || ToIndex >= count)
        return false;
    auto& points = scheduler_->PrioPoints;
    scheduler_->RenumberPriorities();
    const int32_t a = points[FromIndex].Prio;
    if (services_.ScenarioLevel() > 0) {
        for (int i = std::min(FromIndex, ToIndex); i <= std::max(FromIndex, ToIndex); ++i)
            if (points[i].MilestoneItem)
                points[i].MilestoneItem->SetIsUpdated(true);
    }
    // Moving up: the moved point keeps its number a, and the others from ToIndex on get larger
    // ones. From 3 to 1 among five points, indexes 1, 2 and 4 get a+2, a+3 and a+5, so ascending
    // order is 0, 3, 1, 2, 4.
    if (ToIndex < FromIndex) {
        for (int i = ToIndex; i < count; ++i)
            if (i != FromIndex)
                points[i].Prio = a + i + 1;
    } else {
        // Moving down: the point goes just behind the target, and the points after the target are
        // raised to stay clear of its new number. From 1 to 3 with numbers 0 to 4, a is 1: the
        // moved point gets 4 and index 4 gets 6.
        points[FromIndex].Prio = points[ToIndex].Prio + 1;
        for (int i = ToIndex + 1; i < count; ++i)
            points[i].Prio = a + i + 1;
    }
    scheduler_->SortPrioPoints();
    scheduler_->RenumberPriorities();
    return true;
}

void TPrioPageController::ApplyNewOrder()
{
    StartRun();
    if (dr_)
        dr_->SaveMilestonePriorities();
}

void TPrioPageController::StartRun()
{
    if (scheduler_ == nullptr || !services_.StartRuns)
        return;
    const TDateTime now = services_.Now();
    const TDateTime today = std::floor(now);
    ++runsStarted_;
    // The scheduler queues its reports to the main thread; a report that arrives after the page
    // was closed finds no controller and is dropped.
    QPointer<TPrioPageController> self(this);
    scheduler_->RunPortfolioInBackground(today, (now - today) * 24.0, [self](float Value) {
        if (self)
            self->HandleProgress(Value);
    });
}

void TPrioPageController::RequestFirstRun()
{
    if (firstRunQueued_ || scheduler_ == nullptr || scheduler_->HasBeenRun())
        return;
    firstRunQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        firstRunQueued_ = false;
        // The tests are repeated because a run may have started, or the scheduler been replaced,
        // before the event loop gets here.
        if (scheduler_ != nullptr && !scheduler_->HasBeenRun() && !scheduler_->GetBGJobActive())
            StartRun();
    });
}

void TPrioPageController::HandleProgress(float Value)
{
    lastProgress_ = Value;
    // The comparison is exact: only the two marker values trigger a save, which is requested
    // before OnProgress hears of the value.
    if (Value == kPrioRunExpectedDone)
        StorePlannedWork();
    if (Value == kPrioRunComplete && dr_)
        dr_->SaveCalculatedValues(true);
    if (OnProgress)
        OnProgress(Value);
}

void TPrioPageController::StorePlannedWork()
{
    if (!dr_ || scheduler_ == nullptr || !scheduler_->DevSched)
        return;
    const auto futureData = dr_->GetFutureData();
    if (!futureData)
        return;
    // Read once, so that the entries are built for the same scenario whose stored schedule they
    // replace.
    const int32_t scenario = services_.ScenarioLevel();
    auto list = futureData->GetNewEntryList();
    NorvaneTimelineScheduleToFutureData(scheduler_->DevSched->Future, *list, *dr_, *futureData, scenario);
    // The old schedule goes and the new one comes in one transaction: no reader sees a half.
    futureData->ReplaceSchedule(scenario, list, [](bool Ok) {
        // Captures nothing of the controller, so the answer may come after it is gone.
        if (!Ok)
            LogPrint("TPrioPageController: the planned work was not stored", LogPrintLevel_Error);
    });
}

}  // namespace quillon
