/*
 * Checks how a disc risk row becomes the look of its board symbol: layers, diamond, border, texts,
 * stem and connection points. The fixture adds rows to a plan, and Look passes one of them with
 * style_, context_, a view and a selection to NVisualDiscRiskAppearance. Look reads style_ and
 * context_ at the moment of the call, so a test has to change them first. Value tables drive the
 * probability text, the risk states and the name's halo. One test also builds a project tree,
 * because the stem length is stored in the tree's node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/board/BoardTestStyle.h"
#include "views/board/symbols/NVisualDiscRiskAppearance.h"

namespace quillon::test {
namespace {

using K = TNVisualShapeKey;

struct RiskProbabilityCase {
  const char* Name;
  double Probability;
  const char* Text;
};

// 12.5 is exact in binary and so a true tie: 13 shows that halves go up, where rounding to even
// would give 12. 99.6 may read as 100 although the risk is not certain. Not-a-number must give a
// plain 0 %, so that no nan reaches the board.
const RiskProbabilityCase kRiskProbabilities[] = {
    {"Whole", 25, "25 %"},         {"DecimalsRoundAway", 33.3, "33 %"}, {"Zero", 0, "0 %"},
    {"HalfRoundsUp", 12.5, "13 %"}, {"Certain", 100, "100 %"},          {"AlmostCertain", 99.6, "100 %"},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), "0 %"},
};

class ProbabilityTextTest : public ::testing::TestWithParam<RiskProbabilityCase> {};

TEST_P(ProbabilityTextTest, WholePercentWithSuffix) {
  EXPECT_EQ(NVisualDiscRiskProbabilityText(GetParam().Probability), GetParam().Text);
}

// The Name column becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique within its table.
INSTANTIATE_TEST_SUITE_P(Probabilities, ProbabilityTextTest, ::testing::ValuesIn(kRiskProbabilities),
                         [](const auto& info) { return std::string(info.param.Name); });

class DiscRiskAppearanceTest : public ::testing::Test {
 protected:
  // Adds a new row to the same project on each call, so two calls in one test give two separate
  // risks. The position 100, 40 is what the placement check further down is calculated from.
  std::shared_ptr<TNorvaneDiscRiskItem> Risk(bool resolved, bool failed, double probability = 25) {
    return plan_.AddDiscRisk({.Project = project_->GetPrjID(), .Name = "Supplier late", .Probability = probability,
                              .Resolved = resolved, .Failed = failed, .X = 100, .Y = 40});
  }
  // The row is only borrowed. In Look(*Risk(...)) the temporary pointer lives until the full
  // expression ends, which is long enough because the look is returned by value.
  TNVisualDiscRiskAppearance Look(const INorvaneDiscRiskItem& row, TNVisualSelection selection = {},
                                  TNVisualViewSettings view = BoardTestView()) {
    return NVisualDiscRiskAppearance(row, context_, style_, view, selection);
  }

  TPlanFixture plan_;
  // Initialised from plan_, so it must stay declared after it: members are built in the order of
  // declaration.
  std::shared_ptr<TNorvaneProjectsItem> project_ = plan_.AddProject({.Name = "P"});
  TNVisualPlanModelStyle style_ = BoardTestStyle();
  TNVisualSymbolContext context_;
};

// The first three flags are the input, the rest is the expected look. Resolved and Failed together
// select the state, while UseStroke goes into the style.
struct RiskStateCase {
  const char* Name;
  bool Resolved;
  bool Failed;
  bool UseStroke;
  K Layer2, Layer3, Layer4;
  TNVisualFill Fill;
  bool Stroke;
  bool Transparent;  // the diamond's fill colour is $00000000
  bool BorderDoneColour;
  K Border;
  bool LabelDone;
  bool RiskText;
};

// Failed is only combined with Resolved, which gives three states, each with outlines off and on.
// Outlines leave an open risk's diamond solid and without a stroke, and only its border goes. A
// resolved risk, failed or not, changes to no fill plus a stroke.
const RiskStateCase kRiskStates[] = {
    {"Open", false, false, false, K::DiscRiskNormalShape1, K::DiscRiskNormalShape2, K::DiscRiskNormalShape3,
     TNVisualFill::Solid, false, false, false, K::DiscRiskBorderShape, false, true},
    {"OpenWithOutlines", false, false, true, K::DiscRiskNormalShape1, K::DiscRiskNormalShape2,
     K::DiscRiskNormalShape3, TNVisualFill::Solid, false, false, false, K::DiscRiskBorderShape, false, true},
    {"ResolvedOk", true, false, false, K::DiscRiskOKShape1, K::DiscRiskOKShape2, K::DiscRiskOKShape3,
     TNVisualFill::Solid, false, true, true, K::DiscRiskDoneShape, true, false},
    {"ResolvedOkWithOutlines", true, false, true, K::DiscRiskOKShape1, K::DiscRiskOKShape2, K::DiscRiskOKShape3,
     TNVisualFill::None, true, false, true, K::DiscRiskDoneShape, true, false},
    {"Failed", true, true, false, K::DiscRiskFailShape1, K::DiscRiskFailShape2, K::DiscRiskFailShape3,
     TNVisualFill::Solid, false, false, false, K::DiscRiskDoneShape, false, false},
    {"FailedWithOutlines", true, true, true, K::DiscRiskFailShape1, K::DiscRiskFailShape2, K::DiscRiskFailShape3,
     TNVisualFill::None, true, false, false, K::DiscRiskDoneShape, false, false},
};

class DiscRiskStateTest : public DiscRiskAppearanceTest, public ::testing::WithParamInterface<RiskStateCase> {};

TEST_P(DiscRiskStateTest, LayersDiamondBorderAndTextsFollowTheState) {
  const RiskStateCase& c = GetParam();
  // Has to be set before Look, which hands the style over as it stands then.
  style_.DiscRiskUseStroke = c.UseStroke;
  const auto a = Look(*Risk(c.Resolved, c.Failed));
  EXPECT_EQ(a.Layer2.Shape, c.Layer2);
  EXPECT_EQ(a.Layer3.Shape, c.Layer3);
  EXPECT_EQ(a.Layer4.Shape, c.Layer4);
  EXPECT_TRUE(a.Layer2.Visible && a.Layer3.Visible && a.Layer4.Visible);
  EXPECT_EQ(a.Symbol.Fill, c.Fill);
  EXPECT_EQ(a.Symbol.Stroke, c.Stroke);
  // The width is compared only where a stroke is drawn; the other rows say nothing about it.
  if (c.Stroke) {
    EXPECT_DOUBLE_EQ(a.Symbol.StrokeWidth, 3);
  }
  // Compares two truths, not two colours. A resolved OK risk without outlines has a solid fill of
  // colour 0 and so shows nothing, while with outlines the fill kind is None and the colour stays
  // non-zero.
  EXPECT_EQ(a.Symbol.FillColour == 0, c.Transparent);
  // Border and outlines exclude each other. The border's shape and colour are still checked when
  // it is hidden, so they must be filled in for those rows too.
  EXPECT_EQ(a.Border.Visible, !c.UseStroke);
  EXPECT_EQ(a.Border.Shape, c.Border);
  EXPECT_EQ(a.Border.Look.FillColour, c.BorderDoneColour ? style_.FontColorDone : style_.DiscRiskBorderColor);
  EXPECT_EQ(a.Label.Colour, c.LabelDone ? style_.FontColorDone : style_.FontColor);
  // The probability is shown only while the risk is open; both resolved outcomes drop it.
  EXPECT_EQ(a.RiskText.Visible, c.RiskText);
}

INSTANTIATE_TEST_SUITE_P(States, DiscRiskStateTest, ::testing::ValuesIn(kRiskStates),
                         [](const auto& info) { return std::string(info.param.Name); });

// The name reads over the diamond's light middle in both themes: a light name has a dark outline,
// a dark name a light one.
struct RiskHaloCase {
  const char* Name;
  uint32_t FontColour;
  uint32_t Halo;
};

class DiscRiskHaloTest : public DiscRiskAppearanceTest, public ::testing::WithParamInterface<RiskHaloCase> {};

TEST_P(DiscRiskHaloTest, TheNameIsOutlinedAgainstItsOwnColour) {
  style_.FontColor = GetParam().FontColour;
  const auto a = Look(*Risk(false, false));
  EXPECT_EQ(a.Label.Colour, GetParam().FontColour);
  EXPECT_EQ(a.Label.Halo, GetParam().Halo);
}

// The halo is black or white with alpha 0xC0, about three quarters opaque. 0x7F is 127 of 255,
// just under the middle, so the grey case holds the dark side of the threshold and gets the white
// halo.
INSTANTIATE_TEST_SUITE_P(Themes, DiscRiskHaloTest,
                         ::testing::Values(RiskHaloCase{"WhiteOnTheDarkBoard", 0xFFFFFFFFu, 0xC0000000u},
                                           RiskHaloCase{"BlackOnTheBrightBoard", 0xFF000000u, 0xC0FFFFFFu},
                                           RiskHaloCase{"MidGreyCountsAsDark", 0xFF7F7F7Fu, 0xC0FFFFFFu}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The numbering is shifted by one: Layer2 takes the state's colour 1, Layer3 colour 2 and Layer4
// colour 3. The checks are samples from the three states, not the full grid.
TEST_F(DiscRiskAppearanceTest, LayerColoursComeFromTheirState) {
  const auto open = Look(*Risk(false, false));
  EXPECT_EQ(open.Layer2.Look.FillColour, style_.DiscRiskNormalColor1);
  EXPECT_EQ(open.Layer4.Look.FillColour, style_.DiscRiskNormalColor3);
  const auto failed = Look(*Risk(true, true));
  EXPECT_EQ(failed.Layer3.Look.FillColour, style_.DiscRiskFailColor2);
  const auto ok = Look(*Risk(true, false));
  EXPECT_EQ(ok.Layer2.Look.FillColour, style_.DiscRiskOKColor1);
}

// Builds the precedence up on one row: grey without a group colour, then the group's colour, then
// the style's shape colour. The last replaces the fill alone, so the stroke still shows the
// group's 0x80102030.
TEST_F(DiscRiskAppearanceTest, BaseColourIsTheGroupsElseGreyAndTheShapeColourOverridesTheFill) {
  auto risk = Risk(false, false);
  EXPECT_EQ(Look(*risk).Symbol.FillColour, style_.GreyColor);
  context_.GroupColour = 0x80102030;
  EXPECT_EQ(Look(*risk).Symbol.FillColour, 0x80102030U);
  style_.DiscRiskShapeColor = 0xFF445566;
  const auto a = Look(*risk);
  EXPECT_EQ(a.Symbol.FillColour, 0xFF445566U);
  EXPECT_EQ(a.Symbol.StrokeColour, 0x80102030U);
}

// The symbol is 150 x 50. A 30 x 10 text centred in it starts at 60, 20, and the style's offset of
// -21, -18 moves it to 39, 2. The name's box of height 40 starts at y 5. The row's position is the
// symbol's centre, so 100, 40 less half the size plus the board's 1000, 500 gives 1025, 515.
TEST_F(DiscRiskAppearanceTest, ProbabilityTextSitsAtTheStylesOffset) {
  const auto a = Look(*Risk(false, false, 33.3));
  EXPECT_EQ(a.RiskText.Text, "33 %");
  EXPECT_EQ(a.RiskText.Colour, 0xFF000000U);
  EXPECT_EQ(a.RiskText.Rect, (TNVisualRect{(150 - 30) / 2.0 - 21, (50 - 10) / 2.0 - 18, 30, 10}));
  EXPECT_EQ(a.Label.Rect, (TNVisualRect{0, (50 - 40) / 2.0 + 0, 150, 40}));
  EXPECT_EQ(a.Placement, (TNVisualRect{100 - 75 + 1000, 40 - 25 + 500, 150, 50}));
}

// The probability sits above the middle of the name's box: a name of several lines must not run
// into it, so the name starts no higher than the probability's line ends. Without the probability
// (resolved), or with the probability below the name's middle, the name is only centred.
TEST_F(DiscRiskAppearanceTest, ALongNameStaysClearOfTheProbabilityAboveIt) {
  const auto open = Look(*Risk(false, false));
  // Must be an ASSERT, because the lines below dereference the optional.
  ASSERT_TRUE(open.Label.TopLimit.has_value());
  const TNVisualRect probability = open.RiskText.Rect;
  // Half the probability's 10-unit line below its middle, plus its 8-unit font's overhang.
  EXPECT_DOUBLE_EQ(*open.Label.TopLimit, probability.Y + 5 + 8);
  // In numbers: the probability's box runs from y 2 to 12, the limit is 2 + 5 + 8 = 15 and the
  // name's middle lies at 5 + 20 = 25. The limit has to stay between the box's end and that
  // middle.
  EXPECT_GE(*open.Label.TopLimit, probability.Y + probability.Height);
  EXPECT_LT(*open.Label.TopLimit, open.Label.Rect.Y + open.Label.Rect.Height / 2);
  EXPECT_EQ(open.Label.Rect, (TNVisualRect{0, (50 - 40) / 2.0 + 0, 150, 40}));
  for (const bool failed : {false, true}) EXPECT_FALSE(Look(*Risk(true, failed)).Label.TopLimit.has_value()) << failed;
  // Moves the probability to y 20 + 15 = 35, with its middle at 40. That is below the name's
  // middle at 25, so no limit may be set although the risk is open.
  style_.DiscRiskTextPos = {-21, 15};
  EXPECT_FALSE(Look(*Risk(false, false)).Label.TopLimit.has_value());
}

// The stem starts at x 73.5, 1.5 left of the symbol's centre, and at y 50, its lower edge. With
// stems switched off the context still holds 120, yet the look must report length 0 as well as
// being invisible.
TEST_F(DiscRiskAppearanceTest, StemHasTheNodesLengthOnlyWhenTheStyleDrawsStems) {
  context_.StemLength = 120;
  const auto stem = Look(*Risk(false, false));
  EXPECT_TRUE(stem.StemVisible);
  EXPECT_FLOAT_EQ(stem.StemLength, 120);
  EXPECT_DOUBLE_EQ(stem.StemX, 0 - 1.5 + 75);
  EXPECT_DOUBLE_EQ(stem.StemY, 2 * 0 + 25 + 25);
  EXPECT_EQ(stem.StemColour, style_.DiscRiskBorderColor);
  style_.DiscRiskUseStem = false;
  const auto none = Look(*Risk(false, false));
  EXPECT_FALSE(none.StemVisible);
  EXPECT_FLOAT_EQ(none.StemLength, 0);
}

TEST_F(DiscRiskAppearanceTest, FourConnectionPointsInEditMode) {
  context_.StemLength = 60;
  TNVisualViewSettings view = BoardTestView();
  view.EditMode = true;
  // The points need edit mode and a selection together; the last check shows that co-selection
  // alone leaves the risk point hidden.
  const auto a = Look(*Risk(false, false), {.Selected = true}, view);
  // w = h = 8, W = 150, H = 50, T = (0, -25), S = (75, 0), L = 60.
  EXPECT_EQ(a.TopPoint, (TNVisualConnectionPointLook{true, -4 + 75, -25 - 4 + 25 + 0}));
  // Worked out, the top point is at 71, -4, the bottom point at 146, 21 and the resolve point at
  // 71, 102. Only the last depends on the stem length, here 60.
  EXPECT_EQ(a.BottomPoint, (TNVisualConnectionPointLook{true, 75 - 4 + 75, -4 + 25}));
  EXPECT_EQ(a.ResolvePoint, (TNVisualConnectionPointLook{true, -4 + 75, 21 + 25 + 60 - 4}));
  // The risk point mirrors the bottom point about the centre.
  EXPECT_EQ(a.RiskPoint, (TNVisualConnectionPointLook{true, -75 - 4 + 75, 21}));
  EXPECT_FALSE(Look(*Risk(false, false), {.CoSelected = true}, view).RiskPoint.Visible);
}

// Selection normally makes the base colour opaque in the fill, as the open risk shows. For a
// resolved OK risk that would cover the see-through body, so the opaque colour goes to the stroke
// and the fill stays 0.
TEST_F(DiscRiskAppearanceTest, SelectingAResolvedOkRiskKeepsItsBodyTransparent) {
  const auto a = Look(*Risk(true, false), {.Selected = true});
  EXPECT_EQ(a.Symbol.FillColour, 0U);
  EXPECT_EQ(a.Symbol.StrokeColour, NVisualOpaque(style_.GreyColor));
  EXPECT_TRUE(a.Glow.Enabled);
  const auto open = Look(*Risk(false, false), {.Selected = true}, BoardTestView(NVPMMode_SIZE));
  EXPECT_EQ(open.Symbol.FillColour, NVisualOpaque(style_.GreyColor));
  EXPECT_TRUE(open.Glow.Enabled);  // selection glows in every mode
}

TEST_F(DiscRiskAppearanceTest, StemFollowsTheLowestRiskResolvedSourceAndReportsAChange) {
  auto category = plan_.AddCategory({.Name = "C"});
  auto project = plan_.AddProject({.Name = "Q", .Category = category->GetCategoryId()});
  auto risk = plan_.AddDiscRisk({.Project = project->GetPrjID(), .Name = "R", .X = 0, .Y = 0});
  auto source = plan_.AddAct({.Project = project->GetPrjID(), .Name = "fix", .X = 0, .Y = 200});
  plan_.AddDependency(source, risk, {.TargetType = DEPENDENCY_RISKRESOLVED});
  // The rows and the dependency are added first, so that the tree built here contains the risk
  // together with its resolving source.
  auto tree = TNorvaneProjectTree::Create(plan_.Store());
  tree->BuildFullTree();
  std::shared_ptr<INorvanePTNode> found;
  ASSERT_TRUE(tree->FindChild(risk->GetDiscRiskId(), NPTNODE_DISCRISK, found));
  // A cast to a reference throws on a node of another type, so a wrong node fails the test here
  // instead of giving a null.
  auto& node = dynamic_cast<INorvanePTDiscRiskNode&>(*found);
  // The stem's top lies at 2 x 0 + 25 = 25; the source's outgoing end at 200 + 25.
  EXPECT_TRUE(NVisualUpdateDiscRiskStem(node, style_));
  EXPECT_FLOAT_EQ(node.GetStemLength(), 200);
  // The length is stored in the node and the result tells whether it changed. A second call with
  // the same input therefore returns false, and switching stems off reports one change, from 200
  // to 0.
  EXPECT_FALSE(NVisualUpdateDiscRiskStem(node, style_));
  style_.DiscRiskUseStem = false;
  EXPECT_TRUE(NVisualUpdateDiscRiskStem(node, style_));
  EXPECT_FLOAT_EQ(node.GetStemLength(), 0);
  EXPECT_FALSE(NVisualUpdateDiscRiskStem(node, style_));
}

TEST_F(DiscRiskAppearanceTest, DeletedRowIsHidden) {
  auto risk = Risk(false, false);
  risk->SetIsDeleted(true);
  EXPECT_TRUE(Look(*risk).Hidden);
}

}  // namespace
}  // namespace quillon::test
