/*
 * Checks the conversions between configuration text and values: text to 64-bit integer, double and
 * boolean, and double back to text. Tables of rows feed one text at a time through a converter, so
 * a new case is a new row, not a new test body. Rows that must succeed compare the value, while
 * rows that must fail compare the exact exception text. The float writer and reader are also
 * tested as a pair, because written text has to be accepted again on reading.
 */
#include "core/config/ConfigTextConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace quillon {
namespace {

// The name becomes part of the generated test name, so it must be unique within its list and hold
// only letters, digits and underscores.
struct IntCase {
  const char* name;
  const char* text;
  int64_t expected;
};

class ConfigTextToInt64Test : public ::testing::TestWithParam<IntCase> {};

TEST_P(ConfigTextToInt64Test, ReadsTheValue) {
  EXPECT_EQ(ConfigTextToInt64(GetParam().text), GetParam().expected);
}

// Both "$" and "0x" introduce hex digits. Leading zeros do not count towards the width, so the
// nine digits of "$00FFFFFFF" still give 0x0FFFFFFF. Sixteen digits fill all 64 bits and are taken
// as two's complement, hence -1, while 4278190080 stays positive because the result is wider than
// 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigTextToInt64Test,
    ::testing::Values(IntCase{"Decimal", "50", 50}, IntCase{"Negative", "-25", -25}, IntCase{"Plus", "+7", 7},
                      IntCase{"LeadingBlanks", "  12", 12},
                      IntCase{"HexMixedCase", "$A08cb884", 0xA08CB884},
                      IntCase{"UnsignedDecimalColour", "4278190080", 0xFF000000},
                      IntCase{"NineHexDigitsWithLeadingZeros", "$00FFFFFFF", 0x0FFFFFFF},
                      IntCase{"HexZeroXPrefix", "0x1F", 31},
                      IntCase{"SixteenHexDigitsWrap", "$FFFFFFFFFFFFFFFF", -1},
                      IntCase{"LargestInt64", "9223372036854775807", std::numeric_limits<int64_t>::max()},
                      IntCase{"SmallestInt64", "-9223372036854775808", std::numeric_limits<int64_t>::min()}),
    [](const auto& info) { return std::string(info.param.name); });

struct FloatCase {
  const char* name;
  const char* text;
  double expected;
};

class ConfigTextToFloatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ConfigTextToFloatTest, ReadsTheValue) {
  EXPECT_DOUBLE_EQ(ConfigTextToFloat(GetParam().text), GetParam().expected);
}

// Blanks are accepted on both sides here, whereas the integer reader refuses a trailing one. The
// comma may also stand first: ",5" gives 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigTextToFloatTest,
    ::testing::Values(FloatCase{"DecimalComma", "0,3", 0.3}, FloatCase{"Integer", "5000", 5000},
                      FloatCase{"SurfaceWidth", "7071,06781186548", 7071.06781186548},
                      FloatCase{"Negative", "-25,5", -25.5}, FloatCase{"Exponent", "1E20", 1e20},
                      FloatCase{"NegativeExponent", "1,5E-7", 1.5e-7}, FloatCase{"Blanks", " 2,5 ", 2.5},
                      FloatCase{"NoIntegerPart", ",5", 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

// The kind selects the converter, and the message is the whole expected what() text with the input
// quoted unchanged, blanks included.
struct ErrorCase {
  const char* name;
  enum Kind { Int, Float, Bool } kind;
  const char* text;
  const char* message;
};

class ConfigTextErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ConfigTextErrorTest, ThrowsTheConversionText) {
  const ErrorCase& c = GetParam();
  try {
    if (c.kind == ErrorCase::Int) ConfigTextToInt64(c.text);
    if (c.kind == ErrorCase::Float) ConfigTextToFloat(c.text);
    if (c.kind == ErrorCase::Bool) ConfigTextToBool(c.text);
    // Reached only when the chosen converter returned normally. An exception of another type is
    // not caught below, and GoogleTest reports it as a failure.
    FAIL() << "no error for '" << c.text << "'";
  } catch (const ConfigConvertError& error) {
    EXPECT_STREQ(error.what(), c.message);
  }
}

// Out-of-range numbers are refused, not wrapped: 9223372036854775808 is one above the largest
// int64_t, and seventeen hex digits starting with 1 need 65 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigTextErrorTest,
    ::testing::Values(
        ErrorCase{"IntTrailingBlank", ErrorCase::Int, "$CDA61B3D ", "'$CDA61B3D ' is not a valid integer value"},
        ErrorCase{"IntLetters", ErrorCase::Int, "12a", "'12a' is not a valid integer value"},
        ErrorCase{"IntEmptyHex", ErrorCase::Int, "$", "'$' is not a valid integer value"},
        ErrorCase{"IntOverflow", ErrorCase::Int, "9223372036854775808",
                  "'9223372036854775808' is not a valid integer value"},
        ErrorCase{"IntSeventeenHexDigits", ErrorCase::Int, "$1FFFFFFFFFFFFFFFF",
                  "'$1FFFFFFFFFFFFFFFF' is not a valid integer value"},
        ErrorCase{"FloatDecimalPoint", ErrorCase::Float, "0.3", "'0.3' is not a valid floating point value"},
        ErrorCase{"FloatLetters", ErrorCase::Float, "abc", "'abc' is not a valid floating point value"},
        ErrorCase{"FloatTwoCommas", ErrorCase::Float, "1,2,3", "'1,2,3' is not a valid floating point value"},
        ErrorCase{"FloatBareExponent", ErrorCase::Float, "1E", "'1E' is not a valid floating point value"},
        ErrorCase{"BoolUnknownWord", ErrorCase::Bool, "yes", "'yes' is not a valid boolean value"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigTextToBool, ReadsWordsInAnyCaseAndNumbers) {
  EXPECT_TRUE(ConfigTextToBool("True"));
  EXPECT_TRUE(ConfigTextToBool("TRUE"));
  EXPECT_FALSE(ConfigTextToBool("false"));
  EXPECT_TRUE(ConfigTextToBool("-1"));
  EXPECT_FALSE(ConfigTextToBool("0"));
}

TEST(ConfigFloatToText, WritesGeneralFormatWithDecimalCommaAndReadsBack) {
  EXPECT_EQ(ConfigFloatToText(0.3), "0,3");
  EXPECT_EQ(ConfigFloatToText(7), "7");
  EXPECT_EQ(ConfigFloatToText(-2.5), "-2,5");
  EXPECT_EQ(ConfigFloatToText(1e20), "1E20");
  EXPECT_EQ(ConfigFloatToText(1e-7), "1E-7");
  // The text carries fifteen significant digits, four before the comma and eleven after it.
  EXPECT_EQ(ConfigFloatToText(5000.0 * std::sqrt(2.0)), "7071,06781186548");
  for (const double value : {0.3, 7.0, -2.5, 1e20, 1e-7, 123456.789})
    EXPECT_DOUBLE_EQ(ConfigTextToFloat(ConfigFloatToText(value)), value) << value;
}

struct FloatRoundTripCase {
  const char* name;
  double value;
};

class ConfigFloatRoundTripTest : public ::testing::TestWithParam<FloatRoundTripCase> {};

// Whatever is written must read back: a text the reader refuses breaks every later read of its key.
TEST_P(ConfigFloatRoundTripTest, WrittenTextReadsBack) {
  const double value = GetParam().value;
  const std::string text = ConfigFloatToText(value);
  double back = 0;
  // An ASSERT, because after a throw `back` would still be 0 and the comparisons below would mean
  // nothing.
  ASSERT_NO_THROW(back = ConfigTextToFloat(text)) << text;
  // NaN is unequal even to itself, so an equality check could not pass for it.
  if (std::isnan(value)) {
    EXPECT_TRUE(std::isnan(back)) << text;
  } else {
    EXPECT_EQ(back, value) << text;
  }
}

// The extremes need care in the writer: the largest double cut to fifteen digits rounds up to
// 1,79769313486232E308, which lies beyond the double range. The comparison above is exact, but it
// treats -0.0 and 0.0 as equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigFloatRoundTripTest,
    ::testing::Values(FloatRoundTripCase{"LargestDouble", std::numeric_limits<double>::max()},
                      FloatRoundTripCase{"LowestDouble", std::numeric_limits<double>::lowest()},
                      FloatRoundTripCase{"SmallestDenormal", std::numeric_limits<double>::denorm_min()},
                      FloatRoundTripCase{"NotANumber", std::numeric_limits<double>::quiet_NaN()},
                      FloatRoundTripCase{"Infinity", std::numeric_limits<double>::infinity()},
                      FloatRoundTripCase{"NegativeInfinity", -std::numeric_limits<double>::infinity()},
                      FloatRoundTripCase{"NegativeZero", -0.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
