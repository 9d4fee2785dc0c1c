#pragma once

// The availability bubble of the priority page: line 1 names the day under the pointer ("Monday
// 2026-12-14"); the page fills lines 2 to 5 (UpdateBubbleInfo) with the person under the pointer and
// what the person does that day. Follows the pointer or stays locked on a day by a right click.
//
// Main thread only. A child of the page.

#include <QPointer>

#include "core/DateTime.h"
#include "views/priority/TPrioCalloutBubble.h"
#include "widgets/timeline/TQuillon_TimeLineBaseInfo.h"

namespace quillon {

class TPrioFrameAvailabilityHintBubble final : public TPrioCalloutBubble {
    Q_OBJECT

public:
    explicit TPrioFrameAvailabilityHintBubble(QWidget* Parent);

    const TQuillon_TimeLineBaseInfo* BaseInfo = nullptr;
    QPointer<QWidget> TimelineContainer;
    TDateTime MarkedDate = 0;
    // The pointer tip in the page's coordinates.
    double MouseX = 0;
    double MouseY = 0;

    void SetPosition(bool Snap, double X, double Y);
    // Lines 2 to 5.
    void SetDetailLines(const QStringList& Lines);
};

}  // namespace quillon
