// The column texts of the project tree's rows, as one table over a plan with a row of every kind
// and the special cases, on a fixed clock (Wednesday 2026-03-04 10:00) and the fixed English/ISO
// format ("yyyy-MM-dd", "1,000 ¤").

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "views/tree/support/TreeRowTestPlan.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"

namespace quillon {
namespace {

using TreeCells = std::vector<std::pair<TQuillon_ProjectTreeColumnType, std::string>>;

// AllTreeColumns 26 columns in enumeration order.
TreeCells AllTreeColumns(const std::array<const char*, QuillonProjectTreeColumnTypeCount>& Texts) {
  TreeCells cells;
  for (int i = 0; i < QuillonProjectTreeColumnTypeCount; ++i)
    cells.emplace_back(static_cast<TQuillon_ProjectTreeColumnType>(i), Texts[static_cast<size_t>(i)]);
  return cells;
}

struct ColumnTextCase {
  const char* Name;  // what the case pins
  const char* Row;   // the row's shown name
  TreeCells Expected;
};

const char* const TreeCustom0 = "0 h   \u200B";
const char* const TreeCustom7 = "7 h   \u200B";

// Column order: DONE_EXP, DONE_EXP_M, DONE, DONE_M, EXP, EXP_M, LEFTMIN, LEFTP70, LEFTP90, LEFTEXP,
// PERSON, STATUS, INFO, DATEEXP, DATEQ1, DATEMED, DATEQ3, DATEP90, NEXTSCHEDULE, LASTWORK,
// LASTREPORT, POSTREPORTWORK, UNSHEDULEDLEFTEXP, WORKTYPE, END, CUSTOM.
const std::vector<ColumnTextCase>& ColumnTextCases() {
  static const std::vector<ColumnTextCase> cases = {
      // --- one row of every kind: every column ---
      {"Category", "Products",
       AllTreeColumns({"", "", "10 h", "", "", "", "", "", "", "60 h", "", "", "1 Projects", "", "", "", "", "", "",
            "2026-03-02", "2026-03-01", "2 h", "", "", "", TreeCustom0})},
      {"ActiveProject", "Alpha",
       AllTreeColumns({"10 / 70 h", "1,000 \u00A4 / 5,000 \u00A4", "10 h", "1,000 \u00A4", "40 h", "4,000 \u00A4", "", "35 h",
            "50 h", "60 h", "AB", "Active", "2 Activities", "", "", "", "", "", "", "2026-03-02", "2026-03-01", "2 h",
            "", "", "", TreeCustom0})},
      {"Group", "Build",
       AllTreeColumns({"10 / 30 h", "1,000 \u00A4 / 3,000 \u00A4", "10 h", "1,000 \u00A4", "30 h", "3,000 \u00A4", "", "25 h",
            "40 h", "20 h", "", "", "1 Activities", "", "", "", "", "", "", "2026-03-02", "2026-03-01", "2 h", "", "",
            "", TreeCustom0})},
      {"ScheduledActivity", "Design",
       AllTreeColumns({"10 / 30 h", "1,000 \u00A4 / 3,000 \u00A4", "10 h", "1,000 \u00A4", "30 h", "3,000 \u00A4", "2 h", "6 h",
            "20 h", "20 h", "AB", "Scheduled work", "", "2026-03-10", "2026-03-09", "2026-03-10", "2026-03-11",
            "2026-03-12", "2026-03-05", "2026-03-02", "2026-03-01", "2 h", "", "Dev/Code", "", TreeCustom7})},
      {"DeadlinePrioPoint", "Gate",
       AllTreeColumns({"2026-03-20 @ 80 % (3)", "", "", "", "", "", "", "", "", "", "", "Deadline", "Prio 3, 80 %",
            "2026-03-17", "2026-03-16", "2026-03-17", "2026-03-18", "2026-03-19", "", "", "", "", "", "", "", ""})},
      {"WaitingExternalActivity", "Supplier",
       AllTreeColumns({"", "", "", "", "", "", "", "", "", "", "AB", "Waiting", "", "2026-03-07", "2026-03-06", "2026-03-07",
            "2026-03-08", "2026-03-09", "", "", "", "", "", "", "", ""})},
      // 40 h of dependent work at 50 %: the work should the risk activate is 40 h, not 120 h.
      {"RiskAtFiftyPercent", "Storm",
       AllTreeColumns({"50 % ( 40 h)", "50 % ( 4,000 \u00A4)", "0 h", "0 \u00A4", "40 h", "2,000 \u00A4", "", "", "", "", "AB",
            "Risk 50 %", "1 Activities", "", "", "", "", "", "", "", "", "", "", "", "", TreeCustom0})},
      {"Person", "Ann Berg",
       AllTreeColumns({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
            TreeCustom7})},
      {"WorkType", "Code",
       AllTreeColumns({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
            TreeCustom7})},

      // --- activities in their states ---
      // A date the scheduler left unset (-1, or 0) shows nothing rather than a day in 1899.
      {"UnsetDatesStayEmpty", "Repair", {{QZK_PTCT_DATEEXP, ""}, {QZK_PTCT_DATEP90, ""}, {QZK_PTCT_STATUS, "Scheduled work"}}},
      {"CompletedShowsDoneTwice", "Shipped",
       {{QZK_PTCT_DONE_EXP, "12 / 12 h"}, {QZK_PTCT_EXP, "12 h"}, {QZK_PTCT_LEFTMIN, ""}, {QZK_PTCT_LEFTEXP, ""},
        {QZK_PTCT_STATUS, "Completed"}}},
      {"CompletedButRiskShowsArrow", "Patched",
       {{QZK_PTCT_DONE_EXP, "5 -> 8 h"}, {QZK_PTCT_LEFTEXP, "3 h"},
        {QZK_PTCT_STATUS, "Completed, risk for additional work"}}},
      {"OngoingPastItsEstimateFloorsAtZero", "Support",
       {{QZK_PTCT_DONE_EXP, "4 / 4 h"}, {QZK_PTCT_LEFTP70, "0 h"}, {QZK_PTCT_LEFTEXP, ""},
        {QZK_PTCT_POSTREPORTWORK, "10 h"}, {QZK_PTCT_STATUS, "Unscheduled ongoing work"}}},
      {"UnscheduledIsSchedulableWithoutWorkType", "Unplanned",
       {{QZK_PTCT_STATUS, "Schedulable"}, {QZK_PTCT_WORKTYPE, "-"}, {QZK_PTCT_DONE_EXP, "0 / 0 h"},
        {QZK_PTCT_POSTREPORTWORK, "0 h"}}},

      // --- discrete risks ---
      {"RiskOfZeroPercent", "Calm",
       {{QZK_PTCT_DONE_EXP, "0 % risk"}, {QZK_PTCT_DONE_EXP_M, "0 % risk"}, {QZK_PTCT_STATUS, "Risk 0 %"}}},
      // Below 50 % the risk's scheduled work does not count; its expected work is 40 % of 10 h.
      {"RiskBelowFiftyPercent", "Breeze",
       {{QZK_PTCT_DONE_EXP, "40 % ( 10 h)"}, {QZK_PTCT_EXP, "0 h"}, {QZK_PTCT_STATUS, "Risk 40 %"}}},
      // 2 h done and 10 h left: 12 h in all, the left work counted once.
      {"FailedRiskCountsLeftWorkOnce", "Flood",
       {{QZK_PTCT_DONE_EXP, "2 / 12 h"}, {QZK_PTCT_EXP, "12 h"}, {QZK_PTCT_STATUS, "Failed"}}},
      {"ResolvedRisk", "Sun",
       {{QZK_PTCT_DONE_EXP, "Resolved 0 h"}, {QZK_PTCT_DONE_EXP_M, "Resolved 0 \u00A4"}, {QZK_PTCT_STATUS, "OK"}}},

      // --- milestones ---
      {"StartPointDatedYesterdayHasPassed", "Kickoff",
       {{QZK_PTCT_DONE_EXP, "2026-03-03"}, {QZK_PTCT_STATUS, "Start passed"}, {QZK_PTCT_INFO, "Start passed"},
        {QZK_PTCT_DATEEXP, "Start passed"}}},
      {"StartPointDatedTodayAwaitsStart", "Launch",
       {{QZK_PTCT_STATUS, "Awaiting start"}, {QZK_PTCT_INFO, "Awaiting start"}, {QZK_PTCT_DATEEXP, "2026-03-04"},
        {QZK_PTCT_DATEP90, "2026-03-04"}}},
      {"StartPointInIdeaProject", "Dawn",
       {{QZK_PTCT_STATUS, "Startpoint"}, {QZK_PTCT_INFO, "Idea"}, {QZK_PTCT_DATEEXP, ""}}},
      {"PrioPointWithoutPriority", "Far",
       {{QZK_PTCT_DONE_EXP, " (-)"}, {QZK_PTCT_STATUS, "PrioPoint"}, {QZK_PTCT_INFO, "Prio 99999"}}},
      {"TollgateAwaitingApproval", "Review",
       {{QZK_PTCT_DONE_EXP, "Awaits approval"}, {QZK_PTCT_STATUS, "Awaits approval"}, {QZK_PTCT_INFO, "Not approved"},
        {QZK_PTCT_PERSON, "AB"}, {QZK_PTCT_DATEQ1, "Reached"}}},

      // --- external activities ---
      {"ReadyExternalActivity", "Delivered",
       {{QZK_PTCT_STATUS, "Done"}, {QZK_PTCT_DATEQ3, "2026-03-02"}, {QZK_PTCT_PERSON, ""}}},

      // --- projects that are not active ---
      {"ActivityInIdeaProject", "Sketch",
       {{QZK_PTCT_EXP, "3 h"}, {QZK_PTCT_DONE_EXP, "3 / 3 h"}, {QZK_PTCT_DATEEXP, ""}, {QZK_PTCT_NEXTSCHEDULE, ""},
        {QZK_PTCT_LASTREPORT, ""}, {QZK_PTCT_LEFTEXP, "0 h"}}},
      {"IdeaProjectInParentheses", "Idea",
       {{QZK_PTCT_EXP, "(3 h)"}, {QZK_PTCT_EXP_M, "(0 \u00A4)"}, {QZK_PTCT_STATUS, "Idea"}}},
      {"PausedProjectInParentheses", "Gamma",
       {{QZK_PTCT_EXP, "(6 h)"}, {QZK_PTCT_EXP_M, "(600 \u00A4)"}, {QZK_PTCT_STATUS, "Paused"}}},
      {"GroupOfPausedProjectWithoutParentheses", "Gg", {{QZK_PTCT_EXP, "6 h"}, {QZK_PTCT_EXP_M, "600 \u00A4"}}},
  };
  return cases;
}

class ProjectTreeColumnText : public ::testing::TestWithParam<ColumnTextCase> {
 protected:
  static void SetUpTestSuite() { plan_ = new test::TreeRowTestPlan(); }
  static void TearDownTestSuite() {
    delete plan_;
    plan_ = nullptr;
  }
  static test::TreeRowTestPlan* plan_;
};
test::TreeRowTestPlan* ProjectTreeColumnText::plan_ = nullptr;

TEST_P(ProjectTreeColumnText, ShowsTheTextOfEveryColumn) {
  const ColumnTextCase& c = GetParam();
  const TQuillon_ProjectTreeViewItem& row = plan_->Row(c.Row);
  for (const auto& [column, expected] : c.Expected) {
    EXPECT_EQ(row.MakeText(column, plan_->Context), expected)
        << c.Row << ", column " << ProjectTreeColumnHeader(column) << " (" << static_cast<int>(column) << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ProjectTreeColumnText, ::testing::ValuesIn(ColumnTextCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon
