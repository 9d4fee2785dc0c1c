/*
 * Converts by counting whole days from day zero; floor drops the time of day downwards, so -0.25
 * gives 1899-12-29 and 1.75 gives 1899-12-31.
 */
#include "views/schedule/WorkScheduleDates.h"

#include <cmath>

#include "core/Clock.h"

namespace quillon {

namespace {
const QDate kDayZero(1899, 12, 30);
}

QDate WorkScheduleQDate(TDateTime Value) { return kDayZero.addDays(static_cast<qint64>(std::floor(Value))); }

QDate WorkScheduleShownDate(TDateTime Value) { return WorkScheduleQDate(Value > 0 ? Value : Today()); }

TDateTime WorkScheduleDateOf(const QDate& Date) { return static_cast<TDateTime>(kDayZero.daysTo(Date)); }

}  // namespace quillon
