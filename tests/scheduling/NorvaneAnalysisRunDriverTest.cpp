/*
 * Checks how NorvaneAnalysis_StartRun hands out work, orders its progress notices and ends, for
 * runs made of single items and for runs made of batches of chunks. The fixture builds a request
 * whose functions record into its own members; a test changes some fields, starts the run, pumps
 * the dispatcher and compares the recorded notices, stored values and failures. No notice is
 * recorded before the test pumps, because delivery goes through the installed ManualDispatcher.
 * Tests with the inline executor can compare the exact order of notices, while the threaded ones
 * first wait for the end notice and then for the coordinator.
 */
#include "scheduling/NorvaneAnalysisRunDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/MainThreadDispatcher.h"
#include "scheduling/NorvaneAnalysisMath.h"

namespace quillon {
namespace {

// Runs the coordinator inline; worker jobs inline too, or refused after the first Accept jobs.
class TestExecutor final : public INorvaneSchedulerExecutor {
 public:
  explicit TestExecutor(int Accept = 1000) : accept_(Accept) {}
  void Run(std::function<void()> Job) override {
    // The count goes up before the job runs, because the coordinator's job calls Run again for its
    // workers from inside this call. With accept_ = 1 the coordinator is call 0 and passes, while
    // the first worker is call 1 and is refused.
    if (calls_++ >= accept_) throw std::runtime_error("no thread");
    Job();
  }

 private:
  int accept_;
  int calls_ = 0;
};

class NorvaneAnalysisRunDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dispatcher = std::make_shared<ManualDispatcher>();
    MainThreadDispatcher::Install(dispatcher);
  }
  void TearDown() override { MainThreadDispatcher::Install(nullptr); }

  // A run over ItemCount items whose results land in stored[k] (on the main thread).
  TNorvaneAnalysisRunRequest Request(int32_t ItemCount) {
    // -1 marks an item without a result; stored results are k * 10, so 0 is a real result for item
    // 0.
    stored.assign(static_cast<size_t>(ItemCount), -1);
    TNorvaneAnalysisRunRequest fields;
    fields.ItemCount = ItemCount;
    fields.WorkerCount = 2;
    fields.IsAborted = [this] { return aborted.load(); };
    // The work has two halves: this function computes, and the function it returns writes the
    // result later, when the dispatcher is pumped. TestItem below works the same way.
    fields.Reference = [this] { return std::function<void()>([this] { referenceApplied = true; }); };
    fields.TestItem = [this](int32_t k) {
      return std::function<void()>([this, k] { stored[static_cast<size_t>(k)] = k * 10; });
    };
    fields.Callback = [this](float value) {
      // A notice arrives only after its results are stored.
      if (value >= 0 && value < kNorvaneScheduler_ProgressDone) {
        EXPECT_EQ(stored[static_cast<size_t>(value)], value * 10);
      }
      if (value == kNorvaneAnalysis_ProgressReferenceDone) {
        EXPECT_TRUE(referenceApplied);
      }
      notices.push_back(value);
    };
    // Keeps the number of notices at the moment the end is delivered. A value above 0 tells the
    // threaded tests that the run has ended, and equality with the final count shows that no
    // notice came later.
    fields.OnEndDelivered = [this] { endDelivered = notices.size(); };
    fields.OnFailure = [this](const std::string& what) { failures.push_back(what); };
    fields.OnCoordinatorEnd = [this] { ++coordinatorEnds; };
    fields.Executor = std::make_shared<TestExecutor>();
    return fields;
  }

  std::shared_ptr<ManualDispatcher> dispatcher;
  std::vector<int32_t> stored;
  std::vector<float> notices;
  std::vector<std::string> failures;
  std::atomic<bool> aborted{false};
  std::atomic<int> coordinatorEnds{0};
  bool referenceApplied = false;
  size_t endDelivered = 0;
};

TEST_F(NorvaneAnalysisRunDriverTest, NoticesComeInOrderAndOnlyOnTheMainThread) {
  NorvaneAnalysis_StartRun(Request(3));
  EXPECT_TRUE(notices.empty());  // queued, not run inline
  dispatcher->Pump();
  EXPECT_EQ(notices, (std::vector<float>{-1, 0, 1, 2, kNorvaneScheduler_ProgressDone}));
  EXPECT_EQ(endDelivered, notices.size());
  EXPECT_EQ(coordinatorEnds.load(), 1);
  EXPECT_TRUE(failures.empty());
}

TEST_F(NorvaneAnalysisRunDriverTest, AnEmptyListStillRunsTheReference) {
  NorvaneAnalysis_StartRun(Request(0));
  dispatcher->Pump();
  EXPECT_EQ(notices, (std::vector<float>{-1, kNorvaneScheduler_ProgressDone}));
}

TEST_F(NorvaneAnalysisRunDriverTest, AFailingWorkerStoresNothingForItsItemAndTheRunReportsIt) {
  TNorvaneAnalysisRunRequest fields = Request(3);
  fields.TestItem = [this](int32_t k) -> std::function<void()> {
    if (k == 1) throw std::runtime_error("INTERNAL ERROR: No Free Node");
    return [this, k] { stored[static_cast<size_t>(k)] = k * 10; };
  };
  NorvaneAnalysis_StartRun(std::move(fields));
  dispatcher->Pump();
  // The first worker died at item 1; the second took item 2.
  EXPECT_EQ(notices, (std::vector<float>{-1, 0, 2, kNorvaneAnalysis_ProgressFailed, kNorvaneScheduler_ProgressDone}));
  EXPECT_EQ(stored, (std::vector<int32_t>{0, -1, 20}));
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_NE(failures[0].find("No Free Node"), std::string::npos);
  EXPECT_EQ(coordinatorEnds.load(), 1);
}

TEST_F(NorvaneAnalysisRunDriverTest, AFailingReferenceEndsTheRunWithAFailureNotice) {
  TNorvaneAnalysisRunRequest fields = Request(2);
  int tests = 0;
  // The return type is spelled out because a lambda that only throws would otherwise return void
  // and not fit the field.
  fields.Reference = []() -> std::function<void()> { throw std::runtime_error("Too deep DiscRisk nesting"); };
  fields.TestItem = [&tests](int32_t) { ++tests; return std::function<void()>([] {}); };
  NorvaneAnalysis_StartRun(std::move(fields));
  dispatcher->Pump();
  EXPECT_EQ(notices, (std::vector<float>{kNorvaneAnalysis_ProgressFailed, kNorvaneScheduler_ProgressDone}));
  EXPECT_EQ(tests, 0);
  EXPECT_EQ(failures.size(), 1U);
  EXPECT_EQ(coordinatorEnds.load(), 1);
}

TEST_F(NorvaneAnalysisRunDriverTest, WorkersThatCannotStartEndTheRunInsteadOfHangingIt) {
  TNorvaneAnalysisRunRequest fields = Request(2);
  fields.Executor = std::make_shared<TestExecutor>(1);  // the coordinator only
  NorvaneAnalysis_StartRun(std::move(fields));
  dispatcher->Pump();
  // The reference needs no worker job, so its -1 still arrives. Each of the two refused workers
  // adds an entry to failures, but they share a single failed notice.
  EXPECT_EQ(notices, (std::vector<float>{-1, kNorvaneAnalysis_ProgressFailed, kNorvaneScheduler_ProgressDone}));
  EXPECT_EQ(failures.size(), 2U);
}

TEST_F(NorvaneAnalysisRunDriverTest, AnAbortedRunStoresNothingMoreAndStillEnds) {
  TNorvaneAnalysisRunRequest fields = Request(4);
  fields.TestItem = [this](int32_t k) -> std::function<void()> {
    if (k == 1) aborted = true;  // the abort arrives while item 1 is tested
    return [this, k] { stored[static_cast<size_t>(k)] = k * 10; };
  };
  NorvaneAnalysis_StartRun(std::move(fields));
  dispatcher->Pump();
  // Item 0 was finished before the abort and is still delivered, although the pump comes after it.
  // Item 1 did return a store function, but that function is not run.
  EXPECT_EQ(notices, (std::vector<float>{-1, 0, kNorvaneScheduler_ProgressDone}));
  EXPECT_EQ(stored, (std::vector<int32_t>{0, -1, -1, -1}));
  EXPECT_TRUE(failures.empty());
}

TEST_F(NorvaneAnalysisRunDriverTest, WorkerThreadsDeliverEveryItemOnce) {
  TNorvaneAnalysisRunRequest fields = Request(40);
  fields.WorkerCount = 4;
  fields.Executor = nullptr;  // a thread each
  NorvaneAnalysis_StartRun(std::move(fields));
  // The run goes on in other threads, so the test keeps pumping until the end notice is in or the
  // limit is reached. It then spins until the coordinator has ended, because the request's
  // functions point into this fixture.
  ASSERT_TRUE(dispatcher->PumpUntil([this] { return endDelivered > 0; }, 20000));
  while (coordinatorEnds.load() == 0) std::this_thread::yield();
  ASSERT_EQ(notices.size(), 42U);
  EXPECT_EQ(notices.front(), -1);
  EXPECT_EQ(notices.back(), kNorvaneScheduler_ProgressDone);
  // A set drops repeats, so 40 different values among the 40 notices between first and last mean
  // that no item came twice.
  const std::set<float> items(notices.begin() + 1, notices.end() - 1);
  EXPECT_EQ(items.size(), 40U);
}

// A batch run of Batches batches of Chunks chunks, two items per batch: batch 0 brings the
// reference notice; a batch's notices check that every chunk of it has run.
class NorvaneAnalysisBatchRunTest : public NorvaneAnalysisRunDriverTest {
 protected:
  TNorvaneAnalysisRunRequest BatchRequest(int32_t Batches, int32_t Chunks) {
    TNorvaneAnalysisRunRequest fields = Request(Batches * 2);
    fields.Reference = nullptr;
    fields.TestItem = nullptr;
    fields.BatchCount = Batches;
    fields.ChunksPerBatch = Chunks;
    // Atomics can be neither copied nor moved, so the vector is made at its full size, with each
    // count at 0, and moved in as a whole.
    chunksRun = std::vector<std::atomic<int32_t>>(static_cast<size_t>(Batches));
    // Counts the runners made, so that a test can hold them against the number of workers. Chunk 1
    // throws rather than chunk 0, so a failing batch can already have run one chunk.
    fields.MakeChunkRunner = [this] {
      ++runners;
      return std::function<void(int32_t, int32_t)>([this](int32_t Batch, int32_t Chunk) {
        if (Batch == failingBatch && Chunk == 1) throw std::runtime_error("INTERNAL ERROR: No Free Node");
        ++chunksRun[static_cast<size_t>(Batch)];
      });
    };
    fields.FinishBatch = [this, Chunks](int32_t Batch) {
      TNorvaneAnalysisRunRequest::TBatchOutcome outcome;
      EXPECT_EQ(chunksRun[static_cast<size_t>(Batch)].load(), Chunks) << "batch " << Batch;
      if (Batch == 0) outcome.Notices.emplace_back(kNorvaneAnalysis_ProgressReferenceDone, [this] { referenceApplied = true; });
      // Batch b covers items 2b and 2b + 1, so batch 1 brings 2 and 3.
      for (int32_t k = Batch * 2; k < Batch * 2 + 2; ++k) {
        outcome.Notices.emplace_back(static_cast<float>(k), [this, k] { stored[static_cast<size_t>(k)] = k * 10; });
      }
      return outcome;
    };
    return fields;
  }

  std::vector<std::atomic<int32_t>> chunksRun;
  std::atomic<int32_t> runners{0};
  // -1 matches no batch, so nothing throws unless a test sets it. It is read when a chunk runs,
  // not when the request is built.
  int32_t failingBatch = -1;
};

TEST_F(NorvaneAnalysisBatchRunTest, WorkerThreadsFinishTheBatchesInOrderWithTheReferenceFirst) {
  TNorvaneAnalysisRunRequest fields = BatchRequest(5, 7);
  fields.WorkerCount = 4;
  fields.Executor = nullptr;  // a thread each
  NorvaneAnalysis_StartRun(std::move(fields));
  ASSERT_TRUE(dispatcher->PumpUntil([this] { return endDelivered > 0; }, 20000));
  while (coordinatorEnds.load() == 0) std::this_thread::yield();
  EXPECT_EQ(notices, (std::vector<float>{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, kNorvaneScheduler_ProgressDone}));
  EXPECT_LE(runners.load(), 4);
  EXPECT_TRUE(failures.empty());
}

TEST_F(NorvaneAnalysisBatchRunTest, AChunkThatThrowsEndsTheRunAfterTheBatchesAlreadyFinished) {
  failingBatch = 1;
  NorvaneAnalysis_StartRun(BatchRequest(3, 3));  // one worker after the other, inline
  dispatcher->Pump();
  // Batch 0 brought items 0 and 1 before batch 1 failed. Unlike in a run of single items, nothing
  // after the failure is delivered, and the second worker adds no failure of its own.
  EXPECT_EQ(notices, (std::vector<float>{-1, 0, 1, kNorvaneAnalysis_ProgressFailed, kNorvaneScheduler_ProgressDone}));
  EXPECT_EQ(stored, (std::vector<int32_t>{0, 10, -1, -1, -1, -1}));
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_NE(failures[0].find("No Free Node"), std::string::npos);
  EXPECT_EQ(coordinatorEnds.load(), 1);
}

TEST_F(NorvaneAnalysisBatchRunTest, AnAbortStopsHandingOutChunksAndStillEnds) {
  TNorvaneAnalysisRunRequest fields = BatchRequest(3, 2);
  fields.MakeChunkRunner = [this] {
    // Batch 1 stops after one of its two chunks and must not be finished: the chunk count check in
    // FinishBatch would see 1 instead of 2.
    return std::function<void(int32_t, int32_t)>([this](int32_t Batch, int32_t) {
      ++chunksRun[static_cast<size_t>(Batch)];
      if (Batch == 1) aborted = true;  // the abort arrives while batch 1 runs
    });
  };
  NorvaneAnalysis_StartRun(std::move(fields));
  dispatcher->Pump();
  EXPECT_EQ(notices, (std::vector<float>{-1, 0, 1, kNorvaneScheduler_ProgressDone}));
  EXPECT_EQ(chunksRun[2].load(), 0);
  EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace quillon
