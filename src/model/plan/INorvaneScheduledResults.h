#pragma once

// The scheduler's results carried by an activity row and an external-activity row: the remaining
// hours (expected value and quantiles), the done dates (expected value and quantiles), whether they
// fit the current estimate (StatisticsValid) and the scheduling error.
//
// Change marks: the TimeLeft_* and DateDone_* setters set StatisticsValid and mark nothing;
// SetStatisticsValid and SetSchedulerError only store. Hours are decimal hours; dates are date-time
// values in days (TDateTime), 0 = "no date". Rows are changed on the main thread.

#include "core/DateTime.h"

namespace quillon {

class INorvaneScheduledResults {
 public:
  virtual ~INorvaneScheduledResults() = default;

  // Expected and quantile dates on which the row is done.
  virtual void SetDateDone_Exp(TDateTime value) = 0;
  virtual void SetDateDone_P10(TDateTime value) = 0;
  virtual void SetDateDone_P25(TDateTime value) = 0;
  virtual void SetDateDone_P50(TDateTime value) = 0;
  virtual void SetDateDone_P75(TDateTime value) = 0;
  virtual void SetDateDone_P90(TDateTime value) = 0;
  // Remaining hours: expected value and quantiles.
  virtual void SetTimeLeft_Exp(double value) = 0;
  virtual void SetTimeLeft_P10(double value) = 0;
  virtual void SetTimeLeft_P25(double value) = 0;
  virtual void SetTimeLeft_P75(double value) = 0;
  virtual void SetTimeLeft_P90(double value) = 0;
  // The scheduler's results fit the current estimate. Stores the value and nothing else.
  virtual void SetStatisticsValid(bool value) = 0;

  virtual double GetTimeLeft_Exp() const = 0;
  virtual TDateTime GetDateDone_Exp() const = 0;
  virtual bool GetStatisticsValid() const = 0;
  virtual double GetTimeLeft_P25() const = 0;
  virtual double GetTimeLeft_P75() const = 0;
  virtual double GetTimeLeft_P10() const = 0;
  virtual double GetTimeLeft_P90() const = 0;
  virtual TDateTime GetDateDone_P25() const = 0;
  virtual TDateTime GetDateDone_P50() const = 0;
  virtual TDateTime GetDateDone_P75() const = 0;
  virtual TDateTime GetDateDone_P10() const = 0;
  virtual TDateTime GetDateDone_P90() const = 0;

  // Memory only: the scheduling error the scheduler recorded.
  virtual void SetSchedulerError(float value) = 0;
  virtual float GetSchedulerError() const = 0;
};

}  // namespace quillon
