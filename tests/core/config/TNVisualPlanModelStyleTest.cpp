/*
 * Checks how a plan-model style record is filled from the configuration table. ReadDefaults loads
 * the base values and the tool ranges, then ReadStyle overwrites the fields that belong to a named
 * style. Both read through getters that append a default for a missing key, so the order of reads
 * can affect later results, and the appended lines reveal which keys the table lacks. The tests
 * cover the shipped styles "Wide" and "Mind", an unknown style, switching between styles, and
 * fields that one of the two readers leaves alone.
 */
#include "core/config/TNVisualPlanModelStyle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ConfigParamsTestSupport.h"
#include "core/config/NorvaneConfigParams.h"
#include "core/config/NorvaneDefaultShapes.h"

namespace quillon {
namespace {

using test::ConfigParamsFixture;

class TNVisualPlanModelStyleTest : public ConfigParamsFixture {
 protected:
  // ReadDefaults has to run first, because ReadStyle does not set every field and would leave the
  // others at their initial values.
  static TNVisualPlanModelStyle Read(std::string_view styleName) {
    TNVisualPlanModelStyle style;
    style.ReadDefaults();
    style.ReadStyle(styleName);
    return style;
  }

  // The keys that reading `styleName` appended (the ones the shipped table lacks).
  static std::set<std::string> AppendedBy(std::string_view styleName) {
    TNVisualPlanModelStyle style;
    style.ReadDefaults();
    // Counted after ReadDefaults, so lines it appended itself are not blamed on the style.
    const size_t before = GetConfigParamsLines().size();
    style.ReadStyle(styleName);
    const auto after = GetConfigParamsLines();
    std::set<std::string> keys;
    // Missing keys are added at the end of the table, so everything from the old size onwards is
    // new. Each line is cut at its first equals sign to leave the key.
    for (size_t i = before; i < after.size(); ++i) keys.insert(after[i].substr(0, after[i].find('=')));
    return keys;
  }
};

// One row per style, holding the values checked against that row. The `ball` and `milestone`
// columns each serve for both height and width, and `actSource` also gives the target point with
// its sign reversed.
struct StyleCase {
  const char* name;
  const char* style;
  double ball, textWidth, textHeight, fontSize, milestone;
  float actSource, startPointTextOffset;
  int32_t milestoneTextOffset;
  uint32_t discRiskNormal1, lineNormal, lineResolved;
};

class PlanModelStyleTest : public TNVisualPlanModelStyleTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(PlanModelStyleTest, ReadsTheShippedStyle) {
  const StyleCase& c = GetParam();
  const TNVisualPlanModelStyle s = Read(c.style);
  EXPECT_DOUBLE_EQ(s.BallHeigth, c.ball);
  EXPECT_DOUBLE_EQ(s.BallWidth, c.ball);
  EXPECT_DOUBLE_EQ(s.TextWidth, c.textWidth);
  EXPECT_DOUBLE_EQ(s.TextHeight, c.textHeight);
  EXPECT_DOUBLE_EQ(s.FontSize, c.fontSize);
  EXPECT_DOUBLE_EQ(s.MilestoneHeigth, c.milestone);
  EXPECT_DOUBLE_EQ(s.MilestoneWidth, c.milestone);
  EXPECT_FLOAT_EQ(s.ActSourcePoint.Y, c.actSource);
  // Source and target mirror each other around zero: 25 and -25 for "Wide", 30 and -30 for "Mind".
  EXPECT_FLOAT_EQ(s.ActTargetPoint.Y, -c.actSource);
  EXPECT_FLOAT_EQ(s.MilestoneSourcePoint.Y, c.actSource);
  EXPECT_EQ(s.MilestoneTextOffsetY, c.milestoneTextOffset);
  EXPECT_EQ(s.StartPointTextOffsetY, c.startPointTextOffset);
  EXPECT_EQ(s.DiscRiskNormalColor1, c.discRiskNormal1);
  EXPECT_EQ(s.LineNormalColor, c.lineNormal);
  EXPECT_EQ(s.LineResolvedColor, c.lineResolved);
  // Common to both shipped styles.
  EXPECT_EQ(s.DefaultColor, 0xA08CB884u);
  EXPECT_TRUE(s.UseGlow);
  EXPECT_EQ(s.DeadlineColor, 0xCDA61B3Du);
  EXPECT_EQ(s.TollgateColor, 0xB3F5B356u);
  EXPECT_EQ(s.MilestoneMissedDeadlineColor, 0xCDA61B3Du);
  EXPECT_EQ(s.MilestoneRiskColor, 0xCDA61B3Du);
  EXPECT_EQ(s.StartpointColor, 0xCD787878u);
  EXPECT_EQ(s.MilestonePrioPointColor, 0xB3F5B356u);
  EXPECT_FALSE(s.MilestoneUseStroke);
  EXPECT_DOUBLE_EQ(s.ExtActWidth, 53);
  EXPECT_EQ(s.ExtActShapeColor2, 0u);
  EXPECT_EQ(s.ExtActShapeColor3, 0xCD787878u);
  EXPECT_EQ(s.ExtActShapeColor4, 1u);
  EXPECT_EQ(s.ExtActShapeStartedColor2, 0x60FFFFFFu);
  EXPECT_EQ(s.ExtActShapeStartedColor3, 0xCDA61B3Du);
  EXPECT_EQ(s.ExtActClickShape, s.ExtActShape);
  EXPECT_EQ(s.ExtActClickShapeColor, 0u);
  // The table has no key for this shape in either style, so the value is the default passed by
  // ReadStyle. The same holds for the click area colour and the start point's click shape below.
  EXPECT_EQ(s.ExtActShapeDone, kShapeRoundedSquare);
  EXPECT_EQ(s.ClickAreaColor, 0u);
  EXPECT_EQ(s.StartPointClickShape, kShapeSquare);
  EXPECT_DOUBLE_EQ(s.DiscRiskHeigth, 150);
  // The done colour is read under the shape colour's key right after it: the shape colour's
  // appended default is found, so the done colour's own default never applies.
  EXPECT_EQ(s.DiscRiskShapeColor, 0u);
  EXPECT_EQ(s.DiscRiskDoneColor, 0u);
  EXPECT_EQ(s.DiscRiskBorderColor, 0xCDA61B3Du);
  EXPECT_EQ(s.DiscRiskOKColor1, 0xCC71C33Au);
  EXPECT_EQ(s.DiscRiskNormalColor3, 0xCC71C33Au);
  EXPECT_EQ(s.DiscRiskTextOffsetY, -2);
  EXPECT_EQ(s.DiscRiskTextPos, (TPoint{-21, -18}));
  EXPECT_EQ(s.DiscRiskSourcePoint, (TPointF{75, 0}));
  EXPECT_EQ(s.DiscRiskTargetPoint, (TPointF{0, -25}));
  // The key exists with an empty value, which makes the getter return the default, here empty too.
  EXPECT_TRUE(s.DiscRiskFontFamily.empty());
  EXPECT_EQ(s.DiscRiskFontStyles, TFontStyles::Of(TFontStyle::Bold));
  EXPECT_FLOAT_EQ(s.ConnectionPointSize, 7);
  EXPECT_EQ(s.ConnectionPointColor, 0xFFFFFFFFu);
  for (const std::string* shape : {&s.ActShape, &s.MilestoneShape, &s.MilestoneDoneShape2, &s.MilestoneCheckWaitingShape2,
                                   &s.MilestoneMissedDeadlineShape2, &s.MilestoneRiskShape2, &s.StartPoint,
                                   &s.ExtActShape3, &s.ExtActShapeStarted2, &s.DiscRiskBorderShape, &s.DiscRiskOKShape3}) {
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with M.
    EXPECT_EQ(shape->rfind("M", 0), 0u);
    EXPECT_NE(*shape, kShapeSquare);
  }
  // Pie menu: offsets and scales as shipped, the layers of positions 0 and 2, the start-point symbol.
  EXPECT_FLOAT_EQ(s.PieSymbolScale[0], 0.8f);
  // Only positions 0 and 2 have a second layer in the table, and only position 5 has first-layer
  // data. The other positions take the empty default.
  EXPECT_FALSE(s.PieSymbolL2Data[0].empty());
  EXPECT_FALSE(s.PieSymbolL2Data[2].empty());
  EXPECT_TRUE(s.PieSymbolL2Data[1].empty());
  EXPECT_FALSE(s.PieSymbolData[5].empty());
  EXPECT_TRUE(s.PieSymbolData[0].empty());
  // No position has a key for these three fields, so all of them show the defaults.
  for (size_t i = 0; i < kPieMenuPositions; ++i) {
    EXPECT_EQ(s.PieSymbolColor[i], 0u);
    EXPECT_FALSE(s.PieSymbolLines[i]);
    EXPECT_EQ(s.PieSymbolLineColor[i], 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, PlanModelStyleTest,
    ::testing::Values(StyleCase{"Wide", "Wide", 50, 150, 50, 14, 75, 25, -30, 5, 0xCDA61B3D, 0x70000000, 0x10000000},
                      StyleCase{"Mind", "Mind", 60, 60, 60, 10, 90, 30, 0, 7, 0xFFC33A5B, 0x70000000, 0x10000000}),
    [](const auto& info) { return std::string(info.param.name); });

// "WidePieSymbolScale4" is absent from the table, so the scale falls back to 0, while "Mind" has
// an entry of its own.
TEST_F(TNVisualPlanModelStyleTest, WideHasNoScaleForTheActivityPosition) {
  EXPECT_FLOAT_EQ(Read("Wide").PieSymbolScale[4], 0);
  EXPECT_GT(Read("Mind").PieSymbolScale[4], 0);
}

TEST_F(TNVisualPlanModelStyleTest, UnknownStyleGivesEveryStyleDefault) {
  // The style name is part of each style key, so an unknown name matches no line and the defaults
  // given in the code come through.
  const TNVisualPlanModelStyle s = Read("NoSuchStyle");
  // Width and height have different defaults, 150 and 50, although both shipped styles use equal
  // values.
  EXPECT_DOUBLE_EQ(s.BallWidth, 150);
  EXPECT_DOUBLE_EQ(s.BallHeigth, 50);
  EXPECT_EQ(s.DefaultColor, 0xA0808080u);
  EXPECT_EQ(s.TollgateColor, 0xFFFFFFFFu);
  EXPECT_EQ(s.MilestoneMissedDeadlineColor, 0x90984539u);
  EXPECT_EQ(s.MilestoneRiskColor, 0x90984539u);
  EXPECT_EQ(s.ExtActClickShapeColor, 0u);
  EXPECT_EQ(s.DiscRiskShapeColor, 0u);
  // Both fields are read under one key, so the default appended for the first is what the second
  // finds.
  EXPECT_EQ(s.DiscRiskDoneColor, s.DiscRiskShapeColor);
  EXPECT_EQ(s.DiscRiskBorderShape, kShapeDoubleDiamondOutline);
  EXPECT_EQ(s.DiscRiskNormalColor3, 0xFFF7CA88u);
  EXPECT_EQ(s.ActShape, kShapeCircle);
  EXPECT_EQ(s.ExtActShape, kShapeRoundedSquare);
  EXPECT_EQ(s.MilestoneDoneShape2, kShapeCheckMark);
  EXPECT_EQ(s.MilestoneMissedDeadlineShape2, kShapeOpenArc);
  EXPECT_EQ(s.MilestoneMissedDeadlineShape3, kShapeExclamationMark);
  EXPECT_EQ(s.MilestonePrioPoint, kShapeStar);
  EXPECT_EQ(s.DiscRiskShape, kShapeDiamond);
  EXPECT_EQ(s.DiscRiskTextPos, (TPoint{-18, -20}));
  for (size_t i = 0; i < kPieMenuPositions; ++i) {
    EXPECT_FLOAT_EQ(s.PieSymbolScale[i], 0);
    EXPECT_TRUE(s.PieSymbolData[i].empty());
  }
  // The connection points are read without the style name, so they still come from the table.
  EXPECT_FLOAT_EQ(s.ConnectionPointSize, 7);
  // Fields ReadStyle does not read keep what ReadDefaults gave.
  EXPECT_EQ(s.GreyColor, 0xA0808080u);
  EXPECT_EQ(s.LineStartOffsetColor, 0x70FF0000u);
}

// "DiscRiskFontFamily" is shipped empty: it takes its default without a line being appended.
TEST_F(TNVisualPlanModelStyleTest, ShippedStylesLackOnlyTheKeysMeantToTakeDefaults) {
  // Lists the keys that both styles lack, without the style name. The sets are compared for
  // equality, so the test fails when ReadStyle gains a field without a table line, and also when a
  // line is added for a key listed here. Either change has to be matched in this list.
  std::set<std::string> common;
  for (const char* field : {"NVisualPlanModel.ClickAreaColor", "NVisualPlanModel.StartPointClickShape",
                            "NVisualPlanModel.ExtActClickShapeColor", "NVisualPlanModel.ExtActShapeDone",
                            "NVisualPlanModel.ExtActShapeDoneColor", "NVisualPlanModel.DiscRiskShapeColor"})
    common.insert(field);
  // Leaves out what the table does supply: the data of position 5 and the second layer of
  // positions 0 and 2.
  for (int i = 0; i < 6; ++i) {
    const std::string d = std::to_string(i);
    common.insert("PieSymbolColor" + d);
    common.insert("PieSymbolLines" + d);
    common.insert("PieSymbolLineColor" + d);
    if (i != 5) common.insert("PieSymbolData" + d);
    if (i != 0 && i != 2) {
      common.insert("PieSymbolL2Data" + d);
      common.insert("PieSymbolL2Color" + d);
    }
  }
  // Puts the style name in front of each field, so "PieSymbolColor0" becomes
  // "WidePieSymbolColor0", the form found in the table.
  auto prefixed = [&](const std::string& style, std::set<std::string> fields) {
    std::set<std::string> keys;
    for (const std::string& field : fields) keys.insert(style + field);
    return keys;
  };
  std::set<std::string> wide = common;
  // Three keys are missing for "Wide" alone; "Mind" has lines for them.
  wide.insert({"NVisualPlanModel.LineNormalColor.Y", "NVisualPlanModel.LineResolvedColor.Y", "PieSymbolScale4"});
  EXPECT_EQ(AppendedBy("Wide"), prefixed("Wide", wide));
  // Goes back to the shipped table, so that "Mind" is measured without the lines added for "Wide".
  ResetConfigParams();
  EXPECT_EQ(AppendedBy("Mind"), prefixed("Mind", common));
}

// The second "Mind" read must overwrite everything that "Wide" changed. A field that ReadStyle set
// only under some condition could keep its "Wide" value and break the final comparison. That read
// also finds defaults appended by the first one, which must give the same values.
TEST_F(TNVisualPlanModelStyleTest, SwitchingStylesAndBackGivesIdenticalRecords) {
  TNVisualPlanModelStyle s;
  s.ReadDefaults();
  s.ReadStyle("Mind");
  const TNVisualPlanModelStyle mind = s;
  s.ReadStyle("Wide");
  // Shows that "Wide" really took effect in between, since "Mind" has a ball width of 60.
  EXPECT_DOUBLE_EQ(s.BallWidth, 50);
  s.ReadStyle("Mind");
  EXPECT_EQ(s, mind);
}

TEST_F(TNVisualPlanModelStyleTest, ReadStyleSetsDiscRiskFontStylesToBold) {
  TNVisualPlanModelStyle s;
  s.ReadDefaults();
  s.DiscRiskFontStyles = TFontStyles::Of(TFontStyle::Italic);
  s.FontStyles = TFontStyles::Of(TFontStyle::Underline);
  // A second call on a record that already carries styles: ReadDefaults must leave the italic in
  // place.
  s.ReadDefaults();
  EXPECT_EQ(s.DiscRiskFontStyles, TFontStyles::Of(TFontStyle::Italic));
  s.ReadStyle("Wide");
  EXPECT_TRUE(s.DiscRiskFontStyles.Contains(TFontStyle::Bold));
  // The set is replaced, not extended: bold goes in and the earlier italic is gone. The general
  // font styles are touched by neither reader, so the underline survives.
  EXPECT_FALSE(s.DiscRiskFontStyles.Contains(TFontStyle::Italic));
  EXPECT_EQ(s.FontStyles, TFontStyles::Of(TFontStyle::Underline));
}

TEST_F(TNVisualPlanModelStyleTest, ReadDefaultsReadsTheDefaultStyleAndTheToolRanges) {
  TNVisualPlanModelStyle s;
  // Marker values tell which arrays ReadDefaults resets. The scales and line flags must lose
  // theirs, while the symbol data keeps "kept" because only ReadStyle fills it.
  s.PieSymbolScale.fill(3);
  s.PieSymbolLines.fill(true);
  s.PieSymbolData.fill("kept");
  s.ReadDefaults();
  EXPECT_DOUBLE_EQ(s.BallWidth, 50);
  EXPECT_DOUBLE_EQ(s.BallHeigth, 50);
  EXPECT_DOUBLE_EQ(s.TextWidth, 150);
  EXPECT_DOUBLE_EQ(s.FontSize, 14);
  EXPECT_DOUBLE_EQ(s.MilestoneWidth, 40);
  EXPECT_TRUE(s.FontFamily.empty());
  EXPECT_EQ(s.DefaultColor, 0xA08CB884u);
  EXPECT_EQ(s.MilestoneMissedDeadlineColor, 0xFFC33A5Bu);
  // Shares the shape colour's key, which the table lacks: it finds the shape colour's appended default.
  EXPECT_EQ(s.DiscRiskShapeColor, 0xFFF7CA88u);
  EXPECT_EQ(s.DiscRiskDoneColor, 0xFFF7CA88u);
  // The border and done shapes must come out equal after ReadDefaults, whatever path they hold.
  EXPECT_EQ(s.DiscRiskBorderShape, s.DiscRiskDoneShape);
  EXPECT_TRUE(s.DiscRiskUseStem);
  EXPECT_NE(s.HexagonXShape, kShapeHexagonCross);
  EXPECT_EQ(s.PieSymbolScale[2], 0);
  EXPECT_FALSE(s.PieSymbolLines[1]);
  EXPECT_EQ(s.PieSymbolData[3], "kept");

  struct Range {
    const char* name;
    float start, end, expectedStart, expectedEnd;
  };
  // The rows copy the fields, so the array has to be built after ReadDefaults. Ranges may overlap,
  // such as 149 to 210 for "Style" and 118 to 209 for "SpaceOutDefault", so no order or gap
  // between them is tested. The spelling "EndtX" is also used by the table key, and changing it on
  // one side alone would lose the shipped value.
  const Range ranges[] = {
      {"Rows", s.ZephraTools_YStart, s.ZephraTools_YEnd, 5, 33},
      {"DarkMode", s.ZephraTools_BtnDarkMode_StartX, s.ZephraTools_BtnDarkMode_EndX, 66, 128},
      {"Style", s.ZephraTools_BtnStyle_StartX, s.ZephraTools_BtnStyle_EndX, 149, 210},
      {"ZoomHome", s.ZephraTools_BtnZoomHome_StartX, s.ZephraTools_BtnZoomHome_EndX, 378, 407},
      {"ZoomIn", s.ZephraTools_BtnZoomIn_StartX, s.ZephraTools_BtnZoomIn_EndX, 313, 342},
      {"ZoomOut", s.ZephraTools_BtnZoomOut_StartX, s.ZephraTools_BtnZoomOut_EndX, 345, 375},
      {"Snap", s.ZephraTools_BtnSnap_StartX, s.ZephraTools_BtnSnap_EndtX, 231, 269},
      {"Centre", s.ZephraTools_BtnCenter_StartX, s.ZephraTools_BtnCenter_EndX, 263, 292},
      {"SpaceOutDefault", s.ZephraTools_BtnSpaceOut_StartX, s.ZephraTools_BtnSpaceOut_EndX, 118, 209},
      {"SpaceInDefault", s.ZephraTools_BtnSpaceIn_StartX, s.ZephraTools_BtnSpaceIn_EndX, 223, 307},
  };
  for (const Range& r : ranges) {
    // The row name is added to the message, because the loop would otherwise not show which range
    // failed.
    EXPECT_FLOAT_EQ(r.start, r.expectedStart) << r.name;
    EXPECT_FLOAT_EQ(r.end, r.expectedEnd) << r.name;
  }
  EXPECT_FLOAT_EQ(s.ZephraTools_EnableBtnWidth, 40);
}

}  // namespace
}  // namespace quillon
