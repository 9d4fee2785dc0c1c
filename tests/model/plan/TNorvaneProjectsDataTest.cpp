/*
 * Checks how plan projects are turned into SQL and JSON text and how they survive storage, for
 * PostgreSQL and SQLite. The first tests need no database: they compare the deputy list's JSON
 * form, the exact statements and the schema steps with literals. The later ones run on a real
 * database per dialect, where a fixture saves projects through one session and reads them back
 * through a fresh table object on another. Two marks on a row carry much of the logic: IsUpdated
 * decides whether a save writes it, and ModelIsUpdated decides whether that save stamps
 * LastModelUpdate from the clock. The fixed clock set by some tests is shared state and is taken
 * away after each database test.
 */
#include "model/plan/TNorvaneProjectsData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "model/plan/NorvaneJsonDataHelper.h"
#include "model/support/PlanTestDatabase.h"

namespace quillon::test {
namespace {

// A table object on a connection that is never opened: enough for its texts and schema steps.
class ProjectsTexts {
 public:
  // The query has to exist before the table, because the table is constructed on it. Only the
  // dialect matters to the texts; the file name merely completes the parameters, and the tests
  // using this class ask for texts and run none of them.
  explicit ProjectsTexts(db::Dialect dialect) {
    db::ConnectionParams params;
    params.dialect = dialect;
    params.file = "/nonexistent/never-opened.db";
    query_ = std::make_unique<db::Query>(db::Connection::Create(params));
    table_ = std::make_unique<TNorvaneProjectsData>(*query_);
  }
  TNorvaneProjectsData& operator*() { return *table_; }
  TNorvaneProjectsData* operator->() { return table_.get(); }

 private:
  // Members are destroyed in reverse order of declaration, so the table goes before the query it
  // was built on. Keep query_ declared first.
  std::unique_ptr<db::Query> query_;
  std::unique_ptr<TNorvaneProjectsData> table_;
};

// Builds an expected time to the minute; the remaining fields keep the defaults of DateTimeFields.
// At(2024, 3, 5, 10, 30) is used both to set the fixed clock and to compare with what was read
// back, so both sides come from the same encoding.
TDateTime At(int year, int month, int day, int hour, int minute) {
  DateTimeFields fields;
  fields.year = year;
  fields.month = month;
  fields.day = day;
  fields.hour = hour;
  fields.minute = minute;
  return EncodeDateTime(fields);
}

// Runs a single schema step: GetCreateSQL fills the script with the lines that lead on from
// version `from` and returns the version then reached. From 0 it returns 1 and from 5 it returns
// 6. `reached` may be left null when only the lines matter.
std::vector<std::string> PrjStep(TNorvaneProjectsData& table, int32_t from, int32_t* reached = nullptr) {
  std::vector<std::string> script;
  const int32_t to = table.GetCreateSQL(from, script);
  if (reached != nullptr) *reached = to;
  return script;
}

// --- Deputy administrators as JSON array text ---

struct JsonCase {
  // Becomes the last part of the test's name, so it has to be unique within the list and made of
  // letters, digits or underscores, as GoogleTest demands.
  const char* name;
  const char* text;
  std::vector<int32_t> values;
};

class DeputyJsonTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(DeputyJsonTest, TextReadsAsTheList) {
  // The reader reports no error: a text that is no array gives the same empty list as "[]", so a
  // caller cannot tell the two apart from the result.
  EXPECT_EQ(NorvaneJsonDataHelper_JSONToIntArray(GetParam().text), GetParam().values);
}

// Dropping differs from converting. 4294967299 is 2^32 + 3 and would turn into 3 if it were cut to
// 32 bits, yet the expected list is empty. 3.0 is dropped although its value is whole, so the kind
// of number counts and not just its value. true does not become 1, and the 3 inside a nested array
// is not lifted out. The lowest value is spelled -2147483647 - 1 because C++ has no negative
// literals and 2147483648 alone does not fit int32_t.
INSTANTIATE_TEST_SUITE_P(
    Texts, DeputyJsonTest,
    ::testing::Values(JsonCase{"Pair", "[3,17]", {3, 17}}, JsonCase{"OrderKept", "[17,3,17]", {17, 3, 17}},
                      JsonCase{"SpacesAround", "  [ 3 , 17 ]\n", {3, 17}}, JsonCase{"EmptyArray", "[]", {}},
                      JsonCase{"EmptyText", "", {}}, JsonCase{"BlankText", " \t ", {}},
                      JsonCase{"NotJson", "3,17", {}}, JsonCase{"Truncated", "[3,", {}},
                      JsonCase{"Object", "{\"a\":3}", {}}, JsonCase{"Number", "3", {}},
                      // Elements that are no integer in the range of int32_t are skipped, the rest kept.
                      JsonCase{"RangeEdges", "[-2147483648,2147483647]", {-2147483647 - 1, 2147483647}},
                      JsonCase{"HugeFloat", "[1e300]", {}}, JsonCase{"BeyondInt32", "[4294967299,2147483648]", {}},
                      JsonCase{"BelowInt32", "[-2147483649]", {}}, JsonCase{"Boolean", "[true,3]", {3}},
                      JsonCase{"Fraction", "[3.9,4]", {4}}, JsonCase{"WholeFloat", "[3.0]", {}},
                      JsonCase{"TextElement", "[3,\"x\",5]", {3, 5}}, JsonCase{"NestedArray", "[[3],null,{}]", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The writer's form is fixed to the character because it is also what the DeputyAdministrators
// column holds; the round trip below expects the stored text "[3,17]". An empty list is written as
// "[]" and not as an empty text.
TEST(DeputyJson, ListsWriteAsPlainArraysWithoutSpaces) {
  EXPECT_EQ(NorvaneJsonDataHelper_IntArrayToJSON({3, 17}), "[3,17]");
  EXPECT_EQ(NorvaneJsonDataHelper_IntArrayToJSON({}), "[]");
  EXPECT_EQ(NorvaneJsonDataHelper_IntArrayToJSON({-1, 0, 2147483647}), "[-1,0,2147483647]");
}

// --- Texts of both dialects ---

struct PrjTextCase {
  const char* name;
  db::Dialect dialect;
  // A plain function pointer, which lambdas without captures convert to. It receives the table as
  // an argument because the table is only built inside the test, once the dialect of the case is
  // known.
  std::string (*text)(TNorvaneProjectsData&);
  const char* expected;
};

class ProjectsTextTest : public ::testing::TestWithParam<PrjTextCase> {};

// The comparison covers blanks as well, so the double blanks in the expected texts are part of
// them and must not be tidied. An empty expected text counts too: reassigning with person 0 and
// project 0 has to yield no statement, since an UPDATE without a condition would change the
// administrator of every project.
TEST_P(ProjectsTextTest, StatementIsExact) {
  ProjectsTexts table(GetParam().dialect);
  EXPECT_EQ(GetParam().text(*table), GetParam().expected);
}

// In the expected texts the full edition puts the schema name before the table and names the
// unique constraint in its upsert; the demo has neither and names the index columns instead.
constexpr db::Dialect kPrjFull = db::Dialect::PostgreSQL;
constexpr db::Dialect kPrjDemo = db::Dialect::SQLite;

// The insert part uses :P0 to :P13 and the update part goes on with fresh numbers instead of
// reusing them: :P14 to :P25 repeat the twelve columns that may change, and :P26 and :P27 are the
// key. The key order is swapped between the parts, ScenarioId being :P11 but :P27, and ReplacesId
// :P12 but :P26. Whoever adds a column has to shift the numbers in both parts. LastInfoUpdate
// takes no parameter, as the database supplies its own time.
const char* const kUpsert =
    "INSERT INTO quillon.Projects ( PrjName, Description,  Administrator,  Category,  PrjStatus,  Billable,  "
    "Visibility,  ModelView_Zoom,  ModelView_PanX,  ModelView_PanY,  LastModelUpdate,  LastInfoUpdate,  ScenarioId,  "
    "ReplacesId,  DeputyAdministrators  ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, "
    "current_timestamp, :P11, :P12, :P13)  ON CONFLICT ON CONSTRAINT unique_scenario_projects DO  UPDATE SET  PrjName = "
    ":P14, Description = :P15,  Administrator = :P16,  Category = :P17,  PrjStatus = :P18,  Billable = :P19,  "
    "Visibility = :P20,  ModelView_Zoom = :P21,  ModelView_PanX = :P22,  ModelView_PanY = :P23,  LastModelUpdate = "
    ":P24,  DeputyAdministrators = :P25,  LastInfoUpdate = current_timestamp  WHERE Projects.ReplacesId = :P26 AND "
    "Projects.ScenarioId = :P27;";

// Cloning scenario 4 into 9 treats two kinds of rows. Copies of main-plan projects have ReplacesId
// <> PrjId and keep their ReplacesId. Projects created in the scenario have ReplacesId = PrjId,
// and their clones need new ids: row 20 is first cloned as, say, row 31 with ReplacesId still 20,
// the mapping query then yields NewId 31 and OldId 20, and the finishing UPDATE sets ReplacesId to
// 31. The mapping has to be read before the finish, which overwrites the only trace of the old id.
INSTANTIATE_TEST_SUITE_P(
    Statements, ProjectsTextTest,
    ::testing::Values(
        PrjTextCase{"ScenarioUpsert", kPrjFull, [](TNorvaneProjectsData& t) { return t.ScenarioStatements().Upsert; }, kUpsert},
        PrjTextCase{"DemoScenarioUpsertConflictsOnTheIndexColumns", kPrjDemo,
                 [](TNorvaneProjectsData& t) { return t.ScenarioStatements().Upsert; },
                 "INSERT INTO Projects ( PrjName, Description,  Administrator,  Category,  PrjStatus,  Billable,  "
                 "Visibility,  ModelView_Zoom,  ModelView_PanX,  ModelView_PanY,  LastModelUpdate,  LastInfoUpdate,  "
                 "ScenarioId,  ReplacesId,  DeputyAdministrators  ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, "
                 ":P9, :P10, current_timestamp, :P11, :P12, :P13)  ON CONFLICT (ScenarioId, ReplacesId) DO  UPDATE SET  "
                 "PrjName = :P14, Description = :P15,  Administrator = :P16,  Category = :P17,  PrjStatus = :P18,  "
                 "Billable = :P19,  Visibility = :P20,  ModelView_Zoom = :P21,  ModelView_PanX = :P22,  ModelView_PanY = "
                 ":P23,  LastModelUpdate = :P24,  DeputyAdministrators = :P25,  LastInfoUpdate = current_timestamp  WHERE "
                 "Projects.ReplacesId = :P26 AND Projects.ScenarioId = :P27;"},
        PrjTextCase{"CloneOfCopies", kPrjFull,
                 [](TNorvaneProjectsData& t) { return t.ScenarioStatements().CloneCopies.Text(4, 9); },
                 "INSERT INTO quillon.Projects ( PrjName, Description,  Administrator,  DeputyAdministrators,  Category, "
                 " PrjStatus,  Billable,  Visibility,  ModelView_Zoom,  ModelView_PanX,  ModelView_PanY,  LastModelUpdate,"
                 "  LastInfoUpdate,  ScenarioId,  ReplacesId  ) ( SELECT  PrjName, Description,  Administrator,  "
                 "DeputyAdministrators,  Category,  PrjStatus,  Billable,  Visibility,  ModelView_Zoom,  ModelView_PanX,  "
                 "ModelView_PanY,  LastModelUpdate,  LastInfoUpdate,  9,  ReplacesId  FROM quillon.Projects WHERE  "
                 "ScenarioId = 4 AND ReplacesId <> PrjId );"},
        PrjTextCase{"CloneOfCreatedRowsKeepsTheSourceIdForTheMapping", kPrjFull,
                 [](TNorvaneProjectsData& t) { return t.CloneCreatedText(4, 9); },
                 "INSERT INTO quillon.Projects ( PrjName, Description,  Administrator,  DeputyAdministrators,  Category, "
                 " PrjStatus,  Billable,  Visibility,  ModelView_Zoom,  ModelView_PanX,  ModelView_PanY,  LastModelUpdate,"
                 "  LastInfoUpdate,  ScenarioId,  ReplacesId  ) ( SELECT  PrjName, Description,  Administrator,  "
                 "DeputyAdministrators,  Category,  PrjStatus,  Billable,  Visibility,  ModelView_Zoom,  ModelView_PanX,  "
                 "ModelView_PanY,  LastModelUpdate,  LastInfoUpdate,  9,  ReplacesId  FROM quillon.Projects WHERE  "
                 "ScenarioId = 4 AND ReplacesId = PrjId );"},
        PrjTextCase{"DemoCloneWithoutParentheses", kPrjDemo,
                 [](TNorvaneProjectsData& t) { return t.ScenarioStatements().CloneCopies.Text(4, 9); },
                 "INSERT INTO Projects ( PrjName, Description,  Administrator,  DeputyAdministrators,  Category,  "
                 "PrjStatus,  Billable,  Visibility,  ModelView_Zoom,  ModelView_PanX,  ModelView_PanY,  LastModelUpdate,  "
                 "LastInfoUpdate,  ScenarioId,  ReplacesId  ) SELECT  PrjName, Description,  Administrator,  "
                 "DeputyAdministrators,  Category,  PrjStatus,  Billable,  Visibility,  ModelView_Zoom,  ModelView_PanX,  "
                 "ModelView_PanY,  LastModelUpdate,  LastInfoUpdate,  9,  ReplacesId  FROM Projects WHERE  ScenarioId = 4 "
                 "AND ReplacesId <> PrjId;"},
        PrjTextCase{"CloneMapping", kPrjFull, [](TNorvaneProjectsData& t) { return t.CloneMappingSQL(4, 9); },
                 "SELECT PrjId AS NewId, ReplacesId AS OldId FROM quillon.Projects WHERE ScenarioId = 9 AND ReplacesId IN "
                 "(SELECT PrjId FROM quillon.Projects WHERE ScenarioId = 4 AND ReplacesId = PrjId);"},
        PrjTextCase{"CloneFinish", kPrjDemo, [](TNorvaneProjectsData& t) { return t.CloneFinishSQL(4, 9); },
                 "UPDATE Projects SET ReplacesId = PrjId WHERE ScenarioId = 9 AND ReplacesId IN (SELECT PrjId FROM "
                 "Projects WHERE ScenarioId = 4 AND ReplacesId = PrjId);"},
        PrjTextCase{"ScenarioRead", kPrjFull,
                 [](TNorvaneProjectsData& t) {
                   // The scenario id is spliced in as text between two fixed halves, so the blanks
                   // and the closing semicolon have to come from the halves themselves.
                   return t.ScenarioStatements().SelectPrefix + "7" + t.ScenarioStatements().SelectSuffix;
                 },
                 "SELECT * FROM quillon.Projects WHERE ScenarioId = 7;"},
        PrjTextCase{"RemoveShadowHasTwoBlanksAfterAnd", kPrjFull,
                 [](TNorvaneProjectsData& t) {
                   // Removing a shadow and deleting a copy share the same prefix and differ only
                   // in their middle piece, here by a single blank after AND.
                   const auto& s = t.ScenarioStatements();
                   return s.DeleteCopyPrefix + "7" + s.RemoveShadowMiddle + "12;";
                 },
                 "DELETE FROM quillon.Projects WHERE ScenarioID = 7 AND  ReplacesID = 12;"},
        PrjTextCase{"DeleteCopy", kPrjDemo,
                 [](TNorvaneProjectsData& t) {
                   const auto& s = t.ScenarioStatements();
                   return s.DeleteCopyPrefix + "7" + s.DeleteCopyMiddle + "12;";
                 },
                 "DELETE FROM Projects WHERE ScenarioID = 7 AND ReplacesID = 12;"},
        PrjTextCase{"Export", kPrjFull, [](TNorvaneProjectsData& t) { return t.GetExportUserDataSQL(5); },
                 "SELECT administrator, prjname, description, prjstatus, lastinfoupdate, lastmodelupdate FROM "
                 "quillon.Projects WHERE administrator = 5;"},
        PrjTextCase{"DemoExport", kPrjDemo, [](TNorvaneProjectsData& t) { return t.GetExportUserDataSQL(5); },
                 "SELECT administrator, prjname, description, prjstatus, lastinfoupdate, lastmodelupdate FROM Projects "
                 "WHERE administrator = 5;"},
        PrjTextCase{"ReassignBoth", kPrjFull, [](TNorvaneProjectsData& t) { return t.GetReassignResponsibilitiesSQL(3, 8, 4); },
                 "UPDATE quillon.Projects SET Administrator = 4 WHERE Administrator = 3 AND PrjId = 8;"},
        PrjTextCase{"ReassignPersonOnly", kPrjFull,
                 [](TNorvaneProjectsData& t) { return t.GetReassignResponsibilitiesSQL(3, 0, 4); },
                 "UPDATE quillon.Projects SET Administrator = 4 WHERE Administrator = 3;"},
        PrjTextCase{"ReassignProjectOnly", kPrjDemo,
                 [](TNorvaneProjectsData& t) { return t.GetReassignResponsibilitiesSQL(0, 8, 4); },
                 "UPDATE Projects SET Administrator = 4 WHERE PrjId = 8;"},
        PrjTextCase{"ReassignWithoutConditionIsEmpty", kPrjFull,
                 [](TNorvaneProjectsData& t) { return t.GetReassignResponsibilitiesSQL(0, 0, 4); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Version 6 is also where the schema steps end, so a new step means changing both. A role value
// outside the four named ones gets an empty privilege text, just as the read-only role does. The
// constraint name has to match the one in the upsert and in the step from version 4, or ON
// CONFLICT would refer to a constraint that does not exist.
TEST(ProjectsTable, NamesVersionAndPrivileges) {
  ProjectsTexts table(kPrjFull);
  EXPECT_EQ(table->GetTableName(), "Projects");
  EXPECT_EQ(table->GetVersion(), 6);
  EXPECT_EQ(table->GetPrivileges(NDROLE_READONLY), "");
  EXPECT_EQ(table->GetPrivileges(NDROLE_USER), "SELECT, INSERT, UPDATE, DELETE");
  EXPECT_EQ(table->GetPrivileges(NDROLE_MANAGER), "SELECT, INSERT, UPDATE, DELETE");
  EXPECT_EQ(table->GetPrivileges(NDROLE_ADMIN), "ALL PRIVILEGES");
  EXPECT_EQ(table->GetPrivileges(static_cast<TNorvaneDataRoles>(9)), "");
  EXPECT_EQ(table->UniqueConstraint(), "unique_scenario_projects");
}

// The steps build on each other. Version 1 gains ScenarioId and ReplacesId, then existing rows
// outside a scenario get their own id as ReplacesId (project 8 gets 8), then new rows get it by
// default, and only then does uniqueness cover the pair.
TEST(ProjectsTable, SchemaStepsOfTheFullEdition) {
  ProjectsTexts table(kPrjFull);
  int32_t reached = 0;
  const std::vector<std::string> create = PrjStep(*table, 0, &reached);
  EXPECT_EQ(reached, 1);
  // Stops the test on a mismatch, because the lines below index into the script up to 13 and would
  // otherwise read past its end. The sum is 1 + 13 + 1 = 15.
  ASSERT_EQ(create.size(), 15u) << "CREATE line, thirteen columns, closing line";
  EXPECT_EQ(create.front(), "CREATE TABLE IF NOT EXISTS quillon.Projects(");
  EXPECT_EQ(create.back(), ");");
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(create[1].rfind("\tPrjId\t", 0), 0u);
  EXPECT_NE(create[4].find("INTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE RESTRICT,"), std::string::npos);
  EXPECT_EQ(create[13].find(','), std::string::npos) << "the last column line has no comma";
  EXPECT_EQ(PrjStep(*table, 1), (std::vector<std::string>{
                                 "ALTER TABLE quillon.Projects",
                                 "  ADD COLUMN ScenarioId\t  INTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE,",
                                 "  ADD COLUMN ReplacesId\t  INTEGER;"}));
  EXPECT_EQ(PrjStep(*table, 2),
            std::vector<std::string>{"UPDATE quillon.Projects SET replacesid = prjid WHERE scenarioid ISNULL;"});
  // currval gives the number the PrjId sequence last handed out in this session, which for an
  // insert that draws its PrjId from there is the new row's own id.
  EXPECT_EQ(PrjStep(*table, 3), std::vector<std::string>{
                                 "ALTER TABLE quillon.Projects ALTER COLUMN replacesid SET DEFAULT "
                                 "currval(pg_get_serial_sequence('quillon.Projects', 'prjid'));"});
  // SQL treats nulls as distinct in a unique constraint by default, so main-plan rows, whose
  // ScenarioId is null, do not collide under it. It takes effect for rows within a scenario, which
  // is where the upsert relies on it.
  EXPECT_EQ(PrjStep(*table, 4), std::vector<std::string>{"ALTER TABLE quillon.Projects ADD CONSTRAINT "
                                                      "unique_scenario_projects UNIQUE(ScenarioId, ReplacesId);"});
  EXPECT_EQ(PrjStep(*table, 5, &reached), (std::vector<std::string>{"ALTER TABLE quillon.Projects",
                                                                 "  ADD COLUMN IF NOT EXISTS DeputyAdministrators TEXT;"}));
  EXPECT_EQ(reached, 6);
  // At the current version there is nothing left to do: the script is empty and the version comes
  // back unchanged, so a loop over the steps can end here.
  EXPECT_TRUE(PrjStep(*table, 6, &reached).empty());
  EXPECT_EQ(reached, 6);
  // A version above the known ones is answered with -1, which keeps it apart from the up-to-date
  // case, where the same number is returned.
  PrjStep(*table, 7, &reached);
  EXPECT_EQ(reached, -1);
}

// SQLite adds one column per ALTER TABLE, hence two statements where the full edition needs one,
// and it cannot add a constraint to an existing table, hence the index. That index must cover
// exactly ScenarioId and ReplacesId, because the demo upsert names these columns in ON CONFLICT
// and SQLite requires a matching unique index.
TEST(ProjectsTable, DemoSchemaStepsAddTheUniqueIndexInPlaceOfTheConstraint) {
  ProjectsTexts table(kPrjDemo);
  EXPECT_EQ(PrjStep(*table, 0).front(), "CREATE TABLE IF NOT EXISTS Projects(");
  EXPECT_EQ(PrjStep(*table, 1).size(), 4u) << "two statements of two lines";
  EXPECT_TRUE(PrjStep(*table, 3).empty()) << "no ReplacesId default in the demo";
  EXPECT_EQ(PrjStep(*table, 4), std::vector<std::string>{"CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_projects ON "
                                                      "Projects (ScenarioId, ReplacesId);"});
  EXPECT_EQ(PrjStep(*table, 5), (std::vector<std::string>{"ALTER TABLE Projects", "  ADD COLUMN DeputyAdministrators TEXT;"}));
}

// The dummy's zoom is 0.0, whereas a project made by NewItem starts at 1.0, so the zoom default
// belongs to NewItem and not to the bare row.
TEST(ProjectsTable, TheDummyAndANewRowStartEmpty) {
  const auto dummy = TNorvaneProjectsItem::CreateDummy();
  EXPECT_EQ(dummy->GetPrjID(), 0);
  EXPECT_EQ(dummy->GetModelView_Zoom(), 0.0);
  EXPECT_FALSE(dummy->GetIsUpdated());
  EXPECT_EQ(dummy->GetTableName(), "Projects");
}

// The silent setters come first because marks add up: once SetPrjStatus has run, IsUpdated would
// be true whatever the other setters did.
TEST(ProjectsTable, SettersMarkAsTheRowContractSays) {
  TNorvaneProjectsItem row(5);
  row.SetScenarioId(3);
  row.SetReplacesId(2);
  row.SetSchedulerError(1.5f);
  row.SetExpectedCostLeft(2.5f);
  row.SetTimeLeftDist({1.0f});
  EXPECT_FALSE(row.GetIsUpdated()) << "scenario columns and calculated results store without marking";
  row.SetPrjStatus(PRJSTATUS_ACTIVE);
  EXPECT_TRUE(row.GetIsUpdated());
  EXPECT_TRUE(row.GetModelIsUpdated()) << "a status change is a change of the plan";
  // The order shows a trap. SetModelIsUpdated(false) sets IsUpdated again, so a caller who wants
  // both marks cleared has to call it first and SetIsUpdated(false) last.
  row.SetIsUpdated(false);
  row.SetModelIsUpdated(false);
  EXPECT_TRUE(row.GetIsUpdated()) << "SetModelIsUpdated marks the row whatever the value";
  EXPECT_FALSE(row.GetModelIsUpdated());
}

// --- Round trips on a real database of each dialect ---

class ProjectsDbTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  // The table object is built on the main query, while pooled_ is a second session that is handed
  // to saves and reads. A person is inserted up front because a project's administrator must refer
  // to an existing one.
  void SetUp() override {
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    db_ = std::make_unique<PlanTestDatabase>(GetParam());
    projects_ = std::make_unique<TNorvaneProjectsData>(db_->MainQuery());
    db_->CreateTable(*projects_);
    pooled_ = std::make_unique<db::Query>(db_->Connect());
    person_ = db_->InsertPerson("AB");
  }
  // The clock is set globally and outlives the test body, so without this a FixedClock from one
  // test would carry over into the next.
  void TearDown() override { SetClock(nullptr); }

  // Passing true makes UpdateSQL run the statements at once, so no pending save may be left over.
  // The categories start empty, and what comes back is therefore just what this save added.
  TNorvaneWriteLogCategories Save() {
    TNorvaneWriteLogCategories categories;
    EXPECT_TRUE(projects_->UpdateSQL(*pooled_, true, categories).IsEmpty());
    return categories;
  }
  // A fresh table object on another session that reads the main plan.
  std::unique_ptr<TNorvaneProjectsData> Reread() {
    // Replacing the query destroys the one an earlier call used, and the table returned then was
    // built on it. Use only the table from the latest call.
    otherQuery_ = std::make_unique<db::Query>(db_->Connect());
    auto other = std::make_unique<TNorvaneProjectsData>(*otherQuery_);
    other->ReadData(*otherQuery_);
    return other;
  }
  std::string P() const { return db_->Prefix(); }

  // Declared first so that it is destroyed last, after the table and the queries that were
  // obtained from it.
  std::unique_ptr<PlanTestDatabase> db_;
  std::unique_ptr<TNorvaneProjectsData> projects_;
  std::unique_ptr<db::Query> pooled_;
  std::unique_ptr<db::Query> otherQuery_;
  int32_t person_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Dialects, ProjectsDbTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

// NewItem writes the row itself, so a later save finds no mark and has nothing to do. The main
// plan has two forms to keep apart: scenario 0 in the object and null in the column.
TEST_P(ProjectsDbTest, ANewProjectIsStoredAtOnceWithItsOwnIdAsReplacesIdAndIsNotWrittenAgain) {
  const auto project = projects_->NewItem(PlanTestPerson::Make(person_), 0);
  ASSERT_TRUE(project);
  const int32_t id = project->GetPrjID();
  EXPECT_GT(id, 0);
  EXPECT_EQ(project->GetAdministrator(), person_);
  EXPECT_EQ(project->GetModelView_Zoom(), 1.0);
  EXPECT_EQ(project->GetReplacesId(), id);
  EXPECT_EQ(project->GetScenarioId(), 0);
  EXPECT_FALSE(project->GetIsUpdated());
  const std::string row = P() + "Projects WHERE PrjId = " + std::to_string(id);
  EXPECT_EQ(db_->Scalar("SELECT ReplacesId FROM " + row + ";").AsInt32(), id);
  EXPECT_TRUE(db_->Scalar("SELECT ScenarioId FROM " + row + ";").IsNull());
  EXPECT_EQ(db_->Scalar("SELECT ModelView_Zoom FROM " + row + ";").AsDouble(), 1.0);

  // Starts with a category already in the set, so the check can tell a save that leaves the set
  // alone from one that clears it.
  TNorvaneWriteLogCategories categories{NWLC_WORK};
  EXPECT_TRUE(projects_->UpdateSQL(*pooled_, true, categories).IsEmpty());
  EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_WORK}) << "nothing to write leaves the categories";
  EXPECT_TRUE(pooled_->IsEmpty());

  EXPECT_FALSE(projects_->NewItem(nullptr, 0)) << "the administrator is required";
  EXPECT_EQ(db_->Count("Projects"), 1);
}

TEST_P(ProjectsDbTest, EveryColumnIsWrittenAndReadBack) {
  SetClock(std::make_shared<FixedClock>(At(2024, 3, 5, 10, 30)));
  const int32_t category = db_->InsertCategory("Internal");
  const auto project = projects_->NewItem(PlanTestPerson::Make(person_), 0);
  project->SetPrjName("Bridge");
  // The escapes are the UTF-8 bytes of U+2029 and U+2028. A hex escape runs on as long as hex
  // digits follow; the s and t after them are none, so the literal needs no split.
  project->SetDescription("first\xE2\x80\xA9second\xE2\x80\xA8third");
  project->SetCategory(category);
  project->SetPrjStatus(PRJSTATUS_PAUSED);
  project->SetBillable(true);
  project->SetVisibility(PRJVISIBILITY_NEEDTOKNOW);
  project->SetModelView_Zoom(1.25);
  project->SetModelView_PanX(-40.5);
  project->SetModelView_PanY(12.0);
  project->SetDeputyAdministrators({3, 17});
  TNorvaneWriteLogCategories prepared;
  // With false the statement and its parameters are only prepared in pooled_ and the row keeps its
  // mark. That lets the text be checked here and still leaves the row for the real save below.
  const TNorvanePendingSave pending = projects_->UpdateSQL(*pooled_, false, prepared);
  EXPECT_EQ(pooled_->SQL(),
            "UPDATE " + P() + "Projects SET PrjName = :P0, Description = :P1,  Administrator = :P2,  Category = :P3,  "
            "PrjStatus = :P4,  Billable = :P5,  Visibility = :P6,  ModelView_Zoom = :P7,  ModelView_PanX = :P8,  "
            "ModelView_PanY = :P9,  LastModelUpdate = :P10,  LastInfoUpdate = current_timestamp,  ScenarioId = :P11,  "
            "ReplacesId = :P12,  DeputyAdministrators = :P13  WHERE PrjId = :P14;");
  EXPECT_EQ(pending.RowCount(), 1u);
  EXPECT_TRUE(project->GetIsUpdated()) << "a prepared save unmarks only on confirmation";
  // Drops the prepared statement, so that the following Save starts from an empty query and does
  // not add to this one.
  pooled_->Clear();
  EXPECT_EQ(Save(), TNorvaneWriteLogCategories{NWLC_STRUCTURAL});
  EXPECT_FALSE(project->GetIsUpdated());

  const std::string row = P() + "Projects WHERE PrjId = " + std::to_string(project->GetPrjID());
  EXPECT_EQ(db_->Scalar("SELECT DeputyAdministrators FROM " + row + ";").AsText(), "[3,17]");
  EXPECT_EQ(db_->Scalar("SELECT ReplacesId FROM " + row + ";").AsInt32(), project->GetPrjID());
  EXPECT_FALSE(db_->Scalar("SELECT LastInfoUpdate FROM " + row + ";").IsNull());

  const auto other = Reread();
  const auto read = other->FindItem(project->GetPrjID());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetPrjName(), "Bridge");
  EXPECT_EQ(read->GetDescription(), "first\nsecond\nthird") << "line separators read as line feeds";
  EXPECT_EQ(read->GetAdministrator(), person_);
  EXPECT_EQ(read->GetCategory(), category);
  EXPECT_EQ(read->GetPrjStatus(), PRJSTATUS_PAUSED);
  EXPECT_TRUE(read->GetBillable());
  EXPECT_EQ(read->GetVisibility(), PRJVISIBILITY_NEEDTOKNOW);
  EXPECT_EQ(read->GetModelView_Zoom(), 1.25);
  EXPECT_EQ(read->GetModelView_PanX(), -40.5);
  EXPECT_EQ(read->GetModelView_PanY(), 12.0);
  EXPECT_EQ(read->GetDeputyAdministrators(), (std::vector<int32_t>{3, 17}));
  EXPECT_EQ(read->GetLastModelUpdate(), At(2024, 3, 5, 10, 30))
      << "a status change stamps the workstation's time";
  // Only checked for being set, because the database fills it with current_timestamp, which the
  // fixed clock does not influence. LastModelUpdate comes from the clock and can be compared
  // exactly.
  EXPECT_GT(read->GetLastInfoUpdate(), 0.0);
  EXPECT_EQ(read->GetReplacesId(), project->GetPrjID());
  EXPECT_EQ(read->GetScenarioId(), 0);
  EXPECT_FALSE(read->GetIsUpdated());
  EXPECT_TRUE(read->GetModelIsUpdated()) << "the read's SetPrjStatus leaves ModelIsUpdated set";
}

// The zoom alone is not what causes the stamp. Reading goes through SetPrjStatus and leaves
// ModelIsUpdated set, so the next save of any change to that row replaces the 2020 time with the
// clock's.
TEST_P(ProjectsDbTest, AfterAReadChangingOnlyTheZoomStampsTheWorkstationsTime) {
  const auto project = projects_->NewItem(PlanTestPerson::Make(person_), 0);
  const int32_t id = project->GetPrjID();
  db_->Exec("UPDATE " + P() + "Projects SET LastModelUpdate = '2020-01-01 00:00:00' WHERE PrjId = " +
            std::to_string(id) + ";");
  projects_->ReadData(*pooled_);
  ASSERT_EQ(project->GetLastModelUpdate(), At(2020, 1, 1, 0, 0));
  SetClock(std::make_shared<FixedClock>(At(2024, 7, 1, 8, 0)));
  project->SetModelView_Zoom(2.0);
  Save();
  // The table returned by Reread is a temporary that lives until the end of the full expression,
  // which is long enough for this chain.
  EXPECT_EQ(Reread()->FindItem(id)->GetLastModelUpdate(), At(2024, 7, 1, 8, 0));
}

// The counterpart to the test above: a project fresh from NewItem has not been read, so
// ModelIsUpdated is unset and the save writes the 2021 time that was set by hand, although the
// clock says 2024.
TEST_P(ProjectsDbTest, WithoutModelChangeTheSaveKeepsLastModelUpdate) {
  const auto project = projects_->NewItem(PlanTestPerson::Make(person_), 0);
  project->SetLastModelUpdate(At(2021, 6, 1, 12, 0));
  ASSERT_FALSE(project->GetModelIsUpdated());
  SetClock(std::make_shared<FixedClock>(At(2024, 7, 1, 8, 0)));
  Save();
  EXPECT_EQ(Reread()->FindItem(project->GetPrjID())->GetLastModelUpdate(), At(2021, 6, 1, 12, 0));
}

TEST_P(ProjectsDbTest, AProjectWithoutCategoryIsStoredAsNullAndReadAsZero) {
  const auto project = projects_->NewItem(PlanTestPerson::Make(person_), 0);
  project->SetCategory(0);
  project->SetPrjName("No category");
  Save();
  // Needs no WHERE, as the test has stored a single project.
  EXPECT_TRUE(db_->Scalar("SELECT Category FROM " + P() + "Projects;").IsNull());
  EXPECT_EQ(Reread()->FindItem(project->GetPrjID())->GetCategory(), 0);
}

TEST_P(ProjectsDbTest, DeputyTextsThatHoldNoListReadAsAnEmptyList) {
  const auto project = projects_->NewItem(PlanTestPerson::Make(person_), 0);
  const std::string where = " WHERE PrjId = " + std::to_string(project->GetPrjID()) + ";";
  // The values are SQL literals, quotes included, so NULL is a real null and '' an empty text.
  // ReadData refreshes the object already held, which is why project shows each new value without
  // being looked up again.
  for (const std::string value : {"NULL", "''", "'[]'", "'not json'"}) {
    db_->Exec("UPDATE " + P() + "Projects SET DeputyAdministrators = " + value + where);
    projects_->ReadData(*pooled_);
    EXPECT_TRUE(project->GetDeputyAdministrators().empty()) << value;
  }
}

// ReadData returns the number of rows found, not the number of objects held: after the delete it
// returns 1 while Items still has 2. Objects are reused and never dropped by these reads, so a
// pointer held from before stays the current one, and a vanished row shows only by its deleted
// mark.
TEST_P(ProjectsDbTest, ReadingTwiceKeepsOneObjectAndAProjectDeletedElsewhereStaysMarkedDeleted) {
  const auto first = projects_->NewItem(PlanTestPerson::Make(person_), 0);
  const auto second = projects_->NewItem(PlanTestPerson::Make(person_), 0);
  const auto other = Reread();
  const auto held = other->FindItem(first->GetPrjID());
  EXPECT_EQ(other->ReadData(*otherQuery_), 2);
  EXPECT_EQ(other->FindItem(first->GetPrjID()), held);
  db_->Exec("DELETE FROM " + P() + "Projects WHERE PrjId = " + std::to_string(second->GetPrjID()) + ";");
  EXPECT_EQ(other->ReadData(*otherQuery_), 1);
  EXPECT_EQ(other->Items().size(), 2u);
  EXPECT_TRUE(other->FindItem(second->GetPrjID())->GetIsDeleted());
  EXPECT_FALSE(held->GetIsDeleted());
}

// A read of one project says nothing about the others. The second row is already gone from the
// database, but its object learns of it only when its own read returns 0 rows.
TEST_P(ProjectsDbTest, AProjectReadMarksOnlyThatProjectBeforeReading) {
  const auto first = projects_->NewItem(PlanTestPerson::Make(person_), 0);
  const auto second = projects_->NewItem(PlanTestPerson::Make(person_), 0);
  db_->Exec("DELETE FROM " + P() + "Projects WHERE PrjId = " + std::to_string(second->GetPrjID()) + ";");
  EXPECT_EQ(projects_->ReadProjectData(*pooled_, first->GetPrjID()), 1);
  EXPECT_FALSE(second->GetIsDeleted()) << "another project's row is not touched by a project read";
  EXPECT_EQ(projects_->ReadProjectData(*pooled_, second->GetPrjID()), 0);
  EXPECT_TRUE(second->GetIsDeleted());
}

TEST_P(ProjectsDbTest, DeletingAMainPlanProjectDeletesItsScenarioCopiesAScenarioProjectOnlyItself) {
  const int32_t scenario = db_->InsertScenario(person_);
  const auto main = projects_->NewItem(PlanTestPerson::Make(person_), 0);
  const auto keep = projects_->NewItem(PlanTestPerson::Make(person_), 0);
  main->SetPrjName("in scenario");
  keep->SetPrjName("kept copy");
  // Stores the two renamed projects as rows of the scenario, each with its main-plan project's id
  // in ReplacesId. The main-plan rows remain, so each project now has two rows.
  projects_->ScenarioUpdateSQL(*pooled_, true, scenario);
  ASSERT_EQ(db_->Count("Projects", "ScenarioId = " + std::to_string(scenario)), 2);

  projects_->ReadData(*pooled_);  // back on the main plan
  // A main-plan project's own row and its copies share one ReplacesId, which is how a single
  // statement can reach them all. The count of 2 for the other project is its main row plus its
  // copy.
  EXPECT_TRUE(projects_->DeleteItem(main, &db_->MainQuery()));
  EXPECT_TRUE(main->GetIsDeleted());
  EXPECT_EQ(db_->Count("Projects", "ReplacesId = " + std::to_string(main->GetPrjID())), 0)
      << "the main-plan row and its copy went in one statement";
  EXPECT_EQ(db_->Count("Projects", "ReplacesId = " + std::to_string(keep->GetPrjID())), 2);

  const auto inScenario = projects_->NewItem(PlanTestPerson::Make(person_), scenario);
  EXPECT_EQ(inScenario->GetScenarioId(), scenario);
  EXPECT_EQ(db_->Count("Projects", "ScenarioId = " + std::to_string(scenario)), 2);
  // Three rows exist before this call: the kept project, its copy and the scenario's own project.
  // The first two must remain.
  EXPECT_TRUE(projects_->DeleteItem(inScenario, &db_->MainQuery()));
  EXPECT_EQ(db_->Count("Projects"), 2) << "only the scenario's own project went";
  EXPECT_FALSE(projects_->DeleteItem(nullptr, &db_->MainQuery()));
  EXPECT_FALSE(projects_->DeleteItem(keep, nullptr));
}

// The reference to Persons is declared ON DELETE RESTRICT, so the database itself refuses. SQLite
// enforces foreign keys only on connections where they are switched on, so the demo run depends on
// that setting as well.
TEST_P(ProjectsDbTest, APersonWhoAdministersAProjectCannotBeDeleted) {
  projects_->NewItem(PlanTestPerson::Make(person_), 0);
  EXPECT_ANY_THROW(db_->Exec("DELETE FROM " + P() + "Persons WHERE PersonId = " + std::to_string(person_) + ";"));
}

}  // namespace
}  // namespace quillon::test
