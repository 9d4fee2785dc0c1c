#pragma once

// How the resource page's timeline moves: wheel zoom, key steps and the pan limits. Plain functions
// over the page's axis record, so the rules can be tried without a window.
//
// Zoom is in pixels per day, kept between 1 and 20; the pan offset is in pixels, kept between 0 and
// NumberOfDays * PixelsPerDay. A wheel turn keeps the date at the left edge where it was; the "+" and
// "-" keys change the zoom by whole pixels and leave the offset alone. Main thread.

#include <cstdint>

#include "core/DateTime.h"
#include "widgets/timeline/TQuillon_TimeLineBaseInfo.h"

namespace quillon {

inline constexpr float kLumioMinPixelsPerDay = 1;
inline constexpr float kLumioMaxPixelsPerDay = 20;
inline constexpr float kLumioStartPixelsPerDay = 5;
// One wheel notch zooms out by this factor, or in by its inverse.
inline constexpr float kLumioWheelZoomOut = 0.95F;
inline constexpr float kLumioWheelZoomIn = 1.052631579F;
// Keys move the rows 34 pixels up or down and the timeline 20 pixels sideways.
inline constexpr float kLumioKeyListStep = 34;
inline constexpr float kLumioKeyPanStep = 20;

void LumioClampPan(TQuillon_TimeLineBaseInfo& Info);

// Zooms out for a delta of 0 or below, in otherwise; the offset scales with the zoom so that the
// left edge keeps its date, then is clamped.
void LumioWheelZoom(TQuillon_TimeLineBaseInfo& Info, int WheelDelta);

struct TLumioKeyOutcome {
    bool Handled = false;
    // Vertical scroll of the rows in pixels (positive: further down the list).
    float ListScroll = 0;
    // The axis changed (zoom or pan): the header and the timeline are painted again.
    bool AxisChanged = false;
    // With the hint bubble locked, Left and Right move its date by this many days instead.
    int BubbleDays = 0;
};

// Home or "h" pans to today; "+" and "-" zoom by one pixel per day; with BubbleLocked, Left and
// Right move the bubble's date (BubbleDays) and nothing else; Up or "w" and Down or "s" scroll the
// rows; Left or "a" and Right or "d" pan. Key is a Qt key code, Text the typed character (0 for
// none). First match wins.
TLumioKeyOutcome LumioTimelineKey(TQuillon_TimeLineBaseInfo& Info, int Key, char16_t Text, bool BubbleLocked);

// The date under a pointer at X pixels of the timeline.
TDateTime LumioDateAt(const TQuillon_TimeLineBaseInfo& Info, double X);

}  // namespace quillon
