/*
 * Turns numbers and date-times into display text with the separators, patterns and names of a
 * settings record. The record in force sits behind one atomic shared pointer: readers take a
 * snapshot, and a change swaps in a whole new record. Overloads without a settings argument take
 * that snapshot and forward to those with one. Numbers are first written plainly and then get
 * their separators, while dates and times all pass through FormatDateTime, which walks a pattern
 * one run of equal letters at a time.
 */
#include "core/FormatSettings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "core/NumberText.h"

namespace quillon {

namespace {

// Created on first use and never destroyed, so a worker formatting at exit still finds it.
std::atomic<std::shared_ptr<const FormatSettings>>& SettingsSlot() {
  // A function-local static is initialized once even when several threads arrive together, so they
  // all share one slot.
  static auto* slot =
      new std::atomic<std::shared_ptr<const FormatSettings>>(std::make_shared<const FormatSettings>());
  return *slot;
}

// Digits with the separator between groups of three, counted from the right.
std::string GroupDigits(std::string_view digits, std::string_view separator) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 * separator.size());
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where the digits still to come are a multiple of three: "1234567" gets
    // one at i = 1 (six left) and at i = 4 (three left). The test i > 0 keeps "123456" from
    // starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// Pads to at least two digits; a longer value is written whole. The buffer holds any 32-bit int
// with its sign.
std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

// Length of the run of `c` starting at `pos`.
size_t RunLength(std::string_view pattern, size_t pos) {
  size_t end = pos;
  while (end < pattern.size() && pattern[end] == pattern[pos]) ++end;
  return end - pos;
}

// Whether the pattern asks for a 12-hour clock: it holds AP, A, ap or a outside quotes.
bool UsesTwelveHours(std::string_view pattern) {
  // A doubled quote flips this twice and so changes nothing, which agrees with FormatDateTime
  // reading '' as one literal quote.
  bool quoted = false;
  for (const char c : pattern) {
    if (c == '\'') {
      quoted = !quoted;
    } else if (!quoted && (c == 'A' || c == 'a')) {
      return true;
    }
  }
  return false;
}

}  // namespace

const FormatSettings& DefaultFormatSettings() {
  static const FormatSettings settings;
  return settings;
}

std::shared_ptr<const FormatSettings> GetFormatSettings() { return SettingsSlot().load(); }

void SetFormatSettings(FormatSettings settings) {
  // The old record is not touched: readers still holding it keep it alive, and it is freed when
  // the last of them lets go.
  SettingsSlot().store(std::make_shared<const FormatSettings>(std::move(settings)));
}

void ResetFormatSettings() { SetFormatSettings(DefaultFormatSettings()); }

std::string FormatFloat(double value, int decimals, DigitGrouping grouping, const FormatSettings& settings) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  // Written with "." whatever the C library's locale, then the settings' separators go in.
  const std::string plain = NumberTextFixed(value, decimals);
  std::string_view text(plain);
  bool negative = false;
  // The sign is taken off first so that grouping counts digits alone; left in, "-123" would come
  // out as "-,123".
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  // Without a point, find gives npos and substr takes the whole text, so the integer part is
  // everything and the fraction stays empty.
  const std::string_view integerPart = text.substr(0, point);
  const std::string_view fractionPart = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // Judged on the rounded text, not on the value: -0.004 with two decimals is "0.00" here, nothing
  // but zeros and the point, so the minus is dropped.
  if (negative && text.find_first_not_of("0.") == std::string_view::npos) negative = false;

  std::string out;
  if (negative) out += '-';
  out += grouping == DigitGrouping::Thousands ? GroupDigits(integerPart, settings.thousandSeparator)
                                              : std::string(integerPart);
  if (!fractionPart.empty()) {
    out += settings.decimalSeparator;
    out += fractionPart;
  }
  return out;
}

std::string FormatFloat(double value, int decimals, DigitGrouping grouping) {
  // The temporary shared pointer lives until the whole return expression is done, so the record
  // cannot vanish during formatting even if another thread installs a new one.
  return FormatFloat(value, decimals, grouping, *GetFormatSettings());
}

std::string FormatInteger(int64_t value, DigitGrouping grouping, const FormatSettings& settings) {
  // Through the unsigned magnitude so that the smallest int64 needs no special case.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  // The sign stays out of the grouping: -1234567 has the magnitude 1234567 and becomes
  // "-1,234,567" with a comma as separator.
  std::string out = value < 0 ? "-" : "";
  out += grouping == DigitGrouping::Thousands ? GroupDigits(digits, settings.thousandSeparator) : digits;
  return out;
}

std::string FormatInteger(int64_t value, DigitGrouping grouping) {
  return FormatInteger(value, grouping, *GetFormatSettings());
}

std::string FormatDateTime(std::string_view pattern, TDateTime value, const FormatSettings& settings) {
  const DateTimeFields f = DecodeDateTime(value);
  // IsoWeekday counts from 1 for Monday, while the name arrays hold Monday at index 0.
  const int weekdayIndex = IsoWeekday(value) - 1;
  // Settled for the whole pattern beforehand, because the AP marker usually follows the hour, as
  // in "h:mm ap".
  const bool twelveHours = UsesTwelveHours(pattern);
  std::string out;
  size_t pos = 0;
  while (pos < pattern.size()) {
    const char c = pattern[pos];
    if (c == '\'') {
      // '' outside or inside quoted text is one quote; an unclosed quote runs to the end.
      if (pos + 1 < pattern.size() && pattern[pos + 1] == '\'') {
        out += '\'';
        pos += 2;
        continue;
      }
      // Past the opening quote, letters lose their meaning until the closing one: 'o''clock' gives
      // o'clock.
      ++pos;
      while (pos < pattern.size()) {
        if (pattern[pos] != '\'') {
          out += pattern[pos++];
        } else if (pos + 1 < pattern.size() && pattern[pos + 1] == '\'') {
          out += '\'';
          pos += 2;
        } else {
          ++pos;
          break;
        }
      }
      continue;
    }
    const size_t run = RunLength(pattern, pos);
    size_t used = run;
    switch (c) {
      case 'd':
        // Four letters are the longest form; the rest of a longer run is read as a new field, so
        // "ddddd" gives the long day name followed by the day number.
        used = std::min<size_t>(run, 4);
        if (used == 1) out += std::to_string(f.day);
        if (used == 2) out += TwoDigits(f.day);
        if (used == 3) out += settings.shortDayNames[static_cast<size_t>(weekdayIndex)];
        if (used == 4) out += settings.longDayNames[static_cast<size_t>(weekdayIndex)];
        break;
      case 'M':
        used = std::min<size_t>(run, 4);
        if (used == 1) out += std::to_string(f.month);
        if (used == 2) out += TwoDigits(f.month);
        if (used == 3) out += settings.shortMonthNames[static_cast<size_t>(f.month - 1)];
        if (used == 4) out += settings.longMonthNames[static_cast<size_t>(f.month - 1)];
        break;
      case 'y':
        // Three letters fall to the two-digit branch and leave one y over, which is then copied:
        // "yyy" gives "24y" for 2024.
        if (run >= 4) {
          used = 4;
          char buffer[16];
          std::snprintf(buffer, sizeof buffer, "%04d", f.year);
          out += buffer;
        } else if (run >= 2) {
          used = 2;
          // The second modulo keeps a negative year within 0..99: -5 gives -5, then 95.
          out += TwoDigits(((f.year % 100) + 100) % 100);
        } else {
          out += 'y';  // a lone y is not a field
        }
        break;
      case 'h':
      case 'H': {
        used = std::min<size_t>(run, 2);
        int hour = f.hour;
        // On the 12-hour clock 0 and 12 both read 12, and 13 reads 1. H keeps 0..23 even beside an
        // AP marker.
        if (c == 'h' && twelveHours) hour = hour % 12 == 0 ? 12 : hour % 12;
        out += used == 2 ? TwoDigits(hour) : std::to_string(hour);
        break;
      }
      case 'm':
        used = std::min<size_t>(run, 2);
        out += used == 2 ? TwoDigits(f.minute) : std::to_string(f.minute);
        break;
      case 's':
        used = std::min<size_t>(run, 2);
        out += used == 2 ? TwoDigits(f.second) : std::to_string(f.second);
        break;
      case 'z':
        if (run >= 3) {
          used = 3;
          char buffer[16];
          std::snprintf(buffer, sizeof buffer, "%03d", f.millisecond);
          out += buffer;
        } else {
          used = 1;
          std::string ms = std::to_string(f.millisecond);
          // Zeros are cut from the padded form so that the digits read as a fraction: 50 ms is
          // "050" and becomes "05". Zero itself must stay out, since cutting "000" would empty the
          // string and back() needs a character.
          if (f.millisecond != 0) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%03d", f.millisecond);
            ms = buffer;
            while (ms.back() == '0') ms.pop_back();
          }
          out += ms;
        }
        break;
      case 'A':
      case 'a': {
        const bool upper = c == 'A';
        // The second letter counts only in the same case as the first: "AP" is one marker, but in
        // "Ap" the A stands alone and the p is copied as text.
        used = pos + 1 < pattern.size() && pattern[pos + 1] == (upper ? 'P' : 'p') ? 2 : 1;
        std::string text = f.hour < 12 ? settings.amText : settings.pmText;
        if (!upper) {
          // Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters in a localized
          // text stay intact.
          std::transform(text.begin(), text.end(), text.begin(),
                         [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; });
        }
        out += text;
        break;
      }
      case 't':
        used = 1;
        break;
      // Copies one byte per round; a multi-byte UTF-8 character comes through whole over
      // successive rounds.
      default:
        used = 1;
        out += c;
        break;
    }
    // Advances by the letters consumed, not by the run, so that leftover letters are read again.
    // It is at least 1, which guarantees that the loop ends.
    pos += used;
  }
  return out;
}

std::string FormatDate(TDateTime value, const FormatSettings& settings) {
  return FormatDateTime(settings.shortDateFormat, value, settings);
}

// Each such call takes its own snapshot; texts that must agree with each other need one record
// passed to all of them.
std::string FormatDate(TDateTime value) { return FormatDate(value, *GetFormatSettings()); }

std::string FormatTime(TDateTime value, const FormatSettings& settings) {
  return FormatDateTime(settings.longTimeFormat, value, settings);
}

std::string FormatTime(TDateTime value) { return FormatTime(value, *GetFormatSettings()); }

}  // namespace quillon
