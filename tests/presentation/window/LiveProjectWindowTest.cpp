// The live project window on the throw-away PostgreSQL: it loads its own copy of the data, shows
// the project, reloads it when another workstation saves (once per animation of the page however
// many saves arrive during it; a notification of another form is not heard), opens its listener
// again after the server dropped the session, and stops following once closed.

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QScreen>

#include <functional>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/GlobalStates.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Query.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "model/support/RegistryTestWorkstation.h"
#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/pages/live/TPresentationModeProjectLive_Panel.h"
#include "presentation/pages/project/TPresentationModeShowProject.h"
#include "presentation/support/ManualAnimationDriver.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/window/TCoOpViewCtrl_Form.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "support/TestDatabase.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace quillon::test {
namespace {

using TSchema = RegistryTestWorkstation::TSchema;

// Lets the event loop run until Done holds or about thirty seconds went by; the caller asserts.
template <class Condition>
bool WaitFor(Condition Done) {
  for (int i = 0; i < 600 && !Done(); ++i) QTest::qWait(50);
  return Done();
}

class LiveProjectWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    InstallQtMainThreadDispatcher();
    database = std::make_unique<TempPgDatabase>();
    planner = std::make_unique<RegistryTestWorkstation>(database->Params(), TSchema::Create, 1);
    auto& r = *planner->Registry;
    ASSERT_TRUE(r.UpdateFromStorage(true));
    auto person = r.NewPersonsItem("LV");
    auto category = r.NewCategoryItem("Coast");
    auto project = r.NewProjectsItem(person);
    project->SetPrjName("Lighthouse");
    project->SetCategory(category->GetCategoryId());
    act = r.NewActItem(project, "Lamp", person, r.GetWorkTypeItem(1), nullptr);
    ASSERT_TRUE(act);
    auto other = r.NewProjectsItem(person);
    other->SetPrjName("Breakwater");
    other->SetCategory(category->GetCategoryId());
    ASSERT_TRUE(r.SaveToStorage());
    planner->WaitForBackgroundWork();
    projectId = project->GetPrjID();
    otherProjectId = other->GetPrjID();
    viewer = std::make_unique<RegistryTestWorkstation>(database->Params(), TSchema::Existing, 2);
    owner = std::make_unique<QWidget>();
    owner->setGeometry(20, 20, 1200, 800);
  }

  void TearDown() override {
    owner.reset();
    viewer.reset();
    planner.reset();
  }

  // The planner renames the activity and saves (a stamp, so a notification).
  void PlannerSaves(const std::string& Name) {
    act->SetActName(Name);
    ASSERT_TRUE(planner->Registry->SaveToStorage());
    planner->WaitForBackgroundWork();
  }

  std::string ShownActName(TCoOpViewCtrl_Form& Live) const {
    const auto Row = Live.DR->GetActItem(act->GetActId());
    return Row ? Row->GetActName() : std::string();
  }

  // Sends a notification on the change log's channel from a session of its own.
  void Notify(const std::shared_ptr<db::Connection>& Session, const std::string& Payload) {
    db::Query q(Session);
    q.SetSQL("SELECT pg_notify('writelog_update', :P0)");
    q.SetParam("P0", db::Value(Payload));
    q.Open();
  }

  std::unique_ptr<TempPgDatabase> database;
  std::unique_ptr<RegistryTestWorkstation> planner;
  std::unique_ptr<RegistryTestWorkstation> viewer;
  std::unique_ptr<QWidget> owner;
  std::shared_ptr<INorvaneActItem> act;
  int32_t projectId = 0;
  int32_t otherProjectId = 0;
};

TEST_F(LiveProjectWindow, FollowsAnotherWorkstationsSavesAndItsListenerSurvivesALostSession) {
  ASSERT_TRUE(CoOpViewCtrl_CreateNewWindow(owner.get(), nullptr, viewer->Module, projectId));
  TCoOpViewCtrl_Form* live = CoOpViewCtrl_Window();
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->windowTitle(), QStringLiteral("The Quillon: Project Live View"));
  ASSERT_TRUE(WaitFor([&] { return live->LoadsDone == 1; }));
  EXPECT_EQ(live->CheckNotifyConnectionTimer->interval(), 10000);
  EXPECT_TRUE(live->CheckNotifyConnectionTimer->isActive());
  EXPECT_TRUE(live->DR->Tables().NorvaneWriteLogData->HasNotifyCallback());
  ASSERT_NE(live->Ctrl().LiveLeftPanel, nullptr);
  EXPECT_EQ(ShownActName(*live), "Lamp");
  ASSERT_NE(live->ActiveProjectNode, nullptr);
  EXPECT_EQ(live->Ctrl().GetShownProjectNode(), live->ActiveProjectNode);
  EXPECT_EQ(live->Ctrl().LiveLeftPanel->ProjectName()->text(), QStringLiteral("Lighthouse"));

  // A save elsewhere reloads the project once.
  PlannerSaves("Lamp, brighter");
  ASSERT_TRUE(WaitFor([&] { return live->ProjectReloads >= 1; }));
  EXPECT_EQ(ShownActName(*live), "Lamp, brighter");
  EXPECT_EQ(live->LastReadPrjId, projectId);
  // The main window's data are not touched.
  EXPECT_EQ(viewer->Registry->GetActItem(act->GetActId()), nullptr);
  // Nor its sessions: the window reads on a main session and a pool of its own.
  EXPECT_NE(live->ADM->GetConnection(), viewer->Module->GetConnection());
  EXPECT_NE(live->ADM->GetConnectionPool(), viewer->Module->GetConnectionPool());

  // The server drops the listener's session; the check opens it again and saves reach it.
  const auto monitor = database->Connect();
  const auto ListenerPid = [&] {
    db::Query q(monitor);
    q.OpenSQL("SELECT pid FROM pg_stat_activity WHERE query ILIKE 'LISTEN%' AND datname = current_database()");
    return q.Eof() ? 0 : q.Fields(0).AsInteger();
  };
  const int32_t lost = ListenerPid();
  ASSERT_NE(lost, 0);
  {
    db::Query q(monitor);
    q.OpenSQL("SELECT pg_terminate_backend(" + std::to_string(lost) + ")");
  }
  // Notifications sent while no session listens are lost: the save waits for the new session.
  ASSERT_TRUE(WaitFor([&] {
    live->DR->Tables().NorvaneWriteLogData->CheckAndReconnectNotifyConnection();
    const int32_t pid = ListenerPid();
    return pid != 0 && pid != lost;
  }));
  EXPECT_EQ(live->DR->Tables().NorvaneWriteLogData->CheckAndReconnectNotifyConnection(), 1);
  const int before = live->ProjectReloads;
  PlannerSaves("Lamp, brightest");
  ASSERT_TRUE(WaitFor([&] { return live->ProjectReloads > before; }));
  EXPECT_EQ(ShownActName(*live), "Lamp, brightest");

  // Closed: the listener stops, and a notification that was on its way changes nothing.
  live->close();
  EXPECT_FALSE(live->isVisible());
  EXPECT_FALSE(live->DR->Tables().NorvaneWriteLogData->HasNotifyCallback());
  const int closed = live->ProjectReloads;
  live->NotificationArrived();
  EXPECT_EQ(live->ProjectReloads, closed);

  // Opened again for the same project: following again, the same window.
  EXPECT_FALSE(CoOpViewCtrl_CreateNewWindow(owner.get(), nullptr, viewer->Module, projectId));
  EXPECT_EQ(CoOpViewCtrl_Window(), live);
  EXPECT_TRUE(live->DR->Tables().NorvaneWriteLogData->HasNotifyCallback());

  // Another project: a full load, the scheduler of the first load kept; a project that does not
  // exist clears the one shown.
  auto* scheduler = live->Ctrl().GetSchedulerInstance();
  EXPECT_FALSE(CoOpViewCtrl_CreateNewWindow(owner.get(), nullptr, viewer->Module, otherProjectId));
  ASSERT_TRUE(WaitFor([&] { return live->LoadsDone == 2; }));
  EXPECT_EQ(live->ActiveProjectId, otherProjectId);
  ASSERT_NE(live->ActiveProjectNode, nullptr);
  EXPECT_EQ(live->ActiveProjectNode->GetNodeId(), otherProjectId);
  EXPECT_EQ(live->Ctrl().GetSchedulerInstance(), scheduler);
  EXPECT_FALSE(CoOpViewCtrl_CreateNewWindow(owner.get(), nullptr, viewer->Module, otherProjectId + 1000));
  ASSERT_TRUE(WaitFor([&] { return live->LoadsDone == 3; }));
  EXPECT_EQ(live->ActiveProjectNode, nullptr);
  EXPECT_EQ(live->Ctrl().GetShownProjectNode(), nullptr);

  // Gone, with its sessions: the main window's module reads on.
  delete live;
  EXPECT_EQ(CoOpViewCtrl_Window(), nullptr);
  EXPECT_TRUE(viewer->Registry->UpdateFromStorage(true));
  EXPECT_NE(viewer->Registry->GetActItem(act->GetActId()), nullptr);
}

// The main window's reload buttons glow while the program's RELOAD signal is set: the live
// window's loads (the first, a project's reload, a switch to another project) leave it alone, while
// the main window's own registry still raises it.
TEST_F(LiveProjectWindow, ItsLoadsLeaveTheMainWindowsReloadSignalAlone) {
  auto raised = std::make_shared<int>(0);
  // Registrations stay for the program: the counter outlives the test.
  RegisterGlobalStateCallback(NorvaneGlobalState_RELOAD, [raised](bool On) { *raised += On ? 1 : 0; });
  ASSERT_TRUE(CoOpViewCtrl_CreateNewWindow(owner.get(), nullptr, viewer->Module, projectId));
  TCoOpViewCtrl_Form* live = CoOpViewCtrl_Window();
  ASSERT_TRUE(WaitFor([&] { return live->LoadsDone == 1; }));
  PlannerSaves("Lamp, brighter");
  ASSERT_TRUE(WaitFor([&] { return live->ProjectReloads >= 1; }));
  EXPECT_FALSE(CoOpViewCtrl_CreateNewWindow(owner.get(), nullptr, viewer->Module, otherProjectId));
  ASSERT_TRUE(WaitFor([&] { return live->LoadsDone == 2; }));
  EXPECT_EQ(*raised, 0);
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_RELOAD));

  bool read = false;
  viewer->Registry->UpdateFromStorageNonBlocking([&read](bool) { read = true; }, nullptr);
  EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_RELOAD));
  ASSERT_TRUE(WaitFor([&] { return read; }));
  EXPECT_EQ(*raised, 1);
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_RELOAD));
  delete live;
}

// Saves that arrive while the page animates wait for the animation's end and then give one reload
// together; the animations are stepped by hand, so "during" is certain.
TEST_F(LiveProjectWindow, SavesDuringAnAnimationGiveOneReloadAtItsEnd) {
  ManualAnimationDriver clock;
  ASSERT_TRUE(CoOpViewCtrl_CreateNewWindow(owner.get(), nullptr, viewer->Module, projectId));
  TCoOpViewCtrl_Form* live = CoOpViewCtrl_Window();
  ASSERT_NE(live, nullptr);
  ASSERT_TRUE(WaitFor([&] { return live->LoadsDone == 1; }));
  TPresentationModeShowProject* page = live->Ctrl().ShowProjectFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Drawing(), nullptr);
  const auto monitor = database->Connect();

  // Nothing animates: the first save reloads at once, and the page starts gliding to the new data.
  PlannerSaves("Lamp 1");
  ASSERT_TRUE(WaitFor([&] { return live->ProjectReloads == 1; }));
  ASSERT_TRUE(page->IsProjectAnimationRunning());

  // Three saves in quick succession while it glides: each is heard, none reloads yet. The last
  // notification (sent after the saves committed) shows that every save's has arrived.
  PlannerSaves("Lamp 2");
  PlannerSaves("Lamp 3");
  PlannerSaves("Lamp 4");
  Notify(monitor, "PersonId=4711");
  ASSERT_TRUE(WaitFor([&] { return live->LastHeardPersonId == 4711; }));
  EXPECT_GE(live->NotificationsHeard, 4);
  EXPECT_EQ(live->ProjectReloads, 1);
  EXPECT_TRUE(live->UpdateSignalPending);
  EXPECT_EQ(ShownActName(*live), "Lamp 1");

  // The animation ends: one reload brings the last save, and starts the next glide. An animation
  // started while the animation timer stood idle takes its first step at the next frame, so the
  // end may come a frame later; nothing reloads before it.
  for (int frame = 0; frame < 3 && live->ProjectReloads == 1; ++frame) {
    EXPECT_TRUE(live->UpdateSignalPending);
    QCoreApplication::processEvents();
    clock.Step(TPresentationModeShowProject::kRelayoutMs + 1);
  }
  EXPECT_FALSE(live->UpdateSignalPending);
  EXPECT_EQ(live->ProjectReloads, 2);
  EXPECT_EQ(ShownActName(*live), "Lamp 4");
  EXPECT_TRUE(page->IsProjectAnimationRunning());
  // An animation started during a frame takes its first step at the next one.
  for (int frame = 0; frame < 3 && page->IsProjectAnimationRunning(); ++frame) {
    QCoreApplication::processEvents();
    clock.Step(TPresentationModeShowProject::kRelayoutMs + 1);
  }
  EXPECT_FALSE(page->IsProjectAnimationRunning());
  EXPECT_EQ(live->ProjectReloads, 2);

  // Payloads of another form are not heard; the well-formed one sent after them is heard once.
  const int heard = live->NotificationsHeard;
  for (const char* foreign : {"Person=5", "PersonId", "PersonId=", "PersonId=-3", "PersonId4=7", "personid=5"})
    Notify(monitor, foreign);
  Notify(monitor, "PersonId=815");
  ASSERT_TRUE(WaitFor([&] { return live->LastHeardPersonId == 815; }));
  EXPECT_EQ(live->NotificationsHeard, heard + 1);
  // Only the one heard may reload (the stamps of the last full load are older than the saves).
  EXPECT_LE(live->ProjectReloads, 3);
}

// A notification reloads only when a save was stamped after the window's last reload: the first
// save elsewhere reloads once, and a later notification that brings nothing new (a stamp of
// reported work only, a notification of no save) leaves the project alone. The change log does not
// say which project a save touched, so a save to another project reloads once too. A save by this
// workstation's main window reloads: the window keeps a copy of its own.
TEST_F(LiveProjectWindow, ReloadsOnlyForSavesStampedAfterItsLastReload) {
  ASSERT_TRUE(CoOpViewCtrl_CreateNewWindow(owner.get(), nullptr, viewer->Module, projectId));
  TCoOpViewCtrl_Form* live = CoOpViewCtrl_Window();
  ASSERT_NE(live, nullptr);
  ASSERT_TRUE(WaitFor([&] { return live->LoadsDone == 1; }));
  TPresentationModeShowProject* page = live->Ctrl().ShowProjectFrame();
  ASSERT_NE(page, nullptr);
  const auto monitor = database->Connect();
  ASSERT_TRUE(viewer->Registry->UpdateFromStorage(true));
  const auto otherProject = planner->Registry->GetProjectsItem(otherProjectId);
  ASSERT_TRUE(otherProject);

  struct Step {
    const char* Name;
    std::function<void()> Act;
    int Reloads;
    const char* ShownName;
  };
  const Step Steps[] = {
      {"a save elsewhere", [&] { PlannerSaves("Lamp, brighter"); }, 1, "Lamp, brighter"},
      {"a notification of no save", [] {}, 0, "Lamp, brighter"},
      {"a stamp of reported work only",
       [&] {
         planner->Registry->Tables().NorvaneWriteLogData->PrepareUpdatedCategories(
             {TNorvaneWriteLogCategorie::NWLC_WORK});
         planner->Registry->Tables().NorvaneWriteLogData->WritePreparedUpdate(planner->Module->GetQuery(), true);
       },
       0, "Lamp, brighter"},
      {"a second save elsewhere", [&] { PlannerSaves("Lamp, brightest"); }, 1, "Lamp, brightest"},
      {"another notification of no save", [] {}, 0, "Lamp, brightest"},
      {"a save to another project",
       [&] {
         otherProject->SetPrjName("Breakwater, longer");
         ASSERT_TRUE(planner->Registry->SaveToStorage());
         planner->WaitForBackgroundWork();
       },
       1, "Lamp, brightest"},
      {"a notification after it", [] {}, 0, "Lamp, brightest"},
      {"a save by this workstation's main window",
       [&] {
         const auto own = viewer->Registry->GetActItem(act->GetActId());
         ASSERT_TRUE(own);
         own->SetActName("Lamp, dimmed");
         ASSERT_TRUE(viewer->Registry->SaveToStorage());
         viewer->WaitForBackgroundWork();
       },
       1, "Lamp, dimmed"},
  };
  int32_t sentinel = 9000;
  for (const Step& Row : Steps) {
    SCOPED_TRACE(Row.Name);
    const int before = live->ProjectReloads;
    Row.Act();
    // The listener hands on notifications in order: once the sentinel sent after the step is
    // heard, so are the step's own. No animation holds a reload back.
    page->FinishAnimation();
    Notify(monitor, "PersonId=" + std::to_string(++sentinel));
    ASSERT_TRUE(WaitFor([&] { return live->LastHeardPersonId == sentinel; }));
    if (live->UpdateSignalPending) page->FinishAnimation();
    EXPECT_FALSE(live->UpdateSignalPending);
    EXPECT_EQ(live->ProjectReloads - before, Row.Reloads);
    EXPECT_EQ(ShownActName(*live), Row.ShownName);
  }
  delete live;
}

// After a reload the window shows one background: the panels and icons redrawn by it show what a
// fresh rendering of the whole window shows there, also when the background changed from the
// shader to its still image (a slow frame stopped the shader) just before.
TEST_F(LiveProjectWindow, AReloadLeavesOneBackgroundOnTheScreen) {
  ASSERT_TRUE(CoOpViewCtrl_CreateNewWindow(owner.get(), nullptr, viewer->Module, projectId));
  TCoOpViewCtrl_Form* live = CoOpViewCtrl_Window();
  ASSERT_NE(live, nullptr);
  ASSERT_TRUE(WaitFor([&] { return live->LoadsDone == 1; }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(live));
  TNorvaneShaderBackground* background = live->ShaderBackground;
  ASSERT_NE(background, nullptr);
  TPresentationModeShowProject* page = live->Ctrl().ShowProjectFrame();
  ASSERT_NE(page, nullptr);
  page->FinishAnimation();

  // A whole frame that takes 150 ms stops the shader; the screen still shows that frame.
  background->StopAnimation();
  auto now = std::make_shared<qint64>(1000);
  auto step = std::make_shared<qint64>(150);
  background->SetClock([now, step] { return *now += *step; });
  background->RestartAnimation();
  background->repaint();
  ASSERT_FALSE(background->IsAnimationRunning());
  *step = 0;

  PlannerSaves("Lamp, brighter");
  ASSERT_TRUE(WaitFor([&] { return live->ProjectReloads == 1; }));
  page->FinishAnimation();
  QTest::qWait(100);
  const QImage Screen = live->screen()->grabWindow(live->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage Fresh = live->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(Screen.size(), Fresh.size());
  struct Area {
    const char* Name;
    QRect Rect;
  };
  const Area Areas[] = {
      {"the side panel", QRect(live->Ctrl().LiveLeftPanel->mapTo(live, QPoint(0, 0)), live->Ctrl().LiveLeftPanel->size())},
      {"the project page", QRect(page->mapTo(live, QPoint(0, 0)), page->size())},
      {"the whole window", live->rect()},
  };
  for (const Area& Row : Areas) {
    SCOPED_TRACE(Row.Name);
    EXPECT_EQ(Screen.copy(Row.Rect), Fresh.copy(Row.Rect));
  }
  EXPECT_TRUE(background->IsShowingImage());
  delete live;
}

// The time distributions after a reload: a reload reads one project's rows, so the tree's update
// runs only that project's Monte-Carlo again, not the other project's.
TEST_F(LiveProjectWindow, AReloadRecomputesOnlyTheReloadedProjectsDistributions) {
  std::vector<std::vector<int32_t>> runs;
  NorvaneProjectTree_SetDefaultCalcTimeDistHook([&runs](INorvanePTNode& Root, INorvaneModelStore&) {
    std::vector<int32_t> ids;
    for (const auto& project : NorvaneCalcTimeDist_CollectProjects(Root)) ids.push_back(project->GetNodeId());
    std::sort(ids.begin(), ids.end());
    runs.push_back(ids);
  });
  struct TRestore {
    ~TRestore() { NorvaneProjectTree_SetDefaultCalcTimeDistHook({}); }
  } restore;
  ASSERT_TRUE(CoOpViewCtrl_CreateNewWindow(owner.get(), nullptr, viewer->Module, projectId));
  TCoOpViewCtrl_Form* live = CoOpViewCtrl_Window();
  ASSERT_NE(live, nullptr);
  ASSERT_TRUE(WaitFor([&] { return live->LoadsDone == 1; }));
  runs.clear();
  PlannerSaves("Lamp, brighter");
  ASSERT_TRUE(WaitFor([&] { return live->ProjectReloads >= 1; }));
  ASSERT_EQ(runs.size(), 1U);
  EXPECT_EQ(runs.front(), std::vector<int32_t>{projectId});
  EXPECT_EQ(ShownActName(*live), "Lamp, brighter");
}

}  // namespace
}  // namespace quillon::test
