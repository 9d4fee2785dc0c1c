#pragma once

// Date-times are days since 1899-12-30 held in a double (0 is "no date"); the fraction is the time
// of day. These helpers convert between that count and calendar fields without any time zone: a
// date-time is a wall-clock reading, stored and shown as it is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

using TDateTime = double;

struct DateTimeFields {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// Days since 1899-12-30 of a calendar date (proleptic Gregorian). No range check.
int64_t DaysFromCivil(int year, int month, int day);

// The date-time of the given fields; throws std::invalid_argument for a field out of range.
TDateTime EncodeDateTime(const DateTimeFields& fields);
TDateTime EncodeDate(int year, int month, int day);

// Calendar fields of a date-time, the time of day rounded to the nearest millisecond. Throws
// std::invalid_argument for a value that is not finite or lies beyond a billion years.
DateTimeFields DecodeDateTime(TDateTime value);

// Days in the month (1..12) of the year (proleptic Gregorian).
int DaysInMonth(int year, int month);
bool IsLeapYear(int year);

// ---- Calendar arithmetic ----
// Every helper below first rounds its argument to the nearest millisecond, as DecodeDateTime does, so
// a reading a fraction of a millisecond before midnight already counts as the next day. Before the
// epoch the whole part is the day and the fraction still counts forwards from that day's start
// (-1.25 is 1899-12-29 06:00). 0 ("no date") is not treated specially: callers test for it first.

// Days of the week as ISO 8601 numbers them (Monday 1 .. Sunday 7).
enum class Weekday : uint8_t { Monday = 1, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };

// The day at midnight (the time of day dropped).
TDateTime DateOf(TDateTime value);
// The time of day as a fraction of a day, 0 <= result < 1.
double TimeOf(TDateTime value);
// The day count of DateOf as an integer.
int64_t DayNumber(TDateTime value);

// The same time of day the given number of days later (earlier when negative).
TDateTime IncDay(TDateTime value, int64_t days);
// The same day of the month and time of day the given number of months later (earlier when
// negative); a day past the end of the target month becomes its last day (31 Jan + 1 month is
// 28 or 29 Feb).
TDateTime IncMonth(TDateTime value, int months);
// The instant the given number of milliseconds later (earlier when negative).
TDateTime IncMilliseconds(TDateTime value, int64_t milliseconds);

// ISO weekday: Monday 1 .. Sunday 7.
int IsoWeekday(TDateTime value);
// Position of the day in a week that starts on firstDayOfWeek: 1 for that day .. 7.
int DayOfWeek(TDateTime value, Weekday firstDayOfWeek);
// Midnight of the first day of the week (starting on firstDayOfWeek) that holds the value.
TDateTime StartOfWeek(TDateTime value, Weekday firstDayOfWeek = Weekday::Monday);
// The last millisecond (23:59:59.999) of the last day of that week.
TDateTime EndOfWeek(TDateTime value, Weekday firstDayOfWeek = Weekday::Monday);
// Midnight of the first day of the value's month.
TDateTime StartOfMonth(TDateTime value);
// The last millisecond (23:59:59.999) of the last day of the value's month.
TDateTime EndOfMonth(TDateTime value);

// ISO 8601 week: the week holding the year's first Thursday is week 1 of that year, so the first days
// of January can belong to the previous year's last week and the last days of December to week 1.
struct IsoWeek {
  int year = 0;
  int week = 0;
  bool operator==(const IsoWeek&) const = default;
};
IsoWeek IsoWeekOf(TDateTime value);

// Whole days (periods of 24 hours) between two date-times, rounded down; never negative, the order
// of the arguments does not matter.
int64_t DaysBetween(TDateTime a, TDateTime b);

// "YYYY-MM-DD".
std::string FormatIsoDate(TDateTime value);
// "YYYY-MM-DD HH:MM:SS", with ".mmm" appended only when the milliseconds are not zero.
std::string FormatIsoDateTime(TDateTime value);
// Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fraction]]" or the same with a "T" between date and
// time. A trailing time-zone offset ("Z", "+02", "-0530", "+05:30") is checked and ignored. Empty
// optional on anything else.
std::optional<TDateTime> ParseIsoDateTime(std::string_view text);

}  // namespace quillon
