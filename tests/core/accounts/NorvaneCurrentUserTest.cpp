/*
 * Checks how the questions about the current user are answered from what SetCurrentLogin and
 * SetCurrentUser leave behind. Tests that log in set the login first and the person second, then
 * ask for rights, name, id and own row. The truth table crosses service and personal logins with
 * different person rows.
 */
#include "core/accounts/NorvaneCurrentUser.h"

#include <gtest/gtest.h>

#include "core/accounts/AccountsTestSupport.h"

namespace quillon {
namespace {

using test::TTestPerson;

class NorvaneCurrentUserTest : public ::testing::Test {
 protected:
  // The login state is shared by the whole process, so it is cleared before a test, against what
  // others left, and again afterwards.
  void SetUp() override { ClearCurrentLogin(); }
  void TearDown() override { ClearCurrentLogin(); }
};

TEST_F(NorvaneCurrentUserTest, BeforeAnyLoginEveryTestIsFalse) {
  EXPECT_FALSE(CurrentUserIsAdmin());
  EXPECT_FALSE(CurrentUserIsManager());
  EXPECT_FALSE(CurrentUserIsDeveloper());
  EXPECT_FALSE(IsServiceLogin());
  // Without a person the current id is 0 as well, so a bare comparison of ids would wrongly claim
  // row 0 as the user's own.
  EXPECT_FALSE(IsCurrentUser(0));
  EXPECT_EQ(GetCurrentUserName(), "");
  EXPECT_EQ(GetCurrentUserId(), 0);
  EXPECT_EQ(GetCurrentUser(), nullptr);
}

TEST_F(NorvaneCurrentUserTest, ASecondLoginReplacesNameFlagAndPerson) {
  // Starts with the opposite of the second login, a true service flag and no person, so that
  // anything kept from it shows in the checks below.
  SetCurrentLogin("svc", "Plans", true);
  SetCurrentUser(nullptr);
  auto anna = TTestPerson::Make(7, false, false, true);
  SetCurrentLogin("Anna", "Plans", false);
  SetCurrentUser(anna);
  EXPECT_EQ(GetCurrentUserName(), "Anna");
  EXPECT_FALSE(IsServiceLogin());
  EXPECT_EQ(GetCurrentUser(), anna);
  EXPECT_EQ(GetCurrentUserId(), 7);
}

struct LoginCase {
  std::string name;
  bool service;
  bool hasPerson;
  bool admin, manager, developer;  // the person's flags
  // Expected answers.
  bool isAdmin, isManager, isDeveloper, ownRow, otherRow;
  int32_t userId;
};

// Takes WithParamInterface instead of TestWithParam, which would bring in a second ::testing::Test
// base beside the fixture's.
class CurrentUserTruthTable : public NorvaneCurrentUserTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(CurrentUserTruthTable, RightsFollowTheLoginKindAndThePersonFlags) {
  const LoginCase& c = GetParam();
  SetCurrentLogin("someone", "Plans", c.service);
  // The row has id 42, so the question about 43 below stands for somebody else's row.
  SetCurrentUser(c.hasPerson ? TTestPerson::Make(42, c.admin, c.manager, c.developer) : nullptr);
  EXPECT_EQ(CurrentUserIsAdmin(), c.isAdmin);
  EXPECT_EQ(CurrentUserIsManager(), c.isManager);
  EXPECT_EQ(CurrentUserIsDeveloper(), c.isDeveloper);
  EXPECT_EQ(IsCurrentUser(42), c.ownRow);
  EXPECT_EQ(IsCurrentUser(43), c.otherRow);
  EXPECT_EQ(GetCurrentUserId(), c.userId);
  EXPECT_EQ(IsServiceLogin(), c.service);
}

// A service login counts as administrator and manager whatever its person's flags say, but not as
// developer, and 42 is not its own row although the id is still reported. A personal login takes
// its three rights from the row one by one, so Administrator does not make a manager.
INSTANTIATE_TEST_SUITE_P(
    Logins, CurrentUserTruthTable,
    ::testing::Values(
        // name, service, person, admin, manager, developer | isAdmin, isManager, isDeveloper, own, other, id
        LoginCase{"ServiceWithoutPerson", true, false, false, false, false, true, true, false, false, false, 0},
        LoginCase{"ServiceWithFullPerson", true, true, true, true, true, true, true, false, false, false, 42},
        LoginCase{"ServiceWithPlainPerson", true, true, false, false, false, true, true, false, false, false, 42},
        LoginCase{"PersonWithoutRow", false, false, false, false, false, false, false, false, false, false, 0},
        LoginCase{"Developer", false, true, false, false, true, false, false, true, true, false, 42},
        LoginCase{"Manager", false, true, false, true, false, false, true, false, true, false, 42},
        LoginCase{"Administrator", false, true, true, false, false, true, false, false, true, false, 42},
        LoginCase{"AllRights", false, true, true, true, true, true, true, true, true, false, 42}),
    [](const ::testing::TestParamInfo<LoginCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillon
