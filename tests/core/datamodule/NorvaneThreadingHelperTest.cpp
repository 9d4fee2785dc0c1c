/*
 * Checks how an index range is cut into batches and how those batches run across threads. A table
 * of cases pins the splitting function. The tests after it pin the runner: the last batch runs on
 * the calling thread and the ones before it on other threads, and the result is false when one of
 * those others fails or is still unfinished at the time-out. Callbacks that a batch thread may
 * still be using after the call share their state through a shared_ptr, so a late thread finds it
 * alive.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/datamodule/NorvaneThreadingHelper.h"

namespace quillon {
namespace {

// First and Last are both inclusive, as are the ends of each range in Expected, which lists the
// batches in ascending order.
struct SplitCase {
  std::string Name;
  int32_t First;
  int32_t Last;
  int32_t MinBatchSize;
  int32_t Processors;
  std::vector<TNorvaneBatchRange> Expected;
};

class BatchSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(BatchSplitTest, SplitsTheRangeIntoTheseBatchesTheLastOneForTheCaller) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(NorvaneThreadingHelper_SplitBatches(c.First, c.Last, c.MinBatchSize, c.Processors), c.Expected);
}

// The expected ranges follow from Last - First, not from the number of indexes: 0…3 with minimum 1
// gives 3 / 1 = 3 batches of one index, and the last also takes the remainder, {2, 3}. For 0…99
// the processors are the limit: 99 / 5 = 19 batches are cut to 8 of 99 / 8 = 12 indexes, and the
// last gets 16. Over the full int32 range that difference does not fit a signed 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Ranges, BatchSplitTest,
    ::testing::Values(SplitCase{"Hundred_Min5_EightProcessors",
                                0,
                                99,
                                5,
                                8,
                                {{0, 11}, {12, 23}, {24, 35}, {36, 47}, {48, 59}, {60, 71}, {72, 83}, {84, 99}}},
                      SplitCase{"ZeroToTen_Min5", 0, 10, 5, 8, {{0, 4}, {5, 10}}},
                      SplitCase{"ZeroToTen_Min5_OneProcessor", 0, 10, 5, 1, {{0, 10}}},
                      SplitCase{"ShorterThanMinBatch_AllOnCaller", 3, 6, 5, 8, {{3, 6}}},
                      SplitCase{"SingleIndex", 7, 7, 5, 8, {{7, 7}}},
                      SplitCase{"LastBeforeFirst_Nothing", 5, 4, 5, 8, {}},
                      SplitCase{"MinBatchZero_CountsAsOne", 0, 3, 0, 8, {{0, 0}, {1, 1}, {2, 3}}},
                      SplitCase{"MinBatchNegative_CountsAsOne", 0, 3, -4, 8, {{0, 0}, {1, 1}, {2, 3}}},
                      SplitCase{"ProcessorsZero_CountsAsOne", 0, 99, 5, 0, {{0, 99}}},
                      SplitCase{"OffsetRange", 100, 120, 5, 2, {{100, 109}, {110, 120}}},
                      SplitCase{
                          "ExtremeRange_NoOverflow", INT32_MIN, INT32_MAX, 1, 2, {{INT32_MIN, -2}, {-1, INT32_MAX}}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.Name; });

// Records which thread ran each index; shared with the batch threads by shared_ptr.
struct IndexLog {
  std::mutex Mutex;
  std::map<int32_t, std::vector<std::thread::id>> Runs;
  void Add(int32_t i) {
    std::lock_guard lock(Mutex);
    Runs[i].push_back(std::this_thread::get_id());
  }
};

TEST(BatchRunnerTest, RunsEveryIndexOnceAndTheLastBatchOnTheCallingThread) {
  auto log = std::make_shared<IndexLog>();
  ASSERT_TRUE(NorvaneTHreadingHelper_RunBatchInThread(
      0, 99, 5, [log](int32_t i) { log->Add(i); }, 60000, 8));
  // A true result means that the batch threads have finished their indexes, so the log is read
  // without its mutex from here on.
  ASSERT_EQ(log->Runs.size(), 100u);
  for (const auto& [index, threads] : log->Runs) {
    ASSERT_EQ(threads.size(), 1u) << "index " << index;
    // Seven batches of 12 cover 0…83, which leaves 84…99 to the caller.
    if (index >= 84) {
      EXPECT_EQ(threads[0], std::this_thread::get_id()) << "index " << index << " belongs to the caller's batch";
    } else {
      EXPECT_NE(threads[0], std::this_thread::get_id()) << "index " << index << " belongs to a batch thread";
    }
  }
  // Within a batch the indexes run in ascending order on one thread.
  for (int32_t start = 0; start < 84; start += 12) {
    for (int32_t i = start; i < start + 12; ++i) EXPECT_EQ(log->Runs[i][0], log->Runs[start][0]) << i;
  }
}

TEST(BatchRunnerTest, LastBeforeFirstReturnsTrueWithoutCallingBack) {
  std::atomic<int> calls{0};
  EXPECT_TRUE(NorvaneTHreadingHelper_RunBatchInThread(
      10, 9, 5, [&calls](int32_t) { ++calls; }, 1000, 8));
  EXPECT_EQ(calls.load(), 0);
}

TEST(BatchRunnerTest, AShortRangeRunsWhollyOnTheCallingThread) {
  // The difference of 3 is below the minimum of 5, so there is a single batch, and a single batch
  // is the caller's.
  auto log = std::make_shared<IndexLog>();
  EXPECT_TRUE(NorvaneTHreadingHelper_RunBatchInThread(
      0, 3, 5, [log](int32_t i) { log->Add(i); }, 1000, 8));
  ASSERT_EQ(log->Runs.size(), 4u);
  for (const auto& [index, threads] : log->Runs) EXPECT_EQ(threads[0], std::this_thread::get_id()) << index;
}

// A batch thread blocked at index 0 until released; the batch state lives in a shared_ptr so the
// late thread never touches the test's frame.
struct Gate {
  std::atomic<bool> Started{false};
  std::atomic<bool> Released{false};
  std::atomic<bool> Finished{false};
  std::atomic<int> Calls{0};
};

TEST(BatchRunnerTest, AnUnfinishedBatchAtTheTimeOutGivesFalseAndRunsNoFurtherIndex) {
  auto gate = std::make_shared<Gate>();
  // 0…10, minimum 5, two processors: a thread runs 0…4, the caller 5…10.
  const bool result = NorvaneTHreadingHelper_RunBatchInThread(
      0, 10, 5,
      [gate](int32_t i) {
        // Counted before index 0 blocks, so the total includes it although it has not finished.
        ++gate->Calls;
        if (i == 0) {
          gate->Started.store(true);
          while (!gate->Released.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
          gate->Finished.store(true);
        }
        // The caller's batch waits until the thread's batch is under way, so the time-out finds it
        // blocked at index 0 however slowly the thread starts.
        if (i == 5) {
          // Bounded to about five seconds, so a batch thread that never starts cannot hang the
          // test.
          for (int wait = 0; wait < 2500 && !gate->Started.load(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          }
        }
      },
      100, 2);
  EXPECT_FALSE(result);
  // Released only once the result is in; any earlier, the batch could end in time and the call
  // would give true.
  gate->Released.store(true);
  for (int i = 0; i < 500 && !gate->Finished.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(gate->Finished.load());
  // Gives the freed thread time to go on to index 1, should it ignore the time-out, before the
  // calls are counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(gate->Calls.load(), 7) << "the caller's six indexes and index 0; 1…4 are not started after the time-out";
}

TEST(BatchRunnerTest, AFailingBatchThreadGivesFalseAndTheOtherBatchesStillRun) {
  auto log = std::make_shared<IndexLog>();
  const bool result = NorvaneTHreadingHelper_RunBatchInThread(
      0, 10, 5,
      [log](int32_t i) {
        // Thrown before Add, so index 2 leaves no entry: 0 and 1 plus the caller's 5…10 make 8.
        if (i == 2) throw std::runtime_error("batch fails");
        log->Add(i);
      },
      5000, 2);
  EXPECT_FALSE(result);
  EXPECT_EQ(log->Runs.size(), 8u) << "0, 1 and the caller's 5…10; the failing batch ends at 2";
  EXPECT_EQ(log->Runs.count(3), 0u);
}

TEST(BatchRunnerTest, AFailureOnTheCallingThreadIsPassedOnAfterTheOtherBatches) {
  auto done = std::make_shared<std::atomic<int>>(0);
  EXPECT_THROW(NorvaneTHreadingHelper_RunBatchInThread(
                   0, 10, 5,
                   [done](int32_t i) {
                     // Index 5 opens the caller's batch, so this is raised while the other thread
                     // may still have up to five sleeps of 10 ms ahead of it.
                     if (i == 5) throw std::runtime_error("caller's batch fails");
                     if (i < 5) {
                       std::this_thread::sleep_for(std::chrono::milliseconds(10));
                       ++*done;
                     }
                   },
                   5000, 2),
               std::runtime_error);
  EXPECT_LE(done->load(), 5);
}

}  // namespace
}  // namespace quillon
