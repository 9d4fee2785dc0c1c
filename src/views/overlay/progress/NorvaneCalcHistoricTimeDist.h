#pragma once

// What the estimate of the total work of a set of activities (a project or an activity group) was
// on a past date: for each activity its latest status report up to that date with the work reported
// on it until then, the state of the discrete risks on that date and the group covariations, run
// through a Monte-Carlo simulation of 10000 samples of the total work. The progress timeline asks
// for one point per report date to draw how the estimate developed.
//
// Two steps, so that the simulation runs off the main thread: MakeEstPointInput reads the registry
// and the risk reports' snapshots (main thread) into a plain TNorvaneCalcHistoricTimeDist_Input;
// CalcEstPoint simulates it with a generator the caller owns (any thread, no shared state, no
// allocation but its own sample arrays). A given seed gives the same point on any thread.
//
// Nested risks: a risk that depends on the failure of a parent risk can only strike in a sample in
// which every risk up its chain of parents struck too; the chain is followed at most as many steps as
// there are risks, so a loop of parents cannot hang the simulation.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "model/reports/INorvaneActReportEntry.h"
#include "model/reports/INorvaneRiskReportEntry.h"

namespace quillon {

class INorvaneDataStore;
class INorvaneModelStore;
class TNorvanePRNGenerator;

// The samples of one point.
inline constexpr int32_t kNorvaneCalcHistoricTimeDist_Samples = 10000;

// One point: total work in hours. P0 is certain (work done plus the minimum of what remains);
// P25 to P90 are percentiles of the simulated total.
struct TNorvaneCalcHistoricTimeDist_Estimate {
  TDateTime Date = 0;
  float P0 = 0;
  float P25 = 0;
  float P50 = 0;
  float P70 = 0;
  float P90 = 0;
};

struct TNorvaneCalcHistoricTimeDist_ExtendedActReportWorkSum {
  TNorvaneActReportWorkSum ActReportWorkSum;
  int32_t ParentId = 0;  // the activity's group; 0 when it has none or is unknown
};

// One entry per activity (its latest report so far), in the order the entries were last replaced.
class TNorvaneCalcHistoricTimeDist_WorkSumSet {
 public:
  // Replaces the entry of the same activity (removes it, then appends Entry).
  void Replace(TNorvaneCalcHistoricTimeDist_ExtendedActReportWorkSum Entry);
  const std::vector<TNorvaneCalcHistoricTimeDist_ExtendedActReportWorkSum>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }

 private:
  std::vector<TNorvaneCalcHistoricTimeDist_ExtendedActReportWorkSum> entries_;
};

// The simulation's input, read on the main thread; plain values only.
struct TNorvaneCalcHistoricTimeDist_Input {
  struct TRisk {
    float Probability = 0;  // 0 to 1
    int32_t ParentDR = -1;  // index of the parent risk, -1 for none
  };
  struct TAct {
    int32_t DRIdx = -1;   // index into Risks, -1 for none
    int32_t GrpIdx = -1;  // index into GroupCov, -1 for none
    float Min = 0;        // hours certain
    float My = 0;         // mean of the exponential part
    float Work = 0;       // hours reported
  };
  TDateTime Date = 0;
  std::vector<TRisk> Risks;
  std::vector<float> GroupCov;
  std::vector<TAct> Acts;
};

// The work sum with the activity's group (the registry's row); ParentId 0 for an unknown activity.
TNorvaneCalcHistoricTimeDist_ExtendedActReportWorkSum MakeExtendedWorkSum(const TNorvaneActReportWorkSum& WorkSum,
                                                                           const INorvaneModelStore& DR);

// Main thread. RiskList: the project's risk status reports, newest first.
TNorvaneCalcHistoricTimeDist_Input MakeEstPointInput(const TNorvaneCalcHistoricTimeDist_WorkSumSet& Set,
                                                     const TNorvaneRiskReportEntryList& RiskList,
                                                     INorvaneDataStore& DR, TDateTime Date);

// Any thread. Draws from Generator only; logs one line at verbose level. An empty input gives 0s.
TNorvaneCalcHistoricTimeDist_Estimate CalcEstPoint(const TNorvaneCalcHistoricTimeDist_Input& Input,
                                                   TNorvanePRNGenerator& Generator);

// Both steps on the calling thread (main thread).
TNorvaneCalcHistoricTimeDist_Estimate CalcEstPoint(const TNorvaneCalcHistoricTimeDist_WorkSumSet& Set,
                                                   const TNorvaneRiskReportEntryList& RiskList, INorvaneDataStore& DR,
                                                   TDateTime Date, TNorvanePRNGenerator& Generator);

}  // namespace quillon
