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

}  // namespace quillon
