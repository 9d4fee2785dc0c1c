#include "scheduling/NorvaneAnalysisRunDriver.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "core/BlockingQueue.h"
#include "core/LogPrint.h"
#include "core/MainThreadDispatcher.h"
#include "scheduling/NorvaneAnalysisMath.h"

namespace quillon {

namespace {

constexpr int64_t kPollMs = 50;

struct TRunState {
  explicit TRunState(TNorvaneAnalysisRunRequest Request)
      : Request(std::move(Request)),
        Workers(std::max(this->Request.WorkerCount, 1)),
        FreeSlots(static_cast<size_t>(Workers) + 1),
        FinishedSlots(static_cast<size_t>(Workers) + 1),
        Status(static_cast<size_t>(Workers)),
        ChunksRun(static_cast<size_t>(std::max(this->Request.BatchCount, 0))),
        BatchComplete(static_cast<size_t>(std::max(this->Request.BatchCount, 0)), 0) {
    for (auto& status : Status) status.store(STS_Idle);
    for (auto& count : ChunksRun) count.store(0);
  }

  bool Batched() const { return Request.BatchCount > 0; }

  bool Aborted() const { return Request.IsAborted && Request.IsAborted(); }

  void Fail(const std::string& What) {
    Failed.store(true);
    LogPrint("Analysis run failed: " + What, LogPrintLevel_Error);
    if (Request.OnFailure) Request.OnFailure(What);
  }

  void Notify(std::function<void()> Apply, float Value) {
    PostToMainThread([Callback = Request.Callback, Apply = std::move(Apply), Value] {
      if (Apply) Apply();
      if (Callback) Callback(Value);
    });
  }

  TNorvaneAnalysisRunRequest Request;
  const int32_t Workers;
  // The work queue: the next item index to hand out.
  std::atomic<int32_t> NextItem{0};
  BlockingQueue<int32_t> FreeSlots;
  BlockingQueue<int32_t> FinishedSlots;
  // Written by each slot's worker, read by the coordinator.
  std::vector<std::atomic<SchedThreadStatus>> Status;
  std::atomic<bool> Failed{false};

  // Batch runs: the next chunk to hand out (batch-major), the chunks run per batch, and a chunk
  // that threw (no later batch is finished then).
  std::atomic<int32_t> NextChunk{0};
  std::vector<std::atomic<int32_t>> ChunksRun;
  std::atomic<bool> ChunkFailed{false};
  // Behind FinishMutex (worker threads): which batches have run all their chunks, and the first
  // batch not finished yet. Batches are finished in order, one at a time.
  std::mutex FinishMutex;
  std::vector<uint8_t> BatchComplete;
  int32_t NextToFinish = 0;
};

std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Batch Batch has run its last chunk: finishes it and every later batch already complete, in
// order. Worker thread.
void CompleteBatch(TRunState& Run, int32_t Batch) {
  std::lock_guard lock(Run.FinishMutex);
  Run.BatchComplete[static_cast<size_t>(Batch)] = 1;
  while (Run.NextToFinish < Run.Request.BatchCount && Run.BatchComplete[static_cast<size_t>(Run.NextToFinish)] != 0) {
    if (Run.Aborted() || Run.ChunkFailed.load()) return;
    TNorvaneAnalysisRunRequest::TBatchOutcome outcome = Run.Request.FinishBatch(Run.NextToFinish);
    ++Run.NextToFinish;
    for (const std::string& failure : outcome.Failures) Run.Fail(failure);
    // An abort meanwhile stores nothing more.
    if (Run.Aborted()) return;
    for (auto& [value, apply] : outcome.Notices) Run.Notify(std::move(apply), value);
  }
}

// The chunk loop of a batch run. Worker thread.
void WorkBatches(TRunState& Run, int32_t Slot) {
  const int32_t chunks = Run.Request.BatchCount * std::max(Run.Request.ChunksPerBatch, 1);
  std::function<void(int32_t, int32_t)> runChunk;
  while (!Run.Aborted() && !Run.ChunkFailed.load()) {
    const int32_t unit = Run.NextChunk.fetch_add(1);
    if (unit >= chunks) break;
    const int32_t batch = unit / std::max(Run.Request.ChunksPerBatch, 1);
    try {
      if (!runChunk) runChunk = Run.Request.MakeChunkRunner();
      runChunk(batch, unit % std::max(Run.Request.ChunksPerBatch, 1));
    } catch (...) {
      Run.ChunkFailed.store(true);
      Run.Fail("worker " + std::to_string(Slot) + ": " + Describe(std::current_exception()));
      break;
    }
    // The last chunk of its batch finishes it (the count orders every chunk's writes before it).
    if (Run.ChunksRun[static_cast<size_t>(batch)].fetch_add(1) + 1 == std::max(Run.Request.ChunksPerBatch, 1)) {
      CompleteBatch(Run, batch);
    }
  }
}

void Work(const std::shared_ptr<TRunState>& Run) {
  const std::optional<int32_t> slot = Run->FreeSlots.Pop();
  if (!slot) return;
  const auto s = static_cast<size_t>(*slot);
  Run->Status[s].store(STS_Active);
  try {
    while (!Run->Batched()) {
      const int32_t k = Run->NextItem.fetch_add(1);
      if (k >= Run->Request.ItemCount) break;
      if (Run->Aborted()) break;
      std::function<void()> store = Run->Request.TestItem(k);
      if (!store || Run->Aborted()) break;
      Run->Notify(std::move(store), static_cast<float>(k));
    }
    if (Run->Batched()) WorkBatches(*Run, *slot);
  } catch (...) {
    Run->Fail("worker " + std::to_string(*slot) + ": " + Describe(std::current_exception()));
  }
  Run->Status[s].store(STS_Done);
  Run->FinishedSlots.Push(*slot);
}

void Coordinate(const std::shared_ptr<TRunState>& Run, const std::shared_ptr<INorvaneSchedulerExecutor>& Executor) {
  try {
    // A batch run without a reference step gets its reference notice from its batches.
    if (Run->Request.Reference || !Run->Batched()) {
      std::function<void()> apply = Run->Request.Reference ? Run->Request.Reference() : std::function<void()>();
      Run->Notify(std::move(apply), kNorvaneAnalysis_ProgressReferenceDone);
    }
    const bool work = Run->Batched() ? Run->Request.ChunksPerBatch > 0 : Run->Request.ItemCount > 0;
    if (!Run->Aborted() && work) {
      int32_t started = 0;
      for (int32_t s = 0; s < Run->Workers; ++s) {
        Run->FreeSlots.Push(s);
        try {
          Executor->Run([Run] { Work(Run); });
          ++started;
        } catch (...) {
          // The slot was never taken: no worker will hand it back.
          Run->FreeSlots.TryPop(0);
          Run->Status[static_cast<size_t>(s)].store(STS_Done);
          Run->Fail("worker " + std::to_string(s) + " did not start: " + Describe(std::current_exception()));
        }
      }
      // Every started worker hands its slot back, also after an abort or a failure; the workers
      // read state the owner keeps only while the coordinator runs.
      for (int32_t finished = 0; finished < started;) {
        if (Run->FinishedSlots.TryPop(kPollMs)) ++finished;
      }
    }
  } catch (...) {
    Run->Fail("coordinator: " + Describe(std::current_exception()));
  }
  if (Run->Failed.load()) Run->Notify({}, kNorvaneAnalysis_ProgressFailed);
  PostToMainThread([Callback = Run->Request.Callback, OnEnd = Run->Request.OnEndDelivered] {
    if (Callback) Callback(kNorvaneScheduler_ProgressDone);
    if (OnEnd) OnEnd();
  });
  // After the end notice is queued: whoever waits for the run's end finds it queued.
  if (Run->Request.OnCoordinatorEnd) Run->Request.OnCoordinatorEnd();
}

}  // namespace

void NorvaneAnalysis_StartRun(TNorvaneAnalysisRunRequest Request) {
  std::shared_ptr<INorvaneSchedulerExecutor> executor =
      Request.Executor ? Request.Executor : NorvaneSchedulerDefaultExecutor();
  auto run = std::make_shared<TRunState>(std::move(Request));
  try {
    executor->Run([run, executor] { Coordinate(run, executor); });
  } catch (...) {
    // No coordinator: end the run here, with its failure.
    run->Fail("coordinator did not start: " + Describe(std::current_exception()));
    run->Notify({}, kNorvaneAnalysis_ProgressFailed);
    PostToMainThread([Callback = run->Request.Callback, OnEnd = run->Request.OnEndDelivered] {
      if (Callback) Callback(kNorvaneScheduler_ProgressDone);
      if (OnEnd) OnEnd();
    });
    if (run->Request.OnCoordinatorEnd) run->Request.OnCoordinatorEnd();
  }
}

}  // namespace quillon
