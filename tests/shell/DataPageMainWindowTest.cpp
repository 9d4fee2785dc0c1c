// The data page in the main window over the sample portfolio: Ctrl+7 opens it on Project Reports
// (its report list, no presentation button without a presentation window), the Explore grid of
// projects by people equals the registry's own sums, a cell's entries add up to the cell, a reload
// completes, and Ctrl+S runs the scheduler to its end twice, replacing the planned work each time
// rather than doubling it.

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>
#include <QSplitter>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/GlobalStates.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/work/TNorvaneFutureData.h"
#include "model/work/TNorvaneReportedData.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "shell/support/SampleMainWindow.h"
#include "views/data/TQuillonDataExploreFrame.h"
#include "views/data/TQuillonDataFollowUpFrame.h"
#include "views/overlay/progress/TQuillonDataStatusAndReportsSubFrame.h"
#include "views/data/TQuillonDataFrame.h"
#include "views/data/TQuillonDataPageController.h"
#include "views/data/TQuillonDataPrjReportsFrame.h"
#include "views/data/TQuillonExploreHint.h"
#include "views/data/TQuillonExploreReportedWorkGridFrame.h"
#include "widgets/TQuillon_IconToolBar.h"
#include "views/tree/TQuillon_ProjectTreeModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"

namespace quillon::test {
namespace {

using DataPageInMainWindow = SampleMainWindowFixture;

// Ctrl+7, and the data page settled.
TQuillonDataFrame* OpenDataPage(TQuillonMainForm& Window)
{
  PressPageKey(Window, Qt::Key_7);
  return Window.DataFrame();
}

TEST_F(DataPageInMainWindow, OpensOnProjectReportsAndExploreAddsUpAsTheRegistryDoes)
{
  OpenWindow();
  ASSERT_TRUE(window);
  TQuillonDataFrame* page = OpenDataPage(*window);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(page->ActiveTab(), DataFrameTabs_PrjReports);
  EXPECT_TRUE(page->PrjReportsFrame()->isVisible());
  EXPECT_NE(page->PrjReportsFrame()->Content(), nullptr);
  EXPECT_TRUE(page->PresentationButton()->isVisible()) << "the main window hands the page the presentation window";
  EXPECT_EQ(page->GetTopic(), QStringLiteral("DataProjectReports"));

  page->ShowTab(DataFrameTabs_FollowUp);
  EXPECT_EQ(page->GetTopic(), QStringLiteral("DataFollowUpUpdates"));
  // Its "Reports and Updates" tab is the progress views' status-and-reports frame.
  auto* status = page->FollowUpFrame()->findChild<TQuillonDataStatusAndReportsSubFrame*>();
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isVisible());
  EXPECT_EQ(status->ShownNode(), window->ProjectTree()) << "with nothing selected it shows every project";
  page->FollowUpFrame()->ShowTab(1);
  EXPECT_EQ(page->GetTopic(), QStringLiteral("DataFollowUpTimeLine"));
  page->FollowUpFrame()->ShowTab(2);
  EXPECT_EQ(page->GetTopic(), QStringLiteral("DataFollowUpPlots"));

  page->ShowTab(DataFrameTabs_Explore);
  EXPECT_EQ(page->GetTopic(), QStringLiteral("DataExplore"));
  TQuillonDataExploreFrame* explore = page->ExploreFrame();
  ASSERT_TRUE(explore->isVisible());
  const TDateTime from = EncodeDate(2000, 1, 1);
  const TDateTime today = GetToday();
  explore->SetDates(from, today);
  // Every project of the rows tree, every person of the columns tree.
  int projects = 0;
  for (TQuillon_ProjectTreeViewItem* row : explore->TreeCtrl(TExploreSide::Rows)->ReferenceArray())
    if (row->NodeType() == NPTNODE_PROJECT && explore->CheckNode(TExploreSide::Rows, NPTNODE_PROJECT, row->Node()->GetNodeId(), true))
      ++projects;
  int people = 0;
  for (TQuillon_ProjectTreeViewItem* row : explore->TreeCtrl(TExploreSide::Columns)->ReferenceArray())
    if (row->NodeType() == NPTNODE_PERSON && explore->CheckNode(TExploreSide::Columns, NPTNODE_PERSON, row->Node()->GetNodeId(), true))
      ++people;
  ASSERT_GT(projects, 0);
  ASSERT_GT(people, 0);
  const TNorvaneDataMatrix* matrix = explore->DataMatrix();
  ASSERT_EQ(matrix->RowCond().size(), static_cast<size_t>(projects));
  ASSERT_EQ(matrix->ColCond().size(), static_cast<size_t>(people));
  EXPECT_EQ(explore->Grid()->model()->rowCount(), projects);
  EXPECT_EQ(explore->Grid()->model()->columnCount(), people + 1);

  const auto reported = window->Registry()->GetReportedData();
  double total = 0;
  int checkedRow = -1;
  int checkedCol = -1;
  for (size_t r = 0; r < matrix->RowCond().size(); ++r) {
    for (size_t c = 0; c < matrix->ColCond().size(); ++c) {
      const int32_t prjId = matrix->RowCond()[r].Projects.front();
      const int32_t personId = matrix->ColCond()[c].Devs.front();
      const double expected = reported->GetWorkSum(personId, prjId, 0, 0, 0, from, today, BILLABLE_DONTCARE, true);
      EXPECT_NEAR(matrix->Value(c, r), expected, 0.01 + expected * 1e-5) << "project " << prjId << ", person " << personId;
      total += expected;
      if (expected > 0 && checkedRow < 0) {
        checkedRow = static_cast<int>(r);
        checkedCol = static_cast<int>(c);
      }
    }
  }
  ASSERT_GT(total, 0) << "the sample has reported work";

  // The entries behind a cell add up to it.
  TQuillonExploreReportedWorkGridFrame* details = explore->OpenCellDetails(checkedRow, checkedCol + 1);
  ASSERT_NE(details, nullptr);
  double sum = 0;
  for (const auto& entry : details->DataReferenceArray) sum += entry.Work;
  EXPECT_NEAR(sum, matrix->Value(static_cast<size_t>(checkedCol), static_cast<size_t>(checkedRow)), 0.01);
  EXPECT_TRUE(details->lTitle->text().startsWith(QStringLiteral("Time Reports: ")));
  details->window()->close();

  // The copy lists a header and one line per project.
  EXPECT_EQ(explore->GridText().split(QLatin1Char('\n')).size(), projects + 1);

  // Ctrl+R: a reload runs to its end and the page shows Explore again.
  page->HandleShortCut(QStringLiteral("Ctrl+R"));
  EXPECT_TRUE(page->IsReloading());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsReloading(); }, 60000));
  EXPECT_TRUE(explore->isVisible());
}

TEST_F(DataPageInMainWindow, CtrlSReplacesThePlannedWorkInsteadOfAddingToIt)
{
  OpenWindow();
  ASSERT_TRUE(window);
  TQuillonDataFrame* page = OpenDataPage(*window);
  ASSERT_NE(page, nullptr);
  TQuillonDataPageController* controller = page->Controller();
  const auto future = window->Registry()->GetFutureData();
  std::vector<size_t> counts;
  for (int run = 1; run <= 2; ++run) {
    page->HandleShortCut(QStringLiteral("Ctrl+S"));
    EXPECT_EQ(controller->RunsStarted(), run);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->LastProgress() == kDataRunComplete; }, 240000));
    ASSERT_TRUE(future->WaitForQueuedWrites(60000));
    std::vector<TNorvaneExtendedTimeEntryReference> rows;
    ASSERT_TRUE(future->GetExtendedReferenceArray(0, rows));
    counts.push_back(rows.size());
  }
  EXPECT_EQ(controller->StoresQueued(), 2);
  ASSERT_EQ(counts.size(), 2U);
  EXPECT_GT(counts[0], 0U);
  EXPECT_EQ(counts[1], counts[0]) << "the second run replaced the first run's rows";
  EXPECT_FALSE(window->SchedulerInstance()->GetBGJobActive());
}

}  // namespace
}  // namespace quillon::test

namespace quillon::test {
namespace {

// Explore's controls over the sample: the partner property, the extra rows crossing sides when rows
// and columns switch, sum cells opening nothing, and the copy of a two-by-two table.
TEST_F(DataPageInMainWindow, ExploreSwitchesSidesAndCopiesATwoByTwoTableAsThreeLines)
{
  OpenWindow();
  ASSERT_TRUE(window);
  TQuillonDataFrame* page = OpenDataPage(*window);
  ASSERT_NE(page, nullptr);
  page->ShowTab(DataFrameTabs_Explore);
  TQuillonDataExploreFrame* explore = page->ExploreFrame();
  explore->SetDates(EncodeDate(2000, 1, 1), GetToday());

  // Require PLANNED, then exclude it: the require box is unchecked; billable leaves both alone.
  explore->SetGlobalProperty(NDMGR_PLANNED, true);
  explore->SetGlobalProperty(NDMGR_PLANNED_NO, true);
  EXPECT_FALSE(explore->GlobalProperty(NDMGR_PLANNED));
  EXPECT_TRUE(explore->GlobalProperty(NDMGR_PLANNED_NO));
  explore->SetGlobalProperty(NDMGR_BILLABLE, true);
  EXPECT_TRUE(explore->GlobalProperty(NDMGR_PLANNED_NO));
  explore->SetGlobalProperty(NDMGR_BILLABLE, false);
  explore->SetGlobalProperty(NDMGR_PLANNED_NO, false);

  // Two people as columns, "SUM" and "TOTAL reported" as rows: a 2 by 2 table.
  int people = 0;
  for (TQuillon_ProjectTreeViewItem* row : explore->TreeCtrl(TExploreSide::Columns)->ReferenceArray())
    if (people < 2 && row->NodeType() == NPTNODE_PERSON &&
        explore->CheckNode(TExploreSide::Columns, NPTNODE_PERSON, row->Node()->GetNodeId(), true))
      ++people;
  explore->SetExtraRow(TExploreSide::Rows, DEERT_TOTALHISTORY, true);
  explore->SetExtraRow(TExploreSide::Rows, DEERT_SUM, true);
  const TNorvaneDataMatrix* matrix = explore->DataMatrix();
  ASSERT_EQ(matrix->RowNames(), (std::vector<std::string>{"SUM", "TOTAL reported"}));
  const QStringList lines = explore->GridText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith(QLatin1Char('\t')));
  EXPECT_EQ(lines[0].count(QLatin1Char('\t')), 2);
  EXPECT_EQ(explore->OpenCellDetails(0, 1), nullptr) << "a SUM row opens nothing";
  EXPECT_EQ(explore->OpenCellDetails(1, 0), nullptr) << "the name column opens nothing";

  // Switching: the people become rows, "SUM" becomes the column sum.
  explore->SwitchRowsAndColumns();
  EXPECT_EQ(explore->ConditionType(TExploreSide::Rows), DECT_DEVELOPER);
  EXPECT_EQ(explore->ConditionType(TExploreSide::Columns), DECT_PROJECTTREE);
  ASSERT_EQ(matrix->RowNames().size(), 2U);
  ASSERT_EQ(matrix->ColumnNames(), (std::vector<std::string>{"SUM", "TOTAL reported"}));
  EXPECT_EQ(matrix->ColCond()[0].Special, NDMS_SUM_COL);
  // The sum column to the left of everything sums nothing.
  EXPECT_FLOAT_EQ(matrix->Value(0, 0), 0);

  // Shift and a right click on a person (now a row) unchecks it and its siblings: no rows are left
  // but the extra ones.
  QTreeView* rows = explore->Tree(TExploreSide::Rows);
  const QModelIndex first = rows->model()->index(0, 0);
  ASSERT_TRUE(first.isValid());
  QTest::mouseClick(rows->viewport(), Qt::RightButton, Qt::ShiftModifier, rows->visualRect(first).center());
  EXPECT_EQ(matrix->RowNames().size(), 1U) << "only TOTAL in time period remains";

  // Cost instead of hours recomputes at once.
  const float hours = matrix->Value(1, 0);
  explore->SetShowAsCost(true);
  EXPECT_TRUE(matrix->ShowAsCost);
  if (hours > 0) {
    EXPECT_NE(matrix->Value(1, 0), hours);
  }
}

}  // namespace
}  // namespace quillon::test

namespace quillon::test {
namespace {

// A reload that comes while Explore computes its table in the background is not lost: the entries
// are read again once the run has ended, and the grid then counts the entry reported meanwhile.
TEST_F(DataPageInMainWindow, ExploreReadsTheEntriesAgainAfterABackgroundRunThatAReloadMet)
{
  OpenWindow();
  ASSERT_TRUE(window);
  // The sample's entries, and 1500 more, enough for a table computed in the background.
  const auto reported = window->Registry()->GetReportedData();
  {
    std::vector<TNorvaneExtendedTimeEntryReference> existing;
    ASSERT_TRUE(reported->GetExtendedReferenceArray(0, 0, 0, 0, existing, EncodeDate(2000, 1, 1), GetToday(), false));
    ASSERT_FALSE(existing.empty());
    auto list = reported->GetNewEntryList();
    for (int i = 0; i < 1500; ++i) {
      const auto& model = existing[static_cast<size_t>(i) % existing.size()];
      auto entry = reported->GetNewEntry(model.PersonId, model.ActId, model.WorkTypeId, IncDay(DateOf(GetToday()), -(i % 300)));
      entry->SetPrjId(model.PrjId);
      entry->SetTime(0.25F);
      entry->SetComitted(true);
      list->push_back(entry);
    }
    ASSERT_TRUE(reported->SaveEntries(list, nullptr));
  }
  TQuillonDataFrame* page = OpenDataPage(*window);
  ASSERT_NE(page, nullptr);
  page->ShowTab(DataFrameTabs_Explore);
  TQuillonDataExploreFrame* explore = page->ExploreFrame();
  explore->SetDates(EncodeDate(2000, 1, 1), GetToday());
  const TNorvaneDataMatrix* matrix = explore->DataMatrix();
  float percent = 0;
  // Every project item by every person: the sample's table is large enough for the background.
  for (TQuillon_ProjectTreeViewItem* row : explore->TreeCtrl(TExploreSide::Columns)->ReferenceArray())
    if (row->NodeType() == NPTNODE_PERSON) explore->CheckNode(TExploreSide::Columns, NPTNODE_PERSON, row->Node()->GetNodeId(), true);
  for (TQuillon_ProjectTreeViewItem* row : explore->TreeCtrl(TExploreSide::Rows)->ReferenceArray())
    if (row->Node() != nullptr) explore->CheckNode(TExploreSide::Rows, row->NodeType(), row->Node()->GetNodeId(), true);
  ASSERT_TRUE(matrix->IsAsyncMatrixCalcInProgress(percent))
      << matrix->TimeDataReferenceArray().size() + matrix->FutureDataReferenceArray().size() << " entries, "
      << matrix->RowCond().size() << " rows, " << matrix->ColCond().size() << " columns";

  // One more committed entry, like one another workstation reported and a reload brings.
  const TNorvaneExtendedTimeEntryReference model = matrix->TimeDataReferenceArray().front();
  const size_t before = matrix->TimeDataReferenceArray().size();
  auto list = reported->GetNewEntryList();
  auto entry = reported->GetNewEntry(model.PersonId, model.ActId, model.WorkTypeId, GetToday());
  entry->SetPrjId(model.PrjId);
  entry->SetTime(1.25F);
  entry->SetComitted(true);
  list->push_back(entry);
  ASSERT_TRUE(reported->SaveEntries(list, nullptr));

  page->ShowTab(DataFrameTabs_Explore);  // showing Explore asks for a reload
  EXPECT_TRUE(explore->ReloadRequiredFlag) << "the reload waits for the run";
  EXPECT_EQ(matrix->TimeDataReferenceArray().size(), before);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !matrix->IsAsyncMatrixCalcInProgress(percent) && !explore->ReloadRequiredFlag; },
                              60000));
  EXPECT_EQ(matrix->TimeDataReferenceArray().size(), before + 1);
}

}  // namespace
}  // namespace quillon::test

namespace quillon::test {
namespace {

// The extra-row panels grow with "Show more" (up to 250 pixels, as far as the side has room) and
// shrink back with "Show less"; a person change keeps the rows tree's selected item selected.
TEST_F(DataPageInMainWindow, ExploreExtraRowsShowMoreOrLessAndAPersonChangeKeepsTheSelection)
{
  OpenWindow();
  ASSERT_TRUE(window);
  TQuillonDataFrame* page = OpenDataPage(*window);
  ASSERT_NE(page, nullptr);
  page->ShowTab(DataFrameTabs_Explore);
  TQuillonDataExploreFrame* explore = page->ExploreFrame();
  for (const TExploreSide side : {TExploreSide::Rows, TExploreSide::Columns}) {
    EXPECT_EQ(explore->ExtraRowsHeight(side), TQuillonDataExploreFrame::kExtraRowsLessHeight);
    QWidget* panel = explore->ExtraRowsToolBar(side)->parentWidget();
    const int available = panel->height() - 40 - 14 - 14;
    ASSERT_EQ(explore->ExtraRowsToolBar(side)->Tool(0)->toolTip(), QStringLiteral("Show more"));
    QTest::mouseClick(explore->ExtraRowsToolBar(side)->Tool(0), Qt::LeftButton);
    const int more = std::min(available, TQuillonDataExploreFrame::kExtraRowsMoreHeight);
    ASSERT_TRUE(QTest::qWaitFor([&] { return explore->ExtraRowsHeight(side) == more; }, 30000))
        << explore->ExtraRowsHeight(side) << " of " << more;
    ASSERT_EQ(explore->ExtraRowsToolBar(side)->Tool(1)->toolTip(), QStringLiteral("Show less"));
    QTest::mouseClick(explore->ExtraRowsToolBar(side)->Tool(1), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return explore->ExtraRowsHeight(side) == std::min(available, TQuillonDataExploreFrame::kExtraRowsLessHeight); },
        kSettleDeadlineMs));
  }

  // Select a project row by a click, then a person change rebuilds the trees.
  QTreeView* rows = explore->Tree(TExploreSide::Rows);
  TQuillon_ProjectTreeViewItem* project = nullptr;
  for (TQuillon_ProjectTreeViewItem* row : explore->TreeCtrl(TExploreSide::Rows)->ReferenceArray())
    if (!project && row->NodeType() == NPTNODE_PROJECT) project = row;
  ASSERT_NE(project, nullptr);
  const int32_t prjId = project->Node()->GetNodeId();
  const QModelIndex index = explore->TreeCtrl(TExploreSide::Rows)->Model()->IndexOf(project);
  rows->scrollTo(index);
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, rows->visualRect(index).center());
  ASSERT_NE(explore->TreeCtrl(TExploreSide::Rows)->SelectedRow(), nullptr);
  SetGlobalState(NorvaneGlobalState_PERSONCHANGED, true);
  TQuillon_ProjectTreeViewItem* selected = explore->TreeCtrl(TExploreSide::Rows)->SelectedRow();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->NodeType(), NPTNODE_PROJECT);
  EXPECT_EQ(selected->Node()->GetNodeId(), prjId);
}

}  // namespace
}  // namespace quillon::test

namespace quillon::test {
namespace {

// With nothing chosen the hint picture stands in for the grid and every plot button is dimmed; its
// circle opens the filter details; choosing rows and columns brings the grid back, and a copy
// flashes it.
TEST_F(DataPageInMainWindow, ExploreHintCircleDimmedButtonsAndTheCopyFlash)
{
  OpenWindow();
  ASSERT_TRUE(window);
  TQuillonDataFrame* page = OpenDataPage(*window);
  ASSERT_NE(page, nullptr);
  page->ShowTab(DataFrameTabs_Explore);
  TQuillonDataExploreFrame* explore = page->ExploreFrame();
  auto opacity = [&](const char* Name) {
    auto* button = explore->findChild<QPushButton*>(QString::fromLatin1(Name));
    auto* effect = button != nullptr ? qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect()) : nullptr;
    return effect != nullptr ? effect->opacity() : -1.0;
  };
  TQuillonExploreHint* hint = explore->ExploreHint();
  ASSERT_TRUE(hint->isVisible());
  EXPECT_FALSE(explore->Grid()->isVisible());
  EXPECT_DOUBLE_EQ(opacity("rBarDiagram"), 0.3);
  // The filter panel opens from its least height to half the left side, and closes again.
  QWidget* panel = explore->GlobalPanel();
  const int least = explore->MinimumGlobalHeight();
  EXPECT_EQ(panel->height(), least);
  EXPECT_FALSE(explore->GlobalDetailsShown());
  QTest::mouseClick(hint, Qt::LeftButton, Qt::NoModifier, hint->CircleRect().bottomRight() + QPoint(30, 30));
  EXPECT_FALSE(explore->GlobalDetailsShown()) << "outside the circle";
  QTest::mouseClick(hint, Qt::LeftButton, Qt::NoModifier, hint->CircleRect().center());
  const int open = std::max(least + 25, panel->parentWidget()->height() / 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel->height() == open; }, 30000)) << panel->height() << " of " << open;
  EXPECT_TRUE(explore->GlobalDetailsShown());
  EXPECT_EQ(explore->findChild<QPushButton*>(QStringLiteral("GlobalFilterArrow"))->text(), QStringLiteral("Hide filter details"));
  QTest::mouseClick(explore->findChild<QPushButton*>(QStringLiteral("GlobalFilterArrow")), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel->height() == least; }, 30000));
  // A property set: the closed panel keeps a strip of its details in view.
  explore->SetGlobalProperty(NDMGR_BILLABLE, true);
  EXPECT_GE(explore->MinimumGlobalHeight(), 108);
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel->height() == explore->MinimumGlobalHeight(); }, 30000));
  explore->SetGlobalProperty(NDMGR_BILLABLE, false);

  explore->SetDates(EncodeDate(2000, 1, 1), GetToday());
  for (TQuillon_ProjectTreeViewItem* row : explore->TreeCtrl(TExploreSide::Columns)->ReferenceArray())
    if (row->NodeType() == NPTNODE_PERSON) {
      explore->CheckNode(TExploreSide::Columns, NPTNODE_PERSON, row->Node()->GetNodeId(), true);
      break;
    }
  EXPECT_FALSE(hint->isVisible());
  EXPECT_TRUE(explore->Grid()->isVisible());
  EXPECT_DOUBLE_EQ(opacity("rBarDiagram"), 1.0);

  QTest::mouseClick(explore->findChild<QPushButton*>(QStringLiteral("gCopyText")), Qt::LeftButton);
  ASSERT_NE(explore->CopyFlash(), nullptr);
  EXPECT_EQ(explore->CopyFlash()->state(), QAbstractAnimation::Running);
  ASSERT_TRUE(QTest::qWaitFor([&] { return explore->CopyFlash()->state() == QAbstractAnimation::Stopped; }, 30000));
  EXPECT_DOUBLE_EQ(static_cast<QGraphicsOpacityEffect*>(explore->Grid()->graphicsEffect())->opacity(), 1.0);
}

// The left side at the window's least and at a large size: the rows and columns panels share it
// half and half, the global filter's selection column stands over the rows panel, a panel icon
// widens the side (to the frame less 504 up to 1174, else to 670) and narrows it back to 504, and
// the pointer leaving the splitter leaves an even width; the closed global panel hides its details.
struct ExploreWidthCase {
  const char* Name;
  bool Least;
};

class ExploreWidths : public SampleMainWindowFixture, public ::testing::WithParamInterface<ExploreWidthCase> {
 protected:
  // The window at the case's size (its least, or large) on the data page's explore tab.
  TQuillonDataExploreFrame* OpenExploreAtCaseSize() {
    OpenWindow();
    if (!window)
      return nullptr;
    if (GetParam().Least)
      window->resize(window->minimumSize());
    else
      window->resize(1900, 1000);
    QApplication::processEvents();
    TQuillonDataFrame* page = OpenDataPage(*window);
    if (!page)
      return nullptr;
    page->ShowTab(DataFrameTabs_Explore);
    QApplication::processEvents();
    return page->ExploreFrame();
  }
};

TEST_P(ExploreWidths, ThePanelsShareTheLeftSideAndTheIconsWidenIt)
{
  TQuillonDataExploreFrame* explore = OpenExploreAtCaseSize();
  ASSERT_NE(explore, nullptr);
  const auto expectShared = [&](const char* When) {
    QSplitter* columns = explore->ColumnsSplitter();
    const QList<int> sizes = columns->sizes();
    EXPECT_LE(std::abs(sizes.value(0) - sizes.value(1)), 1) << When;
    EXPECT_EQ(sizes.value(0) + sizes.value(1), columns->width() - columns->handleWidth()) << When;
    EXPECT_EQ(explore->GlobalLeftLayout()->width(), columns->widget(0)->width()) << When;
    EXPECT_GT(explore->Grid()->width(), 0) << When << ": the grid keeps room";
  };
  expectShared("at first");
  // Closed and without a filter, the global panel shows no cut-off top of its details.
  QWidget* details = explore->findChild<QWidget*>(QStringLiteral("GlobalDetails"));
  ASSERT_NE(details, nullptr);
  EXPECT_FALSE(details->isVisible());

  const auto waitForSlide = [&] {
    return QTest::qWaitFor([&] { return explore->LeftLayoutWidthAni()->state() != QAbstractAnimation::Running; }, 10000);
  };
  const int frame = explore->width();
  const int wider = frame <= 1174 ? frame - TQuillonDataExploreFrame::kLeftLayoutWidth : 670;
  auto* icon = explore->findChild<QPushButton*>(QStringLiteral("iRowsIcon"));
  ASSERT_NE(icon, nullptr);
  if (explore->LeftLayout()->width() > TQuillonDataExploreFrame::kLeftLayoutWidth) {
    // A side already wider goes back to 504 first.
    QTest::mouseClick(icon, Qt::LeftButton);
    ASSERT_TRUE(waitForSlide());
  }
  QTest::mouseClick(icon, Qt::LeftButton);
  EXPECT_EQ(explore->LeftLayoutWidthAni()->endValue().toInt(), wider);
  ASSERT_TRUE(waitForSlide());
  const int widened = explore->MainSplitter()->sizes().value(0);
  const QList<int> split = explore->MainSplitter()->sizes();
  const int most = split.value(0) + split.value(1) - explore->MainSplitter()->widget(1)->minimumSizeHint().width();
  EXPECT_EQ(widened, std::clamp(wider, explore->LeftLayout()->minimumWidth(), most)) << "as far as the frame lets it";
  QApplication::processEvents();
  expectShared("widened");
  if (widened > TQuillonDataExploreFrame::kLeftLayoutWidth) {
    auto* other = explore->findChild<QPushButton*>(QStringLiteral("iCoilumnsIcon"));
    ASSERT_NE(other, nullptr);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(explore->LeftLayoutWidthAni()->endValue().toInt(), TQuillonDataExploreFrame::kLeftLayoutWidth);
    ASSERT_TRUE(waitForSlide());
  }

  // An odd width left by a drag becomes even when the pointer leaves the splitter.
  QSplitter* main = explore->MainSplitter();
  const QList<int> sizes = main->sizes();
  const int odd = sizes.value(0) | 1;
  main->setSizes({odd, sizes.value(0) + sizes.value(1) - odd});
  QApplication::processEvents();
  const int dragged = main->sizes().value(0);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(main->handle(1), &leave);
  if (dragged % 2 != 0) {
    ASSERT_TRUE(waitForSlide());
    EXPECT_EQ(main->sizes().value(0) % 2, 0);
  }
  QApplication::processEvents();
  expectShared("after the splitter");

  // Opened by its arrow, the details show.
  auto* arrow = explore->findChild<QPushButton*>(QStringLiteral("GlobalFilterArrow"));
  ASSERT_NE(arrow, nullptr);
  QTest::mouseClick(arrow, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return explore->GlobalDetailsShown(); }, 10000));
  EXPECT_TRUE(details->isVisible());
}

// The rows and columns panels keep their titles whole at every width the side takes ("Row" and
// "Colu" at the window's least size): the type glyphs move under a title that has no room beside
// them, and stay inside the panel, clear of the title.
TEST_P(ExploreWidths, ThePanelTitlesStayWholeBesideOrAboveTheirTypeGlyphs)
{
  TQuillonDataExploreFrame* explore = OpenExploreAtCaseSize();
  ASSERT_NE(explore, nullptr);
  const auto expectWhole = [&](const char* When) {
    struct Panel {
      const char* Title;
      const char* Glyph;
    };
    for (const Panel panel : {Panel{"lRowsTitle", "RowTypeWorkType"}, Panel{"lColumnsTitle", "ColumnTypeWorkType"}}) {
      auto* title = explore->findChild<QLabel*>(QLatin1String(panel.Title));
      auto* glyph = explore->findChild<QPushButton*>(QLatin1String(panel.Glyph));
      ASSERT_NE(title, nullptr) << panel.Title;
      ASSERT_NE(glyph, nullptr) << panel.Glyph;
      ASSERT_TRUE(title->isVisible()) << When << ": " << panel.Title;
      EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width())
          << When << ": " << panel.Title << " is " << title->width() << " wide";
      QWidget* holder = title->parentWidget();
      const QRect titleArea(title->mapTo(holder, QPoint(0, 0)), title->size());
      const QRect glyphArea(glyph->mapTo(holder, QPoint(0, 0)), glyph->size());
      EXPECT_TRUE(holder->rect().contains(glyphArea))
          << When << ": " << panel.Glyph << " at " << glyphArea.x() << ", " << glyphArea.y() << " inside its panel of "
          << holder->width() << " by " << holder->height();
      EXPECT_FALSE(titleArea.intersects(glyphArea)) << When << ": " << panel.Glyph << " clear of the title";
    }
  };
  expectWhole("at first");
  // Widened by a panel icon and narrowed back.
  auto* icon = explore->findChild<QPushButton*>(QStringLiteral("iRowsIcon"));
  ASSERT_NE(icon, nullptr);
  for (const char* when : {"after the first icon click", "after the second icon click"}) {
    QTest::mouseClick(icon, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return explore->LeftLayoutWidthAni()->state() != QAbstractAnimation::Running; }, 10000));
    QApplication::processEvents();
    expectWhole(when);
  }
}

// The hint shown in place of the grid keeps every direction whole: each one's wrapped lines fit the
// box it is drawn in ("search", the last line beside the circle, used to be cut at the least size),
// inside the hint and clear of the others.
TEST_P(ExploreWidths, TheHintsDirectionsShowAllTheirLines)
{
  TQuillonDataExploreFrame* explore = OpenExploreAtCaseSize();
  ASSERT_NE(explore, nullptr);
  TQuillonExploreHint* hint = explore->ExploreHint();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->isVisible());
  const QFontMetrics metrics(hint->TextFont());
  const QStringList texts = TQuillonExploreHint::Texts();
  for (int i = 0; i < texts.size(); ++i) {
    const QRect box = hint->TextRect(i);
    const QRect needed = metrics.boundingRect(QRect(0, 0, box.width(), 10000), Qt::TextWordWrap, texts[i]);
    EXPECT_LE(needed.height(), box.height()) << texts[i].toStdString();
    EXPECT_LE(needed.width(), box.width()) << texts[i].toStdString();
    EXPECT_TRUE(hint->rect().contains(box)) << texts[i].toStdString() << " inside the hint of " << hint->width() << " by "
                                            << hint->height();
    for (int j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(box.intersects(hint->TextRect(j))) << texts[i].toStdString() << " and " << texts[j].toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ExploreWidths,
                         ::testing::Values(ExploreWidthCase{"Least", true}, ExploreWidthCase{"Large", false}),
                         [](const ::testing::TestParamInfo<ExploreWidthCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test
