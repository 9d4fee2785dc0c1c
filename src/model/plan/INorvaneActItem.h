#pragma once

// Row interface of an activity (table Activities). The rest of the program reaches activity rows
// only through it.
//
// Change marks of the setters (the row derives from TNorvanePositionedDataItem):
// - data columns mark the row changed with IsUpdatedData; those that change the estimate, the
//   responsible person or the scenario identity (TimeEst_Type, TimeEst_P1/P2/P3, Status,
//   DeveloperId, ScenarioId, ReplacesId) also clear StatisticsValid;
// - PositionX and PositionY mark the row changed with IsUpdatedPosition;
// - the values the scheduler computes (TimeLeft_*, DateDone_*) set StatisticsValid and mark
//   nothing; SetScheduled marks only when the value changes (see there);
// - the values derived from reported work and status reports, the analysis flags and the
//   scheduler's error are plain stores.
// Rows are changed on the main thread; a worker of the data module reads them while it saves their
// table, and the main thread waits for it.

#include <cstdint>
#include <string>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"
#include "model/plan/INorvaneScheduledResults.h"
#include "model/plan/TNorvaneActProbType.h"
#include "model/plan/TNorvaneActStatus.h"

namespace quillon {

class INorvaneActItem : public INorvaneProjectsSubItem, public INorvanePositionedDataItem,
                        public INorvaneScheduledResults {
 public:
  // --- setters (SetParentId and SetPrjId come from INorvaneProjectsSubItem; the scheduler's
  // results and SchedulerError from INorvaneScheduledResults) ---
  virtual void SetActName(const std::string& value) = 0;
  virtual void SetAutoAssign(bool value) = 0;
  virtual void SetBillable(bool value) = 0;
  virtual void SetDescription(const std::string& value) = 0;
  // The responsible person.
  virtual void SetDeveloperId(int32_t value) = 0;
  virtual void SetPrefixNo(int32_t value) = 0;
  // The main-plan row this row stands for (scenario copies).
  virtual void SetReplacesId(int32_t value) = 0;
  // The scenario of a scenario row; 0 on the main plan.
  virtual void SetScenarioId(int32_t value) = 0;
  // Marks the row changed only when the value differs from the current one; then
  // StatisticsValid := StatisticsValid and value.
  virtual void SetScheduled(bool value) = 0;
  virtual void SetStatus(TNorvaneActStatus value) = 0;
  // Estimate minimum, 70 % value and third value, hours.
  virtual void SetTimeEst_P1(double value) = 0;
  virtual void SetTimeEst_P2(double value) = 0;
  virtual void SetTimeEst_P3(double value) = 0;
  virtual void SetTimeEst_Type(TNorvaneActProbType value) = 0;
  virtual void SetWorkTypeId(int32_t value) = 0;
  // Board position.
  virtual void SetPositionX(double value) = 0;
  virtual void SetPositionY(double value) = 0;
  // Committed hours reported on the activity in total (computed by the read, never stored).
  virtual void SetWorkDone(float value) = 0;
  // Set by the project tree's analysis of the priority points; not stored.
  virtual void SetIsConnectedToPrioPoint(bool value) = 0;
  virtual void SetIsConnectedToBeScheduled(bool value) = 0;

  // --- getters (GetPrjId and GetParentId come from INorvaneProjectsSubItem) ---
  virtual int32_t GetActId() const = 0;
  virtual int32_t GetScenarioId() const = 0;
  virtual int32_t GetReplacesId() const = 0;
  virtual int32_t GetDeveloperId() const = 0;
  virtual bool GetAutoAssign() const = 0;
  virtual std::string GetActName() const = 0;
  virtual std::string GetDescription() const = 0;
  virtual int32_t GetPrefixNo() const = 0;
  virtual bool GetBillable() const = 0;
  virtual int32_t GetWorkTypeId() const = 0;
  virtual TNorvaneActStatus GetStatus() const = 0;
  virtual bool GetScheduled() const = 0;
  virtual TNorvaneActProbType GetTimeEst_Type() const = 0;
  virtual double GetTimeEst_P1() const = 0;
  virtual double GetTimeEst_P2() const = 0;
  virtual double GetTimeEst_P3() const = 0;
  virtual double GetPositionX() const = 0;
  virtual double GetPositionY() const = 0;
  virtual float GetWorkDone() const = 0;
  virtual bool GetIsConnectedToPrioPoint() const = 0;
  virtual bool GetIsConnectedToBeScheduled() const = 0;

  // --- values derived from reports and the scheduler; plain stores, never written ---
  // Date of the latest status report.
  virtual void SetReportDate(TDateTime value) = 0;
  // Committed hours reported after the latest status report.
  virtual void SetPostReportWork(float value) = 0;
  // Date of the latest committed work.
  virtual void SetLastWorkDate(TDateTime value) = 0;
  // Sum of hour cost x hours of the committed work.
  virtual void SetReportedCost(float value) = 0;
  // An hour cost kept by other parts of the program.
  virtual void SetCashedHourCost(float value) = 0;
  virtual TDateTime GetReportDate() const = 0;
  virtual float GetPostReportWork() const = 0;
  virtual float GetReportedCost() const = 0;
  virtual TDateTime GetLastWorkDate() const = 0;
  virtual float GetCashedHourCost() const = 0;
  // Comment for a status report, set and read by other parts of the program.
  virtual void SetActReportCommentForChange(const std::string& value) = 0;
  virtual std::string GetActReportCommentForChange() const = 0;

  // Takes the latest status report's estimate (p1, p2, hours) and the committed work after it
  // (hours) into the row: TimeEst_P1 and TimeEst_P2 through their setters (the row is marked
  // changed), ReportDate and PostReportWork stored, and the remaining-time quantiles set to
  // max(0, quantile of (p1, p2) - work). Throws std::runtime_error "Unhandled TimeEst_Type in
  // TNorvaneActItem.ApplyReportData" when the estimate type is not ACTRISKTYPE_GAMMA; the row is
  // then unchanged.
  virtual void ApplyReportData(TDateTime reportDate, float postReportWork, double p1, double p2) = 0;
  // The probability that the activity is already done, from its status, estimate and the work
  // after its latest report. Throws std::runtime_error "Unhandled TimeEst_Type in
  // TNorvaneActItem.CalcProbabilityLevel" for an estimate type other than certain or gamma.
  virtual float CalcProbabilityLevel() const = 0;
};

}  // namespace quillon
