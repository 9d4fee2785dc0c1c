/*
 * Checks the board's surface parameters and its colour theme, both read from the configuration
 * table, and the fallbacks used when that table has no entries. The source of the table is global,
 * so the test that replaces it must put it back before others read it. A value table then covers
 * dark and bright, the two style names and the choice of white.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/config/NorvaneConfigParams.h"
#include "views/board/scene/NVisualPlanModelTheme.h"

namespace quillon::test {
namespace {

// The built-in parameter table's values.
TEST(NVisualPlanModelThemeTest, SurfaceParametersComeFromTheTable) {
  const TNVisualPlanModelSurfaceParams p = ReadNVisualPlanModelSurfaceParams();
  EXPECT_DOUBLE_EQ(p.Height, 5000);
  // The width is the height times the square root of two. The tolerance accepts a table value cut
  // to four decimals, whereas the fallback below is compared at full precision.
  EXPECT_NEAR(p.Width, 7071.0678, 1e-4);
  EXPECT_FALSE(p.DarkTheme);
  EXPECT_FLOAT_EQ(p.FinderThickness, 5);
  EXPECT_FLOAT_EQ(p.FinderDiameter, 250);
  EXPECT_EQ(p.FinderColour, 0x80000000U);
  EXPECT_DOUBLE_EQ(p.FinderAniDuration, 0.3);
  EXPECT_DOUBLE_EQ(p.PanAniDuration, 0.5);
}

TEST(NVisualPlanModelThemeTest, SurfaceDefaultsWithoutATable) {
  // The text holds a caption and no parameters, so the reads below have to use their fallbacks.
  // The reset after each change of source makes the next read start from the new source.
  SetConfigParamsSource([] { return std::optional<std::string>(std::string("caption only\n")); });
  ResetConfigParams();
  const TNVisualPlanModelSurfaceParams p = ReadNVisualPlanModelSurfaceParams();
  const TNVisualPlanModelTheme dark = ReadNVisualPlanModelTheme(true, "Mind");
  // Restored before the checks, which work on the two results already read, so a failed check
  // cannot leave the empty table behind for later tests.
  SetConfigParamsSource(nullptr);
  ResetConfigParams();
  EXPECT_DOUBLE_EQ(p.Width, 7071.0678118654752);
  EXPECT_EQ(p.FinderColour, 0x80000000U);
  EXPECT_EQ(dark.SurfaceColour, 0xFF323232U);
  EXPECT_EQ(dark.Style.FontColor, 0xFFFFFFFFU);
  EXPECT_EQ(dark.Style.FontColorDone, 0xA0FFFFFFU);
  EXPECT_EQ(dark.Style.GlowColor, 0xFFFFFFFFU);
}

struct BoardThemeCase {
  const char* Name;
  bool Dark;
  const char* StyleName;
  TNVisualSurfaceWhite White;
  uint32_t Surface;
  uint32_t FontColor;
  uint32_t FontColorDone;
  uint32_t GlowColor;
  double BallHeigth;
};

// The columns are independent: font and glow colours follow the theme, BallHeigth follows the
// style name (50 for Wide, 60 for Mind). The done font is the font colour with alpha 0xA0. Full
// white changes the bright surface from FAFAFA to FFFFFF.
const BoardThemeCase kBoardThemes[] = {
    {"BrightWide", false, "Wide", TNVisualSurfaceWhite::ThemeColour, 0xFFFAFAFA, 0xFF000000, 0xA0000000, 0xFF000000, 50},
    {"BrightMindFullWhite", false, "Mind", TNVisualSurfaceWhite::FullWhite, 0xFFFFFFFF, 0xFF000000, 0xA0000000,
     0xFF000000, 60},
    {"DarkMind", true, "Mind", TNVisualSurfaceWhite::ThemeColour, 0xFF323232, 0xFFFFFFFF, 0xA0FFFFFF, 0xFFFFFFFF, 60},
    // Full white is a bright-theme choice; the dark surface stays dark.
    {"DarkWideIgnoresFullWhite", true, "Wide", TNVisualSurfaceWhite::FullWhite, 0xFF323232, 0xFFFFFFFF, 0xA0FFFFFF,
     0xFFFFFFFF, 50},
};

class NVisualPlanModelThemeCaseTest : public ::testing::TestWithParam<BoardThemeCase> {};

TEST_P(NVisualPlanModelThemeCaseTest, ThemeColoursAndStyle) {
  const BoardThemeCase& c = GetParam();
  const TNVisualPlanModelTheme theme = ReadNVisualPlanModelTheme(c.Dark, c.StyleName, c.White);
  EXPECT_EQ(theme.Dark, c.Dark);
  EXPECT_EQ(theme.SurfaceColour, c.Surface);
  EXPECT_EQ(theme.Style.FontColor, c.FontColor);
  EXPECT_EQ(theme.Style.FontColorDone, c.FontColorDone);
  EXPECT_EQ(theme.Style.GlowColor, c.GlowColor);
  EXPECT_DOUBLE_EQ(theme.Style.BallHeigth, c.BallHeigth);
  // Every outline the symbols draw is there.
  EXPECT_FALSE(theme.Style.ActShape.empty());
  // A sample from different symbol kinds: an empty outline here would mean that the style was read
  // without its shapes.
  EXPECT_FALSE(theme.Style.XShape.empty());
  EXPECT_FALSE(theme.Style.ExtActShapeDone.empty());
  EXPECT_FALSE(theme.Style.DiscRiskNormalShape3.empty());
}

INSTANTIATE_TEST_SUITE_P(Themes, NVisualPlanModelThemeCaseTest, ::testing::ValuesIn(kBoardThemes),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test
