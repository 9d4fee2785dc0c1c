/*
 * Checks how a typed estimate becomes two numbers of hours, min and p70. The text is split into
 * numbers, operators and units, whose hours are added up; a colon separates the two values, and a
 * leading "e" gives an expected value from which both are derived. TextToEstimate writes through
 * its reference parameters and returns whether the text was valid. A false result does not mean
 * that nothing was written, so every case checks both numbers as well as the result.
 */
#include "widgets/text/NorvaneTextToEstimate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillon {
namespace {

// Values that no case expects as a result, and different from each other, so that an output left
// alone or swapped with the other is noticed.
constexpr float kMinBefore = -7;
constexpr float kP70Before = -9;

struct EstimateCase {
  const char* name;
  const char* text;
  // Decides only where a lone value goes; with a pair it has no effect.
  bool singleValueIsP70;
  // For "e" texts, min is the expected value divided by (ratio - 1) * 0.8305835 + 1, where the
  // ratio is 2 unless given. "e10" gives 10 / 1.8305835 = 5.4627, and "E 1d*3" gives 8 / 2.661167
  // = 3.0062.
  std::optional<float> min;  // nullopt: left unchanged
  // With a factor, this is min times the factor. A factor below one is taken as an addition to
  // one, so "4:*0.5" gives 4 * 1.5 = 6, the same as "4:*1.5". The ratio of an "e" text follows the
  // same rule.
  std::optional<float> p70;
  // The limit on size applies to a number as read, before its unit: "1e9 w" passes and gives 4e10
  // hours, while "2e9" is refused and 0 is written.
  bool valid;
};

class TextToEstimateTest : public testing::TestWithParam<EstimateCase> {};

TEST_P(TextToEstimateTest, WritesMinAndP70) {
  const EstimateCase& c = GetParam();
  float min = kMinBefore, p70 = kP70Before;
  EXPECT_EQ(TextToEstimate(c.text, min, p70, c.singleValueIsP70), c.valid);
  // The tolerance covers expected values rounded to four decimals. A result that is not a number
  // fails this check too, since no comparison with it holds.
  EXPECT_NEAR(min, c.min.value_or(kMinBefore), 5e-4);
  EXPECT_NEAR(p70, c.p70.value_or(kP70Before), 5e-4);
}

const std::nullopt_t kUnchanged = std::nullopt;

// A day counts 8 hours and a week 40, so "1w 2d 3h" is 40 + 16 + 3 = 59. Reading stops at the
// first word that makes no sense, and the sum so far is still written: "2 d h" gives 16 and "3 x"
// gives 3, both invalid. A word glued together like "3x" is unreadable as a whole and leaves 0. An
// empty first part writes nothing, whereas an empty second part is valid and leaves only p70
// alone.
INSTANTIATE_TEST_SUITE_P(
    Examples, TextToEstimateTest,
    testing::Values(
        EstimateCase{"SingleValueIsMin", "8", false, 8, kUnchanged, true},
        EstimateCase{"SingleValueIsP70", "8", true, kUnchanged, 8, true},
        EstimateCase{"DayToWeekPair", "1d:1w", false, 8, 40, true},
        EstimateCase{"PairIgnoresSingleValueFlag", "1d:1w", true, 8, 40, true},
        EstimateCase{"SpacedPair", "2d 4h : 1w", true, 20, 40, true},
        EstimateCase{"UnitsAdded", "1w 2d 3h", false, 59, kUnchanged, true},
        EstimateCase{"GluedMinus", "2-1", false, 1, kUnchanged, true},
        EstimateCase{"SpacedMinus", "2 - 1", false, 1, kUnchanged, true},
        EstimateCase{"DecimalCommaDays", "1,5 d", false, 12, kUnchanged, true},
        EstimateCase{"NumbersOneAfterAnother", "2 3", false, 5, kUnchanged, true},
        EstimateCase{"LoneNegativeNumber", "-1", false, -1, kUnchanged, true},
        EstimateCase{"FactorAboveOne", "4:*1.5", false, 4, 6, true},
        EstimateCase{"FactorBelowOne", "4:*0.5", true, 4, 6, true},
        EstimateCase{"FactorWithCommaInvalid", "4:*1,5", false, 4, kUnchanged, false},
        EstimateCase{"ExpectedValue", "e10", false, 5.4627f, 10.9255f, true},
        EstimateCase{"ExpectedWithRatio", "E 1d*3", true, 3.0062f, 9.0186f, true},
        EstimateCase{"ExpectedRatioBelowOne", "e10*0.5", false, 10 / (0.5f * 0.8305835f + 1),
                     1.5f * 10 / (0.5f * 0.8305835f + 1), true},
        EstimateCase{"ExpectedTakesNoPair", "e10:20", false, 5.4627f, 10.9255f, false},
        EstimateCase{"ExpectedUnreadableRatio", "e10*x", false, kUnchanged, kUnchanged, false},
        EstimateCase{"EmptySecondPart", "5:", false, 5, kUnchanged, true},
        EstimateCase{"PartsAfterSecondIgnored", "1:2:x", false, 1, 2, true},
        EstimateCase{"EmptyFirstPart", ":5,", false, kUnchanged, kUnchanged, false},
        EstimateCase{"EmptyText", "", true, kUnchanged, kUnchanged, false},
        EstimateCase{"LeadingMinusWord", "- 1", false, 0, kUnchanged, false},
        EstimateCase{"LeadingPlus", "+3", false, 0, kUnchanged, false},
        EstimateCase{"UnitWithoutNumber", "d", false, 0, kUnchanged, false},
        EstimateCase{"UnitAfterUnit", "2 d h", false, 16, kUnchanged, false},
        EstimateCase{"UnitAfterOperator", "2 + d", false, 2, kUnchanged, false},
        EstimateCase{"PartlyReadWord", "3 x", false, 3, kUnchanged, false},
        EstimateCase{"GluedWord", "3x", false, 0, kUnchanged, false},
        EstimateCase{"UpperCaseUnit", "5D", false, 0, kUnchanged, false},
        EstimateCase{"UpperCaseHour", "5 H", false, 5, kUnchanged, false},
        EstimateCase{"InvalidSecondPart", "1:2 x", false, 1, 2, false}),
    [](const testing::TestParamInfo<EstimateCase>& info) { return info.param.name; });

// Numbers no plan can be scheduled with (beyond a billion hours, or overflowing single precision
// through a unit, a sum or a factor) are refused like any unreadable word: nothing infinite or
// not-a-number is ever written.
INSTANTIATE_TEST_SUITE_P(
    UnschedulableNumbers, TextToEstimateTest,
    testing::Values(
        EstimateCase{"LargestNumberRead", "1e9", false, 1e9f, kUnchanged, true},
        EstimateCase{"LargestNumberInWeeks", "1e9 w", false, 4e10f, kUnchanged, true},
        EstimateCase{"BeyondSinglePrecision", "1e39", false, 0, kUnchanged, false},
        EstimateCase{"BeyondABillionHours", "2e9", true, kUnchanged, 0, false},
        EstimateCase{"NegativeBeyondSinglePrecision", "-1e39", false, 0, kUnchanged, false},
        EstimateCase{"InfinityMinusInfinity", "1e39-1e39", false, 0, kUnchanged, false},
        EstimateCase{"PartReadBeforeTheHugeNumber", "3 1e39", false, 3, kUnchanged, false},
        EstimateCase{"UnitOverflowsSinglePrecision", "1e38 w", false, 0, kUnchanged, false},
        EstimateCase{"HugeFactorTimesZero", "0:*1e39", false, 0, kUnchanged, false},
        EstimateCase{"HugeFactor", "1:*1e30", false, 1, kUnchanged, false},
        EstimateCase{"HugeSecondPart", "1:1e39", false, 1, 0, false},
        EstimateCase{"HugeExpectedValue", "e1e39", false, kUnchanged, kUnchanged, false},
        EstimateCase{"HugeExpectedRatio", "e10*1e39", false, kUnchanged, kUnchanged, false},
        EstimateCase{"BelowSinglePrecisionIsNothing", "0.00000000000000000000000000000000000000000000001", false, 0,
                     kUnchanged, true}),
    [](const testing::TestParamInfo<EstimateCase>& info) { return info.param.name; });

// A minus is kept as the sign of the number after it, while a plus becomes a word of its own. That
// is why plain adding of the numbers turns "2-1" into 1. The decimal comma becomes a point on the
// way.
TEST(NormalizeEstimateTextTest, SplitsOperatorsAndUnitsIntoWords) {
  EXPECT_EQ(NormalizeEstimateText("2d-1,5h+3w"),
            (std::vector<std::string>{"2", "d", "-1.5", "h", "+", "3", "w"}));
  EXPECT_TRUE(NormalizeEstimateText("   ").empty());
}

TEST(NormalizeEstimateTextTest, EmptyWordListIsInvalid) {
  // Starts as true so that the check below proves the function itself sets it to false.
  bool valid = true;
  EXPECT_EQ(EstimateTokensToHours({}, valid), 0);
  EXPECT_FALSE(valid);
}

}  // namespace
}  // namespace quillon
