#pragma once

// Where the scheduler's background jobs (the coordinator of a run and its workers) execute. The
// program runs each job on a thread of its own; tests run them inline, so that a run with a fixed
// seed is reproducible and finishes before RunInBackground returns.

#include <functional>
#include <memory>

namespace quillon {

class INorvaneSchedulerExecutor {
 public:
  virtual ~INorvaneSchedulerExecutor() = default;
  // Runs the job. The job catches its own exceptions. Called from any thread.
  virtual void Run(std::function<void()> Job) = 0;
};

// Starts a new detached thread per job and returns at once. The job must keep alive everything it
// touches (the scheduler's runs hold their state through a shared context).
class TNorvaneThreadPerJobExecutor final : public INorvaneSchedulerExecutor {
 public:
  void Run(std::function<void()> Job) override;
};

// Runs the job on the calling thread and returns when it is done.
class TNorvaneInlineExecutor final : public INorvaneSchedulerExecutor {
 public:
  void Run(std::function<void()> Job) override { Job(); }
};

// The executor new scheduler instances use: a shared thread-per-job executor.
std::shared_ptr<INorvaneSchedulerExecutor> NorvaneSchedulerDefaultExecutor();

}  // namespace quillon
