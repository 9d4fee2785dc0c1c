/*
 * Builds and runs the SQL for planned work, either directly on the data module's query or as jobs
 * for a background worker. Reads turn each record into an entry through EntryFromRecord or into a
 * light reference record. Writes first flatten entries into plain rows, which BindInsert binds as
 * one array insert. A queued job carries its finished SQL text and its rows, so the worker started
 * by Enqueue needs the queue and the pool but not this object. Both directions keep one rule: NULL
 * in ScenarioId is 0 in memory and stands for the main plan.
 */
#include "model/work/TNorvaneFutureData.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "core/data/NorvaneDataSQL.h"
#include "core/LogPrint.h"
#include "model/work/NorvaneEntryFilter.h"
#include "model/work/NorvaneEntryStore.h"

namespace quillon {

// The values of one entry, copied on the calling thread so that the background job never touches
// the caller's entry objects.
// The ordered queue of asynchronous writes. Mutex guards Jobs and Running (any thread); Idle is
// signalled when the worker ends.
struct TNorvaneFutureData::TWriteQueue {
  // One queued write. Body runs on the worker inside a transaction that is already open, so it
  // must not commit or roll back itself; it reports failure by throwing. What names the job in log
  // lines, and OnDone may be empty.
  struct TJob {
    std::string What;
    std::function<void(db::Query&)> Body;
    TNorvaneExecuteDoneCallback OnDone;
  };
  std::mutex Mutex;
  std::condition_variable Idle;
  std::deque<TJob> Jobs;
  // Changed only under Mutex. The Enqueue that decides to start a worker sets it, and that worker
  // clears it in the same locked step that finds Jobs empty. So while a job waits, a worker is
  // running or being started, and two workers never take jobs at once.
  bool Running = false;
};

namespace {

// Serves GetEntry and, as the record reader, GetEntries. A NULL ScenarioId becomes 0, which
// BindInsert leaves as NULL again, so an entry of the main plan stays in it through a read and a
// save.
std::shared_ptr<INorvaneFutureEntry> EntryFromRecord(const db::Query& q) {
  auto entry = std::make_shared<TNorvaneFutureEntry>();
  NorvaneReadTimeEntry(q, *entry);
  entry->SetScenarioId(NorvaneIntOrZero(q, "ScenarioId"));
  entry->SetFutureEntryId(NorvaneIntOrZero(q, "FutureId"));
  return entry;
}

}  // namespace

// table_ is computed from dialect_, and members are initialised in the order the header declares
// them, so dialect_ must stay declared before table_.
TNorvaneFutureData::TNorvaneFutureData(db::Query& q, std::shared_ptr<TNorvaneDataModule_ConnectionPool> pool)
    : q_(&q),
      dialect_(q.GetConnection().GetDialect()),
      table_(dialect_ == db::Dialect::PostgreSQL ? "quillon.Future" : "Future"),
      pool_(std::move(pool)),
      queue_(std::make_shared<TWriteQueue>()) {}

// Does not wait for the worker. The thread shares ownership of the queue and the pool, and the
// jobs made in this class capture values instead of this, so writes still queued can be carried
// out after the object is gone. Call WaitForQueuedWrites first where they must be finished.
TNorvaneFutureData::~TNorvaneFutureData() = default;

std::string TNorvaneFutureData::GetPrivileges(TNorvaneDataRoles role) const {
  return NorvaneEntryStorePrivileges(role);
}

// Returns the version reached by the script: 0 appends the CREATE statement and gives 1, 1 is
// current and appends nothing, a higher number gives -1, and a negative one comes back unchanged.
int32_t TNorvaneFutureData::GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) {
  if (fromVersion == 0) {
    script.insert(script.end(), {
                                    "CREATE TABLE IF NOT EXISTS " + table_ + " (",
                                    "\tFutureId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
                                    "\tDate\t\tDATE NOT NULL,",
                                    "\tTime\t\tFLOAT NOT NULL DEFAULT 0.0,",
                                    "\tPersonId\tINTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE RESTRICT,",
                                    "\tActId\t\tINTEGER NOT NULL REFERENCES Activities (ActId) ON DELETE CASCADE,",
                                    "\tPrjId\t\tINTEGER NOT NULL REFERENCES Projects (PrjId) ON DELETE CASCADE,",
                                    "\tWorkTypeId\tINTEGER REFERENCES WorkType (WorkTypeId) ON DELETE RESTRICT,",
                                    "\tBillable\tBOOLEAN DEFAULT FALSE,",
                                    "\tScenarioId\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE",
                                    ");",
                                });
    return 1;
  }
  if (fromVersion == 1) return 1;
  return fromVersion > 1 ? -1 : fromVersion;
}

void TNorvaneFutureData::ShiftTime(db::Query& q, int32_t days) {
  if (dialect_ != db::Dialect::SQLite) return;
  q.ExecSQL(NorvaneShiftDateColumnSQL("Future", "Date", days));
}

double TNorvaneFutureData::GetWorkSum(int32_t personId, int32_t prjId, int32_t actId, int32_t workTypeId,
                                      int32_t scenarioId, TDateTime fromDate, TDateTime toDate,
                                      TNorvaneTimelineBillableCondition billable, bool) {
  // The last field, the committed-only switch, is fixed to false because this table has no such
  // column. The scenario is not part of the filter struct and goes to NorvaneFutureFilterText
  // separately.
  const TNorvaneEntryFilter filter{personId, prjId, actId, workTypeId, fromDate, toDate, billable, false};
  return NorvaneReadWorkSum(*q_, table_, NorvaneFutureFilterText(filter, scenarioId, dialect_));
}

int32_t TNorvaneFutureData::GetWorkCount(float& total, int32_t personId, int32_t prjId, int32_t actId,
                                         int32_t workTypeId, TDateTime fromDate, TDateTime toDate, int32_t scenarioId,
                                         TNorvaneTimelineBillableCondition billable) {
  const TNorvaneEntryFilter filter{personId, prjId, actId, workTypeId, fromDate, toDate, billable, false};
  return NorvaneReadWorkCount(*q_, table_, NorvaneFutureFilterText(filter, scenarioId, dialect_), total);
}

bool TNorvaneFutureData::GetEntries(const std::shared_ptr<TNorvaneFutureEntryList>& list, int32_t personId,
                                    int32_t prjId, int32_t actId, int32_t workTypeId, TDateTime fromDate,
                                    TDateTime toDate, int32_t scenarioId, TNorvaneTimelineBillableCondition billable,
                                    db::Query* q) {
  if (!list) return false;
  const TNorvaneEntryFilter filter{personId, prjId, actId, workTypeId, fromDate, toDate, billable, false};
  // The filter text follows WHERE without a space, so NorvaneFutureFilterText has to supply the
  // leading one. A caller on another thread must pass its own q, as null falls back to the main
  // query.
  NorvaneAppendEntries(q != nullptr ? *q : *q_,
                       "SELECT * FROM " + table_ + " WHERE" + NorvaneFutureFilterText(filter, scenarioId, dialect_) +
                           " ORDER BY Date;",
                       *list, EntryFromRecord);
  return true;
}

std::shared_ptr<TNorvaneFutureEntryList> TNorvaneFutureData::GetNewEntryList() const {
  return std::make_shared<TNorvaneFutureEntryList>();
}

std::shared_ptr<INorvaneFutureEntry> TNorvaneFutureData::GetNewEntry(int32_t personId, int32_t actId,
                                                                     int32_t workTypeId, TDateTime date) const {
  // PrjId is not set here, yet its column is NOT NULL and references Projects, so it has to be
  // filled before the entry is saved.
  auto entry = std::make_shared<TNorvaneFutureEntry>();
  entry->SetPersonId(personId);
  entry->SetActId(actId);
  entry->SetWorkTypeId(workTypeId);
  entry->SetDate(date);
  return entry;
}

std::string TNorvaneFutureData::InsertSQL() const {
  return "INSERT INTO " + table_ +
         " (Date, Time, PersonId, ActId, PrjId, WorkTypeId, Billable, ScenarioId) VALUES (:P1, :P2, :P3, :P4, :P5, "
         ":P6, :P7, :P8)";
}

std::string TNorvaneFutureData::DeleteScenarioSQL(int32_t scenarioId) const {
  // NULL needs a test of its own because ScenarioId = NULL is never true in SQL. An id of 0 gives
  // WHERE ScenarioId ISNULL, an id of 12 gives WHERE ScenarioId = 12.
  return scenarioId < 1 ? "DELETE FROM " + table_ + " WHERE ScenarioId ISNULL;"
                        : "DELETE FROM " + table_ + " WHERE ScenarioId = " + std::to_string(scenarioId) + ";";
}

std::vector<TNorvaneFutureData::TInsertRow> TNorvaneFutureData::Snapshot(const TNorvaneFutureEntryList& list) {
  std::vector<TInsertRow> rows;
  rows.reserve(list.size());
  for (const auto& e : list) {
    // Null pointers are left out, so the result can be empty although the list is not; SaveEntries
    // therefore checks a second time.
    if (!e) continue;
    rows.push_back({e->GetDate(), e->GetTime(), e->GetPersonId(), e->GetActId(), e->GetPrjId(), e->GetWorkTypeId(),
                    e->GetBillable(), e->GetScenarioId()});
  }
  return rows;
}

// Expects the SQL to be set already and at least one row. WorkTypeId and ScenarioId may stay unset
// in every row, leaving no value to show their type, so it is declared first. Positions count from
// 0: WorkTypeId is :P6 in InsertSQL and position 5 here.
void TNorvaneFutureData::BindInsert(db::Query& q, const std::vector<TInsertRow>& rows) {
  q.SetArraySize(rows.size());
  q.SetParamType(size_t{0}, db::FieldType::DateTime);
  q.SetParamType(5, db::FieldType::Int32);
  q.SetParamType(7, db::FieldType::Int32);
  for (size_t k = 0; k < rows.size(); ++k) {
    const TInsertRow& r = rows[k];
    NorvaneBindTimeEntryColumns(q, r.Date, r.Time, r.PersonId, r.Billable, k);
    q.SetParam(3, db::Value(r.ActId), k);
    q.SetParam(4, db::Value(r.PrjId), k);
    // The column is nullable: an activity without work type is stored as NULL, not as a missing row 0.
    if (r.WorkTypeId > 0) q.SetParam(5, db::Value(r.WorkTypeId), k);
    if (r.ScenarioId > 0) q.SetParam(7, db::Value(r.ScenarioId), k);
  }
}

bool TNorvaneFutureData::SaveEntries(const std::shared_ptr<TNorvaneFutureEntryList>& list, bool async,
                                     TNorvaneExecuteDoneCallback onDone) {
  if (!list || list->empty()) return false;
  std::vector<TInsertRow> rows = Snapshot(*list);
  if (rows.empty()) return false;
  if (async) {
    // InsertSQL is called in the capture, on the calling thread, because it reads table_ and the
    // job must not use this object.
    return Enqueue("SaveEntries Future",
                   [sql = InsertSQL(), rows = std::move(rows)](db::Query& q) {
                     q.SetSQL(sql);
                     BindInsert(q, rows);
                     q.Execute();
                   },
                   std::move(onDone));
  }
  q_->SetSQL(InsertSQL());
  BindInsert(*q_, rows);
  q_->Execute();
  return q_->RowsAffected() > 0;
}

std::shared_ptr<INorvaneFutureEntry> TNorvaneFutureData::GetEntry(int32_t futureId) {
  q_->OpenSQL("SELECT * FROM " + table_ + " WHERE FutureId = " + std::to_string(futureId) + ";");
  q_->First();
  if (q_->Eof()) return nullptr;
  return EntryFromRecord(*q_);
}

bool TNorvaneFutureData::DeleteEntry(int32_t futureId) {
  q_->ExecSQL("DELETE FROM " + table_ + " WHERE FutureId = " + std::to_string(futureId) + ";");
  return q_->RowsAffected() == 1;
}

bool TNorvaneFutureData::DeleteScenario(int32_t scenarioId, bool async, TNorvaneExecuteDoneCallback onDone) {
  const std::string sql = DeleteScenarioSQL(scenarioId);
  if (async) {
    return Enqueue("DeleteScenario Future", [sql](db::Query& q) { q.ExecSQL(sql); }, std::move(onDone));
  }
  q_->ExecSQL(sql);
  return q_->RowsAffected() == 1;
}

bool TNorvaneFutureData::ReplaceSchedule(int32_t scenarioId, const std::shared_ptr<TNorvaneFutureEntryList>& list,
                                         TNorvaneExecuteDoneCallback onDone) {
  return ReplaceScheduleRows(scenarioId, list ? Snapshot(*list) : std::vector<TInsertRow>{}, std::move(onDone));
}

bool TNorvaneFutureData::ReplaceScheduleRows(int32_t scenarioId, std::vector<TNorvaneFutureRow> rows,
                                             TNorvaneExecuteDoneCallback onDone) {
  // The delete goes by scenarioId, but each row is inserted with its own ScenarioId, so both must
  // name the same plan. With scenarioId 3 and a row carrying 4, plan 3 is cleared and the row is
  // added to plan 4 beside what is already there.
  return Enqueue("ReplaceSchedule Future",
                 [deleteSql = DeleteScenarioSQL(scenarioId), insertSql = InsertSQL(), rows = std::move(rows)](db::Query& q) {
                   q.ExecSQL(deleteSql);
                   // Returning here lets the worker commit the delete alone.
                   if (rows.empty()) return;
                   q.SetSQL(insertSql);
                   BindInsert(q, rows);
                   q.Execute();
                 },
                 std::move(onDone));
}

bool TNorvaneFutureData::ReplaceWorkType(int32_t oldWorkTypeId, int32_t newWorkTypeId) {
  return NorvaneReplaceWorkType(*q_, table_, oldWorkTypeId, newWorkTypeId);
}

bool TNorvaneFutureData::GetReferenceArray(int32_t scenarioId, TNorvaneTimeDataReferenceArray& references) {
  const std::string where = scenarioId != 0 ? "ScenarioId = " + std::to_string(scenarioId) : "ScenarioId ISNULL";
  q_->OpenSQL("SELECT Date, Time, PersonId, ActId, PrjId, WorkTypeId FROM " + table_ + " WHERE " + where +
              " ORDER BY Date;");
  references.clear();
  references.reserve(q_->RecordCount());
  // Walks the result set of the shared main query, so nothing inside the loop may run another
  // statement on q_.
  for (q_->First(); !q_->Eof(); q_->Next()) {
    TNorvaneTimeEntryReference r;
    r.Date = q_->FieldByName("Date").AsDateTime();
    r.PersonId = NorvaneIntOrZero(*q_, "PersonId");
    r.PrjId = NorvaneIntOrZero(*q_, "PrjId");
    r.ActId = NorvaneIntOrZero(*q_, "ActId");
    r.WorkTypeId = NorvaneIntOrZero(*q_, "WorkTypeId");
    r.Work = NorvaneFloatOrZero(*q_, "Time");
    r.Cost = 0;
    references.push_back(r);
  }
  return true;
}

bool TNorvaneFutureData::GetExtendedReferenceArray(int32_t scenarioId,
                                                   std::vector<TNorvaneExtendedTimeEntryReference>& references) {
  const std::string where = scenarioId != 0 ? "ScenarioId = " + std::to_string(scenarioId) : "ScenarioId ISNULL";
  q_->OpenSQL("SELECT FutureId, Date, Time, PersonId, ActId, PrjId, WorkTypeId, Billable FROM " + table_ + " WHERE " +
              where + " ORDER BY Date;");
  references.clear();
  references.reserve(q_->RecordCount());
  for (q_->First(); !q_->Eof(); q_->Next()) {
    TNorvaneExtendedTimeEntryReference r;
    r.EntryID = NorvaneIntOrZero(*q_, "FutureId");
    // Marks EntryID as a FutureId. The reported-work store sets false for its TimeReportId, and
    // the same number can occur in both tables.
    r.IsFuture = true;
    r.Date = q_->FieldByName("Date").AsDateTime();
    r.PersonId = NorvaneIntOrZero(*q_, "PersonId");
    r.PrjId = NorvaneIntOrZero(*q_, "PrjId");
    r.ActId = NorvaneIntOrZero(*q_, "ActId");
    r.Work = NorvaneFloatOrZero(*q_, "Time");
    r.WorkTypeId = NorvaneIntOrZero(*q_, "WorkTypeId");
    r.Billable = NorvaneBoolOrFalse(*q_, "Billable");
    references.push_back(r);
  }
  return true;
}

std::string TNorvaneFutureData::GetExportUserDataSQL(int32_t user) const {
  const std::string p = dialect_ == db::Dialect::PostgreSQL ? "quillon." : "";
  // On PostgreSQL the table is written quillon.Future, but without an alias its bare name still
  // serves as the qualifier in Future.actid.
  return "SELECT personid, date, time, prjname, actname FROM " + table_ + "   LEFT JOIN " + p +
         "activities on activities.actid = Future.actid    LEFT JOIN " + p +
         "projects on projects.prjid = Future.prjid  WHERE personid = " + std::to_string(user) + ";";
}

std::string TNorvaneFutureData::GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t) const {
  std::vector<std::string> conditions;
  if (fromUser > 0) conditions.push_back("PersonId = " + std::to_string(fromUser));
  if (forProject > 0) conditions.push_back("PrjId = " + std::to_string(forProject));
  // Without a condition the DELETE would empty the table: nothing to run.
  if (conditions.empty()) return {};
  return "DELETE FROM " + table_ + " WHERE " + NorvaneJoinConditions(conditions) + ";";
}

bool TNorvaneFutureData::Enqueue(std::string what, std::function<void(db::Query&)> body,
                                 TNorvaneExecuteDoneCallback onDone) {
  // Refused before anything is queued: onDone is not called, and the false result is the caller's
  // notice.
  if (!pool_) {
    LogPrint(what + " refused: no query pool for asynchronous writes", LogPrintLevel_Error);
    return false;
  }
  bool startWorker = false;
  {
    // Adding the job and testing Running share one lock. Either the worker still finds the new
    // job, or it has already cleared Running and this call starts the next worker; with two
    // separate locks a job could be left waiting with nobody to run it.
    std::lock_guard lock(queue_->Mutex);
    queue_->Jobs.push_back({std::move(what), std::move(body), std::move(onDone)});
    if (!queue_->Running) {
      queue_->Running = true;
      startWorker = true;
    }
  }
  if (!startWorker) return true;
  const std::shared_ptr<TNorvaneBackgroundWork> background = pool_->BackgroundWork();
  // Counted before the thread exists, so that a wait on the counter cannot miss a worker that is
  // just being started.
  background->Enter();
  // The worker: runs the queued jobs in order until none is left, each in a transaction of its own
  // on a pooled query taken per job.
  std::thread([queue = queue_, pool = pool_, background]() mutable {
    for (;;) {
      TWriteQueue::TJob job;
      {
        std::lock_guard lock(queue->Mutex);
        if (queue->Jobs.empty()) {
          queue->Running = false;
          break;
        }
        job = std::move(queue->Jobs.front());
        queue->Jobs.pop_front();
      }
      bool success = false;
      // Declared outside the try so that it can be returned after a failure. It stays null when
      // GetFreeQuery throws, and the job then counts as failed.
      std::shared_ptr<db::Query> q;
      try {
        q = pool->GetFreeQuery();
        q->GetConnection().StartTransaction();
        try {
          job.Body(*q);
          q->GetConnection().Commit();
          success = true;
        } catch (...) {
          // A rollback that fails too is swallowed, so that the throw below still passes on the
          // first error, which is the one to be logged.
          try {
            q->GetConnection().Rollback();
          } catch (...) {
          }
          throw;
        }
      } catch (const std::exception& error) {
        LogPrint("Exception in " + job.What + ": " + error.what(), LogPrintLevel_Error);
      }
      // Returned before the callback runs, so a callback that needs a pooled query itself does not
      // find this one still taken.
      if (q) pool->ReturnQuery(q);
      if (job.OnDone) {
        // Failed jobs get their callback too. An exception from it is logged and changes nothing
        // else: a commit stands and the remaining jobs go on.
        try {
          job.OnDone(success);
        } catch (const std::exception& error) {
          LogPrint("Exception in " + job.What + " callback: " + error.what(), LogPrintLevel_Error);
        }
      }
    }
    queue->Idle.notify_all();
    // Let go of everything but the counter before leaving it.
    pool.reset();
    queue.reset();
    background->Leave();
  }).detach();
  return true;
}

bool TNorvaneFutureData::WaitForQueuedWrites(int64_t timeOut) const {
  // Called from an onDone callback this runs into the timeout and gives false, because Running
  // stays true while the worker is in the callback. A timeOut of 0 or less just tests the present
  // state. Jobs queued during the wait prolong it, as the condition asks for an empty queue.
  std::unique_lock lock(queue_->Mutex);
  return queue_->Idle.wait_for(lock, std::chrono::milliseconds(timeOut < 0 ? 0 : timeOut),
                               [this] { return !queue_->Running && queue_->Jobs.empty(); });
}

}  // namespace quillon
