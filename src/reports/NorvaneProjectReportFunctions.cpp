/*
 * Creates project reports, fills them with figures from the data store and turns keywords in
 * report texts into those figures. A new report first gets a snapshot of the project's work,
 * activities, risks and priorities, and then its elements, whose contents are kept as JSON text in
 * each element. That order matters, because the progress element copies figures out of the
 * snapshot. Older reports are passed around as a list sorted newest first, and several steps rely
 * on that order. Nothing is kept here between calls: all results go into the report and element
 * items, and the store is saved only when CreateNewReport is asked to.
 */
#include "reports/NorvaneProjectReportFunctions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/NumberText.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/work/TNorvaneFutureData.h"
#include "model/work/TNorvaneReportedData.h"

namespace quillon {
namespace {

using ReportJson = nlohmann::ordered_json;

// Rows are found by using the enumeration value as index, so their order must match the
// enumeration exactly. A row put in the wrong place would give keywords the text and description
// of their neighbours.
struct TReportKeywordRow {
  const char* Keyword;
  const char* Description;
};

// The keyword texts are stored in report texts; 13 and 25 differ from their enumeration names.
constexpr std::array<TReportKeywordRow, kNorvaneProjectReportKeywordCount> kReportKeywords{{
    {"»ReportedWork«", "Total amount of work reported at the time of the report."},
    {"»EstimatedTotal«", "Estimated total amount of work for project (expectancy)."},
    {"»EstimatedTotalP10«", "10:th percentile for total amount of work for project (10 % chanse it will be less than this)."},
    {"»EstimatedTotalP25«", "First quartile for total amount of work for project (25 % chanse it will be less than this)."},
    {"»EstimatedTotalP50«", "Median for total amount of work for project (50 % chanse it will be less than this)."},
    {"»EstimatedTotalP75«",
     "3:rd quartile percentile for total amount of work for project (75 % chanse it will be less than this)."},
    {"»EstimatedTotalP90«", "90:th percentile for total amount of work for project (90 % chanse it will be less than this)."},
    {"»EstimatedLeft«", "Estimated total amount of work remaining for project (expectancy)."},
    {"»EstimatedLeftP10«",
     "10:th percentile for total amount of work remaining for project (10 % chanse it will be less than this)."},
    {"»EstimatedLeftP25«",
     "First quartile for total amount of work remaining for project (25 % chanse it will be less than this)."},
    {"»EstimatedLeftP50«", "Median for total amount of work for remaining project (50 % chanse it will be less than this)."},
    {"»EstimatedLeftP75«",
     "3:rd quartile percentile for total amount of work remaining for project (75 % chanse it will be less than this)."},
    {"»EstimatedLeftP90«",
     "90:th percentile for total amount of work remaining for project (90 % chanse it will be less than this)."},
    {"»ScheduledWork«", "Amount of work scheduled for this project."},
    {"»ReportedCost«", "Work as costs reported so far."},
    {"»EstimatedCost«", "Estimated total cost for work (expectancy)."},
    {"»EstimatedCostP10«", "10:th percentile of total cost for work (10 % chanse it will be less than this)."},
    {"»EstimatedCostP25«", "First quartile of total cost for work (25 % chanse it will be less than this)."},
    {"»EstimatedCostP50«", "Median of total cost for work (50 % chanse it will be less than this)."},
    {"»EstimatedCostP75«", "3:rd quartile of total cost for work (75 % chanse it will be less than this)."},
    {"»EstimatedCostP90«", "90:th percentile of total cost for work (90 % chanse it will be less than this)."},
    {"»NrOfActivities«", "Total number of activities in project."},
    {"»NrOfScheduledActivities«", "Number of scheduled activities in project."},
    {"»NrOfCompletedActivities«", "Number of completed activities."},
    {"»NrOfCompletedButActivities«", "Number of activities reported as done but with some work remaining."},
    {"»NrOfOngoingActivities«", "Number of ongoing (uncheduled) activitiess in project."},
    {"»NrOfUnresolvedRisks«", "Number of unresolved discrete risks in prject."},
    {"»RiskExpectancy«", "Expected work from all risks (risk level * estimated work)."},
    {"»Priority«", "Highest project priority."},
    {"»PriorityLow«", "Priority of the least prioritized prio point in project."},
}};

// Parsing runs with exceptions switched off, so broken text comes back as a discarded value and
// ends as nullopt, the same as empty text. Valid JSON of another shape, such as an array or null,
// is returned, so callers still have to check for an object.
std::optional<ReportJson> ParseReportJson(const std::string& Text) {
  if (Text.empty()) return std::nullopt;
  ReportJson value = ReportJson::parse(Text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// Compact, with every character outside printable ASCII as a \u escape.
std::string DumpReportJson(const ReportJson& Value) { return Value.dump(-1, ' ', true, ReportJson::error_handler_t::replace); }

// A stored flag: a JSON true or the text "true" (the text element writes flags as text).
bool ReadReportFlag(const ReportJson& Object, const char* Name) {
  const auto it = Object.find(Name);
  if (it == Object.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_string()) {
    std::string text = it->get<std::string>();
    // Lower-casing lets "True" and "TRUE" count as well. The cast to unsigned char is needed
    // because tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "true";
  }
  // Other types count as not set, so a stored number 1 is false.
  return false;
}

// Future selects scheduled work, otherwise reported work is summed. When the store has no such
// data the sum is 0.0, so a snapshot shows no work instead of failing.
double ReportWorkSum(INorvaneDataStore& Store, bool Future, int32_t PersonId, int32_t PrjId, TDateTime From,
                     TDateTime To) {
  if (Future) {
    const auto future = Store.GetFutureData();
    return future ? future->GetWorkSum(PersonId, PrjId, 0, 0, 0, From, To, BILLABLE_DONTCARE, false) : 0.0;
  }
  const auto reported = Store.GetReportedData();
  return reported ? reported->GetWorkSum(PersonId, PrjId, 0, 0, 0, From, To, BILLABLE_DONTCARE, false) : 0.0;
}

ReportJson ReportDateJson(TDateTime Value) { return FormatIsoDate(Value); }

}  // namespace

// Lists the project's reports that are not deleted, newest first. Before is an exclusive limit and
// 0 means no limit: with reports dated 5, 12 and 20, a limit of 12 gives only 5, while 0 gives 20,
// 12, 5. A null project gives an empty list.
TNorvaneProjectReportList NorvaneProjectReportFunctions_MakeReportListForProject(
    const std::shared_ptr<INorvaneProjectsItem>& Project, INorvaneDataStore& Store, TDateTime Before) {
  TNorvaneProjectReportList list;
  if (!Project) return list;
  for (const auto& report : Store.GetProjectReportList()) {
    if (report->GetPrjId() != Project->GetPrjID() || report->GetIsDeleted()) continue;
    if (Before != 0 && !(report->GetReportDate() < Before)) continue;
    list.push_back(report);
  }
  // CreateDefaultElements takes the front entry as the latest report, and the Info element takes
  // the first one that is early enough, so both depend on this order. On equal dates the higher id
  // comes first: of reports 4 and 7 made for the same day, 7 leads.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    if (a->GetReportDate() != b->GetReportDate()) return a->GetReportDate() > b->GetReportDate();
    return a->GetPrjRepId() > b->GetPrjRepId();
  });
  return list;
}

// Returns null when there is no project or the store makes no item. A Date of 0 stands for today.
std::shared_ptr<INorvaneProjectReportItem> NorvaneProjectReportFunctions_CreateNewReport(
    const std::shared_ptr<INorvaneProjectsItem>& Project, const std::shared_ptr<INorvanePersonsItem>& Author,
    INorvaneDataStore& Store, TNorvaneReportSave Save, TDateTime Date) {
  const TDateTime today = Today();
  if (Date == 0) Date = today;
  if (!Project) return nullptr;
  // Collected before the new item exists, so the report cannot turn up among its own predecessors.
  const TNorvaneProjectReportList older = NorvaneProjectReportFunctions_MakeReportListForProject(Project, Store, 0);
  auto report = Store.NewProjectReportItem(Author, Project, today);
  if (!report) return nullptr;
  report->SetReportDate(Date);
  report->SetByPersonId(Author ? Author->GetPersonID() : 0);
  // Marks the report as not edited. UpdateReportSnapshot replaces the -1 with a person's id when
  // it later corrects a past report.
  report->SetEditPersonId(-1);
  // A report dated on another day must force the full snapshot. Without that, a past date would
  // only get its reported work corrected on top of estimates that were never filled in, and a
  // future date would get no figures at all.
  NorvaneProjectReportFunctions_UpdateReportSnapshot(
      report, Project, Author, Store, DateOf(Date) != today ? TNorvaneReportSnapshotForce::Yes : TNorvaneReportSnapshotForce::No);
  NorvaneProjectReportFunctions_CreateDefaultElements(report, Store, older);
  // With any other choice the report exists in the store, but this function does not write it to
  // storage.
  if (Save == TNorvaneReportSave::Yes) Store.SaveToStorage();
  return report;
}

// Works in one of two ways. A report dated today, or a forced one, gets all its figures from the
// project's present state. A past report without force keeps its estimates and is only adjusted
// for work reported afterwards. A future report without force stays unchanged. A null report or
// project, or a report of another project, throws before anything is written.
void NorvaneProjectReportFunctions_UpdateReportSnapshot(const std::shared_ptr<INorvaneProjectReportItem>& Report,
                                                        const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                        const std::shared_ptr<INorvanePersonsItem>& Author,
                                                        INorvaneDataStore& Store, TNorvaneReportSnapshotForce Force) {
  if (!Report || !Project || Report->GetPrjId() != Project->GetPrjID()) throw std::runtime_error("Report / Project missmatch");
  const TDateTime date = DateOf(Report->GetReportDate());
  const TDateTime today = Today();
  // The sum ends on the day before the report, while scheduled work below starts on the report
  // date, so the report day is not counted on both sides. A report for the 10th sums reported work
  // up to the 9th.
  const auto reported =
      static_cast<float>(ReportWorkSum(Store, false, 0, Project->GetPrjID(), 0, IncDay(date, -1)));
  if (date == today || Force == TNorvaneReportSnapshotForce::Yes) {
    Report->SetPrjStatus(static_cast<int32_t>(Project->GetPrjStatus()));
    Report->SetAdministrator(Project->GetAdministrator());
    // Entry 0 is the expectancy, and the other entries used stand for five percent per index: 2 is
    // the 10th percentile, 10 the median and 18 the 90th. They hold remaining work, so reported
    // work is added to get totals. With 25 reported, 40 expected and 70 at entry 18, the total is
    // 65 and its 90th percentile 95.
    const TNorvaneModelInterfaceDistArray dist = Project->GetTimeLeftDist();
    Report->SetReportedWork(reported);
    Report->SetEstimatedTotal(dist[0] + reported);
    Report->SetEstimatedTotal10(dist[2] + reported);
    Report->SetEstimatedTotal25(dist[5] + reported);
    Report->SetEstimatedTotal50(dist[10] + reported);
    Report->SetEstimatedTotal75(dist[15] + reported);
    Report->SetEstimatedTotal90(dist[18] + reported);
    Report->SetScheduled(static_cast<float>(ReportWorkSum(Store, true, 0, Project->GetPrjID(), date, IncDay(date, 3000))));
    Report->SetReportedCost(0);
    Report->SetEstimatedCost(Project->GetExpectedCostLeft());

    int32_t activities = 0, scheduled = 0, completed = 0, completedBut = 0, running = 0;
    // Every counted activity adds to the total, but a normal one that is not scheduled adds to
    // nothing else. One hidden, one scheduled, one unscheduled, one completed and one ongoing
    // activity give a total of 4, with 1 scheduled, 1 completed and 1 running.
    for (const auto& act : Store.GetActList()) {
      if (act->GetPrjId() != Project->GetPrjID() || act->GetIsDeleted()) continue;
      switch (act->GetStatus()) {
        // The continue belongs to the loop, not the switch, so it also skips the increment of the
        // total below.
        case ACTSTATUS_HIDDEN: continue;  // hidden activities are not counted at all
        case ACTSTATUS_NORMAL: scheduled += act->GetScheduled() ? 1 : 0; break;
        case ACTSTATUS_COMPLETED: ++completed; break;
        case ACTSTATUS_COMPLEBUTRISK: ++completedBut; break;
        case ACTSTATUS_ONGOING: ++running; break;
      }
      ++activities;
    }
    Report->SetNrOfActivities(activities);
    Report->SetNrOfScheduledActivities(scheduled);
    Report->SetNrOfCompletedActivities(completed);
    Report->SetNroOfCompletedButActivities(completedBut);
    Report->SetNrOfRunningActivities(running);

    int32_t risks = 0;
    float riskExpectancy = 0;
    // Only unresolved risks count, and their expectancies in entry 0 are added up: two risks of
    // 3.5 and 1.5 give a count of 2 and an expectancy of 5.
    for (const auto& risk : Store.GetDiscRiskList()) {
      if (risk->GetPrjId() != Project->GetPrjID() || risk->GetIsDeleted() || risk->GetRiskResolved()) continue;
      TNorvaneModelInterfaceDistArray riskDist{};
      risk->GetTimeLeftDist(riskDist);
      ++risks;
      riskExpectancy += riskDist[0];
    }
    Report->SetNrOfUnresolvedRisks(risks);
    Report->SetRiskExpectancy(riskExpectancy);

    int32_t priority = 0, priorityLow = 0;
    // A lower number is a higher priority, so the smallest goes to Priority and the largest to
    // PriorityLow. Only priority points not yet reached take part. Priorities 40, 15 and 90 give
    // 15 and 90. The starting 0 means that none was found yet; without that check the minimum
    // would stay 0. With no such milestone both remain 0, which HasPriority treats as no priority.
    for (const auto& milestone : Store.GetMilestonesList()) {
      if (milestone->GetPrjId() != Project->GetPrjID() || milestone->GetIsDeleted() || !milestone->GetPriopoint() ||
          milestone->GetMilestoneReached())
        continue;
      priority = priority == 0 ? milestone->GetPriority() : std::min(priority, milestone->GetPriority());
      priorityLow = std::max(priorityLow, milestone->GetPriority());
    }
    Report->SetPriority(priority);
    Report->SetPriorityLow(priorityLow);
  } else if (date < today) {
    // Records who refreshed the past report, even when the figures turn out unchanged.
    Report->SetEditPersonId(Author ? Author->GetPersonID() : 0);
    // Work reported late raises the totals by the same amount, so the remaining work the report
    // showed stays as it was. With 20 reported of 60 stored and 23 reported now, the report
    // becomes 23 of 63, and 40 are still left.
    const float change = reported - Report->GetReportedWork();
    if (change != 0) {
      Report->SetReportedWork(reported);
      Report->SetEstimatedTotal(Report->GetEstimatedTotal() + change);
      Report->SetEstimatedTotal10(Report->GetEstimatedTotal10() + change);
      Report->SetEstimatedTotal25(Report->GetEstimatedTotal25() + change);
      Report->SetEstimatedTotal50(Report->GetEstimatedTotal50() + change);
      Report->SetEstimatedTotal75(Report->GetEstimatedTotal75() + change);
      Report->SetEstimatedTotal90(Report->GetEstimatedTotal90() + change);
    }
  }
}

// Gives a report its elements. With older reports, the newest one's element layout is repeated
// with freshly made contents; otherwise a fixed set is used.
void NorvaneProjectReportFunctions_CreateDefaultElements(const std::shared_ptr<INorvaneProjectReportItem>& Report,
                                                         INorvaneDataStore& Store, const TNorvaneProjectReportList& Older) {
  if (!Report) return;
  if (!Older.empty()) {
    // Relies on Older being sorted newest first.
    const int32_t source = Older.front()->GetPrjRepId();
    for (const auto& old : Store.GetProjectReportElementList()) {
      if (old->GetPrjRepId() != source || old->GetIsDeleted()) continue;
      // The new element computes its own contents for this report. From the old data only the
      // settings chosen below are carried over, so old figures do not reach the new report.
      auto element = NorvaneProjectReportFunctions_NewReportElement(Report, old->GetElementType(), old->GetUsageType(),
                                                                    Store, Older);
      if (!element) continue;
      const auto data = ParseReportJson(old->GetData());
      if (data && data->is_object()) {
        if (old->GetElementType() == static_cast<int32_t>(TNorvaneProjectReportElementKind::Text)) {
          // Text is repeated only when the old element asks for it; otherwise the new element
          // starts without text.
          if (ReadReportFlag(*data, "CopyText")) {
            for (const char* key : {"PlainText", "RTEText"}) {
              const auto it = data->find(key);
              if (it != data->end() && it->is_string())
                NorvaneProjectReportFunctions_SetElementDataString(element, key, it->get<std::string>());
            }
          }
          if (ReadReportFlag(*data, "Monospaced")) NorvaneProjectReportFunctions_SetElementDataString(element, "Monospaced", "true");
          const auto height = data->find("Height");
          // Only a positive whole number is taken. A height stored as text or as a fraction is
          // ignored, and the element keeps what it has.
          if (height != data->end() && height->is_number_integer() && height->get<int64_t>() > 0)
            NorvaneProjectReportFunctions_SetElementDataInteger(element, "Height", height->get<int64_t>());
        } else if (old->GetElementType() == static_cast<int32_t>(TNorvaneProjectReportElementKind::Milestones)) {
          // Creating the element may just have written the default height into its data, so the
          // old height is put back here. An old value of 140 replaces the 90.
          const auto height = data->find("Height");
          if (height != data->end() && height->is_number_integer() && height->get<int64_t>() > 0)
            NorvaneProjectReportFunctions_SetElementDataInteger(element, "Height", height->get<int64_t>());
        }
      }
      // Set last so that the old visibility also wins over the one a "Notes" element gets when it
      // is created.
      element->SetSortOrder(old->GetSortOrder());
      element->SetDisplayHeight(old->GetDisplayHeight());
      element->SetVisibility(old->GetVisibility());
    }
    // Leaves even when nothing was copied: if the newest older report has no elements, the new
    // report has none either. The defaults serve only when Older is empty.
    return;
  }
  const std::pair<TNorvaneProjectReportElementKind, const char*> defaults[] = {
      {TNorvaneProjectReportElementKind::Info, ""},
      {TNorvaneProjectReportElementKind::Text, "Summary"},
      {TNorvaneProjectReportElementKind::Text, "Report"},
      {TNorvaneProjectReportElementKind::Milestones, ""},
      {TNorvaneProjectReportElementKind::Progress, ""},
  };
  int32_t order = 0;
  for (const auto& [kind, usage] : defaults) {
    auto element = NorvaneProjectReportFunctions_NewReportElement(Report, static_cast<int32_t>(kind), usage, Store, Older);
    if (element) element->SetSortOrder(order);
    // Counts on even when an element could not be made, so an order number is always the position
    // in the table: Info 0, Summary 1, Report 2, Milestones 3, Progress 4.
    ++order;
  }
}

// Type and usage must be set before the contents are updated, because the update chooses its case
// by type and reads the usage. Height 0 asks for the default height.
std::shared_ptr<INorvaneProjectReportElementItem> NorvaneProjectReportFunctions_NewReportElement(
    const std::shared_ptr<INorvaneProjectReportItem>& Report, int32_t Kind, const std::string& Usage,
    INorvaneDataStore& Store, const TNorvaneProjectReportList& Older) {
  if (!Report) return nullptr;
  auto element = Store.NewProjectReportElementItem(Report);
  if (!element) return nullptr;
  element->SetElementType(Kind);
  element->SetUsageType(Usage);
  NorvaneProjectReportFunctions_UpdateElementContent(Report, element, Store, Older, 0, TNorvaneReportSnapshotForce::No);
  return element;
}

// Refreshes the contents according to the element's type. Info and Progress are built from the
// reports and can be refreshed for any date. Milestones and scheduled developers come from the
// store's present state, so a report of another day keeps what it has; Force lifts this for
// milestones only. Types without a case are left alone.
void NorvaneProjectReportFunctions_UpdateElementContent(const std::shared_ptr<INorvaneProjectReportItem>& Report,
                                                        const std::shared_ptr<INorvaneProjectReportElementItem>& Element,
                                                        INorvaneDataStore& Store, const TNorvaneProjectReportList& Older,
                                                        int32_t Height, TNorvaneReportSnapshotForce Force) {
  if (!Report || !Element) return;
  const TDateTime date = Report->GetReportDate();
  const bool ownDate = DateOf(date) == Today();
  switch (static_cast<TNorvaneProjectReportElementKind>(Element->GetElementType())) {
    case TNorvaneProjectReportElementKind::Info: {
      if (Older.empty()) {
        Element->SetData("");
        break;
      }
      for (const auto& u : Older) {
        // Older runs from newest to oldest, so the first report that is strictly earlier is the
        // direct predecessor. For a report dated 12 and older ones dated 20, 12 and 5, the one
        // dated 5 is used. If none is earlier, the data stays as it was.
        if (!(u->GetReportDate() < date)) continue;
        ReportJson data = ReportJson::object();
        data["FromDate"] = ReportDateJson(u->GetReportDate());
        data["LastReportId"] = u->GetPrjRepId();
        data["LastWork"] = u->GetReportedWork();
        data["LastEstTotal"] = u->GetEstimatedTotal();
        Element->SetData(DumpReportJson(data));
        break;
      }
      break;
    }
    case TNorvaneProjectReportElementKind::Text:
      // Text contents are not computed here, so a refresh leaves them untouched; only the
      // visibility of notes is set.
      if (Element->GetUsageType() == "Notes") Element->SetVisibility(1);
      break;
    case TNorvaneProjectReportElementKind::Milestones: {
      // Milestone values describe the present, and writing them into a report of another day would
      // replace what was recorded then.
      if (!ownDate && Force != TNorvaneReportSnapshotForce::Yes) break;
      ReportJson data = ReportJson::object();
      // Heights up to 59 count as too small or not given: 0 and 59 become 90, while 60 stays 60.
      data["Height"] = Height <= 59 ? 90 : Height;
      ReportJson milestones = ReportJson::array();
      for (const auto& m : Store.GetMilestonesList()) {
        // Start points are left out. Milestones already reached are kept, unlike in the priority
        // search of the snapshot.
        if (m->GetIsDeleted() || m->GetPrjId() != Report->GetPrjId() || m->GetStartpoint()) continue;
        ReportJson item = ReportJson::object();
        item["Name"] = m->GetMilestoneName();
        item["Description"] = m->GetDescription();
        item["Priopoint"] = m->GetPriopoint();
        item["Tollgate"] = m->GetTollgate();
        item["Deadline"] = m->GetDeadline();
        item["MilestoneReached"] = m->GetMilestoneReached();
        item["TollgatePassed"] = m->GetTollgatePassed();
        item["IsConnectedToBeScheduled"] = m->GetIsConnectedToBeScheduled();
        item["Priority"] = m->GetPriority();
        item["TollAuthority"] = m->GetTollAuthority();
        item["DeadlineProbability"] = m->GetDeadlineProbability();
        item["DeadlineDate"] = ReportDateJson(m->GetDeadlineDate());
        item["DateDone_Exp"] = ReportDateJson(m->GetDateDone_Exp());
        item["DateDone_P10"] = ReportDateJson(m->GetDateDone_P10());
        item["DateDone_P90"] = ReportDateJson(m->GetDateDone_P90());
        item["DateDone_P25"] = ReportDateJson(m->GetDateDone_P25());
        item["DateDone_P75"] = ReportDateJson(m->GetDateDone_P75());
        item["DateDone_P50"] = ReportDateJson(m->GetDateDone_P50());
        // The store is asked for a date only when the milestone has been reached; otherwise date 0
        // is formatted.
        item["ReachedDate"] = ReportDateJson(m->GetMilestoneReached() ? Store.GetMilestoneReachedDate(m) : 0);
        milestones.push_back(std::move(item));
      }
      data["Milestones"] = std::move(milestones);
      Element->SetData(DumpReportJson(data));
      break;
    }
    case TNorvaneProjectReportElementKind::Progress: {
      ReportJson data = ReportJson::array();
      // Reads the figures stored in each report, so the current report's snapshot must be up to
      // date before this element is refreshed.
      auto point = [](const INorvaneProjectReportItem& u) {
        ReportJson item = ReportJson::object();
        item["Date"] = ReportDateJson(u.GetReportDate());
        item["LastWork"] = u.GetReportedWork();
        item["LastEstTotal"] = u.GetEstimatedTotal();
        item["LastP90"] = u.GetEstimatedTotal90();
        return item;
      };
      // Earlier reports follow the order of Older, newest first, and the current report is added
      // last. Older dates 20, 12 and 5 with a report dated 15 give the points 12, 5, 15, so a
      // reader of the array must not take it as sorted by date.
      for (const auto& u : Older) {
        if (u->GetReportDate() < date) data.push_back(point(*u));
      }
      data.push_back(point(*Report));
      Element->SetData(DumpReportJson(data));
      break;
    }
    case TNorvaneProjectReportElementKind::ScheduledDevelopers: {
      // Unlike milestones, this list is not rebuilt for another day even when forced.
      if (!ownDate) break;
      ReportJson data = ReportJson::array();
      for (const auto& person : Store.GetPersonsList()) {
        const double work =
            ReportWorkSum(Store, true, person->GetPersonID(), Report->GetPrjId(), date, IncDay(date, 4000));
        // Written as a negated comparison so that a sum that is not a number is skipped along with
        // zero and negative ones.
        if (!(work > 0)) continue;
        ReportJson item = ReportJson::object();
        item["Developer"] = person->GetInitials();
        item["ScheduledWork"] = static_cast<float>(work);
        // Stored as decimal text of the unsigned 32-bit value, so the text never carries a minus
        // sign.
        item["Color"] = std::to_string(static_cast<uint32_t>(person->GetColor()));
        data.push_back(std::move(item));
      }
      Element->SetData(DumpReportJson(data));
      break;
    }
    default: break;
  }
}

namespace {
// Changes one member of the element's JSON object and writes the whole object back, keeping the
// other members. Data that is empty, unreadable or not an object is replaced by a new object, so
// calling this on an element that holds an array, such as Progress, discards the array. A null
// element is ignored.
template <typename T>
void SetElementMember(const std::shared_ptr<INorvaneProjectReportElementItem>& Element, const std::string& Name, T Value) {
  if (!Element) return;
  ReportJson data = ParseReportJson(Element->GetData()).value_or(ReportJson::object());
  if (!data.is_object()) data = ReportJson::object();
  // Erasing first moves the member to the end, since ordered_json keeps insertion order. Setting
  // Height to 120 in {"Height":90,"Monospaced":"true"} gives {"Monospaced":"true","Height":120}.
  data.erase(Name);
  data[Name] = Value;
  Element->SetData(DumpReportJson(data));
}
}  // namespace

// Writes the value as JSON text, even for flags, which is why ReadReportFlag also accepts the text
// "true".
void NorvaneProjectReportFunctions_SetElementDataString(const std::shared_ptr<INorvaneProjectReportElementItem>& Element,
                                                        const std::string& Name, const std::string& Value) {
  SetElementMember(Element, Name, Value);
}

// Writes a JSON number. Heights have to be stored this way, because CreateDefaultElements carries
// over only whole numbers.
void NorvaneProjectReportFunctions_SetElementDataInteger(const std::shared_ptr<INorvaneProjectReportElementItem>& Element,
                                                         const std::string& Name, int64_t Value) {
  SetElementMember(Element, Name, Value);
}

bool NorvaneProjectReportFunctions_MayEditReports(const std::shared_ptr<INorvanePersonsItem>& Person,
                                                  const std::shared_ptr<INorvaneProjectsItem>& Project) {
  if (!Person) return true;
  if (Person->GetAdmin()) return true;
  // Anyone who is not an admin must be the administrator of this very project, so a null project
  // refuses them.
  return Project && Person->GetPersonID() == Project->GetAdministrator();
}

// A text element goes by its usage, so "Summary" is shown as such and an empty usage becomes
// "Text". Unknown numbers give an empty name; a new element type needs its own case here.
std::string NorvaneProjectReportFunctions_GetElementTypeNameOf(int32_t Kind, const std::string& Usage) {
  switch (Kind) {
    case 0: return "Info";
    case 1: return Usage.empty() ? "Text" : Usage;
    case 2: return "Milestones";
    case 3: return "Progress";
    case 4: return "Headline";
    case 5: return "Scheduled developers";
    default: return {};
  }
}

std::string NorvaneProjectReportFunctions_GetElementTypeName(const std::shared_ptr<INorvaneProjectReportElementItem>& Element) {
  if (!Element) return {};
  return NorvaneProjectReportFunctions_GetElementTypeNameOf(Element->GetElementType(), Element->GetUsageType());
}

// The range check guards the table access, since an enumeration value can be cast from any number;
// outside the table the result is empty.
std::string NorvaneProjectReportFunctions_GetValueKeywordText(TNorvaneProjectReportFunctions_ValueKeywords Keyword) {
  const auto index = static_cast<int32_t>(Keyword);
  return index >= 0 && index < kNorvaneProjectReportKeywordCount ? kReportKeywords[static_cast<size_t>(index)].Keyword : "";
}

std::string NorvaneProjectReportFunctions_GetValueKeywordDescription(TNorvaneProjectReportFunctions_ValueKeywords Keyword) {
  const auto index = static_cast<int32_t>(Keyword);
  return index >= 0 && index < kNorvaneProjectReportKeywordCount ? kReportKeywords[static_cast<size_t>(index)].Description : "";
}

// Rounds to a whole number and writes up to seven digits plainly, larger values with an exponent.
// The limit is tested after rounding, so 9999999.4 gives "9999999" while 9999999.6 gives "1E7".
// Infinity and not-a-number become "0".
std::string NorvaneProjectReportFunctions_FormatWholeNumber(double Value) {
  const std::string separator = GetFormatSettings()->decimalSeparator;
  if (!std::isfinite(Value)) return "0";
  double rounded = std::round(Value);
  if (rounded == 0) rounded = 0;  // no "-0"
  if (std::fabs(rounded) < 1e7) return NumberTextFixed(rounded, 0);
  // Beyond 7 significant digits: mantissa of 7 digits and the exponent. Written with "." whatever
  // the C library's locale, so that the point found here is the one replaced by the separator.
  const std::string s = NumberTextScientific(Value, 6);
  // For 12345678 the text is "1.234568e+07", which is split into "1.234568" and "+07". stoi drops
  // the plus sign and the leading zero, and with a comma as separator the result is "1,234568E7".
  // For 20000000 the mantissa loses its zeros and then its point, which leaves "2E7".
  const size_t e = s.find('e');
  std::string mantissa = s.substr(0, e);
  const int exponent = std::stoi(s.substr(e + 1));
  while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
  if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
  const size_t dot = mantissa.find('.');
  if (dot != std::string::npos) mantissa.replace(dot, 1, separator);
  return mantissa + "E" + std::to_string(exponent);
}

// Valid priorities run from 1 to 99998. The 0 a snapshot stores when no priority point is open
// counts as none, and so does anything from 99999 up.
bool NorvaneProjectReportFunctions_HasPriority(int32_t Priority) { return Priority > 0 && Priority < 99999; }

// Remaining work is not stored in the report but derived here as the total minus the reported
// work: a 90th percentile of 95 with 25 reported gives 70. Amounts go through FormatWholeNumber,
// while counts and priorities are written as plain integers, so a missing priority appears as "0".
// A value outside the enumeration gives an empty text.
std::string NorvaneProjectReportFunctions_GetValueKeywordValue(TNorvaneProjectReportFunctions_ValueKeywords Keyword,
                                                               const INorvaneProjectReportItem& R) {
  using K = TNorvaneProjectReportFunctions_ValueKeywords;
  const auto f = [](double v) { return NorvaneProjectReportFunctions_FormatWholeNumber(v); };
  const double done = R.GetReportedWork();
  switch (Keyword) {
    case K::NPRF_ReportedWork: return f(done);
    case K::NPRF_EstimatedTotal: return f(R.GetEstimatedTotal());
    case K::NPRF_EstimatedTotal10: return f(R.GetEstimatedTotal10());
    case K::NPRF_EstimatedTotal25: return f(R.GetEstimatedTotal25());
    case K::NPRF_EstimatedTotal50: return f(R.GetEstimatedTotal50());
    case K::NPRF_EstimatedTotal75: return f(R.GetEstimatedTotal75());
    case K::NPRF_EstimatedTotal90: return f(R.GetEstimatedTotal90());
    case K::NPRF_EstimatedLeft: return f(R.GetEstimatedTotal() - done);
    case K::NPRF_EstimatedLeft10: return f(R.GetEstimatedTotal10() - done);
    case K::NPRF_EstimatedLeft25: return f(R.GetEstimatedTotal25() - done);
    case K::NPRF_EstimatedLeft50: return f(R.GetEstimatedTotal50() - done);
    case K::NPRF_EstimatedLeft75: return f(R.GetEstimatedTotal75() - done);
    case K::NPRF_EstimatedLeft90: return f(R.GetEstimatedTotal90() - done);
    case K::NPRF_Scheduled: return f(R.GetScheduled());
    case K::NPRF_ReportedCost: return f(R.GetReportedCost());
    case K::NPRF_EstimatedCost: return f(R.GetEstimatedCost());
    case K::NPRF_EstimatedCost10: return f(R.GetEstimatedCost10());
    case K::NPRF_EstimatedCost25: return f(R.GetEstimatedCost25());
    case K::NPRF_EstimatedCost50: return f(R.GetEstimatedCost50());
    case K::NPRF_EstimatedCost75: return f(R.GetEstimatedCost75());
    case K::NPRF_EstimatedCost90: return f(R.GetEstimatedCost90());
    case K::NPRF_NrOfActivities: return std::to_string(R.GetNrOfActivities());
    case K::NPRF_NrOfScheduledActivities: return std::to_string(R.GetNrOfScheduledActivities());
    case K::NPRF_NrOfCompletedActivities: return std::to_string(R.GetNrOfCompletedActivities());
    case K::NPRF_NrOfCompletedButActivities: return std::to_string(R.GetNroOfCompletedButActivities());
    case K::NPRF_NrOfRunningActivities: return std::to_string(R.GetNrOfRunningActivities());
    case K::NPRF_NrOfUnresolvedRisks: return std::to_string(R.GetNrOfUnresolvedRisks());
    case K::NPRF_RiskExpectancy: return f(R.GetRiskExpectancy());
    case K::NPRF_Priority: return std::to_string(R.GetPriority());
    case K::NPRF_PriorityLow: return std::to_string(R.GetPriorityLow());
  }
  return {};
}

// Replaces each known keyword wherever it occurs and leaves unknown ones as they are. The closing
// mark is part of the search text, so "»EstimatedTotal«" does not match inside
// "»EstimatedTotalP10«". With 25 reported of 65, "»ReportedWork« of »EstimatedTotal«" becomes "25
// of 65".
std::string NorvaneProjectReportFunctions_ReplaceValueKeywords(const std::string& Text, const INorvaneProjectReportItem& Report) {
  static const std::string kOpen = "»";
  std::string s = Text;
  for (int32_t k = 0; k < kNorvaneProjectReportKeywordCount; ++k) {
    // Stops early once no opening mark is left, which also spares texts without keywords the whole
    // search.
    if (s.find(kOpen) == std::string::npos) break;
    const auto keyword = static_cast<TNorvaneProjectReportFunctions_ValueKeywords>(k);
    const std::string word = NorvaneProjectReportFunctions_GetValueKeywordText(keyword);
    size_t at = s.find(word);
    if (at == std::string::npos) continue;
    // Computed only for a keyword that occurs, and once for all its places.
    const std::string value = NorvaneProjectReportFunctions_GetValueKeywordValue(keyword, Report);
    while (at != std::string::npos) {
      s.replace(at, word.size(), value);
      // The search goes on behind the inserted value, so replaced text is not searched again for
      // the same keyword and the loop is sure to end.
      at = s.find(word, at + value.size());
    }
  }
  return s;
}

}  // namespace quillon
