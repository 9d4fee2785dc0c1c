#pragma once

// The scheduling error report: plain-text lines that tell the user what the last
// scheduler run could not schedule and why, from the SchedulerError values on the rows (set by the
// scheduler, summed by UpdateSchedulerErrorSums). Only appends lines; the caller clears and shows.
//
// Numbers and dates use the process-wide format settings (FormatSettings.h): a percentage is the
// error x 100 with no decimals ("35" for 0.35), a date the short date format.
//
// Main thread, while no scheduler run writes the error values.

#include <string>
#include <vector>

#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

// Node nullptr: the whole plan (persons, external activities, affected projects, the closing tip).
// Otherwise the lines of the node's kind: a project's, group's, activity's, milestone's or external
// activity's own dialog passes SubjectFlag true and no filter; the procedure passes false (and,
// below a milestone, that milestone as MilestoneFilter, so that only the activities the milestone
// waits for are listed) to the nodes it lists. A person the registry does not know (an activity's
// DeveloperId naming no row) is written with empty initials.
void GetSchedulerErrorReport(const INorvanePTNode* Node, std::vector<std::string>& Lines, INorvaneModelStore& ModelStore,
                             bool SubjectFlag, const INorvanePTMilestoneNode* MilestoneFilter);

}  // namespace quillon
