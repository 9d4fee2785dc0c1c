// The guide overlay: where a step's dialog, highlight and hint are placed on hosts of several sizes,
// the status machine stepped through its phases by time (no clock runs), and the overlay widget on a
// real host: what it shows in each phase, which command each click sends, and the layer it paints.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "demo/tour/TWuboAnimator.h"
#include "demo/tour/TWuboOverlay.h"
#include "demo/tour/TWuboOverlayMachine.h"
#include "demo/tour/TWuboTutorial.h"
#include "demo/tour/WuboDefinitionSource.h"
#include "demo/tour/WuboOverlayGeometry.h"
#include "support/SmallTourDefinition.h"

namespace quillon::test {
namespace {

using enum TWuboOverlayStatus;

TWuboStep DialogStep(int id, float left, float top, float width, float height, int maxX = 0) {
  TWuboStep step;
  step.id = id;
  step.VisualElements = static_cast<uint8_t>(TWuboElement::WUBO_DIALOG);
  step.Dialog = {true, left, top, width, height, "DialogDefault"};
  step.DialogText = "<h1>Step " + std::to_string(id) + "</h1><p>Text</p>"
                    "<h3 OnClick=\"next\" style=\"text-decoration:underline\">continue ...</h3>";
  step.MaxX = maxX;
  return step;
}

// --- Placement ------------------------------------------------------------------------------------

struct DialogCase {
  const char* name;
  double hostWidth;
  float left;
  float width;
  int maxX;
  double x;
};

class WuboDialogPlacementTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(WuboDialogPlacementTest, PlacesThePanelInTheHostArea) {
  const DialogCase& c = GetParam();
  const TWuboStep step = DialogStep(5, c.left, 40, c.width, 200, c.maxX);
  const QRectF panel = WuboDialogRect(QSizeF(c.hostWidth, 700), step, false);
  EXPECT_DOUBLE_EQ(panel.x(), c.x);
  EXPECT_DOUBLE_EQ(panel.y(), 40);
  EXPECT_DOUBLE_EQ(panel.width(), c.width);
  // While the guide grows in, the small panel stands where the dialog will.
  const QRectF small = WuboDialogRect(QSizeF(c.hostWidth, 700), step, true);
  EXPECT_EQ(small, QRectF(c.x, 40, 100, 50));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, WuboDialogPlacementTest,
                         ::testing::Values(DialogCase{"MinusOneCentres", 1000, -1, 400, 0, 300},
                                           DialogCase{"BelowMinusOneCountsFromTheRight", 1000, -700, 400, 0, 300},
                                           DialogCase{"PositiveStays", 1000, 650, 400, 0, 650},
                                           DialogCase{"TimePageCentresInItsCap", 2000, -1, 500, 1560, 530},
                                           DialogCase{"CapAboveTheHostChangesNothing", 1000, -1, 400, 1560, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window smaller than a step was laid out for keeps the bubble (6 points around the panel and its
// stroke) inside: the panel moves in from the edge it crosses and shrinks when it is larger than the
// window, its text then scrolling.
TEST(WuboOverlayGeometryTest, FittingKeepsTheDialogInsideASmallerHost) {
  struct Case {
    const char* name;
    QSizeF host;
    QRectF dialog;
    QRectF fitted;
  };
  for (const Case& c : {
           Case{"Fits", {1000, 700}, {300, 40, 400, 200}, {300, 40, 400, 200}},
           Case{"CrossesTheRight", {1000, 600}, {650, 40, 400, 200}, {590, 40, 400, 200}},
           Case{"CrossesTheBottom", {1000, 600}, {100, 500, 400, 200}, {100, 390, 400, 200}},
           Case{"CrossesTheLeftAndTop", {1000, 600}, {-30, -5, 400, 200}, {10, 10, 400, 200}},
           Case{"WiderThanTheHost", {600, 600}, {-100, 40, 800, 200}, {10, 40, 580, 200}},
           Case{"TallerThanTheHost", {1000, 600}, {100, 50, 300, 700}, {100, 10, 300, 580}},
       }) {
    SCOPED_TRACE(c.name);
    const QRectF fitted = WuboFitDialogRect(c.host, c.dialog);
    EXPECT_EQ(fitted, c.fitted);
    const QRectF bubble = WuboBubblePath(fitted).boundingRect();
    EXPECT_TRUE(QRectF(QPointF(0, 0), c.host).contains(bubble.adjusted(-2.5, -2.5, 2.5, 2.5)));
  }
}

// A hint's caption that would leave the host moves in; the arrow keeps its point on the control and
// its tail follows the caption.
TEST(WuboOverlayGeometryTest, FittingKeepsTheHintCaptionInsideASmallerHost) {
  struct Case {
    const char* name;
    TWuboHintSide side;
    QPointF captionAt;  // CaptionX, CaptionTop
    QPointF moved;      // the caption's move
  };
  const QSizeF host(600, 400);
  constexpr double width = 100, ascent = 20, descent = 5, line = 30;
  for (const Case& c : {
           Case{"Inside", TWuboHintSide::Right, {200, 100}, {0, 0}},
           Case{"RightCaptionPastTheRight", TWuboHintSide::Right, {550, 100}, {-60, 0}},
           Case{"LeftCaptionPastTheLeft", TWuboHintSide::Left, {50, 100}, {60, 0}},
           Case{"BelowTheBottom", TWuboHintSide::Right, {200, 390}, {0, -20}},
           Case{"AboveTheTop", TWuboHintSide::Left, {300, -10}, {0, 25}},
       }) {
    SCOPED_TRACE(c.name);
    TWuboHintPlacement placement;
    placement.Side = c.side;
    placement.Point = {120, 80};
    placement.CaptionX = c.captionAt.x();
    placement.CaptionTop = c.captionAt.y();
    placement.Vector = {c.captionAt.x() - 120, c.captionAt.y() - 80};
    const TWuboHintPlacement fitted = WuboFitHintCaption(host, placement, width, ascent, descent, line);
    EXPECT_EQ(fitted.Point, placement.Point);
    EXPECT_DOUBLE_EQ(fitted.CaptionX - placement.CaptionX, c.moved.x());
    EXPECT_DOUBLE_EQ(fitted.CaptionTop - placement.CaptionTop, c.moved.y());
    EXPECT_EQ(fitted.Vector, QSizeF(fitted.CaptionX - 120, fitted.CaptionTop - 80));
    const double left = c.side == TWuboHintSide::Right ? fitted.CaptionX : fitted.CaptionX - width;
    const double top = fitted.CaptionTop + line / 2 - ascent;
    EXPECT_TRUE(QRectF(QPointF(0, 0), host).contains(QRectF(left, top, width, ascent + descent)));
  }
}

TEST(WuboOverlayGeometryTest, HighlightsCountNegativeValuesFromTheEdges) {
  TWuboStep circle = DialogStep(1, 10, 10, 300, 200);
  circle.VisualElements |= static_cast<uint8_t>(TWuboElement::WUBO_HIGHLIGHT);
  circle.HighLight = {true, -26, 300, 30, 0, 0, 0, 0, 18};
  const std::optional<QPainterPath> c = WuboHighlightOutline(QSizeF(1200, 700), circle, 0);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->boundingRect().center().x(), 1174, 1e-6);
  EXPECT_NEAR(c->boundingRect().width(), 30, 1e-6);
  // Pulsing by 18 at its peak.
  EXPECT_NEAR(WuboHighlightOutline(QSizeF(1200, 700), circle, 1)->boundingRect().width(), 48, 1e-6);

  TWuboStep data = DialogStep(2, 10, 10, 300, 200, 1300);
  data.VisualElements |= static_cast<uint8_t>(TWuboElement::WUBO_HIGHLIGHT);
  data.HighLight = {false, 0, 0, 0, 312, 100, -3, 200, 6};
  const QRectF r = WuboHighlightOutline(QSizeF(1600, 1000), data, 0)->boundingRect();
  EXPECT_NEAR(r.left(), 312, 1e-6);
  EXPECT_NEAR(r.right(), 1297, 1e-6);
  // The pulse grows the rectangle on every side, the edge-relative width included.
  const QRectF pulsed = WuboHighlightOutline(QSizeF(1600, 1000), data, 1)->boundingRect();
  EXPECT_NEAR(pulsed.left(), 309, 1e-6);
  EXPECT_NEAR(pulsed.right(), 1300, 1e-6);
  EXPECT_NEAR(pulsed.height(), 206, 1e-6);

  EXPECT_FALSE(WuboHighlightOutline(QSizeF(1600, 1000), DialogStep(3, 0, 0, 300, 200), 0));
}

// A circle with a diameter between -10 and 0 lights everything right of and below its centre, |d|
// short of the right and bottom edges, growing with its pulse like a rectangle; from -10 down it
// stays a circle of |d| in the middle of that space.
struct FreeSpaceCase {
  const char* name;
  QSizeF host;
  float diameter;
  float pulse;
  double f;
  QRectF lit;
};

class WuboFreeSpaceHighlightTest : public ::testing::TestWithParam<FreeSpaceCase> {};

TEST_P(WuboFreeSpaceHighlightTest, CoversTheSpaceTowardsTheLowerRight) {
  const FreeSpaceCase& c = GetParam();
  TWuboStep step = DialogStep(1, 10, 10, 300, 200);
  step.VisualElements |= static_cast<uint8_t>(TWuboElement::WUBO_HIGHLIGHT);
  step.HighLight = {true, 520, 50, c.diameter, 0, 0, 0, 0, c.pulse};
  const std::optional<QPainterPath> outline = WuboHighlightOutline(c.host, step, c.f);
  ASSERT_TRUE(outline);
  const QRectF box = outline->boundingRect();
  EXPECT_NEAR(box.left(), c.lit.left(), 1e-6);
  EXPECT_NEAR(box.top(), c.lit.top(), 1e-6);
  EXPECT_NEAR(box.right(), c.lit.right(), 1e-6);
  EXPECT_NEAR(box.bottom(), c.lit.bottom(), 1e-6);
  if (c.diameter > -10) {
    // The corners of the area are lit, not only a round middle of it.
    EXPECT_TRUE(outline->contains(c.lit.topRight() + QPointF(-16, 16)));
    EXPECT_TRUE(outline->contains(c.lit.bottomLeft() + QPointF(16, -16)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Highlights, WuboFreeSpaceHighlightTest,
    ::testing::Values(FreeSpaceCase{"DefaultWindow", {1300, 700}, -4, 0, 0, QRectF(QPointF(520, 50), QPointF(1296, 696))},
                      FreeSpaceCase{"WiderWindow", {1600, 1000}, -4, 0, 0, QRectF(QPointF(520, 50), QPointF(1596, 996))},
                      FreeSpaceCase{"Pulsing", {1300, 700}, -4, 6, 1, QRectF(QPointF(517, 47), QPointF(1299, 699))},
                      FreeSpaceCase{"LargeNegativeStaysACircle", {1300, 700}, -200, 0, 0,
                                    QRectF(810, 275, 200, 200)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WuboOverlayGeometryTest, HintsPlaceTheirCaptionAndArrowBySide) {
  TWuboStep step = DialogStep(1, 10, 10, 300, 200);
  step.VisualElements |= static_cast<uint8_t>(TWuboElement::WUBO_HINT);
  step.Hint = {"Click", "WhiteBoardArrowR", 60, 106, 100, 30};
  const TWuboHintPlacement right = WuboHintPlacement(QSizeF(1000, 700), step);
  EXPECT_EQ(right.Side, TWuboHintSide::Right);
  EXPECT_DOUBLE_EQ(right.CaptionX, 160);
  EXPECT_DOUBLE_EQ(right.CaptionTop, 136);
  const QPainterPath arrow = WuboHintArrowPath(60, 106, 100, 30, 10);
  EXPECT_EQ(QPointF(arrow.elementAt(0)), QPointF(150, 136));  // the tail starts at the caption
  EXPECT_EQ(QPointF(arrow.elementAt(3)), QPointF(60, 106));   // and ends at the point
  EXPECT_EQ(arrow.elementCount(), 1 + 3 + 9);                 // tail and the three curves of the head

  step.Hint.HintStyle = "WhiteBoardArrowL";
  step.Hint.left = -100;
  EXPECT_EQ(WuboHintPlacement(QSizeF(1000, 700), step).Side, TWuboHintSide::Left);
  EXPECT_DOUBLE_EQ(WuboHintPlacement(QSizeF(1000, 700), step).Point.x(), 900);
  step.Hint.HintStyle.clear();
  EXPECT_EQ(WuboHintPlacement(QSizeF(1000, 700), step).Side, TWuboHintSide::None);
}

TEST(WuboOverlayGeometryTest, ButtonsSitAtThePanelsTopRightCorner) {
  const QRectF panel(100, 100, 400, 200);
  EXPECT_EQ(WuboExitButtonRect(panel), QRectF(482, 98, 20, 20));
  EXPECT_EQ(WuboMenuButtonRect(panel), QRectF(458, 98, 20, 20));
}

// --- The status machine ---------------------------------------------------------------------------

class WuboOverlayMachineTest : public ::testing::Test {
 protected:
  WuboOverlayMachineTest()
      : tutorial(SmallTourDefinition()), machine(tutorial, WUBO_IDLE), first(DialogStep(7, -1, -1, 400, 250)),
        second(DialogStep(8, 100, 80, 300, 200)) {}

  void Advance(double seconds) { machine.Advance(seconds, host); }

  const QSizeF host{1000, 700};
  TWuboTutorial tutorial;
  TWuboOverlayMachine machine;
  TWuboStep first;
  TWuboStep second;
};

TEST_F(WuboOverlayMachineTest, AStepFromRestGrowsInThenMorphsThenStays) {
  Advance(0);
  EXPECT_FALSE(machine.Frame().FullHost);
  machine.Activate(&first);
  EXPECT_EQ(machine.Status(), WUBO_ACTIVATING);
  Advance(0.5);
  EXPECT_EQ(machine.Status(), WUBO_ACTIVATING);
  EXPECT_TRUE(machine.Frame().FullHost);
  EXPECT_DOUBLE_EQ(machine.Frame().Dim, 0.375);
  EXPECT_FALSE(machine.Frame().PanelVisible);
  EXPECT_DOUBLE_EQ(machine.Frame().GuideScale, 0.42 + 0.58 * 0.5);
  Advance(0.5);  // the growing second is over: the morph starts from 100 by 50 at the dialog's place
  EXPECT_EQ(machine.Status(), WUBO_UPDATING);
  Advance(0.2);
  EXPECT_EQ(machine.Status(), WUBO_UPDATING);
  const QRectF half = machine.Frame().Panel;
  EXPECT_GT(half.width(), 100);
  EXPECT_LT(half.width(), 400);
  EXPECT_FALSE(machine.Frame().PanelVisible);  // its size changes: shown once it stands
  Advance(0.2);
  EXPECT_EQ(machine.Status(), WUBO_ACTIVE);
  Advance(0.25);
  EXPECT_EQ(machine.Status(), WUBO_ACTIVE);
  EXPECT_EQ(machine.Frame().Panel, QRectF(300, 225, 400, 250));
  EXPECT_TRUE(machine.Frame().PanelVisible);
  EXPECT_TRUE(machine.Frame().ExitVisible);
  EXPECT_TRUE(machine.Frame().MenuVisible);
  EXPECT_EQ(machine.Frame().GuidePos, QPointF(192, 175));
  EXPECT_EQ(machine.Frame().GuideScale, 1);
  EXPECT_TRUE(machine.Frame().Guide);
  EXPECT_TRUE(machine.TakeTextChanged());
  EXPECT_FALSE(machine.TakeTextChanged());
}

TEST_F(WuboOverlayMachineTest, AnotherStepOnlyMorphs) {
  machine.Activate(&first);
  Advance(1);
  Advance(0.4);
  ASSERT_EQ(machine.Status(), WUBO_ACTIVE);
  Advance(0.1);
  machine.Activate(&second);
  EXPECT_EQ(machine.Status(), WUBO_UPDATING);
  Advance(0.2);
  EXPECT_EQ(machine.Status(), WUBO_UPDATING);
  const QRectF between = machine.Frame().Panel;
  EXPECT_LT(between.x(), 300);
  EXPECT_GT(between.x(), 100);
  Advance(0.2);
  EXPECT_EQ(machine.Status(), WUBO_ACTIVE);
  Advance(0.1);
  EXPECT_EQ(machine.Frame().Panel, QRectF(100, 80, 300, 200));
}

TEST_F(WuboOverlayMachineTest, LeavingAndHidingPlayTheirTimes) {
  struct Case {
    const char* name;
    bool hide;
    double duration;
    TWuboOverlayStatus playing, after;
  };
  for (const Case& c : {Case{"back to rest", false, 1.0, WUBO_RETURNING, WUBO_IDLE},
                        Case{"hidden", true, 1.5, WUBO_HIDING, WUBO_HIDDEN}}) {
    SCOPED_TRACE(c.name);
    TWuboOverlayMachine m(tutorial, WUBO_IDLE);
    m.Activate(&first);
    m.Advance(1, host);
    m.Advance(0.4, host);
    m.Advance(0.1, host);
    ASSERT_EQ(m.Status(), WUBO_ACTIVE);
    if (c.hide) m.Activate(WUBO_HIDDEN);
    else m.Activate(static_cast<const TWuboStep*>(nullptr));
    EXPECT_EQ(m.Status(), c.playing);
    m.Advance(c.duration - 0.25, host);
    EXPECT_EQ(m.Status(), c.playing);
    EXPECT_TRUE(m.Frame().FullHost);
    EXPECT_FALSE(m.Frame().ExitVisible);
    m.Advance(0.25, host);
    EXPECT_EQ(m.Status(), c.after);
    EXPECT_FALSE(m.Frame().FullHost);
  }
}

TEST_F(WuboOverlayMachineTest, HidingSlidesTheGuideToTheLowerLeft) {
  machine.Activate(&first);
  Advance(1);
  Advance(0.4);
  Advance(0.1);
  machine.Activate(WUBO_HIDDEN);
  Advance(1.4);  // h = min(1.5 p, 1) reached 1: the guide is at its end place
  EXPECT_EQ(machine.Status(), WUBO_HIDING);
  EXPECT_NEAR(machine.Frame().GuidePos.x(), -12, 1e-9);
  EXPECT_NEAR(machine.Frame().GuidePos.y(), 478, 1e-9);
}

TEST_F(WuboOverlayMachineTest, HidingFromRestIsImmediateAndWavingOnlyFromRest) {
  machine.Activate(WUBO_WAVING);
  EXPECT_EQ(machine.Status(), WUBO_WAVING);
  EXPECT_EQ(machine.GuideDuration(), 25);
  machine.Activate(WUBO_HIDDEN);
  EXPECT_EQ(machine.Status(), WUBO_HIDDEN);
  Advance(0.1);
  EXPECT_FALSE(machine.Frame().Guide);
  machine.Activate(WUBO_IDLE);
  EXPECT_EQ(machine.Status(), WUBO_IDLE);
  machine.Activate(&first);
  machine.Activate(WUBO_WAVING);  // while a step grows in: back to rest instead
  EXPECT_EQ(machine.Status(), WUBO_RETURNING);
}

TEST_F(WuboOverlayMachineTest, TableOfContentsHasExitButNoMenu) {
  TWuboStep contents = DialogStep(0, -1, -1, 500, 540);
  machine.Activate(&contents);
  Advance(1);
  Advance(0.4);
  Advance(0.1);
  ASSERT_EQ(machine.Status(), WUBO_ACTIVE);
  EXPECT_TRUE(machine.Frame().ExitVisible);
  EXPECT_FALSE(machine.Frame().MenuVisible);
}

TEST_F(WuboOverlayMachineTest, WavingWrapsAtItsLastEntryIntoEntryEightWithoutAJump) {
  machine.Activate(WUBO_WAVING);
  Advance(24.5);  // the 25th entry, "8": a loop-back to the first "jump" at the same fraction
  ASSERT_TRUE(machine.Frame().Guide);
  TWuboAnimator reference(tutorial);
  reference.PrepareTransition("jump", std::nullopt);
  const std::optional<QPainterPath> jump = reference.GetPathForTime(0.5);
  ASSERT_TRUE(jump);
  ASSERT_EQ(machine.Frame().Guide->elementCount(), jump->elementCount());
  for (int i = 0; i < jump->elementCount(); ++i) {
    EXPECT_NEAR(machine.Frame().Guide->elementAt(i).x, jump->elementAt(i).x, 1e-6);
    EXPECT_NEAR(machine.Frame().Guide->elementAt(i).y, jump->elementAt(i).y, 1e-6);
  }
  EXPECT_EQ(machine.Frame().GuideColour.rgba(), TWuboOverlayMachine::kWavingColour);
}

TEST_F(WuboOverlayMachineTest, ResetHintArrowWithEachNewStep) {
  TWuboStep hinted = DialogStep(9, 100, 100, 300, 200);
  hinted.VisualElements |= static_cast<uint8_t>(TWuboElement::WUBO_HINT);
  hinted.Hint = {"Here", "WhiteBoardArrowR", 60, 106, 100, 30};
  TWuboStep again = hinted;
  again.id = 10;
  machine.Activate(&hinted);
  Advance(1);
  Advance(0.4);
  Advance(0.3);
  EXPECT_TRUE(machine.Frame().Hint);
  EXPECT_NEAR(machine.Frame().HintDrawIn, 0.3, 1e-9);
  Advance(0.8);  // the loop wrapped: the arrow stays whole
  EXPECT_EQ(machine.Frame().HintDrawIn, 1);
  machine.Activate(&again);
  Advance(0.4);
  Advance(0.2);
  EXPECT_NEAR(machine.Frame().HintDrawIn, 0.2, 1e-9);  // same place, new step: drawn in anew
}

// --- The widget on a host -------------------------------------------------------------------------

class WuboOverlayWidgetTest : public ::testing::Test {
 protected:
  WuboOverlayWidgetTest() : tutorial(SmallTourDefinition()), step(DialogStep(7, 200, 150, 400, 250)) {
    host.resize(1000, 700);
    overlay = new TWuboOverlay(&host);
    overlay->Setup(&host, &tutorial, WUBO_IDLE, [this](const std::string& c) { commands.push_back(c); });
    overlay->StopClock();
    host.show();
  }

  void ShowStep() {
    overlay->Activate(&step);
    overlay->StopClock();
    overlay->StepFrame(1);
    overlay->StepFrame(0.4);
    overlay->StepFrame(0.1);
  }

  QWidget host;
  TWuboTutorial tutorial;
  TWuboStep step;
  TWuboOverlay* overlay;
  std::vector<std::string> commands;
};

TEST_F(WuboOverlayWidgetTest, RestsInItsCornerWithoutAClock) {
  EXPECT_EQ(overlay->geometry(), QRect(0, 0, 50, 50));
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_FALSE(overlay->IsClockRunning());
  EXPECT_FALSE(overlay->Panel()->isVisible());
  overlay->Activate(WUBO_HIDDEN);
  EXPECT_FALSE(overlay->isVisible());
  overlay->Activate(WUBO_WAVING);
  EXPECT_TRUE(overlay->IsClockRunning());
  EXPECT_EQ(overlay->geometry(), QRect(0, 0, 50, 50));
}

TEST_F(WuboOverlayWidgetTest, AShownStepCoversTheHostWithItsPanelAndButtons) {
  ShowStep();
  ASSERT_EQ(overlay->Status(), WUBO_ACTIVE);
  EXPECT_EQ(overlay->geometry(), host.rect());
  EXPECT_TRUE(overlay->Panel()->isVisible());
  EXPECT_EQ(overlay->Panel()->geometry(), QRect(200, 150, 400, 250));
  EXPECT_TRUE(overlay->ExitButton()->isVisible());
  EXPECT_EQ(overlay->ExitButton()->geometry(), QRect(582, 148, 20, 20));
  EXPECT_EQ(overlay->MenuButton()->geometry(), QRect(558, 148, 20, 20));
}

TEST_F(WuboOverlayWidgetTest, EachClickSendsItsCommand) {
  ShowStep();
  QTest::mouseClick(overlay->ExitButton(), Qt::LeftButton);
  QTest::mouseClick(overlay->MenuButton(), Qt::LeftButton);
  QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(900, 650));
  EXPECT_EQ(commands, (std::vector<std::string>{"exit", "menu", "click"}));
  commands.clear();

  // The dialog's button line sends its own command, and only that.
  QLabel* button = nullptr;
  for (QLabel* label : overlay->Panel()->widget()->findChildren<QLabel*>())
    if (label->text().contains(QStringLiteral("continue"))) button = label;
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(commands, (std::vector<std::string>{"next"}));
  // The next click elsewhere is a click again.
  QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(900, 650));
  EXPECT_EQ(commands.back(), "click");
}

TEST_F(WuboOverlayWidgetTest, TheLayerDimsAroundTheHolesAndRingsTheHighlightOutside) {
  step.VisualElements |= static_cast<uint8_t>(TWuboElement::WUBO_HIGHLIGHT);
  step.HighLight = {false, 0, 0, 0, 700, 100, 200, 100, 0};
  ShowStep();
  const QImage layer = overlay->RenderLayer();
  const auto alphaAt = [&](int x, int y) { return qAlpha(layer.pixel(QPointF(x, y).toPoint() * layer.devicePixelRatio())); };
  EXPECT_EQ(alphaAt(950, 650), 0xC0);       // the backdrop
  EXPECT_EQ(alphaAt(800, 150), 0);          // inside the highlighted control: clear
  EXPECT_GE(alphaAt(400, 250), 0xF0);       // the bubble behind the panel
  // The highlight's ring shows over the backdrop just outside the control, in its own colour.
  const QRgb ring = layer.pixel(QPoint(800, 98) * layer.devicePixelRatio());
  EXPECT_GT(qRed(ring), qGreen(ring));
  EXPECT_EQ(alphaAt(800, 103), 0);          // but not inside the hole
}

// Every dialog of the shipped tour shows its words, pictures and buttons whole in its bubble, at the
// main window's default size, so no reader has to scroll a dialog to find its answers.
TEST(ShippedWuboDialogsTest, EveryDialogsWordsFitItsBubble) {
  TWuboTutorial tutorial(WuboEmbeddedDefinition());
  ASSERT_EQ(tutorial.ErrorMsg(), "");
  QWidget host;
  host.resize(1300, 700);
  auto* overlay = new TWuboOverlay(&host);
  overlay->Setup(&host, &tutorial, WUBO_IDLE, [](const std::string&) {});
  overlay->StopClock();
  host.show();
  ASSERT_FALSE(tutorial.InstructionSteps().empty());
  for (const auto& step : tutorial.InstructionSteps()) {
    SCOPED_TRACE(step->id);
    overlay->Activate(step.get());
    overlay->StopClock();
    overlay->StepFrame(1);
    overlay->StepFrame(0.4);
    overlay->StepFrame(0.1);
    QScrollArea* panel = overlay->Panel();
    ASSERT_TRUE(panel->isVisible());
    QWidget* content = panel->widget();
    ASSERT_NE(content, nullptr);
    QCoreApplication::processEvents();  // the panel lays out its words
    EXPECT_EQ(panel->verticalScrollBar()->maximum(), 0)
        << "the words need " << content->heightForWidth(panel->viewport()->width()) << " of " << panel->height();
    EXPECT_TRUE(host.rect().contains(panel->geometry())) << "the bubble leaves the window";
    // Every picture of the application a dialog names is embedded and shown.
    const auto pictures = QString::fromStdString(step->DialogText).count(QStringLiteral("<img"));
    EXPECT_EQ(content->findChildren<QWidget*>(QStringLiteral("HtmlPicture")).size(), pictures);
  }
}

const TWuboStep* ShippedStep(const TWuboTutorial& Tutorial, int Id) {
  for (const auto& step : Tutorial.InstructionSteps())
    if (step->id == Id) return step.get();
  return nullptr;
}

// Where the shipped steps light the window at its default size: points that must lie in the lit
// area and points that must stay dark.
struct LitAreaCase {
  int step;
  std::vector<QPointF> lit;
  std::vector<QPointF> dark;
};

TEST(ShippedWuboHighlightsTest, LightTheirWholeControlAndNothingBeside) {
  TWuboTutorial tutorial(WuboEmbeddedDefinition());
  ASSERT_EQ(tutorial.ErrorMsg(), "");
  const std::vector<LitAreaCase> cases = {
      // The plan beside the tree, to its corners; the tree stays dark.
      {202, {{530, 60}, {1285, 60}, {530, 685}, {1285, 685}, {900, 375}}, {{500, 300}, {300, 400}, {530, 40}}},
      // The help button at the bottom of the bar.
      {120, {{30, 677}}, {{30, 600}, {100, 677}}},
      // The tree's search row, and not the tree below it.
      {264, {{70, 60}, {300, 60}}, {{188, 90}}},
  };
  for (const LitAreaCase& c : cases) {
    SCOPED_TRACE(c.step);
    const TWuboStep* step = ShippedStep(tutorial, c.step);
    ASSERT_NE(step, nullptr);
    const std::optional<QPainterPath> outline = WuboHighlightOutline(QSizeF(1300, 700), *step, 0);
    ASSERT_TRUE(outline);
    for (const QPointF& p : c.lit) EXPECT_TRUE(outline->contains(p)) << p.x() << "," << p.y();
    for (const QPointF& p : c.dark) EXPECT_FALSE(outline->contains(p)) << p.x() << "," << p.y();
  }
}

// Every hint of the shipped tour that points at a highlight ends its arrow at the highlight's edge:
// the tip touches the outline at its widest and the head stays on the dark backdrop, where its white
// strokes show (on the lit control they would vanish).
TEST(ShippedWuboHintsTest, EveryArrowEndsAtItsHighlightsEdge) {
  TWuboTutorial tutorial(WuboEmbeddedDefinition());
  ASSERT_EQ(tutorial.ErrorMsg(), "");
  const QSizeF host(1300, 700);
  int checked = 0;
  for (const auto& step : tutorial.InstructionSteps()) {
    if (!step->Has(TWuboElement::WUBO_HINT) || !step->Has(TWuboElement::WUBO_HIGHLIGHT)) continue;
    SCOPED_TRACE(step->id);
    const TWuboHintPlacement hint = WuboHintPlacement(host, *step);
    ASSERT_NE(hint.Side, TWuboHintSide::None);
    const QPainterPath widest = *WuboHighlightOutline(host, *step, 1);
    const QPainterPath resting = *WuboHighlightOutline(host, *step, 0);
    const QPointF tip = hint.Point;
    EXPECT_FALSE(resting.contains(tip)) << "the tip lies on the lit control";
    QPainterPath near;
    near.addEllipse(tip, 5, 5);
    EXPECT_TRUE(near.intersects(widest)) << "the tip stops short of the outline";
    const QPainterPath arrow = WuboHintArrowPath(tip.x(), tip.y(), hint.Vector.width(), hint.Vector.height(),
                                                 hint.Side == TWuboHintSide::Right ? 10 : -10);
    // After the move and the tail's curve: the head's three curves.
    for (int i = 4; i < arrow.elementCount(); ++i) {
      const QPointF p = arrow.elementAt(i);
      if (QLineF(p, tip).length() < 6) continue;  // the tip's own stroke may touch the outline
      EXPECT_FALSE(widest.contains(p)) << "the head reaches " << p.x() << "," << p.y() << " on the lit control";
    }
    ++checked;
  }
  EXPECT_GT(checked, 40);
}

// A smaller window can bring a hint's caption under the dialog's bubble, where white on white it does
// not show: it moves above or below the bubble, inside the window, so every caption of the shipped
// tour shows at every size; at the default size, where the definition placed every caption clear of
// its bubble, none moves.
TEST(ShippedWuboHintsTest, CaptionsKeepOffTheirBubbleInASmallerWindow) {
  TWuboTutorial tutorial(WuboEmbeddedDefinition());
  ASSERT_EQ(tutorial.ErrorMsg(), "");
  QFont font(TWuboOverlay::HandwritingFamily());
  font.setPixelSize(static_cast<int>(TWuboOverlay::kHintFontSize));
  const QFontMetricsF metrics(font);
  for (const QSizeF host : {QSizeF(1300, 700), QSizeF(1000, 620), QSizeF(660, 620)}) {
    for (const auto& step : tutorial.InstructionSteps()) {
      if (!step->Has(TWuboElement::WUBO_HINT) || !step->Has(TWuboElement::WUBO_DIALOG)) continue;
      SCOPED_TRACE(std::to_string(step->id) + " at " + std::to_string(int(host.width())));
      const double width = metrics.horizontalAdvance(QString::fromStdString(step->Hint.HintText));
      const QRectF panel = WuboFitDialogRect(host, WuboDialogRect(host, *step, false));
      const TWuboHintPlacement fitted = WuboFitHintCaption(host, WuboHintPlacement(host, *step), width, metrics.ascent(),
                                                           metrics.descent(), metrics.height());
      const TWuboHintPlacement kept = WuboKeepCaptionOffBubble(host, fitted, panel, width, metrics.ascent(),
                                                               metrics.descent(), metrics.height());
      const auto captionOf = [&](const TWuboHintPlacement& p) {
        const double left = p.Side == TWuboHintSide::Right ? p.CaptionX : p.CaptionX - width;
        return QRectF(left, p.CaptionTop + metrics.height() / 2 - metrics.ascent(), width,
                      metrics.ascent() + metrics.descent());
      };
      // The bubble as drawn: its edge is stroked 5 wide.
      const QRectF bubble = WuboBubblePath(panel).boundingRect().adjusted(-3, -3, 3, 3);
      // Every caption shows clear of its bubble and inside the window, at every size.
      EXPECT_FALSE(captionOf(kept).intersects(bubble));
      EXPECT_TRUE(QRectF(QPointF(0, 0), host).contains(captionOf(kept)));
      if (host == QSizeF(1300, 700)) {
        EXPECT_EQ(kept.CaptionTop, fitted.CaptionTop);
        continue;
      }
      if (kept.CaptionTop != fitted.CaptionTop) {
        EXPECT_TRUE(captionOf(fitted).intersects(bubble));
        EXPECT_EQ(kept.Point, fitted.Point);
        EXPECT_EQ(kept.Vector, QSizeF(kept.CaptionX - kept.Point.x(), kept.CaptionTop - kept.Point.y()));
      }
      if (host != QSizeF(1000, 620)) continue;
      // A caption a smaller window brings under the bubble moves off it; its arrow's point stays.
      TWuboHintPlacement under = fitted;
      under.CaptionX = panel.center().x() - width / 2;
      under.Side = TWuboHintSide::Right;
      under.CaptionTop = panel.center().y();
      under.Vector = QSizeF(under.CaptionX - under.Point.x(), under.CaptionTop - under.Point.y());
      const TWuboHintPlacement movedOff =
          WuboKeepCaptionOffBubble(host, under, panel, width, metrics.ascent(), metrics.descent(), metrics.height());
      EXPECT_FALSE(captionOf(movedOff).intersects(bubble));
      EXPECT_EQ(movedOff.Point, under.Point);
      EXPECT_EQ(movedOff.Vector, QSizeF(movedOff.CaptionX - movedOff.Point.x(), movedOff.CaptionTop - movedOff.Point.y()));
    }
  }
}

}  // namespace
}  // namespace quillon::test
