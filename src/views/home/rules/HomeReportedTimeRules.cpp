/*
 * Computes week starts, week numbers, hour sums and the display texts for reported time. Week
 * starts are whole days, and the sum and the week number both take such a start as their input.
 */
#include "views/home/rules/HomeReportedTimeRules.h"

#include <cmath>

#include "core/FormatSettings.h"

namespace quillon {

TDateTime HomeReportedTime_WeekStart(TDateTime Day, int32_t UsedFirstDayOfWeek, int WeeksBack)
{
  const TDateTime day = std::floor(Day);
  const Weekday first = UsedFirstDayOfWeek == 7 ? Weekday::Sunday : Weekday::Monday;
  return StartOfWeek(day, first) - 7.0 * WeeksBack;
}

int HomeReportedTime_WeekNumber(TDateTime WeekStart)
{
  // ISO weeks end on Sunday, so a Sunday start would otherwise give the number of the week before.
  const TDateTime monday = IsoWeekday(WeekStart) == 7 ? WeekStart + 1 : WeekStart;
  return IsoWeekOf(monday).week;
}

float HomeReportedTime_CalcSum(const TNorvaneTimeReportEntryList& Entries, TDateTime WeekStart, int32_t Person,
                               TDateTime& LastEntry)
{
  LastEntry = 0;
  float sum = 0;
  const TDateTime end = WeekStart + 7;
  for (const auto& entry : Entries) {
    if (entry == nullptr) continue;
    // Person 0 switches this filter off.
    if (Person != 0 && entry->GetPersonId() != Person) continue;
    const TDateTime date = entry->GetDate();
    // The end is exclusive, so an entry at midnight of the next week's first day counts there and
    // not twice.
    if (date < WeekStart || date >= end) continue;
    sum += entry->GetTime();
    if (entry->GetTimeStamp() > LastEntry) LastEntry = entry->GetTimeStamp();
  }
  return sum;
}

QString HomeReportedTime_FormatHours(double Hours)
{
  return QString::fromStdString(FormatFloat(Hours, 1)) + QStringLiteral(" h");
}

QString HomeReportedTime_NotCommittedText(double Reported, double Committed, bool& Highlighted)
{
  const double difference = Reported - Committed;
  // Single-precision hours: a hair above 0.05 from rounding still counts as 0.05.
  Highlighted = difference > 0.05 + 1e-6;
  // 40.3 reported against 40 committed gives "0.3 h". A negative difference shows "0" as well.
  return Highlighted ? HomeReportedTime_FormatHours(difference) : QStringLiteral("0");
}

}  // namespace quillon
