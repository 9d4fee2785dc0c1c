/*
 * Paints the overlay's small buttons by hand and turns mouse and key input into one clicked
 * signal. The glyph chosen at construction selects the branch in paintEvent and has no effect on
 * input, so a new glyph needs only a new drawing branch. The owner connects clicked to the action
 * and places the button.
 */
#include "views/overlay/DescriptionOverlayButtons.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "views/overlay/TQuillon_DescriptionContent_Project.h"
#include "widgets/SvgPathData.h"

namespace quillon {

TDescriptionOverlayButton::TDescriptionOverlayButton(QWidget* Parent, TDescriptionOverlayGlyph Glyph, const QString& Hint,
                                                     QSize Size)
    : QWidget(Parent), glyph_(Glyph)
{
  // The size is fixed because the Close and Progress drawings use absolute pixel coordinates. Tab
  // focus alone means that a mouse click does not take the keyboard focus away from the card's
  // editors.
  setFixedSize(Size);
  setToolTip(Hint);
  setAccessibleName(Hint);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

void TDescriptionOverlayButton::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (glyph_) {
  case TDescriptionOverlayGlyph::Close: {
    QPen pen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPath(SvgPathToPainterPath(u"M5,5 L 15,15 M15,5 L5,15"));
    break;
  }
  case TDescriptionOverlayGlyph::ProjectNetwork: {
    painter.translate(width() * 0.5 - 18, 1);
    const QPainterPath icon = DescriptionOverlayProjectNetworkPath();
    painter.fillPath(icon, QColor::fromRgba(0xFFFFFFFF));
    painter.setPen(QPen(QColor::fromRgba(0xA0000000), 1.2));
    painter.drawPath(icon);
    break;
  }
  // Two 12 wide boxes meet at x = 20, the middle of a 40 wide button, and the black line marks
  // that seam. The numbers do not follow the widget's size.
  case TDescriptionOverlayGlyph::Progress: {
    const QColor purple = QColor::fromRgba(0xFFB88AC6);
    painter.setPen(QPen(purple, 1.5));
    painter.setBrush(purple);
    painter.drawRoundedRect(QRectF(8, 15, 12, 9), 3, 3);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(20, 15, 12, 9), 3, 3);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(20, 11), QPointF(20, 28));
    break;
  }
  case TDescriptionOverlayGlyph::OpenSidePanel: {
    // Drawn on a 24 by 24 grid and scaled, so a 20 pixel button shrinks everything, pen width
    // included, by 20 / 24.
    painter.scale(width() / 24.0, height() / 24.0);
    painter.setPen(QPen(QColor::fromRgba(0xFF404040), 1.6));
    painter.drawRoundedRect(QRectF(3, 4, 18, 16), 3, 3);
    QPainterPath triangle;
    triangle.moveTo(10, 8);
    triangle.lineTo(16, 12);
    triangle.lineTo(10, 16);
    triangle.closeSubpath();
    painter.fillPath(triangle, QColor::fromRgba(0xFF404040));
    break;
  }
  }
}

void TDescriptionOverlayButton::mousePressEvent(QMouseEvent* Event)
{
  // QWidget ignores presses by default, which would pass this one on to the parent widget.
  Event->accept();
}

void TDescriptionOverlayButton::mouseReleaseEvent(QMouseEvent* Event)
{
  Event->accept();
  // The button holds the mouse from press to release, so the release can arrive from outside it.
  // Dragging off before letting go therefore cancels the click.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
    emit clicked();
}

void TDescriptionOverlayButton::keyPressEvent(QKeyEvent* Event)
{
  if (Event->key() == Qt::Key_Space || Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    emit clicked();
    return;
  }
  // Other keys go to the base class, which leaves them unhandled so that they reach the parent;
  // this is how Escape gets to the overlay.
  QWidget::keyPressEvent(Event);
}

}  // namespace quillon
