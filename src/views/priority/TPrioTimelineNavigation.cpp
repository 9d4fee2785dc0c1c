/*
 * Applies wheel and key input to the axis record and turns pointer positions into dates. Zoom and
 * pan offset live in that record and depend on each other: the pan limit grows with the zoom, so a
 * changed zoom is followed by scaling and clamping the offset on the wheel path, while the zoom
 * keys leave the offset as it is.
 */
#include "views/priority/TPrioTimelineNavigation.h"

#include <Qt>

#include <algorithm>

namespace quillon {

void PrioClampPan(TQuillon_TimeLineBaseInfo& Info, TPrioFramTabs Tab, float ViewWidth)
{
    if (Tab == PrioFramTabs_Dates) {
        // A view 400 wide allows offsets up to 595 + 5 - 400 = 200; from 600 on only 0 is left.
        // The inner max keeps the upper bound from dropping below 0, which std::clamp does not
        // allow.
        Info.PanOffset = std::clamp(Info.PanOffset, 0.0F, std::max(0.0F, kPrioDatesTableWidth + 5 - ViewWidth));
        return;
    }
    const float most = std::max(0.0F, float(Info.NumberOfDays) * Info.PixelsPerDay);
    Info.PanOffset = std::clamp(Info.PanOffset, 0.0F, most);
}

void PrioWheelZoom(TQuillon_TimeLineBaseInfo& Info, int WheelDelta, TPrioFramTabs Tab)
{
    const float old = Info.PixelsPerDay;
    const float factor = WheelDelta <= 0 ? kPrioWheelZoomOut : kPrioWheelZoomIn;
    Info.PixelsPerDay = std::clamp(old * factor, kPrioMinPixelsPerDay, kPrioMaxPixelsPerDay);
    // The dates table does not scale with the zoom: its offset stays.
    if (Tab == PrioFramTabs_Dates)
        return;
    // Uses the clamped zoom, so at a zoom limit the offset stays put. Example: offset 200 at 10
    // pixels per day is day 20; one notch out gives 9.5 and 190, still day 20.
    if (old > 0)
        Info.PanOffset *= Info.PixelsPerDay / old;
    PrioClampPan(Info, Tab);
}

TPrioKeyOutcome PrioTimelineKey(TQuillon_TimeLineBaseInfo& Info, int Key, char16_t Text, TPrioFramTabs Tab)
{
    TPrioKeyOutcome out;
    // On Dates the sideways keys match no branch, so they are returned as not handled.
    const bool sideways = Tab != PrioFramTabs_Dates;
    if (Key == Qt::Key_Home || Text == u'h') {
        Info.PanOffset = 0;
        out.Handled = out.HeaderChanged = true;
    } else if (Text == u'+' || Key == Qt::Key_Plus) {
        Info.PixelsPerDay = std::min(Info.PixelsPerDay + 1, kPrioMaxPixelsPerDay);
        out.Handled = out.HeaderChanged = true;
    } else if (Text == u'-' || Key == Qt::Key_Minus) {
        Info.PixelsPerDay = std::max(Info.PixelsPerDay - 1, kPrioMinPixelsPerDay);
        out.Handled = out.HeaderChanged = true;
    } else if (Key == Qt::Key_Up || Text == u'w') {
        out.Handled = true;
        out.ListScroll = -kPrioKeyListStep;
    } else if (Key == Qt::Key_Down || Text == u's') {
        out.Handled = true;
        out.ListScroll = kPrioKeyListStep;
    } else if (sideways && (Key == Qt::Key_Left || Text == u'a')) {
        Info.PanOffset -= kPrioKeyPanStep;
        PrioClampPan(Info, Tab);
        out.Handled = out.HeaderChanged = true;
    } else if (sideways && (Key == Qt::Key_Right || Text == u'd')) {
        Info.PanOffset += kPrioKeyPanStep;
        PrioClampPan(Info, Tab);
        out.Handled = out.HeaderChanged = true;
    }
    return out;
}

TDateTime PrioDateAt(const TQuillon_TimeLineBaseInfo& Info, double X)
{
    if (Info.PixelsPerDay <= 0)
        return Info.StartDate;
    // TDateTime counts in days, so the quotient adds directly: X 50 with offset 100 at 5 pixels
    // per day is 30 days after the start.
    return (X + Info.PanOffset) / Info.PixelsPerDay + Info.StartDate;
}

}  // namespace quillon
