// The appearance rules over the demo edition's sample portfolio: every symbol of every project in
// every size and colour mode, and one row of each kind walked through all of its states.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/board/BoardTestStyle.h"
#include "views/board/symbols/NVisualActAppearance.h"
#include "views/board/symbols/NVisualDiscRiskAppearance.h"
#include "views/board/symbols/NVisualExtActAppearance.h"
#include "views/board/symbols/NVisualMilestoneAppearance.h"
#include "views/board/scene/NVisualPlanModelTheme.h"

namespace quillon::test {
namespace {

// Asks the appearance functions for the looks of sample rows and checks them as plain values;
// nothing is painted. One test walks the whole tree and crosses five visual modes with five colour
// modes, while the others take single settings or the first live row of a kind, write a state into
// it and ask again. A look is computed from the row, a context built from node, registry and view,
// the style, the view and the interaction flags, so a changed row or view needs a new context.
// Rows are changed in place, which stays within one test because each test gets its own fixture.
constexpr TNVisualPlanModelMode kSampleModes[] = {NVPMMode_NORMAL, NVPMMode_SIZE, NVPMMode_UNCERTAINTY, NVPMMode_WORKLEFT,
                                            NVPMMode_PIE};
constexpr TNVisualPlanColorMode kSampleColourModes[] = {NVPCMode_NORMAL, NVPCMode_USER, NVPCMode_TIME, NVPCMode_CRITICALITY,
                                                  NVPCMode_BOTTLENECK};

// Asks only for finite numbers: a NaN or infinity in one field fails the rectangle, while a zero
// or negative width passes.
bool SampleRectFinite(const TNVisualRect& r) {
  return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

class BoardSampleSymbolsTest : public ::testing::Test {
 protected:
  // The settings are reached through a free function and outlive the fixture, so a value written
  // by one test would reach the next without this reset. The members below, theme and surface
  // included, are already built when it runs.
  void SetUp() override { InitSystemConfigDefaults(); }

  // Every activity, milestone, external activity and risk node below the projects.
  void ForEachSymbolNode(const std::function<void(INorvanePTNode&)>& visit) {
    // A named std::function, because the lambda has to call itself for the children.
    std::function<void(INorvanePTNode&)> walk = [&](INorvanePTNode& node) {
      const auto type = node.GetNodeType();
      // A match does not end the descent, so symbols below a symbol are visited too. Deleted rows
      // also reach the visitor; callers that want live rows must filter them.
      if (type == NPTNODE_ACT || type == NPTNODE_MILESTONE || type == NPTNODE_EXTACT || type == NPTNODE_DISCRISK) {
        visit(node);
      }
      TNorvanePTNodeList* children = nullptr;
      if (node.GetChildren(children) && children) {
        for (const auto& child : *children) walk(*child);
      }
    };
    walk(*station_.Tree());
  }
  template <typename NodeType>
  std::shared_ptr<NodeType> First(TNorvanePTNodeType type) {
    // The walk has no early exit, so `!found` is what keeps the first match, parents coming before
    // their children. A node that fails the cast leaves the pointer null and the search goes on;
    // without a match the result is null, hence the ASSERT in the callers.
    std::shared_ptr<NodeType> found;
    ForEachSymbolNode([&](INorvanePTNode& node) {
      if (!found && node.GetNodeType() == type && !node.GetNodeItem()->GetIsDeleted()) {
        found = std::dynamic_pointer_cast<NodeType>(node.shared_from_this());
      }
    });
    return found;
  }
  TNVisualViewSettings View(TNVisualPlanModelMode mode = NVPMMode_NORMAL,
                            TNVisualPlanColorMode colour = NVPCMode_NORMAL) const {
    TNVisualViewSettings view = BoardTestView(mode, colour);
    // Puts the view's centre at half the surface size, as BoardTestView is given only the two
    // modes.
    view.CenterX = surface_.Width / 2;
    view.CenterY = surface_.Height / 2;
    return view;
  }

  // Declared ahead of the station, so it is constructed before it and destroyed after it.
  DispatcherScope dispatcher_;
  SampleDataWorkstation station_;
  TNVisualPlanModelSurfaceParams surface_ = ReadNVisualPlanModelSurfaceParams();
  TNVisualPlanModelStyle style_ = ReadNVisualPlanModelTheme(false, "Mind").Style;
};

TEST_F(BoardSampleSymbolsTest, EverySymbolHasAFiniteLookInEveryMode) {
  std::set<TNorvanePTNodeType> kinds;
  int symbols = 0;
  ForEachSymbolNode([&](INorvanePTNode& node) {
    // Leaves only this node's visit; the walk still goes on to its children.
    if (node.GetNodeItem()->GetIsDeleted()) return;
    kinds.insert(node.GetNodeType());
    ++symbols;
    for (const auto mode : kSampleModes) {
      for (const auto colour : kSampleColourModes) {
        const TNVisualViewSettings view = View(mode, colour);
        const TNVisualSymbolContext context = MakeNVisualSymbolContext(node, station_.Registry(), view);
        // The loops make 25 combinations per symbol, so a failure has to name the node and both
        // modes to be found again.
        const std::string where = GetNodeDisplayName(&node) + " mode " + std::to_string(static_cast<int>(mode)) +
                                  " colour " + std::to_string(static_cast<int>(colour));
        if (auto* act = dynamic_cast<INorvanePTActNode*>(&node)) {
          // Activities are asked for in the selected state, the other kinds with default flags.
          const auto a = NVisualActAppearance(*act->GetActItem(), context, style_, view, {.Selected = true});
          EXPECT_FALSE(a.Hidden) << where;
          EXPECT_TRUE(std::isfinite(a.Circle.Diameter) && a.Circle.Diameter >= 0) << where;
          EXPECT_TRUE(std::isfinite(a.Circle.GradientRatio)) << where;
          EXPECT_TRUE(SampleRectFinite(a.Placement)) << where;
          EXPECT_EQ(a.Label.Text, act->GetActItem()->GetActName()) << where;
        } else if (auto* milestone = dynamic_cast<INorvanePTMilestoneNode*>(&node)) {
          const auto a = NVisualMilestoneAppearance(*milestone->GetMilestoneItem(), context, style_, view, {});
          EXPECT_TRUE(SampleRectFinite(a.Placement)) << where;
          // The shape key must also resolve to a non-empty text in the style, not merely be set.
          EXPECT_FALSE(NVisualShapeText(style_, a.Shape).empty()) << where;
          EXPECT_EQ(a.Label.Text, milestone->GetMilestoneItem()->GetMilestoneName()) << where;
        } else if (auto* ext = dynamic_cast<INorvanePTExtActivityNode*>(&node)) {
          const auto a = NVisualExtActAppearance(*ext->GetExtActivityItem(), context, style_, view, {});
          EXPECT_TRUE(SampleRectFinite(a.Placement)) << where;
          EXPECT_FALSE(NVisualShapeText(style_, a.Shape).empty()) << where;
        } else if (auto* risk = dynamic_cast<INorvanePTDiscRiskNode*>(&node)) {
          const auto a = NVisualDiscRiskAppearance(*risk->GetDiscRiskItem(), context, style_, view, {});
          EXPECT_TRUE(SampleRectFinite(a.Placement)) << where;
          // Both sides use the same formatting helper, so this pins that the look shows the row's
          // probability, not how the number is written.
          EXPECT_EQ(a.RiskText.Text, NVisualDiscRiskProbabilityText(risk->GetDiscRiskItem()->GetRiskProbability()));
        }
      }
    }
  });
  // Guards against an empty pass: with no symbols visited, the checks inside the lambda would
  // never run. The set below likewise demands that all four kinds occur.
  EXPECT_GT(symbols, 10);
  EXPECT_EQ(kinds, (std::set{NPTNODE_ACT, NPTNODE_MILESTONE, NPTNODE_EXTACT, NPTNODE_DISCRISK}));
}

TEST_F(BoardSampleSymbolsTest, ReferenceSizeComesFromTheSystemSettings) {
  EXPECT_EQ(NVisualActivityReferenceSize(), 40);
  // Read again after the write, so the size has to follow the setting and may not be cached from
  // the first call.
  SystemConfigValue(NSCV_ActivityReferenceSize).ValueAsInt = 12;
  EXPECT_EQ(NVisualActivityReferenceSize(), 12);
  // The checks above are EXPECTs, so this reset is reached even when one of them fails.
  InitSystemConfigDefaults();
}

TEST_F(BoardSampleSymbolsTest, ActivityThroughEveryStatusAndMode) {
  auto node = First<INorvanePTActNode>(NPTNODE_ACT);
  ASSERT_TRUE(node);
  auto& row = *node->GetActItem();
  for (const auto status :
       {ACTSTATUS_NORMAL, ACTSTATUS_COMPLETED, ACTSTATUS_COMPLEBUTRISK, ACTSTATUS_ONGOING, ACTSTATUS_HIDDEN}) {
    row.SetStatus(status);
    for (const auto mode : kSampleModes) {
      const auto view = View(mode);
      const auto a = NVisualActAppearance(row, MakeNVisualSymbolContext(*node, station_.Registry(), view), style_,
                                          view, {});
      // The ongoing mark follows the status alone, whereas the triangle needs both the
      // completed-but-risk status and the normal mode: the same row in pie mode has none.
      EXPECT_EQ(a.Ongoing.Visible, status == ACTSTATUS_ONGOING);
      EXPECT_EQ(a.Triangle.Visible, status == ACTSTATUS_COMPLEBUTRISK && mode == NVPMMode_NORMAL);
      const bool completed = status == ACTSTATUS_COMPLETED || status == ACTSTATUS_COMPLEBUTRISK;
      EXPECT_EQ(a.Label.Colour, completed ? style_.FontColorDone : style_.FontColor);
    }
  }
}

TEST_F(BoardSampleSymbolsTest, ActivityWhosePersonIsMissingKeepsTheDefaultColour) {
  auto node = First<INorvanePTActNode>(NPTNODE_ACT);
  ASSERT_TRUE(node);
  const auto view = View(NVPMMode_NORMAL, NVPCMode_USER);
  // Neither id may resolve to a person; the null check on the context confirms that before the
  // fallback colour is judged.
  for (const int32_t developer : {0, 987654}) {
    node->GetActItem()->SetDeveloperId(developer);
    const auto context = MakeNVisualSymbolContext(*node, station_.Registry(), view);
    EXPECT_EQ(context.Person, nullptr);
    const auto a = NVisualActAppearance(*node->GetActItem(), context, style_, view, {});
    EXPECT_EQ(a.Colour, style_.DefaultColor) << developer;
    EXPECT_EQ(a.Label.Text, node->GetActItem()->GetActName());
  }
}

TEST_F(BoardSampleSymbolsTest, MilestoneThroughItsKinds) {
  auto node = First<INorvanePTMilestoneNode>(NPTNODE_MILESTONE);
  ASSERT_TRUE(node);
  auto& row = *node->GetMilestoneItem();
  const auto view = View();
  // Builds a new context on each call and holds the row by reference, so every setter between two
  // calls shows in the next look.
  const auto look = [&] {
    return NVisualMilestoneAppearance(row, MakeNVisualSymbolContext(*node, station_.Registry(), view), style_, view,
                                      {});
  };
  // The states build on one another from here on: a flag that is not cleared before the next step
  // stays set and can decide the following shape.
  row.SetStartpoint(true);
  EXPECT_EQ(look().Shape, TNVisualShapeKey::StartPoint);
  row.SetStartpoint(false);
  row.SetPriopoint(true);
  EXPECT_TRUE(look().Layer4->Visible);
  row.SetPriopoint(false);
  row.SetMilestoneReached(false);
  row.SetTollgate(true);
  row.SetTollgatePassed(true);
  EXPECT_EQ(look().Layer2.Shape, TNVisualShapeKey::MilestoneCheckShape2);
  row.SetTollgate(false);
  row.SetDeadline(true);
  // Dates count in days and are compared as whole days here. With Now at 45000.6 the deadline is
  // 44999 and missed; below it becomes 45010 with completion expected on 45012, two days too late,
  // which gives the risk shape.
  row.SetDeadlineDate(std::floor(view.Now) - 1);
  EXPECT_EQ(look().Shape, TNVisualShapeKey::MilestoneMissedDeadlineShape);
  row.SetDeadlineDate(std::floor(view.Now) + 10);
  row.SetDateDone_Exp(std::floor(view.Now) + 12);
  EXPECT_EQ(look().Shape, TNVisualShapeKey::MilestoneRiskShape);
  // The late expected date is still in the row, so this also shows that a reached milestone takes
  // precedence over the risk.
  row.SetMilestoneReached(true);
  EXPECT_EQ(look().Shape, TNVisualShapeKey::MilestoneDoneShape);
}

TEST_F(BoardSampleSymbolsTest, RiskAndExternalActivityThroughTheirStates) {
  auto risk = First<INorvanePTDiscRiskNode>(NPTNODE_DISCRISK);
  auto ext = First<INorvanePTExtActivityNode>(NPTNODE_EXTACT);
  ASSERT_TRUE(risk && ext);
  const auto view = View();
  auto& riskRow = *risk->GetDiscRiskItem();
  const auto riskLook = [&] {
    return NVisualDiscRiskAppearance(riskRow, MakeNVisualSymbolContext(*risk, station_.Registry(), view), style_,
                                     view, {});
  };
  riskRow.SetRiskResolved(false);
  EXPECT_TRUE(riskLook().RiskText.Visible);
  riskRow.SetRiskResolved(true);
  // The result counts only once the risk is resolved: false means it did not strike and gives the
  // OK shape, true gives the failed one.
  riskRow.SetRiskResult(false);
  EXPECT_EQ(riskLook().Layer2.Shape, TNVisualShapeKey::DiscRiskOKShape1);
  riskRow.SetRiskResult(true);
  EXPECT_EQ(riskLook().Layer2.Shape, TNVisualShapeKey::DiscRiskFailShape1);

  auto& extRow = *ext->GetExtActivityItem();
  const auto extLook = [&] {
    return NVisualExtActAppearance(extRow, MakeNVisualSymbolContext(*ext, station_.Registry(), view), style_, view,
                                   {});
  };
  extRow.SetReady(false);
  // A start date of 0 stands for no date, so the row waits instead of being late since day zero.
  extRow.SetStartDate(0);
  EXPECT_EQ(extLook().State, TNVisualExtActState::Waiting);
  extRow.SetStartDate(view.Now - 3);
  EXPECT_EQ(extLook().State, TNVisualExtActState::Late);
  // The start date still lies three days back, so readiness has to win over lateness.
  extRow.SetReady(true);
  EXPECT_EQ(extLook().State, TNVisualExtActState::Ready);
}

}  // namespace
}  // namespace quillon::test
