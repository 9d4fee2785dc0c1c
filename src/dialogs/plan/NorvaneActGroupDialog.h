#pragma once

// The activity-group dialogs, opened from the planning board, the resource view and the progress
// views: edit (name, description, prefix, billable default, covariance, colour) and create.
//
// Edit: read-only (title "GROUP ", Cancel only) when a user is given who may not edit the
// project; Delete is offered only when asked for and every item under the group is deleted. OK
// recomputes the project's time distribution when the covariance changed, renames the group's
// direct activities when the prefix changed, and saves the registry (blocking). A failed save is
// reported in a message; the edits stay marked in the registry for the next save.
//
// Create: refused with a message when a user is given who may not edit the project. The dialog
// edits an unsaved row; Create makes the real group (in ParentNode's group when that is a group),
// copies the values, saves and lets the project node add the new node (OnNodeAdded sees it).
//
// Threads: main thread; the dialogs are modal and the saves block.

#include <cstdint>
#include <memory>
#include <vector>

#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

class INorvaneActGroupsItem;
class INorvaneModelStore;
class INorvanePersonsItem;
class TNorvaneObjectDialog;

// Modal. Nothing for a null or non-group node, or one whose group row is deleted. User may be null
// (a service login: editable).
void NorvaneActGroupDialog_ShowEditDialog(const std::shared_ptr<INorvanePTNode>& GroupNode,
                                          const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                          const std::shared_ptr<INorvanePersonsItem>& User, bool AllowDelete);

// Modal. Nothing without a project node or a model store. ParentNode may be null or any node; only
// a group node is used as the new group's parent.
void NorvaneActGroupDialog_ShowCreateDialog(const std::shared_ptr<INorvanePTNode>& ProjectNode,
                                            const std::shared_ptr<INorvanePTNode>& ParentNode,
                                            const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                            const std::shared_ptr<INorvanePersonsItem>& User,
                                            const TNorvanePTOnAddNewCallback& OnNodeAdded);

// Adds the group dialog's elements in order: name, description, prefix (with its hint), billable
// (with its hint, only while the database-wide "UseBillable" is on), covariance (with its hint)
// and colour. Every control is disabled when ReadOnly. UsedColours: the colours of the project's
// groups. FocusName: the name takes the focus with its text selected as the dialog opens.
void NorvaneActGroupDialog_AddElements(TNorvaneObjectDialog& Dialog, INorvaneModelStore& ModelStore,
                                       const std::shared_ptr<INorvaneActGroupsItem>& Item, bool MayEdit,
                                       bool ReadOnly, const std::vector<int64_t>& UsedColours, bool FocusName);

// Appends the Colour of every group among Nodes and, recursively, among their children.
void NorvaneActGroupDialog_CollectGroupColors(const TNorvanePTNodeList& Nodes, std::vector<int64_t>& UsedColours);

// The colour of palette entry Index (0 .. 32) of the group colour choice.
uint32_t NorvaneActGroupDialog_PaletteColor(int Index);

}  // namespace quillon
