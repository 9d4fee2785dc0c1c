#pragma once

// The confirmation and execution dialog of a data-management operation: it states what the
// operation will affect, with counts read from the database under the same date condition the
// steps use, lists the steps it will run and asks for confirmation; on "Yes, Execute operation" it
// runs the selected steps one after the other, each on a background thread of the data layer,
// shows each step's progress, stops at the first failure (earlier steps stay done) and on success
// calls the completion event and closes.
//
// Rights: only a service login or an administrator; Quillon_ManageData_ShowDialog refuses others
// before anything is shown and the execution asks again.
//
// Threads: the dialog, the counts and the sequencing run on the main thread. Every progress value
// of a step is handed to the main thread with a queued call on the application object (never run
// inline) and reaches the dialog only while it lives. The next step starts only from the previous
// step's completion, so one step runs at a time. The window cannot be closed while a step runs.

#include <QDialog>
#include <QLabel>

#include <array>
#include <functional>
#include <memory>

#include "settings/managedata/TQuillonManageDataDefinition.h"

class QFrame;
class QPushButton;
class QVBoxLayout;

namespace quillon {

class INorvaneDataStore;
class TQZK_ProgressIndicatorElement;

// One row of the progress list: caption and a one-circle progress indicator.
class TManageDataOperationStep final : public QLabel {
  Q_OBJECT

 public:
  explicit TManageDataOperationStep(QWidget* Parent);
  void Prepare(const QString& Caption);
  void SetProgress(float Value);
  void SetActive(bool Active);
  float Progress() const { return progress_; }
  bool IsActive() const { return active_; }
  bool Selected = false;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  float progress_ = 0;
  bool active_ = false;
  TQZK_ProgressIndicatorElement* indicator_ = nullptr;
};

class TManageDataDialogForm final : public QDialog {
  Q_OBJECT

 public:
  // The modal result after a failed step.
  static constexpr int kAbort = 3;

  explicit TManageDataDialogForm(QWidget* Parent = nullptr);
  void Prepare(const TQuillonManageDataDefinition& Definition, std::shared_ptr<INorvaneDataStore> DR,
               std::function<void()> Completion);
  void ExecuteOperationClick();
  void ExecuteNextStep();
  void ExecuteStep(TQuillonManageDataSteps Step);
  void DisplayError(const QString& Message);
  // A step's progress on the main thread: 1 or more completes it, below 0 fails it.
  void StepProgress(TQuillonManageDataSteps Step, float Value);
  // Refused while a step runs.
  void reject() override;

  bool Running() const { return running_; }
  TQuillonManageDataSteps CurrentStep() const { return currentStep_; }
  TManageDataOperationStep* Step(TQuillonManageDataSteps Step) const { return steps_[static_cast<size_t>(Step)]; }
  // The lines of the "WILL AFFECT" and "OPERATIONS" panels as shown.
  QStringList AffectLines() const { return affectLines_; }
  QStringList OperationLines() const { return operationLines_; }
  QString ProgressTitle() const;

 protected:
  void closeEvent(QCloseEvent* Event) override;

 private:
  QLabel* AddLabel(QVBoxLayout* Layout, const QString& Text, int Height, int LeftMargin, bool Header);
  QFrame* AddPanel(const QString& Title, const QStringList& Lines, const char* Name);
  void BuildContent();

  TQuillonManageDataDefinition definition_;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::function<void()> completion_;
  bool running_ = false;
  TQuillonManageDataSteps currentStep_ = MDS_RESPONSIBILITIES;
  std::array<TManageDataOperationStep*, kManageDataStepCount> steps_{};
  QStringList affectLines_;
  QStringList operationLines_;
  QWidget* content_ = nullptr;
  QVBoxLayout* contentLayout_ = nullptr;
  QFrame* warning_ = nullptr;
  QLabel* question_ = nullptr;
  QWidget* buttons_ = nullptr;
  QFrame* progressPanel_ = nullptr;
  QLabel* progressTitle_ = nullptr;
};

// Shows the dialog modally for the definition and returns true when the operation completed;
// false when cancelled, when a step failed, or at once for a viewer who may not manage data.
bool Quillon_ManageData_ShowDialog(const TQuillonManageDataDefinition& Definition,
                                   std::shared_ptr<INorvaneDataStore> DR, std::function<void()> Completion,
                                   QWidget* Parent = nullptr);

}  // namespace quillon
