// The pages that change the plan's board, the shared lists and the scenarios, walked per role in the
// main window of the full edition, each person on their own database login with the server's
// guards: the board's symbol moves, the categories and work types on Settings, and scenario mode (create, change, clone and delete a scenario). For every role, what
// the page offers, used with keys and the mouse, is stored; what it does not offer, that role's
// login is refused by plain SQL (SQLSTATE 42501) and nothing changes.

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GlobalCallbacks.h"
#include "core/GlobalStates.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/db/DatabaseError.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RoleLoginsDatabase.h"
#include "model/tree/NorvaneProjectTree.h"
#include "settings/categories/TQuillonCategoriesSettingsFrame.h"
#include "settings/page/TQuillonSettingsFrame.h"
#include "shell/support/MainWindowFixture.h"
#include "shell/support/PageChange.h"
#include "views/board/page/TZephraFrame.h"
#include "views/board/page/TZephraIconButton.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/board/symbols/TNVisualAct.h"
#include "views/board/symbols/TNVisualClickObject.h"
#include "views/scenario/TScenarioModeScenarioFrame.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon::test::rights_per_role {
namespace {

constexpr int kPatienceMs = 60000;

// Persons after the imaginary person of every new database. Project 1 is Mia's with Dex as a
// deputy by id; project 2 is Ada's. Sam develops project 1's activity, Dev project 2's; Una has no
// role at all; Uma is a manager whose login is user-level. Each project has one milestone.
enum TPerson { kAda = 2, kMia = 3, kDex = 4, kSam = 5, kDev = 6, kUna = 7, kUma = 8 };
constexpr const char* kSeed =
    "INSERT INTO quillon.Persons(FirstName, LastName, Initials, UserName, Admin, Manager, Developer) VALUES"
    " ('Ada', 'Admin', 'AD', 'Ada', true, false, true), ('Mia', 'Manager', 'MI', 'Mia', false, true, true),"
    " ('Dex', 'Deputy', 'DX', 'Dex', false, false, true), ('Sam', 'Responsible', 'SA', 'Sam', false, false, true),"
    " ('Dev', 'Developer', 'DV', 'Dev', false, false, true), ('Una', 'User', 'UN', 'Una', false, false, false),"
    " ('Uma', 'Usermanager', 'UM', 'Uma', false, true, false);"
    "INSERT INTO quillon.Category(CategoryName) VALUES ('Ports');"
    "INSERT INTO quillon.Projects(PrjName, Administrator, DeputyAdministrators, PrjStatus, Category) VALUES"
    " ('Harbour', 3, '[4]', 2, (SELECT min(CategoryId) FROM quillon.Category)),"
    " ('Bridge', 2, '[]', 2, (SELECT min(CategoryId) FROM quillon.Category));"
    "INSERT INTO quillon.Activities(PrjId, DeveloperId, ActName, WorkTypeId, TimeEst_P1, TimeEst_P2, PositionX,"
    " PositionY) SELECT v.PrjId, v.DeveloperId, v.ActName, (SELECT min(WorkTypeId) FROM quillon.WorkType), 8, 16, 0, 0"
    "   FROM (VALUES (1, 5, 'Survey'), (2, 6, 'Deck')) AS v(PrjId, DeveloperId, ActName);"
    "INSERT INTO quillon.Milestones(PrjId, MilstoneName, Priority, Priopoint, DeadlineDate, PositionX, PositionY) VALUES"
    " (1, 'Quay', 1, true, '2027-06-01', 0, 200), (2, 'Span', 2, true, '2027-09-01', 0, 200);";

struct TRole {
  const char* Name;
  const char* User;
  int32_t Person;
  TNorvaneDataRoles Level;
  bool MovesProjectOne;   // the board's edit mode on project 1 and its symbols' drag
  bool ChangesSettings;   // categories and work types
  bool CreatesScenarios;  // the board's Scenario Mode button, and so the scenario page
};

const TRole kRoles[] = {
    {"Administrator", "Ada", kAda, NDROLE_ADMIN, true, true, true},
    {"Manager", "Mia", kMia, NDROLE_MANAGER, true, false, true},
    {"Deputy", "Dex", kDex, NDROLE_USER, true, false, false},
    {"Responsible", "Sam", kSam, NDROLE_USER, false, false, false},
    {"Developer", "Dev", kDev, NDROLE_USER, false, false, false},
    {"UserLevel", "Una", kUna, NDROLE_USER, false, false, false},
    {"UserLevelManager", "Uma", kUma, NDROLE_USER, false, false, true},
};

class RightsPerRole : public MainWindowFixture, public ::testing::WithParamInterface<TRole> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::vector<TRoleLogin> logins;
    for (const TRole& role : kRoles) logins.push_back({role.User, role.Level});
    logins_ = std::make_unique<RoleLoginsDatabase>(kSeed, logins);
  }

  void TearDown() override {
    if (logins_ != nullptr) ExpectNoMessages();
    MainWindowFixture::TearDown();
    logins_.reset();
  }

  // The role's window, logged in as the login form leaves it (its login, its person), on the page of
  // Ctrl and the digit Page; whether it opened.
  bool OpenRolesWindowOn(Qt::Key Page) {
    const TRole& role = GetParam();
    SetCurrentLogin(role.User, logins_->Name(), false);
    OpenWindowOn(logins_->ParamsOf(role.User), true,
                 [this, &role] { SetCurrentUser(window->Registry()->GetPersonsItem(role.Person)); });
    if (window == nullptr || HasFatalFailure()) return false;
    PressPageKey(*window, Page);
    return true;
  }

  // Each statement, run on the role's own login, is refused with 42501 and changes nothing.
  void ExpectRefused(const std::vector<std::string>& statements) {
    auto session = logins_->LoginAs(GetParam().User);
    for (const std::string& sql : statements) {
      SCOPED_TRACE(sql);
      try {
        session->ExecuteScript(sql);
        ADD_FAILURE() << "the server let it through";
      } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.IsRefused()) << e.SqlState() << " " << e.what();
      }
    }
  }

  // Fails the test for every message but the confirmations the walk answers with Yes (at the end of
  // every case).
  void ExpectNoMessages() const {
    for (const auto& shown : messages->Shown()) {
      if (shown.Kind != TQuillonMessageKind::Confirmation) ADD_FAILURE() << "message: " << shown.Text.toStdString();
    }
  }

  std::string Text(const std::string& sql) const { return logins_->Text(sql); }

  std::unique_ptr<RoleLoginsDatabase> logins_;
};

// The board on project 1: its edit mode is offered to those who edit the project, and a symbol
// dragged there is stored where it was dropped; for the others the edit mode stays off, the
// symbol stays where it is and their login may not move it.
TEST_P(RightsPerRole, TheBoardMovesSymbolsWhereItIsOffered) {
  const TRole& role = GetParam();
  ASSERT_TRUE(OpenRolesWindowOn(Qt::Key_4));
  TZephraFrame* board = window->ZephraFrame();
  ASSERT_NE(board, nullptr);
  std::shared_ptr<INorvanePTNode> project;
  ASSERT_TRUE(window->ProjectTree()->FindChild(1, NPTNODE_PROJECT, project));
  CallGlobalCallback("JumpToZephraProject", project->GetNodeId());
  TNVisualPlanModel* scene = board->Canvas()->VisualPlanModel();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return scene->GetActiveProject() != nullptr && scene->GetActiveProject()->GetNodeId() == project->GetNodeId(); },
      kPatienceMs));
  TZephraIconButton* edit = board->Canvas()->ViewButton(1);
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_EQ(scene->GetEditMode(), role.MovesProjectOne);

  TNVisualAct* survey = nullptr;
  for (INVisualPlanModelObject* visual : scene->Visuals()) {
    auto* act = dynamic_cast<TNVisualAct*>(visual);
    if (act != nullptr && act->ActNode->GetActItem()->GetActId() == 1) survey = act;
  }
  ASSERT_NE(survey, nullptr);
  ASSERT_TRUE(WaitForAnimationsToEnd(*board));
  ASSERT_TRUE(WaitForAnimationsToEnd(*scene));
  scene->Home();
  QWidget* viewport = scene->Host->viewport();
  const QPoint from = scene->Host->mapFromScene(survey->Body->sceneBoundingRect().center());
  ASSERT_TRUE(viewport->rect().contains(from));
  const QPoint to = from + QPoint(60, 30);
  const QPointF before = survey->GetPos();
  QTest::mousePress(viewport, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 6; ++step) {
    const QPoint over = from + (to - from) * step / 6;
    QMouseEvent move(QEvent::MouseMove, QPointF(over), viewport->mapToGlobal(QPointF(over)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    (void)QApplication::sendEvent(viewport, &move);
  }
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);

  if (!role.MovesProjectOne) {
    EXPECT_EQ(survey->GetPos(), before);
    ExpectRefused({"UPDATE quillon.Activities SET PositionX = 99, PositionY = 5 WHERE ActId = 1;",
                   "UPDATE quillon.Milestones SET PositionX = 99 WHERE MilestoneId = 1;"});
    EXPECT_EQ(Text("SELECT PositionX::int FROM quillon.Activities WHERE ActId = 1;"), "0");
    return;
  }
  const QPointF after = survey->GetPos();
  EXPECT_NE(after, before);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return Text("SELECT PositionX::int || '/' || PositionY::int FROM quillon.Activities WHERE ActId = 1;") ==
               std::to_string(int(after.x())) + "/" + std::to_string(int(after.y()));
      },
      kPatienceMs));
}

// Categories and work types on Settings: an administrator adds a category on its creation row and
// a work type with Ctrl+M, and both are stored; for everybody else the creation row is disabled,
// Ctrl+M adds nothing and their login may not add, rename or delete either.
TEST_P(RightsPerRole, SettingsChangesCategoriesAndWorkTypesWhereItIsOffered) {
  const TRole& role = GetParam();
  ASSERT_TRUE(OpenRolesWindowOn(Qt::Key_8));
  TQuillonSettingsFrame* page = window->SettingsFrame();
  ASSERT_NE(page, nullptr);
  page->SelectTab(TQuillonSettingsFrame::TTab::Categories);
  auto* categories = page->CategoriesPage();
  ASSERT_FALSE(categories->Rows().empty());
  // The creation row comes last, for those who may add.
  EXPECT_EQ(categories->Rows().back()->CategoryItem() == nullptr, role.ChangesSettings);
  for (auto* row : categories->Rows()) EXPECT_EQ(row->NameEdit()->isEnabled(), role.ChangesSettings);

  page->SelectTab(TQuillonSettingsFrame::TTab::WorkTypes);
  const std::string workTypes = "SELECT count(*) FROM quillon.WorkType;";
  const std::string before = Text(workTypes);
  QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window.get(), Qt::Key_M,
                  Qt::ControlModifier);
  if (!role.ChangesSettings) {
    EXPECT_EQ(Text(workTypes), before);
    ExpectRefused({"INSERT INTO quillon.Category(CategoryName) VALUES ('Mine');",
                   "UPDATE quillon.Category SET CategoryName = 'Mine';", "DELETE FROM quillon.Category;",
                   "INSERT INTO quillon.WorkType(WorkTypeName) VALUES ('Mine');",
                   "UPDATE quillon.WorkType SET WorkTypeName = 'Mine';"});
    EXPECT_EQ(Text("SELECT string_agg(CategoryName, ',' ORDER BY CategoryId) FROM quillon.Category;"),
              "Projects,Ports");
    return;
  }
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return Text("SELECT count(*) FROM quillon.WorkType WHERE WorkTypeName = 'New Work Type';") == "1"; },
      kPatienceMs));
  page->SelectTab(TQuillonSettingsFrame::TTab::Categories);
  QLineEdit* name = categories->Rows().back()->NameEdit();
  ASSERT_EQ(categories->Rows().back()->CategoryItem(), nullptr) << "the creation row";
  QTRY_VERIFY_WITH_TIMEOUT(name->isVisible(), kPatienceMs);
  QTest::mouseClick(name, Qt::LeftButton);
  QTest::keyClicks(name, QStringLiteral("Research"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return Text("SELECT count(*) FROM quillon.Category WHERE CategoryName = 'Research';") == "1"; },
      kPatienceMs));
}

// Scenario mode: whoever the board offers its Scenario Mode button to (administrators and managers,
// a manager on a user-level login too) makes a scenario in their own name, describes it, clones it
// and deletes the clone, all stored on their own login; everybody else gets no scenario mode, and their
// login may neither make a scenario nor change another's or its deleted items.
TEST_P(RightsPerRole, ScenarioModeIsOfferedAsTheServerAllowsIt) {
  const TRole& role = GetParam();
  ASSERT_TRUE(OpenRolesWindowOn(Qt::Key_4));
  TZephraFrame* board = window->ZephraFrame();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->TopButton(ZephraTopButtons_SCENARIO)->Opacity() == kZephraButtonEnabledOpacity,
            role.CreatesScenarios);
  bool shown = false;
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    shown = true;
    auto* nameEdit = dialog.findChild<QWidget*>(QStringLiteral("ScenarioName"))->findChild<QLineEdit*>();
    QTest::keyClicks(nameEdit, QStringLiteral("Night shift"));
    PressStdButton(dialog, TNorvaneObjectDialogStdButtons::NODStdButton_CREATE);
  });
  QTest::mouseClick(board->TopButton(ZephraTopButtons_SCENARIO), Qt::LeftButton);
  EXPECT_EQ(shown, role.CreatesScenarios);

  if (!role.CreatesScenarios) {
    EXPECT_FALSE(IsScenarioMode());
    // Somebody else's scenario, made by the database owner.
    logins_->Connect()->ExecuteScript("INSERT INTO quillon.TempScenario(CreatedBy, Name) VALUES (3, 'Mia''s');");
    const std::string own = std::to_string(role.Person);
    ExpectRefused({"INSERT INTO quillon.TempScenario(CreatedBy, Name) VALUES (" + own + ", 'Mine');",
                   "UPDATE quillon.TempScenario SET Description = 'd';", "DELETE FROM quillon.TempScenario;",
                   "INSERT INTO quillon.ScenarioDeleted(TempScenarioId, ItemType, DeletedItemId)"
                   " SELECT TempScenarioId, 0, 1 FROM quillon.TempScenario;"});
    EXPECT_EQ(Text("SELECT count(*) || '/' || min(Name) FROM quillon.TempScenario;"), "1/Mia's");
    return;
  }
  ASSERT_TRUE(IsScenarioMode());
  const int32_t made = GetScenarioLevel();
  EXPECT_EQ(Text("SELECT CreatedBy || '/' || Name FROM quillon.TempScenario WHERE TempScenarioId = " +
                 std::to_string(made) + ";"),
            std::to_string(role.Person) + "/Night shift");
  ASSERT_TRUE(QTest::qWaitFor([] { return !GetGlobalState(NorvaneGlobalState_LOADING); }, kPatienceMs));

  // The description, typed on the scenario page and left for the name with a click.
  PressPageKey(*window, Qt::Key_1);
  TScenarioModeScenarioFrame* page = window->ScenarioFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->mDescription->isEnabled());
  QTest::mouseClick(page->mDescription->viewport(), Qt::LeftButton);
  QTest::keyClicks(page->mDescription, QStringLiteral("Two crews"));
  QTest::mouseClick(page->eScenarioName, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return Text("SELECT Description FROM quillon.TempScenario WHERE TempScenarioId = " + std::to_string(made) +
                    ";") == "Two crews";
      },
      kPatienceMs));

  // A clone, then the clone deleted (the scripted answer to the confirmation is Yes).
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    auto* nameEdit = dialog.findChild<QWidget*>(QStringLiteral("ScenarioName"))->findChild<QLineEdit*>();
    nameEdit->selectAll();
    QTest::keyClicks(nameEdit, QStringLiteral("Night shift copy"));
    PressStdButton(dialog, TNorvaneObjectDialogStdButtons::NODStdButton_CREATE);
  });
  QTest::mouseClick(page->bCloneScenario, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return GetScenarioLevel() != made && IsScenarioMode(); }, kPatienceMs));
  EXPECT_EQ(Text("SELECT count(*) FROM quillon.TempScenario WHERE CreatedBy = " + std::to_string(role.Person) + ";"),
            "2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsReloading(); }, kPatienceMs));
  QTest::mouseClick(page->bDeleteScenario, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !IsScenarioMode() && !page->IsReloading(); }, kPatienceMs));
  EXPECT_EQ(Text("SELECT count(*) FROM quillon.TempScenario WHERE CreatedBy = " + std::to_string(role.Person) + ";"),
            "1");
}

INSTANTIATE_TEST_SUITE_P(EveryRole, RightsPerRole, ::testing::ValuesIn(kRoles),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test::rights_per_role
