#pragma once

// The zoom and pan steps the presentation pages' timelines share (the priority list's timeline and
// the availability plot). Pure functions; any thread.

#include <algorithm>

namespace quillon {

inline constexpr double kPresentationMinPixelsPerDay = 1;
inline constexpr double kPresentationMaxPixelsPerDay = 20;

// One wheel notch (Delta > 0 in, < 0 out, 0 nothing): half a pixel a day below 3 (and out from
// exactly 3), a whole pixel otherwise; the result stays within 1 … 20.
inline double PresentationZoomStep(double PixelsPerDay, int Delta) {
  double Next = PixelsPerDay;
  if (Delta > 0) Next += PixelsPerDay < 3 ? 0.5 : 1;
  if (Delta < 0) Next -= PixelsPerDay <= 3 ? 0.5 : 1;
  return std::clamp(Next, kPresentationMinPixelsPerDay, kPresentationMaxPixelsPerDay);
}

// A horizontal key step in pixels: a month below 4 pixels a day, a week below 20, else a day; Ctrl
// triples it.
inline double PresentationPanStep(double PixelsPerDay, bool Ctrl) {
  const double Step = PixelsPerDay < 4 ? 30 * PixelsPerDay : PixelsPerDay < 20 ? 7 * PixelsPerDay : PixelsPerDay;
  return Ctrl ? 3 * Step : Step;
}

// The zoom a larger text scale needs at least: 1 becomes 1.5 above scale 1, below 3 becomes 2.5
// above 2.32, below 4 becomes 4 above 3.93 (in this order).
inline double PresentationTextScaleBump(double PixelsPerDay, double TextScale) {
  if (TextScale > 1 && PixelsPerDay == 1) PixelsPerDay = 1.5;
  if (TextScale > 2.32 && PixelsPerDay < 3) PixelsPerDay = 2.5;
  if (TextScale > 3.93 && PixelsPerDay < 4) PixelsPerDay = 4;
  return PixelsPerDay;
}

}  // namespace quillon
