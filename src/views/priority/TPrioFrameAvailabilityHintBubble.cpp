#include "views/priority/TPrioFrameAvailabilityHintBubble.h"

#include <QLocale>

#include <cmath>

#include "core/FormatSettings.h"
#include "views/priority/TPrioTimelineNavigation.h"
#include "widgets/DisplayDate.h"

namespace quillon {

namespace {

// Monday ... Sunday of a date (days since 1899-12-30, a Saturday).
QString AvailabilityWeekdayName(TDateTime Date)
{
    static const char* const kNames[7] = {"Saturday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};
    const int64_t day = static_cast<int64_t>(std::floor(Date));
    // The second modulo keeps dates before day 0 in range: day -1 gives -1, then 6, a Friday.
    return QString::fromLatin1(kNames[((day % 7) + 7) % 7]);
}

}  // namespace

TPrioFrameAvailabilityHintBubble::TPrioFrameAvailabilityHintBubble(QWidget* Parent)
    : TPrioCalloutBubble(Parent, QSize(250, 120), 0xC0FFFFFF, 20)
{
    setObjectName(QStringLiteral("AvailabilityHintBubble"));
}

void TPrioFrameAvailabilityHintBubble::SetPosition(bool Snap, double X, double Y)
{
    if (BaseInfo == nullptr || !TimelineContainer)
        return;
    double x = X + BaseInfo->PanOffset;
    MarkedDate = std::floor(PrioDateAt(*BaseInfo, X));
    SetLines({AvailabilityWeekdayName(MarkedDate) + QLatin1Char(' ') + DisplayDate(MarkedDate),
              QString(), QString(), QString(), QString()});
    // With PanOffset added, day borders are multiples of PixelsPerDay, so the tip can snap to the
    // middle of a day: at 20 pixels per day, x = 47 becomes 50.
    if (Snap)
        x = (std::floor(x / BaseInfo->PixelsPerDay) + 0.5) * BaseInfo->PixelsPerDay;
    const QPoint origin = TimelineContainer->mapTo(parentWidget(), QPoint(0, 0));
    MouseX = x + origin.x() - BaseInfo->PanOffset;
    MouseY = Y + origin.y();
    PointAt(QPointF(MouseX, MouseY));
    StartFadeIn();
}

void TPrioFrameAvailabilityHintBubble::SetDetailLines(const QStringList& Lines)
{
    QStringList lines{this->Lines().value(0)};
    for (int i = 0; i < 4; ++i)
        lines << Lines.value(i);
    SetLines(lines);
}

}  // namespace quillon
