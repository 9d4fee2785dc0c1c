// The attention panel's selection rules and order, on small plans made in memory.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/home/rules/HomeAttentionRules.h"

namespace quillon {
namespace {

// Wednesday 2026-03-04.
const TDateTime kAttToday = EncodeDate(2026, 3, 4);

// Plan for one test: Me is the person whose list is asked for, Other owns whatever must stay out
// of it. Cases add items through Project, PassedAct or the fixture itself, and Names then turns
// the finished plan into the listed names.
struct TAttentionPlan {
  TPlanFixture Plan;
  int32_t Me = 0;
  int32_t Other = 0;
  int32_t Category = 0;
  TAttentionPlan()
  {
    Me = Plan.AddPerson({.Initials = "ME", .FirstName = "Mia", .LastName = "Eng"})->GetPersonID();
    Other = Plan.AddPerson({.Initials = "OT"})->GetPersonID();
    Category = Plan.AddCategory({.Name = "C"})->GetCategoryId();
  }
  // An Admin of 0 stands for Me. Each project is named "P", which Names relies on when it cuts a
  // fixed prefix.
  int32_t Project(TNorvaneProjectStatus Status = PRJSTATUS_ACTIVE, int32_t Admin = 0)
  {
    return Plan.AddProject({.Name = "P", .Category = Category, .Administrator = Admin ? Admin : Me, .Status = Status})
        ->GetPrjID();
  }
  // Makes an activity that qualifies in an active project: 5 hours of work against a P1 of 4, with
  // 2 left. Cases change one property of the returned item to test a single rule.
  std::shared_ptr<TNorvaneActItem> PassedAct(int32_t Prj, const std::string& Name)
  {
    auto act = Plan.AddAct({.Project = Prj, .Name = Name, .P1 = 4, .P70 = 8, .Developer = Me});
    act->SetTimeLeft_Exp(2);
    act->SetPostReportWork(5);
    return act;
  }
  // Collects and sorts in the two steps under test, then reduces the nodes to bare names so that
  // expectations stay readable.
  std::vector<std::string> Names(const THomeActUpdateNeed& Need = {})
  {
    // The tree is built here, after the case has finished changing the store, so late setter calls
    // are included.
    auto tree = TNorvaneProjectTree::Create(Plan.Store());
    tree->BuildFullTree();
    TNorvanePTNodeList list;
    HomeAttention_AddChildNodesToList(*tree, Me, nullptr, kAttToday, list);
    HomeAttention_Sort(list, kAttToday, Need);
    std::vector<std::string> names;
    // "P - Led" becomes "Led". A path shorter than four characters would make substr throw.
    for (const auto& node : list) names.push_back(node->GetNamePath(true).substr(4));  // drop "P - "
    return names;
  }
};

// Build fills a fresh plan. Expected is compared in order, so a case with several names also fixes
// their sequence.
struct TSelectionCase {
  const char* Name;
  std::function<void(TAttentionPlan&)> Build;
  std::vector<std::string> Expected;
};

class HomeAttentionSelection : public ::testing::TestWithParam<TSelectionCase> {};

TEST_P(HomeAttentionSelection, ListsExactlyTheItemsThatWaitForThePerson)
{
  TAttentionPlan plan;
  GetParam().Build(plan);
  EXPECT_EQ(plan.Names(), GetParam().Expected);
}

const TSelectionCase kSelectionCases[] = {
    {"NothingQualifies", [](TAttentionPlan& p) { p.Plan.AddAct({.Project = p.Project(), .Name = "A", .Developer = p.Me}); }, {}},
    {"PausedProjectContributesNothing",
     [](TAttentionPlan& p) { p.PassedAct(p.Project(PRJSTATUS_PAUSED), "A"); }, {}},
    {"PlannedProjectContributesNothing",
     [](TAttentionPlan& p) { p.PassedAct(p.Project(PRJSTATUS_PLANNED), "A"); }, {}},
    {"OngoingProjectNeedsPriorityPointConnection",
     [](TAttentionPlan& p) {
       // Both activities share one project and the same hours, so the connection flag alone
       // separates them.
       const int32_t prj = p.Project(PRJSTATUS_ONGOING);
       p.PassedAct(prj, "Loose");
       p.PassedAct(prj, "Led")->SetIsConnectedToPrioPoint(true);
     },
     {"Led"}},
    {"OtherDevelopersActivityIsNotListed",
     [](TAttentionPlan& p) { p.PassedAct(p.Project(), "A")->SetDeveloperId(p.Other); }, {}},
    {"CompletedButRiskWithNoTimeLeftIsListed",
     [](TAttentionPlan& p) {
       // No work is reported here, so having no time left is what lists the activity.
       auto act = p.Plan.AddAct({.Project = p.Project(), .Name = "A", .Status = ACTSTATUS_COMPLEBUTRISK, .Developer = p.Me});
       act->SetTimeLeft_Exp(0);
     },
     {"A"}},
    {"CompletedButRiskWithTimeLeftIsNotListedWhateverTheWork",
     [](TAttentionPlan& p) {
       // 500 hours would pass the minimum many times over, yet the 3 hours left keep the activity
       // out.
       auto act = p.Plan.AddAct({.Project = p.Project(), .Name = "A", .Status = ACTSTATUS_COMPLEBUTRISK, .Developer = p.Me});
       act->SetTimeLeft_Exp(3);
       act->SetPostReportWork(500);
     },
     {}},
    {"WorkEqualToTheMinimumDoesNotQualifyOneHourMoreDoes",
     [](TAttentionPlan& p) {
       // PassedAct sets P1 to 4. Work of 4 equals it and stays out, while 5 passes although it is
       // below the P70 of 8.
       const int32_t prj = p.Project();
       p.PassedAct(prj, "Equal")->SetPostReportWork(4);
       p.PassedAct(prj, "More")->SetPostReportWork(5);
     },
     {"More"}},
    {"DeadlineDueTodayQualifies",
     [](TAttentionPlan& p) {
       // The high probability rules out a poor forecast as the reason, so the date alone must
       // qualify it.
       p.Plan.AddMilestone({.Project = p.Project(), .Name = "D", .Deadline = true, .DeadlineDate = kAttToday})
           ->SetDeadlineProbability(0.9F);
     },
     {"D"}},
    {"DeadlineAtExactlyHalfInTheFutureDoesNotQualify",
     [](TAttentionPlan& p) {
       // 0.5 is exact in binary floating point, so this tests the boundary itself without
       // rounding.
       p.Plan.AddMilestone({.Project = p.Project(), .Name = "D", .Deadline = true, .DeadlineDate = kAttToday + 10})
           ->SetDeadlineProbability(0.5F);
     },
     {}},
    {"DeadlineOfAnotherAdministratorIsNotListed",
     [](TAttentionPlan& p) {
       // The deadline is a day overdue and would be urgent, but the project's administrator is
       // Other.
       p.Plan.AddMilestone({.Project = p.Project(PRJSTATUS_ACTIVE, p.Other), .Name = "D", .Deadline = true,
                            .DeadlineDate = kAttToday - 1});
     },
     {}},
    {"CheckpointReadyForApproval",
     [](TAttentionPlan& p) {
       // Nothing leads into this checkpoint, so it has nothing to wait for.
       p.Plan.AddMilestone({.Project = p.Project(), .Name = "T", .Tollgate = true, .TollAuthority = p.Me});
     },
     {"T"}},
    {"CheckpointWaitingForUnfinishedWorkIsNotListed",
     [](TAttentionPlan& p) {
       const int32_t prj = p.Project();
       // The work belongs to Other and cannot appear in the list itself, so an empty result speaks
       // for the checkpoint.
       auto act = p.Plan.AddAct({.Project = prj, .Name = "Work", .Developer = p.Other});
       auto gate = p.Plan.AddMilestone({.Project = prj, .Name = "T", .Tollgate = true, .TollAuthority = p.Me});
       p.Plan.AddDependency(act, gate);
     },
     {}},
    {"DeadlineThatIsAlsoACheckpointIsListedOnceWithTheCheckpoints",
     [](TAttentionPlan& p) {
       const int32_t prj = p.Project();
       p.PassedAct(prj, "Act");
       // Two days overdue and a checkpoint at once: the node meets both rules, and a second "Both"
       // would fail the comparison.
       p.Plan.AddMilestone({.Project = prj, .Name = "Both", .Tollgate = true, .TollAuthority = p.Me, .Deadline = true,
                            .DeadlineDate = kAttToday - 2});
     },
     {"Both", "Act"}},
    {"ExternalActivityWithFarStartButSimulatedStartTomorrow",
     [](TAttentionPlan& p) {
       // The planned start is 60 days away, so the simulated start tomorrow must be what counts.
       p.Plan.AddExtAct({.Project = p.Project(), .Name = "E", .Manager = p.Me, .StartDate = kAttToday + 60})
           ->SetSimStartDate(kAttToday + 1);
     },
     {"E"}},
    {"ExternalActivityStartingLaterIsNotListed",
     [](TAttentionPlan& p) {
       // One day later than the case above, which puts the limit between tomorrow and the day
       // after.
       p.Plan.AddExtAct({.Project = p.Project(), .Name = "E", .Manager = p.Me})->SetSimStartDate(kAttToday + 2);
     },
     {}},
    {"RiskWithoutSimulatedDateQualifies",
     [](TAttentionPlan& p) { p.Plan.AddDiscRisk({.Project = p.Project(), .Name = "R", .Manager = p.Me}); }, {"R"}},
    {"ResolvedRiskIsNotListed",
     [](TAttentionPlan& p) {
       p.Plan.AddDiscRisk({.Project = p.Project(), .Name = "R", .Manager = p.Me, .Resolved = true});
     },
     {}},
};

// GoogleTest appends Name to the test's name, so names must be unique and use letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rules, HomeAttentionSelection, ::testing::ValuesIn(kSelectionCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(HomeAttentionOrder, PrecedenceThenEachKindsOwnRule)
{
  TAttentionPlan p;
  const int32_t prj = p.Project();
  // Items are added in an order far from the expected one, with the checkpoint last, so creation
  // order cannot pass by accident.
  p.PassedAct(prj, "Act");
  // Both external activities start today. The one ready today comes before "Act", the one ready in
  // nine days after it.
  p.Plan.AddExtAct({.Project = prj, .Name = "ExtLater", .Manager = p.Me, .StartDate = kAttToday, .ReadyDate = kAttToday + 9});
  p.Plan.AddExtAct({.Project = prj, .Name = "ExtNow", .Manager = p.Me, .StartDate = kAttToday, .ReadyDate = kAttToday});
  p.Plan.AddMilestone({.Project = prj, .Name = "Late2", .Deadline = true, .DeadlineDate = kAttToday - 1});
  // Five days late goes before one day late, although it is added second.
  p.Plan.AddMilestone({.Project = prj, .Name = "Late1", .Deadline = true, .DeadlineDate = kAttToday - 5});
  p.Plan.AddDiscRisk({.Project = prj, .Name = "Risk", .Manager = p.Me});
  p.Plan.AddMilestone({.Project = prj, .Name = "Gate", .Tollgate = true, .TollAuthority = p.Me});
  EXPECT_EQ(p.Names(), (std::vector<std::string>{"Gate", "Risk", "Late1", "Late2", "ExtNow", "Act", "ExtLater"}));
}

TEST(HomeAttentionOrder, ActivitiesByUpdateNeedThenNameIgnoringCaseThenId)
{
  TAttentionPlan p;
  const int32_t prj = p.Project();
  p.PassedAct(prj, "beta");
  p.PassedAct(prj, "Alpha");
  p.PassedAct(prj, "alpha");
  p.PassedAct(prj, "Urgent");
  // A lower value sorts first: -1 lifts "Urgent" to the top, where its name alone would put it
  // last.
  const auto need = [](const INorvaneActItem& Act) { return Act.GetActName() == "Urgent" ? -1.0F : 0.0F; };
  // "Alpha" and "alpha" compare equal: their ids decide.
  EXPECT_EQ(p.Names(need), (std::vector<std::string>{"Urgent", "Alpha", "alpha", "beta"}));
}

TEST(HomeAttentionOrder, NamesCompareCaseInsensitivelyForAsciiLettersOnly)
{
  EXPECT_EQ(HomeCompareNamesAZ(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
  EXPECT_LT(HomeCompareNamesAZ(QStringLiteral("ab"), QStringLiteral("abc")), 0);
  // An accented small letter and its capital stay different because folding stops at ASCII.
  EXPECT_NE(HomeCompareNamesAZ(QStringLiteral("\u00e9"), QStringLiteral("\u00c9")), 0);
  // Folded, "Z" is 'z' (122), after '_' (95); unfolded it would come before.
  EXPECT_GT(HomeCompareNamesAZ(QStringLiteral("Zed"), QStringLiteral("_x")), 0);
}

}  // namespace
}  // namespace quillon
