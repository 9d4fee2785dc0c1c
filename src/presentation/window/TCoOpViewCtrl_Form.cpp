#include "presentation/window/TCoOpViewCtrl_Form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/usage/QuillonUIEventLog.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/pages/live/TPresentationModeProjectLive_Panel.h"
#include "presentation/pages/project/TPresentationModeShowProject.h"
#include "presentation/window/PresentationViewCtrl_OpenWindow.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/overlay/TDescriptionOverlay.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {
namespace {

QPointer<TCoOpViewCtrl_Form>& TheLiveWindow() {
  static QPointer<TCoOpViewCtrl_Form> Window;
  return Window;
}

const char kLiveCaption[] = "The Quillon: Project Live View";
const char kLiveHelpTopic[] = "ProjectLiveView";

// The stamps a reload of a project already read looks at: structure, schedule and the program version.
bool SameStructureAndSchedule(const TNorvaneWriteLogStamps& A, const TNorvaneWriteLogStamps& B) {
  return A.TSStructural == B.TSStructural && A.TSSchedule == B.TSSchedule && A.Version == B.Version;
}

void BuildTree(TNorvaneProjectTree& Tree, TNorvaneDataRegistry& DR) {
  Tree.BuildFullTree();
  NorvaneProjectTree_SortTree(&Tree);
  UpdateConnectedToPrioPoint(&Tree, DR);
  NorvaneCalcTimeDist_CalcAllProjects(Tree, DR);
}

}  // namespace

void TCoOpViewCtrl::UpdateProject(const std::shared_ptr<INorvanePTNode>& ProjectNode) {
  if (ShowProjectFrame() != nullptr) ShowProjectFrame()->UpdateProject(ProjectNode);
  if (LiveLeftPanel != nullptr) LiveLeftPanel->UpdateContents(ProjectNode);
}

TCoOpViewCtrl_Form::TCoOpViewCtrl_Form(const std::shared_ptr<TNorvaneDataModule>& Source, QWidget* Owner)
    : TPresentationMode_Form(Owner) {
  setObjectName(QStringLiteral("CoOpViewCtrl_Form"));
  // Sessions and a pool of its own (with the source's search path): a long read here never waits
  // for the main window's pool, nor the other way round. Blocking while the main session opens.
  ADM = TNorvaneDataModule::Clone(Source);
  DR = TNorvaneDataRegistry::Create(ADM);
  // The main window's reload buttons glow for the main window's registry; this window has none.
  DR->SetReloadSignal({});
  APTree = TNorvaneProjectTree::Create(DR);
  // The tree is the window's own and goes with it; the guard covers a late holder all the same.
  APTree->SetCalcTimeDistHook([Self = QPointer<TCoOpViewCtrl_Form>(this)](INorvanePTNode& Root, INorvaneModelStore& Store) {
    if (Self) {
      Self->CalcTimeDistributions(Root, Store);
    } else if (const TNorvaneCalcTimeDistHook Default = NorvaneProjectTree_DefaultCalcTimeDistHook()) {
      Default(Root, Store);
    }
  });
  CheckNotifyConnectionTimer = new QTimer(this);
  CheckNotifyConnectionTimer->setInterval(kCheckIntervalMs);
  connect(CheckNotifyConnectionTimer, &QTimer::timeout, this, [this] {
    // A failure is logged by the change log and tried again at the next check.
    DR->Tables().NorvaneWriteLogData->CheckAndReconnectNotifyConnection();
  });
}

TCoOpViewCtrl_Form::~TCoOpViewCtrl_Form() {
  CheckNotifyConnectionTimer->stop();
  if (DR) DR->Tables().NorvaneWriteLogData->SetOnNotifyCallback({});
  // The pages and the controller go before the scheduler and the data they show.
  delete ShaderBackground;
  ShaderBackground = nullptr;
  delete ViewCtrl;
  ViewCtrl = nullptr;
  Scheduler.reset();
  if (ADM) ADM->GetConnectionPool()->WaitForBackgroundWork(ADM->GetBulkWaitTimeOut());
}

void TCoOpViewCtrl_Form::FormClose(QCloseEvent* Event) {
  TPresentationMode_Form::FormClose(Event);
  DR->Tables().NorvaneWriteLogData->SetOnNotifyCallback({});
}

std::shared_ptr<INorvanePTNode> TCoOpViewCtrl_Form::FindProject(int32_t ProjectId) const {
  std::shared_ptr<INorvanePTNode> Node;
  if (APTree->FindChild(ProjectId, NPTNODE_PROJECT, Node) && Node && Node->GetNodeType() == NPTNODE_PROJECT) return Node;
  return nullptr;
}

void TCoOpViewCtrl_Form::CalcTimeDistributions(INorvanePTNode& Root, INorvaneModelStore& Store) const {
  const TNorvaneCalcTimeDistHook Default = NorvaneProjectTree_DefaultCalcTimeDistHook();
  if (!Default) return;
  // A reload replaced only this project's rows: the Monte-Carlo runs of every other project of the
  // portfolio would give what their rows hold already.
  const std::shared_ptr<INorvanePTNode> Reloaded = ReloadingPrjId_ != 0 ? FindProject(ReloadingPrjId_) : nullptr;
  Default(Reloaded ? *Reloaded : Root, Store);
}

void TCoOpViewCtrl_Form::LoadAndShow(int32_t ProjectId) {
  ActiveProjectId = ProjectId;
  const bool First = Scheduler == nullptr;
  QPointer<TCoOpViewCtrl_Form> Self(this);
  // The completion runs on the main thread (the registry queues it), whether the read went or not.
  DR->UpdateFromStorageNonBlocking(
      [Self, ProjectId, First](bool) {
        if (Self) Self->LoadDone(ProjectId, First);
      },
      {});
}

void TCoOpViewCtrl_Form::LoadDone(int32_t ProjectId, bool First) {
  ++LoadsDone;
  BuildTree(*APTree, *DR);
  if (!Scheduler) {
    Scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(DR, APTree, std::floor(Today()));
    Ctrl().SchedulerInstance = Scheduler.get();
  }
  // A switch to a project that is not found clears the one shown.
  ActiveProjectNode = FindProject(ProjectId);
  Ctrl().ShowProject(ActiveProjectNode);
  if (First) {
    if (ActiveProjectNode && Ctrl().LiveLeftPanel != nullptr) Ctrl().LiveLeftPanel->UpdateContents(ActiveProjectNode);
  } else {
    Ctrl().UpdateProject(ActiveProjectNode);
  }
  RegisterHandlers();
}

void TCoOpViewCtrl_Form::RegisterHandlers() {
  QPointer<TCoOpViewCtrl_Form> Self(this);
  Ctrl().SetAnimationEndCallback([Self] {
    if (Self && Self->UpdateSignalPending) Self->UpdateProjectFromDB(Self->ActiveProjectId);
  });
  try {
    // The listener's thread only queues; the window may be gone when the call arrives.
    DR->Tables().NorvaneWriteLogData->SetOnNotifyCallback([Self](int32_t PersonId) {
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [Self, PersonId] {
            if (!Self) return;
            ++Self->NotificationsHeard;
            Self->LastHeardPersonId = PersonId;
            Self->NotificationArrived();
          },
          Qt::QueuedConnection);
    });
  } catch (const std::exception& Error) {
    // The 10 s check opens the listener once the database answers again.
    LogPrint(std::string("Live view: the change listener could not start: ") + Error.what(),
             TLogPrintLevel::LogPrintLevel_Error);
  }
  CheckNotifyConnectionTimer->start();
}

void TCoOpViewCtrl_Form::NotificationArrived() {
  if (!isVisible()) return;
  if (Ctrl().IsProjectAnimationRunning())
    UpdateSignalPending = true;
  else
    UpdateProjectFromDB(ActiveProjectId);
}

void TCoOpViewCtrl_Form::UpdateProjectFromDB(int32_t ProjectId) {
  UpdateSignalPending = false;
  TNorvaneWriteLogStamps Stamps;
  try {
    // The check compares the other users' stamps with the last full read, which a reload of one
    // project does not move; so the stamps this window last reloaded for count as read too, and
    // only a save stamped after them reloads again. Checked before the read: a save stamped while
    // the rows are read is newer than these stamps and reloads at its own notification.
    const bool Newer =
        DR->CheckForNewData({TNorvaneWriteLogCategorie::NWLC_STRUCTURAL, TNorvaneWriteLogCategorie::NWLC_SCHEDULE});
    Stamps = DR->Tables().NorvaneWriteLogData->GetCheckedStamps();
    if (LastReadPrjId == ProjectId && (!Newer || SameStructureAndSchedule(Stamps, ReadStamps)))
      return;
    if (!DR->UpdateProjectDataFromStorage(ProjectId, true)) {
      LogPrint("Live view: the project could not be read; the next notification tries again",
               TLogPrintLevel::LogPrintLevel_Error);
      return;
    }
    ReloadingPrjId_ = ProjectId;
    struct TReloadingScope {
      int32_t& Id;
      ~TReloadingScope() { Id = 0; }
    } Scope{ReloadingPrjId_};
    APTree->UpdateFrom(*DR, {});
  } catch (const std::exception& Error) {
    LogPrint(std::string("Live view: reloading the project failed: ") + Error.what(), TLogPrintLevel::LogPrintLevel_Error);
    return;
  }
  ++ProjectReloads;
  if (!ActiveProjectNode || ActiveProjectNode->GetNodeId() != ProjectId) {
    ActiveProjectNode = FindProject(ProjectId);
    // A project found only now is shown from now on.
    if (ActiveProjectNode && Ctrl().GetShownProjectNode() == nullptr) Ctrl().ShowProject(ActiveProjectNode);
  }
  if (ActiveProjectNode) Ctrl().UpdateProject(ActiveProjectNode);
  LastReadPrjId = ProjectId;
  ReadStamps = Stamps;
}

TCoOpViewCtrl_Form* CoOpViewCtrl_Window() { return TheLiveWindow(); }

bool CoOpViewCtrl_CreateNewWindow(QWidget* MainForm, TNorvaneLocalConfig* Settings,
                                  const std::shared_ptr<TNorvaneDataModule>& Source, int32_t ProjectId) {
  LogUIEvent(QVUIE_LiveView);
  if (TCoOpViewCtrl_Form* Window = TheLiveWindow()) {
    if (!Window->isVisible() && MainForm != nullptr) Window->setGeometry(MainForm->geometry());
    Window->show();
    Window->raise();
    if (Window->ActiveProjectId == ProjectId) {
      Window->UpdateProjectFromDB(ProjectId);
      Window->RegisterHandlers();
    } else {
      Window->LoadAndShow(ProjectId);
    }
    return false;
  }

  auto* Window = new TCoOpViewCtrl_Form(Source, MainForm);
  TheLiveWindow() = Window;
  Window->setWindowTitle(QString::fromLatin1(kLiveCaption));
  if (MainForm != nullptr) Window->resize(MainForm->size());
  auto* Ctrl = new TCoOpViewCtrl(Window, Settings);
  Window->ViewCtrl = Ctrl;
  Ctrl->DR = Window->DR;
  Ctrl->NPTreeRoot = Window->APTree;
  auto* Background = new TNorvaneShaderBackground(Window);
  Background->setObjectName(QStringLiteral("ShaderBackground"));
  Window->ShaderBackground = Background;
  Ctrl->ShaderBackground = Background;
  // No page buttons: the live window shows one project.
  TPresentationMode_Frame* Frame = PresentationView_MakeFrame(*Ctrl, *Window, 0);
  // The help icon opens the live view's page; F1 stays with the presentation mode's.
  Frame->SetHelpIconHandler([] { PresentationView_OpenHelp(QString::fromLatin1(kLiveHelpTopic)); });
  auto* Fill = new QVBoxLayout(Window);
  Fill->setContentsMargins(0, 0, 0, 0);
  Fill->addWidget(Background);
  PresentationView_RestoreBackground(*Ctrl);
  Window->show();
  if (MainForm != nullptr) Window->setGeometry(MainForm->geometry());
  Ctrl->LocalDescriptionOverlay_ = new TDescriptionOverlay(Background, Ctrl->GetDR(), Ctrl->GetAPTree());
  Ctrl->LiveLeftPanel = new TPresentationModeProjectLive_Panel(*Ctrl, Ctrl->ShowNodeCallback());
  Window->LoadAndShow(ProjectId);
  return true;
}

}  // namespace quillon
