// The node kinds, ids, parents, name paths, visibility, need-to-know, deletion, activity
// numbering inside groups, the activity name prefix and the project's board geometry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ScenarioMode.h"
#include "TreeTestSupport.h"

namespace quillon::treetest {
namespace {

using NodesTest = TreeTest;

// A node's id is taken from the row it wraps. The root wraps no row, so it answers 0, and so does
// any bare node built with a null row, even one whose kind normally has a row, such as an
// activity.
TEST_F(NodesTest, NodeIdIsZeroForRootForNodesWithoutRowAndForEmpty) {
  Build();
  EXPECT_EQ(tree->GetNodeId(), 0);
  EXPECT_EQ(std::make_shared<TNorvanePTNode>(NPTNODE_EMPTY, nullptr, nullptr)->GetNodeId(), 0);
  EXPECT_EQ(std::make_shared<TNorvanePTNode>(NPTNODE_ACT, nullptr, nullptr)->GetNodeId(), 0);
  // An hour-cost node has no class of its own but answers its row's id.
  auto cost = plan->AddHourCost({.HourCost = 50, .Id = 7});
  EXPECT_EQ(std::make_shared<TNorvanePTNode>(NPTNODE_HOURCOST, cost, nullptr)->GetNodeId(), 7);
}

TEST_F(NodesTest, GetParentOfTheRootAnswersEmptyAndLeavesItsArgument) {
  Build();
  // GetParent takes this pointer by reference and writes the parent into it. Starting from a real
  // node instead of null makes the difference between "left alone" and "reset to null" visible for
  // the root.
  std::shared_ptr<INorvanePTNode> node = ProjectNode();
  const INorvanePTNode* before = node.get();
  EXPECT_EQ(tree->GetParent(node), NPTNODE_EMPTY);
  EXPECT_EQ(node.get(), before);
  // For a node below the root the same call returns the parent's kind and overwrites the argument,
  // so from here on the variable holds the category node instead of the project node.
  EXPECT_EQ(ProjectNode()->GetParent(node), NPTNODE_CATEGORY);
  EXPECT_EQ(node->GetNodeId(), category->GetCategoryId());
}

TEST_F(NodesTest, IsSameComparesKindAndId) {
  auto act = Act("A");
  // The milestone is given the activity's id on purpose. The two nodes then differ only in kind,
  // so a comparison by id alone would wrongly call them the same.
  auto milestone = plan->AddMilestone({.Project = Prj(), .Name = "M", .Id = act->GetActId()});
  Build();
  EXPECT_FALSE(ActNode(act)->IsSame(static_cast<const INorvanePTNode*>(nullptr)));
  EXPECT_FALSE(ActNode(act)->IsSame(MilestoneNode(milestone).get()));
  // This is a second node object over the same row, outside the tree. It has to count as the same,
  // because identity rests on kind and id and not on the node's address.
  auto other = std::make_shared<TNorvanePTActNode>(act, nullptr);
  EXPECT_TRUE(ActNode(act)->IsSame(other.get()));
}

TEST_F(NodesTest, PersonAndWorkTypeNodesHaveNoChildListAndNoDictionary) {
  auto person = std::make_shared<TNorvanePTPersonNode>(dev);
  // The value 1 is a marker that is only compared and must not be dereferenced. It proves that
  // GetChildren sets the caller's pointer to null when it answers false, so callers don't keep a
  // stale list.
  TNorvanePTNodeList* list = reinterpret_cast<TNorvanePTNodeList*>(1);
  EXPECT_FALSE(person->GetChildren(list));
  EXPECT_EQ(list, nullptr);
  TNorvanePTObjectsDictionary* dictionary = nullptr;
  EXPECT_FALSE(person->GetObjectsCollection(dictionary));
  EXPECT_EQ(person->GetNodeId(), dev->GetPersonID());
  auto workType = std::make_shared<TNorvanePTWorkTypeNode>(plan->AddWorkType({.Name = "Design", .Id = 3}));
  EXPECT_EQ(workType->GetNodeId(), 3);
  EXPECT_FALSE(workType->GetChildren(list));
  EXPECT_TRUE(person->TargetDependenciesList().empty());
}

TEST_F(NodesTest, NamePathsOfTheWorkedExample) {
  auto g0 = plan->AddGroup({.Project = Prj(), .Name = "G0"});
  auto g1 = plan->AddGroup({.Project = Prj(), .Parent = g0->GetActGrpId(), .Name = "G1"});
  auto design = Act("Design", 8, g1->GetActGrpId());
  auto other = Act("Other");
  auto dep = plan->AddDependency(other, design);
  Build();
  // The path starts at the project and leaves the category out. For an activity the flag decides
  // whether its own name closes the path.
  EXPECT_EQ(ActNode(design)->GetNamePath(true), "P - G0 - G1 - Design");
  EXPECT_EQ(ActNode(design)->GetNamePath(false), "P - G0 - G1");
  // A group gives its ancestors' names with either flag value, so G1 yields "P - G0" both times.
  // Code that needs the group's own name has to append it.
  EXPECT_EQ(GroupNode(g1)->GetNamePath(true), "P - G0");
  EXPECT_EQ(GroupNode(g1)->GetNamePath(false), "P - G0");
  EXPECT_EQ(ProjectNode()->GetNamePath(true), "");
  EXPECT_EQ(ProjectNode()->GetNamePath(false), "");
  EXPECT_EQ(DepNode(dep)->GetNamePath(true), "P");
  // A category is the reverse of a group: true yields its own name and false an empty path.
  EXPECT_EQ(Find(NPTNODE_CATEGORY, category->GetCategoryId())->GetNamePath(true), "Products");
  EXPECT_EQ(Find(NPTNODE_CATEGORY, category->GetCategoryId())->GetNamePath(false), "");
}

// All flags default to false, so a case spells out only what makes it special. Name becomes part
// of the generated test name, which googletest requires to be unique and made of letters and
// digits.
struct TVisibilityCase {
  std::string Name;
  TNorvaneProjectVisibility Visibility;
  bool NoPerson = false;
  bool Admin = false;
  bool IsProjectAdministrator = false;
  bool Regular = false;
  bool DevelopsAnActivity = false;
  bool Visible = false;
};

// TreeTest already derives from the googletest base, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class VisibilityTest : public TreeTest, public ::testing::WithParamInterface<TVisibilityCase> {};

TEST_P(VisibilityTest, FirstMatchingRuleWins) {
  const TVisibilityCase& c = GetParam();
  auto viewer = plan->AddPerson({.Initials = "V", .Regular = c.Regular, .Admin = c.Admin});
  project->SetVisibility(c.Visibility);
  // Without this flag the project keeps the administrator it got from the fixture, so the viewer
  // has no special standing in it.
  if (c.IsProjectAdministrator) project->SetAdministrator(viewer->GetPersonID());
  // The activity exists in every case and only its developer changes. The hidden cases thus also
  // show that somebody else's activity does not make the project visible to the viewer.
  plan->AddAct({.Project = Prj(), .Name = "A",
                .Developer = c.DevelopsAnActivity ? viewer->GetPersonID() : dev->GetPersonID()});
  Build();
  // A null viewer stands for "no person to check against" and sees the project even under the
  // strictest setting of the table.
  EXPECT_EQ(ProjectNode()->IsVisibleTo(c.NoPerson ? nullptr : viewer.get()), c.Visible);
}

// Read as rules, the admin setting admits administrators and the project's own administrator but
// not its developers. The regulars setting admits a regular or a developer of the project.
// Need-to-know admits a developer, while being a regular is not enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisibilityTest,
    ::testing::Values(
        TVisibilityCase{.Name = "NoPerson", .Visibility = PRJVISIBILITY_ADMIN, .NoPerson = true, .Visible = true},
        TVisibilityCase{.Name = "All", .Visibility = PRJVISIBILITY_ALL, .Visible = true},
        TVisibilityCase{.Name = "Administrator", .Visibility = PRJVISIBILITY_ADMIN, .Admin = true, .Visible = true},
        TVisibilityCase{.Name = "ProjectAdministrator", .Visibility = PRJVISIBILITY_ADMIN,
                        .IsProjectAdministrator = true, .Visible = true},
        TVisibilityCase{.Name = "AdminOnlyHidesADeveloper", .Visibility = PRJVISIBILITY_ADMIN, .Regular = true,
                        .DevelopsAnActivity = true, .Visible = false},
        TVisibilityCase{.Name = "RegularsShowARegular", .Visibility = PRJVISIBILITY_REGULARS, .Regular = true,
                        .Visible = true},
        TVisibilityCase{.Name = "RegularsHideAStranger", .Visibility = PRJVISIBILITY_REGULARS, .Visible = false},
        TVisibilityCase{.Name = "RegularsShowADeveloper", .Visibility = PRJVISIBILITY_REGULARS,
                        .DevelopsAnActivity = true, .Visible = true},
        TVisibilityCase{.Name = "NeedToKnowShowsADeveloper", .Visibility = PRJVISIBILITY_NEEDTOKNOW,
                        .DevelopsAnActivity = true, .Visible = true},
        TVisibilityCase{.Name = "NeedToKnowHidesARegular", .Visibility = PRJVISIBILITY_NEEDTOKNOW, .Regular = true,
                        .Visible = false}),
    [](const auto& info) { return info.param.Name; });

TEST_F(NodesTest, NeedToKnowByKind) {
  auto person = plan->AddPerson({.Initials = "X"});
  const int32_t id = person->GetPersonID();
  auto group = plan->AddGroup({.Project = Prj(), .Name = "G"});
  // This milestone names a toll authority but is no tollgate, so the authority must be ignored.
  // The next one differs in that flag and does count.
  auto notTollgate = plan->AddMilestone({.Project = Prj(), .Name = "M", .TollAuthority = id});
  auto tollgate = plan->AddMilestone({.Project = Prj(), .Name = "T", .Tollgate = true, .TollAuthority = id});
  // The manager of this external activity is the group's only link to the person, so the group's
  // answer below must come from looking at its children.
  auto ext = plan->AddExtAct({.Project = Prj(), .Group = group->GetActGrpId(), .Name = "E", .Manager = id});
  auto risk = plan->AddDiscRisk({.Project = Prj(), .Name = "R", .Manager = id});
  auto act = plan->AddAct({.Project = Prj(), .Name = "A", .Developer = id});
  act->SetIsDeleted(true);  // deleted rows are not skipped
  Build();
  EXPECT_FALSE(MilestoneNode(notTollgate)->NeedToKnow(id));
  EXPECT_TRUE(MilestoneNode(tollgate)->NeedToKnow(id));
  EXPECT_TRUE(ExtActNode(ext)->NeedToKnow(id));
  EXPECT_TRUE(GroupNode(group)->NeedToKnow(id));
  EXPECT_TRUE(RiskNode(risk)->NeedToKnow(id));
  EXPECT_TRUE(ActNode(act)->NeedToKnow(id));
  EXPECT_TRUE(ProjectNode()->NeedToKnow(id));
  EXPECT_TRUE(ProjectNode()->NeedToKnow(dev->GetPersonID()));  // the administrator
  // The root answers false although its project has just answered true, so the question is not
  // passed down from the root.
  EXPECT_FALSE(tree->NeedToKnow(id));
  // Being the project's administrator does not reach down to its groups. The group looks only at
  // its own content, and its single child is managed by somebody else.
  EXPECT_FALSE(GroupNode(group)->NeedToKnow(dev->GetPersonID()));
}

TEST_F(NodesTest, AGroupIsDeletedOnlyWhenAllItsChildrenAreDeleted) {
  auto empty = plan->AddGroup({.Project = Prj(), .Name = "Empty"});
  auto dead = plan->AddGroup({.Project = Prj(), .Name = "Dead"});
  auto live = plan->AddGroup({.Project = Prj(), .Name = "Live"});
  Act("a", 8, dead->GetActGrpId())->SetIsDeleted(true);
  Act("b", 8, live->GetActGrpId())->SetIsDeleted(true);
  // One live child is enough to keep the group, even though its sibling is already deleted.
  auto alive = Act("c", 8, live->GetActGrpId());
  Build();
  // With no children the condition "all are deleted" holds trivially, so an empty group does get
  // deleted.
  GroupNode(empty)->Delete(*plan);
  GroupNode(dead)->Delete(*plan);
  GroupNode(live)->Delete(*plan);
  EXPECT_TRUE(empty->GetIsDeleted());
  EXPECT_TRUE(dead->GetIsDeleted());
  EXPECT_FALSE(live->GetIsDeleted());
  EXPECT_FALSE(alive->GetIsDeleted());  // children are never asked to delete themselves
}

TEST_F(NodesTest, DeletingAProjectDeletesItsItemsAndTheirDependencies) {
  auto a = Act("a");
  auto b = Act("b");
  auto dep = plan->AddDependency(a, b);
  Build();
  // Deleting marks the rows as deleted and goes on from the project to its activities and their
  // dependencies. Nodes are not taken out, so walking the tree afterwards still meets deleted
  // items.
  ProjectNode()->Delete(*plan);
  EXPECT_TRUE(project->GetIsDeleted());
  EXPECT_TRUE(a->GetIsDeleted());
  EXPECT_TRUE(b->GetIsDeleted());
  EXPECT_TRUE(dep->GetIsDeleted());
  // The tree itself is unchanged.
  EXPECT_EQ(ChildIds(*ProjectNode()), "A1 A2");
}

TEST_F(NodesTest, DeletingAnActivityDeletesItsDependencies) {
  auto a = Act("a");
  auto b = Act("b");
  auto c = Act("c");
  // The deleted activity sits in the middle of a chain, so that both an incoming and an outgoing
  // dependency have to go with it, while its neighbour stays.
  auto in = plan->AddDependency(a, b);
  auto out = plan->AddDependency(b, c);
  Build();
  ActNode(b)->Delete(*plan);
  EXPECT_TRUE(b->GetIsDeleted());
  EXPECT_TRUE(in->GetIsDeleted());
  EXPECT_TRUE(out->GetIsDeleted());
  EXPECT_FALSE(a->GetIsDeleted());
}

// The groups' activity numbers: live activities DES1_a and DES2_b (numbers 1 and 2), prefix DES.
class PrefixTest : public TreeTest {
 protected:
  // Only rows are added here. Each test adds or changes its own rows first and then calls Build,
  // which makes the nodes it asks for.
  PrefixTest() {
    group = plan->AddGroup({.Project = Prj(), .Name = "G", .Prefix = "DES"});
    a = plan->AddAct({.Project = Prj(), .Group = group->GetActGrpId(), .Name = "DES1_a", .PrefixNo = 1});
    b = plan->AddAct({.Project = Prj(), .Group = group->GetActGrpId(), .Name = "DES2_b", .PrefixNo = 2});
  }
  std::shared_ptr<TNorvaneActGroupsItem> group;
  std::shared_ptr<TNorvaneActItem> a;
  std::shared_ptr<TNorvaneActItem> b;
};

TEST_F(PrefixTest, FindNewUniquePrefixNoOfTheWorkedExample) {
  Build();
  // The first argument is the number to start from and the second the id of an activity whose own
  // number does not count as taken. From 0, with 1 and 2 in use, the answer is 3.
  EXPECT_EQ(GroupNode(group)->FindNewUniquePrefixNo(0, 0), 3);
  EXPECT_EQ(GroupNode(group)->FindNewUniquePrefixNo(2, 0), 3);
  // Number 2 is held by the excluded activity itself, so it may keep it. Starting from 1 gives the
  // same result, because 1 belongs to the other activity.
  EXPECT_EQ(GroupNode(group)->FindNewUniquePrefixNo(2, b->GetActId()), 2);
  EXPECT_EQ(GroupNode(group)->FindNewUniquePrefixNo(1, b->GetActId()), 2);
}

TEST_F(PrefixTest, ANameBlocksItsNumberEvenWithoutPrefixNo) {
  plan->AddAct({.Project = Prj(), .Group = group->GetActGrpId(), .Name = "DES3_c", .PrefixNo = 3});
  plan->AddAct({.Project = Prj(), .Group = group->GetActGrpId(), .Name = "DES4_d", .PrefixNo = 4});
  // The number field is 0 here, yet the name already reads DES5. Handing out 5 again would produce
  // two names with the same prefix, so the search moves on to 6.
  plan->AddAct({.Project = Prj(), .Group = group->GetActGrpId(), .Name = "DES5_x", .PrefixNo = 0});
  Build();
  EXPECT_EQ(GroupNode(group)->FindNewUniquePrefixNo(5, 0), 6);
}

TEST_F(PrefixTest, DeletedActivitiesNeitherCountNorBlock) {
  // After this only number 1 is in use. Number 2 becomes free again although the deleted row still
  // carries it in both its number and its name.
  b->SetIsDeleted(true);
  Build();
  EXPECT_EQ(GroupNode(group)->FindNewUniquePrefixNo(0, 0), 2);
}

TEST_F(PrefixTest, GiveActUniquePrefixNoStartsFromItsNumberOrTheCount) {
  auto c = plan->AddAct({.Project = Prj(), .Group = group->GetActGrpId(), .Name = "c"});
  // This number clashes with the first activity's on purpose, to force a search upwards from 1.
  auto d = plan->AddAct({.Project = Prj(), .Group = group->GetActGrpId(), .Name = "d", .PrefixNo = 1});
  Build();
  GroupNode(group)->GiveActUniquePrefixNo(ActNode(c).get());  // 4 live: starts at 4
  EXPECT_EQ(c->GetPrefixNo(), 4);
  GroupNode(group)->GiveActUniquePrefixNo(ActNode(d).get());  // from 1: 1 and 2 taken, 3 free
  EXPECT_EQ(d->GetPrefixNo(), 3);
  // The order of the calls matters. The activity d has just moved from 1 to 3, so nobody else
  // holds 1 any more; asked before that, a would have found its number taken.
  GroupNode(group)->GiveActUniquePrefixNo(ActNode(a).get());  // its own number is free apart from itself
  EXPECT_EQ(a->GetPrefixNo(), 1);
}

struct TNamePrefixCase {
  std::string Name;
  std::string Before;
  bool InGroup;
  std::string GroupPrefix;
  int32_t PrefixNo;
  std::string After;
};

class NamePrefixTest : public TreeTest, public ::testing::WithParamInterface<TNamePrefixCase> {};

TEST_P(NamePrefixTest, UpdateNamePrefix) {
  const TNamePrefixCase& c = GetParam();
  auto group = plan->AddGroup({.Project = Prj(), .Name = "G", .Prefix = c.GroupPrefix});
  auto act = plan->AddAct({.Project = Prj(), .Group = c.InGroup ? group->GetActGrpId() : 0, .Name = c.Before,
                           .PrefixNo = c.PrefixNo});
  Build();
  // A null group means that the activity stands directly under the project, in which case an old
  // prefix is removed instead of replaced.
  ActNode(act)->UpdateNamePrefix(c.InGroup ? GroupNode(group).get() : nullptr);
  EXPECT_EQ(act->GetActName(), c.After);
  // The row may be flagged as updated only when the name really changed. The cases with equal
  // names before and after guard against needless updates.
  EXPECT_EQ(act->GetIsUpdated(), c.After != c.Before);
}

// An old prefix is recognised as letters, a number and an underscore, and one letter is not
// enough: "AB3_Build" becomes "CD7_Build" but "A3_Build" stays. A name without such a prefix does
// not gain one. When there is no group, or its prefix is empty, the old prefix goes together with
// its underscore, leaving "Build".
INSTANTIATE_TEST_SUITE_P(
    Cases, NamePrefixTest,
    ::testing::Values(TNamePrefixCase{"MovedIntoAGroup", "AB3_Build", true, "CD", 7, "CD7_Build"},
                      TNamePrefixCase{"OneLetterBeforeTheDigit", "A3_Build", true, "CD", 7, "A3_Build"},
                      TNamePrefixCase{"NoPrefix", "Build", true, "CD", 7, "Build"},
                      TNamePrefixCase{"NoDigit", "ABC_Build", true, "CD", 7, "ABC_Build"},
                      TNamePrefixCase{"WithoutGroup", "AB3_Build", false, "CD", 7, "Build"},
                      TNamePrefixCase{"GroupWithoutPrefix", "AB3_Build", true, "", 7, "Build"},
                      TNamePrefixCase{"AlreadyRight", "CD7_Build", true, "CD", 7, "CD7_Build"}),
    [](const auto& info) { return info.param.Name; });

TEST_F(NodesTest, BoundingRectAlwaysContainsTheOrigin) {
  plan->AddAct({.Project = Prj(), .Name = "a", .X = 5, .Y = 7});
  auto group = plan->AddGroup({.Project = Prj(), .Name = "G"});
  plan->AddMilestone({.Project = Prj(), .Group = group->GetActGrpId(), .Name = "m", .X = 10.5, .Y = 20.2});
  Build();
  // The smallest item position is (5, 7), but the origin is included, so left and top stay 0.
  // Right and bottom are rounded up, 10.5 to 11 and 20.2 to 21, and come from a milestone inside a
  // group, so nested items count too.
  const TNorvanePTRect rect = ProjectNode()->GetBoundingRect();
  EXPECT_EQ(rect.Left, 0);
  EXPECT_EQ(rect.Top, 0);
  EXPECT_EQ(rect.Right, 11);
  EXPECT_EQ(rect.Bottom, 21);
  // Negative positions extend the rectangle to the left and upwards, rounded away from the
  // content: -3.5 gives -4 and -0.25 gives -1. The new row needs a second Build before the project
  // node can see it.
  plan->AddDiscRisk({.Project = Prj(), .Name = "r", .X = -3.5, .Y = -0.25});
  Build();
  const TNorvanePTRect wider = ProjectNode()->GetBoundingRect();
  EXPECT_EQ(wider.Left, -4);
  EXPECT_EQ(wider.Top, -1);
}

TEST_F(NodesTest, SnapAllChildren) {
  auto act = plan->AddAct({.Project = Prj(), .Name = "a", .X = 14.9, .Y = 15});
  Build();
  // A grid of 0 means no snapping, so neither the position nor the update flag may change.
  ProjectNode()->SnapAllChildren(0);
  EXPECT_DOUBLE_EQ(act->GetPositionX(), 14.9);
  EXPECT_FALSE(act->GetIsUpdated());
  ProjectNode()->SnapAllChildren(10);
  // Positions go to the nearest grid line. With grid 10, 14.9 falls back to 10, while 15 lies
  // halfway and goes to 20.
  EXPECT_DOUBLE_EQ(act->GetPositionX(), 10);
  EXPECT_DOUBLE_EQ(act->GetPositionY(), 20);
  EXPECT_TRUE(act->GetIsUpdatedPosition());
}

TEST_F(NodesTest, MoveToCenterShiftsEveryItem) {
  auto a = plan->AddAct({.Project = Prj(), .Name = "a", .X = 5, .Y = 7});
  auto group = plan->AddGroup({.Project = Prj(), .Name = "G"});
  auto m = plan->AddMilestone({.Project = Prj(), .Group = group->GetActGrpId(), .Name = "m", .X = 10.5, .Y = 20.2});
  Build();
  // Rectangle (0, 0, 11, 21): centre (5, 10).
  ProjectNode()->MoveToCenter(0);
  // Every item moves by minus the centre, where halves are dropped: 11 / 2 gives 5 and 21 / 2
  // gives 10. So (5, 7) becomes (0, -3), and the milestone inside the group moves by the same
  // amount.
  EXPECT_DOUBLE_EQ(a->GetPositionX(), 0);
  EXPECT_DOUBLE_EQ(a->GetPositionY(), -3);
  EXPECT_DOUBLE_EQ(m->GetPositionX(), 5.5);
  // 20.2 has no exact binary form, so the difference is compared with a small tolerance.
  EXPECT_NEAR(m->GetPositionY(), 10.2, 1e-9);
}

TEST_F(NodesTest, MoveToCenterKeepsTheGrid) {
  auto a = plan->AddAct({.Project = Prj(), .Name = "a", .X = 5, .Y = 7});
  plan->AddMilestone({.Project = Prj(), .Name = "m", .X = 10.5, .Y = 20.2});
  Build();
  // Centre (5, 10), grid 4: shift (-4, -8).
  ProjectNode()->MoveToCenter(4);
  // The shift is reduced to whole grid steps, 5 to 4 and 10 to 8, so (5, 7) becomes (1, -1). An
  // item that was on a grid line therefore stays on one.
  EXPECT_DOUBLE_EQ(a->GetPositionX(), 1);
  EXPECT_DOUBLE_EQ(a->GetPositionY(), -1);
}

TEST_F(NodesTest, ClearLongetsPathMarksClearsEveryDependencyOfTheProject) {
  auto a = Act("a");
  auto b = Act("b");
  auto dep = plan->AddDependency(a, b);
  Build();
  // The mark is set on the node that Build made, so it has to be set after Build and read from the
  // same tree.
  DepNode(dep)->SetLongestPathMark(true);
  ProjectNode()->ClearLongetsPathMarks();
  EXPECT_FALSE(DepNode(dep)->IsMarkedAsLongestPath());
}

TEST_F(NodesTest, ScenarioModeDeletesOnlyTheNodesOwnRow) {
  auto a = Act("a");
  auto b = Act("b");
  plan->AddDependency(a, b);
  Build();
  // In scenario mode the project does not ask its children; the store's cascade does the rest.
  SetScenarioLevel(3);
  ProjectNode()->Delete(*plan);
  // The scenario level is set outside the fixture's objects, so it must go back to 0 here, or
  // tests that run later would still be in scenario mode.
  SetScenarioLevel(0);
  EXPECT_TRUE(project->GetIsDeleted());
  EXPECT_TRUE(a->GetIsDeleted());
}

TEST_F(NodesTest, DiscRiskStemLength) {
  auto risk = plan->AddDiscRisk({.Project = Prj(), .Name = "R"});
  Build();
  // The length starts at 0 until somebody sets it on the node.
  EXPECT_FLOAT_EQ(RiskNode(risk)->GetStemLength(), 0);
  RiskNode(risk)->SetStemLength(12.5f);
  EXPECT_FLOAT_EQ(RiskNode(risk)->GetStemLength(), 12.5f);
}

}  // namespace
}  // namespace quillon::treetest
