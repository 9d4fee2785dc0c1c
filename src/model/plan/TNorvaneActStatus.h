#pragma once

// The state of an activity, stored as its ordinal (Activities.Status, ActReport.NewState).

#include <cstdint>

namespace quillon {

enum class TNorvaneActStatus : uint8_t {
  ACTSTATUS_NORMAL = 0,
  ACTSTATUS_COMPLETED = 1,
  // Completed, but the work may still come back.
  ACTSTATUS_COMPLEBUTRISK = 2,
  ACTSTATUS_ONGOING = 3,
  ACTSTATUS_HIDDEN = 4,
};
using enum TNorvaneActStatus;

}  // namespace quillon
