/*
 * Answers Qt's model calls from a tree of owned rows and keeps views in step while that tree
 * changes. Indexes carry the row's address, and their row numbers come from a position cache
 * rebuilt on first use after a change. A structural change runs in a fixed order: announce it to
 * Qt, alter the rows, mark the cache stale, then end the announcement, since listeners may ask for
 * positions at once. The sorts also remap persistent indexes.
 */
#include "views/tree/TQuillon_ProjectTreeModel.h"

#include <algorithm>

namespace quillon {

namespace {

using TLess = std::function<bool(const TQuillon_ProjectTreeViewItem&, const TQuillon_ProjectTreeViewItem&)>;

bool IsSorted(const TQuillon_ProjectTreeRows& Rows, const TLess& Less) {
  return std::is_sorted(Rows.begin(), Rows.end(), [&Less](const auto& a, const auto& b) { return Less(*a, *b); });
}

bool AnyUnsorted(const TQuillon_ProjectTreeRows& Rows, const TLess& Less) {
  if (!IsSorted(Rows, Less)) return true;
  return std::any_of(Rows.begin(), Rows.end(), [&Less](const auto& row) { return AnyUnsorted(row->Children(), Less); });
}

// Sorts the direct children of Row (rows only give their children out one by one).
void SortDirectChildren(TQuillon_ProjectTreeViewItem& Row, const TLess& Less) {
  if (!IsSorted(Row.Children(), Less)) {
    TQuillon_ProjectTreeRows taken;
    while (Row.ChildCount() > 0) taken.push_back(Row.TakeChild(Row.ChildCount() - 1));
    // Rows came out last first: A, B, C were taken as C, B, A. Reversing restores the old order,
    // which the stable sort needs to keep equal rows as they were.
    std::reverse(taken.begin(), taken.end());
    std::stable_sort(taken.begin(), taken.end(), [&Less](const auto& a, const auto& b) { return Less(*a, *b); });
    for (auto& child : taken) Row.InsertChild(Row.ChildCount(), std::move(child));
  }
}

// Sorts the children of Row and below.
void SortBelow(TQuillon_ProjectTreeViewItem& Row, const TLess& Less) {
  SortDirectChildren(Row, Less);
  for (const auto& child : Row.Children()) SortBelow(*child, Less);
}

void NotePositions(const TQuillon_ProjectTreeRows& Rows, std::unordered_map<const TQuillon_ProjectTreeViewItem*, int>& Positions) {
  for (size_t i = 0; i < Rows.size(); ++i) {
    Positions[Rows[i].get()] = static_cast<int>(i);
    NotePositions(Rows[i]->Children(), Positions);
  }
}

}  // namespace

TQuillon_ProjectTreeModel::TQuillon_ProjectTreeModel(QObject* Parent) : QAbstractItemModel(Parent) {}

TQuillon_ProjectTreeModel::~TQuillon_ProjectTreeModel() = default;

// Rebuilds the whole map when it is stale, then looks the address up without dereferencing Row, so
// a row that was taken out gives -1.
int TQuillon_ProjectTreeModel::PositionOf(const TQuillon_ProjectTreeViewItem* Row) const {
  if (!positionsValid_) {
    positions_.clear();
    NotePositions(topLevel_, positions_);
    positionsValid_ = true;
  }
  const auto it = positions_.find(Row);
  return it != positions_.end() ? it->second : -1;
}

bool TQuillon_ProjectTreeModel::Holds(const TQuillon_ProjectTreeViewItem* Row) const {
  return Row != nullptr && PositionOf(Row) >= 0;
}

TQuillon_ProjectTreeViewItem* TQuillon_ProjectTreeModel::RowOf(const QModelIndex& Index) const {
  if (!Index.isValid()) return nullptr;
  return static_cast<TQuillon_ProjectTreeViewItem*>(Index.internalPointer());
}

QModelIndex TQuillon_ProjectTreeModel::IndexOf(const TQuillon_ProjectTreeViewItem* Row) const {
  if (Row == nullptr) return {};
  const int position = PositionOf(Row);
  if (position < 0) return {};
  return createIndex(position, 0, const_cast<TQuillon_ProjectTreeViewItem*>(Row));
}

// The new row's position is the sibling count before the insert, so with three siblings it is
// announced and inserted as 3. Parent must be null or held here: an invalid parent index means the
// top level to Qt.
TQuillon_ProjectTreeViewItem* TQuillon_ProjectTreeModel::Attach(TQuillon_ProjectTreeViewItem* Parent,
                                                                std::unique_ptr<TQuillon_ProjectTreeViewItem> Row) {
  const int at = static_cast<int>(ChildrenOf(Parent).size());
  beginInsertRows(IndexOf(Parent), at, at);
  TQuillon_ProjectTreeViewItem* attached = Row.get();
  if (Parent != nullptr) Parent->InsertChild(at, std::move(Row));
  else topLevel_.push_back(std::move(Row));
  // IndexOf(Parent) above may have filled the cache with the old positions, so it is marked stale
  // only after the insert, and before endInsertRows lets listeners ask again.
  positionsValid_ = false;
  endInsertRows();
  return attached;
}

bool TQuillon_ProjectTreeModel::Move(TQuillon_ProjectTreeViewItem* Row, TQuillon_ProjectTreeViewItem* NewParent) {
  if (!Holds(Row) || (NewParent != nullptr && !Holds(NewParent))) return false;
  // Walks up from NewParent: meeting Row on the way means the move would hang Row below itself.
  for (const auto* above = NewParent; above != nullptr; above = above->Parent())
    if (above == Row) return false;
  auto* oldParent = Row->Parent();
  const int from = PositionOf(Row);
  const int to = static_cast<int>(ChildrenOf(NewParent).size());
  // Already last, such as position 3 of 4 siblings with to = 4. Qt refuses a move onto the same
  // place, so without this line the result would be false.
  if (oldParent == NewParent && from == to - 1) return true;
  if (!beginMoveRows(IndexOf(oldParent), from, from, IndexOf(NewParent), to)) return false;
  std::unique_ptr<TQuillon_ProjectTreeViewItem> taken;
  if (oldParent != nullptr) taken = oldParent->TakeChild(from);
  else {
    taken = std::move(topLevel_[static_cast<size_t>(from)]);
    topLevel_.erase(topLevel_.begin() + from);
  }
  // The count is read again because taking Row out of the same parent shrank it: to may be 4 where
  // the end is now 3.
  if (NewParent != nullptr) NewParent->InsertChild(NewParent->ChildCount(), std::move(taken));
  else topLevel_.push_back(std::move(taken));
  positionsValid_ = false;
  endMoveRows();
  return true;
}

// Flags are keyed by address, so one left behind could tick a new row allocated at the same
// address.
void TQuillon_ProjectTreeModel::Forget(const TQuillon_ProjectTreeViewItem* Row) {
  checked_.erase(Row);
  for (const auto& child : Row->Children()) Forget(child.get());
}

// Unlinks the row between the begin and end calls and hands it back alive, so listeners to the
// removal run before the caller can destroy it.
std::unique_ptr<TQuillon_ProjectTreeViewItem> TQuillon_ProjectTreeModel::Detach(TQuillon_ProjectTreeViewItem* Row) {
  if (!Holds(Row)) return nullptr;
  auto* parent = Row->Parent();
  const int at = PositionOf(Row);
  beginRemoveRows(IndexOf(parent), at, at);
  std::unique_ptr<TQuillon_ProjectTreeViewItem> taken;
  if (parent != nullptr) taken = parent->TakeChild(at);
  else {
    taken = std::move(topLevel_[static_cast<size_t>(at)]);
    topLevel_.erase(topLevel_.begin() + at);
  }
  positionsValid_ = false;
  Forget(taken.get());
  endRemoveRows();
  return taken;
}

void TQuillon_ProjectTreeModel::Clear() {
  beginResetModel();
  topLevel_.clear();
  checked_.clear();
  positionsValid_ = false;
  endResetModel();
}

void TQuillon_ProjectTreeModel::Sort(TQuillon_ProjectTreeViewItem* Parent, const TLess& Less) {
  // The order is checked first, so an unchanged tree costs one pass and no layout change.
  if (!AnyUnsorted(ChildrenOf(Parent), Less)) return;
  emit layoutAboutToBeChanged();
  // Read only after the signal above, because views may create persistent indexes in answer to it.
  const QModelIndexList before = persistentIndexList();
  std::vector<TQuillon_ProjectTreeViewItem*> rows;
  rows.reserve(static_cast<size_t>(before.size()));
  // Sorting changes positions but not row addresses, so each old index is remembered by its row.
  // The lists before and after must match entry by entry: a selected row going from position 2 to
  // 0 keeps its slot in both.
  for (const auto& index : before) rows.push_back(RowOf(index));
  if (Parent != nullptr) SortBelow(*Parent, Less);
  else {
    std::stable_sort(topLevel_.begin(), topLevel_.end(), [&Less](const auto& a, const auto& b) { return Less(*a, *b); });
    for (const auto& row : topLevel_) SortBelow(*row, Less);
  }
  // Without this, IndexOf could return the old positions and the remap would change nothing.
  positionsValid_ = false;
  QModelIndexList after;
  after.reserve(before.size());
  for (auto* row : rows) after.push_back(IndexOf(row));
  changePersistentIndexList(before, after);
  emit layoutChanged();
}

void TQuillon_ProjectTreeModel::SortChildrenOf(const std::vector<TQuillon_ProjectTreeViewItem*>& Parents, const TLess& Less) {
  const bool anyUnsorted = std::any_of(Parents.begin(), Parents.end(), [this, &Less](const auto* parent) {
    // Only direct children count here, and Holds comes first so that a listed parent which has
    // since left the model is not dereferenced.
    return (parent == nullptr || Holds(parent)) && !IsSorted(ChildrenOf(parent), Less);
  });
  if (!anyUnsorted) return;
  emit layoutAboutToBeChanged();
  const QModelIndexList before = persistentIndexList();
  std::vector<TQuillon_ProjectTreeViewItem*> rows;
  rows.reserve(static_cast<size_t>(before.size()));
  for (const auto& index : before) rows.push_back(RowOf(index));
  for (auto* parent : Parents) {
    if (parent == nullptr)
      std::stable_sort(topLevel_.begin(), topLevel_.end(), [&Less](const auto& a, const auto& b) { return Less(*a, *b); });
    else if (Holds(parent))
      SortDirectChildren(*parent, Less);
  }
  positionsValid_ = false;
  QModelIndexList after;
  after.reserve(before.size());
  for (auto* row : rows) after.push_back(IndexOf(row));
  changePersistentIndexList(before, after);
  emit layoutChanged();
}

void TQuillon_ProjectTreeModel::RowChanged(const TQuillon_ProjectTreeViewItem* Row) {
  const QModelIndex index = IndexOf(Row);
  if (index.isValid()) emit dataChanged(index, index);
}

void TQuillon_ProjectTreeModel::SetCheckable(bool Checkable) {
  if (checkable_ == Checkable) return;
  // Flags and check state change for all rows at once; views lose expansion and selection with the
  // reset. The set of ticked rows is untouched, so earlier ticks return when boxes are shown
  // again.
  beginResetModel();
  checkable_ = Checkable;
  endResetModel();
}

void TQuillon_ProjectTreeModel::SetChecked(const TQuillon_ProjectTreeViewItem* Row, bool Checked) {
  if (Row == nullptr || IsChecked(Row) == Checked) return;
  if (Checked) checked_.insert(Row);
  else checked_.erase(Row);
  const QModelIndex index = IndexOf(Row);
  if (index.isValid()) emit dataChanged(index, index, {Qt::CheckStateRole});
}

QModelIndex TQuillon_ProjectTreeModel::index(int Row, int Column, const QModelIndex& Parent) const {
  const auto& rows = ChildrenOf(RowOf(Parent));
  if (Column != 0 || Row < 0 || Row >= static_cast<int>(rows.size())) return {};
  return createIndex(Row, 0, rows[static_cast<size_t>(Row)].get());
}

QModelIndex TQuillon_ProjectTreeModel::parent(const QModelIndex& Child) const {
  if (!Child.isValid()) return {};
  return IndexOf(RowOf(Child)->Parent());
}

int TQuillon_ProjectTreeModel::rowCount(const QModelIndex& Parent) const {
  if (Parent.isValid() && Parent.column() != 0) return 0;
  return static_cast<int>(ChildrenOf(RowOf(Parent)).size());
}

int TQuillon_ProjectTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TQuillon_ProjectTreeModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid()) return {};
  const auto* row = RowOf(Index);
  switch (Role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return QString::fromStdString(row->NodeName);
    case Qt::CheckStateRole:
      // An empty value, unlike Unchecked, makes Qt's item painting leave out the box.
      if (!checkable_) return {};
      return IsChecked(row) ? Qt::Checked : Qt::Unchecked;
    case RowRole: return QVariant::fromValue(static_cast<void*>(const_cast<TQuillon_ProjectTreeViewItem*>(row)));
    default: return {};
  }
}

bool TQuillon_ProjectTreeModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
  if (!Index.isValid() || Role != Qt::CheckStateRole || !checkable_) return false;
  // PartiallyChecked counts as unticked; the call reports success even when the flag already had
  // this value.
  SetChecked(RowOf(Index), Value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags TQuillon_ProjectTreeModel::flags(const QModelIndex& Index) const {
  // The invalid index stands for the area outside the rows, which may take a drop.
  if (!Index.isValid()) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
  if (checkable_) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

}  // namespace quillon
