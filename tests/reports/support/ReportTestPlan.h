#pragma once

// A small project in a real database for the report tests: a registry on a test database of
// either dialect holding one responsible person, one other person, one active project with a
// remaining-work distribution, activities of every status, priority points, a start point, risks,
// reported work and planned work. The clock stands still on Wednesday 15 January 2025 (noon) for the
// fixture's life.
//
// Distribution of remaining work: value 0 (expectancy) 150 h, value k 100 + 10k h.
// Reported work: 8 h on 10 January, 4 h on 15 January (today). Planned work: 5 h a day from
// 15 January for 4 days by the responsible person ("RP"), 3 h on 16 January by the other ("OT").

#include <cstdint>
#include <memory>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"

namespace quillon::test {

class ReportTestPlan {
 public:
  explicit ReportTestPlan(db::Dialect Dialect = db::Dialect::SQLite);
  ~ReportTestPlan();
  ReportTestPlan(const ReportTestPlan&) = delete;
  ReportTestPlan& operator=(const ReportTestPlan&) = delete;

  TNorvaneDataRegistry& Registry() const { return *Station->Registry; }
  static TDateTime Today() { return EncodeDate(2025, 1, 15); }
  // Reported work of the responsible person on the first activity.
  void Report(TDateTime Date, float Hours) const;
  // Planned work (main plan) of a person on the first activity.
  void Plan(int32_t PersonId, TDateTime Date, float Hours) const;

  std::unique_ptr<RegistryDatabase> Database;
  std::unique_ptr<RegistryTestWorkstation> Station;
  std::shared_ptr<FixedClock> Clock;
  std::shared_ptr<INorvanePersonsItem> Responsible;
  std::shared_ptr<INorvanePersonsItem> Other;
  std::shared_ptr<INorvaneProjectsItem> Project;
  std::shared_ptr<INorvaneActItem> FirstAct;
};

}  // namespace quillon::test
