#pragma once

// The soft white glow around a highlighted control: the outline's stroke blurred (a Gaussian of
// the given sigma, approximated by three box blurs at a quarter of the resolution, which a halo this
// soft does not show). The caller draws it scaled into Rect and then the sharp stroke over it, so
// that only the outer halo remains visible. Made for each frame of a pulsing highlight; its cost
// grows with the outline's bounding box, not with the host.
//
// Pure functions; any thread (images only, no widget).

#include <QImage>
#include <QPainterPath>
#include <QPointF>

namespace quillon {

struct TWuboGlow {
  QImage Image;  // premultiplied ARGB, a quarter of the device resolution
  QRectF Rect;   // where it is drawn, in points
};

TWuboGlow WuboOuterGlow(const QPainterPath& Outline, QColor Colour, double StrokeWidth, double Sigma,
                        double DevicePixelRatio);

// Blurs a premultiplied ARGB image in place with Passes box blurs of the given radius along each
// axis (three passes approximate a Gaussian of sigma about Radius).
void WuboBoxBlur(QImage& Image, int Radius, int Passes);

}  // namespace quillon
