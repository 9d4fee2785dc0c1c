// The plan-item dialogs offer each person what that person's own database login may store: an
// external activity, a risk and a checkpoint are opened by an administrator, the project's manager,
// its deputy, the item's responsible person (supervisor, risk manager, approver), another developer
// and a user-level person, each on a login of their own against PostgreSQL with the server's edit
// guards. Every control the dialog enables, changed with keys and saved, is accepted; what only
// those who edit the project may do (the responsible person, the group, Delete) is not offered to
// the responsible person alone; the others get the read-only dialog.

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
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/plan/NorvaneDiscRiskDialog.h"
#include "dialogs/plan/NorvaneExtActDialog.h"
#include "dialogs/plan/NorvaneMilestoneDialog.h"
#include "dialogs/plan/NorvaneMilestoneDialogElements.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "dialogs/support/RoleLoginDialogFixture.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RoleLoginsDatabase.h"
#include "model/tree/NorvaneProjectTree.h"
#include "support/TestDatabase.h"
#include "widgets/MessageService.h"

namespace quillon::plan_item_dialog_rights {
namespace {

using test::ChooseAnother;
using test::FindFirst;
using test::PressStdButton;
using test::Retype;
using test::WhenDialogShows;
using B = TNorvaneObjectDialogStdButtons;

// Persons after the imaginary person of every new database. Project 1, active, is Mia's with Dex as
// a deputy by id; Sam supervises its external activity, manages its risk and approves its
// checkpoint. Dev is another developer; Una has no role at all.
enum TPerson { kAda = 2, kMia = 3, kDex = 4, kSam = 5, kDev = 6, kUna = 7 };
constexpr const char* kSeed =
    "INSERT INTO quillon.Persons(FirstName, LastName, Initials, UserName, Admin, Manager, Developer) VALUES"
    " ('Ada', 'Admin', 'AD', 'Ada', true, false, true), ('Mia', 'Manager', 'MI', 'Mia', false, true, true),"
    " ('Dex', 'Deputy', 'DX', 'Dex', false, false, true), ('Sam', 'Supervisor', 'SA', 'Sam', false, false, true),"
    " ('Dev', 'Developer', 'DV', 'Dev', false, false, true), ('Una', 'User', 'UN', 'Una', false, false, false);"
    "INSERT INTO quillon.Category(CategoryName) VALUES ('Ports');"
    "INSERT INTO quillon.Projects(PrjName, Administrator, DeputyAdministrators, PrjStatus, Category) VALUES"
    " ('Harbour', 3, '[4]', 2, (SELECT min(CategoryId) FROM quillon.Category));"
    "INSERT INTO quillon.ActGroups(PrjId, GrpName) VALUES (1, 'Quay');"
    "INSERT INTO quillon.ExtActivity(PrjId, ActManager, ActName, TimeEst_P1, TimeEst_P2) VALUES"
    " (1, 5, 'Dredging', 8, 16);"
    "INSERT INTO quillon.DiscRisk(PrjId, RiskManager, DiscRiskName, RiskProbability) VALUES (1, 5, 'Storm', 20);"
    "INSERT INTO quillon.Milestones(PrjId, MilstoneName, Tollgate, TollAuthority, Priopoint) VALUES"
    " (1, 'Inspection', true, 5, false);";

struct TRole {
  const char* Name;
  const char* User;
  int32_t Person;
  TNorvaneDataRoles Level;
  bool EditsProject;  // administrator, the project's manager, its deputy
  bool Responsible;   // supervises, manages or approves every item of the plan
};

const TRole kRoles[] = {
    {"Administrator", "Ada", kAda, NDROLE_ADMIN, true, false},
    {"Manager", "Mia", kMia, NDROLE_MANAGER, true, false},
    {"Deputy", "Dex", kDex, NDROLE_USER, true, false},
    {"Responsible", "Sam", kSam, NDROLE_USER, false, true},
    {"Developer", "Dev", kDev, NDROLE_USER, false, false},
    {"UserLevel", "Una", kUna, NDROLE_USER, false, false},
};

// What one dialog shows of its item: the name field, the drop-down of the responsible person and the
// group drop-down.
struct TParts {
  QLineEdit* Name = nullptr;
  QComboBox* Person = nullptr;
  QComboBox* Group = nullptr;
};

struct TItem {
  const char* Name;
  TNorvanePTNodeType NodeType;
  const char* Table;
  const char* Where;
  const char* NameColumn;
  const char* PersonColumn;
  const char* StoredName;
  // Whether the responsible person may change their item's person and group (a checkpoint's
  // approver may: the dialog shows a checkpoint's approver and group as editable to its approver).
  bool ResponsibleAssigns;
  std::function<TParts(TNorvaneObjectDialog&)> Parts;
  std::function<void(const std::shared_ptr<INorvanePTNode>&, const std::shared_ptr<TNorvaneDataRegistry>&,
                     const std::shared_ptr<INorvanePersonsItem>&)>
      Show;
};

template <class Name, class Person, class Group>
TParts PartsOf(TNorvaneObjectDialog& dialog) {
  TParts parts;
  if (auto* name = FindFirst<Name>(dialog)) parts.Name = name->Edit;
  if (auto* person = FindFirst<Person>(dialog)) parts.Person = person->ComboBox;
  if (auto* group = FindFirst<Group>(dialog)) parts.Group = group->ComboBox;
  return parts;
}

const TItem kItems[] = {
    {"ExternalActivity", NPTNODE_EXTACT, "ExtActivity", " WHERE ExtActId = 1;", "ActName", "ActManager", "Dredging",
     false,
     PartsOf<TNorvaneExtActDialogNameElement, TNorvaneExtActDialogDeveloperElement, TNorvaneExtActDialogGroupElement>,
     [](const std::shared_ptr<INorvanePTNode>& node, const std::shared_ptr<TNorvaneDataRegistry>& store,
        const std::shared_ptr<INorvanePersonsItem>& user) {
       NorvaneExtActDialog_ShowEditDialog(std::dynamic_pointer_cast<INorvanePTExtActivityNode>(node), store, user,
                                          true);
     }},
    {"Risk", NPTNODE_DISCRISK, "DiscRisk", " WHERE DiscRiskId = 1;", "DiscRiskName", "RiskManager", "Storm", false,
     PartsOf<TNorvaneDiscRiskDialogNameElement, TNorvaneDiscRiskDialogDeveloperElement,
             TNorvaneDiscRiskDialogGroupElement>,
     [](const std::shared_ptr<INorvanePTNode>& node, const std::shared_ptr<TNorvaneDataRegistry>& store,
        const std::shared_ptr<INorvanePersonsItem>& user) {
       NorvaneDiscRiskDialog_ShowEditDialog(std::dynamic_pointer_cast<INorvanePTDiscRiskNode>(node), store, user, true);
     }},
    {"Checkpoint", NPTNODE_MILESTONE, "Milestones", " WHERE MilestoneId = 1;", "MilstoneName", "TollAuthority",
     "Inspection", true,
     PartsOf<TNorvaneMilestoneDialogNameElement, TNorvaneMilestoneDialogTollgateAuthorityElement,
             TNorvaneMilestoneDialogGroupElement>,
     [](const std::shared_ptr<INorvanePTNode>& node, const std::shared_ptr<TNorvaneDataRegistry>& store,
        const std::shared_ptr<INorvanePersonsItem>& user) {
       NorvaneMilestoneDialog_ShowEditDialog(std::dynamic_pointer_cast<INorvanePTMilestoneNode>(node), store, user,
                                             true);
     }},
};

class PlanItemDialogRights : public test::RoleLoginDialogFixture<TItem, TRole> {
 protected:
  std::string Seed() const override { return kSeed; }
  std::vector<test::TRoleLogin> Logins() const override { return test::LoginsOf(kRoles); }
};

TEST_P(PlanItemDialogRights, WhatTheDialogEnablesIsStoredOnTheOwnLogin) {
  const TItem& item = *GetParam().Item;
  const TRole& role = *GetParam().Role;
  const auto person = LogIn(role.User, role.Person);
  ASSERT_NE(person, nullptr);
  const auto tree = TNorvaneProjectTree::Create(station_->Registry);
  tree->BuildFullTree();
  std::shared_ptr<INorvanePTNode> node;
  ASSERT_TRUE(tree->FindChild(1, item.NodeType, node));

  const bool editable = role.EditsProject || role.Responsible;
  const bool assigns = role.EditsProject || (role.Responsible && item.ResponsibleAssigns);
  const std::string newName = std::string(item.StoredName) + " by " + role.User;
  std::string chosenPerson;
  bool seen = false;
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    seen = true;
    const TParts parts = item.Parts(dialog);
    ASSERT_TRUE(parts.Name && parts.Person && parts.Group);
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_SAVE) != nullptr, editable);
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_DELETE) != nullptr, role.EditsProject);
    EXPECT_EQ(parts.Name->isEnabled() && !parts.Name->isReadOnly(), editable);
    EXPECT_EQ(parts.Person->isEnabled(), assigns);
    EXPECT_EQ(parts.Group->isEnabled(), assigns);
    if (!editable) {
      PressStdButton(dialog, B::NODStdButton_ABORT);
      return;
    }
    Retype(parts.Name, QString::fromStdString(newName));
    if (parts.Person->isEnabled()) {
      ChooseAnother(parts.Person);
      chosenPerson = std::to_string(NorvanePersonDialog_GetSelectedPersonId(*parts.Person));
    }
    if (parts.Group->isEnabled()) ChooseAnother(parts.Group);
    PressStdButton(dialog, B::NODStdButton_SAVE);
  });
  item.Show(node, station_->Registry, person);
  ASSERT_TRUE(seen);
  ExpectNoMessages();

  const std::string from = std::string(" FROM quillon.") + item.Table + item.Where;
  EXPECT_EQ(Text(std::string("SELECT ") + item.NameColumn + from), editable ? newName : item.StoredName);
  EXPECT_EQ(Text(std::string("SELECT ") + item.PersonColumn + from), assigns ? chosenPerson : std::to_string(kSam));
  EXPECT_EQ(Text("SELECT COALESCE(ParentId, 0)" + from), assigns ? "1" : "0");
  station_->WaitForBackgroundWork();
}

INSTANTIATE_TEST_SUITE_P(ItemsAndRoles, PlanItemDialogRights, ::testing::ValuesIn(test::EveryRoleOn(kItems, kRoles)),
                         [](const ::testing::TestParamInfo<test::TRoleCase<TItem, TRole>>& info) {
                           return std::string(info.param.Item->Name) + "_" + info.param.Role->Name;
                         });

}  // namespace
}  // namespace quillon::plan_item_dialog_rights
