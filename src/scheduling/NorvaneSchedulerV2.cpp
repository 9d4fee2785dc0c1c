/*
 * Turns the project tree below a root node into flat arrays of entries and dependencies that
 * scheduling passes can work on, and looks after the instance around them. The working order is to
 * collect the priority points, sort them, size the arrays with AllocateScheduleTreeSpace and then
 * call BuildScheduleTree, which walks from each point back through its dependencies and ends in
 * PrepareForPasses. Before a pass, one of the two SetAllTimeToSchedule methods fills in durations
 * and risk outcomes, expected or drawn. DevSched holds the persons' capacity and is replaced as a
 * whole when the start date or plan length changes. Methods that reshape this state first check
 * that no run is active, since a run may be using it.
 */
#include "scheduling/NorvaneSchedulerV2.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/plan/NorvaneHypoExpDist.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneHypoExpDistRandom.h"
#include "scheduling/NorvaneSchedulerDayCounts.h"
#include "scheduling/NorvaneSchedulerV2Internal.h"

namespace quillon {

namespace {

// One plan length for the whole process, shared by the instances and readable from several
// threads. The value 0 means that nobody has set it yet, and the constructor then picks the short
// plan.
std::atomic<int32_t>& ScheduleLengthCell() {
  static std::atomic<int32_t> cell{0};
  return cell;
}

constexpr int32_t kShortPlanDays = 1024;
constexpr int32_t kLongPlanDays = kNorvaneScheduler_MaxPlanDays;
static_assert(kLongPlanDays <= INT16_MAX, "an entry's last work day must fit its record");
constexpr int32_t kMaxFreeNodeSlots = 128;
constexpr int32_t kPrioPointGrowth = 10;
constexpr int32_t kGroupGrowth = 10;
// Hours credited for each calendar day since external work started.
constexpr double kHoursPerDayStarted = 8.0;

// The live incoming dependencies of a dependent node.
int32_t CountLive(const TNorvanePTDependencyList& List) {
  // The result sizes the block that a node's dependencies get, and the callers then fill that
  // block with the ones IsLive accepts. Both tests must stay the same, or positions would run into
  // the next node's block or leave unfilled records.
  int32_t count = 0;
  for (const auto& dependency : List) {
    const auto& row = dependency->GetDependecyItem();
    if (row && !row->GetIsDeleted()) ++count;
  }
  return count;
}

bool IsLive(const INorvanePTDependencyNode& Dependency) {
  const auto& row = Dependency.GetDependecyItem();
  return row && !row->GetIsDeleted();
}

std::string LowerCase(std::string text) {
  // The parameter is an unsigned char because std::tolower is undefined for negative values, which
  // a plain char holding a non-ASCII byte can have.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

int32_t NorvaneScheduler_GetScheduleLength() { return ScheduleLengthCell().load(); }
void NorvaneScheduler_SetScheduleLength(int32_t Days) {
  ScheduleLengthCell().store(std::min(Days, kNorvaneScheduler_MaxPlanDays));
}

// --- Lifecycle ---

TNorvaneScheduler_SchedulerInstance::TNorvaneScheduler_SchedulerInstance(std::shared_ptr<INorvaneModelStore> DR,
                                                                         std::shared_ptr<INorvanePTNode> TreeRoot,
                                                                         TDateTime StartDate)
    : DR(std::move(DR)),
      NPTreeRoot(std::move(TreeRoot)),
      StartDate(std::floor(StartDate)),
      Gate(std::make_shared<TGate>()),
      ActiveBGJobId(std::make_shared<std::atomic<int32_t>>(0)),
      Executor(NorvaneSchedulerDefaultExecutor()),
      RunReport(std::make_shared<TRunReport>()) {
  // Must come before DevSched is built, because the length sizes its arrays.
  if (NorvaneScheduler_GetScheduleLength() == 0) NorvaneScheduler_SetScheduleLength(kShortPlanDays);
  if (NPTreeRoot) {
    // Takes the number after the one the root carries and stores it back, so that a later instance
    // on the same root begins with a higher one.
    CurrentMark = NPTreeRoot->GetMark() + 1;
    NPTreeRoot->SetMark(CurrentMark);
  }
  DevSched = std::make_unique<TDevSchedInstance>(this->DR, NorvaneScheduler_GetScheduleLength(), this->StartDate);
  // Capacities are 0 after construction. MakeBaseSchedule computes the planned rows and
  // ResetDevSchedules copies them to the working rows, so both are needed before anything can be
  // placed.
  DevSched->MakeBaseSchedule();
  DevSched->ResetDevSchedules();
  SchedulerHasBeenRun = false;
}

// Makes a worker copy that runs passes on its own. The tree arrays, priority points and capacities
// are copied by value, while the store, the root and the plan rows that the entries point to stay
// shared. The gate, the run report and the job id are new objects, the id starting from the
// source's present value, so a later change of the source's id does not show here. The lookup maps
// by item are not copied.
TNorvaneScheduler_SchedulerInstance::TNorvaneScheduler_SchedulerInstance(const TNorvaneScheduler_SchedulerInstance& Source,
                                                                         int32_t PassCount)
    : DR(Source.DR),
      NPTreeRoot(Source.NPTreeRoot),
      CurrentMark(Source.CurrentMark),
      StartDate(Source.StartDate),
      LostFirstDay(Source.LostFirstDay),
      SchedulerHasBeenRun(false),
      DevSched(std::make_unique<TDevSchedInstance>(*Source.DevSched)),
      ScheduleTree(Source.ScheduleTree),
      PrioPoints(Source.PrioPoints),
      PrioPointCount(Source.PrioPointCount),
      Gate(std::make_shared<TGate>()),
      ActiveBGJobId(std::make_shared<std::atomic<int32_t>>(Source.ActiveBGJobId->load())),
      Executor(Source.Executor),
      RunReport(std::make_shared<TRunReport>()) {
  // The capacity copy brought along the future entries of the source, which are not this worker's
  // work.
  DevSched->Future.clear();
  // WorkerDayCounts is made by the worker that runs the passes.
  WorkerPassColumns = std::max(PassCount, 0);
  // The tree already has this size, so the call only sizes the scratch arrays such as FreeSlotOf,
  // which were not copied.
  EnsureSchedulableCapacity(ScheduleTree.MaxSchedulables);
}

// Holds back destruction until no coordinator is counted as active. The job id is moved on and a
// run that has not begun is ended first, so that the wait starts with the old job already marked
// as outdated. The wait tests the count itself, which covers both a count that is already 0 and a
// spurious wake-up.
TNorvaneScheduler_SchedulerInstance::~TNorvaneScheduler_SchedulerInstance() {
  if (!GetBGJobActive()) return;
  ActiveBGJobId->fetch_add(1);
  Gate->EndRunNotBegun();
  std::unique_lock lock(Gate->Mutex);
  Gate->Idle.wait(lock, [this] { return Gate->ActiveCoordinators.load() == 0; });
}

bool TNorvaneScheduler_SchedulerInstance::GetBGJobActive() const { return Gate->ActiveCoordinators.load() > 0; }

int32_t TNorvaneScheduler_SchedulerInstance::GetActiveBGJobId() const { return ActiveBGJobId->load(); }

std::string TNorvaneScheduler_SchedulerInstance::GetLastRunError() const {
  std::lock_guard lock(RunReport->Mutex);
  return RunReport->LastError;
}

void TNorvaneScheduler_SchedulerInstance::SetExecutor(std::shared_ptr<INorvaneSchedulerExecutor> Executor) {
  // The member is not left null: passing null brings back the default executor.
  this->Executor = Executor ? std::move(Executor) : NorvaneSchedulerDefaultExecutor();
}

// Returns true when the caller must give up, after logging which method was ignored. The callers
// put it first, before they touch the arrays, so a refused call leaves the instance as it was.
bool TNorvaneScheduler_SchedulerInstance::RefuseWhileActive(const char* What) const {
  if (!GetBGJobActive()) return false;
  LogPrint(std::string("TNorvaneScheduler_SchedulerInstance.") + What + " ignored while a scheduler run is active",
           LogPrintLevel_Error);
  return true;
}

// --- Priority points ---

void TNorvaneScheduler_SchedulerInstance::AddAllActivePrioPoints() {
  if (RefuseWhileActive("AddAllActivePrioPoints")) return;
  // The number of milestones in the store is a starting size, not the number of points. Only the
  // first PrioPointCount and ReachedPrioPointCount slots hold points, and loops over them must use
  // these counts instead of the vector sizes.
  const size_t milestones = DR ? DR->GetMilestonesList().size() : 0;
  PrioPoints.assign(milestones, {});
  ReachedPrioPoints.assign(milestones, {});
  PrioPointCount = 0;
  ReachedPrioPointCount = 0;
  if (NPTreeRoot) CollectPrioPoints(NPTreeRoot.get());
}

// Walks the tree depth first. Categories and activity groups are always entered, whereas a project
// is entered only while active or ongoing, so the milestones of other projects never become
// priority points. The order of the walk matters later, because SortPrioPoints keeps it for points
// of equal priority.
void TNorvaneScheduler_SchedulerInstance::CollectPrioPoints(INorvanePTNode* Node) {
  TNorvanePTNodeList* children = Node->Children();
  if (children == nullptr) return;
  for (const auto& child : *children) {
    switch (child->GetNodeType()) {
      case NPTNODE_CATEGORY:
      case NPTNODE_ACTGROUP:
        CollectPrioPoints(child.get());
        break;
      case NPTNODE_PROJECT: {
        const auto& project = static_cast<INorvanePTProjectNode&>(*child).GetProjectItem();
        if (project && (project->GetPrjStatus() == PRJSTATUS_ACTIVE || project->GetPrjStatus() == PRJSTATUS_ONGOING)) {
          CollectPrioPoints(child.get());
        }
        break;
      }
      case NPTNODE_MILESTONE: {
        auto node = std::static_pointer_cast<INorvanePTMilestoneNode>(child);
        const auto& milestone = node->GetMilestoneItem();
        if (milestone && !milestone->GetIsDeleted() && milestone->GetPriopoint()) {
          // Reached milestones go into a list of their own, which BuildScheduleTree does not read,
          // so they neither get an entry nor take up a priority number.
          if (milestone->GetMilestoneReached()) {
            AddReachedPrioPoint(node);
          } else {
            AddPrioPoint(node);
          }
        }
        break;
      }
      default:
        break;
    }
  }
}

void TNorvaneScheduler_SchedulerInstance::AddPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& Node) {
  if (PrioPointCount >= static_cast<int32_t>(PrioPoints.size())) PrioPoints.resize(PrioPoints.size() + kPrioPointGrowth);
  auto& point = PrioPoints[static_cast<size_t>(PrioPointCount++)];
  point.Prio = Node->GetMilestoneItem()->GetPriority();
  point.MilestoneItem = Node->GetMilestoneItem();
  point.MilestoneNode = Node;
  // Not in the tree yet; BuildScheduleTree sets the index.
  point.SchedulableIndex = -1;
}

void TNorvaneScheduler_SchedulerInstance::AddReachedPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& Node) {
  if (ReachedPrioPointCount >= static_cast<int32_t>(ReachedPrioPoints.size())) {
    ReachedPrioPoints.resize(ReachedPrioPoints.size() + kPrioPointGrowth);
  }
  auto& point = ReachedPrioPoints[static_cast<size_t>(ReachedPrioPointCount++)];
  point.Prio = -1;
  point.MilestoneItem = Node->GetMilestoneItem();
  point.MilestoneNode = Node;
  point.SchedulableIndex = -1;
}

void TNorvaneScheduler_SchedulerInstance::SortPrioPoints() {
  if (RefuseWhileActive("SortPrioPoints")) return;
  // Sorts the filled slots only, since the empty ones behind them must stay at the end. The sort
  // is stable, so equal priorities do not change places from one call to the next.
  std::stable_sort(PrioPoints.begin(), PrioPoints.begin() + PrioPointCount,
                   [](const TNorvaneScheduler_PrioPoint& a, const TNorvaneScheduler_PrioPoint& b) { return a.Prio < b.Prio; });
  // Reached points are ordered by project name and then milestone name, ignoring case. Without a
  // store or a matching project the milestone name alone decides.
  const auto key = [this](const TNorvaneScheduler_PrioPoint& point) {
    std::string projectName;
    if (DR) {
      if (auto project = DR->GetProjectsItem(point.MilestoneItem->GetPrjId())) projectName = project->GetPrjName();
    }
    return LowerCase(projectName + point.MilestoneItem->GetMilestoneName());
  };
  // Each key is built once and sorted together with its point, because building it needs a store
  // lookup that a comparison function would repeat many times.
  std::vector<std::pair<std::string, TNorvaneScheduler_PrioPoint>> reached;
  reached.reserve(static_cast<size_t>(ReachedPrioPointCount));
  for (int32_t i = 0; i < ReachedPrioPointCount; ++i) {
    reached.emplace_back(key(ReachedPrioPoints[static_cast<size_t>(i)]), ReachedPrioPoints[static_cast<size_t>(i)]);
  }
  std::stable_sort(reached.begin(), reached.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int32_t i = 0; i < ReachedPrioPointCount; ++i) {
    ReachedPrioPoints[static_cast<size_t>(i)] = std::move(reached[static_cast<size_t>(i)].second);
  }
}

void TNorvaneScheduler_SchedulerInstance::RenumberPriorities() {
  if (RefuseWhileActive("RenumberPriorities")) return;
  // Closes gaps and splits ties according to the present array order, so SortPrioPoints has to run
  // first. Sorted priorities 10, 10 and 40 become 1, 2 and 3, both in the point and in the
  // milestone row.
  for (int32_t i = 0; i < PrioPointCount; ++i) {
    auto& point = PrioPoints[static_cast<size_t>(i)];
    point.Prio = i + 1;
    point.MilestoneItem->SetPriority(i + 1);
  }
}

// --- The tree's arrays ---

void TNorvaneScheduler_SchedulerInstance::AllocateScheduleTreeSpace() {
  if (RefuseWhileActive("AllocateScheduleTreeSpace")) return;
  // Counts what could enter the tree from the projects that own a priority point. This is an
  // estimate: a dependency may lead into another project, which the methods that enter entries
  // handle by growing the arrays.
  std::set<int32_t> projects;
  for (int32_t i = 0; i < PrioPointCount; ++i) projects.insert(PrioPoints[static_cast<size_t>(i)].MilestoneItem->GetPrjId());
  const auto inSet = [&projects](int32_t prjId) { return projects.count(prjId) > 0; };

  int32_t count = 0;
  int32_t dependencies = 0;
  if (DR) {
    for (const auto& act : DR->GetActList()) {
      if (act->GetStatus() == ACTSTATUS_NORMAL && !act->GetIsDeleted() && inSet(act->GetPrjId())) ++count;
    }
    for (const auto& milestone : DR->GetMilestonesList()) {
      if (!milestone->GetMilestoneReached() && inSet(milestone->GetPrjId())) ++count;
    }
    for (const auto& risk : DR->GetDiscRiskList()) {
      if (!risk->GetIsDeleted() && inSet(risk->GetPrjId())) ++count;
    }
    for (const auto& ext : DR->GetExtActivityList()) {
      if (!ext->GetReady() && !ext->GetIsDeleted() && inSet(ext->GetPrjId())) ++count;
    }
    for (const auto& dependency : DR->GetDependenciesList()) {
      if (!dependency->GetIsDeleted() && inSet(dependency->GetPrjId())) ++dependencies;
    }
  }

  auto& tree = ScheduleTree;
  // The spare slot keeps the growth test quiet while the estimate holds. With 12 counted items
  // there are 13 slots, and only the 13th entry triggers growth, to 26.
  const int32_t n = count + 1;
  tree.Schedulable.assign(static_cast<size_t>(n), {});
  tree.Schedulable_Time.assign(static_cast<size_t>(n), {});
  tree.Schedulable_Item.assign(static_cast<size_t>(n), nullptr);
  tree.Schedulable_RiskFailed.assign(static_cast<size_t>(n), 0);
  tree.Schedulable_RiskDayResolved.assign(static_cast<size_t>(n), 0);
  tree.Schedulable_Errors.assign(static_cast<size_t>(n), 0);
  tree.Schedulable_Facts.assign(static_cast<size_t>(n), {});
  tree.Schedulable_Rows.assign(static_cast<size_t>(n), {});
  tree.Schedulable_HoursOnLastWorkDay.assign(static_cast<size_t>(n), 0.0F);
  tree.MaxSchedulables = n;
  tree.UsedSchedulables = 0;
  tree.DevTotalWork.assign(static_cast<size_t>(DevSched->GetDevCount()), 0.0F);
  BusiestValid = false;
  ActivePersonsValid = false;
  WorkDaysResetFor = 0;
  tree.Dependency.assign(static_cast<size_t>(dependencies + 1), {});
  tree.Dependency_PossibleStartDay.assign(static_cast<size_t>(dependencies + 1), -1);
  tree.MaxDependencies = dependencies + 1;
  tree.UsedDependencies = 0;
  tree.FreeNodes.assign(static_cast<size_t>(std::min(n, kMaxFreeNodeSlots)), -1);
  tree.MaxFreeNodes = static_cast<int32_t>(tree.FreeNodes.size());
  tree.UsedFreeNodes = 0;
  tree.Groups.clear();
  tree.GroupCount = 0;
  tree.DependentStart.clear();
  tree.DependentPositions.clear();
  tree.DependentsValid = false;
  // The keys of ItemIndex are row addresses and its values are indexes into the arrays just
  // replaced, so nothing of the old maps may survive.
  ItemIndex.clear();
  RiskIndex.clear();
  GroupIndex.clear();
  // The completion days of the last run belong to the old tree's entries.
  NodeMCDoneDates.clear();
  RunDayCounts.reset();
  MergedPassCount = 0;
  SortedColumns = 0;
  EnsureSchedulableCapacity(n);
  // EnsureSchedulableCapacity sets only newly added elements to 0, so slots used by the previous
  // tree have to be cleared here.
  std::fill(FreeSlotOf.begin(), FreeSlotOf.end(), 0);
  FreeNonActivityCount = 0;
  FreeActivityCount = 0;
  FreeHoleCount = 0;
  FirstHole = 0;
}

// Keeps the arrays that are indexed by entry at the same length. Growth at least doubles the size,
// so that entering one item after another copies seldom: a request for 101 with 100 slots gives
// 200. References and pointers into these vectors are invalid afterwards, so callers must fetch
// them again.
void TNorvaneScheduler_SchedulerInstance::EnsureSchedulableCapacity(int32_t Count) {
  auto& tree = ScheduleTree;
  if (Count > tree.MaxSchedulables) {
    const int32_t n = std::max(Count, tree.MaxSchedulables * 2);
    tree.Schedulable.resize(static_cast<size_t>(n));
    tree.Schedulable_Time.resize(static_cast<size_t>(n));
    tree.Schedulable_Item.resize(static_cast<size_t>(n));
    tree.Schedulable_RiskFailed.resize(static_cast<size_t>(n), 0);
    tree.Schedulable_RiskDayResolved.resize(static_cast<size_t>(n), 0);
    tree.Schedulable_Errors.resize(static_cast<size_t>(n), 0);
    tree.Schedulable_Facts.resize(static_cast<size_t>(n));
    tree.Schedulable_Rows.resize(static_cast<size_t>(n));
    tree.Schedulable_HoursOnLastWorkDay.resize(static_cast<size_t>(n), 0.0F);
    tree.MaxSchedulables = n;
  }
  // Runs even when the tree itself did not grow, since its arrays can be larger than the scratch
  // arrays after an allocation or in a worker copy.
  const auto size = static_cast<size_t>(tree.MaxSchedulables);
  if (FreeSlotOf.size() < size) {
    FreeSlotOf.resize(size, 0);
    EntryMark.resize(size, 0);
    EntryWeight.resize(size, 0);
    PathMemo.resize(size);
    ForgetQueue.resize(size, 0);
    WeightStamp.resize(size, 0);
    WeightValue.resize(size, 0);
    WeightNeed.resize(size, 0);
  }
  if (ExpectedRowWrites.size() < size) ExpectedRowWrites.resize(size);
}

// May move the dependency records. Positions stay valid, references do not.
void TNorvaneScheduler_SchedulerInstance::EnsureDependencyCapacity(int32_t Count) {
  auto& tree = ScheduleTree;
  if (Count <= tree.MaxDependencies) return;
  const int32_t n = std::max(Count, tree.MaxDependencies * 2);
  tree.Dependency.resize(static_cast<size_t>(n));
  tree.Dependency_PossibleStartDay.resize(static_cast<size_t>(n), -1);
  tree.MaxDependencies = n;
}

// Reserves Count neighbouring records and returns the first position, or -1 when none are needed.
// With 5 in use, a request for 3 returns 5 and leaves 8 in use. A node's block is reserved before
// its sources are walked, so the sources' blocks come after it and the node's own records stay
// together.
int32_t TNorvaneScheduler_SchedulerInstance::GetSpaceForDependencies(int32_t Count) {
  if (Count <= 0) return -1;
  auto& tree = ScheduleTree;
  const int32_t start = tree.UsedDependencies;
  tree.UsedDependencies += Count;
  // The walk may reach more than the allocation counted: grow instead of failing the run.
  if (tree.UsedDependencies >= tree.MaxDependencies) EnsureDependencyCapacity(tree.UsedDependencies + 1);
  return start;
}

// --- Building the tree ---

void TNorvaneScheduler_SchedulerInstance::BuildScheduleTree() {
  if (RefuseWhileActive("BuildScheduleTree")) return;
  // Entering holds the items on the path from the current point down to the dependency being
  // entered. It is what tells a cycle from a source that is merely used twice.
  Entering.clear();
  for (int32_t i = 0; i < PrioPointCount; ++i) {
    auto& point = PrioPoints[static_cast<size_t>(i)];
    // An earlier point may already have pulled this milestone in as one of its sources. Its entry
    // is then reused and nothing is walked again.
    int32_t index = FindSchedulableIndex(point.MilestoneItem.get());
    if (index < 0) {
      INorvanePTMilestoneNode& node = *point.MilestoneNode;
      const TNorvanePTDependencyList& dependencies = node.TargetDependenciesList();
      const int32_t count = CountLive(dependencies);
      const int32_t block = GetSpaceForDependencies(count);
      Entering.insert(point.MilestoneItem.get());
      int32_t position = block;
      for (const auto& dependency : dependencies) {
        if (IsLive(*dependency)) EnterDependency(*dependency, position++);
      }
      Entering.erase(point.MilestoneItem.get());
      index = FindSchedulableIndex(point.MilestoneItem.get());
      // The milestone is entered after its sources. Apart from risks and broken cycles, an entry
      // therefore has a higher index than the entries it waits for.
      if (index < 0) index = EnterSchedulableToTree(node, block, count);
    }
    point.SchedulableIndex = index;
  }
  // Comes after the last point, because it indexes the finished dependency array.
  PrepareForPasses();
}

// Fills the record at Position and makes sure that its source is in the tree, walking the source's
// own dependencies first. A source that needs no scheduling and is not in the tree leaves
// SourceIndex at -1. The recursion is as deep as the longest chain of sources that are not entered
// yet.
void TNorvaneScheduler_SchedulerInstance::EnterDependency(const INorvanePTDependencyNode& DependencyNode,
                                                          int32_t Position) {
  const auto& row = DependencyNode.GetDependecyItem();
  if (!row || row->GetIsDeleted()) return;
  auto& tree = ScheduleTree;
  {
    // The reference lives only in this block. The nested calls below can enlarge the dependency
    // array and would leave it dangling, so later accesses go through Position again.
    auto& record = tree.Dependency[static_cast<size_t>(Position)];
    record.SourceDependencyType = row->GetSourceType();
    record.TargetDependencyType = row->GetTargetType();
    record.SourceOffset = static_cast<float>(row->GetSourceOffset());
    record.TargetOffset = static_cast<float>(row->GetTargetOffset());
  }
  INorvanePTDependentNode* source = DependencyNode.SourceNode();
  const INorvaneDataItem* sourceItem = source ? source->GetNodeItem().get() : nullptr;
  const TNorvaneDependencyType sourceType = row->GetSourceType();
  const bool riskSource =
      sourceType == DEPENDENCY_RISK || sourceType == DEPENDENCY_RISKRESOLVED || sourceType == DEPENDENCY_RISKFAILED;
  // False for a missing source, so the return further down is taken before source would be
  // dereferenced.
  const bool needsScheduling = ShouldBeScheduled(source);

  bool newRisk = false;
  int32_t block = -1;
  int32_t count = 0;
  int32_t sourceIndex = -1;
  if (riskSource) {
    sourceIndex = FindRiskSchedulable(source);
    // A risk is entered before its own dependencies, so that dependencies leading back to it find
    // it. Only a risk that still needs scheduling is entered (a risk resolved without failure is
    // not).
    if (sourceIndex < 0 && needsScheduling) {
      count = CountLive(source->TargetDependenciesList());
      block = GetSpaceForDependencies(count);
      EnterSchedulableToTree(*source, block, count);
      newRisk = true;
    }
  } else {
    sourceIndex = FindSchedulableIndex(sourceItem);
  }
  tree.Dependency[static_cast<size_t>(Position)].SourceIndex = sourceIndex;

  // A risk that was just entered has its index already but must go on, because its own
  // dependencies are not in the tree yet.
  if ((sourceIndex >= 0 && !newRisk) || !needsScheduling) return;

  if (!newRisk) {
    // Say A waits for B and C, and both wait for D. D is taken out of Entering once the branch of
    // B is done, and the branch of C finds it by its index, so this shared source is not mistaken
    // for a cycle.
    if (Entering.count(sourceItem) > 0) {
      // The source waits, directly or through others, for this dependency's target: a cycle. The
      // dependency is kept as satisfied so the rest of the plan can be scheduled.
      LogPrint("Scheduler: dependency cycle through DependencyId " + std::to_string(row->GetDependencyId()) +
                   " ignored",
               LogPrintLevel_Error);
      return;
    }
    count = CountLive(source->TargetDependenciesList());
    block = GetSpaceForDependencies(count);
  }
  Entering.insert(sourceItem);
  int32_t position = block;
  for (const auto& dependency : source->TargetDependenciesList()) {
    if (IsLive(*dependency)) EnterDependency(*dependency, position++);
  }
  Entering.erase(sourceItem);
  // Looked up again before entering, because a new risk already has its entry and must not get a
  // second one.
  sourceIndex = riskSource ? FindRiskSchedulable(source) : FindSchedulableIndex(sourceItem);
  if (sourceIndex < 0) sourceIndex = EnterSchedulableToTree(*source, block, count);

  // Fetched only now, after the recursion that may have moved the array.
  auto& record = tree.Dependency[static_cast<size_t>(Position)];
  record.SourceIndex = sourceIndex;
  // A start-type source offset stays the plan's hours of the source as a whole: the passes count
  // the source's reported work against it, whichever dependency entered the source.
  if (record.TargetDependencyType == DEPENDENCY_ACT_START && record.TargetIndex >= 0) {
    record.TargetOffset = std::max(
        0.0F, record.TargetOffset - tree.Schedulable_Time[static_cast<size_t>(record.TargetIndex)].TimeAlreadyDone);
  }
}

int32_t TNorvaneScheduler_SchedulerInstance::EnterSchedulableToTree(INorvanePTNode& Node, int32_t BlockStart,
                                                                    int32_t BlockCount) {
  auto& tree = ScheduleTree;
  const int32_t index = tree.UsedSchedulables++;
  // The walk may reach more than the allocation counted: grow instead of failing the run.
  if (tree.UsedSchedulables >= tree.MaxSchedulables) EnsureSchedulableCapacity(tree.UsedSchedulables + 1);
  const auto i = static_cast<size_t>(index);

  const auto& item = Node.GetNodeItem();
  tree.Schedulable_Item[i] = item;
  // The key is the row's address. Schedulable_Item keeps the row alive, so the address cannot pass
  // to another object while the entry exists.
  ItemIndex[item.get()] = index;

  TNorvaneScheduler_Schedulable entry;
  entry.DependencyIndex = BlockStart;
  entry.DependencyCount = BlockCount;
  tree.Schedulable_Time[i] = {};
  tree.Schedulable_RiskFailed[i] = 0;
  tree.Schedulable_RiskDayResolved[i] = 0;
  tree.Schedulable_Errors[i] = 0;
  tree.Schedulable_Facts[i] = {};
  tree.Schedulable_Rows[i] = {};
  // These references are taken after the capacity check above and hold to the end of the method,
  // since nothing below resizes these arrays; FindOrAddGroup enlarges only Groups.
  auto& time = tree.Schedulable_Time[i];
  auto& facts = tree.Schedulable_Facts[i];
  auto& rows = tree.Schedulable_Rows[i];
  // The general tie-breaker, under which a lower node id gives a higher value. Activities replace
  // it below.
  facts.WeightArbiter = -static_cast<double>(Node.GetNodeId());

  switch (Node.GetNodeType()) {
    case NPTNODE_ACT: {
      const auto& act = static_cast<INorvanePTActNode&>(Node).GetActItem();
      entry.NodeType = TNS_ACTIVITY;
      entry.DevIdx = DevSched->FindDevIndex(act->GetDeveloperId());
      const auto p1 = static_cast<float>(act->GetTimeEst_P1());
      const auto p2 = static_cast<float>(act->GetTimeEst_P2());
      time.EstimatedMin = p1;
      time.EstimatedMy = NorvaneHypoExpDist_ExcessFromP70(p1, p2);
      time.TimeAlreadyDone = act->GetPostReportWork();
      // The estimate is the minimum plus the excess, less the reported work. A minimum of 10, an
      // excess of 4 and 6 hours done leave 8, while 20 hours done leave 0 and not a negative time.
      entry.ExpectedTime = std::max(0.0F, time.EstimatedMin + time.EstimatedMy - time.TimeAlreadyDone);
      // The run-time weight WorkAlreadyDone is not kept on the rows, so the estimate decides: the
      // wider the estimate, the earlier; ties by the low ten bits of the id.
      facts.WeightArbiter = -10000.0 - act->GetTimeEst_P1() + act->GetTimeEst_P2() - 0.0001 * (act->GetActId() & 1023);
      std::shared_ptr<INorvanePTNode> parent;
      // Only an activity directly below a group gets a group index; the others draw their
      // durations independently.
      if (Node.GetParent(parent) == NPTNODE_ACTGROUP) time.Schedulable_GroupIndex = FindOrAddGroup(*parent);
      facts.ActId = act->GetActId();
      facts.DeveloperId = act->GetDeveloperId();
      rows.Act = act.get();
      break;
    }
    case NPTNODE_MILESTONE: {
      const auto& milestone = static_cast<INorvanePTMilestoneNode&>(Node).GetMilestoneItem();
      entry.NodeType = TNS_MILESTONE;
      if (milestone->GetStartpoint()) {
        entry.NodeType = TNS_STARTPOINT;
        // A start point's day is fixed by its date, counted in whole days from the plan start, and
        // is negative for a date before it. The methods that prepare a pass leave this value
        // alone.
        entry.DayCompleted =
            static_cast<int32_t>(std::floor(milestone->GetDeadlineDate()) - std::floor(StartDate));
      }
      facts.Deadline = milestone->GetDeadline();
      facts.DeadlineDate = milestone->GetDeadlineDate();
      rows.Milestone = milestone.get();
      break;
    }
    case NPTNODE_EXTACT: {
      const auto& ext = static_cast<INorvanePTExtActivityNode&>(Node).GetExtActivityItem();
      entry.NodeType = TNS_EXTERNAL;
      rows.ExtAct = ext.get();
      ext->SetSimStartDate(0);
      ext->SetSimReadyDate(0);
      if (ext->GetReady()) {
        entry.DayCompleted = 0;
        break;
      }
      const auto p1 = static_cast<float>(ext->GetTimeEst_P1());
      const auto p2 = static_cast<float>(ext->GetTimeEst_P2());
      time.EstimatedMin = p1;
      time.EstimatedMy = NorvaneHypoExpDist_ExcessFromP70(p1, p2);
      const float estimate = time.EstimatedMin + time.EstimatedMy;
      // The day the general work schedule completes Hours from day 0; work that does not fit ends
      // beyond the horizon (the day after its last day), never before day 0.
      const auto readyDay = [this](float Hours) {
        if (Hours <= 0) return 0;
        const int32_t day = DevSched->WhenWouldItBeDoneUnassigned(Hours, 0);
        return day < 0 ? DevSched->GetScheduleLength() : day;
      };
      ++CurrentMark;
      INorvanePTDependentNode* dependent = Node.AsDependentNode();
      // External work with nothing unfinished ahead of it can start at once. It gets dates from
      // the plan start unless it already has a start date, which is kept. Work that must still
      // wait loses its dates, so the two date tests below read 0 and the full estimate is used.
      if (dependent == nullptr || !dependent->IsDependentOfUnfinished(CurrentMark)) {
        if (ext->GetStartDate() == 0) {
          ext->SetStartDate(StartDate);
          ext->SetReadyDate(StartDate + readyDay(estimate));
        }
      } else {
        ext->SetStartDate(0);
        ext->SetReadyDate(0);
      }
      const TDateTime readyDate = ext->GetReadyDate();
      if (readyDate > 0) {
        // A ready date beyond the horizon keeps its own day: dependents then cannot be placed.
        entry.ExpectedTime =
            readyDate >= StartDate ? -static_cast<float>(std::floor(readyDate) - std::floor(StartDate)) : 0.0F;
        break;
      }
      const TDateTime started = ext->GetStartDate();
      if (started > 0 && started < StartDate) {
        // Three days since the start count as 3 * 8 = 24 hours done. Reported work plays no part
        // for external activities.
        time.TimeAlreadyDone = static_cast<float>((StartDate - started) * kHoursPerDayStarted);
        const float left = estimate - time.TimeAlreadyDone;
        ext->SetReadyDate(left > 0 ? StartDate + readyDay(left) : StartDate);
      } else {
        time.TimeAlreadyDone = 0;
      }
      // Overdue work (more days gone than estimated) is due now, not a day count.
      entry.ExpectedTime = std::max(0.0F, estimate - time.TimeAlreadyDone);
      break;
    }
    case NPTNODE_DISCRISK: {
      const auto& risk = static_cast<INorvanePTDiscRiskNode&>(Node).GetDiscRiskItem();
      entry.NodeType = TNS_RISK;
      rows.Risk = risk.get();
      risk->SetSimRiskResult(true);
      risk->SetSimResultDate(0);
      risk->SetSimResolvedDate(0);
      tree.Schedulable_RiskFailed[i] = risk->GetRiskResult() ? 1 : 0;
      // An unresolved risk has -1 here. The value may be negative for a risk resolved before the
      // plan start too, and the methods that prepare a pass raise that to 0.
      tree.Schedulable_RiskDayResolved[i] =
          risk->GetRiskResolved() ? static_cast<int32_t>(std::floor(risk->GetResolvedDate() - StartDate)) : -1;
      facts.RiskProbability = static_cast<float>(risk->GetRiskProbability());
      facts.RiskResolved = risk->GetRiskResolved();
      facts.RiskResult = risk->GetRiskResult();
      facts.ResolvedDate = risk->GetResolvedDate();
      RiskIndex[Node.GetNodeId()] = index;
      break;
    }
    default:
      break;
  }
  tree.Schedulable[i] = entry;
  // The sources were entered before this index existed, so their records learn their target here.
  // A block start of -1, meaning no dependencies, skips the loop.
  for (int32_t p = BlockStart; p >= 0 && p < BlockStart + BlockCount; ++p) {
    tree.Dependency[static_cast<size_t>(p)].TargetIndex = index;
  }
  // The dependent lists no longer match the tree until PrepareForPasses builds them again.
  tree.DependentsValid = false;
  return index;
}

// Points the tree and the priority points at the store's current row objects without rebuilding
// the tree. Entries keep their indexes and durations; only row pointers and priorities are
// refreshed. An active run is aborted first because it may use the old rows. The return value says
// whether an abort was requested, and it is true also when the run did not end and nothing was
// rebound.
bool TNorvaneScheduler_SchedulerInstance::RebindRows() {
  bool aborted = false;
  if (GetBGJobActive()) {
    AbortRunInBackground();
    aborted = true;
    if (GetBGJobActive()) {
      LogPrint("SchedulerInstance.RebindRows: the run did not end; its rows stay the old ones", LogPrintLevel_Error);
      return aborted;
    }
  }
  auto& tree = ScheduleTree;
  // The keys are addresses of the rows being replaced, so the map is filled again from the rows
  // that each entry ends up with.
  ItemIndex.clear();
  // Each entry's new row of the same id; a row the store no longer has stays (marked deleted).
  auto take = [](auto*& held, const auto& current, std::shared_ptr<INorvaneDataItem>& item) {
    if (!current || current.get() == held) return;
    held = current.get();
    item = current;
  };
  for (int32_t index = 0; index < tree.UsedSchedulables; ++index) {
    const auto i = static_cast<size_t>(index);
    TNorvaneScheduler_Schedulable_Row& rows = tree.Schedulable_Rows[i];
    std::shared_ptr<INorvaneDataItem>& item = tree.Schedulable_Item[i];
    if (DR) {
      if (rows.Act != nullptr) take(rows.Act, DR->GetActItem(rows.Act->GetActId()), item);
      if (rows.Milestone != nullptr) take(rows.Milestone, DR->GetMilestonesItem(rows.Milestone->GetMilestoneId()), item);
      if (rows.ExtAct != nullptr) take(rows.ExtAct, DR->GetExtActivityItem(rows.ExtAct->GetExtActId()), item);
      if (rows.Risk != nullptr) take(rows.Risk, DR->GetDiscRiskItem(rows.Risk->GetDiscRiskId()), item);
    }
    if (item) ItemIndex[item.get()] = index;
  }
  for (auto* points : {&PrioPoints, &ReachedPrioPoints}) {
    for (TNorvaneScheduler_PrioPoint& point : *points) {
      // The loop covers the whole vectors, including slots behind the counts, which hold no
      // milestone.
      if (!DR || !point.MilestoneItem) continue;
      if (auto current = DR->GetMilestonesItem(point.MilestoneItem->GetMilestoneId())) point.MilestoneItem = std::move(current);
    }
  }
  // The order is the stored one (another workstation may have changed it), numbered as a run
  // numbers it; unchanged priorities keep their order and numbers.
  bool complete = true;
  for (int32_t i = 0; i < PrioPointCount; ++i) {
    TNorvaneScheduler_PrioPoint& point = PrioPoints[static_cast<size_t>(i)];
    if (point.MilestoneItem) {
      point.Prio = point.MilestoneItem->GetPriority();
    } else {
      complete = false;
    }
  }
  // All priorities must be read before sorting, and renumbering writes to the milestone of each
  // filled slot. A single slot without a milestone therefore leaves the order as it is.
  if (complete) {
    SortPrioPoints();
    RenumberPriorities();
  }
  return aborted;
}

int32_t TNorvaneScheduler_SchedulerInstance::FindSchedulableIndex(const INorvaneDataItem* Item) const {
  if (Item == nullptr) return -1;
  const auto found = ItemIndex.find(Item);
  return found == ItemIndex.end() ? -1 : found->second;
}

int32_t TNorvaneScheduler_SchedulerInstance::FindRiskSchedulable(const INorvanePTNode* RiskNode) const {
  // Risks are looked up by node id, other nodes by row address. A node of another type gives -1
  // even if it is in the tree.
  if (RiskNode == nullptr || RiskNode->GetNodeType() != NPTNODE_DISCRISK) return -1;
  const auto found = RiskIndex.find(RiskNode->GetNodeId());
  return found == RiskIndex.end() ? -1 : found->second;
}

bool TNorvaneScheduler_SchedulerInstance::ShouldBeScheduled(const INorvanePTNode* Node) {
  if (Node == nullptr) return false;
  switch (Node->GetNodeType()) {
    case NPTNODE_ACT:
      return static_cast<const INorvanePTActNode*>(Node)->GetActItem()->GetStatus() == ACTSTATUS_NORMAL;
    case NPTNODE_MILESTONE:
      return !static_cast<const INorvanePTMilestoneNode*>(Node)->GetMilestoneItem()->GetMilestoneReached();
    case NPTNODE_EXTACT:
      return !static_cast<const INorvanePTExtActivityNode*>(Node)->GetExtActivityItem()->GetReady();
    case NPTNODE_DISCRISK: {
      const auto& risk = static_cast<const INorvanePTDiscRiskNode*>(Node)->GetDiscRiskItem();
      // An unresolved risk still has an open outcome. A resolved one is scheduled only if its
      // result is set, which the tree treats as failed.
      return risk->GetRiskResolved() ? risk->GetRiskResult() : true;
    }
    default:
      return false;
  }
}

int32_t TNorvaneScheduler_SchedulerInstance::FindOrAddGroup(const INorvanePTNode& GroupNode) {
  const auto& group = static_cast<const INorvanePTActGroupNode&>(GroupNode).GetActGroupItem();
  const int32_t id = group->GetActGrpId();
  // Activities of the same group share one record, and so the same random draw in a pass.
  if (const auto found = GroupIndex.find(id); found != GroupIndex.end()) return found->second;
  auto& tree = ScheduleTree;
  if (tree.GroupCount >= static_cast<int32_t>(tree.Groups.size())) tree.Groups.resize(tree.Groups.size() + kGroupGrowth);
  tree.Groups[static_cast<size_t>(tree.GroupCount)] = {id, static_cast<float>(group->GetCovariation()), 0.0F};
  GroupIndex[id] = tree.GroupCount;
  return tree.GroupCount++;
}

// Builds, for each entry, the list of dependency positions that start from it, packed into one
// array. First the positions per source are counted, then the counts are summed into start
// offsets, then the positions are dropped in. With two entries and the sources 1, 0, 1, -1 at
// positions 0 to 3, DependentStart becomes 0, 1, 3 and DependentPositions becomes 1, 0, 2. Entry i
// owns the range from DependentStart[i] up to, but not including, DependentStart[i + 1].
void TNorvaneScheduler_SchedulerInstance::PrepareForPasses() {
  auto& tree = ScheduleTree;
  const auto used = static_cast<size_t>(tree.UsedSchedulables);
  tree.DependentStart.assign(used + 1, 0);
  for (int32_t p = 0; p < tree.UsedDependencies; ++p) {
    const int32_t source = tree.Dependency[static_cast<size_t>(p)].SourceIndex;
    if (source >= 0 && static_cast<size_t>(source) < used) ++tree.DependentStart[static_cast<size_t>(source) + 1];
  }
  for (size_t i = 0; i < used; ++i) tree.DependentStart[i + 1] += tree.DependentStart[i];
  tree.DependentPositions.assign(static_cast<size_t>(tree.DependentStart[used]), 0);
  // A copy serves as the write cursors, since the start offsets themselves are still needed
  // afterwards.
  std::vector<int32_t> fill(tree.DependentStart.begin(), tree.DependentStart.end() - 1);
  for (int32_t p = 0; p < tree.UsedDependencies; ++p) {
    const int32_t source = tree.Dependency[static_cast<size_t>(p)].SourceIndex;
    if (source >= 0 && static_cast<size_t>(source) < used) {
      tree.DependentPositions[static_cast<size_t>(fill[static_cast<size_t>(source)]++)] = p;
    }
  }
  for (size_t i = 0; i < used; ++i) {
    auto& facts = tree.Schedulable_Facts[i];
    const int32_t first = tree.DependentStart[i];
    const int32_t last = tree.DependentStart[i + 1];
    // Positions were added in ascending order, so the first and last of a list are also its lowest
    // and highest. An entry that nobody waits for gets -1 for both.
    facts.FirstDependeeIndex = first < last ? tree.DependentPositions[static_cast<size_t>(first)] : -1;
    facts.LastDependeeIndex = first < last ? tree.DependentPositions[static_cast<size_t>(last - 1)] : -1;
  }
  tree.DependentsValid = true;
  PrepareWorkChunks();
  PrepareDependentTargets();
  ForgetNearestWork();
  EnsureSchedulableCapacity(tree.UsedSchedulables);
  // DevSched may have been rebuilt with a different number of persons since the arrays were
  // allocated, and person indexes must stay within these arrays.
  if (static_cast<int32_t>(tree.DevTotalWork.size()) != DevSched->GetDevCount()) {
    tree.DevTotalWork.assign(static_cast<size_t>(DevSched->GetDevCount()), 0.0F);
    BusiestValid = false;
    ActivePersonsValid = false;
  }
  if (static_cast<int32_t>(FreeActivitiesPerDev.size()) != DevSched->GetDevCount()) {
    FreeActivitiesPerDev.assign(static_cast<size_t>(DevSched->GetDevCount()), 0);
  }
  ActivePersons.reserve(static_cast<size_t>(DevSched->GetDevCount()));
}

// --- Durations ---

void TNorvaneScheduler_SchedulerInstance::SetAllTimeToScheduleToExpected() {
  // Prepares a pass with fixed durations, so two calls on the same tree give the same values. What
  // the previous pass left in the entries is cleared on the way.
  auto& tree = ScheduleTree;
  for (int32_t i = 0; i < tree.UsedSchedulables; ++i) {
    const auto u = static_cast<size_t>(i);
    auto& entry = tree.Schedulable[u];
    const auto& time = tree.Schedulable_Time[u];
    entry.TimeScheduled = 0;
    entry.LastWorkDay = -1;
    // A start point keeps the day that its date gave it; clearing it would lose the date, which is
    // not computed again.
    if (entry.NodeType != TNS_STARTPOINT) entry.DayCompleted = -1;
    switch (entry.NodeType) {
      case TNS_ACTIVITY:
        entry.TimeToSchedule = std::max(0.0F, time.EstimatedMin + time.EstimatedMy - time.TimeAlreadyDone);
        WriteRowValue(i, TExpectedRowWrite::kTimeLeftExp, entry.TimeToSchedule);
        break;
      case TNS_EXTERNAL:
        // Copied with its sign, so a fixed ready day stays negative.
        entry.TimeToSchedule = entry.ExpectedTime;
        break;
      case TNS_RISK: {
        const auto& facts = tree.Schedulable_Facts[u];
        if (!facts.RiskResolved) {
          // Without a draw the likelier outcome is taken: 51 percent counts as failed, exactly 50
          // does not.
          tree.Schedulable_RiskFailed[u] = facts.RiskProbability > 50 ? 1 : 0;
        } else {
          tree.Schedulable_RiskFailed[u] = facts.RiskResult ? 1 : 0;
          tree.Schedulable_RiskDayResolved[u] =
              std::max(0, static_cast<int32_t>(std::floor(facts.ResolvedDate - StartDate)));
        }
        if (DevSched->StoreFuture) {
          // The row's flag has the opposite sense of RiskFailed: it is true when the risk did not
          // fail.
          WriteRowValue(i, TExpectedRowWrite::kSimRiskResult, tree.Schedulable_RiskFailed[u] == 0 ? 1.0 : 0.0);
        }
        break;
      }
      default:
        break;
    }
  }
  // The pass that follows need not reset the work days again.
  WorkDaysResetFor = tree.UsedSchedulables;
}

void TNorvaneScheduler_SchedulerInstance::SetAllTimeToScheduleToRandom() {
  auto& tree = ScheduleTree;
  // The groups draw first, because the activities below mix their group's number into their own
  // duration. Drawing it per activity would remove the link between members of a group.
  for (int32_t g = 0; g < tree.GroupCount; ++g) {
    tree.Groups[static_cast<size_t>(g)].Random = NorvaneHypoExpDist_SharedDraw(NorvaneHypoExpDist_Uniform());
  }
  for (int32_t i = 0; i < tree.UsedSchedulables; ++i) {
    const auto u = static_cast<size_t>(i);
    auto& entry = tree.Schedulable[u];
    const auto& time = tree.Schedulable_Time[u];
    entry.TimeScheduled = 0;
    entry.LastWorkDay = -1;
    if (entry.NodeType != TNS_STARTPOINT) entry.DayCompleted = -1;
    switch (entry.NodeType) {
      case TNS_ACTIVITY: {
        float draw;
        if (time.Schedulable_GroupIndex < 0) {
          draw = NorvaneHypoExpDist_Random(time.EstimatedMin, time.EstimatedMy);
        } else {
          const auto& group = tree.Groups[static_cast<size_t>(time.Schedulable_GroupIndex)];
          draw = NorvaneHypoExpDist_RandomWithCov(time.EstimatedMin, time.EstimatedMy, group.Covariance, group.Random);
        }
        // The draw stands for the whole activity, so the reported work comes off it. A draw of 30
        // with 12 hours done leaves 18, and a draw below the work done leaves 0.
        entry.TimeToSchedule = std::max(0.0F, draw - time.TimeAlreadyDone);
        break;
      }
      case TNS_EXTERNAL:
        entry.TimeToSchedule =
            entry.ExpectedTime <= 0
                ? entry.ExpectedTime
                : std::max(0.0F, NorvaneHypoExpDist_Random(time.EstimatedMin, time.EstimatedMy) - time.TimeAlreadyDone);
        break;
      case TNS_RISK: {
        const auto& facts = tree.Schedulable_Facts[u];
        if (!facts.RiskResolved) {
          // A probability of 30 and a draw of 0.25 give 25 < 30, so the risk fails in this pass.
          tree.Schedulable_RiskFailed[u] = 100.0 * NorvaneHypoExpDist_Uniform() < facts.RiskProbability ? 1 : 0;
          tree.Schedulable_RiskDayResolved[u] = -1;
        } else {
          tree.Schedulable_RiskFailed[u] = facts.RiskResult ? 1 : 0;
          tree.Schedulable_RiskDayResolved[u] =
              std::max(0, static_cast<int32_t>(std::floor(facts.ResolvedDate - StartDate)));
          // Only the settled outcome of a resolved risk goes to the row; a drawn outcome stays in
          // RiskFailed.
          if (DevSched->StoreFuture) {
            WriteRowValue(i, TExpectedRowWrite::kSimRiskResult, tree.Schedulable_RiskFailed[u] == 0 ? 1.0 : 0.0);
          }
        }
        break;
      }
      default:
        break;
    }
  }
  // The pass that follows need not reset the work days again.
  WorkDaysResetFor = tree.UsedSchedulables;
}

// --- Plan rows ---

void TNorvaneScheduler_SchedulerInstance::ClearStatisticsValidFlags() {
  if (!DR) return;
  // Goes through the whole store and not just the tree, so that rows which are no longer part of
  // the plan lose their old flags too.
  const auto acts = DR->GetActList();
  for (const auto& act : acts) act->SetStatisticsValid(false);
  for (const auto& act : acts) act->SetScheduled(false);
  for (const auto& ext : DR->GetExtActivityList()) ext->SetStatisticsValid(false);
  for (const auto& milestone : DR->GetMilestonesList()) milestone->SetScheduled(false);
}

// Passes one simulated value towards the plan row of an entry. In Deferred mode it is collected in
// the entry's record and the row stays untouched; in Direct mode a local record is filled and
// applied at once. In any other mode the value is dropped, so callers need not ask for the mode
// themselves.
void TNorvaneScheduler_SchedulerInstance::WriteRowValue(int32_t Entry, uint16_t Field, double Value) {
  TExpectedRowWrite write;
  TExpectedRowWrite* target = &write;
  if (RowWriteMode == TRowWriteMode::Deferred) target = &ExpectedRowWrites[static_cast<size_t>(Entry)];
  // Bits are added, so a deferred record gathers several fields of one entry. Writing the same
  // field twice keeps the later value.
  target->Fields |= Field;
  switch (Field) {
    case TExpectedRowWrite::kTimeLeftExp:
      target->TimeLeftExp = static_cast<float>(Value);
      break;
    case TExpectedRowWrite::kSimRiskResult:
      target->SimRiskResult = Value != 0;
      break;
    case TExpectedRowWrite::kSimStartDate:
      target->SimStartDate = Value;
      break;
    case TExpectedRowWrite::kSimReadyDate:
      target->SimReadyDate = Value;
      break;
    case TExpectedRowWrite::kDateDoneSim:
      target->DateDoneSim = Value;
      break;
    case TExpectedRowWrite::kSimResultDate:
      target->SimResultDate = Value;
      break;
    case TExpectedRowWrite::kSimResolvedDate:
      target->SimResolvedDate = Value;
      break;
    case TExpectedRowWrite::kDateDoneExp:
      target->DateDoneExp = Value;
      break;
    default:
      break;
  }
  if (RowWriteMode == TRowWriteMode::Direct) {
    ApplyExpectedRowWrite(ScheduleTree.Schedulable_Rows[static_cast<size_t>(Entry)], write);
  }
}

// Sets only the fields whose bits are present, since the others hold defaults that would overwrite
// real dates. Bits that do not suit the kind of row are ignored; a risk, for example, takes no
// DateDoneExp.
void TNorvaneScheduler_SchedulerInstance::ApplyExpectedRowWrite(const TNorvaneScheduler_Schedulable_Row& Row,
                                                                const TExpectedRowWrite& Write) {
  const uint16_t f = Write.Fields;
  if (Row.Act != nullptr) {
    if (f & TExpectedRowWrite::kTimeLeftExp) Row.Act->SetTimeLeft_Exp(Write.TimeLeftExp);
    if (f & TExpectedRowWrite::kDateDoneExp) Row.Act->SetDateDone_Exp(Write.DateDoneExp);
    if (f & TExpectedRowWrite::kScheduled) Row.Act->SetScheduled(true);
  }
  if (Row.Milestone != nullptr) {
    if (f & TExpectedRowWrite::kDateDoneSim) Row.Milestone->SetDateDone_Sim(Write.DateDoneSim);
    if (f & TExpectedRowWrite::kDateDoneExp) Row.Milestone->SetDateDone_Exp(Write.DateDoneExp);
    if (f & TExpectedRowWrite::kScheduled) Row.Milestone->SetScheduled(true);
  }
  if (Row.ExtAct != nullptr) {
    if (f & TExpectedRowWrite::kSimStartDate) Row.ExtAct->SetSimStartDate(Write.SimStartDate);
    if (f & TExpectedRowWrite::kSimReadyDate) Row.ExtAct->SetSimReadyDate(Write.SimReadyDate);
    if (f & TExpectedRowWrite::kDateDoneExp) Row.ExtAct->SetDateDone_Exp(Write.DateDoneExp);
  }
  if (Row.Risk != nullptr) {
    if (f & TExpectedRowWrite::kSimRiskResult) Row.Risk->SetSimRiskResult(Write.SimRiskResult);
    if (f & TExpectedRowWrite::kSimResultDate) Row.Risk->SetSimResultDate(Write.SimResultDate);
    if (f & TExpectedRowWrite::kSimResolvedDate) Row.Risk->SetSimResolvedDate(Write.SimResolvedDate);
  }
}

// --- Start date and capacity ---

void TNorvaneScheduler_SchedulerInstance::SetStartDate(TDateTime Date, double LostHours) {
  if (RefuseWhileActive("SetStartDate")) return;
  // Spares a rebuild of all capacity rows when nothing has changed.
  if (Date == StartDate && LostHours == LostFirstDay) return;
  StartDate = std::floor(Date);
  LostFirstDay = LostHours;
  // Stores the configured length before RefreshDevSched reads it. The answer is not needed,
  // because the capacity is rebuilt in either case.
  HasPlanLengthSettingChanged();
  RefreshDevSched();
}

// This is more than a question: it also stores the configured length for the whole process. A
// second call with the same setting therefore returns false, and a caller that gets true has to
// rebuild the capacity itself.
bool TNorvaneScheduler_SchedulerInstance::HasPlanLengthSettingChanged() {
  const bool useLongPlan = SystemConfigValue(NSCV_UseLongPlan).ValueAsBoolean;
  const int32_t length = NorvaneScheduler_GetScheduleLength();
  const bool changed = (length == kShortPlanDays && useLongPlan) || (length == kLongPlanDays && !useLongPlan);
  NorvaneScheduler_SetScheduleLength(useLongPlan ? kLongPlanDays : kShortPlanDays);
  return changed;
}

void TNorvaneScheduler_SchedulerInstance::RefreshDevSched() {
  if (GetBGJobActive()) return;
  // A new object is made because the number of persons and the length fix the array sizes at
  // construction. The hours lost on day 0 must be set before the reset, which is the step that
  // subtracts them.
  DevSched = std::make_unique<TDevSchedInstance>(DR, NorvaneScheduler_GetScheduleLength(), StartDate);
  DevSched->MakeBaseSchedule();
  DevSched->AdjustDevSchedulesFirstDay(LostFirstDay);
  DevSched->ResetDevSchedules();
  // Cleared only after the rebuild. When a run is active the method has already returned, and the
  // flag stays set.
  SetGlobalState(NorvaneGlobalState_PERSONCHANGED, false);
}

int32_t TNorvaneScheduler_SchedulerInstance::DateToSimIndex(TDateTime Date) const {
  const double day = std::floor(Date) - std::floor(StartDate);
  // Compared as a double before the cast, so a date far away cannot overflow the integer. With
  // 1024 days, day 1023 is the last valid index and 1024 gives -1.
  if (day < 0 || day >= DevSched->GetScheduleLength()) return -1;
  return static_cast<int32_t>(day);
}

float TNorvaneScheduler_SchedulerInstance::GetScheduledWorkForAct(const INorvaneDataItem* Item) const {
  const int32_t index = FindSchedulableIndex(Item);
  // The hours are those placed since durations were last set, as both SetAllTimeToSchedule methods
  // start them at 0. An item outside the tree gives 0 as well.
  return index < 0 ? 0.0F : ScheduleTree.Schedulable[static_cast<size_t>(index)].TimeScheduled;
}

}  // namespace quillon
