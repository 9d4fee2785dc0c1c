// Golden scenarios in plan files (golden/*.plan, the text of support/RandomPlanRecipe.h): each opens
// with a comment naming the rule it pins and ends with the expected pass's results:
//   expect pass ok                  the pass placed everything ("failed": some priority point failed)
//   expect A day 5                  A is done on day 5 (-1: never; 100000: its priority point failed)
//   expect A error -1               A's error code
//   expect A on 3 hours 8           A has 8 hours of work on day 3
// A date that differs names the file, the line and the item. Day 0 is Monday 2024-01-08; without
// rules every day of every person has 8 hours.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scheduling/support/ScheduleInvariants.h"

namespace quillon::test {
namespace {

std::vector<std::string> GoldenFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(QUILLON_SCHEDULING_GOLDEN_DIR)) {
    if (entry.path().extension() == ".plan") files.push_back(entry.path().stem().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class SchedulerGoldenTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SchedulerGoldenTest, ExpectedPassGivesTheGoldenResults) {
  const std::string file = GetParam() + ".plan";
  std::ifstream in(std::filesystem::path(QUILLON_SCHEDULING_GOLDEN_DIR) / file);
  ASSERT_TRUE(in) << file;
  std::vector<TPlanTextLine> expectations;
  TPlanRecipe recipe;
  try {
    recipe = ReadPlanRecipe(in, expectations);
  } catch (const std::exception& e) {
    FAIL() << file << ", " << e.what();
  }
  invariants_detail::TPreparedPlan prepared(recipe);
  auto& scheduler = *prepared.Scheduler;
  scheduler.DevSched->Future.clear();
  scheduler.DevSched->StoreFuture = true;
  scheduler.SetAllTimeToScheduleToExpected();
  scheduler.DevSched->ResetDevSchedules();
  const bool ok = scheduler.ScheduleAll(-1);

  const auto& tree = scheduler.ScheduleTree;
  const auto entryOf = [&](const std::string& Name) {
    for (size_t i = 0; i < recipe.Items.size(); ++i) {
      if (ItemName(recipe, static_cast<int32_t>(i)) != Name) continue;
      for (int32_t e = 0; e < tree.UsedSchedulables; ++e) {
        if (tree.Schedulable_Item[static_cast<size_t>(e)] == prepared.Built.Rows[i]) return e;
      }
    }
    return -1;
  };
  int32_t checked = 0;
  for (const auto& line : expectations) {
    const auto& w = line.Words;
    SCOPED_TRACE(file + ", line " + std::to_string(line.Number) + (w.size() > 1 ? ", " + w[1] : std::string()));
    if (w[0] != "expect" || w.size() < 3) {
      ADD_FAILURE() << "not a plan line nor an expectation";
      continue;
    }
    ++checked;
    if (w[1] == "pass") {
      EXPECT_EQ(ok ? "ok" : "failed", w[2]);
      continue;
    }
    const int32_t entry = entryOf(w[1]);
    if (w[2] == "day" && w.size() == 4) {
      EXPECT_EQ(entry < 0 ? -1 : tree.Schedulable[static_cast<size_t>(entry)].DayCompleted, std::stoi(w[3]));
    } else if (w[2] == "error" && w.size() == 4) {
      ASSERT_GE(entry, 0) << "not in the schedule tree";
      EXPECT_EQ(tree.Schedulable_Errors[static_cast<size_t>(entry)], std::stoi(w[3]));
    } else if (w[2] == "on" && w.size() == 6 && w[4] == "hours") {
      const auto row = entry < 0 ? nullptr : std::dynamic_pointer_cast<INorvaneActItem>(tree.Schedulable_Item[static_cast<size_t>(entry)]);
      ASSERT_NE(row, nullptr) << "no activity in the schedule tree";
      const TDateTime day = InvariantPlanStart() + std::stoi(w[3]);
      float hours = 0;
      for (const auto& piece : scheduler.DevSched->Future) {
        if (piece.ActId == row->GetActId() && piece.Date == day) hours += piece.Time;
      }
      EXPECT_NEAR(hours, std::stof(w[5]), 1e-3);
    } else {
      ADD_FAILURE() << "an expectation this test cannot read";
    }
  }
  EXPECT_GT(checked, 0) << file << " expects nothing";
}

INSTANTIATE_TEST_SUITE_P(Plans, SchedulerGoldenTest, ::testing::ValuesIn(GoldenFiles()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace quillon::test
