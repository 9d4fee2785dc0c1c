/*
 * Tests a latch that starts at a count, is counted down by other threads and lets waiters through
 * at zero. A timed Wait returns true when the latch is open and false when time runs out first.
 * The count stops at zero, and the final test covers a worker that outlives the waiter.
 */
#include "core/CountDownLatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace quillon {
namespace {

TEST(CountDownLatchTest, ACountOfZeroOrLessIsOpen) {
  CountDownLatch zero(0);
  EXPECT_TRUE(zero.Wait(0));
  EXPECT_EQ(zero.Count(), 0);
  CountDownLatch negative(-3);
  EXPECT_TRUE(negative.Wait(0));
  EXPECT_EQ(negative.Count(), 0);
}

TEST(CountDownLatchTest, ATimedWaitReportsTheOutstandingCount) {
  CountDownLatch latch(2);
  latch.CountDown();
  EXPECT_FALSE(latch.Wait(20));
  EXPECT_EQ(latch.Count(), 1);
  // A limit of 0 polls the latch: false with one count outstanding, true after the next CountDown.
  EXPECT_FALSE(latch.Wait(0));
  latch.CountDown();
  EXPECT_TRUE(latch.Wait(0));
  EXPECT_EQ(latch.Count(), 0);
}

TEST(CountDownLatchTest, SurplusCountDownsAreIgnored) {
  CountDownLatch latch(1);
  latch.CountDown();
  latch.CountDown();
  latch.CountDown();
  EXPECT_EQ(latch.Count(), 0);
  EXPECT_TRUE(latch.Wait(0));
}

TEST(CountDownLatchTest, WorkersCountingDownReleaseTheWaiter) {
  constexpr int kWorkers = 8;
  CountDownLatch latch(kWorkers);
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < kWorkers; ++i) {
    workers.emplace_back([&] {
      finished.fetch_add(1);
      latch.CountDown();
    });
  }
  // The long limit turns a lost wake-up into a failed check instead of a test that hangs.
  EXPECT_TRUE(latch.Wait(10'000));
  // Every count-down happened after its worker's work.
  EXPECT_EQ(finished.load(), kWorkers);
  EXPECT_EQ(latch.Count(), 0);
  // The threads must be joined before the vector goes, since destroying a joinable std::thread
  // ends the program.
  for (auto& worker : workers) worker.join();
}

TEST(CountDownLatchTest, ABlockedWaiterWakesAtTheLastCountDown) {
  CountDownLatch latch(2);
  std::atomic<bool> result{false};
  // The waiter may start after both count-downs; the latch stays open, so the result is the same.
  std::thread waiter([&] { result = latch.Wait(10'000); });
  latch.CountDown();
  latch.CountDown();
  waiter.join();
  EXPECT_TRUE(result.load());

  CountDownLatch untimed(1);
  std::thread untimedWaiter([&] { untimed.Wait(); });
  untimed.CountDown();
  untimedWaiter.join();
}

// The worker keeps the latch alive through its shared_ptr: counting down after the waiter gave up
// and dropped its reference touches only this operation's latch.
TEST(CountDownLatchTest, AWorkerOutlastingATimedOutWaitCountsDownItsOwnLatch) {
  auto latch = std::make_shared<CountDownLatch>(1);
  // Holds the worker back until the waiter has timed out and dropped its reference, which fixes
  // the order of events.
  CountDownLatch release(1);
  std::thread worker([latch, &release] {
    release.Wait();
    latch->CountDown();
  });
  EXPECT_FALSE(latch->Wait(10));
  // A weak pointer watches the latch without prolonging its life, so it expires when the worker's
  // copy goes.
  std::weak_ptr<CountDownLatch> watched = latch;
  latch.reset();
  release.CountDown();
  worker.join();
  EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace quillon
