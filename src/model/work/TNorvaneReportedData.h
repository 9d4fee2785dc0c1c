#pragma once

// Table object of table reportedwork: the time people report, one row per person, day and piece of
// work. It keeps no rows in memory: the full load reads nothing here and the registry's save
// writes nothing; pages query the slice they show and hand explicit entry lists to SaveEntries.
//
// Threads: no locks. The own query is the data module's main query and belongs to the main thread;
// operations taking a query argument run on whichever thread owns that query (the merge runs on a
// thread of its own with a pooled query). Database failures pass on as db::DatabaseError, except
// in MergeEntriesAsync, which reports them through its callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/data/INorvaneDataInterface.h"
#include "core/datamodule/TNorvaneDataModule_UserData.h"
#include "core/db/Query.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "model/work/TNorvaneTimeReportEntry.h"

namespace quillon {

class TNorvaneReportedData final : public INorvaneTimelineData<TNorvaneTimeReportEntryList>,
                                   public INorvaneExportUserData,
                                   public INorvaneUserResponsability,
                                   public INorvaneWorkHistory {
 public:
  // q: the data module's main query; it must outlive this object.
  explicit TNorvaneReportedData(db::Query& q);

  // --- INorvaneDataInterface ---
  int32_t GetVersion() const override { return 4; }
  std::string GetTableName() const override { return "reportedwork"; }
  std::string GetPrivileges(TNorvaneDataRoles role) const override;
  TNorvanePendingSave UpdateSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  // 0 -> create statement, 2; 1 -> the four DROP NOT NULL, 2; 2 -> GuiRef, 3; 3 -> HourCost, 4.
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override;
  int32_t ReadData(db::Query&) override { return 0; }
  // Demo edition: moves Date and TimeStamp of every row by days; nothing in the full edition.
  void ShiftTime(db::Query& q, int32_t days) override;

  // --- INorvaneTimelineData (scenarioId is ignored: reported work has no scenarios) ---
  double GetWorkSum(int32_t personId, int32_t prjId, int32_t actId, int32_t workTypeId, int32_t scenarioId,
                    TDateTime fromDate, TDateTime toDate, TNorvaneTimelineBillableCondition billable,
                    bool onlyCommitted) override;
  // Counts committed and uncommitted entries alike.
  int32_t GetWorkCount(float& total, int32_t personId, int32_t prjId, int32_t actId, int32_t workTypeId,
                       TDateTime fromDate, TDateTime toDate, int32_t scenarioId,
                       TNorvaneTimelineBillableCondition billable) override;
  // Reads committed and uncommitted entries alike.
  bool GetEntries(const std::shared_ptr<TNorvaneTimeReportEntryList>& list, int32_t personId, int32_t prjId,
                  int32_t actId, int32_t workTypeId, TDateTime fromDate, TDateTime toDate, int32_t scenarioId,
                  TNorvaneTimelineBillableCondition billable, db::Query* q) override;

  // --- Entries ---
  std::shared_ptr<TNorvaneTimeReportEntryList> GetNewEntryList() const;
  // An unstored entry: those values, TimeStamp now, everything else 0, empty or false.
  std::shared_ptr<INorvaneTimeReportEntry> GetNewEntry(int32_t personId, int32_t actId, int32_t workTypeId,
                                                       TDateTime date) const;
  // Stores the list: one array INSERT of the new entries (TimeReportId < 1) and one array UPDATE of
  // the stored ones, on q (the own query when null). Ids, and the person of AssignedTo, not above 0
  // are stored as NULL. With a committed entry in the list and a writeLog, stamps [NWLC_WORK] once.
  // True when the last statement run affected a row; false for an empty or missing list. The new
  // entries keep TimeReportId 0.
  bool SaveEntries(const std::shared_ptr<TNorvaneTimeReportEntryList>& list, INorvaneWriteLogInterface* writeLog,
                   db::Query* q = nullptr);
  // The stored row, or null.
  std::shared_ptr<INorvaneTimeReportEntry> GetEntry(int32_t timeReportId);
  // True when exactly one row went.
  bool DeleteEntry(int32_t timeReportId);
  // True when any row changed.
  bool ReplaceWorkType(int32_t oldWorkTypeId, int32_t newWorkTypeId);
  // Appends the entries of the filter (committed only unless includeUncommitted), in date order.
  // Note the order: project first, then person. False, and nothing read, when list is null.
  bool GetEntryData(int32_t prjId, int32_t personId, int32_t actId, int32_t workTypeId,
                    const std::shared_ptr<TNorvaneTimeReportEntryList>& list, TDateTime fromDate, TDateTime toDate,
                    bool includeUncommitted, db::Query* q = nullptr);
  // One reference per row of the filter, in date order: the uncommitted rows when uncommitted,
  // else the committed ones. Cost = HourCost × Time.
  bool GetReferenceArray(int32_t prjId, int32_t personId, int32_t actId, int32_t workTypeId,
                         TNorvaneTimeDataReferenceArray& references, TDateTime fromDate, TDateTime toDate,
                         bool uncommitted);
  bool GetExtendedReferenceArray(int32_t prjId, int32_t personId, int32_t actId, int32_t workTypeId,
                                 std::vector<TNorvaneExtendedTimeEntryReference>& references, TDateTime fromDate,
                                 TDateTime toDate, bool uncommitted);
  // Committed hours per activity (person and start date when above 0), in ascending ActId order.
  bool ReadWorkAfterBy(int32_t personId, std::vector<TNorvaneModel_IdValuePair>& sums, TDateTime fromDate);
  // The comments of the first comments.size() entries, in ascending TimeReportId order (callers
  // match by Id). False, and no query, when comments is empty or entries is shorter.
  bool ReadCommentsFor(const std::vector<TNorvaneExtendedTimeEntryReference>& entries,
                       std::vector<TNorvaneModel_IdStringPair>& comments);

  // The merge's progressCallback is called on the main thread: fractions from 0 to below 1 while it
  // runs, 1 when it finished, -1 when it failed (and nothing follows a failure).
  // Replaces, between startDate (0: the earliest reported work) and beforeDate (inclusive), all
  // committed entries of each activity and person (of prjId and personId when above 0) in one week
  // (mergeWeek) or calendar month by one entry dated the period's first day, and deletes every
  // entry of the range it read, committed or not. Runs on the calling thread with q, one year at a
  // time, all in one transaction on q's connection. Reports through progressCallback (may be
  // empty), each call queued to the main thread: fractions below 1, then 1 after the commit; on
  // any failure the transaction is rolled back and -1 is the last call.
  void MergeEntriesAsync(TDateTime startDate, TDateTime beforeDate, int32_t prjId, int32_t personId, bool mergeWeek,
                         db::Query& q, TNorvaneProgressCallback progressCallback);

  // --- User data ---
  std::string GetExportUserDataSQL(int32_t user) const override;
  // Moves AssignedTo; empty when neither fromUser nor forProject is above 0.
  std::string GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const override;
  // INorvaneWorkHistory (TNorvaneDataModule_UserData.h): dates as ISO text; throw
  // std::invalid_argument when neither a person, a project nor a date is given.
  std::string GetReassignWorkSQL(int32_t fromUser, int32_t forProject, int32_t toUser,
                                 TDateTime beforeDate) const override;
  std::string GetDeleteWorkSQL(int32_t user, int32_t forProject, TDateTime beforeDate) const override;

  // "quillon.reportedwork" or "reportedwork".
  const std::string& TableText() const { return table_; }
  db::Dialect GetDialect() const { return dialect_; }

 private:
  // An entry from the current record of q (all sixteen columns).
  static std::shared_ptr<INorvaneTimeReportEntry> EntryFromRecord(const db::Query& q);
  // Opens sql on q and appends one entry per row.
  static void AppendEntries(db::Query& q, const std::string& sql, TNorvaneTimeReportEntryList& list);

  db::Query* q_;
  db::Dialect dialect_;
  std::string table_;
};

}  // namespace quillon
