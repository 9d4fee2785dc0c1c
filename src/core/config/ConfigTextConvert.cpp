/*
 * Converts between parameter text with a decimal comma and integers, doubles and booleans without
 * using the locale. The readers check the grammar themselves and throw ConfigConvertError for text
 * that does not fit it completely. TryTextToInt64 does the integer work for both ConfigTextToInt64
 * and ConfigTextToBool, reporting failure by its return value so that each caller can name its own
 * kind in the message. ConfigFloatToText writes the form that ConfigTextToFloat reads, so a change
 * to one needs the matching change in the other.
 */
#include "core/config/ConfigTextConvert.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace quillon {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for a character that is not a hexadecimal digit; callers must test for it before using
// the value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

[[noreturn]] void ThrowInvalid(std::string_view text, const char* kind) {
  throw ConfigConvertError("'" + std::string(text) + "' is not a valid " + kind + " value");
}

// Reads blanks, a sign, an optional hexadecimal prefix and then digits up to the end of the text.
// On false, result is left unchanged.
bool TryTextToInt64(std::string_view text, int64_t& result) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // The sign comes before the prefix: "-$10" gives -16, while "$-10" is refused.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  }
  // Refuses a text with no digits after the sign or prefix, such as "", "-" or "$".
  if (i >= text.size()) return false;
  uint64_t value = 0;
  if (hex) {
    size_t digits = 0;
    for (; i < text.size(); ++i) {
      const int v = HexValue(text[i]);
      if (v < 0) return false;
      // Leading zeros do not count towards the 16 digits a 64-bit value can hold.
      if (value != 0 || v != 0) ++digits;
      // A 17th significant digit would push the top bits out of the 64-bit value.
      if (digits > 16) return false;
      value = (value << 4) | static_cast<uint64_t>(v);
    }
    // "$FFFFFFFFFFFFFFFF" becomes -1 here.
    const auto wrapped = static_cast<int64_t>(value);
    // The negation is done on the unsigned value, where wrapping is defined; negating the signed
    // minimum would overflow.
    result = negative ? static_cast<int64_t>(0 - value) : wrapped;
    return true;
  }
  // The negative side reaches one further: -9223372036854775808 is valid, +9223372036854775808 is
  // not.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
    const auto d = static_cast<uint64_t>(text[i] - '0');
    // Tests before multiplying, so value * 10 + d can't pass the limit. With value
    // 922337203685477580 and d 8, the positive bound is 922337203685477579 and the text is
    // refused; the negative bound is 922337203685477580 and it is accepted.
    if (value > (limit - d) / 10) return false;
    value = value * 10 + d;
  }
  result = negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
  return true;
}

}  // namespace

int64_t ConfigTextToInt64(std::string_view text) {
  int64_t result = 0;
  if (!TryTextToInt64(text, result)) ThrowInvalid(text, "integer");
  return result;
}

double ConfigTextToFloat(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  // The texts ConfigFloatToText writes for values that are not finite.
  const std::string_view trimmed = text.substr(begin, end - begin);
  // These words are compared whole, so "+INF" is not among them and fails below for lack of
  // digits.
  if (EqualsNoCase(trimmed, "NAN")) return std::numeric_limits<double>::quiet_NaN();
  if (EqualsNoCase(trimmed, "INF")) return std::numeric_limits<double>::infinity();
  if (EqualsNoCase(trimmed, "-INF")) return -std::numeric_limits<double>::infinity();
  // Rewrite into the one form std::from_chars reads (which never looks at the locale): the decimal
  // comma becomes a point, after checking the grammar here so that "1.5" or "1,2,3" are refused.
  std::string plain;
  plain.reserve(end - begin);
  size_t i = begin;
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    // std::from_chars accepts a leading minus but no plus, so a plus is dropped.
    if (text[i] == '-') plain.push_back('-');
    ++i;
  }
  size_t mantissaDigits = 0;
  while (i < end && IsDigit(text[i])) plain.push_back(text[i++]), ++mantissaDigits;
  if (i < end && text[i] == ',') {
    plain.push_back('.');
    ++i;
    while (i < end && IsDigit(text[i])) plain.push_back(text[i++]), ++mantissaDigits;
  }
  // Digits on one side of the comma are enough: ",5" and "5," are read, a lone "," is refused.
  if (mantissaDigits == 0) ThrowInvalid(text, "floating point");
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    plain.push_back('e');
    ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) plain.push_back(text[i++]);
    size_t exponentDigits = 0;
    while (i < end && IsDigit(text[i])) plain.push_back(text[i++]), ++exponentDigits;
    // std::from_chars would read "1E" as 1 and stop before the letter; here the text is refused.
    if (exponentDigits == 0) ThrowInvalid(text, "floating point");
  }
  // Catches whatever stopped the scan: the point in "1.5" or the second comma in "1,2,3".
  if (i != end) ThrowInvalid(text, "floating point");
  double value = 0;
  const auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // The grammar does not limit the size, so "1E400" gets this far and is refused as out of range.
  if (ec != std::errc() || ptr != plain.data() + plain.size() || !std::isfinite(value))
    ThrowInvalid(text, "floating point");
  return value;
}

// The words must match exactly apart from letter case, so "True " with a trailing blank is
// refused. Numbers follow the integer rules: "$0" is false, "-1" is true, "1,5" and an empty text
// throw.
bool ConfigTextToBool(std::string_view text) {
  if (EqualsNoCase(text, "true")) return true;
  if (EqualsNoCase(text, "false")) return false;
  int64_t number = 0;
  if (TryTextToInt64(text, number)) return number != 0;
  ThrowInvalid(text, "boolean");
}

// Fifteen digits hide the last bits of a double: 0.30000000000000004 is written as "0,3", so
// reading it back can give a neighbouring value. The exponent form starts at 1E15 and below
// 0.0001.
std::string ConfigFloatToText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[64];
  // std::to_chars with a precision never consults the locale (unlike printf's decimal point).
  std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  // Near the largest double, 15 digits round past it ("1,79769313486232E308" overflows): write the
  // shortest text that reads back instead.
  double readBack = 0;
  // Parses the text just written; only when that fails or is not finite is the shortest form used,
  // giving "1,7976931348623157E308" for the largest double.
  if (written.ec == std::errc() &&
      (std::from_chars(buffer, written.ptr, readBack).ec != std::errc() || !std::isfinite(readBack)))
    written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
  std::string raw(buffer, written.ec == std::errc() ? written.ptr : buffer);
  std::string result;
  const size_t e = raw.find('e');
  // Without an "e", the position is npos and substr takes the whole text.
  const std::string mantissa = raw.substr(0, e);
  for (const char c : mantissa) result.push_back(c == '.' ? ',' : c);
  if (e != std::string::npos) {
    // "1e+20" -> "1E20", "1e-07" -> "1E-7".
    std::string_view exponent(raw.data() + e + 1, raw.size() - e - 1);
    result.push_back('E');
    // A plus is dropped and a minus kept, so "1.5e-07" ends as "1,5E-7".
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
      if (exponent[0] == '-') result.push_back('-');
      exponent.remove_prefix(1);
    }
    while (exponent.size() > 1 && exponent[0] == '0') exponent.remove_prefix(1);
    result.append(exponent);
  }
  return result;
}

}  // namespace quillon
