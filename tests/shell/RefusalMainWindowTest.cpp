// A refusal through the main window of the full edition, on a person's own login: the deputy of a
// project renames his own activity from Report Time's status tab ("Edit"), while an administrator
// on another workstation takes the deputyship away. The server refuses the save; the window says
// that he is not allowed (not that the connection failed), shows and holds the stored name again,
// and his next change that is still his to make (a status report on his activity) is stored. On
// the work-schedule page a refusal takes back only what was refused: an administrator's change of
// the general rules, refused once her rights were taken away meanwhile, is taken back on screen and
// in the registry, while her own rule's change, pending in the same save, is stored.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/accounts/NorvaneCurrentUser.h"
#include "core/accounts/NorvaneRoles.h"
#include "dialogs/activity/TNorvaneActivityDialogElements.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/support/ActivityReportFormScript.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RoleLoginsDatabase.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "shell/support/MainWindowFixture.h"
#include "views/schedule/TQuillon_WorkScheduleElement.h"
#include "views/schedule/TQuillon_WorkSchedulePopulation.h"
#include "views/schedule/TWorkScheduleFrame.h"
#include "views/time/TTimeFrame.h"
#include "views/time/status/TQuillonReportActStatusFrame.h"
#include "views/time/status/TQuillon_ReportActStatusCard.h"
#include "views/time/status/TQuillon_ReportActStatusCardPopulation.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon::test {
namespace {

constexpr int kPatienceMs = 30000;

// Persons after the imaginary person of every new database: Ada administers everything; project 1,
// active, is Mia's with Dex as a deputy by id, and its activity 1 is Dex's.
enum TPerson { kAda = 2, kMia = 3, kDex = 4 };
constexpr const char* kSeed =
    "INSERT INTO quillon.Persons(FirstName, LastName, Initials, UserName, Admin, Manager, Developer) VALUES"
    " ('Ada', 'Admin', 'AD', 'Ada', true, false, true), ('Mia', 'Manager', 'MI', 'Mia', false, true, true),"
    " ('Dex', 'Deputy', 'DX', 'Dex', false, false, true);"
    "INSERT INTO quillon.Category(CategoryName) VALUES ('Ports');"
    "INSERT INTO quillon.Projects(PrjName, Administrator, DeputyAdministrators, PrjStatus, Category) VALUES"
    " ('Harbour', 3, '[4]', 2, (SELECT min(CategoryId) FROM quillon.Category));"
    "INSERT INTO quillon.Activities(PrjId, DeveloperId, ActName, WorkTypeId, TimeEst_P1, TimeEst_P2)"
    " VALUES (1, 4, 'Survey', (SELECT min(WorkTypeId) FROM quillon.WorkType), 8, 16);"
    "INSERT INTO quillon.ScheduleRule(PersonId, RuleType, Effect, Name) VALUES (NULL, 1, 8, 'Normal work day');"
    "INSERT INTO quillon.ScheduleRule(PersonId, RuleType, ConditionDateA, ConditionDateB, Effect, Name) VALUES"
    " (2, 12, current_date + 30, current_date + 34, 0, 'Holiday');";

class RefusalInMainWindow : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    logins_ = std::make_unique<RoleLoginsDatabase>(
        kSeed, std::vector<TRoleLogin>{{"Ada", NDROLE_ADMIN}, {"Mia", NDROLE_MANAGER}, {"Dex", NDROLE_USER}});
  }

  void TearDown() override {
    MainWindowFixture::TearDown();
    SetCurrentUser(nullptr);
    logins_.reset();
  }

  // Dex's window, logged in as the login form leaves it: his login, his person.
  void OpenDexsWindow() { OpenWindowOf("Dex", kDex); }

  void OpenWindowOf(const char* User, int32_t Person) {
    SetCurrentLogin(User, logins_->Name(), false);
    OpenWindowOn(logins_->ParamsOf(User), true,
                 [this, Person] { SetCurrentUser(window->Registry()->GetPersonsItem(Person)); });
  }

  // Ctrl+2, the status tab, a click on the card of activity 1.
  TQuillonReportActStatusFrame* SelectTheActivitysCard() {
    PressPageKey(*window, Qt::Key_2);
    TTimeFrame* page = window->TimeFrame();
    if (page == nullptr) return nullptr;
    page->TabClick(1);
    auto* status = qobject_cast<TQuillonReportActStatusFrame*>(page->ReportActStatusFrame());
    if (status == nullptr) return nullptr;
    if (!QTest::qWaitFor([&] { return !status->Cards()->CardList().empty(); }, kPatienceMs)) return nullptr;
    QTest::mouseClick(status->Cards()->CardList()[0], Qt::LeftButton, {}, QPoint(20, 20));
    return status->SelectedActNode() && status->SelectedActNode()->GetNodeId() == 1 ? status : nullptr;
  }

  // Whether some label of the status page shows the text.
  static bool Shows(const QWidget& page, const QString& text) {
    for (const QLabel* label : page.findChildren<QLabel*>()) {
      if (label->text().contains(text)) return true;
    }
    return false;
  }

  std::unique_ptr<RoleLoginsDatabase> logins_;
};

TEST_F(RefusalInMainWindow, ARefusedRenameIsToldAsSuchTakenBackAndTheNextReportIsStored) {
  OpenDexsWindow();
  ASSERT_TRUE(window);
  TQuillonReportActStatusFrame* status = SelectTheActivitysCard();
  ASSERT_NE(status, nullptr);

  // The rename, with the deputyship taken away by an administrator while the dialog is open.
  bool shown = false;
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    shown = true;
    auto* name = FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement");
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(name->Edit->isEnabled()) << "the deputy is offered the name";
    Retype(name->Edit, QStringLiteral("Taken over"));
    logins_->LoginAs("Ada")->ExecuteScript("UPDATE quillon.Projects SET DeputyAdministrators = '[]' WHERE PrjId = 1;");
    PressStdButton(dialog, TNorvaneObjectDialogStdButtons::NODStdButton_SAVE);
  });
  auto* edit = status->findChild<QPushButton*>(QStringLiteral("iEditActivity"));
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(edit, Qt::LeftButton);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !messages->Shown().empty(); }, kPatienceMs));
  const QString told = messages->Shown()[0].Text;
  EXPECT_TRUE(told.startsWith(QStringLiteral("You are not allowed to change this activity."))) << told.toStdString();
  EXPECT_FALSE(told.contains(QStringLiteral("connection"))) << told.toStdString();
  EXPECT_EQ(window->Registry()->GetActItem(1)->GetActName(), "Survey");
  EXPECT_FALSE(window->Registry()->GetActItem(1)->GetIsUpdated());
  EXPECT_EQ(logins_->Text("SELECT ActName FROM quillon.Activities WHERE ActId = 1;"), "Survey");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Shows(*status, QStringLiteral("Taken over")); }, kPatienceMs))
      << "the status page shows the stored name again";

  // His status report on his own activity is still his to store.
  const size_t messagesBefore = messages->Shown().size();
  WhenReportFormShowsReport("3", "9");
  auto* update = status->findChild<QPushButton*>(QStringLiteral("bUpdate"));
  ASSERT_NE(update, nullptr);
  QTest::mouseClick(update, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return logins_->Text("SELECT TimeEst_P2::int FROM quillon.Activities WHERE ActId = 1;") == "9"; },
      kPatienceMs));
  EXPECT_EQ(logins_->Text("SELECT TimeEst_P1::int || '/' || ActName FROM quillon.Activities WHERE ActId = 1;"),
            "3/Survey");
  for (size_t i = messagesBefore; i < messages->Shown().size(); ++i) {
    ADD_FAILURE() << "unexpected message: " << messages->Shown()[i].Text.toStdString();
  }
}

// The row of the listed rule of that type (the first), or null.
TQuillon_WorkScheduleElement* RowOfType(TWorkScheduleFrame& Page, int32_t RuleType) {
  for (auto* row : Page.RuleList()->PopulationElements()) {
    if (row->RuleItem() && row->RuleItem()->GetRuleType() == RuleType) return row;
  }
  return nullptr;
}

TEST_F(RefusalInMainWindow, ARefusedScheduleRuleIsTakenBackAloneAndTheOtherPendingRuleIsStored) {
  OpenWindowOf("Ada", kAda);
  ASSERT_TRUE(window);
  PressPageKey(*window, Qt::Key_3);
  TWorkScheduleFrame* page = window->WorkScheduleFrame();
  ASSERT_NE(page, nullptr);

  // Her own holiday renamed, and the general normal work day shortened: two pending changes.
  ASSERT_EQ(page->RuleList()->PopulatedPersonId(), kAda);
  TQuillon_WorkScheduleElement* holiday = RowOfType(*page, 12);
  ASSERT_NE(holiday, nullptr);
  const auto ownRule = holiday->RuleItem();
  Retype(holiday->NameEdit(), QStringLiteral("Sea trip"));
  QTest::keyClick(holiday->NameEdit(), Qt::Key_Tab);
  auto* general = page->findChild<QLabel*>(QStringLiteral("BaseScheduleLabel"));
  ASSERT_NE(general, nullptr);
  QTest::mouseClick(general, Qt::LeftButton, {}, general->rect().center());
  ASSERT_EQ(page->RuleList()->PopulatedPersonId(), 0);
  TQuillon_WorkScheduleElement* normalDay = RowOfType(*page, 1);
  ASSERT_NE(normalDay, nullptr);
  const auto generalRule = normalDay->RuleItem();
  const QString shownBefore = normalDay->EffectEdit()->text();
  Retype(normalDay->EffectEdit(), QStringLiteral("2"));
  QTest::keyClick(normalDay->EffectEdit(), Qt::Key_Tab);
  ASSERT_FLOAT_EQ(generalRule->GetEffect(), 2.0F);
  ASSERT_TRUE(generalRule->GetIsUpdated());
  ASSERT_TRUE(ownRule->GetIsUpdated()) << "her own change is still pending";

  // Another administrator takes her rights away meanwhile: her login's level and her flag.
  {
    RegistryTestWorkstation& service = logins_->Service();
    ASSERT_TRUE(SetDatabaseUserLevel(service.Module->GetQuery(), logins_->Name(),
                                     MakeDatabaseUserName("Ada", logins_->Name()), NDROLE_USER));
    logins_->Connect()->ExecuteScript("UPDATE quillon.Persons SET Admin = false WHERE PersonId = 2;");
  }

  messages->ClearShown();
  ASSERT_EQ(normalDay->CurrentButtonRole(), TQuillon_WorkScheduleElement::ButtonRole::Save);
  QTest::mouseClick(normalDay->ActionButton(), Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !messages->Shown().empty(); }, kPatienceMs));
  const QString told = messages->Shown()[0].Text;
  EXPECT_TRUE(told.startsWith(QStringLiteral("You are not allowed to change these schedule entries."))) << told.toStdString();
  EXPECT_FALSE(told.contains(QStringLiteral("try again"))) << told.toStdString();
  // The refused hours are back, in the registry and on screen; her own rule is stored.
  EXPECT_FLOAT_EQ(generalRule->GetEffect(), 8.0F);
  EXPECT_FALSE(generalRule->GetIsUpdated());
  EXPECT_EQ(normalDay->EffectEdit()->text(), shownBefore);
  EXPECT_EQ(logins_->Text("SELECT Effect::int FROM quillon.ScheduleRule WHERE PersonId IS NULL;"), "8");
  EXPECT_EQ(logins_->Text("SELECT Name FROM quillon.ScheduleRule WHERE PersonId = 2;"), "Sea trip");
  EXPECT_EQ(ownRule->GetName(), "Sea trip");
  EXPECT_FALSE(ownRule->GetIsUpdated());
}

}  // namespace
}  // namespace quillon::test
