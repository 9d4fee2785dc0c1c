#pragma once

// The passes of an analysis run, with the reference's first priority points shared by the items.
//
// Why sharing is exact. In every iteration the reference and each item schedule the same drawn
// durations (their generators start from one state); an item's pass differs from the reference's
// only by its change: a delay on its entries (criticality), another person on its activity
// (bottleneck) or more capacity for its person (key person). A pass schedules the priority points
// one after the other, and the scheduling of one priority point reads no entry that the dependency
// links do not reach from its milestone in three legs: down through the sources (the marking walk,
// the free entries, every entry work is placed on), up from there through the dependents (the
// arbiter's walk to a person's nearest work) and down again through the sources (the arbiter's
// sums of blocking work). A person's capacity is read only where work of one of their activities
// is placed, and those activities lie on the first leg. So up to the first priority point that
// reaches the changed entry (or places work of the person) an item's pass does exactly what the
// reference's pass does; from the reference's state there, with the change applied, it goes on
// exactly as its own pass would. The reach is found once per tree from the links alone, whatever
// the states of a pass, so it can only take in more entries than a pass reads, never fewer.
//
// How a run uses it. The items (in list order) are cut into batches and the iterations into
// chunks. A worker runs one chunk of one batch at a time: per iteration it runs the reference's
// pass on its own clone, saving the state at the priority points where the batch's items start
// to differ (checkpoints), then for each item restores the item's checkpoint on a second clone,
// applies the change and schedules the remaining priority points. The analysed milestone's day is
// kept per item and iteration, so each mean is summed in iteration order, as a plain loop sums it.
// An item the reach never meets (not in the tree, or read by no priority point) gets the
// reference's day without a pass of its own. Bottleneck items run over small groups of iterations
// (the reference's passes of the group first, then item by item), so that the test clone's
// nearest-work tables, which hold for one assignment of people, are found once per group and item.
// The generator state at the start of each chunk is found once, by drawing the iterations before
// it as the passes draw them. Batches are finished (their notices queued) in order.
//
// Threads. A plan is shared by the workers of one run: its layout is fixed by Prepare (called by
// every worker; the first one does the work, the others wait); the day tables are written by the
// chunks, each the columns of its own iterations; the generator states behind their own mutex.
// A worker object belongs to one worker thread. Everything reads the mother instance, which no one
// changes while the run is active.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "scheduling/NorvaneAnalysisItems.h"
#include "scheduling/NorvaneAnalysisScheduler.h"
#include "scheduling/NorvaneSchedulerV2Types.h"

namespace quillon {

class TDevSchedInstance;

// What an analysis's items change in a pass.
enum class TNorvaneAnalysisChange : uint8_t { Delay, NewPerson, MoreCapacity };

// The state of a pass between two priority points that later priority points read: what the
// earlier ones did to the entries (placed work, completion days, visit marks, last work days, risk
// decisions), the start days of the dependencies, and the people's remaining capacity. What a
// priority point rebuilds before it reads it (the free-node set, the persons' work totals, the
// arbiter's memos) is not kept; the durations of the iteration are part of the entries.
struct TNorvaneAnalysisPassCheckpoint {
  // The next priority point to schedule.
  int32_t Point = 0;
  // The instance's visit mark after the earlier priority points: every entry's mark is at most this
  // (the marks themselves need no keeping, see the instance's EntryMark).
  int32_t Mark = 0;
  std::vector<TNorvaneScheduler_Schedulable> Schedulable;
  std::vector<float> HoursOnLastWorkDay;
  // The dependencies' days of the pass (their records are the same in every pass).
  std::vector<int32_t> PossibleStartDay;
  std::vector<uint8_t> RiskFailed;
  std::vector<int32_t> RiskDayResolved;
  std::unique_ptr<TDevSchedInstance> DevSched;

  TNorvaneAnalysisPassCheckpoint();
  ~TNorvaneAnalysisPassCheckpoint();
  TNorvaneAnalysisPassCheckpoint(TNorvaneAnalysisPassCheckpoint&&) noexcept;
  TNorvaneAnalysisPassCheckpoint& operator=(TNorvaneAnalysisPassCheckpoint&&) noexcept;

  // Keeps Source's state before priority point Point (no allocation once sized).
  void Save(const TNorvaneAnalysisScheduler_SchedulerInstance& Source, int32_t NextPoint);
  // Gives Target (a clone of the same tree, its pass begun) the kept state. Target's visit mark
  // becomes at least Mark, so its next priority point's mark is new to every entry and memo.
  void RestoreInto(TNorvaneAnalysisScheduler_SchedulerInstance& Target) const;
};

// For each entry, the first priority point (index in the instance's list) whose scheduling may read
// it, by the three legs above; PrioPointCount for none. For each person index, the first priority
// point that may place work of the person.
struct TNorvaneAnalysisFirstReaders {
  std::vector<int32_t> OfEntry;
  std::vector<int32_t> OfPerson;
};
TNorvaneAnalysisFirstReaders NorvaneAnalysis_FindFirstReaders(const TNorvaneAnalysisScheduler_SchedulerInstance& Instance);

// One run's layout and results. Built on the main thread with the items; laid out by Prepare.
class TNorvaneAnalysisSharedPassPlan {
 public:
  // Items: the run's item lists (only the one of Change is used). L iterations; Workers workers.
  TNorvaneAnalysisSharedPassPlan(const TNorvaneAnalysisScheduler_SchedulerInstance& Mother, TNorvaneAnalysisChange Change,
                                 int32_t PPId, int32_t L, int32_t ItemCount, int32_t Workers);
  ~TNorvaneAnalysisSharedPassPlan();

  void SetCriticalityItems(const TNorvaneAnalysis_CriticalityItemList& Items) { CriticalityItems = Items; }
  void SetBottleneckItems(const TNorvaneAnalysis_BottleneckItemList& Items, int32_t ImaginaryFriendID) {
    BottleneckItems = Items;
    FriendId = ImaginaryFriendID;
  }
  // Copies, TypeCopies: where batch 0 records the key-person reference's sums (PrjId: the
  // analysed project), the views' items being written only on the main thread.
  void SetKeyPersonItems(const TNorvaneAnalysis_KeyPersonItemList& Items, TNorvaneAnalysis_KeyPersonItemList Copies,
                         TNorvaneAnalysisScheduler_WorkTypeAnalysisItemList TypeCopies, int32_t PrjId) {
    KeyPersonItems = Items;
    KeyPersonCopies = std::move(Copies);
    WorkTypeCopies = std::move(TypeCopies);
    SumsPrjId = PrjId;
  }
  // The statistics of the key-person reference's sums (after batch 0's chunks, before its notices).
  void FinishReferenceSums() const;

  int32_t BatchCount() const { return static_cast<int32_t>(BatchEnds.size()); }
  int32_t ChunksPerBatch() const { return ChunkCount; }
  // The items of batch B: [BatchBegin(B), BatchEnd(B)).
  int32_t BatchBegin(int32_t B) const { return B == 0 ? 0 : BatchEnds[static_cast<size_t>(B) - 1]; }
  int32_t BatchEnd(int32_t B) const { return BatchEnds[static_cast<size_t>(B)]; }

  // Resolves the items against the mother's tree and chooses the checkpoints (once; any worker
  // thread; the callers after the first wait for it). Throws what the tree walks throw.
  void Prepare();

  // The mean work day of the analysed milestone over the L iterations of item K (or of the
  // reference), as GetMCResultMeanWorkDay computes it, and the iterations that failed. After the
  // chunks of the item's batch (of batch 0) have run, until ReleaseBatch.
  float ItemMean(int32_t K, int32_t& FailedPasses) const;
  float ReferenceMean(int32_t& FailedPasses) const;
  // Frees the days of batch B's items (after its means have been taken).
  void ReleaseBatch(int32_t B);
  // Whether item K's pass threw in some iteration (its result is not stored), and the texts.
  bool ItemFailed(int32_t K) const { return Failed[static_cast<size_t>(K)].load() != 0; }
  std::vector<std::string> TakeFailures();

 private:
  friend class TNorvaneAnalysisSharedPassWorker;

  struct TItem {
    // Delay: the entries the delay is added to; NewPerson: the activity's entry (at most one).
    std::vector<int32_t> Entries;
    float DeltaTime = 0;
    // NewPerson: the imaginary person's index; MoreCapacity: the item's person index (-1: none).
    int32_t DevIdx = -1;
    // The checkpoint of its batch it starts from; -1 when it gets the reference's day.
    int32_t Checkpoint = -1;
  };
  struct TBatch {
    // The priority points at which the batch keeps checkpoints, ascending.
    std::vector<int32_t> Points;
  };

  void Lay();
  // The generator state at the start of chunk C (draws the iterations before it once).
  uint64_t GeneratorStateAt(int32_t C);
  void FailItem(int32_t K, const std::string& What);
  float MeanOf(const int32_t* Days, int32_t& FailedPasses) const;

  const TNorvaneAnalysisScheduler_SchedulerInstance& Mother;
  const TNorvaneAnalysisChange Change;
  const int32_t PPId;
  const int32_t L;
  const int32_t ItemCount;
  TNorvaneAnalysis_CriticalityItemList CriticalityItems;
  TNorvaneAnalysis_BottleneckItemList BottleneckItems;
  TNorvaneAnalysis_KeyPersonItemList KeyPersonItems;
  int32_t FriendId = 1;
  TNorvaneAnalysis_KeyPersonItemList KeyPersonCopies;
  TNorvaneAnalysisScheduler_WorkTypeAnalysisItemList WorkTypeCopies;
  int32_t SumsPrjId = 0;

  // Fixed on construction.
  std::vector<int32_t> BatchEnds;
  int32_t ChunkSize = 1;
  int32_t ChunkCount = 0;

  // Fixed by Prepare.
  std::once_flag Prepared;
  std::vector<TItem> Items;
  std::vector<TBatch> Batches;
  // The analysed milestone's entry; -1 when it is not in the tree (every day then is -1).
  int32_t MilestoneEntry = -1;
  // The key-person run: its reference's sums, recorded by batch 0's chunks (each its own columns).
  std::unique_ptr<TNorvaneAnalysisKeyPersonSums> ReferenceSums;

  // Written by the chunks, each its own iterations' columns: the analysed milestone's day per item
  // and iteration, and the reference's per iteration (batch 0's chunks). Per batch, its items'
  // days (item-major, L per item) exist from its first chunk (DaysOf) until ReleaseBatch, so that
  // only the batches in progress hold days, whatever the number of items.
  std::vector<int32_t>& DaysOf(int32_t B);
  std::unique_ptr<std::once_flag[]> BatchDaysMade;
  std::vector<std::vector<int32_t>> BatchDays;
  std::vector<int32_t> ReferenceDays;
  std::unique_ptr<std::atomic<uint8_t>[]> Failed;

  // Behind StateMutex (worker threads): the generator state at the start of each chunk known so
  // far, and the clone that draws the iterations to find the next ones.
  std::mutex StateMutex;
  std::vector<uint64_t> ChunkStates;
  std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> Drawer;

  // Behind FailureMutex (worker threads): the failures not yet reported.
  std::mutex FailureMutex;
  std::vector<std::string> Failures;
};

// One worker's clones and checkpoints; runs chunks of a plan. One worker thread.
class TNorvaneAnalysisSharedPassWorker {
 public:
  // Clones of the plan's mother for run JobId (their loops see the run's abort).
  TNorvaneAnalysisSharedPassWorker(TNorvaneAnalysisSharedPassPlan& Plan, int32_t JobId);
  ~TNorvaneAnalysisSharedPassWorker();

  // Runs the iterations of chunk Chunk for the items of batch Batch; stops after the current
  // iteration when the run is aborted. A reference pass that throws passes the exception on; an
  // item's pass that throws fails that item only.
  void RunChunk(int32_t Batch, int32_t Chunk);

 private:
  // Item K's passes from From on; the analysed milestone's day.
  int32_t RunItem(int32_t K, const TNorvaneAnalysisSharedPassPlan::TItem& Item, const TNorvaneAnalysisPassCheckpoint& From);

  TNorvaneAnalysisSharedPassPlan& Plan;
  std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> Reference;
  std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> Test;
  // The checkpoints of the current group of iterations (per iteration, the batch's points) and the
  // reference's day of each of its iterations.
  std::vector<TNorvaneAnalysisPassCheckpoint> Checkpoints;
  std::vector<int32_t> GroupReferenceDays;
  TNorvaneAnalysisKeyPersonSums::TScratch SumsScratch;
  // The item whose new person the test clone's nearest-work tables were found for; -1 for the
  // tree's own persons.
  int32_t TestAssignment = -1;
};

}  // namespace quillon
