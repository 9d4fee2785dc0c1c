/*
 * Turns a pointer position in the timeline into a date text and a place for the callout, then
 * restarts its fade-in.
 */
#include "views/priority/TBoxPlotHintBubble.h"

#include <cmath>

#include "core/FormatSettings.h"
#include "views/priority/TPrioTimelineNavigation.h"
#include "widgets/DisplayDate.h"

namespace quillon {

TBoxPlotHintBubble::TBoxPlotHintBubble(QWidget* Parent)
    : TPrioCalloutBubble(Parent, QSize(100, 48), 0xA0FFFFFF, 32)
{
    setObjectName(QStringLiteral("BoxPlotHintBubble"));
}

void TBoxPlotHintBubble::SetPosition(bool Snap, double X, double Y)
{
    if (BaseInfo == nullptr || !TimelineContainer)
        return;
    double x = X + BaseInfo->PanOffset;
    const TDateTime date = PrioDateAt(*BaseInfo, X);
    SetLines({DisplayDate(date)});
    // Snapping works on panned coordinates: at 20 pixels a day, 47 lies in day 2 and moves to its
    // centre, 50. The pan is taken off again below.
    if (Snap)
        x = (std::floor(x / BaseInfo->PixelsPerDay) + 0.5) * BaseInfo->PixelsPerDay;
    const QPoint origin = TimelineContainer->mapTo(parentWidget(), QPoint(0, 0));
    PointAt(QPointF(x + origin.x() - BaseInfo->PanOffset, Y + origin.y()));
    StartFadeIn();
}

}  // namespace quillon
