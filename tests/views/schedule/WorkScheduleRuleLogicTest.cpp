// The rules behind the rule rows: typed values become Effects (locale, time of day, ranges, team),
// the types a new rule may have, and the list order of the rules.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/FormatSettings.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "views/schedule/WorkScheduleRuleLogic.h"

namespace quillon {
namespace {

// Feeds typed texts, rule types and pairs of rules to the free functions of WorkScheduleRuleLogic
// and checks what comes back, with no window or database. Text parsing and rule order are
// table-driven: one test body runs for each case, and the case's Name becomes part of the test's
// name, so names must stay unique within a table. The order tests compare FakeRule rows at the
// fixed moment kNow, so no result depends on the system clock.
struct EffectCase {
    const char* Name;
    const char* Text;
    TNorvaneWorkScheduleRuleType Type;
    bool Team;
    const char* DecimalSeparator;
    std::optional<float> Expected;
};

class WorkScheduleEffectText : public ::testing::TestWithParam<EffectCase> {};

TEST_P(WorkScheduleEffectText, BecomesTheStoredValue)
{
    const EffectCase& c = GetParam();
    FormatSettings format;
    format.decimalSeparator = c.DecimalSeparator;
    // The thousands separator is whichever of the two signs the decimal separator is not. In the
    // comma locale the point of "7.5" is therefore a grouping sign, and the case expects no value
    // instead of 75.
    format.thousandSeparator = std::string(c.DecimalSeparator) == "," ? "." : ",";
    const std::optional<float> got = WorkScheduleEffectFromText(c.Text, c.Type, c.Team, format);
    ASSERT_EQ(got.has_value(), c.Expected.has_value());
    if (got) {
        EXPECT_FLOAT_EQ(*got, *c.Expected);
    }
}

// An empty optional means the text gives no value, while 0 is a real value to store, as for -3.
// Percentages stop at 100, or at 9999 for a team, and hours at 24: 150 becomes 100 or stays 150,
// and 30 hours become 24. "7:30" is 7.5 for a short day but no percentage.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkScheduleEffectText,
    ::testing::Values(
        EffectCase{"PercentAbove100IsCut", "150", TNWS_BASEMODIFIER, false, ".", 100.0F},
        EffectCase{"TeamKeeps150Percent", "150", TNWS_BASEMODIFIER, true, ".", 150.0F},
        EffectCase{"TeamStopsAt9999", "12000", TNWS_RULEDMODIFIER, true, ".", 9999.0F},
        EffectCase{"NegativeHoursAreZero", "-3", TNWS_PARTDAY, false, ".", 0.0F},
        EffectCase{"NegativePercentIsZero", "-3", TNWS_BASEMODIFIER, false, ".", 0.0F},
        EffectCase{"CommaLocaleRoundsToTwoDecimals", "7,456", TNWS_SHORTDAY, false, ",", 7.46F},
        EffectCase{"PointInACommaLocaleIsNoNumber", "7.5", TNWS_BASEMODIFIER, false, ",", std::nullopt},
        EffectCase{"TimeOfDayForHours", "7:30", TNWS_SHORTDAY, false, ".", 7.5F},
        EffectCase{"TimeOfDayNotForPercent", "7:30", TNWS_BASEMODIFIER, false, ".", std::nullopt},
        EffectCase{"HoursStopAt24", "30", TNWS_OVERTIME, false, ".", 24.0F},
        EffectCase{"TypeWithoutValueStoresZero", "5", TNWS_HOLIDAY, false, ".", 0.0F},
        EffectCase{"TextLeavesTheValue", "abc", TNWS_SHORTDAY, false, ".", std::nullopt},
        EffectCase{"EmptyLeavesTheValue", "", TNWS_SHORTDAY, false, ".", std::nullopt}),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.Name); });

// The floor of one hour lifts 0.5, 0.0 and 0.2 to 1.0 for the short and part-day types. It must
// not reach percentages: 0.5 for TNWS_BASEMODIFIER comes back as 0.5.
TEST(WorkScheduleEffectMinimum, ShortAndPartDaysHaveAtLeastOneHour)
{
    EXPECT_FLOAT_EQ(WorkScheduleMinimumEffect(TNWS_SHORTDAY, 0.5F), 1.0F);
    EXPECT_FLOAT_EQ(WorkScheduleMinimumEffect(TNWS_DOWSHORT, 0.0F), 1.0F);
    EXPECT_FLOAT_EQ(WorkScheduleMinimumEffect(TNWS_PARTDAY, 0.2F), 1.0F);
    EXPECT_FLOAT_EQ(WorkScheduleMinimumEffect(TNWS_OVERTIME, 10.0F), 10.0F);
    EXPECT_FLOAT_EQ(WorkScheduleMinimumEffect(TNWS_BASEMODIFIER, 0.5F), 0.5F);
}

TEST(WorkScheduleOfferedTypes, GeneralOneToSevenPersonalEightToNineteenNeverWorkFromHome)
{
    const auto general = WorkScheduleOfferedTypes(false);
    ASSERT_EQ(general.size(), 7U);
    EXPECT_EQ(general.front(), TNWS_BASEDAY);
    EXPECT_EQ(general.back(), TNWS_SHORTDAY);
    const auto personal = WorkScheduleOfferedTypes(true);
    // Eight to nineteen makes twelve types, so TNWS_END is itself offered as the last one and is
    // no mere end marker.
    ASSERT_EQ(personal.size(), 12U);
    EXPECT_EQ(personal.front(), TNWS_BASEMODIFIER);
    EXPECT_EQ(personal.back(), TNWS_END);
}

// A rule row in memory, enough for the comparer.
class FakeRule final : public INorvaneScheduleRuleItem {
public:
    // Edit defaults to 0, so two rules that don't name it tie on their last edit and only the
    // other fields can decide.
    FakeRule(int Type, int DoW, TDateTime A, TDateTime B, float Effect, TDateTime Edit = 0)
        : type_(Type), dow_(DoW), a_(A), b_(B), effect_(Effect), edit_(Edit)
    {
    }
    // The id, like the person, sort index and name below, is the same for each rule, so no order
    // can come from it.
    int32_t GetScheduleRuleId() const override { return 0; }
    void SetPersonId(int32_t) override {}
    int32_t GetPersonId() const override { return 0; }
    void SetRuleType(int32_t v) override { type_ = v; }
    int32_t GetRuleType() const override { return type_; }
    void SetConditionDateA(TDateTime v) override { a_ = v; }
    TDateTime GetConditionDateA() const override { return a_; }
    void SetConditionDateB(TDateTime v) override { b_ = v; }
    TDateTime GetConditionDateB() const override { return b_; }
    void SetConditionDoW(int32_t v) override { dow_ = v; }
    int32_t GetConditionDoW() const override { return dow_; }
    void SetEffect(float v) override { effect_ = v; }
    float GetEffect() const override { return effect_; }
    void SetSortIndex(int32_t) override {}
    int32_t GetSortIndex() const override { return 0; }
    void SetName(const std::string&) override {}
    std::string GetName() const override { return {}; }
    void SetComment(const std::string&) override {}
    std::string GetComment() const override { return {}; }
    void SetLastEdit(TDateTime v) override { edit_ = v; }
    TDateTime GetLastEdit() const override { return edit_; }
    int32_t GetReplacesId() const override { return 0; }
    int32_t GetScenarioId() const override { return 0; }
    void SetScenarioId(int32_t) override {}
    void SetReplacesId(int32_t) override {}
    bool GetIsDeleted() const override { return false; }
    void SetIsDeleted(bool) override {}
    bool GetIsUpdated() const override { return false; }
    void SetIsUpdated(bool) override {}

private:
    int type_, dow_;
    TDateTime a_, b_;
    float effect_;
    TDateTime edit_;
};

// 2026-12-17 is a Thursday; day numbers around it.
constexpr TDateTime kNow = 46373.5;

struct OrderCase {
    const char* Name;
    FakeRule First;
    FakeRule Second;
};

class WorkScheduleRuleOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(WorkScheduleRuleOrder, PutsTheFirstBeforeTheSecond)
{
    const OrderCase& c = GetParam();
    // Both directions are checked because a sort needs a consistent comparer: swapping the rules
    // must flip the sign, and a tie of 0 fails both lines.
    EXPECT_LT(WorkScheduleCompareRules(c.First, c.Second, kNow), 0);
    EXPECT_GT(WorkScheduleCompareRules(c.Second, c.First, kNow), 0);
}

// FakeRule takes type, weekday (0 is Monday), date A, date B, effect and last edit. Weekday
// outranks type: type 3 on Monday precedes type 2 on weekday 4. So does a date: type 6 in three
// days precedes type 5 in nine. A date already past goes last: kNow - 9 is the earlier day, yet it
// follows kNow + 3. With equal dates A, the smaller date B comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkScheduleRuleOrder,
    ::testing::Values(
        OrderCase{"MondayHolidayBeforeTuesdayHoliday", FakeRule(2, 0, 0, 0, 0), FakeRule(2, 1, 0, 0, 0)},
        OrderCase{"WeekdayRulesByWeekdayNotType", FakeRule(3, 0, 0, 0, 0), FakeRule(2, 4, 0, 0, 0)},
        OrderCase{"BaseDayBeforeWeekdayRules", FakeRule(1, 0, 0, 0, 8), FakeRule(2, 0, 0, 0, 0)},
        OrderCase{"DatedDaysByDateAcrossTypes", FakeRule(6, 0, kNow + 3, 0, 0), FakeRule(5, 0, kNow + 9, 0, 0)},
        OrderCase{"OutdatedLast", FakeRule(6, 0, kNow + 3, 0, 0), FakeRule(5, 0, kNow - 9, 0, 0)},
        OrderCase{"LeaveByDateAThenDateB", FakeRule(12, 0, kNow + 1, kNow + 5, 0),
                  FakeRule(10, 0, kNow + 1, kNow + 8, 0)},
        OrderCase{"ShortDaysOnOneDateByValue", FakeRule(7, 0, kNow + 2, 0, 4), FakeRule(7, 0, kNow + 2, 0, 6)},
        OrderCase{"LastEditDecidesTheRest", FakeRule(1, 0, 0, 0, 8, 10), FakeRule(1, 0, 0, 0, 8, 20)}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon
