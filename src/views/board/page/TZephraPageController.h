#pragma once

// The planning-board page's logic that needs no widget: which top buttons are enabled for the
// logged-in person and the page's state (the same rule decides whether a clicked button may act,
// so an operation checks the rights again and never trusts the dimming alone), the scheduler run
// the RECALC button starts, and what a progress report of that run does to the stored data and to
// the progress indicator.
//
// Reads and writes through the registry: at progress 0 the expected schedule replaces the stored
// planned work of the current scenario level in one queued job (delete and insert in one
// transaction, so two runs never leave the hours doubled nor the new plan deleted); at 999999 the
// calculated values are saved (in the background). A failed write is logged by the store.
//
// Ownership: the page owns the controller; the controller owns its services, keeps the registry
// and the project tree alive, and observes (never owns) the scheduler instance and the tree view
// controller. Threads: main thread only.

#include <QString>

#include <functional>
#include <memory>

#include "views/board/page/TZephraPageServices.h"
#include "views/board/page/TZephraTopButtons.h"

namespace quillon {

class INorvaneDataStore;
class TNorvaneProjectTree;
class TNorvaneScheduler_SchedulerInstance;
class TQuillon_ProjectTreeViewCtrl;

// What the progress indicator shows after a progress report.
struct TZephraProgressView {
  // True while the run goes on (NorvaneScheduler_ReadProgress says Running).
  bool Active = false;
  float Value = 0;
  // "MonteCarlo simulation 42 %"; shown only while Active.
  QString Hint;
};

// The progress values of a scheduler run.
inline constexpr float kZephraExpectedPassDone = 0;
inline constexpr float kZephraRunComplete = 999999;

class TZephraPageController final {
 public:
  TZephraPageController(TZephraPageServices Services, std::shared_ptr<INorvaneDataStore> DR,
                        std::shared_ptr<TNorvaneProjectTree> APTree);

  const TZephraPageServices& Services() const { return services_; }
  TZephraPageServices& Services() { return services_; }
  const std::shared_ptr<INorvaneDataStore>& DR() const { return dr_; }
  const std::shared_ptr<TNorvaneProjectTree>& APTree() const { return apTree_; }

  // Not owned; may be null (RECALC then does nothing).
  void SetSchedulerInstance(TNorvaneScheduler_SchedulerInstance* Instance) { scheduler_ = Instance; }
  TNorvaneScheduler_SchedulerInstance* SchedulerInstance() const { return scheduler_; }
  // Not owned; the tree whose future array and rows follow the runs (may be null).
  void SetTreeViewCtrl(TQuillon_ProjectTreeViewCtrl* Ctrl) { treeCtrl_ = Ctrl; }

  // --- Rights and states ---
  TZephraRights Rights() const;
  bool IsScenarioMode() const;
  // The selected node climbed to its category: nullptr when nothing is selected or the row lies
  // above the categories (the root).
  static std::shared_ptr<INorvanePTNode> ClimbToCategory(std::shared_ptr<INorvanePTNode> Node);
  // The node's project: the node itself for a project, its nearest project above otherwise.
  static std::shared_ptr<INorvanePTProjectNode> ProjectOf(const std::shared_ptr<INorvanePTNode>& Node);
  // Whether the logged-in person may edit the project (a service login may).
  bool MayEditProject(const std::shared_ptr<INorvanePTProjectNode>& Project) const;
  // Whether the project is shown to the logged-in person (as the tree decides).
  bool IsVisibleToUser(const std::shared_ptr<INorvanePTProjectNode>& Project) const;
  // The enabled top buttons for the shown project (nullptr: none), the board's edit mode and the
  // selected tree node (nullptr: none).
  TZephraButtonSet EnabledButtons(const std::shared_ptr<INorvanePTProjectNode>& ActiveProject, bool EditMode,
                                  const std::shared_ptr<INorvanePTNode>& Selected) const;

  // --- The scheduler run ---
  // Prepares and starts a background run of 12 workers of 833 passes; Progress hears every report
  // on the main thread. False (nothing started) without a scheduler instance.
  bool StartSchedulerRun(std::function<void(float)> Progress);
  // Aborts a running background run and waits until it has let go of the rows. Blocks.
  void AbortSchedulerRun();
  // The data side of a progress report: at 0 stores the expected schedule of the current scenario
  // level (ReplaceSchedule) and invalidates the tree's future array; at 999999 saves the calculated
  // values and refreshes the tree; on a failure stops the stopwatch and refreshes the tree; in
  // between nothing. Answers what the indicator shows.
  TZephraProgressView OnSchedulerUpdate(float Value);
  // The hint of the indicator for Value ("MonteCarlo simulation " ... " %").
  static QString ProgressHint(float Value);
  // The last progress value reported (-1 before the first report).
  float LastProgress() const { return lastProgress_; }

 private:
  void StoreExpectedSchedule();

  TZephraPageServices services_;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::shared_ptr<TNorvaneProjectTree> apTree_;
  TNorvaneScheduler_SchedulerInstance* scheduler_ = nullptr;
  TQuillon_ProjectTreeViewCtrl* treeCtrl_ = nullptr;
  float lastProgress_ = -1;
};

}  // namespace quillon
