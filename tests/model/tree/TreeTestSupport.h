/*
 * Gives each test its own plan, with known names such as AB and P that expected texts can rely on.
 * A test first adds rows to the plan, then calls Build, and only then uses the look-ups, because
 * these search the tree and the tree pointer is null until the first Build. A look-up takes a plan
 * row, hands its id and the matching node type to Find, and returns the node cast to its
 * interface. Rows and nodes stay separate objects, tied together by type and id.
 */
#pragma once

// Shared set-up of the project-tree tests: a plan in memory (TPlanFixture), one developer, one
// category and one active project, and typed look-ups of the nodes of the tree built over it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"

namespace quillon::treetest {

class TreeTest : public ::testing::Test {
 protected:
  // The plan already exists here, as its member initializer runs before this body. The developer
  // and the category come before the project because the project stores their ids.
  TreeTest() {
    dev = plan->AddPerson({.Initials = "AB", .FirstName = "Anna", .LastName = "Berg"});
    category = plan->AddCategory({.Name = "Products"});
    project = plan->AddProject({.Name = "P", .Category = category->GetCategoryId(),
                                .Administrator = dev->GetPersonID()});
  }

  int32_t Prj() const { return project->GetPrjID(); }

  // The activity always belongs to the fixture's project and developer. A test passes a group's id
  // to place it in that group and otherwise leaves 0. The row is returned so that the test can set
  // an error or a dependency on it.
  std::shared_ptr<TNorvaneActItem> Act(const std::string& name, double timeLeft = 8, int32_t group = 0) {
    auto row = plan->AddAct({.Project = Prj(), .Group = group, .Name = name, .Developer = dev->GetPersonID()});
    row->SetTimeLeft_Exp(timeLeft);
    return row;
  }

  // Builds (or rebuilds) the tree over the plan.
  TNorvaneProjectTree& Build() {
    // The tree object is created on the first call only. Later calls rebuild the same object, so a
    // reference returned earlier still names the current tree.
    if (!tree) tree = TNorvaneProjectTree::Create(plan);
    tree->BuildFullTree();
    return *tree;
  }

  // Needs a built tree. The pointer starts as null and the return value of FindChild is not looked
  // at, so a caller sees whatever FindChild put there.
  std::shared_ptr<INorvanePTNode> Find(TNorvanePTNodeType type, int32_t id) const {
    std::shared_ptr<INorvanePTNode> node;
    tree->FindChild(id, type, node);
    return node;
  }
  // Looks the node up through the plain overload and casts it. The result is null both when there
  // is no node and when the node does not have the interface, so a test that dereferences it
  // relies on the row being in the tree.
  template <class Interface>
  std::shared_ptr<Interface> Find(TNorvanePTNodeType type, int32_t id) const {
    return std::dynamic_pointer_cast<Interface>(Find(type, id));
  }
  std::shared_ptr<INorvanePTActNode> ActNode(const std::shared_ptr<TNorvaneActItem>& row) const {
    return Find<INorvanePTActNode>(NPTNODE_ACT, row->GetActId());
  }
  std::shared_ptr<INorvanePTMilestoneNode> MilestoneNode(const std::shared_ptr<TNorvaneMilestonesItem>& row) const {
    return Find<INorvanePTMilestoneNode>(NPTNODE_MILESTONE, row->GetMilestoneId());
  }
  std::shared_ptr<INorvanePTExtActivityNode> ExtActNode(const std::shared_ptr<TNorvaneExtActivityItem>& row) const {
    return Find<INorvanePTExtActivityNode>(NPTNODE_EXTACT, row->GetExtActId());
  }
  std::shared_ptr<INorvanePTDiscRiskNode> RiskNode(const std::shared_ptr<TNorvaneDiscRiskItem>& row) const {
    return Find<INorvanePTDiscRiskNode>(NPTNODE_DISCRISK, row->GetDiscRiskId());
  }
  std::shared_ptr<INorvanePTActGroupNode> GroupNode(const std::shared_ptr<TNorvaneActGroupsItem>& row) const {
    return Find<INorvanePTActGroupNode>(NPTNODE_ACTGROUP, row->GetActGrpId());
  }
  std::shared_ptr<INorvanePTProjectNode> ProjectNode() const { return Find<INorvanePTProjectNode>(NPTNODE_PROJECT, Prj()); }
  // The project's dependency node of that row.
  std::shared_ptr<INorvanePTDependencyNode> DepNode(const std::shared_ptr<TNorvaneDependenciesItem>& row) const {
    // The project node hands out a pointer to its list through the reference parameter. The search
    // compares dependency ids and gives null when the row has no node there.
    TNorvanePTDependencyList* deps = nullptr;
    ProjectNode()->GetDependencies(deps);
    for (const auto& dep : *deps) {
      if (dep->GetNodeId() == row->GetDependencyId()) return dep;
    }
    return nullptr;
  }
  // The ids of a node's children, as "A12 G3 M4" (kind letter and id), in list order.
  static std::string ChildIds(INorvanePTNode& node) {
    std::string text;
    TNorvanePTNodeList* children = node.Children();
    // "-" stands for a node without a child list, which keeps it apart from an empty list, whose
    // text is the empty string.
    if (children == nullptr) return "-";
    for (const auto& child : *children) {
      // The space goes in front of the second and later entries, so the text has none at its end
      // and can be compared directly.
      if (!text.empty()) text += " ";
      switch (child->GetNodeType()) {
        case NPTNODE_CATEGORY: text += "C"; break;
        case NPTNODE_PROJECT: text += "P"; break;
        case NPTNODE_ACTGROUP: text += "G"; break;
        case NPTNODE_ACT: text += "A"; break;
        case NPTNODE_MILESTONE: text += "M"; break;
        case NPTNODE_EXTACT: text += "E"; break;
        case NPTNODE_DISCRISK: text += "R"; break;
        case NPTNODE_DEPENDENCY: text += "D"; break;
        default: text += "?"; break;
      }
      text += std::to_string(child->GetNodeId());
    }
    return text;
  }

  std::shared_ptr<TPlanFixture> plan = TPlanFixture::Create();
  std::shared_ptr<TNorvanePersonsItem> dev;
  std::shared_ptr<TNorvaneCategoryItem> category;
  std::shared_ptr<TNorvaneProjectsItem> project;
  // Null until Build. It is declared last and therefore released first, before the rows and the
  // plan it was built over.
  std::shared_ptr<TNorvaneProjectTree> tree;
};

}  // namespace quillon::treetest
