#pragma once

// Worked time typed as free text, turned into decimal hours: a number of hours ("2,5"), a clock
// time range ("8:00-12:00", "9:15 to 11:45"), and sums and differences of these ("8:00-12:00
// 13:00-17:00", "2+1.5"). The time-entry rows and their help read the whole text with
// EvaluateTimeText, which also says which words it understood; the one-entry work-schedule dialog
// reads a single term with TextToTime.
//
// Numbers take either decimal separator whatever the locale; clock times use the time separator
// of the current format settings (core/FormatSettings.h). A number beyond a billion hours is an
// unknown word, so results are always finite. No state: any thread may call these.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

enum TElementType { ET_Value, ET_Time, ET_Add, ET_To, ET_Subtract, ET_Suffix, ET_Unknown };

// One word of the text.
struct TElementRecord {
  TElementType ElementType = ET_Unknown;
  int32_t LeftIndex = 0;
  int32_t RightIndex = 0;
  double Value = 0;          // hours; 0 for operators
  int32_t StringIndex = -1;  // index of the word in the split text; -1 for an unused slot

  // Classifies one word: operator, number of hours, clock time, or unknown.
  void ParseElementString(std::string_view text);
  bool IsInfix() const { return ElementType == ET_Add || ElementType == ET_To || ElementType == ET_Subtract; }
};

// The evaluator's cursor over the words of one text.
struct TTokens {
  std::vector<TElementRecord> Elements;
  std::vector<std::string> Texts;  // the split text, empty words included
  int32_t LastToken = -1;          // last real word; -1 when there is none
  int32_t CurrentToken = 0;
  int32_t ErrorToken = -1;  // where evaluation stopped; -1 while it runs normally

  void MakeElementArray(std::string_view text);
  bool IsLast() const { return CurrentToken >= LastToken; }
  const TElementRecord& GetElement() const { return Elements[CurrentToken]; }
  const TElementRecord& GetNextElement() const { return Elements[CurrentToken + 1]; }
  void Consume() { ++CurrentToken; }
  void SetError() { ErrorToken = CurrentToken; }
  void SetFinal() { ErrorToken = CurrentToken + 1; }
  const std::string& TextOf(int32_t token) const;
};

// One term: everything after a subtraction, a time range or an unreadable word is ignored
// ("2 + 3 - 1" gives 4, "2 - 1 + 3" gives 1). Empty text gives 0. Not clamped.
double TextToTime(std::string_view text);

// The whole text, terms written one after another added up. Returns the hours clamped to 0..999
// (not above 0, or not a number, gives 0); `rawHours` receives the unclamped value. `usedText`
// lists the understood words, each followed by one blank; `ignoredText` the rest, trimmed.
double EvaluateTimeText(std::string_view text, std::string& usedText, std::string& ignoredText,
                        double& rawHours);

}  // namespace quillon
