#pragma once

// The project report elements table object (table ProjectReportElement), shaped like the project
// reports table object. Element data is stored as given, of any length; a load turns U+2029 and
// U+2028 in it into line feeds. Threads as in TNorvaneTableData.h.

#include <cstdint>
#include <memory>

#include "core/data/TNorvaneTableData.h"
#include "model/reports/INorvaneProjectReportItem.h"
#include "model/reports/TNorvaneProjectReportElementItem.h"

namespace quillon {

// The table machinery for these rows is compiled once, in TNorvaneProjectReportElementData.cpp.
extern template class TNorvaneTableData<TNorvaneProjectReportElementItem>;

class TNorvaneProjectReportElementData final : public TNorvaneTableData<TNorvaneProjectReportElementItem> {
 public:
  // q: the data module's main query; must outlive this object.
  explicit TNorvaneProjectReportElementData(db::Query& q);

  // Inserts an element of the report (all other columns take their defaults) and returns its row,
  // not marked changed. Null without a report. Throws db::DatabaseError (a report that no longer
  // exists fails on the foreign key).
  std::shared_ptr<INorvaneProjectReportElementItem> NewItem(const std::shared_ptr<INorvaneProjectReportItem>& prjRep);
};

}  // namespace quillon
