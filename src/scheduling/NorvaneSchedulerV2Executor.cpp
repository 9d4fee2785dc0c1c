/*
 * Shares one executor among all callers, whose jobs run on threads nobody joins.
 */
#include "scheduling/NorvaneSchedulerV2Executor.h"

#include <thread>

namespace quillon {

// Throws std::system_error, with the job not run, when no thread can start.
void TNorvaneThreadPerJobExecutor::Run(std::function<void()> Job) { std::thread(std::move(Job)).detach(); }

std::shared_ptr<INorvaneSchedulerExecutor> NorvaneSchedulerDefaultExecutor() {
  static const auto executor = std::make_shared<TNorvaneThreadPerJobExecutor>();
  return executor;
}

}  // namespace quillon
