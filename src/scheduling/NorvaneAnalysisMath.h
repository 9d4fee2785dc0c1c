#pragma once

// The arithmetic of the schedule analyses, free of any scheduler state: percentile indexes, the
// work-day table, the scores that turn a test mean and the reference mean into an item's result,
// the worker count of a run and the iteration count of a mode. Pure functions; any thread.

#include <cstdint>
#include <span>
#include <vector>

#include "scheduling/NorvaneAnalysisItems.h"

namespace quillon {

// Iterations of one analysis run (reference and each test).
inline constexpr int32_t kNorvaneAnalysis_Iterations = 10000;
inline constexpr int32_t kNorvaneAnalysis_FastIterations = 2000;
int32_t NorvaneAnalysis_IterationCount(bool Fast);

// Progress notices of an analysis run, besides the index of each finished item (0, 1, ...):
// the reference run has finished; the run failed (always followed by the end notice); the run has
// ended (kNorvaneScheduler_ProgressDone, 999999).
inline constexpr float kNorvaneAnalysis_ProgressReferenceDone = -1.0F;
inline constexpr float kNorvaneAnalysis_ProgressFailed = -2.0F;

// The entries of a sorted array of n values at the 10th, 25th, 50th, 75th and 90th percentile:
// n div 10, n div 4, n div 2, n - n div 4, n - n div 10, each at most n - 1 (and 0 for n <= 0).
struct TNorvanePercentileIndexes {
  int32_t P10 = 0;
  int32_t P25 = 0;
  int32_t P50 = 0;
  int32_t P75 = 0;
  int32_t P90 = 0;
};
TNorvanePercentileIndexes NorvaneAnalysis_PercentileIndexes(int32_t n);

// Sorts the first Count values ascending in place and returns their five percentiles and their
// mean (sum / Count). Count 0 gives zeros. Count is clamped to the array's size.
TNorvaneAnalysis_SumStatistics NorvaneAnalysis_SumStatistics(std::vector<float>& Values, int32_t Count);

// The work-day table of a base schedule (hours per day index): entry d is the running sum over days
// 0..d of hours / 8, so it counts work days of 8 hours available from day 0 through the end of d.
std::vector<float> NorvaneAnalysis_BuildWorkDayTable(std::span<const float> BaseSchedule);

// Workers of a run: ProcessorCount - 2 when that is at least 3, otherwise 2.
int32_t NorvaneAnalysis_WorkerCount(int32_t ProcessorCount);
// The same for the processors of this machine.
int32_t NorvaneAnalysis_WorkerCount();

// Criticality score: TestMean - ReferenceMean, limited to [0, 1] (work days).
float NorvaneAnalysis_CriticalityScore(float TestMean, float ReferenceMean);
// Bottleneck score of a change of Days work days for an activity of ScheduledWork hours, with
// HoursPerDay hours in a work day: -HoursPerDay x Days / ScheduledWork when ScheduledWork >
// HoursPerDay; otherwise -Days when Days < -1, else 0.
float NorvaneAnalysis_BottleneckRatio(float Days, float ScheduledWork, float HoursPerDay);
// Key-person ratio: Days / ReferenceMean when ReferenceMean > 1, else 0.
float NorvaneAnalysis_KeyPersonRatio(float Days, float ReferenceMean);

}  // namespace quillon
