/*
 * Copies between check list rows and condition bits by position, in both directions, with one
 * shared limit on the rows used.
 */
#include "views/tree/TQuillon_ProjectTreeFilterList.h"

#include <QListWidget>

#include <algorithm>

namespace quillon {

namespace {

// The size comes from a default-constructed condition; against 8 bits, a list of 5 rows gives 5,
// one of 10 gives 8.
int ConditionRows(const QListWidget& List) {
  return std::min(List.count(), static_cast<int>(TQuillon_ProjectTreeViewFilterCondition().size()));
}

}  // namespace

void ShowProjectTreeFilter(QListWidget& List, const TQuillon_ProjectTreeViewFilterCondition& Condition) {
  const int rows = ConditionRows(List);
  for (int i = 0; i < List.count(); ++i) {
    const bool ticked = i < rows && Condition.test(static_cast<size_t>(i));
    List.item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
}

TQuillon_ProjectTreeViewFilterCondition ReadProjectTreeFilter(const QListWidget& List) {
  // Bits without a row in the list keep their default-constructed value.
  TQuillon_ProjectTreeViewFilterCondition condition;
  const int rows = ConditionRows(List);
  for (int i = 0; i < rows; ++i) {
    if (List.item(i)->checkState() == Qt::Checked) condition.set(static_cast<size_t>(i));
  }
  return condition;
}

}  // namespace quillon
