/*
 * Carries a scheduler run from its start to its stored results, and makes single random schedules
 * on request. SetModel has to supply the scheduler, registry and tree first; until then runs and
 * random schedules end early without effect. StartRun launches the background run, whose reports
 * come back through HandleProgress, and that stores or saves before it passes the report on
 * through OnProgress. Two free functions choose the priority point for an analysis and tell
 * whether it may be opened.
 */
#include "views/resources/TLumioPageController.h"

#include <QPointer>

#include <cmath>
#include <stdexcept>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "model/work/TNorvaneFutureData.h"
#include "scheduling/NorvaneAnalysis.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneTimelineFunctions.h"

namespace quillon {

std::shared_ptr<INorvanePTMilestoneNode> LumioAnalysisPrioPoint(TLumioAnalysis Kind,
                                                                const std::shared_ptr<INorvanePTNode>& Selected)
{
    // A milestone that is no priority point, or a node without an item, does not end the search:
    // it falls through to the stored analysis result below.
    if (Selected && Selected->GetNodeType() == NPTNODE_MILESTONE) {
        auto milestone = std::dynamic_pointer_cast<INorvanePTMilestoneNode>(Selected);
        if (milestone && milestone->GetMilestoneItem() && milestone->GetMilestoneItem()->GetPriopoint())
            return milestone;
    }
    switch (Kind) {
    case TLumioAnalysis::Criticality: return ActiveCriticalityAnalysis.PrioPointNode;
    case TLumioAnalysis::Bottleneck: return ActiveBottleneckAnalysis.PrioPointNode;
    case TLumioAnalysis::KeyPerson: return ActiveKeyPersonAnalysis.PrioPointNode;
    }
    // Reached only by a Kind outside the three enumerators.
    return nullptr;
}

bool LumioAnalysisMayOpen(const INorvanePTMilestoneNode& PrioPoint)
{
    const auto& item = PrioPoint.GetMilestoneItem();
    return item != nullptr && !item->GetIsDeleted();
}

TLumioPageController::TLumioPageController(TLumioPageServices Services, QObject* Parent)
    : QObject(Parent), services_(std::move(Services))
{
    // Only empty members are filled, so a replacement passed in stays, and later calls need no
    // check for an empty function.
    if (!services_.ScenarioLevel)
        services_.ScenarioLevel = [] { return GetScenarioLevel(); };
    if (!services_.Now)
        services_.Now = [] { return quillon::Now(); };
}

TLumioPageController::~TLumioPageController() = default;

void TLumioPageController::SetModel(TNorvaneScheduler_SchedulerInstance* Scheduler,
                                    std::shared_ptr<INorvaneDataStore> DR, std::shared_ptr<INorvanePTNode> Root)
{
    scheduler_ = Scheduler;
    dr_ = std::move(DR);
    root_ = std::move(Root);
}

void TLumioPageController::StartRun()
{
    if (scheduler_ == nullptr || !services_.StartRuns)
        return;
    const TDateTime now = services_.Now();
    // The date's whole part is the day and its fraction the time: 45000.75 gives day 45000 and
    // start hour 18.0.
    const TDateTime today = std::floor(now);
    ++runsStarted_;
    QPointer<TLumioPageController> self(this);
    scheduler_->RunPortfolioInBackground(today, (now - today) * 24.0, [self](float Value) {
        if (self)
            self->HandleProgress(Value);
    });
}

void TLumioPageController::HandleProgress(float Value)
{
    lastProgress_ = Value;
    TNorvaneTimeDataReferenceArray expected;
    // Exact float comparison works here because both marker values are whole numbers that a float
    // holds exactly.
    const bool expectedDone = Value == kLumioRunExpectedDone;
    if (expectedDone)
        StorePlannedWork(expected);
    if (Value == kLumioRunComplete && dr_)
        dr_->SaveCalculatedValues(true);
    // Called last, so the page sees the array already filled. The array is local to this call: a
    // receiver that needs it longer must copy it.
    if (OnProgress)
        OnProgress(Value, expectedDone ? &expected : nullptr);
}

void TLumioPageController::StorePlannedWork(TNorvaneTimeDataReferenceArray& Expected)
{
    if (!dr_ || scheduler_ == nullptr || !scheduler_->DevSched)
        return;
    // Filled before the check for the future data, so the page still gets the schedule when there
    // is nowhere to store it.
    NorvaneTimelineScheduleToFutureArray(scheduler_->DevSched->Future, Expected, *dr_);
    const auto futureData = dr_->GetFutureData();
    if (!futureData)
        return;
    const int32_t scenario = services_.ScenarioLevel();
    std::vector<TNorvaneFutureRow> rows;
    NorvaneTimelineScheduleToFutureRows(scheduler_->DevSched->Future, rows, *dr_, scenario);
    // The old schedule goes and the new one comes in one transaction: no reader sees a half.
    futureData->ReplaceScheduleRows(scenario, std::move(rows), [](bool Ok) {
        if (!Ok)
            LogPrint("TLumioPageController: the planned work was not stored", LogPrintLevel_Error);
    });
}

bool TLumioPageController::RunRandomSchedule(TNorvaneTimeDataReferenceArray& Out)
{
    if (scheduler_ == nullptr || !dr_ || !root_ || !scheduler_->DevSched)
        return false;
    // This test must stay ahead of the milestone update below, which already works on the tree
    // shared with the run.
    if (scheduler_->GetBGJobActive()) {
        LogPrint("TLumioPageController.RunRandomSchedule: a scheduler run is active; no random schedule",
                 LogPrintLevel_Event);
        return false;
    }
    UpdateMilestonesReachedFromRoot(root_.get());
    // On a copy of the scheduler: the last run's dates, curves and capacity stay for every page.
    std::vector<TDevScheduleFutureEntry> placed;
    if (!scheduler_->RunRandomScheduleOnCopy(placed))
        return false;
    // Out is written only here, after the last step that can fail.
    NorvaneTimelineScheduleToFutureArray(placed, Out, *dr_);
    return true;
}

}  // namespace quillon
