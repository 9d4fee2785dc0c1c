// The Project Reports page in the main window over the sample portfolio: Ctrl+7 opens the data
// page on it, with the tree of categories and projects and the list of every active project's
// latest report. A report's export asks for its file in the user's documents folder.

#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "dialogs/support/ModalDialogDriver.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/reports/INorvaneProjectReportItem.h"
#include "reports/TQuillon_DataPrjReportsMilestones.h"
#include "reports/TQuillon_DataPrjReportsPopulation.h"
#include "core/Clock.h"
#include "core/DisplayDateText.h"
#include "shell/support/SampleMainWindow.h"
#include "views/data/TQuillonDataFrame.h"
#include "reports/TQuillon_DataPrjReportsHeader.h"
#include "views/data/TQuillonDataPrjReportsFrame.h"
#include "widgets/QuillonFilePlaces.h"
#include "widgets/TElidedLabel.h"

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

TEST_F(PrjReportsInMainWindow, TheExportAsksForTheFileInTheDocumentsFolder)
{
  OpenWindow();
  ASSERT_TRUE(window);
  PressPageKey(*window, Qt::Key_7);
  TQuillonDataPrjReportsFrame* reports = window->DataFrame()->PrjReportsFrame();
  ASSERT_NE(reports->ReportsPopulation(), nullptr);
  TQuillon_DataPrjReportsHeader* header = nullptr;
  for (const auto& element : reports->ReportsPopulation()->Elements)
    if (element && element->IsHeader() && header == nullptr)
      header = static_cast<TQuillon_DataPrjReportsHeader*>(element.data());
  ASSERT_NE(header, nullptr);
  auto* exportButton = header->findChild<QToolButton*>(QStringLiteral("ReportExport"));
  ASSERT_NE(exportButton, nullptr);

  const QString documents = QuillonDocumentsFolder();
  ASSERT_NE(QDir(documents).absolutePath(), QDir::currentPath()) << "the test runs outside the documents folder";
  QString folder;
  QString proposed;
  WhenModalShows<QFileDialog>([&](QFileDialog& Dialog) {
    folder = Dialog.directory().absolutePath();
    if (!Dialog.selectedFiles().isEmpty()) proposed = Dialog.selectedFiles().front();
    Dialog.reject();
  });
  QTest::mouseClick(exportButton, Qt::LeftButton);
  EXPECT_EQ(folder, QDir(documents).absolutePath());
  EXPECT_TRUE(proposed.startsWith(QDir(documents).absolutePath() + u'/')) << proposed.toStdString();
  EXPECT_TRUE(proposed.contains(QString::fromStdString(window->Registry()->GetProjectsItem(header->ReportItem->GetPrjId())->GetPrjName())))
      << proposed.toStdString();
}

// The report list at the window's least size as at a large one: every report's row lies inside the
// list with its export and edit buttons, nothing scrolls sideways, and a title with no room for
// all of it ends in an ellipsis with the whole title in its hint.
TEST_F(PrjReportsInMainWindow, EveryReportRowFitsTheListWithItsButtons)
{
  OpenWindow();
  ASSERT_TRUE(window);
  PressPageKey(*window, Qt::Key_7);
  TQuillonDataPrjReportsFrame* reports = window->DataFrame()->PrjReportsFrame();
  ASSERT_NE(reports->ReportsPopulation(), nullptr);
  auto* list = reports->findChild<QScrollArea*>(QStringLiteral("ReportsScrollBox"));
  ASSERT_NE(list, nullptr);
  for (const QSize size : {window->minimumSize(), QSize(1600, 1000)}) {
    const std::string when = std::to_string(size.width()) + " by " + std::to_string(size.height());
    window->resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == size; }, kSettleDeadlineMs)) << when;
    const auto cuts = [&] {
      std::string found;
      int headers = 0;
      if (list->horizontalScrollBar()->isVisible()) found += "the list scrolls sideways; ";
      const QRect view = list->viewport()->rect();
      for (const auto& element : reports->ReportsPopulation()->Elements) {
        if (!element || !element->IsHeader()) continue;
        ++headers;
        auto* header = static_cast<TQuillon_DataPrjReportsHeader*>(element.data());
        auto* title = header->findChild<TElidedLabel*>(QStringLiteral("ReportHeaderTitle"));
        const std::string name = title != nullptr ? title->text().toStdString() : "a report";
        for (const char* part : {"ReportHeaderTitle", "ReportExport", "ReportEdit"}) {
          auto* widget = header->findChild<QWidget*>(QLatin1String(part));
          if (widget == nullptr) {
            found += name + ": " + part + " is missing; ";
            continue;
          }
          const QRect at(widget->mapTo(list->viewport(), QPoint(0, 0)), widget->size());
          if (at.left() < view.left() || at.right() > view.right())
            found += name + ": " + part + " lies outside the list; ";
        }
        if (title != nullptr && title->ShownText() != title->text() &&
            (!title->ShownText().endsWith(QChar(0x2026)) || title->toolTip() != title->text()))
          found += name + ": cut without an ellipsis and its hint; ";
      }
      if (headers == 0) found += "no report listed; ";
      return found;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return cuts().empty(); }, kSettleDeadlineMs)) << when << ": " << cuts();
  }
}

// A report's Milestones element with dates beyond the plan's horizon: "not within the plan's
// horizon" gets room of its own instead of a date's 16-pixel cell, and every text of the row fits
// its box, on screen as in the pictures the ODT and HTML copies are made of.
struct THorizonCase {
  const char* Name;
  // Which of the first quartile, the median and the third quartile lie beyond the horizon.
  bool P25, P50, P75;
};

class MilestonesBeyondTheHorizon : public SampleMainWindowFixture,
                                   public ::testing::WithParamInterface<THorizonCase> {};

TEST_P(MilestonesBeyondTheHorizon, ShowTheHorizonWordsWholeAndEveryTextInItsBox)
{
  OpenWindow();
  ASSERT_TRUE(window);
  PressPageKey(*window, Qt::Key_7);
  TQuillonDataPrjReportsFrame* reports = window->DataFrame()->PrjReportsFrame();
  ASSERT_NE(reports->ReportsPopulation(), nullptr);
  TQuillon_DataPrjReportsMilestonePanel* panel = nullptr;
  std::shared_ptr<INorvaneProjectReportItem> report;
  for (const auto& element : reports->ReportsPopulation()->Elements)
    if (auto* milestones = qobject_cast<TQuillon_DataPrjReportsMilestones*>(element.data()))
      for (auto* candidate : milestones->MPanelList)
        if (panel == nullptr && !candidate->MilestoneData().MilestoneReached &&
            (milestones->ReportItem->GetPrjStatus() == int32_t(PRJSTATUS_ACTIVE) ||
             milestones->ReportItem->GetPrjStatus() == int32_t(PRJSTATUS_ONGOING))) {
          panel = candidate;
          report = milestones->ReportItem;
        }
  ASSERT_NE(panel, nullptr) << "a report lists an open milestone";
  TQuillon_DataPrjReportsMilestoneData data = panel->MilestoneData();
  data.IsConnectedToBeScheduled = true;
  data.Deadline = true;
  data.DeadlineDate = std::floor(Now()) + 30;
  data.DeadlineProbability = 0.4F;
  const TDateTime beyond = kDisplayDateBeyondHorizon + 100;
  const TDateTime day = std::floor(Now());
  data.DateDone_P25 = GetParam().P25 ? beyond : day + 20;
  data.DateDone_P50 = GetParam().P50 ? beyond : day + 40;
  data.DateDone_P75 = GetParam().P75 ? beyond : day + 60;
  data.ReachedDate = 0;
  panel->SetMilestoneData(data, report);
  panel->repaint();
  const QString horizon = QString::fromLatin1(kDisplayDateBeyondHorizonText);
  int horizonTexts = 0;
  for (const auto& text : panel->TextLayout()) {
    if (text.Text == horizon) ++horizonTexts;
    const QRect needed = QFontMetrics(panel->FontOf(text.Role))
                             .boundingRect(text.Box, int(text.Align | Qt::TextWordWrap), text.Text);
    EXPECT_LE(needed.width(), text.Box.width()) << text.Text.toStdString();
    EXPECT_LE(needed.height(), text.Box.height()) << text.Text.toStdString();
  }
  EXPECT_EQ(horizonTexts, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Quartiles, MilestonesBeyondTheHorizon,
    ::testing::Values(THorizonCase{"ThirdQuartile", false, false, true}, THorizonCase{"Median", false, true, true},
                      THorizonCase{"FirstQuartile", true, true, true}),
    [](const ::testing::TestParamInfo<THorizonCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon::test
