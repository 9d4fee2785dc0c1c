// Background Monte-Carlo runs and the results they write to the plan rows.
//
// A run: RunInBackground (main thread) prepares and builds the tree, then a coordinator schedules the
// tree once with expected durations, hands one job of passes to each worker (each makes its own copy
// of the instance and counts the completion days of its passes per entry and day) and merges the
// finished jobs one by one into the run's day counts, recomputing the percentile dates after each;
// the counts stay with the instance as the run's results (RunDayCounts). Everything meant for plan
// rows is computed on the coordinator and applied on the main thread through MainThreadDispatcher,
// in the order computed, right before the progress callback that announces it.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/BlockingQueue.h"
#include "core/CountDownLatch.h"
#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/MainThreadDispatcher.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneHypoExpDistRandom.h"
#include "scheduling/NorvaneSchedulerDayCounts.h"
#include "scheduling/NorvaneSchedulerV2Internal.h"

namespace quillon {

namespace {

// How long an abort waits for a coordinator that has begun to let go of the instance.
constexpr auto kBackgroundAbortWait = std::chrono::seconds(30);
constexpr float kErrorShareFloor = 0.005F;

// The seed of worker Slot's generator in a run seeded with Seed (splitmix64 of the two).
uint64_t WorkerSeed(uint64_t Seed, int32_t Slot) {
  uint64_t z = Seed + 0x9E3779B97F4A7C15ULL * static_cast<uint64_t>(Slot + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

int32_t FindLast(const std::vector<int32_t>& Row, int32_t Day, int32_t Count) {
  const auto end = Row.begin() + std::clamp<int64_t>(Count, 0, static_cast<int64_t>(Row.size()));
  return static_cast<int32_t>(std::upper_bound(Row.begin(), end, Day) - Row.begin());
}

// The rows of a run's entries, kept alive for the calls queued to the main thread.
struct TNorvaneSchedulerRunRows {
  std::vector<std::shared_ptr<INorvaneDataItem>> Items;
  std::vector<TNorvaneScheduler_Schedulable_Row> Rows;
};

// Percentile dates of one entry (TNS_ACTIVITY, TNS_EXTERNAL, TNS_MILESTONE, TNS_STARTPOINT).
struct TNorvaneSchedulerMCResult {
  int32_t Entry = 0;
  TDateTime Dates[5] = {0, 0, 0, 0, 0};  // P10, P25, P50, P75, P90
  bool HasDeadlineProbability = false;
  float DeadlineProbability = 0;
};

// Error shares of the rows and persons of a run.
struct TNorvaneSchedulerErrorResults {
  std::vector<std::pair<int32_t, float>> EntryErrors;  // entry -> SchedulerError
  std::vector<int32_t> NotDeveloperIds;                // DeveloperIds of unassignable activities
  std::vector<std::pair<std::shared_ptr<INorvanePersonsItem>, int32_t>> Persons;
  bool AnyError = false;
};

// Everything one background run shares between its coordinator, its workers and the calls queued to
// the main thread. Kept alive by each of them (shared_ptr); never touches the instance.
struct TNorvaneSchedulerRun {
  TNorvaneSchedulerRun(int32_t ThreadCount, int32_t PassesPerThread)
      : ThreadCount(ThreadCount),
        PassesPerThread(PassesPerThread),
        WorkQueue(static_cast<size_t>(ThreadCount) + 1),
        DoneQueue(static_cast<size_t>(ThreadCount) + 1),
        Copies(static_cast<size_t>(ThreadCount)),
        Status(static_cast<size_t>(ThreadCount)),
        PassesRun(static_cast<size_t>(ThreadCount), 0),
        WorkerErrors(static_cast<size_t>(ThreadCount)),
        WorkersDone(ThreadCount) {}

  const int32_t ThreadCount;
  const int32_t PassesPerThread;
  int32_t JobId = 0;
  TNorvaneScheduler_ProgressCallback Callback;
  std::shared_ptr<std::atomic<int32_t>> ActiveJobId;
  std::optional<uint64_t> Seed;
  std::shared_ptr<INorvaneSchedulerExecutor> Executor;
  std::shared_ptr<TNorvaneSchedulerRunRows> Rows;
  std::shared_ptr<INorvaneModelStore> DR;
  std::shared_ptr<INorvanePTNode> Root;

  // Slot numbers: handed to the workers, and handed back when a worker has finished its job.
  BlockingQueue<int32_t> WorkQueue;
  BlockingQueue<int32_t> DoneQueue;
  // The instance as it was before the expected pass, made by the coordinator; every worker copies
  // it for itself (read-only while the workers run). Freed by the coordinator at the end.
  std::shared_ptr<const TNorvaneScheduler_SchedulerInstance> Template;
  // Per slot. Copies[s], PassesRun[s] and WorkerErrors[s] are written by worker s before it hands s
  // back (the queue orders the two); the coordinator frees Copies[s] after it took s back.
  std::vector<std::shared_ptr<TNorvaneScheduler_SchedulerInstance>> Copies;
  std::vector<std::atomic<SchedThreadStatus>> Status;
  std::vector<int32_t> PassesRun;
  std::vector<std::string> WorkerErrors;
  CountDownLatch WorkersDone;

  // Whether the coordinator's job has begun: the job takes the run (Waiting -> Begun) before it
  // touches the instance; an abort takes a run whose job has not begun (Waiting -> Ended) and ends
  // it on the main thread (TGate::EndRunNotBegun). Whichever comes first wins.
  enum class TStart { Waiting, Begun, Ended };
  std::atomic<TStart> Start{TStart::Waiting};

  bool TakeStart(TStart To) {
    TStart waiting = TStart::Waiting;
    return Start.compare_exchange_strong(waiting, To);
  }

  bool IsCurrent() const { return JobId == ActiveJobId->load(); }

  void Post(std::function<void()> Apply, float Progress) const {
    PostToMainThread([Apply = std::move(Apply), Callback = Callback, Progress] {
      if (Apply) Apply();
      if (Callback) Callback(Progress);
    });
  }
};

namespace {

void ApplyMCResults(const TNorvaneSchedulerRunRows& Rows, const std::vector<TNorvaneSchedulerMCResult>& Results) {
  for (const auto& result : Results) {
    const auto& row = Rows.Rows[static_cast<size_t>(result.Entry)];
    INorvaneScheduledResults* scheduled = row.Act != nullptr ? static_cast<INorvaneScheduledResults*>(row.Act)
                                                             : static_cast<INorvaneScheduledResults*>(row.ExtAct);
    if (scheduled != nullptr) {
      scheduled->SetDateDone_P10(result.Dates[0]);
      scheduled->SetDateDone_P25(result.Dates[1]);
      scheduled->SetDateDone_P50(result.Dates[2]);
      scheduled->SetDateDone_P75(result.Dates[3]);
      scheduled->SetDateDone_P90(result.Dates[4]);
    } else if (row.Milestone != nullptr) {
      row.Milestone->SetDateDone_P10(result.Dates[0]);
      row.Milestone->SetDateDone_P25(result.Dates[1]);
      row.Milestone->SetDateDone_P50(result.Dates[2]);
      row.Milestone->SetDateDone_P75(result.Dates[3]);
      row.Milestone->SetDateDone_P90(result.Dates[4]);
      if (result.HasDeadlineProbability) row.Milestone->SetDeadlineProbability(result.DeadlineProbability);
    }
  }
}

void ApplyErrorResults(const TNorvaneSchedulerRunRows& Rows, const TNorvaneSchedulerErrorResults& Errors,
                       const INorvaneModelStore* Store) {
  for (const auto& [entry, error] : Errors.EntryErrors) {
    const auto& row = Rows.Rows[static_cast<size_t>(entry)];
    if (row.Act != nullptr) row.Act->SetSchedulerError(error);
    if (row.ExtAct != nullptr) row.ExtAct->SetSchedulerError(error);
    if (row.Milestone != nullptr) row.Milestone->SetSchedulerError(error);
  }
  if (Store != nullptr) {
    for (const int32_t id : Errors.NotDeveloperIds) {
      if (auto person = Store->GetPersonsItem(id)) person->SetSchedulerError(-2);
    }
  }
  for (const auto& [person, error] : Errors.Persons) {
    if (person) person->SetSchedulerError(error);
  }
  SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, Errors.AnyError);
}

}  // namespace

// Gives the run's coordinator and workers access to the instance's internals.
struct TNorvaneSchedulerRunAccess {
  static std::shared_ptr<TNorvaneSchedulerRunRows> SnapshotRows(const TNorvaneScheduler_SchedulerInstance& Instance) {
    auto rows = std::make_shared<TNorvaneSchedulerRunRows>();
    const auto used = static_cast<size_t>(Instance.ScheduleTree.UsedSchedulables);
    rows->Items.assign(Instance.ScheduleTree.Schedulable_Item.begin(), Instance.ScheduleTree.Schedulable_Item.begin() + static_cast<std::ptrdiff_t>(used));
    rows->Rows.assign(Instance.ScheduleTree.Schedulable_Rows.begin(), Instance.ScheduleTree.Schedulable_Rows.begin() + static_cast<std::ptrdiff_t>(used));
    return rows;
  }

  static std::vector<TNorvaneSchedulerMCResult> ComputeMCResults(TNorvaneScheduler_SchedulerInstance& Instance,
                                                                 int32_t PassCount);
  // The percentile dates of the first PassCount days of every entry, read through Days (sorted rows
  // or day counts).
  template <class TDays>
  static std::vector<TNorvaneSchedulerMCResult> MCResultsFrom(const TNorvaneScheduler_SchedulerInstance& Instance,
                                                              int32_t PassCount, const TDays& Days);
  static TNorvaneSchedulerErrorResults ComputeErrorResults(TNorvaneScheduler_SchedulerInstance& Instance,
                                                           int32_t PassCount);
  static void Coordinator(TNorvaneScheduler_SchedulerInstance& Instance, const std::shared_ptr<TNorvaneSchedulerRun>& Run);
  static void Worker(const std::shared_ptr<TNorvaneSchedulerRun>& Run);
  // A copy for a worker of PassCount passes; its day counts are left to PrepareWorkerDays (made by
  // the worker itself).
  static std::shared_ptr<TNorvaneScheduler_SchedulerInstance> MakeCopy(const TNorvaneScheduler_SchedulerInstance& Source,
                                                                       int32_t PassCount) {
    return std::shared_ptr<TNorvaneScheduler_SchedulerInstance>(new TNorvaneScheduler_SchedulerInstance(Source, PassCount));
  }
  static void PrepareWorkerDays(TNorvaneScheduler_SchedulerInstance& Copy) {
    Copy.WorkerDayCounts = std::make_unique<TNorvaneSchedulerDayCounts>(Copy.ScheduleTree.UsedSchedulables,
                                                                        Copy.DevSched->GetScheduleLength());
  }
  static void MergeCopy(TNorvaneScheduler_SchedulerInstance& Instance, const TNorvaneScheduler_SchedulerInstance& Copy,
                        int32_t Passes, TNorvaneSchedulerDayCounts& Counts);
};

namespace {

// The first Count days of the rows of NodeMCDoneDates, each row sorted.
struct TSortedDayRows {
  const std::vector<std::vector<int32_t>>& Rows;
  int32_t Count;

  bool Has(int32_t Entry) const { return static_cast<int32_t>(Rows[static_cast<size_t>(Entry)].size()) >= Count; }
  int32_t Smallest(int32_t Entry) const { return Rows[static_cast<size_t>(Entry)][0]; }
  int32_t NotAbove(int32_t Entry, int32_t Day) const { return FindLast(Rows[static_cast<size_t>(Entry)], Day, Count); }
  void DaysAt(int32_t Entry, const int32_t* Positions, int32_t N, int32_t* Days) const {
    const auto& row = Rows[static_cast<size_t>(Entry)];
    for (int32_t k = 0; k < N; ++k) Days[k] = row[static_cast<size_t>(Positions[k])];
  }
};

// The merged days of a run, as counts.
struct TCountedDays {
  const TNorvaneSchedulerDayCounts& Counts;

  bool Has(int32_t Entry) const { return Entry < Counts.EntryCount(); }
  int32_t Smallest(int32_t Entry) const { return Counts.Smallest(Entry); }
  int32_t NotAbove(int32_t Entry, int32_t Day) const { return Counts.NotAbove(Entry, Day); }
  void DaysAt(int32_t Entry, const int32_t* Positions, int32_t N, int32_t* Days) const {
    Counts.DaysAt(Entry, Positions, N, Days);
  }
};

}  // namespace

// --- Results ---

void TNorvaneScheduler_SchedulerInstance::SortDoneDates(int32_t Count) {
  if (Count <= SortedColumns) return;
  for (auto& row : NodeMCDoneDates) {
    const int32_t count = std::min<int32_t>(Count, static_cast<int32_t>(row.size()));
    if (count <= SortedColumns) continue;
    const auto begin = row.begin();
    const auto middle = begin + SortedColumns;
    const auto end = begin + count;
    std::sort(middle, end);
    if (SortedColumns > 0 && *(middle - 1) > *middle) {
      MergeScratch.resize(static_cast<size_t>(count));
      std::merge(begin, middle, middle, end, MergeScratch.begin());
      std::copy(MergeScratch.begin(), MergeScratch.begin() + count, begin);
    }
  }
  SortedColumns = Count;
}

std::vector<TNorvaneSchedulerMCResult> TNorvaneSchedulerRunAccess::ComputeMCResults(
    TNorvaneScheduler_SchedulerInstance& Instance, int32_t PassCount) {
  const int32_t n = PassCount;
  if (n > 0 && Instance.RunDayCounts) return MCResultsFrom(Instance, n, TCountedDays{*Instance.RunDayCounts});
  if (n <= 0 || static_cast<int32_t>(Instance.NodeMCDoneDates.size()) < Instance.ScheduleTree.UsedSchedulables) return {};
  Instance.SortDoneDates(n);
  return MCResultsFrom(Instance, n, TSortedDayRows{Instance.NodeMCDoneDates, n});
}

template <class TDays>
std::vector<TNorvaneSchedulerMCResult> TNorvaneSchedulerRunAccess::MCResultsFrom(
    const TNorvaneScheduler_SchedulerInstance& Instance, int32_t PassCount, const TDays& Days) {
  std::vector<TNorvaneSchedulerMCResult> results;
  const auto& tree = Instance.ScheduleTree;
  const int32_t n = PassCount;
  if (n <= 0) return results;
  results.reserve(static_cast<size_t>(tree.UsedSchedulables));
  for (int32_t i = 0; i < tree.UsedSchedulables; ++i) {
    const auto& entry = tree.Schedulable[static_cast<size_t>(i)];
    if (entry.NodeType == TNS_RISK || entry.NodeType == TNS_RISKFAILED) continue;
    const auto& facts = tree.Schedulable_Facts[static_cast<size_t>(i)];
    TNorvaneSchedulerMCResult result;
    result.Entry = i;
    if (entry.NodeType == TNS_STARTPOINT) {
      std::fill(std::begin(result.Dates), std::end(result.Dates), facts.DeadlineDate);
      results.push_back(result);
      continue;
    }
    if (!Days.Has(i)) continue;
    // Passes in which the entry was not needed (day -1) are left out of its percentiles.
    const int32_t base = Days.Smallest(i) == -1 ? Days.NotAbove(i, -1) : 0;
    const int32_t rest = n - base;
    int32_t positions[5] = {base + rest / 10, base + rest / 4, base + rest / 2, n - rest / 4, n - rest / 10};
    for (int32_t& position : positions) position = std::min(position, n - 1);
    int32_t days[5];
    Days.DaysAt(i, positions, 5, days);
    for (int32_t k = 0; k < 5; ++k) result.Dates[k] = Instance.StartDate + days[k];
    if (entry.NodeType == TNS_MILESTONE) {
      result.HasDeadlineProbability = true;
      if (n == 1) {
        result.DeadlineProbability = -1;
      } else if (facts.Deadline) {
        const auto deadlineDay = static_cast<int32_t>(std::floor(facts.DeadlineDate - Instance.StartDate));
        result.DeadlineProbability = static_cast<float>(Days.NotAbove(i, deadlineDay)) / static_cast<float>(n);
      } else {
        result.DeadlineProbability = 0;
      }
    }
    results.push_back(result);
  }
  return results;
}

TNorvaneSchedulerErrorResults TNorvaneSchedulerRunAccess::ComputeErrorResults(TNorvaneScheduler_SchedulerInstance& Instance,
                                                                              int32_t PassCount) {
  TNorvaneSchedulerErrorResults results;
  auto& tree = Instance.ScheduleTree;
  auto& devErrors = Instance.DevSched->DevScheduleError;
  std::fill(devErrors.begin(), devErrors.end(), 0);
  const float passes = static_cast<float>(std::max(PassCount, 1));
  for (int32_t i = 0; i < tree.UsedSchedulables; ++i) {
    const auto& entry = tree.Schedulable[static_cast<size_t>(i)];
    float error = static_cast<float>(tree.Schedulable_Errors[static_cast<size_t>(i)]);
    if (error > 0) {
      error /= passes;
      if (error < kErrorShareFloor) error = 0;
    }
    if (error != 0) results.AnyError = true;
    switch (entry.NodeType) {
      case TNS_EXTERNAL:
      case TNS_MILESTONE:
      case TNS_STARTPOINT:
        results.EntryErrors.emplace_back(i, error);
        break;
      case TNS_ACTIVITY:
        results.EntryErrors.emplace_back(i, error);
        if (entry.DevIdx < 0) {
          if (error == -2) results.NotDeveloperIds.push_back(tree.Schedulable_Facts[static_cast<size_t>(i)].DeveloperId);
        } else if (error == -1) {
          devErrors[static_cast<size_t>(entry.DevIdx)] = -1;
        } else if (error > 0 && devErrors[static_cast<size_t>(entry.DevIdx)] >= 0) {
          devErrors[static_cast<size_t>(entry.DevIdx)] = 1;
        }
        break;
      default:
        break;
    }
  }
  for (int32_t p = 0; p < Instance.DevSched->GetDevCount(); ++p) {
    const int32_t error = devErrors[static_cast<size_t>(p)];
    results.Persons.emplace_back(Instance.DevSched->GetDev(p), error);
    if (error != 0) results.AnyError = true;
  }
  return results;
}

void TNorvaneScheduler_SchedulerInstance::GetMCResults(int32_t PassCount) {
  const auto results = TNorvaneSchedulerRunAccess::ComputeMCResults(*this, PassCount);
  const auto rows = TNorvaneSchedulerRunAccess::SnapshotRows(*this);
  ApplyMCResults(*rows, results);
}

void TNorvaneScheduler_SchedulerInstance::GetExpectedSimResults() {
  const auto& tree = ScheduleTree;
  for (int32_t i = 0; i < tree.UsedSchedulables; ++i) {
    const auto& entry = tree.Schedulable[static_cast<size_t>(i)];
    switch (entry.NodeType) {
      case TNS_ACTIVITY:
        WriteRowValue(i, TExpectedRowWrite::kDateDoneExp, entry.DayCompleted < 0 ? -1.0 : StartDate + entry.DayCompleted);
        WriteRowValue(i, TExpectedRowWrite::kScheduled, 1);
        break;
      case TNS_MILESTONE:
      case TNS_STARTPOINT:
        WriteRowValue(i, TExpectedRowWrite::kDateDoneExp, StartDate + entry.DayCompleted);
        WriteRowValue(i, TExpectedRowWrite::kScheduled, 1);
        break;
      case TNS_EXTERNAL:
        WriteRowValue(i, TExpectedRowWrite::kDateDoneExp, StartDate + entry.DayCompleted);
        break;
      default:
        break;
    }
  }
}

void TNorvaneScheduler_SchedulerInstance::GetErrorResults(int32_t PassCount, INorvaneModelStore& Store) {
  const auto errors = TNorvaneSchedulerRunAccess::ComputeErrorResults(*this, PassCount);
  const auto rows = TNorvaneSchedulerRunAccess::SnapshotRows(*this);
  ApplyErrorResults(*rows, errors, &Store);
}

float TNorvaneScheduler_SchedulerInstance::GetDonePropabilityForItem(const INorvaneDataItem* Item,
                                                                     TDateTime Date) const {
  if (GetBGJobActive()) return -1;
  const int32_t n = MergedPassCount;
  if (n <= 0) return -1;
  const int32_t index = FindSchedulableIndex(Item);
  const int32_t rows = RunDayCounts ? RunDayCounts->EntryCount() : static_cast<int32_t>(NodeMCDoneDates.size());
  if (index < 0 || index >= rows) return -1;
  if (n == 1) return -1;
  const auto day = static_cast<int32_t>(std::max(-1.0, std::floor(Date) - std::floor(StartDate)));
  if (RunDayCounts) return static_cast<float>(RunDayCounts->NotAbove(index, day)) / static_cast<float>(n);
  const auto& row = NodeMCDoneDates[static_cast<size_t>(index)];
  if (static_cast<int32_t>(row.size()) < n) return -1;
  int32_t done = 0;
  if (SortedColumns >= n) {
    done = FindLast(row, day, n);
  } else {
    done = static_cast<int32_t>(std::count_if(row.begin(), row.begin() + n, [day](int32_t d) { return d <= day; }));
  }
  return static_cast<float>(done) / static_cast<float>(n);
}

int32_t TNorvaneScheduler_SchedulerInstance::GetMCDoneDay(int32_t Entry, int32_t Pass) const {
  if (RunDayCounts) {
    if (Entry < 0 || Pass < 0 || Entry >= RunDayCounts->EntryCount() || Pass >= RunDayCounts->Size(Entry)) return 0;
    int32_t day = 0;
    RunDayCounts->DaysAt(Entry, &Pass, 1, &day);
    return day;
  }
  if (Entry < 0 || Pass < 0 || Entry >= static_cast<int32_t>(NodeMCDoneDates.size())) return 0;
  const auto& row = NodeMCDoneDates[static_cast<size_t>(Entry)];
  return Pass < static_cast<int32_t>(row.size()) ? row[static_cast<size_t>(Pass)] : 0;
}

void TNorvaneScheduler_SchedulerInstance::RunMonteCarloScheduling(int32_t PassCount) {
  const int32_t n = std::max(PassCount, 0);
  NodeMCDoneDates.assign(static_cast<size_t>(ScheduleTree.UsedSchedulables), std::vector<int32_t>(static_cast<size_t>(n), 0));
  RunDayCounts.reset();
  SortedColumns = 0;
  MergedPassCount = n;
  DevSched->ResetBusyCounts();
  DevSched->StoreFuture = false;
  for (int32_t i = 0; i < n; ++i) {
    SetAllTimeToScheduleToRandom();
    DevSched->ResetDevSchedules();
    ScheduleAll(i);
  }
}

bool TNorvaneScheduler_SchedulerInstance::RunRandomScheduleOnCopy(std::vector<TDevScheduleFutureEntry>& Placed) {
  if (GetBGJobActive()) {
    LogPrint("TNorvaneScheduler_SchedulerInstance.RunRandomScheduleOnCopy: a scheduler run is active; no random schedule",
             LogPrintLevel_Event);
    return false;
  }
  // Building a tree clears the simulated dates of the external activities and risks on their rows;
  // the last run's are put back afterwards.
  struct TExtSim {
    std::shared_ptr<INorvaneExtActivityItem> Row;
    TDateTime Start, Ready;
  };
  struct TRiskSim {
    std::shared_ptr<INorvaneDiscRiskItem> Row;
    bool Result;
    TDateTime ResultDate, Resolved;
  };
  std::vector<TExtSim> extSims;
  std::vector<TRiskSim> riskSims;
  if (DR) {
    for (const auto& ext : DR->GetExtActivityList())
      if (ext) extSims.push_back({ext, ext->GetSimStartDate(), ext->GetSimReadyDate()});
    for (const auto& risk : DR->GetDiscRiskList())
      if (risk) riskSims.push_back({risk, risk->GetSimRiskResult(), risk->GetSimResultDate(), risk->GetSimResolvedDate()});
  }
  // The copy starts from this instance's capacity and tree; it rebuilds both for the plan as it
  // is now. Its dates go to its own row-write table (never applied), its placed work to its Future.
  std::unique_ptr<TNorvaneScheduler_SchedulerInstance> copy(new TNorvaneScheduler_SchedulerInstance(*this, 0));
  bool ok = true;
  try {
    copy->AddAllActivePrioPoints();
    copy->SortPrioPoints();
    copy->RenumberPriorities();
    copy->AllocateScheduleTreeSpace();
    copy->BuildScheduleTree();
    copy->RowWriteMode = TRowWriteMode::Deferred;
    std::fill(copy->ExpectedRowWrites.begin(), copy->ExpectedRowWrites.end(), TExpectedRowWrite{});
    copy->DevSched->Future.clear();
    copy->DevSched->StoreFuture = true;
    copy->SetAllTimeToScheduleToRandom();
    copy->DevSched->MakeBaseSchedule();
    copy->DevSched->ResetDevSchedules();
    copy->ScheduleAll(-1);
  } catch (const std::exception& Error) {
    LogPrint(std::string("TNorvaneScheduler_SchedulerInstance.RunRandomScheduleOnCopy: ") + Error.what(),
             LogPrintLevel_Error);
    ok = false;
  }
  // The copy's walks marked the tree's nodes past this instance's last mark: the next walk here
  // starts beyond them, so that no node looks visited by it already.
  CurrentMark = std::max(CurrentMark, copy->CurrentMark);
  for (const TExtSim& sim : extSims) {
    if (sim.Row->GetSimStartDate() != sim.Start) sim.Row->SetSimStartDate(sim.Start);
    if (sim.Row->GetSimReadyDate() != sim.Ready) sim.Row->SetSimReadyDate(sim.Ready);
  }
  for (const TRiskSim& sim : riskSims) {
    if (sim.Row->GetSimRiskResult() != sim.Result) sim.Row->SetSimRiskResult(sim.Result);
    if (sim.Row->GetSimResultDate() != sim.ResultDate) sim.Row->SetSimResultDate(sim.ResultDate);
    if (sim.Row->GetSimResolvedDate() != sim.Resolved) sim.Row->SetSimResolvedDate(sim.Resolved);
  }
  if (ok) Placed = std::move(copy->DevSched->Future);
  return ok;
}

// --- Running in the background ---

void TNorvaneScheduler_SchedulerInstance::PreparePrioPoints() {
  AbortRunInBackground();
  AddAllActivePrioPoints();
  SortPrioPoints();
  RenumberPriorities();
  AllocateScheduleTreeSpace();
}

void TNorvaneScheduler_SchedulerInstance::RunPortfolioInBackground(TDateTime Today, double LostHours,
                                                                   TNorvaneScheduler_ProgressCallback ProgressCallback) {
  PreparePrioPoints();
  SetStartDate(Today, LostHours);
  RunInBackground(12, 833, std::move(ProgressCallback));
}

void TNorvaneScheduler_SchedulerInstance::RunInBackground(int32_t ThreadCount, int32_t PassesPerThread,
                                                          TNorvaneScheduler_ProgressCallback ProgressCallback) {
  const auto fail = [&](const std::string& Error) {
    LogPrint("TNorvaneScheduler_SchedulerInstance.RunInBackground: " + Error, LogPrintLevel_Error);
    RunReport->Set(Error);
    PostToMainThread([Callback = ProgressCallback] {
      // A run that placed nothing leaves the plan unscheduled: the pages' warning symbols show it.
      SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, true);
      if (Callback) Callback(kNorvaneScheduler_ProgressFailed);
    });
  };
  if (GetBGJobActive()) {
    fail("an earlier scheduler run is still active");
    return;
  }
  SchedulerHasBeenRun = true;
  SetGlobalState(NorvaneGlobalState_RECALC, false);
  if (GetGlobalState(NorvaneGlobalState_PERSONCHANGED) || HasPlanLengthSettingChanged()) RefreshDevSched();
  DevSched->MakeBaseSchedule();
  if (NPTreeRoot) {
    ClearScheduledDates(NPTreeRoot.get());
    ++CurrentMark;
    UpdateMilestonesReached(NPTreeRoot.get(), CurrentMark);
    NPTreeRoot->SetMark(CurrentMark);
    ++CurrentMark;
  }
  RunReport->Set({});
  const int32_t jobId = ActiveBGJobId->fetch_add(1) + 1;

  // The tree is built here, on the main thread, because building reads the registry's collections
  // and rows, which only the main thread may touch.
  try {
    ClearStatisticsValidFlags();
    AllocateScheduleTreeSpace();
    BuildScheduleTree();
  } catch (const std::exception& e) {
    fail(e.what());
    return;
  }

  const int32_t threads = std::max(ThreadCount, 0);
  auto run = std::make_shared<TNorvaneSchedulerRun>(threads, std::max(PassesPerThread, 0));
  run->JobId = jobId;
  run->Callback = std::move(ProgressCallback);
  run->ActiveJobId = ActiveBGJobId;
  run->Seed = RandomSeed;
  run->Executor = Executor;
  run->Rows = TNorvaneSchedulerRunAccess::SnapshotRows(*this);
  run->DR = DR;
  run->Root = NPTreeRoot;

  Gate->Enter();
  Gate->CurrentRun = run;
  try {
    // A job that begins after an abort ended its run finds the run taken and leaves the instance
    // (which may be gone by then) alone.
    Executor->Run([this, run] {
      if (run->TakeStart(TNorvaneSchedulerRun::TStart::Begun)) TNorvaneSchedulerRunAccess::Coordinator(*this, run);
    });
  } catch (const std::exception& e) {
    // Should the job have begun all the same, its coordinator ends the run and reports.
    if (!run->TakeStart(TNorvaneSchedulerRun::TStart::Ended)) return;
    Gate->Leave();
    // The callback went to the run, which never started: the failure is reported through it.
    ProgressCallback = run->Callback;
    fail(e.what());
  }
}

void TNorvaneScheduler_SchedulerInstance::AbortRunInBackground() {
  ActiveBGJobId->fetch_add(1);
  if (Gate->EndRunNotBegun()) {
    // As a coordinator's first steps would: the last run's results belong to the tree built before.
    NodeMCDoneDates.clear();
    RunDayCounts.reset();
    SortedColumns = 0;
    MergedPassCount = 0;
  }
  std::unique_lock lock(Gate->Mutex);
  Gate->Idle.wait_for(lock, kBackgroundAbortWait, [this] { return Gate->ActiveCoordinators.load() == 0; });
}

bool TNorvaneScheduler_SchedulerInstance::TGate::EndRunNotBegun() {
  const std::shared_ptr<TNorvaneSchedulerRun> run = CurrentRun.lock();
  CurrentRun.reset();
  if (!run || !run->TakeStart(TNorvaneSchedulerRun::TStart::Ended)) return false;
  Leave();
  run->Post(nullptr, kNorvaneScheduler_ProgressDone);
  return true;
}

void TNorvaneSchedulerRunAccess::MergeCopy(TNorvaneScheduler_SchedulerInstance& Instance,
                                           const TNorvaneScheduler_SchedulerInstance& Copy, int32_t Passes,
                                           TNorvaneSchedulerDayCounts& Counts) {
  const auto& tree = Instance.ScheduleTree;
  // The copy counted the days of exactly the passes that ran to their end.
  if (Copy.WorkerDayCounts) Counts.AddAll(*Copy.WorkerDayCounts);
  Instance.MergedPassCount += Passes;
  auto& errors = Instance.ScheduleTree.Schedulable_Errors;
  const auto& copyErrors = Copy.ScheduleTree.Schedulable_Errors;
  for (int32_t i = 0; i < tree.UsedSchedulables; ++i) {
    auto& code = errors[static_cast<size_t>(i)];
    const int32_t other = copyErrors[static_cast<size_t>(i)];
    code = code < 0 ? std::min(code, other) : code + other;
  }
}

void TNorvaneSchedulerRunAccess::Coordinator(TNorvaneScheduler_SchedulerInstance& Instance,
                                             const std::shared_ptr<TNorvaneSchedulerRun>& Run) {
  using TExpectedRowWrite = TNorvaneScheduler_SchedulerInstance::TExpectedRowWrite;
  auto& self = Instance;
  std::string lostPasses;
  std::unique_ptr<TNorvaneSchedulerDayCounts> counts;
  try {
    // The expected pass, recording the placed work and the simulated dates.
    self.DevSched->Future.clear();
    self.DevSched->StoreFuture = true;
    const auto used = static_cast<size_t>(self.ScheduleTree.UsedSchedulables);
    std::fill(self.ExpectedRowWrites.begin(), self.ExpectedRowWrites.end(), TExpectedRowWrite{});
    self.RowWriteMode = TNorvaneScheduler_SchedulerInstance::TRowWriteMode::Deferred;
    self.SetAllTimeToScheduleToExpected();
    // The merged passes are counted job by job; the counts become the instance's results at the end.
    self.NodeMCDoneDates.clear();
    self.RunDayCounts.reset();
    self.SortedColumns = 0;
    self.MergedPassCount = 0;
    counts = std::make_unique<TNorvaneSchedulerDayCounts>(static_cast<int32_t>(used), self.DevSched->GetScheduleLength());
    self.DevSched->ResetDevSchedules();
    if (Run->ThreadCount > 0) Run->Template = MakeCopy(self, Run->PassesPerThread);
    self.ScheduleAll(-1);
    self.GetExpectedSimResults();
    // The busy counts are the random passes' alone (DevBusySimCount counts only those): the busy
    // days of the expected pass are dropped.
    self.DevSched->ResetBusyCounts();
    self.RowWriteMode = TNorvaneScheduler_SchedulerInstance::TRowWriteMode::Direct;
    {
      std::vector<TExpectedRowWrite> writes(self.ExpectedRowWrites.begin(),
                                            self.ExpectedRowWrites.begin() + static_cast<std::ptrdiff_t>(used));
      Run->Post(
          [rows = Run->Rows, writes = std::move(writes)] {
            for (size_t i = 0; i < writes.size(); ++i) {
              TNorvaneScheduler_SchedulerInstance::ApplyExpectedRowWrite(rows->Rows[i], writes[i]);
            }
          },
          0.0F);
    }

    // The workers.
    for (int32_t s = 0; s < Run->ThreadCount; ++s) Run->Status[static_cast<size_t>(s)] = STS_Idle;
    for (int32_t s = 0; s < Run->ThreadCount; ++s) {
      Run->WorkQueue.Push(s);
      Run->Executor->Run([Run] { Worker(Run); });
    }

    // Merge the jobs as they finish; only passes that ran to their end are merged.
    int32_t busyPasses = 0;
    for (int32_t k = 1; k <= Run->ThreadCount; ++k) {
      const std::optional<int32_t> slot = Run->DoneQueue.Pop();
      if (!Run->IsCurrent()) break;
      if (!slot) continue;
      const auto s = static_cast<size_t>(*slot);
      const auto copy = std::move(Run->Copies[s]);
      const int32_t passes = std::clamp(Run->PassesRun[s], 0, Run->PassesPerThread);
      if (!Run->WorkerErrors[s].empty()) {
        lostPasses += "worker " + std::to_string(*slot) + " stopped after " + std::to_string(passes) + " of " +
                      std::to_string(Run->PassesPerThread) + " passes: " + Run->WorkerErrors[s] + "; ";
      }
      if (copy) {
        MergeCopy(self, *copy, passes, *counts);
        // A worker that failed keeps the busy days of its failed pass: its counts are left out, and
        // DevBusySimCount counts only the passes whose busy days were added.
        if (Run->WorkerErrors[s].empty()) {
          self.DevSched->AddBusyCounts(*copy->DevSched);
          busyPasses += passes;
        }
      }
      self.DevSched->DevBusySimCount = busyPasses;
      auto results = std::make_shared<std::vector<TNorvaneSchedulerMCResult>>(
          MCResultsFrom(self, self.MergedPassCount, TCountedDays{*counts}));
      Run->Post([rows = Run->Rows, results] { ApplyMCResults(*rows, *results); },
                static_cast<float>(k) / static_cast<float>(Run->ThreadCount));
    }

    if (self.MergedPassCount > 0) self.RunDayCounts = std::move(counts);
    counts.reset();
    auto errors = std::make_shared<TNorvaneSchedulerErrorResults>(ComputeErrorResults(self, self.MergedPassCount));
    Run->WorkersDone.Wait();
    for (auto& copy : Run->Copies) copy.reset();
    Run->Template.reset();
    if (!lostPasses.empty()) {
      const std::string message = "Scheduler run merged " + std::to_string(self.MergedPassCount) + " passes; " + lostPasses;
      LogPrint(message, LogPrintLevel_Error);
      self.RunReport->Set(message);
    }
    // The coordinator's last touch of the instance; from here on only the run's own state.
    self.Gate->Leave();
    Run->Post(
        [rows = Run->Rows, errors, store = Run->DR, root = Run->Root] {
          ApplyErrorResults(*rows, *errors, store.get());
          if (root) UpdateSchedulerErrorSums(root.get());
        },
        kNorvaneScheduler_ProgressDone);
  } catch (const std::exception& e) {
    const std::string message = std::string("Scheduler run failed: ") + e.what();
    self.RowWriteMode = TNorvaneScheduler_SchedulerInstance::TRowWriteMode::Direct;
    if (counts && self.MergedPassCount > 0) self.RunDayCounts = std::move(counts);
    LogPrint(message, LogPrintLevel_Error);
    self.RunReport->Set(message);
    self.Gate->Leave();
    Run->Post([] { SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, true); }, kNorvaneScheduler_ProgressFailed);
  }
}

void TNorvaneSchedulerRunAccess::Worker(const std::shared_ptr<TNorvaneSchedulerRun>& Run) {
  const std::optional<int32_t> slot = Run->WorkQueue.Pop();
  if (!slot) return;
  const auto s = static_cast<size_t>(*slot);
  Run->Status[s] = STS_Active;
  std::shared_ptr<TNorvaneScheduler_SchedulerInstance> copy;
  if (Run->Template && Run->IsCurrent()) {
    try {
      copy = MakeCopy(*Run->Template, Run->PassesPerThread);
      PrepareWorkerDays(*copy);
    } catch (const std::exception& e) {
      copy.reset();
      Run->WorkerErrors[s] = std::string("cannot copy the instance: ") + e.what();
    }
    Run->Copies[s] = copy;
  }
  if (copy && Run->IsCurrent()) {
    auto& errors = copy->ScheduleTree.Schedulable_Errors;
    std::vector<int32_t> errorsBefore(errors);
    try {
      if (Run->Seed) NorvaneHypoExpDist_SeedThread(WorkerSeed(*Run->Seed, *slot));
      copy->DevSched->ResetBusyCounts();
      copy->DevSched->StoreFuture = false;
      for (int32_t i = 0; i < Run->PassesPerThread && Run->IsCurrent(); ++i) {
        std::copy(errors.begin(), errors.end(), errorsBefore.begin());
        copy->SetAllTimeToScheduleToRandom();
        copy->DevSched->ResetDevSchedules();
        copy->ScheduleAll(i);
        Run->PassesRun[s] = i + 1;
      }
      copy->FlushWorkerPassDays();
    } catch (const std::exception& e) {
      // The failed pass counts nowhere: its error counts are taken back, its days were never stored.
      std::copy(errorsBefore.begin(), errorsBefore.end(), errors.begin());
      Run->WorkerErrors[s] = e.what();
      if (Run->WorkerErrors[s].empty()) Run->WorkerErrors[s] = "unknown error";
      // The days of the passes before it count; should they not fit, none of the job's passes do.
      try {
        copy->FlushWorkerPassDays();
      } catch (const std::exception&) {
        copy->WorkerDayCounts.reset();
        Run->PassesRun[s] = 0;
      }
    }
  }
  Run->DoneQueue.Push(*slot);
  Run->Status[s] = STS_Done;
  Run->WorkersDone.CountDown();
}

}  // namespace quillon
