#include "core/AppVersion.h"

namespace quillon {

namespace {

// The build number comes from the compile definition QUILLON_BUILD_NUMBER, a string literal. The
// adjacent "" keeps an empty definition a valid (empty) string.
#ifdef QUILLON_BUILD_NUMBER
constexpr std::optional<std::string_view> kBuildNumber = std::string_view("" QUILLON_BUILD_NUMBER);
#else
constexpr std::optional<std::string_view> kBuildNumber = std::nullopt;
#endif

}  // namespace

std::string AppVersionFromBuildNumber(std::optional<std::string_view> buildNumber) {
  if (!buildNumber || buildNumber->empty()) return "?";
  std::string version = "2.";
  version += *buildNumber;
  return version;
}

std::string GetAppVersion() {
  try {
    return AppVersionFromBuildNumber(kBuildNumber);
  } catch (...) {
    return "?";  // only an allocation failure gets here
  }
}

}  // namespace quillon
