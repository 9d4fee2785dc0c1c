/*
 * Hands out database sessions, each wrapped in a query, and runs prepared statements on them in
 * background threads. A shared factory opens new sessions, and the free list calls it when it
 * wants one. GetFreeQuery moves a query from the free list to the busy list and ReturnQuery moves
 * it back; ExecuteQuery takes over a handed-out query and returns it itself after commit or
 * rollback. The factory's mutex covers the path procedure and the trace, while busyMutex_ covers
 * the busy list.
 */
#include "core/datamodule/TNorvaneDataModule_ConnectionPool.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "core/LogPrint.h"
#include "core/db/DatabaseError.h"

namespace quillon {

// The handler holds the connection weakly, because the connection stores the handler and a strong
// pointer would keep both alive forever. An empty SetPath removes a handler set earlier.
void KeepSearchPathOnReconnect(const std::shared_ptr<db::Connection>& Connection, const TNorvaneSetPathProcedure& SetPath) {
  if (!SetPath) {
    Connection->SetOnRestored({});
    return;
  }
  std::weak_ptr<db::Connection> weak = Connection;
  Connection->SetOnRestored([weak, SetPath](db::Connection&) {
    if (const std::shared_ptr<db::Connection> session = weak.lock()) {
      db::Query q(session);
      SetPath(q);
    }
  });
}

namespace {

// Call it only inside a catch block: it rethrows the current exception to read its text, and a
// bare throw with no exception in flight terminates the program.
std::string PoolExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

// Guarded by mutex (the owner's thread sets, creation and execution threads read).
struct TNorvaneDataModule_ConnectionPool::TFactory {
  explicit TFactory(std::shared_ptr<db::Connection> connection) : templateConnection(std::move(connection)) {}

  // A new session with the template's parameters, opened, with SetPath run on a new query over it
  // and bound to its reconnection. nullptr and the reason in Error when any step fails (the free
  // list logs it).
  std::shared_ptr<db::Query> CreatePooledQuery(std::string& Error) {
    db::ConnectionParams params;
    TNorvaneSetPathProcedure setPath;
    {
      // The lock covers only the copying. Opening a session can take long, and the setters and
      // running executions need the same mutex meanwhile.
      std::lock_guard lock(mutex);
      params = templateConnection->Params();
      setPath = setPathProcedure;
    }
    try {
      std::shared_ptr<db::Connection> connection = db::Connection::Create(params);
      KeepSearchPathOnReconnect(connection, setPath);
      connection->Open();
      auto q = std::make_shared<db::Query>(connection);
      if (setPath) setPath(*q);
      // Drops the statement SetPath left behind, so the first holder starts with an empty query.
      q->Clear();
      return q;
    } catch (...) {
      Error = PoolExceptionText();
      return nullptr;
    }
  }

  std::shared_ptr<TNorvaneSqlTrace> Trace() {
    std::lock_guard lock(mutex);
    return trace;
  }

  std::mutex mutex;
  const std::shared_ptr<db::Connection> templateConnection;
  // Copied into each session when it is created, so a change reaches only sessions created
  // afterwards. The trace below is looked up at each execution instead.
  TNorvaneSetPathProcedure setPathProcedure;
  std::shared_ptr<TNorvaneSqlTrace> trace;
};

// The limit is the integer square root of the connections this pool could have: the unused ones
// plus those it already holds. With 100 allowed, 20 used and 12 pooled, the radicand is 92 and the
// result 9, since 81 fits and 100 does not. A radicand of 0 still gives 1; a negative one, from
// counts that contradict each other, gives no value.
std::optional<int32_t> NorvaneCalcPoolSize(int32_t ServerMaxConnections, int32_t ServerUsedConnections,
                                           int32_t PoolConnections) {
  const int64_t radicand = static_cast<int64_t>(ServerMaxConnections) - ServerUsedConnections + PoolConnections;
  if (radicand < 0) return std::nullopt;
  // Integer square root: the double estimate corrected to the exact floor.
  auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(radicand)));
  while (root * root > radicand) --root;
  while ((root + 1) * (root + 1) <= radicand) ++root;
  return static_cast<int32_t>(std::max<int64_t>(1, root));
}

// The pool must be owned by a shared_ptr, because ExecuteQuery calls shared_from_this to keep it
// alive for its thread.
std::shared_ptr<TNorvaneDataModule_ConnectionPool> TNorvaneDataModule_ConnectionPool::Create(
    std::shared_ptr<db::Connection> FDConnection) {
  return std::shared_ptr<TNorvaneDataModule_ConnectionPool>(
      new TNorvaneDataModule_ConnectionPool(std::move(FDConnection)));
}

TNorvaneDataModule_ConnectionPool::TNorvaneDataModule_ConnectionPool(std::shared_ptr<db::Connection> FDConnection)
    : background_(std::make_shared<TNorvaneBackgroundWork>()),
      factory_(std::make_shared<TFactory>(std::move(FDConnection))),
      freeQList_(TNorvaneDataModule_QList::Create(background_)) {
  freeQList_->SetMaxTotalCount(kDefaultMaxConnections);
  // The callback captures the factory, not the pool, so a session still being opened does not keep
  // the pool alive and can finish after the pool is gone.
  freeQList_->SetCreateQCallBack([factory = factory_](std::string& error) { return factory->CreatePooledQuery(error); });
}

TNorvaneDataModule_ConnectionPool::~TNorvaneDataModule_ConnectionPool() {
  // Free sessions close now; sessions still being opened close when they arrive. Handed-out
  // queries belong to their holders from here on.
  freeQList_->Close();
  std::lock_guard lock(busyMutex_);
  busyConnections_.clear();
}

// Blocks for up to the configured timeout and throws instead of returning null. Only the
// no-session case carries kNorvaneNoPooledSessionState, which lets callers tell it from a timeout.
// Each query obtained here must go back through ReturnQuery, or through ExecuteQuery, which does
// that itself.
std::shared_ptr<db::Query> TNorvaneDataModule_ConnectionPool::GetFreeQuery() {
  std::shared_ptr<db::Query> q;
  const TNorvaneWaitResult result = freeQList_->WaitForQ(q, GetFreeQueryTimeOut());
  if (result == TNorvaneWaitResult::wrNoSession) {
    // Nothing to wait for: the pool has no session and the server refused a new one.
    const std::string text = "No database session for GetFreeQuery: " + freeQList_->GetLastCreationError();
    LogPrint("Exception: " + text, LogPrintLevel_Error);
    throw db::DatabaseError(text, std::string(kNorvaneNoPooledSessionState));
  }
  if (result != TNorvaneWaitResult::wrSignaled || !q) {
    LogPrint("Exception: TimeOut in GetFreeQuery ", LogPrintLevel_Error);
    throw db::DatabaseError("TimeOut in GetFreeQuery");
  }
  q->Clear();
  std::lock_guard lock(busyMutex_);
  busyConnections_.push_back(q);
  return q;
}

void TNorvaneDataModule_ConnectionPool::ReturnQuery(const std::shared_ptr<db::Query>& Q) {
  if (!Q) {
    LogPrint("Returned Q = nil !!! ", LogPrintLevel_Error);
    return;
  }
  {
    std::lock_guard lock(busyMutex_);
    const auto it = std::find(busyConnections_.begin(), busyConnections_.end(), Q);
    if (it == busyConnections_.end()) {
      // Putting it in the free list a second time would hand one session to two threads.
      LogPrint("ReturnQuery: query not handed out by this pool", LogPrintLevel_Error);
      return;
    }
    busyConnections_.erase(it);
  }
  try {
    // An open transaction must end before the query reaches the free list, or the next holder
    // would work inside it.
    if (Q->GetConnection().InTransaction()) Q->GetConnection().Rollback();
  } catch (...) {
    // A session that cannot roll back is lost; the next statement on it reconnects.
  }
  Q->Clear();
  freeQList_->ReturnQ(Q);
}

// A null query reports false and an empty one true, both on the calling thread and without
// starting a thread. Otherwise the outcome comes from RunExecution, and exceptions from OnDone are
// logged, not passed on.
void TNorvaneDataModule_ConnectionPool::ExecuteQuery(std::shared_ptr<db::Query> Q, TNorvanePendingSave Pending,
                                                     TNorvaneExecuteDoneCallback OnDone, TNorvaneExecuteOrder Order) {
  const auto report = [&OnDone](bool success) {
    if (!OnDone) return;
    try {
      OnDone(success);
    } catch (...) {
      LogPrint("Exception in ExecuteQuery callback: " + PoolExceptionText(), LogPrintLevel_Error);
    }
  };
  if (!Q) {
    ReturnQuery(Q);
    report(false);
    return;
  }
  if (Q->IsEmpty()) {
    ReturnQuery(Q);
    report(true);
    return;
  }
  // Counted before the thread starts, so there is no moment when the work is under way but missing
  // from the count.
  background_->Enter();
  try {
    // Copies, not moves: when no thread can be started the originals run here instead. The thread
    // lets go of everything before it leaves the background count.
    std::thread([work = background_, self = shared_from_this(), Q, Pending, OnDone, Order]() mutable {
      self->RunExecution(Q, Pending, OnDone, Order);
      Q.reset();
      Pending = {};
      OnDone = nullptr;
      // This may be the last reference, in which case the pool is destroyed here on this thread.
      // The counter is held separately in work, so Leave still has a live object.
      self.reset();
      work->Leave();
    }).detach();
  } catch (const std::system_error&) {
    // Balances the Enter above, since the thread that would have called Leave never started. The
    // statement then runs on the calling thread, which blocks until it ends.
    background_->Leave();
    RunExecution(Q, Pending, OnDone, Order);
  }
}

void TNorvaneDataModule_ConnectionPool::RunExecution(const std::shared_ptr<db::Query>& Q,
                                                     const TNorvanePendingSave& Pending,
                                                     const TNorvaneExecuteDoneCallback& OnDone,
                                                     TNorvaneExecuteOrder Order) {
  // Waiting comes before StartTransaction, so no transaction stays open while a bulk operation
  // finishes.
  if (Order == TNorvaneExecuteOrder::AfterBulkOperation) bulkGate_.WaitUntilFree();
  bool success = false;
  db::Connection& connection = Q->GetConnection();
  try {
    if (const std::shared_ptr<TNorvaneSqlTrace> trace = factory_->Trace()) {
      trace->Write("ExecuteQuery", Q->SQL(), Q->ArraySize());
    }
    connection.StartTransaction();
    // Runs in the same transaction as the main statement, so both are committed or rolled back
    // together.
    Pending.RunEarlier(*Q);
    Q->Execute();
    connection.Commit();
    success = true;
  } catch (...) {
    LogPrint("Exception in ExecuteQuery: " + PoolExceptionText(), LogPrintLevel_Error);
  }
  try {
    if (connection.InTransaction()) connection.Rollback();
  } catch (...) {
    // The session is lost; nothing was committed.
  }
  // Confirmed only after the commit; after a failure the rows keep their change marks and can be
  // saved again.
  if (success) Pending.Confirm();
  // The query goes back before the callback runs, so a callback that asks for a pooled query can
  // get this one.
  ReturnQuery(Q);
  if (OnDone) {
    try {
      OnDone(success);
    } catch (...) {
      LogPrint("Exception in ExecuteQuery callback: " + PoolExceptionText(), LogPrintLevel_Error);
    }
  }
}

// Starts at most as many sessions as the smallest of the three limits; a Count of zero or less
// starts none.
int32_t TNorvaneDataModule_ConnectionPool::PreparePool(int32_t Count) {
  const int32_t count = std::min({Count, kMaxParallelCreations, GetMaxConnections()});
  if (count <= 0) return 0;
  return freeQList_->StartCreations(count);
}

// The pool's own sessions are passed along so that they do not count against it. When no size can
// be computed, the old limit stays and the result is false.
bool TNorvaneDataModule_ConnectionPool::CalcMaxPoolSize(int32_t ServerUsedConnections) {
  const int32_t serverMax = GetServerMaxConnections();
  const int32_t own = freeQList_->GetTotalConnectionCount();
  const std::optional<int32_t> size = NorvaneCalcPoolSize(serverMax, ServerUsedConnections, own);
  if (!size) {
    LogPrint("CalcMaxPoolSize: server reports " + std::to_string(ServerUsedConnections) + " connections in use of " +
                 std::to_string(serverMax) + " with " + std::to_string(own) + " pooled; MaxConnections stays " +
                 std::to_string(GetMaxConnections()),
             LogPrintLevel_Error);
    return false;
  }
  SetMaxConnections(*size);
  return true;
}

int32_t TNorvaneDataModule_ConnectionPool::AdjustPool() { return freeQList_->ShrinkToMax(); }

int32_t TNorvaneDataModule_ConnectionPool::CountFree() const { return freeQList_->GetFreeConnectionCount(); }

// A query leaves this count before its rollback in ReturnQuery, so zero does not mean that every
// session is already back in the free list.
int32_t TNorvaneDataModule_ConnectionPool::CountBusy() const {
  std::lock_guard lock(busyMutex_);
  return static_cast<int32_t>(busyConnections_.size());
}

int32_t TNorvaneDataModule_ConnectionPool::GetTotalConnectionCount() const {
  return freeQList_->GetTotalConnectionCount();
}

bool TNorvaneDataModule_ConnectionPool::WaitForPendingCreations(int64_t TimeOut) {
  return freeQList_->WaitForPendingCreations(TimeOut);
}

int32_t TNorvaneDataModule_ConnectionPool::GetMaxConnections() const { return freeQList_->GetMaxTotalCount(); }

// Values below 1 become 1, so the pool can always hold one session.
void TNorvaneDataModule_ConnectionPool::SetMaxConnections(int32_t Value) {
  freeQList_->SetMaxTotalCount(std::max(1, Value));
}

void TNorvaneDataModule_ConnectionPool::SetSessionRetryDelay(int64_t Milliseconds) {
  freeQList_->SetRetryDelay(Milliseconds);
}

void TNorvaneDataModule_ConnectionPool::SetSetPath(TNorvaneSetPathProcedure SetPath) {
  std::lock_guard lock(factory_->mutex);
  factory_->setPathProcedure = std::move(SetPath);
}

// Copies settings only; sessions and the gate stay separate. Source's lock is released before this
// pool's setters take their own, so the two factory mutexes are never held together.
void TNorvaneDataModule_ConnectionPool::TakeSettingsFrom(const TNorvaneDataModule_ConnectionPool& Source) {
  TNorvaneSetPathProcedure setPath;
  std::shared_ptr<TNorvaneSqlTrace> trace;
  {
    std::lock_guard lock(Source.factory_->mutex);
    setPath = Source.factory_->setPathProcedure;
    trace = Source.factory_->trace;
  }
  SetSetPath(std::move(setPath));
  SetSqlTrace(std::move(trace));
  SetMaxConnections(Source.freeQList_->GetSizeTotalCount());
  SetServerMaxConnections(Source.GetServerMaxConnections());
  SetFreeQueryTimeOut(Source.GetFreeQueryTimeOut());
  SetSessionRetryDelay(Source.freeQList_->GetRetryDelay());
}

// Returns a copy, so the caller can run the procedure without holding the mutex.
TNorvaneSetPathProcedure TNorvaneDataModule_ConnectionPool::GetSetPath() const {
  std::lock_guard lock(factory_->mutex);
  return factory_->setPathProcedure;
}

void TNorvaneDataModule_ConnectionPool::SetSqlTrace(std::shared_ptr<TNorvaneSqlTrace> Trace) {
  std::lock_guard lock(factory_->mutex);
  factory_->trace = std::move(Trace);
}

}  // namespace quillon
