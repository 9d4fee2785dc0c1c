#pragma once

// The meaning of the work-schedule rules (ScheduleRule rows): captions, arguments and prompts of
// the rule types, the hours of schedulable work per day for the general work schedule and for each
// person, the rule that governs a person's day, and the description and marking of a day for the
// views. No state of its own: every routine reads the rules from the model store, in the order of
// its rule list (id order), and ignores rows marked deleted.
//
// Hours are 32-bit floats; day d of a schedule is the calendar day floor(StartDate) + d. Weekdays
// in ConditionDoW count from 0 = Monday to 6 = Sunday.
//
// Threads: the reading routines run on any thread while nobody changes the rules (the scheduler
// builds its schedules on the main thread before a run); ToggleWorkFromHome and CreateDefaultRules
// change and save the registry and run on the main thread.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"

namespace quillon {

class INorvaneModelStore;
class INorvaneScheduleRuleItem;

// Hours of a normal work day when no general TNWS_BASEDAY rule exists.
inline constexpr float kNorvaneWorkSchedule_DefaultBaseHours = 8.0F;

// --- Rule types ---

// Values outside 0 to 20 give TNWS_NULL.
TNorvaneWorkScheduleRuleType NorvaneWorkSchedule_IntToRuleType(int32_t value);
TNorvaneWorkScheduleArgumentsSet NorvaneWorkSchedule_RuleArguments(TNorvaneWorkScheduleRuleType RuleType);
// The caption of the type ("Normal work day", ..., "-" for TNWS_NULL, "Error" for TNWS_WORKFROMHOME).
std::string NorvaneWorkSchedule_RuleTypeName(TNorvaneWorkScheduleRuleType RuleType);
// The prompt for the rule's value; empty for types without a value.
std::string NorvaneWorkSchedule_RuleValuePrompt(TNorvaneWorkScheduleRuleType RuleType);
// True for the modifiers of a person's schedule (8 to 20).
bool NorvaneWorkSchedule_IsModifierRule(TNorvaneWorkScheduleRuleType RuleType);
// The type at a list index of the schedule editor: index + 8 in the modifier list, index + 1 in the
// base list; TNWS_NULL when that is no rule type.
TNorvaneWorkScheduleRuleType NorvaneWorkSchedule_RuleTypeFromIndex(int32_t Index, TNorvaneWorkScheduleRuleList List);
// The list index of a type: type - 8 in the modifier list, type - 1 in the base list.
int32_t NorvaneWorkSchedule_IndexFromRuleType(TNorvaneWorkScheduleRuleType RuleType, TNorvaneWorkScheduleRuleList List);

// Whether the rule no longer affects any day from Date on: for single-day rules and TNWS_START when
// its date A lies before Date's day, for period rules (9 to 17) when its date B does; never for the
// weekday rules, the base day, the base modifier and TNWS_END; always for TNWS_NULL and
// TNWS_WORKFROMHOME.
bool NorvaneWorkSchedule_IsRuleOutdated(const INorvaneScheduleRuleItem& Rule, TDateTime Date);

// --- Schedules ---

// The general work schedule over DayCount days from StartDate: Hours is resized to DayCount; every
// day gets the base hours (the Effect of the first general TNWS_BASEDAY rule, else 8), then every
// base rule (types 2 to 7, of any person) writes its value over the days it covers, later rules
// over earlier ones. Dates outside the horizon are ignored.
void NorvaneWorkSchedule_BuildBaseSchedule(const INorvaneModelStore& DR, int32_t DayCount, std::vector<float>& Hours,
                                           TDateTime StartDate);

// One person's schedule over DayCount days from StartDate, from the general schedule BaseHours
// (DayCount entries) and the person's own modifiers: the base modifier's percentage on every day,
// exception modifiers over their periods, part days and overtime as the day's total hours, leave
// and reserved time as 0, nothing before TNWS_START's date and nothing after TNWS_END's date.
// Writes Hours[0 .. DayCount - 1]. Throws std::invalid_argument when BaseHours or Hours hold fewer
// than DayCount entries.
void NorvaneWorkSchedule_BuildPersonSchedule(const INorvaneModelStore& DR, int32_t DayCount,
                                             std::span<const float> BaseHours, int32_t PersonId,
                                             std::span<float> Hours, TDateTime StartDate);

// --- Views ---

// The rule that governs the person's day (PersonId 0: the general schedule): among the person's own
// rules that apply to the date, the one of the highest type, the first in list order among equal
// types; nullptr when none applies.
std::shared_ptr<INorvaneScheduleRuleItem> NorvaneWorkSchedule_FindRuleForDate(int32_t PersonId,
                                                                             const INorvaneModelStore& DR,
                                                                             TDateTime Date);

// The texts of a hint bubble for a day governed by Rule. Returns false and writes nothing when Rule
// is nullptr.
bool NorvaneWorkSchedule_DayDescription(const std::shared_ptr<INorvaneScheduleRuleItem>& Rule, std::string& Caption,
                                        std::string& Name, std::string& Comment);

// The background colour (ARGB) of the day in the week header of the time reports, or -1 when the
// day is not marked; Text receives the name of the marking rule (empty when none). Reads the style
// record (main thread).
int64_t NorvaneWorkSchedule_DayMarking(const INorvaneModelStore& DR, int32_t PersonId, std::string& Text,
                                       TDateTime Date);

// --- Changes (main thread) ---

// Toggles a one-day "Working from home" rule of the person on Date: first removes every
// working-from-home rule (of any person) dated before today, then removes the person's rule on Date
// or, when there was none, adds one (only when the person exists), and saves the registry.
// Returns false when the save failed; true otherwise (also when the person does not exist and
// nothing was added or saved).
bool NorvaneWorkSchedule_ToggleWorkFromHome(INorvaneModelStore& DR, int32_t PersonId, TDateTime Date);

// Creates the default general rules (an 8-hour base day, Sunday a holiday, Saturday free, named
// with the format settings' long day names) and saves the registry. False when the save failed.
bool NorvaneWorkSchedule_CreateDefaultRules(INorvaneModelStore& DR);

}  // namespace quillon
