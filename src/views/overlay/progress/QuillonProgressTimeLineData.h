#pragma once

// The data behind the progress timeline plot (TQuillon_ProgressTimeLinePlot): the cumulative
// reported and scheduled work of a project, group or activity day by day, the estimate of the total
// work over time (from the activity status reports and, for groups and projects, the historic time
// distribution), and the ticks of the value axis.
//
// The readers (CollectGroupReportProgress, CalcCumulativeWorkList, PrepareEstimateProgress) read
// the registry's stores on the main thread; the Monte-Carlo of the group and project estimates runs
// in RunEstimateProgress on any thread from the plain inputs PrepareEstimateProgress made.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/DateTime.h"
#include "model/reports/INorvaneActReportEntry.h"
#include "model/reports/INorvaneRiskReportEntry.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "views/overlay/progress/NorvaneCalcHistoricTimeDist.h"

namespace quillon {

class INorvaneDataStore;
class INorvanePTNode;
class TNorvanePRNGenerator;

// One day of the plot: hours summed from the first day up to and including Date.
struct TQuillon_ProgressTimeLine_CumulativeWork {
  TDateTime Date = 0;
  float WorkDone = 0;
  float WorkScheduled = 0;
};

using TQuillon_ProgressGroupSet = std::set<int32_t>;

// The value axis: steps RefVal, 100, 200, 500, 1000, 2000, 5000, 10000 hours; the first step with
// at most five ticks; ticks from the top, (n - i) x step, no 0 tick. MaxVal 0 gives { RefVal }.
std::vector<float> CalcScaleTicks(float MaxVal, float RefVal);

// The cumulative list from the reported rows (committed, up to Now, sorted by date) and the
// scheduled rows (sorted by date), both already filtered to the node. Scheduled rows before the last
// reported day are not counted. Pure.
std::vector<TQuillon_ProgressTimeLine_CumulativeWork> BuildCumulativeWorkList(
    const TNorvaneTimeDataReferenceArray& Reported, const TNorvaneTimeDataReferenceArray& Scheduled, TDateTime Now);

// Reads and filters the rows of an activity, group (GroupIndexSet: the group and its sub-groups)
// or project node and builds the list; empty for other nodes. Main thread.
std::vector<TQuillon_ProgressTimeLine_CumulativeWork> CalcCumulativeWorkList(const INorvanePTNode* Node,
                                                                             INorvaneDataStore& DR,
                                                                             const TQuillon_ProgressGroupSet& GroupIndexSet);

// Appends the report work sums of the group node and its sub-groups (depth first) to EntrySums,
// sorted by report date (stable), and adds the groups' ids to GroupIndexSet. Main thread.
void CollectGroupReportProgress(INorvaneDataStore& DR, INorvanePTNode* Node, std::vector<TNorvaneActReportWorkSum>& EntrySums,
                                TQuillon_ProgressGroupSet& GroupIndexSet);

// The estimate points of a node before the simulation: an activity's points are ready at once; a
// group's or project's points wait for their simulation, one input per point, in date order.
struct TQuillon_ProgressEstimateWork {
  std::vector<TNorvaneCalcHistoricTimeDist_Estimate> Ready;
  std::vector<TNorvaneCalcHistoricTimeDist_Input> Pending;
};

// Main thread. EntrySums in ascending report date; RiskList newest first.
TQuillon_ProgressEstimateWork PrepareEstimateProgress(const std::vector<TNorvaneActReportWorkSum>& EntrySums,
                                                      const INorvanePTNode* Node,
                                                      const TNorvaneRiskReportEntryList& RiskList,
                                                      INorvaneDataStore& DR);
// Any thread: the ready points, or the simulated ones.
std::vector<TNorvaneCalcHistoricTimeDist_Estimate> RunEstimateProgress(const TQuillon_ProgressEstimateWork& Work,
                                                                       TNorvanePRNGenerator& Generator);
// Both on the calling thread.
std::vector<TNorvaneCalcHistoricTimeDist_Estimate> CalcEstimateProgress(
    const std::vector<TNorvaneActReportWorkSum>& EntrySums, const INorvanePTNode* Node,
    const TNorvaneRiskReportEntryList& RiskList, INorvaneDataStore& DR, TNorvanePRNGenerator& Generator);

}  // namespace quillon
