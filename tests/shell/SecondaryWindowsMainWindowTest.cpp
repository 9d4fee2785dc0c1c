// The windows the pages open of their own (a diagram of the Explore grid, a project report's chart,
// the entries behind a grid cell) close with the main window, and the program's event loop then
// returns: nothing keeps the program running without its main window.

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/settings/NorvaneSystemConfig.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/reports/INorvaneProjectReportElementItem.h"
#include "model/reports/INorvaneProjectReportItem.h"
#include "reports/TQuillon_DataPrjReportsCharts.h"
#include "shell/support/SampleMainWindow.h"
#include "views/data/TQuillonDataExploreFrame.h"
#include "views/data/TQuillonDataFrame.h"
#include "views/data/TQuillonDataPrjReportsFrame.h"
#include "views/data/TQuillonExploreReportedWorkGridFrame.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "widgets/charts/TQuillonDataChartFrame.h"

namespace quillon::test {
namespace {

// The Explore grid of every project by every person since 2000, shown.
TQuillonDataExploreFrame* OpenExplore(TQuillonMainForm& Window)
{
  PressPageKey(Window, Qt::Key_7);
  TQuillonDataFrame* page = Window.DataFrame();
  if (page == nullptr) return nullptr;
  page->ShowTab(DataFrameTabs_Explore);
  TQuillonDataExploreFrame* explore = page->ExploreFrame();
  explore->SetDates(EncodeDate(2000, 1, 1), GetToday());
  for (TQuillon_ProjectTreeViewItem* row : explore->TreeCtrl(TExploreSide::Rows)->ReferenceArray())
    if (row->NodeType() == NPTNODE_PROJECT) explore->CheckNode(TExploreSide::Rows, NPTNODE_PROJECT, row->Node()->GetNodeId(), true);
  for (TQuillon_ProjectTreeViewItem* row : explore->TreeCtrl(TExploreSide::Columns)->ReferenceArray())
    if (row->NodeType() == NPTNODE_PERSON) explore->CheckNode(TExploreSide::Columns, NPTNODE_PERSON, row->Node()->GetNodeId(), true);
  return explore;
}

QWidget* OpenDiagram(TQuillonMainForm& Window)
{
  TQuillonDataExploreFrame* explore = OpenExplore(Window);
  TQuillonDataChartFrame* chart = explore != nullptr ? explore->OpenChart(TExploreChart::MatrixBar) : nullptr;
  return chart != nullptr ? chart->window() : nullptr;
}

QWidget* OpenCellEntries(TQuillonMainForm& Window)
{
  TQuillonDataExploreFrame* explore = OpenExplore(Window);
  if (explore == nullptr) return nullptr;
  const TNorvaneDataMatrix* matrix = explore->DataMatrix();
  for (size_t r = 0; r < matrix->RowCond().size(); ++r)
    for (size_t c = 0; c < matrix->ColCond().size(); ++c)
      if (matrix->Value(c, r) > 0) {
        TQuillonExploreReportedWorkGridFrame* details = explore->OpenCellDetails(static_cast<int>(r), static_cast<int>(c) + 1);
        return details != nullptr ? details->window() : nullptr;
      }
  return nullptr;
}

QWidget* OpenReportChart(TQuillonMainForm& Window)
{
  PressPageKey(Window, Qt::Key_7);
  TQuillonDataFrame* page = Window.DataFrame();
  if (page == nullptr) return nullptr;
  std::shared_ptr<INorvaneProjectReportElementItem> progress;
  for (const auto& element : Window.Registry()->GetProjectReportElementList())
    if (element != nullptr && !element->GetIsDeleted() && element->GetElementType() == 3) progress = element;
  if (progress == nullptr) return nullptr;
  // The chart element as the report list shows it, inside the main window.
  auto* part = new TQuillon_DataPrjReportsProgress(page->PrjReportsFrame(), progress,
                                                   Window.Registry()->GetProjectReportItem(progress->GetPrjRepId()),
                                                   nullptr, nullptr);
  return part->OpenInWindow();
}

struct TSecondaryWindowCase {
  const char* Name;
  std::function<QWidget*(TQuillonMainForm&)> Open;
};

class SecondaryWindowsInMainWindow : public SampleMainWindowFixture,
                                     public ::testing::WithParamInterface<TSecondaryWindowCase> {};

TEST_P(SecondaryWindowsInMainWindow, CloseWithTheMainWindowAndTheProgramEnds)
{
  OpenWindow();
  ASSERT_TRUE(window);
  const QPointer<QWidget> secondary = GetParam().Open(*window);
  ASSERT_FALSE(secondary.isNull()) << "the window did not open";
  ASSERT_TRUE(secondary->isWindow());
  ASSERT_TRUE(secondary->isVisible());

  // The program's loop: the user closes the main window; the loop must return by itself. Should it
  // not, the guard ends it with a code of its own after a minute.
  QTimer::singleShot(0, window.get(), [this] { window->close(); });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, qApp, [] { QApplication::exit(99); });
  guard.start(60000);
  const int result = QApplication::exec();
  guard.stop();
  EXPECT_EQ(result, 0) << "the program went on without its main window";
  EXPECT_TRUE(secondary.isNull() || !secondary->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, SecondaryWindowsInMainWindow,
                         ::testing::Values(TSecondaryWindowCase{"ExploreDiagram", OpenDiagram},
                                           TSecondaryWindowCase{"ProjectReportChart", OpenReportChart},
                                           TSecondaryWindowCase{"CellEntries", OpenCellEntries}),
                         [](const ::testing::TestParamInfo<TSecondaryWindowCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace quillon::test
