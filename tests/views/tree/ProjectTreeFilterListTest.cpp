/*
 * Shows a filter condition as check marks in a list and reads it back, with ten rows more than the
 * condition has bits, so that both directions are tried at the upper end of the list.
 */
#include <QListWidget>

#include <gtest/gtest.h>

#include "views/tree/TQuillon_ProjectTreeFilterList.h"

namespace quillon {
namespace {

QListWidget& AddRows(QListWidget& list, int count) {
  for (int i = 0; i < count; ++i) {
    auto* row = new QListWidgetItem(QStringLiteral("Status %1").arg(i), &list);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Unchecked);
  }
  return list;
}

TEST(ProjectTreeFilterList, RowsShowAndGiveTheirBitsAndRowsPastTheConditionAreLeftAlone) {
  QListWidget list;
  const int bits = static_cast<int>(TQuillon_ProjectTreeViewFilterCondition().size());
  AddRows(list, bits + 10);
  TQuillon_ProjectTreeViewFilterCondition condition;
  condition.set(0).set(3).set(static_cast<size_t>(bits - 1));

  ShowProjectTreeFilter(list, condition);
  EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list.item(3)->checkState(), Qt::Checked);
  EXPECT_EQ(list.item(bits - 1)->checkState(), Qt::Checked);
  EXPECT_EQ(list.item(bits)->checkState(), Qt::Unchecked) << "no bit behind it";
  EXPECT_EQ(ReadProjectTreeFilter(list), condition);

  // Row bits + 5 has no bit behind it. Were it read all the same, the result would differ from the
  // condition, in which only bit 3 has changed since the first comparison.
  list.item(bits + 5)->setCheckState(Qt::Checked);
  list.item(3)->setCheckState(Qt::Unchecked);
  condition.reset(3);
  EXPECT_EQ(ReadProjectTreeFilter(list), condition) << "a row past the bits is ignored";
}

}  // namespace
}  // namespace quillon
