/*
 * Drives one-shot animations through a callback and builds the outlines that animated views draw
 * or morph. Morphing eases the time first and then hands both outlines to the shared
 * interpolation. The circle is one fixed outline scaled and moved into place, while the rounded
 * rectangle is written as SVG text and parsed by the same path parser. Apart from the animation
 * object, nothing here keeps state between calls.
 */
#include "widgets/symbols/NorvaneSvgAnimationHelper.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

// A circle of radius 50 about the origin.
constexpr const char* kCircle100 =
    "M-50 0 C-50 -27.614236831665039 -27.614236831665039 -50 0 -50 L 0,-50C 27.614234924316406 -50 50 "
    "-27.614236831665039 50 0   L50,0C 50 27.614234924316406 27.614234924316406 50 0 50     L0,50C-27.614236831665039 "
    "50 -50 27.614234924316406 -50 0   Z";

// General format, up to 15 significant digits, always a point.
QString SvgNumber(double value) { return QString::number(value, 'g', 15); }

}  // namespace

TNorvaneSvgAnimationHelper_AnimateOnce::TNorvaneSvgAnimationHelper_AnimateOnce(QObject* owner)
    : QVariantAnimation(owner) {
  // Dropping the callback releases what it captured at once. The object itself must wait for
  // deleteLater, because it is still inside its own signal here.
  connect(this, &QAbstractAnimation::finished, this, [this] {
    OnAnimation = nullptr;
    deleteLater();
  });
}

void TNorvaneSvgAnimationHelper_AnimateOnce::updateCurrentValue(const QVariant& /*value*/) {
  // currentTime is in milliseconds, so 250 is reported as 0.25. The value argument is not passed
  // on; a callback that needs it reads CurrentValueF.
  if (OnAnimation) OnAnimation(static_cast<float>(currentTime()) / 1000.0F);
}

double NorvaneSvgAnimationHelper_Lerp(double t, double a, double b) { return a + (b - a) * t; }

QPointF NorvaneSvgAnimationHelper_LerpPoint(QPointF p, QPointF q, double t) {
  return QPointF(p.x() + (q.x() - p.x()) * t, p.y() + (q.y() - p.y()) * t);
}

double NorvaneSvgAnimationHelper_Ease(TNorvaneSvgAnimationHelper_Easing Kind, double t) {
  switch (Kind) {
    case WUBO_LINEAR: return t;
    case WUBO_SIN: return std::sin(std::numbers::pi * t / 2);
    case WUBO_CIN: return t * t * t;
    case WUBO_COUT: return 1 - std::pow(1 - t, 3);
    // The two halves meet at t = 0.5, where both formulas give 0.5; at 0.75 the second gives 1 -
    // 0.125 / 2 = 0.9375.
    case WUBO_CINOUT: return t < 0.5 ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3) / 2;
  }
  return t;
}

std::optional<QPainterPath> NorvaneSvgAnimationHelper_Morph(const QPainterPath& From, const QPainterPath& To,
                                                            TNorvaneSvgAnimationHelper_Easing Kind, double t) {
  return InterpolatePaths(From, To, NorvaneSvgAnimationHelper_Ease(Kind, t));
}

QPainterPath NorvaneSvgAnimationHelper_CirclePath(QSizeF Size, float x, float y, float d) {
  double diameter = d;
  double cx = x;
  double cy = y;
  if (d < 0) {
    const double areaW = Size.width() - x;
    const double areaH = Size.height() - y;
    // In a 100 by 60 widget with x = y = 0, d = -4 gives diameter 56 and d = -20 gives 20, both
    // centred at (50, 30).
    diameter = d > -10 ? std::min(areaW, areaH) + d : -d;
    cx = x + areaW / 2;
    cy = y + areaH / 2;
  }
  QTransform transform;
  // QTransform applies the step added last first: the outline is scaled about the origin, then
  // moved. Swapped, the centre would be scaled too.
  transform.translate(cx, cy);
  transform.scale(diameter / 100, diameter / 100);
  return transform.map(SvgPathToPainterPath(QString::fromLatin1(kCircle100)));
}

QString NorvaneSvgAnimationHelper_RoundedShapeText(QSizeF Size, int32_t MaxWidth, int32_t MaxHeight, float x,
                                                   float y, float w, float h, float r) {
  double cw = Size.width();
  double ch = Size.height();
  if (MaxWidth > 0) cw = std::min(cw, static_cast<double>(MaxWidth));
  if (MaxHeight > 0) ch = std::min(ch, static_cast<double>(MaxHeight));
  double width = w;
  double height = h;
  // With w = -5, x = 10 and cw = 100 the width is 85, so the right edge lies at 95.
  if (width < 0) width = width + cw - x;
  if (height < 0) height = height + ch - y;
  // Half the smaller side is the limit at which the straight edges shrink to zero; a larger radius
  // would make them run backwards.
  double radius = std::min(static_cast<double>(r), std::min(width, height) / 2);
  radius = std::max(radius, 0.0);
  const QString z = QStringLiteral("0");
  const QString rr = SvgNumber(radius);
  const QString nr = SvgNumber(-radius);
  QString text;
  // Only this move is absolute. The outline starts below the top left corner and runs clockwise in
  // relative steps, so each length must match its opposite side. Radius 0 still writes the corner
  // curves, which keeps the command sequence the same for every radius.
  text += QStringLiteral("M") + SvgNumber(x) + QStringLiteral(",") + SvgNumber(y + radius);
  text += QStringLiteral(" c ") + z + "," + z + " " + z + "," + nr + " " + rr + "," + nr;
  text += QStringLiteral(" l ") + SvgNumber(width - 2 * radius) + "," + z;
  text += QStringLiteral(" c ") + z + "," + z + " " + rr + "," + z + " " + rr + "," + rr;
  text += QStringLiteral(" l ") + z + "," + SvgNumber(height - 2 * radius);
  text += QStringLiteral(" c ") + z + "," + z + " " + z + "," + rr + " " + nr + "," + rr;
  text += QStringLiteral(" l ") + SvgNumber(2 * radius - width) + "," + z;
  text += QStringLiteral(" c ") + z + "," + z + " " + nr + "," + z + " " + nr + "," + nr;
  text += QStringLiteral(" z ");
  return text;
}

QPainterPath NorvaneSvgAnimationHelper_RoundedShapePath(QSizeF Size, int32_t MaxWidth, int32_t MaxHeight, float x,
                                                        float y, float w, float h, float r) {
  return SvgPathToPainterPath(NorvaneSvgAnimationHelper_RoundedShapeText(Size, MaxWidth, MaxHeight, x, y, w, h, r));
}

}  // namespace quillon
