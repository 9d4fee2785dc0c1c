// Figures shown as whole numbers round their halves away from zero: a half hour beside a list that
// reads "2.5" shows "3". Hours below one keep their one decimal, with the format's separator.

#include <gtest/gtest.h>

#include <QString>

#include "core/FormatSettings.h"
#include "widgets/DisplayNumber.h"

namespace quillon::test {
namespace {

struct DisplayHoursCase {
    const char* Name;
    double Hours;
    const char* Point;  // with "." as the decimal separator
    const char* Comma;  // with ","
};

class DisplayHoursText : public testing::TestWithParam<DisplayHoursCase> {};

TEST_P(DisplayHoursText, WholeNumbersRoundHalvesAwayFromZero)
{
    const DisplayHoursCase& c = GetParam();
    FormatSettings comma;
    comma.decimalSeparator = ",";
    comma.thousandSeparator = ".";
    EXPECT_EQ(DisplayHours(c.Hours, FormatSettings{}), QString::fromLatin1(c.Point));
    EXPECT_EQ(DisplayHours(c.Hours, comma), QString::fromLatin1(c.Comma));
}

INSTANTIATE_TEST_SUITE_P(
    Values, DisplayHoursText,
    testing::Values(DisplayHoursCase{"None", 0, "0", "0"}, DisplayHoursCase{"BelowAnHour", 0.4, "0.4", "0,4"},
                    DisplayHoursCase{"OneAndAHalf", 1.5, "2", "2"}, DisplayHoursCase{"TwoAndAHalf", 2.5, "3", "3"},
                    DisplayHoursCase{"ThreeAndAHalf", 3.5, "4", "4"},
                    DisplayHoursCase{"TwelveAndAHalf", 12.5, "13", "13"},
                    DisplayHoursCase{"JustBelowAHalf", 2.49, "2", "2"},
                    DisplayHoursCase{"ThousandsWithoutGrouping", 12345.5, "12346", "12346"},
                    DisplayHoursCase{"NegativeHalf", -2.5, "-3", "-3"},
                    DisplayHoursCase{"SmallNegativeIsZero", -0.2, "0", "0"}),
    [](const testing::TestParamInfo<DisplayHoursCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon::test
