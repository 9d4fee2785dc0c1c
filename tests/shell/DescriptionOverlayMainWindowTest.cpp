// The description overlay in the main window over the sample portfolio: made at start-up over the
// overlay layer, opened by a right click on the planning board (a symbol and a tree row) and on the
// priority list, a description edited and read back from the file, and the jump to the board. A
// description longer than what may be typed is shown and kept whole; typing, pasting and dropping
// are held to the limit without moving the caret, and a dropped link is saved like typed text.

#include <QApplication>
#include <functional>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "shell/support/SampleMainWindow.h"
#include "views/board/page/TZephraFrame.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/board/symbols/TNVisualCommon.h"
#include "views/overlay/DescriptionOverlayEntry.h"
#include "views/overlay/TDescriptionOverlay.h"
#include "views/overlay/TQuillon_DescriptionContent.h"
#include "views/overlay/progress/TQuillon_DescriptionContent_Progress.h"
#include "views/priority/TPrioFrame.h"
#include "views/priority/TQuillon_PrioListElement.h"
#include "views/priority/TQuillon_PrioListPopulation.h"
#include "views/resources/TLumioFrame.h"
#include "views/tree/TQuillon_ProjectTreeModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "widgets/FlatMarkDownView.h"
#include "widgets/TMarkDownToolsFrame.h"

namespace quillon::test {
namespace {

using DescriptionOverlayInMainWindow = SampleMainWindowFixture;

// Polls the overlay's status while events keep running, and gives false when DOS_Single is not
// reached before the deadline. Callers assert the result before they touch the card or open a side
// panel, so a slow opening fails here and not at a later, less clear check.
bool OverlaySettled(TDescriptionOverlay* Overlay)
{
  return QTest::qWaitFor([&] { return Overlay->OverlayStatus() == DOS_Single; }, kSettleDeadlineMs);
}

// Goes through two ways of opening on the board, both closed with Ctrl+S: first a symbol with an
// edited text, then a tree row with nothing changed.
TEST_F(DescriptionOverlayInMainWindow, OpensFromTheBoardAndSavesAnEditedDescription)
{
  OpenWindow();
  TDescriptionOverlay* overlay = window->DescriptionOverlay();
  ASSERT_NE(overlay, nullptr);
  // The window's own accessor and the global one must give the same object, since the tests mix
  // calls on the overlay with free functions such as IsDescriptionOverlayVisible.
  EXPECT_EQ(overlay, MainDescriptionOverlay());
  EXPECT_EQ(overlay->parentWidget(), window->OverlayLayout());
  PressPageKey(*window, Qt::Key_4);
  TZephraFrame* board = window->ZephraFrame();
  ASSERT_NE(board, nullptr);

  // A right click on an activity's symbol.
  TNVisualCommon* symbol = nullptr;
  // Takes the first activity that is not deleted. The loop ends there even when its graphics
  // object is of another class; the cast then leaves null and the assertion below stops the test.
  for (INVisualPlanModelObject* visual : board->Canvas()->VisualPlanModel()->Visuals()) {
    const auto node = visual->GetNode();
    if (node && node->GetNodeType() == NPTNODE_ACT && !node->GetNodeItem()->GetIsDeleted()) {
      symbol = dynamic_cast<TNVisualCommon*>(visual->GraphicsObject());
      break;
    }
  }
  ASSERT_NE(symbol, nullptr);
  const auto act = symbol->GetNode();
  // The handler is called directly with a screen position, so the test does not depend on where
  // the board has scrolled the symbol.
  symbol->ShowDescription(window->mapToGlobal(QPoint(400, 300)));
  ASSERT_TRUE(overlay->isVisible());
  EXPECT_TRUE(IsDescriptionOverlayVisible());
  EXPECT_TRUE(window->OverlayLayout()->isVisible());
  ASSERT_TRUE(overlay->ActiveNode()->IsSame(act));
  ASSERT_TRUE(OverlaySettled(overlay));

  const std::string text = "# Edited in the overlay\nSaved when it closes.";
  // setPlainText changes a read-only edit too, so without this check the test could pass on a card
  // the user cannot type into.
  ASSERT_FALSE(overlay->Card()->mDescriptions->isReadOnly());
  overlay->Card()->mDescriptions->setPlainText(QString::fromStdString(text));
  // Ctrl+S reaches the overlay first: it closes and saves.
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_FALSE(overlay->NeedToSave());
  // A second registry on the same file sees what was written, not the row objects the window holds
  // in memory.
  RegistryTestWorkstation reader(file->Params(), RegistryTestWorkstation::TSchema::Existing);
  ASSERT_TRUE(reader.Registry->UpdateFromStorage(false));
  ASSERT_NE(reader.Registry->GetActItem(act->GetNodeId()), nullptr);
  EXPECT_EQ(reader.Registry->GetActItem(act->GetNodeId())->GetDescription(), text);

  // A right click on a project's row of the board's tree opens its node.
  QTreeView* tree = board->TreeView();
  const auto* model = static_cast<const TQuillon_ProjectTreeModel*>(tree->model());
  QModelIndex projectRow;
  // Looks for a project among the top rows and their direct children, no deeper, and stops at the
  // first one. A project at the top ends the search before its children are looked at. A parent is
  // expanded because a row under a collapsed parent has no visible rectangle to click.
  for (int r = 0; r < model->rowCount() && !projectRow.isValid(); ++r) {
    const QModelIndex top = model->index(r, 0);
    if (model->RowOf(top)->NodeType() == NPTNODE_PROJECT) projectRow = top;
    for (int c = 0; c < model->rowCount(top) && !projectRow.isValid(); ++c) {
      if (model->RowOf(model->index(c, 0, top))->NodeType() == NPTNODE_PROJECT) {
        tree->expand(top);
        projectRow = model->index(c, 0, top);
      }
    }
  }
  ASSERT_TRUE(projectRow.isValid());
  // visualRect is given in viewport coordinates, and the viewport is the widget that receives the
  // mouse. The row is scrolled into view first so that its centre is a point that can be clicked.
  tree->scrollTo(projectRow);
  QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualRect(projectRow).center());
  ASSERT_TRUE(overlay->isVisible());
  EXPECT_TRUE(overlay->ActiveNode()->IsSame(model->RowOf(projectRow)->Node()));
  EXPECT_EQ(tree->currentIndex(), projectRow) << "the row under the pointer is selected";
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(overlay->isVisible());
}

TEST_F(DescriptionOverlayInMainWindow, OpensFromThePriorityListAndJumpsToTheBoard)
{
  OpenWindow();
  TDescriptionOverlay* overlay = window->DescriptionOverlay();
  ASSERT_NE(overlay, nullptr);
  PressPageKey(*window, Qt::Key_6);
  TPrioFrame* page = window->PrioFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->PrioList(), nullptr);
  ASSERT_FALSE(page->PrioList()->Rows().empty());
  TQuillon_PrioListElement* row = page->PrioList()->Rows().front();
  // The checks below compare the overlay's node with this row's milestone, so a row without one
  // ends the test here.
  ASSERT_NE(row->MilestoneItem, nullptr);
  QTest::mouseClick(row, Qt::RightButton, {}, QPoint(row->width() / 2, row->height() / 2));
  ASSERT_TRUE(overlay->isVisible());
  ASSERT_EQ(overlay->ActiveNode()->GetNodeType(), NPTNODE_MILESTONE);
  EXPECT_EQ(overlay->ActiveNode()->GetNodeId(), row->MilestoneItem->GetMilestoneId());
  // The object name shows which card was chosen for a milestone node. Its spelling, with the
  // capital S, has to match exactly.
  EXPECT_EQ(overlay->Card()->objectName(), QStringLiteral("TQuillon_DescriptionContent_MileStone"));
  ASSERT_TRUE(OverlaySettled(overlay));

  QTest::mouseClick(overlay->JumpButton(), Qt::LeftButton);
  // The jump is refused while a load holds the loading mark: the page change above waited until no
  // home page refresh was on its way to take it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->SelectedTab() == QZK_TAB_ZEPHRA; }, kSettleDeadlineMs));
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_EQ(window->SelectedTab(), QZK_TAB_ZEPHRA);
}

TEST_F(DescriptionOverlayInMainWindow, TheResourceRowsAreWiredToTheOverlay)
{
  OpenWindow();
  PressPageKey(*window, Qt::Key_5);
  ASSERT_NE(window->LumioFrame(), nullptr);
  // The callback is called directly below in place of a click on a row, so it must be set first.
  ASSERT_TRUE(static_cast<bool>(window->LumioFrame()->OnShowDescription));
  const auto milestone = window->Registry()->GetMilestonesList().front();
  std::shared_ptr<INorvanePTNode> node;
  ASSERT_TRUE(window->ProjectTree()->FindChild(milestone->GetMilestoneId(), NPTNODE_MILESTONE, node));
  window->LumioFrame()->OnShowDescription(node, window->mapToGlobal(QPoint(300, 200)));
  EXPECT_TRUE(IsDescriptionOverlayVisible());
  EXPECT_TRUE(DescriptionOverlayHandleKey(QStringLiteral("Ctrl+R"))) << "reload is swallowed while open";
  // Asked a second time because a handled key could still have closed the overlay: Ctrl+R must be
  // taken and leave it open.
  EXPECT_TRUE(IsDescriptionOverlayVisible());
}

// "Show progress" on a project opens the progress card beside the main panel.
TEST_F(DescriptionOverlayInMainWindow, ShowProgressOpensTheProgressCardOfAProject)
{
  OpenWindow();
  window->resize(1600, 1000);
  TDescriptionOverlay* overlay = window->DescriptionOverlay();
  ASSERT_NE(overlay, nullptr);
  const auto project = window->Registry()->GetProjectsList().front();
  std::shared_ptr<INorvanePTNode> node;
  ASSERT_TRUE(window->ProjectTree()->FindChild(project->GetPrjID(), NPTNODE_PROJECT, node));
  ShowDescriptionOverlay(node, {}, window->mapToGlobal(QPoint(300, 200)));
  ASSERT_TRUE(OverlaySettled(overlay));
  overlay->ShowProgress(true);
  // The cast gives null for a panel of another class as well as for no panel, so the next
  // assertion covers both.
  auto* card = qobject_cast<TQuillon_DescriptionContent_Progress*>(overlay->ProgressCard());
  ASSERT_NE(card, nullptr) << "the progress views' card fills the right panel";
  EXPECT_TRUE(QTest::qWaitFor([&] { return card->isVisible(); }, 30000));
  // Its title is the overlay's title style: 24 pixels, black weight, centred.
  auto* title = card->findChild<QLabel*>(QStringLiteral("txtTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->font().pixelSize(), 24);
  EXPECT_EQ(title->font().weight(), QFont::Black);
  // The alignment may carry a vertical flag too, so the horizontal one is tested by itself and not
  // by equality.
  EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
  QTest::keyClick(window.get(), Qt::Key_Escape);
}

// The sample's first activity with its description set in the file to Text (as another workstation
// stores it), before the window opens.
int32_t SetFirstActivityDescription(const TempSqliteFile& File, const std::string& Text)
{
  RegistryTestWorkstation writer(File.Params(), RegistryTestWorkstation::TSchema::Existing);
  // EXPECT is used because gtest's ASSERT macros need a function that returns void. A failed read
  // is recorded and the function goes on.
  EXPECT_TRUE(writer.Registry->UpdateFromStorage(false));
  for (const auto& act : writer.Registry->GetActList()) {
    if (act && !act->GetIsDeleted()) {
      act->SetDescription(Text);
      EXPECT_TRUE(writer.Registry->SaveToStorage());
      // Returns after the first match, so one description is changed and saved, and the caller
      // gets the id to find that activity again.
      return act->GetActId();
    }
  }
  // Marks the test as failed without ending it; the caller goes on with id 0.
  ADD_FAILURE() << "the sample has activities";
  return 0;
}

// Reads the file anew on each call. A missing activity and an empty description both give an empty
// string, so callers compare with a text that is not empty.
std::string StoredDescription(const TempSqliteFile& File, int32_t ActId)
{
  RegistryTestWorkstation reader(File.Params(), RegistryTestWorkstation::TSchema::Existing);
  EXPECT_TRUE(reader.Registry->UpdateFromStorage(false));
  const auto act = reader.Registry->GetActItem(ActId);
  return act ? act->GetDescription() : std::string();
}

// Opens the overlay on the activity and gives its memo the keyboard focus with the caret at the start.
QPlainTextEdit* OpenActivityCard(TQuillonMainForm& Window, int32_t ActId)
{
  std::shared_ptr<INorvanePTNode> node;
  // Null stands for a node not found, an overlay that did not settle or a missing card. The
  // callers assert the result, because this function cannot end their test.
  if (!Window.ProjectTree()->FindChild(ActId, NPTNODE_ACT, node))
    return nullptr;
  ShowDescriptionOverlay(node, {}, Window.mapToGlobal(QPoint(300, 200)));
  TDescriptionOverlay* overlay = Window.DescriptionOverlay();
  if (!OverlaySettled(overlay) || overlay->Card() == nullptr)
    return nullptr;
  QPlainTextEdit* memo = overlay->Card()->mDescriptions;
  memo->setFocus();
  // The caret must be at position 0: the long-text test counts its deletions and the pasted
  // characters from there.
  QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
  return memo;
}

TEST_F(DescriptionOverlayInMainWindow, ALongDescriptionIsShownAndKeptWholeAndTypingIsHeldToIt)
{
  // 5000 characters with a different letter at each end, so that a lost tail or a shifted start
  // shows up in the comparisons below.
  const std::string stored = std::string(4000, 'a') + std::string(1000, 'b');
  const int32_t actId = SetFirstActivityDescription(*file, stored);
  OpenWindow();
  QPlainTextEdit* memo = OpenActivityCard(*window, actId);
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->toPlainText().size(), 5000) << "the card shows the whole stored text";

  QTest::keyClick(memo, Qt::Key_X);
  EXPECT_EQ(memo->toPlainText().toStdString(), stored) << "a longer stored text does not grow";
  EXPECT_EQ(memo->textCursor().position(), 0);
  // Three deletions at the caret leave 4997 characters, which is room for three more up to the
  // stored 5000. Of the six in "pasted" only "pas" goes in, and the caret moves from 0 to 3.
  for (int i = 0; i < 3; ++i)
    QTest::keyClick(memo, Qt::Key_Delete);
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo->textCursor().position(), 3) << "the part of the paste that fits, the caret after it";
  EXPECT_TRUE(memo->toPlainText().startsWith(QStringLiteral("pasaaa")));
  EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral("bbb")));

  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(window->DescriptionOverlay()->isVisible());
  // "pas" takes the place of the first three letters and the other 4997 follow unchanged, so the
  // file again holds 5000 characters with the b's at the end.
  EXPECT_EQ(StoredDescription(*file, actId), "pas" + stored.substr(3));
}

// Where a link is dropped: on the memo being edited, or on the formatted text the card shows.
class DroppedLinkInMainWindow : public SampleMainWindowFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(DroppedLinkInMainWindow, IsSavedWhenTheOverlayCloses)
{
  const bool onFormattedView = GetParam();
  const int32_t actId = SetFirstActivityDescription(*file, "Notes");
  OpenWindow();
  QPlainTextEdit* memo = OpenActivityCard(*window, actId);
  ASSERT_NE(memo, nullptr);
  TQuillon_DescriptionContent* card = window->DescriptionOverlay()->Card();
  // Switches the card to its formatted text before the drop is aimed at that view.
  if (onFormattedView)
    card->markDownTools->svgViewClick();
  // Both targets are scrolling widgets, which get their drag and drop events through the viewport.
  QWidget* target = onFormattedView ? card->markDownTools->View()->viewport() : memo->viewport();
  // The link travels as plain text, not as a URL list. Both events below keep only a pointer to
  // this object, so it has to outlive them.
  QMimeData data;
  data.setText(QStringLiteral("https://example.com/plan"));
  const QPoint at = target->rect().center();
  // Qt sends a drag enter before a drop, and the test keeps that order.
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  // Whichever target takes the drop, the link must end up in the memo's text, in angle brackets.
  ASSERT_TRUE(memo->toPlainText().contains(QStringLiteral("<https://example.com/plan>")));
  EXPECT_TRUE(window->DescriptionOverlay()->NeedToSave()) << "the drop marks the card for saving";

  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(window->DescriptionOverlay()->isVisible());
  // The link stands on a line of its own after the old text, for both targets, although the caret
  // was at the start of the memo.
  EXPECT_EQ(StoredDescription(*file, actId), "Notes\n<https://example.com/plan>");
}

INSTANTIATE_TEST_SUITE_P(Targets, DroppedLinkInMainWindow, ::testing::Bool(),
                         [](const auto& Info) { return std::string(Info.param ? "FormattedView" : "Memo"); });

// With a side panel open (the project's information, or its progress) the main card keeps its
// close button inside it.
class SidePanelInMainWindow : public SampleMainWindowFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(SidePanelInMainWindow, TheMainCardKeepsItsCloseButton)
{
  const bool progress = GetParam();
  OpenWindow();
  window->resize(1600, 1000);
  TDescriptionOverlay* overlay = window->DescriptionOverlay();
  ASSERT_NE(overlay, nullptr);
  std::shared_ptr<INorvanePTNode> node;
  // FindChild fills node inside the condition, so the body only has to break. Activities that are
  // deleted or have no node in the tree are passed over.
  for (const auto& act : window->Registry()->GetActList())
    if (act && !act->GetIsDeleted() && window->ProjectTree()->FindChild(act->GetActId(), NPTNODE_ACT, node))
      break;
  ASSERT_NE(node, nullptr);
  ShowDescriptionOverlay(node, {}, window->mapToGlobal(QPoint(300, 200)));
  ASSERT_TRUE(OverlaySettled(overlay));
  if (progress)
    overlay->ShowProgress(true);
  else
    overlay->ShowProjectInfo(true);
  // The progress panel must lead to DOS_Right and the project's information to DOS_Left. Waiting
  // for that status lets the layout finish before the button is measured.
  const auto side = progress ? DOS_Right : DOS_Left;
  ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->OverlayStatus() == side; }, 30000));
  QWidget* close = overlay->ExitButton();
  QWidget* card = close->parentWidget();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(close->isVisible());
  // geometry() is relative to the parent, and the card is that parent, so both rectangles use the
  // same coordinates.
  EXPECT_TRUE(card->rect().contains(close->geometry())) << "the close button lies inside the main card";
  QTest::keyClick(window.get(), Qt::Key_Escape);
}

INSTANTIATE_TEST_SUITE_P(Panels, SidePanelInMainWindow, ::testing::Bool(),
                         [](const auto& Info) { return std::string(Info.param ? "Progress" : "ProjectInfo"); });


// A card's symbol at its top is drawn above its title, never across the title's letters, for the
// kinds of symbol box (50 high for activities, 60 for milestones and projects).
class CardSymbolInMainWindow : public SampleMainWindowFixture,
                               public ::testing::WithParamInterface<TNorvanePTNodeType> {};

TEST_P(CardSymbolInMainWindow, LiesAboveTheTitle)
{
  OpenWindow();
  ASSERT_TRUE(window);
  std::shared_ptr<INorvanePTNode> node;
  // Searches the tree depth first. It is a std::function because the lambda calls itself, and
  // every level shares node, so the first hit ends the whole search.
  std::function<void(const std::shared_ptr<INorvanePTNode>&)> find = [&](const std::shared_ptr<INorvanePTNode>& At) {
    TNorvanePTNodeList* children = nullptr;
    if (node != nullptr || !At->GetChildren(children) || children == nullptr) return;
    for (const auto& child : *children) {
      // The kind is compared before the item is read. A deleted node is not chosen, but its
      // children are still searched by the next line.
      if (node == nullptr && child->GetNodeType() == GetParam() && !child->GetNodeItem()->GetIsDeleted()) node = child;
      if (node == nullptr) find(child);
    }
  };
  find(window->ProjectTree());
  ASSERT_NE(node, nullptr) << "the sample has a node of the kind";
  ShowDescriptionOverlay(node, {}, window->mapToGlobal(QPoint(300, 200)));
  TDescriptionOverlay* overlay = window->DescriptionOverlay();
  ASSERT_TRUE(OverlaySettled(overlay));
  QWidget* symbol = nullptr;
  // More than one widget may carry this name, so hidden ones are skipped.
  for (auto* candidate : overlay->findChildren<QWidget*>(QStringLiteral("SymbolPaintBox")))
    if (candidate->isVisible()) symbol = candidate;
  ASSERT_NE(symbol, nullptr);
  QLabel* title = nullptr;
  // Searching from the symbol's parent keeps the title of another card out.
  for (auto* candidate : symbol->parentWidget()->findChildren<QLabel*>(QStringLiteral("txtTitle")))
    if (candidate->isVisible()) title = candidate;
  ASSERT_NE(title, nullptr);
  // QRect's bottom is top + height - 1: a box 50 high at y 10 ends at 59, so a title starting at
  // 60 passes and one at 40 fails.
  EXPECT_LE(symbol->geometry().bottom(), title->geometry().top()) << "the title starts below the symbol";
  QTest::keyClick(window.get(), Qt::Key_Escape);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CardSymbolInMainWindow,
                         ::testing::Values(NPTNODE_ACT, NPTNODE_MILESTONE, NPTNODE_PROJECT),
                         [](const auto& Info) {
                           // Any kind not named here becomes "Project". A kind added to the values
                           // needs its own branch, since gtest refuses duplicate test names.
                           return std::string(Info.param == NPTNODE_ACT        ? "Activity"
                                              : Info.param == NPTNODE_MILESTONE ? "Milestone"
                                                                                : "Project");
                         });

}  // namespace
}  // namespace quillon::test
