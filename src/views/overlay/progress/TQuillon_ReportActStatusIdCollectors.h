#pragma once

// The node-walking id collectors of the status event list, also used by the data view's timeline:
// each adds the ids of the activities, discrete risks or projects that belong to a part of the
// project tree to a set. Nodes may be null (nothing is added). Walks over dependencies are guarded
// against cycles by the visit mark they stamp on the nodes.
//
// Threads: main thread (the dependency walks write the nodes' marks).

#include <cstdint>
#include <memory>
#include <set>

namespace quillon {

class INorvanePTNode;

using TQuillon_IdSet = std::set<int32_t>;

// The node's id when it is an activity; then, for each child, the activities of the same project
// that depend on the failure of a discrete-risk child, and every other child walked the same way.
void CollectActIds(INorvanePTNode* Node, TQuillon_IdSet& Set);
// Every activity at or below Node that depends on the failure of DiscRiskNode.
void CollectActIdsTiedToDiscRisk(INorvanePTNode* Node, const INorvanePTNode* DiscRiskNode, TQuillon_IdSet& Set);
// The node's id when it is a project; walks the children of the root, category and empty nodes only.
void CollectProjectIds(INorvanePTNode* Node, TQuillon_IdSet& Set);
// The node's id when it is a discrete risk; from a root, category, project or group, the children
// that are groups or plan items, so that all discrete risks of a project's groups are found.
void CollectDiscRiskIds(INorvanePTNode* Node, TQuillon_IdSet& Set);
// Walk back through the dependencies that end at Node (not those whose target end is "risk
// resolved"), adding every activity (resp. discrete risk) met. Every node visited is stamped with
// Mark; a node already carrying Mark is not walked again.
void CollectDependentActIds(INorvanePTNode* Node, TQuillon_IdSet& Set, int32_t Mark);
void CollectDependentDiscRiskIds(INorvanePTNode* Node, TQuillon_IdSet& Set, int32_t Mark);
// A visit mark no node of Node's tree carries yet: the tree root's mark plus one, stored on the root.
int32_t NextTreeMark(INorvanePTNode& Node);

}  // namespace quillon
