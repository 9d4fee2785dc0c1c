#pragma once

// What a data-management operation is about and which steps it runs, as the manage-data tab fills
// it and the operation dialog reads it, with the rules both share as plain functions. Pure; any
// thread.

#include <array>
#include <cstdint>
#include <vector>

#include "core/DateTime.h"

namespace quillon {

enum class TQuillonManageDataTargets : uint8_t { MDT_TIMEREPORTS = 0, MDT_PROJECT = 1, MDT_DELETEUSER = 2, MDT_DELETEPROJECT = 3 };
using enum TQuillonManageDataTargets;

enum class TQuillonManageDataMerge : uint8_t { MDM_NONE = 0, MDM_WEEK = 1, MDM_MONTH = 2 };
using enum TQuillonManageDataMerge;

// The steps, always run in this order, each only when selected.
enum class TQuillonManageDataSteps : uint8_t {
  MDS_RESPONSIBILITIES = 0,
  MDS_REASSIGNTIME = 1,
  MDS_MERGETIME = 2,
  MDS_DELETETIME = 3,
  MDS_DELETEOBJECT = 4,
};
using enum TQuillonManageDataSteps;
inline constexpr int kManageDataStepCount = 5;

struct TQuillonManageDataDefinition {
  TQuillonManageDataTargets Target = MDT_TIMEREPORTS;
  // Only time reports dated strictly before this day; 0: no date condition.
  TDateTime DateCond = 0;
  // PersonID; 0: all users. For MDT_DELETEUSER the person to delete.
  int32_t UserCond = 0;
  // PrjID; 0: all projects. For MDT_DELETEPROJECT the project to delete.
  int32_t PrjCond = 0;
  bool OpDelete = false;
  int32_t OpResponsibilities = 0;
  int32_t OpReassignTime = 0;
  TQuillonManageDataMerge OpMergeTime = MDM_NONE;
};

// The steps the definition selects, in the order the dialog lists them.
std::vector<TQuillonManageDataSteps> ManageDataSelectedSteps(const TQuillonManageDataDefinition& Definition);
// The same steps in running order. When one person's reports are reassigned and merged, the merge
// runs first, on that person's reports: after the reassignment they could no longer be told from
// the receiving person's own, whose daily entries and comments must stay as they are.
std::vector<TQuillonManageDataSteps> ManageDataRunningSteps(const TQuillonManageDataDefinition& Definition);
// "REASSIGN RESPONSIBILITIES", "REASSIGN TIME REPORTS", "MERGE TIME REPORTS", "DELETE TIME REPORTS",
// "DELETE".
const char* ManageDataStepCaption(TQuillonManageDataSteps Step);
// The message of a failed step; the delete step's depends on the target.
const char* ManageDataStepError(TQuillonManageDataSteps Step, TQuillonManageDataTargets Target);

// The last day (inclusive) the counts and the merge cover: the day before DateCond, so that a
// report dated on DateCond itself is neither counted, reassigned, merged nor deleted; without a
// date condition 0 (no bound) for the counts, and tomorrow for the merge.
TDateTime ManageDataCountToDate(TDateTime DateCond);
TDateTime ManageDataMergeToDate(TDateTime DateCond, TDateTime Today);
// The first day the merge covers: the Monday of the first report's week, or the first of its month.
TDateTime ManageDataMergeFromDate(TDateTime FirstUseDate, TQuillonManageDataMerge Merge);

// The check-box rules of the manage-data tab: the boxes of one section and what a click on one of
// them does to the others. The handler runs before the clicked box toggles.
enum class TManageDataBox : uint8_t {
  Reassign,        // "Anonymize by reassigning to"
  MergeWeeks,      // "Merge dates into Weeks"
  MergeMonths,     // "Merge dates into Months"
  Delete,          // "Delete" / "Delete all time reports"
  DeleteEverything,  // "Delete Everything" (project section)
  Responsibilities,  // "Reassign responsibilities to" (project section)
};
inline constexpr int kManageDataBoxCount = 6;
enum class TManageDataSection : uint8_t { TimeReports, ProjectData, DeleteUser };
using TManageDataBoxes = std::array<bool, kManageDataBoxCount>;
// The boxes after a click on Clicked in Section (Clicked toggled as well).
TManageDataBoxes ManageDataBoxClick(TManageDataSection Section, TManageDataBox Clicked, TManageDataBoxes Boxes);

// The merge a section's boxes ask for.
TQuillonManageDataMerge ManageDataMergeOf(bool Weeks, bool Months);

}  // namespace quillon
