#pragma once

// The item model of the project tree view: one column, one index per TQuillon_ProjectTreeViewItem,
// the row pointer as the index's internal pointer. The model owns the top-level rows; each row
// owns its children. The delegate paints the whole row (icon, name, value columns, bar plot), so
// the model only answers the name, the check state and the row itself.
//
// Every structural change goes through this class so the view hears of exactly the rows that
// changed: a population attaches whole sub-trees with one insert each, RefreshTree moves and
// removes single rows, sorting reports a layout change only when an order really changed, and a
// text recompute reports only the rows whose look changed.
//
// Threads: main thread only.

#include <QAbstractItemModel>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "views/tree/TQuillon_ProjectTreeViewItem.h"

namespace quillon {

using TQuillon_ProjectTreeRows = TQuillon_ProjectTreeViewItem::TChildren;

class TQuillon_ProjectTreeModel final : public QAbstractItemModel {
  Q_OBJECT

 public:
  // The row pointer, for the delegate.
  static constexpr int RowRole = Qt::UserRole + 1;

  explicit TQuillon_ProjectTreeModel(QObject* Parent = nullptr);
  ~TQuillon_ProjectTreeModel() override;

  const TQuillon_ProjectTreeRows& TopLevel() const { return topLevel_; }
  // The children of Parent, the top-level rows for nullptr.
  const TQuillon_ProjectTreeRows& ChildrenOf(const TQuillon_ProjectTreeViewItem* Parent) const {
    return Parent != nullptr ? Parent->Children() : topLevel_;
  }
  // Whether Row is one of this model's rows (not taken out).
  bool Holds(const TQuillon_ProjectTreeViewItem* Row) const;
  // The row of an index; nullptr for an invalid index.
  TQuillon_ProjectTreeViewItem* RowOf(const QModelIndex& Index) const;
  // The index of a row; invalid for nullptr.
  QModelIndex IndexOf(const TQuillon_ProjectTreeViewItem* Row) const;

  // Appends Row (with whatever children it already has) below Parent (nullptr: the top level).
  TQuillon_ProjectTreeViewItem* Attach(TQuillon_ProjectTreeViewItem* Parent, std::unique_ptr<TQuillon_ProjectTreeViewItem> Row);
  // Moves Row to the end of NewParent's children; false (and nothing moves) when NewParent lies
  // below Row or is Row.
  bool Move(TQuillon_ProjectTreeViewItem* Row, TQuillon_ProjectTreeViewItem* NewParent);
  // Takes Row and its sub-tree out of the model; the caller owns what comes back.
  std::unique_ptr<TQuillon_ProjectTreeViewItem> Detach(TQuillon_ProjectTreeViewItem* Row);
  // Removes every row.
  void Clear();
  // Sorts the children of Parent (nullptr: the top level) and of every row below it by Less;
  // reports one layout change when any order changed, none otherwise.
  void Sort(TQuillon_ProjectTreeViewItem* Parent,
            const std::function<bool(const TQuillon_ProjectTreeViewItem&, const TQuillon_ProjectTreeViewItem&)>& Less);
  // Sorts the direct children of each row in Parents (nullptr: the top level) by Less, within one
  // layout change that is reported only when an order changed.
  void SortChildrenOf(const std::vector<TQuillon_ProjectTreeViewItem*>& Parents,
                      const std::function<bool(const TQuillon_ProjectTreeViewItem&, const TQuillon_ProjectTreeViewItem&)>& Less);
  // Tells the view that Row's look changed.
  void RowChanged(const TQuillon_ProjectTreeViewItem* Row);

  // Check boxes: whether rows show them, and each row's flag.
  void SetCheckable(bool Checkable);
  bool Checkable() const { return checkable_; }
  bool IsChecked(const TQuillon_ProjectTreeViewItem* Row) const { return checked_.count(Row) != 0; }
  void SetChecked(const TQuillon_ProjectTreeViewItem* Row, bool Checked);

  QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override;
  QModelIndex parent(const QModelIndex& Child) const override;
  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;

 private:
  // Position of Row among its siblings, from a cache rebuilt after structural changes (a row's own
  // IndexInParent searches its siblings, too slow for the view's many parent() calls).
  int PositionOf(const TQuillon_ProjectTreeViewItem* Row) const;
  void Forget(const TQuillon_ProjectTreeViewItem* Row);

  TQuillon_ProjectTreeRows topLevel_;
  bool checkable_ = false;
  std::unordered_set<const TQuillon_ProjectTreeViewItem*> checked_;
  mutable std::unordered_map<const TQuillon_ProjectTreeViewItem*, int> positions_;
  mutable bool positionsValid_ = false;
};

}  // namespace quillon
