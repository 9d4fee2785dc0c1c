#pragma once

// What the size and the colour of the board's symbols show. The board's scene holds one of each;
// the appearance rules (NVisualActAppearance.h and its siblings) read them. The ordinals are the
// ones the canvas frame's buttons and the usage log use.

#include <cstdint>

namespace quillon {

enum class TNVisualPlanModelMode : uint8_t {
  NVPMMode_NORMAL = 0,       // every activity a ball of the style's size
  NVPMMode_SIZE = 1,         // circle area grows with the expected total work
  NVPMMode_UNCERTAINTY = 2,  // the same with the 90 % work and a gradient from the minimum estimate
  NVPMMode_WORKLEFT = 3,     // circle area grows with the expected work left
  NVPMMode_PIE = 4,          // work done and left as a pie
};
using enum TNVisualPlanModelMode;

enum class TNVisualPlanColorMode : uint8_t {
  NVPCMode_NORMAL = 0,       // the group's colour
  NVPCMode_USER = 1,         // the responsible person's colour
  NVPCMode_TIME = 2,         // the expected finish date on a ramp
  NVPCMode_CRITICALITY = 3,  // the current criticality analysis
  NVPCMode_BOTTLENECK = 4,   // the current bottleneck analysis
};
using enum TNVisualPlanColorMode;

}  // namespace quillon
