/*
 * Works out the two days that a dependency line of a selected row joins: the day it leaves its
 * source and the day it reaches its target. The dependency's type at each end selects the rule.
 * Activity ends are looked up in the planned work, which must be sorted by date; external
 * activities, milestones and risks supply dates held by their own items. The helpers turn a
 * missing node, item or entry into null or 0, so an unknown activity day ends up as 0. Calling it
 * again after the planned work changes refreshes the same line in place.
 */
#include "views/resources/TQuillon_LumioElementDependencyInfo.h"

#include <cmath>

#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/TNorvaneDependencyType.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneTimelineFunctions.h"
#include "views/resources/TQuillon_LumioElement.h"

namespace quillon {

namespace {

// Null when there is no node or its item is of another kind, so callers need just one test.
template <class Item>
Item* DependencyEndItem(const std::shared_ptr<INorvanePTNode>& node) {
  return node ? dynamic_cast<Item*>(node->GetNodeItem().get()) : nullptr;
}

// An index outside the entries, such as a negative one, gives 0, the mark for a date that was not
// found.
TDateTime DependencyEntryDay(TimeLineEntries entries, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < entries.size()
             ? std::floor(entries[static_cast<size_t>(index)].Date)
             : 0;
}

// The day on which the activity's remaining work reaches Hours counted from its end (the last day of
// its work at 0 hours).
TDateTime LastWorkDayOf(TimeLineEntries entries, const INorvaneActItem* act, double hours) {
  if (!act) return 0;
  return DependencyEntryDay(entries,
                            NorvaneTimelineLastIndexWorkReaches(entries, act->GetActId(), static_cast<float>(hours)));
}

// Searches from the front of the planned work: at 0 hours it gives the first day with work of this
// activity.
TDateTime FirstWorkDayOf(TimeLineEntries entries, const INorvaneActItem* act, double hours) {
  if (!act) return 0;
  return DependencyEntryDay(entries,
                            NorvaneTimelineFirstIndexWorkExceeds(entries, act->GetActId(), static_cast<float>(hours)));
}

bool RiskSimulatedOk(const INorvaneDiscRiskItem& risk) { return !risk.GetSimRiskResult(); }

}  // namespace

void TQuillon_LumioElementDependencyInfo::UpdateDates(TimeLineEntries FutureArray, bool IsRandomSim) {
  // Without a dependency the dates of an earlier call stay as they are.
  if (!DepNode) return;
  const auto& dependency = DepNode->GetDependecyItem();
  if (!dependency) return;
  const std::shared_ptr<INorvanePTNode> sourceNode = DepNode->GetSource();
  const std::shared_ptr<INorvanePTNode> targetNode = DepNode->GetTarget();

  // Offsets count hours from the start of the whole activity, so work already done is taken off
  // before the planned work is searched: offset 30 with 12 done looks for 18 hours.
  const double sourceOffset = dependency->GetSourceOffset();
  switch (dependency->GetSourceType()) {
    case DEPENDENCY_ACT_COMPLETE: {
      const auto* act = DependencyEndItem<INorvaneActItem>(sourceNode);
      // Offset 0 means the full completion and must skip the subtraction, or 12 hours done would
      // search for -12. The inner test of act is needed because the argument is evaluated before
      // the helper's own null check.
      SourceDate = sourceOffset == 0 ? LastWorkDayOf(FutureArray, act, 0)
                                     : LastWorkDayOf(FutureArray, act, act ? sourceOffset - act->GetWorkDone() : 0);
      break;
    }
    case DEPENDENCY_ACT_START: {
      const auto* act = DependencyEndItem<INorvaneActItem>(sourceNode);
      SourceDate = FirstWorkDayOf(FutureArray, act, act ? sourceOffset - act->GetWorkDone() : 0);
      break;
    }
    case DEPENDENCY_EXTACT:
      if (const auto* ext = DependencyEndItem<INorvaneExtActivityItem>(sourceNode))
        SourceDate = IsRandomSim ? ext->GetSimReadyDate() : ext->GetDateDone_Exp();
      break;
    case DEPENDENCY_MILESTONE:
      if (const auto* milestone = DependencyEndItem<INorvaneMilestonesItem>(sourceNode))
        SourceDate = IsRandomSim ? milestone->GetDateDone_Sim() : milestone->GetDateDone_Exp();
      break;
    case DEPENDENCY_RISK:
    case DEPENDENCY_RISKRESOLVED:
      if (const auto* risk = DependencyEndItem<INorvaneDiscRiskItem>(sourceNode))
        SourceDate = risk->GetSimResolvedDate();
      break;
    case DEPENDENCY_RISKFAILED:
      if (const auto* risk = DependencyEndItem<INorvaneDiscRiskItem>(sourceNode)) SourceDate = risk->GetSimResultDate();
      break;
    default:
      break;
  }

  const double targetOffset = dependency->GetTargetOffset();
  // Provisional: an activity start below can still clear it.
  TargetHasOffset = targetOffset > 0;
  switch (dependency->GetTargetType()) {
    case DEPENDENCY_ACT_COMPLETE: {
      const auto* act = DependencyEndItem<INorvaneActItem>(targetNode);
      TargetDate = targetOffset == 0 ? LastWorkDayOf(FutureArray, act, 0)
                                     : LastWorkDayOf(FutureArray, act, act ? targetOffset - act->GetWorkDone() : 0);
      break;
    }
    case DEPENDENCY_ACT_START: {
      const auto* act = DependencyEndItem<INorvaneActItem>(targetNode);
      const double done = act ? act->GetWorkDone() : 0;
      // The offset already lies in the past: with offset 10 and 15 hours done, the line goes to
      // the first remaining work day and counts as having no offset. With offset 20 it goes to
      // where the planned work exceeds 5 hours.
      if (targetOffset < done) {
        TargetDate = FirstWorkDayOf(FutureArray, act, 0);
        TargetHasOffset = false;
      } else {
        TargetDate = FirstWorkDayOf(FutureArray, act, targetOffset - done);
      }
      break;
    }
    case DEPENDENCY_EXTACT:
      if (const auto* ext = DependencyEndItem<INorvaneExtActivityItem>(targetNode)) {
        // Outside a random run the day comes from the target row, not the item, so without a row
        // it is 0.
        TargetDate = IsRandomSim ? ext->GetSimStartDate() : Target ? Target->PossibleStartDate + 1 : 0;
      }
      break;
    case DEPENDENCY_MILESTONE:
      if (const auto* milestone = DependencyEndItem<INorvaneMilestonesItem>(targetNode)) {
        TargetDate = IsRandomSim ? milestone->GetDateDone_Sim() : Target ? milestone->GetDateDone_Exp() : 0;
      }
      break;
    case DEPENDENCY_RISK:
    case DEPENDENCY_RISKFAILED:
      if (const auto* risk = DependencyEndItem<INorvaneDiscRiskItem>(targetNode)) {
        // The simulated outcome picks the date, whether or not IsRandomSim is set.
        TargetDate = RiskSimulatedOk(*risk) ? risk->GetSimResolvedDate() : Target ? risk->GetSimResultDate() : 0;
      }
      break;
    case DEPENDENCY_RISKRESOLVED:
      if (const auto* risk = DependencyEndItem<INorvaneDiscRiskItem>(targetNode))
        TargetDate = risk->GetSimResolvedDate();
      break;
    default:
      break;
  }
  // Item dates may carry a time of day; lines join whole days. A date of 0 stays 0, so the mark
  // for not found survives.
  SourceDate = std::floor(SourceDate);
  TargetDate = std::floor(TargetDate);
}

}  // namespace quillon
