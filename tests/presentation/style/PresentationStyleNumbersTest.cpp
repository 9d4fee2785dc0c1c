// Numbers in the presentation style documents: what the number reader takes and refuses (nothing
// that is not finite), and how a number far out of range reaches an int or a float.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "presentation/curveart/NorvaneCurveArtRender.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"

namespace quillon {
namespace {

struct NumberCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits.
  const char* name;
  const char* entry;  // the style entry as JSON text; the number is its key "N"
  std::optional<double> value;  // nothing: refused
  // Compared only when value is empty; accepted rows leave it at its default.
  const char* error = "";
};

class StyleNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StyleNumberTest, ReadsFiniteNumbersAndRefusesTheRest) {
  const NumberCase& c = GetParam();
  const QJsonObject entry = QJsonDocument::fromJson(c.entry).object();
  if (c.value) {
    // The default of -7 is also what the Missing row expects, so that row proves the fallback, and
    // no other row could pass by receiving it.
    EXPECT_DOUBLE_EQ(ReadStyleNumber(QStringLiteral("N"), entry, -7), *c.value);
    return;
  }
  try {
    ReadStyleNumber(QStringLiteral("N"), entry, -7);
    // Reached only if the reader returned normally. An exception of another type is not caught
    // here and fails the test as well.
    ADD_FAILURE() << "no error";
  } catch (const TNorvanePresentationStyleValueError& e) {
    EXPECT_STREQ(e.what(), c.error);
  }
}

// Numbers may be JSON numbers or text, and blanks around the text are ignored. 1e300 fits a double
// and is taken, while 1e400 exceeds its range and is refused just like a written "inf".
INSTANTIATE_TEST_SUITE_P(
    Numbers, StyleNumberTest,
    ::testing::Values(NumberCase{"Missing", R"({})", -7.0},
                      NumberCase{"Literal", R"({"N": 2.5})", 2.5},
                      NumberCase{"TextWithBlanks", R"({"N": " 2.5 "})", 2.5},
                      NumberCase{"LargeButFinite", R"({"N": "1e300"})", 1e300},
                      NumberCase{"NotANumber", R"({"N": "nan"})", std::nullopt, "'nan' is not a valid floating point value"},
                      NumberCase{"Infinity", R"({"N": "inf"})", std::nullopt, "'inf' is not a valid floating point value"},
                      NumberCase{"NegativeInfinity", R"({"N": "-inf"})", std::nullopt, "'-inf' is not a valid floating point value"},
                      NumberCase{"TooLargeForADouble", R"({"N": "1e400"})", std::nullopt,
                                 "'1e400' is not a valid floating point value"},
                      NumberCase{"Letters", R"({"N": "abc"})", std::nullopt, "'abc' is not a valid floating point value"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ConversionCase {
  const char* name;
  double value;
  int whole;
  float single;
};

class StyleNumberConversionTest : public ::testing::TestWithParam<ConversionCase> {};

// Converting a double that is out of range to int or float is undefined behaviour in C++, so the
// limit has to be applied before the cast. The float is compared exactly: 2.9 must become the
// nearest float, 2.9f.
TEST_P(StyleNumberConversionTest, ClampsBeforeConverting) {
  const ConversionCase& c = GetParam();
  EXPECT_EQ(StyleWholeNumber(c.value), c.whole);
  EXPECT_EQ(StyleSingle(c.value), c.single);
}

constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

// 1e6 still passes unchanged, and larger magnitudes stop at the limit with their sign kept. NaN
// compares false with any bound, so it needs its own outcome, zero.
INSTANTIATE_TEST_SUITE_P(
    Conversions, StyleNumberConversionTest,
    ::testing::Values(ConversionCase{"FractionCutTowardZero", 2.9, 2, 2.9f},
                      ConversionCase{"NegativeFractionCutTowardZero", -2.9, -2, -2.9f},
                      ConversionCase{"AtTheLimit", 1e6, 1000000, 1e6f},
                      ConversionCase{"Huge", 1e300, kStyleWholeNumberLimit, kFloatMax},
                      ConversionCase{"HugeNegative", -1e300, -kStyleWholeNumberLimit, -kFloatMax},
                      ConversionCase{"Infinite", kInf, kStyleWholeNumberLimit, kFloatMax},
                      ConversionCase{"NotANumber", std::nan(""), 0, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The last two arguments bound the result. 0.05 times 400 is 20, which lies between 8 and 128 and
// comes back as it is. Huge or infinite products must end at 128 and hugely negative ones at 8,
// without an out-of-range conversion to int on the way.
TEST(CurveInterpolationCount, AHugeRatioGivesTheLargestCount) {
  EXPECT_EQ(CurveInterpolationCount(kFloatMax, 1000, 8, 128), 128);
  EXPECT_EQ(CurveInterpolationCount(-kFloatMax, 1000, 8, 128), 8);
  EXPECT_EQ(CurveInterpolationCount(0.5f, kInf, 8, 128), 128);
  EXPECT_EQ(CurveInterpolationCount(0.05f, 400, 8, 128), 20);
}

}  // namespace
}  // namespace quillon
