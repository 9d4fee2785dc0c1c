/*
 * Counts down under one mutex and signals a condition variable at zero, a value the count then
 * keeps, so waiters arriving later return at once.
 */
#include "core/CountDownLatch.h"

#include <chrono>

namespace quillon {

CountDownLatch::CountDownLatch(int32_t count) : count_(count > 0 ? count : 0) {}

void CountDownLatch::CountDown() {
  std::lock_guard lock(mutex_);
  if (count_ == 0) return;
  if (--count_ == 0) reachedZero_.notify_all();
}

bool CountDownLatch::Wait(int64_t timeoutMs) {
  std::unique_lock lock(mutex_);
  if (timeoutMs <= 0) return count_ == 0;
  // The predicate covers spurious wake-ups and a zero reached before the wait began.
  return reachedZero_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return count_ == 0; });
}

void CountDownLatch::Wait() {
  std::unique_lock lock(mutex_);
  reachedZero_.wait(lock, [this] { return count_ == 0; });
}

int32_t CountDownLatch::Count() const {
  std::lock_guard lock(mutex_);
  return count_;
}

}  // namespace quillon
