// The milestone dialogs over the sample portfolio on a real SQLite file: roles, rights, memo
// commands, copies and deletion, driven through their real widgets while they run modally.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "core/GlobalStates.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/plan/NorvaneMilestoneDialog.h"
#include "dialogs/plan/NorvaneMilestoneDialogElements.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::SampleDataWorkstation;
using test::WhenDialogOpens;
using B = TNorvaneObjectDialogStdButtons;

// Looks a widget of the running dialog up by object name. Qt's findChild searches the whole widget
// tree below the dialog and checks the class as well as the name, so the result is null both for
// an absent name and for a name carried by another class. Checks for absence therefore use QWidget
// as T, which matches whatever widget has the name.
template <typename T>
T* Element(TNorvaneObjectDialog& dialog, const char* name) {
  return dialog.findChild<T*>(QString::fromLatin1(name));
}

// Gives the whole days since 1899-12-30, the form in which SetDeadlineDate takes a date.
// 1899-12-30 itself gives 0, 1900-01-01 gives 2 and 2026-01-05 gives 46027.
TDateTime DaysOf(const QDate& date) { return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(date)); }

// One combination of milestone flags with the exact text it must produce.
struct TSentenceCase {
  const char* Name;
  bool Startpoint, Reached, Tollgate, Passed;
  // Compared character by character. Where no checkpoint sentence follows, the text still ends in
  // the blank that would have separated the two.
  const char* Sentence;
};

class MilestoneStatusSentenceTest : public ::testing::TestWithParam<TSentenceCase> {};

// Calls the static sentence builder on an item, so no dialog has to open. The dispatcher scope is
// declared before the workstation and is therefore destroyed after it.
TEST_P(MilestoneStatusSentenceTest, SaysWhetherReachedAndWhetherTheCheckpointBlocks) {
  const TSentenceCase& c = GetParam();
  test::DispatcherScope dispatcher;
  SampleDataWorkstation station;
  auto item = station.Registry().GetDummyMilestonesItem();
  item->SetStartpoint(c.Startpoint);
  item->SetMilestoneReached(c.Reached);
  item->SetTollgate(c.Tollgate);
  item->SetTollgatePassed(c.Passed);
  EXPECT_EQ(TNorvaneMilestoneDialogStatusTextElement::StatusSentence(*item), QString::fromUtf8(c.Sentence));
}

// Startpoint picks the noun and Reached the verb. A second sentence follows for a checkpoint whose
// two states differ: approved but not reached is "not blocking", reached but not approved is
// "blocking". Once both are true, the first sentence stands alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, MilestoneStatusSentenceTest,
    ::testing::Values(
        TSentenceCase{"OpenMilestone", false, false, false, false,
                      "This milestone has not been reached according to the last update. "},
        TSentenceCase{"ReachedStartpoint", true, true, false, false,
                      "This startpoint has been reached according to the last update. "},
        TSentenceCase{"ApprovedOpenCheckpoint", false, false, true, true,
                      "This milestone has not been reached according to the last update. It has been approved as a "
                      "checkpoint, and is not blocking dependent activities."},
        TSentenceCase{"ReachedUnapprovedCheckpoint", false, true, true, false,
                      "This milestone has been reached according to the last update. It has been not approved as a "
                      "checkpoint, and is blocking dependent activities."},
        TSentenceCase{"ReachedApprovedCheckpoint", false, true, true, true,
                      "This milestone has been reached according to the last update. "}),
    [](const auto& info) { return std::string(info.param.Name); });

// Adds milestone lookups to the sample fixture. The Show functions block in a modal loop, so a
// test first hands its steps to WhenDialogOpens and then calls Show. The steps run inside that
// call and have to end the dialog, or the call would not return; the checks written after it see
// the finished result.
class MilestoneDialogTest : public test::SampleDialogFixture {
 protected:
  // Yields null when the name finds no node or a node of another kind. The tests use the result
  // unchecked, so the names they pass must exist in the sample portfolio.
  std::shared_ptr<INorvanePTMilestoneNode> Milestone(const std::string& name) {
    return std::dynamic_pointer_cast<INorvanePTMilestoneNode>(station_.FindNode(name));
  }
  std::shared_ptr<INorvanePTProjectNode> Project(const std::string& name) { return ProjectNode(name); }
  // Reads through Reader() and not from the node's item, so a check can tell a saved value from
  // one that was merely set in memory.
  std::shared_ptr<INorvaneMilestonesItem> StoredMilestone(int32_t id) { return Reader().GetMilestonesItem(id); }
};

TEST_F(MilestoneDialogTest, ACheckpointsApproverWithoutProjectRightsMayApproveIt) {
  const auto node = Milestone("Design review");
  const auto item = node->GetMilestoneItem();
  const auto approver = Person("HA");
  const auto project = Project("Sensor Platform 3.0")->GetProjectItem();
  // Precondition of the test: with project rights the approver could edit anyway, and the dialog
  // would say nothing about the special right of the checkpoint's authority.
  ASSERT_FALSE(NorvanePersonDialog_MayEditProject(*approver, *project));
  // Being named here is what gives the approver the box below. The approval is cleared next, so
  // that a true value in storage afterwards must come from the checkbox.
  item->SetTollAuthority(approver->GetPersonID());
  item->SetTollgatePassed(false);
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "EDIT MILESTONE Design review");
    // The priority point box is missing from this dialog altogether, not just disabled.
    EXPECT_EQ(Element<QWidget>(dialog, "MilestonePriopoint"), nullptr);
    auto* approved = Element<TNorvaneMilestoneDialogTollgatePassedElement>(dialog, "MilestoneApproved");
    // A failed ASSERT returns from this lambda, not from the test; it keeps the lines below from
    // using a null pointer.
    ASSERT_NE(approved, nullptr);
    EXPECT_EQ(approved->TextLabel->text(), "Checkpoint approved state:");
    approved->CheckBox->setChecked(true);
    EXPECT_TRUE(dialog.ApplyAndClose());
  });
  NorvaneMilestoneDialog_ShowEditDialog(node, Store(), approver, true);
  EXPECT_TRUE(StoredMilestone(item->GetMilestoneId())->GetTollgatePassed());
  // Approving a checkpoint must also request a recalculation.
  EXPECT_TRUE(Recalc());

  // Anybody else without rights sees it read-only.
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    // The title loses its "EDIT" when the person may change nothing.
    EXPECT_EQ(dialog.windowTitle(), "MILESTONE Design review");
    // The save button is absent here, so its lookup gives null, while the editors checked next
    // exist but are disabled.
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_SAVE), nullptr);
    EXPECT_FALSE(Element<TNorvaneMilestoneDialogTollgatePassedElement>(dialog, "MilestoneApproved")->CheckBox->isEnabled());
    EXPECT_FALSE(Element<TNorvaneMilestoneDialogNameElement>(dialog, "MilestoneName")->Edit->isEnabled());
    // Covers the editors not checked by name above: an empty list means that none of them accepts
    // changes.
    EXPECT_EQ(test::ChangeableEditorNames(dialog), std::vector<std::string>{});
    dialog.CloseAbort();
  });
  // The item still names the first person as its authority, so this one gets no right from there.
  NorvaneMilestoneDialog_ShowEditDialog(node, Store(), Person("PE"), true);
}

// The limit has to hold on both ways into the memo, text set at once and single keystrokes, and
// the shortened text is what must be stored.
TEST_F(MilestoneDialogTest, TheDescriptionIsCutAt4000Characters) {
  const auto node = Milestone("Beta release");
  const auto item = node->GetMilestoneItem();
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    auto* description = Element<TNorvaneMilestoneDialogDescriptionElement>(dialog, "MilestoneDescription");
    ASSERT_NE(description, nullptr);
    // Pasted at once, then typed at the end of the full memo.
    description->Memo->setPlainText(QString(4100, QLatin1Char('x')));
    // Of the 4100 characters set, the last 100 are dropped.
    EXPECT_EQ(description->Memo->toPlainText().size(), 4000);
    // With the cursor at the end the keys would append. Comparing the whole text afterwards, and
    // not just its length, also shows that "yz" replaced nothing.
    description->Memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(description->Memo, QStringLiteral("yz"));
    EXPECT_EQ(description->Memo->toPlainText(), QString(4000, QLatin1Char('x')));
    EXPECT_TRUE(dialog.ApplyAndClose());
  });
  // With a null person the dialog can be edited and applied, so tests that are not about rights
  // pass null here.
  NorvaneMilestoneDialog_ShowEditDialog(node, Store(), nullptr, true);
  EXPECT_EQ(StoredMilestone(item->GetMilestoneId())->GetDescription(), std::string(4000, 'x'));
}

// One command with the state it must leave behind. The cases share one start: deadline off, dated
// 2026-01-05, priority point on. A refused command must leave all three as they were.
struct TCommandCase {
  const char* Name;
  const char* Command;
  // The value HandleCommand must return: false when the dialog does not accept the text.
  bool Consumed;
  bool Deadline;      // the deadline box afterwards (it starts unchecked, dated 2026-01-05)
  const char* Date;   // the date afterwards
  bool Priopoint;     // starts checked
};

// The parameter comes in through WithParamInterface because the fixture is already a gtest
// fixture; TestWithParam would bring in a second testing::Test base.
class MilestoneCommandTest : public MilestoneDialogTest, public ::testing::WithParamInterface<TCommandCase> {};

TEST_P(MilestoneCommandTest, MemoCommandsSetTheBoxesAndTheDeadline) {
  const TCommandCase& c = GetParam();
  const auto node = Milestone("Beta release");
  const auto item = node->GetMilestoneItem();
  // The start state is put on the item before the dialog opens, because the elements show what the
  // item holds at that moment.
  item->SetPriopoint(true);
  item->SetDeadline(false);
  item->SetDeadlineDate(DaysOf(QDate(2026, 1, 5)));
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    auto* deadline = Element<TNorvaneMilestoneDialogDeadlineElement>(dialog, "MilestoneDeadline");
    auto* date = Element<TNorvaneMilestoneDialogDeadlineDateElement>(dialog, "MilestoneDate");
    auto* priopoint = Element<TNorvaneMilestoneDialogPriopointElement>(dialog, "MilestonePriopoint");
    EXPECT_EQ(dialog.HandleCommand(QString::fromUtf8(c.Command)), c.Consumed);
    EXPECT_EQ(deadline->CheckBox->isChecked(), c.Deadline);
    EXPECT_EQ(date->DateEdit->date(), QDate::fromString(QString::fromLatin1(c.Date), Qt::ISODate));
    EXPECT_EQ(priopoint->CheckBox->isChecked(), c.Priopoint);
    // The date is editable exactly while the deadline box is checked (after a change of it).
    deadline->CheckBox->setChecked(!deadline->CheckBox->isChecked());
    // The box was just flipped, so both directions are covered by the table: after "D 2026-03-31"
    // it goes from on to off and the date must lock, after "D F" from off to on and the date must
    // unlock.
    EXPECT_EQ(date->isEnabled(), deadline->CheckBox->isChecked());
    test::SaveShotIfAsked(dialog, std::string("milestone-command-") + c.Name);
    dialog.CloseAbort();
  });
  NorvaneMilestoneDialog_ShowEditDialog(node, Store(), nullptr, true);
}

// The letter counts in either case and the blank after it is optional, so "d2026-04-01" works. "D
// F" clears the box but keeps the date 2026-01-05. "D soon" is neither a date nor F and is
// refused. "P" alone checks the box, "p false" clears it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MilestoneCommandTest,
    ::testing::Values(TCommandCase{"DatedDeadline", "D 2026-03-31", true, true, "2026-03-31", true},
                      TCommandCase{"LowerCaseDatedDeadline", "d2026-04-01", true, true, "2026-04-01", true},
                      TCommandCase{"DeadlineOff", "D F", true, false, "2026-01-05", true},
                      TCommandCase{"DeadlineNeitherDateNorF", "D soon", false, false, "2026-01-05", true},
                      TCommandCase{"PriopointOff", "p false", true, false, "2026-01-05", false},
                      TCommandCase{"PriopointOn", "P", true, false, "2026-01-05", true},
                      TCommandCase{"UnknownLetter", "X 2026-03-31", false, false, "2026-01-05", true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Runs a series of commands against one open dialog, each building on the state left by the one
// before, and applies them together at the end.
TEST_F(MilestoneDialogTest, ApprovalNameAndAuthorityCommands) {
  const auto node = Milestone("Design review");
  const auto item = node->GetMilestoneItem();
  struct TStep {
    const char* Command;
    bool Approved;
  };
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    auto* approved = Element<TNorvaneMilestoneDialogTollgatePassedElement>(dialog, "MilestoneApproved");
    // The approval is read from the third character on.
    for (const TStep& step : {TStep{"C F", false}, TStep{"CF", true}, TStep{"C F", false}, TStep{"c yes", true}}) {
      // "C F" has F as its third character and clears the approval. "CF" has no third character,
      // so nothing says no and the box is checked. From the second step on each command reverses
      // the previous state, so one without effect would be noticed.
      EXPECT_TRUE(dialog.HandleCommand(QString::fromLatin1(step.Command)));
      EXPECT_EQ(approved->CheckBox->isChecked(), step.Approved) << step.Command;
    }
    auto* authority = Element<TNorvaneMilestoneDialogTollgateAuthorityElement>(dialog, "MilestoneAuthority");
    // After "@" the text is first a person's exact initials.
    EXPECT_TRUE(dialog.HandleCommand("@OS"));
    EXPECT_EQ(NorvanePersonDialog_GetSelectedPersonId(*authority->ComboBox), Person("OS")->GetPersonID());
    // Initials match exactly, names by their start: "kj" is neither.
    EXPECT_FALSE(dialog.HandleCommand("@kj"));
    // The refused command must leave the earlier selection in place.
    EXPECT_EQ(NorvanePersonDialog_GetSelectedPersonId(*authority->ComboBox), Person("OS")->GetPersonID());
    // Here the text is the start of a name. The person found has the initials KJ, so the selection
    // has to move away from OS.
    EXPECT_TRUE(dialog.HandleCommand("@Karin"));
    EXPECT_EQ(NorvanePersonDialog_GetSelectedPersonId(*authority->ComboBox), Person("KJ")->GetPersonID());
    // The blanks around the name are dropped: two in front and one behind leave "Design review B".
    EXPECT_TRUE(dialog.HandleCommand("N  Design review B "));
    test::SaveShotIfAsked(dialog, "milestone-checkpoint");
    EXPECT_TRUE(dialog.ApplyAndClose());
  });
  NorvaneMilestoneDialog_ShowEditDialog(node, Store(), nullptr, true);
  // The item was fetched before the dialog opened, so these checks also show that applying updates
  // that same object.
  EXPECT_EQ(item->GetMilestoneName(), "Design review B");
  EXPECT_TRUE(item->GetTollgatePassed());
  EXPECT_EQ(item->GetTollAuthority(), Person("KJ")->GetPersonID());
}

// The target project of a copy and the name the copy must then get.
struct TCopyCase {
  const char* Name;
  const char* IntoProject;
  const char* ExpectedName;
};

class MilestoneCopyTest : public MilestoneDialogTest, public ::testing::WithParamInterface<TCopyCase> {};

TEST_P(MilestoneCopyTest, ACopyIsNamedByProjectNeverApprovedAndPlacedLastWhereItWasDropped) {
  const TCopyCase& c = GetParam();
  const auto source = Milestone("Design review")->GetMilestoneItem();
  // The source is approved on purpose; otherwise an unchecked box in the copy could simply be the
  // source's own value.
  source->SetTollgatePassed(true);
  const auto target = Project(c.IntoProject);
  // Collects the nodes handed to the callback, so that a missing call and a repeated one both show
  // up in the count.
  std::vector<std::shared_ptr<INorvanePTNode>> added;
  QString title;
  WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    title = dialog.windowTitle();
    auto* name = Element<TNorvaneMilestoneDialogNameElement>(dialog, "MilestoneName");
    EXPECT_EQ(name->Edit->text().toStdString(), c.ExpectedName);
    EXPECT_FALSE(Element<TNorvaneMilestoneDialogTollgatePassedElement>(dialog, "MilestoneApproved")->CheckBox->isChecked());
    // A group of another project is not offered: pick "(no group)" when nothing is selected.
    auto* group = Element<TNorvaneObjectDialogDropDownElement>(dialog, "MilestoneGroup");
    // An enabled drop-down with entries but no selection fails its verification, which would keep
    // CreateAndClose from succeeding.
    if (group->ComboBox->currentIndex() < 0) group->ComboBox->setCurrentIndex(0);
    EXPECT_TRUE(dialog.CreateAndClose());
  });
  // The source item as last argument turns the creation into a copy; the two numbers before it are
  // the drop position checked below.
  NorvaneMilestoneDialog_ShowCreateDialog(
      target, nullptr, Store(), nullptr, TNorvaneMilestone_CHECKPOINT,
      [&](const std::shared_ptr<INorvanePTNode>& node) { added.push_back(node); }, 120.0f, -40.0f, source);
  EXPECT_EQ(title, "CREATE CHECKPOINT ");
  std::shared_ptr<INorvaneMilestonesItem> made;
  // The name alone is not enough: copied into "ERP Migration", the milestone is again called
  // "Design review" like its source, and the project id tells the two apart.
  for (const auto& m : station_.Registry().GetMilestonesList()) {
    if (m->GetMilestoneName() == c.ExpectedName && m->GetPrjId() == target->GetNodeId()) made = m;
  }
  ASSERT_NE(made, nullptr);
  const auto stored = StoredMilestone(made->GetMilestoneId());
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->GetTollgate());
  EXPECT_FALSE(stored->GetTollgatePassed());
  // The authority is carried over from the source, unlike the approval.
  EXPECT_EQ(stored->GetTollAuthority(), source->GetTollAuthority());
  EXPECT_EQ(stored->GetPriority(), 99999);
  EXPECT_DOUBLE_EQ(stored->GetPositionX(), 120.0);
  EXPECT_DOUBLE_EQ(stored->GetPositionY(), -40.0);
  ASSERT_EQ(added.size(), 1u);
  // The node passed to the callback must stand for the milestone just created.
  EXPECT_EQ(added[0]->GetNodeId(), made->GetMilestoneId());
}

// Within the source's own project the copy gets the prefix "COPY_OF "; in another project the name
// stays as it is.
INSTANTIATE_TEST_SUITE_P(Cases, MilestoneCopyTest,
                         ::testing::Values(TCopyCase{"SameProject", "Sensor Platform 3.0", "COPY_OF Design review"},
                                           TCopyCase{"OtherProject", "ERP Migration", "Design review"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// No dialog steps are registered, because the refusal must come as a message before a dialog
// opens.
TEST_F(MilestoneDialogTest, CreatingInAProjectTheUserMayNotEditIsRefused) {
  NorvaneMilestoneDialog_ShowCreateDialog(Project("Sensor Platform 3.0"), nullptr, Store(), Person("PE"),
                                          TNorvaneMilestone_MILESTONE, {}, 0, 0);
  // Stops the test unless there is exactly one message, which also protects the index access
  // below.
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].Text, "You are not authorised to create new objects in Sensor Platform 3.0");
}

TEST_F(MilestoneDialogTest, ANewStartpointOffersItsDateAndNoBoxes) {
  const auto project = Project("ERP Migration");
  // Counted beforehand, so the last line can show that aborting adds nothing to the registry.
  const size_t before = station_.Registry().GetMilestonesList().size();
  WhenDialogOpens([](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "CREATE STARTPOINT ");
    auto* date = Element<TNorvaneMilestoneDialogDeadlineDateElement>(dialog, "MilestoneDate");
    ASSERT_NE(date, nullptr);
    // The element that shows the deadline date in other milestones serves here under another
    // caption.
    EXPECT_EQ(date->TextLabel->text(), "Start date");
    // With no deadline box there is nothing that could switch the date on or off.
    EXPECT_EQ(Element<QWidget>(dialog, "MilestoneDeadline"), nullptr);
    EXPECT_EQ(Element<QWidget>(dialog, "MilestoneApproved"), nullptr);
    // Without a source item the name starts as this fixed text.
    EXPECT_EQ(Element<TNorvaneMilestoneDialogNameElement>(dialog, "MilestoneName")->Edit->text(), "Name");
    dialog.CloseAbort();
  });
  NorvaneMilestoneDialog_ShowCreateDialog(project, nullptr, Store(), nullptr, TNorvaneMilestone_STARTPOINT, {}, 0, 0);
  EXPECT_EQ(station_.Registry().GetMilestonesList().size(), before);
}

// A project status and whether deleting a priority point under it must request a recalculation.
struct TMilestoneDeleteCase {
  const char* Name;
  TNorvaneProjectStatus Status;
  bool Recalc;
};

class MilestoneDeleteTest : public MilestoneDialogTest, public ::testing::WithParamInterface<TMilestoneDeleteCase> {};

// The delete button runs the whole way: click, question, deletion and the recalculation flag.
TEST_P(MilestoneDeleteTest, DeletingAPriorityPointRaisesRecalculationOnlyForRunningProjects) {
  const auto node = Milestone("Beta release");
  // Set before the deletion, since the project's status decides whether the flag is raised.
  Project("Sensor Platform 3.0")->GetProjectItem()->SetPrjStatus(GetParam().Status);
  // The flag is global state. Cleared here, a true value afterwards can only stem from the
  // deletion, and the case that expects false starts from false.
  SetGlobalState(NorvaneGlobalState_RECALC, false);
  // The answer has to be in place before Show is called, because the click that leads to the
  // question happens inside that call.
  messages_->Answer(TQuillonMessageButton::Yes);
  // Nothing here closes the dialog explicitly; a confirmed deletion has to end it, or Show would
  // not return.
  WhenDialogOpens([](TNorvaneObjectDialog& dialog) { dialog.StdButton(B::NODStdButton_DELETE)->click(); });
  NorvaneMilestoneDialog_ShowEditDialog(node, Store(), nullptr, true);
  // Deletion marks the item, which stays reachable through the node.
  EXPECT_TRUE(node->GetMilestoneItem()->GetIsDeleted());
  EXPECT_EQ(Recalc(), GetParam().Recalc);
}

INSTANTIATE_TEST_SUITE_P(Cases, MilestoneDeleteTest,
                         ::testing::Values(TMilestoneDeleteCase{"Ongoing", PRJSTATUS_ONGOING, true},
                                           TMilestoneDeleteCase{"Active", PRJSTATUS_ACTIVE, true},
                                           TMilestoneDeleteCase{"Done", PRJSTATUS_DONE, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon
