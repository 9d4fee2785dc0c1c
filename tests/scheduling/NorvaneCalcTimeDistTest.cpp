/*
 * Checks the Monte Carlo estimate of the time and cost left in a project. A test fills a plan,
 * builds a tree from it and makes a calculation for one project node; RunMonteCarlo draws the
 * samples and RetreiveResults writes the distributions into the plan's items, where the assertions
 * read them. Element 0 of a distribution is the mean and element i is the 5 * i % point. The
 * fixture holds one plan and one tree per test, so the tests add their items before the tree is
 * built. Expected numbers come from the distribution's formula or from activities with equal P1
 * and P70, which have no spread.
 */
#include "scheduling/NorvaneCalcTimeDist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneHypoExpDistRandom.h"

namespace quillon {
namespace {

using TDist = TNorvaneModelInterfaceDistArray;

// Builders without designated initialisers (the fieldLists hold strings without default initialisers).
TPlanFixture::TActFields Act(int32_t project, double p1, double p70, int32_t group = 0,
                           TNorvaneActStatus status = ACTSTATUS_NORMAL, int32_t developer = 0) {
  // P1 is the least time and P70 the time that 70 % of the draws stay within. Group 0 leaves the
  // activity directly under its project, and developer 0 means nobody is assigned.
  TPlanFixture::TActFields fields;
  fields.Project = project;
  fields.Group = group;
  fields.Name = "A";
  fields.P1 = p1;
  fields.P70 = p70;
  fields.Status = status;
  fields.Developer = developer;
  return fields;
}

// Each test gets a fresh fixture object, so plan and tree are not shared between tests. The
// helpers return the plan's own items, which lets a test read the results after a run without
// looking the items up again.
class NorvaneCalcTimeDistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the runs on the test's own thread repeatable, so the tolerances below
    // cannot fail by chance from one run to the next.
    NorvaneHypoExpDist_SeedThread(2024);
    TPlanFixture::TCategoryFields category;
    category.Name = "Products";
    // AddProject puts each project in this category, so the category has to exist before a test
    // body starts.
    categoryId = plan->AddCategory(category)->GetCategoryId();
  }

  std::shared_ptr<TNorvaneProjectsItem> AddProject(TNorvaneProjectStatus status = PRJSTATUS_ACTIVE) {
    TPlanFixture::TProjectFields fields;
    fields.Name = "P";
    fields.Category = categoryId;
    fields.Status = status;
    return plan->AddProject(fields);
  }
  std::shared_ptr<TNorvaneActGroupsItem> AddGroup(int32_t project, double covariation, int32_t parent = 0) {
    TPlanFixture::TGroupFields fields;
    fields.Project = project;
    fields.Parent = parent;
    fields.Name = "G";
    fields.Covariation = covariation;
    return plan->AddGroup(fields);
  }
  std::shared_ptr<TNorvaneDiscRiskItem> AddRisk(int32_t project, double probability, bool resolved = false,
                                                bool failed = false, int32_t group = 0) {
    TPlanFixture::TDiscRiskFields fields;
    fields.Project = project;
    fields.Group = group;
    fields.Name = "R";
    fields.Probability = probability;
    fields.Resolved = resolved;
    fields.Failed = failed;
    return plan->AddDiscRisk(fields);
  }
  // Target counts only when the risk fails.
  void DependOnFailure(const TNorvaneDependencyElement& risk, const TNorvaneDependencyElement& target) {
    TPlanFixture::TDependencyFields fields;
    fields.SourceType = DEPENDENCY_RISKFAILED;
    plan->AddDependency(risk, target, fields);
  }

  std::shared_ptr<INorvanePTNode> BuildTree() {
    // Replaces a tree built earlier in the test. The member keeps the new tree alive, which is why
    // callers may dereference the returned pointer at once and hold only a reference.
    tree = TNorvaneProjectTree::Create(plan);
    tree->BuildFullTree();
    return tree;
  }
  std::shared_ptr<INorvanePTNode> ProjectNode(int32_t prjId) {
    // The tree is built on the first lookup and then reused, so all lookups of a test see the same
    // nodes unless BuildTree is called again.
    if (!tree) BuildTree();
    std::shared_ptr<INorvanePTNode> node;
    EXPECT_TRUE(NorvaneProjectTree_Find(prjId, NPTNODE_PROJECT, tree.get(), node)) << "project " << prjId;
    return node;
  }
  // A seeded run of one project, results written.
  std::unique_ptr<TNorvaneCalcTimeDistProject> Run(int32_t prjId, int32_t iterations = kNorvaneCalcTimeDist_Iterations) {
    // The calculation is handed back after its results are written, so that a test can also
    // inspect its samples, entries and counts.
    auto calc = std::make_unique<TNorvaneCalcTimeDistProject>(ProjectNode(prjId), plan);
    calc->RunMonteCarlo(iterations);
    EXPECT_TRUE(calc->RetreiveResults());
    return calc;
  }
  static TDist RiskDist(const std::shared_ptr<TNorvaneDiscRiskItem>& risk) {
    // Starts from zeros, so the array has defined contents before the risk fills it in.
    TDist dist{};
    risk->GetTimeLeftDist(dist);
    return dist;
  }

  std::shared_ptr<TPlanFixture> plan = TPlanFixture::Create();
  std::shared_ptr<TNorvaneProjectTree> tree;
  int32_t categoryId = 0;
};

// With P1 10 and P70 22 the mean excess over the minimum is 12 / -ln(0.3) = 9.967. That gives a
// mean of 19.967 and a median of 10 + 9.967 * ln(2) = 16.91.
TEST_F(NorvaneCalcTimeDistTest, OneActivityGivesItsEstimateDistribution) {
  const auto project = AddProject();
  plan->AddAct(Act(project->GetPrjID(), 10, 22));
  Run(project->GetPrjID());
  const TDist dist = project->GetTimeLeftDist();
  EXPECT_NEAR(dist[0], 19.97, 0.3);  // the mean
  EXPECT_NEAR(dist[14], 22, 0.5);    // the 70 % point
  EXPECT_NEAR(dist[10], 16.91, 0.4);  // the median
  EXPECT_GE(dist[1], 10.0F);
  // Element 0 is the mean and has no place in the ascending order, so the first pair compared is
  // elements 1 and 2.
  for (size_t i = 2; i < 20; ++i) EXPECT_LE(dist[i - 1], dist[i]);
}

TEST_F(NorvaneCalcTimeDistTest, ResultPointsAreTheSortedSamplesAtEveryFivePercent) {
  const auto project = AddProject();
  plan->AddAct(Act(project->GetPrjID(), 2, 30));
  const auto calc = Run(project->GetPrjID());
  const TDist dist = project->GetTimeLeftDist();
  float sum = 0;
  // Adds up in float and in index order, because the rounding of so many additions depends on both
  // and EXPECT_FLOAT_EQ allows a difference of only four units in the last place.
  for (int32_t i = 0; i < kNorvaneCalcTimeDist_Iterations; ++i) sum += calc->RetrieveValue(i, false);
  EXPECT_FLOAT_EQ(dist[0], sum / kNorvaneCalcTimeDist_Iterations);
  // Sample 500 * i is the 5 * i % point of 10000 samples, for example sample 7000 for element 14.
  // This holds only because the samples are in ascending order once the results have been
  // retrieved.
  for (int32_t i = 1; i < 20; ++i) EXPECT_EQ(dist[static_cast<size_t>(i)], calc->RetrieveValue(500 * i, false));
  // Outside the samples.
  EXPECT_EQ(calc->RetrieveValue(-1, false), 0);
  // Valid indexes end at the iteration count minus one. An index outside them yields 0 whichever
  // way the second argument is set.
  EXPECT_EQ(calc->RetrieveValue(kNorvaneCalcTimeDist_Iterations, false), 0);
  EXPECT_EQ(calc->RetrieveValue(kNorvaneCalcTimeDist_Iterations, true), 0);
}

TEST_F(NorvaneCalcTimeDistTest, AShortRunStaysInsideItsSamples) {
  const auto project = AddProject();
  plan->AddAct(Act(project->GetPrjID(), 10, 10));
  auto calc = std::make_unique<TNorvaneCalcTimeDistProject>(ProjectNode(project->GetPrjID()), plan);
  calc->RunMonteCarlo(10);  // the 95 % point rounds to sample 10 of 0..9
  ASSERT_TRUE(calc->RetreiveResults());
  // 95 % of 10 samples is 9.5, which rounds to index 10, one past the last sample. Every sample is
  // exactly 10, so a lookup outside them, which yields 0, would show here.
  EXPECT_EQ(project->GetTimeLeftDist()[19], 10);
}

TEST_F(NorvaneCalcTimeDistTest, WithoutARunNothingIsWritten) {
  const auto project = AddProject();
  plan->AddAct(Act(project->GetPrjID(), 10, 10));
  TNorvaneCalcTimeDistProject calc(ProjectNode(project->GetPrjID()), plan);
  EXPECT_FALSE(calc.RetreiveResults());
  // A run of zero iterations leaves no samples, so it counts as no run at all and the project's
  // stored distribution keeps its initial zeros.
  calc.RunMonteCarlo(0);
  EXPECT_FALSE(calc.RetreiveResults());
  EXPECT_EQ(project->GetTimeLeftDist()[0], 0);
}

TEST_F(NorvaneCalcTimeDistTest, OnlyOpenLiveActivitiesCount) {
  const auto project = AddProject();
  const int32_t prj = project->GetPrjID();
  plan->AddAct(Act(prj, 10, 10));                                  // normal
  plan->AddAct(Act(prj, 1, 1, 0, ACTSTATUS_ONGOING));               // ongoing
  plan->AddAct(Act(prj, 2, 2, 0, ACTSTATUS_COMPLEBUTRISK));         // completed but the work may come back
  plan->AddAct(Act(prj, 100, 200, 0, ACTSTATUS_COMPLETED));
  plan->AddAct(Act(prj, 100, 200, 0, ACTSTATUS_HIDDEN));
  // The deleted activity has normal status, so the deletion mark alone must keep it out.
  plan->AddAct(Act(prj, 100, 200))->SetIsDeleted(true);
  TPlanFixture::TMilestoneFields milestone;
  milestone.Project = prj;
  milestone.Name = "M";
  plan->AddMilestone(milestone);
  TPlanFixture::TExtActFields ext;
  ext.Project = prj;
  ext.Name = "E";
  ext.P1 = 50;
  ext.P70 = 60;
  plan->AddExtAct(ext);
  const auto calc = Run(prj);
  // The three counted activities have equal P1 and P70, so each iteration adds up to 10 + 1 + 2 =
  // 13 and the mean and all points coincide. The excluded items carry large times, so counting one
  // by mistake would be plain to see.
  EXPECT_EQ(calc->GetSimActCount(), 3);
  for (float value : project->GetTimeLeftDist()) EXPECT_FLOAT_EQ(value, 13);
}

TEST_F(NorvaneCalcTimeDistTest, AnEmptyProjectGivesZeroEverywhere) {
  const auto project = AddProject();
  // The group has a covariation but no activities, so there is a group entry with nothing to add
  // to it.
  AddGroup(project->GetPrjID(), 0.5);
  const auto calc = Run(project->GetPrjID());
  for (float value : project->GetTimeLeftDist()) EXPECT_EQ(value, 0);
  EXPECT_EQ(project->GetExpectedCostLeft(), 0);
}

TEST_F(NorvaneCalcTimeDistTest, FullCovariationWidensTheGroupsSpread) {
  const auto project = AddProject();
  const int32_t prj = project->GetPrjID();
  const auto independent = AddGroup(prj, 0);
  const auto correlated = AddGroup(prj, 1);
  // Both groups get the same five estimates, so covariation is the only difference between them.
  for (int i = 0; i < 5; ++i) {
    plan->AddAct(Act(prj, 10, 22, independent->GetActGrpId()));
    plan->AddAct(Act(prj, 10, 22, correlated->GetActGrpId()));
  }
  const auto calc = Run(prj);
  EXPECT_EQ(calc->GetGrpCnt(), 2);
  const TDist a = independent->GetTimeLeftDist();
  const TDist b = correlated->GetTimeLeftDist();
  // Same mean, but the correlated group moves as one: its 5 % and 95 % points lie further apart.
  EXPECT_NEAR(a[0], 5 * 19.97, 1.5);
  EXPECT_NEAR(b[0], 5 * 19.97, 3);
  // Five times one draw spans 5 * 9.967 * (ln(20) - ln(1 / 0.95)), about 147, between the 5 % and
  // 95 % points. Five independent draws partly cancel out and span about 72, so the ratio is near
  // 2 and 1.5 leaves room for sampling noise.
  EXPECT_GT(b[19] - b[1], 1.5F * (a[19] - a[1]));
  // With covariation 1 every activity of the group takes the same quantile: five times one draw.
  EXPECT_NEAR(b[14], 5 * 22, 3);
}

TEST_F(NorvaneCalcTimeDistTest, AnInnerGroupsCovariationOverridesItsOuterGroups) {
  const auto project = AddProject();
  const int32_t prj = project->GetPrjID();
  const auto outer = AddGroup(prj, 1);
  const auto inner = AddGroup(prj, 0, outer->GetActGrpId());
  plan->AddAct(Act(prj, 10, 22, inner->GetActGrpId()));
  const auto calc = Run(prj, 10);
  // The entries are the project, the outer group and the inner group, with a parent ahead of its
  // child. Only the structure is checked, so ten iterations are enough.
  ASSERT_EQ(calc->GetCalcNodeCount(), 3);
  EXPECT_EQ(calc->GetCalcNode(1).DistNode->Node->GetNodeId(), outer->GetActGrpId());
  EXPECT_EQ(calc->GetCalcNode(2).DistNode->Node->GetNodeId(), inner->GetActGrpId());
  // The activity takes the 0 of the group it sits in directly. The outer group's 1 applies only
  // where no inner group sets its own value.
  EXPECT_EQ(calc->GetSimAct(0).Cov, 0);
}

// One row of the risk table: the state of the risk, with its probability in percent, and the
// outcome expected from it.
struct RiskCase {
  std::string name;
  double probability;
  bool resolved;
  bool failed;
  // Expected share of the iterations in which the dependent activity counts.
  double share;
};

// Adds the table parameter to the common fixture, so the same builders and the same seed serve
// every row.
class NorvaneCalcTimeDistRiskTest : public NorvaneCalcTimeDistTest, public ::testing::WithParamInterface<RiskCase> {};

TEST_P(NorvaneCalcTimeDistRiskTest, ActivitiesWaitingForAFailureCountWhenTheRiskFails) {
  const RiskCase& c = GetParam();
  const auto project = AddProject();
  const int32_t prj = project->GetPrjID();
  const auto group = AddGroup(prj, 0.5);
  const auto risk = AddRisk(prj, c.probability, c.resolved, c.failed);
  // The activity sits in a group but moves under the risk it waits for.
  const auto act = plan->AddAct(Act(prj, 10, 10, group->GetActGrpId()));
  DependOnFailure(risk, act);
  plan->AddAct(Act(prj, 5, 5));  // always counts

  const auto calc = Run(prj);
  EXPECT_EQ(calc->GetDiscRiskCnt(), 1);
  const TDist riskDist = RiskDist(risk);
  // The dependent activity takes exactly 10, so the risk's mean is 10 times the share of
  // iterations in which it fails. At 30 % that is 3, and the project's mean is 5 + 3 = 8. The
  // standard error over 10000 iterations is about 0.05, well inside the tolerance.
  EXPECT_NEAR(riskDist[0], 10 * c.share, 0.15);
  EXPECT_NEAR(project->GetTimeLeftDist()[0], 5 + 10 * c.share, 0.15);
  // Even the 95 % point is 0, so the activity's time is booked under the risk alone and is not
  // counted a second time in the group.
  EXPECT_EQ(group->GetTimeLeftDist()[19], 0);  // the activity left the group
  if (c.share == 0) {
    EXPECT_EQ(riskDist[19], 0);
  } else if (c.share == 1) {
    EXPECT_EQ(riskDist[1], 10);
  } else {
    // Counts in about 30 % of the iterations: the low points are 0.
    EXPECT_EQ(riskDist[1], 0);
    // At 30 % the lowest 70 % of the sorted samples are 0 and the rest are 10. The 65 % and 95 %
    // points lie clear of that step, while the 70 % point sits right on it and could be either
    // value.
    EXPECT_EQ(riskDist[13], 0);
    EXPECT_EQ(riskDist[19], 10);
  }
}

// The last argument names each case after its row, so the names must be unique and hold only
// characters that are valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, NorvaneCalcTimeDistRiskTest,
    ::testing::Values(RiskCase{"UnresolvedThirtyPercent", 30, false, false, 0.3},
                      RiskCase{"ResolvedAsFailedCountsEveryTime", 30, true, true, 1},
                      // Resolved without failure, or unable to fail: the work never comes.
                      RiskCase{"ResolvedWithoutFailureCountsNever", 30, true, false, 0},
                      RiskCase{"ProbabilityZeroCountsNever", 0, false, false, 0}),
    [](const ::testing::TestParamInfo<RiskCase>& info) { return info.param.name; });

TEST_F(NorvaneCalcTimeDistTest, ARiskWaitingForAnotherRisksFailureCountsOnlyWhenBothFail) {
  const auto project = AddProject();
  const int32_t prj = project->GetPrjID();
  // The inner risk comes first in the tree, so its entry is made before the outer one's.
  const auto inner = AddRisk(prj, 50);
  const auto outer = AddRisk(prj, 50);
  DependOnFailure(outer, inner);
  const auto act = plan->AddAct(Act(prj, 10, 10));
  DependOnFailure(inner, act);
  const auto calc = Run(prj);
  ASSERT_EQ(calc->GetCalcNodeCount(), 3);
  EXPECT_EQ(calc->GetCalcNode(1).DistNode->Node->GetNodeId(), inner->GetDiscRiskId());
  // The activity counts in 0.5 * 0.5 = 0.25 of the iterations, so the mean is 10 * 0.25 = 2.5. The
  // outer risk, the inner risk and the project all show it, because the time is passed up through
  // both risks.
  EXPECT_NEAR(RiskDist(outer)[0], 2.5, 0.15);
  EXPECT_NEAR(RiskDist(inner)[0], 2.5, 0.15);
  EXPECT_NEAR(project->GetTimeLeftDist()[0], 2.5, 0.15);
}

TEST_F(NorvaneCalcTimeDistTest, RisksFailingOnEachOtherInALoopStayInPlace) {
  const auto project = AddProject();
  const int32_t prj = project->GetPrjID();
  const auto first = AddRisk(prj, 50);
  const auto second = AddRisk(prj, 50);
  DependOnFailure(first, second);
  DependOnFailure(second, first);
  const auto act = plan->AddAct(Act(prj, 10, 10));
  DependOnFailure(second, act);
  const auto calc = Run(prj);
  // Moving each risk under the other would cut both off from the project. Both entries and the
  // activity must still be there, and its time must still reach the project's mean.
  EXPECT_EQ(calc->GetDiscRiskCnt(), 2);
  EXPECT_EQ(calc->GetSimActCount(), 1);
  EXPECT_GT(project->GetTimeLeftDist()[0], 0);
}

TEST_F(NorvaneCalcTimeDistTest, ARiskOfAnotherProjectLeavesTheActivityWhereItIs) {
  const auto project = AddProject();
  const auto other = AddProject();
  const auto risk = AddRisk(other->GetPrjID(), 30);
  const auto act = plan->AddAct(Act(project->GetPrjID(), 10, 10));
  TPlanFixture::TDependencyFields fields;
  fields.SourceType = DEPENDENCY_RISKFAILED;
  // The dependency is entered under the activity's project, although its source risk belongs to
  // the other one.
  fields.PrjId = project->GetPrjID();
  plan->AddDependency(risk, act, fields);
  // The activity waits for a failure whose risk has no entry in this project's calculation.
  std::shared_ptr<INorvanePTNode> actNode;
  ASSERT_TRUE(NorvaneProjectTree_Find(act->GetActId(), NPTNODE_ACT, BuildTree().get(), actNode));
  std::shared_ptr<INorvanePTDependentNode> failing;
  // Confirms that the tree does report the failure dependency; without this the test would pass
  // even if no dependency had been found.
  ASSERT_TRUE(actNode->AsDependentNode()->IsDependentOfFailure(failing));
  const auto calc = Run(project->GetPrjID());
  EXPECT_EQ(calc->GetSimActCount(), 1);
  // The activity counts in every iteration, so the other risk's 30 % has no influence on the
  // result.
  EXPECT_FLOAT_EQ(project->GetTimeLeftDist()[0], 10);
}

TEST_F(NorvaneCalcTimeDistTest, CostsUseTheHourCostCachedWhenTheCalculationIsBuilt) {
  TPlanFixture::THourCostFields rate;
  rate.HourCost = 100;
  const int32_t rateId = plan->AddHourCost(rate)->GetHourCostId();
  TPlanFixture::TPersonFields person;
  person.Initials = "DV";
  person.HourCostId = rateId;
  const int32_t dev = plan->AddPerson(person)->GetPersonID();
  const auto project = AddProject();
  const auto act = plan->AddAct(Act(project->GetPrjID(), 10, 10, 0, ACTSTATUS_NORMAL, dev));
  // Differs from the person's rate of 100, so the cost shows which of the two rates was used.
  act->SetCashedHourCost(50);

  NorvaneCalcTimeDist_CalcProject(ProjectNode(project->GetPrjID()), plan);
  // 10 hours at the cached 50 give 500. The refresh to 100 comes after the calculation has taken
  // its copy, so only the next call gives 10 * 100 = 1000.
  EXPECT_FLOAT_EQ(project->GetExpectedCostLeft(), 500);  // the old rate, cached before the refresh
  EXPECT_FLOAT_EQ(act->GetCashedHourCost(), 100);
  NorvaneCalcTimeDist_CalcProject(ProjectNode(project->GetPrjID()), plan);
  EXPECT_FLOAT_EQ(project->GetExpectedCostLeft(), 1000);

  // Puts the old rate back. A calculation for all projects that did not refresh first would store
  // 500 again.
  act->SetCashedHourCost(50);
  EXPECT_TRUE(NorvaneCalcTimeDist_CalcAllProjects(*BuildTree(), *plan));
  EXPECT_FLOAT_EQ(project->GetExpectedCostLeft(), 1000);  // refreshed before building
}

TEST_F(NorvaneCalcTimeDistTest, TheRefreshKeepsTheCostOfActivitiesWithoutAUsablePerson) {
  TPlanFixture::TPersonFields noRate;
  noRate.Initials = "NR";
  const int32_t personWithoutRate = plan->AddPerson(noRate)->GetPersonID();
  TPlanFixture::TPersonFields missingRate;
  missingRate.Initials = "MR";
  missingRate.HourCostId = 77;
  const int32_t personWithMissingRate = plan->AddPerson(missingRate)->GetPersonID();
  const auto project = AddProject();
  const int32_t prj = project->GetPrjID();
  // No rate can be found for any of these four: there is no person, or the person has no rate, or
  // the rate's id is not in the plan.
  std::vector<std::shared_ptr<TNorvaneActItem>> acts{
      plan->AddAct(Act(prj, 1, 1, 0, ACTSTATUS_NORMAL, 0)),      // nobody
      plan->AddAct(Act(prj, 1, 1, 0, ACTSTATUS_NORMAL, 4711)),   // a person that does not exist
      plan->AddAct(Act(prj, 1, 1, 0, ACTSTATUS_NORMAL, personWithoutRate)),
      plan->AddAct(Act(prj, 1, 1, 0, ACTSTATUS_NORMAL, personWithMissingRate))};
  for (const auto& act : acts) act->SetCashedHourCost(20);
  NorvaneCalcTimeDist_RefreshHourCosts(*plan);
  for (const auto& act : acts) EXPECT_EQ(act->GetCashedHourCost(), 20);
  NorvaneCalcTimeDist_CalcProject(ProjectNode(prj), plan);
  // Four activities of 1 hour at the kept cost of 20 give 80; a refresh that wrote 0 for a missing
  // rate would lower the sum.
  EXPECT_FLOAT_EQ(project->GetExpectedCostLeft(), 80);
}

TEST_F(NorvaneCalcTimeDistTest, AllProjectsSkipsDoneAndClosedProjects) {
  TDist stored{};
  // A mark that differs from the computed 10, so a project that was skipped can be told from one
  // that was calculated.
  stored.fill(3);
  std::vector<std::shared_ptr<TNorvaneProjectsItem>> projects;
  // The two skipped statuses stand last, because the check below separates the projects by index:
  // 0 to 4 are calculated, 5 and 6 are not.
  for (TNorvaneProjectStatus status : {PRJSTATUS_IDEA, PRJSTATUS_PLANNED, PRJSTATUS_ACTIVE, PRJSTATUS_PAUSED,
                                       PRJSTATUS_ONGOING, PRJSTATUS_DONE, PRJSTATUS_CLOSED}) {
    projects.push_back(AddProject(status));
    projects.back()->SetTimeLeftDist(stored);
    plan->AddAct(Act(projects.back()->GetPrjID(), 10, 10));
  }
  const auto root = BuildTree();
  EXPECT_EQ(NorvaneCalcTimeDist_CollectProjects(*root).size(), 5U);
  EXPECT_TRUE(NorvaneCalcTimeDist_CalcAllProjects(*root, *plan));
  for (size_t i = 0; i < projects.size(); ++i) {
    SCOPED_TRACE("project " + std::to_string(i));
    EXPECT_EQ(projects[i]->GetTimeLeftDist()[0], i < 5 ? 10.0F : 3.0F);
  }
}

TEST_F(NorvaneCalcTimeDistTest, ParallelRunsWithASeedMatchTheSameRunOnOneThread) {
  std::vector<std::shared_ptr<TNorvaneProjectsItem>> projects;
  for (int i = 0; i < 12; ++i) {
    projects.push_back(AddProject());
    const auto group = AddGroup(projects.back()->GetPrjID(), 0.4);
    // The estimates vary with the project, so results stored in the wrong project would not match.
    // P70 is at least 9 and P1 at most 5, so the excess stays positive.
    for (int a = 0; a < 4; ++a) plan->AddAct(Act(projects.back()->GetPrjID(), 2 + a, 9 + i, group->GetActGrpId()));
  }
  const auto root = BuildTree();
  TNorvaneCalcTimeDistOptions options;
  options.Iterations = 2000;
  options.Seed = 99;
  EXPECT_TRUE(NorvaneCalcTimeDist_CalcAllProjects(*root, *plan, options));
  for (size_t k = 0; k < projects.size(); ++k) {
    SCOPED_TRACE("project " + std::to_string(k));
    // The plan may be null here, since only RunSimulation and ComputeResults are used and the
    // results are compared instead of being written back.
    TNorvaneCalcTimeDistProject calc(ProjectNode(projects[k]->GetPrjID()), nullptr);
    // Project k draws from seed 99 + k, so its numbers do not depend on which thread takes it or
    // in what order. Seeding comes right before the simulation, because any draw in between would
    // shift the sequence.
    NorvaneHypoExpDist_SeedThread(99 + k);
    calc.RunSimulation(options.Iterations);
    const std::vector<TNorvaneCalcTimeDistResult> results = calc.ComputeResults();
    ASSERT_FALSE(results.empty());
    // The first result is the project's own. The comparison is exact, as the same seed must replay
    // the same samples.
    EXPECT_EQ(results[0].TimeLeftDist, projects[k]->GetTimeLeftDist());
  }
}

TEST_F(NorvaneCalcTimeDistTest, TheTreeHookRunsEveryProjectAfterAnUpdate) {
  const auto project = AddProject();
  plan->AddAct(Act(project->GetPrjID(), 10, 10));
  const auto root = BuildTree();
  // The tree already exists at this point, so the hook has to take effect at the update and not
  // when the tree is created.
  NorvaneCalcTimeDist_InstallTreeHook();
  root->UpdateFrom(*plan, {});
  // The default hook is set outside any one tree, so it is cleared again to keep it from running
  // in later tests.
  NorvaneProjectTree_SetDefaultCalcTimeDistHook({});
  EXPECT_FLOAT_EQ(project->GetTimeLeftDist()[0], 10);
}

}  // namespace
}  // namespace quillon
