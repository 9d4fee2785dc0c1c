#pragma once

// The remaining-work figures of one portfolio-list row: a Monte-Carlo run of 10000 draws of the
// project's remaining work, its 70 % and 95 % values and the twenty totals the row's colour band
// follows, and the band's colour stops against the list's reference value.
//
// ComputePortfolioWorkFigures runs on any thread (it touches only the calculation object and the
// calling thread's generator); the calculation object is built from the tree on the main thread.

#include <QColor>
#include <QGradientStops>

#include <array>
#include <cstdint>
#include <optional>

namespace quillon {

class TNorvaneCalcTimeDistProject;

struct TPortfolioWorkFigures {
  static constexpr int kRuns = 10000;
  // Positions in the 10000 totals sorted ascending, counted from 0.
  static constexpr int kWorkLeftPosition = 7000;
  static constexpr int kWorkLeftP95Position = 9500;
  static constexpr int kStopCount = 20;
  // Position of band stop i (1 … 20): 1, 501, 1001, … 9501.
  static constexpr int StopPosition(int Stop) { return 500 * Stop - 499; }

  float WorkLeft = 0;
  float WorkLeftP95 = 0;
  // The totals at the stops' positions, stop 1 first.
  std::array<float, kStopCount> StopTotals{};
};

// Runs the simulation (seeded first when Seed is given) and reads the figures. Any thread.
TPortfolioWorkFigures ComputePortfolioWorkFigures(TNorvaneCalcTimeDistProject& Calc, std::optional<std::uint64_t> Seed);

// The band's 21 stops: offset 0 in Fill, then stop i at StopTotals[i-1] / RefMax in the blend from
// TimeGradient towards Fill at 0.05 × (i − 1). None (a plain fill) when RefMax is not above 0, which
// happens when every listed project has nothing left at its 95 % value.
std::optional<QGradientStops> WorkDistrGradientStops(const TPortfolioWorkFigures& Figures, double RefMax,
                                                     QColor TimeGradient, QColor Fill);

}  // namespace quillon
