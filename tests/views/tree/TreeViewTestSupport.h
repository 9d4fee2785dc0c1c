#pragma once

// Shared set-up of the project tree view's tests: a plan in memory with one category and one
// active project managed by Anna, a tree built over it, a real QTreeView with the controller, and
// a scripted message service. Each test gets a fresh fixture and a cleared login.

#include <gtest/gtest.h>

#include <QTreeView>
#include <memory>
#include <string>

#include "core/accounts/NorvaneCurrentUser.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "widgets/MessageService.h"

namespace quillon::treeviewtest {

class TreeViewTest : public ::testing::Test {
 protected:
  TreeViewTest() {
    ClearCurrentLogin();
    anna = plan->AddPerson({.Initials = "AB", .FirstName = "Anna", .LastName = "Berg", .Manager = true});
    category = plan->AddCategory({.Name = "Products", .SortOrder = 1});
    project = plan->AddProject({.Name = "Alpha", .Category = category->GetCategoryId(), .Administrator = anna->GetPersonID()});
    SetCurrentUser(anna);
  }
  ~TreeViewTest() override { ClearCurrentLogin(); }

  int32_t Prj() const { return project->GetPrjID(); }

  // Builds the tree and a fresh controller, and fills the view from the root.
  void Populate() {
    tree = TNorvaneProjectTree::Create(plan);
    tree->BuildFullTree();
    NorvaneProjectTree_SortTree(tree.get());
    ctrl = std::make_unique<TQuillon_ProjectTreeViewCtrl>(&view, tree, plan);
    ctrl->AddNodesToTreeView(tree.get(), nullptr);
    ctrl->RefreshTree();
  }

  std::shared_ptr<INorvanePTNode> Find(TNorvanePTNodeType type, int32_t id) const {
    std::shared_ptr<INorvanePTNode> node;
    tree->FindChild(id, type, node);
    return node;
  }

  // The view's rows as an indented outline, one "name" per line, two blanks per level.
  std::string Outline() const {
    std::string text;
    Outline(ctrl->Model()->TopLevel(), 0, text);
    return text;
  }
  static void Outline(const TQuillon_ProjectTreeRows& rows, int depth, std::string& text) {
    for (const auto& child : rows) {
      text += std::string(static_cast<size_t>(depth) * 2, ' ') + child->NodeName + "\n";
      Outline(child->Children(), depth + 1, text);
    }
  }

  TQuillon_ProjectTreeViewItem* RowOf(TNorvanePTNodeType type, int32_t id) const {
    for (const auto& top : ctrl->Model()->TopLevel()) {
      if (top->Node()->GetNodeType() == type && top->Node()->GetNodeId() == id) return top.get();
      if (auto* row = ctrl->LookForItem(top.get(), type, id)) return row;
    }
    return nullptr;
  }

  std::shared_ptr<TPlanFixture> plan = TPlanFixture::Create();
  std::shared_ptr<TNorvanePersonsItem> anna;
  std::shared_ptr<TNorvaneCategoryItem> category;
  std::shared_ptr<TNorvaneProjectsItem> project;
  std::shared_ptr<TNorvaneProjectTree> tree;
  QTreeView view;
  std::unique_ptr<TQuillon_ProjectTreeViewCtrl> ctrl;
  std::shared_ptr<TScriptedMessageService> messages = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard messageGuard{messages};
};

}  // namespace quillon::treeviewtest
