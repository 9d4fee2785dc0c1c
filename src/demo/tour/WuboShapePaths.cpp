/*
 * Computes easing values and builds closed outlines from SVG path text. The circle is one fixed
 * shape, scaled and moved into place, while the rounded rectangle's text is written anew for each
 * call. Negative sizes are first resolved against the host.
 */
#include "demo/tour/WuboShapePaths.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QLocale>
#include <QString>
#include <QTransform>

#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

// A circle of radius 50 around the origin in four cubic quarter arcs.
constexpr const char* kUnitCircle =
    "M-50 0 C-50 -27.614236831665039 -27.614236831665039 -50 0 -50 L 0,-50C 27.614234924316406 -50 50 "
    "-27.614236831665039 50 0   L50,0C 50 27.614234924316406 27.614234924316406 50 0 50     L0,50C-27.614236831665039 "
    "50 -50 27.614234924316406 -50 0   Z";

QString Number(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

}  // namespace

double WuboEase(TWuboEasing Easing, double X) {
  switch (Easing) {
    case TWuboEasing::WUBO_LINEAR: return X;
    case TWuboEasing::WUBO_SIN: return std::sin(X * std::numbers::pi / 2);
    case TWuboEasing::WUBO_CIN: return X * X * X;
    case TWuboEasing::WUBO_COUT: return 1 - std::pow(1 - X, 3);
    // Both halves give 0.5 at X = 0.5, so the curve has no jump where they meet.
    case TWuboEasing::WUBO_CINOUT: return X < 0.5 ? 4 * X * X * X : 1 - std::pow(2 - 2 * X, 3) / 2;
  }
  return X;
}

QPainterPath WuboCirclePath(QSizeF Host, double CenterX, double CenterY, double Diameter) {
  double cx = CenterX;
  double cy = CenterY;
  double d = Diameter;
  if (d < 0) {
    // In a 500 by 400 host, a centre of 100, 100 with diameter -4 gives min(400, 300) - 4 = 296,
    // and the centre then moves to 300, 250.
    d = d > -10 ? std::min(Host.width() - cx, Host.height() - cy) + d : -d;
    cx += (Host.width() - cx) / 2;
    cy += (Host.height() - cy) / 2;
  }
  static const QPainterPath unitCircle = SvgPathToPainterPath(QString::fromLatin1(kUnitCircle));
  QTransform place;
  place.translate(cx, cy);
  place.scale(d / 100, d / 100);
  return place.map(unitCircle);
}

QPainterPath WuboRoundedRectPath(QSizeF Host, double MaxWidth, double MaxHeight, double Left, double Top,
                                 double Width, double Height, double CornerRadius) {
  const double w = MaxWidth > 0 ? std::min(Host.width(), MaxWidth) : Host.width();
  const double h = MaxHeight > 0 ? std::min(Host.height(), MaxHeight) : Host.height();
  const double width = Width < 0 ? w - Left + Width : Width;
  const double height = Height < 0 ? h - Top + Height : Height;
  // A 20 by 50 rectangle cuts a radius of 15 to 10, so neighbouring corners cannot overlap; a
  // negative size gives 0.
  const double r = std::max(std::min(CornerRadius, std::min(width, height) / 2), 0.0);
  // The path runs clockwise from the left edge, just below the top corner; after the M all
  // commands are relative.
  const QString text = QStringLiteral("M%1,%2 c 0,0 0,%3 %4,%3 l %5,0 c 0,0 %4,0 %4,%4 l 0,%6 c 0,0 0,%4 %3,%4 "
                                      "l %7,0 c 0,0 %3,0 %3,%3 z")
                           .arg(Number(Left), Number(Top + r), Number(-r), Number(r), Number(width - 2 * r),
                                Number(height - 2 * r), Number(2 * r - width));
  return SvgPathToPainterPath(text);
}

}  // namespace quillon
