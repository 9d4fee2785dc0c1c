#include "scheduling/NorvanePRNGenerator.h"

#include <cmath>

namespace quillon {

namespace {

// 2^64 - 1, exact in the 64-bit mantissa of the extended type.
constexpr long double kAllOnes = 18446744073709551615.0L;

}  // namespace

double TNorvanePRNGenerator::NextRandomFloat() {
  return static_cast<double>(static_cast<long double>(NextRandomInt()) / kAllOnes);
}

double TNorvanePRNGenerator::NextRandomExponential(float My) {
  const double u = NextRandomFloat();
  // My 0 is 0 even for u = 1, where the logarithm is infinite.
  if (My == 0) return 0.0;
  return -static_cast<double>(My) * std::log1p(-u);
}

float TNorvanePRNGenerator::NextRandomSim(float Min, float My) {
  return static_cast<float>(static_cast<double>(Min) + NextRandomExponential(My));
}

float TNorvanePRNGenerator::NextRandomWithCov(float Min, float My, float Cov, float CommonRand) {
  const double u1 = NextRandomFloat();
  // ln(1 - u) as log1p(-u): -u is exact, so the double logarithm stays within an ulp of the exact
  // one even where 1 - u would lose u's low bits.
  const double u = Cov > u1 ? static_cast<double>(CommonRand) : NextRandomFloat();
  if (My == 0) return Min;
  return static_cast<float>(static_cast<double>(Min) - static_cast<double>(My) * std::log1p(-u));
}

}  // namespace quillon
