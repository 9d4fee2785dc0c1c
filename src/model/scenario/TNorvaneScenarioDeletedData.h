#pragma once

// The scenario deletions table object (table ScenarioDeleted): inside a scenario a main-plan row is
// never deleted, its deletion is recorded here. Records are read whole (also for one project) and
// never changed after NewItem. The demo edition records nothing: its reads run no statement and
// NewItem gives null. Threads as in TNorvaneTableData.h.

#include <cstdint>
#include <memory>

#include "core/data/TNorvaneTableData.h"
#include "model/scenario/TNorvaneScenarioDeletedItem.h"

namespace quillon {

// The table machinery for these rows is compiled once, in TNorvaneScenarioDeletedData.cpp.
extern template class TNorvaneTableData<TNorvaneScenarioDeletedItem>;

class TNorvaneScenarioDeletedData final : public TNorvaneTableData<TNorvaneScenarioDeletedItem>,
                                          public INorvaneProjectDataItem {
 public:
  // q: the data module's main query; must outlive this object.
  explicit TNorvaneScenarioDeletedData(db::Query& q);

  // Every record of the table; returns 0 (not the number of rows).
  int32_t ReadData(db::Query& q) override;
  // Records are not kept per project: the same as ReadData.
  int32_t ReadProjectData(db::Query& q, int32_t prjId) override;

  // Records the deletion and returns the record (not marked changed). Null with an id below 1, and
  // always in the demo edition. Throws db::DatabaseError.
  std::shared_ptr<INorvaneScenarioDeletedItem> NewItem(int32_t tempScenarioId, TNorvaneScenarioDeletedItemType itemType,
                                                       int32_t deletedItemId);
  // Removes the record from the database; the record's IsDeleted becomes whether exactly one row
  // went, which is returned. Runs also for a record already marked deleted. False without record or query.
  bool DeleteItem(const std::shared_ptr<INorvaneScenarioDeletedItem>& item, db::Query* q);
  // Copies the source scenario's records into the target scenario (new ids; memory untouched).
  void CloneScenario(db::Query& q, int32_t sourceScenarioId, int32_t targetScenarioId);
  // The kind of a plan row (or schedule rule) as records store it; NSDItemType_NONE for anything else.
  static TNorvaneScenarioDeletedItemType GetDeletedItemType(const std::shared_ptr<INorvaneCascadedItemInterface>& item);
};

}  // namespace quillon
