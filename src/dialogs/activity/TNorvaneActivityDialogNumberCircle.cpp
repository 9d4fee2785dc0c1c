/*
 * Paints a filled circle with an outline and lets QLabel draw the number over it.
 */
#include "dialogs/activity/TNorvaneActivityDialogNumberCircle.h"

#include <QPainter>

#include "dialogs/activity/TNorvaneActivityDialogReportElements.h"

namespace quillon {

namespace {
constexpr int kDiameter = 30;
}

TNorvaneActivityDialogNumberCircle::TNorvaneActivityDialogNumberCircle(QWidget* Parent) : QLabel(Parent) {
  setFixedSize(kDiameter + 8, kDiameter);
  setAlignment(Qt::AlignCenter);
  QFont font = this->font();
  font.setPointSizeF(11);
  font.setBold(true);
  setFont(font);
}

void TNorvaneActivityDialogNumberCircle::SetFillColor(uint32_t Argb) {
  fill_ = Argb;
  update();
}

void TNorvaneActivityDialogNumberCircle::paintEvent(QPaintEvent* Event) {
  {
    // The enclosing block ends this painter before QLabel opens its own on the same widget; the
    // base call comes last so that the text lies on top.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(TNorvaneActivityDialogActTimeEstimateShowElement::kOverdueFill), 2));
    painter.setBrush(QColor::fromRgba(fill_));
    // In the 38 by 30 widget the circle starts at (5, 1) and is 28 wide, which leaves one pixel
    // for the outer half of the pen.
    const QRectF circle(QRectF(rect()).center() - QPointF(kDiameter / 2.0 - 1, kDiameter / 2.0 - 1),
                        QSizeF(kDiameter - 2, kDiameter - 2));
    painter.drawEllipse(circle);
  }
  QLabel::paintEvent(Event);
}

}  // namespace quillon
