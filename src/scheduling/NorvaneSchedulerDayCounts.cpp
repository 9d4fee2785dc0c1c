/*
 * Counts on which day each schedule entry finished and answers order questions from those counts
 * without sorting the passes. A day first reaches a row's byte window, which Cover widens for plan
 * days, while days outside the plan go into a sorted side list. Since a byte holds a count modulo
 * 256, the true count of a day is its byte plus 256 for each time it stands among the carries. The
 * reading methods therefore combine three sources: the window, the carries and the outside list.
 * AddAll and AddCarry keep both lists sorted, which the binary searches and DaysAt depend on.
 */
#include "scheduling/NorvaneSchedulerDayCounts.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace quillon {

namespace {

// Merges the sorted B into the sorted A.
void MergeSorted(std::vector<int32_t>& A, const std::vector<int32_t>& B) {
  if (B.empty()) return;
  // std::merge may not write into one of its inputs, so the result is built apart and then moved
  // in.
  std::vector<int32_t> merged(A.size() + B.size());
  std::merge(A.begin(), A.end(), B.begin(), B.end(), merged.begin());
  A = std::move(merged);
}

}  // namespace

TNorvaneSchedulerDayCounts::TNorvaneSchedulerDayCounts(int32_t Entries, int32_t PlanLength)
    : LastDay(std::max(PlanLength, 0)), Rows(static_cast<size_t>(std::max(Entries, 0))) {}

// A day that was met 600 times stands here twice, and upper_bound puts equal days next to each
// other.
void TNorvaneSchedulerDayCounts::AddCarry(TRow& Row, int32_t Day) {
  Row.Carries.insert(std::upper_bound(Row.Carries.begin(), Row.Carries.end(), Day), Day);
}

void TNorvaneSchedulerDayCounts::AddOutsideWindow(TRow& Row, int32_t Day) {
  if (!InPlan(Day)) {
    Row.Outside.insert(std::upper_bound(Row.Outside.begin(), Row.Outside.end(), Day), Day);
    return;
  }
  Cover(Row, Day, Day);
  ++Row.Counts[static_cast<size_t>(Day - Row.First)];  // a day new to the window: no carry
}

void TNorvaneSchedulerDayCounts::Cover(TRow& Row, int32_t From, int32_t To) const {
  // An empty window has no position yet, so it starts exactly on the requested days without spare
  // room.
  if (Row.Counts.empty()) {
    Row.First = From;
    Row.Counts.assign(static_cast<size_t>(To - From + 1), 0);
    return;
  }
  const int32_t first = Row.First;
  const int32_t last = first + static_cast<int32_t>(Row.Counts.size()) - 1;
  if (From >= first && To <= last) return;
  // With a window of days 10 to 29, meeting day 31 gives a spare of 20 / 4 = 5, so the window ends
  // on day 34 instead of 31, or on LastDay if that is earlier.
  const int32_t spare = std::max<int32_t>(4, static_cast<int32_t>(Row.Counts.size()) / 4);
  const int32_t newFirst = From < first ? std::max(kFirstDay, std::min(From, first - spare)) : first;
  const int32_t newLast = To > last ? std::min(LastDay, std::max(To, last + spare)) : last;
  std::vector<uint8_t> counts(static_cast<size_t>(newLast - newFirst + 1), 0);
  std::copy(Row.Counts.begin(), Row.Counts.end(), counts.begin() + (first - newFirst));
  Row.Counts = std::move(counts);
  Row.First = newFirst;
}

void TNorvaneSchedulerDayCounts::AddPasses(const int32_t* Days, int32_t Passes, size_t Stride) {
  const auto entries = static_cast<int32_t>(Rows.size());
  for (int32_t e = 0; e < entries; ++e) {
    const int32_t* day = Days + e;
    for (int32_t k = 0; k < Passes; ++k, day += Stride) Add(e, *day);
  }
}

void TNorvaneSchedulerDayCounts::AddAll(const TNorvaneSchedulerDayCounts& Other) {
  const size_t rows = std::min(Rows.size(), Other.Rows.size());
  std::vector<int32_t> carries;
  for (size_t e = 0; e < rows; ++e) {
    TRow& row = Rows[e];
    const TRow& from = Other.Rows[e];
    // Only the days that were met: the spare room of the other window stays out of this one.
    const auto met = [](uint8_t Count) { return Count != 0; };
    auto begin = std::find_if(from.Counts.begin(), from.Counts.end(), met);
    auto end = std::find_if(from.Counts.rbegin(), from.Counts.rend(), met).base();
    // A day met exactly 256 times has a zero byte and would be trimmed away above. The range is
    // stretched over the carries because DaysAt finds a carry only while it walks the window's
    // days.
    if (!from.Carries.empty()) {
      begin = std::min(begin, from.Counts.begin() + (from.Carries.front() - from.First));
      end = std::max(end, from.Counts.begin() + (from.Carries.back() - from.First + 1));
    }
    if (begin < end) {
      const int32_t first = from.First + static_cast<int32_t>(begin - from.Counts.begin());
      Cover(row, first, from.First + static_cast<int32_t>(end - from.Counts.begin()) - 1);
      carries.clear();
      auto to = row.Counts.begin() + (first - row.First);
      for (auto b = begin; b != end; ++b, ++to) {
        // Bytes 200 and 100 add to 300, so the day is noted as a carry and the byte keeps 44. Two
        // bytes reach at most 510, so one carry per day is enough.
        const int32_t sum = *to + *b;
        if (sum >= kCarry) carries.push_back(row.First + static_cast<int32_t>(to - row.Counts.begin()));
        *to = static_cast<uint8_t>(sum);
      }
      MergeSorted(row.Carries, carries);
    }
    MergeSorted(row.Carries, from.Carries);
    MergeSorted(row.Outside, from.Outside);
  }
}

int64_t TNorvaneSchedulerDayCounts::Size(int32_t Entry) const {
  const TRow& row = Rows[static_cast<size_t>(Entry)];
  return static_cast<int64_t>(row.Outside.size()) + kCarry * static_cast<int64_t>(row.Carries.size()) +
         std::accumulate(row.Counts.begin(), row.Counts.end(), int64_t{0});
}

int32_t TNorvaneSchedulerDayCounts::NotAbove(int32_t Entry, int32_t Day) const {
  const TRow& row = Rows[static_cast<size_t>(Entry)];
  const auto count = [Day](const std::vector<int32_t>& Days) {
    return static_cast<int64_t>(std::upper_bound(Days.begin(), Days.end(), Day) - Days.begin());
  };
  int64_t result = count(row.Outside) + kCarry * count(row.Carries);
  // Negative or zero when Day lies before the window, in which case the loop adds nothing.
  const int64_t through = std::min<int64_t>(static_cast<int64_t>(Day) - row.First + 1, static_cast<int64_t>(row.Counts.size()));
  for (int64_t b = 0; b < through; ++b) result += row.Counts[static_cast<size_t>(b)];
  return static_cast<int32_t>(result);
}

int32_t TNorvaneSchedulerDayCounts::Smallest(int32_t Entry) const {
  const TRow& row = Rows[static_cast<size_t>(Entry)];
  int32_t smallest = row.Outside.empty() ? INT32_MAX : row.Outside.front();
  // The carries are asked too, because a day whose byte wrapped to 0 is invisible to the search
  // below.
  if (!row.Carries.empty()) smallest = std::min(smallest, row.Carries.front());
  const auto met = std::find_if(row.Counts.begin(), row.Counts.end(), [](uint8_t Count) { return Count != 0; });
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
  // One walk serves all positions because they ascend. With First 3, bytes 2, 0, 1 and nothing
  // outside, the running total is 2, 2, 3, so position 0 gives day 3 and position 2 gives day 5.
  int64_t before = low;  // days before bucket b
  auto carry = row.Carries.begin();
  for (size_t b = 0; b < row.Counts.size() && k < Count; ++b) {
    const int32_t day = row.First + static_cast<int32_t>(b);
    before += row.Counts[b];
    for (; carry != row.Carries.end() && *carry == day; ++carry) before += kCarry;
    for (; k < Count && Positions[k] < before; ++k) Days[k] = day;
  }
  // What is left lies above the plan. With 1 low day and 10 counted days, position 11 becomes 11 -
  // 11 + 1 = 1, the second outside day.
  for (; k < Count; ++k) Days[k] = outside[static_cast<size_t>(Positions[k] - before + low)];
}

}  // namespace quillon
