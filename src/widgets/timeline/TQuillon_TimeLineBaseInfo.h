#pragma once

// One timeline page's axis, owned by the page and handed field by field to the shared painters
// (QuillonTimeLine.h).

#include <cstdint>

#include "core/DateTime.h"

namespace quillon {

struct TQuillon_TimeLineBaseInfo {
  TDateTime StartDate = 0;    // day 0 of the axis
  int32_t NumberOfDays = 0;   // the horizon shown
  float PixelsPerDay = 0;     // the zoom
  float PanOffset = 0;        // horizontal scroll in pixels (the painters' Scroll.x)
};

}  // namespace quillon
