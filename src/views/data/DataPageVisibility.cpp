/*
 * Walks the project tree once, gathers the ids of the projects the current user may see, and
 * returns a predicate that looks ids up in that set. Later changes to the tree or the user do not
 * reach a predicate already handed out.
 */
#include "views/data/DataPageVisibility.h"

#include <unordered_set>

#include "core/accounts/NorvaneCurrentUser.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

namespace {

void CollectVisible(const std::shared_ptr<INorvanePTNode>& Node, const INorvanePersonsItem* User,
                    std::unordered_set<int32_t>& Visible)
{
  if (!Node) return;
  const TNorvanePTNodeType type = Node->GetNodeType();
  if (type == NPTNODE_PROJECT) {
    if (static_cast<const INorvanePTProjectNode&>(*Node).IsVisibleTo(User)) Visible.insert(Node->GetNodeId());
    return;
  }
  // Only the root and categories are descended into; a project ends its branch whether visible or
  // not.
  if (type != NPTNODE_ROOT && type != NPTNODE_CATEGORY) return;
  if (TNorvanePTNodeList* children = Node->Children())
    for (const auto& child : *children) CollectVisible(child, User, Visible);
}

}  // namespace

std::function<bool(int32_t PrjId)> DataVisibleProjects(const std::shared_ptr<INorvanePTNode>& Root)
{
  // Shared ownership keeps the set alive after this function returns and lets copies of the
  // predicate use the same one.
  auto visible = std::make_shared<std::unordered_set<int32_t>>();
  const auto user = GetCurrentUser();
  CollectVisible(Root, user.get(), *visible);
  return [visible](int32_t PrjId) { return visible->count(PrjId) != 0; };
}

}  // namespace quillon
