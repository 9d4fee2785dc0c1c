#pragma once

// The surface of the status event list: one widget inside the list's scroll area that stacks the
// rows it is given from the top (2 pixels above and beside each row), paints those that are
// visible and turns mouse releases and hovering into calls of its two handlers. It owns no row:
// its controller (TQuillon_ReportActStatusEventPopulation) hands it the rows to show and always
// replaces them before it frees them.
//
// Keys: Up and Down move the selection (with Shift they extend it), as clicks on the next row would.
// A repaint costs the visible rows only, so lists of thousands of entries scroll smoothly.
// Threads: main thread only.

#include <functional>
#include <vector>

#include <QWidget>

namespace quillon {

class TQuillon_ReportActStatusEventItem;

class TQuillon_ReportActStatusEventListView final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillon_ReportActStatusEventListView(QWidget* parent = nullptr);

  // The rows shown, top to bottom (not owned; they must outlive the next SetRows). Lays them out,
  // grows the widget to their height and repaints. The row under the mouse is forgotten silently.
  void SetRows(std::vector<TQuillon_ReportActStatusEventItem*> Rows);
  const std::vector<TQuillon_ReportActStatusEventItem*>& Rows() const { return rows_; }
  // The row's rectangle in this widget; empty for a row not shown.
  QRectF RowRect(const TQuillon_ReportActStatusEventItem* Row) const;
  // The row at the point, or nullptr.
  TQuillon_ReportActStatusEventItem* RowAt(QPointF Point) const;

  QSize sizeHint() const override;

  // A mouse button released over a row.
  std::function<void(TQuillon_ReportActStatusEventItem& Row, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)>
      OnRowReleased;
  // Up (-1) or Down (+1) pressed while the list has the focus, with Shift or Ctrl or neither.
  std::function<void(int Step, Qt::KeyboardModifiers Modifiers)> OnKeyStep;
  // The mouse entered (true) or left (false) a row.
  std::function<void(TQuillon_ReportActStatusEventItem& Row, bool Entered)> OnRowHover;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetHovered(TQuillon_ReportActStatusEventItem* Row);

  std::vector<TQuillon_ReportActStatusEventItem*> rows_;
  std::vector<float> tops_;  // top of each row's rectangle
  float totalHeight_ = 0;
  TQuillon_ReportActStatusEventItem* hovered_ = nullptr;
};

}  // namespace quillon
