/*
 * Axis arithmetic of the timeline, free of widgets: wheel and key input change the pan offset and
 * the scale in the axis record, and a pixel position is turned into a date. Key handling returns
 * an outcome that tells the caller what is left to do, such as scrolling the list or moving the
 * bubble.
 */
#include "views/resources/TLumioTimelineNavigation.h"

#include <Qt>

#include <algorithm>

namespace quillon {

void LumioClampPan(TQuillon_TimeLineBaseInfo& Info)
{
    // 100 days at 5 pixels allow offsets from 0 to 500. The floor of 0 keeps the upper bound from
    // falling below the lower one, which std::clamp requires.
    const float most = std::max(0.0F, float(Info.NumberOfDays) * Info.PixelsPerDay);
    Info.PanOffset = std::clamp(Info.PanOffset, 0.0F, most);
}

void LumioWheelZoom(TQuillon_TimeLineBaseInfo& Info, int WheelDelta)
{
    const float old = Info.PixelsPerDay;
    const float factor = WheelDelta > 0 ? kLumioWheelZoomIn : kLumioWheelZoomOut;
    Info.PixelsPerDay = std::clamp(old * factor, kLumioMinPixelsPerDay, kLumioMaxPixelsPerDay);
    // Keeps the date at the left edge: offset 50 at 5 pixels is day 10, and at 10 pixels it
    // becomes 100. Using the clamped scale leaves the offset alone at a zoom limit.
    if (old > 0)
        Info.PanOffset = Info.PanOffset / old * Info.PixelsPerDay;
    LumioClampPan(Info);
}

TLumioKeyOutcome LumioTimelineKey(TQuillon_TimeLineBaseInfo& Info, int Key, char16_t Text, bool BubbleLocked)
{
    TLumioKeyOutcome out;
    if (Key == Qt::Key_Home || Text == u'h') {
        Info.PanOffset = 0;
        out.Handled = out.AxisChanged = true;
    } else if (Text == u'+') {
        Info.PixelsPerDay = std::min(Info.PixelsPerDay + 1, kLumioMaxPixelsPerDay);
        out.Handled = out.AxisChanged = true;
    } else if (Text == u'-') {
        Info.PixelsPerDay = std::max(Info.PixelsPerDay - 1, kLumioMinPixelsPerDay);
        out.Handled = out.AxisChanged = true;
    } else if (BubbleLocked && (Key == Qt::Key_Left || Key == Qt::Key_Right)) {
        out.Handled = true;
        out.BubbleDays = Key == Qt::Key_Right ? 1 : -1;
    } else if (Key == Qt::Key_Up || Text == u'w') {
        out.Handled = true;
        out.ListScroll = -kLumioKeyListStep;
    } else if (Key == Qt::Key_Down || Text == u's') {
        out.Handled = true;
        out.ListScroll = kLumioKeyListStep;
    } else if (Key == Qt::Key_Left || Text == u'a') {
        Info.PanOffset -= kLumioKeyPanStep;
        LumioClampPan(Info);
        out.Handled = out.AxisChanged = true;
    } else if (Key == Qt::Key_Right || Text == u'd') {
        Info.PanOffset += kLumioKeyPanStep;
        LumioClampPan(Info);
        out.Handled = out.AxisChanged = true;
    }
    return out;
}

TDateTime LumioDateAt(const TQuillon_TimeLineBaseInfo& Info, double X)
{
    if (Info.PixelsPerDay <= 0)
        return Info.StartDate;
    // With offset 50, 5 pixels a day and start 45000, X = 25 gives 75 / 5 = 15 days, so 45015.
    return (X + Info.PanOffset) / Info.PixelsPerDay + Info.StartDate;
}

}  // namespace quillon
