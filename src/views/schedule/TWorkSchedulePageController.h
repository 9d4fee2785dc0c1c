#pragma once

// What the work-schedule page does to the scheduler and the registry, apart from its widgets:
// - runs: aborts a running one, collects, sorts and numbers the priority points, sizes the tree,
//   starts at now and runs 12 workers of 833 passes; when the expected pass is done the expected
//   schedule replaces the stored planned work of the current scenario level (one transaction);
//   when the run is complete the computed values are saved;
// - the rule the hint bubble describes for a person's day;
// - the clean-up: which rules are candidates and deleting those outdated at a date, then saving.
//
// Threads: main thread only. Scheduler progress arrives queued with this object as context
// (QPointer), so none reaches a destroyed controller. Not owned: the scheduler and the registry.

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"

namespace quillon {

class INorvaneDataStore;
class INorvaneModelStore;
class INorvaneScheduleRuleItem;
class TNorvaneScheduler_SchedulerInstance;

// The progress values of a scheduler run.
inline constexpr float kWorkScheduleRunExpectedDone = 0.0F;
inline constexpr float kWorkScheduleRunComplete = 999999.0F;

class TWorkSchedulePageController final : public QObject {
    Q_OBJECT

public:
    explicit TWorkSchedulePageController(QObject* Parent = nullptr);

    void SetModel(TNorvaneScheduler_SchedulerInstance* Scheduler, std::shared_ptr<INorvaneDataStore> DR);
    void StartRun();
    void HandleProgress(float Value);
    std::function<void(float Value)> OnProgress;

    // The rule the bubble names for PersonId's day (0: nobody under the mouse): the person's
    // governing rule, else the general one; a general rule above type 1 wins over a person's rule of
    // type 9 or less. Null when no rule governs the day.
    static std::shared_ptr<INorvaneScheduleRuleItem> BubbleRule(const INorvaneModelStore& DR, int32_t PersonId,
                                                                TDateTime Date);
    // The rules the clean-up frame counts: a person's rules of types up to 19, or the general base
    // rules (types 0 to 7); deleted rules never.
    static std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> CleanupCandidates(const INorvaneModelStore& DR,
                                                                                    int32_t PersonId);
    // Deletes every candidate outdated at Date through the registry and saves. False, with Error
    // set, when a deletion or the save failed (rules deleted before the failure stay deleted; the
    // registry keeps unsaved rows marked).
    static bool DeleteOutdated(INorvaneModelStore& DR,
                               const std::vector<std::shared_ptr<INorvaneScheduleRuleItem>>& Candidates, TDateTime Date,
                               std::string& Error);

private:
    void StorePlannedWork();

    TNorvaneScheduler_SchedulerInstance* scheduler_ = nullptr;
    std::shared_ptr<INorvaneDataStore> dr_;
};

}  // namespace quillon
