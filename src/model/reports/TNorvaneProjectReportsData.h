#pragma once

// The project reports table object (table ProjectReports): every row in memory after a load, edits
// through the rows' setters, the changed rows written by UpdateSQL; NewItem and DeleteItem write at
// once. Reports have no scenario copies. Threads as in TNorvaneTableData.h.

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/INorvanePersonsItem.h"
#include "core/data/TNorvaneTableData.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reports/TNorvaneProjectReportItem.h"

namespace quillon {

// The table machinery for these rows is compiled once, in TNorvaneProjectReportsData.cpp.
extern template class TNorvaneTableData<TNorvaneProjectReportItem>;

class TNorvaneProjectReportsData final : public TNorvaneTableData<TNorvaneProjectReportItem>,
                                         public INorvaneUserResponsability {
 public:
  // q: the data module's main query; must outlive this object.
  explicit TNorvaneProjectReportsData(db::Query& q);

  // Inserts a report of the project for that date (the date is a bound value) and returns its row,
  // holding the project, date, author (0 without one) and the project's administrator as inserted,
  // not marked changed. Null without a project. Throws db::DatabaseError.
  std::shared_ptr<INorvaneProjectReportItem> NewItem(const std::shared_ptr<INorvanePersonsItem>& author,
                                                     const std::shared_ptr<INorvaneProjectsItem>& prj,
                                                     TDateTime reportDate);

  // Demo edition: moves ReportDate and EditTimestamp of every report by days, at once on q.
  // Nothing in the full edition.
  void ShiftTime(db::Query& q, int32_t days) override;

  // Three statements (ByPersonId, EditPersonId, Administrator) joined by "\r"; empty when neither
  // fromUser nor forProject is above 0.
  std::string GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const override;
};

}  // namespace quillon
