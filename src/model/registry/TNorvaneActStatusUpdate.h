#pragma once

// One status update of an activity as the status form makes it, and how storing it ended.
//
// A status update is stored as one transaction: the day's report (replacing a stored report of the
// same activity and day) and the columns of the activity's row that the update sets (status,
// estimate, remaining times). Either both are stored or neither; the registry's rows change only
// after the commit.

#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "model/plan/TNorvaneActStatus.h"
#include "model/reports/INorvaneActReportEntry.h"

namespace quillon {

enum class TNorvaneStatusUpdateResult : uint8_t {
  Stored,
  // The server refused the statement for want of a right (SQLSTATE 42501 or an edit guard).
  Refused,
  // The activity is gone, or the day's report is no longer the one the person saw.
  ChangedElsewhere,
  // The session to the database was lost; nothing is stored.
  NoConnection,
  // Any other failure; nothing is stored.
  Failed,
};

struct TNorvaneActStatusUpdate {
  // The day reported on; its date part is stored.
  TDateTime Date = 0;
  int32_t ActId = 0;
  // The person reporting and the person the activity is assigned to.
  int32_t PersonId = 0;
  int32_t AssignedTo = 0;
  int32_t PrjId = 0;
  TNorvaneActStatus NewState = ACTSTATUS_NORMAL;
  // Minimum and 70 % remaining work, hours.
  float TimeEst_P1 = 0;
  float TimeEst_P2 = 0;
  std::string Comment;
  // The stored report of that day the person was shown before the update, or null when there was
  // none. The update replaces the day's report only while it is still that one (or still none).
  std::shared_ptr<const INorvaneActReportEntry> SeenDayReport;
};

}  // namespace quillon
