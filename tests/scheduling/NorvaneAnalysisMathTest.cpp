/*
 * Checks the arithmetic behind the analysis results with values small enough to work out by hand:
 * percentile positions, statistics of sums, work days, worker and iteration counts, scores and
 * their colours. The functions take plain numbers or vectors, so no plan or database is needed and
 * the tests can run in any order. Where many inputs share one rule, a table of named cases feeds a
 * single test body, and the name shows up in the test's output.
 */
#include "scheduling/NorvaneAnalysisMath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scheduling/NorvaneAnalysisColors.h"

namespace quillon {
namespace {

struct PercentileCase {
  std::string name;
  int32_t n;
  TNorvanePercentileIndexes expected;
};

class NorvaneAnalysisPercentileTest : public ::testing::TestWithParam<PercentileCase> {};

TEST_P(NorvaneAnalysisPercentileTest, TakesTheEntriesOfTheSortedIterations) {
  const PercentileCase& c = GetParam();
  const TNorvanePercentileIndexes p = NorvaneAnalysis_PercentileIndexes(c.n);
  EXPECT_EQ(p.P10, c.expected.P10);
  EXPECT_EQ(p.P25, c.expected.P25);
  EXPECT_EQ(p.P50, c.expected.P50);
  EXPECT_EQ(p.P75, c.expected.P75);
  EXPECT_EQ(p.P90, c.expected.P90);
}

// The lower indexes are the count times the percentage, cut to a whole number: 3 x 0.25 gives 0.
// The upper ones fit the count less the matching lower index, held at the last entry: 3 - 0 = 3
// becomes 2. A count of 0 also gives 0, which is no valid position in an empty array.
INSTANTIATE_TEST_SUITE_P(
    Iterations, NorvaneAnalysisPercentileTest,
    ::testing::Values(PercentileCase{"FullMode", 10000, {1000, 2500, 5000, 7500, 9000}},
                      PercentileCase{"FastMode", 2000, {200, 500, 1000, 1500, 1800}},
                      PercentileCase{"ThreeStayInsideTheArray", 3, {0, 0, 1, 2, 2}},
                      PercentileCase{"One", 1, {0, 0, 0, 0, 0}},
                      PercentileCase{"None", 0, {0, 0, 0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(NorvaneAnalysisMathTest, SumStatisticsSortTheRunIterationsOnly) {
  std::vector<float> sums{9, 1, 5, 3, 7, 0, 0};  // the last two iterations never ran
  const TNorvaneAnalysis_SumStatistics s = NorvaneAnalysis_SumStatistics(sums, 5);
  // The vector is sorted in place, but just its first five entries. Sorting all seven would bring
  // the two zeros to the front and shift each percentile.
  EXPECT_EQ((std::vector<float>{1, 3, 5, 7, 9, 0, 0}), sums);
  // 25 / 5 = 5; dividing by the vector's length of 7 would give about 3.57.
  EXPECT_FLOAT_EQ(s.Exp, 5);
  EXPECT_FLOAT_EQ(s.P10, 1);   // index 0
  EXPECT_FLOAT_EQ(s.P25, 3);   // index 1
  EXPECT_FLOAT_EQ(s.P50, 5);   // index 2
  // Cutting 5 x 0.75 = 3.75 would give index 3 and the value 7; counting from the top gives 9.
  EXPECT_FLOAT_EQ(s.P75, 9);   // index 5 - 1 = 4
  EXPECT_FLOAT_EQ(s.P90, 9);   // index 4
  std::vector<float> empty;
  // Ten iterations are claimed for an empty vector, so the function has to go by the real length
  // and return 0 instead of reading or dividing.
  EXPECT_FLOAT_EQ(NorvaneAnalysis_SumStatistics(empty, 10).Exp, 0);
}

TEST(NorvaneAnalysisMathTest, WorkDaysCountEightHourDaysThroughEachDay) {
  // Monday start: five days of 8 hours, a weekend, a Monday of 4 hours.
  const std::vector<float> base{8, 8, 8, 8, 8, 0, 0, 4, 8};
  const std::vector<float> table = NorvaneAnalysis_BuildWorkDayTable(base);
  ASSERT_EQ(table.size(), base.size());
  // Each entry is the sum of hours up to and including that day, divided by 8, so the first day
  // already counts as 1.
  EXPECT_FLOAT_EQ(table[0], 1);
  EXPECT_FLOAT_EQ(table[4], 5);
  // Days without hours keep the value before them, so the table never falls.
  EXPECT_FLOAT_EQ(table[6], 5);  // the first Sunday
  // The 4 hours add half a day: 44 / 8 = 5.5.
  EXPECT_FLOAT_EQ(table[7], 5.5);
  EXPECT_FLOAT_EQ(table[8], 6.5);
}

TEST(NorvaneAnalysisMathTest, WorkersAreTheProcessorsLessTwoButAtLeastTwo) {
  // Up to 4 processors the lower limit of 2 applies; 5 is the first count where subtracting two
  // gives more.
  const std::vector<std::pair<int32_t, int32_t>> cases{{0, 2}, {1, 2}, {2, 2}, {4, 2}, {5, 3}, {8, 6}, {16, 14}};
  for (const auto& [processors, workers] : cases) {
    SCOPED_TRACE(processors);
    EXPECT_EQ(NorvaneAnalysis_WorkerCount(processors), workers);
  }
  // Without an argument the result depends on the machine running the test, so just the lower
  // limit can be checked.
  EXPECT_GE(NorvaneAnalysis_WorkerCount(), 2);
}

TEST(NorvaneAnalysisMathTest, IterationCountsOfTheModes) {
  // The same counts as in the percentile cases FullMode and FastMode.
  EXPECT_EQ(NorvaneAnalysis_IterationCount(false), 10000);
  EXPECT_EQ(NorvaneAnalysis_IterationCount(true), 2000);
}

struct RatioCase {
  std::string name;
  float days;
  float scheduledWork;
  float expected;
};

class NorvaneAnalysisBottleneckRatioTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(NorvaneAnalysisBottleneckRatioTest, ScoresWorkDaysGainedPerWorkDayOfTheActivity) {
  const RatioCase& c = GetParam();
  EXPECT_FLOAT_EQ(NorvaneAnalysis_BottleneckRatio(c.days, c.scheduledWork, 8), c.expected);
}

// Negative days are a gain. Work of up to 8 hours counts as one day, and there a gain scores only
// above one day: -3 gives 3, but -1 gives 0. Longer work divides the gain by its days: 40 hours
// are 5 days, so -2 gives 2 / 5 = 0.4, and a loss of 1 over 2 days gives -0.5.
INSTANTIATE_TEST_SUITE_P(
    HoursPerDayEight, NorvaneAnalysisBottleneckRatioTest,
    ::testing::Values(RatioCase{"ShortActivityGainUnderADayScoresNothing", -0.5F, 4, 0},
                      RatioCase{"ShortActivityCountsAsOneDay", -3, 4, 3},
                      RatioCase{"LongActivityPerItsDays", -2, 40, 0.4F},
                      RatioCase{"ExactlyOneDayIsShort", -2, 8, 2},
                      RatioCase{"ExactlyOneDayGainIsNotCounted", -1, 8, 0},
                      RatioCase{"LongActivityLosingTimeScoresNegative", 1, 16, -0.5F}),
    [](const auto& info) { return info.param.name; });

TEST(NorvaneAnalysisMathTest, CriticalityScoreIsTheDelayCappedAtOneDay) {
  EXPECT_FLOAT_EQ(NorvaneAnalysis_CriticalityScore(10.25F, 10), 0.25F);
  EXPECT_FLOAT_EQ(NorvaneAnalysis_CriticalityScore(10, 10), 0);
  // Finishing earlier than the reference counts as no delay, not as a negative score.
  EXPECT_FLOAT_EQ(NorvaneAnalysis_CriticalityScore(9, 10), 0);
  EXPECT_FLOAT_EQ(NorvaneAnalysis_CriticalityScore(13, 10), 1);
}

TEST(NorvaneAnalysisMathTest, KeyPersonRatioIsRelativeToAReferenceAboveOneDay) {
  // -2 / 20 = -0.1; the sign is kept, unlike in the bottleneck ratio, where a gain is positive.
  EXPECT_FLOAT_EQ(NorvaneAnalysis_KeyPersonRatio(-2, 20), -0.1F);
  // A reference of exactly 1 still gives 0, so a tiny reference cannot blow the ratio up.
  EXPECT_FLOAT_EQ(NorvaneAnalysis_KeyPersonRatio(-0.5F, 1), 0);
  EXPECT_FLOAT_EQ(NorvaneAnalysis_KeyPersonRatio(-0.5F, 0.5F), 0);
}

struct ColorCase {
  std::string name;
  float value;
  uint32_t expected;
};

// The two suites share one case type but need a class each, because the test body and its table
// are tied together by the suite's name.
class NorvaneAnalysisCriticalityColorTest : public ::testing::TestWithParam<ColorCase> {};
class NorvaneAnalysisBottleneckColorTest : public ::testing::TestWithParam<ColorCase> {};

// Between 0 and 1 the hue moves evenly: 0.5 lies halfway between 0.669444 and 0.959722, at
// 0.814583. Negative and very large values have fixed colours outside the ramp.
TEST_P(NorvaneAnalysisCriticalityColorTest, RampsFromBlueToRed) {
  EXPECT_EQ(NorvaneAnalysis_CriticalityColor(GetParam().value), GetParam().expected);
}

TEST_P(NorvaneAnalysisBottleneckColorTest, RampsThroughTealGreenToRed) {
  EXPECT_EQ(NorvaneAnalysis_BottleneckColor(GetParam().value), GetParam().expected);
}

// Expected colours: hue, saturation 0.542 and lightness 0.496 converted by hand; alpha is
// trunc(255 x opacity).
INSTANTIATE_TEST_SUITE_P(
    Scores, NorvaneAnalysisCriticalityColorTest,
    ::testing::Values(ColorCase{"NoResultIsGrey", -1, 0xA0808080U},
                      ColorCase{"ZeroIsBlueAtAlpha127", 0, 0x7F3C3AC3U},         // hue 0.669444
                      ColorCase{"HalfIsPurple", 0.5F, 0x80B43AC3U},              // hue 0.814583
                      ColorCase{"OneIsRedAtAlpha128", 1, 0x80C33A5BU},           // hue 0.959722
                      ColorCase{"AboveHundredIsFixed", 101, 0xFFC3BA5BU}),
    [](const auto& info) { return info.param.name; });

// -1 and 0 share saturation 0.271, and -4 has four times that. The alpha values from 4 upwards fit
// an opacity of 0.5 + (value - 4) / 8, held at 1: 5 gives 0.625 and alpha 159, 8 gives 255, and 20
// stays there.
INSTANTIATE_TEST_SUITE_P(
    Scores, NorvaneAnalysisBottleneckColorTest,
    ::testing::Values(ColorCase{"NoResultIsGrey", -99, 0xA0808080U},
                      ColorCase{"FarBelowIsGrey", -150, 0xA0808080U},
                      ColorCase{"NegativeGrowsSaturated", -1, 0x7F5CA18FU},     // saturation 0.271
                      ColorCase{"SaturationIsNotCapped", -4, 0x7F00FDBCU},      // 1.084, clamped to 1
                      ColorCase{"ZeroIsPaleTeal", 0, 0x7F5CA18FU},
                      ColorCase{"QuarterIsGreener", 0.25F, 0x7F4BB273U},
                      ColorCase{"ThreeQuarters", 0.75F, 0x7F65C33AU},
                      ColorCase{"OneIsYellowGreen", 1, 0x7F82C33AU},            // hue 0.246
                      ColorCase{"TwoAndAHalf", 2.5F, 0x7FC3AA3AU},
                      ColorCase{"FourIsOrangeRed", 4, 0x7FC34F3AU},
                      ColorCase{"FiveIsRedAtOpacity0625", 5, 0x9FC33A3AU},
                      ColorCase{"EightIsOpaqueRed", 8, 0xFFC33A3AU},
                      ColorCase{"AboveEightStaysOpaque", 20, 0xFFC33A3AU}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillon
