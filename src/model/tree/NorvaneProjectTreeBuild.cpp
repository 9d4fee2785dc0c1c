// The root of the project tree and what builds, updates, finds and moves nodes, and the linking of
// dependency nodes to their end nodes.

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/LogPrint.h"
#include "model/reference/NorvaneCategory.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvanePTWalk.h"
#include "model/tree/NorvaneProjectTree.h"

namespace quillon {

namespace {

// The default time-distribution hook, shared by every tree without its own.
std::mutex gDefaultHookMutex;  // guards gDefaultHook; any thread
// Empty until someone sets it, and an empty hook is legal: a tree update then leaves out the
// time-distribution step.
TNorvaneCalcTimeDistHook gDefaultHook;

// Hands out a copy made under the lock, so the caller runs the hook with the mutex already
// released. A hook that itself sets or reads the default therefore does not deadlock.
TNorvaneCalcTimeDistHook DefaultHook() {
  const std::lock_guard lock(gDefaultHookMutex);
  return gDefaultHook;
}

// Puts the type in the upper 32 bits and the id in the lower 32, so equal ids of different types
// stay apart: type value 3 with id 7 gives 0x0000000300000007. The cast to uint32_t matters for
// negative ids, since a sign-extended -1 would set the upper half to ones and wipe out the type.
uint64_t Key(TNorvanePTNodeType type, int32_t id) {
  return (static_cast<uint64_t>(type) << 32) | static_cast<uint32_t>(id);
}

// Walks the child lists below Start depth first, in child-list order, descending only into
// categories, projects and groups (the lists NorvaneProjectTree_Find searches). Visit(child) answers
// true to stop the walk; the result says whether it was stopped. Explicit stack, so any depth fits.
template <class Visit>
bool WalkChildLists(INorvanePTNode& Start, Visit&& visit) {
  struct Frame {
    TNorvanePTNodeList* list;
    size_t next;
  };
  std::vector<Frame> stack;
  if (TNorvanePTNodeList* children = Start.Children()) stack.push_back({children, 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next >= frame.list->size()) {
      stack.pop_back();
      continue;
    }
    // The position is advanced before the child is visited, so the frame resumes behind it once
    // the child's own list is done. Both child and frame are references: Visit must not change the
    // lists being walked, and frame must not be used after the push_back below, which may
    // reallocate the stack.
    const std::shared_ptr<INorvanePTNode>& child = (*frame.list)[frame.next++];
    if (!child) continue;
    if (visit(child)) return true;
    const TNorvanePTNodeType type = child->GetNodeType();
    if (type == NPTNODE_CATEGORY || type == NPTNODE_PROJECT || type == NPTNODE_ACTGROUP) {
      if (TNorvanePTNodeList* below = child->Children()) stack.push_back({below, 0});
    }
  }
  return false;
}

// Every node in the child lists below Start (Start itself included), by (type, id), the first in
// depth-first child-list order winning, as NorvaneProjectTree_Find would find it.
std::unordered_map<uint64_t, std::shared_ptr<INorvanePTNode>> IndexBelow(const std::shared_ptr<INorvanePTNode>& start) {
  std::unordered_map<uint64_t, std::shared_ptr<INorvanePTNode>> index;
  // emplace leaves an existing entry alone, which is what makes the first node met win. Start goes
  // in before its children for the same reason.
  index.emplace(Key(start->GetNodeType(), start->GetNodeId()), start);
  WalkChildLists(*start, [&index](const std::shared_ptr<INorvanePTNode>& child) {
    index.emplace(Key(child->GetNodeType(), child->GetNodeId()), child);
    // Answering false keeps the walk going to the end, so the whole subtree is indexed.
    return false;
  });
  return index;
}

// Null means absent. The index shares ownership of its nodes, so an entry stays valid even after
// its node has been taken out of a child list.
std::shared_ptr<INorvanePTNode> Lookup(const std::unordered_map<uint64_t, std::shared_ptr<INorvanePTNode>>& index,
                                       TNorvanePTNodeType type, int32_t id) {
  const auto it = index.find(Key(type, id));
  return it == index.end() ? nullptr : it->second;
}

// Removes the first element that is Node; false when none is.
bool RemoveFrom(TNorvanePTNodeList& list, const INorvanePTNode* node) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == node) {
      list.erase(it);
      return true;
    }
  }
  return false;
}

using TNodeIndex = std::unordered_map<uint64_t, std::shared_ptr<INorvanePTNode>>;

// A node of that type and id anywhere in the tree that Node belongs to, taken out of its parent's
// child list so that it can be moved; nothing when the tree has none. `everywhere` is the index of
// the whole tree, made on first use: new rows are rare, so most updates never make it.
std::shared_ptr<INorvanePTNode> TakeFromElsewhere(const std::shared_ptr<INorvanePTNode>& node,
                                                  std::optional<TNodeIndex>& everywhere, TNorvanePTNodeType type,
                                                  int32_t id) {
  if (!everywhere) {
    std::shared_ptr<INorvanePTNode> top = node;
    // Climbs until a node reports no parent, which ends at the root when Node hangs in a full
    // tree. Both tests are needed to stop: the type for a node without a parent, the pointer for a
    // parent that is not there.
    for (std::shared_ptr<INorvanePTNode> up; top->GetParent(up) != NPTNODE_EMPTY && up;) top = up;
    everywhere = IndexBelow(top);
  }
  std::shared_ptr<INorvanePTNode> found = Lookup(*everywhere, type, id);
  if (!found) return nullptr;
  std::shared_ptr<INorvanePTNode> oldParent;
  // The parent is asked from the node now and not remembered in the index. The index is not
  // refreshed after moves, so this is what keeps it usable for a node that has already moved
  // during the same update.
  if (found->GetParent(oldParent) != NPTNODE_EMPTY && oldParent) {
    if (TNorvanePTNodeList* children = oldParent->Children()) RemoveFrom(*children, found.get());
  }
  return found;
}

// Sets both directions of the link: the child list that walks go down and the parent that climbs
// go up. It does not touch the former parent, so the node must be out of the old child list first
// or it would stand in two lists.
void AppendChild(const std::shared_ptr<INorvanePTNode>& parent, const std::shared_ptr<INorvanePTNode>& child) {
  if (TNorvanePTNodeList* children = parent->Children()) children->push_back(child);
  child->SetParent(parent);
}

// The row fields of an item kind that say where it belongs.
struct TPlace {
  int32_t PrjId = 0;
  // 0 means directly at the project level; another value is the id of the group that holds the
  // item.
  int32_t ParentId = 0;
};

// Gives nothing both for a node without a row and for a row of another kind, because dynamic_cast
// on a null pointer also yields null. Callers then leave the node where it is.
std::optional<TPlace> PlaceOf(const INorvanePTNode& node) {
  const auto* row = dynamic_cast<const INorvaneProjectsSubItem*>(node.GetNodeItem().get());
  if (row == nullptr) return std::nullopt;
  return TPlace{row->GetPrjId(), row->GetParentId()};
}

}  // namespace

// Takes effect with the next tree update that asks for the default; an update that has already
// fetched its copy finishes with the old hook. Trees with a hook of their own are not affected,
// and an empty Hook switches the default off.
void NorvaneProjectTree_SetDefaultCalcTimeDistHook(TNorvaneCalcTimeDistHook Hook) {
  const std::lock_guard lock(gDefaultHookMutex);
  gDefaultHook = std::move(Hook);
}

TNorvaneCalcTimeDistHook NorvaneProjectTree_DefaultCalcTimeDistHook() { return DefaultHook(); }

// --- Finding ---

bool NorvaneProjectTree_Find(int32_t Id, TNorvanePTNodeType NodeType, INorvanePTNode* StartNode,
                             std::shared_ptr<INorvanePTNode>& NodeFound) {
  // Cleared before anything else, so after a false result the caller never sees a node from an
  // earlier search.
  NodeFound = nullptr;
  if (StartNode == nullptr) return false;
  if (StartNode->GetNodeType() == NodeType && StartNode->GetNodeId() == Id) {
    NodeFound = StartNode->shared_from_this();
    return true;
  }
  // Types outside this range, such as the root's, can match only the start node itself, which was
  // tested above, so the walk is spared.
  if (NodeType < NPTNODE_CATEGORY || NodeType > NPTNODE_DEPENDENCY) return false;
  return WalkChildLists(*StartNode, [&](const std::shared_ptr<INorvanePTNode>& child) {
    if (child->GetNodeType() != NodeType || child->GetNodeId() != Id) return false;
    NodeFound = child;
    return true;
  });
}

// --- Linking ---

void LinkDependencyNode(const std::shared_ptr<INorvanePTDependencyNode>& DepNode,
                        const std::shared_ptr<INorvanePTNode>& Node) {
  // Links one dependency to one node if the node is one of its ends, and does nothing otherwise,
  // so callers may offer it nodes that do not fit. It does not look for an existing link: offering
  // the same pair twice would list the dependency twice, so each pair must be offered once.
  if (!DepNode || !Node) return;
  INorvanePTDependentNode* dependent = Node->AsDependentNode();
  const INorvaneDependenciesItem* row = ptwalk::DepRow(*DepNode);
  if (dependent == nullptr || row == nullptr) return;
  const TNorvanePTNodeType type = Node->GetNodeType();
  const int32_t id = Node->GetNodeId();
  TNorvanePTDependencyList* list = nullptr;
  // Type and id must both fit, since ids are only unique together with the type. The target is
  // tried first and returns, so a node that is both ends of a dependency is entered as its target
  // only; IndexEnds relies on this.
  if (DependencyTypeFitsNodeType(type, row->GetTargetType()) && row->GetTargetId() == id) {
    DepNode->SetTarget(Node);
    dependent->TargetDependencies(list);
    list->push_back(DepNode);
    return;
  }
  if (DependencyTypeFitsNodeType(type, row->GetSourceType()) && row->GetSourceId() == id) {
    DepNode->SetSource(Node);
    dependent->SourceDependencies(list);
    list->push_back(DepNode);
  }
}

// --- Moving ---

namespace ptwalk {

void ChangeParent(INorvanePTNode& Node, int32_t NewParentId) {
  const TNorvanePTNodeType type = Node.GetNodeType();
  // The root and the categories have no place to move to. Projects move between categories,
  // everything above that in the type order moves within its project.
  if (type <= NPTNODE_CATEGORY) return;
  if (type == NPTNODE_PROJECT && NewParentId <= 0) return;
  // Keeps the node alive during the move: the old parent's child list may hold the last other
  // share, and the removal below gives that up.
  const std::shared_ptr<INorvanePTNode> self = Node.shared_from_this();
  const std::shared_ptr<INorvanePTNode> oldParent = Node.Parent();
  if (!oldParent) return;  // nothing to move from (a view's person or work-type node)

  // Climb from the old parent: to the project for an item or group, to the root for a project.
  std::shared_ptr<INorvanePTNode> top = oldParent;
  for (;;) {
    // An item or group stops at the first ancestor that is not a group. An activity in group 5,
    // itself in group 2 of project 9, climbs 5, 2, 9 and stops there; a project goes on until
    // there is no parent left.
    if (type != NPTNODE_PROJECT && top->GetNodeType() < NPTNODE_ACTGROUP) break;
    std::shared_ptr<INorvanePTNode> up = top->Parent();
    if (!up) break;
    top = std::move(up);
  }

  if (TNorvanePTNodeList* children = oldParent->Children()) {
    // If this very object is not in the list, a node with the same type and id may stand there in
    // its place, and that one is removed instead. Only a direct child can be removed this way;
    // otherwise the failure is logged and the move goes on.
    if (!RemoveFrom(*children, &Node)) {
      std::shared_ptr<INorvanePTNode> same;
      if (!NorvaneProjectTree_Find(Node.GetNodeId(), type, oldParent.get(), same) || !RemoveFrom(*children, same.get())) {
        LogPrint("ChangeParent List.Remove failed: Id = " + std::to_string(Node.GetNodeId()) + " from " +
                     std::to_string(oldParent->GetNodeId()),
                 LogPrintLevel_Verbose);
      }
    }
  }

  if (type == NPTNODE_PROJECT) {
    std::shared_ptr<INorvanePTNode> category;
    // top is the root here, so the search reaches all categories and not just the old one.
    if (NorvaneProjectTree_Find(NewParentId, NPTNODE_CATEGORY, top.get(), category)) AppendChild(category, self);
    return;
  }
  // Parent id 0 stands for the project level, and top is the project at which the climb stopped.
  if (NewParentId == 0) {
    AppendChild(top, self);
    return;
  }
  std::shared_ptr<INorvanePTNode> group;
  // The search starts at the project, so a group of another project is not picked. The node has
  // been taken out above, so the search cannot end at the node itself or at a group inside it,
  // which would close a cycle.
  if (NorvaneProjectTree_Find(NewParentId, NPTNODE_ACTGROUP, top.get(), group)) AppendChild(group, self);
}

void UpdateCategoryFrom(INorvanePTNode& Category, INorvaneModelStore& ModelStore,
                        const TNorvanePTOnAddNewCallback& OnAddNewCallback) {
  TNorvanePTNodeList* children = Category.Children();
  if (children == nullptr) return;
  // Goes by position and holds its own share of the child, because the update runs a caller's
  // callback; an iterator would not survive a change to the list, and the size is read anew each
  // round.
  for (size_t i = 0; i < children->size(); ++i) {
    const std::shared_ptr<INorvanePTNode> child = (*children)[i];
    if (child) child->UpdateFrom(ModelStore, OnAddNewCallback);
  }
  const std::shared_ptr<INorvanePTNode> self = Category.shared_from_this();
  // Built after the existing children are updated, so it shows the category as it stands now. Only
  // its project entries are looked up, and they decide which rows still need a node.
  auto index = IndexBelow(self);
  std::optional<TNodeIndex> everywhere;
  const int32_t categoryId = Category.GetNodeId();
  for (const auto& project : ModelStore.GetProjectsList()) {
    if (!project || project->GetCategory() != categoryId) continue;
    if (Lookup(index, NPTNODE_PROJECT, project->GetPrjID())) continue;
    // A project moved here from another category keeps its one node, which moves along.
    if (auto moved = TakeFromElsewhere(self, everywhere, NPTNODE_PROJECT, project->GetPrjID())) {
      AppendChild(self, moved);
      // The moved project must be in the index, or a second row with the same id would be taken
      // for a new project.
      index = IndexBelow(self);
      // Brings in the project's own new rows during this run. If its former category has already
      // updated it, the second pass does little, since rows that have a node are skipped.
      moved->UpdateFrom(ModelStore, OnAddNewCallback);
      continue;
    }
    auto node = std::make_shared<TNorvanePTProjectNode>(project, self);
    // The node enters the child list and the index before its own update, because that update
    // climbs from the node to the top of the tree and may hand nodes to the callback.
    children->push_back(node);
    index.emplace(Key(NPTNODE_PROJECT, project->GetPrjID()), node);
    node->UpdateFrom(ModelStore, OnAddNewCallback);
  }
}

}  // namespace ptwalk

void NorvaneProjectTree_RelocateNodes(INorvaneModelStore& ModelStore, const std::shared_ptr<INorvanePTNode>& Node,
                                      std::vector<TMovePTNodeTouple>* Moves, INorvanePTNode* SearchRoot) {
  (void)ModelStore;
  // Finds nodes whose parent differs from the one their row names. With Moves given it only
  // collects the pairs and leaves the moving to the caller; without it, it carries them out
  // itself. Moves are never made during the walk, since they would change the child lists being
  // walked.
  if (!Node) return;
  std::vector<TMovePTNodeTouple> ownMoves;
  const bool owner = Moves == nullptr;
  if (owner) Moves = &ownMoves;
  if (SearchRoot == nullptr) SearchRoot = Node.get();

  // Pre-order over the child lists with the search root of each node (explicit stack).
  struct Item {
    std::shared_ptr<INorvanePTNode> node;
    INorvanePTNode* searchRoot;
  };
  std::vector<Item> pending{{Node, SearchRoot}};
  while (!pending.empty()) {
    Item item = std::move(pending.back());
    pending.pop_back();
    INorvanePTNode& node = *item.node;
    const TNorvanePTNodeType type = node.GetNodeType();

    // These defaults mean "leave alone" and stay for nodes without a fitting row and for types
    // that have no place of their own, such as categories.
    TNorvanePTNodeType wantType = NPTNODE_EMPTY;
    int32_t wantId = 0;
    bool inPlace = true;
    std::shared_ptr<INorvanePTNode> parent;
    const TNorvanePTNodeType parentType = node.GetParent(parent);
    const int32_t parentId = parent ? parent->GetNodeId() : 0;
    if (type == NPTNODE_PROJECT) {
      const auto* row = dynamic_cast<const INorvaneProjectsItem*>(node.GetNodeItem().get());
      if (row != nullptr) {
        wantType = NPTNODE_CATEGORY;
        wantId = row->GetCategory();
        inPlace = parentId == wantId;
      }
    } else if (type >= NPTNODE_ACTGROUP && type <= NPTNODE_DISCRISK) {
      if (const std::optional<TPlace> place = PlaceOf(node)) {
        // A group takes precedence over the project: parent id 12 in project 3 wants group 12,
        // parent id 0 in project 3 wants project 3. The parent's type is compared as well as the
        // id, since a group and a project may share a number.
        wantType = place->ParentId != 0 ? NPTNODE_ACTGROUP : NPTNODE_PROJECT;
        wantId = place->ParentId != 0 ? place->ParentId : place->PrjId;
        inPlace = parentType == wantType && parentId == wantId;
      }
    }
    if (!inPlace) {
      std::shared_ptr<INorvanePTNode> found;
      // For a node inside a project the search is limited to that project. A row that has gone to
      // another project is therefore not found here and its node stays; the update of the other
      // project is what fetches it.
      if (NorvaneProjectTree_Find(wantId, wantType, item.searchRoot, found)) {
        Moves->push_back({item.node, found});
      } else if (type == NPTNODE_ACT) {
        LogPrint("NorvaneProjectTree_Find failed: Id = " + std::to_string(wantId) + " type " +
                     std::to_string(static_cast<int>(wantType)),
                 LogPrintLevel_Verbose);
      }
    }

    if (TNorvanePTNodeList* children = node.Children()) {
      // From a project downward the project itself becomes the search root, and groups pass it on.
      // As the search tests its start node too, items bound for the project level find it.
      INorvanePTNode* childRoot = type == NPTNODE_PROJECT ? &node : item.searchRoot;
      // Pushed in reverse because the stack gives back the last one first; the children are thus
      // handled, and their moves listed, in child-list order.
      for (auto it = children->rbegin(); it != children->rend(); ++it) {
        if (*it) pending.push_back({*it, childRoot});
      }
    }
  }

  if (!owner) return;
  // The list of moves shares ownership of the nodes, which keeps each one alive between its
  // removal from the old list and its entry in the new one. A moved group takes its content along,
  // as only its own link changes.
  for (const TMovePTNodeTouple& move : ownMoves) {
    std::shared_ptr<INorvanePTNode> oldParent;
    if (move.Node->GetParent(oldParent) != NPTNODE_EMPTY) {
      if (TNorvanePTNodeList* children = oldParent->Children()) {
        if (!RemoveFrom(*children, move.Node.get())) {
          LogPrint("List.Remove failed: Id = " + std::to_string(move.Node->GetNodeId()), LogPrintLevel_Verbose);
        }
      }
    }
    if (move.NewParent->Children() != nullptr) AppendChild(move.NewParent, move.Node);
  }
}

// --- TNorvanePTProjectNode::UpdateFrom ---

void TNorvanePTProjectNode::UpdateFrom(INorvaneModelStore& ModelStore, const TNorvanePTOnAddNewCallback& OnAddNewCallback) {
  // Adds nodes for rows that have none yet; nodes already below the project are not moved here.
  // The order of the steps matters: groups come first so that items find their parent in the
  // index, and dependencies last so that their ends exist.
  const std::shared_ptr<INorvanePTNode> self = shared_from_this();
  const int32_t prjId = GetNodeId();
  auto index = IndexBelow(self);
  auto notify = [&OnAddNewCallback](const std::shared_ptr<INorvanePTNode>& node) {
    if (OnAddNewCallback) OnAddNewCallback(node);
  };

  // Rows moved here from another project bring their one node along instead of getting a second.
  std::optional<TNodeIndex> everywhere;

  // 1. Groups: at the project level first, then each moved under its parent group.
  std::vector<std::shared_ptr<INorvanePTNode>> newGroups;
  for (const auto& row : ModelStore.GetActGroupsList()) {
    if (!row || row->GetPrjId() != prjId || Lookup(index, NPTNODE_ACTGROUP, row->GetActGrpId())) continue;
    if (auto moved = TakeFromElsewhere(self, everywhere, NPTNODE_ACTGROUP, row->GetActGrpId())) {
      AppendChild(self, moved);
      // A moved group brings its whole content, so the index is made anew. With only the group's
      // own key added, rows of its items would look as if they had no node.
      index = IndexBelow(self);
      if (row->GetParentId() != 0) moved->ChangeParent(row->GetParentId());
      continue;
    }
    auto node = std::make_shared<TNorvanePTActGroupNode>(row, self);
    // The parent group's row may come later in the list, so new groups start at the project level.
    // With rows (id 8, parent 5) and (id 5, parent 0), group 8 is made first and goes under 5 in
    // the second loop.
    ChildList()->push_back(node);
    index.emplace(Key(NPTNODE_ACTGROUP, row->GetActGrpId()), node);
    newGroups.push_back(node);
    notify(node);
  }
  for (const auto& node : newGroups) {
    const int32_t parentId = static_cast<const TNorvanePTActGroupNode&>(*node).GetActGroupItem()->GetParentId();
    if (parentId == 0) continue;
    node->ChangeParent(parentId);
    // Told a second time after the move, so the callback must cope with getting the same nested
    // group twice: first at the project level, then in its final place.
    notify(node);
  }

  // 2. to 5. Items, each under its group when that is found below the project.
  auto addItems = [&]<class Node>(const auto& rows, TNorvanePTNodeType type, auto id) {
    for (const auto& row : rows) {
      if (!row || row->GetPrjId() != prjId || Lookup(index, type, id(*row))) continue;
      std::shared_ptr<INorvanePTNode> parent;
      if (row->GetParentId() != 0) parent = Lookup(index, NPTNODE_ACTGROUP, row->GetParentId());
      // A parent group that is not below the project does not hold the item back; it goes to the
      // project level.
      if (!parent) parent = self;
      if (auto moved = TakeFromElsewhere(self, everywhere, type, id(*row))) {
        AppendChild(parent, moved);
        // One key is enough here, unlike for a group, because the index does not descend into
        // items. The callback is not called, as the node is moved and not new.
        index.emplace(Key(type, id(*row)), moved);
        continue;
      }
      auto node = std::make_shared<Node>(row, parent);
      parent->Children()->push_back(node);
      index.emplace(Key(type, id(*row)), node);
      notify(node);
    }
  };
  // The node class cannot be deduced from the arguments, so it is given through an explicit call
  // of the lambda's template operator.
  addItems.template operator()<TNorvanePTActNode>(ModelStore.GetActList(), NPTNODE_ACT,
                                                  [](const INorvaneActItem& r) { return r.GetActId(); });
  addItems.template operator()<TNorvanePTMilestoneNode>(ModelStore.GetMilestonesList(), NPTNODE_MILESTONE,
                                                        [](const INorvaneMilestonesItem& r) { return r.GetMilestoneId(); });
  addItems.template operator()<TNorvanePTDiscRiskNode>(ModelStore.GetDiscRiskList(), NPTNODE_DISCRISK,
                                                       [](const INorvaneDiscRiskItem& r) { return r.GetDiscRiskId(); });
  addItems.template operator()<TNorvanePTExtActivityNode>(ModelStore.GetExtActivityList(), NPTNODE_EXTACT,
                                                          [](const INorvaneExtActivityItem& r) { return r.GetExtActId(); });

  // 6. Dependencies, each linked to every dependent node below the project (groups descended).
  std::vector<std::shared_ptr<INorvanePTNode>> dependents;
  // The dependents are collected at the first new dependency and then reused. That is after all
  // items were added, so new ones are among them, and an update without new dependencies skips the
  // walk.
  bool dependentsCollected = false;
  for (const auto& row : ModelStore.GetDependenciesList()) {
    if (!row || row->GetPrjId() != prjId) continue;
    bool known = false;
    // The list also holds the nodes added in this loop, so a dependency id that occurs twice among
    // the rows gets one node.
    for (const auto& dep : dependencies_) {
      if (dep && dep->GetNodeId() == row->GetDependencyId()) {
        known = true;
        break;
      }
    }
    if (known) continue;
    if (!dependentsCollected) {
      struct Frame {
        TNorvanePTNodeList* list;
        size_t next;
      };
      std::vector<Frame> stack{{ChildList(), 0}};
      while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next >= frame.list->size()) {
          stack.pop_back();
          continue;
        }
        const std::shared_ptr<INorvanePTNode>& child = (*frame.list)[frame.next++];
        if (!child) continue;
        // Tested before the type, so a dependent node is taken as it is and its own children are
        // not searched.
        if (child->AsDependentNode() != nullptr) {
          dependents.push_back(child);
        } else if (child->GetNodeType() == NPTNODE_ACTGROUP) {
          if (TNorvanePTNodeList* below = child->Children()) stack.push_back({below, 0});
        }
      }
      dependentsCollected = true;
    }
    auto node = std::make_shared<TNorvanePTDependecyNode>(row);
    dependencies_.push_back(node);
    node->SetParent(self);
    // Every dependent is offered; LinkDependencyNode keeps those that are an end. This is done
    // before the callback, which thus sees the dependency with its links and its parent.
    for (const auto& dependent : dependents) LinkDependencyNode(node, dependent);
    notify(node);
  }
}

// --- TNorvaneProjectTree ---

std::shared_ptr<TNorvaneProjectTree> TNorvaneProjectTree::Create(std::shared_ptr<INorvaneModelStore> ModelStore) {
  // The tree has to be owned by a shared_ptr: building and updating call shared_from_this, which
  // throws for an object that is not. A null store is accepted and gives a tree that BuildFullTree
  // leaves empty.
  return std::make_shared<TNorvaneProjectTree>(TPrivate{}, std::move(ModelStore));
}

TNorvaneProjectTree::TNorvaneProjectTree(TPrivate, std::shared_ptr<INorvaneModelStore> ModelStore)
    : TNorvanePTNodeBase(NPTNODE_ROOT, nullptr, nullptr, TChildList::Empty, TObjects::None),
      modelStore_(std::move(ModelStore)) {}

std::unique_ptr<TNorvanePTNodeRef> TNorvaneProjectTree::GetNewNodeRef(const std::shared_ptr<INorvanePTNode>& Node) const {
  return std::make_unique<TNorvanePTNodeRef>(TNorvanePTNodeRef{Node});
}

void TNorvaneProjectTree::AddDependencyLinks(const TNorvanePTDependencyList& DependencyList,
                                             const std::shared_ptr<INorvanePTNode>& DependentNode) {
  // Tries the node against each dependency in list order, which suits a single node. FillProject
  // goes through an index instead, so that not every new node runs through the whole list.
  for (const auto& dep : DependencyList) LinkDependencyNode(dep, DependentNode);
}

namespace {

// The dependency nodes of one project by the (node type, id) of their ends, each dependency once
// per end node, in the order of the project's list: linking a new node with the dependencies of
// its entry gives the same links, in the same order, as linking it with the whole list.
using TEndIndex = std::unordered_map<uint64_t, std::vector<const std::shared_ptr<INorvanePTDependencyNode>*>>;

// The entries point at the elements of deps, so the list must not grow or shrink while the index
// is in use.
TEndIndex IndexEnds(const TNorvanePTDependencyList& deps) {
  TEndIndex index;
  for (const auto& dep : deps) {
    const INorvaneDependenciesItem* row = dep ? ptwalk::DepRow(*dep) : nullptr;
    if (row == nullptr) continue;
    const TNorvanePTNodeType targetType = DependencyTypeNodeType(row->GetTargetType());
    const TNorvanePTNodeType sourceType = DependencyTypeNodeType(row->GetSourceType());
    const uint64_t targetKey = Key(targetType, row->GetTargetId());
    const uint64_t sourceKey = Key(sourceType, row->GetSourceId());
    if (targetType != NPTNODE_EMPTY) index[targetKey].push_back(&dep);
    // A dependency with the same node at both ends is entered once. Two entries would make
    // LinkDependencyNode take its target branch twice and list the dependency twice.
    if (sourceType != NPTNODE_EMPTY && sourceKey != targetKey) index[sourceKey].push_back(&dep);
  }
  return index;
}

}  // namespace

void TNorvaneProjectTree::FillProject(INorvaneModelStore& Store, const std::shared_ptr<TNorvanePTProjectNode>& Project,
                                      const std::shared_ptr<INorvanePTNode>& Group) {
  // Makes the nodes for the content of the project, or of Group alone when one is given, and links
  // each as it is made. The project's dependency nodes must exist already, because the index of
  // their ends is built here once.
  const int32_t prjId = Project->GetNodeId();
  TNorvanePTDependencyList* deps = nullptr;
  Project->GetDependencies(deps);
  const TEndIndex ends = IndexEnds(*deps);
  const auto acts = Store.GetActList();
  const auto extActs = Store.GetExtActivityList();
  const auto milestones = Store.GetMilestonesList();
  const auto risks = Store.GetDiscRiskList();
  const auto groups = Store.GetActGroupsList();

  auto link = [&ends](const std::shared_ptr<INorvanePTNode>& node) {
    const auto it = ends.find(Key(node->GetNodeType(), node->GetNodeId()));
    if (it == ends.end()) return;
    for (const auto* dep : it->second) LinkDependencyNode(*dep, node);
  };
  auto belongs = [prjId](const INorvaneProjectsSubItem& row, const INorvanePTNode* group) {
    // At the project level the row must name the project and no group. Inside a group the parent
    // id alone decides: a row with parent id 12 belongs to group 12.
    return group == nullptr ? row.GetPrjId() == prjId && row.GetParentId() == 0 : row.GetParentId() == group->GetNodeId();
  };
  auto addItems = [&]<class Node>(const auto& rows, const std::shared_ptr<INorvanePTNode>& parent,
                                  const INorvanePTNode* group) {
    for (const auto& row : rows) {
      if (!row || !belongs(*row, group)) continue;
      auto node = std::make_shared<Node>(row, parent);
      parent->Children()->push_back(node);
      link(node);
    }
  };

  // Fill (project, group), depth first: a group's content right after the
  // group is made. Explicit stack of the groups being filled.
  struct Frame {
    std::shared_ptr<INorvanePTNode> parent;  // the group, or the project
    const INorvanePTNode* group;             // nullptr for the project level
    size_t nextGroupRow;
  };
  std::vector<Frame> stack;
  // Adds the items of one level at once and leaves its groups to the loop below, so in each child
  // list the items stand before the groups.
  auto open = [&](const std::shared_ptr<INorvanePTNode>& parent, const INorvanePTNode* group) {
    addItems.template operator()<TNorvanePTActNode>(acts, parent, group);
    addItems.template operator()<TNorvanePTExtActivityNode>(extActs, parent, group);
    addItems.template operator()<TNorvanePTMilestoneNode>(milestones, parent, group);
    addItems.template operator()<TNorvanePTDiscRiskNode>(risks, parent, group);
    stack.push_back({parent, group, 0});
  };
  // The cast gives both branches the same type. With a null Group, the null second argument
  // selects the project level.
  open(Group ? Group : std::static_pointer_cast<INorvanePTNode>(Project), Group.get());
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.nextGroupRow >= groups.size()) {
      stack.pop_back();
      continue;
    }
    // The position moves on before the group is opened, so this level continues behind it after
    // the group's content is filled.
    const auto& row = groups[frame.nextGroupRow++];
    if (!row || !belongs(*row, frame.group)) continue;
    // Copied out of the frame, because open pushes onto the stack and may reallocate it.
    const std::shared_ptr<INorvanePTNode> parent = frame.parent;
    auto node = std::make_shared<TNorvanePTActGroupNode>(row, parent);
    parent->Children()->push_back(node);
    open(node, node.get());  // invalidates frame
  }
}

void TNorvaneProjectTree::BuildFullTree() {
  // Emptied first, so a repeated call starts afresh instead of adding a second set of nodes;
  // without a store the tree stays empty.
  ChildList()->clear();
  nodeRefs_.clear();
  if (!modelStore_) return;
  INorvaneModelStore& store = *modelStore_;
  const std::shared_ptr<INorvanePTNode> self = shared_from_this();
  const auto projects = store.GetProjectsList();
  const auto dependencies = store.GetDependenciesList();
  for (const auto& category : store.GetCategoryList()) {
    if (!category) continue;
    auto categoryNode = std::make_shared<TNorvanePTNode>(NPTNODE_CATEGORY, category, self);
    ChildList()->push_back(categoryNode);
    for (const auto& project : projects) {
      if (!project || project->GetCategory() != category->GetCategoryId()) continue;
      auto projectNode = std::make_shared<TNorvanePTProjectNode>(project, categoryNode);
      projectNode->SetParent(categoryNode);
      categoryNode->Children()->push_back(projectNode);
      TNorvanePTDependencyList* deps = nullptr;
      projectNode->GetDependencies(deps);
      // All dependency nodes of the project are made before FillProject, which indexes them and
      // links the items to them. Made afterwards, they would stay without ends.
      for (const auto& dependency : dependencies) {
        if (!dependency || dependency->GetPrjId() != project->GetPrjID()) continue;
        auto depNode = std::make_shared<TNorvanePTDependecyNode>(dependency);
        depNode->SetParent(projectNode);
        deps->push_back(depNode);
      }
      FillProject(store, projectNode, nullptr);
    }
  }
}

namespace {

// One node of RebindRows: the node, when it is a NodeClass, takes Current unless it holds it
// already; without Current its row is marked deleted. True when the node was rebound.
template <class NodeClass, class Row>
bool RebindNode(INorvanePTNode& Node, const std::shared_ptr<Row>& Current) {
  auto* node = dynamic_cast<NodeClass*>(&Node);
  if (node == nullptr) return false;
  const std::shared_ptr<INorvaneDataItem>& held = Node.GetNodeItem();
  if (!Current) {
    // The node stays in the tree and only its row is marked, once, so that whoever reads the row
    // sees the deletion.
    if (held && !held->GetIsDeleted()) held->SetIsDeleted(true);
    return false;
  }
  // Compares object identity: an equal row in a different object still has to be taken over. The
  // cast brings both pointers to the same base type, as the addresses of a derived object and its
  // base may differ.
  if (held.get() == static_cast<const INorvaneDataItem*>(Current.get())) return false;
  node->RebindRow(Current);
  return true;
}

bool RebindOne(INorvanePTNode& Node, INorvaneModelStore& Store) {
  // The id comes from the row the node holds now and serves to fetch the current row of the same
  // kind; the type decides which list of the store is asked.
  const int32_t id = Node.GetNodeId();
  switch (Node.GetNodeType()) {
    case NPTNODE_CATEGORY: return RebindNode<TNorvanePTNode>(Node, Store.GetCategoryItem(id));
    case NPTNODE_PROJECT: return RebindNode<TNorvanePTProjectNode>(Node, Store.GetProjectsItem(id));
    case NPTNODE_ACTGROUP: return RebindNode<TNorvanePTActGroupNode>(Node, Store.GetActGroupsItem(id));
    case NPTNODE_ACT: return RebindNode<TNorvanePTActNode>(Node, Store.GetActItem(id));
    case NPTNODE_MILESTONE: return RebindNode<TNorvanePTMilestoneNode>(Node, Store.GetMilestonesItem(id));
    case NPTNODE_EXTACT: return RebindNode<TNorvanePTExtActivityNode>(Node, Store.GetExtActivityItem(id));
    case NPTNODE_DISCRISK: return RebindNode<TNorvanePTDiscRiskNode>(Node, Store.GetDiscRiskItem(id));
    case NPTNODE_DEPENDENCY: return RebindNode<TNorvanePTDependecyNode>(Node, Store.GetDependenciesItem(id));
    default: return false;
  }
}

}  // namespace

// Returns how many nodes took another row object; rows merely marked deleted do not count. Nodes
// are neither added, removed nor moved.
int32_t TNorvaneProjectTree::RebindRows(INorvaneModelStore& ModelStore) {
  int32_t rebound = 0;
  // Explicit stack over the child lists; a project's dependency nodes are visited from its list.
  std::vector<std::shared_ptr<INorvanePTNode>> pending(ChildList()->begin(), ChildList()->end());
  while (!pending.empty()) {
    const std::shared_ptr<INorvanePTNode> node = std::move(pending.back());
    pending.pop_back();
    if (!node) continue;
    if (RebindOne(*node, ModelStore)) ++rebound;
    TNorvanePTDependencyList* dependencies = nullptr;
    // Dependency nodes hang in the project's own list and not in a child list, so the walk would
    // not meet them.
    auto* project = dynamic_cast<INorvanePTProjectNode*>(node.get());
    if (project != nullptr && project->GetDependencies(dependencies) && dependencies != nullptr) {
      for (const auto& dependency : *dependencies) {
        if (dependency && RebindOne(*dependency, ModelStore)) ++rebound;
      }
    }
    TNorvanePTNodeList* children = nullptr;
    if (node->GetChildren(children) && children != nullptr) pending.insert(pending.end(), children->begin(), children->end());
  }
  return rebound;
}

void TNorvaneProjectTree::UpdateFrom(INorvaneModelStore& ModelStore, const TNorvanePTOnAddNewCallback& OnAddNewCallback) {
  // Comes first because the steps below read parent, project and category ids from the rows the
  // nodes hold; with old rows, a move made in the store would go unnoticed.
  RebindRows(ModelStore);
  TNorvanePTNodeList* children = ChildList();
  // A category made since the tree was built (here or on another workstation) gets its node; its
  // projects come with its UpdateFrom below.
  std::unordered_set<int32_t> shown;
  for (const auto& child : *children) {
    if (child && child->GetNodeType() == NPTNODE_CATEGORY) shown.insert(child->GetNodeId());
  }
  for (const auto& category : ModelStore.GetCategoryList()) {
    if (!category || category->GetIsDeleted() || shown.count(category->GetCategoryId()) != 0) continue;
    auto node = std::make_shared<TNorvanePTNode>(NPTNODE_CATEGORY, category, shared_from_this());
    // Appended before the loop below, so that a new category is updated in the same run and gets
    // its projects there.
    children->push_back(node);
    if (OnAddNewCallback) OnAddNewCallback(node);
  }
  for (size_t i = 0; i < children->size(); ++i) {
    const std::shared_ptr<INorvanePTNode> child = (*children)[i];
    if (child) child->UpdateFrom(ModelStore, OnAddNewCallback);
  }
  // Runs after all new groups and projects have their nodes, so they can serve as goals: an
  // activity whose row now names a group made since the last update finds it here.
  NorvaneProjectTree_RelocateNodes(ModelStore, shared_from_this(), nullptr, nullptr);
  // The tree's own hook wins over the shared default. It runs after the relocation, so it sees
  // every node in its final place.
  const TNorvaneCalcTimeDistHook hook = calcTimeDistHook_ ? calcTimeDistHook_ : DefaultHook();
  if (hook) hook(*this, ModelStore);
  UpdateConnectedToPrioPoint(this, ModelStore);
}

}  // namespace quillon
