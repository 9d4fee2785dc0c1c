#pragma once

// The live project window: follows one project while other workstations change it. It looks like
// the presentation window, with the project page on the right and the side panel on the left, and
// works on its own data module (with sessions and a pool of its own), registry, project tree and
// scheduler instance. It listens for the change log's "writelog_update" notifications and reloads
// the project's rows, then redraws the page and the panel; a notification during the page's
// animation waits for its end (any number of them give one reload). Every 10 s the listener's
// connection is checked and reopened when it was lost.
//
// Failures: a failed load still builds the tree from what the registry holds and registers the
// handlers; a reload that throws (an unreachable database) is logged and retried at the next
// notification or check; a project is shown once a load finds it, and a switch to a project that
// is not found clears the one shown.
//
// Ownership: a child window of the main form, one per process. Closing hides it and stops the
// listener; the destructor stops the listener and the timer and waits for its pool's threads.
// Threads: main thread; the listener's thread only queues to it, and only while the window lives.

#include <QPointer>

#include <cstdint>
#include <memory>

#include "core/writelog/TNorvaneWriteLogData.h"
#include "presentation/window/TPresentationMode_Form.h"
#include "presentation/window/TPresentationView_Ctrl.h"

class QTimer;

namespace quillon {

class INorvaneModelStore;
class TNorvaneDataModule;
class TNorvaneDataRegistry;
class TNorvaneProjectTree;
class TPresentationModeProjectLive_Panel;

// The live window's controller: the presentation controller with the side panel.
class TCoOpViewCtrl final : public TPresentationView_Ctrl {
  Q_OBJECT

 public:
  using TPresentationView_Ctrl::TPresentationView_Ctrl;
  // Redraws the project page from the node's current data and rebuilds the panel.
  void UpdateProject(const std::shared_ptr<INorvanePTNode>& ProjectNode);
  TPresentationModeProjectLive_Panel* LiveLeftPanel = nullptr;
};

class TCoOpViewCtrl_Form final : public TPresentationMode_Form {
  Q_OBJECT

 public:
  static constexpr int kCheckIntervalMs = 10000;

  TCoOpViewCtrl_Form(const std::shared_ptr<TNorvaneDataModule>& Source, QWidget* Owner);
  ~TCoOpViewCtrl_Form() override;

  void FormHide() override {}
  void FormClose(QCloseEvent* Event) override;

  // Starts a full load and, when it is done, shows the project (first opening, or a switch to
  // another project).
  void LoadAndShow(int32_t ProjectId);
  // Reloads one project's rows when they are not read yet or structure or schedule stamps newer
  // than those of its last reload exist, and redraws. Errors are logged; the next notification or check tries again.
  void UpdateProjectFromDB(int32_t ProjectId);
  // Opens the listener with this window's handler (again after a close).
  void RegisterHandlers();
  // What a notification does (main thread): reload, or wait for the page's animation to end.
  void NotificationArrived();

  TCoOpViewCtrl& Ctrl() const { return *static_cast<TCoOpViewCtrl*>(ViewCtrl); }

  std::shared_ptr<TNorvaneDataModule> ADM;
  std::shared_ptr<TNorvaneDataRegistry> DR;
  std::shared_ptr<TNorvaneProjectTree> APTree;
  std::unique_ptr<TNorvaneScheduler_SchedulerInstance> Scheduler;
  QTimer* CheckNotifyConnectionTimer = nullptr;
  int32_t ActiveProjectId = 0;
  std::shared_ptr<INorvanePTNode> ActiveProjectNode;
  bool UpdateSignalPending = false;
  int32_t LastReadPrjId = 0;
  // The other users' change-log stamps as checked before the last reload of LastReadPrjId.
  TNorvaneWriteLogStamps ReadStamps;
  // Reloads of the project done by UpdateProjectFromDB, and loads completed.
  int ProjectReloads = 0;
  int LoadsDone = 0;
  // Notifications handed to this window, and the person id of the last one.
  int NotificationsHeard = 0;
  int32_t LastHeardPersonId = -1;

 private:
  void LoadDone(int32_t ProjectId, bool First);
  std::shared_ptr<INorvanePTNode> FindProject(int32_t ProjectId) const;
  // The tree's distribution step at the end of its update: only the project whose rows
  // UpdateProjectFromDB read (ReloadingPrjId_), the others keep theirs; every project otherwise.
  void CalcTimeDistributions(INorvanePTNode& Root, INorvaneModelStore& Store) const;
  int32_t ReloadingPrjId_ = 0;
};

// Opens the live window for a project (the main window's data module as the source): true when
// this call made the window. Another project switches the window to it; the same project reloads it
// when needed. Nothing opens for a project the current user may not see (IsVisibleTo).
bool CoOpViewCtrl_CreateNewWindow(QWidget* MainForm, TNorvaneLocalConfig* Settings,
                                  const std::shared_ptr<TNorvaneDataModule>& Source, int32_t ProjectId);
// The live window of this process, or null.
TCoOpViewCtrl_Form* CoOpViewCtrl_Window();

}  // namespace quillon
