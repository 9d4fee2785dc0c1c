/*
 * Update collects the current user's nodes from the project tree, sorts them, makes a row of the
 * class that fits each node's type and hands the rows to the scroll box. The store, container and
 * tree of the last call stay stored, so a row can have the panel rebuilt through a call with three
 * nulls.
 */
#include "views/home/TQuillon_HomeHomeAttentionPopulation.h"

#include <QLabel>
#include <QPointer>

#include "core/accounts/NorvaneCurrentUser.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/home/rules/HomeAttentionRules.h"
#include "views/home/HomeWidgets.h"
#include "views/home/TQuillonHomeServices.h"
#include "views/home/TQuillon_HomeAttentionRow.h"

namespace quillon {

TQuillon_HomeHomeAttentionPopulation::TQuillon_HomeHomeAttentionPopulation(QObject* Owner,
                                                                           const TQuillonHomeServices& Services)
    : QObject(Owner), services_(Services)
{
}

void TQuillon_HomeHomeAttentionPopulation::Update(const std::shared_ptr<INorvaneDataStore>& DR,
                                                  THomeScrollBox* Container,
                                                  const std::shared_ptr<TNorvaneProjectTree>& Tree)
{
  // Returns before the arguments are stored, so a tree or container passed during a service login
  // is not remembered.
  if (IsServiceLogin()) return;
  if (DR != nullptr) dr_ = DR;
  if (Container != nullptr) container_ = Container;
  if (Tree != nullptr) tree_ = Tree;
  const int32_t person = GetCurrentUserId();
  const TDateTime today = services_.Today ? services_.Today() : 0;
  nodes_.clear();
  if (tree_ != nullptr) HomeAttention_AddChildNodesToList(*tree_, person, nullptr, today, nodes_);
  HomeAttention_Sort(nodes_, today, services_.ActUpdateNeed);
  if (container_ == nullptr) return;

  container_->BeginUpdate();
  container_->ClearRows();
  rows_.clear();
  const QPointer<QObject> self(this);
  for (const auto& node : nodes_) {
    TQuillon_HomeAttentionRow* row = nullptr;
    switch (node->GetNodeType()) {
      case NPTNODE_ACT: row = new TQuillon_HomeAttentionActRow(services_, dr_); break;
      case NPTNODE_MILESTONE: row = new TQuillon_HomeAttentionMilestoneRow(services_, dr_); break;
      case NPTNODE_EXTACT: row = new TQuillon_HomeAttentionExtActRow(services_, dr_); break;
      case NPTNODE_DISCRISK: row = new TQuillon_HomeAttentionDiscRiskRow(services_, dr_); break;
      // The continue belongs to the for loop: a node of another type stays in nodes_ without a
      // row, so NodeList() and Rows() must not be matched by index.
      default: continue;
    }
    row->Node = node;
    // The QPointer turns a late request into nothing once this object is destroyed.
    row->RequestPanelUpdate = [self, this] {
      if (self) Update(nullptr, nullptr, nullptr);
    };
    rows_.push_back(row);
  }
  for (auto* row : rows_) {
    container_->AddRow(row);
    row->UpdateView();
  }
  container_->EndUpdate();
}

}  // namespace quillon
