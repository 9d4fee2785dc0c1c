#pragma once

// Project actions over the project tree and the registry: cloning a project, and the reports that
// follow a project's activation or a change of its risks. Free functions; none shows a message.
//
// Cloning (NorvaneProjectActionsClone.cpp) fills an empty target project with copies of every live
// group, activity, milestone, external activity and discrete risk of a source project, keeping the
// group structure, then re-creates the dependencies between the copies and saves, blocking. Every
// copy is inserted at once by the registry's creation operation; its fields reach the database
// with the final save. The copies' tree nodes are made only to carry the mapping from source to
// copy: they are not added to any tree, and the caller refreshes its tree from the registry.
//
// ExitIdleState runs when a project leaves the Idea status (the project dialog calls it after OK):
// it sorts the project's activities between scheduled and unscheduled ongoing work, queues a
// status report dated today for every live activity (written by the next registry save) and
// records a risk report dated today for every live discrete risk (written by the risk-report store
// itself), every report with the given comment and in the name of the logged-in person (for a
// service login, the project's administrator).
//
// Threads: main thread only; everything here blocks (the reports are read and written on the main
// query, the clone's save waits for the registry's update workers). Exceptions of the registry and
// the stores reach the caller.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillon {

class INorvaneActItem;
class INorvaneActReportEntry;
class INorvaneDataStore;
class INorvanePTNode;
class INorvanePTActNode;
class INorvanePTDiscRiskNode;
class INorvanePTProjectNode;
class INorvaneModelStore;

// Calls Action for every activity (discrete-risk) node at or below Node: root, category, project
// and group nodes are descended into in child order, depth first; other nodes are ignored.
void ForEachActNode(INorvanePTNode& Node, const std::function<void(INorvanePTActNode&)>& Action);
void ForEachDiscRiskNode(INorvanePTNode& Node, const std::function<void(INorvanePTDiscRiskNode&)>& Action);

void NorvaneProjectActions_ExitIdleState(INorvanePTProjectNode& PrjNode, INorvaneDataStore& DataRegistry,
                                         const std::string& Comment);

// Brings the project's risk effects up to date: the open activities that wait for the failure of a
// discrete risk and the risks' information go into the project's risk report of today (made, or
// updated when there is one), in the name of the logged-in person (for a service login, the
// project's administrator). Called after a change that can tie an activity to a risk's failure.
void NorvaneProjectActions_UpdateRiskEffects(INorvanePTProjectNode& PrjNode, INorvaneDataStore& DataRegistry);

// --- Cloning ---

// One copied node: the node of the source project and the node made for its copy. The pairs of a
// clone are plain values in a TCloneMappingList that lives for one call of
// NorvaneProjectActions_CloneProject; they hold the nodes, so the copies' nodes (which no tree
// holds) live as long as the list. Nothing to free.
struct TCloneMappingPair {
  TCloneMappingPair(std::shared_ptr<INorvanePTNode> SourceNode, std::shared_ptr<INorvanePTNode> CloneNode);

  std::shared_ptr<INorvanePTNode> SourceNode;
  std::shared_ptr<INorvanePTNode> CloneNode;
};

// One pair per copied group, activity, milestone, external activity and discrete risk, in the
// order the copies were made: depth first, parents before children, children in the source's
// child order. Projects and dependencies get none.
using TCloneMappingList = std::vector<TCloneMappingPair>;

// Fills the empty Target project with copies of Source (see the top of this file), re-creates the
// live dependencies whose two ends were copied, and saves with SaveToStorageBlocking, also when
// nothing was copied.
// Result: true when every live item was copied and the save succeeded. False, after the save ran,
// when the registry made no row for a live item (it needs a name, and for an activity a person and
// a work type, for a risk or an external activity a manager: that item, what lies below it and its
// dependencies are missing, the rest is copied); false without doing anything when an argument is
// null; false when the save failed (the rows stay marked changed in memory, so the next save
// writes them again). Both failures are logged. Rows already inserted stay in every case.
// Throws what the registry throws (a refused insert, db::DatabaseError).
bool NorvaneProjectActions_CloneProject(const std::shared_ptr<INorvanePTProjectNode>& Source,
                                        const std::shared_ptr<INorvanePTProjectNode>& Target,
                                        const std::shared_ptr<INorvaneModelStore>& Store);

// Copies SourceNode under CloneParent in TargetProject, appending a pair to Mapping for every copy
// made: a project's children go under CloneParent itself, a group's copy becomes the clone parent
// of its children, an activity, milestone, external activity or discrete risk is copied alone, a
// dependency is re-created between the copies of its ends (when both have one; nothing when not).
// A node whose row is marked deleted is skipped with everything beneath it; other kinds are
// ignored. CloneParent is the target project node or a group node made by an earlier call.
// Activities take their estimate from NorvaneProjectActions_GetTimeEstimate, reading the status
// reports when Store is a data store. Nothing is saved.
// Result: false when the registry made no row for a live node at or below SourceNode.
bool NorvaneProjectActions_CloneSubTree(const std::shared_ptr<INorvanePTNode>& SourceNode,
                                        const std::shared_ptr<INorvanePTNode>& CloneParent,
                                        INorvanePTProjectNode& TargetProject, TCloneMappingList& Mapping,
                                        INorvaneModelStore& Store);

// The copy of SourceNode: the first pair, in list order, whose source node IsSame SourceNode (same
// node type and id). CloneNode is reset first and stays null when there is none (result false).
bool NorvaneProjectActions_FindCloneNode(const TCloneMappingList& Mapping, const INorvanePTNode* SourceNode,
                                         std::shared_ptr<INorvanePTNode>& CloneNode);

// The estimate (hours) a fresh copy of the activity carries: Min and P70 of a shifted exponential.
// The stored TimeEst_P1 and TimeEst_P2 unless the activity is of the gamma type and work was done
// on it: then the earliest status report's gamma estimate, widened so that the work done plus the
// work still expected lies in it (or, for a completed activity and for one whose work after its
// latest report exceeds its estimate, is the expected value). Store: where the status reports are
// read (main query, blocking); null reads none, as for an activity without reports.
void NorvaneProjectActions_GetTimeEstimate(const INorvaneActItem& Act, INorvaneDataStore* Store, float& Min,
                                           float& P70);

// The activity's earliest status report in the main plan and the active scenario (earlier Date,
// then lower ScenarioId, then lower ActRepId first); null when it has none or the store has no
// status-report store. Main query, blocking.
std::shared_ptr<INorvaneActReportEntry> GetFirstActReport(const INorvaneActItem& Act, INorvaneDataStore& Store);

}  // namespace quillon
