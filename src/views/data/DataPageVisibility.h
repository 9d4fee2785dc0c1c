#pragma once

// The visibility rule of the data page, the same as the project tree's: a project's entries are
// shown only when the project is in the tree and visible to the logged-in user (IsVisibleTo).
// Main thread (reads the tree).

#include <cstdint>
#include <functional>
#include <memory>

namespace quillon {

class INorvanePTNode;

// A predicate over project ids, fixed at the time of the call.
std::function<bool(int32_t PrjId)> DataVisibleProjects(const std::shared_ptr<INorvanePTNode>& Root);

}  // namespace quillon
