#pragma once

#include <cstdint>

namespace quillon {

// The eight pages of the main window, in tab-bar order.
enum class TMainTabEnum : uint8_t {
  QZK_TAB_HOME = 0,
  QZK_TAB_TIME = 1,
  QZK_TAB_KALENDAR = 2,
  QZK_TAB_ZEPHRA = 3,
  QZK_TAB_LUMIO = 4,
  QZK_TAB_PRIO = 5,
  QZK_TAB_DATA = 6,
  QZK_TAB_SETTINGS = 7,
};
using enum TMainTabEnum;

inline constexpr int kMainTabCount = 8;

constexpr int TabIndex(TMainTabEnum Tab) { return static_cast<int>(Tab); }
// Values outside 0..7 give QZK_TAB_HOME.
constexpr TMainTabEnum TabFromIndex(int Index)
{
    return Index >= 0 && Index < kMainTabCount ? static_cast<TMainTabEnum>(Index) : QZK_TAB_HOME;
}

}  // namespace quillon
