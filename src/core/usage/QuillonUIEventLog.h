#pragma once

// A small, anonymous record of how the program is used: the latest 128 user actions as event codes,
// the idle gaps between them, which kinds of action happened at all, and four timings (start-up,
// running time, the last scheduler run, the last reload). Nothing is written to disk; the news and
// help requests send the figures along and the about text shows the timings.
//
// Main thread only (pages, dialogs, the main window and the web requests that read the figures):
// no lock. The process-wide log is created on first use, which the program block does at start so
// that the running time counts from program start.

#include <array>
#include <cstdint>
#include <string>

#include "core/usage/TQuillonUIEvent.h"
#include "core/usage/UsageStopwatch.h"

namespace quillon {

// What the web requests send and the about text shows. Times are whole milliseconds.
struct TQuillonUIEventStatistics {
  int32_t EventCount = 0;
  uint64_t UsageMask = 0;
  int64_t StartUpTime = 0;
  int64_t RunningTime = 0;
  int64_t ScheduleTime = 0;
  int64_t ReloadTime = 0;

  bool operator==(const TQuillonUIEventStatistics&) const = default;
};

class QuillonUIEventLog final {
 public:
  static constexpr int kRingSize = 128;
  // Idle gaps longer than these, in milliseconds, are logged before the next event.
  static constexpr int64_t kIdleMinuteMs = 60000;
  static constexpr int64_t kIdleQuarterMs = 900000;

  // Reads std::chrono::steady_clock. The running stopwatch starts now.
  QuillonUIEventLog();
  // Reads the given monotonic source (tests). The running stopwatch starts now.
  explicit QuillonUIEventLog(UsageTimeSource now);

  // Records one event: sets its usage bit, logs an idle event first when the gap since the previous
  // event exceeds a minute or a quarter of an hour, and stores the code in the ring.
  void LogUIEvent(TQuillonUIEvent code);

  // Resets the running stopwatch and starts it (at login).
  void RestartRunningTime();
  // Stores the running time so far as the start-up time (the stopwatch keeps running) and logs
  // QVUIE_Start (when the main window is first shown).
  void MarkStartUpComplete();
  // Logs QVUIE_BSchedule and times a scheduler run from zero.
  void StartScheduleStopwatch();
  void StopScheduleStopwatch();
  // A scheduler run is being timed: started and neither done nor failed yet.
  bool IsScheduleStopwatchRunning() const { return schedule_.IsRunning(); }
  // Logs QVUIE_BReload and times a reload from zero.
  void StartReloadStopwatch();
  void StopReloadStopwatch();

  // One letter per retained event (UIEventToChar), oldest first; at most 128 characters.
  std::string GetUIEventLogString() const;
  // The running time keeps running; the schedule and reload times are their stopwatches' readings,
  // running or not.
  TQuillonUIEventStatistics GetUIEventStatistics() const;

 private:
  void Store(TQuillonUIEvent code);

  std::array<uint8_t, kRingSize> ring_{};
  int32_t writePosition_ = 0;
  int32_t retainedCount_ = 0;
  int32_t eventCount_ = 0;
  uint64_t usageMask_ = 0;
  int64_t startUpTime_ = 0;
  UsageStopwatch running_;
  UsageStopwatch idle_;
  UsageStopwatch schedule_;
  UsageStopwatch reload_;
};

// The process-wide log, created on first use and never destroyed. Main thread only.
QuillonUIEventLog& UIEventLog();

// Shorthands for the process-wide log, as the pages call them.
void LogUIEvent(TQuillonUIEvent code);
void RestartRunningTime();
void MarkStartUpComplete();
void StartScheduleStopwatch();
void StopScheduleStopwatch();
void StartReloadStopwatch();
void StopReloadStopwatch();
std::string GetUIEventLogString();
TQuillonUIEventStatistics GetUIEventStatistics();

}  // namespace quillon
