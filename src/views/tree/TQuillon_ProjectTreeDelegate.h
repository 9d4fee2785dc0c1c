#pragma once

// Paints a whole row of the project tree view in one go: the item panel (selection, hover) from
// the style, then the row's own drawing (icon, name, value columns, bar plot). Rows have one fixed
// height, so the view lays out thousands of rows without asking each one.
//
// Threads: main thread only. Cost: one row's drawing per visible row and repaint; no allocation
// beyond the texts drawn.

#include <QStyledItemDelegate>

namespace quillon {

class TQuillon_ProjectTreeViewCtrl;

class TQuillon_ProjectTreeDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // Row height in logical pixels.
  static constexpr int kRowHeight = 22;

  TQuillon_ProjectTreeDelegate(TQuillon_ProjectTreeViewCtrl& Ctrl, QObject* Parent);

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

 private:
  TQuillon_ProjectTreeViewCtrl& ctrl_;
};

}  // namespace quillon
