#pragma once

// The project tree's interfaces, the node-type enumeration, the node reference, and the free
// procedures that walk the tree. The classes that implement the interfaces are in
// NorvaneProjectTree.h; the scheduling error report is in NorvaneSchedulerErrorReport.h.
//
// Ownership. Nodes are held by std::shared_ptr and must be made with std::make_shared (they hand
// themselves out with shared_from_this). A node owns its child list; a project node also owns its
// dependency nodes (GetDependencies) and every dependent node its two dependency lists. Everything
// that points back into the tree is an observer: a node's parent, a dependency node's Source and
// Target. Dropping the root (and every node reference taken from it) frees the whole tree. A node
// kept after its tree was dropped stays valid but answers as if unlinked (no parent, no source, no
// target).
//
// Rows. A node copies nothing from its row: it holds the row the model store owns and answers its
// id, names, people and positions from it. Ids are unique only within one node type; a node is
// identified by the pair (type, id) (IsSame).
//
// Threads. Nodes have no locks. The tree is built and changed by one thread at a time (the main
// thread); the read-only queries (everything declared const below, and the procedures that only
// read) may run on several threads at once while nothing changes the tree, as the time
// distributions do. Walks that write (marks, longest path, the flag procedures) run on one thread.
//
// Recursive dependency queries (IsDependentOf and its variants, IsConnectedToPrioPoint,
// IsDependentOfUnfinished, the longest path, the priority-point marking walks) walk with explicit
// stacks, so chains of any length fit, and remember the nodes they have answered within one walk,
// so plans rich in diamonds cost time linear in their size. On plans without cycles the answers are
// those of the plain recursion (each node asking its predecessors in list order). A cycle (a self-dependency wired both ways, a loop
// made by two users) gives a defined answer: a node that a walk meets again while it is still
// working on it adds nothing (it answers false, or 0 for a path length).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/TNorvaneDependencyType.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/reports/INorvaneRiskReportEntry.h"

namespace quillon {

class INorvaneModelStore;

// The node kinds, one byte, in this order.
enum class TNorvanePTNodeType : uint8_t {
  NPTNODE_EMPTY = 0,       // no node (what GetParent answers for a node without parent)
  NPTNODE_ROOT = 1,        // the root, TNorvaneProjectTree
  NPTNODE_CATEGORY = 2,    // a plain TNorvanePTNode holding a category row
  NPTNODE_PROJECT = 3,     // TNorvanePTProjectNode
  NPTNODE_ACTGROUP = 4,    // TNorvanePTActGroupNode
  NPTNODE_ACT = 5,         // TNorvanePTActNode
  NPTNODE_MILESTONE = 6,   // TNorvanePTMilestoneNode
  NPTNODE_EXTACT = 7,      // TNorvanePTExtActivityNode
  NPTNODE_DISCRISK = 8,    // TNorvanePTDiscRiskNode
  NPTNODE_DEPENDENCY = 9,  // TNorvanePTDependecyNode
  NPTNODE_PERSON = 10,     // TNorvanePTPersonNode
  NPTNODE_WORKTYPE = 11,   // TNorvanePTWorkTypeNode
  NPTNODE_HOURCOST = 12,   // no class of its own; GetNodeId still answers a node of this type
};
using enum TNorvanePTNodeType;

class INorvanePTNode;
class INorvanePTProjectNode;
class INorvanePTActGroupNode;
class INorvanePTDependentNode;
class INorvanePTActNode;
class INorvanePTMilestoneNode;
class INorvanePTExtActivityNode;
class INorvanePTDiscRiskNode;
class INorvanePTDependencyNode;

// A child list, in the order the children were added (or sorted, NorvaneProjectTree_SortTree).
using TNorvanePTNodeList = std::vector<std::shared_ptr<INorvanePTNode>>;
// A list of dependency nodes (a project's dependencies, a dependent node's incoming or outgoing
// ones), in the order they were linked. Iterating it touches no reference count.
using TNorvanePTDependencyList = std::vector<std::shared_ptr<INorvanePTDependencyNode>>;
// Objects other parts keep on a node under a text key. Owns neither the objects nor anything else;
// nothing in the model reads or fills it.
using TNorvanePTObjectsDictionary = std::unordered_map<std::string, void*>;
// Called with every node UpdateFrom adds (may be empty).
using TNorvanePTOnAddNewCallback = std::function<void(const std::shared_ptr<INorvanePTNode>& NewNode)>;

// Board rectangle of a project's items (GetBoundingRect).
struct TNorvanePTRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

// --- Interfaces ---

// Implemented by every node.
class INorvanePTNode : public std::enable_shared_from_this<INorvanePTNode> {
 public:
  virtual ~INorvanePTNode() = default;

  virtual TNorvanePTNodeType GetNodeType() const = 0;
  // The row; nullptr for the root. A reference to the node's own pointer (no reference count).
  virtual const std::shared_ptr<INorvaneDataItem>& GetNodeItem() const = 0;
  // The row's id by node type (CategoryId, PrjID, ActGrpId, ActId, MilestoneId, ExtActId,
  // DiscRiskId, DependencyId, PersonID, WorkTypeId, HourCostId); 0 for EMPTY and ROOT and for a
  // node without row.
  virtual int32_t GetNodeId() const = 0;
  // When the node has a parent: Node becomes it and the result is its type. Otherwise the result is
  // NPTNODE_EMPTY and Node is left as it was.
  virtual TNorvanePTNodeType GetParent(std::shared_ptr<INorvanePTNode>& Node) const = 0;
  // Sets the parent and nothing else (no child list changes).
  virtual void SetParent(const std::shared_ptr<INorvanePTNode>& Node) = 0;
  // List becomes the child list; true when the node has one (false only for person and work-type
  // nodes, List then nullptr).
  virtual bool GetChildren(TNorvanePTNodeList*& List) = 0;
  // The same for the objects dictionary (nullptr for the root, categories, persons, work types).
  virtual bool GetObjectsCollection(TNorvanePTObjectsDictionary*& Dictonary) = 0;
  // Moves the node under the group (or, for 0, the project; for a project, the category) of that
  // id, appending it last; the row is not changed.
  virtual void ChangeParent(int32_t NewParentId) = 0;
  // Folds rows of the model store that have no node yet into the tree (root, categories,
  // projects; nothing for other kinds). OnAddNewCallback sees every node added.
  virtual void UpdateFrom(INorvaneModelStore& ModelStore, const TNorvanePTOnAddNewCallback& OnAddNewCallback) = 0;
  // Asks the model store to delete the node's row (and, outside scenario mode, those of its parts);
  // the tree itself is not changed.
  virtual void Delete(INorvaneModelStore& ModelStore) = 0;
  virtual int32_t GetMark() const = 0;
  virtual void SetMark(int32_t Mark) = 0;
  // True, and NodeFound set, when a node of that type and id is this node or lies below it in the
  // child lists (NorvaneProjectTree_Find); NodeFound is nullptr otherwise.
  virtual bool FindChild(int32_t Id, TNorvanePTNodeType NodeType, std::shared_ptr<INorvanePTNode>& NodeFound) = 0;
  // "P - G0 - G1" (project and groups above the node), with " - " and the node's own name for an
  // item when IncludeName; a category's own name when IncludeName.
  virtual std::string GetNamePath(bool IncludeName) const = 0;
  // True when the person has a role in the node's part of the plan.
  virtual bool NeedToKnow(int32_t PersonID) const = 0;

  // True when Node is not nullptr and has the same node type and the same GetNodeId.
  bool IsSame(const INorvanePTNode* Node) const {
    return Node != nullptr && Node->GetNodeType() == GetNodeType() && Node->GetNodeId() == GetNodeId();
  }
  bool IsSame(const std::shared_ptr<INorvanePTNode>& Node) const { return IsSame(Node.get()); }

  // Conveniences over the operations above.
  // The parent, nullptr when none.
  std::shared_ptr<INorvanePTNode> Parent() const {
    std::shared_ptr<INorvanePTNode> parent;
    GetParent(parent);
    return parent;
  }
  // The child list, nullptr when the node has none.
  TNorvanePTNodeList* Children() {
    TNorvanePTNodeList* list = nullptr;
    GetChildren(list);
    return list;
  }
  // This node as a dependent node (activity, milestone, external activity, risk, person, work
  // type); nullptr for every other kind. No dynamic_cast.
  virtual INorvanePTDependentNode* AsDependentNode() { return nullptr; }
  virtual const INorvanePTDependentNode* AsDependentNode() const { return nullptr; }
};

class INorvanePTProjectNode : public INorvanePTNode {
 public:
  virtual const std::shared_ptr<INorvaneProjectsItem>& GetProjectItem() const = 0;
  // The project's dependency nodes (owned by the project); always true.
  virtual bool GetDependencies(TNorvanePTDependencyList*& List) = 0;
  // Whether the project is shown to Person (nullptr: everybody): every project to an
  // administrator and to the project's administrator, by its visibility to the others, and to
  // those who need to know (NeedToKnow) when the visibility asks for it.
  virtual bool IsVisibleTo(const INorvanePersonsItem* Person) const = 0;
  // The rectangle around the board positions of all items below the project, always containing
  // the origin.
  virtual TNorvanePTRect GetBoundingRect() const = 0;
  // Moves every item so the centre of GetBoundingRect lands on the origin (on a grid of SnapDist
  // when SnapDist > 0). Through the rows' setters, which mark the rows changed.
  virtual void MoveToCenter(int32_t SnapDist) = 0;
  // Rounds every item's position to the nearest multiple of Snap; nothing when Snap <= 0.
  virtual void SnapAllChildren(float Snap) = 0;
  // Clears the longest-path mark of every dependency node of the project.
  virtual void ClearLongetsPathMarks() = 0;
};

class INorvanePTActGroupNode : public INorvanePTNode {
 public:
  virtual const std::shared_ptr<INorvaneActGroupsItem>& GetActGroupItem() const = 0;
  // Gives the activity a number (PrefixNo) that no other live activity of the group holds, by
  // number or by name (Prefix, the number and "_" at the head of its name).
  virtual void GiveActUniquePrefixNo(INorvanePTActNode* ActNode) = 0;
  // A free number for an activity of the group, preferring Prefered; stores nothing.
  virtual int32_t FindNewUniquePrefixNo(int32_t Prefered, int32_t ActId) const = 0;
};

// A node a dependency can end at: activity, milestone, external activity, discrete risk (and the
// view's person and work-type nodes, to which nothing is linked).
class INorvanePTDependentNode : public INorvanePTNode {
 public:
  // The incoming dependencies (whose target this node is) and the outgoing ones; always true.
  virtual bool TargetDependencies(TNorvanePTDependencyList*& List) = 0;
  virtual bool SourceDependencies(TNorvanePTDependencyList*& List) = 0;
  // The same lists, read-only (for walks; no reference count touched).
  virtual const TNorvanePTDependencyList& TargetDependenciesList() const = 0;
  virtual const TNorvanePTDependencyList& SourceDependenciesList() const = 0;

  // Does this node wait, directly or through others, for Source? (true for the node itself unless
  // its row is deleted)
  virtual bool IsDependentOf(const INorvanePTNode* Source) const = 0;
  // True when this node is Source (DependencyNode nullptr) or a live incoming dependency comes
  // straight from Source (DependencyNode set to it).
  virtual bool DependencyExists(const INorvanePTNode* Source,
                                std::shared_ptr<INorvanePTDependencyNode>& DependencyNode) const = 0;
  // Does this node wait for a risk to fail? Source: that risk (nullptr when false).
  virtual bool IsDependentOfFailure(std::shared_ptr<INorvanePTDependentNode>& Source) const = 0;
  // Does this node wait for a risk to be resolved OK? Source: that risk.
  virtual bool IsDependentOfSuccess(std::shared_ptr<INorvanePTDependentNode>& Source) const = 0;
  // Does this node's resolution wait for Source?
  virtual bool IsDependentOfRiskResolved(const INorvanePTNode* Source) const = 0;
  // Does something that waits on this node lead to a priority point? Source: that milestone.
  virtual bool IsConnectedToPrioPoint(std::shared_ptr<INorvanePTDependentNode>& Source) const = 0;
  // Does this node still wait for something unfinished? Marker is the caller's stamp for one pass
  // of questions: milestones met are stamped with it and answer from their row when met again.
  virtual bool IsDependentOfUnfinished(int32_t Marker) = 0;
  // The weight of this node on a path reached through Dep (hours).
  virtual float GetPathWeight(const INorvanePTDependencyNode* Dep) const = 0;
  // Longest path into this node (sum of the weights before it); stores LongestPathSource/Value
  // here and along the way.
  virtual float CalcLongestPath() = 0;
  // Marks the dependencies of the longest path back from this node; returns LongestPathValue.
  virtual float MarkLongestPath() = 0;
  // The fields CalcLongestPath fills.
  virtual std::shared_ptr<INorvanePTDependencyNode> GetLongestPathSource() const = 0;
  virtual float GetLongestPathValue() const = 0;
  // Stores both fields (for the longest-path walk).
  virtual void SetLongestPath(std::shared_ptr<INorvanePTDependencyNode> Source, float Value) = 0;
};

class INorvanePTActNode : public INorvanePTDependentNode {
 public:
  virtual const std::shared_ptr<INorvaneActItem>& GetActItem() const = 0;
  // Replaces the name's prefix ("AB3_") by the group's prefix and the activity's PrefixNo; removes
  // it when GrpNode is nullptr or its prefix is empty; a name without prefix is never changed.
  // GrpNode: the activity's group node (type ACTGROUP), or nullptr.
  virtual void UpdateNamePrefix(const INorvanePTNode* GrpNode) = 0;
};

class INorvanePTMilestoneNode : public INorvanePTDependentNode {
 public:
  virtual const std::shared_ptr<INorvaneMilestonesItem>& GetMilestoneItem() const = 0;
};

class INorvanePTExtActivityNode : public INorvanePTDependentNode {
 public:
  virtual const std::shared_ptr<INorvaneExtActivityItem>& GetExtActivityItem() const = 0;
};

class INorvanePTDiscRiskNode : public INorvanePTDependentNode {
 public:
  virtual const std::shared_ptr<INorvaneDiscRiskItem>& GetDiscRiskItem() const = 0;
  // A length the drawing code keeps on the node; 0 when made.
  virtual float GetStemLength() const = 0;
  virtual void SetStemLength(float Length) = 0;
};

class INorvanePTDependencyNode : public INorvanePTNode {
 public:
  virtual const std::shared_ptr<INorvaneDependenciesItem>& GetDependecyItem() const = 0;
  // The end nodes linked (nullptr until linked, and once the end node is gone).
  virtual std::shared_ptr<INorvanePTNode> GetTarget() const = 0;
  virtual std::shared_ptr<INorvanePTNode> GetSource() const = 0;
  virtual void SetTarget(const std::shared_ptr<INorvanePTNode>& Node) = 0;
  virtual void SetSource(const std::shared_ptr<INorvanePTNode>& Node) = 0;
  virtual void SetLongestPathMark(bool Val) = 0;
  virtual bool IsMarkedAsLongestPath() const = 0;
  // The end nodes as dependent nodes, without touching a reference count: nullptr when not linked,
  // when the end is not a dependent node, or once the end node is gone. For walks.
  virtual INorvanePTDependentNode* TargetNode() const = 0;
  virtual INorvanePTDependentNode* SourceNode() const = 0;
};

// Wraps a node where a plain object is needed (the tag of a tree-view row).
struct TNorvanePTNodeRef {
  std::shared_ptr<INorvanePTNode> Node;
};

// TNorvaneDiscRiskInfo, the dialogs' information on a discrete risk (CollectDiscRiskInfo), and the
// maps TNorvaneRiskInfoDict and TNorvaneActRiskDict are the risk reports' (INorvaneRiskReportEntry.h).

// Answers IsDependentOfFailure for many nodes of one tree: each node's answer is worked out once
// and reused, so asking every node of a plan costs time linear in its size instead of one walk per
// node. The answers are those of INorvanePTDependentNode::IsDependentOfFailure as long as the tree
// and its rows do not change while the lookup is used. One lookup per thread; not thread-safe
// itself (the tree is only read, so lookups on several threads may share one tree).
class TNorvanePTFailureLookup {
 public:
  TNorvanePTFailureLookup();
  ~TNorvanePTFailureLookup();
  TNorvanePTFailureLookup(const TNorvanePTFailureLookup&) = delete;
  TNorvanePTFailureLookup& operator=(const TNorvanePTFailureLookup&) = delete;

  bool IsDependentOfFailure(const INorvanePTDependentNode& Node, std::shared_ptr<INorvanePTDependentNode>& Source);

 private:
  struct TAnswers;
  std::unique_ptr<TAnswers> answers_;
};

// --- Procedures. Node arguments may be nullptr (then they do nothing, answer false,
// 0 or the empty text). ---

// The node kind a dependency end type names (NPTNODE_EMPTY for DEPENDENCY_NONE and above).
TNorvanePTNodeType DependencyTypeNodeType(TNorvaneDependencyType DependencyType);
// True when the dependency end type suits the node kind (activity: ACT_COMPLETE, ACT_START;
// milestone: MILESTONE; external activity: EXTACT; risk: RISK, RISKRESOLVED, RISKFAILED).
bool DependencyTypeFitsNodeType(TNorvanePTNodeType NodeType, TNorvaneDependencyType DependencyType);
// The item's name, or "EMPTY", "ROOT", "CATEGORY", "DEPENDENCY", "PERSON", "WORKTYPE", "HOURCOST".
std::string GetNodeDisplayName(const INorvanePTNode* Node);
// The display names of the node's ancestors up to the stop kind, outermost first, joined by " / ".
std::string GetNodePathText(const INorvanePTNode* Node, TNorvanePTNodeType StopKind);
// True when every node's row is marked deleted (true for an empty list).
bool AllNodeItemsDeleted(const TNorvanePTNodeList& List);
// Sets MilestoneReached on the milestones at or below Node (active and ongoing projects only).
// Mark: the walk stamp handed to IsDependentOfUnfinished.
void UpdateMilestonesReached(INorvanePTNode* Node, int32_t Mark);
// The same over the whole tree with a fresh walk stamp (the root's mark + 1), which the root keeps.
void UpdateMilestonesReachedFromRoot(INorvanePTNode* Root);
// Adds the scheduling errors up into groups and projects and combines them into Sum; true when an
// activity or external activity below Node has a non-zero error.
bool UpdateSchedulerErrorSums(INorvanePTNode* Node, float& Sum);
// The same with a sum of its own (the call after a scheduler run).
bool UpdateSchedulerErrorSums(INorvanePTNode* Node);
// Sets the six DateDone_ values to -1 on every activity, milestone and external activity at or
// below Node.
void ClearScheduledDates(INorvanePTNode* Node);
// The latest DateDone_Exp among the live predecessors (through risks, their predecessors);
// DEPENDENCY_NONE takes every target type. 0 when none.
TDateTime GetLatestDependencyDoneDate(INorvanePTNode* Node, TNorvaneDependencyType Filter);
// The order of children: negative puts L first.
int32_t CompareProjectTreeNodes(const INorvanePTNode* L, const INorvanePTNode* R);
// Sorts Node's child list with CompareProjectTreeNodes, then every child's subtree.
void NorvaneProjectTree_SortTree(INorvanePTNode* Node);
// Recomputes IsConnectedToPrioPoint and IsConnectedToBeScheduled on the registry's activities and
// milestones from the priority points found under Root.
void UpdateConnectedToPrioPoint(INorvanePTNode* Root, INorvaneModelStore& ModelStore);
// Enters every live discrete risk below Node: its node id -> (probability, the risk whose failure
// it depends on). An existing entry is replaced.
void CollectDiscRiskInfo(INorvanePTNode* Node, TNorvaneRiskInfoDict& Map);
// Enters every open, live activity below Node that depends on a risk's failure: activity id ->
// risk id.
void CollectActsDependingOnRiskFailure(INorvanePTNode* Node, TNorvaneActRiskDict& Map);

}  // namespace quillon
