/*
 * Holds a fixed set of boolean flags and tells the glows and callbacks registered for a flag when
 * it changes. Changes are applied in Set; a worker's change is queued to the main thread and ends
 * there too. The glow factory has to be installed before controls are registered, since an entry
 * made without one stays without animation. The free functions forward to one shared registry.
 */
#include "core/GlobalStates.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "core/MainThreadDispatcher.h"

namespace quillon {

namespace {

size_t IndexOf(TNorvaneGlobalStates state) {
  // The enumeration is stored in a uint8_t, so a cast can produce up to 255 while the last valid
  // index is 8; the check keeps such a value from reaching the array.
  const auto index = static_cast<size_t>(state);
  if (index >= kNorvaneGlobalStateCount) {
    throw std::invalid_argument("Unknown global state " + std::to_string(index));
  }
  return index;
}

}  // namespace

std::shared_ptr<TNorvaneGlobalStateRegistry> TNorvaneGlobalStateRegistry::Create() {
  // The constructor is private, so std::make_shared cannot call it. Ownership by a shared_ptr is
  // required, because SetFromAnyThread relies on weak_from_this.
  return std::shared_ptr<TNorvaneGlobalStateRegistry>(new TNorvaneGlobalStateRegistry());
}

TNorvaneGlobalStateRegistry& TNorvaneGlobalStateRegistry::Instance() {
  // Deliberately never freed: workers may still queue a change while static objects are destroyed.
  static auto* const instance = new std::shared_ptr<TNorvaneGlobalStateRegistry>(Create());
  return **instance;
}

bool TNorvaneGlobalStateRegistry::Get(TNorvaneGlobalStates state) const {
  return values_[IndexOf(state)].load(std::memory_order_acquire);
}

void TNorvaneGlobalStateRegistry::Set(TNorvaneGlobalStates state, bool value) {
  auto& stored = values_[IndexOf(state)];
  if (stored.load(std::memory_order_relaxed) == value) return;
  // Stored before anyone is told, so a callback that reads the signal sees the new value, and one
  // that sets the same value again returns at the check above.
  stored.store(value, std::memory_order_release);

  // Rounds cover the entries present when the change began; a registration made by a callback
  // takes part from the next change on.
  const size_t glowCount = glows_.size();
  for (size_t i = 0; i < glowCount; ++i) {
    const TGlowRegistryEntry& entry = glows_[i];
    if (entry.State != state || !entry.Animation) continue;
    // Looping is set first so that the pulse started next already repeats.
    entry.Animation->SetLoop(value);
    if (value) entry.Animation->Start();
  }
  const size_t callbackCount = callbacks_.size();
  for (size_t i = 0; i < callbackCount; ++i) {
    const TCallbackRegistryEntry& entry = callbacks_[i];
    if (entry.State != state || !entry.Callback) continue;
    entry.Callback(value);
  }
}

void TNorvaneGlobalStateRegistry::SetFromAnyThread(TNorvaneGlobalStates state, bool value) {
  // Called only for its check, so that a bad value throws in the calling thread and not later in
  // the queued task.
  IndexOf(state);
  PostToMainThread([weak = weak_from_this(), state, value] {
    if (auto self = weak.lock()) self->Set(state, value);
  });
}

void TNorvaneGlobalStateRegistry::RegisterCallback(TNorvaneGlobalStates state,
                                                   INorvaneGlobalStatesChangeCallback callback) {
  IndexOf(state);
  TCallbackRegistryEntry entry;
  entry.State = state;
  entry.Count = static_cast<int>(callbacks_.size());
  entry.Callback = std::move(callback);
  callbacks_.push_back(std::move(entry));
}

void TNorvaneGlobalStateRegistry::RegisterGlow(TNorvaneControlHandle control, TNorvaneGlobalStates state) {
  if (!control) return;
  // Also validates the state before the factory is called or an entry is added.
  const bool current = Get(state);
  TGlowRegistryEntry entry;
  entry.Component = control;
  entry.State = state;
  if (glowFactory_) entry.Animation = glowFactory_->CreateGlow(control, current);
  glows_.push_back(entry);
  // The list holds a copy of the entry, but both share one animation. Looping was already given to
  // CreateGlow, so only the start is left to do.
  if (current && entry.Animation) entry.Animation->Start();
}

void TNorvaneGlobalStateRegistry::InstallGlowFactory(std::shared_ptr<INorvaneGlowEffectFactory> factory) {
  glowFactory_ = std::move(factory);
}

bool GetGlobalState(TNorvaneGlobalStates state) { return TNorvaneGlobalStateRegistry::Instance().Get(state); }

void SetGlobalState(TNorvaneGlobalStates state, bool value) {
  TNorvaneGlobalStateRegistry::Instance().Set(state, value);
}

void SetGlobalStateFromAnyThread(TNorvaneGlobalStates state, bool value) {
  TNorvaneGlobalStateRegistry::Instance().SetFromAnyThread(state, value);
}

void RegisterGlobalStateCallback(TNorvaneGlobalStates state, INorvaneGlobalStatesChangeCallback callback) {
  TNorvaneGlobalStateRegistry::Instance().RegisterCallback(state, std::move(callback));
}

void RegisterGlobalStateGlow(TNorvaneControlHandle control, TNorvaneGlobalStates state) {
  TNorvaneGlobalStateRegistry::Instance().RegisterGlow(control, state);
}

void InstallGlobalStateGlowFactory(std::shared_ptr<INorvaneGlowEffectFactory> factory) {
  TNorvaneGlobalStateRegistry::Instance().InstallGlowFactory(std::move(factory));
}

}  // namespace quillon
