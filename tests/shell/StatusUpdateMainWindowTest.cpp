// Status updates and typed hours on the time page of the main window over the sample portfolio,
// reached with clicks and keys as a user does. The status form opens with the day's report another
// person stored (estimate, comment and author), and Update replaces that report keeping the text
// the user saw and added; a report stored elsewhere while the form is open is never replaced
// unseen. Hours typed while the database does not take them are shown as not saved, the cell shows
// what is stored, and the same hours typed again once it takes them again are stored.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/db/Query.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/TNorvaneActStatusUpdate.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "shell/support/SampleMainWindow.h"
#include "views/time/TQuillonReportTimeFrame.h"
#include "views/time/TTimeFrame.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesPopulation.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Cells.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Rows.h"
#include "views/time/entries/TimeReportWeek.h"
#include "views/time/status/TQuillonReportActStatusFrame.h"
#include "views/time/status/TQuillon_ReportActStatusCard.h"
#include "views/time/status/TQuillon_ReportActStatusCardPopulation.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"

namespace quillon::test {
namespace {

// Plays the window and a second workstation against one SQLite file: the window gets Qt mouse and
// key events, the other side is a RegistryTestWorkstation opened on the same parameters, and the
// outcome is read back with plain SQL. The status tests pick a card first, since that sets the
// frame whose Update button is clicked later, and register the form's callback before that click,
// because the callback runs while the click is still waiting on the modal form. The hours test
// stores its entry before the window opens and then switches a trigger on and off around the
// typing. Waits are polled up to this limit, so a slow machine delays a test rather than failing
// it.
constexpr int kStatusPatienceMs = 30000;

// The window, the database file and the recorded messages come from the base fixture; this class
// adds the selected status frame and the second workstation. SelectFirstStatusCard has to run
// before ClickFormUpdate, which reads status_ unchecked.
class StatusAndHoursInMainWindow : public SampleMainWindowFixture {
 protected:
  // Ctrl+2, the activity-status tab, a click on the first card; the card's activity.
  int32_t SelectFirstStatusCard() {
    PressPageKey(*window, Qt::Key_2);
    TTimeFrame* page = window->TimeFrame();
    // GoogleTest's ASSERT macros need a void function, so failures here are recorded with EXPECT
    // and reported to the caller as 0, which its ASSERT_GT turns into a stop.
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return 0;
    page->TabClick(1);
    status_ = qobject_cast<TQuillonReportActStatusFrame*>(page->ReportActStatusFrame());
    EXPECT_NE(status_, nullptr);
    if (status_ == nullptr) return 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !status_->Cards()->CardList().empty(); }, kStatusPatienceMs));
    // The wait above can time out, and an EXPECT does not leave the function, so the list is
    // checked again before its first element is taken.
    if (status_->Cards()->CardList().empty()) return 0;
    QTest::mouseClick(status_->Cards()->CardList()[0], Qt::LeftButton, {}, QPoint(20, 20));
    return status_->SelectedActNode() ? status_->SelectedActNode()->GetNodeId() : 0;
  }

  // Another workstation: stores today's status update of the activity by a person other than the
  // Demo User; that person's first name.
  std::string ReportElsewhere(int32_t actId, const std::string& comment) {
    // The station has a registry of its own on the window's database, so the stored report does
    // not pass through the window's objects.
    RegistryTestWorkstation station(file->Params(), RegistryTestWorkstation::TSchema::Existing);
    EXPECT_TRUE(station.Registry->UpdateFromStorage(false));
    std::shared_ptr<INorvanePersonsItem> other;
    // The !other condition keeps the first match: with persons 1 (the current user), 2 and 3,
    // person 2 is chosen although the loop runs on to 3.
    for (const auto& person : station.Registry->GetPersonsList())
      if (person && !person->GetIsDeleted() && person->GetPersonID() != GetCurrentUserId() && !other) other = person;
    const auto act = station.Registry->GetActItem(actId);
    EXPECT_NE(other, nullptr);
    EXPECT_NE(act, nullptr);
    if (!other || !act) return {};
    TNorvaneActStatusUpdate update;
    update.Date = Today();
    update.ActId = actId;
    update.PersonId = other->GetPersonID();
    update.AssignedTo = act->GetDeveloperId();
    update.PrjId = act->GetPrjId();
    update.NewState = ACTSTATUS_NORMAL;
    update.TimeEst_P1 = 3;
    update.TimeEst_P2 = 9;
    update.Comment = comment;
    // The day's report is read immediately before storing, so this update has seen the latest
    // state and is expected to be accepted. The form in the refusal test holds an older view at
    // the same point.
    update.SeenDayReport = station.Registry->GetActReports()->ReadDayReport(actId, Today(), 0);
    EXPECT_EQ(station.Registry->StoreActStatusUpdate(update), TNorvaneStatusUpdateResult::Stored);
    // Background work has to end before the station is destroyed on return and before the caller
    // looks at the database.
    station.WaitForBackgroundWork();
    return other->GetFirstName();
  }

  // Today's stored reports of the activity: "person:comment", joined by "|".
  std::string TodaysReports(int32_t actId) const {
    db::Query q(file->Connect());
    // date() on both sides drops the time of day, so a report stored at any hour today matches.
    // Ordering by the key makes the joined text repeatable: two rows could read "2:Project
    // activated|1:Mine", and a day without reports gives an empty text.
    q.SetSQL("SELECT PersonId, Comment FROM ActReport WHERE ActId = :P0 AND date(Date) = date(:P1) ORDER BY "
             "ActReportId;");
    q.SetParam("P0", db::Value(actId));
    q.SetParam("P1", db::Value::FromDateTime(Today()));
    q.Open();
    std::string text;
    for (; !q.Eof(); q.Next())
      text += (text.empty() ? "" : "|") + std::to_string(q.FieldByName("PersonId").AsInteger()) + ":" +
              q.FieldByName("Comment").AsString();
    return text;
  }

  // Presses the button on the status frame, not the one in the form, though both are named
  // bUpdate. The form opens and closes within this click, so the tests read their callback's
  // results right after it. A failed ASSERT leaves only this helper, not the test.
  void ClickFormUpdate() {
    auto* update = status_->findChild<QPushButton*>(QStringLiteral("bUpdate"));
    ASSERT_NE(update, nullptr);
    QTest::mouseClick(update, Qt::LeftButton);
  }

  // Borrowed from the time page and null until SelectFirstStatusCard has found the frame.
  TQuillonReportActStatusFrame* status_ = nullptr;
};

TEST_F(StatusAndHoursInMainWindow, TheStatusFormOpensWithTodaysReportOfAnotherAndUpdateKeepsItsText) {
  OpenWindow();
  ASSERT_TRUE(window);
  const int32_t actId = SelectFirstStatusCard();
  ASSERT_GT(actId, 0);
  // The report is stored after the window opened and the card was picked, so the form has to show
  // something that was not there when the window opened.
  const std::string author = ReportElsewhere(actId, "Project activated");
  ASSERT_FALSE(author.empty());

  // Proves that the callback ran; otherwise its expectations would be skipped without a word.
  bool shown = false;
  WhenModalShows<TQuillonActivityReportForm>([&](TQuillonActivityReportForm& form) {
    shown = true;
    auto* comment = form.findChild<QPlainTextEdit*>(QStringLiteral("mComment"));
    auto* byWhom = form.findChild<QLabel*>(QStringLiteral("lDayReport"));
    auto* minimum = form.findChild<QLineEdit*>(QStringLiteral("eMinTime"));
    auto* p70 = form.findChild<QLineEdit*>(QStringLiteral("eP70"));
    // The form is rejected before leaving, because the click that opened it returns only when the
    // modal form closes.
    if (!comment || !byWhom || !minimum || !p70) {
      ADD_FAILURE() << "the form's controls";
      form.reject();
      return;
    }
    EXPECT_EQ(comment->toPlainText(), QStringLiteral("Project activated"));
    EXPECT_TRUE(byWhom->isVisible());
    EXPECT_TRUE(byWhom->text().contains(QString::fromStdString(author))) << byWhom->text().toStdString();
    // 3 and 9 are the TimeEst_P1 and TimeEst_P2 that ReportElsewhere stored. Only the first is
    // waited for; the second is read once it has arrived.
    EXPECT_TRUE(QTest::qWaitFor([&] { return minimum->text() == QStringLiteral("3"); }, kStatusPatienceMs));
    EXPECT_EQ(p70->text(), QStringLiteral("9"));
    // The user adds to what is there and updates.
    comment->setFocus();
    // With the cursor at the end, the typed text follows "Project activated" instead of landing in
    // front of it.
    comment->moveCursor(QTextCursor::End);
    QTest::keyClicks(comment, QStringLiteral("; scaffolding up"));
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("bUpdate")), Qt::LeftButton);
    // If Update did not close the form, it is closed here, so the test reaches the checks below
    // instead of hanging.
    if (form.isVisible()) form.reject();
  });
  ClickFormUpdate();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(messages->Shown().empty());
  // The whole text is compared, so a second report of the day would fail the test by adding a "|"
  // part.
  EXPECT_EQ(TodaysReports(actId), std::to_string(GetCurrentUserId()) + ":Project activated; scaffolding up")
      << "one report of the day, the user's, with the text they saw and added";
}

TEST_F(StatusAndHoursInMainWindow, AReportStoredElsewhereWhileTheFormIsOpenIsNotReplaced) {
  OpenWindow();
  ASSERT_TRUE(window);
  const int32_t actId = SelectFirstStatusCard();
  ASSERT_GT(actId, 0);
  bool told = false;
  WhenModalShows<TQuillonActivityReportForm>([&](TQuillonActivityReportForm& form) {
    form.findChild<QPlainTextEdit*>(QStringLiteral("mComment"))->setFocus();
    QTest::keyClicks(form.findChild<QPlainTextEdit*>(QStringLiteral("mComment")), QStringLiteral("Mine"));
    // Stored after the form opened, so what the form has seen of the day's report is out of date
    // when Update is clicked.
    ReportElsewhere(actId, "Project activated");
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("bUpdate")), Qt::LeftButton);
    told = QTest::qWaitFor([&] { return !messages->Shown().empty(); }, kStatusPatienceMs);
    EXPECT_TRUE(form.isVisible()) << "the form stays with what was typed";
    EXPECT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("mComment"))->toPlainText(), QStringLiteral("Mine"));
    form.reject();
  });
  ClickFormUpdate();
  // Stops here if no message came, because the next line takes the first element of the list.
  ASSERT_TRUE(told);
  EXPECT_EQ(messages->Shown()[0].Text, TQuillonActivityReportForm::kChangedElsewhereText);
  const std::string other = TodaysReports(actId);
  // The other person's id is not known here, so the search starts at the colon that follows it.
  EXPECT_NE(other.find(":Project activated"), std::string::npos) << other;
  EXPECT_EQ(other.find("Mine"), std::string::npos) << "nothing of the refused update is stored";
}

// The database does not take reported work, as when the server went away.
void RefuseReportedWorkUpdates(const TempSqliteFile& File, bool Refuse) {
  auto connection = File.Connect();
  // The trigger is part of the database schema, so it also hits the window's own connection. It
  // stops only UPDATE statements: reading still works, and the stored row keeps its value. The
  // calls must alternate, since creating an existing trigger or dropping a missing one is an error
  // in SQLite.
  connection->ExecuteScript(Refuse ? "CREATE TRIGGER refuse_update BEFORE UPDATE ON reportedwork "
                                     "BEGIN SELECT RAISE(ABORT, 'The server is not reachable.'); END;"
                                   : "DROP TRIGGER refuse_update;");
}

// Stores, as another workstation does, an hour and a half of the Demo User's work today.
int32_t StoreTodaysHours(const TempSqliteFile& File) {
  RegistryTestWorkstation station(File.Params(), RegistryTestWorkstation::TSchema::Existing);
  EXPECT_TRUE(station.Registry->UpdateFromStorage(false));
  int32_t personId = 0;
  for (const auto& person : station.Registry->GetPersonsList())
    if (person && person->GetFirstName() == "Demo") personId = person->GetPersonID();
  std::shared_ptr<INorvaneActItem> act;
  for (const auto& candidate : station.Registry->GetActList())
    if (candidate && !candidate->GetIsDeleted() && candidate->GetDeveloperId() == personId) act = candidate;
  EXPECT_NE(act, nullptr);
  if (!act) return 0;
  auto store = station.Registry->GetReportedData();
  auto list = store->GetNewEntryList();
  // The floor drops the time of day, so the entry carries the bare date: 45000.75 becomes 45000.0.
  auto entry = store->GetNewEntry(personId, act->GetActId(), act->GetWorkTypeId(), std::floor(Now()));
  entry->SetPrjId(act->GetPrjId());
  entry->SetTime(1.5F);
  list->push_back(entry);
  EXPECT_TRUE(store->SaveEntries(list, nullptr));
  return act->GetActId();
}

// Adds up the activity's rows of today whoever reported them, so rows of 1.5 and 2 hours give 3.5.
// Each call queries the database anew, which lets a wait poll it.
double StoredHoursToday(const TempSqliteFile& File, int32_t ActId) {
  db::Query q(File.Connect());
  q.SetSQL("SELECT SUM(Time) AS Hours FROM reportedwork WHERE ActId = :P0 AND date(Date) = date(:P1);");
  q.SetParam("P0", db::Value(ActId));
  q.SetParam("P1", db::Value::FromDateTime(Today()));
  q.Open();
  return q.FieldByName("Hours").AsFloat();
}

TEST_F(StatusAndHoursInMainWindow, HoursNotStoredAreShownSoAndTheSameHoursTypedAgainAreStored) {
  // The entry must exist before the window loads, and typing over it must lead to an UPDATE, the
  // one statement the trigger refuses.
  const int32_t actId = StoreTodaysHours(*file);
  ASSERT_GT(actId, 0);
  OpenWindow();
  ASSERT_TRUE(window);
  PressPageKey(*window, Qt::Key_2);
  TTimeFrame* page = window->TimeFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->ReportTimeFrame()->isVisible(); }, 60000));
  auto* population = page->ReportTimeFrame()->Population();
  TQuillon_ReportTimeEntries_ListElement* row = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (auto* candidate : population->ListElements())
          if (candidate->TimeReportEntry && candidate->TimeReportEntry->GetActId() == actId) row = candidate;
        return row != nullptr;
      },
      kStatusPatienceMs))
      << "today's entry is in the day's list";
  auto* cell = row->TimeEdit;
  const QString storedText = QString::fromStdString(FormatHours2(1.5));
  // Selecting everything first makes the typed text replace the old hours rather than join them,
  // and Return finishes the edit. A failed ASSERT leaves only the lambda.
  const auto typeHours = [&](const QString& text) {
    QTest::mouseClick(cell, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell->IsFocused(); }, kStatusPatienceMs));
    cell->Edit()->selectAll();
    QTest::keyClicks(cell->Edit(), text);
    QTest::keyClick(cell->Edit(), Qt::Key_Return);
  };

  RefuseReportedWorkUpdates(*file, true);
  // Earlier messages are dropped, so the one expected below comes from the refused save.
  messages->ClearShown();
  typeHours(QStringLiteral("3"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return cell->IsNotSaved(); }, kStatusPatienceMs)) << "the cell says it is not saved";
  EXPECT_EQ(cell->Text(), storedText) << "the cell shows what is stored";
  EXPECT_TRUE(cell->property("notSaved").toBool());
  EXPECT_TRUE(cell->toolTip().startsWith(QStringLiteral("Not saved"))) << cell->toolTip().toStdString();
  EXPECT_FALSE(messages->Shown().empty()) << "the person is told";
  EXPECT_DOUBLE_EQ(StoredHoursToday(*file, actId), 1.5);

  RefuseReportedWorkUpdates(*file, false);
  // The cell went back to 1.5, so the same 3 has to count as a new change and not as a value
  // already dealt with.
  typeHours(QStringLiteral("3"));
  // Comparing doubles with == holds here because 3.0 has an exact binary form.
  EXPECT_TRUE(QTest::qWaitFor([&] { return StoredHoursToday(*file, actId) == 3.0; }, kStatusPatienceMs))
      << "the same hours typed again are stored";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !cell->IsNotSaved(); }, kStatusPatienceMs));
  EXPECT_EQ(cell->Text(), QString::fromStdString(FormatHours2(3)));
}

}  // namespace
}  // namespace quillon::test
