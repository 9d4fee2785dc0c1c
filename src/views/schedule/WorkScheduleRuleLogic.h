#pragma once

// The rules behind the work-schedule rule list that need no widget: who may edit which list, how a
// typed value becomes a rule's Effect, how the rows are ordered, which joining sentence a row shows
// and which types a new rule may have. The rows and the page call these; tests try them directly.
//
// Values are hours (0 to 24) or per cent (0 to 100, 0 to 9999 for a team) by rule type; dates are
// TDateTime day counts. Main thread (the permission checks read the current login).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"

namespace quillon {

class INorvaneScheduleRuleItem;
struct FormatSettings;

// Whether the rights table (NorvaneRights.h) lets the session write the rules of the list: the
// person's own list, and every list for an administrator (a service login among them); PersonId 0,
// the general rules, only an administrator. The server's guards hold the same.
bool WorkScheduleMayEditList(int32_t PersonId);
// Managing the schedules (holiday import, general rules, clean-up of the general list): whoever may
// write the general rules, outside scenario mode.
bool WorkScheduleMayManage();

// The types a new rule of a list may have, in list order: 1 to 7 for the general rules, 8 to 19
// for a person's. "Working from home" (20) is never offered: the list does not show such rules.
std::vector<TNorvaneWorkScheduleRuleType> WorkScheduleOfferedTypes(bool Personal);

// The Effect a typed value gives a rule of Type, or nothing when the text is no number (and, for an
// hours type, no time of day such as "7:30"): the stored value then stays. Numbers use the
// decimal separator of Format and are rounded to two decimals; per cent is kept within 0..100
// (0..9999 for a team), hours within 0..24; a type that takes neither gives 0.
std::optional<float> WorkScheduleEffectFromText(std::string_view Text, TNorvaneWorkScheduleRuleType Type, bool Team,
                                                const FormatSettings& Format);
// Short weekdays, short days, part days and overtime never have less than one hour.
float WorkScheduleMinimumEffect(TNorvaneWorkScheduleRuleType Type, float Effect);

// The list order of two rules at Now: negative when L comes first, 0 when equal. Outdated rules go
// last; then by type with the weekday rules (2 to 4), the dated day rules (5 to 7) and the dated
// modifiers (9 to 17) each counted as one type; then by value, weekday or date A as the type says,
// then date B or value, then value, and last by the time of the last edit.
int WorkScheduleCompareRules(const INorvaneScheduleRuleItem& L, const INorvaneScheduleRuleItem& R, TDateTime Now);

// Where a row's joining sentence goes.
enum class TWorkScheduleEffectAnchor : uint8_t { None, NameEdit, DateA, DateB };
enum class TWorkScheduleEffectAlign : uint8_t { Left, Centre, Right };
struct TWorkScheduleEffectLabel {
  TWorkScheduleEffectAnchor After = TWorkScheduleEffectAnchor::None;
  std::string Text;
  int Width = 0;
  TWorkScheduleEffectAlign Align = TWorkScheduleEffectAlign::Centre;
};
TWorkScheduleEffectLabel WorkScheduleEffectLabel(TNorvaneWorkScheduleRuleType Type);

}  // namespace quillon
