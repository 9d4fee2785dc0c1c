// The SVG path-data parser on the paths the program draws, its errors, and the interpolation of
// the morphing outlines.

#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "widgets/SvgPathData.h"

namespace quillon::test {
namespace {

using Type = QPainterPath::ElementType;

// One path element as plain numbers, so that an expected path can be written as a brace list and
// compared entry by entry with what Elements() returns.
struct El {
  Type type;
  double x;
  double y;
};

// Copies the elements in path order. QPainterPath stores a cubic curve as three of them: a
// CurveToElement with the first control point, then two CurveToDataElement with the second control
// point and the end point. A move plus one curve therefore gives four entries.
std::vector<El> Elements(const QPainterPath& path)
{
    std::vector<El> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        out.push_back({e.type, e.x, e.y});
    }
    return out;
}

// Compares types exactly and coordinates to 1e-9, which leaves room for rounding only. The ASSERT
// on the size returns from this helper, not from the calling test; it is needed because the loop
// runs over expected and would otherwise index past the end of a shorter actual.
void ExpectElements(const QPainterPath& path, const std::vector<El>& expected)
{
    const std::vector<El> actual = Elements(path);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].type, expected[i].type) << "element " << i;
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << "element " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << "element " << i;
    }
}

// Short names keep the tables below readable. One cubic is written as C, D, D with a point on
// each.
constexpr Type M = QPainterPath::MoveToElement;
constexpr Type L = QPainterPath::LineToElement;
constexpr Type C = QPainterPath::CurveToElement;
constexpr Type D = QPainterPath::CurveToDataElement;

// Each M starts a new open subpath and the data has no Z, so no closing lines appear: 4 + 4 + 3
// points give 11 elements. Blanks before the first command, after the last number or doubled
// between pairs must not count as errors.
TEST(SvgPathData, ReadsTheHouseIconWithItsDoubleBlankAndOuterBlanks)
{
    const TSvgPathParseResult parsed = ParseSvgPathData(
        u" M14.5,35 L14.5,24 L20.5,24 L20.5,35 M5,15 L5,35 L30,35 L30,15 M0.5,16  L17,0.5 L34.5,16 ");
    ASSERT_TRUE(parsed.Ok()) << parsed.Error.toStdString();
    ExpectElements(parsed.Path, {{M, 14.5, 35}, {L, 14.5, 24}, {L, 20.5, 24}, {L, 20.5, 35},
                                 {M, 5, 15},    {L, 5, 35},    {L, 30, 35},   {L, 30, 15},
                                 {M, 0.5, 16},  {L, 17, 0.5},  {L, 34.5, 16}});
}

// The last curve ends at 10.5,45, half a unit from the start at 10,45, so Z has to add a line. Had
// it ended exactly on the start, QPainterPath would add none and the count would be one less.
TEST(SvgPathData, ReadsTheCheckMarkOutlineAsCubicCurvesClosedAtItsStart)
{
    const QPainterPath path = SvgPathToPainterPath(
        u"M10,45 C11,55 10,55 8,65 C23,65 28,80 33,90 C35,93 37,93 39,90 C54,65 59,55 89,30 C88,20 89,20 91,10 "
        u"C76,25 65,30 38,70 C28,55 23,50 10.5,45 Z ");
    const std::vector<El> elements = Elements(path);
    // A move, seven curves of three elements each, and the closing line back to the start.
    ASSERT_EQ(elements.size(), 1u + 7 * 3 + 1);
    // Index 0 is the move and 1 to 3 are the first curve, so element 3 holds that curve's end
    // point, 8,65.
    EXPECT_EQ(elements[1].type, C);
    EXPECT_EQ(elements[2].type, D);
    EXPECT_NEAR(elements[3].x, 8, 1e-9);
    EXPECT_NEAR(elements[3].y, 65, 1e-9);
    EXPECT_EQ(elements.back().type, L);
    EXPECT_NEAR(elements.back().x, 10, 1e-9);
    EXPECT_NEAR(elements.back().y, 45, 1e-9);
    // The lowest point lies inside the third curve, not on an end: halfway along it y is (90 +
    // 3*93 + 3*93 + 90) / 8 = 92.25. Rounding outwards gives 93, hence the height 93 - 10 = 83;
    // the width is 91 - 8 = 83.
    EXPECT_EQ(path.boundingRect().toAlignedRect(), QRect(8, 10, 83, 83));
}

// Name becomes the last part of the test's name, so it must be unique within the table and use
// only letters, digits and underscores.
struct PathCase {
  const char* Name;
  const char16_t* Data;
  std::vector<El> Expected;
};

class SvgPathForms : public ::testing::TestWithParam<PathCase> {};

// The error text is printed when parsing fails, and the ASSERT stops there, so a partly read path
// is not compared as well.
TEST_P(SvgPathForms, GiveTheirPoints)
{
    const TSvgPathParseResult parsed = ParseSvgPathData(GetParam().Data);
    ASSERT_TRUE(parsed.Ok()) << parsed.Error.toStdString();
    ExpectElements(parsed.Path, GetParam().Expected);
}

// "M1-2.5.5 3e1,4 5" splits into 1, -2.5, .5, 30, 4 and 5: a move and two lines. In
// SmoothCubicReflects the first control point of S mirrors the previous curve's second one about
// its end: 2*(2,2) - (1,2) = (3,2). After Z the current point is the subpath's start, so m1,1 goes
// from 2,2 to 3,3. H and V change one coordinate and keep the other: from 1,1 the steps lead to
// 5,1, 5,4, 3,4 and 3,0.
INSTANTIATE_TEST_SUITE_P(
    Icons, SvgPathForms,
    ::testing::Values(
        PathCase{"Minus", u"M4,8 L10,8", {{M, 4, 8}, {L, 10, 8}}},
        PathCase{"Plus", u"M4,8 L10,8 M7,5 L7,11", {{M, 4, 8}, {L, 10, 8}, {M, 7, 5}, {L, 7, 11}}},
        PathCase{"PlayTriangle", u"M3,3 L3,13 L11,8 Z", {{M, 3, 3}, {L, 3, 13}, {L, 11, 8}, {L, 3, 3}}},
        // Relative lines with the command letter given once.
        PathCase{"StopSquare", u"M3,3 l10,0 0,10 -10,0 Z", {{M, 3, 3}, {L, 13, 3}, {L, 13, 13}, {L, 3, 13}, {L, 3, 3}}},
        PathCase{"DoneCheck", u"M5,12 L13,21 L27,4", {{M, 5, 12}, {L, 13, 21}, {L, 27, 4}}},
        PathCase{"CloseCross", u"M2,2 L20,20 M2,20 L20,2", {{M, 2, 2}, {L, 20, 20}, {M, 2, 20}, {L, 20, 2}}},
        // Pairs after a move are lines; numbers need no separator before a sign or a second dot.
        PathCase{"MoveThenImplicitLines", u"M1-2.5.5 3e1,4 5", {{M, 1, -2.5}, {L, 0.5, 30}, {L, 4, 5}}},
        PathCase{"HorizontalAndVertical", u"M1,1 H5 v3 h-2 V0", {{M, 1, 1}, {L, 5, 1}, {L, 5, 4}, {L, 3, 4}, {L, 3, 0}}},
        PathCase{"SmoothCubicReflects", u"M0,0 C0,1 1,2 2,2 S4,3 4,0",
                 {{M, 0, 0}, {C, 0, 1}, {D, 1, 2}, {D, 2, 2}, {C, 3, 2}, {D, 4, 3}, {D, 4, 0}}},
        PathCase{"RelativeMoveAfterClose", u"M2,2 L4,2 Z m1,1 l1,0", {{M, 2, 2}, {L, 4, 2}, {L, 2, 2}, {M, 3, 3}, {L, 4, 3}}}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.Name); });

TEST(SvgPathData, ArcsBecomeCurvesThroughTheirEnds)
{
    // A full circle of radius 17.5 around (18.5, 18.5) from two half arcs.
    const QPainterPath circle = SvgPathToPainterPath(u"M1,18.5 A17.5,17.5 0 1,1 36,18.5 A17.5,17.5 0 1,1 1,18.5 Z");
    // Left and right are end points written in the data, so only rounding is allowed for. Top and
    // bottom are reached along the arcs, and get the wider tolerance of the curve approximation.
    const QRectF box = circle.boundingRect();
    EXPECT_NEAR(box.left(), 1, 1e-6);
    EXPECT_NEAR(box.right(), 36, 1e-6);
    EXPECT_NEAR(box.top(), 1, 0.05);
    EXPECT_NEAR(box.bottom(), 36, 0.05);
    // Every curve point lies on the circle within the cubic approximation's error.
    for (double t = 0; t <= 1; t += 0.05) {
        // pointAtPercent takes a share of the path's length, so the samples spread round the whole
        // outline. Whether the running sum still reaches t = 1 depends on rounding, but that point
        // is the start again.
        const QPointF p = circle.pointAtPercent(t);
        EXPECT_NEAR(std::hypot(p.x() - 18.5, p.y() - 18.5), 17.5, 0.01) << t;
    }
    // Flags written without separators ("a5 5 0 0110 0").
    const TSvgPathParseResult compact = ParseSvgPathData(u"M0,0 a5 5 0 0110 0");
    // An arc flag is a single digit, so "0110 0" reads as flag 0, flag 1, then the end point 10,0.
    // Read as an ordinary number, 0110 would swallow both flags and the x value.
    ASSERT_TRUE(compact.Ok()) << compact.Error.toStdString();
    EXPECT_NEAR(compact.Path.currentPosition().x(), 10, 1e-9);
}

struct DegenerateArcCase {
  const char* Name;
  const char16_t* Data;
  std::vector<El> Expected;
};

// Kept apart from SvgPathForms so that a failure names the degenerate arcs, though both compare in
// the same way.
class SvgPathDegenerateArcs : public ::testing::TestWithParam<DegenerateArcCase> {};

// Arcs whose centre and angles cannot be computed in double precision (radii or distances that
// overflow, radii below the smallest normal number) are drawn as a straight line to their end.
TEST_P(SvgPathDegenerateArcs, AreDrawnAsALine)
{
    // A degenerate arc is valid input: it has to parse without an error, and only its drawing
    // changes.
    const TSvgPathParseResult parsed = ParseSvgPathData(GetParam().Data);
    ASSERT_TRUE(parsed.Ok()) << parsed.Error.toStdString();
    ExpectElements(parsed.Path, GetParam().Expected);
}

// Doubles end near 1.8e308 and the smallest normal one is about 2.2e-308. So 1e-320 is subnormal,
// the square of 1e308 overflows, and so does the distance from -1e308 to 1e308. One subnormal
// radius is enough for the straight line, even with a usable second radius or a rotation of 1e308.
// The empty list in OverflowingDistance means that the path holds no element at all.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SvgPathDegenerateArcs,
    ::testing::Values(
        DegenerateArcCase{"SubnormalRadii", u"M0,0 A1e-320,1e-320 0 0,1 10,0", {{M, 0, 0}, {L, 10, 0}}},
        DegenerateArcCase{"OneSubnormalRadius", u"M0,0 A5,1e-320 0 1,1 10,0", {{M, 0, 0}, {L, 10, 0}}},
        DegenerateArcCase{"OverflowingRadii", u"M0,0 A1e308,1e308 0 0,1 10,0", {{M, 0, 0}, {L, 10, 0}}},
        // Points this far out are refused by the path itself; the arc between them computes nothing.
        DegenerateArcCase{"OverflowingDistance", u"M-1e308,0 A5,5 0 0,1 1e308,0", {}},
        DegenerateArcCase{"HugeRotation", u"M0,0 A1e-320,5 1e308 0,1 10,0", {{M, 0, 0}, {L, 10, 0}}}),
    [](const ::testing::TestParamInfo<DegenerateArcCase>& info) { return std::string(info.param.Name); });

// The relative line adds 1e308 to 1e308, which is infinite in a double, and the arc then starts
// from that point. Neither success nor the number of elements is fixed here, only that no infinite
// or NaN coordinate gets into the path.
TEST(SvgPathData, AnArcFromAnOverflowedPointLeavesOnlyFinitePoints)
{
    const TSvgPathParseResult parsed = ParseSvgPathData(u"M1e308,0 l1e308,0 A5,5 0 0,1 0,0 L1,1");
    for (const El& e : Elements(parsed.Path)) {
        EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y)) << e.x << "," << e.y;
    }
}

// ElementsRead counts path elements, not commands: a Z that draws its closing line counts as one.
struct BadCase {
  const char* Name;
  const char16_t* Data;
  int ElementsRead;
};

class SvgPathErrors : public ::testing::TestWithParam<BadCase> {};

// The same text goes through both functions because they treat an error differently:
// ParseSvgPathData returns the part read so far, while SvgPathToPainterPath returns an empty path.
TEST_P(SvgPathErrors, StopAtTheFirstErrorKeepingWhatWasRead)
{
    const TSvgPathParseResult parsed = ParseSvgPathData(GetParam().Data);
    EXPECT_FALSE(parsed.Ok());
    EXPECT_EQ(parsed.Path.elementCount(), GetParam().ElementsRead);
    EXPECT_TRUE(SvgPathToPainterPath(GetParam().Data).isEmpty());
}

// A command with incomplete arguments adds nothing, so "M1,1 L5" leaves only the move. In
// NumberAfterClose the move, the line and the closing line make 3; the pair after Z has no command
// to repeat. In BadArcFlag the 2 is neither 0 nor 1, so the arc is dropped and the move stays.
INSTANTIATE_TEST_SUITE_P(Inputs, SvgPathErrors,
                         ::testing::Values(BadCase{"NoCommandFirst", u"10,10 L5,5", 0},
                                           BadCase{"MissingCoordinate", u"M1,1 L5", 1},
                                           BadCase{"UnknownLetter", u"M1,1 L2,2 X3,3", 2},
                                           BadCase{"NumberAfterClose", u"M1,1 L2,2 Z 3,3", 3},
                                           BadCase{"BadArcFlag", u"M0,0 A5,5 0 2,1 10,0", 1}),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.Name); });

// Each point is from + (to - from) * weight, taken element by element. At 0.5 the line's end is
// halfway between 10,0 and 30,10, which is 20,5, and the first control point halfway between 10,5
// and 30,20, which is 20,12.5. The closing lines are blended like the other elements.
TEST(SvgPathInterpolation, BlendsMatchingPointsByWeight)
{
    const QPainterPath from = SvgPathToPainterPath(u"M0,0 L10,0 C10,5 5,10 0,10 Z");
    const QPainterPath to = SvgPathToPainterPath(u"M10,10 L30,10 C30,20 20,30 10,30 Z");
    ASSERT_TRUE(ArePathsInterpolatable(from, to));
    const auto start = InterpolatePaths(from, to, 0);
    const auto middle = InterpolatePaths(from, to, 0.5);
    const auto end = InterpolatePaths(from, to, 1);
    // The results are optionals, so they must be known to hold a path before they are dereferenced
    // below.
    ASSERT_TRUE(start && middle && end);
    EXPECT_EQ(*start, from);
    EXPECT_EQ(*end, to);
    ExpectElements(*middle, {{M, 5, 5}, {L, 20, 5}, {C, 20, 12.5}, {D, 12.5, 20}, {D, 5, 20}, {L, 5, 5}});
}

// QPainterPath stores the Q curve as a cubic, so curve has 2 + 3 = 5 elements against 3 in line
// and 2 in shorter. Paths that do not match give an empty optional, not a partial blend.
TEST(SvgPathInterpolation, RefusesPathsOfDifferentShape)
{
    const QPainterPath line = SvgPathToPainterPath(u"M0,0 L10,0 L10,10");
    const QPainterPath curve = SvgPathToPainterPath(u"M0,0 L10,0 Q10,10 0,10");
    const QPainterPath shorter = SvgPathToPainterPath(u"M0,0 L10,0");
    EXPECT_FALSE(ArePathsInterpolatable(line, curve));
    EXPECT_FALSE(InterpolatePaths(line, curve, 0.5).has_value());
    EXPECT_FALSE(InterpolatePaths(line, shorter, 0.5).has_value());
}

}  // namespace
}  // namespace quillon::test
