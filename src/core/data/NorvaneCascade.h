#pragma once

// The registry's in-memory cascade after a deletion: the deleted row is offered to every table
// object that has the cascade capability; each row a table marks deleted in turn is offered again,
// until nothing new is marked. Main thread.

#include <memory>
#include <span>
#include <vector>

#include "core/data/INorvaneDataInterface.h"

namespace quillon {

// Marks deleted, in memory, everything that hangs directly or indirectly on deletedItem, over the
// table objects in the given (registration) order; tables without INorvaneCascadeDataInterface are
// skipped. Returns the rows marked, each once, in the order they were first marked (deletedItem
// itself is not included). A row is offered onward only the first time it is marked, so a cycle
// of references (a group that is its own ancestor) ends, and a row reached along several paths is
// walked once. Iterative: the depth of a hierarchy does not grow the stack.
std::vector<std::shared_ptr<INorvaneCascadedItemInterface>> NorvaneCascadeDeletedItem(
    std::span<const std::shared_ptr<INorvaneDataInterface>> tables,
    const std::shared_ptr<INorvaneCascadedItemInterface>& deletedItem);

}  // namespace quillon
