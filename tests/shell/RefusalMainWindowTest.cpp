// A refusal through the main window of the full edition, on a person's own login: the deputy of a
// project renames his own activity from Report Time's status tab ("Edit"), while an administrator
// on another workstation takes the deputyship away. The server refuses the save; the window says
// that he is not allowed (not that the connection failed), shows and holds the stored name again,
// and his next change that is still his to make (a status report on his activity) is stored.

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
#include "shell/support/MainWindowFixture.h"
#include "views/time/TTimeFrame.h"
#include "views/time/status/TQuillonReportActStatusFrame.h"
#include "views/time/status/TQuillon_ReportActStatusCard.h"
#include "views/time/status/TQuillon_ReportActStatusCardPopulation.h"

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
    " VALUES (1, 4, 'Survey', (SELECT min(WorkTypeId) FROM quillon.WorkType), 8, 16);";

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
  void OpenDexsWindow() {
    SetCurrentLogin("Dex", logins_->Name(), false);
    OpenWindowOn(logins_->ParamsOf("Dex"), true, [this] { SetCurrentUser(window->Registry()->GetPersonsItem(kDex)); });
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

}  // namespace
}  // namespace quillon::test
