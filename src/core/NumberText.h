#pragma once

// Numbers as text for machines: file formats, SQL text, stored settings and everything else that
// another program or workstation reads back. The decimal separator is always "." and there is no
// grouping, whatever locale the C library runs in: these functions use std::to_chars and
// std::from_chars, which never consult it (printf and strtod follow LC_NUMERIC, which a desktop
// session may set to a decimal comma). Texts for people go through FormatSettings.h instead.
//
// Thread-safe; nothing here throws.

#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// As printf's "%.*g" in the C locale: `significantDigits` significant digits (at least 1), the
// shortest of fixed and exponent notation, no trailing zeros. 0.5 -> "0.5", 1e20 -> "1e+20".
std::string NumberTextGeneral(double value, int significantDigits);
// As printf's "%.*f" in the C locale: exactly `decimals` digits after the point (0..17), rounded as
// the binary value rounds (exact halves to even). 1234.5 with 2 -> "1234.50".
std::string NumberTextFixed(double value, int decimals);
// As printf's "%.*e" in the C locale: one digit, the point, `decimals` digits, "e", the signed
// exponent of at least two digits. 12345678 with 6 -> "1.234568e+07".
std::string NumberTextScientific(double value, int decimals);
// A number written with "." (and an optional exponent): the whole text after blanks at either end
// and one leading "+" are removed, nothing else; empty when it is not a finite number.
std::optional<double> ParseNumberText(std::string_view text);

}  // namespace quillon
