// The project, dependency, activity-group and person dialogs offer each person what that person's
// own database login may store: each is opened by an administrator, the project's manager, its
// deputy, a developer of the project's activities, another developer and a user-level person, each
// on a login of their own against PostgreSQL with the server's edit guards. Every control the
// dialog enables, changed with keys and saved, is accepted; the others get the read-only dialog.
// The plan dialogs are editable to those who edit the project; the person dialog (opened on the
// developer's row) to administrators and to that person, who may not change their own rights.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/accounts/NorvaneCurrentUser.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogCheckBoxElement.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/people/NorvanePersonDialogElements.h"
#include "dialogs/people/NorvaneUserDialogs.h"
#include "dialogs/plan/NorvaneActGroupDialog.h"
#include "dialogs/plan/NorvaneDependencyDialog.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "dialogs/plan/NorvaneProjectDialogElements.h"
#include "dialogs/plan/TNorvaneDependencyDialogElements.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "dialogs/support/RoleLoginDialogFixture.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RoleLoginsDatabase.h"
#include "model/tree/NorvaneProjectTree.h"
#include "support/TestDatabase.h"
#include "widgets/MessageService.h"

namespace quillon::plan_dialog_rights {
namespace {

using test::ChooseAnother;
using test::FindNamed;
using test::PressStdButton;
using test::Retype;
using test::WhenDialogShows;
using B = TNorvaneObjectDialogStdButtons;

// Persons after the imaginary person of every new database; Ada and Mia are the managers. Project 1,
// active, is Mia's with Dex as a deputy by id; Sam develops both of its activities, the second of which starts when the first is
// done. Dev is another developer; Una has no role at all.
enum TPerson { kAda = 2, kMia = 3, kDex = 4, kSam = 5, kDev = 6, kUna = 7 };
constexpr const char* kSeed =
    "INSERT INTO quillon.Persons(FirstName, LastName, Initials, UserName, Admin, Manager, Developer) VALUES"
    " ('Ada', 'Admin', 'AD', 'Ada', true, true, true), ('Mia', 'Manager', 'MI', 'Mia', false, true, true),"
    " ('Dex', 'Deputy', 'DX', 'Dex', false, false, true), ('Sam', 'Developer', 'SA', 'Sam', false, false, true),"
    " ('Dev', 'Developer', 'DV', 'Dev', false, false, true), ('Una', 'User', 'UN', 'Una', false, false, false);"
    "INSERT INTO quillon.Category(CategoryName) VALUES ('Ports');"
    "INSERT INTO quillon.Projects(PrjName, Administrator, DeputyAdministrators, PrjStatus, Category) VALUES"
    " ('Harbour', 3, '[4]', 2, (SELECT min(CategoryId) FROM quillon.Category));"
    "INSERT INTO quillon.ActGroups(PrjId, GrpName) VALUES (1, 'Quay');"
    "INSERT INTO quillon.Activities(PrjId, DeveloperId, ActName, TimeEst_P1, TimeEst_P2) VALUES"
    " (1, 5, 'Piling', 8, 16), (1, 5, 'Decking', 8, 16);"
    "INSERT INTO quillon.Dependencies(PrjId, SourceType, SourceActId, TargetType, TargetActId) VALUES"
    " (1, 0, 1, 1, 2);";

struct TRole {
  const char* Name;
  const char* User;
  int32_t Person;
  TNorvaneDataRoles Level;
  bool EditsProject;  // administrator, the project's manager, its deputy
  bool Administrator;
};

const TRole kRoles[] = {
    {"Administrator", "Ada", kAda, NDROLE_ADMIN, true, true},
    {"Manager", "Mia", kMia, NDROLE_MANAGER, true, false},
    {"Deputy", "Dex", kDex, NDROLE_USER, true, false},
    {"ActivityDeveloper", "Sam", kSam, NDROLE_USER, false, false},
    {"Developer", "Dev", kDev, NDROLE_USER, false, false},
    {"UserLevel", "Una", kUna, NDROLE_USER, false, false},
};

// What one session sees: its registry and person, and the project tree over them.
struct TSession {
  std::shared_ptr<TNorvaneDataRegistry> Registry;
  std::shared_ptr<TNorvaneDataModule> Module;
  std::shared_ptr<INorvanePersonsItem> User;
  std::shared_ptr<TNorvaneProjectTree> Tree;

  std::shared_ptr<INorvanePTNode> Node(TNorvanePTNodeType type, int32_t id) const {
    std::shared_ptr<INorvanePTNode> node;
    EXPECT_TRUE(Tree->FindChild(id, type, node));
    return node;
  }
};

// One dialog: who may edit it, how it is opened, what is changed in it with keys when it is
// editable (after checking which parts are enabled), and the stored values that show the change.
struct TDialogCase {
  const char* Name;
  std::function<bool(const TRole&)> Editable;
  std::function<void(const TSession&)> Show;
  // Checks the enabled parts and changes what is enabled; answers the expected stored values.
  std::function<std::vector<std::string>(TNorvaneObjectDialog&, const TRole&, bool editable)> Walk;
  std::vector<std::string> Queries;
  std::vector<std::string> Before;
};

bool EditsProject(const TRole& role) { return role.EditsProject; }

const TDialogCase kDialogs[] = {
    {"Project", EditsProject,
     [](const TSession& s) {
       NorvaneProjectDialog_ShowEditDialog(
           std::dynamic_pointer_cast<INorvanePTProjectNode>(s.Node(NPTNODE_PROJECT, 1)), s.Registry, s.User, true);
     },
     [](TNorvaneObjectDialog& dialog, const TRole& role, bool editable) -> std::vector<std::string> {
       auto* name = FindNamed<TNorvaneProjectDialogNameElement>(dialog, "ProjectName");
       auto* manager = FindNamed<TNorvaneProjectDialogDeveloperElement>(dialog, "ProjectManager");
       auto* status = FindNamed<TNorvaneProjectDialogStatusElement>(dialog, "ProjectStatus");
       EXPECT_TRUE(name && manager && status);
       if (!name || !manager || !status) return {};
       EXPECT_EQ(name->Edit->isEnabled(), editable);
       EXPECT_EQ(manager->ComboBox->isEnabled(), editable);
       EXPECT_EQ(status->ComboBox->isEnabled(), editable);
       if (!editable) return {};
       const std::string newName = std::string("Harbour by ") + role.User;
       Retype(name->Edit, QString::fromStdString(newName));
       ChooseAnother(status->ComboBox);
       // The manager hands the project on; the deputy, still listed, keeps it.
       ChooseAnother(manager->ComboBox);
       return {newName, std::to_string(NorvanePersonDialog_GetSelectedPersonId(*manager->ComboBox)),
               std::to_string(status->ComboBox->currentIndex())};
     },
     {"SELECT PrjName FROM quillon.Projects WHERE PrjId = 1;",
      "SELECT Administrator FROM quillon.Projects WHERE PrjId = 1;",
      "SELECT PrjStatus FROM quillon.Projects WHERE PrjId = 1;"},
     {"Harbour", "3", "2"}},
    {"Dependency", EditsProject,
     [](const TSession& s) {
       const auto target = std::dynamic_pointer_cast<INorvanePTDependentNode>(s.Node(NPTNODE_ACT, 2));
       ASSERT_TRUE(target && target->TargetDependenciesList().size() == 1);
       NorvaneDependencyDialog_ShowEditDialog(target->TargetDependenciesList().front(), s.Registry, s.User.get(),
                                              true);
     },
     [](TNorvaneObjectDialog& dialog, const TRole&, bool editable) -> std::vector<std::string> {
       auto* target = FindNamed<TNorvaneDependencyDialogOffsetElement>(dialog, "TargetOffset");
       auto* source = FindNamed<TNorvaneDependencyDialogOffsetElement>(dialog, "SourceOffset");
       EXPECT_TRUE(target && source);
       if (!target || !source) return {};
       EXPECT_EQ(target->Edit->isEnabled(), editable);
       EXPECT_EQ(source->Edit->isEnabled(), editable);
       if (!editable) return {};
       Retype(target->Edit, QStringLiteral("5"));
       QTest::keyClick(target->Edit, Qt::Key_Tab);
       return {"5"};
     },
     {"SELECT round(TargetOffset)::integer FROM quillon.Dependencies WHERE DependencyId = 1;"},
     {"0"}},
    {"ActivityGroup", EditsProject,
     [](const TSession& s) {
       NorvaneActGroupDialog_ShowEditDialog(s.Node(NPTNODE_ACTGROUP, 1), s.Registry, s.User, true);
     },
     [](TNorvaneObjectDialog& dialog, const TRole& role, bool editable) -> std::vector<std::string> {
       auto* name = FindNamed<QWidget>(dialog, "NameElement");
       auto* prefix = FindNamed<QWidget>(dialog, "PrefixElement");
       EXPECT_TRUE(name && prefix);
       if (!name || !prefix) return {};
       auto* nameEdit = name->findChild<QLineEdit*>();
       auto* prefixEdit = prefix->findChild<QLineEdit*>();
       EXPECT_TRUE(nameEdit && prefixEdit);
       if (!nameEdit || !prefixEdit) return {};
       EXPECT_EQ(nameEdit->isEnabled(), editable);
       EXPECT_EQ(prefixEdit->isEnabled(), editable);
       if (!editable) return {};
       const std::string newName = std::string("Quay by ") + role.User;
       Retype(nameEdit, QString::fromStdString(newName));
       Retype(prefixEdit, QStringLiteral("Q"));
       return {newName, "Q"};
     },
     {"SELECT GrpName FROM quillon.ActGroups WHERE ActGrpId = 1;",
      "SELECT COALESCE(Prefix, '') FROM quillon.ActGroups WHERE ActGrpId = 1;"},
     {"Quay", ""}},
    {"PersonOfTheDeveloper", [](const TRole& role) { return role.Administrator || role.Person == kSam; },
     [](const TSession& s) {
       NorvanePersonDialog_ShowEditDialog(s.Registry->GetPersonsItem(kSam), *s.Registry, s.Module, s.User);
     },
     [](TNorvaneObjectDialog& dialog, const TRole& role, bool editable) -> std::vector<std::string> {
       auto* last = FindNamed<TNorvanePersonDialogLastNameElement>(dialog, "LastName");
       auto* team = FindNamed<TNorvaneObjectDialogCheckBoxElement>(dialog, "Team");
       auto* manager = FindNamed<TNorvaneObjectDialogCheckBoxElement>(dialog, "Manager");
       auto* regular = FindNamed<TNorvaneObjectDialogCheckBoxElement>(dialog, "Regular");
       auto* cost = FindNamed<TNorvanePersonDialogCostElement>(dialog, "Cost");
       EXPECT_TRUE(last && team && manager && regular && cost);
       if (!last || !team || !manager || !regular || !cost) return {};
       EXPECT_EQ(last->Edit->isEnabled(), editable);
       EXPECT_EQ(team->CheckBox->isEnabled(), editable);
       // Rights and rate are an administrator's; Regular opens projects to every regular developer.
       EXPECT_EQ(manager->CheckBox->isEnabled(), role.Administrator);
       EXPECT_EQ(regular->CheckBox->isEnabled(), role.Administrator);
       EXPECT_EQ(cost->ComboBox->isEnabled(), role.Administrator);
       if (!editable) return {};
       const std::string newName = std::string("Developer by ") + role.User;
       Retype(last->Edit, QString::fromStdString(newName));
       for (const char* flag : {"Team", "Vacant", "Regular", "Manager"}) {
         QCheckBox* box = FindNamed<TNorvaneObjectDialogCheckBoxElement>(dialog, flag)->CheckBox;
         if (!box->isEnabled()) continue;
         box->setFocus();
         QTest::keyClick(box, Qt::Key_Space);
       }
       // Sam is a regular developer; each enabled box is turned over.
       return {newName, "true", "true", role.Administrator ? "false" : "true", role.Administrator ? "true" : "false"};
     },
     {"SELECT LastName FROM quillon.Persons WHERE PersonId = 5;",
      "SELECT Team::text FROM quillon.Persons WHERE PersonId = 5;",
      "SELECT Vacant::text FROM quillon.Persons WHERE PersonId = 5;",
      "SELECT Regular::text FROM quillon.Persons WHERE PersonId = 5;",
      "SELECT Manager::text FROM quillon.Persons WHERE PersonId = 5;"},
     {"Developer", "false", "false", "true", "false"}},
};

class PlanDialogRights : public test::RoleLoginDialogFixture<TDialogCase, TRole> {
 protected:
  std::string Seed() const override { return kSeed; }
  std::vector<test::TRoleLogin> Logins() const override { return test::LoginsOf(kRoles); }
};

TEST_P(PlanDialogRights, WhatTheDialogEnablesIsStoredOnTheOwnLogin) {
  const TDialogCase& item = *GetParam().Item;
  const TRole& role = *GetParam().Role;
  TSession session{nullptr, nullptr, LogIn(role.User, role.Person), nullptr};
  ASSERT_NE(session.User, nullptr);
  session.Registry = station_->Registry;
  session.Module = station_->Module;
  session.Tree = TNorvaneProjectTree::Create(station_->Registry);
  session.Tree->BuildFullTree();

  const bool editable = item.Editable(role);
  std::vector<std::string> expected = item.Before;
  bool seen = false;
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    seen = true;
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_SAVE) != nullptr, editable);
    if (editable) {
      expected = item.Walk(dialog, role, true);
      PressStdButton(dialog, B::NODStdButton_SAVE);
    } else {
      EXPECT_TRUE(test::ChangeableEditorNames(dialog).empty());
      item.Walk(dialog, role, false);
      PressStdButton(dialog, B::NODStdButton_ABORT);
    }
  });
  item.Show(session);
  ASSERT_TRUE(seen);
  ExpectNoMessages();

  ASSERT_EQ(expected.size(), item.Queries.size());
  for (size_t i = 0; i < item.Queries.size(); ++i) {
    EXPECT_EQ(Text(item.Queries[i]), expected[i]) << item.Queries[i];
  }
  station_->WaitForBackgroundWork();
}

INSTANTIATE_TEST_SUITE_P(DialogsAndRoles, PlanDialogRights, ::testing::ValuesIn(test::EveryRoleOn(kDialogs, kRoles)),
                         [](const ::testing::TestParamInfo<test::TRoleCase<TDialogCase, TRole>>& info) {
                           return std::string(info.param.Item->Name) + "_" + info.param.Role->Name;
                         });

}  // namespace
}  // namespace quillon::plan_dialog_rights
