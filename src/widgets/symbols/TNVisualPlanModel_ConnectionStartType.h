#pragma once

// Which end of a plan symbol a dependency line attaches to, and which connection point the user
// clicked to start drawing one. The ordinals are the end kinds of the symbol position routine
// (NorvaneZephraSymbolHelper_GetNodePosition).

#include <cstdint>

namespace quillon {

enum class TNVisualPlanModel_ConnectionStartType : uint8_t {
  NVPMConnection_SOURCE = 0,   // bottom point: the dependency starts at this node
  NVPMConnection_TARGET = 1,   // top point: the dependency ends at this node
  NVPMConnection_RISK = 2,     // a discrete risk's risk point: starts there, taken when the risk fails
  NVPMConnection_RESOLVE = 3,  // a discrete risk's resolve point at the foot of its stem
};
using enum TNVisualPlanModel_ConnectionStartType;

}  // namespace quillon
