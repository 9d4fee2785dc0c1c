/*
 * Supplies the description of the ActGroups table (columns, accessors, cascade links and SQL for
 * the full and demo editions) that the inherited plan-table machinery works from. The constructor
 * hands that description to the base class once, so most reads, saves and scenario copies need no
 * code of their own here. Written out by hand are the creation of a group, which inserts in the
 * database first and then adds the row in memory, and the step of a scenario clone that corrects
 * parent references. Column lists, placeholders and parameter lists are matched by position, so a
 * new column has to be added to all of them in the same order.
 */
#include "model/plan/TNorvaneActGroupsData.h"

#include <utility>
#include <vector>

#include "core/LogPrint.h"
#include "model/plan/TNorvanePlanCloneIds.h"

namespace quillon {

// Explicit instantiation emits the member code of both templates for this row type in this
// translation unit.
template class TNorvaneTableData<TNorvaneActGroupsItem>;
template class TNorvanePlanTableData<TNorvaneActGroupsItem>;

namespace {

using Group = TNorvaneActGroupsItem;
using GroupColumns = TNorvaneColumns<Group>;
using GroupParam = TNorvaneScenarioParam<Group>;

// Builds the table in its first form, without ScenarioId and ReplacesId, which later create steps
// add. ParentId may be NULL, which is how a group directly under its project is stored. Deleting a
// project or a parent group also removes its groups in the database through ON DELETE CASCADE.
std::vector<std::string> GroupsCreateStatement(const std::string& table) {
  return {
      "CREATE TABLE IF NOT EXISTS " + table + "(",
      "\tActGrpId\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tPrjId\t\t\tINTEGER NOT NULL REFERENCES Projects (PrjId) ON DELETE CASCADE,",
      "\tParentId\t\tINTEGER REFERENCES ActGroups (ActGrpId) ON DELETE CASCADE,",
      "\tGrpName\t\t\tTEXT NOT NULL,",
      "\tDescription\t\tTEXT,",
      "\tPrefix\t\t\tTEXT,",
      "\tColour\t\t\tbigint,",
      "\tCovariation\t\tFLOAT DEFAULT 0.0,",
      "\tBillable\t\tBOOL DEFAULT FALSE",
      ");",
  };
}

TNorvanePlanTableDescription<Group> ActGroupsDescription() {
  TNorvanePlanTableDescription<Group> d;
  d.TableName = "ActGroups";
  d.ClassName = "TNorvaneActGroupsData";
  d.KeyColumn = "ActGrpId";
  d.Category = NWLC_STRUCTURAL;
  d.Privileges = {"", "SELECT, INSERT, UPDATE, DELETE", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"};
  // The order matches the placeholders of Full.Update: PrjId is :P0, Billable :P7, ScenarioId :P8
  // and ReplacesId :P9, while the key ActGrpId comes last as :P10.
  d.Columns = {
      GroupColumns::Integer("PrjId", &Group::SetPrjId, &Group::GetPrjId),
      GroupColumns::Reference("ParentId", &Group::SetParentId, &Group::GetParentId),
      GroupColumns::Text("GrpName", &Group::SetGrpName, &Group::GetGrpName),
      GroupColumns::MultiLineText("Description", &Group::SetDescription, &Group::GetDescription),
      GroupColumns::Text("Prefix", &Group::SetPrefix, &Group::GetPrefix),
      GroupColumns::LargeInt("Colour", &Group::SetColour, &Group::GetColour),
      GroupColumns::Float("Covariation", &Group::SetCovariation, &Group::GetCovariation),
      GroupColumns::Boolean("Billable", &Group::SetBillable, &Group::GetBillable),
      GroupColumns::Reference("ScenarioId", &Group::SetScenarioId, &Group::GetScenarioId),
      GroupColumns::ReplacesId("ReplacesId", &Group::SetReplacesId, &Group::GetReplacesId, &Group::GetScenarioId),
  };
  d.Id = &Group::GetActGrpId;
  d.ProjectId = &Group::GetPrjId;
  d.ScenarioId = &Group::GetScenarioId;
  d.ReplacesId = &Group::GetReplacesId;
  d.DeleteRule = TNorvaneDeleteRule::PlanRow;
  // The groups of a deleted project, and the direct sub-groups of a deleted group.
  d.CascadeLinks = {{"Projects", &Group::GetPrjId}, {"ActGroups", &Group::GetParentId}};

  d.Full.QualifiedName = "quillon.ActGroups";
  d.Full.Select = "SELECT * FROM quillon.ActGroups WHERE ScenarioId ISNULL;";
  // The project id goes between prefix and suffix, so project 7 gives "WHERE PrjId = 7 AND
  // ScenarioId ISNULL;". The suffix keeps scenario rows out of a main-plan read.
  d.Full.SelectProjectPrefix = "SELECT * FROM quillon.ActGroups WHERE PrjId = ";
  d.Full.SelectProjectSuffix = " AND ScenarioId ISNULL;";
  d.Full.Update =
      "UPDATE quillon.ActGroups SET PrjId = :P0, ParentId = :P1,  GrpName = :P2,  Description = :P3,  Prefix = :P4,  "
      "Colour = :P5,  Covariation = :P6,  Billable = :P7,  ScenarioId = :P8,  ReplacesId = :P9 WHERE ActGrpId = :P10;";
  d.Full.DeleteWhere = "DELETE FROM quillon.ActGroups WHERE ActGrpID = ";
  // Demo is derived at this point, so the statements set above carry over to it, while anything
  // assigned to Full further down does not. That is why the create steps are written separately
  // for each edition.
  d.Demo = d.Full.WithoutSchemaPrefix();

  // The order matters: the scenario columns must exist before ReplacesId is filled, and existing
  // main-plan rows get their own id there. The default then does the same for later inserts that
  // name no ReplacesId, taking the id just drawn from the key's sequence. Both editions have six
  // steps, with empty ones in Demo holding the positions of the Colour change and the default.
  d.Full.CreateSteps = {
      GroupsCreateStatement("quillon.ActGroups"),
      {"ALTER TABLE quillon.ActGroups", "  ALTER COLUMN Colour SET DATA TYPE bigint;"},
      {"ALTER TABLE quillon.ActGroups",
       "  ADD COLUMN ScenarioId\t  INTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE,",
       "  ADD COLUMN ReplacesId\t  INTEGER;"},
      {"UPDATE quillon.ActGroups SET replacesid = actgrpid WHERE scenarioid ISNULL;"},
      {"ALTER TABLE quillon.ActGroups ALTER COLUMN replacesid SET DEFAULT "
       "currval(pg_get_serial_sequence('quillon.ActGroups', 'actgrpid'));"},
      {"ALTER TABLE quillon.ActGroups ADD CONSTRAINT unique_scenario_groups UNIQUE(ScenarioId, ReplacesId);"},
  };
  // The demo database has no ReplacesId default (NewItem stores it, see InsertPlanRow); its scenario
  // upsert needs a unique index where the full edition has the constraint.
  d.Demo.CreateSteps = {
      GroupsCreateStatement("ActGroups"),
      {},
      {"ALTER TABLE ActGroups",
       "  ADD COLUMN ScenarioId\t  INTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE;",
       "ALTER TABLE ActGroups", "  ADD COLUMN ReplacesId\t  INTEGER;"},
      {"UPDATE ActGroups SET replacesid = actgrpid WHERE scenarioid ISNULL;"},
      {},
      {"CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_groups ON ActGroups (ScenarioId, ReplacesId);"},
  };

  // Must equal the constraint name in the last create step and in the upsert's ON CONFLICT clause.
  // Main-plan rows cannot collide under it, since their NULL ScenarioId values count as distinct.
  d.UniqueConstraint = "unique_scenario_groups";
  d.ScenarioFull.SelectPrefix = "SELECT * FROM quillon.ActGroups WHERE ScenarioId = ";
  d.ScenarioFull.Upsert =
      "INSERT INTO quillon.ActGroups ( PrjId, ParentId,  GrpName,  Description,  Prefix,  Colour,  Covariation,  "
      "Billable,  ScenarioId,  ReplacesId ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9)  ON CONFLICT ON "
      "CONSTRAINT unique_scenario_groups DO  UPDATE SET  PrjId = :P10, ParentId = :P11,  GrpName = :P12,  Description "
      "= :P13,  Prefix = :P14,  Colour = :P15,  Covariation = :P16,  Billable = :P17  WHERE ActGroups.ReplacesId = "
      ":P18 AND ActGroups.ScenarioId = :P19;";
  // The eight columns an upsert may overwrite. ScenarioId and ReplacesId are left out because they
  // identify the row in conflict and stay as they are.
  const std::vector<GroupParam> data = {GroupParam::Col("PrjId"),       GroupParam::Col("ParentId"),
                                        GroupParam::Col("GrpName"),     GroupParam::Col("Description"),
                                        GroupParam::Col("Prefix"),      GroupParam::Col("Colour"),
                                        GroupParam::Col("Covariation"), GroupParam::Col("Billable")};
  // Twenty parameters in placeholder order: the data for the insert (:P0 to :P7), scenario and key
  // (:P8, :P9), the data again for the update (:P10 to :P17), then key and scenario (:P18, :P19).
  // The last pair is in the reverse order of the first, following the WHERE clause.
  d.UpsertParams = data;
  d.UpsertParams.insert(d.UpsertParams.end(), {GroupParam::Scenario(), GroupParam::Key()});
  d.UpsertParams.insert(d.UpsertParams.end(), data.begin(), data.end());
  d.UpsertParams.insert(d.UpsertParams.end(), {GroupParam::Key(), GroupParam::Scenario()});
  d.ScenarioFull.DeleteCopyPrefix = "DELETE FROM quillon.ActGroups WHERE ScenarioID = ";
  d.ScenarioFull.DeleteCopyMiddle = " AND ReplacesID = ";
  d.ScenarioFull.RemoveShadowMiddle = " AND  ReplacesID = ";
  // The target scenario's id belongs between the first and second piece, the source's between the
  // second and third. The final condition copies only rows that stand for another row; a group
  // made inside the scenario has ReplacesId equal to its own ActGrpId and is left out, as its copy
  // needs a new id.
  d.ScenarioFull.CloneCopies = {
      "INSERT INTO quillon.ActGroups ( PrjId, ParentId,  GrpName,  Description,  Prefix,  Colour,  Covariation,  "
      "Billable,  ScenarioId,  ReplacesId ) ( SELECT  PrjId, ParentId,  GrpName,  Description,  Prefix,  Colour,  "
      "Covariation,  Billable,  ",
      ",  ReplacesId FROM quillon.ActGroups WHERE  ScenarioId = ",
      " AND ReplacesId <> ActGrpId );",
  };
  return d;
}

}  // namespace

TNorvaneActGroupsData::TNorvaneActGroupsData(db::Query& q) : TNorvanePlanTableData(q, ActGroupsDescription()) {}

// Returns nullptr without touching the database when the name is empty or the project is null.
// Without a parent the insert omits ParentId, so the column stays NULL while the row in memory
// holds 0.
std::shared_ptr<INorvaneActGroupsItem> TNorvaneActGroupsData::NewItem(
    const std::string& grpName, const std::shared_ptr<INorvaneProjectsItem>& project,
    const std::shared_ptr<INorvaneActGroupsItem>& parent, int32_t scenarioId) {
  if (grpName.empty() || !project) return nullptr;
  static const TNorvaneInsertStatements kWithParent{
      "INSERT INTO quillon.ActGroups(GrpName, PrjId, ParentId) VALUES (:P1, :P2, :P3) RETURNING ActGrpId;",
      "INSERT INTO quillon.ActGroups(GrpName, PrjId, ParentId, ScenarioID) VALUES (:P1, :P2, :P3, :P4) RETURNING "
      "ActGrpId;",
      "INSERT INTO ActGroups(GrpName, PrjId, ParentId) VALUES (:P1, :P2, :P3);",
  };
  static const TNorvaneInsertStatements kWithoutParent{
      "INSERT INTO quillon.ActGroups(GrpName, PrjId) VALUES (:P1, :P2) RETURNING ActGrpId;",
      "INSERT INTO quillon.ActGroups(GrpName, PrjId, ScenarioID) VALUES (:P1, :P2, :P3) RETURNING ActGrpId;",
      "INSERT INTO ActGroups(GrpName, PrjId) VALUES (:P1, :P2);",
  };
  const int32_t prjId = project->GetPrjID();
  const int32_t parentId = parent ? parent->GetActGrpId() : 0;
  // The values follow the placeholders :P1, :P2 and, with a parent, :P3. The scenario id is passed
  // separately and is the last placeholder of the scenario statements: :P4 with a parent, :P3
  // without.
  std::vector<db::Value> values{db::Value(grpName), db::Value(prjId)};
  if (parent) values.emplace_back(parentId);
  const int32_t id = InsertPlanRow(parent ? kWithParent : kWithoutParent, std::move(values), scenarioId);
  // The row is added only once the insert has delivered its id, so an insert that throws leaves no
  // row in memory.
  std::shared_ptr<TNorvaneActGroupsItem> row = AddRow(id);
  row->SetPrjId(prjId);
  row->SetGrpName(grpName);
  row->SetParentId(parentId);
  row->SetScenarioId(scenarioId);
  return row;
}

// Copies of groups made inside a scenario have new ids, yet their cloned children still carry the
// old ones as parent. If group 12 was cloned as 40, a child in the target scenario with parentid
// 12 has to point to 40. Does nothing unless both scenario ids are above 0.
void TNorvaneActGroupsData::CloneScenarioMoveClonedChildren(db::Query& q, int32_t sourceScenarioId,
                                                            int32_t targetScenarioId) {
  if (sourceScenarioId <= 0 || targetScenarioId <= 0) return;
  // The id pairs come from the shared registry under this table's name, so they must have been
  // recorded before this call; with none found there is nothing to repoint.
  const TNorvaneCloneIdMap ids = TNorvanePlanCloneIds::Shared().Find(q, GetTableName(), sourceScenarioId, targetScenarioId);
  if (ids.empty()) return;
  const std::string prefix(NorvaneSchemaPrefix(GetDialect()));
  // ActGroups is in the list itself because a cloned sub-group refers to its parent group through
  // the same column.
  for (const char* table : {"actgroups", "activities", "extactivity", "milestones", "discrisk"}) {
    const int64_t moved = NorvaneRepointClonedReferences(q, prefix + table, "parentid", targetScenarioId, ids);
    LogPrint("CloneScenarioMoveClonedChildren " + std::string(table) + " moved " + std::to_string(moved),
             LogPrintLevel_Verbose);
  }
}

int32_t TNorvaneActGroupsData::ReadProjectData(db::Query& q, int32_t prjId) {
  return ReadProjectRows(q, prjId);
}

}  // namespace quillon
