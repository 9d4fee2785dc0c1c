/*
 * Turns stored schedule rules into hours per day and into the texts and colours that views show
 * for a day. Readers take a private copy of the live rules and compare dates as whole days. Hours
 * come in two passes: the base schedule is built first, then the person schedule scales it and
 * overwrites days in a fixed order of layers. The day lookups instead let the highest type number
 * win, so the numeric order of the rule types carries meaning. Toggling work from home and
 * creating the defaults are the parts that write to the store and save it.
 */
#include "scheduling/NorvaneWorkSchedule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/INorvaneScheduleRuleItem.h"

namespace quillon {

namespace {

using RulePtr = std::shared_ptr<INorvaneScheduleRuleItem>;

// One table row per rule type. Arguments tells which of a rule's fields the type uses, and the
// text pointers refer to string literals, so they stay valid for the whole run.
struct RuleTypeInfo {
  const char* Caption;
  TNorvaneWorkScheduleArgumentsSet Arguments;
  const char* Prompt;
};

// A row's position is its type number, so rows must stay in enum order: row 7, for example, is
// "Day is short". Leaving one out would still compile, shift the later rows and end the array with
// null captions. The table is built on the first call and shared afterwards.
const std::array<RuleTypeInfo, kNorvaneWorkScheduleRuleTypeCount>& RuleTypeTable() {
  static const std::array<RuleTypeInfo, kNorvaneWorkScheduleRuleTypeCount> table{{
      {"-", {}, ""},
      {"Normal work day", {TNWSARG_HOURS}, "Enter length of a normal work day in hours."},
      {"Weekday is holiday", {TNWSARG_DOW}, ""},
      {"Weekday is free", {TNWSARG_DOW}, ""},
      {"Weekday is short", {TNWSARG_DOW, TNWSARG_HOURS}, "Enter length work day."},
      {"Day is holiday", {TNWSARG_DATEA}, ""},
      {"Day is free", {TNWSARG_DATEA}, ""},
      {"Day is short", {TNWSARG_DATEA, TNWSARG_HOURS}, "Enter length work day."},
      {"Base modifier", {TNWSARG_PERCENT}, "Enter part of day available for scheduled work."},
      {"Exception modifier", {TNWSARG_DATEA, TNWSARG_DATEB, TNWSARG_PERCENT},
       "Enter part of day available for scheduled work."},
      {"Leave, preliminary", {TNWSARG_DATEA, TNWSARG_DATEB}, ""},
      {"Leave, requested", {TNWSARG_DATEA, TNWSARG_DATEB}, ""},
      {"Leave, vacation", {TNWSARG_DATEA, TNWSARG_DATEB}, ""},
      {"Leave, parental", {TNWSARG_DATEA, TNWSARG_DATEB}, ""},
      {"Leave", {TNWSARG_DATEA, TNWSARG_DATEB}, ""},
      {"Reserved for work", {TNWSARG_DATEA, TNWSARG_DATEB}, ""},
      {"Part day", {TNWSARG_DATEA, TNWSARG_DATEB, TNWSARG_HOURS}, "Enter length work day."},
      {"Overtime", {TNWSARG_DATEA, TNWSARG_DATEB, TNWSARG_HOURS}, "Enter total length work day."},
      {"Start from", {TNWSARG_DATEA}, ""},
      {"Work until", {TNWSARG_DATEA}, ""},
      {"Error", {TNWSARG_DATEA}, "Error"},
  }};
  return table;
}

int32_t TypeValue(TNorvaneWorkScheduleRuleType type) { return static_cast<int32_t>(type); }

// A stored number outside the known range becomes TNWS_NULL, so callers can switch on the result
// without checking the raw value.
TNorvaneWorkScheduleRuleType TypeOf(const INorvaneScheduleRuleItem& rule) {
  return NorvaneWorkSchedule_IntToRuleType(rule.GetRuleType());
}

// Relies on the leave types being consecutive in the enum; a new leave type placed elsewhere would
// not be recognised.
bool IsLeave(TNorvaneWorkScheduleRuleType type) { return type >= TNWS_LEAVE_PREL && type <= TNWS_LEAVE_OTHER; }

// The day number of a date-time (days since the epoch, rounded down).
int64_t Day(TDateTime value) { return static_cast<int64_t>(std::floor(value)); }

// The live rules of the store, in list order.
std::vector<RulePtr> LiveRules(const INorvaneModelStore& DR) {
  // The vector belongs to the caller, so erasing from it leaves the store's list untouched, and
  // ToggleWorkFromHome can delete rules while looping over it.
  std::vector<RulePtr> rules = DR.GetScheduleRulesList();
  // Null entries go as well, which lets the loops below dereference each rule without a test.
  std::erase_if(rules, [](const RulePtr& rule) { return !rule || rule->GetIsDeleted(); });
  return rules;
}

// The inclusive day range [First, Last] of a schedule of DayCount days; empty when First > Last.
struct DayRange {
  // The defaults form an empty range, so a loop from First to Last runs zero times.
  int64_t First = 0;
  int64_t Last = -1;
};

// The days of a dated rule from date A to date B, clipped to the horizon; empty when the period lies
// wholly outside it.
DayRange PeriodDays(const INorvaneScheduleRuleItem& rule, int64_t startDay, int32_t dayCount) {
  const int64_t a = Day(rule.GetConditionDateA()) - startDay;
  const int64_t b = Day(rule.GetConditionDateB()) - startDay;
  // With 10 days, a period from day -2 to day 3 gives 0 to 3, and one from day 12 on gives the
  // empty range. A period whose B lies before its A also comes out empty, because First then
  // exceeds Last.
  if (a >= dayCount || b < 0) return {};
  return {std::max<int64_t>(a, 0), std::min<int64_t>(b, dayCount - 1)};
}

// Does no bounds check: the range must already be clipped to the span. An empty range writes
// nothing.
void Fill(std::span<float> hours, DayRange range, float value) {
  for (int64_t d = range.First; d <= range.Last; ++d) hours[static_cast<size_t>(d)] = value;
}

std::string FormatHours(float value) { return FormatFloat(value, 2); }
std::string FormatPercent(float value) { return FormatFloat(value, 0); }

}  // namespace

TNorvaneWorkScheduleRuleType NorvaneWorkSchedule_IntToRuleType(int32_t value) {
  // The check has to precede the cast, because the result is used as an index into the rule type
  // table.
  if (value < 0 || value >= kNorvaneWorkScheduleRuleTypeCount) return TNWS_NULL;
  return static_cast<TNorvaneWorkScheduleRuleType>(value);
}

TNorvaneWorkScheduleArgumentsSet NorvaneWorkSchedule_RuleArguments(TNorvaneWorkScheduleRuleType RuleType) {
  // Passing the value through IntToRuleType first keeps the index inside the table; an unknown
  // type gets the empty argument set of row 0.
  return RuleTypeTable()[static_cast<size_t>(NorvaneWorkSchedule_IntToRuleType(TypeValue(RuleType)))].Arguments;
}

std::string NorvaneWorkSchedule_RuleTypeName(TNorvaneWorkScheduleRuleType RuleType) {
  if (TypeValue(RuleType) >= TypeValue(TNWS_WORKFROMHOME)) return "Error";
  return RuleTypeTable()[static_cast<size_t>(RuleType)].Caption;
}

std::string NorvaneWorkSchedule_RuleValuePrompt(TNorvaneWorkScheduleRuleType RuleType) {
  if (TypeValue(RuleType) >= TypeValue(TNWS_WORKFROMHOME)) return "Error";
  return RuleTypeTable()[static_cast<size_t>(RuleType)].Prompt;
}

bool NorvaneWorkSchedule_IsModifierRule(TNorvaneWorkScheduleRuleType RuleType) {
  // Depends on the modifiers being numbered after the base types; TNWS_WORKFROMHOME, the last
  // type, counts as one too.
  return TypeValue(RuleType) >= TypeValue(TNWS_BASEMODIFIER);
}

TNorvaneWorkScheduleRuleType NorvaneWorkSchedule_RuleTypeFromIndex(int32_t Index, TNorvaneWorkScheduleRuleList List) {
  // Index 2 gives type 10 in the modifier list and type 3 in the base list. The sum is made in 64
  // bits so that a very large index cannot overflow before the range check.
  const int64_t value = static_cast<int64_t>(Index) + (List == TNorvaneWorkScheduleRuleList::Modifier ? 8 : 1);
  if (value < 0 || value >= kNorvaneWorkScheduleRuleTypeCount) return TNWS_NULL;
  return NorvaneWorkSchedule_IntToRuleType(static_cast<int32_t>(value));
}

int32_t NorvaneWorkSchedule_IndexFromRuleType(TNorvaneWorkScheduleRuleType RuleType, TNorvaneWorkScheduleRuleList List) {
  // The inverse of RuleTypeFromIndex. A type that comes before the list's first one gives a
  // negative index: TNWS_BASEDAY in the modifier list gives 1 - 8 = -7.
  return TypeValue(RuleType) - (List == TNorvaneWorkScheduleRuleList::Modifier ? 8 : 1);
}

bool NorvaneWorkSchedule_IsRuleOutdated(const INorvaneScheduleRuleItem& Rule, TDateTime Date) {
  const TNorvaneWorkScheduleRuleType type = TypeOf(Rule);
  switch (type) {
    case TNWS_HOLIDAY:
    case TNWS_FREEDAY:
    case TNWS_SHORTDAY:
    case TNWS_START:
      // Whole days are compared with a strict less-than, so a rule dated on Date's own day still
      // counts as current, whatever the time of day.
      return Day(Rule.GetConditionDateA()) < Day(Date);
    case TNWS_BASEDAY:
    case TNWS_DOWHOLIDAY:
    case TNWS_DOWFFREE:
    case TNWS_DOWSHORT:
    case TNWS_BASEMODIFIER:
    case TNWS_END:
      return false;
    case TNWS_NULL:
    case TNWS_WORKFROMHOME:
      return true;
    default:
      return Day(Rule.GetConditionDateB()) < Day(Date);  // the period rules, 9 to 17
  }
}

void NorvaneWorkSchedule_BuildBaseSchedule(const INorvaneModelStore& DR, int32_t DayCount, std::vector<float>& Hours,
                                           TDateTime StartDate) {
  // A negative count is treated as zero days and gives an empty schedule.
  const int32_t n = std::max(DayCount, 0);
  const std::vector<RulePtr> rules = LiveRules(DR);

  float baseHours = kNorvaneWorkSchedule_DefaultBaseHours;
  for (const RulePtr& rule : rules) {
    // Base day rules that belong to a person are passed over here, and the first general one ends
    // the search.
    if (TypeOf(*rule) == TNWS_BASEDAY && rule->GetPersonId() == 0) {
      baseHours = rule->GetEffect();
      break;
    }
  }
  // Assign discards whatever the vector held before, so the caller may reuse it.
  Hours.assign(static_cast<size_t>(n), baseHours);

  const int64_t startDay = Day(StartDate);
  const int startWeekday = IsoWeekday(static_cast<TDateTime>(startDay));
  for (const RulePtr& rule : rules) {
    const TNorvaneWorkScheduleRuleType type = TypeOf(*rule);
    switch (type) {
      case TNWS_DOWHOLIDAY:
      case TNWS_DOWFFREE:
      case TNWS_DOWSHORT: {
        const int32_t dow = rule->GetConditionDoW();
        // The test is needed because 7 would otherwise pass as a weekday: with a Monday start it
        // gives d = 7, which is the next Monday. The break leaves the switch and the loop goes on
        // with the next rule.
        if (dow < 0 || dow > 6) break;  // names no weekday
        const float value = type == TNWS_DOWSHORT ? rule->GetEffect() : 0.0F;
        // IsoWeekday counts from 1 and the rule's weekday from 0, hence the + 1. For a Wednesday
        // start (3) and a Monday rule (0), d is -2, then 5 after adding a week, and Wednesday plus
        // 5 days is Monday. The result lies between -6 and 6, so adding 7 once is enough.
        int32_t d = dow - startWeekday + 1;
        if (d < 0) d += 7;
        for (; d < n; d += 7) Hours[static_cast<size_t>(d)] = value;
        break;
      }
      case TNWS_HOLIDAY:
      case TNWS_FREEDAY:
      case TNWS_SHORTDAY: {
        const int64_t d = Day(rule->GetConditionDateA()) - startDay;
        // Writes over whatever is there, including a value from a weekday rule earlier in the
        // list; a weekday rule later in the list can in turn replace it.
        if (d >= 0 && d < n) Hours[static_cast<size_t>(d)] = type == TNWS_SHORTDAY ? rule->GetEffect() : 0.0F;
        break;
      }
      default:
        break;
    }
  }
}

void NorvaneWorkSchedule_BuildPersonSchedule(const INorvaneModelStore& DR, int32_t DayCount,
                                             std::span<const float> BaseHours, int32_t PersonId,
                                             std::span<float> Hours, TDateTime StartDate) {
  const int32_t n = std::max(DayCount, 0);
  // Checked before the first write, since indexing a span is unchecked and a short one would be
  // accessed out of bounds.
  if (BaseHours.size() < static_cast<size_t>(n) || Hours.size() < static_cast<size_t>(n)) {
    throw std::invalid_argument("NorvaneWorkSchedule_BuildPersonSchedule: fewer hours than days");
  }
  std::vector<RulePtr> rules = LiveRules(DR);
  // From here on the list holds just this person's rules, so the layers below need no person test.
  // Their order decides which rule wins on a day, as later layers overwrite earlier ones.
  std::erase_if(rules, [PersonId](const RulePtr& rule) { return rule->GetPersonId() != PersonId; });
  const int64_t startDay = Day(StartDate);

  // Without a base modifier the base hours are taken over unchanged; with several, the first in
  // the list counts.
  double factor = 1.0;
  for (const RulePtr& rule : rules) {
    if (TypeOf(*rule) == TNWS_BASEMODIFIER) {
      factor = 0.01 * rule->GetEffect();
      break;
    }
  }
  for (int32_t d = 0; d < n; ++d) Hours[static_cast<size_t>(d)] = static_cast<float>(BaseHours[static_cast<size_t>(d)] * factor);

  // Exception modifiers replace the base modifier over their periods.
  for (const RulePtr& rule : rules) {
    if (TypeOf(*rule) != TNWS_RULEDMODIFIER) continue;
    const DayRange range = PeriodDays(*rule, startDay, n);
    // The percentage applies to BaseHours, not to the hours already scaled: with 8 base hours, a
    // base modifier of 80 and an exception of 50, the day gets 4 hours and not 3.2. BaseHours and
    // Hours must therefore not share memory. Where exceptions overlap, the later one in the list
    // stands.
    const double ruleFactor = 0.01 * rule->GetEffect();
    for (int64_t d = range.First; d <= range.Last; ++d) {
      Hours[static_cast<size_t>(d)] = static_cast<float>(BaseHours[static_cast<size_t>(d)] * ruleFactor);
    }
  }
  // Part days and overtime set the day's total hours, whatever the base says.
  for (const RulePtr& rule : rules) {
    const TNorvaneWorkScheduleRuleType type = TypeOf(*rule);
    // The effect is a number of hours here, not a percentage, and is written as it stands, so it
    // can give hours to a day whose base is 0.
    if (type == TNWS_PARTDAY || type == TNWS_OVERTIME) Fill(Hours, PeriodDays(*rule, startDay, n), rule->GetEffect());
  }
  // Leave and reserved time take the whole day.
  for (const RulePtr& rule : rules) {
    const TNorvaneWorkScheduleRuleType type = TypeOf(*rule);
    // Runs after part days and overtime, so a leave day ends at 0 hours even if one of those
    // covers it.
    if (IsLeave(type) || type == TNWS_RESERVED) Fill(Hours, PeriodDays(*rule, startDay, n), 0.0F);
  }
  // Nothing before the first working day or after the last one.
  for (const RulePtr& rule : rules) {
    const TNorvaneWorkScheduleRuleType type = TypeOf(*rule);
    const int64_t a = Day(rule->GetConditionDateA()) - startDay;
    if (type == TNWS_START) {
      // A start on day 3 clears days 0 to 2 and keeps day 3. A start on or before the first day
      // makes the range end below 0, so nothing is cleared, and one beyond the horizon clears the
      // whole schedule.
      Fill(Hours, {0, std::min<int64_t>(a - 1, n - 1)}, 0.0F);
    } else if (type == TNWS_END) {
      // The end date itself keeps its hours: an end on day 3 clears from day 4. An end before the
      // horizon clears the whole schedule.
      Fill(Hours, {std::max<int64_t>(a + 1, 0), n - 1}, 0.0F);
    }
  }
}

std::shared_ptr<INorvaneScheduleRuleItem> NorvaneWorkSchedule_FindRuleForDate(int32_t PersonId,
                                                                             const INorvaneModelStore& DR,
                                                                             TDateTime Date) {
  const int64_t day = Day(Date);
  const int weekday = IsoWeekday(static_cast<TDateTime>(day));
  RulePtr best;
  // Starts below the lowest type number, so the first rule that applies is accepted whatever its
  // type.
  int32_t bestType = -1;
  for (const RulePtr& rule : LiveRules(DR)) {
    if (rule->GetPersonId() != PersonId) continue;
    const TNorvaneWorkScheduleRuleType type = TypeOf(*rule);
    bool applies = false;
    switch (type) {
      case TNWS_BASEDAY:
      case TNWS_BASEMODIFIER:
        applies = true;
        break;
      case TNWS_DOWHOLIDAY:
      case TNWS_DOWFFREE:
      case TNWS_DOWSHORT:
        // The weekday from IsoWeekday runs from 1 to 7 and the rule's from 0 to 6, so Sunday
        // matches as 7 == 6 + 1.
        applies = weekday == rule->GetConditionDoW() + 1;
        break;
      case TNWS_HOLIDAY:
      case TNWS_FREEDAY:
      case TNWS_SHORTDAY:
        applies = Day(rule->GetConditionDateA()) == day;
        break;
      case TNWS_START:
        // The start date is the first working day, so the rule governs the days before it;
        // TNWS_END likewise governs the days after its date.
        applies = day < Day(rule->GetConditionDateA());
        break;
      case TNWS_END:
        applies = day > Day(rule->GetConditionDateA());
        break;
      case TNWS_NULL:
      case TNWS_WORKFROMHOME:
        break;
      default:  // the period rules, 9 to 17
        applies = Day(rule->GetConditionDateA()) <= day && day <= Day(rule->GetConditionDateB());
        break;
    }
    // The strict comparison keeps the earlier rule when two of the same type apply. On a day with
    // both a base modifier (8) and a vacation (12), the vacation is returned.
    if (applies && TypeValue(type) > bestType) {
      best = rule;
      bestType = TypeValue(type);
    }
  }
  return best;
}

bool NorvaneWorkSchedule_DayDescription(const std::shared_ptr<INorvaneScheduleRuleItem>& Rule, std::string& Caption,
                                        std::string& Name, std::string& Comment) {
  if (!Rule) return false;
  const TNorvaneWorkScheduleRuleType type = TypeOf(*Rule);
  // Name and Comment start as the rule's own texts; the cases below replace or clear them where
  // the rule's text is not to be shown.
  Name = Rule->GetName();
  Comment = Rule->GetComment();
  switch (type) {
    case TNWS_NULL:
    case TNWS_WORKFROMHOME:
      Caption = "-";
      Name.clear();
      Comment.clear();
      break;
    case TNWS_BASEDAY:
      Caption = "Normal work day";
      Name.clear();
      Comment.clear();
      break;
    case TNWS_DOWHOLIDAY:
    case TNWS_HOLIDAY:
      Caption = "Holiday";
      break;
    case TNWS_DOWFFREE:
    case TNWS_FREEDAY:
      Caption = "Work free day";
      break;
    case TNWS_DOWSHORT:
    case TNWS_SHORTDAY:
      Caption = "Work day is " + FormatHours(Rule->GetEffect()) + " h";
      break;
    case TNWS_BASEMODIFIER:
      Caption = "Normal work day";
      Name = FormatPercent(Rule->GetEffect()) + " % of work is schedulable";
      break;
    case TNWS_RULEDMODIFIER:
      // The rule's name moves up to the caption because Name is needed for the percentage; Comment
      // keeps the rule's text.
      Caption = Rule->GetName();
      Name = FormatPercent(Rule->GetEffect()) + " % of work is schedulable";
      break;
    case TNWS_LEAVE_PREL:
      Caption = "Leave, preliminary";
      break;
    case TNWS_LEAVE_REQ:
      Caption = "Leave, requested";
      break;
    case TNWS_LEAVE_VACATION:
      Caption = "Leave, vacation";
      break;
    case TNWS_LEAVE_PARENTAL:
      Caption = "Leave, parental";
      break;
    case TNWS_LEAVE_OTHER:
      Caption = "Leave";
      break;
    case TNWS_RESERVED:
      Caption = "Reserved for other work";
      break;
    case TNWS_PARTDAY:
    case TNWS_OVERTIME:
      Caption = "Working " + FormatHours(Rule->GetEffect()) + " h";
      break;
    case TNWS_START:
      Caption = "Has not started working";
      break;
    case TNWS_END:
      Caption = "Has left work";
      break;
  }
  return true;
}

int64_t NorvaneWorkSchedule_DayMarking(const INorvaneModelStore& DR, int32_t PersonId, std::string& Text,
                                       TDateTime Date) {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  // Comes before the colour fields are read further down.
  style.CheckInit();
  const int64_t day = Day(Date);
  const int32_t weekday = IsoWeekday(static_cast<TDateTime>(day)) - 1;  // 0 = Monday
  // -1 means no marking, so a colour has to be zero or more to be accepted below.
  int64_t colour = -1;
  // Starting at 0 makes the loop skip TNWS_NULL rules, including those with an unknown stored
  // number.
  int32_t bestType = 0;
  Text.clear();
  for (const RulePtr& rule : LiveRules(DR)) {
    const TNorvaneWorkScheduleRuleType type = TypeOf(*rule);
    const int32_t value = TypeValue(type);
    // Among rules of one type, the first that marks the day wins, since a later equal one is
    // skipped here.
    if (value <= bestType) continue;
    const int64_t a = Day(rule->GetConditionDateA());
    const int64_t b = Day(rule->GetConditionDateB());
    const bool inPeriod = a <= day && day <= b;
    int64_t marking = -1;
    switch (type) {
      case TNWS_DOWHOLIDAY:
        // The weekday and single-day cases do not look at the rule's person, in line with
        // BuildBaseSchedule, which also applies these types whoever they belong to.
        if (rule->GetConditionDoW() == weekday) marking = style.ColorTimelineBGHolliday;
        break;
      case TNWS_DOWFFREE:
        if (rule->GetConditionDoW() == weekday) marking = style.ColorTimelineBGFree;
        break;
      case TNWS_DOWSHORT:
        if (rule->GetConditionDoW() == weekday) marking = style.ColorTimelineBGShort;
        break;
      case TNWS_HOLIDAY:
        if (a == day) marking = style.ColorTimelineBGHolliday;
        break;
      case TNWS_FREEDAY:
        if (a == day) marking = style.ColorTimelineBGFree;
        break;
      case TNWS_SHORTDAY:
        if (a == day) marking = style.ColorTimelineBGShort;
        break;
      default:
        break;
    }
    // Leave through end rules count for their own person alone; with PersonId 0 or below, just the
    // weekday and single-day rules can mark the day.
    if (value >= TypeValue(TNWS_LEAVE_PREL) && value <= TypeValue(TNWS_END) && PersonId > 0 &&
        rule->GetPersonId() == PersonId) {
      if (IsLeave(type)) {
        if (inPeriod) marking = style.ColorTimelineVacation;
      } else if (type == TNWS_RESERVED) {
        if (inPeriod) marking = style.ColorTimelineBGReserved;
      } else if (type == TNWS_PARTDAY) {
        if (inPeriod) marking = style.ColorTimelineBGShort;
      } else if (type == TNWS_OVERTIME) {
        if (inPeriod) marking = style.ColorTimelineBGOvertime;
      } else if (type == TNWS_START) {
        if (day <= a) marking = style.ColorPrioListMonthBGJanuary;
      } else if (type == TNWS_END) {
        if (day >= a) marking = style.ColorPrioListMonthBGJanuary;
      }
    }
    // The best type moves up only when a rule really marks the day, so a higher rule that does not
    // cover it cannot block a lower one that does.
    if (marking >= 0) {
      colour = marking;
      Text = rule->GetName();
      bestType = value;
    }
  }
  return colour;
}

bool NorvaneWorkSchedule_ToggleWorkFromHome(INorvaneModelStore& DR, int32_t PersonId, TDateTime Date) {
  const int64_t today = Day(Today());
  const int64_t day = Day(Date);
  bool toggledOff = false;
  for (const RulePtr& rule : LiveRules(DR)) {
    if (TypeOf(*rule) != TNWS_WORKFROMHOME) continue;
    const int64_t a = Day(rule->GetConditionDateA());
    // Old entries are cleared for everyone whenever somebody toggles, so past work-from-home rules
    // do not pile up in the store.
    if (a < today) {
      DR.DeleteScheduleRuleItem(rule);
    } else if (rule->GetPersonId() == PersonId && a == day) {
      DR.DeleteScheduleRuleItem(rule);
      // The loop continues after a match, so duplicate rules for the same person and day are
      // removed together.
      toggledOff = true;
    }
  }
  if (!toggledOff) {
    const std::shared_ptr<INorvanePersonsItem> person = DR.GetPersonsItem(PersonId);
    // The person is looked up just when a rule is to be added, so an existing rule can be toggled
    // off even if its person is gone or deleted.
    if (!person || person->GetIsDeleted()) return true;
    const RulePtr rule = DR.NewScheduleRuleItem(person, TypeValue(TNWS_WORKFROMHOME));
    rule->SetConditionDateA(Date);
    rule->SetConditionDateB(Date);
    rule->SetName("Working from home");
  }
  return DR.SaveToStorage();
}

// Does not look at the rules already in the store, so a second call adds a second set.
bool NorvaneWorkSchedule_CreateDefaultRules(INorvaneModelStore& DR) {
  const std::shared_ptr<const FormatSettings> settings = GetFormatSettings();
  const RulePtr baseDay = DR.NewScheduleRuleItem(nullptr, TypeValue(TNWS_BASEDAY));
  baseDay->SetEffect(kNorvaneWorkSchedule_DefaultBaseHours);
  baseDay->SetName("Normal work day");
  const RulePtr sunday = DR.NewScheduleRuleItem(nullptr, TypeValue(TNWS_DOWHOLIDAY));
  // No effect is set for the holiday and the free day, since BuildBaseSchedule writes 0 hours for
  // these types without reading it. The weekday number 6 also serves as the index of Sunday's
  // name.
  sunday->SetConditionDoW(6);
  sunday->SetName(settings->longDayNames[6]);
  const RulePtr saturday = DR.NewScheduleRuleItem(nullptr, TypeValue(TNWS_DOWFFREE));
  saturday->SetConditionDoW(5);
  saturday->SetName(settings->longDayNames[5]);
  return DR.SaveToStorage();
}

}  // namespace quillon
