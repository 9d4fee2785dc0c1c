#pragma once

// What the priority page does to the scheduler and the registry, apart from the widgets, so that
// ordering, rights and the run logic can be tried as plain calls:
// - preparing the priority points (abort a run, collect, sort, number, size the tree);
// - moving one priority point to another place (ReorderPrio) after the current login's right was
//   checked here, in the operation, and after a running background run was aborted and waited for,
//   so that no worker reads the priority points while they move;
// - starting runs: the run-scheduler button starts one at once; the availability sub-page asks for
//   the first run (RequestFirstRun), which is queued at most once and never started from inside a
//   paint handler; progress reports never abort a run;
// - storing results: the expected schedule replaces the stored planned work of the current scenario
//   level in one job and one transaction (ReplaceSchedule) when the expected pass is done, and the
//   computed dates are saved when the run is complete.
//
// Threads: main thread only. The scheduler reports through calls queued to the main thread; those
// and the queued first run carry this object as context (QPointer), so none reaches a destroyed
// controller. Not owned: the scheduler (the main window's) and the registry.

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/DateTime.h"
#include "views/priority/TPrioReorderRights.h"

namespace quillon {

class INorvaneDataStore;
class INorvanePTNode;
class TNorvaneScheduler_SchedulerInstance;

// What the controller asks of the world; tests replace single members.
struct TPrioPageServices {
    std::function<TPrioReorderRights()> Rights = CurrentPrioReorderRights;
    // Above 0 in scenario mode: the scenario whose planned work a run replaces.
    std::function<int32_t()> ScenarioLevel;
    std::function<TDateTime()> Now;
    // Whether runs are started at all (false in tests that look at the queueing only).
    bool StartRuns = true;
};

// The progress values of a scheduler run (see RunInBackground).
inline constexpr float kPrioRunExpectedDone = 0.0F;
inline constexpr float kPrioRunComplete = 999999.0F;

class TPrioPageController final : public QObject {
    Q_OBJECT

public:
    TPrioPageController(TPrioDragReorder DragPolicy, TPrioPageServices Services, QObject* Parent = nullptr);
    ~TPrioPageController() override;

    // The main window's scheduler and registry, given on every Init.
    void SetModel(TNorvaneScheduler_SchedulerInstance* Scheduler, std::shared_ptr<INorvaneDataStore> DR,
                  std::shared_ptr<INorvanePTNode> Root);
    TNorvaneScheduler_SchedulerInstance* Scheduler() const { return scheduler_; }
    const std::shared_ptr<INorvaneDataStore>& DataStore() const { return dr_; }
    const std::shared_ptr<INorvanePTNode>& Root() const { return root_; }

    // Aborts a run (blocking until it let go), collects, sorts and numbers the priority points and
    // sizes the tree, as every rebuild of the list needs first.
    void PreparePrioPoints();

    bool MayReorder(TPrioReorderGesture Gesture) const;
    // Moves the priority point at FromIndex to ToIndex, keeping the order of all others, and
    // numbers them 1, 2, 3 ... again (also on the milestones). False, and nothing changed, when the
    // indexes are equal or out of range, or the login may not reorder with this gesture. In scenario
    // mode the milestones between the two places are marked updated so the scenario stores them.
    bool ReorderPrio(int FromIndex, int ToIndex, TPrioReorderGesture Gesture);
    // After a reorder: starts a new run and saves the milestones' priorities (asynchronously).
    void ApplyNewOrder();

    // The run-scheduler action: aborts a run, prepares the points, sets the start to now and starts
    // a run of 12 workers of 833 passes.
    void StartRun();
    // The availability sub-page found no run yet: starts one from the event loop, once, unless a run
    // has been started in between or one is queued already.
    void RequestFirstRun();
    bool IsFirstRunQueued() const { return firstRunQueued_; }
    // Runs started through this controller.
    int RunsStarted() const { return runsStarted_; }
    // The last progress value reported, -1 before any.
    float LastProgress() const { return lastProgress_; }

    // The progress of the current run, as the scheduler reports it (main thread): stores the planned
    // work at kPrioRunExpectedDone and the computed values at kPrioRunComplete, then tells the page.
    void HandleProgress(float Value);

    // The page's part of a progress report (repaint, indicator). Called after the storing above.
    std::function<void(float Value)> OnProgress;

private:
    void StorePlannedWork();

    TPrioDragReorder dragPolicy_;
    TPrioPageServices services_;
    TNorvaneScheduler_SchedulerInstance* scheduler_ = nullptr;
    std::shared_ptr<INorvaneDataStore> dr_;
    std::shared_ptr<INorvanePTNode> root_;
    bool firstRunQueued_ = false;
    int runsStarted_ = 0;
    float lastProgress_ = -1;
};

}  // namespace quillon
