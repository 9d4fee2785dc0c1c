#pragma once

// The common part of the three analysis dialogs (criticality, bottleneck, key person): the modal
// form in which the user picks a prio point of a project, starts the analysis for it, follows its
// progress and leaves. From the top: title and subtitle, the prio point ("Prio Point" in "Project
// Name"), the note on an existing analysis, the fast-mode box, the start button, the progress balls
// with their counter; below them the content of the dialog (information text, result grids); at
// the bottom the help button and "Exit".
//
// What it reads: the registry (persons, work types), the project tree and the analysis result
// store (NorvaneAnalysis.h); it writes nothing to the plan. The analysis runs in the background;
// its notices reach the dialog through queued calls on the main thread, and only while the dialog
// exists. Leaving a running analysis (Exit, the window's close button, Escape after confirming)
// tells the run to stop and returns at once: the main thread never waits for the run. A run that
// fails (notice -2) ends with its error shown and the dialog ready to start again.
//
// Threads: main thread only.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/DateTime.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace quillon {

class INorvaneAnalysisPlanBoard;
class INorvaneModelStore;
class INorvanePTMilestoneNode;
class INorvanePTNode;
class INorvanePTProjectNode;
class TMarkDownToolsFrame;
class TNorvaneAnalysisScheduler_SchedulerInstance;
class TQZK_ProgressIndicator;

// The result with which a dialog closes when it is left through "Exit".
inline constexpr int kNorvaneAnalysisDialog_Aborted = 3;

// The help pages' address ("https://host/help/"), a setting of the installation; empty (the
// default): the dialogs offer no help. The shell sets it at start-up.
void NorvaneAnalysisDialog_SetHelpAddress(const QUrl& HelpPage);
// The help page with the fragment ("criticality_analysis"); empty without an address.
QUrl NorvaneAnalysisDialog_HelpUrl(const QString& Fragment);

class TNorvaneAnalysisDialog : public QDialog {
  Q_OBJECT

 public:
  // Where the small captions of the prio point and project name sit.
  enum class TCaptionPlacement : uint8_t { Above, Below };

  ~TNorvaneAnalysisDialog() override;

  // The stand-in for the form's opening: prepares the dialog for the board's active project (and
  // its selected node). False, after telling the user why when there is something to tell, when
  // the dialog is not to be shown.
  bool PrepareForBoard(const std::shared_ptr<INorvaneModelStore>& ModelStore, INorvaneAnalysisPlanBoard* Board);

  // Event handlers (public so that tests and openers drive them as the buttons do).
  void cbPrioPointChange();
  void bStartClick();
  void bStopClick();
  void iHelpClick();
  // Escape and the window's close button: while a run is going, asks before it stops the run.
  void reject() override;
  // Receives the notices of the run started here: -1 after the reference, each item's index, -2
  // when the run failed, 999999 at the end.
  void ProgressCallback(float Value);

  // The prio point of combo-box entry Index; nullptr when there is none.
  std::shared_ptr<INorvanePTMilestoneNode> PrioPointAt(int Index) const;

  // --- Fields ---
  std::shared_ptr<INorvaneModelStore> DR;
  std::shared_ptr<INorvanePTNode> SelectedNode;
  // The board that opened the dialog (not owned); nullptr when opened for a prio point.
  INorvaneAnalysisPlanBoard* VisualPlanModel = nullptr;
  bool SchedulerIsRunning = false;
  int32_t StepCounter = 0;
  int32_t StepTotal = 0;
  // Called after every progress notice and after Exit of a running analysis; may be empty.
  std::function<void()> RefreshCallback;
  // Opens the help page; the desktop's browser unless a test replaces it.
  std::function<void(const QUrl&)> OpenHelp;

  // --- Controls, by their object names ---
  QLabel* lTitle = nullptr;
  QLabel* lSubtitle = nullptr;
  QWidget* LayoutMilestone = nullptr;
  QComboBox* cbPrioPoint = nullptr;
  QLabel* lPrioPointCaption = nullptr;
  QLabel* lPrioPointName = nullptr;
  QLabel* lPrioPointLabel = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lProjectName = nullptr;
  QLabel* lProjectCaption = nullptr;
  QLabel* lExistingAnalysis = nullptr;
  QWidget* LayoutMode = nullptr;
  QCheckBox* cbFastMode = nullptr;
  QWidget* LayoutStart = nullptr;
  QPushButton* bStart = nullptr;
  QWidget* LayoutProgress = nullptr;
  QLabel* lProgress = nullptr;
  QToolButton* iHelp = nullptr;
  QPushButton* bStop = nullptr;
  // Diagnostic lines, never shown.
  QPlainTextEdit* mDebug = nullptr;
  TQZK_ProgressIndicator* MonteCarloProgressIndicator = nullptr;
  TMarkDownToolsFrame* MarkDownTool = nullptr;

 public:
  // What the dialog reads of its analysis's stored record.
  struct TStoredRun {
    std::shared_ptr<INorvanePTMilestoneNode> PrioPointNode;
    TDateTime Timestamp = 0;
    int32_t Mode = 0;
    // The run's instance; nullptr after an abort or a clear.
    const TNorvaneAnalysisScheduler_SchedulerInstance* Scheduler = nullptr;
    uint64_t RunSerial = 0;
  };

  // The one form of Dialog's kind: frees the form of the last opening and makes a new one with
  // the same owner, so a notice of an earlier run never reaches a form that is gone.
  template <class Dialog>
  static Dialog& RecreateShared(QWidget* Parent) {
    static QPointer<Dialog> shared;
    delete shared.data();
    shared = new Dialog(Parent);
    return *shared;
  }

  // The stored record of one analysis as the dialogs read it.
  template <class Record>
  static TStoredRun StoredRunOf(const Record& Store) {
    return {Store.PrioPointNode, Store.Timestamp, Store.Mode, Store.Scheduler.get(), Store.RunSerial};
  }

 protected:

  TNorvaneAnalysisDialog(QWidget* Parent, const QString& Title, const QString& Subtitle, TCaptionPlacement Captions);

  // The layout below the progress row that the dialog fills with its content.
  QVBoxLayout* ContentLayout() const { return contentLayout_; }
  // A read-only markdown memo with its tool frame (which becomes MarkDownTool), in Parent's layout.
  QPlainTextEdit* AddInfoMemo(QWidget* Parent, QVBoxLayout* Layout, const QString& MarkDown);

  // Prepares for Project: checks its status, fills and selects the prio points, shows a stored
  // result and applies the style. Node: a prio point to preselect, or nullptr.
  bool PrepareForProject(const std::shared_ptr<INorvanePTProjectNode>& Project);
  // Shows the prio point's name in place of the combo box.
  void ShowFixedPrioPoint(const INorvanePTMilestoneNode& PrioPoint);
  // The style, the project name, the progress balls and the progress row's visibility.
  void FinishPreparation(const std::shared_ptr<INorvanePTProjectNode>& Project);
  // Fills the combo box with the project's unreached, live prio points by ascending priority.
  void FillPrioPoints(const std::shared_ptr<INorvanePTProjectNode>& Project);
  // Checks cbFastMode as the stored run when it was for the selected prio point.
  void FollowStoredMode();
  // "Result of previous analysis ..." and friends in lProgress, for a stored result.
  void ShowStoredResultNote();
  // Appends a line to mDebug.
  void Debug(const QString& Line);
  // The project node above Node; nullptr when there is none.
  static std::shared_ptr<INorvanePTProjectNode> ProjectOf(const std::shared_ptr<INorvanePTNode>& Node);
  // Whole seconds between two date-times.
  static int64_t SecondsBetween(TDateTime From, TDateTime To);
  // The end of a run that went well: the start and progress rows and the note on an earlier
  // analysis go, the counter becomes "Analysis Completed. (...)" in bold, and the bell rings.
  void ShowRunCompleted();
  // "Last analysis was done ..." for a stored run; WithMode adds " in normal mode" or " in fast mode".
  static QString ExistingAnalysisText(const TStoredRun& Run, bool WithMode);

  // --- What each dialog decides ---
  // "Criticality", "Bottleneck" or "Key person": the start of its messages.
  virtual QString AnalysisName() const = 0;
  // The start function's name, for the diagnostic lines.
  virtual QString StartFunctionName() const = 0;
  virtual TStoredRun StoredRun() const = 0;
  virtual bool HasStoredResult(const INorvanePTNode* Node) const = 0;
  // Starts the run; the result of the start function.
  virtual int32_t StartAnalysis(const std::shared_ptr<INorvanePTMilestoneNode>& Node,
                                std::function<void(float)> Callback, bool Fast) = 0;
  // Stops the running analysis without waiting and drops what it must not keep.
  virtual void AbandonRun() = 0;
  // The help fragment ("criticality_analysis").
  virtual QString HelpFragment() const = 0;
  // Whether lExistingAnalysis names the mode of the stored run.
  virtual bool ExistingAnalysisNamesMode() const { return true; }
  // Whether the progress row is shown before a run starts.
  virtual bool ShowsProgressWhenIdle() const { return true; }
  // Whether the end notice counts as a step.
  virtual bool CountsEndNotice() const { return false; }
  // Shows the stored result in the dialog's grids (after the prio point is chosen).
  virtual void ShowStoredResult() {}
  // Right after a run was started.
  virtual void OnRunStarted() {}
  // A notice other than the end, before it is counted.
  virtual void OnStepNotice(float /*Value*/) {}
  // The end notice of a run that went well; a failed run has had its error shown instead.
  virtual void OnRunCompleted() = 0;
  // After every notice, once the board and RefreshCallback have been told.
  virtual void OnAfterNotice() {}


 private:
  void CountStep();
  void ShowRunFailure();
  void BackToIdle();
  std::shared_ptr<INorvanePTMilestoneNode> SelectedPrioPoint() const;

  QVBoxLayout* contentLayout_ = nullptr;
  // The failure of the current run, reported by its -2 notice and shown at its end.
  QString runFailure_;
  bool runFailed_ = false;
  // Set when the user left a running analysis: its later notices are dropped.
  bool runAbandoned_ = false;
  bool forPrioPoint_ = false;
};

}  // namespace quillon
