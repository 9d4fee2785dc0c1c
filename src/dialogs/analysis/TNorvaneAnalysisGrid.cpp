/*
 * Backs a table view with a model that stores just a row count and a text callback, and with a
 * delegate that paints each cell in layers. When the view paints a cell, the delegate asks the
 * model for the text, which calls the owner's function at that moment. The grid's column vector is
 * shared by reference with both helpers, so headers, alignments and drawing tags come from one
 * place. The owner installs the callbacks and then sets the row count, which makes the view read
 * everything anew.
 */
#include "dialogs/analysis/TNorvaneAnalysisGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <utility>

namespace quillon {

class TNorvaneAnalysisGrid::TModel final : public QAbstractTableModel {
 public:
  TModel(QObject* Parent, const std::vector<TNorvaneAnalysisGridColumn>& Columns)
      : QAbstractTableModel(Parent), columns_(Columns) {}

  // A valid parent means a cell is asked for children; answering 0 keeps the table flat.
  int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& Parent) const override {
    return Parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (!Index.isValid()) return {};
    if (Role == Qt::DisplayRole) return Text(Index.column(), Index.row());
    if (Role == Qt::TextAlignmentRole) {
      return QVariant::fromValue(columns_[static_cast<size_t>(Index.column())].Alignment | Qt::AlignVCenter);
    }
    return {};
  }
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= static_cast<int>(columns_.size())) return {};
    if (Role == Qt::DisplayRole) return columns_[static_cast<size_t>(Section)].Header;
    if (Role == Qt::TextAlignmentRole) {
      return QVariant::fromValue(columns_[static_cast<size_t>(Section)].Alignment | Qt::AlignVCenter);
    }
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& Index) const override {
    return Index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

  // Both painting and CellText come through here, so the owner's function is not called for a cell
  // outside the current rows and columns. Without a function the text is empty.
  QString Text(int Column, int Row) const {
    if (Row < 0 || Row >= rows_ || Column < 0 || Column >= static_cast<int>(columns_.size()) || !GetValue) return {};
    return GetValue(Column, Row);
  }
  // The reset makes attached views drop their selection and cached layout, even when the count
  // stays the same. A negative count becomes 0.
  void SetRows(int Count) {
    beginResetModel();
    rows_ = Count < 0 ? 0 : Count;
    endResetModel();
  }
  int Rows() const { return rows_; }

  TGetValue GetValue;

 private:
  // Refers to the grid's own vector, so that vector must outlive every use of the model.
  const std::vector<TNorvaneAnalysisGridColumn>& columns_;
  int rows_ = 0;
};

class TNorvaneAnalysisGrid::TDelegate final : public QStyledItemDelegate {
 public:
  TDelegate(QObject* Parent, const std::vector<TNorvaneAnalysisGridColumn>& Columns)
      : QStyledItemDelegate(Parent), columns_(Columns) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QStyleOptionViewItem option = Option;
    initStyleOption(&option, Index);
    // Kept aside before the option's text is cleared; otherwise the style would draw it beneath
    // the owner's drawing and it would appear twice.
    const QString text = option.text;
    // Background and selection first, then the owner's drawing, then the text above it.
    option.text.clear();
    const QWidget* view = option.widget;
    QStyle* style = view != nullptr ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, Painter, view);
    if (DrawCell) {
      // Saving and restoring keeps the owner's pen, brush and clip changes from leaking into the
      // text and later cells.
      Painter->save();
      Painter->setRenderHint(QPainter::Antialiasing);
      Painter->setClipRect(Option.rect);
      DrawCell(*Painter, Option.rect, columns_[static_cast<size_t>(Index.column())].Tag, Index.row());
      Painter->restore();
    }
    // Leaves 4 pixels free on each side: a cell 80 wide has 72 for its text, and longer text ends
    // in an ellipsis.
    const QRect textRect = Option.rect.adjusted(4, 0, -4, 0);
    Painter->save();
    Painter->setFont(option.font);
    Painter->setPen(Option.palette.color((Option.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                : QPalette::Text));
    Painter->drawText(textRect, static_cast<int>(option.displayAlignment),
                      Option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    Painter->restore();
  }

  TDrawCell DrawCell;

 private:
  const std::vector<TNorvaneAnalysisGridColumn>& columns_;
};

TNorvaneAnalysisGrid::TNorvaneAnalysisGrid(QWidget* Parent, std::vector<TNorvaneAnalysisGridColumn> Columns)
    : QTableView(Parent), columns_(std::move(Columns)) {
  // Pass the member, not the parameter, which has already been moved from.
  model_ = new TModel(this, columns_);
  setModel(model_);
  setItemDelegate(new TDelegate(this, columns_));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setHighlightSections(false);
  // Widths come after setModel because the header has no sections to size until a model supplies
  // them.
  for (size_t i = 0; i < columns_.size(); ++i) setColumnWidth(static_cast<int>(i), columns_[i].Width);
}

TNorvaneAnalysisGrid::~TNorvaneAnalysisGrid() = default;

void TNorvaneAnalysisGrid::SetGetValue(TGetValue GetValue) { model_->GetValue = std::move(GetValue); }

void TNorvaneAnalysisGrid::SetDrawCell(TDrawCell DrawCell) {
  // The cast relies on the delegate installed by the constructor; replacing it with another type
  // would break this.
  static_cast<TDelegate*>(itemDelegate())->DrawCell = std::move(DrawCell);
  viewport()->update();
}

void TNorvaneAnalysisGrid::SetRowCount(int Count) { model_->SetRows(Count); }

int TNorvaneAnalysisGrid::RowCount() const { return model_->Rows(); }

QString TNorvaneAnalysisGrid::CellText(int Column, int Row) const { return model_->Text(Column, Row); }

}  // namespace quillon
