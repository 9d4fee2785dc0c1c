#pragma once

// Small animation and path tools of the animated views: a one-shot animation that reports its
// progress to a function and deletes itself, interpolation and easing, morphing between two
// outlines (through the shared SVG path parser's point-by-point interpolation), a circle path
// fitted into a widget, and the SVG path text of a rounded rectangle.
//
// Units: whatever the caller's widget uses (logical pixels); times in seconds. The path texts are
// written with a point as decimal separator whatever the locale.
//
// Threads: the animation on the main thread; the functions are pure and run anywhere.

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantAnimation>

#include <cstdint>
#include <functional>
#include <optional>

namespace quillon {

// A float animation that runs once and deletes itself when it has finished. Configure it (start and
// end value, duration, easing) and call start(); keep no pointer after that. Parent it to the widget
// it works for: when the widget goes, the animation goes with it and OnAnimation is never called
// again.
class TNorvaneSvgAnimationHelper_AnimateOnce final : public QVariantAnimation {
  Q_OBJECT

 public:
  explicit TNorvaneSvgAnimationHelper_AnimateOnce(QObject* owner);

  // Called on every step with the time since the start, in seconds (0 up to the duration); also
  // with the duration once the animation has finished.
  std::function<void(float Seconds)> OnAnimation;
  // The animated value now.
  float CurrentValueF() const { return currentValue().toFloat(); }

 protected:
  void updateCurrentValue(const QVariant& value) override;
};

enum class TNorvaneSvgAnimationHelper_Easing : uint8_t {
  WUBO_LINEAR = 0,
  WUBO_SIN = 1,
  WUBO_CIN = 2,
  WUBO_COUT = 3,
  WUBO_CINOUT = 4,
};
using enum TNorvaneSvgAnimationHelper_Easing;

// a + (b - a) x t.
double NorvaneSvgAnimationHelper_Lerp(double t, double a, double b);
QPointF NorvaneSvgAnimationHelper_LerpPoint(QPointF p, QPointF q, double t);
// t (expected in 0..1) eased: linear t; sine sin(pi t / 2); cubic in t^3; cubic out 1 - (1 - t)^3;
// cubic in-out 4 t^3 below 0.5, else 1 - (2 - 2t)^3 / 2. Any other kind: t.
double NorvaneSvgAnimationHelper_Ease(TNorvaneSvgAnimationHelper_Easing Kind, double t);
// The outline at t between From and To, t eased by Kind; none when the outlines cannot be morphed
// point by point (different elements).
std::optional<QPainterPath> NorvaneSvgAnimationHelper_Morph(const QPainterPath& From, const QPainterPath& To,
                                                            TNorvaneSvgAnimationHelper_Easing Kind, double t);

// A circle of diameter d centred at (x, y). A negative d fits the circle into the area from
// (x, y) to the widget's far corner: for -10 < d < 0 its diameter is the area's smaller side plus d,
// for d <= -10 it is |d|; the centre is then the area's centre.
QPainterPath NorvaneSvgAnimationHelper_CirclePath(QSizeF Size, float x, float y, float d);

// The SVG path text of a rounded rectangle in a widget of Size, limited to MaxWidth x MaxHeight where
// those are above 0. A negative w (h) reaches up to |w| (|h|) before the right (bottom) edge. r is cut
// to half the smaller side and is at least 0.
QString NorvaneSvgAnimationHelper_RoundedShapeText(QSizeF Size, int32_t MaxWidth, int32_t MaxHeight, float x,
                                                   float y, float w, float h, float r);
QPainterPath NorvaneSvgAnimationHelper_RoundedShapePath(QSizeF Size, int32_t MaxWidth, int32_t MaxHeight, float x,
                                                        float y, float w, float h, float r);

}  // namespace quillon
