/*
 * Hands pooled queries out and takes them back, opening sessions on separate threads so that no
 * lock is held while a connection opens. A request that finds the list empty reserves a slot in
 * creating_, and LaunchCreations starts the thread; FinishCreation turns the reservation into a
 * counted free query or lowers the limit, then wakes the waiters through changed_. A query handed
 * out stays in total_ until it is removed or the list is closed. Sessions are closed and messages
 * logged after the mutex is released, so slow work does not hold up other callers.
 */
#include "core/datamodule/TNorvaneDataModule_QList.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "core/LogPrint.h"

namespace quillon {

std::shared_ptr<TNorvaneDataModule_QList> TNorvaneDataModule_QList::Create(
    std::shared_ptr<TNorvaneBackgroundWork> Work) {
  // LaunchCreations uses work_ without a null check, so a counter must exist from here on.
  if (!Work) Work = std::make_shared<TNorvaneBackgroundWork>();
  return std::shared_ptr<TNorvaneDataModule_QList>(new TNorvaneDataModule_QList(std::move(Work)));
}

TNorvaneDataModule_QList::~TNorvaneDataModule_QList() {
  // No lock is needed: each creation thread holds a shared_ptr to the list, so none can still be
  // running here.
  for (const std::shared_ptr<db::Query>& q : free_) Discard(q);
}

void TNorvaneDataModule_QList::SetMaxTotalCount(int32_t MaxTotal) {
  {
    std::lock_guard lock(mutex_);
    // A size set from the server's counts starts a new series: the next refused session is logged.
    if (MaxTotal > maxTotal_) lastCreationError_.clear();
    maxTotal_ = MaxTotal;
    sizeTotal_ = MaxTotal;
  }
  // Wakes ShrinkToMax, which can stop early once the limit is raised. A request already waiting in
  // WaitForQ starts no creation on this wake-up, because it decides that only once, on entry.
  changed_.notify_all();
}

int32_t TNorvaneDataModule_QList::GetMaxTotalCount() const {
  std::lock_guard lock(mutex_);
  return maxTotal_;
}

int32_t TNorvaneDataModule_QList::GetSizeTotalCount() const {
  std::lock_guard lock(mutex_);
  return sizeTotal_;
}

int64_t TNorvaneDataModule_QList::GetRetryDelay() const {
  std::lock_guard lock(mutex_);
  return retryDelay_.count();
}

void TNorvaneDataModule_QList::SetRetryDelay(int64_t Milliseconds) {
  std::lock_guard lock(mutex_);
  retryDelay_ = std::chrono::milliseconds(std::max<int64_t>(0, Milliseconds));
}

int32_t TNorvaneDataModule_QList::GetTotalConnectionCount() const {
  std::lock_guard lock(mutex_);
  return total_;
}

int32_t TNorvaneDataModule_QList::GetFreeConnectionCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int32_t>(free_.size());
}

int32_t TNorvaneDataModule_QList::GetPendingCreationCount() const {
  std::lock_guard lock(mutex_);
  return creating_;
}

std::string TNorvaneDataModule_QList::GetLastCreationError() const {
  std::lock_guard lock(mutex_);
  return lastCreationError_;
}

void TNorvaneDataModule_QList::SetCreateQCallBack(TCreateQCallBack CallBack) {
  std::lock_guard lock(mutex_);
  createQCallBack_ = std::move(CallBack);
}

int32_t TNorvaneDataModule_QList::AddNewQReturnTotalCount(std::shared_ptr<db::Query> Q) {
  if (!Q) return GetTotalConnectionCount();
  std::unique_lock lock(mutex_);
  if (closed_) {
    const int32_t total = total_;
    lock.unlock();
    Discard(Q);
    return total;
  }
  free_.push_back(std::move(Q));
  const int32_t total = ++total_;
  lock.unlock();
  changed_.notify_all();
  return total;
}

int32_t TNorvaneDataModule_QList::RemoveQReturnTotalCount() {
  std::unique_lock lock(mutex_);
  if (free_.empty()) return total_;
  std::shared_ptr<db::Query> q = std::move(free_.front());
  free_.pop_front();
  const int32_t total = --total_;
  lock.unlock();
  Discard(q);
  changed_.notify_all();
  return total;
}

void TNorvaneDataModule_QList::ReturnQ(std::shared_ptr<db::Query> Q) {
  if (!Q) return;
  std::unique_lock lock(mutex_);
  if (closed_) {
    // Close took only the free queries off the total, so one that was handed out is still counted
    // until it arrives here.
    --total_;
    lock.unlock();
    Discard(Q);
    return;
  }
  free_.push_back(std::move(Q));
  lock.unlock();
  changed_.notify_all();
}

TNorvaneWaitResult TNorvaneDataModule_QList::WaitForQ(std::shared_ptr<db::Query>& Q, int64_t TimeOut) {
  Q.reset();
  std::unique_lock lock(mutex_);
  if (free_.empty() && !closed_ && createQCallBack_ && total_ + creating_ >= maxTotal_ &&
      total_ + creating_ < sizeTotal_ && std::chrono::steady_clock::now() >= retryAt_) {
    // Shrunk after a refusal and the delay has passed: one more try, as one session more.
    retryAt_ = std::chrono::steady_clock::now() + retryDelay_;
    // With size 12 and 5 sessions left after a refusal, the limit goes from 5 to 6 and the next
    // test starts one creation. Success restores 12; another refusal brings it back to 5. Moving
    // retryAt_ first keeps other requests from retrying within the same delay.
    maxTotal_ = total_ + creating_ + 1;
  }
  if (free_.empty() && !closed_ && createQCallBack_ && total_ + creating_ < maxTotal_) {
    ++creating_;
    TCreateQCallBack callBack = createQCallBack_;
    // LaunchCreations must run unlocked: if no thread can be started, it calls FinishCreation on
    // this thread, which locks the same mutex.
    lock.unlock();
    LaunchCreations(1, callBack);
    lock.lock();
  }
  // Nothing can come when no session exists (none is handed out to be given back) and none is
  // being opened.
  const auto hopeless = [this] { return total_ == 0 && creating_ == 0; };
  const auto ready = [&] { return closed_ || !free_.empty() || hopeless(); };
  // A zero or negative time-out only polls, yet the creation started above goes on and may serve a
  // later call.
  if (TimeOut <= 0) {
    if (!ready()) return TNorvaneWaitResult::wrTimeout;
  } else if (!changed_.wait_for(lock, std::chrono::milliseconds(TimeOut), ready)) {
    return TNorvaneWaitResult::wrTimeout;
  }
  if (free_.empty()) return closed_ ? TNorvaneWaitResult::wrAbandoned : TNorvaneWaitResult::wrNoSession;
  // Queries leave at the front and come back at the end, so the sessions are used in rotation.
  Q = std::move(free_.front());
  free_.pop_front();
  return TNorvaneWaitResult::wrSignaled;
}

int32_t TNorvaneDataModule_QList::StartCreations(int32_t Count) {
  TCreateQCallBack callBack;
  int32_t started = 0;
  {
    std::lock_guard lock(mutex_);
    if (closed_ || !createQCallBack_) return 0;
    const int32_t room = maxTotal_ - total_ - creating_;
    // With a limit of 12, 5 sessions and 3 being opened, a Count of 10 starts 4. Room is negative
    // after the limit was lowered below what exists, hence the floor of 0.
    started = std::max(0, std::min(Count, room));
    creating_ += started;
    callBack = createQCallBack_;
  }
  LaunchCreations(started, callBack);
  return started;
}

void TNorvaneDataModule_QList::LaunchCreations(int32_t Count, const TCreateQCallBack& CallBack) {
  for (int32_t i = 0; i < Count; ++i) {
    work_->Enter();
    try {
      std::thread([self = shared_from_this(), create = CallBack, work = work_]() mutable {
        std::shared_ptr<db::Query> q;
        std::string error;
        try {
          q = create(error);
        } catch (const std::exception& e) {
          error = e.what();
        } catch (...) {
          error = "unknown exception";
        }
        create = nullptr;
        self->FinishCreation(std::move(q), error);
        // Releasing the list before Leave means that, if this was the last reference, its
        // destructor closes the free sessions while the thread is still counted. That is why work
        // is captured separately.
        self.reset();
        work->Leave();
      }).detach();
    } catch (const std::system_error& e) {
      work_->Leave();
      LogPrint(std::string("Exception: no thread for a pooled query: ") + e.what(), LogPrintLevel_Error);
      FinishCreation(nullptr, e.what());
    }
  }
}

void TNorvaneDataModule_QList::FinishCreation(std::shared_ptr<db::Query> Q, const std::string& Error) {
  std::string shrunk;
  std::unique_lock lock(mutex_);
  --creating_;
  if (Q && !closed_) {
    free_.push_back(std::move(Q));
    ++total_;
    Q.reset();
    lastCreationError_.clear();
    // The server takes sessions again: the size set last is the limit again.
    maxTotal_ = std::max(maxTotal_, sizeTotal_);
  } else if (!Q && !closed_) {
    // The sessions that exist or are still being opened are all the pool can count on now.
    const int32_t reachable = std::max(1, total_ + creating_);
    const bool firstOfASeries = lastCreationError_.empty();
    lastCreationError_ = Error.empty() ? std::string("no session") : Error;
    maxTotal_ = std::min(maxTotal_, reachable);
    retryAt_ = std::chrono::steady_clock::now() + retryDelay_;
    if (firstOfASeries) {
      shrunk = "Exception in CreatePooledQuery: " + lastCreationError_ + "; the query pool keeps " +
               std::to_string(maxTotal_) + " sessions";
    }
  }
  lock.unlock();
  changed_.notify_all();
  if (Q) Discard(Q);
  if (!shrunk.empty()) LogPrint(shrunk, LogPrintLevel_Event);
}

bool TNorvaneDataModule_QList::WaitForPendingCreations(int64_t TimeOut) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(std::max<int64_t>(0, TimeOut)),
                           [this] { return creating_ == 0; });
}

int32_t TNorvaneDataModule_QList::ShrinkToMax() {
  std::unique_lock lock(mutex_);
  while (total_ > maxTotal_) {
    changed_.wait(lock, [this] { return closed_ || !free_.empty() || total_ <= maxTotal_; });
    if (closed_ || total_ <= maxTotal_) break;
    std::shared_ptr<db::Query> q = std::move(free_.front());
    free_.pop_front();
    // Counted out before unlocking, so that a concurrent caller does not see the session being
    // closed as part of the total.
    --total_;
    lock.unlock();
    Discard(q);
    lock.lock();
  }
  return total_;
}

void TNorvaneDataModule_QList::Close() {
  std::deque<std::shared_ptr<db::Query>> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    // Handed-out queries stay counted: with 5 in total and 3 free, 2 remain until ReturnQ takes
    // them off.
    total_ -= static_cast<int32_t>(free_.size());
    dropped.swap(free_);
  }
  changed_.notify_all();
  for (const std::shared_ptr<db::Query>& q : dropped) Discard(q);
}

// Swallows every exception because the destructor calls it too, where an escaping one would end
// the program.
void TNorvaneDataModule_QList::Discard(const std::shared_ptr<db::Query>& Q) {
  if (!Q) return;
  try {
    Q->Close();
    Q->GetConnection().Close();
  } catch (...) {
    // Closing never fails the caller.
  }
}

}  // namespace quillon
