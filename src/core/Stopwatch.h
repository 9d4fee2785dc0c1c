#pragma once

// Elapsed wall time on the monotonic clock, read in whole milliseconds. Stopping keeps the elapsed
// time, starting a stopped stopwatch continues from it, starting a running one changes nothing,
// resetting stops it and clears it.
//
// Not synchronised: one thread starts, stops and resets it. Its const readers may run on any thread
// while nobody changes it (the data layer's workers read their operation's stopwatch for the
// " @ " times of their log lines).

#include <chrono>
#include <cstdint>

namespace quillon {

class Stopwatch final {
 public:
  using SteadyClock = std::chrono::steady_clock;

  // Stopped at 0.
  Stopwatch() = default;
  // Running from now.
  static Stopwatch StartNew() {
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
  }

  void Start() {
    if (running_) return;
    startedAt_ = SteadyClock::now();
    running_ = true;
  }
  void Stop() {
    if (!running_) return;
    accumulated_ += SteadyClock::now() - startedAt_;
    running_ = false;
  }
  void Reset() {
    accumulated_ = SteadyClock::duration::zero();
    running_ = false;
  }
  // Reset and start.
  void Restart() {
    Reset();
    Start();
  }

  bool IsRunning() const { return running_; }
  // Whole milliseconds, rounded down.
  int64_t ElapsedMilliseconds() const {
    SteadyClock::duration elapsed = accumulated_;
    if (running_) elapsed += SteadyClock::now() - startedAt_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  }

 private:
  SteadyClock::time_point startedAt_{};
  SteadyClock::duration accumulated_{SteadyClock::duration::zero()};
  bool running_ = false;
};

}  // namespace quillon
