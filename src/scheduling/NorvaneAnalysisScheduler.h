#pragma once

// The analysis scheduler instance: the scheduler instance extended for the three Monte-Carlo
// analyses (criticality, bottleneck, key person). An analysis asks of every item in a list (an
// activity, an external activity or a person) how far the mean day at which one priority point is
// reached moves when that one item is changed. The instance answers with one reference run and one
// test run per item, each a Monte-Carlo scheduling of the priority points up to the analysed one on
// clones of the prepared schedule tree. The plain loops below run one such run on one clone; the
// background runs give the same results with the passes of a reference and its items sharing their
// first priority points (NorvaneAnalysisSharedPasses.h).
//
// Common random numbers. Every clone draws from a copy of the instance's own generator taken before
// anything is drawn, so the reference run and every test run draw the same numbers and differ only
// by the change under test: an item whose change has no effect scores exactly 0.
//
// Work days. Completion days are compared on the base work schedule's work-day axis (work days of
// 8 hours from day 0), so weekends and holidays between two dates do not count as delay. A pass in
// which the priority point failed (day 100000) or never completed (-1) counts as reaching it at the
// end of the horizon, and is counted in the result's failed passes.
//
// Threads. An instance and each clone is used by one thread at a time: the instance by the main
// thread, which prepares it and starts a run (the run then only reads it until its coordinator has
// ended); each clone by the coordinator or by one worker. Plan rows are read only on the main thread:
// what the passes need of them is copied when the tree is prepared. The background runs are in
// NorvaneAnalysisSchedulerBackground.cpp.
//
// Lifetime. The destructor aborts a running analysis and waits, without time limit, until its
// coordinator has let go of the instance.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "scheduling/NorvaneAnalysisItems.h"
#include "scheduling/NorvanePRNGenerator.h"
#include "scheduling/NorvaneSchedulerV2.h"

namespace quillon {

struct TNorvaneAnalysisReferenceMean;

class TNorvaneAnalysisScheduler_SchedulerInstance;

// The key-person reference's sums: per iteration (column) the drawn remaining work of each item's
// person and of each work type, in all projects and in project PrjId, written into the items given
// (the run's copies), then their percentiles. Laid out on construction from a prepared instance
// (the items' sums sized to N); Record reads a tree whose durations are drawn and writes one column
// (any thread; each column by one thread, with its own scratch); Finish sorts and sums the first
// Ran columns (one thread, after every Record).
class TNorvaneAnalysisKeyPersonSums {
 public:
  TNorvaneAnalysisKeyPersonSums(const TNorvaneAnalysisScheduler_SchedulerInstance& Instance,
                                TNorvaneAnalysis_KeyPersonItemList Items,
                                TNorvaneAnalysisScheduler_WorkTypeAnalysisItemList WorkTypes, int32_t PrjId, int32_t N);
  // Per thread: the running sums of one iteration.
  struct TScratch {
    std::vector<double> DevTotal;
    std::vector<double> DevProject;
    std::vector<double> TypeTotal;
    std::vector<double> TypeProject;
  };
  void Record(const TNorvaneScheduler_ScheduleTree& Tree, int32_t Column, TScratch& Scratch) const;
  void Finish(int32_t Ran) const;

 private:
  TNorvaneAnalysis_KeyPersonItemList Items;
  TNorvaneAnalysisScheduler_WorkTypeAnalysisItemList WorkTypes;
  int32_t DevCount = 0;
  // Per item its person index; per entry its work-type slot (-1: none) and whether it is of PrjId.
  std::vector<int32_t> ItemDev;
  std::vector<int32_t> EntryWorkType;
  std::vector<uint8_t> EntryInProject;
};

class TNorvaneAnalysisScheduler_SchedulerInstance : public TNorvaneScheduler_SchedulerInstance {
 public:
  // As the base: the capacity of every person for StartDate from the rules of DR. The generator is
  // seeded from the clock. Main thread.
  TNorvaneAnalysisScheduler_SchedulerInstance(std::shared_ptr<INorvaneModelStore> DR,
                                              std::shared_ptr<INorvanePTNode> TreeRoot, TDateTime StartDate);
  // Aborts a running analysis and waits until its coordinator has ended. Main thread.
  ~TNorvaneAnalysisScheduler_SchedulerInstance() override;

  // --- Preparation (main thread) ---

  // Rebuilds the priority-point list with the unreached, live priority points of priority <=
  // LastPrio in active and ongoing projects (reached ones are not collected). Callers sort it next
  // (SortPrioPoints).
  void AddActivePrioPointsUpTo(int32_t LastPrio);
  // After BuildScheduleTree, on the thread that may read plan rows: copies what the analyses need of
  // the rows (item ids, an activity's project and work type) and fills the work-day table.
  void PrepareAnalysisTree();
  // Fills DateIndexToWorkDayCountLookup from the base schedule.
  void PrepareDateIndexToWorkDayCountLookup();
  // One work-type item per work type of the registry (list order), both sums sized L.
  void PrepareWorkTypeAnalysis(int32_t L);

  // --- Statistics ---

  // The table entry; -1 when DateIndex is negative or not below the table length.
  float LookUpDateIndexToWorkDayCount(int32_t DateIndex) const;
  // The work days through a completion day; a day outside the table (a failed or never completed
  // pass) counts as the end of the horizon. Failed: set to true for such a day.
  float WorkDaysAtCompletion(int32_t Day, bool& Failed) const;
  // The first schedulable of type NodeType whose item is the milestone with MilestoneId = Id; -1
  // when none.
  int32_t FindSchedulableArrayIndex(int32_t Id, TNorvaneScheduler_SchedulableTypes NodeType) const;
  // Mean work-day count of that milestone's completion over the first L iterations (double
  // accumulation); -1 when not found or L <= 0. FailedPasses (optional): the iterations in which it
  // did not complete inside the horizon.
  float GetMCResultMeanWorkDay(int32_t Id, TNorvaneScheduler_SchedulableTypes NodeType, int32_t L,
                               int32_t* FailedPasses = nullptr) const;
  // The same mean over the completion days Days[0 .. N - 1] (N > 0), summed in that order.
  float MeanWorkDayOf(const int32_t* Days, int32_t N, int32_t* FailedPasses = nullptr) const;
  // Inter-quartile range of the same, in work days (sorts the first L days of the row in place); -1
  // when not found or L <= 0.
  float GetMCResultIQRange(int32_t Id, TNorvaneScheduler_SchedulableTypes NodeType, int32_t L);

  // --- One iteration ---

  // Every duration, risk outcome and group draw of one iteration, from PRNGenerator.
  void SetAllTimeToScheduleToPsuedoRandomSeqence();
  // Adds the item's DeltaTime to its schedulable's drawn work.
  void ApplyCriticalityItemDelay(const TNorvaneAnalysis_CriticalityItem& CriticalityItem);
  // Gives the item's activity the person index DevIdx; returns the previous index, -1 when the
  // activity is not in the tree (then nothing changes).
  int32_t ApplyBottleneckItem(const TNorvaneAnalysis_BottleneckItem& BottleneckItem, int32_t DevIdx);
  // Person DevIdx works Factor times the planned hours on every day of this iteration (after
  // ResetDevSchedules); DevIdx -1 changes nothing.
  void ApplyKeyPersonTest(int32_t DevIdx, float Factor);

  // --- Runs on a prepared clone (the calling thread; each returns the iterations that ran to their
  // end, fewer than N only when the run was aborted; exceptions of a pass pass through) ---

  // A new instance prepared like this one: its own copies of the tree, the capacity (without the
  // hours already gone on day 0), the work-day table, a clone of the generator; the work-type
  // items are shared. Reads only this instance, so any thread may clone while nothing changes it.
  std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> CreateClone() const;
  // N iterations, with the item's delay when an item is given.
  int32_t RunPreparedMonteCarloScheduling(int32_t N, const TNorvaneAnalysis_CriticalityItem* CriticalityItem);
  // N iterations with the item's activity moved to person ImaginaryFriendID (put back at the end).
  int32_t RunPreparedBottleneckMonteCarloScheduling(int32_t N, const TNorvaneAnalysis_BottleneckItem* BottleneckItem,
                                                    int32_t ImaginaryFriendID);
  // N iterations with the item's person at 1.1 times their capacity.
  int32_t RunPreparedKeyPersonMonteCarloScheduling(int32_t N, const TNorvaneAnalysis_KeyPersonItem* KeyPersonItem);
  // N unchanged iterations that also record each item's and each work-type item's drawn work (all
  // projects, and project PrjId) and their percentiles over the iterations that ran.
  int32_t RunReferenceKeyPersonMonteCarloScheduling(int32_t N, const TNorvaneAnalysis_KeyPersonItemList& KeyPersonItemsArray,
                                                    int32_t PrjId);
  // True when this is a clone whose run has been aborted (its mother's job number moved on).
  bool IsRunAborted() const;

  // --- Background runs (NorvaneAnalysisSchedulerBackground.cpp; main thread, return at once) ---
  //
  // Each builds the schedule tree of the prepared priority points on the calling thread (which reads
  // plan rows; the run reads only the copies), then workers run the reference and the items' tests
  // as shared passes, batch by batch, on clones of their own; the results are stored in the items on
  // the main thread, a batch at a time. Each item's result is exactly the one its plain loop gives.
  // Callback receives the notices (see NorvaneAnalysisRunDriver.h): -1, the item indexes (batches
  // in order, in list order within a batch), -2 on failure, 999999. Refused (logged, failure and
  // end notices) while a run of this instance is active.

  void RunCriticalityAnalysisInBackGround(int32_t PPId, const TNorvaneAnalysis_CriticalityItemList& CriticalityItems,
                                          TNorvaneScheduler_ProgressCallback Callback, int32_t L);
  void RunBottleneckAnalysisInBackGround(int32_t PPId, const TNorvaneAnalysis_BottleneckItemList& BottleneckItems,
                                         TNorvaneScheduler_ProgressCallback Callback, int32_t L);
  void RunKeyPersonAnalysisInBackGround(int32_t PPId, const TNorvaneAnalysis_KeyPersonItemList& KeyPersonItems,
                                        TNorvaneScheduler_ProgressCallback Callback, int32_t PrjId, int32_t L);

  // Run control. These replace the base's members of the same names (which are not virtual): call
  // them through this class, never through a pointer to the base.
  //
  // Aborts the analysis run (and any scheduler run of the base) and waits in 100 ms steps, at most
  // 300, until its coordinator has ended. Main thread; blocks.
  void AbortRunInBackground() override;
  // Tells the analysis run to stop and returns at once: its workers stop after their current
  // iteration and the run still delivers its end notice. The instance must stay alive until the
  // run has ended (GetBGJobActive false). Main thread; never blocks.
  void RequestAbortRun() { ActiveAnalysisJobId->fetch_add(1); }
  // An analysis run (or a run of the base) is active on this instance. Any thread.
  bool GetBGJobActive() const override;
  // The number of the current analysis run; abort increments it. Any thread.
  int32_t GetActiveBGJobId() const override { return ActiveAnalysisJobId->load(); }
  // Where the coordinator and the workers of the runs execute (default: a thread each). Main
  // thread, between runs.
  void SetExecutor(std::shared_ptr<INorvaneSchedulerExecutor> Executor) override;
  // Workers of the next runs; 0 (the default) takes NorvaneAnalysis_WorkerCount(). Main thread.
  void SetWorkerCount(int32_t Count) { WorkerCountOverride = Count; }
  // Why the last run failed; empty when it went well. Main thread.
  std::string GetLastRunError() const override;
  // The reference mean of the last run and its failed passes (main thread, after the -1 notice).
  float GetReferenceMean() const { return ReferenceMean; }
  int32_t GetReferenceFailedPasses() const { return ReferenceFailedPasses; }

  // --- State ---

  std::unique_ptr<TNorvanePRNGenerator> PRNGenerator;
  // The instance this one was cloned from; nullptr for an instance that is no clone.
  const TNorvaneAnalysisScheduler_SchedulerInstance* Mother = nullptr;
  // Work days of 8 hours available from day 0 through the end of each day index.
  std::vector<float> DateIndexToWorkDayCountLookup;
  // When the last background run of this instance finished (main thread).
  TDateTime ScedulerCompleteTimestamp = 0;
  TNorvaneAnalysisScheduler_WorkTypeAnalysisItemList WorkTypeAnalysisItems;
  // Per schedulable, copied from its row by PrepareAnalysisTree: the item's id (ActId, ExtActId,
  // MilestoneId, DiscRiskId), and for activities the project and the work type (0 otherwise).
  std::vector<int32_t> Schedulable_ItemId;
  std::vector<int32_t> Schedulable_PrjId;
  std::vector<int32_t> Schedulable_WorkTypeId;
  // Per schedulable: for milestones and start points (the entries the statistics ask about) the
  // completion day of every iteration of the last loop; empty for every other entry. The passes
  // write the days of all entries to column 0 of NodeMCDoneDates only, so a clone holds one day
  // per entry plus one per milestone and iteration, not one per entry and iteration.
  std::vector<std::vector<int32_t>> MilestoneMCDoneDates;
  // Iterations a clone keeps completion days for.
  int32_t MCPassCount = 0;

 private:
  // The shared passes of the background runs (NorvaneAnalysisSharedPasses.h) run the loops'
  // steps on clones.
  friend class TNorvaneAnalysisSharedPassPlan;
  friend class TNorvaneAnalysisSharedPassWorker;

  struct TCloneTag {};
  TNorvaneAnalysisScheduler_SchedulerInstance(const TNorvaneAnalysisScheduler_SchedulerInstance& Source, TCloneTag);

  // The run's common part: refuses while active, builds the tree, starts the driver.
  struct TRunSetup;
  void StartRun(TRunSetup& Setup);
  // Stores a run's reference mean and failed passes in the instance (main thread; nothing once the
  // instance is gone).
  std::function<void(float Mean, int32_t Failed)> ReferenceSetter();
  // A clone for a worker's test: CreateClone without the work-type items, bound to run JobId.
  std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> CreateTestClone(int32_t JobId) const;
  // The workers of the next run.
  int32_t RunWorkerCount() const;
  // One plain iteration's start: the random pass.
  void BeginIteration();
  // Sizes the recording of N iterations (before a loop, so the loop allocates nothing), and records
  // iteration i of the milestones after its pass.
  void PrepareRecording(int32_t N);
  void RecordIteration(int32_t i);
  // The milestones and start points among the entries.
  std::vector<int32_t> RecordedEntries;
  int32_t ItemIdOf(int32_t Entry) const;

  // --- Run state ---
  // Whether a coordinator of this instance is active; the destructor waits on it.
  struct TAnalysisGate {
    std::mutex Mutex;
    std::condition_variable Idle;
    std::atomic<bool> Active{false};
  };
  std::shared_ptr<TAnalysisGate> AnalysisGate = std::make_shared<TAnalysisGate>();
  // The current run's number, shared with its threads.
  std::shared_ptr<std::atomic<int32_t>> ActiveAnalysisJobId = std::make_shared<std::atomic<int32_t>>(0);
  // A clone's view of its mother's run number, and the run its loops belong to (IsRunAborted).
  std::shared_ptr<const std::atomic<int32_t>> MotherJobId;
  int32_t JobIdAtClone = 0;
  std::shared_ptr<INorvaneSchedulerExecutor> AnalysisExecutor;
  int32_t WorkerCountOverride = 0;
  // Set by the main thread from the run's reference notice.
  float ReferenceMean = 0;
  int32_t ReferenceFailedPasses = 0;
  // Failures of the last run; shared with it, behind its mutex (any thread).
  struct TAnalysisReport {
    std::mutex Mutex;
    std::string LastError;
  };
  std::shared_ptr<TAnalysisReport> AnalysisReport = std::make_shared<TAnalysisReport>();
  // Lets queued calls of a run see whether the instance still exists (main thread only).
  std::shared_ptr<int> AliveToken = std::make_shared<int>(0);
};

}  // namespace quillon
