#pragma once

// The program's source of "now". Everything in the core that needs the current date or time asks
// Now() or Today(), which read the process-wide clock; tests replace it with a FixedClock so that
// dates are deterministic. The default reads the system's local wall clock.

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/DateTime.h"

namespace quillon {

// A source of the current local wall-clock date-time. Implementations are thread-safe.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TDateTime Now() const = 0;
};

// The operating system's local time (time zone from the environment), to the millisecond.
class SystemClock final : public Clock {
 public:
  TDateTime Now() const override;
};

// A clock that stands still until it is set or advanced. Thread-safe.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(TDateTime now) : now_(now) {}
  TDateTime Now() const override { return now_.load(); }
  void Set(TDateTime now) { now_.store(now); }
  // Moves the clock by the given number of milliseconds (backwards when negative).
  void Advance(int64_t milliseconds);

 private:
  std::atomic<TDateTime> now_;
};

// Replaces the process-wide clock; nullptr puts the system clock back. Thread-safe: a concurrent
// Now() sees either the old or the new clock, and the old clock lives until its last reader is done.
void SetClock(std::shared_ptr<Clock> clock);
// The process-wide clock (never null).
std::shared_ptr<Clock> GetClock();

// The current date-time of the process-wide clock.
TDateTime Now();
// Midnight of the current day: DateOf(Now()).
TDateTime Today();

}  // namespace quillon
