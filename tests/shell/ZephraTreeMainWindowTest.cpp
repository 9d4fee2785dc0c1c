// The planning board's tree and header from the main window over the sample portfolio: the
// planned work the tree shows right after a scheduler run, the plot-options button at the left end
// of the plot header, the symbols' hints, the tree filter that keeps the tree as it was, moves
// between groups by role, and the scheduler-warning symbol (with its warnings) on the run buttons of
// the pages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/GlobalCallbacks.h"
#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/NorvaneConfigParams.h"
#include "core/data/INorvaneDataItem.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/work/TNorvaneFutureData.h"
#include "widgets/MessageService.h"
#include "dialogs/plan/Quillon_SchedulerErrorGlobalSymbol.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/TNorvaneActStatus.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneTimelineFunctions.h"
#include "shell/support/SampleMainWindow.h"
#include "views/board/page/TNorvaneZephraPlusMenuFrame.h"
#include "views/board/page/TZephraFrame.h"
#include "views/data/TQuillonDataFrame.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/page/TZephraPageController.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/board/symbols/TNVisualAct.h"
#include "views/board/symbols/TNVisualClickObject.h"
#include "views/board/symbols/TNVisualLabelItem.h"
#include "views/tree/TQuillon_ProjectTreeModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"

namespace quillon::test {
namespace {

class ZephraTreeInMainWindow : public SampleMainWindowFixture {
 protected:
  TZephraFrame* OpenBoard()
  {
    OpenWindow();
    PressPageKey(*window, Qt::Key_4);
    return window->ZephraFrame();
  }
};

// Right after a run the tree's planned work is the run's own, not whatever the store held while the
// background save was still on its way.
TEST_F(ZephraTreeInMainWindow, TheTreeShowsTheRunsPlannedWorkAtOnce)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_NE(board->SchedulerInstance(), nullptr);
  board->SchedulerInstance()->SetRandomSeed(7);
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return board->Controller()->LastProgress() == kZephraRunComplete; }, 240000));
  const TNorvaneScheduler_SchedulerInstance* scheduler = board->SchedulerInstance();
  TNorvaneTimeDataReferenceArray expected;
  NorvaneTimelineScheduleToFutureArray(scheduler->DevSched->Future, expected, *window->Registry());
  ASSERT_FALSE(expected.empty());
  const TNorvaneTimeDataReferenceArray& shown = board->TreeCtrl()->FutureArray;
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].ActId, expected[i].ActId) << i;
    EXPECT_EQ(shown[i].Date, expected[i].Date) << i;
    EXPECT_FLOAT_EQ(shown[i].Work, expected[i].Work) << i;
  }
}

// A tree refreshed while the Monte-Carlo passes run shows the stored planned work without taking
// it for current: the refresh at the run's end shows the run's own plan, which the store may not
// have had when the passes began.
TEST_F(ZephraTreeInMainWindow, ARefreshDuringThePassesKeepsPlannedWorkAndTheEndShowsTheRunsPlan)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  TNorvaneScheduler_SchedulerInstance* scheduler = board->SchedulerInstance();
  ASSERT_NE(scheduler, nullptr);
  scheduler->SetRandomSeed(7);
  TQuillon_ProjectTreeViewCtrl* tree = board->TreeCtrl();
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  // Once the expected pass is done and its plan stored, while the passes still run: a refresh.
  bool refreshed = false;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const float progress = board->Controller()->LastProgress();
        if (progress == kZephraRunComplete) return true;
        if (progress < 0 || progress >= 1 || !scheduler->GetBGJobActive()) return false;
        TNorvaneTimeDataReferenceArray stored;
        window->Registry()->GetFutureData()->GetReferenceArray(0, stored);
        if (stored.empty()) return false;
        tree->RefreshTree();
        refreshed = true;
        return true;
      },
      240000));
  ASSERT_TRUE(refreshed) << "the run ended before a refresh during its passes";
  EXPECT_FALSE(tree->FutureArray.empty()) << "the planned work stays during the passes";
  EXPECT_FALSE(tree->FutureArrayUpdated) << "the store's copy is not taken for current during the run";
  ASSERT_TRUE(QTest::qWaitFor([&] { return board->Controller()->LastProgress() == kZephraRunComplete; }, 240000));
  TNorvaneTimeDataReferenceArray expected;
  NorvaneTimelineScheduleToFutureArray(scheduler->DevSched->Future, expected, *window->Registry());
  ASSERT_FALSE(expected.empty());
  const TNorvaneTimeDataReferenceArray& shown = tree->FutureArray;
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].ActId, expected[i].ActId) << i;
    EXPECT_EQ(shown[i].Date, expected[i].Date) << i;
    EXPECT_FLOAT_EQ(shown[i].Work, expected[i].Work) << i;
  }
}

// The plot-options button sits at the left end of the plot header, moves with it and opens the
// plot options on a click.
TEST_F(ZephraTreeInMainWindow, ThePlotOptionsButtonSitsAtTheLeftEndOfThePlotHeader)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  QLabel* plotHeader = board->TreeCtrl()->Header(7);
  ASSERT_NE(plotHeader, nullptr);
  auto* button = board->findChild<QWidget*>(QStringLiteral("iPlotOptions"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->parentWidget(), plotHeader);
  EXPECT_EQ(button->pos(), QPoint(3, 0));
  EXPECT_TRUE(button->isVisible());
  ASSERT_FALSE(board->PlotOptionsPopup()->isVisible());
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  EXPECT_TRUE(board->PlotOptionsPopup()->isVisible());
  EXPECT_EQ(board->PlotOptionsPopup()->x(), plotHeader->mapTo(board, QPoint(0, 0)).x());
}

// A symbol's hint is the first line of its description and tells where the rest is.
TEST_F(ZephraTreeInMainWindow, ASymbolsHintPreviewsItsDescription)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  auto* scene = board->Canvas()->VisualPlanModel();
  TNVisualAct* act = nullptr;
  for (INVisualPlanModelObject* visual : scene->Visuals())
    if (act == nullptr) act = dynamic_cast<TNVisualAct*>(visual);
  ASSERT_NE(act, nullptr);
  const std::string longLine(80, 'w');
  act->ActNode->GetActItem()->SetDescription("# " + longLine + "\nThe rest of it");
  scene->Refresh();
  EXPECT_EQ(act->Body->toolTip(),
            QString(58, QLatin1Char('w')) + QStringLiteral("\n... [Right click for full description]"));
}

// Applying the tree's filter keeps the rows that remain as they were: expanded where they were,
// and the selected row selected.
TEST_F(ZephraTreeInMainWindow, TheTreeFilterKeepsExpansionAndSelection)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  TQuillon_ProjectTreeViewCtrl* tree = board->TreeCtrl();
  // An activity's row selected, which opens its ancestors.
  std::shared_ptr<INorvanePTNode> act;
  for (TQuillon_ProjectTreeViewItem* row : tree->ReferenceArray())
    if (act == nullptr && row->Node() != nullptr && row->Node()->GetNodeType() == NPTNODE_ACT) act = row->Node();
  ASSERT_NE(act, nullptr);
  CallGlobalCallback("JumpToZephraActivity", act->GetNodeId());
  QApplication::processEvents();
  ASSERT_NE(tree->SelectedRow(), nullptr);
  ASSERT_TRUE(tree->SelectedRow()->Node()->IsSame(act));
  std::vector<std::pair<TNorvanePTNodeType, int32_t>> expanded;
  for (TQuillon_ProjectTreeViewItem* row : tree->ReferenceArray())
    if (board->TreeView()->isExpanded(tree->Model()->IndexOf(row)))
      expanded.emplace_back(row->Node()->GetNodeType(), row->Node()->GetNodeId());
  ASSERT_FALSE(expanded.empty());

  QTest::mouseClick(board->findChild<QWidget*>(QStringLiteral("iFilter")), Qt::LeftButton, {}, QPoint(8, 8));
  auto* apply = board->findChild<QWidget*>(QStringLiteral("bFilterApply"));
  ASSERT_NE(apply, nullptr);
  ASSERT_TRUE(apply->isVisible());
  QTest::mouseClick(apply, Qt::LeftButton);
  QApplication::processEvents();

  ASSERT_NE(tree->SelectedRow(), nullptr);
  EXPECT_TRUE(tree->SelectedRow()->Node()->IsSame(act));
  for (const auto& [type, id] : expanded) {
    TQuillon_ProjectTreeViewItem* found = nullptr;
    for (TQuillon_ProjectTreeViewItem* row : tree->ReferenceArray())
      if (row->Node() != nullptr && row->Node()->GetNodeType() == type && row->Node()->GetNodeId() == id) found = row;
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(board->TreeView()->isExpanded(tree->Model()->IndexOf(found))) << found->NodeName;
  }
}

// An activity's row dropped on a group row of its project: the project's manager is asked to move
// it, a deputy of the project gets the authorisation error and nothing moves.
struct TreeMoveCase {
  const char* Who;
  bool Deputy;
  bool Asked;
};

class TreeMovesByRole : public ZephraTreeInMainWindow, public ::testing::WithParamInterface<TreeMoveCase> {};

TEST_P(TreeMovesByRole, ReachTheProjectsManagerOnly)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  TQuillon_ProjectTreeViewCtrl* tree = board->TreeCtrl();
  board->WaitForAsyncRefresh();
  QApplication::processEvents();
  board->TreeView()->expandAll();
  QApplication::processEvents();
  // An activity and a group of the same project that the activity is not in.
  TQuillon_ProjectTreeViewItem* actRow = nullptr;
  TQuillon_ProjectTreeViewItem* groupRow = nullptr;
  for (TQuillon_ProjectTreeViewItem* group : tree->ReferenceArray()) {
    if (group->Node() == nullptr || group->Node()->GetNodeType() != NPTNODE_ACTGROUP) continue;
    const auto project = TZephraPageController::ProjectOf(group->Node());
    for (TQuillon_ProjectTreeViewItem* act : tree->ReferenceArray())
      if (act->Node() != nullptr && act->Node()->GetNodeType() == NPTNODE_ACT && act->Node()->Parent() != group->Node() &&
          TZephraPageController::ProjectOf(act->Node()) == project) {
        actRow = act;
        groupRow = group;
        break;
      }
    if (actRow != nullptr) break;
  }
  ASSERT_NE(actRow, nullptr) << "the sample has a project with groups";
  const auto project = TZephraPageController::ProjectOf(actRow->Node());
  const auto& projectItem = project->GetProjectItem();
  // The dropping person: the project's manager, or someone else made its deputy.
  std::shared_ptr<INorvanePersonsItem> person;
  for (const auto& candidate : window->Registry()->GetPersonsList()) {
    if (candidate == nullptr || candidate->GetIsDeleted() || candidate->GetAdmin()) continue;
    const bool manager = candidate->GetPersonID() == projectItem->GetAdministrator();
    if (manager != GetParam().Deputy) {
      person = candidate;
      break;
    }
  }
  ASSERT_NE(person, nullptr);
  if (GetParam().Deputy) projectItem->SetDeputyAdministrators({person->GetPersonID()});
  const auto before = GetCurrentUser();
  SetCurrentUser(person);
  messages->ClearShown();
  messages->Answer(TQuillonMessageButton::No);

  const int32_t parentBefore = dynamic_cast<INorvaneProjectsSubItem&>(*actRow->Node()->GetNodeItem()).GetParentId();
  std::unique_ptr<QMimeData> mime(TZephraFrame::TreeRowMimeData(*actRow->Node()));
  board->TreeView()->scrollTo(tree->Model()->IndexOf(groupRow));
  QApplication::processEvents();
  const QPoint at = board->TreeView()->visualRect(tree->Model()->IndexOf(groupRow)).center();
  ASSERT_EQ(tree->Model()->RowOf(board->TreeView()->indexAt(at)), groupRow);
  board->Canvas()->VisualPlanModel()->SetEditMode(true);
  QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  (void)QApplication::sendEvent(board->TreeView()->viewport(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  (void)QApplication::sendEvent(board->TreeView()->viewport(), &drop);
  // The move is decided after the drop has returned.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !messages->Shown().empty(); }, 30000));
  SetCurrentUser(before);

  ASSERT_EQ(messages->Shown().size(), 1U) << GetParam().Who;
  const QString text = messages->Shown().front().Text;
  if (GetParam().Asked)
    EXPECT_TRUE(text.startsWith(QStringLiteral("Do you want to move "))) << text.toStdString();
  else
    EXPECT_EQ(text, QStringLiteral("You are not authorized to edit project \"") +
                        QString::fromStdString(projectItem->GetPrjName()) + QStringLiteral("\"."));
  EXPECT_EQ(dynamic_cast<INorvaneProjectsSubItem&>(*actRow->Node()->GetNodeItem()).GetParentId(), parentBefore);
}

INSTANTIATE_TEST_SUITE_P(Roles, TreeMovesByRole,
                         ::testing::Values(TreeMoveCase{"Manager", false, true}, TreeMoveCase{"Deputy", true, false}),
                         [](const ::testing::TestParamInfo<TreeMoveCase>& info) { return std::string(info.param.Who); });

// In the dark board the button column on the right takes the dark paper's colour in the window's
// own picture, around its buttons as well as below them.
TEST_F(ZephraTreeInMainWindow, TheDarkBoardsButtonColumnIsDarkInTheWindow)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  TZephraMainFrame* canvas = board->Canvas();
  if (!canvas->DarkMode()) canvas->ZephraToolAction(NZMI_DarkModeToggle);
  ASSERT_TRUE(canvas->DarkMode());
  QApplication::processEvents();
  const QColor paper = QColor::fromRgba(canvas->VisualPlanModel()->Theme.SurfaceColour);
  ASSERT_LT(paper.lightness(), 100) << "the dark paper";
  QWidget* column = canvas->RightButtonArea();
  ASSERT_TRUE(column->isVisible());
  const QImage picture = window->grab().toImage();
  const qreal ratio = picture.devicePixelRatio();
  const QRect area(column->mapTo(window.get(), QPoint(0, 0)), column->size());
  // The column's right edge (past the divider and the buttons' faces), from top to bottom.
  int light = 0;
  QString where;
  for (int y = area.top(); y < area.bottom(); y += 4) {
    const QPoint point(area.right() - 1, y);
    const QColor pixel = picture.pixelColor(QPoint(int(point.x() * ratio), int(point.y() * ratio)));
    if (pixel.lightness() > 160) {
      ++light;
      if (where.isEmpty()) {
        QWidget* over = window->childAt(point);
        where = over != nullptr ? QString::fromLatin1(over->metaObject()->className()) + QLatin1Char(' ') + over->objectName()
                                : QStringLiteral("nothing");
      }
    }
  }
  EXPECT_EQ(light, 0) << "light pixels along the dark column's edge, the first under " << where.toStdString();
  // Nor is there a light line below the board: the strip under it is paper as well.
  QWidget* host = canvas->findChild<QWidget*>(QStringLiteral("rProjectModel"));
  ASSERT_NE(host, nullptr);
  const QPoint below = host->mapTo(window.get(), QPoint(host->width() / 2, host->height() - 1));
  EXPECT_LT(picture.pixelColor(QPoint(int(below.x() * ratio), int(below.y() * ratio))).lightness(), 100)
      << "the strip below the board";
  canvas->ZephraToolAction(NZMI_DarkModeToggle);
}

// On the dark board the dependency lines stand out from the paper by at least 3:1 (WCAG's contrast
// of the colour as laid over the paper), in every style the style button steps through: plain,
// and offset at either end.
TEST_F(ZephraTreeInMainWindow, DependencyLinesOnTheDarkBoardContrastWithThePaper)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  TZephraMainFrame* canvas = board->Canvas();
  if (!canvas->DarkMode()) canvas->ZephraToolAction(NZMI_DarkModeToggle);
  ASSERT_TRUE(canvas->DarkMode());
  const auto luminance = [](const QColor& Colour) {
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(Colour.redF()) + 0.7152 * channel(Colour.greenF()) + 0.0722 * channel(Colour.blueF());
  };
  const auto contrast = [&](uint32_t Line, uint32_t Paper) {
    const QColor line = QColor::fromRgba(Line);
    const QColor paper = QColor::fromRgba(Paper);
    const double a = line.alphaF();
    const QColor laid = QColor::fromRgbF(float(line.redF() * a + paper.redF() * (1 - a)),
                                         float(line.greenF() * a + paper.greenF() * (1 - a)),
                                         float(line.blueF() * a + paper.blueF() * (1 - a)));
    const double l1 = luminance(laid) + 0.05;
    const double l2 = luminance(paper) + 0.05;
    return std::max(l1, l2) / std::min(l1, l2);
  };
  const std::string first = canvas->StyleName();
  int styles = 0;
  do {
    const auto& theme = canvas->VisualPlanModel()->Theme;
    for (const auto& [what, colour] : {std::pair{"plain", theme.Style.LineNormalColor},
                                       std::pair{"offset at the start", theme.Style.LineStartOffsetColor},
                                       std::pair{"offset at the end", theme.Style.LineEndOffsetColor}})
      EXPECT_GE(contrast(colour, theme.SurfaceColour), 3.0) << canvas->StyleName() << ": " << what;
    canvas->ZephraToolAction(NZMI_StyleToggle);
  } while (canvas->StyleName() != first && ++styles < 10);
  canvas->ZephraToolAction(NZMI_DarkModeToggle);
}

// In the "Mind" style a completed activity's label takes the style's colour for completed labels,
// its dark variant on the dark board.
TEST_F(ZephraTreeInMainWindow, ACompletedLabelFollowsTheStylesDarkVariant)
{
  TZephraFrame* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  TZephraMainFrame* canvas = board->Canvas();
  if (canvas->StyleName() != "Mind") canvas->ZephraToolAction(NZMI_StyleToggle);
  ASSERT_EQ(canvas->StyleName(), "Mind");
  auto* scene = canvas->VisualPlanModel();
  TNVisualAct* act = nullptr;
  for (INVisualPlanModelObject* visual : scene->Visuals())
    if (act == nullptr) act = dynamic_cast<TNVisualAct*>(visual);
  ASSERT_NE(act, nullptr);
  const int32_t actId = act->ActNode->GetNodeId();
  window->Registry()->GetActItem(actId)->SetStatus(ACTSTATUS_COMPLETED);
  struct Case {
    bool Dark;
    const char* Key;
    uint32_t Default;
  };
  for (const Case& c : {Case{true, "MindNVisualPlanModel.FontColorDone.Dark", 0xA0FFFFFF},
                        Case{false, "MindNVisualPlanModel.FontColorDone", 0xA0000000}}) {
    if (canvas->DarkMode() != c.Dark) canvas->ZephraToolAction(NZMI_DarkModeToggle);
    ASSERT_EQ(canvas->DarkMode(), c.Dark);
    scene->Refresh();
    TNVisualAct* shown = nullptr;
    for (INVisualPlanModelObject* visual : scene->Visuals())
      if (auto* candidate = dynamic_cast<TNVisualAct*>(visual); candidate && candidate->ActNode->GetNodeId() == actId)
        shown = candidate;
    ASSERT_NE(shown, nullptr) << c.Key;
    const auto expected = static_cast<uint32_t>(GetConfigParamInt(c.Key, c.Default));
    EXPECT_EQ(shown->Text->Look().Colour, expected) << c.Key;
    const QColor colour = QColor::fromRgba(shown->Text->Look().Colour);
    EXPECT_EQ(colour.lightness() > 128, c.Dark) << c.Key << ": light on dark, dark on light";
  }
  if (canvas->DarkMode()) canvas->ZephraToolAction(NZMI_DarkModeToggle);
}

// Every page's run button carries the warning symbol, shown while the last run left work unplaced.
struct RunButtonCase {
  const char* Page;
  Qt::Key Key;
  QWidget* (*PageOf)(const TQuillonMainForm& Window);
};

class RunButtonSymbols : public SampleMainWindowFixture, public ::testing::WithParamInterface<RunButtonCase> {};

TEST_P(RunButtonSymbols, ShowTheSchedulerWarning)
{
  OpenWindow();
  PressPageKey(*window, GetParam().Key);
  QWidget* page = GetParam().PageOf(*window);
  ASSERT_NE(page, nullptr) << GetParam().Page;
  ASSERT_TRUE(page->isVisible()) << GetParam().Page;
  TQuillon_SchedulerErrorGlobalSymbol* symbol = nullptr;
  for (auto* candidate : page->findChildren<TQuillon_SchedulerErrorGlobalSymbol*>())
    if (candidate->parentWidget() != nullptr && candidate->parentWidget()->isVisible()) symbol = candidate;
  ASSERT_NE(symbol, nullptr) << GetParam().Page;
  SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, true);
  QApplication::processEvents();
  EXPECT_TRUE(symbol->isVisible()) << GetParam().Page;
  // A click shows the warnings, wrapped inside their memo.
  bool shown = false;
  WhenModalShows<TNorvaneObjectDialog>([&](TNorvaneObjectDialog& dialog) {
    shown = true;
    auto* memo = dialog.findChild<QPlainTextEdit*>();
    EXPECT_NE(memo, nullptr);
    if (memo != nullptr) {
      EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
      EXPECT_FALSE(memo->horizontalScrollBar()->isVisible());
    }
    dialog.reject();
  });
  QTest::mouseClick(symbol, Qt::LeftButton, {}, symbol->rect().center());
  EXPECT_TRUE(shown) << GetParam().Page;
  SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, false);
  QApplication::processEvents();
  EXPECT_FALSE(symbol->isVisible()) << GetParam().Page;
}

INSTANTIATE_TEST_SUITE_P(Pages, RunButtonSymbols,
                         ::testing::Values(RunButtonCase{"Board", Qt::Key_4,
                                                         [](const TQuillonMainForm& Window) -> QWidget* {
                                                           return Window.ZephraFrame();
                                                         }},
                                           RunButtonCase{"Data", Qt::Key_7,
                                                         [](const TQuillonMainForm& Window) -> QWidget* {
                                                           return Window.DataFrame();
                                                         }}),
                         [](const ::testing::TestParamInfo<RunButtonCase>& info) { return std::string(info.param.Page); });

}  // namespace
}  // namespace quillon::test
