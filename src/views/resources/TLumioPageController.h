#pragma once

// What the resource page does to the scheduler and the registry, apart from the widgets, so that the
// run logic and the random schedule can be tried as plain calls:
// - starting runs: aborts a running one, collects, sorts and numbers the priority points, sizes the
//   tree, sets the start to now and starts 12 workers of 833 passes;
// - storing results: when the expected pass is done the expected schedule replaces the stored
//   planned work of the current scenario level in one job and one transaction, and the same schedule
//   is handed to the page as an array (so the rows never read a half-written store); when the run
//   is complete the computed values are saved;
// - one random schedule, run on the main thread and stored nowhere. It is refused while a
//   background run is active (the run's workers read the same tree and capacity timeline).
//
// Threads: main thread only. The scheduler reports through calls queued to the main thread; they
// carry this object as context (QPointer), so none reaches a destroyed controller. Not owned: the
// scheduler (the main window's) and the registry.

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/DateTime.h"
#include "model/work/NorvaneTimelineInterface.h"

namespace quillon {

class INorvaneDataStore;
class INorvanePTMilestoneNode;
class INorvanePTNode;
class TNorvaneScheduler_SchedulerInstance;

// What the controller asks of the world; tests replace single members.
struct TLumioPageServices {
    // Above 0 in scenario mode: the scenario whose planned work a run replaces.
    std::function<int32_t()> ScenarioLevel;
    std::function<TDateTime()> Now;
    // Whether runs are started at all (false in tests that look at the rest only).
    bool StartRuns = true;
};

// The three analyses the page opens for a priority point.
enum class TLumioAnalysis : uint8_t { Criticality, Bottleneck, KeyPerson };

// The priority point an analysis opens on: the selected row's node when it is a milestone node whose
// milestone is a priority point; otherwise the priority point of that analysis' last stored result;
// nullptr when there is neither. The caller opens nothing for a deleted milestone either
// (LumioAnalysisMayOpen).
std::shared_ptr<INorvanePTMilestoneNode> LumioAnalysisPrioPoint(TLumioAnalysis Kind,
                                                                const std::shared_ptr<INorvanePTNode>& Selected);
bool LumioAnalysisMayOpen(const INorvanePTMilestoneNode& PrioPoint);

// The progress values of a scheduler run (see RunInBackground).
inline constexpr float kLumioRunExpectedDone = 0.0F;
inline constexpr float kLumioRunComplete = 999999.0F;

class TLumioPageController final : public QObject {
    Q_OBJECT

public:
    explicit TLumioPageController(TLumioPageServices Services, QObject* Parent = nullptr);
    ~TLumioPageController() override;

    void SetModel(TNorvaneScheduler_SchedulerInstance* Scheduler, std::shared_ptr<INorvaneDataStore> DR,
                  std::shared_ptr<INorvanePTNode> Root);
    TNorvaneScheduler_SchedulerInstance* Scheduler() const { return scheduler_; }

    // The run-scheduler action.
    void StartRun();
    int RunsStarted() const { return runsStarted_; }
    float LastProgress() const { return lastProgress_; }

    // A progress report of the current run (main thread): at kLumioRunExpectedDone stores the
    // planned work and fills ExpectedSchedule, at kLumioRunComplete saves the computed values, then
    // calls OnProgress.
    void HandleProgress(float Value);

    // One random pass over the whole plan on this thread, on a copy of the scheduler (the last run's
    // results stay for every page); Out gets its placed work by date. False, and Out untouched,
    // without a model, while a background run is active, or when the pass fails.
    bool RunRandomSchedule(TNorvaneTimeDataReferenceArray& Out);

    // The page's part of a progress report. ExpectedSchedule is set (non-null) only for the report
    // that finished the expected pass.
    std::function<void(float Value, const TNorvaneTimeDataReferenceArray* ExpectedSchedule)> OnProgress;

private:
    void StorePlannedWork(TNorvaneTimeDataReferenceArray& Expected);

    TLumioPageServices services_;
    TNorvaneScheduler_SchedulerInstance* scheduler_ = nullptr;
    std::shared_ptr<INorvaneDataStore> dr_;
    std::shared_ptr<INorvanePTNode> root_;
    int runsStarted_ = 0;
    float lastProgress_ = -1;
};

}  // namespace quillon
