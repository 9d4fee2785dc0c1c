/*
 * Drives TNVCircle through ChangeTo, which takes a target diameter, a flag to end hidden, a fill
 * kind and a gradient ratio. A change with nothing visible is applied inside the call. Otherwise
 * it runs as an animation, so the tests show a parent window and let the event loop run until
 * OnWhenDone or a property tells that the end is reached.
 */
#include "widgets/TNVCircle.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(NVCircleTest, InvisibleToInvisibleAppliesAtOnce) {
  TNVCircle circle;
  int done = 0;
  circle.OnWhenDone = [&] { ++done; };
  circle.ChangeTo(30, true, TCircleFillKind::Gradient, 0.4f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(circle.isVisible());
  EXPECT_FLOAT_EQ(circle.Diameter(), 30);
  EXPECT_FLOAT_EQ(circle.GradientStartRatio(), 0.4f);
  // The callback counted once is gone by now, so a second change must set OnWhenDone again to be
  // told of its end.
  circle.ChangeTo(20, true, TCircleFillKind::Solid, 0);
  EXPECT_EQ(done, 1);  // cleared after its call
}

TEST(NVCircleTest, GrowsFromZeroAroundAFixedCentre) {
  QWidget parent;
  TNVCircle circle(&parent);
  parent.show();
  circle.SetCenterX(100);
  circle.SetCenterY(50);
  bool done = false;
  circle.OnWhenDone = [&] { done = true; };
  circle.ChangeTo(40, false, TCircleFillKind::Solid, 0);
  EXPECT_TRUE(circle.isVisible());
  EXPECT_LT(circle.Diameter(), 40);
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
  EXPECT_FLOAT_EQ(circle.Diameter(), 40);
  // The centre stays at (100, 50): half of 40 taken off gives left 80 and top 30.
  EXPECT_EQ(circle.geometry(), QRect(80, 30, 40, 40));
  EXPECT_TRUE(circle.isVisible());
}

TEST(NVCircleTest, GradientToSolidSlidesFirst) {
  QWidget parent;
  TNVCircle circle(&parent);
  parent.show();
  circle.ChangeTo(40, false, TCircleFillKind::Gradient, 0.3f);
  EXPECT_EQ(circle.FillKind(), TCircleFillKind::Gradient);
  EXPECT_FLOAT_EQ(circle.GradientStartRatio(), 1);  // enters from one side
  // Compared exactly, so the slide has to land on the very value passed in, not just near it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return circle.GradientStartRatio() == 0.3f; }, 30000));
  circle.ChangeTo(40, false, TCircleFillKind::Solid, 0.8f);
  // The kind changes only after the slide, so right after the call the circle still counts as a
  // gradient.
  EXPECT_EQ(circle.FillKind(), TCircleFillKind::Gradient);
  ASSERT_TRUE(QTest::qWaitFor([&] { return circle.FillKind() == TCircleFillKind::Solid; }, 30000));
  EXPECT_FLOAT_EQ(circle.GradientStartRatio(), 0.8f);
}

TEST(NVCircleTest, GradientSecondStop) {
  TNVCircle circle;
  circle.SetGradientStartRatio(1);
  // One minus the ratio would give 0 here; 0.01 is expected instead.
  EXPECT_FLOAT_EQ(circle.GradientSecondStop(), 0.01f);
  circle.SetGradientStartRatio(0.25f);
  EXPECT_FLOAT_EQ(circle.GradientSecondStop(), 0.75f);
}

TEST(NVCircleTest, ShrinksAndHides) {
  QWidget parent;
  TNVCircle circle(&parent);
  parent.show();
  circle.ChangeTo(40, false, TCircleFillKind::Solid, 0);
  bool done = false;
  circle.OnWhenDone = [&] { done = true; };
  circle.ChangeTo(0, true, TCircleFillKind::Solid, 0);
  EXPECT_TRUE(circle.isVisible());  // visible until the end
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
  EXPECT_FALSE(circle.isVisible());
}

}  // namespace
}  // namespace quillon
