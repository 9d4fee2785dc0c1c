#pragma once

// The thread scheme of a background analysis run, apart from what is analysed: a coordinator runs
// the reference, then hands the items to workers that take them one by one from a shared work
// queue; progress reaches the main thread as queued calls, in this order: the reference notice (-1)
// once, each item's index when its result has been stored (in the order the workers finish them),
// the failure notice (-2) when anything failed, and the end notice (999999) once, also after an
// abort or a failure.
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
};

// Starts the coordinator and returns (with an inline executor, after the whole run).
void NorvaneAnalysis_StartRun(TNorvaneAnalysisRunRequest Request);

}  // namespace quillon
