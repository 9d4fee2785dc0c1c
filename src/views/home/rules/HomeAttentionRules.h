#pragma once

// Which plan items wait for a person's attention, and in which order the attention panel lists
// them: activities past their minimum estimate or expected done, late or likely-missed deadlines,
// checkpoints ready for approval, external activities about to start, discrete risks about to be
// decided. Only items of active or ongoing projects count.
//
// Pure functions over the project tree and its rows (no widget); main thread, as the tree is.
// The walk visits each node once and does not descend into projects that are not running.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

class INorvaneActItem;

// The activity urgency used inside precedence 4 (lower first).
using THomeActUpdateNeed = std::function<float(const INorvaneActItem& Act)>;

// Appends to List, in tree order, every node below Node that waits for Person (the selection
// rules). Project: the enclosing project's item, or null above project level.
void HomeAttention_AddChildNodesToList(INorvanePTNode& Node, int32_t Person,
                                       const std::shared_ptr<INorvaneProjectsItem>& Project, TDateTime Today,
                                       TNorvanePTNodeList& List);

// 0 checkpoints, 1 discrete risks, 2 deadlines, 3 external activities ready by today, 4
// activities, 5 external activities ready later (6 for anything else).
int HomeAttention_Precedence(const INorvanePTNode& Node, TDateTime Today);

// Orders the list: precedence, then the rule of each precedence, then node id.
void HomeAttention_Sort(TNorvanePTNodeList& List, TDateTime Today, const THomeActUpdateNeed& UpdateNeed);

// Names compared ignoring the case of the letters a to z only (every other character by its
// UTF-16 code unit); a prefix sorts first. Negative, zero or positive.
int HomeCompareNamesAZ(const QString& A, const QString& B);
int HomeCompareNamesAZ(const std::string& A, const std::string& B);

}  // namespace quillon
