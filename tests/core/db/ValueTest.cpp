/*
 * Checks how a Value of one type reads as another, using a table in which each row pairs an input
 * with a getter and the expected result. Getters return different C++ types, so their results are
 * wrapped as Values again and a single test body can compare them all. A row without an expected
 * result demands a refusal with a DatabaseError. Nulls are no refusal: they read as the zero,
 * false or empty value of the requested type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "core/DateTime.h"
#include "core/db/DatabaseError.h"
#include "core/db/Value.h"

namespace quillon::db {
namespace {

// A getter applied to a value, its result wrapped again as a Value so one table holds every type.
using Getter = std::function<Value(const Value&)>;
// The type the getter returns picks the Value constructor, so a row writes its expected value in
// that type, such as Value(int64_t{0}) for kInt64. For kDateTime that is the plain constructor,
// not FromDateTime, hence Value(0.0) for date zero.
const Getter kInt32 = [](const Value& v) { return Value(v.AsInt32()); };
const Getter kInt64 = [](const Value& v) { return Value(v.AsInt64()); };
const Getter kDouble = [](const Value& v) { return Value(v.AsDouble()); };
const Getter kBool = [](const Value& v) { return Value(v.AsBool()); };
const Getter kText = [](const Value& v) { return Value(v.AsText()); };
const Getter kDateTime = [](const Value& v) { return Value(v.AsDateTime()); };

struct ConversionCase {
  const char* name;
  Value value;
  Getter get;
  // Empty: the conversion throws DatabaseError "Cannot convert ...".
  std::optional<Value> expected;
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }

class ValueConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ValueConversionTest, ConvertsOrRefuses) {
  const ConversionCase& c = GetParam();
  if (c.expected) {
    EXPECT_EQ(c.get(c.value), *c.expected);
  } else {
    try {
      // Only DatabaseError is caught below; an exception of another type escapes and GoogleTest
      // reports the test as failed.
      c.get(c.value);
      ADD_FAILURE() << "no DatabaseError";
    } catch (const DatabaseError& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with("Cannot convert")) << error.what();
    }
  }
}

// The time lies after noon on purpose for DateTimeReadsWholeDays: 13:45:30 is about 0.57 of a day,
// so rounding would give 1 March, while the expected whole number is that of 29 February.
const TDateTime kLeapDayAfternoon = EncodeDateTime({2024, 2, 29, 13, 45, 30, 123});

// The halves work as a pair: 2.5 must give 2, which excludes rounding away from zero, and 3.5 must
// give 4, which excludes truncation. 5'000'000'000 exceeds the int32 limit of 2'147'483'647 and
// must be refused, not wrapped. Date zero is 1899-12-30, so that text and 0.0 convert into each
// other.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueConversionTest,
    ::testing::Values(
        ConversionCase{"NullReadsZero", Value(), kInt32, Value(0)},
        ConversionCase{"TypedNullReadsZero", Value::Null(FieldType::Int64), kInt64, Value(int64_t{0})},
        ConversionCase{"NullReadsFalse", Value::Null(FieldType::Bool), kBool, Value(false)},
        ConversionCase{"NullReadsEmptyText", Value::Null(FieldType::Text), kText, Value("")},
        ConversionCase{"NullReadsDateZero", Value::Null(FieldType::DateTime), kDateTime, Value(0.0)},
        ConversionCase{"TextToInteger", Value(" -42 "), kInt32, Value(-42)},
        ConversionCase{"DecimalTextRoundsHalfToEven", Value("2.5"), kInt32, Value(2)},
        ConversionCase{"DoubleRoundsHalfToEven", Value(3.5), kInt32, Value(4)},
        ConversionCase{"WordIsNoInteger", Value("abc"), kInt32, std::nullopt},
        ConversionCase{"Int64OutOfInt32Range", Value(int64_t{5'000'000'000}), kInt32, std::nullopt},
        ConversionCase{"LargeIntegerText", Value("9000000000"), kInt64, Value(int64_t{9'000'000'000})},
        ConversionCase{"ExponentTextToDouble", Value("1e3"), kDouble, Value(1000.0)},
        ConversionCase{"WordIsNoNumber", Value("x1"), kDouble, std::nullopt},
        ConversionCase{"BoolReadsAsNumber", Value(true), kDouble, Value(1.0)},
        ConversionCase{"TextT", Value("t"), kBool, Value(true)},
        ConversionCase{"TextTrueAnyCase", Value("TRUE"), kBool, Value(true)},
        ConversionCase{"TextOne", Value("1"), kBool, Value(true)},
        ConversionCase{"TextF", Value("f"), kBool, Value(false)},
        ConversionCase{"TextNo", Value("no"), kBool, Value(false)},
        ConversionCase{"WordIsNoBoolean", Value("maybe"), kBool, std::nullopt},
        ConversionCase{"IntegerToBool", Value(int64_t{7}), kBool, Value(true)},
        ConversionCase{"IsoTextToDateTime", Value("2024-02-29 13:45:30.123"), kDateTime, Value(kLeapDayAfternoon)},
        ConversionCase{"IsoTextOfDateZero", Value("1899-12-30 00:00:00"), kDateTime, Value(0.0)},
        ConversionCase{"BadMonthIsNoDateTime", Value("2024-13-01"), kDateTime, std::nullopt},
        ConversionCase{"BoolIsNoDateTime", Value(true), kDateTime, std::nullopt},
        ConversionCase{"DateTimeReadsWholeDays", Value::FromDateTime(kLeapDayAfternoon), kInt32,
                       Value(static_cast<int32_t>(EncodeDate(2024, 2, 29)))},
        ConversionCase{"DoubleTextIsShortestRoundTrip", Value(0.1), kText, Value("0.1")},
        ConversionCase{"DateTimeTextIsIso", Value::FromDateTime(kLeapDayAfternoon), kText,
                       Value("2024-02-29 13:45:30.123")},
        ConversionCase{"DateZeroText", Value::FromDateTime(0), kText, Value("1899-12-30 00:00:00")},
        ConversionCase{"BoolText", Value(true), kText, Value("True")}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon::db
