#pragma once

// Reading plain decimal numbers typed by people: an optional sign, digits with one decimal
// separator, and an optional exponent ("1.5", "-2", ".5", "3.", "1e3"). Blanks around the number
// are allowed; thousands separators, hexadecimal, "inf" and "nan" are not. No locale is consulted:
// the caller names the separator.

#include <string_view>

namespace quillon {

// True and the value when the whole text is one number with `decimalSeparator`; false otherwise
// (value unchanged).
bool TryReadDecimal(std::string_view text, std::string_view decimalSeparator, double& value);

}  // namespace quillon
