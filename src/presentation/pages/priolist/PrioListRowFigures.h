#pragma once

// The texts and work sums of a priority-list row, apart from its widget. Main thread (reads the
// tree and the rows).

#include <QString>

#include "core/DateTime.h"

namespace quillon {

class INorvaneMilestonesItem;
class INorvanePTNode;

// The deadline status of a milestone with a deadline, Today a whole day: "Late" when the deadline
// lies before today; else the probability of meeting it ("50 %") when it was computed (not -1);
// else "+2 d" when the expected date lies after the deadline (whole days, rounded down); else empty.
QString PrioListDeadlineStatusText(const INorvaneMilestonesItem& Milestone, TDateTime Today);

// Hours as the row shows them: no decimals, then " h".
QString PrioListHoursText(double Hours);

struct TPrioListWorkSums {
  float ScheduledForMilestone = 0;
  float PrjExpectedLeft = 0;
  float PrjWorkDone = 0;
};

// Adds the activities below Node (through nested groups only): every activity's reported work; the
// remaining work of open ones (not deleted, not completed) times its risk factor; and the remaining
// work, without factor, of open ones the scheduler takes and the milestone waits for.
void PrioListAddExpectedTimeForChildren(INorvanePTNode& Node, const INorvanePTNode& MilestoneNode, TPrioListWorkSums& Sums);

}  // namespace quillon
