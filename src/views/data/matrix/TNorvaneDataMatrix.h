#pragma once

// The calculation engine of the data page's Explore view: two date-sorted arrays of time entries in
// memory (the reported work, and the scheduled future work of the current scenario) and, from them,
// a table of hours, cost or entry counts over rows and columns that are conditions (tree items the
// user checked, or extra rows such as "SUM" and "TOTAL reported"), narrowed by one global condition
// (dates, a third tree, twelve require/exclude switches). Besides the table: week and month series,
// the value of one tree item, and the entries behind one cell.
//
// Data: read once through LoadData (or handed in with SetEntries); the matrix holds no connection.
// Entries of projects the user may not see are left out when loading (the ProjectVisible predicate,
// the same rule the project tree applies), so no total, count or drill-down reveals them.
//
// Ranges: "history" is the reported entries dated up to FutureStarts (today, midnight); "future" is
// the scheduled entries dated after it. A cell scans only the entries between two date searches.
//
// Threads: everything runs on the main thread except the bodies of a background run
// (CalcValuesMatrixAsync): they read the arrays and the conditions and write a private buffer that
// the completion swaps into Values on the main thread. While IsAsyncMatrixCalcInProgress is true
// the caller must not change the arrays or the conditions: it aborts and restarts instead. The
// destructor aborts a running run and waits for its thread.
//
// Failures: no operation reports errors; empty arrays give zero cells. A body that throws is logged
// and ends the run like an abort (its handlers still run).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <array>
#include <vector>

#include "views/data/matrix/DataMatrixExecutor.h"
#include "views/data/matrix/TNorvaneDataMatrixTypes.h"

namespace quillon {

class INorvaneModelStore;
class INorvaneDataStore;

using TNorvaneDataMatrix_Entries = std::vector<TNorvaneExtendedTimeEntryReference>;
using TNorvaneDataMatrix_NodeList = std::vector<std::shared_ptr<INorvanePTNode>>;
using TNorvaneDataMatrix_ConditionList = std::vector<TNorvaneDataMatrix_Condition>;

// Whether the Explore view computes a table in the background: (reported + future entries) × rows
// × columns of 5,000,000 or more; smaller tables are computed on the main thread.
inline constexpr int64_t kDataMatrixBackgroundWork = 5000000;
bool DataMatrixRunInBackground(size_t Entries, size_t Rows, size_t Cols);

class TNorvaneDataMatrix final {
 public:
  explicit TNorvaneDataMatrix(TDataMatrixExecutor Executor = {});
  ~TNorvaneDataMatrix();
  TNorvaneDataMatrix(const TNorvaneDataMatrix&) = delete;
  TNorvaneDataMatrix& operator=(const TNorvaneDataMatrix&) = delete;

  // Keeps the store (work types of a work-type node; may be null) and today's date (FutureStarts);
  // clears the names.
  void Init(std::shared_ptr<INorvaneModelStore> DR, TDateTime Today);
  // Reads the reported entries (committed, all) and the future entries of the scenario level from
  // the store, fills the future cost, and drops the entries of projects ProjectVisible refuses
  // (empty: every project is visible). Main thread; the store's queries block.
  void LoadData(INorvaneDataStore& Store, bool History, bool Future, int32_t ScenarioLevel,
                const std::function<bool(int32_t PrjId)>& ProjectVisible);
  // The arrays as given (each sorted by date), for tests and for pages that loaded them elsewhere.
  void SetEntries(TNorvaneDataMatrix_Entries History, TNorvaneDataMatrix_Entries Future);

  // The global dates, switches and the global tree's checked nodes; marks every entry.
  void SetGlobalCondition(TDateTime After, TDateTime Before, const TNorvaneDataMatrix_GlobalReqArray& PropertieReqs,
                          const TNorvaneDataMatrix_NodeList& GlobalChecked);
  // Only the dates; the marks stay.
  void SetGlobalConditionDates(TDateTime After, TDateTime Before);
  // Rows: the checked nodes in display order, then the extra rows in ascending kind order; the same
  // for columns. With nothing on one side it gets the one row "TOTAL in time period"; with nothing
  // on either side both stay empty.
  void MakeMatrixConditions(const TNorvaneDataMatrix_NodeList& RowNodes, TNorvaneDataMatrix_ExtraRowSet ExtraRows,
                            const TNorvaneDataMatrix_NodeList& ColNodes, TNorvaneDataMatrix_ExtraRowSet ExtraCols);
  // Rows and columns given as conditions with their names (names shorter than the conditions are
  // filled with empty texts).
  void SetMatrixConditions(TNorvaneDataMatrix_ConditionList Rows, std::vector<std::string> RowNames,
                           TNorvaneDataMatrix_ConditionList Cols, std::vector<std::string> ColNames);
  // Fills Values on this thread (Cost: cost instead of hours), then the sums.
  void CalcValuesMatrix(bool Cost);
  // Fills the SUM rows and then the SUM columns; running it twice gives the same result.
  void CalcValuesMatrixSums();

  // --- Background runs ---
  // Starts a run and returns at once; false (nothing started, OnComplete never called) while one
  // is in progress. OnComplete runs on the main thread after the new values were swapped in.
  bool CalcValuesMatrixAsync(std::function<void()> OnComplete, bool Cost);
  // Asks the running run to stop and to call Restart (on the main thread, after the run has ended)
  // instead of its completion. Only while a run is in progress.
  void CalcValuesMatrixAsyncAbortAndRestart(std::function<void()> Restart);
  // Whether a run is in progress; PercentLeft = calculated / cells × 100 (0 without cells).
  bool IsAsyncMatrixCalcInProgress(float& PercentLeft) const;
  // How the last run was split (for tests and the benchmark).
  enum class TRunSplit : uint8_t { None, Serial, OverRows, OverColumns };
  TRunSplit LastRunSplit() const { return lastSplit_; }

  // --- Series, single items and cells ---
  // Per series j (narrowed by DefCond, Conds[j] and the global condition) and week: the weeks run
  // from the Monday of the global After's week through the global Before. WeekNames gets "w" and
  // the ISO week number per week (appended).
  void CalcWeekSeries(const TNorvaneDataMatrix_Condition& DefCond, const TNorvaneDataMatrix_ConditionList& Conds,
                      std::vector<std::string>& WeekNames, TwoDSingleArray& WeekValues) const;
  // The same per calendar month (a period ending on the first of a month keeps that day's month).
  // MonthName(month 1..12) gives the short name; January is prefixed with the year minus 2000.
  void CalcMonthSeries(const TNorvaneDataMatrix_Condition& DefCond, const TNorvaneDataMatrix_ConditionList& Conds,
                       std::vector<std::string>& MonthNames, TwoDSingleArray& MonthValues,
                       const std::function<std::string(int Month)>& MonthName = {}) const;
  // Hours of one tree item (activity, person or work type with its children) under the global
  // condition, or with IgnoreGlobal only within the global dates.
  float CalcValueForItem(TNorvanePTNodeType NodeType, int32_t ItemId, bool IgnoreGlobal) const;
  // Indexes of the entries behind the grid cell (Row, Col); Col counts the grid's name column, so
  // column Col - 1 of the matrix. FromFuture: the future array, else the reported one. Ascending.
  std::vector<int32_t> GetMatchingEntries(int32_t Row, int32_t Col, bool FromFuture) const;
  // Cell value of a condition (Cost: cost instead of hours).
  float CellValue(const TNorvaneDataMatrix_Condition& Cond, bool Cost, bool IgnoreGlobal) const;

  // --- State (read by the page; change nothing while a run is in progress) ---
  const TNorvaneDataMatrix_Entries& TimeDataReferenceArray() const { return history_; }
  const TNorvaneDataMatrix_Entries& FutureDataReferenceArray() const { return future_; }
  const std::vector<std::string>& RowNames() const { return rowNames_; }
  const std::vector<std::string>& ColumnNames() const { return columnNames_; }
  // Indexed [column][row].
  const TwoDSingleArray& Values() const { return values_; }
  // The value at (Col, Row), 0 outside the table.
  float Value(size_t Col, size_t Row) const;
  const TNorvaneDataMatrix_ConditionList& RowCond() const { return rowCond_; }
  const TNorvaneDataMatrix_ConditionList& ColCond() const { return colCond_; }
  const TNorvaneDataMatrix_Condition& GlobalCond() const { return globalCond_; }
  TDateTime FutureStarts() const { return futureStarts_; }
  int32_t LastHistoryIndex() const { return lastHistoryIndex_; }
  int32_t FirstFutureIndex() const { return firstFutureIndex_; }
  bool ShowAsCost = false;

 private:
  struct TRun;
  int32_t FindIndex(const TNorvaneDataMatrix_Entries& Entries, bool Last, int32_t Hint, TDateTime Date) const;
  void UpdateIndexes();
  void MarkEntries(TNorvaneDataMatrix_Entries& Entries, bool IsFuture, const TNorvaneDataMatrix_GlobalReqArray& Reqs);
  TNorvaneDataMatrix_Condition WorkCondition(size_t Row, size_t Col) const;
  void FillCell(TwoDSingleArray& Target, size_t Row, size_t Col, bool Cost) const;
  static void Sums(TwoDSingleArray& Target, const TNorvaneDataMatrix_ConditionList& Rows,
                   const TNorvaneDataMatrix_ConditionList& Cols);
  void SizeValues(TwoDSingleArray& Target) const;
  void EndRun(const std::shared_ptr<TRun>& Run);

  TDataMatrixExecutor executor_;
  std::shared_ptr<INorvaneModelStore> dr_;
  TDateTime futureStarts_ = 0;
  TNorvaneDataMatrix_Entries history_;
  TNorvaneDataMatrix_Entries future_;
  int32_t lastHistoryIndex_ = -1;
  int32_t firstFutureIndex_ = 0;
  int32_t cashedAfterDateIndex_ = 0;
  int32_t cashedBeforeDateIndex_ = 0;
  std::vector<std::string> rowNames_;
  std::vector<std::string> columnNames_;
  TwoDSingleArray values_;
  TNorvaneDataMatrix_Condition globalCond_;
  TNorvaneDataMatrix_ConditionList rowCond_;
  TNorvaneDataMatrix_ConditionList colCond_;

  // Background runs. asyncCalcInProgress_, cell counts and restart_ are main-thread state; the
  // abort flag is read by the bodies.
  bool asyncCalcInProgress_ = false;
  int64_t asyncCalcCellCount_ = 0;
  int64_t asyncCalcCalculatedCellCount_ = 0;
  std::atomic<bool> asyncCalcAbort_{false};
  std::function<void()> asyncRestart_;
  std::shared_ptr<TRun> run_;
  TRunSplit lastSplit_ = TRunSplit::None;
  // Hours per activity, person and work type under the global condition (and within only its dates),
  // made by the first CalcValueForItem after a change of the entries or the global condition, so a
  // tree's value column costs one pass over the entries. Main thread.
  struct TItemSums {
    bool Valid = false;
    std::unordered_map<int32_t, float> ByAct;
    std::unordered_map<int32_t, float> ByPerson;
    std::unordered_map<int32_t, float> ByWorkType;
  };
  void BuildItemSums(TItemSums& Sums, bool IgnoreGlobal) const;
  void InvalidateItemSums();
  mutable std::array<TItemSums, 2> itemSums_;
  // Cleared by the destructor: posted handlers of a run check it on the main thread.
  std::shared_ptr<TNorvaneDataMatrix*> alive_;
  std::thread worker_;
};

}  // namespace quillon
