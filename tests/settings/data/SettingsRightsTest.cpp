// The one rights rule of the settings page, over every kind of login: who changes, who only reads,
// and whose data a user may export or edit.

#include <gtest/gtest.h>

#include "settings/data/SettingsRights.h"

namespace quillon {
namespace {

struct TRightsCase {
  const char* Name;
  TSettingsViewer Viewer;
  TSettingsAccess Access;
  bool ExportsOwn;     // person 7
  bool ExportsOthers;  // person 8
};

class SettingsRightsTest : public ::testing::TestWithParam<TRightsCase> {};

TEST_P(SettingsRightsTest, AccessAndExportFollowTheLogin) {
  const TRightsCase& c = GetParam();
  EXPECT_EQ(SettingsAccess(c.Viewer), c.Access);
  EXPECT_EQ(MayExportUserData(c.Viewer, 7), c.ExportsOwn);
  EXPECT_EQ(MayExportUserData(c.Viewer, 8), c.ExportsOthers);
  EXPECT_EQ(MayEditPerson(c.Viewer, 8), c.ExportsOthers);
  // Nobody exports "nobody" unless they may change settings.
  EXPECT_EQ(MayExportUserData(c.Viewer, 0), c.Access == TSettingsAccess::Change);
}

INSTANTIATE_TEST_SUITE_P(
    Logins, SettingsRightsTest,
    ::testing::Values(TRightsCase{"Administrator", {false, true, 7}, TSettingsAccess::Change, true, true},
                      TRightsCase{"Service", {true, false, 0}, TSettingsAccess::Change, true, true},
                      TRightsCase{"Manager", {false, false, 7}, TSettingsAccess::ReadOnly, true, false},
                      TRightsCase{"User", {false, false, 7}, TSettingsAccess::ReadOnly, true, false},
                      TRightsCase{"BeforeLogin", {false, false, 0}, TSettingsAccess::ReadOnly, false, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon
