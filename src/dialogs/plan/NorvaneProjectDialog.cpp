/*
 * Runs the modal dialogs that edit, create and clone a project and delete a category. Editing
 * binds the elements to the live project row, then recalculates and saves once the changes are
 * applied. Creating and cloning bind them to an unsaved row instead, and a stored project is made
 * from it only when the user chooses Create, so aborting leaves no project behind. Both return the
 * new project's id, or 0 when there is none. Import and export are left to callbacks of the
 * caller, and their buttons appear only when a callback is given.
 */
#include "dialogs/plan/NorvaneProjectDialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QVBoxLayout>
#include <exception>
#include <string>
#include <vector>

#include "core/GlobalStates.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogHtmlInfoElement.h"
#include "dialogs/framework/TNorvaneObjectDialogMemoElement.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/plan/NorvanePlanItemDialogs.h"
#include "dialogs/plan/NorvaneProjectDialogElements.h"
#include "dialogs/plan/NorvaneSchedulerWarningsElement.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "scheduling/NorvaneProjectActions.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using TStd = TNorvaneObjectDialogStdButtons;

const QString kNotAuthorisedToCreate = QStringLiteral("You are not authorised to create new projects ");
const QString kNoCategory = QStringLiteral("A new project needs a category to belong to. Add a category first.");
const QString kNoPerson = QStringLiteral("A new project needs a person to manage it. Add a person first.");


// Creating and cloning projects: a service login, an administrator or a manager.
bool MayCreateProjects(const INorvanePersonsItem* user) {
  // The null test comes first, so the getters are reached only with a user.
  return user == nullptr || user->GetAdmin() || user->GetManager();
}

// The category of the project the node belongs to (the node itself when a category); 0 when the
// node lies in no category.
int32_t CategoryIdAbove(std::shared_ptr<INorvanePTNode> node) {
  while (node && node->GetNodeType() >= NPTNODE_PROJECT) node = node->Parent();
  // The loop passes the project itself too and ends at the first node above it. An activity climbs
  // through its project to the category, a category node stops the loop at once, and any other
  // node type or a null gives 0.
  return node && node->GetNodeType() == NPTNODE_CATEGORY ? node->GetNodeId() : 0;
}

// Takes the first in list order that is not deleted. The callers read 0 as "there is none", so 0
// must not be a valid category id.
int32_t FirstLiveCategoryId(const INorvaneModelStore& store) {
  for (const auto& category : store.GetCategoryList()) {
    if (category && !category->GetIsDeleted()) return category->GetCategoryId();
  }
  return 0;
}

// Follows the same rule as the category lookup: list order decides, and 0 means that no live
// person exists.
int32_t FirstLivePersonId(const INorvaneModelStore& store) {
  for (const auto& person : store.GetPersonsList()) {
    if (person && !person->GetIsDeleted()) return person->GetPersonID();
  }
  return 0;
}

// A null list counts as empty. Nodes without a row and rows marked deleted do not count, so a
// project whose items have all been deleted can itself be deleted.
bool AnyLiveRow(const TNorvanePTNodeList* nodes) {
  if (nodes == nullptr) return false;
  for (const auto& node : *nodes) {
    if (node && node->GetNodeItem() && !node->GetNodeItem()->GetIsDeleted()) return true;
  }
  return false;
}

// The counterpart for dependencies, which keep their row behind a different getter and so need
// their own loop.
bool AnyLiveDependency(const TNorvanePTDependencyList* dependencies) {
  if (dependencies == nullptr) return false;
  for (const auto& node : *dependencies) {
    if (node && node->GetDependecyItem() && !node->GetDependecyItem()->GetIsDeleted()) return true;
  }
  return false;
}

// Makes the project row of the create and clone dialogs from the dialog's unsaved row and saves.
// Answers the new id, 0 when the registry refused the row (the user has been told).
int32_t CreateProjectFrom(INorvaneDataStore& store, const INorvaneProjectsItem& dummy, QWidget* parent) {
  std::shared_ptr<INorvaneProjectsItem> created;
  try {
    // The registry may refuse by throwing; its message is then shown as it is and no field has
    // been written yet.
    created = store.NewProjectsItem(store.GetPersonsItem(dummy.GetAdministrator()));
  } catch (const std::exception& error) {
    ShowOkMessage(TQuillonMessageKind::Error, QString::fromUtf8(error.what()), parent);
    return 0;
  }
  if (!created) return 0;
  // The unsaved row is not stored itself; its fields are copied one by one into the registry's new
  // row. A field that gains an element in the create or clone dialog must be added here as well,
  // or the user's entry is lost on Create.
  created->SetPrjName(dummy.GetPrjName());
  created->SetDescription(dummy.GetDescription());
  created->SetAdministrator(dummy.GetAdministrator());
  created->SetDeputyAdministrators(dummy.GetDeputyAdministrators());
  created->SetCategory(dummy.GetCategory());
  created->SetPrjStatus(dummy.GetPrjStatus());
  created->SetBillable(dummy.GetBillable());
  created->SetVisibility(dummy.GetVisibility());
  // Not taken from the unsaved row: a new project starts at a zoom of 1.0.
  created->SetModelView_Zoom(1.0);
  store.SaveToStorageBlocking();
  return created->GetPrjID();
}

// The unsaved row of a new project, managed by the user (without one, by Fallback), in the
// category of Node (or the first). Null, after telling the user, when there is no category or no
// manager to give it.
std::shared_ptr<INorvaneProjectsItem> NewProjectDummy(INorvaneDataStore& store, const std::shared_ptr<INorvanePTNode>& node,
                                                      const INorvanePersonsItem* user, int32_t fallbackManager) {
  int32_t categoryId = CategoryIdAbove(node);
  // The fallback applies when the dialog is opened from a place outside every category, or without
  // a node.
  if (categoryId == 0) categoryId = FirstLiveCategoryId(store);
  // A user always becomes the manager of the new project; the fallback counts only for a service
  // login. Creating passes the first live person for it, cloning the source project's manager.
  const int32_t managerId = user ? user->GetPersonID() : fallbackManager;
  if (categoryId == 0 || managerId == 0) {
    // When both are missing, the category is reported first. The person message can only appear
    // without a usable manager id.
    ShowOkMessage(TQuillonMessageKind::Error, categoryId == 0 ? kNoCategory : kNoPerson);
    return nullptr;
  }
  auto dummy = store.GetDummyPrjItem();
  dummy->SetAdministrator(managerId);
  dummy->SetCategory(categoryId);
  return dummy;
}

}  // namespace

// There is no default case, so a compiler can warn when a status is added without a text. A value
// outside the enumeration falls through to the empty string.
QString NorvaneProjectDialog_ProjectStatusText(TNorvaneProjectStatus Status) {
  switch (Status) {
    case PRJSTATUS_IDEA: return QStringLiteral("Idea");
    case PRJSTATUS_PLANNED: return QStringLiteral("Planned");
    case PRJSTATUS_ACTIVE: return QStringLiteral("Active");
    case PRJSTATUS_PAUSED: return QStringLiteral("Paused");
    case PRJSTATUS_DONE: return QStringLiteral("Done");
    case PRJSTATUS_ONGOING: return QStringLiteral("Ongoing");
    case PRJSTATUS_CLOSED: return QStringLiteral("Closed");
  }
  return {};
}

// Built like the status text: no default case, and an unknown value gives an empty string.
QString NorvaneProjectDialog_ProjectVisibilityText(TNorvaneProjectVisibility Visibility) {
  switch (Visibility) {
    case PRJVISIBILITY_ALL: return QStringLiteral("Everyone");
    case PRJVISIBILITY_REGULARS: return QStringLiteral("Regulars");
    case PRJVISIBILITY_NEEDTOKNOW: return QStringLiteral("Need to know");
    case PRJVISIBILITY_ADMIN: return QStringLiteral("Admins");
  }
  return {};
}

// Gives the text handed on when a project leaves the Idea state. Active and Ongoing share one
// wording, so going from Idea to Ongoing says "Project activated"; Planned and each status without
// a case of its own say "Project planned".
QString NorvaneProjectDialog_ExitIdleText(TNorvaneProjectStatus Status) {
  switch (Status) {
    case PRJSTATUS_ACTIVE:
    case PRJSTATUS_ONGOING: return QStringLiteral("Project activated");
    case PRJSTATUS_CLOSED: return QStringLiteral("Project closed");
    case PRJSTATUS_PAUSED: return QStringLiteral("Project paused");
    default: return QStringLiteral("Project planned");
  }
}

// Shared by the edit and create dialogs. The clone dialog builds its own list, because it has no
// status element and adds a help text, so a new element has to be considered in both places.
void NorvaneProjectDialog_AddElements(TNorvaneObjectDialog& Dialog, const INorvaneDataStore& ModelStore,
                                      const std::shared_ptr<INorvaneProjectsItem>& Prj, bool Editable,
                                      bool DescriptionReadOnly, bool FocusName) {
  const bool readOnly = !Editable;
  Dialog.AddElement(new TNorvaneProjectDialogNameElement(&Dialog, Prj, readOnly, FocusName));
  Dialog.AddElement(new TNorvaneProjectDialogDescriptionElement(&Dialog, Prj, DescriptionReadOnly));
  Dialog.AddElement(new TNorvaneProjectDialogCategoryElement(&Dialog, Prj, ModelStore, readOnly));
  Dialog.AddElement(new TNorvaneProjectDialogVisibilityElement(&Dialog, Prj, readOnly));
  // The billing element exists only where the organisation bills its work; otherwise the row's
  // billable value cannot be changed here.
  if (NorvanePlanItemDialog_UseBillable())
    Dialog.AddElement(new TNorvaneProjectDialogBillableElement(&Dialog, Prj, readOnly));
  Dialog.AddElement(new TNorvaneProjectDialogStatusElement(&Dialog, Prj, readOnly));
  Dialog.AddElement(new TNorvaneProjectDialogDeveloperElement(&Dialog, Prj, ModelStore, readOnly));
  Dialog.AddElement(new TNorvaneProjectDialogDeputyManagerElement(&Dialog, Prj, ModelStore, readOnly));
}

// Does nothing for a missing or deleted project. A user without edit rights gets the same
// elements, but read-only and with Abort as the only button.
void NorvaneProjectDialog_ShowEditDialog(const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                         const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                         const std::shared_ptr<INorvanePersonsItem>& User, bool AllowDelete) {
  if (!PrjNode || !ModelStore) return;
  const std::shared_ptr<INorvaneProjectsItem> prj = PrjNode->GetProjectItem();
  if (!prj || prj->GetIsDeleted()) return;
  const bool editable = !User || NorvanePersonDialog_MayEditProject(*User, *prj);
  // A project that still holds live items or dependencies cannot be deleted.
  TNorvanePTDependencyList* dependencies = nullptr;
  // The list comes back through the argument; it starts as null, which AnyLiveDependency accepts
  // as empty.
  PrjNode->GetDependencies(dependencies);
  // This can only take the permission away: a caller that passes false never gets a delete button,
  // even for an empty project.
  if (AnyLiveRow(PrjNode->Children()) || AnyLiveDependency(dependencies)) AllowDelete = false;
  // Read before the dialog runs, because applying writes the new status into this same row and the
  // comparison below needs the old one.
  const TNorvaneProjectStatus oldStatus = prj->GetPrjStatus();
  const QString name = QString::fromStdString(prj->GetPrjName());

  TNorvaneObjectDialog dialog;
  // Has to be set up before exec, as the dialog works on live rows of this store while it is open.
  dialog.CloseOnReload(*ModelStore);
  if (!editable) {
    dialog.SetReadOnly(true);
    dialog.AddStdButtons({TStd::NODStdButton_ABORT});
    dialog.setWindowTitle(QStringLiteral("PROJECT ") + name);
  } else {
    TNorvaneObjectDialogStdButtonsSet buttons{TStd::NODStdButton_ABORT, TStd::NODStdButton_SAVE,
                                              TStd::NODStdButton_VERIFY, TStd::NODStdButton_RELOAD};
    // Delete is added only on the editable path, so a read-only dialog lacks it whatever
    // AllowDelete says.
    if (AllowDelete) buttons.Include(TStd::NODStdButton_DELETE);
    dialog.AddStdButtons(buttons);
    dialog.setWindowTitle(QStringLiteral("EDIT PROJECT ") + name);
  }
  NorvaneProjectDialog_AddElements(dialog, *ModelStore, prj, editable, !editable, false);

  NorvaneObjectDialog_AddSchedulerWarnings(dialog, *PrjNode, *ModelStore);

  const int result = dialog.exec();
  if (result == NODResult::Delete) {
    // The status is read while the project still exists; only an active or ongoing one affects the
    // schedule, so deleting an idea asks for no recalculation.
    if (NorvanePlanItemDialog_IsActiveOrOngoing(prj)) SetGlobalState(NorvaneGlobalState_RECALC, true);
    PrjNode->Delete(*ModelStore);
  } else if (result == NODResult::Applied) {
    // The elements report through the dialog whether a change touched the schedule; a new
    // description alone need not start the scheduler.
    if (dialog.MayRequireRecalc) SetGlobalState(NorvaneGlobalState_RECALC, true);
    // The time distribution and the exit from the Idea state both come before the save below, so
    // their changes to the store's rows are written together with the edited fields.
    NorvaneCalcTimeDist_CalcProject(PrjNode, ModelStore);
    // Runs only for the step out of Idea: Idea to Active passes "Project activated", while Planned
    // to Active or an unchanged Idea skips it.
    if (oldStatus == PRJSTATUS_IDEA && prj->GetPrjStatus() != PRJSTATUS_IDEA) {
      NorvaneProjectActions_ExitIdleState(*PrjNode, *ModelStore,
                                          NorvaneProjectDialog_ExitIdleText(prj->GetPrjStatus()).toStdString());
    }
    ModelStore->SaveToStorageBlocking();
  }
}

// Permission and the needed category and manager are checked before any dialog opens, so the user
// does not fill in a form that cannot be used.
int32_t NorvaneProjectDialog_ShowCreateDialog(const std::shared_ptr<INorvanePTNode>& Node,
                                              const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                              const std::shared_ptr<INorvanePersonsItem>& User,
                                              const TNorvaneProjectDialogOpenImport& OpenImport) {
  if (!ModelStore) return 0;
  if (!MayCreateProjects(User.get())) {
    ShowOkMessage(TQuillonMessageKind::Error, kNotAuthorisedToCreate);
    return 0;
  }
  // The first live person is looked up in any case, but is used only when there is no user.
  const auto dummy = NewProjectDummy(*ModelStore, Node, User.get(), FirstLivePersonId(*ModelStore));
  if (!dummy) return 0;

  TNorvaneObjectDialog dialog;
  TNorvaneObjectDialogStdButtonsSet buttons{TStd::NODStdButton_ABORT, TStd::NODStdButton_CREATE};
  if (OpenImport) buttons.Include(TStd::NODStdButton_IMPORT);
  dialog.AddStdButtons(buttons);
  dialog.setWindowTitle(QStringLiteral("CREATE PROJECT "));
  // Editable, with a writable description and the focus on the name.
  NorvaneProjectDialog_AddElements(dialog, *ModelStore, dummy, true, false, true);

  const int result = dialog.exec();
  if (result == NODResult::Create) return CreateProjectFrom(*ModelStore, *dummy, &dialog);
  if (result == NODResult::Import && OpenImport) {
    // Import creates the project itself; from this dialog it takes only the category held by the
    // unsaved row, not the other fields.
    const int32_t imported = OpenImport(*ModelStore, ModelStore->GetCategoryItem(dummy->GetCategory()));
    // Results below 1 become 0, the answer for "nothing created": -1 gives 0, while 12 is returned
    // as the new id.
    return imported >= 1 ? imported : 0;
  }
  return 0;
}

// Prepares an unsaved row from the source project and lets the user adjust it. The source row is
// only read here.
int32_t NorvaneProjectDialog_ShowCloneDialog(const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                             const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                             const std::shared_ptr<INorvanePersonsItem>& User,
                                             const TNorvaneProjectDialogExportTemplate& ExportTemplate) {
  if (!ModelStore || !PrjNode || !PrjNode->GetProjectItem()) return 0;
  if (!MayCreateProjects(User.get())) {
    ShowOkMessage(TQuillonMessageKind::Error, kNotAuthorisedToCreate);
    return 0;
  }
  const std::shared_ptr<INorvaneProjectsItem> source = PrjNode->GetProjectItem();
  // The walk starts at the project node, so the clone begins in the source's own category. The
  // user becomes its manager; the source's manager is taken only for a service login.
  const auto dummy = NewProjectDummy(*ModelStore, PrjNode, User.get(), source->GetAdministrator());
  if (!dummy) return 0;
  dummy->SetDeputyAdministrators(source->GetDeputyAdministrators());

  TNorvaneObjectDialog dialog;
  // Export is offered only where the template export exists to receive the project.
  if (ExportTemplate)
    dialog.AddStdButtons({TStd::NODStdButton_ABORT, TStd::NODStdButton_CREATE, TStd::NODStdButton_EXPORT});
  else
    dialog.AddStdButtons({TStd::NODStdButton_ABORT, TStd::NODStdButton_CREATE});
  dialog.setWindowTitle(QStringLiteral("CLONE PROJECT ") + QString::fromStdString(source->GetPrjName()));
  // Copied before the elements are made, so that they find the source's values in the row. The
  // name is not copied and has to come from the user.
  dummy->SetDescription(source->GetDescription());
  dummy->SetVisibility(source->GetVisibility());
  dummy->SetBillable(source->GetBillable());

  // Kept in a variable because both the billing element and the margin of the help text depend on
  // it.
  const bool billable = NorvanePlanItemDialog_UseBillable();
  dialog.AddElement(new TNorvaneProjectDialogNameElement(&dialog, dummy, false, true));
  dialog.AddElement(new TNorvaneProjectDialogDescriptionElement(&dialog, dummy, false));
  dialog.AddElement(new TNorvaneProjectDialogCategoryElement(&dialog, dummy, *ModelStore, false));
  dialog.AddElement(new TNorvaneProjectDialogVisibilityElement(&dialog, dummy, false));
  if (billable) dialog.AddElement(new TNorvaneProjectDialogBillableElement(&dialog, dummy, false));
  // No status element is added, so the status stays as it was in the unsaved row.
  dialog.AddElement(new TNorvaneProjectDialogDeveloperElement(&dialog, dummy, *ModelStore, false));
  const QString help = QStringList{
      QStringLiteral("  <h3>About Cloning Projects</h3>"),
      QStringLiteral("  <p>Cloning a project creates a new copy of the project, without any reported time and "
                     "history. The new project will be in the Idea state.</p>"),
      QStringLiteral("  <p>Exporting a project saves the project clone to a file. The file can be used to create "
                     "a project clone in a different database.</p>")}.join(QLatin1Char('\n'));
  auto* info = new TNorvaneObjectDialogHtmlInfoElement(&dialog, help, 240);
  info->setObjectName(QStringLiteral("CloneHelp"));
  // As high as its three lines need, so the column ends above the buttons without scrolling.
  info->FitHeightToText(240);
  QMargins margins = info->layout()->contentsMargins();
  // The billing element takes up room in the column, so the help text starts with a top margin of
  // 48 when it is shown and 60 when it is not.
  margins.setTop(billable ? 48 : 60);
  info->layout()->setContentsMargins(margins);
  dialog.AddElement(info);

  const int result = dialog.exec();
  if (result == NODResult::Create) return CreateProjectFrom(*ModelStore, *dummy, &dialog);
  // The export receives the source project, not the unsaved row, and makes no project here, so the
  // answer is 0 as it is for Abort.
  if (result == NODResult::Export && ExportTemplate) ExportTemplate(*ModelStore, source);
  return 0;
}

// Moves the category's projects to another category the user picks, then deletes it. Nothing
// changes unless the user confirms with Delete and a target is selected.
void NorvaneProjectDialog_ShowDeleteCategoryDialog(const std::shared_ptr<INorvaneCategoryItem>& Category,
                                                   const std::shared_ptr<INorvaneDataStore>& ModelStore) {
  if (!Category || !ModelStore) return;
  const QString name = QString::fromStdString(Category->GetCategoryName());
  TNorvaneObjectDialog dialog;
  dialog.AddStdButtons({TStd::NODStdButton_ABORT, TStd::NODStdButton_DELETE});
  dialog.setWindowTitle(QStringLiteral("DELETE CATEGORY ") + name);
  dialog.resize(dialog.width(), 400);

  auto* explanation = new TNorvaneObjectDialogMemoElement(&dialog);
  explanation->setObjectName(QStringLiteral("DeleteCategoryExplanation"));
  explanation->TextLabel->setText(QStringLiteral("Delete Category \"") + name + QLatin1Char('"'));
  explanation->Memo->setPlainText(
      QStringLiteral("When deleting a category all projects in this category (if any) must be moved to another "
                     "category.\n\nSelect a category to merge projects into when deleting"));
  explanation->Memo->setReadOnly(true);
  dialog.AddElement(explanation);

  // Made without a project: the element serves only as a picker here, and its choice is read
  // through SelectedCategoryId after the dialog closes.
  auto* target = new TNorvaneProjectDialogCategoryElement(&dialog, nullptr, *ModelStore, false);
  target->TextLabel->setText(QStringLiteral("Move projects to"));
  // Takes the category itself out of the choices, so projects cannot be moved into the one about
  // to go.
  target->RemoveCategory(Category->GetCategoryId());
  dialog.AddElement(target);

  if (dialog.exec() != NODResult::Delete) return;
  // The dialog is a local object and still exists after exec, so its element can be asked here.
  const int32_t targetId = target->SelectedCategoryId();
  // Without a target, for example when this was the last category, the deletion is dropped even if
  // no project would have to move.
  if (targetId == 0) return;
  for (const auto& project : ModelStore->GetProjectsList()) {
    // Deleted projects are not skipped: every listed row that refers to the category is moved, so
    // none of them keeps pointing to it.
    if (project && project->GetCategory() == Category->GetCategoryId()) project->SetCategory(targetId);
  }
  // The projects must have left the category before it goes.
  if (!ModelStore->SaveToStorageBlocking()) return;
  // Reached only once the moves are stored. If that first save fails, the category stays and the
  // projects keep their new category in memory; the second save then writes the deletion.
  ModelStore->DeleteCategoryItem(Category);
  ModelStore->SaveToStorageBlocking();
}

}  // namespace quillon
