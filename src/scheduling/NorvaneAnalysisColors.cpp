/*
 * Maps analysis scores to ARGB colours without keeping state. Both ramps first filter out
 * no-result scores, then derive hue and opacity from the rest. The HSL conversion yields an opaque
 * colour, and its alpha is scaled last, leaving the channels untouched.
 */
#include "scheduling/NorvaneAnalysisColors.h"

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

constexpr double kSaturation = 0.542;
constexpr double kLightness = 0.496;

// m1 is the lowest channel level, m2 the highest: rise in the first sixth of a turn, m2 until one
// half, fall until two thirds, then m1. One wrap suffices because callers shift a hue in [0, 1) by
// at most a third.
double HueToChannel(double m1, double m2, double h) {
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
  if (6 * h < 1) return m1 + (m2 - m1) * h * 6;
  if (2 * h < 1) return m2;
  if (3 * h < 2) return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6;
  return m1;
}

uint32_t ToByte(double channel) {
  return static_cast<uint32_t>(std::clamp(std::nearbyint(channel * 255.0), 0.0, 255.0));
}

}  // namespace

uint32_t NorvaneAnalysis_HslToArgb(double Hue, double Saturation, double Lightness) {
  const double h = Hue - std::floor(Hue);
  const double s = std::clamp(Saturation, 0.0, 1.0);
  const double l = std::clamp(Lightness, 0.0, 1.0);
  double r = l;
  double g = l;
  double b = l;
  if (s > 0) {
    const double m2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    r = HueToChannel(m1, m2, h + 1.0 / 3.0);
    g = HueToChannel(m1, m2, h);
    b = HueToChannel(m1, m2, h - 1.0 / 3.0);
  }
  return 0xFF000000U | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
}

uint32_t NorvaneAnalysis_ApplyOpacity(uint32_t Color, double Opacity) {
  if (Opacity >= 1) return Color;
  // Alpha 255 at opacity 0.5 gives 127; a negative opacity gives 0.
  const double alpha = static_cast<double>(Color >> 24) * std::max(Opacity, 0.0);
  return (static_cast<uint32_t>(std::trunc(alpha)) << 24) | (Color & 0x00FFFFFFU);
}

uint32_t NorvaneAnalysis_CriticalityColor(float Value) {
  const double x = Value;
  if (x < 0) return kNorvaneAnalysis_NoResultColor;
  if (x > 100) return 0xFFC3BA5BU;
  return NorvaneAnalysis_ApplyOpacity(NorvaneAnalysis_HslToArgb(0.669444 + 0.2902782 * x, kSaturation, kLightness),
                                      0.5 + 0.005 * x);
}

uint32_t NorvaneAnalysis_BottleneckColor(float Value) {
  const double x = Value;
  if (x <= -99) return kNorvaneAnalysis_NoResultColor;
  double hue = 0;
  double saturation = kSaturation;
  double opacity = 0.5;
  if (x < 0) {
    hue = 0.457;
    // Equals kSaturation at -2; below about -3.7 the conversion clamps it to 1.
    saturation = 0.271 * -x;
  } else if (x < 0.5) {
    hue = 0.457 - 0.235 * x;
    // Half of kSaturation at 0, all of it at 0.5, so the next branch continues without a step.
    saturation = kSaturation * (x + 0.5);
  } else if (x < 1) {
    hue = 0.457 - 0.235 * x;
  } else if (x <= 4) {
    hue = 0.246 - 0.33 * 0.222 * (x - 1);
  } else {
    hue = 0;
    // Fully opaque from 8 on: 0.5 + 4 x 0.125 = 1.
    opacity = std::min(0.5 + (x - 4) * 0.125, 1.0);
  }
  return NorvaneAnalysis_ApplyOpacity(NorvaneAnalysis_HslToArgb(hue, saturation, kLightness), opacity);
}

}  // namespace quillon
