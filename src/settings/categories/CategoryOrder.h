#pragma once

// The order rules of the categories tab as plain functions: where a dragged row lands and how the
// rows are numbered afterwards. Positions count from 0 over the list as shown, the creation row
// included. Pure; any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillon {

// Where a row dragged onto a target lands: moving up (the target's order is smaller) it takes the
// target's place and the target moves down one; moving down it lands one place below the target.
// Orders are the rows' 1-based numbers.
size_t CategoryDropPosition(int32_t DraggedSortOrder, int32_t TargetSortOrder);

// Moves the element at From to To (clamped to the list's end) in the list without it.
template <class T>
void MoveListElement(std::vector<T>& List, size_t From, size_t To) {
  if (From >= List.size()) return;
  T moved = List[From];
  List.erase(List.begin() + static_cast<std::ptrdiff_t>(From));
  if (To > List.size()) To = List.size();
  List.insert(List.begin() + static_cast<std::ptrdiff_t>(To), moved);
}

// The 1-based numbers of the rows in list order: one number per entry of Orders (0 for a row
// without a category, which gets none). Gaps in the stored orders close.
std::vector<int32_t> RenumberedSortOrders(const std::vector<bool>& HasCategory);

}  // namespace quillon
