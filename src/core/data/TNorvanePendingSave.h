#pragma once

// The rows a save filled into a statement that has not yet been confirmed as written.
//
// Contract of every UpdateSQL-like operation of a table object:
// - Change marks are cleared only after the statement that writes the rows has succeeded; a
//   failed save leaves the rows marked, so the next save sends them again.
// - With DoExecute true the operation executes the statement itself and clears the marks right
//   after Execute returned; it returns an empty TNorvanePendingSave. When Execute throws, the
//   exception passes on and the marks stay. (Inside a transaction of the caller, "succeeded" means
//   the statement ran; a caller that may still roll back passes DoExecute false instead.)
// - With DoExecute false the statement is only prepared. The operation returns the filled rows
//   here; whoever executes the query calls Confirm() once the execution (and its commit) succeeded,
//   and drops this object without calling it when the execution failed. A save that needs several
//   statements (one per set of changed columns) leaves the last in the query and the others here:
//   whoever executes the query calls RunEarlier(query) first, in the same transaction, which runs
//   them and prepares the last in the query again; Confirm() covers the rows of all, those of the
//   earlier statements only once RunEarlier succeeded.
// - Confirm() also gives the written columns' values to the rows' baselines (TNorvaneRowBaseline.h)
//   when the statement wrote the rows' own database rows.
// Confirm() clears the marks of a row only when they are exactly as they were when the row was
// filled; a row changed again in between keeps its marks (see TNorvaneDataItem.h). It may be called
// from any thread, and more than once (later calls do nothing).

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace quillon {

namespace db {
class Query;
}

class TNorvanePendingSave {
 public:
  TNorvanePendingSave() = default;
  TNorvanePendingSave(size_t rowCount, std::function<void()> confirm)
      : state_(std::make_shared<State>(rowCount, std::move(confirm))) {}
  // With statements to run before the one left in the query (see above).
  TNorvanePendingSave(size_t rowCount, std::function<void()> confirm, std::function<void(db::Query&)> earlier)
      : state_(std::make_shared<State>(rowCount, std::move(confirm))) {
    state_->earlier = std::move(earlier);
  }

  // Runs the statements that go before the one prepared in q, on q, and prepares that one in q
  // again; nothing when there are none. Database failures pass on.
  void RunEarlier(db::Query& q) const {
    if (state_ && state_->earlier) state_->earlier(q);
  }

  // No row is waiting for confirmation.
  bool IsEmpty() const { return !state_ || state_->rowCount == 0; }
  size_t RowCount() const { return state_ ? state_->rowCount : 0; }

  // The statement succeeded: clears the change marks of the rows filled into it (see above).
  void Confirm() const {
    // Copies share the state; the first Confirm runs the action.
    if (state_ && state_->confirm && !state_->confirmed.exchange(true)) state_->confirm();
  }

 private:
  struct State {
    State(size_t count, std::function<void()> action) : rowCount(count), confirm(std::move(action)) {}
    const size_t rowCount;
    const std::function<void()> confirm;
    std::function<void(db::Query&)> earlier;  // set once, before the object is shared
    std::atomic<bool> confirmed{false};
  };
  std::shared_ptr<State> state_;
};

}  // namespace quillon
