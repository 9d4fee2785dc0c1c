// The portfolio list of the presentation window's third page over the sample portfolio: the
// initial filter of active projects, the status filter by its check boxes, the remaining-work
// figures computed off the main thread (seeded, repeatable, kept when a category collapses), the
// colour band against the largest 95 % value, and the row selection that swaps the availability
// page for the project page.

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/elements/TNorvanePresentationStyledRoundCheckBox.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/pages/availability/TPresentationModeShowAvailability.h"
#include "presentation/pages/portfolio/PortfolioWorkFigures.h"
#include "presentation/pages/portfolio/TPresentationMode_PortfolioList.h"
#include "presentation/pages/portfolio/TPresentationMode_PortfolioListCatElement.h"
#include "presentation/pages/portfolio/TPresentationMode_PortfolioListPrjElement.h"
#include "presentation/pages/portfolio/TPresentationMode_PrjFilterSettingsPanel.h"
#include "presentation/pages/project/TPresentationModeShowProject.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/support/PresentationWindowFixture.h"
#include "presentation/window/TPresentationMode_Form.h"
#include "presentation/window/TPresentationView_Ctrl.h"
#include "views/overlay/TDescriptionOverlay.h"

namespace quillon::test {
namespace {

// Drives the portfolio list with simulated mouse and key events and compares it with what the
// sample tree and the controller say. Each window test starts with Page(), which opens the window
// on first use, and works on the row widgets the list hands out. Figures arrive from another
// thread, so tests that read them call WaitForFigures() first. The band tests further down need no
// window: they feed made-up totals straight into the gradient function and check its stops.
class PortfolioList : public PresentationWindowFixture {
 protected:
  TPresentationMode_PortfolioList& Page() {
    // The window is tested first, so Ctrl() is not asked before a window exists. Later calls in
    // the same test skip Open() and return the list already there.
    if (Window() == nullptr || Ctrl().PortfolioList() == nullptr) Open(pvtTeamOverview);
    return *Ctrl().PortfolioList();
  }

  // The projects of first-level categories whose state is among States, in tree order.
  std::vector<int32_t> ProjectsOfStates(std::initializer_list<TNorvaneProjectStatus> States) const {
    // Worked out from the tree alone, so the expected ids do not depend on the list under test.
    std::vector<int32_t> Ids;
    for (const auto& Category : *sample->Tree()->Children()) {
      // Only direct children of first-level categories are looked at below. A deleted category
      // takes its projects out with it, even those not deleted themselves.
      if (Category->GetNodeType() != NPTNODE_CATEGORY || Category->GetNodeItem()->GetIsDeleted()) continue;
      for (const auto& Node : *Category->Children()) {
        if (Node->GetNodeType() != NPTNODE_PROJECT) continue;
        const auto& Project = static_cast<const INorvanePTProjectNode&>(*Node).GetProjectItem();
        if (!Project->GetIsDeleted() && std::find(States.begin(), States.end(), Project->GetPrjStatus()) != States.end())
          Ids.push_back(Project->GetPrjID());
      }
    }
    return Ids;
  }

  // isVisible() is also false when a parent widget is hidden, so this returns ids only while the
  // page itself is shown. The ids keep the row order, which lets a caller compare order as well as
  // content.
  static std::vector<int32_t> ShownProjects(const TPresentationMode_PortfolioList& List) {
    std::vector<int32_t> Ids;
    for (auto* Row : List.ProjectRows())
      if (Row->isVisible()) Ids.push_back(Row->PrjItem()->GetPrjID());
    return Ids;
  }

  // Toggles one state's check box: a second call for the same state undoes the first. The filter
  // icon is clicked only while the panel is hidden, so several calls in a row leave it open.
  void ClickState(TPresentationMode_PortfolioList& List, TNorvaneProjectStatus State) {
    if (!List.FilterSettingsPanel()->isVisible()) QTest::mouseClick(List.FilterProjectsIcon(), Qt::LeftButton);
    // A failed ASSERT leaves only this helper, not the calling test, and it compiles only because
    // the helper returns void.
    ASSERT_TRUE(List.FilterSettingsPanel()->isVisible());
    // The status value itself is the index, so the check boxes must stay in the order of the
    // status enum.
    auto* Box = List.FilterSettingsPanel()->CheckBoxes()[static_cast<size_t>(State)];
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(10, Box->height() / 2));
  }
};

TEST_F(PortfolioList, ListsTheActiveProjectsFirstAndFollowsTheStatusCheckBoxes) {
  auto& List = Page();
  EXPECT_TRUE(List.isVisible());
  EXPECT_TRUE(Ctrl().ShowAvailabilityFrame() != nullptr && Ctrl().ShowAvailabilityFrame()->isVisible());
  // Made once when created and once when shown.
  EXPECT_EQ(List.RefreshCount(), 2);
  const auto Active = ProjectsOfStates({PRJSTATUS_ACTIVE});
  ASSERT_FALSE(Active.empty());
  // Compares ids and order: the rows must follow the tree.
  EXPECT_EQ(ShownProjects(List), Active);

  // Active stays ticked, so the list now holds both states. Only the number of rows is compared
  // here.
  ClickState(List, PRJSTATUS_DONE);
  EXPECT_EQ(ShownProjects(List).size(), ProjectsOfStates({PRJSTATUS_ACTIVE, PRJSTATUS_DONE}).size());
  // The second click unticks Done again; unticking Active after it leaves no state chosen.
  ClickState(List, PRJSTATUS_DONE);
  ClickState(List, PRJSTATUS_ACTIVE);
  // Nothing listed; the headings stay.
  EXPECT_TRUE(List.ProjectRows().empty());
  for (auto* Cat : List.PortfolioListCatElements()) EXPECT_FALSE(Cat->isVisible());
  EXPECT_TRUE(List.TopLayout()->isVisible());
  // The panel's own close button hides it.
  QTest::mouseClick(List.FilterSettingsPanel()->CloseIcon(), Qt::LeftButton);
  EXPECT_FALSE(List.FilterSettingsPanel()->isVisible());
}

TEST_F(PortfolioList, TheListLetsThePanelShowThrough) {
  auto& List = Page();
  ASSERT_NE(List.ScrollBox()->widget(), nullptr);
  // QScrollArea::setWidget() switches autoFillBackground on for the widget it takes, so the page
  // has to switch it off after that call. Otherwise the palette's background would cover the
  // panel.
  EXPECT_FALSE(List.ScrollBox()->widget()->autoFillBackground());
  EXPECT_FALSE(List.ScrollBox()->viewport()->autoFillBackground());
}

TEST_F(PortfolioList, DoneProjectsShowNothingLeftAndKeepAPlainFill) {
  auto& List = Page();
  // Added to the active projects, which stay listed and supply the largest value for the check at
  // the end.
  ClickState(List, PRJSTATUS_DONE);
  ClickState(List, PRJSTATUS_CLOSED);
  List.WaitForFigures();
  int finished = 0;
  double largest = 0;
  for (auto* Row : List.ProjectRows()) {
    const auto Status = Row->PrjItem()->GetPrjStatus();
    if (Status != PRJSTATUS_DONE && Status != PRJSTATUS_CLOSED) {
      // Only unfinished rows count towards the largest value, so finished ones must not affect the
      // list's own maximum.
      largest = std::max(largest, Row->WorkLeftP95());
      continue;
    }
    ++finished;
    EXPECT_FALSE(Row->HasDistribution());
    EXPECT_EQ(Row->WorkLeft(), 0);
    EXPECT_EQ(Row->WorkLeftP95(), 0);
    // No stops means the row is painted with the plain fill.
    EXPECT_TRUE(Row->BandStops().isEmpty());
    EXPECT_EQ(Row->WorkLeftLabel()->text(), QStringLiteral("0"));
  }
  EXPECT_GT(finished, 0);
  EXPECT_EQ(List.MaxWorkLeft95(), largest);
}

TEST_F(PortfolioList, SeededFiguresRepeatAndTheLargestBandEndsAtTheRowsEnd) {
  auto& List = Page();
  // Set before the first refresh. Both runs must then start from this same seed, without it being
  // set again between them.
  List.SetRandomSeed(20261217);
  const auto Figures = [&] {
    List.Refresh();
    List.WaitForFigures();
    std::map<int32_t, std::pair<double, double>> ByProject;
    // Keyed by project id, so a difference between two runs points to the figures and not to the
    // row order.
    for (auto* Row : List.ProjectRows()) ByProject[Row->PrjItem()->GetPrjID()] = {Row->WorkLeft(), Row->WorkLeftP95()};
    return ByProject;
  };
  const auto First = Figures();
  // An exact comparison of doubles: the same seed has to give the same values to the last bit,
  // whatever the threads' timing.
  EXPECT_EQ(Figures(), First);

  double largest = 0;
  TPresentationMode_PortfolioListPrjElement* widest = nullptr;
  for (auto* Row : List.ProjectRows()) {
    ASSERT_TRUE(Row->FiguresReady());
    EXPECT_LE(Row->WorkLeft(), Row->WorkLeftP95());
    EXPECT_EQ(Row->WorkLeftLabel()->text(), QString::number(Row->WorkLeft(), 'f', 0));
    // Strictly greater, starting from 0: a row with nothing left is never picked, and of equal
    // rows the first one stays.
    if (Row->WorkLeftP95() > largest) {
      largest = Row->WorkLeftP95();
      widest = Row;
    }
  }
  ASSERT_NE(widest, nullptr);
  EXPECT_EQ(List.MaxWorkLeft95(), largest);
  const QGradientStops& Stops = widest->BandStops();
  // One fill stop at offset 0 and twenty stops taken from the distribution.
  ASSERT_EQ(Stops.size(), 21);
  EXPECT_EQ(Stops.front().first, 0);
  // Position 9501 lies at or just beyond the 95 % value at 9500.
  EXPECT_GE(Stops.back().first, 1.0);
  EXPECT_LT(Stops.back().first, 1.01);
  for (auto* Row : List.ProjectRows())
    if (!Row->BandStops().isEmpty()) {
      // Index 20 is the last stop. All rows are scaled by the same reference, so no band may reach
      // further than the widest row's; rows with a plain fill have no stops to index.
      EXPECT_LE(Row->BandStops()[20].first, Stops.back().first);
    }
}

// Every heading shows its whole text and every column lies inside the page, at the usual text size
// and at twice it or just above (the first step of the window's text-size keys that reaches it): the page grows with the text, the
// figures' headings wrap to two lines, and a name too long for its column ends in "…".
TEST_F(PortfolioList, HeadingsAndColumnsStayWholeInsideThePage) {
  TPresentationMode_PortfolioList& page = Page();
  // Labels get their final texts before they are measured.
  page.WaitForFigures();
  TNorvanePresentationStyle& style = *Ctrl().GetPresentationStyle();
  // A window as wide as a usual screen, which has room for the page at twice the text size beside
  // the right column's least width.
  Window()->resize(1600, 1000);
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    ASSERT_TRUE(EnlargeTextTo(scale));
    // Lets posted layout requests run, so the sizes read below belong to the new text size.
    QApplication::processEvents();
    // Uses the scale really reached, not the one asked for, since the key steps may end just above
    // 2.
    EXPECT_EQ(page.width(), std::lround(TPresentationMode_PortfolioList::kListWidth * style.TextScale()));
    // Across the page (the list scrolls up and down).
    const auto expectInside = [&](const QWidget& label) {
      // Labels sit at different depths, so their position is mapped to the page before it is
      // compared with the page's width.
      const int left = label.mapTo(&page, QPoint(0, 0)).x();
      EXPECT_GE(left, 0);
      EXPECT_LE(left + label.width(), page.width());
    };
    for (auto* heading : page.TopLayout()->findChildren<TNorvanePresentationStyledBaseText*>()) {
      SCOPED_TRACE(heading->text().toStdString());
      expectInside(*heading);
      const QRect room = heading->contentsRect();
      // Wraps the text at the width available. Text that needs more lines than fit gives a
      // rectangle taller than the room, which the height check catches.
      const QRect needed =
          QFontMetrics(heading->font()).boundingRect(room, Qt::TextWordWrap | heading->alignment(), heading->text());
      EXPECT_LE(needed.width(), room.width());
      EXPECT_LE(needed.height(), room.height());
    }
    const auto rows = page.ProjectRows();
    ASSERT_FALSE(rows.empty());
    for (auto* row : rows) {
      for (auto* label : row->findChildren<TNorvanePresentationStyledBaseText*>()) {
        SCOPED_TRACE(label->FullText().toStdString());
        expectInside(*label);
        // text() is what is drawn, perhaps shortened, while FullText() is the whole name. The
        // drawn one must fit on a single line.
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width());
        if (label->text() != label->FullText()) { EXPECT_TRUE(label->text().endsWith(QChar(0x2026))); }
      }
    }
  }
}

TEST_F(PortfolioList, ACategoryRowShowsTheCategorysName) {
  auto& List = Page();
  ASSERT_FALSE(List.PortfolioListCatElements().empty());
  for (auto* Cat : List.PortfolioListCatElements()) {
    // The cast gives null when the node's item is no category, so the next check also covers the
    // node's kind.
    const auto Category = std::dynamic_pointer_cast<INorvaneCategoryItem>(Cat->Node()->GetNodeItem());
    ASSERT_NE(Category, nullptr);
    QStringList Texts;
    for (auto* Label : Cat->findChildren<TNorvanePresentationStyledBaseText*>()) Texts << Label->text();
    // Compares the whole list of labels, so any additional text in the row fails as well.
    EXPECT_EQ(Texts, QStringList{QString::fromStdString(Category->GetCategoryName())});
  }
}

TEST_F(PortfolioList, CollapsingACategoryKeepsItsRowsAndTheirFigures) {
  auto& List = Page();
  List.WaitForFigures();
  TPresentationMode_PortfolioListCatElement* Cat = nullptr;
  // There is no break, so the last category with rows is used.
  for (auto* Each : List.PortfolioListCatElements())
    if (!Each->PortfolioListPrjElements().empty()) Cat = Each;
  ASSERT_NE(Cat, nullptr);
  const auto Rows = Cat->PortfolioListPrjElements();
  const double Left = Rows.front()->WorkLeft();
  // The address is kept, not the values: if it is unchanged after expanding, the row still holds
  // the same figures object and did not get a new one.
  const auto* Figures = &*Rows.front()->Figures();

  QTest::mouseClick(Cat, Qt::LeftButton, {}, QPoint(60, 10));
  EXPECT_TRUE(Cat->Collapsed);
  EXPECT_TRUE(Cat->isVisible());
  for (auto* Row : Rows) EXPECT_FALSE(Row->isVisible());
  // Right clicks do nothing on a category.
  QTest::mouseClick(Cat, Qt::RightButton, {}, QPoint(60, 10));
  EXPECT_TRUE(Cat->Collapsed);

  QTest::mouseClick(Cat, Qt::LeftButton, {}, QPoint(60, 10));
  EXPECT_FALSE(Cat->Collapsed);
  // Compares pointers with the copy taken before, so rows rebuilt with equal content would fail.
  EXPECT_EQ(Cat->PortfolioListPrjElements(), Rows);
  for (auto* Row : Rows) EXPECT_TRUE(Row->isVisible());
  EXPECT_EQ(Rows.front()->WorkLeft(), Left);
  EXPECT_EQ(&*Rows.front()->Figures(), Figures);
}

TEST_F(PortfolioList, ASelectedRowShowsItsProjectUntilClickedAgainOrEscape) {
  auto& List = Page();
  auto Rows = List.ProjectRows();
  ASSERT_GE(Rows.size(), 2u);
  QTest::mouseClick(Rows[0], Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_EQ(List.SelectedElement(), Rows[0]);
  ASSERT_NE(Ctrl().ShowProjectFrame(), nullptr);
  EXPECT_TRUE(Ctrl().ShowProjectFrame()->isVisible());
  EXPECT_EQ(Ctrl().GetShownProjectNode(), Rows[0]->Node());
  EXPECT_FALSE(Ctrl().ShowAvailabilityFrame()->isVisible());

  // Selecting another row directly moves the selection; the first row need not be clicked off
  // beforehand.
  QTest::mouseClick(Rows[1], Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_FALSE(Rows[0]->Selected());
  EXPECT_EQ(Ctrl().GetShownProjectNode(), Rows[1]->Node());
  QTest::mouseClick(Rows[1], Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_EQ(List.SelectedElement(), nullptr);
  EXPECT_TRUE(Ctrl().ShowAvailabilityFrame()->isVisible());
  EXPECT_FALSE(Ctrl().ShowProjectFrame()->isVisible());

  QTest::mouseClick(Rows[0], Qt::LeftButton, {}, QPoint(100, 10));
  // The key goes to the window, not to the row, so Escape has to work without a row having the
  // focus.
  QTest::keyClick(Window(), Qt::Key_Escape);
  EXPECT_EQ(List.SelectedElement(), nullptr);
  EXPECT_TRUE(Ctrl().ShowAvailabilityFrame()->isVisible());
}

TEST_F(PortfolioList, HoveringARowMarksItsProjectInTheAvailabilityPlot) {
  auto& List = Page();
  auto* Row = List.ProjectRows().front();
  // Events made by hand keep the test independent of where the real pointer is. sendEvent()
  // delivers at once, so the results can be checked without waiting.
  QEnterEvent Enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(Row, &Enter);
  EXPECT_EQ(List.HighlightedProjectId(), Row->PrjItem()->GetPrjID());
  EXPECT_EQ(Ctrl().ShowAvailabilityFrame()->HighlightPrjId(), Row->PrjItem()->GetPrjID());
  QEvent Leave(QEvent::Leave);
  QCoreApplication::sendEvent(Row, &Leave);
  // Id 0 stands for no highlighted project, in the list and in the plot alike.
  EXPECT_EQ(List.HighlightedProjectId(), 0);
  EXPECT_EQ(Ctrl().ShowAvailabilityFrame()->HighlightPrjId(), 0);
}

TEST_F(PortfolioList, ARightClickOpensTheProjectsDescriptionCard) {
  auto& List = Page();
  auto* Row = List.ProjectRows().front();
  QTest::mouseClick(Row, Qt::RightButton, {}, QPoint(100, 10));
  TDescriptionOverlay* Card = Ctrl().LocalDescriptionOverlay();
  ASSERT_NE(Card, nullptr);
  EXPECT_TRUE(Card->isVisible());
  EXPECT_EQ(Card->ActiveNode(), Row->Node());
  // A right click is no selection.
  EXPECT_EQ(List.SelectedElement(), nullptr);
}

// The band's stops against the reference value.
struct BandCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
  const char* Name;
  // The value every total is divided by; zero or less gives no stops at all.
  double RefMax;
  // True when no stops are expected; the test then ends early and LastOffset is not read.
  bool Plain;
  // The last total, 200, divided by RefMax.
  double LastOffset;
};

class PortfolioBand : public ::testing::TestWithParam<BandCase> {};

// The totals run 10, 20, up to 200 for stop 20. With a reference of 200, stop 1 lies at 10 / 200 =
// 0.05 and stop 20 at 1.0. The red value at stop 20 is 5 % of 255, which is 12.75 and rounds to
// 13.
TEST_P(PortfolioBand, StopsFollowTheTotalsOverTheReference) {
  TPortfolioWorkFigures Figures;
  for (int i = 0; i < TPortfolioWorkFigures::kStopCount; ++i) Figures.StopTotals[static_cast<size_t>(i)] = 10.0f * (i + 1);
  // Both colours have the same alpha, so only the colour channels change along the band.
  const QColor Time = QColor::fromRgba(0x40FFFFFF);
  const QColor Fill = QColor::fromRgba(0x40000000);
  const auto Stops = WorkDistrGradientStops(Figures, GetParam().RefMax, Time, Fill);
  ASSERT_EQ(!Stops.has_value(), GetParam().Plain);
  if (!Stops) return;
  ASSERT_EQ(Stops->size(), 21);
  EXPECT_EQ((*Stops)[0], QGradientStop(0.0, Fill));
  // The pure time colour starts at stop 1, not at offset 0, where the fill stands.
  EXPECT_EQ((*Stops)[1].second, Time);
  EXPECT_DOUBLE_EQ((*Stops)[1].first, 10.0 / GetParam().RefMax);
  EXPECT_DOUBLE_EQ((*Stops)[20].first, GetParam().LastOffset);
  // Stop 20 is 95 % of the way from the time colour to the fill: white 255 towards black 0.
  EXPECT_EQ((*Stops)[20].second.red(), 13);
}

// The reference of 400 is twice the last total, so that band ends at 200 / 400 = 0.5, halfway
// along the row.
INSTANTIATE_TEST_SUITE_P(Cases, PortfolioBand,
                         ::testing::Values(BandCase{"ReferenceZeroIsAPlainFill", 0, true, 0},
                                           BandCase{"NegativeReferenceIsAPlainFill", -1, true, 0},
                                           BandCase{"LastTotalAtTheReference", 200, false, 1.0},
                                           BandCase{"ASmallerProjectEndsEarlier", 400, false, 0.5}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The checked positions lie 500 apart per stop: 1, then 501, and 1 + 19 * 500 = 9501 for stop 20.
// That is one past the 95 % position, which is why the widest band may end slightly beyond 1.0.
TEST(PortfolioStops, AreAtPositionsOneToNineThousandFiveHundredAndOne) {
  EXPECT_EQ(TPortfolioWorkFigures::StopPosition(1), 1);
  EXPECT_EQ(TPortfolioWorkFigures::StopPosition(2), 501);
  EXPECT_EQ(TPortfolioWorkFigures::StopPosition(20), 9501);
  EXPECT_EQ(TPortfolioWorkFigures::kWorkLeftPosition, 7000);
  EXPECT_EQ(TPortfolioWorkFigures::kWorkLeftP95Position, 9500);
}

}  // namespace
}  // namespace quillon::test
