#pragma once

// Finding the sample portfolio's projects and activities in a project tree for the activity dialog
// tests (names alone are not unique: a group may carry a project's name).

#include <memory>
#include <string>
#include <vector>

#include "model/plan/INorvaneProjectsItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon::test {

// Every activity node at or below Node, depth first.
inline void CollectActivities(const std::shared_ptr<INorvanePTNode>& Node,
                              std::vector<std::shared_ptr<INorvanePTActNode>>& Out) {
  if (!Node) return;
  if (Node->GetNodeType() == NPTNODE_ACT) Out.push_back(std::dynamic_pointer_cast<INorvanePTActNode>(Node));
  if (TNorvanePTNodeList* children = Node->Children()) {
    for (const auto& child : *children) CollectActivities(child, Out);
  }
}

// The project node whose project has that name, or null.
inline std::shared_ptr<INorvanePTProjectNode> FindProjectNode(const std::shared_ptr<INorvanePTNode>& Node,
                                                              const std::string& Name) {
  if (!Node) return nullptr;
  if (Node->GetNodeType() == NPTNODE_PROJECT) {
    auto project = std::dynamic_pointer_cast<INorvanePTProjectNode>(Node);
    return project && project->GetProjectItem()->GetPrjName() == Name ? project : nullptr;
  }
  if (TNorvanePTNodeList* children = Node->Children()) {
    for (const auto& child : *children) {
      if (auto found = FindProjectNode(child, Name)) return found;
    }
  }
  return nullptr;
}

}  // namespace quillon::test
