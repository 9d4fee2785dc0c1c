#pragma once

// The body of a resource timeline build: makes the rows of one grouping with their figures, lines
// and texts from the registry, the project tree and the planned work. The same code serves the
// synchronous and the asynchronous builders, so both give the same rows.
//
// Reads only: nothing here writes to the registry's rows or to the tree (no visit marks, no
// renumbering, no sorting of the tree), so a build on a background thread changes nothing another
// thread could see. The rows it returns are not yet laid out and belong to the caller.
//
// Cost: one walk of the tree and one pass over the planned work build the look-ups (node by kind and
// id, entry range and hours per activity, hours per person and per project); every row then costs
// a few look-ups, so a build is linear in rows plus entries.
//
// Threads: any one thread; the inputs must not change while it runs.

#include <memory>

#include "model/work/NorvaneTimelineInterface.h"
#include "views/resources/TQuillon_LumioElement.h"
#include "views/resources/TQuillon_LumioElementType.h"

namespace quillon {

class INorvaneModelStore;
class INorvanePTNode;
class TQuillon_LumioElementViewSettings;

struct TQuillon_LumioBuildInput {
  TQuillon_LumioPopulationType Type = POPTYPE_PRIO;
  INorvaneModelStore* DR = nullptr;
  INorvanePTNode* Root = nullptr;
  const TNorvaneTimeDataReferenceArray* Future = nullptr;
  const TQuillon_LumioElementViewSettings* Settings = nullptr;  // the rows point at it
  bool IsRandomSim = false;
};

// The top-level rows of the grouping in their order, each with its descendants, figures prepared,
// dependency lines dated and texts set.
std::vector<std::unique_ptr<TQuillon_LumioElement>> BuildLumioRows(const TQuillon_LumioBuildInput& Input);

// Fills the figures of the rows and their descendants from the planned work (entry ranges, hours,
// persons, possible start dates, per-day hours of groups).
void PrepareLumioRowsFuture(std::vector<std::unique_ptr<TQuillon_LumioElement>>& Rows,
                            const TQuillon_LumioBuildInput& Input);

}  // namespace quillon
