#pragma once

// The in-memory row of the table Activities (TNorvaneActData): one activity, with its estimate,
// responsible person, work type, board position, the scheduler's results and the values the table's
// reads derive from reported work and status reports. See INorvaneActItem.h for the change marks
// of each setter.
//
// Not thread-safe by itself: changed on the main thread; a worker of the data module reads it while
// the main thread waits (the change marks alone are atomic, TNorvaneDataItem.h).

#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/TNorvaneScheduledResults.h"

namespace quillon {

class TNorvaneActItem final : public TNorvaneScheduledResults<TNorvanePositionedDataItem<INorvaneActItem>>,
                              public INorvaneCascadedItemInterface {
 public:
  // The row of that id; every other field zero, empty or false.
  explicit TNorvaneActItem(int32_t id) : actId_(id) {}

  // A placeholder row (id 0) that is never inserted: a gamma estimate of 8/16/24 hours, name
  // "Activity", work type 1. The estimate goes through the setters, so the row starts marked changed.
  static std::shared_ptr<TNorvaneActItem> CreateDummy();

  // --- INorvaneProjectsSubItem ---
  void SetParentId(int32_t value) override { parentId_ = value; MarkDataChanged(); }
  void SetPrjId(int32_t value) override { prjId_ = value; MarkDataChanged(); }
  int32_t GetPrjId() const override { return prjId_; }
  int32_t GetParentId() const override { return parentId_; }

  // --- stored columns ---
  void SetActName(const std::string& value) override { actName_ = value; MarkDataChanged(); }
  void SetAutoAssign(bool value) override { autoAssign_ = value; MarkDataChanged(); }
  void SetBillable(bool value) override { billable_ = value; MarkDataChanged(); }
  void SetDescription(const std::string& value) override { description_ = value; MarkDataChanged(); }
  void SetPrefixNo(int32_t value) override { prefixNo_ = value; MarkDataChanged(); }
  void SetWorkTypeId(int32_t value) override { workTypeId_ = value; MarkDataChanged(); }
  void SetDeveloperId(int32_t value) override { developerId_ = value; MarkEstimateChanged(); }
  void SetReplacesId(int32_t value) override { replacesId_ = value; MarkEstimateChanged(); }
  void SetScenarioId(int32_t value) override { scenarioId_ = value; MarkEstimateChanged(); }
  void SetStatus(TNorvaneActStatus value) override { status_ = value; MarkEstimateChanged(); }
  void SetTimeEst_P1(double value) override { timeEst_P1_ = value; MarkEstimateChanged(); }
  void SetTimeEst_P2(double value) override { timeEst_P2_ = value; MarkEstimateChanged(); }
  void SetTimeEst_P3(double value) override { timeEst_P3_ = value; MarkEstimateChanged(); }
  void SetTimeEst_Type(TNorvaneActProbType value) override { timeEst_Type_ = value; MarkEstimateChanged(); }
  void SetScheduled(bool value) override;
  void SetPositionX(double value) override { positionX_ = value; MarkPositionChanged(); }
  void SetPositionY(double value) override { positionY_ = value; MarkPositionChanged(); }


  // --- plain stores ---
  void SetWorkDone(float value) override { workDone_ = value; }
  void SetIsConnectedToPrioPoint(bool value) override { isConnectedToPrioPoint_ = value; }
  void SetIsConnectedToBeScheduled(bool value) override { isConnectedToBeScheduled_ = value; }
  void SetReportDate(TDateTime value) override { reportDate_ = value; }
  void SetPostReportWork(float value) override { postReportWork_ = value; }
  void SetLastWorkDate(TDateTime value) override { lastWorkDate_ = value; }
  void SetReportedCost(float value) override { reportedCost_ = value; }
  void SetCashedHourCost(float value) override { cashedHourCost_ = value; }
  void SetActReportCommentForChange(const std::string& value) override { actReportCommentForChange_ = value; }

  // --- getters ---
  int32_t GetActId() const override { return actId_; }
  int32_t GetScenarioId() const override { return scenarioId_; }
  int32_t GetReplacesId() const override { return replacesId_; }
  int32_t GetDeveloperId() const override { return developerId_; }
  bool GetAutoAssign() const override { return autoAssign_; }
  std::string GetActName() const override { return actName_; }
  std::string GetDescription() const override { return description_; }
  int32_t GetPrefixNo() const override { return prefixNo_; }
  bool GetBillable() const override { return billable_; }
  int32_t GetWorkTypeId() const override { return workTypeId_; }
  TNorvaneActStatus GetStatus() const override { return status_; }
  bool GetScheduled() const override { return scheduled_; }
  TNorvaneActProbType GetTimeEst_Type() const override { return timeEst_Type_; }
  double GetTimeEst_P1() const override { return timeEst_P1_; }
  double GetTimeEst_P2() const override { return timeEst_P2_; }
  double GetTimeEst_P3() const override { return timeEst_P3_; }
  double GetPositionX() const override { return positionX_; }
  double GetPositionY() const override { return positionY_; }
  float GetWorkDone() const override { return workDone_; }
  bool GetIsConnectedToPrioPoint() const override { return isConnectedToPrioPoint_; }
  bool GetIsConnectedToBeScheduled() const override { return isConnectedToBeScheduled_; }
  TDateTime GetReportDate() const override { return reportDate_; }
  float GetPostReportWork() const override { return postReportWork_; }
  float GetReportedCost() const override { return reportedCost_; }
  TDateTime GetLastWorkDate() const override { return lastWorkDate_; }
  float GetCashedHourCost() const override { return cashedHourCost_; }
  std::string GetActReportCommentForChange() const override { return actReportCommentForChange_; }

  void ApplyReportData(TDateTime reportDate, float postReportWork, double p1, double p2) override;
  float CalcProbabilityLevel() const override;

  // Sets TimeLeft_Exp and the four remaining-time quantiles from the quantiles of (TimeEst_P1,
  // TimeEst_P2), each less work and not below 0 (NorvaneHypoExpDist_Quantiles); sets
  // StatisticsValid, marks nothing. The reads call it with work 0.
  void SetTimeLeftFromEstimate(float work = 0);

  // A reload put this row in Old's place (the reload rule, TNorvaneDataRegistry.h): takes Old's
  // computed values without marks. The scheduler's results, Scheduled and the priority-point flags
  // only when the estimate, status, person and scenario identity are Old's (otherwise they do not fit
  // and this row's own values stay, as after any estimate change); the values other parts keep in
  // memory always. The values the read derives from reports stay this row's.
  void TakeComputedValues(const TNorvaneActItem& Old);

  // --- INorvaneCascadedItemInterface ---
  std::string GetTableName() const override { return "Activities"; }
  int32_t GetPrimaryId() const override { return actId_; }
  bool IsShadowed() const override { return shadowed_; }
  void SetShadowed(bool value) override { shadowed_ = value; }

 private:
  // U-: a data change that invalidates the scheduler's results.
  void MarkEstimateChanged() {
    MarkDataChanged();
    statisticsValid_ = false;
  }

  TNorvaneActProbType timeEst_Type_ = ACTRISKTYPE_CERTAIN;
  int32_t prefixNo_ = 0;
  int32_t scenarioId_ = 0;
  int32_t replacesId_ = 0;
  std::string actName_;
  TNorvaneActStatus status_ = ACTSTATUS_NORMAL;
  std::string description_;
  bool autoAssign_ = false;
  bool billable_ = false;
  int32_t parentId_ = 0;
  double timeEst_P2_ = 0;
  bool scheduled_ = false;
  int32_t developerId_ = 0;
  double timeEst_P3_ = 0;
  int32_t workTypeId_ = 0;
  double timeEst_P1_ = 0;
  int32_t prjId_ = 0;
  const int32_t actId_;
  double positionY_ = 0;
  double positionX_ = 0;
  float workDone_ = 0;
  bool isConnectedToPrioPoint_ = false;
  bool isConnectedToBeScheduled_ = false;
  TDateTime reportDate_ = 0;
  float postReportWork_ = 0;
  TDateTime lastWorkDate_ = 0;
  float reportedCost_ = 0;
  float cashedHourCost_ = 0;
  std::string actReportCommentForChange_;
  bool shadowed_ = false;
};

}  // namespace quillon
