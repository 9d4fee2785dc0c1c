// How the resource page's timeline moves: wheel zoom with its limits and the left edge's date kept,
// the "+" and "-" steps, the pan limits of the keys and the bubble's Left and Right.

#include <gtest/gtest.h>

#include <Qt>
#include <cmath>
#include <string>

#include "views/resources/TLumioTimelineNavigation.h"

namespace quillon {
namespace {

// Zoom and pan are both in pixels, so a pan of 50 * PixelsPerDay puts the axis's day 50 at the
// left edge.
TQuillon_TimeLineBaseInfo Axis(float PixelsPerDay, float PanOffset) {
  TQuillon_TimeLineBaseInfo info;
  info.StartDate = 46000;
  info.NumberOfDays = 1024;
  info.PixelsPerDay = PixelsPerDay;
  info.PanOffset = PanOffset;
  return info;
}

struct WheelCase {
  const char* Name;
  float PixelsPerDay;
  int Delta;
  float Expected;
};

class LumioWheelTest : public ::testing::TestWithParam<WheelCase> {};

// The left date is read before the zoom because LumioWheelZoom changes the axis in place. To keep
// day 50 at the edge, the pan has to be scaled along with the zoom: going from 5 to 4.75 pixels a
// day turns a pan of 250 into 237.5.
TEST_P(LumioWheelTest, ZoomsByTheFactorWithinTheLimitsAndKeepsTheLeftEdgesDate) {
  const WheelCase& c = GetParam();
  TQuillon_TimeLineBaseInfo info = Axis(c.PixelsPerDay, 50 * c.PixelsPerDay);
  const TDateTime leftDate = LumioDateAt(info, 0);
  LumioWheelZoom(info, c.Delta);
  EXPECT_NEAR(info.PixelsPerDay, c.Expected, 1e-4);
  EXPECT_NEAR(LumioDateAt(info, 0), leftDate, 1e-4) << "the date at the left edge moved";
}

// The factor for zooming in is 1 / 0.95, the inverse of the one for zooming out, and only a delta
// above zero zooms in. The limit cases overshoot first: 19.5 * 1.0526 is about 20.53 and is cut to
// 20, while 1.02 * 0.95 is 0.969 and is raised to 1.
INSTANTIATE_TEST_SUITE_P(
    Steps, LumioWheelTest,
    ::testing::Values(WheelCase{"In", 5, 120, 5 * 1.052631579F}, WheelCase{"Out", 5, -120, 4.75F},
                      WheelCase{"ZeroDeltaZoomsOut", 5, 0, 4.75F}, WheelCase{"InStopsAt20", 19.5F, 120, 20},
                      WheelCase{"OutStopsAt1", 1.02F, -120, 1}, WheelCase{"AtTwentyStaysThere", 20, 120, 20},
                      WheelCase{"AtOneStaysThere", 1, -120, 1}),
    [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.Name); });

TEST(LumioWheel, RoundTripsToTheSameZoom) {
  TQuillon_TimeLineBaseInfo info = Axis(5, 300);
  LumioWheelZoom(info, 120);
  LumioWheelZoom(info, -120);
  EXPECT_NEAR(info.PixelsPerDay, 5, 1e-4);
  EXPECT_NEAR(info.PanOffset, 300, 1e-2);
}

struct KeyCase {
  const char* Name;
  int Key;
  // Letter commands are recognised by this character, so their cases leave Key at 0; keys that
  // give no character have 0 here.
  char16_t Text;
  // When set, Left and Right move the bubble instead of the axis.
  bool Locked;
  float PixelsPerDay, PanOffset;  // before
  float ExpectedPixelsPerDay, ExpectedPanOffset;
  float ExpectedListScroll;
  int ExpectedBubbleDays;
  bool Handled;
};

class LumioKeyTest : public ::testing::TestWithParam<KeyCase> {};

// Each case checks all the outcomes, so a key that should pan is also shown not to zoom, scroll
// the rows or move the bubble.
TEST_P(LumioKeyTest, MovesTheAxisTheRowsOrTheBubble) {
  const KeyCase& c = GetParam();
  TQuillon_TimeLineBaseInfo info = Axis(c.PixelsPerDay, c.PanOffset);
  const TLumioKeyOutcome out = LumioTimelineKey(info, c.Key, c.Text, c.Locked);
  EXPECT_EQ(out.Handled, c.Handled);
  EXPECT_FLOAT_EQ(info.PixelsPerDay, c.ExpectedPixelsPerDay);
  EXPECT_FLOAT_EQ(info.PanOffset, c.ExpectedPanOffset);
  EXPECT_FLOAT_EQ(out.ListScroll, c.ExpectedListScroll);
  EXPECT_EQ(out.BubbleDays, c.ExpectedBubbleDays);
}

// The largest pan at 5 pixels a day: 1024 days * 5 = 5120. It depends on the zoom, so it fits only
// cases that use 5.
constexpr float kEnd = 1024 * 5;

// A pan step is 20 pixels before clamping: 10 - 20 becomes 0, and 5115 + 20 becomes 5120. Unlike
// the wheel, "+" and "-" leave the offset alone, so the left edge's date shifts: 400 pixels is day
// 80 at zoom 5 but about day 66.7 at zoom 6. A key stopped by a limit still counts as handled.
INSTANTIATE_TEST_SUITE_P(
    Keys, LumioKeyTest,
    ::testing::Values(
        KeyCase{"HomeGoesToToday", Qt::Key_Home, 0, false, 5, 400, 5, 0, 0, 0, true},
        KeyCase{"HGoesToToday", 0, u'h', false, 5, 400, 5, 0, 0, 0, true},
        KeyCase{"PlusAddsAPixelAndKeepsTheOffset", Qt::Key_Plus, u'+', false, 5, 400, 6, 400, 0, 0, true},
        KeyCase{"PlusStopsAt20", Qt::Key_Plus, u'+', false, 20, 400, 20, 400, 0, 0, true},
        KeyCase{"MinusTakesAPixelAndKeepsTheOffset", Qt::Key_Minus, u'-', false, 5, 400, 4, 400, 0, 0, true},
        KeyCase{"MinusStopsAt1", Qt::Key_Minus, u'-', false, 1, 400, 1, 400, 0, 0, true},
        KeyCase{"LeftPans", Qt::Key_Left, 0, false, 5, 400, 5, 380, 0, 0, true},
        KeyCase{"APansLeftButNotBelowZero", 0, u'a', false, 5, 10, 5, 0, 0, 0, true},
        KeyCase{"RightPans", Qt::Key_Right, 0, false, 5, 400, 5, 420, 0, 0, true},
        KeyCase{"DPansRightButNotPastTheEnd", 0, u'd', false, 5, kEnd - 5, 5, kEnd, 0, 0, true},
        KeyCase{"LockedRightMovesTheBubbleOnly", Qt::Key_Right, 0, true, 5, 400, 5, 400, 0, 1, true},
        KeyCase{"LockedLeftMovesTheBubbleOnly", Qt::Key_Left, 0, true, 5, 400, 5, 400, 0, -1, true},
        KeyCase{"LockedDStillPans", 0, u'd', true, 5, 400, 5, 420, 0, 0, true},
        KeyCase{"UpScrollsTheRowsUp", Qt::Key_Up, 0, false, 5, 400, 5, 400, -34, 0, true},
        KeyCase{"SScrollsTheRowsDown", 0, u's', false, 5, 400, 5, 400, 34, 0, true},
        KeyCase{"OtherKeysDoNothing", Qt::Key_X, u'x', false, 5, 400, 5, 400, 0, 0, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.Name); });

TEST(LumioPan, ClampsToTheAxis) {
  // One offset below the axis, one inside that must stay as it is, and one far past the end.
  for (const auto& [before, after] : {std::pair{-30.0F, 0.0F}, std::pair{200.0F, 200.0F}, std::pair{9e6F, kEnd}}) {
    TQuillon_TimeLineBaseInfo info = Axis(5, before);
    LumioClampPan(info);
    EXPECT_FLOAT_EQ(info.PanOffset, after) << before;
  }
}

}  // namespace
}  // namespace quillon
