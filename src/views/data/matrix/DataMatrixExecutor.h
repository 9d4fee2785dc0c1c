#pragma once

// Where the data matrix runs its background work. The page uses the default (one new thread per
// run, the parallel loop over a few threads, results posted through the core's main-thread
// dispatcher); tests hand in an executor that runs everything inline and a manual post queue.

#include <cstdint>
#include <functional>

namespace quillon {

struct TDataMatrixExecutor {
  // Runs Body on a background thread and returns at once. Empty: the matrix owns one thread per run.
  std::function<void(std::function<void()> Body)> StartBackground;
  // Runs Body(i) for every i in [0, Count) and returns when all have finished; Body may run on
  // several threads at once. Empty: the default loop (DataMatrixParallelFor).
  std::function<void(int32_t Count, const std::function<void(int32_t)>& Body)> ParallelFor;
  // Queues Call to the main thread; never runs it inline. Empty: PostToMainThread.
  std::function<void(std::function<void()> Call)> PostToMain;
};

// Runs Body over [0, Count) on up to Threads threads (0: the hardware's count), the calling thread
// among them; returns when all are done. An exception from a body is caught, the remaining indexes
// are still run, and the first exception is thrown again here.
void DataMatrixParallelFor(int32_t Count, const std::function<void(int32_t)>& Body, unsigned Threads = 0);

}  // namespace quillon
