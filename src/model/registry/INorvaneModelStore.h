#pragma once

// How the rest of the program reaches the portfolio held in memory: typed look-up of rows, the
// collections of every table, creation and deletion of rows with their cascades and change-log
// stamps, loading and saving, and the database-wide questions. The data registry implements it;
// the project tree, the scheduler and the analyses hold it and nothing more, so a plan made in
// memory (with no database behind it) serves them as well.
//
// Threads: every operation is called on the main thread unless its comment says otherwise.
// Collections hold every row in id order, deleted rows included (callers skip them); look-ups by
// id return nullptr for an unknown id and also return rows marked deleted.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/data/INorvaneDataRegistryServices.h"
#include "core/datamodule/TNorvaneDataModuleTypes.h"
#include "model/registry/TNorvaneActStatusUpdate.h"
#include "model/registry/TNorvaneRegistryTables.h"
#include "model/registry/TNorvaneRowsReplacedNotice.h"
#include "model/work/NorvaneTimelineInterface.h"

namespace quillon {

// Receives true when a background deletion removed the row (or it was already marked deleted),
// false when it failed. Runs on the background thread.
using TNorvaneAsyncDeleteCallback = std::function<void(bool Success)>;

class INorvaneModelStore : public INorvaneWriteLogInterface, public INorvaneDataRegistryServices {
 public:
  ~INorvaneModelStore() override = default;

  // --- Load and save ---

  // Empties the rows in memory of every table but the schedule rules, the favourites, the four
  // dated-entry stores and the change log, whose rows stay. Nothing is written. The table objects
  // stay (and stay registered); row objects of the emptied tables are not reused by the next read.
  virtual void Clear() = 0;
  // Reads every table (in scenario mode the scenario over the main plan), with RELOAD raised for
  // the duration. Blocking. False when any table failed to read.
  virtual bool UpdateFromStorage(bool ReadParalell) = 0;
  // Reads every table into a fresh set of table objects on a background thread; returns at once.
  // The main thread never sees a half-loaded registry: on success the fresh set replaces the shown
  // one in one step on the main thread (through MainThreadDispatcher), and UpdateDoneCallback then
  // runs there too, with true; on failure the shown set stays and the callback receives false. In
  // both cases RELOAD is cleared on the main thread first. ExtraAnyncTask runs on the reading thread
  // after a successful read; registry calls it makes on that thread already see the fresh set.
  // Row objects are new after such a read (the reload rule, TNorvaneDataRegistry.h): computed values
  // carry over, the reload notice goes out before the callback, and unsaved edits made while the
  // read ran are not carried over (save before reloading). The change
  // log object and the favourites' active person carry over; status reports queued and not yet
  // saved do not. The data module given to Create then holds the fresh set's table objects, in the
  // places of the old set's, and no longer the old ones.
  virtual void UpdateFromStorageNonBlocking(TNorvaneModel_UpdateDoneCallback UpdateDoneCallback,
                                    TNorvaneModel_UpdateExtraTask ExtraAnyncTask) = 0;
  // The reload notice (the reload rule, TNorvaneDataRegistry.h): Listener runs on the main thread
  // each time a read has replaced row objects, after the computed values were carried over and
  // before the read's own callback. It runs while the subscription is kept. A store whose rows
  // are never replaced (a plan made in memory) never calls it.
  [[nodiscard]] virtual TNorvaneRowsReplacedSubscription SubscribeRowsReplaced(std::function<void()> Listener) {
    (void)Listener;
    return {};
  }
  // How many reads have replaced row objects so far (0 for a store that never replaces them).
  virtual uint64_t GetRowsGeneration() const { return 0; }
  // Applies the latest status reports, the work reported after them and the reported costs to the
  // activities, on the main query. Blocking.
  virtual void UpdatePostReportWorkBlocking() = 0;
  // Writes every changed row on the main query, in registration order, then writes the stamp on the
  // main query before returning. False when any table or the stamp failed.
  virtual bool SaveToStorageBlocking() = 0;
  // The server's message when the last save (SaveToStorage or SaveToStorageBlocking) was refused,
  // wholly or in part, for want of a right; empty otherwise. The refused changes are already taken
  // back: the rows show what the database holds and are not sent again.
  virtual std::string LastSaveRefusal() const { return {}; }
  // Writes the scheduler's columns (Async: in the background after the statements are built), then
  // queues the stamp. False when any statement could not be built or (Async false) written.
  virtual bool SaveCalculatedValues(bool Async) = 0;
  // As UpdateFromStorage for the rows of one project: the project's plan rows (in scenario mode with
  // the scenario over them and the deletion records applied) and the reference tables the project
  // read covers (persons, categories, work types, deletion records), read whole. Rows of the project
  // no longer in the database are marked deleted; other projects' rows are not touched. Blocking.
  virtual bool UpdateProjectDataFromStorage(int32_t PrjId, bool ReadParalell) = 0;
  // The non-blocking read for one project. Reads what UpdateProjectDataFromStorage reads into fresh
  // table objects on a background thread and returns at once; the main thread never sees a
  // half-loaded project: on success the rows read replace, on the main thread and in one step,
  // the shown rows of the same ids (rows of the project no longer found are marked deleted, the
  // deletion records are applied), then UpdateDoneCallback runs there with true. On failure nothing
  // shown changes and the callback receives false. RELOAD is cleared on the main thread first in
  // both cases. ExtraAnyncTask runs on the reading thread after a successful read; registry calls it
  // makes there see only what was read (the project's rows and those reference tables). Row objects
  // of what was read are new: holders look them up again in the callback; unsaved edits of those
  // rows are lost, as in any read.
  virtual void UpdateProjectDataFromStorageNonBlocking(int32_t PrjId, TNorvaneModel_UpdateDoneCallback UpdateDoneCallback,
                                               TNorvaneModel_UpdateExtraTask ExtraAnyncTask) = 0;
  // Runs Work, which makes new rows (the New...Item calls) on the main query, inside one transaction
  // of the main connection, so that a batch of many new rows costs one commit instead of one each:
  // committed when Work returns, rolled back when it throws, and the exception goes on (the row
  // objects Work made stay in the registry while their rows are gone: the caller removes them).
  // Inside a transaction already open on the main connection, Work just runs in it. A store
  // without a database just runs Work. Main thread; blocking.
  virtual void MakeRowsInOneTransaction(const std::function<void()>& Work) { Work(); }
  // Queues the milestones' priorities for writing in the background; always true. No stamp.
  virtual bool SaveMilestonePriorities() = 0;

  // --- Typed access: look-up by id (nullptr when absent; deleted rows are returned) ---

  virtual std::shared_ptr<INorvaneCategoryItem> GetCategoryItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneHourCostItem> GetHourCostItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvanePersonsItem> GetPersonsItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneProjectsItem> GetProjectsItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneActGroupsItem> GetActGroupsItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneWorkTypeItem> GetWorkTypeItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneActItem> GetActItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneMilestonesItem> GetMilestonesItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneDiscRiskItem> GetDiscRiskItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneExtActivityItem> GetExtActivityItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneDependenciesItem> GetDependenciesItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneScheduleRuleItem> GetScheduleRuleItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneTempScenarioItem> GetTempScenarioItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneConfigurationSettingsItem> GetConfigurationSettingsItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneProjectReportItem> GetProjectReportItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneProjectReportElementItem> GetProjectReportElementItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneIntegrationDefItem> GetIntegrationDefItem(int32_t Id) const = 0;
  virtual std::shared_ptr<INorvaneIntegrationInstanceItem> GetIntegrationInstanceItem(int32_t Id) const = 0;

  // --- Collections: every row in id order, deleted rows included (callers skip them) ---

  virtual std::vector<std::shared_ptr<INorvaneCategoryItem>> GetCategoryList() const = 0;
  virtual std::vector<std::shared_ptr<INorvanePersonsItem>> GetPersonsList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneProjectsItem>> GetProjectsList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneActGroupsItem>> GetActGroupsList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneWorkTypeItem>> GetWorkTypeList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneActItem>> GetActList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneMilestonesItem>> GetMilestonesList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> GetScheduleRulesList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneHourCostItem>> GetHourCostList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneDiscRiskItem>> GetDiscRiskList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneExtActivityItem>> GetExtActivityList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneDependenciesItem>> GetDependenciesList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneProjectReportItem>> GetProjectReportList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneProjectReportElementItem>> GetProjectReportElementList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneScenarioDeletedItem>> GetScenarioDeletedList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneTempScenarioItem>> GetTempScenarioList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneIntegrationDefItem>> GetIntegrationDefList() const = 0;
  virtual std::vector<std::shared_ptr<INorvaneIntegrationInstanceItem>> GetIntegrationInstanceList() const = 0;

  // --- Creation: the row is inserted at once (in the active scenario for plan rows); a database
  // refusal throws db::DatabaseError and adds nothing. No stamp. ---

  virtual std::shared_ptr<INorvaneCategoryItem> NewCategoryItem(const std::string& CategoryName) = 0;
  virtual std::shared_ptr<INorvanePersonsItem> NewPersonsItem(const std::string& Initials) = 0;
  virtual std::shared_ptr<INorvaneProjectsItem> NewProjectsItem(const std::shared_ptr<INorvanePersonsItem>& Administrator) = 0;
  virtual std::shared_ptr<INorvaneActGroupsItem> NewActGroupsItem(const std::string& GrpName,
                                                          const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                          const std::shared_ptr<INorvaneActGroupsItem>& Parent) = 0;
  virtual std::shared_ptr<INorvaneActItem> NewActItem(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                              const std::string& Name,
                                              const std::shared_ptr<INorvanePersonsItem>& Developer,
                                              const std::shared_ptr<INorvaneWorkTypeItem>& WorkType,
                                              const std::shared_ptr<INorvaneActGroupsItem>& Parent) = 0;
  virtual std::shared_ptr<INorvaneScheduleRuleItem> NewScheduleRuleItem(const std::shared_ptr<INorvanePersonsItem>& Person,
                                                                int32_t RuleType) = 0;
  virtual std::shared_ptr<INorvaneHourCostItem> NewHourCostItem() = 0;
  virtual std::shared_ptr<INorvaneWorkTypeItem> NewWorkTypeItem(const std::string& WorkTypeName,
                                                        const std::shared_ptr<INorvaneWorkTypeItem>& Parent) = 0;
  virtual std::shared_ptr<INorvaneMilestonesItem> NewMilestonesItem(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                            const std::string& Name,
                                                            const std::shared_ptr<INorvaneActGroupsItem>& Parent) = 0;
  virtual std::shared_ptr<INorvaneDiscRiskItem> NewDiscRiskItem(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                        const std::shared_ptr<INorvanePersonsItem>& Manager,
                                                        const std::string& Name,
                                                        const std::shared_ptr<INorvaneActGroupsItem>& Parent) = 0;
  virtual std::shared_ptr<INorvaneExtActivityItem> NewExtActivityItem(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                              const std::shared_ptr<INorvanePersonsItem>& Manager,
                                                              const std::string& Name,
                                                              const std::shared_ptr<INorvaneActGroupsItem>& Parent) = 0;
  virtual std::shared_ptr<INorvaneProjectReportItem> NewProjectReportItem(const std::shared_ptr<INorvanePersonsItem>& Author,
                                                                  const std::shared_ptr<INorvaneProjectsItem>& Prj,
                                                                  TDateTime ReportDate) = 0;
  virtual std::shared_ptr<INorvaneProjectReportElementItem> NewProjectReportElementItem(
      const std::shared_ptr<INorvaneProjectReportItem>& PrjRep) = 0;
  virtual std::shared_ptr<INorvaneTempScenarioItem> NewTempScenarioItem(const std::shared_ptr<INorvanePersonsItem>& Person) = 0;
  // One operation for every pairing of end kinds (activity, external activity, milestone, discrete
  // risk): the ends convert to TNorvaneDependencyElement. nullptr for ends of two projects.
  virtual std::shared_ptr<INorvaneDependenciesItem> NewDependenciesItem(const TNorvaneDependencyElement& Source,
                                                                const TNorvaneDependencyElement& Target) = 0;

  // --- Deletion ---

  // Main plan with AsyncCallback: returns at once; a background thread deletes the project on a
  // pooled query, stamps the change log and calls AsyncCallback with the outcome, false also when
  // the deletion or the stamp raised. Without a callback: on the main query, then the stamp.
  // In a scenario: as the scenario-aware deletions below, then AsyncCallback(true) on a new thread.
  virtual void DeleteProjectsItem(const std::shared_ptr<INorvaneProjectsItem>& Item,
                          TNorvaneAsyncDeleteCallback AsyncCallback = {}) = 0;

  // Plain deletions on the main query, each followed by the stamp of its table's category
  // (structural; none for the integration tables). The table object's result is not reported.
  virtual void DeleteCategoryItem(const std::shared_ptr<INorvaneCategoryItem>& Item) = 0;
  virtual void DeleteHourCostItem(const std::shared_ptr<INorvaneHourCostItem>& Item) = 0;
  virtual void DeletePersonsItem(const std::shared_ptr<INorvanePersonsItem>& Item) = 0;
  virtual void DeleteWorkTypeItem(const std::shared_ptr<INorvaneWorkTypeItem>& Item) = 0;
  virtual void DeleteTempScenarioItem(const std::shared_ptr<INorvaneTempScenarioItem>& Item) = 0;
  virtual void DeleteConfigurationSettingsItem(const std::shared_ptr<INorvaneConfigurationSettingsItem>& Item) = 0;
  // Stamped with the reports category.
  virtual void DeleteProjectReportItem(const std::shared_ptr<INorvaneProjectReportItem>& Item) = 0;
  virtual void DeleteProjectReportElementItem(const std::shared_ptr<INorvaneProjectReportElementItem>& Item) = 0;
  // Not stamped.
  virtual void DeleteIntegrationDefItem(const std::shared_ptr<INorvaneIntegrationDefItem>& Item) = 0;
  virtual void DeleteIntegrationInstanceItem(const std::shared_ptr<INorvaneIntegrationInstanceItem>& Item) = 0;

  // Scenario-aware deletions. Main plan: the table object deletes the row (and its scenario
  // copies). In a scenario: a row made in the scenario is deleted outright and its dependants are
  // marked deleted in memory; for a main-plan row only the scenario's copy goes, the deletion is
  // recorded in ScenarioDeleted and the records are applied to memory. Then the stamp (schedule for
  // rules, structural for the rest). Main thread; database errors throw db::DatabaseError.
  virtual void DeleteActGroupsItem(const std::shared_ptr<INorvaneActGroupsItem>& Item) = 0;
  virtual void DeleteActItem(const std::shared_ptr<INorvaneActItem>& Item) = 0;
  virtual void DeleteMilestonesItem(const std::shared_ptr<INorvaneMilestonesItem>& Item) = 0;
  virtual void DeleteDiscRiskItem(const std::shared_ptr<INorvaneDiscRiskItem>& Item) = 0;
  virtual void DeleteExtActivityItem(const std::shared_ptr<INorvaneExtActivityItem>& Item) = 0;
  virtual void DeleteDependenciesItem(const std::shared_ptr<INorvaneDependenciesItem>& Item) = 0;
  virtual void DeleteScheduleRuleItem(const std::shared_ptr<INorvaneScheduleRuleItem>& Item) = 0;

  // --- Favourites, status-report queue, placeholders, dated-entry stores ---

  virtual void SetFavouriteActActivePerson(int32_t PersonId) = 0;
  virtual std::vector<std::shared_ptr<INorvaneFavouriteActItem>> GetFavouriteActList() const = 0;
  virtual std::shared_ptr<INorvaneFavouriteActItem> AddNewFavouriteAct(int32_t PersonId, int32_t ActId) = 0;
  // Removes every favourite row of the pair (duplicates included), on the main query.
  virtual void RemoveFavouriteAct(int32_t PersonId, int32_t ActId) = 0;
  // Queues a status report, in the active scenario, for the status-report store's next save.
  virtual void AddActReportToBeStored(TDateTime Date, int32_t ActId, int32_t PersonId, int32_t AssignedTo, int32_t PrjId,
                              int32_t NewState, int32_t TimeEst_Type, float TimeEst_P1, float TimeEst_P2,
                              float TimeEst_P3, const std::string& Comment) = 0;
  // Stores a status update at once as one transaction (TNorvaneActStatusUpdate.h): the day's report
  // and the activity's status, estimate and remaining times, both or neither. Only after the commit
  // does the activity in memory take the new values (without change marks of its own); on any other
  // outcome the registry's rows are as they were. In scenario mode the same transaction holds the
  // scenario's report and the scenario's copy of the activity (written whole, as the scenario's save
  // writes it, which leaves the row unmarked); nothing else is saved. Blocking; main thread.
  virtual TNorvaneStatusUpdateResult StoreActStatusUpdate(const TNorvaneActStatusUpdate& Update) = 0;
  // The activity's stored status report of the day of Date in the active scenario (the main plan's
  // outside scenario mode), or null. Reads the database; blocking; throws db::DatabaseError.
  virtual std::shared_ptr<INorvaneActReportEntry> ReadActDayReport(int32_t ActId, TDateTime Date) = 0;
  // New rows with every field zero or empty, held by no table object and never written; a new
  // object on every call.
  virtual std::shared_ptr<INorvaneProjectsItem> GetDummyPrjItem() const = 0;
  virtual std::shared_ptr<INorvaneActGroupsItem> GetDummyActGroupItem() const = 0;
  virtual std::shared_ptr<INorvaneActItem> GetDummyActItem() const = 0;
  virtual std::shared_ptr<INorvaneMilestonesItem> GetDummyMilestonesItem() const = 0;
  virtual std::shared_ptr<INorvaneExtActivityItem> GetDummyExtActivityItem() const = 0;
  virtual std::shared_ptr<INorvaneDiscRiskItem> GetDummyDiskRiskItem() const = 0;
  virtual std::shared_ptr<INorvanePersonsItem> GetDummyPersonItem() const = 0;
  virtual std::shared_ptr<INorvaneTempScenarioItem> GetDummyScenarioItem() const = 0;

  // --- Database-wide questions ---

  // Whether another user stamped a category of InCategories after this program's last full read,
  // or runs a newer program version. Blocking, on a pooled query.
  virtual bool CheckForNewData(TNorvaneWriteLogCategories InCategories) = 0;
  // This program's version number minus the highest one of other users the last check found.
  virtual int32_t CompareSWandActualDBVersion() const = 0;

  // Server information, forwarded to the data module (Async: on a pooled query, any thread).
  virtual std::string GetServerVersion(bool Async) = 0;
  virtual int32_t GetServerInfoMaxConnections(bool Async) = 0;
  virtual int32_t GetServerInfoUsedConnections(bool Async) = 0;
  // The creation time of the oldest status report; 0 without any, on both editions (the demo
  // edition reads the date of its stored text, and answers 0 when that is not a date). Main query.
  virtual TDateTime GetFirstUseDate() = 0;
  // Moves every activity of one work type to another in the database; true when a row changed.
  virtual bool ReplaceWorkType(int32_t WorkTypeToReplace, int32_t NewWorkType) = 0;

  // The latest date of a status report with new state 1 among the source activities of the
  // milestone's dependencies; 0 without one. Main query.
  virtual TDateTime GetMilestoneReachedDate(const std::shared_ptr<INorvaneMilestonesItem>& MilestoneItem) = 0;
  // Demo edition: shifts every stored date by Days; nothing in the full edition.
  virtual void ShiftTime(int32_t Days) = 0;
  // Forwarded to the data module's user-data operations: each runs on a background thread with a
  // pooled query and reports to ProgressCallback there; nothing is reloaded.
  virtual void ReassignResponsibilities(const std::shared_ptr<INorvanePersonsItem>& FromUser,
                                const std::shared_ptr<INorvaneProjectsItem>& ForProject,
                                const std::shared_ptr<INorvanePersonsItem>& ToUser,
                                std::function<void(float)> ProgressCallback) = 0;
  virtual void ReassignWorkHistory(const std::shared_ptr<INorvanePersonsItem>& FromUser,
                           const std::shared_ptr<INorvaneProjectsItem>& ForProject, TDateTime BeforeDate,
                           const std::shared_ptr<INorvanePersonsItem>& ToUser,
                           std::function<void(float)> ProgressCallback) = 0;
  virtual void DeleteWorkHistory(const std::shared_ptr<INorvanePersonsItem>& FromUser,
                         const std::shared_ptr<INorvaneProjectsItem>& ForProject, TDateTime BeforeDate,
                         std::function<void(float)> ProgressCallback) = 0;
  virtual void ExportUserData(int32_t UserId, const std::string& FileName, std::function<void(float)> ProgressCallback) = 0;

  // Deletes a person on a background thread and returns at once; nothing at all without User or
  // ProgressCallback. A person with a user name first loses the database login (under the
  // administrator group role when CurrentUser is given, the role reset before the session is used
  // again) and, on success, the user name in that person's row alone, written on the same pooled
  // session; other pending edits of the registry stay pending. ProgressCallback (on the background
  // thread) receives 0.2 after the role switch, 0.6 after the login went, and finally 1, or -1
  // when the login or the row could not be removed (the row is then kept).
  virtual void DeleteUser(const std::shared_ptr<INorvanePersonsItem>& User,
                  const std::shared_ptr<INorvanePersonsItem>& CurrentUser, std::function<void(float)> ProgressCallback) = 0;
  // Merges the committed reported work of the range (StartDate 0: from the earliest entry, BeforeDate
  // inclusive; of PrjId and PersonId when above 0) into one entry per activity, person and week
  // (MergeWeek) or calendar month, on a new thread, and returns at once. The whole merge is one
  // transaction. ProgressCallback (may be empty) is called on the main thread, queued: fractions
  // below 1 while it runs, then 1, or -1 when the merge failed (nothing is then changed).
  virtual void MergeWorkEntriesAsync(TDateTime StartDate, TDateTime BeforeDate, int32_t PrjId, int32_t PersonId,
                                     bool MergeWeek, std::function<void(float)> ProgressCallback) = 0;
};

// The model store with the dated-entry stores and the scenario operations.
class INorvaneDataStore : public INorvaneModelStore {
 public:
  // --- Scenarios (main thread) ---

  // Undoes the active scenario's change to one row: a deleted row loses its deletion record (the
  // row shows again after the next read); any other row loses its scenario copy, in one
  // transaction on the main connection (rolled back and rethrown on failure). Memory keeps the
  // overlaid values until the next read.
  virtual void RemoveScenarioShadow(const std::shared_ptr<INorvaneCascadedItemInterface>& Item) = 0;
  // Writes the active scenario into the main plan: pending edits are first saved into the scenario;
  // then, in one transaction on the main connection, the main-plan rows it deleted are deleted, its
  // copies and new rows become main-plan rows, the level returns to 0 and every changed row is saved
  // (sequentially, on the main query). No stamp. True when committed; nothing happens (true)
  // outside a scenario. False when any step failed: the transaction is rolled back (the main plan
  // is as before), the level is the scenario's again and the scenario is read again, so memory
  // matches the database. Blocking.
  virtual bool ApplyActiveScenarioToMainPlan() = 0;
  // Copies the source scenario's rows and deletion records into the target scenario; the copies'
  // parents are re-pointed at the copied groups. Memory is untouched. The row copy runs in one
  // transaction on the main connection (rolled back and rethrown on failure).
  virtual void CloneScenario(int32_t SourceScenarioID, int32_t TargetScenarioID) = 0;
  // Whether the active scenario overlays, adds or deletes any plan row or schedule rule.
  virtual bool ActiveScenarioAffectsSchedule() const = 0;
  // The dated-entry stores of the shown table set.
  virtual std::shared_ptr<TNorvaneFutureData> GetFutureData() const = 0;
  virtual std::shared_ptr<TNorvaneReportedData> GetReportedData() const = 0;
  virtual std::shared_ptr<TNorvaneActReports> GetActReports() const = 0;
  virtual std::shared_ptr<TNorvaneRiskReports> GetRiskReports() const = 0;

  // Moves every reference to WorkType (reported work, planned work, activities) onto NewWorkType
  // and deletes WorkType's row (its sub-types go with it by the table's cascade), all in one
  // transaction on the main connection, then stamps the structural category. Any failure rolls
  // the whole of it back, leaves the row unmarked and throws (db::DatabaseError): the database is
  // as before. Memory other than the row's deletion mark is not changed: reload afterwards.
  // Blocking.
  virtual void ReplaceAndDeleteWorkType(const std::shared_ptr<INorvaneWorkTypeItem>& WorkType,
                                        int32_t NewWorkType) = 0;
};

}  // namespace quillon
