#pragma once

// The activity dialogs: edit an activity (a double-click on the planning board, and the resource,
// time-reporting and progress pages), create one, or copy one.
//
// Edit. A person who may edit the project, or the activity's own developer, edits it ("EDIT
// ACTIVITY "); anybody else sees it read-only with Cancel only ("ACTIVITY "). Only a person who may
// edit the project changes the plan fields (name, group, description, billing, developer, work
// type); the own developer without that right sees them read-only and reports status and estimate
// through "Update Status", in every stage of the project (the rights table, NorvaneRights.h, asked
// as the server's guards ask it). For a project editor in a project still in the idea stage status
// and estimate are chosen directly; later they change through status reports ("Update Status",
// which applies, saves and opens the status report form). After OK a status report dated today is
// queued when the status or the estimate changed, the remaining-time statistics and the project's
// time distribution are recomputed, the registry saves, and the recalculation signal is raised when
// a new developer of scheduled work can change an active project's schedule.
//
// Create and copy. Refused with a message when the person may not edit the project, or when there
// is no work type or no developer to give the activity. The dialog edits an unsaved row; the real
// row is made only on Create, then saved and handed to OnNodeAdded through the project's node.
//
// Saves are checked: a failed save is shown, the changed rows stay marked for the next save, and
// neither the status report form nor the recalculation signal follows it; a save the server
// refused says "You are not allowed to change this activity", and the refused change is taken back.
//
// Reads and writes through the registry (INorvaneDataStore). Main thread only; the save and the
// time distribution block it. Each call runs one modal dialog and frees it before returning.

#include <memory>

#include "model/tree/NorvaneProjectTreeInterfaces.h"

class QWidget;

namespace quillon {

class INorvaneActItem;
class INorvaneDataStore;
class INorvanePersonsItem;
class INorvaneProjectsItem;
class TNorvaneObjectDialog;

// What the rights table (NorvaneRights.h) lets a person do with an activity, as the server's guards
// hold it: change the whole row (MayEdit: an administrator, whoever may edit the project), or
// report its status and estimate (MayReport: a status report in the person's own name and the
// activity's status and estimate; also the activity's developer).
struct TNorvaneActivityRights {
  bool MayEdit = false;
  bool MayReport = false;
};

// Person null: a service login, which may do both. Project null: a project the person may not edit.
TNorvaneActivityRights NorvaneActivityDialog_RightsOf(const INorvanePersonsItem* Person,
                                                      const INorvaneProjectsItem* Project, const INorvaneActItem& Act);

// The code with which the "Update Status" button closes the edit dialog.
inline constexpr int kNorvaneActivityDialog_UpdateStatusResult = 99;

// Returns the dialog's result code (NODResult, or the "Update Status" code), or 0 when no dialog
// was shown (no node, or a deleted activity). CurrentUser is null for a service login.
int NorvaneActivityDialog_ShowEditDialog(const std::shared_ptr<INorvanePTActNode>& ActNode,
                                         const std::shared_ptr<INorvaneDataStore>& DataStore,
                                         const std::shared_ptr<INorvanePersonsItem>& CurrentUser, bool AllowDelete,
                                         QWidget* Parent = nullptr);

// ParentNode: the project node or the group node under which the activity is made. WorkTypeFrom
// (may be null): an activity whose work type the new one takes. CopyFrom (may be null): the
// activity to copy. Returns the dialog's result code, or 0 when nothing was shown (no project node
// or data store, or refused).
int NorvaneActivityDialog_ShowCreateDialog(const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                           const std::shared_ptr<INorvanePTNode>& ParentNode,
                                           const std::shared_ptr<INorvaneDataStore>& DataStore,
                                           const std::shared_ptr<INorvanePersonsItem>& CurrentUser,
                                           const TNorvanePTOnAddNewCallback& OnNodeAdded,
                                           const std::shared_ptr<INorvaneActItem>& WorkTypeFrom, float PositionX,
                                           float PositionY, const std::shared_ptr<INorvaneActItem>& CopyFrom,
                                           QWidget* Parent = nullptr);

// The elements where status and estimate change through reports: name, group, description,
// billing (when the database uses it), developer, work type, and "Time and Status" with the status,
// the work remaining, "Update Status" (unless ReadOnly) and the last report. The plan fields are
// editable only with Manager (the right to edit the project) and not ReadOnly.
void NorvaneActivityDialog_AddElementsForReporting(TNorvaneObjectDialog& Dialog,
                                                   const std::shared_ptr<INorvaneDataStore>& DataStore,
                                                   const std::shared_ptr<INorvanePTActNode>& ActNode,
                                                   const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                                   bool Manager, bool ReadOnly);
// The elements where status and estimate are chosen directly: name (focused), group, description,
// developer, work type, billing (when used), and "Time and Status" with the status chooser and the
// estimate editor, which follows the chosen status.
void NorvaneActivityDialog_AddElementsForPlanning(TNorvaneObjectDialog& Dialog,
                                                  const std::shared_ptr<INorvaneDataStore>& DataStore,
                                                  const std::shared_ptr<INorvaneActItem>& Act,
                                                  const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                                  bool Manager, bool ReadOnly);

// The default work type of a new activity: the first whose description starts with "*", else the
// first top-level type that sorts first by name (see the .cpp). 0 without live work types.
int32_t NorvaneActivityDialog_DefaultWorkTypeId(const INorvaneModelStore& Store);

}  // namespace quillon
