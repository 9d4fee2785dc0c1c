#pragma once

// The day capacity of every person who can be given work: per person and day the hours that can
// be scheduled, consumed as the scheduler places work, with the busy counts of the Monte-Carlo
// passes and, when asked, the placed work as future entries.
//
// Layout: one flat row-major array per quantity, DevCount rows of ScheduleLength days each; a row
// is reached with DevAvailability(p) and friends. Nothing allocates after MakeBaseSchedule except
// AddFutureEntry (only while StoreFuture is on). ResetDevSchedules restores only the days that the
// last pass consumed, so a pass that touches a few days costs a few days to reset.
//
// Threads: not shared. Each scheduler instance and each worker copy owns its own object; copying
// one (the copy constructor) gives an independent object with the same state, sharing only the
// person rows and the model store, which it reads while building and never writes.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/DateTime.h"

namespace quillon {

class INorvaneModelStore;
class INorvanePersonsItem;

// One piece of placed work: Time hours of person DevId on activity ActId on Date (midnight).
struct TDevScheduleFutureEntry {
  int32_t DevId = 0;
  int32_t ActId = 0;
  TDateTime Date = 0;
  float Time = 0;
};

class TDevSchedInstance final {
 public:
  // Sizes every array for the persons of DR (the rows of its person list whose Developer flag is
  // set, in list order, deleted rows included) over ScheduleLength days from StartDate (day 0).
  // Every capacity is 0 until MakeBaseSchedule. ScheduleLength below 0 counts as 0.
  TDevSchedInstance(std::shared_ptr<const INorvaneModelStore> DR, int32_t ScheduleLength, TDateTime StartDate);

  TDevSchedInstance(const TDevSchedInstance&) = default;
  TDevSchedInstance& operator=(const TDevSchedInstance&) = default;
  TDevSchedInstance(TDevSchedInstance&&) noexcept = default;
  TDevSchedInstance& operator=(TDevSchedInstance&&) noexcept = default;

  // Gives this instance Other's state of a pass in progress: the working rows with their free-day
  // bits, first free days and changed-day ranges, and the scheduling errors. Both must be copies of
  // one instance (same persons, planned rows and first-day reduction); the busy counts, which sum
  // whole passes, stay this instance's own.
  //
  // Only the days that differ are copied. Invariant: outside day 0 and its changed-day range
  // (DirtyFirst_ .. DirtyLast_), a working row and its bits equal the planned row and its bits, as
  // after ResetDevSchedules; Schedule widens the range over every day it uses and a row handed out
  // writable is wholly in range. So two instances' rows can differ only on day 0 and within the
  // union of their two ranges.
  void CopyPassStateFrom(const TDevSchedInstance& Other);

  // Computes the general schedule and every person's planned capacity from the rules (the rules
  // may have changed since the last call). The working rows are not touched: ResetDevSchedules
  // brings them up to date.
  void MakeBaseSchedule();
  // Hours of day 0 that are already gone; takes effect at the next ResetDevSchedules.
  void AdjustDevSchedulesFirstDay(double Hours) { RemoveTimeFirstDay = Hours; }
  // Starts a pass: day 0 of every planned row becomes max(0, the full day 0 - RemoveTimeFirstDay),
  // and every working row becomes a copy of its planned row. No allocation.
  void ResetDevSchedules();
  // Starts a series of Monte-Carlo passes: every busy count and DevBusySimCount become 0.
  void ResetBusyCounts();
  // Does nothing.
  void Randomize() {}

  // The person index of PersonId; -1 when the person is not among them.
  int32_t FindDevIndex(int32_t PersonId) const;

  // Places Hours of work for person DevIndex from StartDay on, day by day, taking each day's free
  // hours until the work is placed. Returns the day the work is completed; StartDay when Hours is
  // not above 0; -1 when the horizon ends first (the hours placed so far stay consumed, without
  // future entries) or DevIndex is no person index. A StartDay below 0 counts as day 0. An
  // imaginary person's hours are never consumed. A day after which nothing is free (or any day of an imaginary person) counts one more
  // busy pass. With StoreFuture each day's piece becomes a future entry of ActId. No allocation
  // unless StoreFuture is on.
  int32_t Schedule(float Hours, int32_t StartDay, int32_t DevIndex, int32_t ActId);
  // Schedule for an activity that goes on from earlier work: HoursOnDay holds, on entry, the hours
  // the activity already has on StartDay, and on return the hours it has on the answer day (one
  // activity never works more than the day's hours, even for an imaginary person, whose capacity
  // is otherwise never used up). A failed placement records no future entries: the hours it took
  // stay consumed but are not counted as placed. Unchanged when the answer is -1.
  int32_t Schedule(float Hours, int32_t StartDay, int32_t DevIndex, int32_t ActId, float& HoursOnDay);

  // The day person DevIndex would complete Hours of work started on StartDay, with the hours free
  // in this pass, without consuming them: the first day d >= StartDay on which the free hours of
  // StartDay .. d reach Hours. StartDay when Hours is not above 0; -1 when the horizon ends first or
  // DevIndex is no person index.
  int32_t WhenWouldItBeDone(int32_t StartDay, int32_t DevIndex, float Hours) const;

  // The day Hours of work started on StartDay would be done on the general work schedule: the first
  // day d >= StartDay on which BaseSchedule's hours of StartDay .. d reach Hours. StartDay when
  // Hours is 0; -1 when Hours is negative or the horizon ends first.
  int32_t WhenWouldItBeDoneUnassigned(float Hours, int32_t StartDay) const;

  // Appends a future entry. Allocates.
  void AddFutureEntry(int32_t DevId, int32_t ActId, TDateTime Date, float Time);

  // Adds Other's busy counts into this object's, per person and day (the coordinator merging a
  // worker copy). Other must have the same persons and length; throws std::invalid_argument
  // otherwise. DevBusySimCount is not changed.
  void AddBusyCounts(const TDevSchedInstance& Other);

  // --- Reading ---

  int32_t GetScheduleLength() const { return ScheduleLength; }
  int32_t GetDevCount() const { return DevCount; }
  TDateTime GetStartDate() const { return StartDate; }
  double GetRemoveTimeFirstDay() const { return RemoveTimeFirstDay; }
  // Hours of the general work schedule per day (ScheduleLength entries).
  std::span<const float> GetBaseSchedule() const { return BaseSchedule; }
  // The person of a person index (DevIndex must be valid).
  const std::shared_ptr<INorvanePersonsItem>& GetDev(int32_t DevIndex) const { return DevIdLookup[DevIndex]; }
  bool IsDevImaginary(int32_t DevIndex) const { return DevIsImaginary[DevIndex] != 0; }

  // Per person and day, the hours still free in the current pass. The writable row is for
  // callers that change a whole pass's capacity after ResetDevSchedules (the key-person test);
  // taking it marks the whole row for the next reset.
  std::span<const float> DevAvailability(int32_t DevIndex) const { return Row(DevAvailability_, DevIndex); }
  std::span<float> WritableDevAvailability(int32_t DevIndex);
  // Per person and day, the planned capacity from the rules, day 0 lowered by RemoveTimeFirstDay
  // (as of the last ResetDevSchedules).
  std::span<const float> DevScheduledAvailability(int32_t DevIndex) const {
    return Row(DevScheduledAvailability_, DevIndex);
  }
  // The full capacity of day 0 of each person.
  float DevScheduledFirstDayAvailability(int32_t DevIndex) const { return DevScheduledFirstDayAvailability_[DevIndex]; }
  // Per person and day, the number of passes in which the day was used up.
  std::span<const int32_t> DevBusyCount(int32_t DevIndex) const { return Row(DevBusyCount_, DevIndex); }

  // --- State the scheduler sets directly ---

  // Number of passes that the busy counts cover.
  int32_t DevBusySimCount = 0;
  // Per person: the person's scheduling error of the last run (0, -1, 1 or -2).
  std::vector<int32_t> DevScheduleError;
  // Placed work, recorded while StoreFuture is on; emptied by the caller.
  std::vector<TDevScheduleFutureEntry> Future;
  // Record placed work in Future (and, for the scheduler, write simulated dates to plan rows).
  bool StoreFuture = false;

 private:
  template <typename T>
  std::span<T> Row(std::vector<T>& values, int32_t DevIndex) {
    return std::span<T>(values).subspan(static_cast<size_t>(DevIndex) * static_cast<size_t>(ScheduleLength),
                                        static_cast<size_t>(ScheduleLength));
  }
  template <typename T>
  std::span<const T> Row(const std::vector<T>& values, int32_t DevIndex) const {
    return std::span<const T>(values).subspan(static_cast<size_t>(DevIndex) * static_cast<size_t>(ScheduleLength),
                                              static_cast<size_t>(ScheduleLength));
  }
  void MarkWholeRowDirty(int32_t DevIndex);
  // The first day from Day on whose bit in FreeDays_ is set; ScheduleLength when none is.
  int32_t NextFreeDay(int32_t DevIndex, int32_t Day) const;
  // Sets the bits of every day of a person in Bits (FreeDays_ or PlannedFreeDays_) from Row.
  void RefreshFreeDays(std::vector<uint64_t>& Bits, const std::vector<float>& Row, int32_t DevIndex);

  std::shared_ptr<const INorvaneModelStore> DR;
  double RemoveTimeFirstDay = 0;
  int32_t ScheduleLength = 0;
  int32_t DevCount = 0;
  TDateTime StartDate = 0;
  std::vector<float> BaseSchedule;
  std::vector<std::shared_ptr<INorvanePersonsItem>> DevIdLookup;
  std::vector<uint8_t> DevIsImaginary;
  // Flat rows, DevCount x ScheduleLength.
  std::vector<float> DevAvailability_;
  std::vector<float> DevScheduledAvailability_;
  std::vector<float> DevScheduledFirstDayAvailability_;
  std::vector<int32_t> DevBusyCount_;
  // Per person, the days of the working row changed since the last reset: DirtyFirst_ .. DirtyLast_,
  // empty when DirtyFirst_ > DirtyLast_.
  std::vector<int32_t> DirtyFirst_;
  std::vector<int32_t> DirtyLast_;
  // Per person, a day before which the working row has no free hours (0 after a reset and after the
  // row was handed out writable); Schedule starts looking there.
  std::vector<int32_t> FirstFreeDay_;
  // Per person, one bit per day of the working row: set exactly when the day has free hours, so
  // that Schedule jumps over runs of full days a word at a time. FreeDayWords_ words per person.
  // FreeDaysStale_[p]: the row was handed out writable; its bits are rebuilt before the next use.
  std::vector<uint64_t> FreeDays_;
  std::vector<uint8_t> FreeDaysStale_;
  // The same bits of the planned rows, which a reset copies over the words of the changed days.
  std::vector<uint64_t> PlannedFreeDays_;
  size_t FreeDayWords_ = 0;
};

}  // namespace quillon
