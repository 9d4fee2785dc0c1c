// One scheduling pass over the schedule tree: priority point by priority point, the work each one
// depends on is placed in chunks into the people's day capacity; after each chunk the arbiter picks
// the next activity. Nothing here allocates except the growing free-node and candidate arrays.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "scheduling/NorvaneSchedulerDayCounts.h"
#include "scheduling/NorvaneSchedulerV2.h"

namespace quillon {

namespace {

constexpr int32_t kNoFilter = std::numeric_limits<int32_t>::min();
constexpr int32_t kFreeNodeGrowth = 32;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

[[noreturn]] void ThrowTooDeep() { throw std::runtime_error("Too deep DiscRisk nesting"); }

// The deepest a weight walk may recurse. The tree holds no cycle without a discrete risk (the build
// cuts them) and risks stop the walks, so only a damaged tree gets here; it fails the pass instead
// of overflowing the thread's stack.
constexpr int32_t kMaxWalkDepth = 50000;

}  // namespace

// Counts the depth of the weight walks on the instance.
struct TNorvaneScheduler_SchedulerInstance::TWalkDepth {
  explicit TWalkDepth(int32_t& Depth) : Depth(Depth) {
    if (++Depth > kMaxWalkDepth) {
      --Depth;
      throw std::runtime_error("Scheduler: dependency walk too deep");
    }
  }
  ~TWalkDepth() { --Depth; }
  TWalkDepth(const TWalkDepth&) = delete;
  TWalkDepth& operator=(const TWalkDepth&) = delete;
  int32_t& Depth;
};

const int32_t* TNorvaneScheduler_SchedulerInstance::DependentsBegin(int32_t Entry) const {
  return ScheduleTree.DependentPositions.data() + ScheduleTree.DependentStart[static_cast<size_t>(Entry)];
}

const int32_t* TNorvaneScheduler_SchedulerInstance::DependentsEnd(int32_t Entry) const {
  return ScheduleTree.DependentPositions.data() + ScheduleTree.DependentStart[static_cast<size_t>(Entry) + 1];
}

bool TNorvaneScheduler_SchedulerInstance::OnPath(int32_t Entry, int32_t Position,
                                                 TNorvaneScheduler_DiskRiskPath Path) const {
  if (Path == TNS_PATH_ALL || ScheduleTree.Schedulable[static_cast<size_t>(Entry)].NodeType != TNS_RISK) return true;
  const TNorvaneDependencyType type = ScheduleTree.Dependency[static_cast<size_t>(Position)].SourceDependencyType;
  if (Path == TNS_PATH_SUCCESS) return type != DEPENDENCY_RISKFAILED;
  return type != DEPENDENCY_RISKRESOLVED;
}

// --- Dependencies ---

void TNorvaneScheduler_SchedulerInstance::ResetPossibleStartDays() {
  auto& tree = ScheduleTree;
  // No day until the source gives one: a target offset lets the target work without any (see
  // EarliestStartDay), and a day 0 kept here would outlive the source's real day.
  std::fill_n(tree.Dependency_PossibleStartDay.begin(), std::max(tree.UsedDependencies, 0), -1);
}

namespace {

// Whether the dependency's source is done (or there is none); records the day the target may start
// from. Inline: the freeing test runs it for every dependency of every entry it looks at.
inline bool DependencySatisfied(const TNorvaneScheduler_ScheduleTree& Tree, const TNorvaneScheduler_Dependency& Dependency,
                                int32_t& PossibleStartDay) {
  const int32_t source = Dependency.SourceIndex;
  if (source < 0) {
    PossibleStartDay = 0;
    return true;
  }
  const int32_t done = Tree.Schedulable[static_cast<size_t>(source)].DayCompleted;
  if (done < 0) return false;
  PossibleStartDay = PossibleStartDay < 0 ? done : std::min(PossibleStartDay, done);
  return true;
}

// An entry's own expected work not yet placed (activities only), which its dependents add to their
// path sums.
inline float OwnUnplacedWork(const TNorvaneScheduler_Schedulable& Entry) {
  return Entry.NodeType == TNS_ACTIVITY ? std::max(0.0F, Entry.ExpectedTime - Entry.TimeScheduled) : 0.0F;
}

// Whether the target's own offset lets it work whatever the source's state: the first TargetOffset
// hours of the target's work (reported work included) with a start-type target end, its last
// TargetOffset hours with a completion-type end.
inline bool TargetSideLetsWork(const TNorvaneScheduler_ScheduleTree& Tree, const TNorvaneScheduler_Dependency& Dependency) {
  const auto t = static_cast<size_t>(Dependency.TargetIndex);
  const auto& target = Tree.Schedulable[t];
  switch (Dependency.TargetDependencyType) {
    case DEPENDENCY_ACT_COMPLETE:
      return target.TimeToSchedule - target.TimeScheduled <= Dependency.TargetOffset;
    case DEPENDENCY_ACT_START:
      return target.TimeScheduled + Tree.Schedulable_Time[t].TimeAlreadyDone < Dependency.TargetOffset;
    default:
      return false;
  }
}

// Whether a dependency stops its target (see IsDependencyBlocking). Inline: the weight walks call it
// for every dependency they pass.
inline bool DependencyBlocks(const TNorvaneScheduler_ScheduleTree& Tree, const TNorvaneScheduler_Dependency& Dependency) {
  const int32_t source = Dependency.SourceIndex;
  if (source < 0) return false;
  const auto s = static_cast<size_t>(source);
  const auto& sourceEntry = Tree.Schedulable[s];
  const bool sourceDone = sourceEntry.DayCompleted >= 0;
  bool sourceBlocks;
  switch (Dependency.SourceDependencyType) {
    case DEPENDENCY_ACT_COMPLETE:
      sourceBlocks = !sourceDone && Dependency.SourceOffset <= sourceEntry.TimeToSchedule - sourceEntry.TimeScheduled;
      break;
    case DEPENDENCY_ACT_START:
      // Reported work counts: the target waits until more than SourceOffset hours of the source
      // are done.
      sourceBlocks =
          !sourceDone && sourceEntry.TimeScheduled + Tree.Schedulable_Time[s].TimeAlreadyDone <= Dependency.SourceOffset;
      break;
    case DEPENDENCY_EXTACT:
    case DEPENDENCY_MILESTONE:
    case DEPENDENCY_RISKRESOLVED:
      sourceBlocks = !sourceDone;
      break;
    case DEPENDENCY_RISK:
      sourceBlocks = false;
      break;
    case DEPENDENCY_RISKFAILED:
      sourceBlocks = !(Tree.Schedulable_RiskDayResolved[s] >= 0 && Tree.Schedulable_RiskFailed[s] != 0);
      break;
    default:
      sourceBlocks = true;
      break;
  }
  if (!sourceBlocks) return false;
  return !TargetSideLetsWork(Tree, Dependency);
}

}  // namespace

bool TNorvaneScheduler_SchedulerInstance::IsDependencyBlocking(int32_t Position) const {
  return DependencyBlocks(ScheduleTree, ScheduleTree.Dependency[static_cast<size_t>(Position)]);
}

bool TNorvaneScheduler_SchedulerInstance::CanBecomeFree(int32_t Entry) {
  auto& tree = ScheduleTree;
  const auto e = static_cast<size_t>(Entry);
  const auto& entry = tree.Schedulable[e];
  const bool risk = entry.NodeType == TNS_RISK;
  // Only a risk's own state counts (read for risks alone: the arrays are apart from the entry).
  const int32_t decided = risk ? tree.Schedulable_RiskDayResolved[e] : -1;
  const bool failed = risk && tree.Schedulable_RiskFailed[e] != 0;
  bool free = true;
  const int32_t first = entry.DependencyIndex;
  const int32_t end = first < 0 ? first : first + entry.DependencyCount;
  for (int32_t p = first; p < end; ++p) {
    const auto& dependency = tree.Dependency[static_cast<size_t>(p)];
    if (risk) {
      const TNorvaneDependencyType type = dependency.TargetDependencyType;
      const bool counted = (type == DEPENDENCY_RISK && decided < 0) ||
                           (type == DEPENDENCY_RISKRESOLVED && failed && decided >= 0);
      if (!counted) continue;
    }
    // The satisfied-test runs for every counted dependency (it records the possible start day).
    if (DependencySatisfied(tree, dependency, tree.Dependency_PossibleStartDay[static_cast<size_t>(p)])) continue;
    if (free && DependencyBlocks(tree, dependency)) free = false;
  }
  return free;
}

// --- The free-node set ---

bool TNorvaneScheduler_SchedulerInstance::AddFreeNode(int32_t Entry) {
  auto& tree = ScheduleTree;
  const auto e = static_cast<size_t>(Entry);
  if (IsDone(Entry) || FreeSlotOf[e] != 0) return false;
  int32_t slot = -1;
  if (FreeHoleCount > 0) {
    // The lowest hole: none lies below FirstHole.
    for (int32_t s = FirstHole; s < tree.UsedFreeNodes; ++s) {
      if (tree.FreeNodes[static_cast<size_t>(s)] < 0) {
        slot = s;
        break;
      }
    }
  }
  if (slot >= 0) {
    --FreeHoleCount;
    FirstHole = slot + 1;
  } else {
    if (tree.UsedFreeNodes >= tree.MaxFreeNodes) {
      tree.MaxFreeNodes += kFreeNodeGrowth;
      tree.FreeNodes.resize(static_cast<size_t>(tree.MaxFreeNodes), -1);
    }
    slot = tree.UsedFreeNodes++;
  }
  tree.FreeNodes[static_cast<size_t>(slot)] = Entry;
  FreeSlotOf[e] = slot + 1;
  const auto& entry = tree.Schedulable[e];
  if (entry.NodeType != TNS_ACTIVITY) {
    ++FreeNonActivityCount;
  } else {
    ++FreeActivityCount;
    if (entry.DevIdx >= 0 && entry.DevIdx < static_cast<int32_t>(FreeActivitiesPerDev.size())) {
      ++FreeActivitiesPerDev[static_cast<size_t>(entry.DevIdx)];
    }
  }
  return true;
}

void TNorvaneScheduler_SchedulerInstance::RemoveFreeNode(int32_t Entry) {
  auto& tree = ScheduleTree;
  const auto e = static_cast<size_t>(Entry);
  if (FreeSlotOf[e] == 0) return;
  const int32_t s = FreeSlotOf[e] - 1;
  tree.FreeNodes[static_cast<size_t>(s)] = -1;
  if (s == tree.UsedFreeNodes - 1) {
    --tree.UsedFreeNodes;
  } else {
    ++FreeHoleCount;
    FirstHole = std::min(FirstHole, s);
  }
  FreeSlotOf[e] = 0;
  const auto& entry = tree.Schedulable[e];
  if (entry.NodeType != TNS_ACTIVITY) {
    --FreeNonActivityCount;
  } else {
    --FreeActivityCount;
    if (entry.DevIdx >= 0 && entry.DevIdx < static_cast<int32_t>(FreeActivitiesPerDev.size())) {
      --FreeActivitiesPerDev[static_cast<size_t>(entry.DevIdx)];
    }
  }
}

void TNorvaneScheduler_SchedulerInstance::ClearFreeNodes() {
  auto& tree = ScheduleTree;
  for (int32_t s = 0; s < tree.UsedFreeNodes; ++s) {
    const int32_t entry = tree.FreeNodes[static_cast<size_t>(s)];
    if (entry >= 0) FreeSlotOf[static_cast<size_t>(entry)] = 0;
    tree.FreeNodes[static_cast<size_t>(s)] = -1;
  }
  tree.UsedFreeNodes = 0;
  FreeNonActivityCount = 0;
  FreeActivityCount = 0;
  FreeHoleCount = 0;
  FirstHole = 0;
  std::fill(FreeActivitiesPerDev.begin(), FreeActivitiesPerDev.end(), 0);
}

void TNorvaneScheduler_SchedulerInstance::ClearDevTotalWork() {
  std::fill(ScheduleTree.DevTotalWork.begin(), ScheduleTree.DevTotalWork.end(), 0.0F);
  ActivePersonsValid = false;
  BusiestValid = false;
}

// The persons whose DevTotalWork is above 0, in index order. Totals only grow in the marking walk
// (which invalidates the list) and only shrink while a priority point is scheduled, so nobody else
// can become the busiest.
const std::vector<int32_t>& TNorvaneScheduler_SchedulerInstance::ActivePersonList() {
  if (ActivePersonsValid) return ActivePersons;
  const auto& totals = ScheduleTree.DevTotalWork;
  // Every person is written and only those with work are kept (no branch to mispredict); no
  // allocation after the first priority point.
  ActivePersons.resize(totals.size());
  size_t count = 0;
  for (size_t p = 0; p < totals.size(); ++p) {
    ActivePersons[count] = static_cast<int32_t>(p);
    count += totals[p] > 0 ? 1 : 0;
  }
  ActivePersons.resize(count);
  ActivePersonsValid = true;
  return ActivePersons;
}

int32_t TNorvaneScheduler_SchedulerInstance::NextFreeNonActivity() const {
  if (FreeNonActivityCount <= 0) return -1;
  const auto& tree = ScheduleTree;
  for (int32_t s = 0; s < tree.UsedFreeNodes; ++s) {
    const int32_t entry = tree.FreeNodes[static_cast<size_t>(s)];
    if (entry >= 0 && tree.Schedulable[static_cast<size_t>(entry)].NodeType != TNS_ACTIVITY) return entry;
  }
  return -1;
}

// --- The arbiter ---

int32_t TNorvaneScheduler_SchedulerInstance::BusiestPerson() {
  // Kept until a total that may change the answer changes (marking walk, clearing, the busiest
  // person's own total going down, any total going up).
  if (BusiestValid) return BusiestCached;
  BusiestCached = FindBusiestPerson();
  BusiestValid = true;
  return BusiestCached;
}

int32_t TNorvaneScheduler_SchedulerInstance::FindBusiestPerson() {
  const auto& totals = ScheduleTree.DevTotalWork;
  int32_t best = 0;
  float most = 0;
  for (const int32_t p : ActivePersonList()) {
    if (totals[static_cast<size_t>(p)] > most) {
      most = totals[static_cast<size_t>(p)];
      best = p;
    }
  }
  return best;
}

int32_t TNorvaneScheduler_SchedulerInstance::BusiestIdlePerson() {
  const auto& totals = ScheduleTree.DevTotalWork;
  int32_t best = -1;
  float most = 0;
  for (const int32_t p : ActivePersonList()) {
    if (FreeActivitiesPerDev[static_cast<size_t>(p)] == 0 && totals[static_cast<size_t>(p)] > most) {
      most = totals[static_cast<size_t>(p)];
      best = p;
    }
  }
  return best;
}

int32_t TNorvaneScheduler_SchedulerInstance::CountFreeActivitiesOf(int32_t Person) const {
  if (Person < 0 || Person >= static_cast<int32_t>(FreeActivitiesPerDev.size())) return 0;
  return FreeActivitiesPerDev[static_cast<size_t>(Person)];
}

void TNorvaneScheduler_SchedulerInstance::NewArbitrationStamp() {
  if (++ArbiterStamp != 0) return;
  // The stamp wrapped: forget every old stamp.
  std::fill(WeightStamp.begin(), WeightStamp.end(), 0U);
  ArbiterStamp = 1;
}

void TNorvaneScheduler_SchedulerInstance::ForgetAllPathMemos() {
  ChangedCount = 0;
  ChangedOverflow = false;
  if (++PathStamp != kForgottenStamp) return;
  // The stamp reached the forgotten bit: forget every old stamp.
  std::fill(PathMemo.begin(), PathMemo.end(), TPathMemo{});
  for (TBlockMemo& memo : BlockMemo) memo.Stamp = 0;
  PathStamp = 1;
}

// Brings the path-sum memo up to date before a weight walk: forgets the sums of the changed entries
// and of everything reachable from them through the dependents (all of which may read their state).
// The walk need not go past an entry already forgotten (TPathMemo::Forgotten): no remembered sum has read
// its state since, so none further on can depend on it through that entry.
void TNorvaneScheduler_SchedulerInstance::RefreshPathMemo() {
  EnsureDependentTargets();
  if (PathMark != CurrentMark || PathStamp == 0 || ChangedOverflow) {
    PathMark = CurrentMark;
    ForgetAllPathMemos();
    return;
  }
  if (ChangedCount == 0) return;
  int32_t* const queue = ForgetQueue.data();
  TPathMemo* const memos = PathMemo.data();
  TBlockMemo* const blocks = BlockMemo.data();
  const int32_t* const starts = ScheduleTree.DependentStart.data();
  const int32_t* const targets = DependentTargets.data();
  const int32_t* const positions = ScheduleTree.DependentPositions.data();
  const TNorvaneScheduler_Schedulable* const entries = ScheduleTree.Schedulable.data();
  size_t queueEnd = 0;
  for (int32_t i = 0; i < ChangedCount; ++i) {
    const int32_t changed = ChangedEntries[i];
    // The dependencies that read its state, forgotten even when its sums already are.
    const auto& entry = entries[changed];
    for (int32_t p = std::max(entry.DependencyIndex, 0); p < entry.DependencyIndex + entry.DependencyCount; ++p) {
      blocks[p].Stamp = 0;
    }
    for (int32_t k = starts[changed]; k < starts[changed + 1]; ++k) blocks[positions[k]].Stamp = 0;
    if (memos[changed].Forgotten != 0) continue;
    memos[changed].Forgotten = 1;
    queue[queueEnd++] = changed;
  }
  ChangedCount = 0;
  for (size_t next = 0; next < queueEnd; ++next) {
    const int32_t entry = queue[next];
    memos[entry].Stamp |= kForgottenStamp;
    const int32_t* const end = targets + starts[entry + 1];
    for (const int32_t* p = targets + starts[entry]; p != end; ++p) {
      const int32_t target = *p;
      if (target < 0 || memos[target].Forgotten != 0) continue;
      memos[target].Forgotten = 1;
      queue[queueEnd++] = target;
    }
  }
}

std::optional<std::pair<float, float>> TNorvaneScheduler_SchedulerInstance::RememberedPathSum(int32_t Entry) {
  RefreshPathMemo();
  if (Entry < 0 || static_cast<size_t>(Entry) >= PathMemo.size() || PathStamp == 0) return std::nullopt;
  const TPathMemo& memo = PathMemo[static_cast<size_t>(Entry)];
  if (memo.Stamp != PathStamp) return std::nullopt;
  return std::pair{memo.Value, memo.Own};
}

void TNorvaneScheduler_SchedulerInstance::PrepareDependentTargets() {
  const auto& tree = ScheduleTree;
  DependentTargets.resize(tree.DependentPositions.size());
  for (size_t k = 0; k < DependentTargets.size(); ++k) {
    DependentTargets[k] = tree.Dependency[static_cast<size_t>(tree.DependentPositions[k])].TargetIndex;
  }
  BlockMemo.resize(static_cast<size_t>(std::max(tree.UsedDependencies, 0)));
  for (size_t p = 0; p < BlockMemo.size(); ++p) BlockMemo[p] = {tree.Dependency[p].SourceIndex, 0, 0};
  // Placed work never goes negative, so a start-type target end with no hours of offset left never
  // lets its target work past the source (the target's reported work counts towards the offset).
  // Risks are left to the arbiter, which knows their count (RiskCountInTree).
  SumsOnlyShrink = true;
  for (size_t p = 0; p < BlockMemo.size() && SumsOnlyShrink; ++p) {
    const auto& dependency = tree.Dependency[p];
    if (dependency.TargetDependencyType != DEPENDENCY_ACT_START) continue;
    const int32_t target = dependency.TargetIndex;
    const bool neverLets = dependency.TargetOffset <= 0 && target >= 0 &&
                           tree.Schedulable_Time[static_cast<size_t>(target)].TimeAlreadyDone >= 0;
    if (!neverLets) SumsOnlyShrink = false;
  }
}

// Which entries' work offsets may cut into chunks (ChunkedByOffset): once per tree, with the
// dependents' index.
void TNorvaneScheduler_SchedulerInstance::PrepareWorkChunks() {
  const auto& tree = ScheduleTree;
  // Entries beyond the dependents' index (none in a prepared tree) keep the full look.
  ChunkedByOffset.assign(static_cast<size_t>(std::max(tree.UsedSchedulables, 0)), 1U);
  const auto indexed = static_cast<int32_t>(tree.DependentStart.empty() ? 0 : tree.DependentStart.size() - 1);
  for (int32_t e = 0; e < std::min(tree.UsedSchedulables, indexed); ++e) {
    const auto& entry = tree.Schedulable[static_cast<size_t>(e)];
    bool chunked = false;
    for (int32_t p = entry.DependencyIndex; p >= 0 && p < entry.DependencyIndex + entry.DependencyCount; ++p) {
      if (!(tree.Dependency[static_cast<size_t>(p)].TargetOffset <= 0)) chunked = true;
    }
    for (const int32_t* p = DependentsBegin(e); p != DependentsEnd(e); ++p) {
      if (!(tree.Dependency[static_cast<size_t>(*p)].SourceOffset <= 0)) chunked = true;
    }
    ChunkedByOffset[static_cast<size_t>(e)] = chunked ? 1U : 0U;
  }
}

int32_t TNorvaneScheduler_SchedulerInstance::ChooseNextActivity() {
  const auto& tree = ScheduleTree;
  const int32_t busiest = BusiestPerson();
  const int32_t count = CountFreeActivitiesOf(busiest);
  if (count == 1) {
    for (int32_t s = 0; s < tree.UsedFreeNodes; ++s) {
      const int32_t entry = tree.FreeNodes[static_cast<size_t>(s)];
      if (entry >= 0 && tree.Schedulable[static_cast<size_t>(entry)].NodeType == TNS_ACTIVITY &&
          tree.Schedulable[static_cast<size_t>(entry)].DevIdx == busiest) {
        return entry;
      }
    }
  }
  const bool filtered = count >= 2;
  // A single candidate wins whatever its weight; without the weights nothing else differs when no
  // walk can nest more than 32 risks (the tree holds no more).
  if (!filtered && FreeActivityCount == 1 && RiskCountInTree <= static_cast<int32_t>(TStackSet::Capacity)) {
    for (int32_t s = 0; s < tree.UsedFreeNodes; ++s) {
      const int32_t entry = tree.FreeNodes[static_cast<size_t>(s)];
      if (entry >= 0 && tree.Schedulable[static_cast<size_t>(entry)].NodeType == TNS_ACTIVITY) return entry;
    }
  }
  // Within one step nothing changes the state the weight walks read, so each walk's answer for an
  // entry is kept (stamped with the step) and reused by the other candidates.
  NewArbitrationStamp();
  RefreshPathMemo();
  // The nearest-work answers hold for this tree and these persons.
  EnsureNearestWork();
  const int32_t filter = filtered ? busiest : kNoFilter;
  const int32_t person = filtered ? BusiestIdlePerson() : busiest;
  // The candidates in slot order: the free activities (of the busiest person when filtered).
  if (Candidates.size() < static_cast<size_t>(tree.UsedFreeNodes)) Candidates.resize(static_cast<size_t>(tree.UsedFreeNodes));
  TCandidate* const candidates = Candidates.data();
  int32_t candidateCount = 0;
  for (int32_t s = 0; s < tree.UsedFreeNodes; ++s) {
    const int32_t entry = tree.FreeNodes[static_cast<size_t>(s)];
    if (entry < 0) continue;
    const auto& candidate = ScheduleTree.Schedulable[static_cast<size_t>(entry)];
    if (candidate.NodeType != TNS_ACTIVITY) continue;
    if (filtered && candidate.DevIdx != busiest) {
      // What ComputeWeightSelf gives an activity the filter leaves out.
      EntryWeight[static_cast<size_t>(entry)] = 0;
      continue;
    }
    candidates[candidateCount++] = {entry, false};
  }
  // With shrinking sums, a candidate whose weight the remembered sums give is weighed from them,
  // and of the others the one with the least upper bound is weighed last, and not at all when its
  // bound lies below every other weight: its weight can only be lower still, so it wins whatever
  // the order and the tie rule. Most steps place work just before the sums a candidate leads to,
  // so what that forgot is summed again only when it can matter.
  int32_t deferred = -1;
  float least = kInfinity;
  if (SumsOnlyShrink && RiskCountInTree == 0) {
    for (int32_t i = 0; i < candidateCount; ++i) {
      bool exact = false;
      const float bound = WeightBound(candidates[i].Entry, person, exact);
      if (exact) {
        EntryWeight[static_cast<size_t>(candidates[i].Entry)] = bound;
        candidates[i].Weighed = true;
      } else if (deferred < 0 || bound < least) {
        deferred = i;
        least = bound;
      }
    }
  }
  float othersBest = kInfinity;
  bool walked = false;
  for (int32_t i = 0; i < candidateCount; ++i) {
    const int32_t entry = candidates[i].Entry;
    if (i != deferred && !candidates[i].Weighed) {
      ComputeWeightSelf(entry, filter, person);
      walked = true;
    }
    if (i != deferred) othersBest = std::min(othersBest, EntryWeight[static_cast<size_t>(entry)]);
  }
  if (deferred >= 0) {
    // The other walks may have summed what it leads to; without any, its bound stands as found.
    const int32_t entry = candidates[deferred].Entry;
    bool exact = false;
    const float bound = walked ? WeightBound(entry, person, exact) : least;
    if (!exact && bound < othersBest) {
      EntryWeight[static_cast<size_t>(entry)] = bound;
      return entry;
    }
    ComputeWeightSelf(entry, filter, person);
  }
  // The least weight wins, then the greater arbiter value, then the earlier slot.
  int32_t chosen = -1;
  float bestWeight = kInfinity;
  double bestArbiter = -std::numeric_limits<double>::infinity();
  for (int32_t i = 0; i < candidateCount; ++i) {
    const int32_t entry = candidates[i].Entry;
    const float weight = EntryWeight[static_cast<size_t>(entry)];
    if (weight < bestWeight ||
        (weight == bestWeight && tree.Schedulable_Facts[static_cast<size_t>(entry)].WeightArbiter > bestArbiter)) {
      chosen = entry;
      bestWeight = weight;
      bestArbiter = tree.Schedulable_Facts[static_cast<size_t>(entry)].WeightArbiter;
    }
  }
  return chosen;
}

float TNorvaneScheduler_SchedulerInstance::WeightBound(int32_t Entry, int32_t Person, bool& Exact) {
  const auto [first, count] = NearestWork(Entry, Person);
  const TPathMemo* const memos = PathMemo.data();
  const uint32_t stamp = PathStamp;
  float bound = kInfinity;
  Exact = true;
  for (int32_t i = first; i < first + count; ++i) {
    const TPathMemo& memo = memos[TerminalPool[static_cast<size_t>(i)]];
    if (memo.Stamp == stamp) {
      bound = std::min(bound, memo.Value);
    } else {
      Exact = false;
      if (memo.Stamp == (stamp | kForgottenStamp)) bound = std::min(bound, memo.Value);
    }
  }
  return bound;
}

void TNorvaneScheduler_SchedulerInstance::ComputeWeightSelf(int32_t Entry, int32_t Filter, int32_t Person) {
  const auto& entry = ScheduleTree.Schedulable[static_cast<size_t>(Entry)];
  if (entry.NodeType != TNS_ACTIVITY) return;
  EntryWeight[static_cast<size_t>(Entry)] = 0;
  if (Filter != kNoFilter && entry.DevIdx != Filter) return;
  float weight = kInfinity;
  if (RiskCountInTree <= static_cast<int32_t>(TStackSet::Capacity)) {
    // The nearest work of the person that the entry leads to depends on the tree alone: found once,
    // then only the work before it is weighed.
    const auto [first, count] = NearestWork(Entry, Person);
    const TPathMemo* const memos = PathMemo.data();
    const uint32_t stamp = PathStamp;
    for (int32_t i = first; i < first + count; ++i) {
      const int32_t terminal = TerminalPool[static_cast<size_t>(i)];
      // A remembered sum answered here, as PathWorkSumFresh would, spares the call.
      if (const TPathMemo& memo = memos[terminal]; memo.Stamp == stamp) {
        if (memo.Need > TStackSet::Capacity) ThrowTooDeep();
        weight = std::min(weight, memo.Value);
        continue;
      }
      uint32_t need = 0;
      float own = 0;
      weight = std::min(weight, PathWorkSumFresh(terminal, need, own));
    }
  } else {
    for (const int32_t* p = DependentsBegin(Entry); p != DependentsEnd(Entry); ++p) {
      TStackSet stack;
      weight = std::min(weight, DependentWeight(*p, Person, stack));
    }
  }
  EntryWeight[static_cast<size_t>(Entry)] = weight;
}

// The activities of Person that the weight walk from Entry stops at: reachable forward through the
// dependents, not walking past such an activity. With at most 32 risks in the tree the walk's risk
// stack only keeps it from entering a risk twice on one path, and every activity reachable by a
// path that repeats a risk is reachable by one that does not, so plain reachability gives the same
// set. Person -1 stands for the unassigned activities.
std::pair<int32_t, int32_t> TNorvaneScheduler_SchedulerInstance::NearestWorkOf(int32_t Entry, int32_t Person) {
  EnsureNearestWork();
  const auto e = static_cast<size_t>(Entry);
  const bool cached = e < NearestPerson.size();
  if (cached && NearestPerson[e] == Person) return NearestAnswer[e];
  const int64_t key = TerminalKey(Entry, Person);
  size_t slot = TerminalSlotOf(key);
  if (TerminalSlots[slot].Key == key) {
    if (!cached) return {TerminalSlots[slot].Offset, TerminalSlots[slot].Count};
    NearestPerson[e] = Person;
    NearestAnswer[e] = {TerminalSlots[slot].Offset, TerminalSlots[slot].Count};
    return NearestAnswer[e];
  }
  const auto& tree = ScheduleTree;
  if (++ReachStamp == 0) {
    std::fill(ReachMark.begin(), ReachMark.end(), 0U);
    ReachStamp = 1;
  }
  const auto first = static_cast<int32_t>(TerminalPool.size());
  size_t queueEnd = 0;
  EnsureDependentTargets();
  const int32_t* const targets = DependentTargets.data();
  const int32_t* const starts = tree.DependentStart.data();
  const auto visit = [&](int32_t From) {
    // The dependents' targets in the order of their positions, from the dense copy.
    const int32_t* const end = targets + starts[From + 1];
    for (const int32_t* p = targets + starts[From]; p != end; ++p) {
      const int32_t target = *p;
      if (target < 0 || ReachMark[static_cast<size_t>(target)] == ReachStamp) continue;
      ReachMark[static_cast<size_t>(target)] = ReachStamp;
      const auto& entry = tree.Schedulable[static_cast<size_t>(target)];
      if (entry.NodeType == TNS_ACTIVITY && entry.DevIdx == Person) {
        TerminalPool.push_back(target);
      } else {
        ReachQueue[queueEnd++] = target;
      }
    }
  };
  visit(Entry);
  for (size_t next = 0; next < queueEnd; ++next) visit(ReachQueue[next]);
  const int32_t count = static_cast<int32_t>(TerminalPool.size()) - first;
  // Kept at most half full, so that probing stays short.
  if (2 * (TerminalUsedSlots + 1) > TerminalSlots.size()) {
    GrowTerminalSlots();
    slot = TerminalSlotOf(key);
  }
  TerminalSlots[slot] = {key, first, count};
  ++TerminalUsedSlots;
  if (cached) {
    NearestPerson[e] = Person;
    NearestAnswer[e] = {first, count};
  }
  return {first, count};
}

std::vector<int32_t> TNorvaneScheduler_SchedulerInstance::NearestWorkFor(int32_t Entry, int32_t Person) {
  const auto [first, count] = NearestWork(Entry, Person);
  return {TerminalPool.begin() + first, TerminalPool.begin() + first + count};
}

// The slot of Key in the open-addressed table: its own, or the empty one where it belongs. Every
// bit of the key is mixed into the slot: keys that differ only in their person's epoch (the same
// entry and person asked about again after a forgetting) must spread over the whole table, or
// the forgotten slots would gather into long runs that every probe walks.
size_t TNorvaneScheduler_SchedulerInstance::TerminalSlotOf(int64_t Key) const {
  const size_t mask = TerminalSlots.size() - 1;
  uint64_t mixed = static_cast<uint64_t>(Key);
  mixed ^= mixed >> 33;
  mixed *= 0xFF51AFD7ED558CCDULL;
  mixed ^= mixed >> 33;
  mixed *= 0xC4CEB9FE1A85EC53ULL;
  mixed ^= mixed >> 33;
  size_t slot = static_cast<size_t>(mixed) & mask;
  while (TerminalSlots[slot].Key != Key && TerminalSlots[slot].Key != -1) slot = (slot + 1) & mask;
  return slot;
}

// Makes the table again without the forgotten answers, which no key asked for can meet any more
// (their person's epoch has risen since), at twice the size when the answers kept would fill more
// than a quarter of it. Forgotten answers are recognised only where a key's lower half holds entry
// and person alone (ForgetNearestWorkOf raises epochs only then); otherwise every answer is kept.
void TNorvaneScheduler_SchedulerInstance::GrowTerminalSlots() {
  const bool epochsApart =
      TerminalPersons > 0 && static_cast<uint64_t>(ScheduleTree.UsedSchedulables) * TerminalPersons < (uint64_t{1} << 31);
  const auto forgotten = [&](int64_t Key) {
    if (!epochsApart) return false;
    const auto bits = static_cast<uint64_t>(Key);
    const auto person = static_cast<size_t>((bits & 0xFFFFFFFFULL) % TerminalPersons);
    return person >= TerminalEpoch.size() || TerminalEpoch[person] != static_cast<uint32_t>(bits >> 32);
  };
  size_t kept = 0;
  for (const auto& entry : TerminalSlots) {
    if (entry.Key != -1 && !forgotten(entry.Key)) ++kept;
  }
  const size_t size = 4 * (kept + 1) > TerminalSlots.size() ? TerminalSlots.size() * 2 : TerminalSlots.size();
  std::vector<TTerminalSlot> old(size);
  old.swap(TerminalSlots);
  for (const auto& entry : old) {
    if (entry.Key != -1 && !forgotten(entry.Key)) TerminalSlots[TerminalSlotOf(entry.Key)] = entry;
  }
  TerminalUsedSlots = kept;
}

void TNorvaneScheduler_SchedulerInstance::ForgetNearestWorkOf(std::initializer_list<int32_t> Persons) {
  if (TerminalSlots.empty()) return;
  // The epochs must stay apart from the entry and person part of a key, and the forgotten slots
  // are kept only while the pool stays within a few times what one assignment needs.
  const bool keysFit = static_cast<uint64_t>(ScheduleTree.UsedSchedulables) * TerminalPersons < (uint64_t{1} << 31);
  bool inRange = true;
  for (const int32_t person : Persons) inRange = inRange && person >= -1 && static_cast<size_t>(person + 1) < TerminalPersons;
  if (!keysFit || !inRange || TerminalPool.size() > static_cast<size_t>(ScheduleTree.UsedSchedulables) * 16 ||
      TerminalUsedSlots > static_cast<size_t>(ScheduleTree.UsedSchedulables) * 16) {
    ForgetNearestWork();
    return;
  }
  for (const int32_t person : Persons) {
    uint32_t& epoch = TerminalEpoch[static_cast<size_t>(person + 1)];
    if (++epoch >= (uint32_t{1} << 30)) {
      ForgetNearestWork();
      return;
    }
  }
  for (int32_t& person : NearestPerson) {
    for (const int32_t forgotten : Persons) {
      if (person == forgotten) person = std::numeric_limits<int32_t>::min();
    }
  }
}

void TNorvaneScheduler_SchedulerInstance::PrepareNearestWork() {
  const auto& tree = ScheduleTree;
  TerminalPersons = static_cast<size_t>(DevSched->GetDevCount()) + 1;
  TerminalEpoch.assign(TerminalPersons, 0U);
  // Room for two persons per entry before the table grows (a power of two): the arbiter asks about
  // little more than one person per entry, and every worker holds a table of its own.
  size_t slots = 64;
  while (slots < static_cast<size_t>(tree.UsedSchedulables) * 4) slots *= 2;
  TerminalSlots.assign(slots, TTerminalSlot{});
  TerminalUsedSlots = 0;
  TerminalPool.clear();
  TerminalPool.reserve(static_cast<size_t>(tree.UsedSchedulables) * 4);
  ReachMark.assign(static_cast<size_t>(tree.UsedSchedulables), 0U);
  NearestPerson.assign(static_cast<size_t>(tree.UsedSchedulables), std::numeric_limits<int32_t>::min());
  NearestAnswer.assign(static_cast<size_t>(tree.UsedSchedulables), {0, 0});
  ReachQueue.assign(static_cast<size_t>(tree.UsedSchedulables), 0);
  FreshChain.assign(static_cast<size_t>(tree.UsedSchedulables) + 1, 0);
  ReachStamp = 0;
  RiskCountInTree = 0;
  for (int32_t i = 0; i < tree.UsedSchedulables; ++i) {
    if (tree.Schedulable[static_cast<size_t>(i)].NodeType == TNS_RISK) ++RiskCountInTree;
  }
}

float TNorvaneScheduler_SchedulerInstance::DependentWeight(int32_t Position, int32_t Person, TStackSet& Stack) {
  RefreshPathMemo();
  TWalkResult walk;
  return DependentWeightOf(ScheduleTree.Dependency[static_cast<size_t>(Position)].TargetIndex, Person, Stack, walk);
}

namespace {

// The position of Value in the stack (from the bottom), -1 when absent.
int32_t StackLevelOf(const TStackSet& Stack, int32_t Value) {
  for (uint32_t i = Stack.MemberCount; i > 0; --i) {
    if (Stack.StackArray[i - 1] == Value) return static_cast<int32_t>(i - 1);
  }
  return -1;
}

}  // namespace

// The least blocking work before the nearest work of Person that Target leads to (see
// ComputeWeightSelf).
//
// The answer for an entry is remembered for the rest of the arbitration step when it cannot depend
// on the walk that reached it: when no part of its walk was cut short at a risk pushed before the
// entry was entered (Walk.LowestCut below the entry's stack level). Walk.Need keeps how many risks
// the entry's walk pushes at most, so that a remembered answer raises "Too deep DiscRisk nesting"
// exactly where walking again would.
float TNorvaneScheduler_SchedulerInstance::DependentWeightOf(int32_t Target, int32_t Person, TStackSet& Stack,
                                                             TWalkResult& Walk) {
  Walk = {};
  if (Target < 0) return kInfinity;
  if (const int32_t level = StackLevelOf(Stack, Target); level >= 0) {
    Walk.LowestCut = level;
    return kInfinity;
  }
  const auto t = static_cast<size_t>(Target);
  if (WeightStamp[t] == ArbiterStamp) {
    Walk.Need = WeightNeed[t];
    if (Stack.MemberCount + Walk.Need > TStackSet::Capacity) ThrowTooDeep();
    return WeightValue[t];
  }
  const TWalkDepth depth(WalkDepth);
  const int32_t entryLevel = static_cast<int32_t>(Stack.MemberCount);

  const auto& target = ScheduleTree.Schedulable[t];
  float weight = kInfinity;
  TWalkResult below;
  const auto walk = [&](TNorvaneScheduler_DiskRiskPath Path) {
    for (const int32_t* p = DependentsBegin(Target); p != DependentsEnd(Target); ++p) {
      if (!OnPath(Target, *p, Path)) continue;
      TWalkResult child;
      weight = std::min(weight, DependentWeightOf(ScheduleTree.Dependency[static_cast<size_t>(*p)].TargetIndex, Person,
                                                  Stack, child));
      below.Need = std::max(below.Need, child.Need);
      below.LowestCut = std::min(below.LowestCut, child.LowestCut);
    }
  };
  if (target.NodeType == TNS_ACTIVITY && target.DevIdx == Person) {
    uint32_t need = 0;
    float own = 0;
    weight = PathWorkSumFresh(Target, need, own);
  } else if (target.NodeType == TNS_RISK) {
    if (!Stack.Push(Target)) ThrowTooDeep();
    walk(TNS_PATH_SUCCESS);
    walk(TNS_PATH_FAIL);
    Stack.Pop();
    below.Need = static_cast<uint8_t>(std::min<int32_t>(below.Need + 1, TStackSet::Capacity + 1));
  } else {
    walk(TNS_PATH_ALL);
  }
  Walk.Need = below.Need;
  if (below.LowestCut >= entryLevel) {
    WeightStamp[t] = ArbiterStamp;
    WeightValue[t] = weight;
    WeightNeed[t] = below.Need;
  } else {
    Walk.LowestCut = below.LowestCut;
  }
  return weight;
}

float TNorvaneScheduler_SchedulerInstance::PathWorkSum(int32_t Entry, TStackSet& Stack) {
  RefreshPathMemo();
  TWalkResult walk;
  return PathWorkSumOf(Entry, Stack, walk);
}

// The blocking work still standing before Entry: over its blocking dependencies, the work before
// each source plus the source's own unplaced expected work (activities). Remembered as in
// DependentWeightOf.
float TNorvaneScheduler_SchedulerInstance::PathWorkSumOf(int32_t Entry, TStackSet& Stack, TWalkResult& Walk) {
  Walk = {};
  if (Stack.MemberCount > 0) {
    if (const int32_t level = StackLevelOf(Stack, Entry); level >= 0) {
      Walk.LowestCut = level;
      return 0;
    }
  }
  const auto e = static_cast<size_t>(Entry);
  if (const TPathMemo& memo = PathMemo[e]; memo.Stamp == PathStamp) {
    Walk.Need = static_cast<uint8_t>(memo.Need);
    if (Stack.MemberCount + Walk.Need > TStackSet::Capacity) ThrowTooDeep();
    return memo.Value;
  }
  const TWalkDepth depth(WalkDepth);
  const int32_t entryLevel = static_cast<int32_t>(Stack.MemberCount);

  const auto& tree = ScheduleTree;
  const auto& entry = tree.Schedulable[e];
  const bool risk = entry.NodeType == TNS_RISK;
  float sum = 0;
  TWalkResult below;
  bool pushed = false;
  const int32_t blockEnd = entry.DependencyIndex + entry.DependencyCount;
  // The sum reads the state of the entry and of every source of its block.
  TPathMemo* const memos = PathMemo.data();
  memos[e].Forgotten = 0;
  const TNorvaneScheduler_Schedulable* const entries = tree.Schedulable.data();
  for (int32_t p = std::max(entry.DependencyIndex, 0); p < blockEnd; ++p) {
    const auto& dependency = tree.Dependency[static_cast<size_t>(p)];
    const int32_t source = dependency.SourceIndex;
    // Everything read of the source before its marker is cleared (a byte store), so that nothing
    // needs to be read twice.
    const bool blocks = DependencyBlocks(tree, dependency);
    if (source < 0) continue;  // never blocks
    memos[source].Forgotten = 0;
    if (!blocks) continue;
    const float own = OwnUnplacedWork(entries[source]);
    TWalkResult child;
    float before;
    if (risk) {
      if (!Stack.Push(Entry)) ThrowTooDeep();
      pushed = true;
      before = PathWorkSumOf(source, Stack, child);
      Stack.Pop();
    } else {
      before = PathWorkSumOf(source, Stack, child);
    }
    below.Need = std::max(below.Need, child.Need);
    below.LowestCut = std::min(below.LowestCut, child.LowestCut);
    sum += before + own;
  }
  if (pushed) below.Need = static_cast<uint8_t>(std::min<int32_t>(below.Need + 1, TStackSet::Capacity + 1));
  Walk.Need = below.Need;
  if (below.LowestCut >= entryLevel) {
    memos[e].Stamp = PathStamp;
    memos[e].Value = sum;
    memos[e].Own = OwnUnplacedWork(entry);
    memos[e].Need = below.Need;
  } else {
    Walk.LowestCut = below.LowestCut;
  }
  return sum;
}

// PathWorkSumOf on a fresh (empty) stack, without the stack bookkeeping: nothing can be cut short
// at a level below an entry entered on an empty stack, so every answer is remembered, and only the
// most risks pushed below (Need) is passed up. Risks, which push themselves, take the general walk.
// Visits, remembers, clears, raises and adds exactly as PathWorkSumOf does. Own: the entry's own
// unplaced expected work, which its dependents add to the sum.
//
// What a change forgets is mostly a chain of entries that each wait for one other entry only: such
// a chain is walked down in a loop and summed back up (the sum of one blocking dependency is 0 plus
// the source's sum and own work, as the general walk adds it); an entry with more dependencies
// takes PathWorkSumFreshBlock.
float TNorvaneScheduler_SchedulerInstance::PathWorkSumFresh(int32_t Entry, uint32_t& Need, float& Own) {
  TPathMemo* const memos = PathMemo.data();
  const uint32_t stamp = PathStamp;
  if (const TPathMemo& memo = memos[Entry]; memo.Stamp == stamp) {
    Need = memo.Need;
    if (Need > TStackSet::Capacity) ThrowTooDeep();
    Own = memo.Own;
    return memo.Value;
  }
  const auto& tree = ScheduleTree;
  const TNorvaneScheduler_Schedulable* const entries = tree.Schedulable.data();
  if (entries[Entry].NodeType == TNS_RISK) {
    Own = 0;
    return PathWorkSumFreshRisk(Entry, Need);
  }
  TBlockMemo* const blocks = BlockMemo.data();
  // Depth and chain room as the walks around this one left them, however it ends.
  struct TRestore {
    int32_t& Depth;
    size_t& ChainUsed;
    const int32_t SavedDepth;
    const size_t SavedChainUsed;
    ~TRestore() {
      Depth = SavedDepth;
      ChainUsed = SavedChainUsed;
    }
  } const restore{WalkDepth, FreshChainUsed, WalkDepth, FreshChainUsed};
  const size_t chainUsed = std::min(FreshChainUsed, FreshChain.size());
  int32_t* const chain = FreshChain.data() + chainUsed;
  const size_t chainRoom = FreshChain.size() - chainUsed;
  const int32_t baseDepth = WalkDepth;
  // Down: Node is an entry without a remembered sum (not a risk), at depth baseDepth + 1 + n.
  size_t n = 0;
  int32_t node = Entry;
  float sum = 0;
  uint32_t need = 0;
  if (baseDepth + 1 > kMaxWalkDepth) throw std::runtime_error("Scheduler: dependency walk too deep");
  for (;;) {
    const auto& entry = entries[node];
    const int32_t p = entry.DependencyIndex;
    if (entry.DependencyCount != 1 || p < 0 || blocks[p].Source < 0 || n + 1 >= chainRoom) {
      WalkDepth = baseDepth + static_cast<int32_t>(n);
      FreshChainUsed = chainUsed + n;
      float own = 0;
      sum = PathWorkSumFreshBlock(node, need, own);
      WalkDepth = baseDepth;
      FreshChainUsed = chainUsed;
      break;
    }
    TBlockMemo& block = blocks[p];
    const int32_t source = block.Source;
    memos[node].Forgotten = 0;
    TPathMemo& sourceMemo = memos[source];
    sourceMemo.Forgotten = 0;
    if (block.Stamp != stamp) {
      block.Blocks = DependencyBlocks(tree, tree.Dependency[static_cast<size_t>(p)]) ? 1 : 0;
      block.Stamp = stamp;
    }
    if (block.Blocks == 0) {
      sum = 0;
      need = 0;
    } else if (sourceMemo.Stamp == stamp) {
      need = sourceMemo.Need;
      if (need > TStackSet::Capacity) ThrowTooDeep();
      sum = 0.0F + (sourceMemo.Value + sourceMemo.Own);
    } else if (entries[source].NodeType == TNS_RISK) {
      WalkDepth = baseDepth + 1 + static_cast<int32_t>(n);
      const float before = PathWorkSumFreshRisk(source, need);
      WalkDepth = baseDepth;
      sum = 0.0F + (before + 0.0F);
    } else {
      if (baseDepth + 2 + static_cast<int32_t>(n) > kMaxWalkDepth) {
        throw std::runtime_error("Scheduler: dependency walk too deep");
      }
      chain[n++] = node;
      node = source;
      continue;
    }
    // Node's sum is known without walking further.
    TPathMemo& memo = memos[node];
    memo.Stamp = stamp;
    memo.Value = sum;
    memo.Own = OwnUnplacedWork(entry);
    memo.Need = static_cast<uint16_t>(need);
    break;
  }
  // Up: each entry of the chain waits on the one below it, whose dependency blocks.
  float own = memos[node].Own;
  while (n > 0) {
    node = chain[--n];
    const auto& entry = entries[node];
    sum = 0.0F + (sum + own);
    own = OwnUnplacedWork(entry);
    TPathMemo& memo = memos[node];
    memo.Stamp = stamp;
    memo.Value = sum;
    memo.Own = own;
    memo.Need = static_cast<uint16_t>(need);
  }
  Need = need;
  Own = own;
  return sum;
}

// PathWorkSumFresh for an entry (not a risk, no remembered sum) over its whole block of dependencies.
float TNorvaneScheduler_SchedulerInstance::PathWorkSumFreshBlock(int32_t Entry, uint32_t& Need, float& Own) {
  const auto e = static_cast<size_t>(Entry);
  TPathMemo* const memos = PathMemo.data();
  const uint32_t stamp = PathStamp;
  const auto& tree = ScheduleTree;
  const auto& entry = tree.Schedulable[e];
  const TWalkDepth depth(WalkDepth);
  TBlockMemo* const blocks = BlockMemo.data();
  float sum = 0;
  uint32_t need = 0;
  const int32_t blockEnd = entry.DependencyIndex + entry.DependencyCount;
  memos[e].Forgotten = 0;
  for (int32_t p = std::max(entry.DependencyIndex, 0); p < blockEnd; ++p) {
    TBlockMemo& block = blocks[p];
    const int32_t source = block.Source;
    if (source < 0) continue;  // never blocks
    TPathMemo& sourceMemo = memos[source];
    sourceMemo.Forgotten = 0;
    if (block.Stamp != stamp) {
      block.Blocks = DependencyBlocks(tree, tree.Dependency[static_cast<size_t>(p)]) ? 1 : 0;
      block.Stamp = stamp;
    }
    if (block.Blocks == 0) continue;
    uint32_t childNeed;
    float own;
    float before;
    // A remembered source answers here, as the call would.
    if (sourceMemo.Stamp == stamp) {
      childNeed = sourceMemo.Need;
      if (childNeed > TStackSet::Capacity) ThrowTooDeep();
      own = sourceMemo.Own;
      before = sourceMemo.Value;
    } else {
      before = PathWorkSumFresh(source, childNeed, own);
    }
    need = std::max(need, childNeed);
    sum += before + own;
  }
  const float own = OwnUnplacedWork(entry);
  Need = need;
  Own = own;
  TPathMemo& memo = memos[e];
  memo.Stamp = stamp;
  memo.Value = sum;
  memo.Own = own;
  memo.Need = static_cast<uint16_t>(need);
  return sum;
}

// A risk's sum on a fresh stack: the general walk, which pushes the risk.
float TNorvaneScheduler_SchedulerInstance::PathWorkSumFreshRisk(int32_t Entry, uint32_t& Need) {
  TStackSet fresh;
  TWalkResult walk;
  const float sum = PathWorkSumOf(Entry, fresh, walk);
  Need = walk.Need;
  return sum;
}

// --- Placing work ---

float TNorvaneScheduler_SchedulerInstance::GetWorkChunk(int32_t Entry) const {
  const auto& tree = ScheduleTree;
  const auto& entry = tree.Schedulable[static_cast<size_t>(Entry)];
  const float remaining = Remaining(Entry);
  float chunk = remaining;
  if (entry.NodeType != TNS_ACTIVITY) return chunk;
  // Only offsets of some hours cut the work (every test below needs one).
  if (const auto e = static_cast<size_t>(Entry);
      tree.DependentsValid && e < ChunkedByOffset.size() && ChunkedByOffset[e] == 0) {
    return chunk;
  }
  const float done = entry.TimeScheduled + tree.Schedulable_Time[static_cast<size_t>(Entry)].TimeAlreadyDone;
  for (int32_t p = entry.DependencyIndex; p >= 0 && p < entry.DependencyIndex + entry.DependencyCount; ++p) {
    const auto& dependency = tree.Dependency[static_cast<size_t>(p)];
    if (dependency.TargetOffset <= 0) continue;
    if (dependency.TargetDependencyType == DEPENDENCY_ACT_START && dependency.TargetOffset > done) {
      chunk = std::min(chunk, dependency.TargetOffset - done);
    } else if (dependency.TargetDependencyType == DEPENDENCY_ACT_COMPLETE && remaining > dependency.TargetOffset) {
      chunk = std::min(chunk, remaining - dependency.TargetOffset);
    }
  }
  for (const int32_t* p = DependentsBegin(Entry); p != DependentsEnd(Entry); ++p) {
    const auto& dependency = tree.Dependency[static_cast<size_t>(*p)];
    if (dependency.SourceOffset <= 0) continue;
    if (dependency.SourceDependencyType == DEPENDENCY_ACT_START && dependency.SourceOffset > done) {
      chunk = std::min(chunk, dependency.SourceOffset - done);
    } else if (dependency.SourceDependencyType == DEPENDENCY_ACT_COMPLETE && dependency.SourceOffset < remaining) {
      chunk = std::min(chunk, remaining - dependency.SourceOffset);
    }
  }
  return chunk;
}

int32_t TNorvaneScheduler_SchedulerInstance::EarliestStartDay(int32_t Entry) const {
  const auto& tree = ScheduleTree;
  const auto& entry = tree.Schedulable[static_cast<size_t>(Entry)];
  // -1: no dependency has given a day yet, so that a source done on day 0 still costs a hand-over.
  int32_t day = -1;
  // Whether the day so far came from the activity's own person, without a hand-over.
  bool ownPersonDay = false;
  for (int32_t p = entry.DependencyIndex; p >= 0 && p < entry.DependencyIndex + entry.DependencyCount; ++p) {
    const auto& dependency = tree.Dependency[static_cast<size_t>(p)];
    const int32_t possible = tree.Dependency_PossibleStartDay[static_cast<size_t>(p)];
    if (dependency.SourceIndex < 0 || possible < 0) continue;
    // Work that the target's own offset allows waits for no day of the source.
    if (entry.NodeType == TNS_ACTIVITY && TargetSideLetsWork(tree, dependency)) continue;
    // A hand-over between people, or from a milestone, risk or external activity, costs a day; the
    // same person continues on the same day.
    const bool handOver = entry.NodeType == TNS_EXTERNAL ||
                          (entry.NodeType == TNS_ACTIVITY &&
                           tree.Schedulable[static_cast<size_t>(dependency.SourceIndex)].DevIdx != entry.DevIdx);
    // When the person's own work gave this day first, the person goes on that day, even though
    // another source is also done on it.
    if (handOver && ownPersonDay && possible == day) continue;
    const int32_t candidate = possible + (handOver ? 1 : 0);
    if (candidate <= day) continue;
    day = candidate;
    ownPersonDay = !handOver;
  }
  return std::max(day, 0);
}

void TNorvaneScheduler_SchedulerInstance::UpdatePossibleStartDays(int32_t Entry, int32_t Day) {
  auto& tree = ScheduleTree;
  const auto e = static_cast<size_t>(Entry);
  const auto& entry = tree.Schedulable[e];
  const bool open = entry.DayCompleted < 0;
  const float remaining = Remaining(Entry);
  // The work done so far counts only while the entry is open (read only then: the array is apart
  // from the entry).
  const float done = open ? entry.TimeScheduled + tree.Schedulable_Time[e].TimeAlreadyDone : 0.0F;
  for (const int32_t* p = DependentsBegin(Entry); p != DependentsEnd(Entry); ++p) {
    const auto& dependency = tree.Dependency[static_cast<size_t>(*p)];
    int32_t& possible = tree.Dependency_PossibleStartDay[static_cast<size_t>(*p)];
    const TNorvaneDependencyType type = dependency.SourceDependencyType;
    if (open) {
      if (type == DEPENDENCY_RISKFAILED) {
        if (possible < 0) possible = tree.Schedulable_RiskDayResolved[e];
      } else if (type == DEPENDENCY_ACT_START) {
        // The target goes on from the day after the piece that meets the condition: the piece that
        // reaches an offset (the next one frees the target), or without an offset the source's
        // first piece, which need not come first in calendar order.
        const bool met = dependency.SourceOffset > 0 ? done >= dependency.SourceOffset : done > dependency.SourceOffset;
        if (met && (possible == -1 || possible > Day)) possible = Day + 1;
      } else if (type == DEPENDENCY_ACT_COMPLETE) {
        if (dependency.SourceOffset > 0 && dependency.SourceOffset >= remaining &&
            (possible == -1 || possible > Day)) {
          possible = Day + 1;
        }
      }
      continue;
    }
    if (possible >= 0) continue;
    // Work the target's offset allows does not wait for this day (EarliestStartDay), so the day
    // holds for the rest of the target's work.
    if (type == DEPENDENCY_ACT_COMPLETE && entry.TimeToSchedule - dependency.SourceOffset >= entry.TimeScheduled) {
      possible = Day;
    } else if (type == DEPENDENCY_ACT_START && dependency.SourceOffset <= entry.TimeScheduled) {
      possible = Day;
    } else if (type != DEPENDENCY_RISKFAILED) {
      possible = entry.DayCompleted;
    }
  }
  if (!open) return;
  for (int32_t p = entry.DependencyIndex; p >= 0 && p < entry.DependencyIndex + entry.DependencyCount; ++p) {
    const auto& dependency = tree.Dependency[static_cast<size_t>(p)];
    int32_t& possible = tree.Dependency_PossibleStartDay[static_cast<size_t>(p)];
    const int32_t source = dependency.SourceIndex;
    if (source < 0) {
      possible = 0;
      continue;
    }
    // An open source has no day to give yet: the day it gives when done (or when its offset is
    // reached) stays.
    const int32_t sourceDay = tree.Schedulable[static_cast<size_t>(source)].DayCompleted;
    if (sourceDay < 0) continue;
    if (dependency.TargetDependencyType == DEPENDENCY_ACT_START && dependency.TargetOffset <= done) {
      possible = sourceDay;
    } else if (dependency.TargetDependencyType == DEPENDENCY_ACT_COMPLETE && remaining <= dependency.TargetOffset) {
      possible = sourceDay;
    }
  }
}

bool TNorvaneScheduler_SchedulerInstance::ScheduleNode(int32_t Entry) {
  auto& tree = ScheduleTree;
  const auto e = static_cast<size_t>(Entry);
  if (tree.Schedulable[e].DayCompleted >= 1) return true;
  NoteChanged(Entry);
  switch (tree.Schedulable[e].NodeType) {
    case TNS_ACTIVITY: {
      const float chunk = GetWorkChunk(Entry);
      auto& entry = tree.Schedulable[e];
      // A later chunk goes on from the activity's last day of work.
      const int32_t lastWorkDay = entry.LastWorkDay;
      const int32_t start = std::max(EarliestStartDay(Entry), lastWorkDay);
      float hoursOnDay = start == lastWorkDay ? tree.Schedulable_HoursOnLastWorkDay[e] : 0.0F;
      const int32_t day = DevSched->Schedule(chunk, start, entry.DevIdx,
                                             DevSched->StoreFuture ? tree.Schedulable_Facts[e].ActId : 0, hoursOnDay);
      if (day < 0) return false;
      if (chunk > 0) {
        entry.LastWorkDay = static_cast<int16_t>(day);
        tree.Schedulable_HoursOnLastWorkDay[e] = hoursOnDay;
      }
      entry.TimeScheduled += chunk;
      if (entry.TimeToSchedule <= entry.TimeScheduled) {
        entry.DayCompleted = day;
        tree.DevTotalWork[static_cast<size_t>(entry.DevIdx)] -= entry.ExpectedTime;
        // Another person's total going down leaves the busiest person as it was.
        if (entry.DevIdx == BusiestCached || !(entry.ExpectedTime >= 0)) BusiestValid = false;
      }
      UpdatePossibleStartDays(Entry, day);
      return true;
    }
    case TNS_EXTERNAL: {
      auto& entry = tree.Schedulable[e];
      int32_t start = 0;
      int32_t day;
      if (entry.TimeToSchedule >= 0) {
        start = EarliestStartDay(Entry);
        day = DevSched->WhenWouldItBeDoneUnassigned(Remaining(Entry), start);
      } else {
        day = static_cast<int32_t>(std::nearbyint(-entry.TimeToSchedule));
      }
      entry.DayCompleted = day;
      if (day < 0) return false;
      UpdatePossibleStartDays(Entry, day);
      if (DevSched->StoreFuture) {
        WriteRowValue(Entry, TExpectedRowWrite::kSimStartDate, StartDate + start);
        WriteRowValue(Entry, TExpectedRowWrite::kSimReadyDate, StartDate + day);
      }
      return true;
    }
    case TNS_MILESTONE: {
      const int32_t day = EarliestStartDay(Entry);
      tree.Schedulable[e].DayCompleted = day;
      UpdatePossibleStartDays(Entry, -1);
      if (DevSched->StoreFuture) WriteRowValue(Entry, TExpectedRowWrite::kDateDoneSim, StartDate + day);
      return true;
    }
    case TNS_RISK: {
      const int32_t day = EarliestStartDay(Entry);
      if (tree.Schedulable_RiskDayResolved[e] < 0) {
        tree.Schedulable_RiskDayResolved[e] = day;
        if (DevSched->StoreFuture) WriteRowValue(Entry, TExpectedRowWrite::kSimResultDate, StartDate + day);
      }
      if (tree.Schedulable_RiskFailed[e] != 0) {
        // A failed risk stays failed (and open) only while all the work that resolves it blocks.
        const auto& entry = tree.Schedulable[e];
        bool allBlocking = false;
        for (int32_t p = entry.DependencyIndex; p >= 0 && p < entry.DependencyIndex + entry.DependencyCount; ++p) {
          if (tree.Dependency[static_cast<size_t>(p)].TargetDependencyType != DEPENDENCY_RISKRESOLVED) continue;
          if (!IsDependencyBlocking(p)) {
            allBlocking = false;
            break;
          }
          allBlocking = true;
        }
        tree.Schedulable_RiskFailed[e] = allBlocking ? 1 : 0;
      }
      if (tree.Schedulable_RiskFailed[e] == 0) {
        tree.Schedulable[e].DayCompleted = day;
        if (DevSched->StoreFuture) WriteRowValue(Entry, TExpectedRowWrite::kSimResolvedDate, StartDate + day);
      }
      UpdatePossibleStartDays(Entry, -1);
      return true;
    }
    case TNS_STARTPOINT:
      UpdatePossibleStartDays(Entry, -1);
      return true;
    default:
      return true;
  }
}

void TNorvaneScheduler_SchedulerInstance::FreeReadyDependents(int32_t Entry) {
  const auto& tree = ScheduleTree;
  // Whether the entry is a failed risk: read only for the dependencies on a risk's outcome.
  const auto failed = [&] { return tree.Schedulable_RiskFailed[static_cast<size_t>(Entry)] != 0; };
  for (const int32_t* p = DependentsBegin(Entry); p != DependentsEnd(Entry); ++p) {
    const auto& dependency = tree.Dependency[static_cast<size_t>(*p)];
    const int32_t target = dependency.TargetIndex;
    if (target < 0 || EntryMark[static_cast<size_t>(target)] != CurrentMark) continue;
    if (!CanBecomeFree(target)) continue;
    if (dependency.SourceDependencyType == DEPENDENCY_RISKFAILED && !failed()) continue;
    if (dependency.SourceDependencyType == DEPENDENCY_RISKRESOLVED && failed()) continue;
    AddFreeNode(target);
  }
}

void TNorvaneScheduler_SchedulerInstance::SetError(int32_t Entry, bool InSimulation, int32_t Kind) {
  int32_t& code = ScheduleTree.Schedulable_Errors[static_cast<size_t>(Entry)];
  if (!InSimulation) {
    code = Kind == 1 ? -2 : -1;
  } else if (code >= 0) {
    ++code;
  }
}

void TNorvaneScheduler_SchedulerInstance::StoreIterationDays(int32_t SimIndex) {
  const auto& tree = ScheduleTree;
  if (SimIndex < 0) return;
  if (WorkerPassColumns > 0) {
    if (SimIndex >= WorkerPassColumns || !WorkerDayCounts) return;
    const int32_t entries = std::min(tree.UsedSchedulables, WorkerDayCounts->EntryCount());
    if (entries != WorkerDayCounts->EntryCount()) {
      for (int32_t i = 0; i < entries; ++i) WorkerDayCounts->Add(i, tree.Schedulable[static_cast<size_t>(i)].DayCompleted);
      return;
    }
    // The pass's days go to a row of their own; the rows are counted a batch at a time.
    const auto stride = static_cast<size_t>(entries);
    if (WorkerPassDays.size() < stride * kBufferedWorkerPasses) WorkerPassDays.resize(stride * kBufferedWorkerPasses);
    int32_t* const row = WorkerPassDays.data() + stride * static_cast<size_t>(WorkerBufferedPasses);
    for (int32_t i = 0; i < entries; ++i) row[i] = tree.Schedulable[static_cast<size_t>(i)].DayCompleted;
    if (++WorkerBufferedPasses == kBufferedWorkerPasses) FlushWorkerPassDays();
    return;
  }
  if (static_cast<int32_t>(NodeMCDoneDates.size()) < tree.UsedSchedulables) return;
  for (int32_t i = 0; i < tree.UsedSchedulables; ++i) {
    auto& row = NodeMCDoneDates[static_cast<size_t>(i)];
    if (SimIndex < static_cast<int32_t>(row.size())) row[static_cast<size_t>(SimIndex)] = tree.Schedulable[static_cast<size_t>(i)].DayCompleted;
  }
  SortedColumns = std::min(SortedColumns, SimIndex);
}

void TNorvaneScheduler_SchedulerInstance::FlushWorkerPassDays() {
  const int32_t passes = WorkerBufferedPasses;
  WorkerBufferedPasses = 0;
  if (passes > 0 && WorkerDayCounts) {
    WorkerDayCounts->AddPasses(WorkerPassDays.data(), passes, static_cast<size_t>(WorkerDayCounts->EntryCount()));
  }
}

// Room in the future entries for the pieces the pass will likely place, so that a pass that
// records them does not grow the array piece by piece: at least one piece per full day of each
// activity's work (no more days than the plan has), and one more for a partly used first or last
// day. Only a hint: a plan of absurd estimates reserves no more than kMaxReservedPieces.
void TNorvaneScheduler_SchedulerInstance::ReserveFutureEntries() {
  constexpr size_t kMaxReservedPieces = size_t{1} << 20;
  const auto& tree = ScheduleTree;
  float fullDay = 0;
  for (const float hours : DevSched->GetBaseSchedule()) fullDay = std::max(fullDay, hours);
  if (!(fullDay > 0)) return;
  const auto days = static_cast<float>(DevSched->GetScheduleLength());
  size_t pieces = 0;
  for (int32_t i = 0; i < tree.UsedSchedulables && pieces < kMaxReservedPieces; ++i) {
    const auto& entry = tree.Schedulable[static_cast<size_t>(i)];
    if (entry.NodeType != TNS_ACTIVITY || !(entry.TimeToSchedule > 0)) continue;
    pieces += static_cast<size_t>(std::min(entry.TimeToSchedule / fullDay, days)) + 2;
  }
  DevSched->Future.reserve(DevSched->Future.size() + std::min(pieces, kMaxReservedPieces));
}

// --- The marking walk and the pass ---

int32_t TNorvaneScheduler_SchedulerInstance::FindMarkSumAndAddFreeNodesFor(int32_t Entry) {
  auto& tree = ScheduleTree;
  const auto e = static_cast<size_t>(Entry);
  if (EntryMark[e] == CurrentMark) return 0;
  EntryMark[e] = CurrentMark;
  const auto& entry = tree.Schedulable[e];
  if (entry.NodeType == TNS_ACTIVITY && entry.DevIdx >= 0) {
    tree.DevTotalWork[static_cast<size_t>(entry.DevIdx)] += entry.ExpectedTime;
    ActivePersonsValid = false;
    BusiestValid = false;
  }
  const int32_t first = entry.DependencyIndex;
  const int32_t last = entry.DependencyIndex + entry.DependencyCount;
  int32_t added = 0;
  // Recurses into the unsatisfied dependencies of one target type (every type: Any); true when none
  // of them blocks. Blocking is tested only while the earlier ones permitted.
  const auto walk = [&](bool Any, TNorvaneDependencyType Type) {
    bool free = true;
    for (int32_t p = first; p >= 0 && p < last; ++p) {
      const auto& dependency = tree.Dependency[static_cast<size_t>(p)];
      if (!Any && dependency.TargetDependencyType != Type) continue;
      if (DependencySatisfied(tree, dependency, tree.Dependency_PossibleStartDay[static_cast<size_t>(p)])) continue;
      added += FindMarkSumAndAddFreeNodesFor(dependency.SourceIndex);
      if (free && DependencyBlocks(tree, dependency)) free = false;
    }
    return free;
  };
  if (entry.NodeType == TNS_RISK) {
    if (tree.Schedulable_RiskDayResolved[e] < 0) {
      if (walk(false, DEPENDENCY_RISK) && AddFreeNode(Entry)) ++added;
      walk(false, DEPENDENCY_RISKRESOLVED);
    } else if (walk(false, DEPENDENCY_RISKRESOLVED) && AddFreeNode(Entry)) {
      ++added;
    }
  } else if (walk(true, DEPENDENCY_NONE) && AddFreeNode(Entry)) {
    ++added;
  }
  return added;
}

bool TNorvaneScheduler_SchedulerInstance::ScheduleAll(int32_t SimIndex) {
  BeginPass();
  const bool inSimulation = SimIndex >= 0;
  const bool ok = SchedulePrioPoints(0, PrioPointCount, inSimulation);
  // The days of a pass are final after its last priority point: stored once.
  if (inSimulation && PrioPointCount > 0) StoreIterationDays(SimIndex);
  return ok;
}

void TNorvaneScheduler_SchedulerInstance::BeginPass() {
  auto& tree = ScheduleTree;
  if (!tree.DependentsValid) PrepareForPasses();
  if (static_cast<int32_t>(FreeSlotOf.size()) < tree.UsedSchedulables ||
      static_cast<int32_t>(FreeActivitiesPerDev.size()) != DevSched->GetDevCount() ||
      static_cast<int32_t>(tree.DevTotalWork.size()) != DevSched->GetDevCount()) {
    PrepareForPasses();
  }
  EnsureNearestWork();
  EnsureDependentTargets();
  // A pass starts with an empty free-node set, whatever an earlier pass (or one that raised) left.
  ClearFreeNodes();
  // Every entry's work starts afresh; the duration setters usually did that already, in their sweep.
  if (WorkDaysResetFor != tree.UsedSchedulables) {
    for (int32_t i = 0; i < tree.UsedSchedulables; ++i) {
      auto& entry = tree.Schedulable[static_cast<size_t>(i)];
      entry.LastWorkDay = -1;
    }
  }
  WorkDaysResetFor = 0;
  ResetPossibleStartDays();
  if (DevSched->StoreFuture) ReserveFutureEntries();
}

bool TNorvaneScheduler_SchedulerInstance::SchedulePrioPoints(int32_t First, int32_t End, bool InSimulation) {
  auto& tree = ScheduleTree;
  const bool inSimulation = InSimulation;
  bool ok = true;
  for (int32_t i = std::max(First, 0); i < std::min(End, PrioPointCount); ++i) {
    const int32_t milestone = PrioPoints[static_cast<size_t>(i)].SchedulableIndex;
    if (milestone < 0) continue;
    auto& point = tree.Schedulable[static_cast<size_t>(milestone)];
    ClearFreeNodes();
    ClearDevTotalWork();
    ++CurrentMark;
    FindMarkSumAndAddFreeNodesFor(milestone);
    const auto failPoint = [&](int32_t Entry, int32_t Kind) {
      SetError(Entry, inSimulation, Kind);
      point.DayCompleted = kNorvaneScheduler_FailedDay;
      NoteChanged(milestone);
      SetError(milestone, inSimulation, Kind);
      ok = false;
    };
    while (point.DayCompleted == -1) {
      for (int32_t r = NextFreeNonActivity(); r >= 0; r = NextFreeNonActivity()) {
        if (!ScheduleNode(r)) {
          failPoint(r, 0);
          break;
        }
        RemoveFreeNode(r);
        FreeReadyDependents(r);
      }
      // Reached (or failed) with that: no more work is placed for it, and nothing placed after it
      // can fail it any more.
      if (point.DayCompleted != -1) break;
      const int32_t chosen = ChooseNextActivity();
      if (chosen < 0) {
        if (point.DayCompleted < 0) throw std::runtime_error("INTERNAL ERROR: No Free Node");
        break;
      }
      if (tree.Schedulable[static_cast<size_t>(chosen)].DevIdx < 0) {
        failPoint(chosen, 1);
        continue;
      }
      if (!ScheduleNode(chosen)) {
        failPoint(chosen, 0);
      } else if (IsDone(chosen)) {
        RemoveFreeNode(chosen);
        FreeReadyDependents(chosen);
      } else if (!CanBecomeFree(chosen)) {
        // Its target offset is used up: it waits again until its source frees it.
        RemoveFreeNode(chosen);
      }
    }
  }
  return ok;
}

}  // namespace quillon
