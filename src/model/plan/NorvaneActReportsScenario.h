#pragma once

// What the activity table needs of the activity-status report store (table ActReport) when it
// drops an activity's scenario copy: the removal of the reports made in that scenario.

#include <cstdint>

#include "core/db/Query.h"

namespace quillon {

// Deletes the activity's status reports made in the scenario: "DELETE FROM quillon.ActReport WHERE
// ScenarioID = <scenarioId> AND ActId = <actId>;" (the demo edition without "quillon."), on q.
// Returns whether at least one row went. With an id not above 0 or no query, runs nothing and
// returns false. Database errors propagate as db::DatabaseError. Blocking; q's thread.
bool DeleteScenarioActReports(db::Query* q, int32_t scenarioId, int32_t actId);

}  // namespace quillon
