#pragma once

// Small timing tools the page benchmarks share: each figure is one user action end to end, timed with
// a QElapsedTimer while the event loop runs.

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace quillon::bench {

inline double Ms(const QElapsedTimer& Timer) { return double(Timer.nsecsElapsed()) / 1e6; }

// The middle value (the upper one of an even count); Values must not be empty.
inline double Median(std::vector<double> Values)
{
  std::sort(Values.begin(), Values.end());
  return Values[Values.size() / 2];
}

// Runs the event loop until Done; the longest single pass goes to LongestPass. False on the timeout.
template <typename F>
bool PumpUntil(F Done, double& LongestPass, int TimeoutMs = 120000)
{
  QElapsedTimer all;
  all.start();
  while (!Done()) {
    if (all.elapsed() > TimeoutMs) return false;
    QElapsedTimer pass;
    pass.start();
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    LongestPass = std::max(LongestPass, Ms(pass));
  }
  return true;
}

}  // namespace quillon::bench
