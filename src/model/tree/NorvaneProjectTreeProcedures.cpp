// The free procedures of the unit NorvaneProjectTreeInterfaces: names and path texts,
// the order of children, reached milestones, scheduling-error sums, clearing of scheduled dates,
// the priority-point flags and the discrete-risk maps.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvanePTWalk.h"
#include "model/tree/NorvaneProjectTree.h"

namespace quillon {

namespace {

using ptwalk::ActRow;
using ptwalk::DepRow;
using ptwalk::DiscRiskRow;
using ptwalk::ExtActRow;
using ptwalk::HasRow;
using ptwalk::IsLive;
using ptwalk::IsRowDeleted;
using ptwalk::MilestoneRow;

// Yields null when the node has no row or its row is of another type, so callers test the result
// instead of checking the node's kind first. The pointer is borrowed and lends no ownership.
template <class Row>
const Row* RowOf(const INorvanePTNode& node) {
  return dynamic_cast<const Row*>(node.GetNodeItem().get());
}

// False also for a node without a project row. SumErrors and UpdateMilestonesReached rely on this
// to leave such a project and its whole subtree untouched.
bool IsActiveProject(const INorvanePTNode& node) {
  const auto* row = RowOf<INorvaneProjectsItem>(node);
  if (row == nullptr) return false;
  const TNorvaneProjectStatus status = row->GetPrjStatus();
  return status == PRJSTATUS_ACTIVE || status == PRJSTATUS_ONGOING;
}

// The children of a node (empty when it has none), as a copy that survives changes of the list.
TNorvanePTNodeList ChildrenOf(INorvanePTNode& node) {
  TNorvanePTNodeList* list = node.Children();
  return list != nullptr ? *list : TNorvanePTNodeList{};
}

// --- Text order by UTF-16 code units ---

// The UTF-16 code units of a UTF-8 text (malformed bytes taken as Latin-1).
std::u16string Utf16(const std::string& text) {
  std::u16string out;
  // One byte per unit is always enough: sequences of one to three bytes give one unit and those of
  // four give at most two.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    uint32_t cp = c;
    size_t length = 1;
    // The lead byte tells the length of the sequence and contributes its low bits. Bytes below
    // 0xC0, plain ASCII among them, keep the defaults and stand for themselves.
    if (c >= 0xF0) {
      length = 4;
      cp = c & 0x07;
    } else if (c >= 0xE0) {
      length = 3;
      cp = c & 0x0F;
    } else if (c >= 0xC0) {
      length = 2;
      cp = c & 0x1F;
    }
    if (length > 1) {
      // A sequence cut off by the end of the text gives up only its lead byte, taken at its own
      // value. This keeps the loop below from reading past the end, and the bytes after it are
      // decoded in their own turns.
      if (i + length > text.size()) {
        length = 1;
        cp = c;
      } else {
        // Each further byte adds six bits. For E2 82 AC the lead byte gives 0x02, then 0x02 << 6 |
        // 0x02 is 0x82, and 0x82 << 6 | 0x2C is 0x20AC.
        for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      }
    }
    // Code points above the 16-bit range become a surrogate pair. For 0x1F600 the remainder is
    // 0xF600, whose upper bits give 0xD83D and whose low ten bits give 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += length;
  }
  return out;
}

// Ordinal comparison by UTF-16 code units, case-sensitive: the difference of the first differing
// units, or of the lengths.
int32_t CompareOrdinal(const std::string& left, const std::string& right) {
  // Comparing the bytes directly would give another order: U+1F600 starts with the unit 0xD83D and
  // so sorts before U+FF5E here, while its UTF-8 bytes sort after.
  const std::u16string l = Utf16(left);
  const std::u16string r = Utf16(right);
  const size_t n = std::min(l.size(), r.size());
  for (size_t i = 0; i < n; ++i) {
    // Both units are at most 0xFFFF, so the difference fits in the signed result.
    if (l[i] != r[i]) return static_cast<int32_t>(l[i]) - static_cast<int32_t>(r[i]);
  }
  // When one text is the beginning of the other, the shorter one comes first.
  return static_cast<int32_t>(l.size()) - static_cast<int32_t>(r.size());
}

// CompareProjectTreeNodes uses these ranks only when the left node is neither empty, root,
// category nor project, so among siblings they mostly order the contents of projects and groups:
// activities, then groups, then external activities and so on.
int32_t NodeTypeSortRank(TNorvanePTNodeType type) {
  switch (type) {
    case NPTNODE_EMPTY:
    case NPTNODE_ROOT: return 0;
    case NPTNODE_CATEGORY: return 1;
    case NPTNODE_PROJECT: return 2;
    case NPTNODE_ACT: return 3;
    case NPTNODE_ACTGROUP: return 4;
    case NPTNODE_EXTACT: return 5;
    case NPTNODE_DISCRISK: return 6;
    case NPTNODE_MILESTONE: return 7;
    case NPTNODE_DEPENDENCY: return 8;
    case NPTNODE_PERSON: return 9;
    case NPTNODE_WORKTYPE: return 10;
    case NPTNODE_HOURCOST: return 11;
  }
  // A kind outside the list sorts behind all the ranked ones.
  return 999;
}

bool IsStartPoint(const INorvanePTNode& node) {
  if (node.GetNodeType() != NPTNODE_MILESTONE) return false;
  const auto* row = RowOf<INorvaneMilestonesItem>(node);
  return row != nullptr && row->GetStartpoint();
}

// A stable merge sort that stays inside the list whatever the comparison answers (the tree's order
// is not a strict weak order across kinds that are never siblings, such as a project and an
// activity).
void MergeSort(TNorvanePTNodeList& list) {
  const size_t n = list.size();
  // Nothing to order, and the list is left as it is.
  if (n < 2) return;
  TNorvanePTNodeList buffer(n);
  // Sorted runs of the given width are merged in pairs and the width doubles. A list of five takes
  // three passes, with widths 1, 2 and 4.
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t low = 0; low < n; low += 2 * width) {
      // Both limits are cut to the list size. With five nodes and width 2 the last pair starts at
      // 4, so mid and high are both 5 and the lone node is simply carried over.
      const size_t mid = std::min(low + width, n);
      const size_t high = std::min(low + 2 * width, n);
      size_t i = low;
      size_t j = mid;
      size_t k = low;
      while (i < mid && j < high) {
        // Right first only when it is strictly before the left one: equal keys keep their order.
        if (CompareProjectTreeNodes(list[j].get(), list[i].get()) < 0) {
          // Only pointers already placed in the buffer are moved from; the two still to be
          // compared are intact in the list.
          buffer[k++] = std::move(list[j++]);
        } else {
          buffer[k++] = std::move(list[i++]);
        }
      }
      while (i < mid) buffer[k++] = std::move(list[i++]);
      while (j < high) buffer[k++] = std::move(list[j++]);
    }
    // Each pass fills every slot of the buffer, so after the swap the list holds all nodes again
    // and the buffer holds the emptied pointers for the next pass.
    list.swap(buffer);
  }
}

// --- Scheduling errors ---

float CombineErrors(float a, float b) {
  // Two non-negative values add up, but a negative one takes over and the smaller value wins, so
  // positive errors cannot cancel it. 2 and 3 give 5, 2 and -1 give -1, and -1 and -4 give -4.
  if (a >= 0 && b >= 0) return a + b;
  return std::min(a, b);
}

// Walks depth first, folds the errors below the node into sum and tells whether some activity or
// external activity reached has a nonzero error. Groups and projects also store their own
// subtotal. With errors 1.5 and -2 in a group, own goes 0, 1.5, -2; a project that already stands
// at 3 then becomes -2.
bool SumErrors(INorvanePTNode& node, float& sum) {
  switch (node.GetNodeType()) {
    case NPTNODE_ACT:
    case NPTNODE_EXTACT: {
      if (!HasRow(node)) return false;
      const float error =
          node.GetNodeType() == NPTNODE_ACT ? ActRow(node).GetSchedulerError() : ExtActRow(node).GetSchedulerError();
      sum = CombineErrors(sum, error);
      // The answer depends on this error alone and not on the sum, which may already be nonzero
      // from earlier siblings.
      return error != 0;
    }
    case NPTNODE_ACTGROUP: {
      const auto& row = static_cast<INorvanePTActGroupNode&>(node).GetActGroupItem();
      float own = 0;
      bool any = false;
      // The loop goes on after the first error found, because each child's call also stores
      // subtotals and adds to own.
      for (const auto& child : ChildrenOf(node)) {
        if (child && SumErrors(*child, own)) any = true;
      }
      if (row) row->SetSchedulerError(own);
      sum = CombineErrors(sum, own);
      return any;
    }
    case NPTNODE_PROJECT: {
      // An inactive project adds nothing, and the sums stored in it and in its groups stay as they
      // were.
      if (!IsActiveProject(node)) return false;
      const auto& row = static_cast<INorvanePTProjectNode&>(node).GetProjectItem();
      float own = 0;
      bool any = false;
      for (const auto& child : ChildrenOf(node)) {
        if (child && SumErrors(*child, own)) any = true;
      }
      if (row) row->SetSchedulerError(own);
      sum = CombineErrors(sum, own);
      return any;
    }
    case NPTNODE_ROOT:
    case NPTNODE_CATEGORY: {
      // Root and categories store no subtotal here, so the children add straight to the caller's
      // sum.
      bool any = false;
      for (const auto& child : ChildrenOf(node)) {
        if (child && SumErrors(*child, sum)) any = true;
      }
      return any;
    }
    default: return false;
  }
}

// --- Priority-point flags ---

void LogMissingSource(const INorvanePTDependencyNode& dep) {
  LogPrint("Dep.GetSource = nil for DependencyId " + std::to_string(dep.GetNodeId()), LogPrintLevel_Verbose);
}

// MarkConnectedToPrioPoint: every activity from which the node can be reached backwards gets the
// flag (through every dependency but those from a risk's failure; deleted ones too). Seen is shared
// by the walks from all priority points: a node walked once adds nothing when walked again.
void MarkConnectedToPrioPoint(INorvanePTDependentNode& start, ptwalk::TNorvanePTNodeSet& seen) {
  // An explicit stack instead of recursion, so a long chain of dependencies does not use up the
  // call stack.
  std::vector<INorvanePTDependentNode*> pending{&start};
  while (!pending.empty()) {
    INorvanePTDependentNode* node = pending.back();
    pending.pop_back();
    // Seen also ends the walk on cycles, since a node is expanded only at its first visit.
    if (!seen.Insert(node)) continue;
    if (node->GetNodeType() == NPTNODE_ACT && HasRow(*node)) {
      const auto& row = static_cast<INorvanePTActNode*>(node)->GetActItem();
      // A flag already set ends this branch. A leftover from an earlier run would cut off
      // everything behind it, which is why UpdateConnectedToPrioPoint clears the flags before the
      // walks.
      if (row->GetIsConnectedToPrioPoint()) continue;
      row->SetIsConnectedToPrioPoint(true);
    }
    const TNorvanePTDependencyList& incoming = node->TargetDependenciesList();
    // Pushed in reverse, so the first dependency of the list is popped and followed first.
    for (auto it = incoming.rbegin(); it != incoming.rend(); ++it) {
      const INorvanePTDependencyNode* dep = it->get();
      // Only the presence of the row is required here; unlike the walk below, this one does not
      // ask IsLive.
      if (dep == nullptr || DepRow(*dep) == nullptr) continue;
      if (DepRow(*dep)->GetSourceType() == DEPENDENCY_RISKFAILED) continue;
      INorvanePTDependentNode* source = dep->SourceNode();
      if (source == nullptr) {
        LogMissingSource(*dep);
        continue;
      }
      pending.push_back(source);
    }
  }
}

// MarkConnectedToBeScheduled: activities and milestones that a priority point waits for get the
// flag; a finished activity ends the walk, a resolved risk lets it pass only when it failed (and
// then only towards what its resolution waited for). The same shared memory.
void MarkConnectedToBeScheduled(INorvanePTDependentNode& start, ptwalk::TNorvanePTNodeSet& seen) {
  std::vector<INorvanePTDependentNode*> pending{&start};
  while (!pending.empty()) {
    INorvanePTDependentNode* node = pending.back();
    pending.pop_back();
    if (!seen.Insert(node)) continue;
    const TNorvanePTNodeType type = node->GetNodeType();
    // Set only for a resolved risk whose result is true; it switches the rule by which the
    // incoming dependencies are chosen below.
    bool riskFailurePath = false;
    if (type == NPTNODE_ACT && HasRow(*node)) {
      const auto& row = static_cast<INorvanePTActNode*>(node)->GetActItem();
      if (row->GetIsConnectedToBeScheduled()) continue;
      row->SetIsConnectedToBeScheduled(true);
      // The flag is set before this test, so an activity with another status is marked itself
      // while the nodes it depended on are not reached through it.
      if (row->GetStatus() != ACTSTATUS_NORMAL) continue;
    } else if (type == NPTNODE_MILESTONE && HasRow(*node)) {
      const auto& row = static_cast<INorvanePTMilestoneNode*>(node)->GetMilestoneItem();
      if (row->GetIsConnectedToBeScheduled()) continue;
      row->SetIsConnectedToBeScheduled(true);
    } else if (type == NPTNODE_DISCRISK && HasRow(*node) && DiscRiskRow(*node).GetRiskResolved()) {
      // A resolved risk with a false result holds nothing up any more, so nothing behind it is
      // visited. An unresolved risk does not enter this branch and follows the ordinary rule.
      if (!DiscRiskRow(*node).GetRiskResult()) continue;
      riskFailurePath = true;
    }
    const TNorvanePTDependencyList& incoming = node->TargetDependenciesList();
    for (auto it = incoming.rbegin(); it != incoming.rend(); ++it) {
      const INorvanePTDependencyNode* dep = it->get();
      // The row is used unchecked below, so this relies on IsLive refusing a dependency without
      // one.
      if (dep == nullptr || !IsLive(*dep)) continue;
      const INorvaneDependenciesItem* row = DepRow(*dep);
      // On the failure path only dependencies that end at the risk's resolution are followed.
      // Otherwise all are followed except those that start from a risk's failure.
      if (riskFailurePath ? row->GetTargetType() != DEPENDENCY_RISKRESOLVED
                          : row->GetSourceType() == DEPENDENCY_RISKFAILED) {
        continue;
      }
      INorvanePTDependentNode* source = dep->SourceNode();
      if (source == nullptr) {
        LogMissingSource(*dep);
        continue;
      }
      pending.push_back(source);
    }
  }
}

}  // namespace

// --- Names and paths ---

TNorvanePTNodeType DependencyTypeNodeType(TNorvaneDependencyType DependencyType) {
  // Several dependency types share one node kind: both activity types lead to an activity and all
  // three risk types to a discrete risk. Types without a kind give NPTNODE_EMPTY.
  switch (DependencyType) {
    case DEPENDENCY_ACT_COMPLETE:
    case DEPENDENCY_ACT_START: return NPTNODE_ACT;
    case DEPENDENCY_EXTACT: return NPTNODE_EXTACT;
    case DEPENDENCY_MILESTONE: return NPTNODE_MILESTONE;
    case DEPENDENCY_RISK:
    case DEPENDENCY_RISKRESOLVED:
    case DEPENDENCY_RISKFAILED: return NPTNODE_DISCRISK;
    default: return NPTNODE_EMPTY;
  }
}

bool DependencyTypeFitsNodeType(TNorvanePTNodeType NodeType, TNorvaneDependencyType DependencyType) {
  // The first test is needed because unmatched dependency types also map to NPTNODE_EMPTY, and an
  // empty node would otherwise fit them.
  return NodeType != NPTNODE_EMPTY && DependencyTypeNodeType(DependencyType) == NodeType;
}

// Takes the name from the row for kinds that carry one and gives an empty text when that row is
// absent. The comparison of siblings uses these names too, so a change here also changes the sort
// order.
std::string GetNodeDisplayName(const INorvanePTNode* Node) {
  if (Node == nullptr) return {};
  switch (Node->GetNodeType()) {
    case NPTNODE_PROJECT: {
      const auto* row = RowOf<INorvaneProjectsItem>(*Node);
      return row != nullptr ? row->GetPrjName() : std::string();
    }
    case NPTNODE_ACTGROUP: {
      const auto* row = RowOf<INorvaneActGroupsItem>(*Node);
      return row != nullptr ? row->GetGrpName() : std::string();
    }
    case NPTNODE_ACT: {
      const auto* row = RowOf<INorvaneActItem>(*Node);
      return row != nullptr ? row->GetActName() : std::string();
    }
    case NPTNODE_MILESTONE: {
      const auto* row = RowOf<INorvaneMilestonesItem>(*Node);
      return row != nullptr ? row->GetMilestoneName() : std::string();
    }
    case NPTNODE_EXTACT: {
      const auto* row = RowOf<INorvaneExtActivityItem>(*Node);
      return row != nullptr ? row->GetExtActName() : std::string();
    }
    case NPTNODE_DISCRISK: {
      const auto* row = RowOf<INorvaneDiscRiskItem>(*Node);
      return row != nullptr ? row->GetDiscRiskName() : std::string();
    }
    // The kinds from here on get a fixed word, whatever their row holds.
    case NPTNODE_CATEGORY: return "CATEGORY";
    case NPTNODE_EMPTY: return "EMPTY";
    case NPTNODE_ROOT: return "ROOT";
    case NPTNODE_DEPENDENCY: return "DEPENDENCY";
    case NPTNODE_PERSON: return "PERSON";
    case NPTNODE_WORKTYPE: return "WORKTYPE";
    case NPTNODE_HOURCOST: return "HOURCOST";
  }
  return {};
}

// Joins the names of the ancestors from the top down, without the node itself. It depends on the
// numeric order of the node kinds: the climb ends at the first ancestor whose kind is below
// StopKind, so an ancestor of StopKind itself is still included. An activity in group B of project
// A gives "A / B" when stopping at projects, provided categories are numbered below projects.
std::string GetNodePathText(const INorvanePTNode* Node, TNorvanePTNodeType StopKind) {
  if (Node == nullptr || Node->GetNodeType() <= StopKind) return {};
  std::vector<std::string> names;
  std::shared_ptr<INorvanePTNode> current = Node->Parent();
  while (current && current->GetNodeType() >= StopKind) {
    names.push_back(GetNodeDisplayName(current.get()));
    current = current->Parent();
  }
  std::string text;
  // The names were collected from the parent upwards, so they are read backwards to put the
  // highest ancestor first.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!text.empty()) text += " / ";
    text += *it;
  }
  return text;
}

// An empty list counts as all deleted, while a null entry or a node without a row makes the answer
// false.
bool AllNodeItemsDeleted(const TNorvanePTNodeList& List) {
  for (const auto& node : List) {
    if (!node || !node->GetNodeItem() || !node->GetNodeItem()->GetIsDeleted()) return false;
  }
  return true;
}

// --- Milestones, errors, dates ---

void UpdateMilestonesReachedFromRoot(INorvanePTNode* Root) {
  if (Root == nullptr) return;
  // Each run uses a mark one above the Root's last one: if Root holds 4, this run passes 5 to all
  // its milestones and leaves 5 behind, and the next one uses 6.
  const int32_t mark = Root->GetMark() + 1;
  UpdateMilestonesReached(Root, mark);
  Root->SetMark(mark);
}

void UpdateMilestonesReached(INorvanePTNode* Node, int32_t Mark) {
  if (Node == nullptr) return;
  switch (Node->GetNodeType()) {
    case NPTNODE_PROJECT:
      // Milestones below an inactive project keep the reached state they had.
      if (!IsActiveProject(*Node)) return;
      [[fallthrough]];
    case NPTNODE_ROOT:
    case NPTNODE_CATEGORY:
    case NPTNODE_ACTGROUP:
      for (const auto& child : ChildrenOf(*Node)) UpdateMilestonesReached(child.get(), Mark);
      return;
    case NPTNODE_MILESTONE: {
      auto& milestone = static_cast<INorvanePTMilestoneNode&>(*Node->AsDependentNode());
      const auto& row = milestone.GetMilestoneItem();
      if (!row) return;
      // The order of the tests matters: a milestone that is both a tollgate and a start point is
      // treated as a tollgate.
      if (row->GetTollgate()) {
        // The dependencies are examined only when the tollgate has been passed, because the second
        // operand is not evaluated otherwise.
        row->SetMilestoneReached(row->GetTollgatePassed() && !milestone.IsDependentOfUnfinished(Mark));
      } else if (row->GetStartpoint()) {
        // A start point ignores its dependencies. It is reached only once the day number exceeds
        // the deadline: with a deadline of 45000 it is not reached on day 45000 but is on day
        // 45001.
        row->SetMilestoneReached(static_cast<double>(DayNumber(Now())) > row->GetDeadlineDate());
      } else {
        row->SetMilestoneReached(!milestone.IsDependentOfUnfinished(Mark));
      }
      return;
    }
    default: return;
  }
}

// Sum is added to and not reset, so the caller must set its starting value.
bool UpdateSchedulerErrorSums(INorvanePTNode* Node, float& Sum) {
  if (Node == nullptr) return false;
  return SumErrors(*Node, Sum);
}

bool UpdateSchedulerErrorSums(INorvanePTNode* Node) {
  // The total is dropped here; what remains are the subtotals stored in groups and projects and
  // the answer whether there was an error.
  float sum = 0;
  return UpdateSchedulerErrorSums(Node, sum);
}

void ClearScheduledDates(INorvanePTNode* Node) {
  if (Node == nullptr) return;
  // Generic, because activities, milestones and external activities have different row types with
  // the same setters. The value -1 lies below the 0 from which GetLatestDependencyDoneDate starts,
  // so a cleared date does not raise its result.
  auto clear = [](auto& row) {
    row.SetDateDone_Exp(-1);
    row.SetDateDone_P10(-1);
    row.SetDateDone_P25(-1);
    row.SetDateDone_P50(-1);
    row.SetDateDone_P75(-1);
    row.SetDateDone_P90(-1);
  };
  switch (Node->GetNodeType()) {
    case NPTNODE_ROOT:
    case NPTNODE_CATEGORY:
    case NPTNODE_PROJECT:
    case NPTNODE_ACTGROUP:
      // Unlike the walks for errors and milestones, this one enters inactive projects as well.
      for (const auto& child : ChildrenOf(*Node)) ClearScheduledDates(child.get());
      return;
    case NPTNODE_ACT:
      if (const auto& row = static_cast<INorvanePTActNode&>(*Node->AsDependentNode()).GetActItem()) clear(*row);
      return;
    case NPTNODE_MILESTONE:
      if (const auto& row = static_cast<INorvanePTMilestoneNode&>(*Node->AsDependentNode()).GetMilestoneItem()) {
        clear(*row);
      }
      return;
    case NPTNODE_EXTACT:
      if (const auto& row = static_cast<INorvanePTExtActivityNode&>(*Node->AsDependentNode()).GetExtActivityItem()) {
        clear(*row);
      }
      return;
    default: return;
  }
}

// Through risks the procedure applies to the risk itself; the walk keeps one answer per (node,
// filter) and lets a risk met again on its own path add nothing (explicit stack).
TDateTime GetLatestDependencyDoneDate(INorvanePTNode* Node, TNorvaneDependencyType Filter) {
  // Returns the latest expected done date among the sources of the node's live dependencies,
  // looking through risks to what they wait for. The result is 0 when there is none, and also for
  // null or a kind that has no incoming dependencies to examine.
  if (Node == nullptr) return 0;
  const TNorvanePTNodeType type = Node->GetNodeType();
  if (type != NPTNODE_ACT && type != NPTNODE_MILESTONE && type != NPTNODE_EXTACT && type != NPTNODE_DISCRISK) return 0;

  // The key of (node, filter): nodes are aligned to at least 8 bytes and filters are below 8.
  auto key = [](const INorvanePTDependentNode* node, TNorvaneDependencyType filter) {
    // The filter goes into the low bits that alignment leaves free, so one pointer stands for the
    // pair: a node at 0x1000 with filter value 3 gives 0x1003. The key is only compared and must
    // not be dereferenced.
    return static_cast<const void*>(reinterpret_cast<const char*>(node) + static_cast<int>(filter));
  };
  struct TAnswer {
    bool done = false;
    TDateTime value = 0;
  };
  ptwalk::TNorvanePTNodeMap<TAnswer> answers;  // present and not done: walking
  struct Frame {
    const INorvanePTDependentNode* node;
    TNorvaneDependencyType filter;
    size_t next;
    TDateTime result;
  };
  std::vector<Frame> stack{{Node->AsDependentNode(), Filter, 0, 0}};
  // The entry is made before the walk starts, so a risk that leads back to the starting node with
  // the same filter finds it as unfinished.
  answers.Set(key(stack.back().node, Filter), TAnswer{});
  TDateTime returned = 0;
  bool childReturned = false;
  // Each turn continues the top frame until it needs the answer of a risk not yet walked or has no
  // dependencies left. If an activity has a source done on 100 and a risk whose source is done on
  // 120, its frame holds 100, the risk's frame returns 120, and the next turn raises the first to
  // 120.
  while (true) {
    Frame& frame = stack.back();
    if (childReturned) {
      frame.result = std::max(frame.result, returned);
      childReturned = false;
    }
    const INorvanePTDependentNode* walk = nullptr;
    TNorvaneDependencyType walkFilter = DEPENDENCY_NONE;
    const TNorvanePTDependencyList& incoming = frame.node->TargetDependenciesList();
    while (walk == nullptr && frame.next < incoming.size()) {
      // The position is advanced in the frame before anything else, so after a risk has been
      // walked the frame goes on with the next dependency.
      const INorvanePTDependencyNode* dep = incoming[frame.next++].get();
      if (dep == nullptr || !IsLive(*dep)) continue;
      const INorvanePTDependentNode* source = dep->SourceNode();
      if (source == nullptr || !HasRow(*source) || IsRowDeleted(*source)) continue;
      const INorvaneDependenciesItem* row = DepRow(*dep);
      // The filter looks at the target end of the dependency; DEPENDENCY_NONE lets every type
      // through.
      if (frame.filter != DEPENDENCY_NONE && row->GetTargetType() != frame.filter) continue;
      switch (source->GetNodeType()) {
        case NPTNODE_ACT: frame.result = std::max(frame.result, ActRow(*source).GetDateDone_Exp()); break;
        case NPTNODE_MILESTONE: frame.result = std::max(frame.result, MilestoneRow(*source).GetDateDone_Exp()); break;
        case NPTNODE_EXTACT: frame.result = std::max(frame.result, ExtActRow(*source).GetDateDone_Exp()); break;
        case NPTNODE_DISCRISK: {
          // What follows from the risk's failure waits only for dependencies that end at the risk
          // with DEPENDENCY_RISK. In all other cases everything the risk depends on counts. The
          // same risk can therefore have two different answers, one per filter.
          const TNorvaneDependencyType filter =
              row->GetSourceType() == DEPENDENCY_RISKFAILED ? DEPENDENCY_RISK : DEPENDENCY_NONE;
          TAnswer* answer = answers.Find(key(source, filter));
          if (answer == nullptr) {
            walk = source;
            walkFilter = filter;
          } else if (answer->done) {
            frame.result = std::max(frame.result, answer->value);
          }  // else on a cycle: adds nothing
          break;
        }
        default: break;
      }
    }
    if (walk != nullptr) {
      answers.Set(key(walk, walkFilter), TAnswer{});
      stack.push_back({walk, walkFilter, 0, 0});  // invalidates frame
      continue;
    }
    returned = frame.result;
    // Stored as finished before the frame is removed, so other paths to the same risk take the
    // value without a new walk.
    answers.Set(key(frame.node, frame.filter), TAnswer{true, returned});
    stack.pop_back();
    if (stack.empty()) return returned;
    childReturned = true;
  }
}

// --- Order ---

int32_t CompareProjectTreeNodes(const INorvanePTNode* L, const INorvanePTNode* R) {
  // A null sorts before a node, and two nulls are equal.
  if (L == nullptr || R == nullptr) return (L == nullptr ? 0 : 1) - (R == nullptr ? 0 : 1);
  const TNorvanePTNodeType left = L->GetNodeType();
  const TNorvanePTNodeType right = R->GetNodeType();
  const auto kind = [](TNorvanePTNodeType type) { return static_cast<int32_t>(type); };

  if (left == NPTNODE_EMPTY || left == NPTNODE_ROOT || left == NPTNODE_CATEGORY) {
    // The higher kind number comes first here, the reverse of the ranks used further down. If
    // projects are numbered above categories, the projects of a category stand before its
    // subcategories.
    int32_t result = kind(right) - kind(left);
    if (left == right && left == NPTNODE_CATEGORY) {
      const auto* l = RowOf<INorvaneCategoryItem>(*L);
      const auto* r = RowOf<INorvaneCategoryItem>(*R);
      if (l != nullptr && r != nullptr) {
        result = l->GetSortOrder() - r->GetSortOrder();
        // The id settles equal sort orders, so the result does not depend on the order before
        // sorting.
        if (result == 0) result = l->GetCategoryId() - r->GetCategoryId();
      }
    }
    return result;
  }
  if (left == NPTNODE_PROJECT) {
    // Mirrors the rule for a category on the left, so swapping a project and a category only
    // changes the sign.
    if (right != NPTNODE_PROJECT) return kind(right) - kind(left);
    return CompareOrdinal(GetNodeDisplayName(L), GetNodeDisplayName(R));
  }

  const int32_t rankLeft = NodeTypeSortRank(left);
  const int32_t rankRight = NodeTypeSortRank(right);
  if (rankLeft != rankRight) {
    int32_t result = rankLeft - rankRight;
    // A start point goes behind all other kinds compared here. Against a dependency the ranks
    // alone give 7 - 8 = -1, which is replaced by 1. At most one of the two nodes can be a
    // milestone, as their ranks differ.
    if (IsStartPoint(*L)) result = 1;
    if (IsStartPoint(*R)) result = -1;
    return result;
  }
  switch (left) {
    case NPTNODE_ACTGROUP:
    case NPTNODE_ACT:
    case NPTNODE_EXTACT:
    case NPTNODE_DISCRISK: return CompareOrdinal(GetNodeDisplayName(L), GetNodeDisplayName(R));
    case NPTNODE_MILESTONE: {
      const bool l = IsStartPoint(*L);
      const bool r = IsStartPoint(*R);
      // Start points stand after the other milestones, whatever their names.
      if (l != r) return l ? 1 : -1;
      return CompareOrdinal(GetNodeDisplayName(L), GetNodeDisplayName(R));
    }
    case NPTNODE_PERSON: {
      const auto* l = RowOf<INorvanePersonsItem>(*L);
      const auto* r = RowOf<INorvanePersonsItem>(*R);
      // Without both rows the nodes count as equal, and the stable sort leaves them in their
      // previous order.
      if (l == nullptr || r == nullptr) return 0;
      return CompareOrdinal(l->GetLastName() + l->GetFirstName(), r->GetLastName() + r->GetFirstName());
    }
    case NPTNODE_WORKTYPE: {
      const auto* l = RowOf<INorvaneWorkTypeItem>(*L);
      const auto* r = RowOf<INorvaneWorkTypeItem>(*R);
      if (l == nullptr || r == nullptr) return 0;
      return CompareOrdinal(l->GetWorkTypeName(), r->GetWorkTypeName());
    }
    // The remaining kinds, such as dependencies and hour costs, have no order of their own and
    // stay as they were among themselves.
    default: return 0;
  }
}

void NorvaneProjectTree_SortTree(INorvanePTNode* Node) {
  if (Node == nullptr) return;
  TNorvanePTNodeList* children = Node->Children();
  if (children == nullptr) return;
  // Works on the node's own list, not on a copy, so the new order remains in the tree. Each level
  // is independent of the ones below, because the comparison looks only at the two nodes
  // themselves.
  MergeSort(*children);
  for (const auto& child : *children) NorvaneProjectTree_SortTree(child.get());
}

// --- Priority points ---

void UpdateConnectedToPrioPoint(INorvanePTNode* Root, INorvaneModelStore& ModelStore) {
  // The flags are cleared for every activity in the store and not only for those under Root, since
  // the walks below only ever set them.
  const auto acts = ModelStore.GetActList();
  for (const auto& act : acts) {
    if (!act) continue;
    act->SetIsConnectedToPrioPoint(false);
    act->SetIsConnectedToBeScheduled(false);
  }
  const auto milestones = ModelStore.GetMilestonesList();
  // Holds shared ownership of the starting nodes while the walks use plain pointers to them.
  std::vector<std::shared_ptr<INorvanePTNode>> kept;
  for (const auto& milestone : milestones) {
    if (!milestone) continue;
    milestone->SetIsConnectedToBeScheduled(false);
    // Tested after the flag has been cleared, so a call without Root still resets everything and
    // then marks nothing.
    if (!milestone->GetPriopoint() || milestone->GetIsDeleted() || Root == nullptr) continue;
    std::shared_ptr<INorvanePTNode> node;
    if (Root->FindChild(milestone->GetMilestoneId(), NPTNODE_MILESTONE, node)) kept.push_back(node);
  }
  // The walks meet mostly activities and milestones: sized for them, the sets rarely grow.
  const size_t expected = acts.size() + milestones.size();
  // Two separate sets, because the walks follow different dependencies: a node finished for one of
  // them may still have to be expanded for the other.
  ptwalk::TNorvanePTNodeSet prioSeen(expected);
  ptwalk::TNorvanePTNodeSet scheduledSeen(expected);
  for (const auto& node : kept) {
    INorvanePTDependentNode* dependent = node->AsDependentNode();
    if (dependent == nullptr) continue;
    MarkConnectedToPrioPoint(*dependent, prioSeen);
    MarkConnectedToBeScheduled(*dependent, scheduledSeen);
  }
}

// --- Discrete risks ---

namespace {

// Fills the map with one entry per risk that has a row and is not deleted, keyed by node id, while
// descending through the tree.
void CollectDiscRiskInfo(INorvanePTNode& node, TNorvaneRiskInfoDict& map, TNorvanePTFailureLookup& failures) {
  for (const auto& child : ChildrenOf(node)) {
    if (!child) continue;
    if (child->GetNodeType() == NPTNODE_DISCRISK && HasRow(*child) && !IsRowDeleted(*child)) {
      const INorvaneDiscRiskItem& row = DiscRiskRow(*child);
      TNorvaneDiscRiskInfo info;
      if (row.GetRiskResolved()) {
        // Probabilities are percentages. Once resolved, the outcome replaces the estimate: 100 for
        // a true result and 0 for a false one.
        info.RiskProbability = row.GetRiskResult() ? 100.0f : 0.0f;
      } else {
        info.RiskProbability = static_cast<float>(row.GetRiskProbability());
      }
      std::shared_ptr<INorvanePTDependentNode> parent;
      // The parent is a risk on whose failure this one depends. If none is found, ParentRiskId
      // keeps its default.
      if (failures.IsDependentOfFailure(*child->AsDependentNode(), parent) && parent) {
        info.ParentRiskId = parent->GetNodeId();
      }
      map[child->GetNodeId()] = info;
    } else {
      // Other nodes, and risks that are deleted or lack a row, are searched for risks further
      // down. A risk that was recorded is not descended into.
      CollectDiscRiskInfo(*child, map, failures);
    }
  }
}

void CollectActsDependingOnRiskFailure(INorvanePTNode& node, std::vector<std::pair<int32_t, int32_t>>& found,
                                       TNorvanePTFailureLookup& failures) {
  for (const auto& child : ChildrenOf(node)) {
    if (!child) continue;
    if (child->GetNodeType() == NPTNODE_ACT) {
      // Only activities of normal status count. The others are skipped without looking below them.
      if (!HasRow(*child) || IsRowDeleted(*child) || ActRow(*child).GetStatus() != ACTSTATUS_NORMAL) continue;
      std::shared_ptr<INorvanePTDependentNode> risk;
      if (failures.IsDependentOfFailure(*child->AsDependentNode(), risk)) {
        // The id 0 stands for a dependence on failure that was reported without a risk node.
        found.emplace_back(child->GetNodeId(), risk ? risk->GetNodeId() : 0);
      }
    } else {
      CollectActsDependingOnRiskFailure(*child, found, failures);
    }
  }
}

}  // namespace

// Both ask IsDependentOfFailure of many nodes: one lookup per call keeps that linear.
void CollectDiscRiskInfo(INorvanePTNode* Node, TNorvaneRiskInfoDict& Map) {
  // Entries already in Map stay unless a risk with the same id is found, in which case they are
  // overwritten.
  if (Node == nullptr) return;
  TNorvanePTFailureLookup failures;
  CollectDiscRiskInfo(*Node, Map, failures);
}

void CollectActsDependingOnRiskFailure(INorvanePTNode* Node, TNorvaneActRiskDict& Map) {
  if (Node == nullptr) return;
  TNorvanePTFailureLookup failures;
  // Gathered in tree order first, because the insertion below wants ascending keys.
  std::vector<std::pair<int32_t, int32_t>> found;
  CollectActsDependingOnRiskFailure(*Node, found, failures);
  // In the order of the keys, each entry goes in at the end without a search down the tree.
  std::sort(found.begin(), found.end());
  // For the pairs (7, 2) and (3, 9) the sorted order is (3, 9), (7, 2), so each key belongs at the
  // end of an initially empty map. The position is only a hint: with earlier entries the result is
  // still right, and an existing key gets the new risk.
  for (const auto& [act, risk] : found) Map.insert_or_assign(Map.end(), act, risk);
}

}  // namespace quillon
