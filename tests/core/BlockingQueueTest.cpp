/*
 * Exercises a bounded first-in, first-out queue shared between threads. The single-threaded tests
 * fix the order, the time limit and what closing does; the threaded ones check that a full queue
 * holds back Push, an empty one holds back Pop, and Close releases both. The last test runs
 * several producers and consumers together and accounts for the items afterwards, once the threads
 * are joined.
 */
#include "core/BlockingQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quillon {
namespace {

using std::chrono::milliseconds;

TEST(BlockingQueueTest, HandsItemsOutFirstInFirstOut) {
  BlockingQueue<int> queue(4);
  EXPECT_TRUE(queue.Push(1));
  EXPECT_TRUE(queue.Push(2));
  EXPECT_TRUE(queue.Push(3));
  EXPECT_EQ(queue.Size(), 3u);
  EXPECT_EQ(queue.Pop(), 1);
  EXPECT_EQ(queue.TryPop(0), 2);
  // The limit is the longest wait, not a delay: an item is there, so this returns without using up
  // the 1000 ms.
  EXPECT_EQ(queue.TryPop(1000), 3);
  EXPECT_EQ(queue.TryPop(0), std::nullopt);
}

TEST(BlockingQueueTest, ACapacityOfZeroIsRefused) { EXPECT_THROW(BlockingQueue<int>(0), std::invalid_argument); }

TEST(BlockingQueueTest, TryPopTimesOutOnAnEmptyQueue) {
  BlockingQueue<int> queue(1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(queue.TryPop(20), std::nullopt);
  // Just the lower bound is checked, because a busy machine may wake the thread much later than 20
  // ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(20));
}

TEST(BlockingQueueTest, PushBlocksWhileFullUntilAPopMakesRoom) {
  BlockingQueue<int> queue(2);
  queue.Push(1);
  queue.Push(2);
  std::atomic<bool> pushed{false};
  std::thread pusher([&] {
    queue.Push(3);
    pushed = true;
  });
  // Gives the pusher time to reach the full queue. If it starts late the checks below still hold,
  // as nothing has been pushed by then either.
  std::this_thread::sleep_for(milliseconds(30));
  EXPECT_FALSE(pushed.load());
  EXPECT_EQ(queue.Size(), 2u);
  EXPECT_EQ(queue.Pop(), 1);
  // The flag is set after Push returns, so it can be relied on once the thread is joined.
  pusher.join();
  EXPECT_TRUE(pushed.load());
  EXPECT_EQ(queue.Pop(), 2);
  EXPECT_EQ(queue.Pop(), 3);
}

TEST(BlockingQueueTest, PopBlocksUntilAnItemArrives) {
  // A move-only item type: the queue must move items in and out, as a copy would not compile.
  BlockingQueue<std::unique_ptr<int>> queue(1);
  std::unique_ptr<int> received;
  std::thread consumer([&] { received = queue.Pop().value_or(nullptr); });
  queue.Push(std::make_unique<int>(42));
  consumer.join();
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(*received, 42);
}

TEST(BlockingQueueTest, CloseWakesBlockedPoppersAndPushers) {
  BlockingQueue<int> empty(1);
  // Starts with a value, so that an empty result at the end must have come from Pop.
  std::optional<int> popped = 7;
  std::thread popper([&] { popped = empty.Pop(); });

  BlockingQueue<int> full(1);
  full.Push(1);
  // -1 means Push has not returned, which keeps that apart from 0, a refused push.
  std::atomic<int> pushResult{-1};
  std::thread pusher([&] { pushResult = full.Push(2) ? 1 : 0; });

  // Lets both threads block first. One that arrives after Close gets the same answer, so the
  // timing cannot fail the test.
  std::this_thread::sleep_for(milliseconds(10));
  empty.Close();
  full.Close();
  popper.join();
  pusher.join();
  EXPECT_EQ(popped, std::nullopt);
  EXPECT_EQ(pushResult.load(), 0);
  EXPECT_TRUE(full.IsClosed());
}

TEST(BlockingQueueTest, AClosedQueueIsDrainedThenEmptyAndRefusesPushes) {
  BlockingQueue<int> queue(3);
  queue.Push(1);
  queue.Push(2);
  queue.Close();
  EXPECT_FALSE(queue.Push(3));
  EXPECT_EQ(queue.Pop(), 1);
  // Closing keeps the items already queued; they still come out in order before Pop reports the
  // end.
  EXPECT_EQ(queue.TryPop(1000), 2);
  EXPECT_EQ(queue.Pop(), std::nullopt);
  EXPECT_EQ(queue.TryPop(1000), std::nullopt);
}

TEST(BlockingQueueTest, ManyProducersAndConsumersPassEveryItemOnce) {
  constexpr int kProducers = 4;
  constexpr int kPerProducer = 1000;
  BlockingQueue<int> queue(8);
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&queue, p] {
      // Numbers encode their producer: producer 2 pushes 2000 to 2999, so item 2005 is its sixth.
      for (int i = 0; i < kPerProducer; ++i) queue.Push(p * kPerProducer + i);
    });
  }
  // One vector for each consumer, so they need no lock. It is sized before the threads start
  // because they hold references to its elements.
  std::vector<std::vector<int>> taken(3);
  std::vector<std::thread> consumers;
  for (auto& mine : taken) {
    consumers.emplace_back([&queue, &mine] {
      while (auto item = queue.Pop()) mine.push_back(*item);
    });
  }
  for (auto& producer : producers) producer.join();
  // Closing must wait for the producers, or their later pushes would be refused, and must come
  // before joining the consumers, whose loops end when Pop returns nothing.
  queue.Close();
  for (auto& consumer : consumers) consumer.join();

  size_t count = 0;
  std::set<int> distinct;
  for (const auto& mine : taken) {
    count += mine.size();
    distinct.insert(mine.begin(), mine.end());
  }
  EXPECT_EQ(count, static_cast<size_t>(kProducers * kPerProducer));
  // With the count equal to the number of distinct values, nothing was lost or handed out twice.
  // The assertion also guards the reads of the first and last elements below.
  ASSERT_EQ(distinct.size(), static_cast<size_t>(kProducers * kPerProducer));
  EXPECT_EQ(*distinct.begin(), 0);
  EXPECT_EQ(*distinct.rbegin(), kProducers * kPerProducer - 1);
  // Each consumer sees one producer's items in the order they were pushed.
  for (const auto& mine : taken) {
    // -1 lies below the smallest item, 0, so the first item from any producer passes.
    std::vector<int> last(kProducers, -1);
    for (const int item : mine) {
      EXPECT_GT(item, last[static_cast<size_t>(item / kPerProducer)]);
      last[static_cast<size_t>(item / kPerProducer)] = item;
    }
  }
}

}  // namespace
}  // namespace quillon
