#pragma once

// The texts of a priority-list row that are worth pinning down on their own: the deadline verdict
// beside the milestone and the project path of the milestone.
//
// Pure functions; main thread (they read plan rows and tree nodes).

#include <memory>
#include <string>

#include "core/DateTime.h"

namespace quillon {

class INorvaneMilestonesItem;
class INorvanePTNode;

// The verdict of a deadline milestone: "Late" when the deadline lies before Today (a whole day);
// else the probability of meeting it as a whole percentage ("88 %") when the simulation gave one
// (not -1); else "+N d" when the expected date lies N or more whole days after the deadline; else
// empty. Milestones without a deadline and tollgates give an empty text.
std::string PrioDeadlineVerdict(const INorvaneMilestonesItem& Milestone, TDateTime Today);

// "Alpha", or "Alpha / Build / Frontend" for a milestone in group Frontend inside group Build of
// project Alpha. Empty when the node has no project above it.
std::string PrioProjectPath(const std::shared_ptr<INorvanePTNode>& MilestoneNode);

// The project node above a node, or null.
std::shared_ptr<INorvanePTNode> PrioProjectNodeOf(const std::shared_ptr<INorvanePTNode>& Node);

}  // namespace quillon
