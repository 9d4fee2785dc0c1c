// The exact lines of the scheduling error report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FormatSettings.h"
#include "model/tree/NorvaneSchedulerErrorReport.h"
#include "TreeTestSupport.h"

namespace quillon::treetest {
namespace {

using Lines = std::vector<std::string>;

// Ends each whole-plan report expected below, meaning the reports made with a null node; the
// reports of a single node come without it. The leading empty string is the blank line before the
// tip. Texts are compared character by character, so the space at the end of the tip and the
// spellings are part of what the report must return.
const Lines kClosing{"", "Tip: Use the Lumio view to find and reassign activities to solve the problem. ",
                     "Only the first encountered error for each priopoint is recorded.",
                     "Some errors may have its root cause in an erlier priopoint."};

// The head comes in by value, so it can be extended and returned while the shared kClosing passed
// as tail stays unchanged for the other tests.
Lines Concat(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// GoogleTest builds a new fixture object for each test, so plan rows and their error values do not
// carry over. The format settings are set through free functions outside the fixture, which is why
// they need a reset of their own.
class ErrorReportTest : public TreeTest {
 protected:
  // Dates in the expected lines use the default format, such as 2024-06-30. The reset on the way
  // in guards against settings left by earlier tests, and the one in the destructor undoes the
  // dd.MM.yyyy that the last test of this suite sets.
  ErrorReportTest() { ResetFormatSettings(); }
  ~ErrorReportTest() override { ResetFormatSettings(); }

  // A null node asks for the report of the whole plan. The flag true gives the wording of a node's
  // own dialog; the tests that need the other wording call GetSchedulerErrorReport themselves with
  // false. The list starts empty, so what comes back was added by this one call.
  Lines Report(const INorvanePTNode* node) {
    Lines lines;
    GetSchedulerErrorReport(node, lines, *plan, true, nullptr);
    return lines;
  }
};

// No person, external activity or project carries an error value here, so the heading of the
// affected projects is missing too.
TEST_F(ErrorReportTest, WithoutErrorsTheWholePlanReportIsTheClosingAlone) {
  Act("a");
  Build();
  EXPECT_EQ(Report(nullptr), kClosing);
}

TEST_F(ErrorReportTest, ALastDayRuleIsReportedWithoutAnErrorAndBringsTheProjectsHeading) {
  // Both rules belong to the same person, but only the one of type 19 leaves a line. The type 18
  // rule with its date 2024-01-01 must not show up. The last-day line alone is enough to bring the
  // projects' heading, even though no project is listed beneath it.
  plan->AddScheduleRule({.Person = dev->GetPersonID(), .RuleType = 19, .ConditionDateA = EncodeDate(2024, 6, 30)});
  plan->AddScheduleRule({.Person = dev->GetPersonID(), .RuleType = 18, .ConditionDateA = EncodeDate(2024, 1, 1)});
  EXPECT_EQ(Report(nullptr),
            Concat({"  Last day of work for AB is 2024-06-30", "", "These projects are affected:"}, kClosing));
}

// Fixes the order of the blocks as well as their texts: persons first, then external activities,
// then projects, then the closing lines.
TEST_F(ErrorReportTest, PersonsExternalActivitiesAndProjects) {
  auto notDev = plan->AddPerson({.Initials = "ND", .FirstName = "No", .LastName = "Dev", .Developer = false});
  auto warned = plan->AddPerson({.Initials = "WA", .FirstName = "Wa", .LastName = "Rn"});
  // The value picks the wording for a person: -1 gives an ERROR block, -2 the sentence about not
  // being a developer, and a positive value a WARNING block.
  dev->SetSchedulerError(-1);
  notDev->SetSchedulerError(-2);
  warned->SetSchedulerError(1);
  // The expected report has no last-day line for ND, although the same kind of rule gives one for
  // AB in the test above.
  plan->AddScheduleRule({.Person = notDev->GetPersonID(), .RuleType = 19, .ConditionDateA = EncodeDate(2024, 6, 30)});
  // A positive value is a risk and is printed in percent, so 0.25 becomes "25 % risk". The -1 of
  // the next activity gives the definite sentence without a percentage.
  plan->AddExtAct({.Project = Prj(), .Name = "Permit"})->SetSchedulerError(0.25f);
  plan->AddExtAct({.Project = Prj(), .Name = "Delivery"})->SetSchedulerError(-1);
  // Its error stays unset, as does that of project R below, and neither name may appear in the
  // report.
  plan->AddExtAct({.Project = Prj(), .Name = "Fine"});
  project->SetSchedulerError(-1);
  // For a project in this list a positive value changes only the verb: 0.5 gives "risks becoming"
  // with no percentage, where the -1 of P gives "could not be scheduled".
  plan->AddProject({.Name = "Q", .Category = 1})->SetSchedulerError(0.5f);
  plan->AddProject({.Name = "R", .Category = 1});
  EXPECT_EQ(Report(nullptr),
            Concat({"ERROR",
                    "[AB] Anna Berg",
                    "  can not be scheduled to complete all assigned activities.",
                    "",
                    "ERROR",
                    "[ND] No Dev",
                    "is not a Developer and can not be scheduled.",
                    "",
                    "WARNING",
                    "[WA] Wa Rn",
                    "  could not always be scheduled to complete all assigned activities.",
                    "",
                    "External activity \"Permit\" could not always (25 % risk)",
                    "be completed within max schedulable time.",
                    "",
                    "External activity \"Delivery\" could not be completed",
                    "within max schedulable time.",
                    "",
                    "These projects are affected:",
                    "  \"P\" could not be scheduled.",
                    "  \"Q\" risks becoming unchedulable."},
                   kClosing));
}

// The tree is built once and the value is then changed on the row four times. Each report follows
// the latest value, so a node's report depends on the row's present state and needs no rebuild.
TEST_F(ErrorReportTest, AnActivityFromItsOwnDialog) {
  auto a = Act("Design");
  Build();
  a->SetSchedulerError(0.35f);
  EXPECT_EQ(Report(ActNode(a).get()), (Lines{"There is a 35 % risk the activity can not be completed by AB."}));
  a->SetSchedulerError(-1);
  EXPECT_EQ(Report(ActNode(a).get()), (Lines{"AB could not be scheduled to complete the activity."}));
  a->SetSchedulerError(-2);
  EXPECT_EQ(Report(ActNode(a).get()), (Lines{"Activity has no assigned developer (AB is not a developer)."}));
  // Zero means no error, and the report of the node is then empty, without even the closing lines.
  a->SetSchedulerError(0);
  EXPECT_EQ(Report(ActNode(a).get()), Lines{});
}

TEST_F(ErrorReportTest, AnUnknownPersonGivesEmptyInitials) {
  // No person was added with the id 77. The report must still produce its sentence, with empty
  // initials where "AB" would stand.
  auto a = plan->AddAct({.Project = Prj(), .Name = "Orphan", .Developer = 77});
  Build();
  a->SetSchedulerError(0.35f);
  EXPECT_EQ(Report(ActNode(a).get()), (Lines{"There is a 35 % risk the activity can not be completed by ."}));
  a->SetSchedulerError(-1);
  Lines lines;
  // With false the activity gets the wording used in the lists of groups and projects, which names
  // the activity. Two spaces of indent, the empty initials and the space after them make the three
  // leading spaces of the expected line.
  GetSchedulerErrorReport(ActNode(a).get(), lines, *plan, false, nullptr);
  EXPECT_EQ(lines, (Lines{"   could not complete \"Orphan\"."}));
}

// Covers the heading, the order and the indent of the list: the group's own failing activity comes
// first, then the entries of the subgroup. "Fine" has no error and is left out.
TEST_F(ErrorReportTest, AGroupFromItsDialogListsItsFailingActivitiesAndThoseOfItsSubgroups) {
  auto g = plan->AddGroup({.Project = Prj(), .Name = "G"});
  auto sub = plan->AddGroup({.Project = Prj(), .Parent = g->GetActGrpId(), .Name = "Sub"});
  auto helper = plan->AddPerson({.Initials = "CD"});
  Act("Build", 8, g->GetActGrpId())->SetSchedulerError(-1);
  Act("Fine", 8, g->GetActGrpId());
  plan->AddAct({.Project = Prj(), .Group = sub->GetActGrpId(), .Name = "Test", .Developer = helper->GetPersonID()})
      ->SetSchedulerError(-2);
  plan->AddAct({.Project = Prj(), .Group = sub->GetActGrpId(), .Name = "Docs", .Developer = helper->GetPersonID()})
      ->SetSchedulerError(0.15f);
  plan->AddExtAct({.Project = Prj(), .Group = sub->GetActGrpId(), .Name = "Permit"})->SetSchedulerError(0.5f);
  Build();
  // Works on the tree, so it has to follow Build. It carries the error values up to the groups: G
  // gets -2, the value of "Test" down in its subgroup, and not the -1 of its own activity "Build".
  UpdateSchedulerErrorSums(tree.get());
  EXPECT_FLOAT_EQ(g->GetSchedulerError(), -2);
  EXPECT_EQ(Report(GroupNode(g).get()), (Lines{"All activities in the group could not be scheduled.",
                                               "  AB could not complete \"Build\".",
                                               "  CD assigned to \"Test\" is not a developer.",
                                               "  15 % risk CD can not complete \"Docs\".",
                                               "  50 % risk external activity \"Permit\"  will not be completed within max "
                                               "schedulable time."}));
  // Overwrites the computed sum by hand. A positive value turns the heading from a failure into a
  // risk; only the first line is compared, as the activities have not changed.
  g->SetSchedulerError(0.2f);
  EXPECT_EQ(Report(GroupNode(g).get()).front(), "There is a risk that not all activities can be scheduled.");
}

TEST_F(ErrorReportTest, AProjectWithoutErrorAddsNothing) {
  // The activity fails while the project's own value is still zero. That value decides whether
  // anything is reported, so the failing activity is not listed until the project is set to -1
  // below.
  Act("a")->SetSchedulerError(-1);
  Build();
  EXPECT_EQ(Report(ProjectNode().get()), Lines{});
  project->SetSchedulerError(-1);
  EXPECT_EQ(Report(ProjectNode().get()), (Lines{"The project could not be scheduled.", "  AB could not complete \"a\"."}));
  project->SetSchedulerError(0.3f);
  EXPECT_EQ(Report(ProjectNode().get()).front(), "There is a risk that the project can not be scheduled.");
}

// The chain is Before, then M, then After. Both activities fail, but only the one M depends on may
// be listed; After waits for M and cannot hold it up.
TEST_F(ErrorReportTest, AMilestoneListsOnlyTheActivitiesItWaitsFor) {
  auto g = plan->AddGroup({.Project = Prj(), .Name = "G"});
  auto before = Act("Before", 8, g->GetActGrpId());
  auto after = Act("After");
  auto m = plan->AddMilestone({.Project = Prj(), .Group = g->GetActGrpId(), .Name = "M"});
  plan->AddDependency(before, m);
  plan->AddDependency(m, after);
  before->SetSchedulerError(-1);
  after->SetSchedulerError(-1);
  // M lies in this group, and the group's own error must not add a line to the milestone's report.
  g->SetSchedulerError(-1);
  Build();
  m->SetSchedulerError(0.4f);
  EXPECT_EQ(Report(MilestoneNode(m).get()),
            (Lines{"There is a 40 % risk the milestone can not be scheduled.", "  AB could not complete \"Before\"."}));
  // For a milestone -2 gives the definite sentence, without a percentage.
  m->SetSchedulerError(-2);
  EXPECT_EQ(Report(MilestoneNode(m).get()).front(), "The milestone could not be scheduled.");
  // Without the flag a milestone adds nothing even while its value is -2, unlike an activity,
  // which has a wording for that case.
  Lines unflagged;
  GetSchedulerErrorReport(MilestoneNode(m).get(), unflagged, *plan, false, nullptr);
  EXPECT_EQ(unflagged, Lines{});
}

TEST_F(ErrorReportTest, AnExternalActivityFromItsDialog) {
  auto e = plan->AddExtAct({.Project = Prj(), .Name = "E"});
  Build();
  e->SetSchedulerError(0.75f);
  EXPECT_EQ(Report(ExtActNode(e).get()),
            (Lines{"There is a 75 % risk the external activity will not be completed within max schedulable time."}));
  e->SetSchedulerError(-1);
  EXPECT_EQ(Report(ExtActNode(e).get()),
            (Lines{"The external activity could not be scheduled to be completed within max schedulable time."}));
  // -1 and -2 have different sentences here: only the one for -1 mentions the max schedulable
  // time.
  e->SetSchedulerError(-2);
  EXPECT_EQ(Report(ExtActNode(e).get()), (Lines{"The external activity could not be scheduled."}));
}

TEST_F(ErrorReportTest, NumbersAndDatesFollowTheFormatSettings) {
  FormatSettings settings;
  settings.shortDateFormat = "dd.MM.yyyy";
  // Must be in force before the report is made, since the date turns into text during that call:
  // 30 June 2024 becomes 30.06.2024. The fixture's destructor puts the defaults back.
  SetFormatSettings(settings);
  plan->AddScheduleRule({.Person = dev->GetPersonID(), .RuleType = 19, .ConditionDateA = EncodeDate(2024, 6, 30)});
  EXPECT_EQ(Report(nullptr).front(), "  Last day of work for AB is 30.06.2024");
}

}  // namespace
}  // namespace quillon::treetest
