#pragma once

// The milestone dialogs: edit (from the planning board, the resource and priority views, the
// progress views and the home page) and create (from the planning board, also for copies). A
// milestone plays one of three roles, fixed when it is made: a start point (its date), a
// checkpoint (approved by its authority) or a plain milestone, which may be a priority point and
// may carry a deadline.
//
// Rights: editable for a service login, an administrator, a person who may edit the project
// (NorvanePersonDialog_MayEditProject) and, for a checkpoint, its authority (who may not delete it);
// read-only otherwise ("MILESTONE ", only Cancel). Creating needs the edit right on the project.
//
// Saving: OK saves the registry, Delete deletes through the tree; a create dialog edits an unsaved
// row and makes the real one only on Create. Changes that can alter the schedule of an active or
// ongoing project raise the recalculation signal.
//
// Threads: main thread only; both Show procedures are modal.

#include <QCheckBox>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogElement.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

class INorvaneDataStore;
class INorvaneMilestonesItem;
class INorvanePersonsItem;

enum class TNorvaneMilestoneType : uint8_t {
  TNorvaneMilestone_STARTPOINT = 0,
  TNorvaneMilestone_CHECKPOINT = 1,
  TNorvaneMilestone_MILESTONE = 2,
};
using enum TNorvaneMilestoneType;

class TNorvaneMilestoneDialog final : public TNorvaneObjectDialog {
  Q_OBJECT

 public:
  explicit TNorvaneMilestoneDialog(QWidget* AOwner = nullptr) : TNorvaneObjectDialog(AOwner) {}

  // Every element of a check box's list is enabled exactly while the box is checked (for the pairs
  // whose box exists): the deadline date follows "Use milestone as Deadline".
  void OnChangeVisibilityHandler();

  std::shared_ptr<INorvaneMilestonesItem> Item;
  QPointer<QCheckBox> CBPriopoint;
  std::vector<QPointer<QWidget>> CBPriopointList;
  QPointer<QCheckBox> CBTollgate;
  std::vector<QPointer<QWidget>> CBTollgateList;
  QPointer<QCheckBox> CBDeadline;
  std::vector<QPointer<QWidget>> CBDeadlineList;
};

// Adds the elements for Item's role: name, group, status sentence, description, then the start
// date; or the approval box and its authority; or the priority-point and deadline boxes and the
// deadline date.
void NorvaneMilestoneDialog_AddElements(TNorvaneMilestoneDialog& Dialog, const INorvaneDataStore& ModelStore,
                                        const std::shared_ptr<INorvaneMilestonesItem>& Item,
                                        const std::shared_ptr<INorvanePTNode>& ProjectNode, bool ReadOnly,
                                        const std::shared_ptr<INorvanePersonsItem>& User, bool FocusName);

// Nothing happens without a node or store, or for a deleted milestone.
void NorvaneMilestoneDialog_ShowEditDialog(const std::shared_ptr<INorvanePTMilestoneNode>& MilestoneNode,
                                           const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                           const std::shared_ptr<INorvanePersonsItem>& User, bool AllowDelete);

// ParentNode: the group the milestone goes into when it is a group of the project (may be null).
// CopyFrom: the milestone to copy (may be null); a copy in the same project is named "COPY_OF "
// and the old name, and is never approved. The new milestone is placed at (PosX, PosY), last in
// the priority list; OnNodeAdded sees the node the project gains.
void NorvaneMilestoneDialog_ShowCreateDialog(const std::shared_ptr<INorvanePTProjectNode>& ProjectNode,
                                             const std::shared_ptr<INorvanePTNode>& ParentNode,
                                             const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                             const std::shared_ptr<INorvanePersonsItem>& User,
                                             TNorvaneMilestoneType MilestoneType,
                                             const TNorvanePTOnAddNewCallback& OnNodeAdded, float PosX, float PosY,
                                             const std::shared_ptr<INorvaneMilestonesItem>& CopyFrom = nullptr);

}  // namespace quillon
