#pragma once

// Free functions over dated work entries: turning the scheduler's placed work into future entries
// and reference arrays, and the small array routines the timeline views run over such entries
// (cumulative searches, sums, the join of reported and planned work at a date, costing by hour
// costs, a date search and a multi-column sort). No state.
//
// Work is in hours, dates are date-time values in days. Arrays "sorted by date" are ascending by
// Date. Threads: the routines that read the model store (the two schedule conversions and the two
// hour-cost routines) run on the main thread; the others touch only their arguments.

#include <cstdint>
#include <span>
#include <vector>

#include "core/DateTime.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "model/work/TNorvaneFutureData.h"
#include "scheduling/NorvaneScheduleDeveloper.h"

namespace quillon {

class INorvaneModelStore;
class INorvaneDataStore;

// Columns of NorvaneTimelineSortExtendedTimeArray and NorvaneTimelineCompareExtendedTimeEntry.
enum class TNorvaneTimelineColumn : int32_t {
  Date = 0,          // ascending
  Work = 1,          // descending
  Cost = 2,          // descending
  PersonId = 3,      // by name with a name table, else by id
  PrjId = 4,         // ascending
  ActId = 5,         // by name or id
  WorkTypeId = 6,    // by name or id
  Probability = 7,   // descending
  ActStatus = 8,     // ascending
  AssignedTo = 9,    // by name or id
  Billable = 10,     // false first
  EntryID = 11,      // by name
  ReportedFirst = 12 // reported before future; future entries equal; reported ones as EntryID
};

// The same pieces as insert rows (no entry objects), for TNorvaneFutureData::ReplaceScheduleRows.
void NorvaneTimelineScheduleToFutureRows(const std::vector<TDevScheduleFutureEntry>& Future,
                                         std::vector<TNorvaneFutureRow>& Rows, const INorvaneModelStore& Store,
                                         int32_t ScenarioId);
// One new future entry per placed piece, in list order, appended to NewList: person, activity, the
// activity's work type, floor(Date), Time hours, the activity's project and Billable, ScenarioId.
// A piece whose activity the store does not know is skipped (logged): its entry could not be
// stored. Main thread.
void NorvaneTimelineScheduleToFutureData(const std::vector<TDevScheduleFutureEntry>& Future,
                                         TNorvaneFutureEntryList& NewList, INorvaneDataStore& Store,
                                         int32_t ScenarioId);
// The same with the activity rows and the future-work store given apart.
void NorvaneTimelineScheduleToFutureData(const std::vector<TDevScheduleFutureEntry>& Future,
                                         TNorvaneFutureEntryList& NewList, const INorvaneModelStore& Store,
                                         const TNorvaneFutureData& FutureData, int32_t ScenarioId);

// One reference per placed piece (Date floored, PersonId, ActId, the activity's PrjId (0 when the
// activity is unknown), Work; WorkTypeId and Cost 0), sorted by Date. Out is replaced. Main thread.
void NorvaneTimelineScheduleToFutureArray(const std::vector<TDevScheduleFutureEntry>& Future,
                                          TNorvaneTimeDataReferenceArray& Out, const INorvaneModelStore& Store);

// Adds up the Work of ActId's entries from index 0; the first index after which the running sum is
// above Hours (tested after every entry, also entries of other activities); -1 when never.
int32_t NorvaneTimelineFirstIndexWorkExceeds(std::span<const TNorvaneTimeEntryReference> Entries, int32_t ActId,
                                             float Hours);
// Adds up ActId's Work from the last entry backwards; the first of its entries (from the end) at
// which the sum reaches Hours; -1 when never.
int32_t NorvaneTimelineLastIndexWorkReaches(std::span<const TNorvaneTimeEntryReference> Entries, int32_t ActId,
                                            float Hours);

// Hours of the entries of one project, or of one person; 0 for an empty array.
float NorvaneTimelineSumWorkForProject(std::span<const TNorvaneTimeEntryReference> Entries, int32_t PrjId);
float NorvaneTimelineSumWorkForPerson(std::span<const TNorvaneTimeEntryReference> Entries, int32_t PersonId);

// Out = the reported entries dated before Date, in order, then the future entries dated on or after
// it, in order. Both inputs sorted by date.
void NorvaneTimelineMergeAtDate(std::span<const TNorvaneTimeEntryReference> Reported,
                                std::span<const TNorvaneTimeEntryReference> Future,
                                TNorvaneTimeDataReferenceArray& Out, TDateTime Date);

// Cost = Work x the person's hour cost: developers that are not deleted, through their hour-cost
// row; a person without hour cost (or whose hour-cost row is missing), a non-developer and an
// unknown person cost 0. Main thread.
void NorvaneTimelineApplyHourCosts(std::vector<TNorvaneTimeEntryReference>& Entries, const INorvaneModelStore& Store);
// As above, and from each entry's activity Billable and AssignedTo (its DeveloperId); Probability
// = 0. Entries whose activity is unknown keep their Billable and AssignedTo. Main thread.
void NorvaneTimelineApplyHourCostsExtended(std::vector<TNorvaneExtendedTimeEntryReference>& Entries,
                                           const INorvaneModelStore& Store);

// On an array sorted by date: with Last, the last index whose Date <= Date (0 when Date lies before
// every entry); otherwise the first index whose Date >= Date (the last index when Date lies after
// every entry). Fewer than two entries give -1. Start is a hint (the index found for a nearby date;
// clipped to the array); the answer does not depend on it.
int32_t NorvaneTimelineFindIndexByDate(std::span<const TNorvaneExtendedTimeEntryReference> Entries, bool Last,
                                       int32_t Start, TDateTime Date);

// Sorts the whole array (not stable). With no columns by column 0 with the name table; otherwise by
// each column in turn, the first with the name table and the others without it, the first non-zero
// comparison deciding. Names: sorted by Id; only entries 0 .. HighestName are used (-1: none).
// Columns beyond HighestColumn are not used.
void NorvaneTimelineSortExtendedTimeArray(std::vector<TNorvaneExtendedTimeEntryReference>& Entries,
                                          std::span<const int32_t> Columns, int32_t HighestColumn,
                                          std::span<const TNorvaneModel_IdStringPair> Names, int32_t HighestName);

// Negative when A sorts first, 0 when equal, positive otherwise, by one column (see
// TNorvaneTimelineColumn). By name: both ids looked up in Names[0 .. HighestName] (-1: no table;
// binary search by Id); neither found: equal; only A found: 1; only B found: -1; both: ordinal
// comparison of the texts (code points, case-sensitive). Unknown columns compare equal.
int32_t NorvaneTimelineCompareExtendedTimeEntry(const TNorvaneExtendedTimeEntryReference& A,
                                                const TNorvaneExtendedTimeEntryReference& B, int32_t Column,
                                                std::span<const TNorvaneModel_IdStringPair> Names,
                                                int32_t HighestName);

}  // namespace quillon
