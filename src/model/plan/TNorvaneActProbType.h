#pragma once

// The kind of an activity's time estimate, stored as its ordinal (Activities.TimeEst_Type).

#include <cstdint>

namespace quillon {

enum class TNorvaneActProbType : uint8_t {
  // The work is exactly TimeEst_P1 hours.
  ACTRISKTYPE_CERTAIN = 0,
  // Shifted exponential: minimum TimeEst_P1, 70 % value TimeEst_P2 (NorvaneHypoExpDist.h). The
  // column default.
  ACTRISKTYPE_GAMMA = 1,
  ACTRISKTYPE_BOX = 2,
};
using enum TNorvaneActProbType;

}  // namespace quillon
