#pragma once

// The single in-memory model of the whole portfolio: one table object per database table, all
// registered with the data module in one fixed order (TNorvaneRegistryTables.h), loading and saving
// everything, typed access to rows, and the database-wide questions the main window asks.
//
// Threads: every operation is called on the main thread unless its comment says otherwise. The
// blocking reads and saves change or read rows on the data module's workers while the main thread
// waits. The non-blocking reads never touch the rows the main thread sees: they read a fresh set
// of table objects on their own thread and hand it to the main thread whole (see
// UpdateFromStorageNonBlocking).
//
// Held by shared_ptr (Create): background work keeps only a weak reference to the registry and a
// strong one to the table set it works on.
//
// The reload rule. Row objects (items) belong to the registry. The blocking reads
// (UpdateFromStorage, UpdateProjectDataFromStorage) update the rows in place and keep every object.
// The non-blocking reads (UpdateFromStorageNonBlocking, as Ctrl+R on every page, the new-data
// check's reload and the first load run it; UpdateProjectDataFromStorageNonBlocking) replace them:
// every row read is a new object, a row no longer found is left out. On the main thread, in one
// step, the registry then
//   1. carries the computed values (the scheduler's results, the time distributions, reached
//      states, analysis marks: everything the read does not bring) from each replaced object to the
//      new object of the same id, so a reader sees the same figures before and after the reload
//      until the next run; an activity whose estimate, status or person changed on another
//      workstation keeps the new object's own values (StatisticsValid false: "not computed");
//   2. marks every replaced object deleted when its id is gone, so a holder that still looks at it
//      skips it;
//   3. sends the reload notice (SubscribeRowsReplaced) and only then runs the read's callback.
// Whoever keeps a row across an event-loop turn follows one of two ways:
//   - keep the id and look the row up (GetActItem and the others) when it is used; or
//   - keep the subscription to the notice and rebind every row it holds in the listener, by id.
// Holders and how they follow it: the project tree rebinds its nodes by id in UpdateFrom (every
// page's reload completion calls it; nobody builds the tree anew for a reload, so the nodes pages
// hold stay the tree's); pages, the board's symbols, the priority list, overlays and cards reach
// rows through the tree's nodes; the scheduler instance rebinds its priority points and last run
// on the notice, and the logged-in person is replaced by its new row (the main window's listener);
// the editing area of project reports looks its rows up again on the notice; an edit dialog (plan
// items, users, a personal work-schedule entry) closes without saving on the notice and says so;
// the home calendar's overlay lets go of its rows and closes.
// An edit made on a replaced object is never saved: the registry no longer holds that object.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/GlobalStates.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/datamodule/TNorvaneDataModuleTypes.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/registry/TNorvaneRegistryTables.h"
#include "model/registry/TNorvaneRowsReplacedNotice.h"

namespace quillon {

// Told on the main thread that a read of one registry starts (true) and has ended (false). A
// registry's reads raise the program's signal NorvaneGlobalState_RELOAD (the main window's reload
// buttons glow while it is set) unless it was given another signal: a second window over its own
// registry (the live project window) gives one of its own, so its loads leave the main window's
// buttons alone.
using TNorvaneReloadSignal = std::function<void(bool Reloading)>;

class TNorvaneDataRegistry final : public INorvaneDataStore,
                                   public std::enable_shared_from_this<TNorvaneDataRegistry> {
  struct TPrivate {};

 public:
  // Creates and registers the 25 table objects with DataModule (not owned beyond a shared
  // reference) and points its category callback and read-start hook at the change log.
  static std::shared_ptr<TNorvaneDataRegistry> Create(std::shared_ptr<TNorvaneDataModule> DataModule);
  TNorvaneDataRegistry(TPrivate, std::shared_ptr<TNorvaneDataModule> DataModule);
  TNorvaneDataRegistry(const TNorvaneDataRegistry&) = delete;
  TNorvaneDataRegistry& operator=(const TNorvaneDataRegistry&) = delete;

  // --- Load and save ---

  // The signal this registry's reads raise (see TNorvaneReloadSignal); empty: none. Main thread;
  // a read already running reports its end to the signal it started with.
  void SetReloadSignal(TNorvaneReloadSignal Signal) { reloadSignal_ = std::move(Signal); }

  // Replaces the change log's pending set by UpdatedCategories and queues the stamp of the current
  // user's change-log row on a pooled query (executed in the background after the bulk operation
  // running at the moment). Always true; the outcome of the stamp goes to the log. Throws
  // "TimeOut in GetFreeQuery" when no pooled query is handed out in time.
  bool UpdateWriteLog(TNorvaneWriteLogCategories UpdatedCategories) override;
  // How often SendUnstampedWriteLog tries.
  static constexpr int kSendUnstampedAttempts = 3;
  // Sends the change-log stamps that failed before (the last save's too) once more, before the
  // program ends: at most kSendUnstampedAttempts attempts, each on a pooled query taken within the
  // pool's own wait limit (a query that is not handed out in time ends the attempts). Blocking; call
  // it after the pool's background work has ended, so the last save's stamp has had its outcome.
  // True when nothing is left unsent; false when a stamp still could not be sent, and the other
  // workstations do not learn of those changes until the next save stamps them. Never throws.
  bool SendUnstampedWriteLog();

  // Empties the rows in memory of every table but the schedule rules, the favourites, the four
  // dated-entry stores and the change log, whose rows stay. Nothing is written. The table objects
  // stay (and stay registered); row objects of the emptied tables are not reused by the next read.
  void Clear() override;
  // Reads every table (in scenario mode the scenario over the main plan), with RELOAD raised for
  // the duration. Blocking. False when any table failed to read.
  bool UpdateFromStorage(bool ReadParalell) override;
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
  void UpdateFromStorageNonBlocking(TNorvaneModel_UpdateDoneCallback UpdateDoneCallback,
                                    TNorvaneModel_UpdateExtraTask ExtraAnyncTask) override;
  // The reload notice: see the reload rule above. Main thread.
  [[nodiscard]] TNorvaneRowsReplacedSubscription SubscribeRowsReplaced(std::function<void()> Listener) override {
    return rowsReplaced_.Subscribe(std::move(Listener));
  }
  uint64_t GetRowsGeneration() const override { return rowsReplaced_.Generation(); }
  // Applies the latest status reports, the work reported after them and the reported costs to the
  // activities, on the main query. Blocking.
  void UpdatePostReportWorkBlocking() override;
  // Writes every changed row on pooled queries in parallel, then queues the change-log stamp of the
  // pending set. Blocking for the rows. False when any table failed; its rows stay marked, except
  // where the server refused the table for want of a right (LastSaveRefusal): such a table is saved
  // again row by row at once, which stores every row the server allows, and then read again, so
  // that only the refused rows are taken back (they show what the database holds and wait for no
  // later save). In scenario mode a refused table is taken back whole.
  bool SaveToStorage() override;
  // Writes every changed row on the main query, in registration order, then writes the stamp on the
  // main query before returning. False when any table or the stamp failed; a refusal is taken back
  // as in SaveToStorage.
  bool SaveToStorageBlocking() override;
  std::string LastSaveRefusal() const override { return lastSaveRefusal_; }
  void MakeRowsInOneTransaction(const std::function<void()>& Work) override;
  // Writes the scheduler's columns (Async: in the background after the statements are built), then
  // queues the stamp. False when any statement could not be built or (Async false) written.
  bool SaveCalculatedValues(bool Async) override;
  // As UpdateFromStorage for the rows of one project: the project's plan rows (in scenario mode with
  // the scenario over them and the deletion records applied) and the reference tables the project
  // read covers (persons, categories, work types, deletion records), read whole. Rows of the project
  // no longer in the database are marked deleted; other projects' rows are not touched. Blocking.
  bool UpdateProjectDataFromStorage(int32_t PrjId, bool ReadParalell) override;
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
  void UpdateProjectDataFromStorageNonBlocking(int32_t PrjId, TNorvaneModel_UpdateDoneCallback UpdateDoneCallback,
                                               TNorvaneModel_UpdateExtraTask ExtraAnyncTask) override;
  // Queues the milestones' priorities for writing in the background; always true. No stamp.
  bool SaveMilestonePriorities() override;

  // --- Typed access: look-up by id (nullptr when absent; deleted rows are returned) ---

  std::shared_ptr<INorvaneCategoryItem> GetCategoryItem(int32_t Id) const override;
  std::shared_ptr<INorvaneHourCostItem> GetHourCostItem(int32_t Id) const override;
  std::shared_ptr<INorvanePersonsItem> GetPersonsItem(int32_t Id) const override;
  std::shared_ptr<INorvaneProjectsItem> GetProjectsItem(int32_t Id) const override;
  std::shared_ptr<INorvaneActGroupsItem> GetActGroupsItem(int32_t Id) const override;
  std::shared_ptr<INorvaneWorkTypeItem> GetWorkTypeItem(int32_t Id) const override;
  std::shared_ptr<INorvaneActItem> GetActItem(int32_t Id) const override;
  std::shared_ptr<INorvaneMilestonesItem> GetMilestonesItem(int32_t Id) const override;
  std::shared_ptr<INorvaneDiscRiskItem> GetDiscRiskItem(int32_t Id) const override;
  std::shared_ptr<INorvaneExtActivityItem> GetExtActivityItem(int32_t Id) const override;
  std::shared_ptr<INorvaneDependenciesItem> GetDependenciesItem(int32_t Id) const override;
  std::shared_ptr<INorvaneScheduleRuleItem> GetScheduleRuleItem(int32_t Id) const override;
  std::shared_ptr<INorvaneTempScenarioItem> GetTempScenarioItem(int32_t Id) const override;
  std::shared_ptr<INorvaneConfigurationSettingsItem> GetConfigurationSettingsItem(int32_t Id) const override;
  std::shared_ptr<INorvaneProjectReportItem> GetProjectReportItem(int32_t Id) const override;
  std::shared_ptr<INorvaneProjectReportElementItem> GetProjectReportElementItem(int32_t Id) const override;
  std::shared_ptr<INorvaneIntegrationDefItem> GetIntegrationDefItem(int32_t Id) const override;
  std::shared_ptr<INorvaneIntegrationInstanceItem> GetIntegrationInstanceItem(int32_t Id) const override;

  // --- Collections: every row in id order, deleted rows included (callers skip them) ---

  std::vector<std::shared_ptr<INorvaneCategoryItem>> GetCategoryList() const override;
  std::vector<std::shared_ptr<INorvanePersonsItem>> GetPersonsList() const override;
  std::vector<std::shared_ptr<INorvaneProjectsItem>> GetProjectsList() const override;
  std::vector<std::shared_ptr<INorvaneActGroupsItem>> GetActGroupsList() const override;
  std::vector<std::shared_ptr<INorvaneWorkTypeItem>> GetWorkTypeList() const override;
  std::vector<std::shared_ptr<INorvaneActItem>> GetActList() const override;
  std::vector<std::shared_ptr<INorvaneMilestonesItem>> GetMilestonesList() const override;
  std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> GetScheduleRulesList() const override;
  std::vector<std::shared_ptr<INorvaneHourCostItem>> GetHourCostList() const override;
  std::vector<std::shared_ptr<INorvaneDiscRiskItem>> GetDiscRiskList() const override;
  std::vector<std::shared_ptr<INorvaneExtActivityItem>> GetExtActivityList() const override;
  std::vector<std::shared_ptr<INorvaneDependenciesItem>> GetDependenciesList() const override;
  std::vector<std::shared_ptr<INorvaneProjectReportItem>> GetProjectReportList() const override;
  std::vector<std::shared_ptr<INorvaneProjectReportElementItem>> GetProjectReportElementList() const override;
  std::vector<std::shared_ptr<INorvaneScenarioDeletedItem>> GetScenarioDeletedList() const override;
  std::vector<std::shared_ptr<INorvaneTempScenarioItem>> GetTempScenarioList() const override;
  std::vector<std::shared_ptr<INorvaneIntegrationDefItem>> GetIntegrationDefList() const override;
  std::vector<std::shared_ptr<INorvaneIntegrationInstanceItem>> GetIntegrationInstanceList() const override;
  std::vector<std::shared_ptr<INorvaneConfigurationSettingsItem>> GetConfigurationSettingsList() const override;

  // --- Creation: the row is inserted at once (in the active scenario for plan rows); a database
  // refusal throws db::DatabaseError and adds nothing. No stamp. ---

  std::shared_ptr<INorvaneCategoryItem> NewCategoryItem(const std::string& CategoryName) override;
  std::shared_ptr<INorvanePersonsItem> NewPersonsItem(const std::string& Initials) override;
  std::shared_ptr<INorvaneProjectsItem> NewProjectsItem(const std::shared_ptr<INorvanePersonsItem>& Administrator) override;
  std::shared_ptr<INorvaneActGroupsItem> NewActGroupsItem(const std::string& GrpName,
                                                          const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                          const std::shared_ptr<INorvaneActGroupsItem>& Parent) override;
  std::shared_ptr<INorvaneActItem> NewActItem(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                              const std::string& Name,
                                              const std::shared_ptr<INorvanePersonsItem>& Developer,
                                              const std::shared_ptr<INorvaneWorkTypeItem>& WorkType,
                                              const std::shared_ptr<INorvaneActGroupsItem>& Parent) override;
  std::shared_ptr<INorvaneScheduleRuleItem> NewScheduleRuleItem(const std::shared_ptr<INorvanePersonsItem>& Person,
                                                                int32_t RuleType) override;
  std::shared_ptr<INorvaneConfigurationSettingsItem> NewConfigurationSettingsItem(
      const std::string& settingName) override;
  std::shared_ptr<INorvaneHourCostItem> NewHourCostItem() override;
  std::shared_ptr<INorvaneWorkTypeItem> NewWorkTypeItem(const std::string& WorkTypeName,
                                                        const std::shared_ptr<INorvaneWorkTypeItem>& Parent) override;
  std::shared_ptr<INorvaneMilestonesItem> NewMilestonesItem(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                            const std::string& Name,
                                                            const std::shared_ptr<INorvaneActGroupsItem>& Parent) override;
  std::shared_ptr<INorvaneDiscRiskItem> NewDiscRiskItem(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                        const std::shared_ptr<INorvanePersonsItem>& Manager,
                                                        const std::string& Name,
                                                        const std::shared_ptr<INorvaneActGroupsItem>& Parent) override;
  std::shared_ptr<INorvaneExtActivityItem> NewExtActivityItem(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                              const std::shared_ptr<INorvanePersonsItem>& Manager,
                                                              const std::string& Name,
                                                              const std::shared_ptr<INorvaneActGroupsItem>& Parent) override;
  std::shared_ptr<INorvaneProjectReportItem> NewProjectReportItem(const std::shared_ptr<INorvanePersonsItem>& Author,
                                                                  const std::shared_ptr<INorvaneProjectsItem>& Prj,
                                                                  TDateTime ReportDate) override;
  std::shared_ptr<INorvaneProjectReportElementItem> NewProjectReportElementItem(
      const std::shared_ptr<INorvaneProjectReportItem>& PrjRep) override;
  std::shared_ptr<INorvaneTempScenarioItem> NewTempScenarioItem(const std::shared_ptr<INorvanePersonsItem>& Person) override;
  // One operation for every pairing of end kinds (activity, external activity, milestone, discrete
  // risk): the ends convert to TNorvaneDependencyElement. nullptr for ends of two projects.
  std::shared_ptr<INorvaneDependenciesItem> NewDependenciesItem(const TNorvaneDependencyElement& Source,
                                                                const TNorvaneDependencyElement& Target) override;

  // --- Deletion ---

  // Main plan with AsyncCallback: returns at once; a background thread deletes the project on a
  // pooled query, stamps the change log and calls AsyncCallback with the outcome, false also when
  // the deletion or the stamp raised. Without a callback: on the main query, then the stamp.
  // In a scenario: as the scenario-aware deletions below, then AsyncCallback(true) on a new thread.
  void DeleteProjectsItem(const std::shared_ptr<INorvaneProjectsItem>& Item,
                          TNorvaneAsyncDeleteCallback AsyncCallback = {}) override;

  // Plain deletions on the main query, each followed by the stamp of its table's category
  // (structural; none for the integration tables). The table object's result is not reported.
  void DeleteCategoryItem(const std::shared_ptr<INorvaneCategoryItem>& Item) override;
  void DeleteHourCostItem(const std::shared_ptr<INorvaneHourCostItem>& Item) override;
  void DeletePersonsItem(const std::shared_ptr<INorvanePersonsItem>& Item) override;
  void DeleteWorkTypeItem(const std::shared_ptr<INorvaneWorkTypeItem>& Item) override;
  void DeleteTempScenarioItem(const std::shared_ptr<INorvaneTempScenarioItem>& Item) override;
  void DeleteConfigurationSettingsItem(const std::shared_ptr<INorvaneConfigurationSettingsItem>& Item) override;
  // Stamped with the reports category.
  void DeleteProjectReportItem(const std::shared_ptr<INorvaneProjectReportItem>& Item) override;
  void DeleteProjectReportElementItem(const std::shared_ptr<INorvaneProjectReportElementItem>& Item) override;
  // Not stamped.
  void DeleteIntegrationDefItem(const std::shared_ptr<INorvaneIntegrationDefItem>& Item) override;
  void DeleteIntegrationInstanceItem(const std::shared_ptr<INorvaneIntegrationInstanceItem>& Item) override;

  // Scenario-aware deletions. Main plan: the table object deletes the row (and its scenario
  // copies). In a scenario: a row made in the scenario is deleted outright and its dependants are
  // marked deleted in memory; for a main-plan row only the scenario's copy goes, the deletion is
  // recorded in ScenarioDeleted and the records are applied to memory. Then the stamp (schedule for
  // rules, structural for the rest). Main thread; database errors throw db::DatabaseError.
  void DeleteActGroupsItem(const std::shared_ptr<INorvaneActGroupsItem>& Item) override;
  void DeleteActItem(const std::shared_ptr<INorvaneActItem>& Item) override;
  void DeleteMilestonesItem(const std::shared_ptr<INorvaneMilestonesItem>& Item) override;
  void DeleteDiscRiskItem(const std::shared_ptr<INorvaneDiscRiskItem>& Item) override;
  void DeleteExtActivityItem(const std::shared_ptr<INorvaneExtActivityItem>& Item) override;
  void DeleteDependenciesItem(const std::shared_ptr<INorvaneDependenciesItem>& Item) override;
  void DeleteScheduleRuleItem(const std::shared_ptr<INorvaneScheduleRuleItem>& Item) override;

  // --- Scenarios (main thread) ---

  // Undoes the active scenario's change to one row: a deleted row loses its deletion record (the
  // row shows again after the next read); any other row loses its scenario copy, in one
  // transaction on the main connection (rolled back and rethrown on failure). Memory keeps the
  // overlaid values until the next read.
  void RemoveScenarioShadow(const std::shared_ptr<INorvaneCascadedItemInterface>& Item) override;
  // Writes the active scenario into the main plan: pending edits are first saved into the scenario;
  // then, in one transaction on the main connection, the main-plan rows it deleted are deleted, its
  // copies and new rows become main-plan rows, the level returns to 0 and every changed row is saved
  // (sequentially, on the main query). No stamp. True when committed; nothing happens (true)
  // outside a scenario. False when any step failed: the transaction is rolled back (the main plan
  // is as before), the level is the scenario's again and the scenario is read again, so memory
  // matches the database. Blocking.
  bool ApplyActiveScenarioToMainPlan() override;
  // Copies the source scenario's rows and deletion records into the target scenario; the copies'
  // parents are re-pointed at the copied groups. Memory is untouched. The row copy runs in one
  // transaction on the main connection (rolled back and rethrown on failure).
  void CloneScenario(int32_t SourceScenarioID, int32_t TargetScenarioID) override;
  // Whether the active scenario overlays, adds or deletes any plan row or schedule rule.
  bool ActiveScenarioAffectsSchedule() const override;

  // --- Favourites, status-report queue, placeholders, dated-entry stores ---

  void SetFavouriteActActivePerson(int32_t PersonId) override;
  std::vector<std::shared_ptr<INorvaneFavouriteActItem>> GetFavouriteActList() const override;
  std::shared_ptr<INorvaneFavouriteActItem> AddNewFavouriteAct(int32_t PersonId, int32_t ActId) override;
  // Removes every favourite row of the pair (duplicates included), on the main query.
  void RemoveFavouriteAct(int32_t PersonId, int32_t ActId) override;
  // Queues a status report, in the active scenario, for the status-report store's next save.
  void AddActReportToBeStored(TDateTime Date, int32_t ActId, int32_t PersonId, int32_t AssignedTo, int32_t PrjId,
                              int32_t NewState, int32_t TimeEst_Type, float TimeEst_P1, float TimeEst_P2,
                              float TimeEst_P3, const std::string& Comment) override;
  TNorvaneStatusUpdateResult StoreActStatusUpdate(const TNorvaneActStatusUpdate& Update) override;
  std::shared_ptr<INorvaneActReportEntry> ReadActDayReport(int32_t ActId, TDateTime Date) override;
  // New rows with every field zero or empty, held by no table object and never written; a new
  // object on every call.
  std::shared_ptr<INorvaneProjectsItem> GetDummyPrjItem() const override;
  std::shared_ptr<INorvaneActGroupsItem> GetDummyActGroupItem() const override;
  std::shared_ptr<INorvaneActItem> GetDummyActItem() const override;
  std::shared_ptr<INorvaneMilestonesItem> GetDummyMilestonesItem() const override;
  std::shared_ptr<INorvaneExtActivityItem> GetDummyExtActivityItem() const override;
  std::shared_ptr<INorvaneDiscRiskItem> GetDummyDiskRiskItem() const override;
  std::shared_ptr<INorvanePersonsItem> GetDummyPersonItem() const override;
  std::shared_ptr<INorvaneTempScenarioItem> GetDummyScenarioItem() const override;
  // The dated-entry stores of the shown table set.
  std::shared_ptr<TNorvaneFutureData> GetFutureData() const override { return Tables().NorvaneFutureData; }
  std::shared_ptr<TNorvaneReportedData> GetReportedData() const override { return Tables().NorvaneReportedData; }
  std::shared_ptr<TNorvaneActReports> GetActReports() const override { return Tables().NorvaneActReportData; }
  std::shared_ptr<TNorvaneRiskReports> GetRiskReports() const override { return Tables().NorvaneRiskReportData; }
  void ReplaceAndDeleteWorkType(const std::shared_ptr<INorvaneWorkTypeItem>& WorkType, int32_t NewWorkType) override;

  // --- Database-wide questions ---

  // Whether another user stamped a category of InCategories after this program's last full read,
  // or runs a newer program version. Blocking, on a pooled query.
  bool CheckForNewData(TNorvaneWriteLogCategories InCategories) override;
  // This program's version number minus the highest one of other users the last check found.
  int32_t CompareSWandActualDBVersion() const override;

  // Server information, forwarded to the data module (Async: on a pooled query, any thread).
  std::string GetServerVersion(bool Async) override;
  int32_t GetServerInfoMaxConnections(bool Async) override;
  int32_t GetServerInfoUsedConnections(bool Async) override;
  // The creation time of the oldest status report; 0 without any (the demo edition: the current
  // time when the stored text is not a date). Main query.
  TDateTime GetFirstUseDate() override;
  // Moves every activity of one work type to another in the database; true when a row changed.
  bool ReplaceWorkType(int32_t WorkTypeToReplace, int32_t NewWorkType) override;

  // The latest date of a status report with new state 1 among the source activities of the
  // milestone's dependencies; 0 without one. Main query.
  TDateTime GetMilestoneReachedDate(const std::shared_ptr<INorvaneMilestonesItem>& MilestoneItem) override;
  // Demo edition: shifts every stored date by Days; nothing in the full edition.
  void ShiftTime(int32_t Days) override;
  // Forwarded to the data module's user-data operations: each runs on a background thread with a
  // pooled query and reports to ProgressCallback there; nothing is reloaded.
  void ReassignResponsibilities(const std::shared_ptr<INorvanePersonsItem>& FromUser,
                                const std::shared_ptr<INorvaneProjectsItem>& ForProject,
                                const std::shared_ptr<INorvanePersonsItem>& ToUser,
                                std::function<void(float)> ProgressCallback) override;
  void ReassignWorkHistory(const std::shared_ptr<INorvanePersonsItem>& FromUser,
                           const std::shared_ptr<INorvaneProjectsItem>& ForProject, TDateTime BeforeDate,
                           const std::shared_ptr<INorvanePersonsItem>& ToUser,
                           std::function<void(float)> ProgressCallback) override;
  void DeleteWorkHistory(const std::shared_ptr<INorvanePersonsItem>& FromUser,
                         const std::shared_ptr<INorvaneProjectsItem>& ForProject, TDateTime BeforeDate,
                         std::function<void(float)> ProgressCallback) override;
  void ExportUserData(int32_t UserId, const std::string& FileName, std::function<void(float)> ProgressCallback) override;

  // Deletes a person on a background thread and returns at once; nothing at all without User or
  // ProgressCallback. A person with a user name first loses the database login (under the
  // administrator group role when CurrentUser is given, the role reset before the session is used
  // again) and, on success, the user name in that person's row alone, written on the same pooled
  // session; other pending edits of the registry stay pending. ProgressCallback (on the background
  // thread) receives 0.2 after the role switch, 0.6 after the login went, and finally 1, or -1
  // when the login or the row could not be removed (the row is then kept).
  void DeleteUser(const std::shared_ptr<INorvanePersonsItem>& User,
                  const std::shared_ptr<INorvanePersonsItem>& CurrentUser, std::function<void(float)> ProgressCallback) override;

  // Merges the committed reported work of the range (StartDate 0: from the earliest entry, BeforeDate
  // inclusive; of PrjId and PersonId when above 0) into one entry per activity, person and week
  // (MergeWeek) or calendar month, on a new thread with a pooled query, and returns at once. The
  // whole merge is one transaction. ProgressCallback (may be empty) is called on the main thread,
  // queued: fractions below 1 while it runs, then 1, or -1 when the merge failed or no pooled query
  // was handed out in time (nothing is then changed). The query goes back to the pool in every case.
  void MergeWorkEntriesAsync(TDateTime StartDate, TDateTime BeforeDate, int32_t PrjId, int32_t PersonId,
                             bool MergeWeek, std::function<void(float)> ProgressCallback) override;

  // The active scenario's id (0 in the main plan).
  int32_t GetScenarioLevel() const override;

  // The table set the calling thread sees: the shown set on the main thread, the fresh set on the
  // thread of a non-blocking read while it runs its extra task.
  TNorvaneRegistryTables& Tables() const;
  // The data module given to Create.
  const std::shared_ptr<TNorvaneDataModule>& DataModule() const { return adm_; }

 private:
  // The shared body of the non-blocking reads: the whole registry, or the rows of project PrjId.
  void ReadFreshNonBlocking(std::optional<int32_t> PrjId, TNorvaneModel_UpdateDoneCallback UpdateDoneCallback,
                            TNorvaneModel_UpdateExtraTask ExtraAnyncTask);
  // Main thread: Fresh, read in full, becomes the shown set, and the data module given to Create
  // holds Fresh's objects in place of the shown set's.
  void TakeFreshTables(std::shared_ptr<TNorvaneRegistryTables> Fresh);
  // Main thread: the reload notice, after a read replaced rows. A listener's exception is logged.
  void NotifyRowsReplaced();
  // Main thread: moves the rows a project read found in Fresh into the shown set and applies the
  // active scenario's deletion records there.
  void AdoptProjectRead(TNorvaneRegistryTables& Fresh, int32_t PrjId);
  // Applies the active scenario's deletion records to tables: marks the rows deleted (and their
  // dependants in memory), or with DeleteInDatabase deletes them in the database. Records whose row
  // is gone are marked deleted, so they are never applied again. Any thread that owns tables.
  static void ApplyShadowDeletes(TNorvaneRegistryTables& tables, bool DeleteInDatabase);
  // Marks deleted in memory everything that hangs on Item, over tables' registered objects.
  static void CascadeShadowDelete(TNorvaneRegistryTables& tables,
                                  const std::shared_ptr<INorvaneCascadedItemInterface>& Item);
  // The scenario-aware deletion of one plan row (see DeleteActItem).
  template <class Table, class Item>
  void DeletePlanItem(Table& table, const std::shared_ptr<Item>& item, int32_t ownId,
                      TNorvaneScenarioDeletedItemType itemType, TNorvaneWriteLogCategories stamp);
  static void StampOn(TNorvaneRegistryTables& tables, TNorvaneWriteLogCategories Categories);
  // After a save: keeps the server's refusal message and reads the refused tables again, in place
  // (row objects stay), so a refused change is taken back rather than sent again. Main thread.
  void TakeBackRefusedRows();

  const std::shared_ptr<TNorvaneDataModule> adm_;
  // The set the main thread sees. Replaced only on the main thread; background work copies the
  // pointer when it starts.
  std::shared_ptr<TNorvaneRegistryTables> tables_;
  // Main thread: the server's message when the last save was refused for want of a right, else empty.
  std::string lastSaveRefusal_;
  // Main thread: the listeners of the reload rule.
  TNorvaneRowsReplacedNotice rowsReplaced_;
  // Main thread: raised around every read.
  TNorvaneReloadSignal reloadSignal_ = [](bool Reloading) { SetGlobalState(NorvaneGlobalState_RELOAD, Reloading); };
};

}  // namespace quillon
