#pragma once

// The week arithmetic and the texts of time reporting, as plain functions so the pages, the
// previous-weeks strip and the stopwatch agree on them and tests can pin them:
// - weeks start on Monday, or on Sunday when the person chose Sunday weeks (day shift -1);
// - the week start of a date is the most recent first day of the week on or before it;
// - a date's column is its place in that week, 0 to 6;
// - hours are shown with two decimals in the user's locale;
// - the commit-all question, counted from the entries, with its texts exactly as people know them.
//
// No state; any thread.

#include <cstdint>
#include <string>

#include "core/DateTime.h"

namespace quillon {

// -1 for Sunday weeks, 0 for Monday weeks.
int32_t TimeReportDayShift(bool SundayWeeks);

// The first day of the week that holds Date (whole days), for the day shift.
TDateTime TimeReportWeekStart(TDateTime Date, int32_t DayShift);

// The column (0 to 6) of Date in its week: (ISO weekday - shift - 1) mod 7.
int32_t TimeReportDayColumn(TDateTime Date, int32_t DayShift);

// The Monday of the ISO week holding Date - DayShift: the anchor the report-time page keeps
// (the displayed week's first day is this + DayShift).
TDateTime TimeReportAnchorMonday(TDateTime Date, int32_t DayShift);

// Hours with two decimals ("1.50") in the user's locale.
std::string FormatHours2(double Hours);
// Hours with one decimal ("0.5").
std::string FormatHours1(double Hours);

// The counts the commit-all question is made from.
struct TCommitAllCounts {
  int32_t AlreadyCommitted = 0;
  int32_t WithoutActivity = 0;
  int32_t ToCommit = 0;
  int32_t ToCommitWithoutTime = 0;
  int32_t ToCommitWithoutComment = 0;
};

// The question (with ToCommit > 0: a confirmation) or the note (otherwise: an information) that
// commit-all shows. Lines are separated by one carriage return.
std::string CommitAllMessage(const TCommitAllCounts& Counts);

// The active week the report-time page shows for a wanted day: the anchor Monday and the active
// day, where a day in a future week falls back to the current week and its last displayed day.
struct TActiveWeek {
  TDateTime AnchorMonday = 0;
  TDateTime ActiveDay = 0;
  bool IsCurrentWeek = false;
};
TActiveWeek TimeReportActiveWeek(TDateTime Wanted, TDateTime Now, int32_t DayShift);

}  // namespace quillon
