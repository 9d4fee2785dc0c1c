/*
 * Runs the modal dialogs that edit an existing milestone and create a new one, and builds the
 * element list both share. Editing works on the stored item itself: the elements write into it,
 * and the result of exec() decides between deleting, saving and doing nothing. Creating works on a
 * dummy item, whose fields are copied to a real row only after Create. The item's role flags must
 * be set before the elements are added, because they decide which elements appear. Check boxes and
 * the fields that depend on them are linked through pointers kept in the dialog.
 */
#include "dialogs/plan/NorvaneMilestoneDialog.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/GlobalStates.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/plan/NorvaneMilestoneDialogElements.h"
#include "dialogs/plan/NorvanePlanItemDialogs.h"
#include "dialogs/plan/NorvaneSchedulerWarningsElement.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using TStd = TNorvaneObjectDialogStdButtons;

// A null box means the role shown has no such box; its list is then left as it is. The entries are
// QPointers, so a widget that has been destroyed reads as null and is skipped.
void Switch(const QPointer<QCheckBox>& box, const std::vector<QPointer<QWidget>>& elements) {
  if (!box) return;
  for (const auto& element : elements) {
    if (element) element->setEnabled(box->isChecked());
  }
}

}  // namespace

// Reads the current state of the boxes instead of taking it from the signal, so one handler serves
// the toggled signal of either box.
void TNorvaneMilestoneDialog::OnChangeVisibilityHandler() {
  Switch(CBPriopoint, CBPriopointList);
  Switch(CBTollgate, CBTollgateList);
  Switch(CBDeadline, CBDeadlineList);
}

// The start point flag is tested first, then the checkpoint flag, so a row carrying both is shown
// as a start point. A row with neither gets the plain milestone's elements.
void NorvaneMilestoneDialog_AddElements(TNorvaneMilestoneDialog& Dialog, const INorvaneDataStore& ModelStore,
                                        const std::shared_ptr<INorvaneMilestonesItem>& Item,
                                        const std::shared_ptr<INorvanePTNode>& ProjectNode, bool ReadOnly,
                                        const std::shared_ptr<INorvanePersonsItem>& /*User*/, bool FocusName) {
  Dialog.Item = Item;
  Dialog.CBPriopointList.clear();
  Dialog.CBTollgateList.clear();
  Dialog.CBDeadlineList.clear();
  Dialog.AddElement(new TNorvaneMilestoneDialogNameElement(&Dialog, Item, ReadOnly, FocusName));
  Dialog.AddElement(new TNorvaneMilestoneDialogGroupElement(&Dialog, Item, ProjectNode, ReadOnly));
  Dialog.AddElement(new TNorvaneMilestoneDialogStatusTextElement(&Dialog, Item));
  Dialog.AddElement(new TNorvaneMilestoneDialogDescriptionElement(&Dialog, Item, ReadOnly));
  // Holds the dialog by reference. The dialog is also the context object of the connections below,
  // so Qt drops them when it is destroyed.
  auto onChange = [&Dialog] { Dialog.OnChangeVisibilityHandler(); };
  if (Item->GetStartpoint()) {
    Dialog.AddElement(
        new TNorvaneMilestoneDialogDeadlineDateElement(&Dialog, Item, ReadOnly, QStringLiteral("Start date")));
  } else if (Item->GetTollgate()) {
    auto* approved = new TNorvaneMilestoneDialogTollgatePassedElement(&Dialog, Item, ReadOnly);
    auto* authority = new TNorvaneMilestoneDialogTollgateAuthorityElement(&Dialog, Item, ModelStore, ReadOnly);
    Dialog.AddElement(approved);
    Dialog.AddElement(authority);
    Dialog.CBTollgateList = {approved, authority};
  } else {
    auto* priopoint = new TNorvaneMilestoneDialogPriopointElement(&Dialog, Item, ReadOnly);
    auto* deadline = new TNorvaneMilestoneDialogDeadlineElement(&Dialog, Item, ReadOnly);
    auto* date = new TNorvaneMilestoneDialogDeadlineDateElement(&Dialog, Item, ReadOnly);
    Dialog.AddElement(priopoint);
    Dialog.AddElement(deadline);
    Dialog.AddElement(date);
    Dialog.CBPriopoint = priopoint->CheckBox;
    Dialog.CBDeadline = deadline->CheckBox;
    // Only the date follows the deadline box. Clearing the box disables the field but keeps its
    // day, and the date element's Apply writes that day without looking at the box.
    Dialog.CBDeadlineList = {date};
    QObject::connect(priopoint->CheckBox, &QCheckBox::toggled, &Dialog, onChange);
    QObject::connect(deadline->CheckBox, &QCheckBox::toggled, &Dialog, onChange);
  }
}

void NorvaneMilestoneDialog_ShowEditDialog(const std::shared_ptr<INorvanePTMilestoneNode>& MilestoneNode,
                                           const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                           const std::shared_ptr<INorvanePersonsItem>& User, bool AllowDelete) {
  if (!MilestoneNode || !ModelStore) return;
  const std::shared_ptr<INorvaneMilestonesItem> item = MilestoneNode->GetMilestoneItem();
  if (!item || item->GetIsDeleted()) return;
  const auto projectNode = NorvanePlanItemDialog_ProjectNodeOf(MilestoneNode);
  const std::shared_ptr<INorvaneProjectsItem> projectItem = projectNode ? projectNode->GetProjectItem() : nullptr;

  // Without a user the first test already decides, so User is not dereferenced. When no project
  // item is found, only a service login or an administrator gets the edit right.
  const bool mayEditProject =
      !User || User->GetAdmin() || (projectItem && NorvanePersonDialog_MayEditProject(*User, *projectItem));
  // The approver may edit the checkpoint (what the dialog shows of it), but not delete it with its
  // dependencies, rows of the project's plan that only its editors write.
  const bool readOnly =
      !mayEditProject && !(item->GetTollgate() && User->GetPersonID() == item->GetTollAuthority());

  const QString name = QString::fromStdString(item->GetMilestoneName());
  TNorvaneMilestoneDialog dialog;
  dialog.CloseOnReload(*ModelStore);
  if (readOnly) {
    dialog.SetReadOnly(true);
    dialog.AddStdButtons({TStd::NODStdButton_ABORT});
    dialog.setWindowTitle(QStringLiteral("MILESTONE ") + name);
  } else {
    TNorvaneObjectDialogStdButtonsSet buttons{TStd::NODStdButton_ABORT, TStd::NODStdButton_SAVE,
                                              TStd::NODStdButton_VERIFY, TStd::NODStdButton_RELOAD};
    if (AllowDelete && mayEditProject) buttons.Include(TStd::NODStdButton_DELETE);
    dialog.AddStdButtons(buttons);
    dialog.setWindowTitle(QStringLiteral("EDIT MILESTONE ") + name);
  }
  NorvaneMilestoneDialog_AddElements(dialog, *ModelStore, item, projectNode, readOnly, User, false);

  std::shared_ptr<INorvanePTDependentNode> failingRisk;
  // Must follow AddElements, which sets CBPriopoint; for start points and checkpoints it stays
  // null and the tree is not asked. Disabling the box also makes its element refuse the typed "P"
  // command.
  if (dialog.CBPriopoint && MilestoneNode->IsDependentOfFailure(failingRisk)) {
    dialog.CBPriopoint->setEnabled(false);
    dialog.CBPriopoint->setToolTip(QStringLiteral("PrioPoints may not be connected to the fail side of a discrete risk."));
  }

  NorvaneObjectDialog_AddSchedulerWarnings(dialog, *MilestoneNode, *ModelStore);

  const int result = dialog.exec();
  // Looked up before the branches, since both need the project's state to decide on a
  // recalculation. Any result other than Delete or Applied changes nothing here.
  const auto project = ModelStore->GetProjectsItem(item->GetPrjId());
  if (result == NODResult::Delete) {
    std::shared_ptr<INorvanePTDependentNode> prioPoint;
    // Asked before the node is deleted, while its connections can still be followed. Removing a
    // milestone that is no priority point and is not connected to one raises no recalculation.
    if (NorvanePlanItemDialog_IsActiveOrOngoing(project) &&
        (item->GetPriopoint() || MilestoneNode->IsConnectedToPrioPoint(prioPoint))) {
      SetGlobalState(NorvaneGlobalState_RECALC, true);
    }
    MilestoneNode->Delete(*ModelStore);
  } else if (result == NODResult::Applied) {
    if (dialog.MayRequireRecalc && NorvanePlanItemDialog_IsActiveOrOngoing(project))
      SetGlobalState(NorvaneGlobalState_RECALC, true);
    ModelStore->SaveToStorage();
  }
}

void NorvaneMilestoneDialog_ShowCreateDialog(const std::shared_ptr<INorvanePTProjectNode>& ProjectNode,
                                             const std::shared_ptr<INorvanePTNode>& ParentNode,
                                             const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                             const std::shared_ptr<INorvanePersonsItem>& User,
                                             TNorvaneMilestoneType MilestoneType,
                                             const TNorvanePTOnAddNewCallback& OnNodeAdded, float PosX, float PosY,
                                             const std::shared_ptr<INorvaneMilestonesItem>& CopyFrom) {
  if (!ProjectNode || !ModelStore) return;
  const std::shared_ptr<INorvaneProjectsItem> project = ProjectNode->GetProjectItem();
  if (!project) return;
  if (User && !NorvanePersonDialog_MayEditProject(*User, *project)) {
    ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("You are not authorised to create new objects in ") +
                                                  QString::fromStdString(project->GetPrjName()));
    return;
  }

  // The dialog edits this dummy row, so leaving without Create adds nothing to the plan.
  const auto item = ModelStore->GetDummyMilestonesItem();
  // Set first, because the group check and the naming of a copy below compare against this project
  // id.
  item->SetPrjId(ProjectNode->GetNodeId());
  item->SetMilestoneName("Name");
  item->SetDescription("Milestone description");
  // The type sets exactly one of the three flags. A plain milestone therefore starts with its
  // priority-point box ticked and its deadline box clear.
  item->SetStartpoint(MilestoneType == TNorvaneMilestone_STARTPOINT);
  item->SetTollgate(MilestoneType == TNorvaneMilestone_CHECKPOINT);
  item->SetPriopoint(MilestoneType == TNorvaneMilestone_MILESTONE);
  item->SetDeadline(false);
  item->SetDeadlineDate(Today());
  item->SetTollAuthority(User ? User->GetPersonID() : project->GetAdministrator());

  // The group the milestone was dropped into, when it is one of this project's.
  std::shared_ptr<INorvaneActGroupsItem> parentGroup;
  if (ParentNode && ParentNode->GetNodeType() == NPTNODE_ACTGROUP) {
    if (auto groupNode = std::dynamic_pointer_cast<INorvanePTActGroupNode>(ParentNode)) {
      const auto group = groupNode->GetActGroupItem();
      // A group of another project is ignored: parentGroup stays null and the parent id is not set
      // here.
      if (group && group->GetPrjId() == item->GetPrjId()) {
        parentGroup = group;
        item->SetParentId(group->GetActGrpId());
      }
    }
  }

  // Replaces the defaults above, role flags included, so the elements shown follow the copied
  // milestone while the window title follows MilestoneType.
  if (CopyFrom) {
    const std::string name = CopyFrom->GetMilestoneName();
    // Example: "Gate" copied within its project becomes "COPY_OF Gate"; copied into another
    // project it stays "Gate".
    item->SetMilestoneName(CopyFrom->GetPrjId() == item->GetPrjId() ? "COPY_OF " + name : name);
    item->SetDescription(CopyFrom->GetDescription());
    item->SetPriopoint(CopyFrom->GetPriopoint());
    item->SetTollgate(CopyFrom->GetTollgate());
    item->SetStartpoint(CopyFrom->GetStartpoint());
    item->SetDeadline(CopyFrom->GetDeadline());
    item->SetDeadlineDate(CopyFrom->GetDeadlineDate());
    item->SetTollgatePassed(false);
    item->SetTollAuthority(CopyFrom->GetTollAuthority());
    item->SetParentId(CopyFrom->GetParentId());
  }

  TNorvaneMilestoneDialog dialog;
  dialog.AddStdButtons({TStd::NODStdButton_ABORT, TStd::NODStdButton_VERIFY, TStd::NODStdButton_CREATE});
  switch (MilestoneType) {
    case TNorvaneMilestone_STARTPOINT: dialog.setWindowTitle(QStringLiteral("CREATE STARTPOINT ")); break;
    case TNorvaneMilestone_CHECKPOINT: dialog.setWindowTitle(QStringLiteral("CREATE CHECKPOINT ")); break;
    case TNorvaneMilestone_MILESTONE: dialog.setWindowTitle(QStringLiteral("CREATE MILESTONE ")); break;
  }
  // Comes after the item is filled, since the role flags choose the elements and some constructors
  // already read the row.
  NorvaneMilestoneDialog_AddElements(dialog, *ModelStore, item, ProjectNode, false, User, true);
  if (dialog.exec() != NODResult::Create) return;

  // The real row exists from here on. The values are carried over one by one, so a field added to
  // the dialog must be added to this list too.
  const auto created = ModelStore->NewMilestonesItem(project, item->GetMilestoneName(), parentGroup);
  if (!created) return;
  created->SetPositionX(PosX);
  created->SetPositionY(PosY);
  created->SetPriority(99999);  // last in the priority list
  created->SetDescription(item->GetDescription());
  created->SetPriopoint(item->GetPriopoint());
  created->SetTollgate(item->GetTollgate());
  created->SetStartpoint(item->GetStartpoint());
  created->SetDeadline(item->GetDeadline());
  created->SetDeadlineDate(item->GetDeadlineDate());
  created->SetTollgatePassed(item->GetTollgatePassed());
  created->SetTollAuthority(item->GetTollAuthority());
  // The group may have been changed in the dialog. Example: dropped into group 4 but set to 9
  // there, the row ends up with 9.
  created->SetParentId(item->GetParentId());
  ModelStore->SaveToStorage();
  // Comes last, so the node handed to OnNodeAdded belongs to a row that is completely filled and
  // saved.
  ProjectNode->UpdateFrom(*ModelStore, OnNodeAdded);
}

}  // namespace quillon
