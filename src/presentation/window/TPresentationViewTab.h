#pragma once

// The pages a caller of the presentation window may ask for.

#include <cstdint>

namespace quillon {

enum class TPresentationViewTab : std::uint8_t {
  pvtDefault = 0,       // keep the page the window shows (the project-report overview when it opens)
  pvtPrioPoints = 1,    // the priority list
  pvtPrjReports = 2,    // the project-report overview
  pvtTeamOverview = 3,  // the portfolio list beside the team availability
};
using enum TPresentationViewTab;

}  // namespace quillon
