#pragma once

// The thread scheme of a background analysis run, apart from what is analysed: a coordinator runs
// the reference, then hands the items to workers that take them one by one from a shared work
// queue; progress reaches the main thread as queued calls, in this order: the reference notice (-1)
// once, each item's index when its result has been stored (in the order the workers finish them),
// the failure notice (-2) when anything failed, and the end notice (999999) once, also after an
// abort or a failure.
//
// Batch runs (BatchCount above 0) hand out chunks of batches instead of items: the workers take
// the chunks of batch 0 first, then those of batch 1, and so on; when every chunk of a batch has
// run, the batch is finished and its notices are queued, batches in order (the reference notice,
// when the batch brings it, then item indexes). A batch run with a Reference step runs it first,
// as above; without one, the reference notice is whatever the batches bring. A chunk that throws
// ends the run: no later batch is finished.
//
// Threads and lifetimes. The run owns its state through a shared context that the coordinator and
// the workers keep alive. The coordinator waits for every worker it started before it ends, so
// OnCoordinatorEnd is the last moment the run touches what its steps captured; it comes after the
// end notice is queued, so whoever waits for the run's end finds that notice queued. The
// coordinator polls the workers every 50 ms. Results are applied on the main thread by the actions
// the steps return, so the items are only ever written on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scheduling/NorvaneSchedulerV2Executor.h"
#include "scheduling/NorvaneSchedulerV2Types.h"

namespace quillon {

struct TNorvaneAnalysisRunRequest {
  int32_t ItemCount = 0;
  // Worker threads (at least 1).
  int32_t WorkerCount = 2;
  // Any thread: true once the run has been aborted or superseded.
  std::function<bool()> IsAborted;
  // Coordinator thread: the reference run. Returns the action that applies its results on the main
  // thread (may be empty); throws on failure, which ends the run.
  std::function<std::function<void()>()> Reference;
  // Worker thread: the test of item Item. Returns the action that stores its result on the main
  // thread, or an empty function when the run was aborted meanwhile (nothing is stored); throws on
  // failure, which ends that worker (the other workers go on with the remaining items).
  std::function<std::function<void()>(int32_t Item)> TestItem;
  // Main thread: receives the notices. May be empty.
  TNorvaneScheduler_ProgressCallback Callback;
  // Main thread, right after the end notice has been delivered. May be empty.
  std::function<void()> OnEndDelivered;
  // Coordinator or worker thread: a failure, with its text, once per failure. May be empty.
  std::function<void(const std::string&)> OnFailure;
  // Coordinator thread, the last thing the run does with the owner's state, right after the end
  // notice is queued. May be empty.
  std::function<void()> OnCoordinatorEnd;
  // Where the coordinator and the workers execute; nullptr: a thread each.
  std::shared_ptr<INorvaneSchedulerExecutor> Executor;

  // --- Batch runs (used instead of TestItem when BatchCount > 0) ---
  int32_t BatchCount = 0;
  int32_t ChunksPerBatch = 0;
  // Worker thread, once per worker before its first chunk: the function that runs chunk Chunk of
  // batch Batch with that worker's own state. The function throws on failure.
  std::function<std::function<void(int32_t Batch, int32_t Chunk)>()> MakeChunkRunner;
  // Worker thread, once per batch after its last chunk has run, batches in order (one at a time):
  // the notices of the batch, each with the action that applies its result on the main thread
  // (may be empty), and the failures met in its chunks.
  struct TBatchOutcome {
    std::vector<std::pair<float, std::function<void()>>> Notices;
    std::vector<std::string> Failures;
  };
  std::function<TBatchOutcome(int32_t Batch)> FinishBatch;
};

// Starts the coordinator and returns (with an inline executor, after the whole run).
void NorvaneAnalysis_StartRun(TNorvaneAnalysisRunRequest Request);

}  // namespace quillon
