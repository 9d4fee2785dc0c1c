#pragma once

// The order scenario lists and change lists sort names in: code point by code point with the letters
// a to z folded to upper case (no other letter is folded), and a name that is the beginning of
// another before it. Negative, 0 or positive as A sorts before, with or after B.

#include <string_view>

namespace quillon {

int ScenarioCompareText(std::string_view A, std::string_view B);

}  // namespace quillon
