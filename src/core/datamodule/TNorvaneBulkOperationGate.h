#pragma once

// Lets one bulk operation (a full or per-project read, a full, single-table or calculated-values
// save) run on a query pool at a time. The pool owns the gate; a data module and its clone share
// the pool and so the gate.
//
// An operation enters the gate before it starts and holds its ticket in its shared context; every
// worker thread of the operation keeps that context. The gate opens again only when the last holder
// lets go of the ticket, so a worker that outlasts a timed-out wait still keeps the next operation
// out until it has finished.

#include <condition_variable>
#include <memory>
#include <mutex>

namespace quillon {

class TNorvaneBulkOperationGate final {
 public:
  // Held for as long as the operation or any of its workers runs; releasing it opens the gate.
  class TTicket;

  TNorvaneBulkOperationGate();

  // Blocks until no other ticket is held, then returns this operation's ticket. Any thread. Must
  // not be called while the calling thread (or a thread it waits for) holds a ticket of this
  // gate, nor while it holds a pooled query that a running operation may need.
  std::shared_ptr<TTicket> Enter();
  // Blocks until no operation holds the gate, without taking it: whatever follows runs after the
  // operation that was running (and its late workers). Same rules as Enter.
  void WaitUntilFree();
  // Whether an operation holds the gate at this moment.
  bool IsBusy() const;

 private:
  struct TState {
    std::mutex mutex;
    std::condition_variable released;
    bool busy = false;  // guarded by mutex
  };
  std::shared_ptr<TState> state_;
};

class TNorvaneBulkOperationGate::TTicket final {
 public:
  explicit TTicket(std::shared_ptr<TNorvaneBulkOperationGate::TState> state) : state_(std::move(state)) {}
  ~TTicket();
  TTicket(const TTicket&) = delete;
  TTicket& operator=(const TTicket&) = delete;

 private:
  std::shared_ptr<TNorvaneBulkOperationGate::TState> state_;
};

}  // namespace quillon
