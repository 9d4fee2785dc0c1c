#pragma once

#include <cstdint>

namespace quillon {

// What the host page shows the tree for. Only QZK_PTVM_ONECOL changes behaviour: one computed
// column and no bar plot; the others behave alike.
enum class TQuillon_ProjectTreeViewMode : uint8_t {
  QZK_PTVM_DEFAULT,
  QZK_PTVM_ONECOL,
  QZK_PTVM_TIME,
  QZK_PTVM_TIMEBARS,
  QZK_PTVM_COST,
  QZK_PTVM_COSTBARS,
};
using enum TQuillon_ProjectTreeViewMode;

}  // namespace quillon
