/*
 * Keeps one deletion record in memory as four plain fields. Because the setters only assign, the
 * table object can fill a row without making it look edited.
 */
#pragma once

#include <cstdint>

#include "core/data/TNorvaneDataItem.h"
#include "model/scenario/INorvaneScenarioDeletedItem.h"

namespace quillon {

class TNorvaneScenarioDeletedItem final : public TNorvaneDataItem<INorvaneScenarioDeletedItem> {
 public:
  // The id has no default: the table object passes the one the database assigned.
  explicit TNorvaneScenarioDeletedItem(int32_t id) : itemId_(id) {}

  void SetItemId(int32_t value) override { itemId_ = value; }
  void SetItemType(TNorvaneScenarioDeletedItemType value) override { itemType_ = value; }
  void SetTempScenarioId(int32_t value) override { tempScenarioId_ = value; }
  void SetDeletedItemId(int32_t value) override { deletedItemId_ = value; }
  int32_t GetItemId() const override { return itemId_; }
  TNorvaneScenarioDeletedItemType GetItemType() const override { return itemType_; }
  int32_t GetDeletedItemId() const override { return deletedItemId_; }
  int32_t GetTempScenarioId() const override { return tempScenarioId_; }

 private:
  int32_t itemId_;
  TNorvaneScenarioDeletedItemType itemType_ = NSDItemType_NONE;
  // 0 means not filled yet; NewItem accepts only ids from 1 up.
  int32_t tempScenarioId_ = 0;
  int32_t deletedItemId_ = 0;
};

}  // namespace quillon
