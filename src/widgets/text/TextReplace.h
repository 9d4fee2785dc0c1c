#pragma once

// Small text helpers shared by the parsers of this folder. ASCII case rules only: the words they
// compare (tags, units, markers) are ASCII.

#include <string>
#include <string_view>

namespace quillon {

// Every occurrence of `from` (not empty) replaced by `to`, left to right, exact case.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

char LowerAscii(char c);
// Whether `text` starts with `prefix`, ASCII letters compared without regard to case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

}  // namespace quillon
