/*
 * Checks how schedule rules turn into working hours per day, which rule governs a date, how a day
 * is described and coloured, and how working-from-home rules are toggled. Small helpers fill in
 * rule fields, a plan fixture stores them, and the schedule functions read them back from the
 * plan. Hours are built in two steps: the general rules of person 0 give a base row, and a
 * person's own rules then change a copy of it. Weekdays count from 0 for Monday, so 4 is Friday
 * and 6 Sunday, while day indexes count from Wednesday 3 January 2024.
 */
#include "scheduling/NorvaneWorkSchedule.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "fixture/PlanFixture.h"

namespace quillon {
namespace {

// 2024-01-03 is a Wednesday: day 2 is Friday 5 January, days 3 and 4 the weekend, day 5 Monday 8.
const TDateTime kWednesday = EncodeDate(2024, 1, 3);
constexpr int32_t kDays = 40;
// Must not be 0, because person 0 marks the general rules and asks for the general schedule.
constexpr int32_t kPerson = 7;

TDateTime Jan(int day) { return EncodeDate(2024, 1, day); }

using RuleFields = TPlanFixture::TScheduleRuleFields;

// A date, weekday or effect that the rule type does not use is passed as 0. Effect holds hours or
// a percentage, depending on the type.
RuleFields MakeRule(int32_t person, int32_t type, TDateTime a, TDateTime b, int32_t dow, float effect) {
  RuleFields rule;
  rule.Person = person;
  rule.RuleType = type;
  rule.ConditionDateA = a;
  rule.ConditionDateB = b;
  rule.ConditionDoW = dow;
  rule.Effect = effect;
  return rule;
}
// A general rule by weekday (or with a value only).
RuleFields General(TNorvaneWorkScheduleRuleType type, int32_t dow = 0, float effect = 0) {
  // Weekday 0 is Monday and also the default, so a weekday rule without a given day applies to
  // Mondays.
  return MakeRule(0, static_cast<int32_t>(type), 0, 0, dow, effect);
}
// A general rule of one date.
RuleFields OnDate(TNorvaneWorkScheduleRuleType type, TDateTime a, float effect = 0) {
  return MakeRule(0, static_cast<int32_t>(type), a, 0, 0, effect);
}
// A person's rule.
RuleFields Own(TNorvaneWorkScheduleRuleType type, TDateTime a, TDateTime b, float effect = 0, int32_t person = kPerson) {
  // A period includes both of its dates. A start or end rule uses only the first and passes 0 for
  // the second.
  return MakeRule(person, static_cast<int32_t>(type), a, b, 0, effect);
}

TPlanFixture::TPersonFields Person(int32_t id) {
  TPlanFixture::TPersonFields fields;
  fields.Initials = "AB";
  fields.Id = id;
  return fields;
}

const std::vector<RuleFields> kWeekend{General(TNWS_DOWHOLIDAY, 6), General(TNWS_DOWFFREE, 5)};

// The weekend goes in front, so it reaches the plan before the case's own rules.
std::vector<RuleFields> WithWeekend(std::vector<RuleFields> rules) {
  rules.insert(rules.begin(), kWeekend.begin(), kWeekend.end());
  return rules;
}

struct RuleScheduleCase {
  std::string name;
  std::vector<RuleFields> rules;
  // Expected hours per day: the general schedule when person is 0, else the person's.
  int32_t person;
  // Only the listed days are checked, so a case names the days on each side of a boundary.
  std::map<int32_t, float> hours;
};

class NorvaneWorkScheduleBuildTest : public ::testing::TestWithParam<RuleScheduleCase> {};

// The base row is built for every case, and a person's row starts as a copy of it. The copy also
// gives the row its full length, which the function demands. Rules are added in the order listed,
// and that order matters among general rules.
TEST_P(NorvaneWorkScheduleBuildTest, GivesTheHoursOfEachDay) {
  const RuleScheduleCase& c = GetParam();
  TPlanFixture plan;
  plan.AddPerson(Person(kPerson));
  for (const RuleFields& rule : c.rules) plan.AddScheduleRule(rule);

  std::vector<float> base;
  NorvaneWorkSchedule_BuildBaseSchedule(plan, kDays, base, kWednesday);
  ASSERT_EQ(base.size(), static_cast<size_t>(kDays));
  std::vector<float> hours = base;
  if (c.person != 0) NorvaneWorkSchedule_BuildPersonSchedule(plan, kDays, base, c.person, hours, kWednesday);
  for (const auto& [day, expected] : c.hours) {
    SCOPED_TRACE("day " + std::to_string(day));
    EXPECT_FLOAT_EQ(hours[static_cast<size_t>(day)], expected);
  }
}

// Among general rules the later one wins: the short Friday added after the 5 January holiday
// leaves 6 hours on day 2. For a person, 80 percent of 8 hours is 6.4, and a 50 percent exception
// replaces that factor and gives 4, not 3.2. Leave takes the day to 0 even when listed before the
// modifiers. Overtime and part days set the total outright, so 6 hours stay 6 under a 50 percent
// modifier. Work begins on the start date, day 2 for 5 January, and includes the end date, day 5
// for 8 January.
INSTANTIATE_TEST_SUITE_P(
    Rules, NorvaneWorkScheduleBuildTest,
    ::testing::Values(
        RuleScheduleCase{"NoBaseDayRuleGivesEightHours", {}, 0, {{0, 8}, {3, 8}, {39, 8}}},
        RuleScheduleCase{"BaseDayRuleSetsEveryDay", {General(TNWS_BASEDAY, 0, 7.5F)}, 0, {{0, 7.5F}, {39, 7.5F}}},
        RuleScheduleCase{"BaseDayOfAPersonIsNotTheGeneralOne",
                     {MakeRule(kPerson, 1, 0, 0, 0, 5)},
                     0,
                     {{0, 8}}},
        RuleScheduleCase{"WeekendDaysAreFree", kWeekend, 0, {{2, 8}, {3, 0}, {4, 0}, {5, 8}, {10, 0}, {11, 0}}},
        RuleScheduleCase{"ShortFridaysFromAWednesday",
                     {General(TNWS_DOWSHORT, 4, 6)},
                     0,
                     {{1, 8}, {2, 6}, {3, 8}, {9, 6}, {16, 6}, {23, 6}}},
        RuleScheduleCase{"ShortMondaysWrapToTheNextWeek", {General(TNWS_DOWSHORT, 0, 4)}, 0, {{0, 8}, {5, 4}, {12, 4}}},
        RuleScheduleCase{"HolidayAndShortDay",
                     {OnDate(TNWS_HOLIDAY, Jan(5)), OnDate(TNWS_SHORTDAY, Jan(4), 4), OnDate(TNWS_FREEDAY, Jan(3))},
                     0,
                     {{0, 0}, {1, 4}, {2, 0}, {5, 8}}},
        RuleScheduleCase{"DatesOutsideTheHorizonAreIgnored",
                     {OnDate(TNWS_HOLIDAY, Jan(2)), OnDate(TNWS_HOLIDAY, Jan(3) + kDays)},
                     0,
                     {{0, 8}, {kDays - 1, 8}}},
        RuleScheduleCase{"LaterRulesOverwriteEarlierOnes",
                     {OnDate(TNWS_HOLIDAY, Jan(5)), General(TNWS_DOWSHORT, 4, 6), OnDate(TNWS_FREEDAY, Jan(12))},
                     0,
                     {{2, 6}, {9, 0}, {16, 6}}},
        RuleScheduleCase{"AWeekdayOutsideTheWeekIsIgnored", {General(TNWS_DOWFFREE, 9)}, 0, {{0, 8}, {1, 8}, {6, 8}}},
        RuleScheduleCase{"UnknownRuleTypesAreIgnored", {MakeRule(0, 33, Jan(3), 0, 0, 0)}, 0, {{0, 8}}},
        RuleScheduleCase{"EightyPercentBaseModifier",
                     WithWeekend({Own(TNWS_BASEMODIFIER, 0, 0, 80)}),
                     kPerson,
                     {{0, 6.4F}, {3, 0}, {5, 6.4F}}},
        RuleScheduleCase{"FiftyPercentExceptionWeek",
                     WithWeekend({Own(TNWS_BASEMODIFIER, 0, 0, 80), Own(TNWS_RULEDMODIFIER, Jan(8), Jan(12), 50)}),
                     kPerson,
                     {{2, 6.4F}, {4, 0}, {5, 4}, {9, 4}, {10, 0}, {12, 6.4F}}},
        RuleScheduleCase{"VacationOverridesBothModifiers",
                     WithWeekend({Own(TNWS_LEAVE_VACATION, Jan(9), Jan(10)), Own(TNWS_BASEMODIFIER, 0, 0, 80),
                                  Own(TNWS_RULEDMODIFIER, Jan(8), Jan(12), 50)}),
                     kPerson,
                     {{5, 4}, {6, 0}, {7, 0}, {8, 4}, {12, 6.4F}}},
        RuleScheduleCase{"EveryLeaveAndReservedTimeTakeTheDay",
                     {Own(TNWS_LEAVE_PREL, Jan(3), Jan(3)), Own(TNWS_LEAVE_REQ, Jan(4), Jan(4)),
                      Own(TNWS_LEAVE_PARENTAL, Jan(5), Jan(5)), Own(TNWS_LEAVE_OTHER, Jan(6), Jan(6)),
                      Own(TNWS_RESERVED, Jan(7), Jan(7))},
                     kPerson,
                     {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 8}}},
        RuleScheduleCase{"OvertimeOnAHolidayGivesItsHours",
                     {OnDate(TNWS_HOLIDAY, Jan(5)), Own(TNWS_OVERTIME, Jan(5), Jan(5), 10)},
                     kPerson,
                     {{1, 8}, {2, 10}, {5, 8}}},
        RuleScheduleCase{"PartDaySetsTheTotalDespiteTheModifier",
                     {Own(TNWS_BASEMODIFIER, 0, 0, 50), Own(TNWS_PARTDAY, Jan(4), Jan(5), 6)},
                     kPerson,
                     {{0, 4}, {1, 6}, {2, 6}, {3, 4}}},
        RuleScheduleCase{"StartTwoDaysAfterTheStartDate",
                     {Own(TNWS_START, Jan(5), 0)},
                     kPerson,
                     {{0, 0}, {1, 0}, {2, 8}, {39, 8}}},
        RuleScheduleCase{"EndOnDayFive", {Own(TNWS_END, Jan(8), 0)}, kPerson, {{0, 8}, {5, 8}, {6, 0}, {39, 0}}},
        RuleScheduleCase{"StartAfterTheHorizonLeavesNothing",
                     {Own(TNWS_START, Jan(3) + 100, 0)},
                     kPerson,
                     {{0, 0}, {39, 0}}},
        RuleScheduleCase{"EndBeforeTheStartDateLeavesNothing", {Own(TNWS_END, Jan(1), 0)}, kPerson, {{0, 0}, {39, 0}}},
        RuleScheduleCase{"PeriodsOutsideTheHorizonChangeNothing",
                     {Own(TNWS_LEAVE_VACATION, Jan(1) - 40, Jan(2)), Own(TNWS_OVERTIME, Jan(3) + kDays, Jan(3) + 50, 12)},
                     kPerson,
                     {{0, 8}, {kDays - 1, 8}}},
        RuleScheduleCase{"APeriodReachingIntoTheHorizonIsClipped",
                     {Own(TNWS_LEAVE_VACATION, Jan(1), Jan(4))},
                     kPerson,
                     {{0, 0}, {1, 0}, {2, 8}}},
        RuleScheduleCase{"WorkingFromHomeKeepsTheHours", {Own(TNWS_WORKFROMHOME, Jan(3), Jan(3))}, kPerson, {{0, 8}}},
        RuleScheduleCase{"AnotherPersonsRulesDoNotApply",
                     {Own(TNWS_LEAVE_VACATION, Jan(3), Jan(20), 0, kPerson + 1)},
                     kPerson,
                     {{0, 8}, {10, 8}}}),
    [](const ::testing::TestParamInfo<RuleScheduleCase>& info) { return info.param.name; });

// The rule is flagged after it was added, which works because the plan hands back the item it
// holds. The day then keeps the 8 hours used when there is no base day rule.
TEST(NorvaneWorkScheduleBuildTest, DeletedRulesAreIgnored) {
  TPlanFixture plan;
  plan.AddScheduleRule(OnDate(TNWS_HOLIDAY, Jan(3)))->SetIsDeleted(true);
  std::vector<float> base;
  NorvaneWorkSchedule_BuildBaseSchedule(plan, 5, base, kWednesday);
  EXPECT_FLOAT_EQ(base[0], 8);
}

// The caller must size the person's row beforehand: 5 entries for a horizon of 10 days end in an
// exception.
TEST(NorvaneWorkScheduleBuildTest, APersonRowShorterThanTheHorizonIsRefused) {
  TPlanFixture plan;
  std::vector<float> base(10, 8.0F);
  std::vector<float> hours(5);
  EXPECT_THROW(NorvaneWorkSchedule_BuildPersonSchedule(plan, 10, base, kPerson, hours, kWednesday),
               std::invalid_argument);
}

// --- Rule types ---

TEST(NorvaneWorkScheduleRuleTypeTest, IntegersOutsideTheRangeReadAsNull) {
  // Rule items hold the type as a plain integer, so any value can arrive. 20 is the highest real
  // type; 0, negative and larger numbers fold into the null type.
  EXPECT_EQ(NorvaneWorkSchedule_IntToRuleType(-1), TNWS_NULL);
  EXPECT_EQ(NorvaneWorkSchedule_IntToRuleType(0), TNWS_NULL);
  EXPECT_EQ(NorvaneWorkSchedule_IntToRuleType(12), TNWS_LEAVE_VACATION);
  EXPECT_EQ(NorvaneWorkSchedule_IntToRuleType(20), TNWS_WORKFROMHOME);
  EXPECT_EQ(NorvaneWorkSchedule_IntToRuleType(21), TNWS_NULL);
}

struct IndexCase {
  std::string name;
  int32_t index;
  // The same index means different types in the two lists: 0 is the base modifier in one and the
  // base day in the other.
  TNorvaneWorkScheduleRuleList list;
  TNorvaneWorkScheduleRuleType type;
};

class NorvaneWorkScheduleIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(NorvaneWorkScheduleIndexTest, MapsEditorListIndexesToTypes) {
  const IndexCase& c = GetParam();
  EXPECT_EQ(NorvaneWorkSchedule_RuleTypeFromIndex(c.index, c.list), c.type);
  // Only real types are mapped back. Several indexes read as null, here 25 and -9, so null has no
  // single index to return to.
  if (c.type != TNWS_NULL) {
    EXPECT_EQ(NorvaneWorkSchedule_IndexFromRuleType(c.type, c.list), c.index);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NorvaneWorkScheduleIndexTest,
    ::testing::Values(IndexCase{"ModifierThreeIsRequestedLeave", 3, TNorvaneWorkScheduleRuleList::Modifier, TNWS_LEAVE_REQ},
                      IndexCase{"ModifierZeroIsTheBaseModifier", 0, TNorvaneWorkScheduleRuleList::Modifier,
                                TNWS_BASEMODIFIER},
                      IndexCase{"ModifierTwelveIsWorkFromHome", 12, TNorvaneWorkScheduleRuleList::Modifier,
                                TNWS_WORKFROMHOME},
                      IndexCase{"ModifierTwentyFiveIsNull", 25, TNorvaneWorkScheduleRuleList::Modifier, TNWS_NULL},
                      IndexCase{"BaseZeroIsTheBaseDay", 0, TNorvaneWorkScheduleRuleList::Base, TNWS_BASEDAY},
                      IndexCase{"BaseSixIsTheShortDay", 6, TNorvaneWorkScheduleRuleList::Base, TNWS_SHORTDAY},
                      IndexCase{"NegativeIndexIsNull", -9, TNorvaneWorkScheduleRuleList::Base, TNWS_NULL}),
    [](const ::testing::TestParamInfo<IndexCase>& info) { return info.param.name; });

// Working from home counts as a modifier rule but answers "Error" for both caption and prompt. A
// holiday takes no value, so its prompt is empty instead.
TEST(NorvaneWorkScheduleRuleTypeTest, CaptionsArgumentsAndPrompts) {
  EXPECT_EQ(NorvaneWorkSchedule_RuleTypeName(TNWS_NULL), "-");
  EXPECT_EQ(NorvaneWorkSchedule_RuleTypeName(TNWS_DOWFFREE), "Weekday is free");
  EXPECT_EQ(NorvaneWorkSchedule_RuleTypeName(TNWS_RULEDMODIFIER), "Exception modifier");
  EXPECT_EQ(NorvaneWorkSchedule_RuleTypeName(TNWS_LEAVE_OTHER), "Leave");
  EXPECT_EQ(NorvaneWorkSchedule_RuleTypeName(TNWS_END), "Work until");
  EXPECT_EQ(NorvaneWorkSchedule_RuleTypeName(TNWS_WORKFROMHOME), "Error");
  EXPECT_EQ(NorvaneWorkSchedule_RuleValuePrompt(TNWS_BASEDAY), "Enter length of a normal work day in hours.");
  // The value is the whole length of the day, not the hours on top: 10 on a holiday gives a 10
  // hour day in the build cases.
  EXPECT_EQ(NorvaneWorkSchedule_RuleValuePrompt(TNWS_OVERTIME), "Enter total length work day.");
  EXPECT_EQ(NorvaneWorkSchedule_RuleValuePrompt(TNWS_BASEMODIFIER), "Enter part of day available for scheduled work.");
  EXPECT_EQ(NorvaneWorkSchedule_RuleValuePrompt(TNWS_HOLIDAY), "");
  EXPECT_EQ(NorvaneWorkSchedule_RuleValuePrompt(TNWS_WORKFROMHOME), "Error");
  EXPECT_TRUE(NorvaneWorkSchedule_RuleArguments(TNWS_NULL).IsEmpty());
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(NorvaneWorkSchedule_RuleArguments(TNWS_DOWSHORT),
            (TNorvaneWorkScheduleArgumentsSet{TNWSARG_DOW, TNWSARG_HOURS}));
  EXPECT_EQ(NorvaneWorkSchedule_RuleArguments(TNWS_RULEDMODIFIER),
            (TNorvaneWorkScheduleArgumentsSet{TNWSARG_DATEA, TNWSARG_DATEB, TNWSARG_PERCENT}));
  EXPECT_EQ(NorvaneWorkSchedule_RuleArguments(TNWS_START), (TNorvaneWorkScheduleArgumentsSet{TNWSARG_DATEA}));
  EXPECT_FALSE(NorvaneWorkSchedule_IsModifierRule(TNWS_SHORTDAY));
  EXPECT_TRUE(NorvaneWorkSchedule_IsModifierRule(TNWS_BASEMODIFIER));
  EXPECT_TRUE(NorvaneWorkSchedule_IsModifierRule(TNWS_WORKFROMHOME));
}

struct OutdatedCase {
  std::string name;
  TNorvaneWorkScheduleRuleType type;
  TDateTime a;
  TDateTime b;
  bool outdated;  // on 10 January
};

class NorvaneWorkScheduleOutdatedTest : public ::testing::TestWithParam<OutdatedCase> {};

// Today is passed as 10 January at 18:00, but only whole days count: a holiday on 10 January is
// not yet outdated, while one late on 9 January is.
TEST_P(NorvaneWorkScheduleOutdatedTest, ComparesTheDateThatEndsTheRule) {
  const OutdatedCase& c = GetParam();
  TNorvaneScheduleRuleItem rule(1);
  rule.SetRuleType(static_cast<int32_t>(c.type));
  rule.SetConditionDateA(c.a);
  rule.SetConditionDateB(c.b);
  EXPECT_EQ(NorvaneWorkSchedule_IsRuleOutdated(rule, Jan(10) + 0.75), c.outdated);
}

// One-day rules and the start rule are judged by their first date, periods by their last, so a
// leave from 1 to 10 January is still current on the 10th. Weekday rules and the base modifier
// carry no dates and do not expire. Nor does an end rule, even one dated 1 January, because it
// goes on applying after its date. The null type and working from home count as outdated even with
// dates ten days ahead.
INSTANTIATE_TEST_SUITE_P(
    Cases, NorvaneWorkScheduleOutdatedTest,
    ::testing::Values(OutdatedCase{"HolidayBefore", TNWS_HOLIDAY, Jan(9) + 0.9, 0, true},
                      OutdatedCase{"HolidaySameDay", TNWS_HOLIDAY, Jan(10), 0, false},
                      OutdatedCase{"StartBefore", TNWS_START, Jan(2), 0, true},
                      OutdatedCase{"LeaveEndingBefore", TNWS_LEAVE_VACATION, Jan(1), Jan(9), true},
                      OutdatedCase{"LeaveEndingToday", TNWS_LEAVE_VACATION, Jan(1), Jan(10), false},
                      OutdatedCase{"ExceptionModifierEndingBefore", TNWS_RULEDMODIFIER, Jan(1), Jan(2), true},
                      OutdatedCase{"OvertimeAhead", TNWS_OVERTIME, Jan(11), Jan(12), false},
                      OutdatedCase{"WeekdayRulesNever", TNWS_DOWFFREE, 0, 0, false},
                      OutdatedCase{"BaseModifierNever", TNWS_BASEMODIFIER, 0, 0, false},
                      OutdatedCase{"EndNever", TNWS_END, Jan(1), 0, false},
                      OutdatedCase{"NullAlways", TNWS_NULL, Jan(20), Jan(20), true},
                      OutdatedCase{"WorkFromHomeAlways", TNWS_WORKFROMHOME, Jan(20), Jan(20), true}),
    [](const ::testing::TestParamInfo<OutdatedCase>& info) { return info.param.name; });

// --- The rule of a day ---

struct FindCase {
  std::string name;
  std::vector<RuleFields> rules;
  int32_t person;
  TDateTime date;
  int32_t expectedRuleIndex;  // into rules; -1 for none
};

class NorvaneWorkScheduleFindRuleTest : public ::testing::TestWithParam<FindCase> {};

// Keeps the items the plan returned, so the check compares pointers: the function must hand back
// the very rule in the plan, not an equal copy.
TEST_P(NorvaneWorkScheduleFindRuleTest, TakesTheHighestApplyingTypeOfThePerson) {
  const FindCase& c = GetParam();
  TPlanFixture plan;
  std::vector<std::shared_ptr<TNorvaneScheduleRuleItem>> rows;
  for (const RuleFields& rule : c.rules) rows.push_back(plan.AddScheduleRule(rule));
  const auto found = NorvaneWorkSchedule_FindRuleForDate(c.person, plan, c.date);
  const std::shared_ptr<INorvaneScheduleRuleItem> expected =
      c.expectedRuleIndex < 0 ? nullptr : rows[static_cast<size_t>(c.expectedRuleIndex)];
  EXPECT_EQ(found, expected);
}

// The rank of the type decides, not the order: a holiday beats a short Friday on 5 January, and
// the half day in the date passed is ignored. Between rules of equal type the first added wins. A
// start rule governs only the days before its date, so a start on the 8th covers 7 January but not
// the 8th. An end rule governs only the days after its date. General rules are not looked up for a
// person.
INSTANTIATE_TEST_SUITE_P(
    Cases, NorvaneWorkScheduleFindRuleTest,
    ::testing::Values(
        FindCase{"NoRules", {}, 0, Jan(5), -1},
        FindCase{"BaseDayAlwaysApplies", {General(TNWS_BASEDAY, 0, 8)}, 0, Jan(5), 0},
        FindCase{"WeekdayRuleOnItsWeekday", {General(TNWS_BASEDAY, 0, 8), General(TNWS_DOWFFREE, 5)}, 0, Jan(6), 1},
        FindCase{"WeekdayRuleNotOnOtherDays", {General(TNWS_BASEDAY, 0, 8), General(TNWS_DOWFFREE, 5)}, 0, Jan(5), 0},
        FindCase{"HolidayBeatsWeekday",
                 {General(TNWS_DOWSHORT, 4, 6), OnDate(TNWS_HOLIDAY, Jan(5))},
                 0,
                 Jan(5) + 0.5,
                 1},
        FindCase{"GeneralRulesAreNotAPersonsRules", {General(TNWS_DOWFFREE, 5)}, kPerson, Jan(6), -1},
        FindCase{"LeaveInItsPeriod",
                 {Own(TNWS_BASEMODIFIER, 0, 0, 80), Own(TNWS_LEAVE_VACATION, Jan(8), Jan(12))},
                 kPerson,
                 Jan(12),
                 1},
        FindCase{"LeaveOutsideItsPeriod",
                 {Own(TNWS_BASEMODIFIER, 0, 0, 80), Own(TNWS_LEAVE_VACATION, Jan(8), Jan(12))},
                 kPerson,
                 Jan(13),
                 0},
        FindCase{"NotYetStarted", {Own(TNWS_START, Jan(8), 0)}, kPerson, Jan(7), 0},
        FindCase{"StartedOnTheStartDay", {Own(TNWS_START, Jan(8), 0)}, kPerson, Jan(8), -1},
        FindCase{"HasLeftAfterTheEndDay", {Own(TNWS_END, Jan(8), 0)}, kPerson, Jan(9), 0},
        FindCase{"StillThereOnTheEndDay", {Own(TNWS_END, Jan(8), 0)}, kPerson, Jan(8), -1},
        FindCase{"WorkFromHomeNeverGoverns", {Own(TNWS_WORKFROMHOME, Jan(8), Jan(8))}, kPerson, Jan(8), -1},
        FindCase{"FirstOfEqualTypesWins",
                 {Own(TNWS_LEAVE_OTHER, Jan(1), Jan(31)), Own(TNWS_LEAVE_OTHER, Jan(8), Jan(8))},
                 kPerson,
                 Jan(8),
                 0}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return info.param.name; });

// --- Description and marking ---

struct DescriptionCase {
  std::string name;
  TNorvaneWorkScheduleRuleType type;
  float effect;
  std::string caption;
  std::string ruleName;  // what Name receives
  std::string comment;
};

class NorvaneWorkScheduleDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(NorvaneWorkScheduleDescriptionTest, DescribesTheDay) {
  const DescriptionCase& c = GetParam();
  auto rule = std::make_shared<TNorvaneScheduleRuleItem>(1);
  rule->SetRuleType(static_cast<int32_t>(c.type));
  rule->SetEffect(c.effect);
  rule->SetName("Midsummer");
  rule->SetComment("note");
  // Filled beforehand so that a string left unwritten shows up: a base day must clear name and
  // comment, not leave them.
  std::string caption = "x", name = "x", comment = "x";
  EXPECT_TRUE(NorvaneWorkSchedule_DayDescription(rule, caption, name, comment));
  EXPECT_EQ(caption, c.caption);
  EXPECT_EQ(name, c.ruleName);
  EXPECT_EQ(comment, c.comment);
}

// The percentage rules use the name for their text. An exception modifier therefore shows its own
// name as the caption, while a base modifier drops it and reads as a normal work day. Hours print
// with two decimals, 4.5 as 4.50, and percentages without. Working from home still returns true,
// with a dash and two empty strings.
INSTANTIATE_TEST_SUITE_P(
    Types, NorvaneWorkScheduleDescriptionTest,
    ::testing::Values(
        DescriptionCase{"BaseDay", TNWS_BASEDAY, 8, "Normal work day", "", ""},
        DescriptionCase{"WeekdayHoliday", TNWS_DOWHOLIDAY, 0, "Holiday", "Midsummer", "note"},
        DescriptionCase{"FreeDay", TNWS_FREEDAY, 0, "Work free day", "Midsummer", "note"},
        DescriptionCase{"ShortDay", TNWS_SHORTDAY, 4.5F, "Work day is 4.50 h", "Midsummer", "note"},
        DescriptionCase{"BaseModifier", TNWS_BASEMODIFIER, 80, "Normal work day", "80 % of work is schedulable", "note"},
        DescriptionCase{"ExceptionModifier", TNWS_RULEDMODIFIER, 50, "Midsummer", "50 % of work is schedulable", "note"},
        DescriptionCase{"RequestedLeave", TNWS_LEAVE_REQ, 0, "Leave, requested", "Midsummer", "note"},
        DescriptionCase{"Reserved", TNWS_RESERVED, 0, "Reserved for other work", "Midsummer", "note"},
        DescriptionCase{"Overtime", TNWS_OVERTIME, 10, "Working 10.00 h", "Midsummer", "note"},
        DescriptionCase{"Start", TNWS_START, 0, "Has not started working", "Midsummer", "note"},
        DescriptionCase{"End", TNWS_END, 0, "Has left work", "Midsummer", "note"},
        DescriptionCase{"WorkFromHome", TNWS_WORKFROMHOME, 0, "-", "", ""}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return info.param.name; });

// A null rule answers false and leaves the caller's strings as they were; joining them checks all
// three at once.
TEST(NorvaneWorkScheduleDescriptionTest, WithoutARuleNothingIsWritten) {
  std::string caption = "c", name = "n", comment = "m";
  EXPECT_FALSE(NorvaneWorkSchedule_DayDescription(nullptr, caption, name, comment));
  EXPECT_EQ(caption + name + comment, "cnm");
}

// Marking weighs the general rules and the person's own rules together, unlike the rule lookup,
// which takes only one of the two groups.
TEST(NorvaneWorkScheduleDayMarkingTest, MarksByTheHighestMarkingRule) {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  // The colours live in a global style object, so it is initialised before the table below reads
  // them.
  style.CheckInit();
  TPlanFixture plan;
  // The rule helpers set no name, yet the name is the text that the marking returns.
  auto rule = [&plan](RuleFields fields, std::string name) {
    fields.Name = std::move(name);
    plan.AddScheduleRule(fields);
  };
  rule(General(TNWS_DOWFFREE, 5), "Saturday");
  rule(OnDate(TNWS_HOLIDAY, Jan(6)), "Epiphany");
  rule(Own(TNWS_LEAVE_VACATION, Jan(8), Jan(9)), "Skiing");
  rule(Own(TNWS_BASEMODIFIER, 0, 0, 50), "Half");
  rule(Own(TNWS_END, Jan(20), 0), "Retires");
  rule(Own(TNWS_LEAVE_OTHER, Jan(10), Jan(10), 0, kPerson + 1), "Someone else");

  struct Expectation {
    TDateTime date;
    int32_t person;
    int64_t colour;
    std::string text;
  };
  // 5 January has only the 50 percent modifier, which does not mark, so the colour is -1. 6
  // January is a Saturday too, but the holiday ranks higher. Person 0 has no personal rules, so
  // the leave on 8 January is absent there. The end rule beats the free Saturday on 20 and 27
  // January, and it marks from its own date on, although the rule lookup lets it govern only from
  // the day after.
  const std::vector<Expectation> expectations{
      {Jan(5), kPerson, -1, ""},
      {Jan(13), kPerson, style.ColorTimelineBGFree, "Saturday"},
      {Jan(6), kPerson, style.ColorTimelineBGHolliday, "Epiphany"},
      {Jan(8), kPerson, style.ColorTimelineVacation, "Skiing"},
      {Jan(8), 0, -1, ""},
      {Jan(10), kPerson, -1, ""},
      {Jan(20), kPerson, style.ColorPrioListMonthBGJanuary, "Retires"},
      {Jan(27), kPerson, style.ColorPrioListMonthBGJanuary, "Retires"},
  };
  for (const Expectation& e : expectations) {
    SCOPED_TRACE(FormatIsoDate(e.date) + " person " + std::to_string(e.person));
    // The old text must be replaced even when no rule marks the day, so it starts out non-empty.
    std::string text = "stale";
    EXPECT_EQ(NorvaneWorkSchedule_DayMarking(plan, e.person, text, e.date), e.colour);
    EXPECT_EQ(text, e.text);
  }
}

// --- Working from home and the default rules ---

class NorvaneWorkScheduleChangeTest : public ::testing::Test {
 protected:
  // Fixes today at 10 January, 09:36. Toggling compares rule dates with today, so the dates in
  // these tests are past or future only against this clock.
  void SetUp() override { SetClock(std::make_shared<FixedClock>(Jan(10) + 0.4)); }
  // The clock is shared, so the fixed one is taken out again and does not carry over into later
  // tests.
  void TearDown() override { SetClock(nullptr); }

  // Skips rules flagged as deleted, so the count holds whether a toggle flags a rule or drops it.
  // The order of the plan's list is kept, and one test relies on it.
  std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> LiveWorkFromHome() const {
    std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> result;
    for (const auto& rule : plan.GetScheduleRulesList()) {
      if (!rule->GetIsDeleted() && rule->GetRuleType() == static_cast<int32_t>(TNWS_WORKFROMHOME)) {
        result.push_back(rule);
      }
    }
    return result;
  }

  TPlanFixture plan;
};

// Both dates are today or later, so the clean-up of past rules does not interfere. Each toggle
// saves once, off as well as on: 2 dates times 2 toggles make 4 saves.
TEST_F(NorvaneWorkScheduleChangeTest, TogglingTwiceOnTheSameDateLeavesNoRule) {
  plan.AddPerson(Person(kPerson));
  for (TDateTime date : {Jan(10), Jan(15)}) {
    SCOPED_TRACE(FormatIsoDate(date));
    EXPECT_TRUE(NorvaneWorkSchedule_ToggleWorkFromHome(plan, kPerson, date));
    const auto rules = LiveWorkFromHome();
    ASSERT_EQ(rules.size(), 1U);
    EXPECT_EQ(rules[0]->GetPersonId(), kPerson);
    EXPECT_EQ(rules[0]->GetConditionDateA(), date);
    EXPECT_EQ(rules[0]->GetConditionDateB(), date);
    EXPECT_EQ(rules[0]->GetName(), "Working from home");
    EXPECT_TRUE(NorvaneWorkSchedule_ToggleWorkFromHome(plan, kPerson, date));
    EXPECT_TRUE(LiveWorkFromHome().empty());
  }
  EXPECT_EQ(plan.GetSaveCount(), 4);
}

// The clean-up reaches beyond the person being toggled: another person's rule for 2 January goes,
// the one for 12 January stays. The new rule for 11 January is added after it, hence the order 12,
// 11.
TEST_F(NorvaneWorkScheduleChangeTest, EveryToggleRemovesRulesDatedBeforeToday) {
  plan.AddPerson(Person(kPerson));
  plan.AddScheduleRule(Own(TNWS_WORKFROMHOME, Jan(2), Jan(2), 0, kPerson + 1));
  plan.AddScheduleRule(Own(TNWS_WORKFROMHOME, Jan(12), Jan(12), 0, kPerson + 1));
  EXPECT_TRUE(NorvaneWorkSchedule_ToggleWorkFromHome(plan, kPerson, Jan(11)));
  std::vector<TDateTime> dates;
  for (const auto& rule : LiveWorkFromHome()) dates.push_back(rule->GetConditionDateA());
  EXPECT_EQ(dates, (std::vector<TDateTime>{Jan(12), Jan(11)}));
}

// The existing rule is older than today and falls to the clean-up, so the toggle ends with one
// rule for 3 January, where a current date would end with none.
TEST_F(NorvaneWorkScheduleChangeTest, TogglingADateBeforeTodayAlwaysLeavesANewRule) {
  plan.AddPerson(Person(kPerson));
  plan.AddScheduleRule(Own(TNWS_WORKFROMHOME, Jan(3), Jan(3)));
  EXPECT_TRUE(NorvaneWorkSchedule_ToggleWorkFromHome(plan, kPerson, Jan(3)));
  const auto rules = LiveWorkFromHome();
  ASSERT_EQ(rules.size(), 1U);
  EXPECT_EQ(rules[0]->GetConditionDateA(), Jan(3));
}

// The call still returns true, so its result does not tell whether a rule was written; the save
// count does.
TEST_F(NorvaneWorkScheduleChangeTest, AnUnknownPersonGetsNoRuleAndNoSave) {
  EXPECT_TRUE(NorvaneWorkSchedule_ToggleWorkFromHome(plan, 99, Jan(12)));
  EXPECT_TRUE(LiveWorkFromHome().empty());
  EXPECT_EQ(plan.GetSaveCount(), 0);
}

// The defaults belong to person 0 and are saved once for all three, not rule by rule.
TEST_F(NorvaneWorkScheduleChangeTest, DefaultRulesGiveAFiveDayWeekOfEightHours) {
  EXPECT_TRUE(NorvaneWorkSchedule_CreateDefaultRules(plan));
  EXPECT_EQ(plan.GetSaveCount(), 1);
  std::vector<std::string> names;
  for (const auto& rule : plan.GetScheduleRulesList()) {
    EXPECT_EQ(rule->GetPersonId(), 0);
    names.push_back(rule->GetName());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Normal work day", "Sunday", "Saturday"}));
  std::vector<float> base;
  NorvaneWorkSchedule_BuildBaseSchedule(plan, 7, base, kWednesday);
  // From Wednesday on: three work days, Saturday and Sunday free, then Monday and Tuesday.
  EXPECT_EQ(base, (std::vector<float>{8, 8, 8, 0, 0, 8, 8}));
}

}  // namespace
}  // namespace quillon
