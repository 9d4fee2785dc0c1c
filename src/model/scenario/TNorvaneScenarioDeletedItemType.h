#pragma once

#include <cstdint>

namespace quillon {

// The kind of main-plan row a scenario deletion record names; stored as its ordinal (ItemType).
enum class TNorvaneScenarioDeletedItemType : int32_t {
  NSDItemType_NONE = 0,
  NSDItemType_PROJECT = 1,
  NSDItemType_ACTGROUP = 2,
  NSDItemType_ACT = 3,
  NSDItemType_EXTACT = 4,
  NSDItemType_MILESTONE = 5,
  NSDItemType_DISCRISK = 6,
  NSDItemType_DEPENDENCY = 7,
  NSDItemType_SCHEDULERULE = 8,
};
using enum TNorvaneScenarioDeletedItemType;

}  // namespace quillon
