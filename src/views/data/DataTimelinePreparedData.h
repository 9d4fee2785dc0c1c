#pragma once

// One cached row of the follow-up timeline: the hours per day that a row standing for several
// activities or projects sums up (an activity group, a category, a discrete risk), for everyone and
// for one person. Index 0 is the from date, the last index today. The timeline keeps one list of
// these per row kind, keyed by the row's id (the group's ActGrpId, the category node's id, the
// risk's DiscRiskId), so that a reload, which replaces every node, still finds its sums; the lists
// are cleared when the from date or the entries change.
//
// Plain data with its filling helpers; no Qt. Main thread only (as its timeline).

#include <cstdint>
#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "model/work/NorvaneTimelineInterface.h"

namespace quillon {

class INorvanePTNode;

using TQuillonDataTimelineEntries = std::vector<TNorvaneExtendedTimeEntryReference>;

struct TQuillonDataTimelineSubFrame_PreparedData {
  int32_t Identifier = 0;
  // The arrays hold the sums (for Developer, when it is above 0).
  bool Valid = false;
  std::vector<float> WorkByDay;
  int32_t Developer = 0;
  std::vector<float> DeveloperByDay;

  // Both arrays get one zero per day from FromDate to ToDate (whole days, both included).
  void ClearArrays(TDateTime FromDate, TDateTime ToDate);
  // A group's row: the entries of every activity below Node, descending into categories, projects
  // and groups.
  void AddChildActivities(const std::shared_ptr<INorvanePTNode>& Node, const TQuillonDataTimelineEntries& Entries,
                          int32_t Person, TDateTime FromDate);
  // A category's row: the entries of every project below Node, descending into categories.
  void AddChildProjects(const std::shared_ptr<INorvanePTNode>& Node, const TQuillonDataTimelineEntries& Entries,
                        int32_t Person, TDateTime FromDate);
  // A risk's row: the entries of the activities its tree row shows below it (gathered by the
  // timeline from the tree's rows).
  void AddActivities(const std::vector<int32_t>& ActIds, const TQuillonDataTimelineEntries& Entries, int32_t Person,
                     TDateTime FromDate);

 private:
  enum class TKey : uint8_t { Activity, Project };
  void AddEntriesOf(std::vector<int32_t> Ids, TKey Key, const TQuillonDataTimelineEntries& Entries, int32_t Person,
                    TDateTime FromDate);
};

// One list per row kind; the elements are owned by the list.
using TQuillonDataTimelinePreparedList = std::vector<std::unique_ptr<TQuillonDataTimelineSubFrame_PreparedData>>;

// The element of List keyed Identifier, added (not valid) when there is none.
TQuillonDataTimelineSubFrame_PreparedData& FindOrAddPreparedData(TQuillonDataTimelinePreparedList& List,
                                                                 int32_t Identifier);

}  // namespace quillon
