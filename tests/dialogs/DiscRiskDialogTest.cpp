// The discrete-risk dialogs on the sample portfolio (a registry over a real SQLite file): the
// captions, the elements and their memo commands, the rights, the risk reports after a change and
// the create dialog.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <memory>
#include <string>

#include "core/GlobalStates.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/plan/NorvaneDiscRiskDialog.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogScript.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/reports/TNorvaneRiskReports.h"
#include "model/tree/NorvaneProjectTree.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::FindFirst;

using test::ModalDialogScript;
using test::SampleDataWorkstation;

// Issues Line as a memo command of the dialog's description.
void RiskCommand(TNorvaneObjectDialog& Dialog, const QString& Line) {
  // Setting the text replaces whatever the memo held, so a line refused by an earlier call cannot
  // mix with the new one. The leading colon is added here, so callers pass the bare command. After
  // the call, an empty memo means the command was consumed, and leftover text means it was not.
  auto* description = FindFirst<TNorvaneDiscRiskDialogDescriptionElement>(Dialog);
  description->Memo->setPlainText(":" + Line);
  Dialog.IssueMemoCommands();
}

// Adds two lookups to the sample fixture: a risk node by its name and the number of stored reports
// for a risk. The tests take the count before and after a dialog and compare the difference, so
// they do not depend on how many reports the sample data starts with.
class DiscRiskDialogTest : public test::SampleDialogFixture {
 protected:
  // Returns null both when no node has the name and when the node found is not a discrete risk,
  // because the cast gives null in either case. Tests that dereference the result without a check
  // rely on the name being in the sample data.
  std::shared_ptr<INorvanePTDiscRiskNode> RiskNode(const std::string& Name) const {
    return std::dynamic_pointer_cast<INorvanePTDiscRiskNode>(station_.FindNode(Name));
  }
  // The reports the database holds for the risk.
  size_t ReportCount(const INorvaneDiscRiskItem& Risk) const {
    auto reports = station_.Registry().GetRiskReports();
    auto entries = reports->GetNewEntryList();
    // The entry list is created by the reports object, filled through the raw pointer and still
    // owned by the local variable. Project, risk and scenario ids together select what is read.
    reports->ReadEntryData(Risk.GetPrjId(), Risk.GetDiscRiskId(), Risk.GetScenarioId(), entries.get());
    size_t count = 0;
    // Each comparison adds 0 or 1, so entries that carry another risk's id do not count even if
    // the read returned them.
    for (const auto& entry : *entries) count += entry->GetDiscRiskId() == Risk.GetDiscRiskId();
    return count;
  }
};

TEST(DiscRiskTextsTest, TypesAndStatesHaveTheirCaptions) {
  EXPECT_EQ(NorvaneDiscRiskDialog_RiskTypeText(DISKRISK_CLOSED), "On fail: Solve and continue");
  EXPECT_EQ(NorvaneDiscRiskDialog_RiskTypeText(DISKRISK_OPEN), "On fail: Branch");
  EXPECT_EQ(NorvaneDiscRiskDialog_RiskTypeText(DISKRISK_FAIL), "On fail: Abort project");
  EXPECT_EQ(NorvaneDiscRiskDialog_RiskTypeText(DISKRISK_RECURSIVE), "Recursive (solve and try again)");
  // 9 is none of the four types above; such a value gets a fallback caption instead of a failure.
  EXPECT_EQ(NorvaneDiscRiskDialog_RiskTypeText(static_cast<TDiskRiskType>(9)), "Internal Error");

  struct TCase {
    bool Resolved, Result;
    int Index;
  };
  // While a risk is unresolved its result flag is ignored: both false/false and false/true give
  // position 0. The flag matters once the risk is resolved, where it separates position 1 from
  // position 2.
  for (const TCase& c : {TCase{false, false, 0}, TCase{false, true, 0}, TCase{true, false, 1}, TCase{true, true, 2}}) {
    EXPECT_EQ(NorvaneDiscRiskDialog_RiskStatusIndex(c.Resolved, c.Result), c.Index);
  }
  EXPECT_EQ(NorvaneDiscRiskDialog_RiskStatusText(true, true), "Resolved OK");
  EXPECT_EQ(NorvaneDiscRiskDialog_RiskStatusText(true, false), "Resolved FAILED");
  EXPECT_EQ(NorvaneDiscRiskDialog_RiskStatusText(false, true), "Not Resolved");
}

TEST_F(DiscRiskDialogTest, TheStatusListAndAFailedResolutionReachTheRow) {
  const auto node = RiskNode("Sensor accuracy below target");
  ASSERT_NE(node, nullptr);
  const auto risk = node->GetDiscRiskItem();
  // The script has to exist before the dialog is shown, because the show call returns only after
  // the dialog has closed. The lambda runs in between and must close the dialog itself; the checks
  // after the call then see the stored result.
  ModalDialogScript script1([](TNorvaneObjectDialog& dialog) {
    auto* status = FindFirst<TNorvaneDiscRiskDialogStatusElement>(dialog);
    EXPECT_EQ(status->ComboBox->count(), 3);
    EXPECT_EQ(status->ComboBox->itemText(0), "Not Resolved");
    EXPECT_EQ(status->ComboBox->itemText(1), "Resolved OK");
    EXPECT_EQ(status->ComboBox->itemText(2), "Resolved FAILED");
    // Position 2 is the one that the index function gives for resolved and result both set, which
    // is why both flags are expected to be true on the item afterwards.
    status->ComboBox->setCurrentIndex(2);
    dialog.ApplyAndClose();
  });
  NorvaneDiscRiskDialog_ShowEditDialog(node, Store(), Person("AL"), false);
  EXPECT_TRUE(risk->GetRiskResolved());
  EXPECT_TRUE(risk->GetRiskResult());
  // An active project whose risk leads somewhere lights the run-scheduler signal.
  EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_RECALC));
}

TEST_F(DiscRiskDialogTest, ProbabilitiesAreStoredAsWholePercentsHalvesToEven) {
  const auto node = RiskNode("Sensor accuracy below target");
  const auto risk = node->GetDiscRiskItem();
  // The value is written straight to the item, past the dialog, so it can hold a fraction. Opening
  // the dialog and confirming it without touching anything does the rounding: 37.5 lies between 37
  // and 38 and goes to the even 38, 36.5 goes to the even 36, and 12.2 simply goes to the nearest,
  // 12.
  for (const auto& [typed, stored] : {std::pair{37.5, 38.0}, {36.5, 36.0}, {12.2, 12.0}}) {
    risk->SetRiskProbability(typed);
    ModalDialogScript script2([](TNorvaneObjectDialog& dialog) { dialog.ApplyAndClose(); });
    NorvaneDiscRiskDialog_ShowEditDialog(node, Store(), Person("AL"), false);
    EXPECT_EQ(risk->GetRiskProbability(), stored) << typed;
  }
}

TEST_F(DiscRiskDialogTest, MemoCommandsSetTheFieldsAndUnknownOnesStayInTheMemo) {
  const auto node = RiskNode("Sensor accuracy below target");
  const auto risk = node->GetDiscRiskItem();
  ModalDialogScript script3([](TNorvaneObjectDialog& dialog) {
    auto* description = FindFirst<TNorvaneDiscRiskDialogDescriptionElement>(dialog);
    auto* probability = FindFirst<TNorvaneDiscRiskDialogProbabilityTrackBarElement>(dialog);
    auto* status = FindFirst<TNorvaneDiscRiskDialogStatusElement>(dialog);

    // The refused command stays in the memo with its colon, where the user can still see and
    // correct it. The next call overwrites it, so the accepted "R 40" leaves the memo empty and
    // moves both the track bar and its label.
    RiskCommand(dialog, "R101");
    EXPECT_EQ(description->Memo->toPlainText(), ":R101");
    RiskCommand(dialog, "R 40");
    EXPECT_EQ(description->Memo->toPlainText(), "");
    EXPECT_EQ(probability->TrackBar->value(), 40);
    EXPECT_EQ(probability->TextLabel->text(), "Risk Probability 40 %");

    struct TStatusCase {
      const char* Line;
      int Index;  // -1: not consumed
    };
    // The cases cover upper and lower case, the short form "F" and a bare "S", which means not
    // resolved. A word that is not known, such as "maybe", must leave both the list and the memo
    // as they were.
    for (const TStatusCase& c : {TStatusCase{"s ok", 1}, {"S failed", 2}, {"S", 0}, {"s F", 2}, {"S not", 0},
                                 {"S maybe", -1}}) {
      // Starting from position 1 makes a change to 0 or 2 visible, and a refused command must
      // leave 1 in place. For "s ok" the expected position equals the start, so there the emptied
      // memo is what shows that the command was taken.
      status->ComboBox->setCurrentIndex(1);
      RiskCommand(dialog, c.Line);
      EXPECT_EQ(status->ComboBox->currentIndex(), c.Index < 0 ? 1 : c.Index) << c.Line;
      EXPECT_EQ(description->Memo->toPlainText().isEmpty(), c.Index >= 0) << c.Line;
    }
    // The extra spaces are deliberate: the name is expected without them, as "Sensor drift", once
    // the dialog is applied.
    RiskCommand(dialog, "n  Sensor drift  ");
    RiskCommand(dialog, "@SB");
    // The last case of the loop leaves the list at position 1, so without this reset the dialog
    // would be applied with a resolved status.
    status->ComboBox->setCurrentIndex(0);
    dialog.ApplyAndClose();
  });
  NorvaneDiscRiskDialog_ShowEditDialog(node, Store(), Person("AL"), false);
  EXPECT_EQ(risk->GetDiscRiskName(), "Sensor drift");
  EXPECT_EQ(risk->GetRiskManager(), Person("SB")->GetPersonID());
  EXPECT_EQ(risk->GetRiskProbability(), 40.0);
}

TEST_F(DiscRiskDialogTest, ARiskOfAnyTypeKeepsItsTypeThroughOkAndTheTypeIsNeverShown) {
  for (const char* name : {"Sensor accuracy below target", "Type approval rejected",
                           "Payment provider delays certification", "ERP vendor withdraws the product"}) {
    const auto node = RiskNode(name);
    ASSERT_NE(node, nullptr) << name;
    const auto risk = node->GetDiscRiskItem();
    const TDiskRiskType type = risk->GetRiskType();
    // Starts as false, so the check after the dialog fails when applying is refused and also when
    // the script never ran.
    bool closed = false;
    ModalDialogScript script4([&closed](TNorvaneObjectDialog& dialog) {
      EXPECT_FALSE(FindFirst<TNorvaneDiscRiskDialogTypeElement>(dialog)->isVisible());
      closed = dialog.ApplyAndClose();
    });
    NorvaneDiscRiskDialog_ShowEditDialog(node, Store(), Person("AL"), false);
    EXPECT_TRUE(closed) << name;
    EXPECT_EQ(risk->GetRiskType(), type) << name;
  }
}

TEST_F(DiscRiskDialogTest, RightsDecideBetweenEditingAndLooking) {
  const auto node = RiskNode("Sensor accuracy below target");
  const auto risk = node->GetDiscRiskItem();
  const auto project = ProjectNode("Sensor Platform 3.0")->GetProjectItem();
  // Someone who may not edit the project and does not manage the risk only looks.
  std::shared_ptr<INorvanePersonsItem> outsider;
  // Takes the first person who meets all three conditions. The manager has to be excluded as well,
  // because managing the risk gives editing rights even without the right to the project, as the
  // second half of this test shows.
  for (const auto& person : station_.Registry().GetPersonsList()) {
    if (!person->GetIsDeleted() && !NorvanePersonDialog_MayEditProject(*person, *project) &&
        person->GetPersonID() != risk->GetRiskManager()) {
      outsider = person;
      break;
    }
  }
  ASSERT_NE(outsider, nullptr);
  ModalDialogScript script5([&risk](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QString::fromStdString("DISCRETE RISK " + risk->GetDiscRiskName()));
    // A null button means that it is not offered at all, rather than shown disabled.
    EXPECT_EQ(dialog.StdButton(TNorvaneObjectDialogStdButtons::NODStdButton_SAVE), nullptr);
    EXPECT_FALSE(FindFirst<TNorvaneDiscRiskDialogNameElement>(dialog)->Edit->isEnabled());
    EXPECT_FALSE(FindFirst<TNorvaneDiscRiskDialogStatusElement>(dialog)->ComboBox->isEnabled());
    // Covers the editors not named above: the list of those that can still be changed must be
    // empty.
    EXPECT_EQ(test::ChangeableEditorNames(dialog), std::vector<std::string>{});
    dialog.CloseAbort();
  });
  NorvaneDiscRiskDialog_ShowEditDialog(node, Store(), outsider, true);

  // The risk manager without the project's right edits, but cannot hand the risk on nor delete it
  // (with its dependencies, rows of the project's plan that only its editors write).
  const auto manager = station_.Registry().GetPersonsItem(risk->GetRiskManager());
  // Guards the sample data. If the manager could edit the project too, the dialog would open with
  // wider rights and the checks below would say nothing about the manager's own.
  ASSERT_FALSE(NorvanePersonDialog_MayEditProject(*manager, *project));
  ModalDialogScript script6([&risk](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QString::fromStdString("EDIT DISCRETE RISK " + risk->GetDiscRiskName()));
    EXPECT_EQ(dialog.StdButton(TNorvaneObjectDialogStdButtons::NODStdButton_DELETE), nullptr);
    EXPECT_TRUE(FindFirst<TNorvaneDiscRiskDialogNameElement>(dialog)->Edit->isEnabled());
    // The disabled list is what keeps the manager from handing the risk on, while the name stays
    // editable.
    EXPECT_FALSE(FindFirst<TNorvaneDiscRiskDialogDeveloperElement>(dialog)->ComboBox->isEnabled());
    test::SaveShotIfAsked(dialog, "discrete-risk-edit");
    dialog.CloseAbort();
  });
  NorvaneDiscRiskDialog_ShowEditDialog(node, Store(), manager, true);
}

TEST_F(DiscRiskDialogTest, AChangeRecordsOneReportADayAndIdeaProjectsNone) {
  const auto node = RiskNode("Sensor accuracy below target");
  const auto risk = node->GetDiscRiskItem();
  const size_t before = ReportCount(*risk);
  // Builds a script that sets the track bar and applies the dialog. It is returned through a
  // pointer so that it outlives this lambda and is still there when the dialog opens, and the
  // value is captured by copy because the parameter is gone by then.
  auto setProbability = [](int Value) {
    return std::make_unique<ModalDialogScript>([Value](TNorvaneObjectDialog& dialog) {
      FindFirst<TNorvaneDiscRiskDialogProbabilityTrackBarElement>(dialog)->TrackBar->setValue(Value);
      dialog.ApplyAndClose();
    });
  };
  auto first = setProbability(55);
  NorvaneDiscRiskDialog_ShowEditDialog(node, Store(), Person("AL"), false);
  EXPECT_EQ(ReportCount(*risk), before + 1);
  // A second change on the same day must not add a row: 55 raises the count by one, and 60 leaves
  // it there.
  auto second = setProbability(60);
  NorvaneDiscRiskDialog_ShowEditDialog(node, Store(), Person("AL"), false);
  EXPECT_EQ(ReportCount(*risk), before + 1);

  // OK without a change records nothing; neither does any change in the Idea state.
  ProjectNode("Sensor Platform 3.0")->GetProjectItem()->SetPrjStatus(PRJSTATUS_IDEA);
  // The changes above may have raised the signal already, so it is cleared here; otherwise the
  // last check could not tell whether the Idea project raised it.
  SetGlobalState(NorvaneGlobalState_RECALC, false);
  const auto other = RiskNode("Type approval rejected");
  const size_t otherBefore = ReportCount(*other->GetDiscRiskItem());
  auto third = setProbability(90);
  NorvaneDiscRiskDialog_ShowEditDialog(other, Store(), Person("AL"), false);
  // Shows that the change itself was stored, so the unchanged report count below comes from the
  // project's state and not from a dialog that did nothing.
  EXPECT_EQ(other->GetDiscRiskItem()->GetRiskProbability(), 90.0);
  EXPECT_EQ(ReportCount(*other->GetDiscRiskItem()), otherBefore);
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_RECALC));
}

TEST_F(DiscRiskDialogTest, DeletingRecordsALastReportAndRemovesTheRisk) {
  const auto node = RiskNode("Trial migration fails");
  ASSERT_NE(node, nullptr);
  // The item is fetched before the deletion and read after it, both for its deleted flag and for
  // the ids that the report count needs.
  const auto risk = node->GetDiscRiskItem();
  const size_t riskBefore = ReportCount(*risk);
  // A second risk serves as a control: its count must stay the same, so the last report goes to
  // the deleted risk alone.
  const auto otherRisk = RiskNode("Type approval rejected")->GetDiscRiskItem();
  const size_t before = ReportCount(*otherRisk);
  // The answer has to be set before the dialog is shown, since the deletion runs inside the show
  // call and the test gets control back only afterwards.
  messages_->Answer(TQuillonMessageButton::Yes);
  ModalDialogScript script7([](TNorvaneObjectDialog& dialog) { dialog.CloseDelete(); });
  NorvaneDiscRiskDialog_ShowEditDialog(node, Store(), Person("AL"), true);
  EXPECT_TRUE(risk->GetIsDeleted());
  EXPECT_EQ(ReportCount(*risk), riskBefore + 1);
  EXPECT_EQ(ReportCount(*otherRisk), before);
}

TEST_F(DiscRiskDialogTest, CreatingIsRefusedWithoutTheRightAndACopyStartsUnresolved) {
  const auto prjNode = ProjectNode("Sensor Platform 3.0");
  const auto project = prjNode->GetProjectItem();
  const size_t risksBefore = station_.Registry().GetDiscRiskList().size();

  // No script is prepared because no dialog should open: the refusal comes as a message and the
  // number of risks stays the same.
  NorvaneDiscRiskDialog_ShowCreateDialog(prjNode, prjNode, Store(), Person("SB"), {}, nullptr, 10, 20);
  // Stops the test if there is no message, since the next line reads the first one.
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].Text, "You are not authorised to create new objects in Sensor Platform 3.0");
  EXPECT_EQ(station_.Registry().GetDiscRiskList().size(), risksBefore);

  const auto source = RiskNode("Sensor accuracy below target")->GetDiscRiskItem();
  // The source is made resolved on purpose. With an unresolved source, the copy's unresolved state
  // would prove nothing about the reset.
  source->SetRiskResolved(true);
  source->SetRiskResult(true);
  std::shared_ptr<INorvanePTNode> added;
  ModalDialogScript script8([](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "CREATE DISCRETE RISK ");
    EXPECT_EQ(FindFirst<TNorvaneDiscRiskDialogStatusElement>(dialog)->ComboBox->currentIndex(), 0);
    test::SaveShotIfAsked(dialog, "discrete-risk-create");
    dialog.CreateAndClose();
  });
  // The callback hands over the node that was created; it stays null if creation did not go
  // through, and the check below then stops the test before the cast result is used.
  NorvaneDiscRiskDialog_ShowCreateDialog(prjNode, prjNode, Store(), Person("AL"),
                                         [&added](const std::shared_ptr<INorvanePTNode>& Node) { added = Node; },
                                         source, 10, 20);
  ASSERT_NE(added, nullptr);
  const auto copy = std::dynamic_pointer_cast<INorvanePTDiscRiskNode>(added)->GetDiscRiskItem();
  EXPECT_EQ(copy->GetDiscRiskName(), "COPY_OF Sensor accuracy below target");
  EXPECT_FALSE(copy->GetRiskResolved());
  EXPECT_EQ(copy->GetRiskProbability(), source->GetRiskProbability());
  // The 10 comes from the position passed to the create call, not from the source risk.
  EXPECT_EQ(copy->GetPositionX(), 10);
  // A new risk has no earlier reports, so the count is compared with 1 directly instead of with a
  // value taken beforehand.
  EXPECT_EQ(ReportCount(*copy), 1u);
}

TEST_F(DiscRiskDialogTest, CancellingChangesNothing) {
  const auto node = RiskNode("Sensor accuracy below target");
  const auto risk = node->GetDiscRiskItem();
  // Both values are kept as copies, so they still hold the old state if the item were changed by
  // mistake.
  const std::string name = risk->GetDiscRiskName();
  const double probability = risk->GetRiskProbability();
  ModalDialogScript script9([](TNorvaneObjectDialog& dialog) {
    // One text field and the track bar are changed before cancelling, so a dialog that wrote to
    // the item while being edited would be caught.
    FindFirst<TNorvaneDiscRiskDialogNameElement>(dialog)->Edit->setText("Something else");
    FindFirst<TNorvaneDiscRiskDialogProbabilityTrackBarElement>(dialog)->TrackBar->setValue(99);
    dialog.CloseAbort();
  });
  NorvaneDiscRiskDialog_ShowEditDialog(node, Store(), Person("AL"), false);
  EXPECT_EQ(risk->GetDiscRiskName(), name);
  EXPECT_EQ(risk->GetRiskProbability(), probability);
}

}  // namespace
}  // namespace quillon
