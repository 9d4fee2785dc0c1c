#include "core/MainThreadDispatcher.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace quillon {

namespace {

// Created on first use and never destroyed, so a worker posting at exit still finds it.
std::atomic<std::shared_ptr<MainThreadDispatcher>>& DispatcherSlot() {
  static auto* slot =
      new std::atomic<std::shared_ptr<MainThreadDispatcher>>(std::make_shared<ManualDispatcher>());
  return *slot;
}

}  // namespace

MainThreadDispatcher& MainThreadDispatcher::Instance() { return *DispatcherSlot().load(); }

std::shared_ptr<MainThreadDispatcher> MainThreadDispatcher::Current() { return DispatcherSlot().load(); }

void MainThreadDispatcher::Install(std::shared_ptr<MainThreadDispatcher> dispatcher) {
  DispatcherSlot().store(dispatcher ? std::move(dispatcher) : std::make_shared<ManualDispatcher>());
}

// Guarded by `mutex`: `queue`. Posting threads push; the pumping thread takes.
struct ManualDispatcher::State {
  mutable std::mutex mutex;
  std::condition_variable posted;
  std::deque<std::function<void()>> queue;
};

std::shared_ptr<ManualDispatcher::State> ManualDispatcher::MakeState() { return std::make_shared<State>(); }

void ManualDispatcher::post(std::function<void()> call) {
  {
    std::lock_guard lock(state_->mutex);
    state_->queue.push_back(std::move(call));
  }
  state_->posted.notify_all();
}

size_t ManualDispatcher::Pump() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(state_->mutex);
    batch.swap(state_->queue);
  }
  size_t ran = 0;
  while (!batch.empty()) {
    std::function<void()> call = std::move(batch.front());
    batch.pop_front();
    try {
      if (call) call();
    } catch (...) {
      // Keep the rest of this batch in front of anything posted meanwhile, in order.
      std::lock_guard lock(state_->mutex);
      state_->queue.insert(state_->queue.begin(), std::make_move_iterator(batch.begin()),
                           std::make_move_iterator(batch.end()));
      throw;
    }
    ++ran;
  }
  return ran;
}

bool ManualDispatcher::PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  // The predicate may also turn true through a background thread that posts nothing, so the wait
  // for a post wakes up now and then to look at it again.
  constexpr auto kPollSlice = std::chrono::milliseconds(5);
  while (true) {
    if (done()) return true;
    if (Pump() > 0) continue;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return done();
    std::unique_lock lock(state_->mutex);
    state_->posted.wait_until(lock, std::min(deadline, now + kPollSlice), [this] { return !state_->queue.empty(); });
  }
}

size_t ManualDispatcher::Pending() const {
  std::lock_guard lock(state_->mutex);
  return state_->queue.size();
}

}  // namespace quillon
