/*
 * Checks the queue that carries calls from other threads to the main thread, and the installed
 * instance that posts go to. Posting only stores a call; Pump runs the stored ones on the pumping
 * thread and returns how many it ran, while PumpUntil keeps pumping until a condition holds or its
 * time-out in milliseconds passes. The last fixture swaps the installed dispatcher and clears it
 * again after the test.
 */
#include "core/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quillon {
namespace {

TEST(ManualDispatcherTest, APostFromTheMainThreadIsDeferredUntilThePump) {
  ManualDispatcher dispatcher;
  bool ran = false;
  dispatcher.post([&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(dispatcher.Pending(), 1u);
  EXPECT_EQ(dispatcher.Pump(), 1u);
  EXPECT_TRUE(ran);
  EXPECT_EQ(dispatcher.Pending(), 0u);
  EXPECT_EQ(dispatcher.Pump(), 0u);
}

TEST(ManualDispatcherTest, RunsInOrderAndLeavesCallsPostedDuringAPumpForTheNext) {
  ManualDispatcher dispatcher;
  std::vector<int> order;
  dispatcher.post([&] {
    order.push_back(1);
    // Posted while the pump is running, so it waits for the next Pump. A call that keeps posting
    // itself therefore can't trap a pump in an endless loop.
    dispatcher.post([&] { order.push_back(3); });
  });
  dispatcher.post([&] { order.push_back(2); });
  EXPECT_EQ(dispatcher.Pump(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(dispatcher.Pending(), 1u);
  EXPECT_EQ(dispatcher.Pump(), 1u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(ManualDispatcherTest, AThrowingCallKeepsTheRestQueuedInOrder) {
  ManualDispatcher dispatcher;
  std::vector<int> order;
  dispatcher.post([&] { order.push_back(1); });
  dispatcher.post([] { throw std::runtime_error("boom"); });
  dispatcher.post([&] { order.push_back(3); });
  dispatcher.post([&] { order.push_back(4); });
  EXPECT_THROW(dispatcher.Pump(), std::runtime_error);
  EXPECT_EQ(order, (std::vector<int>{1}));
  // The first call ran and the throwing one is used up, so 3 and 4 remain and the failure isn't
  // repeated at the next pump.
  EXPECT_EQ(dispatcher.Pending(), 2u);
  EXPECT_EQ(dispatcher.Pump(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
}

TEST(ManualDispatcherTest, PumpUntilRunsPostsFromOtherThreadsOnTheCallingThread) {
  ManualDispatcher dispatcher;
  const auto mainThread = std::this_thread::get_id();
  int ran = 0;  // touched only on this thread, by the pumped calls
  bool allOnMainThread = true;
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t) {
    posters.emplace_back([&] {
      for (int i = 0; i < 100; ++i) {
        dispatcher.post([&] {
          ++ran;
          // Combines with the earlier result, so a single call on the wrong thread leaves it false
          // for good.
          allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread;
        });
      }
    });
  }
  // Pumps while the posters are still at work, so posting and running overlap. 4 threads times 100
  // posts give 400.
  EXPECT_TRUE(dispatcher.PumpUntil([&] { return ran == 400; }, 10'000));
  for (auto& poster : posters) poster.join();
  EXPECT_EQ(ran, 400);
  EXPECT_TRUE(allOnMainThread);
}

TEST(ManualDispatcherTest, PumpUntilGivesUpAfterTheTimeOut) {
  ManualDispatcher dispatcher;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(dispatcher.PumpUntil([] { return false; }, 30));
  // Only a lower bound is checked, since a busy machine may wake later than asked.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST(ManualDispatcherTest, PumpUntilNoticesAConditionSetWithoutAPost) {
  ManualDispatcher dispatcher;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // No post accompanies the change, so PumpUntil has to look at the condition again by itself
    // and not just when a call arrives.
    done = true;
  });
  EXPECT_TRUE(dispatcher.PumpUntil([&] { return done.load(); }, 10'000));
  worker.join();
}

class InstalledDispatcherTest : public ::testing::Test {
 protected:
  // Removes the test's dispatcher, so later code doesn't post into a queue nobody pumps.
  void TearDown() override { MainThreadDispatcher::Install(nullptr); }
};

TEST_F(InstalledDispatcherTest, PostsGoToTheInstalledDispatcher) {
  auto first = std::make_shared<ManualDispatcher>();
  MainThreadDispatcher::Install(first);
  EXPECT_EQ(&MainThreadDispatcher::Instance(), first.get());
  int ran = 0;
  PostToMainThread([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(first->Pending(), 1u);

  auto second = std::make_shared<ManualDispatcher>();
  MainThreadDispatcher::Install(second);
  PostToMainThread([&] { ran += 10; });
  // Replacing a dispatcher doesn't move its queue: the first call stays behind with its old owner.
  EXPECT_EQ(first->Pending(), 1u);
  EXPECT_EQ(second->Pending(), 1u);
  EXPECT_EQ(second->Pump(), 1u);
  // 10 and not 11, because the call left in the first dispatcher has not run.
  EXPECT_EQ(ran, 10);

  MainThreadDispatcher::Install(nullptr);
  // Installing null doesn't leave the program without a dispatcher: another one takes over, and it
  // isn't the one just removed.
  ASSERT_NE(MainThreadDispatcher::Current(), nullptr);
  EXPECT_NE(MainThreadDispatcher::Current(), second);
  PostToMainThread([&] { ran += 100; });
  EXPECT_EQ(second->Pending(), 0u);
  // The last post neither reached the removed dispatcher nor ran at once, so the sum is unchanged.
  EXPECT_EQ(ran, 10);
}

}  // namespace
}  // namespace quillon
