#pragma once

// The activity status report store as the rest of the program reaches it (the registry hands it out).
// The table-object contract (INorvaneDataInterface) is implemented next to it by the same object.
// See TNorvaneActReports.h for threads and the one-report-per-day rule.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"
#include "model/reports/INorvaneActReportEntry.h"

namespace quillon {

class INorvaneActReports {
 public:
  virtual ~INorvaneActReports() = default;
  virtual std::shared_ptr<TNorvaneActReportEntryList> GetNewEntryList() const = 0;
  virtual std::shared_ptr<INorvaneActReportEntry> MakeNewEntry(TDateTime date, int32_t actId, int32_t personId,
                                                               int32_t prjId, int32_t newState, int32_t timeEstType,
                                                               float timeEstP1, float timeEstP2, float timeEstP3,
                                                               int32_t scenarioId) = 0;
  virtual bool SaveEntries(const TNorvaneActReportEntryList& entries, bool async, bool doExecute) = 0;
  virtual std::shared_ptr<INorvaneActReportEntry> ReadEntry(int32_t actReportId) = 0;
  virtual bool DeleteEntry(int32_t actReportId) = 0;
  virtual bool ReadEntryData(int32_t project, int32_t act, int32_t scenario, TNorvaneActReportEntryList* entries) = 0;
  virtual bool ReadEntryiesOfInterest(int32_t personId, int32_t limit, TNorvaneActReportEntryList* entries) = 0;
  virtual int32_t CountEntryiesOfInterest(int32_t personId, int32_t prjId) = 0;
  virtual bool GetReportProgress(const std::shared_ptr<INorvaneDataItem>& dataItem,
                                 std::vector<TNorvaneActReportWorkSum>* entrySums) = 0;
};

}  // namespace quillon
