/*
 * Removes the status reports one activity got in one scenario; both ids are integers checked to be
 * above 0, so they go straight into the statement text.
 */
#include "model/plan/NorvaneActReportsScenario.h"

#include <string>

#include "core/data/NorvaneDataSQL.h"

namespace quillon {

bool DeleteScenarioActReports(db::Query* q, int32_t scenarioId, int32_t actId) {
  if (q == nullptr || scenarioId <= 0 || actId <= 0) return false;
  q->SetSQL("DELETE FROM " + std::string(NorvaneSchemaPrefix(q->GetConnection().GetDialect())) +
            "ActReport WHERE ScenarioID = " + std::to_string(scenarioId) + " AND ActId = " + std::to_string(actId) +
            ";");
  q->Execute();
  return q->RowsAffected() > 0;
}

}  // namespace quillon
