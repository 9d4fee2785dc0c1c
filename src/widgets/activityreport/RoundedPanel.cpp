/*
 * Fills its whole rectangle with a borderless, antialiased white shape whose corners have a radius
 * of 8.
 */
#include "widgets/activityreport/RoundedPanel.h"

#include <QPainter>

namespace quillon {

void RoundedPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

}  // namespace quillon
