#pragma once

// Generated colours: a distinct colour for every person, project or list position from a small
// index, the first such colour a set does not use yet, and a ramp over a fraction 0..1.
//
// A stored colour is either an index or a full ARGB colour: values from 0x1000000 up are colours
// and pass through ColorFromIndex unchanged. Colours are ARGB in 32 bits. Pure functions.

#include <cstdint>
#include <functional>

namespace quillon {

// Consecutive indices step 222.5 degrees around the hue circle (never repeating a hue exactly);
// `hueShift` turns the circle by whole turns' fractions (1 = 2 pi radians), `baseLevel` lifts the
// darkest channel, `alpha` is 0..1. Most callers pass 0, 0.3, 0.5.
uint32_t ColorFromIndex(int64_t index, double hueShift, double baseLevel, double alpha);

// The colour of the smallest index whose colour `isUsed` does not report. The caller's set must be
// finite.
uint32_t UnusedColorFromIndex(const std::function<bool(uint32_t)>& isUsed, double hueShift, double baseLevel,
                              double alpha);

// A colour for `value` clamped to 0..1 and raised to `exponent`, from blue-green (0) over yellow
// to red-purple (1); alpha 0x80.
uint32_t ColorFromRampValue(float value, float exponent);

}  // namespace quillon
