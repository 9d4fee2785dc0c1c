/*
 * Runs the scheduler in the background for the work-schedule page and answers its questions about
 * rules. SetModel must supply the scheduler before StartRun does anything; progress values then
 * come back through HandleProgress, which stores planned work and computed values at two marked
 * stages before passing the value on to OnProgress. The rule lookups and the clean-up keep no
 * state here and work on the registry handed in.
 */
#include "views/schedule/TWorkSchedulePageController.h"

#include <QPointer>

#include <cmath>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "model/work/TNorvaneFutureData.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneTimelineFunctions.h"
#include "scheduling/NorvaneWorkSchedule.h"

namespace quillon {

TWorkSchedulePageController::TWorkSchedulePageController(QObject* Parent) : QObject(Parent) {}

void TWorkSchedulePageController::SetModel(TNorvaneScheduler_SchedulerInstance* Scheduler,
                                           std::shared_ptr<INorvaneDataStore> DR)
{
    scheduler_ = Scheduler;
    dr_ = std::move(DR);
}

void TWorkSchedulePageController::StartRun()
{
    if (scheduler_ == nullptr)
        return;
    const TDateTime now = Now();
    // The whole part of a TDateTime is the day and the fraction the time, so 14:30 gives today
    // plus 14.5 hours.
    const TDateTime today = std::floor(now);
    // The run can outlast the controller; the guarded pointer turns late progress calls into
    // no-ops.
    QPointer<TWorkSchedulePageController> self(this);
    scheduler_->RunPortfolioInBackground(today, (now - today) * 24.0, [self](float Value) {
        if (self)
            self->HandleProgress(Value);
    });
}

void TWorkSchedulePageController::HandleProgress(float Value)
{
    // Exact float comparison: the stage values are markers, so a merely close value triggers
    // nothing.
    if (Value == kWorkScheduleRunExpectedDone)
        StorePlannedWork();
    if (Value == kWorkScheduleRunComplete && dr_ && !dr_->SaveCalculatedValues(true))
        LogPrint("Work schedule: the computed values were not saved", LogPrintLevel_Error);
    if (OnProgress)
        OnProgress(Value);
}

void TWorkSchedulePageController::StorePlannedWork()
{
    if (!dr_ || scheduler_ == nullptr || !scheduler_->DevSched)
        return;
    const auto futureData = dr_->GetFutureData();
    if (!futureData)
        return;
    // Read once, so the entries are built for the same scenario level they replace.
    const int32_t scenario = GetScenarioLevel();
    auto list = futureData->GetNewEntryList();
    NorvaneTimelineScheduleToFutureData(scheduler_->DevSched->Future, *list, *dr_, *futureData, scenario);
    // The callback captures nothing and so doesn't depend on the controller still existing.
    futureData->ReplaceSchedule(scenario, list, [](bool Ok) {
        if (!Ok)
            LogPrint("Work schedule: the planned work was not stored", LogPrintLevel_Error);
    });
}

std::shared_ptr<INorvaneScheduleRuleItem> TWorkSchedulePageController::BubbleRule(const INorvaneModelStore& DR,
                                                                                 int32_t PersonId, TDateTime Date)
{
    const auto general = NorvaneWorkSchedule_FindRuleForDate(0, DR, Date);
    if (PersonId <= 0)
        return general;
    const auto own = NorvaneWorkSchedule_FindRuleForDate(PersonId, DR, Date);
    if (!own)
        return general;
    // A personal rule of type 9 or below yields to a general rule above type 1: own 5 with general
    // 3 shows the general one, own 5 with general 1 or own 12 shows the own.
    if (own->GetRuleType() <= 9 && general && general->GetRuleType() > 1)
        return general;
    return own;
}

std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> TWorkSchedulePageController::CleanupCandidates(
    const INorvaneModelStore& DR, int32_t PersonId)
{
    std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> out;
    for (const auto& rule : DR.GetScheduleRulesList()) {
        if (rule == nullptr || rule->GetIsDeleted() || rule->GetPersonId() != PersonId)
            continue;
        // Persons offer types up to 19, the general schedule only up to 7; higher types are never
        // candidates.
        if (PersonId > 0 ? rule->GetRuleType() <= 19 : rule->GetRuleType() <= 7)
            out.push_back(rule);
    }
    return out;
}

bool TWorkSchedulePageController::DeleteOutdated(INorvaneModelStore& DR,
                                                 const std::vector<std::shared_ptr<INorvaneScheduleRuleItem>>& Candidates,
                                                 TDateTime Date, std::string& Error)
{
    try {
        for (const auto& rule : Candidates) {
            // Rechecked here because a candidate may have been deleted since the list was built.
            if (rule != nullptr && !rule->GetIsDeleted() && NorvaneWorkSchedule_IsRuleOutdated(*rule, Date))
                DR.DeleteScheduleRuleItem(rule);
        }
    } catch (const std::exception& e) {
        Error = e.what();
        LogPrint(std::string("Work schedule clean-up: ") + e.what(), LogPrintLevel_Error);
        // Rules deleted before the exception stay deleted in the registry, with no save made here.
        return false;
    }
    if (!DR.SaveToStorage()) {
        Error = "The changes could not be saved.";
        return false;
    }
    return true;
}

}  // namespace quillon
