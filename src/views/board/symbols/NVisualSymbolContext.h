#pragma once

// What a board symbol's look needs besides its own row: its group's colour, its responsible
// person's row, its project's status, the current analysis scores, whether a milestone has live
// outgoing dependencies and a discrete risk's stem length. MakeNVisualSymbolContext looks these up
// through the node and the registry, so that the appearance rules stay pure functions of values.
//
// Threads: main thread (the analysis scores are read from the analyses' current results).

#include <cstdint>
#include <memory>
#include <optional>

#include "core/data/INorvanePersonsItem.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "views/board/symbols/NVisualSymbolLook.h"

namespace quillon {

class INorvanePTNode;
class INorvaneModelStore;

struct TNVisualSymbolContext {
  // The Colour of the row's group when the node hangs under a group node; none under the project.
  std::optional<uint32_t> GroupColour{};
  // The responsible person (an activity's DeveloperId); nullptr when the row names none (id 0) or
  // the registry has no such person.
  std::shared_ptr<INorvanePersonsItem> Person{};
  // The status of the row's project; none when the registry has no such project.
  std::optional<TNorvaneProjectStatus> ProjectStatus{};
  // The analyses' scores of the node (NorvaneAnalysis_GetCriticality / GetBottleneckValue): -1 and
  // -99 mean "no result".
  float Criticality = -1;
  float Bottleneck = -99;
  // A milestone's outgoing dependencies: at least one not deleted.
  bool HasLiveSourceDependencies = false;
  // A discrete risk's stem length as its node carries it (board units).
  float StemLength = 0;
};

// Looks up the context of an activity, milestone, external activity or discrete risk node. The
// analysis scores are read only in the colour modes that show them. Other node kinds get the
// empty context.
TNVisualSymbolContext MakeNVisualSymbolContext(const INorvanePTNode& Node, const INorvaneModelStore& Store,
                                               const TNVisualViewSettings& View);

// The database-wide setting "ActivityReferenceSize" as the system settings hold it now (hours; the
// size rules count 0 or below as 40).
int32_t NVisualActivityReferenceSize();

}  // namespace quillon
