/*
 * Converts between day counts since 1899-12-30, calendar fields and ISO text, and does calendar
 * arithmetic. Most helpers turn the double into one linear count of milliseconds, work on that
 * integer and split it back into day and fraction, which keeps the sign rule for dates before the
 * epoch in a few conversion functions. Calendar dates pass through a second day count based on
 * 1970-01-01, shifted by a constant. Parsed text becomes fields first, and the encoder then checks
 * their ranges.
 */
#include "core/DateTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace quillon {

namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01, after Howard Hinnant's days_from_civil.
int64_t UnixDaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so the leap day is the last day of its year and January and
  // February belong to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0: 30 December has month index 9, so (153 * 9 + 2) / 5 + 29
  // = 304.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years or 146097 days, and 719468 moves the start from 0000-03-01 to 1970-01-01.
  // For 1899-12-30: 4 * 146097 + 109511 - 719468 = -25569.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of UnixDaysFromCivil. The era is rounded down for negative counts too, which keeps
// the day of the era within 0..146096 and fit for unsigned arithmetic.
void CivilFromUnixDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365; otherwise the last days of a long era would
  // land in the following year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

constexpr int64_t kUnixDaysOfEpoch = -25569;  // 1899-12-30 counted from 1970-01-01

// Beyond this many days from the epoch (some 1.3 billion years) a year no longer fits an int.
constexpr double kMaxDecodableDays = 5e11;

// Exactly `digits` decimal digits (no sign) at pos.
bool ReadInt(std::string_view text, size_t& pos, size_t digits, int& out) {
  // Fails without moving pos, so the caller's position advances only past digits that were read.
  if (pos + digits > text.size()) return false;
  const char* first = text.data() + pos;
  for (size_t i = 0; i < digits; ++i)
    if (first[i] < '0' || first[i] > '9') return false;
  const auto [ptr, ec] = std::from_chars(first, first + digits, out);
  if (ec != std::errc() || ptr != first + digits) return false;
  pos += digits;
  return true;
}

// A date-time as one linear count of milliseconds since 1899-12-30 00:00, rounded to the nearest
// millisecond as DecodeDateTime rounds. Before the epoch the encoded fraction counts forwards from
// the day's start while the whole part counts backwards; the linear count undoes that.
int64_t ToLinearMs(TDateTime value) {
  // The value must be finite and its milliseconds must fit an int64_t, as the casts below check
  // neither. Example: -1.25 gives day -1 and 21600000 ms, together -64800000.
  const double whole = std::trunc(value);
  int64_t day = static_cast<int64_t>(whole);
  int64_t ms = std::llround(std::fabs(value - whole) * kMsPerDay);
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    day += value >= 0 ? 1 : -1;
  }
  return day * kMsPerDay + ms;
}

// Expects ms within 0..86399999, counted forwards from the day's start. For a negative day the
// fraction is subtracted: day -1 with 21600000 ms becomes -1.25 again.
TDateTime FromDayAndMs(int64_t day, int64_t ms) {
  const double days = static_cast<double>(day);
  const double fraction = static_cast<double>(ms) / kMsPerDay;
  return day >= 0 ? days + fraction : days - fraction;
}

// Integer division in C++ truncates towards zero, which would put times before the epoch on the
// wrong day: -64800000 / 86400000 is 0, and the correction makes it -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

TDateTime FromLinearMs(int64_t linear) {
  const int64_t day = FloorDiv(linear, kMsPerDay);
  return FromDayAndMs(day, linear - day * kMsPerDay);
}

void CivilFromDay(int64_t day, int& year, int& month, int& dayOfMonth) {
  CivilFromUnixDays(day + kUnixDaysOfEpoch, year, month, dayOfMonth);
}

int IsoWeekdayOfDay(int64_t day) {
  // Day 0, 1899-12-30, was a Saturday (ISO 6).
  return static_cast<int>(((day + 5) % 7 + 7) % 7) + 1;
}

int64_t StartOfWeekDay(int64_t day, Weekday firstDayOfWeek) {
  // Days since the week began, 0..6; adding 7 repairs a negative remainder. A Wednesday in a week
  // starting on Sunday gives (3 - 7) % 7 + 7 = 3.
  const int offset = ((IsoWeekdayOfDay(day) - static_cast<int>(firstDayOfWeek)) % 7 + 7) % 7;
  return day - offset;
}

constexpr int64_t kLastMsOfDay = kMsPerDay - 1;

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table unchecked, so callers must have ensured 1..12.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int64_t DayNumber(TDateTime value) { return FloorDiv(ToLinearMs(value), kMsPerDay); }

TDateTime DateOf(TDateTime value) { return static_cast<double>(DayNumber(value)); }

// What remains above the floored day is never negative, so -1.25 gives 0.25, which is 06:00.
double TimeOf(TDateTime value) {
  const int64_t linear = ToLinearMs(value);
  return static_cast<double>(linear - FloorDiv(linear, kMsPerDay) * kMsPerDay) / kMsPerDay;
}

TDateTime IncDay(TDateTime value, int64_t days) { return FromLinearMs(ToLinearMs(value) + days * kMsPerDay); }

TDateTime IncMilliseconds(TDateTime value, int64_t milliseconds) {
  return FromLinearMs(ToLinearMs(value) + milliseconds);
}

TDateTime IncMonth(TDateTime value, int months) {
  const int64_t linear = ToLinearMs(value);
  const int64_t day = FloorDiv(linear, kMsPerDay);
  int year = 0;
  int month = 0;
  int dayOfMonth = 0;
  CivilFromDay(day, year, month, dayOfMonth);
  // Months are numbered through from year 0, so the year carries by itself. January 2024 minus one
  // month is 24288 - 1 = 24287, which splits into year 2023 and remainder 11, December.
  const int64_t monthIndex = static_cast<int64_t>(year) * 12 + (month - 1) + months;
  const int newYear = static_cast<int>(FloorDiv(monthIndex, 12));
  const int newMonth = static_cast<int>(monthIndex - static_cast<int64_t>(newYear) * 12) + 1;
  // The clamped day is not remembered: 31 January plus one month and then minus one month ends on
  // 28 or 29 January.
  const int newDay = std::min(dayOfMonth, DaysInMonth(newYear, newMonth));
  return FromDayAndMs(DaysFromCivil(newYear, newMonth, newDay), linear - day * kMsPerDay);
}

int IsoWeekday(TDateTime value) { return IsoWeekdayOfDay(DayNumber(value)); }

int DayOfWeek(TDateTime value, Weekday firstDayOfWeek) {
  return ((IsoWeekday(value) - static_cast<int>(firstDayOfWeek)) % 7 + 7) % 7 + 1;
}

TDateTime StartOfWeek(TDateTime value, Weekday firstDayOfWeek) {
  return static_cast<double>(StartOfWeekDay(DayNumber(value), firstDayOfWeek));
}

TDateTime EndOfWeek(TDateTime value, Weekday firstDayOfWeek) {
  // Built from day and milliseconds, not by adding a fraction, so that the time also counts
  // forwards for weeks before the epoch.
  return FromDayAndMs(StartOfWeekDay(DayNumber(value), firstDayOfWeek) + 6, kLastMsOfDay);
}

TDateTime StartOfMonth(TDateTime value) {
  int year = 0;
  int month = 0;
  int dayOfMonth = 0;
  CivilFromDay(DayNumber(value), year, month, dayOfMonth);
  return static_cast<double>(DaysFromCivil(year, month, 1));
}

TDateTime EndOfMonth(TDateTime value) {
  int year = 0;
  int month = 0;
  int dayOfMonth = 0;
  CivilFromDay(DayNumber(value), year, month, dayOfMonth);
  return FromDayAndMs(DaysFromCivil(year, month, DaysInMonth(year, month)), kLastMsOfDay);
}

IsoWeek IsoWeekOf(TDateTime value) {
  const int64_t day = DayNumber(value);
  // The Thursday of a Monday-based week lies in the year that owns the week. For Friday 2021-01-01
  // it is 2020-12-31, day 365 of its year counted from 0, so 365 / 7 + 1 gives week 53 of 2020.
  const int64_t thursday = day - IsoWeekdayOfDay(day) + 4;
  int year = 0;
  int month = 0;
  int dayOfMonth = 0;
  CivilFromDay(thursday, year, month, dayOfMonth);
  return {year, static_cast<int>((thursday - DaysFromCivil(year, 1, 1)) / 7) + 1};
}

int64_t DaysBetween(TDateTime a, TDateTime b) {
  // The difference is taken on the linear counts, since subtracting the doubles would misplace
  // times before the epoch. Values 1.75 and 3.25 are 36 hours apart and give 1.
  const int64_t difference = ToLinearMs(a) - ToLinearMs(b);
  return (difference < 0 ? -difference : difference) / kMsPerDay;
}

int64_t DaysFromCivil(int year, int month, int day) {
  // Subtracting the negative constant adds 25569, so 1970-01-01 becomes day 25569.
  return UnixDaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kUnixDaysOfEpoch;
}

TDateTime EncodeDateTime(const DateTimeFields& f) {
  // The month test must stay ahead of the DaysInMonth call, which would otherwise read outside its
  // table. A second of 60 is refused.
  if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > DaysInMonth(f.year, f.month) || f.hour < 0 ||
      f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59 || f.millisecond < 0 ||
      f.millisecond > 999) {
    throw std::invalid_argument("Invalid date or time");
  }
  const double days = static_cast<double>(DaysFromCivil(f.year, f.month, f.day));
  const double ms = ((f.hour * 60.0 + f.minute) * 60.0 + f.second) * 1000.0 + f.millisecond;
  // Before the epoch the fraction counts forwards from the day's own start, as the day count does not.
  return days >= 0 ? days + ms / kMsPerDay : days - ms / kMsPerDay;
}

// The time fields keep their defaults of 0, so the result is midnight.
TDateTime EncodeDate(int year, int month, int day) { return EncodeDateTime({year, month, day}); }

DateTimeFields DecodeDateTime(TDateTime value) {
  // Must precede the integer cast, which is undefined for NaN and for values out of range. Day and
  // milliseconds stay separate below, because the largest accepted day count in milliseconds,
  // about 4.3e19, would overflow an int64_t.
  if (!std::isfinite(value) || std::fabs(value) > kMaxDecodableDays)
    throw std::invalid_argument("Invalid date or time");
  const double whole = std::trunc(value);
  int64_t day = static_cast<int64_t>(whole);
  int64_t ms = std::llround(std::fabs(value - whole) * kMsPerDay);
  if (ms >= kMsPerDay) {  // rounding reached the next day
    ms -= kMsPerDay;
    day += value >= 0 ? 1 : -1;
  }
  DateTimeFields f;
  CivilFromUnixDays(day + kUnixDaysOfEpoch, f.year, f.month, f.day);
  f.millisecond = static_cast<int>(ms % 1000);
  f.second = static_cast<int>(ms / 1000 % 60);
  f.minute = static_cast<int>(ms / 60'000 % 60);
  // Needs no remainder, as ms is below one day by now: 0.75 gives 64800000 ms and hour 18.
  f.hour = static_cast<int>(ms / 3'600'000);
  return f;
}

std::string FormatIsoDate(TDateTime value) {
  const DateTimeFields f = DecodeDateTime(value);
  // Has room for any int year, even one with a sign and ten digits. An exception from
  // DecodeDateTime passes through to the caller.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", f.year, f.month, f.day);
  return buffer;
}

std::string FormatIsoDateTime(TDateTime value) {
  const DateTimeFields f = DecodeDateTime(value);
  char buffer[48];
  if (f.millisecond != 0) {
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", f.year, f.month, f.day, f.hour,
                  f.minute, f.second, f.millisecond);
  } else {
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
  }
  return buffer;
}

std::optional<TDateTime> ParseIsoDateTime(std::string_view text) {
  DateTimeFields f;
  size_t pos = 0;
  // Each length test stands before the character it protects, and pos++ steps over the dash as it
  // is compared. The order of the conditions therefore matters.
  if (!ReadInt(text, pos, 4, f.year) || pos >= text.size() || text[pos++] != '-' || !ReadInt(text, pos, 2, f.month) ||
      pos >= text.size() || text[pos++] != '-' || !ReadInt(text, pos, 2, f.day)) {
    return std::nullopt;
  }
  // Without a separator the time fields stay 0. Once one is seen, hours and minutes are required,
  // so a date with a trailing space is refused.
  if (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T')) {
    ++pos;
    if (!ReadInt(text, pos, 2, f.hour) || pos >= text.size() || text[pos++] != ':' || !ReadInt(text, pos, 2, f.minute)) {
      return std::nullopt;
    }
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (!ReadInt(text, pos, 2, f.second)) return std::nullopt;
      if (pos < text.size() && text[pos] == '.') {
        ++pos;
        // Fractions of a second: the first three digits are milliseconds, further digits are rounded.
        double fraction = 0;
        double scale = 0.1;
        size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
          fraction += (text[pos] - '0') * scale;
          scale /= 10;
          ++pos;
          ++digits;
        }
        if (digits == 0) return std::nullopt;
        // Rounded from all digits: ".1236" gives 124. A value such as ".9996" rounds to 1000 and
        // is held at 999, because EncodeDateTime would refuse 1000 and nothing carries into the
        // seconds.
        f.millisecond = static_cast<int>(std::lround(fraction * 1000));
        if (f.millisecond > 999) f.millisecond = 999;
      }
    }
  }
  // An optional zone ("Z", "+HH", "+HHMM", "+HH:MM"), read only to be checked, then the end.
  if (pos < text.size() && text[pos] == 'Z') {
    ++pos;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    ++pos;
    int zoneHours = 0, zoneMinutes = 0;
    // The offset leaves the fields alone: "10:00+02" still reads as 10:00. A zone may also follow
    // a bare date.
    if (!ReadInt(text, pos, 2, zoneHours) || zoneHours > 23) return std::nullopt;
    if (pos < text.size() && text[pos] == ':') ++pos;
    if (pos < text.size() && (!ReadInt(text, pos, 2, zoneMinutes) || zoneMinutes > 59)) return std::nullopt;
  }
  // Leftover characters make the whole text invalid.
  if (pos != text.size()) return std::nullopt;
  try {
    // ReadInt checked only digits, so a month 13 or a 30 February is caught here and becomes an
    // empty result.
    return EncodeDateTime(f);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace quillon
