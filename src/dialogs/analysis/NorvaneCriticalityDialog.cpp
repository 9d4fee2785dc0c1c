/*
 * Builds the criticality dialog, a single information text without a result list, and gives the
 * base dialog the run to start and abandon. The result is kept in the global
 * ActiveCriticalityAnalysis; on completion it is also written out as debug lines before the dialog
 * closes itself. The show functions at the end create the dialog, set its fields, prepare it and
 * run it modally, in that order, because the preparation reads the fields.
 */
#include "dialogs/analysis/NorvaneCriticalityDialog.h"

#include <QPlainTextEdit>

#include <string>
#include <vector>

#include "model/plan/INorvaneMilestonesItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneAnalysis.h"

namespace quillon {

namespace {

constexpr int kCriticalityWidth = 500;
constexpr int kCriticalityHeight = 480;

}  // namespace

QString NorvaneCriticalityDialog_InfoText() {
  QString text = QStringLiteral(
      "# Information: Criticality Analysis\n"
      "The criticality analysis uses Monte Carlo simulations to find out how much one day's worth of extra work on "
      "an activity or external activity delays the selected milestone on average. Each activity and external "
      "activity that the milestone depends on is tested in turn: the plan is scheduled thousands of times with and "
      "without the extra day, with the same random outcomes, so the extra day is the only difference.\n"
      "\n"
      "The activities are then colored by the result: red when one extra day always delays the milestone by one "
      "day, blue when it never affects the milestone, and shades in between when it delays the milestone in some "
      "outcomes only.\n");
  const QUrl help = NorvaneAnalysisDialog_HelpUrl(QStringLiteral("criticality_analysis"));
  // The extra line break leaves an empty line after the text above, so the link stands as a
  // Markdown paragraph of its own; without a help address the text simply ends there.
  if (!help.isEmpty()) text += QStringLiteral("\n[Manual Section](") + help.toString() + QStringLiteral(")\n");
  return text;
}

TCriticalityDialog::TCriticalityDialog(QWidget* Parent)
    : TNorvaneAnalysisDialog(
          Parent, QStringLiteral("Criticality Analysis"),
          QStringLiteral("Analyse and color by how likely an activity will be part of a critical path for a milestone."),
          TCaptionPlacement::Above) {
  setObjectName(QStringLiteral("CriticalityDialog"));
  resize(kCriticalityWidth, kCriticalityHeight);
  mInfo = AddInfoMemo(this, ContentLayout(), NorvaneCriticalityDialog_InfoText());
}

bool TCriticalityDialog::PrepareDialog() { return PrepareForBoard(DR, VisualPlanModel); }

// Has no result to test, so the caller goes on to exec in every case. Without a project only
// SelectedNode is set, and the steps that fill in the dialog are left out.
void TCriticalityDialog::PrepareDialogForPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& PrioPointNode) {
  SelectedNode = PrioPointNode;
  const std::shared_ptr<INorvanePTProjectNode> project = ProjectOf(PrioPointNode);
  if (!project) return;
  ShowFixedPrioPoint(*PrioPointNode);
  FollowStoredMode();
  FinishPreparation(project);
}

QString TCriticalityDialog::AnalysisName() const { return QStringLiteral("Criticality"); }

QString TCriticalityDialog::StartFunctionName() const { return QStringLiteral("NorvaneAnalysis_RunCriticalityAnalysis"); }

TNorvaneAnalysisDialog::TStoredRun TCriticalityDialog::StoredRun() const {
  return StoredRunOf(ActiveCriticalityAnalysis);
}

bool TCriticalityDialog::HasStoredResult(const INorvanePTNode* Node) const {
  return NorvaneAnalysis_HasCriticalityResult(Node);
}

int32_t TCriticalityDialog::StartAnalysis(const std::shared_ptr<INorvanePTMilestoneNode>& Node,
                                          std::function<void(float)> Callback, bool Fast) {
  return NorvaneAnalysis_RunCriticalityAnalysis(Node, DR, std::move(Callback), Fast);
}

// The stop is requested before the results are cleared; the other way round, they would be cleared
// while the run had not yet been told to end. The bottleneck dialog, in contrast, keeps its
// partial result.
void TCriticalityDialog::AbandonRun() {
  NorvaneAnalysis_AbortCriticalityWithoutWaiting();
  NorvaneAnalysis_ClearCriticalityResults();
}

QString TCriticalityDialog::HelpFragment() const { return QStringLiteral("criticality_analysis"); }

// All debug lines are written before accept, which hides the dialog and makes exec return
// QDialog::Accepted, that is 1. The lines are collected in a list first and then passed on one by
// one, converted from UTF-8.
void TCriticalityDialog::OnRunCompleted() {
  Debug(QStringLiteral("Reference schedule complete 999999"));
  std::vector<std::string> lines;
  NorvaneAnalysis_AddCriticalityLines(lines);
  for (const auto& line : lines) Debug(QString::fromStdString(line));
  accept();
}

// For the planning board, which is passed in VisualPlanModel. The 0 for a dialog not shown is also
// the value of QDialog::Rejected.
int NorvaneCriticalityDialog_ShowForNode(const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                         INorvaneAnalysisPlanBoard* VisualPlanModel, QWidget* Parent) {
  TCriticalityDialog& dialog = TNorvaneAnalysisDialog::RecreateShared<TCriticalityDialog>(Parent);
  dialog.DR = ModelStore;
  dialog.VisualPlanModel = VisualPlanModel;
  if (!dialog.PrepareDialog()) return 0;
  return dialog.exec();
}

// For a caller without a board, which gives a RefreshCallback instead. There is no early return
// here, so the result is that of exec each time.
int NorvaneCriticalityDialog_ShowForPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& PrioPointNode,
                                              const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                              std::function<void()> RefreshCallback, QWidget* Parent) {
  TCriticalityDialog& dialog = TNorvaneAnalysisDialog::RecreateShared<TCriticalityDialog>(Parent);
  dialog.DR = ModelStore;
  dialog.RefreshCallback = std::move(RefreshCallback);
  dialog.PrepareDialogForPrioPoint(PrioPointNode);
  return dialog.exec();
}

}  // namespace quillon
