/*
 * Checks the external activity row and its table object in three stages: which change marks a
 * setter raises, which SQL texts are composed, and which statements a save sends. The setter and
 * text tests need no server, since they work on a bare row or on an unopened query per dialect.
 * The save test follows the whole path on a database: insert, save, change, compose with
 * UpdateSQL, run the earlier statements, run the last one, confirm, and read back through a second
 * table object. Confirm has to follow the execution, because afterwards no row is marked as
 * waiting to be written.
 */
#include "model/plan/TNorvaneExtActivityData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "NorvaneExtActMilestoneTestSupport.h"
#include "core/DateTime.h"
#include "core/data/NorvaneDataSQL.h"

namespace quillon::test {
namespace {

// --- The statements of the full edition, as the table's contract states them ---

const std::string kFullUpdate =
    "UPDATE quillon.ExtActivity SET PrjId = :P0, ParentId = :P1,  ScenarioId = :P2,  ReplacesId = :P3, "
    " ActManager = :P4,  ActName = :P5,  Description = :P6,  TimeEst_Type = :P7,  TimeEst_P1 = :P8, "
    " TimeEst_P2 = :P9,  TimeEst_P3 = :P10,  TimeLeft_Exp = :P11,  TimeLeft_P25 = :P12,  TimeLeft_P75 "
    "= :P13,  TimeLeft_P10 = :P14,  TimeLeft_P90 = :P15,  DateDone_Exp = :P16,  DateDone_P25 = :P17, "
    " DateDone_P50 = :P18,  DateDone_P75 = :P19,  DateDone_P10 = :P20,  DateDone_P90 = :P21, StatisticsValid "
    "= :P22,  StartDate = :P23,  Ready = :P24,  ReadyDate = :P25,  PositionX = :P26,  PositionY = :P27 "
    " WHERE ExtActId = :P28;";
const std::string kDataUpdate =
    "UPDATE quillon.ExtActivity SET PrjId = :P0, ParentId = :P1,  ScenarioId = :P2,  ReplacesId = :P3, "
    " ActManager = :P4,  ActName = :P5,  Description = :P6,  TimeEst_Type = :P7,  TimeEst_P1 = :P8, "
    " TimeEst_P2 = :P9,  TimeEst_P3 = :P10,  TimeLeft_Exp = :P11,  TimeLeft_P25 = :P12,  TimeLeft_P75 "
    "= :P13,  TimeLeft_P10 = :P14,  TimeLeft_P90 = :P15,  DateDone_Exp = :P16,  DateDone_P25 = :P17, "
    " DateDone_P50 = :P18,  DateDone_P75 = :P19,  DateDone_P10 = :P20,  DateDone_P90 = :P21, StatisticsValid "
    "= :P22,  StartDate = :P23,  Ready = :P24,  ReadyDate = :P25  WHERE ExtActId = :P26;";
const std::string kPositionUpdate = "UPDATE quillon.ExtActivity SET PositionX = :P0,  PositionY = :P1  WHERE ExtActId = :P2;";

// --- What the setters do ---

struct ExtMarkCase {
  // Becomes part of the test name through the lambda at the end of the instantiation, so it must
  // be unique there and made of letters, digits or underscores.
  const char* name;
  // Start value of StatisticsValid. Where it differs from statisticsAfter, the case proves that
  // the setter moves the flag (ScenarioId goes from true to false); where both are equal, that the
  // setter leaves it alone.
  bool statisticsBefore;
  std::function<void(INorvaneExtActivityItem&)> set;
  // In the cases below this is true exactly when data or position is true.
  bool updated;
  bool data;
  bool position;
  bool statisticsAfter;
};

// Holds no state, because each case builds its own row and needs no table object.
class ExtActivityMarkTest : public ::testing::TestWithParam<ExtMarkCase> {};

// Every setter is given the value the row already holds: none compares, so they act anyway.
TEST_P(ExtActivityMarkTest, SetterMovesExactlyItsMarksAndStatisticsValid) {
  const ExtMarkCase& c = GetParam();
  TNorvaneExtActivityItem row(4);
  // This is a setter too, but it raises none of the three marks, as the StatisticsValid case
  // shows, so a mark seen below comes from c.set.
  row.SetStatisticsValid(c.statisticsBefore);
  c.set(row);
  EXPECT_EQ(row.GetIsUpdated(), c.updated);
  EXPECT_EQ(row.GetIsUpdatedData(), c.data);
  EXPECT_EQ(row.GetIsUpdatedPosition(), c.position);
  EXPECT_EQ(row.GetStatisticsValid(), c.statisticsAfter);
}

// Short names keep a case on one line, so that the table can be read in columns.
constexpr bool Y = true;
constexpr bool N = false;
using I = INorvaneExtActivityItem;

// The cases fall into five groups. Descriptive and reference columns mark data and keep the
// statistics. ScenarioId and the estimate mark data and make the statistics invalid. Positions
// mark only the position, tried once from a true and once from a false flag. Calculated results
// mark nothing but make the statistics valid. Simulation dates and the scheduler error touch
// neither. A new setter needs a line here that settles its group.
INSTANTIATE_TEST_SUITE_P(
    Setters, ExtActivityMarkTest,
    ::testing::Values(
        ExtMarkCase{"ActManager", Y, [](I& r) { r.SetActManager(0); }, Y, Y, N, Y},
        ExtMarkCase{"Description", Y, [](I& r) { r.SetDescription(""); }, Y, Y, N, Y},
        ExtMarkCase{"ExtActName", Y, [](I& r) { r.SetExtActName(""); }, Y, Y, N, Y},
        ExtMarkCase{"ParentId", Y, [](I& r) { r.SetParentId(0); }, Y, Y, N, Y},
        ExtMarkCase{"PrjId", Y, [](I& r) { r.SetPrjId(0); }, Y, Y, N, Y},
        ExtMarkCase{"ReplacesId", Y, [](I& r) { r.SetReplacesId(0); }, Y, Y, N, Y},
        ExtMarkCase{"ScenarioId", Y, [](I& r) { r.SetScenarioId(0); }, Y, Y, N, N},
        ExtMarkCase{"TimeEst_Type", Y, [](I& r) { r.SetTimeEst_Type(ACTRISKTYPE_CERTAIN); }, Y, Y, N, N},
        ExtMarkCase{"TimeEst_P1", Y, [](I& r) { r.SetTimeEst_P1(0); }, Y, Y, N, N},
        ExtMarkCase{"TimeEst_P2", Y, [](I& r) { r.SetTimeEst_P2(0); }, Y, Y, N, N},
        ExtMarkCase{"TimeEst_P3", Y, [](I& r) { r.SetTimeEst_P3(0); }, Y, Y, N, N},
        ExtMarkCase{"PositionX", Y, [](I& r) { r.SetPositionX(0); }, Y, N, Y, Y},
        ExtMarkCase{"PositionY", N, [](I& r) { r.SetPositionY(0); }, Y, N, Y, N},
        ExtMarkCase{"TimeLeft_Exp", N, [](I& r) { r.SetTimeLeft_Exp(0); }, N, N, N, Y},
        ExtMarkCase{"TimeLeft_P10", N, [](I& r) { r.SetTimeLeft_P10(0); }, N, N, N, Y},
        ExtMarkCase{"TimeLeft_P25", N, [](I& r) { r.SetTimeLeft_P25(0); }, N, N, N, Y},
        ExtMarkCase{"TimeLeft_P75", N, [](I& r) { r.SetTimeLeft_P75(0); }, N, N, N, Y},
        ExtMarkCase{"TimeLeft_P90", N, [](I& r) { r.SetTimeLeft_P90(0); }, N, N, N, Y},
        ExtMarkCase{"DateDone_Exp", N, [](I& r) { r.SetDateDone_Exp(0); }, N, N, N, Y},
        ExtMarkCase{"DateDone_P10", N, [](I& r) { r.SetDateDone_P10(0); }, N, N, N, Y},
        ExtMarkCase{"DateDone_P25", N, [](I& r) { r.SetDateDone_P25(0); }, N, N, N, Y},
        ExtMarkCase{"DateDone_P50", N, [](I& r) { r.SetDateDone_P50(0); }, N, N, N, Y},
        ExtMarkCase{"DateDone_P75", N, [](I& r) { r.SetDateDone_P75(0); }, N, N, N, Y},
        ExtMarkCase{"DateDone_P90", N, [](I& r) { r.SetDateDone_P90(0); }, N, N, N, Y},
        ExtMarkCase{"StartDate", N, [](I& r) { r.SetStartDate(0); }, N, N, N, Y},
        ExtMarkCase{"Ready", N, [](I& r) { r.SetReady(false); }, N, N, N, Y},
        ExtMarkCase{"ReadyDate", N, [](I& r) { r.SetReadyDate(0); }, N, N, N, Y},
        ExtMarkCase{"StatisticsValid", N, [](I& r) { r.SetStatisticsValid(true); }, N, N, N, Y},
        ExtMarkCase{"SimStartDate", N, [](I& r) { r.SetSimStartDate(45000); }, N, N, N, N},
        ExtMarkCase{"SimReadyDate", Y, [](I& r) { r.SetSimReadyDate(45000); }, N, N, N, Y},
        ExtMarkCase{"SchedulerError", N, [](I& r) { r.SetSchedulerError(1.5f); }, N, N, N, N}),
    [](const auto& info) { return std::string(info.param.name); });

// A constructed row is clean, while the dummy gets its values through the setters and therefore
// ends up marked as changed.
TEST(TNorvaneExtActivityItem, CreateStartsClearAndTheDummyCarriesItsOwnEstimateMarkedChanged) {
  const TNorvaneExtActivityItem row(23);
  EXPECT_EQ(row.GetExtActId(), 23);
  EXPECT_EQ(row.GetPrimaryId(), 23);
  EXPECT_EQ(row.GetTableName(), "ExtActivity");
  EXPECT_EQ(row.GetTimeEst_Type(), ACTRISKTYPE_CERTAIN);
  EXPECT_FALSE(row.GetStatisticsValid());
  EXPECT_FALSE(row.GetIsUpdated());
  EXPECT_FALSE(row.IsShadowed());

  const auto dummy = TNorvaneExtActivityData::CreateDummy();
  EXPECT_EQ(dummy->GetExtActId(), 0);
  EXPECT_EQ(dummy->GetExtActName(), "External activity");
  EXPECT_EQ(dummy->GetTimeEst_Type(), ACTRISKTYPE_GAMMA);
  EXPECT_DOUBLE_EQ(dummy->GetTimeEst_P1(), 8.0);
  EXPECT_DOUBLE_EQ(dummy->GetTimeEst_P2(), 16.0);
  EXPECT_DOUBLE_EQ(dummy->GetTimeEst_P3(), 24.0);
  EXPECT_FALSE(dummy->GetReady());
  // The estimate setters clear this flag and SetReady sets it, so the result depends on the call
  // order inside CreateDummy: with the estimate set after SetReady it would be false.
  EXPECT_TRUE(dummy->GetStatisticsValid()) << "SetReady runs last";
  EXPECT_TRUE(dummy->GetIsUpdated());
  EXPECT_TRUE(dummy->GetIsUpdatedData());
  EXPECT_FLOAT_EQ(dummy->GetSchedulerError(), 0);
}

// --- Texts that need no server ---

struct CreateStepCase {
  const char* name;
  // Version the existing table has. One call covers one step, so bringing a table from 1 to 5
  // takes four calls, each starting from the version the previous one returned.
  int32_t from;
  int32_t reached;
  // Entries are lines and not statements: the first step spreads a single ALTER TABLE over two of
  // them.
  std::vector<std::string> full;
  std::vector<std::string> demo;
};

class ExtActivityCreateSQLTest : public ::testing::TestWithParam<CreateStepCase> {};

TEST_P(ExtActivityCreateSQLTest, AppendsOneStepAndReturnsTheVersionReached) {
  const CreateStepCase& c = GetParam();
  for (const db::Dialect dialect : PlanDialects()) {
    const auto q = UnopenedQuery(dialect);
    TNorvaneExtActivityData extActs(*q);
    // The version the steps lead up to; a further schema step has to raise it and add a case
    // below.
    EXPECT_EQ(extActs.GetVersion(), 5);
    // GetCreateSQL appends, so each dialect starts with an empty script.
    std::vector<std::string> script;
    EXPECT_EQ(extActs.GetCreateSQL(c.from, script), c.reached) << DialectSuffix(dialect);
    EXPECT_EQ(script, dialect == db::Dialect::PostgreSQL ? c.full : c.demo) << DialectSuffix(dialect);
  }
}

// An empty script does not mean that the table is current: the step from 3 to 4 has no text for
// the demo and still returns 4, so the returned version is what counts. Step 4 to 5 makes the pair
// of ScenarioId and ReplacesId unique in both dialects, by a constraint or by an index. Main-plan
// rows have a null ScenarioId, and nulls do not collide there.
INSTANTIATE_TEST_SUITE_P(
    Steps, ExtActivityCreateSQLTest,
    ::testing::Values(
        CreateStepCase{"AddsDateDoneP50", 1, 2,
                       {"ALTER TABLE quillon.ExtActivity", "  ADD COLUMN DateDone_P50\t\tTIMESTAMP;"},
                       {"ALTER TABLE ExtActivity", "  ADD COLUMN DateDone_P50\t\tTIMESTAMP;"}},
        CreateStepCase{"MainPlanRowsReplaceThemselves", 2, 3,
                       {"UPDATE quillon.ExtActivity SET replacesid = extactid WHERE scenarioid ISNULL;"},
                       {"UPDATE ExtActivity SET replacesid = extactid WHERE scenarioid ISNULL;"}},
        CreateStepCase{"ReplacesIdDefaultOnlyInTheFullEdition", 3, 4,
                       {"ALTER TABLE quillon.ExtActivity ALTER COLUMN replacesid SET DEFAULT "
                        "currval(pg_get_serial_sequence('quillon.ExtActivity', 'extactid'));"},
                       {}},
        CreateStepCase{"UniqueConstraintOrTheDemoIndex", 4, 5,
                       {"ALTER TABLE quillon.ExtActivity ADD CONSTRAINT unique_scenario UNIQUE(ScenarioId, ReplacesId);"},
                       {"CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario ON ExtActivity (ScenarioId, ReplacesId);"}},
        CreateStepCase{"CurrentVersionAppendsNothing", 5, 5, {}, {}},
        CreateStepCase{"NewerTableThanTheProgram", 6, -1, {}, {}},
        CreateStepCase{"NegativeVersionStays", -3, -3, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Version 0 stands for a table that does not exist yet. DateDone_P50 is added by the step from 1
// to 2, not by this script.
TEST(TNorvaneExtActivityData, CreateScriptHasEveryFirstVersionColumnInOrder) {
  for (const db::Dialect dialect : PlanDialects()) {
    const auto q = UnopenedQuery(dialect);
    TNorvaneExtActivityData extActs(*q);
    std::vector<std::string> script;
    ASSERT_EQ(extActs.GetCreateSQL(0, script), 1);
    // An assertion that stops the test, since the fixed indexes below would otherwise reach past
    // the end of a shorter script.
    ASSERT_EQ(script.size(), 30u);
    EXPECT_EQ(script.front(), dialect == db::Dialect::PostgreSQL ? "CREATE TABLE IF NOT EXISTS quillon.ExtActivity("
                                                                 : "CREATE TABLE IF NOT EXISTS ExtActivity(");
    EXPECT_EQ(script[1], "\tExtActId\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,");
    EXPECT_EQ(script[6], "\tActManager\t\tINTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE RESTRICT,");
    // The last column goes without a comma, because the closing bracket is the next entry.
    EXPECT_EQ(script[28], "\tPositionY\t\tFLOAT DEFAULT 0.0");
    EXPECT_EQ(script.back(), ");");
  }
}

TEST(TNorvaneExtActivityData, NamesPrivilegesAndUserDataTexts) {
  for (const db::Dialect dialect : PlanDialects()) {
    const auto q = UnopenedQuery(dialect);
    const TNorvaneExtActivityData extActs(*q);
    // Only the full edition puts its tables into a schema; the demo uses the bare table names.
    const std::string p = dialect == db::Dialect::PostgreSQL ? "quillon." : "";
    EXPECT_EQ(extActs.GetTableName(), "ExtActivity");
    EXPECT_EQ(extActs.GetPrivileges(NDROLE_READONLY), "");
    EXPECT_EQ(extActs.GetPrivileges(NDROLE_USER), "SELECT, INSERT, UPDATE, DELETE");
    EXPECT_EQ(extActs.GetPrivileges(NDROLE_MANAGER), "SELECT, INSERT, UPDATE, DELETE");
    EXPECT_EQ(extActs.GetPrivileges(NDROLE_ADMIN), "ALL PRIVILEGES");
    EXPECT_EQ(extActs.GetExportUserDataSQL(8),
              "SELECT actmanager, prjname, actname, ExtActivity.description, startdate, ready, readydate FROM " + p +
                  "ExtActivity   LEFT JOIN " + p + "projects on projects.prjid = ExtActivity.prjid  WHERE actmanager = 8;");
    // The arguments are the present manager, the project and the new manager. A zero in one of the
    // first two drops its condition from the WHERE clause.
    EXPECT_EQ(extActs.GetReassignResponsibilitiesSQL(3, 9, 5),
              "UPDATE " + p + "ExtActivity SET ActManager = 5 WHERE ActManager = 3 AND PrjId = 9;");
    EXPECT_EQ(extActs.GetReassignResponsibilitiesSQL(3, 0, 5),
              "UPDATE " + p + "ExtActivity SET ActManager = 5 WHERE ActManager = 3;");
    EXPECT_EQ(extActs.GetReassignResponsibilitiesSQL(0, 9, 5), "UPDATE " + p + "ExtActivity SET ActManager = 5 WHERE PrjId = 9;");
    // With both filters zero the text is empty, not an UPDATE without WHERE that would hand every
    // row to person 5.
    EXPECT_EQ(extActs.GetReassignResponsibilitiesSQL(0, 0, 5), "") << "a statement with an empty condition";
  }
}


// --- On a real database of either dialect ---

// Rows saved once, then changed: each set of changed columns goes in one statement, the last set's
// statement stays in the query (the earlier ones ran) and the save confirms every written row.
struct ExtChoiceCase {
  const char* name;
  std::function<void(I& r1, I& r2)> change;
  std::vector<std::string> lastColumns;  // the columns the statement left in the query assigns
  size_t rows;                           // rows the save confirms
  size_t lastRows;                       // rows of the statement left in the query
};

class ExtActivityStatementChoiceTest : public ::testing::TestWithParam<std::tuple<db::Dialect, ExtChoiceCase>> {};

TEST_P(ExtActivityStatementChoiceTest, WritesEachSetOfChangedColumnsWithOneStatement) {
  const auto& [dialect, c] = GetParam();
  // Must come before the database object is built, so that a skipped dialect does not open one.
  QUILLON_SKIP_PLAN_DIALECT(dialect);
  ExtActMilestoneDatabase t(dialect);
  auto& extActs = t.ExtActs();
  const auto project = t.NewProject();
  auto r1 = extActs.NewItem(project, t.PersonItem(), "one", nullptr, 0);
  auto r2 = extActs.NewItem(project, t.PersonItem(), "two", nullptr, 0);
  // Stays unmarked after the save, so it must not show up in RowCount, yet it is the third row of
  // the final read.
  extActs.NewItem(project, t.PersonItem(), "untouched", nullptr, 0);
  // Writes the new rows and clears their marks, so that UpdateSQL below sees nothing but what the
  // case changes.
  Save(extActs, t.Pooled());
  c.change(*r1, *r2);

  db::Query q(t.Db().Connect());
  // A start value that the save does not produce, which tells a replaced set from one that was
  // left alone or added to.
  TNorvaneWriteLogCategories categories{NWLC_REPORTS};
  // With false the last statement is composed but not run, which lets the test inspect it in q.
  const TNorvanePendingSave pending = extActs.UpdateSQL(q, false, categories);
  EXPECT_EQ(pending.RowCount(), c.rows);
  if (c.lastColumns.empty()) {
    EXPECT_TRUE(q.IsEmpty()) << q.SQL();
    EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_REPORTS}) << "nothing written, nothing assigned";
  } else {
    EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_STRUCTURAL});
    EXPECT_EQ(q.ArraySize(), c.lastRows);
    // One parameter per assigned column plus the row id in the WHERE clause: a move of PositionX
    // and PositionY has three.
    EXPECT_EQ(q.ParamCount(), c.lastColumns.size() + 1) << q.SQL();
    for (const std::string& column : c.lastColumns) EXPECT_NE(q.SQL().find(column + " = :"), std::string::npos) << q.SQL();
    // Sends the statements of the other column sets and leaves q ready to execute its own.
    pending.RunEarlier(q);
    q.Execute();
  }
  // Needed even when nothing was composed: it also clears the mark of a row that was marked
  // without a change.
  pending.Confirm();
  for (const auto& [id, row] : extActs.Items()) EXPECT_FALSE(row->GetIsUpdated()) << id;

  TNorvaneExtActivityData reread(t.Db().MainQuery());
  EXPECT_EQ(reread.ReadData(t.Pooled()), 3);
  // Comparing both rows with memory also covers the values sent by RunEarlier, which the checks on
  // q cannot see.
  for (const auto& row : {r1, r2}) {
    const auto read = reread.FindItem(row->GetExtActId());
    EXPECT_EQ(read->GetExtActName(), row->GetExtActName());
    EXPECT_DOUBLE_EQ(read->GetTimeEst_P2(), row->GetTimeEst_P2());
    EXPECT_DOUBLE_EQ(read->GetPositionX(), row->GetPositionX());
    EXPECT_DOUBLE_EQ(read->GetPositionY(), row->GetPositionY());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtActivityStatementChoiceTest,
    ::testing::Combine(
        ::testing::ValuesIn(PlanDialects()),
        ::testing::Values(
            ExtChoiceCase{"MovesOfTwoRowsGoTogether",
                          [](I& r1, I& r2) {
                            // Both rows change the same two columns, so they share one statement
                            // whose parameter array has two rows.
                            r1.SetPositionX(10);
                            r1.SetPositionY(1);
                            r2.SetPositionX(2);
                            r2.SetPositionY(-4.5);
                          },
                          {"PositionX", "PositionY"}, 2, 2},
            ExtChoiceCase{"AnEstimateAlone", [](I& r1, I&) { r1.SetTimeEst_P2(12.5); }, {"TimeEst_P2"}, 1, 1},
            // The rename's set sorts last: the estimate was sent first.
            ExtChoiceCase{"ANameAndAnEstimateOnTwoRows",
                          [](I& r1, I& r2) {
                            // Two different column sets give two statements with one row each:
                            // RowCount is 2, while q holds the single row of the rename.
                            r1.SetExtActName("renamed");
                            r2.SetTimeEst_P2(3);
                          },
                          {"ActName"}, 2, 1},
            ExtChoiceCase{"DataOnOneRowPositionOnTheOther",
                          [](I& r1, I& r2) {
                            // The order follows the column sets and not the rows: the move of the
                            // second row is sent first, and the rename of the first row stays in
                            // q.
                            r1.SetExtActName("renamed");
                            r2.SetPositionX(7);
                          },
                          {"ActName"}, 2, 1},
            ExtChoiceCase{"MarkedWithoutAChangeSendsNothing", [](I& r1, I&) { r1.SetIsUpdated(true); }, {}, 0, 0})),
    [](const auto& info) {
      // The dialect suffix keeps the names unique, as each case runs once per dialect.
      return std::string(std::get<1>(info.param).name) + "_" + DialectSuffix(std::get<0>(info.param));
    });

}  // namespace
}  // namespace quillon::test
