#pragma once

// Process-wide boolean UI signals ("the plan needs recalculating", "newer data is on the server",
// ...). Any code may set a signal; callbacks registered for a signal hear every change, and
// controls registered for it glow in a slow pulse while it is set.
//
// Threads: the signals, their callbacks and the glows belong to the main thread. Set, register and
// install only there. A worker thread that needs to change a signal calls
// SetGlobalStateFromAnyThread, which queues the change to the main thread through
// MainThreadDispatcher. Reading a signal is safe from any thread (one atomic flag each).
//
// The core draws nothing: the glow itself is made by the UI layer through the factory it installs
// with InstallGlobalStateGlowFactory. Until one is installed, glow registrations are kept but have
// no animation and nothing glows.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace quillon {

// The signals, in this order. Held only in memory; never stored or sent. All false at start.
enum class TNorvaneGlobalStates : uint8_t {
  NorvaneGlobalState_RECALC,               // plan edited (true); a scheduler run (false)
  NorvaneGlobalState_RELOAD,               // newer data on the server or a reload starting (true); reload done (false)
  NorvaneGlobalState_LOADING,              // pages around their loads and saves
  NorvaneGlobalState_SCHEDULEERROR,        // the last scheduler run left an item unscheduled
  NorvaneGlobalState_PERSONCHANGED,        // a dialog or page changed persons
  NorvaneGlobalState_TIMERACTIVE,          // the time-report stopwatch is running
  NorvaneGlobalState_ZEPHRAUPDATETREE,     // the planning board's tree needs rebuilding
  NorvaneGlobalState_TIMERPULSEANIMATION,  // true: the running timer's pulse animation is switched off
  NorvaneGlobalState_FIRSTDAYOFWEEK,       // true: weeks start on Sunday; false: on Monday
};
using enum TNorvaneGlobalStates;

inline constexpr size_t kNorvaneGlobalStateCount =
    static_cast<size_t>(NorvaneGlobalState_FIRSTDAYOFWEEK) + 1;

// Told the signal's new value on every change. Runs on the main thread.
using INorvaneGlobalStatesChangeCallback = std::function<void(bool)>;

// A control, as the UI layer knows it. The core never looks through the pointer: the UI layer
// decides what it points at (the shell passes a QWidget*). Null means "no control".
struct TNorvaneControlHandle {
  void* Control = nullptr;
  explicit operator bool() const { return Control != nullptr; }
};

// What the glow looks like; the UI layer's factory draws it with these.
inline constexpr uint32_t kNorvaneGlowColor = 0xFF9C12C6;  // ARGB
inline constexpr double kNorvaneGlowSoftness = 0.4;
inline constexpr double kNorvaneGlowPulseSeconds = 0.6;  // each way: opacity 0 -> 1, then back

// One control's pulsing glow, made by the UI layer. Called on the main thread only. The glow and its
// animation belong to the control and go with it: an implementation must do nothing once its control
// is gone, because the registry keeps this object for the rest of the program.
class INorvaneGlowAnimation {
 public:
  virtual ~INorvaneGlowAnimation() = default;
  // While looping, the pulse repeats. Switching looping off does not cut the running pulse: it runs
  // to its end, and the implementation then sets the glow's opacity to 0.
  virtual void SetLoop(bool looping) = 0;
  // Starts a pulse (opacity 0 -> 1 -> 0, sinusoidal in and out).
  virtual void Start() = 0;
};

// Installed by the shell. Creates, on the control and owned by it, an invisible glow (opacity 0,
// colour kNorvaneGlowColor, softness kNorvaneGlowSoftness) with a stopped animation of its opacity
// (0 to 1, auto-reverse, kNorvaneGlowPulseSeconds, in-and-out sinusoidal) whose looping is as given.
// Returns the animation, or nullptr when the control cannot glow. Main thread only.
class INorvaneGlowEffectFactory {
 public:
  virtual ~INorvaneGlowEffectFactory() = default;
  virtual std::shared_ptr<INorvaneGlowAnimation> CreateGlow(TNorvaneControlHandle control, bool looping) = 0;
};

struct TCallbackRegistryEntry {
  TNorvaneGlobalStates State = NorvaneGlobalState_RECALC;
  int Count = 0;  // callback registrations made before this one, over all signals
  INorvaneGlobalStatesChangeCallback Callback;  // may be empty: kept, skipped when signalling
};

struct TGlowRegistryEntry {
  TNorvaneControlHandle Component;  // not owned
  TNorvaneGlobalStates State = NorvaneGlobalState_RECALC;
  std::shared_ptr<INorvaneGlowAnimation> Animation;  // null when no factory was installed
};

// The signal store with its callback and glow lists. The program uses one, reached through the free
// functions below; tests make their own. Entries are never removed.
class TNorvaneGlobalStateRegistry final : public std::enable_shared_from_this<TNorvaneGlobalStateRegistry> {
 public:
  static std::shared_ptr<TNorvaneGlobalStateRegistry> Create();
  // The program's registry. Created on first use and never destroyed, so that a change a worker
  // queues while the program ends still finds it.
  static TNorvaneGlobalStateRegistry& Instance();

  TNorvaneGlobalStateRegistry(const TNorvaneGlobalStateRegistry&) = delete;
  TNorvaneGlobalStateRegistry& operator=(const TNorvaneGlobalStateRegistry&) = delete;

  // Any thread. Throws std::invalid_argument for a value outside the enumeration.
  bool Get(TNorvaneGlobalStates state) const;

  // Main thread. Does nothing when the signal already has the value. Otherwise stores it, then, in
  // registration order, sets looping of every glow of the signal to the value (starting the pulse
  // when true), then calls every assigned callback of the signal with the value. A callback that
  // throws stops the round and the exception reaches the caller. Throws std::invalid_argument for a
  // value outside the enumeration.
  void Set(TNorvaneGlobalStates state, bool value);

  // Any thread; never blocks. Queues Set(state, value) to the main thread; changes queued from one
  // thread are applied in the order they were queued. Dropped if this registry is gone by then.
  // Throws std::invalid_argument at once for a value outside the enumeration.
  void SetFromAnyThread(TNorvaneGlobalStates state, bool value);

  // Main thread. Appends the callback; an empty one is kept and skipped when signalling.
  void RegisterCallback(TNorvaneGlobalStates state, INorvaneGlobalStatesChangeCallback callback);

  // Main thread. Attaches a glow to the control through the installed factory, pulsing at once if
  // the signal is set. A null control does nothing.
  void RegisterGlow(TNorvaneControlHandle control, TNorvaneGlobalStates state);

  // Main thread. Used by glow registrations made afterwards; null uninstalls.
  void InstallGlowFactory(std::shared_ptr<INorvaneGlowEffectFactory> factory);

  size_t GlowCount() const { return glows_.size(); }

 private:
  TNorvaneGlobalStateRegistry() = default;

  std::array<std::atomic<bool>, kNorvaneGlobalStateCount> values_{};  // read from any thread
  // Main thread only. Deques: appending during a round (a callback that registers another) moves
  // no entry, so the callback being run stays valid.
  std::deque<TCallbackRegistryEntry> callbacks_;
  std::deque<TGlowRegistryEntry> glows_;
  std::shared_ptr<INorvaneGlowEffectFactory> glowFactory_;
};

// The program's registry (TNorvaneGlobalStateRegistry::Instance()).
bool GetGlobalState(TNorvaneGlobalStates state);
void SetGlobalState(TNorvaneGlobalStates state, bool value);
void SetGlobalStateFromAnyThread(TNorvaneGlobalStates state, bool value);
void RegisterGlobalStateCallback(TNorvaneGlobalStates state, INorvaneGlobalStatesChangeCallback callback);
void RegisterGlobalStateGlow(TNorvaneControlHandle control, TNorvaneGlobalStates state);
void InstallGlobalStateGlowFactory(std::shared_ptr<INorvaneGlowEffectFactory> factory);

}  // namespace quillon
