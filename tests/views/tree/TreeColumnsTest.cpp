/*
 * Drives the tree controller's column handling through its public calls and checks the header
 * labels, the column types and the requests to move the splitter. The fixture fills a tree, hangs
 * the headers on a plain widget and records each position the controller passes to its splitter
 * callback. Snapping comes first in the splitter tests, because it sets the visible column count
 * that later decides whether a column change moves the splitter.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include "views/tree/TreeViewTestSupport.h"

namespace quillon::treeviewtest {
namespace {

class TreeColumnsTest : public TreeViewTest {
 protected:
  TreeColumnsTest() {
    Populate();
    strip.resize(1400, 20);
    ctrl->AddHeadersTo(&strip);
    // Only records the request. Nothing moves the splitter here, so moves holds exactly what the
    // controller asked for.
    ctrl->SplitterMoveCallback = [this](float x) { moves.push_back(x); };
  }
  QWidget strip;
  std::vector<float> moves;
};

TEST_F(TreeColumnsTest, TreeColumnWidthMovesIn60PixelStepsBetween250And490) {
  // Both flags start with the opposite of the expected answer, so the call has to write them. They
  // tell whether another step down or up is still possible.
  bool dec = true;
  bool inc = false;
  EXPECT_EQ(ctrl->ChangeTreeColumnWidth(TQuillon_ColumnWidthChange::Decrease, dec, inc), 250);
  EXPECT_FALSE(dec);
  EXPECT_TRUE(inc);
  // Four steps of 60 lead from 250 to 490, and the fifth changes nothing.
  for (int expected : {310, 370, 430, 490, 490}) EXPECT_EQ(ctrl->ChangeTreeColumnWidth(TQuillon_ColumnWidthChange::Increase, dec, inc), expected);
  EXPECT_TRUE(dec);
  EXPECT_FALSE(inc);
  // The headers follow the tree column.
  EXPECT_EQ(ctrl->Header(1)->x(), 490);
}

TEST_F(TreeColumnsTest, HeadersShowTheColumnTypesSideBySide) {
  ctrl->RefreshTree();
  EXPECT_EQ(ctrl->Header(1)->text(), "Scheduled");
  EXPECT_EQ(ctrl->Header(1)->x(), 250);
  EXPECT_EQ(ctrl->Header(2)->text(), "Done / Total");
  EXPECT_EQ(ctrl->Header(2)->x(), 310);
  EXPECT_EQ(ctrl->Header(6)->x(), 780);
  // Column 6 starts at 780 and is 120 wide, so it ends at 900, and the gap of 2 gives 902.
  EXPECT_EQ(ctrl->Header(7)->x(), 902) << "the plot header sits 2 pixels right of the last column after a refresh";
}

TEST_F(TreeColumnsTest, HeaderClickChecksExactlyThatColumnsTypeAndCustomColumnsOpenNoMenu) {
  QMenu* menu = ctrl->PrepareColumnMenu(3);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->actions().size(), 25);
  int checked = 0;
  for (QAction* action : menu->actions()) {
    if (!action->isChecked()) continue;
    ++checked;
    EXPECT_EQ(action->text(), "Person");
  }
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(menu->actions().back()->text(), "Nothing");
  ctrl->SetColumnType(5, QZK_PTCT_CUSTOM, "Budget");
  EXPECT_EQ(ctrl->PrepareColumnMenu(5), nullptr);
  // Positions run from 1 to 6. The tree column at 0 and the plot at 7 have no type to choose.
  EXPECT_EQ(ctrl->PrepareColumnMenu(0), nullptr);
  EXPECT_EQ(ctrl->PrepareColumnMenu(7), nullptr);
  ctrl->RefreshTree();
  EXPECT_EQ(ctrl->Header(5)->text(), "Budget") << "a custom caption survives the refresh";
}

TEST_F(TreeColumnsTest, NarrowerColumnsMoveASnappedSplitterLeft) {
  // Called for its side effect: it stores how many columns are visible.
  ctrl->GetSplitterSnapX(900);  // snapped right of column 6
  ASSERT_EQ(ctrl->VisibleColumnsCount, 6);
  QMenu* menu = ctrl->PrepareColumnMenu(2);  // "Done / Total", 150 wide
  for (QAction* action : menu->actions())
    if (action->data().toInt() == static_cast<int>(QZK_PTCT_DONE)) action->trigger();  // 60 wide
  EXPECT_EQ(ctrl->ColumnType[1], QZK_PTCT_DONE);
  ASSERT_EQ(moves.size(), 1u);
  // The column shrinks from 150 to 60, so the splitter follows by 90, from 900 to 810.
  EXPECT_FLOAT_EQ(moves.back(), 810);
}

TEST_F(TreeColumnsTest, GraphicsOnlyLeavesTheSplitterFreeAndMovesItOnlyWhenLeftOfTheColumns) {
  ctrl->GetSplitterSnapX(1200);  // free, right of everything
  // Seven stands for a splitter that is not snapped to a column.
  ASSERT_EQ(ctrl->VisibleColumnsCount, 7);
  ctrl->ApplyPreset(6);
  EXPECT_EQ(ctrl->VisibleColumnsCount, 7);
  EXPECT_TRUE(moves.empty());
  ctrl->GetSplitterSnapX(255);  // snapped to the tree column
  ctrl->ApplyPreset(1);
  EXPECT_EQ(ctrl->VisibleColumnsCount, 6);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_FLOAT_EQ(moves.back(), 900);
  ctrl->SplitterMoveCallback = nullptr;
  ctrl->ApplyPreset(6);  // nothing to call: nothing happens
  EXPECT_EQ(moves.size(), 1u);
}

TEST_F(TreeColumnsTest, WheelOverThePlotZoomsAndElsewhereChangesNothing) {
  ctrl->Plot.PlotAreaStartX = 900;
  // The plot begins strictly right of its start, so 900 itself does not zoom.
  EXPECT_FALSE(ctrl->MouseWheelZoom(-120, 900));
  EXPECT_FLOAT_EQ(ctrl->Plot.ScaleHoursToPixels, 4.0f);
  EXPECT_TRUE(ctrl->MouseWheelZoom(-120, 901));
  // One wheel step of -120 scales by 0.9, from 4.0 to 3.6.
  EXPECT_FLOAT_EQ(ctrl->Plot.ScaleHoursToPixels, 3.6f);
}

TEST_F(TreeColumnsTest, PresetMenuOffersTheSixPresets) {
  QMenu* menu = ctrl->ColumnsPreSelectPopupMenu();
  ASSERT_EQ(menu->actions().size(), 6);
  EXPECT_EQ(menu->actions().front()->text(), "Default time");
  EXPECT_EQ(menu->actions().back()->text(), "Graphics only");
  menu->actions()[3]->trigger();
  EXPECT_EQ(ctrl->ColumnType[0], QZK_PTCT_DATEEXP);
}

}  // namespace
}  // namespace quillon::treeviewtest
