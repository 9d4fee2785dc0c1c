// The board's scene over the sample portfolio, with real widgets: population, bars, selection,
// zoom, connecting, dragging, deleting with its question, the edit-right checks and the lifetimes of
// animations.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <functional>

#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "views/board/BoardTestScene.h"
#include "views/board/symbols/NVisualNodeEnd.h"
#include "views/board/scene/NVisualPlanRules.h"
#include "views/board/symbols/TNVisualAct.h"
#include "views/board/symbols/TNVisualCircleItem.h"
#include "views/board/symbols/TNVisualClickObject.h"
#include "views/board/symbols/TNVisualConnectionPoint.h"
#include "views/board/symbols/TNVisualDependency.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/board/scene/TNVisualPlanSurface.h"
#include "views/board/scene/TZephraPieMenu.h"
#include "widgets/MessageService.h"

namespace quillon::test {
namespace {

// Drives a real host widget and its plan model over the sample portfolio. Tests show a project,
// often the one with the most live symbols, then act through mouse events on the viewport or
// direct model calls. Effects are read from the model, from the tree's rows and, where saving
// matters, from a second registry filled from the same file. The two counting functions walk the
// tree without the scene and so give the number of visuals it must hold. Gestures that write rows
// need edit mode first, and animations and delayed saves are waited for, not assumed.
int CountLiveSymbols(INorvanePTNode& Node) {
  int count = 0;
  TNorvanePTNodeList* children = nullptr;
  if (!Node.GetChildren(children) || !children) return 0;
  for (const auto& child : *children) {
    // Skips the whole subtree, so a live activity below a deleted group is not counted. A node
    // without an item is not taken as deleted and is still searched.
    if (child->GetNodeItem() && child->GetNodeItem()->GetIsDeleted()) continue;
    const auto type = child->GetNodeType();
    if (type == NPTNODE_ACT || type == NPTNODE_MILESTONE || type == NPTNODE_EXTACT || type == NPTNODE_DISCRISK) ++count;
    count += CountLiveSymbols(*child);
  }
  return count;
}

// Dependencies come from the project's own list and not from its children, so the walk above does
// not meet them. A missing list counts as zero.
int CountLiveDependencies(INorvanePTProjectNode& Project) {
  TNorvanePTDependencyList* list = nullptr;
  if (!Project.GetDependencies(list) || !list) return 0;
  return static_cast<int>(std::count_if(list->begin(), list->end(), [](const auto& d) {
    // Unlike in the symbol count, an entry without an item is left out here.
    return d->GetNodeItem() && !d->GetNodeItem()->GetIsDeleted();
  }));
}

class BoardSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSystemConfigDefaults();
    SetGlobalState(NorvaneGlobalState_RECALC, false);
    // Without a current user the right to edit is not refused, so most tests only have to switch
    // edit mode on.
    SetCurrentUser(nullptr);
    // The fit zoom, the centre point (600, 400) and the edge distances in the tests below are
    // worked out from this size.
    host_.resize(1200, 800);
    host_.show();
    model_ = new TNVisualPlanModel(&host_, station_.Station->Registry);
  }
  // The current user is global state and may be a person of this fixture's station, so it is
  // cleared before the station goes.
  void TearDown() override { SetCurrentUser(nullptr); }

  std::vector<std::shared_ptr<INorvanePTProjectNode>> Projects() const {
    std::vector<std::shared_ptr<INorvanePTProjectNode>> projects;
    CollectBoardProjects(*station_.Tree(), projects);
    return projects;
  }
  // A second registry freshly read from the file: what was saved.
  std::unique_ptr<RegistryTestWorkstation> Reader() const {
    // Opens the station's own file with its existing schema. Objects held only in the station's
    // memory cannot leak in, so a row found here was really written.
    auto reader = std::make_unique<RegistryTestWorkstation>(station_.File->Params(), RegistryTestWorkstation::TSchema::Existing);
    EXPECT_TRUE(reader->Registry->UpdateFromStorage(false));
    return reader;
  }

  // The project with the most activities.
  std::shared_ptr<INorvanePTProjectNode> BusiestProject() {
    std::shared_ptr<INorvanePTProjectNode> best;
    // Starting at -1 lets a project without symbols still be chosen, and the strict comparison
    // keeps the first of equals. Milestones, external activities and risks count as well as
    // activities. The result is null only when there are no projects.
    int most = -1;
    for (const auto& project : Projects()) {
      const int count = CountLiveSymbols(*project);
      if (count > most) {
        most = count;
        best = project;
      }
    }
    return best;
  }

  std::vector<TNVisualAct*> Acts() const { return ShownActs(*model_); }
  std::vector<TNVisualAct*> ReachableActs() const { return test::ReachableActs(host_, *model_); }
  // The pointers belong to the scene and are good only while it keeps these visuals; showing a
  // project or removing deleted items calls for a new list.
  std::vector<TNVisualDependency*> Bars() const {
    std::vector<TNVisualDependency*> bars;
    for (INVisualPlanModelObject* visual : model_->Visuals()) {
      if (auto* bar = dynamic_cast<TNVisualDependency*>(visual)) bars.push_back(bar);
    }
    return bars;
  }

  QPoint ViewPoint(TNVisualAct* Act) const { return ActViewPoint(host_, Act); }
  // Mouse events of a graphics view arrive at its viewport, so the point is in viewport pixels,
  // not scene units.
  void Press(QPoint At, Qt::KeyboardModifiers Modifiers = {}) {
    QTest::mousePress(host_.viewport(), Qt::LeftButton, Modifiers, At);
  }
  void Release(QPoint At, Qt::KeyboardModifiers Modifiers = {}) {
    QTest::mouseRelease(host_.viewport(), Qt::LeftButton, Modifiers, At);
  }
  void MoveHeld(QPoint At) { MoveHeldOver(host_, At); }
  void Click(QPoint At, Qt::KeyboardModifiers Modifiers = {}) {
    Press(At, Modifiers);
    Release(At, Modifiers);
  }
  // Two activities of the shown project that the rules let a plain dependency join.
  std::pair<TNVisualAct*, TNVisualAct*> UnconnectedPair() const { return UnconnectedActs(host_, *model_); }

  DispatcherScope dispatcher_;
  SampleDataWorkstation station_;
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  // Initialised from `messages_`, which therefore has to be declared above it.
  TMessageServiceGuard guard_{messages_};
  // Declared after the station so that it is destroyed first: the model it owns was built on the
  // station's registry and must go before it.
  TNVisualPlanHost host_;
  TNVisualPlanModel* model_ = nullptr;  // owned by host_
};

TEST_F(BoardSceneTest, EveryProjectGetsOneItemPerLiveRowAtItsFitZoom) {
  const auto projects = Projects();
  ASSERT_FALSE(projects.empty());
  for (const auto& project : projects) {
    model_->ShowProject(project);
    // Symbols and dependency bars each get one visual. As the projects are shown in turn on one
    // model, items left over from the previous project would raise the count.
    const int expected = CountLiveSymbols(*project) + CountLiveDependencies(*project);
    EXPECT_EQ(static_cast<int>(model_->Visuals().size()), expected) << GetNodeDisplayName(project.get());
    EXPECT_NEAR(model_->Scale, NVisualPlan_FitZoom(project->GetBoundingRect(), 1200, 800), 1e-12);
    // The surface centre sits at the viewport's centre.
    EXPECT_NEAR(model_->VisualCenterX(), model_->CenterX, 1e-6);
    EXPECT_NEAR(model_->VisualCenterY(), model_->CenterY, 1e-6);
    const QPointF shownCentre = host_.mapToScene(QPoint(600, 400));
    // mapToScene takes whole pixels, so the tolerance is two pixels turned into scene units: 4
    // units at scale 0.5.
    EXPECT_NEAR(shownCentre.x(), model_->CenterX, 2 / model_->Scale);
    EXPECT_NEAR(shownCentre.y(), model_->CenterY, 2 / model_->Scale);
    for (INVisualPlanModelObject* visual : model_->Visuals()) {
      const auto node = visual->GetNode();
      // Items that are not project rows give null here and are passed over.
      const auto* row = dynamic_cast<const INorvaneProjectsSubItem*>(node->GetNodeItem().get());
      if (row) {
        EXPECT_EQ(row->GetPrjId(), project->GetNodeId());
      }
    }
  }
}

TEST_F(BoardSceneTest, BarsEndAtTheSymbolsConnectionEnds) {
  model_->ShowProject(BusiestProject());
  const auto bars = Bars();
  ASSERT_FALSE(bars.empty());
  // Node ends are measured from the surface centre, bar ends in scene coordinates, so the centre
  // is added before they are compared.
  const QPointF centre(model_->CenterX, model_->CenterY);
  for (TNVisualDependency* bar : bars) {
    if (!bar->isVisible()) continue;
    const auto& row = bar->DependencyNode->GetDependecyItem();
    QPointF a;
    QPointF b;
    bool done = false;
    using enum TNVisualPlanModel_ConnectionStartType;
    ASSERT_TRUE(NVisualPlan_NodeEnd(*bar->DependencyNode->GetSource(),
                                    row->GetSourceType() == DEPENDENCY_RISKFAILED ? NVPMConnection_RISK : NVPMConnection_SOURCE,
                                    model_->GetStyleSettings(), a, done));
    ASSERT_TRUE(NVisualPlan_NodeEnd(*bar->DependencyNode->GetTarget(),
                                    row->GetTargetType() == DEPENDENCY_RISKRESOLVED ? NVPMConnection_RESOLVE : NVPMConnection_TARGET,
                                    model_->GetStyleSettings(), b, done));
    EXPECT_EQ(bar->SourceEnd(), a + centre);
    EXPECT_EQ(bar->TargetEnd(), b + centre);
    // Bars on the longest path are drawn at double width, 6 instead of 3.
    EXPECT_EQ(bar->BarWidth(), bar->DependencyNode->IsMarkedAsLongestPath() ? 6 : 3);
  }
}

TEST_F(BoardSceneTest, ClickSelectsCtrlClickCoSelectsAndTheBackgroundClears) {
  model_->ShowProject(BusiestProject());
  // Only activities that a click can reach in the viewport will do, since the selection is made
  // with real mouse events.
  const auto acts = ReachableActs();
  ASSERT_GE(acts.size(), 2u);
  int states = 0;
  std::shared_ptr<INorvanePTNode> selected;
  model_->OnStateChangeCallback = [&states] { ++states; };
  model_->OnSelectCallback = [&selected](const std::shared_ptr<INorvanePTNode>& Node) { selected = Node; };
  Click(ViewPoint(acts[0]));
  EXPECT_EQ(model_->SelectedNode, acts[0]);
  EXPECT_TRUE(selected && selected->IsSame(acts[0]->ActNode));
  EXPECT_EQ(states, 1);
  Click(ViewPoint(acts[1]), Qt::ControlModifier);
  // The Ctrl click leaves the primary selection alone and only marks the second symbol, so the two
  // selected nodes are one primary and one co-selected.
  EXPECT_EQ(model_->SelectedNode, acts[0]);
  EXPECT_TRUE(acts[1]->CoSelected);
  EXPECT_EQ(model_->GetAllSelectedNodes().size(), 2u);
  // A click on bare paper far from every symbol.
  Click(host_.mapFromScene(QPointF(5, 5)));
  EXPECT_EQ(model_->SelectedNode, nullptr);
  EXPECT_FALSE(acts[1]->CoSelected);
  EXPECT_TRUE(model_->GetAllSelectedNodes().empty());
}

TEST_F(BoardSceneTest, WheelStepsZoomAboutTheMouseWithinTheLimits) {
  model_->ShowProject(BusiestProject());
  const QPoint mouse(300, 200);
  const QPointF before = host_.mapToScene(mouse);
  // The wheel handler receives only the delta and zooms about the last known mouse position, which
  // no move event has set here.
  model_->LastKnownMousePosX = static_cast<float>(before.x());
  model_->LastKnownMousePosY = static_cast<float>(before.y());
  const double scale = model_->Scale;
  model_->HostMouseWheelHandler(120);
  // One wheel notch is a delta of 120 and multiplies the scale by 1.03, so 0.5 becomes 0.515.
  EXPECT_NEAR(model_->Scale, scale * 1.03, 1e-12);
  const QPointF after = host_.mapToScene(mouse);
  // The view scrolls in whole pixels, so the point under the mouse may shift by a fraction; 1.5
  // pixels are allowed, expressed in scene units.
  EXPECT_NEAR(after.x(), before.x(), 1.5 / model_->Scale);
  EXPECT_NEAR(after.y(), before.y(), 1.5 / model_->Scale);
  // Far more steps than needed: at 3 percent each, 400 would multiply the scale by more than
  // 100000, so the limit must be what stops it.
  for (int i = 0; i < 400; ++i) model_->Zoom(true);
  EXPECT_GE(model_->Scale, 10);
  // Leaves room for one last step begun just below the limit: 9.99 * 1.03 is about 10.29.
  EXPECT_LT(model_->Scale, 10.3);
  for (int i = 0; i < 400; ++i) model_->Zoom(false);
  // Zoomed right out, the surface and a margin of 5 percent still fit the 1200 pixels of the
  // host's width.
  EXPECT_LE(model_->Scale * model_->SurfaceSize().width() * 1.05, 1200);
}

TEST_F(BoardSceneTest, ConnectingTwoActivitiesCreatesADependencyRow) {
  model_->ShowProject(BusiestProject());
  model_->SetEditMode(true);
  auto [a, b] = UnconnectedPair();
  ASSERT_TRUE(a && b);
  // Ids are noted before the gesture, so the stored row is compared with values the connecting
  // code cannot have touched.
  const int32_t sourceId = a->ActNode->GetNodeId();
  const int32_t targetId = b->ActNode->GetNodeId();
  const size_t visuals = model_->Visuals().size();
  int refreshes = 0;
  model_->OnRefreshCallback = [&refreshes] { ++refreshes; };
  // Selecting the activity is what brings up its connection points; without this click there is
  // nothing to start from.
  Click(ViewPoint(a));
  ASSERT_TRUE(a->BottomConnectionPoint->isVisible());
  // The bottom point starts a dependency from A; a press on B finishes it.
  const QPointF point = a->BottomConnectionPoint->mapToScene(a->BottomConnectionPoint->rect().center());
  Click(host_.mapFromScene(point));
  ASSERT_TRUE(model_->ConnectionMode);
  Press(ViewPoint(b));
  Release(ViewPoint(b));
  EXPECT_FALSE(model_->ConnectionMode);
  EXPECT_EQ(refreshes, 1);
  std::shared_ptr<INorvanePTDependencyNode> made;
  // The target is asked for its dependency on the source, which also pins the direction from A to
  // B.
  ASSERT_TRUE(b->ActNode->DependencyExists(a->ActNode.get(), made));
  ASSERT_TRUE(made);
  EXPECT_EQ(model_->Visuals().size(), visuals + 1);
  // Read without waiting for a timer: a new dependency has to be in the file as soon as the
  // gesture ends.
  const auto reader = Reader();
  const auto stored = reader->Registry->GetDependenciesItem(made->GetNodeId());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetSourceId(), sourceId);
  EXPECT_EQ(stored->GetTargetId(), targetId);
}

TEST_F(BoardSceneTest, DraggingMovesTheSymbolOntoTheGridAndSavesAfterTheDelay) {
  model_->ShowProject(BusiestProject());
  model_->SetEditMode(true);
  model_->Zoom(true);
  ASSERT_FALSE(ReachableActs().empty());
  // Taken after the zoom step, because zooming moves symbols in the viewport and can change which
  // of them are reachable.
  TNVisualAct* act = ReachableActs().front();
  const auto& row = act->ActNode->GetActItem();
  const QPointF before(row->GetPositionX(), row->GetPositionY());
  const QPoint from = ViewPoint(act);
  const QPoint to = from + QPoint(80, 47);
  Press(from);
  // A first short move with the button held is enough to turn the press into a drag.
  MoveHeld(from + QPoint(10, 5));
  EXPECT_TRUE(model_->IsDragging());
  MoveHeld(to);
  // During the drag only the drawing moves; the row waits for the drop.
  EXPECT_EQ(QPointF(row->GetPositionX(), row->GetPositionY()), before);
  Release(to);
  EXPECT_FALSE(model_->IsDragging());
  const QPointF after(row->GetPositionX(), row->GetPositionY());
  // The drop snaps to a grid of 5 units.
  EXPECT_EQ(std::fmod(after.x(), 5.0), 0.0);
  EXPECT_EQ(std::fmod(after.y(), 5.0), 0.0);
  const QPointF moved = after - before;
  // Pixels become scene units by dividing by the scale: at 0.8, 80 pixels are 100 units and 47 are
  // 58.75. Snapping then shifts the result by less than one grid step, which the tolerance of 5
  // covers.
  EXPECT_NEAR(moved.x(), 80 / model_->Scale, 5);
  EXPECT_NEAR(moved.y(), 47 / model_->Scale, 5);
  EXPECT_TRUE(model_->DelayedSaveTimer()->isActive());
  EXPECT_EQ(model_->DelayedSaveTimer()->interval(), 500);
  // An inactive timer means the save has been triggered. The 30 seconds are only an upper bound
  // for slow machines; the wait ends as soon as the condition holds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model_->DelayedSaveTimer()->isActive(); }, 30000));
  const auto reader = Reader();
  const auto stored = reader->Registry->GetActItem(act->ActNode->GetNodeId());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetPositionX(), after.x());
  EXPECT_EQ(stored->GetPositionY(), after.y());
}

TEST_F(BoardSceneTest, DeleteAsksAndNoLeavesEverythingAsItWas) {
  model_->ShowProject(BusiestProject());
  model_->SetEditMode(true);
  TNVisualAct* act = Acts().front();
  // A shared pointer of its own, so the node can still be questioned after its symbol has been
  // deleted.
  const auto node = act->ActNode;
  // The reported time puts the hours into the question, 12.5 h in the expected text.
  node->GetActItem()->SetWorkDone(12.5f);
  model_->SelectNode(node, false);
  const size_t visuals = model_->Visuals().size();

  // The answer has to be scripted first, because DeleteSelected asks and acts on the reply within
  // the one call.
  messages_->Answer(TQuillonMessageButton::No);
  model_->DeleteSelected();
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].Text, QStringLiteral("Warning! Activity has 12.5 h of reported time. Permanently delete?"));
  EXPECT_FALSE(node->GetActItem()->GetIsDeleted());
  EXPECT_EQ(model_->Visuals().size(), visuals);
  EXPECT_EQ(model_->SelectedNode, act);
  // The temporary reader lives until the end of the full expression, long enough for the lookup.
  ASSERT_TRUE(Reader()->Registry->GetActItem(node->GetNodeId()));

  messages_->Answer(TQuillonMessageButton::Yes);
  int refreshes = 0;
  model_->OnRefreshCallback = [&refreshes] { ++refreshes; };
  model_->DeleteSelected();
  EXPECT_TRUE(node->GetActItem()->GetIsDeleted());
  // From here on `act` must not be touched; the symbol went with the row, and only the node is
  // still held.
  EXPECT_EQ(model_->SelectedNode, nullptr);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(model_->FindVisual(node.get()), nullptr);
  // Deletion writes straight away as well: a new reader no longer finds the row.
  EXPECT_FALSE(Reader()->Registry->GetActItem(node->GetNodeId()));
}

TEST_F(BoardSceneTest, RowWritingGesturesNeedEditModeAndTheRightToEdit) {
  const auto project = BusiestProject();
  model_->ShowProject(project);
  TNVisualAct* act = Acts().front();
  const auto& row = act->ActNode->GetActItem();
  const QPointF before(row->GetPositionX(), row->GetPositionY());
  model_->SelectNode(act->ActNode, false);

  // A person who may not edit the project.
  std::shared_ptr<INorvanePersonsItem> outsider;
  for (const auto& person : station_.Registry().GetPersonsList()) {
    // Administrators are passed over, so the refusal rests on the project's own rights. There is
    // no break, so the last match is used.
    if (!person->GetAdmin() && !NorvanePersonDialog_MayEditProject(*person, *project->GetProjectItem())) outsider = person;
  }
  ASSERT_TRUE(outsider);

  struct TCase {
    const char* Name;
    bool EditMode;
    std::shared_ptr<INorvanePersonsItem> User;
  };
  // Each case takes away one condition only. The first has no user, who would be allowed, but edit
  // mode off; the second has edit mode on and a person without the right.
  for (const TCase& c : {TCase{"edit mode off", false, nullptr}, TCase{"no right to edit", true, outsider}}) {
    SetCurrentUser(c.User);
    model_->SetEditMode(c.EditMode);
    EXPECT_FALSE(model_->MayEdit()) << c.Name;
    // Each way of writing a row is tried in turn: key, group move, absolute moves, spacing,
    // deletion and connecting. A new gesture that writes rows belongs in this list too.
    model_->HandleKeyPress(QChar('d'), 0);
    model_->MoveAllSelectedAbs(5, 5, true, false);
    act->MoveAbs(5, 5, true);
    act->MoveTo(100, 100, true);
    model_->Spacing(2);
    model_->DeleteSelected();
    model_->EnterConnectionMode(act, TNVisualPlanModel_ConnectionStartType::NVPMConnection_SOURCE);
    EXPECT_FALSE(model_->ConnectionMode) << c.Name;
    // The refusal has to come before the question, so not even the delete warning may appear.
    EXPECT_TRUE(messages_->Shown().empty()) << c.Name;
    EXPECT_EQ(QPointF(row->GetPositionX(), row->GetPositionY()), before) << c.Name;
    EXPECT_FALSE(row->GetIsDeleted()) << c.Name;
    // The add menu stays closed.
    QTest::mouseClick(host_.viewport(), Qt::RightButton, {}, host_.mapFromScene(QPointF(5, 5)));
    EXPECT_FALSE(model_->PieMenu()->isVisible()) << c.Name;
  }
  SetCurrentUser(nullptr);
  model_->SetEditMode(true);
  EXPECT_TRUE(model_->MayEdit());
  // The counter-check: the same key now works, so the refusals above were not caused by a key that
  // does nothing. From x = 100 it leads to 105, already on the grid.
  EXPECT_TRUE(model_->HandleKeyPress(QChar('d'), 0));
  EXPECT_EQ(row->GetPositionX(), NVisualPlan_SnapToGrid(before.x() + 5));
}

TEST_F(BoardSceneTest, AnAnimationNeverOutlivesItsSymbol) {
  model_->ShowProject(BusiestProject());
  model_->SetEditMode(true);
  TNVisualAct* act = Acts().front();
  const auto node = act->ActNode;
  model_->SetVisualMode(NVPMMode_SIZE);
  // A QPointer turns null when its object is destroyed, so the later checks can look at the symbol
  // and its animation without touching freed memory.
  const QPointer<QVariantAnimation> animation = act->Circle->Animation();
  ASSERT_TRUE(animation);
  // Without a running animation the removal below would not test the case at all.
  EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
  const QPointer<TNVisualAct> symbol(act);
  // The row goes mid-animation; the symbol and its animation go with it.
  node->Delete(station_.Registry());
  model_->RemoveDeletedItems();
  // No frame of the animation can come: it is gone with the symbol.
  EXPECT_FALSE(symbol);
  EXPECT_FALSE(animation);
  model_->SetVisualMode(NVPMMode_NORMAL);
  // The delayed save timer is the model's own: a new scene stops nothing it still needs.
  model_->StartDelayedSave(500);
  model_->ShowProject(BusiestProject());
  EXPECT_TRUE(model_->DelayedSaveTimer()->isActive());
}

TEST_F(BoardSceneTest, ThePieModeDrawsTheWorkLeftWedgeAtTheBottom) {
  model_->ShowProject(BusiestProject());
  TNVisualAct* act = Acts().front();
  const auto& row = act->ActNode->GetActItem();
  struct TCase {
    const char* Name;
    float Done;
    double Left;
    bool Wedge;
    // Half the wedge's opening in degrees, measured from the bottom at 90. It is 180 times the
    // share of work left: 6 of 8 hours give 135, so the wedge runs from -45 to 225, and 4 of 8
    // give 90, from 0 to 180. The two cases without a wedge keep a half angle of 20, from 70 to
    // 110.
    double HalfAngle;
  };
  // 2 h done and 6 h left: the wedge covers 3/4 of the circle, centred at the bottom (a = 135).
  for (const TCase& c : {TCase{"three quarters left", 2, 6, true, 135}, TCase{"half left", 4, 4, true, 90},
                         TCase{"nothing done yet", 0.05f, 6, false, 20}, TCase{"an hour in all", 0.5f, 0.5, false, 20}}) {
    row->SetStatus(ACTSTATUS_NORMAL);
    row->SetWorkDone(c.Done);
    row->SetTimeLeft_Exp(c.Left);
    // Setting the current mode again changes nothing, so the detour through normal is what makes
    // the pie be worked out from the new hours.
    model_->SetVisualMode(NVPMMode_NORMAL);
    model_->SetVisualMode(NVPMMode_PIE);
    const TNVisualPieLook& pie = act->Circle->Pie();
    EXPECT_EQ(pie.Visible, c.Wedge) << c.Name;
    EXPECT_NEAR(90 - pie.StartAngle, c.HalfAngle, 1e-6) << c.Name;
    EXPECT_NEAR(pie.EndAngle - 90, c.HalfAngle, 1e-6) << c.Name;
  }
  // Drawn: with 2 h done and 6 h left the bottom of the circle is filled, the top is not.
  row->SetWorkDone(2);
  row->SetTimeLeft_Exp(6);
  model_->SetVisualMode(NVPMMode_NORMAL);
  model_->SetVisualMode(NVPMMode_PIE);
  // The diameter is animated; reading it earlier would give a radius on its way to the final one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return act->Circle->Animation()->state() != QAbstractAnimation::Running; }, 30000));
  const double r = act->Circle->Diameter() / 2;
  // A tiny circle would put the sample points too close to the centre and the outline to tell the
  // wedge from the rest.
  ASSERT_GT(r, 4);
  // The circle item alone, painted onto a transparent image with its centre in the middle.
  const int side = static_cast<int>(std::ceil(2 * r)) + 8;
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The block ends the painter before the pixels are read; a QImage should not be read while a
    // painter is still active on it.
    QPainter painter(&image);
    // The item paints around its own origin, so the origin is moved to the middle of the image.
    painter.translate(side / 2.0, side / 2.0);
    QStyleOptionGraphicsItem option;
    act->Circle->paint(&painter, &option, nullptr);
  }
  const QPoint centre(side / 2, side / 2);
  // Image y grows downwards, so the bottom is at plus y. At 0.6 of the radius the sample lies well
  // inside the circle, clear of both centre and outline.
  const QColor bottom = image.pixelColor(centre + QPoint(0, static_cast<int>(r * 0.6)));
  const QColor top = image.pixelColor(centre - QPoint(0, static_cast<int>(r * 0.6)));
  const QColor left = image.pixelColor(centre - QPoint(static_cast<int>(r * 0.6), 0));
  EXPECT_GT(bottom.alpha(), 0);
  EXPECT_GT(left.alpha(), 0);  // three quarters: the sides are inside the wedge too
  // The wedge reaches 135 degrees to either side of the bottom: the left, 90 degrees away, is
  // covered, and the top, 180 degrees away, is not.
  EXPECT_EQ(top.alpha(), 0);
}

TEST_F(BoardSceneTest, ModesReportTheirTextAndAStyleSwitchKeepsTheView) {
  model_->ShowProject(BusiestProject());
  std::vector<QString> texts;
  model_->OnChangeViewTypeInfoText = [&texts](const QString& Text) { texts.push_back(Text); };
  // The current visual mode changes nothing and reports nothing.
  model_->SetVisualMode(NVPMMode_NORMAL);
  EXPECT_TRUE(texts.empty());
  // The colour mode refreshes and reports even when it is the current one.
  model_->SetColorMode(NVPCMode_NORMAL);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), QStringLiteral("Zephra Model View."));
  texts.clear();
  model_->SetVisualMode(NVPMMode_WORKLEFT);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), QStringLiteral("Size: expected amount of work left."));

  model_->Zoom(true);
  // Moves the view off the surface centre, so a style switch that simply centred it again would be
  // noticed.
  model_->SetVisualCenterX(model_->CenterX + 123);
  model_->SetVisualCenterY(model_->CenterY - 45);
  const double scale = model_->Scale;
  model_->SetStyle(true, "Wide");
  EXPECT_TRUE(model_->DarkTheme);
  EXPECT_DOUBLE_EQ(model_->Scale, scale);
  EXPECT_NEAR(model_->VisualCenterX(), model_->CenterX + 123, 1e-6);
  EXPECT_NEAR(model_->VisualCenterY(), model_->CenterY - 45, 1e-6);
  EXPECT_EQ(model_->Surface->FillColour(), model_->Theme.SurfaceColour);
}

TEST_F(BoardSceneTest, SpacingSpreadsEveryPositionAboutTheCentre) {
  model_->ShowProject(BusiestProject());
  model_->SetEditMode(true);
  std::vector<std::pair<TNVisualAct*, QPointF>> before;
  for (TNVisualAct* act : Acts()) before.emplace_back(act, act->GetPos());
  // Both factors lie outside what Spacing accepts, so the call has to leave every position as it
  // is, not clamp the factor.
  for (const float factor : {0.1f, 10.0f}) {
    model_->Spacing(factor);
    for (const auto& [act, position] : before) EXPECT_EQ(act->GetPos(), position) << factor;
  }
  model_->Spacing(2);
  // Positions are measured from the surface centre, so spreading is a plain multiplication: (100,
  // -40) becomes (200, -80).
  for (const auto& [act, position] : before) EXPECT_EQ(act->GetPos(), position * 2);
  EXPECT_TRUE(model_->DelayedSaveTimer()->isActive());
}

TEST_F(BoardSceneTest, APingFlashesTheRingAndBringsANodeNearTheEdgeToTheMiddle) {
  model_->ShowProject(BusiestProject());
  // Scale is a plain field; ApplyView is what carries the new value to the view.
  model_->Scale = 1;
  model_->ApplyView();
  TNVisualAct* act = Acts().front();
  const QPointF at = act->GetPos() + QPointF(model_->CenterX, model_->CenterY);
  // In the middle of the view: only the ring.
  model_->SetVisualCenterX(at.x());
  model_->SetVisualCenterY(at.y());
  // The second argument asks for the ping; elsewhere nodes are selected with false.
  model_->SelectNode(act->ActNode, true);
  EXPECT_TRUE(model_->Finder()->isVisible());
  EXPECT_NEAR(model_->Finder()->sceneBoundingRect().center().x(), at.x(), 5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model_->Finder()->isVisible(); }, 30000));
  EXPECT_NEAR(model_->VisualCenterX(), at.x(), 1e-6);
  // 20 pixels from the left edge at zoom 1: the view glides to put it in the middle.
  model_->SetVisualCenterX(at.x() + 600 - 20);
  model_->SelectNode(act->ActNode, true);
  // The glide takes time, so the centre is polled. Only x was off, and the check after it makes
  // sure y has not moved.
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(model_->VisualCenterX() - at.x()) < 1; }, 30000));
  EXPECT_NEAR(model_->VisualCenterY(), at.y(), 1e-6);
}

TEST_F(BoardSceneTest, ANodeWhoseRowNamesAnotherGroupMovesThere) {
  const auto project = BusiestProject();
  model_->ShowProject(project);
  std::vector<std::shared_ptr<INorvanePTNode>> groups;
  for (const auto& child : *project->Children()) {
    if (child->GetNodeType() == NPTNODE_ACTGROUP) groups.push_back(child);
  }
  ASSERT_GE(groups.size(), 2u);
  std::shared_ptr<INorvanePTActNode> moved;
  for (const auto& child : *groups[0]->Children()) {
    // Without a break the last activity directly in the first group is taken; those in nested
    // groups are not searched.
    if (child->GetNodeType() == NPTNODE_ACT) moved = std::static_pointer_cast<INorvanePTActNode>(child);
  }
  ASSERT_TRUE(moved);
  int structural = 0;
  model_->OnStructuralChangeCallback = [&structural](const std::shared_ptr<INorvanePTNode>&) { ++structural; };
  const size_t visuals = model_->Visuals().size();
  // Only the row's parent id changes here, as after an update from storage; the tree still has the
  // node in its old group until the check below.
  moved->GetActItem()->SetParentId(groups[1]->GetNodeId());
  model_->CheckForNewNodesAndAddThem(project);
  EXPECT_TRUE(moved->Parent() && moved->Parent()->IsSame(groups[1]));
  // Nothing new was made, and the callback was held back while the check ran.
  EXPECT_EQ(model_->Visuals().size(), visuals);
  EXPECT_EQ(structural, 0);
  EXPECT_TRUE(model_->OnStructuralChangeCallback);
}

TEST_F(BoardSceneTest, AMissingResponsiblePersonDrawsWithoutCrashing) {
  model_->ShowProject(BusiestProject());
  TNVisualAct* act = Acts().front();
  act->ActNode->GetActItem()->SetDeveloperId(987654);
  model_->SetColorMode(NVPCMode_USER);
  // Highlighting the very id that has no person must neither fail nor hide the symbol that carries
  // it.
  model_->SelectPersonToHighLight(987654);
  EXPECT_TRUE(act->isVisible());
  EXPECT_EQ(model_->GetVisualModeInfoText(), QStringLiteral("Zephra Model View. Color by person."));
}

// The hint is the description's first line, at most 60 characters without its heading marks, and
// points to the right click when there is more.
TEST_F(BoardSceneTest, TheHintPreviewsTheDescription) {
  model_->ShowProject(BusiestProject());
  TNVisualAct* act = Acts().front();
  struct HintCase {
    std::string Description;
    QString Hint;
  };
  const QString more = QStringLiteral("\n... [Right click for full description]");
  // The pointer to the right click depends on further lines, not on the cut: 400 characters in one
  // line give 60 and no pointer. An empty description gives an empty hint.
  for (const HintCase& c : {HintCase{"Line one\n\n  line two", QStringLiteral("Line one") + more},
                            HintCase{"## Heading\nbody", QStringLiteral("Heading") + more},
                            HintCase{std::string(400, 'x'), QString(60, QLatin1Char('x'))},
                            HintCase{"", QString()}}) {
    act->ActNode->GetActItem()->SetDescription(c.Description);
    // The hint is made when the symbol is refreshed, so a changed row alone would still show the
    // previous text.
    model_->Refresh();
    EXPECT_EQ(act->Body->toolTip(), c.Hint) << c.Description;
  }
}

TEST_F(BoardSceneTest, TheAddMenuOpensOnARightClickAndAKeyClosesIt) {
  model_->ShowProject(BusiestProject());
  model_->SetEditMode(true);
  const QPoint at = host_.mapFromScene(QPointF(model_->CenterX + 1000, model_->CenterY + 900));
  QTest::mouseClick(host_.viewport(), Qt::RightButton, {}, at);
  TZephraPieMenu* menu = model_->PieMenu();
  ASSERT_TRUE(menu->isVisible());
  // The menu is scaled against the zoom and so keeps its size on the screen: at scale 0.5 it is
  // drawn at 2.
  EXPECT_NEAR(menu->scale(), 1 / model_->Scale, 1e-6);
  EXPECT_NEAR(menu->Centre().x(), host_.mapToScene(at).x(), 1 / model_->Scale + 1e-9);
  // The menu opens by growing, so its full diameter of 200 is reached only after a while.
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->Diameter() == 200.0; }, 30000));
  // The key counts as handled at once, but the menu closes gradually, hence the wait for it to
  // disappear.
  EXPECT_TRUE(model_->HandleKeyPress(QChar('x'), 'X'));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 30000));
}

TEST_F(BoardSceneTest, ConnectionKeysAreHandledWhateverIsSelected) {
  const auto project = BusiestProject();
  model_->ShowProject(project);
  model_->SetEditMode(true);
  const auto bars = Bars();
  ASSERT_FALSE(bars.empty());
  model_->SelectNode(bars.front()->DependencyNode, false);
  EXPECT_EQ(model_->SelectedNode, bars.front());
  // The key is reported as handled although a dependency has no point to start from; no connection
  // may begin.
  EXPECT_TRUE(model_->HandleKeyPress(QChar('t'), 'T'));
  EXPECT_FALSE(model_->ConnectionMode);
  EXPECT_FALSE(bars.front()->GetSelectedStatus(true));
  // An activity: "b" starts from its bottom point, Escape ends the mode.
  TNVisualAct* act = Acts().front();
  model_->SelectNode(act->ActNode, false);
  EXPECT_TRUE(model_->HandleKeyPress(QChar('b'), 'B'));
  EXPECT_TRUE(model_->ConnectionMode);
  // Key 27 is Escape. It ends connection mode yet returns false, so a caller cannot read false as
  // nothing having happened.
  EXPECT_FALSE(model_->HandleKeyPress(QChar(), 27));
  EXPECT_FALSE(model_->ConnectionMode);
}

TEST_F(BoardSceneTest, ATurnToTheDarkThemeRepaintsThePaperAlthoughTheNextProjectChangesTheZoom) {
  // The last and the first project must differ, or the second ShowProject would not bring another
  // project into view.
  ASSERT_GE(Projects().size(), 2u);
  model_->SetStyle(false, "Mind");
  model_->ShowProject(Projects().back());
  // The bright paper has to be painted once before the switch, or there would be no old picture
  // that could wrongly remain.
  QApplication::processEvents();
  (void)host_.grab();
  model_->SetStyle(true, "Mind");
  model_->ShowProject(Projects().front());
  QApplication::processEvents();
  const QImage shot = host_.grab().toImage();
  // A corner of the view shows only the paper: the dark theme's surface colour, not the bright one's.
  const QColor corner = shot.pixelColor(5, 5);
  // QColor's lightness runs from 0 to 255, so 100 separates dark paper from bright without fixing
  // the exact theme colour.
  EXPECT_LT(corner.lightness(), 100) << corner.name().toStdString();
}

TEST_F(BoardSceneTest, ScreenshotsOfEverySampleProjectInBothThemes) {
  for (const bool dark : {false, true}) {
    model_->SetStyle(dark, "Mind");
    for (const auto& project : Projects()) {
      model_->ShowProject(project);
      QApplication::processEvents();
      const std::string name = "board_" + std::to_string(project->GetNodeId()) + (dark ? "_dark" : "_bright");
      SaveShotIfAsked(host_, name);
      // At zoom 1 around the middle of the project's items: crispness, labels and bar ends.
      const TNorvanePTRect bounds = project->GetBoundingRect();
      model_->Scale = 1;
      model_->ApplyView();
      // The project's bounds are relative to the surface centre, so their middle is added to it to
      // get a scene position.
      model_->SetVisualCenterX(model_->CenterX + (bounds.Left + bounds.Right) / 2.0);
      model_->SetVisualCenterY(model_->CenterY + (bounds.Top + bounds.Bottom) / 2.0);
      if (!Acts().empty()) model_->SelectNode(Acts().front()->ActNode, false);
      QApplication::processEvents();
      SaveShotIfAsked(host_, name + "_zoom1");
      if (project == Projects().front()) {
        // The add menu, open in the middle of the view.
        model_->SetEditMode(true);
        QTest::mouseClick(host_.viewport(), Qt::RightButton, {}, QPoint(600, 400));
        // Collected after the click, when the opening has set them going. With an empty list
        // all_of is true at once, so the wait cannot hang.
        const auto opening = model_->PieMenu()->findChildren<QVariantAnimation*>();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
              return std::all_of(opening.begin(), opening.end(),
                                 [](const QVariantAnimation* a) { return a->state() == QAbstractAnimation::Stopped; });
            },
            30000));
        SaveShotIfAsked(host_, name + "_addmenu");
        // The menu is closed and edit mode switched off so that the following shots show neither.
        model_->PieMenu()->Deactivate();
        model_->SetEditMode(false);
      }
    }
  }
  // Apart from the wait for the menu this test compares nothing; it passes when every project can
  // be shown in both themes to the end.
  SUCCEED();
}

}  // namespace
}  // namespace quillon::test
