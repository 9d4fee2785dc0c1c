#pragma once

// The machinery every table object shares, written once: the rows in memory (Items), reading,
// the array UPDATE of changed rows with the statement choice of positioned tables, inserting with
// the database's id, deleting, the in-memory cascade, the schema steps and the reassignment
// statement, all driven by the table's TNorvaneTableDescription.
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

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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

// Whether a write clears the change marks of the rows it wrote (once it succeeded). The saves of
// columns the scheduler computes keep them: those rows may carry user edits still to be saved.
enum class TNorvaneChangeMarksOnWrite : uint8_t { Clear, Keep };

template <class Row>
class TNorvaneTableData : public INorvaneDataInterface {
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

  // Counts N, the changed rows not deleted, and for positioned tables D and P, the rows (not
  // deleted) with IsUpdatedData and with IsUpdatedPosition; picks the statement once from D and P
  // (NorvaneChooseUpdateStatement) and writes all N rows with it. Log per row: "Update <Table> ID:",
  // "Update data <Table> ID:" or "Update position <Table> ID:" and the id.
  TNorvanePendingSave UpdateSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) override {
    std::vector<TRowRef> rows;
    size_t dataCount = 0;
    size_t positionCount = 0;
    for (const auto& [id, row] : items_) {
      if (row->GetIsDeleted()) continue;
      if (row->GetIsUpdated()) rows.push_back({id, row});
      if constexpr (kPositioned) {
        if (row->GetIsUpdatedData()) ++dataCount;
        if (row->GetIsUpdatedPosition()) ++positionCount;
      }
    }
    if (rows.empty()) return {};

    TNorvaneUpdateStatement kind = TNorvaneUpdateStatement::Full;
    if constexpr (kPositioned) kind = NorvaneChooseUpdateStatement(dataCount, positionCount);
    const TNorvaneTableStatements& statements = Statements();
    if (statements.Update.empty()) throw std::logic_error(description_.TableName + ": no UPDATE statement");
    categories = TNorvaneWriteLogCategories{description_.Category};
    switch (kind) {
      case TNorvaneUpdateStatement::Full:
        return WriteRows(q, doExecute, statements.Update, fullParams_, rows, "Update " + description_.TableName + " ID:");
      case TNorvaneUpdateStatement::Data:
        return WriteRows(q, doExecute, statements.UpdateData, dataParams_, rows,
                         "Update data " + description_.TableName + " ID:");
      case TNorvaneUpdateStatement::Position:
        return WriteRows(q, doExecute, statements.UpdatePosition, positionParams_, rows,
                         "Update position " + description_.TableName + " ID:");
    }
    return {};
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
  // order; last SetIsUpdated(false). Returns the number of result rows.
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
      const std::shared_ptr<Row> row = FindOrCreateRow(reader.Key());
      row->SetIsDeleted(false);
      if constexpr (kCascaded) row->SetShadowed(false);
      reader.Apply(*row, options);
      row->SetIsUpdated(false);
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
  // level. With doExecute the statement runs, then (marks Clear) the marks are cleared as
  // TNorvanePendingSave.h says and afterWritten runs for every row; otherwise the returned object
  // does both on Confirm(), on the thread that confirms: an afterWritten that touches rows is then
  // confirmed on the main thread or while it waits.
  TNorvanePendingSave WriteRows(db::Query& q, bool doExecute, const std::string& sql,
                                const std::vector<const TColumn*>& params, const std::vector<TRowRef>& rows,
                                const std::string& logPrefix,
                                TNorvaneChangeMarksOnWrite marks = TNorvaneChangeMarksOnWrite::Clear,
                                std::function<void(Row&)> afterWritten = {}) {
    q.SetSQL(sql);
    if (q.ParamCount() != params.size()) {
      throw std::logic_error(description_.TableName + ": statement has " + std::to_string(q.ParamCount()) +
                             " parameters, " + std::to_string(params.size()) + " are bound: " + sql);
    }
    q.SetArraySize(rows.size());
    for (size_t p = 0; p < params.size(); ++p) {
      if (params[p]->DeclaredType != db::FieldType::Unknown) q.SetParamType(p, params[p]->DeclaredType);
    }
    std::vector<std::pair<std::shared_ptr<Row>, uint64_t>> filled;
    filled.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const TRowRef& ref = rows[i];
      LogPrint(logPrefix + std::to_string(ref.Id), LogPrintLevel_Verbose);
      const uint64_t snapshot = ref.Item->ChangeMarksSnapshot();
      for (size_t p = 0; p < params.size(); ++p) {
        db::Value value = params[p]->Bind(*ref.Item, ref.Id);
        if (!value.IsNull()) q.SetParam(p, std::move(value), i);
      }
      filled.emplace_back(ref.Item, snapshot);
    }
    const size_t rowCount = filled.size();
    TNorvanePendingSave pending(rowCount, [filled = std::move(filled), marks, afterWritten = std::move(afterWritten)]() {
      for (const auto& [row, snapshot] : filled) {
        if (marks == TNorvaneChangeMarksOnWrite::Clear) row->ClearChangeMarksIfUnchanged(snapshot);
        if (afterWritten) afterWritten(*row);
      }
    });
    if (!doExecute) return pending;
    q.Execute();
    pending.Confirm();
    return {};
  }

  // The parameter binders of the three UPDATE statements, the key last; for statements of one's
  // own (the scenario upsert) build a vector the same way and bind KeyParam() where the key goes.
  const std::vector<const TColumn*>& FullParams() const { return fullParams_; }
  const TColumn* KeyParam() const { return &keyColumn_; }

 private:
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
  TItems items_;
};

// Out of line, so that a table whose rows are compiled once (extern template) does not destroy
// itself in every file that holds one.
template <class Row>
TNorvaneTableData<Row>::~TNorvaneTableData() = default;

}  // namespace quillon
