#pragma once

// The kinds of work-schedule rule (stored as ScheduleRule.RuleType) and the arguments each uses.
// Types 1 to 7 are base rules of the general work schedule; 8 to 20 modify one person's schedule.

#include <cstdint>
#include <initializer_list>

namespace quillon {

enum class TNorvaneWorkScheduleRuleType : uint8_t {
  TNWS_NULL = 0,
  TNWS_BASEDAY = 1,         // hours of a normal work day
  TNWS_DOWHOLIDAY = 2,      // a weekday is a holiday
  TNWS_DOWFFREE = 3,        // a weekday is free
  TNWS_DOWSHORT = 4,        // a weekday has the given hours
  TNWS_HOLIDAY = 5,         // one date is a holiday
  TNWS_FREEDAY = 6,         // one date is free
  TNWS_SHORTDAY = 7,        // one date has the given hours
  TNWS_BASEMODIFIER = 8,    // percent of every day that can be scheduled
  TNWS_RULEDMODIFIER = 9,   // the same for a period
  TNWS_LEAVE_PREL = 10,
  TNWS_LEAVE_REQ = 11,
  TNWS_LEAVE_VACATION = 12,
  TNWS_LEAVE_PARENTAL = 13,
  TNWS_LEAVE_OTHER = 14,
  TNWS_RESERVED = 15,       // reserved for other work in a period
  TNWS_PARTDAY = 16,        // total hours of every day of a period
  TNWS_OVERTIME = 17,       // total hours of every day of a period
  TNWS_START = 18,          // works from a date on
  TNWS_END = 19,            // works until a date
  TNWS_WORKFROMHOME = 20,   // one day at home; no effect on hours
};
using enum TNorvaneWorkScheduleRuleType;

inline constexpr int32_t kNorvaneWorkScheduleRuleTypeCount = 21;

enum class TNorvaneWorkScheduleArguments : uint8_t {
  TNWSARG_DATEA = 0,
  TNWSARG_DATEB,
  TNWSARG_DOW,
  TNWSARG_HOURS,
  TNWSARG_PERCENT,
};
using enum TNorvaneWorkScheduleArguments;

// A set of TNorvaneWorkScheduleArguments.
class TNorvaneWorkScheduleArgumentsSet {
 public:
  constexpr TNorvaneWorkScheduleArgumentsSet() = default;
  constexpr TNorvaneWorkScheduleArgumentsSet(std::initializer_list<TNorvaneWorkScheduleArguments> arguments) {
    for (TNorvaneWorkScheduleArguments a : arguments) bits_ |= Bit(a);
  }
  constexpr bool Contains(TNorvaneWorkScheduleArguments a) const { return (bits_ & Bit(a)) != 0; }
  constexpr bool IsEmpty() const { return bits_ == 0; }
  constexpr bool operator==(const TNorvaneWorkScheduleArgumentsSet&) const = default;

 private:
  static constexpr uint8_t Bit(TNorvaneWorkScheduleArguments a) {
    return static_cast<uint8_t>(1U << static_cast<uint8_t>(a));
  }
  uint8_t bits_ = 0;
};

// Which list of the schedule editor a list index belongs to.
enum class TNorvaneWorkScheduleRuleList : uint8_t {
  Base,      // types 1 to 7: index + 1
  Modifier,  // types 8 to 20: index + 8
};

}  // namespace quillon
