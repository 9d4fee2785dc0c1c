#pragma once

// Id collections and display names of project-tree nodes, as the data matrix turns tree items into
// conditions. Plain C++; reads the tree only (callers keep it unchanged meanwhile).

#include <memory>
#include <string>

#include "views/data/matrix/TNorvaneDataMatrixTypes.h"

namespace quillon {

// Adds the id of every project at or below Node, recursing through root and category nodes; for a
// root, category or empty node that finds none, adds -1 so that the set matches nothing.
void DataMatrixCollectProjectIds(const std::shared_ptr<INorvanePTNode>& Node, TNorvaneDataMatrix_IdSet& Set);
// Adds the id of every activity at or below an activity group, recursing through groups; a discrete
// risk met on the way adds the activities of the same project tied to it.
void DataMatrixCollectActIds(const std::shared_ptr<INorvanePTNode>& Node, TNorvaneDataMatrix_IdSet& Set);
// Adds every activity below Project that waits on the failure of Risk.
void DataMatrixCollectActIdsTiedToDiscRisk(const std::shared_ptr<INorvanePTNode>& Project,
                                           const INorvanePTNode& Risk, TNorvaneDataMatrix_IdSet& Set);
// The project node above Node (Node itself for a project); nullptr when there is none.
std::shared_ptr<INorvanePTNode> DataMatrixProjectOf(const std::shared_ptr<INorvanePTNode>& Node);

// The name a row or column of this item shows: category and project names; "path / name" for plan
// items; "First Last" for persons; "Parent / Name" for a work type below another; "" otherwise.
// UTF-8.
std::string GetMatrixNodeName(const std::shared_ptr<INorvanePTNode>& Node);

}  // namespace quillon
