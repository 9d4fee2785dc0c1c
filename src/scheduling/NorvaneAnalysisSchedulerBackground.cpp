// The background runs of the analysis scheduler instance: a reference and one test per item, each
// L iterations, on the thread scheme of NorvaneAnalysisRunDriver.
//
// Where the work happens. The start methods (main thread) build the schedule tree and copy what
// the passes need of the plan rows. The items' tests run as batch runs of shared passes
// (NorvaneAnalysisSharedPasses.h): every worker runs the reference's pass of an iteration once for
// the items of a batch, and each item only from the first priority point its change can reach.
// The reference mean comes from those passes (batch 0), whose chunks also sum the drawn work for
// the key-person run, so no step of a run works alone while the workers wait.
// Every clone starts from the same prepared tree and the same generator state, so the order in
// which the workers take the chunks does not change any result.

#include <chrono>
#include <cmath>
#include <exception>
#include <utility>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/MainThreadDispatcher.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "scheduling/NorvaneAnalysisMath.h"
#include "scheduling/NorvaneAnalysisRunDriver.h"
#include "scheduling/NorvaneAnalysisScheduler.h"
#include "scheduling/NorvaneAnalysisSharedPasses.h"
#include "scheduling/NorvaneHypoExpDistRandom.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"

namespace quillon {

namespace {

constexpr int32_t kAbortWaitSteps = 300;
constexpr auto kAbortWaitStep = std::chrono::milliseconds(100);

// Copies the sums and statistics of a reference run's copy into the item the views read.
template <class Item>
void CopySums(Item& Target, const Item& Source) {
  Target.ProjectSums = Source.ProjectSums;
  Target.PrjP10 = Source.PrjP10;
  Target.PrjP25 = Source.PrjP25;
  Target.PrjP50 = Source.PrjP50;
  Target.PrjP75 = Source.PrjP75;
  Target.PrjP90 = Source.PrjP90;
  Target.PrjExp = Source.PrjExp;
  Target.TotalSums = Source.TotalSums;
  Target.TotP10 = Source.TotP10;
  Target.TotP25 = Source.TotP25;
  Target.TotP50 = Source.TotP50;
  Target.TotP75 = Source.TotP75;
  Target.TotP90 = Source.TotP90;
  Target.TotExp = Source.TotExp;
}

// The person the bottleneck tests hand activities to: the last live imaginary person, else id 1.
int32_t FindImaginaryFriendID(const INorvaneModelStore& DR) {
  int32_t id = 1;
  for (const auto& person : DR.GetPersonsList()) {
    if (person && person->GetImaginary() && !person->GetIsDeleted()) id = person->GetPersonID();
  }
  return id;
}

// Hours in a work day for the bottleneck score: the first live base-day rule's hours when above 1,
// else 8.
float FindHoursPerDay(const INorvaneModelStore& DR) {
  for (const auto& rule : DR.GetScheduleRulesList()) {
    if (!rule || rule->GetIsDeleted() || rule->GetRuleType() != static_cast<int32_t>(TNWS_BASEDAY)) continue;
    return rule->GetEffect() > 1 ? rule->GetEffect() : 8.0F;
  }
  return 8.0F;
}

}  // namespace

// The reference mean of a run, written by the coordinator before any worker starts.
struct TNorvaneAnalysisReferenceMean {
  float Mean = 0;
};
using TReference = TNorvaneAnalysisReferenceMean;

using TBatchOutcome = TNorvaneAnalysisRunRequest::TBatchOutcome;

// The common part of the three runs, filled by the start methods. The reference and the items'
// tests run as shared passes (NorvaneAnalysisSharedPasses.h) laid out by Plan; batch 0 brings the
// reference.
struct TNorvaneAnalysisScheduler_SchedulerInstance::TRunSetup {
  int32_t L = 0;
  int32_t ItemCount = 0;
  TNorvaneScheduler_ProgressCallback Callback;
  std::shared_ptr<TNorvaneAnalysisSharedPassPlan> Plan;
  // The notices of batch Batch: each item's result (and for batch 0 first the reference's),
  // computed from the plan's days. Worker thread, batches in order.
  std::function<TBatchOutcome(int32_t Batch, const std::shared_ptr<TReference>& Reference)> FinishBatch;
};

int32_t TNorvaneAnalysisScheduler_SchedulerInstance::RunWorkerCount() const {
  return WorkerCountOverride > 0 ? WorkerCountOverride : NorvaneAnalysis_WorkerCount();
}

bool TNorvaneAnalysisScheduler_SchedulerInstance::GetBGJobActive() const {
  return AnalysisGate->Active.load() || TNorvaneScheduler_SchedulerInstance::GetBGJobActive();
}

void TNorvaneAnalysisScheduler_SchedulerInstance::SetExecutor(std::shared_ptr<INorvaneSchedulerExecutor> Executor) {
  AnalysisExecutor = Executor;
  TNorvaneScheduler_SchedulerInstance::SetExecutor(std::move(Executor));
}

std::string TNorvaneAnalysisScheduler_SchedulerInstance::GetLastRunError() const {
  std::lock_guard lock(AnalysisReport->Mutex);
  return AnalysisReport->LastError;
}

void TNorvaneAnalysisScheduler_SchedulerInstance::AbortRunInBackground() {
  if (TNorvaneScheduler_SchedulerInstance::GetBGJobActive()) TNorvaneScheduler_SchedulerInstance::AbortRunInBackground();
  if (!AnalysisGate->Active.load()) return;
  ActiveAnalysisJobId->fetch_add(1);
  std::unique_lock lock(AnalysisGate->Mutex);
  if (!AnalysisGate->Idle.wait_for(lock, kAbortWaitStep * kAbortWaitSteps,
                                   [this] { return !AnalysisGate->Active.load(); })) {
    LogPrint("TNorvaneAnalysisScheduler_SchedulerInstance.AbortRunInBackground: the run did not end in time",
             LogPrintLevel_Error);
  }
}

void TNorvaneAnalysisScheduler_SchedulerInstance::StartRun(TRunSetup& Setup) {
  const auto refuse = [&Setup](const std::string& Why) {
    LogPrint("TNorvaneAnalysisScheduler_SchedulerInstance: " + Why, LogPrintLevel_Error);
    PostToMainThread([Callback = Setup.Callback] {
      if (!Callback) return;
      Callback(kNorvaneAnalysis_ProgressFailed);
      Callback(kNorvaneScheduler_ProgressDone);
    });
  };
  if (GetBGJobActive()) {
    refuse("analysis refused while a run is active");
    return;
  }
  {
    std::lock_guard lock(AnalysisReport->Mutex);
    AnalysisReport->LastError.clear();
  }
  const int32_t jobId = static_cast<int32_t>(NorvaneHypoExpDist_Uniform() * 2147483647.0);
  ActiveAnalysisJobId->store(jobId);
  PRNGenerator = std::make_unique<TNorvanePRNGenerator>(static_cast<uint64_t>(std::trunc(Now() * 86400000.0)));
  MCPassCount = Setup.L;
  ReferenceMean = 0;
  ReferenceFailedPasses = 0;
  // The tree is built here, on the thread that may read plan rows; the run reads only copies.
  try {
    AllocateScheduleTreeSpace();
    BuildScheduleTree();
    PrepareAnalysisTree();
  } catch (const std::exception& e) {
    {
      std::lock_guard lock(AnalysisReport->Mutex);
      AnalysisReport->LastError = e.what();
    }
    refuse(std::string("building the schedule tree failed: ") + e.what());
    return;
  }

  AnalysisGate->Active.store(true);
  auto reference = std::make_shared<TReference>();
  TNorvaneAnalysisRunRequest fields;
  fields.ItemCount = Setup.ItemCount;
  fields.WorkerCount = RunWorkerCount();
  fields.IsAborted = [current = ActiveAnalysisJobId, jobId] { return current->load() != jobId; };
  fields.BatchCount = Setup.Plan->BatchCount();
  fields.ChunksPerBatch = Setup.Plan->ChunksPerBatch();
  fields.MakeChunkRunner = [plan = Setup.Plan, jobId] {
    auto worker = std::make_shared<TNorvaneAnalysisSharedPassWorker>(*plan, jobId);
    return std::function<void(int32_t, int32_t)>([worker](int32_t Batch, int32_t Chunk) { worker->RunChunk(Batch, Chunk); });
  };
  fields.FinishBatch = [finish = std::move(Setup.FinishBatch), reference](int32_t Batch) { return finish(Batch, reference); };
  fields.Callback = Setup.Callback;
  fields.OnEndDelivered = [this, alive = std::weak_ptr<int>(AliveToken)] {
    if (alive.lock()) ScedulerCompleteTimestamp = Now();
  };
  fields.OnFailure = [report = AnalysisReport](const std::string& What) {
    std::lock_guard lock(report->Mutex);
    if (!report->LastError.empty()) report->LastError += "; ";
    report->LastError += What;
  };
  fields.OnCoordinatorEnd = [gate = AnalysisGate] {
    {
      std::lock_guard lock(gate->Mutex);
      gate->Active.store(false);
    }
    gate->Idle.notify_all();
  };
  fields.Executor = AnalysisExecutor;
  NorvaneAnalysis_StartRun(std::move(fields));
}

namespace {

// The outcome of batch Batch common to the three runs: for batch 0 the reference notice (the
// reference mean from the plan's reference days, applied by ApplyReference), then per item of the
// batch whose passes all ran the notice Store(item, its mean, its failed passes) gives, and the
// failures met so far. Worker thread, batches in order.
template <class StoreItem>
TBatchOutcome FinishSharedBatch(
    TNorvaneAnalysisSharedPassPlan& Plan, int32_t Batch, TReference& Reference,
    const std::function<void(float Mean, int32_t Failed)>& ApplyReference, const StoreItem& Store) {
  TBatchOutcome outcome;
  if (Batch == 0) {
    int32_t failed = 0;
    Reference.Mean = Plan.ReferenceMean(failed);
    outcome.Notices.emplace_back(kNorvaneAnalysis_ProgressReferenceDone,
                                 [ApplyReference, mean = Reference.Mean, failed] { ApplyReference(mean, failed); });
  }
  for (int32_t k = Plan.BatchBegin(Batch); k < Plan.BatchEnd(Batch); ++k) {
    if (Plan.ItemFailed(k)) continue;
    int32_t failed = 0;
    const float mean = Plan.ItemMean(k, failed);
    outcome.Notices.emplace_back(static_cast<float>(k), Store(k, mean, failed));
  }
  Plan.ReleaseBatch(Batch);
  outcome.Failures = Plan.TakeFailures();
  return outcome;
}

}  // namespace

// Sets the reference mean on the main thread while the instance lives.
std::function<void(float, int32_t)> TNorvaneAnalysisScheduler_SchedulerInstance::ReferenceSetter() {
  return [this, alive = std::weak_ptr<int>(AliveToken)](float Mean, int32_t Failed) {
    if (!alive.lock()) return;
    ReferenceMean = Mean;
    ReferenceFailedPasses = Failed;
  };
}

void TNorvaneAnalysisScheduler_SchedulerInstance::RunCriticalityAnalysisInBackGround(
    int32_t PPId, const TNorvaneAnalysis_CriticalityItemList& CriticalityItems, TNorvaneScheduler_ProgressCallback Callback,
    int32_t L) {
  TRunSetup setup;
  setup.L = L;
  setup.ItemCount = static_cast<int32_t>(CriticalityItems.size());
  setup.Callback = std::move(Callback);
  setup.Plan = std::make_shared<TNorvaneAnalysisSharedPassPlan>(*this, TNorvaneAnalysisChange::Delay, PPId, L,
                                                                setup.ItemCount, RunWorkerCount());
  setup.Plan->SetCriticalityItems(CriticalityItems);
  setup.FinishBatch = [plan = setup.Plan, items = CriticalityItems, apply = ReferenceSetter()](
                          int32_t Batch, const std::shared_ptr<TReference>& Reference) {
    return FinishSharedBatch(
        *plan, Batch, *Reference, apply, [&items, &Reference](int32_t k, float mean, int32_t failed) {
          const float score = NorvaneAnalysis_CriticalityScore(mean, Reference->Mean);
          return std::function<void()>([item = items[static_cast<size_t>(k)], mean, score, failed] {
            item->CriticalityResult = mean;
            item->CriticalityScore = score;
            item->FailedPasses = failed;
          });
        });
  };
  StartRun(setup);
}

void TNorvaneAnalysisScheduler_SchedulerInstance::RunBottleneckAnalysisInBackGround(
    int32_t PPId, const TNorvaneAnalysis_BottleneckItemList& BottleneckItems, TNorvaneScheduler_ProgressCallback Callback,
    int32_t L) {
  const int32_t imaginaryFriendID = DR ? FindImaginaryFriendID(*DR) : 1;
  const float hoursPerDay = DR ? FindHoursPerDay(*DR) : 8.0F;
  TRunSetup setup;
  setup.L = L;
  setup.ItemCount = static_cast<int32_t>(BottleneckItems.size());
  setup.Callback = std::move(Callback);
  setup.Plan = std::make_shared<TNorvaneAnalysisSharedPassPlan>(*this, TNorvaneAnalysisChange::NewPerson, PPId, L,
                                                                setup.ItemCount, RunWorkerCount());
  setup.Plan->SetBottleneckItems(BottleneckItems, imaginaryFriendID);
  setup.FinishBatch = [plan = setup.Plan, items = BottleneckItems, apply = ReferenceSetter(), hoursPerDay](
                          int32_t Batch, const std::shared_ptr<TReference>& Reference) {
    return FinishSharedBatch(
        *plan, Batch, *Reference, apply, [&items, &Reference, hoursPerDay](int32_t k, float mean, int32_t failed) {
          const auto& item = items[static_cast<size_t>(k)];
          const float days = mean - Reference->Mean;
          const float ratio = NorvaneAnalysis_BottleneckRatio(days, item->ScheduledWork, hoursPerDay);
          return std::function<void()>([item, days, ratio, failed] {
            item->BottleneckResultDays = days;
            item->BottleneckResultRatio = ratio;
            item->FailedPasses = failed;
            item->ResultCalculated = true;
          });
        });
  };
  StartRun(setup);
}

void TNorvaneAnalysisScheduler_SchedulerInstance::RunKeyPersonAnalysisInBackGround(
    int32_t PPId, const TNorvaneAnalysis_KeyPersonItemList& KeyPersonItems, TNorvaneScheduler_ProgressCallback Callback,
    int32_t PrjId, int32_t L) {
  if (!GetBGJobActive()) PrepareWorkTypeAnalysis(L);
  TRunSetup setup;
  setup.L = L;
  setup.ItemCount = static_cast<int32_t>(KeyPersonItems.size());
  setup.Callback = std::move(Callback);
  // Batch 0's reference passes write the sums into copies; the items themselves change on the
  // main thread, with the reference notice.
  TNorvaneAnalysis_KeyPersonItemList itemCopies;
  for (const auto& item : KeyPersonItems) {
    itemCopies.push_back(item ? std::make_shared<TNorvaneAnalysis_KeyPersonItem>(*item) : nullptr);
  }
  TNorvaneAnalysisScheduler_WorkTypeAnalysisItemList workTypeCopies;
  for (const auto& workType : WorkTypeAnalysisItems) {
    workTypeCopies.push_back(workType ? std::make_shared<TNorvaneAnalysisScheduler_WorkTypeAnalysisItem>(*workType) : nullptr);
  }
  setup.Plan = std::make_shared<TNorvaneAnalysisSharedPassPlan>(*this, TNorvaneAnalysisChange::MoreCapacity, PPId, L,
                                                                setup.ItemCount, RunWorkerCount());
  setup.Plan->SetKeyPersonItems(KeyPersonItems, itemCopies, workTypeCopies, PrjId);
  const auto applyReference = [items = KeyPersonItems, itemCopies, workTypes = WorkTypeAnalysisItems, workTypeCopies,
                               setter = ReferenceSetter()](float Mean, int32_t Failed) {
    for (size_t k = 0; k < items.size(); ++k) {
      if (items[k] && itemCopies[k]) CopySums(*items[k], *itemCopies[k]);
    }
    for (size_t w = 0; w < workTypes.size(); ++w) {
      if (workTypes[w] && workTypeCopies[w]) CopySums(*workTypes[w], *workTypeCopies[w]);
    }
    setter(Mean, Failed);
  };
  setup.FinishBatch = [plan = setup.Plan, items = KeyPersonItems, applyReference](
                          int32_t Batch, const std::shared_ptr<TReference>& Reference) {
    if (Batch == 0) plan->FinishReferenceSums();
    return FinishSharedBatch(
        *plan, Batch, *Reference, applyReference, [&items, &Reference](int32_t k, float mean, int32_t failed) {
          const float days = mean - Reference->Mean;
          const float ratio = NorvaneAnalysis_KeyPersonRatio(days, Reference->Mean);
          return std::function<void()>([item = items[static_cast<size_t>(k)], days, ratio, failed] {
            item->KeyPersonResultDays = days;
            item->KeyPersonResultRatio = ratio;
            item->FailedPasses = failed;
            item->ResultCalculated = true;
          });
        });
  };
  StartRun(setup);
}

}  // namespace quillon
