#pragma once

// Turns a symbol part's look into painting: the style outline of a shape key stretched into the
// part's rectangle, and the pen and brush of a TNVisualShapeLook. The scene's items draw with these,
// so every symbol reads its outlines and colours the same way.
//
// The style's outlines are drawn in their own box: single straight strokes such as
// "M0,0 L1,0 M0,0 L0,1" only fix that box (they enclose nothing) and are left out of the drawn
// path, so a stroked outline does not show them; the box is the bounding rectangle of the whole
// path, strokes included, and is stretched onto the target rectangle.
//
// Threads: any; the parsed outlines are cached per thread (at most a few hundred texts).

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <functional>

#include <string_view>

#include "views/board/symbols/NVisualSymbolLook.h"

class QPainter;

namespace quillon {

// The path data stretched into Into (see above); empty for empty or broken data.
QPainterPath NVisualFitPath(std::string_view SvgPathData, const QRectF& Into);
QPainterPath NVisualShapePath(const TNVisualPlanModelStyle& Style, TNVisualShapeKey Key, const QRectF& Into);

// The outline's pen (Qt::NoPen without a stroke; a dashed line for TNVisualDash::Dashed) and the
// fill's brush (Qt::NoBrush without a fill).
QPen NVisualPen(const TNVisualShapeLook& Look);
QBrush NVisualBrush(const TNVisualShapeLook& Look);
// Fills and strokes Path with the look; leaves the painter's pen and brush as they were.
void NVisualPaintShape(QPainter& Painter, const QPainterPath& Path, const TNVisualShapeLook& Look);

// Draw() painted in horizontal bands of a few device rows when Bounds (in the painter's
// coordinates) covers more rows on an image (the raster engine); the pixels are those of one
// Draw() (a wide line's partly covered pixels may round a few levels of 255 apart). It matters for speed: the raster engine blends an antialiased, translucent fill of more
// than about a hundred spans (a symbol a few dozen pixels high) on its worker threads and waits
// for them, and for hundreds of symbols waking the threads costs far more than the painting; a
// band's few spans are blended on the painting thread. Other devices (printing, pictures) paint
// Draw() once. A band's rows: a symbol's outline leaves up to about six spans a row (the edges'
// partly covered pixels and the inside), a straight bar about three; more rows than needed cost a
// thread hand-off, fewer cost the shape's outline walked once more per band.
constexpr int kNVisualShapeBandRows = 16;
constexpr int kNVisualBarBandRows = 28;
void NVisualPaintInBands(QPainter& Painter, const QRectF& Bounds, const std::function<void()>& Draw,
                         int BandRows = kNVisualShapeBandRows);

}  // namespace quillon
