#pragma once

// The activity status report store (table ActReport): a dated-entry store that keeps no rows in
// memory. Every reader queries the database when called and hands out fresh entries; the only state
// is the store queue, the reports queued for the next save.
//
// One report per activity and day: in the main plan and, separately, in each scenario. A second
// report for the same activity and day replaces the first. The full edition keeps the rule with an
// upsert on (ActId, Date, ScenarioId) for scenario rows plus a removal of older main-plan duplicates
// after each write (NULL ScenarioIds never clash); the demo edition with a unique index on
// (ActId, Date, IFNULL(ScenarioId, 0)), so a scenario's report and the main plan's of the same day
// never replace each other.
//
// Threads: the store queue is guarded inside store_: AddReportToBeStored runs on the main thread,
// UpdateSQL on an updater thread of the data module. Everything else runs on the calling thread on
// the object's own query (the data module's main query); two threads must not use those at once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvaneDataInterface.h"
#include "core/data/INorvaneDataItem.h"
#include "core/datamodule/IConnectionPoolInterface.h"
#include "core/db/Query.h"
#include "model/reports/INorvaneActReportEntry.h"
#include "model/reports/INorvaneActReports.h"
#include "model/reports/TNorvaneDatedReportStore.h"

namespace quillon {

class TNorvaneActReports final : public INorvaneDataInterface,
                                 public INorvaneActReports,
                                 public INorvaneScenarioDataInterfacedItem,
                                 public INorvaneExportUserData,
                                 public INorvaneUserResponsability {
 public:
  // q: the data module's main query, must outlive this object. pool: where SaveEntries with async
  // takes its query; may be null, and async saves then run on the calling thread.
  explicit TNorvaneActReports(db::Query& q, std::shared_ptr<IConnectionPoolInterface> pool = nullptr);

  // --- INorvaneDataInterface ---
  int32_t GetVersion() const override;
  std::string GetTableName() const override { return "ActReport"; }
  std::string GetPrivileges(TNorvaneDataRoles role) const override;
  // Writes the store queue (see WriteQueue); categories becomes {NWLC_WORK} when it wrote.
  TNorvanePendingSave UpdateSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) override;
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override;
  // Reads nothing: the table is read on demand.
  int32_t ReadData(db::Query&) override { return 0; }
  // Demo edition: moves every report (main plan and scenarios) by days; the rows are written anew
  // in one transaction (new ids). Nothing in the full edition.
  void ShiftTime(db::Query& q, int32_t days) override;

  // --- INorvaneScenarioDataInterfacedItem ---
  int32_t ReadScenarioData(db::Query&, int32_t) override { return 0; }
  // Writes the store queue as UpdateSQL does (each entry carries its own scenario); no category.
  TNorvanePendingSave ScenarioUpdateSQL(db::Query& q, bool doExecute, int32_t scenarioId) override;
  TNorvanePendingSave ScenarioUpdateCalculatedSQL(db::Query&, bool, int32_t) override { return {}; }
  bool DeleteScenarioItem(db::Query&, int32_t, int32_t, bool&) override { return false; }
  bool RemoveScenarioShadow(db::Query&, int32_t, int32_t) override { return false; }
  // Copies every report of the source scenario into the target scenario (new ids).
  void CloneScenario(db::Query& q, int32_t sourceScenarioId, int32_t targetScenarioId) override;

  std::string GetExportUserDataSQL(int32_t user) const override;
  // Two statements joined by "\r"; empty when neither fromUser nor forProject is above 0 (a
  // statement with an empty condition would fail or hand every row over).
  std::string GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const override;

  // --- The store's own operations ---
  std::shared_ptr<TNorvaneActReportEntryList> GetNewEntryList() const override;
  // Inserts one report at once on the own query (server time as CreationTimeStamp), then removes
  // older main-plan duplicates. Null unless actId > 0 and personId > 0. Throws db::DatabaseError,
  // also when a scenario already has a report of the activity on that day.
  std::shared_ptr<INorvaneActReportEntry> MakeNewEntry(TDateTime date, int32_t actId, int32_t personId, int32_t prjId,
                                                       int32_t newState, int32_t timeEstType, float timeEstP1,
                                                       float timeEstP2, float timeEstP3, int32_t scenarioId) override;
  // Rewrites existing rows from the entries by ActReportId. Async: on a pooled query on a thread of
  // its own, true at once (a failure is logged at error level). Otherwise on the own query, true
  // when a row changed. Empty list or doExecute false: false, nothing runs.
  bool SaveEntries(const TNorvaneActReportEntryList& entries, bool async, bool doExecute) override;
  std::shared_ptr<INorvaneActReportEntry> ReadEntry(int32_t actReportId) override;
  bool DeleteEntry(int32_t actReportId) override;
  // Appends the reports of the activity (act > 0) or else the project (project > 0) or else all,
  // of the main plan and, with scenario > 0, of that scenario. Never clears the list.
  bool ReadEntryData(int32_t project, int32_t act, int32_t scenario, TNorvaneActReportEntryList* entries) override;
  bool ReadEntryiesOfInterest(int32_t personId, int32_t limit, TNorvaneActReportEntryList* entries) override;
  int32_t CountEntryiesOfInterest(int32_t personId, int32_t prjId) override;
  // dataItem: an activity, project or activity-group row; anything else gives false.
  bool GetReportProgress(const std::shared_ptr<INorvaneDataItem>& dataItem,
                         std::vector<TNorvaneActReportWorkSum>* entrySums) override;

  // Queues a report for the next save, replacing a queued one of the same activity and date.
  // Nothing unless actId > 0 and personId > 0. Any thread (normally the main thread).
  void AddReportToBeStored(TDateTime date, int32_t actId, int32_t personId, int32_t assignedTo, int32_t prjId,
                           int32_t newState, int32_t timeEstType, float timeEstP1, float timeEstP2, float timeEstP3,
                           const std::string& comment, int32_t scenarioId);
  // Number of queued reports. Any thread.
  size_t QueuedCount() const;

  // The stored report of the activity for the day of date, in the main plan (scenarioId 0) or the
  // scenario, or null. With several main-plan rows of the day (another workstation's write before
  // its duplicate removal ran) the newest. On q; blocking; throws db::DatabaseError.
  std::shared_ptr<INorvaneActReportEntry> ReadDayReport(db::Query& q, int32_t actId, TDateTime date,
                                                        int32_t scenarioId);
  // The same on the own query; the calling thread (normally the main thread).
  std::shared_ptr<INorvaneActReportEntry> ReadDayReport(int32_t actId, TDateTime date, int32_t scenarioId) {
    return ReadDayReport(store_.Query(), actId, date, scenarioId);
  }
  // Writes one report at once on q, replacing the stored one of the activity and day (the upsert
  // of the queue, then the main-plan duplicate removal in the full edition), and nothing else. Runs
  // inside the caller's transaction when q's connection has one. CreationTimeStamp is stamp.
  // Blocking; throws db::DatabaseError.
  void WriteReport(db::Query& q, const INorvaneActReportEntry& entry, TDateTime stamp);

  // Deletes the activity's status reports made in the scenario, on q; true when a row went. With an
  // id not above 0 or no query runs nothing and returns false. Blocking; q's thread.
  static bool DeleteScenarioActReports(db::Query* q, int32_t scenarioId, int32_t actId);

  // The statement texts of the dialect (exposed for tests).
  static std::string UpsertSQL(db::Dialect dialect);
  static std::string DuplicateRemovalSQL();

 private:
  TNorvanePendingSave WriteQueue(db::Query& q, bool doExecute, TNorvaneWriteLogCategories* categories);
  // Runs q's statement and appends every row as an entry (readScenario: also ScenarioId).
  int32_t AppendEntries(db::Query& q, TNorvaneActReportEntryList& entries, bool readScenario, bool replaceSeparators);

  // The own query, dialect, pool and the store queue. Entries in the queue are never changed in
  // place once queued: a replacement puts a new entry object in the same position, so a save in
  // progress reads stable entries.
  TNorvaneDatedReportStore<TNorvaneActReportEntryList> store_;
};

}  // namespace quillon
