#pragma once

// Helpers of the dependency dialogs: the project a dependency belongs to, quoted names, and hour
// counts as the user types them. Main thread only.

#include <cstdint>
#include <memory>

class QString;

namespace quillon {

class INorvaneModelStore;
class INorvanePTNode;
class INorvaneProjectsItem;

// The project node above Node (the first ancestor of project kind or lower), or null when that
// ancestor is not a project.
std::shared_ptr<INorvanePTNode> NorvaneDependencyDialog_ProjectNodeOf(const std::shared_ptr<INorvanePTNode>& Node);
// The project row of a project node, or null.
const INorvaneProjectsItem* NorvaneDependencyDialog_ProjectOf(const INorvanePTNode* ProjectNode);
// True when a changed dependency into Target can move a schedule that is being followed: the
// project (by id) is active or ongoing and Target leads to a priority point.
bool NorvaneDependencyDialog_ChangeMayMoveSchedule(const INorvaneModelStore& ModelStore, int32_t PrjId,
                                                   const std::shared_ptr<INorvanePTNode>& Target);

// Name between double quotes, as the dialogs' sentences show names.
QString NorvaneDependencyDialog_Quoted(const QString& Name);

// Reads an hour count typed in the user's notation (the user's decimal separator, the digit
// grouping allowed); false for anything that is not a finite number.
bool NorvaneDependencyDialog_ReadHours(const QString& Text, double& Hours);

}  // namespace quillon
