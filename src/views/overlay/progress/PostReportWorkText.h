#pragma once

// The line under an activity's information plot that says how much work was reported since its
// last status update. Shared by the activity-status page and the status-and-reports sub-frame.
// Thread-safe (reads the process-wide format settings).

#include <QString>

#include "core/DateTime.h"

namespace quillon {

// Hours (already in the caller's hours format) + " hours of work done since last update " + the
// update's short date. An activity never updated (ReportDate below 1) has no update to count from:
// its line ends after "hours of work done" instead of naming a date it does not have.
QString PostReportWorkText(const QString& Hours, TDateTime ReportDate);

}  // namespace quillon
