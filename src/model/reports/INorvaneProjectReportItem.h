/*
 * Declares a pure contract for one project report row: a setter and a getter for each figure, with
 * no state or logic of its own. It extends INorvaneDataItem, so code that handles rows in general
 * can hold a report through that base while report code reaches the typed figures here. Ids,
 * counts and states travel as int32_t, amounts as float and moments as TDateTime. The setters
 * return nothing, so a caller is not told of a refused value that way. The plain and the numbered
 * estimates are separate values that the interface does not tie together.
 */
#pragma once

// A project report: a dated snapshot of one project's status, work, cost and risk figures. Every
// setter marks the row changed.

#include <cstdint>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"

namespace quillon {

class INorvaneProjectReportItem : public INorvaneDataItem {
 public:
  virtual void SetAdministrator(int32_t value) = 0;
  // Pass 0 for a report made without a person; that is what GetByPersonId stands for then.
  virtual void SetByPersonId(int32_t value) = 0;
  virtual void SetEditPersonId(int32_t value) = 0;
  virtual void SetEditTimestamp(TDateTime value) = 0;
  // Single precision holds about seven significant digits: an amount of 16777217 arrives here as
  // 16777216. Narrow a computed double to float before comparing it with a stored figure.
  virtual void SetEstimatedCost(float value) = 0;
  virtual void SetEstimatedCost10(float value) = 0;
  virtual void SetEstimatedCost25(float value) = 0;
  virtual void SetEstimatedCost50(float value) = 0;
  virtual void SetEstimatedCost75(float value) = 0;
  virtual void SetEstimatedCost90(float value) = 0;
  virtual void SetEstimatedTotal(float value) = 0;
  virtual void SetEstimatedTotal10(float value) = 0;
  virtual void SetEstimatedTotal25(float value) = 0;
  virtual void SetEstimatedTotal50(float value) = 0;
  virtual void SetEstimatedTotal75(float value) = 0;
  virtual void SetEstimatedTotal90(float value) = 0;
  virtual void SetNrOfActivities(int32_t value) = 0;
  virtual void SetNrOfCompletedActivities(int32_t value) = 0;
  virtual void SetNrOfRunningActivities(int32_t value) = 0;
  virtual void SetNrOfScheduledActivities(int32_t value) = 0;
  virtual void SetNrOfUnresolvedRisks(int32_t value) = 0;
  // Overriders must use this name as it stands: a pure virtual without a matching override leaves
  // the implementing class abstract.
  virtual void SetNroOfCompletedButActivities(int32_t value) = 0;
  virtual void SetPriority(int32_t value) = 0;
  virtual void SetPriorityLow(int32_t value) = 0;
  virtual void SetPrjRepId(int32_t value) = 0;
  virtual void SetPrjStatus(int32_t value) = 0;
  // The day the report describes, kept apart from the time set by SetEditTimestamp: a report for
  // Monday may be saved on Wednesday.
  virtual void SetReportDate(TDateTime value) = 0;
  virtual void SetReportedCost(float value) = 0;
  virtual void SetReportedWork(float value) = 0;
  virtual void SetRiskExpectancy(float value) = 0;
  virtual void SetScheduled(float value) = 0;
  virtual int32_t GetAdministrator() const = 0;
  // 0 when the report was made without a person.
  virtual int32_t GetByPersonId() const = 0;
  virtual int32_t GetEditPersonId() const = 0;
  // When the row was last saved (the database's clock).
  virtual TDateTime GetEditTimestamp() const = 0;
  virtual float GetEstimatedCost() const = 0;
  virtual float GetEstimatedCost10() const = 0;
  virtual float GetEstimatedCost25() const = 0;
  virtual float GetEstimatedCost50() const = 0;
  virtual float GetEstimatedCost75() const = 0;
  virtual float GetEstimatedCost90() const = 0;
  virtual float GetEstimatedTotal() const = 0;
  virtual float GetEstimatedTotal10() const = 0;
  virtual float GetEstimatedTotal25() const = 0;
  virtual float GetEstimatedTotal50() const = 0;
  virtual float GetEstimatedTotal75() const = 0;
  virtual float GetEstimatedTotal90() const = 0;
  virtual int32_t GetNrOfActivities() const = 0;
  virtual int32_t GetNrOfCompletedActivities() const = 0;
  virtual int32_t GetNrOfRunningActivities() const = 0;
  virtual int32_t GetNrOfScheduledActivities() const = 0;
  virtual int32_t GetNrOfUnresolvedRisks() const = 0;
  virtual int32_t GetNroOfCompletedButActivities() const = 0;
  virtual int32_t GetPriority() const = 0;
  virtual int32_t GetPriorityLow() const = 0;
  virtual int32_t GetPrjId() const = 0;
  virtual int32_t GetPrjRepId() const = 0;
  // A TNorvaneProjectStatus value.
  virtual int32_t GetPrjStatus() const = 0;
  // The date the report is for.
  virtual TDateTime GetReportDate() const = 0;
  virtual float GetReportedCost() const = 0;
  // Hours.
  virtual float GetReportedWork() const = 0;
  virtual float GetRiskExpectancy() const = 0;
  virtual float GetScheduled() const = 0;
  virtual void SetPrjId(int32_t value) = 0;
};

}  // namespace quillon
