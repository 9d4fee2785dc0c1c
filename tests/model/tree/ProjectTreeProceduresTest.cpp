// The tree procedures: names and path texts, the order of children, reached milestones,
// error sums, scheduled dates, the priority-point flags and the discrete-risk maps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Clock.h"
#include "TreeTestSupport.h"

namespace quillon::treetest {
namespace {

using ProceduresTest = TreeTest;

// One case asks whether a dependency end of the given type may be attached to a node of the given
// kind.
struct TFitCase {
  TNorvanePTNodeType Kind;
  TNorvaneDependencyType Type;
  bool Fits;
};

// The function under test needs only two enum values, so the plain parameterised base is enough
// and no plan or tree is set up.
class FitTest : public ::testing::TestWithParam<TFitCase> {};

TEST_P(FitTest, DependencyTypeFitsNodeType) {
  EXPECT_EQ(DependencyTypeFitsNodeType(GetParam().Kind, GetParam().Type), GetParam().Fits);
}

// Each kind that can be linked accepts only its own types: an activity its start or completion, a
// risk its three risk types, milestones and external activities one each. A value outside a kind's
// set is refused, also when it is cast from a bare number, and groups and persons accept nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitTest,
    ::testing::Values(TFitCase{NPTNODE_ACT, DEPENDENCY_ACT_COMPLETE, true}, TFitCase{NPTNODE_ACT, DEPENDENCY_ACT_START, true},
                      TFitCase{NPTNODE_ACT, DEPENDENCY_EXTACT, false}, TFitCase{NPTNODE_MILESTONE, DEPENDENCY_MILESTONE, true},
                      TFitCase{NPTNODE_MILESTONE, DEPENDENCY_ACT_START, false},
                      TFitCase{NPTNODE_EXTACT, DEPENDENCY_EXTACT, true}, TFitCase{NPTNODE_DISCRISK, DEPENDENCY_RISK, true},
                      TFitCase{NPTNODE_DISCRISK, DEPENDENCY_RISKRESOLVED, true},
                      TFitCase{NPTNODE_DISCRISK, DEPENDENCY_RISKFAILED, true},
                      TFitCase{NPTNODE_DISCRISK, DEPENDENCY_NONE, false},
                      TFitCase{NPTNODE_DISCRISK, static_cast<TNorvaneDependencyType>(9), false},
                      TFitCase{NPTNODE_ACTGROUP, DEPENDENCY_ACT_COMPLETE, false},
                      TFitCase{NPTNODE_PERSON, DEPENDENCY_ACT_COMPLETE, false}));

TEST_F(ProceduresTest, DisplayNamesAndPathTexts) {
  auto g = plan->AddGroup({.Project = Prj(), .Name = "G"});
  auto sg = plan->AddGroup({.Project = Prj(), .Parent = g->GetActGrpId(), .Name = "SG"});
  auto a = Act("Design", 8, sg->GetActGrpId());
  Build();
  // The text lists the ancestors from the stop kind downwards and leaves out the node's own name.
  EXPECT_EQ(GetNodePathText(ActNode(a).get(), NPTNODE_PROJECT), "P / G / SG");
  // The walk does not end at the first group it meets. It takes in all enclosing groups and leaves
  // out what lies above them, here the project.
  EXPECT_EQ(GetNodePathText(ActNode(a).get(), NPTNODE_ACTGROUP), "G / SG");
  // The project's parent lies above the stop kind, so nothing is left to list.
  EXPECT_EQ(GetNodePathText(ProjectNode().get(), NPTNODE_PROJECT), "");
  EXPECT_EQ(GetNodePathText(GroupNode(g).get(), NPTNODE_ACTGROUP), "") << "its parent is below the stop kind";
  EXPECT_EQ(GetNodePathText(nullptr, NPTNODE_PROJECT), "");
  // Root and category appear under the name of their kind, since the display name does not use a
  // category's own name. The same holds for a person further down.
  EXPECT_EQ(GetNodePathText(ActNode(a).get(), NPTNODE_ROOT), "ROOT / CATEGORY / P / G / SG");
  EXPECT_EQ(GetNodeDisplayName(ActNode(a).get()), "Design");
  EXPECT_EQ(GetNodeDisplayName(tree.get()), "ROOT");
  EXPECT_EQ(GetNodeDisplayName(Find(NPTNODE_CATEGORY, 1).get()), "CATEGORY");
  EXPECT_EQ(GetNodeDisplayName(std::make_shared<TNorvanePTPersonNode>(dev).get()), "PERSON");
}

TEST_F(ProceduresTest, AllNodeItemsDeleted) {
  // An empty list counts as fully deleted, which is what allows an empty group to be deleted.
  EXPECT_TRUE(AllNodeItemsDeleted({}));
  auto a = Act("a");
  Build();
  EXPECT_FALSE(AllNodeItemsDeleted(*ProjectNode()->Children()));
  // The node reads the flag from the shared row, so the changed answer shows up without another
  // Build.
  a->SetIsDeleted(true);
  EXPECT_TRUE(AllNodeItemsDeleted(*ProjectNode()->Children()));
}

TEST_F(ProceduresTest, SortOrdersCategoriesBySortOrderThenId) {
  // The first two new categories share a sort order and are added with names in reverse
  // alphabetical order. They must come out as C2 before C3, which shows that the id and not the
  // name breaks the tie.
  plan->AddCategory({.Name = "B", .SortOrder = 5});
  plan->AddCategory({.Name = "A", .SortOrder = 5});
  plan->AddCategory({.Name = "Z", .SortOrder = -1});
  Build();
  NorvaneProjectTree_SortTree(tree.get());
  // C4 leads with its sort order of -1, and the fixture's own category C1 falls between it and the
  // two with 5.
  EXPECT_EQ(ChildIds(*tree), "C4 C1 C2 C3");
}

TEST_F(ProceduresTest, AProjectComesBeforeACategoryAmongSiblings) {
  Build();
  auto cat = Find(NPTNODE_CATEGORY, 1);
  auto prj = ProjectNode();
  // Both directions are checked, because a sort needs a comparison that changes sign when its
  // arguments are swapped.
  EXPECT_LT(CompareProjectTreeNodes(prj.get(), cat.get()), 0);
  EXPECT_GT(CompareProjectTreeNodes(cat.get(), prj.get()), 0);
  // Two projects are of the same kind, so the name decides and "O" comes before "P". The nodes are
  // looked up again after the second Build instead of reusing the earlier ones.
  auto other = plan->AddProject({.Name = "O", .Category = 1});
  Build();
  EXPECT_LT(CompareProjectTreeNodes(Find(NPTNODE_PROJECT, other->GetPrjID()).get(), ProjectNode().get()), 0);
}

TEST_F(ProceduresTest, SortOrdersAGroupsChildrenByKindThenName) {
  auto g = plan->AddGroup({.Project = Prj(), .Name = "Top"});
  const int32_t top = g->GetActGrpId();
  // By name alone "Start" would come before "m1" and "m2", as upper case sorts first. Only the
  // start point flag puts it last.
  plan->AddMilestone({.Project = Prj(), .Group = top, .Name = "Start", .Startpoint = true});
  plan->AddMilestone({.Project = Prj(), .Group = top, .Name = "m2"});
  plan->AddMilestone({.Project = Prj(), .Group = top, .Name = "m1"});
  plan->AddDiscRisk({.Project = Prj(), .Group = top, .Name = "risk"});
  plan->AddExtAct({.Project = Prj(), .Group = top, .Name = "ext"});
  plan->AddGroup({.Project = Prj(), .Parent = top, .Name = "sub"});
  // The rows are added roughly in the reverse of the expected order, so a sort that does nothing
  // would fail. The ids follow the order of adding: beta is A1, alpha A2 and Alpha A3.
  Act("beta", 8, top);
  Act("alpha", 8, top);
  Act("Alpha", 8, top);
  Build();
  NorvaneProjectTree_SortTree(tree.get());
  // Activities by name (upper case before lower case), then the subgroup, external activities,
  // risks, milestones, and the start point last.
  EXPECT_EQ(ChildIds(*GroupNode(g)), "A3 A2 A1 G2 E1 R1 M3 M2 M1");
}

TEST_F(ProceduresTest, AStartPointSortsAfterEveryOtherKind) {
  auto start = plan->AddMilestone({.Project = Prj(), .Name = "S", .Startpoint = true});
  auto a = Act("a");
  auto dep = plan->AddDependency(a, start);
  Build();
  // A start point comes after dependencies too, which ordinary kind order alone need not give. The
  // opposite call below has to agree with it.
  EXPECT_GT(CompareProjectTreeNodes(MilestoneNode(start).get(), DepNode(dep).get()), 0);
  EXPECT_LT(CompareProjectTreeNodes(DepNode(dep).get(), MilestoneNode(start).get()), 0);
  EXPECT_LT(CompareProjectTreeNodes(ActNode(a).get(), MilestoneNode(start).get()), 0);
  // A node compared with itself must give 0, as sorting needs a consistent order.
  EXPECT_EQ(CompareProjectTreeNodes(DepNode(dep).get(), DepNode(dep).get()), 0);
}

TEST_F(ProceduresTest, PersonsSortByLastNameThenFirstName) {
  // The names are compared as last name directly followed by first name, so the texts are
  // "BergZed" and "BergmanAnn". They first differ at "Z" against "m", and upper case sorts first.
  auto a = std::make_shared<TNorvanePTPersonNode>(plan->AddPerson({.FirstName = "Zed", .LastName = "Berg"}));
  auto b = std::make_shared<TNorvanePTPersonNode>(plan->AddPerson({.FirstName = "Ann", .LastName = "Bergman"}));
  EXPECT_LT(CompareProjectTreeNodes(a.get(), b.get()), 0) << "BergZed before BergmanAnn";
}

struct TSumCase {
  std::string Name;
  float First;
  float Second;
  float Sum;
};

class ErrorSumTest : public TreeTest, public ::testing::WithParamInterface<TSumCase> {};

TEST_P(ErrorSumTest, CombinesTheChildrenOfAGroupAndTheProject) {
  auto g = plan->AddGroup({.Project = Prj(), .Name = "G"});
  // The two errors go to an activity and an external activity in the same group, so that the
  // combination across different kinds is tested as well.
  Act("a", 8, g->GetActGrpId())->SetSchedulerError(GetParam().First);
  plan->AddExtAct({.Project = Prj(), .Group = g->GetActGrpId(), .Name = "e"})->SetSchedulerError(GetParam().Second);
  Build();
  float sum = 0;
  // The call returns whether there is any error, writes each combined value into the group and
  // project rows, and hands the total back through the second argument.
  EXPECT_TRUE(UpdateSchedulerErrorSums(tree.get(), sum));
  // The group is the project's only child with an error, so the same value has to appear in the
  // group, the project and the total.
  EXPECT_FLOAT_EQ(g->GetSchedulerError(), GetParam().Sum);
  EXPECT_FLOAT_EQ(project->GetSchedulerError(), GetParam().Sum);
  EXPECT_FLOAT_EQ(sum, GetParam().Sum);
}

// Positive values are risks and add up, 0.2 and 0.3 giving 0.5. As soon as one value is negative
// the lowest one wins instead: 0.2 with -1 gives -1, and -1 with -2 gives -2 and not -3.
INSTANTIATE_TEST_SUITE_P(Cases, ErrorSumTest,
                         ::testing::Values(TSumCase{"TwoRisks", 0.2f, 0.3f, 0.5f}, TSumCase{"RiskAndFailure", 0.2f, -1, -1},
                                           TSumCase{"TwoFailures", -1, -2, -2}, TSumCase{"OneRisk", 0, 0.4f, 0.4f}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(ProceduresTest, ErrorSumsSkipInactiveProjectsAndReportNoError) {
  Act("a")->SetSchedulerError(0);
  Build();
  EXPECT_FALSE(UpdateSchedulerErrorSums(tree.get()));
  project->SetPrjStatus(PRJSTATUS_PAUSED);
  // The 7 is a marker. It must survive the call, which shows that a paused project is not written
  // to at all, not even reset to 0.
  project->SetSchedulerError(7);
  // This failure lies inside the paused project, so it must not reach the total or the return
  // value.
  Act("b")->SetSchedulerError(-1);
  Build();
  float sum = 0;
  EXPECT_FALSE(UpdateSchedulerErrorSums(tree.get(), sum));
  EXPECT_FLOAT_EQ(sum, 0);
  EXPECT_FLOAT_EQ(project->GetSchedulerError(), 7);
}

class MilestonesReachedTest : public TreeTest {
 protected:
  // The clock is replaced for the whole program, with the time fixed at three in the afternoon of
  // 12 June 2024. The destructor has to take it away again, or later tests would see this date.
  MilestonesReachedTest() { SetClock(std::make_shared<FixedClock>(EncodeDateTime({2024, 6, 12, 15, 0, 0, 0}))); }
  ~MilestonesReachedTest() override { SetClock(nullptr); }
};

TEST_F(MilestonesReachedTest, AStartPointIsReachedTheDayAfterItsDate) {
  auto today = plan->AddMilestone({.Project = Prj(), .Name = "T", .Startpoint = true, .DeadlineDate = EncodeDate(2024, 6, 12)});
  auto yesterday =
      plan->AddMilestone({.Project = Prj(), .Name = "Y", .Startpoint = true, .DeadlineDate = EncodeDate(2024, 6, 11)});
  Build();
  // At this moment the 12th has already begun, yet a start point dated the 12th is not reached;
  // one dated the 11th is. The date therefore has to lie wholly in the past.
  UpdateMilestonesReached(tree.get(), 1);
  EXPECT_FALSE(today->GetMilestoneReached());
  EXPECT_TRUE(yesterday->GetMilestoneReached());
}

TEST_F(MilestonesReachedTest, TollgatesNeedToBePassed) {
  auto gate = plan->AddMilestone({.Project = Prj(), .Name = "G", .Tollgate = true, .TollgatePassed = false});
  // With the gate passed and no predecessors there is nothing left to wait for, so it is reached.
  auto passed = plan->AddMilestone({.Project = Prj(), .Name = "P", .Tollgate = true, .TollgatePassed = true});
  auto waiting = plan->AddMilestone({.Project = Prj(), .Name = "W", .Tollgate = true, .TollgatePassed = true});
  auto plain = plan->AddMilestone({.Project = Prj(), .Name = "M"});
  // This predecessor is not completed, so being passed is not enough for the tollgate that waits
  // for it.
  plan->AddDependency(Act("open"), waiting);
  auto done = plan->AddAct({.Project = Prj(), .Name = "done", .Status = ACTSTATUS_COMPLETED});
  plan->AddDependency(done, plain);
  // The unpassed gate gets a completed predecessor, so that the missing pass is the only thing
  // that can hold it back.
  plan->AddDependency(done, gate);
  Build();
  UpdateMilestonesReached(tree.get(), 1);
  EXPECT_FALSE(gate->GetMilestoneReached()) << "never reached while not passed, whatever its predecessors";
  EXPECT_TRUE(passed->GetMilestoneReached());
  EXPECT_FALSE(waiting->GetMilestoneReached());
  EXPECT_TRUE(plain->GetMilestoneReached());
}

TEST_F(MilestonesReachedTest, OnlyActiveAndOngoingProjectsAreLookedAt) {
  // The milestone has no predecessors and would be reached at once, so only the project's status
  // can keep it from being reached.
  auto m = plan->AddMilestone({.Project = Prj(), .Name = "M"});
  project->SetPrjStatus(PRJSTATUS_PLANNED);
  Build();
  UpdateMilestonesReached(tree.get(), 1);
  EXPECT_FALSE(m->GetMilestoneReached());
  project->SetPrjStatus(PRJSTATUS_ONGOING);
  // The tree is not rebuilt after the status change, as the status is read from the project's row
  // during the call.
  UpdateMilestonesReached(tree.get(), 2);
  EXPECT_TRUE(m->GetMilestoneReached());
}

TEST_F(ProceduresTest, ClearScheduledDatesLeavesRisksAlone) {
  auto g = plan->AddGroup({.Project = Prj(), .Name = "G"});
  auto a = Act("a", 8, g->GetActGrpId());
  auto m = plan->AddMilestone({.Project = Prj(), .Name = "M"});
  auto e = plan->AddExtAct({.Project = Prj(), .Name = "E"});
  auto r = plan->AddDiscRisk({.Project = Prj(), .Name = "R"});
  // Only one date is set on each item, and a different one each time. The checks below also look
  // at other dates, because clearing must leave all of those at -1, the value for "no date".
  a->SetDateDone_P90(5);
  m->SetDateDone_Exp(5);
  e->SetDateDone_P10(5);
  r->SetSimResultDate(5);
  Build();
  ClearScheduledDates(tree.get());
  EXPECT_EQ(a->GetDateDone_Exp(), -1);
  EXPECT_EQ(a->GetDateDone_P90(), -1);
  EXPECT_EQ(m->GetDateDone_Exp(), -1);
  EXPECT_EQ(m->GetDateDone_P50(), -1);
  EXPECT_EQ(e->GetDateDone_P10(), -1);
  // A risk's simulated result date is not one of the scheduled dates and must outlive the
  // clearing.
  EXPECT_EQ(r->GetSimResultDate(), 5);
}

TEST_F(ProceduresTest, LatestDependencyDoneDate) {
  auto a = Act("a");
  auto b = Act("b");
  auto deleted = Act("deleted");
  auto m = plan->AddMilestone({.Project = Prj(), .Name = "M"});
  auto risk = plan->AddDiscRisk({.Project = Prj(), .Name = "R"});
  auto target = Act("target");
  a->SetDateDone_Exp(10);
  b->SetDateDone_Exp(30);
  // 99 is later than every other date, so it would show up in the result if the deleted source
  // were counted.
  deleted->SetDateDone_Exp(99);
  deleted->SetIsDeleted(true);
  m->SetDateDone_Exp(20);
  plan->AddDependency(a, target, {.TargetType = DEPENDENCY_ACT_START});
  plan->AddDependency(m, target, {.TargetType = DEPENDENCY_ACT_COMPLETE});
  plan->AddDependency(deleted, target);
  // The risk has no done date of its own here. The search goes through it to its predecessor b,
  // which is how 30 reaches the target.
  plan->AddDependency(b, risk, {.TargetType = DEPENDENCY_RISK});
  plan->AddDependency(risk, target, {.SourceType = DEPENDENCY_RISKFAILED, .TargetType = DEPENDENCY_ACT_START});
  Build();
  // DEPENDENCY_NONE means no filter on the target type, so the latest of 10, 20 and 30 is taken.
  EXPECT_DOUBLE_EQ(GetLatestDependencyDoneDate(ActNode(target).get(), DEPENDENCY_NONE), 30);
  // Now only links to the target's completion count. That drops the 10 and the 30 that comes
  // through the risk, leaving the milestone's 20.
  EXPECT_DOUBLE_EQ(GetLatestDependencyDoneDate(ActNode(target).get(), DEPENDENCY_ACT_COMPLETE), 20);
  // No link of this type leads into the risk, and the project has no incoming links, so both
  // answer 0.
  EXPECT_DOUBLE_EQ(GetLatestDependencyDoneDate(RiskNode(risk).get(), DEPENDENCY_RISKRESOLVED), 0);
  EXPECT_DOUBLE_EQ(GetLatestDependencyDoneDate(ProjectNode().get(), DEPENDENCY_NONE), 0);
}

TEST_F(ProceduresTest, PriorityPointFlags) {
  auto risk = plan->AddDiscRisk({.Project = Prj(), .Name = "R"});
  auto onFailure = Act("onFailure");
  auto done = plan->AddAct({.Project = Prj(), .Name = "done", .Status = ACTSTATUS_COMPLETED});
  auto beforeDone = Act("beforeDone");
  auto a = Act("a");
  auto m = plan->AddMilestone({.Project = Prj(), .Name = "M"});
  auto prio = plan->AddMilestone({.Project = Prj(), .Name = "Prio", .Priopoint = true});
  auto deadPrio = plan->AddMilestone({.Project = Prj(), .Name = "Dead", .Priopoint = true});
  auto unrelated = Act("unrelated");
  // A deleted priority point must not mark its predecessors, which is why the activity before it
  // ends up without the flag.
  deadPrio->SetIsDeleted(true);
  plan->AddDependency(unrelated, deadPrio);
  // This activity happens only if the risk fails, but it still leads to the priority point and is
  // marked like the others.
  plan->AddDependency(risk, onFailure, {.SourceType = DEPENDENCY_RISKFAILED});
  plan->AddDependency(onFailure, m);
  plan->AddDependency(beforeDone, done);
  plan->AddDependency(done, m);
  plan->AddDependency(a, m);
  plan->AddDependency(m, prio);
  // The flag is set beforehand to show that old results are cleared and not just added to.
  unrelated->SetIsConnectedToPrioPoint(true);  // recomputed in full
  Build();
  // Two flags come out of one call, both found by walking backwards from the live priority points.
  // The first follows every predecessor; the second stops at finished activities, which are still
  // marked themselves.
  UpdateConnectedToPrioPoint(tree.get(), *plan);
  EXPECT_TRUE(a->GetIsConnectedToPrioPoint());
  EXPECT_TRUE(onFailure->GetIsConnectedToPrioPoint());
  EXPECT_TRUE(done->GetIsConnectedToPrioPoint());
  EXPECT_TRUE(beforeDone->GetIsConnectedToPrioPoint());
  EXPECT_FALSE(unrelated->GetIsConnectedToPrioPoint());
  EXPECT_TRUE(a->GetIsConnectedToBeScheduled());
  EXPECT_TRUE(done->GetIsConnectedToBeScheduled());
  EXPECT_FALSE(beforeDone->GetIsConnectedToBeScheduled()) << "a finished activity ends the walk";
  EXPECT_TRUE(m->GetIsConnectedToBeScheduled());
  // The priority point where the walk starts carries the scheduling flag as well.
  EXPECT_TRUE(prio->GetIsConnectedToBeScheduled());
}

TEST_F(ProceduresTest, AResolvedRiskPassesTheSchedulingWalkOnlyWhenItFailed) {
  auto before = Act("before");
  auto resolver = Act("resolver");
  auto risk = plan->AddDiscRisk({.Project = Prj(), .Name = "R", .Resolved = true, .Failed = false});
  auto prio = plan->AddMilestone({.Project = Prj(), .Name = "Prio", .Priopoint = true});
  // The two activities enter the risk through different target types, and the state of the risk
  // decides which of these links the walk may follow.
  plan->AddDependency(before, risk, {.TargetType = DEPENDENCY_RISK});
  plan->AddDependency(resolver, risk, {.TargetType = DEPENDENCY_RISKRESOLVED});
  plan->AddDependency(risk, prio);
  Build();
  UpdateConnectedToPrioPoint(tree.get(), *plan);
  // The risk is resolved and did not fail, so the walk stops at it and reaches neither
  // predecessor.
  EXPECT_FALSE(before->GetIsConnectedToBeScheduled());
  EXPECT_FALSE(resolver->GetIsConnectedToBeScheduled());
  // Once the risk has failed, the walk continues along the link for resolving it, but still not
  // along the plain risk link.
  risk->SetRiskResult(true);
  UpdateConnectedToPrioPoint(tree.get(), *plan);
  EXPECT_FALSE(before->GetIsConnectedToBeScheduled());
  EXPECT_TRUE(resolver->GetIsConnectedToBeScheduled());
  // With the risk open again both links are followed, although its result still says failed. The
  // result matters only for a resolved risk.
  risk->SetRiskResolved(false);
  UpdateConnectedToPrioPoint(tree.get(), *plan);
  EXPECT_TRUE(before->GetIsConnectedToBeScheduled());
  EXPECT_TRUE(resolver->GetIsConnectedToBeScheduled());
}

TEST_F(ProceduresTest, DiscreteRiskMaps) {
  auto g = plan->AddGroup({.Project = Prj(), .Name = "G"});
  auto parent = plan->AddDiscRisk({.Project = Prj(), .Name = "Parent", .Probability = 30});
  auto child = plan->AddDiscRisk({.Project = Prj(), .Group = g->GetActGrpId(), .Name = "Child", .Probability = 40});
  auto failed = plan->AddDiscRisk({.Project = Prj(), .Name = "Failed", .Resolved = true, .Failed = true});
  auto ok = plan->AddDiscRisk({.Project = Prj(), .Name = "Ok", .Resolved = true, .Failed = false});
  auto gone = plan->AddDiscRisk({.Project = Prj(), .Name = "Gone"});
  // A deleted risk gets no entry, which is why four entries are expected from five risks.
  gone->SetIsDeleted(true);
  auto act = Act("act", 8, g->GetActGrpId());
  auto finished = plan->AddAct({.Project = Prj(), .Name = "finished", .Status = ACTSTATUS_COMPLETED});
  auto free = Act("free");
  // The link from the failure of one risk to another is what makes the first one the parent. The
  // child sits in a group and the parent does not, so the link has to be found across levels.
  plan->AddDependency(parent, child, {.SourceType = DEPENDENCY_RISKFAILED});
  plan->AddDependency(child, act, {.SourceType = DEPENDENCY_RISKFAILED});
  plan->AddDependency(parent, finished, {.SourceType = DEPENDENCY_RISKFAILED});
  Build();
  TNorvaneRiskInfoDict info;
  info[parent->GetDiscRiskId()] = {1, 99};  // replaced
  CollectDiscRiskInfo(tree.get(), info);
  // The size has to be checked before the lookups, because operator[] would add an entry for a
  // missing key and hide the gap.
  ASSERT_EQ(info.size(), 4u);
  EXPECT_FLOAT_EQ(info[parent->GetDiscRiskId()].RiskProbability, 30);
  EXPECT_EQ(info[parent->GetDiscRiskId()].ParentRiskId, 0);
  EXPECT_FLOAT_EQ(info[child->GetDiscRiskId()].RiskProbability, 40);
  EXPECT_EQ(info[child->GetDiscRiskId()].ParentRiskId, parent->GetDiscRiskId());
  // A resolved risk no longer uses its own probability. It counts as certain, 100, if it failed
  // and as 0 if it did not.
  EXPECT_FLOAT_EQ(info[failed->GetDiscRiskId()].RiskProbability, 100);
  EXPECT_FLOAT_EQ(info[ok->GetDiscRiskId()].RiskProbability, 0);
  TNorvaneActRiskDict acts;
  acts[act->GetActId()] = 99;  // replaced
  acts[-1] = 7;                // kept
  // Entries are written into the caller's map without emptying it first, so an unrelated key such
  // as -1 stays.
  CollectActsDependingOnRiskFailure(tree.get(), acts);
  ASSERT_EQ(acts.size(), 2u);
  // The activity is tied to the risk it depends on directly, not to that risk's own parent. The
  // completed activity is left out although it also depends on a failure.
  EXPECT_EQ(acts[act->GetActId()], child->GetDiscRiskId());
  EXPECT_EQ(acts[-1], 7);
  // count is used here because operator[] would create the very entry whose absence is being
  // checked.
  EXPECT_EQ(acts.count(free->GetActId()), 0u);
}

}  // namespace
}  // namespace quillon::treetest
