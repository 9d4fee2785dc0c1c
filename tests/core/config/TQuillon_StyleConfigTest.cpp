/*
 * Checks how a style record is filled from the configuration table and how it changes afterwards.
 * Colours run through a parameterised test with one field per case, while flags, fonts, shapes and
 * indicator sizes share a plain test. The other tests cover the lines a read adds to the table,
 * the one-time read behind CheckInit, the global record, and switching between dark and light. The
 * table lives outside the record, so a test that wants other contents installs them with UseTable
 * before the read that should see them.
 */
#include "core/config/TQuillon_StyleConfig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ConfigParamsTestSupport.h"
#include "core/config/NorvaneConfigParams.h"
#include "core/config/NorvaneDefaultShapes.h"

namespace quillon {
namespace {

using test::ConfigParamsFixture;

class TQuillon_StyleConfigTest : public ConfigParamsFixture {};

struct ColourCase {
  // Becomes the last part of the test's name, so it must be unique within the list and hold only
  // characters GoogleTest accepts there: letters, digits and, in practice, underscores.
  const char* name;
  // A pointer to member lets one test body read whichever field the case names. Its type admits
  // only uint32_t fields, so bool, font size and string fields have to be checked elsewhere.
  uint32_t TQuillon_StyleConfig::*field;
  uint32_t expected;
};

class StyleConfigColourTest : public ConfigParamsFixture, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(StyleConfigColourTest, ReadsTheShippedValueOrTheDefault) {
  TQuillon_StyleConfig style;
  style.ReadDefaults();
  // Member access binds tighter than .*, so this reads as style.*(GetParam().field) and needs no
  // extra parentheses.
  EXPECT_EQ(style.*GetParam().field, GetParam().expected);
}

using S = TQuillon_StyleConfig;

// A new colour needs only one more line here. The lambda turns the case name into the suffix, so
// the first case runs as Cases/StyleConfigColourTest.ReadsTheShippedValueOrTheDefault/PinkDefault.
INSTANTIATE_TEST_SUITE_P(
    Cases, StyleConfigColourTest,
    ::testing::Values(
        // Not in the table: the defaults apply.
        ColourCase{"PinkDefault", &S::ColorQZK_Pink, 0xFFB88AC6},
        ColourCase{"YellowDefault", &S::ColorQZK_Yellow, 0xFFFFA5FF},
        ColourCase{"TextDefault", &S::ColorQZK_Text, 0xFF000000},
        ColourCase{"HighLightDefault", &S::ColorTimelineHighLight, 0xC0EF9510},
        ColourCase{"ReachedDefault", &S::Color_Reached, 0xFFB8D3B3},
        // Shipped values.
        ColourCase{"Background", &S::ColorQZK_BG, 0xFFF5F6F8},
        ColourCase{"DefaultActivityFromPlanModel", &S::ColorQZK_DefaultAct, 0xA08CB884},
        ColourCase{"MonthEvenHasNineDigits", &S::ColorPrioListMonthBGEven, 0x0FFFFFFF},
        ColourCase{"MonthJanuary", &S::ColorPrioListMonthBGJanuary, 0xBEE5E8EE},
        ColourCase{"WeekDateSunday", &S::ColorPrioListWeekDateSunday, 0xFFC33A5B},
        ColourCase{"TimelineFree", &S::ColorTimelineBGFree, 0x2CCA93AD},
        ColourCase{"TimelineScheduled", &S::ColorTimelineScheduled, 0xFF86BC7C},
        ColourCase{"VacationRequest", &S::ColorTimelineVacationRequest, 0xFFFFFFA5},
        ColourCase{"AvailabilityMixed", &S::ColorTimelineAvailabilityMixed, 0xFF7C7C84},
        ColourCase{"MilestoneFromMindBlock", &S::MilestoneShapeColor, 0xB340A3B0},
        ColourCase{"DeadlineFromMindBlock", &S::DeadlineColor, 0xCDA61B3D},
        ColourCase{"TollgateFromMindBlock", &S::TollgateColor, 0xB3F5B356},
        ColourCase{"StartPoint", &S::StartpointColor, 0xFF000000},
        ColourCase{"PrioPoint", &S::MilestonePrioPointColor, 0xFFF7CA88},
        ColourCase{"Warning", &S::WarningColor, 0xFFE4810E},
        ColourCase{"SmallArrowExpand", &S::SmallArrowExpandColor, 0xFF767063},
        ColourCase{"LumioDone", &S::ColorLumioDoneElementBG, 0x4DB8D3B3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TQuillon_StyleConfigTest, ReadsFlagsFontsShapesAndIndicator) {
  TQuillon_StyleConfig style;
  style.ReadDefaults();
  EXPECT_TRUE(style.HasBeenInited);
  EXPECT_FALSE(style.DarkMode);
  EXPECT_FALSE(style.MilestoneUseStroke);
  // The font and indicator numbers expected from here on are defaults held in code: their keys are
  // among those that the append test below lists as lacking in the table. Shipping one of these
  // keys can therefore change both tests.
  EXPECT_FLOAT_EQ(style.PrioListNameFontSize, 12);
  EXPECT_FALSE(style.PrioListNameFontBold);
  EXPECT_FLOAT_EQ(style.PrioListNumberFontSize, 14);
  EXPECT_TRUE(style.PrioListNumberFontBold);
  EXPECT_EQ(style.ProgressIndicator_BallCount, 5);
  EXPECT_EQ(style.ProgressIndicator_Diameter, 14);
  EXPECT_EQ(style.ProgressIndicator_Width, 120);
  EXPECT_EQ(style.ProgressIndicator_LineWidth, 2);
  // "DiscRiskOkShape" finds the shipped "DiscRiskOKShape".
  EXPECT_EQ(style.DiscRiskOkShape, GetConfigParamString("DiscRiskOKShape", ""));
  EXPECT_NE(style.DiscRiskOkShape, kShapeSquare);
  // "WarningTriangleShapeBig" is not shipped: it takes the outline the table ships as "Warning".
  EXPECT_EQ(style.WarningTriangleShapeBig, kShapeWarningTriangle);
  EXPECT_EQ(GetConfigParamString("Warning", ""), kShapeWarningTriangle);
  // Walking pointers avoids copying the strings. The loop only rules out the square for these nine
  // shapes; it does not pin their exact outlines, so a redrawn outline still passes.
  for (const std::string* shape : {&style.PersonShape, &style.TeamPersonShape, &style.ImaginaryPersonShape,
                                   &style.UnassignedPersonShape, &style.ProjectShapeCircle, &style.GroupShapeCircle,
                                   &style.ActivityShapeX, &style.StartpointShape, &style.MilestonePrioPointShape})
    EXPECT_NE(*shape, kShapeSquare);
}

TEST_F(TQuillon_StyleConfigTest, AppendsDefaultsOnlyForTheKeysTheTableLacks) {
  // Must be taken before ReadDefaults, because the read itself adds lines to the table. Its size
  // then marks where the added lines begin.
  const auto shipped = GetConfigParamsLines();
  TQuillon_StyleConfig style;
  style.ReadDefaults();
  const auto after = GetConfigParamsLines();
  std::set<std::string> appended;
  // Relies on new lines going to the end of the table. Each line is cut at its first '=', so only
  // the key is compared and a changed default value does not fail this test; the set makes the
  // order of appending irrelevant.
  for (size_t i = shipped.size(); i < after.size(); ++i) appended.insert(after[i].substr(0, after[i].find('=')));
  const std::string p = "Quillon_StyleConfig.";
  const std::set<std::string> expected{
      p + "ColorQZK_Pink",          p + "ColorQZK_Peach",          p + "ColorQZK_Cyan",
      p + "ColorQZK_Green",         p + "ColorQZK_Orange",         p + "ColorQZK_Yellow",
      p + "ColorQZK_Grey",          p + "ColorQZK_Dark",           p + "ColorQZK_Front",
      p + "ColorQZK_Text",          p + "ColorPrioListFont",       p + "PrioListNameFontSize",
      p + "PrioListNameFontBold",   p + "PrioListNumberFontSize",  p + "PrioListNumberFontBold",
      p + "PrioListProbFontSize",   p + "PrioListProbFontBold",    p + "ColorTimelineHighLight",
      p + "ColorTimelineActNoGroup", p + "Color_Reached",          "WarningTriangleShapeBig",
      p + "ProgressIndicator_BallCount", p + "ProgressIndicator_Diameter", p + "ProgressIndicator_Width",
      p + "ProgressIndicator_LineWidth"};
  // Works in both directions: a key that gets shipped disappears from the appended set, and a
  // newly read key that the table lacks shows up in it. Either change calls for an edit of the
  // list above.
  EXPECT_EQ(appended, expected);
}

// Before the first CheckInit the record is blank, with the flag down and the colour 0, which shows
// that construction alone does not read the table.
TEST_F(TQuillon_StyleConfigTest, CheckInitReadsTheTableOnlyOnce) {
  TQuillon_StyleConfig style;
  EXPECT_FALSE(style.HasBeenInited);
  EXPECT_EQ(style.ColorQZK_BG, 0u);
  style.CheckInit();
  EXPECT_EQ(style.ColorQZK_BG, 0xFFF5F6F8u);
  // This marker differs from the shipped 0xFFF5F6F8 and from the 0xFF000001 installed next. If the
  // second CheckInit read anything, the marker would be overwritten whichever table it used.
  style.ColorQZK_BG = 0x12345678;
  UseTable("Quillon_StyleConfig.ColorQZK_BG=$FF000001\n");
  style.CheckInit();
  EXPECT_EQ(style.ColorQZK_BG, 0x12345678u);
}

TEST_F(TQuillon_StyleConfigTest, GlobalRecordIsOneInstance) {
  // Compares addresses, not contents: two calls must return the same object. The lines below
  // depend on that, since the flag raised through one call is read through another.
  EXPECT_EQ(&GlobalStyleConfig(), &GlobalStyleConfig());
  GlobalStyleConfig().CheckInit();
  EXPECT_TRUE(GlobalStyleConfig().HasBeenInited);
}

TEST_F(TQuillon_StyleConfigTest, DarkModeUsesTheDarkDefaultsAndSwitchingBackRestoresTheShippedColours) {
  TQuillon_StyleConfig style;
  style.ReadDefaults();
  // A full copy taken before the switch, so that fields without a dark variant can be compared
  // with their light value.
  const TQuillon_StyleConfig light = style;

  style.SetDarkMode(true);
  EXPECT_TRUE(style.DarkMode);
  EXPECT_EQ(style.ColorPrioListMonthBGOdd, 0xFF323232u);
  EXPECT_EQ(style.ColorPrioListMonthBGEven, 0xFF303030u);
  EXPECT_EQ(style.ColorPrioListMonthBGJanuary, 0xFF303038u);
  EXPECT_EQ(style.ColorQZK_Text, 0xFFFFFFFFu);
  EXPECT_EQ(style.ColorQZK_BG, 0xFF323232u);
  EXPECT_EQ(style.ColorPrioListElementBG, 0x20F8F9FBu);
  // Not every colour changes with the mode: this one keeps its light value while the others
  // checked here move to dark ones.
  EXPECT_EQ(style.ColorTimelineScheduled, light.ColorTimelineScheduled);

  // A second call with the same flag changes nothing.
  style.ColorQZK_BG = 1;
  style.SetDarkMode(true);
  EXPECT_EQ(style.ColorQZK_BG, 1u);

  // ColorQZK_BG still holds the 1 written above, so the expected 0xFFF5F6F8 further down proves
  // that switching back assigns the colours anew and does not merely lower the flag.
  style.SetDarkMode(false);
  EXPECT_FALSE(style.DarkMode);
  EXPECT_EQ(style.ColorPrioListMonthBGOdd, 0xFFF5F6F8u);
  EXPECT_EQ(style.ColorPrioListMonthBGEven, 0x0FFFFFFFu);
  EXPECT_EQ(style.ColorPrioListMonthBGJanuary, 0xBEE5E8EEu);
  EXPECT_EQ(style.ColorQZK_Text, 0xFF000000u);
  EXPECT_EQ(style.ColorQZK_BG, 0xFFF5F6F8u);
  EXPECT_EQ(style.ColorPrioListElementBG, 0xFFF5F6F8u);
}

TEST_F(TQuillon_StyleConfigTest, DarkModeReadsDarkKeysWhenATableHasThem) {
  // A dark key is the plain key with ".Dark" added. Both values differ from the shipped 0xFFF5F6F8
  // and the dark default 0xFF323232 seen in the previous test, so each result below can only come
  // from its own key.
  UseTable("Quillon_StyleConfig.ColorQZK_BG.Dark=$FF101010\nQuillon_StyleConfig.ColorQZK_BG=$FFEEEEEE\n");
  TQuillon_StyleConfig style;
  style.ReadDefaults();
  style.SetDarkMode(true);
  EXPECT_EQ(style.ColorQZK_BG, 0xFF101010u);
  style.SetDarkMode(false);
  EXPECT_EQ(style.ColorQZK_BG, 0xFFEEEEEEu);
}

}  // namespace
}  // namespace quillon
