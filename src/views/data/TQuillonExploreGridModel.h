#pragma once

// The Explore grid's rows: column 0 the row names, then one numeric column per matrix column
// (two decimals, no thousands separator), read from the matrix on demand. The selected row and
// column are shaded ($FFEADCEE, the cell where they cross $FFD7BBDE); other rows alternate
// $FFEAF2E9 and white. Reads stay within the matrix's current Values (a table being rebuilt shows
// 0 where a value is missing). Main thread only; the matrix is not owned.

#include <QAbstractTableModel>

namespace quillon {

class TNorvaneDataMatrix;

class TQuillonExploreGridModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TQuillonExploreGridModel(QObject* Parent = nullptr);

  void SetMatrix(const TNorvaneDataMatrix* Matrix);
  // The names changed (rows or columns added or removed).
  void Rebuild();
  // Only the values changed.
  void RefreshValues();
  void SetSelection(int Row, int Column);

  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

 private:
  const TNorvaneDataMatrix* matrix_ = nullptr;
  int selectedRow_ = -1;
  int selectedColumn_ = -1;
};

}  // namespace quillon
