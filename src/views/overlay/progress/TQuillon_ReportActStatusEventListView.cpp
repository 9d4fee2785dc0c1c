/*
 * Stacks the given rows from the top, paints those a repaint touches and turns mouse and key
 * events into handler calls. SetRows stores one top per row; the hit test, the row rectangles and
 * painting all read these tops, which must ascend and match the rows by index. Hovering goes
 * through one remembered row, so a move within the same row reports nothing. The row pointers are
 * borrowed, so the rows must stay alive until the next SetRows.
 */
#include "views/overlay/progress/TQuillon_ReportActStatusEventListView.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "views/overlay/progress/TQuillon_ReportActStatusEventItem.h"

namespace quillon {

namespace {
constexpr float kEventRowMargin = 2;
}  // namespace

TQuillon_ReportActStatusEventListView::TQuillon_ReportActStatusEventListView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StatusEventListView"));
  // Without tracking, moves would arrive only while a button is held and hovering would go
  // unnoticed.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(QStringLiteral("Reported work and updates"));
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TQuillon_ReportActStatusEventListView::SetRows(std::vector<TQuillon_ReportActStatusEventItem*> Rows) {
  hovered_ = nullptr;
  rows_ = std::move(Rows);
  tops_.clear();
  tops_.reserve(rows_.size());
  float y = 0;
  for (const TQuillon_ReportActStatusEventItem* row : rows_) {
    // With three rows of height 26 the tops are 2, 30 and 58, and the total height is 58 + 26 + 2
    // = 86.
    y += kEventRowMargin;
    tops_.push_back(y);
    y += row->Height();
  }
  totalHeight_ = y + kEventRowMargin;
  setMinimumHeight(static_cast<int>(std::ceil(totalHeight_)));
  updateGeometry();
  update();
}

QRectF TQuillon_ReportActStatusEventListView::RowRect(const TQuillon_ReportActStatusEventItem* Row) const {
  const auto it = std::find(rows_.begin(), rows_.end(), Row);
  if (it == rows_.end()) return {};
  const size_t i = static_cast<size_t>(it - rows_.begin());
  return QRectF(kEventRowMargin, tops_[i], width() - 2 * kEventRowMargin, Row->Height());
}

TQuillon_ReportActStatusEventItem* TQuillon_ReportActStatusEventListView::RowAt(QPointF Point) const {
  if (Point.x() < kEventRowMargin || Point.x() > width() - kEventRowMargin) return nullptr;
  // The first row whose bottom lies below the point.
  auto it = std::upper_bound(tops_.begin(), tops_.end(), static_cast<float>(Point.y()));
  // A point above the first top has no row; otherwise the last row starting at or above it is the
  // only candidate. With tops 2 and 30 and height 26, y = 29 picks the row at 2, which ends at 28,
  // so the gap gives nullptr.
  if (it == tops_.begin()) return nullptr;
  const size_t i = static_cast<size_t>(it - tops_.begin()) - 1;
  return Point.y() <= tops_[i] + rows_[i]->Height() ? rows_[i] : nullptr;
}

QSize TQuillon_ReportActStatusEventListView::sizeHint() const {
  return QSize(600, static_cast<int>(std::ceil(totalHeight_)));
}

void TQuillon_ReportActStatusEventListView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(event->rect(), Qt::white);
  const float top = static_cast<float>(event->rect().top());
  // QRect::bottom() is the last pixel line inside the rectangle, so 1 is added to get an exclusive
  // limit.
  const float bottom = static_cast<float>(event->rect().bottom()) + 1;
  auto first = std::upper_bound(tops_.begin(), tops_.end(), top);
  // Starts one row back, as the row that begins above the repainted area may reach into it.
  size_t i = first == tops_.begin() ? 0 : static_cast<size_t>(first - tops_.begin()) - 1;
  const float width = static_cast<float>(this->width()) - 2 * kEventRowMargin;
  for (; i < rows_.size() && tops_[i] < bottom; ++i) {
    painter.save();
    rows_[i]->Paint(painter, QRectF(kEventRowMargin, tops_[i], width, rows_[i]->Height()));
    painter.restore();
  }
}

void TQuillon_ReportActStatusEventListView::mousePressEvent(QMouseEvent* event) {
  // Taken, so that the release comes here too; the selection changes on the release.
  event->accept();
}

void TQuillon_ReportActStatusEventListView::mouseReleaseEvent(QMouseEvent* event) {
  TQuillon_ReportActStatusEventItem* row = RowAt(event->position());
  if (row && OnRowReleased) OnRowReleased(*row, event->button(), event->modifiers());
  // The handler may have replaced the rows: nothing of this widget's state is used after it.
}

void TQuillon_ReportActStatusEventListView::keyPressEvent(QKeyEvent* event) {
  const int step = event->key() == Qt::Key_Up ? -1 : (event->key() == Qt::Key_Down ? 1 : 0);
  if (step == 0 || !OnKeyStep) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  OnKeyStep(step, event->modifiers());
}

void TQuillon_ReportActStatusEventListView::mouseMoveEvent(QMouseEvent* event) {
  SetHovered(RowAt(event->position()));
  QWidget::mouseMoveEvent(event);
}

void TQuillon_ReportActStatusEventListView::leaveEvent(QEvent* event) {
  SetHovered(nullptr);
  QWidget::leaveEvent(event);
}

void TQuillon_ReportActStatusEventListView::SetHovered(TQuillon_ReportActStatusEventItem* Row) {
  if (Row == hovered_) return;
  TQuillon_ReportActStatusEventItem* left = hovered_;
  // Stored before the handlers run, so a handler that calls back into the view meets the new
  // state.
  hovered_ = Row;
  if (left && OnRowHover) OnRowHover(*left, false);
  // A leave handler that replaced the rows has forgotten the hovered row too.
  if (hovered_ == Row && Row && OnRowHover) OnRowHover(*Row, true);
}

}  // namespace quillon
