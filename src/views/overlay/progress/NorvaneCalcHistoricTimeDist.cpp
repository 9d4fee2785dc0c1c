/*
 * Estimates what the total work of a set of activities looked like on a given date. Report sums
 * are folded into a set with one entry per activity, MakeEstPointInput resolves that set and the
 * risk reports into plain vectors linked by index, and CalcEstPoint adds up simulated totals and
 * reads percentiles from the sorted result. Random numbers are consumed in a fixed order, first
 * risks, then groups, then activities, so reordering those loops changes the result for a given
 * seed.
 */
#include "views/overlay/progress/NorvaneCalcHistoricTimeDist.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/FormatSettings.h"
#include "core/LogPrint.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/NorvaneHypoExpDist.h"
#include "model/plan/TNorvaneActStatus.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/TNorvaneRiskReports.h"
#include "scheduling/NorvaneHypoExpDistRandom.h"
#include "scheduling/NorvanePRNGenerator.h"

namespace quillon {

namespace {

// A uniform number in [0, 1): the generator's upper 32 bits over 2^32, so 1 - U is never 0.
double HistoricUniform(TNorvanePRNGenerator& Generator) {
  return static_cast<double>(Generator.NextRandomInt() >> 32) * 0x1p-32;
}

std::string HistoricNumber(float Value) { return FormatFloat(Value, 2); }

}  // namespace

// The id is read before Entry is moved from. Entries without a report share id 0, so a later one
// displaces an earlier one. The new entry goes to the end, which also moves its turn in the
// simulation's draws.
void TNorvaneCalcHistoricTimeDist_WorkSumSet::Replace(TNorvaneCalcHistoricTimeDist_ExtendedActReportWorkSum Entry) {
  const int32_t actId = Entry.ActReportWorkSum.ActReportEntry ? Entry.ActReportWorkSum.ActReportEntry->GetActId() : 0;
  std::erase_if(entries_, [actId](const auto& E) {
    return (E.ActReportWorkSum.ActReportEntry ? E.ActReportWorkSum.ActReportEntry->GetActId() : 0) == actId;
  });
  entries_.push_back(std::move(Entry));
}

TNorvaneCalcHistoricTimeDist_ExtendedActReportWorkSum MakeExtendedWorkSum(const TNorvaneActReportWorkSum& WorkSum,
                                                                           const INorvaneModelStore& DR) {
  TNorvaneCalcHistoricTimeDist_ExtendedActReportWorkSum extended;
  extended.ActReportWorkSum = WorkSum;
  if (WorkSum.ActReportEntry) {
    if (const auto act = DR.GetActItem(WorkSum.ActReportEntry->GetActId())) extended.ParentId = act->GetParentId();
  }
  return extended;
}

TNorvaneCalcHistoricTimeDist_Input MakeEstPointInput(const TNorvaneCalcHistoricTimeDist_WorkSumSet& Set,
                                                     const TNorvaneRiskReportEntryList& RiskList,
                                                     INorvaneDataStore& DR, TDateTime Date) {
  TNorvaneCalcHistoricTimeDist_Input input;
  input.Date = Date;
  // The risks as they stood on the date.
  std::shared_ptr<TNorvaneActRiskDict> actRisks;
  std::shared_ptr<TNorvaneRiskInfoDict> riskInfo;
  // Without a store both dictionaries stay null, and the input then has no risks and no activity
  // linked to one.
  if (auto store = DR.GetRiskReports()) store->GetDictionariesForDate(&RiskList, Date, actRisks, riskInfo);
  std::map<int32_t, int32_t> riskIndex;
  if (riskInfo) {
    // First pass: give each risk its index and turn percent into a fraction, 25 becoming 0.25.
    // Parents are linked later because a child may be visited before its parent.
    for (const auto& [id, info] : *riskInfo) {
      riskIndex[id] = static_cast<int32_t>(input.Risks.size());
      input.Risks.push_back({info.RiskProbability * 0.01F, -1});
    }
    size_t i = 0;
    // Second pass over the unchanged dictionary, so i follows the same order as the indices handed
    // out above. A parent id that is not in the dictionary becomes -1.
    for (const auto& [id, info] : *riskInfo) {
      const auto parent = riskIndex.find(info.ParentRiskId);
      input.Risks[i++].ParentDR = parent == riskIndex.end() ? -1 : parent->second;
    }
  }
  // The groups met, in the order of the set.
  std::map<int32_t, int32_t> groupIndex;
  for (const auto& entry : Set.Entries()) {
    if (entry.ParentId < 1 || groupIndex.count(entry.ParentId)) continue;
    if (const auto group = DR.GetActGroupsItem(entry.ParentId)) {
      groupIndex[entry.ParentId] = static_cast<int32_t>(input.GroupCov.size());
      input.GroupCov.push_back(static_cast<float>(group->GetCovariation()));
    }
  }
  for (const auto& entry : Set.Entries()) {
    const auto& report = entry.ActReportWorkSum.ActReportEntry;
    if (!report) continue;
    TNorvaneCalcHistoricTimeDist_Input::TAct act;
    const auto group = groupIndex.find(entry.ParentId);
    act.GrpIdx = group == groupIndex.end() ? -1 : group->second;
    if (actRisks) {
      const auto risk = actRisks->find(report->GetActId());
      if (risk != actRisks->end()) {
        const auto index = riskIndex.find(risk->second);
        if (index != riskIndex.end()) act.DRIdx = index->second;
      }
    }
    const auto work = static_cast<float>(entry.ActReportWorkSum.ReportedWorkSum);
    const auto state = static_cast<TNorvaneActStatus>(report->GetNewState());
    // These states still have work ahead: with 12 hours reported and a P1 of 8, Min is 20, and My
    // spreads the rest. In any other state the total is settled at the reported hours.
    if (state == ACTSTATUS_NORMAL || state == ACTSTATUS_COMPLEBUTRISK || state == ACTSTATUS_ONGOING) {
      act.Min = work + static_cast<float>(report->GetTimeEst_P1());
      act.My = NorvaneHypoExpDist_ExcessFromP70(static_cast<float>(report->GetTimeEst_P1()),
                                                static_cast<float>(report->GetTimeEst_P2()));
    } else {
      act.Min = work;
      act.My = 0;
    }
    act.Work = work;
    input.Acts.push_back(act);
  }
  return input;
}

TNorvaneCalcHistoricTimeDist_Estimate CalcEstPoint(const TNorvaneCalcHistoricTimeDist_Input& Input,
                                                   TNorvanePRNGenerator& Generator) {
  constexpr int32_t N = kNorvaneCalcHistoricTimeDist_Samples;
  TNorvaneCalcHistoricTimeDist_Estimate estimate;
  estimate.Date = Input.Date;
  if (Input.Acts.empty()) return estimate;

  // Risks: flag true where the risk did not strike in the sample; then each risk also stays away
  // where one of its parents did not strike.
  std::vector<std::vector<uint8_t>> own(Input.Risks.size(), std::vector<uint8_t>(N));
  for (size_t r = 0; r < Input.Risks.size(); ++r) {
    // A probability of 0.3 leaves the flag true in about 70 % of samples; with 1 the risk strikes
    // in each, since the draw stays below 1.
    for (int32_t k = 0; k < N; ++k) own[r][static_cast<size_t>(k)] = HistoricUniform(Generator) > Input.Risks[r].Probability;
  }
  // Parents are read from own and never from flags, so the outcome does not depend on the order of
  // the risks. For a chain 2 to 1 to 0, flags[2] becomes own[2] | own[1] | own[0].
  std::vector<std::vector<uint8_t>> flags = own;
  for (size_t r = 0; r < Input.Risks.size(); ++r) {
    int32_t parent = Input.Risks[r].ParentDR;
    for (size_t step = 0; parent >= 0 && static_cast<size_t>(parent) < own.size() && step < own.size(); ++step) {
      // A loop of parents can lead back to the risk itself, whose own flags are already in the
      // copy.
      if (static_cast<size_t>(parent) != r) {
        for (size_t k = 0; k < static_cast<size_t>(N); ++k) flags[r][k] = flags[r][k] | own[static_cast<size_t>(parent)][k];
      }
      parent = Input.Risks[static_cast<size_t>(parent)].ParentDR;
    }
  }
  // Groups: one shared number per sample.
  std::vector<std::vector<double>> shared(Input.GroupCov.size(), std::vector<double>(N));
  for (auto& numbers : shared) {
    for (double& u : numbers) u = HistoricUniform(Generator);
  }
  // Activities, summed into the samples' totals.
  std::vector<float> totals(N, 0.0F);
  for (const auto& act : Input.Acts) {
    const bool risky = act.DRIdx >= 0 && static_cast<size_t>(act.DRIdx) < flags.size();
    const bool grouped = act.GrpIdx >= 0 && static_cast<size_t>(act.GrpIdx) < shared.size();
    // P0 counts only the reported hours of an activity tied to a risk, since samples in which the
    // risk stays away add no more than that.
    estimate.P0 += risky ? act.Work : act.Min;
    for (size_t k = 0; k < static_cast<size_t>(N); ++k) {
      float value;
      // Index k stands for the same sample in flags, shared and totals. A sample whose risk stayed
      // away adds only the reported hours and uses no random number.
      if (risky && flags[static_cast<size_t>(act.DRIdx)][k]) {
        value = act.Work;
      } else if (grouped && HistoricUniform(Generator) < Input.GroupCov[static_cast<size_t>(act.GrpIdx)]) {
        // The correlated draw: the group's number with probability Cov, an own number otherwise.
        const float cov = Input.GroupCov[static_cast<size_t>(act.GrpIdx)];
        const double u = HistoricUniform(Generator) < cov ? shared[static_cast<size_t>(act.GrpIdx)][k]
                                                          : HistoricUniform(Generator);
        value = NorvaneHypoExpDist_AtUniform(act.Min, act.My, u);
      } else {
        value = NorvaneHypoExpDist_AtUniform(act.Min, act.My, HistoricUniform(Generator));
      }
      totals[k] += value;
    }
  }
  // Sorting breaks the link between k and a sample, so it must follow the last activity.
  std::sort(totals.begin(), totals.end());
  // The indices are written for 10000 samples: 2500 of 10000 is the 25 % point. A different sample
  // count needs different indices.
  estimate.P25 = totals[2500];
  estimate.P50 = totals[5000];
  estimate.P70 = totals[7000];
  estimate.P90 = totals[9000];
  LogPrint("CalcEstPoint " + FormatDate(Input.Date) + " P0=" + HistoricNumber(estimate.P0) +
               " P50=" + HistoricNumber(estimate.P50) + " P70=" + HistoricNumber(estimate.P70) +
               " P90=" + HistoricNumber(estimate.P90),
           LogPrintLevel_Verbose);
  return estimate;
}

TNorvaneCalcHistoricTimeDist_Estimate CalcEstPoint(const TNorvaneCalcHistoricTimeDist_WorkSumSet& Set,
                                                   const TNorvaneRiskReportEntryList& RiskList, INorvaneDataStore& DR,
                                                   TDateTime Date, TNorvanePRNGenerator& Generator) {
  return CalcEstPoint(MakeEstPointInput(Set, RiskList, DR, Date), Generator);
}

}  // namespace quillon
