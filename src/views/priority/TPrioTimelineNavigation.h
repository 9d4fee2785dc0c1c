#pragma once

// How the priority page's timeline moves: the three sub-pages, wheel zoom, key steps and the pan
// limits. Plain functions over the page's axis record, so the rules can be tried without a window.
//
// Zoom is in pixels per day, kept between 1 and 20; the pan offset is in pixels, kept between 0 and
// NumberOfDays * PixelsPerDay; on the Dates sub-page 0 unless the table is wider than the view.
// Main thread.

#include <cstdint>

#include "widgets/timeline/TQuillon_TimeLineBaseInfo.h"

namespace quillon {

enum class TPrioFramTabs : uint8_t { PrioFramTabs_TimeLine = 0, PrioFramTabs_Dates = 1, PrioFramTabs_Availability = 2 };
using enum TPrioFramTabs;

inline constexpr float kPrioMinPixelsPerDay = 1;
inline constexpr float kPrioMaxPixelsPerDay = 20;
inline constexpr float kPrioStartPixelsPerDay = 5;
// One wheel notch zooms out by this factor, or in by its inverse.
inline constexpr float kPrioWheelZoomOut = 0.95F;
inline constexpr float kPrioWheelZoomIn = 1.052631579F;
// Keys move the list 34 pixels up or down and the timeline 20 pixels sideways.
inline constexpr float kPrioKeyListStep = 34;
inline constexpr float kPrioKeyPanStep = 20;

// The dates table's width in pixels (seven columns of 85).
inline constexpr float kPrioDatesTableWidth = 595;

// ViewWidth: the timeline's width. On Dates the table moves sideways only as far as it does not fit
// (a narrow window), else the offset is 0.
void PrioClampPan(TQuillon_TimeLineBaseInfo& Info, TPrioFramTabs Tab, float ViewWidth = 0);

// Wheel: zooms out for a delta of 0 or below, in otherwise; the pan offset scales with the zoom so
// that the left edge keeps its date (before clamping).
void PrioWheelZoom(TQuillon_TimeLineBaseInfo& Info, int WheelDelta, TPrioFramTabs Tab);

// What a key did.
struct TPrioKeyOutcome {
    bool Handled = false;
    // Vertical scroll of the rows in pixels (negative: up).
    float ListScroll = 0;
    // Whether the header shows something new (not for vertical moves).
    bool HeaderChanged = false;
};

// Home or "h" pans to the start; "+" and "-" zoom by one pixel per day (the pan offset stays); up
// or "w" and down or "s" scroll the list; left or "a" and right or "d" pan (not on Dates). Key is a
// Qt key code, Text the typed character (may be empty).
TPrioKeyOutcome PrioTimelineKey(TQuillon_TimeLineBaseInfo& Info, int Key, char16_t Text, TPrioFramTabs Tab);

// The date under a pointer at X pixels of the timeline.
TDateTime PrioDateAt(const TQuillon_TimeLineBaseInfo& Info, double X);

}  // namespace quillon
