/*
 * Gathers ids by two kinds of walk. The downward collectors recurse through Children() and let the
 * node type decide how far to descend; the two dependency collectors share an explicit-stack walk
 * that goes from a dependency's target to its source. Ids are added to the caller's set, which is
 * not cleared here, so the results of several calls accumulate without duplicates. Take a fresh
 * mark from NextTreeMark before each dependency walk: a node that still has the mark of an earlier
 * walk is skipped and its sources are not followed.
 */
#include "views/overlay/progress/TQuillon_ReportActStatusIdCollectors.h"

#include <vector>

#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

namespace {

// The project node above (or at) Node; nullptr when there is none.
INorvanePTNode* IdCollectorsProjectOf(INorvanePTNode* Node) {
  // Parent() returns a shared_ptr, so keep owns each ancestor while the loop uses its raw pointer.
  std::shared_ptr<INorvanePTNode> keep;
  INorvanePTNode* node = Node;
  while (node && node->GetNodeType() != NPTNODE_PROJECT) {
    keep = node->Parent();
    node = keep.get();
  }
  // The tree keeps the project node alive for as long as Node's tree lives.
  return node;
}

// The backward walk shared by the two dependency collectors: Kind is the node type collected.
void IdCollectorsWalkBack(INorvanePTNode* Start, TQuillon_IdSet& Set, int32_t Mark, TNorvanePTNodeType Kind) {
  if (!Start) return;
  std::vector<INorvanePTNode*> stack{Start};
  while (!stack.empty()) {
    INorvanePTNode* node = stack.back();
    stack.pop_back();
    // Several dependencies can push a node before its first visit, so the mark is tested when the
    // node is popped.
    if (node->GetMark() == Mark) continue;
    node->SetMark(Mark);
    if (node->GetNodeType() == Kind) Set.insert(node->GetNodeId());
    const INorvanePTDependentNode* dependent = node->AsDependentNode();
    if (!dependent) continue;
    for (const auto& dependency : dependent->TargetDependenciesList()) {
      if (!dependency) continue;
      const auto& row = dependency->GetDependecyItem();
      if (row && row->GetTargetType() == DEPENDENCY_RISKRESOLVED) continue;
      if (INorvanePTDependentNode* source = dependency->SourceNode()) stack.push_back(source);
    }
  }
}

}  // namespace

void CollectActIds(INorvanePTNode* Node, TQuillon_IdSet& Set) {
  if (!Node) return;
  if (Node->GetNodeType() == NPTNODE_ACT) Set.insert(Node->GetNodeId());
  TNorvanePTNodeList* children = Node->Children();
  if (!children) return;
  for (const auto& child : *children) {
    if (!child) continue;
    if (child->GetNodeType() == NPTNODE_DISCRISK) {
      // The search restarts at the enclosing project because a dependent activity may lie outside
      // Node's subtree; with no project above, nullptr is passed and nothing is added.
      CollectActIdsTiedToDiscRisk(IdCollectorsProjectOf(Node), child.get(), Set);
    } else {
      CollectActIds(child.get(), Set);
    }
  }
}

void CollectActIdsTiedToDiscRisk(INorvanePTNode* Node, const INorvanePTNode* DiscRiskNode, TQuillon_IdSet& Set) {
  if (!Node || !DiscRiskNode) return;
  if (Node->GetNodeType() == NPTNODE_ACT) {
    std::shared_ptr<INorvanePTDependentNode> source;
    // IsDependentOfFailure fills source, so it must stay ahead of the tests that read it.
    if (Node->AsDependentNode()->IsDependentOfFailure(source) && source && source->IsSame(DiscRiskNode)) {
      Set.insert(Node->GetNodeId());
    }
  }
  TNorvanePTNodeList* children = Node->Children();
  if (!children) return;
  for (const auto& child : *children) CollectActIdsTiedToDiscRisk(child.get(), DiscRiskNode, Set);
}

void CollectProjectIds(INorvanePTNode* Node, TQuillon_IdSet& Set) {
  if (!Node) return;
  const TNorvanePTNodeType type = Node->GetNodeType();
  if (type == NPTNODE_PROJECT) Set.insert(Node->GetNodeId());
  // A project ends the descent, so nothing inside it is visited.
  if (type != NPTNODE_ROOT && type != NPTNODE_CATEGORY && type != NPTNODE_EMPTY) return;
  TNorvanePTNodeList* children = Node->Children();
  if (!children) return;
  for (const auto& child : *children) CollectProjectIds(child.get(), Set);
}

void CollectDiscRiskIds(INorvanePTNode* Node, TQuillon_IdSet& Set) {
  if (!Node) return;
  const TNorvanePTNodeType type = Node->GetNodeType();
  if (type == NPTNODE_DISCRISK) Set.insert(Node->GetNodeId());
  if (type != NPTNODE_ROOT && type != NPTNODE_CATEGORY && type != NPTNODE_PROJECT && type != NPTNODE_ACTGROUP) return;
  TNorvanePTNodeList* children = Node->Children();
  if (!children) return;
  for (const auto& child : *children) {
    const bool below = type == NPTNODE_ROOT || type == NPTNODE_CATEGORY;
    // Under a project or group the child's type is compared by ordinal, so the order of the enum's
    // values decides what is walked.
    if (child && (below || child->GetNodeType() > NPTNODE_PROJECT)) {
      CollectDiscRiskIds(child.get(), Set);
    }
  }
}

void CollectDependentActIds(INorvanePTNode* Node, TQuillon_IdSet& Set, int32_t Mark) {
  IdCollectorsWalkBack(Node, Set, Mark, NPTNODE_ACT);
}

void CollectDependentDiscRiskIds(INorvanePTNode* Node, TQuillon_IdSet& Set, int32_t Mark) {
  IdCollectorsWalkBack(Node, Set, Mark, NPTNODE_DISCRISK);
}

int32_t NextTreeMark(INorvanePTNode& Node) {
  std::shared_ptr<INorvanePTNode> keep = Node.shared_from_this();
  while (auto parent = keep->Parent()) keep = parent;
  // With the root at 7 this returns 8 and leaves 8 on the root, so the next call returns 9.
  const int32_t mark = keep->GetMark() + 1;
  keep->SetMark(mark);
  return mark;
}

}  // namespace quillon
