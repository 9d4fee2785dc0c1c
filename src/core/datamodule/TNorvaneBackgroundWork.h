#pragma once

// Counts the detached threads of a query pool and of the data modules on it (query creation,
// background executions, bulk-operation workers, non-blocking reads and saves), so that the owner
// can wait for all of them before the program ends: a detached thread still running while the
// process exits would race the library clean-up that runs at exit.
//
// A thread is entered by the thread that starts it, before it starts, and leaves as the very last
// thing it does, after it has let go of everything else it holds (it keeps only this object).
//
// Thread-safe: one mutex and condition variable. Held by shared_ptr.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace quillon {

class TNorvaneBackgroundWork final {
 public:
  void Enter() {
    std::lock_guard lock(mutex_);
    ++running_;
  }
  void Leave() {
    {
      std::lock_guard lock(mutex_);
      --running_;
    }
    idle_.notify_all();
  }
  // Blocks at most TimeOut milliseconds until no counted thread runs; true when none does.
  bool WaitIdle(int64_t TimeOut) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(TimeOut < 0 ? 0 : TimeOut), [this] { return running_ == 0; });
  }
  int32_t Running() const {
    std::lock_guard lock(mutex_);
    return running_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable idle_;
  int32_t running_ = 0;  // guarded by mutex_
};

}  // namespace quillon
