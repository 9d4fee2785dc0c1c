// The change list of the active scenario over the sample portfolio: which rows are changes and in
// which state, their order, and the texts each kind of change shows.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <QTreeWidgetItem>

#include <string>
#include <vector>

#include "core/FormatSettings.h"
#include "core/ScenarioMode.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "views/scenario/ScenarioModeChangeList.h"
#include "widgets/DisplayDate.h"

namespace quillon {
namespace {

using S = TScenarioModeChangeState;

class ChangeList : public test::SampleDialogFixture {
 protected:
  void TearDown() override
  {
    // The level is set without naming a registry and would outlast this test. It goes back to 0,
    // the main plan, before the base class cleans up.
    SetScenarioLevel(0);
    test::SampleDialogFixture::TearDown();
  }
  // Enters the sample's scenario and reads the registry in it.
  void EnterSampleScenario()
  {
    // The level comes first because the update that follows reads the registry at the level then
    // in force. front() requires the sample to hold at least one scenario.
    SetScenarioLevel(Registry().GetTempScenarioList().front()->GetTempScenarioId());
    // A failed ASSERT leaves this helper alone; the calling test goes on and meets its own checks.
    ASSERT_TRUE(Registry().UpdateFromStorage(false));
  }
  // Collects afresh at each call, so a test sees the registry as it is at that moment, at the
  // present level.
  std::vector<TScenarioModeChange> Changes() { return ScenarioModeChangeList_Collect(Registry(), station_.Tree().get()); }
};

TEST_F(ChangeList, TheSampleScenarioShowsItsTwoReassignedActivities)
{
  // Asked before entering the scenario: the same sample lists nothing at level 0, although its
  // scenario holds two reassignments.
  EXPECT_TRUE(Changes().empty()) << "the main plan has no changes";
  EnterSampleScenario();
  const auto changes = Changes();
  // Fatal, because both entries are read by index further down.
  ASSERT_EQ(changes.size(), 2u);
  for (const auto& change : changes) {
    EXPECT_EQ(change.Info.ElementShadowState, S::Changed);
    EXPECT_EQ(change.Info.ElementHint, QStringLiteral("Activity"));
    // Compares just the end of the text, as the hours before it come from the sample's estimates
    // and reported work.
    EXPECT_TRUE(change.Info.ElementInfo.endsWith(QStringLiteral("Assigned to FW."))) << change.Info.ElementInfo.toStdString();
  }
  // Two projects' blocks, in project order.
  EXPECT_GT(changes[0].ProjectId, 0);
  EXPECT_LE(changes[0].ProjectId, changes[1].ProjectId);
  // The shown name continues with " in " and a location. section() with 0, 0 keeps what stands
  // before the first " in ", which is the activity's own name.
  QStringList names{changes[0].Info.ElementName.section(QStringLiteral(" in "), 0, 0),
                    changes[1].Info.ElementName.section(QStringLiteral(" in "), 0, 0)};
  // The list is ordered by project, not by name, so the names are sorted to make the comparison
  // independent of the sample's project ids.
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("Demo software"), QStringLiteral("NMEA 2000 protocol stack")}));
}

TEST_F(ChangeList, ChangesOfEveryKindComeInProjectBlocksAfterTheScheduleRules)
{
  // Entered before anything is made, so that the new rows belong to the scenario and are reported
  // as created.
  EnterSampleScenario();
  const auto dU = Person("DU");
  // Made in the scenario: a project with one row of each kind at its root, and a schedule rule.
  auto project = Registry().NewProjectsItem(dU);
  project->SetPrjName("Zeta harbour");
  auto group = Registry().NewActGroupsItem("Hull", project, nullptr);
  auto milestone = Registry().NewMilestonesItem(project, "Launch", nullptr);
  // Cleared to get the plain "Milestone" hint; a milestone that is a priopoint is described
  // differently.
  milestone->SetPriopoint(false);
  auto act = Registry().NewActItem(project, "Paint", dU, Registry().GetWorkTypeList().front(), nullptr);
  auto risk = Registry().NewDiscRiskItem(project, dU, "Storm", nullptr);
  auto ext = Registry().NewExtActivityItem(project, dU, "Crane", nullptr);
  // Made for DU, which is why the rule's name is later shown with the prefix "DU: ".
  auto rule = Registry().NewScheduleRuleItem(dU, static_cast<int32_t>(TNWS_HOLIDAY));
  rule->SetName("Boat show");
  // Made and deleted again in the scenario: no change at all.
  auto gone = Registry().NewActItem(project, "Varnish", dU, Registry().GetWorkTypeList().front(), nullptr);
  // If this row were collected, there would be a tenth entry and both comparisons would fail.
  gone->SetIsDeleted(true);

  const auto changes = Changes();
  std::vector<std::string> hints;
  std::vector<S> states;
  // Filled in the same pass, so the two lists run parallel: hints[i] and states[i] describe the
  // same change.
  for (const auto& c : changes) hints.push_back(c.Info.ElementHint.toStdString()), states.push_back(c.Info.ElementShadowState);
  // The rule comes first, then the sample's two reassigned activities in their projects' blocks,
  // then the new project's block. Inside that block the project's own row leads, followed by
  // group, milestone, activity, risk and external activity.
  const std::vector<std::string> expected{"Schedule Rule", "Activity", "Activity", "Project", "Group",
                                          "Milestone",     "Activity", "Discrete Risk", "External Activity"};
  EXPECT_EQ(hints, expected);
  EXPECT_EQ(states, (std::vector<S>{S::Created, S::Changed, S::Changed, S::Created, S::Created, S::Created, S::Created, S::Created,
                                    S::Created}));
  EXPECT_EQ(changes[0].Info.ElementName, QStringLiteral("DU: Boat show"));
  // A schedule rule belongs to no project, which the list expresses as project 0.
  EXPECT_EQ(changes[0].ProjectId, 0);
  EXPECT_EQ(changes[3].Info.ElementName, QStringLiteral("Zeta harbour"));
  // The tree handed to the list has no node for the activity just made, so the name falls back to
  // the "not found" form with the activity's id.
  EXPECT_EQ(changes[6].Info.ElementName, QStringLiteral("Paint  -- not found -- ") + QString::number(act->GetActId()) + QStringLiteral(" --"));
}

// --- Texts per kind ---

struct TActivityCase {
  const char* Name;
  // Lower and upper estimate in hours. The text shows each of them less Reported, so 10.5 and 13
  // with 10 reported give 0.5 h and 3 h left.
  double P1, P2;
  float Reported;
  const char* Info;
};

class ActivityInfo : public ChangeList, public ::testing::WithParamInterface<TActivityCase> {};

TEST_P(ActivityInfo, LeftWorkIsWrittenWithOneDecimalOnlyBelowOneHour)
{
  const TActivityCase& c = GetParam();
  auto act = Registry().GetDummyActItem();
  act->SetTimeEst_P1(c.P1);
  act->SetTimeEst_P2(c.P2);
  act->SetPostReportWork(c.Reported);
  act->SetDeveloperId(Person("DU")->GetPersonID());
  // No tree is passed: the texts checked here have to be built without one.
  const auto info = MakeElementInfo(act, Registry(), nullptr);
  EXPECT_EQ(info.ElementInfo, QString::fromLatin1(c.Info));
  EXPECT_EQ(info.ElementSymbolIndex, TVI_ACT_NORMAL);
}

// The lower figure may go negative, as 5 - 10 gives -5, while the upper one stops at 0: 8 - 10
// would be -2 but is shown as 0. A decimal appears when the size of the figure is below one hour,
// as in -0.5 and 0.4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivityInfo,
    ::testing::Values(
        TActivityCase{"HalfAnHourLeft", 10.5, 13, 10, "At least 0.5 h and less than 3 h left, with resonable certainty. Assigned to DU."},
        TActivityCase{"NothingLeft", 10, 10, 10, "At least 0 h and less than 0 h left, with resonable certainty. Assigned to DU."},
        TActivityCase{"HalfAnHourOver", 9.5, 12, 10, "At least -0.5 h and less than 2 h left, with resonable certainty. Assigned to DU."},
        TActivityCase{"SeventyPercentBelowReported", 5, 8, 10,
                      "At least -5 h and less than 0 h left, with resonable certainty. Assigned to DU."},
        TActivityCase{"HighBelowOneHour", 10, 10.4, 10, "At least 0 h and less than 0.4 h left, with resonable certainty. Assigned to DU."}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ChangeList, NumbersUseTheFormatSettingsDecimalSeparator)
{
  FormatSettings comma = DefaultFormatSettings();
  comma.decimalSeparator = ',';
  comma.thousandSeparator = '.';
  // The settings apply beyond this test, so they are reset as soon as the text is built and before
  // it is compared.
  SetFormatSettings(comma);
  auto act = Registry().GetDummyActItem();
  act->SetTimeEst_P1(10.5);
  // 20.4 less the 10 reported leaves 10.4, shown as 10 without a decimal, while the lower figure
  // of 0.5 keeps its decimal and so shows the comma.
  act->SetTimeEst_P2(10.4 + 10);
  act->SetPostReportWork(10);
  act->SetDeveloperId(Person("DU")->GetPersonID());
  const auto info = MakeElementInfo(act, Registry(), nullptr);
  ResetFormatSettings();
  EXPECT_EQ(info.ElementInfo,
            QStringLiteral("At least 0,5 h and less than 10 h left, with resonable certainty. Assigned to DU."));
}

TEST_F(ChangeList, MilestoneProjectAndRuleTexts)
{
  auto deadline = Registry().GetDummyMilestonesItem();
  deadline->SetDeadline(true);
  deadline->SetPriopoint(true);
  deadline->SetScheduled(true);
  deadline->SetPriority(3);
  deadline->SetDeadlineDate(80000);  // far ahead: not late
  auto info = MakeElementInfo(deadline, Registry(), nullptr);
  // The date goes through DisplayDate as well, so the expectation follows the date format in use.
  EXPECT_EQ(info.ElementInfo, QStringLiteral("Deadline date ") + DisplayDate(80000) + QStringLiteral(" priority 3"));
  EXPECT_EQ(info.ElementHint, QStringLiteral("Deadline Priopoint"));
  EXPECT_EQ(info.ElementSymbolIndex, TVI_DEADLINE);

  // The other flags stay set, so the item becomes a plain priopoint. Its text loses the date, and
  // two blanks remain before "priority".
  deadline->SetDeadline(false);
  info = MakeElementInfo(deadline, Registry(), nullptr);
  EXPECT_EQ(info.ElementInfo, QStringLiteral("PrioPoint  priority 3"));
  EXPECT_EQ(info.ElementHint, QStringLiteral("Prio point"));

  auto project = Registry().GetDummyPrjItem();
  project->SetAdministrator(Person("DU")->GetPersonID());
  project->SetIsDeleted(true);
  info = MakeElementInfo(project, Registry(), nullptr);
  // The deleted flag decides the state here; the test never enters a scenario.
  EXPECT_EQ(info.ElementShadowState, S::Deleted);
  EXPECT_EQ(info.ElementInfo, QStringLiteral("removed in scenario, manager DU"));

  project->SetIsDeleted(false);
  // Person 0 means that no manager is assigned, and the text shows "-" in place of the initials.
  project->SetAdministrator(0);
  info = MakeElementInfo(project, Registry(), nullptr);
  EXPECT_TRUE(info.ElementInfo.endsWith(QStringLiteral(", manager -"))) << "an unassigned manager still builds the row";

  auto rule = Registry().NewScheduleRuleItem(Person("DU"), static_cast<int32_t>(TNWS_HOLIDAY));
  rule->SetPersonId(0);
  rule->SetName("National day");
  info = MakeElementInfo(rule, Registry(), nullptr);
  // Without a person the name stays empty, even though the rule itself has been given one.
  EXPECT_EQ(info.ElementName, QString());
  EXPECT_FALSE(info.ElementInfo.isEmpty());
  EXPECT_EQ(info.ElementHint, QStringLiteral("Schedule Rule"));
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

TEST_F(ChangeList, ARightClickOnAChangeOpensTheNodeOfItsItem)
{
  EnterSampleScenario();
  const auto changes = Changes();
  ASSERT_FALSE(changes.empty());
  const auto node = TScenarioModeChangeList::NodeOfChange(changes.front(), station_.Tree().get());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetNodeType(), NPTNODE_ACT);
  // Compares pointers: the node must hold the very item the change refers to, not an equal one.
  EXPECT_EQ(node->GetNodeItem(), changes.front().Element);

  // A project's change has no card to open from the list.
  TScenarioModeChange project;
  // Element is the one field filled in, so the null result comes from the kind of item.
  project.Element = Registry().GetProjectsList().front();
  EXPECT_EQ(TScenarioModeChangeList::NodeOfChange(project, station_.Tree().get()), nullptr);

  TScenarioModeChangeList list;
  list.Fill(Registry(), station_.Tree().get());
  std::vector<int32_t> asked;
  // Records the node's id for a change that has a node. The size check below therefore also shows
  // that the click was reported exactly once.
  list.OnRightClick = [&](const TScenarioModeChange& Change, QPoint) {
    if (const auto clicked = TScenarioModeChangeList::NodeOfChange(Change, station_.Tree().get()))
      asked.push_back(clicked->GetNodeId());
  };
  // The list needs a size and must be shown before its rows have positions that can be clicked.
  list.resize(600, 400);
  list.show();
  // Descends through first children past headings, which carry no data under UserRole, to the
  // first row that stands for a change.
  QTreeWidgetItem* row = list.topLevelItem(0);
  while (row != nullptr && row->data(0, Qt::UserRole).isNull() && row->childCount() > 0) row = row->child(0);
  ASSERT_NE(row, nullptr);
  list.scrollToItem(row);
  // An item view takes its mouse events on the viewport, and visualItemRect uses that widget's
  // coordinates. A row scrolled out of sight would have its centre outside it.
  QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.visualItemRect(row).center());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.front(), node->GetNodeId());
}

}  // namespace
}  // namespace quillon
