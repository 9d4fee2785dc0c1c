// Deleting a work type through its dialog, in both editions: the replacement is preset, the type
// itself and its sub-types are refused, and the references move and the row goes in one
// transaction that a database refusal undoes whole.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPropertyAnimation>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>

#include "core/db/Query.h"
#include "dialogs/activity/NorvaneWorkTypeDialog.h"
#include "dialogs/activity/TNorvaneWorkTypeDialogWorkTypeTreeElement.h"
#include "dialogs/activity/TQuillonWorkTypeDialogFrame.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogMemoElement.h"
#include "dialogs/support/ModalDialogScript.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "support/TestDatabase.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::DialectName;
using test::ModalDialogScript;
using test::RegistryDatabase;
using test::RegistryTestWorkstation;
using B = TNorvaneObjectDialogStdButtons;

// Work types Support (with Bugs) and Design; an activity, two reported entries and one planned
// entry on each type the test names.
class WorkTypeDeleteDialogTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  // The registry is loaded before anything is added to it, and the new items are stored at the
  // end. TearDown also runs after a skip or a failed assertion here, so the members may still be
  // null by then.
  void SetUp() override {
    if (GetParam() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<RegistryDatabase>(GetParam());
    station_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), RegistryTestWorkstation::TSchema::Create);
    TNorvaneDataRegistry& r = *station_->Registry;
    ASSERT_TRUE(r.UpdateFromStorage(false));
    // Types the load brought in are flagged deleted, which leaves the three made below as the live
    // ones the picker can offer and the search can match.
    for (const auto& w : r.GetWorkTypeList()) w->SetIsDeleted(true);
    person_ = r.NewPersonsItem("WT");
    project_ = r.NewProjectsItem(person_);
    support_ = r.NewWorkTypeItem("Support", nullptr);
    // The second argument is the parent, so Support has to exist before Bugs; a null parent makes
    // a root.
    bugs_ = r.NewWorkTypeItem("Bugs", support_);
    design_ = r.NewWorkTypeItem("Design", nullptr);
    // The raw SQL and the counts below work on database rows, so the items must be stored before a
    // test uses their ids.
    ASSERT_TRUE(r.SaveToStorage());
  }
  void TearDown() override {
    // station_ is null when SetUp stopped before creating it. Otherwise background work is waited
    // for while the database and the message guard still exist.
    if (station_) station_->WaitForBackgroundWork();
  }

  // PostgreSQL keeps the tables in the quillon schema, so "Future" becomes "quillon.Future" there
  // and stays "Future" on SQLite.
  std::string Table(const std::string& name) const {
    return GetParam() == db::Dialect::PostgreSQL ? "quillon." + name : name;
  }
  // An activity and its reported and planned work, all on the work type.
  void UseWorkType(const std::shared_ptr<INorvaneWorkTypeItem>& type) {
    TNorvaneDataRegistry& r = *station_->Registry;
    auto act = r.NewActItem(project_, "Work on " + type->GetWorkTypeName(), person_, type, nullptr);
    // A failed assertion leaves this helper, not the calling test, which then runs on and reports
    // wrong counts as well.
    ASSERT_NE(act, nullptr);
    ASSERT_TRUE(r.SaveToStorage());
    // These four ids end the value list of all three inserts, so their order must match the
    // PersonId, ActId, PrjId, WorkTypeId columns.
    const std::string values = std::to_string(person_->GetPersonID()) + ", " + std::to_string(act->GetActId()) + ", " +
                               std::to_string(project_->GetPrjID()) + ", " + std::to_string(type->GetWorkTypeId());
    // One call adds two reported entries, one planned entry and, from above, one activity. The
    // count strings expected by the tests are multiples of this.
    const std::string sql =
        "INSERT INTO " + Table("reportedwork") +
        " (Date, Time, PersonId, ActId, PrjId, WorkTypeId, TimeStamp) VALUES ('2026-03-02', 2.5, " + values +
        ", '2026-03-02'); INSERT INTO " + Table("reportedwork") +
        " (Date, Time, PersonId, ActId, PrjId, WorkTypeId, TimeStamp) VALUES ('2026-03-03', 1, " + values +
        ", '2026-03-03'); INSERT INTO " + Table("Future") +
        " (Date, Time, PersonId, ActId, PrjId, WorkTypeId) VALUES ('2026-04-01', 8, " + values + ");";
    station_->Exec(sql, sql);
  }
  // Reported entries, planned entries and activities on the type, counted in the database.
  std::string Uses(const std::shared_ptr<INorvaneWorkTypeItem>& type) const {
    const std::string id = std::to_string(type->GetWorkTypeId());
    // Counts through a query on the database rather than through the registry, so a change made
    // just in memory does not show up here.
    auto count = [&](const std::string& table) {
      db::Query q(database_->Connect());
      q.OpenSQL("SELECT COUNT(*) AS N FROM " + Table(table) + " WHERE WorkTypeId = " + id + ";");
      return std::to_string(q.FieldByName("N").AsInteger());
    };
    // One string carries all three counts, so a single comparison checks them together and a
    // failure prints them all. The wording has no singular: one activity reads "1 activities".
    return count("reportedwork") + " reported, " + count("Future") + " planned, " + count("Activities") +
           " activities";
  }
  // Looks for the row itself without regard to any deletion flag, so a type that was merely marked
  // as deleted would still exist here.
  bool Exists(const std::shared_ptr<INorvaneWorkTypeItem>& type) const {
    db::Query q(database_->Connect());
    q.OpenSQL("SELECT COUNT(*) AS N FROM " + Table("WorkType") +
              " WHERE WorkTypeId = " + std::to_string(type->GetWorkTypeId()) + ";");
    return q.FieldByName("N").AsInteger() == 1;
  }

  // Expects the dialog to contain the element that chooses the replacement type; the result refers
  // to a child of the dialog and is valid no longer than the dialog.
  static TNorvaneWorkTypeDialogWorkTypeTreeElement& Choice(TNorvaneObjectDialog& dialog) {
    return *dialog.findChild<TNorvaneWorkTypeDialogWorkTypeTreeElement*>();
  }
  // Picks a type the way a user does: the box, the search field, Enter.
  static void Pick(TNorvaneObjectDialog& dialog, const QString& search) {
    TNorvaneWorkTypeDialogWorkTypeTreeElement& choice = Choice(dialog);
    // The click on the box opens the picker, whose search field then takes the keys. Typing
    // selects the first match and Enter hands it to the box, so the search text must match the
    // wanted type first.
    QTest::mouseClick(choice.BGRect, Qt::LeftButton);
    QTest::keyClicks(choice.WorkTypeDialogFrame->eSearch, search);
    QTest::keyClick(choice.WorkTypeDialogFrame->eSearch, Qt::Key_Return);
  }
  // The answer is queued before the click, because the question is asked while the click is still
  // being handled.
  void PressDelete(TNorvaneObjectDialog& dialog, TQuillonMessageButton answer) {
    messages_->Answer(answer);
    QTest::mouseClick(dialog.StdButton(B::NODStdButton_DELETE), Qt::LeftButton);
  }

  // Members are built in this order and destroyed in reverse: the guard needs the message service,
  // and the station needs the database's parameters and must go before the database does.
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard_{messages_};
  std::unique_ptr<RegistryDatabase> database_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::shared_ptr<INorvanePersonsItem> person_;
  std::shared_ptr<INorvaneProjectsItem> project_;
  std::shared_ptr<INorvaneWorkTypeItem> support_, bugs_, design_;
};

// Both types start with 2 reported, 1 planned and 1 activity, so Support must end with 4, 2 and 2.
// No type is picked, which makes the preset parent the replacement.
TEST_P(WorkTypeDeleteDialogTest, DeletingASubTypeMovesItsWorkToThePresetRoot) {
  UseWorkType(bugs_);
  UseWorkType(support_);
  ModalDialogScript script;
  QString title, caption, preset, moveCaption;
  // The step is registered before the dialog opens and runs while the dialog is up, so the texts
  // are copied out here and compared afterwards.
  script.Then([&](TNorvaneObjectDialog& dialog) {
    title = dialog.windowTitle();
    caption = dialog.findChild<TNorvaneObjectDialogMemoElement*>()->TextLabel->text();
    preset = Choice(dialog).TypeLabel->text();
    moveCaption = Choice(dialog).TextLabel->text();
    PressDelete(dialog, TQuillonMessageButton::Yes);
  });
  NorvaneWorkTypeDialog_ShowDeleteDialog(bugs_, *station_->Registry);

  // If the dialog had not appeared, no step would have run and the captured texts would be empty;
  // the count makes that case plain.
  EXPECT_EQ(script.StepsRun(), 1);
  EXPECT_EQ(script.Leftover(), 0);
  EXPECT_EQ(title, QStringLiteral("DELETE WORK TYPE Bugs"));
  EXPECT_EQ(caption, QStringLiteral("Delete work type \"Bugs\""));
  EXPECT_EQ(moveCaption, QStringLiteral("Move reports to"));
  EXPECT_EQ(preset, QStringLiteral("Support"));
  EXPECT_EQ(Uses(bugs_), "0 reported, 0 planned, 0 activities");
  EXPECT_EQ(Uses(support_), "4 reported, 2 planned, 2 activities");
  EXPECT_FALSE(Exists(bugs_));
  EXPECT_TRUE(Exists(support_));
  // The registry may have dropped the type or may keep it flagged as deleted; both count as read
  // again. The fixture's own pointer still supplies the id after the row is gone.
  const auto reloaded = station_->Registry->GetWorkTypeItem(bugs_->GetWorkTypeId());
  EXPECT_TRUE(reloaded == nullptr || reloaded->GetIsDeleted()) << "the registry was not read again";
}

TEST_P(WorkTypeDeleteDialogTest, ARootNeedsAnotherTypeThatIsNotOneOfItsOwnSubTypes) {
  // Bugs is left without work on purpose of the outcome: a sub-type still in use would make the
  // database refuse the deletion of its root.
  UseWorkType(support_);
  ModalDialogScript script;
  QString preset;
  bool markedAfterSelf = false, markedAfterSubType = false;
  script
      .Then([&](TNorvaneObjectDialog& dialog) {
        preset = Choice(dialog).TypeLabel->text();
        // A root has no parent to preset, so the box holds Support itself, and pressing Delete at
        // once tries the type as its own replacement.
        PressDelete(dialog, TQuillonMessageButton::Yes);
      })
      .Then([&](TNorvaneObjectDialog& dialog) {
        // The mark left by the refused press is read before Pick changes the choice. Any colour
        // but white counts as marked.
        markedAfterSelf = Choice(dialog).BoxColor() != QColor(Qt::white);
        Pick(dialog, QStringLiteral("bug"));
        EXPECT_EQ(Choice(dialog).TypeLabel->text(), QStringLiteral("Support Bugs"));
        PressDelete(dialog, TQuillonMessageButton::Yes);
      })
      .Then([&](TNorvaneObjectDialog& dialog) {
        markedAfterSubType = Choice(dialog).BoxColor() != QColor(Qt::white);
        // Design is neither Support nor below it, so this third attempt goes through.
        Pick(dialog, QStringLiteral("desi"));
        PressDelete(dialog, TQuillonMessageButton::Yes);
      });
  NorvaneWorkTypeDialog_ShowDeleteDialog(support_, *station_->Registry);

  EXPECT_EQ(script.StepsRun(), 3);
  EXPECT_EQ(script.Leftover(), 0);
  EXPECT_EQ(preset, QStringLiteral("Support"));
  EXPECT_TRUE(markedAfterSelf);
  EXPECT_TRUE(markedAfterSubType);
  // Exactly one set of work arrives, so the two refused attempts moved nothing twice.
  EXPECT_EQ(Uses(design_), "2 reported, 1 planned, 1 activities");
  EXPECT_FALSE(Exists(support_));
  EXPECT_FALSE(Exists(bugs_)) << "a root's sub-types go with it";
}

TEST_P(WorkTypeDeleteDialogTest, AnsweringNoOrCancellingChangesNothing) {
  UseWorkType(bugs_);
  ModalDialogScript script;
  bool openAfterNo = false;
  script
      .Then([&](TNorvaneObjectDialog& dialog) {
        PressDelete(dialog, TQuillonMessageButton::No);
        // Read as soon as the press returns, to show that No leaves the dialog open and the next
        // step can cancel it.
        openAfterNo = dialog.isVisible();
      })
      .Then([&](TNorvaneObjectDialog& dialog) {
        QTest::mouseClick(dialog.StdButton(B::NODStdButton_ABORT), Qt::LeftButton);
      });
  NorvaneWorkTypeDialog_ShowDeleteDialog(bugs_, *station_->Registry);

  EXPECT_TRUE(openAfterNo);
  EXPECT_EQ(script.StepsRun(), 2);
  // One message for two steps means that cancelling asks nothing. The assertion also guards the
  // index below.
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].Text, QStringLiteral("Permanently delete?"));
  EXPECT_EQ(Uses(bugs_), "2 reported, 1 planned, 1 activities");
  EXPECT_TRUE(Exists(bugs_));
}

// Deleting a root takes its sub-types along; while a sub-type is still in use the database refuses,
// and the work already moved onto the replacement must go back.
TEST_P(WorkTypeDeleteDialogTest, ARefusedDeletionUndoesTheMovedWork) {
  // Support's work can be moved away, but the work on Bugs stays where it is and still refers to a
  // row that would go with the root.
  UseWorkType(support_);
  UseWorkType(bugs_);
  ModalDialogScript script;
  script.Then([&](TNorvaneObjectDialog& dialog) {
    // Design passes the dialog's own check, so the refusal comes from the database after the move
    // has begun.
    Pick(dialog, QStringLiteral("desi"));
    PressDelete(dialog, TQuillonMessageButton::Yes);
  });
  NorvaneWorkTypeDialog_ShowDeleteDialog(support_, *station_->Registry);

  // The first message is the question and the second the error; the assertion guards the access to
  // index 1.
  ASSERT_EQ(messages_->Shown().size(), 2u);
  EXPECT_EQ(messages_->Shown()[1].Kind, TQuillonMessageKind::Error);
  EXPECT_TRUE(messages_->Shown()[1].Text.startsWith(
      QStringLiteral("The work type \"Support\" could not be deleted; nothing was changed.")))
      << messages_->Shown()[1].Text.toStdString();
  EXPECT_EQ(Uses(support_), "2 reported, 1 planned, 1 activities");
  EXPECT_EQ(Uses(bugs_), "2 reported, 1 planned, 1 activities");
  // Zero on Design, together with the full count on Support, shows that the move was undone and
  // not merely left incomplete.
  EXPECT_EQ(Uses(design_), "0 reported, 0 planned, 0 activities");
  EXPECT_TRUE(Exists(support_));
  // The object in memory must agree with the restored row, or the type would vanish from the lists
  // while still stored.
  EXPECT_FALSE(support_->GetIsDeleted());
}

// The deletion dialog with its picker open on the sample portfolio's work types, for a look under Xvfb.
TEST(WorkTypeDeleteDialogSampleTest, ThePickerOpensOverTheDialogOnTheSampleWorkTypes) {
  // Declared first so that it outlives the station, which is destroyed before it.
  test::DispatcherScope dispatcher;
  test::SampleDataWorkstation station;
  std::shared_ptr<INorvaneWorkTypeItem> subType;
  for (const auto& w : station.Registry().GetWorkTypeList()) {
    // Takes the first live type with a parent; a parent id of 0 or less marks a root.
    if (!w->GetIsDeleted() && w->GetParent() > 0 && !subType) subType = w;
  }
  ASSERT_NE(subType, nullptr);
  auto messages = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard(messages);
  ModalDialogScript script;
  int rows = 0;
  script
      .Then([&](TNorvaneObjectDialog& dialog) {
        test::SaveShotIfAsked(dialog, "worktype-delete");
        TNorvaneWorkTypeDialogWorkTypeTreeElement& choice = *dialog.findChild<TNorvaneWorkTypeDialogWorkTypeTreeElement*>();
        // The picker is left open when this step ends, so that the next one finds it over the
        // dialog.
        QTest::mouseClick(choice.BGRect, Qt::LeftButton);
        QTest::keyClicks(choice.WorkTypeDialogFrame->eSearch, QStringLiteral("e"));
        rows = choice.WorkTypeDialogFrame->tvWorkTypes->topLevelItemCount();
      })
      .Then([&](TNorvaneObjectDialog& dialog) {
        TQuillonWorkTypeDialogFrame& picker = *dialog.findChild<TQuillonWorkTypeDialogFrame*>();
        // Waits for the fade to end, so the picture shows the picker at its final opacity.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return picker.OpacityAnimation->state() == QAbstractAnimation::Stopped; }, 30000));
        test::SaveShotIfAsked(dialog, "worktype-delete-picker");
        // Closing the dialog lets the call that opened it return. Delete is not pressed, hence no
        // message is expected.
        dialog.CloseAbort();
      });
  NorvaneWorkTypeDialog_ShowDeleteDialog(subType, *station.Station->Registry);
  EXPECT_EQ(script.StepsRun(), 2);
  EXPECT_GT(rows, 1);
  EXPECT_TRUE(messages->Shown().empty());
}

// Each TEST_P above runs once per dialect, with the dialect's name as the suffix of the test name.
// The sample test is a plain TEST and stands outside this.
INSTANTIATE_TEST_SUITE_P(Dialects, WorkTypeDeleteDialogTest,
                         ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         [](const ::testing::TestParamInfo<db::Dialect>& info) { return DialectName(info.param); });

}  // namespace
}  // namespace quillon
