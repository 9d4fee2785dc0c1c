/*
 * Checks that a build number becomes a version by putting the major version and a dot before it,
 * and that an absent or empty one becomes a question mark. A table drives the conversion directly,
 * while a separate test reads the configured version.
 */
#include "core/AppVersion.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace quillon {
namespace {

struct VersionCase {
  std::string name;
  // Test names in listings show the row name, not the row's bytes.
  friend void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }
  std::optional<std::string_view> buildNumber;
  std::string expected;
};

class AppVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(AppVersionTest, PrefixesTheBuildNumberWithTheMajorVersion) {
  EXPECT_EQ(AppVersionFromBuildNumber(GetParam().buildNumber), GetParam().expected);
}

// The build number is kept as text, not parsed: "1.5" has its own dot and still gives "2.1.5".
INSTANTIATE_TEST_SUITE_P(Table, AppVersionTest,
                         ::testing::Values(VersionCase{"WholeBuildNumber", "417", "2.417"},
                                           VersionCase{"DottedBuildNumber", "1.5", "2.1.5"},
                                           VersionCase{"Missing", std::nullopt, "?"},
                                           VersionCase{"Empty", "", "?"}),
                         [](const auto& info) { return info.param.name; });

// The build always passes a build number (CMake's QUILLON_BUILD_NUMBER, 1 unless configured).
TEST(GetAppVersionTest, IsTheMajorVersionAndTheConfiguredBuildNumber) {
  const std::string version = GetAppVersion();
  // A search from position 0 backwards can match at the start alone, so this is a prefix test.
  EXPECT_EQ(version.rfind("2.", 0), 0u) << version;
  EXPECT_GT(version.size(), 2u) << version;
}

}  // namespace
}  // namespace quillon
