/*
 * Describes how project rows are read, stored, upserted into scenarios and created, and hands that
 * description to the generic plan table code. A row with a null ScenarioId belongs to the main
 * plan; a row with a ScenarioId belongs to that scenario, and its ReplacesId names the project it
 * stands in for. The column list, the numbered parameters in the SQL text and the upsert parameter
 * list depend on each other by position, so a column added to one has to be added to the others at
 * the matching place. NewItem inserts first and then fills the row in memory to mirror what was
 * stored.
 */
#include "model/plan/TNorvaneProjectsData.h"

#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "model/plan/NorvaneJsonDataHelper.h"

namespace quillon {

// Explicit instantiations emit the members of both templates for this item type in this
// translation unit. A second instantiation definition elsewhere in the program would break the
// one-definition rule.
template class TNorvaneTableData<TNorvaneProjectsItem>;
template class TNorvanePlanTableData<TNorvaneProjectsItem>;

namespace {

using Project = TNorvaneProjectsItem;
using ProjectColumns = TNorvaneColumns<Project>;
using ProjectParam = TNorvaneScenarioParam<Project>;

// LastModelUpdate: the workstation's current local time when the project's plan changed, else the
// value the row holds.
TNorvaneColumn<Project> LastModelUpdateColumn() {
  return ProjectColumns::Custom(
      "LastModelUpdate", db::FieldType::DateTime,
      [](Project& row, const db::Field& f, const TNorvaneReadOptions&) { row.SetLastModelUpdate(f.AsDateTime()); },
      [](const Project& row, int32_t) {
        // The row is const here, so the time written is not put back into it: GetLastModelUpdate
        // keeps its earlier value until the row is set or read again.
        return db::Value::FromDateTime(row.GetModelIsUpdated() ? Now() : row.GetLastModelUpdate());
      });
}

// Keeps the list of integers as JSON text in a single TEXT column. The database therefore checks
// no foreign key on these ids, unlike Administrator, whose REFERENCES clause stops a person still
// in use from being deleted.
TNorvaneColumn<Project> DeputyAdministratorsColumn() {
  return ProjectColumns::Custom(
      "DeputyAdministrators", db::FieldType::Text,
      [](Project& row, const db::Field& f, const TNorvaneReadOptions&) {
        row.SetDeputyAdministrators(NorvaneJsonDataHelper_JSONToIntArray(f.AsString()));
      },
      [](const Project& row, int32_t) {
        return db::Value(NorvaneJsonDataHelper_IntArrayToJSON(row.GetDeputyAdministrators()));
      });
}

// Takes the table name so that both editions share one column list. PrjId is GENERATED ALWAYS, so
// an insert that supplies its own PrjId is rejected by PostgreSQL; the inserts in this code leave
// it out and let the server number the row. ScenarioId, ReplacesId and DeputyAdministrators are
// missing here because later creation steps add them.
std::vector<std::string> ProjectsCreateStatement(const std::string& table) {
  return {
      "CREATE TABLE IF NOT EXISTS " + table + "(",
      "\tPrjId\t\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tPrjName\t\t\tTEXT,",
      "\tDescription\t\tTEXT,",
      "\tAdministrator\t\tINTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE RESTRICT,",
      "\tCategory\t\tINTEGER REFERENCES Category (CategoryId) ON DELETE RESTRICT,",
      "\tPrjStatus\t\tINTEGER DEFAULT 0,",
      "\tBillable\t\tBOOL DEFAULT FALSE,",
      "\tVisibility\t\tINTEGER DEFAULT 0,",
      "\tModelView_Zoom\t\tFLOAT DEFAULT 1.0,",
      "\tModelView_PanX\t\tFLOAT DEFAULT 0.0,",
      "\tModelView_PanY\t\tFLOAT DEFAULT 0.0,",
      "\tLastInfoUpdate\t\tTIMESTAMP DEFAULT current_timestamp,",
      "\tLastModelUpdate\t\tTIMESTAMP DEFAULT current_timestamp",
      ");",
  };
}

TNorvanePlanTableDescription<Project> ProjectsDescription() {
  TNorvanePlanTableDescription<Project> d;
  d.TableName = "Projects";
  d.ClassName = "TNorvaneProjectsData";
  d.KeyColumn = "PrjId";
  d.Category = NWLC_STRUCTURAL;
  // Every level that writes writes rows too: who may add or delete which project is the rights
  // table's, held by the guard of the plan tables (a manager's new project on a user-level login, a
  // scenario's copies by its creator, a deputy deleting an empty project).
  d.Privileges = {"", "SELECT, INSERT, UPDATE, DELETE", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"};
  // Bound in the UPDATE's parameter order (LastInfoUpdate is stamped by the server, read only), and
  // read in this order.
  d.Columns = {
      ProjectColumns::Text("PrjName", &Project::SetPrjName, &Project::GetPrjName),
      ProjectColumns::MultiLineText("Description", &Project::SetDescription, &Project::GetDescription),
      ProjectColumns::Integer("Administrator", &Project::SetAdministrator, &Project::GetAdministrator),
      ProjectColumns::Reference("Category", &Project::SetCategory, &Project::GetCategory),
      ProjectColumns::Enumeration("PrjStatus", &Project::SetPrjStatus, &Project::GetPrjStatus),
      ProjectColumns::Boolean("Billable", &Project::SetBillable, &Project::GetBillable),
      ProjectColumns::Enumeration("Visibility", &Project::SetVisibility, &Project::GetVisibility),
      ProjectColumns::Float("ModelView_Zoom", &Project::SetModelView_Zoom, &Project::GetModelView_Zoom),
      ProjectColumns::Float("ModelView_PanX", &Project::SetModelView_PanX, &Project::GetModelView_PanX),
      ProjectColumns::Float("ModelView_PanY", &Project::SetModelView_PanY, &Project::GetModelView_PanY),
      ProjectColumns::Timestamp("LastInfoUpdate", &Project::SetLastInfoUpdate, &Project::GetLastInfoUpdate).NotBound(),
      LastModelUpdateColumn(),
      ProjectColumns::Reference("ScenarioId", &Project::SetScenarioId, &Project::GetScenarioId),
      ProjectColumns::ReplacesId("ReplacesId", &Project::SetReplacesId, &Project::GetReplacesId,
                                 &Project::GetScenarioId),
      DeputyAdministratorsColumn(),
  };
  // A project is its own project, so the row id and the project id come from the same getter.
  d.Id = &Project::GetPrjID;
  d.ProjectId = &Project::GetPrjID;
  d.ScenarioId = &Project::GetScenarioId;
  d.ReplacesId = &Project::GetReplacesId;
  d.DeleteRule = TNorvaneDeleteRule::PlanRow;
  d.ResponsibleColumn = "Administrator";

  d.Full.QualifiedName = "quillon.Projects";
  // The ISNULL condition keeps scenario rows out of the main plan; without it a project with
  // scenario copies would be loaded several times.
  d.Full.Select = "SELECT * FROM quillon.Projects WHERE ScenarioId ISNULL;";
  // The project id goes between prefix and suffix: 42 gives "WHERE PrjId = 42 AND ScenarioId
  // ISNULL;".
  d.Full.SelectProjectPrefix = "SELECT * FROM quillon.Projects WHERE PrjId = ";
  d.Full.SelectProjectSuffix = " AND ScenarioId ISNULL;";
  // The 14 bound columns fill :P0 to :P13 in list order and the key takes :P14. LastInfoUpdate is
  // NotBound and uses no number, so LastModelUpdate after it is :P10, not :P11.
  d.Full.Update =
      "UPDATE quillon.Projects SET PrjName = :P0, Description = :P1,  Administrator = :P2,  Category = :P3,  "
      "PrjStatus = :P4,  Billable = :P5,  Visibility = :P6,  ModelView_Zoom = :P7,  ModelView_PanX = :P8,  "
      "ModelView_PanY = :P9,  LastModelUpdate = :P10,  LastInfoUpdate = current_timestamp,  ScenarioId = :P11,  "
      "ReplacesId = :P12,  DeputyAdministrators = :P13  WHERE PrjId = :P14;";
  d.Full.DeleteWhere = "DELETE FROM quillon.Projects WHERE PrjID = ";
  // Copies what Full holds at this point. A statement set on Full further down does not reach
  // Demo, which is why the creation steps are given to each separately.
  d.Demo = d.Full.WithoutSchemaPrefix();

  // The order matters: ReplacesId must exist before it is filled, and existing main plan rows get
  // their own id. The currval default does the same for new rows, using the PrjId just drawn in
  // the session. UNIQUE treats null ScenarioIds as distinct, so it limits only scenario rows: one
  // row per scenario and replaced project. The empty fourth Demo step keeps the later steps at the
  // same positions as here.
  d.Full.CreateSteps = {
      ProjectsCreateStatement("quillon.Projects"),
      {"ALTER TABLE quillon.Projects",
       "  ADD COLUMN ScenarioId\t  INTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE,",
       "  ADD COLUMN ReplacesId\t  INTEGER;"},
      {"UPDATE quillon.Projects SET replacesid = prjid WHERE scenarioid ISNULL;"},
      {"ALTER TABLE quillon.Projects ALTER COLUMN replacesid SET DEFAULT "
       "currval(pg_get_serial_sequence('quillon.Projects', 'prjid'));"},
      {"ALTER TABLE quillon.Projects ADD CONSTRAINT unique_scenario_projects UNIQUE(ScenarioId, ReplacesId);"},
      {"ALTER TABLE quillon.Projects", "  ADD COLUMN IF NOT EXISTS DeputyAdministrators TEXT;"},
  };
  // The demo database has no ReplacesId default (NewItem stores it, see InsertPlanRow); its scenario
  // upsert needs a unique index where the full edition has the constraint.
  d.Demo.CreateSteps = {
      ProjectsCreateStatement("Projects"),
      {"ALTER TABLE Projects",
       "  ADD COLUMN ScenarioId\t  INTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE;",
       "ALTER TABLE Projects", "  ADD COLUMN ReplacesId\t  INTEGER;"},
      {"UPDATE Projects SET replacesid = prjid WHERE scenarioid ISNULL;"},
      {},
      {"CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_projects ON Projects (ScenarioId, ReplacesId);"},
      {"ALTER TABLE Projects", "  ADD COLUMN DeputyAdministrators TEXT;"},
  };

  // Must match the name in the creation steps and in the ON CONFLICT clause of the upsert.
  d.UniqueConstraint = "unique_scenario_projects";
  d.ClonedProjectColumn.clear();
  d.ScenarioFull.SelectPrefix = "SELECT * FROM quillon.Projects WHERE ScenarioId = ";
  // A scenario's first change to a project inserts a copy; a later one hits the constraint and
  // updates that copy. Values are bound twice, :P0 to :P13 for the insert and :P14 to :P27 for the
  // update, 28 in all.
  d.ScenarioFull.Upsert =
      "INSERT INTO quillon.Projects ( PrjName, Description,  Administrator,  Category,  PrjStatus,  Billable,  "
      "Visibility,  ModelView_Zoom,  ModelView_PanX,  ModelView_PanY,  LastModelUpdate,  LastInfoUpdate,  ScenarioId,  "
      "ReplacesId,  DeputyAdministrators  ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, "
      "current_timestamp, :P11, :P12, :P13)  ON CONFLICT ON CONSTRAINT unique_scenario_projects DO  UPDATE SET  "
      "PrjName = :P14, Description = :P15,  Administrator = :P16,  Category = :P17,  PrjStatus = :P18,  Billable = "
      ":P19,  Visibility = :P20,  ModelView_Zoom = :P21,  ModelView_PanX = :P22,  ModelView_PanY = :P23,  "
      "LastModelUpdate = :P24,  DeputyAdministrators = :P25,  LastInfoUpdate = current_timestamp  WHERE "
      "Projects.ReplacesId = :P26 AND Projects.ScenarioId = :P27;";
  // The 11 columns that open both halves of the upsert, as :P0 to :P10 and again as :P14 to :P24.
  // LastInfoUpdate is absent because the server stamps it.
  const std::vector<ProjectParam> data = {
      ProjectParam::Col("PrjName"),        ProjectParam::Col("Description"),    ProjectParam::Col("Administrator"),
      ProjectParam::Col("Category"),       ProjectParam::Col("PrjStatus"),      ProjectParam::Col("Billable"),
      ProjectParam::Col("Visibility"),     ProjectParam::Col("ModelView_Zoom"), ProjectParam::Col("ModelView_PanX"),
      ProjectParam::Col("ModelView_PanY"), ProjectParam::Col("LastModelUpdate")};
  d.UpsertParams = data;
  // Closes the insert half: scenario :P11, key :P12, deputies :P13.
  d.UpsertParams.insert(d.UpsertParams.end(),
                        {ProjectParam::Scenario(), ProjectParam::Key(), ProjectParam::Col("DeputyAdministrators")});
  d.UpsertParams.insert(d.UpsertParams.end(), data.begin(), data.end());
  // Closes the update half in a different order, since the SQL sets the deputies (:P25) before its
  // WHERE names the key (:P26) and the scenario (:P27).
  d.UpsertParams.insert(d.UpsertParams.end(),
                        {ProjectParam::Col("DeputyAdministrators"), ProjectParam::Key(), ProjectParam::Scenario()});
  d.ScenarioFull.DeleteCopyPrefix = "DELETE FROM quillon.Projects WHERE ScenarioID = ";
  d.ScenarioFull.DeleteCopyMiddle = " AND ReplacesID = ";
  d.ScenarioFull.RemoveShadowMiddle = " AND  ReplacesID = ";
  // The target scenario goes after the first part and the source scenario after the second.
  // ReplacesId <> PrjId picks only copies: a row with PrjId 57 and ReplacesId 42 is cloned, while
  // a project created inside the scenario, with 60 in both, is left out.
  d.ScenarioFull.CloneCopies = {
      "INSERT INTO quillon.Projects ( PrjName, Description,  Administrator,  DeputyAdministrators,  Category,  "
      "PrjStatus,  Billable,  Visibility,  ModelView_Zoom,  ModelView_PanX,  ModelView_PanY,  LastModelUpdate,  "
      "LastInfoUpdate,  ScenarioId,  ReplacesId  ) ( SELECT  PrjName, Description,  Administrator,  "
      "DeputyAdministrators,  Category,  PrjStatus,  Billable,  Visibility,  ModelView_Zoom,  ModelView_PanX,  "
      "ModelView_PanY,  LastModelUpdate,  LastInfoUpdate,  ",
      ",  ReplacesId  FROM quillon.Projects WHERE  ScenarioId = ",
      " AND ReplacesId <> PrjId );",
  };
  return d;
}

}  // namespace

TNorvaneProjectsData::TNorvaneProjectsData(db::Query& q) : TNorvanePlanTableData(q, ProjectsDescription()) {}

std::shared_ptr<INorvaneProjectsItem> TNorvaneProjectsData::NewItem(
    const std::shared_ptr<INorvanePersonsItem>& administrator, int32_t scenarioId) {
  // Administrator is NOT NULL in the table, so this returns before anything is inserted; callers
  // must expect a null result.
  if (!administrator) {
    LogPrint("TNorvaneProjectsData.NewItem without administrator: no project made", LogPrintLevel_Error);
    return nullptr;
  }
  // The first two return the new PrjId with the insert, without and with a scenario. The third, on
  // the unprefixed table, has no RETURNING clause.
  static const TNorvaneInsertStatements kInsert{
      "INSERT INTO quillon.Projects(Administrator) VALUES (:P1) RETURNING PrjId;",
      "INSERT INTO quillon.Projects(Administrator, ScenarioID) VALUES (:P1, :P2) RETURNING PrjId;",
      "INSERT INTO Projects(Administrator) VALUES (:P1);",
  };
  const int32_t personId = administrator->GetPersonID();
  const int32_t id = InsertPlanRow(kInsert, {db::Value(personId)}, scenarioId);
  std::shared_ptr<TNorvaneProjectsItem> row = AddRow(id);
  // The values NewItem gives are stored already: the row stays unchanged.
  row->SetAdministrator(personId);
  // Same value as the column default, which the insert relied on by naming no zoom.
  row->SetModelView_Zoom(1.0);
  row->SetScenarioId(scenarioId);
  // A new project replaces itself, even inside a scenario; this is how CloneCopies tells it from a
  // copy.
  row->SetReplacesId(id);
  // Has to come after the setters, so that storing the table does not write this row again.
  row->SetIsUpdated(false);
  return row;
}

// Matches the administrator only, not deputies, and has no ScenarioId condition, so the user's
// scenario rows are selected along with the main plan ones.
std::string TNorvaneProjectsData::GetExportUserDataSQL(int32_t user) const {
  return "SELECT administrator, prjname, description, prjstatus, lastinfoupdate, lastmodelupdate FROM " +
         Statements().QualifiedName + " WHERE administrator = " + std::to_string(user) + ";";
}

int32_t TNorvaneProjectsData::ReadProjectData(db::Query& q, int32_t prjId) {
  return ReadProjectRows(q, prjId);
}

std::string TNorvaneProjectsData::GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const {
  return ReassignResponsibilitiesSQL(fromUser, forProject, toUser);
}

}  // namespace quillon
