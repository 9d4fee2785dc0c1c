#pragma once

// One dependency line of a selected resource timeline row: the dependency, the two rows it joins and
// the days it leaves the source and reaches the target, found in the planned work (activities) or in
// the scheduler's results (external activities, milestones, risks).
//
// Owned by the row whose DependencyInfo holds it; Source and Target are rows of the same population
// and outlive the line (lines are freed before rows). Main thread.

#include <memory>

#include "core/DateTime.h"
#include "widgets/timeline/QuillonTimeLine.h"

namespace quillon {

class INorvanePTDependencyNode;
class TQuillon_LumioElement;

class TQuillon_LumioElementDependencyInfo final {
 public:
  std::shared_ptr<INorvanePTDependencyNode> DepNode;
  TQuillon_LumioElement* Source = nullptr;
  TQuillon_LumioElement* Target = nullptr;
  TDateTime SourceDate = 0;  // whole day; 0 when not found
  TDateTime TargetDate = 0;  // whole day; 0 when not found
  bool TargetHasOffset = false;

  // Finds both dates in FutureArray (planned work sorted by date) or the items' results; IsRandomSim
  // takes the simulated dates of one run instead of the expected ones.
  void UpdateDates(TimeLineEntries FutureArray, bool IsRandomSim);
};

}  // namespace quillon
