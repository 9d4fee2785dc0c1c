#pragma once

#include <cstdint>

namespace quillon {

// What NorvaneTableVersions_Read found when it compared the stored table versions with the
// program's. The ordinals are fixed: the login sequence reports them as numbers.
enum class TNorvaneTableVersions_Result : uint8_t {
  // Every registered table is at the program's version.
  NorvaneTV_OK = 0,
  // The listed schema holds no table tableversions.
  NorvaneTV_MISSING = 1,
  // At least one registered table is older than the program, none is newer.
  NorvaneTV_UPDATE = 2,
  // At least one table's stored version is higher than the program's.
  NorvaneTV_NEWER = 3,
  // The table listing opened no result, or tableversions names a table the schema does not hold.
  NorvaneTV_ERROR = 4,
};
using enum TNorvaneTableVersions_Result;

}  // namespace quillon
