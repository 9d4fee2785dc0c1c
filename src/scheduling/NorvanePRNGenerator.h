#pragma once

// A small random-number generator with its own state, for the Monte-Carlo analyses: the published
// xorshift64* generator (xorshift with the shifts 12, 25, 27 and the output multiplier
// 0x2545F4914F6CDD1D). A copy (Clone or the copy constructor) replays exactly the same sequence as
// the original from the moment of copying, so runs that start from copies of one generator draw
// identical numbers.
//
// The draws built on it return the shifted-exponential estimate (NorvaneHypoExpDist.h): Min plus an
// exponential part of mean My, plain or correlated within a group.
//
// Not synchronised: one generator belongs to one thread at a time. Every draw is a few shifts and
// one multiplication (plus a logarithm for the estimate draws), with no allocation.

#include <cstdint>
#include <memory>

namespace quillon {

class TNorvanePRNGenerator final {
 public:
  // x = seed. A seed of 0 stays 0 for ever: every output is 0.
  explicit TNorvanePRNGenerator(uint64_t seed) : x(seed) {}

  // x = val.
  void Seed(uint64_t val) { x = val; }
  // A new generator with the same state; drawing from one does not advance the other.
  std::unique_ptr<TNorvanePRNGenerator> Clone() const { return std::make_unique<TNorvanePRNGenerator>(x); }
  // The state (the value after the last step's shifts).
  uint64_t GetState() const { return x; }

  // Advances the state one step and returns the 64-bit output. The stored state is the value after
  // the three shifts, not the product.
  uint64_t NextRandomInt() {
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    return x * UINT64_C(2685821657736338717);
  }

  // NextRandomInt / (2^64 - 1) in extended precision, rounded to a double: [0, 1], both ends
  // included (output 0 gives exactly 0, the all-ones output exactly 1). One draw.
  double NextRandomFloat() { return FloatOf(NextRandomInt()); }

  // The value NextRandomFloat gives for the output Output: Output / (2^64 - 1), divided in extended
  // precision and rounded to a double, computed without extended arithmetic.
  static double FloatOf(uint64_t Output);

  // An exponential draw of mean My: -My x ln(1 - u), u = NextRandomFloat, in double precision. My 0
  // gives 0 whatever u is. One draw.
  double NextRandomExponential(float My);

  // Min + NextRandomExponential(My), rounded to 32 bits. One draw.
  float NextRandomSim(float Min, float My);

  // A draw correlated with the group's shared uniform draw CommonRand (in [0, 1], taken once per
  // group and pass): u1 = NextRandomFloat; when Cov > u1 the estimate takes the group's quantile,
  // h = 1 - CommonRand (one draw consumed), otherwise an independent one, h = 1 - NextRandomFloat
  // (two draws consumed). Returns Min - My x ln(h), rounded to 32 bits. Cov 0 never takes
  // CommonRand; Cov above 1 always does.
  float NextRandomWithCov(float Min, float My, float Cov, float CommonRand);

 private:
  uint64_t x;
};

}  // namespace quillon
