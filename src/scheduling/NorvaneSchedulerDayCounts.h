#pragma once

// How often each entry of a schedule tree was completed on each day over a number of passes: what a
// background run keeps of its passes. A worker counts the days of its own passes; the coordinator
// adds the counts of each finished job to the run's; the percentile dates and the done
// probabilities are read from the counts, which give the same order statistics as the sorted days
// of the passes without sorting them.
//
// Each entry counts a window of plan days that grows to cover the days met (over all passes an
// entry's days lie within some months of each other), one byte a day: each time a day's count
// passes 255 the day is noted once more among the entry's carries, each worth 256 days. So a run
// keeps well under a kilobyte per entry however many passes it makes, in each worker as in its
// results. Days outside the plan (a failed priority point's day) are kept one by one, sorted. Not
// shared: each object belongs to one thread at a time.

#include <cstdint>
#include <vector>

namespace quillon {

class TNorvaneSchedulerDayCounts final {
 public:
  // Counts the days -1 (an entry not needed in a pass) .. PlanLength of Entries entries.
  TNorvaneSchedulerDayCounts(int32_t Entries, int32_t PlanLength);

  int32_t EntryCount() const { return static_cast<int32_t>(Rows.size()); }

  // Counts one day of Entry. No allocation unless the entry's window must grow.
  void Add(int32_t Entry, int32_t Day) {
    TRow& row = Rows[static_cast<size_t>(Entry)];
    const int64_t bucket = static_cast<int64_t>(Day) - row.First;
    if (bucket >= 0 && bucket < static_cast<int64_t>(row.Counts.size())) {
      if (++row.Counts[static_cast<size_t>(bucket)] == 0) AddCarry(row, Day);
    } else {
      AddOutsideWindow(row, Day);
    }
  }
  // Counts the days of Passes passes at once, entry by entry: pass k's day of entry e is
  // Days[k * Stride + e], for every e below EntryCount() (Stride not below it). The same counts as
  // Add for each day, but each entry's counts are touched once for all the passes.
  void AddPasses(const int32_t* Days, int32_t Passes, size_t Stride);
  // Adds every day counted in Other (same entries and plan length) to the same entries here.
  void AddAll(const TNorvaneSchedulerDayCounts& Other);

  // The number of the entry's days.
  int64_t Size(int32_t Entry) const;
  // The number of the entry's days that are not greater than Day.
  int32_t NotAbove(int32_t Entry, int32_t Day) const;
  // The smallest day of the entry; INT32_MAX when it has none.
  int32_t Smallest(int32_t Entry) const;
  // Days[k] = the day at position Positions[k] of the entry's days sorted ascending; the positions
  // ascend and lie below Size(Entry).
  void DaysAt(int32_t Entry, const int32_t* Positions, int32_t Count, int32_t* Days) const;

 private:
  static constexpr int32_t kFirstDay = -1;
  static constexpr int64_t kCarry = 256;  // the days a carry stands for
  struct TRow {
    int32_t First = 0;              // the day of Counts[0]
    std::vector<uint8_t> Counts;    // per day from First, modulo 256; empty before the first plan day
    std::vector<int32_t> Carries;   // sorted: a day each time its count passed 255
    std::vector<int32_t> Outside;   // days outside the plan, sorted
  };
  bool InPlan(int32_t Day) const { return Day >= kFirstDay && Day <= LastDay; }
  static void AddCarry(TRow& Row, int32_t Day);
  void AddOutsideWindow(TRow& Row, int32_t Day);
  // Grows the row's window to cover From .. To (plan days), with room to spare in the direction it
  // grows so that a row widens only a few times.
  void Cover(TRow& Row, int32_t From, int32_t To) const;

  int32_t LastDay;
  std::vector<TRow> Rows;
};

}  // namespace quillon
