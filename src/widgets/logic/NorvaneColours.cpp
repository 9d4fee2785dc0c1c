/*
 * Turns an index or a fraction into an angle, reads blue, green and red off one sine wave a third
 * of a turn apart, and packs them as ARGB. The search for an unused colour repeats the index
 * conversion.
 */
#include "widgets/logic/NorvaneColours.h"

#include <algorithm>
#include <cmath>

namespace quillon {
namespace {

constexpr long double kTwoPi = 6.283185307179586476925286766559L;
// 2 pi minus the golden angle, in radians.
constexpr long double kIndexStep = 3.8832220774509331547L;
constexpr long double kThirdTurn = 2.0943951023931954923L;
constexpr long double kTwoThirdsTurn = 4.1887902047863909845L;

// Under default rounding, alpha 0.5 gives 127.5 and then 128; the mask stops an out-of-range level
// spilling into the next channel.
uint32_t ToByte(double level) { return static_cast<uint32_t>(std::nearbyint(255.0 * level)) & 0xFFu; }

template <typename Level>
uint32_t Assemble(Level blue, Level green, Level red, double alpha) {
  return ToByte(alpha) << 24 | ToByte(red) << 16 | ToByte(green) << 8 | ToByte(blue);
}

}  // namespace

uint32_t ColorFromIndex(int64_t index, double hueShift, double baseLevel, double alpha) {
  if (index >= 0x1000000) return static_cast<uint32_t>(index);
  const long double angle = static_cast<long double>(index) * kIndexStep + hueShift * kTwoPi;
  const long double base = baseLevel;
  const auto level = [&](long double offset) {
    // Maps the sine to base..1: index 0 with 0, 0.3, 0.5 gives 0x8058F3A6.
    return static_cast<double>(base + (std::sin(angle + offset) + 1) * (1 - base) / 2);
  };
  return Assemble(level(0), level(kThirdTurn), level(kTwoThirdsTurn), alpha);
}

uint32_t UnusedColorFromIndex(const std::function<bool(uint32_t)>& isUsed, double hueShift, double baseLevel,
                              double alpha) {
  int64_t index = 0;
  // isUsed receives the whole ARGB value, alpha included.
  uint32_t color = ColorFromIndex(index, hueShift, baseLevel, alpha);
  while (isUsed(color)) color = ColorFromIndex(++index, hueShift, baseLevel, alpha);
  return color;
}

uint32_t ColorFromRampValue(float value, float exponent) {
  const float v = std::max(std::min(value, 1.0f), 0.0f);
  const float p = std::pow(v, exponent);
  // Falls from 4 radians to 1; exponents above 1 hold middle values nearer the start: 0.5 squared
  // gives 3.25.
  const long double angle = p * -3.0L + 4;
  constexpr long double base = 0.3L;
  const auto level = [&](long double offset) {
    return static_cast<float>(base + (std::sin(angle + offset) + 1) * (1 - base) / 2);
  };
  return Assemble(level(0), level(kThirdTurn), level(kTwoThirdsTurn), 0.5);
}

}  // namespace quillon
