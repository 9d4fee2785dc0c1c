// Scenario mode reached from the main window over the sample portfolio: the planning board's
// Scenario Mode button leads to the new-scenario dialog when no scenario exists, tab 0 then shows
// the scenario page with the new scenario, and leaving scenario mode brings the home page back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QLineEdit>
#include <QTest>

#include "core/GlobalStates.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "shell/TMainTabSelect.h"
#include "views/home/TQuillonHomeFrame.h"
#include "shell/support/SampleMainWindow.h"
#include "model/work/TNorvaneFutureData.h"
#include "views/board/page/TZephraFrame.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "widgets/TQZK_ProgressIndicator.h"
#include "views/scenario/ScenarioModeChangeList.h"
#include "views/scenario/TScenarioModeOpenFrame_ScenarioGridHandler.h"
#include "views/scenario/TScenarioModeScenarioFrame.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon::test {
namespace {

class ScenarioFromMainWindow : public SampleMainWindowFixture {
 protected:
  void TearDown() override
  {
    SetScenarioLevel(0);
    SampleMainWindowFixture::TearDown();
  }
  TZephraFrame* OpenBoard()
  {
    OpenWindow();
    PressPageKey(*window, Qt::Key_4);
    return window->ZephraFrame();
  }
};

TEST_F(ScenarioFromMainWindow, TheBoardButtonCreatesAScenarioAndTabZeroShowsItsPage)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  // No scenario yet: the button leads to the new-scenario dialog.
  for (const auto& scenario : window->Registry()->GetTempScenarioList()) window->Registry()->DeleteTempScenarioItem(scenario);
  ASSERT_EQ(board->TopButton(ZephraTopButtons_SCENARIO)->Opacity(), kZephraButtonEnabledOpacity) << "the demo user is a manager";

  bool dialogShown = false;
  WhenDialogShows([&dialogShown](TNorvaneObjectDialog& dialog) {
    dialogShown = true;
    dialog.findChild<QWidget*>(QStringLiteral("ScenarioName"))->findChild<QLineEdit*>()->setText(QStringLiteral("Night shift"));
    PressStdButton(dialog, TNorvaneObjectDialogStdButtons::NODStdButton_CREATE);
  });
  board->TopButtonClick(ZephraTopButtons_SCENARIO);
  ASSERT_TRUE(dialogShown);
  ASSERT_TRUE(IsScenarioMode());
  EXPECT_EQ(window->Registry()->GetTempScenarioItem(GetScenarioLevel())->GetName(), "Night shift");

  // Entering scenario mode reloads in the background; the tab bar takes no page change meanwhile,
  // and a user's key waits for that as well.
  ASSERT_TRUE(QTest::qWaitFor([] { return !GetGlobalState(NorvaneGlobalState_LOADING); }, 30000));
  PressPageKey(*window, Qt::Key_1);
  TScenarioModeScenarioFrame* page = window->ScenarioFrame();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(page->eScenarioName->text(), QStringLiteral("Night shift"));
  EXPECT_EQ(page->lbChangedElements->topLevelItemCount(), 0);
  EXPECT_GE(page->GridHandler()->rowCount(), 1);

  // Leaving scenario mode from the page (Yes is the scripted answer) brings the home page back.
  page->bExitScenarioClick();
  EXPECT_FALSE(IsScenarioMode());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsReloading(); }, 30000));
  EXPECT_FALSE(page->isVisible());
  ASSERT_NE(window->HomeFrame(), nullptr);
  EXPECT_TRUE(window->HomeFrame()->isVisible());
}

enum class TBoardUser { Manager, ManagerInDemoEdition, Developer };

struct TButtonCase {
  const char* Name;
  TBoardUser User;
  bool Enabled;
};

class ScenarioButtonOnTheBoard : public ScenarioFromMainWindow, public ::testing::WithParamInterface<TButtonCase> {};

TEST_P(ScenarioButtonOnTheBoard, IsOfferedToManagersOutsideTheDemoEditionOnly)
{
  const TButtonCase& c = GetParam();
  OpenWindow();
  if (c.User == TBoardUser::ManagerInDemoEdition) window->SetDemoEdition([](int) {});
  if (c.User == TBoardUser::Developer) {
    for (const auto& p : window->Registry()->GetPersonsList())
      if (!p->GetAdmin() && !p->GetManager() && !p->GetIsDeleted()) {
        SetCurrentUser(p);
        break;
      }
  }
  PressPageKey(*window, Qt::Key_4);
  TZephraFrame* board = window->ZephraFrame();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->TopButton(ZephraTopButtons_SCENARIO)->Opacity() == kZephraButtonEnabledOpacity, c.Enabled);
  if (!c.Enabled) {
    // Even reached without the button, the board's action opens nothing and changes nothing.
    const int opened = DialogsOpened();
    board->TopButtonClick(ZephraTopButtons_SCENARIO);
    EXPECT_EQ(DialogsOpened(), opened);
    EXPECT_FALSE(IsScenarioMode());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScenarioButtonOnTheBoard,
                         ::testing::Values(TButtonCase{"Manager", TBoardUser::Manager, true},
                                           TButtonCase{"ManagerInDemoEdition", TBoardUser::ManagerInDemoEdition, false},
                                           TButtonCase{"Developer", TBoardUser::Developer, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScenarioFromMainWindow, TheSampleScenarioShowsItsChangesOnTheScenarioPage)
{
  OpenWindow();
  const auto sample = window->Registry()->GetTempScenarioList().front();
  SetScenarioLevel(sample->GetTempScenarioId());
  ASSERT_TRUE(window->Registry()->UpdateFromStorage(false));
  // Away from tab 0 and back: the page is made on the first selection in scenario mode.
  ShowPage(*window, QZK_TAB_KALENDAR, PageChangeBy::Click);
  ShowPage(*window, QZK_TAB_HOME, PageChangeBy::Click);
  TScenarioModeScenarioFrame* page = window->ScenarioFrame();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->eScenarioName->text(), QStringLiteral("Second firmware engineer"));
  EXPECT_EQ(page->lbChangedElements->topLevelItemCount(), 2);
  // The whole window, for a look at the page in place, when a folder for pictures is named.
  if (const QByteArray folder = qgetenv("QUILLON_DIALOG_SHOTS"); !folder.isEmpty())
    window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/scenario_main_window.png"));
}

// Ctrl+R on the scenario page follows the reload rule as every page does: the tree the pages share
// keeps its nodes, which take the registry's new rows, so a node the board holds stays the tree's
// and the board's tree keeps its selection.
TEST_F(ScenarioFromMainWindow, CtrlROnTheScenarioPageKeepsTheTreesNodesAndTheBoardsSelection)
{
  OpenWindow();
  SetScenarioLevel(window->Registry()->GetTempScenarioList().front()->GetTempScenarioId());
  ASSERT_TRUE(window->Registry()->UpdateFromStorage(false));
  PressPageKey(*window, Qt::Key_4);
  TZephraFrame* board = window->ZephraFrame();
  ASSERT_NE(board, nullptr);
  std::shared_ptr<INorvanePTNode> held;
  int32_t actId = 0;
  for (const auto& act : window->Registry()->GetActList())
    if (!act->GetIsDeleted() && window->ProjectTree()->FindChild(act->GetActId(), NPTNODE_ACT, held)) {
      actId = act->GetActId();
      break;
    }
  ASSERT_NE(actId, 0);
  board->UpdateTreeAndSelectThing(NPTNODE_ACT, actId);
  ASSERT_TRUE(board->SelectedTreeNode() != nullptr && board->SelectedTreeNode()->IsSame(held));

  PressPageKey(*window, Qt::Key_1);
  TScenarioModeScenarioFrame* page = window->ScenarioFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->isVisible());
  const uint64_t generation = window->Registry()->GetRowsGeneration();
  QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window.get(), Qt::Key_R,
                  Qt::ControlModifier);
  ASSERT_TRUE(page->IsReloading()) << "Ctrl+R started a reload";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsReloading(); }, 60000));
  EXPECT_GT(window->Registry()->GetRowsGeneration(), generation);

  std::shared_ptr<INorvanePTNode> found;
  ASSERT_TRUE(window->ProjectTree()->FindChild(actId, NPTNODE_ACT, found));
  EXPECT_EQ(found, held) << "the tree kept its node";
  EXPECT_EQ(held->GetNodeItem(), std::static_pointer_cast<INorvaneDataItem>(window->Registry()->GetActItem(actId)))
      << "the node holds the registry's new row";
  PressPageKey(*window, Qt::Key_4);
  ASSERT_NE(board->SelectedTreeNode(), nullptr);
  EXPECT_TRUE(board->SelectedTreeNode()->IsSame(held)) << "the board's tree kept its selection";
}

TEST_F(ScenarioFromMainWindow, CtrlSOnTheScenarioPageStoresTheScenariosPlannedWork)
{
  OpenWindow();
  const int32_t level = window->Registry()->GetTempScenarioList().front()->GetTempScenarioId();
  SetScenarioLevel(level);
  ASSERT_TRUE(window->Registry()->UpdateFromStorage(false));
  ShowPage(*window, QZK_TAB_KALENDAR, PageChangeBy::Click);
  ShowPage(*window, QZK_TAB_HOME, PageChangeBy::Click);
  TScenarioModeScenarioFrame* page = window->ScenarioFrame();
  ASSERT_NE(page, nullptr);
  TNorvaneTimeDataReferenceArray before;
  ASSERT_TRUE(window->Registry()->GetFutureData()->GetReferenceArray(level, before));
  EXPECT_TRUE(before.empty()) << "the sample stores no planned work for its scenario";

  page->HandleShortCut(QStringLiteral("Ctrl+S"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return page->LastProgress() == 999999; }, 240000));
  EXPECT_EQ(page->LastProgress(), 999999);
  EXPECT_FALSE(page->MonteCarloProgressIndicator->Active());
  // The expected pass's planned work of the scenario level is stored by a queued job.
  TNorvaneTimeDataReferenceArray stored;
  bool read = true;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        read = read && window->Registry()->GetFutureData()->GetReferenceArray(level, stored);
        return !read || !stored.empty();
      },
      kSettleDeadlineMs));
  ASSERT_TRUE(read);
  EXPECT_FALSE(stored.empty());
}


// Leaving scenario mode from its page, the board shows the main plan again: the project the
// scenario renamed under its main name, in the header as on the board, and an activity whose
// renaming was taken back with "Delete Change" as the main plan has it.
TEST_F(ScenarioFromMainWindow, AfterExitTheBoardShowsTheMainPlan)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([] { return !GetGlobalState(NorvaneGlobalState_LOADING); }, 60000));
  const auto shown = board->ActiveProject();
  ASSERT_NE(shown, nullptr) << "the board opens on a project";
  const int32_t projectId = shown->GetNodeId();
  const std::string projectName = window->Registry()->GetProjectsItem(projectId)->GetPrjName();
  std::shared_ptr<INorvaneActItem> act;
  for (const auto& candidate : window->Registry()->GetActList())
    if (candidate && !candidate->GetIsDeleted() && candidate->GetPrjId() == projectId) act = candidate;
  ASSERT_NE(act, nullptr);
  const int32_t actId = act->GetActId();
  const std::string actName = act->GetActName();

  // In the sample's scenario, the project and the activity are renamed, as their dialogs would.
  const int32_t level = window->Registry()->GetTempScenarioList().front()->GetTempScenarioId();
  SetScenarioLevel(level);
  ASSERT_TRUE(window->Registry()->UpdateFromStorage(false));
  window->Registry()->GetProjectsItem(projectId)->SetPrjName("Scenario project");
  window->Registry()->GetActItem(actId)->SetActName("Scenario activity");
  ASSERT_TRUE(window->Registry()->SaveToStorageBlocking());
  QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window.get(), Qt::Key_R,
                  Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsReloading() && !GetGlobalState(NorvaneGlobalState_LOADING); }, 60000));
  EXPECT_EQ(board->HeaderText(), QStringLiteral("Scenario project")) << "a reload names the scenario's project";

  // The scenario page: the activity's change is deleted, then scenario mode is left.
  PressPageKey(*window, Qt::Key_1);
  TScenarioModeScenarioFrame* page = window->ScenarioFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->isVisible());
  const auto& changes = page->lbChangedElements->Changes();
  int row = -1;
  for (size_t i = 0; i < changes.size(); ++i)
    if (changes[i].Element == window->Registry()->GetActItem(actId)) row = int(i);
  ASSERT_GE(row, 0) << "the activity's renaming is a change";
  QTreeWidgetItem* item = page->lbChangedElements->topLevelItem(row);
  page->lbChangedElements->scrollToItem(item);
  QTest::mouseClick(page->lbChangedElements->viewport(), Qt::LeftButton, {},
                    page->lbChangedElements->visualItemRect(item).center());
  ASSERT_TRUE(page->bDeleteChange->isEnabled());
  QTest::mouseClick(page->bDeleteChange, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsReloading() && !GetGlobalState(NorvaneGlobalState_LOADING); }, 60000));
  QTest::mouseClick(page->bExitScenario, Qt::LeftButton);
  EXPECT_FALSE(IsScenarioMode());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsReloading() && !GetGlobalState(NorvaneGlobalState_LOADING); }, 60000));

  PressPageKey(*window, Qt::Key_4);
  ASSERT_TRUE(board->isVisible());
  // The board brings itself up to date after it was shown, on a thread of its own.
  EXPECT_TRUE(QTest::qWaitFor([&] { return board->HeaderText() == QString::fromStdString(projectName); }, 60000))
      << board->HeaderText().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && !GetGlobalState(NorvaneGlobalState_LOADING); }, 60000));
  ASSERT_NE(board->ActiveProject(), nullptr);
  EXPECT_EQ(board->ActiveProject()->GetProjectItem()->GetPrjName(), projectName);
  std::shared_ptr<INorvanePTNode> actNode;
  ASSERT_TRUE(window->ProjectTree()->FindChild(actId, NPTNODE_ACT, actNode));
  EXPECT_NE(board->Canvas()->VisualPlanModel()->FindVisual(actNode.get()), nullptr)
      << "the board's symbol is the tree's node of the activity";
  const auto* shownAct = dynamic_cast<const INorvaneActItem*>(actNode->GetNodeItem().get());
  ASSERT_NE(shownAct, nullptr);
  EXPECT_EQ(shownAct->GetActName(), actName);
}

}  // namespace
}  // namespace quillon::test
