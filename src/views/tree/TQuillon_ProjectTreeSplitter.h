#pragma once

// Where the board splitter snaps beside the project tree view: to the right edge of the tree
// (name) column or of one of the six value columns, or nowhere (a free position more than 150
// pixels right of the last column). Pure arithmetic, any thread.

#include <array>
#include <cstdint>

namespace quillon {

struct TQuillon_SplitterSnap {
  float X = 0;                        // where the splitter goes
  int32_t VisibleColumnsCount = 0;    // value columns left of it: 0-6, or 7 for a free position
};

// FirstColumnX: the tree column's width (the first boundary); Widths: the six value columns'
// widths in pixels; FromX: where the user dragged the splitter to. A drag exactly on the middle
// between two boundaries goes to the right-hand one.
TQuillon_SplitterSnap QuillonTreeSplitterSnap(int32_t FirstColumnX, const std::array<int32_t, 6>& Widths, float FromX);

// The x of boundary Count (0: the tree column's right edge, 6: the last value column's).
int32_t QuillonTreeColumnBoundary(int32_t FirstColumnX, const std::array<int32_t, 6>& Widths, int32_t Count);

}  // namespace quillon
