#pragma once

// Row interface of an external activity (table ExtActivity): work done outside the work schedules
// of the project's people, followed by one responsible person, its manager. Like an activity it
// has an estimate in hours, an optional activity group, a place on the planning board and the
// scheduler's results; unlike one it has no worker or reported work, and carries its own start
// date, a completed flag (Ready) and the day it is expected to be ready.
//
// What the setters do besides storing (none compares with the old value):
// - ActManager, Description, ExtActName, ParentId, PrjId, ReplacesId: mark the row changed and its
//   data changed;
// - ScenarioId and the estimate (TimeEst_Type, TimeEst_P1..P3): the same, and StatisticsValid
//   becomes false;
// - PositionX, PositionY: mark the row changed and its position changed;
// - the scheduler's results (TimeLeft_*, DateDone_*), StartDate, Ready, ReadyDate: StatisticsValid
//   becomes true; no mark moves;
// - StatisticsValid, SimStartDate, SimReadyDate, SchedulerError: store only.
//
// Hours are decimal hours; dates are date-time values in days (TDateTime), 0 = "no date". Rows are
// changed on the main thread (see INorvaneDataItem.h).

#include <cstdint>
#include <string>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"
#include "model/plan/INorvaneScheduledResults.h"
#include "model/plan/TNorvaneActProbType.h"

namespace quillon {

class INorvaneExtActivityItem : public INorvaneProjectsSubItem, public INorvanePositionedDataItem,
                                public INorvaneScheduledResults {
 public:
  // --- Setters (the scheduler's results and SchedulerError come from INorvaneScheduledResults) ---
  // The responsible person (a PersonId).
  virtual void SetActManager(int32_t value) = 0;
  virtual void SetDescription(const std::string& value) = 0;
  // Stored in column ActName.
  virtual void SetExtActName(const std::string& value) = 0;
  virtual void SetPositionX(double value) = 0;
  virtual void SetPositionY(double value) = 0;
  // The external activity is completed.
  virtual void SetReady(bool value) = 0;
  // A whole day.
  virtual void SetStartDate(TDateTime value) = 0;
  // The scenario of a scenario row; 0 on the main plan.
  virtual void SetScenarioId(int32_t value) = 0;
  // The estimate's distribution kind and values in hours: the minimum, the 70 % value, a third
  // value carried along.
  virtual void SetTimeEst_P1(double value) = 0;
  virtual void SetTimeEst_P2(double value) = 0;
  virtual void SetTimeEst_P3(double value) = 0;
  virtual void SetTimeEst_Type(TNorvaneActProbType value) = 0;
  // A whole day: when the external activity is expected to be ready.
  virtual void SetReadyDate(TDateTime value) = 0;
  // Memory only, for the scheduler.
  virtual void SetSimStartDate(TDateTime value) = 0;
  virtual void SetSimReadyDate(TDateTime value) = 0;
  // The main-plan row this row stands for (scenario copies); a main-plan row's own id.
  virtual void SetReplacesId(int32_t value) = 0;

  // --- Getters ---
  virtual int32_t GetExtActId() const = 0;
  virtual int32_t GetScenarioId() const = 0;
  virtual int32_t GetReplacesId() const = 0;
  virtual int32_t GetActManager() const = 0;
  virtual std::string GetExtActName() const = 0;
  virtual std::string GetDescription() const = 0;
  virtual TNorvaneActProbType GetTimeEst_Type() const = 0;
  virtual double GetTimeEst_P1() const = 0;
  virtual double GetTimeEst_P2() const = 0;
  virtual double GetTimeEst_P3() const = 0;
  virtual TDateTime GetStartDate() const = 0;
  virtual bool GetReady() const = 0;
  virtual TDateTime GetReadyDate() const = 0;
  virtual TDateTime GetSimStartDate() const = 0;
  virtual TDateTime GetSimReadyDate() const = 0;
  virtual double GetPositionX() const = 0;
  virtual double GetPositionY() const = 0;
};

}  // namespace quillon
