// The node classes of the project tree: ids, parents and children, name paths,
// visibility and need-to-know, deletion, activity numbering in groups, the activity name prefix and
// the project's board geometry. Moving, building and updating are in NorvaneProjectTreeBuild.cpp;
// the dependency walks in NorvaneProjectTreeDependencies.cpp.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvanePTWalk.h"
#include "model/tree/NorvaneProjectTree.h"

namespace quillon {

namespace {

// The row's id by node type; 0 without a row or for a kind without id.
int32_t RowId(TNorvanePTNodeType type, const INorvaneDataItem* item) {
  // The node base constructor stores this result in nodeId_, so the type passed in and the row
  // must belong together. The root has no row and gets 0 here.
  if (item == nullptr) return 0;
  // The row interface is deduced from the getter passed in, so each case below names only its
  // getter. The dynamic_cast turns a row of another kind into id 0 instead of calling a getter on
  // the wrong interface.
  auto id = [item]<class Row>(int32_t (Row::*getter)() const) -> int32_t {
    const auto* row = dynamic_cast<const Row*>(item);
    return row != nullptr ? (row->*getter)() : 0;
  };
  switch (type) {
    case NPTNODE_CATEGORY: return id(&INorvaneCategoryItem::GetCategoryId);
    case NPTNODE_PROJECT: return id(&INorvaneProjectsItem::GetPrjID);
    case NPTNODE_ACTGROUP: return id(&INorvaneActGroupsItem::GetActGrpId);
    case NPTNODE_ACT: return id(&INorvaneActItem::GetActId);
    case NPTNODE_MILESTONE: return id(&INorvaneMilestonesItem::GetMilestoneId);
    case NPTNODE_EXTACT: return id(&INorvaneExtActivityItem::GetExtActId);
    case NPTNODE_DISCRISK: return id(&INorvaneDiscRiskItem::GetDiscRiskId);
    case NPTNODE_DEPENDENCY: return id(&INorvaneDependenciesItem::GetDependencyId);
    case NPTNODE_PERSON: return id(&INorvanePersonsItem::GetPersonID);
    case NPTNODE_WORKTYPE: return id(&INorvaneWorkTypeItem::GetWorkTypeId);
    case NPTNODE_HOURCOST: return id(&INorvaneHourCostItem::GetHourCostId);
    case NPTNODE_EMPTY:
    case NPTNODE_ROOT: break;
  }
  return 0;
}

// Narrower than "is a dependent node": person and work-type nodes are dependent nodes too, but
// PositionOf and SetPositionOf have no row type for them.
bool IsItemKind(TNorvanePTNodeType type) {
  return type == NPTNODE_ACT || type == NPTNODE_MILESTONE || type == NPTNODE_EXTACT || type == NPTNODE_DISCRISK;
}

// Calls Visit for every activity, milestone, external activity and risk in the child lists below
// Node, in list order, descending into every node that has children. Explicit stack: deep group
// nestings do not grow the call stack.
template <class Visit>
void ForEachItemBelow(INorvanePTNode& node, Visit&& visit) {
  // One level of the walk: a child list and the index of the next child to take from it. The list
  // belongs to the node, so the visitor must not add, remove or reorder children while the walk
  // runs.
  struct Frame {
    TNorvanePTNodeList* list;
    size_t next;
  };
  std::vector<Frame> stack;
  if (TNorvanePTNodeList* children = node.Children()) stack.push_back({children, 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next >= frame.list->size()) {
      stack.pop_back();
      continue;
    }
    // The index moves on before anything is pushed, because push_back below may reallocate the
    // stack and leave the frame reference dangling. The child is held as a raw pointer and is used
    // again after the visit, so a visitor must not release it.
    INorvanePTNode* child = (*frame.list)[frame.next++].get();
    if (child == nullptr) continue;
    // An item is visited before its own children, and being an item does not end the descent:
    // activities, milestones, external activities and risks carry child lists as well.
    if (IsItemKind(child->GetNodeType())) visit(*child);
    TNorvanePTNodeList* below = child->Children();
    if (below != nullptr && !below->empty()) stack.push_back({below, 0});
  }
}

// The board position of an item node, and its setters.
struct TItemPosition {
  double X = 0;
  double Y = 0;
};

// The node type alone selects the row accessor. Any type that is not an item kind answers the
// origin.
TItemPosition PositionOf(const INorvanePTNode& item) {
  switch (item.GetNodeType()) {
    case NPTNODE_ACT: {
      const auto& row = ptwalk::ActRow(item);
      return {row.GetPositionX(), row.GetPositionY()};
    }
    case NPTNODE_MILESTONE: {
      const auto& row = ptwalk::MilestoneRow(item);
      return {row.GetPositionX(), row.GetPositionY()};
    }
    case NPTNODE_EXTACT: {
      const auto& row = ptwalk::ExtActRow(item);
      return {row.GetPositionX(), row.GetPositionY()};
    }
    case NPTNODE_DISCRISK: {
      const auto& row = ptwalk::DiscRiskRow(item);
      return {row.GetPositionX(), row.GetPositionY()};
    }
    default: return {};
  }
}

// AsDependentNode gives the common base from which the static_casts go down, so the node type must
// match the real class. The casts and the row pointers are used unchecked: call this only for item
// nodes that have a row, as ForEachItemBelow's callers do with the nodes it hands them.
void SetPositionOf(INorvanePTNode& item, double x, double y) {
  INorvanePTDependentNode* node = item.AsDependentNode();
  switch (item.GetNodeType()) {
    case NPTNODE_ACT: {
      const auto& row = static_cast<INorvanePTActNode*>(node)->GetActItem();
      row->SetPositionX(x);
      row->SetPositionY(y);
      break;
    }
    case NPTNODE_MILESTONE: {
      const auto& row = static_cast<INorvanePTMilestoneNode*>(node)->GetMilestoneItem();
      row->SetPositionX(x);
      row->SetPositionY(y);
      break;
    }
    case NPTNODE_EXTACT: {
      const auto& row = static_cast<INorvanePTExtActivityNode*>(node)->GetExtActivityItem();
      row->SetPositionX(x);
      row->SetPositionY(y);
      break;
    }
    case NPTNODE_DISCRISK: {
      const auto& row = static_cast<INorvanePTDiscRiskNode*>(node)->GetDiscRiskItem();
      row->SetPositionX(x);
      row->SetPositionY(y);
      break;
    }
    default: break;
  }
}

// Unless scenario mode is on, every dependency ending at the node is asked to delete itself
// (incoming first, then outgoing).
void DeleteDependenciesOf(INorvanePTDependentNode& node, INorvaneModelStore& store) {
  // In scenario mode the links are left alone and the caller goes on to ask for its own row only.
  if (IsScenarioMode()) return;
  // Copies: a store may not change the lists, but nothing here relies on that.
  const TNorvanePTDependencyList incoming = node.TargetDependenciesList();
  const TNorvanePTDependencyList outgoing = node.SourceDependenciesList();
  for (const auto& dep : incoming) {
    if (dep) dep->Delete(store);
  }
  for (const auto& dep : outgoing) {
    if (dep) dep->Delete(store);
  }
}

// The number of code points of a UTF-8 text.
size_t CodePoints(const std::string& text, size_t bytes) {
  // The limit is given in bytes because the callers pass positions from std::string::find. It is
  // also capped at the text's size, so npos as a limit counts the whole text.
  size_t count = 0;
  for (size_t i = 0; i < bytes && i < text.size(); ++i) {
    // UTF-8 continuation bytes have the bit form 10xxxxxx and are not counted, so a two-byte
    // letter followed by "3" counts as 2, not 3.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

// --- TNorvanePTNodeBase ---

template <class Interface>
TNorvanePTNodeBase<Interface>::TNorvanePTNodeBase(TNorvanePTNodeType NodeType, std::shared_ptr<INorvaneDataItem> NodeItem,
                                                  const std::shared_ptr<INorvanePTNode>& ParentNode, TChildList ChildList,
                                                  TObjects Objects)
    : nodeType_(NodeType),
      nodeItem_(std::move(NodeItem)),
      nodeId_(RowId(NodeType, nodeItem_.get())),
      parentNode_(ParentNode),
      children_(ChildList == TChildList::Empty ? std::make_unique<TNorvanePTNodeList>() : nullptr),
      objectsDictonary_(Objects == TObjects::Empty ? std::make_unique<TNorvanePTObjectsDictionary>() : nullptr) {}

template <class Interface>
TNorvanePTNodeType TNorvanePTNodeBase<Interface>::GetParent(std::shared_ptr<INorvanePTNode>& Node) const {
  // The parent is only observed, so it may be gone by now. Locking it covers both cases, never set
  // and already freed, and in both the caller's Node keeps its old value.
  std::shared_ptr<INorvanePTNode> parent = parentNode_.lock();
  if (!parent) return NPTNODE_EMPTY;
  Node = std::move(parent);
  return Node->GetNodeType();
}

template <class Interface>
bool TNorvanePTNodeBase<Interface>::GetChildren(TNorvanePTNodeList*& List) {
  // An empty list still answers true. Only a node built with TChildList::None has no list at all.
  List = children_.get();
  return List != nullptr;
}

template <class Interface>
bool TNorvanePTNodeBase<Interface>::GetObjectsCollection(TNorvanePTObjectsDictionary*& Dictonary) {
  Dictonary = objectsDictonary_.get();
  return Dictonary != nullptr;
}

// Default for node kinds without a deletion of their own: nothing is asked of the store.
template <class Interface>
void TNorvanePTNodeBase<Interface>::Delete(INorvaneModelStore&) {}

template <class Interface>
bool TNorvanePTNodeBase<Interface>::FindChild(int32_t Id, TNorvanePTNodeType NodeType,
                                              std::shared_ptr<INorvanePTNode>& NodeFound) {
  return NorvaneProjectTree_Find(Id, NodeType, this, NodeFound);
}

// The path is built from the inside out by putting each ancestor's name in front. For an activity
// A in group G1 in G0 of project P the text grows "G1", "G0 - G1", "P - G0 - G1", and IncludeName
// then appends " - A".
template <class Interface>
std::string TNorvanePTNodeBase<Interface>::GetNamePath(bool IncludeName) const {
  std::string text;
  auto prepend = [&text](const std::string& name) { text = text.empty() ? name : name + " - " + text; };
  // The current node as a raw pointer; the shared pointer keeps an ancestor alive while it is read.
  std::shared_ptr<INorvanePTNode> holder;
  const INorvanePTNode* current = this;
  for (;;) {
    std::shared_ptr<INorvanePTNode> parent;
    if (current->GetParent(parent) == NPTNODE_EMPTY) break;  // no parent: the current node stays
    // The new parent is already held by its own shared pointer when the old holder is released, so
    // the climb never stands on a freed node. The raw pointer has to be taken again after this
    // move.
    holder = std::move(parent);
    current = holder.get();
    // This relies on the numeric order of the enumeration: EMPTY, ROOT, CATEGORY and PROJECT all
    // lie below ACTGROUP. The climb therefore stops at the project, or at a category or the root,
    // without adding its name.
    if (current->GetNodeType() < NPTNODE_ACTGROUP) break;
    prepend(GetNodeDisplayName(current));
  }
  // A category or the root that ended the climb is left out of the path. A project without a
  // parent never left the loop's first step, so it answers its own name here.
  if (current->GetNodeType() == NPTNODE_PROJECT) prepend(GetNodeDisplayName(current));
  if (!IncludeName) return text;
  switch (nodeType_) {
    case NPTNODE_CATEGORY: {
      const auto* row = dynamic_cast<const INorvaneCategoryItem*>(nodeItem_.get());
      return row != nullptr ? row->GetCategoryName() : std::string();
    }
    case NPTNODE_ACT:
    case NPTNODE_MILESTONE:
    case NPTNODE_EXTACT:
    case NPTNODE_DISCRISK: return text + " - " + GetNodeDisplayName(this);
    default: return text;
  }
}

// Default for kinds in which nobody has a role. Projects, groups and the item kinds replace it
// with a test on their row or their children.
template <class Interface>
bool TNorvanePTNodeBase<Interface>::NeedToKnow(int32_t) const {
  return false;
}

// Stops at the first child that answers true. Group nodes call this again for their own children,
// so the question goes down through nested groups on the call stack, one level per nesting.
template <class Interface>
bool TNorvanePTNodeBase<Interface>::AnyChildNeedsToKnow(int32_t PersonID) const {
  if (!children_) return false;
  for (const auto& child : *children_) {
    if (child && child->NeedToKnow(PersonID)) return true;
  }
  return false;
}

template <class Interface>
void TNorvanePTNodeBase<Interface>::ChangeParent(int32_t NewParentId) {
  ptwalk::ChangeParent(*this, NewParentId);
}

template <class Interface>
void TNorvanePTNodeBase<Interface>::UpdateFrom(INorvaneModelStore& ModelStore,
                                               const TNorvanePTOnAddNewCallback& OnAddNewCallback) {
  // Only a category does something here; for every other type this version returns without
  // touching the tree.
  if (nodeType_ == NPTNODE_CATEGORY) ptwalk::UpdateCategoryFrom(*this, ModelStore, OnAddNewCallback);
}

// --- TNorvanePTDependentNodeBase: the queries forward to the walks ---

template <class Interface>
bool TNorvanePTDependentNodeBase<Interface>::IsDependentOf(const INorvanePTNode* Source) const {
  return ptwalk::IsDependentOf(*this, Source);
}
template <class Interface>
bool TNorvanePTDependentNodeBase<Interface>::DependencyExists(
    const INorvanePTNode* Source, std::shared_ptr<INorvanePTDependencyNode>& DependencyNode) const {
  return ptwalk::DependencyExists(*this, Source, DependencyNode);
}
template <class Interface>
bool TNorvanePTDependentNodeBase<Interface>::IsDependentOfFailure(std::shared_ptr<INorvanePTDependentNode>& Source) const {
  return ptwalk::IsDependentOfFailure(*this, Source);
}
template <class Interface>
bool TNorvanePTDependentNodeBase<Interface>::IsDependentOfSuccess(std::shared_ptr<INorvanePTDependentNode>& Source) const {
  return ptwalk::IsDependentOfSuccess(*this, Source);
}
template <class Interface>
bool TNorvanePTDependentNodeBase<Interface>::IsDependentOfRiskResolved(const INorvanePTNode* Source) const {
  return ptwalk::IsDependentOfRiskResolved(*this, Source);
}
template <class Interface>
bool TNorvanePTDependentNodeBase<Interface>::IsConnectedToPrioPoint(
    std::shared_ptr<INorvanePTDependentNode>& Source) const {
  return ptwalk::IsConnectedToPrioPoint(*this, Source);
}
// Not const, unlike the queries above, because the walk stamps the milestones it meets with
// Marker.
template <class Interface>
bool TNorvanePTDependentNodeBase<Interface>::IsDependentOfUnfinished(int32_t Marker) {
  return ptwalk::IsDependentOfUnfinished(*this, Marker);
}
// A kind that does not override this adds nothing to the length of a path; activities and external
// activities have weights of their own.
template <class Interface>
float TNorvanePTDependentNodeBase<Interface>::GetPathWeight(const INorvanePTDependencyNode*) const {
  return 0;
}
template <class Interface>
float TNorvanePTDependentNodeBase<Interface>::CalcLongestPath() {
  return ptwalk::CalcLongestPath(*this);
}
template <class Interface>
float TNorvanePTDependentNodeBase<Interface>::MarkLongestPath() {
  return ptwalk::MarkLongestPath(*this);
}

// The member functions of both templates are defined in this file, so other translation units can
// link only against the interfaces instantiated here. A node class on a new interface needs its
// own line, and a dependent one needs a line in each of the two groups.
template class TNorvanePTNodeBase<INorvanePTNode>;
template class TNorvanePTNodeBase<INorvanePTProjectNode>;
template class TNorvanePTNodeBase<INorvanePTActGroupNode>;
template class TNorvanePTNodeBase<INorvanePTDependentNode>;
template class TNorvanePTNodeBase<INorvanePTActNode>;
template class TNorvanePTNodeBase<INorvanePTMilestoneNode>;
template class TNorvanePTNodeBase<INorvanePTExtActivityNode>;
template class TNorvanePTNodeBase<INorvanePTDiscRiskNode>;
template class TNorvanePTNodeBase<INorvanePTDependencyNode>;
template class TNorvanePTDependentNodeBase<INorvanePTDependentNode>;
template class TNorvanePTDependentNodeBase<INorvanePTActNode>;
template class TNorvanePTDependentNodeBase<INorvanePTMilestoneNode>;
template class TNorvanePTDependentNodeBase<INorvanePTExtActivityNode>;
template class TNorvanePTDependentNodeBase<INorvanePTDiscRiskNode>;

// --- TNorvanePTNode (categories) ---

TNorvanePTNode::TNorvanePTNode(TNorvanePTNodeType NodeType, std::shared_ptr<INorvaneDataItem> Item,
                               const std::shared_ptr<INorvanePTNode>& Parent)
    : TNorvanePTNodeBase(NodeType, std::move(Item), Parent, TChildList::Empty, TObjects::None) {}

// --- TNorvanePTProjectNode ---

TNorvanePTProjectNode::TNorvanePTProjectNode(std::shared_ptr<INorvaneProjectsItem> Item,
                                             const std::shared_ptr<INorvanePTNode>& Parent)
    : TNorvanePTNodeBase(NPTNODE_PROJECT, Item, Parent, TChildList::Empty, TObjects::Empty), item_(std::move(Item)) {}

// The tests run from the widest permission to the narrowest, and their order matters. The walk
// through the children in NeedToKnow comes last, so it is made only when the row and the person do
// not settle the question. A project without a row is shown to everybody.
bool TNorvanePTProjectNode::IsVisibleTo(const INorvanePersonsItem* Person) const {
  if (Person == nullptr) return true;
  if (!item_) return true;
  const TNorvaneProjectVisibility visibility = item_->GetVisibility();
  if (visibility == PRJVISIBILITY_ALL) return true;
  if (Person->GetAdmin()) return true;
  if (Person->GetPersonID() == item_->GetAdministrator()) return true;
  // Administrators have already been let through above. Returning here keeps a person with a role
  // in the project, such as an activity's developer, from getting in through NeedToKnow.
  if (visibility == PRJVISIBILITY_ADMIN) return false;
  // A person who is not a regular is not refused at this point but falls through to the
  // need-to-know test, as does everyone under the remaining visibility values.
  if (visibility == PRJVISIBILITY_REGULARS && Person->GetRegular()) return true;
  return NeedToKnow(Person->GetPersonID());
}

TNorvanePTRect TNorvanePTProjectNode::GetBoundingRect() const {
  // Starting all four limits at 0 is what keeps the origin inside. Items at x 50 and 80 give Left
  // 0 and Right 80, and a project without items gives an empty rectangle at the origin.
  float minX = 0;
  float maxX = 0;
  float minY = 0;
  float maxY = 0;
  // The cast is needed because Children() exists only for non-const nodes. The visitor takes its
  // items as const and changes nothing.
  ForEachItemBelow(const_cast<TNorvanePTProjectNode&>(*this), [&](const INorvanePTNode& item) {
    const TItemPosition position = PositionOf(item);
    const auto x = static_cast<float>(position.X);
    const auto y = static_cast<float>(position.Y);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  });
  // Lower limits are rounded down and upper limits up, so the whole-number rectangle still
  // encloses every position: x from -3.2 to 10.1 becomes Left -4 and Right 11.
  return {static_cast<int32_t>(std::floor(minX)), static_cast<int32_t>(std::floor(minY)),
          static_cast<int32_t>(std::ceil(maxX)), static_cast<int32_t>(std::ceil(maxY))};
}

void TNorvanePTProjectNode::MoveToCenter(int32_t SnapDist) {
  const TNorvanePTRect rect = GetBoundingRect();
  // Whole-number midpoint, with the halved width cut off: Left -4 and Right 11 give -4 + 15 / 2 =
  // 3.
  const int32_t x = rect.Left + (rect.Right - rect.Left) / 2;
  const int32_t y = rect.Top + (rect.Bottom - rect.Top) / 2;
  double shiftX = -x;
  double shiftY = -y;
  // With a grid the shift is a whole multiple of SnapDist, so items that were on the grid stay on
  // it, and the centre ends between 0 and SnapDist instead of exactly on the origin. Centre 37
  // with SnapDist 10 shifts by -30 and ends at 7; centre -5 shifts by +10 and ends at 5.
  if (SnapDist > 0) {
    shiftX = -static_cast<double>(SnapDist) * std::floor(static_cast<double>(x) / SnapDist);
    shiftY = -static_cast<double>(SnapDist) * std::floor(static_cast<double>(y) / SnapDist);
  }
  // Every item gets the same shift, worked out before the first one is moved, so the distances
  // between the items are kept.
  ForEachItemBelow(*this, [&](INorvanePTNode& item) {
    const TItemPosition position = PositionOf(item);
    SetPositionOf(item, position.X + shiftX, position.Y + shiftY);
  });
}

void TNorvanePTProjectNode::SnapAllChildren(float Snap) {
  // Written as a negated comparison so that a NaN is turned away together with zero and negative
  // values; Snap is the divisor below.
  if (!(Snap > 0)) return;
  const double snap = Snap;
  ForEachItemBelow(*this, [snap](INorvanePTNode& item) {
    const TItemPosition position = PositionOf(item);
    // Adding 0.5 before floor sends halves upward on both sides of zero: with a snap of 10, 15
    // goes to 20 and -15 goes to -10.
    SetPositionOf(item, snap * std::floor(position.X / snap + 0.5), snap * std::floor(position.Y / snap + 0.5));
  });
}

void TNorvanePTProjectNode::ClearLongetsPathMarks() {
  for (const auto& dep : dependencies_) {
    if (dep) dep->SetLongestPathMark(false);
  }
}

// The parts are asked to delete themselves before the project's own row goes. In scenario mode the
// store gets the request for the project row alone.
void TNorvanePTProjectNode::Delete(INorvaneModelStore& ModelStore) {
  if (!IsScenarioMode()) {
    if (TNorvanePTNodeList* children = ChildList()) {
      // The copy holds a reference to each child, so neither the loop nor the nodes depend on what
      // the store does to the child list meanwhile.
      const TNorvanePTNodeList copy = *children;
      for (const auto& child : copy) {
        if (child) child->Delete(ModelStore);
      }
    }
  }
  if (item_) ModelStore.DeleteProjectsItem(item_, {});
}

// The project's administrator is tested first, which spares the walk through the children.
bool TNorvanePTProjectNode::NeedToKnow(int32_t PersonID) const {
  if (item_ && item_->GetAdministrator() == PersonID) return true;
  return AnyChildNeedsToKnow(PersonID);
}

// --- TNorvanePTActGroupNode ---

TNorvanePTActGroupNode::TNorvanePTActGroupNode(std::shared_ptr<INorvaneActGroupsItem> Item,
                                               const std::shared_ptr<INorvanePTNode>& Parent)
    : TNorvanePTNodeBase(NPTNODE_ACTGROUP, Item, Parent, TChildList::Empty, TObjects::Empty), item_(std::move(Item)) {}

// Counts the group's direct children only; activities in nested groups have their own numbering
// and are not included.
int32_t TNorvanePTActGroupNode::CountActive() const {
  int32_t count = 0;
  if (const TNorvanePTNodeList* children = ChildList()) {
    for (const auto& child : *children) {
      if (child && child->GetNodeType() == NPTNODE_ACT && !ptwalk::IsRowDeleted(*child)) ++count;
    }
  }
  return count;
}

// Two ways to leave an activity out: by node (Except, which may be nullptr) or by row id
// (ExceptId). GiveActUniquePrefixNo uses the first and FindNewUniquePrefixNo the second, so an
// activity never blocks the number it already holds.
bool TNorvanePTActGroupNode::IsFree(int32_t N, const INorvanePTNode* Except, int32_t ExceptId) const {
  const TNorvanePTNodeList* children = ChildList();
  if (children == nullptr) return true;
  // The live activities of the group but the excepted ones.
  std::vector<const INorvaneActItem*> acts;
  for (const auto& child : *children) {
    if (!child || child->GetNodeType() != NPTNODE_ACT || ptwalk::IsRowDeleted(*child)) continue;
    if (child->IsSame(Except)) continue;
    const auto& row = static_cast<const INorvanePTActNode&>(*child->AsDependentNode()).GetActItem();
    if (!row || row->GetActId() == ExceptId) continue;
    acts.push_back(row.get());
  }
  for (const INorvaneActItem* act : acts) {
    if (act->GetPrefixNo() == N) return false;
  }
  // The closing underscore keeps numbers apart that begin alike: for prefix "AB" and number 3 the
  // head is "AB3_", which matches "AB3_Weld" but not "AB31_Weld". Names are tested as well because
  // a name can carry a number that differs from the row's PrefixNo.
  const std::string head = (item_ ? item_->GetPrefix() : std::string()) + std::to_string(N) + "_";
  for (const INorvaneActItem* act : acts) {
    if (act->GetActName().starts_with(head)) return false;
  }
  return true;
}

// An activity keeps its present number when no other one holds it; otherwise the next free number
// above it is taken. Only the row's number is set here; the name follows when UpdateNamePrefix is
// called.
void TNorvanePTActGroupNode::GiveActUniquePrefixNo(INorvanePTActNode* ActNode) {
  if (ActNode == nullptr || !ActNode->GetActItem()) return;
  const auto& row = ActNode->GetActItem();
  // An activity without a number starts at the count of live activities, which includes the
  // activity itself once it is in the group. With four live activities, the new one among them,
  // the search starts at 4.
  int32_t n = row->GetPrefixNo() != 0 ? row->GetPrefixNo() : CountActive();
  if (n == 0) n = 1;
  // No activity id is excepted: ids are positive, so the excepted id 0 matches only id-0 rows,
  // which are placeholders and never in a group.
  while (!IsFree(n, ActNode, 0)) ++n;
  row->SetPrefixNo(n);
}

int32_t TNorvanePTActGroupNode::FindNewUniquePrefixNo(int32_t Prefered, int32_t ActId) const {
  const int32_t active = CountActive();
  // A preference is accepted only from 1 up to the number of live activities; anything else starts
  // just past that count. With 5 live activities, Prefered 3 starts at 3, while 0 or 9 starts at
  // 6. The search then goes upward only, so gaps below the start are not filled.
  int32_t n = (Prefered >= 1 && Prefered <= active) ? Prefered : active + 1;
  if (n == 0) n = 1;
  while (!IsFree(n, nullptr, ActId)) ++n;
  return n;
}

void TNorvanePTActGroupNode::Delete(INorvaneModelStore& ModelStore) {
  const TNorvanePTNodeList* children = ChildList();
  // One child with a live row makes the call do nothing, so the contents have to be deleted first.
  // An empty group passes the test.
  if (children != nullptr && !AllNodeItemsDeleted(*children)) return;
  if (item_) ModelStore.DeleteActGroupsItem(item_);
}

bool TNorvanePTActGroupNode::NeedToKnow(int32_t PersonID) const { return AnyChildNeedsToKnow(PersonID); }

// --- TNorvanePTActNode ---

TNorvanePTActNode::TNorvanePTActNode(std::shared_ptr<INorvaneActItem> Item, const std::shared_ptr<INorvanePTNode>& Parent)
    : TNorvanePTDependentNodeBase(NPTNODE_ACT, Item, Parent, TChildList::Empty, TObjects::Empty), item_(std::move(Item)) {}

// Works in two steps: cut a recognised prefix off, then put the group's present one in front. With
// group prefix "CD" and number 7, "AB3_Weld" becomes "Weld" and then "CD7_Weld". Set the
// activity's PrefixNo before calling, since the new name is built from it.
void TNorvanePTActNode::UpdateNamePrefix(const INorvanePTNode* GrpNode) {
  if (!item_) return;
  const std::string name = item_->GetActName();
  std::string result = name;
  const size_t underscore = name.find('_');
  bool removed = false;
  if (underscore != std::string::npos && CodePoints(name, underscore) >= 2) {
    const size_t digit = name.find_first_of("0123456789");
    // A prefix needs at least two characters before its first digit, and that digit must come
    // before the first underscore. So "AB3_Weld" is recognised, while "A3_Weld" and "AB_Weld3" are
    // left as they are. A name without digits gives npos, which is never below the underscore's
    // position.
    if (digit < underscore && CodePoints(name, digit) >= 2) {
      result = name.substr(underscore + 1);
      removed = true;
    }
  }
  // Only a name that lost a prefix gets a new one, which is why a name typed without a prefix
  // never gains one.
  if (removed && GrpNode != nullptr && GrpNode->GetNodeType() == NPTNODE_ACTGROUP) {
    const auto* group = dynamic_cast<const INorvaneActGroupsItem*>(GrpNode->GetNodeItem().get());
    if (group != nullptr && !group->GetPrefix().empty()) {
      result = group->GetPrefix() + std::to_string(item_->GetPrefixNo()) + "_" + result;
    }
  }
  // An unchanged name does not reach the setter, so the row is not written without need.
  if (result != name) item_->SetActName(result);
}

void TNorvanePTActNode::Delete(INorvaneModelStore& ModelStore) {
  // The links are asked for before the activity's own row, so they are not left for last with one
  // end already given up. The other item kinds keep the same order.
  DeleteDependenciesOf(*this, ModelStore);
  if (item_) ModelStore.DeleteActItem(item_);
}

bool TNorvanePTActNode::NeedToKnow(int32_t PersonID) const { return item_ && item_->GetDeveloperId() == PersonID; }

// A deleted activity or one not in normal status ends the question before the walk starts, so this
// call also leaves the node's stored longest-path fields as they were.
float TNorvanePTActNode::CalcLongestPath() {
  if (!item_ || item_->GetIsDeleted() || item_->GetStatus() != ACTSTATUS_NORMAL) return 0;
  return TNorvanePTDependentNodeBase::CalcLongestPath();
}

float TNorvanePTActNode::GetPathWeight(const INorvanePTDependencyNode*) const {
  if (!item_ || item_->GetStatus() != ACTSTATUS_NORMAL || item_->GetIsDeleted()) return 0;
  const auto left = static_cast<float>(item_->GetTimeLeft_Exp());
  // An activity with no time left still gets a tiny weight, which sets it apart from a deleted or
  // inactive one that weighs 0. A path through it stays longer than no path, without a visible
  // change to the sum.
  return left == 0 ? 0.0001f : left;
}

// --- TNorvanePTMilestoneNode ---

TNorvanePTMilestoneNode::TNorvanePTMilestoneNode(std::shared_ptr<INorvaneMilestonesItem> Item,
                                                 const std::shared_ptr<INorvanePTNode>& Parent)
    : TNorvanePTDependentNodeBase(NPTNODE_MILESTONE, Item, Parent, TChildList::Empty, TObjects::Empty),
      item_(std::move(Item)) {}

void TNorvanePTMilestoneNode::Delete(INorvaneModelStore& ModelStore) {
  DeleteDependenciesOf(*this, ModelStore);
  if (item_) ModelStore.DeleteMilestonesItem(item_);
}

// The authority counts only while the milestone is a tollgate; the person stored on an ordinary
// milestone gets no role from it.
bool TNorvanePTMilestoneNode::NeedToKnow(int32_t PersonID) const {
  return item_ && item_->GetTollgate() && item_->GetTollAuthority() == PersonID;
}

// --- TNorvanePTExtActivityNode ---

TNorvanePTExtActivityNode::TNorvanePTExtActivityNode(std::shared_ptr<INorvaneExtActivityItem> Item,
                                                     const std::shared_ptr<INorvanePTNode>& Parent)
    : TNorvanePTDependentNodeBase(NPTNODE_EXTACT, Item, Parent, TChildList::Empty, TObjects::Empty),
      item_(std::move(Item)) {}

void TNorvanePTExtActivityNode::Delete(INorvaneModelStore& ModelStore) {
  DeleteDependenciesOf(*this, ModelStore);
  if (item_) ModelStore.DeleteExtActivityItem(item_);
}

bool TNorvanePTExtActivityNode::NeedToKnow(int32_t PersonID) const {
  return item_ && item_->GetActManager() == PersonID;
}

float TNorvanePTExtActivityNode::GetPathWeight(const INorvanePTDependencyNode*) const {
  if (!item_ || item_->GetReady() || item_->GetIsDeleted()) return 0;
  // Once started, the weight comes from the expected end date and no longer from the estimates.
  // The difference is rounded up before it is multiplied: 2.3 becomes 3 and weighs 24. It depends
  // on the clock, so the same plan can weigh differently later.
  if (item_->GetStartDate() > 0) return static_cast<float>(8.0 * std::ceil(item_->GetDateDone_Exp() - Now()));
  // Not started yet: the weight lies between the two estimates, nearer to the second. Estimates of
  // 10 and 20 give 10 + 0.8305835 * 10, about 18.31.
  const double p1 = item_->GetTimeEst_P1();
  const double p2 = item_->GetTimeEst_P2();
  return static_cast<float>(p1 + 0.8305835 * (p2 - p1));
}

// --- TNorvanePTDiscRiskNode ---

TNorvanePTDiscRiskNode::TNorvanePTDiscRiskNode(std::shared_ptr<INorvaneDiscRiskItem> Item,
                                               const std::shared_ptr<INorvanePTNode>& Parent)
    : TNorvanePTDependentNodeBase(NPTNODE_DISCRISK, Item, Parent, TChildList::Empty, TObjects::Empty),
      item_(std::move(Item)) {}

void TNorvanePTDiscRiskNode::Delete(INorvaneModelStore& ModelStore) {
  DeleteDependenciesOf(*this, ModelStore);
  if (item_) ModelStore.DeleteDiscRiskItem(item_);
}

bool TNorvanePTDiscRiskNode::NeedToKnow(int32_t PersonID) const { return item_ && item_->GetRiskManager() == PersonID; }

// --- Person and work-type nodes ---

TNorvanePTPersonNode::TNorvanePTPersonNode(std::shared_ptr<INorvanePersonsItem> Item)
    : TNorvanePTDependentNodeBase(NPTNODE_PERSON, std::move(Item), nullptr, TChildList::None, TObjects::None) {}

// Like the person node, it is made without parent, child list or objects dictionary, so GetParent
// answers NPTNODE_EMPTY and GetChildren answers false.
TNorvanePTWorkTypeNode::TNorvanePTWorkTypeNode(std::shared_ptr<INorvaneWorkTypeItem> Item)
    : TNorvanePTDependentNodeBase(NPTNODE_WORKTYPE, std::move(Item), nullptr, TChildList::None, TObjects::None) {}

// --- TNorvanePTDependecyNode ---

TNorvanePTDependecyNode::TNorvanePTDependecyNode(std::shared_ptr<INorvaneDependenciesItem> Item)
    : TNorvanePTNodeBase(NPTNODE_DEPENDENCY, Item, nullptr, TChildList::Empty, TObjects::Empty), item_(std::move(Item)) {}

// The dependent-node pointer is worked out once here so that walks need no lookup per step. It
// must change together with target_; a node that is not a dependent node, such as a project,
// leaves it nullptr although target_ is set.
void TNorvanePTDependecyNode::SetTarget(const std::shared_ptr<INorvanePTNode>& Node) {
  target_ = Node;
  targetNode_ = Node ? Node->AsDependentNode() : nullptr;
}

void TNorvanePTDependecyNode::SetSource(const std::shared_ptr<INorvanePTNode>& Node) {
  source_ = Node;
  sourceNode_ = Node ? Node->AsDependentNode() : nullptr;
}

// Scenario mode is not asked about here. The test sits in DeleteDependenciesOf, so a direct call
// passes the request to the store in either mode.
void TNorvanePTDependecyNode::Delete(INorvaneModelStore& ModelStore) {
  if (item_) ModelStore.DeleteDependenciesItem(item_);
}

}  // namespace quillon
