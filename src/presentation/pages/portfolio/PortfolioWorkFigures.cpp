/*
 * Turns a project's simulation into the figures of its list row, and those figures into the colour
 * stops of its band. The second step is separate because it needs the list's reference value,
 * which can change after the figures are known.
 */
#include "presentation/pages/portfolio/PortfolioWorkFigures.h"

#include "scheduling/NorvaneCalcTimeDist.h"
#include "scheduling/NorvaneHypoExpDistRandom.h"

namespace quillon {
namespace {

QColor Blend(const QColor& From, const QColor& To, double T) {
  // Adding 0.5 before the cast rounds to the nearest value: from 0 to 255 at T = 0.05 gives 12.75,
  // so 13.
  const auto Mix = [T](int A, int B) { return static_cast<int>(A + (B - A) * T + 0.5); };
  return QColor(Mix(From.red(), To.red()), Mix(From.green(), To.green()), Mix(From.blue(), To.blue()),
                Mix(From.alpha(), To.alpha()));
}

}  // namespace

TPortfolioWorkFigures ComputePortfolioWorkFigures(TNorvaneCalcTimeDistProject& Calc, std::optional<std::uint64_t> Seed) {
  // Seeding has to come before the run and on the same thread, as the generator belongs to the
  // thread.
  if (Seed) NorvaneHypoExpDist_SeedThread(*Seed);
  Calc.RunSimulation(TPortfolioWorkFigures::kRuns);
  TPortfolioWorkFigures Figures;
  Figures.WorkLeft = Calc.RetrieveValue(TPortfolioWorkFigures::kWorkLeftPosition, false);
  Figures.WorkLeftP95 = Calc.RetrieveValue(TPortfolioWorkFigures::kWorkLeftP95Position, false);
  for (int i = 1; i <= TPortfolioWorkFigures::kStopCount; ++i)
    Figures.StopTotals[static_cast<size_t>(i - 1)] = Calc.RetrieveValue(TPortfolioWorkFigures::StopPosition(i), false);
  return Figures;
}

std::optional<QGradientStops> WorkDistrGradientStops(const TPortfolioWorkFigures& Figures, double RefMax,
                                                     QColor TimeGradient, QColor Fill) {
  // Written as a negation so that NaN is refused too.
  if (!(RefMax > 0)) return std::nullopt;
  QGradientStops Stops;
  Stops.append({0.0, Fill});
  for (int i = 1; i <= TPortfolioWorkFigures::kStopCount; ++i)
    Stops.append({Figures.StopTotals[static_cast<size_t>(i - 1)] / RefMax, Blend(TimeGradient, Fill, 0.05 * (i - 1))});
  return Stops;
}

}  // namespace quillon
