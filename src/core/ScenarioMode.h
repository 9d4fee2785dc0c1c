#pragma once

// The active scenario: 0 while the user works on the main plan, otherwise the id of the scenario
// being edited. The data module reads it for every load and save; the tab bar and the main window
// listen for changes; pages take their background colour from it.
//
// Threads: the level is changed on the main thread only and read from any thread (the data
// module's workers read it during loads and saves); it is one atomic integer. Listeners are added
// and called on the main thread only.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace quillon {

// Told whether scenario mode is on (the new level is greater than 0). Runs on the main thread.
using TScenarioModeCallback = std::function<void(bool)>;

// Page background colours (ARGB).
inline constexpr uint32_t kScenarioBackgroundColor = 0xFFE6E3F2;
inline constexpr uint32_t kMainPlanBackgroundColor = 0xFFECEEF2;

// The level with its listeners. The program uses one, reached through the free functions below;
// tests make their own. Listeners are never removed.
class TScenarioMode final {
 public:
  TScenarioMode() = default;
  TScenarioMode(const TScenarioMode&) = delete;
  TScenarioMode& operator=(const TScenarioMode&) = delete;

  // The program's scenario state. Created on first use and never destroyed, so that a worker still
  // reading it while the program ends finds it.
  static TScenarioMode& Instance();

  // Any thread.
  int32_t GetScenarioLevel() const { return level_.load(std::memory_order_acquire); }
  // Any thread. Negative levels count as the main plan.
  bool IsScenarioMode() const { return GetScenarioLevel() > 0; }
  // Any thread. kScenarioBackgroundColor in scenario mode, else kMainPlanBackgroundColor.
  uint32_t ScenarioBackgroundColor() const;

  // Main thread. Stores the level, then calls every listener in registration order with
  // (scenario > 0), also when the level did not change. Listeners added during the round are
  // called from the next change on. A listener that throws stops the round and the exception
  // reaches the caller.
  void SetScenarioLevel(int32_t scenario);

  // Main thread. Appends the listener; an empty one is ignored.
  void AddScenarioModeListener(TScenarioModeCallback listener);

 private:
  std::atomic<int32_t> level_{0};
  std::vector<TScenarioModeCallback> listeners_;  // main thread only
};

// The program's scenario state (TScenarioMode::Instance()).
bool IsScenarioMode();
int32_t GetScenarioLevel();
void SetScenarioLevel(int32_t scenario);
void AddScenarioModeListener(TScenarioModeCallback listener);
uint32_t ScenarioBackgroundColor();

}  // namespace quillon
