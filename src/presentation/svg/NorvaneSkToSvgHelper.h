#pragma once

// The SVG text of the presented project: one line per element (the header, a path, an arc or pie
// slice, a line), collected by the caller and closed with "</svg>". Numbers are always written with a
// point, whatever the user's locale. A paint's linear or radial gradient is written as a gradient
// element in front of the element it fills, in the same line. Pure functions; any thread.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "presentation/drawing/PresentationDrawPath.h"

namespace quillon {

// The opening svg element for a drawing of Size.
QString SvgHeader(const QSizeF& Size);
// The text of a style attribute: fill, stroke and width, opacity below full alpha, cap and join.
QString SvgPaintStyle(const TPresentationPaint& Paint);
// " fill-rule=\"evenodd\"" for the even-odd fill types, else "".
QString SvgFillRule(const TPresentationPath& Path);
// The path data of Path: absolute commands M, L, C and Z, numbers in their shortest form.
QString SvgPathData(const QPainterPath& Path);
QString SvgPathElement(const TPresentationPath& Path, const TPresentationPaint& Paint);
// An elliptic arc in Oval from StartAngle sweeping SweepAngle (degrees), closed through the centre
// as a pie slice with UseCenter. A full turn (|sweep| ≥ 360), and a turn of more than half whose
// end is written (two decimals) equal to its start, is written as two half arcs, since one arc whose
// end equals its start draws nothing.
QString SvgArcElement(const QRectF& Oval, bool UseCenter, const TPresentationPaint& Paint, double StartAngle,
                      double SweepAngle);
QString SvgLineElement(const QPointF& P1, const QPointF& P2, const TPresentationPaint& Paint);

}  // namespace quillon
