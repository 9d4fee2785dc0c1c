/*
 * Spreads a range of indexes over several threads through one shared counter, waits for them all
 * and passes on the first exception caught.
 */
#include "views/data/matrix/DataMatrixExecutor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace quillon {

void DataMatrixParallelFor(int32_t Count, const std::function<void(int32_t)>& Body, unsigned Threads)
{
  if (Count <= 0) return;
  if (Threads == 0) Threads = std::max(1U, std::thread::hardware_concurrency());
  // Count 3 with Threads 8 gives 3 workers: two new threads and the caller.
  const unsigned workers = std::min<unsigned>(Threads, static_cast<unsigned>(Count));
  std::atomic<int32_t> next{0};
  std::mutex errorMutex;  // guards firstError
  std::exception_ptr firstError;
  const auto work = [&] {
    // fetch_add gives each index to one thread only, so a slow body does not hold up the others.
    for (int32_t i = next.fetch_add(1); i < Count; i = next.fetch_add(1)) {
      try {
        Body(i);
      } catch (...) {
        const std::lock_guard lock(errorMutex);
        if (!firstError) firstError = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  for (unsigned t = 1; t < workers; ++t) threads.emplace_back(work);
  work();
  for (auto& thread : threads) thread.join();
  if (firstError) std::rethrow_exception(firstError);
}

}  // namespace quillon
