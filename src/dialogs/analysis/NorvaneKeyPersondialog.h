#pragma once

// The key-person dialog: the user picks a prio point of a project (the board's, or the one the
// resource view hands in), starts the key-person analysis for it and reads, while it runs and
// after: a score per developer (how much earlier the milestone is reached when that person has
// 10 % more time), the work assigned to each person and the work per work type on the way to the
// milestone, as grids and pie charts. A finished result stays in the result store and is shown
// again at the next opening; Exit during a run stops the run without waiting and discards its
// partial result.
//
// Threads: main thread only. See TNorvaneAnalysisDialog.h for the common part.

#include <QColor>

#include <functional>
#include <memory>
#include <vector>

#include "dialogs/analysis/TNorvaneAnalysisDialog.h"
#include "scheduling/NorvaneAnalysisItems.h"

class QChartView;
class QLabel;
class QTabWidget;

namespace quillon {

class TNorvaneAnalysisGrid;

class TKeyPersonDialog final : public TNorvaneAnalysisDialog {
  Q_OBJECT

 public:
  explicit TKeyPersonDialog(QWidget* Parent = nullptr);

  // For Node's project when Node is given (its name replaces the combo box), else for the board's
  // active project; false, after telling the user why when there is something to tell, when the
  // dialog is not to be shown.
  bool PrepareDialog(const std::shared_ptr<INorvanePTNode>& Node);

  QString ResultGridGetValue(int ACol, int ARow) const;
  QString GridWorkGetValue(int ACol, int ARow) const;
  QString GridWorkTypeGetValue(int ACol, int ARow) const;
  void UpdateChartWork();
  void UpdateChartWorkType();
  void AssignedWorkPieLayoutClick();
  void WorkTypePieLayoutClick();

  // The stored items ordered for the assigned-work tab (largest median work first).
  std::vector<std::shared_ptr<TNorvaneAnalysis_KeyPersonItem>> KeyPersonWorkItemsArray;
  // The work types shown: those with work in any project.
  std::vector<std::shared_ptr<TNorvaneAnalysisScheduler_WorkTypeAnalysisItem>> WorkTypeRows;

  QTabWidget* TabControl = nullptr;
  QWidget* TabItemInfo = nullptr;
  QWidget* TabItemKeyPerson = nullptr;
  QWidget* TabItemWork = nullptr;
  QWidget* TabItemWorkType = nullptr;
  QPlainTextEdit* mInfo = nullptr;
  TNorvaneAnalysisGrid* ResultGrid = nullptr;
  TNorvaneAnalysisGrid* GridWork = nullptr;
  TNorvaneAnalysisGrid* GridWorkType = nullptr;
  QChartView* AssignedWorkPieLayout = nullptr;
  QChartView* WorkTypePieLayout = nullptr;

 protected:
  QString AnalysisName() const override;
  QString StartFunctionName() const override;
  TStoredRun StoredRun() const override;
  bool HasStoredResult(const INorvanePTNode* Node) const override;
  int32_t StartAnalysis(const std::shared_ptr<INorvanePTMilestoneNode>& Node, std::function<void(float)> Callback,
                        bool Fast) override;
  void AbandonRun() override;
  QString HelpFragment() const override;
  bool ExistingAnalysisNamesMode() const override { return false; }
  void ShowStoredResult() override;
  void OnRunStarted() override;
  void OnStepNotice(float Value) override;
  void OnRunCompleted() override;
  void OnAfterNotice() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void ShowWorkSums(bool SortWorkTypes);
  QString WorkTypeName(const TNorvaneAnalysisScheduler_WorkTypeAnalysisItem& Item) const;
};

// Orders the key-person items: calculated first, then the score ratio ascending (the most critical
// first), the difference in days ascending, last name, first name and person id.
void NorvaneKeyPersondialog_SortItems(TNorvaneAnalysis_KeyPersonItemList& Items);
// The colour of work-type row Row in the chart and the grid.
QColor NorvaneKeyPersondialog_WorkTypeColor(int Row);

// Open the dialog modally, replacing the one opened before; the exec result, or 0 when the dialog
// was not shown. Parent: the main window.
int NorvaneKeyPersondialog_ShowForNode(const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                       INorvaneAnalysisPlanBoard* VisualPlanModel, QWidget* Parent);
int NorvaneKeyPersondialog_ShowForPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& PrioPointNode,
                                            const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                            std::function<void()> RefreshCallback, QWidget* Parent);

}  // namespace quillon
