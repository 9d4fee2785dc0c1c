#pragma once

// The few built-in functions of the shading language that the C++ evaluations of the background
// shaders use, with the shading language's definitions. Pure; any thread.

#include <algorithm>
#include <cmath>

namespace quillon::shadermath {

inline float Fract(float X) { return X - std::floor(X); }

// X − Y × floor(X ÷ Y): never negative for a positive Y.
inline float Mod(float X, float Y) { return X - Y * std::floor(X / Y); }

inline float Mix(float A, float B, float T) { return A + (B - A) * T; }

inline float SmoothStep(float Edge0, float Edge1, float X) {
  const float T = std::clamp((X - Edge0) / (Edge1 - Edge0), 0.0f, 1.0f);
  return T * T * (3.0f - 2.0f * T);
}

}  // namespace quillon::shadermath
