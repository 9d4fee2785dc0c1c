#pragma once

// What the analysis grids draw in their cells besides the text, and the number texts they share.
// Main thread only (QPainter on widgets).

#include <QColor>
#include <QString>

class QPainter;
class QRect;

namespace quillon {

class INorvanePersonsItem;

// The person's colour as the views show it (a stored index or a full colour), opaque.
QColor NorvaneAnalysisCell_PersonColor(const INorvanePersonsItem& Person);
// The style's person symbol (PersonShapeNoCircle) filled with Color, in a square at the cell's
// left edge that keeps 2 pixels from its top and bottom, so it never reaches the row lines.
void NorvaneAnalysisCell_DrawPersonSymbol(QPainter& Painter, const QRect& Bounds, const QColor& Color);
// A filled circle in the square at the cell's left.
void NorvaneAnalysisCell_DrawCircle(QPainter& Painter, const QRect& Bounds, const QColor& Color);
// The square at the cell's left, filled.
void NorvaneAnalysisCell_FillSquare(QPainter& Painter, const QRect& Bounds, const QColor& Color);
// Value rounded to a whole number (halves to even) followed by Suffix: "12 h".
QString NorvaneAnalysisCell_Rounded(double Value, const QString& Suffix);

}  // namespace quillon
