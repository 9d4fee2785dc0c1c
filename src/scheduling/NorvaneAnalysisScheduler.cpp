/*
 * Runs Monte Carlo passes over a prepared schedule tree and turns the recorded completion days
 * into work-day means, ranges and sums of work. Preparation selects the prio points, flattens ids
 * into arrays and builds the work-day table; a clone copies that state, so it has to be in place
 * before cloning. Each loop then draws random work, resets DevSched, runs a pass and records the
 * milestone days in one column, and the result methods read those columns afterwards. A clone
 * holds on to the job counter of its source and leaves its loop once the counter has moved on.
 */
#include "scheduling/NorvaneAnalysisScheduler.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneAnalysisMath.h"
#include "scheduling/NorvaneHypoExpDistRandom.h"

namespace quillon {

namespace {

// The clock's local date-time in milliseconds: the seed of a run's generator.
uint64_t ClockSeed() { return static_cast<uint64_t>(std::trunc(Now() * 86400000.0)); }

// Decides which entries get a full row of recorded days and which ones FindSchedulableArrayIndex
// accepts, so both sides agree on what has results.
bool IsMilestoneEntry(TNorvaneScheduler_SchedulableTypes Type) {
  return Type == TNS_MILESTONE || Type == TNS_STARTPOINT;
}

}  // namespace

// --- Lifecycle ---

TNorvaneAnalysisScheduler_SchedulerInstance::TNorvaneAnalysisScheduler_SchedulerInstance(
    std::shared_ptr<INorvaneModelStore> DR, std::shared_ptr<INorvanePTNode> TreeRoot, TDateTime StartDate)
    : TNorvaneScheduler_SchedulerInstance(std::move(DR), std::move(TreeRoot), StartDate),
      PRNGenerator(std::make_unique<TNorvanePRNGenerator>(ClockSeed())) {}

// A clone is built on an empty base (no store, no tree: nothing is read from the registry or written
// to the tree on the cloning thread) and then given copies of the source's prepared state.
TNorvaneAnalysisScheduler_SchedulerInstance::TNorvaneAnalysisScheduler_SchedulerInstance(
    const TNorvaneAnalysisScheduler_SchedulerInstance& Source, TCloneTag)
    : TNorvaneScheduler_SchedulerInstance(nullptr, nullptr, Source.StartDate) {
  DR = Source.DR;
  NPTreeRoot = Source.NPTreeRoot;
  CurrentMark = Source.CurrentMark;
  // Every run of an analysis works on clones under the same conditions: whole days from day 0.
  LostFirstDay = 0;
  // The clone gets its own object because the lines below, and later the loops, change it.
  DevSched = std::make_unique<TDevSchedInstance>(*Source.DevSched);
  DevSched->AdjustDevSchedulesFirstDay(0);
  DevSched->StoreFuture = false;
  DevSched->Future.clear();
  DevSched->ResetDevSchedules();
  ScheduleTree = Source.ScheduleTree;
  PrioPoints = Source.PrioPoints;
  PrioPointCount = Source.PrioPointCount;
  PrepareForPasses();
  DateIndexToWorkDayCountLookup = Source.DateIndexToWorkDayCountLookup;
  Schedulable_ItemId = Source.Schedulable_ItemId;
  Schedulable_PrjId = Source.Schedulable_PrjId;
  Schedulable_WorkTypeId = Source.Schedulable_WorkTypeId;
  MCPassCount = Source.MCPassCount;
  // Reads the entry count and node types of ScheduleTree, so it has to come after the tree has
  // been copied.
  PrepareRecording(MCPassCount);
  PRNGenerator = Source.PRNGenerator->Clone();
  Mother = &Source;
  MotherJobId = Source.ActiveAnalysisJobId;
  // MotherJobId points at the live counter, while this is a snapshot of it. IsRunAborted compares
  // the two, so raising the counter stops the loops of every clone that holds an older number.
  JobIdAtClone = Source.ActiveAnalysisJobId->load();
  AnalysisExecutor = Source.AnalysisExecutor;
}

// Ends a background run before the members go away. The counter is raised first so that the clones
// leave their loops after the current iteration; waiting without that would last as long as the
// whole run.
TNorvaneAnalysisScheduler_SchedulerInstance::~TNorvaneAnalysisScheduler_SchedulerInstance() {
  if (!AnalysisGate->Active.load()) return;
  ActiveAnalysisJobId->fetch_add(1);
  std::unique_lock lock(AnalysisGate->Mutex);
  // The predicate is tested under the mutex before sleeping, so a run that ended between the check
  // above and this line does not leave the destructor waiting.
  AnalysisGate->Idle.wait(lock, [this] { return !AnalysisGate->Active.load(); });
}

std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> TNorvaneAnalysisScheduler_SchedulerInstance::CreateClone()
    const {
  std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> clone(
      new TNorvaneAnalysisScheduler_SchedulerInstance(*this, TCloneTag{}));
  // The list holds shared pointers, so the clone and its source refer to the same items: sums that
  // a reference loop writes in the clone are visible through the source.
  clone->WorkTypeAnalysisItems = WorkTypeAnalysisItems;
  return clone;
}

std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> TNorvaneAnalysisScheduler_SchedulerInstance::CreateTestClone(
    int32_t JobId) const {
  std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> clone(
      new TNorvaneAnalysisScheduler_SchedulerInstance(*this, TCloneTag{}));
  // Replaces the constructor's snapshot with the number of the run that asked for the clone. If
  // run 5 was superseded and the counter already stands at 6, a snapshot would read 6 and the
  // clone would look current; with 5 it counts as aborted at once.
  clone->JobIdAtClone = JobId;
  return clone;
}

// An instance that is not a clone has no Mother, so its loops run to the end whatever its own
// counter does.
bool TNorvaneAnalysisScheduler_SchedulerInstance::IsRunAborted() const {
  return Mother != nullptr && MotherJobId && MotherJobId->load() != JobIdAtClone;
}

// --- Preparation ---

void TNorvaneAnalysisScheduler_SchedulerInstance::AddActivePrioPointsUpTo(int32_t LastPrio) {
  if (GetBGJobActive()) {
    LogPrint("TNorvaneAnalysisScheduler_SchedulerInstance.AddActivePrioPointsUpTo ignored while a run is active",
             LogPrintLevel_Error);
    return;
  }
  const size_t milestones = DR ? DR->GetMilestonesList().size() : 0;
  // One slot per milestone of the store, with both counts back at 0: a call replaces the earlier
  // selection instead of adding to it. Without a tree the selection stays empty.
  PrioPoints.assign(milestones, {});
  ReachedPrioPoints.assign(milestones, {});
  PrioPointCount = 0;
  ReachedPrioPointCount = 0;
  if (!NPTreeRoot) return;
  // Explicit stack: children in tree order.
  std::vector<std::pair<INorvanePTNode*, size_t>> stack;
  stack.emplace_back(NPTreeRoot.get(), 0);
  while (!stack.empty()) {
    // Each stack element is a node and the position of its next child, so a node is resumed where
    // it was left once a subtree is done.
    auto& [node, next] = stack.back();
    TNorvanePTNodeList* children = node->Children();
    if (children == nullptr || next >= children->size()) {
      stack.pop_back();
      continue;
    }
    // The position advances before anything is pushed. emplace_back may move the stack's elements
    // and leave node and next dangling, so neither is used after a push; child refers to the
    // tree's own list and is unaffected.
    const std::shared_ptr<INorvanePTNode>& child = (*children)[next++];
    switch (child->GetNodeType()) {
      case NPTNODE_CATEGORY:
      case NPTNODE_ACTGROUP:
        stack.emplace_back(child.get(), 0);
        break;
      case NPTNODE_PROJECT: {
        const auto& project = static_cast<INorvanePTProjectNode&>(*child).GetProjectItem();
        // A project in another status is not pushed, which leaves out its whole subtree, including
        // milestones that would qualify by themselves.
        if (project && (project->GetPrjStatus() == PRJSTATUS_ACTIVE || project->GetPrjStatus() == PRJSTATUS_ONGOING)) {
          stack.emplace_back(child.get(), 0);
        }
        break;
      }
      case NPTNODE_MILESTONE: {
        auto milestoneNode = std::static_pointer_cast<INorvanePTMilestoneNode>(child);
        const auto& milestone = milestoneNode->GetMilestoneItem();
        // The limit is inclusive: with LastPrio 3, a milestone of priority 3 is taken and one of
        // priority 4 is not.
        if (milestone && !milestone->GetIsDeleted() && milestone->GetPriopoint() && !milestone->GetMilestoneReached() &&
            milestone->GetPriority() <= LastPrio) {
          AddPrioPoint(milestoneNode);
        }
        break;
      }
      default:
        break;
    }
  }
}

// Copies the ids out of the model objects into arrays indexed like the schedulable entries, so
// that clones can match entries without reading the rows. Clones made earlier keep the arrays they
// copied. Project and work type ids stay 0 for entries that are not activities.
void TNorvaneAnalysisScheduler_SchedulerInstance::PrepareAnalysisTree() {
  const auto used = static_cast<size_t>(ScheduleTree.UsedSchedulables);
  Schedulable_ItemId.assign(used, 0);
  Schedulable_PrjId.assign(used, 0);
  Schedulable_WorkTypeId.assign(used, 0);
  for (size_t i = 0; i < used; ++i) {
    const TNorvaneScheduler_Schedulable_Row& row = ScheduleTree.Schedulable_Rows[i];
    if (row.Act != nullptr) {
      Schedulable_ItemId[i] = row.Act->GetActId();
      Schedulable_PrjId[i] = row.Act->GetPrjId();
      Schedulable_WorkTypeId[i] = row.Act->GetWorkTypeId();
    } else if (row.Milestone != nullptr) {
      Schedulable_ItemId[i] = row.Milestone->GetMilestoneId();
    } else if (row.ExtAct != nullptr) {
      Schedulable_ItemId[i] = row.ExtAct->GetExtActId();
    } else if (row.Risk != nullptr) {
      Schedulable_ItemId[i] = row.Risk->GetDiscRiskId();
    }
  }
  PrepareDateIndexToWorkDayCountLookup();
}

// Translates day indexes into work days for all result methods, so it has to be rebuilt when the
// base schedule of DevSched changes.
void TNorvaneAnalysisScheduler_SchedulerInstance::PrepareDateIndexToWorkDayCountLookup() {
  DateIndexToWorkDayCountLookup = NorvaneAnalysis_BuildWorkDayTable(DevSched->GetBaseSchedule());
}

void TNorvaneAnalysisScheduler_SchedulerInstance::PrepareWorkTypeAnalysis(int32_t L) {
  WorkTypeAnalysisItems.clear();
  if (!DR) return;
  // L is the number of iterations the sums have room for; a negative value counts as 0. The
  // key-person sums enlarge the arrays later if a loop needs more.
  const auto n = static_cast<size_t>(std::max(L, 0));
  for (const auto& workType : DR->GetWorkTypeList()) {
    auto item = std::make_shared<TNorvaneAnalysisScheduler_WorkTypeAnalysisItem>();
    item->WorkType = workType;
    // An empty work type still gets an item, with id 0, so the list keeps the positions of the
    // store's list.
    item->WorkTypeId = workType ? workType->GetWorkTypeId() : 0;
    item->ProjectSums.assign(n, 0.0F);
    item->TotalSums.assign(n, 0.0F);
    WorkTypeAnalysisItems.push_back(std::move(item));
  }
}

// --- Statistics ---

float TNorvaneAnalysisScheduler_SchedulerInstance::LookUpDateIndexToWorkDayCount(int32_t DateIndex) const {
  // The answer -1 means that the day lies outside the table; WorkDaysAtCompletion relies on the
  // sign to tell it from a real count.
  if (DateIndex < 0 || DateIndex >= static_cast<int32_t>(DateIndexToWorkDayCountLookup.size())) return -1;
  return DateIndexToWorkDayCountLookup[static_cast<size_t>(DateIndex)];
}

// Gives a day outside the table the value of the last entry, so a failed pass weighs as the full
// horizon instead of dropping out. With the table 1, 2, 2.5, day 1 gives 2, while days -1 and
// 100000 give 2.5 and set Failed. Failed is not cleared here, so the caller has to start it at
// false.
float TNorvaneAnalysisScheduler_SchedulerInstance::WorkDaysAtCompletion(int32_t Day, bool& Failed) const {
  const float inside = LookUpDateIndexToWorkDayCount(Day);
  if (inside >= 0) return inside;
  Failed = true;
  return DateIndexToWorkDayCountLookup.empty() ? 0.0F : DateIndexToWorkDayCountLookup.back();
}

int32_t TNorvaneAnalysisScheduler_SchedulerInstance::ItemIdOf(int32_t Entry) const {
  const auto i = static_cast<size_t>(Entry);
  if (i < Schedulable_ItemId.size()) return Schedulable_ItemId[i];
  // Not prepared: read the row (only on the thread that may read rows).
  const TNorvaneScheduler_Schedulable_Row& row = ScheduleTree.Schedulable_Rows[i];
  if (row.Act != nullptr) return row.Act->GetActId();
  if (row.Milestone != nullptr) return row.Milestone->GetMilestoneId();
  if (row.ExtAct != nullptr) return row.ExtAct->GetExtActId();
  if (row.Risk != nullptr) return row.Risk->GetDiscRiskId();
  return 0;
}

int32_t TNorvaneAnalysisScheduler_SchedulerInstance::FindSchedulableArrayIndex(
    int32_t Id, TNorvaneScheduler_SchedulableTypes NodeType) const {
  // Other kinds are refused because only milestones and start points have full rows of recorded
  // days. The type has to match exactly below, so an id stored as a milestone is not found as a
  // start point.
  if (!IsMilestoneEntry(NodeType)) return -1;
  for (int32_t i = 0; i < ScheduleTree.UsedSchedulables; ++i) {
    if (ScheduleTree.Schedulable[static_cast<size_t>(i)].NodeType == NodeType && ItemIdOf(i) == Id) return i;
  }
  return -1;
}

float TNorvaneAnalysisScheduler_SchedulerInstance::GetMCResultMeanWorkDay(int32_t Id,
                                                                         TNorvaneScheduler_SchedulableTypes NodeType,
                                                                         int32_t L, int32_t* FailedPasses) const {
  // Cleared before the early returns, so a result of -1 comes with a count of 0 and not with a
  // leftover value.
  if (FailedPasses != nullptr) *FailedPasses = 0;
  const int32_t index = FindSchedulableArrayIndex(Id, NodeType);
  if (index < 0 || L <= 0 || static_cast<size_t>(index) >= MilestoneMCDoneDates.size()) return -1;
  const std::vector<int32_t>& row = MilestoneMCDoneDates[static_cast<size_t>(index)];
  // This limits n to the row's size, not to what the last loop filled. Rows do not shrink, and
  // after an abort the later columns hold zeros or days of an earlier loop, so L should be the
  // count that the loop returned.
  const int32_t n = std::min(L, static_cast<int32_t>(row.size()));
  if (n <= 0) return -1;
  return MeanWorkDayOf(row.data(), n, FailedPasses);
}

// N has to be above 0, since it is the divisor. With the table 1, 2, 2.5, the days 0, 1 and 100000
// give (1 + 2 + 2.5) / 3, about 1.83, and one failed pass.
float TNorvaneAnalysisScheduler_SchedulerInstance::MeanWorkDayOf(const int32_t* Days, int32_t N,
                                                                int32_t* FailedPasses) const {
  double sum = 0;
  int32_t failed = 0;
  for (int32_t i = 0; i < N; ++i) {
    bool outside = false;
    sum += WorkDaysAtCompletion(Days[i], outside);
    if (outside) ++failed;
  }
  if (FailedPasses != nullptr) *FailedPasses = failed;
  return static_cast<float>(sum / N);
}

float TNorvaneAnalysisScheduler_SchedulerInstance::GetMCResultIQRange(int32_t Id,
                                                                     TNorvaneScheduler_SchedulableTypes NodeType,
                                                                     int32_t L) {
  const int32_t index = FindSchedulableArrayIndex(Id, NodeType);
  if (index < 0 || L <= 0 || static_cast<size_t>(index) >= MilestoneMCDoneDates.size()) return -1;
  // Taken by reference and sorted in place, which loses the iteration order: afterwards a column
  // of this row no longer belongs to the same iteration as that column in other rows. The mean
  // does not depend on the order.
  std::vector<int32_t>& row = MilestoneMCDoneDates[static_cast<size_t>(index)];
  const int32_t n = std::min(L, static_cast<int32_t>(row.size()));
  if (n <= 0) return -1;
  // Failed passes (100000) sort last, never-completed ones (-1) first; both count as the horizon.
  std::sort(row.begin(), row.begin() + n);
  // Eight recorded days give the positions 2 and 6, so the result is the work days of the seventh
  // smallest day minus those of the third.
  const TNorvanePercentileIndexes p = NorvaneAnalysis_PercentileIndexes(n);
  bool outside = false;
  return WorkDaysAtCompletion(row[static_cast<size_t>(p.P75)], outside) -
         WorkDaysAtCompletion(row[static_cast<size_t>(p.P25)], outside);
}

// --- One iteration ---

void TNorvaneAnalysisScheduler_SchedulerInstance::SetAllTimeToScheduleToPsuedoRandomSeqence() {
  auto& tree = ScheduleTree;
  TNorvanePRNGenerator& random = *PRNGenerator;
  // Groups draw first because their activities read the shared value below, which is what ties the
  // members' times together. The order of draws is part of the result: an extra or moved draw
  // shifts the random numbers of everything after it.
  for (int32_t g = 0; g < tree.GroupCount; ++g) {
    tree.Groups[static_cast<size_t>(g)].Random = NorvaneHypoExpDist_SharedDraw(random.NextRandomFloat());
  }
  for (int32_t i = 0; i < tree.UsedSchedulables; ++i) {
    const auto u = static_cast<size_t>(i);
    TNorvaneScheduler_Schedulable& entry = tree.Schedulable[u];
    const TNorvaneScheduler_Schedulable_Time& time = tree.Schedulable_Time[u];
    entry.TimeScheduled = 0;
    // Start points keep the completion day they already have; the other entries lose the day of
    // the previous iteration.
    if (entry.NodeType != TNS_STARTPOINT) entry.DayCompleted = -1;
    switch (entry.NodeType) {
      case TNS_ACTIVITY: {
        float draw = 0;
        // A negative group index means no group, and the activity's draw is then independent of
        // the others.
        if (time.Schedulable_GroupIndex < 0) {
          draw = random.NextRandomSim(time.EstimatedMin, time.EstimatedMy);
        } else {
          const TNorvaneScheduler_Group& group = tree.Groups[static_cast<size_t>(time.Schedulable_GroupIndex)];
          draw = random.NextRandomWithCov(time.EstimatedMin, time.EstimatedMy, group.Covariance, group.Random);
        }
        // The draw covers the whole task, so finished work comes off: a draw of 10 with 4 done
        // leaves 6, and with 12 done it leaves 0, not a negative time.
        const float left = draw - time.TimeAlreadyDone;
        entry.TimeToSchedule = left > 0 ? left : 0.0F;
        break;
      }
      case TNS_EXTERNAL:
        // A value of 0 or less is passed on unchanged and takes no random number.
        if (entry.ExpectedTime <= 0) {
          entry.TimeToSchedule = entry.ExpectedTime;
        } else {
          const float left = random.NextRandomSim(time.EstimatedMin, time.EstimatedMy) - time.TimeAlreadyDone;
          entry.TimeToSchedule = left > 0 ? left : 0.0F;
        }
        break;
      case TNS_RISK: {
        const TNorvaneScheduler_Schedulable_Facts& facts = tree.Schedulable_Facts[u];
        // A risk whose outcome is known repeats it in every iteration and uses no random number.
        if (facts.RiskResolved) {
          tree.Schedulable_RiskFailed[u] = facts.RiskResult ? 1 : 0;
          const double day = std::floor(facts.ResolvedDate - StartDate);
          // A risk resolved 3.5 days after the start gets day 3; one resolved before the start or
          // within its first day gets 0.
          tree.Schedulable_RiskDayResolved[u] = day < 1 ? 0 : static_cast<int32_t>(day);
        } else {
          // The probability is in percent: at 30, a draw of 0.25 becomes 25 and the risk fails,
          // while 0.4 becomes 40 and it does not.
          tree.Schedulable_RiskFailed[u] = facts.RiskProbability > random.NextRandomFloat() * 100 ? 1 : 0;
          tree.Schedulable_RiskDayResolved[u] = -1;
        }
        break;
      }
      default:
        break;
    }
  }
}

void TNorvaneAnalysisScheduler_SchedulerInstance::ApplyCriticalityItemDelay(
    const TNorvaneAnalysis_CriticalityItem& CriticalityItem) {
  if (!CriticalityItem.Node) return;
  const TNorvanePTNodeType kind = CriticalityItem.Node->GetNodeType();
  TNorvaneScheduler_SchedulableTypes type = TNS_ACTIVITY;
  if (kind == NPTNODE_ACT) {
    type = TNS_ACTIVITY;
  } else if (kind == NPTNODE_EXTACT) {
    type = TNS_EXTERNAL;
  } else {
    // Other node kinds have no time that could be lengthened, so the tree is left as it is.
    return;
  }
  const int32_t id = CriticalityItem.Node->GetNodeId();
  for (int32_t i = 0; i < ScheduleTree.UsedSchedulables; ++i) {
    TNorvaneScheduler_Schedulable& entry = ScheduleTree.Schedulable[static_cast<size_t>(i)];
    // The loop goes on after a match, so each entry with this type and id gets the full DeltaTime.
    if (entry.NodeType == type && ItemIdOf(i) == id) entry.TimeToSchedule += CriticalityItem.DeltaTime;
  }
}

int32_t TNorvaneAnalysisScheduler_SchedulerInstance::ApplyBottleneckItem(
    const TNorvaneAnalysis_BottleneckItem& BottleneckItem, int32_t DevIdx) {
  if (!BottleneckItem.Node) return -1;
  const int32_t id = BottleneckItem.Node->GetNodeId();
  for (int32_t i = 0; i < ScheduleTree.UsedSchedulables; ++i) {
    TNorvaneScheduler_Schedulable& entry = ScheduleTree.Schedulable[static_cast<size_t>(i)];
    if (entry.NodeType == TNS_ACTIVITY && ItemIdOf(i) == id) {
      // Only the first matching activity is moved. Its former index is returned so that the caller
      // can pass it back in a second call to undo the change.
      const int32_t previous = entry.DevIdx;
      entry.DevIdx = DevIdx;
      ForgetNearestWork();
      return previous;
    }
  }
  return -1;
}

void TNorvaneAnalysisScheduler_SchedulerInstance::ApplyKeyPersonTest(int32_t DevIdx, float Factor) {
  // FindDevIndex results are passed in unchecked, so an index outside the range, such as -1, ends
  // here and the iteration runs without a change.
  if (DevIdx < 0 || DevIdx >= DevSched->GetDevCount()) return;
  const std::span<const float> planned = DevSched->DevScheduledAvailability(DevIdx);
  const std::span<float> working = DevSched->WritableDevAvailability(DevIdx);
  // Computed from the planned hours and not from the working ones, so repeated calls do not
  // compound: 8 planned hours at a factor of 1.1 give 8.8 each time. The planned row has to be at
  // least as long as the working one.
  for (size_t k = 0; k < working.size(); ++k) working[k] = planned[k] * Factor;
}

// --- Loops ---

void TNorvaneAnalysisScheduler_SchedulerInstance::BeginIteration() { SetAllTimeToScheduleToPsuedoRandomSeqence(); }

void TNorvaneAnalysisScheduler_SchedulerInstance::PrepareRecording(int32_t N) {
  const int32_t used = ScheduleTree.UsedSchedulables;
  // The passes store every entry's day in column 0 (their contract needs a row per entry).
  if (static_cast<int32_t>(NodeMCDoneDates.size()) < used) NodeMCDoneDates.resize(static_cast<size_t>(used));
  for (auto& row : NodeMCDoneDates) {
    if (row.empty()) row.assign(1, 0);
  }
  // Rebuilt on each call, because the entry numbers are positions in the current tree.
  RecordedEntries.clear();
  for (int32_t e = 0; e < used; ++e) {
    if (IsMilestoneEntry(ScheduleTree.Schedulable[static_cast<size_t>(e)].NodeType)) RecordedEntries.push_back(e);
  }
  if (static_cast<int32_t>(MilestoneMCDoneDates.size()) < used) MilestoneMCDoneDates.resize(static_cast<size_t>(used));
  // Only recorded entries get N columns. Rows of other entries are left alone, and existing rows
  // only grow, so a shorter loop after a longer one leaves old days behind its own.
  for (const int32_t e : RecordedEntries) {
    auto& row = MilestoneMCDoneDates[static_cast<size_t>(e)];
    if (static_cast<int32_t>(row.size()) < N) row.resize(static_cast<size_t>(std::max(N, 0)), 0);
  }
}

// Column i has to be below the N last given to PrepareRecording, as the index is not checked. The
// day is stored as the pass left it, including the values for failure; the result methods
// interpret them.
void TNorvaneAnalysisScheduler_SchedulerInstance::RecordIteration(int32_t i) {
  for (const int32_t e : RecordedEntries) {
    MilestoneMCDoneDates[static_cast<size_t>(e)][static_cast<size_t>(i)] =
        ScheduleTree.Schedulable[static_cast<size_t>(e)].DayCompleted;
  }
}

namespace {

// The percentiles and means of an item's first Count project and total sums (sorting them).
template <class Item>
void SetSumStatistics(Item& Target, int32_t Count) {
  // The two arrays are sorted separately, so afterwards a position no longer pairs the project sum
  // and the total sum of one iteration.
  const TNorvaneAnalysis_SumStatistics project = NorvaneAnalysis_SumStatistics(Target.ProjectSums, Count);
  const TNorvaneAnalysis_SumStatistics total = NorvaneAnalysis_SumStatistics(Target.TotalSums, Count);
  Target.PrjP10 = project.P10;
  Target.PrjP25 = project.P25;
  Target.PrjP50 = project.P50;
  Target.PrjP75 = project.P75;
  Target.PrjP90 = project.P90;
  Target.PrjExp = project.Exp;
  Target.TotP10 = total.P10;
  Target.TotP25 = total.P25;
  Target.TotP50 = total.P50;
  Target.TotP75 = total.P75;
  Target.TotP90 = total.P90;
  Target.TotExp = total.Exp;
}

}  // namespace

int32_t TNorvaneAnalysisScheduler_SchedulerInstance::RunPreparedMonteCarloScheduling(
    int32_t N, const TNorvaneAnalysis_CriticalityItem* CriticalityItem) {
  PrepareRecording(N);
  int32_t ran = 0;
  for (int32_t i = 0; i < N; ++i) {
    BeginIteration();
    // Added after the draw, which overwrites TimeToSchedule, and before the pass that uses it.
    // Because each iteration draws anew, the delay does not accumulate.
    if (CriticalityItem != nullptr) ApplyCriticalityItemDelay(*CriticalityItem);
    DevSched->ResetDevSchedules();
    ScheduleAll(0);
    RecordIteration(i);
    ran = i + 1;
    // Tested after recording, so ran counts complete columns only: an abort noticed in the first
    // iteration returns 1, and the result methods can use that number as their L.
    if (IsRunAborted()) break;
  }
  return ran;
}

int32_t TNorvaneAnalysisScheduler_SchedulerInstance::RunPreparedBottleneckMonteCarloScheduling(
    int32_t N, const TNorvaneAnalysis_BottleneckItem* BottleneckItem, int32_t ImaginaryFriendID) {
  PrepareRecording(N);
  int32_t previous = -1;
  // One call before the loop is enough, because the draws of an iteration do not touch DevIdx.
  if (BottleneckItem != nullptr) previous = ApplyBottleneckItem(*BottleneckItem, DevSched->FindDevIndex(ImaginaryFriendID));
  const auto restore = [&] {
    // When no activity matched, previous is -1 and there is nothing to put back.
    if (BottleneckItem != nullptr && previous != -1) ApplyBottleneckItem(*BottleneckItem, previous);
  };
  int32_t ran = 0;
  try {
    for (int32_t i = 0; i < N; ++i) {
      BeginIteration();
      DevSched->ResetDevSchedules();
      ScheduleAll(0);
      RecordIteration(i);
      ran = i + 1;
      if (IsRunAborted()) break;
    }
  } catch (...) {
    // An exception from a pass must not leave the activity with the substitute, or the next test
    // on this instance would start from a changed tree.
    restore();
    throw;
  }
  restore();
  return ran;
}

int32_t TNorvaneAnalysisScheduler_SchedulerInstance::RunPreparedKeyPersonMonteCarloScheduling(
    int32_t N, const TNorvaneAnalysis_KeyPersonItem* KeyPersonItem) {
  PrepareRecording(N);
  // Looked up once, since the index does not depend on the iteration. A missing person gives -1,
  // which ApplyKeyPersonTest ignores.
  const int32_t devIdx =
      KeyPersonItem != nullptr && KeyPersonItem->Person ? DevSched->FindDevIndex(KeyPersonItem->Person->GetPersonID()) : -1;
  int32_t ran = 0;
  for (int32_t i = 0; i < N; ++i) {
    BeginIteration();
    DevSched->ResetDevSchedules();
    // Applied in each iteration, between the reset and the pass, so that the pass runs on the
    // raised hours.
    if (KeyPersonItem != nullptr) ApplyKeyPersonTest(devIdx, 1.1F);
    ScheduleAll(0);
    RecordIteration(i);
    ran = i + 1;
    if (IsRunAborted()) break;
  }
  return ran;
}

// --- The key-person reference's sums ---

TNorvaneAnalysisKeyPersonSums::TNorvaneAnalysisKeyPersonSums(const TNorvaneAnalysisScheduler_SchedulerInstance& Instance,
                                                             TNorvaneAnalysis_KeyPersonItemList Items,
                                                             TNorvaneAnalysisScheduler_WorkTypeAnalysisItemList WorkTypes,
                                                             int32_t PrjId, int32_t N)
    : Items(std::move(Items)), WorkTypes(std::move(WorkTypes)), DevCount(Instance.DevSched->GetDevCount()) {
  // Arrays only grow, so they may be longer than N; Finish therefore passes the number of
  // iterations that count.
  const auto sized = [N](std::vector<float>& sums) {
    if (static_cast<int32_t>(sums.size()) < N) sums.resize(static_cast<size_t>(N), 0.0F);
  };
  // The parameters have the members' names and have been moved from, so this-> is needed here and
  // below to reach the filled lists. An item that keeps -1 gets sums of 0.
  ItemDev.assign(this->Items.size(), -1);
  for (size_t k = 0; k < this->Items.size(); ++k) {
    const auto& item = this->Items[k];
    if (item && item->Person) ItemDev[k] = Instance.DevSched->FindDevIndex(item->Person->GetPersonID());
    if (item) {
      sized(item->ProjectSums);
      sized(item->TotalSums);
    }
  }
  std::unordered_map<int32_t, int32_t> workTypeSlot;
  for (size_t w = 0; w < this->WorkTypes.size(); ++w) {
    const auto& item = this->WorkTypes[w];
    if (!item) continue;
    // emplace keeps the first item of an id; a second item with the same id gets no entries and
    // its sums stay 0.
    workTypeSlot.emplace(item->WorkTypeId, static_cast<int32_t>(w));
    sized(item->ProjectSums);
    sized(item->TotalSums);
  }
  const int32_t used = Instance.ScheduleTree.UsedSchedulables;
  EntryWorkType.assign(static_cast<size_t>(std::max(used, 0)), -1);
  EntryInProject.assign(static_cast<size_t>(std::max(used, 0)), 0);
  for (int32_t e = 0; e < used; ++e) {
    const auto u = static_cast<size_t>(e);
    // Entries beyond the prepared id arrays belong to no work type and to no project, but still
    // count towards the total of their person.
    if (u < Instance.Schedulable_WorkTypeId.size()) {
      const auto found = workTypeSlot.find(Instance.Schedulable_WorkTypeId[u]);
      if (found != workTypeSlot.end()) EntryWorkType[u] = found->second;
    }
    EntryInProject[u] = u < Instance.Schedulable_PrjId.size() && Instance.Schedulable_PrjId[u] == PrjId ? 1 : 0;
  }
}

// Adds up the work of one finished iteration and writes it to one column of each item. The running
// totals live in Scratch and not in the object, so callers that use their own scratch and
// different columns write to different elements.
void TNorvaneAnalysisKeyPersonSums::Record(const TNorvaneScheduler_ScheduleTree& Tree, int32_t Column,
                                           TScratch& Scratch) const {
  Scratch.DevTotal.assign(static_cast<size_t>(DevCount), 0.0);
  Scratch.DevProject.assign(static_cast<size_t>(DevCount), 0.0);
  Scratch.TypeTotal.assign(WorkTypes.size(), 0.0);
  Scratch.TypeProject.assign(WorkTypes.size(), 0.0);
  // The entry count comes from construction, so Tree has to hold the same entries in the same
  // order as the instance given there.
  const auto used = static_cast<int32_t>(EntryWorkType.size());
  for (int32_t e = 0; e < used; ++e) {
    const auto u = static_cast<size_t>(e);
    const TNorvaneScheduler_Schedulable& entry = Tree.Schedulable[u];
    if (entry.NodeType != TNS_ACTIVITY) continue;
    const double work = entry.TimeToSchedule;
    // Work without a valid person is left out of the person sums but still counts for its work
    // type. A person with 10 hours in the project and 5 outside gets a total of 15 and a project
    // sum of 10.
    if (entry.DevIdx >= 0 && entry.DevIdx < DevCount) {
      Scratch.DevTotal[static_cast<size_t>(entry.DevIdx)] += work;
      if (EntryInProject[u] != 0) Scratch.DevProject[static_cast<size_t>(entry.DevIdx)] += work;
    }
    if (EntryWorkType[u] >= 0) {
      Scratch.TypeTotal[static_cast<size_t>(EntryWorkType[u])] += work;
      if (EntryInProject[u] != 0) Scratch.TypeProject[static_cast<size_t>(EntryWorkType[u])] += work;
    }
  }
  const auto column = static_cast<size_t>(Column);
  for (size_t k = 0; k < Items.size(); ++k) {
    const auto& item = Items[k];
    if (!item) continue;
    const int32_t dev = ItemDev[k];
    item->TotalSums[column] = dev >= 0 ? static_cast<float>(Scratch.DevTotal[static_cast<size_t>(dev)]) : 0.0F;
    item->ProjectSums[column] = dev >= 0 ? static_cast<float>(Scratch.DevProject[static_cast<size_t>(dev)]) : 0.0F;
  }
  for (size_t w = 0; w < WorkTypes.size(); ++w) {
    const auto& item = WorkTypes[w];
    if (!item) continue;
    item->TotalSums[column] = static_cast<float>(Scratch.TypeTotal[w]);
    item->ProjectSums[column] = static_cast<float>(Scratch.TypeProject[w]);
  }
}

// Has to follow the last Record, because it sorts the columns and so breaks their link to the
// iterations.
void TNorvaneAnalysisKeyPersonSums::Finish(int32_t Ran) const {
  // Statistics over the iterations that ran: an aborted run's empty columns would read as no work.
  for (const auto& item : Items) {
    if (item) SetSumStatistics(*item, Ran);
  }
  for (const auto& item : WorkTypes) {
    if (item) SetSumStatistics(*item, Ran);
  }
}

int32_t TNorvaneAnalysisScheduler_SchedulerInstance::RunReferenceKeyPersonMonteCarloScheduling(
    int32_t N, const TNorvaneAnalysis_KeyPersonItemList& KeyPersonItemsArray, int32_t PrjId) {
  PrepareRecording(N);
  // Everything the loop needs is sized before it.
  const TNorvaneAnalysisKeyPersonSums sums(*this, KeyPersonItemsArray, WorkTypeAnalysisItems, PrjId, N);
  TNorvaneAnalysisKeyPersonSums::TScratch scratch;
  int32_t ran = 0;
  for (int32_t i = 0; i < N; ++i) {
    BeginIteration();
    DevSched->ResetDevSchedules();
    ScheduleAll(0);
    RecordIteration(i);
    // Uses the same column as RecordIteration, so a milestone day and the sums at position i
    // describe the same iteration until Finish sorts the sums.
    sums.Record(ScheduleTree, i, scratch);
    ran = i + 1;
    if (IsRunAborted()) break;
  }
  sums.Finish(ran);
  return ran;
}

}  // namespace quillon
