// The activity dialog offers each person exactly what that person's own database login may store:
// every field it enables, changed with keys and clicks and saved (with a status report) on that
// person's login against PostgreSQL with the server's edit guards, is accepted; the fields it keeps
// read-only are those the server would refuse. And when the server refuses after all (the right
// was taken away on another workstation while the dialog was open), the dialog says so, the change
// is taken back and the next save goes through.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/accounts/NorvaneCurrentUser.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/data/TNorvaneDataRoles.h"
#include "dialogs/activity/NorvaneActivityDialog.h"
#include "dialogs/activity/TNorvaneActivityDialogElements.h"
#include "dialogs/activity/TNorvaneActivityDialogGroupElement.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogButtonElement.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/support/ActivityReportFormScript.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/support/RoleLoginsDatabase.h"
#include "model/tree/NorvaneProjectTree.h"
#include "support/TestDatabase.h"
#include "widgets/MessageService.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"

namespace quillon::activity_dialog_rights {
namespace {

using test::ChooseAnother;
using test::FindNamed;
using test::PressStdButton;
using test::RegistryTestWorkstation;
using test::Retype;
using test::WhenDialogShows;
using B = TNorvaneObjectDialogStdButtons;

// Persons after the imaginary person of every new database. Project 1, active, is Mia's with Dex
// as a deputy by id; its activity 1 is Dev's. Una has no role at all.
enum TPerson { kAda = 2, kMia = 3, kDex = 4, kDev = 5, kUna = 6 };
constexpr const char* kSeed =
    "INSERT INTO quillon.Persons(FirstName, LastName, Initials, UserName, Admin, Manager, Developer) VALUES"
    " ('Ada', 'Admin', 'AD', 'Ada', true, false, true), ('Mia', 'Manager', 'MI', 'Mia', false, true, true),"
    " ('Dex', 'Deputy', 'DX', 'Dex', false, false, true), ('Dev', 'Developer', 'DV', 'Dev', false, false, true),"
    " ('Una', 'User', 'UN', 'Una', false, false, false);"
    "INSERT INTO quillon.Category(CategoryName) VALUES ('Ports');"
    "INSERT INTO quillon.Projects(PrjName, Administrator, DeputyAdministrators, PrjStatus, Category) VALUES"
    " ('Harbour', 3, '[4]', 2, (SELECT min(CategoryId) FROM quillon.Category));"
    "INSERT INTO quillon.ActGroups(PrjId, GrpName) VALUES (1, 'Quay');"
    "INSERT INTO quillon.Activities(PrjId, DeveloperId, ActName, WorkTypeId, TimeEst_P1, TimeEst_P2)"
    " VALUES (1, 5, 'Survey', (SELECT min(WorkTypeId) FROM quillon.WorkType), 8, 16);";

struct TRole {
  const char* Name;
  const char* User;
  int32_t Person;
  TNorvaneDataRoles Level;
  // The plan fields (name, description, group, developer) are offered.
  bool PlanFields;
  // Status reports are offered ("Update Status" and Save).
  bool Reports;
};

const TRole kRoles[] = {
    {"Administrator", "Ada", kAda, NDROLE_ADMIN, true, true},
    {"Manager", "Mia", kMia, NDROLE_MANAGER, true, true},
    {"Deputy", "Dex", kDex, NDROLE_USER, true, true},
    {"Developer", "Dev", kDev, NDROLE_USER, false, true},
    {"UserLevel", "Una", kUna, NDROLE_USER, false, false},
};

class ActivityDialogRights : public ::testing::Test {
 protected:
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<test::RoleLoginsDatabase>(kSeed, test::LoginsOf(kRoles));
    service_ = &database_->Service();
  }

  void TearDown() override {
    SetCurrentUser(nullptr);
    SetCurrentLogin("", "", false);
    station_.reset();
    database_.reset();
  }

  // Logs in as the person on a workstation of their own and finds activity 1 in its tree.
  void LogIn(const TRole& role) {
    station_ = database_->Workstation(role.User, role.Person);
    ASSERT_TRUE(station_->Registry->UpdateFromStorage(false));
    person_ = station_->Registry->GetPersonsItem(role.Person);
    ASSERT_NE(person_, nullptr);
    SetCurrentLogin(role.User, database_->Name(), false);
    SetCurrentUser(person_);
    tree_ = TNorvaneProjectTree::Create(station_->Registry);
    tree_->BuildFullTree();
    std::shared_ptr<INorvanePTNode> node;
    ASSERT_TRUE(tree_->FindChild(1, NPTNODE_ACT, node));
    act_ = std::dynamic_pointer_cast<INorvanePTActNode>(node);
    ASSERT_NE(act_, nullptr);
  }

  std::string Text(const std::string& sql) const { return database_->Text(sql); }

  // In the status report form: a new estimate of 3 to 9 hours, then Update.
  static void ReportThreeToNine() { test::WhenReportFormShowsReport("3", "9"); }

  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard_{messages_};
  test::DispatcherScope dispatcher_;
  std::unique_ptr<test::RoleLoginsDatabase> database_;
  RegistryTestWorkstation* service_ = nullptr;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::shared_ptr<INorvanePersonsItem> person_;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  std::shared_ptr<INorvanePTActNode> act_;
};

class ActivityDialogRoleWalk : public ActivityDialogRights, public ::testing::WithParamInterface<TRole> {};

TEST_P(ActivityDialogRoleWalk, EveryEnabledFieldSavedOnTheOwnLoginIsAccepted) {
  const TRole& role = GetParam();
  LogIn(role);
  int32_t chosenDeveloper = kDev;
  int32_t chosenGroup = 0;
  bool seen = false;
  if (role.Reports) ReportThreeToNine();
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    seen = true;
    auto* name = FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement");
    auto* description = FindNamed<TNorvaneActivityDialogDescriptionElement>(dialog, "ActivityDescriptionElement");
    auto* group = FindNamed<TNorvaneActivityDialogGroupElement>(dialog, "ActivityGroupElement");
    auto* developer = FindNamed<TNorvaneActivityDialogDeveloperElement>(dialog, "ActivityDeveloperElement");
    ASSERT_TRUE(name && description && group && developer);
    EXPECT_EQ(name->Edit->isEnabled(), role.PlanFields);
    EXPECT_EQ(!description->Memo->isReadOnly(), role.PlanFields);
    EXPECT_EQ(group->ComboBox->isEnabled(), role.PlanFields);
    EXPECT_EQ(developer->ComboBox->isEnabled(), role.PlanFields);
    auto* update = FindNamed<TNorvaneObjectDialogButtonElement>(dialog, "UpdateStatusElement");
    EXPECT_EQ(update != nullptr, role.Reports);
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_SAVE) != nullptr, role.Reports);
    if (!role.Reports) {
      PressStdButton(dialog, B::NODStdButton_ABORT);
      return;
    }
    if (name->Edit->isEnabled()) Retype(name->Edit, QStringLiteral("Survey the quay"));
    if (!description->Memo->isReadOnly()) {
      description->Memo->setFocus();
      QTest::keyClicks(description->Memo, QStringLiteral("Depths first."));
    }
    if (group->ComboBox->isEnabled()) {
      ChooseAnother(group->ComboBox);
      chosenGroup = station_->Registry->GetActGroupsList().front()->GetActGrpId();
    }
    if (developer->ComboBox->isEnabled()) {
      ChooseAnother(developer->ComboBox);
      chosenDeveloper = NorvanePersonDialog_GetSelectedPersonId(*developer->ComboBox);
    }
    ASSERT_NE(update, nullptr);
    QTest::mouseClick(update->Button, Qt::LeftButton);
  });
  NorvaneActivityDialog_ShowEditDialog(act_, station_->Registry, person_, false);
  ASSERT_TRUE(seen);
  for (const auto& shown : messages_->Shown()) ADD_FAILURE() << shown.Text.toStdString();

  const std::string where = " FROM quillon.Activities WHERE ActId = 1;";
  EXPECT_EQ(Text("SELECT ActName" + where), role.PlanFields ? "Survey the quay" : "Survey");
  EXPECT_EQ(Text("SELECT COALESCE(Description, '')" + where), role.PlanFields ? "Depths first." : "");
  EXPECT_EQ(Text("SELECT COALESCE(ParentId, 0)" + where), std::to_string(chosenGroup));
  EXPECT_EQ(Text("SELECT DeveloperId" + where), std::to_string(chosenDeveloper));
  EXPECT_EQ(Text("SELECT TimeEst_P1::int" + where), role.Reports ? "3" : "8");
  EXPECT_EQ(Text("SELECT TimeEst_P2::int" + where), role.Reports ? "9" : "16");
  if (role.PlanFields) EXPECT_NE(chosenDeveloper, kDev);
}

INSTANTIATE_TEST_SUITE_P(Roles, ActivityDialogRoleWalk, ::testing::ValuesIn(kRoles),
                         [](const ::testing::TestParamInfo<TRole>& info) { return std::string(info.param.Name); });

// The deputy's right is taken away on another workstation while the dialog is open: the save is
// refused, the message says so (not a connection fault), the new name is taken back, and the next
// save of what is still allowed goes through.
TEST_F(ActivityDialogRights, ARefusalIsToldAsSuchTakenBackAndBlocksNoLaterSave) {
  LogIn(kRoles[2]);
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    Retype(FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement")->Edit,
           QStringLiteral("Taken over"));
    service_->Exec("UPDATE quillon.Projects SET DeputyAdministrators = '[]' WHERE PrjId = 1;", "");
    PressStdButton(dialog, B::NODStdButton_SAVE);
  });
  NorvaneActivityDialog_ShowEditDialog(act_, station_->Registry, person_, false);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  const QString text = messages_->Shown()[0].Text;
  EXPECT_TRUE(text.startsWith(QStringLiteral("You are not allowed to change this activity."))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("connection"))) << text.toStdString();
  EXPECT_EQ(act_->GetActItem()->GetActName(), "Survey");
  EXPECT_FALSE(act_->GetActItem()->GetIsUpdated());
  EXPECT_EQ(Text("SELECT ActName FROM quillon.Activities WHERE ActId = 1;"), "Survey");

  // What is still his to change is stored with the next save.
  person_->SetFirstName("Dexter");
  EXPECT_TRUE(station_->Registry->SaveToStorageBlocking());
  EXPECT_EQ(station_->Registry->LastSaveRefusal(), "");
  EXPECT_EQ(Text("SELECT FirstName FROM quillon.Persons WHERE PersonId = 4;"), "Dexter");
}

}  // namespace
}  // namespace quillon::activity_dialog_rights
