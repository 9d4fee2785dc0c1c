#pragma once

// Enumerations of a project row, stored as their ordinals.

#include <cstdint>

namespace quillon {

enum class TNorvaneProjectStatus : uint8_t {
  PRJSTATUS_IDEA = 0,
  PRJSTATUS_PLANNED,
  PRJSTATUS_ACTIVE,
  PRJSTATUS_PAUSED,
  PRJSTATUS_DONE,
  PRJSTATUS_ONGOING,
  PRJSTATUS_CLOSED,
};
using enum TNorvaneProjectStatus;

// Who may see the project.
enum class TNorvaneProjectVisibility : uint8_t {
  PRJVISIBILITY_ALL = 0,
  PRJVISIBILITY_REGULARS,
  PRJVISIBILITY_NEEDTOKNOW,
  PRJVISIBILITY_ADMIN,
};
using enum TNorvaneProjectVisibility;

}  // namespace quillon
