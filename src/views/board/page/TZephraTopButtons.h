#pragma once

// The top buttons of the planning-board page, in their order; a button's "tag" property holds its
// value. A button is enabled at opacity 1.0 and shown dimmed at 0.3.

#include <QString>

#include <array>
#include <cstdint>

namespace quillon {

enum TZephraTopButtons : uint8_t {
  ZephraTopButtons_NEWPROJECT = 0,
  ZephraTopButtons_CLONEPROJECT = 1,
  ZephraTopButtons_NEWGROUP = 2,
  ZephraTopButtons_EDITPROJECT = 3,
  ZephraTopButtons_PRINT = 4,
  ZephraTopButtons_COPYIMAGE = 5,
  ZephraTopButtons_RECALC = 6,
  ZephraTopButtons_RELOAD = 7,
  ZephraTopButtons_SCENARIO = 8,
};
inline constexpr int kZephraTopButtonCount = 9;

// Which of the nine buttons are enabled, indexed by TZephraTopButtons.
using TZephraButtonSet = std::array<bool, kZephraTopButtonCount>;

inline constexpr double kZephraButtonEnabledOpacity = 1.0;
inline constexpr double kZephraButtonDisabledOpacity = 0.3;

// The button's hint ("New Project" ... "Scenario Mode").
QString ZephraTopButtonHint(TZephraTopButtons Button);

}  // namespace quillon
