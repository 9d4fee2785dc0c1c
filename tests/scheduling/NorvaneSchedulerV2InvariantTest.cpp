// Random portfolios over fixed seeds, each scheduled by the expected pass and by random passes and
// checked from the outside (support/ScheduleInvariants.h): day capacity, dependency order with
// offsets and hand-over days, recorded work against placed work, completion on the last day of
// work, ordered percentiles and collapsed estimates repeating the expected pass. A failing seed
// reports the smallest plan found that still fails. bench/schedule_invariants runs more seeds.

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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

// The smallest plan a failing seed prints reads back as the same plan, ready to be kept as a
// golden scenario.
TEST(SchedulerInvariantTest, PrintedPlansReadBackAsTheSamePlan) {
  for (uint64_t seed = kFirstSeed; seed < kFirstSeed + 20; ++seed) {
    const std::string text = WritePlanRecipe(MakeRandomPlanRecipe(seed));
    std::istringstream in(text);
    std::vector<TPlanTextLine> other;
    const TPlanRecipe read = ReadPlanRecipe(in, other);
    EXPECT_TRUE(other.empty()) << "seed " << seed;
    EXPECT_EQ(WritePlanRecipe(read), text.substr(text.find('\n') + 1).insert(0, "# seed 0\n")) << "seed " << seed;
  }
}

TEST(SchedulerInvariantTest, UnreadablePlanLinesAreNamed) {
  for (const std::string text : {"person X\nactivity A min lots person X\n", "activity A min 4 person Y\n",
                                 "person X\nactivity A min 4 person X\nlink A complete 0 B start 0\n",
                                 "person X\nactivity A min 4 person\n"}) {
    std::istringstream in(text);
    std::vector<TPlanTextLine> other;
    EXPECT_THROW(ReadPlanRecipe(in, other), std::runtime_error) << text;
  }
}

}  // namespace
}  // namespace quillon::test
