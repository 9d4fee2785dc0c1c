#pragma once

// Named application events: a page registers a callback under a name ("JumpToZephraActivity"), and
// any other code fires the event by name with an integer argument without knowing who answers.
// Names are compared exactly (letter case counts). The first registration under a name stays for
// the rest of the program: a later one under the same name is ignored, so registering again when a
// page is populated a second time is harmless. There is no removal.
//
// Threads: main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace quillon {

using TNorvaneGlobalCallbacks_IntArg = std::function<void(int32_t)>;

struct TNorvaneGlobalCallback {
  std::string Name;
  TNorvaneGlobalCallbacks_IntArg Callback;
};

// The event list. The program uses one, reached through the free functions below; tests make their
// own.
class TNorvaneGlobalCallbacks final {
 public:
  TNorvaneGlobalCallbacks() = default;
  TNorvaneGlobalCallbacks(const TNorvaneGlobalCallbacks&) = delete;
  TNorvaneGlobalCallbacks& operator=(const TNorvaneGlobalCallbacks&) = delete;

  // The program's event list, created on first use and never destroyed.
  static TNorvaneGlobalCallbacks& Instance();

  // Registers unless the callback is empty or the name is already registered (both silently).
  void RegisterGlobalCallback(std::string_view name, TNorvaneGlobalCallbacks_IntArg callback);
  bool GlobalCallbackExists(std::string_view name) const;
  // Calls the callback registered under the name with the argument; nothing happens when none is.
  // An event registered by the callback itself is not reached in this call. A callback that throws
  // passes the exception to the caller.
  void CallGlobalCallback(std::string_view name, int32_t argument);

 private:
  // A deque: a callback that registers another event moves no entry, so it stays valid while it runs.
  std::deque<TNorvaneGlobalCallback> callbacks_;
};

// The program's event list (TNorvaneGlobalCallbacks::Instance()).
void RegisterGlobalCallback(std::string_view name, TNorvaneGlobalCallbacks_IntArg callback);
bool GlobalCallbackExists(std::string_view name);
void CallGlobalCallback(std::string_view name, int32_t argument);

}  // namespace quillon
