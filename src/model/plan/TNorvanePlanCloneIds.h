#pragma once

// Old-to-new id mappings of a scenario clone, and the re-pointing of references through them.
//
// When a scenario is cloned, the rows created inside the source scenario get new ids in the target
// scenario; every reference to them (a child's ParentId, a dependency's ends) must move to the new
// ids. Each plan table's CloneScenario (TNorvanePlanTableData.h) learns exactly which new row came
// from which old row and records the mapping here, under its table name and the two scenario ids.
// The mappings are kept per database (the connection's database, or file in the demo edition), so
// that two databases used by one process never see each other's clones. Later steps of the same
// clone read it back:
// - the activity-group table's CloneScenarioMoveClonedChildren moves the ParentId of the cloned
//   groups, activities, external activities, milestones and discrete risks;
// - the dependency table's CloneScenario, which runs after the element tables in registration
//   order, moves its Source…/Target… ends with the maps of "Act", "Milestones", "DiscRisk" and
//   "ExtActivity" (whatever GetTableName of those table objects returns).
// Copies of main-plan rows keep their main-plan ids as references, so only rows created inside the
// source scenario appear in a mapping. A table whose source scenario held no such row records an
// empty mapping.
//
// Threads: the clone runs on the main thread inside the data module's transaction; the store is
// locked anyway (its mutex guards the map), since it is shared by every table object of the process.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "core/db/Query.h"

namespace quillon {

// Id of a row created inside the source scenario -> id of its clone in the target scenario.
using TNorvaneCloneIdMap = std::map<int32_t, int32_t>;

class TNorvanePlanCloneIds {
 public:
  // The process-wide store the plan tables record into.
  static TNorvanePlanCloneIds& Shared();

  // Replaces the mapping recorded for (the database of q, table, source, target).
  void Record(const db::Query& q, const std::string& tableName, int32_t sourceScenarioId, int32_t targetScenarioId,
              TNorvaneCloneIdMap ids);
  // The mapping the last clone of that table from source to target recorded in the database of q;
  // empty when none was.
  TNorvaneCloneIdMap Find(const db::Query& q, const std::string& tableName, int32_t sourceScenarioId,
                          int32_t targetScenarioId) const;
  // The mapping recorded last for (table, source, target) in any database. Prefer the overload with
  // the query: this one can see a mapping of another database that one process also used.
  TNorvaneCloneIdMap Find(const std::string& tableName, int32_t sourceScenarioId, int32_t targetScenarioId) const;

 private:
  using TKey = std::tuple<std::string, std::string, int32_t, int32_t>;
  static std::string DatabaseOf(const db::Query& q);

  mutable std::mutex mutex_;
  // Guarded by mutex_.
  std::map<TKey, TNorvaneCloneIdMap> maps_;
  // Guarded by mutex_: the last mapping per (table, source, target), whatever the database.
  std::map<std::tuple<std::string, int32_t, int32_t>, TNorvaneCloneIdMap> latest_;
};

// Moves the references in one column of one table, for the rows of the target scenario only:
// "UPDATE <qualifiedTable> SET <column> = :P0 WHERE ScenarioId = <target> AND <column> = :P1;" as one
// array statement over the pairs of ids (new, old). Rows of other scenarios and of the main plan are
// never touched, and a reference that names no old id keeps its value. Nothing runs for an empty
// mapping or a target not above 0. Returns the number of rows changed. Names are the program's own
// table and column names (never outside input). Throws db::DatabaseError.
int64_t NorvaneRepointClonedReferences(db::Query& q, const std::string& qualifiedTable, const std::string& column,
                                       int32_t targetScenarioId, const TNorvaneCloneIdMap& ids);

}  // namespace quillon
