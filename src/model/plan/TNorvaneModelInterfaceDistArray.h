#pragma once

// The remaining-time distribution that the time-distribution calculation gives project and
// activity-group rows: element 0 the mean remaining time, elements 1 to 19 the 5 %, 10 %, … 95 %
// points of the simulated remaining times (hours). Held in memory only.

#include <array>

namespace quillon {

using TNorvaneModelInterfaceDistArray = std::array<float, 20>;

}  // namespace quillon
