// The guide's animator stepped by progress (no clock runs): transitions blend the poses around a
// moment with their easing, animations map a clock onto their entries with pauses and loop-backs, and
// the highlight and bubble outlines measure negative values from the host's edges.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "demo/tour/TWuboAnimator.h"
#include "demo/tour/TWuboTutorial.h"
#include "demo/tour/WuboShapePaths.h"
#include "support/SmallTourDefinition.h"

namespace quillon::test {
namespace {

using enum TWuboEasing;

// The first point of a path (the figures' outlines start there).
QPointF FirstPoint(const QPainterPath& path) { return path.elementAt(0); }

// Blends the first points of two poses in a straight line: weight 0 gives from, 1 gives to. The
// weight is the eased fraction, not the time.
QPointF Between(const char* from, const char* to, double weight) {
  const QPointF a = SmallTourPoseFirstPoint(from);
  return a + (SmallTourPoseFirstPoint(to) - a) * weight;
}

// tutorial must stay declared before animator: members are initialised in declaration order, and
// animator is constructed from it.
class WuboAnimatorTest : public ::testing::Test {
 protected:
  WuboAnimatorTest() : tutorial(SmallTourDefinition()), animator(tutorial) {}
  TWuboTutorial tutorial;
  TWuboAnimator animator;
};

TEST_F(WuboAnimatorTest, TransitionsBlendThePosesAroundTheMoment) {
  struct Case {
    const char* name;
    const char* transition;
    double t;
    bool drawn;
    QPointF first;
  };
  const double sineHalf = std::sin(std::numbers::pi / 4);  // ≈ 0.7071
  // Each weight is the easing's value half way between two key frames. Blink at 0.1 lies midway
  // between 0 and 0.2, so it blends by 0.5; the cubic-out jump gives 1 - 0.5³ = 0.875. The first
  // key frame itself draws nothing, while a later one shows its pose exactly.
  const Case cases[] = {
      {"blink half way to the semi-closed eye", "blink", 0.1, true, Between("i_eye", "i_eye_semiclosed", 0.5)},
      {"blink on its first key frame", "blink", 0.0, false, {}},
      {"blink on the semi-closed key frame", "blink", 0.2, true, SmallTourPoseFirstPoint("i_eye_semiclosed")},
      {"jump after its last key frame", "jump", 0.95, false, {}},
      {"snake with the sine easing", "snake", 0.25, true, Between("i_eye_cl", "i_eye_cr", sineHalf)},
      {"jump with the cubic-out easing", "jump", 0.225, true, Between("i_eye", "i_eye_jump", 0.875)},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(animator.PrepareTransition(c.transition, std::nullopt)) << c.name;  // no external path
    const std::optional<QPainterPath> path = animator.GetPathForTime(c.t);
    ASSERT_EQ(path.has_value(), c.drawn) << c.name;
    // A case without a path has no first point to compare, and its empty optional must not be
    // dereferenced.
    if (!c.drawn) continue;
    EXPECT_NEAR(FirstPoint(*path).x(), c.first.x(), 1e-4) << c.name;
    EXPECT_NEAR(FirstPoint(*path).y(), c.first.y(), 1e-4) << c.name;
  }
}

// At 0.95 jump has no pose of its own, so the path handed to PrepareTransition comes back instead.
// A failed prepare also drops the earlier transition: after "JUMP" not even the external path is
// returned.
TEST_F(WuboAnimatorTest, WithoutATransitionThereIsNoPathAndTheExternalOneIsReturnedOutsideTheFrames) {
  EXPECT_FALSE(animator.GetPathForTime(0.5).has_value());
  QPainterPath external;
  external.addRect(0, 0, 5, 5);
  EXPECT_TRUE(animator.PrepareTransition("jump", external));
  ASSERT_TRUE(animator.GetPathForTime(0.95).has_value());
  EXPECT_EQ(*animator.GetPathForTime(0.95), external);
  EXPECT_FALSE(animator.PrepareTransition("JUMP", external));  // names are exact
  EXPECT_FALSE(animator.GetPathForTime(0.5).has_value());
}

TEST_F(WuboAnimatorTest, EasingsFollowTheirFormulas) {
  struct Case {
    TWuboEasing easing;
    double x;
    double eased;
  };
  // Cubic-in is x³ and cubic-out 1 - (1 - x)³. The in-out form joins 4x³ below the middle to 1 -
  // 4(1 - x)³ above it: 0.25 gives 4 · 0.015625 = 0.0625, and 0.75 gives 1 - 0.0625 = 0.9375.
  const Case cases[] = {
      {WUBO_LINEAR, 0.3, 0.3},   {WUBO_SIN, 0.5, std::sin(std::numbers::pi / 4)}, {WUBO_CIN, 0.5, 0.125},
      {WUBO_COUT, 0.5, 0.875},   {WUBO_CINOUT, 0.5, 0.5},  {WUBO_CINOUT, 0.25, 0.0625},
      {WUBO_CINOUT, 0.75, 0.9375}, {WUBO_CINOUT, 1.0, 1.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(WuboEase(c.easing, c.x), c.eased, 1e-12) << static_cast<int>(c.easing) << " at " << c.x;
}

TEST_F(WuboAnimatorTest, WaveLoopsBackToItsFirstJump) {
  int duration = 0;
  ASSERT_TRUE(animator.PrepareAnimation("Wave", duration));
  EXPECT_EQ(duration, 25);
  // With 25 slots, 0.97 is slot position 24.25, a quarter into the last entry. The loop-back keeps
  // that quarter and lands at 8.25 / 25 = 0.33, which becomes the offset while the returned clock
  // drops to 0.
  const TWuboAnimator::TAnimationFrame frame = animator.GetAnimationPathAtTime(0.97);
  EXPECT_TRUE(frame.Jumped);
  EXPECT_EQ(frame.Clock, 0);
  EXPECT_NEAR(animator.OffsettedTime(0), 0.33, 1e-9);
  ASSERT_TRUE(frame.Path.has_value());

  // A second animator supplies the expected pose, so the one under test keeps its animation and
  // offset for the next frame.
  TWuboAnimator jump(tutorial);
  jump.PrepareTransition("jump", std::nullopt);
  const std::optional<QPainterPath> expected = jump.GetPathForTime(0.25);  // entry 8 at a quarter of its slot
  ASSERT_TRUE(expected.has_value());
  EXPECT_NEAR(FirstPoint(*frame.Path).x(), FirstPoint(*expected).x(), 1e-6);

  // The caller's clock restarts from 0 and plays on from entry 8.
  const TWuboAnimator::TAnimationFrame next = animator.GetAnimationPathAtTime(0.01);
  // The clock comes back as it was passed, without the offset: 0.01, although the animation stands
  // at 0.34.
  EXPECT_FALSE(next.Jumped);
  EXPECT_EQ(next.Clock, 0.01);
}

TEST_F(WuboAnimatorTest, AnimationEntriesPlayTransitionsAndPauses) {
  struct Case {
    const char* name;
    double clock;  // over the whole "Wave" animation of 25 slots
    bool drawn;
  };
  // Entries count from 0, and adding 0.5 before dividing by 25 aims at the middle of a slot. The
  // pause draws nothing because it holds shy at its end, past that transition's last key frame.
  const Case cases[] = {
      {"shy, entry 16", 16.5 / 25, true},
      {"the pause after shy holds its last pose, which lies before 1", 17.5 / 25, false},
      {"snake, entry 18", 18.5 / 25, true},
  };
  int duration = 0;
  ASSERT_TRUE(animator.PrepareAnimation("Wave", duration));
  for (const Case& c : cases) EXPECT_EQ(animator.GetAnimationPathAtTime(c.clock).Path.has_value(), c.drawn) << c.name;

  // An unknown name clears what "Wave" left behind: the duration is overwritten with 0 and no path
  // is drawn any more.
  EXPECT_FALSE(animator.PrepareAnimation("No such animation", duration));
  EXPECT_EQ(duration, 0);
  EXPECT_FALSE(animator.GetAnimationPathAtTime(0.5).Path.has_value());
}

TEST(WuboShapePaths, CirclesMeasureNegativeDiametersFromTheEdges) {
  struct Case {
    const char* name;
    double cx, cy, diameter;
    double expectedDiameter;
    QPointF expectedCentre;
  };
  // On the 1000 by 700 host, the centre (520, 50) leaves 480 to the right and 650 below. The
  // smaller one less 4 gives 476, and the circle moves to the middle of that space, (760, 375). At
  // -10 and below the absolute value is the diameter, but the centre still moves; a positive
  // diameter keeps its centre.
  const Case cases[] = {
      {"the free space less 4", 520, 50, -4, 476, {760, 375}},
      {"from -10 down the size itself", 520, 50, -30, 30, {760, 375}},
      {"-10 exactly", 520, 50, -10, 10, {760, 375}},
      {"a plain circle", 100, 200, 48, 48, {100, 200}},
  };
  for (const Case& c : cases) {
    const QRectF box = WuboCirclePath(QSizeF(1000, 700), c.cx, c.cy, c.diameter).boundingRect();
    EXPECT_NEAR(box.width(), c.expectedDiameter, 1e-3) << c.name;
    EXPECT_NEAR(box.height(), c.expectedDiameter, 1e-3) << c.name;
    EXPECT_NEAR(box.center().x(), c.expectedCentre.x(), 1e-3) << c.name;
    EXPECT_NEAR(box.center().y(), c.expectedCentre.y(), 1e-3) << c.name;
  }
}

TEST(WuboShapePaths, RoundedRectanglesMeasureNegativeSizesFromTheCappedEdges) {
  struct Case {
    const char* name;
    QSizeF host;
    double maxWidth, maxHeight, left, top, width, height, radius;
    QRectF box;
    double cornerRadius;
  };
  // A negative size ends that far before the edge: 1300 - 300 - 3 = 997 wide under the cap, and
  // 1000 - 20 - 30 = 950 high where a maximum of 0 means no cap. The radius is held between 0 and
  // half the height here, so 15 on a bubble 20 high becomes 10.
  const Case cases[] = {
      {"width up to 3 short of the capped edge", {1600, 1000}, 1300, 0, 300, 100, -3, 200, 15, {300, 100, 997, 200}, 15},
      {"height below the uncapped bottom", {1600, 1000}, 0, 0, 10, 20, 100, -30, 5, {10, 20, 100, 950}, 5},
      {"a radius too big for a low bubble", {1600, 1000}, 0, 0, 0, 0, 300, 20, 15, {0, 0, 300, 20}, 10},
      {"a negative radius", {1600, 1000}, 0, 0, 0, 0, 300, 20, -4, {0, 0, 300, 20}, 0},
  };
  for (const Case& c : cases) {
    const QPainterPath path =
        WuboRoundedRectPath(c.host, c.maxWidth, c.maxHeight, c.left, c.top, c.width, c.height, c.radius);
    // The bounding box says nothing about the corners, so the radius is checked through the path's
    // first point: (10, 25) for the second case, its top of 20 plus the radius 5.
    const QRectF box = path.boundingRect();
    EXPECT_NEAR(box.left(), c.box.left(), 1e-6) << c.name;
    EXPECT_NEAR(box.top(), c.box.top(), 1e-6) << c.name;
    EXPECT_NEAR(box.width(), c.box.width(), 1e-6) << c.name;
    EXPECT_NEAR(box.height(), c.box.height(), 1e-6) << c.name;
    // The outline starts on the left edge, one corner radius below the top.
    EXPECT_EQ(FirstPoint(path), QPointF(c.box.left(), c.box.top() + c.cornerRadius)) << c.name;
  }
}

}  // namespace
}  // namespace quillon::test
