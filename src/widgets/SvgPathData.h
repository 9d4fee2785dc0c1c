#pragma once

// SVG path data ("M14.5,35 L14.5,24 ...") into a QPainterPath, and the point-by-point interpolation
// between two paths of the same shape that the morphing outlines use.
//
// The parser takes the whole grammar of the SVG "d" attribute: M, L, H, V, C, S, Q, T, A and Z in
// upper (absolute) and lower (relative) case, implicit repetition of a command's arguments (extra
// pairs after M are lines), numbers with signs, decimals and exponents, separated by white space,
// commas or nothing ("M1-2.5.5" is 1, -2.5, 0.5). Quadratic segments and elliptical arcs become
// cubic curves, so every parsed path holds only move, line and cubic elements.
//
// Pure functions; any thread.

#include <QPainterPath>
#include <QString>
#include <QStringView>

#include <optional>

namespace quillon {

struct TSvgPathParseResult {
  QPainterPath Path;
  // Empty when the whole text was read; otherwise what went wrong and where (character index).
  QString Error;
  bool Ok() const { return Error.isEmpty(); }
};

// Parses the path data. On an error the path holds what was read before it (as a browser draws a
// path up to its first error) and Error says why.
TSvgPathParseResult ParseSvgPathData(QStringView Data);

// The path of the data, or an empty path when the data holds an error.
QPainterPath SvgPathToPainterPath(QStringView Data);

// Whether the two paths have the same elements in the same order (move, line, cubic), so that
// their points can be blended one by one.
bool ArePathsInterpolatable(const QPainterPath& From, const QPainterPath& To);

// The path whose every point lies at Weight between the matching points of From (Weight 0) and To
// (Weight 1); weights outside 0..1 extrapolate. Empty when the paths are not interpolatable.
std::optional<QPainterPath> InterpolatePaths(const QPainterPath& From, const QPainterPath& To, double Weight);

}  // namespace quillon
