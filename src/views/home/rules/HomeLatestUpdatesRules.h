#pragma once

// Which status reports the latest-updates panel lists for a person, and in which order: every
// activity report of the last 35 days and at least the three newest; risk reports of the last 35
// days on running projects that involve the person; newest first, one row per risk.
//
// Pure functions (no widget); main thread, as the registry and the tree are.

#include <cstdint>
#include <vector>

#include "core/DateTime.h"
#include "model/reports/INorvaneActReportEntry.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

class INorvaneModelStore;
class INorvaneRiskReportEntry;

// How many of the activity reports (newest report date first) are listed: the loop stops at the
// first report dated more than 35 days before today once three rows were made.
size_t HomeLatest_ActReportCount(const TNorvaneActReportEntryList& Entries, TDateTime Today);

// Whether an activity report read for Person is listed: a report with the comment "Project
// activated" (written for every activity when its project starts) only for the activity's own
// developer, never because Person administers the project or waits for the activity.
bool HomeLatest_ActReportPasses(const INorvaneActReportEntry& Entry, const INorvaneModelStore& DR, int32_t Person);

// Whether a risk report passes the risk filter for Person (Root: the project tree's root).
bool HomeLatest_RiskReportPasses(const INorvaneRiskReportEntry& Entry, const INorvaneModelStore& DR,
                                 INorvanePTNode* Root, int32_t Person, TDateTime Today);

// True when Person develops an activity at or below Node that depends on the failure side of
// RiskNode.
bool HomeLatest_IsInvolvedThroughRiskFailure(const INorvanePTNode& RiskNode, INorvanePTNode& Node, int32_t Person);

// One row of the merged list as the ordering sees it.
struct THomeLatestKey {
  TDateTime CreationTime = 0;
  int32_t SortId = 0;
  bool IsRisk = false;
  // The row's index in the list it came from.
  size_t Index = 0;
  // Set by HomeLatest_Order: shown (false for a later row of an already shown risk).
  bool Shown = true;
};

// Sorts by creation time descending, equal times by sort id descending, and marks every risk row
// whose risk already has a shown row as not shown.
void HomeLatest_Order(std::vector<THomeLatestKey>& Keys);

}  // namespace quillon
