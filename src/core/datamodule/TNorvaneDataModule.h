#pragma once

// The single gateway between the in-memory model and the database: the main connection and main
// query, the registered table objects, and the bulk operations over them (full and per-project
// reads, full, single-table and calculated-values saves), statements prepared here and executed in
// the background, the new-data check and the server information.
//
// Bulk work runs on pooled queries (TNorvaneDataModule_ConnectionPool.h), one plain worker thread
// per pool slot, the table objects shared out in registration order as a work queue. Each bulk
// operation has its own context (work index, latch, error list, gate ticket) that its workers keep
// alive; only one bulk operation runs on a pool at a time, and a worker that outlasts the wait
// (60000 ms) keeps the next one waiting until it has finished.
//
// Failures: a bulk read or save returns false, and logs, when any table object raised, a worker
// timed out, or a table object was left unprocessed because no worker got a query. Writes that
// complete in the background report to their optional completion callback and always log a failure
// at the error level. Change marks are cleared only after the statement writing them succeeded.
//
// Threads: the operations are called from the main thread unless a comment says otherwise. The
// main query serves one thread at a time: the sequential variants, the server-information calls
// with Async false and ShiftTime use it, and so does a non-blocking read that found no free pooled
// query; callers keep those apart. Held by shared_ptr: background threads keep the module alive.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/data/INorvaneDataInterface.h"
#include "core/datamodule/TNorvaneDataModuleTypes.h"
#include "core/datamodule/TNorvaneDataModule_ConnectionPool.h"
#include "core/datamodule/TNorvaneSqlTrace.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"

namespace quillon {

// What the server refused in a save for want of a right (SQLSTATE 42501: the grants or the edit
// guards): the table objects whose save it refused, in registration order, and the first refusal's
// message. A save that was not refused leaves both empty.
struct TNorvaneSaveRefusal {
  std::vector<std::shared_ptr<INorvaneDataInterface>> Tables;
  std::string Message;
  bool Refused() const { return !Tables.empty(); }
};

class TNorvaneDataModule final : public std::enable_shared_from_this<TNorvaneDataModule> {
  struct TPrivate {};

 public:
  // How long a bulk operation waits for its workers, in milliseconds.
  static constexpr int64_t kDefaultBulkWaitTimeOut = 60000;

  // The main connection's defaults: PostgreSQL on 127.0.0.1, port 5432, database "Norvane"; no
  // user or password (the login sets them).
  static db::ConnectionParams DefaultConnectionParams();

  // A module with a closed main connection of these parameters, its main query, an empty
  // registration list and a pool of size 12.
  static std::shared_ptr<TNorvaneDataModule> Create(const db::ConnectionParams& Params = DefaultConnectionParams());
  // A module with sessions of its own: a main connection with Source's parameters (the same file
  // in the demo edition, a new server session in the full one), opened when Source's is open and
  // given the search path of Source's pool, and a pool of its own (with its own gate) that takes
  // over the settings of Source's (TakeSettingsFrom); the SQL trace is shared. Its registration
  // list starts empty and its hooks unset (the live project window registers its own table objects
  // there). A bulk operation on either module never waits for the other's, and either may go
  // while the other goes on working. Blocking while the main session opens; a database failure
  // there passes on as db::DatabaseError.
  static std::shared_ptr<TNorvaneDataModule> Clone(const std::shared_ptr<TNorvaneDataModule>& Source);
  // A module sharing Source's main connection, pool (with its gate) and SQL trace, with its own
  // main query on the shared connection and its own empty registration list: a fresh table set
  // read beside the shown one, whose bulk operations still take turns with Source's. Never blocks.
  static std::shared_ptr<TNorvaneDataModule> CloneSharingSessions(const std::shared_ptr<TNorvaneDataModule>& Source);

  TNorvaneDataModule(TPrivate, std::shared_ptr<db::Connection> Connection,
                     std::shared_ptr<TNorvaneDataModule_ConnectionPool> Pool, std::shared_ptr<TNorvaneSqlTrace> Trace);
  ~TNorvaneDataModule();
  TNorvaneDataModule(const TNorvaneDataModule&) = delete;
  TNorvaneDataModule& operator=(const TNorvaneDataModule&) = delete;

  // Opens the main connection; true on success. A database failure is kept in ConnectionError (its
  // SQLSTATE, empty when the driver gave none) and ConnectionErrorMsg (the server's message) and
  // gives false; other exceptions pass. Blocking.
  bool Connect();
  // Closes the main connection; true on success, failures as Connect.
  bool Disconnect();
  const std::string& ConnectionError() const { return connectionError_; }
  const std::string& ConnectionErrorMsg() const { return connectionErrorMsg_; }

  // Traces every statement that this module, its clone and their pool run or hand to a table
  // object to the file (appended). False when the file cannot be opened.
  bool EnableLogging(const std::string& Filename);

  // Appends the table object and logs "RegisterData " with its table name. The registration order
  // is the order of every sequential pass and of the workers' queue.
  void RegisterData(std::shared_ptr<INorvaneDataInterface> DataType);
  // The registered table objects in registration order. Any thread.
  std::vector<std::shared_ptr<INorvaneDataInterface>> GetRegisteredData() const;
  // Removes every registration of the table object; false when it was not registered. Operations
  // already running keep the list they started with.
  bool UnregisterData(const std::shared_ptr<INorvaneDataInterface>& DataType);
  // Puts New[i] where Old[i] is registered, for every i, so the registration order stays (for a
  // table set read elsewhere that takes the place of the registered one). All or nothing: false,
  // and the list unchanged, when the lists differ in length, an entry is empty or an Old object is
  // not registered. Operations already running keep the list they started with.
  bool ReplaceRegisteredData(const std::vector<std::shared_ptr<INorvaneDataInterface>>& Old,
                             const std::vector<std::shared_ptr<INorvaneDataInterface>>& New);

  // Reads every registered table object (in scenario mode the scenario rows over them), in
  // parallel on pooled queries or, with ReadParalell false, in order on the main query. Blocking
  // (at most the bulk wait while workers run). True when every object was read.
  bool ReadAllData(bool ReadParalell);
  // ReadAllData on a new background thread, parallel when a pooled query is free at that moment,
  // else sequential on the main query; then ExtraAnyncTask and UpdateDoneCallback(true), both on
  // that thread. On failure UpdateDoneCallback(false) and no extra task. Returns at once.
  void ReadAllDataNonBlocking(TNorvaneModel_UpdateDoneCallback UpdateDoneCallback,
                              TNorvaneModel_UpdateExtraTask ExtraAnyncTask);
  // As ReadAllData for the rows of one project (the objects that implement
  // INorvaneProjectDataItem; in scenario mode every scenario-capable object also reads its
  // scenario rows).
  bool ReadProjectData(int32_t PrjId, bool ReadParalell);
  void ReadProjectDataNonBlocking(int32_t PrjId, TNorvaneModel_UpdateDoneCallback UpdateDoneCallback,
                                  TNorvaneModel_UpdateExtraTask ExtraAnyncTask);

  // Saves every registered table object: Async true on pooled queries in parallel, false in order
  // on the main query; blocking either way. In scenario mode a scenario-capable object saves
  // through ScenarioUpdateSQL, any other through UpdateSQL, whose categories go to
  // AddWriteLogCategorty. True when every object was saved.
  bool UpdateAllData(bool Async);
  // What the server refused in the last UpdateAllData of this module (empty when it refused
  // nothing). A refused table object's rows stay as the save left them: marked, unwritten.
  TNorvaneSaveRefusal LastSaveRefusal() const;
  // Reads the given table objects again, in order on the main query (in scenario mode with their
  // scenario rows), after any bulk operation running on the pool. Their rows take the database's
  // values and lose their change marks; objects and ids stay. Blocking. True when every object
  // was read; a failure is logged.
  bool ReadSpecificData(const std::vector<std::shared_ptr<INorvaneDataInterface>>& Data);
  // Saves the given table objects again row by row (INorvaneRowWiseSave), in order on the main
  // query, after any bulk operation running on the pool: for table objects whose save the server
  // refused, so that the rows it allows are stored and only the refused ones are left. Answers the
  // objects that still hold refused or unwritten rows, in the given order: those with a refused
  // row, those that cannot save row by row (no such capability, or scenario copies in scenario
  // mode) and those whose retry failed otherwise (logged). Categories of what was written go to
  // AddWriteLogCategorty. Blocking.
  std::vector<std::shared_ptr<INorvaneDataInterface>> SaveRowWise(
      const std::vector<std::shared_ptr<INorvaneDataInterface>>& Data);
  // Saves one table object as UpdateAllData does. Async true: returns true at once and saves on a
  // new background thread with the scenario state of this moment; the outcome goes to OnDone, and
  // a failure is logged at the error level. Async false: on the main query, returns the outcome
  // (OnDone, when given, also receives it).
  bool UpdateSpecificData(std::shared_ptr<INorvaneDataInterface> Data, bool Async,
                          TNorvaneDataDoneCallback OnDone = {});
  // Saves the scheduler-calculated columns of every registered object (in scenario mode only the
  // scenario-capable ones, through ScenarioUpdateCalculatedSQL). Async true: each table's statement
  // is built here on a pooled query and executed in the background in a transaction of its own;
  // returns whether every statement was built, and OnDone receives whether all of them committed.
  // No other bulk operation starts before the last of them has ended. Async false: all tables in
  // one transaction on the main query, rolled back as a whole on failure; returns the outcome.
  bool UpdateCalculatedData(bool Async, TNorvaneDataDoneCallback OnDone = {});
  // Takes a pooled query, lets Update fill it with DoExecute false on this thread and executes it
  // in the background in a transaction (the pool's ExecuteQuery), after the bulk operation running
  // at the moment (a calculated-values save still committing in the background included) has
  // ended: the change-log stamp never commits before the data it announces. The rows Update
  // returns are unmarked only after the commit; the outcome goes to OnDone and a failure is logged
  // at the error level. An exception from Update (or no pooled query within the pool's wait)
  // passes on, with the query given back.
  void DoAsync(const TNorvaneDataUpdateProcedure& Update, TNorvaneDataDoneCallback OnDone = {});
  // Runs Check on a pooled query with Arg and returns its answer; the query goes back also when
  // Check raises (the exception passes on). Any thread; blocking.
  bool CheckForNewData(const TNorvaneDataNewCheck& Check, TNorvaneWriteLogCategories Arg);

  // Server information. Async true: on a pooled query (given back also on failure), any thread;
  // false: on the main query. Synchronous either way; database errors pass on. The demo edition
  // (SQLite) answers "(Demo) SQLite " and the library's version, 100 and 1, the last two without
  // a query.
  std::string GetServerVersion(bool Async);
  int32_t GetServerInfoMaxConnections(bool Async);
  int32_t GetServerInfoUsedConnections(bool Async);

  // Demo edition: hands the number of days to every registered object's ShiftTime on the main
  // query, in registration order, in one transaction on the main connection (or inside the one the
  // caller opened there, which the caller then commits). A failing table rolls back what the others
  // did (own transaction) and the exception passes on. Does nothing in the full edition.
  void ShiftTime(int32_t Days);

  // The main query: table objects are constructed with it. Lives as long as the module.
  db::Query& GetQuery() { return *fdQuery_; }
  const std::shared_ptr<db::Connection>& GetConnection() const { return fdConnection_; }
  const std::shared_ptr<TNorvaneDataModule_ConnectionPool>& GetConnectionPool() const { return connectionPool_; }

  // How long a bulk operation waits for its workers, in milliseconds (60000 by default).
  void SetBulkWaitTimeOut(int64_t TimeOut) { bulkWaitTimeOut_.store(TimeOut, std::memory_order_release); }
  int64_t GetBulkWaitTimeOut() const { return bulkWaitTimeOut_.load(std::memory_order_acquire); }

  // Receives the categories of each table object's successful save; the registry points it at the
  // change log's AddUpdatedCategories. Set on the main thread before the first save; every save
  // takes a copy when it starts. A clone starts without one.
  TNorvaneDataUpdateWriteLogCategoryProcedure AddWriteLogCategorty;
  // Stored for the owner (its routine that re-runs the search path on the main query); the module
  // never calls it.
  std::function<void(db::Connection&)> OnConnectionRestored;
  // Runs at the start of every full read, before the first table object is read, on the query the
  // read uses (a pooled one for a parallel read, the main query otherwise), on the reading thread.
  // The registry points it at the change log's MarkReadStart, so that the read's server time is
  // taken before any table is read. A failure is logged and the read goes on. Set on the main
  // thread before the first read.
  std::function<void(db::Query&)> OnReadAllDataStart;
  // Called when a full read that OnReadAllDataStart began has ended, with its result (true only
  // when every table object was read in time). The registry points it at the change log's
  // FinishFullRead, so a failed read never moves the read time forward. Set with the start hook.
  std::function<void(bool)> OnReadAllDataEnd;

 private:
  // The per-operation context and the worker bodies (TNorvaneDataModule.cpp).
  struct TBulkOperation;
  enum class TBulkKind : uint8_t;

  std::shared_ptr<TBulkOperation> StartOperation(TBulkKind Kind, int32_t PrjId);
  // A worker thread: one pooled query, table objects from the operation's queue until none is
  // left; a table object that raises is recorded and the worker goes on with the next one.
  static void RunWorker(const std::shared_ptr<TBulkOperation>& Op);
  bool RunParallel(const std::shared_ptr<TBulkOperation>& Op);
  // Runs the table objects from First on, one after the other, on the main session.
  void RunSequential(TBulkOperation& Op, int32_t First = 0);
  // Runs OnReadAllDataStart (see there) for a full read that is about to start.
  void RunReadStartHook(bool Parallel);
  bool FinishOperation(TBulkOperation& Op, bool FinishedInTime);
  // The body of the non-blocking reads: Read(module, parallel) on a new thread, then the callbacks.
  void RunNonBlocking(const std::string& Name, std::function<bool(TNorvaneDataModule&, bool)> Read,
                      TNorvaneModel_UpdateDoneCallback UpdateDoneCallback,
                      TNorvaneModel_UpdateExtraTask ExtraAnyncTask);
  // Runs Body on a pooled query (Async) or on the main query.
  template <class Body>
  auto WithServerQuery(bool Async, const Body& body);

  const std::shared_ptr<db::Connection> fdConnection_;
  const std::shared_ptr<db::Query> fdQuery_;
  const std::shared_ptr<TNorvaneDataModule_ConnectionPool> connectionPool_;
  const std::shared_ptr<TNorvaneSqlTrace> sqlTrace_;
  std::atomic<int64_t> bulkWaitTimeOut_{kDefaultBulkWaitTimeOut};
  // Main thread only.
  std::string connectionError_;
  std::string connectionErrorMsg_;

  mutable std::mutex refusalMutex_;
  TNorvaneSaveRefusal lastSaveRefusal_;  // guarded by refusalMutex_ (set by the saving thread)

  mutable std::mutex registeredMutex_;
  // Registered table objects in order; guarded by registeredMutex_ (registration on the main
  // thread, snapshots taken by operations on any thread).
  std::vector<std::shared_ptr<INorvaneDataInterface>> registeredDataTypes_;
};

}  // namespace quillon
