/*
 * Keeps the rows of the application's tables in one table set and offers reading, saving, look-up,
 * creation and deletion on it. Calls reach the set through Tables(), which on a reading thread can
 * lead to a set still being filled. A non-blocking read fills a fresh set and the main thread
 * swaps it in or adopts its project rows, carrying computed values over first. Saves run through
 * the data module, then deal with refused rows, then stamp the change log. Long deletions and
 * merges run on counted background threads that hold the table set themselves, so a swap in the
 * meantime does not free it.
 */
#include "model/registry/TNorvaneDataRegistry.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/datamodule/TNorvaneDataModule_UserData.h"
#include "core/db/DatabaseError.h"
#include "core/ScenarioMode.h"

namespace quillon {

namespace {

// The table set a non-blocking read is filling, for the registry calls its extra task makes on the
// reading thread. Set only for the duration of that task, on that thread.
thread_local const TNorvaneDataRegistry* tlsReadingRegistry = nullptr;
thread_local TNorvaneRegistryTables* tlsReadingTables = nullptr;

// Points the two thread-local variables at a fresh table set for as long as the scope lives and
// then puts back what was there before. Because the earlier values are restored rather than
// cleared, scopes can nest: an inner one for set B inside an outer one for set A leaves A in force
// when it ends. The destructor does this also when the extra task throws. It is not copyable,
// since a copy would restore the old values a second time.
class TReadingScope {
 public:
  TReadingScope(const TNorvaneDataRegistry* registry, TNorvaneRegistryTables* tables)
      : previousRegistry_(tlsReadingRegistry), previousTables_(tlsReadingTables) {
    tlsReadingRegistry = registry;
    tlsReadingTables = tables;
  }
  ~TReadingScope() {
    tlsReadingRegistry = previousRegistry_;
    tlsReadingTables = previousTables_;
  }
  TReadingScope(const TReadingScope&) = delete;
  TReadingScope& operator=(const TReadingScope&) = delete;

 private:
  const TNorvaneDataRegistry* previousRegistry_;
  TNorvaneRegistryTables* previousTables_;
};

bool InScenario() { return TScenarioMode::Instance().IsScenarioMode(); }

// The row interface of each stored row, in id order.
template <class Interface, class Table>
std::vector<std::shared_ptr<Interface>> ListOf(const Table& table) {
  // The vector is a snapshot that shares ownership of the rows. A caller can therefore add or
  // delete rows in the table while it walks the list, and a row it holds lives on after a reload
  // has replaced it; rows created later do not appear in it.
  std::vector<std::shared_ptr<Interface>> rows;
  rows.reserve(table.Items().size());
  for (const auto& [id, row] : table.Items()) rows.push_back(row);
  return rows;
}

// Hands the stored row out as its interface, sharing ownership with the table. An id the table
// does not hold gives null, so callers have to test the result.
template <class Interface, class Table>
std::shared_ptr<Interface> ItemOf(const Table& table, int32_t id) {
  return table.FindItem(id);
}

// Runs Body on a detached thread counted with the pool's background work, so the program can wait
// for it before it ends. Body and everything it holds are released before the thread leaves the
// count. False, with nothing started, when no thread could be made.
bool StartCountedThread(const std::shared_ptr<TNorvaneBackgroundWork>& Work, std::function<void()> Body,
                        const char* What) {
  // Counted before the thread exists. If the new thread entered the count itself, a wait for
  // background work starting in between would find nothing running and let the program end too
  // early.
  Work->Enter();
  try {
    std::thread([Work, Body = std::move(Body)]() mutable {
      // Body has to catch its own exceptions: one that leaves a thread's function ends the
      // program.
      Body();
      // Destroys what Body captured, such as a table set or a callback, while the thread is still
      // counted. Without this line the captures would be released after Leave, possibly when the
      // program is already shutting down.
      Body = nullptr;
      Work->Leave();
    }).detach();
    return true;
  } catch (const std::system_error& e) {
    // The thread that would have left the count never started, so the count is taken back here.
    // Otherwise a wait for background work would not end.
    Work->Leave();
    LogPrint(std::string(What) + ": no thread: " + e.what(), LogPrintLevel_Error);
    return false;
  }
}

}  // namespace

// The object is made by make_shared because ReadFreshNonBlocking calls weak_from_this, which gives
// a usable reference only for an object owned by a shared_ptr.
std::shared_ptr<TNorvaneDataRegistry> TNorvaneDataRegistry::Create(std::shared_ptr<TNorvaneDataModule> DataModule) {
  return std::make_shared<TNorvaneDataRegistry>(TPrivate{}, std::move(DataModule));
}

// The table set is built from adm_ and not from the parameter, which has already been moved from
// and is null by then. This depends on adm_ being declared before tables_ in the class, as members
// are initialised in the order of their declaration.
TNorvaneDataRegistry::TNorvaneDataRegistry(TPrivate, std::shared_ptr<TNorvaneDataModule> DataModule)
    : adm_(std::move(DataModule)), tables_(std::make_shared<TNorvaneRegistryTables>(adm_)) {}

// Chooses the set a call works on. During the extra task of a non-blocking read, the reading
// thread gets the fresh set, but only for the registry that started the read; a second registry
// used in that task still gets its own shown set. Elsewhere the shown set is returned. The
// reference does not keep the set alive, so it must not be held across a point where
// TakeFreshTables can run; code that needs the set for longer copies the shared pointer tables_.
TNorvaneRegistryTables& TNorvaneDataRegistry::Tables() const {
  if (tlsReadingRegistry == this && tlsReadingTables != nullptr) return *tlsReadingTables;
  return *tables_;
}

int32_t TNorvaneDataRegistry::GetScenarioLevel() const { return TScenarioMode::Instance().GetScenarioLevel(); }

// --- Load and save ---

void TNorvaneDataRegistry::StampOn(TNorvaneRegistryTables& tables, TNorvaneWriteLogCategories Categories) {
  // The callbacks below hold the change log by its own shared pointer, so it outlives a table set
  // that is replaced while the stamp is under way.
  const std::shared_ptr<TNorvaneWriteLogData> writeLog = tables.NorvaneWriteLogData;
  // Has to run before the statement is queued, since WritePreparedUpdate writes what is prepared
  // here.
  writeLog->PrepareUpdatedCategories(Categories);
  // The categories the statement carries; a failed stamp keeps them for the next stamp or check.
  auto sent = std::make_shared<TNorvaneWriteLogCategories>(Categories);
  try {
    // Both callbacks share the object behind sent. The first passes it to WritePreparedUpdate,
    // which can adjust it to what the statement really carries, and the second reports that same
    // set of categories to StampFinished, with the outcome.
    tables.ADM->DoAsync(
        [writeLog, sent](db::Query& q, bool doExecute) {
          return writeLog->WritePreparedUpdate(q, doExecute, sent.get());
        },
        [writeLog, sent](bool success) { writeLog->StampFinished(*sent, success); });
  } catch (const std::exception& e) {
    LogPrint(std::string("StampOn: ") + e.what(), LogPrintLevel_Error);
    // When queuing itself throws, the failure is reported here, so that the categories count as
    // unstamped instead of being lost. The exception goes no further: callers such as
    // SaveToStorage carry on.
    writeLog->StampFinished(*sent, false);
  }
}

// The stamp is queued and not waited for, so the result is true even if the stamp fails later.
// Whether categories are still waiting can be asked through SendUnstampedWriteLog.
bool TNorvaneDataRegistry::UpdateWriteLog(TNorvaneWriteLogCategories UpdatedCategories) {
  StampOn(Tables(), UpdatedCategories);
  return true;
}

// Tries to write the categories whose stamp failed before, on a query borrowed from the pool and
// on the calling thread. It makes at most kSendUnstampedAttempts rounds and stops as soon as
// nothing is left; with nothing waiting at the start, no query is borrowed at all. The result is
// true exactly when no category is left unstamped at the end.
bool TNorvaneDataRegistry::SendUnstampedWriteLog() {
  TNorvaneRegistryTables& t = Tables();
  const std::shared_ptr<TNorvaneWriteLogData>& writeLog = t.NorvaneWriteLogData;
  const auto& pool = t.ADM->GetConnectionPool();
  for (int attempt = 0; attempt < kSendUnstampedAttempts && writeLog->GetUnstampedCategories().Bits() != 0;
       ++attempt) {
    std::shared_ptr<db::Query> q;
    try {
      q = pool->GetFreeQuery();
    } catch (const std::exception& e) {
      // If the pool cannot give a query, further rounds are not tried. The categories stay
      // unstamped and the result below is false.
      LogPrint(std::string("SendUnstampedWriteLog: ") + e.what(), LogPrintLevel_Error);
      break;
    }
    writeLog->SendUnstamped(*q);
    pool->ReturnQuery(q);
  }
  return writeLog->GetUnstampedCategories().Bits() == 0;
}

// Empties the table objects but leaves the objects themselves in place and registered with the
// data module, so a later read can fill them again. Rows that a caller still holds live on through
// their shared pointers, though look-ups by id no longer find them.
void TNorvaneDataRegistry::Clear() {
  TNorvaneRegistryTables& t = Tables();
  t.NorvaneHourCostData->ClearItems();
  t.NorvanePersonsData->ClearItems();
  t.NorvaneTempScenarioData->ClearItems();
  t.NorvaneProjectsData->ClearItems();
  t.NorvaneActGroupsData->ClearItems();
  t.NorvaneWorkTypeData->ClearItems();
  t.NorvaneActData->ClearItems();
  t.NorvaneMilestonesData->ClearItems();
  t.NorvaneDiscRiskData->ClearItems();
  t.NorvaneExtActivityData->ClearItems();
  t.NorvaneDependenciesData->ClearItems();
  t.NorvaneCategoryData->ClearItems();
  t.NorvaneConfigurationSettingsData->ClearItems();
  t.NorvaneProjectReportElementsData->ClearItems();
  t.NorvaneProjectReportsData->ClearItems();
  t.NorvaneScenarioDeletedData->ClearItems();
  t.NorvaneIntegrationDefData->ClearItems();
  t.NorvaneIntegrationInstanceData->ClearItems();
}

// Reads everything into the current table set while the caller waits, in contrast to
// UpdateFromStorageNonBlocking, which fills a separate set. The reload signal is raised before and
// lowered after the read. It is copied first, so that both calls reach the same function even if
// the member is changed during the read.
bool TNorvaneDataRegistry::UpdateFromStorage(bool ReadParalell) {
  const TNorvaneReloadSignal signal = reloadSignal_;
  if (signal) signal(true);
  bool result = false;
  try {
    result = Tables().ADM->ReadAllData(ReadParalell);
    // The read takes in rows from the database that the scenario's deletion records name, so the
    // records have to be applied again after each read.
    if (InScenario()) ApplyShadowDeletes(Tables(), false);
  } catch (...) {
    // The signal has to be lowered on failure too, or its receiver would go on believing that a
    // reload is running. The exception is then passed on to the caller.
    if (signal) signal(false);
    throw;
  }
  if (signal) signal(false);
  return result;
}

void TNorvaneDataRegistry::UpdateFromStorageNonBlocking(TNorvaneModel_UpdateDoneCallback UpdateDoneCallback,
                                                        TNorvaneModel_UpdateExtraTask ExtraAnyncTask) {
  LogPrint("Calling ADM.ReadAllDataNonBlocking", LogPrintLevel_Verbose);
  ReadFreshNonBlocking(std::nullopt, std::move(UpdateDoneCallback), std::move(ExtraAnyncTask));
}

void TNorvaneDataRegistry::UpdateProjectDataFromStorageNonBlocking(int32_t PrjId,
                                                                   TNorvaneModel_UpdateDoneCallback UpdateDoneCallback,
                                                                   TNorvaneModel_UpdateExtraTask ExtraAnyncTask) {
  LogPrint("Calling ADM.ReadProjectDataNonBlocking", LogPrintLevel_Verbose);
  ReadFreshNonBlocking(PrjId, std::move(UpdateDoneCallback), std::move(ExtraAnyncTask));
}

// The rows the main thread sees are never written by the reading thread: the read fills a fresh
// table set, registered with a clone of the data module (same connection and pool, so the pool
// still runs one bulk operation at a time), and the main thread takes it over through the
// dispatcher. The change log object is shared, so its read time, pending set, current user and
// listener carry over.
//
// A full read (no PrjId) hands over the whole set: it becomes the shown set, and the data module
// given to Create gets its objects registered in place of the old ones, so that it never keeps
// table objects nobody shows. A project read fills only the objects that read per project (the
// project's plan rows and the reference tables they read whole); the main thread moves their rows
// into the shown objects (AdoptProjectRows), applies the deletion records there, and drops the
// rest of the fresh set with its clone.
void TNorvaneDataRegistry::ReadFreshNonBlocking(std::optional<int32_t> PrjId,
                                                TNorvaneModel_UpdateDoneCallback UpdateDoneCallback,
                                                TNorvaneModel_UpdateExtraTask ExtraAnyncTask) {
  TNorvaneReloadSignal signal = reloadSignal_;
  if (signal) signal(true);
  // PrjId is tested for being present, not for its value: a project id of 0 would still be a
  // project read, and only nullopt asks for the full read.
  const std::string readName = PrjId ? "ReadProjectDataNonBlocking" : "ReadAllDataNonBlocking";
  std::shared_ptr<TNorvaneRegistryTables> fresh;
  try {
    fresh = std::make_shared<TNorvaneRegistryTables>(TNorvaneDataModule::CloneSharingSessions(adm_), tables_->NorvaneWriteLogData);
  } catch (const std::exception& e) {
    LogPrint("Exception in " + readName + ": " + e.what(), LogPrintLevel_Error);
    // A read that could not start is reported through the dispatcher, in the same order as at the
    // normal end: the signal is lowered first, then the callback gets false. The caller thus has
    // one place to handle the outcome and needs no separate handling for a failed start.
    PostToMainThread([signal, UpdateDoneCallback] {
      if (signal) signal(false);
      if (UpdateDoneCallback) UpdateDoneCallback(false);
    });
    return;
  }
  // The fresh favourites object knows nothing of the person chosen through
  // SetFavouriteActActivePerson, so the choice is copied before the read begins.
  fresh->NorvaneFavouriteActData->SetActivePerson(tables_->NorvaneFavouriteActData->GetActivePerson());
  // Only a weak reference goes to the reading thread, so a read under way does not keep a registry
  // alive that its owner has dropped. Each use has to lock it and allow for null.
  const std::weak_ptr<TNorvaneDataRegistry> weak = weak_from_this();
  TNorvaneModel_UpdateExtraTask extra;
  if (ExtraAnyncTask) {
    // Wraps the caller's task so that registry calls it makes on the reading thread see the rows
    // just read and not the shown ones. The raw table pointer relies on the done callback below,
    // which owns the fresh set. Locking the registry keeps it alive while the task runs; if it is
    // already gone, the task still runs, with a scope that matches no registry.
    extra = [weak, tables = fresh.get(), ExtraAnyncTask] {
      const auto self = weak.lock();
      const TReadingScope scope(self.get(), tables);
      ExtraAnyncTask();
    };
  }
  // Keeps the fresh set alive until the main thread has taken it or dropped it.
  auto done = [weak, fresh, PrjId, readName, signal = std::move(signal), UpdateDoneCallback](bool success) mutable {
    // The fresh set of a full read is still private to this thread: its deletion records go on
    // before the hand-over. A project read's set lacks the other projects' rows the records may
    // name, so its records are applied after the hand-over, on the main thread.
    if (success && !PrjId && InScenario()) {
      // Runs on the reading thread, where an exception must not escape. A failure here turns the
      // whole read into a failed one, so the main thread keeps showing the old set rather than a
      // set with deleted rows still in it.
      try {
        ApplyShadowDeletes(*fresh, false);
      } catch (const std::exception& e) {
        LogPrint("Exception in " + readName + ": " + e.what(), LogPrintLevel_Error);
        success = false;
      }
    }
    // Passes ownership of the fresh set on to the main thread's task. From here on the reading
    // thread must not touch it, because its rows may already be on show.
    PostToMainThread([weak, fresh = std::move(fresh), PrjId, readName, signal, UpdateDoneCallback, success]() mutable {
      const auto self = weak.lock();
      // A read that succeeded is still not taken when the registry has been destroyed meanwhile.
      // In that case and after a failure the fresh set is just dropped, yet the signal and the
      // callback below still run, the callback with false.
      bool taken = success && self != nullptr;
      if (taken) {
        try {
          if (PrjId) {
            self->AdoptProjectRead(*fresh, *PrjId);
          } else {
            self->TakeFreshTables(std::move(fresh));
          }
        } catch (const std::exception& e) {
          LogPrint("Exception in " + readName + ": " + e.what(), LogPrintLevel_Error);
          taken = false;
        }
      }
      // Releases what remains of the fresh set and its cloned data module before anyone is told.
      // After a full read the pointer is already empty, as TakeFreshTables took it; after a
      // project read the objects left over by the adoption go here.
      fresh.reset();
      if (signal) signal(false);
      // The order matters: the signal is lowered first, so listeners meet a registry that no
      // longer counts as reloading, and the caller's callback comes last, when the listeners have
      // already dealt with the new rows. Here self cannot be null, since taken is true only with a
      // live registry.
      if (taken) self->NotifyRowsReplaced();
      if (UpdateDoneCallback) UpdateDoneCallback(taken);
    });
    fresh.reset();
  };
  // The read goes through the clone and not through adm_, whose registered objects are the shown
  // ones. The reference stays valid after done has been moved away because the local variable
  // fresh still owns the set until this method returns.
  TNorvaneDataModule& module = *fresh->ADM;
  if (PrjId) {
    module.ReadProjectDataNonBlocking(*PrjId, std::move(done), std::move(extra));
  } else {
    module.ReadAllDataNonBlocking(std::move(done), std::move(extra));
  }
}

namespace {

// The reload rule's first two steps for one table object: every row of to that stands in the place
// of another object of from (same id) takes that object's computed values (the row classes that
// have any say which, in TakeComputedValues); with TReplacedRows::MarkGoneDeleted every row of
// from whose id to lacks is marked deleted.
enum class TReplacedRows : uint8_t { KeepGone, MarkGoneDeleted };

// Prepares the change from one table object's rows to another's. With rows 1, 2 and 3 in from and
// 2, 3 and 4 in to, rows 2 and 3 of to take the computed values of their predecessors, row 4 stays
// as read, and row 1 is marked deleted if gone asks for it. Neither table gains or loses a row.
// Both need their full contents at this point, so the call has to come before any rows are moved.
template <class Table>
void CarryOverRows(const Table& from, const Table& to, TReplacedRows gone) {
  using Row = typename Table::TRow;
  // Decided when the template is compiled: for a row class without TakeComputedValues the loop is
  // left out, so such classes need no empty method.
  if constexpr (requires(Row& row, const Row& old) { row.TakeComputedValues(old); }) {
    for (const auto& [id, row] : to.Items()) {
      const std::shared_ptr<Row> old = from.FindItem(id);
      // A row new to the table has no predecessor and keeps its values as read. If both tables
      // hold the very same object there is nothing to carry over.
      if (old && old != row) row->TakeComputedValues(*old);
    }
  }
  if (gone == TReplacedRows::MarkGoneDeleted) {
    for (const auto& [id, row] : from.Items()) {
      // Code that still holds the old row object can see from this mark that the row no longer
      // exists; taking it out of the table alone would not tell that holder anything.
      if (!to.FindItem(id)) row->SetIsDeleted(true);
    }
  }
}

// CarryOverRows for every table object of rows (the dated-entry stores and the change log hold
// none that anybody keeps).
void CarryOverTables(const TNorvaneRegistryTables& from, const TNorvaneRegistryTables& to, TReplacedRows gone) {
  // A table object added to the set needs its own line in this list. Without it, rows replaced by
  // a reload would lose their computed values, and rows that are gone would not be marked for
  // those who still hold them.
  CarryOverRows(*from.NorvaneCategoryData, *to.NorvaneCategoryData, gone);
  CarryOverRows(*from.NorvaneHourCostData, *to.NorvaneHourCostData, gone);
  CarryOverRows(*from.NorvanePersonsData, *to.NorvanePersonsData, gone);
  CarryOverRows(*from.NorvaneTempScenarioData, *to.NorvaneTempScenarioData, gone);
  CarryOverRows(*from.NorvaneProjectsData, *to.NorvaneProjectsData, gone);
  CarryOverRows(*from.NorvaneActGroupsData, *to.NorvaneActGroupsData, gone);
  CarryOverRows(*from.NorvaneWorkTypeData, *to.NorvaneWorkTypeData, gone);
  CarryOverRows(*from.NorvaneActData, *to.NorvaneActData, gone);
  CarryOverRows(*from.NorvaneMilestonesData, *to.NorvaneMilestonesData, gone);
  CarryOverRows(*from.NorvaneDiscRiskData, *to.NorvaneDiscRiskData, gone);
  CarryOverRows(*from.NorvaneExtActivityData, *to.NorvaneExtActivityData, gone);
  CarryOverRows(*from.NorvaneDependenciesData, *to.NorvaneDependenciesData, gone);
  CarryOverRows(*from.NorvaneScheduleRuleData, *to.NorvaneScheduleRuleData, gone);
  CarryOverRows(*from.NorvaneFavouriteActData, *to.NorvaneFavouriteActData, gone);
  CarryOverRows(*from.NorvaneConfigurationSettingsData, *to.NorvaneConfigurationSettingsData, gone);
  CarryOverRows(*from.NorvaneProjectReportsData, *to.NorvaneProjectReportsData, gone);
  CarryOverRows(*from.NorvaneProjectReportElementsData, *to.NorvaneProjectReportElementsData, gone);
  CarryOverRows(*from.NorvaneIntegrationDefData, *to.NorvaneIntegrationDefData, gone);
  CarryOverRows(*from.NorvaneIntegrationInstanceData, *to.NorvaneIntegrationInstanceData, gone);
  CarryOverRows(*from.NorvaneScenarioDeletedData, *to.NorvaneScenarioDeletedData, gone);
}

}  // namespace

// Makes the fresh set of a full read the shown one. Values are carried over while both sets are
// still complete, then the data module's registrations are exchanged, and the pointer is switched
// last. Rows missing from a full read are really gone, which is why they can be marked deleted
// here, unlike in AdoptProjectRead.
void TNorvaneDataRegistry::TakeFreshTables(std::shared_ptr<TNorvaneRegistryTables> Fresh) {
  CarryOverTables(*tables_, *Fresh, TReplacedRows::MarkGoneDeleted);
  // The module's other registrations, should it have any, keep their places.
  if (!adm_->ReplaceRegisteredData(tables_->Registered, Fresh->Registered)) {
    LogPrint("ReadAllDataNonBlocking: the data module did not hold the shown table objects; registering the new ones",
             LogPrintLevel_Error);
    // Registers the new objects one by one when the exchange as a whole was not possible. All old
    // ones leave first, so that no table is registered with both its old and its new object.
    for (const auto& table : tables_->Registered) adm_->UnregisterData(table);
    for (const auto& table : Fresh->Registered) adm_->RegisterData(table);
  }
  // Releases the registry's hold on the old set. A background thread started by
  // DeleteProjectsItem, DeleteUser or MergeWorkEntriesAsync may still own it, and then it lives
  // until that thread is done.
  tables_ = std::move(Fresh);
}

namespace {

// Moves the rows a project read found in fresh into shown, for each table object that reads per
// project (INorvaneProjectDataItem); the other objects of fresh read nothing.
template <class Table>
void AdoptIfReadPerProject(Table& shown, Table& fresh, int32_t prjId) {
  // The base class is tested at compile time, so a table class that does not read per project
  // needs no AdoptProjectRows and its call does nothing. The shown rows of such a table stay as
  // they are.
  if constexpr (std::is_base_of_v<INorvaneProjectDataItem, Table>) shown.AdoptProjectRows(fresh, prjId);
}

}  // namespace

// Brings one project's freshly read rows into the shown set, which stays the same set with the
// same table objects. Computed values are carried over first, because the old rows can no longer
// be matched by id once the adoption has replaced them. KeepGone is needed since the fresh set
// holds no other project's rows and some of its tables are empty: marking by absence would delete
// rows that still exist.
void TNorvaneDataRegistry::AdoptProjectRead(TNorvaneRegistryTables& Fresh, int32_t PrjId) {
  TNorvaneRegistryTables& t = *tables_;
  // The rows of the project that are gone are marked deleted by the adoption below.
  CarryOverTables(t, Fresh, TReplacedRows::KeepGone);
  AdoptIfReadPerProject(*t.NorvaneCategoryData, *Fresh.NorvaneCategoryData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneHourCostData, *Fresh.NorvaneHourCostData, PrjId);
  AdoptIfReadPerProject(*t.NorvanePersonsData, *Fresh.NorvanePersonsData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneTempScenarioData, *Fresh.NorvaneTempScenarioData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneProjectsData, *Fresh.NorvaneProjectsData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneActGroupsData, *Fresh.NorvaneActGroupsData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneWorkTypeData, *Fresh.NorvaneWorkTypeData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneActData, *Fresh.NorvaneActData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneMilestonesData, *Fresh.NorvaneMilestonesData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneDiscRiskData, *Fresh.NorvaneDiscRiskData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneExtActivityData, *Fresh.NorvaneExtActivityData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneDependenciesData, *Fresh.NorvaneDependenciesData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneScheduleRuleData, *Fresh.NorvaneScheduleRuleData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneFavouriteActData, *Fresh.NorvaneFavouriteActData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneConfigurationSettingsData, *Fresh.NorvaneConfigurationSettingsData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneProjectReportsData, *Fresh.NorvaneProjectReportsData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneProjectReportElementsData, *Fresh.NorvaneProjectReportElementsData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneIntegrationDefData, *Fresh.NorvaneIntegrationDefData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneIntegrationInstanceData, *Fresh.NorvaneIntegrationInstanceData, PrjId);
  AdoptIfReadPerProject(*t.NorvaneScenarioDeletedData, *Fresh.NorvaneScenarioDeletedData, PrjId);
  // The dated-entry stores and the change log read nothing per project.
  static_assert(!std::is_base_of_v<INorvaneProjectDataItem, TNorvaneFutureData> &&
                !std::is_base_of_v<INorvaneProjectDataItem, TNorvaneReportedData> &&
                !std::is_base_of_v<INorvaneProjectDataItem, TNorvaneActReports> &&
                !std::is_base_of_v<INorvaneProjectDataItem, TNorvaneRiskReports> &&
                !std::is_base_of_v<INorvaneProjectDataItem, TNorvaneWriteLogData>);
  if (InScenario()) ApplyShadowDeletes(t, false);
}

// Refreshes the values derived from reports on the activity rows already loaded, without reading
// the activities anew. The three steps run one after another on the main query, and the caller
// waits for them. Reports and the work after them are read for the current scenario level, whereas
// the reported costs are read without one.
void TNorvaneDataRegistry::UpdatePostReportWorkBlocking() {
  TNorvaneRegistryTables& t = Tables();
  db::Query& q = t.ADM->GetQuery();
  const int32_t level = GetScenarioLevel();
  t.NorvaneActData->ReadAndApplyActReports(q, level);
  t.NorvaneActData->ReadAndApplyPostReportWork(q, level);
  t.NorvaneActData->ReadAndApplyReportedCosts(q);
}

// Saves with the data module's asynchronous flag set, then handles refused rows, then queues the
// change-log stamp. The result is that of UpdateAllData alone: it does not change when refused
// rows are sorted out afterwards, and it does not tell whether the stamp succeeded.
bool TNorvaneDataRegistry::SaveToStorage() {
  TNorvaneRegistryTables& t = Tables();
  const bool result = t.ADM->UpdateAllData(true);
  TakeBackRefusedRows();
  UpdateWriteLog(t.NorvaneWriteLogData->GetCurrentUpdatedCategories());
  return result;
}

// The counterpart of SaveToStorage that also writes the stamp before it returns, on the main query
// instead of through a queued statement.
bool TNorvaneDataRegistry::SaveToStorageBlocking() {
  TNorvaneRegistryTables& t = Tables();
  bool result = t.ADM->UpdateAllData(false);
  TakeBackRefusedRows();
  // Preparing has to come before WritePreparedUpdate, which writes the prepared categories. They
  // are asked for after the refused rows have been handled.
  t.NorvaneWriteLogData->PrepareUpdatedCategories(t.NorvaneWriteLogData->GetCurrentUpdatedCategories());
  try {
    t.NorvaneWriteLogData->WritePreparedUpdate(t.ADM->GetQuery(), true);
  } catch (const std::exception& e) {
    LogPrint(std::string("SaveToStorageBlocking: change-log stamp failed: ") + e.what(), LogPrintLevel_Error);
    // The rows may well be stored at this point; false then means that the save is incomplete
    // because its stamp is missing.
    result = false;
  }
  return result;
}

// Follows up a save in which the server refused one or more tables. Each such table is saved again
// row by row, and the tables that still have refused rows are read back, so that memory agrees
// with the database again. Failures are logged and not thrown, which lets the calling save go on
// to its stamp.
void TNorvaneDataRegistry::TakeBackRefusedRows() {
  TNorvaneRegistryTables& t = Tables();
  const TNorvaneSaveRefusal refusal = t.ADM->LastSaveRefusal();
  // Set before the early return below, so that it describes the latest save and does not keep the
  // message of an earlier one.
  lastSaveRefusal_ = refusal.Message;
  if (!refusal.Refused()) return;
  std::string tables;
  // Joins the names for the log with a separator before each name but the first: tables A and B
  // give "A, B".
  for (const auto& table : refusal.Tables) tables += (tables.empty() ? "" : ", ") + table->GetTableName();
  LogPrint("The server refused changes of " + tables + " (" + refusal.Message +
               "); the rows it allows are saved one by one and the refused ones taken back",
           LogPrintLevel_Error);
  try {
    // A table's save is one statement, refused as a whole for one refused row: its other rows are
    // stored now, and the read takes back only what is left, the refused rows.
    const auto left = t.ADM->SaveRowWise(refusal.Tables);
    if (!t.ADM->ReadSpecificData(left)) {
      LogPrint("The refused changes could not be read back; the next reload takes them back", LogPrintLevel_Error);
    }
    // Reading tables back can return rows that the scenario's deletion records name, so the
    // records are applied once more.
    if (InScenario()) ApplyShadowDeletes(t, false);
  } catch (const std::exception& e) {
    LogPrint(std::string("Taking back the refused changes failed: ") + e.what(), LogPrintLevel_Error);
  }
}

// Runs Work so that the rows it creates are stored together or not at all. An exception from Work
// undoes the inserts and reaches the caller unchanged. The rollback covers the database only; row
// objects that Work has already made in memory are not removed here.
void TNorvaneDataRegistry::MakeRowsInOneTransaction(const std::function<void()>& Work) {
  // New rows are inserted on the main query, so one transaction on its connection covers them all.
  db::Connection& connection = Tables().ADM->GetQuery().GetConnection();
  // A transaction already open belongs to the caller further out. Work then simply joins it, and
  // the outer owner decides on commit or rollback; committing here would end that transaction too
  // early.
  if (connection.InTransaction()) {
    Work();
    return;
  }
  connection.StartTransaction();
  try {
    Work();
  } catch (...) {
    try {
      // A rollback can fail as well, for instance when the connection is lost. That failure is
      // only logged, so that the caller gets the exception that caused the rollback and not the
      // one that followed it.
      connection.Rollback();
    } catch (const std::exception& e) {
      LogPrint(std::string("MakeRowsInOneTransaction: rollback failed: ") + e.what(), LogPrintLevel_Error);
    }
    throw;
  }
  connection.Commit();
}

// Stores calculated values through the data module's own path for them instead of a full save,
// then queues a stamp. The result speaks for the values and not for the stamp.
bool TNorvaneDataRegistry::SaveCalculatedValues(bool Async) {
  TNorvaneRegistryTables& t = Tables();
  const bool result = t.ADM->UpdateCalculatedData(Async);
  UpdateWriteLog(t.NorvaneWriteLogData->GetCurrentUpdatedCategories());
  return result;
}

// The blocking read of one project, made directly in the current table set, so nothing has to be
// adopted afterwards. As in UpdateFromStorage, the signal is raised and lowered in pairs, also
// when the read throws, and the scenario's deletion records are applied after the read.
bool TNorvaneDataRegistry::UpdateProjectDataFromStorage(int32_t PrjId, bool ReadParalell) {
  const TNorvaneReloadSignal signal = reloadSignal_;
  if (signal) signal(true);
  bool result = false;
  try {
    result = Tables().ADM->ReadProjectData(PrjId, ReadParalell);
    if (InScenario()) ApplyShadowDeletes(Tables(), false);
  } catch (...) {
    if (signal) signal(false);
    throw;
  }
  if (signal) signal(false);
  return result;
}

// Stops an exception from a listener, so that the caller's UpdateDoneCallback, which comes after
// it in the main thread's task, is still called.
void TNorvaneDataRegistry::NotifyRowsReplaced() {
  try {
    rowsReplaced_.Notify();
  } catch (const std::exception& e) {
    LogPrint(std::string("A listener of the reload notice failed: ") + e.what(), LogPrintLevel_Error);
  }
}

// In a scenario the milestone table is saved through the data module's general path; otherwise a
// statement for the priorities alone is queued. The queued lambda owns the milestone table object,
// which therefore outlives a reload that replaces it. The result is true in both cases and does
// not tell whether the rows were stored.
bool TNorvaneDataRegistry::SaveMilestonePriorities() {
  TNorvaneRegistryTables& t = Tables();
  if (InScenario()) {
    t.ADM->UpdateSpecificData(t.NorvaneMilestonesData, true);
  } else {
    t.ADM->DoAsync([milestones = t.NorvaneMilestonesData](db::Query& q, bool doExecute) {
      return milestones->UpdatePrioSQL(q, doExecute);
    });
  }
  return true;
}

// --- Look-ups ---

std::shared_ptr<INorvaneCategoryItem> TNorvaneDataRegistry::GetCategoryItem(int32_t Id) const {
  // As with the other look-ups by id, the answer comes from memory without a database query, and
  // it is null for an unknown id. After a reload the same id can lead to a different row object,
  // so code that wants current values should look the row up again.
  return ItemOf<INorvaneCategoryItem>(*Tables().NorvaneCategoryData, Id);
}
std::shared_ptr<INorvaneHourCostItem> TNorvaneDataRegistry::GetHourCostItem(int32_t Id) const {
  return ItemOf<INorvaneHourCostItem>(*Tables().NorvaneHourCostData, Id);
}
std::shared_ptr<INorvanePersonsItem> TNorvaneDataRegistry::GetPersonsItem(int32_t Id) const {
  return ItemOf<INorvanePersonsItem>(*Tables().NorvanePersonsData, Id);
}
std::shared_ptr<INorvaneProjectsItem> TNorvaneDataRegistry::GetProjectsItem(int32_t Id) const {
  return ItemOf<INorvaneProjectsItem>(*Tables().NorvaneProjectsData, Id);
}
std::shared_ptr<INorvaneActGroupsItem> TNorvaneDataRegistry::GetActGroupsItem(int32_t Id) const {
  return ItemOf<INorvaneActGroupsItem>(*Tables().NorvaneActGroupsData, Id);
}
std::shared_ptr<INorvaneWorkTypeItem> TNorvaneDataRegistry::GetWorkTypeItem(int32_t Id) const {
  return ItemOf<INorvaneWorkTypeItem>(*Tables().NorvaneWorkTypeData, Id);
}
std::shared_ptr<INorvaneActItem> TNorvaneDataRegistry::GetActItem(int32_t Id) const {
  return ItemOf<INorvaneActItem>(*Tables().NorvaneActData, Id);
}
std::shared_ptr<INorvaneMilestonesItem> TNorvaneDataRegistry::GetMilestonesItem(int32_t Id) const {
  return ItemOf<INorvaneMilestonesItem>(*Tables().NorvaneMilestonesData, Id);
}
std::shared_ptr<INorvaneDiscRiskItem> TNorvaneDataRegistry::GetDiscRiskItem(int32_t Id) const {
  return ItemOf<INorvaneDiscRiskItem>(*Tables().NorvaneDiscRiskData, Id);
}
std::shared_ptr<INorvaneExtActivityItem> TNorvaneDataRegistry::GetExtActivityItem(int32_t Id) const {
  return ItemOf<INorvaneExtActivityItem>(*Tables().NorvaneExtActivityData, Id);
}
std::shared_ptr<INorvaneDependenciesItem> TNorvaneDataRegistry::GetDependenciesItem(int32_t Id) const {
  return ItemOf<INorvaneDependenciesItem>(*Tables().NorvaneDependenciesData, Id);
}
std::shared_ptr<INorvaneScheduleRuleItem> TNorvaneDataRegistry::GetScheduleRuleItem(int32_t Id) const {
  return ItemOf<INorvaneScheduleRuleItem>(*Tables().NorvaneScheduleRuleData, Id);
}
std::shared_ptr<INorvaneTempScenarioItem> TNorvaneDataRegistry::GetTempScenarioItem(int32_t Id) const {
  return ItemOf<INorvaneTempScenarioItem>(*Tables().NorvaneTempScenarioData, Id);
}

std::shared_ptr<INorvaneConfigurationSettingsItem> TNorvaneDataRegistry::GetConfigurationSettingsItem(int32_t Id) const {
  return ItemOf<INorvaneConfigurationSettingsItem>(*Tables().NorvaneConfigurationSettingsData, Id);
}
std::shared_ptr<INorvaneProjectReportItem> TNorvaneDataRegistry::GetProjectReportItem(int32_t Id) const {
  return ItemOf<INorvaneProjectReportItem>(*Tables().NorvaneProjectReportsData, Id);
}
std::shared_ptr<INorvaneProjectReportElementItem> TNorvaneDataRegistry::GetProjectReportElementItem(int32_t Id) const {
  return ItemOf<INorvaneProjectReportElementItem>(*Tables().NorvaneProjectReportElementsData, Id);
}
std::shared_ptr<INorvaneIntegrationDefItem> TNorvaneDataRegistry::GetIntegrationDefItem(int32_t Id) const {
  return ItemOf<INorvaneIntegrationDefItem>(*Tables().NorvaneIntegrationDefData, Id);
}
std::shared_ptr<INorvaneIntegrationInstanceItem> TNorvaneDataRegistry::GetIntegrationInstanceItem(int32_t Id) const {
  return ItemOf<INorvaneIntegrationInstanceItem>(*Tables().NorvaneIntegrationInstanceData, Id);
}

// --- Collections ---

std::vector<std::shared_ptr<INorvaneHourCostItem>> TNorvaneDataRegistry::GetHourCostList() const {
  // Each call of a list method builds a new vector from the table, so a loop should fetch the list
  // once rather than in every round.
  return ListOf<INorvaneHourCostItem>(*Tables().NorvaneHourCostData);
}
std::vector<std::shared_ptr<INorvaneDiscRiskItem>> TNorvaneDataRegistry::GetDiscRiskList() const {
  return ListOf<INorvaneDiscRiskItem>(*Tables().NorvaneDiscRiskData);
}
std::vector<std::shared_ptr<INorvaneExtActivityItem>> TNorvaneDataRegistry::GetExtActivityList() const {
  return ListOf<INorvaneExtActivityItem>(*Tables().NorvaneExtActivityData);
}
std::vector<std::shared_ptr<INorvaneDependenciesItem>> TNorvaneDataRegistry::GetDependenciesList() const {
  return ListOf<INorvaneDependenciesItem>(*Tables().NorvaneDependenciesData);
}
std::vector<std::shared_ptr<INorvaneProjectReportItem>> TNorvaneDataRegistry::GetProjectReportList() const {
  return ListOf<INorvaneProjectReportItem>(*Tables().NorvaneProjectReportsData);
}
std::vector<std::shared_ptr<INorvaneProjectReportElementItem>> TNorvaneDataRegistry::GetProjectReportElementList()
    const {
  return ListOf<INorvaneProjectReportElementItem>(*Tables().NorvaneProjectReportElementsData);
}
std::vector<std::shared_ptr<INorvaneScenarioDeletedItem>> TNorvaneDataRegistry::GetScenarioDeletedList() const {
  return ListOf<INorvaneScenarioDeletedItem>(*Tables().NorvaneScenarioDeletedData);
}
std::vector<std::shared_ptr<INorvaneTempScenarioItem>> TNorvaneDataRegistry::GetTempScenarioList() const {
  return ListOf<INorvaneTempScenarioItem>(*Tables().NorvaneTempScenarioData);
}
std::vector<std::shared_ptr<INorvaneIntegrationDefItem>> TNorvaneDataRegistry::GetIntegrationDefList() const {
  return ListOf<INorvaneIntegrationDefItem>(*Tables().NorvaneIntegrationDefData);
}
std::vector<std::shared_ptr<INorvaneIntegrationInstanceItem>> TNorvaneDataRegistry::GetIntegrationInstanceList() const {
  return ListOf<INorvaneIntegrationInstanceItem>(*Tables().NorvaneIntegrationInstanceData);
}

std::vector<std::shared_ptr<INorvaneCategoryItem>> TNorvaneDataRegistry::GetCategoryList() const {
  return ListOf<INorvaneCategoryItem>(*Tables().NorvaneCategoryData);
}
std::vector<std::shared_ptr<INorvanePersonsItem>> TNorvaneDataRegistry::GetPersonsList() const {
  return ListOf<INorvanePersonsItem>(*Tables().NorvanePersonsData);
}
std::vector<std::shared_ptr<INorvaneProjectsItem>> TNorvaneDataRegistry::GetProjectsList() const {
  return ListOf<INorvaneProjectsItem>(*Tables().NorvaneProjectsData);
}
std::vector<std::shared_ptr<INorvaneActGroupsItem>> TNorvaneDataRegistry::GetActGroupsList() const {
  return ListOf<INorvaneActGroupsItem>(*Tables().NorvaneActGroupsData);
}
std::vector<std::shared_ptr<INorvaneWorkTypeItem>> TNorvaneDataRegistry::GetWorkTypeList() const {
  return ListOf<INorvaneWorkTypeItem>(*Tables().NorvaneWorkTypeData);
}
std::vector<std::shared_ptr<INorvaneActItem>> TNorvaneDataRegistry::GetActList() const {
  return ListOf<INorvaneActItem>(*Tables().NorvaneActData);
}
std::vector<std::shared_ptr<INorvaneMilestonesItem>> TNorvaneDataRegistry::GetMilestonesList() const {
  return ListOf<INorvaneMilestonesItem>(*Tables().NorvaneMilestonesData);
}
std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> TNorvaneDataRegistry::GetScheduleRulesList() const {
  return ListOf<INorvaneScheduleRuleItem>(*Tables().NorvaneScheduleRuleData);
}
std::vector<std::shared_ptr<INorvaneConfigurationSettingsItem>> TNorvaneDataRegistry::GetConfigurationSettingsList()
    const {
  return ListOf<INorvaneConfigurationSettingsItem>(*Tables().NorvaneConfigurationSettingsData);
}

// --- Creation ---

std::shared_ptr<INorvaneCategoryItem> TNorvaneDataRegistry::NewCategoryItem(const std::string& CategoryName) {
  return Tables().NorvaneCategoryData->NewItem(CategoryName);
}
std::shared_ptr<INorvanePersonsItem> TNorvaneDataRegistry::NewPersonsItem(const std::string& Initials) {
  return Tables().NorvanePersonsData->NewItem(Initials);
}
std::shared_ptr<INorvaneProjectsItem> TNorvaneDataRegistry::NewProjectsItem(
    const std::shared_ptr<INorvanePersonsItem>& Administrator) {
  // Plan rows such as projects, groups, activities, milestones and dependencies are created with
  // the current scenario level, which ties a row to the scenario it was made in. Categories,
  // persons, work types and settings are created without one.
  return Tables().NorvaneProjectsData->NewItem(Administrator, GetScenarioLevel());
}
std::shared_ptr<INorvaneActGroupsItem> TNorvaneDataRegistry::NewActGroupsItem(
    const std::string& GrpName, const std::shared_ptr<INorvaneProjectsItem>& Project,
    const std::shared_ptr<INorvaneActGroupsItem>& Parent) {
  return Tables().NorvaneActGroupsData->NewItem(GrpName, Project, Parent, GetScenarioLevel());
}
std::shared_ptr<INorvaneActItem> TNorvaneDataRegistry::NewActItem(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                                  const std::string& Name,
                                                                  const std::shared_ptr<INorvanePersonsItem>& Developer,
                                                                  const std::shared_ptr<INorvaneWorkTypeItem>& WorkType,
                                                                  const std::shared_ptr<INorvaneActGroupsItem>& Parent) {
  // A missing work type is passed on as id 0. The other objects go to the table object as they
  // are, so a null developer or parent is dealt with there.
  const int32_t workTypeId = WorkType ? WorkType->GetWorkTypeId() : 0;
  return Tables().NorvaneActData->NewItem(Project, Parent, Developer, workTypeId, Name, GetScenarioLevel());
}
std::shared_ptr<INorvaneScheduleRuleItem> TNorvaneDataRegistry::NewScheduleRuleItem(
    const std::shared_ptr<INorvanePersonsItem>& Person, int32_t RuleType) {
  // Without a person the rule is created with person id 0.
  return Tables().NorvaneScheduleRuleData->NewItem(Person ? Person->GetPersonID() : 0, RuleType, GetScenarioLevel());
}
std::shared_ptr<INorvaneConfigurationSettingsItem> TNorvaneDataRegistry::NewConfigurationSettingsItem(
    const std::string& settingName) {
  return Tables().NorvaneConfigurationSettingsData->NewItem(settingName);
}

std::shared_ptr<INorvaneHourCostItem> TNorvaneDataRegistry::NewHourCostItem() {
  return Tables().NorvaneHourCostData->NewItem();
}
std::shared_ptr<INorvaneWorkTypeItem> TNorvaneDataRegistry::NewWorkTypeItem(
    const std::string& WorkTypeName, const std::shared_ptr<INorvaneWorkTypeItem>& Parent) {
  return Tables().NorvaneWorkTypeData->NewItem(WorkTypeName, Parent);
}
std::shared_ptr<INorvaneMilestonesItem> TNorvaneDataRegistry::NewMilestonesItem(
    const std::shared_ptr<INorvaneProjectsItem>& Project, const std::string& Name,
    const std::shared_ptr<INorvaneActGroupsItem>& Parent) {
  return Tables().NorvaneMilestonesData->NewItem(Project, Name, Parent, GetScenarioLevel());
}
std::shared_ptr<INorvaneDiscRiskItem> TNorvaneDataRegistry::NewDiscRiskItem(
    const std::shared_ptr<INorvaneProjectsItem>& Project, const std::shared_ptr<INorvanePersonsItem>& Manager,
    const std::string& Name, const std::shared_ptr<INorvaneActGroupsItem>& Parent) {
  return Tables().NorvaneDiscRiskData->NewItem(Project, Manager, Name, Parent, GetScenarioLevel());
}
std::shared_ptr<INorvaneExtActivityItem> TNorvaneDataRegistry::NewExtActivityItem(
    const std::shared_ptr<INorvaneProjectsItem>& Project, const std::shared_ptr<INorvanePersonsItem>& Manager,
    const std::string& Name, const std::shared_ptr<INorvaneActGroupsItem>& Parent) {
  return Tables().NorvaneExtActivityData->NewItem(Project, Manager, Name, Parent, GetScenarioLevel());
}
std::shared_ptr<INorvaneProjectReportItem> TNorvaneDataRegistry::NewProjectReportItem(
    const std::shared_ptr<INorvanePersonsItem>& Author, const std::shared_ptr<INorvaneProjectsItem>& Prj,
    TDateTime ReportDate) {
  return Tables().NorvaneProjectReportsData->NewItem(Author, Prj, ReportDate);
}
std::shared_ptr<INorvaneProjectReportElementItem> TNorvaneDataRegistry::NewProjectReportElementItem(
    const std::shared_ptr<INorvaneProjectReportItem>& PrjRep) {
  return Tables().NorvaneProjectReportElementsData->NewItem(PrjRep);
}
std::shared_ptr<INorvaneTempScenarioItem> TNorvaneDataRegistry::NewTempScenarioItem(
    const std::shared_ptr<INorvanePersonsItem>& Person) {
  return Tables().NorvaneTempScenarioData->NewItem(Person);
}
std::shared_ptr<INorvaneDependenciesItem> TNorvaneDataRegistry::NewDependenciesItem(
    const TNorvaneDependencyElement& Source, const TNorvaneDependencyElement& Target) {
  return Tables().NorvaneDependenciesData->NewItem(Source, Target, GetScenarioLevel());
}

// --- Deletion ---

void TNorvaneDataRegistry::DeleteProjectsItem(const std::shared_ptr<INorvaneProjectsItem>& Item,
                                              TNorvaneAsyncDeleteCallback AsyncCallback) {
  if (InScenario()) {
    // In a scenario the deletion is made through DeletePlanItem on the calling thread and is
    // finished when that call returns. Item is dereferenced here for its id, so it must not be
    // null.
    DeletePlanItem(*Tables().NorvaneProjectsData, Item, Item->GetPrjID(), NSDItemType_PROJECT, {NWLC_STRUCTURAL});
    if (AsyncCallback) {
      try {
        // The callback is given its own thread, as it would have without a scenario, so the caller
        // does not get it in the middle of its own call. The value is true because the deletion
        // above is already done; if no thread can be made, the callback runs right here.
        std::thread([AsyncCallback] { AsyncCallback(true); }).detach();
      } catch (const std::system_error& e) {
        LogPrint(std::string("DeleteProjectsItem: no thread: ") + e.what(), LogPrintLevel_Error);
        AsyncCallback(true);
      }
    }
    return;
  }
  // Copies the shared pointer instead of using the reference from Tables(). The deletion then
  // keeps its table set, data module and pool alive even if a reload swaps in another set before
  // it ends.
  std::shared_ptr<TNorvaneRegistryTables> tables = tables_;
  // Without a callback the caller waits: the deletion runs on the main query, and an exception
  // goes straight to the caller instead of being turned into false.
  if (!AsyncCallback) {
    tables->NorvaneProjectsData->DeleteItem(Item, &tables->ADM->GetQuery());
    StampOn(*tables, {NWLC_STRUCTURAL});
    return;
  }
  // The thread owns what it uses: the table set and the callback, and is counted with the pool's
  // background work. Every path ends in the callback, so its caller never waits for ever.
  auto body = [tables, Item, AsyncCallback]() {
    bool success = false;
    try {
      const auto& pool = tables->ADM->GetConnectionPool();
      // The thread works on a borrowed query of its own, because the main query belongs to the
      // thread that called. The inner try returns it to the pool on both paths; a query not
      // returned would be missing for later work.
      const std::shared_ptr<db::Query> q = pool->GetFreeQuery();
      try {
        success = tables->NorvaneProjectsData->DeleteItem(Item, q.get());
      } catch (...) {
        pool->ReturnQuery(q);
        throw;
      }
      pool->ReturnQuery(q);
      StampOn(*tables, {NWLC_STRUCTURAL});
    } catch (const std::exception& e) {
      success = false;
      LogPrint(std::string("Exception in DeleteProjectsItem: ") + e.what(), LogPrintLevel_Error);
    } catch (...) {
      success = false;
      LogPrint("Exception in DeleteProjectsItem", LogPrintLevel_Error);
    }
    try {
      // The callback is guarded separately: an exception leaving it would otherwise leave the
      // thread's function and end the program.
      AsyncCallback(success);
    } catch (...) {
      LogPrint("Exception in DeleteProjectsItem callback", LogPrintLevel_Error);
    }
  };
  if (!StartCountedThread(tables->ADM->GetConnectionPool()->BackgroundWork(), std::move(body), "DeleteProjectsItem")) {
    // When no thread was started, body never runs, so the failure is reported from here, on the
    // calling thread.
    AsyncCallback(false);
  }
}

// --- Favourites, status-report queue, placeholders ---

void TNorvaneDataRegistry::SetFavouriteActActivePerson(int32_t PersonId) {
  // Chooses whose favourites the table object deals with. ReadFreshNonBlocking copies the choice
  // into each fresh set, so it survives a reload.
  Tables().NorvaneFavouriteActData->SetActivePerson(PersonId);
}
std::vector<std::shared_ptr<INorvaneFavouriteActItem>> TNorvaneDataRegistry::GetFavouriteActList() const {
  return ListOf<INorvaneFavouriteActItem>(*Tables().NorvaneFavouriteActData);
}
std::shared_ptr<INorvaneFavouriteActItem> TNorvaneDataRegistry::AddNewFavouriteAct(int32_t PersonId, int32_t ActId) {
  return Tables().NorvaneFavouriteActData->NewItem(PersonId, ActId);
}
void TNorvaneDataRegistry::RemoveFavouriteAct(int32_t PersonId, int32_t ActId) {
  TNorvaneRegistryTables& t = Tables();
  // Walks the snapshot from GetFavouriteActList and not the table itself, since DeleteItem changes
  // the table and would upset a loop over it. The loop does not stop at the first match, so
  // duplicates for the same person and activity are removed too; with no match nothing happens.
  for (const auto& favourite : GetFavouriteActList()) {
    if (favourite->GetActId() == ActId && favourite->GetPersonId() == PersonId) {
      t.NorvaneFavouriteActData->DeleteItem(favourite, &t.ADM->GetQuery());
    }
  }
}
void TNorvaneDataRegistry::AddActReportToBeStored(TDateTime Date, int32_t ActId, int32_t PersonId, int32_t AssignedTo,
                                                  int32_t PrjId, int32_t NewState, int32_t TimeEst_Type,
                                                  float TimeEst_P1, float TimeEst_P2, float TimeEst_P3,
                                                  const std::string& Comment) {
  // The report is handed to the report queue together with the scenario level at this moment, so a
  // later change of scenario does not move it to another level.
  Tables().NorvaneActReportData->AddReportToBeStored(Date, ActId, PersonId, AssignedTo, PrjId, NewState, TimeEst_Type,
                                                     TimeEst_P1, TimeEst_P2, TimeEst_P3, Comment,
                                                     GetScenarioLevel());
}
// The placeholders come from static factories and do not use the table set, so they are available
// before the first read as well.
std::shared_ptr<INorvaneProjectsItem> TNorvaneDataRegistry::GetDummyPrjItem() const {
  return TNorvaneProjectsItem::CreateDummy();
}
std::shared_ptr<INorvaneActGroupsItem> TNorvaneDataRegistry::GetDummyActGroupItem() const {
  return TNorvaneActGroupsItem::CreateDummy();
}
std::shared_ptr<INorvaneActItem> TNorvaneDataRegistry::GetDummyActItem() const { return TNorvaneActItem::CreateDummy(); }
std::shared_ptr<INorvaneMilestonesItem> TNorvaneDataRegistry::GetDummyMilestonesItem() const {
  return TNorvaneMilestonesItem::CreateDummy();
}
std::shared_ptr<INorvaneExtActivityItem> TNorvaneDataRegistry::GetDummyExtActivityItem() const {
  return TNorvaneExtActivityItem::CreateDummy();
}
std::shared_ptr<INorvaneDiscRiskItem> TNorvaneDataRegistry::GetDummyDiskRiskItem() const {
  return TNorvaneDiscRiskItem::CreateDummy();
}
std::shared_ptr<INorvanePersonsItem> TNorvaneDataRegistry::GetDummyPersonItem() const {
  return TNorvanePersonsItem::CreateDummy();
}
std::shared_ptr<INorvaneTempScenarioItem> TNorvaneDataRegistry::GetDummyScenarioItem() const {
  return TNorvaneTempScenarioItem::CreateDummy();
}

// --- User-data operations ---

TDateTime TNorvaneDataRegistry::GetMilestoneReachedDate(const std::shared_ptr<INorvaneMilestonesItem>& MilestoneItem) {
  // Asks the database on the main query instead of answering from the loaded rows, so the caller
  // waits for the answer.
  TNorvaneRegistryTables& t = Tables();
  return t.NorvaneMilestonesData->GetMilestoneReachedDate(MilestoneItem, t.ADM->GetQuery());
}
void TNorvaneDataRegistry::ShiftTime(int32_t Days) {
  // The data module shifts only in the demo edition.
  Tables().ADM->ShiftTime(Days);
}
void TNorvaneDataRegistry::ReassignResponsibilities(const std::shared_ptr<INorvanePersonsItem>& FromUser,
                                                    const std::shared_ptr<INorvaneProjectsItem>& ForProject,
                                                    const std::shared_ptr<INorvanePersonsItem>& ToUser,
                                                    std::function<void(float)> ProgressCallback) {
  // The helper object lives for this one call and works with the data module of the current table
  // set. A null project is passed as id 0, here and in the two work-history methods below.
  TNorvaneDataModule_UserData(Tables().ADM)
      .ReassignResponsibilities(FromUser, ForProject ? ForProject->GetPrjID() : 0, ToUser, std::move(ProgressCallback));
}
void TNorvaneDataRegistry::ReassignWorkHistory(const std::shared_ptr<INorvanePersonsItem>& FromUser,
                                               const std::shared_ptr<INorvaneProjectsItem>& ForProject,
                                               TDateTime BeforeDate, const std::shared_ptr<INorvanePersonsItem>& ToUser,
                                               std::function<void(float)> ProgressCallback) {
  TNorvaneDataModule_UserData(Tables().ADM)
      .ReassignWorkHistory(FromUser, ForProject ? ForProject->GetPrjID() : 0, BeforeDate, ToUser,
                           std::move(ProgressCallback));
}
void TNorvaneDataRegistry::DeleteWorkHistory(const std::shared_ptr<INorvanePersonsItem>& FromUser,
                                             const std::shared_ptr<INorvaneProjectsItem>& ForProject,
                                             TDateTime BeforeDate, std::function<void(float)> ProgressCallback) {
  TNorvaneDataModule_UserData(Tables().ADM)
      .DeleteWorkHistory(FromUser, ForProject ? ForProject->GetPrjID() : 0, BeforeDate, std::move(ProgressCallback));
}
void TNorvaneDataRegistry::ExportUserData(int32_t UserId, const std::string& FileName,
                                          std::function<void(float)> ProgressCallback) {
  TNorvaneDataModule_UserData(Tables().ADM).ExportUserData(UserId, FileName, std::move(ProgressCallback));
}

// --- Database-wide questions ---

bool TNorvaneDataRegistry::CheckForNewData(TNorvaneWriteLogCategories InCategories) {
  // The data module carries out the check and the change log supplies the question itself. The
  // lambda owns the change log object, which fresh table sets share, so what it learns about read
  // times stays valid across reloads.
  TNorvaneRegistryTables& t = Tables();
  return t.ADM->CheckForNewData(
      [writeLog = t.NorvaneWriteLogData](db::Query& q, TNorvaneWriteLogCategories categories) {
        return writeLog->CheckForUpdates(q, categories);
      },
      InCategories);
}

std::string TNorvaneDataRegistry::GetServerVersion(bool Async) { return Tables().ADM->GetServerVersion(Async); }
int32_t TNorvaneDataRegistry::GetServerInfoMaxConnections(bool Async) {
  return Tables().ADM->GetServerInfoMaxConnections(Async);
}
int32_t TNorvaneDataRegistry::GetServerInfoUsedConnections(bool Async) {
  return Tables().ADM->GetServerInfoUsedConnections(Async);
}

// Takes the oldest creation time among the activity reports. On PostgreSQL the table is addressed
// with its schema and the value is read as a date; with the other dialect there is no schema and
// the value arrives as text that has to be parsed.
TDateTime TNorvaneDataRegistry::GetFirstUseDate() {
  db::Query& q = Tables().ADM->GetQuery();
  if (q.GetConnection().GetDialect() == db::Dialect::PostgreSQL) {
    q.OpenSQL("SELECT MIN(creationtimestamp) AS FirstUse FROM quillon.actreport;");
    q.First();
    // MIN over an empty table still returns one row, holding null, so testing for the end of the
    // result alone would not be enough.
    if (q.Eof() || q.FieldByName("FirstUse").IsNull()) return 0;
    return q.FieldByName("FirstUse").AsDateTime();
  }
  q.OpenSQL("SELECT MIN(creationtimestamp) AS FirstUse FROM actreport;");
  q.First();
  const std::string text = q.Eof() || q.FieldByName("FirstUse").IsNull() ? "" : q.FieldByName("FirstUse").AsString();
  // Keeps just the date part: "2021-03-09 14:25:00" becomes "2021-03-09". An empty text is allowed
  // too, as substr from position 0 is valid on an empty string.
  const std::optional<TDateTime> date = ParseIsoDateTime(text.substr(0, 10));
  // Without a readable report the same answer as the full edition: the empty date, so that a merge
  // from the first use starts at the oldest reported work instead of skipping it.
  return date ? *date : 0;
}

bool TNorvaneDataRegistry::ReplaceWorkType(int32_t WorkTypeToReplace, int32_t NewWorkType) {
  return Tables().NorvaneActData->ReplaceWorkType(WorkTypeToReplace, NewWorkType);
}

void TNorvaneDataRegistry::DeleteUser(const std::shared_ptr<INorvanePersonsItem>& User,
                                      const std::shared_ptr<INorvanePersonsItem>& CurrentUser,
                                      std::function<void(float)> ProgressCallback) {
  // Without a user or a callback nothing is started, and no progress value tells the caller so.
  if (!User || !ProgressCallback) return;
  // The thread owns the table set, the rows and the callback it uses, and is counted with the pool's
  // background work.
  auto body = [tables = tables_, User, withAdminRole = CurrentUser != nullptr, ProgressCallback]() {
    // Keeps an exception of the callback away from the work. Thrown at the 0.6 step it would
    // otherwise be taken for a failed deletion, although the login has already been dropped; at
    // the last report it would leave the thread's function and end the program. The callback runs
    // on this background thread, not on the main thread.
    auto report = [&ProgressCallback](float value) {
      try {
        ProgressCallback(value);
      } catch (...) {
        LogPrint("Exception in DeleteUser progress callback", LogPrintLevel_Error);
      }
    };
    // Serves both as the value to report and as the state of the work: 0 or more means go on, -1
    // means failed. A user with a login, deleted with the admin role, gives 0.2, 0.6 and 1; if the
    // login cannot be dropped it gives 0.2 and -1; a user without a login gives just the final 1
    // or -1.
    float progress = 0;
    const auto& pool = tables->ADM->GetConnectionPool();
    std::shared_ptr<db::Query> q;
    try {
      q = pool->GetFreeQuery();
      const std::string userName = User->GetUserName();
      const bool full = q->GetConnection().GetDialect() == db::Dialect::PostgreSQL;
      // An empty user name means that there is no login to drop, and the work goes straight on to
      // deleting the person.
      if (!userName.empty()) {
        const std::string database = tables->ADM->GetConnection()->Params().database;
        bool dropped = false;
        try {
          // The raised role lasts exactly as long as the drop: the scope resets it (or closes the
          // session) before the session is used again.
          std::optional<TNorvaneDatabaseRoleScope> role;
          // Without a CurrentUser no role is raised, and the drop is tried with the rights the
          // session already has.
          if (withAdminRole) {
            role.emplace(*q, database, NDROLE_ADMIN);
            report(0.2f);
          }
          // DropDatabaseUser quotes the login as an identifier.
          dropped = DropDatabaseUser(*q, MakeDatabaseUserName(userName, database));
        } catch (const std::exception& e) {
          LogPrint(std::string("DeleteUser: the login could not be dropped: ") + e.what(), LogPrintLevel_Error);
          dropped = false;
        }
        // The stored user name is emptied before the person is deleted. If that deletion then
        // fails, the row that remains does not name a login which no longer exists.
        if (dropped) {
          // Only this person's row, on this session: the registry's other pending edits stay
          // pending and the main query is never touched from this thread.
          q->SetSQL(full ? "UPDATE quillon.Persons SET UserName = '' WHERE PersonId = :P0;"
                         : "UPDATE Persons SET UserName = '' WHERE PersonId = :P0;");
          q->SetParam("P0", db::Value(User->GetPersonID()));
          q->Execute();
          progress = 0.6f;
          report(progress);
        } else {
          // A login that could not be dropped stops the work before the person is deleted;
          // otherwise the login would remain in the database with no person belonging to it.
          progress = -1;
        }
      }
      if (progress >= 0) progress = tables->NorvanePersonsData->DeleteItem(User, q.get()) ? 1.0f : -1.0f;
    } catch (const std::exception& e) {
      LogPrint(std::string("Exception in DeleteUser: ") + e.what(), LogPrintLevel_Error);
      progress = -1;
    }
    // q is null when the pool could not give a query. It is returned before the final report, so a
    // callback that starts further work finds the query free again.
    if (q) pool->ReturnQuery(q);
    report(progress);
  };
  if (!StartCountedThread(tables_->ADM->GetConnectionPool()->BackgroundWork(), std::move(body), "DeleteUser")) {
    // Reached only when no thread was started, so in this case the callback runs on the calling
    // thread.
    ProgressCallback(-1);
  }
}

void TNorvaneDataRegistry::MergeWorkEntriesAsync(TDateTime StartDate, TDateTime BeforeDate, int32_t PrjId,
                                                 int32_t PersonId, bool MergeWeek,
                                                 std::function<void(float)> ProgressCallback) {
  // Reports a failure as -1 on the main thread. The callback is copied into the posted task
  // because the thread's own copy may be gone by the time the task runs. A null callback is
  // allowed and posts nothing.
  auto fail = [](const std::function<void(float)>& callback) {
    if (callback) PostToMainThread([callback] { callback(-1); });
  };
  // The thread owns the table set it merges with and is counted with the pool's background work.
  std::shared_ptr<TNorvaneRegistryTables> tables = tables_;
  auto body = [tables, StartDate, BeforeDate, PrjId, PersonId, MergeWeek, ProgressCallback, fail]() {
    const std::shared_ptr<TNorvaneDataModule_ConnectionPool> pool = tables->ADM->GetConnectionPool();
    std::shared_ptr<db::Query> q;
    try {
      q = pool->GetFreeQuery();
      // Runs the merge to its end on this background thread and its borrowed query. Progress goes
      // through the callback passed along here; the code around it adds nothing but the -1 for a
      // merge that threw.
      tables->NorvaneReportedData->MergeEntriesAsync(StartDate, BeforeDate, PrjId, PersonId, MergeWeek, *q,
                                                     ProgressCallback);
    } catch (const std::exception& e) {
      LogPrint(std::string("Exception in MergeWorkEntriesAsync: ") + e.what(), LogPrintLevel_Error);
      fail(ProgressCallback);
    } catch (...) {
      LogPrint("Exception in MergeWorkEntriesAsync", LogPrintLevel_Error);
      fail(ProgressCallback);
    }
    // Reached after a failure as well, since both handlers above go on to this line. The test
    // covers the case in which GetFreeQuery itself threw and there is nothing to return.
    if (q) pool->ReturnQuery(q);
  };
  if (!StartCountedThread(tables->ADM->GetConnectionPool()->BackgroundWork(), std::move(body), "MergeWorkEntriesAsync")) {
    fail(ProgressCallback);
  }
}

int32_t TNorvaneDataRegistry::CompareSWandActualDBVersion() const {
  // The result is a plain difference: 0 when both versions agree, and with 12 from
  // GetCurrentDBVersion and 10 in the checked stamps it is 2; the other way round it is -2. The
  // second number comes from the change log's last check, so no query is made here and the answer
  // is only as recent as that check.
  const TNorvaneRegistryTables& t = Tables();
  return t.NorvaneWriteLogData->GetCurrentDBVersion() - t.NorvaneWriteLogData->GetCheckedStamps().Version;
}

}  // namespace quillon
