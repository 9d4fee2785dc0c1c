// Random portfolios over fixed seeds, each scheduled by the expected pass and by random passes and
// checked from the outside (support/ScheduleInvariants.h): day capacity, dependency order with
// offsets and hand-over days, recorded work against placed work, completion on the last day of
// work, ordered percentiles and collapsed estimates repeating the expected pass. A failing seed
// reports the smallest plan found that still fails. bench/schedule_invariants runs more seeds.

#include <gtest/gtest.h>

#include "scheduling/support/ScheduleInvariants.h"

namespace quillon::test {
namespace {

constexpr uint64_t kFirstSeed = 1;
constexpr uint64_t kSeeds = 400;

TEST(SchedulerInvariantTest, RandomPortfoliosKeepEveryRuleInEveryPass) {
  TInvariantCounts counts;
  for (uint64_t seed = kFirstSeed; seed < kFirstSeed + kSeeds; ++seed) {
    const TInvariantResult result = CheckSeed(seed);
    counts.Add(result.Counts);
    for (const auto& violation : result.Violations) ADD_FAILURE() << violation;
  }
  // The plans reach what they are meant to cover.
  EXPECT_GT(counts.PersonDays, 1000);
  EXPECT_GT(counts.DependencyChecks, 1000);
  EXPECT_GT(counts.CompletedActivities, 500);
  EXPECT_GT(counts.FailedPlacements, 0);
  EXPECT_GT(counts.Imaginary, 0);
}

}  // namespace
}  // namespace quillon::test
