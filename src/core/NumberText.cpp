/*
 * Converts doubles to text and back with the charconv calls. The formatters clamp their digit
 * count before sharing Write, whose fixed stack buffer relies on that bound; the parser trims
 * first, then converts.
 */
#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace quillon {

namespace {

// Large enough for the 309 integer digits of the largest double, its sign, the point and 17 decimals.
constexpr size_t kNumberTextCapacity = 360;

std::string Write(double value, std::chars_format format, int precision) {
  char buffer[kNumberTextCapacity];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  if (written.ec != std::errc()) return {};
  return std::string(buffer, written.ptr);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string NumberTextGeneral(double value, int significantDigits) {
  // A count of 0 becomes 1; 17 digits are enough for any finite double to read back unchanged.
  return Write(value, std::chars_format::general, std::clamp(significantDigits, 1, 17));
}

std::string NumberTextFixed(double value, int decimals) {
  return Write(value, std::chars_format::fixed, std::clamp(decimals, 0, 17));
}

std::string NumberTextScientific(double value, int decimals) {
  return Write(value, std::chars_format::scientific, std::clamp(decimals, 0, 17));
}

std::optional<double> ParseNumberText(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // std::from_chars takes a leading minus but no plus, so "+5" would fail without this.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "1,5" parses as 1 with `end` at the comma, so it is refused; "inf" parses without error and
  // only the finite test stops it.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace quillon
