#include "core/ScenarioMode.h"

#include <utility>

namespace quillon {

static_assert(std::atomic<int32_t>::is_always_lock_free,
              "workers read the scenario level without a lock");

TScenarioMode& TScenarioMode::Instance() {
  // Deliberately never freed: a worker may still read the level while static objects are destroyed.
  static auto* const instance = new TScenarioMode();
  return *instance;
}

uint32_t TScenarioMode::ScenarioBackgroundColor() const {
  return IsScenarioMode() ? kScenarioBackgroundColor : kMainPlanBackgroundColor;
}

void TScenarioMode::SetScenarioLevel(int32_t scenario) {
  level_.store(scenario, std::memory_order_release);
  // A copy, so that a listener that adds another cannot disturb the round.
  const std::vector<TScenarioModeCallback> listeners = listeners_;
  const bool scenarioMode = scenario > 0;
  for (const auto& listener : listeners) listener(scenarioMode);
}

void TScenarioMode::AddScenarioModeListener(TScenarioModeCallback listener) {
  if (!listener) return;
  listeners_.push_back(std::move(listener));
}

bool IsScenarioMode() { return TScenarioMode::Instance().IsScenarioMode(); }

int32_t GetScenarioLevel() { return TScenarioMode::Instance().GetScenarioLevel(); }

void SetScenarioLevel(int32_t scenario) { TScenarioMode::Instance().SetScenarioLevel(scenario); }

void AddScenarioModeListener(TScenarioModeCallback listener) {
  TScenarioMode::Instance().AddScenarioModeListener(std::move(listener));
}

uint32_t ScenarioBackgroundColor() { return TScenarioMode::Instance().ScenarioBackgroundColor(); }

}  // namespace quillon
