/*
 * Reduces per-iteration sums and pairs of means to the percentiles, ratios and scores of an
 * analysis.
 */
#include "scheduling/NorvaneAnalysisMath.h"

#include <algorithm>
#include <thread>

namespace quillon {

int32_t NorvaneAnalysis_IterationCount(bool Fast) {
  return Fast ? kNorvaneAnalysis_FastIterations : kNorvaneAnalysis_Iterations;
}

TNorvanePercentileIndexes NorvaneAnalysis_PercentileIndexes(int32_t n) {
  if (n <= 0) return {};
  // The limit matters for small n: n = 1 makes the last two expressions 1, which becomes 0, while
  // n = 10 gives 1, 2, 5, 8 and 9.
  const auto limit = [n](int32_t index) { return std::clamp(index, 0, n - 1); };
  return {limit(n / 10), limit(n / 4), limit(n / 2), limit(n - n / 4), limit(n - n / 10)};
}

TNorvaneAnalysis_SumStatistics NorvaneAnalysis_SumStatistics(std::vector<float>& Values, int32_t Count) {
  const int32_t n = std::clamp(Count, 0, static_cast<int32_t>(Values.size()));
  if (n == 0) return {};
  std::sort(Values.begin(), Values.begin() + n);
  // Summed in double and narrowed once at the end, so rounding does not build up over thousands of
  // values.
  double sum = 0;
  for (int32_t i = 0; i < n; ++i) sum += Values[static_cast<size_t>(i)];
  const TNorvanePercentileIndexes p = NorvaneAnalysis_PercentileIndexes(n);
  const auto at = [&Values](int32_t i) { return Values[static_cast<size_t>(i)]; };
  return {at(p.P10), at(p.P25), at(p.P50), at(p.P75), at(p.P90), static_cast<float>(sum / n)};
}

std::vector<float> NorvaneAnalysis_BuildWorkDayTable(std::span<const float> BaseSchedule) {
  std::vector<float> table(BaseSchedule.size());
  double sum = 0;
  for (size_t d = 0; d < BaseSchedule.size(); ++d) {
    // Hours of 8, 8 and 4 give the entries 1, 2 and 2.5.
    sum += static_cast<double>(BaseSchedule[d]) * 0.125;
    table[d] = static_cast<float>(sum);
  }
  return table;
}

int32_t NorvaneAnalysis_WorkerCount(int32_t ProcessorCount) {
  const int32_t n = ProcessorCount - 2;
  return n >= 3 ? n : 2;
}

int32_t NorvaneAnalysis_WorkerCount() {
  // hardware_concurrency may return 0 when the count is unknown; 0 - 2 is below 3, so the run
  // still gets 2 workers.
  return NorvaneAnalysis_WorkerCount(static_cast<int32_t>(std::thread::hardware_concurrency()));
}

float NorvaneAnalysis_CriticalityScore(float TestMean, float ReferenceMean) {
  return std::clamp(TestMean - ReferenceMean, 0.0F, 1.0F);
}

float NorvaneAnalysis_BottleneckRatio(float Days, float ScheduledWork, float HoursPerDay) {
  // A change of -2 days on 40 hours at 8 hours a day scores -8 x -2 / 40 = 0.4.
  if (ScheduledWork > HoursPerDay) return -HoursPerDay * Days / ScheduledWork;
  return Days < -1 ? -Days : 0.0F;
}

float NorvaneAnalysis_KeyPersonRatio(float Days, float ReferenceMean) {
  return ReferenceMean > 1 ? Days / ReferenceMean : 0.0F;
}

}  // namespace quillon
