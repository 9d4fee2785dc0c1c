/*
 * Paints a round checkable button with an outline, a dot while checked and a dotted ring while
 * focused, and takes clicks only inside the circle.
 */
#include "widgets/activityreport/StatusChoiceCircle.h"

#include <QPainter>

namespace quillon {

StatusChoiceCircle::StatusChoiceCircle(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setFixedSize(30, 30);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

void StatusChoiceCircle::SetColour(uint32_t argb) {
  colour_ = argb;
  update();
}

void StatusChoiceCircle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colour = QColor::fromRgba(colour_);
  painter.setPen(QPen(colour, 2));
  painter.setBrush(Qt::white);
  // The 2-wide pen is centred on the edge, so an inset of 1 keeps the outline inside the widget.
  painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
  if (isChecked()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(rect()).adjusted(7, 7, -7, -7));
  }
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5));
  }
}

bool StatusChoiceCircle::hitButton(const QPoint& pos) const {
  const QPointF centre = QRectF(rect()).center();
  const QPointF d = QPointF(pos) - centre;
  // The corner at 0, 0 gives 225 + 225 = 450, more than 225, and is a miss.
  return d.x() * d.x() + d.y() * d.y() <= 15.0 * 15.0;
}

}  // namespace quillon
