/*
 * Animates a circle's diameter and paints the circle with its optional wedge. ChangeTo stores the
 * target look and either finishes at once or starts the animation, whose values pass through
 * SetDiameter and whose end calls Finished. Finished is the common end of both paths: it fixes the
 * diameter, applies the visibility and runs the completion action once. Look and diameter changes
 * both invalidate the raster, so painting doesn't reuse an outdated picture.
 */
#include "views/board/symbols/TNVisualCircleItem.h"

#include <QPainter>
#include <QRadialGradient>
#include <QVariantAnimation>

#include <cmath>

namespace quillon {
namespace {
constexpr int kChangeDurationMs = 500;
}

TNVisualCircleItem::TNVisualCircleItem(QGraphicsItem* Parent)
    : QGraphicsObject(Parent), animation_(new QVariantAnimation(this)) {
  setAcceptedMouseButtons(Qt::NoButton);
  setVisible(false);
  animation_->setDuration(kChangeDurationMs);
  animation_->setEasingCurve(QEasingCurve::OutCubic);
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { SetDiameter(value.toDouble()); });
  connect(animation_, &QVariantAnimation::finished, this, [this] { Finished(); });
}

void TNVisualCircleItem::ChangeTo(const TNVisualCircleLook& Look, const TNVisualPieLook& Pie,
                                  std::function<void()> OnDone) {
  // Compared before the members are overwritten; afterwards the two would always be equal.
  const bool sameTarget = Look == look_ && Pie == pie_;
  if (!sameTarget) {
    raster_.Invalidate();
    update();
  }
  look_ = Look;
  pie_ = Pie;
  setPos(Look.CenterX, Look.CenterY);
  // Replaces an action that is still waiting, which then never runs. Just the latest caller's
  // action matters.
  onDone_ = std::move(OnDone);
  hideWhenDone_ = !Look.Visible;
  if (first_) {
    // A new symbol shows its look at once; only later changes animate.
    first_ = false;
    Finished();
    return;
  }
  // All three conditions are needed. A repeated target during a running animation goes on to
  // restart it from the current diameter.
  if (sameTarget && animation_->state() != QAbstractAnimation::Running && std::abs(diameter_ - Look.Diameter) < 1e-9) {
    // Nothing to animate: the end state at once.
    Finished();
    return;
  }
  // A visible circle stays visible while it shrinks towards a hidden look, and Finished hides it.
  // One that is already hidden stays so, but the animation still runs and leads to the action.
  if (Look.Visible || isVisible()) show();
  // Stopping before the end doesn't emit finished, so the action just stored isn't run early.
  animation_->stop();
  animation_->setStartValue(diameter_);
  animation_->setEndValue(Look.Diameter);
  animation_->start();
  update();
}

void TNVisualCircleItem::SetDiameter(double Diameter) {
  if (Diameter == diameter_) return;
  // Qt requires this call before the bounding rectangle changes, and that rectangle depends on
  // diameter_.
  prepareGeometryChange();
  diameter_ = Diameter;
  raster_.Invalidate();
}

void TNVisualCircleItem::Finished() {
  SetDiameter(look_.Diameter);
  setVisible(!hideWhenDone_);
  if (onDone_) {
    // Moved out and cleared before the call, so an action that calls ChangeTo again can store a
    // new one without losing it.
    const auto action = std::move(onDone_);
    onDone_ = nullptr;
    action();
  }
}

QRectF TNVisualCircleItem::boundingRect() const {
  // Leaves room for the outline and one spare unit: diameter 40 and stroke 2 give r = 23, a square
  // of 46.
  const double r = diameter_ / 2 + look_.StrokeWidth + 1;
  return {-r, -r, 2 * r, 2 * r};
}

QPainterPath TNVisualCircleItem::shape() const {
  QPainterPath path;
  path.addEllipse(QPointF(0, 0), diameter_ / 2, diameter_ / 2);
  return path;
}

void TNVisualCircleItem::paint(QPainter* Painter, const QStyleOptionGraphicsItem*, QWidget* Widget) {
  if (diameter_ <= 0) return;
  raster_.Paint(*Painter, Widget, boundingRect(), [this](QPainter& Drawn) { Draw(Drawn); });
}

void TNVisualCircleItem::Draw(QPainter& Painter) const {
  const double r = diameter_ / 2;
  const QRectF box(-r, -r, diameter_, diameter_);
  QBrush brush = Qt::NoBrush;
  if (look_.Kind == TCircleFillKind::Solid) {
    brush = QColor::fromRgba(look_.FillColour);
  } else if (look_.Kind == TCircleFillKind::Gradient) {
    QRadialGradient gradient(QPointF(0, 0), r);
    const double ratio = std::clamp(look_.GradientRatio, 0.0, 1.0);
    gradient.setColorAt(0, QColor::fromRgba(look_.GradientColour1));
    // The inner colour stays flat from the centre to the ratio, then blends into GradientColour at
    // the rim.
    gradient.setColorAt(std::max(0.0, ratio), QColor::fromRgba(look_.GradientColour1));
    gradient.setColorAt(1, QColor::fromRgba(look_.GradientColour));
    brush = gradient;
  }
  Painter.setBrush(brush);
  Painter.setPen(look_.Stroke ? QPen(QColor::fromRgba(look_.StrokeColour), look_.StrokeWidth) : QPen(Qt::NoPen));
  Painter.drawEllipse(box);
  if (pie_.Visible) {
    // Angles count clockwise from the right in degrees, 90 at the bottom; Qt counts
    // counter-clockwise in sixteenths.
    const double span = pie_.EndAngle - pie_.StartAngle;
    Painter.setBrush(pie_.Fill == TNVisualFill::Solid ? QBrush(QColor::fromRgba(pie_.FillColour)) : QBrush(Qt::NoBrush));
    Painter.setPen(QPen(QColor::fromRgba(pie_.StrokeColour), pie_.StrokeWidth));
    // Both values are negated to turn clockwise. StartAngle 90 and EndAngle 180 give -1440 and
    // -1440, the quarter from the bottom to the left.
    Painter.drawPie(box, static_cast<int>(std::lround(-pie_.StartAngle * 16)), static_cast<int>(std::lround(-span * 16)));
  }
}

}  // namespace quillon
