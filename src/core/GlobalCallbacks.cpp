/*
 * Keeps a list of named callbacks and runs the one whose name matches when an event is fired.
 * Registering, asking and firing all search the same list from the front, comparing names exactly.
 * The free functions at the end forward to one shared instance.
 */
#include "core/GlobalCallbacks.h"

#include <utility>

namespace quillon {

TNorvaneGlobalCallbacks& TNorvaneGlobalCallbacks::Instance() {
  static auto* const instance = new TNorvaneGlobalCallbacks();
  return *instance;
}

void TNorvaneGlobalCallbacks::RegisterGlobalCallback(std::string_view name,
                                                     TNorvaneGlobalCallbacks_IntArg callback) {
  // Calling an empty std::function throws std::bad_function_call; refusing it here lets
  // CallGlobalCallback call without a check.
  if (!callback || GlobalCallbackExists(name)) return;
  callbacks_.push_back(TNorvaneGlobalCallback{std::string(name), std::move(callback)});
}

bool TNorvaneGlobalCallbacks::GlobalCallbackExists(std::string_view name) const {
  for (const auto& entry : callbacks_) {
    if (entry.Name == name) return true;
  }
  return false;
}

void TNorvaneGlobalCallbacks::CallGlobalCallback(std::string_view name, int32_t argument) {
  // Walks the whole list; since taken names are refused, at most one entry matches.
  const size_t count = callbacks_.size();
  // Goes by index because push_back on a deque invalidates iterators, though not references to its
  // elements.
  for (size_t i = 0; i < count; ++i) {
    const TNorvaneGlobalCallback& entry = callbacks_[i];
    if (entry.Name == name) entry.Callback(argument);
  }
}

void RegisterGlobalCallback(std::string_view name, TNorvaneGlobalCallbacks_IntArg callback) {
  TNorvaneGlobalCallbacks::Instance().RegisterGlobalCallback(name, std::move(callback));
}

bool GlobalCallbackExists(std::string_view name) { return TNorvaneGlobalCallbacks::Instance().GlobalCallbackExists(name); }

void CallGlobalCallback(std::string_view name, int32_t argument) {
  TNorvaneGlobalCallbacks::Instance().CallGlobalCallback(name, argument);
}

}  // namespace quillon
