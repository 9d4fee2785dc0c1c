#pragma once

// The small enumerations of the planning board's scene: what the add menu answered. (What sizes and
// colours show: TNVisualPlanModelMode.h; the connection ends: TNVisualPlanModel_ConnectionStartType.h.)

#include <cstdint>

#include "views/board/scene/TNVisualPlanModelMode.h"
#include "widgets/symbols/TNVisualPlanModel_ConnectionStartType.h"

namespace quillon {

// The add menu's answer.
enum class TZephraPieMenuResult : uint8_t {
  ZephraPie_ABORT = 0,
  ZephraPie_STARTPOINT = 1,
  ZephraPie_ACTIVITY = 2,
  ZephraPie_EXTACT = 3,
  ZephraPie_CHECKPOINT = 4,
  ZephraPie_DISKRISK = 5,
  ZephraPie_MILESTONE = 6,
};

}  // namespace quillon
