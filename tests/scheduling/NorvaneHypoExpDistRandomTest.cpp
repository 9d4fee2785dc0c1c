/*
 * Checks the random draws behind the time simulation: the uniform generator kept for each thread,
 * and the draws that turn its numbers into working times. A time is the minimum plus the excess
 * times -ln(1 - u), where ExcessFromP70 derives the excess from the minimum and the 70 % point.
 * With covariation, a draw uses either its own u or one shared by the group. Seeding sets only the
 * calling thread's generator, so a test seeds first and then draws on the same thread.
 */
#include "scheduling/NorvaneHypoExpDistRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "model/plan/NorvaneHypoExpDist.h"

namespace quillon {
namespace {

// Seeds the thread that calls it, so the result depends only on the seed and the count, whatever
// that thread drew before.
std::vector<double> UniformSequence(uint64_t seed, int count) {
  NorvaneHypoExpDist_SeedThread(seed);
  std::vector<double> values;
  for (int i = 0; i < count; ++i) values.push_back(NorvaneHypoExpDist_Uniform());
  return values;
}

TEST(NorvaneHypoExpDistUniformTest, LiesInTheHalfOpenUnitIntervalOnAGridOfTwoToThe32) {
  NorvaneHypoExpDist_SeedThread(1);
  for (int i = 0; i < 10000; ++i) {
    const double u = NorvaneHypoExpDist_Uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    // Multiplying a double by 2 to the 32 changes only its exponent, so no rounding can hide a
    // value that lies off the grid.
    const double scaled = u * 4294967296.0;
    ASSERT_EQ(scaled, std::floor(scaled));
  }
}

TEST(NorvaneHypoExpDistUniformTest, ASeededThreadReplaysItsSequence) {
  const std::vector<double> first = UniformSequence(99, 20);
  EXPECT_EQ(UniformSequence(99, 20), first);
  EXPECT_NE(UniformSequence(100, 20), first);
}

TEST(NorvaneHypoExpDistUniformTest, ThreadsDrawingAtOnceGetTheirOwnSeededSequences) {
  // Every thread seeded alike draws the same sequence, however the draws interleave.
  const std::vector<double> expected = UniformSequence(7, 5000);
  constexpr int kThreads = 8;
  std::vector<std::vector<double>> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The vector has its full size before the threads start and each thread writes only its own
    // element, so no lock is needed. The index is captured by value because the loop goes on
    // changing it.
    threads.emplace_back([&results, t] { results[static_cast<size_t>(t)] = UniformSequence(7, 5000); });
  }
  // All threads must have ended before their results are read.
  for (std::thread& thread : threads) thread.join();
  for (const std::vector<double>& result : results) EXPECT_EQ(result, expected);
}

TEST(NorvaneHypoExpDistUniformTest, UnseededThreadsStartFromDifferentSeeds) {
  constexpr int kThreads = 6;
  std::vector<double> firstDraws(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&firstDraws, t] {
      double sum = 0;
      // Folds four draws into one number with the weights 8, 4, 2 and 1, so that threads are told
      // apart by more than a single draw. None of these threads calls the seed function.
      for (int i = 0; i < 4; ++i) sum = sum * 2 + NorvaneHypoExpDist_Uniform();
      firstDraws[static_cast<size_t>(t)] = sum;
    });
  }
  for (std::thread& thread : threads) thread.join();
  // A set drops duplicates, so its size equals the thread count only if all the sums differ.
  EXPECT_EQ(std::set<double>(firstDraws.begin(), firstDraws.end()).size(), static_cast<size_t>(kThreads));
}

TEST(NorvaneHypoExpDistRandomTest, AZeroExcessAlwaysGivesTheMinimum) {
  NorvaneHypoExpDist_SeedThread(3);
  // The excess is (10 - 10) / -ln(0.3) = 0, so the random part vanishes and the comparisons can be
  // exact. Covariation 0.5 lets both the own and the shared draw occur.
  const float my = NorvaneHypoExpDist_ExcessFromP70(10, 10);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(NorvaneHypoExpDist_Random(10, my), 10.0F);
    ASSERT_EQ(NorvaneHypoExpDist_RandomWithCov(10, my, 0.5F, 0.3F), 10.0F);
    ASSERT_EQ(NorvaneHypoExpDist_RandomExcess(my), 0.0F);
  }
}

TEST(NorvaneHypoExpDistRandomTest, ANegativeExcessDrawsBelowTheMinimum) {
  NorvaneHypoExpDist_SeedThread(4);
  const float my = NorvaneHypoExpDist_ExcessFromP70(10, 8);
  // (8 - 10) / -ln(0.3) = -1.66117. A P70 below the minimum is not rejected; it turns the draws
  // downwards from 10.
  EXPECT_NEAR(my, -1.66117F, 1e-5);
  for (int i = 0; i < 100; ++i) ASSERT_LE(NorvaneHypoExpDist_Random(10, my), 10.0F);
}

TEST(NorvaneHypoExpDistRandomTest, DrawsFollowTheEstimate) {
  // Min 10, P70 22: the mean is about 19.967 and 70 % of the draws lie at or below 22.
  NorvaneHypoExpDist_SeedThread(5);
  const float my = NorvaneHypoExpDist_ExcessFromP70(10, 22);
  constexpr int kDraws = 200000;
  double sum = 0;
  int atOrBelowP70 = 0;
  for (int i = 0; i < kDraws; ++i) {
    const float draw = NorvaneHypoExpDist_Random(10, my);
    ASSERT_GE(draw, 10.0F);
    sum += draw;
    // Counts the share at or below P70. Over 200000 draws its standard error is about 0.001, so
    // the tolerance of 0.005 is wide enough for noise but still catches a wrong scale.
    if (draw <= 22.0F) ++atOrBelowP70;
  }
  EXPECT_NEAR(sum / kDraws, 19.967, 0.1);
  EXPECT_NEAR(static_cast<double>(atOrBelowP70) / kDraws, 0.7, 0.005);
}

TEST(NorvaneHypoExpDistRandomTest, CovOneTakesTheSharedQuantileEveryTime) {
  NorvaneHypoExpDist_SeedThread(6);
  const float my = NorvaneHypoExpDist_ExcessFromP70(10, 22);
  // A shared draw of 0.5 gives -ln(1 - 0.5) = ln(2), so the value is 10 + 9.967 * 0.693 = 16.91.
  const float expected = static_cast<float>(10 + my * std::log(2.0));
  for (int i = 0; i < 1000; ++i) ASSERT_FLOAT_EQ(NorvaneHypoExpDist_RandomWithCov(10, my, 1, 0.5F), expected);
}

TEST(NorvaneHypoExpDistRandomTest, CovZeroNeverUsesTheSharedDraw) {
  const float my = NorvaneHypoExpDist_ExcessFromP70(10, 22);
  std::vector<float> withLow;
  std::vector<float> withHigh;
  // Both passes start from the same seed and differ only in the shared draw. If it were used, 0.01
  // would give about 10.1 and 0.99 about 55.9, and the lists would differ.
  NorvaneHypoExpDist_SeedThread(8);
  for (int i = 0; i < 100; ++i) withLow.push_back(NorvaneHypoExpDist_RandomWithCov(10, my, 0, 0.01F));
  NorvaneHypoExpDist_SeedThread(8);
  for (int i = 0; i < 100; ++i) withHigh.push_back(NorvaneHypoExpDist_RandomWithCov(10, my, 0, 0.99F));
  EXPECT_EQ(withLow, withHigh);
}

TEST(NorvaneHypoExpDistRandomTest, ACovBetweenJoinsTheGroupWithThatProbability) {
  NorvaneHypoExpDist_SeedThread(9);
  const float my = NorvaneHypoExpDist_ExcessFromP70(10, 22);
  const float shared = static_cast<float>(10 + my * std::log(2.0));
  constexpr int kDraws = 100000;
  int joined = 0;
  for (int i = 0; i < kDraws; ++i) {
    // An exact match marks a draw that took the shared quantile, since an own draw lands on that
    // same float only very rarely.
    if (NorvaneHypoExpDist_RandomWithCov(10, my, 0.3F, 0.5F) == shared) ++joined;
  }
  EXPECT_NEAR(static_cast<double>(joined) / kDraws, 0.3, 0.01);
}

// A shared draw is the uniform number as a float, except that it never reaches 1: the generators'
// largest values round up to 1 as floats, and a group sharing 1 - 1 would get infinite work.
TEST(NorvaneHypoExpDistRandomTest, ASharedDrawStaysBelowOneAndKeepsTheGroupsWorkFinite) {
  // Each row gives a uniform number as a double; the later ones round to 1 when converted to
  // float.
  struct Case {
    const char* name;
    double u;
  };
  const Case cases[] = {
      {"zero", 0.0},
      {"half", 0.5},
      {"the largest float below 1", 1.0 - 0x1p-24},
      {"closer to 1 than to that float", 1.0 - 0x1p-26},
      {"the scheduler generator's largest", 1.0 - 0x1p-32},
      {"the analyses' generator's largest", 1.0},
  };
  const float my = NorvaneHypoExpDist_ExcessFromP70(10, 22);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float draw = NorvaneHypoExpDist_SharedDraw(c.u);
    EXPECT_GE(draw, 0.0F);
    EXPECT_LT(draw, 1.0F);
    // Where the plain conversion stays below 1 the value must pass through unchanged, so the limit
    // touches only numbers that would round up to 1.
    if (static_cast<float>(c.u) < 1.0F) {
      EXPECT_EQ(draw, static_cast<float>(c.u));
    }
    // Covariation 1 makes the work depend on the shared draw alone. A draw of 1 - 2^-24 gives 10 +
    // 9.967 * 24 * ln(2), about 176, which is large but finite.
    const float work = NorvaneHypoExpDist_RandomWithCov(10, my, 1, draw);
    EXPECT_TRUE(std::isfinite(work));
    EXPECT_GE(work, 10.0F);
  }
}

}  // namespace
}  // namespace quillon
