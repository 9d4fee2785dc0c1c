/*
 * Rates how strongly a milestone's date depends on single developers, as a score grid and two work
 * breakdowns with pie charts. The base dialog drives the run and calls the hooks here; they read
 * ActiveKeyPersonAnalysis, the shared result store, and set row counts on the grids, whose
 * callbacks then fetch texts and colours by row. The score grid reads the store's list directly,
 * while the two work tabs read KeyPersonWorkItemsArray and WorkTypeRows, which ShowWorkSums
 * rebuilds. DR, SelectedNode and the board have to be set before PrepareDialog, and exec follows
 * if that returns true.
 */
#include "dialogs/analysis/NorvaneKeyPersondialog.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/data/INorvanePersonsItem.h"
#include "dialogs/analysis/INorvaneAnalysisPlanBoard.h"
#include "dialogs/analysis/NorvaneAnalysisCellDrawing.h"
#include "dialogs/analysis/TNorvaneAnalysisGrid.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneAnalysis.h"
#include "scheduling/NorvaneAnalysisColors.h"
#include "widgets/TQZK_ProgressIndicator.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {

namespace {

constexpr int kKeyPersonWidth = 584;
constexpr int kKeyPersonHeight = 600;
// Height of a pie that has slices; ShowPie gives an empty one 0, so the grid below takes the room.
constexpr int kPieHeight = 200;

// The text ties a milestone reached 10 % earlier to a score of 100 %. ResultGridGetValue and the
// circle colour in the constructor scale by the same rule, so these three have to change together.
const QString kInfoText = QStringLiteral(
    "# Key Person Analysis\n"
    "The Key Person analysis uses Monte Carlo simulations to investigate which developer is the most critical for "
    "when the milestone will be reached. Simulations are performed when each person is given 10 % more time for "
    "scheduled work. If this results in the milestone being reached 10 % earlier that developer is given a Key "
    "Person Score of 100 %. \n"
    "\n"
    "This score is based on all work that needs to be done before the milestone is reached, including all projects "
    "with higher priority. Thus the most critical developer may turn out to be a person not even assigned to work in "
    "the analyzed project.\n"
    "\n"
    "# Assigned Work\n"
    "The assigned work tab shows how much work different developers have been assigned in this project related to "
    "the analyzed milestone. There is also information about the total amount of work assigned including all "
    "projects (prio-points) with higher priority.\n"
    "\n"
    "# Scheduled Work Types\n"
    "This tab shows how much work of different types is scheduled in this project required to reach the analyzed "
    "milestone.");

// Looks the row up afresh at each call, because OnAfterNotice reorders the store's list during a
// run. Null covers a missing list and a row outside it. The raw pointer does not keep the item
// alive, so it is for immediate use.
const TNorvaneAnalysis_KeyPersonItem* StoredItem(int Row) {
  const auto& items = ActiveKeyPersonAnalysis.Items;
  if (!items || Row < 0 || Row >= static_cast<int>(items->size())) return nullptr;
  return (*items)[static_cast<size_t>(Row)].get();
}

QString RoundedHours(double Value) { return NorvaneAnalysisCell_Rounded(Value, QStringLiteral(" h")); }

// The six sums of the work grids' number columns: Exp, p10, p25, Median, p75, p90, then total Exp.
template <class Item>
QString SumColumn(const Item& Sums, int Column) {
  // Column is the position laid out by SumColumns, not the tag that draw callbacks receive. Column
  // 0 is the row's name, which the callers answer before they get here.
  switch (Column) {
    case 1: return RoundedHours(Sums.PrjExp);
    case 2: return RoundedHours(Sums.PrjP10);
    case 3: return RoundedHours(Sums.PrjP25);
    case 4: return RoundedHours(Sums.PrjP50);
    case 5: return RoundedHours(Sums.PrjP75);
    case 6: return RoundedHours(Sums.PrjP90);
    case 7: return RoundedHours(Sums.TotExp);
    default:
      return {};
  }
}

// Lays out the columns in the order SumColumn expects, so inserting one here shifts its case
// numbers. Tag 10 marks Exp, where the draw callbacks paint the pie colour; they draw nothing for
// tag 1.
std::vector<TNorvaneAnalysisGridColumn> SumColumns(const QString& First, int FirstTag, int FirstWidth,
                                                   Qt::Alignment FirstAlignment, const QString& Last, int LastWidth) {
  std::vector<TNorvaneAnalysisGridColumn> columns{{First, FirstTag, FirstWidth, FirstAlignment},
                                                  {QStringLiteral("Exp"), 10, 60, Qt::AlignRight}};
  for (const char* header : {"p10", "p25", "Median", "p75", "p90"}) {
    columns.push_back({QString::fromLatin1(header), 1, 50, Qt::AlignRight});
  }
  columns.push_back({Last, 1, LastWidth, Qt::AlignRight});
  return columns;
}

// A pie chart without title, legend, shadow or animation, in a view of its own.
QChartView* MakePieView(QWidget* Parent, const QString& Name) {
  auto* chart = new QChart();
  chart->legend()->hide();
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundVisible(false);
  chart->setDropShadowEnabled(false);
  chart->setMargins(QMargins(0, 0, 0, 0));
  // The view takes ownership of the chart and Parent that of the view, so neither is deleted here.
  auto* view = new QChartView(chart, Parent);
  view->setObjectName(Name);
  view->setRenderHint(QPainter::Antialiasing);
  // Stays flat and hidden until ShowPie finds a slice, so a tab without results has no hole above
  // its grid.
  view->setFixedHeight(0);
  view->hide();
  return view;
}

// Empties the chart and returns a series that belongs to nobody yet. The caller fills it and
// passes it to ShowPie with the same view, which hands it to the chart.
QPieSeries* NewPieSeries(QChartView* View) {
  QChart* chart = View->chart();
  // Qt deletes the series it removes here, so no pointer to a slice may be kept from one fill to
  // the next.
  chart->removeAllSeries();
  auto* series = new QPieSeries();
  // Qt counts pie angles clockwise from 12 o'clock: 90 is 3 o'clock, and 450 - 90 = 360 closes the
  // full circle.
  series->setPieStartAngle(90);
  series->setPieEndAngle(450);
  return series;
}

// The label carries the rounded hours, while the slice's share uses the exact value. Labels start
// hidden and are switched by ToggleMarks.
void AddSlice(QPieSeries& Series, const QString& Label, double Value, const QColor& Color) {
  QPieSlice* slice = Series.append(Label + QLatin1Char(' ') + RoundedHours(Value), Value);
  slice->setColor(Color);
  slice->setBorderColor(Qt::white);
  slice->setLabelVisible(false);
  slice->setLabelColor(QColor(0x40, 0x40, 0x40));
  slice->setLabelPosition(QPieSlice::LabelOutside);
}

void ShowPie(QChartView* View, QPieSeries* Series) {
  // A lone slice needs no border: it would draw a seam across the full circle.
  if (Series->count() == 1) Series->slices().first()->setBorderColor(Series->slices().first()->color());
  // The chart owns the series from here on. An empty series is added too, so after the first fill
  // series() is no longer empty, which is what the draw callback of GridWorkType tests.
  View->chart()->addSeries(Series);
  const bool any = Series->count() > 0;
  View->setFixedHeight(any ? kPieHeight : 0);
  View->setVisible(any);
}

// The first slice's state decides for the whole pie, so the labels switch together. A refill
// creates new slices with hidden labels, so shown labels disappear when the chart is rebuilt.
// Before the first fill, or with an empty pie, nothing happens.
void ToggleMarks(QChartView* View) {
  const QList<QAbstractSeries*> series = View->chart()->series();
  if (series.isEmpty()) return;
  auto* pie = qobject_cast<QPieSeries*>(series.first());
  if (pie == nullptr || pie->count() == 0) return;
  const bool visible = !pie->slices().first()->isLabelVisible();
  for (QPieSlice* slice : pie->slices()) slice->setLabelVisible(visible);
}

// Creates a page without adding it to Tabs; the constructor does that at its end, in display
// order. The constructor passes the same Layout variable for each page, so a page has to be filled
// before the next one is made.
QWidget* MakeTab(QTabWidget* Tabs, const QString& Name, QVBoxLayout*& Layout) {
  auto* tab = new QWidget(Tabs);
  tab->setObjectName(Name);
  Layout = new QVBoxLayout(tab);
  Layout->setContentsMargins(0, 4, 0, 0);
  return tab;
}

QLabel* MakeHeading(QWidget* Parent, const QString& Name, const QString& Text) {
  auto* label = new QLabel(Text, Parent);
  label->setObjectName(Name);
  label->setAlignment(Qt::AlignCenter);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

// A ratio is negative when the milestone is reached earlier, so ascending order puts the highest
// score on top: -0.08 (80 %) comes before -0.03 (30 %). The list is sorted in place, and items
// equal in every key keep their order.
void NorvaneKeyPersondialog_SortItems(TNorvaneAnalysis_KeyPersonItemList& Items) {
  std::stable_sort(Items.begin(), Items.end(), [](const auto& a, const auto& b) {
    if (a->ResultCalculated != b->ResultCalculated) return a->ResultCalculated;
    if (a->KeyPersonResultRatio != b->KeyPersonResultRatio) return a->KeyPersonResultRatio < b->KeyPersonResultRatio;
    if (a->KeyPersonResultDays != b->KeyPersonResultDays) return a->KeyPersonResultDays < b->KeyPersonResultDays;
    // Items without a person follow those with one, and two of them count as equal. This keeps the
    // ordering consistent and lets the name comparisons below rely on both persons being there.
    if (!a->Person || !b->Person) return a->Person != nullptr && b->Person == nullptr;
    if (const int last = a->Person->GetLastName().compare(b->Person->GetLastName()); last != 0) return last < 0;
    if (const int first = a->Person->GetFirstName().compare(b->Person->GetFirstName()); first != 0) return first < 0;
    return a->Person->GetPersonID() < b->Person->GetPersonID();
  });
}

// Slices and grid squares both take their colour from here, so a row number has to mean the same
// entry in both. The sine moves the third argument between 0.15 and 0.65: row 0 gives 0.4, row 1
// gives 0.4 - 0.25 * 0.841, about 0.19.
QColor NorvaneKeyPersondialog_WorkTypeColor(int Row) {
  const double i = Row;
  return QColor::fromRgba(ColorFromIndex(Row, 1, 0.4 + 0.25 * std::sin(-i), 1));
}

// The grids get callbacks instead of data, so the dialog can be built before there is a result.
// Most callbacks capture this; the grids sit on pages inside the dialog and do not outlive it.
TKeyPersonDialog::TKeyPersonDialog(QWidget* Parent)
    : TNorvaneAnalysisDialog(
          Parent, QStringLiteral("Key Person Analysis"),
          QStringLiteral("Analyse and color by how much a milestone would benefit from reassigning an activity."),
          TCaptionPlacement::Below) {
  setObjectName(QStringLiteral("KeyPersonDialog"));
  resize(kKeyPersonWidth, kKeyPersonHeight);
  // These rows come from the base class and are hidden, not deleted, because its methods still use
  // what is in them: bStartClick and FollowStoredMode access cbFastMode inside LayoutMode.
  lSubtitle->hide();
  LayoutMode->hide();

  TabControl = new QTabWidget(this);
  TabControl->setObjectName(QStringLiteral("TabControl"));
  QVBoxLayout* layout = nullptr;

  TabItemInfo = MakeTab(TabControl, QStringLiteral("TabItemInfo"), layout);
  mInfo = AddInfoMemo(TabItemInfo, layout, kInfoText);

  TabItemKeyPerson = MakeTab(TabControl, QStringLiteral("TabItemKeyPerson"), layout);
  // Tags equal column positions in this grid, so tags 0 and 2 in the draw callback mean Person and
  // Score.
  ResultGrid = new TNorvaneAnalysisGrid(TabItemKeyPerson, {{QStringLiteral("Person"), 0, 60, Qt::AlignRight},
                                                           {QStringLiteral("Name"), 1, 180, Qt::AlignLeft},
                                                           {QStringLiteral("Score"), 2, 80, Qt::AlignRight},
                                                           {QStringLiteral("Work in project (med)"), 3, 125, Qt::AlignRight},
                                                           {QStringLiteral("Total work (med)"), 4, 105, Qt::AlignRight}});
  ResultGrid->setObjectName(QStringLiteral("ResultGrid"));
  ResultGrid->SetGetValue([this](int Column, int Row) { return ResultGridGetValue(Column, Row); });
  ResultGrid->SetDrawCell([](QPainter& Painter, const QRect& Bounds, int Tag, int Row) {
    const TNorvaneAnalysis_KeyPersonItem* item = StoredItem(Row);
    if (item == nullptr || !item->Person) return;
    if (Tag == 0) NorvaneAnalysisCell_DrawPersonSymbol(Painter, Bounds, NorvaneAnalysisCell_PersonColor(*item->Person));
    if (Tag == 2) {
      // Same scale as the score text, with 1.0 for 100 %: a ratio of -0.1 gives 1.0 and -0.05
      // gives 0.5. A person without a calculated result gets -1.
      const float score = item->ResultCalculated ? item->KeyPersonResultRatio * -10.0F : -1.0F;
      NorvaneAnalysisCell_DrawCircle(Painter, Bounds, QColor::fromRgba(NorvaneAnalysis_CriticalityColor(score)));
    }
  });
  layout->addWidget(ResultGrid);

  TabItemWork = MakeTab(TabControl, QStringLiteral("TabItemWork"), layout);
  layout->addWidget(MakeHeading(TabItemWork, QStringLiteral("lAssignedWorkHeading"),
                                QStringLiteral("Assigned work in project required to reach milestone")));
  AssignedWorkPieLayout = MakePieView(TabItemWork, QStringLiteral("AssignedWorkPieLayout"));
  AssignedWorkPieLayout->installEventFilter(this);
  layout->addWidget(AssignedWorkPieLayout);
  GridWork = new TNorvaneAnalysisGrid(
      TabItemWork, SumColumns(QStringLiteral("Person"), 0, 60, Qt::AlignRight,
                              QStringLiteral("Total assigned work Exp"), 150));
  GridWork->setObjectName(QStringLiteral("GridWork"));
  GridWork->SetGetValue([this](int Column, int Row) { return GridWorkGetValue(Column, Row); });
  GridWork->SetDrawCell([this](QPainter& Painter, const QRect& Bounds, int Tag, int Row) {
    // AbandonRun empties the array without resetting the grid's row count, so a repaint may still
    // ask for rows that are gone.
    if (Row < 0 || Row >= static_cast<int>(KeyPersonWorkItemsArray.size())) return;
    const auto& person = KeyPersonWorkItemsArray[static_cast<size_t>(Row)]->Person;
    if (!person) return;
    if (Tag == 0) NorvaneAnalysisCell_DrawPersonSymbol(Painter, Bounds, NorvaneAnalysisCell_PersonColor(*person));
    // The same colour as the person's slice in UpdateChartWork. The chart's own legend is hidden,
    // so this square takes its place.
    if (Tag == 10) NorvaneAnalysisCell_FillSquare(Painter, Bounds, NorvaneAnalysisCell_PersonColor(*person));
  });
  layout->addWidget(GridWork, 1);

  TabItemWorkType = MakeTab(TabControl, QStringLiteral("TabItemWorkType"), layout);
  layout->addWidget(MakeHeading(TabItemWorkType, QStringLiteral("lWorkTypeHeading"),
                                QStringLiteral("Activity work types  in project required to reach milestone")));
  WorkTypePieLayout = MakePieView(TabItemWorkType, QStringLiteral("WorkTypePieLayout"));
  WorkTypePieLayout->installEventFilter(this);
  layout->addWidget(WorkTypePieLayout);
  GridWorkType = new TNorvaneAnalysisGrid(
      TabItemWorkType,
      SumColumns(QStringLiteral("Work Type"), 1, 140, Qt::AlignLeft, QStringLiteral("Total  Exp"), 85));
  GridWorkType->setObjectName(QStringLiteral("GridWorkType"));
  GridWorkType->SetGetValue([this](int Column, int Row) { return GridWorkTypeGetValue(Column, Row); });
  GridWorkType->SetDrawCell([this](QPainter& Painter, const QRect& Bounds, int Tag, int Row) {
    // Row indexes WorkTypeRows, as it does in UpdateChartWorkType, so square and slice match.
    // Before the first fill there is no series and no square is drawn.
    if (Tag == 10 && !WorkTypePieLayout->chart()->series().isEmpty()) {
      NorvaneAnalysisCell_FillSquare(Painter, Bounds, NorvaneKeyPersondialog_WorkTypeColor(Row));
    }
  });
  layout->addWidget(GridWorkType, 1);

  TabControl->addTab(TabItemInfo, QStringLiteral("Information"));
  TabControl->addTab(TabItemKeyPerson, QStringLiteral("Key Person Analysis"));
  TabControl->addTab(TabItemWork, QStringLiteral("Assigned Work"));
  TabControl->addTab(TabItemWorkType, QStringLiteral("Scheduled Work Types"));
  ContentLayout()->addWidget(TabControl, 1);
}

// SelectedNode has to be set before the call, since PrepareForProject uses it to choose the entry
// in the combo box. Without a Node, a missing board or a board without an active project gives
// false with no message.
bool TKeyPersonDialog::PrepareDialog(const std::shared_ptr<INorvanePTNode>& Node) {
  GridWork->SetRowCount(0);
  std::shared_ptr<INorvanePTProjectNode> project;
  if (Node) {
    project = ProjectOf(Node);
  } else if (VisualPlanModel != nullptr) {
    project = VisualPlanModel->GetActiveProject();
  }
  if (!project || !PrepareForProject(project)) return false;
  // Comes after PrepareForProject, which has filled the combo box and chosen the entry; this
  // replaces the visible box by a fixed name. A Node of another type leaves the box in use.
  if (Node && Node->GetNodeType() == NPTNODE_MILESTONE) {
    ShowFixedPrioPoint(static_cast<const INorvanePTMilestoneNode&>(*Node));
  }
  return true;
}

QString TKeyPersonDialog::AnalysisName() const { return QStringLiteral("Key person"); }

QString TKeyPersonDialog::StartFunctionName() const { return QStringLiteral("NorvaneAnalysis_RunKeyPersonAnalysis"); }

TNorvaneAnalysisDialog::TStoredRun TKeyPersonDialog::StoredRun() const { return StoredRunOf(ActiveKeyPersonAnalysis); }

bool TKeyPersonDialog::HasStoredResult(const INorvanePTNode* Node) const {
  return NorvaneAnalysis_HasKeyPersonResult(Node);
}

// The returned number becomes StepTotal in bStartClick. A refused start is recognised there by an
// unchanged RunSerial, not by this number.
int32_t TKeyPersonDialog::StartAnalysis(const std::shared_ptr<INorvanePTMilestoneNode>& Node,
                                        std::function<void(float)> Callback, bool Fast) {
  return NorvaneAnalysis_RunKeyPersonAnalysis(Node, DR, std::move(Callback), Fast);
}

// bStopClick sets runAbandoned_ before calling this, so notices still on their way are dropped.
// The run is aborted before its results are cleared. The two arrays are emptied as well because
// their shared pointers would keep the old items alive.
void TKeyPersonDialog::AbandonRun() {
  NorvaneAnalysis_AbortKeyPersonWithoutWaiting();
  NorvaneAnalysis_ClearKeyPersonResults();
  KeyPersonWorkItemsArray.clear();
  WorkTypeRows.clear();
}

QString TKeyPersonDialog::HelpFragment() const { return QStringLiteral("keyperson_analysis"); }

// Rebuilds both work tabs from the store, at the first notice of a run and when a stored result is
// opened. The array is a copy of the list of shared pointers, so ordering it by median work leaves
// the score order in the store untouched.
void TKeyPersonDialog::ShowWorkSums(bool SortWorkTypes) {
  const auto& items = ActiveKeyPersonAnalysis.Items;
  KeyPersonWorkItemsArray = items ? *items : TNorvaneAnalysis_KeyPersonItemList();
  std::stable_sort(KeyPersonWorkItemsArray.begin(), KeyPersonWorkItemsArray.end(),
                   [](const auto& a, const auto& b) { return a->PrjP50 > b->PrjP50; });
  // Has to follow the sort, because the slices are added in array order.
  UpdateChartWork();
  GridWork->SetRowCount(static_cast<int>(KeyPersonWorkItemsArray.size()));

  WorkTypeRows.clear();
  if (ActiveKeyPersonAnalysis.Scheduler) {
    auto& workTypes = ActiveKeyPersonAnalysis.Scheduler->WorkTypeAnalysisItems;
    // Sorts the scheduler's own list in place. A stored result was ordered this way during its
    // run, so ShowStoredResult passes false.
    if (SortWorkTypes) {
      std::stable_sort(workTypes.begin(), workTypes.end(), [](const auto& a, const auto& b) {
        if (a->PrjExp != b->PrjExp) return a->PrjExp > b->PrjExp;
        if (a->TotExp != b->TotExp) return a->TotExp > b->TotExp;
        return a->WorkTypeId > b->WorkTypeId;
      });
    }
    for (const auto& workType : workTypes) {
      // A type with work only outside this project has TotExp above 0 and PrjExp 0: it gets a row
      // here but no slice in the pie.
      if (workType && workType->TotExp > 0) WorkTypeRows.push_back(workType);
    }
  }
  UpdateChartWorkType();
  GridWorkType->SetRowCount(static_cast<int>(WorkTypeRows.size()));
}

// Needs no sort of its own, as OnAfterNotice left the stored list in score order.
void TKeyPersonDialog::ShowStoredResult() {
  const auto& items = ActiveKeyPersonAnalysis.Items;
  ResultGrid->SetRowCount(items ? static_cast<int>(items->size()) : 0);
  TabControl->setCurrentWidget(TabItemKeyPerson);
  ShowWorkSums(false);
}

void TKeyPersonDialog::OnRunStarted() { TabControl->setCurrentWidget(TabItemKeyPerson); }

// StepCounter is still 0 at the first notice because ProgressCallback calls this before CountStep.
// With the two swapped, the work tabs would not be filled during a run.
void TKeyPersonDialog::OnStepNotice(float /*Value*/) {
  // The reference run's sums are in place from its notice on.
  if (StepCounter == 0) ShowWorkSums(true);
}

// A user still on the information text is taken to the scores; one who has opened a work tab stays
// there.
void TKeyPersonDialog::OnRunCompleted() {
  ShowRunCompleted();
  if (TabControl->currentWidget() == TabItemInfo) TabControl->setCurrentWidget(TabItemKeyPerson);
}

// Runs after step notices and after the end notice, also that of a failed run. People move up the
// grid as their scores arrive, since calculated items sort before the others. The row count is set
// after the sort, when the list has its new order.
void TKeyPersonDialog::OnAfterNotice() {
  const auto& items = ActiveKeyPersonAnalysis.Items;
  if (items) NorvaneKeyPersondialog_SortItems(*items);
  ResultGrid->SetRowCount(items ? static_cast<int>(items->size()) : 0);
}

QString TKeyPersonDialog::ResultGridGetValue(int ACol, int ARow) const {
  const TNorvaneAnalysis_KeyPersonItem* item = StoredItem(ARow);
  if (item == nullptr || !item->Person) return {};
  const INorvanePersonsItem& person = *item->Person;
  switch (ACol) {
    case 0:
      return QString::fromStdString(person.GetInitials());
    case 1:
      return QStringLiteral("   ") + QString::fromStdString(person.GetFirstName()) + QLatin1Char(' ') +
             QString::fromStdString(person.GetLastName());
    case 2:
      // A ratio of -0.1 times -1000 gives 100 %, and -0.025 gives 25 %. Nothing is clamped, so a
      // positive ratio shows as a negative percentage.
      return item->ResultCalculated
                 ? NorvaneAnalysisCell_Rounded(static_cast<double>(item->KeyPersonResultRatio) * -1000.0, QStringLiteral(" %"))
                 : QStringLiteral("-");
    case 3: return item->ResultCalculated ? RoundedHours(item->PrjP50) : QStringLiteral("-");
    case 4: return item->ResultCalculated ? RoundedHours(item->TotP50) : QStringLiteral("-");
    default:
      return {};
  }
}

// ARow counts in the order of median work, so it does not name the same person as that row of
// ResultGrid. The range check also covers the time after AbandonRun has emptied the array.
QString TKeyPersonDialog::GridWorkGetValue(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= static_cast<int>(KeyPersonWorkItemsArray.size())) return {};
  const TNorvaneAnalysis_KeyPersonItem& item = *KeyPersonWorkItemsArray[static_cast<size_t>(ARow)];
  if (ACol == 0) return item.Person ? QString::fromStdString(item.Person->GetInitials()) : QString();
  return SumColumn(item, ACol);
}

// Puts the parent's name in front, one level up: "Review" below "Design" becomes "Design /
// Review". With a parent id below 1, no DR or a parent that is not found, the plain name remains.
QString TKeyPersonDialog::WorkTypeName(const TNorvaneAnalysisScheduler_WorkTypeAnalysisItem& Item) const {
  if (!Item.WorkType) return {};
  QString name = QString::fromStdString(Item.WorkType->GetWorkTypeName());
  if (Item.WorkType->GetParent() >= 1 && DR) {
    if (const auto parent = DR->GetWorkTypeItem(Item.WorkType->GetParent())) {
      name = QString::fromStdString(parent->GetWorkTypeName()) + QStringLiteral(" / ") + name;
    }
  }
  return name;
}

QString TKeyPersonDialog::GridWorkTypeGetValue(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= static_cast<int>(WorkTypeRows.size())) return {};
  const TNorvaneAnalysisScheduler_WorkTypeAnalysisItem& item = *WorkTypeRows[static_cast<size_t>(ARow)];
  if (ACol == 0) return WorkTypeName(item);
  return SumColumn(item, ACol);
}

// The slices show PrjExp although the array is ordered by PrjP50, so their sizes need not follow
// the row order strictly.
void TKeyPersonDialog::UpdateChartWork() {
  QPieSeries* series = NewPieSeries(AssignedWorkPieLayout);
  // Goes from the last row to the first. The pie fills clockwise from 3 o'clock, so the top row's
  // slice ends there and the grid order reads counter-clockwise.
  for (auto it = KeyPersonWorkItemsArray.rbegin(); it != KeyPersonWorkItemsArray.rend(); ++it) {
    const auto& item = *it;
    if (!item->Person || item->PrjExp <= 0) continue;
    AddSlice(*series, QString::fromStdString(item->Person->GetInitials()), item->PrjExp,
             NorvaneAnalysisCell_PersonColor(*item->Person));
  }
  ShowPie(AssignedWorkPieLayout, series);
}

void TKeyPersonDialog::UpdateChartWorkType() {
  QPieSeries* series = NewPieSeries(WorkTypePieLayout);
  // Counts rows instead of using a reverse iterator because the row number selects the colour. An
  // entry skipped below does not shift the colours of the others.
  for (int row = static_cast<int>(WorkTypeRows.size()) - 1; row >= 0; --row) {
    const auto& item = *WorkTypeRows[static_cast<size_t>(row)];
    if (item.PrjExp <= 0) continue;
    AddSlice(*series, WorkTypeName(item), item.PrjExp, NorvaneKeyPersondialog_WorkTypeColor(row));
  }
  ShowPie(WorkTypePieLayout, series);
}

void TKeyPersonDialog::AssignedWorkPieLayoutClick() { ToggleMarks(AssignedWorkPieLayout); }

void TKeyPersonDialog::WorkTypePieLayoutClick() { ToggleMarks(WorkTypePieLayout); }

// The click is not consumed here: the event goes on to the base class, whose answer is returned.
bool TKeyPersonDialog::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonRelease) {
    if (Watched == AssignedWorkPieLayout) AssignedWorkPieLayoutClick();
    if (Watched == WorkTypePieLayout) WorkTypePieLayoutClick();
  }
  return TNorvaneAnalysisDialog::eventFilter(Watched, Event);
}

// PrepareDialog reads DR, VisualPlanModel and SelectedNode, so they are filled in first. With no
// Node passed, the board's active project is analysed and the combo box stays available.
int NorvaneKeyPersondialog_ShowForNode(const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                       INorvaneAnalysisPlanBoard* VisualPlanModel, QWidget* Parent) {
  TKeyPersonDialog& dialog = TNorvaneAnalysisDialog::RecreateShared<TKeyPersonDialog>(Parent);
  dialog.DR = ModelStore;
  dialog.VisualPlanModel = VisualPlanModel;
  // May be a node that is no milestone; PrepareForProject then prefers the stored result's prio
  // point, or else the first entry.
  dialog.SelectedNode = VisualPlanModel != nullptr ? VisualPlanModel->GetSelectedNode() : nullptr;
  if (!dialog.PrepareDialog(nullptr)) return 0;
  return dialog.exec();
}

// The node is passed on twice: as SelectedNode it preselects its entry, and as the argument of
// PrepareDialog it leads to the project and fixes the name shown. No board is set here, so the
// caller learns of progress through RefreshCallback, which ProgressCallback and bStopClick call.
int NorvaneKeyPersondialog_ShowForPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& PrioPointNode,
                                            const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                            std::function<void()> RefreshCallback, QWidget* Parent) {
  TKeyPersonDialog& dialog = TNorvaneAnalysisDialog::RecreateShared<TKeyPersonDialog>(Parent);
  dialog.DR = ModelStore;
  dialog.SelectedNode = PrioPointNode;
  dialog.RefreshCallback = std::move(RefreshCallback);
  if (!dialog.PrepareDialog(PrioPointNode)) return 0;
  return dialog.exec();
}

}  // namespace quillon
