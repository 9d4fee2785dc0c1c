#pragma once

// A scheduler executor for tests that need a run to be "going on": it holds the first job it gets
// (a run's coordinator, counted as active from RunInBackground on) until Release, which runs it on
// the calling thread; later jobs (the run's workers) run inline. An abort (or the instance's
// destructor) ends the held run; released after that, the coordinator returns at once. One thread
// at a time.

#include <functional>
#include <utility>

#include "scheduling/NorvaneSchedulerV2Executor.h"

namespace quillon::test {

class HeldCoordinatorExecutor final : public INorvaneSchedulerExecutor {
 public:
  void Run(std::function<void()> Job) override {
    if (!released_ && !held_) {
      held_ = std::move(Job);
      return;
    }
    Job();
  }
  void Release() {
    released_ = true;
    if (auto job = std::move(held_)) job();
  }

 private:
  std::function<void()> held_;
  bool released_ = false;
};

}  // namespace quillon::test
