/*
 * Turns time entries and charted tree nodes into a chart whose values are stored by series, then
 * by category. Each node becomes a filter of project or activity ids, and the information type
 * decides the series. Weekly and monthly charts sum the entries into date buckets, while pie and
 * bar charts sum them per node and ignore dates. Series, value rows and any colours share one
 * order, so a step that removes a series has to remove it from each of them.
 */
#include "views/data/DiagramChartData.h"

#include <QLocale>

#include <algorithm>
#include <map>
#include <set>

#include "core/FormatSettings.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvanePersons.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/data/DataPageDates.h"
#include "views/data/matrix/DataMatrixNodes.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {

namespace {

// Which entries a charted item holds: its projects (category, project) or its activities (group,
// activity, discrete risk); nothing for any other kind.
struct TItemFilter {
  enum class TBy : uint8_t { Nothing, Projects, Acts } By = TBy::Nothing;
  std::vector<int32_t> Ids;  // sorted

  // Relies on Ids being sorted, which FilterOf ensures. An empty list holds no entry, so an item
  // without projects or activities charts as 0.
  bool Holds(const TNorvaneExtendedTimeEntryReference& Entry) const {
    switch (By) {
      case TBy::Projects: return std::binary_search(Ids.begin(), Ids.end(), Entry.PrjId);
      case TBy::Acts: return std::binary_search(Ids.begin(), Ids.end(), Entry.ActId);
      case TBy::Nothing: break;
    }
    return false;
  }
};

// Node must not be null. Categories and projects match on the entry's project id; groups,
// activities and discrete risks match on its activity id.
TItemFilter FilterOf(const std::shared_ptr<INorvanePTNode>& Node)
{
  TItemFilter filter;
  switch (Node->GetNodeType()) {
    case NPTNODE_CATEGORY:
      filter.By = TItemFilter::TBy::Projects;
      DataMatrixCollectProjectIds(Node, filter.Ids);
      break;
    case NPTNODE_PROJECT:
      filter.By = TItemFilter::TBy::Projects;
      filter.Ids = {Node->GetNodeId()};
      break;
    case NPTNODE_ACTGROUP:
      filter.By = TItemFilter::TBy::Acts;
      DataMatrixCollectActIds(Node, filter.Ids);
      break;
    case NPTNODE_ACT:
      filter.By = TItemFilter::TBy::Acts;
      filter.Ids = {Node->GetNodeId()};
      break;
    case NPTNODE_DISCRISK:
      filter.By = TItemFilter::TBy::Acts;
      DataMatrixCollectActIdsTiedToDiscRisk(DataMatrixProjectOf(Node), *Node, filter.Ids);
      break;
    default:
      break;
  }
  // The collected ids come in no guaranteed order, and Holds uses a binary search. Duplicates do
  // no harm there.
  std::sort(filter.Ids.begin(), filter.Ids.end());
  return filter;
}

std::string PlainName(const std::shared_ptr<INorvanePTNode>& Node)
{
  switch (Node->GetNodeType()) {
    case NPTNODE_CATEGORY:
    case NPTNODE_PROJECT:
      return GetMatrixNodeName(Node);
    case NPTNODE_ACTGROUP:
      return static_cast<const INorvanePTActGroupNode&>(*Node).GetActGroupItem()->GetGrpName();
    case NPTNODE_ACT:
      return static_cast<const INorvanePTActNode&>(*Node).GetActItem()->GetActName();
    case NPTNODE_DISCRISK:
      return static_cast<const INorvanePTDiscRiskNode&>(*Node).GetDiscRiskItem()->GetDiscRiskName();
    default:
      return {};
  }
}

bool IsPlanItem(TNorvanePTNodeType Type)
{
  return Type == NPTNODE_ACTGROUP || Type == NPTNODE_ACT || Type == NPTNODE_DISCRISK;
}

// The buckets of a weekly or monthly chart: [Starts[k], Starts[k + 1]) with the last one's end.
struct TBuckets {
  std::vector<TDateTime> Starts;
  // Exclusive end of the last bucket, needed because Starts holds only beginnings.
  TDateTime LastEnd = 0;
  QStringList Names;

  // The bucket of Date, or -1 outside every bucket.
  int Of(TDateTime Date) const {
    if (Starts.empty() || Date < Starts.front() || Date >= LastEnd) return -1;
    // Finds the first start after Date, so the bucket is the one before it. With starts 1 March
    // and 1 April, 31 March finds index 1 and gives 0, while 1 April finds the end and gives 1.
    const auto it = std::upper_bound(Starts.begin(), Starts.end(), Date);
    return static_cast<int>(it - Starts.begin()) - 1;
  }
};

// Buckets are whole weeks or months, so the first can begin before Request.Start and the last can
// end after Request.End. Entries in those margins are counted too.
TBuckets BucketsOf(const TDiagramRequest& Request)
{
  TBuckets buckets;
  if (Request.ChartType == TDiagramChartType::Week) {
    buckets.Starts = DiagramWeekStarts(Request.Start, Request.End);
    if (!buckets.Starts.empty()) buckets.LastEnd = IncDay(buckets.Starts.back(), 7);
    for (const TDateTime start : buckets.Starts) buckets.Names << QStringLiteral("w%1").arg(IsoWeekOf(start).week);
  } else {
    buckets.Starts = DiagramMonthStarts(Request.Start, Request.End);
    if (!buckets.Starts.empty()) buckets.LastEnd = IncMonth(buckets.Starts.back(), 1);
    for (const TDateTime start : buckets.Starts) {
      const DateTimeFields fields = DecodeDateTime(start);
      QString name = QLocale().monthName(fields.month, QLocale::ShortFormat);
      // Only January carries the year, to mark where it changes: January 2025 gets "25 " before
      // the month's short name.
      if (fields.month == 1) name.prepend(QString::number(fields.year - 2000) + QLatin1Char(' '));
      buckets.Names << name;
    }
  }
  return buckets;
}

// A series of the chart: its name, colour and the entries it counts.
struct TSeries {
  QString Name;
  uint32_t Color = 0;
  int32_t PersonId = 0;            // Who: the person; 0 counts every person
  std::vector<int32_t> WorkTypes;  // Work Type: the types counted; empty counts every type
  int32_t Item = -1;               // Work by week or month: the item; -1 counts every item
};

// Checks the person and the work type only. The series' Item is left to the caller, which has the
// filters.
bool SeriesCounts(const TSeries& Series, const TNorvaneExtendedTimeEntryReference& Entry)
{
  if (Series.PersonId != 0 && Entry.PersonId != Series.PersonId) return false;
  if (!Series.WorkTypes.empty() &&
      std::find(Series.WorkTypes.begin(), Series.WorkTypes.end(), Entry.WorkTypeId) == Series.WorkTypes.end())
    return false;
  return true;
}

// An empty row also counts as all zero.
bool AllZero(const std::vector<float>& Values)
{
  return std::all_of(Values.begin(), Values.end(), [](float v) { return v == 0; });
}

// Removes the categories (columns) that are 0 in every series, unless every value is 0.
void DropEmptyCategories(TDiagramChart& Chart)
{
  // A chart without any value keeps its categories; otherwise every column would go and nothing
  // would be left to label.
  if (std::all_of(Chart.Values.begin(), Chart.Values.end(), AllZero)) return;
  // Running from the last column down keeps the indexes still to be visited valid after a removal.
  for (qsizetype c = Chart.Categories.size() - 1; c >= 0; --c) {
    const bool empty = std::all_of(Chart.Values.begin(), Chart.Values.end(),
                                   [c](const std::vector<float>& Row) { return Row[static_cast<size_t>(c)] == 0; });
    if (!empty) continue;
    Chart.Categories.removeAt(c);
    for (auto& row : Chart.Values) row.erase(row.begin() + c);
  }
}

// Removes the series (rows) that are 0 in every category, unless every value is 0.
void DropEmptySeries(TDiagramChart& Chart)
{
  if (std::all_of(Chart.Values.begin(), Chart.Values.end(), AllZero)) return;
  for (qsizetype s = Chart.Series.size() - 1; s >= 0; --s) {
    if (!AllZero(Chart.Values[static_cast<size_t>(s)])) continue;
    Chart.Series.removeAt(s);
    Chart.Values.erase(Chart.Values.begin() + s);
    // Colours exist only for some charts; where they do, the one at the same index must go with
    // its row.
    if (!Chart.Colors.empty()) Chart.Colors.erase(Chart.Colors.begin() + s);
  }
}

}  // namespace

// Returns one name per node in the same order, which DiagramChart relies on when it pairs names
// with filters by index. How much of the path is shown depends on the whole selection, so the
// nodes are counted first and named in a second pass.
QStringList DiagramItemNames(const std::vector<std::shared_ptr<INorvanePTNode>>& Nodes)
{
  int categories = 0;
  int projects = 0;
  int groups = 0;
  std::set<int32_t> itemProjects;
  for (const auto& node : Nodes) {
    const TNorvanePTNodeType type = node->GetNodeType();
    if (type == NPTNODE_CATEGORY) ++categories;
    if (type == NPTNODE_PROJECT) ++projects;
    if (type == NPTNODE_ACTGROUP) ++groups;
    if (IsPlanItem(type))
      if (const auto project = DataMatrixProjectOf(node)) itemProjects.insert(project->GetNodeId());
  }
  // Plan items need their path once the selection spans several categories or projects. Two
  // activities of the same project do not trigger it, as the set holds that project once.
  const bool withPath = categories > 1 || projects > 1 || itemProjects.size() > 1;
  QStringList names;
  for (const auto& node : Nodes) {
    const TNorvanePTNodeType type = node->GetNodeType();
    std::string name = PlainName(node);
    // The full path takes precedence; the shorter group prefix is used only when no path is needed
    // and several groups are charted.
    if (withPath && IsPlanItem(type)) {
      name = node->GetNamePath(false) + " / " + name;
    } else if (groups > 1 && (type == NPTNODE_ACT || type == NPTNODE_DISCRISK)) {
      if (const auto parent = node->Parent(); parent && parent->GetNodeType() == NPTNODE_ACTGROUP)
        name = PlainName(parent) + " / " + name;
    }
    names << QString::fromStdString(name);
  }
  return names;
}

// Nodes must hold no null, since each one is dereferenced. Entries should already be limited to
// the wanted range for pie and bar charts, because only the weekly and monthly branch looks at
// their dates.
TDiagramChart DiagramChart(const std::vector<TNorvaneExtendedTimeEntryReference>& Entries,
                           const std::vector<std::shared_ptr<INorvanePTNode>>& Nodes, const INorvaneModelStore& Store,
                           const TDiagramRequest& Request)
{
  TDiagramChart chart;
  chart.Title = DiagramChartTitle(Request);
  std::vector<TItemFilter> filters;
  filters.reserve(Nodes.size());
  for (const auto& node : Nodes) filters.push_back(FilterOf(node));
  const QStringList itemNames = DiagramItemNames(Nodes);
  const bool byTime = Request.ChartType == TDiagramChartType::Week || Request.ChartType == TDiagramChartType::Month;
  const auto amount = [&Request](const TNorvaneExtendedTimeEntryReference& Entry) {
    return Request.Cost ? Entry.Cost : Entry.Work;
  };
  // Stops at the first filter that matches, so an entry held by both a charted category and one of
  // its projects passes once rather than twice.
  const auto inSelection = [&filters](const TNorvaneExtendedTimeEntryReference& Entry) {
    return std::any_of(filters.begin(), filters.end(), [&Entry](const TItemFilter& F) { return F.Holds(Entry); });
  };

  // The series, by information type and chart type.
  std::vector<TSeries> series;
  switch (Request.Info) {
    case TDiagramInfo::Work:
      if (byTime) {
        // One series per node. The stored index leads back to the node's filter, so series and
        // filters must stay aligned until the entries have been summed.
        for (size_t i = 0; i < Nodes.size(); ++i)
          series.push_back({itemNames[static_cast<qsizetype>(i)], 0, Request.Person, {}, static_cast<int32_t>(i)});
      } else if (Request.ChartType == TDiagramChartType::Bar && Request.Person > 0) {
        // The order of these two series matters: the subtraction further down takes row 0, the
        // person, from row 1, everyone.
        series.push_back({Request.PersonName, 0, Request.Person, {}, -1});
        series.push_back({QStringLiteral("Work by others"), 0, 0, {}, -1});  // everyone's, less the person's below
      } else {
        // A Request.Person of 0 makes this series count everyone.
        series.push_back({QStringLiteral("Work"), 0, Request.Person, {}, -1});
      }
      break;
    case TDiagramInfo::Who:
      // Every person not deleted gets a series at first. The pie and bar branch removes those
      // without work later; the weekly and monthly branch keeps them.
      for (const auto& person : Store.GetPersonsList()) {
        if (!person || person->GetIsDeleted()) continue;
        series.push_back({QString::fromStdString(person->GetFirstName() + " " + person->GetLastName()),
                          ColorFromIndex(person->GetColor(), 0, 0.3, 0.5), person->GetPersonID(), {}, -1});
      }
      break;
    case TDiagramInfo::WorkType: {
      const auto types = Store.GetWorkTypeList();
      // Deleted types are in this map as well, so a type under a deleted parent still counts as a
      // sub-type and keeps the parent's name in front.
      std::map<int32_t, std::shared_ptr<INorvaneWorkTypeItem>> byId;
      for (const auto& type : types)
        if (type) byId[type->GetWorkTypeId()] = type;
      for (const auto& type : types) {
        if (!type || type->GetIsDeleted()) continue;
        const auto parent = byId.find(type->GetParent());
        // A type whose parent id is not in the list is treated as a root, which also keeps the
        // name lookup below from dereferencing the end of the map.
        const bool root = type->GetParent() == 0 || parent == byId.end();
        if (byTime) {
          if (!root) continue;
          // A root type with its direct sub-types, at most 32 ids.
          TSeries s{QString::fromStdString(type->GetWorkTypeName()), 0, 0, {type->GetWorkTypeId()}, -1};
          for (const auto& sub : types)
            if (sub && !sub->GetIsDeleted() && sub->GetParent() == type->GetWorkTypeId() && s.WorkTypes.size() < 32)
              s.WorkTypes.push_back(sub->GetWorkTypeId());
          series.push_back(std::move(s));
        } else {
          // Pie and bar charts give each sub-type its own series, named with its parent in front,
          // instead of adding it to the root.
          const std::string name = root ? type->GetWorkTypeName()
                                        : parent->second->GetWorkTypeName() + " / " + type->GetWorkTypeName();
          series.push_back({QString::fromStdString(name), 0, 0, {type->GetWorkTypeId()}, -1});
        }
      }
      break;
    }
  }
  // Work Type values are the chosen person's (Who shows each person by definition).
  const int32_t workTypePerson = Request.Info == TDiagramInfo::WorkType ? Request.Person : 0;

  if (byTime) {
    const TBuckets buckets = BucketsOf(Request);
    chart.Categories = buckets.Names;
    chart.Values.assign(series.size(), std::vector<float>(buckets.Starts.size(), 0.0F));
    for (const auto& entry : Entries) {
      const int bucket = buckets.Of(entry.Date);
      if (bucket < 0) continue;
      if (workTypePerson > 0 && entry.PersonId != workTypePerson) continue;
      // Who and Work Type count each entry of the charted items once.
      const bool selected = Request.Info == TDiagramInfo::Work || inSelection(entry);
      if (!selected) continue;
      for (size_t s = 0; s < series.size(); ++s) {
        const TSeries& one = series[s];
        // For Work, an entry held by two charted items is added to both series, so the series may
        // sum to more than the entries do.
        if (one.Item >= 0 && !filters[static_cast<size_t>(one.Item)].Holds(entry)) continue;
        if (SeriesCounts(one, entry)) chart.Values[s][static_cast<size_t>(bucket)] += amount(entry);
      }
    }
    for (const TSeries& one : series) chart.Series << one.Name;
    if (Request.Info == TDiagramInfo::Who)
      for (const TSeries& one : series) chart.Colors.push_back(one.Color);
    // With several charts shown the empty series stay.
    if (Request.Info == TDiagramInfo::Work && Request.ChartsShown == 1) DropEmptySeries(chart);
    return chart;
  }

  // Pie and bar: the charted items as categories, every entry whatever its date.
  chart.Categories = itemNames;
  chart.Values.assign(series.size(), std::vector<float>(Nodes.size(), 0.0F));
  for (const auto& entry : Entries) {
    if (workTypePerson > 0 && entry.PersonId != workTypePerson) continue;
    // There is no early exit after a match: an entry held by both a category and a project inside
    // it counts in both columns.
    for (size_t i = 0; i < filters.size(); ++i) {
      if (!filters[i].Holds(entry)) continue;
      for (size_t s = 0; s < series.size(); ++s)
        if (SeriesCounts(series[s], entry)) chart.Values[s][i] += amount(entry);
    }
  }
  // Turns everyone's total into the work of others: 40 hours in all with 12 by the person leaves
  // 28. This has to come before anything that could remove a column, because it indexes by node.
  if (Request.Info == TDiagramInfo::Work && Request.ChartType == TDiagramChartType::Bar && Request.Person > 0) {
    for (size_t i = 0; i < Nodes.size(); ++i) chart.Values[1][i] -= chart.Values[0][i];
  }
  if (Request.Info != TDiagramInfo::Work) {
    // Only the persons or work types with work over the charted items.
    for (size_t s = series.size(); s-- > 0;) {
      float total = 0;
      for (const float v : chart.Values[s]) total += v;
      if (total > 0) continue;
      series.erase(series.begin() + static_cast<std::ptrdiff_t>(s));
      chart.Values.erase(chart.Values.begin() + static_cast<std::ptrdiff_t>(s));
    }
  }
  for (const TSeries& one : series) chart.Series << one.Name;
  if (Request.Info == TDiagramInfo::Who)
    for (const TSeries& one : series) chart.Colors.push_back(one.Color);

  if (Request.Info == TDiagramInfo::Work) {
    if (Request.ChartsShown == 1) DropEmptyCategories(chart);
    // A Work pie has a single value row whose slices are named by the categories, so the series
    // name is dropped.
    if (Request.ChartType == TDiagramChartType::Pie) chart.Series.clear();
    return chart;
  }
  if (Request.ChartType == TDiagramChartType::Bar) {
    DropEmptyCategories(chart);
    return chart;
  }
  // A pie of Who or Work Type: a slice per person or type with its total.
  TDiagramChart pie;
  pie.Title = chart.Title;
  // The table is turned round: the former series become slices. Persons with rows of 3 and 5 hours
  // and of 2 and 0 hours give slices of 8 and 2. Colours were in series order and therefore fit
  // the slices unchanged.
  pie.Categories = chart.Series;
  pie.Values.assign(1, {});
  for (const auto& row : chart.Values) {
    float total = 0;
    for (const float v : row) total += v;
    pie.Values[0].push_back(total);
  }
  pie.Colors = chart.Colors;
  return pie;
}

QString DiagramChartTitle(const TDiagramRequest& Request)
{
  const QString d = QString::fromStdString(FormatDate(Request.From));
  // Who ignores Request.Person when counting, so its title does not name that person either.
  const bool person = Request.Person > 0 && Request.Info != TDiagramInfo::Who;
  const QString by = person ? QStringLiteral(" by ") + Request.PersonName : QString();
  const QString forN = person ? QStringLiteral(" for ") + Request.PersonName : QString();
  const TDiagramRange range = Request.Range;
  // Picks the wording by range; anything other than Past or Future takes the third text.
  const auto pick = [range](const QString& Past, const QString& Future, const QString& Total) {
    return range == TDiagramRange::Past ? Past : range == TDiagramRange::Future ? Future : Total;
  };
  switch (Request.ChartType) {
    case TDiagramChartType::Pie:
    case TDiagramChartType::Bar: {
      QString tail;
      if (Request.ChartType == TDiagramChartType::Bar) {
        // Matches the two series, the person and the others, that DiagramChart builds for this
        // case.
        if (Request.Info == TDiagramInfo::Work && person) tail = QStringLiteral(" and everyone else.");
        if (Request.Info == TDiagramInfo::WorkType) tail = QStringLiteral(" by type.");
        // Returns early because this wording already ends with the persons, so no tail is added.
        if (Request.Info == TDiagramInfo::Who)
          return pick(QStringLiteral("Work done since ") + d + QStringLiteral(" by person."), QStringLiteral("Scheduled work"),
                      QStringLiteral("Scheduled and reported work after ") + d);
      }
      return pick(QStringLiteral("Work done since ") + d + by, QStringLiteral("Scheduled work ") + forN,
                  QStringLiteral("Scheduled and reported work after ") + d + forN) +
             tail;
    }
    case TDiagramChartType::Week:
      return pick(QStringLiteral("Work done weekly since ") + d + by, QStringLiteral("Scheduled work weekly ") + forN,
                  QStringLiteral("Scheduled and reported work weekly ") + forN);
    case TDiagramChartType::Month:
      return pick(QStringLiteral("Work done monthly since ") + d + by, QStringLiteral("Scheduled work monthly ") + forN,
                  QStringLiteral("Scheduled and reported work monthly ") + forN);
  }
  return {};
}

// Takes each date from one list only, so a day found in both is not counted twice. With Today at
// 10 March, entries of 9 March come from History and those of 10 March from Future. History
// entries come first and each list keeps its own order; the result is not sorted by date.
std::vector<TNorvaneExtendedTimeEntryReference> DiagramMergeAtDate(
    const std::vector<TNorvaneExtendedTimeEntryReference>& History,
    const std::vector<TNorvaneExtendedTimeEntryReference>& Future, TDateTime Today)
{
  std::vector<TNorvaneExtendedTimeEntryReference> joined;
  joined.reserve(History.size() + Future.size());
  for (const auto& entry : History)
    if (entry.Date < Today) joined.push_back(entry);
  for (const auto& entry : Future)
    if (entry.Date >= Today) joined.push_back(entry);
  return joined;
}

}  // namespace quillon
