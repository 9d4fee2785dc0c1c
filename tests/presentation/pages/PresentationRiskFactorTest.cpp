// The share of remaining work the presentation pages count for work on a discrete risk's failure
// path: the risk's chance while it is open (times the risks it waits for), all of it once the risk
// occurred, none once it did not; and the expected remaining work of a project, a person and a
// top-level group summed over nested groups.

#include <gtest/gtest.h>

#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/pages/common/PresentationRiskFactor.h"

namespace quillon::test {
namespace {

struct RiskCase {
  const char* Name;
  double Probability;
  bool Resolved;
  bool Occurred;
  // An outer risk the first one waits for (probability 0: none).
  double OuterProbability;
  float Hours;
};

class PresentationRiskFactor : public ::testing::TestWithParam<RiskCase> {};

TEST_P(PresentationRiskFactor, CountsTheFailurePathsShare) {
  const RiskCase& Case = GetParam();
  auto plan = TPlanFixture::Create();
  auto person = plan->AddPerson({.Initials = "AA", .FirstName = "Ann", .LastName = "Alm"});
  auto category = plan->AddCategory({});
  auto project = plan->AddProject({.Name = "P", .Category = category->GetCategoryId()});
  auto act = plan->AddAct({.Project = project->GetPrjID(), .Name = "work", .P1 = 10, .P70 = 10,
                           .Developer = person->GetPersonID()});
  act->SetTimeLeft_Exp(10);
  auto risk = plan->AddDiscRisk({.Project = project->GetPrjID(), .Name = "R", .Probability = Case.Probability,
                                 .Resolved = Case.Resolved, .Failed = Case.Occurred});
  plan->AddDependency(risk, act, {.SourceType = DEPENDENCY_RISKFAILED});
  if (Case.OuterProbability > 0) {
    auto outer = plan->AddDiscRisk({.Project = project->GetPrjID(), .Name = "O", .Probability = Case.OuterProbability});
    plan->AddDependency(outer, risk, {.SourceType = DEPENDENCY_RISKFAILED});
  }
  auto tree = TNorvaneProjectTree::Create(plan);
  tree->BuildFullTree();
  std::shared_ptr<INorvanePTNode> projectNode;
  ASSERT_TRUE(tree->FindChild(project->GetPrjID(), NPTNODE_PROJECT, projectNode));
  EXPECT_FLOAT_EQ(PresentationSumExpectedWorkLeft(*projectNode, 0), Case.Hours);
  EXPECT_FLOAT_EQ(PresentationSumExpectedWorkLeft(*projectNode, person->GetPersonID()), Case.Hours);
  EXPECT_FLOAT_EQ(PresentationSumExpectedWorkLeft(*projectNode, person->GetPersonID() + 100), 0);
  // Sums that share one memo (as the live panel's rows do) give the same figures, from the memo's
  // factors as from fresh ones.
  TPresentationRiskFactorMemo Memo;
  EXPECT_FLOAT_EQ(PresentationSumExpectedWorkLeft(*projectNode, person->GetPersonID() + 100, &Memo), 0);
  EXPECT_TRUE(Memo.empty()) << "another person's activity needs no factor";
  EXPECT_FLOAT_EQ(PresentationSumExpectedWorkLeft(*projectNode, 0, &Memo), Case.Hours);
  EXPECT_EQ(Memo.size(), 1U);
  EXPECT_FLOAT_EQ(PresentationSumExpectedWorkLeft(*projectNode, person->GetPersonID(), &Memo), Case.Hours);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresentationRiskFactor,
    ::testing::Values(RiskCase{"OpenFortyPercentCountsFourOfTen", 40, false, false, 0, 4},
                      RiskCase{"OccurredCountsAll", 40, true, true, 0, 10},
                      RiskCase{"DidNotOccurCountsNothing", 40, true, false, 0, 0},
                      RiskCase{"OpenInsideAnOpenOuterRiskMultiplies", 40, false, false, 50, 2},
                      RiskCase{"OccurredEndsTheWalkBeforeTheOuterRisk", 40, true, true, 50, 10},
                      RiskCase{"CertainRiskCountsAll", 100, false, false, 0, 10}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PresentationWorkLeft, SumsNestedGroupsIntoTheirTopGroupAndIsZeroWithoutWork) {
  auto plan = TPlanFixture::Create();
  auto category = plan->AddCategory({});
  auto empty = plan->AddProject({.Name = "Empty", .Category = category->GetCategoryId()});
  auto project = plan->AddProject({.Name = "P", .Category = category->GetCategoryId()});
  auto top = plan->AddGroup({.Project = project->GetPrjID(), .Name = "Top"});
  auto inner = plan->AddGroup({.Project = project->GetPrjID(), .Parent = top->GetActGrpId(), .Name = "Inner"});
  auto idle = plan->AddGroup({.Project = project->GetPrjID(), .Name = "Idle"});
  plan->AddAct({.Project = project->GetPrjID(), .Group = top->GetActGrpId(), .Name = "a"})->SetTimeLeft_Exp(3);
  plan->AddAct({.Project = project->GetPrjID(), .Group = inner->GetActGrpId(), .Name = "b"})->SetTimeLeft_Exp(5);
  plan->AddAct({.Project = project->GetPrjID(), .Name = "c"})->SetTimeLeft_Exp(7);
  auto tree = TNorvaneProjectTree::Create(plan);
  tree->BuildFullTree();
  const auto Sum = [&](int32_t Id, TNorvanePTNodeType Type) {
    std::shared_ptr<INorvanePTNode> node;
    EXPECT_TRUE(tree->FindChild(Id, Type, node));
    return node ? PresentationSumExpectedWorkLeft(*node, 0) : -1.0f;
  };
  EXPECT_FLOAT_EQ(Sum(empty->GetPrjID(), NPTNODE_PROJECT), 0);
  EXPECT_FLOAT_EQ(Sum(top->GetActGrpId(), NPTNODE_ACTGROUP), 8);
  EXPECT_FLOAT_EQ(Sum(idle->GetActGrpId(), NPTNODE_ACTGROUP), 0);
  EXPECT_FLOAT_EQ(Sum(project->GetPrjID(), NPTNODE_PROJECT), 15);
}

}  // namespace
}  // namespace quillon::test
