// The presentation project page over the sample portfolio: a project opened from the priority list
// and from the portfolio list shows its drawing with a legend of the drawn elements, Escape goes back
// to the list's right-hand page, e and q cycle the plan's size modes (not in the timeline), z morphs
// to the timeline and back, and a size mode the timeline cannot keep becomes "Total work". The
// plan/timeline switch stands above the page; a highlight repaints the drawing and its legend.

#include <QApplication>
#include <QTest>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/drawing/TPresentationDrawProject.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/pages/legend/TPresentationViewProjectLegendItem.h"
#include "presentation/pages/availability/TPresentationModeShowAvailability.h"
#include "presentation/pages/legend/TPresentationViewProjectLegendPopulation.h"
#include "presentation/pages/portfolio/TPresentationMode_PortfolioList.h"
#include "presentation/pages/portfolio/TPresentationMode_PortfolioListPrjElement.h"
#include "presentation/pages/priolist/TPresentationMode_PrioList.h"
#include "presentation/pages/priolist/TPresentationMode_PrioListElement.h"
#include "presentation/pages/priolist/TPresentationMode_PrioListTimeLine.h"
#include "presentation/pages/project/PresentationProjectNavigation.h"
#include "presentation/pages/project/TPresentationModeShowProject.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/support/ManualAnimationDriver.h"
#include "presentation/support/PresentationWindowFixture.h"
#include "presentation/window/TPresentationMode_Form.h"
#include "presentation/window/IPresentationFrameLayouts.h"
#include "presentation/window/TPresentationView_Ctrl.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

namespace quillon::test {
namespace {

using Mode = TPresentationDrawProject_Mode;
using Size = TPresentationDrawProject_ZephraMode;

class ProjectPage : public PresentationWindowFixture {
 protected:
  // The project page after a click on the first priority row.
  TPresentationModeShowProject& OpenFromPrioList() {
    Open(pvtPrioPoints);
    auto& rows = Ctrl().PrioList()->PrioListElements();
    EXPECT_FALSE(rows.empty());
    QTest::mouseClick(rows[0], Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_NE(Ctrl().ShowProjectFrame(), nullptr);
    return *Ctrl().ShowProjectFrame();
  }

  static void ExpectDrawn(const TPresentationModeShowProject& page, const std::shared_ptr<INorvanePTNode>& node) {
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.GetShownProjectNode(), node);
    ASSERT_NE(page.Drawing(), nullptr);
    EXPECT_FALSE(page.Drawing()->Elements().empty());
    ASSERT_NE(page.LegendPopulation(), nullptr);
    EXPECT_FALSE(page.LegendPopulation()->PeopleLegends().empty() && page.LegendPopulation()->GroupLegends().empty());
    EXPECT_EQ(page.ProjectDrawMode(), Mode::pdpZephra);
    EXPECT_FALSE(page.PaintBox()->grab().isNull());
  }

  void Key(char c) { QTest::keyClick(Window(), c); }

  // Takes an animation to the given share of its length (1: its end, which stops it).
  static void Step(QVariantAnimation& animation, double share) {
    animation.setCurrentTime(static_cast<int>(animation.duration() * share));
  }
  static void FinishLegend(TPresentationModeShowProject& page) { Step(*page.LegendHeightAni(), 1); }

  // Where a marker belongs beside a tool: centred on it along the marker's axis.
  static int SpotBeside(const QWidget& tool, const QWidget& marker, bool sideways) {
    return sideways ? tool.x() + (tool.width() - marker.width()) / 2 : tool.y() + (tool.height() - marker.height()) / 2;
  }
};

TEST_F(ProjectPage, APriorityRowShowsItsProjectsDrawingUntilEscape) {
  TPresentationModeShowProject& page = OpenFromPrioList();
  ExpectDrawn(page, Ctrl().PrioList()->PrioListElements()[0]->ProjectNode());
  QTest::keyClick(Window(), Qt::Key_Escape);
  EXPECT_FALSE(page.isVisible());
  EXPECT_TRUE(Ctrl().PrioList()->PrioListTimeLine()->isVisible());
}

TEST_F(ProjectPage, APortfolioRowShowsItsProjectsDrawingUntilEscape) {
  Open(pvtTeamOverview);
  auto rows = Ctrl().PortfolioList()->ProjectRows();
  ASSERT_FALSE(rows.empty());
  QTest::mouseClick(rows[0], Qt::LeftButton, {}, QPoint(100, 10));
  ASSERT_NE(Ctrl().ShowProjectFrame(), nullptr);
  ExpectDrawn(*Ctrl().ShowProjectFrame(), rows[0]->Node());
  QTest::keyClick(Window(), Qt::Key_Escape);
  EXPECT_FALSE(Ctrl().ShowProjectFrame()->isVisible());
  EXPECT_TRUE(Ctrl().ShowAvailabilityFrame()->isVisible());
}

TEST_F(ProjectPage, EAndQCycleTheSizeModesOfThePlanOnly) {
  TPresentationModeShowProject& page = OpenFromPrioList();
  ASSERT_NE(page.Drawing(), nullptr);
  struct Step {
    char key;
    Size after;
  };
  for (const Step& step : {Step{'e', Size::pdpSIZE}, Step{'e', Size::pdpUNCERTAINTY}, Step{'e', Size::pdpWORKLEFT},
                           Step{'e', Size::pdpPIE}, Step{'e', Size::pdpNORMAL}, Step{'q', Size::pdpPIE},
                           Step{'q', Size::pdpWORKLEFT}}) {
    Key(step.key);
    EXPECT_EQ(page.Drawing()->ZephraMode, step.after) << step.key;
    // Another mode re-lays the plan out; keys wait until it has settled.
    EXPECT_EQ(page.ProjectDrawMode(), Mode::pdpZephraAnimate);
    Key('e');
    EXPECT_EQ(page.Drawing()->ZephraMode, step.after);
    page.FinishAnimation();
    EXPECT_EQ(page.ProjectDrawMode(), Mode::pdpZephra);
  }
}

TEST_F(ProjectPage, ZMorphsToTheTimelineAndBackLeavingUncertaintyAsTotalWork) {
  TPresentationModeShowProject& page = OpenFromPrioList();
  ASSERT_NE(page.Drawing(), nullptr);
  Key('e');
  Key('e');  // ignored while re-laying out
  page.FinishAnimation();
  Key('e');
  page.FinishAnimation();
  ASSERT_EQ(page.Drawing()->ZephraMode, Size::pdpUNCERTAINTY);
  Key('z');
  EXPECT_EQ(page.ProjectDrawMode(), Mode::pdpToLumio);
  EXPECT_EQ(page.Drawing()->ZephraMode, Size::pdpSIZE);
  EXPECT_TRUE(page.IsProjectAnimationRunning());
  page.FinishAnimation();
  EXPECT_EQ(page.ProjectDrawMode(), Mode::pdpLumio);
  EXPECT_FALSE(page.PaintBox()->grab().isNull());
  // Size modes do nothing in the timeline.
  Key('e');
  EXPECT_EQ(page.Drawing()->ZephraMode, Size::pdpSIZE);
  // A switch asked for during a morph takes its view at once, without a second transition: the
  // running morph only ends.
  Key('4');
  EXPECT_EQ(page.ProjectDrawMode(), Mode::pdpToZephra);
  Key('5');
  EXPECT_EQ(page.ProjectDrawMode(), Mode::pdpLumio);
  EXPECT_TRUE(page.TimelineIcon()->IsSelected());
  EXPECT_TRUE(page.IsProjectAnimationRunning());
  page.FinishAnimation();
  EXPECT_EQ(page.ProjectDrawMode(), Mode::pdpLumio);
  Key('z');
  page.FinishAnimation();
  EXPECT_EQ(page.ProjectDrawMode(), Mode::pdpZephra);
}

// A drag pans the plan by its distance once released; a wheel notch zooms about the pointer and
// stops the fit from coming back on later updates; Home fits again.
TEST_F(ProjectPage, DragPansWheelZoomsAndHomeFitsThePlan) {
  TPresentationModeShowProject& page = OpenFromPrioList();
  ASSERT_NE(page.Drawing(), nullptr);
  QWidget* box = page.PaintBox();
  TPresentationDrawProject& drawing = *page.Drawing();
  const float panX = drawing.ZephraPanX, panY = drawing.ZephraPanY, zoom = drawing.ZephraZoom;
  const QPoint from(box->width() / 2, box->height() / 2);
  QTest::mousePress(box, Qt::LeftButton, {}, from);
  EXPECT_FALSE(page.ZoomAllOnUpdate);
  QTest::mouseMove(box, from + QPoint(40, -25));
  QTest::mouseRelease(box, Qt::LeftButton, {}, from + QPoint(40, -25));
  EXPECT_FLOAT_EQ(drawing.ZephraPanX, panX + 40);
  EXPECT_FLOAT_EQ(drawing.ZephraPanY, panY - 25);
  EXPECT_EQ(drawing.ZephraDelta, QPointF());

  QWheelEvent wheel(QPointF(from), box->mapToGlobal(QPointF(from)), {}, QPoint(0, 120), Qt::NoButton, {},
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(box, &wheel);
  EXPECT_FLOAT_EQ(drawing.ZephraZoom, static_cast<float>(zoom * kPresentationPlanZoomFactor));

  QTest::keyClick(Window(), Qt::Key_Home);
  EXPECT_TRUE(page.ZoomAllOnUpdate);
  EXPECT_FLOAT_EQ(drawing.ZephraZoom, zoom);
}

// The style gives the drawing its dependency colours; the frame's text-size keys scale its text.
TEST_F(ProjectPage, TheDrawingTakesTheStylesColoursAndTheTextSize) {
  TPresentationModeShowProject& page = OpenFromPrioList();
  EXPECT_NE(page.DrawStyle().DependencyColor, 0u);
  EXPECT_NE(page.DrawStyle().DependencyResolvedColor, 0u);
  const float before = page.DrawStyle().TextScale;
  QTest::keyClick(Window(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_GT(page.DrawStyle().TextScale, before);
  QTest::keyClick(Window(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(page.DrawStyle().TextScale, before);
}

TEST_F(ProjectPage, TheToolIconsSwitchModesAndTheSizeModesRestInTheTimeline) {
  TPresentationModeShowProject& page = OpenFromPrioList();
  ASSERT_NE(page.Drawing(), nullptr);
  ASSERT_TRUE(page.DisplayModeIcon(0)->isVisible());
  EXPECT_TRUE(page.PlanIcon()->isVisible());
  EXPECT_TRUE(page.DisplayModeIcon(0)->IsSelected());
  EXPECT_TRUE(page.PlanIcon()->IsSelected());

  QTest::mouseClick(page.DisplayModeIcon(3), Qt::LeftButton);
  EXPECT_EQ(page.Drawing()->ZephraMode, Size::pdpWORKLEFT);
  EXPECT_TRUE(page.DisplayModeIcon(3)->IsSelected());
  EXPECT_FALSE(page.DisplayModeIcon(0)->IsSelected());
  page.FinishAnimation();
  // Colour by developer: the legend shows people once opened.
  QTest::mouseClick(page.DisplayModeIcon(6), Qt::LeftButton);
  EXPECT_EQ(page.Drawing()->ColorMode, TPresentationDrawProject_ColorMode::pdpColorUSER);
  EXPECT_TRUE(page.DisplayModeIcon(6)->IsSelected());
  EXPECT_FALSE(page.IsLegendOpen());
  Key('i');
  FinishLegend(page);
  EXPECT_EQ(page.IsLegendOpen(), !page.LegendPopulation()->PeopleLegends().empty());
  for (auto* card : page.LegendPopulation()->PeopleLegends()) EXPECT_EQ(card->parentWidget(), page.LegendStrip());
  QTest::mouseClick(page.LegendIcon(), Qt::LeftButton);
  FinishLegend(page);
  EXPECT_FALSE(page.IsLegendOpen());

  QTest::mouseClick(page.TimelineIcon(), Qt::LeftButton);
  EXPECT_EQ(page.ProjectDrawMode(), Mode::pdpToLumio);
  page.FinishAnimation();
  EXPECT_TRUE(page.TimelineIcon()->IsSelected());
  QTest::mouseClick(page.DisplayModeIcon(1), Qt::LeftButton);
  EXPECT_EQ(page.Drawing()->ZephraMode, Size::pdpWORKLEFT);
  QTest::mouseClick(page.DisplayModeIcon(5), Qt::LeftButton);
  EXPECT_EQ(page.Drawing()->ColorMode, TPresentationDrawProject_ColorMode::pdpColorNORMAL);

  // The tools leave with the page.
  QTest::keyClick(Window(), Qt::Key_Escape);
  EXPECT_FALSE(page.DisplayModeIcon(0)->isVisible());
  EXPECT_FALSE(page.PlanIcon()->isVisible());
}

// The markers behind the chosen size mode, colouring and view slide to a newly chosen tool: the
// size and colour markers in 0.3 s, the view tab in 1 s, stepped here through their animations.
TEST_F(ProjectPage, TheToolMarkersSlideToTheChosenTool) {
  TPresentationModeShowProject& page = OpenFromPrioList();
  ASSERT_NE(page.Drawing(), nullptr);
  struct Marker {
    const char* what;
    TPresentationToolIndicator* marker;
    QWidget* from;
    QWidget* to;
    bool sideways;
    int ms;
    std::function<void()> choose;
  };
  const std::vector<Marker> cases{
      {"size mode", page.ModeIconIndicator(), page.DisplayModeIcon(0), page.DisplayModeIcon(3), false,
       TPresentationModeShowProject::kIndicatorMs, [&] { QTest::mouseClick(page.DisplayModeIcon(3), Qt::LeftButton); }},
      {"colouring", page.ColorIconIndicator(), page.DisplayModeIcon(5), page.DisplayModeIcon(6), false,
       TPresentationModeShowProject::kIndicatorMs, [&] { Key('c'); }},
      {"view", page.TopIconIndicator(), page.PlanIcon(), page.TimelineIcon(), true,
       TPresentationModeShowProject::kTopIndicatorMs, [&] { Key('z'); }},
  };
  for (const Marker& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.marker, nullptr);
    EXPECT_TRUE(c.marker->isVisible());
    EXPECT_TRUE(c.marker->testAttribute(Qt::WA_TransparentForMouseEvents));
    const auto at = [&] { return c.sideways ? c.marker->x() : c.marker->y(); };
    const int start = SpotBeside(*c.from, *c.marker, c.sideways);
    const int end = SpotBeside(*c.to, *c.marker, c.sideways);
    ASSERT_NE(start, end);
    EXPECT_EQ(at(), start);
    c.choose();
    EXPECT_EQ(c.marker->Target(), end);
    EXPECT_EQ(c.marker->Animation()->duration(), c.ms);
    EXPECT_EQ(c.marker->Animation()->state(), QAbstractAnimation::Running);
    Step(*c.marker->Animation(), 0.5);
    EXPECT_GT(std::abs(at() - start), 0);
    EXPECT_GT(std::abs(at() - end), 0);
    Step(*c.marker->Animation(), 1);
    EXPECT_EQ(c.marker->Animation()->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(at(), end);
    page.FinishAnimation();
  }
  // In the timeline the size modes rest and their marker is out of sight; back in the plan it is
  // beside the size mode again.
  EXPECT_EQ(page.ProjectDrawMode(), Mode::pdpLumio);
  EXPECT_FALSE(page.ModeIconIndicator()->isVisible());
  Key('z');
  page.FinishAnimation();
  Step(*page.TopIconIndicator()->Animation(), 1);
  EXPECT_TRUE(page.ModeIconIndicator()->isVisible());
  EXPECT_EQ(page.ModeIconIndicator()->y(), SpotBeside(*page.DisplayModeIcon(3), *page.ModeIconIndicator(), false));
  EXPECT_EQ(page.TopIconIndicator()->x(), SpotBeside(*page.PlanIcon(), *page.TopIconIndicator(), true));
}

// The size modes rest in the timeline: the marker beside the chosen one fades out with the morph
// towards the timeline and back in with the morph to the plan, its opacity following the morph's
// progress, and the size tools take clicks only once the plan is fully back.
TEST_F(ProjectPage, TheSizeMarkerFadesWithTheMorph) {
  ManualAnimationDriver clock;
  TPresentationModeShowProject& page = OpenFromPrioList();
  ASSERT_NE(page.Drawing(), nullptr);
  TPresentationToolIndicator& marker = *page.ModeIconIndicator();
  ASSERT_TRUE(marker.isVisible());
  ASSERT_DOUBLE_EQ(marker.Opacity(), 1);
  const auto frame = [&](int ms) {
    QCoreApplication::processEvents();
    clock.Step(ms);
  };
  struct Morph {
    const char* what;
    double from, to;
    Mode settled;
  };
  for (const Morph& c : {Morph{"to the timeline", 1, 0, Mode::pdpLumio}, Morph{"back to the plan", 0, 1, Mode::pdpZephra}}) {
    SCOPED_TRACE(c.what);
    Key('z');
    ASSERT_TRUE(page.IsProjectAnimationRunning());
    EXPECT_DOUBLE_EQ(marker.Opacity(), c.from);
    // The animation system takes up a started animation over the next turns of the event loop.
    QCoreApplication::processEvents();
    double last = c.from;
    for (int ms = 200; ms < TPresentationModeShowProject::kMorphMs; ms += 200) {
      frame(200);
      const double now = marker.Opacity();
      EXPECT_GT(now, 0) << ms;
      EXPECT_LT(now, 1) << ms;
      EXPECT_TRUE(marker.isVisible()) << ms;
      EXPECT_GT((now - last) * (c.to - c.from), 0) << ms;
      EXPECT_TRUE(page.DisplayModeIcon(1)->testAttribute(Qt::WA_TransparentForMouseEvents)) << ms;
      last = now;
    }
    frame(TPresentationModeShowProject::kMorphMs);
    EXPECT_FALSE(page.IsProjectAnimationRunning());
    EXPECT_EQ(page.ProjectDrawMode(), c.settled);
    EXPECT_DOUBLE_EQ(marker.Opacity(), c.to);
    EXPECT_EQ(marker.isVisible(), c.to > 0);
    EXPECT_EQ(page.DisplayModeIcon(1)->testAttribute(Qt::WA_TransparentForMouseEvents), c.to < 1);
  }
}

// The legend strip opens and closes over 0.3 s; opened, it takes the cards' new height when the
// page narrows (the cards shrink to fit one row) and when the text grows.
TEST_F(ProjectPage, TheLegendGrowsOpenAndRefitsTheCardsOnResizeAndTextSize) {
  TPresentationModeShowProject& page = OpenFromPrioList();
  ASSERT_NE(page.LegendPopulation(), nullptr);
  // The kind with more cards: people when there are more of them.
  if (page.LegendPopulation()->PeopleLegends().size() > page.LegendPopulation()->GroupLegends().size()) Key('c');
  const bool people = page.Drawing()->ColorMode == TPresentationDrawProject_ColorMode::pdpColorUSER;
  const auto& cards = people ? page.LegendPopulation()->PeopleLegends() : page.LegendPopulation()->GroupLegends();
  ASSERT_GE(cards.size(), 2u);
  QVariantAnimation& grow = *page.LegendHeightAni();
  EXPECT_EQ(grow.duration(), TPresentationModeShowProject::kLegendMs);

  Key('i');
  EXPECT_EQ(page.LegendIcon()->toolTip(), QStringLiteral("Hide Legend"));
  EXPECT_EQ(page.LegendStrip()->height(), 0);
  const double required = page.LegendPopulation()->RequiredHeight;
  ASSERT_GT(required, 0);
  EXPECT_DOUBLE_EQ(grow.endValue().toDouble(), required);
  Step(grow, 0.5);
  EXPECT_GT(page.LegendStrip()->height(), 0);
  EXPECT_LT(page.LegendStrip()->height(), required);
  FinishLegend(page);
  EXPECT_EQ(page.LegendStrip()->height(), std::lround(required));
  // A line sets the open legend off from the drawing.
  const QImage drawn = page.PaintBox()->grab().toImage();
  EXPECT_GT(qAlpha(drawn.pixel(drawn.width() / 2, drawn.height() - 1)), 0);

  // Narrower: the cards shrink to share the page's width, the strip follows their height.
  const int count = static_cast<int>(cards.size());
  Window()->showNormal();
  QApplication::processEvents();
  const int wideWidth = page.width();
  const double wideRequired = page.LegendPopulation()->RequiredHeight;
  EXPECT_EQ(page.LegendStrip()->height(), std::lround(wideRequired));
  Window()->resize(Window()->width() - wideWidth / 4, Window()->height());
  QApplication::processEvents();
  ASSERT_LT(page.width(), wideWidth);
  const double fit = (std::floor(double(page.width()) / count) - 10) / 106.0;
  ASSERT_LT(fit, 1.0) << "page width " << page.width();
  EXPECT_DOUBLE_EQ(page.LegendPopulation()->UsedScale, fit);
  EXPECT_EQ(cards.front()->width(), std::lround(100 * fit));
  EXPECT_EQ(page.LegendStrip()->height(), std::lround(page.LegendPopulation()->RequiredHeight));
  EXPECT_LT(page.LegendPopulation()->RequiredHeight, wideRequired);

  // Wide again (room for every card at full size), then the text grows: the cards grow with it.
  Window()->resize(Window()->width() - page.width() + 130 * count, Window()->height());
  QApplication::processEvents();
  ASSERT_DOUBLE_EQ(page.LegendPopulation()->UsedScale, 1.0);
  const double wide = page.LegendPopulation()->RequiredHeight;
  QTest::keyClick(Window(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_GT(page.LegendPopulation()->RequiredHeight, wide);
  EXPECT_EQ(page.LegendStrip()->height(), std::lround(page.LegendPopulation()->RequiredHeight));

  // Closing shrinks it to nothing over the same time.
  Key('i');
  EXPECT_EQ(page.LegendIcon()->toolTip(), QStringLiteral("Show Legend"));
  EXPECT_DOUBLE_EQ(grow.endValue().toDouble(), 0);
  Step(grow, 0.5);
  EXPECT_GT(page.LegendStrip()->height(), 0);
  FinishLegend(page);
  EXPECT_FALSE(page.IsLegendOpen());
}

// Counts the paint events a widget receives.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget* Widget) { Widget->installEventFilter(this); }
  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) ++Count;
    return false;
  }
};

// A highlight that starts elsewhere repaints the drawing and the legend even while the background
// stands still and paints nothing of its own: the pointer over a drawn element repaints the
// legend's cards, over a legend card the drawing.
TEST_F(ProjectPage, AHighlightRepaintsTheDrawingAndTheLegendOverAStillBackground) {
  TPresentationModeShowProject& page = OpenFromPrioList();
  ASSERT_NE(page.Drawing(), nullptr);
  Ctrl().GetShaderBackground()->StopAnimation();
  Key('i');
  FinishLegend(page);
  ASSERT_TRUE(page.IsLegendOpen());
  auto cards = page.LegendPopulation()->GroupLegends();
  ASSERT_FALSE(cards.empty());
  // A point over a drawn element.
  QPoint over(-1, -1);
  for (int y = 4; y < page.PaintBox()->height() && over.x() < 0; y += 4)
    for (int x = 4; x < page.PaintBox()->width() && over.x() < 0; x += 4)
      if (page.Drawing()->GetZephraNodeAt(x, y)) over = QPoint(x, y);
  ASSERT_GE(over.x(), 0);
  const auto settle = [] {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  };

  settle();
  PaintCount card(cards.front());
  QTest::mouseMove(page.PaintBox(), over);
  ASSERT_NE(ZephraSymbolHighlight().SelectedItem(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return card.Count > 0; }, 5000));

  // Off the drawing (which repaints itself as the pointer leaves), onto the strip's left end.
  QTest::mouseMove(page.LegendStrip(), QPoint(1, page.LegendStrip()->height() / 2));
  settle();
  PaintCount drawing(page.PaintBox());
  QTest::mouseMove(cards.back(), cards.back()->rect().center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return drawing.Count > 0; }, 5000));
}

// The plan and timeline buttons stand in the band right above the project page, at its left end,
// wherever the splitter leaves the page.
TEST_F(ProjectPage, ThePlanAndTimelineSwitchStandsInTheBandAboveThePage) {
  Open(pvtTeamOverview);
  auto rows = Ctrl().PortfolioList()->ProjectRows();
  ASSERT_FALSE(rows.empty());
  QTest::mouseClick(rows[0], Qt::LeftButton, {}, QPoint(100, 10));
  TPresentationModeShowProject& page = *Ctrl().ShowProjectFrame();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const auto expectAbove = [&] {
    const QRect pageAt(page.mapTo(Window(), QPoint(0, 0)), page.size());
    const QRect band(page.TopTools()->mapTo(Window(), QPoint(0, 0)), page.TopTools()->size());
    EXPECT_TRUE(page.TopTools()->isVisible());
    EXPECT_EQ(band.left(), pageAt.left());
    EXPECT_EQ(band.size(), QSize(TPresentationModeShowProject::kTopToolsWidth, TPresentationModeShowProject::kTopToolsHeight));
    EXPECT_LE(band.bottom(), pageAt.top());
    EXPECT_GE(band.bottom(), pageAt.top() - 16);
  };
  expectAbove();
  // The list narrower: the page and its band move left.
  Ctrl().GetFrameLayouts()->SetLeftWidth(300);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  expectAbove();
  QTest::mouseClick(page.TimelineIcon(), Qt::LeftButton);
  EXPECT_EQ(page.ProjectDrawMode(), Mode::pdpToLumio);
}

}  // namespace
}  // namespace quillon::test
