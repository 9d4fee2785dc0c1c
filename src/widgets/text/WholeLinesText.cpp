/*
 * Breaks text into the lines that fit a box and paints them one below the other. WholeLines lays
 * out the whole text with QTextLayout, keeps as many lines as the height holds and shortens the
 * last if text remains; DrawWholeLines paints that list with the same font's line spacing, so the
 * count and the drawn height agree.
 */
#include "widgets/text/WholeLinesText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace quillon {

QStringList WholeLines(const QFont& Font, const QSizeF& Box, const QString& Text)
{
    QStringList lines;
    if (Text.isEmpty() || Box.width() <= 0)
        return lines;
    const QFontMetricsF metrics(Font);
    // Rounded down so that a partly fitting line does not count: height 50 with a spacing of 20
    // gives room for 2.
    const int room = static_cast<int>(std::floor(Box.height() / metrics.lineSpacing()));
    if (room <= 0)
        return lines;
    QTextLayout layout(Text, Font);
    QTextOption option;
    // Lines break between words only: a word longer than the line is shortened on its own line
    // rather than broken in two.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    // Lines beyond the room are recorded too; their presence tells the loop below that text was
    // left out.
    std::vector<std::pair<int, int>> spans;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(Box.width());
        spans.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    for (size_t i = 0; i < spans.size() && static_cast<int>(i) < room; ++i) {
        // With room for 2 and 3 spans, i = 1 is the last line: it takes all the text from its
        // start, which elidedText then cuts to the width.
        const bool last = static_cast<int>(i) == room - 1 && i + 1 < spans.size();
        if (last) {
            // The rest of the text runs on: its start, shortened to the line.
            const QString rest = Text.mid(spans[i].first).simplified();
            lines << metrics.elidedText(rest, Qt::ElideRight, Box.width());
        } else {
            const QString line = Text.mid(spans[i].first, spans[i].second).trimmed();
            lines << (metrics.horizontalAdvance(line) > Box.width() ? metrics.elidedText(line, Qt::ElideRight, Box.width())
                                                                    : line);
        }
    }
    return lines;
}

qreal DrawWholeLines(QPainter& Painter, const QRectF& Box, const QString& Text, Qt::Alignment Alignment)
{
    const QStringList lines = WholeLines(Painter.font(), Box.size(), Text);
    const qreal step = QFontMetricsF(Painter.font()).lineSpacing();
    qreal y = Box.top();
    for (const QString& line : lines) {
        Painter.drawText(QRectF(Box.left(), y, Box.width(), step), (Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop,
                         line);
        y += step;
    }
    // The number of lines times the line spacing, 0 when nothing was drawn.
    return y - Box.top();
}

}  // namespace quillon
