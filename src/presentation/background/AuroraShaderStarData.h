#pragma once

// The star table of the aurora background: magnitude (brightness class, smaller is brighter, about
// 1.9 … 4.0) and position in the shader's centred coordinates (x about −5.6 … 5.8, y about
// −2.5 … 2.5) of each star. Constant data; any thread.

#include <array>

namespace quillon {

inline constexpr int kAuroraStarCount = 197;

extern const std::array<float, kAuroraStarCount> starMagnitude;
extern const std::array<float, kAuroraStarCount> starPosX;
extern const std::array<float, kAuroraStarCount> starPosY;

}  // namespace quillon
