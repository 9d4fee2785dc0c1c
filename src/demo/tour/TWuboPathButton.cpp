/*
 * Draws a single path as a small button and calls OnClick for a left click or an activating key.
 * The mouse press is only accepted, and the click is decided on release.
 */
#include "demo/tour/TWuboPathButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/SvgPathData.h"

namespace quillon {

TWuboPathButton::TWuboPathButton(QWidget* Parent, const QString& ObjectName, const QString& Hint,
                                 const QString& PathData, double StrokeWidth)
    : QWidget(Parent), path_(SvgPathToPainterPath(PathData)), strokeWidth_(StrokeWidth) {
  setObjectName(ObjectName);
  setToolTip(Hint);
  setAccessibleName(Hint);
  // The path is drawn unscaled, so its coordinates have to fit this 20 by 20 area.
  setFixedSize(20, 20);
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
}

void TWuboPathButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.strokePath(path_, QPen(QColor(0, 0, 0), strokeWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The focus mark is a blue line of half the width on top of the black one, leaving a black rim
  // visible.
  if (hasFocus()) painter.strokePath(path_, QPen(QColor(0x3A, 0x7B, 0xD5), strokeWidth_ / 2, Qt::SolidLine, Qt::RoundCap));
}

// Qt would otherwise pass the press on to the parent, and the release would not arrive here.
void TWuboPathButton::mousePressEvent(QMouseEvent* Event) { Event->accept(); }

void TWuboPathButton::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
  // Releasing outside the button cancels the click.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick) OnClick();
}

void TWuboPathButton::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Space || Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    if (OnClick) OnClick();
    return;
  }
  QWidget::keyPressEvent(Event);
}

}  // namespace quillon
