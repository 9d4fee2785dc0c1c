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
  const long double u = NextRandomFloat();
  // My 0 is 0 even for u = 1, where the logarithm is infinite.
  if (My == 0) return 0.0;
  return static_cast<double>(-static_cast<long double>(My) * std::log1p(-u));
}

float TNorvanePRNGenerator::NextRandomSim(float Min, float My) {
  return static_cast<float>(static_cast<long double>(Min) + NextRandomExponential(My));
}

float TNorvanePRNGenerator::NextRandomWithCov(float Min, float My, float Cov, float CommonRand) {
  const double u1 = NextRandomFloat();
  long double h;
  if (Cov > u1) {
    h = 1.0L - static_cast<long double>(CommonRand);
  } else {
    h = 1.0L - static_cast<long double>(NextRandomFloat());
  }
  if (My == 0) return Min;
  return static_cast<float>(static_cast<long double>(Min) - static_cast<long double>(My) * std::log(h));
}

}  // namespace quillon
