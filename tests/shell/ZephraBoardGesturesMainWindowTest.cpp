// The planning board's mouse gestures from the main window over the sample portfolio, with real
// mouse and drag events on the board's view: the dotted connection band that follows the pointer
// and snaps to the node under it, a tree row dropped on the board that becomes a new item after
// its dialog, and a symbol dragged with the right button onto a dependency bar.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QGraphicsLineItem>
#include <QMimeData>
#include <QTest>

#include <cmath>
#include <string>
#include <typeinfo>

#include "core/GlobalCallbacks.h"
#include "dialogs/activity/TNorvaneActivityDialogElements.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "shell/support/SampleMainWindow.h"
#include "views/board/page/TZephraFrame.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/page/TZephraPageController.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/board/symbols/NVisualNodeEnd.h"
#include "views/board/symbols/TNVisualAct.h"
#include "views/board/symbols/TNVisualClickObject.h"
#include "views/board/symbols/TNVisualConnectionPoint.h"
#include "views/board/symbols/TNVisualDependency.h"

namespace quillon::test {
namespace {

std::shared_ptr<INorvanePTNode> BoardFirstOfKind(INorvanePTNode& Node, TNorvanePTNodeType Type)
{
  TNorvanePTNodeList* children = Node.Children();
  if (children == nullptr) return nullptr;
  for (const auto& child : *children) {
    if (child == nullptr || (child->GetNodeItem() != nullptr && child->GetNodeItem()->GetIsDeleted())) continue;
    if (child->GetNodeType() == Type) return child;
    if (auto found = BoardFirstOfKind(*child, Type)) return found;
  }
  return nullptr;
}

class BoardGestures : public SampleMainWindowFixture {
 protected:
  // The board on the project of the sample's first activity, in edit mode.
  TNVisualPlanModel* OpenBoardInEditMode()
  {
    OpenWindow();
    PressPageKey(*window, Qt::Key_4);
    board = window->ZephraFrame();
    if (board == nullptr) return nullptr;
    const auto project = TZephraPageController::ProjectOf(BoardFirstOfKind(*window->ProjectTree(), NPTNODE_ACT));
    CallGlobalCallback("JumpToZephraProject", project->GetNodeId());
    QApplication::processEvents();
    scene = board->Canvas()->VisualPlanModel();
    scene->SetEditMode(true);
    return scene;
  }
  std::vector<TNVisualAct*> Activities() const
  {
    std::vector<TNVisualAct*> acts;
    for (INVisualPlanModelObject* visual : scene->Visuals())
      if (auto* act = dynamic_cast<TNVisualAct*>(visual)) acts.push_back(act);
    return acts;
  }
  QWidget* Viewport() const { return scene->Host->viewport(); }
  // The whole project in view, once the jump's pan and the page's own animations have come to rest:
  // nothing moves the view after this.
  void HomeAndSettle()
  {
    ASSERT_TRUE(WaitForAnimationsToEnd(*board));
    ASSERT_TRUE(WaitForAnimationsToEnd(*scene));
    scene->Home();
  }
  QPoint ViewPoint(QPointF ScenePoint) const { return scene->Host->mapFromScene(ScenePoint); }
  QPointF ScenePoint(QPoint ViewPoint) const { return scene->Host->mapToScene(ViewPoint); }
  QPointF Centre(INVisualPlanModelObject* Visual) const { return Visual->GraphicsObject()->sceneBoundingRect().center(); }
  // The middle of an activity's symbol (its label lies beside it).
  QPointF BodyCentre(TNVisualAct* Act) const { return Act->Body->sceneBoundingRect().center(); }
  // A point of the view over bare paper.
  QPoint EmptyPoint() const
  {
    for (int y = 40; y < Viewport()->height(); y += 7)
      for (int x = 40; x < Viewport()->width(); x += 7)
        if (scene->Host->items(QPoint(x, y)).isEmpty()) return QPoint(x, y);
    return {};
  }

  TZephraFrame* board = nullptr;
  TNVisualPlanModel* scene = nullptr;
};

// A click on an activity's bottom point starts a connection: the band follows the pointer over the
// paper and snaps to the top point of another activity under the pointer.
TEST_F(BoardGestures, TheConnectionBandFollowsThePointerAndSnapsToAHoveredNode)
{
  ASSERT_NE(OpenBoardInEditMode(), nullptr);
  const std::vector<TNVisualAct*> acts = Activities();
  ASSERT_GE(acts.size(), 2U);
  TNVisualAct* from = acts[0];
  TNVisualAct* to = acts[1];
  HomeAndSettle();

  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, ViewPoint(BodyCentre(from)));
  ASSERT_TRUE(from->GetSelectedStatus(false));
  ASSERT_TRUE(from->BottomConnectionPoint->isVisible());
  const QPoint point = ViewPoint(from->BottomConnectionPoint->sceneBoundingRect().center());
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, point);
  ASSERT_TRUE(scene->ConnectionMode) << [&] {
    std::string under;
    for (QGraphicsItem* item : scene->Host->items(point)) under += std::string(typeid(*item).name()) + " ";
    return under;
  }();
  ASSERT_TRUE(scene->LineIndicator()->isVisible());

  // Over the paper, away from every symbol: the band's end is the pointer.
  QPoint empty;
  for (int y = 5; y < Viewport()->height() && empty.isNull(); y += 7)
    for (int x = 5; x < Viewport()->width() && empty.isNull(); x += 7)
      if (scene->Host->items(QPoint(x, y)).isEmpty()) empty = QPoint(x, y);
  ASSERT_FALSE(empty.isNull());
  QTest::mouseMove(Viewport(), empty);
  const QPointF pointer = ScenePoint(empty);
  EXPECT_NEAR(scene->LineIndicator()->line().p2().x(), pointer.x(), 1.0);
  EXPECT_NEAR(scene->LineIndicator()->line().p2().y(), pointer.y(), 1.0);

  // Over the other activity: the band's end is that activity's top point, wherever on it the pointer is.
  QPointF end;
  bool done = false;
  ASSERT_TRUE(NVisualPlan_NodeEnd(*to->GetNode(), TNVisualPlanModel_ConnectionStartType::NVPMConnection_TARGET,
                                  scene->GetStyleSettings(), end, done));
  end += QPointF(scene->CenterX, scene->CenterY);
  for (QPoint offset : {QPoint(0, 0), QPoint(3, 2)}) {
    QTest::mouseMove(Viewport(), ViewPoint(BodyCentre(to)) + offset);
    EXPECT_NEAR(scene->LineIndicator()->line().p2().x(), end.x(), 0.5) << offset.x();
    EXPECT_NEAR(scene->LineIndicator()->line().p2().y(), end.y(), 0.5) << offset.x();
  }
  QTest::keyClick(Viewport(), Qt::Key_Escape);
}


// A tree row dragged onto the board: activities, milestones, external activities and risks are
// taken as copies, other rows not; the drop opens the create dialog of the row's kind, and the new
// item stands at the drop point on the 5-unit grid.
TEST_F(BoardGestures, ATreeActivityDroppedOnTheBoardBecomesANewItemAtTheDropPoint)
{
  ASSERT_NE(OpenBoardInEditMode(), nullptr);
  const auto project = scene->GetActiveProject();
  ASSERT_NE(project, nullptr);
  const auto act = BoardFirstOfKind(*project, NPTNODE_ACT);
  ASSERT_NE(act, nullptr);
  const QPoint at = EmptyPoint();
  ASSERT_FALSE(at.isNull());
  const Qt::DropActions offered = Qt::MoveAction | Qt::CopyAction;

  struct RowCase {
    const char* What;
    std::shared_ptr<INorvanePTNode> Node;
    bool EditMode;
    bool Taken;
  };
  for (const RowCase& c : {RowCase{"a project", project, true, false}, RowCase{"in view mode", act, false, false},
                           RowCase{"an activity", act, true, true}}) {
    scene->SetEditMode(c.EditMode);
    std::unique_ptr<QMimeData> mime(TZephraFrame::TreeRowMimeData(*c.Node));
    QDragEnterEvent enter(at, offered, mime.get(), Qt::LeftButton, Qt::NoModifier);
    (void)QApplication::sendEvent(Viewport(), &enter);
    EXPECT_EQ(enter.isAccepted(), c.Taken) << c.What;
    if (c.Taken) {
      EXPECT_EQ(enter.dropAction(), Qt::CopyAction) << c.What;
    }
  }

  bool shown = false;
  WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    shown = true;
    auto* name = FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement");
    ASSERT_NE(name, nullptr);
    name->Edit->setText(QStringLiteral("Copied from the tree"));
    PressStdButton(dialog, TNorvaneObjectDialogStdButtons::NODStdButton_CREATE);
  });
  std::unique_ptr<QMimeData> mime(TZephraFrame::TreeRowMimeData(*act));
  QDragMoveEvent move(at, offered, mime.get(), Qt::LeftButton, Qt::NoModifier);
  (void)QApplication::sendEvent(Viewport(), &move);
  ASSERT_TRUE(move.isAccepted());
  const QPointF dropped = ScenePoint(at);
  QDropEvent drop(QPointF(at), offered, mime.get(), Qt::LeftButton, Qt::NoModifier);
  (void)QApplication::sendEvent(Viewport(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_FALSE(shown) << "the dialog opens after the drop has returned";
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, 10000));
  QApplication::processEvents();

  std::shared_ptr<INorvaneActItem> made;
  for (const auto& item : window->Registry()->GetActList())
    if (item != nullptr && item->GetActName().find("Copied from the tree") != std::string::npos) made = item;
  ASSERT_NE(made, nullptr);
  const auto grid = [](double Value, double Centre) { return 5 * std::trunc((Value - Centre) / 5 + 0.5); };
  EXPECT_DOUBLE_EQ(made->GetPositionX(), grid(dropped.x(), scene->CenterX));
  EXPECT_DOUBLE_EQ(made->GetPositionY(), grid(dropped.y(), scene->CenterY));
  std::shared_ptr<INorvanePTNode> node;
  ASSERT_TRUE(window->ProjectTree()->FindChild(made->GetActId(), NPTNODE_ACT, node));
  EXPECT_NE(scene->FindVisual(node.get()), nullptr) << "the board shows the new activity";
}

// A symbol dragged with the right button and let go over a dependency bar lands there, unsnapped;
// let go over bare paper it stays where it was.
TEST_F(BoardGestures, ASymbolDraggedWithTheRightButtonLandsOnADependencyBar)
{
  ASSERT_NE(OpenBoardInEditMode(), nullptr);
  HomeAndSettle();
  TNVisualDependency* bar = nullptr;
  for (INVisualPlanModelObject* visual : scene->Visuals())
    if (auto* dependency = dynamic_cast<TNVisualDependency*>(visual); dependency != nullptr && bar == nullptr) {
      const QPoint middle = ViewPoint(Centre(dependency));
      if (Viewport()->rect().contains(middle)) bar = dependency;
    }
  ASSERT_NE(bar, nullptr) << "the project shows a dependency";
  TNVisualAct* mover = nullptr;
  for (TNVisualAct* act : Activities())
    if (mover == nullptr && Viewport()->rect().contains(ViewPoint(BodyCentre(act)))) mover = act;
  ASSERT_NE(mover, nullptr);

  auto rightDrag = [&](QPoint From, QPoint To) {
    QTest::mousePress(Viewport(), Qt::RightButton, {}, From);
    for (int step = 1; step <= 4; ++step) {
      const QPoint at = From + (To - From) * step / 4;
      QMouseEvent moveEvent(QEvent::MouseMove, QPointF(at), Viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                            Qt::RightButton, Qt::NoModifier);
      (void)QApplication::sendEvent(Viewport(), &moveEvent);
    }
    QTest::mouseRelease(Viewport(), Qt::RightButton, {}, To);
    QApplication::processEvents();
  };

  const QPointF before = mover->GraphicsObject()->pos();
  rightDrag(ViewPoint(BodyCentre(mover)), EmptyPoint());
  EXPECT_EQ(mover->GraphicsObject()->pos(), before) << "bare paper takes no symbol";

  // The symbol moves by as much as the pointer did, to the board unit: no snapping.
  const QPoint from = ViewPoint(BodyCentre(mover));
  const QPoint onBar = ViewPoint(Centre(bar));
  const QPointF moved = ScenePoint(onBar) - ScenePoint(from);
  const QPointF start = mover->GetPos();
  rightDrag(from, onBar);
  EXPECT_NEAR(mover->GetPos().x() - start.x(), moved.x(), 1.0) << [&] {
    std::string under;
    for (QGraphicsItem* item : scene->Host->items(onBar)) under += std::string(typeid(*item).name()) + " ";
    return under;
  }();
  EXPECT_NEAR(mover->GetPos().y() - start.y(), moved.y(), 1.0);
}
}  // namespace
}  // namespace quillon::test
