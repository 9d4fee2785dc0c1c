// The planning-board page as a widget over the sample portfolio: keys, shortcuts, the pop-ups and
// the search tool, the splitter's snapping, the rights of the top buttons at the moment of the
// click, jumps to hidden projects and the double click on the shown project.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QVariantAnimation>

#include <functional>

#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvaneDataItem.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/board/page/TZephraFrame.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/page/TZephraPageController.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "widgets/MessageService.h"
#include "widgets/QtMainThreadDispatcher.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/TQuillon_SearchTool.h"

namespace quillon::test {
namespace {

// Opens the planning-board page over sample data, drives it through keys, shortcuts, buttons and
// the tree, and reads the result from the page, its board and the recorded calls. The fixture
// picks a project and an activity below it with this depth-first search, which leaves out the
// start node and returns null without a match. Tests call Open first; it hands the page service
// callbacks that write to the fixture's lists instead of opening dialogs. Background work is
// awaited by running the event loop in short waits with an upper limit.
std::shared_ptr<INorvanePTNode> FirstNodeOfType(INorvanePTNode& Node, TNorvanePTNodeType Type)
{
  TNorvanePTNodeList* children = Node.Children();
  if (children == nullptr) return nullptr;
  for (const auto& child : *children) {
    if (child == nullptr) continue;
    if (child->GetNodeType() == Type) return child;
    if (auto found = FirstNodeOfType(*child, Type)) return found;
  }
  return nullptr;
}

// Uses the total duration, so all loops of a repeating animation are covered. An animation that is
// not running stays untouched.
void FinishAnimation(QVariantAnimation* Animation)
{
  if (Animation->state() == QAbstractAnimation::Running) Animation->setCurrentTime(Animation->totalDuration());
}

// The station owns the data and the tree on which the page and the scheduler work, so it is
// declared first and destroyed last.
class ZephraFrameTest : public ::testing::Test {
 protected:
  ZephraFrameTest()
  {
    InstallQtMainThreadDispatcher();
    // The cast needs no check, since the search has just matched the node type. The next line
    // dereferences the project, so the sample must contain at least one.
    project = std::static_pointer_cast<INorvanePTProjectNode>(FirstNodeOfType(*station.Tree(), NPTNODE_PROJECT));
    activity = FirstNodeOfType(*project, NPTNODE_ACT);
    rights = TZephraRights{true, true, true, nullptr};
  }
  ~ZephraFrameTest() override
  {
    // The page goes first because it was given a raw pointer to the scheduler. The dispatcher is
    // removed last, when neither of them is left to use it.
    frame.reset();
    scheduler.reset();
    MainThreadDispatcher::Install(nullptr);
  }

  // RightAfterPopulate runs before the page is shown and before the event loop runs.
  void Open(bool WithScheduler = false, bool Demo = false, const std::function<void()>& RightAfterPopulate = {})
  {
    TZephraPageServices services;
    services.DemoEdition = Demo;
    // Events are kept as "name:argument", so one string comparison checks both parts.
    services.FireNamedEvent = [this](std::string_view Name, int32_t Argument) {
      events.push_back(std::string(Name) + ":" + std::to_string(Argument));
    };
    services.CloneProjectDialog = [this](const std::shared_ptr<INorvanePTProjectNode>&,
                                         const TNorvaneProjectDialogExportTemplate&) {
      dialogCalls.push_back("clone");
      return 0;
    };
    services.EditProjectDialog = [this](const std::shared_ptr<INorvanePTProjectNode>&, bool) {
      dialogCalls.push_back("edit");
    };
    services.CreateGroupDialog = [this](const std::shared_ptr<INorvanePTNode>&, const std::shared_ptr<INorvanePTNode>&,
                                        const TNorvanePTOnAddNewCallback&) { dialogCalls.push_back("group"); };
    // Both scenario services record the same word, so a test need not know which of them the page
    // chose.
    services.OpenScenarioModeFrame = [this](QWidget*) { dialogCalls.push_back("scenario"); };
    services.NewScenarioDialog = [this](QWidget*) {
      dialogCalls.push_back("scenario");
      return 0;
    };
    // Returns the fixture's current value at every call. A test can therefore assign rights after
    // Open, and the page sees the change the next time it asks.
    services.Rights = [this] { return rights; };
    services.ScenarioLevel = [] { return 0; };
    // Keeps the category the page chose and whether an import callback came with it.
    services.CreateProjectDialog = [this](const std::shared_ptr<INorvanePTNode>& Category,
                                          const TNorvaneProjectDialogOpenImport& Import) {
      createCalls.push_back(Category);
      importOffered = static_cast<bool>(Import);
      return 0;
    };
    frame = std::make_unique<TZephraFrame>();
    frame->resize(1400, 800);
    auto dr = std::shared_ptr<INorvaneDataStore>(station.Station->Registry);
    frame->Populate(nullptr, dr, station.Tree(), services);
    if (WithScheduler) {
      // The scheduler works on the same store and tree as the page. The fixture keeps the
      // ownership and the page gets only the raw pointer.
      scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(dr, station.Tree(), TDateTime(45658));
      frame->SetSchedulerInstance(scheduler.get());
    }
    // Has to stand before show and the wait below, because that wait runs the event loop and the
    // refresh-count test measures what happens before it.
    if (RightAfterPopulate) RightAfterPopulate();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  }

  // Compares each top row itself, then has LookForItem search from that row by type and id. Null
  // means the node has no row, which the filter test uses as proof that the project is hidden.
  TQuillon_ProjectTreeViewItem* Row(const std::shared_ptr<INorvanePTNode>& Node) const
  {
    for (const auto& top : frame->TreeCtrl()->Model()->TopLevel()) {
      if (top->Node()->IsSame(Node)) return top.get();
      if (auto* row = frame->TreeCtrl()->LookForItem(top.get(), Node->GetNodeType(), Node->GetNodeId())) return row;
    }
    return nullptr;
  }
  void Select(const std::shared_ptr<INorvanePTNode>& Node) const { frame->TreeCtrl()->SelectRow(Row(Node)); }
  // Hands the event straight to the page's handler, so the result does not depend on which widget
  // has the keyboard focus.
  void Key(int KeyCode, const QString& Text = {}) const
  {
    QKeyEvent event(QEvent::KeyPress, KeyCode, Qt::NoModifier, Text);
    frame->KeyDownHandler(&event);
  }

  SampleDataWorkstation station;
  std::shared_ptr<TScriptedMessageService> messages = std::make_shared<TScriptedMessageService>();
  // Must be declared after messages: members are initialised in declaration order, and the guard
  // is built from that pointer.
  TMessageServiceGuard messageGuard{messages};
  std::shared_ptr<INorvanePTProjectNode> project;
  std::shared_ptr<INorvanePTNode> activity;
  TZephraRights rights;
  std::vector<std::shared_ptr<INorvanePTNode>> createCalls;
  std::vector<std::string> dialogCalls;
  std::vector<std::string> events;
  // Starts as true, so a false value can only come from a dialog call that brought an empty import
  // callback.
  bool importOffered = true;
  std::unique_ptr<TNorvaneScheduler_SchedulerInstance> scheduler;
  std::unique_ptr<TZephraFrame> frame;
};

TEST_F(ZephraFrameTest, StartsWithNoProjectAndTheTreeOfThePortfolio)
{
  Open();
  EXPECT_EQ(frame->HeaderText(), QStringLiteral("No Project Selected"));
  EXPECT_EQ(frame->ActiveProject(), nullptr);
  // The rows come from Populate and do not depend on a project being shown.
  EXPECT_NE(Row(project), nullptr);
  EXPECT_EQ(frame->TopButton(ZephraTopButtons_RECALC)->toolTip(), QStringLiteral("Run Scheduler [CTRL+S]"));
}

TEST_F(ZephraFrameTest, EnterShowsTheSelectedProjectAndSpaceSelectsTheSymbol)
{
  Open();
  // Without a selected row Enter goes to the board and shows nothing.
  Key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(frame->ActiveProject(), nullptr);

  Select(project);
  Key(Qt::Key_Return, QStringLiteral("\r"));
  ASSERT_NE(frame->ActiveProject(), nullptr);
  EXPECT_EQ(frame->ActiveProject()->GetNodeId(), project->GetNodeId());
  EXPECT_EQ(frame->HeaderText(), QString::fromStdString(project->GetProjectItem()->GetPrjName()));

  // The activity belongs to the project that Enter has just shown, so Space can find its symbol on
  // the board.
  Select(activity);
  Key(Qt::Key_Space, QStringLiteral(" "));
  const auto selected = frame->Canvas()->VisualPlanModel()->GetSelectedNode();
  ASSERT_NE(selected, nullptr);
  EXPECT_TRUE(selected->IsSame(activity));
}

TEST_F(ZephraFrameTest, AngleBracketsWidenAndNarrowTheTreeColumn)
{
  Open();
  // One key press moves the column by 60, so the two keys lead from start to start + 60 and
  // exactly back.
  const int start = frame->TreeCtrl()->Quillon_ProjectTreeFirstColumnX;
  Key(Qt::Key_Greater, QStringLiteral(">"));
  EXPECT_EQ(frame->TreeCtrl()->Quillon_ProjectTreeFirstColumnX, start + 60);
  Key(Qt::Key_Less, QStringLiteral("<"));
  EXPECT_EQ(frame->TreeCtrl()->Quillon_ProjectTreeFirstColumnX, start);
}

TEST_F(ZephraFrameTest, EscapeClosesThePopUpsFirstThenTheSearchTool)
{
  Open();
  Key(Qt::Key_F, QStringLiteral("f"));
  // The search tool opens by a height animation, which has to end before its visibility says
  // anything.
  FinishAnimation(frame->HeightAnimation());
  ASSERT_TRUE(frame->SearchTool()->isVisible());
  frame->FilterClick();
  ASSERT_TRUE(frame->FilterPopup()->isVisible());

  Key(Qt::Key_Escape);
  EXPECT_FALSE(frame->FilterPopup()->isVisible());
  // If the first Escape had also begun to close the search tool, finishing the animation would
  // reveal it in the next check.
  FinishAnimation(frame->HeightAnimation());
  EXPECT_TRUE(frame->SearchTool()->isVisible());

  Key(Qt::Key_Escape);
  FinishAnimation(frame->HeightAnimation());
  EXPECT_FALSE(frame->SearchTool()->isVisible());
}

TEST_F(ZephraFrameTest, FilterApplyKeepsOnlyTheCheckedStatuses)
{
  Open();
  frame->FilterClick();
  QListWidget* list = frame->FilterList();
  ASSERT_EQ(list->count(), 8);
  // With none of the eight statuses checked, the applied condition has no bit set, and the
  // project's row disappears from the tree.
  for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
  frame->FilterApplyClick();
  EXPECT_FALSE(frame->FilterPopup()->isVisible());
  EXPECT_EQ(Row(project), nullptr);
  EXPECT_TRUE(frame->TreeCtrl()->FilterCondition.none());
}

TEST_F(ZephraFrameTest, ANarrowBoardSnapsTheTreeColumnToItsNarrowestPlace)
{
  Open();
  // Of the 1400 pixels at most 150 are left for the board, which is narrow enough to start the
  // snapping.
  frame->LeftColumn()->setFixedWidth(1250);
  // Lets the layout take over the new fixed width before the resize handler measures it.
  QApplication::processEvents();
  frame->HandleResizedWindow(1400, 800);
  FinishAnimation(frame->SplitterAnimation());
  // The target is snap position 0, rounded to whole pixels but never below kSplitterMinSize.
  EXPECT_EQ(frame->LeftColumn()->width(),
            std::max(TZephraFrame::kSplitterMinSize, int(std::lround(frame->TreeCtrl()->GetSplitterSnapX(0)))));
  // A wide board leaves the column alone.
  frame->LeftColumn()->setFixedWidth(400);
  QApplication::processEvents();
  frame->HandleResizedWindow(1400, 800);
  // With the column at 400 about 1000 pixels remain for the board, so no snapping may begin.
  EXPECT_NE(frame->SplitterAnimation()->state(), QAbstractAnimation::Running);
  EXPECT_EQ(frame->LeftColumn()->width(), 400);
}

TEST_F(ZephraFrameTest, NewProjectNeedsACategoryOrARowBelowIt)
{
  Open();
  // Sets the top buttons for the current selection; the tests call it themselves instead of
  // waiting for the page to do so.
  frame->OnStateChangeHandler();
  frame->TopButtonClick(ZephraTopButtons_NEWPROJECT);
  EXPECT_TRUE(createCalls.empty()) << "nothing selected";

  Select(activity);
  frame->OnStateChangeHandler();
  EXPECT_EQ(frame->TopButton(ZephraTopButtons_NEWPROJECT)->Opacity(), 1.0);
  frame->TopButtonClick(ZephraTopButtons_NEWPROJECT);
  ASSERT_EQ(createCalls.size(), 1u);
  EXPECT_EQ(createCalls.front()->GetNodeType(), NPTNODE_CATEGORY);
  // The page climbs from the selected activity to the nearest category, here the parent of the
  // activity's project.
  EXPECT_TRUE(createCalls.front()->IsSame(project->Parent()));
  EXPECT_FALSE(importOffered) << "no template import in this program yet";
}

TEST_F(ZephraFrameTest, OperationsCheckTheRightsAgainOnClick)
{
  Open();
  Select(project);
  frame->OnStateChangeHandler();
  ASSERT_EQ(frame->TopButton(ZephraTopButtons_NEWPROJECT)->Opacity(), 1.0);
  // The person lost the manager right after the buttons were last set: the bright button refuses.
  auto developer = station.Registry().NewPersonsItem("DV");
  rights = TZephraRights{false, false, false, developer};
  // Calling OnStateChangeHandler before this click would dim the button, and the check would no
  // longer show that the click itself asks for the rights.
  frame->TopButtonClick(ZephraTopButtons_NEWPROJECT);
  EXPECT_TRUE(createCalls.empty());
}

TEST_F(ZephraFrameTest, ShortCutsActOnlyOnBrightEnabledButtons)
{
  Open(true);
  // Dimmed: "Ctrl+S" does nothing.
  frame->TopButton(ZephraTopButtons_RECALC)->SetOpacity(0.3);
  frame->HandleShortCut(QStringLiteral("Ctrl+S"));
  EXPECT_FALSE(scheduler->HasBeenRun());

  // During a reload neither shortcut acts.
  frame->OnStateChangeHandler();
  // Brightened again by the line above, the button lets the reload start; from here on it is the
  // running reload that holds back Ctrl+S and a second Ctrl+R.
  frame->HandleShortCut(QStringLiteral("Ctrl+R"));
  ASSERT_TRUE(frame->IsReloading());
  frame->HandleShortCut(QStringLiteral("Ctrl+S"));
  EXPECT_FALSE(scheduler->HasBeenRun());
  frame->HandleShortCut(QStringLiteral("Ctrl+R"));
  // Waits at most 400 times 25 ms, about 10 seconds, and leaves as soon as the button is enabled
  // again.
  for (int i = 0; i < 400 && !frame->TopButton(ZephraTopButtons_RECALC)->isEnabled(); ++i) QTest::qWait(25);
  ASSERT_TRUE(frame->TopButton(ZephraTopButtons_RECALC)->isEnabled()) << "the reload completes";

  frame->HandleShortCut(QStringLiteral("Ctrl+S"));
  EXPECT_TRUE(scheduler->HasBeenRun());
  // Ends the background run before the fixture takes down the page and the scheduler.
  scheduler->AbortRunInBackground();
}

TEST_F(ZephraFrameTest, JumpsShowOnlyProjectsTheUserMaySee)
{
  Open();
  auto outsider = station.Registry().NewPersonsItem("OU");
  project->GetProjectItem()->SetVisibility(PRJVISIBILITY_ADMIN);
  // None of the three rights and a person who has just been created: together with the admin-only
  // visibility this hides the project.
  rights = TZephraRights{false, false, false, outsider};
  frame->ShowProjectAndThing(NPTNODE_ACT, activity->GetNodeId());
  EXPECT_EQ(frame->ActiveProject(), nullptr);
  // The requested kind is remembered although the jump was refused and no project became active.
  EXPECT_EQ(frame->ShownKind(), NPTNODE_ACT);

  rights = TZephraRights{true, true, true, nullptr};
  frame->ShowProjectAndThing(NPTNODE_ACT, activity->GetNodeId());
  ASSERT_NE(frame->ActiveProject(), nullptr);
  EXPECT_EQ(frame->ActiveProject()->GetNodeId(), project->GetNodeId());
  ASSERT_NE(frame->SelectedTreeNode(), nullptr);
  EXPECT_TRUE(frame->SelectedTreeNode()->IsSame(activity));
}

// The main window shows a project right after populating the page: the rows the population has
// just brought in line are not refreshed again. Once the event loop has run (anything may have
// changed the tree), a jump refreshes them; a refresh with reselection does it once.
TEST_F(ZephraFrameTest, TheTreeRowsAreRefreshedOncePerJump)
{
  // Starting at -1 makes the test fail if the callback never runs, as neither value could then be
  // 1.
  int afterPopulate = -1;
  int afterJump = -1;
  // Populate refreshes the rows once. The jump inside the callback comes before the event loop has
  // run, so the count stays at 1.
  Open(false, false, [&] {
    afterPopulate = frame->TreeRefreshCount();
    frame->ShowProjectAndThing(NPTNODE_ACT, activity->GetNodeId());
    afterJump = frame->TreeRefreshCount();
  });
  EXPECT_EQ(afterPopulate, 1);
  EXPECT_EQ(afterJump, 1);
  ASSERT_NE(frame->ActiveProject(), nullptr);
  EXPECT_EQ(frame->ActiveProject()->GetNodeId(), project->GetNodeId());
  ASSERT_NE(frame->SelectedTreeNode(), nullptr);
  EXPECT_TRUE(frame->SelectedTreeNode()->IsSame(activity));

  // Open has run the event loop by now, so the rows count as possibly outdated and each jump below
  // adds one refresh.
  const int beforeJump = frame->TreeRefreshCount();
  frame->ShowProjectAndThing(NPTNODE_PROJECT, project->GetNodeId());
  EXPECT_EQ(frame->TreeRefreshCount(), beforeJump + 1);
  const int beforeSecondJump = frame->TreeRefreshCount();
  frame->ShowProjectAndThing(NPTNODE_ACT, activity->GetNodeId());
  EXPECT_EQ(frame->TreeRefreshCount(), beforeSecondJump + 1) << "a second jump in the same pass refreshes again";

  const int beforeRefresh = frame->TreeRefreshCount();
  // The second argument asks for reselection: the activity must be selected again afterwards, at
  // the cost of one refresh and not two.
  frame->RefreshAll(false, true);
  EXPECT_EQ(frame->TreeRefreshCount(), beforeRefresh + 1);
  ASSERT_NE(frame->SelectedTreeNode(), nullptr);
  EXPECT_TRUE(frame->SelectedTreeNode()->IsSame(activity));
}

TEST_F(ZephraFrameTest, DoubleClickOnTheShownProjectOpensItsEditDialog)
{
  Open();
  // The program's own dialog, scripted below.
  frame->Controller()->Services().EditProjectDialog = [dr = std::shared_ptr<INorvaneDataStore>(station.Station->Registry)](
                                                          const std::shared_ptr<INorvanePTProjectNode>& Project, bool AllowDelete) {
    NorvaneProjectDialog_ShowEditDialog(Project, dr, nullptr, AllowDelete);
  };
  Select(project);
  // The first double click only shows the project. The dialog belongs to the second one, made
  // while the same project is already shown.
  frame->TreeDblClick();
  ASSERT_NE(frame->ActiveProject(), nullptr);

  QString seen;
  QTimer poll;
  poll.setInterval(20);
  // The second double click does not return while the dialog is open, so the dialog has to be
  // closed from a timer that runs inside its event loop. The class name is kept as proof that it
  // was there.
  QObject::connect(&poll, &QTimer::timeout, &poll, [&seen] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      seen = modal->metaObject()->className();
      QMetaObject::invokeMethod(modal, "reject");
    }
  });
  // Must start before the double click, since no line after that call runs until the dialog has
  // closed.
  poll.start();
  frame->TreeDblClick();
  poll.stop();
  EXPECT_FALSE(seen.isEmpty()) << "the project's edit dialog was shown";
  EXPECT_EQ(frame->ActiveProject()->GetNodeId(), project->GetNodeId());
}

TEST_F(ZephraFrameTest, AsyncRefreshEndsEnabledAndAddsNewItemsToTheBoard)
{
  Open();
  Select(project);
  frame->TreeDblClick();
  auto& registry = station.Registry();
  std::shared_ptr<INorvanePersonsItem> developer;
  // The loop does not stop at a match, so it ends with the last person in the list who is a
  // developer and not deleted.
  for (const auto& person : registry.GetPersonsList())
    if (person != nullptr && person->GetDeveloper() && !person->GetIsDeleted()) developer = person;
  // Adds the activity to the data store directly, past the page. The refresh therefore has to
  // create its tree node and its symbol on the board.
  const auto item = registry.NewActItem(project->GetProjectItem(), "Made elsewhere", developer,
                                        registry.GetWorkTypeItem(1), nullptr);
  ASSERT_NE(item, nullptr);
  frame->RefreshAllAsync(true, true);
  // The page is locked as soon as the call returns; the work itself completes during the waits
  // below.
  EXPECT_FALSE(frame->isEnabled());
  for (int i = 0; i < 400 && frame->IsRefreshing(); ++i) QTest::qWait(25);
  EXPECT_FALSE(frame->IsRefreshing());
  EXPECT_TRUE(frame->isEnabled());
  std::shared_ptr<INorvanePTNode> node;
  // FindChild reports success and fills node, which the board is then asked about.
  ASSERT_TRUE(station.Tree()->FindChild(item->GetActId(), NPTNODE_ACT, node));
  EXPECT_NE(frame->Canvas()->VisualPlanModel()->FindVisual(node.get()), nullptr);
}

TEST_F(ZephraFrameTest, EveryProjectOperationChecksTheRightsWhenClicked)
{
  Open();
  Select(project);
  frame->TreeDblClick();
  // Drops whatever was recorded while the project was being shown, so that only the clicks below
  // count.
  dialogCalls.clear();
  frame->Canvas()->VisualPlanModel()->SetEditMode(true);
  frame->OnStateChangeHandler();
  // The buttons must be bright before the rights change; otherwise a later refusal could come from
  // a dimmed button and not from the check at the click.
  for (TZephraTopButtons button : {ZephraTopButtons_CLONEPROJECT, ZephraTopButtons_NEWGROUP,
                                   ZephraTopButtons_EDITPROJECT, ZephraTopButtons_SCENARIO})
    ASSERT_EQ(frame->TopButton(button)->Opacity(), 1.0) << int(button);
  // Rights lost after the buttons were set: the bright buttons refuse.
  auto nobody = station.Registry().NewPersonsItem("NB");
  rights = TZephraRights{false, false, false, nobody};
  for (TZephraTopButtons button : {ZephraTopButtons_CLONEPROJECT, ZephraTopButtons_NEWGROUP, ZephraTopButtons_SCENARIO})
    frame->TopButtonClick(button);
  EXPECT_TRUE(dialogCalls.empty());
  // With them, each button reaches its dialog.
  rights = TZephraRights{true, true, true, nullptr};
  for (TZephraTopButtons button : {ZephraTopButtons_CLONEPROJECT, ZephraTopButtons_NEWGROUP,
                                   ZephraTopButtons_EDITPROJECT, ZephraTopButtons_SCENARIO})
    frame->TopButtonClick(button);
  // The list follows the order of the clicks, so it also shows that each button reached its own
  // dialog.
  EXPECT_EQ(dialogCalls, (std::vector<std::string>{"clone", "group", "edit", "scenario"}));
}

TEST_F(ZephraFrameTest, TheLiveViewFiresItsEventOutsideTheDemo)
{
  Open();
  frame->CoOpViewClick();
  EXPECT_TRUE(events.empty()) << "no project shown";
  Select(project);
  frame->TreeDblClick();
  frame->CoOpViewClick();
  // The event's argument is the id of the shown project: with id 7 the recorded text would be
  // "OpenCoOpWindow:7".
  EXPECT_EQ(events, (std::vector<std::string>{"OpenCoOpWindow:" + std::to_string(project->GetNodeId())}));
  EXPECT_EQ(frame->CoOpViewButton()->toolTip(), QStringLiteral("Open live view window"));
}

TEST_F(ZephraFrameTest, TheDemoEditionDimsTheLiveViewAndScenarioMode)
{
  // The second argument switches the services to the demo edition; every other service and the
  // rights stay as in the other tests.
  Open(false, true);
  Select(project);
  frame->TreeDblClick();
  frame->CoOpViewClick();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(frame->CoOpViewButton()->Opacity(), 0.3);
  EXPECT_EQ(frame->CoOpViewButton()->toolTip(), QStringLiteral("Open live view window (not available in demo)"));
  EXPECT_EQ(frame->TopButton(ZephraTopButtons_SCENARIO)->Opacity(), 0.3);
  // The click handler is called directly, so the refusal must come from the page and not merely
  // from the dimmed look.
  frame->TopButtonClick(ZephraTopButtons_SCENARIO);
  EXPECT_TRUE(dialogCalls.empty());
}

TEST_F(ZephraFrameTest, AReloadShowsTheFreshRowsOfTheSameProject)
{
  Open();
  Select(project);
  frame->TreeDblClick();
  // Holding the old item keeps it alive during the reload, so the new one cannot be created at the
  // same address and the comparison by pointer means something.
  const auto oldItem = project->GetProjectItem();
  frame->HandleShortCut(QStringLiteral("Ctrl+R"));
  for (int i = 0; i < 400 && !frame->TopButton(ZephraTopButtons_RECALC)->isEnabled(); ++i) QTest::qWait(25);
  ASSERT_NE(frame->ActiveProject(), nullptr);
  EXPECT_EQ(frame->ActiveProject()->GetNodeId(), project->GetNodeId());
  // The read made new row objects: the board and the tree hold those, not the old ones.
  const auto fresh = station.Registry().GetProjectsItem(project->GetNodeId());
  EXPECT_NE(fresh, oldItem);
  EXPECT_EQ(frame->ActiveProject()->GetProjectItem(), fresh);
  ASSERT_NE(frame->SelectedTreeNode(), nullptr);
  // The node returns its item as the base type, so the fresh project item is cast to it before the
  // pointers are compared.
  EXPECT_EQ(frame->SelectedTreeNode()->GetNodeItem(), std::static_pointer_cast<INorvaneDataItem>(fresh));
}

TEST_F(ZephraFrameTest, AReloadEndsARunningSchedulerRunFirst)
{
  Open(true);
  // Starts the background run that the reload then has to end before it replaces the data.
  frame->HandleShortCut(QStringLiteral("Ctrl+S"));
  ASSERT_TRUE(scheduler->HasBeenRun());
  frame->HandleShortCut(QStringLiteral("Ctrl+R"));
  // Read directly after the shortcut without running the event loop, so the run must have ended
  // within the call itself.
  EXPECT_FALSE(scheduler->GetBGJobActive()) << "the run was aborted and waited for before the load began";
  // The reload picture turns while the reload runs and rests upright afterwards.
  bool turned = false;
  for (int i = 0; i < 400 && frame->IsReloading(); ++i) {
    // The rotation is sampled every 25 ms, and one value other than 0 is enough. Once turned is
    // true it stays true, even if a later sample catches the upright position.
    turned = turned || frame->TopButton(ZephraTopButtons_RELOAD)->Rotation() != 0;
    QTest::qWait(25);
  }
  EXPECT_TRUE(frame->TopButton(ZephraTopButtons_RECALC)->isEnabled());
  EXPECT_TRUE(turned);
  EXPECT_EQ(frame->TopButton(ZephraTopButtons_RELOAD)->Rotation(), 0);
}

TEST_F(ZephraFrameTest, AFailingBackgroundRefreshStillEnablesThePage)
{
  Open();
  // The hook makes the calculation throw during the refresh. The page must still leave the
  // refreshing state and be enabled, or it would stay locked for the user.
  station.Tree()->SetCalcTimeDistHook([](INorvanePTNode&, INorvaneModelStore&) { throw std::runtime_error("broken"); });
  frame->RefreshAllAsync(false, true);
  for (int i = 0; i < 400 && frame->IsRefreshing(); ++i) QTest::qWait(25);
  EXPECT_FALSE(frame->IsRefreshing());
  EXPECT_TRUE(frame->isEnabled());
  // Takes the hook out again, so that no later calculation on this tree throws.
  station.Tree()->SetCalcTimeDistHook({});
}

TEST_F(ZephraFrameTest, ATreeRowDroppedOnAGroupMovesOnlyInEditMode)
{
  Open();
  Select(project);
  frame->TreeDblClick();
  // A group of the project and an activity that is not in it.
  std::shared_ptr<INorvanePTNode> group;
  // The first group becomes the target, and the activity is taken from the first other group that
  // contains one. Its parent id therefore differs from the target's before the drop.
  for (const auto& child : *project->Children())
    if (child->GetNodeType() == NPTNODE_ACTGROUP && group == nullptr) group = child;
  ASSERT_NE(group, nullptr);
  std::shared_ptr<INorvanePTNode> act;
  for (const auto& child : *project->Children())
    if (child->GetNodeType() == NPTNODE_ACTGROUP && child != group && act == nullptr) act = FirstNodeOfType(*child, NPTNODE_ACT);
  ASSERT_NE(act, nullptr);
  // The parent id belongs to the project sub-item, so the node's general item is cast to that
  // type; a null result would fail the check below.
  const auto* item = dynamic_cast<const INorvaneProjectsSubItem*>(act->GetNodeItem().get());
  ASSERT_NE(item, nullptr);

  frame->TreeDragChange(Row(act), Row(group));
  // A move is carried out only when the event loop runs, so the test has to wait before it can say
  // that none happened.
  QTest::qWait(20);
  EXPECT_NE(item->GetParentId(), group->GetNodeId()) << "not in edit mode";

  // The tree controller checks the logged-in person's rights itself: a service login here.
  SetCurrentLogin("service", "sample", true);
  frame->Canvas()->VisualPlanModel()->SetEditMode(true);
  frame->TreeDragChange(Row(act), Row(group));
  EXPECT_NE(item->GetParentId(), group->GetNodeId()) << "the move waits until the drop has returned";
  QTest::qWait(20);
  // The login may be cleared only after the wait, because the queued move runs during it and needs
  // the service login.
  ClearCurrentLogin();
  EXPECT_EQ(item->GetParentId(), group->GetNodeId());
  EXPECT_TRUE(act->Parent()->IsSame(group));
  ASSERT_NE(Row(act), nullptr);
  // The data, the tree node and the row are checked separately: the move has to change the parent
  // id, hang the node under the group and rebuild the row there.
  EXPECT_TRUE(Row(act)->Parent()->Node()->IsSame(group));
  ASSERT_NE(frame->SelectedTreeNode(), nullptr);
  EXPECT_TRUE(frame->SelectedTreeNode()->IsSame(act));
}

TEST_F(ZephraFrameTest, AClosedPageNeverReceivesItsRefreshCompletion)
{
  Open();
  frame->RefreshAllAsync(false, true);
  // Destroys the page while its refresh is still pending. The wait below lets the completion
  // arrive, and getting past it without a crash is the result.
  frame.reset();
  // The queued completion finds no page and only clears the loading signal.
  QTest::qWait(50);
  SUCCEED();
}

}  // namespace
}  // namespace quillon::test
