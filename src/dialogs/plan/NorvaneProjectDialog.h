#pragma once

// The project dialogs: edit (from the planning board, the resource view and the progress views),
// create (from the planning board), clone (the board's clone button) and the category deletion
// dialog (the categories settings page), and the captions of the project statuses and visibility
// levels that the tree, the cards and the presentation share.
//
// Rights: a person edits a project when NorvanePersonDialog_MayEditProject allows it, and sees it
// read-only otherwise ("PROJECT ", only Cancel); creating and cloning need an administrator or a
// manager. A null User stands for a service login, which may do everything.
//
// Saving: OK, Create and Delete save the registry at once (blocking the UI thread); a failed save
// keeps the rows marked, so the next save writes them. Cancel changes nothing.
//
// Threads: main thread only; every Show procedure is modal and returns when the dialog closed.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "model/plan/TNorvaneProjectsTypes.h"

class QWidget;

namespace quillon {

class INorvaneCategoryItem;
class INorvaneDataStore;
class INorvanePersonsItem;
class INorvanePTNode;
class INorvanePTProjectNode;
class INorvaneProjectsItem;
class TNorvaneObjectDialog;

// The caption of a status ("Idea" ... "Closed"); empty for a value outside the enumeration.
QString NorvaneProjectDialog_ProjectStatusText(TNorvaneProjectStatus Status);
// The caption of a visibility level ("Everyone" ... "Admins"); empty outside the enumeration.
QString NorvaneProjectDialog_ProjectVisibilityText(TNorvaneProjectVisibility Visibility);
// The comment of the status reports recorded when a project leaves the Idea status for Status.
QString NorvaneProjectDialog_ExitIdleText(TNorvaneProjectStatus Status);

// Adds the project elements in their order: name, description, category, visibility, billable
// (only while the database-wide "UseBillable" is on), status, manager, deputy managers.
void NorvaneProjectDialog_AddElements(TNorvaneObjectDialog& Dialog, const INorvaneDataStore& ModelStore,
                                      const std::shared_ptr<INorvaneProjectsItem>& Prj, bool Editable,
                                      bool DescriptionReadOnly, bool FocusName);

// Nothing happens without a node or store, or for a deleted project. Delete is offered only when
// AllowDelete and the project holds no live item or dependency.
void NorvaneProjectDialog_ShowEditDialog(const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                         const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                         const std::shared_ptr<INorvanePersonsItem>& User, bool AllowDelete);

// Imports a project into the selected category and answers its id; below 1 when nothing came in.
using TNorvaneProjectDialogOpenImport =
    std::function<int32_t(INorvaneDataStore& DR, const std::shared_ptr<INorvaneCategoryItem>& SelectedCategory)>;

// Node: the selected tree node (the new project goes into its category), may be null. Answers the
// new project's id, 0 when none was made. The Import button shows only with OpenImport.
int32_t NorvaneProjectDialog_ShowCreateDialog(const std::shared_ptr<INorvanePTNode>& Node,
                                              const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                              const std::shared_ptr<INorvanePersonsItem>& User,
                                              const TNorvaneProjectDialogOpenImport& OpenImport = {});

// Shows the template export of a project (the settings page's); the clone dialog's Export button.
using TNorvaneProjectDialogExportTemplate =
    std::function<void(INorvaneDataStore& ModelStore, const std::shared_ptr<INorvaneProjectsItem>& Project)>;

// Makes the row of a copy of the project, in the Idea status, and answers its id (0 when none was
// made); the caller then copies the plan into it. Export hands the source to ExportTemplate instead.
int32_t NorvaneProjectDialog_ShowCloneDialog(const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                             const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                             const std::shared_ptr<INorvanePersonsItem>& User,
                                             const TNorvaneProjectDialogExportTemplate& ExportTemplate = {});

// Moves the category's projects to the category chosen in the dialog and deletes it. The last live
// category cannot be deleted: the list then offers nothing and Delete changes nothing.
void NorvaneProjectDialog_ShowDeleteCategoryDialog(const std::shared_ptr<INorvaneCategoryItem>& Category,
                                                   const std::shared_ptr<INorvaneDataStore>& ModelStore);

}  // namespace quillon
