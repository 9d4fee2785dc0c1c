/*
 * Turns the filled-in choices of a data-management operation into an ordered list of steps, the
 * caption and error text of each step, and the date range the work covers. The selected steps are
 * collected first, and the running order is derived from that list, so the two hold the same steps
 * and can differ only in order. The check-box rules work on plain arrays of flags, which lets a
 * caller apply them without a widget. Nothing here keeps state between calls.
 */
#include "settings/managedata/TQuillonManageDataDefinition.h"

#include <algorithm>

namespace quillon {

std::vector<TQuillonManageDataSteps> ManageDataSelectedSteps(const TQuillonManageDataDefinition& D) {
  std::vector<TQuillonManageDataSteps> steps;
  if (D.OpResponsibilities > 0) steps.push_back(MDS_RESPONSIBILITIES);
  if (D.OpReassignTime > 0) steps.push_back(MDS_REASSIGNTIME);
  if (D.OpMergeTime != MDM_NONE) steps.push_back(MDS_MERGETIME);
  if (D.OpDelete) steps.push_back(MDS_DELETETIME);
  // Follows from the target alone, not from OpDelete, which concerns time reports.
  if (D.Target == MDT_DELETEUSER || D.Target == MDT_DELETEPROJECT) steps.push_back(MDS_DELETEOBJECT);
  return steps;
}

std::vector<TQuillonManageDataSteps> ManageDataRunningSteps(const TQuillonManageDataDefinition& D) {
  std::vector<TQuillonManageDataSteps> steps = ManageDataSelectedSteps(D);
  // Repeats the conditions under which both steps were selected, so the two searches below cannot
  // return end(). With responsibilities selected too, the order becomes responsibilities, merge,
  // reassign.
  if (D.UserCond > 0 && D.OpReassignTime > 0 && D.OpMergeTime != MDM_NONE) {
    const auto reassign = std::find(steps.begin(), steps.end(), MDS_REASSIGNTIME);
    const auto merge = std::find(steps.begin(), steps.end(), MDS_MERGETIME);
    std::iter_swap(reassign, merge);
  }
  return steps;
}

const char* ManageDataStepCaption(TQuillonManageDataSteps Step) {
  switch (Step) {
    case MDS_RESPONSIBILITIES: return "REASSIGN RESPONSIBILITIES";
    case MDS_REASSIGNTIME: return "REASSIGN TIME REPORTS";
    case MDS_MERGETIME: return "MERGE TIME REPORTS";
    case MDS_DELETETIME: return "DELETE TIME REPORTS";
    case MDS_DELETEOBJECT: return "DELETE";
  }
  return "";
}

const char* ManageDataStepError(TQuillonManageDataSteps Step, TQuillonManageDataTargets Target) {
  switch (Step) {
    case MDS_RESPONSIBILITIES: return "Error: Reassign responsibilities failed.";
    case MDS_REASSIGNTIME: return "Error: Reassign time reports failed.";
    case MDS_MERGETIME: return "Error: Merge work report entries failed.";
    case MDS_DELETETIME: return "Error: Delete time reports failed.";
    case MDS_DELETEOBJECT:
      return Target == MDT_DELETEPROJECT ? "Error: Delete project failed." : "Error: Delete user failed.";
  }
  return "";
}

// A DateCond of 1 January 2024 gives 31 December 2023.
TDateTime ManageDataCountToDate(TDateTime DateCond) { return DateCond > 0 ? IncDay(DateOf(DateCond), -1) : 0; }

TDateTime ManageDataMergeToDate(TDateTime DateCond, TDateTime Today) {
  return DateCond > 0 ? IncDay(DateOf(DateCond), -1) : IncDay(Today, 1);
}

TDateTime ManageDataMergeFromDate(TDateTime FirstUseDate, TQuillonManageDataMerge Merge) {
  // Without a first report there is no start day; 0 is passed on.
  if (FirstUseDate <= 0) return 0;
  // A first report on Wednesday 15 May 2024 gives Monday 13 May for weeks and 1 May for months.
  return Merge == MDM_WEEK ? StartOfWeek(DateOf(FirstUseDate), Weekday::Monday) : StartOfMonth(DateOf(FirstUseDate));
}

TQuillonManageDataMerge ManageDataMergeOf(bool Weeks, bool Months) {
  if (Weeks) return MDM_WEEK;
  if (Months) return MDM_MONTH;
  return MDM_NONE;
}

TManageDataBoxes ManageDataBoxClick(TManageDataSection Section, TManageDataBox Clicked, TManageDataBoxes B) {
  using enum TManageDataBox;
  auto at = [&B](TManageDataBox Box) -> bool& { return B[static_cast<size_t>(Box)]; };
  // Taken before the switch, because some cases derive other boxes from it.
  const bool newState = !at(Clicked);
  switch (Section) {
    case TManageDataSection::TimeReports:
      switch (Clicked) {
        case Reassign: at(Delete) = false; break;
        case MergeWeeks: at(MergeMonths) = at(Delete) = false; break;
        case MergeMonths: at(MergeWeeks) = at(Delete) = false; break;
        case Delete: at(Reassign) = at(MergeWeeks) = at(MergeMonths) = false; break;
        default: break;
      }
      break;
    case TManageDataSection::ProjectData:
      switch (Clicked) {
        case DeleteEverything:
          at(Reassign) = at(MergeWeeks) = at(MergeMonths) = at(Delete) = at(Responsibilities) = false;
          break;
        case Responsibilities: at(DeleteEverything) = false; break;
        case Reassign: at(DeleteEverything) = at(Delete) = false; break;
        case MergeWeeks: at(MergeMonths) = at(DeleteEverything) = at(Delete) = false; break;
        case MergeMonths: at(MergeWeeks) = at(DeleteEverything) = at(Delete) = false; break;
        case Delete: at(MergeWeeks) = at(MergeMonths) = at(DeleteEverything) = at(Reassign) = false; break;
      }
      break;
    case TManageDataSection::DeleteUser:
      switch (Clicked) {
        case Reassign:
          // Here reassigning and deleting are alternatives: unticking Reassign ticks Delete, and
          // deleted reports need no merge, so both merge boxes are cleared.
          at(Delete) = !newState;
          if (at(Delete)) at(MergeWeeks) = at(MergeMonths) = false;
          break;
        case MergeWeeks: at(Delete) = at(MergeMonths) = false; break;
        case MergeMonths: at(Delete) = at(MergeWeeks) = false; break;
        case Delete:
          // The mirror case: with Reassign and MergeMonths ticked, a click on Delete leaves Delete
          // alone ticked; a second click brings Reassign back, but not the merge.
          at(Reassign) = !newState;
          at(MergeWeeks) = at(MergeMonths) = false;
          break;
        default: break;
      }
      break;
  }
  at(Clicked) = newState;
  return B;
}

}  // namespace quillon
