/*
 * Reads a typed estimate into hours. TextToEstimate splits the text at colons and passes each
 * hours part through NormalizeEstimateText, which makes words, and EstimateTokensToHours, which
 * sums them; a leading "e" sends the first part to ExpectedToEstimate, which uses the same two
 * steps. Validity travels as a bool apart from the outputs, so an output may be written although
 * the result is false.
 */
#include "widgets/text/NorvaneTextToEstimate.h"

#include <cmath>

#include "widgets/text/DecimalText.h"
#include "widgets/text/TextReplace.h"

namespace quillon {
namespace {

constexpr float kHoursPerDay = 8;
constexpr float kHoursPerWeek = 40;
// The share of (P70 - Min) that the scheduler's estimate distribution adds to Min on average.
constexpr float kExpectedShare = 0.8305835f;

// A number of the text, refused beyond the largest typed hours (see DecimalText.h).
bool TryReadNumber(std::string_view text, float& number) {
  double value = 0;
  // The negated comparison also refuses not-a-number, and the range is checked in double before
  // narrowing to float.
  if (!TryReadDecimal(text, ".", value) || !(std::fabs(value) <= kLargestTypedHours)) return false;
  number = static_cast<float>(value);
  return true;
}

std::vector<std::string_view> SplitAtColons(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return parts;
}

bool StartsWithE(std::string_view text) { return !text.empty() && (text.front() == 'e' || text.front() == 'E'); }

}  // namespace

std::vector<std::string> NormalizeEstimateText(std::string_view text) {
  std::string spaced(text);
  spaced = ReplaceAll(spaced, ",", ".");
  spaced = ReplaceAll(spaced, "+", " + ");
  // The blank goes only before the minus, so it sticks to its number: "2-1" gives "2" and "-1",
  // which are then simply added.
  spaced = ReplaceAll(spaced, "-", " -");
  spaced = ReplaceAll(spaced, "d", " d ");
  spaced = ReplaceAll(spaced, "w", " w ");
  spaced = ReplaceAll(spaced, "h", " h ");
  std::vector<std::string> tokens;
  size_t start = 0;
  while (start < spaced.size()) {
    const size_t blank = spaced.find(' ', start);
    const size_t end = blank == std::string::npos ? spaced.size() : blank;
    if (end > start) tokens.push_back(spaced.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

float EstimateTokensToHours(const std::vector<std::string>& tokens, bool& valid) {
  valid = !tokens.empty();
  std::vector<float> values(tokens.size(), 0.0f);
  std::vector<bool> isNumber(tokens.size(), false);
  for (size_t i = 0; i < tokens.size() && valid; ++i) {
    const std::string& token = tokens[i];
    // A unit leaves its own isNumber entry false, so in "2 d d" the second "d" has no number
    // before it and makes the text invalid.
    const bool afterNumber = i > 0 && isNumber[i - 1];
    // A unit scales the number before it.
    if (afterNumber && token == "d") {
      values[i - 1] *= kHoursPerDay;
    } else if (afterNumber && token == "w") {
      values[i - 1] *= kHoursPerWeek;
    } else if (afterNumber && token == "h") {
      // Already hours.
    } else if (i > 0 && (token == "+" || token == "-")) {
      // Operators only separate; a glued minus is part of the number.
    } else {
      float number = 0;
      if (!TryReadNumber(token, number)) {
        valid = false;
        break;
      }
      isNumber[i] = true;
      values[i] = number;
      // A minus typed with blanks on both sides is a word by itself and negates here. A unit after
      // the number scales it later, so "3 - 1 d" is 3 - 8 = -5.
      if (i > 0 && tokens[i - 1] == "-") values[i] = -values[i];
    }
  }
  float sum = 0;
  for (float value : values) sum += value;
  return sum;
}

bool ExpectedToEstimate(std::string_view text, float& min, float& p70) {
  const size_t star = text.find('*');
  const std::string_view hoursText = text.substr(1, star == std::string_view::npos ? std::string_view::npos : star - 1);
  bool valid = false;
  const float expected = EstimateTokensToHours(NormalizeEstimateText(hoursText), valid);
  if (!valid) return false;
  float ratio = 2;
  if (star != std::string_view::npos && !TryReadNumber(text.substr(star + 1), ratio)) return false;
  // Keeps the ratio at 1 or more: 0.5 becomes 1.5. The divisor below is then at least 1 and cannot
  // be zero.
  if (ratio < 1) ratio = std::fabs(ratio) + 1;
  // Solves expected = min + share * (p70 - min) with p70 = min * ratio. For "e10" the ratio is 2,
  // so min = 10 / 1.8305835, about 5.46, and p70 is about 10.93.
  min = expected / ((ratio - 1) * kExpectedShare + 1);
  p70 = min * ratio;
  return true;
}

bool TextToEstimate(std::string_view text, float& min, float& p70, bool singleValueIsP70) {
  const std::vector<std::string_view> parts = SplitAtColons(text);
  if (parts.empty() || parts.front().empty()) return false;
  const bool hasSecondPart = parts.size() > 1;
  const std::string_view second = hasSecondPart ? parts[1] : std::string_view();

  if (StartsWithE(parts.front())) return ExpectedToEstimate(parts.front(), min, p70) && second.empty();

  bool valid = false;
  const float hours = EstimateTokensToHours(NormalizeEstimateText(parts.front()), valid);
  // Any colon makes the first value Min: "4:" writes Min even when singleValueIsP70 is set, and
  // P70 keeps its value.
  if (singleValueIsP70 && !hasSecondPart) {
    p70 = hours;
  } else {
    min = hours;
  }
  if (second.empty()) return valid;

  if (second.front() == '*') {
    float factor = 0;
    if (!TryReadNumber(second.substr(1), factor)) return false;
    // Needs the Min written above. A factor below 1 means an increase: "4:*0.5" gives 1.5 * 4 = 6.
    p70 = factor >= 1 ? min * factor : (std::fabs(factor) + 1) * min;
    return valid;
  }
  bool secondValid = false;
  p70 = EstimateTokensToHours(NormalizeEstimateText(second), secondValid);
  return valid && secondValid;
}

}  // namespace quillon
