// The external-activity dialogs on the sample portfolio (a registry over a real SQLite file): what
// is shown when, the ready date and estimate limits, the memo commands, the rights and the create
// dialog with its copies.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>
#include <string>
#include <tuple>

#include "core/DateTime.h"
#include "core/GlobalStates.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/plan/NorvaneExtActDialog.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogScript.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::FindFirst;

using test::ModalDialogScript;
using test::SampleDataWorkstation;

// Replaces the whole memo, so each call issues just one command. The colon is added here: "S c" is
// entered as ":S c".
void ExtActCommand(TNorvaneObjectDialog& Dialog, const QString& Line) {
  FindFirst<TNorvaneExtActDialogDescriptionElement>(Dialog)->Memo->setPlainText(":" + Line);
  Dialog.IssueMemoCommands();
}

class ExtActDialogTest : public test::SampleDialogFixture {
 protected:
  // Gives null when the node found is not an external activity, as the cast of a null or of
  // another node type does.
  std::shared_ptr<INorvanePTExtActivityNode> ExtNode(const std::string& Name) const {
    return std::dynamic_pointer_cast<INorvanePTExtActivityNode>(station_.FindNode(Name));
  }
};

// The ready date takes the place of the estimate only while the item is started and not yet ready.
// Each case expects exactly one of the two elements.
TEST_F(ExtActDialogTest, AStartedOpenItemShowsItsReadyDateAndAnyOtherItsEstimate) {
  const auto node = ExtNode("Enclosure tooling (supplier)");
  ASSERT_NE(node, nullptr);
  const auto item = node->GetExtActivityItem();
  struct TCase {
    TDateTime Start;
    bool Ready;
    bool ShowsDate;
  };
  // Start 0 stands for not started and gives the estimate. Start 46000 gives the date while the
  // item is open, and the estimate again once it is ready.
  for (const TCase& c : {TCase{0, false, false}, TCase{46000, false, true}, TCase{46000, true, false}}) {
    // Both values are set on the item before the dialog opens, and in each round, because all the
    // cases share one item.
    item->SetStartDate(c.Start);
    item->SetReady(c.Ready);
    bool date = false;
    bool time = false;
    // Declared inside the loop, so each round has its own script, in place before the show call
    // and gone before the next round.
    ModalDialogScript script1([&](TNorvaneObjectDialog& dialog) {
      date = FindFirst<TNorvaneExtActDialogReadyDateElement>(dialog) != nullptr;
      time = FindFirst<TNorvaneExtActDialogTimeEstimateEditElement>(dialog) != nullptr;
      // Closes without applying, so that looking at the dialog leaves the item as the case set it.
      dialog.CloseAbort();
    });
    NorvaneExtActDialog_ShowEditDialog(node, Store(), Person("AL"), false);
    EXPECT_EQ(date, c.ShowsDate) << c.Start << " " << c.Ready;
    EXPECT_EQ(time, !c.ShowsDate) << c.Start << " " << c.Ready;
  }
}

TEST_F(ExtActDialogTest, TheNumbersAndTheirDayOrWeekTranslationsDoNotCoverEachOther) {
  const auto node = ExtNode("Enclosure tooling (supplier)");
  const auto item = node->GetExtActivityItem();
  // Not started and not ready is the state in which the dialog shows the estimate fields this test
  // measures.
  item->SetStartDate(0);
  item->SetReady(false);
  // A week counts 40 hours, so 120 must be translated as "= 3 w" and 160 as "= 4 w".
  item->SetTimeEst_P1(120);
  item->SetTimeEst_P2(160);
  // Set at the end of the script. It stays false if the dialog never appears or if an assertion
  // leaves the script early, and the last expectation then fails.
  bool checked = false;
  ModalDialogScript script([&](TNorvaneObjectDialog& dialog) {
    auto* estimate = FindFirst<TNorvaneExtActDialogTimeEstimateEditElement>(dialog);
    ASSERT_NE(estimate, nullptr);
    for (const auto& [edit, scaled, number, translation] :
         {std::tuple{estimate->eMin, estimate->lMinScaled, "120", "= 3 w"},
          std::tuple{estimate->eP70, estimate->lP70Scaled, "160", "= 4 w"}}) {
      SCOPED_TRACE(number);
      EXPECT_EQ(edit->text(), QString::fromLatin1(number));
      EXPECT_EQ(scaled->text(), QString::fromLatin1(translation));
      // The positions compared below mean something only for a label that is really shown.
      ASSERT_TRUE(scaled->isVisible());
      // The cursor before the first and after the last character: the whole number is shown,
      // and it ends before the translation begins.
      edit->home(false);
      const int left = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
      edit->end(false);
      const int right = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
      // The way from the first to the last cursor position must equal the text's width, give or
      // take one pixel. In a field too narrow for the number the text would scroll between home
      // and end, and the distance would come out smaller.
      EXPECT_NEAR(right - left, edit->fontMetrics().horizontalAdvance(edit->text()), 1);
      EXPECT_GT(left, 0);
      // geometry() is relative to the label's parent, while the cursor positions are relative to
      // the edit. The comparison holds only as long as the label is a child of the edit.
      EXPECT_LT(right, scaled->geometry().left());
      EXPECT_LE(scaled->geometry().right(), edit->rect().right());
    }
    test::SaveShotIfAsked(dialog, "external-activity-estimate");
    checked = true;
    dialog.CloseAbort();
  });
  NorvaneExtActDialog_ShowEditDialog(node, Store(), Person("AL"), false);
  EXPECT_TRUE(checked);
}

// A ready date ten days before the start is entered, and the item must end up with the start
// itself as its ready date.
TEST_F(ExtActDialogTest, AReadyDateBeforeTheStartStoresTheStart) {
  const auto node = ExtNode("ERP vendor configuration");
  ASSERT_NE(node, nullptr);
  const auto item = node->GetExtActivityItem();
  ASSERT_NE(item->GetStartDate(), 0);
  ASSERT_FALSE(item->GetReady());
  // Copied before the dialog runs, so the final comparison uses the start as it was and not a
  // value the dialog may have changed.
  const TDateTime start = item->GetStartDate();
  ModalDialogScript script2([start](TNorvaneObjectDialog& dialog) {
    auto* ready = FindFirst<TNorvaneExtActDialogReadyDateElement>(dialog);
    // Turns a day number into a calendar date by counting from day 0, 30 December 1899. A start on
    // day 46000 would have day 45990 entered here.
    ready->DateEdit->setDate(QDate(1899, 12, 30).addDays(DayNumber(start) - 10));
    test::SaveShotIfAsked(dialog, "external-activity-started");
    dialog.ApplyAndClose();
  });
  NorvaneExtActDialog_ShowEditDialog(node, Store(), Person("AL"), false);
  EXPECT_EQ(item->GetReadyDate(), start);
}

// The second estimate has to stay above the first. All the cases run on the same item, so each
// dialog opens with the values that the case before it stored.
TEST_F(ExtActDialogTest, EstimatesAreClampedToTheWiderLimits) {
  const auto node = ExtNode("Enclosure tooling (supplier)");
  const auto item = node->GetExtActivityItem();
  struct TCase {
    const char* Min;
    const char* P70;
    double StoredMin, StoredP70;
  };
  // 10000 twice is cut to 9998 and 9999, which leaves room for the gap of one. With 20 and 10 the
  // second is raised to 21. A first value of -5 becomes 0 and the 3 stays. Units are turned into
  // hours: "2d" is 2 x 8 = 16 and "1w" is 40.
  for (const TCase& c : {TCase{"10000", "10000", 9998, 9999}, TCase{"20", "10", 20, 21}, TCase{"-5", "3", 0, 3},
                         TCase{"2d", "1w", 16, 40}}) {
    ModalDialogScript script3([&c](TNorvaneObjectDialog& dialog) {
      auto* estimate = FindFirst<TNorvaneExtActDialogTimeEstimateEditElement>(dialog);
      estimate->eMin->setText(c.Min);
      // setText does not emit editingFinished, so the signal is raised by hand, as leaving the
      // field would do. The minimum goes first, then the second value.
      estimate->eMin->editingFinished();
      estimate->eP70->setText(c.P70);
      estimate->eP70->editingFinished();
      dialog.ApplyAndClose();
    });
    NorvaneExtActDialog_ShowEditDialog(node, Store(), Person("AL"), false);
    EXPECT_EQ(item->GetTimeEst_P1(), c.StoredMin) << c.Min << " " << c.P70;
    EXPECT_EQ(item->GetTimeEst_P2(), c.StoredP70) << c.Min << " " << c.P70;
  }
}

TEST_F(ExtActDialogTest, MemoCommandsCompleteRenameAndEstimate) {
  const auto node = ExtNode("Enclosure tooling (supplier)");
  const auto item = node->GetExtActivityItem();
  ModalDialogScript script4([](TNorvaneObjectDialog& dialog) {
    auto* complete = FindFirst<TNorvaneExtActDialogCompleteElement>(dialog);
    // "S c" ticks the box and "s x" clears it again, which also shows that the command letter
    // works in either case.
    ExtActCommand(dialog, "S c");
    EXPECT_TRUE(complete->CheckBox->isChecked());
    ExtActCommand(dialog, "s x");
    EXPECT_FALSE(complete->CheckBox->isChecked());
    // The blanks around the name are there on purpose: the stored name must come out without them.
    ExtActCommand(dialog, "N   Tooling by Formbau   ");
    // The colon separates the two estimates, so "T 3:5" stores 3 as the first and 5 as the second.
    ExtActCommand(dialog, "T 3:5");
    ExtActCommand(dialog, "@MK");
    // The commands are used up: after the last one the memo holds no text that could be taken for
    // a description.
    EXPECT_TRUE(FindFirst<TNorvaneExtActDialogDescriptionElement>(dialog)->Memo->toPlainText().isEmpty());
    dialog.ApplyAndClose();
  });
  NorvaneExtActDialog_ShowEditDialog(node, Store(), Person("AL"), false);
  EXPECT_EQ(item->GetExtActName(), "Tooling by Formbau");
  EXPECT_EQ(item->GetTimeEst_P1(), 3);
  EXPECT_EQ(item->GetTimeEst_P2(), 5);
  EXPECT_EQ(item->GetActManager(), Person("MK")->GetPersonID());
}

TEST_F(ExtActDialogTest, CompletingLightsTheSchedulerSignalOnlyOutsideTheIdeaState) {
  const auto node = ExtNode("Enclosure tooling (supplier)");
  const auto project = ProjectNode("Sensor Platform 3.0")->GetProjectItem();
  std::shared_ptr<INorvanePTDependentNode> source;
  // A precondition of the test: the item has to be connected for completing it to light the
  // signal. The source handed back is not used.
  ASSERT_TRUE(node->IsConnectedToPrioPoint(source));
  // The same step runs twice on one item and only the project's status differs, so a different
  // signal can come only from that.
  for (const auto& [status, signal] : {std::pair{PRJSTATUS_ACTIVE, true}, {PRJSTATUS_IDEA, false}}) {
    project->SetPrjStatus(status);
    // The first round leaves the item ready and the signal lit. Without both resets the second
    // round would start with a ticked box and a signal that is already on.
    node->GetExtActivityItem()->SetReady(false);
    SetGlobalState(NorvaneGlobalState_RECALC, false);
    ModalDialogScript script5([](TNorvaneObjectDialog& dialog) {
      FindFirst<TNorvaneExtActDialogCompleteElement>(dialog)->CheckBox->setChecked(true);
      dialog.ApplyAndClose();
    });
    NorvaneExtActDialog_ShowEditDialog(node, Store(), Person("AL"), false);
    // Completion is stored in both rounds; the idea state holds back the signal, not the change
    // itself.
    EXPECT_TRUE(node->GetExtActivityItem()->GetReady());
    EXPECT_EQ(GetGlobalState(NorvaneGlobalState_RECALC), signal);
  }
}

TEST_F(ExtActDialogTest, TheSupervisorWithoutTheProjectRightKeepsSupervisorAndGroup) {
  const auto node = ExtNode("Enclosure tooling (supplier)");
  const auto item = node->GetExtActivityItem();
  const auto supervisor = station_.Registry().GetPersonsItem(item->GetActManager());
  // Makes sure the sample's supervisor really lacks the project right. Otherwise the disabled
  // fields below would not show what the test claims.
  ASSERT_FALSE(NorvanePersonDialog_MayEditProject(*supervisor, *ProjectNode("Sensor Platform 3.0")->GetProjectItem()));
  // The supervisor may change the name and the estimate, while the choice of supervisor and group
  // is shown but locked.
  ModalDialogScript script6([&item](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QString::fromStdString("EDIT EXTERNAL ACTIVITY " + item->GetExtActName()));
    EXPECT_TRUE(FindFirst<TNorvaneExtActDialogNameElement>(dialog)->Edit->isEnabled());
    EXPECT_TRUE(FindFirst<TNorvaneExtActDialogTimeEstimateEditElement>(dialog)->eMin->isEnabled());
    EXPECT_FALSE(FindFirst<TNorvaneExtActDialogDeveloperElement>(dialog)->ComboBox->isEnabled());
    EXPECT_FALSE(FindFirst<TNorvaneExtActDialogGroupElement>(dialog)->ComboBox->isEnabled());
    test::SaveShotIfAsked(dialog, "external-activity-edit");
    dialog.CloseAbort();
  });
  NorvaneExtActDialog_ShowEditDialog(node, Store(), supervisor, true);
}

TEST_F(ExtActDialogTest, CopiesAreRenamedOnlyWithinTheirProject) {
  const auto source = ExtNode("Enclosure tooling (supplier)")->GetExtActivityItem();
  // In the source's own project the name is already taken, so the copy gets the prefix "COPY_OF ".
  // In the other project the name is kept as it is.
  for (const auto& [project, name] : {std::pair{"Sensor Platform 3.0", "COPY_OF Enclosure tooling (supplier)"},
                                      {"Mobile App 1.0", "Enclosure tooling (supplier)"}}) {
    const auto prjNode = ProjectNode(project);
    ASSERT_NE(prjNode, nullptr) << project;
    // Filled by the callback passed to the create dialog. If it is still null after the call, no
    // node was reported as added.
    std::shared_ptr<INorvanePTNode> added;
    ModalDialogScript script7([](TNorvaneObjectDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), "CREATE EXTERNAL ACTIVITY ");
      dialog.CreateAndClose();
    });
    NorvaneExtActDialog_ShowCreateDialog(
        prjNode, prjNode, Store(), Person("DU"), [&added](const std::shared_ptr<INorvanePTNode>& Node) { added = Node; },
        source, 5, 6);
    ASSERT_NE(added, nullptr) << project;
    const auto copy = std::dynamic_pointer_cast<INorvanePTExtActivityNode>(added)->GetExtActivityItem();
    EXPECT_EQ(copy->GetExtActName(), name);
    // Estimate and supervisor come from the source, whereas the project is the one the dialog was
    // opened for.
    EXPECT_EQ(copy->GetTimeEst_P2(), source->GetTimeEst_P2());
    EXPECT_EQ(copy->GetActManager(), source->GetActManager());
    EXPECT_EQ(copy->GetPrjId(), prjNode->GetNodeId());
  }
}

TEST_F(ExtActDialogTest, CreatingIsRefusedWithoutTheRightOrWithoutAnyone) {
  const auto prjNode = ProjectNode("Sensor Platform 3.0");
  const size_t before = station_.Registry().GetExtActivityList().size();
  // No script is set up in this test, because both calls must be refused with a message before any
  // dialog appears.
  NorvaneExtActDialog_ShowCreateDialog(prjNode, prjNode, Store(), Person("SB"), {}, nullptr, 0, 0);
  // Done after the first call, which still needs a person who is not deleted. With everyone marked
  // deleted, nobody is left who could supervise.
  for (const auto& person : station_.Registry().GetPersonsList()) person->SetIsDeleted(true);
  NorvaneExtActDialog_ShowCreateDialog(prjNode, prjNode, Store(), nullptr, {}, nullptr, 0, 0);
  // Fatal, since the lines below read the entries 0 and 1. Their order is the order of the two
  // calls.
  ASSERT_EQ(messages_->Shown().size(), 2u);
  EXPECT_EQ(messages_->Shown()[0].Text, "You are not authorised to create new objects in Sensor Platform 3.0");
  EXPECT_EQ(messages_->Shown()[1].Text, "There is no person who could supervise a new external activity.");
  EXPECT_EQ(station_.Registry().GetExtActivityList().size(), before);
}

}  // namespace
}  // namespace quillon
