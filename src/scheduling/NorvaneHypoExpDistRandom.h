#pragma once

// Random draws from the shifted-exponential estimate model (model/plan/NorvaneHypoExpDist.h) on the
// process-wide uniform generator: the scheduler's random durations and the per-project time
// distributions draw here. The analyses use their own TNorvanePRNGenerator objects instead.
//
// The uniform generator: every U is a 32-bit random integer divided by 2^32, so U lies in [0, 1)
// and 1 - U is never 0. Each thread draws from a generator of its own (xorshift64*), so any number
// of threads may draw at once without a lock and without disturbing each other. A thread that
// calls NorvaneHypoExpDist_SeedThread gets a reproducible sequence from then on; a thread that never
// does starts from a seed of its own, distinct from every other thread's (no two threads replay the
// same numbers), that differs between program runs.
//
// Hours in and out as 32-bit floats; arithmetic inside runs in double precision and only the result
// is rounded to 32 bits. 1 - U is exact in a double (U has 32 significant bits), and the double
// logarithm lies within an ulp of the exact one, so the draws' distribution is that of the exact
// formula: the 32-bit results differ from an extended-precision evaluation only where the exact
// value lies within a few double ulps of the midpoint between two floats.

#include <cmath>
#include <cstdint>

namespace quillon {

// Seeds the calling thread's uniform generator: the same seed gives the same sequence of U on any
// thread. Affects the calling thread only.
void NorvaneHypoExpDist_SeedThread(uint64_t Seed);

// One uniform draw in [0, 1) from the calling thread's generator: k / 2^32 with k a 32-bit random
// integer. Any thread, lock-free.
double NorvaneHypoExpDist_Uniform();

// One draw of the exponential part of mean My: -My x ln(1 - U). My 0 gives 0; a negative My (an
// estimate whose P70 lies below its minimum) gives a value at or below 0.
float NorvaneHypoExpDist_RandomExcess(float My);

// One draw of the whole estimate: Min + NorvaneHypoExpDist_RandomExcess(My).
float NorvaneHypoExpDist_Random(float Min, float My);

// One draw of the whole estimate that joins its group's shared draw with probability Cov: draws U1;
// when U1 < Cov, h = 1 - SharedDraw, otherwise h = 1 - U2 with a fresh U2. Returns Min - My x ln(h).
// SharedDraw is a uniform number in [0, 1) that the caller draws once for a whole group (one
// activity group, one scheduler pass). Cov 0 never uses SharedDraw; Cov 1 or more always does.
float NorvaneHypoExpDist_RandomWithCov(float Min, float My, float Cov, float SharedDraw);

// A group's shared draw, U rounded to a 32-bit float, but never 1: a U within 2^-25 of 1 rounds up
// to it, and 1 - 1 has no logarithm (the group's work would be infinite). The largest float below 1
// stands in for those.
inline float NorvaneHypoExpDist_SharedDraw(double U) {
  constexpr float kBelowOne = 1.0F - 0x1p-24F;
  const float draw = static_cast<float>(U);
  return draw < 1.0F ? draw : kBelowOne;
}

// The estimate's quantile at U: Min - My x ln(1 - U), for U in [0, 1). Every draw above ends here.
inline float NorvaneHypoExpDist_AtUniform(float Min, float My, double U) {
  return static_cast<float>(static_cast<double>(Min) - static_cast<double>(My) * std::log(1.0 - U));
}

}  // namespace quillon
