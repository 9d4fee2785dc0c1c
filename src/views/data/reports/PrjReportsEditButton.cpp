/*
 * Decides what the report button shows from the project's status, its reports and the user's
 * rights. The status is checked first, then today's report is looked up, and its presence chooses
 * between editing and creating. Nothing is stored between calls.
 */
#include "views/data/reports/PrjReportsEditButton.h"

#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "model/reports/INorvaneProjectReportItem.h"

namespace quillon {

bool PrjReportsStatusTakesReports(TNorvaneProjectStatus Status)
{
  return Status == PRJSTATUS_PLANNED || Status == PRJSTATUS_ACTIVE || Status == PRJSTATUS_PAUSED || Status == PRJSTATUS_DONE;
}

std::shared_ptr<INorvaneProjectReportItem> PrjReportsFindReportOfDay(
    const std::vector<std::shared_ptr<INorvaneProjectReportItem>>& Reports, int32_t PrjId, TDateTime Today)
{
  std::shared_ptr<INorvaneProjectReportItem> found;
  for (const auto& report : Reports) {
    if (!report || report->GetIsDeleted() || report->GetPrjId() != PrjId) continue;
    if (DateOf(report->GetReportDate()) != DateOf(Today)) continue;
    // The highest id wins whatever the list order: ids 4, 9, 6 end with 9.
    if (!found || report->GetPrjRepId() > found->GetPrjRepId()) found = report;
  }
  return found;
}

TPrjReportsEditButtonState PrjReportsEditButtonFor(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                   const std::vector<std::shared_ptr<INorvaneProjectReportItem>>& Reports,
                                                   TDateTime Today, bool MayEdit, bool Editing)
{
  TPrjReportsEditButtonState state;
  // The default state is hidden, with no text and Tag 0.
  if (!Project || !PrjReportsStatusTakesReports(Project->GetPrjStatus())) return state;
  const QString name = QString::fromStdString(Project->GetPrjName());
  if (const auto today = PrjReportsFindReportOfDay(Reports, Project->GetPrjID(), Today)) {
    state.Text = QStringLiteral("Edit Report for ") + name;
    state.ImageIndex = 2;
    state.Tag = today->GetPrjRepId();
  } else {
    state.Text = QStringLiteral("New Report for ") + name;
    state.ImageIndex = 3;
    state.Tag = 0;
  }
  // Text, picture and Tag are filled in even when the button stays hidden, so Visible must be
  // checked separately.
  state.Visible = MayEdit && !Editing;
  return state;
}

}  // namespace quillon
