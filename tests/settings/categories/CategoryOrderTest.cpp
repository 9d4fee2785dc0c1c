// Where a dragged category lands and how the rows are numbered, over four categories and the
// creation row: the cases of the settings tab's order rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/categories/CategoryOrder.h"

namespace quillon {
namespace {

struct TDragCase {
  const char* Name;
  int Dragged;  // 1-based order
  int Target;
  std::vector<int> Expected;  // the categories in their new order
};

class CategoryDragTest : public ::testing::TestWithParam<TDragCase> {};

TEST_P(CategoryDragTest, DraggedRowLandsWhereTheRuleSays) {
  const TDragCase& c = GetParam();
  // 0 stands for the creation row, always last.
  std::vector<int> rows{1, 2, 3, 4, 0};
  MoveListElement(rows, size_t(c.Dragged - 1), CategoryDropPosition(c.Dragged, c.Target));
  std::vector<int> categories;
  for (int r : rows)
    if (r != 0) categories.push_back(r);
  EXPECT_EQ(categories, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(FourCategories, CategoryDragTest,
                         ::testing::Values(TDragCase{"FourthOntoSecond", 4, 2, {1, 4, 2, 3}},
                                           TDragCase{"FirstOntoThird", 1, 3, {2, 3, 4, 1}},
                                           TDragCase{"FirstOntoSecond", 1, 2, {2, 3, 1, 4}},
                                           TDragCase{"FirstOntoFourth", 1, 4, {2, 3, 4, 1}},
                                           TDragCase{"ThirdOntoFirst", 3, 1, {3, 1, 2, 4}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CategoryOrder, NumbersCloseGapsAndSkipTheCreationRow) {
  EXPECT_EQ(RenumberedSortOrders({true, true, true, false}), (std::vector<int32_t>{1, 2, 3, 0}));
  EXPECT_EQ(RenumberedSortOrders({}), std::vector<int32_t>{});
}

}  // namespace
}  // namespace quillon
