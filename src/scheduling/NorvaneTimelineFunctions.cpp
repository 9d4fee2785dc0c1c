/*
 * Turns the work pieces of a schedule into future-work entries, plain rows or date-sorted time
 * references, and then sums, joins, prices, searches and orders such references. Nothing is kept
 * between calls: results go into the caller's containers, and activities, persons and hour costs
 * are looked up in the store passed in. The steps build on one another. Joining reported and
 * future work keeps the order of its inputs, the search by date needs entries already ascending by
 * date, and ordering by cost is meaningful once the costs have been filled in. Name tables passed
 * for ordering must be ascending by id.
 */
#include "scheduling/NorvaneTimelineFunctions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "core/LogPrint.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/INorvaneModelStore.h"

namespace quillon {

namespace {

// NaN fails both tests and so gives 0, a tie.
int32_t Sign(double value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// The 64-bit parameters take any id unchanged, and comparing instead of subtracting means that ids
// far apart cannot overflow.
int32_t CompareInts(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Person id -> hour cost of the live developers.
std::unordered_map<int32_t, double> HourCostMap(const INorvaneModelStore& Store) {
  // Built once per call, so pricing an entry costs one hash lookup instead of a search through the
  // persons.
  std::unordered_map<int32_t, double> costs;
  for (const auto& person : Store.GetPersonsList()) {
    if (!person || person->GetIsDeleted() || !person->GetDeveloper()) continue;
    // A live developer without an hour cost, or whose hour cost item is not found, is entered at
    // 0.
    double cost = 0;
    if (person->GetHourCostId() >= 1) {
      if (auto hourCost = Store.GetHourCostItem(person->GetHourCostId())) cost = hourCost->GetHourCost();
    }
    costs[person->GetPersonID()] = cost;
  }
  return costs;
}

// A person who is not in the map, such as a deleted one or one who is no developer, costs 0.
// Otherwise 7.5 hours at 80 give 600.
float CostOf(const std::unordered_map<int32_t, double>& costs, int32_t personId, float work) {
  const auto found = costs.find(personId);
  return found == costs.end() ? 0.0F : static_cast<float>(work * found->second);
}

// The entry of Names[0 .. HighestName] with this id, or nullptr.
const TNorvaneModel_IdStringPair* FindName(std::span<const TNorvaneModel_IdStringPair> Names, int32_t HighestName,
                                           int32_t Id) {
  // HighestName is the last used index, so a negative value means an empty table. A value beyond
  // the span is cut to its size.
  if (HighestName < 0) return nullptr;
  const auto used = Names.first(std::min<size_t>(Names.size(), static_cast<size_t>(HighestName) + 1));
  // The binary search relies on the used entries being ascending by Id. The pointer returned
  // points into the caller's table and lives no longer than it.
  const auto found = std::lower_bound(used.begin(), used.end(), Id,
                                      [](const TNorvaneModel_IdStringPair& pair, int32_t id) { return pair.Id < id; });
  return found != used.end() && found->Id == Id ? &*found : nullptr;
}

// Ids without a name sort before those with one and tie among themselves, which keeps the order
// consistent for sorting.
int32_t CompareByName(int32_t a, int32_t b, std::span<const TNorvaneModel_IdStringPair> Names, int32_t HighestName) {
  const auto* nameA = FindName(Names, HighestName, a);
  const auto* nameB = FindName(Names, HighestName, b);
  if (nameA == nullptr && nameB == nullptr) return 0;
  if (nameB == nullptr) return 1;
  if (nameA == nullptr) return -1;
  const int result = nameA->Text.compare(nameB->Text);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Without a table the ids themselves decide, so equal ids still end up next to each other.
int32_t CompareByNameOrId(int32_t a, int32_t b, std::span<const TNorvaneModel_IdStringPair> Names,
                          int32_t HighestName) {
  return HighestName >= 0 ? CompareByName(a, b, Names, HighestName) : CompareInts(a, b);
}

}  // namespace

// Takes the future-work data from the store and hands over to the overload below. When there is
// none, it logs an error and leaves NewList as it was.
void NorvaneTimelineScheduleToFutureData(const std::vector<TDevScheduleFutureEntry>& Future,
                                         TNorvaneFutureEntryList& NewList, INorvaneDataStore& Store,
                                         int32_t ScenarioId) {
  const auto futureData = Store.GetFutureData();
  if (!futureData) {
    LogPrint("NorvaneTimelineScheduleToFutureData: no future-work store", LogPrintLevel_Error);
    return;
  }
  NorvaneTimelineScheduleToFutureData(Future, NewList, Store, *futureData, ScenarioId);
}

void NorvaneTimelineScheduleToFutureData(const std::vector<TDevScheduleFutureEntry>& Future,
                                         TNorvaneFutureEntryList& NewList, const INorvaneModelStore& Store,
                                         const TNorvaneFutureData& FutureData, int32_t ScenarioId) {
  // Entries are appended; what NewList already holds stays.
  NewList.reserve(NewList.size() + Future.size());
  std::shared_ptr<INorvaneActItem> act;
  for (const auto& piece : Future) {
    // The last activity is kept, so a run of pieces of one activity needs one lookup. After a
    // failed lookup act is null, and the next piece looks up again.
    if (!act || act->GetActId() != piece.ActId) act = Store.GetActItem(piece.ActId);
    if (!act) {
      LogPrint("NorvaneTimelineScheduleToFutureData: unknown activity " + std::to_string(piece.ActId),
               LogPrintLevel_Error);
      // A piece of an unknown activity is logged and dropped, so NewList may grow by fewer entries
      // than Future has.
      continue;
    }
    // Dropping the time of day files the work under its whole day: 45000.75 becomes 45000.
    auto entry = FutureData.GetNewEntry(piece.DevId, piece.ActId, act->GetWorkTypeId(), std::floor(piece.Date));
    entry->SetTime(piece.Time);
    entry->SetPrjId(act->GetPrjId());
    entry->SetBillable(act->GetBillable());
    entry->SetScenarioId(ScenarioId);
    NewList.push_back(std::move(entry));
  }
}

// Yields plain values instead of entry objects, so no future-work data is needed. Rows are
// appended, and pieces of unknown activities are logged and skipped.
void NorvaneTimelineScheduleToFutureRows(const std::vector<TDevScheduleFutureEntry>& Future,
                                         std::vector<TNorvaneFutureRow>& Rows, const INorvaneModelStore& Store,
                                         int32_t ScenarioId) {
  Rows.reserve(Rows.size() + Future.size());
  std::shared_ptr<INorvaneActItem> act;
  for (const auto& piece : Future) {
    if (!act || act->GetActId() != piece.ActId) act = Store.GetActItem(piece.ActId);
    if (!act) {
      LogPrint("NorvaneTimelineScheduleToFutureRows: unknown activity " + std::to_string(piece.ActId),
               LogPrintLevel_Error);
      continue;
    }
    // The values are matched to the row's fields by position, so this order must follow the
    // declaration of TNorvaneFutureRow.
    Rows.push_back({std::floor(piece.Date), piece.Time, piece.DevId, piece.ActId, act->GetPrjId(),
                    act->GetWorkTypeId(), act->GetBillable(), ScenarioId});
  }
}

void NorvaneTimelineScheduleToFutureArray(const std::vector<TDevScheduleFutureEntry>& Future,
                                          TNorvaneTimeDataReferenceArray& Out, const INorvaneModelStore& Store) {
  // Unlike the two conversions above, this one replaces what the output held.
  Out.clear();
  Out.reserve(Future.size());
  std::shared_ptr<INorvaneActItem> act;
  for (const auto& piece : Future) {
    if (!act || act->GetActId() != piece.ActId) act = Store.GetActItem(piece.ActId);
    TNorvaneTimeEntryReference reference;
    reference.Date = std::floor(piece.Date);
    reference.PersonId = piece.DevId;
    reference.ActId = piece.ActId;
    // A piece of an unknown activity is kept here with project 0, so its hours still count in sums
    // per person.
    reference.PrjId = act ? act->GetPrjId() : 0;
    reference.Work = piece.Time;
    Out.push_back(reference);
  }
  // Only the day is compared and the sort is not stable, so pieces of one day may come out in any
  // order.
  std::sort(Out.begin(), Out.end(),
            [](const TNorvaneTimeEntryReference& a, const TNorvaneTimeEntryReference& b) { return a.Date < b.Date; });
}

// Adds up the activity's work from the front and returns the index at which the sum first goes
// above Hours. With three entries of 4 hours and Hours 8 the sums are 4, 8 and 12, so the result
// is index 2; reaching 8 exactly is not enough. Returns -1 when the total never exceeds Hours.
int32_t NorvaneTimelineFirstIndexWorkExceeds(std::span<const TNorvaneTimeEntryReference> Entries, int32_t ActId,
                                             float Hours) {
  float sum = 0;
  for (size_t i = 0; i < Entries.size(); ++i) {
    if (Entries[i].ActId == ActId) sum += Entries[i].Work;
    if (sum > Hours) return static_cast<int32_t>(i);
  }
  return -1;
}

// Adds up the activity's work from the back, and here reaching Hours is enough. With three entries
// of 4 hours and Hours 8 the sums are 4 at index 2 and 8 at index 1, so the result is 1. Returns
// -1 when the activity has too little work.
int32_t NorvaneTimelineLastIndexWorkReaches(std::span<const TNorvaneTimeEntryReference> Entries, int32_t ActId,
                                            float Hours) {
  float sum = 0;
  for (size_t i = Entries.size(); i > 0; --i) {
    const auto& entry = Entries[i - 1];
    if (entry.ActId != ActId) continue;
    sum += entry.Work;
    if (sum >= Hours) return static_cast<int32_t>(i - 1);
  }
  return -1;
}

float NorvaneTimelineSumWorkForProject(std::span<const TNorvaneTimeEntryReference> Entries, int32_t PrjId) {
  float sum = 0;
  for (const auto& entry : Entries) {
    if (entry.PrjId == PrjId) sum += entry.Work;
  }
  return sum;
}

float NorvaneTimelineSumWorkForPerson(std::span<const TNorvaneTimeEntryReference> Entries, int32_t PersonId) {
  float sum = 0;
  for (const auto& entry : Entries) {
    if (entry.PersonId == PersonId) sum += entry.Work;
  }
  return sum;
}

void NorvaneTimelineMergeAtDate(std::span<const TNorvaneTimeEntryReference> Reported,
                                std::span<const TNorvaneTimeEntryReference> Future,
                                TNorvaneTimeDataReferenceArray& Out, TDateTime Date) {
  // Out is emptied before the inputs are read, so neither span may refer to its storage.
  Out.clear();
  // Date itself belongs to the future side: reported entries on or after it and future entries
  // before it are left out, so no day is counted twice. With both inputs ascending by date the
  // result is too, without sorting.
  for (const auto& entry : Reported) {
    if (entry.Date < Date) Out.push_back(entry);
  }
  for (const auto& entry : Future) {
    if (entry.Date >= Date) Out.push_back(entry);
  }
}

void NorvaneTimelineApplyHourCosts(std::vector<TNorvaneTimeEntryReference>& Entries, const INorvaneModelStore& Store) {
  const auto costs = HourCostMap(Store);
  for (auto& entry : Entries) entry.Cost = CostOf(costs, entry.PersonId, entry.Work);
}

void NorvaneTimelineApplyHourCostsExtended(std::vector<TNorvaneExtendedTimeEntryReference>& Entries,
                                           const INorvaneModelStore& Store) {
  // Spares building the cost map when there is nothing to price.
  if (Entries.empty()) return;
  const auto costs = HourCostMap(Store);
  std::shared_ptr<INorvaneActItem> act;
  bool fetched = false;
  int32_t fetchedId = 0;
  for (auto& entry : Entries) {
    entry.Cost = CostOf(costs, entry.PersonId, entry.Work);
    // The flag tells "nothing fetched yet" from a fetched id of 0. Remembering the id rather than
    // testing act also means that a run of entries with one unknown activity is looked up once.
    if (!fetched || fetchedId != entry.ActId) {
      act = Store.GetActItem(entry.ActId);
      fetched = true;
      fetchedId = entry.ActId;
    }
    // For an unknown activity, Billable and AssignedTo keep the values they had.
    if (act) {
      entry.Billable = act->GetBillable();
      entry.AssignedTo = act->GetDeveloperId();
    }
    entry.Probability = 0;
  }
}

// Entries must be ascending by Date. With Last it finds the last entry on or before the date,
// otherwise the first on or after it. For days 1, 2, 2, 5 and date 2 that is index 2 with Last and
// 1 without. Start is a hint that affects the number of steps, not the result.
int32_t NorvaneTimelineFindIndexByDate(std::span<const TNorvaneExtendedTimeEntryReference> Entries, bool Last,
                                       int32_t Start, TDateTime Date) {
  const auto count = static_cast<int64_t>(Entries.size());
  if (count < 2) return -1;
  // Gallop from the hint to bracket the answer, then halve: [low, high) holds the first index whose
  // Date is above (Last) or not below (not Last) the date.
  const auto past = [&](int64_t i) { return Last ? Entries[i].Date > Date : Entries[i].Date >= Date; };
  // A hint outside the array is moved to the nearest valid index, so a stale one does no harm.
  int64_t start = std::clamp<int64_t>(Start, 0, count - 1);
  int64_t low = 0;
  int64_t high = count;
  if (past(start)) {
    // Everything from high on is past the date and everything below low is not; each probe keeps
    // this true. From start 10 with the answer at 4, the probes 9, 8 and 6 are past and 2 is not,
    // which leaves low 3 and high 6.
    high = start;
    for (int64_t step = 1; high > 0; step *= 2) {
      const int64_t probe = std::max<int64_t>(0, start - step);
      if (!past(probe)) {
        low = probe + 1;
        break;
      }
      high = probe;
      if (probe == 0) break;
    }
  } else {
    // The same search upwards. If even the final entry is not past, low ends at count, meaning
    // that no entry is past the date.
    low = start + 1;
    for (int64_t step = 1; low < count; step *= 2) {
      const int64_t probe = std::min<int64_t>(count - 1, start + step);
      if (past(probe)) {
        high = probe;
        break;
      }
      low = probe + 1;
      if (probe == count - 1) break;
    }
  }
  // The answer may also be high itself, which is where low arrives when nothing in between is
  // past.
  while (low < high) {
    const int64_t mid = low + (high - low) / 2;
    if (past(mid)) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  // low is the first index past the date.
  if (Last) return static_cast<int32_t>(low == 0 ? 0 : low - 1);
  return static_cast<int32_t>(low == count ? count - 1 : low);
}

// Negative means A comes first. Work, Cost and Probability have their operands swapped and so run
// from large to small: work 8 against 3 gives Sign(3 - 8) = -1, putting 8 first. The other columns
// ascend. Names must hold the names for the ids of the column compared, and an unknown column
// counts as a tie.
int32_t NorvaneTimelineCompareExtendedTimeEntry(const TNorvaneExtendedTimeEntryReference& A,
                                                const TNorvaneExtendedTimeEntryReference& B, int32_t Column,
                                                std::span<const TNorvaneModel_IdStringPair> Names,
                                                int32_t HighestName) {
  switch (static_cast<TNorvaneTimelineColumn>(Column)) {
    case TNorvaneTimelineColumn::Date:
      return Sign(A.Date - B.Date);
    case TNorvaneTimelineColumn::Work:
      return Sign(static_cast<double>(B.Work) - A.Work);
    case TNorvaneTimelineColumn::Cost:
      return Sign(static_cast<double>(B.Cost) - A.Cost);
    case TNorvaneTimelineColumn::PersonId:
      return CompareByNameOrId(A.PersonId, B.PersonId, Names, HighestName);
    case TNorvaneTimelineColumn::PrjId:
      return CompareInts(A.PrjId, B.PrjId);
    case TNorvaneTimelineColumn::ActId:
      return CompareByNameOrId(A.ActId, B.ActId, Names, HighestName);
    case TNorvaneTimelineColumn::WorkTypeId:
      return CompareByNameOrId(A.WorkTypeId, B.WorkTypeId, Names, HighestName);
    case TNorvaneTimelineColumn::Probability:
      return Sign(static_cast<double>(B.Probability) - A.Probability);
    case TNorvaneTimelineColumn::ActStatus:
      return CompareInts(A.ActStatus, B.ActStatus);
    case TNorvaneTimelineColumn::AssignedTo:
      return CompareByNameOrId(A.AssignedTo, B.AssignedTo, Names, HighestName);
    case TNorvaneTimelineColumn::Billable:
      return CompareInts(A.Billable ? 1 : 0, B.Billable ? 1 : 0);
    case TNorvaneTimelineColumn::EntryID:
      // There is no fallback to ids here: without a name table all entries tie.
      return CompareByName(A.EntryID, B.EntryID, Names, HighestName);
    case TNorvaneTimelineColumn::ReportedFirst:
      // Reported entries come before future ones. Future entries tie with each other, while
      // reported ones are ordered by the name found for their EntryID.
      if (A.IsFuture != B.IsFuture) return A.IsFuture ? 1 : -1;
      if (A.IsFuture) return 0;
      return CompareByName(A.EntryID, B.EntryID, Names, HighestName);
  }
  return 0;
}

void NorvaneTimelineSortExtendedTimeArray(std::vector<TNorvaneExtendedTimeEntryReference>& Entries,
                                          std::span<const int32_t> Columns, int32_t HighestColumn,
                                          std::span<const TNorvaneModel_IdStringPair> Names, int32_t HighestName) {
  // The comparer holds its own copies of the columns and the name table.
  std::vector<int32_t> columns;
  // HighestColumn is the last used index; a negative value leaves the list empty, and a value
  // beyond the span is cut to its size.
  if (HighestColumn >= 0) {
    columns.assign(Columns.begin(),
                   Columns.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(Columns.size(), HighestColumn + 1)));
  }
  std::vector<TNorvaneModel_IdStringPair> names;
  if (HighestName >= 0) {
    names.assign(Names.begin(),
                 Names.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(Names.size(), HighestName + 1)));
  }
  // Taken from the copy, so an empty table gives -1 and the comparison falls back to ids even if
  // HighestName was 0 or more.
  const int32_t highestName = static_cast<int32_t>(names.size()) - 1;
  const auto compare = [&](const TNorvaneExtendedTimeEntryReference& a, const TNorvaneExtendedTimeEntryReference& b) {
    // Without columns, the column numbered 0 decides.
    if (columns.empty()) {
      return NorvaneTimelineCompareExtendedTimeEntry(a, b, 0, names, highestName) < 0;
    }
    for (size_t i = 0; i < columns.size(); ++i) {
      // The name table goes with the first column alone. Later columns get none, so persons,
      // activities and work types are compared there by id. A later column counts only when all
      // before it tie.
      const int32_t result = i == 0 ? NorvaneTimelineCompareExtendedTimeEntry(a, b, columns[i], names, highestName)
                                    : NorvaneTimelineCompareExtendedTimeEntry(a, b, columns[i], {}, -1);
      if (result != 0) return result < 0;
    }
    return false;
  };
  // The sort is not stable: entries that tie in every column may change places.
  std::sort(Entries.begin(), Entries.end(), compare);
}

}  // namespace quillon
