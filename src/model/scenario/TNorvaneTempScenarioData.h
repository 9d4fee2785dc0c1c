#pragma once

// The scenario table object (table TempScenario): one header row per scenario, read whole, edits
// saved by UpdateSQL (which stamps no change-log category), created and deleted at once. Deleting a
// header deletes the scenario's copies and deletion records through the schema's cascades.
// Threads as in TNorvaneTableData.h.

#include <cstdint>
#include <memory>

#include "core/data/INorvanePersonsItem.h"
#include "core/data/TNorvaneTableData.h"
#include "model/scenario/TNorvaneTempScenarioItem.h"

namespace quillon {

// The table machinery for these rows is compiled once, in TNorvaneTempScenarioData.cpp.
extern template class TNorvaneTableData<TNorvaneTempScenarioItem>;

class TNorvaneTempScenarioData final : public TNorvaneTableData<TNorvaneTempScenarioItem> {
 public:
  // q: the data module's main query; must outlive this object.
  explicit TNorvaneTempScenarioData(db::Query& q);

  // Writes the changed headers; categories are left as they are.
  TNorvanePendingSave UpdateSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) override;

  // Inserts a header made by the person and returns it, marked changed (the next save writes its
  // name and description), TimeCreated the local time. Null without a person. Throws db::DatabaseError.
  std::shared_ptr<INorvaneTempScenarioItem> NewItem(const std::shared_ptr<INorvanePersonsItem>& createdBy);
};

}  // namespace quillon
