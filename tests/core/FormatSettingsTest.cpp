/*
 * Checks how floating-point numbers, integers and date-times are written as text under a record of
 * separators, patterns and day names. Two tables drive parameterized tests: a row holds the input
 * and the exact text expected, and its name becomes part of the test name. Those tests and the
 * integer test pass the settings in, so they don't depend on what is installed for the process.
 * The last fixture uses the calls without a settings argument, which read the process-wide record,
 * and resets that record after each test so an installed one can't leak into the next.
 */
#include "core/FormatSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "support/SessionLocale.h"

namespace quillon {
namespace {

// Takes the parsed value without checking for failure, so the text must be a valid ISO date. The
// callers pass a date alone or one with minutes, seconds or milliseconds.
TDateTime FormatAt(const char* text) { return ParseIsoDateTime(text).value(); }

// A Swedish-style record: decimal comma, no-break space between thousands, day-first dates.
FormatSettings SwedishSettings() {
  // Fields not assigned below keep the values of a default-constructed record.
  FormatSettings settings;
  settings.decimalSeparator = ",";
  // In UTF-8 the no-break space takes two bytes, so a separator must be handled as a string and
  // not as a single char.
  settings.thousandSeparator = "\u00a0";
  settings.shortDateFormat = "yyyy-MM-dd";
  settings.longTimeFormat = "HH:mm:ss";
  // The list starts on Monday: index 0 is mån and index 6 is sön.
  settings.shortDayNames = {"mån", "tis", "ons", "tors", "fre", "lör", "sön"};
  return settings;
}

// Works for a row type with a name member. GoogleTest wants names that are unique within the suite
// and made of letters, digits and underscores, so the row names must keep to that.
template <typename Case>
std::string FormatCaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// Rows are filled by position, so a field moved or added here means changing the whole table
// below.
struct FloatCase {
  std::string name;
  // Test names in listings show the row name, not the row's bytes.
  friend void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.name; }
  double value;
  // May be negative, which acts as zero: 12.7 with -3 is expected as 13.
  int decimals;
  DigitGrouping grouping;
  // True formats with SwedishSettings(), false with the default record.
  bool swedish;
  std::string expected;
};

class FormatFloatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FormatFloatTest, WritesTheNumberWithTheSettings) {
  const FloatCase& c = GetParam();
  const FormatSettings settings = c.swedish ? SwedishSettings() : DefaultFormatSettings();
  EXPECT_EQ(FormatFloat(c.value, c.decimals, c.grouping, settings), c.expected);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, FormatFloatTest,
    ::testing::Values(FloatCase{"TwoDecimals", 1234.5, 2, DigitGrouping::None, false, "1234.50"},
                      FloatCase{"Grouped", 1234567.891, 2, DigitGrouping::Thousands, false, "1,234,567.89"},
                      FloatCase{"NegativeGrouped", -1234567.891, 2, DigitGrouping::Thousands, false, "-1,234,567.89"},
                      FloatCase{"ThreeDigitsHaveNoSeparator", 999, 0, DigitGrouping::Thousands, false, "999"},
                      FloatCase{"FourDigits", 1000, 0, DigitGrouping::Thousands, false, "1,000"},
                      FloatCase{"NoDecimalsNoSeparator", 12.7, 0, DigitGrouping::None, false, "13"},
                      FloatCase{"NegativeDecimalsMeanNone", 12.7, -3, DigitGrouping::None, false, "13"},
                      FloatCase{"ExactHalfToEven", 2.5, 0, DigitGrouping::None, false, "2"},
                      FloatCase{"ExactHalfToEvenUp", 3.5, 0, DigitGrouping::None, false, "4"},
                      FloatCase{"NegativeRoundingToZeroHasNoSign", -0.001, 2, DigitGrouping::None, false, "0.00"},
                      FloatCase{"NegativeZero", -0.0, 1, DigitGrouping::None, false, "0.0"},
                      FloatCase{"SmallNegativeKeepsSign", -0.006, 2, DigitGrouping::None, false, "-0.01"},
                      FloatCase{"SwedishSeparators", 1234567.5, 1, DigitGrouping::Thousands, true,
                                "1\u00a0234\u00a0567,5"},
                      FloatCase{"SwedishUngrouped", -0.25, 2, DigitGrouping::None, true, "-0,25"},
                      FloatCase{"SwedishGroupedWithDecimals", 1234.5, 2, DigitGrouping::Thousands, true,
                                "1\u00a0234,50"},
                      FloatCase{"NaN", std::numeric_limits<double>::quiet_NaN(), 2, DigitGrouping::None, false, "NaN"},
                      FloatCase{"Infinity", kInf, 2, DigitGrouping::None, false, "Inf"},
                      FloatCase{"NegativeInfinity", -kInf, 2, DigitGrouping::None, false, "-Inf"}),
    FormatCaseName<FloatCase>);

TEST(FormatIntegerTest, GroupsEveryMagnitude) {
  const FormatSettings& settings = DefaultFormatSettings();
  EXPECT_EQ(FormatInteger(0, DigitGrouping::Thousands, settings), "0");
  // The minus sign doesn't count as a digit: -999 gets no separator, -1000 gets one.
  EXPECT_EQ(FormatInteger(-999, DigitGrouping::Thousands, settings), "-999");
  EXPECT_EQ(FormatInteger(-1000, DigitGrouping::Thousands, settings), "-1,000");
  // The magnitude 9223372036854775808 doesn't fit in int64_t, so code that negates the value
  // before writing its digits would overflow here.
  EXPECT_EQ(FormatInteger(std::numeric_limits<int64_t>::min(), DigitGrouping::Thousands, settings),
            "-9,223,372,036,854,775,808");
  EXPECT_EQ(FormatInteger(std::numeric_limits<int64_t>::max(), DigitGrouping::None, settings), "9223372036854775807");
}

struct PatternCase {
  std::string name;
  friend void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }
  std::string pattern;
  // Kept as ISO text and parsed by FormatAt inside the test body.
  std::string value;
  std::string expected;
};

class FormatDateTimeTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FormatDateTimeTest, WritesThePattern) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(FormatDateTime(c.pattern, FormatAt(c.value.c_str()), DefaultFormatSettings()), c.expected);
}

// Lower-case h counts to twelve only when the pattern has an AM/PM field: 00:05 gives 12:05 AM,
// but h:m:s at 13:07:09 gives 13:7:9. A single z drops trailing zeros, so 50 ms is 05 after the
// point. Two quotes inside a quoted part write one apostrophe. The t field writes nothing, yet the
// space before it stays.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatDateTimeTest,
    ::testing::Values(
        PatternCase{"IsoDate", "yyyy-MM-dd", "2024-02-29 13:07", "2024-02-29"},
        PatternCase{"ShortNumbers", "d.M.yy", "2024-03-05", "5.3.24"},
        PatternCase{"LongNames", "dddd d MMMM yyyy", "2024-02-29", "Thursday 29 February 2024"},
        PatternCase{"ShortNames", "ddd dd MMM", "2024-02-29", "Thu 29 Feb"},
        PatternCase{"SundayName", "ddd", "2024-03-03", "Sun"},
        PatternCase{"TwelveHourMidnight", "h:mm AP", "2024-02-29 00:05", "12:05 AM"},
        PatternCase{"TwelveHourNoon", "h:mm AP", "2024-02-29 12:00", "12:00 PM"},
        PatternCase{"TwelveHourAfternoonLowerCase", "hh:mm:ss ap", "2024-02-29 13:07:09", "01:07:09 pm"},
        PatternCase{"CapitalHStaysTwentyFourHour", "HH:mm A", "2024-02-29 13:07", "13:07 PM"},
        PatternCase{"TwentyFourHourWithoutAmPm", "h:m:s", "2024-02-29 13:07:09", "13:7:9"},
        PatternCase{"Milliseconds", "ss.zzz", "2024-02-29 13:07:09.050", "09.050"},
        PatternCase{"MillisecondsWithoutTrailingZeros", "s.z", "2024-02-29 13:07:09.050", "9.05"},
        PatternCase{"QuotedLiteral", "'week' d 'o''clock'", "2024-02-29", "week 29 o'clock"},
        PatternCase{"LiteralLettersAreNotFields", "'d' d", "2024-02-29", "d 29"},
        PatternCase{"TimeZoneWritesNothing", "HH:mm t", "2024-02-29 13:07", "13:07 "},
        PatternCase{"YearBeforeThousand", "yyyy/yy", "0999-01-01", "0999/99"},
        PatternCase{"BeforeEpoch", "yyyy-MM-dd HH:mm", "1899-12-29 06:00", "1899-12-29 06:00"}),
    FormatCaseName<PatternCase>);

class FormatSettingsProcessTest : public ::testing::Test {
 protected:
  // Runs even after a failed assertion, so the defaults come back either way.
  void TearDown() override { ResetFormatSettings(); }
};

TEST_F(FormatSettingsProcessTest, DefaultsAreEnglishIso) {
  const TDateTime value = FormatAt("2024-02-29 13:07:09");
  EXPECT_EQ(FormatDate(value), "2024-02-29");
  EXPECT_EQ(FormatTime(value), "13:07:09");
  EXPECT_EQ(FormatFloat(1234.5, 1, DigitGrouping::Thousands), "1,234.5");
  EXPECT_EQ(GetFormatSettings()->firstDayOfWeek, Weekday::Monday);
}

TEST_F(FormatSettingsProcessTest, InstalledSettingsApplyAndReadersKeepTheirSnapshot) {
  const auto before = GetFormatSettings();
  FormatSettings settings = SwedishSettings();
  settings.shortDateFormat = "dd/MM/yyyy";
  // With the AP field 13:07 becomes 1.07, and the marker is taken from pmText, giving "1.07 em".
  settings.longTimeFormat = "h.mm AP";
  settings.pmText = "em";
  SetFormatSettings(settings);

  const TDateTime value = FormatAt("2024-02-29 13:07:09");
  EXPECT_EQ(FormatDate(value), "29/02/2024");
  EXPECT_EQ(FormatTime(value), "1.07 em");
  EXPECT_EQ(FormatFloat(0.5, 2), "0,50");
  // Without a grouping argument FormatInteger groups: 12345 is written as 12, a no-break space,
  // then 345.
  EXPECT_EQ(FormatInteger(12345), "12\u00a0345");
  // A reader that fetched the settings before the change must go on seeing the old record, here
  // the decimal point and not the comma.
  EXPECT_EQ(before->decimalSeparator, ".");

  ResetFormatSettings();
  EXPECT_EQ(FormatDate(value), "2024-02-29");
}

}  // namespace
}  // namespace quillon
