#pragma once

// What the create/edit button of the Project Reports page offers for the project shown: a new
// report for today, the edit of today's report (the button holds its id), or nothing. Plain rules
// over registry rows, so the page and its tests share one table of cases. Main thread only.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "model/plan/TNorvaneProjectsTypes.h"

namespace quillon {

class INorvaneProjectsItem;
class INorvaneProjectReportItem;

struct TPrjReportsEditButtonState {
  bool Visible = false;
  QString Text;
  // The picture of the data page's button list: 3 for a new report, 2 for editing today's.
  int ImageIndex = 3;
  // The id of today's report that the button edits; 0 for a new report.
  int32_t Tag = 0;
};

// Whether a project in that status takes new reports from the page (planned, active, paused,
// done).
bool PrjReportsStatusTakesReports(TNorvaneProjectStatus Status);

// The project's report dated Today that is not deleted (the highest id when several), or null.
std::shared_ptr<INorvaneProjectReportItem> PrjReportsFindReportOfDay(
    const std::vector<std::shared_ptr<INorvaneProjectReportItem>>& Reports, int32_t PrjId, TDateTime Today);

// The button for Project (null: no single project shown). MayEdit: the user may edit the project's
// reports; Editing: a report is being edited.
TPrjReportsEditButtonState PrjReportsEditButtonFor(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                   const std::vector<std::shared_ptr<INorvaneProjectReportItem>>& Reports,
                                                   TDateTime Today, bool MayEdit, bool Editing);

}  // namespace quillon
