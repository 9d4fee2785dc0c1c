#pragma once

// A one-shot count-down latch: armed with a count when it is made, counted down by workers, waited
// on (with a time-out) by the thread that started them. It cannot be re-armed: every operation makes
// its own latch and shares it with its workers through a shared_ptr, so a worker that outlasts a
// timed-out wait counts down its own operation's latch and never the next one's.
//
// Thread-safe: the count sits behind one mutex and condition variable.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace quillon {

class CountDownLatch final {
 public:
  // A count of 0 or less makes a latch that is already open.
  explicit CountDownLatch(int32_t count);
  CountDownLatch(const CountDownLatch&) = delete;
  CountDownLatch& operator=(const CountDownLatch&) = delete;

  // One count-down; wakes the waiters when the count reaches zero. Count-downs beyond the count
  // are ignored. Never blocks for long.
  void CountDown();
  // Blocks until the count reaches zero or timeoutMs milliseconds have passed (0 or less: does not
  // wait); true when the count reached zero.
  bool Wait(int64_t timeoutMs);
  // Blocks until the count reaches zero.
  void Wait();
  // Count-downs still outstanding.
  int32_t Count() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable reachedZero_;
  int32_t count_;  // guarded by mutex_
};

}  // namespace quillon
