/*
 * Picks the icon of a tree row from the kind of its node and the state of the item behind it.
 * Projects and activities add their status number to the first icon of a run, while milestones and
 * external activities have helpers that weigh several flags and dates. Where a kind has a warning
 * icon, a scheduler error outranks its ordinary state. Nothing is stored, so icons that depend on
 * time follow the Now handed in.
 */
#include "views/tree/NorvaneTreeViewIcons.h"

#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {
namespace {

// Relies on consecutive enum values in the same order as the status: TVI_PROJECT_IDEA is 2, so a
// status of 2 gives 4, TVI_PROJECT_ACTIVE. By must stay within the run that begins at First.
TNorvane_TreeViewIcons IconAfter(TNorvane_TreeViewIcons First, int By) {
  return static_cast<TNorvane_TreeViewIcons>(static_cast<int>(First) + By);
}

// A milestone may carry several flags; the first that holds decides, startpoint before deadline
// before tollgate.
TNorvane_TreeViewIcons MilestoneIcon(const INorvaneMilestonesItem& Milestone, TDateTime Now) {
  const bool reached = Milestone.GetMilestoneReached();
  if (Milestone.GetStartpoint()) return reached ? TVI_STARTPOINT_PASSED : TVI_STARTPOINT_WAIT;
  if (Milestone.GetDeadline()) {
    // Tested before the date, so a deadline that was met does not turn late afterwards.
    if (reached) return TVI_DEADLINE_REACHED;
    // The deadline is a date at midnight: late from the start of the deadline day.
    return Now > Milestone.GetDeadlineDate() ? TVI_DEADLINE_LATE : TVI_DEADLINE;
  }
  if (Milestone.GetTollgate()) {
    const bool passed = Milestone.GetTollgatePassed();
    if (reached && passed) return TVI_TOLLGATE_REACHED;
    if (reached) return TVI_TOLLGATE_WAITOK;
    if (passed) return TVI_TOLLGATE_CHECKED;
    return TVI_TOLLGATE;
  }
  return reached ? TVI_MILESTONE_REACHED : TVI_MILESTONE;
}

// Readiness outranks the dates. A start date of 0 counts as not set: it is neither ahead of Now
// nor above 0, so the plain icon stays.
TNorvane_TreeViewIcons ExtActivityIcon(const INorvaneExtActivityItem& Ext, TDateTime Now) {
  TNorvane_TreeViewIcons icon = TVI_EXTACT;
  if (Ext.GetReady())
    icon = TVI_EXTACT_DONE;
  else if (Now < Ext.GetStartDate())
    icon = TVI_EXTACT;
  else if (Ext.GetStartDate() > 0)
    icon = TVI_EXTACT_STARTED;
  // Comes last so that an error replaces even the done icon.
  if (Ext.GetSchedulerError() != 0) icon = TVI_EXTACT_WARNING;
  return icon;
}

}  // namespace

TNorvane_TreeViewIcons NorvaneTreeViewIcons_IconForNode(const INorvanePTNode* Node, TDateTime Now) {
  if (Node == nullptr) return TVI_NONE;
  switch (Node->GetNodeType()) {
    case NPTNODE_CATEGORY: return TVI_CATEGORY;
    case NPTNODE_PROJECT: {
      // The casts in this switch are unchecked and rely on GetNodeType naming the node's real
      // class.
      const auto& project = static_cast<const INorvanePTProjectNode*>(Node)->GetProjectItem();
      if (!project) return TVI_NONE;
      if (project->GetSchedulerError() != 0) return TVI_PROJECT_WARNING;
      return IconAfter(TVI_PROJECT_IDEA, static_cast<int>(project->GetPrjStatus()));
    }
    case NPTNODE_ACTGROUP: {
      const auto& group = static_cast<const INorvanePTActGroupNode*>(Node)->GetActGroupItem();
      // A group without an item still gets the plain icon, unlike a project or an activity.
      return group && group->GetSchedulerError() != 0 ? TVI_GROUP_WARNING : TVI_GROUP;
    }
    case NPTNODE_ACT: {
      const auto& act = static_cast<const INorvanePTActNode*>(Node)->GetActItem();
      if (!act) return TVI_NONE;
      if (act->GetSchedulerError() != 0) return TVI_ACT_WARNING;
      return IconAfter(TVI_ACT_NORMAL, static_cast<int>(act->GetStatus()));
    }
    case NPTNODE_MILESTONE: {
      const auto& milestone = static_cast<const INorvanePTMilestoneNode*>(Node)->GetMilestoneItem();
      return milestone ? MilestoneIcon(*milestone, Now) : TVI_NONE;
    }
    case NPTNODE_EXTACT: {
      const auto& ext = static_cast<const INorvanePTExtActivityNode*>(Node)->GetExtActivityItem();
      return ext ? ExtActivityIcon(*ext, Now) : TVI_NONE;
    }
    case NPTNODE_DISCRISK: {
      const auto& risk = static_cast<const INorvanePTDiscRiskNode*>(Node)->GetDiscRiskItem();
      // The result counts only once the risk is resolved; a missing item is shown as an open risk.
      if (!risk || !risk->GetRiskResolved()) return TVI_DISCRISK;
      return risk->GetRiskResult() ? TVI_DISCRISK_FAILED : TVI_DISCRISK_RESOLVED;
    }
    case NPTNODE_PERSON: return TVI_PERSON;
    case NPTNODE_WORKTYPE: return TVI_WORKTYPE;
    default: return TVI_NONE;
  }
}

}  // namespace quillon
