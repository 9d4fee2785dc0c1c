#pragma once

// The scheduler instance: turns the plan held by the model store into a compact, array-based
// schedule tree of what must still be done before the priority points (milestones marked as
// priority points in active and ongoing projects), schedules it over the people's day capacity
// priority point by priority point, and repeats that many times on worker threads to give dates,
// percentiles and error shares on the plan rows.
//
// A run has four stages: collecting and ordering the priority points and building the tree
// (NorvaneSchedulerV2.cpp); setting every entry's duration, expected or drawn (same file); one pass
// over the capacity (NorvaneSchedulerV2Pass.cpp); the background Monte-Carlo run that merges the
// passes of its workers into results (NorvaneSchedulerV2Background.cpp).
//
// Threads. Preparation (priority points, start date, tree building) runs on the main thread, and so
// does everything that reads or writes plan rows. A background run's coordinator works on the
// instance's own arrays and capacity only; what it computes for plan rows is handed to the main
// thread through MainThreadDispatcher, in order, together with the progress callback. While a
// coordinator is active (GetBGJobActive) the preparation operations refuse to change the instance
// (they log and do nothing) and the results of the instance must not be read except through
// GetDonePropabilityForItem, which answers -1 then. Each worker has its own copy of the instance.
// The plain passes (ScheduleAll and the duration setters) are for one thread at a time.
//
// Lifetime. The destructor aborts a running background run and waits until its coordinator has
// finished with the instance; the run's workers and queued calls keep only their own state alive.

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "scheduling/NorvaneSchedulerV2Executor.h"
#include "scheduling/NorvaneSchedulerV2Types.h"
#include "scheduling/StackSet.h"

namespace quillon {

class INorvaneModelStore;
class INorvaneDataItem;
class INorvanePTNode;
class INorvanePTDependentNode;
class INorvanePTDependencyNode;
class TNorvaneSchedulerDayCounts;

// The process-wide plan length in days that every capacity row spans: 0 until the first scheduler
// instance is created (which makes it 1024); 2048 while the database-wide setting "UseLongPlan" is
// on. Readable from any thread; written on the main thread.
int32_t NorvaneScheduler_GetScheduleLength();
void NorvaneScheduler_SetScheduleLength(int32_t Days);

// The number of the first Count entries of a row sorted ascending that are not greater than Day.
int32_t FindLast(const std::vector<int32_t>& Row, int32_t Day, int32_t Count);

class TNorvaneScheduler_SchedulerInstance {
 public:
  // Builds the capacity of every person for StartDate (whole days; no first-day reduction until
  // SetStartDate or RefreshDevSched) from the rules of DR. Main thread.
  TNorvaneScheduler_SchedulerInstance(std::shared_ptr<INorvaneModelStore> DR, std::shared_ptr<INorvanePTNode> TreeRoot,
                                      TDateTime StartDate);
  // Aborts a background run and waits, without time limit, until its coordinator has let go of the
  // instance. Main thread.
  virtual ~TNorvaneScheduler_SchedulerInstance();

  TNorvaneScheduler_SchedulerInstance(const TNorvaneScheduler_SchedulerInstance&) = delete;
  TNorvaneScheduler_SchedulerInstance& operator=(const TNorvaneScheduler_SchedulerInstance&) = delete;

  // --- Preparation (main thread; each does nothing and logs while a coordinator is active) ---
  //
  // Every run is prepared in this order: AbortRunInBackground, AddAllActivePrioPoints,
  // SortPrioPoints, RenumberPriorities, AllocateScheduleTreeSpace, SetStartDate(today, hours gone
  // today), then RunInBackground, which builds the tree itself. PreparePrioPoints and
  // RunPortfolioInBackground do it in one call.

  // AbortRunInBackground (blocks), then collects, sorts and numbers the open priority points and
  // sizes the tree for them.
  void PreparePrioPoints();
  // The run the pages start: PreparePrioPoints, day 0 at Today with LostHours of it gone, and 12
  // workers of 833 passes (about 10 000).
  void RunPortfolioInBackground(TDateTime Today, double LostHours, TNorvaneScheduler_ProgressCallback ProgressCallback);

  // Refills PrioPoints (open priority points) and ReachedPrioPoints (Prio -1) from the tree: the
  // milestones marked as priority points, not deleted, in active and ongoing projects.
  void AddAllActivePrioPoints();
  // Open priority points by Prio (equal priorities keep their order); reached ones by project name
  // and milestone name, case-insensitively.
  void SortPrioPoints();
  // Numbers the open priority points 1, 2, 3 ... and writes the numbers to the milestones.
  void RenumberPriorities();
  // Sizes every array of the tree for the open priority points' projects and empties the tree.
  void AllocateScheduleTreeSpace();
  // Enters every open priority point with everything it still depends on. Arrays grow when the walk
  // reaches more than the allocation counted (rows of other projects, deleted rows that a live
  // dependency still names). A dependency that closes a cycle without a discrete risk in it is
  // entered as satisfied (it never blocks) and logged.
  void BuildScheduleTree();
  // Clears StatisticsValid and Scheduled of the plan rows.
  void ClearStatisticsValidFlags();
  // Moves day 0 to floor(Date), with LostHours of it already gone; rebuilds the capacity when either
  // value changed.
  void SetStartDate(TDateTime Date, double LostHours);
  TDateTime GetStartDate() const { return StartDate; }
  // Whether the plan length no longer matches the setting "UseLongPlan"; in every case sets it from
  // the setting.
  bool HasPlanLengthSettingChanged();
  // Rebuilds the capacity for the current start date, plan length and persons (not while a
  // coordinator is active) and clears the signal that persons changed.
  void RefreshDevSched();
  // The day index of a date; -1 before day 0 or beyond the plan length.
  int32_t DateToSimIndex(TDateTime Date) const;
  // Hours placed on the item's entry in the last pass; 0 when the item is not in the tree.
  float GetScheduledWorkForAct(const INorvaneDataItem* Item) const;
  // A background run has been started on this instance.
  bool HasBeenRun() const { return SchedulerHasBeenRun; }
  // The scheduler's part of the reload rule (TNorvaneDataRegistry.h), on the store's reload notice:
  // a running run is aborted first (blocks, as AbortRunInBackground); then every entry of the last
  // run's tree and every priority point holds the store's row of its id (a row the store no longer
  // has stays, marked deleted; the nodes are the tree's to rebind), so the results
  // stay readable (GetDonePropabilityForItem and the others) until the next run; the open priority
  // points are sorted by the new rows' stored priorities and numbered again. True when a run was
  // aborted (its results are missing: the caller has the schedule run again). Main thread.
  bool RebindRows();

  // --- Durations of a pass (the pass itself starts every dependency afresh) ---

  // Durations = expected values; writes each activity's TimeLeft_Exp (and, with StoreFuture, each
  // risk's SimRiskResult).
  void SetAllTimeToScheduleToExpected();
  // Durations = one random draw (the calling thread's generator).
  void SetAllTimeToScheduleToRandom();

  // --- One pass (NorvaneSchedulerV2Pass.cpp) ---

  // Schedules the tree once, priority point by priority point, into the fresh capacity. SimIndex -1
  // is the expected pass; otherwise the completion days go to column SimIndex of NodeMCDoneDates
  // (on a worker copy of a background run: into its day counts).
  // True when no priority point failed. Throws std::runtime_error "INTERNAL ERROR: No Free Node"
  // when nothing can be worked on while a priority point is open, and "Too deep DiscRisk nesting"
  // when more than 32 discrete risks nest on one weight walk. Allocates only when the free-node
  // array must grow.
  bool ScheduleAll(int32_t SimIndex);
  // ScheduleAll in two steps, for callers that run a pass's priority points in parts (the
  // analyses share the first priority points of passes that differ only later). BeginPass starts
  // a pass as ScheduleAll does before its first priority point: the scratch arrays sized, an empty
  // free-node set, no start days and no last work days. SchedulePrioPoints schedules priority
  // points First .. End - 1 (clamped to the list) on the state the earlier ones left; true when
  // none of them failed. Run over 0 .. PrioPointCount after BeginPass it is ScheduleAll without
  // storing the days. Same exceptions and allocations as ScheduleAll.
  void BeginPass();
  bool SchedulePrioPoints(int32_t First, int32_t End, bool InSimulation);
  // Marks the unfinished part of the tree below Entry with CurrentMark, adds up each person's
  // expected work and seeds the free-node set; returns the number of entries it added to the set.
  int32_t FindMarkSumAndAddFreeNodesFor(int32_t Entry);

  // --- Background runs and results (NorvaneSchedulerV2Background.cpp) ---

  // Main thread. Starts a run of ThreadCount workers of PassesPerThread passes each (callers use 12
  // and 833): builds the tree here, then a coordinator runs the expected pass and merges the workers'
  // passes one job at a time. ProgressCallback runs on the main thread (see
  // TNorvaneScheduler_ProgressCallback). Refused (logged, callback -1) while an earlier coordinator
  // is still active; a failure to build the tree is reported the same way.
  void RunInBackground(int32_t ThreadCount, int32_t PassesPerThread, TNorvaneScheduler_ProgressCallback ProgressCallback);
  // Main thread. Supersedes the current run and waits (30 s at most) until its coordinator has
  // finished; a run whose coordinator has not begun yet ends at once, with no results. Blocks.
  virtual void AbortRunInBackground();
  // Runs PassCount random passes on the instance itself, on the calling thread; no results.
  void RunMonteCarloScheduling(int32_t PassCount);
  // Main thread; blocks for one pass. One random pass over the whole plan (a look at one possible
  // future), made on a copy of this instance: the copy collects the open priority points, builds
  // its tree, reads the capacity afresh, draws every duration once and schedules it, recording the
  // placed work. This instance's tree, capacity and last run's results, and the dates on the plan
  // rows, stay those of the last run, so every page that reads them still sees that run. Placed
  // gets the pass's placed work (as DevSched->Future holds it). False, with Placed untouched, while
  // a background run is active or when the pass fails (logged).
  bool RunRandomScheduleOnCopy(std::vector<TDevScheduleFutureEntry>& Placed);
  // Percentile dates and deadline probabilities on the plan rows from the first PassCount columns of
  // NodeMCDoneDates (sorting them), or, after a background run, from the days it counted. Main
  // thread.
  void GetMCResults(int32_t PassCount);
  // Expected dates on the plan rows from the current DayCompleted. Main thread.
  void GetExpectedSimResults();
  // Error shares of the rows and persons over PassCount passes, and the scheduler-error signal.
  // Main thread.
  void GetErrorResults(int32_t PassCount, INorvaneModelStore& Store);
  // The share of merged passes in which the item was done by the date (passes in which it was not
  // needed count as done); -1 while a coordinator is active, before any merged pass, for an item
  // not in the tree, and when a single pass was merged. A date before day 0 asks about day -1 (the
  // passes in which the item was not needed); a date beyond the plan length about its own day.
  float GetDonePropabilityForItem(const INorvaneDataItem* Item, TDateTime Date) const;
  // The stored completion day of Entry in column Pass of NodeMCDoneDates (0 outside the rows); after
  // a background run, the day at position Pass of the entry's merged days sorted ascending. Main
  // thread, while no coordinator is active.
  int32_t GetMCDoneDay(int32_t Entry, int32_t Pass) const;

  // --- Run control ---

  // Where coordinator and workers execute (default: a thread per job). Main thread, between runs.
  virtual void SetExecutor(std::shared_ptr<INorvaneSchedulerExecutor> Executor);
  // With a seed, worker k of every run draws from a generator seeded from (Seed, k), so that a run
  // gives the same results every time; without one, every worker draws from its thread's own
  // generator. Main thread, between runs.
  void SetRandomSeed(std::optional<uint64_t> Seed) { RandomSeed = Seed; }
  // A coordinator is working on this instance. Any thread.
  virtual bool GetBGJobActive() const;
  // The number of the current run; incremented to abort or supersede a run. Any thread.
  virtual int32_t GetActiveBGJobId() const;
  // Passes merged into NodeMCDoneDates by the last run (only passes that ran to their end count).
  // Main thread, while no coordinator is active.
  int32_t GetMergedPassCount() const { return MergedPassCount; }
  // Why the last run failed or lost passes; empty when it went well. Main thread.
  virtual std::string GetLastRunError() const;

  // --- State (see the threads note at the top) ---

  std::shared_ptr<INorvaneModelStore> DR;
  std::shared_ptr<INorvanePTNode> NPTreeRoot;
  // Visit mark; incremented before every marking walk; only grows.
  int32_t CurrentMark = 0;
  // Day 0 of the schedule, always a whole date.
  TDateTime StartDate = 0;
  // Hours of day 0 that are already gone.
  double LostFirstDay = 0;
  bool SchedulerHasBeenRun = false;
  // The capacity of all persons; owned.
  std::unique_ptr<TDevSchedInstance> DevSched;
  TNorvaneScheduler_ScheduleTree ScheduleTree;
  // Open priority points, sorted by Prio (PrioPointCount used).
  std::vector<TNorvaneScheduler_PrioPoint> PrioPoints;
  int32_t PrioPointCount = 0;
  // Priority points whose milestone is reached (ReachedPrioPointCount used).
  std::vector<TNorvaneScheduler_PrioPoint> ReachedPrioPoints;
  int32_t ReachedPrioPointCount = 0;
  // Per schedulable, per pass: the day it was completed, written by RunMonteCarloScheduling (and by
  // callers that fill it for GetMCResults). A background run leaves it empty: it keeps how often
  // each entry was completed on each day instead (RunDayCounts), which is all its results need.
  std::vector<std::vector<int32_t>> NodeMCDoneDates;

 protected:
  // --- Tree building ---
  void CollectPrioPoints(INorvanePTNode* Node);
  void AddPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& Node);
  void AddReachedPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& Node);
  int32_t GetSpaceForDependencies(int32_t Count);
  void EnterDependency(const INorvanePTDependencyNode& DependencyNode, int32_t Position);
  int32_t EnterSchedulableToTree(INorvanePTNode& Node, int32_t BlockStart, int32_t BlockCount);
  int32_t FindSchedulableIndex(const INorvaneDataItem* Item) const;
  int32_t FindRiskSchedulable(const INorvanePTNode* RiskNode) const;
  static bool ShouldBeScheduled(const INorvanePTNode* Node);
  int32_t FindOrAddGroup(const INorvanePTNode& GroupNode);
  // The index of the dependents of every entry, and the per-entry scratch arrays of the passes.
  void PrepareForPasses();
  // Forgets which activities of each person every entry leads to; to be called after an activity
  // of the tree was given to another person (TNorvaneScheduler_Schedulable::DevIdx).
  void ForgetNearestWork() { TerminalSlots.clear(); }
  // Forgets only the answers about Persons, after activities were moved between them alone (each
  // moved activity's old and new person index among them, -1 for none). The answers about any other
  // person stay right: its walks pass a moved activity before and after alike.
  void ForgetNearestWorkOf(std::initializer_list<int32_t> Persons);

  // --- One pass (NorvaneSchedulerV2Pass.cpp) ---
  void ResetPossibleStartDays();
  bool IsDependencyBlocking(int32_t Position) const;
  bool CanBecomeFree(int32_t Entry);
  bool AddFreeNode(int32_t Entry);
  void RemoveFreeNode(int32_t Entry);
  void ClearFreeNodes();
  void ClearDevTotalWork();
  int32_t NextFreeNonActivity() const;
  int32_t ChooseNextActivity();
  int32_t BusiestPerson();
  int32_t BusiestIdlePerson();
  int32_t CountFreeActivitiesOf(int32_t Person) const;
  void ComputeWeightSelf(int32_t Entry, int32_t Filter, int32_t Person);
  // The weight the arbiter's last step gave Entry, one of its candidates (smaller wins).
  float ArbiterWeight(int32_t Entry) const { return EntryWeight[static_cast<size_t>(Entry)]; }
  // An upper bound of the weight ComputeWeightSelf would give Entry (filter passed), from the
  // remembered and the forgotten sums of the current memo epoch (see SumsOnlyShrink): infinite
  // where a sum has neither. Exact is set when every sum was remembered.
  float WeightBound(int32_t Entry, int32_t Person, bool& Exact);
  // The arbiter's candidates of one step (Weighed: its weight already set from remembered sums).
  struct TCandidate {
    int32_t Entry;
    bool Weighed;
  };
  std::vector<TCandidate> Candidates;
  float DependentWeight(int32_t Position, int32_t Person, TStackSet& Stack);
  float PathWorkSum(int32_t Entry, TStackSet& Stack);
  bool ScheduleNode(int32_t Entry);
  float GetWorkChunk(int32_t Entry) const;
  int32_t EarliestStartDay(int32_t Entry) const;
  void UpdatePossibleStartDays(int32_t Entry, int32_t Day);
  void FreeReadyDependents(int32_t Entry);
  void SetError(int32_t Entry, bool InSimulation, int32_t Kind);
  void StoreIterationDays(int32_t SimIndex);
  void ReserveFutureEntries();

  // Helpers of the pass.
  bool IsDone(int32_t Entry) const { return Entry < 0 || ScheduleTree.Schedulable[Entry].DayCompleted >= 0; }
  float Remaining(int32_t Entry) const {
    const auto& entry = ScheduleTree.Schedulable[Entry];
    return entry.TimeToSchedule - entry.TimeScheduled;
  }
  // The positions of the dependents of Entry, ascending.
  const int32_t* DependentsBegin(int32_t Entry) const;
  const int32_t* DependentsEnd(int32_t Entry) const;
  // Whether a dependent at Position is followed on the path from a discrete risk Entry.
  bool OnPath(int32_t Entry, int32_t Position, TNorvaneScheduler_DiskRiskPath Path) const;

  // --- Results ---

  // Where the writes of a pass to plan rows go: straight to the rows (a caller on the main thread),
  // or into ExpectedRowWrites for the main thread to apply (the coordinator).
  enum class TRowWriteMode : uint8_t { Direct, Deferred };
  struct TExpectedRowWrite {
    enum : uint16_t {
      kTimeLeftExp = 1,
      kSimRiskResult = 2,
      kSimStartDate = 4,
      kSimReadyDate = 8,
      kDateDoneSim = 16,
      kSimResultDate = 32,
      kSimResolvedDate = 64,
      kDateDoneExp = 128,
      kScheduled = 256,
    };
    uint16_t Fields = 0;
    bool SimRiskResult = false;
    float TimeLeftExp = 0;
    TDateTime SimStartDate = 0;
    TDateTime SimReadyDate = 0;
    TDateTime DateDoneSim = 0;
    TDateTime SimResultDate = 0;
    TDateTime SimResolvedDate = 0;
    TDateTime DateDoneExp = 0;
  };
  void WriteRowValue(int32_t Entry, uint16_t Field, double Value);
  static void ApplyExpectedRowWrite(const TNorvaneScheduler_Schedulable_Row& Row, const TExpectedRowWrite& Write);

  // The sum of blocking work remembered for Entry and its own unplaced work, when remembered in the
  // current memo epoch, after bringing the memo up to date as a weight walk does (for tests that
  // check the remembered sums against the plain recursion).
  std::optional<std::pair<float, float>> RememberedPathSum(int32_t Entry);
  // The activities of Person that the arbiter's weight walk from Entry stops at, as the arbiter
  // finds them (remembered or walked afresh), and the number of answers the table behind them
  // holds, forgotten ones included (for tests that check them against a plain walk).
  std::vector<int32_t> NearestWorkFor(int32_t Entry, int32_t Person);
  size_t NearestWorkTableAnswers() const { return TerminalUsedSlots; }

  // Sorts the first Count columns of every row, knowing the first SortedColumns are sorted already.
  void SortDoneDates(int32_t Count);

 private:
  friend struct TNorvaneSchedulerRunAccess;

  // A copy for one worker of a background run: the tree, the priority points and the capacity
  // (without any pass results), room for PassCount passes (WorkerPassDays, sized by the worker).
  // Reads only Source.
  explicit TNorvaneScheduler_SchedulerInstance(const TNorvaneScheduler_SchedulerInstance& Source, int32_t PassCount);

  // Grows the schedulable arrays (and the pass scratch arrays) to hold at least Count entries.
  void EnsureSchedulableCapacity(int32_t Count);
  void EnsureDependencyCapacity(int32_t Count);
  // Refuses a change of the instance while a coordinator is active; logs What.
  bool RefuseWhileActive(const char* What) const;

  // --- Background run state ---
  struct TGate;
  // Counts active coordinators; the destructor waits for it to reach 0.
  std::shared_ptr<TGate> Gate;
  // The number of the current run, shared with the run's workers (which may outlive the instance).
  std::shared_ptr<std::atomic<int32_t>> ActiveBGJobId;
  std::shared_ptr<INorvaneSchedulerExecutor> Executor;
  std::optional<uint64_t> RandomSeed;
  // What the last run reported as failure; shared with the run, which may outlive the instance.
  struct TRunReport;
  std::shared_ptr<TRunReport> RunReport;
  int32_t MergedPassCount = 0;
  // The first SortedColumns columns of every row of NodeMCDoneDates are sorted ascending.
  int32_t SortedColumns = 0;
  // The merged days of the last background run, per entry and day (null before a run merged a pass,
  // and after the tree or NodeMCDoneDates was refilled).
  std::unique_ptr<TNorvaneSchedulerDayCounts> RunDayCounts;
  // A worker copy's completion days of its passes, per entry and day (made by the worker); its
  // passes are WorkerPassColumns at most. Null on other instances.
  std::unique_ptr<TNorvaneSchedulerDayCounts> WorkerDayCounts;
  int32_t WorkerPassColumns = 0;
  // A worker copy's days of its last WorkerBufferedPasses passes, a row of EntryCount days per pass,
  // not yet in WorkerDayCounts: counting a batch entry by entry touches each entry's counts once
  // for all its passes, where counting each pass touches them all every pass.
  static constexpr int32_t kBufferedWorkerPasses = 32;
  std::vector<int32_t> WorkerPassDays;
  int32_t WorkerBufferedPasses = 0;
  // Counts the buffered passes into WorkerDayCounts; the worker calls it after its last pass.
  void FlushWorkerPassDays();
  std::vector<int32_t> MergeScratch;

  TRowWriteMode RowWriteMode = TRowWriteMode::Direct;
  std::vector<TExpectedRowWrite> ExpectedRowWrites;

  // --- Tree building state ---
  std::unordered_map<const INorvaneDataItem*, int32_t> ItemIndex;
  std::unordered_map<int32_t, int32_t> RiskIndex;   // DiscRiskId -> entry
  std::unordered_map<int32_t, int32_t> GroupIndex;  // ActGrpId -> Groups entry
  // Items whose dependencies are being entered (a dependency back to one closes a cycle).
  std::unordered_set<const INorvaneDataItem*> Entering;

  // --- Pass scratch (sized with the tree; nothing allocates during a pass) ---
  // The duration setters started the first WorkDaysResetFor entries' work days afresh (LastWorkDay
  // -1) and no pass has run since: the next pass need not sweep the entries
  // once more for that. 0 otherwise; every pass sets it to 0 when it starts.
  int32_t WorkDaysResetFor = 0;
  // Per entry: its slot in the free-node set (ScheduleTree.FreeNodes) plus one; 0 when not free.
  std::vector<int32_t> FreeSlotOf;
  // Per entry: the last visit mark of the marking walk. Read only as equal to CurrentMark or not,
  // and CurrentMark rises before every walk, so a copy of the pass state (a worker's copy, a saved
  // state of the analyses) need not carry the marks: the next priority point's mark is new to every
  // entry either way.
  std::vector<int32_t> EntryMark;
  // Per entry: the arbiter's weight of the current step (smaller wins), set for the step's
  // candidates only.
  std::vector<float> EntryWeight;
  std::vector<int32_t> FreeActivitiesPerDev;
  int32_t FreeNonActivityCount = 0;
  int32_t FreeActivityCount = 0;
  // The persons with work left in the current priority point (see ActivePersonList).
  std::vector<int32_t> ActivePersons;
  bool ActivePersonsValid = false;
  // BusiestPerson's last answer, valid while no total changed in a way that could change it.
  int32_t BusiestCached = 0;
  bool BusiestValid = false;
  int32_t FindBusiestPerson();
  const std::vector<int32_t>& ActivePersonList();
  // The free-node set's holes (slots below UsedFreeNodes left by removed entries, filled lowest
  // first): how many, and a slot at or below the lowest of them.
  int32_t FreeHoleCount = 0;
  int32_t FirstHole = 0;
  // Memo of the arbiter's weight walks towards a person (DependentWeightOf), valid for one
  // arbitration step (stamp ArbiterStamp).
  uint32_t ArbiterStamp = 0;
  // Memo of the blocking work before each entry (PathWorkSumOf). A sum reads only the state of the
  // entry and of the entries it waits for, so it holds across arbitration steps until one of those
  // is placed: an entry's memo is valid while its Stamp is PathStamp, and placing an entry forgets
  // the memo of everything that waits for it (RefreshPathMemo). A new priority point, or a new
  // pass (new durations), starts afresh (PathMark differs from CurrentMark).
  uint32_t PathStamp = 0;
  int32_t PathMark = 0;
  // Forgetting a memo sets this bit of its Stamp and keeps its Value: the sum it last held in the
  // epoch PathStamp & ~bit. PathStamp itself stays below the bit.
  static constexpr uint32_t kForgottenStamp = 0x80000000U;
  // Within one memo epoch no path sum grows when the tree has no risk (a failed risk may be
  // resolved, so that its failure's dependents wait again) and no start-type target end that lets
  // work through before its offset (that lets the target work first, then waits): an activity's
  // unplaced work only shrinks, a blocking dependency stops blocking for good, and a rounded sum
  // of terms that each shrink or drop out shrinks too. A forgotten sum of the epoch then bounds
  // today's from above. Found with the dependency targets, once per tree (the target ends and the
  // reported work it reads change only with the tree; the arbiter checks RiskCountInTree).
  bool SumsOnlyShrink = false;
  // No field is a byte: a byte store may alias anything, which would make the walks reload every
  // array they read after each store.
  struct TPathMemo {
    uint32_t Stamp = 0;
    float Value = 0;
    // The entry's own unplaced expected work (activities; 0 for the rest), read with the sum by
    // the walks of the entries that wait for it. Changes only with the entry's state, which
    // forgets the memo.
    float Own = 0;
    uint16_t Need = 0;  // risks the walk below the entry pushes at most
    // The memo of the entry and of everything that read its state has been forgotten since; the
    // forgetting walk stops there. Cleared for an entry and its sources whenever its sum is
    // computed (they are read again).
    uint16_t Forgotten = 0;
  };
  std::vector<TPathMemo> PathMemo;
  // Per dependency position: its source, and whether it blocks, valid while Stamp is PathStamp.
  // Whether a dependency blocks reads only the state of its source and target, so a change of
  // either forgets it (RefreshPathMemo), as does forgetting every path memo.
  struct TBlockMemo {
    int32_t Source = -1;
    uint32_t Stamp = 0;
    uint32_t Blocks = 0;
  };
  std::vector<TBlockMemo> BlockMemo;
  // Entries whose state changed since the memo was last brought up to date; when more changed
  // than the list holds, every memo is forgotten instead.
  static constexpr int32_t kChangedCapacity = 64;
  int32_t ChangedEntries[kChangedCapacity] = {};
  int32_t ChangedCount = 0;
  bool ChangedOverflow = false;
  // The forgetting walk marks an entry forgotten (TPathMemo::Forgotten) when it is queued, so the
  // mark also keeps it from being queued twice.
  std::vector<int32_t> ForgetQueue;
  // DependentTargets[k]: the target of the dependency at DependentPositions[k] (built with the
  // dependents' index and BlockMemo; spares the forgetting walk a look into the dependency records).
  // The memos' stamps need no reset between passes: every pass starts a new memo epoch.
  std::vector<int32_t> DependentTargets;
  // Per entry (built with the dependents' index): 1 when a dependency of the entry has hours of target
  // offset or one of its dependents has hours of source offset, which may cut its work into chunks;
  // 0 lets GetWorkChunk give the whole remaining work without looking at them.
  std::vector<uint32_t> ChunkedByOffset;
  void PrepareWorkChunks();
  void PrepareDependentTargets();
  // Made with the dependents' index; again only when the dependency arrays no longer match them.
  void EnsureDependentTargets() {
    if (DependentTargets.size() != ScheduleTree.DependentPositions.size() ||
        BlockMemo.size() != static_cast<size_t>(ScheduleTree.UsedDependencies > 0 ? ScheduleTree.UsedDependencies : 0)) {
      PrepareDependentTargets();
    }
  }
  // Records that the state of Entry changed (placed work, completion, risk decision).
  void NoteChanged(int32_t Entry) {
    if (ChangedCount > 0 && ChangedEntries[ChangedCount - 1] == Entry) return;
    if (ChangedCount < kChangedCapacity) {
      ChangedEntries[ChangedCount++] = Entry;
    } else {
      ChangedOverflow = true;
    }
  }
  void ForgetAllPathMemos();
  void RefreshPathMemo();
  std::vector<uint32_t> WeightStamp;
  std::vector<float> WeightValue;
  std::vector<uint8_t> WeightNeed;
  // The activities of each person that the weight walk from each entry stops at (see NearestWorkOf):
  // an open-addressed table from Entry * TerminalPersons + Person + 1 to an offset into TerminalPool
  // and a count, for the pairs met so far. Valid for one tree (PrepareForPasses forgets them) and
  // one assignment of people (whoever moves an activity to another person calls ForgetNearestWork,
  // or ForgetNearestWorkOf for the persons concerned). A key holds in its upper 32 bits the epoch of
  // its person (TerminalEpoch[Person + 1]) at the time of the answer; forgetting a person's answers
  // raises its epoch, so its old slots are met no more (they stay until the table is made again).
  struct TTerminalSlot {
    int64_t Key = -1;
    int32_t Offset = 0;
    int32_t Count = 0;
  };
  std::vector<TTerminalSlot> TerminalSlots;
  size_t TerminalUsedSlots = 0;
  std::vector<int32_t> TerminalPool;
  size_t TerminalSlotOf(int64_t Key) const;
  void GrowTerminalSlots();
  size_t TerminalPersons = 0;
  std::vector<uint32_t> TerminalEpoch;
  int64_t TerminalKey(int32_t Entry, int32_t Person) const {
    const auto slot = static_cast<size_t>(static_cast<int64_t>(Person) + 1);
    const uint32_t epoch = slot < TerminalEpoch.size() ? TerminalEpoch[slot] : 0U;
    return static_cast<int64_t>(Entry) * static_cast<int64_t>(TerminalPersons) + (Person + 1) +
           (static_cast<int64_t>(epoch) << 32);
  }
  int32_t RiskCountInTree = 0;
  std::vector<uint32_t> ReachMark;
  std::vector<int32_t> ReachQueue;
  uint32_t ReachStamp = 0;
  std::pair<int32_t, int32_t> NearestWorkOf(int32_t Entry, int32_t Person);
  // The last answer of NearestWorkOf per entry (the person asked about changes seldom between
  // steps): the person (INT32_MIN: none yet), and the offset and count into TerminalPool.
  std::vector<int32_t> NearestPerson;
  std::vector<std::pair<int32_t, int32_t>> NearestAnswer;
  // NearestWorkOf, from the entry's last answer when that was about the same person (the arbiter
  // makes the table ready before it weighs a step's candidates).
  std::pair<int32_t, int32_t> NearestWork(int32_t Entry, int32_t Person) {
    const auto e = static_cast<size_t>(Entry);
    return e < NearestPerson.size() && NearestPerson[e] == Person ? NearestAnswer[e] : NearestWorkOf(Entry, Person);
  }
  // The table holds for one tree and one assignment of people (see ForgetNearestWork): made again
  // when it was forgotten or the persons changed.
  void EnsureNearestWork() {
    if (TerminalPersons != static_cast<size_t>(DevSched->GetDevCount()) + 1 || TerminalSlots.empty()) {
      PrepareNearestWork();
    }
  }
  void PrepareNearestWork();

  // Depth of the running weight walk (a guard against a damaged tree).
  int32_t WalkDepth = 0;
  struct TWalkDepth;

  // What a weight walk below an entry tells its caller: the most risks it pushes on one path, and
  // the lowest stack level at which it was cut short because it met a risk already on the stack
  // (INT32_MAX: never).
  struct TWalkResult {
    uint8_t Need = 0;
    int32_t LowestCut = INT32_MAX;
  };
  void NewArbitrationStamp();
  float DependentWeightOf(int32_t Target, int32_t Person, TStackSet& Stack, TWalkResult& Walk);
  float PathWorkSumOf(int32_t Entry, TStackSet& Stack, TWalkResult& Walk);
  float PathWorkSumFresh(int32_t Entry, uint32_t& Need, float& Own);
  float PathWorkSumFreshBlock(int32_t Entry, uint32_t& Need, float& Own);
  float PathWorkSumFreshRisk(int32_t Entry, uint32_t& Need);
  // The entries of the chains of single dependencies that PathWorkSumFresh walks down before
  // summing back up (sized with the tree, so that no walk allocates); a walk nested in another's
  // uses the room after the FreshChainUsed entries of the walks around it.
  std::vector<int32_t> FreshChain;
  size_t FreshChainUsed = 0;
};

}  // namespace quillon
