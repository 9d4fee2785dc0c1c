/*
 * Runs tables of short texts through EvaluateTimeText and TextToTime and compares the hours they
 * give. In the first fixture both readers get the same text, so a row also shows where they part:
 * the first carries on after a finished term, the second stops there. The locale fixture replaces
 * the shared format settings before it reads and resets them after each case, so its rows do not
 * depend on their order.
 */
#include "widgets/text/NorvaneTextToTime.h"

#include <gtest/gtest.h>

#include <string>

#include "core/FormatSettings.h"

namespace quillon {
namespace {

// One text with the expected results of both readers. They differ when more than one term follows:
// "8:00-12:00 13:00-17:00" is 4 + 4 = 8 for EvaluateTimeText but 4 for TextToTime.
struct TimeCase {
  const char* name;
  const char* text;
  double hours;     // EvaluateTimeText's clamped result
  double rawHours;  // its unclamped result
  // The words read, each followed by one blank, so a non-empty value ends in a blank. The word
  // "to" comes back as "-": "9:15 to 11:45" is reported as "9:15 - 11:45 ".
  const char* used;
  // The words left over, joined by blanks but without one at the end, unlike the used text.
  const char* ignored;
  double singleTerm;  // TextToTime
};

class EvaluateTimeTextTest : public testing::TestWithParam<TimeCase> {};

TEST_P(EvaluateTimeTextTest, ReadsHoursAndTellsWhichWordsWereUsed) {
  const TimeCase& c = GetParam();
  // The outputs start with values that no row expects, so a reader that appends to them or leaves
  // them untouched on empty text fails the test.
  std::string used = "stale", ignored = "stale";
  double raw = -1;
  // This call fills raw, used and ignored, so it has to come before the three checks that read
  // them.
  EXPECT_DOUBLE_EQ(EvaluateTimeText(c.text, used, ignored, raw), c.hours);
  EXPECT_DOUBLE_EQ(raw, c.rawHours);
  EXPECT_EQ(used, c.used);
  EXPECT_EQ(ignored, c.ignored);
  // TextToTime does not clamp: "1000" stays 1000 here, while the evaluated hours stop at 999.
  EXPECT_DOUBLE_EQ(TextToTime(c.text), c.singleTerm);
}

// A minus before an unknown word gives 0 ("5 - x"), but a plus keeps the left side ("5 + x" is 5).
// A clock range that runs backwards counts as 0, yet its words are reported as used. Seconds count
// too: from 8:00:00 to 8:30:36 is 0.5 + 36/3600 = 0.51 hours.
INSTANTIATE_TEST_SUITE_P(
    Examples, EvaluateTimeTextTest,
    testing::Values(
        TimeCase{"PlainNumber", "2", 2, 2, "2 ", "", 2},
        TimeCase{"DecimalComma", "2,5", 2.5, 2.5, "2,5 ", "", 2.5},
        TimeCase{"DecimalPoint", "2.5", 2.5, 2.5, "2.5 ", "", 2.5},
        TimeCase{"Sum", "2+1.5", 3.5, 3.5, "2 + 1.5 ", "", 3.5},
        TimeCase{"ClockRange", "8:00-12:00", 4, 4, "8:00 - 12:00 ", "", 4},
        TimeCase{"RangeWithTo", "9:15 to 11:45", 2.5, 2.5, "9:15 - 11:45 ", "", 2.5},
        TimeCase{"TwoRangesOneAfterTheOther", "8:00-12:00 13:00-17:00", 8, 8, "8:00 - 12:00 13:00 - 17:00 ", "",
                 4},
        TimeCase{"RangePlusHour", "8:00-12:00 + 1", 5, 5, "8:00 - 12:00 + 1 ", "", 4},
        TimeCase{"RangeOverMidnightRefused", "12:00-8:00", 0, 0, "12:00 - 8:00 ", "", 0},
        TimeCase{"LeadingMinusRefused", "-2", 0, 0, "", "- 2", 0},
        TimeCase{"UnitWordIgnored", "2 h", 2, 2, "2 ", "h", 2},
        TimeCase{"ClampedAt999", "1000", 999, 1000, "1000 ", "", 1000},
        TimeCase{"Empty", "", 0, 0, "", "", 0},
        TimeCase{"BlanksOnly", "   ", 0, 0, "", "", 0},
        TimeCase{"TrailingPlusUsed", "5 +", 5, 5, "5 + ", "", 5},
        TimeCase{"TrailingMinusIgnored", "5 -", 5, 5, "5 ", "-", 5},
        TimeCase{"MinusWordGivesZero", "5 - x", 0, 0, "5 - ", "x", 0},
        TimeCase{"PlusWordKeepsLeft", "5 + x", 5, 5, "5 + ", "x", 5},
        TimeCase{"NumberAfterNumberStops", "2 3", 2, 2, "2 ", "3", 2},
        TimeCase{"TrailingValueAfterTermDropped", "5 - 2 3", 3, 3, "5 - 2 3 ", "", 3},
        TimeCase{"SumThenDifferenceGroupsRight", "2 + 3 - 1", 4, 4, "2 + 3 - 1 ", "", 4},
        TimeCase{"DifferenceThenSumContinues", "2 - 1 + 3", 4, 4, "2 - 1 + 3 ", "", 1},
        TimeCase{"TimeMinusNumber", "9:30-1", 8.5, 8.5, "9:30 - 1 ", "", 8.5},
        TimeCase{"SecondsInClockTime", "8:00:00-8:30:36", 0.51, 0.51, "8:00:00 - 8:30:36 ", "", 0.51},
        TimeCase{"HoursNotBelow24AreNoTime", "24:00-25:00", 0, 0, "", "24:00 - 25:00", 0},
        TimeCase{"TomorrowBecomesLeadingMinus", "tomorrow", 0, 0, "", "- morrow", 0},
        TimeCase{"CapitalTomorrowUnknown", "Tomorrow", 0, 0, "", "Tomorrow", 0}),
    [](const testing::TestParamInfo<TimeCase>& info) { return info.param.name; });

// A number beyond a billion hours is an unknown word, so no sum or difference can overflow into
// infinity or not-a-number, in the raw value either.
INSTANTIATE_TEST_SUITE_P(
    UnschedulableNumbers, EvaluateTimeTextTest,
    testing::Values(
        TimeCase{"LargestNumberRead", "1e9", 999, 1e9, "1e9 ", "", 1e9},
        TimeCase{"BeyondABillionHours", "1e10", 0, 0, "", "1e10", 0},
        TimeCase{"OverflowingSum", "1e308+1e308", 0, 0, "", "1e308 + 1e308", 0},
        TimeCase{"HugeRightOperand", "2+1e308", 2, 2, "2 + ", "1e308", 2},
        TimeCase{"InfinityMinusInfinity", "1e308+1e308-1-1e308+1e308", 0, 0, "",
                 "1e308 + 1e308 - 1 - 1e308 + 1e308", 0}),
    [](const testing::TestParamInfo<TimeCase>& info) { return info.param.name; });

struct LocaleCase {
  const char* name;
  const char* decimalSeparator;
  const char* longTimeFormat;
  const char* text;
  double hours;
};

class TimeTextLocaleTest : public testing::TestWithParam<LocaleCase> {
 protected:
  // The settings outlive a test, so without this reset a later test would read its texts in the
  // last case's locale. TearDown also runs when an expectation has failed.
  void TearDown() override { ResetFormatSettings(); }
};

// Numbers take either decimal separator in every locale; clock times follow the locale's time
// separator, which is tried before the other decimal separator.
TEST_P(TimeTextLocaleTest, ReadsNumbersAndClockTimesOfTheLocale) {
  const LocaleCase& c = GetParam();
  FormatSettings settings;
  settings.decimalSeparator = c.decimalSeparator;
  settings.longTimeFormat = c.longTimeFormat;
  // EvaluateTimeText takes no settings as an argument, so they must be installed before the call.
  SetFormatSettings(settings);
  std::string used, ignored;
  double raw = 0;
  EXPECT_DOUBLE_EQ(EvaluateTimeText(c.text, used, ignored, raw), c.hours);
}

// With "." as time separator "8.30" is half past eight, 8.5 hours, and not the number 8.3. The
// mixed rows add a number to a range: 1.5 + (12.5 - 8) = 6.
INSTANTIATE_TEST_SUITE_P(
    Locales, TimeTextLocaleTest,
    testing::Values(LocaleCase{"CommaLocaleReadsComma", ",", "HH:mm:ss", "2,5", 2.5},
                    LocaleCase{"CommaLocaleReadsPoint", ",", "HH:mm:ss", "2.5", 2.5},
                    LocaleCase{"CommaLocaleRange", ",", "HH:mm:ss", "1,5 + 8:00 to 12:30", 6},
                    LocaleCase{"PeriodTimeSeparatorMakesClockTime", ",", "HH.mm.ss", "8.30", 8.5},
                    LocaleCase{"PeriodTimeSeparatorRange", ",", "H.mm", "1,5 + 8.00 to 12.30", 6},
                    LocaleCase{"TwelveHourFormatSeparator", ".", "h:mm:ss AP", "9:15-11:45", 2.5}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillon
