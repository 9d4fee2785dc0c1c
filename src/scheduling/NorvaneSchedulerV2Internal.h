#pragma once

// Shared state of the scheduler instance and its background runs; for the scheduler's own sources.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "scheduling/NorvaneSchedulerV2.h"

namespace quillon {

struct TNorvaneSchedulerRun;

// Counts the coordinators working on an instance. An abort and the instance's destructor wait on
// Idle until the count is 0; a coordinator lowers it (and notifies) as its last touch of the
// instance, or the main thread does for a run whose coordinator has not begun (EndRunNotBegun).
struct TNorvaneScheduler_SchedulerInstance::TGate {
  std::atomic<int32_t> ActiveCoordinators{0};
  std::mutex Mutex;  // guards the wait on Idle
  std::condition_variable Idle;
  // The run last started, while its coordinator's job holds it. Main thread.
  std::weak_ptr<TNorvaneSchedulerRun> CurrentRun;

  // Ends the current run if its coordinator has not begun: the coordinator's job, should it still
  // come, returns without touching the instance, and the run's callback hears the end (done, no
  // passes merged). True if it ended one. Main thread.
  bool EndRunNotBegun();

  void Enter() { ActiveCoordinators.fetch_add(1); }
  void Leave() {
    {
      std::lock_guard lock(Mutex);
      ActiveCoordinators.fetch_sub(1);
    }
    Idle.notify_all();
  }
};

// What the last run reported. LastError is written by the coordinator and read on the main thread,
// both under Mutex.
struct TNorvaneScheduler_SchedulerInstance::TRunReport {
  mutable std::mutex Mutex;
  std::string LastError;

  void Set(std::string Error) {
    std::lock_guard lock(Mutex);
    LastError = std::move(Error);
  }
};

}  // namespace quillon
