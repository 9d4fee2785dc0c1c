/*
 * Checks where a picture lands on a page and that printing it writes a PDF of one page.
 */
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "widgets/NorvanePrint.h"

namespace quillon::test {
namespace {

TEST(Print, APictureScalesToFitThePageAnchoredTopLeft)
{
    struct Case {
      const char* Name;
      QSizeF Page;
      QSizeF Image;
      QRectF Expected;
    };
    // The scale is the smaller of the width and height ratios: 2000 x 400 gives min(0.5, 2) = 0.5,
    // hence 1000 x 200, and 100 x 50 gives min(10, 16) = 10. An empty image has no scale and gives
    // an empty rectangle.
    const Case cases[] = {
        {"TwiceAsWide", {1000, 800}, {2000, 400}, {0, 0, 1000, 200}},
        {"TallerThanPage", {1000, 800}, {500, 1600}, {0, 0, 250, 800}},
        {"SmallIsEnlarged", {1000, 800}, {100, 50}, {0, 0, 1000, 500}},
        {"Empty", {1000, 800}, {0, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintPlacement(c.Page, c.Image), c.Expected) << c.Name;
}

TEST(Print, PrintsOneLandscapePageToPdf)
{
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("view.pdf"));
    QImage view(400, 200, QImage::Format_ARGB32);
    view.fill(Qt::darkMagenta);
    ASSERT_TRUE(PrintImage(printer, view));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.resolution(), 1200);
    QFile pdf(folder.filePath("view.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after /Page keeps the page tree's "/Type /Pages" entry out of the count.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
    EXPECT_FALSE(PrintImage(printer, QImage()));
}

}  // namespace
}  // namespace quillon::test
