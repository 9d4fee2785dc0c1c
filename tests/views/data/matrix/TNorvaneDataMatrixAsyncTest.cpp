// Background runs of the data matrix with an executor that keeps the bodies and the posted
// handlers in queues, so each test decides when the "background" runs and when the main thread
// turns: how runs split, refusal while running, abort with restart, a throwing body, and the
// Explore view's threshold between the main thread and the background.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "views/data/matrix/TNorvaneDataMatrix.h"

namespace quillon::test {
namespace {

// Plays both sides of a background run by hand: CalcValuesMatrixAsync puts a body into Bodies,
// RunBodies computes it, and the end of the run waits in Posted until Pump. The two have to be
// called in that order, and completion, restart and the new Values arrive in Pump. Entries of one
// hour and conditions that match everything make each cell equal the number of entries. One test
// uses real threads instead and compares with a synchronous run.
const TDateTime kAsyncToday = EncodeDate(2025, 3, 12);

// The lambdas from Executor() hold this, so a TQueues must stay in place and outlive the matrix
// using it; the tests declare it before the matrix, so it is destroyed after it.
struct TQueues {
  std::deque<std::function<void()>> Bodies;
  std::deque<std::function<void()>> Posted;
  bool ThrowInLoop = false;

  TDataMatrixExecutor Executor() {
    TDataMatrixExecutor executor;
    executor.StartBackground = [this](std::function<void()> Body) { Bodies.push_back(std::move(Body)); };
    executor.ParallelFor = [this](int32_t Count, const std::function<void(int32_t)>& Body) {
      if (ThrowInLoop) throw std::runtime_error("worker failed");
      for (int32_t i = 0; i < Count; ++i) Body(i);
    };
    executor.PostToMain = [this](std::function<void()> Call) { Posted.push_back(std::move(Call)); };
    return executor;
  }
  void RunBodies() {
    while (!Bodies.empty()) {
      auto body = std::move(Bodies.front());
      Bodies.pop_front();
      body();
    }
  }
  void Pump() {
    while (!Posted.empty()) {
      auto call = std::move(Posted.front());
      // The call leaves the queue before it runs, and the loop checks again afterwards, so a
      // handler posted meanwhile runs in the same Pump. A restart adds to Bodies instead and needs
      // another RunBodies.
      Posted.pop_front();
      call();
    }
  }
};

// Entries of one hour each, one per day from 1 January 2025, for person 1.
TNorvaneDataMatrix_Entries Hours(size_t Count) {
  TNorvaneDataMatrix_Entries entries(Count);
  for (size_t i = 0; i < Count; ++i) {
    // The dates wrap after 400 days, from 1 January 2024 to 3 February 2025, so they all lie
    // before kAsyncToday. With 1000 entries the first 200 days get three each and the other 200
    // get two; the sort below puts equal dates together again.
    entries[i].Date = IncDay(EncodeDate(2024, 1, 1), static_cast<int64_t>(i % 400));
    entries[i].PersonId = 1;
    entries[i].Work = 1;
  }
  std::sort(entries.begin(), entries.end(), [](const auto& A, const auto& B) { return A.Date < B.Date; });
  return entries;
}

// Rows × columns of plain "everything" conditions.
void Table(TNorvaneDataMatrix& Matrix, size_t Rows, size_t Cols) {
  Matrix.SetMatrixConditions(TNorvaneDataMatrix_ConditionList(Rows), {}, TNorvaneDataMatrix_ConditionList(Cols), {});
}

struct TSplitCase {
  const char* Name;
  size_t Entries;
  size_t Rows;
  size_t Cols;
  TNorvaneDataMatrix::TRunSplit Split;
};

class DataMatrixSplitTest : public testing::TestWithParam<TSplitCase> {};

TEST_P(DataMatrixSplitTest, RunSplitsByTheAmountOfWorkAndFillsEveryCell) {
  const TSplitCase& c = GetParam();
  TQueues queues;
  TNorvaneDataMatrix matrix(queues.Executor());
  matrix.Init(nullptr, kAsyncToday);
  matrix.SetEntries(Hours(c.Entries), {});
  Table(matrix, c.Rows, c.Cols);
  int completed = 0;
  ASSERT_TRUE(matrix.CalcValuesMatrixAsync([&completed] { ++completed; }, false));
  EXPECT_EQ(matrix.LastRunSplit(), c.Split);
  EXPECT_TRUE(matrix.Values().empty()) << "nothing reaches Values before the main thread swaps it in";
  queues.RunBodies();
  float percent = -1;
  // The body is done but its handler has not run, and the run counts as in progress until then.
  EXPECT_TRUE(matrix.IsAsyncMatrixCalcInProgress(percent));
  queues.Pump();
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(matrix.IsAsyncMatrixCalcInProgress(percent));
  EXPECT_FLOAT_EQ(percent, 100);
  ASSERT_EQ(matrix.Values().size(), c.Cols);
  EXPECT_FLOAT_EQ(matrix.Values().back().back(), static_cast<float>(c.Entries));
  EXPECT_FLOAT_EQ(matrix.Values().front().front(), static_cast<float>(c.Entries));
}

// The amount is entries × rows × columns: 1000 × 10 × 100 is exactly 1,000,000 and splits, while
// 999 × 7 × 143 = 999,999 stays serial. From there on the longer side is split, and the 25 × 25
// tie goes to the columns.
INSTANTIATE_TEST_SUITE_P(
    Splits, DataMatrixSplitTest,
    testing::Values(TSplitCase{"MillionOverColumns", 1000, 10, 100, TNorvaneDataMatrix::TRunSplit::OverColumns},
                    TSplitCase{"JustBelowAMillionSerial", 999, 7, 143, TNorvaneDataMatrix::TRunSplit::Serial},
                    TSplitCase{"ThirtyByTwentyOverRows", 2000, 30, 20, TNorvaneDataMatrix::TRunSplit::OverRows},
                    TSplitCase{"SquareOverColumns", 2000, 25, 25, TNorvaneDataMatrix::TRunSplit::OverColumns}),
    [](const testing::TestParamInfo<TSplitCase>& Info) { return std::string(Info.param.Name); });

TEST(DataMatrixAsyncTest, ASecondStartWhileRunningIsRefused) {
  TQueues queues;
  TNorvaneDataMatrix matrix(queues.Executor());
  matrix.Init(nullptr, kAsyncToday);
  matrix.SetEntries(Hours(10), {});
  Table(matrix, 2, 2);
  // Started without a completion, so Pump also covers the end of a run with an empty handler.
  ASSERT_TRUE(matrix.CalcValuesMatrixAsync({}, false));
  bool secondCalled = false;
  EXPECT_FALSE(matrix.CalcValuesMatrixAsync([&secondCalled] { secondCalled = true; }, false));
  EXPECT_EQ(queues.Bodies.size(), 1U);
  queues.RunBodies();
  queues.Pump();
  EXPECT_FALSE(secondCalled);
}

TEST(DataMatrixAsyncTest, AbortWithRestartCallsTheRestartInsteadOfTheCompletion) {
  TQueues queues;
  TNorvaneDataMatrix matrix(queues.Executor());
  matrix.Init(nullptr, kAsyncToday);
  matrix.SetEntries(Hours(10), {});
  Table(matrix, 3, 3);
  bool firstCompleted = false;
  ASSERT_TRUE(matrix.CalcValuesMatrixAsync([&firstCompleted] { firstCompleted = true; }, false));
  bool restartAccepted = false;
  bool secondCompleted = false;
  // The request comes while the body is still queued. The lambda is called from Pump, once the old
  // run has ended, and may therefore change the table and start anew.
  matrix.CalcValuesMatrixAsyncAbortAndRestart([&] {
    float percent = 0;
    EXPECT_FALSE(matrix.IsAsyncMatrixCalcInProgress(percent)) << "the restart sees the run ended";
    Table(matrix, 2, 1);
    restartAccepted = matrix.CalcValuesMatrixAsync([&secondCompleted] { secondCompleted = true; }, false);
  });
  queues.RunBodies();
  queues.Pump();
  EXPECT_FALSE(firstCompleted);
  EXPECT_TRUE(restartAccepted);
  queues.RunBodies();
  queues.Pump();
  EXPECT_TRUE(secondCompleted);
  ASSERT_EQ(matrix.Values().size(), 1U);
  EXPECT_EQ(matrix.Values()[0], (std::vector<float>{10, 10})) << "the restarted run computed its cells";
  // A synchronous run afterwards is not stopped by the old abort.
  Table(matrix, 1, 1);
  matrix.CalcValuesMatrix(false);
  EXPECT_FLOAT_EQ(matrix.Value(0, 0), 10);
}

TEST(DataMatrixAsyncTest, AThrowingBodyIsLoggedAndTheRunStillEnds) {
  TQueues queues;
  queues.ThrowInLoop = true;
  TNorvaneDataMatrix matrix(queues.Executor());
  matrix.Init(nullptr, kAsyncToday);
  // 2000 × 30 × 20 = 1,200,000 is enough for a split over rows, so the body reaches ParallelFor
  // and its throw; the ten entries of the tests above stay far below a million.
  matrix.SetEntries(Hours(2000), {});
  Table(matrix, 30, 20);
  int completed = 0;
  ASSERT_TRUE(matrix.CalcValuesMatrixAsync([&completed] { ++completed; }, false));
  // RunBodies has no catch: the exception has to be stopped inside the body, or it would end this
  // test here. On a real thread an escaping exception would terminate the program.
  queues.RunBodies();
  queues.Pump();
  EXPECT_EQ(completed, 1) << "the completion runs even though the body failed";
  float percent = 0;
  EXPECT_FALSE(matrix.IsAsyncMatrixCalcInProgress(percent));
  queues.ThrowInLoop = false;
  EXPECT_TRUE(matrix.CalcValuesMatrixAsync({}, false)) << "the next run is accepted";
  queues.RunBodies();
  queues.Pump();
}

TEST(DataMatrixAsyncTest, AThrowingBodyWithAPendingRestartRunsTheRestart) {
  TQueues queues;
  queues.ThrowInLoop = true;
  TNorvaneDataMatrix matrix(queues.Executor());
  matrix.Init(nullptr, kAsyncToday);
  matrix.SetEntries(Hours(2000), {});
  Table(matrix, 30, 20);
  ASSERT_TRUE(matrix.CalcValuesMatrixAsync({}, false));
  int restarts = 0;
  matrix.CalcValuesMatrixAsyncAbortAndRestart([&restarts] { ++restarts; });
  queues.RunBodies();
  queues.Pump();
  EXPECT_EQ(restarts, 1);
}

TEST(DataMatrixAsyncTest, ATableWithoutCellsReportsNoProgress) {
  TQueues queues;
  TNorvaneDataMatrix matrix(queues.Executor());
  matrix.Init(nullptr, kAsyncToday);
  // With no entries and no conditions the run is still accepted. There are no cells to take a
  // share of, so the progress afterwards is 0, where a finished table gives 100.
  ASSERT_TRUE(matrix.CalcValuesMatrixAsync({}, false));
  queues.RunBodies();
  queues.Pump();
  float percent = -1;
  EXPECT_FALSE(matrix.IsAsyncMatrixCalcInProgress(percent));
  EXPECT_FLOAT_EQ(percent, 0);
}

TEST(DataMatrixAsyncTest, TheDefaultThreadsComputeTheSameAsTheMainThread) {
  // Real threads; the handler is posted to a queue this test pumps.
  TQueues queues;
  TDataMatrixExecutor executor;
  // The other two members stay unset, which leaves the matrix to use its own threads.
  executor.PostToMain = [&queues](std::function<void()> Call) { queues.Posted.push_back(std::move(Call)); };
  TNorvaneDataMatrix matrix(executor);
  matrix.Init(nullptr, kAsyncToday);
  matrix.SetEntries(Hours(3000), {});
  Table(matrix, 40, 30);
  bool done = false;
  ASSERT_TRUE(matrix.CalcValuesMatrixAsync([&done] { done = true; }, false));
  EXPECT_EQ(matrix.LastRunSplit(), TNorvaneDataMatrix::TRunSplit::OverRows);
  // The thread ends by posting its handler; the next start joins it.
  while (queues.Posted.empty()) std::this_thread::yield();
  queues.Pump();
  ASSERT_TRUE(done);
  TNorvaneDataMatrix reference;
  reference.Init(nullptr, kAsyncToday);
  reference.SetEntries(Hours(3000), {});
  Table(reference, 40, 30);
  reference.CalcValuesMatrix(false);
  // Compared exactly: sums of whole hours up to 3000 have no rounding in a float, so the order of
  // adding cannot matter.
  EXPECT_EQ(matrix.Values(), reference.Values());
}

struct TDispatchCase {
  const char* Name;
  size_t Entries;
  size_t Rows;
  size_t Cols;
  bool Background;
};

class DataMatrixDispatchTest : public testing::TestWithParam<TDispatchCase> {};

TEST_P(DataMatrixDispatchTest, TheExploreViewComputesLargeTablesInTheBackground) {
  const TDispatchCase& c = GetParam();
  EXPECT_EQ(DataMatrixRunInBackground(c.Entries, c.Rows, c.Cols), c.Background);
}

// The product of the three numbers decides, and 5,000,000 itself already counts as large. Without
// rows it is 0, however many entries there are. This limit is separate from the million that
// splits a run.
INSTANTIATE_TEST_SUITE_P(Threshold, DataMatrixDispatchTest,
                         testing::Values(TDispatchCase{"JustBelow", 4999999, 1, 1, false},
                                         TDispatchCase{"Exactly", 5000000, 1, 1, true},
                                         TDispatchCase{"ExactlyByCells", 1000, 50, 100, true},
                                         TDispatchCase{"NoCells", 10000000, 0, 5, false}),
                         [](const testing::TestParamInfo<TDispatchCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon::test
