/*
 * Keeps two entry arrays, reported and planned, and draws up to three charts from them. Populate
 * stores the sources and goes through SetFromBy to ReadData, which fills the arrays; the tree
 * selection is then turned into the list of charted nodes, and RebuildCharts makes one chart frame
 * per shown range through MakeChart. The buttons change one option field and go straight to
 * RebuildCharts, so a change of view reads nothing again, except that the planned entries are read
 * when a chart first needs them. The option fields are the truth and the buttons' checked states
 * are set from them on each rebuild.
 */
#include "views/data/TQuillonDataDiagramSubFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <QItemSelectionModel>

#include <algorithm>

#include "core/ScenarioMode.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneFutureData.h"
#include "model/work/TNorvaneReportedData.h"
#include "scheduling/NorvaneTimelineFunctions.h"
#include "views/data/DataPageDates.h"
#include "views/data/DataPageVisibility.h"
#include "views/data/DiagramChartData.h"
#include "views/data/ExploreTexts.h"
#include "views/data/matrix/DataMatrixNodes.h"
#include "views/data/matrix/TNorvaneDataMatrixTypes.h"
#include "views/tree/TQuillon_ProjectTreeModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "widgets/TNorvaneIconStore.h"
#include "widgets/charts/TQuillonDataChartFrame.h"

namespace quillon {

namespace {

// An Image below 0 leaves the button without an icon, as the range buttons do. The button is
// checkable, so a click flips its own state before the handler runs; RebuildCharts afterwards puts
// the state back in line with the option fields.
QPushButton* Choice(QWidget* Parent, const QString& Text, int Image, const QString& Name)
{
  auto* button = new QPushButton(Text, Parent);
  button->setObjectName(Name);
  if (Image >= 0) button->setIcon(TNorvaneIconStore::Instance().Icon(QStringLiteral("DataButtons24"), Image));
  button->setCheckable(true);
  button->setMinimumWidth(60);
  return button;
}

QWidget* ChoiceGroup(QWidget* Parent, const QString& Caption, const std::vector<QPushButton*>& Buttons)
{
  auto* group = new QWidget(Parent);
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->setSpacing(1);
  layout->addWidget(new QLabel(Caption, group));
  auto* row = new QHBoxLayout();
  for (QPushButton* button : Buttons) {
    // The buttons were created as children of the whole frame, and the row has no parent widget
    // yet, so they are moved into the group by hand.
    button->setParent(group);
    row->addWidget(button);
  }
  layout->addLayout(row);
  return group;
}

}  // namespace

TQuillonDataDiagramSubFrame::TQuillonDataDiagramSubFrame(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("TQuillonDataDiagramSubFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* selectors = new QHBoxLayout();
  // The position in infoButtons_ is cast to TInfo by the click handler and compared with info_ in
  // RebuildCharts, so the order here must stay that of the enumeration: 0 Work, 1 Who, 2 WorkType.
  infoButtons_ = {Choice(this, QStringLiteral("Work"), 15, QStringLiteral("rInfoWork")),
                  Choice(this, QStringLiteral("Who"), 14, QStringLiteral("rInfoPerson")),
                  Choice(this, QStringLiteral("Work Type"), 26, QStringLiteral("rInfoType"))};
  costButtons_ = {Choice(this, QStringLiteral("Time"), 19, QStringLiteral("rAsTime")),
                  Choice(this, QStringLiteral("Cost"), 20, QStringLiteral("rAsCost"))};
  // The same rule holds here: position 0 to 3 is cast to TChartType as Pie, Bar, Week and Month.
  typeButtons_ = {Choice(this, QStringLiteral("Pie"), 12, QStringLiteral("rChartPie")),
                  Choice(this, QStringLiteral("Bar"), 13, QStringLiteral("rChartBar")),
                  Choice(this, QStringLiteral("by Week"), 17, QStringLiteral("rChartWeek")),
                  Choice(this, QStringLiteral("by Month"), 18, QStringLiteral("rChartMonth"))};
  selectors->addWidget(ChoiceGroup(this, QStringLiteral("Select what information to display"),
                                   {infoButtons_[0], infoButtons_[1], infoButtons_[2]}));
  selectors->addWidget(ChoiceGroup(this, QStringLiteral("as Time or Cost"), {costButtons_[0], costButtons_[1]}));
  selectors->addWidget(ChoiceGroup(this, QStringLiteral("and how to display this information"),
                                   {typeButtons_[0], typeButtons_[1], typeButtons_[2], typeButtons_[3]}));
  selectors->addStretch(1);
  layout->addLayout(selectors);
  auto* ranges = new QHBoxLayout();
  // The array order is past, future, total, but the buttons are laid out as 0, 2, 1, so Total
  // stands in the middle like its chart. Code that indexes rangeButtons_ must use the array order.
  rangeButtons_ = {Choice(this, QStringLiteral("Reported History"), -1, QStringLiteral("rPast")),
                   Choice(this, QStringLiteral("Planned Future"), -1, QStringLiteral("rFuture")),
                   Choice(this, QStringLiteral("Total"), -1, QStringLiteral("rTotal"))};
  ranges->addStretch(1);
  ranges->addWidget(rangeButtons_[0]);
  ranges->addWidget(rangeButtons_[2]);
  ranges->addWidget(rangeButtons_[1]);
  ranges->addStretch(1);
  layout->addLayout(ranges);
  chartArea_ = new QWidget(this);
  chartArea_->setObjectName(QStringLiteral("MainLayout"));
  chartLayout_ = new QHBoxLayout(chartArea_);
  chartLayout_->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(chartArea_, 1);

  for (size_t i = 0; i < infoButtons_.size(); ++i)
    connect(infoButtons_[i], &QPushButton::clicked, this, [this, i] { SetInfo(static_cast<TInfo>(i)); });
  connect(costButtons_[0], &QPushButton::clicked, this, [this] { SetShowAsCosts(false); });
  connect(costButtons_[1], &QPushButton::clicked, this, [this] { SetShowAsCosts(true); });
  for (size_t i = 0; i < typeButtons_.size(); ++i)
    connect(typeButtons_[i], &QPushButton::clicked, this, [this, i] { SetChartType(static_cast<TChartType>(i)); });
  // Each range button flips its own flag and passes the other two unchanged, so the ranges are
  // independent switches and not one choice out of three.
  connect(rangeButtons_[0], &QPushButton::clicked, this, [this] { SetShown(!showPast_, showFuture_, showTotal_); });
  connect(rangeButtons_[1], &QPushButton::clicked, this, [this] { SetShown(showPast_, !showFuture_, showTotal_); });
  connect(rangeButtons_[2], &QPushButton::clicked, this, [this] { SetShown(showPast_, showFuture_, !showTotal_); });
}

// Must run before charts can appear, since RebuildCharts stops without a store. The view is held
// by a QPointer but the controller by a plain pointer, so the controller has to live as long as
// the view does.
void TQuillonDataDiagramSubFrame::Populate(const TPageModelStore& DR, const TPageProjectTree& APTree,
                                           QTreeView* MainTreeView, TQuillon_ProjectTreeViewCtrl* TreeCtrl,
                                           TDateTime FromDate, int32_t SelectedPerson)
{
  dr_ = DR;
  apTree_ = APTree;
  tree_ = MainTreeView;
  treeCtrl_ = TreeCtrl;
  // Planned entries from an earlier store must not count as current. With the flag down, the
  // forced read below fetches them only if a future or total chart is on; otherwise SetShown does
  // so later.
  futureRead_ = false;
  SetFromBy(SelectedPerson, true, FromDate);
}

void TQuillonDataDiagramSubFrame::SetFromBy(int32_t SelectedPerson, bool Force, TDateTime FromDate)
{
  // Both sides are compared as whole days, so a different time of day alone causes no new read.
  // The selection below is taken afresh in either case.
  if (Force || DateOf(FromDate) != fromDate_ || SelectedPerson != person_) {
    fromDate_ = DateOf(FromDate);
    person_ = SelectedPerson;
    ReadData();
  }
  UptadeChartsFromTreeViewSelection();
}

void TQuillonDataDiagramSubFrame::ReadData()
{
  // Everyone's entries: the chosen person narrows the charts, not what is read.
  past_.clear();
  // A null store, or one without the data interface, leaves past_ empty.
  auto* store = dynamic_cast<INorvaneDataStore*>(dr_.get());
  if (store == nullptr) return;
  const auto visible = DataVisibleProjects(apTree_);
  if (const auto reported = store->GetReportedData())
    reported->GetExtendedReferenceArray(0, 0, 0, 0, past_, fromDate_, DateOf(GetToday()), false);
  // Entries of hidden projects are dropped here, before any summing, so they cannot reach a
  // chart's total by way of another grouping such as persons or work types.
  std::erase_if(past_, [&visible](const auto& Entry) { return !visible(Entry.PrjId); });
  // futureRead_ is part of the test so that planned entries fetched once are refreshed along with
  // the history, even while no chart shows them. Switching the future on later can then use them
  // at once.
  if (showFuture_ || showTotal_ || futureRead_) {
    future_.clear();
    if (const auto planned = store->GetFutureData()) {
      planned->GetExtendedReferenceArray(GetScenarioLevel(), future_);
      NorvaneTimelineApplyHourCostsExtended(future_, *store);
    }
    std::erase_if(future_, [&visible](const auto& Entry) { return !visible(Entry.PrjId); });
    // RebuildCharts takes the date of the last element as the end of the range, which holds only
    // in date order. The stable sort keeps entries of one date in the order they were read.
    std::stable_sort(future_.begin(), future_.end(), [](const auto& A, const auto& B) { return A.Date < B.Date; });
    futureRead_ = true;
  }
}

void TQuillonDataDiagramSubFrame::UptadeChartsFromTreeViewSelection()
{
  selectedNodes_.clear();
  TQuillon_ProjectTreeViewItem* single = nullptr;
  if (tree_ && treeCtrl_ && tree_->selectionModel() != nullptr) {
    // Selected rows of the top level and, recursively, below expanded rows only.
    QItemSelectionModel* selection = tree_->selectionModel();
    TQuillon_ProjectTreeModel* model = treeCtrl_->Model();
    // The lambda gets itself as the Self argument because a lambda held in auto cannot name itself
    // to recurse. The single pointer ends up at the last row found, so it has meaning only when
    // exactly one node was collected.
    const auto visit = [&](const TQuillon_ProjectTreeRows& Rows, auto& Self) -> void {
      for (const auto& row : Rows) {
        const QModelIndex index = model->IndexOf(row.get());
        if (selection->isSelected(index) && row->Node()) {
          selectedNodes_.push_back(row->Node());
          single = row.get();
        }
        if (tree_->isExpanded(index)) Self(row->Children(), Self);
      }
    };
    visit(model->TopLevel(), visit);
  }
  if (selectedNodes_.empty() && apTree_) {
    // Nothing selected: the projects under their categories.
    if (TNorvanePTNodeList* categories = apTree_->Children())
      for (const auto& category : *categories)
        if (TNorvanePTNodeList* projects = category ? category->Children() : nullptr)
          for (const auto& project : *projects)
            if (project && project->GetNodeType() == NPTNODE_PROJECT) selectedNodes_.push_back(project);
  } else if (selectedNodes_.size() == 1 && single != nullptr && single->Children().size() >= 2) {
    // One item with parts: its parts, side by side.
    selectedNodes_.clear();
    // The parts come from the tree's child rows, so they are what the tree holds at this moment. A
    // selected row with three children is charted as three items; one with a single child is
    // charted itself.
    for (const auto& child : single->Children())
      if (child->Node()) selectedNodes_.push_back(child->Node());
  }
  // The filter comes after the fallback to projects and after the replacement by parts, so it
  // covers those nodes too. Selecting just a milestone therefore ends in an empty list and does
  // not fall back to the projects.
  std::erase_if(selectedNodes_, [](const std::shared_ptr<INorvanePTNode>& Node) {
    switch (Node->GetNodeType()) {
      case NPTNODE_ROOT:
      case NPTNODE_CATEGORY:
      case NPTNODE_PROJECT:
      case NPTNODE_ACTGROUP:
      case NPTNODE_ACT:
      case NPTNODE_DISCRISK: return false;
      default: return true;  // milestones, external activities, dependencies are never charted
    }
  });
  RebuildCharts();
}

void TQuillonDataDiagramSubFrame::SetInfo(TInfo Info)
{
  info_ = Info;
  RebuildCharts();
}

void TQuillonDataDiagramSubFrame::SetChartType(TChartType Type)
{
  chartType_ = Type;
  RebuildCharts();
}

void TQuillonDataDiagramSubFrame::SetShowAsCosts(bool Cost)
{
  cost_ = Cost;
  RebuildCharts();
}

void TQuillonDataDiagramSubFrame::SetShown(bool Past, bool Future, bool Total)
{
  // Clicking off the last shown chart would leave the area empty, so history comes back: with just
  // the future on, its button calls this with three times false and Past becomes true.
  if (!Past && !Future && !Total) Past = true;
  showPast_ = Past;
  showFuture_ = Future;
  showTotal_ = Total;
  // ReadData fetches the history again as well. It checks the show flags, so they have to be
  // assigned before this call or the future would be left out.
  if ((Future || Total) && !futureRead_) ReadData();
  // Runs even when no flag changed, since the clicked button has already flipped its own check and
  // needs it set back.
  RebuildCharts();
}

// Packs the current options into one request, lets DiagramChart compute the data and feeds the
// result to a new frame. dr_ must not be null here, which RebuildCharts checks first. The frame is
// a child of chartArea_ but is not yet in its layout.
TQuillonDataChartFrame* TQuillonDataDiagramSubFrame::MakeChart(const std::vector<TNorvaneExtendedTimeEntryReference>& Entries,
                                                              const QString& Label, TDiagramRange Range, TDateTime Start,
                                                              TDateTime End)
{
  TDiagramRequest request;
  request.Info = info_;
  request.ChartType = chartType_;
  request.Range = Range;
  request.Cost = cost_;
  request.Person = person_;
  // With person 0 (everyone), or an id the store does not know, PersonName stays empty.
  if (person_ > 0 && dr_)
    if (const auto person = dr_->GetPersonsItem(person_))
      request.PersonName = QString::fromStdString(person->GetFirstName() + " " + person->GetLastName());
  request.From = fromDate_;
  request.Start = Start;
  request.End = End;
  // The flags convert to 0 or 1, so history and total together give 2.
  request.ChartsShown = int{showPast_} + int{showFuture_} + int{showTotal_};
  const TDiagramChart data = DiagramChart(Entries, selectedNodes_, *dr_, request);
  const TExploreValueFormat format = ExploreValueFormat(cost_);
  auto* chart = new TQuillonDataChartFrame(chartArea_);
  chart->lTitle->setText(Label);
  if (chartType_ == TChartType::Pie) {
    chart->MakePieChart(data.Categories, data.Values, data.Title, format.Format, data.Colors);
  } else {
    // Bars, weeks and months share this call because they have categories and series alike; a pie
    // has no series.
    chart->MakeBarChart(data.Categories, data.Series, data.Values, data.Title, format.Format, data.Colors);
    if (chartType_ == TChartType::Bar) chart->TiltXAxisLabels();
  }
  return chart;
}

void TQuillonDataDiagramSubFrame::RebuildCharts()
{
  // setChecked does not emit clicked, so syncing the buttons cannot call the setters again. It is
  // done before the store check, so the buttons are right even while there is nothing to chart.
  for (size_t i = 0; i < infoButtons_.size(); ++i) infoButtons_[i]->setChecked(static_cast<size_t>(info_) == i);
  costButtons_[0]->setChecked(!cost_);
  costButtons_[1]->setChecked(cost_);
  for (size_t i = 0; i < typeButtons_.size(); ++i) typeButtons_[i]->setChecked(static_cast<size_t>(chartType_) == i);
  rangeButtons_[0]->setChecked(showPast_);
  rangeButtons_[1]->setChecked(showFuture_);
  rangeButtons_[2]->setChecked(showTotal_);
  // Painting is held back while the frames are replaced, which avoids showing a half-filled row.
  // Each way out of the method has to switch it on again.
  chartArea_->setUpdatesEnabled(false);
  // Deleting a frame also takes it out of the layout. The list is cleared right after, since
  // Charts() hands these pointers out.
  for (TQuillonDataChartFrame* chart : charts_) delete chart;
  charts_.clear();
  if (!dr_) {
    chartArea_->setUpdatesEnabled(true);
    return;
  }
  const TDateTime today = DateOf(GetToday());
  // Past at the left, Future at the right, Total between them.
  TQuillonDataChartFrame* past = nullptr;
  TQuillonDataChartFrame* future = nullptr;
  TQuillonDataChartFrame* total = nullptr;
  if (showPast_) past = MakeChart(past_, QStringLiteral("Reported History"), TDiagramRange::Past, fromDate_, today);
  if (showFuture_) {
    // With nothing planned the range runs from tomorrow to today, which is empty: for the 10th it
    // starts on the 11th and ends on the 10th.
    const TDateTime last = future_.empty() ? today : DateOf(future_.back().Date);
    future = MakeChart(future_, QStringLiteral("Scheduled Future"), TDiagramRange::Future, IncDay(today, 1), last);
  }
  if (showTotal_) {
    // Today's reported entries are in past_ too, because the history is read up to today; the
    // merge cuts both arrays at today so that day is taken from the planned side alone.
    const std::vector<TNorvaneExtendedTimeEntryReference> joined = DiagramMergeAtDate(past_, future_, today);
    const TDateTime last = joined.empty() ? today : DateOf(joined.back().Date);
    total = MakeChart(joined, QStringLiteral("Total"), TDiagramRange::Total, fromDate_, last);
  }
  // Two orders are kept on purpose: charts_ lists past, future, total as Charts() promises, while
  // the layout gets past, total, future.
  for (TQuillonDataChartFrame* chart : {past, future, total})
    if (chart != nullptr) charts_.push_back(chart);
  for (TQuillonDataChartFrame* chart : {past, total, future})
    if (chart != nullptr) chartLayout_->addWidget(chart, 1);
  chartArea_->setUpdatesEnabled(true);
}

}  // namespace quillon
