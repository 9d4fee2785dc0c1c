#pragma once

// The values the data matrix is built from: the cell kinds (Special), the fourteen extra rows and
// their display names, the twelve global require/exclude switches, and the condition record that
// every row, column and the global filter is made of.
//
// A condition restricts time entries by date (After <= Date <= Before, both ends included), by id
// sets (project, activity, person, work type; an empty set restricts nothing), by activity status,
// by the billable flag and by a least probability. Conditions are plain values: copying one copies
// its sets. Plain C++, no Qt; any thread may use its own conditions.

#include <array>
#include <bitset>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "model/work/NorvaneTimelineInterface.h"

namespace quillon {

class INorvaneModelStore;

// Values indexed first by column (series), then by row (point).
using TwoDSingleArray = std::vector<std::vector<float>>;

// The largest single-precision value, held as a double: the "no end" of a cleared condition.
inline constexpr TDateTime kDataMatrixNoEnd = static_cast<double>(std::numeric_limits<float>::max());

// What a cell of a row or column of this kind holds. The numeric order matters: narrowing two
// conditions keeps the smaller kind.
enum class TNorvaneDataMatrix_Special : uint8_t {
  NDMS_NOTHING = 0,       // plain sum of hours or cost
  NDMS_SUM = 1,           // row filled afterwards with the sum of the rows above it
  NDMS_SUM_COL = 2,       // column filled afterwards with the sum of the columns to its left
  NDMS_COUNT = 3,         // number of matching entries
  NDMS_COUNT_COL = 4,     // the same, from a column
  NDMS_TOTALALL = 5,      // whole range, reported and future (global dates ignored)
  NDMS_TOTALHISTORY = 6,  // from the beginning up to the future start
  NDMS_TOTALFUTURE = 7,   // from the future start on
  NDMS_ZERO = 8,          // matches nothing
};
using enum TNorvaneDataMatrix_Special;

// The extra rows and columns a page may add beside the tree items.
enum class TNorvaneDataMatrix_ExtraRowType : uint8_t {
  DEERT_SUM = 0,
  DEERT_SUM_COL = 1,
  DEERT_TOTAL = 2,
  DEERT_TOTALHISTORY = 3,
  DEERT_TOTALFUTURE = 4,
  DEERT_TOTALALL = 5,
  DEERT_ENTRYCOUNT = 6,
  DEERT_ENTRYCOUNT_COL = 7,
  DEERT_PLANNED = 8,
  DEERT_ONGOING = 9,
  DEERT_COMPLETEBUTRISK = 10,
  DEERT_COMPLETED = 11,
  DEERT_BILLABLE = 12,
  DEERT_PROB70 = 13,
};
using enum TNorvaneDataMatrix_ExtraRowType;
inline constexpr int kDataMatrixExtraRowCount = 14;
// Bit i: extra row kind i.
using TNorvaneDataMatrix_ExtraRowSet = std::bitset<kDataMatrixExtraRowCount>;

// The display name of an extra row kind.
const char* DataMatrixExtraRowName(TNorvaneDataMatrix_ExtraRowType Type);

// The twelve global switches, in require/exclude pairs.
enum class TNorvaneDataMatrix_GlobalReqType : uint8_t {
  NDMGR_PLANNED = 0,
  NDMGR_PLANNED_NO,
  NDMGR_ONGOING,
  NDMGR_ONGOING_NO,
  NDMGR_COMPLETEBUTRISK,
  NDMGR_COMPLETEBUTRISK_NO,
  NDMGR_COMPLETED,
  NDMGR_COMPLETED_NO,
  NDMGR_BILLABLE,
  NDMGR_BILLABLE_NO,
  NDMGR_PROB70,
  NDMGR_PROB70_NO,
};
using enum TNorvaneDataMatrix_GlobalReqType;
inline constexpr int kDataMatrixGlobalReqCount = 12;
// The checked state of the twelve switches, indexed by TNorvaneDataMatrix_GlobalReqType.
using TNorvaneDataMatrix_GlobalReqArray = std::array<bool, kDataMatrixGlobalReqCount>;
// The caption of a global switch.
const char* DataMatrixGlobalReqName(TNorvaneDataMatrix_GlobalReqType Type);

// A set of ids: sorted, without duplicates; empty restricts nothing.
using TNorvaneDataMatrix_IdSet = std::vector<int32_t>;
// Bit s: activity status s (TNorvaneActStatus 0..4); empty restricts nothing.
using TNorvaneDataMatrix_ActStatusSet = uint8_t;

struct TNorvaneDataMatrix_Condition {
  TNorvaneDataMatrix_Special Special = NDMS_NOTHING;
  TDateTime After = 0;
  TDateTime Before = kDataMatrixNoEnd;
  TNorvaneDataMatrix_IdSet Projects;
  TNorvaneDataMatrix_IdSet Acts;
  TNorvaneDataMatrix_IdSet Devs;
  TNorvaneDataMatrix_IdSet WorkTypes;
  TNorvaneDataMatrix_ActStatusSet ActState = 0;
  bool BillableCare = false;
  bool Billable = false;
  float Probability = 0;

  // Back to "everything": no dates, sets, status, billable care or probability; Billable is kept.
  void Clear();
  // The condition of a tree item (see the matrix's header for the kinds). Store: the work types'
  // parents; may be null (a work type then takes only its own id).
  void CondFromNode(const std::shared_ptr<INorvanePTNode>& Node, const INorvaneModelStore* Store);
  // The condition of an extra row kind.
  void CondFromRowType(TNorvaneDataMatrix_ExtraRowType Type);
  // Narrows this condition by Cond (FutureStarts: today, where the total ranges meet).
  void AndCondition(const TNorvaneDataMatrix_Condition& Cond, TDateTime FutureStarts);
  // Adds Cond's ids to the own sets (union); nothing else changes.
  void OrConditionSets(const TNorvaneDataMatrix_Condition& Cond);
  // Whether Entry passes (Special is not looked at). IgnoreGlobal: the entry's Mark is not looked at.
  bool TestEntry(const TNorvaneExtendedTimeEntryReference& Entry, bool IgnoreGlobal) const;
};

// A set with one id.
inline TNorvaneDataMatrix_IdSet DataMatrixIdSetOf(int32_t Id) { return {Id}; }
// Sorts and removes duplicates.
void DataMatrixNormalise(TNorvaneDataMatrix_IdSet& Set);

}  // namespace quillon
