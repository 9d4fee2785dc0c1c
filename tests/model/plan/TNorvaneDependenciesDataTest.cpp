/*
 * Checks the dependency rows and their table object with four groups of parameterized GoogleTest
 * cases: change marks, the id column behind an end's type, exact statement texts, and schema
 * steps. Each group has a case struct, one test body and a list of cases, so a new case is a new
 * entry in a list. Statement cases run a lambda on a fresh test plan and compare the SQL text it
 * returns. Schema cases compare the script for one starting version. The groups are tied together
 * by the table's rules: the scenario upsert needs the unique key that the last schema step adds.
 */
#include "model/plan/TNorvaneDependenciesData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DependenciesTestPlan.h"
#include "core/data/NorvaneCascade.h"
#include "core/data/NorvaneDataSQL.h"

namespace quillon::test {
namespace {

using db::Dialect;
using DepKind = TNorvaneDependencyEndKind;

// Lets two cases share a name across dialects, since GoogleTest needs unique parameter names:
// "SelectMain" becomes "SelectMainFull" for PostgreSQL and "SelectMainDemo" for SQLite. Each
// dialect other than PostgreSQL would get "Demo".
std::string DepDialectSuffix(Dialect d) { return d == Dialect::PostgreSQL ? "Full" : "Demo"; }

// ---------------------------------------------------------------------------------------------
// Change marks: every setter marks the row, ScenarioId and ReplacesID included.

struct DepMarkCase {
  // Becomes part of the test name, so it must be unique in the list and hold just letters, digits
  // or underscores.
  std::string Name;
  // Wrapping the setter call lets one list cover setters with different argument types. The test
  // calls it twice, so it has to set the same fixed value each time.
  std::function<void(TNorvaneDependenciesItem&)> Change;
};

class DependencySetterMarks : public ::testing::TestWithParam<DepMarkCase> {};

TEST_P(DependencySetterMarks, MarkTheRowChanged) {
  TNorvaneDependenciesItem row(4);
  GetParam().Change(row);
  EXPECT_TRUE(row.GetIsUpdated());
  // Clearing the mark makes the last check depend on the second call alone. That call stores a
  // value the row already has, so a setter that returned early on equal values would fail here.
  row.SetIsUpdated(false);
  GetParam().Change(row);
  EXPECT_TRUE(row.GetIsUpdated()) << "the same value again still marks";
}

using D = TNorvaneDependenciesItem;
INSTANTIATE_TEST_SUITE_P(
    Setters, DependencySetterMarks,
    ::testing::Values(DepMarkCase{"PrjId", [](D& r) { r.SetPrjId(2); }},
                      DepMarkCase{"SourceId", [](D& r) { r.SetSourceId(2); }},
                      DepMarkCase{"SourceOffset", [](D& r) { r.SetSourceOffset(2.5); }},
                      DepMarkCase{"SourceType", [](D& r) { r.SetSourceType(DEPENDENCY_ACT_START); }},
                      DepMarkCase{"TargetId", [](D& r) { r.SetTargetId(2); }},
                      DepMarkCase{"TargetOffset", [](D& r) { r.SetTargetOffset(2.5); }},
                      DepMarkCase{"TargetType", [](D& r) { r.SetTargetType(DEPENDENCY_RISK); }},
                      DepMarkCase{"ScenarioId", [](D& r) { r.SetScenarioId(3); }},
                      DepMarkCase{"ReplacesID", [](D& r) { r.SetReplacesID(3); }}),
    [](const ::testing::TestParamInfo<DepMarkCase>& info) { return info.param.Name; });

// ---------------------------------------------------------------------------------------------
// Which id column an end's type names.

struct EndKindCase {
  std::string Name;
  TNorvaneDependencyType Type;
  // Empty for a type that names no id column; the two column texts are then left unused.
  std::optional<DepKind> Expected;
  const char* SourceColumn;
  const char* TargetColumn;
};

class DependencyEndKind : public ::testing::TestWithParam<EndKindCase> {};

TEST_P(DependencyEndKind, NamesTheIdColumnOfBothEnds) {
  const EndKindCase& c = GetParam();
  const std::optional<DepKind> kind = NorvaneDependencyEndKind(c.Type);
  EXPECT_EQ(kind, c.Expected);
  // Dereferencing an empty optional is undefined, so the column checks run just when a kind came
  // back. For DEPENDENCY_NONE the test ends after comparing the kind.
  if (kind) {
    EXPECT_EQ(NorvaneDependencyIdColumn(TNorvaneDependencyEnd::Source, *kind), c.SourceColumn);
    EXPECT_EQ(NorvaneDependencyIdColumn(TNorvaneDependencyEnd::Target, *kind), c.TargetColumn);
  }
}

// Several types may share a column: both activity types lead to SourceActId, and the three risk
// types lead to SourceDiscRiskId. The number 9 cast to the enum must yield no kind, just like
// DEPENDENCY_NONE.
INSTANTIATE_TEST_SUITE_P(
    Types, DependencyEndKind,
    ::testing::Values(
        EndKindCase{"ActComplete", DEPENDENCY_ACT_COMPLETE, DepKind::Activity, "SourceActId", "TargetActId"},
        EndKindCase{"ActStart", DEPENDENCY_ACT_START, DepKind::Activity, "SourceActId", "TargetActId"},
        EndKindCase{"ExtAct", DEPENDENCY_EXTACT, DepKind::ExtActivity, "SourceExtActId", "TargetExtActId"},
        EndKindCase{"Milestone", DEPENDENCY_MILESTONE, DepKind::Milestone, "SourceMilestoneId", "TargetMilestoneId"},
        EndKindCase{"Risk", DEPENDENCY_RISK, DepKind::DiscRisk, "SourceDiscRiskId", "TargetDiscRiskId"},
        EndKindCase{"RiskResolved", DEPENDENCY_RISKRESOLVED, DepKind::DiscRisk, "SourceDiscRiskId", "TargetDiscRiskId"},
        EndKindCase{"RiskFailed", DEPENDENCY_RISKFAILED, DepKind::DiscRisk, "SourceDiscRiskId", "TargetDiscRiskId"},
        EndKindCase{"None", DEPENDENCY_NONE, std::nullopt, "", ""},
        EndKindCase{"AboveNone", static_cast<TNorvaneDependencyType>(9), std::nullopt, "", ""}),
    [](const ::testing::TestParamInfo<EndKindCase>& info) { return info.param.Name; });

// ---------------------------------------------------------------------------------------------
// Statement texts, as the table object puts them into the query, per dialect.

struct DepTextCase {
  std::string Name;
  Dialect Which;
  // Does the work on the given plan and returns the resulting SQL, either read back from a query
  // object or asked for directly.
  std::function<std::string(DependenciesTestPlan&)> Produce;
  // Compared character for character, so tabs, double spaces and the closing semicolon count.
  std::string Expected;
};

class DependencyStatementText : public ::testing::TestWithParam<DepTextCase> {};

TEST_P(DependencyStatementText, IsExactly) {
  // The dialect check stands before the plan, so a skipped case builds none. Each case that runs
  // gets its own plan, which is why the delete cases can expect the first dependency to have id 1.
  QUILLON_SKIP_PLAN_DIALECT(GetParam().Which);
  DependenciesTestPlan plan(GetParam().Which);
  EXPECT_EQ(GetParam().Produce(plan), GetParam().Expected);
}

// A dependency from a new activity to a new milestone of the plan's project.
std::shared_ptr<INorvaneDependenciesItem> NewActToMilestone(DependenciesTestPlan& p, int32_t scenarioId = 0) {
  // Both ends and the dependency get the same scenario id, with 0 standing for the main plan. C++
  // does not fix which end is created first; the expected texts here don't depend on it, as the
  // ids of the ends never appear in them.
  return p.Dependencies().NewItem(p.NewActivity("Build", scenarioId), p.NewMilestone("Done", scenarioId), scenarioId);
}

// Placeholders count up in the order of the text: 15 columns take :P0 to :P14 and the key takes
// :P15. Here the milestone column comes before the risk column, while the upsert has them the
// other way round, so values can't be bound in one shared order.
const char* const kUpdate =
    "UPDATE quillon.Dependencies SET PrjId = :P0, ScenarioId = :P1,  ReplacesId = :P2, SourceType = :P3, "
    "SourceActId = :P4, SourceExtActId = :P5, SourceMilestoneId = :P6, SourceDiscRiskId = :P7, TargetType = :P8, "
    "TargetActId = :P9, TargetExtActId = :P10, TargetMilestoneId = :P11, TargetDiscRiskId = :P12, SourceOffset = "
    ":P13, TargetOffset = :P14 WHERE DependencyId = :P15;";
// The insert part takes :P0 to :P14. The update part binds the values again as :P15 to :P27, two
// fewer, because ScenarioId and ReplacesId form the conflict key and stay as they are. That key
// follows as :P28 and :P29, with ReplacesId first. The constraint name must match the one added by
// the schema step from version 3 to 4.
const char* const kUpsertFull =
    "INSERT INTO quillon.Dependencies (\tPrjId, \tScenarioId, \tReplacesId, \tSourceType, \tSourceActId, "
    "\tSourceExtActId, \tSourceDiscRiskId, \tSourceMilestoneId, \tTargetType, \tTargetActId, \tTargetExtActId, "
    "\tTargetDiscRiskId, \tTargetMilestoneId, \tSourceOffset, \tTargetOffset  ) VALUES (:P0, :P1, :P2, :P3, :P4, "
    ":P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14)  ON CONFLICT ON CONSTRAINT unique_scenario_dep DO  "
    "UPDATE SET \tPrjId = :P15, \tSourceType = :P16, \tSourceActId = :P17, \tSourceExtActId = :P18, "
    "\tSourceDiscRiskId = :P19, \tSourceMilestoneId = :P20, \tTargetType = :P21, \tTargetActId = :P22, "
    "\tTargetExtActId = :P23, \tTargetDiscRiskId = :P24, \tTargetMilestoneId = :P25, \tSourceOffset = :P26, "
    "\tTargetOffset = :P27  WHERE Dependencies.ReplacesId = :P28 AND Dependencies.ScenarioId = :P29;";
// SQLite has no ON CONFLICT ON CONSTRAINT, so the conflict target lists the key columns, which
// must match the columns of the unique index. The placeholder numbering is the same as in the
// PostgreSQL text.
const char* const kUpsertDemo =
    "INSERT INTO Dependencies (\tPrjId, \tScenarioId, \tReplacesId, \tSourceType, \tSourceActId, "
    "\tSourceExtActId, \tSourceDiscRiskId, \tSourceMilestoneId, \tTargetType, \tTargetActId, \tTargetExtActId, "
    "\tTargetDiscRiskId, \tTargetMilestoneId, \tSourceOffset, \tTargetOffset  ) VALUES (:P0, :P1, :P2, :P3, :P4, "
    ":P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14)  ON CONFLICT (ScenarioId, ReplacesId) DO  "
    "UPDATE SET \tPrjId = :P15, \tSourceType = :P16, \tSourceActId = :P17, \tSourceExtActId = :P18, "
    "\tSourceDiscRiskId = :P19, \tSourceMilestoneId = :P20, \tTargetType = :P21, \tTargetActId = :P22, "
    "\tTargetExtActId = :P23, \tTargetDiscRiskId = :P24, \tTargetMilestoneId = :P25, \tSourceOffset = :P26, "
    "\tTargetOffset = :P27  WHERE Dependencies.ReplacesId = :P28 AND Dependencies.ScenarioId = :P29;";
// Copies rows of scenario 4 into scenario 5 by selecting the literal 5 in the place of ScenarioId.
// ReplacesId is kept, so a copy still points to the same replaced row. Rows whose ReplacesId is
// their own id are left out, and so are rows where it is NULL, since the comparison is then not
// true.
const char* const kCloneFull =
    "INSERT INTO quillon.Dependencies (\tPrjId, \tScenarioId, \tReplacesId, \tSourceType, \tSourceActId, "
    "\tSourceExtActId, \tSourceDiscRiskId, \tSourceMilestoneId, \tTargetType, \tTargetActId, \tTargetExtActId, "
    "\tTargetDiscRiskId, \tTargetMilestoneId, \tSourceOffset, \tTargetOffset  ) ( SELECT \tPrjId, \t5, "
    "\tReplacesId, \tSourceType, \tSourceActId, \tSourceExtActId, \tSourceDiscRiskId, \tSourceMilestoneId, "
    "\tTargetType, \tTargetActId, \tTargetExtActId, \tTargetDiscRiskId, \tTargetMilestoneId, \tSourceOffset, "
    "\tTargetOffset  FROM quillon.Dependencies WHERE  ScenarioId = 4 AND ReplacesId <> DependencyId );";
// Differs from the PostgreSQL text in two ways: no schema prefix, and no parentheses around the
// SELECT.
const char* const kCloneDemo =
    "INSERT INTO Dependencies (\tPrjId, \tScenarioId, \tReplacesId, \tSourceType, \tSourceActId, "
    "\tSourceExtActId, \tSourceDiscRiskId, \tSourceMilestoneId, \tTargetType, \tTargetActId, \tTargetExtActId, "
    "\tTargetDiscRiskId, \tTargetMilestoneId, \tSourceOffset, \tTargetOffset  ) SELECT \tPrjId, \t5, "
    "\tReplacesId, \tSourceType, \tSourceActId, \tSourceExtActId, \tSourceDiscRiskId, \tSourceMilestoneId, "
    "\tTargetType, \tTargetActId, \tTargetExtActId, \tTargetDiscRiskId, \tTargetMilestoneId, \tSourceOffset, "
    "\tTargetOffset  FROM Dependencies WHERE  ScenarioId = 4 AND ReplacesId <> DependencyId;";

// Building the list touches no database: the lambdas just hold the work until a test passes them a
// plan. They outlive this function, so what they capture is captured by value.
std::vector<DepTextCase> DependencyTextCases() {
  const Dialect F = Dialect::PostgreSQL;
  const Dialect De = Dialect::SQLite;
  // Turns a call on the table object into a case: it runs the call with the pooled query, then
  // returns the text left there. The two scenario delete calls below go through it as well.
  auto read = [](std::function<void(TNorvaneDependenciesData&, db::Query&)> r) {
    return [r](DependenciesTestPlan& p) {
      r(p.Dependencies(), p.Pooled());
      return p.Pooled().SQL();
    };
  };
  auto save = [](DependenciesTestPlan& p) {
    // The setter marks the new row as changed before the save. The offset 4 does not show up in
    // the expected text, because values are bound to placeholders.
    NewActToMilestone(p)->SetSourceOffset(4);
    TNorvaneWriteLogCategories categories;
    p.Dependencies().UpdateSQL(p.Pooled(), false, categories);
    return p.Pooled().SQL();
  };
  // The dependency is created in the main plan but saved for scenario 3, so the expected statement
  // is the upsert of a scenario copy and not an update of the row itself.
  auto scenarioSave = [](DependenciesTestPlan& p) {
    NewActToMilestone(p)->SetTargetOffset(2);
    p.Dependencies().ScenarioUpdateSQL(p.Pooled(), false, 3);
    return p.Pooled().SQL();
  };
  auto insert = [](bool inScenario) {
    return [inScenario](DependenciesTestPlan& p) {
      NewActToMilestone(p, inScenario ? p.Db().InsertScenario(p.PersonId()) : 0);
      // The insert already happens while the dependency is created, and its text is read from the
      // main query, not from the pooled one used by the other cases.
      return p.Db().MainQuery().SQL();
    };
  };
  // Covers both forms of the delete. A main plan row takes the rows that replace it along through
  // ReplacesID; a row that belongs to a scenario is deleted by its id alone.
  auto deleteRow = [](bool inScenario) {
    return [inScenario](DependenciesTestPlan& p) {
      const auto dependency = NewActToMilestone(p, inScenario ? p.Db().InsertScenario(p.PersonId()) : 0);
      p.Dependencies().DeleteItem(dependency, &p.Pooled());
      return p.Pooled().SQL();
    };
  };
  auto clone = [](DependenciesTestPlan& p) { return p.Dependencies().ScenarioStatements().CloneCopies.Text(4, 5); };
  auto all = [](TNorvaneDependenciesData& t, db::Query& q) { t.ReadData(q); };
  auto project = [](TNorvaneDependenciesData& t, db::Query& q) { t.ReadProjectData(q, 7); };
  auto scenario = [](TNorvaneDependenciesData& t, db::Query& q) { t.ReadScenarioData(q, 3); };
  auto deleteCopy = [](TNorvaneDependenciesData& t, db::Query& q) {
    // Passed because the call takes it; its value afterwards is not checked here.
    bool shadow = false;
    t.DeleteScenarioItem(q, 3, 9, shadow);
  };
  auto removeShadow = [](TNorvaneDependenciesData& t, db::Query& q) { t.RemoveScenarioShadow(q, 3, 9); };

  // Ids given to the select and delete calls, such as 3, 7 and 9, stand in the text as numbers,
  // whereas saved values use placeholders. The SQLite update text is derived from kUpdate, so a
  // change there affects both dialects. An insert into a scenario differs from a main plan insert
  // by one more column and placeholder, ScenarioID and :P11, at the end.
  return {
      {"SelectMain", F, read(all), "SELECT * FROM quillon.Dependencies WHERE ScenarioId ISNULL;"},
      {"SelectMain", De, read(all), "SELECT * FROM Dependencies WHERE ScenarioId ISNULL;"},
      {"SelectProject", F, read(project), "SELECT * FROM quillon.Dependencies WHERE PrjId = 7 AND ScenarioId ISNULL;"},
      {"SelectScenario", F, read(scenario), "SELECT * FROM quillon.Dependencies WHERE ScenarioId = 3;"},
      {"SelectScenario", De, read(scenario), "SELECT * FROM Dependencies WHERE ScenarioId = 3;"},
      {"Update", F, save, kUpdate},
      {"Update", De, save, NorvaneWithoutSchemaPrefix(kUpdate)},
      {"ScenarioUpsert", F, scenarioSave, kUpsertFull},
      {"ScenarioUpsert", De, scenarioSave, kUpsertDemo},
      {"DeleteScenarioCopy", F, read(deleteCopy),
       "DELETE FROM quillon.Dependencies WHERE ScenarioID = 3 AND ReplacesID = 9;"},
      {"RemoveShadow", De, read(removeShadow), "DELETE FROM Dependencies WHERE ScenarioID = 3 AND ReplacesID = 9;"},
      {"DeleteMainPlanRowWithCopies", F, deleteRow(false),
       "DELETE FROM quillon.Dependencies WHERE DependencyId = 1 OR ReplacesID = 1;"},
      {"DeleteScenarioRowAlone", F, deleteRow(true), "DELETE FROM quillon.Dependencies WHERE DependencyId = 1;"},
      {"DeleteMainPlanRowWithCopies", De, deleteRow(false),
       "DELETE FROM Dependencies WHERE DependencyId = 1 OR ReplacesID = 1;"},
      {"CloneCopies", F, clone, kCloneFull},
      {"CloneCopies", De, clone, kCloneDemo},
      {"Insert", F, insert(false),
       "INSERT INTO quillon.Dependencies(PrjId, SourceType, SourceActId, SourceExtActId, SourceMilestoneId, "
       "SourceDiscRiskId, TargetType, TargetActId, TargetExtActId, TargetMilestoneId, TargetDiscRiskId) VALUES (:P1, "
       ":SID, :S1, :S2, :S3, :S4, :TID, :T1, :T2, :T3, :T4) RETURNING DependencyId;"},
      {"InsertInScenario", F, insert(true),
       "INSERT INTO quillon.Dependencies(PrjId, SourceType, SourceActId, SourceExtActId, SourceMilestoneId, "
       "SourceDiscRiskId, TargetType, TargetActId, TargetExtActId, TargetMilestoneId, TargetDiscRiskId, ScenarioID) "
       "VALUES (:P1, :SID, :S1, :S2, :S3, :S4, :TID, :T1, :T2, :T3, :T4, :P11) RETURNING DependencyId;"},
  };
}

INSTANTIATE_TEST_SUITE_P(Texts, DependencyStatementText, ::testing::ValuesIn(DependencyTextCases()),
                         [](const ::testing::TestParamInfo<DepTextCase>& info) {
                           return info.param.Name + DepDialectSuffix(info.param.Which);
                         });

// ---------------------------------------------------------------------------------------------
// Schema steps per dialect.

struct StepCase {
  std::string Name;
  Dialect Which;
  // The schema version the step starts from; Returns is the version reached, or -1 when the start
  // is newer than the code knows.
  int32_t From;
  int32_t Returns;
  std::string Expected;
};

class DependencySchemaStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(DependencySchemaStep, AppendsItsStatementsAndReturnsTheVersionReached) {
  QUILLON_SKIP_PLAN_DIALECT(GetParam().Which);
  PlanTestDatabase db(GetParam().Which);
  TNorvaneDependenciesData dependencies(db.MainQuery());
  // Raising the table's version means changing this number and adding a case for the new step, as
  // well as moving the "Current" and "Newer" cases up.
  EXPECT_EQ(dependencies.GetVersion(), 4);
  std::vector<std::string> script;
  // One call advances by at most one version, so going from 0 to 4 takes four calls, each fed the
  // result of the one before. At 4 it returns 4 and adds nothing.
  EXPECT_EQ(dependencies.GetCreateSQL(GetParam().From, script), GetParam().Returns);
  EXPECT_EQ(NormalizedScript(script), GetParam().Expected);
}

// The part after the opening parenthesis, shared by both dialects. Deleting a scenario, an
// activity or another referenced end also deletes its dependencies through the cascades.
// ReplacesId has no foreign key, so scenario copies don't go with their main plan row by cascade;
// the delete statement has to name them.
const char* const kCreateColumns =
    "DependencyId INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY, PrjId INTEGER NOT NULL REFERENCES Projects "
    "(PrjId) ON DELETE CASCADE, ScenarioId INTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE, "
    "ReplacesId INTEGER, SourceType INTEGER, SourceActId INTEGER REFERENCES Activities (ActId) ON DELETE CASCADE, "
    "SourceExtActId INTEGER REFERENCES ExtActivity (ExtActId) ON DELETE CASCADE, SourceDiscRiskId INTEGER "
    "REFERENCES DiscRisk (DiscRiskId) ON DELETE CASCADE, SourceMilestoneId INTEGER REFERENCES Milestones "
    "(MilestoneId) ON DELETE CASCADE, TargetType INTEGER, TargetActId INTEGER REFERENCES Activities (ActId) ON "
    "DELETE CASCADE, TargetExtActId INTEGER REFERENCES ExtActivity (ExtActId) ON DELETE CASCADE, TargetDiscRiskId "
    "INTEGER REFERENCES DiscRisk (DiscRiskId) ON DELETE CASCADE, TargetMilestoneId INTEGER REFERENCES Milestones "
    "(MilestoneId) ON DELETE CASCADE, SourceOffset FLOAT DEFAULT 0.0, TargetOffset FLOAT DEFAULT 0.0 );";

// The steps build on each other: main plan rows first get their own id as ReplacesId, then
// PostgreSQL makes that the default for new rows, and last the pair of ScenarioId and ReplacesId
// becomes unique. Main plan rows can't clash under that key, because NULL scenario ids count as
// distinct. SQLite has no statement for the step from 2 to 3, yet the version still moves on to 3.
std::vector<StepCase> DependencyStepCases() {
  const Dialect F = Dialect::PostgreSQL;
  const Dialect De = Dialect::SQLite;
  return {
      {"Create", F, 0, 1, std::string("CREATE TABLE IF NOT EXISTS quillon.Dependencies( ") + kCreateColumns},
      {"Create", De, 0, 1, std::string("CREATE TABLE IF NOT EXISTS Dependencies( ") + kCreateColumns},
      {"OwnIdAsReplacesId", F, 1, 2,
       "UPDATE quillon.Dependencies SET replacesid = DependencyId WHERE scenarioid ISNULL;"},
      {"OwnIdAsReplacesId", De, 1, 2, "UPDATE Dependencies SET replacesid = DependencyId WHERE scenarioid ISNULL;"},
      {"ReplacesIdDefault", F, 2, 3,
       "ALTER TABLE quillon.Dependencies ALTER COLUMN replacesid SET DEFAULT "
       "currval(pg_get_serial_sequence('quillon.Dependencies', 'dependencyid'));"},
      {"NoReplacesIdDefault", De, 2, 3, ""},
      {"UniqueConstraint", F, 3, 4,
       "ALTER TABLE quillon.Dependencies ADD CONSTRAINT unique_scenario_dep UNIQUE(ScenarioId, ReplacesId);"},
      {"UniqueIndex", De, 3, 4,
       "CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_dep ON Dependencies (ScenarioId, ReplacesId);"},
      {"Current", F, 4, 4, ""},
      {"Newer", F, 5, -1, ""},
      {"Newer", De, 5, -1, ""},
  };
}

INSTANTIATE_TEST_SUITE_P(Steps, DependencySchemaStep, ::testing::ValuesIn(DependencyStepCases()),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                           return info.param.Name + DepDialectSuffix(info.param.Which);
                         });

}  // namespace
}  // namespace quillon::test
