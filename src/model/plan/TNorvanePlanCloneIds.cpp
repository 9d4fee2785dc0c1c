/*
 * Keeps the id pairs that scenario clones produce and applies them to reference columns.
 * CloneScenario records a table's pairs first; later steps look them up and pass them to the
 * re-pointing UPDATE, so a lookup made before the recording yields an empty map and moves nothing.
 */
#include "model/plan/TNorvanePlanCloneIds.h"

#include <utility>

namespace quillon {

// The local static is built on the first call, once even when threads race for it.
TNorvanePlanCloneIds& TNorvanePlanCloneIds::Shared() {
  static TNorvanePlanCloneIds store;
  return store;
}

// The result is compared as plain text, for example pg:host:5432/plan, so Record and Find match
// only when the connection parameters are spelt alike.
std::string TNorvanePlanCloneIds::DatabaseOf(const db::Query& q) {
  const db::ConnectionParams& params = q.GetConnection().Params();
  if (params.dialect == db::Dialect::SQLite) return "sqlite:" + params.file;
  return "pg:" + params.host + ":" + params.port + "/" + params.database;
}

void TNorvanePlanCloneIds::Record(const db::Query& q, const std::string& tableName, int32_t sourceScenarioId,
                                  int32_t targetScenarioId, TNorvaneCloneIdMap ids) {
  TKey key{DatabaseOf(q), tableName, sourceScenarioId, targetScenarioId};
  const std::lock_guard<std::mutex> lock(mutex_);
  // Copied here before the next line moves ids away; in the reverse order latest_ would receive a
  // moved-from map.
  latest_[{tableName, sourceScenarioId, targetScenarioId}] = ids;
  maps_[std::move(key)] = std::move(ids);
}

TNorvaneCloneIdMap TNorvanePlanCloneIds::Find(const std::string& tableName, int32_t sourceScenarioId,
                                              int32_t targetScenarioId) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto it = latest_.find({tableName, sourceScenarioId, targetScenarioId});
  // Returns a copy, which the caller can go through after the lock is released.
  return it == latest_.end() ? TNorvaneCloneIdMap{} : it->second;
}

TNorvaneCloneIdMap TNorvanePlanCloneIds::Find(const db::Query& q, const std::string& tableName, int32_t sourceScenarioId,
                                              int32_t targetScenarioId) const {
  const TKey key{DatabaseOf(q), tableName, sourceScenarioId, targetScenarioId};
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto it = maps_.find(key);
  return it == maps_.end() ? TNorvaneCloneIdMap{} : it->second;
}

int64_t NorvaneRepointClonedReferences(db::Query& q, const std::string& qualifiedTable, const std::string& column,
                                       int32_t targetScenarioId, const TNorvaneCloneIdMap& ids) {
  if (ids.empty() || targetScenarioId <= 0) return 0;
  // The elements share one statement, so no new id may also occur as an old id: with 5 to 8 and 8
  // to 11, a reference to 5 could end at 11.
  q.SetSQL("UPDATE " + qualifiedTable + " SET " + column + " = :P0 WHERE ScenarioId = " +
           std::to_string(targetScenarioId) + " AND " + column + " = :P1;");
  q.SetArraySize(ids.size());
  size_t element = 0;
  // For the pairs 5 to 41 and 9 to 42, element 0 binds P0 = 41 and P1 = 5, element 1 binds 42 and
  // 9.
  for (const auto& [oldId, newId] : ids) {
    q.SetParam(0, db::Value(newId), element);
    q.SetParam(1, db::Value(oldId), element);
    ++element;
  }
  q.Execute();
  return q.RowsAffected();
}

}  // namespace quillon
