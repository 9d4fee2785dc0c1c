/*
 * Reads a font's size as points from whichever unit it carries, scales it there and writes the
 * result back in that unit.
 */
#include "widgets/FontSize.h"

#include <QFontInfo>

#include <algorithm>
#include <cmath>

namespace quillon {
namespace {

// Logical pixels per point at 96 logical pixels per inch.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

}  // namespace

double FontPoints(const QFont& Font)
{
    if (Font.pointSizeF() > 0)
        return Font.pointSizeF();
    if (Font.pixelSize() > 0)
        return Font.pixelSize() / kPixelsPerPoint;
    return QFontInfo(Font).pointSizeF();
}

QFont ResizedFont(QFont Font, double Factor, double AddPoints, double MinPoints)
{
    // A 16 px font with Factor 1.5 reads as 12 points, grows to 18 and is stored as 24 px; 0.5
    // keeps the size positive when MinPoints is 0 or less.
    const double points = std::max({FontPoints(Font) * Factor + AddPoints, MinPoints, 0.5});
    if (Font.pixelSize() > 0)
        Font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * kPixelsPerPoint))));
    else
        Font.setPointSizeF(points);
    return Font;
}

}  // namespace quillon
