/*
 * Maps hours to track positions through a power curve and back, and cuts the bar into segments at
 * the two mapped values. The layout function orders its inputs first, then takes both cuts from
 * PositionOf. Each later field builds on earlier ones, so the order of assignments matters.
 */
#include "widgets/logic/TimeRangeTrackScale.h"

#include <algorithm>
#include <cmath>

namespace quillon {

float TimeRangeTrackScale::PositionOf(float value) const {
  // Also keeps pow from a negative base, which would give NaN. With MaxValue 400, a value of 100
  // lands at 0.25^(1/e), about 60% of the track.
  if (MaxValue <= 0 || value <= 0) return 0;
  return TrackWidth * std::pow(value / MaxValue, 1 / kExpConst);
}

float TimeRangeTrackScale::ValueAt(float position) const {
  if (TrackWidth <= 0) return 0;
  return MaxValue * std::pow(std::max(position, 0.0f) / TrackWidth, kExpConst);
}

TimeRangeTrackLayout LayOutTimeRangeTrack(const TimeRangeTrackScale& scale, float low, float high,
                                          float markerWidth) {
  const float width = scale.TrackWidth;
  const float lo = std::max(0.0f, std::min(low, high));
  const float hi = std::max(high, lo);
  const float xLo = scale.PositionOf(lo);
  const float xHi = scale.PositionOf(hi);

  TimeRangeTrackLayout layout;
  layout.LeftWidth = std::min(width, xLo);
  layout.MidLeft = TimeRangeTrackScale::kLeftMargin + xLo;
  layout.MidWidth = std::min(width - layout.MidLeft, xHi - xLo);
  layout.RightLeft = std::min(TimeRangeTrackScale::kLeftMargin + width, layout.MidLeft + layout.MidWidth);
  layout.RightWidth = width - layout.RightLeft;
  // The fade of the right track stretches with the middle segment.
  if (layout.RightWidth > 0) layout.GradientStop = layout.MidWidth / layout.RightWidth + 0.1f;
  layout.LowMarkerLeft = layout.MidLeft - markerWidth / 2;
  layout.HighMarkerLeft = layout.RightLeft;
  // Added last, so RightLeft and the fade stop come from the unwidened segment.
  layout.MidWidth += 1;  // closes the seam between the segments
  return layout;
}

}  // namespace quillon
