#pragma once

// The risk status report store (table RiskReport): a dated-entry store like the activity reports
// (TNorvaneActReports.h). Reports are written when a discrete risk's probability or resolution is
// edited; a report with risk id 0 carries only the project's snapshot of a day.
//
// One report per risk and day, in the main plan and separately in each scenario: the full edition
// by an upsert on (DiscRiskId, Date, ScenarioId) plus the removal of older main-plan duplicates, the
// demo edition by a unique index on (DiscRiskId, Date, IFNULL(ScenarioId, 0)).
//
// Threads: the store queue is guarded inside store_ (the upserts queue on the calling thread,
// UpdateSQL may run on an updater thread of the data module). Everything else runs on the calling
// thread on the object's own query.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvaneDataInterface.h"
#include "core/datamodule/IConnectionPoolInterface.h"
#include "core/db/Query.h"
#include "model/reports/INorvaneRiskReportEntry.h"
#include "model/reports/INorvaneRiskReports.h"
#include "model/reports/TNorvaneDatedReportStore.h"

namespace quillon {

class TNorvaneRiskReports final : public INorvaneDataInterface,
                                  public INorvaneRiskReports,
                                  public INorvaneScenarioDataInterfacedItem,
                                  public INorvaneUserResponsability {
 public:
  // q: the data module's main query, must outlive this object; pool as in TNorvaneActReports.
  explicit TNorvaneRiskReports(db::Query& q, std::shared_ptr<IConnectionPoolInterface> pool = nullptr);

  int32_t GetVersion() const override { return 2; }
  std::string GetTableName() const override { return "RiskReport"; }
  std::string GetPrivileges(TNorvaneDataRoles role) const override;
  // Writes the store queue; categories becomes empty when it wrote (risk reports stamp nothing).
  TNorvanePendingSave UpdateSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) override;
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override;
  int32_t ReadData(db::Query&) override { return 0; }
  // Demo edition: moves every report by days, rows written anew in one transaction. Full: nothing.
  void ShiftTime(db::Query& q, int32_t days) override;

  int32_t ReadScenarioData(db::Query&, int32_t) override { return 0; }
  TNorvanePendingSave ScenarioUpdateSQL(db::Query& q, bool doExecute, int32_t scenarioId) override;
  TNorvanePendingSave ScenarioUpdateCalculatedSQL(db::Query&, bool, int32_t) override { return {}; }
  bool DeleteScenarioItem(db::Query&, int32_t, int32_t, bool&) override { return false; }
  bool RemoveScenarioShadow(db::Query&, int32_t, int32_t) override { return false; }
  void CloneScenario(db::Query& q, int32_t sourceScenarioId, int32_t targetScenarioId) override;

  // One statement; empty when neither fromUser nor forProject is above 0.
  std::string GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const override;

  // The probability (0 to 1) that the activity is hit on that day: the product of the risk
  // percentages along its chain of parent risks, at most 20 parents deep. defaultValue when the
  // list has no report on or before the day, the report has no snapshot or the activity no risk;
  // a risk missing from the snapshot counts as defaultValue per cent. Pure.
  static float ActRiskEffectForDate(const TNorvaneRiskReportEntryList* entries, TDateTime date, int32_t actId,
                                       float defaultValue);
  // The snapshot maps of the newest report on or before the day (shared, not copies); null when none.
  static void DictionariesForDate(const TNorvaneRiskReportEntryList* entries, TDateTime date,
                                     std::shared_ptr<TNorvaneActRiskDict>& acts,
                                     std::shared_ptr<TNorvaneRiskInfoDict>& risks);
  float GetActRiskEffectForDate(const TNorvaneRiskReportEntryList* entries, TDateTime date, int32_t actId,
                                float defaultValue) const override {
    return ActRiskEffectForDate(entries, date, actId, defaultValue);
  }
  void GetDictionariesForDate(const TNorvaneRiskReportEntryList* entries, TDateTime date,
                              std::shared_ptr<TNorvaneActRiskDict>& acts,
                              std::shared_ptr<TNorvaneRiskInfoDict>& risks) const override {
    DictionariesForDate(entries, date, acts, risks);
  }
  std::shared_ptr<TNorvaneRiskReportEntryList> GetNewEntryList() const override;
  // Appends the risk's (discRisk > 0) or project's reports of the main plan and of the scenario,
  // parsed, then sorts the whole list newest first. A malformed snapshot reads as empty maps and is
  // logged. True when a row was read.
  bool ReadEntryData(int32_t project, int32_t discRisk, int32_t scenario, TNorvaneRiskReportEntryList* entries) override;
  // Inserts a report at once; null unless prjId > 0 and personId > 0, and null when the insert
  // fails (the failure is logged). Then removes older main-plan duplicates.
  std::shared_ptr<INorvaneRiskReportEntry> MakeNewEntry(TDateTime date, int32_t discRiskId, int32_t personId,
                                                        int32_t prjId, bool riskChange, float newRiskLevel,
                                                        int32_t newRiskState, const TNorvaneActRiskDict* acts,
                                                        const TNorvaneRiskInfoDict* risks, const std::string& comment,
                                                        int32_t scenarioId) override;
  bool SaveEntries(const TNorvaneRiskReportEntryList& entries, bool async, bool doExecute) override;
  // Writes the project's snapshot of the day into the list's report of that day (any risk), or into
  // a new report with risk id 0. True when a new report was made. When the insert fails, the
  // project's reports are read again and the upsert is tried once more.
  bool UpsertActivityEffects(TNorvaneRiskReportEntryList& entries, TDateTime date, int32_t personId, int32_t prjId,
                             int32_t scenarioId, const TNorvaneActRiskDict* acts, const TNorvaneRiskInfoDict* risks) override;
  // The same for one risk's own report of the day.
  bool UpsertActivityRisk(TNorvaneRiskReportEntryList& entries, TDateTime date, int32_t discRiskId, int32_t personId,
                          int32_t prjId, bool riskChange, float newRiskLevel, int32_t newRiskState,
                          const TNorvaneActRiskDict* acts, const TNorvaneRiskInfoDict* risks,
                          const std::string& comment, int32_t scenarioId) override;

  size_t QueuedCount() const;
  static std::string UpsertSQL(db::Dialect dialect);

 private:
  struct TUpsert;
  bool Upsert(TNorvaneRiskReportEntryList& entries, const TUpsert& args, bool retryAllowed);
  TNorvanePendingSave WriteQueue(db::Query& q, bool doExecute, TNorvaneWriteLogCategories* categories);
  static void SortNewestFirst(TNorvaneRiskReportEntryList& entries);

  // The own query, dialect, pool and the store queue (queued entries are the list's own objects).
  TNorvaneDatedReportStore<TNorvaneRiskReportEntryList> store_;
};

}  // namespace quillon
