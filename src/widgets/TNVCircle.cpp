/*
 * Moves a circle widget from one look to the next with two property animations, one for its
 * diameter and one for its gradient ratio. ChangeTo compares the request with the Last fields,
 * which hold the previous request rather than what is on screen, and decides what to start.
 * Changes of centre or diameter go through Place, which sets the widget's geometry. The end of a
 * size change goes through SizeFinished, which hides the widget if asked and runs the one-shot
 * callback.
 */
#include "widgets/TNVCircle.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QRadialGradient>

#include <cmath>

namespace quillon {
namespace {

QPropertyAnimation* MakeAnimation(TNVCircle* circle, const char* property) {
  auto* animation = new QPropertyAnimation(circle, property, circle);
  animation->setDuration(500);
  animation->setEasingCurve(QEasingCurve::OutCubic);
  return animation;
}

}  // namespace

TNVCircle::TNVCircle(QWidget* parent)
    : QWidget(parent), SizeAni(MakeAnimation(this, "Diameter")), GradAni(MakeAnimation(this, "GradientStartRatio")) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(SizeAni, &QAbstractAnimation::finished, this, &TNVCircle::SizeFinished);
  // The painted kind follows only when the slide ends, so a gradient on its way to solid stays a
  // gradient until then.
  connect(GradAni, &QAbstractAnimation::finished, this, [this] {
    FFillKind = LastFillKind;
    update();
  });
  resize(0, 0);
  hide();
}

void TNVCircle::SetCenterX(float x) {
  FCenterX = x;
  Place();
}

void TNVCircle::SetCenterY(float y) {
  FCenterY = y;
  Place();
}

void TNVCircle::SetDiameter(float diameter) {
  FDiameter = diameter;
  Place();
}

void TNVCircle::Place() {
  // Rounding up leaves room for the whole circle: diameter 10.4 gives side 11, and with the centre
  // at 20 the left edge is 14.5, rounded to 15.
  const int side = static_cast<int>(std::ceil(std::max(FDiameter, 0.0f)));
  setGeometry(static_cast<int>(std::lround(FCenterX - side / 2.0)), static_cast<int>(std::lround(FCenterY - side / 2.0)),
              side, side);
  update();
}

void TNVCircle::SetGradientStartRatio(float ratio) {
  FGradientStartRatio = ratio;
  update();
}

// A ratio of 0.3 gives 0.7; at 1 the stop would land on 0 and the edge colour would replace the
// centre colour there.
float TNVCircle::GradientSecondStop() const { return FGradientStartRatio >= 1 ? 0.01f : 1 - FGradientStartRatio; }

void TNVCircle::SetFillColor(QColor colour) {
  FillColor = colour;
  update();
}

void TNVCircle::SetGradientColors(QColor centre, QColor edge) {
  GradientCentre = centre;
  GradientEdge = edge;
  update();
}

void TNVCircle::StartSize(float to, float from, bool hideWhenDone) {
  HideWhenDone = hideWhenDone;
  SizeAni->stop();
  // With from at 0 the current diameter is kept, so an interrupted change continues from where it
  // stopped.
  if (from > 0) SetDiameter(from);
  SizeAni->setStartValue(FDiameter);
  SizeAni->setEndValue(to);
  if (!hideWhenDone) show();
  SizeAni->start();
}

void TNVCircle::SlideGradient(float to) {
  GradAni->stop();
  GradAni->setStartValue(FGradientStartRatio);
  GradAni->setEndValue(to);
  GradAni->start();
}

void TNVCircle::SizeFinished() {
  if (HideWhenDone) hide();
  if (OnWhenDone) {
    // Cleared before the call, so the callback can set a new one for the next change.
    auto done = std::move(OnWhenDone);
    OnWhenDone = nullptr;
    done();
  }
}

void TNVCircle::ChangeTo(float endDiameter, bool toInvisibility, TCircleFillKind fillKind, float endGradientRatio) {
  // Hidden before and after, so nothing is animated; SizeFinished is called directly so that the
  // callback still runs.
  if (toInvisibility && LastInvisibility) {
    hide();
    FFillKind = fillKind;
    SetDiameter(endDiameter);
    SetGradientStartRatio(endGradientRatio);
    HideWhenDone = true;
    SizeFinished();
  } else if (toInvisibility) {
    if (LastFillKind == TCircleFillKind::Gradient) SlideGradient(endGradientRatio);
    StartSize(endDiameter, 0, true);
  } else {
    if (fillKind == TCircleFillKind::Gradient) {
      FFillKind = TCircleFillKind::Gradient;
      // Ratio 1 shows almost only the edge colour, so the gradient opens gradually from there.
      if (LastFillKind != TCircleFillKind::Gradient) SetGradientStartRatio(1);
    }
    show();
    if (fillKind == TCircleFillKind::Gradient || LastFillKind == TCircleFillKind::Gradient) {
      SlideGradient(endGradientRatio);  // the new fill kind is set when the slide ends
    } else {
      FFillKind = fillKind;
    }
    StartSize(endDiameter, 0, false);
  }
  LastDiameter = endDiameter;
  LastInvisibility = toInvisibility;
  LastFillKind = fillKind;
  LastGradientRatio = endGradientRatio;
}

void TNVCircle::paintEvent(QPaintEvent*) {
  if (FFillKind == TCircleFillKind::None || FDiameter <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QRectF box(0, 0, FDiameter, FDiameter);
  if (FFillKind == TCircleFillKind::Solid) {
    painter.setBrush(FillColor);
  } else {
    QRadialGradient gradient(box.center(), FDiameter / 2);
    gradient.setColorAt(0, GradientCentre);
    gradient.setColorAt(GradientSecondStop(), GradientEdge);
    painter.setBrush(gradient);
  }
  painter.drawEllipse(box);
}

}  // namespace quillon
