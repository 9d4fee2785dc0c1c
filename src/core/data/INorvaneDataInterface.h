#pragma once

// The contract between the data module and the table objects. Every table object implements
// INorvaneDataInterface; the capability interfaces below it are implemented by the table objects
// whose tables support them, and found with std::dynamic_pointer_cast on the registered object.
//
// Capabilities are separate interfaces, not extensions of INorvaneDataInterface (not even
// INorvaneProjectDataItem): a table object then holds exactly one INorvaneDataInterface
// subobject whatever capabilities it adds, without virtual inheritance. Every object that
// implements a capability also implements INorvaneDataInterface.
//
// Threads: within one full read or save each table object is driven by exactly one worker thread
// of the data module, on that worker's pooled query, while the main thread waits; everything else
// runs on the main thread. Table objects hold no locks. Queries belong to the caller (the data
// module's pool or its own main query) and are only used for the duration of the call.
// Database failures pass on as db::DatabaseError; no operation catches them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneDataRoles.h"
#include "core/data/TNorvanePendingSave.h"
#include "core/data/TNorvaneWriteLogCategories.h"
#include "core/db/Query.h"

namespace quillon {

class INorvaneDataInterface {
 public:
  virtual ~INorvaneDataInterface() = default;

  // The schema version of the table that this program writes.
  virtual int32_t GetVersion() const = 0;
  // The table's name without schema ("Projects"): key of the table-version record, part of the
  // export file name and of the in-memory cascade.
  virtual std::string GetTableName() const = 0;
  // The privilege list the group role of that level receives on this table ("SELECT, UPDATE",
  // "ALL PRIVILEGES"); empty when it receives nothing beyond the schema-wide grants.
  virtual std::string GetPrivileges(TNorvaneDataRoles role) const = 0;

  // Puts the array UPDATE of what this workstation changed into the query and runs it when
  // doExecute is true: of every changed row that is not deleted, only the columns that differ from
  // what the workstation last read or wrote (one statement per set of changed columns; see
  // TNorvaneTableData.h). With nothing to write the query and categories are left untouched;
  // otherwise categories is set to exactly the table's category (an assignment, not a union).
  // Change marks follow the contract of TNorvanePendingSave.h.
  virtual TNorvanePendingSave UpdateSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) = 0;
  // The same for the columns the scheduler computes ({NWLC_SCHEDULE}); tables without such
  // columns do nothing. Clears the marks only of rows with nothing else left to write.
  virtual TNorvanePendingSave UpdateCalculatedSQL(db::Query& q, bool doExecute,
                                                  TNorvaneWriteLogCategories& categories) = 0;

  // Appends to script the lines that bring the table from fromVersion one step on and returns the
  // version reached: 0 gives the CREATE statement and 1; k below the current version gives step k
  // and k + 1; the current version appends nothing and returns it; above it returns -1.
  virtual int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) = 0;

  // Reads every main-plan row; returns the number of rows read. Rows no longer found stay in
  // memory marked deleted; rows found again keep their objects.
  virtual int32_t ReadData(db::Query& q) = 0;

  // Moves every stored date by days (demo edition); empty in the full edition.
  virtual void ShiftTime(db::Query& q, int32_t days) = 0;
};

// A save the server refused for want of a right (SQLSTATE 42501: a grant or an edit guard), again
// row by row, so that a refusal costs only the refused rows: the table's one statement is refused
// as a whole when any of its rows is.
class INorvaneRowWiseSave {
 public:
  virtual ~INorvaneRowWiseSave() = default;
  // Writes each changed row alone, as UpdateSQL writes it, one statement (and so one transaction of
  // its own) per row: the rows the server stores lose their marks as after a save; the rows it
  // refuses keep them, and their ids are returned in id order. Other database failures pass on,
  // leaving the rows not yet written marked. categories takes in the categories of what was written.
  virtual std::vector<int32_t> UpdateRowWise(db::Query& q, TNorvaneWriteLogCategories& categories) = 0;
};

// Reads the rows of one project.
class INorvaneProjectDataItem {
 public:
  virtual ~INorvaneProjectDataItem() = default;
  // Returns the number of rows read; only the project's rows are marked deleted beforehand.
  virtual int32_t ReadProjectData(db::Query& q, int32_t prjId) = 0;
};

// Called with every row that the cascade marks deleted.
using TOnDeleteCascadeCallback = std::function<void(const std::shared_ptr<INorvaneCascadedItemInterface>&)>;

// Marks deleted in memory the rows that hang on a row that has just been deleted.
class INorvaneCascadeDataInterface {
 public:
  virtual ~INorvaneCascadeDataInterface() = default;
  // For every row of this table whose reference to sourceItem's table equals sourceItem's id: marks
  // it deleted (also when it already was) and calls onDeleteCascade with it. Main thread.
  virtual void CascadeMarkDeleted(const std::shared_ptr<INorvaneCascadedItemInterface>& sourceItem,
                                  const TOnDeleteCascadeCallback& onDeleteCascade) = 0;
};

// Scenario copies of plan rows: a scenario keeps, next to the main-plan rows, a copy of each row it
// changed and the rows created inside it.
class INorvaneScenarioDataInterfacedItem {
 public:
  virtual ~INorvaneScenarioDataInterfacedItem() = default;
  // Lays the scenario's rows over the main-plan rows in memory; returns the number applied.
  virtual int32_t ReadScenarioData(db::Query& q, int32_t scenarioId) = 0;
  // Writes every changed row as an insert-or-update of its scenario row (TNorvanePendingSave.h).
  virtual TNorvanePendingSave ScenarioUpdateSQL(db::Query& q, bool doExecute, int32_t scenarioId) = 0;
  virtual TNorvanePendingSave ScenarioUpdateCalculatedSQL(db::Query& q, bool doExecute, int32_t scenarioId) = 0;
  // Deletes the row inside the scenario; shadowDelete tells whether a scenario copy of a main-plan
  // row was removed (rather than a row made inside the scenario).
  virtual bool DeleteScenarioItem(db::Query& q, int32_t scenarioId, int32_t itemId, bool& shadowDelete) = 0;
  // Removes the scenario's copy of the main-plan row shadowedItemId; memory is not touched.
  virtual bool RemoveScenarioShadow(db::Query& q, int32_t scenarioId, int32_t shadowedItemId) = 0;
  // Copies one scenario's rows into another scenario; memory is not touched.
  virtual void CloneScenario(db::Query& q, int32_t sourceScenarioId, int32_t targetScenarioId) = 0;
};

// The export of one person's data as CSV, one file per table.
class INorvaneExportUserData {
 public:
  virtual ~INorvaneExportUserData() = default;
  // One SELECT over this table's rows for which the person is responsible.
  virtual std::string GetExportUserDataSQL(int32_t user) const = 0;
};

// Moving a person's responsibilities to another person.
class INorvaneUserResponsability {
 public:
  virtual ~INorvaneUserResponsability() = default;
  // The statements, one per line, that move the rows fromUser is responsible for (in forProject,
  // when above 0) to toUser; empty when nothing applies.
  virtual std::string GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const = 0;
};

}  // namespace quillon
