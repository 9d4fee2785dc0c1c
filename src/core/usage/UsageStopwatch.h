#pragma once

// A stopwatch of the usage-event log, reading an injectable monotonic time source so that tests can
// drive idle gaps without waiting. Same rules as core/Stopwatch.h: stopping keeps the elapsed time,
// starting a stopped stopwatch continues from it, starting a running one changes nothing, resetting
// stops it and clears it. Readings are whole milliseconds, rounded down.
//
// Not synchronised: the main thread owns it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

namespace quillon {

// The current instant of a monotonic clock. The default reads std::chrono::steady_clock.
using UsageTimeSource = std::function<std::chrono::steady_clock::time_point()>;

class UsageStopwatch final {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Duration = std::chrono::steady_clock::duration;

  // Stopped at 0. `now` must not be empty; it is copied.
  explicit UsageStopwatch(UsageTimeSource now) : now_(std::move(now)) {}

  void Start() {
    if (running_) return;
    startedAt_ = now_();
    running_ = true;
  }
  void Stop() {
    if (!running_) return;
    accumulated_ += now_() - startedAt_;
    running_ = false;
  }
  void Reset() {
    accumulated_ = Duration::zero();
    running_ = false;
  }
  bool IsRunning() const { return running_; }
  int64_t ElapsedMilliseconds() const {
    Duration elapsed = accumulated_;
    if (running_) elapsed += now_() - startedAt_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  }

 private:
  UsageTimeSource now_;
  TimePoint startedAt_{};
  Duration accumulated_{Duration::zero()};
  bool running_ = false;
};

}  // namespace quillon
