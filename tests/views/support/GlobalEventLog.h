#pragma once

// The program's named events stay registered for the whole run, and the first registration of a
// name wins: tests that listen to the same events share this one log, registered once per name,
// so none of them depends on which test ran first.

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/GlobalCallbacks.h"

namespace quillon::test {

// The events heard since the last ListenToGlobalEvents: name and argument, in order.
inline std::vector<std::pair<std::string, int32_t>>& GlobalEventLog()
{
  static std::vector<std::pair<std::string, int32_t>> log;
  return log;
}

// Listens to the named events (registered once for the run) and empties the log.
inline void ListenToGlobalEvents(std::initializer_list<const char*> Names)
{
  static std::set<std::string> registered;
  for (const char* name : Names) {
    if (!registered.insert(name).second) continue;
    RegisterGlobalCallback(name, [event = std::string(name)](int32_t Id) { GlobalEventLog().emplace_back(event, Id); });
  }
  GlobalEventLog().clear();
}

}  // namespace quillon::test
