#include "views/tree/TQuillon_ProjectTreeDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTreeView>
#include <algorithm>

#include "views/tree/TQuillon_ProjectTreeModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "widgets/TNorvaneIconStore.h"

namespace quillon {

TQuillon_ProjectTreeDelegate::TQuillon_ProjectTreeDelegate(TQuillon_ProjectTreeViewCtrl& Ctrl, QObject* Parent)
    : QStyledItemDelegate(Parent), ctrl_(Ctrl) {}

void TQuillon_ProjectTreeDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  const auto* row = static_cast<const TQuillon_ProjectTreeViewItem*>(Index.data(TQuillon_ProjectTreeModel::RowRole).value<void*>());
  if (row == nullptr) return;
  QStyleOptionViewItem option = Option;
  initStyleOption(&option, Index);
  option.text.clear();
  option.icon = QIcon();
  const QWidget* widget = Option.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, Painter, widget);

  const auto* model = qobject_cast<const TQuillon_ProjectTreeModel*>(Index.model());
  const bool checkBoxes = model != nullptr && model->Checkable();
  if (checkBoxes) {
    QStyleOptionViewItem check = option;
    check.rect = QRect(Option.rect.left() + 2, Option.rect.top(), 16, Option.rect.height());
    check.state = (check.state & ~(QStyle::State_On | QStyle::State_Off)) | (model->IsChecked(row) ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, Painter, widget);
  }
  // The icon sits left of the name, which the row painter starts 42 pixels into the row.
  const int k = checkBoxes ? 20 : 0;
  const int iconSize = std::min(16, Option.rect.height() - 2);
  const QIcon icon = TNorvaneIconStore::Instance().Icon(QStringLiteral("TreeViewIcons"), static_cast<int>(row->ImageIndex));
  if (!icon.isNull())
    icon.paint(Painter, QRect(Option.rect.left() + k + 20, Option.rect.top() + (Option.rect.height() - iconSize) / 2, iconSize, iconSize));

  TQuillon_ProjectTreeRowPaintOptions paint;
  const auto* view = qobject_cast<const QTreeView*>(widget);
  paint.Indentation = view != nullptr ? view->indentation() : 20;
  // The painter places the columns relative to a top-level row's left edge; with the root's
  // expand marks that edge lies one indentation into the viewport, and the columns must still
  // start under their headers. A horizontally scrolled view moves them along with the rows.
  const int rootShift = view != nullptr && view->rootIsDecorated() ? paint.Indentation : 0;
  paint.FirstColumnX = ctrl_.Quillon_ProjectTreeFirstColumnX - rootShift;
  paint.CheckBoxes = checkBoxes;
  paint.Selected = (Option.state & QStyle::State_Selected) != 0;
  paint.ColumnType = ctrl_.ColumnType;
  paint.ViewMode = ctrl_.ViewMode;
  paint.Shapes = &ctrl_.Shapes;
  PaintProjectTreeRow(*Painter, QRectF(Option.rect), *row, paint, ctrl_.Plot);
}

QSize TQuillon_ProjectTreeDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const {
  return {Option.rect.width(), kRowHeight};
}

}  // namespace quillon
