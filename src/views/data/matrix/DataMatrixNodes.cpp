/*
 * Turns a node of the project tree into the ids of the projects or activities it covers, and into
 * a display name. The collecting functions append to the caller's Set through recursive walks and
 * finish with DataMatrixNormalise; they do not clear Set first. Activities are reached through
 * groups and activities, and also through a risk node, which stands for the activities in the
 * project that depend on it. That case needs the enclosing project, which is found by climbing the
 * parents.
 */
#include "views/data/matrix/DataMatrixNodes.h"

#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneWorkType.h"

namespace quillon {

namespace {

// Adds Node itself if it is an activity, then follows groups and activities, so activities nested
// in activities are found. Project is passed down unchanged and may be null, in which case risk
// children add nothing.
void WalkActIds(const std::shared_ptr<INorvanePTNode>& Node, const std::shared_ptr<INorvanePTNode>& Project,
                TNorvaneDataMatrix_IdSet& Set)
{
  if (Node->GetNodeType() == NPTNODE_ACT) Set.push_back(Node->GetNodeId());
  TNorvanePTNodeList* children = Node->Children();
  if (children == nullptr) return;
  for (const auto& child : *children) {
    if (!child) continue;
    if (child->GetNodeType() == NPTNODE_DISCRISK) {
      if (Project) DataMatrixCollectActIdsTiedToDiscRisk(Project, *child, Set);
    } else if (child->GetNodeType() == NPTNODE_ACTGROUP || child->GetNodeType() == NPTNODE_ACT) {
      WalkActIds(child, Project, Set);
    }
  }
}

// Searches the whole subtree, whatever the node types, and adds each activity for which
// IsDependentOfFailure reports Risk as the source. IsSame compares the nodes, so the tree may hand
// out a different pointer.
void WalkTied(const std::shared_ptr<INorvanePTNode>& Node, const INorvanePTNode& Risk, TNorvaneDataMatrix_IdSet& Set)
{
  if (Node->GetNodeType() == NPTNODE_ACT) {
    if (INorvanePTDependentNode* dependent = Node->AsDependentNode()) {
      std::shared_ptr<INorvanePTDependentNode> source;
      if (dependent->IsDependentOfFailure(source) && source && source->IsSame(&Risk)) Set.push_back(Node->GetNodeId());
    }
  }
  TNorvanePTNodeList* children = Node->Children();
  if (children == nullptr) return;
  for (const auto& child : *children)
    if (child) WalkTied(child, Risk, Set);
}

void WalkProjects(const std::shared_ptr<INorvanePTNode>& Node, TNorvaneDataMatrix_IdSet& Set)
{
  const TNorvanePTNodeType type = Node->GetNodeType();
  if (type == NPTNODE_PROJECT) {
    Set.push_back(Node->GetNodeId());
    // Stops at a project, so nothing below it is visited.
    return;
  }
  if (type != NPTNODE_ROOT && type != NPTNODE_CATEGORY && type != NPTNODE_EMPTY) return;
  TNorvanePTNodeList* children = Node->Children();
  if (children == nullptr) return;
  for (const auto& child : *children)
    if (child) WalkProjects(child, Set);
}

}  // namespace

void DataMatrixCollectProjectIds(const std::shared_ptr<INorvanePTNode>& Node, TNorvaneDataMatrix_IdSet& Set)
{
  if (!Node) return;
  WalkProjects(Node, Set);
  const TNorvanePTNodeType type = Node->GetNodeType();
  // A root, category or empty node without projects yields -1 instead of an empty Set. Ids already
  // in Set on entry prevent this.
  if (Set.empty() && (type == NPTNODE_ROOT || type == NPTNODE_CATEGORY || type == NPTNODE_EMPTY)) Set.push_back(-1);
  DataMatrixNormalise(Set);
}

void DataMatrixCollectActIds(const std::shared_ptr<INorvanePTNode>& Node, TNorvaneDataMatrix_IdSet& Set)
{
  if (!Node) return;
  WalkActIds(Node, DataMatrixProjectOf(Node), Set);
  DataMatrixNormalise(Set);
}

void DataMatrixCollectActIdsTiedToDiscRisk(const std::shared_ptr<INorvanePTNode>& Project, const INorvanePTNode& Risk,
                                           TNorvaneDataMatrix_IdSet& Set)
{
  if (!Project) return;
  WalkTied(Project, Risk, Set);
  DataMatrixNormalise(Set);
}

// Node itself counts, so a project returns itself. A node with no project at or above it gives
// nullptr.
std::shared_ptr<INorvanePTNode> DataMatrixProjectOf(const std::shared_ptr<INorvanePTNode>& Node)
{
  std::shared_ptr<INorvanePTNode> walk = Node;
  // A tree is shallow; the bound only guards against a broken parent chain.
  for (int depth = 0; walk && depth < 256; ++depth) {
    if (walk->GetNodeType() == NPTNODE_PROJECT) return walk;
    walk = walk->Parent();
  }
  return nullptr;
}

std::string GetMatrixNodeName(const std::shared_ptr<INorvanePTNode>& Node)
{
  if (!Node) return {};
  const auto& item = Node->GetNodeItem();
  const auto withPath = [&Node](const std::string& Name) { return Node->GetNamePath(false) + " / " + Name; };
  // The static casts rely on the node type matching the concrete node class. Category, person and
  // work type items are cast dynamically instead and give an empty name on a mismatch.
  switch (Node->GetNodeType()) {
    case NPTNODE_CATEGORY: {
      const auto category = std::dynamic_pointer_cast<INorvaneCategoryItem>(item);
      return category ? category->GetCategoryName() : std::string();
    }
    case NPTNODE_PROJECT:
      return static_cast<const INorvanePTProjectNode&>(*Node).GetProjectItem()->GetPrjName();
    case NPTNODE_ACTGROUP:
      return withPath(static_cast<const INorvanePTActGroupNode&>(*Node).GetActGroupItem()->GetGrpName());
    case NPTNODE_ACT:
      return withPath(static_cast<const INorvanePTActNode&>(*Node).GetActItem()->GetActName());
    case NPTNODE_MILESTONE:
      return withPath(static_cast<const INorvanePTMilestoneNode&>(*Node).GetMilestoneItem()->GetMilestoneName());
    case NPTNODE_EXTACT:
      return withPath(static_cast<const INorvanePTExtActivityNode&>(*Node).GetExtActivityItem()->GetExtActName());
    case NPTNODE_DISCRISK:
      return withPath(static_cast<const INorvanePTDiscRiskNode&>(*Node).GetDiscRiskItem()->GetDiscRiskName());
    case NPTNODE_PERSON: {
      const auto person = std::dynamic_pointer_cast<INorvanePersonsItem>(item);
      return person ? person->GetFirstName() + " " + person->GetLastName() : std::string();
    }
    case NPTNODE_WORKTYPE: {
      const auto workType = std::dynamic_pointer_cast<INorvaneWorkTypeItem>(item);
      if (!workType) return {};
      const auto parent = Node->Parent();
      // Only a parent that is itself a work type is put in front; a top-level type shows its name
      // alone.
      if (parent && parent->GetNodeType() == NPTNODE_WORKTYPE) {
        if (const auto parentType = std::dynamic_pointer_cast<INorvaneWorkTypeItem>(parent->GetNodeItem()))
          return parentType->GetWorkTypeName() + " / " + workType->GetWorkTypeName();
      }
      return workType->GetWorkTypeName();
    }
    default:
      return {};
  }
}

}  // namespace quillon
