#pragma once

// A bounded first-in-first-out queue between threads. Push blocks while the queue is full, Pop while
// it is empty; Close wakes everybody: after it Push refuses new items and Pop hands out what is left,
// then returns nothing.
//
// Thread-safe: the items and the closed flag sit behind one mutex with two condition variables.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace quillon {

template <typename T>
class BlockingQueue final {
 public:
  // Throws std::invalid_argument for a capacity of 0.
  explicit BlockingQueue(size_t capacity) : capacity_(capacity) {
    if (capacity == 0) throw std::invalid_argument("BlockingQueue needs a capacity of at least 1");
  }
  BlockingQueue(const BlockingQueue&) = delete;
  BlockingQueue& operator=(const BlockingQueue&) = delete;

  // Blocks while the queue is full. False (and the item dropped) when the queue is or becomes closed.
  bool Push(T item) {
    std::unique_lock lock(mutex_);
    notFull_.wait(lock, [this] { return closed_ || items_.size() < capacity_; });
    if (closed_) return false;
    items_.push_back(std::move(item));
    lock.unlock();
    notEmpty_.notify_one();
    return true;
  }

  // Blocks while the queue is empty and open. Empty optional once the queue is closed and drained.
  std::optional<T> Pop() {
    std::unique_lock lock(mutex_);
    notEmpty_.wait(lock, [this] { return closed_ || !items_.empty(); });
    return TakeFront(lock);
  }

  // Waits at most timeoutMs milliseconds (0 or less: does not wait) for an item. Empty optional on
  // time-out, or when the queue is closed and drained.
  std::optional<T> TryPop(int64_t timeoutMs) {
    std::unique_lock lock(mutex_);
    if (timeoutMs > 0) {
      notEmpty_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return closed_ || !items_.empty(); });
    }
    return TakeFront(lock);
  }

  // Refuses further pushes and wakes every waiting thread. Items already queued can still be popped.
  void Close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    notEmpty_.notify_all();
    notFull_.notify_all();
  }

  bool IsClosed() const {
    std::lock_guard lock(mutex_);
    return closed_;
  }
  size_t Size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }
  size_t Capacity() const { return capacity_; }

 private:
  // Caller holds the lock; releases it before waking a pusher.
  std::optional<T> TakeFront(std::unique_lock<std::mutex>& lock) {
    if (items_.empty()) return std::nullopt;
    std::optional<T> item(std::move(items_.front()));
    items_.pop_front();
    lock.unlock();
    notFull_.notify_one();
    return item;
  }

  const size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable notFull_;   // a pop made room, or the queue closed
  std::condition_variable notEmpty_;  // a push added an item, or the queue closed
  std::deque<T> items_;               // guarded by mutex_
  bool closed_ = false;               // guarded by mutex_
};

}  // namespace quillon
