/*
 * Pins down the numbers TNorvanePRNGenerator delivers: the integer stream with the state behind
 * it, the conversion to a double, and the exponential, minimum-plus-exponential and covariation
 * draws built on that. As the stream depends on the seed alone, a derived draw is checked by
 * giving a second generator the same seed and computing the expected value from its floats.
 * Comparing states afterwards shows how many draws a method consumed. Seed 0 is the degenerate
 * stream that stays at zero.
 */
#include "scheduling/NorvanePRNGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace quillon {
namespace {

// The two lists run in parallel: states[i] is the state that gave outputs[i]. The test loop is
// bounded by outputs alone, so states needs at least as many entries.
struct StreamCase {
  std::string name;
  uint64_t seed;
  // The first outputs of xorshift64* (shifts 12, 25, 27; multiplier 0x2545F4914F6CDD1D) and the
  // state after each step.
  std::vector<uint64_t> outputs;
  std::vector<uint64_t> states;
};

class TNorvanePRNGeneratorStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(TNorvanePRNGeneratorStreamTest, ProducesThePublishedStreamAndKeepsThePreMultiplicationState) {
  const StreamCase& c = GetParam();
  TNorvanePRNGenerator generator(c.seed);
  for (size_t i = 0; i < c.outputs.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(generator.NextRandomInt(), c.outputs[i]);
    // Read after the draw. From seed 1 the first state is 1 ^ (1 << 25) = 33554433, as both right
    // shifts yield 0; the output is that state times the multiplier, modulo 2^64.
    EXPECT_EQ(generator.GetState(), c.states[i]);
  }
}

// Zero is a fixed point: shifts, xors and the multiplication turn 0 into 0, so the last case
// expects zeros at each step.
INSTANTIATE_TEST_SUITE_P(
    Seeds, TNorvanePRNGeneratorStreamTest,
    ::testing::Values(
        StreamCase{"SeedOne",
                   1,
                   {UINT64_C(5180492295206395165), UINT64_C(12380297144915551517), UINT64_C(13389498078930870103),
                    UINT64_C(5599127315341312413)},
                   {UINT64_C(33554433), UINT64_C(1126174793148417), UINT64_C(3659449627584515),
                    UINT64_C(2306758490171379329)}},
        StreamCase{"SeedPattern",
                   UINT64_C(0x0123456789ABCDEF),
                   {UINT64_C(8976943199460683916), UINT64_C(15379887915741948126), UINT64_C(9851375951431075264),
                    UINT64_C(6799743333158669286)},
                   {UINT64_C(12005736692549773564), UINT64_C(17005371893864283126), UINT64_C(5349038068458057920),
                    UINT64_C(12238180737171678366)}},
        StreamCase{"SeedZeroStaysZero", 0, {0, 0, 0}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

TEST(TNorvanePRNGeneratorTest, CloneReplaysTheSameSequenceIndependently) {
  TNorvanePRNGenerator original(UINT64_C(0x9E3779B97F4A7C15));
  original.NextRandomInt();
  // Cloned after one draw, so the clone must take over the current state; a copy restarted from
  // the seed would lag one step behind.
  const std::unique_ptr<TNorvanePRNGenerator> clone = original.Clone();
  std::vector<uint64_t> fromOriginal;
  for (int i = 0; i < 5; ++i) fromOriginal.push_back(original.NextRandomInt());
  // Drawing from the original did not advance the clone.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(clone->NextRandomInt(), fromOriginal[static_cast<size_t>(i)]);
}

TEST(TNorvanePRNGeneratorTest, SeedRestartsTheSequence) {
  TNorvanePRNGenerator generator(42);
  const uint64_t first = generator.NextRandomInt();
  generator.NextRandomInt();
  generator.Seed(42);
  EXPECT_EQ(generator.NextRandomInt(), first);
}

TEST(TNorvanePRNGeneratorTest, FloatIsTheOutputOverAllOnes) {
  TNorvanePRNGenerator generator(1);
  // As a double the divisor rounds up to 2^64, which makes the expected value about 0.2808.
  EXPECT_DOUBLE_EQ(generator.NextRandomFloat(), 5180492295206395165.0 / 18446744073709551615.0);
  TNorvanePRNGenerator zero(0);
  EXPECT_EQ(zero.NextRandomFloat(), 0.0);
}

TEST(TNorvanePRNGeneratorTest, FloatIsTheExtendedQuotientRoundedToADouble) {
  // Outputs next to powers of two, runs of ones, the ends, and the stream of one seed.
  std::vector<uint64_t> outputs = {0, 1, 2, 3, UINT64_MAX, UINT64_MAX - 1, UINT64_MAX - 2, UINT64_MAX - 2047};
  for (int k = 0; k < 64; ++k) {
    // A negative d wraps modulo 2^64, so for small k these values land just below the top of the
    // range: k = 0 with d = -1100 gives 2^64 - 1099.
    for (int64_t d = -1100; d <= 1100; d += 13) outputs.push_back((uint64_t{1} << k) + static_cast<uint64_t>(d));
    outputs.push_back(UINT64_MAX >> k);
    outputs.push_back(UINT64_MAX << k);
    outputs.push_back((UINT64_MAX >> k) - 1024);
  }
  TNorvanePRNGenerator stream(UINT64_C(0x9E3779B97F4A7C15));
  for (int i = 0; i < 200000; ++i) {
    const uint64_t output = stream.NextRandomInt();
    outputs.push_back(output);
    // The low six bits give a shift of 0 to 63, which spreads the values over many magnitudes and
    // stays below 64, where the shift would be undefined.
    outputs.push_back(output >> (output & 63));
  }
  for (const uint64_t output : outputs) {
    // Where long double has a 64-bit significand, both operands are exact and only the quotient
    // and the cast round.
    const auto expected = static_cast<double>(static_cast<long double>(output) / 18446744073709551615.0L);
    ASSERT_EQ(TNorvanePRNGenerator::FloatOf(output), expected) << output;
  }
}

TEST(TNorvanePRNGeneratorTest, SeedZeroDrawsTheMinimumEverywhere) {
  TNorvanePRNGenerator generator(0);
  EXPECT_EQ(generator.NextRandomExponential(5), 0.0);
  EXPECT_EQ(generator.NextRandomSim(10, 5), 10.0F);
}

TEST(TNorvanePRNGeneratorTest, ExponentialOfZeroMeanIsZeroWhateverTheDraw) {
  TNorvanePRNGenerator generator(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(generator.NextRandomExponential(0), 0.0);
}

TEST(TNorvanePRNGeneratorTest, SimIsMinusMyTimesTheLogOfOneMinusTheFloat) {
  TNorvanePRNGenerator reference(123);
  TNorvanePRNGenerator generator(123);
  // The same seed gives the reference the very float that the other generator uses inside
  // NextRandomSim.
  const double u = reference.NextRandomFloat();
  EXPECT_FLOAT_EQ(generator.NextRandomSim(10, 9.967002F), static_cast<float>(10 - 9.967002F * std::log(1 - u)));
}

// How many draws NextRandomWithCov consumed and whether it took the common value.
struct CovCase {
  std::string name;
  float cov;
  bool usesCommon;  // for the seed below, whose first float is about 0.281
  int drawsConsumed;
};

class TNorvanePRNGeneratorCovTest : public ::testing::TestWithParam<CovCase> {};

TEST_P(TNorvanePRNGeneratorCovTest, TakesTheCommonQuantileWithProbabilityCov) {
  const CovCase& c = GetParam();
  constexpr float kMin = 10;
  constexpr float kMy = 9.967002F;
  constexpr float kCommon = 0.5F;
  TNorvanePRNGenerator generator(1);
  TNorvanePRNGenerator follower(1);
  const float draw = generator.NextRandomWithCov(kMin, kMy, c.cov, kCommon);
  if (c.usesCommon) {
    // The common value is a quantile: -log(1 - 0.5) = log 2, so the draw is 10 + 9.967002 *
    // 0.6931, about 16.909.
    EXPECT_FLOAT_EQ(draw, static_cast<float>(kMin + kMy * std::log(2.0)));
  } else {
    // The first float only decided between common and independent; the second one makes the draw.
    follower.NextRandomFloat();
    const double u2 = follower.NextRandomFloat();
    EXPECT_FLOAT_EQ(draw, static_cast<float>(kMin - kMy * std::log(1 - u2)));
  }
  // Both generators are in step again after the consumed draws.
  TNorvanePRNGenerator counter(1);
  for (int i = 0; i < c.drawsConsumed; ++i) counter.NextRandomInt();
  EXPECT_EQ(generator.GetState(), counter.GetState());
}

INSTANTIATE_TEST_SUITE_P(Cases, TNorvanePRNGeneratorCovTest,
                         ::testing::Values(CovCase{"CovZeroNeverUsesTheCommonDraw", 0, false, 2},
                                           CovCase{"CovBelowTheDrawIsIndependent", 0.2F, false, 2},
                                           CovCase{"CovAboveTheDrawTakesTheCommonDraw", 0.3F, true, 1},
                                           CovCase{"CovOneTakesTheCommonDraw", 1, true, 1},
                                           CovCase{"CovAboveOneTakesTheCommonDraw", 2, true, 1}),
                         [](const ::testing::TestParamInfo<CovCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillon
