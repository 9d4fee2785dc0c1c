#pragma once

// The follow-up page's "Reports and Updates" tab: the status-and-reports frame of the progress views,
// behind the data page's hooks. The shell hands these hooks to the page.
//
// Main thread only.

#include "views/data/TQuillonDataPageServices.h"
#include "views/overlay/progress/TQuillon_ReportActStatusListTypes.h"

namespace quillon {

TDataStatusAndReportsHooks DataStatusAndReportsSubFrameHooks();

// The project states whose bits the tree's status filter sets (bit n: the state of ordinal n).
TQuillon_ProjectStateFilter DataProjectStateFilter(const TQuillon_ProjectTreeViewFilterCondition& Filter);

}  // namespace quillon
