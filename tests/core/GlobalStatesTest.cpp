/*
 * Checks a registry of boolean signals that drives glow animations on controls and runs callbacks
 * when a signal changes. A fake glow factory and recording callbacks append to one shared log, so
 * a test can compare the exact order of effects across both kinds of listener. Changes made with
 * Set act at once, while SetFromAnyThread queues them on the installed dispatcher and they take
 * effect when the test pumps it. The last test does the same through the process-wide functions
 * and puts its signal back to false.
 */
#include "core/GlobalStates.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/MainThreadDispatcher.h"

namespace quillon {
namespace {

using Log = std::vector<std::string>;

// Records what the registry asks of a control's glow into a log shared with the test.
class RecordingGlow final : public INorvaneGlowAnimation {
 public:
  RecordingGlow(std::shared_ptr<Log> log, std::string name) : log_(std::move(log)), name_(std::move(name)) {}
  // Logs both directions, so a test can tell a glow told to stop looping from one that was left
  // alone.
  void SetLoop(bool looping) override { log_->push_back(name_ + (looping ? " loop on" : " loop off")); }
  void Start() override { log_->push_back(name_ + " start"); }

 private:
  // Shared with the fixture and the factory, so the log stays alive as long as a glow can still
  // write to it.
  std::shared_ptr<Log> log_;
  std::string name_;
};

// Names each glow after the int the control handle points at.
class RecordingGlowFactory final : public INorvaneGlowEffectFactory {
 public:
  explicit RecordingGlowFactory(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  std::shared_ptr<INorvaneGlowAnimation> CreateGlow(TNorvaneControlHandle control, bool looping) override {
    // The handle must point at a live int: control1_ holds 1 and so yields glow1.
    const std::string name = "glow" + std::to_string(*static_cast<int*>(control.Control));
    // Creation is logged apart from Start, which shows whether the registry asked for a looping
    // glow from the outset.
    log_->push_back(name + (looping ? " created looping" : " created"));
    return std::make_shared<RecordingGlow>(log_, name);
  }

 private:
  std::shared_ptr<Log> log_;
};

// Stands for a factory that can't supply an animation, so the registry has to cope with a null
// glow.
class NullGlowFactory final : public INorvaneGlowEffectFactory {
 public:
  std::shared_ptr<INorvaneGlowAnimation> CreateGlow(TNorvaneControlHandle, bool) override { return nullptr; }
};

class GlobalStatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before a test queues a change, since the posted calls are meant to land in the
    // queue this fixture pumps.
    MainThreadDispatcher::Install(dispatcher_);
    registry_->InstallGlowFactory(std::make_shared<RecordingGlowFactory>(log_));
  }
  // Installs a fresh queue, so a call left unpumped by one test isn't run by a later one.
  void TearDown() override { MainThreadDispatcher::Install(std::make_shared<ManualDispatcher>()); }

  INorvaneGlobalStatesChangeCallback Recorder(const std::string& name) {
    // Captures the log pointer and not the fixture, so the callback stays valid wherever the
    // registry keeps it.
    return [log = log_, name](bool value) { log->push_back(name + (value ? " true" : " false")); };
  }

  std::shared_ptr<ManualDispatcher> dispatcher_ = std::make_shared<ManualDispatcher>();
  std::shared_ptr<TNorvaneGlobalStateRegistry> registry_ = TNorvaneGlobalStateRegistry::Create();
  std::shared_ptr<Log> log_ = std::make_shared<Log>();
  // The values serve as the numbers in the glow names, and the addresses serve as the control
  // handles.
  int control1_ = 1;
  int control2_ = 2;
};

TEST_F(GlobalStatesTest, EverySignalStartsFalse) {
  // Relies on the signals being numbered from 0 to kNorvaneGlobalStateCount - 1 without gaps.
  for (size_t i = 0; i < kNorvaneGlobalStateCount; ++i) {
    EXPECT_FALSE(registry_->Get(static_cast<TNorvaneGlobalStates>(i))) << "signal " << i;
  }
}

struct TransitionCase {
  const char* name;
  bool initial;
  bool value;
  Log expected;  // glow and callback activity caused by the Set, in order
  friend void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }
};

class GlobalStateTransitionTest : public GlobalStatesTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(GlobalStateTransitionTest, OnlyAChangeReachesGlowsAndCallbacks) {
  const TransitionCase& c = GetParam();
  // Set before anything is registered, so reaching the starting value causes no glow or callback
  // activity.
  registry_->Set(NorvaneGlobalState_RELOAD, c.initial);
  registry_->RegisterGlow(TNorvaneControlHandle{&control1_}, NorvaneGlobalState_RELOAD);
  registry_->RegisterCallback(NorvaneGlobalState_RELOAD, Recorder("cb"));
  // Drops the creation entries, and for a signal that starts true also the immediate start,
  // leaving just what the next Set causes.
  log_->clear();

  registry_->Set(NorvaneGlobalState_RELOAD, c.value);

  EXPECT_EQ(registry_->Get(NorvaneGlobalState_RELOAD), c.value);
  EXPECT_EQ(*log_, c.expected);
}

// Setting the value a signal already has produces no entries. A rise to true switches looping on,
// starts the pulse and then runs the callback.
INSTANTIATE_TEST_SUITE_P(
    Transitions, GlobalStateTransitionTest,
    ::testing::Values(TransitionCase{"FalseToFalse", false, false, {}},
                      TransitionCase{"TrueToTrue", true, true, {}},
                      TransitionCase{"FalseToTrue", false, true, {"glow1 loop on", "glow1 start", "cb true"}},
                      // Clearing only stops the looping: the running pulse finishes by itself.
                      TransitionCase{"TrueToFalse", true, false, {"glow1 loop off", "cb false"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlobalStatesTest, CallbacksOfASignalRunInRegistrationOrderOncePerChange) {
  registry_->RegisterCallback(NorvaneGlobalState_RECALC, Recorder("a"));
  registry_->RegisterCallback(NorvaneGlobalState_RELOAD, Recorder("other"));
  registry_->RegisterCallback(NorvaneGlobalState_RECALC, nullptr);  // kept, skipped
  registry_->RegisterCallback(NorvaneGlobalState_RECALC, Recorder("b"));

  registry_->Set(NorvaneGlobalState_RECALC, true);
  // Repeats the current value, so it must add nothing: two changes with two recording callbacks
  // give four entries.
  registry_->Set(NorvaneGlobalState_RECALC, true);
  registry_->Set(NorvaneGlobalState_RECALC, false);

  EXPECT_EQ(*log_, (Log{"a true", "b true", "a false", "b false"}));
}

TEST_F(GlobalStatesTest, GlowsOfTheSignalChangeBeforeItsCallbacks) {
  // Registered ahead of the glow on purpose: the glow must still react first, so the order comes
  // from the kind of listener and not from registration.
  registry_->RegisterCallback(NorvaneGlobalState_LOADING, Recorder("cb"));
  registry_->RegisterGlow(TNorvaneControlHandle{&control1_}, NorvaneGlobalState_LOADING);
  registry_->RegisterGlow(TNorvaneControlHandle{&control2_}, NorvaneGlobalState_RECALC);
  log_->clear();

  registry_->Set(NorvaneGlobalState_LOADING, true);

  EXPECT_EQ(*log_, (Log{"glow1 loop on", "glow1 start", "cb true"}));
}

TEST_F(GlobalStatesTest, GlowRegisteredWhileTheSignalIsSetPulsesAtOnce) {
  registry_->Set(NorvaneGlobalState_RECALC, true);
  // The signal is already true, so the glow is created looping and started right away. The second
  // one belongs to a signal that is false and is merely created.
  registry_->RegisterGlow(TNorvaneControlHandle{&control1_}, NorvaneGlobalState_RECALC);
  registry_->RegisterGlow(TNorvaneControlHandle{&control2_}, NorvaneGlobalState_RELOAD);

  EXPECT_EQ(*log_, (Log{"glow1 created looping", "glow1 start", "glow2 created"}));
  EXPECT_EQ(registry_->GlowCount(), 2u);
}

TEST_F(GlobalStatesTest, NullControlRegistersNoGlow) {
  // A default handle carries a null control, so the factory isn't even asked: the log stays empty
  // and the count stays 0.
  registry_->RegisterGlow(TNorvaneControlHandle{}, NorvaneGlobalState_RECALC);
  registry_->Set(NorvaneGlobalState_RECALC, true);

  EXPECT_TRUE(log_->empty());
  EXPECT_EQ(registry_->GlowCount(), 0u);
}

TEST_F(GlobalStatesTest, GlowsWithoutAnAnimationStayInertWhileCallbacksStillRun) {
  // Covers both ways to end up without an animation: no factory at all, then a factory that
  // returns null. Both glows are still counted.
  registry_->InstallGlowFactory(nullptr);
  registry_->RegisterGlow(TNorvaneControlHandle{&control1_}, NorvaneGlobalState_RECALC);
  registry_->InstallGlowFactory(std::make_shared<NullGlowFactory>());
  registry_->RegisterGlow(TNorvaneControlHandle{&control2_}, NorvaneGlobalState_RECALC);
  registry_->RegisterCallback(NorvaneGlobalState_RECALC, Recorder("cb"));

  registry_->Set(NorvaneGlobalState_RECALC, true);
  registry_->Set(NorvaneGlobalState_RECALC, false);

  EXPECT_EQ(registry_->GlowCount(), 2u);
  EXPECT_EQ(*log_, (Log{"cb true", "cb false"}));
}

TEST_F(GlobalStatesTest, CallbackRegisteredDuringARoundHearsFromTheNextChangeOn) {
  registry_->RegisterCallback(NorvaneGlobalState_PERSONCHANGED, [this](bool value) {
    log_->push_back(value ? "first true" : "first false");
    // Enough registrations to move every entry of a contiguous container.
    for (int i = 0; i < 64; ++i) registry_->RegisterCallback(NorvaneGlobalState_RECALC, nullptr);
    // Added in the first round only, so a single late callback exists when the signal goes back to
    // false.
    if (value) registry_->RegisterCallback(NorvaneGlobalState_PERSONCHANGED, Recorder("late"));
    // Uses the captured this after the registrations above, which must not have moved or destroyed
    // the running callback.
    log_->push_back("first done");
  });

  registry_->Set(NorvaneGlobalState_PERSONCHANGED, true);
  registry_->Set(NorvaneGlobalState_PERSONCHANGED, false);

  // The late callback misses the true round in which it was added and first hears false, after the
  // callback registered before it.
  EXPECT_EQ(*log_, (Log{"first true", "first done", "first false", "first done", "late false"}));
}

TEST_F(GlobalStatesTest, ChangeFromAWorkerIsAppliedOnTheMainThreadOnlyWhenPumped) {
  std::thread::id callbackThread;
  registry_->RegisterCallback(NorvaneGlobalState_RELOAD, [&, record = Recorder("cb")](bool value) {
    callbackThread = std::this_thread::get_id();
    record(value);
  });

  // Three changes are queued in a row and must not be merged: going true, false, true has to reach
  // the callback as three separate calls.
  std::thread worker([this] {
    registry_->SetFromAnyThread(NorvaneGlobalState_RELOAD, true);
    registry_->SetFromAnyThread(NorvaneGlobalState_RELOAD, false);
    registry_->SetFromAnyThread(NorvaneGlobalState_RELOAD, true);
  });
  // Joining first makes the checks below reliable: the posts are complete, and nothing has run
  // because nobody has pumped.
  worker.join();

  EXPECT_FALSE(registry_->Get(NorvaneGlobalState_RELOAD));
  EXPECT_TRUE(log_->empty());
  EXPECT_EQ(dispatcher_->Pending(), 3u);

  dispatcher_->Pump();

  EXPECT_TRUE(registry_->Get(NorvaneGlobalState_RELOAD));
  EXPECT_EQ(*log_, (Log{"cb true", "cb false", "cb true"}));
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
}

// Being on the main thread already is no shortcut: the change waits for the pump like one from a
// worker.
TEST_F(GlobalStatesTest, ChangePostedFromTheMainThreadIsStillDeferred) {
  registry_->SetFromAnyThread(NorvaneGlobalState_TIMERACTIVE, true);
  EXPECT_FALSE(registry_->Get(NorvaneGlobalState_TIMERACTIVE));
  dispatcher_->Pump();
  EXPECT_TRUE(registry_->Get(NorvaneGlobalState_TIMERACTIVE));
}

TEST_F(GlobalStatesTest, QueuedChangeIsDroppedWhenTheRegistryIsGone) {
  std::weak_ptr<TNorvaneGlobalStateRegistry> weak = registry_;
  registry_->SetFromAnyThread(NorvaneGlobalState_RECALC, true);
  registry_.reset();

  // Shows that the queued change doesn't keep the registry alive.
  EXPECT_TRUE(weak.expired());
  // The call still runs and is counted, but finds its registry gone and does nothing.
  EXPECT_EQ(dispatcher_->Pump(), 1u);
}

TEST_F(GlobalStatesTest, ValueOutsideTheEnumerationIsRefused) {
  // One past the last signal, the smallest value that has to be refused.
  const auto bad = static_cast<TNorvaneGlobalStates>(kNorvaneGlobalStateCount);
  EXPECT_THROW(registry_->Get(bad), std::invalid_argument);
  EXPECT_THROW(registry_->Set(bad, true), std::invalid_argument);
  EXPECT_THROW(registry_->SetFromAnyThread(bad, true), std::invalid_argument);
  EXPECT_THROW(registry_->RegisterCallback(bad, Recorder("cb")), std::invalid_argument);
  EXPECT_THROW(registry_->RegisterGlow(TNorvaneControlHandle{&control1_}, bad), std::invalid_argument);
  // The bad value is refused on the calling thread, before a call is queued, so the error reaches
  // the caller and not the pump.
  EXPECT_EQ(dispatcher_->Pending(), 0u);
  EXPECT_EQ(registry_->GlowCount(), 0u);
}

TEST_F(GlobalStatesTest, ProgramWideSignalsTakeChangesQueuedByWorkers) {
  // These signals outlive a test, so the check stops here if something earlier left this one set.
  ASSERT_FALSE(GetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE));
  std::thread worker([] { SetGlobalStateFromAnyThread(NorvaneGlobalState_ZEPHRAUPDATETREE, true); });
  worker.join();
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE));

  dispatcher_->Pump();
  EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE));

  // Also restores the starting value, which a repeated run of this test depends on.
  SetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE, false);
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE));
}

}  // namespace
}  // namespace quillon
