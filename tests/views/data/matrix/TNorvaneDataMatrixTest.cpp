// The data matrix over a small hand-built portfolio. Today is Wednesday 12 March 2025; the global
// period is March 2025 unless a case says otherwise.
//
// Plan: category "Products" (1) holds project P1 (1) with group G1 (acts A1 = 1, A2 = 2) and the
// empty group G2, and project P2 (2) with act A3 = 3; category "Empty" (2) holds nothing.
// People D1 (1), D2 (2).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/data/matrix/TNorvaneDataMatrix.h"

namespace quillon::test {
namespace {

const TDateTime kToday = EncodeDate(2025, 3, 12);  // a Wednesday

TNorvaneExtendedTimeEntryReference Entry(TDateTime Date, int32_t Person, int32_t Prj, int32_t Act, float Work,
                                         TNorvaneActStatus Status = ACTSTATUS_NORMAL, bool Billable = false)
{
  TNorvaneExtendedTimeEntryReference e;
  e.Date = Date;
  e.PersonId = Person;
  e.PrjId = Prj;
  e.ActId = Act;
  e.Work = Work;
  e.Cost = Work * 10;
  e.ActStatus = static_cast<int32_t>(Status);
  e.Billable = Billable;
  return e;
}

TNorvaneDataMatrix_Entries History()
{
  return {Entry(EncodeDate(2025, 2, 1), 1, 1, 1, 11),
          Entry(EncodeDate(2025, 3, 1), 1, 1, 1, 2),
          Entry(EncodeDate(2025, 3, 5), 2, 1, 2, 3, ACTSTATUS_COMPLETED, true),
          Entry(EncodeDate(2025, 3, 10), 1, 2, 3, 5, ACTSTATUS_ONGOING),
          Entry(kToday, 2, 2, 3, 7, ACTSTATUS_ONGOING)};
}

TNorvaneDataMatrix_Entries Future()
{
  // The first is dated today: scheduled work of today is never counted.
  std::vector<TNorvaneExtendedTimeEntryReference> future{
      Entry(kToday, 1, 1, 1, 100), Entry(EncodeDate(2025, 3, 13), 1, 1, 1, 4),
      Entry(EncodeDate(2025, 3, 20), 2, 2, 3, 6), Entry(EncodeDate(2025, 4, 15), 1, 2, 3, 8)};
  for (auto& e : future) e.IsFuture = true;
  return future;
}

// One side of a case: nodes by (type, id) and extra rows.
struct TSide {
  std::vector<std::pair<TNorvanePTNodeType, int32_t>> Nodes;
  std::vector<TNorvaneDataMatrix_ExtraRowType> Extra;
};

struct TCellCase {
  const char* Name;
  TSide Rows;
  TSide Cols;
  std::vector<TNorvaneDataMatrix_GlobalReqType> Reqs;
  TDateTime After;
  TDateTime Before;
  std::vector<std::string> RowNames;
  TwoDSingleArray Expected;  // [column][row]
};

class DataMatrixPlan {
 public:
  DataMatrixPlan() : plan_(TPlanFixture::Create()) {
    plan_->AddPerson({.Initials = "D1", .FirstName = "Dana", .LastName = "One"});
    plan_->AddPerson({.Initials = "D2", .FirstName = "Dirk", .LastName = "Two"});
    plan_->AddCategory({.Name = "Products"});
    plan_->AddCategory({.Name = "Empty"});
    plan_->AddProject({.Name = "P1", .Category = 1});
    plan_->AddProject({.Name = "P2", .Category = 1});
    plan_->AddGroup({.Project = 1, .Name = "G1"});
    plan_->AddGroup({.Project = 1, .Name = "G2"});
    plan_->AddAct({.Project = 1, .Group = 1, .Name = "A1"});
    plan_->AddAct({.Project = 1, .Group = 1, .Name = "A2"});
    plan_->AddAct({.Project = 2, .Name = "A3"});
    tree_ = TNorvaneProjectTree::Create(plan_);
    tree_->BuildFullTree();
  }
  std::shared_ptr<INorvanePTNode> Node(TNorvanePTNodeType Type, int32_t Id) const {
    std::shared_ptr<INorvanePTNode> found;
    tree_->FindChild(Id, Type, found);
    return found;
  }
  // Person nodes are not part of the plan tree: the tree view makes them for its rows, as here.
  TNorvaneDataMatrix_NodeList Nodes(const TSide& Side) const {
    TNorvaneDataMatrix_NodeList nodes;
    for (const auto& [type, id] : Side.Nodes) {
      if (type == NPTNODE_PERSON)
        nodes.push_back(std::make_shared<TNorvanePTPersonNode>(plan_->GetPersonsItem(id)));
      else
        nodes.push_back(Node(type, id));
    }
    return nodes;
  }
  static TNorvaneDataMatrix_ExtraRowSet Extra(const TSide& Side) {
    TNorvaneDataMatrix_ExtraRowSet set;
    for (const auto kind : Side.Extra) set.set(static_cast<size_t>(kind));
    return set;
  }
  std::shared_ptr<TPlanFixture> plan_;
  std::shared_ptr<TNorvaneProjectTree> tree_;
};

const TDateTime kMar1 = EncodeDate(2025, 3, 1);
const TDateTime kMar31 = EncodeDate(2025, 3, 31);
const TSide kPeople{{{NPTNODE_PERSON, 1}, {NPTNODE_PERSON, 2}}, {}};

class DataMatrixCellTest : public testing::TestWithParam<TCellCase> {};

TEST_P(DataMatrixCellTest, CellsMatchTheHandCountedSums) {
  const TCellCase& c = GetParam();
  DataMatrixPlan plan;
  TNorvaneDataMatrix matrix;
  matrix.Init(plan.plan_->Store(), kToday);
  matrix.SetEntries(History(), Future());
  TNorvaneDataMatrix_GlobalReqArray reqs{};
  for (const auto req : c.Reqs) reqs[static_cast<size_t>(req)] = true;
  matrix.SetGlobalCondition(c.After, c.Before, reqs, {});
  matrix.MakeMatrixConditions(plan.Nodes(c.Rows), DataMatrixPlan::Extra(c.Rows), plan.Nodes(c.Cols),
                              DataMatrixPlan::Extra(c.Cols));
  matrix.CalcValuesMatrix(false);
  if (!c.RowNames.empty()) {
    EXPECT_EQ(matrix.RowNames(), c.RowNames);
  }
  ASSERT_EQ(matrix.Values().size(), c.Expected.size());
  for (size_t col = 0; col < c.Expected.size(); ++col) {
    ASSERT_EQ(matrix.Values()[col].size(), c.Expected[col].size()) << "column " << col;
    for (size_t row = 0; row < c.Expected[col].size(); ++row)
      EXPECT_FLOAT_EQ(matrix.Values()[col][row], c.Expected[col][row]) << "column " << col << ", row " << row;
  }
  // The sums are idempotent.
  const TwoDSingleArray before = matrix.Values();
  matrix.CalcValuesMatrixSums();
  EXPECT_EQ(matrix.Values(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataMatrixCellTest,
    testing::Values(
        // No rows: the one row "TOTAL in time period" holds the column totals (today's plan entry
        // is not counted: scheduled work starts tomorrow).
        TCellCase{"LoneTotalRow", {}, kPeople, {}, kMar1, kMar31, {"TOTAL in time period"}, {{11}, {16}}},
        // "TOTAL reported" ignores the global dates and includes today.
        TCellCase{"TotalReportedIgnoresDates", {{}, {DEERT_TOTALHISTORY}}, kPeople, {}, kMar1, kMar31,
                  {"TOTAL reported"}, {{18}, {10}}},
        // Reported crossed with scheduled future is the whole range of both arrays.
        TCellCase{"ReportedCrossFutureIsEverything", {{}, {DEERT_TOTALHISTORY}}, {{}, {DEERT_TOTALFUTURE}}, {},
                  kMar1, kMar31, {}, {{28 + 18}}},
        // The entry count over "TOTAL reported" counts the whole history.
        TCellCase{"EntryCountOverHistory", {{}, {DEERT_ENTRYCOUNT}}, {{}, {DEERT_TOTALHISTORY}}, {}, kMar1, kMar31,
                  {"ENTRYCOUNT"}, {{5}}},
        // A project row crossed with an activity of another project is 0.
        TCellCase{"ZeroAcrossProjects", {{{NPTNODE_PROJECT, 1}}, {}}, {{{NPTNODE_ACT, 3}}, {}}, {}, kMar1, kMar31,
                  {"P1"}, {{0}}},
        // An empty category matches nothing; an empty group restricts nothing.
        TCellCase{"EmptyCategoryAndEmptyGroup", {{{NPTNODE_CATEGORY, 2}, {NPTNODE_ACTGROUP, 2}}, {}},
                  {{{NPTNODE_PERSON, 1}}, {}}, {}, kMar1, kMar31, {"Empty", "P1 / G2"}, {{0, 11}}},
        // SUM row and SUM column; the corner holds the grand total.
        TCellCase{"SumRowsAndColumns", {{{NPTNODE_PROJECT, 1}, {NPTNODE_PROJECT, 2}}, {DEERT_SUM}},
                  {{{NPTNODE_PERSON, 1}, {NPTNODE_PERSON, 2}}, {DEERT_SUM_COL}}, {}, kMar1, kMar31,
                  {"P1", "P2", "SUM"}, {{6, 5, 11}, {3, 13, 16}, {9, 18, 27}}},
        // Entries dated exactly on After or Before count.
        TCellCase{"InclusiveBounds", {}, kPeople, {}, EncodeDate(2025, 3, 5), EncodeDate(2025, 3, 10), {},
                  {{5}, {3}}},
        // Requiring and excluding PLANNED together excludes everything.
        TCellCase{"PlannedWithPlannedNo", {}, kPeople, {NDMGR_PLANNED, NDMGR_PLANNED_NO}, kMar1, kMar31, {},
                  {{0}, {0}}},
        // Requiring PLANNED and COMPLETED keeps either status (future work is planned).
        TCellCase{"PlannedOrCompleted", {}, kPeople, {NDMGR_PLANNED, NDMGR_COMPLETED}, kMar1, kMar31, {},
                  {{6}, {9}}},
        // "PLANNED" as a row: only planned work.
        TCellCase{"PlannedRow", {{}, {DEERT_PLANNED}}, kPeople, {}, kMar1, kMar31, {"PLANNED"}, {{6}, {6}}}),
    [](const testing::TestParamInfo<TCellCase>& Info) { return std::string(Info.param.Name); });

TEST(DataMatrixTest, NeitherRowsNorColumnsGiveAnEmptyTable) {
  TNorvaneDataMatrix matrix;
  matrix.Init(nullptr, kToday);
  matrix.SetEntries(History(), Future());
  matrix.MakeMatrixConditions({}, {}, {}, {});
  matrix.CalcValuesMatrix(false);
  EXPECT_TRUE(matrix.RowCond().empty());
  EXPECT_TRUE(matrix.ColCond().empty());
  EXPECT_TRUE(matrix.RowNames().empty());
  EXPECT_TRUE(matrix.Values().empty());
}

TEST(DataMatrixTest, AOneEntryArrayCountsItsEntry) {
  TNorvaneDataMatrix matrix;
  matrix.Init(nullptr, kToday);
  matrix.SetEntries({Entry(EncodeDate(2025, 3, 3), 1, 1, 1, 4)}, {Entry(EncodeDate(2025, 3, 20), 1, 1, 1, 9)});
  matrix.SetGlobalCondition(kMar1, kMar31, {}, {});
  matrix.MakeMatrixConditions({}, {}, {}, TNorvaneDataMatrix_ExtraRowSet().set(static_cast<size_t>(DEERT_TOTAL)));
  matrix.CalcValuesMatrix(true);
  ASSERT_EQ(matrix.Values().size(), 1U);
  EXPECT_FLOAT_EQ(matrix.Values()[0][0], 130) << "4 h and 9 h at 10 an hour";
}

TEST(DataMatrixTest, CostAndCellEntriesFollowTheSameConditions) {
  DataMatrixPlan plan;
  TNorvaneDataMatrix matrix;
  matrix.Init(plan.plan_->Store(), kToday);
  matrix.SetEntries(History(), Future());
  matrix.SetGlobalCondition(kMar1, kMar31, {}, {});
  matrix.MakeMatrixConditions(plan.Nodes({{{NPTNODE_PROJECT, 1}}, {}}), {}, plan.Nodes(kPeople), {});
  matrix.CalcValuesMatrix(true);
  EXPECT_FLOAT_EQ(matrix.Value(0, 0), 60);
  // Grid column 1 is matrix column 0 (D1): P1's reported entry of 1 March and its plan of 13 March.
  EXPECT_EQ(matrix.GetMatchingEntries(0, 1, false), (std::vector<int32_t>{1}));
  EXPECT_EQ(matrix.GetMatchingEntries(0, 1, true), (std::vector<int32_t>{1}));
  EXPECT_TRUE(matrix.GetMatchingEntries(0, 0, false).empty()) << "the name column has no entries";
  EXPECT_TRUE(matrix.GetMatchingEntries(5, 1, false).empty());
}

TEST(DataMatrixTest, ItemValuesWithAndWithoutTheGlobalFilter) {
  DataMatrixPlan plan;
  TNorvaneDataMatrix matrix;
  matrix.Init(plan.plan_->Store(), kToday);
  matrix.SetEntries(History(), Future());
  TNorvaneDataMatrix_GlobalReqArray reqs{};
  reqs[static_cast<size_t>(NDMGR_BILLABLE)] = true;
  matrix.SetGlobalCondition(kMar1, kMar31, reqs, {});
  EXPECT_FLOAT_EQ(matrix.CalcValueForItem(NPTNODE_PERSON, 2, false), 3) << "only the billable entry";
  EXPECT_FLOAT_EQ(matrix.CalcValueForItem(NPTNODE_PERSON, 2, true), 16);
  EXPECT_FLOAT_EQ(matrix.CalcValueForItem(NPTNODE_ACT, 3, true), 18);
}

TEST(DataMatrixTest, ItemValuesEqualTheCellOfTheItemsOwnCondition) {
  // The value column's one-pass sums against a cell per item, under filters that cut differently.
  DataMatrixPlan plan;
  TNorvaneDataMatrix matrix;
  matrix.Init(plan.plan_->Store(), kToday);
  matrix.SetEntries(History(), Future());
  for (const auto req : {NDMGR_PLANNED_NO, NDMGR_BILLABLE_NO, NDMGR_COMPLETED}) {
    TNorvaneDataMatrix_GlobalReqArray reqs{};
    reqs[static_cast<size_t>(req)] = true;
    matrix.SetGlobalCondition(kMar1, EncodeDate(2025, 4, 30), reqs, plan.Nodes({{{NPTNODE_PROJECT, 2}}, {}}));
    for (const bool ignore : {false, true}) {
      for (int32_t id = 1; id <= 3; ++id) {
        TNorvaneDataMatrix_Condition act;
        if (ignore) {
          act.After = matrix.GlobalCond().After;
          act.Before = matrix.GlobalCond().Before;
        } else {
          act = matrix.GlobalCond();
        }
        TNorvaneDataMatrix_Condition person = act;
        act.Projects.clear();
        act.Acts = {id};
        person.Devs = {id};
        EXPECT_FLOAT_EQ(matrix.CalcValueForItem(NPTNODE_ACT, id, ignore), matrix.CellValue(act, false, ignore))
            << "activity " << id << " ignore " << ignore;
        EXPECT_FLOAT_EQ(matrix.CalcValueForItem(NPTNODE_PERSON, id, ignore), matrix.CellValue(person, false, ignore))
            << "person " << id << " ignore " << ignore;
      }
    }
  }
}

TEST(DataMatrixTest, WeeksRunFromTheMondayOfTheStartThroughTheEnd) {
  TNorvaneDataMatrix matrix;
  matrix.Init(nullptr, kToday);
  matrix.SetEntries(History(), Future());
  // Wednesday 12 March to Monday 17 March: the weeks of 10 March (w11) and 17 March (w12).
  matrix.SetGlobalCondition(kToday, EncodeDate(2025, 3, 17), {}, {});
  std::vector<std::string> names;
  TwoDSingleArray values;
  TNorvaneDataMatrix_Condition all;
  matrix.CalcWeekSeries(all, {all}, names, values);
  EXPECT_EQ(names, (std::vector<std::string>{"w11", "w12"}));
  ASSERT_EQ(values.size(), 1U);
  EXPECT_EQ(values[0], (std::vector<float>{7 + 4, 0}));
}

TEST(DataMatrixTest, APeriodEndingOnTheFirstKeepsThatMonth) {
  TNorvaneDataMatrix matrix;
  matrix.Init(nullptr, kToday);
  matrix.SetEntries(History(), Future());
  matrix.SetGlobalCondition(EncodeDate(2024, 12, 20), EncodeDate(2025, 2, 1), {}, {});
  std::vector<std::string> names;
  TwoDSingleArray values;
  TNorvaneDataMatrix_Condition all;
  matrix.CalcMonthSeries(all, {all}, names, values);
  EXPECT_EQ(names, (std::vector<std::string>{"Dec", "25 Jan", "Feb"}));
  ASSERT_EQ(values.size(), 1U);
  EXPECT_EQ(values[0], (std::vector<float>{0, 0, 11}));
}

}  // namespace
}  // namespace quillon::test
