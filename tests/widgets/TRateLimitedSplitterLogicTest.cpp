/*
 * Checks dragging a splitter to resize a panel inside a host. AssignEngine ties the three widgets
 * together; mouse moves then only ask for a width, which a timer applies, so the tests wait for
 * it. The side of the splitter decides which drag direction widens the panel.
 */
#include "widgets/TRateLimitedSplitterLogic.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "widgets/support/MouseSteps.h"

namespace quillon {
namespace {

class SplitterTest : public testing::Test {
 protected:
  SplitterTest() {
    host.resize(800, 400);
    sized = new QWidget(&host);
    splitter = new QWidget(&host);
    host.show();
  }
  // A panel right of its splitter (the splitter sits on the panel's left edge).
  void PanelOnRight(int width) {
    // For a width of 200 in the 800-pixel host the panel starts at 600 and the 5-pixel splitter at
    // 595, directly left of it.
    sized->setGeometry(800 - width, 0, width, 400);
    splitter->setGeometry(795 - width, 0, 5, 400);
  }
  void Drag(int dx) {
    const QPoint from = splitter->geometry().center();
    testing_support::DragLeft(&host, from, from + QPoint(dx, 0));
  }
  // Runs the event loop, which the timer needs in order to apply the width.
  bool WaitForWidth(int width) {
    return QTest::qWaitFor([&] { return sized->width() == width; }, 2000);
  }

  QWidget host;
  QWidget* sized;
  QWidget* splitter;
  TRateLimitedSplitterLogic logic;
};

TEST_F(SplitterTest, DraggingARightSideSplitterLeftWidensThePanel) {
  PanelOnRight(200);
  logic.AssignEngine(splitter, sized, &host);
  Drag(-50);
  EXPECT_EQ(sized->width(), 200);  // applied by the timer, not by the mouse move
  EXPECT_TRUE(WaitForWidth(250));
}

TEST_F(SplitterTest, LeftPanelWidensToTheRight) {
  sized->setGeometry(0, 0, 200, 400);
  splitter->setGeometry(200, 0, 5, 400);
  logic.AssignEngine(splitter, sized, &host);
  Drag(30);
  EXPECT_TRUE(WaitForWidth(230));
}

TEST_F(SplitterTest, KeepsRoomForTheRestOfTheHost) {
  PanelOnRight(200);
  logic.MinRemaining = 300;
  logic.AssignEngine(splitter, sized, &host);
  // The drag asks for 200 + 500 = 700, but 800 - 300 leaves room for only 500.
  Drag(-500);
  EXPECT_TRUE(WaitForWidth(500));

  logic.MinWidth = 600;
  // This call sets the width at once, without waiting for the timer.
  logic.CheckAndAdjustContolWidthAfterHostResize();
  EXPECT_EQ(sized->width(), 600);  // the minimum wins over the room for the rest
}

TEST_F(SplitterTest, WithoutAllThreeControlsStaysInert) {
  PanelOnRight(200);
  logic.AssignEngine(splitter, sized, nullptr);
  Drag(-50);
  // Gives a pending timer the chance to fire, so an unchanged width means the drag had no effect.
  QTest::qWait(60);
  EXPECT_EQ(sized->width(), 200);
  logic.CheckAndAdjustContolWidthAfterHostResize();
  EXPECT_EQ(sized->width(), 200);
}

}  // namespace
}  // namespace quillon
