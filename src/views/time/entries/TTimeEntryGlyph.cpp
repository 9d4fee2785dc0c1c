/*
 * Draws small clickable symbols with vector strokes instead of image files. The image index picks
 * the drawing and the role can override it; opacity, glow, number and hand position refine it.
 * Setters only store a value and request a repaint, so paintEvent derives the whole picture from
 * the current fields. A left click is reported through the clicked signal.
 */
#include "views/time/entries/TTimeEntryGlyph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace quillon {

TTimeEntryGlyph::TTimeEntryGlyph(int ImageIndex, QWidget* Parent, TTimeGlyphRole Role, int Size)
    : QWidget(Parent), imageIndex_(ImageIndex), role_(Role)
{
  setFixedSize(Size, Size);
  setCursor(Qt::PointingHandCursor);
}

void TTimeEntryGlyph::SetImageIndex(int Index)
{
  // Setting the same index again costs no repaint.
  if (imageIndex_ == Index) return;
  imageIndex_ = Index;
  update();
}

void TTimeEntryGlyph::SetOpacity(double Opacity)
{
  opacity_ = Opacity;
  update();
}

void TTimeEntryGlyph::SetNumber(int Number)
{
  number_ = Number;
  update();
}

void TTimeEntryGlyph::SetHandProgress(double Progress)
{
  hand_ = Progress;
  update();
}

void TTimeEntryGlyph::SetGlow(double Glow)
{
  glow_ = Glow;
  update();
}

void TTimeEntryGlyph::mouseReleaseEvent(QMouseEvent* Event)
{
  // A release outside the widget does not count, so the user can cancel by dragging off before
  // letting go. The base handler still runs after the signal, so a connected slot must not delete
  // the glyph directly.
  if (Event->button() == Qt::LeftButton && hitTest_ && rect().contains(Event->position().toPoint())) emit clicked(this);
  // The base handler ignores the event, so Qt passes it on to the parent widget as well.
  QWidget::mouseReleaseEvent(Event);
}

void TTimeEntryGlyph::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(opacity_);
  const double s = std::min(width(), height());
  // All coordinates below are on a 20 by 20 grid; a widget of 40 pixels draws them at twice the
  // size.
  p.scale(s / 20.0, s / 20.0);
  if (glow_ > 0) {
    QRadialGradient g(QPointF(10, 10), 10);
    QColor c = QColor::fromRgba(0xFF9C12C6u);
    // Glow is meant to run from 0 to 1: full glow gives 60 percent opacity in the middle, fading
    // to nothing at the rim.
    c.setAlphaF(float(0.6 * glow_));
    g.setColorAt(0.4, c);
    g.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(0, 0, 20, 20));
  }
  const QColor grey(0x76, 0x76, 0x7E);
  const QColor green(0x3A, 0x9A, 0x4A);
  QPen pen(grey, 1.4);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // The comment role has its own meaning for the index: 1 fills the bubble, any other value leaves
  // it as an outline. It returns before the switch, where 1 would draw the delete cross.
  if (role_ == TTimeGlyphRole::Comment) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2.5, 3.5, 15, 10), 3, 3);
    bubble.moveTo(6, 13.5);
    bubble.lineTo(5, 17);
    bubble.lineTo(9.5, 13.5);
    if (imageIndex_ == 1) {
      p.setBrush(QColor(0xB8, 0x8A, 0xC6));
      p.setPen(QPen(QColor(0x8A, 0x5A, 0x9A), 1.2));
    }
    p.drawPath(bubble);
    return;
  }
  switch (imageIndex_) {
    case 1:  // delete
      p.drawLine(QPointF(6, 6), QPointF(14, 14));
      p.drawLine(QPointF(14, 6), QPointF(6, 14));
      break;
    case 2:  // commit
      p.drawEllipse(QRectF(3, 3, 14, 14));
      p.drawPolyline(QPolygonF({QPointF(7, 10.5), QPointF(9.3, 12.8), QPointF(13.5, 7.5)}));
      break;
    case 3:  // committed
      // The disc is filled without an outline first, then the white tick goes on top.
      p.setPen(Qt::NoPen);
      p.setBrush(green);
      p.drawEllipse(QRectF(3, 3, 14, 14));
      p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF({QPointF(7, 10.5), QPointF(9.3, 12.8), QPointF(13.5, 7.5)}));
      break;
    case 4:  // cannot be committed
      p.setPen(QPen(QColor(0xC3, 0x3A, 0x5B), 1.4));
      p.drawEllipse(QRectF(3, 3, 14, 14));
      p.drawLine(QPointF(10, 6.5), QPointF(10, 11));
      p.drawPoint(QPointF(10, 13.8));
      break;
    case 5:  // copy
      p.drawRoundedRect(QRectF(4, 6.5, 9, 10), 1.5, 1.5);
      p.drawPolyline(QPolygonF({QPointF(7, 6.5), QPointF(7, 3.5), QPointF(16, 3.5), QPointF(16, 13.5), QPointF(13, 13.5)}));
      break;
    case 6:  // new line
      p.drawLine(QPointF(10, 5), QPointF(10, 15));
      p.drawLine(QPointF(5, 10), QPointF(15, 10));
      break;
    case 7:
    case 8: {  // stopwatch
      // Index 8 is the same watch as 7 in purple.
      if (imageIndex_ == 8) p.setPen(QPen(QColor(0x9C, 0x12, 0xC6), 1.5));
      p.drawEllipse(QRectF(4, 5, 12, 12));
      p.drawLine(QPointF(8.5, 2.5), QPointF(11.5, 2.5));
      p.drawLine(QPointF(10, 2.5), QPointF(10, 5));
      // The hand turns clockwise from the top, with 1 as a full turn. A progress of 0.25 gives a
      // quarter turn and ends at (14.5, 11), pointing right; a negative value leaves the hand
      // upright.
      const double a = hand_ >= 0 ? 2 * std::numbers::pi * hand_ : 0;
      p.setPen(QPen(QColor::fromRgba(0xE0000000u), 1.1));
      p.drawLine(QPointF(10, 11), QPointF(10 + 4.5 * std::sin(a), 11 - 4.5 * std::cos(a)));
      break;
    }
    case 9:
    case 10: {  // billable
      QFont f = font();
      f.setPixelSize(13);
      f.setBold(imageIndex_ == 10);
      p.setFont(f);
      p.setPen(imageIndex_ == 10 ? green : QColor(0xB0, 0xB0, 0xB0));
      p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("$"));
      break;
    }
    case 11:
    case 12: {  // favourite
      QPolygonF star;
      // Ten corners, 36 degrees apart, alternate between the outer radius 7.5 and the inner 3.2.
      // The first is the top point at (10, 3), the next the notch near (11.9, 7.9).
      for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 7.5 : 3.2;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << QPointF(10 + r * std::cos(a), 10.5 + r * std::sin(a));
      }
      if (imageIndex_ == 12) {
        p.setBrush(QColor(0xF7, 0xCA, 0x88));
        p.setPen(QPen(QColor(0xC0, 0x90, 0x40), 1.1));
      }
      p.drawPolygon(star);
      break;
    }
    case 13: {  // numbered line
      p.drawEllipse(QRectF(2.5, 2.5, 15, 15));
      QFont f = font();
      // The size is in grid units, so the number scales with the circle.
      f.setPixelSize(10);
      p.setFont(f);
      p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QString::number(number_));
      break;
    }
    // Any index without a case of its own ends here too, so the widget is never left blank.
    default:  // 0: no comment
      p.drawRoundedRect(QRectF(3, 4, 14, 10), 3, 3);
      break;
  }
}

}  // namespace quillon
