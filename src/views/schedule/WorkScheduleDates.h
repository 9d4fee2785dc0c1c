#pragma once

// Day counts (TDateTime, days since 1899-12-30) to and from the QDate of a date edit. Date 0 ("no
// date") shows as today. Thread-safe.

#include <QDate>

#include "core/DateTime.h"

namespace quillon {

QDate WorkScheduleQDate(TDateTime Value);
// As WorkScheduleQDate, but "no date" (0 or below) shows as today.
QDate WorkScheduleShownDate(TDateTime Value);
TDateTime WorkScheduleDateOf(const QDate& Date);

}  // namespace quillon
