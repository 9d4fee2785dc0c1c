// An SVG picture keeps its proportions at any widget size and sits where its alignment says.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "widgets/SvgPicture.h"

namespace quillon::test {
namespace {

// A 600 x 150 picture, filled in one colour.
QString WriteSvgBanner(const QTemporaryDir& folder)
{
    // The returned path is usable only while the caller's folder lives, as QTemporaryDir deletes
    // its contents. The QFile closes when this function returns, so the whole picture is on disk
    // before anyone loads it.
    const QString file = folder.filePath(QStringLiteral("banner.svg"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 150" width="600" height="150">)"
              R"(<rect width="600" height="150" fill="#336633"/></svg>)");
    return file;
}

// Expected is in widget coordinates and keeps fractions, because centring can leave half a pixel
// on either side.
struct SvgPictureCase {
    const char* Name;
    QSize Widget;
    Qt::Alignment Alignment;
    QRectF Expected;
};

class SvgPicture : public testing::TestWithParam<SvgPictureCase> {};

TEST_P(SvgPicture, KeepsItsAspectRatio)
{
    const SvgPictureCase& c = GetParam();
    QTemporaryDir folder;
    TSvgPicture picture(WriteSvgBanner(folder));
    ASSERT_TRUE(picture.IsValid());
    EXPECT_EQ(picture.sizeHint(), QSize(600, 150));
    picture.SetAlignment(c.Alignment);
    picture.resize(c.Widget);
    EXPECT_EQ(picture.PictureRect(), c.Expected);

    QImage image(c.Widget, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // DrawChildren alone leaves out the window background, so pixels that the picture does not
    // cover keep the white of the image and can be checked.
    picture.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRect drawn = c.Expected.toRect();
    EXPECT_EQ(image.pixelColor(drawn.center()), QColor(0x33, 0x66, 0x33));
    // Outside the picture's own box nothing is drawn.
    const QPoint corners[] = {QPoint(0, 0), QPoint(c.Widget.width() - 1, c.Widget.height() - 1)};
    // A corner inside the picture is skipped; with ExactSize that is both of them.
    for (const QPoint corner : corners) {
        if (!drawn.contains(corner)) {
            EXPECT_EQ(image.pixelColor(corner), QColor(Qt::white)) << corner.x() << "," << corner.y();
        }
    }
}

// The smaller of the two scales wins. For a 300 x 200 widget these are 300/600 = 0.5 and 200/150 =
// 1.33, so the picture is 300 x 75; of the 125 spare rows centring puts 62.5 above it and AlignTop
// none.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SvgPicture,
    testing::Values(SvgPictureCase{"ExactSize", QSize(600, 150), Qt::AlignCenter, QRectF(0, 0, 600, 150)},
                    SvgPictureCase{"WiderCentred", QSize(900, 150), Qt::AlignCenter, QRectF(150, 0, 600, 150)},
                    SvgPictureCase{"WiderLeft", QSize(900, 150), Qt::AlignLeft | Qt::AlignVCenter, QRectF(0, 0, 600, 150)},
                    SvgPictureCase{"TallerCentred", QSize(300, 200), Qt::AlignCenter, QRectF(0, 62.5, 300, 75)},
                    SvgPictureCase{"TallerTop", QSize(300, 200), Qt::AlignTop | Qt::AlignHCenter, QRectF(0, 0, 300, 75)}),
    [](const testing::TestParamInfo<SvgPictureCase>& info) { return std::string(info.param.Name); });

// A picture that failed to load has to stay usable: resizing it and asking for its rectangle must
// work and give an empty one.
TEST(SvgPictureFile, AMissingFileDrawsNothing)
{
    TSvgPicture picture(QStringLiteral(":/no/such/picture.svg"));
    picture.resize(100, 50);
    EXPECT_FALSE(picture.IsValid());
    EXPECT_TRUE(picture.PictureRect().isEmpty());
}

}  // namespace
}  // namespace quillon::test
