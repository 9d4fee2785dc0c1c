// Building the tree from the model store, finding, updating, relocating and moving
// nodes; the time-distribution hook; ownership (dropping the root frees the tree).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TreeTestSupport.h"

namespace quillon::treetest {
namespace {

using BuildTest = TreeTest;

// The list of children exists but is empty, so callers can loop over the root's children without a
// null check. The root stands for no row, hence its null item.
TEST_F(BuildTest, AnEmptyStoreGivesARootWithoutChildren) {
  auto empty = TPlanFixture::Create();
  auto root = TNorvaneProjectTree::Create(empty);
  root->BuildFullTree();
  EXPECT_EQ(root->GetNodeType(), NPTNODE_ROOT);
  EXPECT_EQ(root->GetNodeItem(), nullptr);
  ASSERT_NE(root->Children(), nullptr);
  EXPECT_TRUE(root->Children()->empty());
}

// Labels are a kind letter and the row's id, which counts per table: a1 is A1 and a4 is A4. The
// rows are made in the order risk, milestone, external activity, yet the project lists activities,
// external activities, milestones, risks and then groups. G2 is missing there because it hangs
// under G1.
TEST_F(BuildTest, ChildrenComeByKindThenStoreOrderAndGroupsDepthFirst) {
  auto g1 = plan->AddGroup({.Project = Prj(), .Name = "G1"});
  auto g2 = plan->AddGroup({.Project = Prj(), .Parent = g1->GetActGrpId(), .Name = "G2"});
  auto g3 = plan->AddGroup({.Project = Prj(), .Name = "G3"});
  plan->AddDiscRisk({.Project = Prj(), .Name = "r1"});
  plan->AddMilestone({.Project = Prj(), .Name = "m1"});
  plan->AddExtAct({.Project = Prj(), .Name = "e1"});
  Act("a1");
  Act("a2", 8, g2->GetActGrpId());
  Act("a3", 8, g1->GetActGrpId());
  plan->AddMilestone({.Project = Prj(), .Group = g3->GetActGrpId(), .Name = "m2"});
  Act("a4");
  Build();
  EXPECT_EQ(ChildIds(*tree), "C1");
  EXPECT_EQ(ChildIds(*Find(NPTNODE_CATEGORY, 1)), "P1");
  EXPECT_EQ(ChildIds(*ProjectNode()), "A1 A4 E1 M1 R1 G1 G3");
  EXPECT_EQ(ChildIds(*GroupNode(g1)), "A3 G2");
  EXPECT_EQ(ChildIds(*GroupNode(g2)), "A2");
  EXPECT_EQ(ChildIds(*GroupNode(g3)), "M2");
  std::shared_ptr<INorvanePTNode> parent;
  EXPECT_EQ(GroupNode(g2)->GetParent(parent), NPTNODE_ACTGROUP);
  EXPECT_EQ(parent->GetNodeId(), g1->GetActGrpId());
}

// Deletion is a flag on the row, not a removal, so code that walks the tree has to check the flag
// itself.
TEST_F(BuildTest, DeletedRowsAreInTheTree) {
  Act("a")->SetIsDeleted(true);
  Build();
  EXPECT_EQ(ChildIds(*ProjectNode()), "A1");
}

// Category 9 does not exist at first, so the project has no node to hang from and is left out
// without an error. Once the row is there, a single UpdateFrom adds both the category and the
// project below it, and a full build then gives the same result.
TEST_F(BuildTest, AProjectWithoutItsCategoryIsMissingUntilTheCategoryExists) {
  auto orphan = plan->AddProject({.Name = "O", .Category = 9});
  Build();
  EXPECT_EQ(Find(NPTNODE_PROJECT, orphan->GetPrjID()), nullptr);
  plan->AddCategory({.Name = "Late", .Id = 9});
  // A reload keeps the tree's nodes and brings categories made elsewhere: UpdateFrom adds them.
  tree->UpdateFrom(*plan, {});
  EXPECT_NE(Find(NPTNODE_CATEGORY, 9), nullptr);
  EXPECT_NE(Find(NPTNODE_PROJECT, orphan->GetPrjID()), nullptr);
  Build();
  EXPECT_NE(Find(NPTNODE_PROJECT, orphan->GetPrjID()), nullptr);
}

// Parent id 99 names no group. The lost group gets no place in the tree, not even at project
// level, and its activity goes missing with it.
TEST_F(BuildTest, AGroupWhoseParentGroupIsMissingIsLeftOutWithItsContent) {
  auto lost = plan->AddGroup({.Project = Prj(), .Parent = 99, .Name = "Lost"});
  auto act = Act("a", 8, lost->GetActGrpId());
  Build();
  EXPECT_EQ(GroupNode(lost), nullptr);
  EXPECT_EQ(ActNode(act), nullptr);
}

TEST_F(BuildTest, FindLooksOnlyInChildListsAndOnlyForTreeKinds) {
  auto a = Act("a");
  auto b = Act("b");
  auto dep = plan->AddDependency(a, b);
  Build();
  // Starts as a real node, so the null check below proves that a failed search clears the result
  // instead of leaving an old node in it.
  std::shared_ptr<INorvanePTNode> found = ProjectNode();
  EXPECT_FALSE(tree->FindChild(dep->GetDependencyId(), NPTNODE_DEPENDENCY, found));
  EXPECT_EQ(found, nullptr);
  EXPECT_NE(DepNode(dep), nullptr) << "the dependency node exists in the project's list";
  // Ids are not enough for a match: these kinds are refused when searching below the root. The
  // root's own id is 0, so asking for root 1 fails here, while asking for root 0 succeeds further
  // down.
  for (TNorvanePTNodeType type : {NPTNODE_PERSON, NPTNODE_ROOT, NPTNODE_EMPTY, NPTNODE_WORKTYPE, NPTNODE_HOURCOST}) {
    EXPECT_FALSE(tree->FindChild(1, type, found)) << static_cast<int>(type);
  }
  // A person node on its own, outside the tree: the start node is compared with the question
  // first, so it is found although persons are not searched for in child lists.
  auto person = std::make_shared<TNorvanePTPersonNode>(dev);
  EXPECT_TRUE(person->FindChild(dev->GetPersonID(), NPTNODE_PERSON, found));
  EXPECT_EQ(found.get(), person.get());
  EXPECT_TRUE(tree->FindChild(0, NPTNODE_ROOT, found)) << "the start node itself";
  EXPECT_TRUE(tree->FindChild(b->GetActId(), NPTNODE_ACT, found));
  EXPECT_EQ(found->GetNodeId(), b->GetActId());
}

TEST_F(BuildTest, UpdateFromTwiceAddsNothingTheSecondTime) {
  Act("a");
  Build();
  auto g = plan->AddGroup({.Project = Prj(), .Name = "G"});
  Act("b", 8, g->GetActGrpId());
  plan->AddMilestone({.Project = Prj(), .Name = "m"});
  plan->AddDiscRisk({.Project = Prj(), .Name = "r"});
  plan->AddExtAct({.Project = Prj(), .Name = "e"});
  auto other = plan->AddProject({.Name = "Q", .Category = category->GetCategoryId()});
  plan->AddAct({.Project = other->GetPrjID(), .Name = "q"});
  std::vector<std::string> seen;
  // Records each reported node as kind number and id, so the list below checks which nodes are
  // reported and in what order.
  auto handler = [&seen](const std::shared_ptr<INorvanePTNode>& node) {
    seen.push_back(std::to_string(static_cast<int>(node->GetNodeType())) + ":" + std::to_string(node->GetNodeId()));
  };
  tree->UpdateFrom(*plan, handler);
  // Group, activity, milestone, risk, external activity of P; then Q's activity (not Q itself).
  EXPECT_EQ(seen, (std::vector<std::string>{"4:1", "5:2", "6:1", "8:1", "7:1", "5:3"}));
  // An update appends to the existing list, here group, milestone, risk, external activity. A full
  // build would give A1 E1 M1 R1 G1, so the order of children depends on how the tree came about.
  EXPECT_EQ(ChildIds(*ProjectNode()), "A1 G1 M1 R1 E1");
  EXPECT_EQ(ChildIds(*GroupNode(g)), "A2");
  seen.clear();
  tree->UpdateFrom(*plan, handler);
  // Every row has its node by now, so a repeated update reports nothing and handlers are not told
  // of the same row again.
  EXPECT_TRUE(seen.empty());
}

// Outer gets id 1 and Inner id 2. Inner must end under Outer only, not at project level as well.
// The handler hears of it twice in one update, so a handler must cope with a repeated node.
TEST_F(BuildTest, ANewNestedGroupEndsUnderItsNewParentAndIsReportedTwice) {
  Build();
  auto outer = plan->AddGroup({.Project = Prj(), .Name = "Outer"});
  auto inner = plan->AddGroup({.Project = Prj(), .Parent = outer->GetActGrpId(), .Name = "Inner"});
  int innerSeen = 0;
  tree->UpdateFrom(*plan, [&](const std::shared_ptr<INorvanePTNode>& node) {
    if (node->GetNodeType() == NPTNODE_ACTGROUP && node->GetNodeId() == inner->GetActGrpId()) ++innerSeen;
  });
  EXPECT_EQ(ChildIds(*ProjectNode()), "G1");
  EXPECT_EQ(ChildIds(*GroupNode(outer)), "G2");
  EXPECT_EQ(innerSeen, 2);
}

TEST_F(BuildTest, AnActivityMovedToAnotherGroupMovesThereOnUpdate) {
  auto g1 = plan->AddGroup({.Project = Prj(), .Name = "G1"});
  auto g2 = plan->AddGroup({.Project = Prj(), .Name = "G2"});
  auto act = Act("a", 8, g1->GetActGrpId());
  Build();
  // Changes the row alone; the node stays under G1 until UpdateFrom compares the two and moves it.
  act->SetParentId(g2->GetActGrpId());
  tree->UpdateFrom(*plan, {});
  EXPECT_EQ(ChildIds(*GroupNode(g1)), "");
  EXPECT_EQ(ChildIds(*GroupNode(g2)), "A1");
  std::shared_ptr<INorvanePTNode> parent;
  EXPECT_EQ(ActNode(act)->GetParent(parent), NPTNODE_ACTGROUP);
  EXPECT_EQ(parent->GetNodeId(), g2->GetActGrpId());
}

TEST_F(BuildTest, AProjectMovedToAnotherCategoryIsRelocated) {
  auto other = plan->AddCategory({.Name = "Other"});
  Build();
  // Held from before the move, so the parent check below speaks of this very node and not of a new
  // one made in the other category.
  const std::shared_ptr<INorvanePTNode> node = ProjectNode();
  project->SetCategory(other->GetCategoryId());
  // The project keeps its one node, which moves to the other category.
  tree->UpdateFrom(*plan, {});
  std::shared_ptr<INorvanePTNode> parent;
  EXPECT_EQ(node->GetParent(parent), NPTNODE_CATEGORY);
  EXPECT_EQ(parent->GetNodeId(), other->GetCategoryId());
  EXPECT_EQ(ChildIds(*Find(NPTNODE_CATEGORY, category->GetCategoryId())), "");
  EXPECT_EQ(ChildIds(*Find(NPTNODE_CATEGORY, other->GetCategoryId())), "P1");
}

// A row moved to another project is shown once, by the node it had, in its new place; the nodes it
// holds come along.
TEST_F(BuildTest, RowsMovedToAnotherProjectKeepTheirOneNode) {
  // Ids to read the results by: T is G1 and G is G2, the activity in G is A1 and the free one A2.
  // After the move Q holds both groups and the milestone, T holds A2, and G still holds A1.
  auto second = plan->AddProject({.Name = "Q", .Category = category->GetCategoryId()});
  const int32_t q = second->GetPrjID();
  auto target = plan->AddGroup({.Project = q, .Name = "T"});
  auto group = plan->AddGroup({.Project = Prj(), .Name = "G"});
  auto inGroup = Act("in group", 8, group->GetActGrpId());
  auto act = Act("a");
  auto milestone = plan->AddMilestone({.Project = Prj(), .Name = "m"});
  Build();
  const std::shared_ptr<INorvanePTNode> actNode = ActNode(act);
  for (const auto& row : std::vector<std::shared_ptr<INorvaneProjectsSubItem>>{group, inGroup, act, milestone}) {
    row->SetPrjId(q);
  }
  // Gives this activity a new group as well as a new project; inGroup keeps its group and moves
  // inside it.
  act->SetParentId(target->GetActGrpId());
  tree->UpdateFrom(*plan, {});
  // The second run must find every row already in place: a row added again would show up twice in
  // the lists below.
  tree->UpdateFrom(*plan, {});
  EXPECT_EQ(ChildIds(*ProjectNode()), "");
  EXPECT_EQ(ChildIds(*Find(NPTNODE_PROJECT, q)), "G1 G2 M1");
  EXPECT_EQ(ChildIds(*GroupNode(target)), "A2");
  EXPECT_EQ(ChildIds(*GroupNode(group)), "A1");
  EXPECT_EQ(ActNode(act), actNode);
}

TEST_F(BuildTest, ChangeParentZeroMovesAnActivityToTheProjectLevelLast) {
  auto g = plan->AddGroup({.Project = Prj(), .Name = "G"});
  auto act = Act("a", 8, g->GetActGrpId());
  Act("b");
  Build();
  // For an activity, parent 0 means the project itself. The node goes to the very end, even behind
  // the group, so the list reads A2 G1 A1 and no longer follows the order by kind.
  ActNode(act)->ChangeParent(0);
  EXPECT_EQ(ChildIds(*ProjectNode()), "A2 G1 A1");
  EXPECT_EQ(ChildIds(*GroupNode(g)), "");
  ActNode(act)->ChangeParent(g->GetActGrpId());
  EXPECT_EQ(ChildIds(*GroupNode(g)), "A1");
  // To the parent it already has: out and in again, last.
  Act("c", 8, g->GetActGrpId());
  // The new build lists the group as A1 A3, so taking A1 out and appending it again gives A3 A1.
  Build();
  ActNode(act)->ChangeParent(g->GetActGrpId());
  EXPECT_EQ(ChildIds(*GroupNode(g)), "A3 A1");
  // To a group that does not exist: out of every list, parent unchanged.
  ActNode(act)->ChangeParent(42);
  EXPECT_EQ(ChildIds(*GroupNode(g)), "A3");
}

// A project's parent is its category, so the id passed is a category id. Zero has no meaning here
// and leaves the project where it is, unlike for an activity.
TEST_F(BuildTest, ChangeParentMovesAProjectToAnotherCategory) {
  auto other = plan->AddCategory({.Name = "Other"});
  Build();
  ProjectNode()->ChangeParent(other->GetCategoryId());
  EXPECT_EQ(ChildIds(*Find(NPTNODE_CATEGORY, other->GetCategoryId())), "P1");
  EXPECT_EQ(ChildIds(*Find(NPTNODE_CATEGORY, category->GetCategoryId())), "");
  ProjectNode()->ChangeParent(0);  // nothing for a project
  EXPECT_EQ(ChildIds(*Find(NPTNODE_CATEGORY, other->GetCategoryId())), "P1");
}

TEST_F(BuildTest, UpdateLinksNewDependenciesButNotNewItemsToOldDependencies) {
  auto a = Act("a");
  auto b = Act("b");
  auto ab = plan->AddDependency(a, b);
  Build();
  auto c = Act("c");
  auto bc = plan->AddDependency(b, c);
  auto g = plan->AddGroup({.Project = Prj(), .Name = "G"});
  auto d = Act("d", 8, g->GetActGrpId());
  auto db = plan->AddDependency(d, b);
  // A row whose dependency node exists already: the new activity c is not linked to ab.
  tree->UpdateFrom(*plan, {});
  // This node existed before the update and keeps the ends it had.
  EXPECT_EQ(DepNode(ab)->TargetNode(), ActNode(b).get());
  EXPECT_EQ(DepNode(bc)->SourceNode(), ActNode(b).get());
  EXPECT_EQ(DepNode(bc)->TargetNode(), ActNode(c).get());
  EXPECT_EQ(DepNode(db)->SourceNode(), ActNode(d).get()) << "groups are descended into";
  // The path from c back to a crosses the new dependency bc and the old ab, so new and old links
  // must meet in the same node of b.
  EXPECT_TRUE(ActNode(c)->IsDependentOf(ActNode(a).get()));
  // The incoming list of b now has the old ab and the new db.
  EXPECT_EQ(ActNode(b)->TargetDependenciesList().size(), 2u);
}

TEST_F(BuildTest, UpdateFromRunsTheTimeDistributionHookThenThePriorityPointFlags) {
  auto a = Act("a");
  auto prio = plan->AddMilestone({.Project = Prj(), .Name = "Prio", .Priopoint = true});
  plan->AddDependency(a, prio);
  Build();
  int ownCalls = 0;
  int defaultCalls = 0;
  // This hook is global and captures a local variable by reference. It is cleared again below,
  // since a later test's update would otherwise call it after that variable has gone.
  NorvaneProjectTree_SetDefaultCalcTimeDistHook([&](INorvanePTNode&, INorvaneModelStore&) { ++defaultCalls; });
  tree->UpdateFrom(*plan, {});
  EXPECT_EQ(defaultCalls, 1);
  // The tree's own hook replaces the default one: the second update raises ownCalls to 1, and
  // defaultCalls stays at 1.
  tree->SetCalcTimeDistHook([&](INorvanePTNode& root, INorvaneModelStore& store) {
    ++ownCalls;
    EXPECT_EQ(&root, tree.get());
    EXPECT_EQ(&store, plan.get());
    // The flags are recomputed after the hook.
    a->SetIsConnectedToPrioPoint(false);
  });
  tree->UpdateFrom(*plan, {});
  NorvaneProjectTree_SetDefaultCalcTimeDistHook({});
  EXPECT_EQ(ownCalls, 1);
  EXPECT_EQ(defaultCalls, 1);
  EXPECT_TRUE(a->GetIsConnectedToPrioPoint());
  EXPECT_TRUE(prio->GetIsConnectedToBeScheduled());
}

// Nodes refer back to their parents and to the dependencies on both sides. If those back links
// owned their targets, a cycle would outlive the root, and one of these weak pointers would not
// expire.
TEST_F(BuildTest, DroppingTheRootFreesTheWholeTree) {
  auto a = Act("a");
  auto b = Act("b");
  auto g = plan->AddGroup({.Project = Prj(), .Name = "G"});
  Act("c", 8, g->GetActGrpId());
  auto dep = plan->AddDependency(a, b);
  Build();
  std::weak_ptr<INorvanePTNode> weakRoot = tree;
  std::weak_ptr<INorvanePTNode> weakAct = ActNode(a);
  std::weak_ptr<INorvanePTNode> weakGroup = GroupNode(g);
  std::weak_ptr<INorvanePTDependencyNode> weakDep = DepNode(dep);
  tree.reset();
  EXPECT_TRUE(weakRoot.expired());
  EXPECT_TRUE(weakAct.expired());
  EXPECT_TRUE(weakGroup.expired());
  EXPECT_TRUE(weakDep.expired());
}

// Keeping b keeps its list of incoming dependencies, so one dependency node survives with it. Its
// source a has been freed, and that end must read as null rather than dangle. The queries then
// answer as for a node without predecessors: not dependent, path length 0, and a name path with
// nothing in front of the separator.
TEST_F(BuildTest, ANodeKeptAfterItsTreeWasDroppedAnswersAsUnlinked) {
  auto a = Act("a");
  auto b = Act("b");
  plan->AddDependency(a, b);
  Build();
  std::shared_ptr<INorvanePTActNode> kept = ActNode(b);
  tree.reset();
  EXPECT_EQ(kept->Parent(), nullptr);
  ASSERT_EQ(kept->TargetDependenciesList().size(), 1u);
  EXPECT_EQ(kept->TargetDependenciesList()[0]->SourceNode(), nullptr);
  EXPECT_EQ(kept->TargetDependenciesList()[0]->GetSource(), nullptr);
  EXPECT_FALSE(kept->IsDependentOf(nullptr));
  EXPECT_FLOAT_EQ(kept->CalcLongestPath(), 0);
  EXPECT_EQ(kept->GetNamePath(true), " - b");
}

TEST_F(BuildTest, RebuildingReplacesEveryNode) {
  auto a = Act("a");
  Build();
  // A weak pointer, so the test itself does not keep the old node alive through the second build.
  std::weak_ptr<INorvanePTNode> old = ActNode(a);
  Build();
  EXPECT_TRUE(old.expired());
  EXPECT_NE(ActNode(a), nullptr);
}

TEST_F(BuildTest, GetNewNodeRefHoldsTheNode) {
  auto a = Act("a");
  Build();
  std::unique_ptr<TNorvanePTNodeRef> ref = tree->GetNewNodeRef(ActNode(a));
  // The reference points to the tree's own node, not to a copy of it.
  EXPECT_EQ(ref->Node.get(), ActNode(a).get());
}

TEST_F(BuildTest, AddDependencyLinksLinksEachMatchingEnd) {
  auto a = Act("a");
  auto b = Act("b");
  auto dep = plan->AddDependency(a, b);
  Build();
  // A second node for activity a, outside the tree and without a parent. Only the source end of
  // the dependency matches it, so only its outgoing list grows. Linking also overwrites the end:
  // the dependency's source is now this node instead of the one in the tree.
  auto fresh = std::make_shared<TNorvanePTActNode>(a, nullptr);
  TNorvanePTDependencyList* deps = nullptr;
  ProjectNode()->GetDependencies(deps);
  tree->AddDependencyLinks(*deps, fresh);
  ASSERT_EQ(fresh->SourceDependenciesList().size(), 1u);
  EXPECT_EQ(fresh->SourceDependenciesList()[0]->GetNodeId(), dep->GetDependencyId());
  EXPECT_EQ(DepNode(dep)->SourceNode(), fresh.get());
}

}  // namespace
}  // namespace quillon::treetest
