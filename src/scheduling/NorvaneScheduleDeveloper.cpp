#include "scheduling/NorvaneScheduleDeveloper.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "core/data/INorvanePersonsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "scheduling/NorvaneWorkSchedule.h"

namespace quillon {

namespace {

constexpr int32_t kClean = std::numeric_limits<int32_t>::max();

// The first day from Day on whose bit is set in Words (WordCount words); End when none is.
inline int32_t NextSetDay(const uint64_t* Words, size_t WordCount, int32_t Day, int32_t End) {
  if (Day >= End) return End;
  size_t w = static_cast<size_t>(Day) >> 6;
  uint64_t bits = Words[w] & (~uint64_t{0} << (Day & 63));
  while (bits == 0) {
    if (++w >= WordCount) return End;
    bits = Words[w];
  }
  // No bit beyond the last day is ever set.
  return static_cast<int32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
}

}  // namespace

TDevSchedInstance::TDevSchedInstance(std::shared_ptr<const INorvaneModelStore> DR, int32_t ScheduleLength,
                                     TDateTime StartDate)
    : DR(std::move(DR)), ScheduleLength(std::max(ScheduleLength, 0)), StartDate(StartDate) {
  if (this->DR) {
    for (const std::shared_ptr<INorvanePersonsItem>& person : this->DR->GetPersonsList()) {
      if (person && person->GetDeveloper()) DevIdLookup.push_back(person);
    }
  }
  DevCount = static_cast<int32_t>(DevIdLookup.size());
  DevIsImaginary.reserve(DevIdLookup.size());
  for (const std::shared_ptr<INorvanePersonsItem>& person : DevIdLookup) {
    DevIsImaginary.push_back(person->GetImaginary() ? 1 : 0);
  }
  const size_t cells = static_cast<size_t>(DevCount) * static_cast<size_t>(this->ScheduleLength);
  BaseSchedule.assign(static_cast<size_t>(this->ScheduleLength), 0.0F);
  DevAvailability_.assign(cells, 0.0F);
  DevScheduledAvailability_.assign(cells, 0.0F);
  DevScheduledFirstDayAvailability_.assign(static_cast<size_t>(DevCount), 0.0F);
  DevBusyCount_.assign(cells, 0);
  DevScheduleError.assign(static_cast<size_t>(DevCount), 0);
  DirtyFirst_.assign(static_cast<size_t>(DevCount), kClean);
  DirtyLast_.assign(static_cast<size_t>(DevCount), -1);
  FirstFreeDay_.assign(static_cast<size_t>(DevCount), 0);
  FreeDayWords_ = (static_cast<size_t>(this->ScheduleLength) + 63) / 64;
  FreeDays_.assign(static_cast<size_t>(DevCount) * FreeDayWords_, 0);
  PlannedFreeDays_.assign(static_cast<size_t>(DevCount) * FreeDayWords_, 0);
  FreeDaysStale_.assign(static_cast<size_t>(DevCount), 0);
}

void TDevSchedInstance::MakeBaseSchedule() {
  if (!DR) return;
  NorvaneWorkSchedule_BuildBaseSchedule(*DR, ScheduleLength, BaseSchedule, StartDate);
  for (int32_t p = 0; p < DevCount; ++p) {
    const std::span<float> row = Row(DevScheduledAvailability_, p);
    NorvaneWorkSchedule_BuildPersonSchedule(*DR, ScheduleLength, BaseSchedule, DevIdLookup[p]->GetPersonID(), row,
                                            StartDate);
    DevScheduledFirstDayAvailability_[p] = ScheduleLength > 0 ? row[0] : 0.0F;
    RefreshFreeDays(PlannedFreeDays_, DevScheduledAvailability_, p);
    // The planned row changed: the next reset copies all of it.
    MarkWholeRowDirty(p);
  }
}

void TDevSchedInstance::ResetDevSchedules() {
  if (ScheduleLength == 0) return;
  const auto length = static_cast<size_t>(ScheduleLength);
  for (int32_t p = 0; p < DevCount; ++p) {
    const size_t rowStart = static_cast<size_t>(p) * length;
    const double firstDay = static_cast<double>(DevScheduledFirstDayAvailability_[p]) - RemoveTimeFirstDay;
    DevScheduledAvailability_[rowStart] = static_cast<float>(std::max(0.0, firstDay));
    DevAvailability_[rowStart] = DevScheduledAvailability_[rowStart];
    const int32_t first = std::max(DirtyFirst_[p], 1);
    const int32_t last = DirtyLast_[p];
    if (first <= last) {
      std::memcpy(&DevAvailability_[rowStart + static_cast<size_t>(first)],
                  &DevScheduledAvailability_[rowStart + static_cast<size_t>(first)],
                  static_cast<size_t>(last - first + 1) * sizeof(float));
    }
    // The working row equals the planned row again, and so do their bits: only the words of day 0
    // and of the changed days can differ.
    uint64_t* const planned = PlannedFreeDays_.data() + static_cast<size_t>(p) * FreeDayWords_;
    uint64_t* const working = FreeDays_.data() + static_cast<size_t>(p) * FreeDayWords_;
    planned[0] = DevScheduledAvailability_[rowStart] > 0 ? (planned[0] | 1U) : (planned[0] & ~uint64_t{1});
    working[0] = planned[0];
    if (first <= last) {
      const size_t firstWord = static_cast<size_t>(first) >> 6;
      const size_t lastWord = static_cast<size_t>(last) >> 6;
      std::memcpy(working + firstWord, planned + firstWord, (lastWord - firstWord + 1) * sizeof(uint64_t));
    }
    FreeDaysStale_[p] = 0;
    DirtyFirst_[p] = kClean;
    DirtyLast_[p] = -1;
  }
  std::fill(FirstFreeDay_.begin(), FirstFreeDay_.end(), 0);
}

void TDevSchedInstance::CopyPassStateFrom(const TDevSchedInstance& Other) {
  if (Other.DevCount != DevCount || Other.ScheduleLength != ScheduleLength || Other.FreeDayWords_ != FreeDayWords_) {
    throw std::invalid_argument("TDevSchedInstance::CopyPassStateFrom: schedules of different shape");
  }
  if (ScheduleLength > 0) {
    const auto length = static_cast<size_t>(ScheduleLength);
    for (int32_t p = 0; p < DevCount; ++p) {
      const size_t rowStart = static_cast<size_t>(p) * length;
      const size_t wordStart = static_cast<size_t>(p) * FreeDayWords_;
      DevAvailability_[rowStart] = Other.DevAvailability_[rowStart];
      FreeDays_[wordStart] = Other.FreeDays_[wordStart];
      const int32_t first = std::min(DirtyFirst_[p], Other.DirtyFirst_[p]);
      const int32_t last = std::max(DirtyLast_[p], Other.DirtyLast_[p]);
      if (first > last) continue;
      std::memcpy(&DevAvailability_[rowStart + static_cast<size_t>(first)], &Other.DevAvailability_[rowStart + static_cast<size_t>(first)],
                  static_cast<size_t>(last - first + 1) * sizeof(float));
      const size_t firstWord = static_cast<size_t>(first) >> 6;
      const size_t lastWord = static_cast<size_t>(last) >> 6;
      std::memcpy(&FreeDays_[wordStart + firstWord], &Other.FreeDays_[wordStart + firstWord],
                  (lastWord - firstWord + 1) * sizeof(uint64_t));
    }
  }
  DirtyFirst_ = Other.DirtyFirst_;
  DirtyLast_ = Other.DirtyLast_;
  FirstFreeDay_ = Other.FirstFreeDay_;
  FreeDaysStale_ = Other.FreeDaysStale_;
  DevScheduleError = Other.DevScheduleError;
}

void TDevSchedInstance::ResetBusyCounts() {
  std::fill(DevBusyCount_.begin(), DevBusyCount_.end(), 0);
  DevBusySimCount = 0;
}

int32_t TDevSchedInstance::FindDevIndex(int32_t PersonId) const {
  for (int32_t p = 0; p < DevCount; ++p) {
    if (DevIdLookup[p]->GetPersonID() == PersonId) return p;
  }
  return -1;
}

int32_t TDevSchedInstance::Schedule(float Hours, int32_t StartDay, int32_t DevIndex, int32_t ActId) {
  float hoursOnDay = 0;
  return Schedule(Hours, StartDay, DevIndex, ActId, hoursOnDay);
}

int32_t TDevSchedInstance::Schedule(float Hours, int32_t StartDay, int32_t DevIndex, int32_t ActId,
                                    float& HoursOnDay) {
  if (!(Hours > 0)) return StartDay;
  if (DevIndex < 0 || DevIndex >= DevCount) return -1;
  const size_t rowStart = static_cast<size_t>(DevIndex) * static_cast<size_t>(ScheduleLength);
  float* const free = DevAvailability_.data() + rowStart;
  int32_t* const busy = DevBusyCount_.data() + rowStart;
  const bool imaginary = DevIsImaginary[DevIndex] != 0;
  if (FreeDaysStale_[DevIndex] != 0) {
    RefreshFreeDays(FreeDays_, DevAvailability_, DevIndex);
    FreeDaysStale_[DevIndex] = 0;
  }
  uint64_t* const freeDays = FreeDays_.data() + static_cast<size_t>(DevIndex) * FreeDayWords_;
  const int32_t devId = StoreFuture ? DevIdLookup[DevIndex]->GetPersonID() : 0;
  const size_t futureBefore = Future.size();
  float h = Hours;
  const int32_t first = std::max(StartDay, 0);
  // An imaginary person's day is not used up by other work, but this activity's own hours on its
  // first day are already taken (a normal person's free hours already show them).
  const float ownOnFirstDay = imaginary ? std::max(HoursOnDay, 0.0F) : 0.0F;
  // The days before the person's first day with free hours give nothing (an imaginary person's
  // hours are never used up).
  int32_t d = imaginary ? first : std::max(first, FirstFreeDay_[DevIndex]);
  int32_t consumedFirst = kClean;
  int32_t consumedLast = -1;
  int32_t answer = -1;
  float placedOnAnswerDay = 0;
  // Only the days with free hours are visited; the others would give nothing.
  const int32_t length = ScheduleLength;
  const size_t words = FreeDayWords_;
  const bool storeFuture = StoreFuture;
  if (!imaginary) {
    // A day's bit is set only while it has free hours, and the person's own hours on the first day
    // already show in them. The days come from a copy of each word of bits, so that finding the next
    // free day does not wait for the hours of the day before (what is used up is cleared in the row's
    // bits as well).
    const int32_t from = d;
    d = length;  // where the search ends when the horizon ends first
    if (from < length) {
      size_t w = static_cast<size_t>(from) >> 6;
      uint64_t bits = freeDays[w] & (~uint64_t{0} << (from & 63));
      for (;;) {
        if (bits == 0) {
          if (++w >= words) break;
          bits = freeDays[w];
          continue;
        }
        const int32_t day = static_cast<int32_t>(w * 64) + std::countr_zero(bits);
        bits &= bits - 1;
        const float f = free[day];
        if (consumedLast < 0) consumedFirst = day;
        consumedLast = day;
        if (h > f) {
          h -= f;
          if (storeFuture) AddFutureEntry(devId, ActId, StartDate + day, f);
          free[day] = 0;
          freeDays[w] &= ~(uint64_t{1} << (day & 63));
          ++busy[day];
          continue;
        }
        const float rest = f - h;
        free[day] = rest;
        if (storeFuture) AddFutureEntry(devId, ActId, StartDate + day, h);
        if (!(rest > 0)) freeDays[w] &= ~(uint64_t{1} << (day & 63));
        if (rest == 0) ++busy[day];
        answer = day;
        placedOnAnswerDay = h;
        d = day + 1;
        break;
      }
    }
  } else {
    // An imaginary person's hours are never used up; every day it works counts as busy.
    for (d = NextSetDay(freeDays, words, d, length); d < length; d = NextSetDay(freeDays, words, d + 1, length)) {
      const float f = d == first ? free[d] - ownOnFirstDay : free[d];
      if (!(f > 0)) continue;
      ++busy[d];
      if (h > f) {
        h -= f;
        if (storeFuture) AddFutureEntry(devId, ActId, StartDate + d, f);
        continue;
      }
      if (storeFuture) AddFutureEntry(devId, ActId, StartDate + d, h);
      answer = d;
      placedOnAnswerDay = h;
      ++d;
      break;
    }
  }
  if (consumedFirst <= consumedLast) {
    DirtyFirst_[DevIndex] = std::min(DirtyFirst_[DevIndex], consumedFirst);
    DirtyLast_[DevIndex] = std::max(DirtyLast_[DevIndex], consumedLast);
  }
  if (!imaginary && first <= FirstFreeDay_[DevIndex]) {
    // The search began at the first free day: every day up to the first one used (or, when none
    // was, up to where the search ended) had no free hours.
    int32_t& firstFree = FirstFreeDay_[DevIndex];
    firstFree = consumedFirst <= consumedLast ? consumedFirst : d;
    firstFree = NextFreeDay(DevIndex, firstFree);
  }
  if (answer < 0) {
    // Nothing of a failed placement counts as placed work.
    Future.resize(futureBefore);
    return -1;
  }
  HoursOnDay = answer == first ? HoursOnDay + placedOnAnswerDay : placedOnAnswerDay;
  return answer;
}

int32_t TDevSchedInstance::WhenWouldItBeDone(int32_t StartDay, int32_t DevIndex, float Hours) const {
  if (!(Hours > 0)) return StartDay;
  if (DevIndex < 0 || DevIndex >= DevCount) return -1;
  const float* const free = DevAvailability_.data() + static_cast<size_t>(DevIndex) * static_cast<size_t>(ScheduleLength);
  float sum = 0;
  for (int32_t d = std::max(StartDay, 0); d < ScheduleLength; ++d) {
    sum += free[d];
    if (sum >= Hours) return d;
  }
  return -1;
}

int32_t TDevSchedInstance::WhenWouldItBeDoneUnassigned(float Hours, int32_t StartDay) const {
  if (Hours == 0) return StartDay;
  if (!(Hours > 0)) return -1;
  float sum = 0;
  for (int32_t d = std::max(StartDay, 0); d < ScheduleLength; ++d) {
    sum += BaseSchedule[static_cast<size_t>(d)];
    if (sum >= Hours) return d;
  }
  return -1;
}

void TDevSchedInstance::AddFutureEntry(int32_t DevId, int32_t ActId, TDateTime Date, float Time) {
  Future.push_back(TDevScheduleFutureEntry{DevId, ActId, Date, Time});
}

void TDevSchedInstance::AddBusyCounts(const TDevSchedInstance& Other) {
  if (Other.DevCount != DevCount || Other.ScheduleLength != ScheduleLength) {
    throw std::invalid_argument("TDevSchedInstance::AddBusyCounts: schedules of different shape");
  }
  for (size_t i = 0; i < DevBusyCount_.size(); ++i) DevBusyCount_[i] += Other.DevBusyCount_[i];
}

std::span<float> TDevSchedInstance::WritableDevAvailability(int32_t DevIndex) {
  MarkWholeRowDirty(DevIndex);
  FirstFreeDay_[DevIndex] = 0;
  FreeDaysStale_[DevIndex] = 1;
  return Row(DevAvailability_, DevIndex);
}

int32_t TDevSchedInstance::NextFreeDay(int32_t DevIndex, int32_t Day) const {
  return NextSetDay(FreeDays_.data() + static_cast<size_t>(DevIndex) * FreeDayWords_, FreeDayWords_, Day, ScheduleLength);
}

void TDevSchedInstance::RefreshFreeDays(std::vector<uint64_t>& Bits, const std::vector<float>& Row, int32_t DevIndex) {
  const float* const hours = Row.data() + static_cast<size_t>(DevIndex) * static_cast<size_t>(ScheduleLength);
  uint64_t* const words = Bits.data() + static_cast<size_t>(DevIndex) * FreeDayWords_;
  for (size_t w = 0; w < FreeDayWords_; ++w) {
    const size_t begin = w * 64;
    const size_t end = std::min(begin + 64, static_cast<size_t>(ScheduleLength));
    uint64_t word = 0;
    for (size_t d = begin; d < end; ++d) word |= static_cast<uint64_t>(hours[d] > 0) << (d - begin);
    words[w] = word;
  }
}

void TDevSchedInstance::MarkWholeRowDirty(int32_t DevIndex) {
  DirtyFirst_[DevIndex] = 0;
  DirtyLast_[DevIndex] = ScheduleLength - 1;
}

}  // namespace quillon
