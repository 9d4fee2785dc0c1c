#include "views/data/TQuillonDataDiagramSubFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <map>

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
  infoButtons_ = {Choice(this, QStringLiteral("Work"), 15, QStringLiteral("rInfoWork")),
                  Choice(this, QStringLiteral("Who"), 14, QStringLiteral("rInfoPerson")),
                  Choice(this, QStringLiteral("Work Type"), 26, QStringLiteral("rInfoType"))};
  costButtons_ = {Choice(this, QStringLiteral("Time"), 19, QStringLiteral("rAsTime")),
                  Choice(this, QStringLiteral("Cost"), 20, QStringLiteral("rAsCost"))};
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
  connect(rangeButtons_[0], &QPushButton::clicked, this, [this] { SetShown(!showPast_, showFuture_, showTotal_); });
  connect(rangeButtons_[1], &QPushButton::clicked, this, [this] { SetShown(showPast_, !showFuture_, showTotal_); });
  connect(rangeButtons_[2], &QPushButton::clicked, this, [this] { SetShown(showPast_, showFuture_, !showTotal_); });
}

void TQuillonDataDiagramSubFrame::Populate(const TPageModelStore& DR, const TPageProjectTree& APTree,
                                           QTreeView* MainTreeView, TQuillon_ProjectTreeViewCtrl* TreeCtrl,
                                           TDateTime FromDate, int32_t SelectedPerson)
{
  dr_ = DR;
  apTree_ = APTree;
  tree_ = MainTreeView;
  treeCtrl_ = TreeCtrl;
  futureRead_ = false;
  SetFromBy(SelectedPerson, true, FromDate);
}

void TQuillonDataDiagramSubFrame::SetFromBy(int32_t SelectedPerson, bool Force, TDateTime FromDate)
{
  if (Force || DateOf(FromDate) != fromDate_ || SelectedPerson != person_) {
    fromDate_ = DateOf(FromDate);
    person_ = SelectedPerson;
    ReadData();
  }
  UptadeChartsFromTreeViewSelection();
}

void TQuillonDataDiagramSubFrame::ReadData()
{
  past_.clear();
  auto* store = dynamic_cast<INorvaneDataStore*>(dr_.get());
  if (store == nullptr) return;
  const auto visible = DataVisibleProjects(apTree_);
  if (const auto reported = store->GetReportedData())
    reported->GetExtendedReferenceArray(0, person_, 0, 0, past_, fromDate_, DateOf(GetToday()), false);
  std::erase_if(past_, [&visible](const auto& Entry) { return !visible(Entry.PrjId); });
  if (showFuture_ || showTotal_ || futureRead_) {
    future_.clear();
    if (const auto planned = store->GetFutureData()) {
      planned->GetExtendedReferenceArray(GetScenarioLevel(), future_);
      NorvaneTimelineApplyHourCostsExtended(future_, *store);
    }
    const TDateTime today = DateOf(GetToday());
    std::erase_if(future_, [&](const auto& Entry) {
      return !visible(Entry.PrjId) || Entry.Date <= today || (person_ > 0 && Entry.PersonId != person_);
    });
    futureRead_ = true;
  }
}

void TQuillonDataDiagramSubFrame::UptadeChartsFromTreeViewSelection()
{
  selectedNodes_.clear();
  if (tree_ && treeCtrl_ && tree_->selectionModel() != nullptr) {
    for (const QModelIndex& index : tree_->selectionModel()->selectedIndexes())
      if (TQuillon_ProjectTreeViewItem* row = treeCtrl_->Model()->RowOf(index); row != nullptr && row->Node())
        selectedNodes_.push_back(row->Node());
  }
  if (selectedNodes_.empty() && treeCtrl_) {
    for (const auto& row : treeCtrl_->Model()->TopLevel())
      if (row->Node()) selectedNodes_.push_back(row->Node());
  }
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
  if (!Past && !Future && !Total) Past = true;
  showPast_ = Past;
  showFuture_ = Future;
  showTotal_ = Total;
  if ((Future || Total) && !futureRead_) ReadData();
  RebuildCharts();
}

TQuillonDataChartFrame* TQuillonDataDiagramSubFrame::MakeChart(const std::vector<TNorvaneExtendedTimeEntryReference>& Entries,
                                                              const QString& Title, TDateTime Start, TDateTime End)
{
  // Groups: the selected items, the people, or the work types.
  std::vector<TNorvaneDataMatrix_Condition> itemConds;
  for (const auto& node : selectedNodes_) {
    TNorvaneDataMatrix_Condition cond;
    cond.CondFromNode(node, dr_.get());
    // A group without activities or a risk nothing waits on charts nothing, not everything.
    const TNorvanePTNodeType type = node->GetNodeType();
    if ((type == NPTNODE_ACTGROUP || type == NPTNODE_DISCRISK) && cond.Acts.empty()) cond.Special = NDMS_ZERO;
    if (type == NPTNODE_MILESTONE || type == NPTNODE_EXTACT) cond.Special = NDMS_ZERO;
    itemConds.push_back(std::move(cond));
  }
  const auto inSelection = [&itemConds](const TNorvaneExtendedTimeEntryReference& Entry) {
    for (const auto& cond : itemConds)
      if (cond.Special != NDMS_ZERO && cond.TestEntry(Entry, true)) return true;
    return false;
  };
  std::map<int32_t, QString> groupNames;
  const auto groupsOf = [&](const TNorvaneExtendedTimeEntryReference& Entry) {
    std::vector<int32_t> groups;
    switch (info_) {
      case TInfo::Work:
        for (size_t i = 0; i < itemConds.size(); ++i)
          if (itemConds[i].Special != NDMS_ZERO && itemConds[i].TestEntry(Entry, true)) groups.push_back(static_cast<int32_t>(i));
        break;
      case TInfo::Who:
        if (inSelection(Entry)) groups.push_back(Entry.PersonId);
        break;
      case TInfo::WorkType:
        if (inSelection(Entry)) groups.push_back(Entry.WorkTypeId);
        break;
    }
    return groups;
  };
  const auto nameOf = [&](int32_t Group) -> QString {
    switch (info_) {
      case TInfo::Work:
        return QString::fromStdString(GetMatrixNodeName(selectedNodes_[static_cast<size_t>(Group)]));
      case TInfo::Who: {
        const auto person = dr_ ? dr_->GetPersonsItem(Group) : nullptr;
        return person ? QString::fromStdString(person->GetFirstName() + " " + person->GetLastName()) : QStringLiteral("?");
      }
      case TInfo::WorkType: {
        const auto type = dr_ ? dr_->GetWorkTypeItem(Group) : nullptr;
        return type ? QString::fromStdString(type->GetWorkTypeName()) : QStringLiteral("(none)");
      }
    }
    return {};
  };
  // Buckets: one for pie and bar; weeks (from Monday) or months over the chart's range.
  const bool series = chartType_ == TChartType::Week || chartType_ == TChartType::Month;
  std::vector<TDateTime> starts;
  QStringList bucketNames;
  if (series) {
    starts = chartType_ == TChartType::Week ? DiagramWeekStarts(Start, End) : DiagramMonthStarts(Start, End);
    for (const TDateTime start : starts) {
      const DateTimeFields fields = DecodeDateTime(start);
      if (chartType_ == TChartType::Week) {
        bucketNames << QStringLiteral("w%1").arg(IsoWeekOf(start).week);
      } else {
        QString name = QLocale().monthName(fields.month, QLocale::ShortFormat);
        if (fields.month == 1) name.prepend(QString::number(fields.year - 2000) + QLatin1Char(' '));
        bucketNames << name;
      }
    }
  }
  const auto bucketOf = [&](TDateTime Date) -> size_t {
    if (!series) return 0;
    const auto it = std::upper_bound(starts.begin(), starts.end(), Date);
    return static_cast<size_t>(std::max<std::ptrdiff_t>(0, (it - starts.begin()) - 1));
  };
  std::map<int32_t, std::vector<float>> sums;
  const size_t buckets = series ? starts.size() : 1;
  for (const auto& entry : Entries) {
    // Pie and bar sum every entry; the series count only the entries within their buckets.
    if (series && (starts.empty() || entry.Date < starts.front() || entry.Date > End + 0.99999)) continue;
    for (const int32_t group : groupsOf(entry)) {
      auto& values = sums[group];
      values.resize(buckets, 0.0F);
      if (buckets > 0) values[bucketOf(entry.Date)] += cost_ ? entry.Cost : entry.Work;
    }
  }
  QStringList names;
  TQuillonDataChartFrame::TValues values;
  for (const auto& [group, groupValues] : sums) {
    names << nameOf(group);
    values.push_back(groupValues);
  }
  const TExploreValueFormat format = ExploreValueFormat(cost_);
  auto* chart = new TQuillonDataChartFrame(chartArea_);
  chart->lTitle->setText(Title);
  if (chartType_ == TChartType::Pie) {
    TQuillonDataChartFrame::TValues pie(1);
    for (const auto& v : values) pie[0].push_back(v.empty() ? 0.0F : v[0]);
    chart->MakePieChart(names, pie, Title, format.Format, {});
  } else if (chartType_ == TChartType::Bar) {
    TQuillonDataChartFrame::TValues bar(1);
    for (const auto& v : values) bar[0].push_back(v.empty() ? 0.0F : v[0]);
    chart->MakeBarChart(names, {Title}, bar, Title, format.Format, {});
    chart->TiltXAxisLabels();
  } else {
    chart->MakeBarChart(bucketNames, names, values, Title, format.Format, {});
    // Many weeks side by side: their names stand tilted, so none is cut short.
    chart->TiltXAxisLabels();
  }
  return chart;
}

void TQuillonDataDiagramSubFrame::RebuildCharts()
{
  for (size_t i = 0; i < infoButtons_.size(); ++i) infoButtons_[i]->setChecked(static_cast<size_t>(info_) == i);
  costButtons_[0]->setChecked(!cost_);
  costButtons_[1]->setChecked(cost_);
  for (size_t i = 0; i < typeButtons_.size(); ++i) typeButtons_[i]->setChecked(static_cast<size_t>(chartType_) == i);
  rangeButtons_[0]->setChecked(showPast_);
  rangeButtons_[1]->setChecked(showFuture_);
  rangeButtons_[2]->setChecked(showTotal_);
  for (TQuillonDataChartFrame* chart : charts_) delete chart;
  charts_.clear();
  if (!dr_) return;
  const TDateTime today = DateOf(GetToday());
  if (showPast_) charts_.push_back(MakeChart(past_, QStringLiteral("Reported History"), fromDate_, today));
  if (showTotal_) {
    std::vector<TNorvaneExtendedTimeEntryReference> total = past_;
    total.insert(total.end(), future_.begin(), future_.end());
    const TDateTime last = total.empty() ? today : std::max(today, DateOf(total.back().Date));
    charts_.push_back(MakeChart(total, QStringLiteral("Total"), fromDate_, last));
  }
  if (showFuture_) {
    const TDateTime last = future_.empty() ? today : DateOf(future_.back().Date);
    charts_.push_back(MakeChart(future_, QStringLiteral("Planned Future"), IncDay(today, 1), last));
  }
  for (TQuillonDataChartFrame* chart : charts_) chartLayout_->addWidget(chart, 1);
}

}  // namespace quillon
