/*
 * Turns the sort orders of a dragged row and its target into a list index, and numbers rows so
 * that category, category, creation row gives 1, 2, 0.
 */
#include "settings/categories/CategoryOrder.h"

namespace quillon {

size_t CategoryDropPosition(int32_t DraggedSortOrder, int32_t TargetSortOrder) {
  if (TargetSortOrder < DraggedSortOrder) return TargetSortOrder > 0 ? size_t(TargetSortOrder - 1) : 0;
  return TargetSortOrder > 0 ? size_t(TargetSortOrder) : 0;
}

std::vector<int32_t> RenumberedSortOrders(const std::vector<bool>& HasCategory) {
  std::vector<int32_t> numbers;
  numbers.reserve(HasCategory.size());
  int32_t next = 1;
  for (const bool has : HasCategory) numbers.push_back(has ? next++ : 0);
  return numbers;
}

}  // namespace quillon
