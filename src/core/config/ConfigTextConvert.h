#pragma once

// Locale-free conversions between parameter-table text and values. The parameter table writes
// numbers with a decimal comma whatever the user's locale; these functions never consult the C or
// C++ locale, so "0,3" reads as 0.3 on every machine.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillon {

// A text that does not convert. what() is the full message, e.g. "'12 ' is not a valid integer value".
class ConfigConvertError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decimal with an optional sign, or "$" (also "0x" or "x") and hexadecimal digits; leading blanks
// are skipped, anything after the digits is an error. Hexadecimal texts of up to 16 digits wrap
// into the signed range; decimal texts outside it are an error.
// Throws ConfigConvertError "'<text>' is not a valid integer value".
int64_t ConfigTextToInt64(std::string_view text);

// Optional sign, digits with at most one "," as decimal separator, optional exponent ("E" or "e",
// optional sign, digits). Blanks before and after the number are allowed; a "." is an error.
// "NAN", "INF" and "-INF" (any letter case) read as the values ConfigFloatToText writes so.
// Throws ConfigConvertError "'<text>' is not a valid floating point value".
double ConfigTextToFloat(std::string_view text);

// "True" or "False" in any letter case, or an integer (non-zero is true).
// Throws ConfigConvertError "'<text>' is not a valid boolean value".
bool ConfigTextToBool(std::string_view text);

// General format with 15 significant digits and a decimal comma: 0.3 -> "0,3", 7 -> "7",
// 1e20 -> "1E20", 1e-7 -> "1E-7"; values whose 15 digits would round past the largest double get
// the shortest text that reads back. ConfigTextToFloat reads every result back.
std::string ConfigFloatToText(double value);

}  // namespace quillon
