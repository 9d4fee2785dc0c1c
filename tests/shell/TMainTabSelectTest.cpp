// The main tab bar: icon indexes, hints, the selection and its callback, the loading lock, the
// scenario look of the home tab, the stopwatch's seconds hand and its animator.

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "core/GlobalStates.h"
#include "core/ScenarioMode.h"
#include "shell/TMainTabButton.h"
#include "shell/TMainTabSelect.h"
#include "shell/TSecondHandAnimator.h"

namespace quillon::test {
namespace {

// Exercises the tab bar on its own, without a main window: each test changes the selection or a
// global state and reads back icon indexes, hints and marks. The fixture's callback collects the
// reported tab changes in order, so a test can tell a selection that was reported from one that
// was only marked. Loading, stopwatch and scenario level are global and outlive the bar, which is
// why they are reset after each test. The animator tests at the end need no bar and call Tick
// themselves instead of waiting for a timer.
class MainTabBar : public ::testing::Test {
 protected:
  void SetUp() override
  {
      bar.PopulateSVG();
      // Set after PopulateSVG, so the list holds nothing from the time the buttons were built.
      bar.OnChangeTabCallback = [this](TMainTabEnum tab) { changes.push_back(tab); };
  }
  void TearDown() override
  {
      SetGlobalState(NorvaneGlobalState_LOADING, false);
      SetGlobalState(NorvaneGlobalState_TIMERACTIVE, false);
      SetScenarioLevel(0);
  }

  std::vector<int> Icons() const
  {
      std::vector<int> icons;
      for (int tab = 0; tab < kMainTabCount; ++tab)
          icons.push_back(bar.TabIconIndex(TabFromIndex(tab)));
      return icons;
  }

  TMainTabSelect bar;
  std::vector<TMainTabEnum> changes;
};

TEST_F(MainTabBar, PopulatesEightButtonsWithTheirHintsAndTheHomeTabSelected)
{
    // A tab at position n has icon 2n, or 2n+1 while selected: Home at 0 shows 1, and the tab at 6
    // shows 12 here and 13 once selected.
    EXPECT_EQ(Icons(), (std::vector<int>{1, 2, 4, 6, 8, 10, 12, 14}));
    const char* const hints[] = {"Home [CTRL+1]",  "Report Time [CTRL+2]",  "Work Schedule [CTRL+3]",
                                 "Zephra View [CTRL+4]", "Lumio View [CTRL+5]", "Milestone Priority List [CTRL+6]",
                                 "Reports [CTRL+7]", "Settings [CTRL+8]"};
    for (int tab = 0; tab < kMainTabCount; ++tab)
        EXPECT_EQ(bar.TabHint(TabFromIndex(tab)), QString::fromLatin1(hints[tab]));
    EXPECT_EQ(bar.GetSelectedTabName(), QStringLiteral("HOME"));
    bar.PopulateSVG();  // once only
    EXPECT_EQ(bar.findChildren<QAbstractButton*>().size(), kMainTabCount);
}

TEST_F(MainTabBar, SelectingATabSwapsTheIconsSlidesTheBarAndCallsBackOnce)
{
    bar.SetSelectedTab(QZK_TAB_DATA);
    EXPECT_EQ(Icons(), (std::vector<int>{0, 2, 4, 6, 8, 10, 13, 14}));
    EXPECT_EQ(changes, std::vector<TMainTabEnum>{QZK_TAB_DATA});
    EXPECT_EQ(bar.GetSelectedTabName(), QStringLiteral("DATA"));
    const double target = bar.SelectionBarTargetY();
    // The button's y is measured from the top of the layout, then shifted by the bar's offset.
    EXPECT_EQ(target, bar.TabButton(QZK_TAB_DATA)->y() - TMainTabSelect::kLayoutTop + TMainTabSelect::kSelectBarOffset);

    // The selected tab again: marked and slid, but no callback.
    bar.SetSelectedTab(QZK_TAB_DATA);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_TRUE(bar.IsTabMarked(QZK_TAB_DATA));
}

TEST_F(MainTabBar, ClicksAreIgnoredWhileLoadingButTheButtonShowsPressed)
{
    SetGlobalState(NorvaneGlobalState_LOADING, true);
    bar.SetSelectedTab(QZK_TAB_PRIO);
    EXPECT_TRUE(changes.empty());
    // Marking and selecting are separate: the pressed tab is marked while the selection stays on
    // Home.
    EXPECT_EQ(bar.GetSelectedTab(), QZK_TAB_HOME);
    EXPECT_TRUE(bar.IsTabMarked(QZK_TAB_PRIO));
    QTest::mouseClick(bar.TabButton(QZK_TAB_LUMIO), Qt::LeftButton);
    EXPECT_TRUE(changes.empty());

    SetGlobalState(NorvaneGlobalState_LOADING, false);
    QTest::mouseClick(bar.TabButton(QZK_TAB_LUMIO), Qt::LeftButton);
    // Only the new click is reported, so the selection made during loading was dropped, not
    // queued.
    EXPECT_EQ(changes, std::vector<TMainTabEnum>{QZK_TAB_LUMIO});
}

TEST_F(MainTabBar, ScenarioModeGivesTheHomeTabItsScenarioLookAndHidesTheTimeTab)
{
    SetScenarioLevel(4);
    EXPECT_EQ(bar.TabIconIndex(QZK_TAB_HOME), 19);
    EXPECT_EQ(bar.TabHint(QZK_TAB_HOME), QStringLiteral("Scenario Info"));
    EXPECT_FALSE(bar.IsTabEnabled(QZK_TAB_TIME));

    SetScenarioLevel(0);
    // Home was still the selected tab, so it returns to its selected icon 1, not to 0.
    EXPECT_EQ(bar.TabIconIndex(QZK_TAB_HOME), 1);
    EXPECT_EQ(bar.TabHint(QZK_TAB_HOME), QStringLiteral("Home [CTRL+1]"));
    EXPECT_TRUE(bar.IsTabEnabled(QZK_TAB_TIME));
}

TEST_F(MainTabBar, TheStopwatchShowsItsFaceAndHandOnTheTimeTab)
{
    SetGlobalState(NorvaneGlobalState_TIMERACTIVE, true);
    // While the stopwatch runs, 16 and 17 stand in for the time tab's usual 2 and 3.
    EXPECT_EQ(bar.TabIconIndex(QZK_TAB_TIME), 16);
    EXPECT_TRUE(bar.IsSecondsHandVisible());
    EXPECT_TRUE(bar.SecondHandAnimator()->IsRunning());
    bar.SetSelectedTab(QZK_TAB_TIME);
    EXPECT_EQ(bar.TabIconIndex(QZK_TAB_TIME), 17);

    SetGlobalState(NorvaneGlobalState_TIMERACTIVE, false);
    // The time tab is still selected, hence 3 and not 2.
    EXPECT_EQ(bar.TabIconIndex(QZK_TAB_TIME), 3);
    EXPECT_FALSE(bar.IsSecondsHandVisible());
    EXPECT_FALSE(bar.SecondHandAnimator()->IsRunning());
}

TEST(SecondHandAnimator, MovesThroughSixtyPositionsOncePerSecondAndStartsOver)
{
    std::vector<double> angles;
    QObject owner;
    TSecondHandAnimator animator(&owner, [&](double v) { angles.push_back(v); });
    animator.FPS = 1;
    animator.StartValue = 1;
    animator.StopValue = 355;
    // At one tick a second, 59 seconds make 59 steps of (355 - 1) / 59 = 6, so tick n gives 1 +
    // 6n: tick 59 reaches 355 and tick 60 wraps to 1.
    animator.Duration = 59;
    animator.Start();
    EXPECT_EQ(animator.IntervalMs(), 1000);
    for (int i = 0; i < 61; ++i)
        animator.Tick();
    // One value from Start and 61 from the ticks.
    ASSERT_EQ(angles.size(), 62u);
    EXPECT_DOUBLE_EQ(angles[0], 1);   // Start
    EXPECT_DOUBLE_EQ(angles[1], 7);
    EXPECT_DOUBLE_EQ(angles[2], 13);
    EXPECT_DOUBLE_EQ(angles[59], 355);
    EXPECT_DOUBLE_EQ(angles[60], 1);  // over again
    EXPECT_DOUBLE_EQ(angles[61], 7);
    animator.Stop();
    // The last tick gave 7, so this 1 comes from Stop putting the hand back.
    EXPECT_DOUBLE_EQ(angles.back(), 1);
    EXPECT_FALSE(animator.IsRunning());
}

TEST(SecondHandAnimator, ClampsItsFrameRateToOneToSixtyTicksASecond)
{
    struct Case {
      double Fps;
      double Clamped;
      int IntervalMs;
    };
    // The interval is 1000 / FPS rounded: 60 gives 16.67, so 17 ms. Rates of 0 and -3 are raised
    // to 1 and 100 is lowered to 60.
    for (const Case& c : {Case{0, 1, 1000}, Case{-3, 1, 1000}, Case{100, 60, 17}, Case{60, 60, 17}, Case{4, 4, 250}}) {
        QObject owner;
        TSecondHandAnimator animator(&owner, {});
        animator.FPS = c.Fps;
        animator.Start();
        // Start writes the limited rate back to the field, so it is read only afterwards.
        EXPECT_EQ(animator.FPS, c.Clamped) << c.Fps;
        EXPECT_EQ(animator.IntervalMs(), c.IntervalMs) << c.Fps;
    }
}

}  // namespace
}  // namespace quillon::test
