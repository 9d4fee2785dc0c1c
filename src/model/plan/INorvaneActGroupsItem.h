#pragma once

// Row interface of an activity group (table ActGroups): a named, coloured container inside one
// project that gathers activities, milestones, discrete risks, external activities and further
// groups. SetPrjId and SetParentId are those of INorvaneProjectsSubItem; ParentId 0 means directly
// under the project.
//
// Marking: the setters of stored columns (Billable, Colour, Covariation, Description, GrpName,
// ParentId, Prefix, PrjId) store the value and then call MarkUpdated, which marks the row changed.
// SetScenarioId, SetReplacesId and the setters of the scheduler's results store without marking.
// Rows are changed on the main thread (INorvaneDataItem.h).

#include <cstdint>
#include <string>

#include "core/data/INorvaneDataItem.h"
#include "model/plan/TNorvaneModelInterfaceDistArray.h"

namespace quillon {

class INorvaneActGroupsItem : public INorvaneProjectsSubItem {
 public:
  virtual void SetBillable(bool value) = 0;
  // An ARGB colour in the low 32 bits (stored as bigint).
  virtual void SetColour(int64_t value) = 0;
  virtual void SetCovariation(double value) = 0;
  virtual void SetDescription(const std::string& value) = 0;
  virtual void SetGrpName(const std::string& value) = 0;
  virtual void SetPrefix(const std::string& value) = 0;
  // Marks the row changed (SetIsUpdated(true)).
  virtual void MarkUpdated() = 0;

  virtual int32_t GetActGrpId() const = 0;
  virtual std::string GetGrpName() const = 0;
  virtual std::string GetDescription() const = 0;
  virtual std::string GetPrefix() const = 0;
  virtual int64_t GetColour() const = 0;
  virtual double GetCovariation() const = 0;
  virtual bool GetBillable() const = 0;
  virtual int32_t GetReplacesId() const = 0;
  virtual int32_t GetScenarioId() const = 0;

  // 0 on the main plan.
  virtual void SetScenarioId(int32_t value) = 0;
  virtual void SetReplacesId(int32_t value) = 0;
  // Results of the scheduler and the time-distribution calculation; not stored.
  virtual void SetSchedulerError(float value) = 0;
  virtual float GetSchedulerError() const = 0;
  virtual TNorvaneModelInterfaceDistArray GetTimeLeftDist() const = 0;
  virtual void SetTimeLeftDist(const TNorvaneModelInterfaceDistArray& value) = 0;
  virtual void SetExpectedCostLeft(float value) = 0;
  virtual float GetExpectedCostLeft() const = 0;
};

}  // namespace quillon
