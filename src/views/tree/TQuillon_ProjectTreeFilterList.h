#pragma once

// The status filter's check list as the pages show it beside a project tree: row i of the list
// stands for bit i of the tree's filter condition. Main thread only.

#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"

class QListWidget;

namespace quillon {

// Ticks each row whose bit the condition sets and unticks the others; rows past the condition's
// bits stay unticked.
void ShowProjectTreeFilter(QListWidget& List, const TQuillon_ProjectTreeViewFilterCondition& Condition);

// The condition the ticked rows give; rows past the condition's bits are ignored.
TQuillon_ProjectTreeViewFilterCondition ReadProjectTreeFilter(const QListWidget& List);

}  // namespace quillon
