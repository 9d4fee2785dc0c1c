/*
 * Presents a data matrix to a Qt view as a read-only table, fetching names and numbers at each
 * request, so no cell is copied here. Changes inside the matrix are not noticed by themselves:
 * after names change Rebuild must run, after numbers change RefreshValues, and the view then asks
 * again. The selection only affects background colours.
 */
#include "views/data/TQuillonExploreGridModel.h"

#include <QColor>
#include <QLocale>

#include "views/data/matrix/TNorvaneDataMatrix.h"

namespace quillon {

TQuillonExploreGridModel::TQuillonExploreGridModel(QObject* Parent) : QAbstractTableModel(Parent) {}

void TQuillonExploreGridModel::SetMatrix(const TNorvaneDataMatrix* Matrix)
{
  beginResetModel();
  matrix_ = Matrix;
  endResetModel();
}

void TQuillonExploreGridModel::Rebuild()
{
  beginResetModel();
  endResetModel();
}

void TQuillonExploreGridModel::RefreshValues()
{
  // An empty grid has no valid corner indexes, so it sends no signal.
  if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TQuillonExploreGridModel::SetSelection(int Row, int Column)
{
  selectedRow_ = Row;
  selectedColumn_ = Column;
  // The shading covers a whole row and column, old and new, so the entire grid is announced as
  // changed.
  RefreshValues();
}

int TQuillonExploreGridModel::rowCount(const QModelIndex& Parent) const
{
  return Parent.isValid() || matrix_ == nullptr ? 0 : static_cast<int>(matrix_->RowNames().size());
}

int TQuillonExploreGridModel::columnCount(const QModelIndex& Parent) const
{
  if (Parent.isValid() || matrix_ == nullptr) return 0;
  // One more than the matrix has, for the row names: 3 matrix columns give 4 here.
  return matrix_->RowNames().empty() && matrix_->ColumnNames().empty()
             ? 0
             : static_cast<int>(matrix_->ColumnNames().size()) + 1;
}

QVariant TQuillonExploreGridModel::data(const QModelIndex& Index, int Role) const
{
  if (!Index.isValid() || matrix_ == nullptr || Index.row() >= rowCount() || Index.column() >= columnCount()) return {};
  const int row = Index.row();
  const int column = Index.column();
  if (Role == Qt::DisplayRole) {
    if (column == 0) return QString::fromStdString(matrix_->RowNames()[static_cast<size_t>(row)]);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Value takes the matrix column first, without the name column: grid row 5, column 3 reads
    // Value(2, 5).
    return locale.toString(static_cast<double>(matrix_->Value(static_cast<size_t>(column - 1), static_cast<size_t>(row))),
                           'f', 2);
  }
  if (Role == Qt::TextAlignmentRole && column > 0) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (Role == Qt::BackgroundRole) {
    // The crossing cell is tested first because the next condition matches it too.
    if (column > 0 && column == selectedColumn_ && row == selectedRow_) return QColor::fromRgba(0xFFD7BBDE);
    if (column > 0 && (column == selectedColumn_ || row == selectedRow_)) return QColor::fromRgba(0xFFEADCEE);
    return QColor::fromRgba(row % 2 == 1 ? 0xFFEAF2E9 : 0xFFFFFFFF);
  }
  return {};
}

QVariant TQuillonExploreGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || matrix_ == nullptr) return {};
  if (Section == 0) return QString();
  if (Section - 1 < static_cast<int>(matrix_->ColumnNames().size()))
    return QString::fromStdString(matrix_->ColumnNames()[static_cast<size_t>(Section - 1)]);
  return {};
}

}  // namespace quillon
