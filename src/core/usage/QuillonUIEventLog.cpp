/*
 * Records user actions as one-byte codes in a fixed ring and as bits in a usage mask, and takes
 * timings with four stopwatches that share one time source. Events pass through the member
 * LogUIEvent, which may log an idle event first and then hands the code to Store. The two getters
 * turn this state into a text and a set of figures without changing it. The free functions at the
 * end forward to one shared log.
 */
#include "core/usage/QuillonUIEventLog.h"

#include <limits>
#include <utility>

namespace quillon {

namespace {

// The steady clock never goes backwards, so changing the system time cannot distort a gap or a
// timing.
UsageTimeSource SteadyNow() {
  return [] { return std::chrono::steady_clock::now(); };
}

}  // namespace

QuillonUIEventLog::QuillonUIEventLog() : QuillonUIEventLog(SteadyNow()) {}

// Members are initialised in declaration order, so the move must stay with reload_, the last one
// declared; moving earlier would leave later stopwatches an unspecified source.
QuillonUIEventLog::QuillonUIEventLog(UsageTimeSource now)
    : running_(now), idle_(now), schedule_(now), reload_(std::move(now)) {
  running_.Start();
}

void QuillonUIEventLog::LogUIEvent(TQuillonUIEvent code) {
  const auto value = static_cast<uint8_t>(code);
  // Shifting a 64-bit value by 64 or more is undefined, so higher codes set no bit but are still
  // stored in the ring.
  if (value < 64) usageMask_ |= uint64_t{1} << value;

  // The very first event finds the idle stopwatch never started, so it reads 0; the inner call
  // below finds it reset, so it logs no idle event of its own.
  idle_.Stop();
  const int64_t idleMs = idle_.ElapsedMilliseconds();
  idle_.Reset();
  // The longer limit is tested first, otherwise a gap of 1000000 ms would count as a minute. One
  // gap logs at most one idle event, and a gap of exactly 60000 ms logs none.
  if (idleMs > kIdleQuarterMs) {
    LogUIEvent(QVUIE_IdleQuarter);
  } else if (idleMs > kIdleMinuteMs) {
    LogUIEvent(QVUIE_IdleMinute);
  }
  idle_.Start();
  Store(code);
}

// Once the ring is full, the oldest code is overwritten. After 130 events writePosition_ is 2,
// retainedCount_ is 128 and eventCount_ is 130.
void QuillonUIEventLog::Store(TQuillonUIEvent code) {
  ring_[static_cast<std::size_t>(writePosition_)] = static_cast<uint8_t>(code);
  writePosition_ = (writePosition_ + 1) % kRingSize;
  if (retainedCount_ < kRingSize) ++retainedCount_;
  // The total stops at the largest int32_t, because signed overflow would be undefined.
  if (eventCount_ < std::numeric_limits<int32_t>::max()) ++eventCount_;
}

void QuillonUIEventLog::RestartRunningTime() {
  running_.Reset();
  running_.Start();
}

// The reading counts from the latest RestartRunningTime, or from construction if there was none.
void QuillonUIEventLog::MarkStartUpComplete() {
  startUpTime_ = running_.ElapsedMilliseconds();
  LogUIEvent(QVUIE_Start);
}

void QuillonUIEventLog::StartScheduleStopwatch() {
  LogUIEvent(QVUIE_BSchedule);
  schedule_.Reset();
  schedule_.Start();
}

void QuillonUIEventLog::StopScheduleStopwatch() { schedule_.Stop(); }

void QuillonUIEventLog::StartReloadStopwatch() {
  LogUIEvent(QVUIE_BReload);
  reload_.Reset();
  reload_.Start();
}

void QuillonUIEventLog::StopReloadStopwatch() { reload_.Stop(); }

std::string QuillonUIEventLog::GetUIEventLogString() const {
  std::string text(static_cast<std::size_t>(retainedCount_), '\0');
  // Oldest first: the oldest retained slot is retainedCount_ slots before the write position.
  int slot = (writePosition_ - retainedCount_ + kRingSize) % kRingSize;
  // After 130 events the start is (2 - 128 + 128) % 128 = 2, the oldest slot; after 3 events it is
  // 0. Adding kRingSize keeps the remainder from going negative.
  for (char& letter : text) {
    letter = UIEventToChar(static_cast<TQuillonUIEvent>(ring_[static_cast<std::size_t>(slot)]));
    slot = (slot + 1) % kRingSize;
  }
  return text;
}

TQuillonUIEventStatistics QuillonUIEventLog::GetUIEventStatistics() const {
  TQuillonUIEventStatistics statistics;
  statistics.EventCount = eventCount_;
  statistics.UsageMask = usageMask_;
  statistics.StartUpTime = startUpTime_;
  statistics.RunningTime = running_.ElapsedMilliseconds();
  statistics.ScheduleTime = schedule_.ElapsedMilliseconds();
  statistics.ReloadTime = reload_.ElapsedMilliseconds();
  return statistics;
}

QuillonUIEventLog& UIEventLog() {
  // The object is never deleted, so destructors of other static objects can still use it at
  // program exit.
  static auto* log = new QuillonUIEventLog();
  return *log;
}

void LogUIEvent(TQuillonUIEvent code) { UIEventLog().LogUIEvent(code); }
void RestartRunningTime() { UIEventLog().RestartRunningTime(); }
void MarkStartUpComplete() { UIEventLog().MarkStartUpComplete(); }
void StartScheduleStopwatch() { UIEventLog().StartScheduleStopwatch(); }
void StopScheduleStopwatch() { UIEventLog().StopScheduleStopwatch(); }
void StartReloadStopwatch() { UIEventLog().StartReloadStopwatch(); }
void StopReloadStopwatch() { UIEventLog().StopReloadStopwatch(); }
std::string GetUIEventLogString() { return UIEventLog().GetUIEventLogString(); }
TQuillonUIEventStatistics GetUIEventStatistics() { return UIEventLog().GetUIEventStatistics(); }

}  // namespace quillon
