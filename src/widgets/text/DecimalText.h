#pragma once

// Reading plain decimal numbers typed by people: an optional sign, digits with one decimal
// separator, and an optional exponent ("1.5", "-2", ".5", "3.", "1e3"). Blanks around the number
// are allowed; thousands separators, hexadecimal, "inf" and "nan" are not. No locale is consulted:
// the caller names the separator.

#include <string_view>

namespace quillon {

// The largest number of hours (or factor) an hours parser accepts: more than a hundred thousand
// years of work, so anything beyond is a slip. Keeping every word this small keeps every sum,
// unit and factor of a typed text finite, in single precision too, so that no infinity or
// not-a-number can reach a plan.
constexpr double kLargestTypedHours = 1e9;

// True and the value when the whole text is one number with `decimalSeparator`; false otherwise
// (value unchanged).
bool TryReadDecimal(std::string_view text, std::string_view decimalSeparator, double& value);

}  // namespace quillon
