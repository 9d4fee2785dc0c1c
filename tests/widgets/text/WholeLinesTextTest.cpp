// Word-wrapped text in a box of fixed height shows whole lines only: what does not fit ends the
// last line with an ellipsis instead of showing the top of a cut line.

#include <gtest/gtest.h>

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "widgets/text/WholeLinesText.h"

namespace quillon::test {
namespace {

struct WholeLinesCase {
    const char* Name;
    const char* Text;
    // Box width in average characters, height in lines (a fraction is a part of a line); the lines
    // expected, at least and at most (the font decides within).
    double Characters;
    double Lines;
    int LeastLines;
    int MostLines;
    bool Shortened;
};

class WholeLinesInABox : public testing::TestWithParam<WholeLinesCase> {};

TEST_P(WholeLinesInABox, KeepsEveryLineWholeAndMarksWhatIsLeftOut)
{
    const WholeLinesCase& c = GetParam();
    QFont font;
    font.setPixelSize(12);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    const QSizeF box(c.Characters * metrics.averageCharWidth(), c.Lines * metrics.lineSpacing());
    const QStringList lines = WholeLines(font, box, QString::fromUtf8(c.Text));
    ASSERT_GE(lines.size(), c.LeastLines);
    ASSERT_LE(lines.size(), c.MostLines);
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), box.width()) << line.toStdString();
    EXPECT_LE(lines.size() * metrics.lineSpacing(), box.height());
    const bool shortened = !lines.isEmpty() && lines.back().endsWith(QChar(0x2026));
    EXPECT_EQ(shortened, c.Shortened);
    // Every line starts with a word of the text, never with the rest of a broken one.
    const QStringList words = QString::fromUtf8(c.Text).split(QLatin1Char(' '));
    for (const QString& line : lines) {
        const QString first = line.split(QLatin1Char(' ')).front();
        const bool whole = words.contains(first);
        const bool shortenedWord = first.endsWith(QChar(0x2026)) &&
                                   std::any_of(words.begin(), words.end(), [&](const QString& Word) {
                                       return Word.startsWith(first.chopped(1));
                                   });
        EXPECT_TRUE(whole || shortenedWord) << line.toStdString();
    }
    if (!c.Shortened && !lines.isEmpty() && !lines.join(QString()).contains(QChar(0x2026))) {
        EXPECT_EQ(lines.join(QLatin1Char(' ')).toStdString(), c.Text);
    }

    // Drawn, the lines take exactly their height.
    QImage image(box.toSize() + QSize(1, 1), QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setFont(font);
    EXPECT_DOUBLE_EQ(DrawWholeLines(painter, QRectF(QPointF(0, 0), box), QString::fromUtf8(c.Text)),
                     lines.size() * metrics.lineSpacing());
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, WholeLinesInABox,
    testing::Values(WholeLinesCase{"FitsOnOneLine", "Trade fair", 40, 1, 1, 1, false},
                    WholeLinesCase{"WrapsIntoTheBox", "Trade fair stand for the spring", 12, 10, 2, 9, false},
                    WholeLinesCase{"LeavesOutWhatTheHeightCannotHold", "Trade fair stand for the spring", 12, 1.6, 1, 1,
                                   true},
                    WholeLinesCase{"PartOfALineIsNoLine", "Trade fair", 40, 0.8, 0, 0, false},
                    WholeLinesCase{"EmptyText", "", 40, 3, 0, 0, false},
                    // "Maintenance" is wider than the box: shortened on its line, never "Mainten" / "ance".
                    WholeLinesCase{"AWordWiderThanTheBoxStaysOneWord", "Maintenance of the line", 6, 10, 3, 4, false}),
    [](const testing::TestParamInfo<WholeLinesCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test
