/*
 * Checks that a deleted item's kind is found from the plan row itself, and that a missing row
 * gives NSDItemType_NONE.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/reports/ReportTestTables.h"
#include "model/scenario/TNorvaneScenarioDeletedData.h"

namespace quillon::test {
namespace {

TEST(ScenarioDeletedItemType, PlanRowsGiveTheirKind) {
  ReportTestTables t(db::Dialect::SQLite);
  auto kindOf = [](const auto& row) {
    // Casting an empty pointer gives an empty pointer, which the last check relies on.
    return TNorvaneScenarioDeletedData::GetDeletedItemType(std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(row));
  };
  EXPECT_EQ(kindOf(t.Project()), NSDItemType_PROJECT);
  EXPECT_EQ(kindOf(t.ActRow(t.Act1())), NSDItemType_ACT);
  EXPECT_EQ(kindOf(std::shared_ptr<INorvaneDataItem>()), NSDItemType_NONE);
}

}  // namespace
}  // namespace quillon::test
