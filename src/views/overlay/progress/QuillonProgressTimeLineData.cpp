/*
 * Turns stored work rows and status reports into the curves and axis ticks of the progress plot.
 * CalcCumulativeWorkList filters rows to one node and folds them into running sums per day.
 * PrepareEstimateProgress merges reports with risk report dates into finished points or simulation
 * inputs, which RunEstimateProgress completes. For a group, CollectGroupReportProgress has to run
 * first, because the id set it fills decides which rows CalcCumulativeWorkList keeps.
 */
#include "views/overlay/progress/QuillonProgressTimeLineData.h"

#include <algorithm>
#include <cmath>

#include "core/ScenarioMode.h"
#include "model/plan/NorvaneHypoExpDist.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "model/work/TNorvaneFutureData.h"
#include "model/work/TNorvaneReportedData.h"
#include "scheduling/NorvanePRNGenerator.h"

namespace quillon {

// For MaxVal 730 and RefVal 40, steps 40 and 100 would need 19 and 8 ticks, so step 200 wins with
// 800, 600, 400, 200. The floor plus 1 puts the top tick above MaxVal. If even step 10000 needs
// more than five ticks it is used anyway: 60000 gives seven.
std::vector<float> CalcScaleTicks(float MaxVal, float RefVal) {
  if (MaxVal <= 0) return {RefVal};
  const float steps[] = {RefVal, 100, 200, 500, 1000, 2000, 5000, 10000};
  float step = RefVal;
  int64_t n = 1;
  for (float s : steps) {
    if (s <= 0) continue;
    step = s;
    n = static_cast<int64_t>(std::floor(MaxVal / s)) + 1;
    if (n <= 5) break;
  }
  std::vector<float> ticks;
  ticks.reserve(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) ticks.push_back(static_cast<float>(n - i) * step);
  return ticks;
}

// A day's point is written only when a row of a later day arrives, and the last one after the
// loops. With 3 and 2 hours reported on day 1, 4 on day 2, and 5 and 6 scheduled on days 2 and 4,
// the list is {1, 5, 0}, {2, 9, 5}, {4, 9, 11}. Days without rows get no point.
std::vector<TQuillon_ProgressTimeLine_CumulativeWork> BuildCumulativeWorkList(
    const TNorvaneTimeDataReferenceArray& Reported, const TNorvaneTimeDataReferenceArray& Scheduled, TDateTime Now) {
  std::vector<TQuillon_ProgressTimeLine_CumulativeWork> list;
  if (Reported.empty() && Scheduled.empty()) return list;
  TDateTime d = DateOf(Reported.empty() ? Scheduled.front().Date : Reported.front().Date);
  float done = 0;
  float scheduled = 0;
  for (const auto& row : Reported) {
    if (d > Now) break;
    const TDateTime day = DateOf(row.Date);
    if (day != d) list.push_back({d, done, 0});
    d = day;
    done += row.Work;
  }
  for (const auto& row : Scheduled) {
    const TDateTime day = DateOf(row.Date);
    if (day < d) continue;
    if (day != d) list.push_back({d, done, scheduled});
    d = day;
    scheduled += row.Work;
  }
  list.push_back({d, done, scheduled});
  return list;
}

std::vector<TQuillon_ProgressTimeLine_CumulativeWork> CalcCumulativeWorkList(const INorvanePTNode* Node,
                                                                             INorvaneDataStore& DR,
                                                                             const TQuillon_ProgressGroupSet& GroupIndexSet) {
  if (!Node) return {};
  const TNorvanePTNodeType type = Node->GetNodeType();
  if (type != NPTNODE_ACT && type != NPTNODE_ACTGROUP && type != NPTNODE_PROJECT) return {};
  const int32_t id = Node->GetNodeId();
  const auto belongs = [&](const TNorvaneTimeEntryReference& Row) {
    switch (type) {
      case NPTNODE_ACT:
        return Row.ActId == id;
      case NPTNODE_ACTGROUP: {
        const auto act = DR.GetActItem(Row.ActId);
        return act != nullptr && GroupIndexSet.count(act->GetParentId()) > 0;
      }
      default:
        return Row.PrjId == id;
    }
  };
  const auto sub = std::dynamic_pointer_cast<INorvaneProjectsSubItem>(Node->GetNodeItem());
  const int32_t prjId = type == NPTNODE_PROJECT ? id : (sub ? sub->GetPrjId() : 0);
  const TDateTime now = Now();
  TNorvaneTimeDataReferenceArray reported;
  DR.GetReportedData()->GetReferenceArray(prjId, 0, type == NPTNODE_ACT ? id : 0, 0, reported, 0, now, false);
  std::erase_if(reported, [&](const TNorvaneTimeEntryReference& Row) { return !belongs(Row) || Row.Date > now; });
  // BuildCumulativeWorkList compares only neighbouring rows, so unsorted rows would split a day
  // into several points.
  std::stable_sort(reported.begin(), reported.end(), [](const auto& L, const auto& R) { return L.Date < R.Date; });
  TNorvaneTimeDataReferenceArray scheduled;
  DR.GetFutureData()->GetReferenceArray(GetScenarioLevel(), scheduled);
  std::erase_if(scheduled, [&](const TNorvaneTimeEntryReference& Row) { return !belongs(Row); });
  return BuildCumulativeWorkList(reported, scheduled, now);
}

void CollectGroupReportProgress(INorvaneDataStore& DR, INorvanePTNode* Node, std::vector<TNorvaneActReportWorkSum>& EntrySums,
                                TQuillon_ProgressGroupSet& GroupIndexSet) {
  // Marks where this call's entries begin, so that sums the caller already had are neither moved
  // nor sorted.
  const size_t first = EntrySums.size();
  // Depth first through the group and its sub-groups, guarded against a group met twice.
  std::vector<INorvanePTNode*> stack{Node};
  while (!stack.empty()) {
    INorvanePTNode* node = stack.back();
    stack.pop_back();
    // An id already in the set, even one the caller put there, makes the walk skip that group and
    // what lies below it.
    if (!node || node->GetNodeType() != NPTNODE_ACTGROUP || !GroupIndexSet.insert(node->GetNodeId()).second) continue;
    DR.GetActReports()->GetReportProgress(node->GetNodeItem(), &EntrySums);
    if (TNorvanePTNodeList* children = node->Children()) {
      // Pushed in reverse so that the first child is popped first; the order matters because the
      // stable sort keeps it for reports of the same day.
      for (auto it = children->rbegin(); it != children->rend(); ++it) {
        if (*it && (*it)->GetNodeType() == NPTNODE_ACTGROUP) stack.push_back(it->get());
      }
    }
  }
  std::stable_sort(EntrySums.begin() + static_cast<std::ptrdiff_t>(first), EntrySums.end(), [](const auto& L, const auto& R) {
    return DateOf(L.ActReportEntry->GetDate()) < DateOf(R.ActReportEntry->GetDate());
  });
}

TQuillon_ProgressEstimateWork PrepareEstimateProgress(const std::vector<TNorvaneActReportWorkSum>& EntrySums,
                                                      const INorvanePTNode* Node,
                                                      const TNorvaneRiskReportEntryList& RiskList,
                                                      INorvaneDataStore& DR) {
  TQuillon_ProgressEstimateWork work;
  if (!Node) return work;
  if (Node->GetNodeType() == NPTNODE_ACT) {
    for (const auto& sum : EntrySums) {
      const auto& report = sum.ActReportEntry;
      if (!report) continue;
      TNorvaneCalcHistoricTimeDist_Estimate point;
      point.Date = report->GetDate();
      // With 10 hours reported, P1 5 and P2 12, P0 is 15 and P70 is 22.
      point.P0 = static_cast<float>(sum.ReportedWorkSum + report->GetTimeEst_P1());
      point.P70 = point.P0 + static_cast<float>(report->GetTimeEst_P2() - report->GetTimeEst_P1());
      float p10 = 0;
      float p75 = 0;
      NorvaneHypoExpDist_Quantiles(point.P0, point.P70, p10, point.P25, point.P50, p75, point.P90);
      // No percentile may lie below the certain work; with P2 below P1, P70 would come out under
      // P0 and is raised to it.
      point.P25 = std::max(point.P25, point.P0);
      point.P50 = std::max(point.P50, point.P0);
      point.P70 = std::max(point.P70, point.P0);
      point.P90 = std::max(point.P90, point.P0);
      work.Ready.push_back(point);
    }
    return work;
  }
  if (EntrySums.empty()) return work;
  const auto riskDate = [&RiskList](int64_t i) { return DateOf(RiskList[static_cast<size_t>(i)]->GetDate()); };
  TNorvaneCalcHistoricTimeDist_WorkSumSet set;
  int64_t j = static_cast<int64_t>(RiskList.size()) - 1;  // the oldest risk report
  for (size_t i = 0; i < EntrySums.size(); ++i) {
    if (!EntrySums[i].ActReportEntry) continue;
    set.Replace(MakeExtendedWorkSum(EntrySums[i], DR));
    const TDateTime d = DateOf(EntrySums[i].ActReportEntry->GetDate());
    if (i + 1 < EntrySums.size() && EntrySums[i + 1].ActReportEntry &&
        DateOf(EntrySums[i + 1].ActReportEntry->GetDate()) == d) {
      continue;  // one point per date, once all its reports are in
    }
    while (j >= 0 && riskDate(j) <= d) {
      if (!(j > 0 && riskDate(j - 1) == riskDate(j)) && riskDate(j) < d) {
        work.Pending.push_back(MakeEstPointInput(set, RiskList, DR, riskDate(j)));
      }
      --j;
    }
    // Reads the risks for day d too, so a risk report of that day needs no point of its own.
    work.Pending.push_back(MakeEstPointInput(set, RiskList, DR, d));
  }
  // Risk reports newer than the last status report may still change the estimate, each date giving
  // one point with the final set. Of several with the same date, only the one nearest the front of
  // the list gets through.
  for (; j >= 0; --j) {
    if (j > 0 && riskDate(j - 1) == riskDate(j)) continue;
    work.Pending.push_back(MakeEstPointInput(set, RiskList, DR, riskDate(j)));
  }
  return work;
}

std::vector<TNorvaneCalcHistoricTimeDist_Estimate> RunEstimateProgress(const TQuillon_ProgressEstimateWork& Work,
                                                                       TNorvanePRNGenerator& Generator) {
  // PrepareEstimateProgress fills either Ready or Pending, so the date order holds. Each simulated
  // point continues from where the last left the generator, so its value depends on the points
  // before it.
  std::vector<TNorvaneCalcHistoricTimeDist_Estimate> points = Work.Ready;
  for (const auto& input : Work.Pending) points.push_back(CalcEstPoint(input, Generator));
  return points;
}

std::vector<TNorvaneCalcHistoricTimeDist_Estimate> CalcEstimateProgress(
    const std::vector<TNorvaneActReportWorkSum>& EntrySums, const INorvanePTNode* Node,
    const TNorvaneRiskReportEntryList& RiskList, INorvaneDataStore& DR, TNorvanePRNGenerator& Generator) {
  return RunEstimateProgress(PrepareEstimateProgress(EntrySums, Node, RiskList, DR), Generator);
}

}  // namespace quillon
