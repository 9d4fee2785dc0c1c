// Font sizes changed relative to what they are keep the font's unit: a pixel font (the program's
// own) grows in pixels, a point font (Qt's default) in points, and neither ends at a size of about
// one point because the other unit read -1.

#include <gtest/gtest.h>

#include <QFont>

#include "widgets/FontSize.h"

namespace quillon::test {
namespace {

enum class TUnit { Pixels, Points };

struct TResizeCase {
    const char* Name;
    TUnit Unit;
    double Size;  // in the case's unit
    double Factor;
    double AddPoints;
    double MinPoints;
    double Expected;  // in the case's unit
};

class ResizedFontCase : public testing::TestWithParam<TResizeCase> {};

TEST_P(ResizedFontCase, KeepsTheUnitAndScalesInIt)
{
    const TResizeCase& c = GetParam();
    QFont font(QStringLiteral("DejaVu Sans"));
    if (c.Unit == TUnit::Pixels)
        font.setPixelSize(static_cast<int>(c.Size));
    else
        font.setPointSizeF(c.Size);
    const QFont resized = ResizedFont(font, c.Factor, c.AddPoints, c.MinPoints);
    if (c.Unit == TUnit::Pixels) {
        EXPECT_EQ(resized.pointSizeF(), -1) << "a pixel font stays a pixel font";
        EXPECT_EQ(resized.pixelSize(), static_cast<int>(c.Expected));
    } else {
        EXPECT_EQ(resized.pixelSize(), -1) << "a point font stays a point font";
        EXPECT_DOUBLE_EQ(resized.pointSizeF(), c.Expected);
    }
    EXPECT_EQ(resized.family(), font.family());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResizedFontCase,
    testing::Values(TResizeCase{"PixelsTimesOneAndAHalf", TUnit::Pixels, 12, 1.5, 0, 1, 18},
                    TResizeCase{"PixelsPlusTwoPoints", TUnit::Pixels, 12, 1, 2, 1, 15},  // 12 px + 2.67 px
                    TResizeCase{"PixelsMinusOnePointAtLeastSeven", TUnit::Pixels, 9, 1, -1, 7, 9},  // 7 pt = 9.33 px
                    TResizeCase{"PixelsShrunk", TUnit::Pixels, 16, 0.8, 0, 1, 13},
                    TResizeCase{"PixelsNeverBelowOne", TUnit::Pixels, 2, 0.1, -5, 0, 1},
                    TResizeCase{"PointsTimesOneAndAHalf", TUnit::Points, 10, 1.5, 0, 1, 15},
                    TResizeCase{"PointsPlusTwo", TUnit::Points, 9, 1, 2, 1, 11},
                    TResizeCase{"PointsMinusOneAtLeastSeven", TUnit::Points, 7.5, 1, -1, 7, 7},
                    TResizeCase{"PointsShrunk", TUnit::Points, 10, 0.8, 0, 1, 8}),
    [](const testing::TestParamInfo<TResizeCase>& info) { return std::string(info.param.Name); });

TEST(FontPoints, ReadsWhicheverUnitTheFontHas)
{
    QFont pixels;
    pixels.setPixelSize(16);
    EXPECT_DOUBLE_EQ(FontPoints(pixels), 12.0);
    QFont points;
    points.setPointSizeF(10.5);
    EXPECT_DOUBLE_EQ(FontPoints(points), 10.5);
}

}  // namespace
}  // namespace quillon::test
