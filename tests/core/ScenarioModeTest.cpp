/*
 * Checks how a stored level decides between main plan and scenario: a level above zero turns
 * scenario mode on and selects the other background colour. Setting a level stores it first and
 * then calls the listeners, in the order they were added, with the resulting mode. Every test but
 * the last builds its own TScenarioMode, so they share nothing. The last one uses the free
 * functions, which work on one level for the whole program.
 */
#include "core/ScenarioMode.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace quillon {
namespace {

using ScenarioLog = std::vector<std::string>;

struct LevelCase {
  const char* name;
  int32_t level;
  bool scenarioMode;
  uint32_t background;
  friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }
};

class ScenarioLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ScenarioLevelTest, ModeAndBackgroundFollowTheLevel) {
  const LevelCase& c = GetParam();
  TScenarioMode mode;
  std::vector<bool> heard;
  mode.AddScenarioModeListener([&](bool on) { heard.push_back(on); });

  mode.SetScenarioLevel(c.level);

  EXPECT_EQ(mode.GetScenarioLevel(), c.level);
  EXPECT_EQ(mode.IsScenarioMode(), c.scenarioMode);
  EXPECT_EQ(mode.ScenarioBackgroundColor(), c.background);
  // The braces make a list with one element, the mode, not a list of that size. So this also
  // checks that the listener ran exactly once, even for the rows where the mode was off before and
  // stays off.
  EXPECT_EQ(heard, std::vector<bool>{c.scenarioMode});
}

// 0 and 1 lie on the two sides of the switch. The negative rows would fail if the mode were tested
// as "not zero" instead of "above zero".
INSTANTIATE_TEST_SUITE_P(Levels, ScenarioLevelTest,
                         ::testing::Values(LevelCase{"MainPlan", 0, false, 0xFFECEEF2},
                                           LevelCase{"MinusOne", -1, false, 0xFFECEEF2},
                                           LevelCase{"MostNegative", INT32_MIN, false, 0xFFECEEF2},
                                           LevelCase{"FirstScenario", 1, true, 0xFFE6E3F2},
                                           LevelCase{"LargestScenario", INT32_MAX, true, 0xFFE6E3F2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioModeTest, StartsOnTheMainPlan) {
  TScenarioMode mode;
  EXPECT_EQ(mode.GetScenarioLevel(), 0);
  EXPECT_FALSE(mode.IsScenarioMode());
  EXPECT_EQ(mode.ScenarioBackgroundColor(), kMainPlanBackgroundColor);
}

// Four calls reach two listeners, which gives eight entries. The null listener between them must
// neither be called nor disturb the order.
TEST(ScenarioModeTest, EveryCallNotifiesEveryListenerInOrderEvenWithoutAChange) {
  TScenarioMode mode;
  ScenarioLog log;
  mode.AddScenarioModeListener([&](bool on) { log.push_back(on ? "a on" : "a off"); });
  mode.AddScenarioModeListener(nullptr);  // ignored
  mode.AddScenarioModeListener([&](bool on) { log.push_back(on ? "b on" : "b off"); });

  mode.SetScenarioLevel(5);
  mode.SetScenarioLevel(5);
  mode.SetScenarioLevel(0);
  mode.SetScenarioLevel(0);

  EXPECT_EQ(log, (ScenarioLog{"a on", "b on", "a on", "b on", "a off", "b off", "a off", "b off"}));
}

TEST(ScenarioModeTest, ListenerSeesTheNewLevelAlreadyStored) {
  TScenarioMode mode;
  // A value that is neither the starting level 0 nor the new level 12, so a listener that is not
  // called and one called before the level is stored both fail the check.
  int32_t seen = -99;
  mode.AddScenarioModeListener([&](bool) { seen = mode.GetScenarioLevel(); });
  mode.SetScenarioLevel(12);
  EXPECT_EQ(seen, 12);
}

// A round must cover just the listeners present when it began. Adding to the array can move its
// elements, so the loop that notifies may not rely on references or iterators into it.
TEST(ScenarioModeTest, ListenerAddedDuringARoundHearsFromTheNextCallOn) {
  TScenarioMode mode;
  ScenarioLog log;
  mode.AddScenarioModeListener([&](bool) {
    log.push_back("first");
    // Enough additions to move every element of the listener array.
    for (int i = 0; i < 64; ++i) mode.AddScenarioModeListener([&](bool) { log.push_back("late"); });
  });

  mode.SetScenarioLevel(3);
  EXPECT_EQ(log, (ScenarioLog{"first"}));

  log.clear();
  mode.SetScenarioLevel(3);
  // The first listener plus the 64 added in the first round make 65. This round adds another 64,
  // which must stay silent until the next call.
  ASSERT_EQ(log.size(), 65u);
  EXPECT_EQ(log.front(), "first");
}

TEST(ScenarioModeTest, WorkerReadsTheProgramWideLevelSetOnTheMainThread) {
  const int32_t before = GetScenarioLevel();
  SetScenarioLevel(42);

  int32_t seenLevel = 0;
  bool seenMode = false;
  std::thread worker([&] {
    seenLevel = GetScenarioLevel();
    seenMode = IsScenarioMode();
  });
  // After the join the worker's writes to both locals are visible here, so they need no lock.
  worker.join();

  EXPECT_EQ(seenLevel, 42);
  EXPECT_TRUE(seenMode);
  EXPECT_EQ(ScenarioBackgroundColor(), kScenarioBackgroundColor);
  // The level outlives this test, so the old one is put back. The checks above use EXPECT, not
  // ASSERT, so that this line is reached even when one fails.
  SetScenarioLevel(before);
}

}  // namespace
}  // namespace quillon
