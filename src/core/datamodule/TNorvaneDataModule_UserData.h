#pragma once

// User-data and scenario operations of the data module, over every registered table object that
// offers the capability, in registration order: moving a person's responsibilities or reported
// work to another person, deleting a person's reported work before a date, exporting one person's
// data as CSV files (one per table), removing a scenario copy of one row and cloning a scenario.
// The module only drives them; each table object supplies the SQL of its own table.
//
// The four person operations take a pooled query on the calling thread (which may wait up to the
// pool's wait and throw "TimeOut in GetFreeQuery"), start one background thread and return at
// once. Their progress callback runs on that thread with the fraction of capable table objects
// done (0 < value <= 1), or -1 when the operation failed; a receiver that touches the user
// interface passes the value to the main thread. Reassignments and deletions run in one
// transaction: a failure rolls every table back. The threads are counted in the pool's
// BackgroundWork, so an owner can wait for them before the program ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"

namespace quillon {

// The work-history capability: only the reported-work table object implements it. Each text holds
// one complete statement per line; an empty text means nothing to do for that table. Both throw
// std::invalid_argument when no condition is given (it would touch every row).
class INorvaneWorkHistory {
 public:
  virtual ~INorvaneWorkHistory() = default;
  virtual std::string GetReassignWorkSQL(int32_t fromUser, int32_t forProject, int32_t toUser,
                                         TDateTime beforeDate) const = 0;
  virtual std::string GetDeleteWorkSQL(int32_t user, int32_t forProject, TDateTime beforeDate) const = 0;
};

// Whether a work-history statement has a condition: a person (fromUser > 0), a project
// (forProject > 0) or a date (beforeDate > 0). Without one it would touch every row.
bool NorvaneWorkHistoryHasCondition(int32_t fromUser, int32_t forProject, TDateTime beforeDate);

// The work-history statements of a reported-work table (qualifiedTable: "quillon.reportedwork" or,
// in the demo dialect, "reportedwork"): "UPDATE <table> SET PersonId = <toUser> WHERE ..." and
// "DELETE FROM <table> WHERE ...", the conditions "PersonId = ", "PrjId = " and "Date < '<ISO
// date>'" joined by " AND ". The date is written as "YYYY-MM-DD", never in a locale's format, so
// the server cannot read day and month swapped. Without any condition they throw
// std::invalid_argument instead of returning a statement that would touch every row.
std::string MakeReassignWorkSQL(const std::string& qualifiedTable, int32_t fromUser, int32_t forProject,
                                int32_t toUser, TDateTime beforeDate);
std::string MakeDeleteWorkSQL(const std::string& qualifiedTable, int32_t fromUser, int32_t forProject,
                              TDateTime beforeDate);

// Progress of a background operation: done / count, or -1 on failure. Runs on the operation's thread.
using TNorvaneProgressCallback = std::function<void(float Progress)>;

// The operations, driven over one data module (held for the duration of each operation).
class TNorvaneDataModule_UserData final {
 public:
  explicit TNorvaneDataModule_UserData(std::shared_ptr<TNorvaneDataModule> Module);

  // ForProject is the project's id, 0 for every project. ToUser is required (a null one throws
  // std::invalid_argument before anything starts).
  void ReassignResponsibilities(const std::shared_ptr<INorvanePersonsItem>& FromUser, int32_t ForProject,
                                const std::shared_ptr<INorvanePersonsItem>& ToUser,
                                TNorvaneProgressCallback ProgressCallback);
  // Refused with std::invalid_argument, before anything starts, when neither a person, a project
  // nor a date is given (it would move every person's reported work), or without ToUser.
  void ReassignWorkHistory(const std::shared_ptr<INorvanePersonsItem>& FromUser, int32_t ForProject,
                           TDateTime BeforeDate, const std::shared_ptr<INorvanePersonsItem>& ToUser,
                           TNorvaneProgressCallback ProgressCallback);
  // Refused as ReassignWorkHistory when no condition is given (it would delete all reported work).
  void DeleteWorkHistory(const std::shared_ptr<INorvanePersonsItem>& FromUser, int32_t ForProject,
                         TDateTime BeforeDate, TNorvaneProgressCallback ProgressCallback);
  // Writes FileName + "_" + table name + ".csv" per capable table object: UTF-8 without a
  // byte-order mark, line feeds, every header name and value in double quotes (quotes inside
  // doubled) followed by ";". Files already written stay when a later table fails.
  void ExportUserData(int32_t UserId, const std::string& FileName, TNorvaneProgressCallback ProgressCallback);

  // Scenario mode only (otherwise nothing happens). On the calling thread with the module's main
  // query, in one transaction on the main connection; a failure rolls back and passes on.
  void RemoveScenarioShadow(const INorvaneCascadedItemInterface& Item);
  void CloneScenario(int32_t SourceScenarioID, int32_t TargetScenarioID);

 private:
  std::shared_ptr<TNorvaneDataModule> module_;
};

}  // namespace quillon
