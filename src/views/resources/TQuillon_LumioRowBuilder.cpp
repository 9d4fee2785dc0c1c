// The resource timeline's build body (TQuillon_LumioRowBuilder.h).

#include "views/resources/TQuillon_LumioRowBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/TNorvaneActStatus.h"
#include "model/plan/TNorvaneDependencyType.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/resources/TQuillon_LumioElementViewSettings.h"

namespace quillon {

namespace {

using LumioRowList = std::vector<std::unique_ptr<TQuillon_LumioElement>>;

// Kind in the upper half, id in the lower, so the same id under two kinds gives two keys: kind
// value 3 with id 7 becomes 12884901895. The cast through uint32_t keeps a negative id from
// spreading its sign bits into the kind's half.
uint64_t LumioNodeKey(TNorvanePTNodeType type, int32_t id) {
  return (static_cast<uint64_t>(type) << 32) | static_cast<uint32_t>(id);
}

// The inclusive span of planned entries that holds one activity's work, and the sum of its hours.
// Entries of other activities may lie inside the span. The defaults form an empty range (First
// above Last), so the first entry seen sets both ends.
struct LumioActivityWork {
  int32_t First = std::numeric_limits<int32_t>::max();
  int32_t Last = -1;
  float Hours = 0;
};

// What every row of a build looks up, made once per build.
struct LumioLookups {
  // Keyed by LumioNodeKey. Nodes are added with emplace, so the first node found for a key stays.
  std::unordered_map<uint64_t, std::shared_ptr<INorvanePTNode>> Nodes;
  std::unordered_map<int32_t, std::shared_ptr<INorvanePersonsItem>> Persons;
  std::unordered_map<int32_t, std::shared_ptr<INorvaneProjectsItem>> Projects;
  // By activity id. An activity without any planned entry is absent here, and PrepareRowFuture
  // then gives its row an empty range.
  std::unordered_map<int32_t, LumioActivityWork> Activities;
  std::unordered_map<int32_t, float> PersonHours;
  std::unordered_map<int32_t, float> ProjectHours;

  // Adds everything below the given node, depth first, but not the node itself, so the tree's root
  // cannot be looked up. The recursion goes as deep as the tree does.
  void AddNodes(INorvanePTNode& node) {
    TNorvanePTNodeList* children = nullptr;
    if (!node.GetChildren(children) || !children) return;
    for (const auto& child : *children) {
      if (!child) continue;
      Nodes.emplace(LumioNodeKey(child->GetNodeType(), child->GetNodeId()), child);
      AddNodes(*child);
    }
  }

  // Null when the tree holds no such node. A row can exist without a node, so the result has to be
  // tested before use.
  std::shared_ptr<INorvanePTNode> Node(TNorvanePTNodeType type, int32_t id) const {
    const auto it = Nodes.find(LumioNodeKey(type, id));
    return it == Nodes.end() ? nullptr : it->second;
  }
  std::shared_ptr<INorvanePersonsItem> Person(int32_t id) const {
    const auto it = Persons.find(id);
    return it == Persons.end() ? nullptr : it->second;
  }
  // The one test of whether a project's work belongs in the timeline. An id that is not in the
  // registry's list counts as not shown, the same as a deleted project.
  bool ProjectShown(int32_t id) const {
    const auto it = Projects.find(id);
    if (it == Projects.end() || !it->second || it->second->GetIsDeleted()) return false;
    const TNorvaneProjectStatus status = it->second->GetPrjStatus();
    return status == PRJSTATUS_ACTIVE || status == PRJSTATUS_ONGOING;
  }
};

// Each of the three inputs may be null; the tables it would fill then stay empty and the look-ups
// find nothing.
LumioLookups MakeLumioLookups(const TQuillon_LumioBuildInput& input) {
  LumioLookups lookups;
  if (input.Root) lookups.AddNodes(*input.Root);
  if (input.DR) {
    for (const auto& person : input.DR->GetPersonsList())
      if (person) lookups.Persons.emplace(person->GetPersonID(), person);
    for (const auto& project : input.DR->GetProjectsList())
      if (project) lookups.Projects.emplace(project->GetPrjID(), project);
  }
  if (input.Future) {
    const auto& entries = *input.Future;
    for (size_t i = 0; i < entries.size(); ++i) {
      const TNorvaneTimeEntryReference& entry = entries[i];
      // The index operator creates the empty range on an activity's first entry. Entries at
      // positions 4, 9 and 12 of 2 hours each end as First 4, Last 12 and 6 hours.
      LumioActivityWork& work = lookups.Activities[entry.ActId];
      const auto index = static_cast<int32_t>(i);
      work.First = std::min(work.First, index);
      work.Last = std::max(work.Last, index);
      work.Hours += entry.Work;
      lookups.PersonHours[entry.PersonId] += entry.Work;
      lookups.ProjectHours[entry.PrjId] += entry.Work;
    }
  }
  return lookups;
}

// Kinds without a tree node of their own here, such as persons, map to NPTNODE_EMPTY.
TNorvanePTNodeType LumioNodeTypeOf(TQuillon_LumioElementType kind) {
  switch (kind) {
    case LET_PROJECT:
      return NPTNODE_PROJECT;
    case LET_ACTGROUP:
      return NPTNODE_ACTGROUP;
    case LET_ACT:
      return NPTNODE_ACT;
    case LET_MILESTONE:
      return NPTNODE_MILESTONE;
    case LET_EXTACT:
      return NPTNODE_EXTACT;
    case LET_DISCRISK:
      return NPTNODE_DISCRISK;
    default:
      return NPTNODE_EMPTY;
  }
}

// The row must hold an item that matches its kind, because the result of each cast is used without
// a test. Ids are unique only together with the kind, so the result goes into a look-up along with
// LumioNodeTypeOf.
int32_t LumioItemId(const TQuillon_LumioElement& row) {
  const INorvaneDataItem* item = row.Item().get();
  switch (row.Kind()) {
    case LET_PROJECT:
      return static_cast<const INorvaneProjectsItem*>(item)->GetPrjID();
    case LET_ACTGROUP:
      return dynamic_cast<const INorvaneActGroupsItem*>(item)->GetActGrpId();
    case LET_ACT:
      return dynamic_cast<const INorvaneActItem*>(item)->GetActId();
    case LET_MILESTONE:
      return dynamic_cast<const INorvaneMilestonesItem*>(item)->GetMilestoneId();
    case LET_EXTACT:
      return dynamic_cast<const INorvaneExtActivityItem*>(item)->GetExtActId();
    case LET_DISCRISK:
      return dynamic_cast<const INorvaneDiscRiskItem*>(item)->GetDiscRiskId();
    case LET_PERSON:
      return dynamic_cast<const INorvanePersonsItem*>(item)->GetPersonID();
    default:
      return 0;
  }
}

// The expected completion of a row's item; 0 for kinds without one.
TDateTime LumioExpectedReadyDate(const INorvaneDataItem* item) {
  // A cross-cast: the item is asked whether it also carries scheduled results. Milestones are
  // asked separately, through their own interface. A null item falls through both casts to 0.
  if (const auto* scheduled = dynamic_cast<const INorvaneScheduledResults*>(item)) return scheduled->GetDateDone_Exp();
  if (const auto* milestone = dynamic_cast<const INorvaneMilestonesItem*>(item)) return milestone->GetDateDone_Exp();
  return 0;
}

// The date a child row sorts by: the expected completion of work and milestones, the resolved
// date of a risk, 0 for other kinds.
TDateTime LumioSortDate(const TQuillon_LumioElement& row) {
  const INorvaneDataItem* item = row.Item().get();
  if (row.Kind() == LET_DISCRISK) {
    const auto* risk = dynamic_cast<const INorvaneDiscRiskItem*>(item);
    return risk ? risk->GetResolvedDate() : 0;
  }
  if (row.Kind() == LET_ACT || row.Kind() == LET_MILESTONE || row.Kind() == LET_EXTACT)
    return LumioExpectedReadyDate(item);
  // A date of 0 places projects, groups and persons ahead of every row with a positive date.
  return 0;
}

// The place on the planning board (top to bottom) of work, milestones and risks.
double LumioPositionY(const TQuillon_LumioElement& row) {
  // The item must match the row's kind, as in LumioItemId. Kinds without a place on the board give
  // 0, so they tie on it.
  const INorvaneDataItem* item = row.Item().get();
  switch (row.Kind()) {
    case LET_ACT: return dynamic_cast<const INorvaneActItem*>(item)->GetPositionY();
    case LET_MILESTONE: return dynamic_cast<const INorvaneMilestonesItem*>(item)->GetPositionY();
    case LET_EXTACT: return dynamic_cast<const INorvaneExtActivityItem*>(item)->GetPositionY();
    case LET_DISCRISK: return dynamic_cast<const INorvaneDiscRiskItem*>(item)->GetPositionY();
    default: return 0;
  }
}

// What a child row sorts by, read once: the expected completion (LumioSortDate), the kind, and
// within one kind the name of projects and groups, the last name of persons (ordinal) or the place
// on the planning board of the rest.
struct LumioChildSortKey {
  TDateTime Date = 0;
  TQuillon_LumioElementType Kind{};
  std::string Name;
  double PositionY = 0;
};

// Fills only the fields that matter for the row's kind and leaves the others at their defaults.
// Two rows of one kind therefore tie on the unused field, and the comparison can test name and
// position in turn without asking for the kind.
LumioChildSortKey ChildSortKey(const TQuillon_LumioElement& row) {
  LumioChildSortKey key;
  key.Date = LumioSortDate(row);
  key.Kind = row.Kind();
  const INorvaneDataItem* item = row.Item().get();
  switch (row.Kind()) {
    case LET_PROJECT: key.Name = static_cast<const INorvaneProjectsItem*>(item)->GetPrjName(); break;
    case LET_ACTGROUP: key.Name = dynamic_cast<const INorvaneActGroupsItem*>(item)->GetGrpName(); break;
    case LET_PERSON: key.Name = dynamic_cast<const INorvanePersonsItem*>(item)->GetLastName(); break;
    case LET_ACT:
    case LET_MILESTONE:
    case LET_EXTACT:
    case LET_DISCRISK: key.PositionY = LumioPositionY(row); break;
    default: break;
  }
  return key;
}

// Earlier date first; then the lower kind; then within the kind. The keys are read before the sort:
// this runs on the build's thread while the scheduler writes the expected dates on the main
// thread, and a comparison whose answer changes during the sort lets it run past the list's ends.
void SortElementListByExpReadyDate(LumioRowList& rows) {
  // Each key carries the row's old index, so the sort moves small pairs about and the rows
  // themselves are moved once at the end.
  std::vector<std::pair<LumioChildSortKey, size_t>> keys;
  keys.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) keys.emplace_back(ChildSortKey(*rows[i]), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    const LumioChildSortKey& x = a.first;
    const LumioChildSortKey& y = b.first;
    if (x.Date != y.Date) return x.Date < y.Date;
    // Compares the enumeration's values: on the same date an activity (4) comes before a milestone
    // (5), and a milestone before a risk (7).
    if (x.Kind != y.Kind) return x.Kind < y.Kind;
    if (x.Name != y.Name) return x.Name < y.Name;
    return x.PositionY < y.PositionY;
  });
  LumioRowList sorted;
  sorted.reserve(rows.size());
  // Each index occurs exactly once, so no row is moved from twice. Only the owning pointers move;
  // the rows keep their addresses, which the parent pointers of their children and the references
  // held in AddSourceRows depend on.
  for (const auto& key : keys) sorted.push_back(std::move(rows[key.second]));
  rows = std::move(sorted);
}

// Also true for a null node and for a node without an item, so a caller that gets false may use
// the node and its item without further tests.
bool NodeItemDeleted(const std::shared_ptr<INorvanePTNode>& node) {
  return !node || !node->GetNodeItem() || node->GetNodeItem()->GetIsDeleted();
}

// The caller takes ownership and has to put the row into its parent's ChildElements itself;
// passing the parent here does not add it there. The row keeps the settings pointer from the
// input, so the settings must outlive the row.
std::unique_ptr<TQuillon_LumioElement> MakeLumioRow(std::shared_ptr<INorvaneDataItem> item,
                                                    TQuillon_LumioElement* parent, int32_t level,
                                                    const TQuillon_LumioBuildInput& input) {
  auto row = std::make_unique<TQuillon_LumioElement>(parent, level, input.Settings);
  row->SetItem(std::move(item));
  return row;
}

// The predecessors of Node as rows under Parent, each node once per build (Visited): every
// predecessor of a priority point, however far back, sits flat under the point's row. A risk's
// row carries the work that resolves it (risk-resolved dependencies, ResolvedOnly) with that
// work's own predecessors; risk-resolved dependencies are not followed otherwise.
void AddSourceRows(TQuillon_LumioElement& Parent, const INorvanePTNode& Node,
                   std::unordered_set<const INorvanePTNode*>& Visited, const TQuillon_LumioBuildInput& input,
                   bool ResolvedOnly) {
  // A node that cannot have dependencies ends the walk here, and the parent's list stays as it is.
  const INorvanePTDependentNode* dependent = Node.AsDependentNode();
  if (!dependent) return;
  for (const auto& dependency : dependent->TargetDependenciesList()) {
    if (!dependency || !dependency->GetDependecyItem() || dependency->GetDependecyItem()->GetIsDeleted()) continue;
    const bool resolves = dependency->GetDependecyItem()->GetTargetType() == DEPENDENCY_RISKRESOLVED;
    // Each call follows one sort of dependency only: risk-resolved ones when ResolvedOnly is set,
    // all others when it is not.
    if (resolves != ResolvedOnly) continue;
    std::shared_ptr<INorvanePTNode> source = dependency->GetSource();
    // The insert tests and marks in one step, and it comes before the recursion, so a circle of
    // dependencies ends instead of recursing forever. A deleted source also ends the walk along
    // that path: its own predecessors appear only if another path reaches them.
    if (NodeItemDeleted(source) || !Visited.insert(source.get()).second) continue;
    auto child = MakeLumioRow(source->GetNodeItem(), &Parent, Parent.Level + 1, input);
    child->PTNode = source;
    TQuillon_LumioElement& added = *child;  // owned by Parent from here on; its address stays
    Parent.ChildElements.push_back(std::move(child));
    // Passes Parent, not the new child, which is what keeps the list flat: if the point needs B
    // and B needs A, both A and B become rows at level 1.
    AddSourceRows(Parent, *source, Visited, input, false);
    // A second pass for risks, this time with the risk's own row as parent, so the work that
    // resolves it lands one level deeper. The pass above has already run, so a node it has marked
    // is not repeated under the risk.
    if (source->GetNodeType() == NPTNODE_DISCRISK) AddSourceRows(added, *source, Visited, input, true);
  }
  // Runs at the end of every nested call too, so a shared parent's list is sorted several times;
  // the outermost call sorts last, when the list is complete. Sorting between the steps is
  // harmless to the loop above, which walks dependencies and not rows.
  SortElementListByExpReadyDate(Parent.ChildElements);
}

// Needs a registry, which BuildLumioRows has checked. The order of the points matters beyond
// display: it decides which point gets a predecessor that several of them share.
LumioRowList BuildPrioPointRows(const TQuillon_LumioBuildInput& input, const LumioLookups& lookups) {
  std::vector<std::shared_ptr<INorvaneMilestonesItem>> points;
  for (const auto& milestone : input.DR->GetMilestonesList()) {
    if (!milestone || milestone->GetIsDeleted() || !milestone->GetPriopoint() || milestone->GetMilestoneReached())
      continue;
    if (!lookups.ProjectShown(milestone->GetPrjId())) continue;
    points.push_back(milestone);
  }
  // The scheduler's order: by priority, ties by id.
  std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
    return a->GetPriority() != b->GetPriority() ? a->GetPriority() < b->GetPriority()
                                                : a->GetMilestoneId() < b->GetMilestoneId();
  });
  LumioRowList rows;
  // One set for all points, filled in priority order. If the points with priority 1 and 2 both
  // depend on activity A, A is listed under the first and not again under the second.
  std::unordered_set<const INorvanePTNode*> visited;
  for (const auto& point : points) {
    auto row = MakeLumioRow(point, nullptr, 0, input);
    row->PTNode = lookups.Node(NPTNODE_MILESTONE, point->GetMilestoneId());
    if (row->PTNode) {
      // Marks the point before the walk, so later points that depend on it do not list it as their
      // child. A point already listed under an earlier one still gets its own top-level row, but
      // the predecessors marked by then are not repeated below it.
      visited.insert(row->PTNode.get());
      AddSourceRows(*row, *row->PTNode, visited, input, false);
    }
    // A point without a node in the tree keeps its row, only without children.
    rows.push_back(std::move(row));
  }
  return rows;
}

// Sorts the open items into one bucket per person first and then makes the rows from the list of
// persons. Items whose person is deleted or not in the list get no row.
LumioRowList BuildDeveloperRows(const TQuillon_LumioBuildInput& input, const LumioLookups& lookups) {
  // Every open item by the person it belongs to, in list order.
  std::unordered_map<int32_t, std::vector<std::shared_ptr<INorvaneDataItem>>> items;
  // Milestones and risks are filed under the administrator of their project. An unknown project
  // would give person id 0, but the callers below test ProjectShown first, which already fails for
  // it.
  auto administrator = [&](int32_t prjId) {
    const auto it = lookups.Projects.find(prjId);
    return it == lookups.Projects.end() ? 0 : it->second->GetAdministrator();
  };
  // The four lists are read one after another, so each bucket holds activities, external
  // activities, milestones and risks in that order. The later sort is stable and keeps this order
  // for rows that tie completely.
  for (const auto& act : input.DR->GetActList())
    if (act && !act->GetIsDeleted() && act->GetStatus() == ACTSTATUS_NORMAL && act->GetIsConnectedToBeScheduled() &&
        lookups.ProjectShown(act->GetPrjId()))
      items[act->GetDeveloperId()].push_back(act);
  for (const auto& ext : input.DR->GetExtActivityList())
    if (ext && !ext->GetIsDeleted() && !ext->GetReady() && lookups.ProjectShown(ext->GetPrjId()))
      items[ext->GetActManager()].push_back(ext);
  for (const auto& milestone : input.DR->GetMilestonesList())
    if (milestone && !milestone->GetIsDeleted() && !milestone->GetMilestoneReached() &&
        milestone->GetIsConnectedToBeScheduled() && lookups.ProjectShown(milestone->GetPrjId()))
      items[administrator(milestone->GetPrjId())].push_back(milestone);
  for (const auto& risk : input.DR->GetDiscRiskList())
    if (risk && !risk->GetIsDeleted() && lookups.ProjectShown(risk->GetPrjId()))
      items[administrator(risk->GetPrjId())].push_back(risk);

  LumioRowList rows;
  for (const auto& person : input.DR->GetPersonsList()) {
    if (!person || person->GetIsDeleted()) continue;
    auto row = MakeLumioRow(person, nullptr, 0, input);
    const auto own = items.find(person->GetPersonID());
    if (own != items.end()) {
      for (const auto& item : own->second) {
        auto child = MakeLumioRow(item, row.get(), 1, input);
        // The kind and id are taken from the new row, so this has to follow MakeLumioRow, which
        // sets the item. The node is what PrepareRowFuture later reads the predecessors' dates
        // from.
        child->PTNode = lookups.Node(LumioNodeTypeOf(child->Kind()), LumioItemId(*child));
        row->ChildElements.push_back(std::move(child));
      }
    }
    // A person with work gets a row whether or not they are a developer; without work, only a
    // developer keeps a row, and it is empty.
    if (!row->ChildElements.empty()) {
      SortElementListByExpReadyDate(row->ChildElements);
      rows.push_back(std::move(row));
    } else if (person->GetDeveloper()) {
      rows.push_back(std::move(row));
    }
  }
  // Every top-level row here was made from a person, so the casts succeed. Persons equal in last
  // name, first name and initials keep the registry's order.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    const auto* pa = dynamic_cast<const INorvanePersonsItem*>(a->Item().get());
    const auto* pb = dynamic_cast<const INorvanePersonsItem*>(b->Item().get());
    if (pa->GetLastName() != pb->GetLastName()) return pa->GetLastName() < pb->GetLastName();
    if (pa->GetFirstName() != pb->GetFirstName()) return pa->GetFirstName() < pb->GetFirstName();
    return pa->GetInitials() < pb->GetInitials();
  });
  return rows;
}

// Makes the row of a node and, below it, those of its subtree, in the tree's own order without
// sorting. The node must not be null and must have an item; the callers check this with
// NodeItemDeleted. A deleted child is left out together with everything below it, and dependency
// nodes get no rows.
void MakeElementForNode(const std::shared_ptr<INorvanePTNode>& node, int32_t level, TQuillon_LumioElement* parent,
                        LumioRowList& into, const TQuillon_LumioBuildInput& input) {
  auto row = MakeLumioRow(node->GetNodeItem(), parent, level, input);
  row->PTNode = node;
  TNorvanePTNodeList* children = nullptr;
  if (node->GetChildren(children) && children) {
    for (const auto& child : *children)
      if (!NodeItemDeleted(child) && child->GetNodeType() != NPTNODE_DEPENDENCY)
        MakeElementForNode(child, level + 1, row.get(), row->ChildElements, input);
  }
  // The row joins its list only after its subtree is finished. The children already point at it,
  // which stays valid because the move hands over ownership and not the object.
  into.push_back(std::move(row));
}

// Shows a project only if it has at least one undeleted priority point that is not yet reached.
// Projects are looked for exactly two levels below the root, under its direct children.
LumioRowList BuildProjectRows(const TQuillon_LumioBuildInput& input, const LumioLookups& lookups) {
  std::unordered_set<int32_t> withPrioPoint;
  for (const auto& milestone : input.DR->GetMilestonesList())
    if (milestone && milestone->GetPriopoint() && !milestone->GetMilestoneReached() && !milestone->GetIsDeleted())
      withPrioPoint.insert(milestone->GetPrjId());
  LumioRowList rows;
  TNorvanePTNodeList* categories = nullptr;
  // Without a tree there are no project rows, even if the registry has projects.
  if (!input.Root || !input.Root->GetChildren(categories) || !categories) return rows;
  for (const auto& category : *categories) {
    TNorvanePTNodeList* projects = nullptr;
    if (!category || !category->GetChildren(projects) || !projects) continue;
    for (const auto& node : *projects) {
      if (!node || node->GetNodeType() != NPTNODE_PROJECT || NodeItemDeleted(node)) continue;
      // The cast also serves the sort below, which relies on each top-level row holding a project
      // and casts without a test.
      const auto* project = dynamic_cast<const INorvaneProjectsItem*>(node->GetNodeItem().get());
      if (!project || !withPrioPoint.contains(project->GetPrjID()) || !lookups.ProjectShown(project->GetPrjID()))
        continue;
      MakeElementForNode(node, 0, nullptr, rows, input);
    }
  }
  // Projects with equal names keep the order of the tree.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return static_cast<const INorvaneProjectsItem*>(a->Item().get())->GetPrjName() <
           static_cast<const INorvaneProjectsItem*>(b->Item().get())->GetPrjName();
  });
  return rows;
}

// The latest expected completion among the node's live predecessors, walking through risks to
// theirs; deleted dependencies do not count.
TDateTime LatestPredecessorDate(const std::shared_ptr<INorvanePTNode>& node) {
  // A row without a node has no known predecessors and gets 0.
  return node ? GetLatestDependencyDoneDate(node.get(), DEPENDENCY_NONE) : 0;
}

// Fills one row and its descendants. The children must come first, because a group adds up the
// entry ranges and per-day hours that its children have just received.
void PrepareRowFuture(TQuillon_LumioElement& row, const TQuillon_LumioBuildInput& input, const LumioLookups& lookups) {
  for (const auto& child : row.ChildElements) PrepareRowFuture(*child, input, lookups);
  const INorvaneDataItem* item = row.Item().get();
  switch (row.Kind()) {
    case LET_ACT: {
      const auto* act = dynamic_cast<const INorvaneActItem*>(item);
      const auto work = lookups.Activities.find(act->GetActId());
      if (work != lookups.Activities.end()) {
        row.FirstEntryIndex = work->second.First;
        row.LastEntryIndex = work->second.Last;
      } else {
        // An empty range, with the first index above the last, so the group's test further down
        // skips the activity and its loop over the entries never runs.
        row.FirstEntryIndex = std::numeric_limits<int32_t>::max();
        row.LastEntryIndex = 0;
      }
      // Fills the node in only where the row has none yet; a node set by the builders is kept.
      if (!row.PTNode) row.PTNode = lookups.Node(NPTNODE_ACT, act->GetActId());
      row.PossibleStartDate = LatestPredecessorDate(row.PTNode);
      row.PersonItem = lookups.Person(act->GetDeveloperId());
      // For a random run the hours are those planned in that run, 0 if the activity has no entries
      // in it. Otherwise they are the activity's own expected time left, which does not depend on
      // the entries.
      row.SumFuture = input.IsRandomSim ? (work != lookups.Activities.end() ? work->second.Hours : 0)
                                        : static_cast<float>(act->GetTimeLeft_Exp());
      break;
    }
    case LET_EXTACT:
      // Unlike an activity, an external activity's node is not looked up here; the one set when
      // the row was made is used.
      row.PossibleStartDate = LatestPredecessorDate(row.PTNode);
      break;
    case LET_PROJECT: {
      const auto* project = static_cast<const INorvaneProjectsItem*>(item);
      const auto hours = lookups.ProjectHours.find(project->GetPrjID());
      // Counts every planned entry of the project, including work that has no row under it. The
      // person case does the same with the person's entries.
      row.SumFuture = hours == lookups.ProjectHours.end() ? 0 : hours->second;
      row.PersonItem = lookups.Person(project->GetAdministrator());
      break;
    }
    case LET_PERSON: {
      const auto* person = dynamic_cast<const INorvanePersonsItem*>(item);
      const auto hours = lookups.PersonHours.find(person->GetPersonID());
      row.SumFuture = hours == lookups.PersonHours.end() ? 0 : hours->second;
      row.PersonItem = std::dynamic_pointer_cast<INorvanePersonsItem>(row.Item());
      break;
    }
    case LET_ACTGROUP: {
      // A negative horizon counts as none. The start date is cut to a whole day so that the
      // differences below are whole day numbers.
      const int32_t days = input.Settings ? std::max(0, input.Settings->SimDayCount) : 0;
      const TDateTime first = input.Settings ? std::floor(input.Settings->StartDate) : 0;
      // Sets every day back to zero, so preparing the same rows again does not add to the old
      // sums.
      row.PreparedDayDataArray.assign(static_cast<size_t>(days), 0.0f);
      if (days == 0 || !input.Future) break;
      for (const auto& child : row.ChildElements) {
        if (child->Kind() == LET_ACTGROUP) {
          // A nested group's array already includes the groups below it, so adding the direct
          // children is enough. Testing both sizes keeps the loop inside both arrays.
          for (size_t d = 0; d < row.PreparedDayDataArray.size() && d < child->PreparedDayDataArray.size(); ++d)
            row.PreparedDayDataArray[d] += child->PreparedDayDataArray[d];
        } else if (child->Kind() == LET_ACT && child->LastEntryIndex >= 0 &&
                   child->FirstEntryIndex <= child->LastEntryIndex) {
          const int32_t actId = dynamic_cast<const INorvaneActItem*>(child->Item().get())->GetActId();
          for (int32_t i = child->FirstEntryIndex; i <= child->LastEntryIndex; ++i) {
            const TNorvaneTimeEntryReference& entry = (*input.Future)[static_cast<size_t>(i)];
            // The range only marks where the activity's entries lie. Those of other activities in
            // between must be skipped, or their hours would be counted in this group.
            if (entry.ActId != actId) continue;
            // With a start date of 100.6 and an entry at 103.25 the day is 103 - 100 = 3. Entries
            // before day 0 or beyond the horizon are dropped here, although they still count in
            // the hour totals of the look-ups.
            const auto day = static_cast<int64_t>(std::floor(entry.Date) - first);
            if (day >= 0 && day < days) row.PreparedDayDataArray[static_cast<size_t>(day)] += entry.Work;
          }
        }
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Renews the figures of rows that already exist. The look-ups are made afresh from the input, so
// the entry indexes stored in the rows refer to this Input.Future and to no earlier array.
// Dependency lines and texts are not touched here.
void PrepareLumioRowsFuture(LumioRowList& Rows, const TQuillon_LumioBuildInput& Input) {
  const LumioLookups lookups = MakeLumioLookups(Input);
  for (const auto& row : Rows) PrepareRowFuture(*row, Input, lookups);
}

// Without a registry the result is empty. Otherwise one grouping makes the rows, and each
// top-level row then goes through three steps: figures, dependency lines, texts.
LumioRowList BuildLumioRows(const TQuillon_LumioBuildInput& Input) {
  LumioRowList rows;
  if (!Input.DR) return rows;
  const LumioLookups lookups = MakeLumioLookups(Input);
  switch (Input.Type) {
    case POPTYPE_PRIO:
      rows = BuildPrioPointRows(Input, lookups);
      break;
    case POPTYPE_DEVELOPER:
      rows = BuildDeveloperRows(Input, lookups);
      break;
    case POPTYPE_PROJECT:
      rows = BuildProjectRows(Input, lookups);
      break;
  }
  // Made once and used for each row; without planned work it is an empty set of entries.
  const TimeLineEntries entries = Input.Future ? TimeLineEntries(*Input.Future) : TimeLineEntries();
  for (const auto& row : rows) {
    PrepareRowFuture(*row, Input, lookups);
    row->UpdateDependencyInfo(entries, false);
    row->UpdateItemDisplay();
  }
  return rows;
}

}  // namespace quillon
