// Background runs of the matrix. A run computes into its own buffer (a copy of Values, so cells it
// does not reach keep their content) on one background thread, over rows or columns in parallel
// when (entries × cells) reaches 1,000,000; the buffer is swapped into Values on the main thread
// before the completion runs. A body that throws is logged and the run still ends through its
// completion or restart handler, so the page never waits for ever.

#include <exception>
#include <string>

#include "core/LogPrint.h"
#include "core/MainThreadDispatcher.h"
#include "views/data/matrix/TNorvaneDataMatrix.h"

namespace quillon {

namespace {

// Entries × cells from which a run is split over the thread pool.
constexpr int64_t kParallelWork = 1000000;

}  // namespace

// What one run owns; the background thread keeps it alive until its end handler was queued.
struct TNorvaneDataMatrix::TRun {
  bool Cost = false;
  TwoDSingleArray Buffer;
  std::function<void()> OnComplete;
};

bool TNorvaneDataMatrix::CalcValuesMatrixAsync(std::function<void()> OnComplete, bool Cost)
{
  if (asyncCalcInProgress_) return false;
  if (worker_.joinable()) worker_.join();  // the previous run's thread has queued its end already
  asyncCalcAbort_ = false;
  asyncRestart_ = nullptr;
  asyncCalcInProgress_ = true;
  const size_t rows = rowCond_.size();
  const size_t cols = colCond_.size();
  asyncCalcCellCount_ = static_cast<int64_t>(rows * cols);
  asyncCalcCalculatedCellCount_ = 0;

  auto run = std::make_shared<TRun>();
  run->Cost = Cost;
  run->OnComplete = std::move(OnComplete);
  run->Buffer = values_;
  SizeValues(run->Buffer);
  run_ = run;

  const int64_t work = static_cast<int64_t>(history_.size() + future_.size()) * asyncCalcCellCount_;
  if (work < kParallelWork)
    lastSplit_ = TRunSplit::Serial;
  else
    lastSplit_ = rows > cols ? TRunSplit::OverRows : TRunSplit::OverColumns;
  const TRunSplit split = lastSplit_;

  auto body = [this, run, split, rows, cols] {
    try {
      if (split == TRunSplit::Serial) {
        for (size_t row = 0; row < rows && !asyncCalcAbort_; ++row)
          for (size_t col = 0; col < cols && !asyncCalcAbort_; ++col) FillCell(run->Buffer, row, col, run->Cost);
      } else {
        const bool overRows = split == TRunSplit::OverRows;
        const auto line = [this, run, overRows, rows, cols](int32_t Index) {
          const auto index = static_cast<size_t>(Index);
          const size_t count = overRows ? cols : rows;
          for (size_t other = 0; other < count; ++other) {
            if (overRows)
              FillCell(run->Buffer, index, other, run->Cost);
            else
              FillCell(run->Buffer, other, index, run->Cost);
            if (asyncCalcAbort_) break;
          }
        };
        const auto lines = static_cast<int32_t>(overRows ? rows : cols);
        if (executor_.ParallelFor)
          executor_.ParallelFor(lines, line);
        else
          DataMatrixParallelFor(lines, line);
      }
      Sums(run->Buffer, rowCond_, colCond_);
    } catch (const std::exception& Error) {
      LogPrint(std::string("TNorvaneDataMatrix: background calculation failed: ") + Error.what(), LogPrintLevel_Error);
      asyncCalcAbort_ = true;
    } catch (...) {
      LogPrint("TNorvaneDataMatrix: background calculation failed", LogPrintLevel_Error);
      asyncCalcAbort_ = true;
    }
    EndRun(run);
  };
  if (executor_.StartBackground)
    executor_.StartBackground(std::move(body));
  else
    worker_ = std::thread(std::move(body));
  return true;
}

void TNorvaneDataMatrix::EndRun(const std::shared_ptr<TRun>& Run)
{
  // Background thread. The handler runs on the main thread and finds the matrix through alive_
  // (cleared by the destructor there), so a closed page never receives it.
  std::weak_ptr<TNorvaneDataMatrix*> alive = alive_;
  auto handler = [alive, Run] {
    const auto holder = alive.lock();
    TNorvaneDataMatrix* self = holder ? *holder : nullptr;
    if (self == nullptr || self->run_ != Run) return;
    self->run_ = nullptr;
    self->asyncCalcInProgress_ = false;
    const bool aborted = self->asyncCalcAbort_.exchange(false);
    if (aborted && self->asyncRestart_) {
      // The aborted run's values are not shown: the restart computes them anew.
      auto restart = std::move(self->asyncRestart_);
      self->asyncRestart_ = nullptr;
      restart();
      return;
    }
    self->values_ = std::move(Run->Buffer);
    self->asyncCalcCalculatedCellCount_ = self->asyncCalcCellCount_;
    if (Run->OnComplete) Run->OnComplete();
  };
  if (executor_.PostToMain)
    executor_.PostToMain(std::move(handler));
  else
    PostToMainThread(std::move(handler));
}

void TNorvaneDataMatrix::CalcValuesMatrixAsyncAbortAndRestart(std::function<void()> Restart)
{
  asyncRestart_ = std::move(Restart);
  asyncCalcAbort_ = true;
}

bool TNorvaneDataMatrix::IsAsyncMatrixCalcInProgress(float& PercentLeft) const
{
  PercentLeft = asyncCalcCellCount_ > 0
                    ? static_cast<float>(asyncCalcCalculatedCellCount_) / static_cast<float>(asyncCalcCellCount_) * 100.0F
                    : 0.0F;
  return asyncCalcInProgress_;
}

}  // namespace quillon
