/*
 * Maps the rows of table Milestones to SQL and runs the saves and queries particular to them.
 * MilestonesDescription gathers column binders, statement texts, scenario parameters and schema
 * steps into one description, which the constructor hands to the plan-table base. Statements use
 * numbered parameters, so the order of a text and the order of its binders must agree. The
 * constructor also picks two smaller binder lists from that description, for the scheduler's
 * results and for priorities; the matching save methods collect rows from Items and pass them on
 * with these lists. SQL is mostly written for the full edition and stripped by InDialect, while a
 * few operations carry separate demo texts.
 */
#include "model/plan/TNorvaneMilestonesData.h"

#include <stdexcept>
#include <utility>

#include "core/Clock.h"
#include "core/data/NorvaneDataSQL.h"
#include "core/writelog/SQLFieldAsDateTime.h"
#include "model/plan/NorvaneExtActMilestoneColumns.h"

namespace quillon {

// These definitions generate the members of both base templates in this translation unit. Units
// that see the templates declared extern link against them, so removing a line gives unresolved
// symbols there.
template class TNorvaneTableData<TNorvaneMilestonesItem>;
template class TNorvanePlanTableData<TNorvaneMilestonesItem>;

namespace {

using M = TNorvaneMilestonesItem;

// The column lines of the first version, each a tab, the name, alignment and the definition.
std::vector<std::string> MilestonesCreateLines(const std::string& table) {
  // DateDone_P50, DeadlineProbability, Scheduled, ScenarioId and ReplacesId are absent because
  // later CreateSteps add them; putting one here too would make its ADD COLUMN fail on a new
  // database. IF NOT EXISTS leaves an existing table as it is, so a column added here would not
  // reach it: new columns need a new step.
  return {
      "CREATE TABLE IF NOT EXISTS " + table + "(",
      "\tMilestoneId\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tPrjId\t\t\tINTEGER NOT NULL REFERENCES Projects (PrjId) ON DELETE CASCADE,",
      "\tParentId\t\tINTEGER REFERENCES ActGroups (ActGrpId) ON DELETE CASCADE,",
      "\tTempId\t\t\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE,",
      "\tMilstoneName\t\tTEXT NOT NULL,",
      "\tDescription\t\tTEXT,",
      "\tPriopoint\t\tBOOLEAN DEFAULT TRUE,",
      "\tTollgate\t\tBOOLEAN DEFAULT FALSE,",
      "\tStartpoint\t\tBOOLEAN DEFAULT FALSE,",
      "\tDeadline\t\tBOOLEAN DEFAULT FALSE,",
      "\tSchedule\t\tBOOLEAN DEFAULT TRUE,",
      "\tPriority\t\tINTEGER,",
      "\tDeadlineDate\t\tDATE,",
      "\tTollgatePassed\t\tBOOLEAN DEFAULT FALSE,",
      "\tTollAuthority\t\tINTEGER REFERENCES Persons (PersonId) ON DELETE RESTRICT,",
      "\tMilestoneReached\tBOOLEAN DEFAULT FALSE,",
      "\tDateDone_Exp\t\tTIMESTAMP,",
      "\tDateDone_P25\t\tTIMESTAMP,",
      "\tDateDone_P75\t\tTIMESTAMP,",
      "\tDateDone_P10\t\tTIMESTAMP,",
      "\tDateDone_P90\t\tTIMESTAMP,",
      "\tPositionX\t\tFLOAT DEFAULT 0.0,",
      "\tPositionY\t\tFLOAT DEFAULT 0.0",
      ");",
  };
}

// A new stored column has to be entered in several places that must agree: Columns (at its
// parameter position), ReadOrder, Update and UpdateData, both halves of the scenario upsert with
// upsertColumns, both column lists of CloneCopies, and a new step in the two CreateSteps lists.
// Inserting it anywhere but last shifts the numbers of the parameters behind it.
TNorvanePlanTableDescription<M> MilestonesDescription() {
  using C = TNorvaneColumns<M>;
  using P = NorvaneExtActMilestoneColumns<M>;
  TNorvanePlanTableDescription<M> d;
  d.TableName = "Milestones";
  d.ClassName = "TNorvaneMilestonesData";
  d.KeyColumn = "MilestoneId";
  d.Category = NWLC_STRUCTURAL;
  d.Privileges = {"", "SELECT, INSERT, UPDATE, DELETE", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"};

  // The UPDATE parameters P0 … in order; the reads apply them in ReadOrder.
  d.Columns = {
      C::Integer("PrjId", &M::SetPrjId, &M::GetPrjId),
      C::Reference("ParentId", &M::SetParentId, &M::GetParentId),
      C::Reference("TempId", &M::SetTempId, &M::GetTempId),
      C::Text("MilstoneName", &M::SetMilestoneName, &M::GetMilestoneName),
      C::MultiLineText("Description", &M::SetDescription, &M::GetDescription),
      C::Boolean("Priopoint", &M::SetPriopoint, &M::GetPriopoint),
      C::Boolean("Tollgate", &M::SetTollgate, &M::GetTollgate),
      C::Boolean("Startpoint", &M::SetStartpoint, &M::GetStartpoint),
      C::Boolean("Deadline", &M::SetDeadline, &M::GetDeadline),
      C::Boolean("Schedule", &M::SetSchedule, &M::GetSchedule),
      C::Integer("Priority", &M::SetPriority, &M::GetPriority),
      P::Date("DeadlineDate", &M::SetDeadlineDate, &M::GetDeadlineDate),
      C::Boolean("TollgatePassed", &M::SetTollgatePassed, &M::GetTollgatePassed),
      // Stored only while the milestone is a tollgate.
      C::Custom("TollAuthority", db::FieldType::Int32,
                [](M& row, const db::Field& f, const TNorvaneReadOptions&) { row.SetTollAuthority(f.AsInteger()); },
                [](const M& row, int32_t) {
                  // Null is bound for 0 because the column references Persons, where an id of 0
                  // would break the foreign key. The row itself is not altered: with authority 7
                  // and Tollgate switched off, null goes to the database while memory still holds
                  // 7, so switching Tollgate on again before a reload binds 7 once more.
                  return row.GetTollAuthority() > 0 && row.GetTollgate() ? db::Value(row.GetTollAuthority())
                                                                          : db::Value::Null(db::FieldType::Int32);
                }),
      C::Boolean("MilestoneReached", &M::SetMilestoneReached, &M::GetMilestoneReached),
      C::Timestamp("DateDone_Exp", &M::SetDateDone_Exp, &M::GetDateDone_Exp).NotRead(),
      C::Timestamp("DateDone_P25", &M::SetDateDone_P25, &M::GetDateDone_P25).NotRead(),
      C::Timestamp("DateDone_P50", &M::SetDateDone_P50, &M::GetDateDone_P50).NotRead(),
      C::Timestamp("DateDone_P75", &M::SetDateDone_P75, &M::GetDateDone_P75).NotRead(),
      C::Timestamp("DateDone_P10", &M::SetDateDone_P10, &M::GetDateDone_P10).NotRead(),
      C::Timestamp("DateDone_P90", &M::SetDateDone_P90, &M::GetDateDone_P90).NotRead(),
      C::Position("PositionX", &M::SetPositionX, &M::GetPositionX),
      C::Position("PositionY", &M::SetPositionY, &M::GetPositionY),
      C::Float("DeadlineProbability", &M::SetDeadlineProbability, &M::GetDeadlineProbability),
      C::Boolean("Scheduled", &M::SetScheduled, &M::GetScheduled),
      C::Reference("ScenarioId", &M::SetScenarioId, &M::GetScenarioId),
      C::ReplacesId("ReplacesId", &M::SetReplacesId, &M::GetReplacesId, &M::GetScenarioId),
      // The six DateDone values in one step, so that a scenario read can take them as a group.
      P::DateDoneStep(&M::SetDateDone_Exp, &M::SetDateDone_P25, &M::SetDateDone_P50, &M::SetDateDone_P75,
                      &M::SetDateDone_P10, &M::SetDateDone_P90, NorvaneIsScenarioRead),
  };
  // The six DateDone columns are bound for writing but marked NotRead, so their place here is
  // taken by the single DateDone step. Listing them singly as well would bypass the group handling
  // of scenario reads.
  d.ReadOrder = {"PrjId",          "ParentId",      "TempId",           "MilstoneName", "Description",
                 "Priopoint",      "Tollgate",      "Startpoint",       "Deadline",     "Schedule",
                 "Priority",       "DeadlineDate",  "TollgatePassed",   "TollAuthority", "MilestoneReached",
                 "Scheduled",      P::kDateDoneStep, "PositionX",       "PositionY",    "DeadlineProbability",
                 "ScenarioId",     "ReplacesId"};
  d.Id = &M::GetMilestoneId;
  d.ProjectId = &M::GetPrjId;
  d.ScenarioId = &M::GetScenarioId;
  d.ReplacesId = &M::GetReplacesId;
  d.DeleteRule = TNorvaneDeleteRule::PlanRow;
  // Mirrors in memory the ON DELETE CASCADE of PrjId and ParentId: when a project or an activity
  // group is deleted, its milestones have to leave Items as they leave the table.
  d.CascadeLinks = {{"Projects", &M::GetPrjId}, {"ActGroups", &M::GetParentId}};
  d.ResponsibleColumn = "TollAuthority";

  d.Full.QualifiedName = "quillon.Milestones";
  // Main-plan rows have a null ScenarioId, so this read leaves scenario copies out. The project
  // read below does the same, with the project id placed between its prefix and suffix.
  d.Full.Select = "SELECT * FROM quillon.Milestones WHERE ScenarioId ISNULL;";
  d.Full.SelectProjectPrefix = "SELECT * FROM quillon.Milestones WHERE PrjId = ";
  d.Full.SelectProjectSuffix = " AND ScenarioId ISNULL;";
  // Parameters P0 to P26 follow the bound entries of Columns one for one, from PrjId to
  // ReplacesId, and the key comes last as P27.
  d.Full.Update =
      "UPDATE quillon.Milestones SET PrjId = :P0, ParentId = :P1,  TempId = :P2,  MilstoneName = :P3,  "
      "Description = :P4,  Priopoint = :P5,  Tollgate = :P6,  Startpoint = :P7,  Deadline = :P8,  Schedule = :P9,  "
      "Priority = :P10,  DeadlineDate = :P11,  TollgatePassed = :P12,  TollAuthority = :P13,  "
      "MilestoneReached = :P14,  DateDone_Exp = :P15,  DateDone_P25 = :P16,  DateDone_P50 = :P17,  "
      "DateDone_P75 = :P18,  DateDone_P10 = :P19,  DateDone_P90 = :P20,  PositionX = :P21,  PositionY = :P22,  "
      "DeadlineProbability = :P23, Scheduled = :P24,  ScenarioId = :P25,  ReplacesId = :P26  WHERE MilestoneID = "
      ":P27;";
  // The same update without PositionX and PositionY, so a data change does not overwrite a stored
  // position. Numbering closes the gap: DeadlineProbability is P21 here instead of P23, and the
  // key is P25.
  d.Full.UpdateData =
      "UPDATE quillon.Milestones SET PrjId = :P0, ParentId = :P1,  TempId = :P2,  MilstoneName = :P3,  "
      "Description = :P4,  Priopoint = :P5,  Tollgate = :P6,  Startpoint = :P7,  Deadline = :P8,  Schedule = :P9,  "
      "Priority = :P10,  DeadlineDate = :P11,  TollgatePassed = :P12,  TollAuthority = :P13,  "
      "MilestoneReached = :P14,  DateDone_Exp = :P15,  DateDone_P25 = :P16,  DateDone_P50 = :P17,  "
      "DateDone_P75 = :P18,  DateDone_P10 = :P19,  DateDone_P90 = :P20,  DeadlineProbability = :P21, "
      "Scheduled = :P22,  ScenarioId = :P23,  ReplacesId = :P24  WHERE MilestoneID = :P25;";
  d.Full.UpdatePosition = "UPDATE quillon.Milestones SET PositionX = :P0,  PositionY = :P1  WHERE MilestoneID = :P2;";
  d.Full.DeleteWhere = "DELETE FROM quillon.Milestones WHERE MilestoneId = ";
  // Demo is taken from Full as it stands at this point. A statement assigned to Full further down
  // would not reach Demo, which is why CreateSteps is filled separately for both.
  d.Demo = d.Full.WithoutSchemaPrefix();

  // Scenario copies: the upsert keyed by (ScenarioId, ReplacesId), the calculated save of the
  // scenario's rows, the copy delete and the clone. The demo texts are derived from these.
  d.UniqueConstraint = "unique_scenario_milestone";
  d.ScenarioFull.SelectPrefix = "SELECT * FROM quillon.Milestones WHERE ScenarioId = ";
  // The 25 data columns are bound twice, since the insert half and the update half have their own
  // parameters. The constraint named in ON CONFLICT must exist under exactly this name: the full
  // schema steps add it as a constraint, the demo steps as a unique index.
  d.ScenarioFull.Upsert =
      "INSERT INTO quillon.Milestones ( PrjId, ParentId,  TempId,  MilstoneName,  Description,  Priopoint,  "
      "Tollgate,  Startpoint,  Deadline,  Schedule,  Priority,  DeadlineDate,  TollgatePassed,  TollAuthority,  "
      "MilestoneReached,  DateDone_Exp,  DateDone_P25,  DateDone_P50,  DateDone_P75,  DateDone_P10,  DateDone_P90,  "
      "PositionX,  PositionY,  DeadlineProbability,  Scheduled,  ScenarioId,  ReplacesId  ) VALUES (:P0, :P1, :P2, "
      ":P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14, :P15, :P16, :P17, :P18, :P19, :P20, :P21, "
      ":P22, :P23, :P24, :P25, :P26)  ON CONFLICT ON CONSTRAINT unique_scenario_milestone DO  UPDATE SET  PrjId = "
      ":P27, ParentId = :P28,  TempId = :P29,  MilstoneName = :P30,  Description = :P31,  Priopoint = :P32,  "
      "Tollgate = :P33,  Startpoint = :P34,  Deadline = :P35,  Schedule = :P36,  Priority = :P37,  DeadlineDate = "
      ":P38,  TollgatePassed = :P39,  TollAuthority = :P40,  MilestoneReached = :P41,  DateDone_Exp = :P42,  "
      "DateDone_P25 = :P43,  DateDone_P50 = :P44,  DateDone_P75 = :P45,  DateDone_P10 = :P46,  DateDone_P90 = :P47,  "
      "PositionX = :P48,  PositionY = :P49,  DeadlineProbability = :P50, Scheduled = :P51  WHERE "
      "Milestones.ReplacesId = :P52 AND Milestones.ScenarioId = :P53;";
  d.ScenarioFull.UpdateCalculated =
      "UPDATE quillon.Milestones SET  MilestoneReached = :P0,  DateDone_Exp = :P1,  DateDone_P25 = :P2,  "
      "DateDone_P50 = :P3,  DateDone_P75 = :P4,  DateDone_P10 = :P5,  DateDone_P90 = :P6,  DeadlineProbability = :P7, "
      "Scheduled = :P8 WHERE Milestones.ReplacesId = :P9 AND Milestones.ScenarioId = :P10;";
  d.ScenarioFull.DeleteCopyPrefix = "DELETE FROM quillon.Milestones WHERE ScenarioID = ";
  // The target scenario's id goes between Head and Middle, where the select list expects
  // ScenarioId, and the source scenario's id between Middle and Tail. The insert list and the
  // select list must keep the same column order, because INSERT … SELECT matches by position and
  // not by name.
  d.ScenarioFull.CloneCopies.Head =
      "INSERT INTO quillon.Milestones ( PrjId, ParentId,  TempId,  MilstoneName,  Description,  Priopoint,  "
      "Tollgate,  Startpoint,  Deadline,  Schedule,  Priority,  DeadlineDate,  TollgatePassed,  TollAuthority,  "
      "MilestoneReached,  DateDone_Exp,  DateDone_P25,  DateDone_P50,  DateDone_P75,  DateDone_P10,  DateDone_P90,  "
      "PositionX,  PositionY,  DeadlineProbability,  Scheduled,  ScenarioId,  ReplacesId  ) ( SELECT  PrjId, "
      "ParentId,  TempId,  MilstoneName,  Description,  Priopoint,  Tollgate,  Startpoint,  Deadline,  Schedule,  "
      "Priority,  DeadlineDate,  TollgatePassed,  TollAuthority,  MilestoneReached,  DateDone_Exp,  DateDone_P25,  "
      "DateDone_P50,  DateDone_P75,  DateDone_P10,  DateDone_P90,  PositionX,  PositionY,  DeadlineProbability,  "
      "Scheduled,  ";
  d.ScenarioFull.CloneCopies.Middle = ",  ReplacesId  FROM quillon.Milestones WHERE  ScenarioId = ";
  // Leaves out rows that stand for themselves. A copy with MilestoneId 58 and ReplacesId 12
  // shadows main-plan row 12 and is cloned; a row made inside the scenario with MilestoneId 57 and
  // the default ReplacesId 57 is not.
  d.ScenarioFull.CloneCopies.Tail = " AND ReplacesId <> MilestoneId );";

  using SP = TNorvaneScenarioParam<M>;
  // Order of the upsert's data parameters. The insert half takes these 25 as P0 to P24, then the
  // scenario as P25 and the key as P26; the update half takes them again as P27 to P51.
  const std::vector<std::string> upsertColumns = {
      "PrjId",        "ParentId",     "TempId",         "MilstoneName",  "Description",         "Priopoint",
      "Tollgate",     "Startpoint",   "Deadline",       "Schedule",      "Priority",            "DeadlineDate",
      "TollgatePassed", "TollAuthority", "MilestoneReached", "DateDone_Exp", "DateDone_P25",     "DateDone_P50",
      "DateDone_P75", "DateDone_P10", "DateDone_P90",   "PositionX",     "PositionY",           "DeadlineProbability",
      "Scheduled"};
  for (const std::string& column : upsertColumns) d.UpsertParams.push_back(SP::Col(column));
  d.UpsertParams.push_back(SP::Scenario());
  d.UpsertParams.push_back(SP::Key());
  for (const std::string& column : upsertColumns) d.UpsertParams.push_back(SP::Col(column));
  // The order turns round here: the closing WHERE names ReplacesId (P52) before ScenarioId (P53),
  // whereas the insert list has the scenario first. Swapping these two lines would compare the key
  // with the scenario id.
  d.UpsertParams.push_back(SP::Key());
  d.UpsertParams.push_back(SP::Scenario());
  for (const char* column : {"MilestoneReached", "DateDone_Exp", "DateDone_P25", "DateDone_P50", "DateDone_P75",
                             "DateDone_P10", "DateDone_P90", "DeadlineProbability", "Scheduled"}) {
    // These nine fill P0 to P8 of UpdateCalculated; the key and the scenario follow as P9 and P10.
    d.UpdateCalculatedParams.push_back(SP::Col(column));
  }
  // The row's main-plan id: ReplacesId of a copy read from the scenario, and also of a row made
  // inside the scenario whose ReplacesId in memory is still 0.
  d.UpdateCalculatedParams.push_back(SP::Key());
  d.UpdateCalculatedParams.push_back(SP::Scenario());

  // The order of the last steps matters. Existing main-plan rows first get their own id as
  // ReplacesId, then the default does the same for new rows: an insert that draws MilestoneId 57
  // also stores ReplacesId 57, because currval returns the number just drawn in this session. The
  // unique constraint comes after that. It binds scenario rows only, since PostgreSQL treats the
  // null ScenarioId of main-plan rows as distinct.
  d.Full.CreateSteps = {
      MilestonesCreateLines("quillon.Milestones"),
      {"ALTER TABLE quillon.Milestones", "  ADD COLUMN DateDone_P50\t\tTIMESTAMP;"},
      {"ALTER TABLE quillon.Milestones", "  ADD COLUMN DeadlineProbability\tFLOAT DEFAULT 0.0;"},
      {"ALTER TABLE quillon.Milestones", "  ADD COLUMN Scheduled\t\tBOOLEAN DEFAULT FALSE;"},
      {"ALTER TABLE quillon.Milestones",
       "  ADD COLUMN ScenarioId\t\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE,",
       "  ADD COLUMN ReplacesId\t\tINTEGER;"},
      {"UPDATE quillon.Milestones SET replacesid = milestoneid WHERE scenarioid ISNULL;"},
      {"ALTER TABLE quillon.Milestones ALTER COLUMN replacesid SET DEFAULT "
       "currval(pg_get_serial_sequence('quillon.Milestones', 'milestoneid'));"},
      {"ALTER TABLE quillon.Milestones ADD CONSTRAINT unique_scenario_milestone UNIQUE(ScenarioId, ReplacesId);"},
      {"ALTER TABLE quillon.Milestones", "  ADD COLUMN IF NOT EXISTS DefImportData TEXT,",
       "  ADD COLUMN IF NOT EXISTS DefExportData TEXT;"},
  };
  // SQLite adds one column per ALTER TABLE, so steps that add two columns are split into two
  // statements. The empty seventh step stands where the full edition sets its column default and
  // keeps the later steps at the same positions in both lists; dropping it would shift them.
  d.Demo.CreateSteps = {
      MilestonesCreateLines("Milestones"),
      {"ALTER TABLE Milestones", "  ADD COLUMN DateDone_P50\t\tTIMESTAMP;"},
      {"ALTER TABLE Milestones", "  ADD COLUMN DeadlineProbability\tFLOAT DEFAULT 0.0;"},
      {"ALTER TABLE Milestones", "  ADD COLUMN Scheduled\t\tBOOLEAN DEFAULT FALSE;"},
      {"ALTER TABLE Milestones",
       "  ADD COLUMN ScenarioId\t\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE;",
       "ALTER TABLE Milestones", "  ADD COLUMN ReplacesId\t\tINTEGER;"},
      {"UPDATE Milestones SET replacesid = milestoneid WHERE scenarioid ISNULL;"},
      // No column default in the demo edition: NewItem sets ReplacesId after its INSERT.
      {},
      // The scenario upsert's conflict target (the full edition's unique_scenario_milestone).
      {"CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_milestone ON Milestones (ScenarioId, ReplacesId);"},
      {"ALTER TABLE Milestones", "  ADD COLUMN DefImportData TEXT;", "ALTER TABLE Milestones",
       "  ADD COLUMN DefExportData TEXT;"},
  };
  return d;
}

// The parameter binders among the description's columns, by name, the key last.
std::vector<const TNorvaneColumn<M>*> Params(const std::vector<TNorvaneColumn<M>>& columns,
                                             const std::vector<std::string>& names, const TNorvaneColumn<M>* key) {
  // The result holds pointers into the given columns, so that vector must outlive the result and
  // must not grow or be reassigned. The order of names becomes the parameter order.
  std::vector<const TNorvaneColumn<M>*> params;
  for (const std::string& name : names) {
    const TNorvaneColumn<M>* found = nullptr;
    for (const TNorvaneColumn<M>& column : columns) {
      if (column.Name == name && column.IsBound()) found = &column;
    }
    // A misspelt name, or one that has no binder, stops construction of the table object here
    // instead of surfacing later as a shifted parameter in a save.
    if (found == nullptr) throw std::logic_error("Milestones: no bound column " + name);
    params.push_back(found);
  }
  params.push_back(key);
  return params;
}

}  // namespace

// Both lists can be built only after the base has stored the description, because they point into
// its Columns. For prioParams_ this gives Priority as P0 and the key as P1, as the text in
// UpdatePrioSQL expects.
TNorvaneMilestonesData::TNorvaneMilestonesData(db::Query& q) : TNorvanePlanTableData(q, MilestonesDescription()) {
  calculatedParams_ = Params(Description().Columns,
                             {"MilestoneReached", "DateDone_Exp", "DateDone_P25", "DateDone_P50", "DateDone_P75",
                              "DateDone_P10", "DateDone_P90", "DeadlineProbability", "Scheduled"},
                             KeyParam());
  prioParams_ = Params(Description().Columns, {"Priority"}, KeyParam());
}

// Any dialect other than PostgreSQL gets the text without the schema prefix: "UPDATE
// quillon.Milestones" becomes "UPDATE Milestones".
std::string TNorvaneMilestonesData::InDialect(const std::string& fullText) const {
  return GetDialect() == db::Dialect::PostgreSQL ? fullText : NorvaneWithoutSchemaPrefix(fullText);
}

// Gathers the rows not marked deleted and leaves it to UpdateChangedOfSQL to write those whose
// calculated columns changed. With no such row it returns an empty result and does not touch
// categories.
TNorvanePendingSave TNorvaneMilestonesData::UpdateCalculatedSQL(db::Query& q, bool doExecute,
                                                                TNorvaneWriteLogCategories& categories) {
  std::vector<TRowRef> rows;
  for (const auto& [id, row] : Items()) {
    if (!row->GetIsDeleted()) rows.push_back({id, row});
  }
  if (rows.empty()) return {};
  return UpdateChangedOfSQL(q, doExecute, calculatedParams_, rows, categories,
                            TNorvaneWriteLogCategories{NWLC_SCHEDULE});
}

TNorvanePendingSave TNorvaneMilestonesData::UpdatePrioSQL(db::Query& q, bool doExecute) {
  std::vector<TRowRef> rows;
  for (const auto& [id, row] : Items()) {
    // Priority is written just for priority points that are still to be reached. Other milestones
    // keep the value already stored, even when the one in memory differs.
    if (!row->GetIsDeleted() && row->GetPriopoint() && !row->GetMilestoneReached()) rows.push_back({id, row});
  }
  if (rows.empty()) return {};
  static const std::string kSql = "UPDATE quillon.Milestones SET  Priority = :P0  WHERE MilestoneID = :P1;";
  // Only Priority goes out here, so the change marks are kept: other unsaved edits of a row still
  // wait for the ordinary save.
  return WriteRows(q, doExecute, InDialect(kSql), prioParams_, rows, "UpdatePrioSQL Milestones ID:",
                   TNorvaneChangeMarksOnWrite::Keep);
}

std::string TNorvaneMilestonesData::GetExportUserDataSQL(int32_t user) const {
  // Lists tollgates alone, as an authority counts only there. There is no condition on ScenarioId,
  // so scenario copies appear beside their main-plan rows. The LEFT JOIN keeps a milestone even if
  // no project row matches.
  return InDialect(
      "SELECT tollauthority, prjname, milstonename, Milestones.description, tollgatepassed, milestonereached, "
      "scheduled FROM quillon.Milestones   LEFT JOIN quillon.projects on projects.prjid = Milestones.prjid  WHERE "
      "tollauthority = " +
      std::to_string(user) + " AND tollgate = true;");
}

std::string TNorvaneMilestonesData::GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject,
                                                                   int32_t toUser) const {
  // With neither condition the WHERE clause would begin with AND, so an empty text is returned
  // instead.
  if (fromUser <= 0 && forProject <= 0) return {};
  std::string sql = InDialect("UPDATE quillon.Milestones SET TollAuthority = ") + std::to_string(toUser) + " WHERE ";
  if (fromUser > 0) sql += "TollAuthority = " + std::to_string(fromUser);
  if (fromUser > 0 && forProject > 0) sql += " AND ";
  if (forProject > 0) sql += "PrjId = " + std::to_string(forProject);
  // Matters when a project is given without a person: milestones that have no authority must not
  // gain one. For fromUser 7, no project and toUser 9 the condition reads "TollAuthority = 7 AND
  // TollAuthority IS NOT NULL". This method only builds the text; rows in memory keep their old
  // authority.
  sql += " AND TollAuthority IS NOT NULL;";
  return sql;
}

// Inserts first and adds the row to Items afterwards, since the row needs the id the database
// gives. If the insert throws, Items is left unchanged. A missing project or an empty name returns
// nullptr before anything is written.
std::shared_ptr<INorvaneMilestonesItem> TNorvaneMilestonesData::NewItem(
    const std::shared_ptr<INorvaneProjectsItem>& project, const std::string& name,
    const std::shared_ptr<INorvaneActGroupsItem>& parent, int32_t scenarioId) {
  if (!project || name.empty()) return nullptr;
  static const TNorvaneInsertStatements kWithParent{
      "INSERT INTO quillon.Milestones(PrjId, MilstoneName, ParentId) VALUES (:P0, :P1, :P2) RETURNING MilestoneId;",
      "INSERT INTO quillon.Milestones(PrjId, MilstoneName, ParentId, ScenarioID) VALUES (:P0, :P1, :P2, :P3) "
      "RETURNING MilestoneId;",
      "INSERT INTO Milestones(PrjId, MilstoneName, ParentId) VALUES (:P0, :P1, :P2);",
  };
  static const TNorvaneInsertStatements kWithoutParent{
      "INSERT INTO quillon.Milestones(PrjId, MilstoneName) VALUES (:P0, :P1) RETURNING MilestoneId;",
      "INSERT INTO quillon.Milestones(PrjId, MilstoneName, ScenarioID) VALUES (:P0, :P1, :P2) RETURNING MilestoneId;",
      "INSERT INTO Milestones(PrjId, MilstoneName) VALUES (:P0, :P1);",
  };
  const int32_t prjId = project->GetPrjID();
  std::vector<db::Value> values{db::Value(prjId), db::Value(name)};
  // The group id has to be the third value, as P2 of the kWithParent texts. The scenario id is not
  // added here but passed on separately, because it takes P3 with a parent and P2 without one.
  if (parent) values.emplace_back(parent->GetActGrpId());
  const int32_t id = InsertPlanRow(parent ? kWithParent : kWithoutParent, std::move(values), scenarioId);

  const std::shared_ptr<TNorvaneMilestonesItem> row = AddRow(id);
  row->prjId_ = prjId;
  row->milestoneName_ = name;
  if (parent) row->parentId_ = parent->GetActGrpId();
  // Priopoint and Schedule are not in the INSERT; true repeats their column defaults, so memory
  // agrees with the new database row.
  row->priopoint_ = true;
  row->SetSchedule(true);
  row->SetScenarioId(scenarioId);
  return row;
}

TDateTime TNorvaneMilestonesData::GetMilestoneReachedDate(const std::shared_ptr<INorvaneMilestonesItem>& milestoneItem,
                                                          db::Query& q) {
  if (!milestoneItem) return 0;
  const std::string id = std::to_string(milestoneItem->GetMilestoneId());
  if (GetDialect() == db::Dialect::PostgreSQL) {
    // Takes the latest report with newstate 1 among the activities that the milestone depends on.
    // The LEFT JOIN yields nulls for an activity without reports, and the newstate condition drops
    // them, so with no such report the result is empty and 0 is returned.
    q.SetSQL(" SELECT Date FROM (\n"
             " SELECT DISTINCT newstate, date FROM quillon.dependencies\n"
             " LEFT JOIN quillon.actreport ON dependencies.sourceactid = actreport.actid \n"
             " WHERE dependencies.targetmilestoneid = " + id + " and newstate = 1\n"
             " ORDER BY Date\n"
             " ) AS X ORDER BY Date DESC LIMIT 1;");
    q.Open();
    q.First();
    return q.Active() && !q.Eof() ? SQLFieldAsDateTime(q, "Date") : 0;
  }

  q.SetSQL(" SELECT Date, actreport.actid AS ActId , newstate FROM dependencies\n"
           " LEFT JOIN actreport ON dependencies.sourceactid = actreport.actid\n"
           " WHERE targetmilestoneid = " + id + "\n"
           " ORDER BY actid, date;");
  q.Open();
  TDateTime result = 0;
  TDateTime earliest = Today();
  int32_t previousActId = 0;
  if (!q.Active()) return result;
  for (q.First(); !q.Eof(); q.Next()) {
    if (q.FieldByName("newstate").AsInteger() != 0) {
      const int32_t actId = q.FieldByName("ActId").AsInteger();
      // Reports arrive sorted by activity and date, so the first of a run of nonzero states is the
      // earliest of that run; the following ones of the same activity are passed over. A report
      // with state 0 ends the run, and a later nonzero report of that activity is looked at again.
      if (actId != previousActId) {
        const TDateTime date = SQLFieldAsDateTime(q, "Date");
        if (date <= earliest) earliest = date;
      }
      previousActId = actId;
    } else {
      previousActId = 0;
    }
    result = earliest;
  }
  return result;
}

// Moves the deadline together with the six calculated dates, so the distances between them stay
// the same. Each column has its own UPDATE. Rows already in Items are not changed and show the old
// dates until they are read again.
void TNorvaneMilestonesData::ShiftTime(db::Query& q, int32_t days) {
  if (GetDialect() != db::Dialect::SQLite) return;
  for (const char* column : {"DeadlineDate", "DateDone_Exp", "DateDone_P25", "DateDone_P50", "DateDone_P75", "DateDone_P10", "DateDone_P90"}) {
    q.ExecSQL(NorvaneShiftDateColumnSQL("Milestones", column, days));
  }
}

int32_t TNorvaneMilestonesData::ReadProjectData(db::Query& q, int32_t prjId) {
  return ReadProjectRows(q, prjId);
}

}  // namespace quillon
