/*
 * Reads and saves registered table objects, either one by one on the module's main session or
 * spread over the sessions of a query pool. A bulk operation enters the pool's gate, copies the
 * registered list into a shared operation record and lets workers draw indexes from it until the
 * list is used up; a latch, an error list and the next index then decide the result. The record
 * owns the gate ticket, so a worker that outlasts the wait still keeps the next operation out.
 * Background threads are counted, and release what they captured before they leave the count.
 */
#include "core/datamodule/TNorvaneDataModule.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "core/CountDownLatch.h"
#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "core/Stopwatch.h"
#include "core/db/DatabaseError.h"

namespace quillon {

namespace {

// Rethrows the exception being handled to find its type, so it may be called only from inside a
// catch block; with no exception in flight the bare throw would end the program.
std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::string Ms(const Stopwatch& watch) { return std::to_string(watch.ElapsedMilliseconds()); }

// Traces the statement a table object left in the query.
void TraceQuery(TNorvaneSqlTrace* trace, const std::string& table, std::string_view step, const db::Query& q) {
  // The check comes first so that a disabled trace costs no string building for each table.
  if (trace != nullptr && trace->IsEnabled()) trace->Write(table + "." + std::string(step), q.SQL(), q.ArraySize());
}

// Null means "treat as an ordinary object" and has two causes: scenario mode is off (level 0), or
// the object does not implement the scenario interface. Callers that must tell the two apart test
// the level as well.
INorvaneScenarioDataInterfacedItem* ScenarioCapable(INorvaneDataInterface& data, int32_t scenarioLevel) {
  return scenarioLevel > 0 ? dynamic_cast<INorvaneScenarioDataInterfacedItem*>(&data) : nullptr;
}

// A full read of one table object and, in scenario mode, its scenario rows.
void ReadObject(db::Query& q, INorvaneDataInterface& data, const std::string& table, int32_t scenarioLevel,
                TNorvaneSqlTrace* trace) {
  // The query is reused from table to table, and the trace writes whatever statement the object
  // leaves in it, so each step starts from an empty query.
  q.Clear();
  data.ReadData(q);
  TraceQuery(trace, table, "ReadData", q);
  if (INorvaneScenarioDataInterfacedItem* scenario = ScenarioCapable(data, scenarioLevel)) {
    q.Clear();
    scenario->ReadScenarioData(q, scenarioLevel);
    TraceQuery(trace, table, "ReadScenarioData", q);
  }
}

// One project's rows of a project-capable object and, in scenario mode, the scenario rows of any
// scenario-capable one.
void ReadProjectObject(db::Query& q, INorvaneDataInterface& data, const std::string& table, int32_t prjId,
                       int32_t scenarioLevel, TNorvaneSqlTrace* trace, const Stopwatch& watch) {
  // The two interfaces are tested independently: an object may run both statements, one or none.
  // An object with neither passes through without touching the query and counts as a success. The
  // scenario read gets no project id, so it is not limited to PrjId here.
  if (auto* project = dynamic_cast<INorvaneProjectDataItem*>(&data)) {
    LogPrint(table + " UpdateSQL @ " + Ms(watch), LogPrintLevel_Verbose);
    q.Clear();
    project->ReadProjectData(q, prjId);
    TraceQuery(trace, table, "ReadProjectData", q);
  }
  if (INorvaneScenarioDataInterfacedItem* scenario = ScenarioCapable(data, scenarioLevel)) {
    q.Clear();
    scenario->ReadScenarioData(q, scenarioLevel);
    TraceQuery(trace, table, "ReadScenarioData", q);
  }
}

// Saves one table object with the statement executed at once (the object clears its rows' marks
// after the statement succeeded). In scenario mode a scenario-capable object saves its scenario
// rows; otherwise the categories of a successful save go to addCategories.
void SaveObject(db::Query& q, INorvaneDataInterface& data, const std::string& table, int32_t scenarioLevel,
                const TNorvaneDataUpdateWriteLogCategoryProcedure& addCategories, TNorvaneSqlTrace* trace) {
  q.Clear();
  if (INorvaneScenarioDataInterfacedItem* scenario = ScenarioCapable(data, scenarioLevel)) {
    scenario->ScenarioUpdateSQL(q, true, scenarioLevel);
    TraceQuery(trace, table, "ScenarioUpdateSQL", q);
    return;
  }
  TNorvaneWriteLogCategories categories;
  data.UpdateSQL(q, true, categories);
  TraceQuery(trace, table, "UpdateSQL", q);
  // Reached only when UpdateSQL did not throw. In a parallel save this runs on the worker threads,
  // so the procedure has to cope with calls from several threads at once.
  if (addCategories) addCategories(categories);
}

// Swallows and logs whatever the callback throws. Background bodies depend on this: an exception
// that left a detached thread would end the program, and the steps after the report, such as
// leaving the thread count, would be skipped.
void Report(const TNorvaneDataDoneCallback& onDone, bool success, std::string_view operation) {
  if (!onDone) return;
  try {
    onDone(success);
  } catch (...) {
    LogPrint("Exception in " + std::string(operation) + " callback: " + CurrentExceptionText(), LogPrintLevel_Error);
  }
}

}  // namespace

enum class TNorvaneDataModule::TBulkKind : uint8_t { ReadAll, ReadProject, UpdateAll };

// The state of one bulk operation, shared by the calling thread and its workers; the last holder
// frees it, and with it the gate ticket.
struct TNorvaneDataModule::TBulkOperation {
  // Declared first, so destroyed last: the gate opens only after the operation let go of all else.
  std::shared_ptr<TNorvaneBulkOperationGate::TTicket> Ticket;
  TBulkKind Kind = TBulkKind::ReadAll;
  std::string Name;
  // Set to the requested project for ReadProject; the other kinds pass 0 and do not read it.
  int32_t PrjId = 0;
  // Everything below up to NextIndex is set by the calling thread before any worker starts and
  // only read afterwards.
  Stopwatch Watch;
  // A copy of the registered list, so indexes stay valid while objects are registered or removed
  // meanwhile, and the objects stay alive for a worker that finishes late.
  std::vector<std::shared_ptr<INorvaneDataInterface>> Objects;
  int32_t ScenarioLevel = 0;
  // Workers reach the pool and the trace through these pointers and not through the data module,
  // which may be gone by the time a late worker ends.
  std::shared_ptr<TNorvaneDataModule_ConnectionPool> Pool;
  std::shared_ptr<TNorvaneSqlTrace> Trace;
  TNorvaneDataUpdateWriteLogCategoryProcedure AddCategories;
  // Must be counted down exactly once for each planned worker, also for one that got no session or
  // no thread; a missed count makes the caller wait for the whole time-out.
  std::unique_ptr<CountDownLatch> Latch;

  // The work queue: the index of the next table object to take.
  std::atomic<int32_t> NextIndex{0};
  // Set by a worker that got no pooled session because none could be opened.
  std::atomic<bool> NoSession{false};

  std::mutex ErrorsMutex;
  std::vector<std::string> Errors;  // guarded by ErrorsMutex (workers and the calling thread)
  TNorvaneSaveRefusal Refusal;      // guarded by ErrorsMutex: the table objects the server refused

  int32_t Count() const { return static_cast<int32_t>(Objects.size()); }
  // Hands each index to exactly one worker. The counter runs on past the end of the list, because
  // each worker stops only after drawing an index that is too high.
  int32_t GetAndIncCounter() { return NextIndex.fetch_add(1, std::memory_order_acq_rel); }
  // Called once for each failed object, so the size of Errors is the number of failed objects that
  // FinishOperation reports.
  void AddError(const std::string& text) {
    LogPrint(text, LogPrintLevel_Error);
    std::lock_guard lock(ErrorsMutex);
    Errors.push_back(text);
  }
  // Called from the handler of a failed step: records the object when the server refused it for
  // want of a right.
  void NoteRefusal(const std::shared_ptr<INorvaneDataInterface>& data) {
    // Rethrows the exception in flight to look at its type, so this too must be called from inside
    // a catch block. Exceptions other than a refusal are dropped here, as AddError has already
    // recorded them.
    try {
      throw;
    } catch (const db::DatabaseError& e) {
      if (!e.IsRefused()) return;
      std::lock_guard lock(ErrorsMutex);
      // Tested before the object is added, so the message of the first recorded refusal is kept
      // and later ones add only their object.
      if (Refusal.Tables.empty()) Refusal.Message = e.what();
      Refusal.Tables.push_back(data);
    } catch (...) {
    }
  }
  // One table object's step, on the worker's or the main query.
  void RunStep(db::Query& q, INorvaneDataInterface& data, const std::string& table) {
    // Lets exceptions through: the calling loop catches them for each object, records them and
    // goes on with the next one.
    switch (Kind) {
      case TBulkKind::ReadAll:
        ReadObject(q, data, table, ScenarioLevel, Trace.get());
        break;
      case TBulkKind::ReadProject:
        ReadProjectObject(q, data, table, PrjId, ScenarioLevel, Trace.get(), Watch);
        break;
      case TBulkKind::UpdateAll:
        SaveObject(q, data, table, ScenarioLevel, AddCategories, Trace.get());
        break;
    }
  }
};

db::ConnectionParams TNorvaneDataModule::DefaultConnectionParams() {
  db::ConnectionParams params;
  params.dialect = db::Dialect::PostgreSQL;
  params.host = "127.0.0.1";
  params.port = "5432";
  params.database = "Norvane";
  return params;
}

std::shared_ptr<TNorvaneDataModule> TNorvaneDataModule::Create(const db::ConnectionParams& Params) {
  std::shared_ptr<db::Connection> connection = db::Connection::Create(Params);
  auto trace = std::make_shared<TNorvaneSqlTrace>();
  auto pool = TNorvaneDataModule_ConnectionPool::Create(connection);
  // Module and pool hold the same trace object, so a later EnableLogging on the module takes
  // effect for the pool as well.
  pool->SetSqlTrace(trace);
  return std::make_shared<TNorvaneDataModule>(TPrivate{}, std::move(connection), std::move(pool), std::move(trace));
}

// Builds a module with a connection and a pool of its own, using the source's parameters, pool
// settings, wait time-out and trace object. Registered table objects and hooks are not carried
// over. When the source is open the clone is opened too, and a failure to open is thrown to the
// caller.
std::shared_ptr<TNorvaneDataModule> TNorvaneDataModule::Clone(const std::shared_ptr<TNorvaneDataModule>& Source) {
  const TNorvaneSetPathProcedure setPath = Source->connectionPool_->GetSetPath();
  std::shared_ptr<db::Connection> connection = db::Connection::Create(Source->fdConnection_->Params());
  KeepSearchPathOnReconnect(connection, setPath);  // as for a pooled session
  auto pool = TNorvaneDataModule_ConnectionPool::Create(connection);
  pool->TakeSettingsFrom(*Source->connectionPool_);
  auto clone = std::make_shared<TNorvaneDataModule>(TPrivate{}, connection, std::move(pool), Source->sqlTrace_);
  clone->SetBulkWaitTimeOut(Source->GetBulkWaitTimeOut());
  if (Source->fdConnection_->IsOpen()) {
    connection->Open();
    // Runs only after Open, on the clone's own main query. The Clear afterwards keeps the path
    // statement from being left over for the next user of that query.
    if (setPath) {
      setPath(clone->GetQuery());
      clone->GetQuery().Clear();
    }
  }
  return clone;
}

// Shares the main connection and the pool, and with the pool its gate, so bulk operations of both
// modules wait for each other. The list of registered objects and the main query object are
// separate.
std::shared_ptr<TNorvaneDataModule> TNorvaneDataModule::CloneSharingSessions(
    const std::shared_ptr<TNorvaneDataModule>& Source) {
  return std::make_shared<TNorvaneDataModule>(TPrivate{}, Source->fdConnection_, Source->connectionPool_,
                                              Source->sqlTrace_);
}

// The query is built from the member fdConnection_, not from the parameter, which has been moved
// from by then; this relies on fdConnection_ being declared before fdQuery_. The TPrivate argument
// keeps construction to the factory functions, so that a shared_ptr owns each module, as
// shared_from_this requires.
TNorvaneDataModule::TNorvaneDataModule(TPrivate, std::shared_ptr<db::Connection> Connection,
                                       std::shared_ptr<TNorvaneDataModule_ConnectionPool> Pool,
                                       std::shared_ptr<TNorvaneSqlTrace> Trace)
    : fdConnection_(std::move(Connection)),
      fdQuery_(std::make_shared<db::Query>(fdConnection_)),
      connectionPool_(std::move(Pool)),
      sqlTrace_(std::move(Trace)) {}

TNorvaneDataModule::~TNorvaneDataModule() {
  std::lock_guard lock(registeredMutex_);
  registeredDataTypes_.clear();
}

// Turns a database error into false and keeps its state and text. A later success does not reset
// them, so they are meaningful only after a false result. Other exception types reach the caller.
bool TNorvaneDataModule::Connect() {
  try {
    fdConnection_->Open();
    return true;
  } catch (const db::DatabaseError& e) {
    connectionError_ = e.SqlState();
    connectionErrorMsg_ = e.what();
    return false;
  }
}

bool TNorvaneDataModule::Disconnect() {
  try {
    fdConnection_->Close();
    return true;
  } catch (const db::DatabaseError& e) {
    connectionError_ = e.SqlState();
    connectionErrorMsg_ = e.what();
    return false;
  }
}

bool TNorvaneDataModule::EnableLogging(const std::string& Filename) { return sqlTrace_->Enable(Filename); }

void TNorvaneDataModule::RegisterData(std::shared_ptr<INorvaneDataInterface> DataType) {
  // A null object is ignored. Duplicates are not filtered: an object registered twice is read and
  // saved twice by a bulk operation.
  if (!DataType) return;
  // The name is fetched before the move below empties DataType.
  const std::string table = DataType->GetTableName();
  {
    std::lock_guard lock(registeredMutex_);
    registeredDataTypes_.push_back(std::move(DataType));
  }
  LogPrint("RegisterData " + table, LogPrintLevel_Verbose);
}

std::vector<std::shared_ptr<INorvaneDataInterface>> TNorvaneDataModule::GetRegisteredData() const {
  std::lock_guard lock(registeredMutex_);
  // Returns a copy, so callers can walk the list without holding the mutex, and the objects in it
  // stay alive meanwhile.
  return registeredDataTypes_;
}

bool TNorvaneDataModule::UnregisterData(const std::shared_ptr<INorvaneDataInterface>& DataType) {
  std::lock_guard lock(registeredMutex_);
  return std::erase(registeredDataTypes_, DataType) > 0;
}

// Swaps objects in place, so the registration order is kept. It works on a copy and stores it only
// after each pair has found its place; a null, an unknown old object or lists of different length
// leave the registration untouched.
bool TNorvaneDataModule::ReplaceRegisteredData(const std::vector<std::shared_ptr<INorvaneDataInterface>>& Old,
                                               const std::vector<std::shared_ptr<INorvaneDataInterface>>& New) {
  if (Old.size() != New.size()) return false;
  std::lock_guard lock(registeredMutex_);
  std::vector<std::shared_ptr<INorvaneDataInterface>> replaced = registeredDataTypes_;
  // A place takes one replacement: a new object is never taken for an old one.
  std::vector<bool> taken(replaced.size(), false);
  // Example: with A, B registered, Old = A, B and New = B, C, the first pass puts B at place 0 and
  // marks it taken. The second looks for B, skips place 0 and puts C at place 1, giving B, C.
  // Without the marks it would overwrite place 0 and give C, B.
  for (size_t i = 0; i < Old.size(); ++i) {
    if (!Old[i] || !New[i]) return false;
    size_t at = 0;
    while (at < replaced.size() && (taken[at] || replaced[at] != Old[i])) ++at;
    if (at == replaced.size()) return false;
    replaced[at] = New[i];
    taken[at] = true;
  }
  registeredDataTypes_ = std::move(replaced);
  return true;
}

// --- Bulk operations ---

std::shared_ptr<TNorvaneDataModule::TBulkOperation> TNorvaneDataModule::StartOperation(TBulkKind Kind, int32_t PrjId) {
  auto op = std::make_shared<TBulkOperation>();
  op->Kind = Kind;
  op->Name = Kind == TBulkKind::ReadAll       ? "ReadAllData"
             : Kind == TBulkKind::ReadProject ? "ReadProjectData"
                                              : "UpdateAllData";
  op->PrjId = PrjId;
  op->Pool = connectionPool_;
  op->Trace = sqlTrace_;
  if (Kind == TBulkKind::UpdateAll) op->AddCategories = AddWriteLogCategorty;
  // Blocks while another bulk operation (or a late worker of one) runs on the pool.
  op->Ticket = connectionPool_->BulkGate().Enter();
  // Read only after the gate has let this operation in, so that objects registered while it waited
  // are included.
  op->Objects = GetRegisteredData();
  // Levels below zero count as "no scenario". The value is fixed here, so all workers of the
  // operation use the same level even if the mode changes during the run.
  op->ScenarioLevel = std::max(0, GetScenarioLevel());
  // Started after the gate was entered, so the logged times do not include the wait for an earlier
  // operation.
  op->Watch.Start();
  return op;
}

// Takes one pooled query and keeps it while drawing indexes until they run past the list, so quick
// workers take more objects than slow ones. It uses only the shared operation and never the module
// object.
void TNorvaneDataModule::RunWorker(const std::shared_ptr<TBulkOperation>& Op) {
  const std::shared_ptr<TBulkOperation>& op = Op;
  std::shared_ptr<db::Query> q;
  try {
    q = op->Pool->GetFreeQuery();
  } catch (const db::DatabaseError& e) {
    // Its share is taken by the other workers. When the server refused every session, the objects
    // left over run on the main session; after a time-out they make the operation fail.
    if (e.SqlState() == kNorvaneNoPooledSessionState) op->NoSession.store(true, std::memory_order_release);
    op->Latch->CountDown();
    LogPrint(" Exception from ConnectionPool.GetFreeQuery", LogPrintLevel_Error);
    return;
  } catch (...) {
    op->Latch->CountDown();
    LogPrint(" Exception from ConnectionPool.GetFreeQuery", LogPrintLevel_Error);
    return;
  }
  // The first index drawn also serves as this worker's label in the log. It can already lie past
  // the end, for instance when there are more workers than table objects; the loop is then
  // skipped.
  int32_t i = op->GetAndIncCounter();
  const std::string first = std::to_string(i);
  q->GetConnection().Ping();
  while (i < op->Count()) {
    INorvaneDataInterface& data = *op->Objects[static_cast<size_t>(i)];
    const std::string table = data.GetTableName();
    const std::string index = std::to_string(i);
    try {
      switch (op->Kind) {
        case TBulkKind::ReadAll:
          LogPrint("(" + first + ") " + index + ": " + table + " UpdateSQL @ " + Ms(op->Watch), LogPrintLevel_Verbose);
          break;
        case TBulkKind::ReadProject:
          LogPrint("(" + first + ") " + index + ": " + table, LogPrintLevel_Verbose);
          break;
        case TBulkKind::UpdateAll:
          LogPrint(index + ": " + table + " UpdateAllData ", LogPrintLevel_Verbose);
          break;
      }
      op->RunStep(*q, data, table);
    } catch (...) {
      // A failed object does not stop the worker. Both calls need the exception still in flight,
      // so they have to stay inside this handler.
      op->AddError("(" + first + ") " + index + ": " + table + " " + op->Name +
                   " Exception: " + CurrentExceptionText());
      op->NoteRefusal(op->Objects[static_cast<size_t>(i)]);
    }
    i = op->GetAndIncCounter();
  }
  // The query goes back before the latch is counted down, so that a caller whose wait has ended
  // finds the sessions of all finished workers in the pool again.
  op->Pool->ReturnQuery(q);
  op->Latch->CountDown();
  // The caller may already have moved on at this point; the operation and its stopwatch stay valid
  // through the reference this worker holds.
  if (op->Kind != TBulkKind::UpdateAll) {
    LogPrint("(" + first + ") Done @ " + Ms(op->Watch), LogPrintLevel_Verbose);
  }
}

bool TNorvaneDataModule::RunParallel(const std::shared_ptr<TBulkOperation>& Op) {
  // One worker is planned for each connection the pool may have, whatever the number of table
  // objects.
  const int32_t workers = connectionPool_->GetMaxConnections();
  Op->Latch = std::make_unique<CountDownLatch>(workers);
  const std::shared_ptr<TNorvaneBackgroundWork> work = connectionPool_->BackgroundWork();
  for (int32_t w = 0; w < workers; ++w) {
    // Counted before the thread starts; counted inside the thread, a WaitIdle in between could see
    // zero and let the program end under it.
    work->Enter();
    try {
      std::thread([op = Op, work]() mutable {
        RunWorker(op);
        // This may free the operation and open the gate, and it has to happen before Leave: once
        // the count is zero the owner may go on to shut down.
        op.reset();
        work->Leave();
      }).detach();
    } catch (const std::system_error& e) {
      // No thread will run, so both counts are undone here. If no worker could be started at all,
      // the wait ends at once with nothing taken, and FinishOperation fails the operation because
      // of the untaken objects.
      work->Leave();
      Op->Latch->CountDown();
      LogPrint(" " + Op->Name + " no worker thread: " + e.what(), LogPrintLevel_Error);
    }
  }
  // A time-out does not stop the workers. They carry on with their own reference to the operation,
  // and the gate stays closed until the last of them has let go.
  const bool finished = Op->Latch->Wait(GetBulkWaitTimeOut());
  // Done only when all workers have ended, as a running one could still draw indexes.
  if (finished && Op->NoSession.load(std::memory_order_acquire)) {
    // Workers that got no pooled session (the server refused them) took nothing: what they would
    // have taken runs on the main session, so a short pool makes the operation slower, not failed.
    const int32_t next = Op->NextIndex.load(std::memory_order_acquire);
    // A worker that got a session goes on until the list is used up, so the index is either still
    // 0, when none got one, or past the end.
    if (next < Op->Count()) {
      LogPrint(" " + Op->Name + ": " + std::to_string(Op->Count() - next) + " table objects on the main session",
               LogPrintLevel_Event);
      RunSequential(*Op, next);
    }
  }
  if (!finished) {
    // Logged whenever a worker is unfinished, also a single one.
    switch (Op->Kind) {
      case TBulkKind::ReadAll:
        LogPrint(" ReadAllData Read Timeout @ " + Ms(Op->Watch), LogPrintLevel_Error);
        break;
      case TBulkKind::ReadProject:
        LogPrint(" ReadProjectData Read Timeout @ " + Ms(Op->Watch), LogPrintLevel_Error);
        break;
      case TBulkKind::UpdateAll:
        LogPrint(" UpdateAllData Timeout ", LogPrintLevel_Error);
        break;
    }
  }
  return finished;
}

// Runs the objects from First onwards on the main session, on the calling thread. It serves both
// as the plain non-parallel mode and as the fallback of RunParallel.
void TNorvaneDataModule::RunSequential(TBulkOperation& Op, int32_t First) {
  db::Query& q = *fdQuery_;
  if (Op.Kind != TBulkKind::UpdateAll) fdConnection_->Ping();
  for (int32_t i = First; i < Op.Count(); ++i) {
    INorvaneDataInterface& data = *Op.Objects[static_cast<size_t>(i)];
    const std::string table = data.GetTableName();
    try {
      if (Op.Kind == TBulkKind::ReadAll) LogPrint(table + " UpdateSQL @ " + Ms(Op.Watch), LogPrintLevel_Verbose);
      if (Op.Kind == TBulkKind::UpdateAll) LogPrint(table + " UpdateSQL", LogPrintLevel_Verbose);
      Op.RunStep(q, data, table);
    } catch (...) {
      Op.AddError(table + " " + Op.Name + " Exception: " + CurrentExceptionText());
      Op.NoteRefusal(Op.Objects[static_cast<size_t>(i)]);
    }
    // Advanced after failed objects as well, so that FinishOperation counts them as failed and not
    // as never taken.
    Op.NextIndex.store(i + 1, std::memory_order_release);
  }
}

bool TNorvaneDataModule::FinishOperation(TBulkOperation& Op, bool FinishedInTime) {
  // Workers overshoot the end, hence the lower bound. With 8 objects and 3 workers the index ends
  // at 11, and 8 - 11 = -3 becomes 0 untaken. If it stood at 6 after a time-out, 2 objects would
  // be untaken.
  const int32_t untaken = std::max(0, Op.Count() - Op.NextIndex.load(std::memory_order_acquire));
  size_t failed = 0;
  {
    std::lock_guard lock(Op.ErrorsMutex);
    failed = Op.Errors.size();
  }
  // All three conditions are needed: after a time-out there may be no error yet, and objects that
  // nobody took leave no error either.
  const bool success = FinishedInTime && failed == 0 && untaken == 0;
  if (!success) {
    std::string line = " " + Op.Name + " Failed @ " + Ms(Op.Watch) + ":";
    if (!FinishedInTime) line += " workers unfinished;";
    if (failed > 0) line += " " + std::to_string(failed) + " table objects failed;";
    if (untaken > 0) line += " " + std::to_string(untaken) + " table objects not taken;";
    LogPrint(line, LogPrintLevel_Error);
  }
  if (Op.Kind != TBulkKind::UpdateAll) LogPrint(" " + Op.Name + " Done @ " + Ms(Op.Watch), LogPrintLevel_Verbose);
  return success;
}

// Runs the optional hook before the objects are read. Its failure is only logged and does not
// change the result of the read.
void TNorvaneDataModule::RunReadStartHook(bool Parallel) {
  if (!OnReadAllDataStart) return;
  try {
    std::shared_ptr<db::Query> q;
    if (Parallel) {
      try {
        q = connectionPool_->GetFreeQuery();
      } catch (const db::DatabaseError&) {
        // No pooled session to be had: the hook runs on the main session instead.
      }
    }
    if (q) {
      try {
        OnReadAllDataStart(*q);
      } catch (...) {
        // Returned on both paths, and before any worker starts, so that the hook's session is
        // available to the workers again.
        connectionPool_->ReturnQuery(q);
        throw;
      }
      connectionPool_->ReturnQuery(q);
    } else {
      OnReadAllDataStart(*fdQuery_);
    }
  } catch (const std::exception& e) {
    LogPrint(std::string(" ReadAllData start hook failed: ") + e.what(), LogPrintLevel_Error);
  } catch (...) {
    LogPrint(" ReadAllData start hook failed", LogPrintLevel_Error);
  }
}

bool TNorvaneDataModule::ReadAllData(bool ReadParalell) {
  const std::shared_ptr<TBulkOperation> op = StartOperation(TBulkKind::ReadAll, 0);
  // The gate ticket is already held here, so the hook must not start or wait for a bulk operation
  // on the same pool: it would wait for its own caller.
  RunReadStartHook(ReadParalell);
  bool finished = true;
  if (ReadParalell) {
    LogPrint(" ReadAllData Parallel @ " + Ms(op->Watch), LogPrintLevel_Verbose);
    finished = RunParallel(op);
  } else {
    RunSequential(*op);
  }
  const bool success = FinishOperation(*op, finished);
  // The operation, and with it the ticket, lives until this function returns, so the end hook is
  // under the same rule as the start hook. An exception from it is logged and leaves the result as
  // it is.
  if (OnReadAllDataEnd) {
    try {
      OnReadAllDataEnd(success);
    } catch (...) {
      LogPrint(" ReadAllData end hook failed: " + CurrentExceptionText(), LogPrintLevel_Error);
    }
  }
  return success;
}

bool TNorvaneDataModule::ReadProjectData(int32_t PrjId, bool ReadParalell) {
  const std::shared_ptr<TBulkOperation> op = StartOperation(TBulkKind::ReadProject, PrjId);
  bool finished = true;
  if (ReadParalell) {
    LogPrint(" ReadProjectData Parallel @ " + Ms(op->Watch), LogPrintLevel_Verbose);
    finished = RunParallel(op);
  } else {
    RunSequential(*op);
  }
  return FinishOperation(*op, finished);
}

TNorvaneSaveRefusal TNorvaneDataModule::LastSaveRefusal() const {
  std::lock_guard lock(refusalMutex_);
  return lastSaveRefusal_;
}

// Reads the given objects on the main session, whether or not they are registered. Null entries
// are skipped without counting as failures, a failing object does not stop the others, and an
// empty list gives true.
bool TNorvaneDataModule::ReadSpecificData(const std::vector<std::shared_ptr<INorvaneDataInterface>>& Data) {
  auto ticket = connectionPool_->BulkGate().Enter();
  const int32_t scenarioLevel = std::max(0, GetScenarioLevel());
  bool success = true;
  for (const auto& data : Data) {
    if (!data) continue;
    const std::string table = data->GetTableName();
    try {
      ReadObject(*fdQuery_, *data, table, scenarioLevel, sqlTrace_.get());
    } catch (...) {
      LogPrint("Exception in ReadSpecificData " + table + ": " + CurrentExceptionText(), LogPrintLevel_Error);
      success = false;
    }
  }
  return success;
}

// Returns the objects that still need attention: those that cannot save row by row, those with
// refused rows and those whose save threw. Null entries are dropped, so an empty result means that
// nothing is left to do.
std::vector<std::shared_ptr<INorvaneDataInterface>> TNorvaneDataModule::SaveRowWise(
    const std::vector<std::shared_ptr<INorvaneDataInterface>>& Data) {
  auto ticket = connectionPool_->BulkGate().Enter();
  const int32_t scenarioLevel = std::max(0, GetScenarioLevel());
  std::vector<std::shared_ptr<INorvaneDataInterface>> left;
  for (const auto& data : Data) {
    if (!data) continue;
    auto* rowWise = dynamic_cast<INorvaneRowWiseSave*>(data.get());
    // With scenario mode on, a scenario-capable object is handed back too, since its scenario rows
    // are saved through a different method.
    if (rowWise == nullptr || ScenarioCapable(*data, scenarioLevel) != nullptr) {
      left.push_back(data);
      continue;
    }
    const std::string table = data->GetTableName();
    try {
      fdQuery_->Clear();
      TNorvaneWriteLogCategories categories;
      const std::vector<int32_t> refused = rowWise->UpdateRowWise(*fdQuery_, categories);
      // Comes before the check for refused rows, so a table that was only partly refused still
      // reports its categories.
      if (AddWriteLogCategorty && !categories.IsEmpty()) AddWriteLogCategorty(categories);
      if (!refused.empty()) {
        std::string ids;
        for (const int32_t id : refused) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
        LogPrint(table + ": the server refused the rows " + ids, LogPrintLevel_Error);
        left.push_back(data);
      }
    } catch (...) {
      LogPrint("Exception in SaveRowWise " + table + ": " + CurrentExceptionText(), LogPrintLevel_Error);
      left.push_back(data);
    }
  }
  return left;
}

void TNorvaneDataModule::RunNonBlocking(const std::string& Name, std::function<bool(TNorvaneDataModule&, bool)> Read,
                                        TNorvaneModel_UpdateDoneCallback UpdateDoneCallback,
                                        TNorvaneModel_UpdateExtraTask ExtraAnyncTask) {
  LogPrint(Name + " Create Task", LogPrintLevel_Verbose);
  const std::shared_ptr<TNorvaneBackgroundWork> work = connectionPool_->BackgroundWork();
  // The body owns a reference to the module, so the module outlives the caller's own pointer until
  // the read is done. Callbacks are captured by copy, which leaves the originals usable if the
  // thread cannot be started.
  auto body = [work, self = shared_from_this(), Name, Read, UpdateDoneCallback, ExtraAnyncTask]() mutable {
    LogPrint(Name + " Task started", LogPrintLevel_Verbose);
    bool success = false;
    try {
      // Reads in parallel only if the pool has a free query at this moment, otherwise on the main
      // session.
      success = Read(*self, self->connectionPool_->CountFree() > 0);
      // The extra task runs only after a successful read and before the callback; an exception
      // from it turns the reported result into false.
      if (success && ExtraAnyncTask) ExtraAnyncTask();
    } catch (...) {
      success = false;
      LogPrint("Exception in " + Name, LogPrintLevel_Error);
    }
    Report(UpdateDoneCallback, success, Name);
    // Everything captured is let go before Leave. Resetting self may destroy the module, and that
    // must not happen after the owner has been told that no thread is left.
    Read = nullptr;
    UpdateDoneCallback = nullptr;
    ExtraAnyncTask = nullptr;
    self.reset();
    work->Leave();
  };
  work->Enter();
  try {
    std::thread(std::move(body)).detach();
  } catch (const std::system_error& e) {
    work->Leave();
    LogPrint("Exception in " + Name + ": " + e.what(), LogPrintLevel_Error);
    // In this case the callback runs on the calling thread, before the function returns.
    Report(UpdateDoneCallback, false, Name);
  }
}

void TNorvaneDataModule::ReadAllDataNonBlocking(TNorvaneModel_UpdateDoneCallback UpdateDoneCallback,
                                                TNorvaneModel_UpdateExtraTask ExtraAnyncTask) {
  RunNonBlocking(
      "ReadAllDataNonBlocking", [](TNorvaneDataModule& module, bool parallel) { return module.ReadAllData(parallel); },
      std::move(UpdateDoneCallback), std::move(ExtraAnyncTask));
}

void TNorvaneDataModule::ReadProjectDataNonBlocking(int32_t PrjId, TNorvaneModel_UpdateDoneCallback UpdateDoneCallback,
                                                    TNorvaneModel_UpdateExtraTask ExtraAnyncTask) {
  RunNonBlocking(
      "ReadProjectDataNonBlocking",
      [PrjId](TNorvaneDataModule& module, bool parallel) { return module.ReadProjectData(PrjId, parallel); },
      std::move(UpdateDoneCallback), std::move(ExtraAnyncTask));
}

bool TNorvaneDataModule::UpdateAllData(bool Async) {
  const std::shared_ptr<TBulkOperation> op = StartOperation(TBulkKind::UpdateAll, 0);
  bool finished = true;
  if (Async) {
    finished = RunParallel(op);
  } else {
    RunSequential(*op);
  }
  const bool success = FinishOperation(*op, finished);
  TNorvaneSaveRefusal refusal;
  // After a time-out late workers may still be adding refusals, so none are taken over and the
  // stored refusal becomes empty.
  if (finished) {
    std::lock_guard lock(op->ErrorsMutex);
    refusal = op->Refusal;
  }
  // Kept in registration order, whichever worker met the refusal first.
  std::vector<std::shared_ptr<INorvaneDataInterface>> ordered;
  // Walking the operation's own list restores the order: if C was refused before A in a list A, B,
  // C, the result is A, C.
  for (const auto& object : op->Objects) {
    if (std::find(refusal.Tables.begin(), refusal.Tables.end(), object) != refusal.Tables.end()) ordered.push_back(object);
  }
  refusal.Tables = std::move(ordered);
  std::lock_guard lock(refusalMutex_);
  // Replaced by each call, so a save without refusals also clears what an earlier one left.
  lastSaveRefusal_ = std::move(refusal);
  return success;
}

bool TNorvaneDataModule::UpdateSpecificData(std::shared_ptr<INorvaneDataInterface> Data, bool Async,
                                            TNorvaneDataDoneCallback OnDone) {
  if (!Data) {
    LogPrint("UpdateSpecificData without a table object", LogPrintLevel_Error);
    Report(OnDone, false, "UpdateSpecificData");
    return false;
  }
  // The scenario state of the moment of the call, also for the background save.
  const int32_t scenarioLevel = std::max(0, GetScenarioLevel());
  TNorvaneDataUpdateWriteLogCategoryProcedure addCategories = AddWriteLogCategorty;

  // The direct save runs on the main session and returns the real outcome. The background save
  // below returns true as soon as it is under way, and its outcome is known only through OnDone.
  if (!Async) {
    auto ticket = connectionPool_->BulkGate().Enter();
    const std::string table = Data->GetTableName();
    bool success = false;
    try {
      LogPrint(table + " UpdateSQL", LogPrintLevel_Verbose);
      SaveObject(*fdQuery_, *Data, table, scenarioLevel, addCategories, sqlTrace_.get());
      success = true;
    } catch (...) {
      LogPrint("Exception in UpdateSpecificData " + table + ": " + CurrentExceptionText(), LogPrintLevel_Error);
    }
    // The gate opens before the callback, which may start the next bulk operation.
    ticket.reset();
    Report(OnDone, success, "UpdateSpecificData");
    return success;
  }

  const std::shared_ptr<TNorvaneBackgroundWork> work = connectionPool_->BackgroundWork();
  auto body = [work, pool = connectionPool_, trace = sqlTrace_, Data, scenarioLevel, addCategories, OnDone]() mutable {
    // Entered on the background thread, so the caller is not held up, and before a pooled query is
    // taken: waiting here with a query in hand could starve the operation that is being waited
    // for.
    auto ticket = pool->BulkGate().Enter();
    const std::string table = Data->GetTableName();
    bool success = false;
    std::shared_ptr<db::Query> q;
    try {
      q = pool->GetFreeQuery();
    } catch (...) {
      LogPrint(" Exception from ConnectionPool.GetFreeQuery", LogPrintLevel_Error);
    }
    // Without a session the save is skipped and success stays false, so OnDone is still called.
    if (q) {
      try {
        q->GetConnection().Ping();
        SaveObject(*q, *Data, table, scenarioLevel, addCategories, trace.get());
        success = true;
      } catch (...) {
        LogPrint("Exception in UpdateSpecificData " + table + ": " + CurrentExceptionText(), LogPrintLevel_Error);
      }
      pool->ReturnQuery(q);
    }
    // The gate opens before the callback, which may start the next bulk operation.
    ticket.reset();
    if (!success) LogPrint("UpdateSpecificData " + table + " Failed", LogPrintLevel_Error);
    Report(OnDone, success, "UpdateSpecificData");
    q.reset();
    pool.reset();
    trace.reset();
    Data.reset();
    addCategories = nullptr;
    OnDone = nullptr;
    work->Leave();
  };
  work->Enter();
  try {
    // A copy: when no thread can be started the body runs here.
    std::thread(body).detach();
  } catch (const std::system_error&) {
    // The save is then done before the function returns, with OnDone on the calling thread. The
    // body calls Leave itself, which balances the Enter above, so none is needed here.
    body();
  }
  return true;
}

namespace {

// The background executions of one parallel calculated-values save. Holds the operation's gate
// ticket until the last execution has ended, then reports once.
struct TCalculatedSave {
  std::shared_ptr<TNorvaneBulkOperationGate::TTicket> Ticket;
  TNorvaneDataDoneCallback OnDone;
  // Executions still running, plus one for the preparation on the calling thread.
  std::atomic<int32_t> Outstanding{1};
  std::atomic<bool> Failed{false};
  std::mutex TicketMutex;  // guards the release of Ticket (last finisher)

  // Called once for each execution and once for the preparation; the call that finds the count at
  // 1 is the last and reports. With two tables the count goes 1, 2, 3 and needs three calls to
  // reach zero. Without the starting 1, a quick first table could report before the second was
  // even prepared.
  void Done(bool success) {
    if (!success) Failed.store(true, std::memory_order_release);
    if (Outstanding.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    {
      // The ticket is released before the callback runs, so the callback may start the next bulk
      // operation.
      std::lock_guard lock(TicketMutex);
      Ticket.reset();
    }
    const bool allWritten = !Failed.load(std::memory_order_acquire);
    if (!allWritten) LogPrint("UpdateCalculatedData Failed", LogPrintLevel_Error);
    Report(OnDone, allWritten, "UpdateCalculatedData");
  }
};

}  // namespace

// The two modes give different guarantees. The asynchronous one saves each table separately on a
// pooled session, so some may be written while others fail. The other one writes all tables in a
// single transaction on the main session, so either all of them are stored or none.
bool TNorvaneDataModule::UpdateCalculatedData(bool Async, TNorvaneDataDoneCallback OnDone) {
  auto ticket = connectionPool_->BulkGate().Enter();
  const std::vector<std::shared_ptr<INorvaneDataInterface>> objects = GetRegisteredData();
  const int32_t scenarioLevel = std::max(0, GetScenarioLevel());
  const TNorvaneDataUpdateWriteLogCategoryProcedure addCategories = AddWriteLogCategorty;
  const Stopwatch watch = Stopwatch::StartNew();

  if (Async) {
    auto save = std::make_shared<TCalculatedSave>();
    save->Ticket = std::move(ticket);
    save->OnDone = std::move(OnDone);
    bool prepared = true;
    for (const std::shared_ptr<INorvaneDataInterface>& data : objects) {
      const std::string table = data->GetTableName();
      LogPrint(table + " UpdateCalculatedSQL @ " + Ms(watch), LogPrintLevel_Verbose);
      INorvaneScenarioDataInterfacedItem* scenario = ScenarioCapable(*data, scenarioLevel);
      // In scenario mode, objects without scenario support are left out altogether, so their
      // ordinary values are not written.
      if (scenarioLevel > 0 && scenario == nullptr) continue;
      std::shared_ptr<db::Query> q;
      try {
        q = connectionPool_->GetFreeQuery();
        if (scenario != nullptr) {
          // Scenario rows are executed at once on the calling thread; only ordinary tables go on
          // to a background execution.
          scenario->ScenarioUpdateCalculatedSQL(*q, true, scenarioLevel);
          TraceQuery(sqlTrace_.get(), table, "ScenarioUpdateCalculatedSQL", *q);
          connectionPool_->ReturnQuery(q);
          continue;
        }
        TNorvaneWriteLogCategories categories;
        TNorvanePendingSave pending = data->UpdateCalculatedSQL(*q, false, categories);
        // Raised before the hand-over, because the execution may finish and call Done before
        // ExecuteQuery returns.
        save->Outstanding.fetch_add(1, std::memory_order_acq_rel);
        // The exchange leaves q null, so the handler below does not return a query that now
        // belongs to the execution.
        connectionPool_->ExecuteQuery(std::exchange(q, nullptr), std::move(pending),
                                      [save](bool success) { save->Done(success); });
        if (addCategories) addCategories(categories);
      } catch (...) {
        prepared = false;
        LogPrint("Exception in UpdateCalculatedData " + table + ": " + CurrentExceptionText(), LogPrintLevel_Error);
        if (q) connectionPool_->ReturnQuery(q);
      }
    }
    // Gives up the count held for the preparation. If all executions have ended by now, this call
    // reports, and OnDone runs on the calling thread. The returned value says only whether the
    // preparation went through.
    save->Done(prepared);
    return prepared;
  }

  db::Query& q = *fdQuery_;
  std::vector<TNorvanePendingSave> pending;
  TNorvaneWriteLogCategories categories;
  // Names the table in the error line; if the commit itself fails, it is the last one that was
  // looked at.
  std::string lastTable;
  try {
    fdConnection_->StartTransaction();
    for (const std::shared_ptr<INorvaneDataInterface>& data : objects) {
      lastTable = data->GetTableName();
      LogPrint(lastTable + " UpdateCalculatedSQL @ " + Ms(watch), LogPrintLevel_Verbose);
      INorvaneScenarioDataInterfacedItem* scenario = ScenarioCapable(*data, scenarioLevel);
      if (scenarioLevel > 0 && scenario == nullptr) continue;
      // Prepared only: the marks may be cleared once the whole transaction has committed.
      q.Clear();
      if (scenario != nullptr) {
        pending.push_back(scenario->ScenarioUpdateCalculatedSQL(q, false, scenarioLevel));
      } else {
        TNorvaneWriteLogCategories tableCategories;
        pending.push_back(data->UpdateCalculatedSQL(q, false, tableCategories));
        categories |= tableCategories;
      }
      // A table that left no statement has nothing to execute; its pending entry stays in the list
      // all the same.
      if (!q.IsEmpty()) {
        TraceQuery(sqlTrace_.get(), lastTable, "UpdateCalculatedSQL", q);
        // A table whose rows changed in several sets of columns left the earlier statements here.
        pending.back().RunEarlier(q);
        q.Execute();
      }
    }
    fdConnection_->Commit();
  } catch (...) {
    LogPrint("Exception in UpdateCalculatedData " + lastTable + ": " + CurrentExceptionText(), LogPrintLevel_Error);
    try {
      fdConnection_->Rollback();
    } catch (...) {
      // A lost session has rolled back by itself.
    }
    // None of the pending saves has been confirmed on this path, so the rows keep their marks and
    // a later save can pick them up again.
    q.Clear();
    ticket.reset();
    Report(OnDone, false, "UpdateCalculatedData");
    return false;
  }
  q.Clear();
  // Confirmed only after the commit, and before the gate opens, so the next operation does not
  // find rows still marked that are already stored.
  for (const TNorvanePendingSave& rows : pending) rows.Confirm();
  if (addCategories) addCategories(categories);
  LogPrint(lastTable + " UpdateCalculatedSQL Commit Done @ " + Ms(watch), LogPrintLevel_Verbose);
  ticket.reset();
  Report(OnDone, true, "UpdateCalculatedData");
  return true;
}

// Only prepares the statement on the calling thread; the pool executes it. If the preparation
// throws, the query goes back, the exception reaches the caller and OnDone is not called.
void TNorvaneDataModule::DoAsync(const TNorvaneDataUpdateProcedure& Update, TNorvaneDataDoneCallback OnDone) {
  std::shared_ptr<db::Query> q = connectionPool_->GetFreeQuery();
  TNorvanePendingSave pending;
  try {
    pending = Update(*q, false);
  } catch (...) {
    connectionPool_->ReturnQuery(q);
    throw;
  }
  connectionPool_->ExecuteQuery(std::move(q), std::move(pending), std::move(OnDone),
                                TNorvaneExecuteOrder::AfterBulkOperation);
}

// Runs the check on a pooled query and on the calling thread, without entering the bulk gate. The
// query is returned on failure too, before the exception is passed on.
bool TNorvaneDataModule::CheckForNewData(const TNorvaneDataNewCheck& Check, TNorvaneWriteLogCategories Arg) {
  std::shared_ptr<db::Query> q = connectionPool_->GetFreeQuery();
  bool result = false;
  try {
    result = Check(*q, Arg);
    TraceQuery(sqlTrace_.get(), "CheckForNewData", "Check", *q);
  } catch (...) {
    connectionPool_->ReturnQuery(q);
    throw;
  }
  connectionPool_->ReturnQuery(q);
  return result;
}

// --- Server information ---

template <class Body>
auto TNorvaneDataModule::WithServerQuery(bool Async, const Body& body) {
  // Async chooses the session, not a thread: the body runs on the calling thread either way and
  // blocks it. The template stands ahead of its callers because its return type is deduced from
  // the body.
  if (!Async) {
    fdQuery_->Clear();
    return body(*fdQuery_);
  }
  std::shared_ptr<db::Query> q = connectionPool_->GetFreeQuery();
  try {
    auto result = body(*q);
    connectionPool_->ReturnQuery(q);
    return result;
  } catch (...) {
    connectionPool_->ReturnQuery(q);
    throw;
  }
}

std::string TNorvaneDataModule::GetServerVersion(bool Async) {
  const bool demo = fdConnection_->GetDialect() == db::Dialect::SQLite;
  return WithServerQuery(Async, [this, demo](db::Query& q) {
    // PostgreSQL names the result column after the function, while SQLite needs the alias; with
    // it, both results can be read through the same field name.
    const std::string sql = demo ? "SELECT sqlite_version() AS version;" : "SELECT version();";
    sqlTrace_->Write("GetServerVersion", sql);
    q.OpenSQL(sql);
    const std::string version = q.FieldByName("version").AsString();
    return demo ? "(Demo) SQLite " + version : version;
  });
}

int32_t TNorvaneDataModule::GetServerInfoMaxConnections(bool Async) {
  // SQLite has no such setting to ask for, so a fixed figure is returned without a query.
  if (fdConnection_->GetDialect() == db::Dialect::SQLite) return 100;
  return WithServerQuery(Async, [this](db::Query& q) {
    const std::string sql = "SHOW max_connections;";
    sqlTrace_->Write("GetServerInfoMaxConnections", sql);
    q.OpenSQL(sql);
    return q.FieldByName("max_connections").AsInteger();
  });
}

int32_t TNorvaneDataModule::GetServerInfoUsedConnections(bool Async) {
  if (fdConnection_->GetDialect() == db::Dialect::SQLite) return 1;
  return WithServerQuery(Async, [this](db::Query& q) {
    // Counts the sessions of all users on the server, not just this program's. The condition drops
    // rows without a user, such as that of the checkpointer.
    const std::string sql = "SELECT count(*) AS UsedCon FROM pg_stat_activity WHERE usename IS NOT NULL;";
    sqlTrace_->Write("GetServerInfoUsedConnections", sql);
    q.OpenSQL(sql);
    return q.FieldByName("UsedCon").AsInteger();
  });
}

void TNorvaneDataModule::ShiftTime(int32_t Days) {
  // Any other dialect returns here without touching data.
  if (fdConnection_->GetDialect() != db::Dialect::SQLite) return;
  const auto ticket = connectionPool_->BulkGate().Enter();
  // All tables move together or none does: a failure half-way would leave the plan's dates
  // inconsistent for good, since a later start shifts only by the weeks passed since.
  const bool ownTransaction = !fdConnection_->InTransaction();
  if (ownTransaction) fdConnection_->StartTransaction();
  try {
    for (const std::shared_ptr<INorvaneDataInterface>& data : GetRegisteredData()) {
      fdQuery_->Clear();
      LogPrint(data->GetTableName() + " ShiftTime", LogPrintLevel_Verbose);
      data->ShiftTime(*fdQuery_, Days);
      TraceQuery(sqlTrace_.get(), data->GetTableName(), "ShiftTime", *fdQuery_);
    }
    if (ownTransaction) fdConnection_->Commit();
  } catch (...) {
    if (ownTransaction) fdConnection_->Rollback();
    throw;
  }
}

}  // namespace quillon
