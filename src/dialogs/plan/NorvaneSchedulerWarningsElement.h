#pragma once

// The warnings an edit dialog shows below its elements: the scheduler's error report for the
// dialog's node, one line per problem. Main thread only.

namespace quillon {

class INorvaneModelStore;
class INorvanePTNode;
class TNorvaneObjectDialog;

// Adds a warnings element filled with the report of Node, only when the report has a line.
void NorvaneObjectDialog_AddSchedulerWarnings(TNorvaneObjectDialog& Dialog, const INorvanePTNode& Node,
                                              INorvaneModelStore& ModelStore);

}  // namespace quillon
