#include "scheduling/NorvanePRNGenerator.h"

#include <bit>
#include <cmath>

namespace quillon {

// Output / (2^64 - 1) = y (1 + 1 / (2^64 - 1)) with y = Output / 2^64. With Output = m 2^-s normalised
// so that its highest bit is bit 63 (s leading zeros), the excess y / (2^64 - 1) lies above half an
// ulp of y at 64 bits and at most one ulp (exactly one only for the all-ones output), so the
// quotient rounded to 64 bits is (m + 1) 2^(-64-s). Rounding that to a double is rounding the integer m + 1
// to 53 bits, which the conversion does (to nearest, ties to even), and the scaling by a power of two
// is exact. 0 and the all-ones output divide exactly.
double TNorvanePRNGenerator::FloatOf(uint64_t Output) {
  if (Output == 0) return 0.0;
  if (Output == UINT64_MAX) return 1.0;
  const int shift = std::countl_zero(Output);
  const uint64_t mantissa = (Output << shift) + 1;  // all ones only for the all-ones output
  const double scale = std::bit_cast<double>(static_cast<uint64_t>(1023 - 64 - shift) << 52);  // 2^(-64-s)
  return static_cast<double>(mantissa) * scale;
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
