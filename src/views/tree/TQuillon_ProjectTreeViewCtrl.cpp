#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"

#include <QTreeView>
#include <algorithm>

#include "core/Clock.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "model/plan/TNorvaneActStatus.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/TNorvaneFutureData.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneTimelineFunctions.h"
#include "views/tree/TQuillon_ProjectTreeDelegate.h"

namespace quillon {

namespace {

bool IsExcluded(TNorvanePTNodeType Type, const std::vector<TNorvanePTNodeType>& Excluding) {
  return std::find(Excluding.begin(), Excluding.end(), Type) != Excluding.end();
}

bool ItemDeleted(const INorvanePTNode& Node) {
  const auto& item = Node.GetNodeItem();
  return item != nullptr && item->GetIsDeleted();
}

bool IsDependentKind(TNorvanePTNodeType Type) {
  return Type == NPTNODE_ACT || Type == NPTNODE_MILESTONE || Type == NPTNODE_EXTACT || Type == NPTNODE_DISCRISK;
}

// Depth first from Row (itself included): the row showing Node.
TQuillon_ProjectTreeViewItem* FindRowShowing(TQuillon_ProjectTreeViewItem* Row, const INorvanePTNode* Node) {
  if (Row->Node() != nullptr && Row->Node()->IsSame(Node)) return Row;
  for (const auto& child : Row->Children())
    if (auto* found = FindRowShowing(child.get(), Node)) return found;
  return nullptr;
}

// A cheap fingerprint of what a row shows, to tell the view only of rows whose look changed.
size_t LookOf(const TQuillon_ProjectTreeViewItem& Row) {
  size_t hash = std::hash<std::string>{}(Row.NodeName);
  const auto mix = [&hash](size_t value) { hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2); };
  for (const auto& text : Row.ColumnText) mix(std::hash<std::string>{}(text));
  mix(static_cast<size_t>(Row.ImageIndex));
  mix(static_cast<size_t>(Row.GroupColor));
  mix(Row.PrioPoint ? 1 : 0);
  mix(Row.Visible ? 1 : 0);
  mix(std::hash<const void*>{}(Row.PersonItem.get()));
  for (float value : {Row.AlreadyDone, Row.ExpectedLeft, Row.ToBeScheduled}) mix(std::hash<float>{}(value));
  return hash;
}


}  // namespace

TQuillon_ProjectTreeViewCtrl::TQuillon_ProjectTreeViewCtrl(QTreeView* Host, std::shared_ptr<TNorvaneProjectTree> ProjectTree,
                                                           std::shared_ptr<INorvaneModelStore> DR)
    : host_(Host), projectTree_(std::move(ProjectTree)), dr_(std::move(DR)) {
  Shapes = TQuillon_ProjectTreeSymbolShapes::FromStyle();
  model_ = new TQuillon_ProjectTreeModel(Host);
  // Any change of the rows makes the depth-first list stale; it is rebuilt on its next use.
  const auto invalidate = [this] {
    referenceArray_.clear();
    ++rowsGeneration_;
  };
  QObject::connect(model_, &QAbstractItemModel::rowsInserted, model_, invalidate);
  QObject::connect(model_, &QAbstractItemModel::rowsRemoved, model_, invalidate);
  QObject::connect(model_, &QAbstractItemModel::rowsMoved, model_, invalidate);
  QObject::connect(model_, &QAbstractItemModel::modelReset, model_, invalidate);
  QObject::connect(model_, &QAbstractItemModel::layoutChanged, model_, invalidate);
  if (Host != nullptr) {
    Host->setModel(model_);
    delegate_ = new TQuillon_ProjectTreeDelegate(*this, Host);
    Host->setItemDelegate(delegate_);
    Host->setHeaderHidden(true);
    Host->setUniformRowHeights(true);
    Host->setIndentation(20);
    // The framework never moves rows itself: drops go through DragDropRequest.
    Host->setDragDropMode(QAbstractItemView::NoDragDrop);
  }
  CreateMenus();
}

TQuillon_ProjectTreeViewCtrl::~TQuillon_ProjectTreeViewCtrl() {
  if (model_ != nullptr) QObject::disconnect(model_, nullptr, model_, nullptr);
  // The delegate paints through this controller and the menus call it: none may outlive it.
  if (host_ != nullptr && delegate_ != nullptr && host_->itemDelegate() == delegate_) host_->setItemDelegate(nullptr);
  delete delegate_.data();
  delete headerPopupMenu_.data();
  delete columnsPreSelectPopupMenu_.data();
  for (auto& label : headers_) delete label.data();
}

void TQuillon_ProjectTreeViewCtrl::SetProjectTree(std::shared_ptr<TNorvaneProjectTree> ProjectTree) {
  ClearTree();
  projectTree_ = std::move(ProjectTree);
}

void TQuillon_ProjectTreeViewCtrl::ClearTree() {
  if (model_ != nullptr) model_->Clear();
  referenceArray_.clear();
  ++rowsGeneration_;
  fullSortNeeded_ = true;
  ItemsCounter = 0;
}

TQuillon_ProjectTreeRowContext TQuillon_ProjectTreeViewCtrl::RowContext() const {
  TQuillon_ProjectTreeRowContext context;
  context.DR = dr_.get();
  context.ColumnType = ColumnType;
  context.ViewMode = ViewMode;
  context.GetCustomValueCallback = GetCustomValueCallback;
  context.FutureArray = &FutureArray;
  context.FirstFutureDates = &firstFutureDates_;
  context.Now = Now();
  return context;
}

bool TQuillon_ProjectTreeViewCtrl::ShowsNode(const INorvanePTNode& Node) const {
  switch (Node.GetNodeType()) {
    case NPTNODE_CATEGORY: return true;
    case NPTNODE_PROJECT: {
      if (ItemDeleted(Node)) return false;
      const auto& project = static_cast<const INorvanePTProjectNode&>(Node);
      const auto& item = project.GetProjectItem();
      if (item != nullptr && !FilterCondition.test(static_cast<size_t>(item->GetPrjStatus()))) return false;
      return project.IsVisibleTo(GetCurrentUser().get());
    }
    case NPTNODE_ACTGROUP:
    case NPTNODE_MILESTONE:
    case NPTNODE_EXTACT:
    case NPTNODE_DISCRISK: return !ItemDeleted(Node);
    case NPTNODE_ACT: {
      if (ItemDeleted(Node)) return false;
      const auto& item = static_cast<const INorvanePTActNode&>(Node).GetActItem();
      return item == nullptr || item->GetStatus() != ACTSTATUS_HIDDEN || FilterCondition.test(kQuillonFilterShowHiddenActivities);
    }
    default: return false;
  }
}

// Rows below a row that is not yet attached are added directly: the whole sub-tree reaches the
// view with the one insert of its top row.
void TQuillon_ProjectTreeViewCtrl::BuildChildRows(const INorvanePTNode& Node, TQuillon_ProjectTreeViewItem& Parent,
                                                  const std::vector<TNorvanePTNodeType>& Excluding) {
  auto* children = const_cast<INorvanePTNode&>(Node).Children();
  if (children == nullptr) return;
  for (const auto& child : *children) {
    if (child == nullptr || IsExcluded(child->GetNodeType(), Excluding) || !ShowsNode(*child)) continue;
    auto& row = Parent.AddChild(child);
    const auto type = child->GetNodeType();
    if (type == NPTNODE_CATEGORY || type == NPTNODE_PROJECT || type == NPTNODE_ACTGROUP) BuildChildRows(*child, row, Excluding);
    ++ItemsCounter;
  }
}

void TQuillon_ProjectTreeViewCtrl::AddNodesToTreeView(INorvanePTNode* StartNode, TQuillon_ProjectTreeViewItem* Parent,
                                                      const std::vector<TNorvanePTNodeType>& Excluding) {
  fullSortNeeded_ = true;
  if (StartNode == nullptr || model_ == nullptr) return;
  if (StartNode->GetNodeType() == NPTNODE_ROOT) ItemsCounter = 0;
  // Built apart and attached one sub-tree at a time, so a population of thousands of rows costs
  // the view one notification per row at the top.
  TQuillon_ProjectTreeViewItem staging(nullptr);
  BuildChildRows(*StartNode, staging, Excluding);
  while (staging.ChildCount() > 0) model_->Attach(Parent, staging.TakeChild(0));
}

void TQuillon_ProjectTreeViewCtrl::AddPeopleToTreeView(TQuillon_ProjectTreeViewItem* Parent, bool DevOnly) {
  fullSortNeeded_ = true;
  ItemsCounter = 0;
  if (dr_ == nullptr || model_ == nullptr) return;
  for (const auto& person : dr_->GetPersonsList()) {
    if (person == nullptr || person->GetIsDeleted() || (DevOnly && !person->GetDeveloper())) continue;
    model_->Attach(Parent, std::make_unique<TQuillon_ProjectTreeViewItem>(std::make_shared<TNorvanePTPersonNode>(person)));
    ++ItemsCounter;
  }
}

void TQuillon_ProjectTreeViewCtrl::AddWorkTypesToTreeView(INorvanePTNode* StartNode, TQuillon_ProjectTreeViewItem* Parent) {
  fullSortNeeded_ = true;
  if (StartNode == nullptr) ItemsCounter = 0;
  if (dr_ == nullptr || model_ == nullptr) return;
  const bool belowWorkType = StartNode != nullptr && StartNode->GetNodeType() == NPTNODE_WORKTYPE;
  const int32_t parentId = belowWorkType ? StartNode->GetNodeId() : 0;
  for (const auto& workType : dr_->GetWorkTypeList()) {
    if (workType == nullptr || workType->GetParent() != parentId) continue;
    auto node = std::make_shared<TNorvanePTWorkTypeNode>(workType);
    auto* row = model_->Attach(Parent, std::make_unique<TQuillon_ProjectTreeViewItem>(node));
    ++ItemsCounter;
    if (!belowWorkType) AddWorkTypesToTreeView(node.get(), row);
  }
}

void TQuillon_ProjectTreeViewCtrl::ReadFutureFromDB() {
  if (dr_ == nullptr) return;
  FutureArray.clear();
  // Only a data store (not a plain model store, as in tests over a plan in memory) has future data.
  if (auto* store = dynamic_cast<INorvaneDataStore*>(dr_.get()))
    if (const auto future = store->GetFutureData()) future->GetReferenceArray(TScenarioMode::Instance().GetScenarioLevel(), FutureArray);
  FutureArrayUpdated = true;
}

// --- Refresh ---

void TQuillon_ProjectTreeViewCtrl::ReStructureDependents(TQuillon_ProjectTreeViewItem* Row, TQuillon_ProjectTreeViewItem* ProjectRow) {
  auto* node = Row->Node().get();
  if (node != nullptr && node->GetNodeType() == NPTNODE_PROJECT) ProjectRow = Row;
  else if (node != nullptr && ProjectRow != nullptr && IsDependentKind(node->GetNodeType())) {
    const auto* parentNode = Row->Parent() != nullptr ? Row->Parent()->Node().get() : nullptr;
    const auto misplaced = [parentNode](const INorvanePTNode* Expected) {
      return parentNode == nullptr || !parentNode->IsSame(Expected);
    };
    std::shared_ptr<INorvanePTDependentNode> failureSource;
    const auto* dependent = node->AsDependentNode();
    if (dependent != nullptr && dependent->IsDependentOfFailure(failureSource) && failureSource != nullptr) {
      // Under the risk it follows; where the page shows no row for that risk (Report Time leaves
      // risks out), under the nearest of the risk's parents that has one, never out of the tree.
      if (misplaced(failureSource.get())) {
        TQuillon_ProjectTreeViewItem* target = nullptr;
        std::shared_ptr<INorvanePTNode> source = failureSource;
        for (; source != nullptr; source = source->Parent())
          if ((target = FindRowShowing(ProjectRow, source.get())) != nullptr) break;
        if (misplaced(source.get())) treeViewItemsToReStructure_.push_back({Row, target});
      }
    } else if (const std::shared_ptr<INorvanePTNode> expected = node->Parent(); misplaced(expected.get())) {
      treeViewItemsToReStructure_.push_back({Row, expected ? FindRowShowing(ProjectRow, expected.get()) : nullptr});
    }
  }
  for (const auto& child : Row->Children()) ReStructureDependents(child.get(), ProjectRow);
}

void TQuillon_ProjectTreeViewCtrl::ApplyReStructure(std::vector<std::unique_ptr<TQuillon_ProjectTreeViewItem>>& Removed) {
  // A row taken out earlier in the list stays alive in Removed until the refresh ends, so a later
  // entry naming it (or a row below it) is recognised and skipped instead of touching freed rows.
  for (const auto& info : treeViewItemsToReStructure_) {
    if (!model_->Holds(info.TreeItemToMove)) continue;
    if (info.NewParentTreeItem == nullptr) Removed.push_back(model_->Detach(info.TreeItemToMove));
    else if (model_->Holds(info.NewParentTreeItem) && info.TreeItemToMove->Parent() != info.NewParentTreeItem &&
             model_->Move(info.TreeItemToMove, info.NewParentTreeItem))
      dirtyParents_.push_back(info.NewParentTreeItem);
  }
  treeViewItemsToReStructure_.clear();
}

void TQuillon_ProjectTreeViewCtrl::ReStructureProjects() {
  const auto& top = model_->TopLevel();
  const auto topRowOfCategory = [&top](int32_t categoryId) -> TQuillon_ProjectTreeViewItem* {
    for (const auto& row : top)
      if (row->Node() != nullptr && row->Node()->GetNodeType() == NPTNODE_CATEGORY && row->Node()->GetNodeId() == categoryId)
        return row.get();
    return nullptr;
  };
  for (const auto& categoryRow : top) {
    const auto* categoryNode = categoryRow->Node().get();
    if (categoryNode == nullptr || categoryNode->GetNodeType() != NPTNODE_CATEGORY) continue;
    for (const auto& child : categoryRow->Children()) {
      auto* node = child->Node().get();
      if (node == nullptr || node->GetNodeType() != NPTNODE_PROJECT) continue;
      const auto& project = static_cast<INorvanePTProjectNode*>(node)->GetProjectItem();
      if (project == nullptr || project->GetCategory() == categoryNode->GetNodeId()) continue;
      auto* target = topRowOfCategory(project->GetCategory());
      const bool alreadyThere = target != nullptr && std::any_of(target->Children().begin(), target->Children().end(), [node](const auto& row) {
                                  return row->Node() != nullptr && row->Node()->IsSame(node);
                                });
      // A category that already shows the project keeps its own row: the moved one goes.
      treeViewItemsToReStructure_.push_back({child.get(), alreadyThere ? nullptr : target});
    }
  }
}

void TQuillon_ProjectTreeViewCtrl::Dedupe(const TQuillon_ProjectTreeViewItem* Parent) {
  std::vector<std::pair<TNorvanePTNodeType, int32_t>> seen;
  for (const auto& child : model_->ChildrenOf(Parent)) {
    const auto* node = child->Node().get();
    if (node == nullptr) continue;
    const std::pair key{node->GetNodeType(), node->GetNodeId()};
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) treeViewItemsToReStructure_.push_back({child.get(), nullptr});
    else seen.push_back(key);
  }
}

void TQuillon_ProjectTreeViewCtrl::RefreshTree() {
  if (host_ == nullptr || model_ == nullptr) return;
  if (projectTree_ != nullptr && dr_ != nullptr) UpdateConnectedToPrioPoint(projectTree_.get(), *dr_);
  referenceArray_.clear();
  ++rowsGeneration_;
  if (!FutureArrayUpdated) {
    // The newest results, every time until the store's copy is read again (FutureArrayUpdated stays
    // false). While a run goes on its results are not to be read: the store's copy serves then, but
    // only until the run ends (the run's own plan may not have reached the store yet), so the
    // refresh at its completion takes the run's results.
    const bool running = SchedulerInstance != nullptr && SchedulerInstance->GetBGJobActive();
    if (SchedulerInstance != nullptr && SchedulerInstance->HasBeenRun() && !running && SchedulerInstance->DevSched &&
        dr_ != nullptr) {
      NorvaneTimelineScheduleToFutureArray(SchedulerInstance->DevSched->Future, FutureArray, *dr_);
    } else {
      ReadFutureFromDB();
      if (running) FutureArrayUpdated = false;
    }
  }
  std::vector<std::unique_ptr<TQuillon_ProjectTreeViewItem>> removed;

  // Rows below projects whose node now hangs elsewhere (another group, a risk's failure branch).
  treeViewItemsToReStructure_.clear();
  for (const auto& top : model_->TopLevel()) ReStructureDependents(top.get(), nullptr);
  ApplyReStructure(removed);

  // Categories added to the project tree since the population.
  const auto& top = model_->TopLevel();
  if (!top.empty() && projectTree_ != nullptr && top.front()->Node() != nullptr &&
      top.front()->Node()->GetNodeType() == NPTNODE_CATEGORY) {
    if (auto* categories = projectTree_->Children()) {
      for (const auto& category : *categories) {
        if (category == nullptr || category->GetNodeType() != NPTNODE_CATEGORY) continue;
        const bool shown = std::any_of(top.begin(), top.end(), [&category](const auto& row) {
          return row->Node() != nullptr && row->Node()->IsSame(category.get());
        });
        if (!shown) {
          model_->Attach(nullptr, std::make_unique<TQuillon_ProjectTreeViewItem>(category));
          dirtyParents_.push_back(nullptr);
        }
      }
    }
  }

  // Projects whose category changed, then rows shown twice under one parent. The duplicates are
  // looked for after the moves, so two moves into one category cannot leave two rows either.
  ReStructureProjects();
  ApplyReStructure(removed);
  Dedupe(nullptr);
  for (const auto& row : model_->TopLevel())
    if (row->Node() != nullptr && row->Node()->GetNodeType() == NPTNODE_CATEGORY) Dedupe(row.get());
  ApplyReStructure(removed);

  UpdateAllTexts();
  LayOutHeaders(2);
  if (fullSortNeeded_) {
    dirtyParents_.clear();
    SortTreeView(nullptr);
    fullSortNeeded_ = false;
    return;
  }
  // Rows below parents whose children neither moved nor changed are still in order; the top level
  // is always checked (a category's sort order shows in no text).
  dirtyParents_.push_back(nullptr);
  std::sort(dirtyParents_.begin(), dirtyParents_.end());
  dirtyParents_.erase(std::unique(dirtyParents_.begin(), dirtyParents_.end()), dirtyParents_.end());
  model_->SortChildrenOf(dirtyParents_, [](const TQuillon_ProjectTreeViewItem& a, const TQuillon_ProjectTreeViewItem& b) {
    return CompareTreeViewItems(&a, &b) < 0;
  });
  dirtyParents_.clear();
}

void TQuillon_ProjectTreeViewCtrl::RefreshTreeSimple(bool ExpandAll) {
  if (host_ == nullptr || model_ == nullptr) return;
  UpdateAllTexts();
  dirtyParents_.clear();
  LayOutHeaders(0);
  SortTreeView(nullptr);
  if (ExpandAll) host_->expandAll();
}

void TQuillon_ProjectTreeViewCtrl::UpdateAllTexts() {
  firstFutureDates_ = ProjectTreeFirstFutureDates(FutureArray);
  const auto context = RowContext();
  for (const auto& row : model_->TopLevel()) row->UpdateTextsAndChildren(context);
  // Only rows whose look changed are repainted, and only their siblings sorted again.
  NoteChangedLooks(model_->TopLevel());
}

void TQuillon_ProjectTreeViewCtrl::NoteChangedLooks(const std::vector<std::unique_ptr<TQuillon_ProjectTreeViewItem>>& Rows) {
  for (const auto& row : Rows) {
    const size_t look = LookOf(*row);
    // A row new since the last refresh has no look yet and counts as changed.
    if (!row->ShownLook || *row->ShownLook != look) {
      row->ShownLook = look;
      model_->RowChanged(row.get());
      dirtyParents_.push_back(row->Parent());
      // A row whose item was deleted since the population stays until the next rebuild, hidden.
      const QModelIndex index = model_->IndexOf(row.get());
      if (host_->isRowHidden(index.row(), index.parent()) == row->Visible) host_->setRowHidden(index.row(), index.parent(), !row->Visible);
    }
    NoteChangedLooks(row->Children());
  }
}

int32_t TQuillon_ProjectTreeViewCtrl::CompareTreeViewItems(const TQuillon_ProjectTreeViewItem* Item1,
                                                           const TQuillon_ProjectTreeViewItem* Item2) {
  if (Item1 == nullptr || Item2 == nullptr || Item1->Node() == nullptr || Item2->Node() == nullptr) return 0;
  return CompareProjectTreeNodes(Item1->Node().get(), Item2->Node().get());
}

void TQuillon_ProjectTreeViewCtrl::SortTreeView(TQuillon_ProjectTreeViewItem* Row) {
  if (model_ == nullptr) return;
  model_->Sort(Row, [](const TQuillon_ProjectTreeViewItem& a, const TQuillon_ProjectTreeViewItem& b) {
    return CompareTreeViewItems(&a, &b) < 0;
  });
}

}  // namespace quillon
