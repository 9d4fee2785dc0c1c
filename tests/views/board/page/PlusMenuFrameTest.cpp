// The board's plus menu with a real widget: hovering opens the bar, a click pins it (the plus sign
// becomes a minus sign), leaving closes it unless pinned, the icons and the wheel report through the
// callback, and without a callback nothing is reported.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <vector>

#include "views/board/page/TNorvaneZephraPlusMenuFrame.h"
#include "views/board/page/TZephraIconButton.h"

namespace quillon::test {
namespace {

// Drives a real plus menu on a small host widget and checks its state after each simulated step.
// Some tests call the menu's handlers directly, others send real mouse and wheel events; the
// outcome is read back through the menu's getters and through reported_, which the callback
// installed in SetUp fills. Opening and closing change the width by an animation, so a test that
// compares the final width must first run that animation to its end. Each test gets its own host
// and menu.
class PlusMenuFrameTest : public ::testing::Test {
 protected:
  // The host is the menu's parent and deletes it. The menu is created before the host is shown, so
  // it becomes visible together with it.
  void SetUp() override {
    host_.resize(600, 200);
    menu_ = new TNorvaneZephraPlusMenuFrame(&host_);
    menu_->move(5, 5);
    host_.show();
    menu_->IconClickCallback = [this](TNorvaneZephronMenuIcon Icon) { reported_.push_back(Icon); };
  }
  // Runs the width animation to its end at once.
  void FinishAnimation() {
    // Setting the time to the full duration applies the end value and stops the animation without
    // the event loop. One that is not running is left alone, so this can also be called after a
    // step that started nothing.
    QVariantAnimation* animation = menu_->AniWidth();
    if (animation->state() == QAbstractAnimation::Running) animation->setCurrentTime(animation->duration());
  }
  // Lies 50 pixels beyond the lower right corner, computed from the menu's size at the time of the
  // call, and in global coordinates as FrameMouseLeaveAt is given them.
  QPoint Outside() const { return menu_->mapToGlobal(QPoint(menu_->width() + 50, menu_->height() + 50)); }
  // The same spot that the first test finds empty while the bar is closed; with the bar open the
  // icons are there.
  QPoint OverIcons() const { return menu_->mapToGlobal(QPoint(200, 20)); }

  QWidget host_;
  TNorvaneZephraPlusMenuFrame* menu_ = nullptr;
  std::vector<TNorvaneZephronMenuIcon> reported_;
};

TEST_F(PlusMenuFrameTest, StartsClosedAndLetsTheMouseThroughButOverThePlusButton) {
  EXPECT_EQ(menu_->ToolBarWidth(), 0);
  EXPECT_FALSE(menu_->StateShown());
  EXPECT_FALSE(menu_->StateExpanded());
  EXPECT_FALSE(menu_->TakesMouseHits());
  EXPECT_TRUE(menu_->PlusLineVisible());
  // childAt takes host coordinates, so the menu's position is added: with the menu at (5, 5) the
  // two probes hit (25, 25) and (205, 25).
  EXPECT_EQ(host_.childAt(menu_->pos() + QPoint(20, 20)), menu_->PlusButton());
  EXPECT_EQ(host_.childAt(menu_->pos() + QPoint(200, 20)), nullptr) << "the closed bar lets the board have the mouse";
}

TEST_F(PlusMenuFrameTest, StatesFollowHoverClickAndLeave) {
  // One action and the state expected once its animation has ended. Steps of a case build on each
  // other, so their order matters.
  struct TStep {
    const char* Name;
    enum { Enter, Click, LeaveOutside, LeaveOverIcons } Action;
    bool Shown;
    bool Pinned;
    int Width;
  };
  struct TCase {
    const char* Name;
    std::vector<TStep> Steps;
  };
  const std::vector<TCase> cases = {
      {"hover opens, leaving closes",
       {{"enter", TStep::Enter, true, false, TNorvaneZephraPlusMenuFrame::kOpenWidth},
        {"leave", TStep::LeaveOutside, false, false, 0}}},
      {"moving onto the icons keeps it open",
       {{"enter", TStep::Enter, true, false, TNorvaneZephraPlusMenuFrame::kOpenWidth},
        {"onto icons", TStep::LeaveOverIcons, true, false, TNorvaneZephraPlusMenuFrame::kOpenWidth}}},
      {"a click pins, leaving keeps it open, a second click closes and unpins",
       {{"enter", TStep::Enter, true, false, TNorvaneZephraPlusMenuFrame::kOpenWidth},
        {"pin", TStep::Click, true, true, TNorvaneZephraPlusMenuFrame::kOpenWidth},
        {"leave pinned", TStep::LeaveOutside, true, true, TNorvaneZephraPlusMenuFrame::kOpenWidth},
        {"unpin", TStep::Click, false, false, 0}}},
      {"a click without hovering opens and pins",
       {{"pin", TStep::Click, true, true, TNorvaneZephraPlusMenuFrame::kOpenWidth}}},
  };
  for (const TCase& c : cases) {
    // Every case starts from a new, closed menu. It gets no callback and stays at the host's
    // origin, which does no harm here, as the leave points are mapped from the menu itself.
    auto* fresh = new TNorvaneZephraPlusMenuFrame(&host_);
    delete menu_;
    menu_ = fresh;
    // A child added to a host that is already visible stays hidden until it is shown itself.
    menu_->show();
    for (const TStep& step : c.Steps) {
      switch (step.Action) {
        case TStep::Enter: menu_->svgPlusButtonMouseEnter(); break;
        case TStep::Click: menu_->svgPlusButtonMouseUp(); break;
        case TStep::LeaveOutside: menu_->FrameMouseLeaveAt(Outside()); break;
        case TStep::LeaveOverIcons: menu_->FrameMouseLeaveAt(OverIcons()); break;
      }
      // Without this the width would still be at the start of its way, for example near 0 after
      // "enter" instead of kOpenWidth.
      FinishAnimation();
      EXPECT_EQ(menu_->StateShown(), step.Shown) << c.Name << " / " << step.Name;
      EXPECT_EQ(menu_->StateExpanded(), step.Pinned) << c.Name << " / " << step.Name;
      EXPECT_EQ(menu_->ToolBarWidth(), step.Width) << c.Name << " / " << step.Name;
      EXPECT_EQ(menu_->TakesMouseHits(), step.Shown || step.Pinned) << c.Name << " / " << step.Name;
      EXPECT_EQ(menu_->PlusLineVisible(), !step.Pinned) << c.Name << " / " << step.Name << ": minus sign while pinned";
    }
  }
}

TEST_F(PlusMenuFrameTest, ClickingWhileOpeningPinsWithoutRestartingTheAnimation) {
  menu_->svgPlusButtonMouseEnter();
  QVariantAnimation* animation = menu_->AniWidth();
  ASSERT_EQ(animation->state(), QAbstractAnimation::Running);
  // Moving the time also applies the value that belongs to it, so the half-open width can be read
  // on the next line without waiting.
  animation->setCurrentTime(animation->duration() / 2);
  const int halfWay = menu_->ToolBarWidth();
  EXPECT_GT(halfWay, 0);
  menu_->svgPlusButtonMouseUp();
  EXPECT_TRUE(menu_->StateExpanded());
  EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
  // The comparison can be exact because the test runs no event loop after setting the time, so no
  // timer tick moves the animation on.
  EXPECT_EQ(animation->currentTime(), animation->duration() / 2) << "not restarted";
  EXPECT_EQ(animation->endValue().toDouble(), TNorvaneZephraPlusMenuFrame::kOpenWidth);
}

TEST_F(PlusMenuFrameTest, TheRealMouseDrivesThePlusButton) {
  // The first click pins the menu and the second releases it. The width animation is not finished
  // in between, so only the pinned flag is compared.
  QTest::mouseClick(menu_->PlusButton(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_TRUE(menu_->StateExpanded());
  QTest::mouseClick(menu_->PlusButton(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_FALSE(menu_->StateExpanded());
}

TEST_F(PlusMenuFrameTest, IconsReportTheirToolAndDoubleClicksOnZoomIconsReportAgain) {
  menu_->svgPlusButtonMouseUp();
  FinishAnimation();
  // Reports is the number of callback calls expected for the whole gesture: a double click on
  // NZMI_ZoomIn gives one for the first click and one for the second, but NZMI_DarkModeToggle
  // reports just the first.
  struct TCase {
    TNorvaneZephronMenuIcon Icon;
    bool Double;
    int Reports;
  };
  const TCase cases[] = {
      {NZMI_DarkModeToggle, false, 1}, {NZMI_StyleToggle, false, 1}, {NZMI_Snap, false, 1},
      {NZMI_Center, false, 1},         {NZMI_ZoomIn, false, 1},      {NZMI_ZoomOut, false, 1},
      {NZMI_ZoomReset, false, 1},      {NZMI_ZoomIn, true, 2},       {NZMI_ZoomOut, true, 2},
      {NZMI_DarkModeToggle, true, 1},
  };
  for (const TCase& c : cases) {
    reported_.clear();
    TZephraIconButton* icon = menu_->IconFor(c.Icon);
    ASSERT_NE(icon, nullptr) << static_cast<int>(c.Icon);
    QTest::mouseClick(icon, Qt::LeftButton);
    if (c.Double) {
      // The second press of a double click arrives as a double-click event.
      const QPointF at(5, 5);
      QMouseEvent press(QEvent::MouseButtonDblClick, at, icon->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(icon, &press);
      // The buttons argument holds what is still pressed after the event, hence NoButton on a
      // release and LeftButton on the press above.
      QMouseEvent release(QEvent::MouseButtonRelease, at, icon->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(icon, &release);
    }
    // Compares with a vector of Reports copies of the icon, so a missing call, an extra one and a
    // wrong icon all fail.
    EXPECT_EQ(reported_, std::vector<TNorvaneZephronMenuIcon>(static_cast<size_t>(c.Reports), c.Icon))
        << static_cast<int>(c.Icon) << (c.Double ? " double" : " single");
  }
  reported_.clear();
  // The host is passed as the sender: the callback still runs, but with NZMI_None.
  menu_->ToolIconClick(&host_);
  EXPECT_EQ(reported_, std::vector<TNorvaneZephronMenuIcon>{NZMI_None}) << "a sender that is no icon";
}

TEST_F(PlusMenuFrameTest, TheWheelDirectionDecidesNotTheIcon) {
  menu_->svgPlusButtonMouseUp();
  FinishAnimation();
  struct TCase {
    const char* Name;
    TNorvaneZephronMenuIcon Over;
    int Delta;
    TNorvaneZephronMenuIcon Expected;
  };
  // Only the sign of the turn counts: 120 gives NZMI_ZoomIn even over the zoom-out icon, while
  // -120 and 0 both give NZMI_ZoomOut.
  const TCase cases[] = {
      {"up over zoom in", NZMI_ZoomIn, 120, NZMI_ZoomIn},
      {"up over zoom out", NZMI_ZoomOut, 120, NZMI_ZoomIn},
      {"down over zoom in", NZMI_ZoomIn, -120, NZMI_ZoomOut},
      {"no turn counts as out", NZMI_ZoomOut, 0, NZMI_ZoomOut},
  };
  for (const TCase& c : cases) {
    reported_.clear();
    QWidget* icon = menu_->IconFor(c.Over);
    const QPointF local(10, 10);
    // The turn goes into the vertical angle delta, and the pixel delta stays null as with an
    // ordinary mouse wheel. The event is sent to the icon and has to reach the menu from there.
    QWheelEvent wheel(local, icon->mapToGlobal(local), QPoint(), QPoint(0, c.Delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(icon, &wheel);
    EXPECT_EQ(reported_, std::vector<TNorvaneZephronMenuIcon>{c.Expected}) << c.Name;
  }
}

TEST_F(PlusMenuFrameTest, WithoutCallbackClicksAndWheelDoNothing) {
  // With the callback unset, three ways to it are tried: a real click, the click handler called
  // directly and the wheel handler. Each must return normally as well as leave reported_ empty.
  menu_->IconClickCallback = nullptr;
  menu_->svgPlusButtonMouseUp();
  FinishAnimation();
  QTest::mouseClick(menu_->IconFor(NZMI_Snap), Qt::LeftButton);
  menu_->ToolIconClick(menu_->IconFor(NZMI_ZoomIn));
  menu_->svgZoomInMouseWheel(120);
  EXPECT_TRUE(reported_.empty());
}

}  // namespace
}  // namespace quillon::test
