// The rows' sums, hints and column table beyond the column texts: what container rows add up, the
// hidden rows of deleted items, the one-column mode, and which hint a row shows for a column.

#include <gtest/gtest.h>

#include <string>

#include "views/tree/TQuillon_ProjectTreeColumnType.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "views/tree/support/TreeRowTestPlan.h"

namespace quillon {
namespace {

// A risk row keeps two numbers apart. ExpectedLeft is weighed by the probability, while
// ToBeScheduled takes the dependent work whole or not at all. Storm at 50 % therefore expects 20 h
// but schedules all 40 h, and Breeze still expects 4 h although it schedules nothing. A change
// that derives one of these from the other breaks one of the two rows.
TEST(ProjectTreeViewItem, ContainersAddUpTheirChildrenAndRisksWeighTheirShare) {
  test::TreeRowTestPlan plan;
  const auto& storm = plan.Row("Storm");
  EXPECT_FLOAT_EQ(storm.ExpectedLeft, 20);   // 50 % of Repair's 40 h
  EXPECT_FLOAT_EQ(storm.ToBeScheduled, 40);  // kept from 50 %
  EXPECT_FLOAT_EQ(storm.ExpectedLeftM, 2000);
  EXPECT_FLOAT_EQ(plan.Row("Breeze").ToBeScheduled, 0);  // dropped below 50 %
  EXPECT_FLOAT_EQ(plan.Row("Breeze").ExpectedLeft, 4);
  const auto& alpha = plan.Row("Alpha");
  EXPECT_FLOAT_EQ(alpha.AlreadyDone, 10);
  EXPECT_FLOAT_EQ(alpha.ToBeScheduled, 60);
  EXPECT_FLOAT_EQ(alpha.ExpectedLeftM, 4000);
  EXPECT_DOUBLE_EQ(alpha.LastWork, test::TreeDay(2));
  // Zero means no band: the project row carries no group color, while the group and the activity
  // inside it share one.
  EXPECT_EQ(alpha.GroupColor, 0u);
  EXPECT_EQ(plan.Row("Design").GroupColor, 0xFF112233u);  // the band of its group
  EXPECT_EQ(plan.Row("Build").GroupColor, 0xFF112233u);
  EXPECT_TRUE(plan.Row("Gate").PrioPoint);
  EXPECT_FALSE(plan.Row("Design").PrioPoint);
  EXPECT_EQ(alpha.CountChildrenOfTypes({NPTNODE_ACT}), 2);
  EXPECT_EQ(plan.CategoryRow->CountChildrenOfTypes({NPTNODE_PROJECT, NPTNODE_ACTGROUP}), 2);
  // Depth counts from one at the category: Products 1, Alpha 2, Build 3, Design 4.
  EXPECT_EQ(plan.Row("Design").Depth(), 4);
  // The index counts from zero, so 2 is the third child.
  EXPECT_EQ(plan.Row("Supplier").IndexInParent(), 2);
}

// Moves rows by hand to pin the contract of InsertChild and TakeChild: insertion takes the row
// over and returns a reference to it, and taking hands it back without a parent. Sums are looked
// at only after another update has run over the tree.
TEST(ProjectTreeViewItem, RowsMoveBetweenParentsAndAHiddenRootAddsNoDepth) {
  test::TreeRowTestPlan plan;
  // A row built without a node acts as the hidden root. It is left out of the depth, so Products
  // stays at 1 under it, just like Lab, which has no such root above it.
  TQuillon_ProjectTreeViewItem root(nullptr);
  // The category row is moved out of the plan here, so the rest of the test updates through root
  // and reaches the rows through products instead of plan.CategoryRow.
  auto& products = root.InsertChild(0, std::move(plan.CategoryRow));
  EXPECT_EQ(products.Depth(), 1);
  EXPECT_EQ(plan.Row("Lab").Depth(), 1);
  auto& alpha = *products.Child(0);
  EXPECT_EQ(alpha.Depth(), 2);
  root.UpdateTextsAndChildren(plan.Context);  // the root itself computes nothing
  EXPECT_TRUE(root.NodeName.empty());
  EXPECT_EQ(alpha.ColumnText[0], "10 / 70 h");

  // Design leaves its group for the project: the group's sums drop, the project's stay.
  auto& build = *alpha.Child(0);
  auto design = build.TakeChild(0);
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->Parent(), nullptr);
  // Design was the only child, so a second take finds an empty group and must answer with null
  // instead of reading past the children.
  EXPECT_EQ(build.TakeChild(0), nullptr);
  // An index past the end appends: 99 lands at ChildCount() - 1.
  auto& moved = alpha.InsertChild(99, std::move(design));
  EXPECT_EQ(moved.Parent(), &alpha);
  EXPECT_EQ(moved.IndexInParent(), alpha.ChildCount() - 1);
  root.UpdateTextsAndChildren(plan.Context);
  // Build has no child left to add up, so it falls to 0. Alpha keeps its 10 h because Design is
  // now its direct child and still counts there once.
  EXPECT_FLOAT_EQ(build.AlreadyDone, 0);
  EXPECT_FLOAT_EQ(alpha.AlreadyDone, 10);
  EXPECT_EQ(moved.Depth(), 3);
}

// Deletion is a flag on the item, not a removal of the row. The row stays in the tree with Visible
// off, and its parent skips it while adding up, which is why clearing the flag and refreshing
// brings the 10 h back without rebuilding anything.
TEST(ProjectTreeViewItem, DeletedItemIsHiddenAndLeavesTheSumsUntilRestored) {
  test::TreeRowTestPlan plan;
  const auto design = plan.Node("Design")->GetNodeItem();
  design->SetIsDeleted(true);
  // The flag reaches the rows only through this refresh, which sets Visible again and recomputes
  // the sums.
  plan.Refresh();
  EXPECT_FALSE(plan.Row("Design").Visible);
  EXPECT_FLOAT_EQ(plan.Row("Build").AlreadyDone, 0);
  EXPECT_EQ(plan.Row("Build").MakeText(QZK_PTCT_DONE_EXP, plan.Context), "0 / 0 h");
  // The hidden row still gets its texts.
  EXPECT_EQ(plan.Row("Design").ColumnText[0], "10 / 30 h");
  design->SetIsDeleted(false);
  plan.Refresh();
  EXPECT_TRUE(plan.Row("Design").Visible);
  EXPECT_FLOAT_EQ(plan.Row("Build").AlreadyDone, 10);
}

TEST(ProjectTreeViewItem, OneColumnModeComputesOnlyTheFirstColumn) {
  test::TreeRowTestPlan plan;
  // The reference is used again after Refresh, so the test relies on a refresh updating the rows
  // in place.
  auto& design = plan.Row("Design");
  ASSERT_EQ(design.ColumnText[1], "30 h");
  plan.Context.ViewMode = QZK_PTVM_ONECOL;
  // All six columns get the same type on purpose. Had column 1 been computed again it would read
  // "10 h", so the old "30 h" proves that it was skipped.
  plan.Context.ColumnType = {QZK_PTCT_DONE, QZK_PTCT_DONE, QZK_PTCT_DONE, QZK_PTCT_DONE, QZK_PTCT_DONE, QZK_PTCT_DONE};
  plan.Refresh();
  EXPECT_EQ(design.ColumnText[0], "10 h");
  EXPECT_EQ(design.ColumnText[1], "30 h");  // kept from before
  EXPECT_EQ(design.ColumnText[5], "2026-03-10");
}

// The next date can be found in two ways, by searching the array of future entries or through the
// prepared index in the context. Both have to name the same entry.
TEST(ProjectTreeViewItem, NextScheduledTakesTheFirstEntryOfTheActivity) {
  test::TreeRowTestPlan plan;
  const int32_t design = plan.Node("Design")->GetNodeId();
  // An earlier entry later in the array does not count: the first in array order does.
  plan.Future.push_back({.Date = test::TreeDay(3), .ActId = design});
  // Build the index after the last push_back, since it is made from the entries present at this
  // moment.
  const auto first = ProjectTreeFirstFutureDates(plan.Future);
  // The context has not been given the index yet, so this line checks the path without it. The
  // added entry is for day 3 and therefore earlier than 2026-03-05, yet it loses because it stands
  // later in the array.
  EXPECT_EQ(plan.Row("Design").MakeText(QZK_PTCT_NEXTSCHEDULE, plan.Context), "2026-03-05");
  // The context stores only a pointer, so the index has to live as long as texts are made with it.
  plan.Context.FirstFutureDates = &first;
  EXPECT_EQ(plan.Row("Design").MakeText(QZK_PTCT_NEXTSCHEDULE, plan.Context), "2026-03-05");
  EXPECT_EQ(plan.Row("Repair").MakeText(QZK_PTCT_NEXTSCHEDULE, plan.Context), "");
  EXPECT_EQ(plan.Row("Sketch").MakeText(QZK_PTCT_NEXTSCHEDULE, plan.Context), "");  // idea project
}

// One expected hint: Row is looked up by name in the plan, and an empty Expected means that the
// cell shows no hint.
struct HintCase {
  const char* Name;
  const char* Row;
  TQuillon_ProjectTreeColumnType Column;
  const char* Expected;
};

class ProjectTreeHint : public ::testing::TestWithParam<HintCase> {};

TEST_P(ProjectTreeHint, ShowsTheConstantOrComputedHint) {
  // Static, so one plan serves all cases in the process. A case may only read it, because a
  // changed row or context would leak into the cases that run after it.
  static test::TreeRowTestPlan plan;
  const HintCase& c = GetParam();
  EXPECT_EQ(plan.Row(c.Row).HintText(c.Column, plan.Context), c.Expected);
}

// The hint depends on the state of a row as well as on its kind. Storm, Calm and Flood are all
// risks, yet they read as open, never occurring and activated. Launch still blocks until a date,
// while Kickoff has passed. The texts are compared character by character. Name becomes part of
// the test name, so it has to be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProjectTreeHint,
    ::testing::Values(
        HintCase{"CategoryDone", "Products", QZK_PTCT_DONE, "Sum of all work done in this category."},
        HintCase{"ProjectPerson", "Alpha", QZK_PTCT_PERSON, "Assigned project manager"},
        HintCase{"ActivityScheduled", "Design", QZK_PTCT_LEFTEXP, "Scheduled work  for this activity."},
        HintCase{"ExternalDate", "Supplier", QZK_PTCT_DATEEXP,
                 "Statistically expected date when the external activity will be finished."},
        HintCase{"RiskInfo", "Storm", QZK_PTCT_INFO, "Number of activities dependent on this risk."},
        HintCase{"NoHintForGroupPerson", "Build", QZK_PTCT_PERSON, ""},
        // Rows of persons and work types lie beyond the hint table: no hint, never a read past it.
        HintCase{"PersonHasNone", "Ann Berg", QZK_PTCT_DONE, ""},
        HintCase{"PersonCustomHasNone", "Ann Berg", QZK_PTCT_CUSTOM, ""},
        HintCase{"WorkTypeHasNone", "Code", QZK_PTCT_WORKTYPE, ""},
        HintCase{"DeadlinePrioPoint", "Gate", QZK_PTCT_DONE_EXP,
                 "Deadline date and statistical probability that it will be reached in or before that date. "
                 "(Milestone priority)."},
        HintCase{"DeadlinePrioPointInfo", "Gate", QZK_PTCT_INFO,
                 "Deadline priority and statistical probability of beang reach in time."},
        HintCase{"ScheduledMilestoneQ1", "Gate", QZK_PTCT_DATEQ1,
                 "First quartile for date finished. In 25 % of simulations the milestone is reached on or earlier "
                 "than this date."},
        HintCase{"StartPointDate", "Launch", QZK_PTCT_DATEMED, "Start point status"},
        HintCase{"StartPointInfo", "Launch", QZK_PTCT_INFO,
                 "This startpoint blocks dependent activities until 2026-03-04"},
        HintCase{"PassedStartPointInfo", "Kickoff", QZK_PTCT_INFO,
                 "This startpoint has passed and is no longer blocking activities."},
        HintCase{"TollgateAwaiting", "Review", QZK_PTCT_DONE_EXP,
                 "This checkpoints is reached but awaits approval by AB."},
        HintCase{"TollgateAuthority", "Review", QZK_PTCT_PERSON, "Person assigned as checkpoint authority."},
        HintCase{"MilestoneOfIdeaProject", "Dawn", QZK_PTCT_INFO, "Status of the project this milestone is part of."},
        HintCase{"RiskUnresolved", "Storm", QZK_PTCT_DONE_EXP,
                 "Estimated probability of risk happening, and sum of expected work for dependent activities if risk "
                 "activates."},
        HintCase{"RiskNeverOccurs", "Calm", QZK_PTCT_DONE_EXP_M, "This risk is estimated to never occur."},
        HintCase{"RiskFailed", "Flood", QZK_PTCT_DONE_EXP,
                 "Work done / and sum of expected work for dependent activities for activated risk."}),
    [](const auto& info) { return std::string(info.param.Name); });

// Samples the column table, then the functions that read it, including what they do with a preset
// number or row kind outside their range.
TEST(ProjectTreeColumns, TableHoldsHeadersWidthsAndAlignments) {
  struct Row {
    TQuillon_ProjectTreeColumnType Type;
    const char* Header;
    int Width;
    TQuillon_ProjectTreeColumnAlign Align;
  };
  const Row rows[] = {
      {QZK_PTCT_DONE_EXP, "Done / Total", 150, TQuillon_ProjectTreeColumnAlign::Leading},
      {QZK_PTCT_DONE_EXP_M, "Done / Total [\u00A4]", 180, TQuillon_ProjectTreeColumnAlign::Leading},
      {QZK_PTCT_LEFTEXP, "Scheduled", 60, TQuillon_ProjectTreeColumnAlign::Trailing},
      {QZK_PTCT_UNSHEDULEDLEFTEXP, "Uncheduled left exp", 120, TQuillon_ProjectTreeColumnAlign::Trailing},
      {QZK_PTCT_WORKTYPE, "Work Type", 180, TQuillon_ProjectTreeColumnAlign::Leading},
      {QZK_PTCT_END, "-", 10, TQuillon_ProjectTreeColumnAlign::Leading},
      {QZK_PTCT_CUSTOM, "-", 80, TQuillon_ProjectTreeColumnAlign::Trailing},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ProjectTreeColumnHeader(row.Type), row.Header);
    EXPECT_EQ(ProjectTreeColumnWidth(row.Type), row.Width) << row.Header;
    EXPECT_EQ(ProjectTreeColumnAlign(row.Type), row.Align) << row.Header;
  }
  // The currency sign in a header is a placeholder for the caller's currency. Passing the sign
  // itself leaves the header as it is, and a header without one ignores the argument.
  EXPECT_EQ(ProjectTreeColumnHeaderText(QZK_PTCT_DONE_EXP_M, "EUR"), "Done / Total [EUR]");
  EXPECT_EQ(ProjectTreeColumnHeaderText(QZK_PTCT_EXP_M, "\u00A4"), "Total Exp [\u00A4]");
  EXPECT_EQ(ProjectTreeColumnHeaderText(QZK_PTCT_DONE, "EUR"), "Done");
  EXPECT_EQ(ProjectTreeColumnPreset(1).Name, "Default time");
  // Preset 6 starts with the end marker, so it has no text column at all.
  EXPECT_EQ(ProjectTreeColumnPreset(6).Columns[0], QZK_PTCT_END);
  // A number past the last preset falls back to the first one.
  EXPECT_EQ(ProjectTreeColumnPreset(7).Name, "Default time");
  for (auto kind : {NPTNODE_PERSON, NPTNODE_WORKTYPE, NPTNODE_HOURCOST, NPTNODE_ROOT, NPTNODE_EMPTY})
    EXPECT_EQ(ProjectTreeColumnHint(QZK_PTCT_DONE, kind), "") << static_cast<int>(kind);
  // The same column does have a hint for a risk, so the empty answers above come from the row
  // kinds and not from the column.
  EXPECT_EQ(ProjectTreeColumnHint(QZK_PTCT_DONE, NPTNODE_DISCRISK), "Reported work related to this risk.");
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// The right edge belongs to the column it closes. Column 1 covers 250 to 250 + 60 = 310 with both
// ends included, so 310 is still Scheduled and 310.5 is Done / Total, which in turn ends at 310 +
// 150 = 460. Left of 250 and right of 900 the answer is position 0 with the end type.
TEST(ProjectTreeColumns, ColumnUnderThePointerSharesBoundariesWithTheLeftColumn) {
  // Preset 1: Scheduled (60), Done / Total (150), Person (80), ... from x 250.
  const auto columns = ProjectTreeColumnPreset(1).Columns;
  struct Case {
    double X;
    int Position;
    TQuillon_ProjectTreeColumnType Type;
  };
  const Case cases[] = {{249.9, 0, QZK_PTCT_END},      {250, 1, QZK_PTCT_LEFTEXP},  {310, 1, QZK_PTCT_LEFTEXP},
                        {310.5, 2, QZK_PTCT_DONE_EXP}, {460, 2, QZK_PTCT_DONE_EXP}, {461, 3, QZK_PTCT_PERSON},
                        {900, 6, QZK_PTCT_DATEEXP},    {900.5, 0, QZK_PTCT_END}};
  for (const Case& c : cases) {
    const auto hit = ProjectTreeColumnAt(250, columns, c.X);
    EXPECT_EQ(hit.Position, c.Position) << c.X;
    EXPECT_EQ(hit.Type, c.Type) << c.X;
  }
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// Whole hours take a short way to their text; every value must still read as the general
// formatter writes it with no decimals (halves to even, a negative zero as "0").
TEST(ProjectTreeViewItem, HoursReadAsTheFormatterWritesThemWholeOrNot) {
  test::TreeRowTestPlan plan;
  auto& shipped = plan.Row("Shipped");
  // The cast is unchecked, so Shipped has to remain an activity row in the plan.
  const auto& act = static_cast<const INorvanePTActNode&>(*shipped.Node()).GetActItem();
  // Each value aims at one trap of a shortcut for whole numbers. 12.5 gives 12 but 13.5 gives 14,
  // -2.5 gives -2, -0.0 compares equal to zero but still carries a sign, and 1.0e16 is far too
  // large for a 32-bit integer.
  for (const float done : {0.0f, -0.0f, 12.0f, 12.5f, 13.5f, 0.4f, -3.0f, -2.5f, 99999.0f, 1234567.0f, 1.0e16f}) {
    act->SetWorkDone(done);
    // The item changed behind the row's back, so the row has to take over the new hours before
    // MakeText is asked.
    shipped.UpdateTexts(plan.Context);
    // The expectation comes from the general formatter, without grouping, so 1234567 carries no
    // separators.
    const std::string hours = FormatFloat(done, 0, DigitGrouping::None, DefaultFormatSettings());
    EXPECT_EQ(shipped.MakeText(QZK_PTCT_DONE, plan.Context), hours + " h") << done;
    EXPECT_EQ(shipped.MakeText(QZK_PTCT_DONE_EXP, plan.Context), hours + " / " + hours + " h") << done;
  }
}

}  // namespace
}  // namespace quillon
