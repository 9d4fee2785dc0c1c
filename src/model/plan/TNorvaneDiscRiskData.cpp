/*
 * Describes table DiscRisk to the shared plan-table machinery and adds the few operations that
 * need SQL of their own. One description, built at construction, carries the column readers and
 * binders, the statements of the full (PostgreSQL) and demo (SQLite) editions, the schema steps
 * and the scenario statements; the base class works from it. Parameters are matched by position,
 * so the column list, the :P numbers in the SQL texts and the parameter lists must be changed
 * together. The calculated simulation values are kept out of the ordinary UPDATE and have two
 * saves, one by row id and one by scenario copy. A new risk is inserted in the database first and
 * then mirrored in memory under the id it was given.
 */
#include "model/plan/TNorvaneDiscRiskData.h"

#include <utility>

#include "core/DateTime.h"
#include "core/data/NorvaneDataSQL.h"
#include "core/db/DatabaseError.h"

namespace quillon {

// An explicit instantiation does not cover the members of base classes, so each of the two
// templates needs its own line. They are emitted in this unit.
template class TNorvaneTableData<TNorvaneDiscRiskItem>;
template class TNorvanePlanTableData<TNorvaneDiscRiskItem>;

namespace {

using Risk = TNorvaneDiscRiskItem;
using RiskColumns = TNorvaneColumns<Risk>;
using RiskParam = TNorvaneScenarioParam<Risk>;

// The label of the read step of the two calculated dates, for ReadOrder.
constexpr const char* kSimDatesStep = "SimDates";

// The column lines of the first version: a tab, the name, alignment and the definition.
std::vector<std::string> RiskCreateLines(const std::string& table) {
  // The Sim columns, ScenarioId and ReplacesId are absent on purpose: later entries of CreateSteps
  // add them, and naming them here too would make those ADD COLUMN steps fail on a new database.
  // The table name is a parameter so that both editions share these lines.
  return {
      "CREATE TABLE IF NOT EXISTS " + table + "(",
      "\tDiscRiskId\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tPrjId\t\t\tINTEGER NOT NULL REFERENCES Projects (PrjId) ON DELETE CASCADE,",
      "\tParentId\t\tINTEGER REFERENCES ActGroups (ActGrpId) ON DELETE CASCADE,",
      "\tTempId\t\t\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE,",
      "\tRiskManager\t\tINTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE RESTRICT,",
      "\tDiscRiskName\t\tTEXT NOT NULL,",
      "\tDescription\t\tTEXT,",
      "\tRiskProbability\t\tFLOAT NOT NULL    DEFAULT 0.0,",
      "\tRiskType\t\tINTEGER    DEFAULT 0,",
      "\tRiskResolved\t\tBOOLEAN    DEFAULT FALSE,",
      "\tRiskResult\t\tBOOLEAN    DEFAULT FALSE,",
      "\tResolvedDate\t\tDATE,",
      "\tPositionX\t\tFLOAT DEFAULT 0.0,",
      "\tPositionY\t\tFLOAT DEFAULT 0.0",
      ");",
  };
}

// ResolvedDate: a SQL DATE, read as a date-time (NULL as 0) and written as the day of the held value.
TNorvaneColumn<Risk> ResolvedDateColumn() {
  TNorvaneColumn<Risk> column = RiskColumns::Timestamp("ResolvedDate", &Risk::SetResolvedDate, &Risk::GetResolvedDate);
  // Replaces the binder and leaves the read side as Timestamp made it. The row is const here, so a
  // time of day held in memory stays there after a save although the column receives the day
  // alone.
  column.Bind = [](const Risk& row, int32_t) { return db::Value::FromDateTime(DateOf(row.GetResolvedDate())); };
  return column;
}

// SimResultDate and SimResolvedDate, read as one step: both 0 when either is NULL or cannot be read
// as a time stamp, and the row is still taken. Never bound: the calculated saves bind them.
TNorvaneColumn<Risk> SimDatesStep() {
  // Both dates are handled in one step because the rule joins them: a row has the pair or neither,
  // which two independent column readers could not ensure.
  return RiskColumns::ReadStep(kSimDatesStep, [](Risk& row, const db::Query& q, const TNorvaneReadOptions&) {
    TDateTime result = 0;
    TDateTime resolved = 0;
    try {
      const db::Field resultField = q.FieldByName("SimResultDate");
      const db::Field resolvedField = q.FieldByName("SimResolvedDate");
      // With one column NULL, neither is converted and both locals keep their initial 0.
      if (!resultField.IsNull() && !resolvedField.IsNull()) {
        result = resultField.AsDateTime();
        resolved = resolvedField.AsDateTime();
      }
    } catch (const db::DatabaseError&) {
      // The first conversion may have succeeded before the second threw, so result can already
      // hold a date; without this reset the row would get half a pair.
      result = 0;
      resolved = 0;
    }
    // Reached after success, NULL and a caught error alike, so zeros overwrite whatever dates the
    // row held before.
    row.SetSimResultDate(result);
    row.SetSimResolvedDate(resolved);
  });
}

// The binders of the three calculated values, as the two calculated saves write them.
TNorvaneColumn<Risk> SimRiskResultParam() {
  // Used in two places, the save by row id and the scenario save, so that both write the value in
  // the same way. The second binder argument is not needed and is ignored.
  return RiskColumns::BindOnly("SimRiskResult", db::FieldType::Bool,
                               [](const Risk& row, int32_t) { return db::Value(row.GetSimRiskResult()); });
}
TNorvaneColumn<Risk> SimResultDateParam() {
  return RiskColumns::BindOnly("SimResultDate", db::FieldType::DateTime, [](const Risk& row, int32_t) {
    // Binds the whole time stamp, unlike ResolvedDate, which is cut to its day.
    return db::Value::FromDateTime(row.GetSimResultDate());
  });
}
TNorvaneColumn<Risk> SimResolvedDateParam() {
  return RiskColumns::BindOnly("SimResolvedDate", db::FieldType::DateTime, [](const Risk& row, int32_t) {
    return db::Value::FromDateTime(row.GetSimResolvedDate());
  });
}

// The columns the scenario statements write, PrjId to PositionY, in the main UPDATE's order.
const std::vector<std::string>& ScenarioColumns() {
  // Thirteen names, filling P0 to P12 of the upsert. ScenarioId and ReplacesId are left out
  // because there they come from the scenario and the key being saved, not from the row's own
  // columns.
  static const std::vector<std::string> kColumns = {
      "PrjId",    "ParentId",   "TempId",       "RiskManager", "DiscRiskName", "Description", "RiskProbability",
      "RiskType", "RiskResolved", "RiskResult", "ResolvedDate", "PositionX",   "PositionY"};
  return kColumns;
}

// Order matters inside: the demo statements are derived from the full ones midway, so a plain
// statement added to d.Full must stand above that derivation to reach the demo edition.
TNorvanePlanTableDescription<Risk> DiscRiskDescription() {
  TNorvanePlanTableDescription<Risk> d;
  d.TableName = "DiscRisk";
  d.ClassName = "TNorvaneDiscRiskData";
  d.KeyColumn = "DiscRiskId";
  d.Category = NWLC_STRUCTURAL;
  d.Privileges = {"", "SELECT, INSERT, UPDATE, DELETE", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"};

  // The UPDATE parameters P0 … in order; the reads apply the read columns in ReadOrder.
  d.Columns = {
      RiskColumns::Integer("PrjId", &Risk::SetPrjId, &Risk::GetPrjId),
      RiskColumns::Reference("ParentId", &Risk::SetParentId, &Risk::GetParentId),
      RiskColumns::Reference("TempId", &Risk::SetTempId, &Risk::GetTempId),
      RiskColumns::Integer("RiskManager", &Risk::SetRiskManager, &Risk::GetRiskManager),
      RiskColumns::Text("DiscRiskName", &Risk::SetDiscRiskName, &Risk::GetDiscRiskName),
      RiskColumns::MultiLineText("Description", &Risk::SetDescription, &Risk::GetDescription),
      RiskColumns::Float("RiskProbability", &Risk::SetRiskProbability, &Risk::GetRiskProbability),
      RiskColumns::Enumeration("RiskType", &Risk::SetRiskType, &Risk::GetRiskType),
      RiskColumns::Boolean("RiskResolved", &Risk::SetRiskResolved, &Risk::GetRiskResolved),
      RiskColumns::Boolean("RiskResult", &Risk::SetRiskResult, &Risk::GetRiskResult),
      ResolvedDateColumn(),
      RiskColumns::Position("PositionX", &Risk::SetPositionX, &Risk::GetPositionX),
      RiskColumns::Position("PositionY", &Risk::SetPositionY, &Risk::GetPositionY),
      RiskColumns::Reference("ScenarioId", &Risk::SetScenarioId, &Risk::GetScenarioId),
      RiskColumns::ReplacesId("ReplacesId", &Risk::SetReplacesId, &Risk::GetReplacesId, &Risk::GetScenarioId),
      // Read only: the calculated saves write these.
      RiskColumns::Boolean("SimRiskResult", &Risk::SetSimRiskResult, &Risk::GetSimRiskResult).NotBound(),
      SimDatesStep(),
  };
  // Holds the same seventeen names as Columns in another order, so a new read column has to be
  // entered in both. ScenarioId stands before ReplacesId, whose column is also given the scenario
  // getter. The dates step has no column name of its own and is found by its label.
  d.ReadOrder = {"PrjId",        "ParentId",   "TempId",       "RiskManager", "DiscRiskName",  "Description",
                 "RiskProbability", "RiskType", "RiskResolved", "RiskResult",  "ResolvedDate",  "PositionX",
                 "PositionY",    "SimRiskResult", "ScenarioId", "ReplacesId",  kSimDatesStep};
  d.Id = &Risk::GetDiscRiskId;
  d.ProjectId = &Risk::GetPrjId;
  d.ScenarioId = &Risk::GetScenarioId;
  d.ReplacesId = &Risk::GetReplacesId;
  d.DeleteRule = TNorvaneDeleteRule::PlanRow;
  // The in-memory counterpart of ON DELETE CASCADE on PrjId and ParentId: each pair names the
  // table of the deleted element and the getter whose value is compared with its id.
  d.CascadeLinks = {{"Projects", &Risk::GetPrjId}, {"ActGroups", &Risk::GetParentId}};
  // The foreign key on this column is ON DELETE RESTRICT, so the database refuses to delete a
  // person while a risk still names them as manager.
  d.ResponsibleColumn = "RiskManager";

  d.Full.QualifiedName = "quillon.DiscRisk";
  // Takes main-plan rows alone, those with ScenarioId NULL; the rows of a scenario have a select
  // of their own. ISNULL is accepted by both PostgreSQL and SQLite.
  d.Full.Select = "SELECT * FROM quillon.DiscRisk WHERE ScenarioId ISNULL;";
  // The project id is put between prefix and suffix, so the spaces at the joint matter: for
  // project 7 the text ends in "WHERE PrjId = 7 AND ScenarioId ISNULL;".
  d.Full.SelectProjectPrefix = "SELECT * FROM quillon.DiscRisk WHERE PrjId = ";
  d.Full.SelectProjectSuffix = " AND ScenarioId ISNULL;";
  // P0 to P14 follow the fifteen bound entries of Columns and P15 is the row id. The calculated
  // values are missing here, so an ordinary save leaves them as they are in the database.
  d.Full.Update =
      "UPDATE quillon.DiscRisk SET PrjId = :P0, ParentId = :P1,  TempId = :P2,  RiskManager = :P3,  "
      "DiscRiskName = :P4,  Description = :P5,  RiskProbability = :P6,  RiskType = :P7,  RiskResolved = :P8,  "
      "RiskResult = :P9,  ResolvedDate = :P10,  PositionX = :P11,  PositionY = :P12,  ScenarioId = :P13,  "
      "ReplacesId = :P14  WHERE DiscRiskId = :P15;";
  // The same UPDATE without the two positions, so the later numbers move down by two: ScenarioId
  // from P13 to P11, ReplacesId from P14 to P12, the id from P15 to P13.
  d.Full.UpdateData =
      "UPDATE quillon.DiscRisk SET PrjId = :P0, ParentId = :P1,  TempId = :P2,  RiskManager = :P3,  "
      "DiscRiskName = :P4,  Description = :P5,  RiskProbability = :P6,  RiskType = :P7,  RiskResolved = :P8,  "
      "RiskResult = :P9,  ResolvedDate = :P10,  ScenarioId = :P11,  ReplacesId = :P12  WHERE DiscRiskId = :P13;";
  d.Full.UpdatePosition = "UPDATE quillon.DiscRisk SET PositionX = :P0,  PositionY = :P1  WHERE DiscRiskId = :P2;";
  d.Full.DeleteWhere = "DELETE FROM quillon.DiscRisk WHERE DiscRiskId = ";
  // Taken before CreateSteps is filled, because the schema steps differ in more than the prefix
  // and are written out for each edition.
  d.Demo = d.Full.WithoutSchemaPrefix();

  // The steps build on each other. Existing rows first get their own id as ReplacesId, then the
  // column default does the same for new rows: currval gives the id this session just drew for the
  // row. The final constraint allows one row per scenario and ReplacesId; main-plan rows cannot
  // clash, since NULLs in ScenarioId count as distinct.
  d.Full.CreateSteps = {
      RiskCreateLines("quillon.DiscRisk"),
      {"ALTER TABLE quillon.DiscRisk", "  ADD COLUMN SimRiskResult\tBOOLEAN DEFAULT TRUE,",
       "  ADD COLUMN SimResultDate\tTIMESTAMP,", "  ADD COLUMN SimResolvedDate\tTIMESTAMP;"},
      {"ALTER TABLE quillon.DiscRisk",
       "  ADD COLUMN ScenarioId\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE,",
       "  ADD COLUMN ReplacesId\tINTEGER;"},
      {"UPDATE quillon.DiscRisk SET replacesid = discriskid WHERE scenarioid ISNULL;"},
      {"ALTER TABLE quillon.DiscRisk ALTER COLUMN replacesid SET DEFAULT "
       "currval(pg_get_serial_sequence('quillon.DiscRisk', 'discriskid'));"},
      {"ALTER TABLE quillon.DiscRisk ADD CONSTRAINT unique_scenario_diskrisk UNIQUE(ScenarioId, ReplacesId);"},
  };
  // SQLite adds one column per ALTER TABLE, hence the separate statements. The empty fifth entry
  // keeps both lists at six, so that a step has the same position in either edition.
  d.Demo.CreateSteps = {
      RiskCreateLines("DiscRisk"),
      {"ALTER TABLE DiscRisk ADD COLUMN SimRiskResult\tBOOLEAN DEFAULT TRUE;",
       "ALTER TABLE DiscRisk ADD COLUMN SimResultDate\tTIMESTAMP;",
       "ALTER TABLE DiscRisk ADD COLUMN SimResolvedDate\tTIMESTAMP;"},
      {"ALTER TABLE DiscRisk",
       "  ADD COLUMN ScenarioId\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE;",
       "ALTER TABLE DiscRisk", "  ADD COLUMN ReplacesId\tINTEGER;"},
      {"UPDATE DiscRisk SET replacesid = discriskid WHERE scenarioid ISNULL;"},
      // No column default in the demo edition: NewItem and the clone set ReplacesId themselves.
      {},
      // The conflict target of the demo's scenario upsert (the full edition's unique constraint).
      {"CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_diskrisk ON DiscRisk (ScenarioId, ReplacesId);"},
  };

  // --- Scenario copies ---
  d.UniqueConstraint = "unique_scenario_diskrisk";
  d.ScenarioFull.SelectPrefix = "SELECT * FROM quillon.DiscRisk WHERE ScenarioId = ";
  // The first save of a main-plan risk in a scenario inserts a copy; later ones hit the constraint
  // and update that copy. Every column value is bound twice, as P0 to P12 for the insert and P15
  // to P27 for the update. The calculated columns are not named, so a new copy starts with their
  // defaults.
  d.ScenarioFull.Upsert =
      "INSERT INTO quillon.DiscRisk ( PrjId, ParentId,  TempId,  RiskManager,  DiscRiskName,  Description,  "
      "RiskProbability,  RiskType,  RiskResolved,  RiskResult,  ResolvedDate,  PositionX,  PositionY,  ScenarioId,  "
      "ReplacesId  ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14)  "
      "ON CONFLICT ON CONSTRAINT unique_scenario_diskrisk DO  UPDATE SET  PrjId = :P15, ParentId = :P16,  "
      "TempId = :P17,  RiskManager = :P18,  DiscRiskName = :P19,  Description = :P20,  RiskProbability = :P21,  "
      "RiskType = :P22,  RiskResolved = :P23,  RiskResult = :P24,  ResolvedDate = :P25,  PositionX = :P26,  "
      "PositionY = :P27  WHERE DiscRisk.ReplacesId = :P28 AND DiscRisk.ScenarioId = :P29;";
  // Finds the copy by main-plan id and scenario, because the copy's own DiscRiskId is a different
  // number. Where the scenario has no copy of the risk, the statement changes no row.
  d.ScenarioFull.UpdateCalculated =
      "UPDATE quillon.DiscRisk SET  SimRiskResult = :P0,  SimResultDate = :P1,  SimResolvedDate = :P2  "
      "WHERE DiscRisk.ReplacesId = :P3 AND DiscRisk.ScenarioId = :P4;";
  d.ScenarioFull.DeleteCopyPrefix = "DELETE FROM quillon.DiscRisk WHERE ScenarioID = ";
  // The target scenario id goes between the first two parts and the source id between the last
  // two. Cloning scenario 3 to 5 turns a copy with id 90 and ReplacesId 12 into a new row with
  // ScenarioId 5 and ReplacesId 12. Risks created inside the scenario have ReplacesId equal to
  // their own id and are excluded, since the clone would otherwise point at the old row.
  d.ScenarioFull.CloneCopies = {
      "INSERT INTO quillon.DiscRisk ( PrjId, ParentId,  TempId,  RiskManager,  DiscRiskName,  Description,  "
      "RiskProbability,  RiskType,  RiskResolved,  RiskResult,  ResolvedDate,  PositionX,  PositionY,  ScenarioId,  "
      "ReplacesId  ) ( SELECT  PrjId, ParentId,  TempId,  RiskManager,  DiscRiskName,  Description,  "
      "RiskProbability,  RiskType,  RiskResolved,  RiskResult,  ResolvedDate,  PositionX,  PositionY,  ",
      ",  ReplacesId  FROM quillon.DiscRisk WHERE  ScenarioId = ",
      " AND ReplacesId <> DiscRiskId );",
  };
  // The pushes from here on must follow the upsert's numbering: columns P0 to P12, scenario P13,
  // key P14, then the columns again from P15.
  for (const std::string& column : ScenarioColumns()) d.UpsertParams.push_back(RiskParam::Col(column));
  d.UpsertParams.push_back(RiskParam::Scenario());
  d.UpsertParams.push_back(RiskParam::Key());
  for (const std::string& column : ScenarioColumns()) d.UpsertParams.push_back(RiskParam::Col(column));
  // Key before scenario, the reverse of the insert part, because the WHERE clause tests ReplacesId
  // (P28) before ScenarioId (P29). Both are integers, so a swap would raise no type error.
  d.UpsertParams.push_back(RiskParam::Key());
  d.UpsertParams.push_back(RiskParam::Scenario());
  for (TNorvaneColumn<Risk> column : {SimRiskResultParam(), SimResultDateParam(), SimResolvedDateParam()}) {
    d.UpdateCalculatedParams.push_back(RiskParam::Custom(column.Name, column.DeclaredType, column.Bind));
  }
  // The three calculated values took P0 to P2, so the key is P3 and the scenario P4.
  d.UpdateCalculatedParams.push_back(RiskParam::Key());
  d.UpdateCalculatedParams.push_back(RiskParam::Scenario());
  return d;
}

}  // namespace

// A free function builds the description, since no member of this class exists yet when the base
// is constructed.
TNorvaneDiscRiskData::TNorvaneDiscRiskData(db::Query& q) : TNorvanePlanTableData(q, DiscRiskDescription()) {}

// Saves the calculated values by row id, with one statement text for both editions. Returns an
// empty save when there is nothing to write.
TNorvanePendingSave TNorvaneDiscRiskData::UpdateCalculatedSQL(db::Query& q, bool doExecute,
                                                              TNorvaneWriteLogCategories& categories) {
  // Static, because WriteRows is given pointers to these columns and they need an address that
  // outlasts the call.
  static const TColumn kSimRiskResult = SimRiskResultParam();
  static const TColumn kSimResultDate = SimResultDateParam();
  static const TColumn kSimResolvedDate = SimResolvedDateParam();
  std::vector<TRowRef> rows;
  for (const auto& [id, row] : Items()) {
    // Takes every row not marked deleted, without testing whether its calculated values changed.
    if (!row->GetIsDeleted()) rows.push_back({id, row});
  }
  // Leaves before categories is assigned, so the caller's value stands when no row is written.
  if (rows.empty()) return {};
  categories = TNorvaneWriteLogCategories{NWLC_SCHEDULE};
  const std::string sql = "UPDATE " + Statements().QualifiedName +
                          " SET  SimRiskResult = :P0,  SimResultDate = :P1,  SimResolvedDate = :P2  WHERE DiscRiskId = "
                          ":P3;";
  // The list order gives the numbers: the three values are P0 to P2 and the key is P3.
  return WriteRows(q, doExecute, sql, {&kSimRiskResult, &kSimResultDate, &kSimResolvedDate, KeyParam()}, rows,
                   "Update calculated DiscRisk ID:", TNorvaneChangeMarksOnWrite::Served);
}

// Builds the text and does not run it. The LEFT JOIN supplies the project name and would keep a
// risk whose project is not found, with that name NULL.
std::string TNorvaneDiscRiskData::GetExportUserDataSQL(int32_t user) const {
  const std::string sql =
      "SELECT riskmanager, prjname, discriskname, DiscRisk.description, riskprobability, riskresolved, riskresult, "
      "resolveddate FROM quillon.DiscRisk   LEFT JOIN quillon.projects on projects.prjid = DiscRisk.prjid  WHERE "
      "riskmanager = " +
      std::to_string(user) + ";";
  return GetDialect() == db::Dialect::PostgreSQL ? sql : NorvaneWithoutSchemaPrefix(sql);
}

// Checks the input, inserts the row, then mirrors it in memory. A missing project or manager, an
// empty name, or a project or manager id not above 0 gives nullptr and writes nothing. The parent
// group is optional.
std::shared_ptr<INorvaneDiscRiskItem> TNorvaneDiscRiskData::NewItem(
    const std::shared_ptr<INorvaneProjectsItem>& project, const std::shared_ptr<INorvanePersonsItem>& manager,
    const std::string& name, const std::shared_ptr<INorvaneActGroupsItem>& parent, int32_t scenarioId) {
  if (!project || !manager || name.empty()) return nullptr;
  const int32_t prjId = project->GetPrjID();
  const int32_t managerId = manager->GetPersonID();
  if (prjId <= 0 || managerId <= 0) return nullptr;
  // A placeholder group (id 0) stands for no group.
  const int32_t parentId = parent ? parent->GetActGrpId() : 0;

  // The three texts are the full edition's main-plan insert, its scenario insert and the demo
  // insert. The scenario is the last parameter, so the values before it keep their numbers in
  // either full text.
  static const TNorvaneInsertStatements kWithParent{
      "INSERT INTO quillon.DiscRisk(PrjId, RiskManager, DiscRiskName, ParentId) VALUES (:P0, :P1, :P2, :P3) "
      "RETURNING DiscRiskId;",
      "INSERT INTO quillon.DiscRisk(PrjId, RiskManager, DiscRiskName, ParentId, ScenarioID) VALUES (:P0, :P1, :P2, "
      ":P3, :P4) RETURNING DiscRiskId;",
      "INSERT INTO DiscRisk(PrjId, RiskManager, DiscRiskName, ParentId) VALUES (:P0, :P1, :P2, :P3)",
  };
  // Without a group, ParentId is not named and stays NULL; a 0 would be checked by the foreign key
  // as the id of a group.
  static const TNorvaneInsertStatements kWithoutParent{
      "INSERT INTO quillon.DiscRisk(PrjId, RiskManager, DiscRiskName) VALUES (:P0, :P1, :P2) RETURNING DiscRiskId;",
      "INSERT INTO quillon.DiscRisk(PrjId, RiskManager, DiscRiskName, ScenarioID) VALUES (:P0, :P1, :P2, :P3) "
      "RETURNING DiscRiskId;",
      "INSERT INTO DiscRisk(PrjId, RiskManager, DiscRiskName) VALUES (:P0, :P1, :P2);",
  };
  std::vector<db::Value> values{db::Value(prjId), db::Value(managerId), db::Value(name)};
  // The same test picks the statement below, and the two must agree: with a group there are four
  // values, without one three. The scenario id is not among them but is passed separately; it is
  // P4 or P3 accordingly.
  if (parentId > 0) values.emplace_back(parentId);
  const int32_t id = InsertPlanRow(parentId > 0 ? kWithParent : kWithoutParent, std::move(values), scenarioId);

  // Comes after the INSERT because the row needs the id the database assigned; if the insert
  // throws, this line is not reached and no row is added.
  std::shared_ptr<TNorvaneDiscRiskItem> row = AddRow(id);
  // The fields are written directly, not through the setters, since the INSERT has already stored
  // these values and no later UPDATE is needed for them.
  row->prjId_ = prjId;
  row->discRiskName_ = name;
  row->riskManager_ = managerId;
  row->parentId_ = parentId;
  // Zero stands for the main plan, so a negative argument is stored as 0 too.
  row->scenarioId_ = scenarioId > 0 ? scenarioId : 0;
  // As the database row: its own id (the column default, or InsertPlanRow in the demo edition).
  row->replacesId_ = id;
  // The INSERT names neither probability nor type, so the database applies its column defaults;
  // the values set here have to match those.
  row->riskProbability_ = 0.0;
  row->riskType_ = DISKRISK_CLOSED;
  return row;
}

// Moves the stored dates of the demo database by the given days; on PostgreSQL it does nothing.
// Rows already in memory keep their old dates until they are read again.
void TNorvaneDiscRiskData::ShiftTime(db::Query& q, int32_t days) {
  if (GetDialect() != db::Dialect::SQLite) return;
  for (const char* column : {"ResolvedDate"}) {
    q.ExecSQL(NorvaneShiftDateColumnSQL("DiscRisk", column, days));
  }
}

int32_t TNorvaneDiscRiskData::ReadProjectData(db::Query& q, int32_t prjId) {
  return ReadProjectRows(q, prjId);
}

// Depends on ResponsibleColumn in the description, which makes RiskManager the column to reassign.
// The text is returned for the caller to run.
std::string TNorvaneDiscRiskData::GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const {
  return ReassignResponsibilitiesSQL(fromUser, forProject, toUser);
}

}  // namespace quillon
