/*
 * Draws the outline behind a selected tool and shifts it by moving the whole widget along one
 * axis. PlaceAt jumps and SlideTo animates; both record the target and stop a running slide first,
 * so an old animation cannot pull the marker away again. Both end in MoveAlong, which leaves the
 * other coordinate as the owner set it.
 */
#include "presentation/pages/project/TPresentationToolIndicator.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace quillon {

TPresentationToolIndicator::TPresentationToolIndicator(QWidget* Owner, QSize Size, TPresentationIndicatorSides Sides,
                                                       TPresentationIndicatorAxis Axis, int DurationMs)
    : QWidget(Owner), sides_(Sides), axis_(Axis), animation_(new QVariantAnimation(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_TranslucentBackground);
  resize(Size);
  animation_->setDuration(DurationMs);
  animation_->setEasingCurve(QEasingCurve::InOutCubic);
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { MoveAlong(static_cast<int>(std::lround(Value.toDouble()))); });
  // Goes beneath the siblings that exist now; siblings created later stack above it by themselves.
  lower();
}

void TPresentationToolIndicator::SetColors(QColor Stroke, QColor Fill, double Thickness) {
  stroke_ = Stroke;
  fill_ = Fill;
  thickness_ = Thickness;
  update();
}

void TPresentationToolIndicator::SetOpacity(double Opacity) {
  Opacity = std::clamp(Opacity, 0.0, 1.0);
  if (Opacity == opacity_) return;
  opacity_ = Opacity;
  update();
}

void TPresentationToolIndicator::MoveAlong(int Position) {
  if (axis_ == TPresentationIndicatorAxis::Horizontal)
    move(Position, y());
  else
    move(x(), Position);
}

void TPresentationToolIndicator::PlaceAt(int Position) {
  animation_->stop();
  target_ = Position;
  MoveAlong(Position);
}

void TPresentationToolIndicator::SlideTo(int Position) {
  target_ = Position;
  animation_->stop();
  // Starts from the present place, not the old target: a slide from 0 to 100 redirected to 10 when
  // it is at 40 runs from 40 to 10 over the full duration.
  const int From = axis_ == TPresentationIndicatorAxis::Horizontal ? x() : y();
  if (From == Position) return;
  animation_->setStartValue(static_cast<double>(From));
  animation_->setEndValue(static_cast<double>(Position));
  animation_->start();
}

void TPresentationToolIndicator::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setOpacity(opacity_);
  // A pen paints half its width on either side of the path, so without this inset the widget's
  // edge would clip the outline.
  const double Inset = thickness_ / 2;
  const QRectF Box = QRectF(rect()).adjusted(Inset, Inset, -Inset, sides_ == TPresentationIndicatorSides::All ? -Inset : 0);
  constexpr double Radius = 3;
  QPainterPath Outline;
  if (sides_ == TPresentationIndicatorSides::All) {
    Outline.addRoundedRect(Box, Radius, Radius);
  } else {
    // Open at the bottom: a tab standing on the page below it.
    Outline.moveTo(Box.bottomLeft());
    Outline.lineTo(Box.left(), Box.top() + Radius);
    Outline.arcTo(QRectF(Box.left(), Box.top(), 2 * Radius, 2 * Radius), 180, -90);
    Outline.lineTo(Box.right() - Radius, Box.top());
    Outline.arcTo(QRectF(Box.right() - 2 * Radius, Box.top(), 2 * Radius, 2 * Radius), 90, -90);
    Outline.lineTo(Box.bottomRight());
  }
  // Filling closes the open tab shape along its bottom edge; stroking does not, so no line appears
  // there.
  if (fill_.alpha() > 0) Painter.fillPath(Outline, fill_);
  if (thickness_ > 0) Painter.strokePath(Outline, QPen(stroke_, thickness_));
}

}  // namespace quillon
