/*
 * Checks a row of balls that together show one value from 0 to 1. SetValue spreads the value over
 * the balls from the left and also decides which of them pulse, so SetActive has no visible effect
 * until the next SetValue. The remaining tests check the even spacing and the drawn pixels.
 */
#include "widgets/TQZK_ProgressIndicator.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillon {
namespace {

// Both vectors need one entry for each ball, since the test indexes them up to balls.
struct SpreadCase {
  const char* name;
  int balls;
  float value;
  std::vector<float> fill;
  std::vector<bool> pulsing;  // with Active set
};

class ProgressSpreadTest : public testing::TestWithParam<SpreadCase> {};

TEST_P(ProgressSpreadTest, SpreadsTheValueOverTheBalls) {
  const SpreadCase& c = GetParam();
  TQZK_ProgressIndicator indicator(nullptr, c.balls, 10);
  // Set before the value, because SetValue is what passes the active state on to the balls.
  indicator.SetActive(true);
  indicator.SetValue(c.value);
  for (int i = 0; i < c.balls; ++i) {
    EXPECT_FLOAT_EQ(indicator.Element(i)->Value(), c.fill[i]) << "ball " << i;
    EXPECT_EQ(indicator.Element(i)->Active(), c.pulsing[i]) << "ball " << i;
    EXPECT_EQ(indicator.Element(i)->IsPulsing(), c.pulsing[i]) << "ball " << i;
  }
}

// Half of five balls is 2.5: two full, the third at 0.5 and pulsing. Half of four is exactly 2, so
// both balls at the border pulse. At 0 the first ball pulses, at 1 the last.
INSTANTIATE_TEST_SUITE_P(
    Values, ProgressSpreadTest,
    testing::Values(SpreadCase{"FiveBallsHalf", 5, 0.5f, {1, 1, 0.5f, 0, 0}, {false, false, true, false, false}},
                    SpreadCase{"FourBallsHalfTwoPartials", 4, 0.5f, {1, 1, 0, 0}, {false, true, true, false}},
                    SpreadCase{"Empty", 3, 0, {0, 0, 0}, {true, false, false}},
                    SpreadCase{"Full", 3, 1, {1, 1, 1}, {false, false, true}}),
    [](const testing::TestParamInfo<SpreadCase>& info) { return info.param.name; });

TEST(ProgressIndicatorTest, ActiveTakesEffectAtTheNextValue) {
  TQZK_ProgressIndicator indicator(nullptr, 5, 10);
  indicator.SetValue(0.5f);
  indicator.SetActive(true);
  EXPECT_FALSE(indicator.Element(2)->IsPulsing());
  indicator.SetValue(0.5f);
  EXPECT_TRUE(indicator.Element(2)->IsPulsing());
}

TEST(ProgressIndicatorTest, SpacesBallsEvenly) {
  TQZK_ProgressIndicator indicator(nullptr, 4, 10);
  indicator.resize(200, 30);
  indicator.UpdateSpacing();  // owners re-space after resizing
  for (int i = 0; i < 4; ++i) {
    const QRect ball = indicator.Element(i)->geometry();
    // Four balls make five gaps: 200 / 5 = 40, so the centres are at 40, 80, 120 and 160.
    EXPECT_EQ(ball.x() + ball.width() / 2, 40 * (i + 1)) << i;
    EXPECT_EQ(ball.y(), 10);
  }
  // A pulsing ball that grows stays centred.
  indicator.Element(1)->SetDiameter(12);
  // At 12 pixels wide the ball must start at 74 to keep its centre at 80.
  EXPECT_EQ(indicator.Element(1)->x() + 6, 80);
}

TEST(ProgressIndicatorTest, DrawsFilledPartAndCover) {
  TQZK_ProgressIndicator indicator(nullptr, 1, 20);
  indicator.resize(40, 40);
  indicator.SetFrontColor(QColor(0, 0, 255));
  indicator.SetValue(0.5f);
  const QImage image = indicator.grab().toImage();
  // The 20-pixel ball covers 10 to 30 in the 40-pixel widget, so a value of 0.5 divides it at 20.
  EXPECT_EQ(image.pixelColor(15, 20), QColor(0, 0, 255));  // filled left half
  EXPECT_EQ(image.pixelColor(25, 20), QColor(Qt::white));  // covered right half
}

}  // namespace
}  // namespace quillon
