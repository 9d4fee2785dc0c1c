/*
 * Describes the Dependencies table to the shared plan-table base and adds what is special about a
 * row that links two elements. In memory each end is a type and one id; in the database it is a
 * type and four nullable id columns, of which at most one is filled, and the column helpers
 * translate between the two. The base takes its statements and bindings from the description built
 * in the constructor. On top of that, deletions of elements are passed on to their dependencies,
 * new rows are inserted, and after a scenario clone the ends are moved to the cloned elements.
 */
#include "model/plan/TNorvaneDependenciesData.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/data/NorvaneDataSQL.h"
#include "model/plan/TNorvanePlanCloneIds.h"

namespace quillon {

// Both levels are named because instantiating the derived template does not instantiate the
// members of its base template.
template class TNorvaneTableData<TNorvaneDependenciesItem>;
template class TNorvanePlanTableData<TNorvaneDependenciesItem>;

namespace {

using Dep = TNorvaneDependenciesItem;
using DepColumns = TNorvaneColumns<Dep>;
using DepParam = TNorvaneScenarioParam<Dep>;
using DepEndKind = TNorvaneDependencyEndKind;
using DepEnd = TNorvaneDependencyEnd;

// This and IdOf pick the accessor for an end, so that the code below is written once for source
// and target.
TNorvaneDependencyType TypeOf(const Dep& row, DepEnd end) {
  return end == DepEnd::Source ? row.GetSourceType() : row.GetTargetType();
}
int32_t IdOf(const Dep& row, DepEnd end) { return end == DepEnd::Source ? row.GetSourceId() : row.GetTargetId(); }

// Whether the end names the element of that kind and id.
bool EndNames(const Dep& row, DepEnd end, DepEndKind kind, int32_t id) {
  // The kind has to match as well as the id, because ids are unique only within their own table:
  // activity 7 and milestone 7 are different elements. A type that names no kind matches nothing.
  const std::optional<DepEndKind> endKind = NorvaneDependencyEndKind(TypeOf(row, end));
  return endKind && *endKind == kind && IdOf(row, end) == id;
}

// An id column of one end: the end's id when the end's type names that column and the id is above
// 0, else NULL of integer type. Not read: the end's read step reads the one column its type names.
TNorvaneColumn<Dep> EndIdColumn(DepEnd end, DepEndKind kind) {
  // Each end gets four of these. A source that is milestone 12 binds NULL, NULL, 12, NULL in the
  // order of the UPDATE, so changing the kind of an end also clears the column it used before.
  return DepColumns::BindOnly(
      std::string(NorvaneDependencyIdColumn(end, kind)), db::FieldType::Int32, [end, kind](const Dep& row, int32_t) {
        const std::optional<DepEndKind> endKind = NorvaneDependencyEndKind(TypeOf(row, end));
        const int32_t id = IdOf(row, end);
        // An id of 0 is bound as NULL because the column is a foreign key and a 0 would have to
        // name an existing row.
        return endKind && *endKind == kind && id > 0 ? db::Value(id) : db::Value::Null(db::FieldType::Int32);
      });
}

// SourceId or TargetId from the id column that the end's type (read before) names; a type that
// names no column (DEPENDENCY_NONE and values above it) reads as 0.
TNorvaneColumn<Dep> EndIdReadStep(DepEnd end) {
  // The name given here is no database column; it is the label by which ReadOrder places the step.
  return DepColumns::ReadStep(
      end == DepEnd::Source ? "SourceId" : "TargetId", [end](Dep& row, const db::Query& q, const TNorvaneReadOptions&) {
        const std::optional<DepEndKind> kind = NorvaneDependencyEndKind(TypeOf(row, end));
        // The type is taken from the row and not from the query, so the type column must already
        // have been applied.
        const int32_t id = kind ? q.FieldByName(NorvaneDependencyIdColumn(end, *kind)).AsInteger() : 0;
        if (end == DepEnd::Source) {
          row.SetSourceId(id);
        } else {
          row.SetTargetId(id);
        }
      });
}

// The columns of the scenario upsert and of the clone, in their order.
const std::vector<std::string>& ScenarioInsertColumns() {
  // The upsert text, its parameter list and the clone all walk this one list, so a change of order
  // here stays consistent among them. PrjId and ScenarioId must remain the first two, because the
  // clone writes these by position. Discrete risk stands before milestone here, the reverse of the
  // UPDATE.
  static const std::vector<std::string> kColumns = {
      "PrjId",          "ScenarioId",       "ReplacesId",        "SourceType",  "SourceActId",
      "SourceExtActId", "SourceDiscRiskId", "SourceMilestoneId", "TargetType",  "TargetActId",
      "TargetExtActId", "TargetDiscRiskId", "TargetMilestoneId", "SourceOffset", "TargetOffset"};
  return kColumns;
}

// The insert's columns without ScenarioId and ReplacesId: what the upsert's update part sets.
std::vector<std::string> ScenarioUpdateColumns() {
  std::vector<std::string> columns;
  for (const std::string& column : ScenarioInsertColumns()) {
    // These two are the conflict key, which is already equal in the row being updated. That leaves
    // 13 of the 15 columns.
    if (column != "ScenarioId" && column != "ReplacesId") columns.push_back(column);
  }
  return columns;
}

// Each text after a tab, separated by ", ".
std::string TabList(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += ", ";
    text += "\t" + item;
  }
  return text;
}

// Builds an insert that turns into an update when the scenario already holds a copy of the row.
// Parameters are numbered straight through: P0 to P14 for the insert, P15 to P27 for the update
// part, P28 for ReplacesId and P29 for ScenarioId. The description fills UpsertParams in exactly
// this sequence.
std::string ScenarioUpsert() {
  const std::vector<std::string>& insert = ScenarioInsertColumns();
  std::string values;
  for (size_t i = 0; i < insert.size(); ++i) values += (i == 0 ? ":P" : ", :P") + std::to_string(i);
  std::vector<std::string> sets;
  // Numbering goes on after the insert's parameters, so a value used in both parts is bound twice.
  size_t p = insert.size();
  for (const std::string& column : ScenarioUpdateColumns()) sets.push_back(column + " = :P" + std::to_string(p++));
  return "INSERT INTO quillon.Dependencies (" + TabList(insert) + "  ) VALUES (" + values +
         ")  ON CONFLICT ON CONSTRAINT unique_scenario_dep DO  UPDATE SET " + TabList(sets) + "  WHERE " +
         "Dependencies.ReplacesId = :P" + std::to_string(p) + " AND Dependencies.ScenarioId = :P" +
         std::to_string(p + 1) + ";";
}

// The first clone statement, cut where the target and the source scenario ids go.
TNorvaneCloneStatement CloneCopies() {
  std::vector<std::string> rest;
  for (const std::string& column : ScenarioInsertColumns()) {
    // Left out because the statement's head already selects PrjId and the target scenario id takes
    // the place of ScenarioId. The selected values then line up with the insert columns by
    // position.
    if (column != "PrjId" && column != "ScenarioId") rest.push_back(column);
  }
  // The last condition limits this to copies of other rows. A dependency created inside the
  // scenario carries its own id in ReplacesId and is not copied by this statement.
  return {"INSERT INTO quillon.Dependencies (" + TabList(ScenarioInsertColumns()) + "  ) ( SELECT \tPrjId, \t",
          ", " + TabList(rest) + "  FROM quillon.Dependencies WHERE  ScenarioId = ",
          " AND ReplacesId <> DependencyId );"};
}

// The column lines of the table: a tab, the name, alignment and the definition.
std::vector<std::string> DependenciesCreateLines(const std::string& table) {
  // The referenced tables must exist before this runs. Deleting the project, the scenario or the
  // element at either end deletes the row in the database; CascadeMarkDeleted does the same for
  // projects and elements in memory. ReplacesId has no foreign key, so the database does not
  // follow it.
  return {
      "CREATE TABLE IF NOT EXISTS " + table + "(",
      "\tDependencyId\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tPrjId\t\t\tINTEGER NOT NULL REFERENCES Projects (PrjId) ON DELETE CASCADE,",
      "\tScenarioId\t\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE,",
      "\tReplacesId\t\tINTEGER,",
      "\tSourceType\t\tINTEGER,",
      "\tSourceActId\t\tINTEGER REFERENCES Activities (ActId) ON DELETE CASCADE,",
      "\tSourceExtActId\t\tINTEGER REFERENCES ExtActivity (ExtActId) ON DELETE CASCADE,",
      "\tSourceDiscRiskId\tINTEGER REFERENCES DiscRisk (DiscRiskId) ON DELETE CASCADE,",
      "\tSourceMilestoneId\tINTEGER REFERENCES Milestones (MilestoneId) ON DELETE CASCADE,",
      "\tTargetType\t\tINTEGER,",
      "\tTargetActId\t\tINTEGER REFERENCES Activities (ActId) ON DELETE CASCADE,",
      "\tTargetExtActId\t\tINTEGER REFERENCES ExtActivity (ExtActId) ON DELETE CASCADE,",
      "\tTargetDiscRiskId\tINTEGER REFERENCES DiscRisk (DiscRiskId) ON DELETE CASCADE,",
      "\tTargetMilestoneId\tINTEGER REFERENCES Milestones (MilestoneId) ON DELETE CASCADE,",
      "\tSourceOffset\t\tFLOAT DEFAULT 0.0,",
      "\tTargetOffset\t\tFLOAT DEFAULT 0.0",
      ");",
  };
}

// Order matters in several places here: the columns against the UPDATE text, the read order
// against the end types, and the moment at which the demo statements are copied from the full
// ones.
TNorvanePlanTableDescription<Dep> DependenciesDescription() {
  TNorvanePlanTableDescription<Dep> d;
  d.TableName = "Dependencies";
  d.ClassName = "TNorvaneDependenciesData";
  d.KeyColumn = "DependencyId";
  d.Category = NWLC_STRUCTURAL;
  d.Privileges = {"", "SELECT, INSERT, UPDATE, DELETE", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"};

  // The UPDATE parameters P0 … in order (note the order of the id columns: activity, external
  // activity, milestone, discrete risk); the reads apply the read columns in ReadOrder.
  d.Columns = {
      DepColumns::Integer("PrjId", &Dep::SetPrjId, &Dep::GetPrjId),
      DepColumns::Reference("ScenarioId", &Dep::SetScenarioId, &Dep::GetScenarioId),
      // Written as the row's own id, whatever ReplacesID holds.
      DepColumns::Custom(
          "ReplacesId", db::FieldType::Int32,
          [](Dep& row, const db::Field& f, const TNorvaneReadOptions&) { row.SetReplacesID(f.AsInteger()); },
          [](const Dep&, int32_t id) { return db::Value(id); }),
      DepColumns::Enumeration("SourceType", &Dep::SetSourceType, &Dep::GetSourceType),
      EndIdColumn(DepEnd::Source, DepEndKind::Activity),
      EndIdColumn(DepEnd::Source, DepEndKind::ExtActivity),
      EndIdColumn(DepEnd::Source, DepEndKind::Milestone),
      EndIdColumn(DepEnd::Source, DepEndKind::DiscRisk),
      DepColumns::Enumeration("TargetType", &Dep::SetTargetType, &Dep::GetTargetType),
      EndIdColumn(DepEnd::Target, DepEndKind::Activity),
      EndIdColumn(DepEnd::Target, DepEndKind::ExtActivity),
      EndIdColumn(DepEnd::Target, DepEndKind::Milestone),
      EndIdColumn(DepEnd::Target, DepEndKind::DiscRisk),
      DepColumns::Float("SourceOffset", &Dep::SetSourceOffset, &Dep::GetSourceOffset),
      DepColumns::Float("TargetOffset", &Dep::SetTargetOffset, &Dep::GetTargetOffset),
      EndIdReadStep(DepEnd::Source),
      EndIdReadStep(DepEnd::Target),
  };
  // Both types come before SourceId and TargetId, whose steps use them to choose the column to
  // read. The eight single id columns are missing because they are only bound.
  d.ReadOrder = {"PrjId",    "ScenarioId", "ReplacesId",   "SourceType",  "TargetType",
                 "SourceId", "TargetId",   "SourceOffset", "TargetOffset"};
  d.Id = &Dep::GetDependencyId;
  d.ProjectId = &Dep::GetPrjId;
  d.ScenarioId = &Dep::GetScenarioId;
  d.ReplacesId = &Dep::GetReplacesID;
  d.DeleteRule = TNorvaneDeleteRule::PlanRow;

  d.Full.QualifiedName = "quillon.Dependencies";
  // A row without a scenario belongs to the main plan, so scenario copies stay out of these reads.
  d.Full.Select = "SELECT * FROM quillon.Dependencies WHERE ScenarioId ISNULL;";
  // The project id goes between prefix and suffix.
  d.Full.SelectProjectPrefix = "SELECT * FROM quillon.Dependencies WHERE PrjId = ";
  d.Full.SelectProjectSuffix = " AND ScenarioId ISNULL;";
  // P0 to P14 match d.Columns position by position, and P15 is the row's key. The two read steps
  // at the end of that list take no parameter. A column added or moved in one place has to be
  // added or moved in the other.
  d.Full.Update =
      "UPDATE quillon.Dependencies SET PrjId = :P0, ScenarioId = :P1,  ReplacesId = :P2, SourceType = :P3, "
      "SourceActId = :P4, SourceExtActId = :P5, SourceMilestoneId = :P6, SourceDiscRiskId = :P7, TargetType = :P8, "
      "TargetActId = :P9, TargetExtActId = :P10, TargetMilestoneId = :P11, TargetDiscRiskId = :P12, "
      "SourceOffset = :P13, TargetOffset = :P14 WHERE DependencyId = :P15;";
  d.Full.DeleteWhere = "DELETE FROM quillon.Dependencies WHERE DependencyId = ";
  // Copied at this point so that it has the statements above but no create steps, which differ
  // between the editions and are set for each below. A statement changed in d.Full after this line
  // does not reach d.Demo.
  d.Demo = d.Full.WithoutSchemaPrefix();

  // The steps build on each other: the table is created, main-plan rows get their own id as
  // ReplacesId, new rows get it by default through the id just drawn from the sequence, and then
  // the pair is made unique. Main-plan rows do not collide under that constraint, since PostgreSQL
  // treats NULL scenario ids as distinct.
  d.Full.CreateSteps = {
      DependenciesCreateLines("quillon.Dependencies"),
      {"UPDATE quillon.Dependencies SET replacesid = DependencyId WHERE scenarioid ISNULL;"},
      {"ALTER TABLE quillon.Dependencies ALTER COLUMN replacesid SET DEFAULT "
       "currval(pg_get_serial_sequence('quillon.Dependencies', 'dependencyid'));"},
      {"ALTER TABLE quillon.Dependencies ADD CONSTRAINT unique_scenario_dep UNIQUE(ScenarioId, ReplacesId);"},
  };
  // The empty third entry keeps the unique index at the same position as the constraint in the
  // full list.
  d.Demo.CreateSteps = {
      DependenciesCreateLines("Dependencies"),
      {"UPDATE Dependencies SET replacesid = DependencyId WHERE scenarioid ISNULL;"},
      // No column default in the demo edition: NewItem and the clone set ReplacesId themselves.
      {},
      // The conflict target of the demo's scenario upsert (the full edition's unique constraint).
      {"CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_dep ON Dependencies (ScenarioId, ReplacesId);"},
  };

  // --- Scenario copies ---
  d.UniqueConstraint = "unique_scenario_dep";
  d.ScenarioFull.SelectPrefix = "SELECT * FROM quillon.Dependencies WHERE ScenarioId = ";
  d.ScenarioFull.Upsert = ScenarioUpsert();
  d.ScenarioFull.DeleteCopyPrefix = "DELETE FROM quillon.Dependencies WHERE ScenarioID = ";
  d.ScenarioFull.CloneCopies = CloneCopies();
  // Produces one value for each placeholder of ScenarioUpsert, 30 in all, by walking the same
  // column lists.
  for (const std::string& column : ScenarioInsertColumns()) {
    if (column == "ScenarioId") {
      d.UpsertParams.push_back(DepParam::Scenario());
    } else if (column == "ReplacesId") {
      // The key of the row being saved becomes the copy's ReplacesId. Saving row 40 in scenario 3
      // inserts a copy with the pair (3, 40); saving it again meets that pair and updates the
      // copy.
      d.UpsertParams.push_back(DepParam::Key());
    } else {
      d.UpsertParams.push_back(DepParam::Col(column));
    }
  }
  // The columns of the update part, bound a second time under P15 to P27.
  for (const std::string& column : ScenarioUpdateColumns()) d.UpsertParams.push_back(DepParam::Col(column));
  // The key comes before the scenario, as in the WHERE part and unlike the insert list.
  d.UpsertParams.push_back(DepParam::Key());
  d.UpsertParams.push_back(DepParam::Scenario());
  return d;
}

// The kind of element whose rows a deleted row of that table is; none for other tables.
std::optional<DepEndKind> ElementKindOfTable(const std::string& tableName) {
  if (tableName == TNorvaneDependenciesData::kActivitiesTable) return DepEndKind::Activity;
  if (tableName == TNorvaneDependenciesData::kExtActivityTable) return DepEndKind::ExtActivity;
  if (tableName == TNorvaneDependenciesData::kDiscRiskTable) return DepEndKind::DiscRisk;
  if (tableName == TNorvaneDependenciesData::kMilestonesTable) return DepEndKind::Milestone;
  return std::nullopt;
}

}  // namespace

TNorvaneDependenciesData::TNorvaneDependenciesData(db::Query& q) : TNorvanePlanTableData(q, DependenciesDescription()) {}

// Marks the loaded dependencies that lose their project or an element at either end, matching what
// the database's cascades delete. Rows of other tables are ignored.
void TNorvaneDependenciesData::CascadeMarkDeleted(const std::shared_ptr<INorvaneCascadedItemInterface>& sourceItem,
                                                  const TOnDeleteCascadeCallback& onDeleteCascade) {
  if (!sourceItem) return;
  const int32_t id = sourceItem->GetPrimaryId();
  // Without this, a placeholder with id 0 would match ends that have a type but no element yet.
  if (id <= 0) return;
  const std::string table = sourceItem->GetTableName();
  const bool project = table == "Projects";
  const std::optional<DepEndKind> kind = ElementKindOfTable(table);
  if (!project && !kind) return;
  for (const auto& [key, row] : Items()) {
    // The kind is dereferenced only for non-projects, and the return above ensures it has a value
    // then. A row whose two ends both name the element is still marked and reported once.
    const bool hangs = project ? row->GetPrjId() == id
                               : EndNames(*row, DepEnd::Source, *kind, id) || EndNames(*row, DepEnd::Target, *kind, id);
    if (!hangs) continue;
    row->SetIsDeleted(true);
    // Passes the marked row on, so that whatever hangs on this dependency can be handled in turn.
    if (onDeleteCascade) onDeleteCascade(std::static_pointer_cast<INorvaneCascadedItemInterface>(row));
  }
}

// Links two elements of one project: checks them, inserts the row, then adds a matching row in
// memory. Refused input gives null and leaves database and memory as they were.
std::shared_ptr<INorvaneDependenciesItem> TNorvaneDependenciesData::NewItem(const TNorvaneDependencyElement& source,
                                                                            const TNorvaneDependencyElement& target,
                                                                            int32_t scenarioId) {
  // Presence is tested first, before either element is asked for its id or project.
  if (!source.IsPresent() || !target.IsPresent()) return nullptr;
  if (source.Id() <= 0 || target.Id() <= 0 || source.PrjId() <= 0) return nullptr;
  // With the source's project above 0, equality also covers the target's project.
  if (source.PrjId() != target.PrjId()) return nullptr;

  // In order: the full edition's insert for the main plan, the one with a scenario, and the demo
  // edition's, which returns no id. The offsets are not named, so they take the column default of
  // 0.0.
  static const TNorvaneInsertStatements kInsert{
      "INSERT INTO quillon.Dependencies(PrjId, SourceType, SourceActId, SourceExtActId, SourceMilestoneId, "
      "SourceDiscRiskId, TargetType, TargetActId, TargetExtActId, TargetMilestoneId, TargetDiscRiskId) VALUES (:P1, "
      ":SID, :S1, :S2, :S3, :S4, :TID, :T1, :T2, :T3, :T4) RETURNING DependencyId;",
      "INSERT INTO quillon.Dependencies(PrjId, SourceType, SourceActId, SourceExtActId, SourceMilestoneId, "
      "SourceDiscRiskId, TargetType, TargetActId, TargetExtActId, TargetMilestoneId, TargetDiscRiskId, ScenarioID) "
      "VALUES (:P1, :SID, :S1, :S2, :S3, :S4, :TID, :T1, :T2, :T3, :T4, :P11) RETURNING DependencyId;",
      "INSERT INTO Dependencies(PrjId, SourceType, SourceActId, SourceExtActId, SourceMilestoneId, SourceDiscRiskId, "
      "TargetType, TargetActId, TargetExtActId, TargetMilestoneId, TargetDiscRiskId) VALUES (:P1, :SID, :S1, :S2, "
      ":S3, :S4, :TID, :T1, :T2, :T3, :T4);",
  };
  // The id columns of an end in the INSERT's order: activity, external activity, milestone, risk.
  static constexpr std::array<DepEndKind, 4> kIdColumns = {DepEndKind::Activity, DepEndKind::ExtActivity,
                                                           DepEndKind::Milestone, DepEndKind::DiscRisk};
  // The stored type depends on the end as well as the kind, hence one function for each side.
  const TNorvaneDependencyType sourceType = NorvaneNewSourceType(source.Kind());
  const TNorvaneDependencyType targetType = NorvaneNewTargetType(target.Kind());
  // The values follow the placeholders: project, source type, four source ids, target type, four
  // target ids. Activity 5 to milestone 9 in project 2 gives 2, type, 5, NULL, NULL, NULL, type,
  // NULL, NULL, 9, NULL.
  std::vector<db::Value> values;
  values.emplace_back(source.PrjId());
  values.emplace_back(static_cast<int32_t>(sourceType));
  for (DepEndKind kind : kIdColumns) {
    values.push_back(kind == source.Kind() ? db::Value(source.Id()) : db::Value::Null(db::FieldType::Int32));
  }
  values.emplace_back(static_cast<int32_t>(targetType));
  for (DepEndKind kind : kIdColumns) {
    values.push_back(kind == target.Kind() ? db::Value(target.Id()) : db::Value::Null(db::FieldType::Int32));
  }
  const int32_t id = InsertPlanRow(kInsert, std::move(values), scenarioId);

  // Comes after the insert, so a failed insert that throws leaves no row in memory.
  std::shared_ptr<TNorvaneDependenciesItem> row = AddRow(id);
  // Stored in the fields directly, not through the setters, as the database already holds these
  // values.
  row->prjId_ = source.PrjId();
  row->sourceType_ = sourceType;
  row->targetType_ = targetType;
  row->sourceId_ = source.Id();
  row->targetId_ = target.Id();
  // Any scenario id not above 0 stands for the main plan and is kept as 0.
  row->scenarioId_ = scenarioId > 0 ? scenarioId : 0;
  // As the database row: its own id (the column default, or InsertPlanRow in the demo edition).
  row->replacesID_ = id;
  return row;
}

// Copied dependencies still name the elements of the source scenario. This moves both ends to the
// clones of those elements, which requires the id maps of the four element tables to be available
// by now.
void TNorvaneDependenciesData::AfterCloneScenario(db::Query& q, int32_t sourceScenarioId, int32_t targetScenarioId,
                                                  const TNorvaneCloneIdMap&) {
  struct TElementTable {
    const char* TableName;
    DepEndKind ElementKind;
  };
  // Pairs the table name under which a clone map is looked up with the kind that selects the id
  // column.
  static constexpr std::array<TElementTable, 4> kElementTables = {{{kActivitiesTable, DepEndKind::Activity},
                                                                   {kMilestonesTable, DepEndKind::Milestone},
                                                                   {kExtActivityTable, DepEndKind::ExtActivity},
                                                                   {kDiscRiskTable, DepEndKind::DiscRisk}}};
  const std::string& table = Statements().QualifiedName;
  for (const TElementTable& element : kElementTables) {
    const TNorvaneCloneIdMap ids =
        TNorvanePlanCloneIds::Shared().Find(q, element.TableName, sourceScenarioId, targetScenarioId);
    // An element can stand at either end, so each map is applied to two columns, eight in all.
    for (DepEnd end : {DepEnd::Source, DepEnd::Target}) {
      NorvaneRepointClonedReferences(q, table, std::string(NorvaneDependencyIdColumn(end, element.ElementKind)),
                                     targetScenarioId, ids);
    }
  }
}

int32_t TNorvaneDependenciesData::ReadProjectData(db::Query& q, int32_t prjId) {
  return ReadProjectRows(q, prjId);
}

}  // namespace quillon
