/*
 * Pins the colours of three functions as exact 0xAARRGGBB values, so a channel off by one fails.
 * ColorFromIndex computes a colour from a small index, UnusedColorFromIndex tries its colours in
 * order until a predicate reports one as free, and ColorFromRampValue turns a value from 0 to 1
 * into a colour through shifted sines. An alpha of 0.5 shows up as 0x80 in the top byte.
 */
#include "widgets/logic/NorvaneColours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace quillon {
namespace {

// One call of ColorFromIndex with its result; the index is 64 bits wide, so a full colour such as
// 0xFF336699 stays positive and apart from negative indices.
struct IndexCase {
  const char* name;
  int64_t index;
  double hueShift;
  double baseLevel;
  double alpha;
  uint32_t color;
};

class ColorFromIndexTest : public testing::TestWithParam<IndexCase> {};

TEST_P(ColorFromIndexTest, GivesTheColourOfTheIndex) {
  const IndexCase& c = GetParam();
  EXPECT_EQ(ColorFromIndex(c.index, c.hueShift, c.baseLevel, c.alpha), c.color)
      << std::hex << ColorFromIndex(c.index, c.hueShift, c.baseLevel, c.alpha);
}

// From 0x1000000 upwards the index is itself the colour and comes back unchanged, whatever the
// alpha argument. A base level of 1 leaves the hue no room, so any index gives white, and a hue
// shift of 1 is a full turn that lands on the colour of Index1.
INSTANTIATE_TEST_SUITE_P(
    Values, ColorFromIndexTest,
    testing::Values(IndexCase{"Index0", 0, 0, 0.3, 0.5, 0x8058F3A6u},
                    IndexCase{"Index1", 1, 0, 0.3, 0.5, 0x80FD8B69u},
                    IndexCase{"Index2", 2, 0, 0.3, 0.5, 0x807380FFu},
                    IndexCase{"FullColourPassesThrough", 0xFF336699, 0, 0.3, 0.5, 0xFF336699u},
                    IndexCase{"SmallestColour", 0x1000000, 0, 0.3, 0.5, 0x1000000u},
                    IndexCase{"WhiteAtBaseLevelOne", 17, 0, 1, 1, 0xFFFFFFFFu},
                    IndexCase{"WhiteAtBaseLevelOneHalfAlpha", 3, 0.4, 1, 0.5, 0x80FFFFFFu},
                    IndexCase{"WholeTurnShiftChangesNothing", 1, 1, 0.3, 0.5, 0x80FD8B69u},
                    IndexCase{"OpaqueAlpha", 0, 0, 0.3, 1, 0xFF58F3A6u}),
    [](const testing::TestParamInfo<IndexCase>& info) { return info.param.name; });

TEST(ColorFromIndexTest, LargestIndexBelowColoursIsComputed) {
  // One below the pass-through limit: returned unchanged it would have alpha 0, while a computed
  // colour has 0x80.
  const uint32_t color = ColorFromIndex(0xFFFFFF, 0, 0.3, 0.5);
  EXPECT_NE(color, 0xFFFFFFu);
  EXPECT_EQ(color >> 24, 0x80u);
}

TEST(ColorFromIndexTest, NegativeIndicesAreComputed) {
  EXPECT_EQ(ColorFromIndex(-1, 0, 0.3, 0.5) >> 24, 0x80u);
  EXPECT_NE(ColorFromIndex(-1, 0, 0.3, 0.5), ColorFromIndex(1, 0, 0.3, 0.5));
}

TEST(UnusedColorFromIndexTest, TakesTheFirstColourNotInTheSet) {
  std::set<uint32_t> used;
  // Captures the set by reference, so each later assignment to it changes what the predicate
  // reports.
  const auto isUsed = [&](uint32_t c) { return used.count(c) > 0; };
  EXPECT_EQ(UnusedColorFromIndex(isUsed, 0, 0.3, 0.5), ColorFromIndex(0, 0, 0.3, 0.5));
  used = {ColorFromIndex(0, 0, 0.3, 0.5), ColorFromIndex(1, 0, 0.3, 0.5)};
  EXPECT_EQ(UnusedColorFromIndex(isUsed, 0, 0.3, 0.5), ColorFromIndex(2, 0, 0.3, 0.5));
  // With only the second colour taken the answer is index 0 again: the search starts there on
  // every call and keeps no memory of earlier results.
  used = {ColorFromIndex(1, 0, 0.3, 0.5)};
  EXPECT_EQ(UnusedColorFromIndex(isUsed, 0, 0.3, 0.5), ColorFromIndex(0, 0, 0.3, 0.5));
}

TEST(ColorFromRampValueTest, ClampsToTheEndsWithHalfAlpha) {
  EXPECT_EQ(ColorFromRampValue(-5, 1), ColorFromRampValue(0, 1));
  EXPECT_EQ(ColorFromRampValue(7, 1), ColorFromRampValue(1, 1));
  EXPECT_EQ(ColorFromRampValue(0, 1) >> 24, 0x80u);
  EXPECT_EQ(ColorFromRampValue(1, 1) >> 24, 0x80u);
  EXPECT_NE(ColorFromRampValue(0, 1), ColorFromRampValue(1, 1));
}

TEST(ColorFromRampValueTest, ExponentBendsTheRamp) {
  // 0.25 ^ 0.5 = 0.5: the square-root ramp reaches the middle colour at a quarter.
  EXPECT_EQ(ColorFromRampValue(0.25f, 0.5f), ColorFromRampValue(0.5f, 1));
  // Angle 4 radians at 0: blue from sin(4), green from sin(4 + 2pi/3), red from sin(4 + 4pi/3).
  const auto byte = [](double offset) {
    // Maps a sine from -1..1 to a level from 0.3 to 1. For offset 0, sin(4) is about -0.757, the
    // level about 0.385 and the byte 98. The cast to float belongs to the expected rounding.
    return static_cast<uint32_t>(std::nearbyint(255 * static_cast<float>(0.3 + (std::sin(4 + offset) + 1) * 0.35)));
  };
  const uint32_t expected = 0x80u << 24 | byte(4.1887902047863909845) << 16 | byte(2.0943951023931954923) << 8 |
                            byte(0);
  EXPECT_EQ(ColorFromRampValue(0, 1), expected);
}

}  // namespace
}  // namespace quillon
