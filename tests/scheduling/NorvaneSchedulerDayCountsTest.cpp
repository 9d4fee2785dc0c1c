#include "scheduling/NorvaneSchedulerDayCounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quillon {
namespace {

constexpr int32_t kPlanLength = 60;
constexpr int32_t kFarDay = 100000;  // a failed priority point's day, outside the plan

// Days of one entry, in the order a run meets them.
struct DayCountCase {
  std::string Name;
  std::vector<int32_t> First;   // counted by one worker
  std::vector<int32_t> Second;  // counted by another, merged after the first
};

class DayCountsTest : public ::testing::TestWithParam<DayCountCase> {};

// The counts must answer exactly as the sorted days of all passes would.
TEST_P(DayCountsTest, CountsAnswerAsTheSortedDays) {
  const DayCountCase& c = GetParam();
  TNorvaneSchedulerDayCounts first(2, kPlanLength);
  TNorvaneSchedulerDayCounts second(2, kPlanLength);
  for (const int32_t day : c.First) first.Add(1, day);
  for (const int32_t day : c.Second) second.Add(1, day);
  TNorvaneSchedulerDayCounts run(2, kPlanLength);
  run.AddAll(first);
  run.AddAll(second);

  std::vector<int32_t> sorted = c.First;
  sorted.insert(sorted.end(), c.Second.begin(), c.Second.end());
  std::sort(sorted.begin(), sorted.end());
  ASSERT_EQ(run.Size(1), static_cast<int64_t>(sorted.size()));
  EXPECT_EQ(run.Size(0), 0);
  EXPECT_EQ(run.Smallest(0), INT32_MAX);
  if (sorted.empty()) return;
  EXPECT_EQ(run.Smallest(1), sorted.front());
  std::vector<int32_t> positions(sorted.size());
  for (size_t k = 0; k < positions.size(); ++k) positions[k] = static_cast<int32_t>(k);
  std::vector<int32_t> days(sorted.size());
  run.DaysAt(1, positions.data(), static_cast<int32_t>(positions.size()), days.data());
  EXPECT_EQ(days, sorted);
  for (const int32_t day : {-2, -1, 0, 1, 7, 29, 30, 31, kPlanLength, kPlanLength + 1, kFarDay - 1, kFarDay}) {
    const auto expected = std::upper_bound(sorted.begin(), sorted.end(), day) - sorted.begin();
    EXPECT_EQ(run.NotAbove(1, day), expected) << "day " << day;
  }
}

// A worker counts its passes in batches, entry by entry: the counts must answer exactly as when
// each pass's days are counted one by one. Three entries, each meeting the case's days in its own
// order, in batches of up to four passes, the last one short.
TEST_P(DayCountsTest, BatchesOfPassesCountAsSingleDays) {
  const DayCountCase& c = GetParam();
  std::vector<int32_t> days = c.First;
  days.insert(days.end(), c.Second.begin(), c.Second.end());
  constexpr int32_t kEntries = 3;
  constexpr int32_t kBatch = 4;
  const auto passes = static_cast<int32_t>(days.size());
  std::vector<int32_t> rows;  // a row of kEntries days per pass
  TNorvaneSchedulerDayCounts single(kEntries, kPlanLength);
  for (int32_t k = 0; k < passes; ++k) {
    for (int32_t e = 0; e < kEntries; ++e) {
      const int32_t day = days[static_cast<size_t>((k + 5 * e) % passes)];
      rows.push_back(day);
      single.Add(e, day);
    }
  }
  TNorvaneSchedulerDayCounts batched(kEntries, kPlanLength);
  for (int32_t k = 0; k < passes; k += kBatch) {
    batched.AddPasses(rows.data() + static_cast<size_t>(k) * kEntries, std::min(kBatch, passes - k), kEntries);
  }
  for (int32_t e = 0; e < kEntries; ++e) {
    SCOPED_TRACE("entry " + std::to_string(e));
    ASSERT_EQ(batched.Size(e), single.Size(e));
    EXPECT_EQ(batched.Smallest(e), single.Smallest(e));
    std::vector<int32_t> positions(static_cast<size_t>(passes));
    for (int32_t k = 0; k < passes; ++k) positions[static_cast<size_t>(k)] = k;
    std::vector<int32_t> batchedDays(positions.size());
    std::vector<int32_t> singleDays(positions.size());
    batched.DaysAt(e, positions.data(), passes, batchedDays.data());
    single.DaysAt(e, positions.data(), passes, singleDays.data());
    EXPECT_EQ(batchedDays, singleDays);
    for (const int32_t day : {-2, -1, 0, 12, 13, 30, kPlanLength, kFarDay}) {
      EXPECT_EQ(batched.NotAbove(e, day), single.NotAbove(e, day)) << "day " << day;
    }
  }
}

std::vector<int32_t> RandomDays(uint32_t Seed, int32_t Count, int32_t Low, int32_t High) {
  std::mt19937 random(Seed);
  std::uniform_int_distribution<int32_t> day(Low, High);
  std::vector<int32_t> days;
  for (int32_t k = 0; k < Count; ++k) days.push_back(k % 37 == 5 ? kFarDay : day(random));
  return days;
}

// Each {day, n}: the day n times.
std::vector<int32_t> Repeated(const std::vector<std::pair<int32_t, int32_t>>& Blocks) {
  std::vector<int32_t> days;
  for (const auto& [day, n] : Blocks) days.insert(days.end(), static_cast<size_t>(n), day);
  return days;
}

INSTANTIATE_TEST_SUITE_P(
    Days, DayCountsTest,
    ::testing::Values(
        DayCountCase{"NoDays", {}, {}},
        DayCountCase{"OneDayOnly", {12, 12, 12}, {12}},
        // The window grows downwards and upwards, to the plan's first (-1) and last day.
        DayCountCase{"WindowGrowsBothWays", {30, 29, 31, 10, 50, -1, kPlanLength}, {0, 59, 30}},
        DayCountCase{"NotNeededAndFailedPasses", {-1, -1, kFarDay, 5, -1}, {kFarDay, 6, -1}},
        // The second worker's days lie wholly outside the window of the first.
        DayCountCase{"DisjointWindows", {3, 4, 5, 4}, {40, 41, 45}},
        DayCountCase{"ManyPasses", RandomDays(7, 800, -1, kPlanLength), RandomDays(8, 900, 20, 40)},
        // Counts past a byte, in one worker and only when the workers' counts are added.
        DayCountCase{"OneDayInManyPasses", Repeated({{12, 600}, {-1, 300}, {13, 200}}), Repeated({{12, 500}, {13, 100}})}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace quillon
