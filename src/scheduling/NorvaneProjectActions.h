#pragma once

// Project actions that run when a project changes state, over the project tree and the registry.
//
// ExitIdleState runs when a project leaves the Idea status (the project dialog calls it after OK):
// it sorts the project's activities between scheduled and unscheduled ongoing work, queues a
// status report dated today for every live activity (written by the next registry save) and
// records a risk report dated today for every live discrete risk (written by the risk-report store
// itself), every report with the given comment and in the name of the logged-in person (for a
// service login, the project's manager).
//
// Threads: main thread only; blocking (the risk reports are read and written on the main query).
// Exceptions of the stores reach the caller.

#include <functional>
#include <memory>
#include <string>

namespace quillon {

class INorvaneDataStore;
class INorvanePTNode;
class INorvanePTActNode;
class INorvanePTDiscRiskNode;
class INorvanePTProjectNode;
class INorvaneModelStore;

// Calls Action for every activity (discrete-risk) node at or below Node: root, category, project
// and group nodes are descended into in child order, depth first; other nodes are ignored.
void ForEachActNode(INorvanePTNode& Node, const std::function<void(INorvanePTActNode&)>& Action);
void ForEachDiscRiskNode(INorvanePTNode& Node, const std::function<void(INorvanePTDiscRiskNode&)>& Action);

void NorvaneProjectActions_ExitIdleState(INorvanePTProjectNode& PrjNode, INorvaneDataStore& DataRegistry,
                                         const std::string& Comment);

// Brings the project's activity risk effects up to date: the open activities that wait for the
// failure of a discrete risk and the risks' information go into the project's risk report of today
// (made, or updated when there is one), in the name of the logged-in person (for a service login,
// the project's manager). Called after a change that can tie an activity to a risk's failure.
void NorvaneProjectActions_UpdateActivityRiskEffects(INorvanePTProjectNode& PrjNode, INorvaneDataStore& DataRegistry);

// Fills the empty Target project with copies of every live group, activity, milestone, external
// activity and discrete risk of Source, keeping the group structure, re-creates the dependencies
// between the copies and saves (blocking). Nothing happens when an argument is null.
void NorvaneProjectActions_CloneProject(const std::shared_ptr<INorvanePTProjectNode>& Source,
                                        const std::shared_ptr<INorvanePTProjectNode>& Target,
                                        const std::shared_ptr<INorvaneModelStore>& Store);

}  // namespace quillon
