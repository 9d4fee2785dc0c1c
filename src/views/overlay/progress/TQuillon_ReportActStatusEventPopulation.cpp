/*
 * Loads the history of an activity or tree node into rows, orders them, and keeps the selection
 * and the sums. A load empties the view, frees the old rows, reads the entries and ends in Finish,
 * which sorts, computes the work done at each status update, shows the rows and reports the sums.
 * The rows belong to rows_, while the view and selectedItem_ hold plain pointers into it, so both
 * must be reset whenever rows are freed. Clicks and key steps only change flags in the rows, then
 * ask for a repaint and new sums.
 */
#include "views/overlay/progress/TQuillon_ReportActStatusEventPopulation.h"

#include <algorithm>
#include <exception>
#include <string>

#include <QScrollArea>
#include <QScrollBar>

#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/NorvaneHypoExpDist.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/registry/TNorvaneRegistryTables.h"
#include "model/reports/INorvaneActReports.h"
#include "model/reports/INorvaneRiskReports.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/reports/TNorvaneRiskReports.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "model/work/TNorvaneReportedData.h"
#include "views/overlay/progress/TQuillon_ReportActStatusEventListView.h"
#include "views/overlay/progress/TQuillon_ReportActStatusIdCollectors.h"
#include "views/overlay/progress/TQuillon_ReportActStatusReportEvent.h"
#include "views/overlay/progress/TQuillon_ReportActStatusRiskEvent.h"
#include "views/overlay/progress/TQuillon_ReportActStatusWorkEvent.h"
#include "widgets/SvgPathData.h"
#include "widgets/logic/NorvaneColours.h"
#include "widgets/QtTextConvert.h"

namespace quillon {

namespace {

using TEventKind = TQuillon_ReportActStatusEventKind;

// The badge colour of a reporter the registry does not know.
constexpr uint32_t kEventUnknownReporterColour = 0x80C8C8C8;

// ASCII letters folded to lower case; other bytes compared as they are.
int EventCompareFolded(const std::string& L, const std::string& R) {
  const size_t n = std::min(L.size(), R.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes above 127 sort after ASCII even where char is signed.
    unsigned char a = static_cast<unsigned char>(L[i]);
    unsigned char b = static_cast<unsigned char>(R[i]);
    if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
    if (a != b) return a < b ? -1 : 1;
  }
  // When one text is the start of the other, the shorter comes first: "ab" before "ABC", while
  // "Ab" and "aB" compare equal.
  return L.size() == R.size() ? 0 : (L.size() < R.size() ? -1 : 1);
}

// The mixed order as a three-way comparison: negative when L comes first.
int EventCompareMixed(const TQuillon_ReportActStatusEventItem& L, const TQuillon_ReportActStatusEventItem& R) {
  // Only the day number counts here; entries with the same one are ordered by the rules for their
  // kinds below.
  const int64_t dayL = DayNumber(L.EntryDate);
  const int64_t dayR = DayNumber(R.EntryDate);
  if (dayL != dayR) return dayL > dayR ? -1 : 1;  // later day first
  const TEventKind kindL = L.Kind();
  const TEventKind kindR = R.Kind();
  if (kindL == TEventKind::Work && kindR == TEventKind::Work) {
    // More hours first: 3.5 comes before 2.
    if (L.Hours() != R.Hours()) return L.Hours() > R.Hours() ? -1 : 1;
    const int comment = EventCompareFolded(L.Comment, R.Comment);
    if (comment != 0) return -comment;  // descending
  } else if (kindL == TEventKind::Work) {
    // ComputeWorkDone relies on this: it walks from the end of the list, so it meets an update
    // before the work of the same day.
    return -1;  // work before updates and risk reports
  } else if (kindR == TEventKind::Work) {
    return 1;
  } else if (kindL == TEventKind::Report && kindR == TEventKind::Report) {
    // The kinds were checked just above, which is what makes these static casts valid.
    const TDateTime stampL = static_cast<const TQuillon_ReportActStatusReportEvent&>(L).ReportEntry->GetCreationTimeStamp();
    const TDateTime stampR = static_cast<const TQuillon_ReportActStatusReportEvent&>(R).ReportEntry->GetCreationTimeStamp();
    if (stampL != stampR) return stampL > stampR ? -1 : 1;
  } else if (kindL == TEventKind::Risk && kindR == TEventKind::Risk) {
    // Risk reports of one day go by id, the larger first.
    const int32_t idL = static_cast<const TQuillon_ReportActStatusRiskEvent&>(L).RiskReportEntry->GetRiskRepId();
    const int32_t idR = static_cast<const TQuillon_ReportActStatusRiskEvent&>(R).RiskReportEntry->GetRiskRepId();
    if (idL != idR) return idL > idR ? -1 : 1;
  }
  const int name = EventCompareFolded(L.ActName, R.ActName);
  return -name;  // by name, descending
}

// The project node above Node (or Node itself); nullptr when none.
std::shared_ptr<INorvanePTNode> EventProjectNodeOf(const std::shared_ptr<INorvanePTNode>& Node) {
  std::shared_ptr<INorvanePTNode> node = Node;
  while (node && node->GetNodeType() != NPTNODE_PROJECT) node = node->Parent();
  return node;
}

}  // namespace

// The scroll area takes ownership of the view through setWidget, while the population keeps a
// pointer to it. The handlers capture this, so the destructor has to detach them in case the view
// lives on.
TQuillon_ReportActStatusEventPopulation::TQuillon_ReportActStatusEventPopulation(
    QScrollArea* ListHost, std::shared_ptr<INorvaneDataStore> DR, std::shared_ptr<INorvanePTNode> NPTreeRoot)
    : listHost_(ListHost), dr_(std::move(DR)), npTreeRoot_(std::move(NPTreeRoot)) {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  personShape_ = SvgPathToPainterPath(FromStd(style.PersonShape));
  riskShape_ = SvgPathToPainterPath(FromStd(style.DiskRiskShapeCircle));
  auto* view = new TQuillon_ReportActStatusEventListView();
  view_ = view;
  view->OnRowReleased = [this](TQuillon_ReportActStatusEventItem& Row, Qt::MouseButton Button,
                               Qt::KeyboardModifiers Modifiers) { RowReleased(Row, Button, Modifiers); };
  view->OnKeyStep = [this](int Step, Qt::KeyboardModifiers Modifiers) { KeyStep(Step, Modifiers); };
  view->OnRowHover = [this](TQuillon_ReportActStatusEventItem& Row, bool Entered) { RowHover(Row, Entered); };
  // The view is stretched to the viewport, and the minimum height set by SetRows makes the area
  // scroll once the rows need more.
  listHost_->setWidgetResizable(true);
  listHost_->setWidget(view);
}

TQuillon_ReportActStatusEventPopulation::~TQuillon_ReportActStatusEventPopulation() {
  if (view_) {
    // The widget may outlive the population inside its scroll area: it shows nothing and calls nobody.
    view_->OnRowReleased = nullptr;
    view_->OnRowHover = nullptr;
    view_->OnKeyStep = nullptr;
    // Done in the destructor's body because rows_ is destroyed only after it, so the view has
    // dropped its pointers by the time the rows are freed.
    view_->SetRows({});
  }
}

// Gives the row its badge. Ids of 0 or below are not looked up; they and ids without a person get
// empty initials and the grey badge colour.
void TQuillon_ReportActStatusEventPopulation::FillPerson(TQuillon_ReportActStatusEventItem& Row,
                                                         int32_t PersonId) const {
  Row.PersonShape = personShape_;
  const auto person = PersonId > 0 ? dr_->GetPersonsItem(PersonId) : nullptr;
  if (person) {
    Row.DeveloperInitials = person->GetInitials();
    Row.DeveloperColor = ColorFromIndex(person->GetColor(), 0, 0.3, 0.5);
  } else {
    Row.DeveloperInitials.clear();
    Row.DeveloperColor = kEventUnknownReporterColour;
  }
}

// The view lets go of the rows before they are freed. UpdateSums then runs over an empty list and
// reports zeros.
void TQuillon_ReportActStatusEventPopulation::ClearView() {
  if (view_) view_->SetRows({});
  rows_.clear();
  selectedItem_ = nullptr;
  UpdateSums();
}

// Shows the full history of one activity. Without an activity it returns early and the present
// list stays. These rows keep ReportsMouseOver false, so RowHover passes nothing on for them.
void TQuillon_ReportActStatusEventPopulation::ShowListFor(const std::shared_ptr<INorvanePTActNode>& Node) {
  if (!Node || !Node->GetActItem()) return;
  const std::shared_ptr<INorvaneActItem>& act = Node->GetActItem();
  // Painting is held back while the list is rebuilt and allowed again after Finish, so every path
  // out from here has to switch it back on.
  if (view_) view_->setUpdatesEnabled(false);
  if (view_) view_->SetRows({});
  rows_.clear();
  selectedItem_ = nullptr;
  try {
    auto reported = dr_->GetReportedData();
    auto entries = reported->GetNewEntryList();
    // Only the activity id is given; the places where ShowListForByAfter passes project, person
    // and start date get 0.
    reported->GetEntryData(0, 0, act->GetActId(), 0, entries, 0, 0, false);
    for (const auto& entry : *entries) {
      auto row = std::make_unique<TQuillon_ReportActStatusWorkEvent>(entry);
      FillPerson(*row, entry->GetPersonId());
      rows_.push_back(std::move(row));
    }
    auto reports = dr_->GetActReports();
    auto list = reports->GetNewEntryList();
    reports->ReadEntryData(act->GetPrjId(), act->GetActId(), GetScenarioLevel(), list.get());
    for (const auto& entry : *list) {
      auto row = std::make_unique<TQuillon_ReportActStatusReportEvent>(entry, 2);
      row->InfoPlotData.Act = act;
      FillPerson(*row, entry->GetPersonID());
      // An update whose assigned person is not found simply keeps its initials unset.
      if (const auto assigned = dr_->GetPersonsItem(entry->GetAssignedTo())) {
        row->AssignedInitials = assigned->GetInitials();
      }
      rows_.push_back(std::move(row));
    }
  } catch (const std::exception& e) {
    LogPrint(std::string("Status event list: reading the history of activity ") + std::to_string(act->GetActId()) +
                 " failed: " + e.what(),
             LogPrintLevel_Error);
  }
  // Also reached after a failed read, so the rows gathered until then are still sorted and shown.
  Finish();
  if (view_) view_->setUpdatesEnabled(true);
}

// Works in two steps: the node's kind first decides what to read and which filters apply, then
// work, updates and risk reports are read and filtered in turn. Unlike ShowListFor, a missing node
// empties the list. PersonId goes only into the read of work entries, while After limits all three
// sources.
void TQuillon_ReportActStatusEventPopulation::ShowListForByAfter(const std::shared_ptr<INorvanePTNode>& Node,
                                                                 int32_t PersonId,
                                                                 TQuillon_ProjectStateFilter PrjStateFilter,
                                                                 TDateTime After) {
  if (view_) view_->setUpdatesEnabled(false);
  if (view_) view_->SetRows({});
  rows_.clear();
  selectedItem_ = nullptr;
  if (!Node) {
    Finish();
    if (view_) view_->setUpdatesEnabled(true);
    return;
  }
  const TNorvanePTNodeType type = Node->GetNodeType();
  const int32_t scenario = GetScenarioLevel();

  // What to read and keep, by the node's kind.
  int32_t prjId = 0;
  bool readWork = true;
  bool readRisks = true;
  int32_t workActId = 0;  // read the work and updates of this activity only
  // The three filters start by accepting everything, and each case below replaces those it needs
  // to narrow.
  std::function<bool(int32_t ActId)> actFilter = [](int32_t) { return true; };
  std::function<bool(const INorvaneRiskReportEntry&)> riskFilter = [](const INorvaneRiskReportEntry&) { return true; };
  std::function<bool(int32_t PrjId)> projectFilter = [](int32_t) { return true; };
  // Shared so that the filters can hold the sets by value: copying a filter copies a pointer, not
  // the ids.
  auto actIds = std::make_shared<TQuillon_IdSet>();
  auto riskIds = std::make_shared<TQuillon_IdSet>();
  // These two kinds span several projects: reports are read with project id 0 and then narrowed by
  // projectFilter, and names get the project in front.
  const bool byProject = type == NPTNODE_CATEGORY || type == NPTNODE_ROOT;

  const auto projectItemOf = [this](int32_t Id) { return dr_->GetProjectsItem(Id); };
  const auto& item = Node->GetNodeItem();
  const auto subItem = std::dynamic_pointer_cast<INorvaneProjectsSubItem>(item);
  switch (type) {
    case NPTNODE_ACT:
      prjId = subItem ? subItem->GetPrjId() : 0;
      // A single activity needs no actFilter, as its id goes straight into the reads.
      workActId = Node->GetNodeId();
      readRisks = false;
      break;
    case NPTNODE_ACTGROUP:
      prjId = subItem ? subItem->GetPrjId() : 0;
      CollectActIds(Node.get(), *actIds);
      CollectDiscRiskIds(Node.get(), *riskIds);
      // The set was filled just above, and the filter then needs one lookup for each entry instead
      // of a walk through the tree.
      actFilter = [actIds](int32_t Id) { return actIds->count(Id) > 0; };
      riskFilter = [riskIds](const INorvaneRiskReportEntry& E) { return riskIds->count(E.GetDiscRiskId()) > 0; };
      break;
    case NPTNODE_PROJECT:
      prjId = Node->GetNodeId();
      break;
    case NPTNODE_MILESTONE:
      prjId = subItem ? subItem->GetPrjId() : 0;
      // Each of the two collections draws its own mark from NextTreeMark, so they do not share
      // one.
      CollectDependentActIds(Node.get(), *actIds, NextTreeMark(*Node));
      CollectDependentDiscRiskIds(Node.get(), *riskIds, NextTreeMark(*Node));
      actFilter = [actIds](int32_t Id) { return actIds->count(Id) > 0; };
      riskFilter = [riskIds](const INorvaneRiskReportEntry& E) { return riskIds->count(E.GetDiscRiskId()) > 0; };
      break;
    case NPTNODE_DISCRISK:
      prjId = subItem ? subItem->GetPrjId() : 0;
      // The search is given the project node, not just the risk's own node, so it can cover
      // activities elsewhere in the project.
      CollectActIdsTiedToDiscRisk(EventProjectNodeOf(Node).get(), Node.get(), *actIds);
      actFilter = [actIds](int32_t Id) { return actIds->count(Id) > 0; };
      break;
    case NPTNODE_CATEGORY: {
      readWork = false;
      auto projects = std::make_shared<TQuillon_IdSet>();
      CollectProjectIds(Node.get(), *projects);
      const int32_t categoryId = Node->GetNodeId();
      // Keeps an update only if its project still exists, was collected under this category and
      // has a status the caller's filter contains.
      projectFilter = [projects, projectItemOf, PrjStateFilter](int32_t Id) {
        const auto project = projectItemOf(Id);
        return project && projects->count(Id) > 0 && PrjStateFilter.Contains(project->GetPrjStatus());
      };
      riskFilter = [projectItemOf, PrjStateFilter, categoryId](const INorvaneRiskReportEntry& E) {
        const auto project = projectItemOf(E.GetPrjId());
        return project && project->GetCategory() == categoryId && PrjStateFilter.Contains(project->GetPrjStatus());
      };
      break;
    }
    case NPTNODE_ROOT:
      readWork = false;
      projectFilter = [projectItemOf, PrjStateFilter](int32_t Id) {
        const auto project = projectItemOf(Id);
        return project && PrjStateFilter.Contains(project->GetPrjStatus());
      };
      // The capture copies projectFilter as it is now, so this has to follow the assignment above;
      // placed earlier it would copy the filter that accepts everything.
      riskFilter = [projectFilter](const INorvaneRiskReportEntry& E) { return projectFilter(E.GetPrjId()); };
      break;
    default:
      // Nothing else has a history.
      Finish();
      if (view_) view_->setUpdatesEnabled(true);
      return;
  }
  // Names: group (for an activity in one) and, over several projects, the project first.
  const auto projectPrefix = [this, byProject](int32_t PrjId) {
    if (!byProject) return std::string();
    const auto project = dr_->GetProjectsItem(PrjId);
    return project ? project->GetPrjName() + " / " : std::string();
  };
  // Builds "Project / Group / Activity" when several projects are covered and "Group / Activity"
  // within one. Only the direct group is named. For an activity that cannot be found, just the
  // project prefix is left.
  const auto actName = [this, &projectPrefix](int32_t ActId, int32_t PrjId) {
    const auto act = dr_->GetActItem(ActId);
    if (!act) return projectPrefix(PrjId);
    std::string name = act->GetActName();
    if (act->GetParentId() >= 1) {
      if (const auto group = dr_->GetActGroupsItem(act->GetParentId())) name = group->GetGrpName() + " / " + name;
    }
    return projectPrefix(PrjId) + name;
  };
  // Unlike actName this climbs through all enclosing groups, up to 64 levels, putting each in
  // front: a risk in Inner, itself in Outer, becomes "Outer / Inner / Risk". A group that cannot
  // be found ends the climb.
  const auto riskName = [this, &projectPrefix](const INorvaneDiscRiskItem& Risk) {
    std::string name = Risk.GetDiscRiskName();
    int32_t parent = Risk.GetParentId();
    for (int guard = 0; parent >= 1 && guard < 64; ++guard) {  // guarded against a loop of groups
      const auto group = dr_->GetActGroupsItem(parent);
      if (!group) break;
      name = group->GetGrpName() + " / " + name;
      parent = group->GetParentId();
    }
    return projectPrefix(Risk.GetPrjId()) + name;
  };
  // In the list of a single activity every row would carry the same name, so it is left empty.
  const bool named = type != NPTNODE_ACT;
  const auto actNode = type == NPTNODE_ACT ? std::static_pointer_cast<INorvanePTActNode>(Node) : nullptr;

  // One try block covers all three reads: a failure skips the rest, but rows already added are
  // kept and shown.
  try {
    if (readWork) {
      auto reported = dr_->GetReportedData();
      auto entries = reported->GetNewEntryList();
      reported->GetEntryData(prjId, PersonId, workActId, 0, entries, After, 0, false);
      for (const auto& entry : *entries) {
        if (!actFilter(entry->GetActId())) continue;
        auto row = std::make_unique<TQuillon_ReportActStatusWorkEvent>(entry);
        FillPerson(*row, entry->GetPersonId());
        row->ReportsMouseOver = true;
        if (named) row->ActName = actName(entry->GetActId(), entry->GetPrjId());
        rows_.push_back(std::move(row));
      }
    }
    auto reports = dr_->GetActReports();
    auto list = reports->GetNewEntryList();
    reports->ReadEntryData(byProject ? 0 : prjId, workActId, scenario, list.get());
    for (const auto& entry : *list) {
      // An After of 0 switches the limit off; an entry dated exactly After is kept.
      if (After > 0 && entry->GetDate() < After) continue;
      if (!actFilter(entry->GetActId()) || !projectFilter(entry->GetPrjId())) continue;
      auto row = std::make_unique<TQuillon_ReportActStatusReportEvent>(entry, actNode ? 2 : 3);
      // Set only for the list of one activity, where all updates share the same one.
      if (actNode) row->InfoPlotData.Act = actNode->GetActItem();
      FillPerson(*row, entry->GetPersonID());
      if (const auto assigned = dr_->GetPersonsItem(entry->GetAssignedTo())) {
        row->AssignedInitials = assigned->GetInitials();
      }
      row->ReportsMouseOver = true;
      if (named) row->ActName = actName(entry->GetActId(), entry->GetPrjId());
      rows_.push_back(std::move(row));
    }
    if (readRisks) {
      auto risks = dr_->GetRiskReports();
      auto riskList = risks->GetNewEntryList();
      risks->ReadEntryData(byProject ? 0 : prjId, 0, scenario, riskList.get());
      for (const auto& entry : *riskList) {
        if (After > 0 && entry->GetDate() < After) continue;
        // Reports that carry no risk change or name no risk get no row.
        if (!entry->GetRiskChange() || entry->GetDiscRiskId() < 1) continue;
        const auto risk = dr_->GetDiscRiskItem(entry->GetDiscRiskId());
        // The risk itself must still exist and not be marked deleted, since its name is needed for
        // the row below.
        if (!risk || risk->GetIsDeleted()) continue;
        if (!riskFilter(*entry)) continue;
        auto row = std::make_unique<TQuillon_ReportActStatusRiskEvent>(entry);
        row->SymbolShape = riskShape_;
        FillPerson(*row, entry->GetPersonID());
        row->ReportsMouseOver = true;
        row->ActName = riskName(*risk);
        rows_.push_back(std::move(row));
      }
    }
  } catch (const std::exception& e) {
    LogPrint(std::string("Status event list: reading the history of a node failed: ") + e.what(), LogPrintLevel_Error);
  }
  Finish();
  if (view_) view_->setUpdatesEnabled(true);
  // A newly loaded list starts at its top, wherever the previous one was scrolled to.
  if (listHost_) listHost_->verticalScrollBar()->setValue(0);
}

// Work rows are hidden only in the report view, and the other kinds appear only in the mixed and
// report views. The views by developer and by comment therefore show work alone.
bool TQuillon_ReportActStatusEventPopulation::ViewShows(TQuillon_ReportActStatusListTypes Type,
                                                        TQuillon_ReportActStatusEventKind Kind) {
  if (Kind == TEventKind::Work) return Type != RASLT_Report;
  return Type == RASLT_Mixed || Type == RASLT_Report;
}

// The view's own key decides first and the mixed order settles ties: in the developer view "AB"
// and "ab" count as equal, so the later day comes first. Equal rows give false both ways, as the
// sort requires.
bool TQuillon_ReportActStatusEventPopulation::ComesBefore(TQuillon_ReportActStatusListTypes Type,
                                                          const TQuillon_ReportActStatusEventItem& L,
                                                          const TQuillon_ReportActStatusEventItem& R) {
  if (Type == RASLT_WorkDeveloper) {
    const int byPerson = EventCompareFolded(L.DeveloperInitials, R.DeveloperInitials);
    if (byPerson != 0) return byPerson < 0;
  } else if (Type == RASLT_WorkComment) {
    const int byComment = EventCompareFolded(L.Comment, R.Comment);
    if (byComment != 0) return byComment < 0;
  }
  return EventCompareMixed(L, R) < 0;
}

// Only the owning pointers change places, the rows stay where they are in memory, so selectedItem_
// and the view's pointers remain valid. The view keeps the former order until ShowRows.
void TQuillon_ReportActStatusEventPopulation::SortBy(TQuillon_ReportActStatusListTypes Type) {
  // A merge sort: whatever the data, it never reads outside the list.
  std::stable_sort(rows_.begin(), rows_.end(), [Type](const auto& L, const auto& R) { return ComesBefore(Type, *L, *R); });
}

// Needs the mixed order, newest first: walking from the end adds up hours from the oldest row on,
// and each update gets the sum so far. With 3 hours and an update on day 2 and 4 hours on day 1,
// the update gets 4 and the sum then grows to 7. Only loaded work rows count.
void TQuillon_ReportActStatusEventPopulation::ComputeWorkDone() {
  float sum = 0;
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
    TQuillon_ReportActStatusEventItem& row = **it;
    if (row.Kind() == TEventKind::Work) {
      sum += row.Hours();
    } else if (row.Kind() == TEventKind::Report) {
      auto& report = static_cast<TQuillon_ReportActStatusReportEvent&>(row);
      report.WorkDone = sum;
      TQuillonReportTimeInfoPlotData& plot = report.InfoPlotData;
      const auto p1 = static_cast<float>(report.ReportEntry->GetTimeEst_P1());
      const auto p2 = static_cast<float>(report.ReportEntry->GetTimeEst_P2());
      plot.Scale = 2;
      plot.StartX = 6;
      plot.MidY = 10;
      plot.BarHeigth = 6;
      plot.BoxHeight = 12;
      plot.WorkDone = sum;
      plot.PostReportWork = 0;
      plot.LeftExp = p1 + NorvaneHypoExpDist_ExcessFromP70(p1, p2);
      plot.Completed = report.ReportEntry->GetNewState() == static_cast<int32_t>(ACTSTATUS_COMPLETED);
      // Estimates below 0 enter the quantiles as 0. The call fills the five plot values from the
      // 10th to the 90th percentile.
      NorvaneHypoExpDist_Quantiles(std::max(p1, 0.0F), std::max(p2, 0.0F), plot.P10, plot.P25, plot.P50, plot.P75,
                                   plot.P90);
      plot.DrawPlot = true;
    }
  }
}

// Last step of every load. The mixed sort must come before ComputeWorkDone, which depends on that
// order; only then may the rows be put in the order of the current view.
void TQuillon_ReportActStatusEventPopulation::Finish() {
  SortBy(RASLT_Mixed);
  ComputeWorkDone();
  if (listType_ != RASLT_Mixed) SortBy(listType_);
  ShowRows();
  UpdateSums();
}

// The rows the current view type lets through, in list order. The pointers are valid only until
// rows_ is next cleared.
std::vector<TQuillon_ReportActStatusEventItem*> TQuillon_ReportActStatusEventPopulation::ShownRows() const {
  std::vector<TQuillon_ReportActStatusEventItem*> shown;
  shown.reserve(rows_.size());
  for (const auto& row : rows_) {
    if (ViewShows(listType_, row->Kind())) shown.push_back(row.get());
  }
  return shown;
}

void TQuillon_ReportActStatusEventPopulation::ShowRows() {
  if (view_) view_->SetRows(ShownRows());
}

// Reorders the loaded rows without reading anything again. WorkDone stays as Finish computed it,
// as it must not follow the new order. Choosing the current type again returns at once and keeps
// the selection.
void TQuillon_ReportActStatusEventPopulation::ChangeListViewType(TQuillon_ReportActStatusListTypes Type) {
  if (Type == listType_) return;
  listType_ = Type;
  if (view_) view_->SetRows({});
  SortBy(Type);
  // The whole selection is dropped, since selected rows may be hidden in the new view and would
  // still count in the sums.
  for (const auto& row : rows_) {
    row->Selected = false;
    row->ActiveSelected = false;
  }
  selectedItem_ = nullptr;
  Restyle();
  UpdateSums();
  ShowRows();
}

// Right deselects the row. Left alone selects only this row, with Ctrl it adds the row, and with
// Shift it adds the range from the anchor. Any left click makes the row the new anchor. Other
// buttons leave the selection alone, yet the sums and OnClickedSomewhere still follow.
void TQuillon_ReportActStatusEventPopulation::RowReleased(TQuillon_ReportActStatusEventItem& Row,
                                                          Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers) {
  const auto shown = ShownRows();
  const auto indexOf = [&shown](const TQuillon_ReportActStatusEventItem* R) {
    return std::find(shown.begin(), shown.end(), R) - shown.begin();
  };
  if (Button == Qt::RightButton) {
    Row.Selected = false;
    Row.ActiveSelected = false;
    if (selectedItem_ == &Row) selectedItem_ = nullptr;
  } else if (Button == Qt::LeftButton) {
    const bool shift = Modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = Modifiers.testFlag(Qt::ControlModifier);
    if (shift && selectedItem_) {
      auto from = indexOf(selectedItem_);
      auto to = indexOf(&Row);
      // An index equal to the size means the row is not among those shown, and then no range is
      // selected.
      if (from < static_cast<std::ptrdiff_t>(shown.size()) && to < static_cast<std::ptrdiff_t>(shown.size())) {
        // The range works in both directions. With the anchor at 2, Shift and a click on 5 selects
        // 2 to 5 and moves the anchor to 5; a further one on 3 selects 3 to 5 and leaves 2
        // selected.
        if (from > to) std::swap(from, to);
        for (auto i = from; i <= to; ++i) shown[static_cast<size_t>(i)]->Selected = true;
      }
      // Cleared before the clicked row is flagged below, so that one row holds the flag even when
      // the anchor itself was clicked.
      selectedItem_->ActiveSelected = false;
    } else if (shift || ctrl) {
      if (selectedItem_) selectedItem_->ActiveSelected = false;
    } else {
      // Runs over all loaded rows, not just the shown ones.
      for (const auto& row : rows_) {
        row->Selected = false;
        row->ActiveSelected = false;
      }
    }
    Row.Selected = true;
    Row.ActiveSelected = true;
    selectedItem_ = &Row;
  }
  Restyle();
  UpdateSums();
  // Called last, after the flags and sums are up to date; Row is not touched afterwards, so the
  // handler may reload the list.
  if (OnClickedSomewhere) OnClickedSomewhere();
}

// Turns an arrow key into a left click on the neighbouring shown row, so keys and mouse follow the
// same selection rules.
void TQuillon_ReportActStatusEventPopulation::KeyStep(int Step, Qt::KeyboardModifiers Modifiers) {
  const auto shown = ShownRows();
  if (shown.empty()) return;
  const auto anchor = std::find(shown.begin(), shown.end(), selectedItem_);
  // Without an anchor among the shown rows either key starts at the first row. Otherwise the step
  // stops at the ends: with five rows and the anchor at 4, Down gives 5, which is clamped back to
  // 4.
  std::ptrdiff_t index = 0;
  if (anchor != shown.end()) {
    index = std::clamp<std::ptrdiff_t>((anchor - shown.begin()) + Step, 0,
                                       static_cast<std::ptrdiff_t>(shown.size()) - 1);
  }
  TQuillon_ReportActStatusEventItem* row = shown[static_cast<size_t>(index)];
  RowReleased(*row, Qt::LeftButton, Modifiers & (Qt::ShiftModifier | Qt::ControlModifier));
  if (view_ && listHost_) {
    // The click handler may have replaced the rows. RowRect looks the pointer up before using it
    // and returns an empty rectangle if it is gone.
    const QRectF rect = view_->RowRect(row);
    // The vertical margin is half the row plus its 2 pixel gap, 15 for a height of 26, so the
    // whole row scrolls into view and not just its centre.
    listHost_->ensureVisible(static_cast<int>(rect.center().x()), static_cast<int>(rect.center().y()), 0,
                             static_cast<int>(rect.height() / 2) + 2);
  }
}

// Passes hovering on with the id of the entry behind the row. Only the id that fits the row's kind
// is set, and the other two stay 0, which tells the receiver which kind it is.
void TQuillon_ReportActStatusEventPopulation::RowHover(TQuillon_ReportActStatusEventItem& Row, bool Entered) {
  if (!Row.ReportsMouseOver || !OnMouseOver) return;
  int32_t timeReportId = 0;
  int32_t actReportId = 0;
  int32_t riskReportId = 0;
  switch (Row.Kind()) {
    case TEventKind::Work:
      timeReportId = static_cast<TQuillon_ReportActStatusWorkEvent&>(Row).WorkEntry->GetTimeReportId();
      break;
    case TEventKind::Report:
      actReportId = static_cast<TQuillon_ReportActStatusReportEvent&>(Row).ReportEntry->GetActRepId();
      break;
    case TEventKind::Risk:
      riskReportId = static_cast<TQuillon_ReportActStatusRiskEvent&>(Row).RiskReportEntry->GetRiskRepId();
      break;
  }
  OnMouseOver(Row, Entered, timeReportId, actReportId, riskReportId, Row.EntryDate);
}

void TQuillon_ReportActStatusEventPopulation::Restyle() {
  // The rows paint their look from their flags.
  if (view_) view_->update();
}

// Recounts from scratch over all loaded rows, including those the view type hides. Work of 3 and
// 4.5 hours with the second selected, plus one update, gives 7.5, 2, 4.5, 1 and 1. Risk reports
// count as reports, and selected rows other than work do not enter the selection sums.
void TQuillon_ReportActStatusEventPopulation::UpdateSums() {
  totalSum_ = 0;
  totalCount_ = 0;
  totalSelected_ = 0;
  countSelected_ = 0;
  countReports_ = 0;
  for (const auto& row : rows_) {
    if (row->Kind() == TEventKind::Work) {
      totalSum_ += row->Hours();
      ++totalCount_;
      if (row->Selected) {
        totalSelected_ += row->Hours();
        ++countSelected_;
      }
    } else {
      ++countReports_;
    }
  }
  if (OnSumsUpdate) OnSumsUpdate(totalSum_, totalCount_, totalSelected_, countSelected_, countReports_);
}

}  // namespace quillon
