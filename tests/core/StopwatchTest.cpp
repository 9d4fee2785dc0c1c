/*
 * Drives a stopwatch through starting, stopping, resuming, resetting and restarting, with real
 * sleeps between the calls. Stop freezes the time gathered so far and a later Start adds to it,
 * while Reset and Restart both drop it.
 */
#include "core/Stopwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quillon {
namespace {

using std::chrono::milliseconds;

// The monotonic clock never runs slow, so the readings below are lower bounds that always hold.

TEST(StopwatchTest, ANewStopwatchIsStoppedAtZero) {
  Stopwatch stopwatch;
  // The pause shows that creating a stopwatch does not start it.
  std::this_thread::sleep_for(milliseconds(5));
  EXPECT_FALSE(stopwatch.IsRunning());
  EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 0);
}

TEST(StopwatchTest, StopKeepsTheTimeAndStartContinuesFromIt) {
  Stopwatch stopwatch = Stopwatch::StartNew();
  EXPECT_TRUE(stopwatch.IsRunning());
  std::this_thread::sleep_for(milliseconds(15));
  stopwatch.Stop();
  const int64_t first = stopwatch.ElapsedMilliseconds();
  EXPECT_GE(first, 15);

  std::this_thread::sleep_for(milliseconds(10));
  // Exact equality is right here, because a stopped stopwatch must not move during the pause.
  EXPECT_EQ(stopwatch.ElapsedMilliseconds(), first);

  stopwatch.Start();
  std::this_thread::sleep_for(milliseconds(10));
  stopwatch.Stop();
  EXPECT_GE(stopwatch.ElapsedMilliseconds(), first + 10);
}

TEST(StopwatchTest, StartingARunningStopwatchChangesNothing) {
  Stopwatch stopwatch = Stopwatch::StartNew();
  std::this_thread::sleep_for(milliseconds(15));
  stopwatch.Start();
  // If the second Start had begun a new measurement, the reading would be near 0.
  EXPECT_GE(stopwatch.ElapsedMilliseconds(), 15);
}

TEST(StopwatchTest, ResetStopsAndClearsAndRestartRunsFromZero) {
  Stopwatch stopwatch = Stopwatch::StartNew();
  std::this_thread::sleep_for(milliseconds(10));
  stopwatch.Reset();
  EXPECT_FALSE(stopwatch.IsRunning());
  EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 0);

  stopwatch.Start();
  // A long run leaves room for the comparison below: the fresh reading only has to stay under
  // these 60 ms, even if the thread is held up briefly.
  std::this_thread::sleep_for(milliseconds(60));
  stopwatch.Stop();
  const int64_t beforeRestart = stopwatch.ElapsedMilliseconds();
  stopwatch.Restart();
  EXPECT_TRUE(stopwatch.IsRunning());
  EXPECT_LT(stopwatch.ElapsedMilliseconds(), beforeRestart);
}

}  // namespace
}  // namespace quillon
