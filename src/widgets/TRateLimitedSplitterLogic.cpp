/*
 * Filters the mouse events of the splitter and turns a drag into a fixed width for the sized
 * widget. Moves only record the latest position; OnTick computes the width from the values stored
 * at the press, so rounding does not add up over a drag, and Clamp applies it. A release leaves
 * one more tick to run, which ends the drag. AssignEngine has to supply the three widgets first.
 */
#include "widgets/TRateLimitedSplitterLogic.h"

#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quillon {

TRateLimitedSplitterLogic::TRateLimitedSplitterLogic(QObject* parent) : QObject(parent), RateTimer(new QTimer(this)) {
  RateTimer->setInterval(20);
  connect(RateTimer, &QTimer::timeout, this, &TRateLimitedSplitterLogic::OnTick);
}

void TRateLimitedSplitterLogic::AssignEngine(QWidget* splitter, QWidget* sizedControl, QWidget* hostControl) {
  if (!splitter || !sizedControl || !hostControl) return;
  FSplitter = splitter;
  FSizedControl = sizedControl;
  FHostControl = hostControl;
  splitter->installEventFilter(this);
  splitter->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  splitter->setCursor(Qt::SplitHCursor);
}

void TRateLimitedSplitterLogic::SetRateLimit(int milliseconds) { RateTimer->setInterval(milliseconds); }

void TRateLimitedSplitterLogic::CheckAndAdjustContolWidthAfterHostResize() {
  if (!FSizedControl || !FHostControl) return;
  // Feeds the current width back in, so a panel narrowed for a small host does not widen again
  // when the host grows.
  Clamp(FSizedControl->width());
}

bool TRateLimitedSplitterLogic::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FSplitter) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
          MouseDownHandler(static_cast<QMouseEvent*>(event)->globalPosition());
        // Presses, moves and releases of other buttons are consumed too, though only the left one
        // starts or ends a drag.
        return true;
      case QEvent::MouseMove:
        if (IsDragging) LastMousePos = static_cast<QMouseEvent*>(event)->globalPosition();
        return true;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
          MouseUpHandler(static_cast<QMouseEvent*>(event)->globalPosition());
        return true;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TRateLimitedSplitterLogic::MouseDownHandler(QPointF globalPos) {
  if (!FSizedControl) return;
  IsDragging = true;
  StartWidth = FSizedControl->width();
  StartMousePos = globalPos;
  LastMousePos = globalPos;
  RateTimer->start();
}

void TRateLimitedSplitterLogic::MouseUpHandler(QPointF globalPos) {
  IsDragging = false;
  LastMousePos = globalPos;
  // The timer runs on: its next tick applies this last position and then stops.
}

void TRateLimitedSplitterLogic::OnTick() {
  const bool last = !IsDragging;
  if (last) RateTimer->stop();
  // The pointers become null when their widgets are destroyed. The stop above comes first, so a
  // finished drag ends its timer even then.
  if (!FSplitter || !FSizedControl || !FHostControl) return;
  const double delta = LastMousePos.x() - StartMousePos.x();
  if (delta == 0) return;
  // A splitter left of its panel sits on the panel's left edge: dragging left widens it.
  const bool splitterOnLeft = FSplitter->geometry().center().x() < FSizedControl->geometry().center().x();
  // With a start width of 200 and the mouse 30 pixels to the left, a splitter on the left gives
  // 230 and one on the right 170.
  Clamp(static_cast<int>(std::lround(splitterOnLeft ? StartWidth - delta : StartWidth + delta)));
  if (last) emit DragEnded(FSizedControl->maximumWidth());
}

void TRateLimitedSplitterLogic::Clamp(int width) {
  const int hostWidth = FHostControl->width();
  width = std::min(std::max(width, MinWidth), MaxWidth);
  // With a host of 500, MinRemaining 200 and MinWidth 100, a wish for 400 becomes 300. In a host
  // of 250 the rest would be 50, so MinWidth wins and the panel gets 100.
  if (MinRemaining > hostWidth - width) width = std::min(std::max(hostWidth - MinRemaining, MinWidth), MaxWidth);
  if (width != FSizedControl->width()) FSizedControl->setFixedWidth(width);
}

}  // namespace quillon
