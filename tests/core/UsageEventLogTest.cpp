/*
 * Checks a log that stores each UI event as one letter in a ring of 128, and beside it keeps a
 * total count, a bit mask of the codes seen and several measured times. The log gets its time from
 * a function passed to its constructor. ManualTime supplies one that moves only on Advance, so
 * gaps and durations are exact and no test has to sleep. Each log test feeds in events or
 * stopwatch calls and then compares the letter string or the statistics.
 */
#include "core/usage/QuillonUIEventLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace quillon {
namespace {

using std::chrono::milliseconds;

// A monotonic time that moves only when the test says so.
class ManualTime {
 public:
  UsageTimeSource Source() const {
    // The lambda holds its own shared pointer to the time point. A log built earlier therefore
    // sees later Advance calls, and the time point lives as long as either side needs it.
    return [now = now_] { return *now; };
  }
  void Advance(int64_t ms) { *now_ += milliseconds(ms); }

 private:
  std::shared_ptr<std::chrono::steady_clock::time_point> now_ =
      std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::hours(1000));
};

class UsageEventLogTest : public ::testing::Test {
 protected:
  // Must stay declared before the log: members are built in declaration order, and the log's
  // initializer calls time.Source().
  ManualTime time;
  QuillonUIEventLog log{time.Source()};
};

struct LetterCase {
  TQuillonUIEvent event;
  char letter;
};

class UIEventLetterTest : public ::testing::TestWithParam<LetterCase> {};

TEST_P(UIEventLetterTest, CodeGivesItsLetter) { EXPECT_EQ(UIEventToChar(GetParam().event), GetParam().letter); }

// The rows sit where the letter ranges meet: code 25 is 'Z', 26 is 'b' because 'a' is left out, 50
// is 'z' and 51 is '1'. Code 58 is the first one past the end and gives '?'.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, UIEventLetterTest,
    ::testing::Values(LetterCase{QVUIE_Start, 'A'}, LetterCase{QVUIE_IdleMinute, 'B'},
                      LetterCase{QVUIE_IdleQuarter, 'C'}, LetterCase{QVUIE_TabZephra, 'J'},
                      LetterCase{QVUIE_TabPrioTime, 'Z'}, LetterCase{QVUIE_TabPrioDate, 'b'},
                      LetterCase{QVUIE_TabReportsPrjReports, 'q'}, LetterCase{QVUIE_TabScenario, 'z'},
                      LetterCase{QVUIE_ZephraAnalysisCriticality, '1'}, LetterCase{QVUIE_LiveView, '7'},
                      LetterCase{static_cast<TQuillonUIEvent>(58), '?'}));

TEST(UIEventLetterTest, TheFiftyEightCodesGiveFiftyEightDistinctLettersWithoutA) {
  std::string letters;
  for (int code = 0; code < kQuillonUIEventCount; ++code) {
    letters += UIEventToChar(static_cast<TQuillonUIEvent>(code));
  }
  // 26 capitals, 25 small letters and 7 digits make 58.
  EXPECT_EQ(letters, "ABCDEFGHIJKLMNOPQRSTUVWXYZbcdefghijklmnopqrstuvwxyz1234567");
  // Ties the count to the last code, so an event added after it without raising the count is
  // noticed.
  EXPECT_EQ(static_cast<int>(QVUIE_LiveView), kQuillonUIEventCount - 1);
}

TEST_F(UsageEventLogTest, StartsEmpty) {
  EXPECT_EQ(log.GetUIEventLogString(), "");
  const TQuillonUIEventStatistics statistics = log.GetUIEventStatistics();
  EXPECT_EQ(statistics.EventCount, 0);
  EXPECT_EQ(statistics.UsageMask, 0u);
}

TEST_F(UsageEventLogTest, LogStringIsOldestFirst) {
  log.LogUIEvent(QVUIE_TabHome);
  log.LogUIEvent(QVUIE_TabScenario);
  log.LogUIEvent(QVUIE_LiveView);
  EXPECT_EQ(log.GetUIEventLogString(), "Gz7");
}

// The two leading "D" must fall out of the ring, and no later event has that letter, so keeping
// too many would show. The cycle of 22 letters does not divide 128 evenly, so reading the ring
// from a wrong start gives a different string.
TEST_F(UsageEventLogTest, TheRingKeepsTheLatest128Events) {
  // 130 events: "D" twice, then 128 events cycling through letters E..Z.
  log.LogUIEvent(QVUIE_BSchedule);
  log.LogUIEvent(QVUIE_BSchedule);
  std::string expected;
  for (int i = 0; i < 128; ++i) {
    const auto event = static_cast<TQuillonUIEvent>(4 + i % 22);
    log.LogUIEvent(event);
    expected += UIEventToChar(event);
  }
  EXPECT_EQ(log.GetUIEventLogString(), expected);
  // The count covers all events ever logged, not just those still in the ring.
  EXPECT_EQ(log.GetUIEventStatistics().EventCount, 130);

  log.LogUIEvent(QVUIE_LiveView);
  const std::string after = log.GetUIEventLogString();
  ASSERT_EQ(after.size(), 128u);
  // One more event pushes out the oldest, the leading "E", and is appended as "7".
  EXPECT_EQ(after, expected.substr(1) + "7");
}

TEST_F(UsageEventLogTest, UsageBitsAreSetForLoggedCodesOnly) {
  log.LogUIEvent(QVUIE_TabZephra);
  log.LogUIEvent(QVUIE_TabReportsPrjReports);
  log.LogUIEvent(QVUIE_TabZephra);
  // Code n sets bit n, and logging a code again changes nothing. The shifted 1 must be 64 bits
  // wide, as bits 41 and 57 do not fit in an int.
  EXPECT_EQ(log.GetUIEventStatistics().UsageMask, (uint64_t{1} << 9) | (uint64_t{1} << 41));
  log.LogUIEvent(QVUIE_LiveView);
  EXPECT_EQ(log.GetUIEventStatistics().UsageMask,
            (uint64_t{1} << 9) | (uint64_t{1} << 41) | (uint64_t{1} << 57));
}

struct IdleCase {
  const char* name;
  int64_t gapMs;
  const char* expectedLog;  // after "G", then the gap, then "H"
  uint64_t idleBits;
};

// Joins the fixture that holds the time and the log with access to the parameters, which
// TestWithParam alone would not give.
class UsageEventLogIdleTest : public UsageEventLogTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(UsageEventLogIdleTest, AGapIsLoggedBeforeTheNextEvent) {
  log.LogUIEvent(QVUIE_TabHome);
  time.Advance(GetParam().gapMs);
  log.LogUIEvent(QVUIE_TabTime);
  EXPECT_EQ(log.GetUIEventLogString(), GetParam().expectedLog);
  const TQuillonUIEventStatistics statistics = log.GetUIEventStatistics();
  // Bits 6 and 7 belong to the events "G" and "H" logged above.
  EXPECT_EQ(statistics.UsageMask, (uint64_t{1} << 6) | (uint64_t{1} << 7) | GetParam().idleBits);
  // The inserted idle event counts like any other: "GBH" means a count of 3.
  EXPECT_EQ(statistics.EventCount, static_cast<int32_t>(std::string(GetParam().expectedLog).size()));
}

// Both limits are exclusive: 60000 ms logs nothing and 60001 ms logs "B", while 900000 ms is still
// "B" and 900001 ms becomes "C". A gap gives a single idle event however long it is, so twenty
// minutes add one "C" and no "B".
INSTANTIATE_TEST_SUITE_P(Gaps, UsageEventLogIdleTest,
                         ::testing::Values(IdleCase{"NoGap", 0, "GH", 0},
                                           IdleCase{"ExactlyOneMinute", 60000, "GH", 0},
                                           IdleCase{"OneMinuteAndOneMs", 60001, "GBH", 1u << 1},
                                           IdleCase{"SixtyOneSeconds", 61000, "GBH", 1u << 1},
                                           IdleCase{"ExactlyAQuarter", 900000, "GBH", 1u << 1},
                                           IdleCase{"AQuarterAndOneMs", 900001, "GCH", 1u << 2},
                                           IdleCase{"TwentyMinutes", 1200000, "GCH", 1u << 2}),
                         [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

// An hour passes, but there is no earlier event to measure a gap from, so no "C" appears.
TEST_F(UsageEventLogTest, TheFirstEventIsNeverPrecededByAnIdleEvent) {
  time.Advance(3600000);
  log.LogUIEvent(QVUIE_TabHome);
  EXPECT_EQ(log.GetUIEventLogString(), "G");
}

TEST_F(UsageEventLogTest, StatisticsTwiceGiveAGrowingRunningTimeAndNothingElseChanged) {
  log.LogUIEvent(QVUIE_TabHome);
  time.Advance(250);
  const TQuillonUIEventStatistics first = log.GetUIEventStatistics();
  time.Advance(40);
  TQuillonUIEventStatistics second = log.GetUIEventStatistics();
  EXPECT_EQ(first.RunningTime, 250);
  EXPECT_EQ(second.RunningTime, 290);
  // Levels out the one field that may differ, so that the comparison covers all the others.
  second.RunningTime = first.RunningTime;
  EXPECT_EQ(second, first);
  EXPECT_EQ(log.GetUIEventLogString(), "G");
}

TEST_F(UsageEventLogTest, StartUpTimeIsTheRunningTimeWhenMarkedAndLogsStart) {
  time.Advance(1500);
  log.MarkStartUpComplete();
  time.Advance(500);
  const TQuillonUIEventStatistics statistics = log.GetUIEventStatistics();
  EXPECT_EQ(statistics.StartUpTime, 1500);
  EXPECT_EQ(statistics.RunningTime, 2000);
  EXPECT_EQ(log.GetUIEventLogString(), "A");

  // Restarting affects the running time alone; the start-up time stays at its marked value.
  log.RestartRunningTime();
  time.Advance(70);
  EXPECT_EQ(log.GetUIEventStatistics().RunningTime, 70);
  EXPECT_EQ(log.GetUIEventStatistics().StartUpTime, 1500);
}

// Starting a stopwatch logs an event, "D" for schedule and "E" for reload, while stopping logs
// none, hence "DDE" at the end. No pause here exceeds a minute, so no idle letter gets in between.
TEST_F(UsageEventLogTest, ScheduleAndReloadStopwatchesTimeTheLastRun) {
  log.StartScheduleStopwatch();
  time.Advance(800);
  log.StopScheduleStopwatch();
  time.Advance(1000);
  EXPECT_EQ(log.GetUIEventStatistics().ScheduleTime, 800);

  log.StartScheduleStopwatch();
  time.Advance(300);
  log.StopScheduleStopwatch();
  // The second run replaces the first; adding them up would give 1100.
  EXPECT_EQ(log.GetUIEventStatistics().ScheduleTime, 300);

  // A reload started and never stopped reports its time so far.
  log.StartReloadStopwatch();
  time.Advance(120);
  EXPECT_EQ(log.GetUIEventStatistics().ReloadTime, 120);
  time.Advance(30);
  EXPECT_EQ(log.GetUIEventStatistics().ReloadTime, 150);

  EXPECT_EQ(log.GetUIEventLogString(), "DDE");
  EXPECT_EQ(log.GetUIEventStatistics().UsageMask, (uint64_t{1} << 3) | (uint64_t{1} << 4));
}

}  // namespace
}  // namespace quillon
