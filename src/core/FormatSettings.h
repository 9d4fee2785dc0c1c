#pragma once

// How numbers and dates are shown to people. One record holds the separators, the date and time
// patterns, the first day of the week and the day and month names; the core's default is a fixed
// English/ISO record, and the shell installs one filled from the user's locale at start-up.
//
// Nothing formatted with these settings is ever written into SQL or into data shared between
// workstations: those use ISO text (FormatIsoDate, FormatIsoDateTime) or bound values.
//
// Date and time patterns use the same letters as Qt's date-time formats, so that a locale's formats
// can be copied in unchanged:
//   d dd ddd dddd   day of month (1, 01), short and long day name
//   M MM MMM MMMM   month (2, 02), short and long month name
//   yy yyyy         year (two digits, four digits)
//   h hh            hour; 1..12 when the pattern holds AP/ap (or A/a), 0..23 otherwise
//   H HH            hour 0..23
//   m mm  s ss      minute, second
//   z zzz           milliseconds (without trailing zeros, three digits)
//   AP A ap a       "AM"/"PM" or "am"/"pm"
//   t               time zone: date-times here carry none, so it writes nothing
//   '...'           literal text; '' is one quote
// Every other character is copied as it is.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace quillon {

struct FormatSettings {
  std::string decimalSeparator = ".";
  std::string thousandSeparator = ",";
  std::string shortDateFormat = "yyyy-MM-dd";
  std::string longTimeFormat = "HH:mm:ss";
  Weekday firstDayOfWeek = Weekday::Monday;
  // Day names from Monday to Sunday; month names from January to December. UTF-8.
  std::array<std::string, 7> shortDayNames{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  std::array<std::string, 7> longDayNames{"Monday", "Tuesday", "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
  std::array<std::string, 12> shortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> longMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
  std::string amText = "AM";
  std::string pmText = "PM";
};

// The fixed English/ISO record: "." and ",", "yyyy-MM-dd", "HH:mm:ss", weeks from Monday.
const FormatSettings& DefaultFormatSettings();

// The process-wide record. Thread-safe: readers keep the snapshot they got; SetFormatSettings
// publishes a new one (the shell calls it once at start-up, tests in their fixtures).
std::shared_ptr<const FormatSettings> GetFormatSettings();
void SetFormatSettings(FormatSettings settings);
// Puts the default record back.
void ResetFormatSettings();

enum class DigitGrouping : uint8_t { None, Thousands };

// The number with exactly `decimals` digits after the decimal separator (none and no separator when
// decimals <= 0; at most 17), rounded as printf rounds the binary value (to the nearest, exact
// halves to even). A result that rounds to zero carries no minus sign. NaN and infinities give
// "NaN", "Inf" and "-Inf".
std::string FormatFloat(double value, int decimals, DigitGrouping grouping, const FormatSettings& settings);
std::string FormatFloat(double value, int decimals, DigitGrouping grouping = DigitGrouping::None);

std::string FormatInteger(int64_t value, DigitGrouping grouping, const FormatSettings& settings);
std::string FormatInteger(int64_t value, DigitGrouping grouping = DigitGrouping::Thousands);

// The date-time written by the pattern (see above) with the settings' names.
std::string FormatDateTime(std::string_view pattern, TDateTime value, const FormatSettings& settings);
// With the short date format.
std::string FormatDate(TDateTime value, const FormatSettings& settings);
std::string FormatDate(TDateTime value);
// With the long time format.
std::string FormatTime(TDateTime value, const FormatSettings& settings);
std::string FormatTime(TDateTime value);

}  // namespace quillon
