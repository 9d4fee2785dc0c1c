// The Project Reports page in the main window over the sample portfolio: Ctrl+7 opens the data
// page on it, with the tree of categories and projects and the list of every active project's
// latest report.

#include <QScrollArea>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <set>

#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/reports/INorvaneProjectReportItem.h"
#include "reports/TQuillon_DataPrjReportsPopulation.h"
#include "shell/support/SampleMainWindow.h"
#include "views/data/TQuillonDataFrame.h"
#include "views/data/TQuillonDataPrjReportsFrame.h"

namespace quillon::test {
namespace {

using PrjReportsInMainWindow = SampleMainWindowFixture;

TEST_F(PrjReportsInMainWindow, CtrlSevenOpensTheDataPageOnTheReportListOfActiveProjects)
{
  OpenWindow();
  ASSERT_TRUE(window);
  PressPageKey(*window, Qt::Key_7);
  TQuillonDataFrame* page = window->DataFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->ActiveTab(), DataFrameTabs_PrjReports);
  TQuillonDataPrjReportsFrame* reports = page->PrjReportsFrame();
  ASSERT_TRUE(reports->isVisible());
  ASSERT_NE(reports->Content(), nullptr);
  EXPECT_TRUE(reports->Content()->isVisible());
  ASSERT_NE(reports->ReportsPopulation(), nullptr);
  EXPECT_GT(reports->ProjectsTree()->model()->rowCount(), 0);
  EXPECT_EQ(reports->SelectedProject(), nullptr);

  // One header per active project with a report, each the project's latest.
  std::set<int32_t> active;
  for (const auto& project : window->Registry()->GetProjectsList())
    if (!project->GetIsDeleted() && project->GetPrjStatus() == PRJSTATUS_ACTIVE) active.insert(project->GetPrjID());
  std::set<int32_t> withReports;
  for (const auto& report : window->Registry()->GetProjectReportList())
    if (!report->GetIsDeleted() && active.count(report->GetPrjId()) != 0) withReports.insert(report->GetPrjId());
  std::set<int32_t> listed;
  int headers = 0;
  for (const auto& element : reports->ReportsPopulation()->Elements)
    if (element && element->IsHeader()) {
      ++headers;
      listed.insert(element->ReportItem->GetPrjId());
    }
  EXPECT_EQ(listed, withReports);
  EXPECT_EQ(headers, static_cast<int>(withReports.size()));
}

}  // namespace
}  // namespace quillon::test
