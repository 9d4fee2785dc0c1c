#pragma once

// The query pool: a set of queries, each on a session of its own opened with the parameters of
// the data module's main connection, handed out one per request and taken back. The data module's
// workers, the table objects and the data registry take pooled queries; the main window sizes the
// pool after login and after every new-data check that finds nothing new.
//
// The pool also owns the gate that lets one bulk read or save run at a time
// (TNorvaneBulkOperationGate.h). A data module's clone has a pool of its own (TakeSettingsFrom);
// a module that only shares the sessions (TNorvaneDataModule::CloneSharingSessions) shares it.
//
// Thread-safe: every operation may be called from any thread. Held by shared_ptr; the threads the
// pool starts (query creation, ExecuteQuery) keep what they use alive, so the pool may go while
// they run (BackgroundWork counts them). A query still handed out when the pool goes stays valid for its holder, who
// cannot give it back any more; its session closes with its last holder.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "core/data/TNorvanePendingSave.h"
#include "core/datamodule/IConnectionPoolInterface.h"
#include "core/datamodule/TNorvaneBackgroundWork.h"
#include "core/datamodule/TNorvaneBulkOperationGate.h"
#include "core/datamodule/TNorvaneDataModule_QList.h"
#include "core/datamodule/TNorvaneSqlTrace.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"

namespace quillon {

// Run on every newly created pooled query (the search-path statement), and again on its session
// after an automatic reconnection. Runs on a creation thread or on the thread that reconnected.
// A failure (exception) discards the new query.
using TNorvaneSetPathProcedure = std::function<void(db::Query& Q)>;

// Makes Connection run SetPath again whenever it reconnects (a restored session has lost its search
// path); an empty SetPath removes such a hook. The hook holds the session weakly.
void KeepSearchPathOnReconnect(const std::shared_ptr<db::Connection>& Connection, const TNorvaneSetPathProcedure& SetPath);

// The outcome of a write executed in the background: true when the statement and its commit
// succeeded. Runs on the background thread (or on the calling thread when there was nothing to run).
using TNorvaneExecuteDoneCallback = std::function<void(bool Success)>;

// The SQLSTATE of GetFreeQuery's error when the pool has no session and none could be opened
// (the server refused it), as opposed to a time-out while every session was handed out.
inline constexpr std::string_view kNorvaneNoPooledSessionState = "08001";

// When ExecuteQuery's background thread runs its statement.
enum class TNorvaneExecuteOrder : uint8_t { AtOnce, AfterBulkOperation };

// The pool size rule: max(1, ⌊√(ServerMaxConnections − ServerUsedConnections + PoolConnections)⌋).
// The pool's own sessions are part of the server's used count and are added back. Nothing when
// the radicand is negative (the server reports more sessions than its limit plus the pool's own).
std::optional<int32_t> NorvaneCalcPoolSize(int32_t ServerMaxConnections, int32_t ServerUsedConnections,
                                           int32_t PoolConnections);

class TNorvaneDataModule_ConnectionPool final : public IConnectionPoolInterface,
                                                public std::enable_shared_from_this<TNorvaneDataModule_ConnectionPool> {
 public:
  static constexpr int32_t kDefaultMaxConnections = 12;
  static constexpr int64_t kDefaultFreeQueryTimeOut = 30000;
  // PreparePool opens at most this many sessions at once.
  static constexpr int32_t kMaxParallelCreations = 32;

  // An empty pool of size 12 whose sessions take the parameters of FDConnection (the data
  // module's main connection; the pool only reads its parameters).
  static std::shared_ptr<TNorvaneDataModule_ConnectionPool> Create(std::shared_ptr<db::Connection> FDConnection);
  ~TNorvaneDataModule_ConnectionPool() override;
  TNorvaneDataModule_ConnectionPool(const TNorvaneDataModule_ConnectionPool&) = delete;
  TNorvaneDataModule_ConnectionPool& operator=(const TNorvaneDataModule_ConnectionPool&) = delete;

  // IConnectionPoolInterface.
  std::shared_ptr<db::Query> GetFreeQuery() override;
  void ReturnQuery(const std::shared_ptr<db::Query>& Q) override;

  // Runs the statement prepared in Q (a taken query; every element of its array), after those
  // Pending holds to run before it (TNorvanePendingSave::RunEarlier), on a new background thread,
  // in one transaction, then gives Q back. Returns at once. After the commit
  // Pending.Confirm() clears the change marks of the rows the statement wrote; on failure the
  // transaction is rolled back, the marks stay, the failure is logged at the error level
  // ("Exception in ExecuteQuery: " and the message) and OnDone receives false. An empty statement
  // gives Q back at once and calls OnDone(true) on the calling thread. With Order
  // TNorvaneExecuteOrder::AfterBulkOperation the background thread first waits until the bulk
  // operation running at the moment (with its late workers and background executions) has ended,
  // so that a change-log stamp never commits before the data it announces.
  void ExecuteQuery(std::shared_ptr<db::Query> Q, TNorvanePendingSave Pending = {},
                    TNorvaneExecuteDoneCallback OnDone = {}, TNorvaneExecuteOrder Order = TNorvaneExecuteOrder::AtOnce);

  // Starts opening min(Count, 32, MaxConnections) sessions in parallel, each on a thread of its
  // own, but no more than would take the pool (with creations already running) past its size.
  // Returns how many were started; does not wait for them (WaitForPendingCreations does).
  int32_t PreparePool(int32_t Count);
  // Sets MaxConnections from the server's counts (NorvaneCalcPoolSize with ServerMaxConnections and
  // the pool's own sessions). A negative radicand leaves MaxConnections as it is, logs, and
  // returns false.
  bool CalcMaxPoolSize(int32_t ServerUsedConnections);
  // Closes free sessions until no more than MaxConnections exist and returns the total. Blocking:
  // when every session above the size is handed out, waits until one comes back.
  int32_t AdjustPool();

  int32_t CountFree() const;
  int32_t CountBusy() const;
  // Sessions that exist, free and handed out together.
  int32_t GetTotalConnectionCount() const;
  // Blocks at most TimeOut milliseconds until no session is being opened; true when none is.
  bool WaitForPendingCreations(int64_t TimeOut);

  // Target size of the pool; 12 after construction. Values below 1 count as 1. It is the free
  // list's limit of on-demand creation, so it shrinks by itself to the sessions that exist when the
  // server refuses a new one (see TNorvaneDataModule_QList.h), and grows again when set.
  int32_t GetMaxConnections() const;
  void SetMaxConnections(int32_t Value);
  // The server's connection limit; the owner sets it before calling CalcMaxPoolSize.
  int32_t GetServerMaxConnections() const { return serverMaxConnections_.load(std::memory_order_acquire); }
  void SetServerMaxConnections(int32_t Value) { serverMaxConnections_.store(Value, std::memory_order_release); }

  // The search-path routine (see TNorvaneSetPathProcedure); empty by default. Applies to sessions
  // opened from now on.
  void SetSetPath(TNorvaneSetPathProcedure SetPath);
  TNorvaneSetPathProcedure GetSetPath() const;
  // After the server refused a session, how long the pool waits before it tries one more beyond
  // the sessions it has, in milliseconds; 10000 by default.
  void SetSessionRetryDelay(int64_t Milliseconds);
  // How long GetFreeQuery waits, in milliseconds; 30000 by default.
  void SetFreeQueryTimeOut(int64_t TimeOut) { freeQueryTimeOut_.store(TimeOut, std::memory_order_release); }
  int64_t GetFreeQueryTimeOut() const { return freeQueryTimeOut_.load(std::memory_order_acquire); }

  // The detached threads of this pool and of the data modules on it. Before the program ends (and
  // before a test's process ends) the owner waits for them with WaitForBackgroundWork.
  const std::shared_ptr<TNorvaneBackgroundWork>& BackgroundWork() const { return background_; }
  // Blocks at most TimeOut milliseconds until none of those threads runs; true when none does.
  bool WaitForBackgroundWork(int64_t TimeOut) { return background_->WaitIdle(TimeOut); }

  // Takes Source's size (the one set, not a limit a refused session put in force), server limit,
  // waits, retry delay, search-path routine and SQL trace; its sessions stay Source's. For a pool
  // made next to Source's that must behave the same. Any thread.
  void TakeSettingsFrom(const TNorvaneDataModule_ConnectionPool& Source);

  // The gate of the bulk operations on this pool.
  TNorvaneBulkOperationGate& BulkGate() { return bulkGate_; }
  // The SQL trace that ExecuteQuery writes to (the data module's).
  void SetSqlTrace(std::shared_ptr<TNorvaneSqlTrace> Trace);

 private:
  // What a creation thread needs, kept alive by the thread itself.
  struct TFactory;

  explicit TNorvaneDataModule_ConnectionPool(std::shared_ptr<db::Connection> FDConnection);
  // The ExecuteQuery thread's body.
  void RunExecution(const std::shared_ptr<db::Query>& Q, const TNorvanePendingSave& Pending,
                    const TNorvaneExecuteDoneCallback& OnDone, TNorvaneExecuteOrder Order);

  const std::shared_ptr<TNorvaneBackgroundWork> background_;
  const std::shared_ptr<TFactory> factory_;
  const std::shared_ptr<TNorvaneDataModule_QList> freeQList_;
  std::atomic<int32_t> serverMaxConnections_{0};
  std::atomic<int64_t> freeQueryTimeOut_{kDefaultFreeQueryTimeOut};
  TNorvaneBulkOperationGate bulkGate_;

  mutable std::mutex busyMutex_;
  // Queries handed out and not yet given back; guarded by busyMutex_ (any thread).
  std::vector<std::shared_ptr<db::Query>> busyConnections_;
};

}  // namespace quillon
