/*
 * Admits one operation at a time through a busy flag that the gate and its ticket share. Enter
 * waits until the flag is clear and sets it; the ticket's destructor clears it and wakes the
 * waiters. Shared ownership of the state lets a ticket outlive the gate object.
 */
#include "core/datamodule/TNorvaneBulkOperationGate.h"

namespace quillon {

TNorvaneBulkOperationGate::TNorvaneBulkOperationGate() : state_(std::make_shared<TState>()) {}

std::shared_ptr<TNorvaneBulkOperationGate::TTicket> TNorvaneBulkOperationGate::Enter() {
  std::unique_lock lock(state_->mutex);
  state_->released.wait(lock, [this] { return !state_->busy; });
  state_->busy = true;
  return std::make_shared<TTicket>(state_);
}

void TNorvaneBulkOperationGate::WaitUntilFree() {
  std::unique_lock lock(state_->mutex);
  state_->released.wait(lock, [this] { return !state_->busy; });
}

bool TNorvaneBulkOperationGate::IsBusy() const {
  std::lock_guard lock(state_->mutex);
  return state_->busy;
}

TNorvaneBulkOperationGate::TTicket::~TTicket() {
  {
    std::lock_guard lock(state_->mutex);
    state_->busy = false;
  }
  // Every waiter re-checks: one may enter, the others of WaitUntilFree go on.
  state_->released.notify_all();
}

}  // namespace quillon
