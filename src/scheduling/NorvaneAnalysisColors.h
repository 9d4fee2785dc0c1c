#pragma once

// The colours with which the views show analysis scores: 32-bit ARGB. Pure functions; any thread.

#include <cstdint>

namespace quillon {

// The colour of "no result" on both ramps: grey at alpha 0xA0.
inline constexpr uint32_t kNorvaneAnalysis_NoResultColor = 0xA0808080U;

// An opaque colour from hue (turns; any value, taken modulo 1), saturation and lightness (each
// clamped to [0, 1]); each channel rounded to the nearest of 0..255.
uint32_t NorvaneAnalysis_HslToArgb(double Hue, double Saturation, double Lightness);
// The colour with its alpha byte multiplied by Opacity (truncated) when Opacity is below 1.
uint32_t NorvaneAnalysis_ApplyOpacity(uint32_t Color, double Opacity);

// A criticality score: below 0 (no result) grey; above 100 0xFFC3BA5B; otherwise from blue (0) to
// red (1) at opacity 0.5 + 0.005 x Value.
uint32_t NorvaneAnalysis_CriticalityColor(float Value);
// A bottleneck score: -99 or below (no result) grey; negative scores a teal that grows more
// saturated; 0 to 4 from teal through yellow-green to red; above 4 red growing opaque.
uint32_t NorvaneAnalysis_BottleneckColor(float Value);

}  // namespace quillon
