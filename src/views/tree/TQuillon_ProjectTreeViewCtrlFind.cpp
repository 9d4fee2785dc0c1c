// Finding rows by name or node, and saving and restoring which rows are expanded or checked.

#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>

#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"

namespace quillon {

namespace {

void CollectDepthFirst(const TQuillon_ProjectTreeRows& Children, std::vector<TQuillon_ProjectTreeViewItem*>& Rows) {
  for (const auto& child : Children) {
    Rows.push_back(child.get());
    CollectDepthFirst(child->Children(), Rows);
  }
}

bool NameMatches(const TQuillon_ProjectTreeViewItem& Row, const QString& LowerSearch, bool Containing) {
  const QString name = QString::fromStdString(Row.NodeName).toLower();
  return Containing ? name.contains(LowerSearch) : name.startsWith(LowerSearch);
}

}  // namespace

// Sized to the rows really there: the populations' counter misses category rows RefreshTree adds
// and rows of several populations, so it is not trusted for the length.
const std::vector<TQuillon_ProjectTreeViewItem*>& TQuillon_ProjectTreeViewCtrl::ReferenceArray() {
  if (referenceArray_.empty() && model_ != nullptr) CollectDepthFirst(model_->TopLevel(), referenceArray_);
  return referenceArray_;
}

TQuillon_ProjectTreeViewItem* TQuillon_ProjectTreeViewCtrl::SelectedRow() const {
  if (host_ == nullptr || model_ == nullptr || host_->selectionModel() == nullptr) return nullptr;
  const QModelIndexList selected = host_->selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return nullptr;
  return model_->RowOf(selected.first());
}

void TQuillon_ProjectTreeViewCtrl::SelectRow(TQuillon_ProjectTreeViewItem* Row) {
  if (host_ == nullptr || model_ == nullptr || Row == nullptr) return;
  const QModelIndex index = model_->IndexOf(Row);
  for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) host_->expand(parent);
  host_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  host_->scrollTo(index);
}

bool TQuillon_ProjectTreeViewCtrl::FindAndSelect(const QString& SearchString, bool Containing, bool Backwards, bool Next) {
  const auto& rows = ReferenceArray();
  if (rows.empty()) return false;
  const QString search = SearchString.toLower();
  const auto count = static_cast<qsizetype>(rows.size());
  qsizetype i = 0;
  if (auto* selected = SelectedRow()) {
    const auto it = std::find(rows.begin(), rows.end(), selected);
    i = it - rows.begin();  // a selected row not in the list counts as just past the end
  }
  if (i < count && !Next && NameMatches(*rows[static_cast<size_t>(i)], search, Containing)) return true;
  for (;;) {
    i += Backwards ? -1 : 1;
    if (i < 0 || i >= count) return false;
    auto* row = rows[static_cast<size_t>(i)];
    if (NameMatches(*row, search, Containing)) {
      SelectRow(row);
      if (OnClick) OnClick(row);
      return true;
    }
  }
}

TQuillon_ProjectTreeViewItem* TQuillon_ProjectTreeViewCtrl::LookForItem(const TQuillon_ProjectTreeViewItem* TVItem, TNorvanePTNodeType NodeType,
                                                                   int32_t NodeId) const {
  if (TVItem == nullptr) return nullptr;
  for (const auto& child : TVItem->Children()) {
    const auto* node = child->Node().get();
    if (node != nullptr && node->GetNodeType() == NodeType && node->GetNodeId() == NodeId) return child.get();
    if (auto* found = LookForItem(child.get(), NodeType, NodeId)) return found;
  }
  return nullptr;
}

void TQuillon_ProjectTreeViewCtrl::FindAndSelectNode(const INorvanePTNode* Node) {
  if (Node == nullptr || model_ == nullptr) return;
  for (const auto& top : model_->TopLevel()) {
    if (top->Node() != nullptr && top->Node()->IsSame(Node)) {
      SelectRow(top.get());
      return;
    }
    if (auto* found = LookForItem(top.get(), Node->GetNodeType(), Node->GetNodeId())) {
      SelectRow(found);
      return;
    }
  }
}

void TQuillon_ProjectTreeViewCtrl::MakeTreeStateList(TQuillon_ProjectTreeState* TreeState) const {
  if (TreeState == nullptr || model_ == nullptr) return;
  for (const auto& top : model_->TopLevel()) AddTreeStateItems(*TreeState, top.get());
}

void TQuillon_ProjectTreeViewCtrl::AddTreeStateItems(TQuillon_ProjectTreeState& TreeState, const TQuillon_ProjectTreeViewItem* Item) const {
  if (Item == nullptr) return;
  const auto* node = Item->Node().get();
  const bool expanded = host_ != nullptr && host_->isExpanded(model_->IndexOf(Item));
  const bool checked = model_->IsChecked(Item);
  if (node != nullptr && (expanded || checked || node->GetNodeType() == NPTNODE_WORKTYPE))
    TreeState.push_back({node->GetNodeType(), node->GetNodeId(), expanded, checked});
  for (const auto& child : Item->Children()) AddTreeStateItems(TreeState, child.get());
}

void TQuillon_ProjectTreeViewCtrl::ApplyTreeStateList(const TQuillon_ProjectTreeState* TreeState) {
  referenceArray_.clear();
  if (TreeState == nullptr || model_ == nullptr) return;
  // A handler of a check (a recalculation that refreshes the tree) may replace the rows under this
  // walk: it then goes on over the rows as they are now, never over freed ones.
  std::vector<TQuillon_ProjectTreeViewItem*> rows = ReferenceArray();
  uint64_t generation = rowsGeneration_;
  // Entries were saved in display order, so each search normally starts right where the last one
  // ended and advances a few rows; it wraps once and gives up when back at its start.
  size_t a = 0;
  for (const auto& entry : *TreeState) {
    if (generation != rowsGeneration_) {
      rows = ReferenceArray();
      generation = rowsGeneration_;
      a = 0;
    }
    if (rows.empty()) return;
    if (a >= rows.size()) a = 0;
    size_t i = a;
    do {
      auto* row = rows[i];
      const auto* node = row->Node().get();
      if (node != nullptr && node->GetNodeType() == entry.NodeType && node->GetNodeId() == entry.NodeID) {
        if (host_ != nullptr) host_->setExpanded(model_->IndexOf(row), entry.Expanded);
        if (generation == rowsGeneration_) model_->SetChecked(row, entry.Checked);
        a = i;
        break;
      }
      i = (i + 1) % rows.size();
    } while (i != a);
  }
}

}  // namespace quillon
