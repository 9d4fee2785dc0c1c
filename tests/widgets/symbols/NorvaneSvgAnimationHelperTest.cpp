/*
 * Checks the animation helpers in three groups: the number and path functions (easing,
 * interpolation, morphing), the circle and rounded-rectangle builders, and the animation object
 * that deletes itself. The first two groups compare results with values worked out by hand, mostly
 * from case tables fed to parameterised tests. The last group needs a running event loop, so it
 * waits with qWaitFor on a QPointer or on the owner's list of children.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <string>

#include "widgets/SvgPathData.h"
#include "widgets/symbols/NorvaneSvgAnimationHelper.h"

namespace quillon::test {
namespace {

// One row of the easing table. Name becomes the suffix of the test's name, so it must be unique in
// the table and hold only letters, digits and underscores; the other case tables follow the same
// rule.
struct SvgEaseCase {
  const char* Name;
  TNorvaneSvgAnimationHelper_Easing Kind;
  double T;
  double Eased;
};

// The expected values follow from the curves: cubic in is t cubed, so 0.5 gives 0.125, and cubic
// out mirrors it to 0.875. The in-out curve is 4 x 0.25 cubed = 0.0625 in its first half and 1 -
// 0.0625 = 0.9375 in its second. A kind outside the known ones must behave as linear.
const SvgEaseCase kSvgEases[] = {
    {"LinearMid", WUBO_LINEAR, 0.3, 0.3},
    {"SineHalf", WUBO_SIN, 0.5, std::sin(M_PI / 4)},
    {"SineEnd", WUBO_SIN, 1, 1},
    {"CubicIn", WUBO_CIN, 0.5, 0.125},
    {"CubicOut", WUBO_COUT, 0.5, 0.875},
    {"CubicInOutMiddle", WUBO_CINOUT, 0.5, 0.5},
    {"CubicInOutFirstHalf", WUBO_CINOUT, 0.25, 0.0625},
    {"CubicInOutSecondHalf", WUBO_CINOUT, 0.75, 0.9375},
    {"CubicInOutStart", WUBO_CINOUT, 0, 0},
    {"CubicInOutEnd", WUBO_CINOUT, 1, 1},
    {"UnknownKindIsLinear", static_cast<TNorvaneSvgAnimationHelper_Easing>(9), 0.7, 0.7},
};

class EaseTest : public ::testing::TestWithParam<SvgEaseCase> {};

TEST_P(EaseTest, EasesT) {
  EXPECT_NEAR(NorvaneSvgAnimationHelper_Ease(GetParam().Kind, GetParam().T), GetParam().Eased, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EaseTest, ::testing::ValuesIn(kSvgEases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SvgAnimationHelperTest, LerpAndLerpPoint) {
  EXPECT_DOUBLE_EQ(NorvaneSvgAnimationHelper_Lerp(0.25, 10, 20), 12.5);
  EXPECT_DOUBLE_EQ(NorvaneSvgAnimationHelper_Lerp(1.5, 10, 20), 25);  // extrapolates
  EXPECT_EQ(NorvaneSvgAnimationHelper_LerpPoint(QPointF(0, 10), QPointF(10, 30), 0.5), QPointF(5, 20));
}

// Easing is applied to the time before blending: 0.5 becomes 0.125, so the corner that goes from x
// = 10 to x = 20 stands at 11.25, not 15. Outlines with different numbers of elements cannot be
// paired, and the result is then empty.
TEST(SvgAnimationHelperTest, MorphBlendsMatchingOutlinesWithEasing) {
  const QPainterPath from = SvgPathToPainterPath(u"M0,0 L10,0 L10,10 Z");
  const QPainterPath to = SvgPathToPainterPath(u"M0,0 L20,0 L20,20 Z");
  const auto mid = NorvaneSvgAnimationHelper_Morph(from, to, WUBO_CIN, 0.5);
  ASSERT_TRUE(mid.has_value());
  EXPECT_NEAR(mid->elementAt(1).x, 10 + 10 * 0.125, 1e-9);
  EXPECT_FALSE(NorvaneSvgAnimationHelper_Morph(from, SvgPathToPainterPath(u"M0,0 L1,1"), WUBO_LINEAR, 0.5));
}

struct SvgCircleCase {
  const char* Name;
  float X, Y, D;
  QPointF Centre;
  double Diameter;
};

// The area is 100 x 60. A positive D is the diameter around (X, Y). With -4 the circle fills what
// is left of the area less 4: 60 - 4 = 56. From the offset (20, 10) an area of 80 x 50 remains, so
// -2 gives 50 - 2 = 48 around (60, 35). The larger negative -12 is instead a plain diameter of 12,
// centred in the area.
const SvgCircleCase kSvgCircles[] = {
    {"PlainCircle", 30, 20, 10, QPointF(30, 20), 10},
    {"FittedAndShrunk", 0, 0, -4, QPointF(50, 30), 56},
    {"FittedFromAnOffset", 20, 10, -2, QPointF(60, 35), 48},
    {"FixedDiameterCentredInTheArea", 0, 0, -12, QPointF(50, 30), 12},
};

class CirclePathTest : public ::testing::TestWithParam<SvgCircleCase> {};

TEST_P(CirclePathTest, CentreAndDiameter) {
  const SvgCircleCase& c = GetParam();
  const QRectF box = NorvaneSvgAnimationHelper_CirclePath(QSizeF(100, 60), c.X, c.Y, c.D).boundingRect();
  // The tolerance is wider than in the other tests: the inputs are floats, and curves only
  // approximate a circle.
  EXPECT_NEAR(box.center().x(), c.Centre.x(), 1e-4);
  EXPECT_NEAR(box.center().y(), c.Centre.y(), 1e-4);
  EXPECT_NEAR(box.width(), c.Diameter, 1e-4);
  EXPECT_NEAR(box.height(), c.Diameter, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Circles, CirclePathTest, ::testing::ValuesIn(kSvgCircles),
                         [](const auto& info) { return std::string(info.param.Name); });

// A German locale writes 2,5, and a comma in path data separates two numbers. The start is y = 10
// + 2.5, and the top edge is 50 - 2 x 2.5 = 45 long.
TEST(RoundedShapeTest, TextUsesPointsWhateverTheLocale) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QString text = NorvaneSvgAnimationHelper_RoundedShapeText(QSizeF(200, 100), 0, 0, 10, 10, 50, 30, 2.5);
  // The default locale is shared by the whole process, so it is put back before the checks and
  // later tests do not inherit it.
  QLocale::setDefault(before);
  EXPECT_TRUE(text.startsWith(u"M10,12.5 c 0,0 0,-2.5 2.5,-2.5 l 45,0")) << text.toStdString();
  EXPECT_TRUE(text.endsWith(u" z "));
}

struct SvgRoundedCase {
  const char* Name;
  QSizeF Size;
  int32_t MaxW, MaxH;
  float X, Y, W, H, R;
  QRectF Box;
};

// A negative size is a margin to the far edge: 200 - 10 - 10 = 180 wide. A maximum above zero
// replaces the area's own size in that sum, so the height is 60 - 10 - 10 = 40 rather than 80. The
// radius rows show that rounding never changes the bounding box.
const SvgRoundedCase kSvgRounded[] = {
    {"Plain", QSizeF(200, 100), 0, 0, 10, 10, 50, 30, 5, QRectF(10, 10, 50, 30)},
    {"NegativeWidthReachesTheRightEdge", QSizeF(200, 100), 0, 0, 10, 10, -10, 30, 5, QRectF(10, 10, 180, 30)},
    {"NegativeHeightWithinTheMaximum", QSizeF(200, 100), 0, 60, 10, 10, 50, -10, 5, QRectF(10, 10, 50, 40)},
    {"HugeRadiusGivesRoundEnds", QSizeF(200, 100), 0, 0, 0, 0, 100, 20, 50, QRectF(0, 0, 100, 20)},
    {"NegativeRadiusGivesSharpCorners", QSizeF(200, 100), 0, 0, 0, 0, 100, 20, -3, QRectF(0, 0, 100, 20)},
};

class RoundedShapeCaseTest : public ::testing::TestWithParam<SvgRoundedCase> {};

TEST_P(RoundedShapeCaseTest, CoversTheRectangle) {
  const SvgRoundedCase& c = GetParam();
  const QPainterPath path =
      NorvaneSvgAnimationHelper_RoundedShapePath(c.Size, c.MaxW, c.MaxH, c.X, c.Y, c.W, c.H, c.R);
  const QRectF box = path.boundingRect();
  EXPECT_NEAR(box.left(), c.Box.left(), 1e-6);
  EXPECT_NEAR(box.top(), c.Box.top(), 1e-6);
  EXPECT_NEAR(box.width(), c.Box.width(), 1e-6);
  EXPECT_NEAR(box.height(), c.Box.height(), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RoundedShapeCaseTest, ::testing::ValuesIn(kSvgRounded),
                         [](const auto& info) { return std::string(info.param.Name); });

// The smaller side is 20, so a radius of 50 is cut to 10 and leaves 100 - 2 x 10 = 80 of straight
// top edge. A radius of -3 becomes 0, yet the corner curves stay in the text with zero length, so
// both shapes have the same commands.
TEST(RoundedShapeTest, RadiusIsCutToHalfTheSmallerSideAndAtLeastZero) {
  const QString round = NorvaneSvgAnimationHelper_RoundedShapeText(QSizeF(200, 100), 0, 0, 0, 0, 100, 20, 50);
  EXPECT_TRUE(round.startsWith(u"M0,10 c 0,0 0,-10 10,-10 l 80,0")) << round.toStdString();
  const QString sharp = NorvaneSvgAnimationHelper_RoundedShapeText(QSizeF(200, 100), 0, 0, 0, 0, 100, 20, -3);
  EXPECT_TRUE(sharp.startsWith(u"M0,0 c 0,0 0,0 0,0 l 100,0")) << sharp.toStdString();
}

// The callback gets elapsed seconds, not the animated value: the values run to 1, but the last
// report is 0.04 for a duration of 40 ms.
TEST(AnimateOnceTest, ReportsItsTimeAndDeletesItselfWhenDone) {
  QWidget owner;
  auto* animation = new TNorvaneSvgAnimationHelper_AnimateOnce(&owner);
  QPointer<TNorvaneSvgAnimationHelper_AnimateOnce> watch(animation);
  float last = -1;
  int calls = 0;
  animation->OnAnimation = [&](float seconds) {
    last = seconds;
    ++calls;
  };
  animation->setStartValue(0.0F);
  animation->setEndValue(1.0F);
  animation->setDuration(40);
  animation->start();
  // The 20 seconds are only an upper limit for slow machines; the wait ends as soon as the
  // animation is gone.
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }, 20000));
  EXPECT_GT(calls, 0);
  EXPECT_FLOAT_EQ(last, 0.04F);
}

// No callback is set, so updates made by start must also cope with an empty OnAnimation.
TEST(AnimateOnceTest, DiesWithItsOwnerWithoutCallingBack) {
  auto owner = std::make_unique<QWidget>();
  auto* animation = new TNorvaneSvgAnimationHelper_AnimateOnce(owner.get());
  QPointer<TNorvaneSvgAnimationHelper_AnimateOnce> watch(animation);
  animation->setStartValue(0.0F);
  animation->setEndValue(1.0F);
  animation->setDuration(1000);
  animation->start();
  // The animation is a child of the widget and is deleted with it at once, long before its 1000 ms
  // are over and without the event loop running.
  owner.reset();
  EXPECT_TRUE(watch.isNull());
}

TEST(AnimateOnceTest, TwoOnOneWidgetRunIndependently) {
  QWidget owner;
  int first = 0;
  int second = 0;
  for (int* counter : {&first, &second}) {
    auto* animation = new TNorvaneSvgAnimationHelper_AnimateOnce(&owner);
    // Captures the pointer by value, because the loop variable is gone by the time the animation
    // runs.
    animation->OnAnimation = [counter](float) { ++*counter; };
    animation->setStartValue(0.0F);
    animation->setEndValue(1.0F);
    animation->setDuration(20);
    animation->start();
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return owner.findChildren<TNorvaneSvgAnimationHelper_AnimateOnce*>().isEmpty(); },
                              20000));
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
}

}  // namespace
}  // namespace quillon::test
