#pragma once

// Table object of table Future: the planned work of the scheduler's last expected pass, per person,
// day and activity, for the main plan (ScenarioId NULL) or one scenario. Like the reported-work
// store it keeps no rows in memory and reads on demand.
//
// Asynchronous writes (SaveEntries, DeleteScenario and ReplaceSchedule with Async) go to one
// ordered queue per store, worked off by one background thread at a time on a pooled query, each
// job in a transaction of its own: a delete queued before an insert always runs before it.
// ReplaceSchedule does the delete of a plan's old schedule and the insert of the new one as one
// job in one transaction, so that no reader ever sees the plan half-written and a second schedule
// saved right after the first leaves exactly the second.
//
// Threads: synchronous operations use the data module's main query and belong to the main thread.
// The queue is guarded by its own mutex; the background thread keeps the queue and the pool alive
// and is counted in the pool's BackgroundWork. Synchronous failures pass on as db::DatabaseError;
// asynchronous ones are rolled back, logged at the error level and given to the job's callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/data/INorvaneDataInterface.h"
#include "core/datamodule/TNorvaneDataModule_ConnectionPool.h"
#include "core/db/Query.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "model/work/TNorvaneTimeEntryBase.h"

namespace quillon {

class INorvaneFutureEntry : public INorvaneTimeEntry {
 public:
  virtual int32_t GetFutureEntryId() const = 0;
  virtual void SetFutureEntryId(int32_t value) = 0;
  virtual int32_t GetScenarioId() const = 0;
  virtual void SetScenarioId(int32_t value) = 0;
};

using TNorvaneFutureEntryList = std::vector<std::shared_ptr<INorvaneFutureEntry>>;

class TNorvaneFutureEntry final : public TNorvaneTimeEntryBase<INorvaneFutureEntry> {
 public:
  int32_t GetFutureEntryId() const override { return futureEntryId_; }
  void SetFutureEntryId(int32_t value) override { futureEntryId_ = value; }
  int32_t GetScenarioId() const override { return scenarioId_; }
  void SetScenarioId(int32_t value) override { scenarioId_ = value; }

 private:
  int32_t futureEntryId_ = 0;
  int32_t scenarioId_ = 0;
};

// One planned-work row as it is inserted: the schedule's pieces go to the store in this form without
// an entry object each.
struct TNorvaneFutureRow {
  TDateTime Date = 0;
  float Time = 0;
  int32_t PersonId = 0;
  int32_t ActId = 0;
  int32_t PrjId = 0;
  int32_t WorkTypeId = 0;
  bool Billable = false;
  int32_t ScenarioId = 0;
};

class TNorvaneFutureData final : public INorvaneTimelineData<TNorvaneFutureEntryList>,
                                 public INorvaneExportUserData,
                                 public INorvaneUserResponsability {
 public:
  // q: the data module's main query (must outlive this object); pool: the data module's query pool,
  // for the asynchronous writes (may be null: asynchronous writes then fail, logged, and return false).
  TNorvaneFutureData(db::Query& q, std::shared_ptr<TNorvaneDataModule_ConnectionPool> pool);
  ~TNorvaneFutureData() override;

  // --- INorvaneDataInterface ---
  int32_t GetVersion() const override { return 1; }
  std::string GetTableName() const override { return "Future"; }
  std::string GetPrivileges(TNorvaneDataRoles role) const override;
  TNorvanePendingSave UpdateSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override;
  int32_t ReadData(db::Query&) override { return 0; }
  void ShiftTime(db::Query& q, int32_t days) override;

  // --- INorvaneTimelineData (onlyCommitted is ignored: planned work is never committed) ---
  double GetWorkSum(int32_t personId, int32_t prjId, int32_t actId, int32_t workTypeId, int32_t scenarioId,
                    TDateTime fromDate, TDateTime toDate, TNorvaneTimelineBillableCondition billable,
                    bool onlyCommitted) override;
  int32_t GetWorkCount(float& total, int32_t personId, int32_t prjId, int32_t actId, int32_t workTypeId,
                       TDateTime fromDate, TDateTime toDate, int32_t scenarioId,
                       TNorvaneTimelineBillableCondition billable) override;
  bool GetEntries(const std::shared_ptr<TNorvaneFutureEntryList>& list, int32_t personId, int32_t prjId, int32_t actId,
                  int32_t workTypeId, TDateTime fromDate, TDateTime toDate, int32_t scenarioId,
                  TNorvaneTimelineBillableCondition billable, db::Query* q) override;

  // --- Entries ---
  std::shared_ptr<TNorvaneFutureEntryList> GetNewEntryList() const;
  std::shared_ptr<INorvaneFutureEntry> GetNewEntry(int32_t personId, int32_t actId, int32_t workTypeId,
                                                   TDateTime date) const;
  // Inserts every entry as a new row (ScenarioId and WorkTypeId not above 0 as NULL). Empty or missing list: false,
  // nothing done, no pooled query taken. Async: queued (see the top of this file), true at once;
  // onDone gets the outcome on the background thread. Otherwise on the own query: true when a row
  // was inserted.
  bool SaveEntries(const std::shared_ptr<TNorvaneFutureEntryList>& list, bool async,
                   TNorvaneExecuteDoneCallback onDone = {});
  std::shared_ptr<INorvaneFutureEntry> GetEntry(int32_t futureId);
  bool DeleteEntry(int32_t futureId);
  // Deletes the planned work of the main plan (scenarioId below 1) or of one scenario. Async: queued,
  // true at once. Otherwise true when exactly one row went.
  bool DeleteScenario(int32_t scenarioId, bool async, TNorvaneExecuteDoneCallback onDone = {});
  // The new schedule of one plan: deletes the plan's planned work, then inserts the list, as one
  // queued job in one transaction. An empty or missing list only deletes. True when queued.
  bool ReplaceSchedule(int32_t scenarioId, const std::shared_ptr<TNorvaneFutureEntryList>& list,
                       TNorvaneExecuteDoneCallback onDone = {});
  // The same for rows already made (ScenarioId and WorkTypeId not above 0 as NULL).
  bool ReplaceScheduleRows(int32_t scenarioId, std::vector<TNorvaneFutureRow> rows,
                           TNorvaneExecuteDoneCallback onDone = {});
  bool ReplaceWorkType(int32_t oldWorkTypeId, int32_t newWorkTypeId);
  // The plan's rows (scenarioId 0: main plan) in date order; Cost 0.
  bool GetReferenceArray(int32_t scenarioId, TNorvaneTimeDataReferenceArray& references);
  bool GetExtendedReferenceArray(int32_t scenarioId, std::vector<TNorvaneExtendedTimeEntryReference>& references);

  // --- User data ---
  std::string GetExportUserDataSQL(int32_t user) const override;
  // Deletes the planned work of fromUser (of forProject when above 0); toUser is not used. Empty when
  // neither fromUser nor forProject is above 0.
  std::string GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const override;

  // Blocks at most timeOut milliseconds until the queue is empty and its thread has ended.
  bool WaitForQueuedWrites(int64_t timeOut) const;

 private:
  struct TWriteQueue;
  using TInsertRow = TNorvaneFutureRow;

  std::string DeleteScenarioSQL(int32_t scenarioId) const;
  std::string InsertSQL() const;
  static std::vector<TInsertRow> Snapshot(const TNorvaneFutureEntryList& list);
  static void BindInsert(db::Query& q, const std::vector<TInsertRow>& rows);
  bool Enqueue(std::string what, std::function<void(db::Query&)> body, TNorvaneExecuteDoneCallback onDone);

  db::Query* q_;
  db::Dialect dialect_;
  std::string table_;
  std::shared_ptr<TNorvaneDataModule_ConnectionPool> pool_;
  std::shared_ptr<TWriteQueue> queue_;
};

}  // namespace quillon
