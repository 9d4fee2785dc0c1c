// Which icon a tree row shows for its node's kind and state, on the fixed clock of the row plan
// (Wednesday 2026-03-04 10:00).

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "views/tree/NorvaneTreeViewIcons.h"
#include "views/tree/support/TreeRowTestPlan.h"

namespace quillon {
namespace {

// Checks which icon a tree node gets, and that the icon store can draw the icons rows may show. A
// table of cases names a node in the sample plan, an optional change to it and the expected icon;
// every case builds its own plan, applies the change through the node's item and asks for the icon
// at the plan's fixed time. Separate tests cover nodes without a case in the table, a null node,
// and the agreement between the icon enumeration and the picture list, where an enumeration value
// doubles as the picture's index.
template <class Item>
Item& TreeItemOf(test::TreeRowTestPlan& Plan, const char* Name) {
  // Casting to a reference throws std::bad_cast if the node holds another kind of item, so a case
  // with the wrong type fails at once.
  return dynamic_cast<Item&>(*Plan.Node(Name)->GetNodeItem());
}

struct IconCase {
  // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* Name;
  const char* Node;
  std::function<void(test::TreeRowTestPlan&)> Change;  // may be empty
  TNorvane_TreeViewIcons Expected;
};

class TreeViewIcon : public ::testing::TestWithParam<IconCase> {};

TEST_P(TreeViewIcon, FollowsKindAndState) {
  const IconCase& c = GetParam();
  // Built anew for each case, because Change alters its items and the next case expects the
  // untouched plan.
  test::TreeRowTestPlan plan;
  // An empty function means the node is tested as the plan made it; calling it would throw
  // std::bad_function_call.
  if (c.Change) c.Change(plan);
  EXPECT_EQ(NorvaneTreeViewIcons_IconForNode(plan.Node(c.Node).get(), plan.Context.Now), c.Expected);
}

using TreePlan = test::TreeRowTestPlan;
// Alpha starts out active, as the ActiveProject case shows, so the planned, done, ongoing and
// closed cases differ from it in this one value.
void SetAlphaStatus(TreePlan& P, TNorvaneProjectStatus S) {
  TreeItemOf<INorvaneProjectsItem>(P, "Alpha").SetPrjStatus(S);
}

// Rows without a change show the plan's starting state, and the others alter as little as possible
// from there. The warning cases also fix precedence: Shipped shows completed by itself, but a
// scheduler error of 1 turns it into the warning icon.
INSTANTIATE_TEST_SUITE_P(
    Nodes, TreeViewIcon,
    ::testing::Values(
        IconCase{"Category", "Products", {}, TVI_CATEGORY}, IconCase{"ActiveProject", "Alpha", {}, TVI_PROJECT_ACTIVE},
        IconCase{"IdeaProject", "Idea", {}, TVI_PROJECT_IDEA},
        IconCase{"PausedProject", "Gamma", {}, TVI_PROJECT_PAUSED},
        IconCase{"PlannedProject", "Alpha", [](TreePlan& p) { SetAlphaStatus(p, PRJSTATUS_PLANNED); },
                 TVI_PROJECT_PLANNED},
        IconCase{"DoneProject", "Alpha", [](TreePlan& p) { SetAlphaStatus(p, PRJSTATUS_DONE); }, TVI_PROJECT_DONE},
        IconCase{"OngoingProject", "Alpha", [](TreePlan& p) { SetAlphaStatus(p, PRJSTATUS_ONGOING); },
                 TVI_PROJECT_ONGOING},
        IconCase{"ClosedProject", "Alpha", [](TreePlan& p) { SetAlphaStatus(p, PRJSTATUS_CLOSED); },
                 TVI_PROJECT_CLOSED},
        IconCase{"ProjectWithWarning", "Alpha",
                 [](TreePlan& p) { TreeItemOf<INorvaneProjectsItem>(p, "Alpha").SetSchedulerError(2); },
                 TVI_PROJECT_WARNING},
        IconCase{"Group", "Build", {}, TVI_GROUP},
        IconCase{"GroupWithWarning", "Build",
                 [](TreePlan& p) { TreeItemOf<INorvaneActGroupsItem>(p, "Build").SetSchedulerError(1); },
                 TVI_GROUP_WARNING},
        IconCase{"NormalActivity", "Design", {}, TVI_ACT_NORMAL},
        IconCase{"CompletedActivity", "Shipped", {}, TVI_ACT_COMPLETED},
        IconCase{"CompletedButRiskActivity", "Patched", {}, TVI_ACT_COMPLEBUTRISK},
        IconCase{"OngoingActivity", "Support", {}, TVI_ACT_ONGOING},
        IconCase{"HiddenActivity", "Design",
                 [](TreePlan& p) { TreeItemOf<INorvaneActItem>(p, "Design").SetStatus(ACTSTATUS_HIDDEN); },
                 TVI_ACT_HIDDEN},
        IconCase{"ActivityWithWarning", "Shipped",
                 [](TreePlan& p) { TreeItemOf<INorvaneActItem>(p, "Shipped").SetSchedulerError(1); }, TVI_ACT_WARNING},
        IconCase{"StartPointWaiting", "Kickoff", {}, TVI_STARTPOINT_WAIT},
        IconCase{"StartPointReached", "Kickoff",
                 [](TreePlan& p) { TreeItemOf<INorvaneMilestonesItem>(p, "Kickoff").SetMilestoneReached(true); },
                 TVI_STARTPOINT_PASSED},
        IconCase{"DeadlineAhead", "Gate", {}, TVI_DEADLINE},
        // The deadline is the start of its day: at 10:00 on the day it is late.
        IconCase{"DeadlineToday", "Gate",
                 [](TreePlan& p) { TreeItemOf<INorvaneMilestonesItem>(p, "Gate").SetDeadlineDate(test::TreeDay(4)); },
                 TVI_DEADLINE_LATE},
        IconCase{"DeadlineReached", "Gate",
                 [](TreePlan& p) {
                   auto& gate = TreeItemOf<INorvaneMilestonesItem>(p, "Gate");
                   // 1 March is before the plan's clock of 4 March, so this deadline would count
                   // as late if it were not reached; the case shows that reached wins.
                   gate.SetDeadlineDate(test::TreeDay(1));
                   gate.SetMilestoneReached(true);
                 },
                 TVI_DEADLINE_REACHED},
        IconCase{"TollgateReachedAwaitingApproval", "Review", {}, TVI_TOLLGATE_WAITOK},
        IconCase{"TollgatePassedNotReached", "Review",
                 [](TreePlan& p) {
                   // Review starts reached but not passed. Clearing one flag and setting the other
                   // gives the checked icon, and the cases around this one cover the remaining
                   // combinations of the two flags.
                   auto& review = TreeItemOf<INorvaneMilestonesItem>(p, "Review");
                   review.SetMilestoneReached(false);
                   review.SetTollgatePassed(true);
                 },
                 TVI_TOLLGATE_CHECKED},
        IconCase{"TollgateReachedAndPassed", "Review",
                 [](TreePlan& p) { TreeItemOf<INorvaneMilestonesItem>(p, "Review").SetTollgatePassed(true); },
                 TVI_TOLLGATE_REACHED},
        IconCase{"TollgateOpen", "Review",
                 [](TreePlan& p) { TreeItemOf<INorvaneMilestonesItem>(p, "Review").SetMilestoneReached(false); },
                 TVI_TOLLGATE},
        IconCase{"PlainMilestone", "Far", {}, TVI_MILESTONE},
        IconCase{"PlainMilestoneReached", "Far",
                 [](TreePlan& p) { TreeItemOf<INorvaneMilestonesItem>(p, "Far").SetMilestoneReached(true); },
                 TVI_MILESTONE_REACHED},
        IconCase{"ExternalNotStarted", "Supplier", {}, TVI_EXTACT},
        IconCase{"ExternalStartedYesterday", "Supplier",
                 [](TreePlan& p) { TreeItemOf<INorvaneExtActivityItem>(p, "Supplier").SetStartDate(test::TreeDay(3)); },
                 TVI_EXTACT_STARTED},
        IconCase{"ExternalStartingTomorrow", "Supplier",
                 [](TreePlan& p) { TreeItemOf<INorvaneExtActivityItem>(p, "Supplier").SetStartDate(test::TreeDay(5)); },
                 TVI_EXTACT},
        IconCase{"ExternalReady", "Delivered",
                 [](TreePlan& p) { TreeItemOf<INorvaneExtActivityItem>(p, "Delivered").SetSchedulerError(0); },
                 TVI_EXTACT_DONE},
        IconCase{"ExternalReadyWithWarning", "Delivered", {}, TVI_EXTACT_WARNING},
        IconCase{"RiskOpen", "Storm", {}, TVI_DISCRISK}, IconCase{"RiskFailed", "Flood", {}, TVI_DISCRISK_FAILED},
        IconCase{"RiskResolved", "Sun", {}, TVI_DISCRISK_RESOLVED}),
    [](const auto& info) { return std::string(info.param.Name); });

// The table's tests run under the name Nodes/TreeViewIcon, so this plain test can share the suite
// name without sharing their fixture.
TEST(TreeViewIcon, PersonWorkTypeAndNoNode) {
  test::TreeRowTestPlan plan;
  EXPECT_EQ(NorvaneTreeViewIcons_IconForNode(plan.PersonRow->Node().get(), plan.Context.Now), TVI_PERSON);
  EXPECT_EQ(NorvaneTreeViewIcons_IconForNode(plan.WorkTypeRow->Node().get(), plan.Context.Now), TVI_WORKTYPE);
  // A row without a node is valid input and gives TVI_NONE.
  EXPECT_EQ(NorvaneTreeViewIcons_IconForNode(nullptr, plan.Context.Now), TVI_NONE);
  // The kinds keep the places of the icon list.
  EXPECT_EQ(static_cast<int>(TVI_EXTACT), 42);
  // TVI_END is itself the last entry of the list, so the count includes it and is one more than
  // its value.
  EXPECT_EQ(static_cast<int>(TVI_END), NorvaneTreeViewIconCount - 1);
}

}  // namespace
}  // namespace quillon

#include "widgets/TNorvaneIconStore.h"

namespace quillon {
namespace {

TEST(TreeViewIcon, EveryKindARowCanShowHasAPictureInTheStore) {
  const QString list = QString::fromLatin1(NorvaneTreeViewIconList);
  EXPECT_EQ(TNorvaneIconStore::Instance().Count(list), NorvaneTreeViewIconCount);
  // These values are exempt from the picture check below, though they still take up places in the
  // list, and removing one would shift the index of those after it.
  const std::set<TNorvane_TreeViewIcons> neverChosen{
      TVI_NONE,     TVI_OLD_EXTACT,   TVI_OLD_EXTACT_STARTED, TVI_OLD_EXTACT_DONE, TVI_DEPENDENCY,
      TVI_CALENDAR, TVI_OLD_DISCRISK, TVI_OLD_DISKRISKFAILED, TVI_OLD_DISKRISKOK,  TVI_END};
  for (int kind = 0; kind < NorvaneTreeViewIconCount; ++kind) {
    if (neverChosen.count(static_cast<TNorvane_TreeViewIcons>(kind)) != 0) continue;
    const QPixmap picture = TNorvaneIconStore::Instance().Pixmap(list, kind, QSize(16, 16));
    // Stops at the first missing picture and names its index, since a null pixmap has no pixels to
    // look at.
    ASSERT_FALSE(picture.isNull()) << kind;
    // Something is drawn: not every pixel is transparent.
    const QImage image = picture.toImage();
    // Both loops stop once this is true. That is needed because every pixel overwrites the value,
    // and a later transparent one would set it back to false.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
      for (int x = 0; x < image.width() && !drawn; ++x) drawn = qAlpha(image.pixel(x, y)) != 0;
    EXPECT_TRUE(drawn) << kind;
  }
}

}  // namespace
}  // namespace quillon
