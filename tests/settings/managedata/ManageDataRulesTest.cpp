// The data-management rules as plain functions: the step order and captions, the date bounds the
// counts and the merge share with the operations, and the check-box exclusions of the tab.

#include <gtest/gtest.h>

#include <string>

#include "settings/managedata/TQuillonManageDataDefinition.h"

namespace quillon {
namespace {

// Gives midnight of the day. A fraction added to it moves the time within that day, so D(2024, 3,
// 7) + 0.5 is noon on 7 March.
TDateTime D(int Year, int Month, int Day) { return EncodeDate(Year, Month, Day); }

// Each Op field that is set adds its own step, while the final deletion step comes from the target
// alone, since OpDelete stays unset here. The order matters: the merge works on reports that have
// already changed hands, and the person goes last, when nothing needs them any more.
TEST(ManageDataRules, StepsRunInTheirFixedOrder) {
  TQuillonManageDataDefinition d;
  d.Target = MDT_DELETEUSER;
  d.UserCond = 5;
  d.OpResponsibilities = 2;
  d.OpReassignTime = 3;
  d.OpMergeTime = MDM_MONTH;
  EXPECT_EQ(ManageDataSelectedSteps(d),
            (std::vector<TQuillonManageDataSteps>{MDS_RESPONSIBILITIES, MDS_REASSIGNTIME, MDS_MERGETIME, MDS_DELETEOBJECT}));
  // A default definition must select nothing, so a target nobody chose can never lead to a
  // deletion step.
  EXPECT_TRUE(ManageDataSelectedSteps(TQuillonManageDataDefinition{}).empty());
  d.Target = MDT_DELETEPROJECT;
  // The deletion step is shared by projects and users, so its error text needs the target as well
  // as the step.
  EXPECT_STREQ(ManageDataStepError(MDS_DELETEOBJECT, d.Target), "Error: Delete project failed.");
  EXPECT_STREQ(ManageDataStepError(MDS_DELETEOBJECT, MDT_DELETEUSER), "Error: Delete user failed.");
  EXPECT_STREQ(ManageDataStepCaption(MDS_MERGETIME), "MERGE TIME REPORTS");
}

TEST(ManageDataRules, DatesAreStrictlyBeforeTheConditionAndTheMergeStartsOnAMonday) {
  // Wednesday 10 January 2024.
  EXPECT_EQ(ManageDataCountToDate(D(2024, 1, 10)), D(2024, 1, 9));
  // Zero means that no date was set. It has to stay zero, because taking a day off it would turn
  // it into a real bound.
  EXPECT_EQ(ManageDataCountToDate(0), 0);
  EXPECT_EQ(ManageDataMergeToDate(D(2024, 1, 10), D(2024, 5, 5)), D(2024, 1, 9));
  // Without a condition the second date decides, and the bound is the day after it: 5 May gives 6
  // May. With a condition, as in the check above, the second date has no influence.
  EXPECT_EQ(ManageDataMergeToDate(0, D(2024, 5, 5)), D(2024, 5, 6));
  // Thursday 7 March 2024 lies in the week of Monday 4 March.
  EXPECT_EQ(ManageDataMergeFromDate(D(2024, 3, 7) + 0.5, MDM_WEEK), D(2024, 3, 4));
  // For months the start goes back to the first of the month, whatever weekday that is; 1 March
  // 2024 is a Friday.
  EXPECT_EQ(ManageDataMergeFromDate(D(2024, 3, 7), MDM_MONTH), D(2024, 3, 1));
  // Sunday 10 March belongs to the week of Monday 4 March.
  EXPECT_EQ(ManageDataMergeFromDate(D(2024, 3, 10), MDM_WEEK), D(2024, 3, 4));
}

using enum TManageDataBox;

// One click on one box. Before holds the boxes as they were before the click, without the clicked
// box's own change, so the function under test must both toggle that box and adjust the others.
struct TBoxCase {
  const char* Name;
  TManageDataSection Section;
  TManageDataBoxes Before;
  TManageDataBox Clicked;
  TManageDataBoxes After;
};

// Boxes: Reassign, MergeWeeks, MergeMonths, Delete, DeleteEverything, Responsibilities.
class ManageDataBoxTest : public ::testing::TestWithParam<TBoxCase> {};

// The rule is a function of section, box and old state, so no widget is needed here.
TEST_P(ManageDataBoxTest, AClickClearsOrSetsTheOtherBoxes) {
  const TBoxCase& c = GetParam();
  EXPECT_EQ(ManageDataBoxClick(c.Section, c.Clicked, c.Before), c.After);
}

constexpr auto kTime = TManageDataSection::TimeReports;
constexpr auto kProject = TManageDataSection::ProjectData;
constexpr auto kUser = TManageDataSection::DeleteUser;

// In the time and project sections a click only clears boxes that contradict it; a project's
// Delete keeps Responsibilities, while Delete Everything tolerates no other box. The user section
// differs: the person's reports must go somewhere, so switching off Delete switches Reassign on
// and the reverse. For example, with Reassign and MergeWeeks on, {1, 1, 0, 0, 0, 0}, a click on
// Reassign gives {0, 0, 0, 1, 0, 0}; the merge goes too, as nothing is left to merge.
INSTANTIATE_TEST_SUITE_P(
    Sections, ManageDataBoxTest,
    ::testing::Values(
        TBoxCase{"TimeDeleteClearsReassignAndMerges", kTime, {1, 0, 1, 0, 0, 0}, Delete, {0, 0, 0, 1, 0, 0}},
        TBoxCase{"TimeWeeksClearsMonthsAndDelete", kTime, {1, 0, 1, 1, 0, 0}, MergeWeeks, {1, 1, 0, 0, 0, 0}},
        TBoxCase{"TimeReassignClearsDelete", kTime, {0, 0, 0, 1, 0, 0}, Reassign, {1, 0, 0, 0, 0, 0}},
        TBoxCase{"ProjectDeleteEverythingClearsAll", kProject, {1, 0, 1, 0, 0, 1}, DeleteEverything, {0, 0, 0, 0, 1, 0}},
        TBoxCase{"ProjectResponsibilitiesClearsEverything", kProject, {0, 0, 0, 0, 1, 0}, Responsibilities,
                 {0, 0, 0, 0, 0, 1}},
        TBoxCase{"ProjectDeleteClearsMergesEverythingAndReassign", kProject, {1, 1, 0, 0, 1, 1}, Delete,
                 {0, 0, 0, 1, 0, 1}},
        TBoxCase{"ProjectMonthsClearsWeeksEverythingDelete", kProject, {0, 1, 0, 1, 1, 0}, MergeMonths,
                 {0, 0, 1, 0, 0, 0}},
        TBoxCase{"UserDeleteOnUnchecksReassignAndMerges", kUser, {1, 0, 1, 0, 0, 0}, Delete, {0, 0, 0, 1, 0, 0}},
        TBoxCase{"UserDeleteOffChecksReassign", kUser, {0, 0, 0, 1, 0, 0}, Delete, {1, 0, 0, 0, 0, 0}},
        TBoxCase{"UserReassignOffChecksDeleteAndClearsMerges", kUser, {1, 1, 0, 0, 0, 0}, Reassign, {0, 0, 0, 1, 0, 0}},
        TBoxCase{"UserReassignOnClearsDelete", kUser, {0, 0, 0, 1, 0, 0}, Reassign, {1, 0, 0, 0, 0, 0}},
        TBoxCase{"UserWeeksClearsDeleteAndMonths", kUser, {1, 0, 1, 0, 0, 0}, MergeWeeks, {1, 1, 0, 0, 0, 0}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon
