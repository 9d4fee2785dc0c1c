#pragma once

// The machinery every table object shares, written once: the rows in memory (Items), reading,
// the array UPDATE of what this workstation changed, inserting with the database's id, deleting,
// the in-memory cascade, the schema steps and the reassignment statement, all driven by the
// table's TNorvaneTableDescription.
//
// The save contract: a save writes only what this workstation changed. Every row keeps the values
// of its bound columns as it last read or wrote them (its baseline, TNorvaneRowBaseline.h), taken
// by ReadRows and advanced by every successful write of the row's own database row. UpdateSQL
// compares each marked row with its baseline and writes only the columns that differ, so another
// workstation's change to a column this one did not touch survives. A store of calculated values
// (UpdateChangedOfSQL) writes those of its columns that differ from the baseline in the same way,
// so a copy read before another workstation's scheduler run never undoes that run; it advances
// their baseline and clears the marks only of rows with nothing else left to write. Writes to scenario copies leave the baseline
// alone: it stays that of the main-plan row, so applying a scenario writes every column the
// scenario changed. Where both workstations changed the same column, the later save wins.
//
// A table object derives from TNorvaneTableData<its row class>, hands its description to the
// constructor, adds the capability interfaces its table supports (INorvaneDataInterface.h) with
// one-line forwards to the protected helpers here, and writes its own NewItem with InsertRow and
// AddRow. Rows are never removed from Items: a deleted row, or one a read no longer finds, stays
// marked deleted, so references held elsewhere stay valid.
//
// Threads: no locks (see INorvaneDataInterface.h). Items is changed by the thread that runs an
// operation of this object: a worker of the data module during a load or save while the main
// thread waits, the main thread otherwise.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/LogPrint.h"
#include "core/data/INorvaneDataInterface.h"
#include "core/data/NorvaneDataSQL.h"
#include "core/data/TNorvaneDataItem.h"
#include "core/data/TNorvaneTableDescription.h"
#include "core/db/DatabaseError.h"
#include "core/db/Query.h"

namespace quillon {

// What a write does to the change marks of the rows it wrote, once it succeeded.
enum class TNorvaneChangeMarksOnWrite : uint8_t {
  Clear,  // cleared (unless the row changed again since it was filled)
  Keep,   // left as they are
  // Cleared only where no bound column differs from the baseline once the written ones are
  // counted as stored: the store of calculated values, whose rows may carry user edits still to be
  // saved (those rows keep their marks).
  Served,
};

// Which database rows a write goes to. Only a write of the rows' own database rows advances their
// baseline; a scenario copy is another row.
enum class TNorvaneWriteTarget : uint8_t { OwnRows, ScenarioCopies };

template <class Row>
class TNorvaneTableData : public INorvaneDataInterface, public INorvaneRowWiseSave {
 public:
  using TRow = Row;
  using TRowInterface = typename Row::TRowInterface;
  using TItems = std::map<int32_t, std::shared_ptr<Row>>;
  using TDescription = TNorvaneTableDescription<Row>;
  using TColumn = TNorvaneColumn<Row>;

  static constexpr bool kPositioned = std::is_base_of_v<INorvanePositionedDataItem, Row>;
  static constexpr bool kCascaded = std::is_base_of_v<INorvaneCascadedItemInterface, Row>;

  // q is the data module's own query, on which InsertRow runs; it must outlive this object. The
  // dialect of its connection selects the statements (Full or Demo). Throws std::invalid_argument
  // when the description does not hold together (statement parameters against columns, read order,
  // schema steps of the two dialects).
  TNorvaneTableData(db::Query& q, TDescription description)
      : q_(&q), dialect_(q.GetConnection().GetDialect()), description_(std::move(description)) {
    Prepare();
  }
  // The column lists point into this object's own description.
  TNorvaneTableData(const TNorvaneTableData&) = delete;
  TNorvaneTableData& operator=(const TNorvaneTableData&) = delete;
  ~TNorvaneTableData() override;

  // --- INorvaneDataInterface ---

  int32_t GetVersion() const override { return static_cast<int32_t>(description_.Full.CreateSteps.size()); }
  std::string GetTableName() const override { return description_.TableName; }
  std::string GetPrivileges(TNorvaneDataRoles role) const override {
    const size_t level = static_cast<size_t>(role);
    return level < description_.Privileges.size() ? description_.Privileges[level] : std::string();
  }

  // Writes what this workstation changed: for every row marked changed and not deleted, the bound
  // columns whose values differ from the row's baseline (for a row without one every column, or on
  // positioned tables the data or the position columns when only that mark is set).
  // Rows with the same set of changed columns go together in one array statement, so a save costs
  // a statement per distinct set, not per column: the table's own UPDATE when the set is every
  // column (for positioned tables also its data or position UPDATE when the set is exactly theirs),
  // else the table's UPDATE with only those assignments, their casts and expressions kept, and the
  // assignments without a parameter (such as "LastInfoUpdate = current_timestamp") always kept;
  // each such text is made once per set and kept. A marked row that differs in nothing writes
  // nothing and loses its marks at once. Once a statement succeeded its rows' baselines take the
  // written values and their marks clear as TNorvanePendingSave.h says. Log per row: "Update
  // <Table> ID:", "Update data <Table> ID:" (data columns only) or "Update position <Table> ID:"
  // (position only) and the id. With several sets and doExecute false, the last statement is left in
  // q and the others in the returned object, which runs them on q when its RunEarlier is called
  // (TNorvanePendingSave.h), so that all run in the executor's one transaction; it confirms the
  // rows of all of them.
  TNorvanePendingSave UpdateSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) override {
    std::map<std::vector<bool>, std::vector<TChangedRow>> groups;
    std::vector<bool> changed;
    for (const auto& [id, row] : items_) {
      if (row->GetIsDeleted() || !row->GetIsUpdated()) continue;
      if (onlyRow_ && id != *onlyRow_) continue;
      const uint64_t snapshot = row->ChangeMarksSnapshot();
      std::vector<db::Value> values = BindColumns(*row, id);
      if (!row->Baseline().Compare(values, changed)) {
        row->ClearChangeMarksIfUnchanged(snapshot);
        continue;
      }
      if constexpr (kPositioned) {
        // Without a baseline (a row made here and not read since) the marks tell the part that changed.
        if (!row->Baseline().IsKnown() && row->GetIsUpdatedData() != row->GetIsUpdatedPosition()) {
          changed = row->GetIsUpdatedData() ? dataMask_ : positionMask_;
        }
      }
      groups[changed].push_back({id, row, snapshot, std::move(values)});
    }
    if (groups.empty()) return {};
    if (Statements().Update.empty()) throw std::logic_error(description_.TableName + ": no UPDATE statement");
    categories = TNorvaneWriteLogCategories{description_.Category};
    return WriteGroups(q, doExecute, groups);
  }

  // --- INorvaneRowWiseSave ---

  // Runs this object's own UpdateSQL (an override included) once per changed row, with every other
  // row left out of it.
  std::vector<int32_t> UpdateRowWise(db::Query& q, TNorvaneWriteLogCategories& categories) override {
    std::vector<int32_t> changed;
    for (const auto& [id, row] : items_) {
      if (!row->GetIsDeleted() && row->GetIsUpdated()) changed.push_back(id);
    }
    std::vector<int32_t> refused;
    for (const int32_t id : changed) {
      onlyRow_ = id;
      try {
        TNorvaneWriteLogCategories written;
        UpdateSQL(q, true, written);
        categories |= written;
      } catch (const db::DatabaseError& e) {
        onlyRow_.reset();
        if (!e.IsRefused()) throw;
        refused.push_back(id);
        continue;
      } catch (...) {
        onlyRow_.reset();
        throw;
      }
      onlyRow_.reset();
    }
    return refused;
  }

  // Tables whose scheduler-computed columns are saved override this.
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }

  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override {
    const int32_t current = GetVersion();
    if (fromVersion > current) return -1;
    if (fromVersion < 0 || fromVersion == current) return fromVersion;
    const std::vector<std::string>& step = Statements().CreateSteps[static_cast<size_t>(fromVersion)];
    script.insert(script.end(), step.begin(), step.end());
    return fromVersion + 1;
  }

  int32_t ReadData(db::Query& q) override { return ReadRows(q, Statements().Select, nullptr); }

  void ShiftTime(db::Query&, int32_t) override {}

  // --- Rows ---

  // Every row read or created, deleted ones included, by id.
  const TItems& Items() const { return items_; }
  // The row of that id, or nullptr.
  std::shared_ptr<Row> FindItem(int32_t id) const {
    const auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second;
  }
  db::Dialect GetDialect() const { return dialect_; }

  // Forgets every row held in memory: Items becomes empty and nothing is written. The next read
  // creates new row objects; objects held elsewhere stay valid but are no longer this table's.
  void ClearItems() { items_.clear(); }

  // Takes over what a per-project read (ReadProjectData) of the same table into source found,
  // without reading again: the rows here that such a read covers (those of project prjId when the
  // description has a ProjectId, else every row) and that source does not hold are marked deleted,
  // as the read marks the rows it no longer finds; every row of source then replaces the object
  // held under its id here, or is added. Source is left empty. For a read done on another thread
  // into a fresh object and handed over on the thread that owns this one: holders of the replaced
  // row objects look them up again.
  void AdoptProjectRows(TNorvaneTableData& source, int32_t prjId) {
    const auto& projectOf = description_.ProjectId;
    for (const auto& [id, row] : items_) {
      if (source.items_.count(id) != 0) continue;
      if (!projectOf || projectOf(*row) == prjId) row->SetIsDeleted(true);
    }
    for (auto& [id, row] : source.items_) items_[id] = std::move(row);
    source.items_.clear();
  }

  // Deletes the row in the database at once by the table's TNorvaneDeleteRule, on q, and marks it
  // deleted in memory (it stays in Items). A missing row or query gives false and runs nothing.
  // The rows that hang on it are marked by the registry's cascade (NorvaneCascade.h).
  bool DeleteItem(const std::shared_ptr<TRowInterface>& item, db::Query* q) {
    const std::shared_ptr<Row> row = std::dynamic_pointer_cast<Row>(item);
    if (!row || q == nullptr) return false;
    const TNorvaneDeleteRule rule = description_.DeleteRule;
    if (rule == TNorvaneDeleteRule::ReferenceRow && row->GetIsDeleted()) return true;

    if (Statements().DeleteWhere.empty()) throw std::logic_error(description_.TableName + ": no DELETE statement");
    const int32_t id = description_.Id(*row);
    std::string sql = Statements().DeleteWhere + std::to_string(id);
    const bool withCopies = rule != TNorvaneDeleteRule::ReferenceRow && description_.ScenarioId &&
                            description_.ReplacesId && description_.ScenarioId(*row) <= 0;
    if (withCopies) sql += " OR ReplacesID = " + std::to_string(description_.ReplacesId(*row));
    sql += ";";
    q->SetSQL(sql);
    q->Execute();
    const int64_t affected = q->RowsAffected();

    bool result = false;
    switch (rule) {
      case TNorvaneDeleteRule::PlanRow:
        result = affected > 0 || row->GetIsDeleted();
        row->SetIsDeleted(true);
        break;
      case TNorvaneDeleteRule::PlanRowExactlyOne:
        result = affected == 1;
        row->SetIsDeleted(true);
        break;
      case TNorvaneDeleteRule::ReferenceRow:
        result = affected == 1;
        row->SetIsDeleted(result);
        break;
    }
    return result;
  }

 protected:
  struct TRowRef {
    int32_t Id;
    std::shared_ptr<Row> Item;
  };

  // Writes of the rows given only those of the columns part names (binders of bound columns; the
  // key may be among them) whose values differ from the row's baseline, in sets as UpdateSQL writes
  // them: a derived store (the scheduler's results) never sends a value this workstation did not
  // compute, so a copy read before another workstation's run cannot undo that run. A row that
  // differs in none of them writes nothing and, when no other column differs either, loses its
  // marks at once; a written row keeps its marks while another of its columns differs (a user's
  // edit still to be saved), as TNorvaneChangeMarksOnWrite::Served says. categories := written
  // when anything is written, else it stays as it was.
  TNorvanePendingSave UpdateChangedOfSQL(db::Query& q, bool doExecute, const std::vector<const TColumn*>& part,
                                         const std::vector<TRowRef>& rows, TNorvaneWriteLogCategories& categories,
                                         TNorvaneWriteLogCategories written) {
    std::vector<bool> outside(boundCount_, true);
    for (const TColumn* column : part) {
      if (column == &keyColumn_) continue;
      const std::optional<size_t> index = BoundIndexOf(column->Name);
      if (!index) throw std::logic_error(description_.TableName + ": " + column->Name + " is no bound column");
      outside[*index] = false;
    }
    std::vector<bool> inside(boundCount_);
    for (size_t i = 0; i < boundCount_; ++i) inside[i] = !outside[i];
    std::map<std::vector<bool>, std::vector<TChangedRow>> groups;
    std::vector<bool> changed;
    std::vector<bool> others;
    for (const TRowRef& ref : rows) {
      const uint64_t snapshot = ref.Item->ChangeMarksSnapshot();
      std::vector<db::Value> values = BindColumns(*ref.Item, ref.Id);
      const bool othersDiffer = ref.Item->Baseline().Compare(values, others, &inside);
      if (!ref.Item->Baseline().Compare(values, changed, &outside)) {
        if (!othersDiffer) ref.Item->ClearChangeMarksIfUnchanged(snapshot);
        continue;
      }
      groups[changed].push_back({ref.Id, ref.Item, snapshot, std::move(values), othersDiffer});
    }
    if (groups.empty()) return {};
    if (Statements().Update.empty()) throw std::logic_error(description_.TableName + ": no UPDATE statement");
    categories = written;
    return WriteGroups(q, doExecute, groups);
  }

  const TDescription& Description() const { return description_; }
  // The statements of this object's dialect.
  const TNorvaneTableStatements& Statements() const {
    return dialect_ == db::Dialect::PostgreSQL ? description_.Full : description_.Demo;
  }
  // The data module's own query given to the constructor.
  db::Query& Q() const { return *q_; }

  // ReadData's steps on the rows of one project: SelectProjectPrefix + id + SelectProjectSuffix, and
  // only the rows whose ProjectId is prjId are marked deleted first.
  int32_t ReadProjectRows(db::Query& q, int32_t prjId) {
    if (!description_.ProjectId) throw std::logic_error(description_.TableName + ": no ProjectId in the description");
    const TNorvaneTableStatements& statements = Statements();
    const auto& projectOf = description_.ProjectId;
    return ReadRows(q, statements.SelectProjectPrefix + std::to_string(prjId) + statements.SelectProjectSuffix,
                    [&projectOf, prjId](const Row& row) { return projectOf(row) == prjId; });
  }

  // Opens sql on q; marks deleted every row of Items that belongsToRead accepts (every row when
  // empty); then for each result row in order: the row of its key from Items, created when absent;
  // deleted flag and (plan rows) shadow flag cleared; the read columns through the setters in read
  // order; last SetIsUpdated(false), and the row's baseline becomes what it now holds. Returns the
  // number of result rows.
  int32_t ReadRows(db::Query& q, const std::string& sql, const std::function<bool(const Row&)>& belongsToRead,
                   const TNorvaneReadOptions& options = {}) {
    q.SetSQL(sql);
    q.Open();
    for (const auto& [id, row] : items_) {
      if (!belongsToRead || belongsToRead(*row)) row->SetIsDeleted(true);
    }
    TRecordReader reader(*this, q);
    int32_t count = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      const int32_t key = reader.Key();
      const std::shared_ptr<Row> row = FindOrCreateRow(key);
      row->SetIsDeleted(false);
      if constexpr (kCascaded) row->SetShadowed(false);
      reader.Apply(*row, options);
      row->SetIsUpdated(false);
      row->Baseline().Take(BindColumns(*row, key));
      ++count;
    }
    return count;
  }

  // Gives the current record's read columns to the row in read order, without touching its flags.
  // For reads of one's own (the scenario overlay): construct once per opened query.
  class TRecordReader {
   public:
    TRecordReader(const TNorvaneTableData& table, const db::Query& q) : table_(table), q_(q) {}
    int32_t Key() {
      if (!keyIndex_) keyIndex_ = IndexOf(table_.description_.KeyColumn);
      return q_.Fields(*keyIndex_).AsInteger();
    }
    void Apply(Row& row, const TNorvaneReadOptions& options) {
      if (indexes_.empty()) {
        indexes_.reserve(table_.readSteps_.size());
        for (const TColumn* column : table_.readSteps_) indexes_.push_back(column->ReadField ? IndexOf(column->Name) : 0);
      }
      for (size_t i = 0; i < table_.readSteps_.size(); ++i) {
        const TColumn& column = *table_.readSteps_[i];
        if (column.ReadField) {
          column.ReadField(row, q_.Fields(indexes_[i]), options);
        } else {
          column.ReadRecord(row, q_, options);
        }
      }
    }

   private:
    // The field's position in the result; call on a record. An absent field raises the data
    // layer's own error.
    size_t IndexOf(const std::string& name) const {
      for (size_t i = 0; i < q_.FieldCount(); ++i) {
        if (NorvaneSameName(q_.Fields(i).Name(), name)) return i;
      }
      (void)q_.FieldByName(name);
      throw db::DatabaseError("Field '" + name + "' not found");
    }

    const TNorvaneTableData& table_;
    const db::Query& q_;
    std::optional<size_t> keyIndex_;
    std::vector<size_t> indexes_;
  };

  // The row of that id, created with Row(id) and added when absent.
  std::shared_ptr<Row> FindOrCreateRow(int32_t id) {
    auto it = items_.find(id);
    if (it == items_.end()) it = items_.emplace(id, std::make_shared<Row>(id)).first;
    return it->second;
  }

  // A new row object Row(id) stored under id, for NewItem after InsertRow. An older object under the
  // same id (only possible where the database reuses the id of a deleted row) is replaced.
  std::shared_ptr<Row> AddRow(int32_t id) {
    auto row = std::make_shared<Row>(id);
    items_[id] = row;
    return row;
  }

  // NewItem's database part, on the object's own query: the full edition opens Scenario (with
  // scenarioId appended to values) when scenarioId > 0 and the table has that variant, else Main,
  // and reads the key from its RETURNING; the demo edition executes Demo and reads the key from
  // "SELECT last_insert_rowid() AS <Key>;". values fill the parameters :P1, :P2, … by position.
  // Logs "<ClassName>.NewItem <INSERT>" and "<ClassName>.NewItem Id = <id>". Throws db::DatabaseError.
  int32_t InsertRow(const TNorvaneInsertStatements& statements, std::vector<db::Value> values, int32_t scenarioId) {
    db::Query& q = Q();
    const std::string& key = description_.KeyColumn;
    const std::string logPrefix = description_.ClassName + ".NewItem ";
    if (dialect_ == db::Dialect::SQLite) {
      SetInsertSQL(q, statements.Demo, values);
      q.Execute();
      LogPrint(logPrefix + q.SQL(), LogPrintLevel_Verbose);
      q.OpenSQL("SELECT last_insert_rowid() AS " + key + ";");
    } else {
      const bool inScenario = scenarioId > 0 && !statements.Scenario.empty();
      if (inScenario) values.emplace_back(scenarioId);
      SetInsertSQL(q, inScenario ? statements.Scenario : statements.Main, values);
      q.Open();
      LogPrint(logPrefix + q.SQL(), LogPrintLevel_Verbose);
    }
    q.First();
    if (q.Eof()) throw db::DatabaseError(logPrefix + "returned no " + key);
    const int32_t id = q.FieldByName(key).AsInteger();
    LogPrint(logPrefix + "Id = " + std::to_string(id), LogPrintLevel_Verbose);
    return id;
  }

  // CascadeMarkDeleted's body (INorvaneCascadeDataInterface): for each link whose ParentTable is
  // sourceItem's table, every row whose reference equals sourceItem's id, in id order, is marked
  // deleted (also when it already was) and handed to onDeleteCascade. A source id of 0 or less (a
  // placeholder row) marks nothing: it would match every row whose reference is unset.
  // Only for rows that implement INorvaneCascadedItemInterface.
  void CascadeMarkRows(const std::shared_ptr<INorvaneCascadedItemInterface>& sourceItem,
                       const TOnDeleteCascadeCallback& onDeleteCascade)
    requires kCascaded
  {
    if (!sourceItem) return;
    const int32_t parentId = sourceItem->GetPrimaryId();
    if (parentId <= 0) return;
    const std::string parentTable = sourceItem->GetTableName();
    for (const TNorvaneCascadeLink<Row>& link : description_.CascadeLinks) {
      if (link.ParentTable != parentTable) continue;
      for (const auto& [id, row] : items_) {
        if (link.Reference(*row) != parentId) continue;
        row->SetIsDeleted(true);
        // Discarded for other rows: an explicit instantiation of the table may still compile this body.
        if constexpr (kCascaded) {
          if (onDeleteCascade) onDeleteCascade(std::static_pointer_cast<INorvaneCascadedItemInterface>(row));
        }
      }
    }
  }

  // GetReassignResponsibilitiesSQL's body (INorvaneUserResponsability) for a table whose
  // ResponsibleColumn holds the person: see NorvaneReassignResponsibilitiesSQL.
  std::string ReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const {
    return NorvaneReassignResponsibilitiesSQL(Statements().QualifiedName, description_.ResponsibleColumn, fromUser,
                                              forProject, toUser);
  }

  // Fills sql with one array element per row: parameter p of element i is params[p]->Bind of row i
  // (a NULL value leaves the element unset); logs logPrefix and the id per row at the verbose
  // level. With doExecute the statement runs, then the marks are treated as marks says
  // (TNorvanePendingSave.h), for target OwnRows the baseline of every bound column the statement
  // wrote (matched by name) takes the written value, and afterWritten runs for every row; otherwise
  // the returned object does all that on Confirm(), on the thread that confirms: an afterWritten
  // that touches rows is then confirmed on the main thread or while it waits.
  TNorvanePendingSave WriteRows(db::Query& q, bool doExecute, const std::string& sql,
                                const std::vector<const TColumn*>& params, const std::vector<TRowRef>& rows,
                                const std::string& logPrefix,
                                TNorvaneChangeMarksOnWrite marks = TNorvaneChangeMarksOnWrite::Clear,
                                std::function<void(Row&)> afterWritten = {},
                                TNorvaneWriteTarget target = TNorvaneWriteTarget::OwnRows) {
    PrepareArray(q, sql, params, rows.size());
    // The bound column each parameter writes, for the baseline; none for scenario copies.
    std::vector<size_t> columns;
    std::vector<size_t> columnParams;
    std::vector<bool> writtenMask(boundCount_, false);
    if (target == TNorvaneWriteTarget::OwnRows) {
      for (size_t p = 0; p < params.size(); ++p) {
        if (const std::optional<size_t> index = BoundIndexOf(params[p]->Name)) {
          columns.push_back(*index);
          columnParams.push_back(p);
          writtenMask[*index] = true;
        }
      }
    }
    struct TFilled {
      std::shared_ptr<Row> Item;
      uint64_t Snapshot;
      std::vector<db::Value> Written;
      bool OthersPending;
    };
    std::vector<TFilled> filled;
    filled.reserve(rows.size());
    std::vector<bool> differs;
    for (size_t i = 0; i < rows.size(); ++i) {
      const TRowRef& ref = rows[i];
      LogPrint(logPrefix + std::to_string(ref.Id), LogPrintLevel_Verbose);
      TFilled entry{ref.Item, ref.Item->ChangeMarksSnapshot(), {}, true};
      entry.Written.reserve(columns.size());
      size_t next = 0;
      for (size_t p = 0; p < params.size(); ++p) {
        db::Value value = params[p]->Bind(*ref.Item, ref.Id);
        if (next < columnParams.size() && columnParams[next] == p) {
          entry.Written.push_back(value);
          ++next;
        }
        if (!value.IsNull()) q.SetParam(p, std::move(value), i);
      }
      // Only a marked row has marks to clear; its other columns decide whether they may go.
      if (marks == TNorvaneChangeMarksOnWrite::Served && ref.Item->GetIsUpdated()) {
        entry.OthersPending = ref.Item->Baseline().Compare(BindColumns(*ref.Item, ref.Id), differs, &writtenMask);
      }
      filled.push_back(std::move(entry));
    }
    const size_t rowCount = filled.size();
    // Every bound column, once each and in order: the row as written becomes its baseline.
    bool whole = columns.size() == boundCount_;
    for (size_t i = 0; whole && i < columns.size(); ++i) whole = columns[i] == i;
    TNorvanePendingSave pending(rowCount, [filled = std::move(filled), columns = std::move(columns), marks, whole,
                                           afterWritten = std::move(afterWritten)]() {
      for (const TFilled& entry : filled) {
        if (whole) {
          entry.Item->Baseline().Take(entry.Written);
        } else if (!columns.empty()) {
          entry.Item->Baseline().Advance(columns, entry.Written);
        }
        const bool clear = marks == TNorvaneChangeMarksOnWrite::Clear ||
                           (marks == TNorvaneChangeMarksOnWrite::Served && !entry.OthersPending);
        if (clear) entry.Item->ClearChangeMarksIfUnchanged(entry.Snapshot);
        if (afterWritten) afterWritten(*entry.Item);
      }
    });
    if (!doExecute) return pending;
    q.Execute();
    pending.Confirm();
    return {};
  }

  // The values of the bound columns of the row whose id is given, in description order: what a
  // baseline holds (TNorvaneRowBaseline.h).
  std::vector<db::Value> BindColumns(const Row& row, int32_t id) const {
    std::vector<db::Value> values;
    values.reserve(boundCount_);
    for (size_t i = 0; i < boundCount_; ++i) values.push_back(fullParams_[i]->Bind(row, id));
    return values;
  }

  // The parameter binders of the three UPDATE statements, the key last; for statements of one's
  // own (the scenario upsert) build a vector the same way and bind KeyParam() where the key goes.
  const std::vector<const TColumn*>& FullParams() const { return fullParams_; }
  const TColumn* KeyParam() const { return &keyColumn_; }

 private:
  // A marked row that differs from its baseline, as UpdateSQL found it.
  struct TChangedRow {
    int32_t Id;
    std::shared_ptr<Row> Item;
    uint64_t Snapshot;
    std::vector<db::Value> Values;  // every bound column, as BindColumns gives them
    bool KeepMarks = false;         // another column still differs: its marks stay once written
  };

  // Writes the groups of UpdateSQL or UpdateChangedOfSQL, one statement per set of columns.
  TNorvanePendingSave WriteGroups(db::Query& q, bool doExecute,
                                  std::map<std::vector<bool>, std::vector<TChangedRow>>& groups) {
    std::vector<TNorvanePendingSave> written;
    std::vector<TFilledGroup> filled;
    size_t rowCount = 0;
    for (auto& [columns, rows] : groups) {
      TFilledGroup group;
      TNorvanePendingSave pending =
          WriteChangedGroup(q, doExecute, UpdateStatementFor(columns), rows, doExecute ? nullptr : &group);
      rowCount += rows.size();
      if (doExecute) {
        pending.Confirm();
      } else {
        written.push_back(std::move(pending));
        filled.push_back(std::move(group));
      }
    }
    if (doExecute) return {};
    if (written.size() == 1) return written.front();
    // q holds the last statement; the earlier ones run when the executor asks, and their rows are
    // confirmed only once they did.
    auto ranEarlier = std::make_shared<std::atomic<bool>>(false);
    return TNorvanePendingSave(
        rowCount,
        [written = std::move(written), ranEarlier]() {
          const bool earlier = ranEarlier->load(std::memory_order_acquire);
          for (size_t i = 0; i < written.size(); ++i) {
            if (earlier || i + 1 == written.size()) written[i].Confirm();
          }
        },
        [filled = std::move(filled), ranEarlier](db::Query& query) {
          for (size_t i = 0; i + 1 < filled.size(); ++i) {
            filled[i].FillInto(query, false);
            query.Execute();
          }
          filled.back().FillInto(query, false);
          ranEarlier->store(true, std::memory_order_release);
        });
  }

  // An UPDATE for one set of changed columns (UpdateStatementFor).
  struct TColumnSetUpdate {
    std::string Sql;
    std::string LogPrefix;
    // Per parameter in order of first appearance: the bound column it takes, or none for the key.
    std::vector<std::optional<size_t>> Sources;
    std::vector<db::FieldType> Types;
    // The bound columns the statement writes, ascending.
    std::vector<size_t> Columns;
  };

  // Sets sql on q for rowCount elements and declares the parameter types; a parameter count that
  // does not match is a fault of the table's own code.
  void PrepareArray(db::Query& q, const std::string& sql, const std::vector<const TColumn*>& params,
                    size_t rowCount) const {
    q.SetSQL(sql);
    if (q.ParamCount() != params.size()) {
      throw std::logic_error(description_.TableName + ": statement has " + std::to_string(q.ParamCount()) +
                             " parameters, " + std::to_string(params.size()) + " are bound: " + sql);
    }
    q.SetArraySize(rowCount);
    for (size_t p = 0; p < params.size(); ++p) {
      if (params[p]->DeclaredType != db::FieldType::Unknown) q.SetParamType(p, params[p]->DeclaredType);
    }
  }

  // Writes one group of UpdateSQL from the values it bound; the returned object (or, with
  // doExecute, the call itself once the statement ran) advances the baselines and clears the marks.
  // One group's statement with the values it binds, standing alone: it can be filled into a query
  // again later, on any thread, whatever became of this object.
  struct TFilledGroup {
    std::string Table;
    TColumnSetUpdate Statement;
    std::vector<int32_t> Ids;
    std::vector<std::vector<db::Value>> Values;  // per row, every bound column

    void FillInto(db::Query& q, bool log) const {
      q.SetSQL(Statement.Sql);
      if (q.ParamCount() != Statement.Sources.size()) {
        throw std::logic_error(Table + ": statement has " + std::to_string(q.ParamCount()) + " parameters, " +
                               std::to_string(Statement.Sources.size()) + " are bound: " + Statement.Sql);
      }
      q.SetArraySize(Ids.size());
      for (size_t p = 0; p < Statement.Types.size(); ++p) {
        if (Statement.Types[p] != db::FieldType::Unknown) q.SetParamType(p, Statement.Types[p]);
      }
      for (size_t i = 0; i < Ids.size(); ++i) {
        if (log) LogPrint(Statement.LogPrefix + std::to_string(Ids[i]), LogPrintLevel_Verbose);
        for (size_t p = 0; p < Statement.Sources.size(); ++p) {
          const db::Value value = Statement.Sources[p] ? Values[i][*Statement.Sources[p]] : db::Value(Ids[i]);
          if (!value.IsNull()) q.SetParam(p, value, i);
        }
      }
    }
  };

  // Fills q with one group of UpdateSQL (and, when keep is given, copies it there) and, with
  // doExecute, runs it.
  TNorvanePendingSave WriteChangedGroup(db::Query& q, bool doExecute, const TColumnSetUpdate& statement,
                                        std::vector<TChangedRow>& rows, TFilledGroup* keep = nullptr) {
    TFilledGroup group{description_.TableName, statement, {}, {}};
    group.Ids.reserve(rows.size());
    group.Values.reserve(rows.size());
    for (const TChangedRow& row : rows) {
      group.Ids.push_back(row.Id);
      group.Values.push_back(row.Values);
    }
    group.FillInto(q, true);
    if (keep != nullptr) *keep = std::move(group);
    struct TWritten {
      std::shared_ptr<Row> Item;
      uint64_t Snapshot;
      std::vector<db::Value> Values;  // every bound column
      bool KeepMarks;
    };
    std::vector<TWritten> written;
    written.reserve(rows.size());
    for (TChangedRow& row : rows) {
      written.push_back({std::move(row.Item), row.Snapshot, std::move(row.Values), row.KeepMarks});
    }
    // A row without a baseline (a new row) takes its first from what it held when written: from
    // then on only what changes here is sent. One whose other columns are still to be saved keeps
    // none, so that save sends them.
    TNorvanePendingSave pending(written.size(), [written = std::move(written), columns = statement.Columns]() {
      std::vector<db::Value> values;
      for (const TWritten& row : written) {
        TNorvaneRowBaseline& baseline = row.Item->Baseline();
        if (!baseline.IsKnown()) {
          if (!row.KeepMarks) baseline.Take(row.Values);
        } else {
          values.clear();
          for (size_t column : columns) values.push_back(row.Values[column]);
          baseline.Advance(columns, values);
        }
        if (!row.KeepMarks) row.Item->ClearChangeMarksIfUnchanged(row.Snapshot);
      }
    });
    if (!doExecute) return pending;
    q.Execute();
    return pending;
  }

  // The UPDATE that writes exactly the bound columns set in changed (see UpdateSQL), made on first
  // use and kept. Any thread; the reference stays valid for the object's life.
  const TColumnSetUpdate& UpdateStatementFor(const std::vector<bool>& changed) {
    std::lock_guard lock(columnSetUpdatesMutex_);
    auto it = columnSetUpdates_.find(changed);
    if (it != columnSetUpdates_.end()) return it->second;

    const TNorvaneTableStatements& statements = Statements();
    TColumnSetUpdate made;
    bool anyData = false;
    bool anyPosition = false;
    for (size_t i = 0; i < changed.size(); ++i) {
      if (!changed[i]) continue;
      (fullParams_[i]->Part == TNorvaneColumnPart::Position ? anyPosition : anyData) = true;
    }
    auto fromParams = [&](const std::string& sql, const std::vector<const TColumn*>& params) {
      made.Sql = sql;
      for (const TColumn* param : params) {
        made.Sources.push_back(param == &keyColumn_ ? std::nullopt : BoundIndexOf(param->Name));
        made.Types.push_back(param->DeclaredType);
      }
    };
    const bool every = std::find(changed.begin(), changed.end(), false) == changed.end();
    if (every) {
      fromParams(statements.Update, fullParams_);
    } else if (kPositioned && !anyPosition && changed == dataMask_) {
      fromParams(statements.UpdateData, dataParams_);
    } else if (kPositioned && !anyData && changed == positionMask_) {
      fromParams(statements.UpdatePosition, positionParams_);
    } else {
      made.Sql = updateParts_.Head;
      bool first = true;
      for (const TAssignment& assignment : assignments_) {
        bool wanted = assignment.Columns.empty();
        for (size_t column : assignment.Columns) wanted = wanted || changed[column];
        if (!wanted) continue;
        if (!first) made.Sql += ", ";
        made.Sql += assignment.Text;
        first = false;
      }
      made.Sql += " " + updateParts_.Tail;
      for (const std::string& name : db::ParseNamedParameters(made.Sql, dialect_).paramNames) {
        const auto source = paramSources_.find(LowerName(name));
        if (source == paramSources_.end()) {
          throw std::logic_error(description_.TableName + ": parameter :" + name + " of no column: " + made.Sql);
        }
        made.Sources.push_back(source->second);
        made.Types.push_back(source->second ? fullParams_[*source->second]->DeclaredType
                                            : keyColumn_.DeclaredType);
      }
    }
    for (const std::optional<size_t>& source : made.Sources) {
      if (source) made.Columns.push_back(*source);
    }
    std::sort(made.Columns.begin(), made.Columns.end());
    made.Columns.erase(std::unique(made.Columns.begin(), made.Columns.end()), made.Columns.end());
    std::string kind = "Update ";
    if constexpr (kPositioned) {
      if (anyData && !anyPosition && !every) kind = "Update data ";
      if (anyPosition && !anyData) kind = "Update position ";
    }
    made.LogPrefix = kind + description_.TableName + " ID:";
    return columnSetUpdates_.emplace(changed, std::move(made)).first->second;
  }

  // The index among the bound columns of the column of that name (case-insensitive), or none.
  std::optional<size_t> BoundIndexOf(const std::string& name) const {
    for (size_t i = 0; i < boundCount_; ++i) {
      if (NorvaneSameName(fullParams_[i]->Name, name)) return i;
    }
    return std::nullopt;
  }

  static std::string LowerName(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  }

  // Cuts the UPDATE of this object's dialect into its assignments and records which bound column
  // each parameter of it takes, for UpdateStatementFor.
  template <class Fail>
  void PrepareColumnSetUpdates(const Fail& fail) {
    const TNorvaneTableStatements& statements = Statements();
    if (statements.Update.empty()) return;
    const std::optional<TNorvaneUpdateParts> parts = NorvaneSplitUpdate(statements.Update);
    if (!parts) fail("the UPDATE statement is no UPDATE … SET … WHERE …: " + statements.Update);
    updateParts_ = *parts;
    const std::vector<std::string> names = db::ParseNamedParameters(statements.Update, dialect_).paramNames;
    for (size_t p = 0; p < names.size() && p < fullParams_.size(); ++p) {
      paramSources_[LowerName(names[p])] = p < boundCount_ ? std::optional<size_t>(p) : std::nullopt;
    }
    std::vector<bool> assigned(boundCount_, false);
    for (const std::string& text : updateParts_.Assignments) {
      TAssignment assignment{text, {}};
      for (const std::string& name : db::ParseNamedParameters(text, dialect_).paramNames) {
        const auto source = paramSources_.find(LowerName(name));
        if (source == paramSources_.end() || !source->second) fail("UPDATE assignment without its column: " + text);
        assignment.Columns.push_back(*source->second);
        assigned[*source->second] = true;
      }
      assignments_.push_back(std::move(assignment));
    }
    for (size_t i = 0; i < boundCount_; ++i) {
      if (!assigned[i]) fail("the UPDATE statement assigns no " + fullParams_[i]->Name);
    }
  }

  void Prepare() {
    const std::string& table = description_.TableName;
    auto fail = [&table](const std::string& what) { throw std::invalid_argument(table + ": " + what); };
    if (table.empty() || description_.KeyColumn.empty() || !description_.Id) fail("TableName, KeyColumn and Id are required");

    keyColumn_.Name = description_.KeyColumn;
    keyColumn_.DeclaredType = db::FieldType::Int32;
    keyColumn_.Bind = [](const Row&, int32_t id) { return db::Value(id); };

    for (const TColumn& column : description_.Columns) {
      if (!column.IsBound()) continue;
      fullParams_.push_back(&column);
      (column.Part == TNorvaneColumnPart::Position ? positionParams_ : dataParams_).push_back(&column);
    }
    boundCount_ = fullParams_.size();
    for (const TColumn* column : fullParams_) {
      dataMask_.push_back(column->Part != TNorvaneColumnPart::Position);
      positionMask_.push_back(column->Part == TNorvaneColumnPart::Position);
    }
    fullParams_.push_back(&keyColumn_);
    dataParams_.push_back(&keyColumn_);
    positionParams_.push_back(&keyColumn_);

    if (description_.ReadOrder.empty()) {
      for (const TColumn& column : description_.Columns) {
        if (column.IsRead()) readSteps_.push_back(&column);
      }
    } else {
      for (const std::string& name : description_.ReadOrder) {
        const TColumn* found = nullptr;
        for (const TColumn& column : description_.Columns) {
          if (column.IsRead() && column.Name == name) found = &column;
        }
        if (found == nullptr) fail("ReadOrder names \"" + name + "\", which is no read column");
        readSteps_.push_back(found);
      }
    }

    if (description_.Full.CreateSteps.size() != description_.Demo.CreateSteps.size()) {
      fail("the two dialects have different numbers of schema steps");
    }
    CheckStatements(description_.Full, db::Dialect::PostgreSQL, fail);
    CheckStatements(description_.Demo, db::Dialect::SQLite, fail);
    PrepareColumnSetUpdates(fail);
  }

  // Sets the INSERT and its values by parameter position; a count that does not match is a fault
  // of the table's own code.
  void SetInsertSQL(db::Query& q, const std::string& sql, const std::vector<db::Value>& values) const {
    q.SetSQL(sql);
    if (q.ParamCount() != values.size()) {
      throw std::logic_error(description_.TableName + ": INSERT has " + std::to_string(q.ParamCount()) +
                             " parameters, " + std::to_string(values.size()) + " values given: " + sql);
    }
    for (size_t i = 0; i < values.size(); ++i) q.SetParam(i, values[i]);
  }

  template <class Fail>
  void CheckStatements(const TNorvaneTableStatements& statements, db::Dialect dialect, const Fail& fail) const {
    auto check = [&](const std::string& sql, size_t bound, const char* which) {
      if (sql.empty()) fail(std::string(which) + " statement missing");
      const size_t count = db::ParseNamedParameters(sql, dialect).paramNames.size();
      if (count != bound) {
        fail(std::string(which) + " statement has " + std::to_string(count) + " parameters, the columns bind " +
             std::to_string(bound) + " with the key");
      }
    };
    // A table whose rows are never changed in memory may go without an UPDATE (it then throws
    // should a row be marked after all); a positioned table always has all three statements.
    if (!statements.Update.empty() || kPositioned) check(statements.Update, fullParams_.size(), "UPDATE");
    if constexpr (kPositioned) {
      check(statements.UpdateData, dataParams_.size(), "data UPDATE");
      check(statements.UpdatePosition, positionParams_.size(), "position UPDATE");
    }
  }

  db::Query* q_;
  db::Dialect dialect_;
  // Holds the columns the parameter and read lists point into; never changed after Prepare.
  const TDescription description_;
  TColumn keyColumn_;
  std::vector<const TColumn*> fullParams_;
  std::vector<const TColumn*> dataParams_;
  std::vector<const TColumn*> positionParams_;
  std::vector<const TColumn*> readSteps_;
  // The bound columns are fullParams_[0, boundCount_); the masks mark the data and the position ones.
  size_t boundCount_ = 0;
  std::vector<bool> dataMask_;
  std::vector<bool> positionMask_;
  // The UPDATE of this object's dialect cut into its assignments, each with the bound columns its
  // parameters take (none: written with every row, as "current_timestamp"), and the column each
  // parameter name of it takes (none for the key). Never changed after Prepare.
  struct TAssignment {
    std::string Text;
    std::vector<size_t> Columns;
  };
  TNorvaneUpdateParts updateParts_;
  std::vector<TAssignment> assignments_;
  std::map<std::string, std::optional<size_t>> paramSources_;
  // The statements made per set of changed columns; saves of this object may run on a worker.
  std::mutex columnSetUpdatesMutex_;  // guards columnSetUpdates_
  std::map<std::vector<bool>, TColumnSetUpdate> columnSetUpdates_;
  TItems items_;
  // Set only while UpdateRowWise writes one row: UpdateSQL then writes that row alone.
  std::optional<int32_t> onlyRow_;
};

// Out of line, so that a table whose rows are compiled once (extern template) does not destroy
// itself in every file that holds one.
template <class Row>
TNorvaneTableData<Row>::~TNorvaneTableData() = default;

}  // namespace quillon
