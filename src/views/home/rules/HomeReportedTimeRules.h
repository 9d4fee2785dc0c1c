#pragma once

// The arithmetic of the reported-time panel: where each of the five weeks starts, the committed
// hours of a week and the "not committed" figure. Pure functions (no widget, any thread).
//
// Weeks: with Monday-first weeks a week runs from the ISO Monday; with Sunday-first weeks
// (UsedFirstDayOfWeek 7) from the latest Sunday on or before the day, so that today always lies in
// week 0 (on a Sunday too).

#include <QString>

#include <cstdint>

#include "core/DateTime.h"
#include "model/work/TNorvaneTimeReportEntry.h"

namespace quillon {

// The first day of the week that holds Day, WeeksBack weeks earlier.
TDateTime HomeReportedTime_WeekStart(TDateTime Day, int32_t UsedFirstDayOfWeek, int WeeksBack = 0);
// The ISO week number shown for the week that starts on WeekStart (a Sunday start shows the week of
// the Monday after it).
int HomeReportedTime_WeekNumber(TDateTime WeekStart);

// The hours of the entries of Person (0: anybody) dated WeekStart <= date < WeekStart + 7;
// LastEntry becomes the latest TimeStamp among them (0 when none).
float HomeReportedTime_CalcSum(const TNorvaneTimeReportEntryList& Entries, TDateTime WeekStart, int32_t Person,
                               TDateTime& LastEntry);

// Hours as the panel shows them: one decimal and " h" ("12.5 h").
QString HomeReportedTime_FormatHours(double Hours);

// The "not committed" figure: everything reported through yesterday (Reported) less the committed
// hours of the five weeks (Committed). At most 0.05 h shows "0" (Highlighted false).
QString HomeReportedTime_NotCommittedText(double Reported, double Committed, bool& Highlighted);

}  // namespace quillon
