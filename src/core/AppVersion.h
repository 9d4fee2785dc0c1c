#pragma once

// The program's version text: "2." followed by the build number the build was configured with
// (CMake cache variable QUILLON_BUILD_NUMBER). Shown on the settings and about pages, the login form
// and the version-mismatch form, stored as the default of the database-wide setting "DBVersion" and
// sent with the requests to the maker's web service.

#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// The version text of this build; "?" when the build carries no build number. Never fails.
std::string GetAppVersion();

// The version rule: "2." followed by the build text as it is (417 gives "2.417", "1.5" gives
// "2.1.5"); "?" when there is no build text or it is empty.
std::string AppVersionFromBuildNumber(std::optional<std::string_view> buildNumber);

}  // namespace quillon
