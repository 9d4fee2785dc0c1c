// The hover bubble of the project tree: which cell gives which hint (the column table, the rows'
// computed hints, the kinds without hints), where the bubble points, and its wait-then-fade state
// machine driven through the animation's clock rather than wall time.

#include <QLabel>
#include <QSequentialAnimationGroup>

#include <cmath>
#include <numeric>
#include <string>

#include "core/config/TQuillon_StyleConfig.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "views/tree/TTreeViewHintBubble.h"
#include "views/tree/TreeViewTestSupport.h"

namespace quillon::treeviewtest {
namespace {

// Positions in the tests count from 1 in this order, so 2 is the status, 3 the info, 5 the custom
// column and 6 the empty one.
constexpr TQuillon_ProjectTreeColumns kBubbleColumns{QZK_PTCT_DONE,     QZK_PTCT_STATUS, QZK_PTCT_INFO,
                                                     QZK_PTCT_DONE_EXP, QZK_PTCT_CUSTOM, QZK_PTCT_END};

// Offers one row of several kinds, since the hint depends on the row kind as well as on the
// column, and a bubble that is moved by hand instead of by real mouse events.
class TreeViewHintBubbleTest : public TreeViewTest {
 protected:
  void SetUp() override {
    // All items have to be in the plan before Populate turns them into rows.
    plan->AddAct({.Project = Prj(), .Name = "Design", .Developer = anna->GetPersonID()});
    plan->AddMilestone({.Project = Prj(), .Name = "Launch", .Deadline = true, .DeadlineDate = 46100});
    plan->AddWorkType({.Name = "Engineering"});
    auto group = plan->AddGroup({.Project = Prj(), .Name = "Stage 1"});
    plan->AddAct({.Project = Prj(), .Group = group->GetActGrpId(), .Name = "Build", .Developer = anna->GetPersonID()});
    plan->AddExtAct({.Project = Prj(), .Name = "Supplier", .Manager = anna->GetPersonID()});
    plan->AddDiscRisk({.Project = Prj(), .Name = "Outage", .Probability = 20, .Manager = anna->GetPersonID()});
    view.resize(1300, 500);
    Populate();
    ctrl->ColumnType = kBubbleColumns;
    // Gives the custom column a text, so that a missing bubble there cannot be explained by an
    // empty cell.
    ctrl->GetCustomValueCallback = [](int32_t) { return 5.0f; };
    // Qt reports a child as visible only while its parents are shown, and visualRect is empty for
    // rows inside collapsed parents. Without these two calls the visibility checks and the cell
    // positions would mean nothing.
    view.show();
    view.expandAll();
    // The column types were replaced after Populate, so the texts have to be computed again.
    ctrl->RefreshTree();
    bubble = new TTreeViewHintBubble(view.viewport(), ctrl.get());
  }

  // The middle of column Position (1..6) of Row, in the viewport.
  QPointF CellMiddle(const TQuillon_ProjectTreeViewItem* row, int position) const {
    // Adds the widths of the columns left of the wanted one, then half of its own. With the first
    // column at 250 and 60 wide, position 1 gives 280. Position has to be at least 1, because it
    // is used minus one as an index.
    int x = ctrl->Quillon_ProjectTreeFirstColumnX;
    for (int n = 1; n < position; ++n) x += ProjectTreeColumnWidth(ctrl->ColumnType[static_cast<size_t>(n - 1)]);
    x += ProjectTreeColumnWidth(ctrl->ColumnType[static_cast<size_t>(position - 1)]) / 2;
    return {static_cast<double>(x), static_cast<double>(view.visualRect(ctrl->Model()->IndexOf(row)).center().y())};
  }
  void MoveTo(QPointF p) { bubble->HandleMouseMove({}, static_cast<float>(p.x()), static_cast<float>(p.y())); }

  TTreeViewHintBubble* bubble = nullptr;
};

// --- Which cells give which hint ---

TEST_F(TreeViewHintBubbleTest, NameColumnAndTheFirstColumnsLeftEdgeShowNoBubble) {
  auto* row = RowOf(NPTNODE_PROJECT, Prj());
  ASSERT_NE(row, nullptr);
  const double y = CellMiddle(row, 1).y();
  // The left edge itself still counts as the name column here, unlike in ProjectTreeColumnAt,
  // where the starting x already belongs to column 1.
  for (const double x : {10.0, ctrl->Quillon_ProjectTreeFirstColumnX - 5.0, double(ctrl->Quillon_ProjectTreeFirstColumnX)}) {
    MoveTo({x, y});
    EXPECT_FALSE(bubble->isVisible()) << "x " << x;
  }
  // One pixel further the first column's hint shows.
  MoveTo({ctrl->Quillon_ProjectTreeFirstColumnX + 1.0, y});
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_EQ(bubble->TextLabel()->text(), QStringLiteral("Sum of all work done in this project."));
}

// Over every cell that has a hint, the whole text lies inside the bubble, above its callout: a
// longer hint makes the bubble taller, and the callout's tip stays on the pointer.
TEST_F(TreeViewHintBubbleTest, EveryHintFitsInsideTheBubble) {
  // Counts the cells really checked. Cells without a hint are skipped, so without the final check
  // the loop could pass having tested nothing.
  int shown = 0;
  for (TQuillon_ProjectTreeViewItem* row : ctrl->ReferenceArray()) {
    for (int position = 1; position <= 4; ++position) {
      const QPointF at = CellMiddle(row, position);
      MoveTo(at);
      if (!bubble->isVisible()) continue;
      ++shown;
      QLabel* text = bubble->TextLabel();
      const std::string hint = text->text().toStdString();
      // The height the wrapped text needs at the label's width has to fit the label, otherwise its
      // last lines would be cut off.
      EXPECT_LE(text->heightForWidth(text->width()), text->height()) << hint;
      EXPECT_LE(text->geometry().bottom(), bubble->height() - TTreeViewHintBubble::kCalloutLength) << hint;
      EXPECT_EQ(bubble->width(), TTreeViewHintBubble::kWidth) << hint;
      EXPECT_GE(bubble->height(), TTreeViewHintBubble::kHeight) << hint;
      // The tip is the lower edge of the bubble, so a taller bubble has to grow upwards. One pixel
      // is allowed for rounding.
      EXPECT_NEAR(bubble->y() + bubble->height(), at.y(), 1.0) << hint;
    }
  }
  EXPECT_GT(shown, 4);
}

// Both moves stay in the status column and only the row kind changes, so a different text proves
// that the kind takes part in the lookup.
TEST_F(TreeViewHintBubbleTest, ATableEntryShowsForItsColumnAndRowKind) {
  auto* project = RowOf(NPTNODE_PROJECT, Prj());
  MoveTo(CellMiddle(project, 2));
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_EQ(bubble->TextLabel()->text(), QStringLiteral("Project Status"));
  auto* act = RowOf(NPTNODE_ACT, plan->GetActList().front()->GetActId());
  ASSERT_NE(act, nullptr);
  MoveTo(CellMiddle(act, 2));
  EXPECT_EQ(bubble->TextLabel()->text(), QStringLiteral("Activity status."));
}

// Every shown cell with a text, for every column type, by what the column table says for it.
TEST_F(TreeViewHintBubbleTest, EmptyEntriesHideAndQuestionMarksShowTheRowsOwnHint) {
  // Each cell falls under one of three rules. An empty table entry hides the bubble, "?" asks the
  // row for its own hint, and other text is shown as it stands. The counters make sure that the
  // last two were really met.
  int computed = 0, hiddenComputed = 0, constant = 0;
  for (int type = 0; type <= static_cast<int>(QZK_PTCT_WORKTYPE); ++type) {
    const auto column = static_cast<TQuillon_ProjectTreeColumnType>(type);
    // Only the first column carries the type under test, so each row is probed at position 1.
    ctrl->ColumnType = {column, QZK_PTCT_END, QZK_PTCT_END, QZK_PTCT_END, QZK_PTCT_END, QZK_PTCT_END};
    ctrl->RefreshTree();
    for (auto* row : ctrl->ReferenceArray()) {
      if (row->ColumnText[0].empty()) continue;
      const std::string_view entry = ProjectTreeColumnHint(column, row->NodeType());
      SCOPED_TRACE(row->NodeName + " column type " + std::to_string(type));
      // Starts each cell from a hidden bubble, so one left over from the previous cell cannot pass
      // for a new one.
      bubble->HideBubble();
      MoveTo(CellMiddle(row, 1));
      if (entry.empty()) {
        EXPECT_FALSE(bubble->isVisible());
      } else if (entry == "?") {
        // The row may have nothing to say even for "?", and then the bubble has to stay hidden
        // instead of showing the mark or an empty box.
        const std::string special = row->GetSpecialHintText(column, ctrl->RowContext());
        ++computed;
        if (special.empty()) ++hiddenComputed;
        EXPECT_EQ(bubble->isVisible(), !special.empty());
        if (!special.empty()) {
          EXPECT_EQ(bubble->TextLabel()->text().toStdString(), special);
        }
      } else {
        ++constant;
        EXPECT_TRUE(bubble->isVisible());
        EXPECT_EQ(bubble->TextLabel()->text().toStdString(), std::string(entry));
      }
    }
  }
  // The two are equal only if all the computed hints were empty.
  EXPECT_GT(computed, hiddenComputed) << "a cell whose entry is \"?\" and whose row has a hint";
  EXPECT_GT(constant, 0);
}

TEST_F(TreeViewHintBubbleTest, ACellWithATextWhoseEntryIsEmptyHidesTheBubble) {
  auto* categoryRow = RowOf(NPTNODE_CATEGORY, category->GetCategoryId());
  ASSERT_NE(categoryRow, nullptr);
  ASSERT_TRUE(ProjectTreeColumnHint(QZK_PTCT_STATUS, NPTNODE_CATEGORY).empty());
  // Written straight into the row, so that the cell has a text and only the empty table entry can
  // hide the bubble. A refresh after this line could replace it.
  categoryRow->ColumnText[1] = "shown";
  // Shows the bubble over the project first, because otherwise a bubble that never opened would
  // pass the last check.
  MoveTo(CellMiddle(RowOf(NPTNODE_PROJECT, Prj()), 2));
  ASSERT_TRUE(bubble->isVisible());
  MoveTo(CellMiddle(categoryRow, 2));
  EXPECT_FALSE(bubble->isVisible());
}

TEST_F(TreeViewHintBubbleTest, AQuestionMarkWhoseRowComputesNoHintHidesTheBubble) {
  // A milestone's person column asks the row; a milestone that is no checkpoint has nothing to say.
  auto* milestone = RowOf(NPTNODE_MILESTONE, plan->GetMilestonesList().front()->GetMilestoneId());
  ASSERT_NE(milestone, nullptr);
  ctrl->ColumnType[0] = QZK_PTCT_PERSON;
  // Has to come before the text is planted below, since it computes the column texts again.
  ctrl->RefreshTree();
  ASSERT_EQ(ProjectTreeColumnHint(QZK_PTCT_PERSON, NPTNODE_MILESTONE), "?");
  ASSERT_TRUE(milestone->GetSpecialHintText(QZK_PTCT_PERSON, ctrl->RowContext()).empty());
  milestone->ColumnText[0] = "AB";
  MoveTo(CellMiddle(RowOf(NPTNODE_PROJECT, Prj()), 1));
  ASSERT_TRUE(bubble->isVisible());
  MoveTo(CellMiddle(milestone, 1));
  EXPECT_FALSE(bubble->isVisible());
}

TEST_F(TreeViewHintBubbleTest, TheCustomAndTheEmptyColumnHaveNoHintNotTheLastCellsText) {
  auto* act = RowOf(NPTNODE_ACT, plan->GetActList().front()->GetActId());
  // Opens a valid hint first, so that its text would still be on screen if the next two cells were
  // ignored instead of hiding it.
  MoveTo(CellMiddle(act, 2));
  ASSERT_TRUE(bubble->isVisible());
  ASSERT_FALSE(act->ColumnText[4].empty()) << "the custom column shows the host's value";
  MoveTo(CellMiddle(act, 5));
  EXPECT_FALSE(bubble->isVisible());
  MoveTo(CellMiddle(act, 6));
  EXPECT_FALSE(bubble->isVisible());
}

// Rows of persons and work types have no entries in the hint table, so no position may open a
// bubble, not even where the cell shows a text.
TEST_F(TreeViewHintBubbleTest, PersonAndWorkTypeRowsAreGuarded) {
  // Replaces the project rows by persons and work types, which the assertion in the loop confirms
  // for each row.
  ctrl->ClearTree();
  ctrl->AddPeopleToTreeView(nullptr, false);
  ctrl->AddWorkTypesToTreeView(nullptr, nullptr);
  ctrl->RefreshTreeSimple(true);
  int rows = 0;
  for (auto* row : ctrl->ReferenceArray()) {
    ASSERT_TRUE(row->NodeType() == NPTNODE_PERSON || row->NodeType() == NPTNODE_WORKTYPE);
    ++rows;
    for (int position = 1; position <= 6; ++position) {
      MoveTo(CellMiddle(row, position));
      EXPECT_FALSE(bubble->isVisible()) << row->NodeName << " column " << position;
    }
  }
  EXPECT_GE(rows, 2);
  // The table itself: node types past its row kinds (and the root before them) read nothing.
  for (int column = 0; column < QuillonProjectTreeColumnTypeCount; ++column)
    for (const auto type : {NPTNODE_EMPTY, NPTNODE_ROOT, NPTNODE_DEPENDENCY, NPTNODE_PERSON, NPTNODE_WORKTYPE, NPTNODE_HOURCOST})
      EXPECT_TRUE(ProjectTreeColumnHint(static_cast<TQuillon_ProjectTreeColumnType>(column), type).empty());
}

// --- Placement and timing ---

TEST_F(TreeViewHintBubbleTest, TheCalloutsTipSitsOnThePointer) {
  auto* project = RowOf(NPTNODE_PROJECT, Prj());
  const QPointF p = CellMiddle(project, 1);
  MoveTo(p);
  ASSERT_TRUE(bubble->isVisible());
  // The bubble is 200 by 80 and its tip is at the middle of the lower edge, so its corner lies 100
  // left of and 80 above the pointer.
  EXPECT_EQ(bubble->pos(), (p - QPointF(100, 80)).toPoint());
  EXPECT_EQ(bubble->size(), QSize(200, 80));
  EXPECT_FLOAT_EQ(bubble->MouseX(), static_cast<float>(p.x()));
  EXPECT_FLOAT_EQ(bubble->MouseY(), static_cast<float>(p.y()));
}

// The 800 ms consist of a wait of 500 and a fade of 300. The test sets the animation's clock
// itself, so the result does not depend on how fast the machine is.
TEST_F(TreeViewHintBubbleTest, ShowsOnlyAfterThePointerRestedHalfASecond) {
  auto* project = RowOf(NPTNODE_PROJECT, Prj());
  QSequentialAnimationGroup* fade = bubble->OpacityAnimation();
  ASSERT_EQ(fade->duration(), 800);
  MoveTo(CellMiddle(project, 1));
  // The bubble already counts as visible during the wait; only its opacity of 0 keeps it unseen.
  ASSERT_EQ(fade->state(), QAbstractAnimation::Running);
  EXPECT_DOUBLE_EQ(bubble->Opacity(), 0);
  fade->setCurrentTime(499);
  EXPECT_DOUBLE_EQ(bubble->Opacity(), 0) << "still waiting";
  // A move within the same cell starts the wait again.
  MoveTo(CellMiddle(project, 1) + QPointF(3, 1));
  // The wait starts from zero again, so a pointer that keeps moving never lets the bubble appear.
  EXPECT_EQ(fade->currentTime(), 0);
  EXPECT_DOUBLE_EQ(bubble->Opacity(), 0);
  // Halfway through the fade, 150 of its 300 ms, so the opacity has to lie strictly between the
  // ends.
  fade->setCurrentTime(650);
  EXPECT_GT(bubble->Opacity(), 0);
  EXPECT_LT(bubble->Opacity(), 1);
  fade->setCurrentTime(800);
  EXPECT_DOUBLE_EQ(bubble->Opacity(), 1);
  // Qt stops an animation when its clock reaches the full duration.
  EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped);
  // Leaving the tree hides it at once.
  bubble->HideBubble();
  EXPECT_FALSE(bubble->isVisible());
  EXPECT_DOUBLE_EQ(bubble->Opacity(), 0);
}

// The pointer is given in viewport coordinates, but a child of the tree is placed in the tree's
// own. The position has to be mapped, or the bubble would be off by the viewport's offset inside
// the tree.
TEST_F(TreeViewHintBubbleTest, ABubbleOnTheTreeItselfIsPlacedOverTheViewport) {
  auto* onView = new TTreeViewHintBubble(&view, ctrl.get());
  auto* project = RowOf(NPTNODE_PROJECT, Prj());
  const QPointF p = CellMiddle(project, 1);
  onView->HandleMouseMove({}, static_cast<float>(p.x()), static_cast<float>(p.y()));
  EXPECT_EQ(onView->pos(), view.viewport()->mapTo(&view, (p - QPointF(100, 80)).toPoint()));
}

// Pictures of the bubble over the tree in both themes, when QUILLON_DIALOG_SHOTS names a folder.
TEST_F(TreeViewHintBubbleTest, LooksInBothThemes) {
  auto* milestone = RowOf(NPTNODE_MILESTONE, plan->GetMilestonesList().front()->GetMilestoneId());
  ASSERT_NE(milestone, nullptr);
  view.resize(900, 220);
  for (const bool dark : {false, true}) {
    GlobalStyleConfig().CheckInit();
    GlobalStyleConfig().SetDarkMode(dark);
    // The page behind the tree is dark in the dark theme.
    QPalette palette = view.palette();
    palette.setColor(QPalette::Base, dark ? QColor(0x32, 0x32, 0x32) : QColor(Qt::white));
    view.setPalette(palette);
    MoveTo(CellMiddle(milestone, 3));
    ASSERT_TRUE(bubble->isVisible());
    // Jumps to the end of the fade, since a picture taken during the wait would show no bubble.
    bubble->OpacityAnimation()->setCurrentTime(800);
    view.viewport()->update();
    EXPECT_FALSE(view.grab().toImage().isNull());
    test::SaveShotIfAsked(view, dark ? "tree-hint-bubble-dark" : "tree-hint-bubble-bright");
  }
  // The style configuration is global, so the bright theme is restored for the tests that run
  // afterwards.
  GlobalStyleConfig().SetDarkMode(false);
}

}  // namespace
}  // namespace quillon::treeviewtest
