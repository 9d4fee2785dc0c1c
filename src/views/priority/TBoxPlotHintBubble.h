#pragma once

// The date bubble of the priority page's Timeline sub-page: names the date under the pointer so a
// box plot can be read against the calendar. Follows the pointer (fading in when it rests) or stays
// on a day's centre when locked by a right click.
//
// Main thread only. A child of the page; BaseInfo and the timeline widget are the page's.

#include <QPointer>

#include "views/priority/TPrioCalloutBubble.h"
#include "widgets/timeline/TQuillon_TimeLineBaseInfo.h"

namespace quillon {

class TBoxPlotHintBubble final : public TPrioCalloutBubble {
    Q_OBJECT

public:
    explicit TBoxPlotHintBubble(QWidget* Parent);

    const TQuillon_TimeLineBaseInfo* BaseInfo = nullptr;
    QPointer<QWidget> TimelineContainer;

    // Pointer at (X, Y) in the timeline widget; Snap puts the pointer tip on the day's centre.
    void SetPosition(bool Snap, double X, double Y);
    QString Text() const { return Lines().value(0); }
};

}  // namespace quillon
