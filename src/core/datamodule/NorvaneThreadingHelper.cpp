/*
 * Runs a callback over an integer range in parallel, with detached threads for the leading batches
 * and the calling thread for the last one. The range is split first, then the caller and its
 * threads share one heap-held run state: a latch, the callback and two flags. One flag tells
 * running batches to start no further index, the other tells the caller that a batch thread
 * failed. The caller reads the failure flag only after the latch wait, because batch threads set
 * it before they count down.
 */
#include "core/datamodule/NorvaneThreadingHelper.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "core/CountDownLatch.h"
#include "core/LogPrint.h"

namespace quillon {

namespace {

// Shared by the caller and its batch threads; the last one to let go frees it.
struct TBatchRun {
  // The latch starts at the full batch count, the caller's own batch included, so the caller has
  // to count down too.
  TBatchRun(int32_t batches, std::function<void(int32_t)> procedure) : latch(batches), proc(std::move(procedure)) {}
  CountDownLatch latch;
  const std::function<void(int32_t)> proc;
  // Set when the caller stops waiting (time-out) or its own batch failed: no further index is started.
  std::atomic<bool> cancelled{false};
  // A batch thread's Proc raised.
  std::atomic<bool> failed{false};
};

void RunRange(TBatchRun& run, TNorvaneBatchRange range) {
  // The 64-bit counter lets the loop end when Last is the largest int32_t, where a 32-bit
  // increment would overflow.
  for (int64_t i = range.First; i <= range.Last; ++i) {
    // Checked before each index, so a cancel never interrupts a call already in progress.
    if (run.cancelled.load(std::memory_order_acquire)) return;
    run.proc(static_cast<int32_t>(i));
  }
}

std::string ExceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Body of a batch thread: a failure is recorded and logged, never lost; the count-down always runs.
void RunBatchThread(const std::shared_ptr<TBatchRun>& run, TNorvaneBatchRange range) {
  try {
    RunRange(*run, range);
  } catch (...) {
    run->failed.store(true, std::memory_order_release);
    LogPrint("Exception in NorvaneTHreadingHelper_RunBatchInThread [" + std::to_string(range.First) + ", " +
                 std::to_string(range.Last) + "]: " + ExceptionText(std::current_exception()),
             LogPrintLevel_Error);
  }
  // Runs after a failure as well; without it the caller would sit out the whole time-out.
  run->latch.CountDown();
}

}  // namespace

std::vector<TNorvaneBatchRange> NorvaneThreadingHelper_SplitBatches(int32_t First, int32_t Last, int32_t MinBatchSize,
                                                                    int32_t ProcessorCount) {
  std::vector<TNorvaneBatchRange> batches;
  if (Last < First) return batches;
  // Widened before subtracting, since the span of two int32_t values may not fit in 32 bits.
  const int64_t span = static_cast<int64_t>(Last) - First;
  const int64_t minBatch = std::max<int64_t>(1, MinBatchSize);
  const int64_t processors = std::max<int64_t>(1, ProcessorCount);
  // With 0…9 and minimum 5, 9 / 5 gives one batch; 0…10 gives two, [0,4] and [5,10]. A single
  // index has span 0 and still gets one batch.
  const int64_t count = std::max<int64_t>(1, std::min(span / minBatch, processors));
  const int64_t length = span / count;
  batches.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i + 1 < count; ++i) {
    batches.push_back({static_cast<int32_t>(First + length * i), static_cast<int32_t>(First + length * (i + 1) - 1)});
  }
  // Takes the division's remainder plus the inclusive end, so it is the longest batch.
  batches.push_back({static_cast<int32_t>(First + length * (count - 1)), Last});
  return batches;
}

int32_t NorvaneThreadingHelper_ProcessorCount() {
  const unsigned processors = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown.
  return processors == 0 ? 1 : static_cast<int32_t>(std::min<unsigned>(processors, 1u << 16));
}

bool NorvaneTHreadingHelper_RunBatchInThread(int32_t First, int32_t Last, int32_t MinBatchSize,
                                             const std::function<void(int32_t)>& Proc, uint32_t TimeOut) {
  return NorvaneTHreadingHelper_RunBatchInThread(First, Last, MinBatchSize, Proc, TimeOut,
                                                 NorvaneThreadingHelper_ProcessorCount());
}

bool NorvaneTHreadingHelper_RunBatchInThread(int32_t First, int32_t Last, int32_t MinBatchSize,
                                             const std::function<void(int32_t)>& Proc, uint32_t TimeOut,
                                             int32_t ProcessorCount) {
  const std::vector<TNorvaneBatchRange> batches =
      NorvaneThreadingHelper_SplitBatches(First, Last, MinBatchSize, ProcessorCount);
  if (batches.empty()) return true;

  auto run = std::make_shared<TBatchRun>(static_cast<int32_t>(batches.size()), Proc);
  for (size_t i = 0; i + 1 < batches.size(); ++i) {
    try {
      // Both captures are copies, because the thread may outlive this call and its local batch
      // list.
      std::thread([run, range = batches[i]] { RunBatchThread(run, range); }).detach();
    } catch (const std::system_error&) {
      // No thread to be had: the batch runs here instead, with the same failure handling.
      RunBatchThread(run, batches[i]);
    }
  }

  std::exception_ptr callerError;
  try {
    RunRange(*run, batches.back());
  } catch (...) {
    // Held back so the other batches are waited for first; cancelling makes them stop after their
    // current index.
    callerError = std::current_exception();
    run->cancelled.store(true, std::memory_order_release);
  }
  run->latch.CountDown();

  // The time-out starts counting only here, after the caller's own batch, so the whole call can
  // last longer than TimeOut.
  const bool finished = run->latch.Wait(static_cast<int64_t>(TimeOut));
  if (!finished) {
    run->cancelled.store(true, std::memory_order_release);
    LogPrint("NorvaneTHreadingHelper_RunBatchInThread Timeout: " + std::to_string(run->latch.Count()) +
                 " batches unfinished after " + std::to_string(TimeOut) + " ms",
             LogPrintLevel_Error);
  }
  // The caller's exception takes precedence over a false result, even after a time-out.
  if (callerError) std::rethrow_exception(callerError);
  return finished && !run->failed.load(std::memory_order_acquire);
}

}  // namespace quillon
