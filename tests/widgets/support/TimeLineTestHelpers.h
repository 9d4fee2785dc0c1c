#pragma once

// Helpers of the timeline tests: the style the painters read, and the filled rectangles a recorded
// scene holds.

#include <cstdint>
#include <vector>

#include "core/config/TQuillon_StyleConfig.h"
#include "widgets/timeline/RecordingTimeLineCanvas.h"

namespace quillon::test {

// The process-wide style configuration, initialised.
inline const TQuillon_StyleConfig& Styles() {
  GlobalStyleConfig().CheckInit();
  return GlobalStyleConfig();
}

// The rectangles of Canvas filled with Colour, in painting order.
inline std::vector<TimeLinePrimitive> FillsOf(const RecordingTimeLineCanvas& Canvas, uint32_t Colour) {
  std::vector<TimeLinePrimitive> result;
  for (const TimeLinePrimitive& p : Canvas.OfKind(TimeLinePrimitive::Kind::FillRect)) {
    if (p.Colour == Colour) result.push_back(p);
  }
  return result;
}

}  // namespace quillon::test
