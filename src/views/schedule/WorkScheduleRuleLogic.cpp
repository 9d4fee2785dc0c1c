/*
 * Turns typed text into a rule's effect, orders the rows of a rule list and answers which types
 * and edits a list allows. Text is tried as a number first and as a time of day only for types
 * that take hours; the arguments of the type then choose the range it is clamped to. The
 * comparison goes from coarse to fine keys and stops at the first that differs. No state is kept
 * here: the permission checks ask for the current login at each call.
 */
#include "views/schedule/WorkScheduleRuleLogic.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/FormatSettings.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "scheduling/NorvaneWorkSchedule.h"

namespace quillon {

namespace {

std::string_view TrimText(std::string_view Text)
{
    while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t'))
        Text.remove_prefix(1);
    while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t'))
        Text.remove_suffix(1);
    return Text;
}

// A decimal number written with Format's decimal separator (or "."), optionally signed; the whole
// text must be the number.
std::optional<double> ParseLocaleNumber(std::string_view Text, const FormatSettings& Format)
{
    std::string text(TrimText(Text));
    if (text.empty())
        return std::nullopt;
    // from_chars reads only ".", so with "," as separator "7,5" is rewritten to "7.5", and a text
    // that already holds a "." is refused. Only the first separator is replaced: "1,5,0" becomes
    // "1.5,0" and fails the whole-text check below.
    const std::string& separator = Format.decimalSeparator;
    if (!separator.empty() && separator != ".") {
        if (text.find('.') != std::string::npos)
            return std::nullopt;
        if (const size_t at = text.find(separator); at != std::string::npos)
            text.replace(at, separator.size(), 1, '.');
    }
    // from_chars takes a leading minus but no plus. A lone "+" leaves an empty text, which it
    // reports as an error.
    if (text.front() == '+')
        text.erase(0, 1);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // Comparing ptr with end refuses trailing text such as "7h" or, as the format is fixed, "1e3".
    // isfinite keeps out "inf" and "nan", which from_chars can parse.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "7:30" as 7.5 hours; hours 0 to 24 and minutes 0 to 59 (two digits).
std::optional<double> ParseTimeOfDay(std::string_view Text)
{
    Text = TrimText(Text);
    const size_t colon = Text.find(':');
    // Needs at least one character before the colon and exactly two after it: "7:05" passes, "7:5"
    // and ":30" do not.
    if (colon == std::string_view::npos || colon == 0 || Text.size() - colon - 1 != 2)
        return std::nullopt;
    int hours = 0;
    int minutes = 0;
    const char* hEnd = Text.data() + colon;
    if (auto [p, ec] = std::from_chars(Text.data(), hEnd, hours); ec != std::errc() || p != hEnd)
        return std::nullopt;
    const char* mEnd = Text.data() + Text.size();
    if (auto [p, ec] = std::from_chars(hEnd + 1, mEnd, minutes); ec != std::errc() || p != mEnd)
        return std::nullopt;
    // "24:30" passes as 24.5; WorkScheduleEffectFromText clamps it to 24.
    if (hours < 0 || hours > 24 || minutes < 0 || minutes > 59)
        return std::nullopt;
    return hours + minutes / 60.0;
}

// Reduces a difference to -1, 0 or 1, so that half an hour or part of a day still counts instead
// of being cut to 0 by a conversion to int.
int Sign(double Value) { return (Value > 0) - (Value < 0); }

TNorvaneWorkScheduleRuleType TypeOf(const INorvaneScheduleRuleItem& Rule)
{
    return NorvaneWorkSchedule_IntToRuleType(Rule.GetRuleType());
}

bool IsDatedModifier(int Type) { return Type >= 9 && Type <= 17; }

// The type number with the groups that sort as one type folded together.
int SortGroup(int Type)
{
    // Each group takes its lowest number and so keeps its place among the single types: 8 sorts
    // after 5 to 7 and before 9 to 17, and 18 after those.
    if (Type >= 2 && Type <= 4)
        return 2;
    if (Type >= 5 && Type <= 7)
        return 5;
    if (IsDatedModifier(Type))
        return 9;
    return Type;
}

}  // namespace

bool WorkScheduleMayEditList(int32_t PersonId)
{
    // A negative PersonId is checked as 0, the general rules.
    return NorvaneMayWritePersonRow(CurrentRightsPerson(), TRightsTable::ScheduleRule, std::max(PersonId, 0));
}

bool WorkScheduleMayManage()
{
    return NorvaneMayWritePersonRow(CurrentRightsPerson(), TRightsTable::ScheduleRule, 0) && !IsScenarioMode();
}

std::vector<TNorvaneWorkScheduleRuleType> WorkScheduleOfferedTypes(bool Personal)
{
    std::vector<TNorvaneWorkScheduleRuleType> types;
    const int first = Personal ? 8 : 1;
    const int last = Personal ? 19 : 7;
    for (int t = first; t <= last; ++t)
        types.push_back(NorvaneWorkSchedule_IntToRuleType(t));
    return types;
}

std::optional<float> WorkScheduleEffectFromText(std::string_view Text, TNorvaneWorkScheduleRuleType Type, bool Team,
                                                const FormatSettings& Format)
{
    const TNorvaneWorkScheduleArgumentsSet args = NorvaneWorkSchedule_RuleArguments(Type);
    const bool hours = args.Contains(TNWSARG_HOURS);
    const bool percent = args.Contains(TNWSARG_PERCENT);
    if (const std::optional<double> number = ParseLocaleNumber(Text, Format)) {
        // Rounds to two decimals before clamping: 7.256 becomes 7.26, and -5 becomes 0. Per cent
        // is tested before hours, so a type taking both would be read as per cent.
        const double rounded = std::round(*number * 100.0) / 100.0;
        if (percent)
            return float(std::clamp(rounded, 0.0, Team ? 9999.0 : 100.0));
        if (hours)
            return float(std::clamp(rounded, 0.0, 24.0));
        return 0.0F;
    }
    // Reached only when the text is no number. A time is not rounded as numbers are: "7:20" stays
    // about 7.3333.
    if (hours) {
        if (const std::optional<double> time = ParseTimeOfDay(Text))
            return float(std::clamp(*time, 0.0, 24.0));
    }
    return std::nullopt;
}

float WorkScheduleMinimumEffect(TNorvaneWorkScheduleRuleType Type, float Effect)
{
    // Parsing does not apply this lower bound, so it is a step of its own: a part day of 0.5
    // becomes 1 here, while the types not listed keep their value, 0 included.
    switch (Type) {
    case TNWS_DOWSHORT:
    case TNWS_SHORTDAY:
    case TNWS_PARTDAY:
    case TNWS_OVERTIME: return std::max(Effect, 1.0F);
    default: return Effect;
    }
}

int WorkScheduleCompareRules(const INorvaneScheduleRuleItem& L, const INorvaneScheduleRuleItem& R, TDateTime Now)
{
    // Both rules are tested against the same Now; a sort has to pass one Now to each comparison,
    // or a rule expiring meanwhile would change its place halfway.
    const bool lOld = NorvaneWorkSchedule_IsRuleOutdated(L, Now);
    const bool rOld = NorvaneWorkSchedule_IsRuleOutdated(R, Now);
    if (lOld != rOld)
        return lOld ? 1 : -1;
    const int lType = L.GetRuleType();
    // Types 10 and 15 both fold to 9 and go on to the keys below, while 8 against 9 is decided
    // here.
    if (const int d = SortGroup(lType) - SortGroup(R.GetRuleType()); d != 0)
        return d < 0 ? -1 : 1;
    int c = 0;
    switch (TypeOf(L)) {
    case TNWS_BASEDAY:
    case TNWS_BASEMODIFIER: c = Sign(double(L.GetEffect()) - R.GetEffect()); break;
    case TNWS_DOWHOLIDAY:
    case TNWS_DOWFFREE:
    case TNWS_DOWSHORT: c = Sign(L.GetConditionDoW() - R.GetConditionDoW()); break;
    case TNWS_NULL:
    case TNWS_WORKFROMHOME: break;
    default: c = Sign(L.GetConditionDateA() - R.GetConditionDateA()); break;
    }
    if (c != 0)
        return c;
    if (lType == 4 || lType == 7)
        c = Sign(double(L.GetEffect()) - R.GetEffect());
    else if (IsDatedModifier(lType))
        c = Sign(L.GetConditionDateB() - R.GetConditionDateB());
    // Dated modifiers that still tie after date B go on to their effect: with equal dates, 4 comes
    // before 6.
    if (c != 0)
        return c;
    if (IsDatedModifier(lType))
        c = Sign(double(L.GetEffect()) - R.GetEffect());
    if (c != 0)
        return c;
    // The older edit comes first; 0 is returned only when the edit times are equal too.
    return Sign(L.GetLastEdit() - R.GetLastEdit());
}

TWorkScheduleEffectLabel WorkScheduleEffectLabel(TNorvaneWorkScheduleRuleType Type)
{
    using A = TWorkScheduleEffectAnchor;
    using Al = TWorkScheduleEffectAlign;
    // Types without a case get the default label, whose anchor is None. TNWS_RULEDMODIFIER differs
    // from that: its text is empty, but it keeps an anchor and a width.
    switch (Type) {
    case TNWS_PARTDAY:
    case TNWS_OVERTIME: return {A::DateB, "is", 40, Al::Centre};
    case TNWS_DOWSHORT:
    case TNWS_SHORTDAY: return {A::DateA, "is", 40, Al::Centre};
    case TNWS_BASEDAY: return {A::NameEdit, "A normal work day is", 135, Al::Right};
    case TNWS_RULEDMODIFIER: return {A::DateB, "", 40, Al::Centre};
    case TNWS_BASEMODIFIER: return {A::NameEdit, "Schedulable part of work day", 240, Al::Right};
    case TNWS_DOWHOLIDAY:
    case TNWS_HOLIDAY: return {A::DateA, "is a work free holiday.", 250, Al::Left};
    case TNWS_DOWFFREE:
    case TNWS_FREEDAY: return {A::DateA, "is a work free day.", 250, Al::Left};
    case TNWS_START: return {A::DateA, "is first day of work.", 250, Al::Left};
    case TNWS_END: return {A::DateA, "is last day of work.", 250, Al::Left};
    default: return {};
    }
}

}  // namespace quillon
