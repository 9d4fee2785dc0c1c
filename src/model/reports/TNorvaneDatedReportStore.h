#pragma once

// The machinery shared by the dated report stores (TNorvaneActReports, TNorvaneRiskReports): the own
// query and dialect, the guarded store queue and its write with pending-save confirmation, the
// rewrite of existing rows (optionally on a pooled query of its own thread), the insert that hands
// back the new row's id, the demo edition's rewrite of the whole table and the scenario copy. Each
// store keeps its table, columns, statement texts and how an entry is bound or read; they come in as
// arguments here, so the texts stay exactly those of the store.
//
// Threads: the store queue sits behind queueMutex_ (any thread). Everything else runs on the calling
// thread on the given query; two threads must not use the own query at once.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/LogPrint.h"
#include "core/data/INorvaneDataInterface.h"
#include "core/data/NorvaneDataSQL.h"
#include "core/datamodule/IConnectionPoolInterface.h"
#include "core/db/DatabaseError.h"
#include "core/db/Query.h"
#include "model/reports/NorvaneSqliteInsertSelect.h"

namespace quillon {

// EntryList: a std::vector of shared_ptr to the store's entry interface.
template <typename EntryList>
class TNorvaneDatedReportStore {
 public:
  using EntryPtr = typename EntryList::value_type;
  using CreateSteps = std::vector<std::vector<std::string>> (*)(db::Dialect);

  // q: the data module's main query, must outlive this object. pool: may be null (async saves then
  // run on the calling thread).
  TNorvaneDatedReportStore(db::Query& q, std::shared_ptr<IConnectionPoolInterface> pool)
      : q_(&q), dialect_(q.GetConnection().GetDialect()), pool_(std::move(pool)) {}

  db::Query& Query() const { return *q_; }
  db::Dialect Dialect() const { return dialect_; }
  // The full edition (PostgreSQL, schema-qualified); otherwise the demo edition (SQLite).
  bool Full() const { return dialect_ == db::Dialect::PostgreSQL; }
  std::string Prefix() const { return std::string(NorvaneSchemaPrefix(dialect_)); }

  static std::string Privileges(TNorvaneDataRoles role) {
    switch (role) {
      case TNorvaneDataRoles::NDROLE_USER:
      case TNorvaneDataRoles::NDROLE_MANAGER:
        return "SELECT, INSERT, UPDATE, DELETE";
      case TNorvaneDataRoles::NDROLE_ADMIN:
        return "ALL PRIVILEGES";
      default:
        return {};
    }
  }

  // A scenario id as bound: NULL for the main plan (not above 0).
  static db::Value ScenarioValue(int32_t scenarioId) {
    return scenarioId > 0 ? db::Value(scenarioId) : db::Value::Null(db::FieldType::Int32);
  }

  // One upgrade step from fromVersion towards current: appends steps(dialect)[fromVersion] and
  // returns the next version; -1 when fromVersion is newer than current; fromVersion unchanged
  // when it is below 0 or already current.
  int32_t CreateSQL(int32_t current, int32_t fromVersion, std::vector<std::string>& script, CreateSteps steps) const {
    if (fromVersion > current) return -1;
    if (fromVersion < 0 || fromVersion == current) return fromVersion;
    const auto all = steps(dialect_);
    const auto& step = all[static_cast<size_t>(fromVersion)];
    script.insert(script.end(), step.begin(), step.end());
    return fromVersion + 1;
  }

  // --- The store queue ---

  size_t QueuedCount() const {
    std::lock_guard lock(queueMutex_);
    return queue_.size();
  }

  void Enqueue(EntryPtr entry) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(entry));
  }

  // Puts entry in the place of the first queued entry for which sameKey(queued) holds, else appends
  // it. A replacement is a new object, so a save in progress keeps reading its own entries.
  template <typename SameKey>
  void EnqueueReplacing(EntryPtr entry, SameKey sameKey) {
    std::lock_guard lock(queueMutex_);
    for (auto& queued : queue_) {
      if (sameKey(*queued)) {
        queued = std::move(entry);
        return;
      }
    }
    queue_.push_back(std::move(entry));
  }

  // Writes a snapshot of the queue with upsertSql as one array statement on q: scenarioParam is
  // typed Int32 (it may be all NULL), bind(q, entry, now, row) fills a row. Nothing queued: nothing
  // runs and categories stays. Otherwise *categories (when given) becomes written. After the write,
  // on the query that wrote, the full edition runs duplicateRemoval; then exactly the written
  // entries leave the queue (an entry queued or replaced meanwhile stays; a failed write keeps all).
  // doExecute false: q is only prepared and the returned pending save confirms on the executor's
  // thread.
  template <typename Bind>
  TNorvanePendingSave WriteQueue(db::Query& q, bool doExecute, TNorvaneWriteLogCategories* categories,
                                 const TNorvaneWriteLogCategories& written, const std::string& upsertSql,
                                 size_t scenarioParam, const std::string& duplicateRemoval, Bind bind) {
    EntryList entries;
    {
      std::lock_guard lock(queueMutex_);
      entries = queue_;
    }
    if (entries.empty()) return {};
    if (categories != nullptr) *categories = written;
    q.SetSQL(upsertSql);
    q.SetArraySize(entries.size());
    q.SetParamType(scenarioParam, db::FieldType::Int32);
    const TDateTime now = Now();
    for (size_t i = 0; i < entries.size(); ++i) bind(q, *entries[i], now, i);

    const bool full = Full();
    auto confirm = [this, entries, full, duplicateRemoval](db::Query* writer) {
      if (full && writer != nullptr) writer->ExecSQL(duplicateRemoval);
      std::lock_guard lock(queueMutex_);
      for (const auto& entry : entries) {
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
          if (*it == entry) {
            queue_.erase(it);
            break;
          }
        }
      }
    };
    if (!doExecute) {
      // Whoever executes q confirms on q's thread while q is still theirs.
      db::Query* writer = &q;
      return TNorvanePendingSave(entries.size(), [confirm, writer]() { confirm(writer); });
    }
    q.Execute();
    confirm(&q);
    return {};
  }

  // --- Writes and reads on the own query ---

  // Rewrites existing rows: fill(q, sql) prepares the array statement from updateSql (schema prefix
  // dropped in the demo edition). Async with a pool: on a pooled query on a thread of its own, true
  // at once, a failure logged at error level as failedLog + reason. Otherwise on the own query, true
  // when a row changed. Empty list or doExecute false: false, nothing runs.
  template <typename Fill>
  bool SaveEntries(const EntryList& entries, bool async, bool doExecute, const char* updateSql,
                   const char* failedLog, Fill fill) {
    if (entries.empty() || !doExecute) return false;
    const std::string sql = Full() ? std::string(updateSql) : NorvaneWithoutSchemaPrefix(updateSql);
    if (async && pool_) {
      std::shared_ptr<db::Query> pooled = pool_->GetFreeQuery();
      try {
        fill(*pooled, sql);
      } catch (...) {
        pool_->ReturnQuery(pooled);
        throw;
      }
      std::thread([pool = pool_, pooled, log = std::string(failedLog)]() {
        try {
          pooled->Execute();
        } catch (const std::exception& e) {
          LogPrint(log + e.what(), LogPrintLevel_Error);
        }
        pool->ReturnQuery(pooled);
      }).detach();
      return true;
    }
    fill(*q_, sql);
    q_->Execute();
    return q_->RowsAffected() > 0;
  }

  // Inserts one row on the own query and returns its id: head is "INSERT INTO <table>(Date, <key>,
  // ..." with nine columns before the server's NOW(); bind(q) fills :P1 to :P9 (index 0 to 8), the
  // scenario (above 0 only) goes to the tenth. Throws db::DatabaseError(noIdMessage) when no id
  // comes back, and whatever the driver throws.
  template <typename Bind>
  int32_t InsertReturningId(std::string sql, const std::string& idColumn, int32_t scenarioId,
                            const char* noIdMessage, Bind bind) {
    db::Query& q = *q_;
    const bool full = Full();
    sql += scenarioId > 0 ? ", ScenarioID) VALUES (:P1, :P2, :P3, :P4, NOW(), :P5, :P6, :P7, :P8, :P9, :P10)"
                          : ") VALUES (:P1, :P2, :P3, :P4, NOW(), :P5, :P6, :P7, :P8, :P9)";
    sql += full ? " RETURNING " + idColumn + ";" : ";";
    q.SetSQL(sql);
    bind(q);
    if (scenarioId > 0) q.SetParam(9, db::Value(scenarioId));
    if (full) {
      q.Open();
    } else {
      q.Execute();
      q.OpenSQL("SELECT last_insert_rowid() AS " + idColumn + ";");
    }
    q.First();
    if (q.Eof()) throw db::DatabaseError(noIdMessage);
    return q.FieldByName(idColumn).AsInteger();
  }

  // The read condition of ReadEntryData: rows of the key (key > 0) or else the project (project > 0)
  // or else all, of the main plan and of the scenario.
  static std::string EntryCondition(const char* keyColumn, int32_t key, int32_t project, int32_t scenario) {
    std::string condition;
    if (key > 0) {
      condition = std::string(" ") + keyColumn + " = " + std::to_string(key);
    } else if (project > 0) {
      condition = " PrjId = " + std::to_string(project);
    }
    if (!condition.empty()) {
      condition += " AND (ScenarioID ISNULL OR ScenarioID = " + std::to_string(scenario) + " )";
    } else {
      condition = "ScenarioID ISNULL OR ScenarioID = " + std::to_string(scenario) + " ";
    }
    return condition;
  }

  // Copies every row of the source scenario into the target scenario on q (new ids). columns: the
  // copied columns without ScenarioId, each followed by ",  ". Nothing unless both ids are above 0.
  void CloneScenario(db::Query& q, int32_t sourceScenarioId, int32_t targetScenarioId, const std::string& table,
                     const std::string& columns) const {
    if (sourceScenarioId <= 0 || targetScenarioId <= 0) return;
    const std::string p = Prefix();
    std::string sql = "INSERT INTO " + p + table + " ( " + columns + "ScenarioId  ) ( SELECT  " + columns +
                      std::to_string(targetScenarioId) + " " + " FROM " + p + table + " WHERE " + " ScenarioId = " +
                      std::to_string(sourceScenarioId) + ");";
    // SQLite takes no parentheses around the SELECT of an INSERT.
    if (dialect_ == db::Dialect::SQLite) sql = NorvaneSqliteInsertSelect(sql);
    q.ExecSQL(sql);
  }

  // A report date moved by days for the demo edition's rewrite; the zero date ("no date") stays.
  static TDateTime ShiftedDate(TDateTime value, int32_t days) { return value == 0 ? value : IncDay(value, days); }

  // Demo edition's table rewrite on q in one transaction: deleteSql, then insertSql as an array
  // statement that fill(q) sizes, types and binds. Rolled back and rethrown on a failure. Inside a
  // transaction that the caller opened, the rewrite joins it and the caller commits or rolls back.
  template <typename Fill>
  static void ReplaceAll(db::Query& q, const char* deleteSql, const char* insertSql, Fill fill) {
    db::Connection& connection = q.GetConnection();
    const bool ownTransaction = !connection.InTransaction();
    if (ownTransaction) connection.StartTransaction();
    try {
      q.ExecSQL(deleteSql);
      q.SetSQL(insertSql);
      fill(q);
      q.Execute();
      if (ownTransaction) connection.Commit();
    } catch (...) {
      if (ownTransaction) connection.Rollback();
      throw;
    }
  }

 private:
  db::Query* q_;
  db::Dialect dialect_;
  std::shared_ptr<IConnectionPoolInterface> pool_;
  // Guards queue_. Queued entries are never changed in place by the queue itself.
  mutable std::mutex queueMutex_;
  EntryList queue_;
};

}  // namespace quillon
