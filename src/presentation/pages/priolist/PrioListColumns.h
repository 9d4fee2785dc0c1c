#pragma once

// Where the priority list's columns lie at text scale 1, in a row's coordinates (x from the row's
// left edge; the rows stand kPrioListRowLeft in from the page's left edge, and the page is
// TPresentationMode_PrioList::kListWidth wide). The headings and the rows take their places from
// here, so a heading stands over its figures; at text scale s every place is s times as far from
// the left and the page s times as wide.
//
// All columns share the page: the names give up what the deadline status, the milestone symbol and
// the three work sums need (the sums' headings wrap to two lines), and a name longer than its
// column ends in "…". The texts are sized in pixels.

namespace quillon {

struct TPrioListColumn {
  int From;
  int To;
  int Centre() const { return (From + To) / 2; }
};

// The rows' indent from the page's left edge (the list's left margin).
inline constexpr int kPrioListRowLeft = 6;

inline constexpr TPrioListColumn kPrioListPriorityColumn{0, 32};
// The priority heading is centred over the circle, a little wider than it.
inline constexpr TPrioListColumn kPrioListPriorityHeadingColumn{-6, 38};
inline constexpr TPrioListColumn kPrioListProjectColumn{40, 200};
// The milestone's name reaches over the deadline status's column when the milestone has no deadline.
inline constexpr TPrioListColumn kPrioListMilestoneColumn{206, 330};
inline constexpr TPrioListColumn kPrioListDeadlineColumn{330, 374};
// The milestone symbol (20 wide) is centred here.
inline constexpr TPrioListColumn kPrioListSymbolColumn{374, 396};
inline constexpr TPrioListColumn kPrioListScheduledColumn{400, 464};
// The first sum's heading also takes the room over the symbol, which has no heading of its own.
inline constexpr TPrioListColumn kPrioListScheduledHeadingColumn{374, 464};
inline constexpr TPrioListColumn kPrioListExpLeftColumn{466, 528};
inline constexpr TPrioListColumn kPrioListWorkDoneColumn{530, 590};

}  // namespace quillon
