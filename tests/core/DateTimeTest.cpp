/*
 * Tests calendar functions on a day count held as a double, with 0 at 1899-12-30. Before that day
 * the whole part is negative while the fraction still counts forwards, so the tables return to
 * this boundary again and again. Many rows are written as ISO text, which At turns into values and
 * FormatIsoDateTime turns back, so the later suites rest on the conversions tested first. Text
 * hides differences below a millisecond, which is why several tests also compare the raw numbers.
 */
#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace quillon {
namespace {

// One millisecond as a fraction of a day. Checks allow a tenth of it: enough for rounding in a
// double, too little to confuse neighbouring milliseconds.
constexpr double kOneMs = 1.0 / 86'400'000;

// The date-time written as "YYYY-MM-DD[ HH:MM[:SS[.mmm]]]"; a typo in a table row fails the test.
TDateTime At(const std::string& text) {
  // Rows may leave out the time, the seconds or the fraction, and the parser takes what is missing
  // as zero.
  const auto value = ParseIsoDateTime(text);
  if (!value) {
    ADD_FAILURE() << "bad date-time in test table: " << text;
    // NaN compares equal to nothing, itself included, so checks on the value fail as well instead
    // of passing by chance.
    return std::numeric_limits<double>::quiet_NaN();
  }
  return *value;
}

// Names the rows of any table whose case type has a name member. GoogleTest needs these names
// unique within a suite and made of letters, digits and underscores.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// ---- Encoding, decoding and ISO text (the existing conversions) ----

struct EncodeCase {
  std::string name;
  // Test names in listings show the row name, not the row's bytes.
  friend void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }
  // A row may stop early: {1899, 12, 30} leaves out the time and is expected to encode to 0.0,
  // which is midnight.
  DateTimeFields fields;
  double expected;
  // Milliseconds appear in the text just when they are not zero, and then with three digits.
  std::string isoText;
};

// The empty fixture ties the case type to the suite; the rows are supplied by the instantiation
// below.
class EncodeDecodeTest : public ::testing::TestWithParam<EncodeCase> {};

// Follows a row round the whole circle: fields to number, number back to fields, number to text
// and text back to number. Checking the number against the table as well catches an encoder and
// decoder that agree with each other but are both wrong.
TEST_P(EncodeDecodeTest, EncodesDecodesAndWritesIsoText) {
  const EncodeCase& c = GetParam();
  const TDateTime value = EncodeDateTime(c.fields);
  EXPECT_NEAR(value, c.expected, kOneMs / 10);
  const DateTimeFields back = DecodeDateTime(value);
  EXPECT_EQ(back.year, c.fields.year);
  EXPECT_EQ(back.month, c.fields.month);
  EXPECT_EQ(back.day, c.fields.day);
  EXPECT_EQ(back.hour, c.fields.hour);
  EXPECT_EQ(back.minute, c.fields.minute);
  EXPECT_EQ(back.second, c.fields.second);
  EXPECT_EQ(back.millisecond, c.fields.millisecond);
  EXPECT_EQ(FormatIsoDateTime(value), c.isoText);
  const auto parsed = ParseIsoDateTime(c.isoText);
  // Stops here when the text is refused, because the next line reads the optional's value.
  ASSERT_TRUE(parsed.has_value());
  EXPECT_NEAR(*parsed, value, kOneMs / 10);
}

// Noon on the leap day is day 45351 plus 12/24, giving 45351.5. Six in the morning on the day
// before the epoch is whole part -1 with 6/24 written after it, giving -1.25 and not -0.75.
INSTANTIATE_TEST_SUITE_P(
    Table, EncodeDecodeTest,
    ::testing::Values(EncodeCase{"Epoch", {1899, 12, 30}, 0.0, "1899-12-30 00:00:00"},
                      EncodeCase{"FirstDayOf1900", {1900, 1, 1}, 2.0, "1900-01-01 00:00:00"},
                      EncodeCase{"LeapDayNoon", {2024, 2, 29, 12}, 45351.5, "2024-02-29 12:00:00"},
                      EncodeCase{"LastMillisecondOfYear",
                                 {2023, 12, 31, 23, 59, 59, 999},
                                 45291 + 86'399'999 * kOneMs,
                                 "2023-12-31 23:59:59.999"},
                      // Before the epoch the fraction counts forwards from the day's own start.
                      EncodeCase{"DayBeforeEpochAtSix", {1899, 12, 29, 6}, -1.25, "1899-12-29 06:00:00"},
                      EncodeCase{"TwoDaysBeforeEpochAtSixPm", {1899, 12, 28, 18}, -2.75, "1899-12-28 18:00:00"},
                      EncodeCase{"FirstDayOfYearOne", {1, 1, 1}, -693593.0, "0001-01-01 00:00:00"}),
    CaseName<EncodeCase>);

// The last two values are finite but do not fit a 64-bit integer, where a bare cast would be
// undefined behaviour; they must be refused like NaN and the infinities.
TEST(DateTimeTest, DecodeRefusesValuesThatAreNoDate) {
  for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e300, -1e19}) {
    EXPECT_THROW(DecodeDateTime(value), std::invalid_argument) << value;
  }
}

TEST(DateTimeTest, EncodeRefusesFieldsOutOfRange) {
  EXPECT_THROW(EncodeDate(2023, 2, 29), std::invalid_argument);
  EXPECT_THROW(EncodeDate(2024, 13, 1), std::invalid_argument);
  EXPECT_THROW(EncodeDate(2024, 4, 31), std::invalid_argument);
  EXPECT_THROW(EncodeDateTime({2024, 1, 1, 24}), std::invalid_argument);
  // The counterpart of the first refusal: day 29 is accepted here, so it is the year that decides.
  EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
}

struct ParseCase {
  std::string name;
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
  std::string text;
  std::string expected;  // FormatIsoDateTime of the result; empty when the text is refused
};

class ParseIsoTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseIsoTest, ReadsOrRefuses) {
  const ParseCase& c = GetParam();
  const auto value = ParseIsoDateTime(c.text);
  // An empty expectation marks a row whose text must be refused.
  if (c.expected.empty()) {
    // The message is evaluated when the check fails, which means a value is present, so reading it
    // there is valid.
    EXPECT_FALSE(value.has_value()) << FormatIsoDateTime(*value);
  } else {
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(FormatIsoDateTime(*value), c.expected);
  }
}

// A zone is checked for form and then dropped, without shifting the time: 13:45:10+02 stays
// 13:45:10. A fraction is read as decimal digits, so .25 is 250 ms. The sign rows have the right
// number of characters, and a number reader that accepts signs would let them through.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseIsoTest,
    ::testing::Values(ParseCase{"DateOnly", "2024-02-29", "2024-02-29 00:00:00"},
                      ParseCase{"WithT", "2024-02-29T13:45", "2024-02-29 13:45:00"},
                      ParseCase{"WithSecondsAndFraction", "2024-02-29 13:45:10.25", "2024-02-29 13:45:10.250"},
                      ParseCase{"ZoneOffsetIgnored", "2024-02-29 13:45:10+02", "2024-02-29 13:45:10"},
                      ParseCase{"ZuluIgnored", "2024-02-29T13:45:10Z", "2024-02-29 13:45:10"},
                      ParseCase{"NotALeapYear", "2023-02-29", ""}, ParseCase{"MonthThirteen", "2024-13-01", ""},
                      ParseCase{"HourTwentyFour", "2024-01-01 24:00", ""},
                      ParseCase{"ShortYear", "24-01-01", ""}, ParseCase{"TrailingGarbage", "2024-01-01x", ""},
                      ParseCase{"Empty", "", ""}, ParseCase{"PointWithoutDigits", "2024-01-01 10:00:00.", ""},
                      ParseCase{"ZoneWithMinutes", "2024-02-29T13:45:10+05:30", "2024-02-29 13:45:10"},
                      ParseCase{"ZoneAfterADate", "2024-02-29-0800", "2024-02-29 00:00:00"},
                      ParseCase{"GarbageAfterPlus", "2020-01-01+garbage", ""},
                      ParseCase{"GarbageAfterZulu", "2020-01-01T10:00Zulu", ""},
                      ParseCase{"ZoneHourOutOfRange", "2020-01-01T10:00+24", ""},
                      ParseCase{"SignInsideTheYear", "-123-01-01", ""}, ParseCase{"PlusYear", "+202-01-01", ""},
                      ParseCase{"SignedMonth", "2024--1-01", ""}),
    CaseName<ParseCase>);

// ---- Day and time of day ----

struct DateOfCase {
  std::string name;
  friend void PrintTo(const DateOfCase& c, std::ostream* os) { *os << c.name; }
  TDateTime value;
  // The day as a whole number of days, negative before the epoch.
  TDateTime date;
  // The fraction of the day elapsed since its midnight, from 0 up to but not including 1, on both
  // sides of the epoch.
  double timeOfDay;
};

class DateOfTest : public ::testing::TestWithParam<DateOfCase> {};

TEST_P(DateOfTest, SplitsDayAndTimeOfDay) {
  const DateOfCase& c = GetParam();
  EXPECT_EQ(DateOf(c.value), c.date);
  // The cast loses nothing, as the dates in the table are whole numbers.
  EXPECT_EQ(DayNumber(c.value), static_cast<int64_t>(c.date));
  EXPECT_NEAR(TimeOf(c.value), c.timeOfDay, kOneMs / 10);
  EXPECT_GE(TimeOf(c.value), 0.0);
  // The upper bound is strict: a time that rounds up to a full day has to move to the next date
  // with time 0.
  EXPECT_LT(TimeOf(c.value), 1.0);
}

// For -1.25 the day is -1 and the time 0.25. Rounding towards minus infinity would give -2 and
// 0.75 instead, which is the wrong day and the wrong time.
INSTANTIATE_TEST_SUITE_P(
    Table, DateOfTest,
    ::testing::Values(DateOfCase{"Epoch", 0.0, 0.0, 0.0},
                      DateOfCase{"NoonOfLeapDay", At("2024-02-29 12:00"), At("2024-02-29"), 0.5},
                      DateOfCase{"Midnight", At("2024-03-01"), At("2024-03-01"), 0.0},
                      DateOfCase{"LastMillisecond", At("2023-12-31 23:59:59.999"), At("2023-12-31"),
                                 86'399'999 * kOneMs},
                      // Rounded to the millisecond first, as DecodeDateTime does: already the next day.
                      DateOfCase{"LessThanHalfAMillisecondBeforeMidnight", At("2024-01-01") - 0.4 * kOneMs,
                                 At("2024-01-01"), 0.0},
                      DateOfCase{"DayBeforeEpochAtSix", -1.25, -1.0, 0.25},
                      DateOfCase{"TwoDaysBeforeEpochMidnight", -2.0, -2.0, 0.0},
                      // -0.5 has the whole part 0: noon of the epoch day, as DecodeDateTime reads it.
                      DateOfCase{"MinusHalfIsNoonOfEpochDay", -0.5, 0.0, 0.5}),
    CaseName<DateOfCase>);

// ---- Adding days, months and milliseconds ----

struct IncCase {
  std::string name;
  friend void PrintTo(const IncCase& c, std::ostream* os) { *os << c.name; }
  std::string start;
  // Days, months or milliseconds, depending on which of the three suites below uses the row.
  int64_t amount;
  std::string expected;
};

class IncDayTest : public ::testing::TestWithParam<IncCase> {};

TEST_P(IncDayTest, KeepsTheTimeOfDay) {
  const IncCase& c = GetParam();
  const TDateTime result = IncDay(At(c.start), c.amount);
  EXPECT_EQ(FormatIsoDateTime(result), c.expected);
  EXPECT_NEAR(result, At(c.expected), kOneMs / 10);
  // Day steps can be undone exactly, so the opposite amount must lead back to the start. The month
  // suite has no such check because clamping loses the original day.
  EXPECT_NEAR(IncDay(result, -c.amount), At(c.start), kOneMs / 10);
}

// Going back a day from 1899-12-30 06:00 turns 0.25 into -1.25. Plain subtraction would give
// -0.75, which reads as 18:00 on the epoch day. The century row is 100 * 365 days plus 24 leap
// days, 36524, since 1900 has no leap day.
INSTANTIATE_TEST_SUITE_P(
    Table, IncDayTest,
    ::testing::Values(IncCase{"IntoLeapDay", "2024-02-28 10:30", 1, "2024-02-29 10:30:00"},
                      IncCase{"OverLeapDay", "2024-02-28 10:30", 2, "2024-03-01 10:30:00"},
                      IncCase{"CommonYearFebruaryEnd", "2023-02-28 10:30", 1, "2023-03-01 10:30:00"},
                      IncCase{"YearEnd", "2023-12-31 23:59:59.999", 1, "2024-01-01 23:59:59.999"},
                      IncCase{"Zero", "2024-05-05 05:05", 0, "2024-05-05 05:05:00"},
                      IncCase{"BackwardsOverEpoch", "1899-12-30 06:00", -1, "1899-12-29 06:00:00"},
                      IncCase{"ForwardsOverEpoch", "1899-12-28 18:00", 3, "1899-12-31 18:00:00"},
                      IncCase{"Century", "1900-01-01", 36524, "2000-01-01 00:00:00"}),
    CaseName<IncCase>);

TEST(DateTimeTest, IncDayBeforeEpochKeepsTheEncodedFraction) {
  EXPECT_DOUBLE_EQ(IncDay(0.25, -1), -1.25);
  EXPECT_DOUBLE_EQ(IncDay(-1.25, 1), 0.25);
  // Day -1 plus 3 is day 2, and the time 0.25 is put back after it. Adding 3 to the encoded number
  // would give 1.75, twelve hours too late.
  EXPECT_DOUBLE_EQ(IncDay(-1.25, 3), 2.25);
}

class IncMonthTest : public ::testing::TestWithParam<IncCase> {};

// The day of the month is kept where the target month has it and otherwise becomes that month's
// last day; the time of day is unchanged either way.
TEST_P(IncMonthTest, ClampsToTheEndOfTheMonth) {
  const IncCase& c = GetParam();
  // The shared case type stores 64 bits, so month amounts in the table must fit an int.
  const TDateTime result = IncMonth(At(c.start), static_cast<int>(c.amount));
  EXPECT_EQ(FormatIsoDateTime(result), c.expected);
  EXPECT_NEAR(result, At(c.expected), kOneMs / 10);
}

// From 2024-03-31, 24 months back is March 2022 and one more is February 2022, where day 31
// becomes 28. Clamping applies once, to the final month: 2023-12-31 plus two months passes through
// January and lands on 2024-02-29.
INSTANTIATE_TEST_SUITE_P(
    Table, IncMonthTest,
    ::testing::Values(IncCase{"EndOfJanuaryIntoLeapFebruary", "2024-01-31 08:15", 1, "2024-02-29 08:15:00"},
                      IncCase{"EndOfJanuaryIntoCommonFebruary", "2023-01-31", 1, "2023-02-28 00:00:00"},
                      IncCase{"CenturyIsNotLeap", "1900-01-31", 1, "1900-02-28 00:00:00"},
                      IncCase{"FourHundredthYearIsLeap", "2000-01-31", 1, "2000-02-29 00:00:00"},
                      IncCase{"ThirtyFirstIntoThirtyDayMonth", "2024-05-31", 1, "2024-06-30 00:00:00"},
                      IncCase{"BackwardsClamped", "2024-03-31 23:59:59.999", -1, "2024-02-29 23:59:59.999"},
                      IncCase{"IntoPreviousYear", "2024-01-15", -1, "2023-12-15 00:00:00"},
                      IncCase{"IntoNextYear", "2023-12-31", 2, "2024-02-29 00:00:00"},
                      IncCase{"LeapDayPlusAYear", "2024-02-29", 12, "2025-02-28 00:00:00"},
                      IncCase{"MinusTwentyFive", "2024-03-31 12:00", -25, "2022-02-28 12:00:00"},
                      IncCase{"Zero", "2024-03-31 12:00", 0, "2024-03-31 12:00:00"},
                      IncCase{"BeforeEpoch", "1899-12-31 06:00", -1, "1899-11-30 06:00:00"},
                      IncCase{"FromBeforeEpochToAfter", "1899-12-29 06:00", 1, "1900-01-29 06:00:00"}),
    CaseName<IncCase>);

class IncMillisecondsTest : public ::testing::TestWithParam<IncCase> {};

// Moves by elapsed time, so the amount has to be applied to a continuous scale and not to the
// encoded number, whose fraction changes direction relative to its sign at the epoch.
TEST_P(IncMillisecondsTest, MovesOnOneTimeLine) {
  const IncCase& c = GetParam();
  EXPECT_EQ(FormatIsoDateTime(IncMilliseconds(At(c.start), c.amount)), c.expected);
}

// Two hours are 7'200'000 ms. Taking them from 01:00 on the epoch day leads to 23:00 the day
// before, so the encoded value goes from about 0.0417 to about -1.9583 although just two hours
// pass.
INSTANTIATE_TEST_SUITE_P(
    Table, IncMillisecondsTest,
    ::testing::Values(IncCase{"OverMidnight", "2023-12-31 23:59:59.999", 1, "2024-01-01 00:00:00"},
                      IncCase{"BackOverMidnight", "2024-01-01", -1, "2023-12-31 23:59:59.999"},
                      IncCase{"BackOverEpoch", "1899-12-30 01:00", -7'200'000, "1899-12-29 23:00:00"},
                      IncCase{"ForwardOverEpoch", "1899-12-29 23:00", 7'200'000, "1899-12-30 01:00:00"}),
    CaseName<IncCase>);

// ---- Weeks ----

struct WeekCase {
  std::string name;
  friend void PrintTo(const WeekCase& c, std::ostream* os) { *os << c.name; }
  std::string date;
  Weekday firstDayOfWeek;
  // Monday is 1 and Sunday is 7, whatever day the week is set to start on.
  int isoWeekday;
  // The position within the chosen week, from 1 for its first day to 7 for its last.
  int dayOfWeek;
  std::string start;
  // The last millisecond of the seventh day, so the bounds include both ends.
  std::string end;
};

class WeekTest : public ::testing::TestWithParam<WeekCase> {};

TEST_P(WeekTest, FindsTheWeekdayAndTheWeekBounds) {
  const WeekCase& c = GetParam();
  const TDateTime value = At(c.date);
  EXPECT_EQ(IsoWeekday(value), c.isoWeekday);
  EXPECT_EQ(DayOfWeek(value, c.firstDayOfWeek), c.dayOfWeek);
  EXPECT_EQ(FormatIsoDateTime(StartOfWeek(value, c.firstDayOfWeek)), c.start);
  // A start that equals its own date part exactly carries no stray time of day, which the text
  // comparison could round away.
  EXPECT_EQ(StartOfWeek(value, c.firstDayOfWeek), DateOf(StartOfWeek(value, c.firstDayOfWeek)));
  EXPECT_EQ(FormatIsoDateTime(EndOfWeek(value, c.firstDayOfWeek)), c.end);
}

// Saturday 2024-01-06 has ISO number 6, but in a week from Sunday it is in position 7, so the
// start lies six days back, on 2023-12-31. The row around the epoch begins on day -6 and ends late
// on day 0.
INSTANTIATE_TEST_SUITE_P(
    Table, WeekTest,
    ::testing::Values(
        WeekCase{"MondayInMondayWeek", "2024-01-01 09:00", Weekday::Monday, 1, 1, "2024-01-01 00:00:00",
                 "2024-01-07 23:59:59.999"},
        WeekCase{"SundayEndsMondayWeek", "2024-01-07 23:00", Weekday::Monday, 7, 7, "2024-01-01 00:00:00",
                 "2024-01-07 23:59:59.999"},
        WeekCase{"SundayStartsSundayWeek", "2024-01-07", Weekday::Sunday, 7, 1, "2024-01-07 00:00:00",
                 "2024-01-13 23:59:59.999"},
        WeekCase{"SaturdayEndsSundayWeekAcrossYearEnd", "2024-01-06", Weekday::Sunday, 6, 7, "2023-12-31 00:00:00",
                 "2024-01-06 23:59:59.999"},
        WeekCase{"LeapDayWeekRunsIntoMarch", "2024-02-29 14:00", Weekday::Monday, 4, 4, "2024-02-26 00:00:00",
                 "2024-03-03 23:59:59.999"},
        WeekCase{"WednesdayAsFirstDay", "2024-02-28", Weekday::Wednesday, 3, 1, "2024-02-28 00:00:00",
                 "2024-03-05 23:59:59.999"},
        WeekCase{"EpochIsSaturday", "1899-12-30", Weekday::Monday, 6, 6, "1899-12-25 00:00:00",
                 "1899-12-31 23:59:59.999"},
        WeekCase{"SundayBeforeEpoch", "1899-12-24 18:00", Weekday::Monday, 7, 7, "1899-12-18 00:00:00",
                 "1899-12-24 23:59:59.999"},
        WeekCase{"WeekStraddlingEpoch", "1899-12-29 06:00", Weekday::Sunday, 5, 6, "1899-12-24 00:00:00",
                 "1899-12-30 23:59:59.999"}),
    CaseName<WeekCase>);

// Every day over two years around the epoch: weekdays cycle without a jump and each day lies in its week.
TEST(DateTimeTest, WeekdaysCycleWithoutAJumpAcrossTheEpoch) {
  const int64_t first = DayNumber(At("1899-01-01"));
  const int64_t last = DayNumber(At("1901-01-01"));
  // Starts from the day before the range, so that the first pass already has a predecessor to
  // compare with.
  int previous = IsoWeekday(static_cast<double>(first - 1));
  for (int64_t day = first; day <= last; ++day) {
    // Half a day has to be added away from zero: noon of day -1 is -1.5, whereas -1 + 0.5 = -0.5
    // would read as noon of the epoch day.
    const TDateTime noon = day >= 0 ? day + 0.5 : day - 0.5;
    const int weekday = IsoWeekday(noon);
    // The successor of a weekday in the range 1 to 7: 3 gives 4, and 7 wraps round to 1.
    // Assertions end the test at the first bad day instead of reporting hundreds.
    ASSERT_EQ(weekday, previous % 7 + 1) << FormatIsoDate(noon);
    ASSERT_EQ(DayOfWeek(noon, Weekday::Monday), weekday);
    // The start must be a Sunday, no later than the day itself and less than seven days before it;
    // together these leave a single possible date.
    const int64_t start = DayNumber(StartOfWeek(noon, Weekday::Sunday));
    ASSERT_LE(start, day) << FormatIsoDate(noon);
    ASSERT_GT(start + 7, day) << FormatIsoDate(noon);
    ASSERT_EQ(IsoWeekday(static_cast<double>(start)), 7) << FormatIsoDate(noon);
    previous = weekday;
  }
}

struct IsoWeekCase {
  std::string name;
  friend void PrintTo(const IsoWeekCase& c, std::ostream* os) { *os << c.name; }
  std::string date;
  // The year the week is counted in, which near New Year can differ from the calendar year of the
  // date.
  IsoWeek expected;
};

class IsoWeekTest : public ::testing::TestWithParam<IsoWeekCase> {};

TEST_P(IsoWeekTest, NumbersTheWeek) {
  const IsoWeekCase& c = GetParam();
  const IsoWeek week = IsoWeekOf(At(c.date));
  EXPECT_EQ(week.year, c.expected.year);
  EXPECT_EQ(week.week, c.expected.week);
}

// An ISO week belongs to the year that holds its Thursday. For Sunday 2021-01-03 that is
// 2020-12-31, hence week 53 of 2020; for Monday 2024-12-30 it is 2025-01-02, hence week 1 of 2025.
INSTANTIATE_TEST_SUITE_P(Table, IsoWeekTest,
                         ::testing::Values(IsoWeekCase{"SundayBelongsToPreviousYear", "2021-01-03", {2020, 53}},
                                           IsoWeekCase{"FirstMonday", "2021-01-04", {2021, 1}},
                                           IsoWeekCase{"DecemberInNextYearsWeekOne", "2024-12-30", {2025, 1}},
                                           IsoWeekCase{"ThursdayFirstOfJanuary", "2026-01-01", {2026, 1}},
                                           IsoWeekCase{"FridayFirstOfJanuary", "2027-01-01", {2026, 53}},
                                           IsoWeekCase{"LeapDay", "2024-02-29 23:00", {2024, 9}},
                                           IsoWeekCase{"Epoch", "1899-12-30", {1899, 52}},
                                           IsoWeekCase{"FirstMondayOf1900", "1900-01-01", {1900, 1}}),
                         CaseName<IsoWeekCase>);

// ---- Months ----

struct MonthCase {
  std::string name;
  friend void PrintTo(const MonthCase& c, std::ostream* os) { *os << c.name; }
  std::string date;
  std::string start;
  // The last millisecond of the month's last day, not midnight of the next month.
  std::string end;
};

class MonthTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(MonthTest, FindsTheMonthBounds) {
  const MonthCase& c = GetParam();
  EXPECT_EQ(FormatIsoDateTime(StartOfMonth(At(c.date))), c.start);
  EXPECT_EQ(FormatIsoDateTime(EndOfMonth(At(c.date))), c.end);
}

// The epoch month has days on both sides of zero: it starts at -29 and ends just short of 2, the
// value of 1900-01-01.
INSTANTIATE_TEST_SUITE_P(
    Table, MonthTest,
    ::testing::Values(MonthCase{"LeapFebruary", "2024-02-10 09:00", "2024-02-01 00:00:00", "2024-02-29 23:59:59.999"},
                      MonthCase{"CommonFebruaryLastDay", "2023-02-28", "2023-02-01 00:00:00",
                                "2023-02-28 23:59:59.999"},
                      MonthCase{"CenturyFebruary", "1900-02-15", "1900-02-01 00:00:00", "1900-02-28 23:59:59.999"},
                      MonthCase{"LastMillisecondOfYear", "2023-12-31 23:59:59.999", "2023-12-01 00:00:00",
                                "2023-12-31 23:59:59.999"},
                      MonthCase{"FirstDayOfThirtyDayMonth", "2024-04-01", "2024-04-01 00:00:00",
                                "2024-04-30 23:59:59.999"},
                      MonthCase{"EpochMonth", "1899-12-29 06:00", "1899-12-01 00:00:00", "1899-12-31 23:59:59.999"}),
    CaseName<MonthCase>);

struct DaysInMonthCase {
  std::string name;
  friend void PrintTo(const DaysInMonthCase& c, std::ostream* os) { *os << c.name; }
  int year;
  int month;
  int days;
};

class DaysInMonthTest : public ::testing::TestWithParam<DaysInMonthCase> {};

TEST_P(DaysInMonthTest, CountsTheDays) {
  const DaysInMonthCase& c = GetParam();
  EXPECT_EQ(DaysInMonth(c.year, c.month), c.days);
  // February is the month whose length depends on the year, so its rows also check that IsLeapYear
  // agrees with the day count.
  if (c.month == 2) {
    EXPECT_EQ(IsLeapYear(c.year), c.days == 29);
  }
}

// 1900 divides by 100 but not by 400 and is a common year; 2000 divides by 400 and is a leap year.
INSTANTIATE_TEST_SUITE_P(Table, DaysInMonthTest,
                         ::testing::Values(DaysInMonthCase{"LeapFebruary", 2024, 2, 29},
                                           DaysInMonthCase{"CommonFebruary", 2023, 2, 28},
                                           DaysInMonthCase{"CenturyFebruary", 1900, 2, 28},
                                           DaysInMonthCase{"FourHundredthFebruary", 2000, 2, 29},
                                           DaysInMonthCase{"April", 2023, 4, 30},
                                           DaysInMonthCase{"December", 2023, 12, 31},
                                           DaysInMonthCase{"January", 1, 1, 31}),
                         CaseName<DaysInMonthCase>);

// ---- Days between ----

struct DaysBetweenCase {
  std::string name;
  friend void PrintTo(const DaysBetweenCase& c, std::ostream* os) { *os << c.name; }
  std::string a;
  std::string b;
  // Full 24-hour periods between the two instants, without a sign.
  int64_t days;
};

class DaysBetweenTest : public ::testing::TestWithParam<DaysBetweenCase> {};

// Swapping the arguments must not change the result, so callers cannot learn from it which instant
// comes first.
TEST_P(DaysBetweenTest, CountsWholeDaysInEitherOrder) {
  const DaysBetweenCase& c = GetParam();
  EXPECT_EQ(DaysBetween(At(c.a), At(c.b)), c.days);
  EXPECT_EQ(DaysBetween(At(c.b), At(c.a)), c.days);
}

// Elapsed time counts, not midnights passed: from noon on 28 February 2024 to a millisecond before
// noon on 1 March there are two midnights but one full day. The last row runs from day -2 to day
// 2, which makes 4.
INSTANTIATE_TEST_SUITE_P(
    Table, DaysBetweenTest,
    ::testing::Values(
        DaysBetweenCase{"SameInstant", "2024-02-29 12:00", "2024-02-29 12:00", 0},
        DaysBetweenCase{"OneMillisecondShortOfTwoDays", "2024-02-28 12:00", "2024-03-01 11:59:59.999", 1},
        DaysBetweenCase{"TwoDaysOverLeapDay", "2024-02-28 12:00", "2024-03-01 12:00", 2},
        DaysBetweenCase{"LeapYear", "2024-01-01", "2025-01-01", 366},
        DaysBetweenCase{"CommonYear", "2023-01-01", "2024-01-01", 365},
        // -1.75 and 0.25 lie twelve hours apart, not two days.
        DaysBetweenCase{"TwelveHoursAcrossEpoch", "1899-12-29 18:00", "1899-12-30 06:00", 0},
        DaysBetweenCase{"AcrossEpoch", "1899-12-28", "1900-01-01", 4}),
    CaseName<DaysBetweenCase>);

}  // namespace
}  // namespace quillon
