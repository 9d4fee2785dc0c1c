/*
 * Checks which items turn from a faint colour to an opaque one once an item, a person or a group
 * is set as the highlight. Each test sets a highlight on the fixture's one highlighter and then
 * asks Lit about single items, which goes through CheckForHighlight. A new highlight replaces the
 * one before, so a test can set several in a row. The last tests cover the repainting of
 * registered widgets and the instance shared by the program.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <memory>

#include "model/tree/TreeTestSupport.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

namespace quillon::test {
namespace {

// Both constants share the same RGB bytes and differ only in the top byte, the alpha: 0x40 against
// 0xFF. A lit item therefore keeps its hue and loses its transparency.
constexpr uint32_t kHighlightFaint = 0x40123456;
constexpr uint32_t kHighlightOpaque = 0xFF123456;

// Counts the paint events it receives.
class HighlightPaintCounter final : public QWidget {
 public:
  int Paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++Paints; }
};

class HighlightTest : public treetest::TreeTest {
 protected:
  // True only for the exact opaque colour, so a result with altered RGB bytes counts as not lit,
  // just like an unchanged one.
  bool Lit(const std::shared_ptr<INorvaneDataItem>& item) const {
    return highlight_.CheckForHighlight(item.get(), kHighlightFaint) == kHighlightOpaque;
  }
  TNorvaneZephraSymbolHelper_Highlight highlight_;
};

TEST_F(HighlightTest, NothingHighlightedLeavesEveryColour) {
  auto act = Act("A");
  EXPECT_EQ(highlight_.CheckForHighlight(act.get(), kHighlightFaint), kHighlightFaint);
  highlight_.SetHighlightItem(act);
  // A null item is accepted even while a highlight is set, and gets its colour back unchanged.
  EXPECT_EQ(highlight_.CheckForHighlight(nullptr, kHighlightFaint), kHighlightFaint);
  highlight_.Clear();
  EXPECT_FALSE(Lit(act));
}

// The person is linked through a different field for each kind of item: Developer for the
// activity, Manager for the external activity and the risk, TollAuthority for the milestone.
TEST_F(HighlightTest, PersonLightsTheirWorkAndTollgatesOnly) {
  auto other = plan->AddPerson({.Initials = "XY"});
  auto act = Act("A");  // developer dev
  auto foreign = plan->AddAct({.Project = Prj(), .Name = "B", .Developer = other->GetPersonID()});
  auto ext = plan->AddExtAct({.Project = Prj(), .Name = "E", .Manager = dev->GetPersonID()});
  auto risk = plan->AddDiscRisk({.Project = Prj(), .Name = "R", .Manager = dev->GetPersonID()});
  auto tollgate = plan->AddMilestone(
      {.Project = Prj(), .Name = "T", .Tollgate = true, .TollAuthority = dev->GetPersonID()});
  // Same authority as the tollgate but without the Tollgate flag, so the authority alone must not
  // light it.
  auto notTollgate = plan->AddMilestone({.Project = Prj(), .Name = "N", .TollAuthority = dev->GetPersonID()});
  highlight_.SetHighlightItem(dev);
  EXPECT_TRUE(Lit(act));
  EXPECT_FALSE(Lit(foreign));
  EXPECT_TRUE(Lit(ext));
  EXPECT_TRUE(Lit(risk));
  EXPECT_TRUE(Lit(tollgate));
  EXPECT_FALSE(Lit(notTollgate));
  EXPECT_TRUE(Lit(dev));
  EXPECT_FALSE(Lit(other));
  // And the other way round: an activity lights its person.
  highlight_.SetHighlightItem(act);
  EXPECT_TRUE(Lit(dev));
  EXPECT_TRUE(Lit(act));
  EXPECT_FALSE(Lit(foreign));
}

TEST_F(HighlightTest, GroupLightsItsSubGroupsAndWhatHangsInThem) {
  auto top = plan->AddGroup({.Project = Prj(), .Name = "Top"});
  auto sub = plan->AddGroup({.Project = Prj(), .Parent = top->GetActGrpId(), .Name = "Sub"});
  auto outside = plan->AddGroup({.Project = Prj(), .Name = "Outside"});
  auto deep = Act("deep", 8, sub->GetActGrpId());
  auto away = Act("away", 8, outside->GetActGrpId());
  auto milestone = plan->AddMilestone({.Project = Prj(), .Group = sub->GetActGrpId(), .Name = "M"});
  Build();
  highlight_.SetHighlightActGroupNode(*GroupNode(top));
  // The set holds the sub-group's ID too, although only the top group's node was passed in. Items
  // in the sub-group light up through that ID.
  EXPECT_EQ(highlight_.ActGroupIDs(), (std::set{top->GetActGrpId(), sub->GetActGrpId()}));
  EXPECT_TRUE(Lit(deep));
  EXPECT_TRUE(Lit(milestone));
  EXPECT_TRUE(Lit(sub));
  EXPECT_TRUE(Lit(top));
  EXPECT_FALSE(Lit(away));
  EXPECT_FALSE(Lit(outside));
  // A single item forgets the group.
  highlight_.SetHighlightItem(deep);
  EXPECT_TRUE(highlight_.ActGroupIDs().empty());
  EXPECT_TRUE(Lit(sub));  // the item's own group
  EXPECT_FALSE(Lit(top));
}

TEST_F(HighlightTest, BurstOfChangesRepaintsEachListenerOnceAndSkipsDeadOnes) {
  HighlightPaintCounter first;
  auto second = std::make_unique<HighlightPaintCounter>();
  first.show();
  second->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
  QTest::qWait(50);  // the first paints after showing are not the highlight's
  // The counter starts from zero only after the window has settled, so the final count holds
  // nothing but repaints caused by the highlight.
  first.Paints = 0;
  highlight_.AddRedrawListener(&first);
  highlight_.AddRedrawListener(second.get());
  second.reset();  // gone without unregistering
  auto act = Act("A");
  // Three changes follow each other without a return to the event loop, which is what lets them
  // end in a single paint.
  highlight_.SetHighlightItem(act);
  highlight_.Clear();
  highlight_.SetHighlightItem(dev);
  EXPECT_TRUE(QTest::qWaitFor([&] { return first.Paints > 0; }, 20000));
  // The wait above ends at the first paint. This extra time lets a second one arrive, without
  // which the count of 1 would prove little.
  QTest::qWait(60);
  EXPECT_EQ(first.Paints, 1);
  highlight_.RemoveRedrawListener(&first);
  highlight_.Clear();
  // The highlight changed once more after the widget was removed, so a count still at 1 shows that
  // removal took effect.
  QTest::qWait(60);
  EXPECT_EQ(first.Paints, 1);
}

TEST(HighlightSingletonTest, OneInstanceForTheProgram) {
  EXPECT_EQ(&ZephraSymbolHighlight(), &ZephraSymbolHighlight());
}

}  // namespace
}  // namespace quillon::test
