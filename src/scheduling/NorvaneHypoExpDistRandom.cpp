#include "scheduling/NorvaneHypoExpDistRandom.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>

#include "scheduling/NorvanePRNGenerator.h"

namespace quillon {

namespace {

// splitmix64: spreads a seed (or a seed plus a counter) over all 64 bits, never mapping two inputs
// to one output, so that distinct seeds give distinct xorshift states.
uint64_t SplitMix64(uint64_t value) {
  value += UINT64_C(0x9E3779B97F4A7C15);
  value = (value ^ (value >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
  value = (value ^ (value >> 27)) * UINT64_C(0x94D049BB133111EB);
  return value ^ (value >> 31);
}

// xorshift's state must never be 0 (it would stay 0).
uint64_t NonZeroState(uint64_t value) { return value != 0 ? value : UINT64_C(0x2545F4914F6CDD1D); }

// The seed every unseeded thread derives its own from; fixed once per process.
uint64_t ProcessSeed() {
  static const uint64_t seed = [] {
    std::random_device device;
    const uint64_t fromDevice = (static_cast<uint64_t>(device()) << 32) ^ device();
    const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return fromDevice ^ ticks;
  }();
  return seed;
}

// Counts the threads that took a default seed, so no two of them start alike. Shared by all threads.
std::atomic<uint64_t> g_threadCounter{0};

TNorvanePRNGenerator& ThreadGenerator() {
  thread_local TNorvanePRNGenerator generator(
      NonZeroState(SplitMix64(ProcessSeed() + SplitMix64(g_threadCounter.fetch_add(1, std::memory_order_relaxed)))));
  return generator;
}

}  // namespace

void NorvaneHypoExpDist_SeedThread(uint64_t Seed) { ThreadGenerator().Seed(NonZeroState(SplitMix64(Seed))); }

double NorvaneHypoExpDist_Uniform() {
  // The high half of the output: xorshift64*'s best bits.
  const uint32_t k = static_cast<uint32_t>(ThreadGenerator().NextRandomInt() >> 32);
  return static_cast<double>(k) * (1.0 / 4294967296.0);
}

float NorvaneHypoExpDist_RandomExcess(float My) { return NorvaneHypoExpDist_AtUniform(0, My, NorvaneHypoExpDist_Uniform()); }

float NorvaneHypoExpDist_Random(float Min, float My) {
  return NorvaneHypoExpDist_AtUniform(Min, My, NorvaneHypoExpDist_Uniform());
}

float NorvaneHypoExpDist_RandomWithCov(float Min, float My, float Cov, float SharedDraw) {
  const double u1 = NorvaneHypoExpDist_Uniform();
  const double u = u1 < Cov ? static_cast<double>(SharedDraw) : NorvaneHypoExpDist_Uniform();
  return NorvaneHypoExpDist_AtUniform(Min, My, u);
}

}  // namespace quillon
