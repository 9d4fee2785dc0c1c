#pragma once

// The project tree's classes: the node kinds and the root,
// TNorvaneProjectTree, which builds the tree over a model store and keeps it up to date.
//
// Every class implements the interface of its kind (NorvaneProjectTreeInterfaces.h) through the
// two implementation templates below, as the row classes implement their row interfaces: one
// INorvanePTNode subobject per node, no virtual inheritance. Make nodes with std::make_shared.
//
// Layering: the model does not call the scheduling layer. The root's UpdateFrom ends with the
// time distributions of all projects, which the scheduling layer (or the program)
// installs as a hook: TNorvaneProjectTree::SetCalcTimeDistHook for one tree, or
// NorvaneProjectTree_SetDefaultCalcTimeDistHook for every tree without a hook of its own. Without
// a hook that step is skipped.
//
// Threads: see NorvaneProjectTreeInterfaces.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

// --- Implementation templates (bodies in NorvaneProjectTreeNodes.cpp, instantiated there for the
// interfaces of this file) ---

// The base of every node: type, row, parent, child list, objects dictionary, mark.
template <class Interface>
class TNorvanePTNodeBase : public Interface {
 public:
  // Which optional parts the node has.
  enum class TChildList : uint8_t { None, Empty };
  enum class TObjects : uint8_t { None, Empty };

  TNorvanePTNodeType GetNodeType() const override { return nodeType_; }
  const std::shared_ptr<INorvaneDataItem>& GetNodeItem() const override { return nodeItem_; }
  int32_t GetNodeId() const override { return nodeId_; }
  TNorvanePTNodeType GetParent(std::shared_ptr<INorvanePTNode>& Node) const override;
  void SetParent(const std::shared_ptr<INorvanePTNode>& Node) override { parentNode_ = Node; }
  bool GetChildren(TNorvanePTNodeList*& List) override;
  bool GetObjectsCollection(TNorvanePTObjectsDictionary*& Dictonary) override;
  void ChangeParent(int32_t NewParentId) override;
  // Nothing, for every kind but the root, categories and projects.
  void UpdateFrom(INorvaneModelStore& ModelStore, const TNorvanePTOnAddNewCallback& OnAddNewCallback) override;
  // Nothing, for the root, categories, persons and work types.
  void Delete(INorvaneModelStore& ModelStore) override;
  int32_t GetMark() const override { return fMark_; }
  void SetMark(int32_t Mark) override { fMark_ = Mark; }
  bool FindChild(int32_t Id, TNorvanePTNodeType NodeType, std::shared_ptr<INorvanePTNode>& NodeFound) override;
  std::string GetNamePath(bool IncludeName) const override;
  // False, for every kind that does not override it.
  bool NeedToKnow(int32_t PersonID) const override;

 protected:
  TNorvanePTNodeBase(TNorvanePTNodeType NodeType, std::shared_ptr<INorvaneDataItem> NodeItem,
                     const std::shared_ptr<INorvanePTNode>& ParentNode, TChildList ChildList, TObjects Objects);
  TNorvanePTNodeBase(const TNorvanePTNodeBase&) = delete;
  TNorvanePTNodeBase& operator=(const TNorvanePTNodeBase&) = delete;

  // The child list; nullptr for person and work-type nodes.
  TNorvanePTNodeList* ChildList() const { return children_.get(); }
  // The reload rule (TNorvaneDataRegistry.h): Item, of the same id, replaced the node's row. Main
  // thread, from the tree's rebinding only.
  void SetNodeItem(std::shared_ptr<INorvaneDataItem> Item) { nodeItem_ = std::move(Item); }
  // NeedToKnow of the children, the first true ending the search.
  bool AnyChildNeedsToKnow(int32_t PersonID) const;

 private:
  int32_t fMark_ = 0;
  const TNorvanePTNodeType nodeType_;
  std::shared_ptr<INorvaneDataItem> nodeItem_;  // replaced only by SetNodeItem
  const int32_t nodeId_;  // the row's id, which never changes
  std::weak_ptr<INorvanePTNode> parentNode_;
  const std::unique_ptr<TNorvanePTNodeList> children_;
  const std::unique_ptr<TNorvanePTObjectsDictionary> objectsDictonary_;
};

// The base of every node a dependency can end at: the two dependency lists, the longest-path
// fields and the dependency queries (NorvaneProjectTreeDependencies.cpp).
template <class Interface>
class TNorvanePTDependentNodeBase : public TNorvanePTNodeBase<Interface> {
  using TBase = TNorvanePTNodeBase<Interface>;

 public:
  INorvanePTDependentNode* AsDependentNode() override { return this; }
  const INorvanePTDependentNode* AsDependentNode() const override { return this; }

  bool TargetDependencies(TNorvanePTDependencyList*& List) override {
    List = &targetDependencies_;
    return true;
  }
  bool SourceDependencies(TNorvanePTDependencyList*& List) override {
    List = &sourceDependencies_;
    return true;
  }
  const TNorvanePTDependencyList& TargetDependenciesList() const override { return targetDependencies_; }
  const TNorvanePTDependencyList& SourceDependenciesList() const override { return sourceDependencies_; }

  bool IsDependentOf(const INorvanePTNode* Source) const override;
  bool DependencyExists(const INorvanePTNode* Source,
                        std::shared_ptr<INorvanePTDependencyNode>& DependencyNode) const override;
  bool IsDependentOfFailure(std::shared_ptr<INorvanePTDependentNode>& Source) const override;
  bool IsDependentOfSuccess(std::shared_ptr<INorvanePTDependentNode>& Source) const override;
  bool IsDependentOfRiskResolved(const INorvanePTNode* Source) const override;
  bool IsConnectedToPrioPoint(std::shared_ptr<INorvanePTDependentNode>& Source) const override;
  bool IsDependentOfUnfinished(int32_t Marker) override;
  // 0, for every kind that does not override it (milestones, risks).
  float GetPathWeight(const INorvanePTDependencyNode* Dep) const override;
  float CalcLongestPath() override;
  float MarkLongestPath() override;
  std::shared_ptr<INorvanePTDependencyNode> GetLongestPathSource() const override { return longestPathSource_; }
  float GetLongestPathValue() const override { return longestPathValue_; }

  void SetLongestPath(std::shared_ptr<INorvanePTDependencyNode> Source, float Value) override {
    longestPathSource_ = std::move(Source);
    longestPathValue_ = Value;
  }

 protected:
  using TBase::TBase;

 private:
  TNorvanePTDependencyList targetDependencies_;
  TNorvanePTDependencyList sourceDependencies_;
  std::shared_ptr<INorvanePTDependencyNode> longestPathSource_;
  float longestPathValue_ = 0;
};

// --- Node classes ---

// A category node (type CATEGORY, a category row, the root as parent, a child list, no
// dictionary), and any node of a kind without a class of its own (an hour-cost node of a view).
class TNorvanePTNode final : public TNorvanePTNodeBase<INorvanePTNode> {
 public:
  TNorvanePTNode(TNorvanePTNodeType NodeType, std::shared_ptr<INorvaneDataItem> Item,
                 const std::shared_ptr<INorvanePTNode>& Parent);
  // The reload rule: Row (of the node's id) replaced the node's row. Main thread.
  void RebindRow(std::shared_ptr<INorvaneDataItem> Row) { SetNodeItem(std::move(Row)); }
};

class TNorvanePTProjectNode final : public TNorvanePTNodeBase<INorvanePTProjectNode> {
 public:
  // The reload rule: Row (of the node's id) replaced the node's row. Main thread.
  void RebindRow(std::shared_ptr<INorvaneProjectsItem> Row) {
    this->SetNodeItem(Row);
    item_ = std::move(Row);
  }
  TNorvanePTProjectNode(std::shared_ptr<INorvaneProjectsItem> Item, const std::shared_ptr<INorvanePTNode>& Parent);

  const std::shared_ptr<INorvaneProjectsItem>& GetProjectItem() const override { return item_; }
  bool GetDependencies(TNorvanePTDependencyList*& List) override {
    List = &dependencies_;
    return true;
  }
  bool IsVisibleTo(const INorvanePersonsItem* Person) const override;
  TNorvanePTRect GetBoundingRect() const override;
  void MoveToCenter(int32_t SnapDist) override;
  void SnapAllChildren(float Snap) override;
  void ClearLongetsPathMarks() override;

  // Adds the rows of this project that have no node yet, and links new dependency nodes.
  void UpdateFrom(INorvaneModelStore& ModelStore, const TNorvanePTOnAddNewCallback& OnAddNewCallback) override;
  // Outside scenario mode every child first, then the project's row.
  void Delete(INorvaneModelStore& ModelStore) override;
  // The administrator, or any child.
  bool NeedToKnow(int32_t PersonID) const override;

 private:
  std::shared_ptr<INorvaneProjectsItem> item_;  // replaced only by RebindRow
  TNorvanePTDependencyList dependencies_;
};

class TNorvanePTActGroupNode final : public TNorvanePTNodeBase<INorvanePTActGroupNode> {
 public:
  // The reload rule: Row (of the node's id) replaced the node's row. Main thread.
  void RebindRow(std::shared_ptr<INorvaneActGroupsItem> Row) {
    this->SetNodeItem(Row);
    item_ = std::move(Row);
  }
  TNorvanePTActGroupNode(std::shared_ptr<INorvaneActGroupsItem> Item, const std::shared_ptr<INorvanePTNode>& Parent);

  const std::shared_ptr<INorvaneActGroupsItem>& GetActGroupItem() const override { return item_; }
  void GiveActUniquePrefixNo(INorvanePTActNode* ActNode) override;
  int32_t FindNewUniquePrefixNo(int32_t Prefered, int32_t ActId) const override;

  // The group's row, only when the row of every child is already marked deleted.
  void Delete(INorvaneModelStore& ModelStore) override;
  // Any child.
  bool NeedToKnow(int32_t PersonID) const override;

 private:
  // No live activity of the group other than Except (IsSame) and the one of id ExceptId holds the
  // number N or a name beginning with Prefix, N and "_".
  bool IsFree(int32_t N, const INorvanePTNode* Except, int32_t ExceptId) const;
  int32_t CountActive() const;

  std::shared_ptr<INorvaneActGroupsItem> item_;  // replaced only by RebindRow
};

class TNorvanePTActNode final : public TNorvanePTDependentNodeBase<INorvanePTActNode> {
 public:
  // The reload rule: Row (of the node's id) replaced the node's row. Main thread.
  void RebindRow(std::shared_ptr<INorvaneActItem> Row) {
    this->SetNodeItem(Row);
    item_ = std::move(Row);
  }
  TNorvanePTActNode(std::shared_ptr<INorvaneActItem> Item, const std::shared_ptr<INorvanePTNode>& Parent);

  const std::shared_ptr<INorvaneActItem>& GetActItem() const override { return item_; }
  void UpdateNamePrefix(const INorvanePTNode* GrpNode) override;

  // Outside scenario mode its dependencies first, then the row.
  void Delete(INorvaneModelStore& ModelStore) override;
  // Its DeveloperId.
  bool NeedToKnow(int32_t PersonID) const override;
  // 0 at once (fields untouched) for a deleted or not normal activity.
  float CalcLongestPath() override;
  // TimeLeft_Exp (0.0001 instead of 0); 0 when deleted or not normal.
  float GetPathWeight(const INorvanePTDependencyNode* Dep) const override;

 private:
  std::shared_ptr<INorvaneActItem> item_;  // replaced only by RebindRow
};

class TNorvanePTMilestoneNode final : public TNorvanePTDependentNodeBase<INorvanePTMilestoneNode> {
 public:
  // The reload rule: Row (of the node's id) replaced the node's row. Main thread.
  void RebindRow(std::shared_ptr<INorvaneMilestonesItem> Row) {
    this->SetNodeItem(Row);
    item_ = std::move(Row);
  }
  TNorvanePTMilestoneNode(std::shared_ptr<INorvaneMilestonesItem> Item, const std::shared_ptr<INorvanePTNode>& Parent);

  const std::shared_ptr<INorvaneMilestonesItem>& GetMilestoneItem() const override { return item_; }
  void Delete(INorvaneModelStore& ModelStore) override;
  // A tollgate whose TollAuthority is the person.
  bool NeedToKnow(int32_t PersonID) const override;

 private:
  std::shared_ptr<INorvaneMilestonesItem> item_;  // replaced only by RebindRow
};

class TNorvanePTExtActivityNode final : public TNorvanePTDependentNodeBase<INorvanePTExtActivityNode> {
 public:
  // The reload rule: Row (of the node's id) replaced the node's row. Main thread.
  void RebindRow(std::shared_ptr<INorvaneExtActivityItem> Row) {
    this->SetNodeItem(Row);
    item_ = std::move(Row);
  }
  TNorvanePTExtActivityNode(std::shared_ptr<INorvaneExtActivityItem> Item,
                            const std::shared_ptr<INorvanePTNode>& Parent);

  const std::shared_ptr<INorvaneExtActivityItem>& GetExtActivityItem() const override { return item_; }
  void Delete(INorvaneModelStore& ModelStore) override;
  // Its ActManager.
  bool NeedToKnow(int32_t PersonID) const override;
  // 0 when ready or deleted; 8 h per started day until DateDone_Exp once started; else the
  // estimate's expected value.
  float GetPathWeight(const INorvanePTDependencyNode* Dep) const override;

 private:
  std::shared_ptr<INorvaneExtActivityItem> item_;  // replaced only by RebindRow
};

class TNorvanePTDiscRiskNode final : public TNorvanePTDependentNodeBase<INorvanePTDiscRiskNode> {
 public:
  // The reload rule: Row (of the node's id) replaced the node's row. Main thread.
  void RebindRow(std::shared_ptr<INorvaneDiscRiskItem> Row) {
    this->SetNodeItem(Row);
    item_ = std::move(Row);
  }
  TNorvanePTDiscRiskNode(std::shared_ptr<INorvaneDiscRiskItem> Item, const std::shared_ptr<INorvanePTNode>& Parent);

  const std::shared_ptr<INorvaneDiscRiskItem>& GetDiscRiskItem() const override { return item_; }
  float GetStemLength() const override { return stemLength_; }
  void SetStemLength(float Length) override { stemLength_ = Length; }
  void Delete(INorvaneModelStore& ModelStore) override;
  // Its RiskManager.
  bool NeedToKnow(int32_t PersonID) const override;

 private:
  std::shared_ptr<INorvaneDiscRiskItem> item_;  // replaced only by RebindRow
  float stemLength_ = 0;
};

// Made by the project tree view for its rows of people; never held by the tree.
class TNorvanePTPersonNode final : public TNorvanePTDependentNodeBase<INorvanePTDependentNode> {
 public:
  explicit TNorvanePTPersonNode(std::shared_ptr<INorvanePersonsItem> Item);
};

// Made by the project tree view for its rows of work types; never held by the tree.
class TNorvanePTWorkTypeNode final : public TNorvanePTDependentNodeBase<INorvanePTDependentNode> {
 public:
  explicit TNorvanePTWorkTypeNode(std::shared_ptr<INorvaneWorkTypeItem> Item);
};

class TNorvanePTDependecyNode final : public TNorvanePTNodeBase<INorvanePTDependencyNode> {
 public:
  // The reload rule: Row (of the node's id) replaced the node's row. Main thread.
  void RebindRow(std::shared_ptr<INorvaneDependenciesItem> Row) {
    this->SetNodeItem(Row);
    item_ = std::move(Row);
  }
  // No parent, no target or source, mark false.
  explicit TNorvanePTDependecyNode(std::shared_ptr<INorvaneDependenciesItem> Item);

  const std::shared_ptr<INorvaneDependenciesItem>& GetDependecyItem() const override { return item_; }
  std::shared_ptr<INorvanePTNode> GetTarget() const override { return target_.lock(); }
  std::shared_ptr<INorvanePTNode> GetSource() const override { return source_.lock(); }
  void SetTarget(const std::shared_ptr<INorvanePTNode>& Node) override;
  void SetSource(const std::shared_ptr<INorvanePTNode>& Node) override;
  void SetLongestPathMark(bool Val) override { fIsMarkedAsLongestPath_ = Val; }
  bool IsMarkedAsLongestPath() const override { return fIsMarkedAsLongestPath_; }
  // expired() reads the count without changing it: cheap from any number of threads.
  INorvanePTDependentNode* TargetNode() const override { return target_.expired() ? nullptr : targetNode_; }
  INorvanePTDependentNode* SourceNode() const override { return source_.expired() ? nullptr : sourceNode_; }

  // Its row.
  void Delete(INorvaneModelStore& ModelStore) override;

 private:
  std::shared_ptr<INorvaneDependenciesItem> item_;  // replaced only by RebindRow
  std::weak_ptr<INorvanePTNode> target_;
  std::weak_ptr<INorvanePTNode> source_;
  INorvanePTDependentNode* targetNode_ = nullptr;  // target_ as a dependent node, valid while it lives
  INorvanePTDependentNode* sourceNode_ = nullptr;
  bool fIsMarkedAsLongestPath_ = false;
};

// One pending move of the relocation pass.
struct TMovePTNodeTouple {
  std::shared_ptr<INorvanePTNode> Node;
  std::shared_ptr<INorvanePTNode> NewParent;
};

// The time distributions of all projects (NorvaneCalcTimeDist_CalcAllProjects), as
// the root's UpdateFrom runs them. Called on the thread of UpdateFrom, which waits for it.
using TNorvaneCalcTimeDistHook = std::function<void(INorvanePTNode& Root, INorvaneModelStore& ModelStore)>;

// Installs the hook every tree without one of its own runs (empty: none). Any thread; a tree takes
// the hook installed at the time its UpdateFrom runs.
void NorvaneProjectTree_SetDefaultCalcTimeDistHook(TNorvaneCalcTimeDistHook Hook);
// The hook installed now (empty: none). Any thread. A tree's own hook may run it below a node of
// its choice: every project under that node gets its distributions.
TNorvaneCalcTimeDistHook NorvaneProjectTree_DefaultCalcTimeDistHook();

// The root: categories below it, built from the model store.
class TNorvaneProjectTree final : public TNorvanePTNodeBase<INorvanePTNode> {
  struct TPrivate {};

 public:
  // The root over ModelStore (kept for the tree's life): no children yet (BuildFullTree fills it).
  static std::shared_ptr<TNorvaneProjectTree> Create(std::shared_ptr<INorvaneModelStore> ModelStore);
  TNorvaneProjectTree(TPrivate, std::shared_ptr<INorvaneModelStore> ModelStore);

  const std::shared_ptr<INorvaneModelStore>& GetModelStore() const { return modelStore_; }

  // Rebuilds everything below the root from the model store's lists: categories, their projects,
  // each project's dependency nodes, then its activities, external activities, milestones, risks
  // and groups (depth first), linking the dependencies as the nodes are made. Earlier node
  // references belong to the old tree afterwards. Neither sorts nor computes anything else.
  void BuildFullTree();
  // A new reference holding Node; the caller owns it.
  std::unique_ptr<TNorvanePTNodeRef> GetNewNodeRef(const std::shared_ptr<INorvanePTNode>& Node) const;
  // LinkDependencyNode for every element of DependencyList with DependentNode.
  void AddDependencyLinks(const TNorvanePTDependencyList& DependencyList,
                          const std::shared_ptr<INorvanePTNode>& DependentNode);
  // RebindRows, a node for every live category without one, every category's UpdateFrom, then the
  // relocation pass, the time distributions (the hook) and UpdateConnectedToPrioPoint.
  void UpdateFrom(INorvaneModelStore& ModelStore, const TNorvanePTOnAddNewCallback& OnAddNewCallback) override;
  // The tree's part of the reload rule (TNorvaneDataRegistry.h): every node whose row ModelStore
  // no longer holds as that object takes ModelStore's row of the same id; a node whose id
  // ModelStore lacks keeps its row, marked deleted. Node objects, their places and the dependency
  // links stay. Returns the number of nodes rebound. Cheap when nothing was replaced (one look-up
  // per node). Main thread.
  int32_t RebindRows(INorvaneModelStore& ModelStore);

  // This tree's time-distribution step (empty: the default hook, see above).
  void SetCalcTimeDistHook(TNorvaneCalcTimeDistHook Hook) { calcTimeDistHook_ = std::move(Hook); }

 private:
  void FillProject(INorvaneModelStore& Store, const std::shared_ptr<TNorvanePTProjectNode>& Project,
                   const std::shared_ptr<INorvanePTNode>& Group);

  const std::shared_ptr<INorvaneModelStore> modelStore_;
  // Emptied by BuildFullTree (GetNewNodeRef does not add to it).
  std::vector<std::unique_ptr<TNorvanePTNodeRef>> nodeRefs_;
  TNorvaneCalcTimeDistHook calcTimeDistHook_;
};

// --- Unit procedures: finding, relocating, linking ---

// Depth-first in child-list order from StartNode (itself included); true and NodeFound set at the
// first node of that type and id. Only CATEGORY to DEPENDENCY are searched for below StartNode;
// dependency nodes live in their project's dependency list and are never found.
bool NorvaneProjectTree_Find(int32_t Id, TNorvanePTNodeType NodeType, INorvanePTNode* StartNode,
                             std::shared_ptr<INorvanePTNode>& NodeFound);
// Moves every node below Node whose row names another parent (projects searched in the whole tree,
// everything else inside its project). Moves are found first, then carried out. Moves and
// SearchRoot are nullptr on the outer call.
void NorvaneProjectTree_RelocateNodes(INorvaneModelStore& ModelStore, const std::shared_ptr<INorvanePTNode>& Node,
                                      std::vector<TMovePTNodeTouple>* Moves, INorvanePTNode* SearchRoot);
// Links DepNode at the end of its row that matches Node (the target end first; a dependency whose
// two ends name Node is linked only as Node's incoming dependency).
void LinkDependencyNode(const std::shared_ptr<INorvanePTDependencyNode>& DepNode,
                        const std::shared_ptr<INorvanePTNode>& Node);

}  // namespace quillon
