#pragma once

// The geometry of the time-range track bar (TNorvane_TimeRangeTrackBar.h): a non-linear scale
// that gives small estimates more room than large ones, and the placement of its three track
// segments and two markers. Lengths are logical pixels of the bar; values are hours.

namespace quillon {

struct TimeRangeTrackScale {
  static constexpr float kLeftMargin = 10;
  static constexpr float kRightMargin = 20;
  static constexpr float kExpConst = 2.7182817f;

  float TrackWidth = 0;  // W: the bar's width less both margins
  float MaxValue = 400;

  // Position on the track (0 at the left margin) of a value: W * (v / max)^(1 / e).
  float PositionOf(float value) const;
  // The value at a track position: max * (max(p, 0) / W)^e.
  float ValueAt(float position) const;
};

// Where the parts of the bar go, in the bar's coordinates.
struct TimeRangeTrackLayout {
  float LeftWidth = 0;   // LLeft, from the left margin
  float MidLeft = 0;     // LMid
  float MidWidth = 0;
  float RightLeft = 0;   // LRight
  float RightWidth = 0;
  float GradientStop = 0;  // where LRight's fade ends, as a fraction of its width
  float LowMarkerLeft = 0;
  float HighMarkerLeft = 0;
};

// Lays the bar out for `low` and `high`; a low value above the high one is drawn at the high one.
TimeRangeTrackLayout LayOutTimeRangeTrack(const TimeRangeTrackScale& scale, float low, float high,
                                          float markerWidth);

}  // namespace quillon
