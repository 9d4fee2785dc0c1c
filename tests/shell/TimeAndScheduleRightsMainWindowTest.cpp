// The pages that write time, status and schedule rules, walked per role in the main window of the
// full edition, each person on their own login: the administrator, the project's manager, its
// deputy, the activity's responsible developer and another developer. What a page offers (an
// enabled "+", editable rows, a week cell, the Update button) is used with the mouse and the keys
// and must be stored by the server; what it does not offer is tried by plain SQL on the same login
// and must be refused (SQLSTATE 42501). Both sides are asked of the one rights table, so a page and
// the server's guards that disagree with it, or with each other, fail here.

#include <QAbstractAnimation>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/accounts/NorvaneRights.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/db/DatabaseError.h"
#include "core/db/Query.h"
#include "dialogs/support/ActivityReportFormScript.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RoleLoginsDatabase.h"
#include "shell/support/MainWindowFixture.h"
#include "views/data/TQuillonDataFollowUpFrame.h"
#include "views/data/TQuillonDataFrame.h"
#include "views/overlay/progress/TQuillonDataStatusAndReportsSubFrame.h"
#include "views/schedule/TQuillonWorkScheduleSelectTypeFrame.h"
#include "views/schedule/TQuillon_WorkScheduleElement.h"
#include "views/schedule/TQuillon_WorkSchedulePopulation.h"
#include "views/schedule/TWorkScheduleFrame.h"
#include "views/time/TQuillonReportTimeFrame.h"
#include "views/time/TTimeFrame.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesPopulation.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Cells.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Rows.h"
#include "views/time/entries/TTimeEntryGlyph.h"
#include "views/time/status/TQuillonReportActStatusFrame.h"
#include "views/time/status/TQuillon_ReportActStatusCard.h"
#include "views/time/status/TQuillon_ReportActStatusCardPopulation.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon::test {
namespace {

constexpr int kPatienceMs = 30000;

// Persons after the imaginary person of every new database. Project 1, ongoing, is Mia's with Dex
// as a deputy; each person develops one of its activities (Cleo activity 1, the one the others
// report on) and has it planned for today, so Report Time lists it. Each has an entry of last week,
// and Mia a status report of last week on Cleo's activity: rows for the refused writes to meet.
enum TPerson { kAda = 2, kMia = 3, kDex = 4, kCleo = 5, kOtto = 6 };
constexpr int32_t kCleosActivity = 1;

struct TRole {
  const char* Name;
  const char* User;
  int32_t Person;
  TNorvaneDataRoles Level;
  bool Administrator;
  bool Manager;
  bool EditsTheProject;
  int32_t Activity;  // the activity the person develops
  int32_t Other;     // another person, whose schedule the walk looks at
};
const TRole kRoles[] = {
    {"Administrator", "Ada", kAda, NDROLE_ADMIN, true, false, true, 5, kCleo},
    {"Manager", "Mia", kMia, NDROLE_MANAGER, false, true, true, 3, kCleo},
    {"Deputy", "Dex", kDex, NDROLE_USER, false, false, true, 2, kCleo},
    {"ResponsiblePerson", "Cleo", kCleo, NDROLE_USER, false, false, false, 1, kMia},
    {"AnotherDeveloper", "Otto", kOtto, NDROLE_USER, false, false, false, 4, kCleo},
};

constexpr const char* kSeed =
    "INSERT INTO quillon.Persons(FirstName, LastName, Initials, UserName, Admin, Manager, Developer) VALUES"
    " ('Ada', 'Admin', 'AD', 'Ada', true, false, true), ('Mia', 'Manager', 'MI', 'Mia', false, true, true),"
    " ('Dex', 'Deputy', 'DX', 'Dex', false, false, true), ('Cleo', 'Developer', 'CL', 'Cleo', false, false, true),"
    " ('Otto', 'Other', 'OT', 'Otto', false, false, true);"
    "INSERT INTO quillon.Category(CategoryName) VALUES ('Ports');"
    "INSERT INTO quillon.Projects(PrjName, Administrator, DeputyAdministrators, PrjStatus, Category) VALUES"
    " ('Harbour', 3, '[4]', 2, (SELECT min(CategoryId) FROM quillon.Category));"
    "INSERT INTO quillon.Activities(PrjId, DeveloperId, ActName, WorkTypeId, TimeEst_P1, TimeEst_P2)"
    " SELECT 1, v.DeveloperId, v.ActName, (SELECT min(WorkTypeId) FROM quillon.WorkType), 8, 16"
    "   FROM (VALUES (5, 'Survey'), (4, 'Dredge'), (3, 'Moor'), (6, 'Paint'), (2, 'Audit'))"
    "   AS v(DeveloperId, ActName);"
    "INSERT INTO quillon.Future(Date, Time, PersonId, ActId, PrjId)"
    " SELECT current_date, 4, DeveloperId, ActId, 1 FROM quillon.Activities;"
    "INSERT INTO quillon.ReportedWork(Date, Time, PersonId, ActId, PrjId, TimeStamp)"
    " SELECT current_date - 7, 1, DeveloperId, ActId, 1, current_date - 7 FROM quillon.Activities;"
    "INSERT INTO quillon.ActReport(ActId, PersonId, PrjId, Date, NewState, TimeEst_P1, TimeEst_P2) VALUES"
    " (1, 3, 1, current_date - 7, 0, 8, 16);"
    "INSERT INTO quillon.ScheduleRule(PersonId, RuleType, Effect, Name) VALUES (NULL, 1, 8, 'Normal work day');"
    "INSERT INTO quillon.ScheduleRule(PersonId, RuleType, ConditionDateA, ConditionDateB, Effect, Name)"
    " SELECT PersonId, 12, current_date + 30, current_date + 34, 0, 'Holiday' FROM quillon.Persons"
    "  WHERE PersonId > 1;";

std::string Sql(std::string text, const TRole& role) {
  for (const auto& [mark, by] : {std::pair<std::string, std::string>{"@me@", std::to_string(role.Person)},
                                 std::pair<std::string, std::string>{"@other@", std::to_string(role.Other)}}) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.replace(at, mark.size(), by);
  }
  return text;
}

class RightsWalk : public MainWindowFixture, public ::testing::WithParamInterface<TRole> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::vector<TRoleLogin> logins;
    for (const TRole& role : kRoles) logins.push_back({role.User, role.Level});
    logins_ = std::make_unique<RoleLoginsDatabase>(kSeed, logins);
  }

  void TearDown() override {
    MainWindowFixture::TearDown();
    SetCurrentUser(nullptr);
    logins_.reset();
  }

  const TRole& Role() const { return GetParam(); }

  // The role's window, logged in as the login form leaves it: the person's login, the person.
  void OpenTheRolesWindow() {
    SetCurrentLogin(Role().User, logins_->Name(), false);
    OpenWindowOn(logins_->ParamsOf(Role().User), true,
                 [this] { SetCurrentUser(window->Registry()->GetPersonsItem(Role().Person)); });
  }

  std::string Text(const std::string& sql) const { return logins_->Text(Sql(sql, Role())); }
  bool WaitForText(const std::string& sql, const std::string& expected) const {
    return QTest::qWaitFor([&] { return Text(sql) == expected; }, kPatienceMs);
  }

  // What the page did not offer, tried by plain SQL on the role's own login (rolled back): every
  // statement must be refused for want of a right.
  void ExpectRefusedOnTheLogin(const std::vector<std::string>& statements) const {
    auto session = logins_->LoginAs(Role().User);
    for (const std::string& statement : statements) {
      SCOPED_TRACE(Sql(statement, Role()));
      session->StartTransaction();
      try {
        db::Query q(session);
        q.ExecSQL(Sql(statement, Role()));
        ADD_FAILURE() << "the server let through what the page does not offer (" << q.RowsAffected() << " rows)";
      } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.IsRefused()) << e.SqlState() << " " << e.what();
      }
      session->Rollback();
    }
  }

  void ExpectNoErrors() const {
    for (const auto& shown : messages->Shown()) {
      if (shown.Kind == TQuillonMessageKind::Error) ADD_FAILURE() << shown.Text.toStdString();
    }
  }

  TRightsPerson RightsPerson() const { return {Role().Person, Role().Administrator, Role().Manager}; }

  std::unique_ptr<RoleLoginsDatabase> logins_;
};

// --- Work Schedule ---

TQuillon_WorkScheduleElement* RowOfRule(TWorkScheduleFrame& Page, int32_t RuleId) {
  for (auto* row : Page.RuleList()->PopulationElements()) {
    if (row->RuleItem() && row->RuleItem()->GetScheduleRuleId() == RuleId) return row;
  }
  return nullptr;
}

// Whether the row's height animation has ended with the row open.
bool IsOpen(const TQuillon_WorkScheduleElement& Row) {
  return Row.HeigthAnimation()->state() != QAbstractAnimation::Running && Row.RowHeight() > 0;
}
// The same, waited for within the deadline.
bool Settled(TQuillon_WorkScheduleElement& Row) {
  return QTest::qWaitFor([&] { return IsOpen(Row); }, kPatienceMs);
}

// The rule's row once the list has settled after its save (the row shown again, open and no longer
// offering to save), selected (its symbol clicked) so that its button deletes; null when the list
// does not show it so. Rows are made anew by the list's refresh, so the row is looked up each time.
TQuillon_WorkScheduleElement* DeletableRowOf(TWorkScheduleFrame& Page, int32_t RuleId) {
  using Role = TQuillon_WorkScheduleElement::ButtonRole;
  TQuillon_WorkScheduleElement* row = nullptr;
  const auto settled = [&] {
    row = RowOfRule(Page, RuleId);
    return row != nullptr && IsOpen(*row) && row->CurrentButtonRole() != Role::Save;
  };
  if (!QTest::qWaitFor(settled, kPatienceMs)) return nullptr;
  QWidget* symbol = row->findChild<QWidget*>(QStringLiteral("iSymbol"));
  if (row->CurrentButtonRole() != Role::Delete && symbol != nullptr) {
    QTest::mouseClick(symbol, Qt::LeftButton, {}, QPoint(10, 10));
  }
  return row->CurrentButtonRole() == Role::Delete ? row : nullptr;
}

bool AddIsOffered(TWorkScheduleFrame& Page) { return Page.AddRuleButton()->Opacity() == 1.0; }

// "+", then the vacation type in the picker: the new row of the listed person, selected.
TQuillon_WorkScheduleElement* AddVacation(TWorkScheduleFrame& Page) {
  QTest::mouseClick(Page.AddRuleButton(), Qt::LeftButton, {}, QPoint(10, 10));
  if (!QTest::qWaitFor([&] { return Page.TypePicker()->isVisible(); }, kPatienceMs)) return nullptr;
  for (auto* typeRow : Page.TypePicker()->RuleTypeRows()) {
    if (typeRow->WorkScheduleRuleType() == TNWS_LEAVE_VACATION && typeRow->isVisible()) {
      QTest::mouseClick(typeRow, Qt::LeftButton);
      break;
    }
  }
  return Page.RuleList()->SelectedElement();
}

// Types Text into the field as a user does (all of it replaced), then Tab; clicks the row's save.
void RetypeAndSave(TQuillon_WorkScheduleElement& Row, QLineEdit& Field, const QString& Text) {
  Retype(&Field, Text);
  QTest::keyClick(&Field, Qt::Key_Tab);
  ASSERT_EQ(Row.CurrentButtonRole(), TQuillon_WorkScheduleElement::ButtonRole::Save);
  QTest::mouseClick(Row.ActionButton(), Qt::LeftButton, {}, QPoint(10, 10));
}

TEST_P(RightsWalk, TheWorkSchedulePageOffersWhatTheServerStores) {
  OpenTheRolesWindow();
  ASSERT_TRUE(window);
  PressPageKey(*window, Qt::Key_3);
  TWorkScheduleFrame* page = window->WorkScheduleFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->RuleList()->PopulatedPersonId(), Role().Person) << "a developer's own rules come first";

  // One's own list: "+" adds a vacation, its name is changed and saved, then it is deleted.
  ASSERT_TRUE(NorvaneMayWritePersonRow(RightsPerson(), TRightsTable::ScheduleRule, Role().Person));
  ASSERT_TRUE(AddIsOffered(*page));
  TQuillon_WorkScheduleElement* added = AddVacation(*page);
  ASSERT_NE(added, nullptr);
  const int32_t ruleId = added->RuleItem()->GetScheduleRuleId();
  const std::string stored = "SELECT PersonId || ':' || Name FROM quillon.ScheduleRule WHERE ScheduleRuleId = " +
                             std::to_string(ruleId) + ";";
  ASSERT_TRUE(Settled(*added));
  RetypeAndSave(*added, *added->NameEdit(), QStringLiteral("Sea trip"));
  EXPECT_TRUE(WaitForText(stored, Sql("@me@:Sea trip", Role())));
  TQuillon_WorkScheduleElement* row = DeletableRowOf(*page, ruleId);
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(row->ActionButton(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(WaitForText("SELECT count(*) FROM quillon.ScheduleRule WHERE ScheduleRuleId = " + std::to_string(ruleId) +
                              ";",
                          "0"));

  // Another person's list: "+" and the rows only where the rights table allows (administrators).
  const bool mayOther = NorvaneMayWritePersonRow(RightsPerson(), TRightsTable::ScheduleRule, Role().Other);
  page->SelectPerson(Role().Other);
  ASSERT_EQ(page->RuleList()->PopulatedPersonId(), Role().Other);
  EXPECT_EQ(AddIsOffered(*page), mayOther);
  for (auto* shown : page->RuleList()->PopulationElements()) EXPECT_EQ(shown->NoEdit(), !mayOther);
  if (mayOther) {
    TQuillon_WorkScheduleElement* theirs = AddVacation(*page);
    ASSERT_NE(theirs, nullptr);
    ASSERT_TRUE(Settled(*theirs));
    RetypeAndSave(*theirs, *theirs->NameEdit(), QStringLiteral("Leave"));
    EXPECT_TRUE(WaitForText("SELECT count(*) FROM quillon.ScheduleRule WHERE PersonId = @other@ AND Name = 'Leave';",
                            "1"));
  } else {
    ExpectRefusedOnTheLogin(
        {"INSERT INTO quillon.ScheduleRule(PersonId, RuleType, ConditionDateA, Effect) VALUES (@other@, 12, "
         "current_date, 0);",
         "UPDATE quillon.ScheduleRule SET Name = 'Mine' WHERE PersonId = @other@;",
         "DELETE FROM quillon.ScheduleRule WHERE PersonId = @other@;"});
  }

  // The general rules, by the people column's "General" caption: only for whom the table allows.
  const bool mayGeneral = NorvaneMayWritePersonRow(RightsPerson(), TRightsTable::ScheduleRule, 0);
  auto* general = page->findChild<QLabel*>(QStringLiteral("BaseScheduleLabel"));
  ASSERT_NE(general, nullptr);
  QTest::mouseClick(general, Qt::LeftButton, {}, general->rect().center());
  ASSERT_EQ(page->RuleList()->PopulatedPersonId(), 0);
  EXPECT_EQ(AddIsOffered(*page), mayGeneral);
  TQuillon_WorkScheduleElement* normalDay = nullptr;
  for (auto* shown : page->RuleList()->PopulationElements()) {
    EXPECT_EQ(shown->NoEdit(), !mayGeneral);
    if (shown->RuleItem()->GetRuleType() == 1) normalDay = shown;
  }
  ASSERT_NE(normalDay, nullptr);
  if (mayGeneral) {
    RetypeAndSave(*normalDay, *normalDay->EffectEdit(), QStringLiteral("7"));
    EXPECT_TRUE(WaitForText("SELECT Effect::int FROM quillon.ScheduleRule WHERE PersonId IS NULL AND RuleType = 1;",
                            "7"));
  } else {
    ExpectRefusedOnTheLogin(
        {"UPDATE quillon.ScheduleRule SET Effect = 2 WHERE PersonId IS NULL;",
         "INSERT INTO quillon.ScheduleRule(PersonId, RuleType, ConditionDateA, Effect) VALUES (NULL, 5, current_date, "
         "0);",
         "DELETE FROM quillon.ScheduleRule WHERE PersonId IS NULL;"});
  }
  ExpectNoErrors();
}

// --- Report Time ---

// The week row of the activity on the report-time page (Ctrl+2), once the page shows it.
TQuillon_ReportTimeEntries_WeekElement* WeekRowOf(TQuillonMainForm& Window, int32_t ActId) {
  PressPageKey(Window, Qt::Key_2);
  TTimeFrame* page = Window.TimeFrame();
  if (page == nullptr || page->ReportTimeFrame() == nullptr) return nullptr;
  TQuillon_ReportTimeEntriesPopulation* population = nullptr;
  TQuillon_ReportTimeEntries_WeekElement* row = nullptr;
  const bool shown = QTest::qWaitFor(
      [&] {
        population = page->ReportTimeFrame()->Population();
        row = population != nullptr && page->ReportTimeFrame()->isVisible() ? population->FindWeekElementForAct(ActId)
                                                                            : nullptr;
        return row != nullptr;
      },
      kPatienceMs);
  return shown ? row : nullptr;
}

// Types Text into today's cell of the activity's week row, as a user does, then Tab.
void TypeTodaysHours(TQuillonMainForm& Window, int32_t ActId, const QString& Text) {
  TQuillon_ReportTimeEntries_WeekElement* row = WeekRowOf(Window, ActId);
  ASSERT_NE(row, nullptr);
  auto* population = Window.TimeFrame()->ReportTimeFrame()->Population();
  const int day = static_cast<int>(std::lround(DateOf(Now()) - population->LoadedWeekStartDate()));
  ASSERT_GE(day, 0);
  ASSERT_LT(day, 7);
  auto* edit = row->TimeEdits[size_t(day)]->TimeEdit;
  ASSERT_FALSE(edit->ReadOnly()) << "a developer's own cell is offered";
  QTest::mouseClick(edit, Qt::LeftButton);
  edit->Edit()->selectAll();
  if (Text.isEmpty()) {
    QTest::keyClick(edit->Edit(), Qt::Key_Delete);
  } else {
    QTest::keyClicks(edit->Edit(), Text);
  }
  QTest::keyClick(edit->Edit(), Qt::Key_Tab);
}

TEST_P(RightsWalk, ReportTimeStoresOnesOwnEntriesTheirCommitAndFavourites) {
  ASSERT_TRUE(NorvaneMayWritePersonRow(RightsPerson(), TRightsTable::ReportedWork, Role().Person));
  OpenTheRolesWindow();
  ASSERT_TRUE(window);
  const std::string today = "SELECT coalesce(string_agg(Time::int || '/' || Comitted, ','), '-') FROM "
                            "quillon.ReportedWork WHERE PersonId = @me@ AND ActId = " +
                            std::to_string(Role().Activity) + " AND Date::date = current_date;";

  // Typed, cleared, typed again, then the week committed.
  TypeTodaysHours(*window, Role().Activity, QStringLiteral("3"));
  EXPECT_TRUE(WaitForText(today, "3/false")) << Text(today);
  TypeTodaysHours(*window, Role().Activity, QString());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Text(today) == "0/false" || Text(today) == "-"; }, kPatienceMs))
      << Text(today);
  TypeTodaysHours(*window, Role().Activity, QStringLiteral("2"));
  EXPECT_TRUE(WaitForText(today, "2/false")) << Text(today);
  auto* commitAll = window->TimeFrame()->ReportTimeFrame()->findChild<QWidget*>(QStringLiteral("iCommitAll"));
  ASSERT_NE(commitAll, nullptr);
  messages->Answer(TQuillonMessageButton::Yes);
  QTest::mouseClick(commitAll, Qt::LeftButton);
  EXPECT_TRUE(WaitForText(today, "2/true")) << Text(today);

  // The row's star: a favourite of one's own, and taken away again.
  const std::string favourite = "SELECT count(*) FROM quillon.FavouriteAct WHERE PersonId = @me@ AND ActId = " +
                                std::to_string(Role().Activity) + ";";
  for (const char* expected : {"1", "0"}) {
    TQuillon_ReportTimeEntries_WeekElement* row = WeekRowOf(*window, Role().Activity);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row->FavoriteSymbol, Qt::LeftButton);
    EXPECT_TRUE(WaitForText(favourite, expected)) << Text(favourite);
  }

  // The page offers nobody another person's time, week or favourites; the server refuses them to
  // all but administrators, whom the rights table lets write every person's rows.
  if (!NorvaneMayWritePersonRow(RightsPerson(), TRightsTable::ReportedWork, Role().Other)) {
    ExpectRefusedOnTheLogin(
        {"INSERT INTO quillon.ReportedWork(Date, Time, PersonId, ActId, PrjId, TimeStamp) VALUES (current_date, 4, "
         "@other@, 1, 1, current_date);",
         "UPDATE quillon.ReportedWork SET Time = 99 WHERE PersonId <> @me@;",
         "UPDATE quillon.ReportedWork SET Comitted = true WHERE PersonId = @other@;",
         "DELETE FROM quillon.ReportedWork WHERE PersonId = @other@;",
         "INSERT INTO quillon.FavouriteAct(PersonId, ActId) VALUES (@other@, 1);"});
  }
  ExpectNoErrors();
}

// --- Update Activity Status ---

TEST_P(RightsWalk, TheStatusFormStoresOnesOwnActivityAndAProjectEditorsReports) {
  OpenTheRolesWindow();
  ASSERT_TRUE(window);

  // One's own activity: Report Time's status tab, its card, Update.
  PressPageKey(*window, Qt::Key_2);
  TTimeFrame* time = window->TimeFrame();
  ASSERT_NE(time, nullptr);
  time->TabClick(1);
  auto* status = qobject_cast<TQuillonReportActStatusFrame*>(time->ReportActStatusFrame());
  ASSERT_NE(status, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !status->Cards()->CardList().empty(); }, kPatienceMs));
  QTest::mouseClick(status->Cards()->CardList()[0], Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_TRUE(status->SelectedActNode());
  ASSERT_EQ(status->SelectedActNode()->GetNodeId(), Role().Activity);
  WhenReportFormShowsReport("3", "9");
  QTest::mouseClick(status->findChild<QPushButton*>(QStringLiteral("bUpdate")), Qt::LeftButton);
  EXPECT_TRUE(WaitForText("SELECT TimeEst_P2::int || '/' || (SELECT count(*) FROM quillon.ActReport r WHERE r.ActId ="
                          " a.ActId AND r.PersonId = @me@) FROM quillon.Activities a WHERE ActId = " +
                              std::to_string(Role().Activity) + ";",
                          "9/1"));

  // Cleo's activity on the data page's follow-up: Update is enabled for whoever may report on it.
  const TRightsRow cleos{Role().EditsTheProject, Role().Person, Role().Person == kCleo, 0, false};
  const bool mayReport =
      NorvaneMayWrite(RightsPerson(), TRightsTable::ActReport, TColumnGroup::Row, TRightsOperation::Add, cleos) &&
      NorvaneMayWrite(RightsPerson(), TRightsTable::Activities, TColumnGroup::Report, TRightsOperation::Change, cleos);
  PressPageKey(*window, Qt::Key_7);
  TQuillonDataFrame* data = window->DataFrame();
  ASSERT_NE(data, nullptr);
  data->ShowTab(DataFrameTabs_FollowUp);
  TQuillonDataFollowUpFrame* followUp = data->FollowUpFrame();
  followUp->ShowTab(0);
  TQuillon_ProjectTreeViewItem* activity = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (TQuillon_ProjectTreeViewItem* item : followUp->TreeCtrl()->ReferenceArray()) {
          if (item->NodeType() == NPTNODE_ACT && item->Node()->GetNodeId() == kCleosActivity) activity = item;
        }
        return activity != nullptr;
      },
      kPatienceMs));
  QTreeView* tree = followUp->TreeView();
  const QModelIndex index = followUp->TreeCtrl()->Model()->IndexOf(activity);
  tree->scrollTo(index);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(index).center());
  auto* reports = followUp->findChild<TQuillonDataStatusAndReportsSubFrame*>();
  ASSERT_NE(reports, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return reports->ShownNode() && reports->ShownNode()->GetNodeId() == kCleosActivity; }, kPatienceMs));
  auto* update = reports->findChild<QPushButton*>(QStringLiteral("bUpdate"));
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(update->isEnabled(), mayReport);
  const std::string todaysReports =
      "SELECT count(*) FROM quillon.ActReport WHERE ActId = 1 AND PersonId = @me@ AND Date::date = current_date;";
  const std::string estimate = "SELECT TimeEst_P2::int FROM quillon.Activities WHERE ActId = 1;";
  if (mayReport) {
    const std::string before = Text(estimate);
    WhenReportFormShowsReport("4", "12");
    QTest::mouseClick(update, Qt::LeftButton);
    EXPECT_TRUE(WaitForText(todaysReports, "1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(estimate) != before; }, kPatienceMs)) << "the estimate is stored";
  } else {
    ExpectRefusedOnTheLogin(
        {"INSERT INTO quillon.ActReport(ActId, PersonId, PrjId, Date, NewState) VALUES (1, @me@, 1, current_date, 3);",
         "UPDATE quillon.Activities SET Status = 3, TimeEst_P2 = 12 WHERE ActId = 1;",
         "DELETE FROM quillon.ActReport WHERE ActId = 1;"});
  }
  ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(EachRole, RightsWalk, ::testing::ValuesIn(kRoles),
                         [](const ::testing::TestParamInfo<TRole>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon::test
