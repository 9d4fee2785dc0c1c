#pragma once

// Where the portfolio list's columns lie at text scale 1, in the page's coordinates (x from the
// page's left edge; the page is TPresentationMode_PortfolioList::kListWidth wide). The headings and
// the project rows take their places from here, so a heading stands over its figures; at text scale
// s every place is s times as far from the left and the page s times as wide.
//
// The four columns share the page: the name column gives up what the manager and the two figures
// need (their headings wrap to two lines), and a name longer than its column is cut with "…".

namespace quillon {

struct TPortfolioListColumn {
  int From;
  int To;
  int Centre() const { return (From + To) / 2; }
};

inline constexpr TPortfolioListColumn kPortfolioNameHeadingColumn{68, 206};
inline constexpr TPortfolioListColumn kPortfolioNameColumn{60, 206};
inline constexpr TPortfolioListColumn kPortfolioManagerColumn{210, 286};
inline constexpr TPortfolioListColumn kPortfolioWorkLeftColumn{290, 368};
inline constexpr TPortfolioListColumn kPortfolioWorkDoneColumn{372, 452};
// The manager's person pictogram: this wide and high, centred in the manager column.
inline constexpr int kPortfolioPersonSide = 32;

}  // namespace quillon
