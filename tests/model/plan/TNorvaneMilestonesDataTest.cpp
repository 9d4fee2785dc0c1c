/*
 * Exercises the milestone row and its table object at three depths. Row tests check which setters
 * raise which change marks, text tests compare generated SQL for both dialects on queries that are
 * never opened, and the last suite saves to a real database. That suite follows one path: setters
 * mark a row, UpdateSQL groups the changed columns into statements and leaves the last one in the
 * query, RunEarlier sends the others, Execute sends the last, and Confirm clears the marks. The
 * expected SQL constants at the top serve the save suite, both for whole-text comparison and as a
 * source of single column assignments.
 */
#include "model/plan/TNorvaneMilestonesData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "NorvaneExtActMilestoneTestSupport.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/data/NorvaneCascade.h"
#include "core/data/NorvaneDataSQL.h"

namespace quillon::test {
namespace {

// --- The statements of the full edition, as the table's contract states them ---

const std::string kMsFullUpdate =
    "UPDATE quillon.Milestones SET PrjId = :P0, ParentId = :P1,  TempId = :P2,  MilstoneName = :P3, "
    " Description = :P4,  Priopoint = :P5,  Tollgate = :P6,  Startpoint = :P7,  Deadline = :P8,  Schedule "
    "= :P9,  Priority = :P10,  DeadlineDate = :P11,  TollgatePassed = :P12,  TollAuthority = :P13,  "
    "MilestoneReached = :P14,  DateDone_Exp = :P15,  DateDone_P25 = :P16,  DateDone_P50 = :P17,  DateDone_P75 "
    "= :P18,  DateDone_P10 = :P19,  DateDone_P90 = :P20,  PositionX = :P21,  PositionY = :P22,  DeadlineProbability "
    "= :P23, Scheduled = :P24,  ScenarioId = :P25,  ReplacesId = :P26  WHERE MilestoneID = :P27;";
const std::string kMsDataUpdate =
    "UPDATE quillon.Milestones SET PrjId = :P0, ParentId = :P1,  TempId = :P2,  MilstoneName = :P3, "
    " Description = :P4,  Priopoint = :P5,  Tollgate = :P6,  Startpoint = :P7,  Deadline = :P8,  Schedule "
    "= :P9,  Priority = :P10,  DeadlineDate = :P11,  TollgatePassed = :P12,  TollAuthority = :P13,  "
    "MilestoneReached = :P14,  DateDone_Exp = :P15,  DateDone_P25 = :P16,  DateDone_P50 = :P17,  DateDone_P75 "
    "= :P18,  DateDone_P10 = :P19,  DateDone_P90 = :P20,  DeadlineProbability = :P21, Scheduled = :P22, "
    " ScenarioId = :P23,  ReplacesId = :P24  WHERE MilestoneID = :P25;";
// The exact text expected when both coordinates change and nothing else does. Its placeholders are
// numbered afresh, so the key is :P2 here, while a mixed set of columns keeps the numbers of the
// full update and has its key at :P27.
const std::string kMsPositionUpdate = "UPDATE quillon.Milestones SET PositionX = :P0,  PositionY = :P1  WHERE MilestoneID = :P2;";

// --- Change marks of the row ---

struct MsMarkCase {
  const char* name;
  // Runs one setter on a fresh row, so any mark seen afterwards comes from that setter alone.
  std::function<void(INorvaneMilestonesItem&)> set;
  // Expected general mark. It can be raised without either of the two below, as the IsUpdatedAlone
  // case shows.
  bool updated;
  bool data;
  bool position;
};

class MilestoneMarkTest : public ::testing::TestWithParam<MsMarkCase> {};

// Data setters are given the value the row already holds: no setter compares, so they mark anyway.
TEST_P(MilestoneMarkTest, SetterMovesExactlyItsMarks) {
  const MsMarkCase& c = GetParam();
  TNorvaneMilestonesItem row(4);
  c.set(row);
  EXPECT_EQ(row.GetIsUpdated(), c.updated);
  EXPECT_EQ(row.GetIsUpdatedData(), c.data);
  EXPECT_EQ(row.GetIsUpdatedPosition(), c.position);
  // Clearing the general mark must also clear the data and position marks, otherwise a row that
  // counts as unchanged would still carry a partial mark. This has to follow the three checks
  // above because it wipes what they read.
  row.SetIsUpdated(false);
  EXPECT_FALSE(row.GetIsUpdatedData());
  EXPECT_FALSE(row.GetIsUpdatedPosition());
}

// Short names keep the three mark columns of the case table readable. They stand in the order
// updated, data, position.
constexpr bool MsYes = true;
constexpr bool MsNo = false;
using MsItem = INorvaneMilestonesItem;

// The cases fall into groups. Data setters raise the general and data marks, and the coordinates
// raise the general and position marks. Priority, the DateDone values, ScenarioId and the others
// after them raise none, even though they are given values such as 45000 or 0.5. A new setter
// belongs here with the marks it is meant to raise.
INSTANTIATE_TEST_SUITE_P(
    Setters, MilestoneMarkTest,
    ::testing::Values(
        MsMarkCase{"Deadline", [](MsItem& r) { r.SetDeadline(false); }, MsYes, MsYes, MsNo},
        MsMarkCase{"DeadlineDate", [](MsItem& r) { r.SetDeadlineDate(0); }, MsYes, MsYes, MsNo},
        MsMarkCase{"Description", [](MsItem& r) { r.SetDescription(""); }, MsYes, MsYes, MsNo},
        MsMarkCase{"MilestoneName", [](MsItem& r) { r.SetMilestoneName(""); }, MsYes, MsYes, MsNo},
        MsMarkCase{"ParentId", [](MsItem& r) { r.SetParentId(0); }, MsYes, MsYes, MsNo},
        MsMarkCase{"Priopoint", [](MsItem& r) { r.SetPriopoint(false); }, MsYes, MsYes, MsNo},
        MsMarkCase{"PrjId", [](MsItem& r) { r.SetPrjId(0); }, MsYes, MsYes, MsNo},
        MsMarkCase{"Schedule", [](MsItem& r) { r.SetSchedule(false); }, MsYes, MsYes, MsNo},
        MsMarkCase{"Startpoint", [](MsItem& r) { r.SetStartpoint(false); }, MsYes, MsYes, MsNo},
        MsMarkCase{"TempId", [](MsItem& r) { r.SetTempId(0); }, MsYes, MsYes, MsNo},
        MsMarkCase{"TollAuthority", [](MsItem& r) { r.SetTollAuthority(0); }, MsYes, MsYes, MsNo},
        MsMarkCase{"Tollgate", [](MsItem& r) { r.SetTollgate(false); }, MsYes, MsYes, MsNo},
        MsMarkCase{"TollgatePassed", [](MsItem& r) { r.SetTollgatePassed(false); }, MsYes, MsYes, MsNo},
        MsMarkCase{"PositionX", [](MsItem& r) { r.SetPositionX(0); }, MsYes, MsNo, MsYes},
        MsMarkCase{"PositionY", [](MsItem& r) { r.SetPositionY(3.5); }, MsYes, MsNo, MsYes},
        MsMarkCase{"Priority", [](MsItem& r) { r.SetPriority(2); }, MsNo, MsNo, MsNo},
        MsMarkCase{"Scheduled", [](MsItem& r) { r.SetScheduled(true); }, MsNo, MsNo, MsNo},
        MsMarkCase{"MilestoneReached", [](MsItem& r) { r.SetMilestoneReached(true); }, MsNo, MsNo, MsNo},
        MsMarkCase{"DeadlineProbability", [](MsItem& r) { r.SetDeadlineProbability(0.5f); }, MsNo, MsNo, MsNo},
        MsMarkCase{"DateDone_Exp", [](MsItem& r) { r.SetDateDone_Exp(45000); }, MsNo, MsNo, MsNo},
        MsMarkCase{"DateDone_P10", [](MsItem& r) { r.SetDateDone_P10(45000); }, MsNo, MsNo, MsNo},
        MsMarkCase{"DateDone_P25", [](MsItem& r) { r.SetDateDone_P25(45000); }, MsNo, MsNo, MsNo},
        MsMarkCase{"DateDone_P50", [](MsItem& r) { r.SetDateDone_P50(45000); }, MsNo, MsNo, MsNo},
        MsMarkCase{"DateDone_P75", [](MsItem& r) { r.SetDateDone_P75(45000); }, MsNo, MsNo, MsNo},
        MsMarkCase{"DateDone_P90", [](MsItem& r) { r.SetDateDone_P90(45000); }, MsNo, MsNo, MsNo},
        MsMarkCase{"DateDone_Sim", [](MsItem& r) { r.SetDateDone_Sim(45000); }, MsNo, MsNo, MsNo},
        MsMarkCase{"SchedulerError", [](MsItem& r) { r.SetSchedulerError(1.5f); }, MsNo, MsNo, MsNo},
        MsMarkCase{"IsConnectedToBeScheduled", [](MsItem& r) { r.SetIsConnectedToBeScheduled(true); }, MsNo, MsNo, MsNo},
        MsMarkCase{"ScenarioId", [](MsItem& r) { r.SetScenarioId(3); }, MsNo, MsNo, MsNo},
        MsMarkCase{"ReplacesId", [](MsItem& r) { r.SetReplacesId(3); }, MsNo, MsNo, MsNo},
        MsMarkCase{"IsUpdatedAlone", [](MsItem& r) { r.SetIsUpdated(true); }, MsYes, MsNo, MsNo}),
    [](const auto& info) { return std::string(info.param.name); });

// A row made with an id reports it both as milestone id and as primary id, and starts without
// marks, so creating a row does not by itself count as a change.
TEST(TNorvaneMilestonesItem, CreateAndCreateDummyStartClearWithTheirIdsAndPriopointOfTheDummy) {
  const TNorvaneMilestonesItem row(17);
  EXPECT_EQ(row.GetMilestoneId(), 17);
  EXPECT_EQ(row.GetPrimaryId(), 17);
  EXPECT_EQ(row.GetTableName(), "Milestones");
  EXPECT_FALSE(row.GetPriopoint());
  EXPECT_FALSE(row.GetSchedule());
  EXPECT_FALSE(row.IsShadowed());
  EXPECT_FALSE(row.GetIsUpdated());
  EXPECT_FALSE(row.GetIsDeleted());

  // The dummy differs from a plain row in two ways checked here: its id is 0 and its Priopoint is
  // already true. Setting that flag must not leave the dummy marked as updated.
  const auto dummy = TNorvaneMilestonesData::CreateDummy();
  EXPECT_EQ(dummy->GetMilestoneId(), 0);
  EXPECT_TRUE(dummy->GetPriopoint());
  EXPECT_FLOAT_EQ(dummy->GetSchedulerError(), 0);
  EXPECT_EQ(dummy->GetMilestoneName(), "");
  EXPECT_FALSE(dummy->GetIsUpdated());
}

// --- Texts that need no server ---

struct MsCreateStepCase {
  const char* name;
  // Version the stored table has before the call.
  int32_t from;
  // Version after the step, or -1 when there is no step to give, which holds for a negative
  // version and for one above 9.
  int32_t reached;
  // Script lines expected for PostgreSQL, compared one by one, so the split into lines and the
  // tabs count as well.
  std::vector<std::string> full;
  // Script lines expected for the other dialect. An empty list means the step appends nothing
  // there, though the version may still advance.
  std::vector<std::string> demo;
};

class MilestoneCreateSQLTest : public ::testing::TestWithParam<MsCreateStepCase> {};

// One call moves the table by a single version. Going from 4 to the current 9 therefore takes five
// calls, each starting from the version the previous one returned.
TEST_P(MilestoneCreateSQLTest, AppendsOneStepAndReturnsTheVersionReached) {
  const MsCreateStepCase& c = GetParam();
  for (const db::Dialect dialect : PlanDialects()) {
    // The text depends only on the dialect, so a query without an open connection is enough and
    // the test needs no server.
    const auto q = UnopenedQuery(dialect);
    TNorvaneMilestonesData milestones(*q);
    EXPECT_EQ(milestones.GetVersion(), 9);
    std::vector<std::string> script;
    EXPECT_EQ(milestones.GetCreateSQL(c.from, script), c.reached) << DialectSuffix(dialect);
    EXPECT_EQ(script, dialect == db::Dialect::PostgreSQL ? c.full : c.demo) << DialectSuffix(dialect);
  }
}

// The order of the steps matters. ScenarioId and ReplacesId are added on the way to 5, main plan
// rows get their own id as ReplacesId on the way to 6, and uniqueness over the pair comes only on
// the way to 8. From 6 the demo script stays empty yet 7 is returned, so an empty script does not
// mean that the table is current. Where the full edition adds two columns in one statement, the
// demo edition needs one ALTER TABLE per column.
INSTANTIATE_TEST_SUITE_P(
    Steps, MilestoneCreateSQLTest,
    ::testing::Values(
        MsCreateStepCase{"AddsDateDoneP50", 1, 2,
                       {"ALTER TABLE quillon.Milestones", "  ADD COLUMN DateDone_P50\t\tTIMESTAMP;"},
                       {"ALTER TABLE Milestones", "  ADD COLUMN DateDone_P50\t\tTIMESTAMP;"}},
        MsCreateStepCase{"AddsTheScenarioColumnsInOneStatementOfTheFullEdition", 4, 5,
                       {"ALTER TABLE quillon.Milestones",
                        "  ADD COLUMN ScenarioId\t\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE,",
                        "  ADD COLUMN ReplacesId\t\tINTEGER;"},
                       {"ALTER TABLE Milestones",
                        "  ADD COLUMN ScenarioId\t\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE;",
                        "ALTER TABLE Milestones", "  ADD COLUMN ReplacesId\t\tINTEGER;"}},
        MsCreateStepCase{"MainPlanRowsReplaceThemselves", 5, 6,
                       {"UPDATE quillon.Milestones SET replacesid = milestoneid WHERE scenarioid ISNULL;"},
                       {"UPDATE Milestones SET replacesid = milestoneid WHERE scenarioid ISNULL;"}},
        MsCreateStepCase{"ReplacesIdDefaultOnlyInTheFullEdition", 6, 7,
                       {"ALTER TABLE quillon.Milestones ALTER COLUMN replacesid SET DEFAULT "
                        "currval(pg_get_serial_sequence('quillon.Milestones', 'milestoneid'));"},
                       {}},
        MsCreateStepCase{"UniqueConstraintOrTheDemoIndex", 7, 8,
                       {"ALTER TABLE quillon.Milestones ADD CONSTRAINT unique_scenario_milestone "
                        "UNIQUE(ScenarioId, ReplacesId);"},
                       {"CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_milestone ON Milestones (ScenarioId, "
                        "ReplacesId);"}},
        MsCreateStepCase{"DefinitionColumns", 8, 9,
                       {"ALTER TABLE quillon.Milestones", "  ADD COLUMN IF NOT EXISTS DefImportData TEXT,",
                        "  ADD COLUMN IF NOT EXISTS DefExportData TEXT;"},
                       {"ALTER TABLE Milestones", "  ADD COLUMN DefImportData TEXT;", "ALTER TABLE Milestones",
                        "  ADD COLUMN DefExportData TEXT;"}},
        MsCreateStepCase{"CurrentVersionAppendsNothing", 9, 9, {}, {}},
        MsCreateStepCase{"NewerTableThanTheProgram", 10, -1, {}, {}},
        MsCreateStepCase{"NegativeVersionStays", -1, -1, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Starting from 0 creates the table in its first version, not the current one; later columns such
// as DateDone_P50 come from the steps that follow.
TEST(TNorvaneMilestonesData, CreateScriptHasEveryFirstVersionColumnInOrder) {
  const auto q = UnopenedQuery(db::Dialect::PostgreSQL);
  TNorvaneMilestonesData milestones(*q);
  std::vector<std::string> script;
  ASSERT_EQ(milestones.GetCreateSQL(0, script), 1);
  // The opening line, 23 column lines and the closing line make 25. The check is an assertion
  // because the lines below index into the script and would read past the end of a shorter one.
  ASSERT_EQ(script.size(), 25u);
  EXPECT_EQ(script.front(), "CREATE TABLE IF NOT EXISTS quillon.Milestones(");
  EXPECT_EQ(script[1], "\tMilestoneId\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,");
  EXPECT_EQ(script[15], "\tTollAuthority\t\tINTEGER REFERENCES Persons (PersonId) ON DELETE RESTRICT,");
  // The last column carries no trailing comma, since the closing bracket follows it directly.
  EXPECT_EQ(script[23], "\tPositionY\t\tFLOAT DEFAULT 0.0");
  EXPECT_EQ(script.back(), ");");
}

TEST(TNorvaneMilestonesData, NamesPrivilegesAndUserDataTexts) {
  for (const db::Dialect dialect : PlanDialects()) {
    const auto q = UnopenedQuery(dialect);
    const TNorvaneMilestonesData milestones(*q);
    // Only the full edition puts the schema in front of table names, so the same expected texts
    // serve both dialects with this prefix.
    const std::string p = dialect == db::Dialect::PostgreSQL ? "quillon." : "";
    EXPECT_EQ(milestones.GetTableName(), "Milestones");
    EXPECT_EQ(milestones.GetPrivileges(NDROLE_READONLY), "");
    EXPECT_EQ(milestones.GetPrivileges(NDROLE_USER), "SELECT, INSERT, UPDATE, DELETE");
    EXPECT_EQ(milestones.GetPrivileges(NDROLE_MANAGER), "SELECT, INSERT, UPDATE, DELETE");
    EXPECT_EQ(milestones.GetPrivileges(NDROLE_ADMIN), "ALL PRIVILEGES");
    // A role value outside the named ones above gets no privileges instead of falling through to
    // those of another role.
    EXPECT_EQ(milestones.GetPrivileges(static_cast<TNorvaneDataRoles>(7)), "");

    // The export is limited to tollgates for which person 4 is the authority. The comparison is
    // exact, so the doubled spaces in the expected text are part of it.
    EXPECT_EQ(milestones.GetExportUserDataSQL(4),
              "SELECT tollauthority, prjname, milstonename, Milestones.description, tollgatepassed, "
              "milestonereached, scheduled FROM " + p + "Milestones   LEFT JOIN " + p +
                  "projects on projects.prjid = Milestones.prjid  WHERE tollauthority = 4 AND tollgate = true;");
    // The arguments are the present authority, the project and the new authority: here person 3
    // hands over to 5 within project 9.
    EXPECT_EQ(milestones.GetReassignResponsibilitiesSQL(3, 9, 5),
              "UPDATE " + p + "Milestones SET TollAuthority = 5 WHERE TollAuthority = 3 AND PrjId = 9 AND "
              "TollAuthority IS NOT NULL;");
    // A project of 0 drops the project condition, so the handover covers the tollgates of person 3
    // in all projects.
    EXPECT_EQ(milestones.GetReassignResponsibilitiesSQL(3, 0, 5),
              "UPDATE " + p + "Milestones SET TollAuthority = 5 WHERE TollAuthority = 3 AND TollAuthority IS NOT NULL;");
    // With 0 as present authority the whole project goes to 5. The NOT NULL condition matters most
    // here: without it, milestones that have no authority would be given one too.
    EXPECT_EQ(milestones.GetReassignResponsibilitiesSQL(0, 9, 5),
              "UPDATE " + p + "Milestones SET TollAuthority = 5 WHERE PrjId = 9 AND TollAuthority IS NOT NULL;");
    EXPECT_EQ(milestones.GetReassignResponsibilitiesSQL(0, 0, 5), "") << "would hand over every tollgate";
  }
}

// --- Saves on a real database of either dialect ---

// Two rows saved here, then changed by another workstation (every column the cases touch), then
// changed here: each set of changed columns goes in one statement (the last set's statement stays
// in the query, the earlier ones ran), and a column this save did not change keeps the other's value.
struct MsChoiceCase {
  const char* name;
  // Applied to this workstation's rows after the other one has saved, so the rows still hold the
  // older values in the columns it leaves alone.
  std::function<void(INorvaneMilestonesItem& r1, INorvaneMilestonesItem& r2)> change;
  std::vector<std::string> lastColumns;  // the columns the statement left in the query assigns; none: nothing sent
  size_t lastRows;                       // rows of that statement
  // Counts the rows of all statements together, so it can exceed lastRows: one coordinate on each
  // of two rows gives 1 there and 2 here.
  size_t rows;                           // rows the save confirms
  const std::string* sql = nullptr;      // when set, the table's own statement that must be the one sent
};

// The columns the cases change, as a row holds them.
struct MsColumns {
  std::string name;
  double x;
  double y;
};

// Copies the values out of the row, so a result taken earlier keeps the old state when the row is
// changed later.
MsColumns ColumnsOf(const INorvaneMilestonesItem& row) {
  return {row.GetMilestoneName(), row.GetPositionX(), row.GetPositionY()};
}

class MilestoneStatementChoiceTest : public ::testing::TestWithParam<std::tuple<db::Dialect, MsChoiceCase>> {};

TEST_P(MilestoneStatementChoiceTest, SendsOnlyTheChangedColumnsWithOneStatementPerSetOfThem) {
  const auto& [dialect, c] = GetParam();
  QUILLON_SKIP_PLAN_DIALECT(dialect);
  ExtActMilestoneDatabase t(dialect);
  auto& milestones = t.Milestones();
  const auto project = t.NewProject();
  auto r1 = milestones.NewItem(project, "one", nullptr, 0);
  auto r2 = milestones.NewItem(project, "two", nullptr, 0);
  // This row is never changed after the first save. It must stay out of the row counts, and it is
  // the third row both later reads expect.
  milestones.NewItem(project, "untouched", nullptr, 0);
  Save(milestones, t.Pooled());
  // Must be taken before the case changes the rows, because the final check compares against it to
  // tell which columns this workstation changed.
  const MsColumns saved1 = ColumnsOf(*r1);
  const MsColumns saved2 = ColumnsOf(*r2);

  // A second table object with its own rows plays the other workstation. Sharing the rows would
  // let its changes show up in r1 and r2 and defeat the test.
  TNorvaneMilestonesData other(t.Db().MainQuery());
  ASSERT_EQ(other.ReadData(t.Pooled()), 3);
  const auto their1 = other.FindItem(r1->GetMilestoneId());
  const auto their2 = other.FindItem(r2->GetMilestoneId());
  ASSERT_NE(their1, nullptr);
  ASSERT_NE(their2, nullptr);
  // The changes are relative to the stored values, so each column is sure to differ from what this
  // workstation remembers, whatever position a new item was given.
  for (const auto& row : {their1, their2}) {
    row->SetMilestoneName(row->GetMilestoneName() + " theirs");
    row->SetPositionX(row->GetPositionX() + 100);
    row->SetPositionY(row->GetPositionY() + 200);
  }
  // This has to reach the database before the case's own save. r1 and r2 are now out of date, so a
  // statement that wrote all their columns would undo these changes.
  Save(other, t.Pooled());

  c.change(*r1, *r2);
  db::Query q(t.Db().Connect());
  // Filled beforehand with two categories that a structural save does not produce, so the checks
  // below can tell replacing the set from adding to it, and from leaving it alone.
  TNorvaneWriteLogCategories categories{NWLC_SCHEDULE, NWLC_WORK};
  const TNorvanePendingSave pending = milestones.UpdateSQL(q, false, categories);
  EXPECT_EQ(pending.RowCount(), c.rows);
  if (c.lastColumns.empty()) {
    EXPECT_TRUE(q.SQL().empty()) << q.SQL();
    EXPECT_EQ(categories, (TNorvaneWriteLogCategories{NWLC_SCHEDULE, NWLC_WORK})) << "nothing written, nothing assigned";
  } else {
    EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_STRUCTURAL}) << "assigned, not merged";
    EXPECT_EQ(q.ArraySize(), c.lastRows);
    // One parameter per changed column plus one for the key: a move of both coordinates has 3, a
    // rename alone has 2, however many rows are sent.
    EXPECT_EQ(q.ParamCount(), c.lastColumns.size() + 1) << q.SQL();
    if (c.sql != nullptr) {
      EXPECT_EQ(q.SQL(), InDialect(dialect, *c.sql));
    } else {
      // Each assignment as the table's own UPDATE writes it, and its key condition.
      for (const std::string& column : c.lastColumns) {
        // Cuts the expected assignment out of the full update. For PositionX the search for the
        // end starts at the colon, three characters past the name, and stops at the comma, which
        // gives "PositionX = :P21".
        const size_t at = kMsFullUpdate.find(column + " = :");
        ASSERT_NE(at, std::string::npos) << column;
        const std::string assignment =
            kMsFullUpdate.substr(at, kMsFullUpdate.find_first_of(", ", at + column.size() + 3) - at);
        EXPECT_NE(q.SQL().find(assignment), std::string::npos) << assignment << " in " << q.SQL();
      }
      // The key keeps its number from the full update although far fewer parameters are bound, so
      // the numbers act as names here and not as a count.
      EXPECT_NE(q.SQL().find(" WHERE MilestoneID = :P27;"), std::string::npos) << q.SQL();
    }
    EXPECT_TRUE(r1->GetIsUpdated() || r2->GetIsUpdated()) << "marks stay until the save is confirmed";
    // The query still holds the last statement, so the earlier ones are sent first and Execute
    // then completes the save. Leaving this out would lose the move when one row is renamed and
    // the other moved.
    pending.RunEarlier(q);
    q.Execute();
  }
  // Also called when nothing was sent: a row marked without a real change has a row count of 0,
  // and its mark must still go away.
  pending.Confirm();
  for (const auto& [id, row] : milestones.Items()) {
    EXPECT_FALSE(row->GetIsUpdated()) << id;
    EXPECT_FALSE(row->GetIsUpdatedData()) << id;
    EXPECT_FALSE(row->GetIsUpdatedPosition()) << id;
  }

  // Another reader finds this workstation's value where it changed a column, the other's elsewhere.
  TNorvaneMilestonesData reread(t.Db().MainQuery());
  // A fresh table object reads the values back from the database, so the comparison does not rest
  // on what the row objects in memory hold.
  EXPECT_EQ(reread.ReadData(t.Pooled()), 3);
  const std::tuple<std::shared_ptr<INorvaneMilestonesItem>, MsColumns, std::shared_ptr<INorvaneMilestonesItem>>
      rows[] = {{r1, saved1, their1}, {r2, saved2, their2}};
  for (const auto& [mine, before, theirs] : rows) {
    const auto read = reread.FindItem(mine->GetMilestoneId());
    ASSERT_NE(read, nullptr);
    const MsColumns now = ColumnsOf(*mine);
    const MsColumns other = ColumnsOf(*theirs);
    // A column that differs from its first saved value was changed here and must win; otherwise
    // the other's value must have survived. After renaming r1 alone, its name reads "renamed"
    // while its position is the saved one plus 100 and 200. A new case must therefore set values
    // that differ from the saved ones.
    EXPECT_EQ(read->GetMilestoneName(), now.name != before.name ? now.name : other.name);
    EXPECT_DOUBLE_EQ(read->GetPositionX(), now.x != before.x ? now.x : other.x);
    EXPECT_DOUBLE_EQ(read->GetPositionY(), now.y != before.y ? now.y : other.y);
  }
}

// Combine runs each case once per dialect, with fresh rows each time.
INSTANTIATE_TEST_SUITE_P(
    Cases, MilestoneStatementChoiceTest,
    ::testing::Combine(
        ::testing::ValuesIn(PlanDialects()),
        ::testing::Values(
            MsChoiceCase{"MovesOfTwoRowsGoInThePositionStatement",
                         [](MsItem& r1, MsItem& r2) {
                           // Both rows change the same two columns, so they share one statement
                           // that carries two rows.
                           r1.SetPositionX(10);
                           r1.SetPositionY(1);
                           r2.SetPositionX(2);
                           r2.SetPositionY(-4.5);
                         },
                         {"PositionX", "PositionY"}, 2, 2, &kMsPositionUpdate},
            MsChoiceCase{"OneCoordinateOnEachRowAreTwoStatements",
                         [](MsItem& r1, MsItem& r2) {
                           // The sets differ, so two statements are needed. The PositionY one for
                           // r2 goes out through RunEarlier, and the PositionX one for r1 is what
                           // the query still holds.
                           r1.SetPositionX(10);
                           r2.SetPositionY(-4.5);
                         },
                         {"PositionX"}, 1, 2},
            MsChoiceCase{"ARenameAlone", [](MsItem& r1, MsItem&) { r1.SetMilestoneName("renamed"); },
                         {"MilstoneName"}, 1, 1},
            // The rename's set sorts last: the move was sent first.
            MsChoiceCase{"DataOnOneRowPositionOnTheOther",
                         [](MsItem& r1, MsItem& r2) {
                           r1.SetMilestoneName("renamed");
                           r2.SetPositionX(7);
                         },
                         {"MilstoneName"}, 1, 2},
            MsChoiceCase{"DataAndPositionOnOneRowIsOneStatement",
                         [](MsItem& r1, MsItem&) {
                           // Data and position changes on one row are not split. The statement
                           // assigns :P3 and :P22 and, with the key, binds three parameters.
                           r1.SetMilestoneName("renamed");
                           r1.SetPositionY(2);
                         },
                         {"MilstoneName", "PositionY"}, 1, 1},
            MsChoiceCase{"MarkedWithoutAChangeSendsNothing", [](MsItem& r1, MsItem&) { r1.SetIsUpdated(true); }, {}, 0,
                         0})),
    [](const auto& info) {
      // The dialect suffix keeps the names distinct, since each case name occurs once for each
      // dialect.
      return std::string(std::get<1>(info.param).name) + "_" + DialectSuffix(std::get<0>(info.param));
    });

}  // namespace
}  // namespace quillon::test
