// The sample portfolio's project reports carry their project's priorities, as a report made by the
// program does: the best and the worst of its open priority points. The presentation window's report
// overview lists them in that order and shows the range.

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "model/plan/INorvaneProjectsItem.h"
#include "model/reports/INorvaneProjectReportItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "presentation/overview/TPresentationMode_PrjReportOverview.h"
#include "presentation/overview/TPresentationMode_PrjReportOverviewHeaderElement.h"
#include "presentation/support/PresentationWindowFixture.h"
#include "presentation/window/TPresentationMode_Form.h"
#include "presentation/window/TPresentationView_Ctrl.h"
#include "reports/TQuillon_DataPrjReportsInfo.h"

namespace quillon::test {
namespace {

using SampleReportPriorities = PresentationWindowFixture;

TEST_F(SampleReportPriorities, AreTheProjectsOpenPriorityPointsAndShowInTheOverview) {
  const auto& registry = *sample->Station->Registry;
  const auto nameOf = [&](int32_t PrjId) {
    const auto project = registry.GetProjectsItem(PrjId);
    return project ? project->GetPrjName() : std::string();
  };
  int reports = 0;
  for (const auto& report : registry.GetProjectReportList()) {
    if (!report || report->GetIsDeleted()) continue;
    ++reports;
    if (nameOf(report->GetPrjId()) == "Sensor Platform 3.0") {
      // Its priority points are the portfolio's first two.
      EXPECT_EQ(report->GetPriority(), 1);
      EXPECT_EQ(report->GetPriorityLow(), 2);
    }
  }
  ASSERT_GT(reports, 0);

  Open(pvtPrjReports);
  TPresentationMode_PrjReportOverview& overview = *Ctrl().PrjReportOverview();
  ASSERT_FALSE(overview.PrjReportList().empty());
  EXPECT_EQ(nameOf(overview.PrjReportList().front()->GetPrjId()), "Sensor Platform 3.0");
  // The figures under the project's header give the range.
  QString project;
  QStringList shown;
  for (QWidget* row : overview.Rows()) {
    if (auto* header = qobject_cast<TPresentationMode_PrjReportOverviewHeaderElement*>(row)) project = header->ProjectNameText();
    if (auto* info = qobject_cast<TQuillon_DataPrjReportsInfo*>(row))
      if (project == QStringLiteral("Sensor Platform 3.0")) shown << info->lPrioVal->text();
  }
  EXPECT_EQ(shown, QStringList{QStringLiteral("1 ... 2")});
}

}  // namespace
}  // namespace quillon::test
