#include "scheduling/NorvaneAnalysisSharedPasses.h"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneAnalysisScheduler.h"
#include "scheduling/NorvaneScheduleDeveloper.h"

namespace quillon {

namespace {

// Items per batch at least: a batch pays one reference pass per iteration for all its items.
constexpr int32_t kSharedItemsPerBatch = 32;
// Chunks per batch and worker: small enough that the workers end a batch close together.
constexpr int32_t kSharedChunksPerWorker = 4;
// Checkpoints a batch keeps at most (each holds a copy of the tree's pass state and the capacity).
constexpr size_t kSharedMaxCheckpoints = 4;
// Checkpoints a worker keeps for a group of iterations when items give activities to another person.
constexpr size_t kSharedMaxGroupCheckpoints = 8;

// A clone for shared passes: they read the analysed milestone's day straight from the tree, so the
// room a clone keeps for the days of every iteration is given back.
std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> SharedPassClone(
    std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> Clone) {
  std::vector<std::vector<int32_t>>().swap(Clone->MilestoneMCDoneDates);
  return Clone;
}

}  // namespace

// --- Checkpoints ---

TNorvaneAnalysisPassCheckpoint::TNorvaneAnalysisPassCheckpoint() = default;
TNorvaneAnalysisPassCheckpoint::~TNorvaneAnalysisPassCheckpoint() = default;
TNorvaneAnalysisPassCheckpoint::TNorvaneAnalysisPassCheckpoint(TNorvaneAnalysisPassCheckpoint&&) noexcept = default;
TNorvaneAnalysisPassCheckpoint& TNorvaneAnalysisPassCheckpoint::operator=(TNorvaneAnalysisPassCheckpoint&&) noexcept =
    default;

void TNorvaneAnalysisPassCheckpoint::Save(const TNorvaneAnalysisScheduler_SchedulerInstance& Source, int32_t NextPoint) {
  Point = NextPoint;
  Mark = Source.CurrentMark;
  const TNorvaneScheduler_ScheduleTree& tree = Source.ScheduleTree;
  Schedulable = tree.Schedulable;
  HoursOnLastWorkDay = tree.Schedulable_HoursOnLastWorkDay;
  PossibleStartDay = tree.Dependency_PossibleStartDay;
  RiskFailed = tree.Schedulable_RiskFailed;
  RiskDayResolved = tree.Schedulable_RiskDayResolved;
  if (DevSched) {
    DevSched->CopyPassStateFrom(*Source.DevSched);
  } else {
    DevSched = std::make_unique<TDevSchedInstance>(*Source.DevSched);
  }
}

void TNorvaneAnalysisPassCheckpoint::RestoreInto(TNorvaneAnalysisScheduler_SchedulerInstance& Target) const {
  TNorvaneScheduler_ScheduleTree& tree = Target.ScheduleTree;
  tree.Schedulable = Schedulable;
  tree.Schedulable_HoursOnLastWorkDay = HoursOnLastWorkDay;
  tree.Dependency_PossibleStartDay = PossibleStartDay;
  tree.Schedulable_RiskFailed = RiskFailed;
  tree.Schedulable_RiskDayResolved = RiskDayResolved;
  Target.DevSched->CopyPassStateFrom(*DevSched);
  Target.CurrentMark = std::max(Target.CurrentMark, Mark);
}

// --- The reach of each priority point ---

TNorvaneAnalysisFirstReaders NorvaneAnalysis_FindFirstReaders(const TNorvaneAnalysisScheduler_SchedulerInstance& Instance) {
  const TNorvaneScheduler_ScheduleTree& tree = Instance.ScheduleTree;
  const int32_t entries = std::max(tree.UsedSchedulables, 0);
  const int32_t points = Instance.PrioPointCount;
  TNorvaneAnalysisFirstReaders readers;
  readers.OfEntry.assign(static_cast<size_t>(entries), points);
  readers.OfPerson.assign(static_cast<size_t>(std::max(Instance.DevSched->GetDevCount(), 0)), points);

  // The links as adjacency lists: the sources of each entry's dependencies and the targets of the
  // dependencies it is the source of.
  const auto valid = [entries](int32_t Entry) { return Entry >= 0 && Entry < entries; };
  std::vector<int32_t> sourceStart(static_cast<size_t>(entries) + 1, 0);
  std::vector<int32_t> targetStart(static_cast<size_t>(entries) + 1, 0);
  const int32_t dependencies = std::min(std::max(tree.UsedDependencies, 0), static_cast<int32_t>(tree.Dependency.size()));
  for (int32_t p = 0; p < dependencies; ++p) {
    const TNorvaneScheduler_Dependency& dependency = tree.Dependency[static_cast<size_t>(p)];
    if (!valid(dependency.SourceIndex) || !valid(dependency.TargetIndex)) continue;
    ++sourceStart[static_cast<size_t>(dependency.TargetIndex) + 1];
    ++targetStart[static_cast<size_t>(dependency.SourceIndex) + 1];
  }
  for (size_t e = 0; e < static_cast<size_t>(entries); ++e) {
    sourceStart[e + 1] += sourceStart[e];
    targetStart[e + 1] += targetStart[e];
  }
  std::vector<int32_t> sources(static_cast<size_t>(sourceStart.back()));
  std::vector<int32_t> targets(static_cast<size_t>(targetStart.back()));
  {
    std::vector<int32_t> nextSource(sourceStart.begin(), sourceStart.end() - 1);
    std::vector<int32_t> nextTarget(targetStart.begin(), targetStart.end() - 1);
    for (int32_t p = 0; p < dependencies; ++p) {
      const TNorvaneScheduler_Dependency& dependency = tree.Dependency[static_cast<size_t>(p)];
      if (!valid(dependency.SourceIndex) || !valid(dependency.TargetIndex)) continue;
      sources[static_cast<size_t>(nextSource[static_cast<size_t>(dependency.TargetIndex)]++)] = dependency.SourceIndex;
      targets[static_cast<size_t>(nextTarget[static_cast<size_t>(dependency.SourceIndex)]++)] = dependency.TargetIndex;
    }
  }

  // Per leg, the priority point (plus one) whose walk last took the entry in.
  std::vector<int32_t> seen[3];
  for (auto& leg : seen) leg.assign(static_cast<size_t>(entries), 0);
  std::vector<int32_t> stack;
  std::vector<int32_t> reached[3];
  // Everything Start reaches through the lists (Start included) into reached[Leg].
  const auto walk = [&](int32_t Leg, const std::vector<int32_t>& Starts, const std::vector<int32_t>& Begin,
                        const std::vector<int32_t>& Links, int32_t Stamp) {
    std::vector<int32_t>& out = reached[Leg];
    std::vector<int32_t>& mark = seen[Leg];
    out.clear();
    for (const int32_t start : Starts) {
      if (mark[static_cast<size_t>(start)] == Stamp) continue;
      mark[static_cast<size_t>(start)] = Stamp;
      stack.push_back(start);
      while (!stack.empty()) {
        const int32_t e = stack.back();
        stack.pop_back();
        out.push_back(e);
        for (int32_t k = Begin[static_cast<size_t>(e)]; k < Begin[static_cast<size_t>(e) + 1]; ++k) {
          const int32_t next = Links[static_cast<size_t>(k)];
          if (mark[static_cast<size_t>(next)] == Stamp) continue;
          mark[static_cast<size_t>(next)] = Stamp;
          stack.push_back(next);
        }
      }
    }
  };
  for (int32_t k = 0; k < points; ++k) {
    const int32_t milestone = Instance.PrioPoints[static_cast<size_t>(k)].SchedulableIndex;
    if (!valid(milestone)) continue;
    // Down from the milestone: what the priority point marks, frees and places work on.
    walk(0, {milestone}, sourceStart, sources, k + 1);
    for (const int32_t e : reached[0]) {
      const TNorvaneScheduler_Schedulable& entry = tree.Schedulable[static_cast<size_t>(e)];
      if (entry.NodeType == TNS_ACTIVITY && entry.DevIdx >= 0 && entry.DevIdx < static_cast<int32_t>(readers.OfPerson.size())) {
        int32_t& person = readers.OfPerson[static_cast<size_t>(entry.DevIdx)];
        person = std::min(person, k);
      }
    }
    // Up through the dependents (the arbiter's way to a person's nearest work), then down again
    // (its sums of the blocking work before that work).
    walk(1, reached[0], targetStart, targets, k + 1);
    walk(2, reached[1], sourceStart, sources, k + 1);
    for (const int32_t e : reached[2]) {
      int32_t& first = readers.OfEntry[static_cast<size_t>(e)];
      first = std::min(first, k);
    }
  }
  return readers;
}

// --- The plan ---

TNorvaneAnalysisSharedPassPlan::TNorvaneAnalysisSharedPassPlan(const TNorvaneAnalysisScheduler_SchedulerInstance& Mother,
                                                               TNorvaneAnalysisChange Change, int32_t PPId, int32_t L,
                                                               int32_t ItemCount, int32_t Workers)
    : Mother(Mother), Change(Change), PPId(PPId), L(std::max(L, 0)), ItemCount(std::max(ItemCount, 0)) {
  // At least one batch, also without items: batch 0 brings the reference.
  const int32_t batches = std::max(1, this->ItemCount / kSharedItemsPerBatch);
  for (int32_t b = 0; b < batches; ++b) {
    BatchEnds.push_back(static_cast<int32_t>(static_cast<int64_t>(this->ItemCount) * (b + 1) / batches));
  }
  const int32_t wanted = std::max(1, std::max(Workers, 1) * kSharedChunksPerWorker);
  ChunkSize = std::max(1, (this->L + wanted - 1) / wanted);
  // One chunk even for no iteration, so that batch 0 still finishes and brings the reference.
  ChunkCount = std::max(1, (this->L + ChunkSize - 1) / ChunkSize);
  BatchDaysMade = std::make_unique<std::once_flag[]>(BatchEnds.size());
  BatchDays.resize(BatchEnds.size());
  ReferenceDays.assign(static_cast<size_t>(this->L), -1);
  Failed = std::make_unique<std::atomic<uint8_t>[]>(static_cast<size_t>(this->ItemCount));
  for (int32_t k = 0; k < this->ItemCount; ++k) Failed[static_cast<size_t>(k)].store(0);
}

TNorvaneAnalysisSharedPassPlan::~TNorvaneAnalysisSharedPassPlan() = default;

void TNorvaneAnalysisSharedPassPlan::Prepare() { std::call_once(Prepared, [this] { Lay(); }); }

void TNorvaneAnalysisSharedPassPlan::FinishReferenceSums() const {
  if (ReferenceSums) ReferenceSums->Finish(L);
}

void TNorvaneAnalysisSharedPassPlan::Lay() {
  MilestoneEntry = Mother.FindSchedulableArrayIndex(PPId, TNS_MILESTONE);
  if (Change == TNorvaneAnalysisChange::MoreCapacity) {
    ReferenceSums = std::make_unique<TNorvaneAnalysisKeyPersonSums>(Mother, KeyPersonCopies, WorkTypeCopies, SumsPrjId, L);
  }
  const TNorvaneAnalysisFirstReaders readers = NorvaneAnalysis_FindFirstReaders(Mother);
  const int32_t points = Mother.PrioPointCount;
  const TNorvaneScheduler_ScheduleTree& tree = Mother.ScheduleTree;
  const int32_t used = tree.UsedSchedulables;

  // Each item's change, resolved as the plain loops resolve it, and the first priority point that
  // reads it.
  Items.assign(static_cast<size_t>(ItemCount), {});
  std::vector<int32_t> firstPoint(static_cast<size_t>(ItemCount), points);
  for (int32_t k = 0; k < ItemCount; ++k) {
    TItem& item = Items[static_cast<size_t>(k)];
    int32_t& first = firstPoint[static_cast<size_t>(k)];
    const auto readerOf = [&](int32_t Entry) { first = std::min(first, readers.OfEntry[static_cast<size_t>(Entry)]); };
    switch (Change) {
      case TNorvaneAnalysisChange::Delay: {
        const auto& source = CriticalityItems[static_cast<size_t>(k)];
        if (!source || !source->Node) break;
        const TNorvanePTNodeType kind = source->Node->GetNodeType();
        if (kind != NPTNODE_ACT && kind != NPTNODE_EXTACT) break;
        const TNorvaneScheduler_SchedulableTypes type = kind == NPTNODE_ACT ? TNS_ACTIVITY : TNS_EXTERNAL;
        const int32_t id = source->Node->GetNodeId();
        item.DeltaTime = source->DeltaTime;
        for (int32_t e = 0; e < used; ++e) {
          if (tree.Schedulable[static_cast<size_t>(e)].NodeType == type && Mother.ItemIdOf(e) == id) {
            item.Entries.push_back(e);
            readerOf(e);
          }
        }
        break;
      }
      case TNorvaneAnalysisChange::NewPerson: {
        const auto& source = BottleneckItems[static_cast<size_t>(k)];
        if (!source || !source->Node) break;
        const int32_t id = source->Node->GetNodeId();
        item.DevIdx = Mother.DevSched->FindDevIndex(FriendId);
        for (int32_t e = 0; e < used; ++e) {
          if (tree.Schedulable[static_cast<size_t>(e)].NodeType == TNS_ACTIVITY && Mother.ItemIdOf(e) == id) {
            item.Entries.push_back(e);
            readerOf(e);
            break;
          }
        }
        break;
      }
      case TNorvaneAnalysisChange::MoreCapacity: {
        const auto& source = KeyPersonItems[static_cast<size_t>(k)];
        if (!source || !source->Person) break;
        item.DevIdx = Mother.DevSched->FindDevIndex(source->Person->GetPersonID());
        if (item.DevIdx >= 0 && item.DevIdx < Mother.DevSched->GetDevCount()) {
          first = readers.OfPerson[static_cast<size_t>(item.DevIdx)];
        }
        break;
      }
    }
  }

  // Per batch, the checkpoints: the earliest point any of its items needs, then the points most of
  // its items need; each item starts from the latest kept point not after its own.
  Batches.assign(BatchEnds.size(), {});
  for (int32_t b = 0; b < BatchCount(); ++b) {
    std::map<int32_t, int32_t> counts;  // point -> items
    for (int32_t k = BatchBegin(b); k < BatchEnd(b); ++k) {
      if (firstPoint[static_cast<size_t>(k)] < points) ++counts[firstPoint[static_cast<size_t>(k)]];
    }
    std::vector<int32_t>& kept = Batches[static_cast<size_t>(b)].Points;
    if (counts.empty()) continue;
    kept.push_back(counts.begin()->first);
    std::vector<std::pair<int32_t, int32_t>> byCount;  // (items, point)
    for (auto it = std::next(counts.begin()); it != counts.end(); ++it) byCount.emplace_back(it->second, it->first);
    std::sort(byCount.begin(), byCount.end(), [](const auto& A, const auto& B) { return A > B; });
    for (size_t i = 0; i < byCount.size() && kept.size() < kSharedMaxCheckpoints; ++i) kept.push_back(byCount[i].second);
    std::sort(kept.begin(), kept.end());
    for (int32_t k = BatchBegin(b); k < BatchEnd(b); ++k) {
      const int32_t own = firstPoint[static_cast<size_t>(k)];
      if (own >= points) continue;
      const auto after = std::upper_bound(kept.begin(), kept.end(), own);
      Items[static_cast<size_t>(k)].Checkpoint = static_cast<int32_t>(after - kept.begin()) - 1;
    }
  }
}

uint64_t TNorvaneAnalysisSharedPassPlan::GeneratorStateAt(int32_t C) {
  std::lock_guard lock(StateMutex);
  if (ChunkStates.empty()) ChunkStates.push_back(Mother.PRNGenerator->GetState());
  while (static_cast<int32_t>(ChunkStates.size()) <= C) {
    // The draws of the next chunk's iterations, exactly as its passes draw them.
    if (!Drawer) Drawer = SharedPassClone(Mother.CreateTestClone(Mother.GetActiveBGJobId()));
    Drawer->PRNGenerator->Seed(ChunkStates.back());
    for (int32_t i = 0; i < ChunkSize; ++i) Drawer->SetAllTimeToScheduleToPsuedoRandomSeqence();
    ChunkStates.push_back(Drawer->PRNGenerator->GetState());
  }
  return ChunkStates[static_cast<size_t>(C)];
}

void TNorvaneAnalysisSharedPassPlan::FailItem(int32_t K, const std::string& What) {
  if (Failed[static_cast<size_t>(K)].exchange(1) != 0) return;
  std::lock_guard lock(FailureMutex);
  Failures.push_back("item " + std::to_string(K) + ": " + What);
}

std::vector<std::string> TNorvaneAnalysisSharedPassPlan::TakeFailures() {
  std::lock_guard lock(FailureMutex);
  return std::exchange(Failures, {});
}

float TNorvaneAnalysisSharedPassPlan::MeanOf(const int32_t* DayOf, int32_t& FailedPasses) const {
  FailedPasses = 0;
  if (MilestoneEntry < 0 || L <= 0) return -1;
  return Mother.MeanWorkDayOf(DayOf, L, &FailedPasses);
}

std::vector<int32_t>& TNorvaneAnalysisSharedPassPlan::DaysOf(int32_t B) {
  const auto b = static_cast<size_t>(B);
  std::call_once(BatchDaysMade[b], [this, B, b] {
    BatchDays[b].assign(static_cast<size_t>(BatchEnd(B) - BatchBegin(B)) * static_cast<size_t>(L), -1);
  });
  return BatchDays[b];
}

void TNorvaneAnalysisSharedPassPlan::ReleaseBatch(int32_t B) { std::vector<int32_t>().swap(BatchDays[static_cast<size_t>(B)]); }

float TNorvaneAnalysisSharedPassPlan::ItemMean(int32_t K, int32_t& FailedPasses) const {
  const auto batch = static_cast<size_t>(std::upper_bound(BatchEnds.begin(), BatchEnds.end(), K) - BatchEnds.begin());
  const std::vector<int32_t>& days = BatchDays[batch];
  const auto offset = static_cast<size_t>(K - BatchBegin(static_cast<int32_t>(batch))) * static_cast<size_t>(L);
  if (days.size() < offset + static_cast<size_t>(L)) {
    FailedPasses = 0;
    return -1;
  }
  return MeanOf(days.data() + offset, FailedPasses);
}

float TNorvaneAnalysisSharedPassPlan::ReferenceMean(int32_t& FailedPasses) const {
  return MeanOf(ReferenceDays.data(), FailedPasses);
}

// --- A worker ---

TNorvaneAnalysisSharedPassWorker::TNorvaneAnalysisSharedPassWorker(TNorvaneAnalysisSharedPassPlan& Plan, int32_t JobId)
    : Plan(Plan),
      Reference(SharedPassClone(Plan.Mother.CreateTestClone(JobId))),
      Test(SharedPassClone(Plan.Mother.CreateTestClone(JobId))) {}

TNorvaneAnalysisSharedPassWorker::~TNorvaneAnalysisSharedPassWorker() = default;

void TNorvaneAnalysisSharedPassWorker::RunChunk(int32_t Batch, int32_t Chunk) {
  Plan.Prepare();
  const int32_t first = Chunk * Plan.ChunkSize;
  const int32_t end = std::min(Plan.L, first + Plan.ChunkSize);
  if (first >= end) return;
  Reference->PRNGenerator->Seed(Plan.GeneratorStateAt(Chunk));
  const std::vector<int32_t>& points = Plan.Batches[static_cast<size_t>(Batch)].Points;
  const size_t kept = points.size();
  // Iterations run in groups: the reference's passes of a group first, keeping their checkpoints,
  // then item by item the group's passes. An item that gives an activity to another person makes
  // the arbiter find each person's nearest work afresh; a group of several iterations spares that
  // for all but its first. The other changes take groups of one iteration (one set of checkpoints).
  const int32_t group = Plan.Change == TNorvaneAnalysisChange::NewPerson
                            ? std::max<int32_t>(1, static_cast<int32_t>(kSharedMaxGroupCheckpoints / std::max<size_t>(kept, 1)))
                            : 1;
  if (Checkpoints.size() < kept * static_cast<size_t>(group)) Checkpoints.resize(kept * static_cast<size_t>(group));
  GroupReferenceDays.resize(static_cast<size_t>(group));
  const int32_t pointCount = Reference->PrioPointCount;
  std::vector<int32_t>& days = Plan.DaysOf(Batch);
  const int32_t firstItem = Plan.BatchBegin(Batch);
  const int32_t milestone = Plan.MilestoneEntry;
  const auto L = static_cast<size_t>(Plan.L);
  for (int32_t groupFirst = first; groupFirst < end; groupFirst += group) {
    const int32_t groupEnd = std::min(end, groupFirst + group);
    for (int32_t i = groupFirst; i < groupEnd; ++i) {
      // The reference's pass, as the plain loop runs it, kept at the batch's checkpoints.
      const auto slot = static_cast<size_t>(i - groupFirst);
      Reference->BeginIteration();
      Reference->DevSched->ResetDevSchedules();
      Reference->BeginPass();
      int32_t done = 0;
      for (size_t c = 0; c < kept; ++c) {
        Reference->SchedulePrioPoints(done, points[c], true);
        done = points[c];
        Checkpoints[slot * kept + c].Save(*Reference, done);
      }
      Reference->SchedulePrioPoints(done, pointCount, true);
      const int32_t referenceDay =
          milestone >= 0 ? Reference->ScheduleTree.Schedulable[static_cast<size_t>(milestone)].DayCompleted : -1;
      GroupReferenceDays[slot] = referenceDay;
      if (Batch == 0) {
        Plan.ReferenceDays[static_cast<size_t>(i)] = referenceDay;
        if (Plan.ReferenceSums) Plan.ReferenceSums->Record(Reference->ScheduleTree, i, SumsScratch);
      }
    }
    for (int32_t k = firstItem; k < Plan.BatchEnd(Batch); ++k) {
      // An abort ends the chunk between two items (nothing of an aborted run is stored).
      if (Reference->IsRunAborted()) return;
      const TNorvaneAnalysisSharedPassPlan::TItem& item = Plan.Items[static_cast<size_t>(k)];
      for (int32_t i = groupFirst; i < groupEnd && !Plan.ItemFailed(k); ++i) {
        const auto slot = static_cast<size_t>(i - groupFirst);
        int32_t day = GroupReferenceDays[slot];
        if (item.Checkpoint >= 0) {
          try {
            day = RunItem(k, item, Checkpoints[slot * kept + static_cast<size_t>(item.Checkpoint)]);
          } catch (const std::exception& e) {
            Plan.FailItem(k, e.what());
            break;
          } catch (...) {
            Plan.FailItem(k, "unknown exception");
            break;
          }
        }
        days[static_cast<size_t>(k - firstItem) * L + static_cast<size_t>(i)] = day;
      }
    }
    if (Reference->IsRunAborted()) return;
  }
}

int32_t TNorvaneAnalysisSharedPassWorker::RunItem(int32_t K, const TNorvaneAnalysisSharedPassPlan::TItem& Item,
                                                  const TNorvaneAnalysisPassCheckpoint& From) {
  Test->BeginPass();
  From.RestoreInto(*Test);
  TNorvaneScheduler_ScheduleTree& tree = Test->ScheduleTree;
  switch (Plan.Change) {
    case TNorvaneAnalysisChange::Delay:
      for (const int32_t e : Item.Entries) tree.Schedulable[static_cast<size_t>(e)].TimeToSchedule += Item.DeltaTime;
      break;
    case TNorvaneAnalysisChange::NewPerson:
      // The restored entries carry the tree's own persons; the arbiter's nearest-work tables are
      // those of the assignment of item TestAssignment, which the change below restores when it
      // is this item's.
      if (TestAssignment != K) {
        // From the last item's assignment to this one's only the two items' activities move,
        // between their own persons and the new one: only the answers about those persons change.
        if (TestAssignment >= 0) {
          const auto& last = Plan.Items[static_cast<size_t>(TestAssignment)];
          const auto& own = Plan.Mother.ScheduleTree.Schedulable;
          const int32_t lastOwn = last.Entries.empty() ? Item.DevIdx : own[static_cast<size_t>(last.Entries.front())].DevIdx;
          const int32_t thisOwn = Item.Entries.empty() ? Item.DevIdx : own[static_cast<size_t>(Item.Entries.front())].DevIdx;
          Test->ForgetNearestWorkOf({last.DevIdx, Item.DevIdx, lastOwn, thisOwn});
        } else {
          Test->ForgetNearestWork();
        }
        TestAssignment = K;
      }
      for (const int32_t e : Item.Entries) tree.Schedulable[static_cast<size_t>(e)].DevIdx = Item.DevIdx;
      break;
    case TNorvaneAnalysisChange::MoreCapacity:
      Test->ApplyKeyPersonTest(Item.DevIdx, 1.1F);
      break;
  }
  Test->SchedulePrioPoints(From.Point, Test->PrioPointCount, true);
  return tree.Schedulable[static_cast<size_t>(Plan.MilestoneEntry)].DayCompleted;
}

}  // namespace quillon
