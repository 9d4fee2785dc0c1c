/*
 * Builds the bottleneck dialog with its two tabs, gives the base dialog the run to start and
 * abandon, and fills the result grid. The grid has no copy of the results: it asks for each cell
 * by row number, and ItemAt looks that row up in the global ActiveBottleneckAnalysis.Items.
 * ShowSortedRows orders that same list in place, so a row number stands for an item only until the
 * next sort. The two show functions at the end create the dialog, set its fields, prepare it and
 * run it modally, in that order, because the preparation reads the fields.
 */
#include "dialogs/analysis/NorvaneBottleneckDialog.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/FormatSettings.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/analysis/NorvaneAnalysisCellDrawing.h"
#include "dialogs/analysis/TNorvaneAnalysisGrid.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneAnalysis.h"
#include "scheduling/NorvaneAnalysisColors.h"
#include "widgets/MessageService.h"
#include "widgets/TQZK_ProgressIndicator.h"

namespace quillon {

namespace {

// The six column widths of the grid add up to 150 + 150 + 70 + 70 + 50 + 60 = 550 pixels, so they
// fit into this start width with 34 to spare.
constexpr int kBottleneckWidth = 584;
constexpr int kBottleneckHeight = 600;

// Changes the bytes A to Z and nothing else, whatever the locale; the bytes of a multi-byte UTF-8
// character pass through untouched.
char LowerLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names in order: letters a to z without regard to case, other characters by code.
int CompareNames(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned bytes, because plain char may be signed and would then put bytes from
    // 0x80 up before the letters instead of after them.
    const auto ca = static_cast<unsigned char>(LowerLetter(a[i]));
    const auto cb = static_cast<unsigned char>(LowerLetter(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // One name is the start of the other here, so the shorter comes first: "Test" before "test 2".
  // "Test" and "TEST" give 0, which leaves the decision to the caller's next criterion.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Null when the item has no node or the node no activity, so callers test the result. The pointer
// is borrowed from the node and is meant for use on the spot.
const INorvaneActItem* ActOf(const TNorvaneAnalysis_BottleneckItem& Item) {
  return Item.Node ? Item.Node->GetActItem().get() : nullptr;
}

// Null for a missing list and for a row outside it, which lets the grid callbacks treat a stale
// row as an empty one. The test for a negative row has to come before the cast, which would turn
// -1 into a huge index.
const TNorvaneAnalysis_BottleneckItem* ItemAt(int Row) {
  const auto& items = ActiveBottleneckAnalysis.Items;
  if (!items || Row < 0 || Row >= static_cast<int>(items->size())) return nullptr;
  return (*items)[static_cast<size_t>(Row)].get();
}

}  // namespace

// Each criterion decides only when all before it are equal. With score and days, 1.5/-3 comes
// before 1.2/-6, that before 1.2/-2, and an item without a result follows them all. The sort is
// stable, so items equal in everything keep their order from one call to the next and their rows
// do not jump.
void NorvaneBottleneckDialog_SortItems(TNorvaneAnalysis_BottleneckItemList& Items) {
  std::stable_sort(Items.begin(), Items.end(), [](const auto& a, const auto& b) {
    if (a->ResultCalculated != b->ResultCalculated) return a->ResultCalculated;
    if (a->BottleneckResultRatio != b->BottleneckResultRatio) return a->BottleneckResultRatio > b->BottleneckResultRatio;
    if (a->BottleneckResultDays != b->BottleneckResultDays) return a->BottleneckResultDays < b->BottleneckResultDays;
    const INorvaneActItem* actA = ActOf(*a);
    const INorvaneActItem* actB = ActOf(*b);
    // Items without an activity go behind those with one. Two without compare as equal in both
    // directions, which the sort requires, and the null pointers are not used below.
    if (actA == nullptr || actB == nullptr) return actA != nullptr && actB == nullptr;
    if (const int byName = CompareNames(actA->GetActName(), actB->GetActName()); byName != 0) return byName < 0;
    return actA->GetActId() < actB->GetActId();
  });
}

QString NorvaneBottleneckDialog_InfoText() {
  QString text = QStringLiteral(
      "# Information: Bottleneck Analysis\n"
      "The bottleneck analysis uses Monte Carlo simulations to find the activities that hold the selected milestone "
      "back. Each activity is moved in turn to the imaginary developer, who has time for it at once, and the plan "
      "is scheduled thousands of times to see how much earlier the milestone is reached.\n"
      "\n"
      "All activities the milestone depends on are investigated, and also all activities scheduled with higher "
      "priority, so the analysis can find bottlenecks in other projects. This can take a significant time.\n"
      "\n"
      "The score is the number of days the milestone is reached earlier divided by the remaining size of the "
      "activity in days. The score colors the activities in the Zephra view. Only prio points can be analysed.\n"
      "\n"
      "A score of about 0 % means that moving the activity makes no difference. About 100 % means the milestone "
      "moves as much as the activity's own work: it is on the critical path. Far above 100 % means the activity "
      "blocks much more than its own work, a real bottleneck. Far below 0 % means the milestone is reached later: "
      "the activity optimises a project or prio point of higher priority and removes a planning gap that this "
      "milestone uses.\n"
      "\n"
      "Results change even after small changes of the plan, so run the analysis again after changing it.\n");
  const QUrl help = NorvaneAnalysisDialog_HelpUrl(QStringLiteral("bottleneck_analysis"));
  // The text so far ends with a line break, so the leading one here makes an empty line and the
  // link becomes a Markdown paragraph of its own.
  if (!help.isEmpty()) text += QStringLiteral("\n[Manual Section](") + help.toString() + QStringLiteral(")\n");
  return text;
}

TBottleneckDialog::TBottleneckDialog(QWidget* Parent)
    : TNorvaneAnalysisDialog(
          Parent, QStringLiteral("Bottleneck Analysis"),
          QStringLiteral("Analyse and color by how much a milestone would benefit from reassigning an activity."),
          TCaptionPlacement::Above) {
  setObjectName(QStringLiteral("BottleneckDialog"));
  resize(kBottleneckWidth, kBottleneckHeight);
  TabControl = new QTabWidget(this);
  TabControl->setObjectName(QStringLiteral("TabControl"));
  TabItemInfo = new QWidget(TabControl);
  TabItemInfo->setObjectName(QStringLiteral("TabItemInfo"));
  auto* infoLayout = new QVBoxLayout(TabItemInfo);
  infoLayout->setContentsMargins(0, 0, 0, 0);
  mInfo = AddInfoMemo(TabItemInfo, infoLayout, NorvaneBottleneckDialog_InfoText());
  TabItemList = new QWidget(TabControl);
  TabItemList->setObjectName(QStringLiteral("TabItemList"));
  auto* listLayout = new QVBoxLayout(TabItemList);
  listLayout->setContentsMargins(0, 0, 0, 0);
  // The value callback goes by a column's position in this list, 0 to 5, while the draw callback
  // goes by its tag. Adding or moving a column therefore also means changing the switch in
  // ResultGridGetValue.
  ResultGrid = new TNorvaneAnalysisGrid(TabItemList, {{QStringLiteral("Activity"), 0, 150, Qt::AlignLeft},
                                                     {QStringLiteral("Project"), 1, 150, Qt::AlignLeft},
                                                     {QStringLiteral("Score"), 2, 70, Qt::AlignRight},
                                                     {QStringLiteral("Difference"), 3, 70, Qt::AlignRight},
                                                     {QStringLiteral("Dev"), 4, 50, Qt::AlignRight},
                                                     {QStringLiteral("Exp work"), 0, 60, Qt::AlignRight}});
  ResultGrid->setObjectName(QStringLiteral("ResultGrid"));
  // The callbacks hold a bare this. That works because the grid sits below the dialog in the
  // widget tree, through TabItemList and TabControl, and is deleted along with it.
  ResultGrid->SetGetValue([this](int Column, int Row) { return ResultGridGetValue(Column, Row); });
  ResultGrid->SetDrawCell([this](QPainter& Painter, const QRect& Bounds, int Tag, int Row) {
    ResultGridDrawColumnCell(Painter, Bounds, Tag, Row);
  });
  connect(ResultGrid, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& Index) { ResultGridCellDblClick(Index.column(), Index.row()); });
  listLayout->addWidget(ResultGrid);
  TabControl->addTab(TabItemInfo, QStringLiteral("Information"));
  TabControl->addTab(TabItemList, QStringLiteral("Analysis Result"));
  ContentLayout()->addWidget(TabControl, 1);
}

bool TBottleneckDialog::PrepareDialog() {
  if (!PrepareForBoard(DR, VisualPlanModel)) return false;
  return true;
}

// A node without a project gives false without a message; a project without an item, or with a
// status other than active or ongoing, gives false after the message. Both tests come before
// anything is filled in. SelectedNode is already set by then, also when the result is false.
bool TBottleneckDialog::PrepareDialogForPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& PrioPointNode) {
  SelectedNode = PrioPointNode;
  const std::shared_ptr<INorvanePTProjectNode> project = ProjectOf(PrioPointNode);
  if (!project) return false;
  const auto& projectItem = project->GetProjectItem();
  if (!projectItem ||
      (projectItem->GetPrjStatus() != PRJSTATUS_ACTIVE && projectItem->GetPrjStatus() != PRJSTATUS_ONGOING)) {
    ShowOkMessage(TQuillonMessageKind::Information,
                  QStringLiteral("Bottleneck analysis can only be done on scheduled projects."), this);
    return false;
  }
  ShowFixedPrioPoint(*PrioPointNode);
  FollowStoredMode();
  ShowStoredResultNote();
  ShowStoredResult();
  FinishPreparation(project);
  return true;
}

QString TBottleneckDialog::AnalysisName() const { return QStringLiteral("Bottleneck"); }

QString TBottleneckDialog::StartFunctionName() const { return QStringLiteral("NorvaneAnalysis_RunBottleneckAnalysis"); }

TNorvaneAnalysisDialog::TStoredRun TBottleneckDialog::StoredRun() const { return StoredRunOf(ActiveBottleneckAnalysis); }

bool TBottleneckDialog::HasStoredResult(const INorvanePTNode* Node) const {
  return NorvaneAnalysis_HasBottleneckResult(Node);
}

int32_t TBottleneckDialog::StartAnalysis(const std::shared_ptr<INorvanePTMilestoneNode>& Node,
                                         std::function<void(float)> Callback, bool Fast) {
  return NorvaneAnalysis_RunBottleneckAnalysis(Node, DR, std::move(Callback), Fast);
}

void TBottleneckDialog::AbandonRun() {
  // The partial result stays and is shown as incomplete the next time.
  NorvaneAnalysis_AbortBottleneckWithoutWaiting();
}

QString TBottleneckDialog::HelpFragment() const { return QStringLiteral("bottleneck_analysis"); }

void TBottleneckDialog::ShowStoredResult() {
  // The stored prio point, not the item list, tells whether there is a result to show. Without one
  // the grid is emptied and the information tab comes to the front.
  if (!ActiveBottleneckAnalysis.PrioPointNode) {
    ResultGrid->SetRowCount(0);
    TabControl->setCurrentWidget(TabItemInfo);
    return;
  }
  ShowSortedRows();
  TabControl->setCurrentWidget(TabItemList);
}

// Turns to the list at the start, so that the rows are in view as the notices of the run bring
// them up to date.
void TBottleneckDialog::OnRunStarted() { TabControl->setCurrentWidget(TabItemList); }

// Turns to the list again, since the user may have gone back to the information tab during the
// run. The dialog stays open for reading the result.
void TBottleneckDialog::OnRunCompleted() {
  ShowRunCompleted();
  TabControl->setCurrentWidget(TabItemList);
}

// Sorting again after a notice moves an item that has just got its result up from the uncalculated
// ones to its place by score. The same row can thus show another activity than before.
void TBottleneckDialog::OnAfterNotice() { ShowSortedRows(); }

void TBottleneckDialog::ShowSortedRows() {
  const auto& items = ActiveBottleneckAnalysis.Items;
  // Sorted before the row count is set, so that the cells the grid then asks for are read from the
  // ordered list.
  if (items) NorvaneBottleneckDialog_SortItems(*items);
  ResultGrid->SetRowCount(items ? static_cast<int>(items->size()) : 0);
}

QString TBottleneckDialog::ResultGridGetValue(int ACol, int ARow) const {
  const TNorvaneAnalysis_BottleneckItem* item = ItemAt(ARow);
  if (item == nullptr) return {};
  const INorvaneActItem* act = ActOf(*item);
  // An item without an activity still shows its project, which comes from the node, and its score;
  // the name, developer and work cells stay empty.
  switch (ACol) {
    case 0:
      return act ? QString::fromStdString(act->GetActName()) : QString();
    case 1:
      return item->Node ? QString::fromStdString(item->Node->GetNamePath(false)) : QString();
    case 2:
      // The ratio is a fraction: 1.254 becomes "125 %", 0.125 becomes 12.5 and, with halves to
      // even, "12 %". The dash marks a result still to come and keeps it apart from a real "0 %".
      return item->ResultCalculated
                 ? NorvaneAnalysisCell_Rounded(static_cast<double>(item->BottleneckResultRatio) * 100.0, QStringLiteral(" %"))
                 : QStringLiteral("-");
    case 3:
      return item->ResultCalculated
                 ? QString::fromStdString(FormatFloat(item->BottleneckResultDays, 0)) + QStringLiteral(" days")
                 : QStringLiteral("-");
    case 4: {
      // The cell stays empty when there is no model store or the developer id finds no person.
      const auto person = act && DR ? DR->GetPersonsItem(act->GetDeveloperId()) : nullptr;
      return person ? QString::fromStdString(person->GetInitials()) : QString();
    }
    case 5:
      // Comes from the activity and not from the analysis, so it is shown before the item has its
      // result.
      return act ? QString::fromStdString(FormatFloat(act->GetTimeLeft_Exp(), 0)) + QStringLiteral(" h") : QString();
    default:
      return {};
  }
}

void TBottleneckDialog::ResultGridDrawColumnCell(QPainter& Painter, const QRect& Bounds, int Tag, int Row) const {
  const TNorvaneAnalysis_BottleneckItem* item = ItemAt(Row);
  if (item == nullptr) return;
  if (Tag == 2) {
    // A row without its result yet shows the no-result grey.
    const float score = item->ResultCalculated ? item->BottleneckResultRatio : -99.0F;
    // The colour function gets the ratio itself, 1.0 for the 100 % in the text, not the
    // percentage.
    NorvaneAnalysisCell_DrawCircle(Painter, Bounds, QColor::fromRgba(NorvaneAnalysis_BottleneckColor(score)));
  } else if (Tag == 4) {
    const INorvaneActItem* act = ActOf(*item);
    const auto person = act && DR ? DR->GetPersonsItem(act->GetDeveloperId()) : nullptr;
    if (person) NorvaneAnalysisCell_DrawPersonSymbol(Painter, Bounds, NorvaneAnalysisCell_PersonColor(*person));
  }
}

// A double-click in any column counts. Without a callback or a node nothing happens and the dialog
// stays open.
void TBottleneckDialog::ResultGridCellDblClick(int /*Column*/, int Row) {
  const TNorvaneAnalysis_BottleneckItem* item = ItemAt(Row);
  if (!SelectNodeCallback || item == nullptr || !item->Node) return;
  // The opener gets the node first and the dialog is ended last, so item is not used after the
  // steps that may change the list.
  SelectNodeCallback(item->Node);
  bStopClick();
}

// For the planning board: VisualPlanModel is set and RefreshCallback is not. The 0 for a dialog
// not shown equals QDialog::Rejected, so callers cannot tell it from a cancelled one.
int NorvaneBottleneckDialog_ShowForNode(const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                        INorvaneAnalysisPlanBoard* VisualPlanModel,
                                        TNorvaneBottleneckDialogSelectCallback SelectNodeCallback, QWidget* Parent) {
  TBottleneckDialog& dialog = TNorvaneAnalysisDialog::RecreateShared<TBottleneckDialog>(Parent);
  dialog.DR = ModelStore;
  dialog.VisualPlanModel = VisualPlanModel;
  dialog.SelectNodeCallback = std::move(SelectNodeCallback);
  if (!dialog.PrepareDialog()) return 0;
  return dialog.exec();
}

// For a caller without a board, which passes RefreshCallback instead of a VisualPlanModel. A
// refused project has already led to a message when this returns 0.
int NorvaneBottleneckDialog_ShowForPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& PrioPointNode,
                                             const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                             std::function<void()> RefreshCallback,
                                             TNorvaneBottleneckDialogSelectCallback SelectNodeCallback, QWidget* Parent) {
  TBottleneckDialog& dialog = TNorvaneAnalysisDialog::RecreateShared<TBottleneckDialog>(Parent);
  dialog.DR = ModelStore;
  dialog.RefreshCallback = std::move(RefreshCallback);
  dialog.SelectNodeCallback = std::move(SelectNodeCallback);
  if (!dialog.PrepareDialogForPrioPoint(PrioPointNode)) return 0;
  return dialog.exec();
}

}  // namespace quillon
