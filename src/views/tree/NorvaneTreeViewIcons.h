#pragma once

// The icon of a project-tree row: the kinds in the order of the tree-view list of the icon store
// ("TreeViewIcons", picture n is kind n), and the choice by node kind and state. The kinds marked
// "never chosen" keep their places so the later pictures keep their numbers. Any thread that may
// read the tree (reads the node's row only).

#include <cstdint>

#include "core/DateTime.h"

namespace quillon {

class INorvanePTNode;

enum class TNorvane_TreeViewIcons : uint8_t {
  TVI_NONE,
  TVI_CATEGORY,
  TVI_PROJECT_IDEA,
  TVI_PROJECT_PLANNED,
  TVI_PROJECT_ACTIVE,
  TVI_PROJECT_PAUSED,
  TVI_PROJECT_DONE,
  TVI_PROJECT_ONGOING,
  TVI_PROJECT_CLOSED,
  TVI_PROJECT_WARNING,
  TVI_GROUP,
  TVI_GROUP_WARNING,
  TVI_ACT_NORMAL,
  TVI_ACT_COMPLETED,
  TVI_ACT_COMPLEBUTRISK,
  TVI_ACT_ONGOING,
  TVI_ACT_HIDDEN,
  TVI_ACT_WARNING,
  TVI_STARTPOINT_WAIT,
  TVI_STARTPOINT_PASSED,
  TVI_DEADLINE,
  TVI_DEADLINE_LATE,
  TVI_DEADLINE_REACHED,
  TVI_TOLLGATE,
  TVI_TOLLGATE_CHECKED,
  TVI_TOLLGATE_WAITOK,
  TVI_TOLLGATE_REACHED,
  TVI_MILESTONE,
  TVI_MILESTONE_REACHED,
  TVI_OLD_EXTACT,          // never chosen
  TVI_OLD_EXTACT_STARTED,  // never chosen
  TVI_OLD_EXTACT_DONE,     // never chosen
  TVI_DISCRISK,
  TVI_DISCRISK_FAILED,
  TVI_DISCRISK_RESOLVED,
  TVI_PERSON,
  TVI_WORKTYPE,
  TVI_DEPENDENCY,          // never chosen
  TVI_CALENDAR,            // never chosen
  TVI_OLD_DISCRISK,        // never chosen
  TVI_OLD_DISKRISKFAILED,  // never chosen
  TVI_OLD_DISKRISKOK,      // never chosen
  TVI_EXTACT,
  TVI_EXTACT_STARTED,
  TVI_EXTACT_DONE,
  TVI_EXTACT_WARNING,
  TVI_END,  // never chosen
};
using enum TNorvane_TreeViewIcons;

inline constexpr int NorvaneTreeViewIconCount = 47;
// The icon-store list the tree's pictures come from.
inline constexpr const char* NorvaneTreeViewIconList = "TreeViewIcons";

// The icon of a row showing Node (TVI_NONE for nullptr). Now: the current date and time, which
// decides late deadlines and external activities that have not started yet.
TNorvane_TreeViewIcons NorvaneTreeViewIcons_IconForNode(const INorvanePTNode* Node, TDateTime Now);

}  // namespace quillon
