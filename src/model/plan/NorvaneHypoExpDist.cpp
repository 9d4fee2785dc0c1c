/*
 * Scales the distance between Min and P70 by fixed factors to get the expected work and the
 * quantiles, with the reverse step and the distribution function beside it.
 */
#include "model/plan/NorvaneHypoExpDist.h"

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

long double Quantile(long double min, long double span, long double factor) {
  return min + std::max(0.0L, span * factor);
}

}  // namespace

// With min 4 and p70 8 the span is 4, so p50 is 4 + 4 x 0.5757166 = 6.30, p90 is 11.65 and the
// returned expected work is 7.32.
float NorvaneHypoExpDist_Quantiles(float min, float p70, float& p10, float& p25, float& p50, float& p75,
                                   float& p90) {
  const long double lmin = min;
  const long double span = static_cast<long double>(p70) - lmin;
  p10 = static_cast<float>(Quantile(lmin, span, kNorvaneHypoExpDist_P10Factor));
  p25 = static_cast<float>(Quantile(lmin, span, kNorvaneHypoExpDist_Q1Factor));
  p50 = static_cast<float>(Quantile(lmin, span, kNorvaneHypoExpDist_MedianFactor));
  p75 = static_cast<float>(Quantile(lmin, span, kNorvaneHypoExpDist_Q3Factor));
  p90 = static_cast<float>(Quantile(lmin, span, kNorvaneHypoExpDist_P90Factor));
  return static_cast<float>(Quantile(lmin, span, kNorvaneHypoExpDist_ExpectedFactor));
}

float NorvaneHypoExpDist_ExcessFromP70(float min, float p70) {
  return static_cast<float>((static_cast<long double>(p70) - min) * kNorvaneHypoExpDist_ExpectedFactor);
}

float NorvaneHypoExpDist_P70FromExpected(float min, float expected) {
  return static_cast<float>(min + (static_cast<long double>(expected) - min) / kNorvaneHypoExpDist_ExpectedFactor);
}

float NorvaneHypoExpDist_ExpCDF(float mean, float x) {
  // Catches a mean of 0 before the division below.
  if (mean <= 0) return 1.0F;
  return static_cast<float>(1.0L - std::exp(-static_cast<long double>(x) / mean));
}

}  // namespace quillon
