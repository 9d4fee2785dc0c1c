/*
 * Runs criticality, bottleneck and key person analyses for a priority-point milestone in the
 * background and keeps one global record per kind. A start checks the node, collects the acts or
 * persons to examine, prepares a scheduler instance, overwrites the record, launches the run and
 * then hands the instance to the record. The getters read values from the record's item list,
 * which outlives an abort, while the Has functions need the instance. An instance aborted without
 * waiting moves to a retired list until its run's end notice frees it. FinalizeStore empties the
 * records and that list.
 */
#include "scheduling/NorvaneAnalysis.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "core/Clock.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "scheduling/NorvaneAnalysisMath.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"

namespace quillon {

// One record per kind of analysis, so a new start replaces the earlier result of its own kind and
// leaves the other two alone.
TActiveCriticalityAnalysis ActiveCriticalityAnalysis;
TActiveBottleneckAnalysis ActiveBottleneckAnalysis;
TActiveKeyPersonAnalysis ActiveKeyPersonAnalysis;

namespace {

// A function-local static is built on first use, so callers do not depend on the initialization
// order of other globals. It stays null until an executor is set.
std::shared_ptr<INorvaneSchedulerExecutor>& RunExecutor() {
  static std::shared_ptr<INorvaneSchedulerExecutor> executor;
  return executor;
}

int32_t& RunWorkerCount() {
  static int32_t count = 0;
  return count;
}

bool IsScheduledStatus(TNorvaneProjectStatus Status) {
  return Status == PRJSTATUS_ACTIVE || Status == PRJSTATUS_ONGOING;
}

// The nearest ancestor of Node of project type or lower; nullptr when it is no project node.
std::shared_ptr<INorvanePTProjectNode> FindProjectNode(const std::shared_ptr<INorvanePTNode>& Node) {
  // The climb works on a copy, because GetParent moves the pointer it is given to the parent and
  // returns that parent's type.
  std::shared_ptr<INorvanePTNode> node = Node;
  TNorvanePTNodeType type = NPTNODE_EMPTY;
  // The first step already goes to the parent, so Node's own type is never tested. The loop stops
  // at the first type not above project, which may also be a lower one such as a category.
  do {
    type = node->GetParent(node);
  } while (type > NPTNODE_PROJECT);
  // Only an exact project type permits the static cast below; a climb that passed beyond project
  // level ends here.
  if (type != NPTNODE_PROJECT) return nullptr;
  return std::static_pointer_cast<INorvanePTProjectNode>(node);
}

// The root above Node: parents are followed until a node of a kind below category.
std::shared_ptr<INorvanePTNode> FindRoot(const std::shared_ptr<INorvanePTNode>& Node) {
  std::shared_ptr<INorvanePTNode> node = Node;
  while (node->GetNodeType() >= NPTNODE_CATEGORY) {
    // Ends the climb when there is no parent left, which the loop condition alone would not
    // notice.
    if (node->GetParent(node) == NPTNODE_EMPTY) break;
  }
  return node;
}

// The checks every start makes: -1 for no node or no priority point, 0 for a reached milestone;
// 1 when the start may go on.
int32_t CheckPrioPoint(const std::shared_ptr<INorvanePTMilestoneNode>& Node) {
  if (!Node) return -1;
  const auto& milestone = Node->GetMilestoneItem();
  if (!milestone || !milestone->GetPriopoint()) return -1;
  // Tested after the priority point check, so a reached milestone that is no priority point gives
  // -1 and not 0.
  if (milestone->GetMilestoneReached()) return 0;
  return 1;
}

// The project checks of the criticality and bottleneck starts: -2, 0, -3 or 1 (Children set).
int32_t CheckProject(const std::shared_ptr<INorvanePTMilestoneNode>& Node, TNorvanePTNodeList*& Children) {
  const std::shared_ptr<INorvanePTProjectNode> project = FindProjectNode(Node);
  if (!project) return -2;
  // A project without an item, or one neither active nor ongoing, counts as nothing to analyse (0)
  // and not as an error.
  if (!project->GetProjectItem() || !IsScheduledStatus(project->GetProjectItem()->GetPrjStatus())) return 0;
  if (!project->GetChildren(Children) || Children == nullptr) return -3;
  return 1;
}

// Instances whose runs were told to stop without waiting, each under the serial number of its run,
// until that run's end notice arrives (main thread).
struct TRetiredInstance {
  uint64_t Serial = 0;
  std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> Instance;
};
std::vector<TRetiredInstance>& RetiredInstances() {
  static std::vector<TRetiredInstance> retired;
  return retired;
}

// Counts up before returning, so the first run gets 1 and the default 0 of a TRetiredInstance
// matches no run.
uint64_t NextRunSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

// The run's own end notice frees its instance when it was set aside: the run has ended by then but
// for its coordinator's last step, so the destructor's wait is over at once.
TNorvaneScheduler_ProgressCallback ReleaseRetiredAtEnd(TNorvaneScheduler_ProgressCallback Callback, uint64_t Serial) {
  return [Callback = std::move(Callback), Serial](float Value) {
    // The caller's callback gets each value first, the end notice included, so the instance still
    // exists while it runs.
    if (Callback) Callback(Value);
    if (Value != kNorvaneScheduler_ProgressDone) return;
    auto& retired = RetiredInstances();
    // The search goes by serial number because the instance may have moved from its record to the
    // list since the start. A run whose instance is still in its record is not found here, so its
    // end notice frees nothing and the record keeps the instance.
    const auto it = std::find_if(retired.begin(), retired.end(),
                                 [Serial](const TRetiredInstance& r) { return r.Serial == Serial; });
    if (it == retired.end()) return;
    // Out of the list first, so the list is whole whatever the destructor does.
    auto instance = std::move(it->Instance);
    retired.erase(it);
    instance.reset();
  };
}

// A prepared instance for the analysis of Node's milestone.
std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> PrepareInstance(
    const std::shared_ptr<INorvanePTMilestoneNode>& Node, const std::shared_ptr<INorvaneModelStore>& ModelStore) {
  // The instance works on the whole tree above the milestone, not just its project, since other
  // projects' priority points compete for the same people.
  auto instance = std::make_unique<TNorvaneAnalysisScheduler_SchedulerInstance>(ModelStore, FindRoot(Node), Now());
  // Without an executor set, the instance keeps the one it has; the worker count is passed on in
  // either case.
  if (RunExecutor()) instance->SetExecutor(RunExecutor());
  instance->SetWorkerCount(RunWorkerCount());
  // The capacity was built for the plan length before the setting was read: rebuild it on a change.
  if (instance->HasPlanLengthSettingChanged()) instance->RefreshDevSched();
  // The limit is the milestone's own priority: for priority 5, points with a number above 5 stay
  // out. The bottleneck start filters its milestones by the same limit.
  instance->AddActivePrioPointsUpTo(Node->GetMilestoneItem()->GetPriority());
  instance->SortPrioPoints();
  instance->SetStartDate(Today(), GetHoursSinceDayStart());
  return instance;
}

// Overwrites a record for a new run; the previous instance is freed (its run aborted) first.
template <class Record, class ItemList>
void Overwrite(Record& Store, const std::string& Title, const std::shared_ptr<INorvanePTMilestoneNode>& Node,
               std::shared_ptr<ItemList> Items, bool Fast) {
  // The old run is stopped and its instance freed before the title, node and items it belonged to
  // are replaced. The caller stores the new instance later, so the record has none in between.
  if (Store.Scheduler) Store.Scheduler->AbortRunInBackground();
  Store.Scheduler.reset();
  Store.AnalysisTitle = Title + Node->GetNamePath(true);
  Store.PrioPointNode = Node;
  Store.Items = std::move(Items);
  Store.Timestamp = Now();
  Store.Mode = Fast ? 1 : 0;
}

// Stops the run and frees its instance but keeps Items and PrioPointNode. Values in the items
// therefore stay readable through the getters, while the caption becomes empty and HasResult turns
// false. Without an instance nothing changes.
template <class Record>
void Abort(Record& Store) {
  if (!Store.Scheduler) return;
  Store.Scheduler->AbortRunInBackground();
  Store.Scheduler.reset();
  Store.AnalysisTitle.clear();
}

// Like Abort, but an active run is only asked to stop, and its instance is set aside so that the
// calling thread need not wait for it.
template <class Record>
void AbortWithoutWaiting(Record& Store) {
  if (!Store.Scheduler) return;
  if (Store.Scheduler->GetBGJobActive()) {
    Store.Scheduler->RequestAbortRun();
    // The entry carries the serial given to this run's callback; with a different one the end
    // notice would not find the instance, and it would stay listed until FinalizeStore.
    RetiredInstances().push_back({Store.RunSerial, std::move(Store.Scheduler)});
  }
  // After the move the pointer is already null and this does nothing; it frees the instance only
  // when no job was active.
  Store.Scheduler.reset();
  Store.AnalysisTitle.clear();
}

// Empties the item list but keeps the list object, so Items stays non-null and
// GetLatestAnalysisType still counts the analysis, while the getters find no entry.
template <class Record>
void Clear(Record& Store) {
  if (!Store.Items) return;
  Store.Items->clear();
  Store.AnalysisTitle.clear();
  if (Store.Scheduler) Store.Scheduler->AbortRunInBackground();
  Store.Scheduler.reset();
}

// Assigning a fresh record drops the items, node and title too, so the getters answer as if no
// analysis had been started.
template <class Record>
void Finalize(Record& Store) {
  if (Store.Scheduler) Store.Scheduler->AbortRunInBackground();
  Store = Record();
}

// Asks only whether the record holds an instance for this node. It does not look at whether the
// run has ended, so it is also true during a run.
template <class Record>
bool HasResult(const Record& Store, const INorvanePTNode* Node) {
  return Store.PrioPointNode && Store.PrioPointNode->IsSame(Node) && Store.Scheduler != nullptr;
}

template <class Record>
std::string Caption(const Record& Store) {
  return Store.PrioPointNode ? Store.AnalysisTitle : std::string();
}

}  // namespace

// --- Building blocks ---

TBaseTimeInfo NorvaneAnalysis_ReadBaseTimeInfo(const INorvaneModelStore& ModelStore) {
  TBaseTimeInfo info;
  for (const auto& rule : ModelStore.GetScheduleRulesList()) {
    // Deleted rules shape no capacity, so they shape no delay either.
    if (!rule || rule->GetIsDeleted()) continue;
    // When several base day rules exist, the last one in the list wins; with none, the default of
    // TBaseTimeInfo stays.
    if (rule->GetRuleType() == static_cast<int32_t>(TNWS_BASEDAY)) {
      info.NormalDay = rule->GetEffect();
    } else if (rule->GetRuleType() == static_cast<int32_t>(TNWS_BASEMODIFIER)) {
      // The two lists grow together, so entry i of both belongs to the same rule, which
      // PersonDayHours relies on.
      info.PersonIdIndex.push_back(rule->GetPersonId());
      info.BaseModifiers.push_back(rule->GetEffect());
      ++info.LastIndex;
    }
  }
  return info;
}

// Returns a person's working hours per day: the normal day, or the percentage of it given by the
// person's base modifier.
float NorvaneAnalysis_PersonDayHours(int32_t PersonId, const TBaseTimeInfo& Info) {
  float hours = Info.NormalDay;
  // The smallest of the three sizes bounds the loop, so a count that does not match the lists
  // cannot lead past their ends; a negative count is taken as 0.
  const auto n = std::min<size_t>(static_cast<size_t>(std::max(Info.LastIndex, 0)),
                                  std::min(Info.PersonIdIndex.size(), Info.BaseModifiers.size()));
  for (size_t i = 0; i < n; ++i) {
    if (Info.PersonIdIndex[i] != PersonId) continue;
    // The modifier is a percentage: 50 with a normal day of 8 gives 50 * 0.01 * 8 = 4 hours. Zero
    // or less means the normal day. The loop goes on after a match, so the last modifier of a
    // person wins.
    hours = Info.BaseModifiers[i] > 0 ? Info.BaseModifiers[i] * 0.01F * Info.NormalDay : Info.NormalDay;
  }
  return hours;
}

// Walks the tree depth first and adds an item for each undeleted act or external act the milestone
// depends on. DeltaTime is one working day of the act's developer, or 8 hours for an external act,
// which has no developer looked up.
void NorvaneAnalysis_CollectCriticalityItems(const INorvanePTMilestoneNode& Milestone, const TNorvanePTNodeList& Children,
                                             TNorvaneAnalysis_CriticalityItemList& Items, const TBaseTimeInfo& Info) {
  for (const auto& child : Children) {
    const TNorvanePTNodeType type = child->GetNodeType();
    if ((type == NPTNODE_ACT || type == NPTNODE_EXTACT) && child->AsDependentNode() != nullptr &&
        Milestone.IsDependentOf(child.get()) && child->GetNodeItem() && !child->GetNodeItem()->GetIsDeleted()) {
      auto item = std::make_shared<TNorvaneAnalysis_CriticalityItem>();
      item->Node = child;
      item->DeltaTime =
          type == NPTNODE_ACT
              ? NorvaneAnalysis_PersonDayHours(static_cast<INorvanePTActNode&>(*child).GetActItem()->GetDeveloperId(), Info)
              : 8.0F;
      Items.push_back(std::move(item));
      // The children of an act taken into the list are not searched; a node that fails the test
      // falls through to the descent below.
      continue;
    }
    if (TNorvanePTNodeList* grandChildren = child->Children(); grandChildren != nullptr) {
      NorvaneAnalysis_CollectCriticalityItems(Milestone, *grandChildren, Items, Info);
    }
  }
}

// Adds the normal, undeleted acts that the milestone depends on. It is called once per milestone
// with the same list, so it must recognise acts that an earlier milestone already brought in.
void AddBottleneckItemsForPrioPoint(const INorvanePTMilestoneNode& Milestone, const TNorvanePTNodeList& Children,
                                    TNorvaneAnalysis_BottleneckItemList& Items) {
  for (const auto& child : Children) {
    if (child->GetNodeType() == NPTNODE_ACT) {
      auto actNode = std::static_pointer_cast<INorvanePTActNode>(child);
      const auto& act = actNode->GetActItem();
      // Without this check an act that two milestones depend on would be listed twice. The scan is
      // linear in the items collected so far.
      const bool listed = std::any_of(Items.begin(), Items.end(),
                                      [&child](const auto& item) { return item->Node && item->Node->IsSame(child); });
      if (act && act->GetStatus() == ACTSTATUS_NORMAL && !act->GetIsDeleted() && !listed &&
          Milestone.IsDependentOf(child.get())) {
        auto item = std::make_shared<TNorvaneAnalysis_BottleneckItem>();
        item->Node = std::move(actNode);
        item->ScheduledWork = static_cast<float>(act->GetTimeLeft_Exp());
        Items.push_back(std::move(item));
      }
      // Acts end the descent whether or not they were added, unlike in the criticality collection.
      continue;
    }
    if (TNorvanePTNodeList* grandChildren = child->Children(); grandChildren != nullptr) {
      AddBottleneckItemsForPrioPoint(Milestone, *grandChildren, Items);
    }
  }
}

// --- Starting ---

void NorvaneAnalysis_SetRunExecutor(std::shared_ptr<INorvaneSchedulerExecutor> Executor) {
  // Takes effect for instances prepared from now on; a run already started keeps its executor.
  RunExecutor() = std::move(Executor);
}

void NorvaneAnalysis_SetRunWorkerCount(int32_t Count) { RunWorkerCount() = Count; }

// Returns the number of items once the run has started, or the code of the failed check. A 0 can
// thus mean a reached milestone, an unscheduled project or a started run with an empty list.
int32_t NorvaneAnalysis_RunCriticalityAnalysis(const std::shared_ptr<INorvanePTMilestoneNode>& Node,
                                               const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                               TNorvaneScheduler_ProgressCallback Callback, bool Fast) {
  // Both checks come before anything is replaced, so a refused start leaves the previous analysis
  // in its record untouched.
  if (const int32_t check = CheckPrioPoint(Node); check != 1) return check;
  TNorvanePTNodeList* children = nullptr;
  if (const int32_t check = CheckProject(Node, children); check != 1) return check;

  auto items = std::make_shared<TNorvaneAnalysis_CriticalityItemList>();
  NorvaneAnalysis_CollectCriticalityItems(*Node, *children, *items, NorvaneAnalysis_ReadBaseTimeInfo(*ModelStore));
  auto instance = PrepareInstance(Node, ModelStore);
  Overwrite(ActiveCriticalityAnalysis, "Color by Criticality analysis for ", Node, items, Fast);
  ActiveCriticalityAnalysis.Steps = static_cast<int32_t>(items->size());
  // The serial goes into the record and the callback before the run starts, so both name the same
  // run if it is later set aside.
  const uint64_t serial = NextRunSerial();
  ActiveCriticalityAnalysis.RunSerial = serial;
  instance->RunCriticalityAnalysisInBackGround(Node->GetMilestoneItem()->GetMilestoneId(), *items,
      ReleaseRetiredAtEnd(std::move(Callback), serial), NorvaneAnalysis_IterationCount(Fast));
  // Until this point the record has no instance, so HasCriticalityResult is false while the run is
  // being launched.
  ActiveCriticalityAnalysis.Scheduler = std::move(instance);
  return static_cast<int32_t>(items->size());
}

int32_t NorvaneAnalysis_RunBottleneckAnalysis(const std::shared_ptr<INorvanePTMilestoneNode>& Node,
                                              const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                              TNorvaneScheduler_ProgressCallback Callback, bool Fast) {
  if (const int32_t check = CheckPrioPoint(Node); check != 1) return check;
  TNorvanePTNodeList* children = nullptr;
  // The children are not used further here; this only refuses the start when the chosen
  // milestone's project cannot be analysed. Each milestone below fetches its own project's
  // children.
  if (const int32_t check = CheckProject(Node, children); check != 1) return check;

  const std::shared_ptr<INorvanePTNode> root = FindRoot(Node);
  const int32_t priority = Node->GetMilestoneItem()->GetPriority();
  auto items = std::make_shared<TNorvaneAnalysis_BottleneckItemList>();
  // Besides the chosen milestone, each open, scheduled priority point of the same or a lower
  // priority number contributes its acts. With priority 5 chosen, a milestone of 3 is included and
  // one of 6 is skipped.
  for (const auto& milestone : ModelStore->GetMilestonesList()) {
    if (!milestone || !milestone->GetPriopoint() || milestone->GetIsDeleted() || milestone->GetMilestoneReached() ||
        !milestone->GetSchedule() || milestone->GetPriority() > priority) {
      continue;
    }
    std::shared_ptr<INorvanePTNode> found;
    // A milestone without a node under this root is passed over.
    if (!root->FindChild(milestone->GetMilestoneId(), NPTNODE_MILESTONE, found) || !found) continue;
    auto milestoneNode = std::static_pointer_cast<INorvanePTMilestoneNode>(found);
    TNorvanePTNodeList* projectChildren = nullptr;
    // Here a failed project check only leaves out this one milestone, and the start goes on with
    // the others.
    if (CheckProject(milestoneNode, projectChildren) != 1) continue;
    AddBottleneckItemsForPrioPoint(*milestoneNode, *projectChildren, *items);
  }
  auto instance = PrepareInstance(Node, ModelStore);
  Overwrite(ActiveBottleneckAnalysis, "Color by Bottleneck analysis for ", Node, items, Fast);
  const uint64_t serial = NextRunSerial();
  ActiveBottleneckAnalysis.RunSerial = serial;
  instance->RunBottleneckAnalysisInBackGround(Node->GetMilestoneItem()->GetMilestoneId(), *items,
      ReleaseRetiredAtEnd(std::move(Callback), serial), NorvaneAnalysis_IterationCount(Fast));
  ActiveBottleneckAnalysis.Scheduler = std::move(instance);
  return static_cast<int32_t>(items->size());
}

int32_t NorvaneAnalysis_RunKeyPersonAnalysis(const std::shared_ptr<INorvanePTMilestoneNode>& Node,
                                             const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                             TNorvaneScheduler_ProgressCallback Callback, bool Fast) {
  // There is no project check here: the items come from the person list, and the project is passed
  // to the run as an id from the milestone.
  if (const int32_t check = CheckPrioPoint(Node); check != 1) return check;

  // Read once, because it sizes the sums of each person and is also the number of iterations given
  // to the run; the two must agree.
  const int32_t iterations = NorvaneAnalysis_IterationCount(Fast);
  auto items = std::make_shared<TNorvaneAnalysis_KeyPersonItemList>();
  for (const auto& person : ModelStore->GetPersonsList()) {
    // Only real, undeleted developers are examined.
    if (!person || person->GetIsDeleted() || !person->GetDeveloper() || person->GetImaginary()) continue;
    auto item = std::make_shared<TNorvaneAnalysis_KeyPersonItem>();
    item->Person = person;
    // One zeroed slot per iteration, so a result can be stored by its iteration index without
    // growing the list.
    item->ProjectSums.assign(static_cast<size_t>(iterations), 0.0F);
    item->TotalSums.assign(static_cast<size_t>(iterations), 0.0F);
    items->push_back(std::move(item));
  }
  auto instance = PrepareInstance(Node, ModelStore);
  Overwrite(ActiveKeyPersonAnalysis, "Key person analysis for ", Node, items, Fast);
  const uint64_t serial = NextRunSerial();
  ActiveKeyPersonAnalysis.RunSerial = serial;
  instance->RunKeyPersonAnalysisInBackGround(Node->GetMilestoneItem()->GetMilestoneId(), *items,
      ReleaseRetiredAtEnd(std::move(Callback), serial), Node->GetMilestoneItem()->GetPrjId(), iterations);
  ActiveKeyPersonAnalysis.Scheduler = std::move(instance);
  return static_cast<int32_t>(items->size());
}

// --- The store ---

void NorvaneAnalysis_AbortCriticality() { Abort(ActiveCriticalityAnalysis); }
void NorvaneAnalysis_AbortBottleneck() { Abort(ActiveBottleneckAnalysis); }
void NorvaneAnalysis_AbortKeyPerson() { Abort(ActiveKeyPersonAnalysis); }

void NorvaneAnalysis_ClearCriticalityResults() { Clear(ActiveCriticalityAnalysis); }
void NorvaneAnalysis_ClearKeyPersonResults() { Clear(ActiveKeyPersonAnalysis); }

void NorvaneAnalysis_AbortCriticalityWithoutWaiting() { AbortWithoutWaiting(ActiveCriticalityAnalysis); }
void NorvaneAnalysis_AbortBottleneckWithoutWaiting() { AbortWithoutWaiting(ActiveBottleneckAnalysis); }
void NorvaneAnalysis_AbortKeyPersonWithoutWaiting() { AbortWithoutWaiting(ActiveKeyPersonAnalysis); }

void NorvaneAnalysis_FinalizeStore() {
  // Each destructor aborts its run and waits for it.
  RetiredInstances().clear();
  Finalize(ActiveCriticalityAnalysis);
  Finalize(ActiveBottleneckAnalysis);
  Finalize(ActiveKeyPersonAnalysis);
}

bool NorvaneAnalysis_HasCriticalityResult(const INorvanePTNode* Node) { return HasResult(ActiveCriticalityAnalysis, Node); }
bool NorvaneAnalysis_HasBottleneckResult(const INorvanePTNode* Node) { return HasResult(ActiveBottleneckAnalysis, Node); }
bool NorvaneAnalysis_HasKeyPersonResult(const INorvanePTNode* Node) { return HasResult(ActiveKeyPersonAnalysis, Node); }

std::string NorvaneAnalysis_GetCriticalityCaption() { return Caption(ActiveCriticalityAnalysis); }
std::string NorvaneAnalysis_GetBottleneckCaption() { return Caption(ActiveBottleneckAnalysis); }
std::string NorvaneAnalysis_GetKeyPersonCaption() { return Caption(ActiveKeyPersonAnalysis); }

// Gives -1 when there is no analysis, the node is not listed or its CriticalityResult is not above
// 0; otherwise the score.
float NorvaneAnalysis_GetCriticality(const INorvanePTNode* Node) {
  if (!ActiveCriticalityAnalysis.Items || Node == nullptr) return -1;
  for (const auto& item : *ActiveCriticalityAnalysis.Items) {
    if (item->Node && item->Node->IsSame(Node)) return item->CriticalityResult > 0 ? item->CriticalityScore : -1.0F;
  }
  return -1;
}

// Returns -99 for no result and then leaves Days as the caller set it, so Days must be initialised
// before the call.
float NorvaneAnalysis_GetBottleneckResult(const INorvanePTNode* Node, float& Days) {
  if (!ActiveBottleneckAnalysis.Items || Node == nullptr) return -99;
  for (const auto& item : *ActiveBottleneckAnalysis.Items) {
    if (item->Node && item->Node->IsSame(Node)) {
      Days = item->BottleneckResultDays;
      return item->BottleneckResultRatio;
    }
  }
  return -99;
}

float NorvaneAnalysis_GetBottleneckValue(const INorvanePTNode* Node) {
  float days = 0;
  return NorvaneAnalysis_GetBottleneckResult(Node, days);
}

// Persons are matched by id, not by pointer. The ratio is turned round and scaled, so -0.25 gives
// 2.5; -1 is returned as long as the person's result is not calculated.
float NorvaneAnalysis_GetKeyPersonValue(const INorvanePersonsItem* Person) {
  if (!ActiveKeyPersonAnalysis.Items || Person == nullptr) return -1;
  for (const auto& item : *ActiveKeyPersonAnalysis.Items) {
    if (item->Person && item->Person->GetPersonID() == Person->GetPersonID() && item->ResultCalculated) {
      return item->KeyPersonResultRatio * -10.0F;
    }
  }
  return -1;
}

// Compares only criticality and bottleneck, not key person. Items decide, so an aborted analysis
// still counts; with equal timestamps bottleneck is returned.
TNorvaneAnalysisType NorvaneAnalysis_GetLatestAnalysisType() {
  const bool criticality = ActiveCriticalityAnalysis.Items != nullptr;
  const bool bottleneck = ActiveBottleneckAnalysis.Items != nullptr;
  if (criticality && bottleneck) {
    return ActiveCriticalityAnalysis.Timestamp > ActiveBottleneckAnalysis.Timestamp ? NAT_CRITICALITY : NAT_BOTTLENECK;
  }
  if (criticality) return NAT_CRITICALITY;
  if (bottleneck) return NAT_BOTTLENECK;
  return NAT_NONE;
}

void NorvaneAnalysis_AddCriticalityLines(std::vector<std::string>& Lines) {
  if (!ActiveCriticalityAnalysis.Items) return;
  for (const auto& item : *ActiveCriticalityAnalysis.Items) {
    // Rounds to whole percent, in the default rounding mode with halves going to the even number:
    // a score of 0.125 gives 12.5 and so "12 %", while 0.375 gives "38 %". Unlike GetCriticality,
    // items whose CriticalityResult is not above 0 are listed too.
    const auto percent = static_cast<int64_t>(std::nearbyint(static_cast<double>(item->CriticalityScore) * 100.0));
    Lines.push_back(std::to_string(percent) + " % " + (item->Node ? item->Node->GetNamePath(true) : std::string()));
  }
}

}  // namespace quillon
