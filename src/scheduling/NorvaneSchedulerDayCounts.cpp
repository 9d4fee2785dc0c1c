#include "scheduling/NorvaneSchedulerDayCounts.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace quillon {

TNorvaneSchedulerDayCounts::TNorvaneSchedulerDayCounts(int32_t Entries, int32_t PlanLength)
    : LastDay(std::max(PlanLength, 0)), Rows(static_cast<size_t>(std::max(Entries, 0))) {}

void TNorvaneSchedulerDayCounts::AddOutsideWindow(TRow& Row, int32_t Day) {
  if (!InPlan(Day)) {
    Row.Outside.insert(std::upper_bound(Row.Outside.begin(), Row.Outside.end(), Day), Day);
    return;
  }
  Cover(Row, Day, Day);
  ++Row.Counts[static_cast<size_t>(Day - Row.First)];
}

void TNorvaneSchedulerDayCounts::Cover(TRow& Row, int32_t From, int32_t To) const {
  if (Row.Counts.empty()) {
    Row.First = From;
    Row.Counts.assign(static_cast<size_t>(To - From + 1), 0);
    return;
  }
  const int32_t first = Row.First;
  const int32_t last = first + static_cast<int32_t>(Row.Counts.size()) - 1;
  if (From >= first && To <= last) return;
  const int32_t spare = std::max<int32_t>(4, static_cast<int32_t>(Row.Counts.size()) / 2);
  const int32_t newFirst = From < first ? std::max(kFirstDay, std::min(From, first - spare)) : first;
  const int32_t newLast = To > last ? std::min(LastDay, std::max(To, last + spare)) : last;
  std::vector<uint32_t> counts(static_cast<size_t>(newLast - newFirst + 1), 0);
  std::copy(Row.Counts.begin(), Row.Counts.end(), counts.begin() + (first - newFirst));
  Row.Counts = std::move(counts);
  Row.First = newFirst;
}

void TNorvaneSchedulerDayCounts::AddAll(const TNorvaneSchedulerDayCounts& Other) {
  const size_t rows = std::min(Rows.size(), Other.Rows.size());
  for (size_t e = 0; e < rows; ++e) {
    TRow& row = Rows[e];
    const TRow& from = Other.Rows[e];
    // Only the days that were met: the spare room of the other window stays out of this one.
    const auto met = [](uint32_t Count) { return Count != 0; };
    const auto begin = std::find_if(from.Counts.begin(), from.Counts.end(), met);
    if (begin != from.Counts.end()) {
      const auto end = std::find_if(from.Counts.rbegin(), from.Counts.rend(), met).base();
      const int32_t first = from.First + static_cast<int32_t>(begin - from.Counts.begin());
      Cover(row, first, from.First + static_cast<int32_t>(end - from.Counts.begin()) - 1);
      std::transform(begin, end, row.Counts.begin() + (first - row.First), row.Counts.begin() + (first - row.First),
                     std::plus<>());
    }
    if (!from.Outside.empty()) {
      std::vector<int32_t> outside(row.Outside.size() + from.Outside.size());
      std::merge(row.Outside.begin(), row.Outside.end(), from.Outside.begin(), from.Outside.end(), outside.begin());
      row.Outside = std::move(outside);
    }
  }
}

int64_t TNorvaneSchedulerDayCounts::Size(int32_t Entry) const {
  const TRow& row = Rows[static_cast<size_t>(Entry)];
  return static_cast<int64_t>(row.Outside.size()) + std::accumulate(row.Counts.begin(), row.Counts.end(), int64_t{0});
}

int32_t TNorvaneSchedulerDayCounts::NotAbove(int32_t Entry, int32_t Day) const {
  const TRow& row = Rows[static_cast<size_t>(Entry)];
  auto result = static_cast<int32_t>(std::upper_bound(row.Outside.begin(), row.Outside.end(), Day) - row.Outside.begin());
  const int64_t through = std::min<int64_t>(static_cast<int64_t>(Day) - row.First + 1, static_cast<int64_t>(row.Counts.size()));
  for (int64_t b = 0; b < through; ++b) result += static_cast<int32_t>(row.Counts[static_cast<size_t>(b)]);
  return result;
}

int32_t TNorvaneSchedulerDayCounts::Smallest(int32_t Entry) const {
  const TRow& row = Rows[static_cast<size_t>(Entry)];
  int32_t smallest = row.Outside.empty() ? INT32_MAX : row.Outside.front();
  const auto met = std::find_if(row.Counts.begin(), row.Counts.end(), [](uint32_t Count) { return Count != 0; });
  if (met != row.Counts.end()) smallest = std::min(smallest, row.First + static_cast<int32_t>(met - row.Counts.begin()));
  return smallest;
}

void TNorvaneSchedulerDayCounts::DaysAt(int32_t Entry, const int32_t* Positions, int32_t Count, int32_t* Days) const {
  const TRow& row = Rows[static_cast<size_t>(Entry)];
  const auto& outside = row.Outside;
  // Sorted, the days outside the plan below it come first, then the counted days, then the rest.
  const auto low = static_cast<int32_t>(std::lower_bound(outside.begin(), outside.end(), kFirstDay) - outside.begin());
  int32_t k = 0;
  for (; k < Count && Positions[k] < low; ++k) Days[k] = outside[static_cast<size_t>(Positions[k])];
  int64_t before = low;  // days before bucket b
  for (size_t b = 0; b < row.Counts.size() && k < Count; ++b) {
    before += row.Counts[b];
    for (; k < Count && Positions[k] < before; ++k) Days[k] = row.First + static_cast<int32_t>(b);
  }
  for (; k < Count; ++k) Days[k] = outside[static_cast<size_t>(Positions[k] - before + low)];
}

}  // namespace quillon
