// The condition record: clearing, building from a tree item or an extra row kind, narrowing,
// widening the sets, and the test of one entry (the inner loop of every cell: no allocation).

#include <algorithm>

#include "model/plan/TNorvaneActStatus.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "views/data/matrix/DataMatrixNodes.h"
#include "views/data/matrix/TNorvaneDataMatrixTypes.h"

namespace quillon {

namespace {

// Status 3 gives 1U << 3 = 8. The set is eight bits wide, so it has room for statuses 0 to 7, the
// range TestEntry checks before it shifts.
constexpr TNorvaneDataMatrix_ActStatusSet StatusBit(TNorvaneActStatus Status)
{
  return static_cast<TNorvaneDataMatrix_ActStatusSet>(1U << static_cast<unsigned>(Status));
}

bool Contains(const TNorvaneDataMatrix_IdSet& Set, int32_t Id)
{
  // Sets are mostly one or a few ids: a short linear look beats the binary search there.
  if (Set.size() <= 8) return std::find(Set.begin(), Set.end(), Id) != Set.end();
  // Needs a sorted Set. An unsorted one would still work up to eight ids through the linear look
  // and then miss ids from the ninth on.
  return std::binary_search(Set.begin(), Set.end(), Id);
}

// Narrows one id set; false when both held ids and none is shared (the condition matches nothing).
bool AndSet(TNorvaneDataMatrix_IdSet& Own, const TNorvaneDataMatrix_IdSet& Other)
{
  // An empty set restricts nothing, so the other side's ids decide: {} narrowed by {3, 5} becomes
  // {3, 5}, and {3, 5} narrowed by {} stays as it is.
  if (Other.empty()) return true;
  if (Own.empty()) {
    Own = Other;
    return true;
  }
  // set_intersection needs both inputs sorted and keeps the result sorted: {1, 3, 5} and {3, 5, 9}
  // give {3, 5}. {1} and {2} leave Own empty, which would read as unrestricted, hence the false
  // result.
  TNorvaneDataMatrix_IdSet both;
  std::set_intersection(Own.begin(), Own.end(), Other.begin(), Other.end(), std::back_inserter(both));
  Own = std::move(both);
  return !Own.empty();
}

// Appends and then normalises: {1, 4} with {2, 4} passes through {1, 4, 2, 4} and ends as {1, 2,
// 4}. An empty Own ends up with just Other's ids.
void OrSet(TNorvaneDataMatrix_IdSet& Own, const TNorvaneDataMatrix_IdSet& Other)
{
  if (Other.empty()) return;
  Own.insert(Own.end(), Other.begin(), Other.end());
  DataMatrixNormalise(Own);
}

// Overwrites the dates instead of narrowing them, so a total reaches past the global period. With
// FutureStarts 45000 and a period of 44990 to 45010, the history total covers 0 to 45000 and the
// future total 45000 to no end.
void ApplyTotalRange(TNorvaneDataMatrix_Condition& Cond, TNorvaneDataMatrix_Special Special, TDateTime FutureStarts)
{
  // Relies on the enum order, in which the three totals are numbered from NDMS_TOTALALL upwards.
  if (Special >= NDMS_TOTALALL) Cond.After = 0;
  if (Special == NDMS_TOTALALL || Special == NDMS_TOTALFUTURE) Cond.Before = kDataMatrixNoEnd;
  if (Special == NDMS_TOTALFUTURE) Cond.After = FutureStarts;
  if (Special == NDMS_TOTALHISTORY) Cond.Before = FutureStarts;
}

}  // namespace

const char* DataMatrixExtraRowName(TNorvaneDataMatrix_ExtraRowType Type)
{
  switch (Type) {
    case DEERT_SUM:
    case DEERT_SUM_COL: return "SUM";
    case DEERT_TOTAL: return "TOTAL in time period";
    case DEERT_TOTALHISTORY: return "TOTAL reported";
    case DEERT_TOTALFUTURE: return "TOTAL scheduled future";
    case DEERT_TOTALALL: return "TOTAL reported and scheduled future";
    case DEERT_ENTRYCOUNT: return "ENTRYCOUNT";
    case DEERT_ENTRYCOUNT_COL: return "ENTRYCOUNT c";
    case DEERT_PLANNED: return "PLANNED";
    case DEERT_ONGOING: return "ONGOING";
    case DEERT_COMPLETEBUTRISK: return "COMPLETED with risk for additional work";
    case DEERT_COMPLETED: return "COMPLETED";
    case DEERT_BILLABLE: return "BILLABLE";
    case DEERT_PROB70: return "UNLIKELY probability of beeing done above 70%";
  }
  // Reached only by a value outside the enum, since each kind returns above.
  return "";
}

const char* DataMatrixGlobalReqName(TNorvaneDataMatrix_GlobalReqType Type)
{
  switch (Type) {
    case NDMGR_PLANNED: return "Require status PLANNED";
    case NDMGR_PLANNED_NO: return "Exclude status PLANNED";
    case NDMGR_ONGOING: return "Require status ONGOING";
    case NDMGR_ONGOING_NO: return "Exclude status ONGOING";
    case NDMGR_COMPLETEBUTRISK: return "Require status COMPLETED with risk for additional work";
    case NDMGR_COMPLETEBUTRISK_NO: return "Exclude status COMPLETED with risk for additional work";
    case NDMGR_COMPLETED: return "Require status COMPLETED";
    case NDMGR_COMPLETED_NO: return "Exclude status COMPLETED";
    case NDMGR_BILLABLE: return "Require property BILLABLE";
    case NDMGR_BILLABLE_NO: return "Exclude property BILLABLE";
    case NDMGR_PROB70: return "Require property UNLIKELY (probability of beeing done above 70%)";
    case NDMGR_PROB70_NO: return "Exclude property UNLIKELY (probability of beeing done above 70%)";
  }
  return "";
}

void DataMatrixNormalise(TNorvaneDataMatrix_IdSet& Set)
{
  std::sort(Set.begin(), Set.end());
  // unique only drops equal neighbours, which is why the sort comes first.
  Set.erase(std::unique(Set.begin(), Set.end()), Set.end());
}

void TNorvaneDataMatrix_Condition::Clear()
{
  After = 0;
  Before = kDataMatrixNoEnd;
  Projects.clear();
  Acts.clear();
  Devs.clear();
  WorkTypes.clear();
  ActState = 0;
  BillableCare = false;
  Probability = 0;
  Special = NDMS_NOTHING;
}

void TNorvaneDataMatrix_Condition::CondFromNode(const std::shared_ptr<INorvanePTNode>& Node,
                                                const INorvaneModelStore* Store)
{
  // Clearing first means that a null node, or a kind without a case below, yields a condition that
  // restricts nothing.
  Clear();
  if (!Node) return;
  switch (Node->GetNodeType()) {
    case NPTNODE_CATEGORY:
      DataMatrixCollectProjectIds(Node, Projects);
      break;
    case NPTNODE_PROJECT:
      Projects = DataMatrixIdSetOf(Node->GetNodeId());
      break;
    case NPTNODE_ACTGROUP:
      DataMatrixCollectActIds(Node, Acts);
      break;
    case NPTNODE_ACT:
      Acts = DataMatrixIdSetOf(Node->GetNodeId());
      break;
    case NPTNODE_DISCRISK:
      DataMatrixCollectActIdsTiedToDiscRisk(DataMatrixProjectOf(Node), *Node, Acts);
      break;
    case NPTNODE_PERSON:
      Devs = DataMatrixIdSetOf(Node->GetNodeId());
      break;
    // A work type also takes its direct children, one level down. Id 7 with children 9 and 3
    // collects {7, 9, 3}, which the normalising turns into the sorted {3, 7, 9} that the lookups
    // and intersections need.
    case NPTNODE_WORKTYPE: {
      const int32_t id = Node->GetNodeId();
      WorkTypes.push_back(id);
      if (Store != nullptr) {
        for (const auto& workType : Store->GetWorkTypeList())
          if (workType && workType->GetParent() == id) WorkTypes.push_back(workType->GetWorkTypeId());
      }
      DataMatrixNormalise(WorkTypes);
      break;
    }
    default:
      break;
  }
}

// For the totals only the kind is set here. Their dates depend on FutureStarts and are filled in
// when AndCondition runs.
void TNorvaneDataMatrix_Condition::CondFromRowType(TNorvaneDataMatrix_ExtraRowType Type)
{
  Clear();
  switch (Type) {
    case DEERT_SUM: Special = NDMS_SUM; break;
    case DEERT_SUM_COL: Special = NDMS_SUM_COL; break;
    case DEERT_TOTAL: break;
    case DEERT_TOTALHISTORY: Special = NDMS_TOTALHISTORY; break;
    case DEERT_TOTALFUTURE: Special = NDMS_TOTALFUTURE; break;
    case DEERT_TOTALALL: Special = NDMS_TOTALALL; break;
    case DEERT_ENTRYCOUNT: Special = NDMS_COUNT; break;
    case DEERT_ENTRYCOUNT_COL: Special = NDMS_COUNT_COL; break;
    case DEERT_PLANNED: ActState = StatusBit(ACTSTATUS_NORMAL); break;
    case DEERT_ONGOING: ActState = StatusBit(ACTSTATUS_ONGOING); break;
    case DEERT_COMPLETEBUTRISK: ActState = StatusBit(ACTSTATUS_COMPLEBUTRISK); break;
    case DEERT_COMPLETED: ActState = StatusBit(ACTSTATUS_COMPLETED); break;
    case DEERT_BILLABLE:
      BillableCare = true;
      Billable = true;
      break;
    // TestEntry compares with >=, so an entry at exactly 0.7F still passes.
    case DEERT_PROB70: Probability = 0.7F; break;
  }
}

// The order matters: the kind is settled first, then the dates are narrowed, then a total's range
// replaces them, and the id sets follow. Narrowing the dates after the range was applied would cut
// the total back to the period.
void TNorvaneDataMatrix_Condition::AndCondition(const TNorvaneDataMatrix_Condition& Cond, TDateTime FutureStarts)
{
  if (Special == NDMS_NOTHING) {
    Special = Cond.Special;
  } else if (Special == NDMS_ZERO || Cond.Special == NDMS_ZERO) {
    Special = NDMS_ZERO;
  } else if (Special != Cond.Special &&
             ((Special == NDMS_TOTALHISTORY && Cond.Special == NDMS_TOTALFUTURE) ||
              (Special == NDMS_TOTALFUTURE && Cond.Special == NDMS_TOTALHISTORY))) {
    // Reported and future meet as a row and a column, for instance. Their date ranges share at
    // most the day FutureStarts, so the pair becomes the whole range instead.
    Special = NDMS_TOTALALL;
  } else if (Cond.Special != NDMS_NOTHING) {
    // A count (3) with a history total (6) stays a count. A plain Cond is kept out because its 0
    // would win the minimum and erase the own kind.
    Special = std::min(Special, Cond.Special);
  }
  // The later start and the earlier end win: 10 to 50 with 20 to 60 gives 20 to 50.
  After = std::max(After, Cond.After);
  Before = std::min(Before, Cond.Before);
  if (Special == NDMS_ZERO) return;
  ApplyTotalRange(*this, Special, FutureStarts);
  // The minimum above kept the count and dropped Cond's total, so the range is taken from
  // Cond.Special. A count narrowed by a future total thus counts entries from FutureStarts on.
  if (Special == NDMS_COUNT || Special == NDMS_COUNT_COL) ApplyTotalRange(*this, Cond.Special, FutureStarts);

  // Every set is narrowed, also after one came out empty.
  const bool projects = AndSet(Projects, Cond.Projects);
  const bool acts = AndSet(Acts, Cond.Acts);
  const bool devs = AndSet(Devs, Cond.Devs);
  const bool workTypes = AndSet(WorkTypes, Cond.WorkTypes);
  // The kind has to record the empty match, because TestEntry would read the emptied set as no
  // restriction. TestEntry ignores Special, so callers must check for NDMS_ZERO themselves.
  if (!(projects && acts && devs && workTypes)) {
    Special = NDMS_ZERO;
    return;
  }
  if (ActState == 0)
    ActState = Cond.ActState;
  else if (Cond.ActState != 0)
    ActState = static_cast<TNorvaneDataMatrix_ActStatusSet>(ActState & Cond.ActState);
  BillableCare = BillableCare || Cond.BillableCare;
  Billable = Billable || Cond.Billable;
  // The stricter floor wins: 0 with 0.7 gives 0.7.
  Probability = std::max(Probability, Cond.Probability);
}

void TNorvaneDataMatrix_Condition::OrConditionSets(const TNorvaneDataMatrix_Condition& Cond)
{
  OrSet(Projects, Cond.Projects);
  OrSet(Acts, Cond.Acts);
  OrSet(Devs, Cond.Devs);
  OrSet(WorkTypes, Cond.WorkTypes);
}

bool TNorvaneDataMatrix_Condition::TestEntry(const TNorvaneExtendedTimeEntryReference& Entry, bool IgnoreGlobal) const
{
  // A non-zero Mark rejects the entry before any other test, unless the caller asks to ignore it.
  if (Entry.Mark != 0 && !IgnoreGlobal) return false;
  if (Entry.Date < After || Entry.Date > Before) return false;
  if (!Acts.empty() && !Contains(Acts, Entry.ActId)) return false;
  if (!Projects.empty() && !Contains(Projects, Entry.PrjId)) return false;
  if (!Devs.empty() && !Contains(Devs, Entry.PersonId)) return false;
  if (!WorkTypes.empty() && !Contains(WorkTypes, Entry.WorkTypeId)) return false;
  if (BillableCare && Entry.Billable != Billable) return false;
  if (ActState != 0) {
    // Keeps the shift below within the eight bits of the set; a negative status cast to unsigned
    // would shift by far too much. With ActState 6 (bits 1 and 2), status 2 passes and status 0
    // fails.
    if (Entry.ActStatus < 0 || Entry.ActStatus > 7) return false;
    if ((ActState & (1U << static_cast<unsigned>(Entry.ActStatus))) == 0) return false;
  }
  return Entry.Probability >= Probability;
}

}  // namespace quillon
