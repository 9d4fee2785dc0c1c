/*
 * Evaluates typed working time to hours. Preprocess sets operators apart as words,
 * MakeElementArray classifies each word under the current format settings, and EvaluateTokens
 * walks them recursively. The TTokens object is the shared state: its cursor tells each call where
 * to read, and its error position tells the caller where reading failed. TextToTime returns the
 * value as it comes, while EvaluateTimeText also takes in further terms, reports used and ignored
 * words and limits the hours.
 */
#include "widgets/text/NorvaneTextToTime.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/FormatSettings.h"
#include "widgets/text/DecimalText.h"
#include "widgets/text/TextReplace.h"

namespace quillon {
namespace {

// The separator between hours and minutes in the long time format ("HH:mm:ss" gives ":").
std::string TimeSeparator(const FormatSettings& settings) {
  const std::string& format = settings.longTimeFormat;
  const size_t hours = format.find_first_of("hH");
  if (hours == std::string::npos) return ":";
  // With "HH.mm" hours is 0, after is 2 and minutes is 3, which gives ".". A format without such a
  // gap falls back to ":", so the separator is not empty.
  const size_t after = format.find_first_not_of("hH", hours);
  const size_t minutes = format.find('m', after);
  if (after == std::string::npos || minutes == std::string::npos || minutes == after) return ":";
  return format.substr(after, minutes - after);
}

bool ReadClockPart(std::string_view text, int limit, int& value) {
  if (text.empty() || text.size() > 2) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value < limit;
}

// "H:MM" or "H:MM:SS" with hours below 24, as hours of the day.
bool TryReadClockTime(std::string_view text, std::string_view separator, double& hours) {
  if (separator.empty()) return false;
  const size_t first = text.find(separator);
  if (first == std::string_view::npos) return false;
  std::string_view rest = text.substr(first + separator.size());
  const size_t second = rest.find(separator);
  int h = 0, m = 0, s = 0;
  if (!ReadClockPart(text.substr(0, first), 24, h)) return false;
  if (second == std::string_view::npos) {
    if (!ReadClockPart(rest, 60, m)) return false;
  } else if (!ReadClockPart(rest.substr(0, second), 60, m) ||
             !ReadClockPart(rest.substr(second + separator.size()), 60, s)) {
    return false;
  }
  // Written only on success, so a failed attempt leaves the caller's value in place. "7:30" gives
  // 7 + 30 / 60 = 7.5.
  hours = h + m / 60.0 + s / 3600.0;
  return true;
}

// Reads from the cursor on. left is the index of the value before an operator, or -1 when there is
// none, which makes an operator an error. A value followed by an operator calls this again with
// its own index as left. The recursive calls pass continueTerms as false, so only the outermost
// call runs the loop over further terms.
double EvaluateTokens(TTokens& tokens, int32_t left, bool continueTerms) {
  double result = 0;
  const TElementRecord& current = tokens.GetElement();
  switch (current.ElementType) {
    case ET_Value:
    case ET_Time:
      if (tokens.IsLast()) {
        result = current.Value;
      } else if (tokens.GetNextElement().IsInfix()) {
        const int32_t leftOperand = tokens.CurrentToken;
        tokens.Consume();
        result = EvaluateTokens(tokens, leftOperand, false);
      } else {
        tokens.SetFinal();
        result = current.Value;
      }
      break;
    case ET_Add:
      if (left < 0) {
        tokens.SetError();
      } else if (tokens.IsLast() || tokens.GetNextElement().ElementType == ET_Unknown) {
        tokens.SetFinal();
        result = tokens.Elements[left].Value;
      } else {
        tokens.Consume();
        result = tokens.Elements[left].Value + EvaluateTokens(tokens, -1, false);
      }
      break;
    case ET_Subtract: {
      if (left < 0) {
        tokens.SetError();
        break;
      }
      const TElementRecord& leftElement = tokens.Elements[left];
      if (tokens.IsLast()) {
        tokens.SetError();
        result = leftElement.Value;
        break;
      }
      const TElementRecord& next = tokens.GetNextElement();
      // Preprocess turned "to" into a minus, so "9:00 to 17:00" ends here as 17 - 9 = 8. If either
      // side is a plain number, the right value is subtracted from the left instead: "17:00 - 1"
      // is 16.
      if (next.ElementType == ET_Time && leftElement.ElementType == ET_Time) {
        // A clock range; ranges over midnight are refused.
        const double difference = next.Value - leftElement.Value;
        tokens.Consume();
        tokens.Consume();
        if (difference >= 0) {
          result = difference;
        } else {
          tokens.SetError();
        }
      } else if (next.ElementType != ET_Value && next.ElementType != ET_Time) {
        tokens.SetFinal();
      } else {
        tokens.Consume();
        result = leftElement.Value - tokens.GetElement().Value;
        tokens.Consume();
      }
      break;
    }
    default:
      tokens.SetError();
      break;
  }
  if (continueTerms) {
    while (tokens.ErrorToken < 0 && !tokens.IsLast()) {
      const TElementType kind = tokens.GetElement().ElementType;
      if (kind == ET_Add) {
        tokens.Consume();
        result += EvaluateTokens(tokens, -1, false);
      } else if (kind == ET_Subtract) {
        tokens.Consume();
        result -= EvaluateTokens(tokens, -1, false);
      } else if (kind == ET_Value || kind == ET_Time) {
        // Neighbouring terms add up: in "8:00-12:00 13:00-17:00" the first range gave 4 and the
        // second adds 4 more, making 8.
        result += EvaluateTokens(tokens, -1, false);
      } else {
        break;
      }
    }
  }
  return result;
}

}  // namespace

void TElementRecord::ParseElementString(std::string_view text) {
  Value = 0;
  if (text == "+") {
    ElementType = ET_Add;
    return;
  }
  if (text == "-") {
    ElementType = ET_Subtract;
    return;
  }
  if (text == "to") {
    ElementType = ET_To;
    return;
  }
  // Holding the shared pointer keeps the string that decimal refers to alive for the whole
  // function.
  const std::shared_ptr<const FormatSettings> settings = GetFormatSettings();
  const std::string& decimal = settings->decimalSeparator;
  // A number beyond the largest typed hours is an unknown word: no sum of words can then overflow.
  const auto readHours = [&](std::string_view number) {
    double hours = 0;
    if (!TryReadDecimal(number, decimal, hours)) return false;
    if (!(std::fabs(hours) <= kLargestTypedHours)) return false;
    Value = hours;
    return true;
  };
  // The order decides ambiguous words. Where the decimal separator is a comma and the time
  // separator a period, "7.30" is tried as a clock time, 7.5 hours, before its period is tried as
  // a decimal point.
  ElementType = ET_Value;
  if (readHours(text)) return;
  ElementType = ET_Time;
  if (TryReadClockTime(text, TimeSeparator(*settings), Value)) return;
  ElementType = ET_Value;
  if (readHours(ReplaceAll(text, ".", ","))) return;
  if (readHours(ReplaceAll(text, ",", "."))) return;
  ElementType = ET_Unknown;
  Value = 0;
}

void TTokens::MakeElementArray(std::string_view text) {
  Texts.clear();
  size_t start = 0;
  while (true) {
    const size_t blank = text.find(' ', start);
    Texts.emplace_back(text.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  Elements.assign(Texts.size(), TElementRecord{});
  LastToken = -1;
  int32_t slot = 0;
  for (size_t i = 0; i < Texts.size(); ++i) {
    // Repeated blanks leave empty texts, which get no element. "8 + 2" arrives as the texts "8",
    // "", "+", "", "2", so slots 0 to 2 get StringIndex 0, 2 and 4, and LastToken is 2.
    if (Texts[i].empty()) continue;
    Elements[slot].ParseElementString(Texts[i]);
    Elements[slot].StringIndex = static_cast<int32_t>(i);
    LastToken = slot++;
  }
  CurrentToken = 0;
  ErrorToken = -1;
}

const std::string& TTokens::TextOf(int32_t token) const { return Texts[Elements[token].StringIndex]; }

namespace {

std::string Preprocess(std::string_view text) {
  std::string result = ReplaceAll(text, "+", " + ");
  result = ReplaceAll(result, "-", " - ");
  return ReplaceAll(result, "to", " - ");
}

}  // namespace

// Does not go on to further terms: "8:00-12:00 13:00-17:00" gives 4 here. A negative result is
// returned as it is.
double TextToTime(std::string_view text) {
  TTokens tokens;
  tokens.MakeElementArray(Preprocess(text));
  if (tokens.LastToken < 0) return 0;
  return EvaluateTokens(tokens, -1, false);
}

double EvaluateTimeText(std::string_view text, std::string& usedText, std::string& ignoredText,
                        double& rawHours) {
  usedText.clear();
  ignoredText.clear();
  rawHours = 0;
  TTokens tokens;
  tokens.MakeElementArray(Preprocess(text));
  if (tokens.LastToken < 0) return 0;
  rawHours = EvaluateTokens(tokens, -1, true);

  // Without an error the cursor may stand past the last word, hence the limit. With one, the
  // failing word and those after it count as ignored; an error at the first word gives -1, so no
  // word was used.
  int32_t lastUsed = std::min(tokens.CurrentToken, tokens.LastToken);
  if (tokens.ErrorToken >= 0) lastUsed = std::min(tokens.ErrorToken - 1, tokens.LastToken);
  for (int32_t i = 0; i <= lastUsed; ++i) usedText += tokens.TextOf(i) + ' ';
  for (int32_t i = lastUsed + 1; i <= tokens.LastToken; ++i) ignoredText += tokens.TextOf(i) + ' ';
  if (!ignoredText.empty()) ignoredText.pop_back();

  // Written this way it also catches not-a-number. rawHours keeps the value before the limits: for
  // 1200 hours the result is 999 while rawHours stays 1200.
  if (!(rawHours > 0)) return 0;
  return std::min(rawHours, 999.0);
}

}  // namespace quillon
