/*
 * Keeps the external activities of the plan in memory and in step with their database table, by
 * feeding one declarative description to the shared plan-table machinery. ExtActivityDescription
 * lists the columns, the SQL texts and the parameter lists, and the constructor hands it to the
 * base class and then picks out the columns the scheduler computes. Reads and ordinary saves run
 * from that description. The methods here add the save of scheduler results, the creation of a
 * row, the date shift and the queries on a person's activities. Parameter order ties everything
 * together: the lists must follow the :P numbers in the statements exactly.
 */
#include "model/plan/TNorvaneExtActivityData.h"

#include <stdexcept>
#include <utility>

#include "core/data/NorvaneDataSQL.h"
#include "model/plan/NorvaneExtActMilestoneColumns.h"

namespace quillon {

// Explicit instantiation generates all members of both templates for this row type here, including
// those nothing calls, so the row class has to support every operation the templates contain.
template class TNorvaneTableData<TNorvaneExtActivityItem>;
template class TNorvanePlanTableData<TNorvaneExtActivityItem>;

namespace {

using E = TNorvaneExtActivityItem;

// The creation script: a tab, the column name, alignment and the definition per line.
std::vector<std::string> ExtActivityCreateLines(const std::string& table) {
  // DateDone_P50 is absent on purpose: the second creation step adds it, and listing it here too
  // would make that ALTER fail on a fresh database. ReplacesId has no foreign key. ON DELETE
  // RESTRICT on ActManager means a person cannot be deleted while an activity still names them, so
  // their activities have to be handed over first. The referenced tables are named without a
  // schema even when the table itself is qualified, so PostgreSQL finds them through its search
  // path.
  return {
      "CREATE TABLE IF NOT EXISTS " + table + "(",
      "\tExtActId\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tPrjId\t\t\tINTEGER NOT NULL REFERENCES Projects (PrjId) ON DELETE CASCADE,",
      "\tParentId\t\tINTEGER REFERENCES ActGroups (ActGrpId) ON DELETE CASCADE,",
      "\tScenarioId\t\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE,",
      "\tReplacesId\t\tINTEGER,",
      "\tActManager\t\tINTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE RESTRICT,",
      "\tActName\t\t\tTEXT NOT NULL,",
      "\tDescription\t\tTEXT,",
      "\tTimeEst_Type\t\tINTEGER NOT NULL DEFAULT 0,",
      "\tTimeEst_P1\t\tFLOAT NOT NULL DEFAULT 4.0,",
      "\tTimeEst_P2\t\tFLOAT NOT NULL DEFAULT 8.0,",
      "\tTimeEst_P3\t\tFLOAT DEFAULT 16.0,",
      "\tTimeLeft_Exp\t\tFLOAT DEFAULT 7.75,",
      "\tTimeLeft_P25\t\tFLOAT,",
      "\tTimeLeft_P75\t\tFLOAT,",
      "\tTimeLeft_P10\t\tFLOAT,",
      "\tTimeLeft_P90\t\tFLOAT,",
      "\tDateDone_Exp\t\tTIMESTAMP,",
      "\tDateDone_P25\t\tTIMESTAMP,",
      "\tDateDone_P75\t\tTIMESTAMP,",
      "\tDateDone_P10\t\tTIMESTAMP,",
      "\tDateDone_P90\t\tTIMESTAMP,",
      "\tStatisticsValid\t\tBOOLEAN\t\tDEFAULT FALSE,",
      "\tStartDate\t\tDATE,",
      "\tReady\t\t\tBOOLEAN\t\tDEFAULT FALSE,",
      "\tReadyDate\t\tDATE,",
      "\tPositionX\t\tFLOAT DEFAULT 0.0,",
      "\tPositionY\t\tFLOAT DEFAULT 0.0",
      ");",
  };
}

// Adding or moving a column means editing several places together: Columns, the numbered UPDATE
// text, the upsert with its column list, the clone's two column lists, and a creation step for
// each edition. A column the scheduler computes also belongs in the calculated UPDATE, its
// parameter list and the constructor's list.
TNorvanePlanTableDescription<E> ExtActivityDescription() {
  using C = TNorvaneColumns<E>;
  using P = NorvaneExtActMilestoneColumns<E>;
  TNorvanePlanTableDescription<E> d;
  d.TableName = "ExtActivity";
  d.ClassName = "TNorvaneExtActivityData";
  d.KeyColumn = "ExtActId";
  d.Category = NWLC_STRUCTURAL;
  d.Privileges = {"", "SELECT, INSERT, UPDATE, DELETE", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"};

  // The UPDATE parameters P0 … in order, which is also the read order (the six DateDone values
  // read as one step after DateDone_P90).
  d.Columns = {
      C::Integer("PrjId", &E::SetPrjId, &E::GetPrjId),
      C::Reference("ParentId", &E::SetParentId, &E::GetParentId),
      C::Reference("ScenarioId", &E::SetScenarioId, &E::GetScenarioId),
      C::ReplacesId("ReplacesId", &E::SetReplacesId, &E::GetReplacesId, &E::GetScenarioId),
      C::Integer("ActManager", &E::SetActManager, &E::GetActManager),
      C::Text("ActName", &E::SetExtActName, &E::GetExtActName),
      C::MultiLineText("Description", &E::SetDescription, &E::GetDescription),
      C::Enumeration("TimeEst_Type", &E::SetTimeEst_Type, &E::GetTimeEst_Type),
      C::Float("TimeEst_P1", &E::SetTimeEst_P1, &E::GetTimeEst_P1),
      C::Float("TimeEst_P2", &E::SetTimeEst_P2, &E::GetTimeEst_P2),
      C::Float("TimeEst_P3", &E::SetTimeEst_P3, &E::GetTimeEst_P3),
      C::Float("TimeLeft_Exp", &E::SetTimeLeft_Exp, &E::GetTimeLeft_Exp),
      C::Float("TimeLeft_P25", &E::SetTimeLeft_P25, &E::GetTimeLeft_P25),
      C::Float("TimeLeft_P75", &E::SetTimeLeft_P75, &E::GetTimeLeft_P75),
      C::Float("TimeLeft_P10", &E::SetTimeLeft_P10, &E::GetTimeLeft_P10),
      C::Float("TimeLeft_P90", &E::SetTimeLeft_P90, &E::GetTimeLeft_P90),
      C::Timestamp("DateDone_Exp", &E::SetDateDone_Exp, &E::GetDateDone_Exp).NotRead(),
      C::Timestamp("DateDone_P25", &E::SetDateDone_P25, &E::GetDateDone_P25).NotRead(),
      C::Timestamp("DateDone_P50", &E::SetDateDone_P50, &E::GetDateDone_P50).NotRead(),
      C::Timestamp("DateDone_P75", &E::SetDateDone_P75, &E::GetDateDone_P75).NotRead(),
      C::Timestamp("DateDone_P10", &E::SetDateDone_P10, &E::GetDateDone_P10).NotRead(),
      C::Timestamp("DateDone_P90", &E::SetDateDone_P90, &E::GetDateDone_P90).NotRead(),
      P::DateDoneStep(&E::SetDateDone_Exp, &E::SetDateDone_P25, &E::SetDateDone_P50, &E::SetDateDone_P75,
                      &E::SetDateDone_P10, &E::SetDateDone_P90, NorvaneIsScenarioRead),
      // Read after the scheduler's results, so StartDate, Ready and ReadyDate leave it true.
      C::Boolean("StatisticsValid", &E::SetStatisticsValid, &E::GetStatisticsValid),
      P::Date("StartDate", &E::SetStartDate, &E::GetStartDate),
      C::Boolean("Ready", &E::SetReady, &E::GetReady),
      P::Date("ReadyDate", &E::SetReadyDate, &E::GetReadyDate),
      C::Position("PositionX", &E::SetPositionX, &E::GetPositionX),
      C::Position("PositionY", &E::SetPositionY, &E::GetPositionY),
  };
  d.Id = &E::GetExtActId;
  d.ProjectId = &E::GetPrjId;
  d.ScenarioId = &E::GetScenarioId;
  d.ReplacesId = &E::GetReplacesId;
  d.DeleteRule = TNorvaneDeleteRule::PlanRow;
  // The in-memory counterpart of the ON DELETE CASCADE rules on PrjId and ParentId: the database
  // drops such rows by itself, and these links tell which rows in memory belong to a deleted
  // project or group.
  d.CascadeLinks = {{"Projects", &E::GetPrjId}, {"ActGroups", &E::GetParentId}};
  d.ResponsibleColumn = "ActManager";

  d.Full.QualifiedName = "quillon.ExtActivity";
  // A null ScenarioId marks a main-plan row, so this condition keeps scenario rows out of the main
  // read. The postfix ISNULL is understood by both PostgreSQL and SQLite.
  d.Full.Select = "SELECT * FROM quillon.ExtActivity WHERE ScenarioId ISNULL;";
  // The project id goes between prefix and suffix: for project 12 the text reads "WHERE PrjId = 12
  // AND ScenarioId ISNULL;".
  d.Full.SelectProjectPrefix = "SELECT * FROM quillon.ExtActivity WHERE PrjId = ";
  d.Full.SelectProjectSuffix = " AND ScenarioId ISNULL;";
  // The numbers count the bound entries of Columns from zero: PrjId is :P0 and DateDone_P90, the
  // 22nd, is :P21. The DateDone step that follows only reads and takes no number, so
  // StatisticsValid is :P22. The text stops before the positions so that two statements can share
  // it.
  const std::string setData =
      "UPDATE quillon.ExtActivity SET PrjId = :P0, ParentId = :P1,  ScenarioId = :P2,  ReplacesId = :P3,  "
      "ActManager = :P4,  ActName = :P5,  Description = :P6,  TimeEst_Type = :P7,  TimeEst_P1 = :P8,  "
      "TimeEst_P2 = :P9,  TimeEst_P3 = :P10,  TimeLeft_Exp = :P11,  TimeLeft_P25 = :P12,  TimeLeft_P75 = :P13,  "
      "TimeLeft_P10 = :P14,  TimeLeft_P90 = :P15,  DateDone_Exp = :P16,  DateDone_P25 = :P17,  "
      "DateDone_P50 = :P18,  DateDone_P75 = :P19,  DateDone_P10 = :P20,  DateDone_P90 = :P21, "
      "StatisticsValid = :P22,  StartDate = :P23,  Ready = :P24,  ReadyDate = :P25";
  // With both positions the key becomes :P28; the data-only form below has 26 values, :P0 to :P25,
  // and its key is :P26. This works only while PositionX and PositionY stay last in Columns.
  d.Full.Update = setData + ",  PositionX = :P26,  PositionY = :P27  WHERE ExtActId = :P28;";
  d.Full.UpdateData = setData + "  WHERE ExtActId = :P26;";
  d.Full.UpdatePosition = "UPDATE quillon.ExtActivity SET PositionX = :P0,  PositionY = :P1  WHERE ExtActId = :P2;";
  d.Full.DeleteWhere = "DELETE FROM quillon.ExtActivity WHERE ExtActId = ";
  // Copies the statements as they stand at this point, so one assigned to d.Full further down does
  // not reach the demo edition. That is why the creation steps, set later, are written out for
  // each edition.
  d.Demo = d.Full.WithoutSchemaPrefix();

  // Scenario copies: the upsert keyed by (ScenarioId, ReplacesId), the scheduler's results of the
  // scenario's rows, the copy delete and the clone. The demo texts are derived from these.
  d.UniqueConstraint = "unique_scenario";
  d.ScenarioFull.SelectPrefix = "SELECT * FROM quillon.ExtActivity WHERE ScenarioId = ";
  // An insert that turns into an update when the scenario already holds a copy of the same
  // main-plan row. The SET list leaves out ScenarioId and ReplacesId because they are the conflict
  // key and already match. Values cannot be shared between the two halves, so each column is bound
  // twice, for instance ActManager as :P4 and again as :P30.
  d.ScenarioFull.Upsert =
      "INSERT INTO quillon.ExtActivity ( PrjId, ParentId,  ScenarioId,  ReplacesId,  ActManager,  ActName,  "
      "Description,  TimeEst_Type,  TimeEst_P1,  TimeEst_P2,  TimeEst_P3,  TimeLeft_Exp,  TimeLeft_P25,  "
      "TimeLeft_P75,  TimeLeft_P10,  TimeLeft_P90,  DateDone_Exp,  DateDone_P25,  DateDone_P50,  DateDone_P75,  "
      "DateDone_P10,  DateDone_P90,  StatisticsValid,  StartDate,  Ready,  ReadyDate,  PositionX,  PositionY  ) "
      "VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14, :P15, :P16, :P17, "
      ":P18, :P19, :P20, :P21, :P22, :P23, :P24, :P25, :P26, :P27)  ON CONFLICT ON CONSTRAINT unique_scenario DO  "
      "UPDATE SET  PrjId = :P28, ParentId = :P29,  ActManager = :P30,  ActName = :P31,  Description = :P32,  "
      "TimeEst_Type = :P33,  TimeEst_P1 = :P34,  TimeEst_P2 = :P35,  TimeEst_P3 = :P36,  TimeLeft_Exp = :P37,  "
      "TimeLeft_P25 = :P38,  TimeLeft_P75 = :P39,  TimeLeft_P10 = :P40,  TimeLeft_P90 = :P41,  DateDone_Exp = :P42,  "
      "DateDone_P25 = :P43,  DateDone_P50 = :P44,  DateDone_P75 = :P45,  DateDone_P10 = :P46,  DateDone_P90 = :P47,  "
      "StatisticsValid = :P48,  StartDate =    :P49,  Ready =        :P50,  ReadyDate =    :P51,  PositionX =    "
      ":P52,  PositionY =    :P53  WHERE ExtActivity.ReplacesId = :P54 AND ExtActivity.ScenarioId = :P55;";
  // Finds the copy by main-plan id and scenario, not by its own ExtActId, so the parameter for
  // :P15 must be the main-plan id.
  d.ScenarioFull.UpdateCalculated =
      "UPDATE quillon.ExtActivity SET  TimeLeft_Exp = :P0,  TimeLeft_P25 = :P1,  TimeLeft_P75 = :P2,  "
      "TimeLeft_P10 = :P3,  TimeLeft_P90 = :P4,  DateDone_Exp = :P5,  DateDone_P25 = :P6,  DateDone_P50 = :P7,  "
      "DateDone_P75 = :P8,  DateDone_P10 = :P9,  DateDone_P90 = :P10, StatisticsValid = :P11,  StartDate = :P12,  "
      "Ready = :P13,  ReadyDate = :P14  WHERE ExtActivity.ReplacesId = :P15 AND ExtActivity.ScenarioId = :P16;";
  d.ScenarioFull.DeleteCopyPrefix = "DELETE FROM quillon.ExtActivity WHERE ScenarioID = ";
  // The clone is assembled as Head, target scenario, Middle, source scenario, Tail. Copying
  // scenario 3 into 8 selects "PrjId, ParentId, 8, ReplacesId, …" from the rows "WHERE ScenarioId
  // = 3". The column list in Head and the select list across Head and Middle must keep the same
  // order, since SQL matches them by position.
  d.ScenarioFull.CloneCopies.Head =
      "INSERT INTO quillon.ExtActivity ( PrjId, ParentId,  ScenarioID,  ReplacesId,  ActManager,  ActName,  "
      "Description,  TimeEst_Type,  TimeEst_P1,  TimeEst_P2,  TimeEst_P3,  TimeLeft_Exp,  TimeLeft_P25,  "
      "TimeLeft_P75,  TimeLeft_P10,  TimeLeft_P90,  DateDone_Exp,  DateDone_P25,  DateDone_P50,  DateDone_P75,  "
      "DateDone_P10,  DateDone_P90,  StatisticsValid,  StartDate,  Ready,  ReadyDate,  PositionX,  PositionY  ) ( "
      "SELECT  PrjId, ParentId,  ";
  d.ScenarioFull.CloneCopies.Middle =
      ",  ReplacesId,  ActManager,  ActName,  Description,  TimeEst_Type,  TimeEst_P1,  TimeEst_P2,  TimeEst_P3,  "
      "TimeLeft_Exp,  TimeLeft_P25,  TimeLeft_P75,  TimeLeft_P10,  TimeLeft_P90,  DateDone_Exp,  DateDone_P25,  "
      "DateDone_P50,  DateDone_P75,  DateDone_P10,  DateDone_P90,  StatisticsValid,  StartDate,  Ready,  ReadyDate,  "
      "PositionX,  PositionY  FROM quillon.ExtActivity WHERE  ScenarioId = ";
  // Limits the clone to copies of main-plan rows. A copy with ExtActId 91 and ReplacesId 40 is
  // taken; a row made inside the scenario, with ExtActId 95 and ReplacesId 95, is left out. A null
  // ReplacesId is left out as well, because the comparison is then not true.
  d.ScenarioFull.CloneCopies.Tail = " AND ReplacesId <> ExtActId );";

  using SP = TNorvaneScenarioParam<E>;
  // These 24 columns fill :P4 to :P27 in the insert half and :P30 to :P53 in the update half, so
  // their order must match both halves of the upsert text.
  const std::vector<std::string> upsertColumns = {
      "ActManager",   "ActName",      "Description",  "TimeEst_Type", "TimeEst_P1",   "TimeEst_P2",
      "TimeEst_P3",   "TimeLeft_Exp", "TimeLeft_P25", "TimeLeft_P75", "TimeLeft_P10", "TimeLeft_P90",
      "DateDone_Exp", "DateDone_P25", "DateDone_P50", "DateDone_P75", "DateDone_P10", "DateDone_P90",
      "StatisticsValid", "StartDate", "Ready",        "ReadyDate",    "PositionX",    "PositionY"};
  d.UpsertParams = {SP::Col("PrjId"), SP::Col("ParentId"), SP::Scenario(), SP::Key()};
  for (const std::string& column : upsertColumns) d.UpsertParams.push_back(SP::Col(column));
  d.UpsertParams.push_back(SP::Col("PrjId"));
  d.UpsertParams.push_back(SP::Col("ParentId"));
  for (const std::string& column : upsertColumns) d.UpsertParams.push_back(SP::Col(column));
  // The closing WHERE names ReplacesId (:P54) before ScenarioId (:P55), the reverse of the insert
  // half, where the scenario is :P2 and the key :P3. The list ends with 56 values.
  d.UpsertParams.push_back(SP::Key());
  d.UpsertParams.push_back(SP::Scenario());
  // Fills :P0 to :P14 of the scenario's calculated UPDATE; the key and the scenario follow as :P15
  // and :P16.
  for (const char* column : {"TimeLeft_Exp", "TimeLeft_P25", "TimeLeft_P75", "TimeLeft_P10", "TimeLeft_P90",
                             "DateDone_Exp", "DateDone_P25", "DateDone_P50", "DateDone_P75", "DateDone_P10",
                             "DateDone_P90", "StatisticsValid", "StartDate", "Ready", "ReadyDate"}) {
    d.UpdateCalculatedParams.push_back(SP::Col(column));
  }
  // The row's main-plan id: ReplacesId of a copy read from the scenario, and also of a row made
  // inside the scenario whose ReplacesId in memory is still 0.
  d.UpdateCalculatedParams.push_back(SP::Key());
  d.UpdateCalculatedParams.push_back(SP::Scenario());
  // The same test as in UpdateCalculatedSQL: a row whose statistics are not valid has no scheduler
  // results worth writing.
  d.CalculatedFilter = [](const E& row) { return row.GetStatisticsValid(); };

  // Order matters: ReplacesId is filled for existing main-plan rows before the default and the
  // constraint arrive. The default's currval returns the id the same INSERT has just drawn from
  // the identity sequence, so a new row replaces itself unless told otherwise. The unique
  // constraint binds only scenario rows, because null ScenarioId values count as distinct from one
  // another.
  d.Full.CreateSteps = {
      ExtActivityCreateLines("quillon.ExtActivity"),
      {"ALTER TABLE quillon.ExtActivity", "  ADD COLUMN DateDone_P50\t\tTIMESTAMP;"},
      {"UPDATE quillon.ExtActivity SET replacesid = extactid WHERE scenarioid ISNULL;"},
      {"ALTER TABLE quillon.ExtActivity ALTER COLUMN replacesid SET DEFAULT "
       "currval(pg_get_serial_sequence('quillon.ExtActivity', 'extactid'));"},
      {"ALTER TABLE quillon.ExtActivity ADD CONSTRAINT unique_scenario UNIQUE(ScenarioId, ReplacesId);"},
  };
  // Step for step the counterpart of the full list; the empty entry keeps the positions aligned,
  // so a step added to one list needs a partner in the other.
  d.Demo.CreateSteps = {
      ExtActivityCreateLines("ExtActivity"),
      {"ALTER TABLE ExtActivity", "  ADD COLUMN DateDone_P50\t\tTIMESTAMP;"},
      {"UPDATE ExtActivity SET replacesid = extactid WHERE scenarioid ISNULL;"},
      // No column default in the demo edition: NewItem sets ReplacesId after its INSERT.
      {},
      // The scenario upsert's conflict target (the full edition's constraint unique_scenario).
      {"CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario ON ExtActivity (ScenarioId, ReplacesId);"},
  };
  return d;
}

}  // namespace

// Resolves the scheduler's columns by name once, so that a renamed or unbound column fails at
// construction and not during a save. The list keeps pointers into the description's Columns,
// which therefore must not be resized or replaced while this object lives.
TNorvaneExtActivityData::TNorvaneExtActivityData(db::Query& q)
    : TNorvanePlanTableData(q, ExtActivityDescription()) {
  static const char* const kCalculated[] = {"TimeLeft_Exp", "TimeLeft_P25", "TimeLeft_P75", "TimeLeft_P10",
                                            "TimeLeft_P90", "DateDone_Exp", "DateDone_P25", "DateDone_P50",
                                            "DateDone_P75", "DateDone_P10", "DateDone_P90", "StatisticsValid",
                                            "StartDate",    "Ready",        "ReadyDate"};
  for (const char* name : kCalculated) {
    const TColumn* found = nullptr;
    for (const TColumn& column : Description().Columns) {
      // The name alone is not enough: an entry that is not bound supplies no value for an UPDATE.
      // There is no early exit, so the last match would win if a name occurred twice.
      if (column.Name == name && column.IsBound()) found = &column;
    }
    if (found == nullptr) throw std::logic_error(std::string("ExtActivity: no bound column ") + name);
    calculatedParams_.push_back(found);
  }
  // The key goes last, after the 15 column values.
  calculatedParams_.push_back(KeyParam());
}

// Lets a statement be written once with the schema prefix; every dialect other than PostgreSQL
// gets it with the prefix removed.
std::string TNorvaneExtActivityData::InDialect(const std::string& fullText) const {
  return GetDialect() == db::Dialect::PostgreSQL ? fullText : NorvaneWithoutSchemaPrefix(fullText);
}

// Collects the rows with valid statistics that are not marked deleted, whether or not they were
// changed, and passes them with the constructor's parameter list to the shared array UPDATE. With
// no such row it returns an empty save, runs nothing and leaves categories as the caller passed
// it.
TNorvanePendingSave TNorvaneExtActivityData::UpdateCalculatedSQL(db::Query& q, bool doExecute,
                                                                 TNorvaneWriteLogCategories& categories) {
  std::vector<TRowRef> rows;
  for (const auto& [id, row] : Items()) {
    if (!row->GetIsDeleted() && row->GetStatisticsValid()) rows.push_back({id, row});
  }
  if (rows.empty()) return {};
  return UpdateChangedOfSQL(q, doExecute, calculatedParams_, rows, categories,
                            TNorvaneWriteLogCategories{NWLC_SCHEDULE});
}

// Builds the text only; running it is up to the caller. The LEFT JOIN keeps an activity in the
// result even when no project row matches. The schema prefix goes before the table names alone,
// since columns may still be qualified by the bare table name.
std::string TNorvaneExtActivityData::GetExportUserDataSQL(int32_t user) const {
  const std::string prefix(NorvaneSchemaPrefix(GetDialect()));
  return "SELECT actmanager, prjname, actname, ExtActivity.description, startdate, ready, readydate FROM " + prefix +
         "ExtActivity   LEFT JOIN " + prefix + "projects on projects.prjid = ExtActivity.prjid  WHERE actmanager = " +
         std::to_string(user) + ";";
}

// Writes to the database first and adds the row to memory only once the id is known, so an
// exception from the INSERT leaves no row behind. A missing project or manager, or an empty name,
// returns nullptr before anything is written.
std::shared_ptr<INorvaneExtActivityItem> TNorvaneExtActivityData::NewItem(
    const std::shared_ptr<INorvaneProjectsItem>& project, const std::shared_ptr<INorvanePersonsItem>& manager,
    const std::string& name, const std::shared_ptr<INorvaneActGroupsItem>& parent, int32_t scenarioId) {
  if (!project || !manager || name.empty()) return nullptr;
  static const TNorvaneInsertStatements kWithParent{
      "INSERT INTO quillon.ExtActivity(PrjId, ActManager, ActName, ParentId) VALUES (:P0, :P1, :P2, :P3) RETURNING "
      "ExtActId;",
      "INSERT INTO quillon.ExtActivity(PrjId, ActManager, ActName, ParentId, ScenarioID) VALUES (:P0, :P1, :P2, :P3, "
      ":P4) RETURNING ExtActId;",
      "INSERT INTO ExtActivity(PrjId, ActManager, ActName, ParentId) VALUES (:P0, :P1, :P2, :P3);",
  };
  static const TNorvaneInsertStatements kWithoutParent{
      "INSERT INTO quillon.ExtActivity(PrjId, ActManager, ActName) VALUES (:P0, :P1, :P2) RETURNING ExtActId;",
      "INSERT INTO quillon.ExtActivity(PrjId, ActManager, ActName, ScenarioID) VALUES (:P0, :P1, :P2, :P3) RETURNING "
      "ExtActId;",
      "INSERT INTO ExtActivity(PrjId, ActManager, ActName) VALUES (:P0, :P1, :P2);",
  };
  const int32_t prjId = project->GetPrjID();
  const int32_t managerId = manager->GetPersonID();
  std::vector<db::Value> values{db::Value(prjId), db::Value(managerId), db::Value(name)};
  // The group must come fourth to land on :P3. The scenario is not in this list but travels as a
  // separate argument, because its number depends on the group: :P4 with one, :P3 without.
  if (parent) values.emplace_back(parent->GetActGrpId());
  const int32_t id = InsertPlanRow(parent ? kWithParent : kWithoutParent, std::move(values), scenarioId);

  const std::shared_ptr<TNorvaneExtActivityItem> row = AddRow(id);
  row->prjId_ = prjId;
  row->extActName_ = name;
  row->actManager_ = managerId;
  if (parent) row->parentId_ = parent->GetActGrpId();
  row->SetScenarioId(scenarioId);
  row->timeEst_Type_ = ACTRISKTYPE_CERTAIN;
  // The INSERT does not name the estimate columns, so the database fills in its defaults; 4, 8, 16
  // and 7.75 repeat those of the creation script. Changing a default there means changing it here,
  // or the row in memory differs from the stored one until it is read again.
  row->timeEst_P1_ = 4.0;
  row->timeEst_P2_ = 8.0;
  row->timeEst_P3_ = 16.0;
  row->timeLeft_Exp_ = 7.75;
  return row;
}

void TNorvaneExtActivityData::ShiftTime(db::Query& q, int32_t days) {
  // Any dialect but SQLite leaves here without running a statement. The shift works on the
  // database alone: rows already in memory keep their dates.
  if (GetDialect() != db::Dialect::SQLite) return;
  for (const char* column : {"StartDate", "ReadyDate"}) {
    q.ExecSQL(NorvaneShiftDateColumnSQL("ExtActivity", column, days, "julianday(StartDate) > julianday('1899-12-30')"));
  }
}

int32_t TNorvaneExtActivityData::ReadProjectData(db::Query& q, int32_t prjId) {
  return ReadProjectRows(q, prjId);
}

std::string TNorvaneExtActivityData::GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const {
  return ReassignResponsibilitiesSQL(fromUser, forProject, toUser);
}

}  // namespace quillon
