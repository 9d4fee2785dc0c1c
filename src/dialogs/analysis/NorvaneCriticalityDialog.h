#pragma once

// The criticality dialog: the user picks a prio point of the board's project (or the resource view
// hands one in), starts the criticality analysis for it and follows its progress; the dialog
// closes with Accepted when the run completes and leaves the result to the board's colours. Exit
// during a run stops the run without waiting for it and clears its partial result.
//
// Threads: main thread only. See TNorvaneAnalysisDialog.h for the common part.

#include <functional>
#include <memory>

#include "dialogs/analysis/TNorvaneAnalysisDialog.h"

namespace quillon {

class TCriticalityDialog final : public TNorvaneAnalysisDialog {
  Q_OBJECT

 public:
  explicit TCriticalityDialog(QWidget* Parent = nullptr);

  // For the board's active project (DR and VisualPlanModel set); false when it is not to be shown.
  bool PrepareDialog();
  // For one prio point; the project's status is not checked (the run then starts nothing).
  void PrepareDialogForPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& PrioPointNode);

  QPlainTextEdit* mInfo = nullptr;

 protected:
  QString AnalysisName() const override;
  QString StartFunctionName() const override;
  TStoredRun StoredRun() const override;
  bool HasStoredResult(const INorvanePTNode* Node) const override;
  int32_t StartAnalysis(const std::shared_ptr<INorvanePTMilestoneNode>& Node, std::function<void(float)> Callback,
                        bool Fast) override;
  void AbandonRun() override;
  QString HelpFragment() const override;
  bool ShowsProgressWhenIdle() const override { return false; }
  bool CountsEndNotice() const override { return true; }
  void OnRunCompleted() override;
};

// The information text, ending with the "Manual Section" link when a help address is set.
QString NorvaneCriticalityDialog_InfoText();

// Open the dialog modally, replacing the one opened before; the exec result, or 0 when the dialog
// was not shown. Parent: the main window.
int NorvaneCriticalityDialog_ShowForNode(const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                         INorvaneAnalysisPlanBoard* VisualPlanModel, QWidget* Parent);
int NorvaneCriticalityDialog_ShowForPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& PrioPointNode,
                                              const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                              std::function<void()> RefreshCallback, QWidget* Parent);

}  // namespace quillon
