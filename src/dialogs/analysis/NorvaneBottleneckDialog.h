#pragma once

// The bottleneck dialog: the user picks a prio point of the board's project (or the resource view
// hands one in), starts the bottleneck analysis for it and reads the result in a grid, best
// bottlenecks first, while the run goes on and after it. A double-click on a row hands its activity
// to the opener (the board selects it) and closes the dialog. Exit during a run stops the run
// without waiting for it; the partial result stays and is shown as incomplete the next time.
//
// Threads: main thread only. See TNorvaneAnalysisDialog.h for the common part.

#include <functional>
#include <memory>

#include "dialogs/analysis/TNorvaneAnalysisDialog.h"
#include "scheduling/NorvaneAnalysisItems.h"

class QTabWidget;

namespace quillon {

class INorvanePTActNode;
class TNorvaneAnalysisGrid;

// Receives the activity of a double-clicked result row.
using TNorvaneBottleneckDialogSelectCallback = std::function<void(const std::shared_ptr<INorvanePTActNode>&)>;

class TBottleneckDialog final : public TNorvaneAnalysisDialog {
  Q_OBJECT

 public:
  explicit TBottleneckDialog(QWidget* Parent = nullptr);

  // For the board's active project (DR and VisualPlanModel set); false when it is not to be shown.
  bool PrepareDialog();
  // For one prio point; false when its project is not scheduled (the user has been told).
  bool PrepareDialogForPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& PrioPointNode);

  QString ResultGridGetValue(int ACol, int ARow) const;
  void ResultGridCellDblClick(int Column, int Row);

  TNorvaneBottleneckDialogSelectCallback SelectNodeCallback;

  QTabWidget* TabControl = nullptr;
  QWidget* TabItemInfo = nullptr;
  QWidget* TabItemList = nullptr;
  QPlainTextEdit* mInfo = nullptr;
  TNorvaneAnalysisGrid* ResultGrid = nullptr;

 protected:
  QString AnalysisName() const override;
  QString StartFunctionName() const override;
  TStoredRun StoredRun() const override;
  bool HasStoredResult(const INorvanePTNode* Node) const override;
  int32_t StartAnalysis(const std::shared_ptr<INorvanePTMilestoneNode>& Node, std::function<void(float)> Callback,
                        bool Fast) override;
  void AbandonRun() override;
  QString HelpFragment() const override;
  void ShowStoredResult() override;
  void OnRunStarted() override;
  void OnRunCompleted() override;
  void OnAfterNotice() override;

 private:
  void ResultGridDrawColumnCell(QPainter& Painter, const QRect& Bounds, int Tag, int Row) const;
  // Sorts the stored items (best first) and shows one row per item.
  void ShowSortedRows();
};

// Orders the bottleneck items: calculated first, higher score, lower (more negative) difference,
// activity name (letters without regard to case), activity id.
void NorvaneBottleneckDialog_SortItems(TNorvaneAnalysis_BottleneckItemList& Items);

// The information text, ending with the "Manual Section" link when a help address is set.
QString NorvaneBottleneckDialog_InfoText();

// Open the dialog modally, replacing the one opened before; the exec result, or 0 when the dialog
// was not shown. Parent: the main window.
int NorvaneBottleneckDialog_ShowForNode(const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                        INorvaneAnalysisPlanBoard* VisualPlanModel,
                                        TNorvaneBottleneckDialogSelectCallback SelectNodeCallback, QWidget* Parent);
int NorvaneBottleneckDialog_ShowForPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& PrioPointNode,
                                             const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                             std::function<void()> RefreshCallback,
                                             TNorvaneBottleneckDialogSelectCallback SelectNodeCallback, QWidget* Parent);

}  // namespace quillon
