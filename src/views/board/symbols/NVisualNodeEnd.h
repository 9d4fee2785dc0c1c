#pragma once

// Where a node's symbol ends a dependency bar (NorvaneZephraSymbolHelper_GetNodePosition, as a
// QPointF): the row's position plus the style's displacement for the end kind, and whether a source
// end counts as done. Board units, centre-relative.
// Threads: main thread (reads rows and the node's stem length).

#include <QPointF>

#include "views/board/scene/TNVisualPlanModelTypes.h"

namespace quillon {

class INorvanePTNode;
struct TNVisualPlanModelStyle;

// False (Point unchanged) for node kinds without a symbol. SourceDone is only ever raised, and only
// for source ends (SOURCE and RISK).
bool NVisualPlan_NodeEnd(const INorvanePTNode& Node, TNVisualPlanModel_ConnectionStartType End,
                         const TNVisualPlanModelStyle& Style, QPointF& Point, bool& SourceDone);

}  // namespace quillon
