#pragma once

// Word-wrapped text in a box of fixed height, drawn in whole lines only: a line that would not fit
// the box's height is left out, and the last line drawn then ends in an ellipsis, so a narrow box
// never shows the top half of a line cut off at its bottom. Lines break between words only; a word
// wider than the box ends in an ellipsis on its own line instead of running on broken in two. Main thread (painting); the line
// breaking itself is thread-safe.

#include <QRectF>
#include <QString>
#include <QStringList>

class QFont;
class QPainter;

namespace quillon {

// The lines Text takes in Font within Box's width, as many as Box's height holds whole, the last
// ending in an ellipsis when some were left out.
QStringList WholeLines(const QFont& Font, const QSizeF& Box, const QString& Text);
// Draws WholeLines of the painter's font from Box's top, each aligned by Alignment (left, centre or
// right); returns the height the drawn lines take.
qreal DrawWholeLines(QPainter& Painter, const QRectF& Box, const QString& Text, Qt::Alignment Alignment = Qt::AlignLeft);

}  // namespace quillon
