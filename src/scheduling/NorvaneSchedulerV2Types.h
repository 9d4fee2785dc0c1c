#pragma once

// The records of the scheduler's array-based schedule tree. Everything is addressed by array index:
// schedulables (the entries of the tree) by their index in TNorvaneScheduler_ScheduleTree's
// parallel arrays, dependencies by their position in its Dependency array.
//
// Units: work in hours (32-bit floats); days are integers counted from the scheduler's start date
// (day 0); -1 is "open" or "none" as each field says.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "model/plan/TNorvaneDependencyType.h"

namespace quillon {

class INorvaneDataItem;
class INorvaneActItem;
class INorvaneMilestonesItem;
class INorvaneExtActivityItem;
class INorvaneDiscRiskItem;
class INorvanePTMilestoneNode;

// The kind of a schedulable. No entry is ever given TNS_RISKFAILED.
enum class TNorvaneScheduler_SchedulableTypes : uint8_t {
  TNS_ACTIVITY = 0,
  TNS_EXTERNAL = 1,
  TNS_MILESTONE = 2,
  TNS_RISK = 3,
  TNS_RISKFAILED = 4,
  TNS_STARTPOINT = 5,
};
using enum TNorvaneScheduler_SchedulableTypes;

// Which dependents of a discrete risk a walk follows: all, those of its success (no
// DEPENDENCY_RISKFAILED) or those of its failure (no DEPENDENCY_RISKRESOLVED).
enum class TNorvaneScheduler_DiskRiskPath : uint8_t {
  TNS_PATH_ALL = 0,
  TNS_PATH_SUCCESS = 1,
  TNS_PATH_FAIL = 2,
};
using enum TNorvaneScheduler_DiskRiskPath;

// One entry of the tree: what the passes read of it all the time, 32 bytes on a 32-byte boundary,
// so that every record lies within one cache line (two records a line). What a pass reads of an
// entry less often lies in arrays beside it (the tree's Schedulable_... arrays, and the instance's
// pass scratch: the visit marks and the arbiter's weights).
struct alignas(32) TNorvaneScheduler_Schedulable {
  TNorvaneScheduler_SchedulableTypes NodeType = TNS_ACTIVITY;
  // Activities: the last day with placed work in this pass (-1: none yet; days lie below the
  // longest plan, kNorvaneScheduler_MaxPlanDays); the activity's hours on it are in
  // Schedulable_HoursOnLastWorkDay. A later chunk goes on from there, so the work of one activity
  // never runs backwards or overlaps itself, and its completion day is its last day of work.
  int16_t LastWorkDay = -1;
  // Hours to place in this pass; for an external activity with a fixed ready day: minus that day.
  float TimeToSchedule = 0;
  // Hours placed so far in this pass.
  float TimeScheduled = 0;
  // Expected remaining hours; for an external activity with a known ready date: minus its day.
  float ExpectedTime = 0;
  // -1 open; else the day the entry was done; 100000 on a priority point's milestone whose priority
  // point failed in this pass.
  int32_t DayCompleted = -1;
  // Person index in the capacity, -1 when none. Whoever changes it on a built tree calls the
  // instance's ForgetNearestWork.
  int32_t DevIdx = -1;
  // The entry's block in Dependency: the dependencies whose target it is.
  int32_t DependencyIndex = -1;
  int32_t DependencyCount = 0;
};
static_assert(sizeof(TNorvaneScheduler_Schedulable) == 32);

// The longest plan in days (the long plan): every day of a pass lies below it, so that an entry's
// last work day fits its record.
inline constexpr int32_t kNorvaneScheduler_MaxPlanDays = 2048;

// The estimate of an entry.
struct TNorvaneScheduler_Schedulable_Time {
  float EstimatedMin = 0;  // the estimate's minimum
  float EstimatedMy = 0;   // mean of the exponential part
  float TimeAlreadyDone = 0;
  int32_t Schedulable_GroupIndex = -1;  // index in Groups, -1 when none
};

// A dependency as the tree holds it: the same in every pass (what a pass finds of it, the day its
// target may start from, lies in the tree's Dependency_PossibleStartDay).
struct TNorvaneScheduler_Dependency {
  // Schedulable index of the source; -1 when the source needs no scheduling (never blocks).
  int32_t SourceIndex = -1;
  int32_t TargetIndex = -1;
  float SourceOffset = 0;  // hours
  float TargetOffset = 0;  // hours
  TNorvaneDependencyType SourceDependencyType = DEPENDENCY_NONE;
  TNorvaneDependencyType TargetDependencyType = DEPENDENCY_NONE;
};

// An activity group whose activities draw correlated durations.
struct TNorvaneScheduler_Group {
  int32_t GroupId = 0;      // ActGrpId
  float Covariance = 0;     // the group's Covariation
  float Random = 0;         // the group's shared draw of the current pass
};

struct TNorvaneScheduler_PrioPoint {
  int32_t Prio = 0;
  std::shared_ptr<INorvaneMilestonesItem> MilestoneItem;
  std::shared_ptr<INorvanePTMilestoneNode> MilestoneNode;
  int32_t SchedulableIndex = -1;
};

// What the passes need of an entry's plan row, copied when the entry is entered so that passes
// (on worker threads) never read rows.
// What the passes seldom read of an entry, apart from the record they read all the time (which
// stays small, so that more entries share the caches).
struct TNorvaneScheduler_Schedulable_Facts {
  // Tie-break weight of the arbiter (larger wins).
  double WeightArbiter = 0;
  // Bounds of the positions of the dependencies whose source it is; -1 until known.
  int32_t FirstDependeeIndex = -1;
  int32_t LastDependeeIndex = -1;
  int32_t ActId = 0;               // activities: the ActId of placed work
  int32_t DeveloperId = 0;         // activities: the responsible person's id
  float RiskProbability = 0;       // discrete risks: failure probability, percent
  bool RiskResolved = false;
  bool RiskResult = false;         // resolved as failed
  TDateTime ResolvedDate = 0;
  bool Deadline = false;           // milestones
  TDateTime DeadlineDate = 0;      // milestones and start points
};

// The typed row of an entry (exactly one set, by NodeType), not owned: Schedulable_Item keeps the
// row alive. Dereferenced only on the thread that may write rows.
struct TNorvaneScheduler_Schedulable_Row {
  INorvaneActItem* Act = nullptr;
  INorvaneMilestonesItem* Milestone = nullptr;
  INorvaneExtActivityItem* ExtAct = nullptr;
  INorvaneDiscRiskItem* Risk = nullptr;
};

struct TNorvaneScheduler_ScheduleTree {
  // Parallel arrays, one entry per node of the tree (MaxSchedulables long, UsedSchedulables used).
  std::vector<TNorvaneScheduler_Schedulable> Schedulable;
  std::vector<TNorvaneScheduler_Schedulable_Time> Schedulable_Time;
  std::vector<std::shared_ptr<INorvaneDataItem>> Schedulable_Item;
  std::vector<uint8_t> Schedulable_RiskFailed;         // discrete risks: fails in this pass
  std::vector<int32_t> Schedulable_RiskDayResolved;    // discrete risks: decision day, -1 undecided
  // 0 none; -1 could not be placed (expected pass); -2 no person; above 0: failed passes.
  std::vector<int32_t> Schedulable_Errors;
  std::vector<TNorvaneScheduler_Schedulable_Facts> Schedulable_Facts;
  std::vector<TNorvaneScheduler_Schedulable_Row> Schedulable_Rows;
  // Activities: the hours on the entry's LastWorkDay in this pass, read only while that day is set
  // (0 and above), and written with it.
  std::vector<float> Schedulable_HoursOnLastWorkDay;
  int32_t MaxSchedulables = 0;
  int32_t UsedSchedulables = 0;

  // All dependencies, grouped per target (MaxDependencies long, UsedDependencies used).
  std::vector<TNorvaneScheduler_Dependency> Dependency;
  // Per dependency, beside its record: the earliest day its target may use through it in the
  // current pass; -1 until known (every pass starts with -1).
  std::vector<int32_t> Dependency_PossibleStartDay;
  int32_t MaxDependencies = 0;
  int32_t UsedDependencies = 0;

  // Dependents index: the positions of the dependencies whose source is entry i are
  // DependentPositions[DependentStart[i] .. DependentStart[i + 1]), ascending. Built after the
  // tree (and again whenever DependentsValid is false).
  std::vector<int32_t> DependentStart;
  std::vector<int32_t> DependentPositions;
  bool DependentsValid = false;

  // Schedulables that may be worked on now; -1 marks an empty slot.
  std::vector<int32_t> FreeNodes;
  int32_t MaxFreeNodes = 0;
  int32_t UsedFreeNodes = 0;

  std::vector<TNorvaneScheduler_Group> Groups;
  int32_t GroupCount = 0;

  // Per person index: expected work still to place for the current priority point.
  std::vector<float> DevTotalWork;
};

// Receives the progress of a background run on the main thread: 0 after the expected pass, k / T
// after k of T merged jobs, 999999 when finished, -1 when the run failed (see the run's error).
using TNorvaneScheduler_ProgressCallback = std::function<void(float)>;

inline constexpr float kNorvaneScheduler_ProgressDone = 999999.0F;
inline constexpr float kNorvaneScheduler_ProgressFailed = -1.0F;

// What a progress value says about its run, read the same way by every page.
enum class TNorvaneSchedulerRunState : uint8_t {
  Running,  // 0 after the expected pass, k / T after k of T merged jobs (1 included: the end follows)
  Done,     // kNorvaneScheduler_ProgressDone: the results are applied
  Failed,   // kNorvaneScheduler_ProgressFailed (any value below 0): no further report follows
};

constexpr TNorvaneSchedulerRunState NorvaneScheduler_ReadProgress(float Progress) {
  if (Progress >= kNorvaneScheduler_ProgressDone) return TNorvaneSchedulerRunState::Done;
  if (!(Progress >= 0)) return TNorvaneSchedulerRunState::Failed;
  return TNorvaneSchedulerRunState::Running;
}

// The day a priority point's milestone gets in a pass in which the priority point failed.
inline constexpr int32_t kNorvaneScheduler_FailedDay = 100000;

// The state of one worker slot of a background run.
enum class SchedThreadStatus : uint8_t {
  STS_Idle = 0,
  STS_Active = 1,
  STS_Done = 2,
};
using enum SchedThreadStatus;

}  // namespace quillon
