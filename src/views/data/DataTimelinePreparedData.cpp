/*
 * Sums time entries into per-day arrays for timeline rows that stand for several activities or
 * projects. A tree walk or a given list supplies the ids, and one shared routine then adds the
 * matching entries. ClearArrays must run first, because its array length decides which days are
 * accepted, and the adding calls need the same from date, because index 0 is that day. Nothing
 * here sets Valid; that is left to the caller.
 */
#include "views/data/DataTimelinePreparedData.h"

#include <algorithm>
#include <cmath>

#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

namespace {

// A tree is shallow; the bound only guards against a broken child chain.
constexpr int kMaxDepth = 256;

// Appends the ids of Wanted nodes below Node, never Node itself. A Wanted node is not searched
// further, and children of types outside Descend are skipped with everything under them.
void CollectChildIds(const std::shared_ptr<INorvanePTNode>& Node, TNorvanePTNodeType Wanted,
                     std::initializer_list<TNorvanePTNodeType> Descend, std::vector<int32_t>& Ids, int Depth)
{
  if (!Node || Depth > kMaxDepth) return;
  const TNorvanePTNodeList* children = Node->Children();
  if (children == nullptr) return;
  for (const auto& child : *children) {
    if (!child) continue;
    const TNorvanePTNodeType type = child->GetNodeType();
    if (type == Wanted)
      Ids.push_back(child->GetNodeId());
    else if (std::find(Descend.begin(), Descend.end(), type) != Descend.end())
      CollectChildIds(child, Wanted, Descend, Ids, Depth + 1);
  }
}

}  // namespace

void TQuillonDataTimelineSubFrame_PreparedData::ClearArrays(TDateTime FromDate, TDateTime ToDate)
{
  // Equal dates give one day; a ToDate before FromDate gives empty arrays, into which no entry is
  // added.
  const auto days = static_cast<size_t>(std::max<TDateTime>(0, DateOf(ToDate) - DateOf(FromDate) + 1));
  WorkByDay.assign(days, 0.0F);
  DeveloperByDay.assign(days, 0.0F);
}

void TQuillonDataTimelineSubFrame_PreparedData::AddChildActivities(const std::shared_ptr<INorvanePTNode>& Node,
                                                                   const TQuillonDataTimelineEntries& Entries,
                                                                   int32_t Person, TDateTime FromDate)
{
  std::vector<int32_t> ids;
  CollectChildIds(Node, NPTNODE_ACT, {NPTNODE_CATEGORY, NPTNODE_PROJECT, NPTNODE_ACTGROUP}, ids, 0);
  AddEntriesOf(std::move(ids), TKey::Activity, Entries, Person, FromDate);
}

void TQuillonDataTimelineSubFrame_PreparedData::AddChildProjects(const std::shared_ptr<INorvanePTNode>& Node,
                                                                 const TQuillonDataTimelineEntries& Entries,
                                                                 int32_t Person, TDateTime FromDate)
{
  std::vector<int32_t> ids;
  CollectChildIds(Node, NPTNODE_PROJECT, {NPTNODE_CATEGORY}, ids, 0);
  AddEntriesOf(std::move(ids), TKey::Project, Entries, Person, FromDate);
}

void TQuillonDataTimelineSubFrame_PreparedData::AddActivities(const std::vector<int32_t>& ActIds,
                                                              const TQuillonDataTimelineEntries& Entries, int32_t Person,
                                                              TDateTime FromDate)
{
  AddEntriesOf(ActIds, TKey::Activity, Entries, Person, FromDate);
}

// Adds to what the arrays already hold, so a second call with the same ids doubles the sums unless
// ClearArrays runs in between. Ids is taken by value because it is sorted here, leaving the
// caller's list untouched.
void TQuillonDataTimelineSubFrame_PreparedData::AddEntriesOf(std::vector<int32_t> Ids, TKey Key,
                                                             const TQuillonDataTimelineEntries& Entries, int32_t Person,
                                                             TDateTime FromDate)
{
  if (Ids.empty()) return;
  // Each activity or project counts once, however often the walk met it.
  std::sort(Ids.begin(), Ids.end());
  // unique removes only neighbouring duplicates, so it depends on the sort before it, as does the
  // binary search below.
  Ids.erase(std::unique(Ids.begin(), Ids.end()), Ids.end());
  const TDateTime from = DateOf(FromDate);
  const auto length = static_cast<int64_t>(WorkByDay.size());
  for (const auto& entry : Entries) {
    if (!std::binary_search(Ids.begin(), Ids.end(), Key == TKey::Activity ? entry.ActId : entry.PrjId)) continue;
    // Whole days: an entry stored with a time of day still belongs to its day.
    const auto index = static_cast<int64_t>(std::floor(DateOf(entry.Date) - from));
    // Entries before the from date or past the last day are left out. With a from date of 1 March,
    // an entry of 4 March goes to index 3.
    if (index < 0 || index >= length) continue;
    WorkByDay[static_cast<size_t>(index)] += entry.Work;
    // A Person of 0 or less fills only the array for everyone.
    if (Person > 0 && entry.PersonId == Person && index < static_cast<int64_t>(DeveloperByDay.size()))
      DeveloperByDay[static_cast<size_t>(index)] += entry.Work;
  }
}

// The returned reference survives later additions, since the list holds pointers and growing it
// does not move the elements. It ends when the element is removed or the list is cleared.
TQuillonDataTimelineSubFrame_PreparedData& FindOrAddPreparedData(TQuillonDataTimelinePreparedList& List,
                                                                 int32_t Identifier)
{
  for (const auto& element : List)
    if (element->Identifier == Identifier) return *element;
  auto element = std::make_unique<TQuillonDataTimelineSubFrame_PreparedData>();
  element->Identifier = Identifier;
  List.push_back(std::move(element));
  return *List.back();
}

}  // namespace quillon
