#pragma once

// The free-query list of the query pool: the pooled queries ready to be handed out, the count of
// queries that exist (free and handed out together), and the on-demand creation of new ones.
//
// One mutex guards the list, the counts and the closed flag, and one condition variable wakes
// whoever waits for a query (GetFreeQuery) or for the pool to shrink (AdjustPool). Whoever finds a
// query in the list under the mutex takes it, so the list and its count can never disagree.
//
// A session the server refuses (no free connection slots, a role's connection limit) is not counted:
// the maximum shrinks to the sessions that exist or are being opened (at least one, so that the next
// request tries again), and a waiter never waits for a session that cannot come. The size set last
// stays the aim: a request that finds the list empty tries one more session once the retry delay
// has passed, and the first session opened again restores the size; setting a size (the pool's size
// rule, after a new-data check) restores it at once.
//
// Thread-safe; held by shared_ptr because creation threads keep it alive.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/datamodule/TNorvaneBackgroundWork.h"
#include "core/db/Query.h"

namespace quillon {

// wrNoSession: the list was empty, nothing was handed out, no session could be opened and none is
// being opened, so nothing could come within the wait.
enum class TNorvaneWaitResult : uint8_t { wrSignaled, wrTimeout, wrAbandoned, wrNoSession };

class TNorvaneDataModule_QList final : public std::enable_shared_from_this<TNorvaneDataModule_QList> {
 public:
  // Creates one pooled query, or returns nullptr and sets Error to the reason (the server's message)
  // when it could not. Runs on a creation thread of its own; must not call back into this list.
  using TCreateQCallBack = std::function<std::shared_ptr<db::Query>(std::string& Error)>;

  // Creation threads are counted in Work (a fresh counter when none is given).
  static std::shared_ptr<TNorvaneDataModule_QList> Create(std::shared_ptr<TNorvaneBackgroundWork> Work = {});
  ~TNorvaneDataModule_QList();
  TNorvaneDataModule_QList(const TNorvaneDataModule_QList&) = delete;
  TNorvaneDataModule_QList& operator=(const TNorvaneDataModule_QList&) = delete;

  // How many queries may exist (and be in creation) before no more are created on demand. Get
  // answers the limit in force, lower than the size set while the server refuses sessions.
  void SetMaxTotalCount(int32_t MaxTotal);
  int32_t GetMaxTotalCount() const;
  // The size set last, whatever limit a refused session put in force.
  int32_t GetSizeTotalCount() const;
  // How long after a refused session the list waits before trying another one beyond the sessions
  // it has, in milliseconds; 10000 by default.
  void SetRetryDelay(int64_t Milliseconds);
  int64_t GetRetryDelay() const;
  // Queries created and not yet removed, free and handed out together.
  int32_t GetTotalConnectionCount() const;
  // Queries lying in the list.
  int32_t GetFreeConnectionCount() const;
  // Creations started and not yet finished.
  int32_t GetPendingCreationCount() const;
  // The reason the last creation failed; empty while none failed since the last one succeeded.
  std::string GetLastCreationError() const;

  void SetCreateQCallBack(TCreateQCallBack CallBack);

  // Appends a newly created query and counts it; returns the new total. On a closed list the query
  // is dropped and the total returned unchanged.
  int32_t AddNewQReturnTotalCount(std::shared_ptr<db::Query> Q);
  // Removes and closes one free query without waiting; returns the total afterwards (unchanged
  // when no query is free).
  int32_t RemoveQReturnTotalCount();
  // Puts a handed-out query back and wakes one waiter. On a closed list the query is dropped.
  void ReturnQ(std::shared_ptr<db::Query> Q);

  // Blocks at most TimeOut milliseconds for a free query. When the list is empty and fewer than
  // the maximum exist or are in creation, first starts one creation on a new thread (a waiter that
  // did not start it may take the new query; at most one creation per waiter that found the list
  // empty). wrSignaled with Q set, wrTimeout with Q empty, wrAbandoned once the list is closed,
  // wrNoSession at once when no session exists and none is being opened any more.
  TNorvaneWaitResult WaitForQ(std::shared_ptr<db::Query>& Q, int64_t TimeOut);

  // Starts up to Count creations, each on a thread of its own, but never so many that the queries
  // existing and in creation pass the maximum; returns how many were started.
  int32_t StartCreations(int32_t Count);
  // Blocks at most TimeOut milliseconds until no creation is running; true when none is.
  bool WaitForPendingCreations(int64_t TimeOut);

  // Blocks until the total is within the maximum, removing and closing free queries; when none is
  // free it waits for a handed-out query to come back. Returns the total afterwards.
  int32_t ShrinkToMax();

  // No creation is started any more; free queries are closed now, queries returned or created
  // later are closed on arrival. Waiters are woken with wrAbandoned.
  void Close();

 private:
  explicit TNorvaneDataModule_QList(std::shared_ptr<TNorvaneBackgroundWork> Work) : work_(std::move(Work)) {}
  // Starts one thread per creation already reserved (creating_ counted) under mutex_; called
  // without the mutex. A thread that cannot be started ends its reservation.
  void LaunchCreations(int32_t Count, const TCreateQCallBack& CallBack);
  // Creation thread: adds the created query, or ends the reservation and shrinks the maximum to
  // the sessions that exist or are being opened (logged once until the list grows again).
  void FinishCreation(std::shared_ptr<db::Query> Q, const std::string& Error);
  // Closes the query's connection; called without the mutex.
  static void Discard(const std::shared_ptr<db::Query>& Q);

  const std::shared_ptr<TNorvaneBackgroundWork> work_;
  mutable std::mutex mutex_;
  // Woken when a query enters the list, a creation ends, the maximum changes, or the list closes.
  std::condition_variable changed_;
  // All guarded by mutex_ (any thread: callers of the pool and creation threads).
  std::deque<std::shared_ptr<db::Query>> free_;
  int32_t total_ = 0;
  int32_t maxTotal_ = 0;   // the limit in force
  int32_t sizeTotal_ = 0;  // the size set last; maxTotal_ is lower only after a refused session
  std::chrono::steady_clock::time_point retryAt_{};
  std::chrono::milliseconds retryDelay_{10000};
  int32_t creating_ = 0;
  bool closed_ = false;
  // The last creation's failure; empty after a success. Set with the first failure of a series,
  // which is the one logged.
  std::string lastCreationError_;
  TCreateQCallBack createQCallBack_;
};

}  // namespace quillon
