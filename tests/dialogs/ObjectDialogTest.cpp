// The edit dialog's life cycle with real widgets: deferred loading, verification in order before
// any Apply, the standard buttons and keys, deletion questions, rollback of a failed Apply, undo of
// live changes on Cancel, memo commands and the element order.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogButtonElement.h"
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/framework/TNorvaneObjectDialogMemoElement.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"
#include "dialogs/framework/TNorvaneObjectDialogSubContainer.h"
#include "dialogs/support/DialogTestElements.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::TFieldElement;
using test::TFieldRow;
using test::TJournal;
using B = TNorvaneObjectDialogStdButtons;

// Drives TNorvaneObjectDialog with clicks, keys and direct calls, then reads the outcome from the
// row map, the journal written by the test elements, the scripted messages and the dialog's result
// code. Fixture tests build on two helpers: AddField puts a value into the row and binds an
// element to it, and ShowAndLoad waits for the load and empties the journal, so what it holds
// afterwards stems from the action under test. The parameterized tests build a dialog of their own
// for each case.
const TNorvaneObjectDialogStdButtonsSet kEditButtons{B::NODStdButton_ABORT, B::NODStdButton_SAVE,
                                                     B::NODStdButton_VERIFY, B::NODStdButton_RELOAD};

class ObjectDialogTest : public ::testing::Test {
 protected:
  ObjectDialogTest()
      : messages_(std::make_shared<TScriptedMessageService>()), guard_(messages_),
        row_(std::make_shared<TFieldRow>()), journal_(std::make_shared<TJournal>()) {}

  // Element and test share the map through row_, so a test can change the row directly or read
  // what Apply wrote. The dialog keeps the element as a child, so the returned pointer must not be
  // deleted.
  TFieldElement* AddField(const std::string& name, const std::string& value) {
    (*row_)[name] = value;
    auto* element = new TFieldElement(&dialog_, name, row_, journal_);
    dialog_.AddElement(element);
    return element;
  }
  // Shows the dialog and waits for the deferred load.
  void ShowAndLoad() {
    dialog_.show();
    // qWaitFor runs the event loop while it polls, which the deferred load needs. It returns as
    // soon as the timer stops, so 30000 ms is an upper limit and not a delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog_.Timer()->isActive(); }, 30000));
    // Loading leaves restore lines in the journal; dropping them lets a test compare the whole
    // journal with the lines it expects.
    journal_->Lines.clear();
  }
  TMessageServiceGuard& Guard() { return guard_; }

  // The order matters: guard_ is constructed from messages_, and dialog_, being last, is destroyed
  // first, while the guard, the row and the journal still exist.
  std::shared_ptr<TScriptedMessageService> messages_;
  TMessageServiceGuard guard_;
  std::shared_ptr<TFieldRow> row_;
  std::shared_ptr<TJournal> journal_;
  TNorvaneObjectDialog dialog_;
};

TEST_F(ObjectDialogTest, HasTheStyleSizeAndAScrollingColumnAboveTheButtonBar) {
  dialog_.AddStdButtons(kEditButtons);
  dialog_.show();
  EXPECT_EQ(dialog_.width(), NorvaneObjectDialogStyle().DialogWidth);
  EXPECT_EQ(dialog_.height(), NorvaneObjectDialogStyle().DialogHeight);
  EXPECT_EQ(dialog_.BottomPanel()->height(), 40);
  EXPECT_EQ(dialog_.BottomPanel()->geometry().bottom(), dialog_.height() - 1);
  // bottom() is the last row inside a rectangle. With a height of 600 the bar covers rows 560 to
  // 599 and the column has to end at 558, which leaves row 559 free between them.
  EXPECT_EQ(dialog_.Layout()->geometry().bottom(), dialog_.height() - 40 - 2);
  EXPECT_EQ(dialog_.palette().color(QPalette::Window).rgba(), NorvaneObjectDialogStyle().FillColor);
}

TEST_F(ObjectDialogTest, ValuesAreLoadedAfterTheWindowIsShownAndAgainOnEveryShow) {
  TFieldElement* name = AddField("Name", "Paint the fence");
  EXPECT_TRUE(name->Edit->text().isEmpty());
  dialog_.show();
  // show() returns before the event loop has run, so the field must still be empty here; the load
  // can only come during the wait that follows.
  EXPECT_TRUE(name->Edit->text().isEmpty()) << "restored before the window was shown";
  ASSERT_TRUE(QTest::qWaitFor([&] { return name->Edit->text() == QStringLiteral("Paint the fence"); }, 30000));
  dialog_.hide();
  (*row_)["Name"] = "Paint the gate";
  dialog_.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return name->Edit->text() == QStringLiteral("Paint the gate"); }, 30000));
}

TEST_F(ObjectDialogTest, TheFirstFailureStopsVerificationAndNothingIsApplied) {
  AddField("Name", "Fence");
  TFieldElement* code = AddField("Code", "F1");
  TFieldElement* notes = AddField("Notes", "");
  dialog_.AddStdButtons(kEditButtons);
  ShowAndLoad();
  // Cleared after the load, which would otherwise fill the edit again. Name passes and Code fails,
  // so Notes, although empty too, must not be reached.
  code->Edit->clear();

  QTest::mouseClick(dialog_.StdButton(B::NODStdButton_SAVE), Qt::LeftButton);

  EXPECT_EQ(journal_->Lines, (std::vector<std::string>{"verify Name", "verify Code"}));
  EXPECT_TRUE(code->ErrorFrame->IsErrorShown());
  EXPECT_FALSE(notes->ErrorFrame->IsErrorShown());
  EXPECT_TRUE(dialog_.isVisible());
  EXPECT_EQ((*row_)["Code"], "F1");

  journal_->Lines.clear();
  code->Edit->setText(QStringLiteral("F2"));
  notes->Edit->setText(QStringLiteral("north side"));
  QTest::mouseClick(dialog_.StdButton(B::NODStdButton_SAVE), Qt::LeftButton);

  // All verify lines come before the first apply line: an element that applied right after its own
  // check could leave the row half written when a later one fails.
  EXPECT_EQ(journal_->Lines, (std::vector<std::string>{"verify Name", "verify Code", "verify Notes", "apply Name",
                                                       "apply Code", "apply Notes"}));
  EXPECT_FALSE(code->ErrorFrame->IsErrorShown());
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_EQ(dialog_.result(), NODResult::Applied);
  EXPECT_EQ((*row_)["Code"], "F2");
}

TEST_F(ObjectDialogTest, AFailingApplyPutsTheRowBackAndKeepsTheDialogOpen) {
  AddField("Name", "Fence");
  TFieldElement* code = AddField("Code", "F1");
  // Calling the outer lambda takes the snapshot: it copies the map into saved and returns a second
  // lambda that writes the copy back. Both capture the shared_ptr, so the restore reaches the same
  // map that the elements hold.
  dialog_.AddSnapshot([row = row_] { return [row, saved = *row] { *row = saved; }; });
  dialog_.AddStdButtons(kEditButtons);
  ShowAndLoad();
  dialog_.findChild<TFieldElement*>("Name")->Edit->setText(QStringLiteral("Gate"));
  // Name applies before Code, so the row already says Gate when Code throws; the snapshot has to
  // bring Fence back.
  code->ThrowOnApply = true;

  EXPECT_FALSE(dialog_.ApplyAndClose());

  EXPECT_EQ((*row_)["Name"], "Fence") << "half-applied row left behind";
  EXPECT_EQ((*row_)["Code"], "F1");
  EXPECT_TRUE(dialog_.isVisible());
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].Kind, TQuillonMessageKind::Error);
  EXPECT_TRUE(messages_->Shown()[0].Text.contains(QStringLiteral("disk full")));

  // The rollback touches the row and not the edits: the name edit still says Gate, so a second
  // attempt on the same open dialog succeeds once the cause is gone.
  code->ThrowOnApply = false;
  EXPECT_TRUE(dialog_.ApplyAndClose());
  EXPECT_EQ((*row_)["Name"], "Gate");
}

TEST_F(ObjectDialogTest, CancelUndoesChangesMadeToTheRowWhileTheDialogWasOpen) {
  AddField("Status", "planned");
  // The second argument makes Cancel run the restore as well, which this test needs because the
  // row is changed directly and no Apply takes part.
  dialog_.AddSnapshot([row = row_] { return [row, saved = *row] { *row = saved; }; },
                      TNorvaneSnapshotRestore::OnFailedApplyAndCancel);
  dialog_.AddStdButtons(kEditButtons);
  ShowAndLoad();
  (*row_)["Status"] = "done";  // an element that writes its row at once, like a status circle

  QTest::mouseClick(dialog_.StdButton(B::NODStdButton_ABORT), Qt::LeftButton);

  EXPECT_EQ(dialog_.result(), NODResult::Cancelled);
  EXPECT_EQ((*row_)["Status"], "planned");
}

struct TButtonRowCase {
  // Becomes the end of the test's name. GoogleTest accepts only letters, digits and underscores
  // there, and a name may occur once per suite.
  const char* Name;
  TNorvaneObjectDialogStdButtonsSet Buttons;
  std::vector<QString> LeftToRight;
};

class StdButtonRowTest : public ::testing::TestWithParam<TButtonRowCase> {};

TEST_P(StdButtonRowTest, ShowsTheButtonsOfTheSetInTheirPlaces) {
  TNorvaneObjectDialog dialog;
  dialog.AddStdButtons(GetParam().Buttons);
  dialog.show();
  QApplication::processEvents();
  std::vector<QPushButton*> buttons;
  for (QPushButton* b : dialog.BottomPanel()->findChildren<QPushButton*>()) buttons.push_back(b);
  // findChildren returns the buttons in object order, which says nothing about the screen; sorting
  // by x gives the order a user sees.
  std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  std::vector<QString> texts;
  for (QPushButton* b : buttons) {
    texts.push_back(b->text());
    EXPECT_EQ(b->width(), 60) << b->text().toStdString();
  }
  EXPECT_EQ(texts, GetParam().LeftToRight);
  ASSERT_FALSE(buttons.empty());
  EXPECT_LE(buttons.front()->x(), 10);
  EXPECT_GE(buttons.back()->geometry().right(), dialog.width() - 10);
}

// VERIFY and RELOAD add no button: kEditButtons has four members but shows two texts. The place
// belongs to the button and not to the listing, so Delete stands left of OK although SAVE is
// listed first.
INSTANTIATE_TEST_SUITE_P(
    Sets, StdButtonRowTest,
    ::testing::Values(
        TButtonRowCase{"EditDialog", kEditButtons, {"Cancel", "OK"}},
        TButtonRowCase{"EditWithDelete",
                       {B::NODStdButton_ABORT, B::NODStdButton_SAVE, B::NODStdButton_DELETE},
                       {"Cancel", "Delete", "OK"}},
        TButtonRowCase{"CreateDialog",
                       {B::NODStdButton_ABORT, B::NODStdButton_CREATE, B::NODStdButton_VERIFY},
                       {"Cancel", "Create"}},
        TButtonRowCase{"ExportImport",
                       {B::NODStdButton_ABORT, B::NODStdButton_SAVE, B::NODStdButton_EXPORT, B::NODStdButton_IMPORT},
                       {"Cancel", "Export", "Import", "OK"}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TKeyCase {
  const char* Name;
  TNorvaneObjectDialogStdButtonsSet Buttons;
  int Key;
  Qt::KeyboardModifiers Modifiers;
  int ExpectedResult;  // 0: still open
};

class DialogKeyTest : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(DialogKeyTest, KeysConfirmOrCancelOnlyWithTheirButton) {
  TNorvaneObjectDialog dialog;
  auto row = std::make_shared<TFieldRow>(TFieldRow{{"Name", "Fence"}});
  auto* name = new TFieldElement(&dialog, "Name", row, std::make_shared<TJournal>());
  dialog.AddElement(name);
  dialog.AddStdButtons(GetParam().Buttons);
  dialog.show();
  // OK verifies before it applies, so Fence has to be in the edit first; a key sent before the
  // load would meet an empty field.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Timer()->isActive(); }, 30000));
  name->Edit->setFocus();
  // The key goes to the line edit and not to the dialog, as it does while a user is typing, so the
  // dialog has to act on keys that its child receives.
  QTest::keyClick(name->Edit, static_cast<Qt::Key>(GetParam().Key), GetParam().Modifiers);
  if (GetParam().ExpectedResult == 0) {
    EXPECT_TRUE(dialog.isVisible());
  } else {
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), GetParam().ExpectedResult);
  }
}

// When a set holds both OK and Create, Ctrl+S takes Create. A shortcut whose button is not in the
// set leaves the dialog open. The last case sends the key code of Ctrl+S without the modifier, so
// looking at the key alone would not be enough.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeyTest,
    ::testing::Values(
        TKeyCase{"ReturnPressesOK", kEditButtons, Qt::Key_Return, Qt::NoModifier, NODResult::Applied},
        TKeyCase{"ReturnPressesCreate", {B::NODStdButton_ABORT, B::NODStdButton_CREATE}, Qt::Key_Return,
                 Qt::NoModifier, NODResult::Create},
        TKeyCase{"EscapeCancels", kEditButtons, Qt::Key_Escape, Qt::NoModifier, NODResult::Cancelled},
        TKeyCase{"CtrlSSaves", kEditButtons, Qt::Key_S, Qt::ControlModifier, NODResult::Applied},
        TKeyCase{"CtrlSCreatesWhenBothOKAndCreate",
                 {B::NODStdButton_ABORT, B::NODStdButton_SAVE, B::NODStdButton_CREATE}, Qt::Key_S,
                 Qt::ControlModifier, NODResult::Create},
        TKeyCase{"CtrlSWithoutOKOnlyBeeps", {B::NODStdButton_ABORT}, Qt::Key_S, Qt::ControlModifier, 0},
        TKeyCase{"CtrlQCancels", kEditButtons, Qt::Key_Q, Qt::ControlModifier, NODResult::Cancelled},
        TKeyCase{"CtrlQWithoutCancelOnlyBeeps", {B::NODStdButton_SAVE}, Qt::Key_Q, Qt::ControlModifier, 0},
        TKeyCase{"TypingSDoesNothing", kEditButtons, Qt::Key_S, Qt::NoModifier, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TDeleteCase {
  const char* Name;
  QString WarningMessage;
  TQuillonMessageButton Answer;
  QString ExpectedQuestion;
  bool ExpectClosed;
};

class DeleteQuestionTest : public ::testing::TestWithParam<TDeleteCase> {};

TEST_P(DeleteQuestionTest, DeleteAsksAndClosesOnlyOnYes) {
  auto messages = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard(messages);
  // The answer has to be in place before the click, because the question is asked and answered
  // inside mouseClick.
  messages->Answer(GetParam().Answer);
  TNorvaneObjectDialog dialog;
  dialog.DeleteWarningMessage = GetParam().WarningMessage;
  dialog.AddStdButtons({B::NODStdButton_ABORT, B::NODStdButton_SAVE, B::NODStdButton_DELETE});
  dialog.show();
  QTest::mouseClick(dialog.StdButton(B::NODStdButton_DELETE), Qt::LeftButton);
  ASSERT_EQ(messages->Shown().size(), 1u);
  EXPECT_EQ(messages->Shown()[0].Text, GetParam().ExpectedQuestion);
  EXPECT_EQ(messages->Shown()[0].DefaultButton, TQuillonMessageButton::Yes);
  EXPECT_EQ(!dialog.isVisible(), GetParam().ExpectClosed);
  if (GetParam().ExpectClosed) {
    EXPECT_EQ(dialog.result(), NODResult::Delete);
  }
}

// Left at QString(), the warning gives way to the standard question; a text of its own replaces
// that question entirely.
INSTANTIATE_TEST_SUITE_P(
    Answers, DeleteQuestionTest,
    ::testing::Values(
        TDeleteCase{"DefaultQuestionYes", QString(), TQuillonMessageButton::Yes,
                    QStringLiteral("Permanently delete?"), true},
        TDeleteCase{"DefaultQuestionNo", QString(), TQuillonMessageButton::No, QStringLiteral("Permanently delete?"),
                    false},
        TDeleteCase{"OwnQuestionYes", QStringLiteral("Delete the activity and its reports?"),
                    TQuillonMessageButton::Yes, QStringLiteral("Delete the activity and its reports?"), true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ObjectDialogTest, ExportAndImportCloseWithoutVerifyingOrApplying) {
  for (auto [button, code] : {std::pair{B::NODStdButton_EXPORT, NODResult::Export},
                              std::pair{B::NODStdButton_IMPORT, NODResult::Import}}) {
    TNorvaneObjectDialog dialog;
    auto journal = std::make_shared<TJournal>();
    // The row was given no value for this field, and an empty field fails verification, so a
    // dialog that did verify would stay open and journal a verify line.
    dialog.AddElement(new TFieldElement(&dialog, "Empty", row_, journal));
    dialog.AddStdButtons({B::NODStdButton_ABORT, B::NODStdButton_SAVE, button});
    dialog.show();
    QTest::mouseClick(dialog.StdButton(button), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), code);
    // rfind with position 0 can match only at the beginning, so this checks for the prefix
    // restore. Such lines are allowed because the load may or may not have run before the click.
    for (const auto& line : journal->Lines) EXPECT_EQ(line.rfind("restore", 0), 0u) << line;
  }
}

TEST_F(ObjectDialogTest, AButtonElementAppliesAndClosesWithItsOwnCode) {
  AddField("Name", "Fence");
  auto* button = new TNorvaneObjectDialogButtonElement(&dialog_, QStringLiteral("Split"), 42);
  dialog_.AddElement(button);
  ShowAndLoad();
  QTest::mouseClick(button->Button, Qt::LeftButton);
  EXPECT_EQ(journal_->Lines, (std::vector<std::string>{"verify Name", "apply Name"}));
  EXPECT_EQ(dialog_.result(), 42);
}

TEST_F(ObjectDialogTest, AnElementInsideASubContainerStillFlagsTheDialogForRecalculation) {
  auto* group = new TNorvaneObjectDialogSubContainer(&dialog_);
  (*row_)["Estimate"] = "3d";
  auto* estimate = new TFieldElement(&dialog_, "Estimate", row_, journal_);
  estimate->SchedulingField = true;
  // The dialog is given only the group, so the scheduling mark of this inner element has to pass
  // through the container to reach MayRequireRecalc.
  group->AddElement(estimate);
  dialog_.AddElement(group);
  ShowAndLoad();
  EXPECT_FALSE(dialog_.MayRequireRecalc);
  EXPECT_TRUE(dialog_.ApplyAndClose());
  EXPECT_TRUE(dialog_.MayRequireRecalc);
}

struct TMemoCase {
  const char* Name;
  QString Typed;
  QString Left;
  std::vector<std::string> Journal;
};

class MemoCommandTest : public ::testing::TestWithParam<TMemoCase> {};

TEST_P(MemoCommandTest, HandledCommandLinesVanishWhenTheMemoLosesTheFocusOrOnCtrlD) {
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Ctrl+D" : "focus leaves");
    TNorvaneObjectDialog dialog;
    auto row = std::make_shared<TFieldRow>(TFieldRow{{"dev", "x"}, {"Name", "Fence"}});
    auto journal = std::make_shared<TJournal>();
    // One command target is added before the memo and one after it, so the cases show that a
    // command reaches elements on either side.
    dialog.AddElement(new TFieldElement(&dialog, "dev", row, journal));
    auto* memo = new TNorvaneObjectDialogMemoElement(&dialog);
    memo->AcceptCommands(true);
    dialog.AddElement(memo);
    auto* name = new TFieldElement(&dialog, "Name", row, journal);
    dialog.AddElement(name);
    dialog.show();
    // Qt moves the keyboard focus only within the active window; without this the step to the name
    // edit would raise no focus-out on the memo.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Timer()->isActive(); }, 30000));
    journal->Lines.clear();
    memo->Memo->setFocus();
    memo->Memo->setPlainText(GetParam().Typed);
    if (byKey) {
      QTest::keyClick(memo->Memo, Qt::Key_D, Qt::ControlModifier);
    } else {
      name->Edit->setFocus();
      QApplication::processEvents();
    }
    EXPECT_EQ(memo->Memo->toPlainText(), GetParam().Left);
    EXPECT_EQ(journal->Lines, GetParam().Journal);
  }
}

// In the first case :dev is handled and journaled, ::: vanishes without a journal line, and the
// line breaks go with them, so exactly plain is left. A command that no element takes stays in the
// text, and a colon counts only as the first character of a line.
INSTANTIATE_TEST_SUITE_P(
    Lines, MemoCommandTest,
    ::testing::Values(
        TMemoCase{"HandledAndTypedTripleColonGo", QStringLiteral(":dev\nplain\n:::"), QStringLiteral("plain"),
                  {"command dev"}},
        TMemoCase{"UnhandledStaysAsTyped", QStringLiteral(":nobody\nplain"), QStringLiteral(":nobody\nplain"), {}},
        TMemoCase{"SecondElementHandles", QStringLiteral("first\n:Name"), QStringLiteral("first"),
                  {"command Name"}},
        TMemoCase{"ColonOnlyAtLineStart", QStringLiteral("see :dev"), QStringLiteral("see :dev"), {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ObjectDialogTest, SetAndIncYOrdersTheColumnAndAdvancesByAThousand) {
  std::vector<TFieldElement*> elements;
  for (const char* name : {"A", "B", "C"}) elements.push_back(new TFieldElement(&dialog_, name, row_, journal_));
  // C is placed first and gets 0, B gets 1000, A gets 2000 and y ends at 3000, so the column reads
  // C, B, A.
  int y = 0;
  // Placed in reverse: the column follows the positions, not the order added.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) dialog_.AddElement((*it)->SetAndIncY(y));
  EXPECT_EQ(y, 3000);
  EXPECT_EQ(elements[0]->OrderY(), 2000);
  EXPECT_EQ(elements[2]->OrderY(), 0);
  const std::vector<QWidget*> column = dialog_.ColumnWidgets();
  ASSERT_EQ(column.size(), 3u);
  EXPECT_EQ(column[0], elements[2]);
  EXPECT_EQ(column[2], elements[0]);
  // A later element without a position goes below them.
  TFieldElement* last = AddField("D", "");
  EXPECT_EQ(dialog_.ColumnWidgets().back(), last);
}

}  // namespace
}  // namespace quillon
