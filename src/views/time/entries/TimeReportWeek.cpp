/*
 * Turns dates into weeks and day columns and puts the commit-all question into words. The week
 * arithmetic rests on an anchor Monday: the date is moved against the day shift, taken back to the
 * Monday of its ISO week, and the shift is added again where the displayed first day is wanted.
 * Nothing is kept between calls, so callers agree as long as they pass the same day shift.
 */
#include "views/time/entries/TimeReportWeek.h"

#include <cmath>

#include "core/FormatSettings.h"

namespace quillon {

int32_t TimeReportDayShift(bool SundayWeeks) { return SundayWeeks ? -1 : 0; }

TDateTime TimeReportAnchorMonday(TDateTime Date, int32_t DayShift)
{
  // With Sunday weeks (-1) a Sunday moves on to Monday and so opens the new week instead of
  // closing the old one.
  const TDateTime shifted = IncDay(DateOf(Date), -DayShift);
  return IncDay(shifted, -(IsoWeekday(shifted) - 1));
}

TDateTime TimeReportWeekStart(TDateTime Date, int32_t DayShift)
{
  return IncDay(TimeReportAnchorMonday(Date, DayShift), DayShift);
}

int32_t TimeReportDayColumn(TDateTime Date, int32_t DayShift)
{
  // Sunday with shift -1 gives (7 + 1 - 1) % 7 = 0. Adding 7 keeps a negative remainder from
  // becoming a negative column.
  return ((IsoWeekday(Date) - DayShift - 1) % 7 + 7) % 7;
}

std::string FormatHours2(double Hours) { return FormatFloat(Hours, 2); }

std::string FormatHours1(double Hours) { return FormatFloat(Hours, 1); }

std::string CommitAllMessage(const TCommitAllCounts& C)
{
  const std::string cr = "\r";
  std::string text;
  if (C.ToCommit > 0) {
    if (C.WithoutActivity == 0 && C.AlreadyCommitted == 0 && C.ToCommit >= 2)
      text = "Do you want to commit all entries?" + cr;
    else if (C.ToCommit == 1)
      text = "Do you want to commit one entry?" + cr;
    else
      text = "Do you want to commit " + std::to_string(C.ToCommit) + " entires?" + cr;
    if (C.ToCommitWithoutTime == 1)
      text += cr + "One entry has no time!";
    else if (C.ToCommitWithoutTime > 1)
      text += cr + std::to_string(C.ToCommitWithoutTime) + " of the entries have no time!";
    if (C.ToCommitWithoutComment == 1)
      text += cr + "One entry has no comment!";
    else if (C.ToCommitWithoutComment > 1)
      text += cr + std::to_string(C.ToCommitWithoutComment) + " of the entries have no comment!";
    if (C.WithoutActivity == 1)
      text += cr + "There is one entry that can not be commited!";
    else if (C.WithoutActivity > 1)
      text += cr + "There are " + std::to_string(C.WithoutActivity) + " entries that can not be commited!";
    return text;
  }
  if (C.WithoutActivity > 0) return "There are no entries ready to commit!";
  if (C.AlreadyCommitted > 0) return "All entries are already commited.";
  return "There are no entries to commit.";
}

TActiveWeek TimeReportActiveWeek(TDateTime Wanted, TDateTime Now, int32_t DayShift)
{
  TActiveWeek week;
  week.ActiveDay = DateOf(Wanted);
  week.AnchorMonday = TimeReportAnchorMonday(Wanted, DayShift);
  const TDateTime current = TimeReportAnchorMonday(Now, DayShift);
  if (week.AnchorMonday > current) {
    // Future weeks cannot be shown: the current week, on its last displayed day.
    week.AnchorMonday = current;
    // Anchor plus 6 is Sunday for Monday weeks; plus 5 is Saturday for Sunday weeks.
    week.ActiveDay = IncDay(current, 6 + DayShift);
  }
  week.IsCurrentWeek = week.AnchorMonday == current;
  return week;
}

}  // namespace quillon
