#pragma once

// The shifted-exponential estimate model of an activity: the remaining work is Min (the estimate's
// minimum, TimeEst_P1) plus an exponential excess whose mean My is chosen so that the 70 % quantile
// equals P70 (TimeEst_P2): My = (P70 - Min) x 0.8305835, where 0.8305835 = 1 / ln(10/3).
//
// Hours in and out as 32-bit floats; arithmetic inside runs in extended precision and only the
// result is rounded to 32 bits. Pure, no state, any thread. The random draws from this model live
// with the scheduler (scheduling/NorvaneHypoExpDistRandom.h).

namespace quillon {

// The factors applied to (P70 - Min), stored as these decimal constants and used as they stand.
inline constexpr long double kNorvaneHypoExpDist_P10Factor = 0.0875107L;      // -ln 0.9 / ln(10/3)
inline constexpr long double kNorvaneHypoExpDist_Q1Factor = 0.238944L;        // -ln 0.75 / ln(10/3)
inline constexpr long double kNorvaneHypoExpDist_MedianFactor = 0.5757166L;   // ln 2 / ln(10/3)
inline constexpr long double kNorvaneHypoExpDist_ExpectedFactor = 0.8305835L; // 1 / ln(10/3)
inline constexpr long double kNorvaneHypoExpDist_Q3Factor = 1.1514332L;       // ln 4 / ln(10/3)
inline constexpr long double kNorvaneHypoExpDist_P90Factor = 1.9124892L;      // ln 10 / ln(10/3)

// Returns the expected work and sets the 10, 25, 50, 75 and 90 % quantiles. Every value is
// Min + max(0, (P70 - Min) x factor), so a P70 at or below Min gives Min everywhere.
float NorvaneHypoExpDist_Quantiles(float min, float p70, float& p10, float& p25, float& p50, float& p75, float& p90);

// My = (P70 - Min) x 0.8305835, the mean of the exponential part. Not clamped: a P70 below Min
// gives a negative My.
float NorvaneHypoExpDist_ExcessFromP70(float min, float p70);

// The P70 that gives this expected work: Min + (Expected - Min) / 0.8305835. Not clamped.
float NorvaneHypoExpDist_P70FromExpected(float min, float expected);

// The probability that the exponential part with mean My is at most X: 1 when My <= 0, otherwise
// 1 - exp(-X / My). X is not clamped (X below 0 gives a value below 0).
float NorvaneHypoExpDist_ExpCDF(float mean, float x);

}  // namespace quillon
