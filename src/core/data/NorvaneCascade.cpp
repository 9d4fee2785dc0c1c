/*
 * Spreads a deletion through the tables in memory, breadth first, and returns the rows that hang
 * on the deleted one directly or through others. Tables report rows by callback, and each newly
 * met row joins both the result and the queue.
 */
#include "core/data/NorvaneCascade.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <utility>

namespace quillon {

std::vector<std::shared_ptr<INorvaneCascadedItemInterface>> NorvaneCascadeDeletedItem(
    std::span<const std::shared_ptr<INorvaneDataInterface>> tables,
    const std::shared_ptr<INorvaneCascadedItemInterface>& deletedItem) {
  std::vector<std::shared_ptr<INorvaneCascadedItemInterface>> marked;
  if (!deletedItem) return marked;

  std::vector<std::shared_ptr<INorvaneCascadeDataInterface>> cascading;
  for (const auto& table : tables) {
    if (auto capable = std::dynamic_pointer_cast<INorvaneCascadeDataInterface>(table)) cascading.push_back(capable);
  }

  // Rows are told apart by table and id; ids are unique within a table only.
  std::set<std::pair<std::string, int32_t>> seen{{deletedItem->GetTableName(), deletedItem->GetPrimaryId()}};
  std::deque<std::shared_ptr<INorvaneCascadedItemInterface>> pending{deletedItem};
  const TOnDeleteCascadeCallback onMarked = [&](const std::shared_ptr<INorvaneCascadedItemInterface>& row) {
    // Rows already seen are dropped, so circular references come to an end and the deleted row
    // itself stays out of the result.
    if (!row || !seen.emplace(row->GetTableName(), row->GetPrimaryId()).second) return;
    marked.push_back(row);
    pending.push_back(row);
  };
  while (!pending.empty()) {
    // Held by its own pointer, since the queue lets go of the row before the tables use it.
    const std::shared_ptr<INorvaneCascadedItemInterface> source = std::move(pending.front());
    pending.pop_front();
    for (const auto& table : cascading) table->CascadeMarkDeleted(source, onMarked);
  }
  return marked;
}

}  // namespace quillon
