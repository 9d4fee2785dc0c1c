/*
 * Checks the discrete risk table class and its row class in three ways: the change marks that
 * setters leave in memory, the exact SQL text produced for each dialect, and real round trips
 * through a database. The marks decide which UPDATE a save picks, so the setter cases and the
 * statement cases belong together. Parameterised suites pair a lambda with an expected result, and
 * the round trips run one body for each dialect. Those tests often read through a second table
 * object, so that what they compare comes from the database and not from the objects that were
 * just saved. Scenario tests rest on one rule: a copy has the main-plan row's id in ReplacesId,
 * while a row made in a scenario has its own id there.
 */
#include "model/plan/TNorvaneDiscRiskData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DependenciesTestPlan.h"
#include "core/DateTime.h"
#include "core/data/NorvaneCascade.h"
#include "core/db/DatabaseError.h"

namespace quillon::test {
namespace {

using db::Dialect;

// ---------------------------------------------------------------------------------------------
// Change marks of the row's setters (memory only).

struct RiskMarkCase {
  // Becomes the test name through the generator at the end of the suite, so it must be unique
  // within the suite and hold only letters, digits and underscores.
  std::string Name;
  // Runs on a fresh row; a lambda may call several setters, which lets one case check how marks
  // combine.
  std::function<void(TNorvaneDiscRiskItem&)> Change;
  // The overall mark. In these cases it is true exactly when the data mark or the position mark is
  // true.
  bool Updated;
  // Expected after a change to a column that the data statement writes.
  bool Data;
  // Kept apart from the data mark so that moving a risk on a diagram need not rewrite its other
  // columns.
  bool Position;
};

// Needs no set-up: the rows are built directly, without a table object or a database.
class DiscRiskSetterMarks : public ::testing::TestWithParam<RiskMarkCase> {};

// Starts from an unmarked row and compares all three marks, so a setter that sets one mark too
// many fails just like one that sets too few.
TEST_P(DiscRiskSetterMarks, MarkTheRowAsTheColumnKindSays) {
  TNorvaneDiscRiskItem row(5);
  GetParam().Change(row);
  EXPECT_EQ(row.GetIsUpdated(), GetParam().Updated);
  EXPECT_EQ(row.GetIsUpdatedData(), GetParam().Data);
  EXPECT_EQ(row.GetIsUpdatedPosition(), GetParam().Position);
}

using R = TNorvaneDiscRiskItem;
// Three kinds of setter appear here: data columns, the two position columns, and values that leave
// no mark. The unmarked ones are the scenario keys, the Sim values, which the calculated saves
// write, and ExpectedCostLeft and TimeLeftDist, which have no column in the schema steps below.
INSTANTIATE_TEST_SUITE_P(
    Setters, DiscRiskSetterMarks,
    ::testing::Values(
        RiskMarkCase{"Description", [](R& r) { r.SetDescription("d"); }, true, true, false},
        RiskMarkCase{"DiscRiskName", [](R& r) { r.SetDiscRiskName("n"); }, true, true, false},
        RiskMarkCase{"ParentId", [](R& r) { r.SetParentId(2); }, true, true, false},
        RiskMarkCase{"PrjId", [](R& r) { r.SetPrjId(2); }, true, true, false},
        RiskMarkCase{"ResolvedDate", [](R& r) { r.SetResolvedDate(45000); }, true, true, false},
        RiskMarkCase{"RiskManager", [](R& r) { r.SetRiskManager(2); }, true, true, false},
        RiskMarkCase{"RiskProbability", [](R& r) { r.SetRiskProbability(20); }, true, true, false},
        RiskMarkCase{"RiskResolved", [](R& r) { r.SetRiskResolved(true); }, true, true, false},
        RiskMarkCase{"RiskResult", [](R& r) { r.SetRiskResult(true); }, true, true, false},
        RiskMarkCase{"RiskType", [](R& r) { r.SetRiskType(DISKRISK_FAIL); }, true, true, false},
        RiskMarkCase{"TempId", [](R& r) { r.SetTempId(2); }, true, true, false},
        RiskMarkCase{"EqualValueStillMarks", [](R& r) { r.SetRiskProbability(0); }, true, true, false},
        RiskMarkCase{"PositionX", [](R& r) { r.SetPositionX(1); }, true, false, true},
        RiskMarkCase{"PositionY", [](R& r) { r.SetPositionY(1); }, true, false, true},
        RiskMarkCase{"DataAndPosition", [](R& r) { r.SetTempId(1); r.SetPositionY(1); }, true, true, true},
        RiskMarkCase{"ScenarioId", [](R& r) { r.SetScenarioId(3); }, false, false, false},
        RiskMarkCase{"ReplacesId", [](R& r) { r.SetReplacesId(3); }, false, false, false},
        RiskMarkCase{"SimRiskResult", [](R& r) { r.SetSimRiskResult(true); }, false, false, false},
        RiskMarkCase{"SimResultDate", [](R& r) { r.SetSimResultDate(45000.5); }, false, false, false},
        RiskMarkCase{"SimResolvedDate", [](R& r) { r.SetSimResolvedDate(45000.5); }, false, false, false},
        RiskMarkCase{"ExpectedCostLeft", [](R& r) { r.SetExpectedCostLeft(3.5f); }, false, false, false},
        RiskMarkCase{"TimeLeftDist", [](R& r) { r.SetTimeLeftDist(TNorvaneModelInterfaceDistArray{1.0f}); }, false,
                 false, false},
        RiskMarkCase{"ClearingClearsDataAndPosition",
                 [](R& r) {
                   // Both kinds of mark are set first, so that the final call has something to
                   // clear; clearing the overall mark alone would leave stale data and position
                   // marks behind.
                   r.SetDescription("d");
                   r.SetPositionX(2);
                   r.SetIsUpdated(false);
                 },
                 false, false, false}),
    [](const ::testing::TestParamInfo<RiskMarkCase>& info) { return info.param.Name; });

// The dummy has id 0, which no stored row has, and it is unmarked even though it already carries a
// name, so its values are filled in without leaving a mark.
TEST(DiscRiskItem, DummyIsANamedClosedRiskWithoutId) {
  const auto dummy = TNorvaneDiscRiskItem::CreateDummy();
  EXPECT_EQ(dummy->GetDiscRiskId(), 0);
  EXPECT_EQ(dummy->GetDiscRiskName(), "Discrete Risk");
  EXPECT_EQ(dummy->GetRiskType(), DISKRISK_CLOSED);
  EXPECT_FALSE(dummy->GetIsUpdated());
  EXPECT_EQ(dummy->GetTableName(), "DiscRisk");
}

// ---------------------------------------------------------------------------------------------
// Statement texts, as the table object puts them into the query, per dialect.

struct RiskTextCase {
  // May occur twice in the list, once for each dialect; the dialect suffix makes the final test
  // name unique.
  std::string Name;
  // Selects the database that the plan is opened on, and with it the form of SQL that is expected.
  Dialect Which;
  // Gets a fresh plan and returns the SQL text, either read back from a query or returned directly
  // by the table object.
  std::function<std::string(DependenciesTestPlan&)> Produce;
  // Compared character for character, double blanks included, so a change in spacing alone fails
  // the case.
  std::string Expected;
};

// Gives "Full" for PostgreSQL and "Demo" for any other dialect, so "SelectMain" becomes
// SelectMainFull and SelectMainDemo.
std::string RiskDialectSuffix(Dialect d) { return d == Dialect::PostgreSQL ? "Full" : "Demo"; }

// Holds no state: each case builds its own plan in the test body, so ids start afresh and expected
// texts can name id 1.
class DiscRiskStatementText : public ::testing::TestWithParam<RiskTextCase> {};

// The dialect check comes before the plan is built, because building the plan is what needs the
// database.
TEST_P(DiscRiskStatementText, IsExactly) {
  QUILLON_SKIP_PLAN_DIALECT(GetParam().Which);
  DependenciesTestPlan plan(GetParam().Which);
  EXPECT_EQ(GetParam().Produce(plan), GetParam().Expected);
}

// The SQL of the pooled query after a save that was only prepared.
std::string PreparedSave(DependenciesTestPlan& p, const std::function<void(INorvaneDiscRiskItem&)>& change) {
  // NewRisk leaves the row unmarked, so the marks that the save sees come from the change passed
  // in and from nothing else.
  const auto risk = p.NewRisk("Supplier late");
  change(*risk);
  TNorvaneWriteLogCategories categories;
  // The false argument prepares the statement without running it, so its text is still in the
  // pooled query when the function returns.
  p.Risks().UpdateSQL(p.Pooled(), false, categories);
  return p.Pooled().SQL();
}

// One row carries only a data mark and the other only a position mark, so no single statement fits
// both. The text returned is that of the statement left in the query at the end.
std::string PreparedTwoRowSave(DependenciesTestPlan& p) {
  p.NewRisk("one")->SetRiskProbability(10);
  p.NewRisk("two")->SetPositionX(10);
  TNorvaneWriteLogCategories categories;
  p.Risks().UpdateSQL(p.Pooled(), false, categories);
  return p.Pooled().SQL();
}

// Serves deletes as well as reads: whatever the callback runs last on the pooled query is the text
// returned.
std::string AfterRead(DependenciesTestPlan& p, const std::function<void(TNorvaneDiscRiskData&, db::Query&)>& read) {
  read(p.Risks(), p.Pooled());
  return p.Pooled().SQL();
}

// Scenario 3 is never created. That works because the upsert is only prepared; running it would
// break the foreign key from ScenarioId to TempScenario.
std::string PreparedScenarioSave(DependenciesTestPlan& p) {
  p.NewRisk("Supplier late")->SetRiskProbability(15);
  p.Risks().ScenarioUpdateSQL(p.Pooled(), false, 3);
  return p.Pooled().SQL();
}

// Unlike the prepared upsert, this needs a real scenario, since NewRisk inserts a row that refers
// to it at once.
std::string PreparedScenarioCalculatedSave(DependenciesTestPlan& p) {
  const int32_t scenario = p.Db().InsertScenario(p.PersonId());
  p.NewRisk("Supplier late", scenario);
  p.Risks().ScenarioUpdateCalculatedSQL(p.Pooled(), false, scenario);
  return p.Pooled().SQL();
}

// The text is taken from the main query, because NewItem is given no query of its own and the
// table object was built on that one. The risk is created last, after any scenario and group, so
// its INSERT is the text found there.
std::string InsertOf(DependenciesTestPlan& p, bool withParent, bool inScenario) {
  const int32_t scenario = inScenario ? p.Db().InsertScenario(p.PersonId()) : 0;
  const auto group = withParent ? p.NewGroup("Build") : nullptr;
  p.NewRisk("Supplier late", scenario, group);
  return p.Db().MainQuery().SQL();
}

// Used when a row has both marks, or only the overall one. P0 to P10 are the data columns, P11 and
// P12 the position, P13 and P14 the scenario keys, and P15 the row's id.
const char* const kUpdateFull =
    "UPDATE quillon.DiscRisk SET PrjId = :P0, ParentId = :P1,  TempId = :P2,  RiskManager = :P3,  DiscRiskName = :P4,  "
    "Description = :P5,  RiskProbability = :P6,  RiskType = :P7,  RiskResolved = :P8,  RiskResult = :P9,  "
    "ResolvedDate = :P10,  PositionX = :P11,  PositionY = :P12,  ScenarioId = :P13,  ReplacesId = :P14  WHERE "
    "DiscRiskId = :P15;";
// The full statement without the two position columns, so the later parameters move up by two:
// ScenarioId is P11 instead of P13, and the id is P13 instead of P15.
const char* const kUpdateData =
    "UPDATE quillon.DiscRisk SET PrjId = :P0, ParentId = :P1,  TempId = :P2,  RiskManager = :P3,  DiscRiskName = :P4,  "
    "Description = :P5,  RiskProbability = :P6,  RiskType = :P7,  RiskResolved = :P8,  RiskResult = :P9,  "
    "ResolvedDate = :P10,  ScenarioId = :P11,  ReplacesId = :P12  WHERE DiscRiskId = :P13;";
// Touches nothing but the two coordinates, so data columns changed by someone else in the meantime
// survive.
const char* const kUpdatePosition =
    "UPDATE quillon.DiscRisk SET PositionX = :P0,  PositionY = :P1  WHERE DiscRiskId = :P2;";
// Values are bound twice, P0 to P14 for the insert and P15 to P27 for the update. The update
// leaves out ScenarioId and ReplacesId because they identify the copy. Note the order of the keys:
// the insert binds ScenarioId before ReplacesId, the final WHERE binds ReplacesId as P28 before
// ScenarioId as P29.
const char* const kRiskUpsertFull =
    "INSERT INTO quillon.DiscRisk ( PrjId, ParentId,  TempId,  RiskManager,  DiscRiskName,  Description,  "
    "RiskProbability,  RiskType,  RiskResolved,  RiskResult,  ResolvedDate,  PositionX,  PositionY,  ScenarioId,  "
    "ReplacesId  ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14)  ON "
    "CONFLICT ON CONSTRAINT unique_scenario_diskrisk DO  UPDATE SET  PrjId = :P15, ParentId = :P16,  TempId = :P17,  "
    "RiskManager = :P18,  DiscRiskName = :P19,  Description = :P20,  RiskProbability = :P21,  RiskType = :P22,  "
    "RiskResolved = :P23,  RiskResult = :P24,  ResolvedDate = :P25,  PositionX = :P26,  PositionY = :P27  WHERE "
    "DiscRisk.ReplacesId = :P28 AND DiscRisk.ScenarioId = :P29;";
// SQLite's ON CONFLICT takes the columns and not a constraint name, which is why the pair is
// spelled out here. The parameter numbers are the same as in the PostgreSQL text, so both can be
// bound alike.
const char* const kRiskUpsertDemo =
    "INSERT INTO DiscRisk ( PrjId, ParentId,  TempId,  RiskManager,  DiscRiskName,  Description,  "
    "RiskProbability,  RiskType,  RiskResolved,  RiskResult,  ResolvedDate,  PositionX,  PositionY,  ScenarioId,  "
    "ReplacesId  ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14)  ON "
    "CONFLICT (ScenarioId, ReplacesId) DO  UPDATE SET  PrjId = :P15, ParentId = :P16,  TempId = :P17,  "
    "RiskManager = :P18,  DiscRiskName = :P19,  Description = :P20,  RiskProbability = :P21,  RiskType = :P22,  "
    "RiskResolved = :P23,  RiskResult = :P24,  ResolvedDate = :P25,  PositionX = :P26,  PositionY = :P27  WHERE "
    "DiscRisk.ReplacesId = :P28 AND DiscRisk.ScenarioId = :P29;";
// Copies scenario 4 into scenario 5 by putting the literal 5 where ScenarioId would be selected.
// The condition ReplacesId <> DiscRiskId takes only copies of main-plan rows; rows made in the
// scenario need a new id of their own in ReplacesId and cannot go this way. The Sim columns are
// not listed, so the new rows get their defaults.
const char* const kCloneCopies =
    "INSERT INTO quillon.DiscRisk ( PrjId, ParentId,  TempId,  RiskManager,  DiscRiskName,  Description,  "
    "RiskProbability,  RiskType,  RiskResolved,  RiskResult,  ResolvedDate,  PositionX,  PositionY,  ScenarioId,  "
    "ReplacesId  ) ( SELECT  PrjId, ParentId,  TempId,  RiskManager,  DiscRiskName,  Description,  RiskProbability,  "
    "RiskType,  RiskResolved,  RiskResult,  ResolvedDate,  PositionX,  PositionY,  5,  ReplacesId  FROM "
    "quillon.DiscRisk WHERE  ScenarioId = 4 AND ReplacesId <> DiscRiskId );";
// The same copy for SQLite, without the parentheses around the SELECT, which its INSERT grammar
// does not accept.
const char* const kCloneCopiesDemo =
    "INSERT INTO DiscRisk ( PrjId, ParentId,  TempId,  RiskManager,  DiscRiskName,  Description,  "
    "RiskProbability,  RiskType,  RiskResolved,  RiskResult,  ResolvedDate,  PositionX,  PositionY,  ScenarioId,  "
    "ReplacesId  ) SELECT  PrjId, ParentId,  TempId,  RiskManager,  DiscRiskName,  Description,  RiskProbability,  "
    "RiskType,  RiskResolved,  RiskResult,  ResolvedDate,  PositionX,  PositionY,  5,  ReplacesId  FROM "
    "DiscRisk WHERE  ScenarioId = 4 AND ReplacesId <> DiscRiskId;";

// Built in a function and not as a static table, because the cases share small lambda factories
// that turn a read or a change into a full producer.
std::vector<RiskTextCase> DiscRiskTextCases() {
  const Dialect F = Dialect::PostgreSQL;
  const Dialect D = Dialect::SQLite;
  // The inner lambda captures the callback by value, since it is called long after this function
  // has returned.
  auto read = [](std::function<void(TNorvaneDiscRiskData&, db::Query&)> r) {
    return [r](DependenciesTestPlan& p) { return AfterRead(p, r); };
  };
  // Same pattern for saves: a case states only the change, and PreparedSave supplies the row and
  // the prepared statement.
  auto save = [](std::function<void(INorvaneDiscRiskItem&)> change) {
    return [change](DependenciesTestPlan& p) { return PreparedSave(p, change); };
  };
  // The main read filters on an empty ScenarioId, so scenario rows never mix with the main plan.
  auto allReads = [](TNorvaneDiscRiskData& t, db::Query& q) { t.ReadData(q); };
  auto projectRead = [](TNorvaneDiscRiskData& t, db::Query& q) { t.ReadProjectData(q, 7); };
  auto scenarioRead = [](TNorvaneDiscRiskData& t, db::Query& q) { t.ReadScenarioData(q, 3); };
  // Risk 9 is not loaded here, and the expected text shows that the delete then goes by scenario
  // and ReplacesId. The flag is only an output and is not checked in this case.
  auto deleteCopy = [](TNorvaneDiscRiskData& t, db::Query& q) {
    bool shadow = false;
    t.DeleteScenarioItem(q, 3, 9, shadow);
  };
  // Expected to give the same DELETE as the scenario delete above, limited to one scenario and one
  // replaced id.
  auto removeShadow = [](TNorvaneDiscRiskData& t, db::Query& q) { t.RemoveScenarioShadow(q, 3, 9); };
  // Sets the data mark alone, which must select the statement without position columns.
  auto dataChange = [](INorvaneDiscRiskItem& r) { r.SetRiskProbability(25); };
  // Sets the position mark alone, which must select the two-column statement.
  auto positionChange = [](INorvaneDiscRiskItem& r) { r.SetPositionY(40); };
  // One setter of each kind on the same row gives a single full statement, in contrast to the case
  // with two rows, which needs two.
  auto bothChanges = [](INorvaneDiscRiskItem& r) { r.SetRiskType(DISKRISK_OPEN); r.SetPositionX(3); };
  // Marks the row without any column setter. It is then unknown what changed, so the full
  // statement is expected.
  auto flagOnly = [](INorvaneDiscRiskItem& r) { r.SetIsUpdated(true); };
  // The new row carries no mark, yet a statement is expected: the calculated save does not depend
  // on the change marks.
  auto calculated = [](DependenciesTestPlan& p) {
    p.NewRisk("Supplier late");
    TNorvaneWriteLogCategories categories;
    p.Risks().UpdateCalculatedSQL(p.Pooled(), false, categories);
    return p.Pooled().SQL();
  };
  // The plan is fresh, so the risk gets id 1. A main-plan row is deleted together with rows whose
  // ReplacesID is 1; a row made in a scenario is deleted by its id alone.
  auto deleteRow = [](bool inScenario) {
    return [inScenario](DependenciesTestPlan& p) {
      const int32_t scenario = inScenario ? p.Db().InsertScenario(p.PersonId()) : 0;
      const auto risk = p.NewRisk("Supplier late", scenario);
      p.Risks().DeleteItem(risk, &p.Pooled());
      return p.Pooled().SQL();
    };
  };
  // A 0 for the person or the project drops that condition: (3, 9, 5) tests both columns, (3, 0,
  // 5) only the manager, (0, 9, 5) only the project. With both at 0 the result is an empty text,
  // since an UPDATE without a condition would reassign the whole table.
  auto reassign = [](int32_t from, int32_t project, int32_t to) {
    return [=](DependenciesTestPlan& p) { return p.Risks().GetReassignResponsibilitiesSQL(from, project, to); };
  };

  // Each entry gives name, dialect, producer and expected text. Where the dialects differ only by
  // the schema prefix, the SQLite text is derived from the PostgreSQL constant so that the two
  // cannot drift apart.
  return {
      {"SelectMain", F, read(allReads), "SELECT * FROM quillon.DiscRisk WHERE ScenarioId ISNULL;"},
      {"SelectMain", D, read(allReads), "SELECT * FROM DiscRisk WHERE ScenarioId ISNULL;"},
      {"SelectProject", F, read(projectRead), "SELECT * FROM quillon.DiscRisk WHERE PrjId = 7 AND ScenarioId ISNULL;"},
      {"SelectProject", D, read(projectRead), "SELECT * FROM DiscRisk WHERE PrjId = 7 AND ScenarioId ISNULL;"},
      {"SelectScenario", F, read(scenarioRead), "SELECT * FROM quillon.DiscRisk WHERE ScenarioId = 3;"},
      {"SelectScenario", D, read(scenarioRead), "SELECT * FROM DiscRisk WHERE ScenarioId = 3;"},
      {"UpdateDataOnly", F, save(dataChange), kUpdateData},
      {"UpdateDataOnly", D, save(dataChange), NorvaneWithoutSchemaPrefix(kUpdateData)},
      {"UpdatePositionOnly", F, save(positionChange), kUpdatePosition},
      {"UpdatePositionOnly", D, save(positionChange), NorvaneWithoutSchemaPrefix(kUpdatePosition)},
      {"UpdateDataAndPosition", F, save(bothChanges), kUpdateFull},
      {"UpdateFlagOnlyIsFull", F, save(flagOnly), kUpdateFull},
      // Two statements: the moved row's runs first, the data statement stays in the query.
      {"UpdateDataOnOnePositionOnAnotherAreTwoStatements", F, PreparedTwoRowSave, kUpdateData},
      {"UpdateDataAndPosition", D, save(bothChanges), NorvaneWithoutSchemaPrefix(kUpdateFull)},
      {"UpdateCalculated", F, calculated,
       "UPDATE quillon.DiscRisk SET  SimRiskResult = :P0,  SimResultDate = :P1,  SimResolvedDate = :P2  WHERE "
       "DiscRiskId = :P3;"},
      {"UpdateCalculated", D, calculated,
       "UPDATE DiscRisk SET  SimRiskResult = :P0,  SimResultDate = :P1,  SimResolvedDate = :P2  WHERE DiscRiskId = "
       ":P3;"},
      {"ScenarioUpsert", F, PreparedScenarioSave, kRiskUpsertFull},
      {"ScenarioUpsert", D, PreparedScenarioSave, kRiskUpsertDemo},
      {"ScenarioCalculated", F, PreparedScenarioCalculatedSave,
       "UPDATE quillon.DiscRisk SET  SimRiskResult = :P0,  SimResultDate = :P1,  SimResolvedDate = :P2  WHERE "
       "DiscRisk.ReplacesId = :P3 AND DiscRisk.ScenarioId = :P4;"},
      {"ScenarioCalculated", D, PreparedScenarioCalculatedSave,
       "UPDATE DiscRisk SET  SimRiskResult = :P0,  SimResultDate = :P1,  SimResolvedDate = :P2  WHERE "
       "DiscRisk.ReplacesId = :P3 AND DiscRisk.ScenarioId = :P4;"},
      {"DeleteScenarioCopy", F, read(deleteCopy), "DELETE FROM quillon.DiscRisk WHERE ScenarioID = 3 AND ReplacesID = 9;"},
      {"DeleteScenarioCopy", D, read(deleteCopy), "DELETE FROM DiscRisk WHERE ScenarioID = 3 AND ReplacesID = 9;"},
      {"RemoveShadow", F, read(removeShadow), "DELETE FROM quillon.DiscRisk WHERE ScenarioID = 3 AND ReplacesID = 9;"},
      {"DeleteMainPlanRowWithCopies", F, deleteRow(false),
       "DELETE FROM quillon.DiscRisk WHERE DiscRiskId = 1 OR ReplacesID = 1;"},
      {"DeleteMainPlanRowWithCopies", D, deleteRow(false), "DELETE FROM DiscRisk WHERE DiscRiskId = 1 OR ReplacesID = 1;"},
      {"DeleteScenarioRowAlone", F, deleteRow(true), "DELETE FROM quillon.DiscRisk WHERE DiscRiskId = 1;"},
      {"CloneCopies", F, [](DependenciesTestPlan& p) { return p.Risks().ScenarioStatements().CloneCopies.Text(4, 5); },
       kCloneCopies},
      {"CloneCopies", D, [](DependenciesTestPlan& p) { return p.Risks().ScenarioStatements().CloneCopies.Text(4, 5); },
       kCloneCopiesDemo},
      {"InsertWithParent", F, [](DependenciesTestPlan& p) { return InsertOf(p, true, false); },
       "INSERT INTO quillon.DiscRisk(PrjId, RiskManager, DiscRiskName, ParentId) VALUES (:P0, :P1, :P2, :P3) "
       "RETURNING DiscRiskId;"},
      {"InsertWithoutParent", F, [](DependenciesTestPlan& p) { return InsertOf(p, false, false); },
       "INSERT INTO quillon.DiscRisk(PrjId, RiskManager, DiscRiskName) VALUES (:P0, :P1, :P2) RETURNING DiscRiskId;"},
      {"InsertWithParentInScenario", F, [](DependenciesTestPlan& p) { return InsertOf(p, true, true); },
       "INSERT INTO quillon.DiscRisk(PrjId, RiskManager, DiscRiskName, ParentId, ScenarioID) VALUES (:P0, :P1, :P2, "
       ":P3, :P4) RETURNING DiscRiskId;"},
      {"InsertWithoutParentInScenario", F, [](DependenciesTestPlan& p) { return InsertOf(p, false, true); },
       "INSERT INTO quillon.DiscRisk(PrjId, RiskManager, DiscRiskName, ScenarioID) VALUES (:P0, :P1, :P2, :P3) "
       "RETURNING DiscRiskId;"},
      {"ExportUserData", F, [](DependenciesTestPlan& p) { return p.Risks().GetExportUserDataSQL(12); },
       "SELECT riskmanager, prjname, discriskname, DiscRisk.description, riskprobability, riskresolved, riskresult, "
       "resolveddate FROM quillon.DiscRisk   LEFT JOIN quillon.projects on projects.prjid = DiscRisk.prjid  WHERE "
       "riskmanager = 12;"},
      {"ExportUserData", D, [](DependenciesTestPlan& p) { return p.Risks().GetExportUserDataSQL(12); },
       "SELECT riskmanager, prjname, discriskname, DiscRisk.description, riskprobability, riskresolved, riskresult, "
       "resolveddate FROM DiscRisk   LEFT JOIN projects on projects.prjid = DiscRisk.prjid  WHERE riskmanager = 12;"},
      {"ReassignPersonInProject", F, reassign(3, 9, 5),
       "UPDATE quillon.DiscRisk SET RiskManager = 5 WHERE RiskManager = 3 AND PrjId = 9;"},
      {"ReassignPersonEverywhere", F, reassign(3, 0, 5), "UPDATE quillon.DiscRisk SET RiskManager = 5 WHERE RiskManager = 3;"},
      {"ReassignWholeProject", D, reassign(0, 9, 5), "UPDATE DiscRisk SET RiskManager = 5 WHERE PrjId = 9;"},
      {"ReassignWithoutConditionIsEmpty", F, reassign(0, 0, 5), ""},
  };
}

// The suffix is needed because most names appear for both dialects, and GoogleTest does not accept
// duplicate names in a suite.
INSTANTIATE_TEST_SUITE_P(Texts, DiscRiskStatementText, ::testing::ValuesIn(DiscRiskTextCases()),
                         [](const ::testing::TestParamInfo<RiskTextCase>& info) {
                           return info.param.Name + RiskDialectSuffix(info.param.Which);
                         });

// ---------------------------------------------------------------------------------------------
// Schema steps per dialect (blanks between a column's name, type and default carry no meaning).

struct RiskStepCase {
  // Also part of the test name, under the same rule as before: unique together with its dialect.
  std::string Name;
  // Matters most for steps that add several columns: PostgreSQL gets one ALTER TABLE, SQLite one
  // for each column.
  Dialect Which;
  // The schema version the table is at before the step; 0 means that the table does not exist yet.
  int32_t From;
  // The version reached, one higher than From for a real step. It stays 6 at the current version,
  // and is -1 for a version that is negative or newer than the class knows.
  int32_t Returns;
  // The whole script joined into one text, empty when the step has nothing to run.
  std::string Expected;
};

// Looks at the generated script only; the steps under test are not executed by this suite.
class DiscRiskSchemaStep : public ::testing::TestWithParam<RiskStepCase> {};

// Each call performs a single step, so reaching version 6 from nothing takes six calls, each
// starting from the version that the last one returned.
TEST_P(DiscRiskSchemaStep, AppendsItsStatementsAndReturnsTheVersionReached) {
  QUILLON_SKIP_PLAN_DIALECT(GetParam().Which);
  // A bare database is enough here, since the table object needs only a query to be constructed.
  PlanTestDatabase db(GetParam().Which);
  TNorvaneDiscRiskData risks(db.MainQuery());
  std::vector<std::string> script;
  EXPECT_EQ(risks.GetCreateSQL(GetParam().From, script), GetParam().Returns);
  // Normalising first means that alignment blanks in the column list do not matter, unlike in the
  // statement texts above.
  EXPECT_EQ(NormalizedScript(script), GetParam().Expected);
}

// The table as version 1 creates it. The Sim columns, ScenarioId and ReplacesId are absent on
// purpose, because later steps add them; putting them here too would make those steps fail on a
// duplicate column.
const char* const kRiskCreateColumns =
    "DiscRiskId INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY, PrjId INTEGER NOT NULL REFERENCES Projects (PrjId) "
    "ON DELETE CASCADE, ParentId INTEGER REFERENCES ActGroups (ActGrpId) ON DELETE CASCADE, TempId INTEGER "
    "REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE, RiskManager INTEGER NOT NULL REFERENCES Persons "
    "(PersonId) ON DELETE RESTRICT, DiscRiskName TEXT NOT NULL, Description TEXT, RiskProbability FLOAT NOT NULL "
    "DEFAULT 0.0, RiskType INTEGER DEFAULT 0, RiskResolved BOOLEAN DEFAULT FALSE, RiskResult BOOLEAN DEFAULT FALSE, "
    "ResolvedDate DATE, PositionX FLOAT DEFAULT 0.0, PositionY FLOAT DEFAULT 0.0 );";

// The order of steps matters: ReplacesId is added at version 3, filled with the row's own id for
// existing main-plan rows at 4, given a default at 5, and made unique together with ScenarioId at
// 6. SQLite cannot change the default of an existing column, so its step to version 5 has no
// statement but must still return 5, or the upgrade would never move on.
std::vector<RiskStepCase> DiscRiskStepCases() {
  const Dialect F = Dialect::PostgreSQL;
  const Dialect D = Dialect::SQLite;
  return {
      {"Create", F, 0, 1, std::string("CREATE TABLE IF NOT EXISTS quillon.DiscRisk( ") + kRiskCreateColumns},
      {"Create", D, 0, 1, std::string("CREATE TABLE IF NOT EXISTS DiscRisk( ") + kRiskCreateColumns},
      {"SimColumns", F, 1, 2,
       "ALTER TABLE quillon.DiscRisk ADD COLUMN SimRiskResult BOOLEAN DEFAULT TRUE, ADD COLUMN SimResultDate "
       "TIMESTAMP, ADD COLUMN SimResolvedDate TIMESTAMP;"},
      {"SimColumns", D, 1, 2,
       "ALTER TABLE DiscRisk ADD COLUMN SimRiskResult BOOLEAN DEFAULT TRUE; ALTER TABLE DiscRisk ADD COLUMN "
       "SimResultDate TIMESTAMP; ALTER TABLE DiscRisk ADD COLUMN SimResolvedDate TIMESTAMP;"},
      {"ScenarioColumns", F, 2, 3,
       "ALTER TABLE quillon.DiscRisk ADD COLUMN ScenarioId INTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE "
       "CASCADE, ADD COLUMN ReplacesId INTEGER;"},
      {"ScenarioColumns", D, 2, 3,
       "ALTER TABLE DiscRisk ADD COLUMN ScenarioId INTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE "
       "CASCADE; ALTER TABLE DiscRisk ADD COLUMN ReplacesId INTEGER;"},
      {"OwnIdAsReplacesId", F, 3, 4, "UPDATE quillon.DiscRisk SET replacesid = discriskid WHERE scenarioid ISNULL;"},
      {"OwnIdAsReplacesId", D, 3, 4, "UPDATE DiscRisk SET replacesid = discriskid WHERE scenarioid ISNULL;"},
      {"ReplacesIdDefault", F, 4, 5,
       "ALTER TABLE quillon.DiscRisk ALTER COLUMN replacesid SET DEFAULT "
       "currval(pg_get_serial_sequence('quillon.DiscRisk', 'discriskid'));"},
      {"NoReplacesIdDefault", D, 4, 5, ""},
      {"UniqueConstraint", F, 5, 6,
       "ALTER TABLE quillon.DiscRisk ADD CONSTRAINT unique_scenario_diskrisk UNIQUE(ScenarioId, ReplacesId);"},
      {"UniqueIndex", D, 5, 6,
       "CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_diskrisk ON DiscRisk (ScenarioId, ReplacesId);"},
      {"Current", F, 6, 6, ""},
      {"Current", D, 6, 6, ""},
      {"Negative", F, -1, -1, ""},
      {"Newer", F, 7, -1, ""},
      {"Newer", D, 7, -1, ""},
  };
}

// The names of several steps are shared by both dialects, so the suffix is added here as well.
INSTANTIATE_TEST_SUITE_P(Steps, DiscRiskSchemaStep, ::testing::ValuesIn(DiscRiskStepCases()),
                         [](const ::testing::TestParamInfo<RiskStepCase>& info) {
                           return info.param.Name + RiskDialectSuffix(info.param.Which);
                         });

// ---------------------------------------------------------------------------------------------
// Real round trips, one body over both dialects.

class DiscRiskTableTest : public ::testing::TestWithParam<Dialect> {
 protected:
  // The plan is created only once the dialect check has passed, so the accessors below must not be
  // used before SetUp has run.
  void SetUp() override {
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    plan_ = std::make_unique<DependenciesTestPlan>(GetParam());
  }

  // Dereferences the pointer without a check, which relies on SetUp having filled it.
  DependenciesTestPlan& P() { return *plan_; }
  TNorvaneDiscRiskData& Risks() { return plan_->Risks(); }
  // For SQL written out in a test, which needs the dialect's schema prefix; the Count helper is
  // given the bare table name instead.
  std::string Table() const { return plan_->Prefix() + "DiscRisk"; }

  // GoogleTest builds a new fixture for each test, so every test starts with its own plan, and the
  // row counts below can be exact.
  std::unique_ptr<DependenciesTestPlan> plan_;
};

INSTANTIATE_TEST_SUITE_P(Dialects, DiscRiskTableTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

// Version 6 must match the highest version in the schema step cases, so a new step has to change
// both places. A role value outside the named ones gets no privileges at all.
TEST_P(DiscRiskTableTest, NameVersionAndPrivileges) {
  EXPECT_EQ(Risks().GetTableName(), "DiscRisk");
  EXPECT_EQ(Risks().GetVersion(), 6);
  EXPECT_EQ(Risks().GetPrivileges(NDROLE_READONLY), "");
  EXPECT_EQ(Risks().GetPrivileges(NDROLE_USER), "SELECT, INSERT, UPDATE, DELETE");
  EXPECT_EQ(Risks().GetPrivileges(NDROLE_MANAGER), "SELECT, INSERT, UPDATE, DELETE");
  EXPECT_EQ(Risks().GetPrivileges(NDROLE_ADMIN), "ALL PRIVILEGES");
  EXPECT_EQ(Risks().GetPrivileges(static_cast<TNorvaneDataRoles>(4)), "");
  // Reads the version recorded in the database, which shows that opening the plan ran the steps
  // and stored the result.
  EXPECT_EQ(P().Scalar("SELECT Version FROM " + P().Prefix() + "tableversions WHERE TableName = 'DiscRisk';").AsInt32(), 6)
      << "the schema steps ran up to the table's version";
}

// NewItem has to leave the object in memory equal to the stored row, including values that the
// database chose, such as the id and ReplacesId.
TEST_P(DiscRiskTableTest, NewItemHoldsWhatItWasGivenAndTheDatabaseFillsTheDefaults) {
  const auto group = P().NewGroup("Build");
  const auto risk = P().NewRisk("Supplier late", 0, group);
  ASSERT_NE(risk, nullptr);
  EXPECT_GT(risk->GetDiscRiskId(), 0);
  EXPECT_EQ(risk->GetPrjId(), P().Project()->GetPrjID());
  EXPECT_EQ(risk->GetParentId(), group->GetActGrpId());
  EXPECT_EQ(risk->GetRiskManager(), P().PersonId());
  EXPECT_EQ(risk->GetDiscRiskName(), "Supplier late");
  EXPECT_EQ(risk->GetScenarioId(), 0);
  EXPECT_EQ(risk->GetReplacesId(), risk->GetDiscRiskId()) << "as the database row holds it";
  EXPECT_EQ(risk->GetRiskType(), DISKRISK_CLOSED);
  EXPECT_FALSE(risk->GetIsUpdated()) << "NewItem stores its values without marking the row";
  // Compares pointers: the table hands out the very object that NewItem returned, not a second
  // copy of the row.
  EXPECT_EQ(Risks().GetItem(risk->GetDiscRiskId()), risk);

  // Looks at the raw row as well, because a wrong default in the database could be hidden by equal
  // defaults in the new object.
  const std::string id = std::to_string(risk->GetDiscRiskId());
  EXPECT_EQ(P().Count("DiscRisk", "DiscRiskId = " + id + " AND ReplacesId = " + id +
                                      " AND ScenarioId IS NULL AND RiskProbability = 0 AND RiskType = 0 AND "
                                      "SimRiskResult = TRUE AND RiskResolved = FALSE"),
            1);

  // A second table object has nothing loaded, so its values can come only from the database.
  auto other = P().OtherRisks();
  ASSERT_EQ(other->ReadData(P().Pooled()), 1);
  const auto read = other->GetItem(risk->GetDiscRiskId());
  EXPECT_TRUE(read->GetSimRiskResult());
  EXPECT_EQ(read->GetReplacesId(), risk->GetDiscRiskId());
}

// Project, manager and name are all required, and a person whose id is 0 counts as no manager.
// Each refusal must leave both the table and Items empty, so that no half-made row exists on
// either side.
TEST_P(DiscRiskTableTest, NewItemWithoutProjectManagerOrNameInsertsNothing) {
  EXPECT_EQ(Risks().NewItem(nullptr, P().Person(), "x", nullptr, 0), nullptr);
  EXPECT_EQ(Risks().NewItem(P().Project(), nullptr, "x", nullptr, 0), nullptr);
  EXPECT_EQ(Risks().NewItem(P().Project(), P().Person(), "", nullptr, 0), nullptr);
  EXPECT_EQ(Risks().NewItem(P().Project(), PlanTestPerson::Make(0), "x", nullptr, 0), nullptr);
  EXPECT_EQ(P().Count("DiscRisk"), 0);
  EXPECT_TRUE(Risks().Items().empty());
}

// Uses values that differ from the column defaults, so that a column left out of the UPDATE or of
// the read shows up as a mismatch.
TEST_P(DiscRiskTableTest, EveryColumnIsWrittenAndReadBack) {
  const auto group = P().NewGroup("Build");
  const int32_t scenario = P().Db().InsertScenario(P().PersonId());
  const auto risk = P().NewRisk("Supplier late");
  const TDateTime resolved = EncodeDate(2024, 3, 15);
  risk->SetParentId(group->GetActGrpId());
  risk->SetTempId(scenario);
  // Holds both Unicode separators, the paragraph one and the line one, because the main read must
  // turn each of them into a line feed.
  risk->SetDescription("first\u2029second\u2028third");
  risk->SetRiskProbability(37.5);
  risk->SetRiskType(DISKRISK_RECURSIVE);
  risk->SetRiskResolved(true);
  risk->SetRiskResult(true);
  // The added 0.75 is 18:00 on that day. The column is a DATE, so the read must give back the bare
  // day, here 15 March 2024.
  risk->SetResolvedDate(resolved + 0.75);
  risk->SetPositionX(120.5);
  risk->SetPositionY(-30);
  risk->SetDiscRiskName("Supplier very late");

  // An ordinary save reports the structural category, and the three checks after it show that a
  // successful save clears every mark, not just the overall one.
  EXPECT_EQ(P().Save(Risks()), TNorvaneWriteLogCategories{NWLC_STRUCTURAL});
  EXPECT_FALSE(risk->GetIsUpdated());
  EXPECT_FALSE(risk->GetIsUpdatedData());
  EXPECT_FALSE(risk->GetIsUpdatedPosition());

  auto other = P().OtherRisks();
  ASSERT_EQ(other->ReadData(P().Pooled()), 1);
  const auto read = other->GetItem(risk->GetDiscRiskId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetPrjId(), P().Project()->GetPrjID());
  EXPECT_EQ(read->GetParentId(), group->GetActGrpId());
  EXPECT_EQ(read->GetTempId(), scenario);
  EXPECT_EQ(read->GetRiskManager(), P().PersonId());
  EXPECT_EQ(read->GetDiscRiskName(), "Supplier very late");
  EXPECT_EQ(read->GetDescription(), "first\nsecond\nthird") << "the main read turns the separators into line feeds";
  EXPECT_DOUBLE_EQ(read->GetRiskProbability(), 37.5);
  EXPECT_EQ(read->GetRiskType(), DISKRISK_RECURSIVE);
  EXPECT_TRUE(read->GetRiskResolved());
  EXPECT_TRUE(read->GetRiskResult());
  EXPECT_EQ(read->GetResolvedDate(), resolved) << "a DATE column keeps the day";
  EXPECT_DOUBLE_EQ(read->GetPositionX(), 120.5);
  EXPECT_DOUBLE_EQ(read->GetPositionY(), -30);
  EXPECT_EQ(read->GetScenarioId(), 0);
  EXPECT_EQ(read->GetReplacesId(), risk->GetDiscRiskId());
  // Loading must not mark rows, or the first save after a read would write the whole table back.
  EXPECT_FALSE(read->GetIsUpdated());
  EXPECT_FALSE(read->GetIsUpdatedData());
  EXPECT_FALSE(ShadowFlag(read));

  // Unset references go as NULL.
  risk->SetParentId(0);
  risk->SetTempId(0);
  P().Save(Risks());
  // An id of 0 in memory means no reference. It has to be stored as NULL, since a stored 0 would
  // be a foreign key to a row that does not exist.
  EXPECT_EQ(P().Count("DiscRisk", "ParentId IS NULL AND TempId IS NULL AND ScenarioId IS NULL"), 1);
}

// Two table objects play two workstations. The first still holds the old name in memory, so a full
// UPDATE from it would silently undo the rename made by the second.
TEST_P(DiscRiskTableTest, APositionOnlySaveWritesOnlyThePosition) {
  const auto risk = P().NewRisk("Supplier late");
  auto other = P().OtherRisks();
  other->ReadData(P().Pooled());
  other->GetItem(risk->GetDiscRiskId())->SetDiscRiskName("renamed elsewhere");
  P().Save(*other);

  // Only the position mark is set here; a data setter in this place would bring the stale name
  // into the statement.
  risk->SetPositionX(77);
  P().Save(Risks());
  EXPECT_EQ(P().Count("DiscRisk", "DiscRiskName = 'renamed elsewhere' AND PositionX = 77"), 1)
      << "the position statement leaves the data columns as another workstation wrote them";
}

// The calculated save and the user's save are independent: one writes the Sim columns of rows
// whether marked or not, the other writes what the marks say.
TEST_P(DiscRiskTableTest, CalculatedSaveWritesTheSchedulerValuesAndKeepsPendingEdits) {
  const auto edited = P().NewRisk("edited");
  const auto deleted = P().NewRisk("deleted");
  // Set in memory only; the row is still in the database, which lets the end of the test check
  // that it was not written.
  deleted->SetIsDeleted(true);
  edited->SetDiscRiskName("edited, not yet saved");
  edited->SetSimRiskResult(false);
  edited->SetSimResultDate(EncodeDateTime({2024, 5, 6, 12, 0, 0, 0}));
  edited->SetSimResolvedDate(EncodeDate(2024, 5, 2));

  // Starts with another category to show that the save replaces the set: it must hold the schedule
  // category alone afterwards, not both.
  TNorvaneWriteLogCategories categories{NWLC_WORK};
  // With true the statement is run at once, so nothing is left in the returned pending save.
  const TNorvanePendingSave pending = Risks().UpdateCalculatedSQL(P().Pooled(), true, categories);
  EXPECT_TRUE(pending.IsEmpty());
  EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_SCHEDULE});
  EXPECT_TRUE(edited->GetIsUpdated()) << "a calculated save leaves the user's edits to the next save";
  EXPECT_TRUE(edited->GetIsUpdatedData());

  auto other = P().OtherRisks();
  other->ReadData(P().Pooled());
  const auto read = other->GetItem(edited->GetDiscRiskId());
  EXPECT_FALSE(read->GetSimRiskResult());
  EXPECT_EQ(FormatIsoDateTime(read->GetSimResultDate()), "2024-05-06 12:00:00");
  EXPECT_EQ(read->GetSimResolvedDate(), EncodeDate(2024, 5, 2));
  EXPECT_EQ(read->GetDiscRiskName(), "edited") << "only the calculated columns were written";
  EXPECT_EQ(P().Count("DiscRisk", "DiscRiskName = 'deleted' AND SimRiskResult = TRUE"), 1)
      << "a row marked deleted is not written";
}

// The two dates are read as a pair: if either is NULL, both become 0. Here the result date is
// stored and only the resolved date is missing, yet neither is taken over.
TEST_P(DiscRiskTableTest, ANullCalculatedDateReadsBothDatesAsZero) {
  const auto risk = P().NewRisk("Supplier late");
  P().Db().Exec("UPDATE " + Table() + " SET SimResultDate = '2024-05-06 12:00:00', SimResolvedDate = NULL;");
  // Reading again refreshes the existing object in place, which is why the pointer taken before
  // the read shows the new values.
  ASSERT_EQ(Risks().ReadData(P().Pooled()), 1);
  EXPECT_EQ(risk->GetSimResultDate(), 0);
  EXPECT_EQ(risk->GetSimResolvedDate(), 0);

  // Filling in the missing date is enough for both to be read, although the result date has not
  // changed in the database.
  P().Db().Exec("UPDATE " + Table() + " SET SimResolvedDate = '2024-05-07 08:00:00';");
  Risks().ReadData(P().Pooled());
  EXPECT_EQ(FormatIsoDateTime(risk->GetSimResultDate()), "2024-05-06 12:00:00");
  EXPECT_EQ(FormatIsoDateTime(risk->GetSimResolvedDate()), "2024-05-07 08:00:00");
}

// Marks may be cleared only after the statement has succeeded. Clearing them earlier would lose
// the edit without notice, because the next save would skip the row.
TEST_P(DiscRiskTableTest, AFailedSaveKeepsTheRowsMarked) {
  const auto risk = P().NewRisk("Supplier late");
  // Points to a person who does not exist, so the foreign key on RiskManager makes the database
  // refuse the update.
  risk->SetRiskManager(P().PersonId() + 1000);
  EXPECT_THROW(P().Save(Risks()), db::DatabaseError) << "the manager must be a person";
  EXPECT_TRUE(risk->GetIsUpdated()) << "the next save sends the row again";
  EXPECT_TRUE(risk->GetIsUpdatedData());

  risk->SetRiskManager(P().PersonId());
  P().Save(Risks());
  EXPECT_FALSE(risk->GetIsUpdated());
}

// A loaded row missing from the result counts as deleted, but a project read returns one project's
// rows only. The comparison must have the same limit, or every other project's risks would be
// marked as deleted.
TEST_P(DiscRiskTableTest, ReadProjectDataMarksDeletedOnlyThatProjectsRows) {
  const auto otherProject = P().NewProject();
  const auto mine = P().NewRisk("mine");
  const auto theirs = P().NewRisk("theirs", 0, nullptr, otherProject);
  // Empties the table behind the table object's back, as a delete from elsewhere would.
  P().Db().Exec("DELETE FROM " + Table() + ";");

  EXPECT_EQ(Risks().ReadProjectData(P().Pooled(), P().Project()->GetPrjID()), 0);
  EXPECT_TRUE(mine->GetIsDeleted());
  EXPECT_FALSE(theirs->GetIsDeleted()) << "rows of other projects keep their state";
}

TEST_P(DiscRiskTableTest, DeletingAMainPlanRowTakesItsScenarioCopiesAlong) {
  const auto risk = P().NewRisk("Supplier late");
  const int32_t first = P().Db().InsertScenario(P().PersonId());
  const int32_t second = P().Db().InsertScenario(P().PersonId());
  risk->SetRiskProbability(40);
  P().ScenarioSave(Risks(), first);
  // The scenario save cleared the mark, so a new change is needed before the second save has
  // anything to write.
  risk->SetRiskProbability(60);
  P().ScenarioSave(Risks(), second);
  // One main-plan row and one copy in each of the two scenarios.
  ASSERT_EQ(P().Count("DiscRisk"), 3);

  EXPECT_TRUE(Risks().DeleteItem(risk, &P().Pooled())) << "three rows went: that is a success";
  EXPECT_EQ(P().Count("DiscRisk"), 0);
  EXPECT_TRUE(risk->GetIsDeleted());
  EXPECT_EQ(Risks().GetItem(risk->GetDiscRiskId()), risk) << "a deleted row stays in Items";

  // No row is left to delete this time. It still succeeds because the object was already marked
  // deleted, unlike in the next test, where the object does not know that its row is gone.
  EXPECT_TRUE(Risks().DeleteItem(risk, &P().Pooled())) << "already deleted and gone";
  EXPECT_FALSE(Risks().DeleteItem(nullptr, &P().Pooled()));
  EXPECT_FALSE(Risks().DeleteItem(P().NewRisk("kept"), nullptr));
}

// Zero rows deleted for an object that was not marked is reported as false. The object is marked
// all the same, since its row no longer exists.
TEST_P(DiscRiskTableTest, DeletingARowOfAnotherWorkstationThatIsGoneIsAFailure) {
  const auto risk = P().NewRisk("Supplier late");
  P().Db().Exec("DELETE FROM " + Table() + ";");
  EXPECT_FALSE(Risks().DeleteItem(risk, &P().Pooled()));
  EXPECT_TRUE(risk->GetIsDeleted());
}

// The cascade repeats in memory what ON DELETE CASCADE does in the database, and hands each marked
// row to a callback so that the deletion can be passed on.
TEST_P(DiscRiskTableTest, DeletingAProjectOrGroupMarksItsRisksAndHandsThemOn) {
  const auto group = P().NewGroup("Build");
  const auto inGroup = P().NewRisk("in group", 0, group);
  const auto direct = P().NewRisk("direct");
  const auto otherProject = P().NewProject();
  const auto elsewhere = P().NewRisk("elsewhere", 0, nullptr, otherProject);

  std::vector<int32_t> handed;
  auto collect = [&handed](const std::shared_ptr<INorvaneCascadedItemInterface>& row) {
    EXPECT_EQ(row->GetTableName(), "DiscRisk");
    handed.push_back(row->GetPrimaryId());
  };
  // The group comes first, while the risk directly under the project is still unmarked, so the
  // result shows that only ParentId is followed here.
  Risks().CascadeMarkDeleted(std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(group), collect);
  EXPECT_EQ(handed, std::vector<int32_t>{inGroup->GetDiscRiskId()});
  EXPECT_TRUE(inGroup->GetIsDeleted());
  EXPECT_FALSE(direct->GetIsDeleted());

  handed.clear();
  // Both risks of the project are expected, in the order they were created, although the first was
  // already marked by the group.
  Risks().CascadeMarkDeleted(std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(P().Project()), collect);
  EXPECT_EQ(handed, (std::vector<int32_t>{inGroup->GetDiscRiskId(), direct->GetDiscRiskId()}))
      << "rows already marked are marked and handed on again";
  EXPECT_TRUE(direct->GetIsDeleted());
  EXPECT_FALSE(elsewhere->GetIsDeleted());

  // The database cascade agrees with the one in memory.
  P().Projects().DeleteItem(P().Project(), &P().Pooled());
  // The one row left is the risk of the other project, the same one that the cascade in memory did
  // not mark.
  EXPECT_EQ(P().Count("DiscRisk"), 1);
}

TEST_P(DiscRiskTableTest, ReassignAndExportStatementsRunOnTheirDialect) {
  const int32_t other = P().Db().InsertPerson("OP");
  const auto risk = P().NewRisk("Supplier late");
  // The statement runs straight on the database and changes nothing in memory, so a read is needed
  // before the object shows the new manager.
  P().Db().Exec(Risks().GetReassignResponsibilitiesSQL(P().PersonId(), P().Project()->GetPrjID(), other));
  Risks().ReadData(P().Pooled());
  EXPECT_EQ(risk->GetRiskManager(), other);

  // A separate query on the same connection executes the export text, which shows that its join
  // and column names are valid, not just that the text matches.
  db::Query q(P().Db().Connect());
  q.OpenSQL(Risks().GetExportUserDataSQL(other));
  ASSERT_FALSE(q.Eof());
  EXPECT_EQ(q.FieldByName("discriskname").AsString(), "Supplier late");
  EXPECT_EQ(q.FieldByName("riskmanager").AsInteger(), other);
}

// --- Scenario copies ---

TEST_P(DiscRiskTableTest, ScenarioSavesInsertTheCopyOnceThenUpdateItAndLeaveTheMainPlanRow) {
  // The main-plan row is edited in memory, but each save goes to the scenario's copy. The first
  // save has no copy to find and inserts one, the second meets it and updates it.
  const auto risk = P().NewRisk("Supplier late");
  const int32_t scenario = P().Db().InsertScenario(P().PersonId());
  const std::string id = std::to_string(risk->GetDiscRiskId());

  risk->SetRiskProbability(40);
  risk->SetPositionX(15);
  P().ScenarioSave(Risks(), scenario);
  EXPECT_TRUE(ShadowFlag(risk)) << "a main-plan row written into a scenario is shadowed";
  EXPECT_FALSE(risk->GetIsUpdated());
  // Only the probability changes now, from 40 to 55. PositionX must still be 15 in the copy, as
  // the upsert writes all columns from the object.
  risk->SetRiskProbability(55);
  P().ScenarioSave(Risks(), scenario);

  EXPECT_EQ(P().Count("DiscRisk", "ScenarioId = " + std::to_string(scenario) + " AND ReplacesId = " + id +
                                      " AND RiskProbability = 55 AND PositionX = 15 AND DiscRiskId <> " + id),
            1);
  // The stored main-plan row still has probability 0, as inserted, although the object held 40 and
  // then 55.
  EXPECT_EQ(P().Count("DiscRisk", "DiscRiskId = " + id + " AND ScenarioId IS NULL AND RiskProbability = 0"), 1)
      << "the main-plan row is untouched";
}

TEST_P(DiscRiskTableTest, AScenarioReadLaysCopiesOverMainPlanRowsAndAddsTheScenariosOwnRows) {
  const auto risk = P().NewRisk("Supplier late");
  const int32_t scenario = P().Db().InsertScenario(P().PersonId());
  // Saved to the main plan first and then changed for the scenario, so the two texts tell which of
  // the rows a later read has used.
  risk->SetDescription("main\u2029plan");
  P().Save(Risks());
  risk->SetDescription("as\u2029stored");
  P().ScenarioSave(Risks(), scenario);
  // Made inside the scenario, so it replaces nothing and its ReplacesId is its own id. That is how
  // the read tells it from a copy.
  const auto created = P().NewRisk("Only in the scenario", scenario);

  auto other = P().OtherRisks();
  ASSERT_EQ(other->ReadData(P().Pooled()), 1) << "the main read sees main-plan rows only";
  // One copy laid over a loaded main-plan row, and one row of the scenario's own, which is added
  // as a new object.
  EXPECT_EQ(other->ReadScenarioData(P().Pooled(), scenario), 2);
  const auto shadow = other->GetItem(risk->GetDiscRiskId());
  EXPECT_TRUE(ShadowFlag(shadow));
  EXPECT_EQ(shadow->GetScenarioId(), scenario);
  EXPECT_EQ(shadow->GetReplacesId(), risk->GetDiscRiskId());
  EXPECT_EQ(shadow->GetDiscRiskId(), risk->GetDiscRiskId()) << "the object keeps its main-plan id";
  EXPECT_EQ(shadow->GetDescription(), "as\u2029stored") << "scenario reads take texts as stored";
  const auto own = other->GetItem(created->GetDiscRiskId());
  ASSERT_NE(own, nullptr);
  EXPECT_FALSE(ShadowFlag(own));
  EXPECT_EQ(own->GetScenarioId(), scenario);
  EXPECT_EQ(own->GetReplacesId(), created->GetDiscRiskId());

  // The main read does not return the scenario's own row, so that object is marked deleted, while
  // the shadowed one gets its main-plan values back.
  other->ReadData(P().Pooled());
  EXPECT_FALSE(ShadowFlag(shadow)) << "the next main read restores the main plan";
  EXPECT_EQ(shadow->GetScenarioId(), 0);
  EXPECT_EQ(shadow->GetDescription(), "main\nplan");
  EXPECT_TRUE(own->GetIsDeleted());
}

// A copy means something only together with the row it replaces. If that row is not loaded, the
// copy is left out and not counted, instead of appearing as a separate risk under its own id.
TEST_P(DiscRiskTableTest, AScenarioReadSkipsCopiesOfRowsThatAreNotLoaded) {
  const auto otherProject = P().NewProject();
  const auto elsewhere = P().NewRisk("elsewhere", 0, nullptr, otherProject);
  const int32_t scenario = P().Db().InsertScenario(P().PersonId());
  elsewhere->SetRiskProbability(20);
  P().ScenarioSave(Risks(), scenario);

  auto other = P().OtherRisks();
  // Loads a project that has no risks, so the row that the copy refers to is unknown to this
  // object.
  other->ReadProjectData(P().Pooled(), P().Project()->GetPrjID());
  EXPECT_EQ(other->ReadScenarioData(P().Pooled(), scenario), 0);
  EXPECT_EQ(other->GetItem(elsewhere->GetDiscRiskId()), nullptr);
}

TEST_P(DiscRiskTableTest, DeletingAMainPlanRiskInsideAScenarioLeavesTheMainPlanIntact) {
  const auto risk = P().NewRisk("Supplier late");
  const int32_t scenario = P().Db().InsertScenario(P().PersonId());
  risk->SetRiskProbability(40);
  P().ScenarioSave(Risks(), scenario);
  // Main read first, then the scenario read: the copy needs a loaded main-plan row to be laid
  // over.
  Risks().ReadData(P().Pooled());
  Risks().ReadScenarioData(P().Pooled(), scenario);
  ASSERT_EQ(risk->GetScenarioId(), scenario) << "the shadow carries the scenario's id, like a row made in it";

  bool shadowDelete = false;
  EXPECT_TRUE(Risks().DeleteScenarioItem(P().Pooled(), scenario, risk->GetDiscRiskId(), shadowDelete));
  // The scenario id alone cannot tell a shadow from a row made in the scenario, so this output
  // reports which it was. Mistaking the shadow for an own row would delete the main-plan row.
  EXPECT_TRUE(shadowDelete);
  EXPECT_TRUE(risk->GetIsDeleted());
  EXPECT_FALSE(ShadowFlag(risk));
  EXPECT_EQ(P().Count("DiscRisk", "ScenarioId IS NULL"), 1) << "the main-plan row stays";
  EXPECT_EQ(P().Count("DiscRisk", "ScenarioId IS NOT NULL"), 0) << "its copy is gone";
}

TEST_P(DiscRiskTableTest, DeletingARiskMadeInsideAScenarioDeletesOnlyIt) {
  const auto kept = P().NewRisk("Supplier late");
  const int32_t scenario = P().Db().InsertScenario(P().PersonId());
  const auto created = P().NewRisk("Only in the scenario", scenario);
  // Starts as true so that the check below proves that the call sets the flag to false and does
  // not merely leave it alone.
  bool shadowDelete = true;
  EXPECT_TRUE(Risks().DeleteScenarioItem(P().Pooled(), scenario, created->GetDiscRiskId(), shadowDelete));
  EXPECT_FALSE(shadowDelete);
  EXPECT_TRUE(created->GetIsDeleted());
  EXPECT_FALSE(kept->GetIsDeleted());
  EXPECT_EQ(P().Count("DiscRisk"), 1);

  // Scenario id 0 stands for the main plan, so a scenario delete with it is refused, as is
  // removing the shadow of id 0. The final count confirms that neither call deleted anything.
  EXPECT_FALSE(Risks().DeleteScenarioItem(P().Pooled(), 0, kept->GetDiscRiskId(), shadowDelete));
  EXPECT_FALSE(Risks().RemoveScenarioShadow(P().Pooled(), scenario, 0));
  EXPECT_EQ(P().Count("DiscRisk"), 1);
}

// Covers the three possible cases: a main-plan row with a copy, one without, and a row made in the
// scenario.
TEST_P(DiscRiskTableTest, TheScenarioCalculatedSaveWritesTheScenariosRowsAndKeepsTheMarks) {
  const auto shadowed = P().NewRisk("shadowed");
  const auto mainOnly = P().NewRisk("main only");
  const int32_t scenario = P().Db().InsertScenario(P().PersonId());
  shadowed->SetRiskProbability(40);
  P().ScenarioSave(Risks(), scenario);
  const auto created = P().NewRisk("created", scenario);
  for (const auto& row : {shadowed, mainOnly, created}) row->SetSimResolvedDate(EncodeDate(2024, 6, 1));
  for (const auto& row : {shadowed, mainOnly, created}) row->SetSimResultDate(EncodeDate(2024, 6, 1));
  mainOnly->SetDiscRiskName("pending edit");
  created->SetPositionX(5);

  const TNorvanePendingSave pending = Risks().ScenarioUpdateCalculatedSQL(P().Pooled(), true, scenario);
  EXPECT_TRUE(pending.IsEmpty());
  EXPECT_TRUE(mainOnly->GetIsUpdated()) << "pending edits are not dropped";
  EXPECT_TRUE(created->GetIsUpdatedPosition());
  const std::string s = std::to_string(scenario);
  // The two rows are the copy of the shadowed risk and the created one, which matches because its
  // ReplacesId is its own id. The risk without a copy matches no row, and the calculated save does
  // not create one for it.
  EXPECT_EQ(P().Count("DiscRisk", "ScenarioId = " + s + " AND SimResolvedDate IS NOT NULL"), 2);
  EXPECT_EQ(P().Count("DiscRisk", "ScenarioId IS NULL AND SimResolvedDate IS NOT NULL"), 0)
      << "main-plan rows keep their calculated values";
}

// Copies and created rows are cloned differently. A copy must go on pointing to the same main-plan
// row, while a created row becomes a new row that replaces only itself.
TEST_P(DiscRiskTableTest, CloningCopiesShadowsWithTheirReplacesIdAndGivesCreatedRowsNewIds) {
  const auto first = P().NewRisk("first");
  const auto second = P().NewRisk("second");
  const int32_t source = P().Db().InsertScenario(P().PersonId());
  const int32_t target = P().Db().InsertScenario(P().PersonId());
  first->SetRiskProbability(10);
  second->SetRiskProbability(20);
  P().ScenarioSave(Risks(), source);
  const auto created = P().NewRisk("created", source);
  // Stored as FALSE in the source so that the clone can be told apart: TRUE there can come only
  // from the column default, not from a copied value.
  created->SetSimRiskResult(false);
  TNorvaneWriteLogCategories categories;
  Risks().UpdateCalculatedSQL(P().Pooled(), true, categories);

  Risks().CloneScenario(P().Pooled(), source, target);
  const std::string t = std::to_string(target);
  // Two copies and one created row, the same number as in the source scenario.
  EXPECT_EQ(P().Count("DiscRisk", "ScenarioId = " + t), 3);
  EXPECT_EQ(P().Count("DiscRisk", "ScenarioId = " + t + " AND ReplacesId = " + std::to_string(first->GetDiscRiskId()) +
                                      " AND RiskProbability = 10"),
            1);
  EXPECT_EQ(P().Count("DiscRisk", "ScenarioId = " + t + " AND ReplacesId = " +
                                      std::to_string(second->GetDiscRiskId()) + " AND RiskProbability = 20"),
            1);
  EXPECT_EQ(P().Count("DiscRisk", "ScenarioId = " + t + " AND ReplacesId = DiscRiskId AND DiscRiskName = 'created' "
                                      "AND DiscRiskId <> " + std::to_string(created->GetDiscRiskId()) +
                                      " AND SimRiskResult = TRUE"),
            1)
      << "a new row of its own; the calculated values are not copied";
  EXPECT_EQ(P().Count("DiscRisk", "ScenarioId = " + std::to_string(source)), 3) << "the source is unchanged";

  // The foreign key from ScenarioId to TempScenario cascades, so removing the scenario is enough
  // to remove its risks.
  P().Db().DeleteScenario(target);
  EXPECT_EQ(P().Count("DiscRisk", "ScenarioId = " + t), 0) << "deleting a scenario removes its rows";
}

}  // namespace
}  // namespace quillon::test
