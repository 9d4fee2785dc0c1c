#pragma once

// Table object of table ScheduleRule: the work-schedule rules from which the scheduler builds every
// person's day capacity. All main-plan rules are kept in memory; a change made while a scenario is
// active is written as the scenario's copy of the rule. Reads, array saves, schema steps and the
// scenario copies come from the shared plan-table base (model/plan/TNorvanePlanTableData.h); this
// class adds NewItem, the delete result and the export.
//
// Demo edition: the table gets a unique index on (ScenarioId, ReplacesId) where the full edition
// has its constraint, so the scenario upsert saves there too.
//
// Threads: as the plan tables (reads and saves on the data module's workers, the rest on the main
// thread with the query given). Database failures pass on as db::DatabaseError.

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/INorvaneDataInterface.h"
#include "core/db/Query.h"
#include "model/plan/TNorvanePlanTableData.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "model/work/TNorvaneScheduleRuleItem.h"

namespace quillon {

// The table machinery for these rows is compiled once, in TNorvaneScheduleRuleData.cpp.
extern template class TNorvaneTableData<TNorvaneScheduleRuleItem>;
extern template class TNorvanePlanTableData<TNorvaneScheduleRuleItem>;

class TNorvaneScheduleRuleData final : public TNorvanePlanTableData<TNorvaneScheduleRuleItem>,
                                       public INorvaneExportUserData {
 public:
  // q: the data module's own query, on which NewItem runs; it must outlive this object.
  explicit TNorvaneScheduleRuleData(db::Query& q);

  // Demo edition: moves both condition dates of the rules of a period (types above 8:
  // leave, reserved time, part days, overtime, start, end, working from home); base days, weekday
  // rules, holidays, free and short days keep their dates, by days, in one UPDATE per column (NorvaneShiftDateColumnSQL);
  // nothing in the full edition. Raises db::DatabaseError.
  void ShiftTime(db::Query& q, int32_t days) override;

  // Inserts a rule of that person (0: a general rule, stored NULL) and type, inside scenarioId when
  // above 0. PersonId and RuleType are set through the setters, so a non-zero value leaves the row
  // marked changed. Throws db::DatabaseError; nothing is added then.
  std::shared_ptr<INorvaneScheduleRuleItem> NewItem(int32_t personId, int32_t ruleType, int32_t scenarioId);

  // Deletes the rule (a main-plan rule with all its scenario copies, a scenario's rule alone) and
  // marks it deleted. True when exactly one row went, else whether the rule was already marked
  // deleted. A missing rule or query: false.
  bool DeleteItem(const std::shared_ptr<INorvaneScheduleRuleItem>& rule, db::Query* q);

  // "SELECT * FROM quillon.ScheduleRule WHERE personid = <user>;"
  std::string GetExportUserDataSQL(int32_t user) const override;

 protected:
  bool DeleteCreatedScenarioRow(db::Query& q, const std::shared_ptr<TNorvaneScheduleRuleItem>& row) override;
};

}  // namespace quillon
