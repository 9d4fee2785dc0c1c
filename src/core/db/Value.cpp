#include "core/db/Value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/db/DatabaseError.h"

namespace quillon::db {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

[[noreturn]] void CannotConvert(std::string_view text, std::string_view target) {
  throw DatabaseError("Cannot convert \"" + std::string(text) + "\" to " + std::string(target));
}

[[noreturn]] void CannotConvert(double number, std::string_view target) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  CannotConvert(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)), target);
}

bool ParseInt64(std::string_view text, int64_t& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

bool ParseDouble(std::string_view text, double& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

bool TextEqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// A number read from text as a whole number: integer text exactly, other numeric text rounded to the
// nearest (halves to even), as a Double field would be.
int64_t TextToInt64(const std::string& text) {
  const std::string_view trimmed = Trimmed(text);
  int64_t whole = 0;
  if (ParseInt64(trimmed, whole)) return whole;
  double number = 0;
  if (ParseDouble(trimmed, number)) {
    const double rounded = std::nearbyint(number);
    if (std::isfinite(rounded) && rounded >= -9.223372036854775808e18 && rounded < 9.223372036854775808e18) {
      return static_cast<int64_t>(rounded);
    }
  }
  CannotConvert(text, "an integer");
}

int64_t DoubleToInt64(double number) {
  const double rounded = std::nearbyint(number);
  if (!std::isfinite(rounded) || rounded < -9.223372036854775808e18 || rounded >= 9.223372036854775808e18) {
    CannotConvert(number, "an integer");
  }
  return static_cast<int64_t>(rounded);
}

}  // namespace

int64_t Value::AsInt64() const {
  switch (data_.index()) {
    case 0:
      return 0;
    case 1:
      return std::get<int64_t>(data_);
    case 2: {
      const double number = std::get<double>(data_);
      // A date-time reads as its whole day count.
      return type_ == FieldType::DateTime ? DoubleToInt64(std::trunc(number)) : DoubleToInt64(number);
    }
    case 3:
      return std::get<bool>(data_) ? 1 : 0;
    default:
      return TextToInt64(std::get<std::string>(data_));
  }
}

int32_t Value::AsInt32() const {
  const int64_t whole = AsInt64();
  if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max()) {
    CannotConvert(std::to_string(whole), "a 32-bit integer");
  }
  return static_cast<int32_t>(whole);
}

double Value::AsDouble() const {
  switch (data_.index()) {
    case 0:
      return 0;
    case 1:
      return static_cast<double>(std::get<int64_t>(data_));
    case 2:
      return std::get<double>(data_);
    case 3:
      return std::get<bool>(data_) ? 1 : 0;
    default: {
      const std::string& text = std::get<std::string>(data_);
      double number = 0;
      if (!ParseDouble(Trimmed(text), number)) CannotConvert(text, "a number");
      return number;
    }
  }
}

bool Value::AsBool() const {
  switch (data_.index()) {
    case 0:
      return false;
    case 1:
      return std::get<int64_t>(data_) != 0;
    case 2:
      return std::get<double>(data_) != 0;
    case 3:
      return std::get<bool>(data_);
    default: {
      const std::string& text = std::get<std::string>(data_);
      const std::string_view word = Trimmed(text);
      for (const std::string_view yes : {"t", "true", "y", "yes", "on", "1"}) {
        if (TextEqualsNoCase(word, yes)) return true;
      }
      for (const std::string_view no : {"f", "false", "n", "no", "off", "0", ""}) {
        if (TextEqualsNoCase(word, no)) return false;
      }
      int64_t whole = 0;
      if (ParseInt64(word, whole)) return whole != 0;
      CannotConvert(text, "a boolean");
    }
  }
}

std::string Value::AsText() const {
  switch (data_.index()) {
    case 0:
      return {};
    case 1:
      return std::to_string(std::get<int64_t>(data_));
    case 2: {
      const double number = std::get<double>(data_);
      if (type_ == FieldType::DateTime) return FormatIsoDateTime(number);
      // The shortest text that reads back as the same double.
      char buffer[64];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
      return std::string(buffer, result.ptr);
    }
    case 3:
      return std::get<bool>(data_) ? "True" : "False";
    default:
      return std::get<std::string>(data_);
  }
}

TDateTime Value::AsDateTime() const {
  switch (data_.index()) {
    case 0:
      return 0;
    case 1:
      return static_cast<double>(std::get<int64_t>(data_));
    case 2:
      return std::get<double>(data_);
    case 3:
      CannotConvert(AsText(), "a date-time");
    default: {
      const std::string& text = std::get<std::string>(data_);
      const std::optional<TDateTime> parsed = ParseIsoDateTime(Trimmed(text));
      if (!parsed) CannotConvert(text, "a date-time");
      return *parsed;
    }
  }
}

}  // namespace quillon::db
