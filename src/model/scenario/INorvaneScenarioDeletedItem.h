#pragma once

// A scenario deletion record: the scenario deleted this main-plan row. Written once, never changed;
// no setter marks the row changed.

#include <cstdint>

#include "core/data/INorvaneDataItem.h"
#include "model/scenario/TNorvaneScenarioDeletedItemType.h"

namespace quillon {

class INorvaneScenarioDeletedItem : public INorvaneDataItem {
 public:
  virtual void SetItemId(int32_t value) = 0;
  virtual void SetItemType(TNorvaneScenarioDeletedItemType value) = 0;
  virtual void SetTempScenarioId(int32_t value) = 0;
  virtual void SetDeletedItemId(int32_t value) = 0;
  // The record's own id.
  virtual int32_t GetItemId() const = 0;
  virtual TNorvaneScenarioDeletedItemType GetItemType() const = 0;
  // The deleted main-plan row (may no longer exist).
  virtual int32_t GetDeletedItemId() const = 0;
  virtual int32_t GetTempScenarioId() const = 0;
};

}  // namespace quillon
