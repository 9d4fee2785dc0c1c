#pragma once

// The items of the three schedule analyses (criticality, bottleneck, key person) and the work-type
// sums of the key-person analysis. Plain records: the analysis functions create them in the
// result store's item lists, the background runs fill the result fields, the views read them.
//
// Units: work in hours, results in work days of 8 hours (32-bit floats).
//
// Threads. Every field is written and read on the main thread: the background runs compute on their
// own copies and queue the values to the main thread, which stores them just before it delivers the
// item's progress notice. A view therefore always reads whole values, never a half-written one.

#include <cstdint>
#include <memory>
#include <vector>

namespace quillon {

class INorvanePTNode;
class INorvanePTActNode;
class INorvanePersonsItem;
class INorvaneWorkTypeItem;

// One activity or external activity whose extra work is tested against a priority point.
class TNorvaneAnalysis_CriticalityItem final {
 public:
  // An activity (NPTNODE_ACT) or external-activity (NPTNODE_EXTACT) node.
  std::shared_ptr<INorvanePTNode> Node;
  // Hours added to the item's drawn work in every test iteration.
  float DeltaTime = 0;
  // Mean work-day count at which the priority point is reached with the delay; 0 until computed.
  float CriticalityResult = 0;
  // Share of the added day that reaches the priority point, in [0, 1].
  float CriticalityScore = 0;
  // Test iterations in which the priority point failed (counted as reached at the horizon).
  int32_t FailedPasses = 0;
};

// One open activity tested with the imaginary person doing it.
class TNorvaneAnalysis_BottleneckItem final {
 public:
  std::shared_ptr<INorvanePTActNode> Node;
  // The activity's expected remaining work, hours.
  float ScheduledWork = 0;
  // Change of the priority point's mean in work days; negative when it is reached earlier.
  float BottleneckResultDays = 0;
  // The score: work days gained per work day of the activity's remaining work.
  float BottleneckResultRatio = 0;
  bool ResultCalculated = false;
  // Test iterations in which the priority point failed (counted as reached at the horizon).
  int32_t FailedPasses = 0;
};

// Five percentiles and the mean of a sum drawn once per iteration.
struct TNorvaneAnalysis_SumStatistics {
  float P10 = 0;
  float P25 = 0;
  float P50 = 0;
  float P75 = 0;
  float P90 = 0;
  float Exp = 0;
};

// One developer tested with 10 % more capacity, with the distribution of the work given to them.
class TNorvaneAnalysis_KeyPersonItem final {
 public:
  std::shared_ptr<INorvanePersonsItem> Person;
  float KeyPersonResultDays = 0;
  // Relative change of the priority point's mean (negative when earlier).
  float KeyPersonResultRatio = 0;
  bool ResultCalculated = false;
  // Test iterations in which the priority point failed (counted as reached at the horizon).
  int32_t FailedPasses = 0;
  // Per reference iteration: the person's drawn remaining work in the analysed project, hours.
  std::vector<float> ProjectSums;
  float PrjP10 = 0;
  float PrjP25 = 0;
  float PrjP50 = 0;
  float PrjP75 = 0;
  float PrjP90 = 0;
  float PrjExp = 0;
  // Per reference iteration: the person's drawn remaining work in all projects, hours.
  std::vector<float> TotalSums;
  float TotP10 = 0;
  float TotP25 = 0;
  float TotP50 = 0;
  float TotP75 = 0;
  float TotP90 = 0;
  float TotExp = 0;
};

// The same sums as a key-person item, over the activities of one work type.
class TNorvaneAnalysisScheduler_WorkTypeAnalysisItem final {
 public:
  std::shared_ptr<INorvaneWorkTypeItem> WorkType;
  int32_t WorkTypeId = 0;
  std::vector<float> ProjectSums;
  float PrjP10 = 0;
  float PrjP25 = 0;
  float PrjP50 = 0;
  float PrjP75 = 0;
  float PrjP90 = 0;
  float PrjExp = 0;
  std::vector<float> TotalSums;
  float TotP10 = 0;
  float TotP25 = 0;
  float TotP50 = 0;
  float TotP75 = 0;
  float TotP90 = 0;
  float TotExp = 0;
};

using TNorvaneAnalysis_CriticalityItemList = std::vector<std::shared_ptr<TNorvaneAnalysis_CriticalityItem>>;
using TNorvaneAnalysis_BottleneckItemList = std::vector<std::shared_ptr<TNorvaneAnalysis_BottleneckItem>>;
using TNorvaneAnalysis_KeyPersonItemList = std::vector<std::shared_ptr<TNorvaneAnalysis_KeyPersonItem>>;
using TNorvaneAnalysisScheduler_WorkTypeAnalysisItemList =
    std::vector<std::shared_ptr<TNorvaneAnalysisScheduler_WorkTypeAnalysisItem>>;

}  // namespace quillon
