#pragma once

// Row interface of a dependency (table Dependencies): a source element and a target element of one
// project (activity, external activity, milestone or discrete risk), each end with the event that
// counts (TNorvaneDependencyType) and an offset in hours of work.
//
// SourceId and TargetId are the ids of the elements; which kind of element they name follows from
// SourceType and TargetType (NorvaneDependencyEndKind): the table stores each id in the id column
// of that kind.
//
// Change marks: every setter, ScenarioId and ReplacesID included, marks the row changed
// (IsUpdated), without comparing with the old value. Rows are changed on the main thread (see
// INorvaneDataItem.h).

#include <cstdint>

#include "core/data/INorvaneDataItem.h"
#include "model/plan/TNorvaneDependencyType.h"

namespace quillon {

class INorvaneDependenciesItem : public INorvaneDataItem {
 public:
  // --- Setters ---
  virtual void SetPrjId(int32_t value) = 0;
  virtual void SetSourceId(int32_t value) = 0;
  // Hours of work in the source's condition.
  virtual void SetSourceOffset(double value) = 0;
  virtual void SetSourceType(TNorvaneDependencyType value) = 0;
  virtual void SetTargetId(int32_t value) = 0;
  // Hours of work in what waits at the target.
  virtual void SetTargetOffset(double value) = 0;
  virtual void SetTargetType(TNorvaneDependencyType value) = 0;
  // The scenario of a scenario row; 0 on the main plan.
  virtual void SetScenarioId(int32_t value) = 0;
  // The main-plan row this row stands for; a main-plan row's (and a scenario-own row's) own id.
  virtual void SetReplacesID(int32_t value) = 0;

  // --- Getters ---
  virtual int32_t GetDependencyId() const = 0;
  virtual int32_t GetPrjId() const = 0;
  virtual int32_t GetScenarioId() const = 0;
  virtual int32_t GetReplacesID() const = 0;
  virtual TNorvaneDependencyType GetSourceType() const = 0;
  virtual int32_t GetSourceId() const = 0;
  virtual TNorvaneDependencyType GetTargetType() const = 0;
  virtual int32_t GetTargetId() const = 0;
  virtual double GetSourceOffset() const = 0;
  virtual double GetTargetOffset() const = 0;
};

}  // namespace quillon
