#pragma once

// Asks the server whether a database account (login role) of a given name exists, and waits for
// the answer only a bounded time, so that a dead or hanging connection never freezes the dialog
// that asks.
//
// Every question runs on a plain worker thread of its own, on a session of the probe's own (opened
// with the connection parameters given, kept for the next question when the last one succeeded),
// never on the data module's main query, which belongs to the main thread. A question that outlasts
// the wait is left to finish in the background: its thread owns everything it touches through a
// shared context, so the probe (and the dialog holding it) may go at any time.
//
// Threads: Ask is called on one thread (the main thread) and blocks at most the given wait, during
// which WhileWaiting is called every few milliseconds (the dialog lets its window repaint there).

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/db/Connection.h"

namespace quillon {

class TNorvaneAccountNameProbe final {
 public:
  enum class TAnswer : uint8_t {
    Free,     // no role of that name exists
    Taken,    // a role of that name exists
    Unknown,  // no answer within the wait, or the question failed (Error says why)
  };
  struct TResult {
    TAnswer Answer = TAnswer::Unknown;
    // Empty unless Answer is Unknown: the server's message, or that no answer came in time.
    std::string Error;
  };

  explicit TNorvaneAccountNameProbe(db::ConnectionParams Params);
  ~TNorvaneAccountNameProbe();
  TNorvaneAccountNameProbe(const TNorvaneAccountNameProbe&) = delete;
  TNorvaneAccountNameProbe& operator=(const TNorvaneAccountNameProbe&) = delete;

  // Blocking, at most Wait (plus one WhileWaiting call).
  TResult Ask(const std::string& Account, std::chrono::milliseconds Wait,
              const std::function<void()>& WhileWaiting = {});

 private:
  struct TContext;
  std::shared_ptr<TContext> context_;
};

}  // namespace quillon
