#pragma once

// The three analyses a user starts for one priority point (a milestone marked as priority point),
// their result store and the queries through which the views read it:
// - criticality: for every activity and external activity of the milestone's project that the
//   milestone depends on, how much of one extra day of work on it reaches the milestone;
// - bottleneck: for every open activity that the milestone or any priority point of the same or an
//   earlier priority depends on, how many work days the milestone gains when the imaginary person
//   does it, per work day of its remaining work;
// - key person: for every developer, how much earlier the milestone is reached with 10 % more of
//   their capacity, with the work each person and each work type is given on the way.
//
// A start function checks the priority point, collects the items, prepares an analysis scheduler
// instance and starts its background run; the store keeps one record per analysis until the next
// start, an abort or a clear.
//
// Threads. The store and every function here belong to the main thread. A run's results reach the
// items through queued calls on the main thread (see NorvaneAnalysisScheduler.h), so the views
// never read a half-written value.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneAnalysisItems.h"
#include "scheduling/NorvaneAnalysisScheduler.h"
#include "scheduling/NorvaneSchedulerV2Types.h"

namespace quillon {

class INorvaneModelStore;

// Which stored result colours the views.
enum class TNorvaneAnalysisType : uint8_t { NAT_NONE, NAT_CRITICALITY, NAT_BOTTLENECK };
using enum TNorvaneAnalysisType;

// One stored analysis. Items: nullptr before the first run; the list owns its items (the run of the
// record keeps its own references, so emptying the list never disturbs a run). Scheduler: the run's
// instance, owned; nullptr after an abort or a clear.
template <class ItemList>
struct TNorvaneActiveAnalysis {
  std::shared_ptr<INorvanePTMilestoneNode> PrioPointNode;
  std::shared_ptr<ItemList> Items;
  std::string AnalysisTitle;
  // When the run was started.
  TDateTime Timestamp = 0;
  // 1 when the run used the fast iteration count, else 0.
  int32_t Mode = 0;
  // The criticality analysis only: its number of items.
  int32_t Steps = 0;
  std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> Scheduler;
  // Serial number of the last run started for the record (0 before the first).
  uint64_t RunSerial = 0;
};
using TActiveCriticalityAnalysis = TNorvaneActiveAnalysis<TNorvaneAnalysis_CriticalityItemList>;
using TActiveBottleneckAnalysis = TNorvaneActiveAnalysis<TNorvaneAnalysis_BottleneckItemList>;
using TActiveKeyPersonAnalysis = TNorvaneActiveAnalysis<TNorvaneAnalysis_KeyPersonItemList>;

// The result store (main thread). Empty at start-up; NorvaneAnalysis_FinalizeStore empties it.
extern TActiveCriticalityAnalysis ActiveCriticalityAnalysis;
extern TActiveBottleneckAnalysis ActiveBottleneckAnalysis;
extern TActiveKeyPersonAnalysis ActiveKeyPersonAnalysis;

// Hours of a normal work day and the base modifiers of the persons, from the schedule rules.
struct TBaseTimeInfo {
  float NormalDay = 8;
  // Percentages, parallel to PersonIdIndex.
  std::vector<float> BaseModifiers;
  std::vector<int32_t> PersonIdIndex;
  int32_t LastIndex = 0;
};

// --- Starting (main thread). Node: the priority point's milestone node. Callback receives -1 after
// the reference, each item's index when its result is stored, -2 when the run failed, 999999 at
// the end. ---

// Number of items when the run was started; -1 when Node is nullptr or its milestone is not a
// priority point; 0 when the milestone is reached or its project is neither active nor ongoing;
// -2 when no project node is above it; -3 when the project has no child list.
int32_t NorvaneAnalysis_RunCriticalityAnalysis(const std::shared_ptr<INorvanePTMilestoneNode>& Node,
                                               const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                               TNorvaneScheduler_ProgressCallback Callback, bool Fast);
int32_t NorvaneAnalysis_RunBottleneckAnalysis(const std::shared_ptr<INorvanePTMilestoneNode>& Node,
                                              const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                              TNorvaneScheduler_ProgressCallback Callback, bool Fast);
// Number of persons when the run was started; -1 when Node is nullptr or not a priority point; 0
// when the milestone is reached.
int32_t NorvaneAnalysis_RunKeyPersonAnalysis(const std::shared_ptr<INorvanePTMilestoneNode>& Node,
                                             const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                             TNorvaneScheduler_ProgressCallback Callback, bool Fast);

// Where the instances of later starts run their coordinator and workers (nullptr: a thread each),
// and how many workers they use (0: NorvaneAnalysis_WorkerCount()). Main thread.
void NorvaneAnalysis_SetRunExecutor(std::shared_ptr<INorvaneSchedulerExecutor> Executor);
void NorvaneAnalysis_SetRunWorkerCount(int32_t Count);

// --- The store (main thread) ---

// When the record has an instance: aborts its run (blocks until it has ended), frees it, empties the
// title. The priority point and the items stay.
void NorvaneAnalysis_AbortCriticality();
void NorvaneAnalysis_AbortBottleneck();
void NorvaneAnalysis_AbortKeyPerson();
// As the three aborts above, but without waiting for the run: it is told to stop and its instance
// is set aside, to be freed on the main thread when the run's end notice arrives (a dialog closing
// on a running analysis). Main thread; never blocks.
void NorvaneAnalysis_AbortCriticalityWithoutWaiting();
void NorvaneAnalysis_AbortBottleneckWithoutWaiting();
void NorvaneAnalysis_AbortKeyPersonWithoutWaiting();
// When the item list exists: empties it (the list stays), empties the title, frees the instance.
void NorvaneAnalysis_ClearCriticalityResults();
void NorvaneAnalysis_ClearKeyPersonResults();
// Aborts every run, frees the instances set aside and empties the three records (program end;
// between tests). Blocks until the runs have ended.
void NorvaneAnalysis_FinalizeStore();

// The record's priority point is Node and its instance still exists.
bool NorvaneAnalysis_HasCriticalityResult(const INorvanePTNode* Node);
bool NorvaneAnalysis_HasBottleneckResult(const INorvanePTNode* Node);
bool NorvaneAnalysis_HasKeyPersonResult(const INorvanePTNode* Node);
// The record's title when it has a priority point, else empty.
std::string NorvaneAnalysis_GetCriticalityCaption();
std::string NorvaneAnalysis_GetBottleneckCaption();
std::string NorvaneAnalysis_GetKeyPersonCaption();

// The score of Node's item once its result is above 0; -1 otherwise.
float NorvaneAnalysis_GetCriticality(const INorvanePTNode* Node);
// The ratio of Node's item, Days its change in work days (0 and 0 before it is calculated); -99
// when there is no list or no such item (Days unchanged).
float NorvaneAnalysis_GetBottleneckResult(const INorvanePTNode* Node, float& Days);
float NorvaneAnalysis_GetBottleneckValue(const INorvanePTNode* Node);
// KeyPersonResultRatio x -10 of the person's calculated item (1 when 10 % more capacity brings the
// milestone 10 % earlier); -1 otherwise.
float NorvaneAnalysis_GetKeyPersonValue(const INorvanePersonsItem* Person);
// The analysis whose list exists; of two, the later started (criticality only when strictly later).
TNorvaneAnalysisType NorvaneAnalysis_GetLatestAnalysisType();
// Appends per criticality item: the score in percent (rounded, halves to even), " % " and the
// node's name path with its name.
void NorvaneAnalysis_AddCriticalityLines(std::vector<std::string>& Lines);

// --- Building blocks of the start functions ---

TBaseTimeInfo NorvaneAnalysis_ReadBaseTimeInfo(const INorvaneModelStore& ModelStore);
// Hours of a normal day of the person: NormalDay, or BaseModifiers x 0.01 x NormalDay of the
// person's last base-modifier entry when that is above 0.
float NorvaneAnalysis_PersonDayHours(int32_t PersonId, const TBaseTimeInfo& Info);
// Adds an item per live activity or external activity below Children that Milestone depends on.
void NorvaneAnalysis_CollectCriticalityItems(const INorvanePTMilestoneNode& Milestone, const TNorvanePTNodeList& Children,
                                             TNorvaneAnalysis_CriticalityItemList& Items, const TBaseTimeInfo& Info);
// Adds an item per live open activity below Children that Milestone depends on and that is not in
// Items yet.
void AddBottleneckItemsForPrioPoint(const INorvanePTMilestoneNode& Milestone, const TNorvanePTNodeList& Children,
                                    TNorvaneAnalysis_BottleneckItemList& Items);

}  // namespace quillon
