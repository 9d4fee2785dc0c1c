#pragma once

// The WHERE texts of the dated-entry stores. Pure functions: ids the program produced and dates as
// ISO text ("YYYY-MM-DD", whatever the user's locale) are the only values written into the text.

#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/data/NorvaneDataSQL.h"
#include "core/db/Connection.h"
#include "model/work/NorvaneTimelineInterface.h"

namespace quillon {

// The values an entry filter is built from; a value not above 0 gives no condition.
struct TNorvaneEntryFilter {
  int32_t PersonId = 0;
  int32_t PrjId = 0;
  int32_t ActId = 0;
  int32_t WorkTypeId = 0;
  TDateTime FromDate = 0;
  TDateTime ToDate = 0;
  TNorvaneTimelineBillableCondition Billable = BILLABLE_DONTCARE;
  bool OnlyCommitted = false;
};

// "2024-05-17" for any time on 17 May 2024.
std::string NorvaneSqlDate(TDateTime value);

// The reported-work filter, without a leading WHERE: " Date >= 'd'", " Date <= 'd'" (the demo
// edition: " Date <= 'd 23:59:59'", its dates being stored with a time), " PersonId = n",
// " PrjId = n", " ActId = n", " WorkTypeId = n", " Comitted = TRUE " and " Billable = TRUE " or
// " Billable = FALSE ", in that order, joined by " AND ". Empty when no condition applies.
std::string NorvaneEntryFilterText(const TNorvaneEntryFilter& filter, db::Dialect dialect);

// The future-work filter: the conditions of NorvaneEntryFilterText without the committed one, then
// always " ScenarioId ISNULL" (scenarioId not above 0) or " ScenarioId = n", then " Billable = TRUE"
// or " Billable = FALSE". Never empty.
std::string NorvaneFutureFilterText(const TNorvaneEntryFilter& filter, int32_t scenarioId, db::Dialect dialect);

// A filter for a read: the filter itself, or " TRUE" (every row) when it is empty, so that the
// statement after WHERE stays valid.
std::string NorvaneReadFilter(std::string filter);

// Conditions of a statement that changes or deletes rows: joined by " AND ". Throws
// std::invalid_argument naming the statement when there is none, as the statement would otherwise
// be an invalid "WHERE ;" or, worse, touch every row of the table.
std::string NorvaneRequireConditions(const std::vector<std::string>& conditions, const std::string& statement);

}  // namespace quillon
