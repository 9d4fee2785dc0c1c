// The merge of reported work into weekly or monthly entries (TNorvaneReportedData::MergeEntriesAsync).

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/MainThreadDispatcher.h"
#include "model/work/NorvaneEntryFilter.h"
#include "model/work/TNorvaneReportedData.h"
#include "model/work/TNorvaneSetAnalyse.h"

namespace quillon {

namespace {

// Shared between the merging thread and the calls it queues to the main thread.
struct TMergeState {
  TNorvaneProgressCallback Callback;
};

// The queued call holds its own reference to the state, so the callback stays alive when it runs
// after MergeEntriesAsync has returned. An empty callback queues nothing.
void Report(const std::shared_ptr<TMergeState>& state, float value) {
  if (!state->Callback) return;
  PostToMainThread([state, value] { state->Callback(value); });
}

// Midnight of the day after the sub-period or year end.
TDateTime NextDay(TDateTime value) { return IncDay(DateOf(value), 1); }

// One merged entry per activity and person of the sub-period ending at periodEnd; sub is sorted
// by ActId, PersonId, Date and emptied.
void MergeSubPeriod(TNorvaneTimeReportEntryList& sub, TDateTime periodEnd, bool mergeWeek, TNorvaneSetAnalyse& categories,
                    TNorvaneTimeReportEntryList& merged) {
  std::stable_sort(sub.begin(), sub.end(), [](const auto& a, const auto& b) {
    if (a->GetActId() != b->GetActId()) return a->GetActId() < b->GetActId();
    if (a->GetPersonId() != b->GetPersonId()) return a->GetPersonId() < b->GetPersonId();
    return a->GetDate() < b->GetDate();
  });
  size_t start = 0;
  while (start < sub.size()) {
    // After the sort this is the earliest entry of its activity and person. It supplies PrjId,
    // AssignedTo and ActState for the whole group; differing values in later entries are dropped.
    const INorvaneTimeReportEntry& first = *sub[start];
    auto m = std::make_shared<TNorvaneTimeReportEntry>();
    m->SetActId(first.GetActId());
    m->SetPersonId(first.GetPersonId());
    m->SetPrjId(first.GetPrjId());
    m->SetAssignedTo(first.GetAssignedTo());
    m->SetActState(first.GetActState());
    m->SetDate(mergeWeek ? StartOfWeek(periodEnd) : StartOfMonth(periodEnd));
    m->SetTimeStamp(Now());
    m->SetComment(" -- MERGED ENTRY --");
    m->SetComitted(true);
    categories.Reset();
    double time = 0;
    double billable = 0;
    double probability = 0;
    double cost = 0;
    size_t end = start;
    for (; end < sub.size() && sub[end]->GetActId() == m->GetActId() && sub[end]->GetPersonId() == m->GetPersonId();
         ++end) {
      const INorvaneTimeReportEntry& e = *sub[end];
      time += e.GetTime();
      if (e.GetBillable()) billable += e.GetTime();
      // ProbLevel and HourCost are weighted by hours, so the total cost survives the merge: 6 h at
      // 50 and 2 h at 90 give 480 / 8 = 60, and 8 h at 60 is again 480.
      probability += static_cast<double>(e.GetTime()) * e.GetProbLevel();
      cost += static_cast<double>(e.GetTime()) * e.GetHourCost();
      categories.Add(e.GetWorkTypeId(), e.GetTime());
    }
    m->SetTime(static_cast<float>(time));
    m->SetProbLevel(time > 0 ? static_cast<float>(probability / time) : 0.0f);
    m->SetHourCost(time > 0 ? static_cast<float>(cost / time) : 0.0f);
    // More than half of the hours must be billable: 5 of 8 gives true, while 4 of 8 compares 8 > 8
    // and gives false.
    m->SetBillable(2 * billable > time);
    // -1 (no work type with hours) and 0 are stored as NULL by SaveEntries.
    m->SetWorkTypeId(std::max(categories.FindLargestCategory(), 0));
    merged.push_back(std::move(m));
    start = end;
  }
  sub.clear();
}

}  // namespace

void TNorvaneReportedData::MergeEntriesAsync(TDateTime startDate, TDateTime beforeDate, int32_t prjId,
                                             int32_t personId, bool mergeWeek, db::Query& q,
                                             TNorvaneProgressCallback progressCallback) {
  auto state = std::make_shared<TMergeState>();
  state->Callback = std::move(progressCallback);
  db::Connection& connection = q.GetConnection();
  bool inTransaction = false;
  try {
    // The earliest date comes from the whole table, whatever prjId and personId are. If none is
    // found, the merge ends with -1 before a transaction is opened.
    if (startDate == 0) {
      q.Clear();
      q.OpenSQL("SELECT date FROM " + TableText() + " ORDER BY date LIMIT 1;");
      q.First();
      if (!q.Eof() && !q.FieldByName("date").IsNull()) startDate = DateOf(q.FieldByName("date").AsDateTime());
    }
    if (startDate == 0) {
      Report(state, -1);
      return;
    }
    const int32_t stepTotal = static_cast<int32_t>(std::ceil((beforeDate - startDate) / 365.0));
    int32_t stepCount = 0;
    TDateTime t = startDate;
    TDateTime u = startDate;
    auto year = GetNewEntryList();
    TNorvaneTimeReportEntryList sub;
    auto merged = GetNewEntryList();
    TNorvaneSetAnalyse categories(64);
    connection.StartTransaction();
    inTransaction = true;
    while (u < beforeDate) {
      // A pass covers about a year and ends on a period boundary, so no week or month is split
      // between two passes. In month mode a t of 15 March gives 14 March a year later, extended to
      // 31 March.
      u = mergeWeek ? EndOfWeek(IncDay(t, 364 - 1)) : EndOfMonth(IncDay(IncMonth(t, 12), -1));
      // u may lie past beforeDate; the clipped end keeps later entries from being read or deleted.
      const TDateTime readTo = std::min(DateOf(u), DateOf(beforeDate));
      year->clear();
      GetEntryData(prjId, personId, 0, 0, year, t, readTo, false, &q);
      TDateTime c = mergeWeek ? EndOfWeek(t) : EndOfMonth(t);
      size_t front = 0;
      // The entries arrive in date order, so front only moves forward. A period without entries
      // leaves sub empty and adds nothing to merged.
      do {
        if (front < year->size() && DateOf((*year)[front]->GetDate()) <= DateOf(u)) {
          sub.clear();
          while (front < year->size() && DateOf((*year)[front]->GetDate()) <= DateOf(c)) sub.push_back((*year)[front++]);
        }
        MergeSubPeriod(sub, c, mergeWeek, categories, *merged);
        c = mergeWeek ? EndOfWeek(NextDay(c)) : EndOfMonth(NextDay(c));
      } while (DateOf(c) <= DateOf(u) && front < year->size());

      // Covers the same dates as the read above, but takes the person before the project. The
      // delete must precede SaveEntries, because merged entries dated inside this range would
      // otherwise be removed with it.
      const TNorvaneEntryFilter range{personId, prjId, 0, 0, t, readTo, BILLABLE_DONTCARE, false};
      q.Clear();
      q.ExecSQL("DELETE FROM " + TableText() + " WHERE " +
                NorvaneRequireConditions({NorvaneEntryFilterText(range, GetDialect())}, "Merging reported work") + ";");
      // Passing q keeps the insert in this transaction. The list must be emptied after saving: its
      // entries keep TimeReportId 0 and would be inserted again with the next year.
      if (SaveEntries(merged, nullptr, &q)) merged->clear();

      t = mergeWeek ? StartOfWeek(NextDay(u)) : StartOfMonth(NextDay(u));
      // A fraction below 1: only the commit reports completion.
      if (stepTotal > 0) Report(state, std::min(static_cast<float>(stepCount) / static_cast<float>(stepTotal), 0.99f));
      ++stepCount;
    }
    connection.Commit();
    inTransaction = false;
    Report(state, 1);
  } catch (const std::exception& error) {
    LogPrint(std::string("Merge work report entries failed: ") + error.what(), LogPrintLevel_Error);
    // The flag is still set when Commit throws, so that case is rolled back too. A failing
    // Rollback is logged and does not prevent the final -1.
    if (inTransaction) {
      try {
        connection.Rollback();
      } catch (const std::exception& rollbackError) {
        LogPrint(std::string("Merge work report entries rollback failed: ") + rollbackError.what(), LogPrintLevel_Error);
      }
    }
    Report(state, -1);
  }
}

}  // namespace quillon
