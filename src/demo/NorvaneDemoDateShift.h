#pragma once

// The demo edition's date shift. The sample portfolio was set up around a reference date, the
// "BaseDate" configuration setting; a fresh copy is moved forward by whole weeks so that its plan
// looks current: every stored date of the plan, the reports and the forecasts, the dates inside the
// milestone and progress report elements, and the reference date itself.
//
// All of it is one transaction on the data module's main connection, the reference date written
// last: a failure leaves the file exactly as it was, so that a later start can shift it again.
// NULL and the zero date ("no date", 1899-12-30) never move.
//
// Threads: main thread. The statements run on the data module's main query while no other
// operation runs; the reload afterwards uses the data module's workers and waits for them.

#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/DateTime.h"

namespace quillon {

class INorvaneProjectReportElementItem;
class TNorvaneDataRegistry;

// The name of the reference-date setting, and the form of its value ("YYYY-MM-DD").
inline constexpr std::string_view kNorvaneDemoBaseDateSetting = "BaseDate";

// The whole weeks from BaseDate to Today, in days: the whole days between them (Today's time of day
// dropped) divided by 7 with the quotient truncated towards zero, times 7. 13 days give 7, 6 give 0,
// -10 give -7.
int32_t NorvaneDemo_ShiftDays(TDateTime BaseDate, TDateTime Today);

// Moves the date under Key of Entry by Days: the value, a "YYYY-MM-DD" text, is removed and added
// again at the end of the entry with the moved date. A missing key, a value that is not a string,
// a text that is no date and the zero date leave the entry alone. True when the entry changed.
bool ShiftJSONDateValue(nlohmann::ordered_json& Entry, std::string_view Key, int32_t Days);

// Moves the dates inside a report element's content by Days: for a milestones element (type 2) the
// deadline and done dates of every entry of its "Milestones" array, for a progress element (type 3)
// the "Date" of every entry of its array, for an information element (type 0) the "FromDate" of the
// previous report (which moved with the reports). The content is written back compactly, characters outside
// printable ASCII as \u escapes, which marks the element changed. Other types, empty content and
// content that is not the expected JSON shape are left alone. True when the element was set.
bool ShiftReportElementDates(INorvaneProjectReportElementItem& Element, int32_t Days);

// The demo start-up's date shift on a freshly loaded registry (a start with a fresh copy
// or a file named on the command line):
// - every "BaseDate" row (exact name) whose value parses gets BaseDate + N written back, N being
//   NorvaneDemo_ShiftDays(BaseDate, Today), also when N is 0 or negative (a reference date in the
//   future moves back towards today by whole weeks, the data do not move); the last such row's N
//   counts; rows that do not parse are skipped;
// - when N > 0, every table's dates and the report elements' dates move by N;
// - all of it is written in one transaction, then (N > 0) the registry is read again so that memory
//   holds the moved dates.
// Returns N (0 without a usable "BaseDate" row). Throws db::DatabaseError or std::runtime_error when
// a statement, the save or the reload failed; the transaction is then rolled back and the file is
// as before (the registry's memory is not: read it again or give up).
int32_t NorvaneDemo_PerformTimeShift(TNorvaneDataRegistry& Registry, TDateTime Today);

}  // namespace quillon
