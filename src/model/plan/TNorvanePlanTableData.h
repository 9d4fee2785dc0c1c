#pragma once

// The shared base of the seven plan tables (projects, activity groups, activities, milestones,
// discrete risks, external activities, dependencies): the scenario copies of plan rows
// (INorvaneScenarioDataInterfacedItem) and the in-memory cascade (INorvaneCascadeDataInterface),
// written once on top of TNorvaneTableData (core/data/TNorvaneTableData.h).
//
// HOW A PLAN TABLE USES IT
//
//   class TNorvaneMilestonesData final : public TNorvanePlanTableData<TNorvaneMilestonesItem>,
//                                         public INorvaneProjectDataItem { ... };
//   TNorvaneMilestonesData::TNorvaneMilestonesData(db::Query& q)
//       : TNorvanePlanTableData(q, MilestonesDescription()) {}
//
// 1. The row class implements INorvaneCascadedItemInterface (GetTableName, GetPrimaryId,
//    IsShadowed, SetShadowed) next to its own row interface, and has ScenarioId and ReplacesId.
// 2. The description is a TNorvanePlanTableDescription<Row>: everything TNorvaneTableDescription
//    holds (columns, main statements, schema steps, Id/ProjectId/ScenarioId/ReplacesId getters,
//    CascadeLinks, DeleteRule = PlanRow) plus the scenario part:
//    - UniqueConstraint: "unique_scenario_milestone" (named by the upsert's ON CONFLICT);
//    - ScenarioFull: the full edition's texts, exactly as the table's own statements give them:
//        SelectPrefix        "SELECT * FROM quillon.Milestones WHERE ScenarioId = " (+ id + SelectSuffix ";")
//        Upsert              the INSERT … ON CONFLICT ON CONSTRAINT … DO UPDATE … statement
//        UpdateCalculated    the scenario UPDATE of the scheduler's columns (empty: no such save)
//        DeleteCopyPrefix    "DELETE FROM quillon.Milestones WHERE ScenarioID = "
//        DeleteCopyMiddle    " AND ReplacesID = "   (DeleteScenarioItem's copy path)
//        RemoveShadowMiddle  " AND ReplacesID = "   (RemoveScenarioShadow; some tables have two blanks)
//        CloneCopies         the first clone INSERT … SELECT, cut where the two ids go:
//                            Head + target id + Middle + source id + Tail, the Tail ending in
//                            " AND ReplacesId <> MilestoneId );"
//      ScenarioDemo is derived from it (see NorvaneScenarioStatementsForDemo); give SelectPrefix (with
//      SelectSuffix), Upsert, UpdateCalculated, DeleteCopyPrefix (with both middles) or CloneCopies
//      of ScenarioDemo only where the demo text differs in more than that.
//    - UpsertParams / UpdateCalculatedParams: one entry per parameter of the statement, in order:
//        P::Col("PrjId")   binds as the column of that name in Columns binds in UpdateSQL
//        P::Scenario()     the scenario id argument
//        P::Key()          the Items key of the row (the main-plan id for a shadowed row, the
//                          row's own id for one created inside the scenario) — this is what the
//                          upsert's ReplacesId and its conflict condition take
//        P::Custom(name, type, bind)   anything else
//      The constructor checks the counts against both dialects' statements.
//    - CalculatedFilter: which rows the scenario calculated save writes besides "not deleted and
//      (ScenarioId = the scenario or shadowed)", e.g. StatisticsValid; empty = all of those.
//    - ClonedProjectColumn: "PrjId" (the default) — after a clone, rows of the target scenario that
//      name a project created inside the source scenario are moved to its clone.
// 3. NewItem uses InsertPlanRow (not InsertRow): in the demo edition it then stores ScenarioId and
//    ReplacesId of the new row, which the demo database has no default for.
// 4. Per-table extras override the hooks (all default to nothing):
//    - AfterReadScenarioData(q, scenarioId): passes after the overlay (activity reports, …);
//    - OnScenarioRowRemoved(q, scenarioId, id): after DeleteScenarioItem and RemoveScenarioShadow
//      (the activities remove the activity's reports made in the scenario);
//    - AfterCloneScenario(q, source, target, createdIds): after both copies, with the mapping from
//      the ids of rows created inside the source scenario to their clones (also recorded in
//      TNorvanePlanCloneIds::Shared() for later tables: the dependencies re-point their ends with
//      NorvaneRepointClonedReferences);
//    - DeleteCreatedScenarioRow(q, row): how a row created inside the scenario is deleted (default:
//      TNorvaneTableData::DeleteItem).
// 5. CascadeMarkDeleted forwards to CascadeMarkRows over the description's CascadeLinks; a table
//    on which nothing hangs leaves CascadeLinks empty.
// 6. Demo schema: where the full edition adds the unique constraint (ScenarioId, ReplacesId), the
//    demo step adds "CREATE UNIQUE INDEX IF NOT EXISTS <constraint> ON <Table> (ScenarioId, ReplacesId);"
//    so that the demo upsert's "ON CONFLICT (ScenarioId, ReplacesId)" has its index.
//
// THE MODEL IN MEMORY
//
// One row object per main-plan id in Items. A scenario read lays a scenario copy over the object of
// its main-plan row (the object keeps its key, takes the copy's columns, ScenarioId and ReplacesId,
// and is flagged shadowed); a row created inside the scenario has an object of its own, with its
// ScenarioId and the shadow flag clear. The shadow flag is what tells the two kinds apart once a
// scenario read has given both the scenario's id:
// - created inside scenario S  <=>  not deleted, ScenarioId == S, not shadowed, and ReplacesId 0
//   (a new row in memory) or equal to its own id;
// - everything else is a main-plan row (shadowed or not yet).
// DeleteScenarioItem deletes a database row by its id only for a row created inside the scenario;
// for every other id it takes the copy path (removes the scenario's copy by ScenarioID and
// ReplacesID, reports shadowDelete, marks the main-plan row deleted in memory): the main-plan row
// is never deleted inside a scenario. ScenarioUpdateSQL leaves every main-plan row it writes
// shadowed and every row created inside the scenario unshadowed.
//
// Change marks follow TNorvanePendingSave.h: the scenario save clears them (and moves the shadow
// flags) only once its statement succeeded; the scenario calculated save leaves them alone. Both
// write scenario copies, so neither touches the rows' baselines, which stay those of the main-plan
// rows: applying the scenario (the registry re-points the rows and saves them into the main plan)
// then writes every column the scenario changed, positions included, and nothing else.
//
// Threads: as TNorvaneTableData. The scenario operations other than the reads and saves run on the
// main thread with the query they are given. Database failures pass on as db::DatabaseError.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/LogPrint.h"
#include "core/data/INorvaneDataInterface.h"
#include "core/data/TNorvaneTableData.h"
#include "core/data/TNorvaneTableDescription.h"
#include "core/db/Query.h"
#include "model/plan/TNorvanePlanCloneIds.h"

namespace quillon {

// One parameter of a scenario statement (see the top of this file).
template <class Row>
struct TNorvaneScenarioParam {
  enum class TKind : uint8_t { Column, Scenario, Key, Custom };
  using TBind = typename TNorvaneColumn<Row>::TBind;

  TKind Kind = TKind::Column;
  std::string Name;
  db::FieldType DeclaredType = db::FieldType::Unknown;
  TBind Bind;

  static TNorvaneScenarioParam Col(std::string column) { return {TKind::Column, std::move(column), {}, {}}; }
  static TNorvaneScenarioParam Scenario() { return {TKind::Scenario, "ScenarioId", db::FieldType::Int32, {}}; }
  static TNorvaneScenarioParam Key() { return {TKind::Key, "Key", db::FieldType::Int32, {}}; }
  static TNorvaneScenarioParam Custom(std::string name, db::FieldType declaredType, TBind bind) {
    return {TKind::Custom, std::move(name), declaredType, std::move(bind)};
  }
};

// A clone INSERT … SELECT: Head + target scenario id + Middle + source scenario id + Tail.
struct TNorvaneCloneStatement {
  std::string Head;
  std::string Middle;
  std::string Tail;

  bool IsEmpty() const { return Head.empty(); }
  std::string Text(int32_t sourceScenarioId, int32_t targetScenarioId) const {
    return Head + std::to_string(targetScenarioId) + Middle + std::to_string(sourceScenarioId) + Tail;
  }
};

// The scenario statements of one dialect (see the top of this file).
struct TNorvaneScenarioStatements {
  std::string SelectPrefix;
  std::string SelectSuffix = ";";
  std::string Upsert;
  std::string UpdateCalculated;
  std::string DeleteCopyPrefix;
  std::string DeleteCopyMiddle = " AND ReplacesID = ";
  std::string RemoveShadowMiddle = " AND ReplacesID = ";
  TNorvaneCloneStatement CloneCopies;
};

namespace plan_detail {

inline std::string ReplaceFirst(std::string text, std::string_view from, std::string_view to) {
  const size_t pos = text.find(from);
  if (pos != std::string::npos) text.replace(pos, from.size(), to);
  return text;
}

}  // namespace plan_detail

// The demo edition's form of the full edition's scenario statements: every "quillon." removed; the
// upsert's "ON CONFLICT ON CONSTRAINT <constraint>" (a PostgreSQL form) becomes
// "ON CONFLICT (ScenarioId, ReplacesId)", which the demo's unique index answers; the clone's
// parenthesised SELECT, which SQLite does not parse, loses its parentheses. Pure.
inline TNorvaneScenarioStatements NorvaneScenarioStatementsForDemo(const TNorvaneScenarioStatements& full,
                                                                   const std::string& constraintName) {
  using plan_detail::ReplaceFirst;
  TNorvaneScenarioStatements demo = full;
  demo.SelectPrefix = NorvaneWithoutSchemaPrefix(full.SelectPrefix);
  demo.SelectSuffix = NorvaneWithoutSchemaPrefix(full.SelectSuffix);
  demo.Upsert = ReplaceFirst(NorvaneWithoutSchemaPrefix(full.Upsert), "ON CONFLICT ON CONSTRAINT " + constraintName,
                             "ON CONFLICT (ScenarioId, ReplacesId)");
  demo.UpdateCalculated = NorvaneWithoutSchemaPrefix(full.UpdateCalculated);
  demo.DeleteCopyPrefix = NorvaneWithoutSchemaPrefix(full.DeleteCopyPrefix);
  demo.CloneCopies.Head = ReplaceFirst(NorvaneWithoutSchemaPrefix(full.CloneCopies.Head), "( SELECT", "SELECT");
  demo.CloneCopies.Middle = NorvaneWithoutSchemaPrefix(full.CloneCopies.Middle);
  std::string tail = NorvaneWithoutSchemaPrefix(full.CloneCopies.Tail);
  if (tail.size() >= 2 && tail.compare(tail.size() - 2, 2, ");") == 0) {
    tail.erase(tail.size() - 2);
    while (!tail.empty() && tail.back() == ' ') tail.pop_back();
    tail += ";";
  }
  demo.CloneCopies.Tail = std::move(tail);
  return demo;
}

template <class Row>
struct TNorvanePlanTableDescription : TNorvaneTableDescription<Row> {
  using TParam = TNorvaneScenarioParam<Row>;

  // The unique constraint on (ScenarioId, ReplacesId), named by the full upsert; the demo's index.
  std::string UniqueConstraint;
  TNorvaneScenarioStatements ScenarioFull;
  // Filled from ScenarioFull by the constructor where a field is left empty.
  TNorvaneScenarioStatements ScenarioDemo;
  std::vector<TParam> UpsertParams;
  std::vector<TParam> UpdateCalculatedParams;
  std::function<bool(const Row&)> CalculatedFilter;
  // The column naming the row's project. CloneScenario moves it, in the target scenario, from a
  // project created inside the source scenario to that project's clone (the projects table,
  // registered first, has recorded its mapping by then). Empty for the projects table itself.
  std::string ClonedProjectColumn = "PrjId";
};

template <class Row>
class TNorvanePlanTableData : public TNorvaneTableData<Row>,
                              public INorvaneScenarioDataInterfacedItem,
                              public INorvaneCascadeDataInterface {
  static_assert(TNorvaneTableData<Row>::kCascaded,
                "plan rows implement INorvaneCascadedItemInterface (shadow flag, table name, id)");

 public:
  using TBase = TNorvaneTableData<Row>;
  using TPlanDescription = TNorvanePlanTableDescription<Row>;
  using TParam = TNorvaneScenarioParam<Row>;
  using typename TBase::TColumn;
  using typename TBase::TRowInterface;

  // As TNorvaneTableData; also throws std::invalid_argument when the scenario part does not hold
  // together (ScenarioId/ReplacesId getters missing, statement parameters against the lists,
  // a Col() naming no bound column).
  TNorvanePlanTableData(db::Query& q, TPlanDescription description)
      : TBase(q, static_cast<const TNorvaneTableDescription<Row>&>(description)),
        uniqueConstraint_(std::move(description.UniqueConstraint)),
        scenarioFull_(std::move(description.ScenarioFull)),
        scenarioDemo_(std::move(description.ScenarioDemo)),
        upsertParamList_(std::move(description.UpsertParams)),
        calculatedParamList_(std::move(description.UpdateCalculatedParams)),
        calculatedFilter_(std::move(description.CalculatedFilter)),
        clonedProjectColumn_(std::move(description.ClonedProjectColumn)) {
    PrepareScenario();
  }
  ~TNorvanePlanTableData() override;

  // --- INorvaneCascadeDataInterface ---

  void CascadeMarkDeleted(const std::shared_ptr<INorvaneCascadedItemInterface>& sourceItem,
                          const TOnDeleteCascadeCallback& onDeleteCascade) override {
    this->CascadeMarkRows(sourceItem, onDeleteCascade);
  }

  // --- INorvaneScenarioDataInterfacedItem ---

  // Opens SelectPrefix + scenarioId + SelectSuffix; nothing is marked deleted beforehand. Per
  // result row with key K and ReplacesId R (NULL reads as 0): the object under R, or, when there is
  // none and K equals R (a row created inside the scenario), a new object under K; otherwise (the
  // copy of a main-plan row that is not loaded) the result row is skipped. The object is undeleted,
  // shadowed when K differs from R, given the read columns in read order with multi-line texts as
  // stored, and unmarked; a copy keeps the baseline of its main-plan row, a row created inside the
  // scenario has none (TNorvaneTableData.h). Then AfterReadScenarioData. Returns the number of result rows applied; a
  // scenario not above 0 reads nothing and returns 0.
  int32_t ReadScenarioData(db::Query& q, int32_t scenarioId) override {
    if (scenarioId <= 0) return 0;
    const TNorvaneScenarioStatements& statements = ScenarioStatements();
    q.SetSQL(statements.SelectPrefix + std::to_string(scenarioId) + statements.SelectSuffix);
    q.Open();
    typename TBase::TRecordReader reader(*this, q);
    TNorvaneReadOptions options;
    options.ReplaceLineSeparators = false;
    int32_t count = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      const int32_t key = reader.Key();
      const int32_t replacesId = q.FieldByName("ReplacesId").AsInteger();
      std::shared_ptr<Row> row = this->FindItem(replacesId);
      if (!row) {
        if (key != replacesId) continue;
        row = this->FindOrCreateRow(key);
      }
      row->SetIsDeleted(false);
      row->SetShadowed(key != replacesId);
      reader.Apply(*row, options);
      row->SetIsUpdated(false);
      // A copy keeps the main-plan row's baseline, so that applying the scenario writes what the
      // scenario changed; a row created inside the scenario has no main-plan row to compare with.
      if (key == replacesId) row->Baseline().Forget();
      ++count;
    }
    AfterReadScenarioData(q, scenarioId);
    return count;
  }

  // Writes every changed row that is not deleted as an insert-or-update of its scenario row, with
  // the upsert and UpsertParams, one array statement; logs "Scenario Update <Table> ID:" and the key
  // per row. Once the statement succeeded (TNorvanePendingSave.h) each written row is unmarked and
  // its shadow flag set, unless it was created inside this scenario (then cleared). Nothing happens
  // without a changed row, and for a scenario not above 0 (the upsert would then insert second
  // main-plan rows: ScenarioId NULL never conflicts), which is logged.
  TNorvanePendingSave ScenarioUpdateSQL(db::Query& q, bool doExecute, int32_t scenarioId) override {
    std::vector<typename TBase::TRowRef> rows;
    for (const auto& [id, row] : this->Items()) {
      if (!row->GetIsDeleted() && row->GetIsUpdated()) rows.push_back({id, row});
    }
    if (rows.empty()) return {};
    const std::string& table = this->Description().TableName;
    if (scenarioId <= 0) {
      LogPrint("Scenario Update " + table + " refused: no scenario", LogPrintLevel_Error);
      return {};
    }
    TNorvanePendingSave pending = FillScenarioUpsert(q, rows, scenarioId);
    if (!doExecute) return pending;
    LogPrint("Scenario Update Execute " + table, LogPrintLevel_Verbose);
    q.Execute();
    pending.Confirm();
    LogPrint("Scenario Update Done " + table, LogPrintLevel_Verbose);
    return {};
  }

  // Fills q with the scenario upsert of the one row id, as ScenarioUpdateSQL writes a changed row,
  // without running it: for a caller that runs q inside a transaction of its own together with
  // other statements, and confirms the returned object (marks cleared, shadow flag set) only once
  // that transaction committed. Nothing (an empty object, q untouched) for an id not in Items, a
  // deleted row or a scenario not above 0.
  TNorvanePendingSave FillScenarioUpsertOfRow(db::Query& q, int32_t id, int32_t scenarioId) {
    const std::shared_ptr<Row> row = this->FindItem(id);
    if (!row || row->GetIsDeleted() || scenarioId <= 0) return {};
    return FillScenarioUpsert(q, {{id, row}}, scenarioId);
  }

  // The scheduler's columns of the scenario's rows: every row not deleted whose ScenarioId is the
  // scenario or that is shadowed, and that CalculatedFilter accepts, with UpdateCalculated and
  // UpdateCalculatedParams; logs "Scenario Update Calculated <Table> ID:" and the key. Change marks
  // are left alone (pending edits stay to be saved). Nothing happens for tables without the
  // statement, without such a row, or for a scenario not above 0.
  TNorvanePendingSave ScenarioUpdateCalculatedSQL(db::Query& q, bool doExecute, int32_t scenarioId) override {
    const std::string& sql = ScenarioStatements().UpdateCalculated;
    if (sql.empty() || scenarioId <= 0) return {};
    const auto& description = this->Description();
    std::vector<typename TBase::TRowRef> rows;
    for (const auto& [id, row] : this->Items()) {
      if (row->GetIsDeleted()) continue;
      if (description.ScenarioId(*row) != scenarioId && !row->IsShadowed()) continue;
      if (calculatedFilter_ && !calculatedFilter_(*row)) continue;
      rows.push_back({id, row});
    }
    if (rows.empty()) return {};
    const TBoundParams params = BindParams(calculatedParams_, scenarioId);
    return this->WriteRows(q, doExecute, sql, params.Pointers, rows,
                           "Scenario Update Calculated " + description.TableName + " ID:",
                           TNorvaneChangeMarksOnWrite::Keep, {}, TNorvaneWriteTarget::ScenarioCopies);
  }

  // Deletes row itemId inside scenario scenarioId. A row created inside the scenario (see the top
  // of this file) is deleted by DeleteCreatedScenarioRow and its result returned. Any other id is a
  // main-plan row: shadowDelete is set, the scenario's copy of it is deleted ("DeleteCopyPrefix S
  // DeleteCopyMiddle I;"), the result is whether a row went, and the object under itemId, when
  // present, is marked deleted and unshadowed; the main-plan row stays in the database. Then
  // OnScenarioRowRemoved. Ids not above 0: false, nothing done.
  bool DeleteScenarioItem(db::Query& q, int32_t scenarioId, int32_t itemId, bool& shadowDelete) override {
    shadowDelete = false;
    if (scenarioId <= 0 || itemId <= 0) return false;
    const std::shared_ptr<Row> row = this->FindItem(itemId);
    bool result = false;
    if (row && !row->GetIsDeleted() && IsCreatedInScenario(*row, scenarioId)) {
      result = DeleteCreatedScenarioRow(q, row);
    } else {
      shadowDelete = true;
      const TNorvaneScenarioStatements& statements = ScenarioStatements();
      q.ExecSQL(statements.DeleteCopyPrefix + std::to_string(scenarioId) + statements.DeleteCopyMiddle +
                std::to_string(itemId) + ";");
      result = q.RowsAffected() > 0;
      if (row) {
        row->SetIsDeleted(true);
        row->SetShadowed(false);
      }
    }
    OnScenarioRowRemoved(q, scenarioId, itemId);
    return result;
  }

  // Deletes the scenario's copy of main-plan row shadowedItemId ("DeleteCopyPrefix S
  // RemoveShadowMiddle R;"); true when a row went. Then OnScenarioRowRemoved. Memory is not
  // touched (the caller reloads). Ids not above 0: false, nothing done.
  bool RemoveScenarioShadow(db::Query& q, int32_t scenarioId, int32_t shadowedItemId) override {
    if (scenarioId <= 0 || shadowedItemId <= 0) return false;
    const TNorvaneScenarioStatements& statements = ScenarioStatements();
    q.ExecSQL(statements.DeleteCopyPrefix + std::to_string(scenarioId) + statements.RemoveShadowMiddle +
              std::to_string(shadowedItemId) + ";");
    const bool result = q.RowsAffected() > 0;
    OnScenarioRowRemoved(q, scenarioId, shadowedItemId);
    return result;
  }

  // Copies scenario source into scenario target, in the database only:
  // 1. CloneCopies: the copies of main-plan rows, keeping their ReplacesId;
  // 2. CloneCreatedText: the rows created inside the source scenario, as new rows that hold, for
  //    the moment, the id of their source row in ReplacesId;
  // 3. CloneMappingSQL reads those pairs (new id, source id) into the mapping;
  // 4. CloneFinishSQL gives each new row its own id as ReplacesId, as a row created inside the
  //    target scenario has.
  // The mapping is recorded in TNorvanePlanCloneIds::Shared() under GetTableName. Then the target
  // scenario's rows that name a project created inside the source scenario are moved to its clone
  // (ClonedProjectColumn, with the mapping of "Projects"), and AfterCloneScenario runs. Ids not
  // above 0, or the same scenario twice: nothing done.
  void CloneScenario(db::Query& q, int32_t sourceScenarioId, int32_t targetScenarioId) override {
    if (sourceScenarioId <= 0 || targetScenarioId <= 0 || sourceScenarioId == targetScenarioId) return;
    const TNorvaneScenarioStatements& statements = ScenarioStatements();
    q.ExecSQL(statements.CloneCopies.Text(sourceScenarioId, targetScenarioId));
    q.ExecSQL(CloneCreatedText(sourceScenarioId, targetScenarioId));
    TNorvaneCloneIdMap ids;
    q.OpenSQL(CloneMappingSQL(sourceScenarioId, targetScenarioId));
    for (q.First(); !q.Eof(); q.Next()) ids[q.FieldByName("OldId").AsInteger()] = q.FieldByName("NewId").AsInteger();
    if (!ids.empty()) q.ExecSQL(CloneFinishSQL(sourceScenarioId, targetScenarioId));
    TNorvanePlanCloneIds& store = TNorvanePlanCloneIds::Shared();
    store.Record(q, this->GetTableName(), sourceScenarioId, targetScenarioId, ids);
    if (!clonedProjectColumn_.empty()) {
      NorvaneRepointClonedReferences(q, this->Statements().QualifiedName, clonedProjectColumn_, targetScenarioId,
                                     store.Find(q, "Projects", sourceScenarioId, targetScenarioId));
    }
    AfterCloneScenario(q, sourceScenarioId, targetScenarioId, ids);
  }

  // --- The statements, for tests and for the tables' own operations ---

  const TNorvaneScenarioStatements& ScenarioStatements() const {
    return this->GetDialect() == db::Dialect::PostgreSQL ? scenarioFull_ : scenarioDemo_;
  }
  // The second clone statement: CloneCopies with the Tail's "<>" turned into "=", so it selects the
  // rows created inside the source scenario and stores the source row's id in ReplacesId.
  std::string CloneCreatedText(int32_t sourceScenarioId, int32_t targetScenarioId) const {
    TNorvaneCloneStatement created = ScenarioStatements().CloneCopies;
    created.Tail = plan_detail::ReplaceFirst(created.Tail, "<>", "=");
    return created.Text(sourceScenarioId, targetScenarioId);
  }
  // "SELECT <Key> AS NewId, ReplacesId AS OldId FROM <Table> WHERE ScenarioId = T AND ReplacesId IN
  // (<created rows of S>);"
  std::string CloneMappingSQL(int32_t sourceScenarioId, int32_t targetScenarioId) const {
    const std::string& key = this->Description().KeyColumn;
    return "SELECT " + key + " AS NewId, ReplacesId AS OldId FROM " + this->Statements().QualifiedName +
           " WHERE ScenarioId = " + std::to_string(targetScenarioId) + " AND ReplacesId IN (" +
           CreatedRowsOf(sourceScenarioId) + ");";
  }
  // "UPDATE <Table> SET ReplacesId = <Key> WHERE ScenarioId = T AND ReplacesId IN (<created rows of S>);"
  std::string CloneFinishSQL(int32_t sourceScenarioId, int32_t targetScenarioId) const {
    const std::string& key = this->Description().KeyColumn;
    return "UPDATE " + this->Statements().QualifiedName + " SET ReplacesId = " + key +
           " WHERE ScenarioId = " + std::to_string(targetScenarioId) + " AND ReplacesId IN (" +
           CreatedRowsOf(sourceScenarioId) + ");";
  }
  const std::string& UniqueConstraint() const { return uniqueConstraint_; }

  // Whether the row is one created inside scenario scenarioId (see the top of this file).
  bool IsCreatedInScenario(const Row& row, int32_t scenarioId) const {
    const auto& description = this->Description();
    if (scenarioId <= 0 || row.IsShadowed() || description.ScenarioId(row) != scenarioId) return false;
    const int32_t replacesId = description.ReplacesId(row);
    return replacesId == 0 || replacesId == description.Id(row);
  }

 protected:
  // Fills q with the scenario upsert of rows (not run); the returned object clears their marks and
  // sets each one's shadow flag, unless it was created inside the scenario (then cleared).
  TNorvanePendingSave FillScenarioUpsert(db::Query& q, const std::vector<typename TBase::TRowRef>& rows,
                                         int32_t scenarioId) {
    auto createdInside = std::make_shared<std::map<const Row*, bool>>();
    for (const auto& ref : rows) (*createdInside)[ref.Item.get()] = IsCreatedInScenario(*ref.Item, scenarioId);
    const TBoundParams params = BindParams(upsertParams_, scenarioId);
    return this->WriteRows(
        q, false, ScenarioStatements().Upsert, params.Pointers, rows,
        "Scenario Update " + this->Description().TableName + " ID:", TNorvaneChangeMarksOnWrite::Clear,
        [createdInside](Row& row) {
          const auto it = createdInside->find(&row);
          row.SetShadowed(it == createdInside->end() || !it->second);
        },
        TNorvaneWriteTarget::ScenarioCopies);
  }

  // --- Hooks (see the top of this file) ---
  virtual void AfterReadScenarioData(db::Query&, int32_t) {}
  virtual void OnScenarioRowRemoved(db::Query&, int32_t, int32_t) {}
  virtual void AfterCloneScenario(db::Query&, int32_t, int32_t, const TNorvaneCloneIdMap&) {}
  virtual bool DeleteCreatedScenarioRow(db::Query& q, const std::shared_ptr<Row>& row) {
    return TBase::DeleteItem(row, &q);
  }

  // NewItem's insert for a plan row: InsertRow, then, in the demo edition (whose NewItem has no
  // scenario variant and whose table has no ReplacesId default),
  // "UPDATE <Table> SET ScenarioId = :P0, ReplacesId = <Key> WHERE <Key> = :P1;" with the scenario
  // (NULL when not above 0) and the new id, so that a row created inside a scenario is stored as one
  // and every row holds its own id in ReplacesId. Returns the new id. Throws db::DatabaseError.
  int32_t InsertPlanRow(const TNorvaneInsertStatements& statements, std::vector<db::Value> values, int32_t scenarioId) {
    const int32_t id = this->InsertRow(statements, std::move(values), scenarioId);
    if (this->GetDialect() == db::Dialect::SQLite) {
      db::Query& q = this->Q();
      const std::string& key = this->Description().KeyColumn;
      q.SetSQL("UPDATE " + this->Statements().QualifiedName + " SET ScenarioId = :P0, ReplacesId = " + key +
               " WHERE " + key + " = :P1;");
      q.SetParamType(0, db::FieldType::Int32);
      if (scenarioId > 0) q.SetParam(0, db::Value(scenarioId));
      q.SetParam(1, db::Value(id));
      q.Execute();
    }
    return id;
  }

 private:
  // Parameter binders of one call: pointers into the description's columns and into owned columns
  // for the scenario argument and the custom binders.
  struct TBoundParams {
    std::vector<TColumn> Owned;
    std::vector<const TColumn*> Pointers;
  };

  // One resolved parameter: a description column, or a binder of its own (Scenario is filled per call).
  struct TResolvedParam {
    typename TParam::TKind Kind;
    const TColumn* Column = nullptr;
    TColumn Own;
  };

  TBoundParams BindParams(const std::vector<TResolvedParam>& list, int32_t scenarioId) const {
    TBoundParams bound;
    bound.Owned.reserve(list.size());
    bound.Pointers.reserve(list.size());
    for (const TResolvedParam& param : list) {
      if (param.Kind == TParam::TKind::Scenario) {
        TColumn column = param.Own;
        column.Bind = [scenarioId](const Row&, int32_t) { return db::Value(scenarioId); };
        bound.Owned.push_back(std::move(column));
      }
    }
    size_t owned = 0;
    for (const TResolvedParam& param : list) {
      switch (param.Kind) {
        case TParam::TKind::Column:
          bound.Pointers.push_back(param.Column);
          break;
        case TParam::TKind::Key:
          bound.Pointers.push_back(this->KeyParam());
          break;
        case TParam::TKind::Scenario:
          bound.Pointers.push_back(&bound.Owned[owned++]);
          break;
        case TParam::TKind::Custom:
          bound.Pointers.push_back(&param.Own);
          break;
      }
    }
    return bound;
  }

  std::string CreatedRowsOf(int32_t sourceScenarioId) const {
    const std::string& key = this->Description().KeyColumn;
    return "SELECT " + key + " FROM " + this->Statements().QualifiedName + " WHERE ScenarioId = " +
           std::to_string(sourceScenarioId) + " AND ReplacesId = " + key;
  }

  void PrepareScenario() {
    const auto& description = this->Description();
    const std::string& table = description.TableName;
    auto fail = [&table](const std::string& what) { throw std::invalid_argument(table + ": " + what); };
    if (!description.ScenarioId || !description.ReplacesId) fail("plan tables need the ScenarioId and ReplacesId getters");
    if (scenarioFull_.SelectPrefix.empty() || scenarioFull_.Upsert.empty() || scenarioFull_.DeleteCopyPrefix.empty() ||
        scenarioFull_.CloneCopies.IsEmpty()) {
      fail("scenario select, upsert, copy delete and clone statements are required");
    }
    if (scenarioFull_.CloneCopies.Tail.find("<>") == std::string::npos) {
      fail("the clone Tail must select the copies with \"<>\"");
    }
    // The demo statements: derived from the full ones, except the fields the table gave itself.
    TNorvaneScenarioStatements demo = NorvaneScenarioStatementsForDemo(scenarioFull_, uniqueConstraint_);
    const TNorvaneScenarioStatements& given = scenarioDemo_;
    if (!given.SelectPrefix.empty()) {
      demo.SelectPrefix = given.SelectPrefix;
      demo.SelectSuffix = given.SelectSuffix;
    }
    if (!given.Upsert.empty()) demo.Upsert = given.Upsert;
    if (!given.UpdateCalculated.empty()) demo.UpdateCalculated = given.UpdateCalculated;
    if (!given.DeleteCopyPrefix.empty()) {
      demo.DeleteCopyPrefix = given.DeleteCopyPrefix;
      demo.DeleteCopyMiddle = given.DeleteCopyMiddle;
      demo.RemoveShadowMiddle = given.RemoveShadowMiddle;
    }
    if (!given.CloneCopies.IsEmpty()) demo.CloneCopies = given.CloneCopies;
    scenarioDemo_ = std::move(demo);

    upsertParams_ = Resolve(upsertParamList_, fail);
    calculatedParams_ = Resolve(calculatedParamList_, fail);
    CheckCount(scenarioFull_.Upsert, db::Dialect::PostgreSQL, upsertParams_.size(), "scenario upsert", fail);
    CheckCount(scenarioDemo_.Upsert, db::Dialect::SQLite, upsertParams_.size(), "demo scenario upsert", fail);
    if (!scenarioFull_.UpdateCalculated.empty()) {
      CheckCount(scenarioFull_.UpdateCalculated, db::Dialect::PostgreSQL, calculatedParams_.size(),
                 "scenario calculated UPDATE", fail);
      CheckCount(scenarioDemo_.UpdateCalculated, db::Dialect::SQLite, calculatedParams_.size(),
                 "demo scenario calculated UPDATE", fail);
    }
  }

  template <class Fail>
  std::vector<TResolvedParam> Resolve(const std::vector<TParam>& list, const Fail& fail) const {
    std::vector<TResolvedParam> resolved;
    resolved.reserve(list.size());
    for (const TParam& param : list) {
      TResolvedParam r{param.Kind, nullptr, {}};
      switch (param.Kind) {
        case TParam::TKind::Column:
          for (const TColumn& column : this->Description().Columns) {
            if (column.IsBound() && NorvaneSameName(column.Name, param.Name)) r.Column = &column;
          }
          if (r.Column == nullptr) fail("scenario parameter \"" + param.Name + "\" names no bound column");
          break;
        case TParam::TKind::Key:
          break;
        case TParam::TKind::Scenario:
          r.Own.Name = param.Name;
          r.Own.DeclaredType = db::FieldType::Int32;
          break;
        case TParam::TKind::Custom:
          if (!param.Bind) fail("custom scenario parameter \"" + param.Name + "\" has no binder");
          r.Own.Name = param.Name;
          r.Own.DeclaredType = param.DeclaredType;
          r.Own.Bind = param.Bind;
          break;
      }
      resolved.push_back(std::move(r));
    }
    return resolved;
  }

  template <class Fail>
  static void CheckCount(const std::string& sql, db::Dialect dialect, size_t bound, const char* which,
                         const Fail& fail) {
    const size_t count = db::ParseNamedParameters(sql, dialect).paramNames.size();
    if (count != bound) {
      fail(std::string(which) + " has " + std::to_string(count) + " parameters, " + std::to_string(bound) +
           " are listed");
    }
  }

  std::string uniqueConstraint_;
  TNorvaneScenarioStatements scenarioFull_;
  TNorvaneScenarioStatements scenarioDemo_;
  std::vector<TParam> upsertParamList_;
  std::vector<TParam> calculatedParamList_;
  std::function<bool(const Row&)> calculatedFilter_;
  std::string clonedProjectColumn_;
  // Resolved once by PrepareScenario; point into the base's description, which never changes.
  std::vector<TResolvedParam> upsertParams_;
  std::vector<TResolvedParam> calculatedParams_;
};

// Out of line: see ~TNorvaneTableData.
template <class Row>
TNorvanePlanTableData<Row>::~TNorvanePlanTableData() = default;

}  // namespace quillon
