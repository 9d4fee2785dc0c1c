// The rows in memory as a whole: clearing them, and taking over the rows that a per-project read
// found in another object of the same table. In memory only; the database gives the query.

#include <gtest/gtest.h>

#include <memory>

#include "DataTestDatabase.h"
#include "WidgetTables.h"

namespace quillon::test {
namespace {

class TableRowsTest : public ::testing::Test {
 protected:
  // Adds a row of that id whose project (the owner) is ownerId.
  static std::shared_ptr<TNorvaneWidgetItem> Add(TNorvaneWidgetsData& table, int32_t id, int32_t ownerId) {
    auto row = table.AddForTest(id);
    row->SetOwnerId(ownerId);
    row->SetIsUpdated(false);
    return row;
  }

  DataTestDatabase db_{db::Dialect::SQLite};
  TNorvaneWidgetsData shown_{db_.MainQuery()};
  TNorvaneWidgetsData fresh_{db_.MainQuery()};
};

TEST_F(TableRowsTest, ClearingForgetsEveryRowAndLeavesHeldObjectsAsTheyWere) {
  const auto held = Add(shown_, 1, 7);
  Add(shown_, 2, 8);
  shown_.ClearItems();
  EXPECT_TRUE(shown_.Items().empty());
  EXPECT_EQ(shown_.FindItem(1), nullptr);
  EXPECT_FALSE(held->GetIsDeleted());
  EXPECT_EQ(held->GetOwnerId(), 7);
}

TEST_F(TableRowsTest, AdoptingAProjectReadReplacesFoundRowsAndMarksOnlyThatProjectsMissingRowsDeleted) {
  const auto found = Add(shown_, 1, 7);
  const auto vanished = Add(shown_, 2, 7);
  const auto otherProject = Add(shown_, 3, 8);
  const auto readAgain = Add(fresh_, 1, 7);
  const auto added = Add(fresh_, 4, 7);

  shown_.AdoptProjectRows(fresh_, 7);

  EXPECT_EQ(shown_.FindItem(1), readAgain);
  EXPECT_EQ(shown_.FindItem(4), added);
  EXPECT_EQ(shown_.FindItem(2), vanished);
  EXPECT_TRUE(vanished->GetIsDeleted());
  EXPECT_EQ(shown_.FindItem(3), otherProject);
  EXPECT_FALSE(otherProject->GetIsDeleted());
  EXPECT_FALSE(found->GetIsDeleted()) << "a replaced object is left as it was";
  EXPECT_TRUE(fresh_.Items().empty());
}

TEST_F(TableRowsTest, AdoptingTakesARowThatMovedIntoTheProjectFromAnother) {
  const auto before = Add(shown_, 5, 8);
  const auto moved = Add(fresh_, 5, 7);
  shown_.AdoptProjectRows(fresh_, 7);
  EXPECT_EQ(shown_.FindItem(5), moved);
  EXPECT_FALSE(shown_.FindItem(5)->GetIsDeleted());
  EXPECT_EQ(shown_.Items().size(), 1u);
  EXPECT_FALSE(before->GetIsDeleted());
}

}  // namespace
}  // namespace quillon::test
