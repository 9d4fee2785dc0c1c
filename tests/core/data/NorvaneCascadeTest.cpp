/*
 * Exercises the marking of dependent rows when a row is deleted. The walk starts from a source
 * row, asks the tables for rows that hang on it, marks them, and goes on from each marked row
 * until nothing new turns up. Most tests run the whole walk through NorvaneCascadeDeletedItem and
 * compare the returned rows, which do not include the source; one calls a single table's
 * CascadeMarkDeleted with its own callback to see one step alone.
 */
#include "core/data/NorvaneCascade.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetTables.h"

namespace quillon::test {
namespace {

// Widgets and sprockets held in memory only; the cascade never touches the database.
class NorvaneCascadeTest : public ::testing::Test {
 protected:
  NorvaneCascadeTest() : q_(db::Connection::Create(SqliteParams())) {
    widgets_ = std::make_shared<TNorvaneWidgetsData>(q_);
    sprockets_ = std::make_shared<TNorvaneSprocketsData>(q_);
    // Holds the same two objects as the members above, so rows added through widgets_ or
    // sprockets_ are at once visible to the walk.
    tables_ = {widgets_, sprockets_};
  }

  static db::ConnectionParams SqliteParams() {
    db::ConnectionParams params;
    params.dialect = db::Dialect::SQLite;
    return params;
  }

  std::shared_ptr<TNorvaneSprocketItem> Sprocket(int32_t id, int32_t widgetId, int32_t parentId) {
    auto row = sprockets_->AddForTest(id);
    row->SetWidgetId(widgetId);
    row->SetParentId(parentId);
    // Starts the row without change marks, whatever the setters above may have raised.
    row->SetIsUpdated(false);
    return row;
  }

  // Gives entries such as "Sprockets:10" and keeps the order of the rows, so the comparisons below
  // also fix the order in which the cascade reports them.
  static std::vector<std::string> Names(const std::vector<std::shared_ptr<INorvaneCascadedItemInterface>>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row->GetTableName() + ":" + std::to_string(row->GetPrimaryId()));
    return names;
  }

  // Declared first because both tables are constructed with it; members are initialised in this
  // order and destroyed in reverse, so the query outlives them.
  db::Query q_;
  std::shared_ptr<TNorvaneWidgetsData> widgets_;
  std::shared_ptr<TNorvaneSprocketsData> sprockets_;
  std::vector<std::shared_ptr<INorvaneDataInterface>> tables_;
};

TEST_F(NorvaneCascadeTest, MarksChildrenAndTheirDescendantsThroughTheCallback) {
  auto w1 = widgets_->AddForTest(1);
  auto w2 = widgets_->AddForTest(2);
  auto child = Sprocket(10, 1, 0);
  auto grandchild = Sprocket(11, 2, 10);       // hangs on widget 2: reached only through sprocket 10
  auto greatGrandchild = Sprocket(12, 2, 11);
  auto bystander = Sprocket(13, 2, 0);

  w1->SetIsDeleted(true);
  const auto marked = NorvaneCascadeDeletedItem(tables_, w1);
  // The outer parentheses are needed: without them the preprocessor would split the macro's
  // arguments at the commas inside the braces.
  EXPECT_EQ(Names(marked), (std::vector<std::string>{"Sprockets:10", "Sprockets:11", "Sprockets:12"}));
  EXPECT_TRUE(child->GetIsDeleted());
  EXPECT_TRUE(grandchild->GetIsDeleted());
  EXPECT_TRUE(greatGrandchild->GetIsDeleted());
  EXPECT_FALSE(bystander->GetIsDeleted());
  EXPECT_FALSE(w2->GetIsDeleted());
  EXPECT_EQ(sprockets_->Items().size(), 4u) << "marked rows stay in Items";
}

TEST_F(NorvaneCascadeTest, ARowReachedTwiceIsWalkedOnceAndACycleEnds) {
  widgets_->AddForTest(1);
  auto group = Sprocket(20, 1, 0);
  auto sub = Sprocket(21, 1, 20);  // hangs on the widget and on sprocket 20
  auto loopA = Sprocket(30, 1, 31);
  auto loopB = Sprocket(31, 1, 30);
  auto self = Sprocket(40, 1, 40);

  // The widget is not marked deleted here, yet its dependents are found: the walk follows the row
  // it is given, not that row's flag.
  const auto marked = NorvaneCascadeDeletedItem(tables_, widgets_->FindItem(1));
  EXPECT_EQ(Names(marked), (std::vector<std::string>{"Sprockets:20", "Sprockets:21", "Sprockets:30", "Sprockets:31",
                                                     "Sprockets:40"}));
  for (const auto& row : {group, sub, loopA, loopB, self}) EXPECT_TRUE(row->GetIsDeleted());

  // Sprocket 31 is already deleted from the first walk and is still reported. It leads back to 30,
  // the source, which is neither listed nor walked again.
  const auto again = NorvaneCascadeDeletedItem(tables_, loopA);
  EXPECT_EQ(Names(again), (std::vector<std::string>{"Sprockets:31"})) << "the loop back to the source ends";
}

TEST_F(NorvaneCascadeTest, CascadeMarkDeletedOffersAlreadyDeletedRowsAndIgnoresOtherTables) {
  widgets_->AddForTest(1);
  auto deletedBefore = Sprocket(50, 1, 0);
  deletedBefore->SetIsDeleted(true);
  Sprocket(51, 2, 0);

  std::vector<int32_t> offered;
  // Only records the id and does not descend, so the list shows what a single table offers for a
  // single source.
  const TOnDeleteCascadeCallback record = [&offered](const std::shared_ptr<INorvaneCascadedItemInterface>& row) {
    offered.push_back(row->GetPrimaryId());
  };
  sprockets_->CascadeMarkDeleted(widgets_->FindItem(1), record);
  EXPECT_EQ(offered, (std::vector<int32_t>{50})) << "an already deleted row is marked and offered again";

  offered.clear();
  struct TOtherTableRow final : INorvaneCascadedItemInterface {
    // Shares id 1 with the widget that sprocket 50 hangs on. Matching by id alone would offer row
    // 50, so the table name has to be part of the match.
    std::string GetTableName() const override { return "Projects"; }
    int32_t GetPrimaryId() const override { return 1; }
    bool IsShadowed() const override { return false; }
    void SetShadowed(bool) override {}
  };
  sprockets_->CascadeMarkDeleted(std::make_shared<TOtherTableRow>(), record);
  EXPECT_TRUE(offered.empty()) << "no link to that table";
}

TEST_F(NorvaneCascadeTest, APlaceholderRowWithIdZeroMarksNothing) {
  // Its ParentId equals the placeholder's id, so a plain comparison of the two would wrongly treat
  // this row as a child of the placeholder.
  auto topLevel = Sprocket(60, 1, 0);  // ParentId 0: hangs on no sprocket
  const auto placeholder = std::make_shared<TNorvaneSprocketItem>(0);
  EXPECT_TRUE(NorvaneCascadeDeletedItem(tables_, placeholder).empty());
  EXPECT_FALSE(topLevel->GetIsDeleted());
}

}  // namespace
}  // namespace quillon::test
