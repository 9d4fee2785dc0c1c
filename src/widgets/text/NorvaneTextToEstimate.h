#pragma once

// Remaining-work estimates typed as text: a minimum and a 70 % value (P70) in hours, written in
// hours, days and weeks ("h" = 1, "d" = 8, "w" = 40 hours, fixed here whatever the work schedule
// says), as sums and differences ("1w 2d 3h", "2-1"), as a pair "min:P70" ("1d:1w"), as a minimum
// with a P70 factor ("4:*1.5"), or as an expected value ("e10", "E 1d*3"). A comma is read as a
// decimal point.
//
// A number beyond a billion hours (or a factor beyond a billion) is refused like an unreadable
// word, so no output ever becomes infinite or not-a-number.
//
// Invalid text makes the result false but may still have written the part read before the
// failing word (callers treat the outputs of invalid text as provisional). Min <= P70 is not
// checked. No state: any thread may call these.

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// Writes Min and/or P70 (an output the text does not mention keeps its value) and returns whether
// every part read was valid. A single value goes to P70 when `singleValueIsP70`, to Min otherwise.
bool TextToEstimate(std::string_view text, float& min, float& p70, bool singleValueIsP70);

// The word list of one estimate text: commas become periods and every operator and unit becomes
// its own word ("2d-1" gives "2", "d", "-1").
std::vector<std::string> NormalizeEstimateText(std::string_view text);

// The sum in hours of one word list; `valid` false (and the sum read so far) at the first word
// that is neither a number, an operator after something, nor a unit after a number.
float EstimateTokensToHours(const std::vector<std::string>& tokens, bool& valid);

// The expected-value form "e<hours>[*<ratio>]": Min and P70 (= ratio x Min, ratio 2 by default)
// chosen so that the scheduler's expected value of the estimate is the given hours. False, and
// outputs unchanged, when the hours or the ratio do not read.
bool ExpectedToEstimate(std::string_view text, float& min, float& p70);

}  // namespace quillon
