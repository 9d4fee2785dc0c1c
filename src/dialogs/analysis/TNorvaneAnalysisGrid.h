#pragma once

// The read-only result grids of the analysis dialogs: fixed columns (header, tag, width,
// alignment), rows whose texts come from the owner on demand, and an optional drawing per cell
// before its text (a person's symbol, a score's coloured circle). Header, row and column lines,
// whole-row selection, resizable columns. The owner sets the row count after every change of its
// rows; nothing is copied, so a grid of hundreds of rows costs nothing until it is painted.
//
// Threads: main thread only.

#include <QString>
#include <QTableView>

#include <functional>
#include <vector>

class QPainter;

namespace quillon {

struct TNorvaneAnalysisGridColumn {
  QString Header;
  // What the owner's drawing knows the column by.
  int Tag = 0;
  int Width = 80;
  Qt::Alignment Alignment = Qt::AlignLeft;
};

class TNorvaneAnalysisGrid final : public QTableView {
  Q_OBJECT

 public:
  // Text of cell (Column, Row).
  using TGetValue = std::function<QString(int Column, int Row)>;
  // Draws into Bounds before the cell's text.
  using TDrawCell = std::function<void(QPainter& Painter, const QRect& Bounds, int Tag, int Row)>;

  TNorvaneAnalysisGrid(QWidget* Parent, std::vector<TNorvaneAnalysisGridColumn> Columns);
  ~TNorvaneAnalysisGrid() override;

  void SetGetValue(TGetValue GetValue);
  void SetDrawCell(TDrawCell DrawCell);
  // Sets the number of rows and repaints every cell.
  void SetRowCount(int Count);
  int RowCount() const;
  // The text the grid shows in a cell; empty outside the rows.
  QString CellText(int Column, int Row) const;
  const std::vector<TNorvaneAnalysisGridColumn>& Columns() const { return columns_; }

 private:
  class TModel;
  class TDelegate;
  std::vector<TNorvaneAnalysisGridColumn> columns_;
  TModel* model_ = nullptr;
};

}  // namespace quillon
