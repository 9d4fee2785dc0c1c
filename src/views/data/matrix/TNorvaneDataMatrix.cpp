// Loading, the global condition and its marks, the row and column conditions, the cells, the sums,
// the series, one item's value and a cell's entries. A cell costs one scan of the entries between
// two date searches; nothing inside the scan allocates.

#include "views/data/matrix/TNorvaneDataMatrix.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "model/plan/TNorvaneActStatus.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/TNorvaneFutureData.h"
#include "model/work/TNorvaneReportedData.h"
#include "scheduling/NorvaneTimelineFunctions.h"
#include "views/data/matrix/DataMatrixNodes.h"

namespace quillon {

namespace {

// The F suffix matters: 0.7F lies slightly below the double 0.7, so a probability held as a float
// 0.7 would fail a >= test against the double. With a float constant, exactly 0.7 counts as
// likely.
constexpr float kLikelyProbability = 0.7F;

bool IsStatus(const TNorvaneExtendedTimeEntryReference& Entry, TNorvaneActStatus Status)
{
  return Entry.ActStatus == static_cast<int32_t>(Status);
}

// Months outside 1 to 12 give an empty name instead of reading past the table: 1 gives "Jan", 0
// and 13 give "".
std::string DefaultMonthName(int Month)
{
  static const char* const kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return Month >= 1 && Month <= 12 ? kNames[Month - 1] : std::string();
}

}  // namespace

// alive_ points to a heap cell that holds this object's address. A handler that shares the cell
// can outlive the matrix and still see whether it exists.
TNorvaneDataMatrix::TNorvaneDataMatrix(TDataMatrixExecutor Executor)
    : executor_(std::move(Executor)), alive_(std::make_shared<TNorvaneDataMatrix*>(this))
{
}

// The order matters. The abort flag goes first so that a running body can stop early, then the
// cell is emptied so that posted handlers find nullptr. The join comes last, because the bodies
// read members that must outlive them and destroying a joinable std::thread ends the program.
TNorvaneDataMatrix::~TNorvaneDataMatrix()
{
  asyncCalcAbort_ = true;
  *alive_ = nullptr;
  if (worker_.joinable()) worker_.join();
}

// Call this before the entries are loaded: SetEntries derives the last history and first future
// index from futureStarts_, and nothing here recomputes them.
void TNorvaneDataMatrix::Init(std::shared_ptr<INorvaneModelStore> DR, TDateTime Today)
{
  dr_ = std::move(DR);
  futureStarts_ = DateOf(Today);
  rowNames_.clear();
  columnNames_.clear();
}

// Gathers both arrays in local copies and hands them to SetEntries at the end, so an exception
// from a store query leaves the current entries as they were. The marks are not computed here, and
// the switches are not kept: call SetGlobalCondition afterwards to mark the new entries.
void TNorvaneDataMatrix::LoadData(INorvaneDataStore& Store, bool History, bool Future, int32_t ScenarioLevel,
                                  const std::function<bool(int32_t PrjId)>& ProjectVisible)
{
  // An empty predicate hides nothing; calling an empty std::function would throw, hence the test
  // before the call.
  const auto hidden = [&ProjectVisible](const TNorvaneExtendedTimeEntryReference& Entry) {
    return ProjectVisible && !ProjectVisible(Entry.PrjId);
  };
  // Starting from copies keeps the side that was not requested: with History false, the present
  // history goes back into SetEntries unchanged.
  TNorvaneDataMatrix_Entries history = history_;
  TNorvaneDataMatrix_Entries future = future_;
  if (History) {
    history.clear();
    // The array was cleared above, so a store without reported data leaves it empty instead of
    // keeping old entries.
    if (const auto reported = Store.GetReportedData()) reported->GetExtendedReferenceArray(0, 0, 0, 0, history, 0, 0, false);
    std::erase_if(history, hidden);
  }
  if (Future) {
    future.clear();
    if (const auto planned = Store.GetFutureData()) {
      planned->GetExtendedReferenceArray(ScenarioLevel, future);
      NorvaneTimelineApplyHourCostsExtended(future, Store);
      // Future entries get one uniform state that MarkEntries relies on: normal status, so that
      // "planned" switches match them, and probability 0, so that they never reach the likely
      // threshold.
      for (auto& entry : future) {
        entry.IsFuture = true;
        entry.ActStatus = static_cast<int32_t>(ACTSTATUS_NORMAL);
        entry.Probability = 0;
      }
    }
    std::erase_if(future, hidden);
  }
  SetEntries(std::move(history), std::move(future));
}

// Both arrays must be sorted by date, since the boundary walks below and the date searches depend
// on it.
void TNorvaneDataMatrix::SetEntries(TNorvaneDataMatrix_Entries History, TNorvaneDataMatrix_Entries Future)
{
  history_ = std::move(History);
  future_ = std::move(Future);
  InvalidateItemSums();
  // Walks back from the end to the last entry dated up to futureStarts_. With dates 10, 11, 15 and
  // a boundary of 12 it goes from index 2 to 1. An empty array leaves -1, which makes every scan
  // of the history end at once.
  lastHistoryIndex_ = static_cast<int32_t>(history_.size()) - 1;
  while (lastHistoryIndex_ > 0 && history_[static_cast<size_t>(lastHistoryIndex_)].Date > futureStarts_)
    --lastHistoryIndex_;
  // Skips scheduled entries dated on or before the boundary, because the history covers those
  // days. With dates 12, 13, 14, 15 and a boundary of 12 the future starts at index 1.
  firstFutureIndex_ = 0;
  const auto futureCount = static_cast<int32_t>(future_.size());
  while (firstFutureIndex_ < futureCount - 2 && future_[static_cast<size_t>(firstFutureIndex_)].Date <= futureStarts_)
    ++firstFutureIndex_;
  UpdateIndexes();
}

int32_t TNorvaneDataMatrix::FindIndex(const TNorvaneDataMatrix_Entries& Entries, bool Last, int32_t Hint,
                                      TDateTime Date) const
{
  // The shared search answers -1 for a single entry; here that entry is scanned and tested.
  if (Entries.size() == 1) return 0;
  return NorvaneTimelineFindIndexByDate(std::span<const TNorvaneExtendedTimeEntryReference>(Entries), Last, Hint, Date);
}

// Stores the positions of the global dates as starting hints for later searches. Each date is
// looked up in the array CellValue would search for it: up to futureStarts_ the history, after it
// the future. A negative answer becomes 0.
void TNorvaneDataMatrix::UpdateIndexes()
{
  const auto& afterArray = globalCond_.After <= futureStarts_ ? history_ : future_;
  const auto& beforeArray = globalCond_.Before <= futureStarts_ ? history_ : future_;
  cashedAfterDateIndex_ = std::max(0, FindIndex(afterArray, false, cashedAfterDateIndex_, globalCond_.After));
  cashedBeforeDateIndex_ = std::max(0, FindIndex(beforeArray, true, cashedBeforeDateIndex_, globalCond_.Before));
}

// MarkEntries reads no dates, so the marks stay valid; only the item sums and the search hints
// depend on the period.
void TNorvaneDataMatrix::SetGlobalConditionDates(TDateTime After, TDateTime Before)
{
  globalCond_.After = After;
  globalCond_.Before = Before;
  InvalidateItemSums();
  UpdateIndexes();
}

// Combines the switches and the global id sets into one flag per entry, so that they need not be
// evaluated again for each cell. Mark 1 means the entry fails at least one requirement or hits at
// least one exclusion.
void TNorvaneDataMatrix::MarkEntries(TNorvaneDataMatrix_Entries& Entries, bool IsFuture,
                                     const TNorvaneDataMatrix_GlobalReqArray& Reqs)
{
  TNorvaneDataMatrix_ActStatusSet require = 0;
  TNorvaneDataMatrix_ActStatusSet exclude = 0;
  // One bit per status value. The statuses used here must stay within 0 to 7, the range statusIn
  // accepts.
  const auto bit = [](TNorvaneActStatus Status) {
    return static_cast<TNorvaneDataMatrix_ActStatusSet>(1U << static_cast<unsigned>(Status));
  };
  // Reads the exclude switch at Req + 1, so in the enum each status's exclude switch must directly
  // follow its require switch. Reordering the enum would silently swap meanings.
  const auto pair = [&](TNorvaneDataMatrix_GlobalReqType Req, TNorvaneActStatus Status) {
    if (Reqs[static_cast<size_t>(Req)]) require |= bit(Status);
    if (Reqs[static_cast<size_t>(Req) + 1]) exclude |= bit(Status);
  };
  pair(NDMGR_PLANNED, ACTSTATUS_NORMAL);
  pair(NDMGR_ONGOING, ACTSTATUS_ONGOING);
  pair(NDMGR_COMPLETEBUTRISK, ACTSTATUS_COMPLEBUTRISK);
  pair(NDMGR_COMPLETED, ACTSTATUS_COMPLETED);
  const bool billableReq = Reqs[static_cast<size_t>(NDMGR_BILLABLE)];
  const bool billableNo = Reqs[static_cast<size_t>(NDMGR_BILLABLE_NO)];
  const bool probReq = Reqs[static_cast<size_t>(NDMGR_PROB70)];
  const bool probNo = Reqs[static_cast<size_t>(NDMGR_PROB70_NO)];
  const bool anySet = !globalCond_.Projects.empty() || !globalCond_.Acts.empty() || !globalCond_.Devs.empty() ||
                      !globalCond_.WorkTypes.empty();
  // An empty set matches nothing here; whether there is any restriction at all is decided by
  // anySet. The binary search needs the ids in ascending order.
  const auto inSet = [](const TNorvaneDataMatrix_IdSet& Set, int32_t Id) {
    return !Set.empty() && std::binary_search(Set.begin(), Set.end(), Id);
  };
  const auto statusIn = [](TNorvaneDataMatrix_ActStatusSet Set, int32_t Status) {
    return Status >= 0 && Status <= 7 && (Set & (1U << static_cast<unsigned>(Status))) != 0;
  };
  for (auto& entry : Entries) {
    // Ongoing work does not count as likely, whatever its probability.
    const bool likely = entry.Probability >= kLikelyProbability && !IsStatus(entry, ACTSTATUS_ONGOING);
    bool marked = false;
    // Required statuses are alternatives: with planned and ongoing both required, an entry with
    // either one passes.
    if (require != 0 && !statusIn(require, entry.ActStatus)) marked = true;
    if (billableReq && !entry.Billable) marked = true;
    // Requiring likely work marks every future entry, while the opposite switch below leaves
    // future entries alone.
    if (probReq && (IsFuture || entry.Probability < kLikelyProbability || IsStatus(entry, ACTSTATUS_ONGOING)))
      marked = true;
    // The four sets are joined by "or". With project 3 and person 7 checked, an entry of project 3
    // by person 9 passes, and one of project 4 by person 9 is marked.
    if (anySet && !(inSet(globalCond_.Projects, entry.PrjId) || inSet(globalCond_.Acts, entry.ActId) ||
                    inSet(globalCond_.Devs, entry.PersonId) || inSet(globalCond_.WorkTypes, entry.WorkTypeId)))
      marked = true;
    if (statusIn(exclude, entry.ActStatus)) marked = true;
    if (billableNo && entry.Billable) marked = true;
    if (probNo && !IsFuture && likely) marked = true;
    // Written for both outcomes, so marks from an earlier condition disappear.
    entry.Mark = marked ? 1 : 0;
  }
}

// The id sets must be complete before MarkEntries runs, because it reads them from globalCond_.
// The item sums and hints are renewed last, as they depend on the new condition.
void TNorvaneDataMatrix::SetGlobalCondition(TDateTime After, TDateTime Before,
                                            const TNorvaneDataMatrix_GlobalReqArray& PropertieReqs,
                                            const TNorvaneDataMatrix_NodeList& GlobalChecked)
{
  globalCond_.After = After;
  globalCond_.Before = Before;
  globalCond_.Projects.clear();
  globalCond_.Acts.clear();
  globalCond_.Devs.clear();
  globalCond_.WorkTypes.clear();
  // The sets of all checked nodes are united, so each further node widens the selection instead of
  // narrowing it.
  for (const auto& node : GlobalChecked) {
    TNorvaneDataMatrix_Condition cond;
    cond.CondFromNode(node, dr_.get());
    globalCond_.OrConditionSets(cond);
  }
  // The switches act through the entries' marks, so these fields of the global condition are set
  // to neutral values.
  globalCond_.ActState = 0;
  globalCond_.BillableCare = false;
  globalCond_.Probability = 0;
  globalCond_.Special = NDMS_NOTHING;
  MarkEntries(history_, false, PropertieReqs);
  MarkEntries(future_, true, PropertieReqs);
  InvalidateItemSums();
  UpdateIndexes();
}

void TNorvaneDataMatrix::MakeMatrixConditions(const TNorvaneDataMatrix_NodeList& RowNodes,
                                              TNorvaneDataMatrix_ExtraRowSet ExtraRows,
                                              const TNorvaneDataMatrix_NodeList& ColNodes,
                                              TNorvaneDataMatrix_ExtraRowSet ExtraCols)
{
  rowCond_.clear();
  colCond_.clear();
  rowNames_.clear();
  columnNames_.clear();
  const bool noRows = RowNodes.empty() && ExtraRows.none();
  const bool noCols = ColNodes.empty() && ExtraCols.none();
  // Leaves both sides empty; Values keeps its old content until the next calculation resizes it.
  if (noRows && noCols) return;
  if (noRows) ExtraRows.set(static_cast<size_t>(DEERT_TOTAL));
  if (noCols) ExtraCols.set(static_cast<size_t>(DEERT_TOTAL));
  // Adds a condition and its name in the same step, so that index i means the same row or column
  // in both lists. Extra rows come after the nodes, which lets a SUM row find the node rows above
  // it.
  const auto fill = [this](const TNorvaneDataMatrix_NodeList& Nodes, TNorvaneDataMatrix_ExtraRowSet Extra,
                           TNorvaneDataMatrix_ConditionList& Conds, std::vector<std::string>& Names) {
    for (const auto& node : Nodes) {
      TNorvaneDataMatrix_Condition cond;
      cond.CondFromNode(node, dr_.get());
      Conds.push_back(std::move(cond));
      Names.push_back(GetMatrixNodeName(node));
    }
    for (int kind = 0; kind < kDataMatrixExtraRowCount; ++kind) {
      if (!Extra.test(static_cast<size_t>(kind))) continue;
      const auto type = static_cast<TNorvaneDataMatrix_ExtraRowType>(kind);
      TNorvaneDataMatrix_Condition cond;
      cond.CondFromRowType(type);
      Conds.push_back(std::move(cond));
      Names.emplace_back(DataMatrixExtraRowName(type));
    }
  };
  fill(RowNodes, ExtraRows, rowCond_, rowNames_);
  fill(ColNodes, ExtraCols, colCond_, columnNames_);
}

void TNorvaneDataMatrix::SetMatrixConditions(TNorvaneDataMatrix_ConditionList Rows, std::vector<std::string> RowNames,
                                             TNorvaneDataMatrix_ConditionList Cols, std::vector<std::string> ColNames)
{
  rowCond_ = std::move(Rows);
  colCond_ = std::move(Cols);
  rowNames_ = std::move(RowNames);
  columnNames_ = std::move(ColNames);
  // Keeps names and conditions equally long, which also cuts off surplus names.
  rowNames_.resize(rowCond_.size());
  columnNames_.resize(colCond_.size());
}

bool DataMatrixRunInBackground(size_t Entries, size_t Rows, size_t Cols)
{
  // Multiplies as doubles because the integer product could overflow. 50,000 entries with 10 rows
  // and 10 columns give exactly 5,000,000 and run in the background; 49,999 entries give 4,999,900
  // and do not.
  const double work = static_cast<double>(Entries) * static_cast<double>(Rows) * static_cast<double>(Cols);
  return work >= static_cast<double>(kDataMatrixBackgroundWork);
}

// Splits the period at futureStarts_ and adds up both parts. With a boundary of 100, a period of
// 90 to 110 scans history and future, 90 to 100 only history, and 101 to 110 only future.
float TNorvaneDataMatrix::CellValue(const TNorvaneDataMatrix_Condition& Cond, bool Cost, bool IgnoreGlobal) const
{
  if (Cond.Special == NDMS_ZERO) return 0;
  // For counting conditions each matching entry adds 1, and Cost has no effect.
  const bool count = Cond.Special == NDMS_COUNT || Cond.Special == NDMS_COUNT_COL;
  float sum = 0;
  const auto scan = [&](const TNorvaneDataMatrix_Entries& Entries, int32_t First, int32_t Last) {
    // Clamps the end to the array and treats a negative start as no match, so empty arrays and
    // failed searches add nothing.
    Last = std::min(Last, static_cast<int32_t>(Entries.size()) - 1);
    if (First < 0 || First > Last) return;
    for (int32_t i = First; i <= Last; ++i) {
      const auto& entry = Entries[static_cast<size_t>(i)];
      // The date searches only narrow the range; each entry still has to pass the full condition.
      if (!Cond.TestEntry(entry, IgnoreGlobal)) continue;
      sum += count ? 1.0F : (Cost ? entry.Cost : entry.Work);
    }
  };
  if (futureStarts_ >= Cond.After) {
    const int32_t first = FindIndex(history_, false, cashedAfterDateIndex_, Cond.After);
    // A period reaching beyond the boundary takes the history up to its precomputed end, which
    // saves a search.
    const int32_t last = Cond.Before > futureStarts_ ? lastHistoryIndex_
                                                     : FindIndex(history_, true, cashedBeforeDateIndex_, Cond.Before);
    scan(history_, first, last);
  }
  if (Cond.Before > futureStarts_) {
    // If the period began in the history, the future part starts at its first entry; otherwise the
    // start date is searched in the future array.
    const int32_t first = futureStarts_ >= Cond.After ? firstFutureIndex_
                                                      : FindIndex(future_, false, cashedAfterDateIndex_, Cond.After);
    const int32_t last = FindIndex(future_, true, cashedBeforeDateIndex_, Cond.Before);
    scan(future_, first, last);
  }
  return sum;
}

// Narrows an unrestricted condition by the global, row and column conditions in turn. The indexes
// are not checked and must lie within the condition lists.
TNorvaneDataMatrix_Condition TNorvaneDataMatrix::WorkCondition(size_t Row, size_t Col) const
{
  TNorvaneDataMatrix_Condition work;
  work.AndCondition(globalCond_, futureStarts_);
  work.AndCondition(rowCond_[Row], futureStarts_);
  work.AndCondition(colCond_[Col], futureStarts_);
  return work;
}

// Reads no other cell and writes only its own element, so the order in which cells are filled does
// not matter. Target must already have its size.
void TNorvaneDataMatrix::FillCell(TwoDSingleArray& Target, size_t Row, size_t Col, bool Cost) const
{
  const TNorvaneDataMatrix_Condition work = WorkCondition(Row, Col);
  // Sum cells depend on other cells and stay untouched until Sums runs.
  if (work.Special == NDMS_SUM || work.Special == NDMS_SUM_COL) return;
  Target[Col][Row] = CellValue(work, Cost, false);
}

// Resizing keeps existing numbers, and only new elements start at 0. Old values do no harm, as
// FillCell overwrites ordinary cells and Sums the sum cells.
void TNorvaneDataMatrix::SizeValues(TwoDSingleArray& Target) const
{
  Target.resize(colCond_.size());
  for (auto& column : Target) column.resize(rowCond_.size(), 0.0F);
}

void TNorvaneDataMatrix::CalcValuesMatrix(bool Cost)
{
  SizeValues(values_);
  // Main thread: nothing aborts this loop (a background run has its own buffer and flag handling).
  for (size_t row = 0; row < rowCond_.size(); ++row)
    for (size_t col = 0; col < colCond_.size(); ++col) FillCell(values_, row, col, Cost);
  CalcValuesMatrixSums();
}

// Rows go first, so that a SUM column also adds the finished SUM rows. For rows 1, 2 and 3, 4 the
// SUM row becomes 4, 6 and the SUM column 3, 7, 10. Each sum starts at 0 instead of adding to the
// old cell, so repeating the call changes nothing.
void TNorvaneDataMatrix::Sums(TwoDSingleArray& Target, const TNorvaneDataMatrix_ConditionList& Rows,
                              const TNorvaneDataMatrix_ConditionList& Cols)
{
  for (size_t row = 0; row < Rows.size(); ++row) {
    if (Rows[row].Special != NDMS_SUM) continue;
    for (auto& column : Target) {
      float sum = 0;
      // Adds every row above, whatever its kind, so an earlier total or SUM row is included too.
      for (size_t above = 0; above < row && above < column.size(); ++above) sum += column[above];
      if (row < column.size()) column[row] = sum;
    }
  }
  for (size_t col = 0; col < Cols.size() && col < Target.size(); ++col) {
    if (Cols[col].Special != NDMS_SUM_COL) continue;
    for (size_t row = 0; row < Target[col].size(); ++row) {
      float sum = 0;
      for (size_t left = 0; left < col; ++left) sum += row < Target[left].size() ? Target[left][row] : 0.0F;
      Target[col][row] = sum;
    }
  }
}

void TNorvaneDataMatrix::CalcValuesMatrixSums() { Sums(values_, rowCond_, colCond_); }

// Checks against the table itself, not the conditions, since those may have changed after the last
// calculation.
float TNorvaneDataMatrix::Value(size_t Col, size_t Row) const
{
  if (Col >= values_.size() || Row >= values_[Col].size()) return 0;
  return values_[Col][Row];
}

// Values are replaced but names are appended, so pass an empty WeekNames if the two are to line
// up.
void TNorvaneDataMatrix::CalcWeekSeries(const TNorvaneDataMatrix_Condition& DefCond,
                                        const TNorvaneDataMatrix_ConditionList& Conds,
                                        std::vector<std::string>& WeekNames, TwoDSingleArray& WeekValues) const
{
  const TDateTime firstMonday = StartOfWeek(DateOf(globalCond_.After));
  // Every week from the Monday of After's week through the week that holds Before.
  int64_t weeks = 0;
  // A Before earlier than the first Monday gives no weeks. A Before 13 days after it gives
  // floor(13 / 7) + 1 = 2, and one on the Monday itself gives 1.
  if (globalCond_.Before >= firstMonday)
    weeks = static_cast<int64_t>(std::floor((std::min(globalCond_.Before, 2958465.0) - firstMonday) / 7.0)) + 1;
  WeekValues.assign(Conds.size(), std::vector<float>(static_cast<size_t>(weeks), 0.0F));
  for (int64_t k = 0; k < weeks; ++k)
    WeekNames.push_back("w" + std::to_string(IsoWeekOf(IncDay(firstMonday, 7 * k)).week));
  for (size_t j = 0; j < Conds.size(); ++j) {
    TNorvaneDataMatrix_Condition work = DefCond;
    work.AndCondition(Conds[j], futureStarts_);
    work.AndCondition(globalCond_, futureStarts_);
    for (int64_t k = 0; k < weeks; ++k) {
      const TDateTime monday = IncDay(firstMonday, 7 * k);
      // Each week sets its own dates on the combined condition, replacing whatever DefCond and
      // Conds[j] brought in. The global dates clip the outer weeks: with After on a Wednesday, the
      // first week starts there.
      work.After = std::max(monday, globalCond_.After);
      work.Before = std::min(IncDay(monday, 6), globalCond_.Before);
      // The series take hours or cost from the member ShowAsCost, whereas the table gets a
      // parameter.
      WeekValues[j][static_cast<size_t>(k)] = CellValue(work, ShowAsCost, false);
    }
  }
}

// A period from 15 January to 1 March gives three months: the first covers 15 to 31 January, the
// last only 1 March.
void TNorvaneDataMatrix::CalcMonthSeries(const TNorvaneDataMatrix_Condition& DefCond,
                                         const TNorvaneDataMatrix_ConditionList& Conds,
                                         std::vector<std::string>& MonthNames, TwoDSingleArray& MonthValues,
                                         const std::function<std::string(int Month)>& MonthName) const
{
  std::vector<TDateTime> firsts;
  const TDateTime end = std::min(globalCond_.Before, 2958465.0);
  // A period that ends on the first of a month (at midnight) keeps that day, so its month counts.
  for (TDateTime first = StartOfMonth(DateOf(globalCond_.After)); end >= first; first = IncMonth(first, 1))
    firsts.push_back(first);
  for (const TDateTime first : firsts) {
    const DateTimeFields fields = DecodeDateTime(first);
    std::string name = MonthName ? MonthName(fields.month) : DefaultMonthName(fields.month);
    // The year appears only at January: January 2025 becomes "25 Jan".
    if (fields.month == 1) name = std::to_string(fields.year - 2000) + " " + name;
    MonthNames.push_back(std::move(name));
  }
  MonthValues.assign(Conds.size(), std::vector<float>(firsts.size(), 0.0F));
  for (size_t j = 0; j < Conds.size(); ++j) {
    TNorvaneDataMatrix_Condition work = DefCond;
    work.AndCondition(Conds[j], futureStarts_);
    work.AndCondition(globalCond_, futureStarts_);
    for (size_t k = 0; k < firsts.size(); ++k) {
      work.After = std::max(firsts[k], globalCond_.After);
      work.Before = std::min(EndOfMonth(firsts[k]), globalCond_.Before);
      MonthValues[j][k] = CellValue(work, ShowAsCost, false);
    }
  }
}

// Call this after every change to the entries or the global condition, or CalcValueForItem returns
// old sums. The maps are emptied only when they are rebuilt.
void TNorvaneDataMatrix::InvalidateItemSums()
{
  for (auto& sums : itemSums_) sums.Valid = false;
}

void TNorvaneDataMatrix::BuildItemSums(TItemSums& Sums, bool IgnoreGlobal) const
{
  // An entry passes the item's condition exactly when it passes the condition without that
  // kind's set and carries the item's id: one pass per kind fills every item's sum.
  TNorvaneDataMatrix_Condition base;
  // IgnoreGlobal keeps only the global dates and leaves the rest of the condition at its defaults.
  if (IgnoreGlobal) {
    base.After = globalCond_.After;
    base.Before = globalCond_.Before;
  } else {
    base = globalCond_;
  }
  Sums.ByAct.clear();
  Sums.ByPerson.clear();
  Sums.ByWorkType.clear();
  // The map key stands in for the item's own set, so that set is removed; for activities the
  // project set goes as well.
  TNorvaneDataMatrix_Condition forAct = base;
  forAct.Projects.clear();
  forAct.Acts.clear();
  TNorvaneDataMatrix_Condition forPerson = base;
  forPerson.Devs.clear();
  TNorvaneDataMatrix_Condition forWorkType = base;
  forWorkType.WorkTypes.clear();
  const auto scan = [&](const TNorvaneDataMatrix_Entries& Entries, int32_t First, int32_t Last) {
    Last = std::min(Last, static_cast<int32_t>(Entries.size()) - 1);
    // A negative First means the search found nothing and stops the loop before its first step.
    for (int32_t i = std::max(First, 0); First >= 0 && i <= Last; ++i) {
      const auto& entry = Entries[static_cast<size_t>(i)];
      if (forAct.TestEntry(entry, IgnoreGlobal)) Sums.ByAct[entry.ActId] += entry.Work;
      if (forPerson.TestEntry(entry, IgnoreGlobal)) Sums.ByPerson[entry.PersonId] += entry.Work;
      if (forWorkType.TestEntry(entry, IgnoreGlobal)) Sums.ByWorkType[entry.WorkTypeId] += entry.Work;
    }
  };
  // The same two ranges a cell of these dates scans.
  if (futureStarts_ >= base.After) {
    const int32_t first = FindIndex(history_, false, cashedAfterDateIndex_, base.After);
    const int32_t last = base.Before > futureStarts_ ? lastHistoryIndex_
                                                     : FindIndex(history_, true, cashedBeforeDateIndex_, base.Before);
    scan(history_, first, last);
  }
  if (base.Before > futureStarts_) {
    const int32_t first = futureStarts_ >= base.After ? firstFutureIndex_
                                                      : FindIndex(future_, false, cashedAfterDateIndex_, base.After);
    const int32_t last = FindIndex(future_, true, cashedBeforeDateIndex_, base.Before);
    scan(future_, first, last);
  }
  // Set last, so that an exception during the scan leaves the sums marked as not usable.
  Sums.Valid = true;
}

// Activities, persons and work types are answered from cached sums, which the first call after a
// change builds. The method is const but writes that cache, so it must not run on several threads
// at once.
float TNorvaneDataMatrix::CalcValueForItem(TNorvanePTNodeType NodeType, int32_t ItemId, bool IgnoreGlobal) const
{
  if (NodeType != NPTNODE_ACT && NodeType != NPTNODE_PERSON && NodeType != NPTNODE_WORKTYPE) {
    // No restriction of its own: the condition's whole value.
    TNorvaneDataMatrix_Condition work;
    if (IgnoreGlobal) {
      work.After = globalCond_.After;
      work.Before = globalCond_.Before;
    } else {
      work = globalCond_;
    }
    return CellValue(work, false, IgnoreGlobal);
  }
  TItemSums& sums = itemSums_[IgnoreGlobal ? 1 : 0];
  if (!sums.Valid) BuildItemSums(sums, IgnoreGlobal);
  // Uses find because operator[] would add an empty entry for each unknown id; items without hours
  // give 0.
  const auto get = [](const std::unordered_map<int32_t, float>& Map, int32_t Id) {
    const auto found = Map.find(Id);
    return found != Map.end() ? found->second : 0.0F;
  };
  if (NodeType == NPTNODE_ACT) return get(sums.ByAct, ItemId);
  if (NodeType == NPTNODE_PERSON) return get(sums.ByPerson, ItemId);
  // A work type counts with the work types directly below it.
  TNorvaneDataMatrix_IdSet ids{ItemId};
  // Only direct children are added, not their children. Without a store the work type counts
  // alone.
  if (dr_) {
    for (const auto& workType : dr_->GetWorkTypeList())
      if (workType && workType->GetParent() == ItemId) ids.push_back(workType->GetWorkTypeId());
  }
  DataMatrixNormalise(ids);
  float sum = 0;
  // Each id in the list adds its sum, so a repeated id would count its hours twice.
  for (const int32_t id : ids) sum += get(sums.ByWorkType, id);
  return sum;
}

// The results are positions in the whole history or future array, not offsets into the scanned
// part, so they can index the array directly.
std::vector<int32_t> TNorvaneDataMatrix::GetMatchingEntries(int32_t Row, int32_t Col, bool FromFuture) const
{
  std::vector<int32_t> result;
  // Column 0 is the name column and has no entries; Col 1 stands for colCond_[0]. Negative values
  // are refused before the casts to size_t, which would turn them into huge indexes.
  if (Row < 0 || Col < 1 || static_cast<size_t>(Row) >= rowCond_.size() ||
      static_cast<size_t>(Col - 1) >= colCond_.size())
    return result;
  TNorvaneDataMatrix_Condition work = globalCond_;
  work.AndCondition(colCond_[static_cast<size_t>(Col - 1)], futureStarts_);
  work.AndCondition(rowCond_[static_cast<size_t>(Row)], futureStarts_);
  const auto& entries = FromFuture ? future_ : history_;
  // Uses the same boundary between history and future as the cells, but runs through the whole
  // side without a date search.
  const int32_t first = FromFuture ? firstFutureIndex_ : 0;
  const int32_t last = FromFuture ? static_cast<int32_t>(entries.size()) - 1 : lastHistoryIndex_;
  for (int32_t i = std::max(0, first); i <= last && static_cast<size_t>(i) < entries.size(); ++i)
    if (work.TestEntry(entries[static_cast<size_t>(i)], false)) result.push_back(i);
  return result;
}

}  // namespace quillon
