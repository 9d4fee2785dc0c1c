#include "core/Clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace quillon {

namespace {

std::shared_ptr<Clock> MakeSystemClock() { return std::make_shared<SystemClock>(); }

// Created on first use and never destroyed, so a thread still asking the time at exit finds it.
std::atomic<std::shared_ptr<Clock>>& ClockSlot() {
  static auto* slot = new std::atomic<std::shared_ptr<Clock>>(MakeSystemClock());
  return *slot;
}

}  // namespace

TDateTime SystemClock::Now() const {
  using namespace std::chrono;
  const int64_t sinceUnixEpochMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  int64_t seconds = sinceUnixEpochMs / 1000;
  int64_t ms = sinceUnixEpochMs % 1000;
  if (ms < 0) {
    ms += 1000;
    --seconds;
  }
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) {
    // No local time for this instant: count it as UTC rather than fail the caller.
    const int64_t unixDayOfEpoch = 25569;
    return IncMilliseconds(static_cast<double>(unixDayOfEpoch), sinceUnixEpochMs);
  }
  DateTimeFields fields;
  fields.year = local.tm_year + 1900;
  fields.month = local.tm_mon + 1;
  fields.day = local.tm_mday;
  fields.hour = local.tm_hour;
  fields.minute = local.tm_min;
  fields.second = std::min(local.tm_sec, 59);  // a leap second reads as :59
  fields.millisecond = static_cast<int>(ms);
  return EncodeDateTime(fields);
}

void FixedClock::Advance(int64_t milliseconds) {
  TDateTime current = now_.load();
  while (!now_.compare_exchange_weak(current, IncMilliseconds(current, milliseconds))) {
  }
}

void SetClock(std::shared_ptr<Clock> clock) { ClockSlot().store(clock ? std::move(clock) : MakeSystemClock()); }

std::shared_ptr<Clock> GetClock() { return ClockSlot().load(); }

TDateTime Now() { return GetClock()->Now(); }

TDateTime Today() { return DateOf(Now()); }

}  // namespace quillon
