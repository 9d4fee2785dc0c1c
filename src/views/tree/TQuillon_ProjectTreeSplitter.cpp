#include "views/tree/TQuillon_ProjectTreeSplitter.h"

#include <algorithm>

namespace quillon {

int32_t QuillonTreeColumnBoundary(int32_t FirstColumnX, const std::array<int32_t, 6>& Widths, int32_t Count) {
  int32_t x = FirstColumnX;
  for (int32_t n = 0; n < std::clamp(Count, 0, 6); ++n) x += Widths[static_cast<size_t>(n)];
  return x;
}

TQuillon_SplitterSnap QuillonTreeSplitterSnap(int32_t FirstColumnX, const std::array<int32_t, 6>& Widths, float FromX) {
  // Beyond the last column the splitter stays where it was dropped, unless it is close enough
  // to the last column to mean "all six columns".
  constexpr float kFreeDistance = 150;
  if (FromX < static_cast<float>(FirstColumnX)) return {static_cast<float>(FirstColumnX), 0};
  float left = static_cast<float>(FirstColumnX);
  for (int32_t n = 1; n <= 6; ++n) {
    const float right = left + static_cast<float>(Widths[static_cast<size_t>(n - 1)]);
    if (FromX < right) {
      if (FromX >= (left + right) / 2) return {right, n};
      return {left, n - 1};
    }
    left = right;
  }
  if (FromX < left + kFreeDistance) return {left, 6};
  return {FromX, 7};
}

}  // namespace quillon
