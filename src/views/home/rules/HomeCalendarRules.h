#pragma once

// What the home page's two calendars show, as plain values: for the person calendar one day per
// row from today (at least 92 days, further while work is planned), for the day calendar one row
// per working person on one date. Colours, the governing personal entry, working from home, the
// planned activities and the deadlines. The widgets paint these values.
//
// Pure functions over the registry, the project tree and the planned work (no widget); main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "model/work/NorvaneTimelineInterface.h"

namespace quillon {

class INorvaneModelStore;
class INorvanePersonsItem;
class INorvaneScheduleRuleItem;

// Whether Candidate (a rule of type 10 to 17 covering the day) replaces Present as the day's
// governing personal entry: when there is none, when the present one is a part day or overtime, or
// when the candidate's type is greater and it is itself neither.
bool HomeCalendar_Replaces(const INorvaneScheduleRuleItem* Present, const INorvaneScheduleRuleItem& Candidate);
// Leave kinds and reserved time (types 10 to 15).
bool HomeCalendar_IsLeaveOrReserved(const INorvaneScheduleRuleItem* Rule);

struct THomePersonCalendarDay {
  TDateTime RowDate = 0;
  int RowDoW = 0;  // 0 Monday ... 6 Sunday
  uint32_t DayColour = 0;
  // The row's fill: white, or the background colour before the first or after the last working day.
  uint32_t Fill = 0xFFFFFFFF;
  std::shared_ptr<INorvaneScheduleRuleItem> CalendarRule;
  std::shared_ptr<INorvaneScheduleRuleItem> PersonalRule;
  bool WorkFromHome = false;
  bool IsToday = false;
  bool IsFirstDayOfWeek = false;
  bool IsLastDayOfWeek = false;
  std::array<std::shared_ptr<INorvanePTActNode>, 5> Node{};
  std::array<float, 5> NodeWork{};
  std::array<std::shared_ptr<INorvanePTMilestoneNode>, 5> Deadline{};
  // The row height: 60, today's row 32 more per further activity.
  int Height = 60;
};

// The person calendar's days (PersonId 0 or less: nobody's entries, work or house).
std::vector<THomePersonCalendarDay> HomePersonCalendar_BuildDays(const INorvaneModelStore& DR, INorvanePTNode* Root,
                                                                  const TNorvaneTimeDataReferenceArray& Future,
                                                                  int32_t PersonId, TDateTime Today,
                                                                  int32_t UsedFirstDayOfWeek);

struct THomeDayCalendarRow {
  std::shared_ptr<INorvanePersonsItem> Person;
  std::shared_ptr<INorvaneScheduleRuleItem> PersonalRule;
  bool WorkFromHome = false;
  std::array<std::shared_ptr<INorvanePTActNode>, 5> Node{};
  std::array<float, 5> NodeWork{};
};

// One row per developer who is neither deleted nor imaginary, sorted: regular first, then by last
// name, first name and initials (a to z without case), then id.
std::vector<THomeDayCalendarRow> HomeDayCalendar_BuildRows(const INorvaneModelStore& DR, INorvanePTNode* Root,
                                                           const TNorvaneTimeDataReferenceArray& Future,
                                                           TDateTime Date);

}  // namespace quillon
