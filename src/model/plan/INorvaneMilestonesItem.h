#pragma once

// Row interface of a milestone (table Milestones): a point in a project's plan that is reached when
// the work leading to it is done. A milestone may be a priority point (the scheduler serves priority
// points in their Priority order, 1 first), a tollgate (approved by the person TollAuthority), a
// start point, and may carry a deadline. The scheduler fills the calculated values (expected and
// quantile dates, deadline probability, Scheduled); the project tree model decides MilestoneReached.
//
// Change marks: the data setters (Deadline, DeadlineDate, Description, MilestoneName, ParentId,
// Priopoint, PrjId, Schedule, Startpoint, TempId, TollAuthority, Tollgate, TollgatePassed) mark the
// row changed and its data changed; SetPositionX and SetPositionY mark it changed and its position
// changed; no setter compares with the old value. Every other setter (the calculated values,
// Priority, ScenarioId, ReplacesId and the memory-only values) only stores: Priority and the
// calculated values reach the table through UpdatePrioSQL and UpdateCalculatedSQL, or together with
// a row changed for another reason.
//
// Dates are date-time values in days (TDateTime); 0 is "no date". Rows are changed on the main
// thread (see INorvaneDataItem.h).

#include <cstdint>
#include <string>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"

namespace quillon {

class INorvaneMilestonesItem : public INorvaneProjectsSubItem, public INorvanePositionedDataItem {
 public:
  // --- Setters ---
  // Calculated: expected date and quantile dates on which the milestone is reached.
  virtual void SetDateDone_Exp(TDateTime value) = 0;
  virtual void SetDateDone_P10(TDateTime value) = 0;
  virtual void SetDateDone_P25(TDateTime value) = 0;
  virtual void SetDateDone_P50(TDateTime value) = 0;
  virtual void SetDateDone_P75(TDateTime value) = 0;
  virtual void SetDateDone_P90(TDateTime value) = 0;
  // Memory only: the scheduled date the description card shows while Scheduled is set.
  virtual void SetDateDone_Sim(TDateTime value) = 0;
  virtual void SetDeadline(bool value) = 0;
  // A whole day.
  virtual void SetDeadlineDate(TDateTime value) = 0;
  virtual void SetDescription(const std::string& value) = 0;
  // Stored in column MilstoneName.
  virtual void SetMilestoneName(const std::string& value) = 0;
  virtual void SetMilestoneReached(bool value) = 0;
  virtual void SetScheduled(bool value) = 0;
  virtual void SetPositionX(double value) = 0;
  virtual void SetPositionY(double value) = 0;
  virtual void SetPriopoint(bool value) = 0;
  // Place in the priority order, 1 first; renumbered by the scheduler.
  virtual void SetPriority(int32_t value) = 0;
  virtual void SetSchedule(bool value) = 0;
  virtual void SetStartpoint(bool value) = 0;
  // An optional reference to a scenario row, read and written back unchanged; 0 = none.
  virtual void SetTempId(int32_t value) = 0;
  // The person who approves the tollgate; 0 = none. Stored only while Tollgate is set.
  virtual void SetTollAuthority(int32_t value) = 0;
  // Probability (0 to 1) of reaching the milestone on or before DeadlineDate.
  virtual void SetDeadlineProbability(float value) = 0;
  virtual void SetTollgate(bool value) = 0;
  virtual void SetTollgatePassed(bool value) = 0;
  // Memory only, for the scheduling code.
  virtual void SetIsConnectedToBeScheduled(bool value) = 0;
  // The main-plan row this row stands for (scenario copies); a main-plan row's own id.
  virtual void SetReplacesId(int32_t value) = 0;
  // The scenario of a scenario row; 0 on the main plan.
  virtual void SetScenarioId(int32_t value) = 0;

  // --- Getters ---
  virtual int32_t GetMilestoneId() const = 0;
  virtual int32_t GetTempId() const = 0;
  virtual std::string GetMilestoneName() const = 0;
  virtual std::string GetDescription() const = 0;
  virtual bool GetPriopoint() const = 0;
  virtual bool GetTollgate() const = 0;
  virtual bool GetStartpoint() const = 0;
  virtual bool GetDeadline() const = 0;
  virtual bool GetSchedule() const = 0;
  virtual int32_t GetPriority() const = 0;
  virtual TDateTime GetDeadlineDate() const = 0;
  virtual bool GetTollgatePassed() const = 0;
  virtual int32_t GetTollAuthority() const = 0;
  virtual bool GetMilestoneReached() const = 0;
  virtual bool GetScheduled() const = 0;
  virtual TDateTime GetDateDone_Exp() const = 0;
  virtual TDateTime GetDateDone_P50() const = 0;
  virtual TDateTime GetDateDone_P25() const = 0;
  virtual TDateTime GetDateDone_P75() const = 0;
  virtual TDateTime GetDateDone_P10() const = 0;
  virtual TDateTime GetDateDone_P90() const = 0;
  virtual float GetDeadlineProbability() const = 0;
  virtual TDateTime GetDateDone_Sim() const = 0;
  virtual double GetPositionX() const = 0;
  virtual double GetPositionY() const = 0;
  virtual bool GetIsConnectedToBeScheduled() const = 0;
  virtual int32_t GetReplacesId() const = 0;
  virtual int32_t GetScenarioId() const = 0;

  // Memory only: the scheduling error the scheduler recorded for the milestone.
  virtual void SetSchedulerError(float value) = 0;
  virtual float GetSchedulerError() const = 0;
};

}  // namespace quillon
