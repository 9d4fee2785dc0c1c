// The activity edit and create dialogs on the sample portfolio, with real widgets: captions and
// rights, which elements the project's stage brings, what OK records and saves, what Cancel leaves
// untouched, the delete warning, proposed names, refusals, failed saves, and one edit saved through
// PostgreSQL and read back by a second workstation.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/GlobalStates.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/activity/NorvaneActivityDialog.h"
#include "dialogs/activity/TNorvaneActivityDialogElements.h"
#include "dialogs/activity/TNorvaneActivityDialogGroupElement.h"
#include "dialogs/activity/TNorvaneActivityDialogStatusElements.h"
#include "dialogs/activity/TNorvaneActivityDialogTimeEstimateEditElement.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogButtonElement.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/support/ActivityTestNodes.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/reports/INorvaneActReportEntry.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "support/TestDatabase.h"
#include "widgets/MessageService.h"
#include "widgets/activityreport/StatusChoiceCircle.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"

namespace quillon {
namespace {

using test::FindNamed;
using test::PressStdButton;
using test::TypeAndConfirm;

using B = TNorvaneObjectDialogStdButtons;
using test::WhenDialogShows;

// Expected report dates are compared with this value by exact equality, so it has to stay a whole
// date without a time of day.
const TDateTime kToday = EncodeDate(2026, 3, 4);  // a Wednesday

// Gives each test its own sample workstation, a scripted message service in place of real message
// boxes, and a fixed clock. A dialog test follows one pattern: find the node by project and
// status, register a callback with WhenDialogShows, call the blocking Show function, then check
// its result, the item and the messages shown.
class ActivityDialogTest : public ::testing::Test {
 protected:
  // The initialiser list relies on the member order: messages_ is declared before guard_, so the
  // service exists when the guard installs it. station_ comes first of all and is therefore
  // already built when the body sets the clock.
  ActivityDialogTest() : messages_(std::make_shared<TScriptedMessageService>()), guard_(messages_) {
    // The clock stands 0.4 past kToday, not on it. A report date that equals kToday therefore
    // shows that the time of day was dropped and not merely copied from the clock.
    SetClock(std::make_shared<FixedClock>(kToday + 0.4));
    // The recalculation flag is global state that outlives a test. Clearing it here lets a test
    // that finds it raised conclude that its own dialog run did it.
    SetGlobalState(NorvaneGlobalState_RECALC, false);
  }
  // The body runs before the members are destroyed, so the fixed clock is withdrawn first, then
  // the message guard goes, and the workstation last.
  ~ActivityDialogTest() override { SetClock(nullptr); }

  std::shared_ptr<TNorvaneDataRegistry> Store() const { return station_.Station->Registry; }
  // Looks the person up by exact initials and returns the first match, or null when nobody has
  // them. Several tests dereference the result directly, so the initials they name must exist in
  // the sample data.
  std::shared_ptr<INorvanePersonsItem> Person(const std::string& initials) const {
    for (const auto& p : Store()->GetPersonsList()) {
      if (p->GetInitials() == initials) return p;
    }
    return nullptr;
  }
  std::shared_ptr<INorvanePTProjectNode> Project(const std::string& name) const {
    return test::FindProjectNode(station_.Tree(), name);
  }
  // The first activity of the project with that status (and that developer, when given).
  std::shared_ptr<INorvanePTActNode> Activity(const std::string& project, TNorvaneActStatus status,
                                              const std::shared_ptr<INorvanePersonsItem>& developer = nullptr) const {
    // Collects the project's activities and returns the first match in collection order, so with
    // several candidates the order of the tree decides which one a test edits. Without a developer
    // the status alone counts. The result is null when nothing matches, which the tests check
    // before they open a dialog.
    std::vector<std::shared_ptr<INorvanePTActNode>> all;
    test::CollectActivities(Project(project), all);
    for (const auto& node : all) {
      const auto& act = node->GetActItem();
      if (act->GetStatus() == status && (!developer || act->GetDeveloperId() == developer->GetPersonID())) return node;
    }
    return nullptr;
  }
  // Reads the entries through the report store by project and activity id and not from the
  // activity item, so a test can compare the number of recorded reports before and after a dialog
  // run.
  std::vector<std::shared_ptr<INorvaneActReportEntry>> ReportsOf(const INorvaneActItem& act) const {
    TNorvaneActReportEntryList entries;
    Store()->GetActReports()->ReadEntryData(act.GetPrjId(), act.GetActId(), 0, &entries);
    return entries;
  }
  // Uses exact equality, so an entry that carried a time of day would not match a whole date such
  // as kToday.
  static bool HasReportOn(const std::vector<std::shared_ptr<INorvaneActReportEntry>>& entries, TDateTime date) {
    for (const auto& e : entries) {
      if (e->GetDate() == date) return true;
    }
    return false;
  }

  // Members are destroyed in reverse order: the guard first, then this fixture's hold on the
  // message service, then the workstation. Reordering them would change both what the constructor
  // can rely on and what is still alive during teardown.
  test::SampleDataWorkstation station_;
  std::shared_ptr<TScriptedMessageService> messages_;
  TMessageServiceGuard guard_;
};

// Covers the middle level of rights. The developer of the activity may not edit the project, yet
// gets OK and the status button, while the developer box is disabled and the estimate editor is
// absent, so new estimates go through a status report.
TEST_F(ActivityDialogTest, TheOwnDeveloperEditsAnActiveProjectsActivityThroughStatusReports) {
  const auto sofia = Person("SB");
  const auto prj = Project("Sensor Platform 3.0");
  ASSERT_TRUE(sofia && prj);
  // Keeps the test meaningful: if the sample data gave this person rights to the project, the
  // dialog would be checked for the wrong case.
  ASSERT_FALSE(NorvanePersonDialog_MayEditProject(*sofia, *prj->GetProjectItem()));
  const auto node = Activity("Sensor Platform 3.0", ACTSTATUS_NORMAL, sofia);
  ASSERT_NE(node, nullptr);
  const QString name = QString::fromStdString(node->GetActItem()->GetActName());
  // The expectations sit in the callback and would be skipped silently if no dialog opened. This
  // flag, checked at the end, turns that into a failure.
  bool seen = false;
  // The callback is registered before the dialog is opened because ShowEditDialog returns only
  // after the dialog has closed. The callback must therefore end by pressing a button that closes
  // it, or the call below would not return.
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    seen = true;
    test::SaveShotIfAsked(dialog, "activity-edit-reporting");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("EDIT ACTIVITY ") + name);
    auto* developer = FindNamed<TNorvaneActivityDialogDeveloperElement>(dialog, "ActivityDeveloperElement");
    ASSERT_NE(developer, nullptr);
    EXPECT_FALSE(developer->ComboBox->isEnabled());
    EXPECT_NE(FindNamed<TNorvaneObjectDialogButtonElement>(dialog, "UpdateStatusElement"), nullptr);
    EXPECT_NE(FindNamed<QWidget>(dialog, "ActStatusShowElement"), nullptr);
    EXPECT_EQ(FindNamed<QWidget>(dialog, "TimeEstimateEditElement"), nullptr);
    EXPECT_NE(dialog.StdButton(B::NODStdButton_SAVE), nullptr);
    PressStdButton(dialog, B::NODStdButton_ABORT);
  });
  EXPECT_EQ(NorvaneActivityDialog_ShowEditDialog(node, Store(), sofia, true), NODResult::Cancelled);
  EXPECT_TRUE(seen);
}

// The user is neither the activity's developer nor allowed to edit the project. The caption loses
// its EDIT, OK and Delete are missing, and only Cancel remains as the way out.
TEST_F(ActivityDialogTest, AnotherUserWithoutRightsSeesItReadOnly) {
  const auto jonas = Person("JH");
  const auto prj = Project("Sensor Platform 3.0");
  ASSERT_FALSE(NorvanePersonDialog_MayEditProject(*jonas, *prj->GetProjectItem()));
  const auto node = Activity("Sensor Platform 3.0", ACTSTATUS_NORMAL, Person("SB"));
  ASSERT_NE(node, nullptr);
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ACTIVITY ") + QString::fromStdString(node->GetActItem()->GetActName()));
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_SAVE), nullptr);
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_DELETE), nullptr);
    EXPECT_NE(dialog.StdButton(B::NODStdButton_ABORT), nullptr);
    EXPECT_EQ(FindNamed<QWidget>(dialog, "UpdateStatusElement"), nullptr);
    EXPECT_FALSE(FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement")->Edit->isEnabled());
    // Sweeps over the whole dialog, so an editor that is added later and left changeable for this
    // user fails here without a check of its own. Comparing with an empty list makes a failure
    // print the names of the offending editors.
    EXPECT_EQ(test::ChangeableEditorNames(dialog), std::vector<std::string>{});
    PressStdButton(dialog, B::NODStdButton_ABORT);
  });
  EXPECT_EQ(NorvaneActivityDialog_ShowEditDialog(node, Store(), jonas, true), NODResult::Cancelled);
}

// Runs the dialog twice on the same activity. The first run changes the estimate and must add
// exactly one report, the second changes only the name and must add none, so the report depends on
// the estimate and not on pressing OK.
TEST_F(ActivityDialogTest, AnIdeaStageEstimateChangeRecordsAReportDatedTodayAndSaves) {
  const auto node = Activity("Warehouse Automation Study", ACTSTATUS_NORMAL);
  ASSERT_NE(node, nullptr);
  const auto act = node->GetActItem();
  // The sample activity may already have reports, so the test counts relative to this number and
  // does not expect a fixed total.
  const size_t before = ReportsOf(*act).size();
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    test::SaveShotIfAsked(dialog, "activity-edit-planning");
    auto* estimate = FindNamed<TNorvaneActivityDialogTimeEstimateEditElement>(dialog, "TimeEstimateEditElement");
    ASSERT_NE(estimate, nullptr);
    // The minimum field ends up in TimeEst_P1 and the P70 field in TimeEst_P2: 30 and 50 typed
    // here are read back as 30 and 50 below.
    TypeAndConfirm(estimate->eMin, QStringLiteral("30"));
    TypeAndConfirm(estimate->eP70, QStringLiteral("50"));
    PressStdButton(dialog, B::NODStdButton_SAVE);
  });
  EXPECT_EQ(NorvaneActivityDialog_ShowEditDialog(node, Store(), Person("DU"), true), NODResult::Applied);
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P1(), 30);
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P2(), 50);
  EXPECT_EQ(act->GetReportDate(), kToday);
  EXPECT_FLOAT_EQ(act->GetPostReportWork(), 0);
  // The remaining time must be a real spread after the new estimate: with 30 and 50 entered, the
  // P90 value has to lie above the P10 value and not collapse onto it.
  EXPECT_GT(act->GetTimeLeft_P90(), act->GetTimeLeft_P10());
  EXPECT_FALSE(act->GetIsUpdated());  // saved
  const auto reports = ReportsOf(*act);
  EXPECT_EQ(reports.size(), before + 1);
  EXPECT_TRUE(HasReportOn(reports, kToday));

  // OK without a change records nothing more, but still saves the name typed.
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement")
        ->Edit->setText(QStringLiteral("Renamed"));
    PressStdButton(dialog, B::NODStdButton_SAVE);
  });
  NorvaneActivityDialog_ShowEditDialog(node, Store(), Person("DU"), true);
  EXPECT_EQ(ReportsOf(*act).size(), before + 1);
  EXPECT_EQ(act->GetActName(), "Renamed");
  EXPECT_FALSE(act->GetIsUpdated());
}

// Each memo line that starts with a colon is offered to the dialog's elements. The N, T and S
// lines find a taker and are removed, while the Q line finds none and stays, as does the ordinary
// text. What is left in the memo is what OK stores as the description.
TEST_F(ActivityDialogTest, MemoCommandLinesAreOfferedToTheElementsAndConsumedOnesVanish) {
  const auto node = Activity("Warehouse Automation Study", ACTSTATUS_NORMAL);
  ASSERT_NE(node, nullptr);
  const auto act = node->GetActItem();
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    auto* description = FindNamed<TNorvaneActivityDialogDescriptionElement>(dialog, "ActivityDescriptionElement");
    description->Memo->setPlainText(QStringLiteral("Check the racks.\n:N Rack survey\n:T 1d:3d\n:S o\n:Q nobody"));
    dialog.IssueMemoCommands();
    EXPECT_EQ(description->Memo->toPlainText(), QStringLiteral("Check the racks.\n:Q nobody"));
    PressStdButton(dialog, B::NODStdButton_SAVE);
  });
  EXPECT_EQ(NorvaneActivityDialog_ShowEditDialog(node, Store(), Person("DU"), true), NODResult::Applied);
  EXPECT_EQ(act->GetActName(), "Rack survey");
  // The command was 1d:3d and a day counts as 8 hours, so the lower estimate is 1 x 8 = 8 and the
  // upper one 3 x 8 = 24.
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P1(), 8);
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P2(), 24);
  EXPECT_EQ(act->GetStatus(), ACTSTATUS_ONGOING);
  EXPECT_EQ(act->GetDescription(), "Check the racks.\n:Q nobody");
}

// Walks the group selection through a group without prefix, one with prefix and no group at all,
// and checks the name and billing box after each step. Nothing reaches the item until OK, after
// which parent, number, name and billing must agree with the last choice.
TEST_F(ActivityDialogTest, ChangingTheGroupReprefixesTheNameAndTakesTheGroupsBilling) {
  // Billing is a system-wide setting, so it is switched on through an object whose destructor
  // switches it off again. That also works when a failed ASSERT leaves the test early, and keeps
  // the setting from leaking into later tests.
  struct TBillingOn {
    TBillingOn() { SystemConfigValue(NSCV_UseBillable).ValueAsBoolean = true; }
    ~TBillingOn() { SystemConfigValue(NSCV_UseBillable).ValueAsBoolean = false; }
  } billingOn;
  const auto prj = Project("Sensor Platform 3.0");
  std::shared_ptr<INorvanePTActGroupNode> prefixed;
  std::shared_ptr<INorvanePTActGroupNode> plain;
  // Takes the first two groups directly below the project, whatever they are called. Their prefix
  // and billing are overwritten below, so only their existence matters.
  for (const auto& child : *prj->Children()) {
    auto group = std::dynamic_pointer_cast<INorvanePTActGroupNode>(child);
    if (!group) continue;
    if (!prefixed) {
      prefixed = group;
    } else if (!plain) {
      plain = group;
    }
  }
  ASSERT_TRUE(prefixed && plain);
  prefixed->GetActGroupItem()->SetPrefix("Q");
  prefixed->GetActGroupItem()->SetBillable(true);
  plain->GetActGroupItem()->SetPrefix("");
  plain->GetActGroupItem()->SetBillable(false);
  // The project itself is billable so that the step with group 0 has something to show: without a
  // group the box must follow the project and be checked.
  prj->GetProjectItem()->SetBillable(true);
  const auto node = Activity("Sensor Platform 3.0", ACTSTATUS_NORMAL);
  ASSERT_NE(node, nullptr);
  // The old prefix D12_ belongs to neither group. The first step must strip it to leave Design,
  // the second must put the new Q number in front, and the third must strip that again.
  node->GetActItem()->SetActName("D12_Design");
  int32_t expectedNo = 0;
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    auto* groups = FindNamed<TNorvaneActivityDialogGroupElement>(dialog, "ActivityGroupElement");
    auto* name = FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement");
    auto* billing = FindNamed<TNorvaneActivityDialogBillableElement>(dialog, "ActivityBillableElement");
    ASSERT_TRUE(groups && name && billing);
    struct TStep {
      int32_t Group;
      bool Prefixed;
      bool Billable;
    };
    for (const TStep step : {TStep{plain->GetNodeId(), false, false}, TStep{prefixed->GetNodeId(), true, true},
                             TStep{0, false, true}}) {
      groups->SetSelectGroup(step.Group);
      // The number is asked for after the selection because it belongs to the group just chosen.
      // With a pending number of 4 the expected name would be Q4_Design.
      const QString expected = step.Prefixed ? QStringLiteral("Q%1_Design").arg(groups->PendingPrefixNo())
                                             : QStringLiteral("Design");
      EXPECT_EQ(name->Edit->text(), expected) << step.Group;
      EXPECT_EQ(billing->CheckBox->isChecked(), step.Billable) << step.Group;
    }
    groups->SetSelectGroup(prefixed->GetNodeId());
    expectedNo = groups->PendingPrefixNo();
    EXPECT_NE(node->GetActItem()->GetPrefixNo(), expectedNo);  // waits for OK
    PressStdButton(dialog, B::NODStdButton_SAVE);
  });
  EXPECT_EQ(NorvaneActivityDialog_ShowEditDialog(node, Store(), Person("DU"), true), NODResult::Applied);
  const auto& act = node->GetActItem();
  EXPECT_EQ(act->GetParentId(), prefixed->GetNodeId());
  EXPECT_EQ(act->GetPrefixNo(), expectedNo);
  EXPECT_EQ(act->GetActName(), QStringLiteral("Q%1_Design").arg(expectedNo).toStdString());
  EXPECT_TRUE(act->GetBillable());
}

// Changes the status, the work type and the group in one dialog and then cancels. The values noted
// beforehand, including name and prefix number that a group change would touch, must all be
// unchanged, and the item must not be marked as having something to save.
TEST_F(ActivityDialogTest, CancelLeavesStatusWorkTypeAndGroupAsTheyWere) {
  const auto node = Activity("Warehouse Automation Study", ACTSTATUS_NORMAL);
  ASSERT_NE(node, nullptr);
  const auto act = node->GetActItem();
  const int32_t workType = act->GetWorkTypeId();
  const int32_t group = act->GetParentId();
  const int32_t prefixNo = act->GetPrefixNo();
  const std::string name = act->GetActName();
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    auto* status = FindNamed<TNorvaneActivityDialogActStatusSelectElement>(dialog, "ActStatusSelectElement");
    QTest::mouseClick(status->StatusCircles[1], Qt::LeftButton, Qt::NoModifier, status->StatusCircles[1]->rect().center());
    EXPECT_EQ(status->ActiveStatus, ACTSTATUS_COMPLETED);
    auto* estimate = FindNamed<TNorvaneActivityDialogTimeEstimateEditElement>(dialog, "TimeEstimateEditElement");
    EXPECT_EQ(estimate->eP70->text(), QStringLiteral("0"));  // follows the chosen status at once
    // A command given to the dialog directly has no leading colon, unlike a command line in the
    // memo. The returned true means that an element accepted it, so the work type really was
    // changed before Cancel.
    EXPECT_TRUE(dialog.HandleCommand(QStringLiteral("W Support")));
    auto* groups = FindNamed<TNorvaneActivityDialogGroupElement>(dialog, "ActivityGroupElement");
    // Picks an entry other than the current one: from index 0 it jumps to the last, from anywhere
    // else to 0. With three entries, 0 becomes 2 and 2 becomes 0.
    groups->ComboBox->setCurrentIndex(groups->ComboBox->currentIndex() == 0 ? groups->ComboBox->count() - 1 : 0);
    PressStdButton(dialog, B::NODStdButton_ABORT);
  });
  EXPECT_EQ(NorvaneActivityDialog_ShowEditDialog(node, Store(), Person("DU"), true), NODResult::Cancelled);
  EXPECT_EQ(act->GetStatus(), ACTSTATUS_NORMAL);
  EXPECT_EQ(act->GetWorkTypeId(), workType);
  EXPECT_EQ(act->GetParentId(), group);
  EXPECT_EQ(act->GetPrefixNo(), prefixNo);
  EXPECT_EQ(act->GetActName(), name);
  EXPECT_FALSE(act->GetIsUpdated());
}

// Reported hours decide which question is asked. Both are first answered with No, which must leave
// the dialog open, and a last run with Yes must close it with Delete and flag the item as deleted.
TEST_F(ActivityDialogTest, DeletingAskTheReportedHoursWarningOrTheDefaultQuestion) {
  const auto node = Activity("Warehouse Automation Study", ACTSTATUS_NORMAL);
  ASSERT_NE(node, nullptr);
  const auto act = node->GetActItem();
  struct TCase {
    float Reported;
    const char* Question;
  };
  // The warning shows the hours with one decimal, so 12.26 appears as 12.3. With 0 hours reported
  // the short default question is used.
  for (const TCase c : {TCase{12.26f, "Warning! Activity has 12.3 h of reported time. Permanently delete?"},
                        TCase{0, "Permanently delete?"}}) {
    act->SetWorkDone(c.Reported);
    // Emptying the list in each round lets the check for exactly one message apply to this round
    // alone. The answer has to be set before the dialog opens, since the question comes up while
    // ShowEditDialog is still running.
    messages_->ClearShown();
    messages_->Answer(TQuillonMessageButton::No);
    WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
      PressStdButton(dialog, B::NODStdButton_DELETE);
      EXPECT_TRUE(dialog.isVisible());
      PressStdButton(dialog, B::NODStdButton_ABORT);
    });
    NorvaneActivityDialog_ShowEditDialog(node, Store(), Person("DU"), true);
    ASSERT_EQ(messages_->Shown().size(), 1u);
    EXPECT_EQ(messages_->Shown()[0].Text, QString::fromLatin1(c.Question));
  }
  messages_->Answer(TQuillonMessageButton::Yes);
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) { PressStdButton(dialog, B::NODStdButton_DELETE); });
  EXPECT_EQ(NorvaneActivityDialog_ShowEditDialog(node, Store(), Person("DU"), true), NODResult::Delete);
  EXPECT_TRUE(act->GetIsDeleted());
}

// Searches the sample for a normal activity that is connected to a priority point, because the
// signal is expected for scheduled work. The source that the search also delivers is not needed
// here.
TEST_F(ActivityDialogTest, ChangingTheDeveloperOfScheduledWorkRaisesTheRecalculationSignal) {
  std::vector<std::shared_ptr<INorvanePTActNode>> all;
  test::CollectActivities(Project("Sensor Platform 3.0"), all);
  std::shared_ptr<INorvanePTActNode> node;
  for (const auto& candidate : all) {
    std::shared_ptr<INorvanePTDependentNode> source;
    if (candidate->GetActItem()->GetStatus() == ACTSTATUS_NORMAL && candidate->IsConnectedToPrioPoint(source)) {
      node = candidate;
      break;
    }
  }
  ASSERT_NE(node, nullptr);
  // The new developer must differ from the present one, or OK would have no change to react to. JH
  // is taken unless the activity already belongs to JH, in which case MK is.
  const auto other = node->GetActItem()->GetDeveloperId() == Person("JH")->GetPersonID() ? Person("MK") : Person("JH");
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    auto* developer = FindNamed<TNorvaneActivityDialogDeveloperElement>(dialog, "ActivityDeveloperElement");
    NorvanePersonDialog_SelectPerson(*developer->ComboBox, other->GetPersonID());
    PressStdButton(dialog, B::NODStdButton_SAVE);
  });
  NorvaneActivityDialog_ShowEditDialog(node, Store(), Person("DU"), false);
  EXPECT_EQ(node->GetActItem()->GetDeveloperId(), other->GetPersonID());
  EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_RECALC));
}

TEST_F(ActivityDialogTest, AFailedSaveIsShownAndTheChangeStaysMarked) {
  const auto node = Activity("Warehouse Automation Study", ACTSTATUS_NORMAL);
  ASSERT_NE(node, nullptr);
  // Renaming the table makes the coming save fail in the database itself, so the real error path
  // runs and no failure has to be simulated in the registry.
  station_.Station->Exec("", "ALTER TABLE Activities RENAME TO ActivitiesAway;");
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement")->Edit->setText(QStringLiteral("Kept"));
    PressStdButton(dialog, B::NODStdButton_SAVE);
  });
  NorvaneActivityDialog_ShowEditDialog(node, Store(), Person("DU"), true);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].Kind, TQuillonMessageKind::Error);
  EXPECT_EQ(node->GetActItem()->GetActName(), "Kept");
  // The new name stays in memory and the item stays marked as updated, so the edit is neither lost
  // nor taken for stored after the failure.
  EXPECT_TRUE(node->GetActItem()->GetIsUpdated());
}

// Presses the status button twice, once with a working database and once with the Activities table
// renamed. Only the first run may open the report form; the second must stop at the error message.
TEST_F(ActivityDialogTest, UpdateStatusSavesFirstThenOpensTheReportFormButNotAfterAFailedSave) {
  const auto node = Activity("Sensor Platform 3.0", ACTSTATUS_NORMAL);
  ASSERT_NE(node, nullptr);
  const auto act = node->GetActItem();
  // The flag is shared and captured by value because the callback of the second run is expected
  // not to fire and may stay registered. It then still owns its flag and refers to no local
  // variable of the test.
  auto formSeen = std::make_shared<bool>(false);
  test::WhenModalShows<TQuillonActivityReportForm>([&, formSeen](TQuillonActivityReportForm& form) {
    *formSeen = true;
    EXPECT_EQ(act->GetActName(), "Checked");
    EXPECT_FALSE(act->GetIsUpdated());  // saved before the form opens
    form.reject();
  });
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement")
        ->Edit->setText(QStringLiteral("Checked"));
    QTest::mouseClick(FindNamed<TNorvaneObjectDialogButtonElement>(dialog, "UpdateStatusElement")->Button,
                      Qt::LeftButton);
  });
  EXPECT_EQ(NorvaneActivityDialog_ShowEditDialog(node, Store(), Person("DU"), true),
            kNorvaneActivityDialog_UpdateStatusResult);
  EXPECT_TRUE(*formSeen);

  station_.Station->Exec("", "ALTER TABLE Activities RENAME TO ActivitiesAway;");
  *formSeen = false;
  test::WhenModalShows<TQuillonActivityReportForm>([formSeen](TQuillonActivityReportForm& form) {
    *formSeen = true;
    form.reject();
  });
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement")->Edit->setText(QStringLiteral("Again"));
    QTest::mouseClick(FindNamed<TNorvaneObjectDialogButtonElement>(dialog, "UpdateStatusElement")->Button,
                      Qt::LeftButton);
  });
  NorvaneActivityDialog_ShowEditDialog(node, Store(), Person("DU"), true);
  // Gives the event loop time to bring up a form that was opened with a delay. Without the wait,
  // the check that no form appeared could pass too early.
  QTest::qWait(50);
  EXPECT_FALSE(*formSeen);
  // The message list is not cleared between the two runs, so the single entry also shows that the
  // first, successful run reported nothing.
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].Kind, TQuillonMessageKind::Error);
  EXPECT_TRUE(act->GetIsUpdated());
}

// First creates an activity in a group with prefix and follows it from the proposed name to the
// item and its first report, then opens the dialog with an existing activity as template and
// checks the proposed copy name.
TEST_F(ActivityDialogTest, CreatingInAGroupWithAPrefixProposesANumberedNameWithActivitySelected) {
  const auto prj = Project("Sensor Platform 3.0");
  ASSERT_NE(prj, nullptr);
  std::shared_ptr<INorvanePTActGroupNode> group;
  for (const auto& child : *prj->Children()) {
    auto candidate = std::dynamic_pointer_cast<INorvanePTActGroupNode>(child);
    if (candidate && candidate->GetActGroupItem()->GetGrpName() == "Requirements") group = candidate;
  }
  ASSERT_NE(group, nullptr);
  group->GetActGroupItem()->SetPrefix("Q");
  // The number is worked out before the dialog opens, while the new activity does not exist yet,
  // so it must be the one the dialog proposes and the created item keeps.
  const int32_t number = group->FindNewUniquePrefixNo(0, 0);
  const QString prefix = QStringLiteral("Q%1_").arg(number);
  std::vector<std::shared_ptr<INorvanePTNode>> added;
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    test::SaveShotIfAsked(dialog, "activity-create");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("CREATE ACTIVITY "));
    auto* name = FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement");
    EXPECT_EQ(name->Edit->text(), prefix + QStringLiteral("Activity"));
    EXPECT_EQ(name->Edit->selectedText(), QStringLiteral("Activity"));
    EXPECT_TRUE(name->Edit->hasFocus());
    // Only the word Activity is selected, so typing replaces it and leaves the prefix alone: with
    // number 7, Q7_Activity becomes Q7_Probe test. Typing through key events tests this, where
    // setText would replace the whole name.
    QTest::keyClicks(name->Edit, QStringLiteral("Probe test"));
    PressStdButton(dialog, B::NODStdButton_CREATE);
  });
  EXPECT_EQ(NorvaneActivityDialog_ShowCreateDialog(prj, group, Store(), Person("AL"),
                                                   [&](const std::shared_ptr<INorvanePTNode>& n) { added.push_back(n); },
                                                   nullptr, 40, 60, nullptr),
            NODResult::Create);
  // The callback handed to ShowCreateDialog must receive the new node exactly once. The nodes are
  // collected in a list so that a second call would be noticed.
  ASSERT_EQ(added.size(), 1u);
  auto created = std::dynamic_pointer_cast<INorvanePTActNode>(added[0]);
  ASSERT_NE(created, nullptr);
  const auto& act = created->GetActItem();
  EXPECT_EQ(act->GetActName(), (prefix + QStringLiteral("Probe test")).toStdString());
  EXPECT_EQ(act->GetParentId(), group->GetActGroupItem()->GetActGrpId());
  EXPECT_EQ(act->GetPrefixNo(), number);
  EXPECT_DOUBLE_EQ(act->GetPositionX(), 40);
  // An active project records the new estimate in a report of today.
  const auto reports = ReportsOf(*act);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]->GetComment(), "Activity Created");
  EXPECT_EQ(reports[0]->GetDate(), kToday);
  EXPECT_DOUBLE_EQ(reports[0]->GetTimeEst_P2(), 16);

  // A copy into the same group keeps the prefix and says so.
  const auto design = Activity("Sensor Platform 3.0", ACTSTATUS_COMPLETED);
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    auto* name = FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement");
    // The number is asked for again because the activity created above has taken the earlier one.
    // The activity's name is appended after arg has run, so a percent sign in it could not be
    // taken for a placeholder.
    EXPECT_EQ(name->Edit->text(),
              QStringLiteral("Q%1_COPY_OF ").arg(group->FindNewUniquePrefixNo(0, 0)) +
                  QString::fromStdString(design->GetActItem()->GetActName()));
    EXPECT_EQ(name->Edit->selectedText(), name->Edit->text());
    PressStdButton(dialog, B::NODStdButton_ABORT);
  });
  EXPECT_EQ(NorvaneActivityDialog_ShowCreateDialog(prj, group, Store(), Person("AL"), {}, nullptr, 0, 0,
                                                   design->GetActItem()),
            NODResult::Cancelled);
}

// The counterpart for a project in the idea stage: no report is written. The project itself is
// passed as the parent, so there is no group, and with a null user the new activity falls to the
// project's administrator.
TEST_F(ActivityDialogTest, CreatingInAnIdeaProjectRecordsNoReport) {
  const auto prj = Project("Warehouse Automation Study");
  ASSERT_NE(prj, nullptr);
  std::shared_ptr<INorvanePTNode> added;
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement")
        ->Edit->setText(QStringLiteral("Survey"));
    PressStdButton(dialog, B::NODStdButton_CREATE);
  });
  NorvaneActivityDialog_ShowCreateDialog(prj, prj, Store(), nullptr,
                                         [&](const std::shared_ptr<INorvanePTNode>& n) { added = n; }, nullptr, 0, 0,
                                         nullptr);
  auto created = std::dynamic_pointer_cast<INorvanePTActNode>(added);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetActItem()->GetActName(), "Survey");
  EXPECT_EQ(created->GetActItem()->GetDeveloperId(), prj->GetProjectItem()->GetAdministrator());
  EXPECT_TRUE(ReportsOf(*created->GetActItem()).empty());
}

// Goes through three refusals in turn: missing rights, no developers, no work types. Each must
// return 0 and show exactly one message, and no dialog may open in any of them.
TEST_F(ActivityDialogTest, CreatingIsRefusedWithoutRightsOrWithoutWorkTypesOrDevelopers) {
  const auto prj = Project("Sensor Platform 3.0");
  bool shown = false;
  auto create = [&](const std::shared_ptr<INorvanePersonsItem>& user) {
    // Nothing may open: a dialog that did would be cancelled here and counted.
    WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
      shown = true;
      PressStdButton(dialog, B::NODStdButton_ABORT);
    });
    messages_->ClearShown();
    const int result = NorvaneActivityDialog_ShowCreateDialog(prj, prj, Store(), user, {}, nullptr, 0, 0, nullptr);
    // A dialog opened with a delay would appear only after the call has returned, so the event
    // loop runs briefly before the result is judged.
    QTest::qWait(50);
    return result;
  };
  EXPECT_EQ(create(Person("JH")), 0);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].Text, QStringLiteral("You are not authorised to create new objects in Sensor Platform 3.0"));

  // Remembers who was a developer, so that exactly these people get the mark back afterwards and
  // nobody gains it.
  std::vector<std::shared_ptr<INorvanePersonsItem>> developers;
  for (const auto& p : Store()->GetPersonsList()) {
    if (p->GetDeveloper()) developers.push_back(p);
  }
  for (const auto& p : developers) p->SetDeveloper(false);
  // A null user is not refused for lack of rights, so the call gets as far as the check for
  // developers.
  EXPECT_EQ(create(nullptr), 0);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_TRUE(messages_->Shown()[0].Text.contains(QStringLiteral("developers")));
  // The developers have to be back before the work types are removed. Otherwise the next refusal
  // could come from the missing developers and would prove nothing about work types.
  for (const auto& p : developers) p->SetDeveloper(true);

  for (const auto& w : Store()->GetWorkTypeList()) w->SetIsDeleted(true);
  EXPECT_EQ(create(nullptr), 0);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_TRUE(messages_->Shown()[0].Text.contains(QStringLiteral("work types")));
  EXPECT_FALSE(shown);
}

// Checks both ways to a default. Without a star the first top-level name in order wins; once the
// description of Support begins with an asterisk, that type wins although Design sorts before it.
TEST_F(ActivityDialogTest, DefaultWorkTypeIsTheStarredOneElseATopLevelTypeFirstByName) {
  // The sample has no starred type: the top level sorts "Design" first.
  EXPECT_EQ(Store()->GetWorkTypeItem(NorvaneActivityDialog_DefaultWorkTypeId(*Store()))->GetWorkTypeName(), "Design");
  std::shared_ptr<INorvaneWorkTypeItem> support;
  for (const auto& w : Store()->GetWorkTypeList()) {
    if (w->GetWorkTypeName() == "Support") support = w;
  }
  support->SetDescription("*the usual work");
  EXPECT_EQ(NorvaneActivityDialog_DefaultWorkTypeId(*Store()), support->GetWorkTypeId());
}

// The function is static and works on the text alone, so no workstation is needed. D12_Design and
// AB3_x lose their prefix; A_b and ABC_d have no digit before the underscore, 1_x and _x do not
// begin with a letter, and all four stay whole. Q3_COPY_OF Design is cut at its first underscore
// only.
TEST(ActivityDialogGroupTest, OldPrefixesAreRecognisedByADigitAfterTheirFirstLetter) {
  struct TCase {
    const char* Name;
    const char* Stripped;
  };
  for (const TCase c : {TCase{"D12_Design", "Design"}, TCase{"AB3_x", "x"}, TCase{"_x", "_x"}, TCase{"A_b", "A_b"},
                        TCase{"1_x", "1_x"}, TCase{"Q3_COPY_OF Design", "COPY_OF Design"}, TCase{"Plain", "Plain"},
                        TCase{"ABC_d", "ABC_d"}}) {
    EXPECT_EQ(TNorvaneActivityDialogGroupElement::StripNamePrefix(QString::fromLatin1(c.Name)),
              QString::fromLatin1(c.Stripped))
        << c.Name;
  }
}

// Takes one edit all the way through a real server: the first workstation creates and saves the
// data, the dialog changes name and estimate, and a second workstation loads the activity from the
// database.
TEST(ActivityDialogSaveTest, AnEditIsSavedThroughPostgreSQLAndReadBackElsewhere) {
  QUILLON_SKIP_WITHOUT_POSTGRES();
  using test::RegistryTestWorkstation;
  using TSchema = RegistryTestWorkstation::TSchema;
  auto messages = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard(messages);
  test::DispatcherScope dispatcher;
  // Declared before both workstations so that it is destroyed after them; the database is still
  // there while they shut down.
  test::RegistryDatabase database(db::Dialect::PostgreSQL);
  RegistryTestWorkstation first(database.Params(), TSchema::Create);
  ASSERT_TRUE(first.Registry->UpdateFromStorage(false));
  auto owner = first.Registry->NewPersonsItem("OW");
  owner->SetManager(true);
  owner->SetDeveloper(true);
  auto type = first.Registry->NewWorkTypeItem("Engineering", nullptr);
  auto project = first.Registry->NewProjectsItem(owner);
  project->SetPrjName("Pier");
  project->SetCategory(first.Registry->NewCategoryItem("Harbour")->GetCategoryId());
  auto act = first.Registry->NewActItem(project, "Survey the pier", owner, type, nullptr);
  // The activity is stored before the dialog opens, so the save after OK has to update an existing
  // record and not insert a new one.
  ASSERT_TRUE(first.Registry->SaveToStorageBlocking());
  auto tree = TNorvaneProjectTree::Create(first.Registry);
  // The dialog works on a tree node and not on the bare item, so the tree is built from the
  // registry first and the node is then looked up by the activity's id.
  tree->BuildFullTree();
  std::shared_ptr<INorvanePTNode> node;
  ASSERT_TRUE(tree->FindChild(act->GetActId(), NPTNODE_ACT, node));

  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    ASSERT_TRUE(dialog.HandleCommand(QStringLiteral("N Survey the north pier")));
    auto* estimate = FindNamed<TNorvaneActivityDialogTimeEstimateEditElement>(dialog, "TimeEstimateEditElement");
    // This command goes straight to the estimate element, while the name command above goes
    // through the dialog, which finds the element that takes it.
    ASSERT_TRUE(estimate->HandleCommand(QStringLiteral("T 1d:3d")));
    PressStdButton(dialog, B::NODStdButton_SAVE);
  });
  EXPECT_EQ(NorvaneActivityDialog_ShowEditDialog(std::dynamic_pointer_cast<INorvanePTActNode>(node), first.Registry,
                                                 owner, false),
            NODResult::Applied);
  // Neither an error nor a question may have come up. A failed save would show here before the
  // second workstation looks at the data.
  EXPECT_TRUE(messages->Shown().empty());

  // Uses the existing schema and has its own registry, so what it reads can only come from the
  // database and not from the memory of the first workstation.
  RegistryTestWorkstation second(database.Params(), TSchema::Existing, 2);
  ASSERT_TRUE(second.Registry->UpdateFromStorage(false));
  const auto readBack = second.Registry->GetActItem(act->GetActId());
  ASSERT_NE(readBack, nullptr);
  EXPECT_EQ(readBack->GetActName(), "Survey the north pier");
  EXPECT_DOUBLE_EQ(readBack->GetTimeEst_P1(), 8);
  EXPECT_DOUBLE_EQ(readBack->GetTimeEst_P2(), 24);
}

}  // namespace
}  // namespace quillon
