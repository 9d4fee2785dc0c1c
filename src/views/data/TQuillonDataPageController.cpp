/*
 * Starts a portfolio run in the background and acts on the progress values it reports. At the
 * expected-schedule marker it stores the planned work, at the completion marker it saves the
 * computed values, and then it forwards each value to OnProgress. SetModel must supply the
 * scheduler before StartRun has any effect.
 */
#include "views/data/TQuillonDataPageController.h"

#include <QPointer>

#include <cmath>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/TNorvaneFutureData.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneTimelineFunctions.h"

namespace quillon {

TQuillonDataPageController::TQuillonDataPageController(QObject* Parent) : QObject(Parent)
{
  ScenarioLevel = [] { return GetScenarioLevel(); };
}

void TQuillonDataPageController::SetModel(TNorvaneScheduler_SchedulerInstance* Scheduler,
                                          std::shared_ptr<INorvaneDataStore> DR)
{
  scheduler_ = Scheduler;
  dr_ = std::move(DR);
}

void TQuillonDataPageController::StartRun()
{
  if (scheduler_ == nullptr) return;
  const TDateTime now = Now();
  // A date value counts days, so its whole part is today and the rest times 24 the hour: 45000.75
  // gives day 45000 and 18.0 hours.
  const TDateTime today = std::floor(now);
  ++runsStarted_;
  lastProgress_ = -1;
  // The run may outlast the controller; progress arriving after that is dropped.
  QPointer<TQuillonDataPageController> self(this);
  scheduler_->RunPortfolioInBackground(today, (now - today) * 24.0, [self](float Value) {
    if (self) self->HandleProgress(Value);
  });
}

// Storing and saving come before OnProgress, because the listener may refill its views from the
// store.
void TQuillonDataPageController::HandleProgress(float Value)
{
  lastProgress_ = Value;
  if (Value == kDataRunExpectedDone) StorePlannedWork();
  if (Value == kDataRunComplete && dr_) dr_->SaveCalculatedValues(true);
  if (OnProgress) OnProgress(Value);
}

void TQuillonDataPageController::StorePlannedWork()
{
  if (!dr_ || scheduler_ == nullptr || !scheduler_->DevSched) return;
  const auto futureData = dr_->GetFutureData();
  if (!futureData) return;
  // Read when the schedule is stored, not when the run started.
  const int32_t scenario = ScenarioLevel();
  auto list = futureData->GetNewEntryList();
  NorvaneTimelineScheduleToFutureData(scheduler_->DevSched->Future, *list, *dr_, *futureData, scenario);
  // The old schedule goes and the new one comes in one transaction: no reader sees a half, and a
  // second run never doubles the rows.
  ++storesQueued_;
  futureData->ReplaceSchedule(scenario, list, [](bool Ok) {
    if (!Ok) LogPrint("TQuillonDataPageController: the planned work was not stored", LogPrintLevel_Error);
  });
}

}  // namespace quillon
