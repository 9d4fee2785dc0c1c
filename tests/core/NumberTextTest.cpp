// Numbers as text for files, SQL and stored settings: always a point, never grouped, the same in
// every locale the C library runs in (the "locale" run repeats these cases with a decimal comma).

#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "support/SessionLocale.h"

namespace quillon {
namespace {

// Chooses the writer a row goes to. The digit count means significant digits for General, but
// digits after the point for Fixed and Scientific.
enum class TNotation { General, Fixed, Scientific };

struct TWriteCase {
  const char* Name;
  TNotation Notation;
  double Value;
  int Digits;
  const char* Expected;
  // GoogleTest finds this function by argument-dependent lookup and shows the row's name in its
  // messages. Without it the struct would be printed as raw bytes.
  friend void PrintTo(const TWriteCase& c, std::ostream* os) { *os << c.Name; }
};

class NumberTextWriteTest : public ::testing::TestWithParam<TWriteCase> {};

TEST_P(NumberTextWriteTest, WritesAsTheCLocalePrintfDoes) {
  const TWriteCase& c = GetParam();
  // There is no default branch, so a compiler that checks enum switches can report a notation
  // added without its own case. At run time such a row would compare nothing and pass.
  switch (c.Notation) {
    case TNotation::General: EXPECT_EQ(NumberTextGeneral(c.Value, c.Digits), c.Expected); break;
    case TNotation::Fixed: EXPECT_EQ(NumberTextFixed(c.Value, c.Digits), c.Expected); break;
    case TNotation::Scientific: EXPECT_EQ(NumberTextScientific(c.Value, c.Digits), c.Expected); break;
  }
}

// General drops trailing zeros and switches to an exponent when it is below -4 or not below the
// digit count: 1e-7 has exponent -7 and 1e20 has 20, which is not below 15. 2.5 is stored exactly,
// so with no decimals it is a true tie and goes to the even 2, while 12.7 rounds up to 13. The
// largest double needs 309 digits in fixed notation, so the writer must cope with text that long.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberTextWriteTest,
    ::testing::Values(TWriteCase{"GeneralHalf", TNotation::General, 0.5, 15, "0.5"},
                      TWriteCase{"GeneralFifteenDigits", TNotation::General, 300.0 / 38.0, 15, "7.89473684210526"},
                      TWriteCase{"GeneralWhole", TNotation::General, 10, 15, "10"},
                      TWriteCase{"GeneralLargeTakesAnExponent", TNotation::General, 1e20, 15, "1e+20"},
                      TWriteCase{"GeneralSmallTakesAnExponent", TNotation::General, 1e-7, 15, "1e-07"},
                      TWriteCase{"GeneralNegative", TNotation::General, -2.25, 15, "-2.25"},
                      TWriteCase{"FixedTwoDecimals", TNotation::Fixed, 1234.5, 2, "1234.50"},
                      TWriteCase{"FixedNoDecimalsNoPoint", TNotation::Fixed, 12.7, 0, "13"},
                      TWriteCase{"FixedExactHalfToEven", TNotation::Fixed, 2.5, 0, "2"},
                      TWriteCase{"FixedLargestDouble", TNotation::Fixed, std::numeric_limits<double>::max(), 0,
                                 "179769313486231570814527423731704356798070567525844996598917476803157260780028538760"
                                 "589558632766878171540458953514382464234321326889464182768467546703537516986049910576"
                                 "551282076245490090389328944075868508455133942304583236903222948165808559332123348274"
                                 "797826204144723168738177180919299881250404026184124858368"},
                      TWriteCase{"ScientificPowerOfTen", TNotation::Scientific, 1e7, 6, "1.000000e+07"},
                      TWriteCase{"ScientificRounds", TNotation::Scientific, 12345678, 6, "1.234568e+07"},
                      TWriteCase{"ScientificTwelveDecimals", TNotation::Scientific, 0.1, 12, "1.000000000000e-01"}),
    [](const auto& info) { return std::string(info.param.Name); });

// An empty Expected means that the text must be refused, which is different from reading it as 0.
struct TParseCase {
  const char* Name;
  const char* Text;
  std::optional<double> Expected;
  friend void PrintTo(const TParseCase& c, std::ostream* os) { *os << c.Name; }
};

class NumberTextParseTest : public ::testing::TestWithParam<TParseCase> {};

TEST_P(NumberTextParseTest, ReadsOnlyAWholeNumberWithAPoint) {
  const TParseCase& c = GetParam();
  // Comparing optionals covers both outcomes: two empty ones are equal, and an empty one never
  // equals a number.
  EXPECT_EQ(ParseNumberText(c.Text), c.Expected);
}

// Blanks on either side and a leading plus are accepted, but any other leftover makes the whole
// text invalid, so "12x" must not give 12 and "0,5" must not give 0. The words inf and nan are
// refused although strtod would take them. 1e400 lies above the largest double, about 1.8e308, and
// must be refused instead of becoming infinity.
INSTANTIATE_TEST_SUITE_P(Table, NumberTextParseTest,
                         ::testing::Values(TParseCase{"Point", "0.5", 0.5},
                                           TParseCase{"BlanksAndPlus", " +2.5\t", 2.5},
                                           TParseCase{"Negative", "-7", -7.0},
                                           TParseCase{"Exponent", "1e3", 1000.0},
                                           TParseCase{"CommaIsNoDecimalSeparator", "0,5", std::nullopt},
                                           TParseCase{"TrailingText", "12x", std::nullopt},
                                           TParseCase{"Empty", "", std::nullopt},
                                           TParseCase{"OnlyBlanks", "  ", std::nullopt},
                                           TParseCase{"Infinity", "inf", std::nullopt},
                                           TParseCase{"NotANumber", "nan", std::nullopt},
                                           TParseCase{"Overflow", "1e400", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Seventeen significant digits tell any two doubles apart, so exact equality is the right check
// here. Fifteen would not do: 1.0 / 3.0 written as 0.333333333333333 reads back as a different
// double.
TEST(NumberTextTest, WhatIsWrittenReadsBackExactly) {
  for (const double value : {0.1, 1.0 / 3.0, 123456.789, -0.000123, 6.02214076e23}) {
    EXPECT_EQ(ParseNumberText(NumberTextGeneral(value, 17)), value) << value;
  }
}

}  // namespace
}  // namespace quillon
