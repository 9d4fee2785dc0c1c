#pragma once

// The scenario page: tab 0 while scenario mode is on. It shows the active scenario's name and
// description for editing, the list of its changes against the main plan and the grid of all
// scenarios, and offers the scenario operations: leave scenario mode, use the scenario on the main
// plan, clone it, create a new one, delete it, load or delete another scenario and undo single
// changes; its top bar carries the run-scheduler button ("Ctrl+S") and the reload button ("Ctrl+R").
// A scheduler run shows its progress under the page's heading; when its expected pass ends, the
// planned work of the scenario level is replaced in one transaction, and when it ends the grid of
// scenarios is made again.
//
// The main window creates the page the first time tab 0 is shown in scenario mode, calls Populate
// each time tab 0 is shown in scenario mode and hides it on other tabs. The page registers no
// scenario-mode listener: after each of its own operations it reloads the registry in the
// background and fills itself again when the load is done (queued to the main thread; a page that
// is gone by then receives nothing). The load replaces the registry's rows: the page then updates
// the project tree the pages share (UpdateFrom, the registry's reload rule), never builds it anew.
//
// Rights: every operation goes through ScenarioModeOperations, which checks the user's right
// itself; a refusal or a failure is told in an error message and changes nothing. Using a scenario
// asks to delete it only after the main plan was written; a failed apply leaves scenario mode on.
//
// Main thread only. Owned by the main window; reads and writes through the registry only.

#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

#include "widgets/TQuillonPageFrame.h"

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QVariantAnimation;

namespace quillon {

class INorvaneDataStore;
class INorvanePTNode;
class INorvaneTempScenarioItem;
class TNorvaneProjectTree;
class TNorvaneScheduler_SchedulerInstance;
class TQZK_ProgressIndicator;
class TScenarioModeChangeList;
class TScenarioModeOpenFrame_ScenarioGridHandler;

class TScenarioModeScenarioFrame : public TQuillonPageFrame {
  Q_OBJECT

 public:
  explicit TScenarioModeScenarioFrame(QWidget* Parent = nullptr);

  // SchedulerInstance may be null (not owned).
  void Populate(const std::shared_ptr<INorvaneDataStore>& ModelStore, const std::shared_ptr<TNorvaneProjectTree>& ProjectTree,
                TNorvaneScheduler_SchedulerInstance* SchedulerInstance);
  // "Ctrl+R" reloads (not while a reload runs), "Ctrl+S" runs the scheduler (not while a reload
  // runs, nor without a scheduler); other texts are ignored.
  void HandleShortCut(const QString& Text) override;
  // The description overlay of a changed activity, milestone, risk or external activity (a right
  // click in the change list), at a global screen point. Unset: nothing opens.
  std::function<void(const std::shared_ptr<INorvanePTNode>& Node, QPoint GlobalPosition)> OnShowDescription;

  // Whether a reload started by the page is still running.
  bool IsReloading() const { return reloading_; }
  // The last progress value of a scheduler run started here (-1 before the first).
  float LastProgress() const { return lastProgress_; }
  std::shared_ptr<INorvaneTempScenarioItem> ActiveScenario() const { return activeScenario_; }
  TScenarioModeOpenFrame_ScenarioGridHandler* GridHandler() const { return gridHandler_; }

  // The operations behind the buttons (the buttons call these).
  void bExitScenarioClick();
  void bUseScenarioClick();
  void bCloneScenarioClick();
  void bNewScenarioClick();
  void bDeleteScenarioClick();
  void bDeleteChangeClick();
  void bLoadSelectedScenarioClick();
  void bDeleteSelectedScenarioClick();
  void gScenarioGridCellClick(int Row);
  void eScenarioNameExit();
  void mDescriptionExit();
  // Starts a reload (does nothing while one runs).
  void Reload();
  // Starts a scheduler run in the background (does nothing without a scheduler).
  void RunScheduler();
  // The scheduler's progress, on the main thread: the finished fraction, 0 when the expected pass
  // is done, 999999 when the whole run is done.
  void OnSchedulerUpdate(float Value);

  QToolButton* iRecalcBtn = nullptr;
  QToolButton* iReloadBtn = nullptr;
  TQZK_ProgressIndicator* MonteCarloProgressIndicator = nullptr;
  QLineEdit* eScenarioName = nullptr;
  QPlainTextEdit* mDescription = nullptr;
  QPushButton* bExitScenario = nullptr;
  QPushButton* bUseScenario = nullptr;
  QPushButton* bCloneScenario = nullptr;
  QPushButton* bNewScenario = nullptr;
  QPushButton* bDeleteScenario = nullptr;
  QPushButton* bDeleteChange = nullptr;
  QPushButton* bLoadSelectedScenario = nullptr;
  QPushButton* bDeleteSelectedScenario = nullptr;
  TScenarioModeChangeList* lbChangedElements = nullptr;
  QTableView* gScenarioGrid = nullptr;

 protected:
  // Leaving the description saves it.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildLayout();
  void MakeGridHandler();
  void ShowActiveScenario();
  void RefreshAfterReload();
  void AfterUseScenarioReload(int32_t UsedLevel);
  void DeleteActiveScenario();
  void SetBusy(bool Busy);
  void mDescriptionChangeTracking();

  std::shared_ptr<INorvaneDataStore> dr_;
  std::shared_ptr<TNorvaneProjectTree> apTree_;
  TNorvaneScheduler_SchedulerInstance* schedulerInstance_ = nullptr;
  TScenarioModeOpenFrame_ScenarioGridHandler* gridHandler_ = nullptr;
  std::shared_ptr<INorvaneTempScenarioItem> activeScenario_;
  std::shared_ptr<INorvaneTempScenarioItem> selectedScenario_;
  QWidget* leftLayout_ = nullptr;
  QWidget* rightLayout_ = nullptr;
  QVariantAnimation* reloadRotateAnimation_ = nullptr;
  QGraphicsOpacityEffect* progressOpacity_ = nullptr;
  QPropertyAnimation* progressHideAnimation_ = nullptr;
  bool reloading_ = false;
  float lastProgress_ = -1;
};

}  // namespace quillon
