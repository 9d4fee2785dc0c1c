// The planning-board page reached from the main window over the sample portfolio: Ctrl+4, the
// "JumpToZephra..." events, a scheduler run to its end, an activity edited through its dialog and
// one created and deleted through the board's own operations.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include "core/GlobalCallbacks.h"
#include "dialogs/activity/TNorvaneActivityDialogElements.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "shell/TMainTabSelect.h"
#include "shell/support/SampleMainWindow.h"
#include "views/board/page/TZephraFrame.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/page/TZephraPageController.h"
#include "views/board/scene/NVisualPlanRules.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/board/scene/TZephraPieMenu.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "widgets/MessageService.h"
#include "widgets/TQZK_ProgressIndicator.h"

namespace quillon::test {
namespace {

// Depth-first search below Node, in tree order; Node itself is never a candidate. A child is
// tested before its own children, so an outer match wins over a nested one. Returns nullptr when
// nothing matches or Node has no child list.
std::shared_ptr<INorvanePTNode> FirstOfKind(INorvanePTNode& Node, TNorvanePTNodeType Type)
{
  TNorvanePTNodeList* children = Node.Children();
  if (children == nullptr) return nullptr;
  for (const auto& child : *children) {
    // A deleted item is skipped together with everything under it, since the descent comes later
    // in the loop. Nodes without an item are kept and searched.
    if (child == nullptr || (child->GetNodeItem() != nullptr && child->GetNodeItem()->GetIsDeleted())) continue;
    if (child->GetNodeType() == Type) return child;
    if (auto found = FirstOfKind(*child, Type)) return found;
  }
  return nullptr;
}

// Shared start of the page's tests: open the board, pick a node from the window's project tree,
// act through a key, a global callback or the scene, then read the result back from the tree
// column, the scene and the registry.
class ZephraPageFromMainWindow : public SampleMainWindowFixture {
 protected:
  // The window has to exist before the key can be sent to it. A null frame is passed on for the
  // caller to assert, because gtest's fatal assertions need a function returning void.
  TZephraFrame* OpenBoard()
  {
    OpenWindow();
    PressPageKey(*window, Qt::Key_4);
    return window->ZephraFrame();
  }
  // A project of the sample with items of most kinds: the one of its first activity.
  std::shared_ptr<INorvanePTProjectNode> BusyProject() const
  {
    // Starting from an activity means the project found has at least one that is not deleted,
    // which the tests below look up again with FirstOfKind.
    const auto act = FirstOfKind(*window->ProjectTree(), NPTNODE_ACT);
    return TZephraPageController::ProjectOf(act);
  }
};

TEST_F(ZephraPageFromMainWindow, CtrlFourShowsTheBoardWithTheTreeBesideIt)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(window->SelectedTab(), QZK_TAB_ZEPHRA);
  EXPECT_TRUE(board->isVisible());
  EXPECT_TRUE(board->TreeView()->isVisible());
  EXPECT_GT(board->TreeCtrl()->Model()->rowCount(), 0);
  // The first page shows the most interesting project of the demo user.
  EXPECT_EQ(board->ShownKind(), NPTNODE_PROJECT);
  ASSERT_NE(board->ActiveProject(), nullptr);
  EXPECT_EQ(board->ActiveProject()->GetNodeId(), board->ShownId());
  EXPECT_FALSE(board->Canvas()->VisualPlanModel()->Visuals().empty());
  EXPECT_EQ(board->HeaderText(), QString::fromStdString(board->ActiveProject()->GetProjectItem()->GetPrjName()));
}

// Event is both the callback to call and the name of the test case, so it must be unique and a
// valid gtest name. Kind picks the target node and decides whether a selected symbol is expected
// too.
struct JumpCase {
  const char* Event;
  TNorvanePTNodeType Kind;
};

class ZephraJumps : public ZephraPageFromMainWindow, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(ZephraJumps, SelectTheRowAndTheSymbol)
{
  const JumpCase& c = GetParam();
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  const auto node = FirstOfKind(*window->ProjectTree(), c.Kind);
  // A kind absent from the sample is reported as skipped, not failed; the macro also leaves the
  // test here.
  if (node == nullptr) GTEST_SKIP() << "the sample has no item of this kind";
  // Leave the page first: the event selects it again.
  ShowPage(*window, QZK_TAB_HOME, PageChangeBy::Click);
  CallGlobalCallback(c.Event, node->GetNodeId());
  // Selection is read only after the board's refresh has ended and the queued events have been
  // handled.
  board->WaitForAsyncRefresh();
  QApplication::processEvents();
  EXPECT_EQ(window->SelectedTab(), QZK_TAB_ZEPHRA);
  ASSERT_NE(board->SelectedTreeNode(), nullptr) << c.Event;
  EXPECT_TRUE(board->SelectedTreeNode()->IsSame(node)) << c.Event;
  ASSERT_NE(board->ActiveProject(), nullptr);
  EXPECT_EQ(board->ActiveProject()->GetNodeId(), TZephraPageController::ProjectOf(node)->GetNodeId());
  // This relies on the order of the enum: kinds below NPTNODE_ACT are checked for tree row and
  // project only, the others also for the symbol selected on the canvas.
  if (c.Kind >= NPTNODE_ACT) {
    const auto selected = board->Canvas()->VisualPlanModel()->GetSelectedNode();
    ASSERT_NE(selected, nullptr) << c.Event;
    EXPECT_TRUE(selected->IsSame(node)) << c.Event;
  }
}

INSTANTIATE_TEST_SUITE_P(Events, ZephraJumps,
                         ::testing::Values(JumpCase{"JumpToZephraProject", NPTNODE_PROJECT},
                                           JumpCase{"JumpToZephraGroup", NPTNODE_ACTGROUP},
                                           JumpCase{"JumpToZephraActivity", NPTNODE_ACT},
                                           JumpCase{"JumpToZephraMilestone", NPTNODE_MILESTONE},
                                           JumpCase{"JumpToZephraExtAct", NPTNODE_EXTACT},
                                           JumpCase{"JumpToZephraDiscRisk", NPTNODE_DISCRISK}),
                         [](const ::testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.Event); });

TEST_F(ZephraPageFromMainWindow, CtrlSRunsTheSchedulerToItsEnd)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_NE(board->SchedulerInstance(), nullptr);
  // The seed must be set before the key starts the run, so that the run draws from a fixed random
  // sequence.
  board->SchedulerInstance()->SetRandomSeed(7);
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  // Keeps the event loop turning while it polls, for at most 240000 ms (four minutes), and returns
  // as soon as the run is complete.
  EXPECT_TRUE(QTest::qWaitFor([&] { return board->Controller()->LastProgress() == kZephraRunComplete; }, 240000));
  // After a timeout the wait only says false; this comparison prints the progress that was
  // reached.
  EXPECT_EQ(board->Controller()->LastProgress(), kZephraRunComplete);
  EXPECT_FALSE(board->ProgressIndicator()->Active());
  EXPECT_TRUE(board->isEnabled());
}

TEST_F(ZephraPageFromMainWindow, AnActivityEditedThroughItsDialogShowsOnTheBoard)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  const auto project = BusyProject();
  ASSERT_NE(project, nullptr);
  const auto act = FirstOfKind(*project, NPTNODE_ACT);
  CallGlobalCallback("JumpToZephraActivity", act->GetNodeId());
  QApplication::processEvents();
  // TreeDblClick below is given no node, so the jump must already have selected this activity.
  ASSERT_TRUE(board->SelectedTreeNode() != nullptr && board->SelectedTreeNode()->IsSame(act));

  bool shown = false;
  // Registered before the double click, because the dialog is opened, filled in and closed within
  // that call.
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    shown = true;
    auto* name = FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement");
    ASSERT_NE(name, nullptr);
    name->Edit->setText(QStringLiteral("Edited on the board"));
    PressStdButton(dialog, TNorvaneObjectDialogStdButtons::NODStdButton_SAVE);
  });
  board->TreeDblClick();
  ASSERT_TRUE(shown);
  const auto& item = std::static_pointer_cast<INorvanePTActNode>(act)->GetActItem();
  EXPECT_EQ(item->GetActName(), "Edited on the board");
  // The new name alone would also be there after an unsaved edit; the cleared flag tells the two
  // apart.
  EXPECT_FALSE(item->GetIsUpdated()) << "saved";
  // The board's symbol stays selected and its tree row shows the new name.
  const auto selected = board->Canvas()->VisualPlanModel()->GetSelectedNode();
  ASSERT_NE(selected, nullptr);
  EXPECT_TRUE(selected->IsSame(act));
  auto* row = board->TreeCtrl()->SelectedRow();
  ASSERT_NE(row, nullptr);
  // Searched as a substring, so other text in the row's name does not matter.
  EXPECT_EQ(row->NodeName.find("Edited on the board") != std::string::npos, true) << row->NodeName;
}

TEST_F(ZephraPageFromMainWindow, AnActivityCreatedAndDeletedOnTheBoardReachesTheRegistry)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  const auto project = BusyProject();
  CallGlobalCallback("JumpToZephraProject", project->GetNodeId());
  QApplication::processEvents();
  ASSERT_NE(board->ActiveProject(), nullptr);
  auto* scene = board->Canvas()->VisualPlanModel();
  scene->SetEditMode(true);

  WhenDialogShows([](TNorvaneObjectDialog& dialog) {
    auto* name = FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement");
    ASSERT_NE(name, nullptr);
    name->Edit->setText(QStringLiteral("Made on the board"));
    PressStdButton(dialog, TNorvaneObjectDialogStdButtons::NODStdButton_CREATE);
  });
  // Calls the handler with the menu's result directly, so no pie menu has to be opened or clicked.
  scene->PieMenuClickHandler(TZephraPieMenuResult::ZephraPie_ACTIVITY);
  QApplication::processEvents();

  std::shared_ptr<INorvaneActItem> made;
  for (const auto& item : window->Registry()->GetActList())
    if (item != nullptr && item->GetActName().find("Made on the board") != std::string::npos) made = item;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetPrjId(), project->GetNodeId());
  std::shared_ptr<INorvanePTNode> node;
  // FindVisual looks up by node, so the new activity's tree node is fetched by its id first.
  ASSERT_TRUE(window->ProjectTree()->FindChild(made->GetActId(), NPTNODE_ACT, node));
  ASSERT_NE(scene->FindVisual(node.get()), nullptr) << "the board shows the new activity";

  // DeleteSelected takes no argument and works on the selection, so the new activity is selected
  // first.
  scene->SelectNode(node, false);
  scene->DeleteSelected();
  EXPECT_TRUE(made->GetIsDeleted());
  const auto reread = window->Registry()->GetActItem(made->GetActId());
  // The registry may either drop the item or keep it marked as deleted; both count.
  EXPECT_TRUE(reread == nullptr || reread->GetIsDeleted());
}

TEST_F(ZephraPageFromMainWindow, AKeyTypedOnTheFocusedBoardActsOnce)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  const auto project = BusyProject();
  CallGlobalCallback("JumpToZephraProject", project->GetNodeId());
  QApplication::processEvents();
  auto* scene = board->Canvas()->VisualPlanModel();
  scene->SetEditMode(true);
  const auto act = FirstOfKind(*project, NPTNODE_ACT);
  ASSERT_NE(act, nullptr);
  scene->SelectNode(act, false);
  window->activateWindow();
  // Qt reports a focus widget only for the active window, so activation is awaited before the
  // focus is set.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  scene->Host->setFocus();
  QApplication::processEvents();
  QWidget* focused = QApplication::focusWidget();
  ASSERT_EQ(focused, static_cast<QWidget*>(scene->Host));

  // The main window hands the key to the page, which moves the symbol; the board's view does not
  // move it a second time.
  const auto& item = std::static_pointer_cast<INorvanePTActNode>(act)->GetActItem();
  const float before = item->GetPositionX();
  QTest::keyClick(focused, Qt::Key_D, Qt::NoModifier);
  // One key press is one step of 5: from 100 the expected place is the snapped 105. A second
  // handling would step on from there towards 110 and fail.
  EXPECT_EQ(item->GetPositionX(), NVisualPlan_SnapToGrid(before + 5));

  // Delete asks once; "No" keeps the activity.
  messages->ClearShown();
  // The answer is set before the key, as the question is asked and answered while the key is
  // handled. Clearing the list first makes the count below cover this key press alone; two
  // handlers would give 2.
  messages->Answer(TQuillonMessageButton::No);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  EXPECT_EQ(messages->Shown().size(), 1u);
  EXPECT_FALSE(item->GetIsDeleted());
}

TEST_F(ZephraPageFromMainWindow, TheDownKeyOnTheFocusedTreeWalksItsRows)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTreeView* tree = board->TreeView();
  // Down needs a second top-level row to move to.
  ASSERT_GT(tree->model()->rowCount(), 1);
  tree->setFocus();
  tree->setCurrentIndex(tree->model()->index(0, 0));
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(tree));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  // The row number counts within the parent, so 1 means the second top-level row. Down gets there
  // from row 0 only while that row is collapsed; expanded, its first child would come next.
  EXPECT_EQ(tree->currentIndex().row(), 1) << "the key went to the page instead of the tree";
}

}  // namespace
}  // namespace quillon::test
