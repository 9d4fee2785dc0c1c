/*
 * Declares a contract with three kinds of call: reading and saving entries, creating or upserting
 * the report of one day, and looking up a date in a list the caller already holds. That list is
 * the shared carrier: a caller can get one from GetNewEntryList, pass it to ReadEntryData and then
 * hand it to the date lookups and the upserts.
 */
#pragma once

// The risk status report store as the rest of the program reaches it (the registry hands it out).
// See TNorvaneRiskReports.h for threads and the one-report-per-day rule.

#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "model/reports/INorvaneRiskReportEntry.h"

namespace quillon {

class INorvaneRiskReports {
 public:
  virtual ~INorvaneRiskReports() = default;
  virtual float GetActRiskEffectForDate(const TNorvaneRiskReportEntryList* entries, TDateTime date, int32_t actId,
                                        float defaultValue) const = 0;
  // Both results come back through references to shared pointers, so the call can point the
  // caller's variables at other maps; keep a copy of the pointer if the earlier map is still
  // needed.
  virtual void GetDictionariesForDate(const TNorvaneRiskReportEntryList* entries, TDateTime date,
                                      std::shared_ptr<TNorvaneActRiskDict>& acts,
                                      std::shared_ptr<TNorvaneRiskInfoDict>& risks) const = 0;
  virtual std::shared_ptr<TNorvaneRiskReportEntryList> GetNewEntryList() const = 0;
  virtual bool ReadEntryData(int32_t project, int32_t discRisk, int32_t scenario,
                             TNorvaneRiskReportEntryList* entries) = 0;
  virtual std::shared_ptr<INorvaneRiskReportEntry> MakeNewEntry(TDateTime date, int32_t discRiskId, int32_t personId,
                                                                int32_t prjId, bool riskChange, float newRiskLevel,
                                                                int32_t newRiskState, const TNorvaneActRiskDict* acts,
                                                                const TNorvaneRiskInfoDict* risks,
                                                                const std::string& comment, int32_t scenarioId) = 0;
  virtual bool SaveEntries(const TNorvaneRiskReportEntryList& entries, bool async, bool doExecute) = 0;
  // The list is taken by non-const reference, unlike in SaveEntries: the call may change it, so do
  // not keep iterators into it across the call.
  virtual bool UpsertActivityEffects(TNorvaneRiskReportEntryList& entries, TDateTime date, int32_t personId,
                                     int32_t prjId, int32_t scenarioId, const TNorvaneActRiskDict* acts,
                                     const TNorvaneRiskInfoDict* risks) = 0;
  virtual bool UpsertActivityRisk(TNorvaneRiskReportEntryList& entries, TDateTime date, int32_t discRiskId,
                                  int32_t personId, int32_t prjId, bool riskChange, float newRiskLevel,
                                  int32_t newRiskState, const TNorvaneActRiskDict* acts,
                                  const TNorvaneRiskInfoDict* risks, const std::string& comment,
                                  int32_t scenarioId) = 0;
};

}  // namespace quillon
