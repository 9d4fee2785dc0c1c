/*
 * Paints a fixed-size day box behind two stacked labels and reports a left click through clicked.
 * SetSelected and SetFill store their value and ask for a repaint; paintEvent turns that state
 * into the frame and the background.
 */
#include "views/time/TWeekDayHeader.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/config/TQuillon_StyleConfig.h"

namespace quillon {

TWeekDayHeader::TWeekDayHeader(QWidget* Parent, int Day) : QWidget(Parent), DayNumber(Day)
{
  setFixedSize(60, 40);
  setObjectName(QStringLiteral("DayHeader%1").arg(Day));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 2, 0, 3);
  box->setSpacing(0);
  Header = new QLabel(QStringLiteral("Day"), this);
  SubHeader = new QLabel(QString::number(Day), this);
  for (QLabel* label : {Header, SubHeader}) {
    label->setAlignment(Qt::AlignCenter);
    // Mouse events over the text go to this widget, which handles the release.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->addWidget(label);
  }
  // The total column (-1) keeps the normal cursor, though mouseReleaseEvent emits clicked for it
  // too.
  if (Day >= 0) setCursor(Qt::PointingHandCursor);
}

void TWeekDayHeader::SetSelected(bool IsSelected)
{
  Selected = IsSelected;
  update();
}

void TWeekDayHeader::SetFill(uint32_t Color)
{
  Fill = Color;
  update();
}

void TWeekDayHeader::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The inset leaves room for half of the 2-point pen. The path is left open at the bottom, so the
  // frame has no bottom line.
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, 0);
  QPainterPath path;
  path.moveTo(r.left(), r.bottom());
  path.lineTo(r.left(), r.top() + 10);
  path.quadTo(r.left(), r.top(), r.left() + 10, r.top());
  path.lineTo(r.right() - 10, r.top());
  path.quadTo(r.right(), r.top(), r.right(), r.top() + 10);
  path.lineTo(r.right(), r.bottom());
  p.setBrush(QColor::fromRgba(Fill));
  p.setPen(Selected ? QPen(QColor::fromRgba(GlobalStyleConfig().ColorQZK_Pink), 2) : Qt::NoPen);
  p.drawPath(path);
}

void TWeekDayHeader::mouseReleaseEvent(QMouseEvent* Event)
{
  if (Event->button() == Qt::LeftButton) emit clicked(this);
}

}  // namespace quillon
