#pragma once

// The core's only road to the main thread. The shell installs a dispatcher that queues each call
// on the Qt application object; tests install a ManualDispatcher and pump it. A post made on the
// main thread is still deferred, never run inline.

#include <cstddef>
#include <functional>
#include <memory>

namespace quillon {

class MainThreadDispatcher {
 public:
  virtual ~MainThreadDispatcher() = default;
  // Thread-safe; never blocks; never runs the call inline.
  virtual void post(std::function<void()> call) = 0;

  // The installed dispatcher; until one is installed, posts go to a ManualDispatcher that nobody
  // pumps. The reference stays valid until the next Install; code that may run while another
  // dispatcher is installed uses Current() or PostToMainThread.
  static MainThreadDispatcher& Instance();
  // The installed dispatcher, kept alive for as long as the caller holds it. Thread-safe.
  static std::shared_ptr<MainThreadDispatcher> Current();
  // Installs a dispatcher for the whole process (the shell at start-up, a test fixture); nullptr
  // installs a fresh ManualDispatcher that nobody pumps. Thread-safe against concurrent posts
  // through Current()/PostToMainThread, but install before background work starts: calls already
  // queued on the previous dispatcher stay there.
  static void Install(std::shared_ptr<MainThreadDispatcher> dispatcher);
};

// Queues calls until Pump runs them on the calling thread. Thread-safe.
class ManualDispatcher final : public MainThreadDispatcher {
 public:
  void post(std::function<void()> call) override;
  // Runs every call queued so far (calls that they post wait for the next pump); returns how many
  // ran. A call that throws passes its exception on; the calls after it stay queued.
  size_t Pump();
  // Pumps until the predicate holds or the time-out (ms) passes; returns the predicate's last value.
  // Blocks between pumps until something is posted or the time is up. The predicate runs on the
  // calling thread.
  bool PumpUntil(const std::function<bool()>& done, int timeoutMs);
  size_t Pending() const;

 private:
  struct State;
  std::shared_ptr<State> state_ = MakeState();
  static std::shared_ptr<State> MakeState();
};

// Posts to the installed dispatcher. Thread-safe; never blocks.
inline void PostToMainThread(std::function<void()> call) { MainThreadDispatcher::Current()->post(std::move(call)); }

}  // namespace quillon
