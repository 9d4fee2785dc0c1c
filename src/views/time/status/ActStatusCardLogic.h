#pragma once

// The rules of the activity-status cards that need no widget: which activities get a card, how
// urgently each needs a status update (which orders the cards, turns the needle and picks the
// colour band), the numbers and texts a card shows and how high the wrapping flow of cards is.
//
// Thread-safe apart from ActStatusText (main thread: it reads the dialogs' captions).

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"

namespace quillon {

class INorvaneActItem;
class INorvaneModelStore;

// Urgency: 2 to 3 when the work since the last update reached the minimum estimate (probability
// level + 2); above 1 and below 2 with some work below it; from 0 up to below 1 otherwise (older
// updates higher). Now is a day count with fraction. Throws what the item's CalcProbabilityLevel
// throws for an unknown estimate type.
float CalcActUpdateNeed(const INorvaneActItem& Act, TDateTime Now);

struct TActStatusBand {
    uint32_t Outline;
    uint32_t Fill;
};
// Green below 1, orange from 1, red from 2.
TActStatusBand ActStatusBandFor(float Urgency);
// The needle's rotation in degrees: -90 at 0, 0 at 1.5, +90 at 3.
float ActStatusNeedleAngle(float Urgency);

// Hours as the cards and the page show them: one decimal strictly between 0 and 1, none otherwise,
// with the decimal separator of the format settings.
QString ActStatusHoursText(double Hours);
// "Active and Scheduled" / "Active unscheduled" for a normal activity, the dialogs' caption for the
// other statuses, empty for an unknown value.
QString ActStatusText(const INorvaneActItem& Act);

// The work left by the minimum and the 70 % estimate after the work reported since the last update.
double ActStatusLeftMin(const INorvaneActItem& Act);
double ActStatusLeftP70(const INorvaneActItem& Act);

// Whether the person's activity gets a card: his, normal, completed-but-risk or ongoing, not
// deleted, in an active project or (connected to a priority point) an ongoing one.
bool ActStatusNeedsCard(const INorvaneActItem& Act, const INorvaneModelStore& DR, int32_t PersonId);

// Card order: the higher urgency first, then the larger spread between the two estimates, then the
// names ascending with a to z folded to upper case. Negative when A comes first.
int CompareActStatusCards(float UrgencyA, double SpreadA, const std::string& NameA, float UrgencyB, double SpreadB,
                          const std::string& NameB);

// The flow's height for Count cards of CardWidth x CardHeight (margins included) in a host HostWidth
// wide: 50 without cards; otherwise rows x CardHeight + 5, with at least one column.
int ActStatusFlowHeight(int Count, int HostWidth, int CardWidth, int CardHeight);

}  // namespace quillon

namespace quillon {

// The activity-status page's column widths for a frame FrameWidth wide whose splitter the user put
// at SplitterX: both columns keep at least 400; the right spacer takes what lies beyond the design
// width of 1250 next to the left column.
struct TActStatusColumns {
    int LeftWidth;
    int SpacerWidth;
};
TActStatusColumns ActStatusColumns(int FrameWidth, int SplitterX);

// The sums line under the event list: with a selection, the selected hours and "( of <total> h
// total)"; otherwise the total and an empty second text. Hours with thousands separators and one
// decimal.
struct TActStatusSums {
    QString Value;
    QString Extra;
};
TActStatusSums ActStatusSumsText(double TotalSum, double TotalSelected, int CountSelected);

}  // namespace quillon
