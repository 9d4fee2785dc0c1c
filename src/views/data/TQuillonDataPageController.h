#pragma once

// What the data page does to the scheduler and the registry, apart from its widgets:
// - starting runs (Ctrl+S): aborts a running one, collects, sorts and numbers the priority points,
//   sizes the tree, sets the start to now and starts 12 workers of 833 passes;
// - at progress 0 (the expected pass is done) the expected schedule replaces the stored planned
//   work of the current scenario level: one queued job that deletes and inserts in one
//   transaction (the board page's way), so the rows are never doubled nor half written;
// - at progress 999999 (all passes done) the computed values are saved.
//
// Threads: main thread only. The scheduler's progress calls are queued to the main thread and carry
// this object as context, so none reaches a destroyed controller. Not owned: the scheduler and the
// registry.

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/DateTime.h"

namespace quillon {

class INorvaneDataStore;
class TNorvaneScheduler_SchedulerInstance;

inline constexpr float kDataRunExpectedDone = 0.0F;
inline constexpr float kDataRunComplete = 999999.0F;

class TQuillonDataPageController final : public QObject {
  Q_OBJECT

 public:
  explicit TQuillonDataPageController(QObject* Parent = nullptr);

  void SetModel(TNorvaneScheduler_SchedulerInstance* Scheduler, std::shared_ptr<INorvaneDataStore> DR);
  // The run-scheduler command; nothing without a scheduler.
  void StartRun();
  int RunsStarted() const { return runsStarted_; }
  // The last progress value of the current run (-1 until its first report).
  float LastProgress() const { return lastProgress_; }
  // A progress report (main thread): stores at 0, saves at 999999, then calls OnProgress.
  void HandleProgress(float Value);
  std::function<void(float Value)> OnProgress;
  // Above 0 in scenario mode; replaced by tests.
  std::function<int32_t()> ScenarioLevel;
  // The last store's outcome arrives on the writer thread; it is logged there.
  int StoresQueued() const { return storesQueued_; }

 private:
  void StorePlannedWork();

  TNorvaneScheduler_SchedulerInstance* scheduler_ = nullptr;
  std::shared_ptr<INorvaneDataStore> dr_;
  int runsStarted_ = 0;
  int storesQueued_ = 0;
  float lastProgress_ = -1;
};

}  // namespace quillon
