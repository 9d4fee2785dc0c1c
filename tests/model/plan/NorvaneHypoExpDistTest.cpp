/*
 * Checks the estimate functions of NorvaneHypoExpDist against worked numbers. Each suite is a
 * parameterised test whose cases carry a name, the inputs and the expected results. The quantile
 * function clamps a P70 below the minimum, while the excess and inverse functions work with the
 * signed span, and cases on both sides of the minimum hold that difference in place. The last
 * suite covers the exponential distribution function, including a mean of zero or less.
 */
#include "model/plan/NorvaneHypoExpDist.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

// The cases fill this struct by position, so the field order is also the order of the numbers in
// each case.
struct QuantileCase {
  std::string name;
  float min;
  float p70;
  // Expected value, then P10, P25, P50, P75, P90.
  float expected;
  float p10;
  float p25;
  float p50;
  float p75;
  float p90;
};

class NorvaneHypoExpDistQuantilesTest : public ::testing::TestWithParam<QuantileCase> {};

TEST_P(NorvaneHypoExpDistQuantilesTest, EveryValueIsMinPlusTheClampedSpanTimesItsFactor) {
  const QuantileCase& c = GetParam();
  // No case expects -1, so an output the function leaves unwritten fails its comparison.
  float p10 = -1, p25 = -1, p50 = -1, p75 = -1, p90 = -1;
  const float expected = NorvaneHypoExpDist_Quantiles(c.min, c.p70, p10, p25, p50, p75, p90);
  EXPECT_FLOAT_EQ(expected, c.expected);
  EXPECT_FLOAT_EQ(p10, c.p10);
  EXPECT_FLOAT_EQ(p25, c.p25);
  EXPECT_FLOAT_EQ(p50, c.p50);
  EXPECT_FLOAT_EQ(p75, c.p75);
  EXPECT_FLOAT_EQ(p90, c.p90);
}

// With min 10 and P70 22 the span is 12, so P10 is 10 + 12 x 0.0875107 = 11.0501284. With P70 8
// the span would be -2; it is clamped to 0 and every result is 10. Case names become part of the
// test names, so they must be unique within the suite and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, NorvaneHypoExpDistQuantilesTest,
    ::testing::Values(
        // The factors themselves: 0.0875107, 0.238944, 0.5757166, 0.8305835, 1.1514332, 1.9124892.
        QuantileCase{"UnitSpanGivesTheConstants", 0, 1, 0.8305835F, 0.0875107F, 0.238944F, 0.5757166F, 1.1514332F,
                     1.9124892F},
        // The activity default estimate 4/8: TimeLeft_Exp of a freshly read row is 4 + 4 x 0.8305835.
        QuantileCase{"DefaultEstimate4To8", 4, 8, 7.322334F, 4.3500428F, 4.955776F, 6.3028664F, 8.6057328F,
                     11.6499568F},
        QuantileCase{"Min10P70Of22", 10, 22, 19.967002F, 11.0501284F, 12.867328F, 16.9085992F, 23.8171984F,
                     32.9498704F},
        QuantileCase{"P70EqualToMinGivesMinEverywhere", 10, 10, 10, 10, 10, 10, 10, 10},
        QuantileCase{"P70BelowMinIsClampedToMin", 10, 8, 10, 10, 10, 10, 10, 10},
        QuantileCase{"ZeroEstimate", 0, 0, 0, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<QuantileCase>& info) { return info.param.name; });

// Shared by the three suites below: a and b are the first and second argument of the function
// under test, so their meaning changes with the suite.
struct ScalarCase {
  std::string name;
  float a;
  float b;
  float result;
};

class NorvaneHypoExpDistExcessTest : public ::testing::TestWithParam<ScalarCase> {};

// A P70 of 8 below a minimum of 10 gives (8 - 10) x 0.8305835 = -1.661167, where the quantile
// function would use a span of 0.
TEST_P(NorvaneHypoExpDistExcessTest, IsTheSpanTimesTheExpectedFactorUnclamped) {
  EXPECT_FLOAT_EQ(NorvaneHypoExpDist_ExcessFromP70(GetParam().a, GetParam().b), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cases, NorvaneHypoExpDistExcessTest,
                         ::testing::Values(ScalarCase{"Min10P70Of22", 10, 22, 9.967002F},
                                           ScalarCase{"EqualValuesGiveZero", 4, 4, 0},
                                           ScalarCase{"P70BelowMinGivesANegativeMean", 10, 8, -1.661167F}),
                         [](const ::testing::TestParamInfo<ScalarCase>& info) { return info.param.name; });

class NorvaneHypoExpDistP70FromExpectedTest : public ::testing::TestWithParam<ScalarCase> {};

// The inverse divides by the expected factor: (19.967002 - 10) / 0.8305835 = 12, so P70 is 10 + 12
// = 22.
TEST_P(NorvaneHypoExpDistP70FromExpectedTest, InvertsTheExpectedValue) {
  const ScalarCase& c = GetParam();
  EXPECT_FLOAT_EQ(NorvaneHypoExpDist_P70FromExpected(c.a, c.b), c.result);
  float p10, p25, p50, p75, p90;
  // The way back through the quantiles works just for a P70 at or above the minimum. An expected
  // value of 9 with minimum 10 gives P70 8.796027, which the quantile function clamps, returning
  // 10 instead of 9.
  if (c.result >= c.a) {
    EXPECT_NEAR(NorvaneHypoExpDist_Quantiles(c.a, c.result, p10, p25, p50, p75, p90), c.b, 1e-4);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NorvaneHypoExpDistP70FromExpectedTest,
                         ::testing::Values(ScalarCase{"Min10Expected19967", 10, 19.967002F, 22},
                                           ScalarCase{"ExpectedAtMinGivesMin", 4, 4, 4},
                                           ScalarCase{"ExpectedBelowMinIsNotClamped", 10, 9, 8.796027F}),
                         [](const ::testing::TestParamInfo<ScalarCase>& info) { return info.param.name; });

class NorvaneHypoExpDistExpCDFTest : public ::testing::TestWithParam<ScalarCase> {};

// The first argument is the mean, the second the point: 5 and 5 give 1 - exp(-1) = 0.63212056. A
// point of -5 gives 1 - e = -1.7182818, so results below 0 are expected for negative points.
TEST_P(NorvaneHypoExpDistExpCDFTest, IsOneMinusTheExponentialTailOrOneWithoutAMean) {
  EXPECT_FLOAT_EQ(NorvaneHypoExpDist_ExpCDF(GetParam().a, GetParam().b), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cases, NorvaneHypoExpDistExpCDFTest,
                         ::testing::Values(ScalarCase{"MeanFiveAtFive", 5, 5, 0.63212056F},
                                           ScalarCase{"AtZero", 2, 0, 0},
                                           ScalarCase{"ZeroMeanIsCertain", 0, 3, 1},
                                           ScalarCase{"NegativeMeanIsCertain", -1, -3, 1},
                                           ScalarCase{"NegativeXIsNotClamped", 5, -5, -1.7182818F}),
                         [](const ::testing::TestParamInfo<ScalarCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillon
