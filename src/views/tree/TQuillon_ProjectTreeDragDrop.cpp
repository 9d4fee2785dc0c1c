// Moves by drag and drop: a project to another category, a group, activity, milestone, external
// activity or discrete risk to another group or to its project's root. The request decides,
// checks the user's rights, asks for confirmation and changes the row items; it neither saves nor
// moves nodes (the host does both when it answers true).
//
// Rights, checked here by the operation itself so that a drop reached without the tree's own drop
// handling is refused too; a service login may do everything. A project moves for those who may
// edit it (NorvanePersonDialog_MayEditProject: an administrator, its manager or a listed deputy);
// the items inside it move only for an administrator or the project's own manager, not for deputies.

#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "model/reference/NorvaneCategory.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "widgets/MessageService.h"

namespace quillon {

namespace {

QString Quoted(const std::string& Text) { return "\"" + QString::fromStdString(Text) + "\""; }

void ShowError(const QString& Text) { ShowOkMessage(TQuillonMessageKind::Error, Text); }

bool MayEdit(const INorvaneProjectsItem& Project) {
  if (IsServiceLogin()) return true;
  const auto user = GetCurrentUser();
  return user != nullptr && NorvanePersonDialog_MayEditProject(*user, Project);
}

// Moving a project's items rearranges its structure: only its manager and administrators may.
bool MayRearrange(const INorvaneProjectsItem& Project) {
  if (IsServiceLogin()) return true;
  const auto user = GetCurrentUser();
  return user != nullptr && (user->GetAdmin() || user->GetPersonID() == Project.GetAdministrator());
}

bool IsSubItemKind(TNorvanePTNodeType Type) {
  return Type == NPTNODE_ACTGROUP || Type == NPTNODE_ACT || Type == NPTNODE_MILESTONE || Type == NPTNODE_EXTACT ||
         Type == NPTNODE_DISCRISK;
}

// The project above Node, walking past groups and other sub-items.
std::shared_ptr<INorvanePTNode> ProjectAbove(const INorvanePTNode& Node) {
  auto current = Node.Parent();
  while (current != nullptr && IsSubItemKind(current->GetNodeType())) current = current->Parent();
  if (current != nullptr && current->GetNodeType() == NPTNODE_PROJECT) return current;
  return nullptr;
}

bool MoveProject(INorvanePTProjectNode& Project, const INorvanePTNode& Dest) {
  const auto& item = Project.GetProjectItem();
  if (item == nullptr) return false;
  if (!MayEdit(*item)) {
    ShowError("You are not authorized to edit project " + Quoted(item->GetPrjName()) + ".");
    return false;
  }
  if (Dest.GetNodeType() != NPTNODE_CATEGORY) {
    ShowError("Projects can only be moved to another Category.");
    return false;
  }
  const auto* category = dynamic_cast<const INorvaneCategoryItem*>(Dest.GetNodeItem().get());
  if (category == nullptr || item->GetCategory() == category->GetCategoryId()) return false;
  if (!AskYesNo(TQuillonMessageKind::Confirmation, "Do you want to move project " + Quoted(item->GetPrjName()) +
                                                       " to Category " + Quoted(category->GetCategoryName()) + "?"))
    return false;
  item->SetCategory(category->GetCategoryId());
  return true;
}

bool MoveSubItem(INorvanePTNode& Source, const QString& SourceName, INorvanePTNode& Dest) {
  auto* subItem = dynamic_cast<INorvaneProjectsSubItem*>(Source.GetNodeItem().get());
  const auto projectNode = ProjectAbove(Source);
  if (subItem == nullptr || projectNode == nullptr) return false;
  const auto& project = static_cast<INorvanePTProjectNode&>(*projectNode).GetProjectItem();
  if (project == nullptr) return false;
  if (!MayRearrange(*project)) {
    ShowError("You are not authorized to edit project " + Quoted(project->GetPrjName()) + ".");
    return false;
  }
  auto* activity = Source.GetNodeType() == NPTNODE_ACT ? static_cast<INorvanePTActNode*>(&Source) : nullptr;
  if (Dest.GetNodeType() == NPTNODE_PROJECT) {
    const auto& target = static_cast<INorvanePTProjectNode&>(Dest).GetProjectItem();
    if (target == nullptr || subItem->GetPrjId() != target->GetPrjID()) {
      ShowError("Item can not be moved to another project.");
      return false;
    }
    if (subItem->GetParentId() < 1) return false;
    if (!AskYesNo(TQuillonMessageKind::Confirmation,
                  "Do you want to move " + QString("\"%1\"").arg(SourceName) + " to project root?"))
      return false;
    subItem->SetParentId(0);
    if (activity != nullptr) activity->UpdateNamePrefix(nullptr);
    return true;
  }
  if (Dest.GetNodeType() == NPTNODE_ACTGROUP) {
    if (Source.GetNodeType() == NPTNODE_ACTGROUP) {
      for (std::shared_ptr<INorvanePTNode> node = Dest.shared_from_this();
           node != nullptr && node->GetNodeType() == NPTNODE_ACTGROUP; node = node->Parent()) {
        if (node->IsSame(&Source)) {
          ShowError("A group can not be moved into a child group of itself.");
          return false;
        }
      }
    }
    const auto& group = static_cast<INorvanePTActGroupNode&>(Dest).GetActGroupItem();
    if (group == nullptr) return false;
    if (subItem->GetPrjId() != group->GetPrjId()) {
      ShowError("Item can not be moved to another project.");
      return false;
    }
    if (subItem->GetParentId() == group->GetActGrpId()) return false;
    if (!AskYesNo(TQuillonMessageKind::Confirmation, "Do you want to move " + QString("\"%1\"").arg(SourceName) +
                                                         " to group " + Quoted(group->GetGrpName()) + " ?"))
      return false;
    subItem->SetParentId(group->GetActGrpId());
    if (activity != nullptr) activity->UpdateNamePrefix(&Dest);
    return true;
  }
  ShowError("Item can only be moved to another group, or to project root.");
  return false;
}

}  // namespace

bool TQuillon_ProjectTreeViewCtrl::DragDropRequest(TQuillon_ProjectTreeViewItem* SourceItem, TQuillon_ProjectTreeViewItem* DestItem) {
  if (SourceItem == nullptr || DestItem == nullptr || SourceItem->Node() == nullptr || DestItem->Node() == nullptr) return false;
  INorvanePTNode& source = *SourceItem->Node();
  INorvanePTNode& dest = *DestItem->Node();
  switch (source.GetNodeType()) {
    case NPTNODE_CATEGORY: ShowError("Categories can not be moved."); return false;
    case NPTNODE_PROJECT: return MoveProject(static_cast<INorvanePTProjectNode&>(source), dest);
    case NPTNODE_ACTGROUP:
    case NPTNODE_ACT:
    case NPTNODE_MILESTONE:
    case NPTNODE_EXTACT:
    case NPTNODE_DISCRISK: return MoveSubItem(source, QString::fromStdString(SourceItem->NodeName), dest);
    default: return false;
  }
}

}  // namespace quillon
