/*
 * Checks the symbol helpers against numbers worked out by hand. The tests on SymbolHelperTest add
 * rows to the plan, call Build to turn them into tree nodes, and pass those nodes to the helper
 * with a made-up style; rows must therefore be complete before Build, and nodes are looked up
 * after it. The path tests need no plan and work on painter paths built in place. They guard the
 * rule that two outlines can be blended only if their elements match one to one.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/config/TQuillon_StyleConfig.h"
#include "model/tree/TreeTestSupport.h"
#include "widgets/logic/NorvaneColours.h"
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"

namespace quillon::test {
namespace {

// Each offset has its own X, so a helper that reads the wrong field gives a visibly wrong point.
// Source offsets point down and target offsets up. The risk's source X is the large 75, so that
// its mirrored end lies clearly on the other side of the row.
TNVisualPlanModelStyle SymbolEndsStyle() {
  TNVisualPlanModelStyle s;
  s.ActSourcePoint = {1, 25};
  s.ActTargetPoint = {2, -25};
  s.MilestoneSourcePoint = {3, 30};
  s.MilestoneTargetPoint = {4, -30};
  s.ExtActSourcePoint = {5, 20};
  s.ExtActTargetPoint = {6, -20};
  s.DiscRiskSourcePoint = {75, 10};
  s.DiscRiskTargetPoint = {7, -25};
  return s;
}

class SymbolHelperTest : public treetest::TreeTest {
 protected:
  TNVisualPlanModelStyle style_ = SymbolEndsStyle();
};

// An expected point is the row's position plus an offset from the style: an act's source is (100 +
// 1, 200 + 25). The risk end mirrors the source in X only: 100 - 75 = 25. SourceDone is the flag
// the helper must report; it can differ from Done, because a target end leaves the flag alone even
// when its row is done.
struct SymbolEndCase {
  const char* Name;
  TNorvanePTNodeType Kind;
  bool Done;  // the row's done state
  TNVisualPlanModel_ConnectionStartType End;
  float X;
  float Y;
  bool SourceDone;
};

// Every row sits at (100, 200); the risk's stem is 40 long.
const SymbolEndCase kSymbolEnds[] = {
    {"ActSource", NPTNODE_ACT, false, NVPMConnection_SOURCE, 101, 225, false},
    {"ActSourceCompleted", NPTNODE_ACT, true, NVPMConnection_SOURCE, 101, 225, true},
    {"ActTarget", NPTNODE_ACT, true, NVPMConnection_TARGET, 102, 175, false},
    {"ActRiskEndIsTheTarget", NPTNODE_ACT, true, NVPMConnection_RISK, 102, 175, false},
    {"MilestoneSourceReached", NPTNODE_MILESTONE, true, NVPMConnection_SOURCE, 103, 230, true},
    {"MilestoneTarget", NPTNODE_MILESTONE, false, NVPMConnection_TARGET, 104, 170, false},
    {"ExtActSourceReady", NPTNODE_EXTACT, true, NVPMConnection_SOURCE, 105, 220, true},
    {"ExtActResolveEndIsTheTarget", NPTNODE_EXTACT, false, NVPMConnection_RESOLVE, 106, 180, false},
    {"RiskSourceResolvedOk", NPTNODE_DISCRISK, true, NVPMConnection_SOURCE, 175, 210, true},
    {"RiskSourceOpen", NPTNODE_DISCRISK, false, NVPMConnection_SOURCE, 175, 210, false},
    {"RiskTarget", NPTNODE_DISCRISK, false, NVPMConnection_TARGET, 107, 175, false},
    {"RiskEndMirrorsTheSource", NPTNODE_DISCRISK, false, NVPMConnection_RISK, 25, 210, false},
    {"RiskEndResolvedCountsDone", NPTNODE_DISCRISK, true, NVPMConnection_RISK, 25, 210, true},
    {"ResolveEndAtTheFootOfTheStem", NPTNODE_DISCRISK, false, NVPMConnection_RESOLVE, 107, 200 + 25 + 20 + 40,
     false},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from the fixture.
class NodePositionTest : public SymbolHelperTest, public ::testing::WithParamInterface<SymbolEndCase> {};

TEST_P(NodePositionTest, EndPointAndSourceDone) {
  const SymbolEndCase& c = GetParam();
  std::shared_ptr<INorvanePTNode> node;
  // What counts as done differs by kind: a completed status for an act, reached for a milestone,
  // ready for an external act, resolved for a risk. Each branch sets it on the row before Build.
  switch (c.Kind) {
    case NPTNODE_ACT: {
      auto row = plan->AddAct({.Project = Prj(), .Name = "A", .Status = c.Done ? ACTSTATUS_COMPLETED : ACTSTATUS_NORMAL,
                               .X = 100, .Y = 200});
      Build();
      node = ActNode(row);
      break;
    }
    case NPTNODE_MILESTONE: {
      auto row = plan->AddMilestone({.Project = Prj(), .Name = "M", .X = 100, .Y = 200});
      row->SetMilestoneReached(c.Done);
      Build();
      node = MilestoneNode(row);
      break;
    }
    case NPTNODE_EXTACT: {
      auto row = plan->AddExtAct({.Project = Prj(), .Name = "E", .Ready = c.Done, .X = 100, .Y = 200});
      Build();
      node = ExtActNode(row);
      break;
    }
    default: {
      auto row = plan->AddDiscRisk({.Project = Prj(), .Name = "R", .Resolved = c.Done, .X = 100, .Y = 200});
      Build();
      auto risk = RiskNode(row);
      // The stem length is set on the node, not on the row, so it has to follow Build. It moves
      // only the resolve end, whose expected Y includes these 40.
      risk->SetStemLength(40);
      node = risk;
      break;
    }
  }
  ASSERT_TRUE(node);
  // Starts at a point that no case expects, so an end the helper fails to set is noticed.
  TPointF point{-1, -1};
  bool done = false;
  NorvaneZephraSymbolHelper_GetNodePosition(node.get(), c.End, style_, point, done);
  EXPECT_FLOAT_EQ(point.X, c.X);
  EXPECT_FLOAT_EQ(point.Y, c.Y);
  EXPECT_EQ(done, c.SourceDone);
  // The flag is only ever raised.
  done = true;
  // Even ends that expect false, such as a target, must leave a true flag standing. A caller that
  // reuses the variable has to clear it before each call.
  NorvaneZephraSymbolHelper_GetNodePosition(node.get(), c.End, style_, point, done);
  EXPECT_TRUE(done);
}

INSTANTIATE_TEST_SUITE_P(Ends, NodePositionTest, ::testing::ValuesIn(kSymbolEnds),
                         [](const auto& info) { return std::string(info.param.Name); });

// Both calls share one point and one flag, so a change made by either shows up in the checks
// below: a project row has no connection ends, and a null node is accepted.
TEST_F(SymbolHelperTest, OtherNodesLeaveThePointAlone) {
  Build();
  TPointF point{9, 9};
  bool done = false;
  NorvaneZephraSymbolHelper_GetNodePosition(ProjectNode().get(), NVPMConnection_SOURCE, style_, point, done);
  NorvaneZephraSymbolHelper_GetNodePosition(nullptr, NVPMConnection_SOURCE, style_, point, done);
  EXPECT_EQ(point, (TPointF{9, 9}));
  EXPECT_FALSE(done);
}

TEST_F(SymbolHelperTest, StemReachesTheLowestSourceOfARiskResolvedDependency) {
  // The stem's top: 200 + 2 x 10 + 25 = 245.
  auto risk = plan->AddDiscRisk({.Project = Prj(), .Name = "R", .X = 100, .Y = 200});
  auto above = plan->AddAct({.Project = Prj(), .Name = "above", .X = 0, .Y = 100});  // source end 125
  auto below = plan->AddAct({.Project = Prj(), .Name = "below", .X = 0, .Y = 300});  // source end 325
  auto lower = plan->AddAct({.Project = Prj(), .Name = "lower", .X = 0, .Y = 400});  // source end 425
  plan->AddDependency(above, risk, {.TargetType = DEPENDENCY_RISKRESOLVED});
  // Its source end at 425 lies far below the stem's top, so a helper that counted ordinary
  // dependencies would give 180 instead of 0.
  auto plainDep = plan->AddDependency(lower, risk);  // an ordinary incoming dependency
  (void)plainDep;
  Build();
  auto node = RiskNode(risk);
  NorvaneZephraSymbolHelper_CalcDiscRiskStemLength(*node, style_);
  EXPECT_FLOAT_EQ(node->GetStemLength(), 0);  // only sources above the top

  // The deleted dependency starts lowest of all and would give 425 - 245 = 180; the expected 80
  // proves that it is skipped.
  auto deleted = plan->AddDependency(lower, risk, {.TargetType = DEPENDENCY_RISKRESOLVED});
  plan->AddDependency(below, risk, {.TargetType = DEPENDENCY_RISKRESOLVED});
  deleted->SetIsDeleted(true);
  // The new dependencies reach the tree only with another Build, and the node is then fetched
  // again instead of reusing the earlier one.
  Build();
  node = RiskNode(risk);
  node->SetStemLength(13);  // a length from before is replaced, not added to
  NorvaneZephraSymbolHelper_CalcDiscRiskStemLength(*node, style_);
  EXPECT_FLOAT_EQ(node->GetStemLength(), 325 - 245);
}

TEST_F(SymbolHelperTest, PersonSymbolsAreCentredAndSized) {
  // The test reads the vacant person's outline from the global style itself, so the configuration
  // must be initialised first.
  GlobalStyleConfig().CheckInit();
  auto person = plan->AddPerson({.Initials = "CD"});
  const auto ordinary = NorvaneZephraSymbolHelper_PersonPath(person.get());
  ASSERT_TRUE(ordinary.has_value());
  // The two outlines need different fill rules, and the vacant flag on the same person switches
  // between them.
  EXPECT_EQ(ordinary->fillRule(), Qt::WindingFill);
  person->SetVacant(true);
  const auto vacant = NorvaneZephraSymbolHelper_PersonPath(person.get());
  ASSERT_TRUE(vacant.has_value());
  EXPECT_EQ(vacant->fillRule(), Qt::OddEvenFill);
  // The vacant outline is the unit-box glyph scaled by 0.8 about the origin.
  const QRectF box = NorvaneZephraSymbolHelper_PathFromSvg(GlobalStyleConfig().UnassignedPersonShape).boundingRect();
  const QRectF scaled = vacant->boundingRect();
  EXPECT_NEAR(scaled.width(), 0.8 * box.width(), 1e-9);
  // The 0.5 is half of the unit box, taken off before scaling: a glyph that starts at 0 ends up at
  // 0.8 x (0 - 0.5) = -0.4.
  EXPECT_NEAR(scaled.left(), 0.8 * (box.left() - 0.5), 1e-9);
  EXPECT_FALSE(NorvaneZephraSymbolHelper_PersonPath(nullptr).has_value());
}

TEST_F(SymbolHelperTest, PersonColourIsTheIndexColourOrGreyForImaginary) {
  auto person = plan->AddPerson({.Initials = "EF"});
  person->SetColor(5);
  EXPECT_EQ(NorvaneZephraSymbolHelper_PersonColour(*person), ColorFromIndex(5, 0, 0.3, 0.5));
  // The colour index 5 is still set, so this also shows that the imaginary state wins over it.
  person->SetImaginary(true);
  EXPECT_EQ(NorvaneZephraSymbolHelper_PersonColour(*person), 0xA0808080U);
}

TEST(SymbolHelperPathTest, InterpolatablePairMapsEveryPoint) {
  QPainterPath path;
  path.moveTo(0, 0);
  path.lineTo(1, 0);
  path.cubicTo(1, 1, 0.5, 1, 0, 1);
  path.closeSubpath();
  // QTransform applies the last added operation first: (1, 0) is scaled to (2, 0) and then moved
  // to (12, 0). The other order would give 22.
  QTransform matrix;
  matrix.translate(10, 0);
  matrix.scale(2, 2);
  QPainterPath a;
  QPainterPath b;
  EXPECT_TRUE(NorvaneZephraSymbolHelper_MakeInterpolatablePathPair(path, matrix, a, b, Qt::OddEvenFill));
  EXPECT_EQ(a, path);
  EXPECT_EQ(b.elementCount(), path.elementCount());
  EXPECT_EQ(QPointF(b.elementAt(1)), QPointF(12, 0));
  EXPECT_EQ(b.fillRule(), Qt::OddEvenFill);
}

// Shapes keep lines and curves of length zero so that every shape of a kind has the same elements;
// the pair must keep them too, or A no longer matches its source and blends with nothing else.
TEST(SymbolHelperPathTest, InterpolatablePairKeepsSegmentsOfLengthZero) {
  QPainterPath path;
  path.moveTo(0, 0);
  path.cubicTo(0, -1, 1, -1, 1, 0);
  // A line to the point the path stands on (lineTo alone would drop it).
  path.lineTo(2, 0);
  // Moves the line's end from (2, 0) back to (1, 0), where the curve before it ended.
  path.setElementPositionAt(path.elementCount() - 1, 1, 0);
  path.cubicTo(1, 1, 0, 1, 0, 0);
  // One move, three elements for each of the two curves and one for the line make 8; a smaller
  // count would mean the zero-length line was lost and the test no longer covers it.
  ASSERT_EQ(path.elementCount(), 8);
  QPainterPath a;
  QPainterPath b;
  EXPECT_TRUE(NorvaneZephraSymbolHelper_MakeInterpolatablePathPair(path, QTransform::fromScale(3, 3), a, b,
                                                                   Qt::WindingFill));
  // Fatal checks, because the loop below reads a and b by the source's indices and must not run
  // past their ends.
  ASSERT_EQ(a.elementCount(), path.elementCount());
  ASSERT_EQ(b.elementCount(), path.elementCount());
  for (int i = 0; i < path.elementCount(); ++i) {
    // Adds the element's index to a failure message from this round.
    SCOPED_TRACE(i);
    EXPECT_EQ(a.elementAt(i).type, path.elementAt(i).type);
    EXPECT_EQ(QPointF(a.elementAt(i)), QPointF(path.elementAt(i)));
    EXPECT_EQ(QPointF(b.elementAt(i)), QPointF(path.elementAt(i)) * 3);
  }
  EXPECT_EQ(a.fillRule(), Qt::WindingFill);
}

// Both squares run in the same direction, so a winding fill would also fill the middle at (2, 2);
// only the even-odd rule leaves a hole there, while (0.5, 2) lies in the band between them. Bad
// data gives an empty path as a whole, not the part read before the error.
TEST(SymbolHelperPathTest, PathFromSvgUsesEvenOddAndSurvivesBadData) {
  const QPainterPath ring = NorvaneZephraSymbolHelper_PathFromSvg("M0,0 L4,0 L4,4 L0,4 Z M1,1 L3,1 L3,3 L1,3 Z");
  EXPECT_EQ(ring.fillRule(), Qt::OddEvenFill);
  EXPECT_FALSE(ring.contains(QPointF(2, 2)));
  EXPECT_TRUE(ring.contains(QPointF(0.5, 2)));
  EXPECT_TRUE(NorvaneZephraSymbolHelper_PathFromSvg("M0,0 L1,x").isEmpty());
}

}  // namespace
}  // namespace quillon::test
