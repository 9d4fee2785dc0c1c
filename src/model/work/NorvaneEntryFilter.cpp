/*
 * Builds the condition text that follows WHERE for reads and writes of dated work entries. Both
 * filter functions collect conditions in a vector, the shared ones first, and leave the joining to
 * NorvaneJoinConditions. Each condition begins with a space because the statements in
 * NorvaneEntryStore.cpp put the text straight after "WHERE". Having no condition is answered in
 * two opposite ways: NorvaneReadFilter widens the read to every row, while
 * NorvaneRequireConditions throws.
 */
#include "model/work/NorvaneEntryFilter.h"

#include <stdexcept>

namespace quillon {

namespace {

// The conditions shared by both filters, in their order.
void AddCommonConditions(const TNorvaneEntryFilter& filter, db::Dialect dialect, std::vector<std::string>& out) {
  if (filter.FromDate > 0) out.push_back(" Date >= '" + NorvaneSqlDate(filter.FromDate) + "'");
  if (filter.ToDate > 0) {
    // Compared as text, '2024-05-17 08:00:00' sorts after '2024-05-17', so with SQLite the bare
    // day would drop that day's entries; the suffix keeps them in.
    const std::string endOfDay = dialect == db::Dialect::SQLite ? " 23:59:59" : "";
    out.push_back(" Date <= '" + NorvaneSqlDate(filter.ToDate) + endOfDay + "'");
  }
  if (filter.PersonId > 0) out.push_back(" PersonId = " + std::to_string(filter.PersonId));
  if (filter.PrjId > 0) out.push_back(" PrjId = " + std::to_string(filter.PrjId));
  if (filter.ActId > 0) out.push_back(" ActId = " + std::to_string(filter.ActId));
  if (filter.WorkTypeId > 0) out.push_back(" WorkTypeId = " + std::to_string(filter.WorkTypeId));
}

}  // namespace

std::string NorvaneSqlDate(TDateTime value) { return FormatIsoDate(value); }

std::string NorvaneEntryFilterText(const TNorvaneEntryFilter& filter, db::Dialect dialect) {
  std::vector<std::string> conditions;
  AddCommonConditions(filter, dialect, conditions);
  if (filter.OnlyCommitted) conditions.emplace_back(" Comitted = TRUE ");
  if (filter.Billable == BILLABLE_TRUE) conditions.emplace_back(" Billable = TRUE ");
  if (filter.Billable == BILLABLE_FALSE) conditions.emplace_back(" Billable = FALSE ");
  return NorvaneJoinConditions(conditions);
}

std::string NorvaneFutureFilterText(const TNorvaneEntryFilter& filter, int32_t scenarioId, db::Dialect dialect) {
  std::vector<std::string> conditions;
  AddCommonConditions(filter, dialect, conditions);
  // One of the two scenario conditions is added in either case, so rows of a scenario and rows
  // without one are not mixed in a result.
  conditions.push_back(scenarioId > 0 ? " ScenarioId = " + std::to_string(scenarioId) : std::string(" ScenarioId ISNULL"));
  if (filter.Billable == BILLABLE_TRUE) conditions.emplace_back(" Billable = TRUE");
  if (filter.Billable == BILLABLE_FALSE) conditions.emplace_back(" Billable = FALSE");
  return NorvaneJoinConditions(conditions);
}

std::string NorvaneReadFilter(std::string filter) { return filter.empty() ? std::string(" TRUE") : filter; }

std::string NorvaneRequireConditions(const std::vector<std::string>& conditions, const std::string& statement) {
  if (conditions.empty()) {
    throw std::invalid_argument(statement + " refused: no person, project or date given, it would change every row");
  }
  return NorvaneJoinConditions(conditions);
}

}  // namespace quillon
