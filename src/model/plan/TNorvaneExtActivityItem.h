#pragma once

// One row of table ExtActivity in memory (see INorvaneExtActivityItem.h for what the setters do).
// Owned by the external-activities table object's Items (shared_ptr) and by whoever holds the
// row; the placeholder of CreateDummy belongs to no table object.

#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/TNorvaneScheduledResults.h"
#include "model/plan/TNorvaneActProbType.h"

namespace quillon {

class TNorvaneExtActivityData;

class TNorvaneExtActivityItem final : public TNorvaneScheduledResults<TNorvanePositionedDataItem<INorvaneExtActivityItem>>,
                                      public INorvaneCascadedItemInterface {
 public:
  // A row of that id with SchedulerError 0 and every other field zero, false or empty; no mark set.
  explicit TNorvaneExtActivityItem(int32_t id) : extActId_(id) {}

  // A placeholder row that is never stored: ExtActId 0, a gamma estimate of 8/16/24 hours, the
  // name "External activity". It ends marked changed (its data too) with StatisticsValid set.
  static std::shared_ptr<TNorvaneExtActivityItem> CreateDummy();

  // --- Setters ---
  void SetActManager(int32_t value) override { MarkDataChanged(); actManager_ = value; }
  void SetDescription(const std::string& value) override { MarkDataChanged(); description_ = value; }
  void SetExtActName(const std::string& value) override { MarkDataChanged(); extActName_ = value; }
  void SetParentId(int32_t value) override { MarkDataChanged(); parentId_ = value; }
  void SetPositionX(double value) override { MarkPositionChanged(); positionX_ = value; }
  void SetPositionY(double value) override { MarkPositionChanged(); positionY_ = value; }
  void SetPrjId(int32_t value) override { MarkDataChanged(); prjId_ = value; }
  void SetReady(bool value) override { ready_ = value; statisticsValid_ = true; }
  void SetStartDate(TDateTime value) override { startDate_ = value; statisticsValid_ = true; }
  void SetScenarioId(int32_t value) override { MarkEstimateChanged(); scenarioId_ = value; }
  void SetTimeEst_P1(double value) override { MarkEstimateChanged(); timeEst_P1_ = value; }
  void SetTimeEst_P2(double value) override { MarkEstimateChanged(); timeEst_P2_ = value; }
  void SetTimeEst_P3(double value) override { MarkEstimateChanged(); timeEst_P3_ = value; }
  void SetTimeEst_Type(TNorvaneActProbType value) override { MarkEstimateChanged(); timeEst_Type_ = value; }
  void SetReadyDate(TDateTime value) override { readyDate_ = value; statisticsValid_ = true; }
  void SetSimStartDate(TDateTime value) override { simStartDate_ = value; }
  void SetSimReadyDate(TDateTime value) override { simReadyDate_ = value; }
  void SetReplacesId(int32_t value) override { MarkDataChanged(); replacesId_ = value; }

  // --- Getters ---
  int32_t GetExtActId() const override { return extActId_; }
  int32_t GetPrjId() const override { return prjId_; }
  int32_t GetParentId() const override { return parentId_; }
  int32_t GetScenarioId() const override { return scenarioId_; }
  int32_t GetReplacesId() const override { return replacesId_; }
  int32_t GetActManager() const override { return actManager_; }
  std::string GetExtActName() const override { return extActName_; }
  std::string GetDescription() const override { return description_; }
  TNorvaneActProbType GetTimeEst_Type() const override { return timeEst_Type_; }
  double GetTimeEst_P1() const override { return timeEst_P1_; }
  double GetTimeEst_P2() const override { return timeEst_P2_; }
  double GetTimeEst_P3() const override { return timeEst_P3_; }
  TDateTime GetStartDate() const override { return startDate_; }
  bool GetReady() const override { return ready_; }
  TDateTime GetReadyDate() const override { return readyDate_; }
  TDateTime GetSimStartDate() const override { return simStartDate_; }
  TDateTime GetSimReadyDate() const override { return simReadyDate_; }
  double GetPositionX() const override { return positionX_; }
  double GetPositionY() const override { return positionY_; }


  // A reload put this row in Old's place (the reload rule, TNorvaneDataRegistry.h): takes Old's
  // simulated dates, and the scheduler's results when the estimate and scenario identity are Old's,
  // without marks.
  void TakeComputedValues(const TNorvaneExtActivityItem& Old) {
    simStartDate_ = Old.simStartDate_;
    simReadyDate_ = Old.simReadyDate_;
    if (timeEst_Type_ == Old.timeEst_Type_ && timeEst_P1_ == Old.timeEst_P1_ && timeEst_P2_ == Old.timeEst_P2_ &&
        timeEst_P3_ == Old.timeEst_P3_ && scenarioId_ == Old.scenarioId_ && replacesId_ == Old.replacesId_ &&
        ready_ == Old.ready_ && startDate_ == Old.startDate_ && readyDate_ == Old.readyDate_)
      TakeScheduledResults(Old);
  }

  // --- INorvaneCascadedItemInterface ---
  std::string GetTableName() const override { return "ExtActivity"; }
  int32_t GetPrimaryId() const override { return extActId_; }
  bool IsShadowed() const override { return shadowed_; }
  void SetShadowed(bool value) override { shadowed_ = value; }

 private:
  // NewItem stores what the INSERT gave straight into the fields, without the setters' marks.
  friend class TNorvaneExtActivityData;

  // The estimate or the scenario changed: the scheduler's results no longer fit.
  void MarkEstimateChanged() {
    MarkDataChanged();
    statisticsValid_ = false;
  }

  int32_t extActId_;
  int32_t prjId_ = 0;
  int32_t parentId_ = 0;
  int32_t scenarioId_ = 0;
  int32_t replacesId_ = 0;
  int32_t actManager_ = 0;
  std::string extActName_;
  std::string description_;
  TNorvaneActProbType timeEst_Type_ = ACTRISKTYPE_CERTAIN;
  double timeEst_P1_ = 0;
  double timeEst_P2_ = 0;
  double timeEst_P3_ = 0;
  TDateTime startDate_ = 0;
  bool ready_ = false;
  TDateTime readyDate_ = 0;
  TDateTime simStartDate_ = 0;
  TDateTime simReadyDate_ = 0;
  double positionX_ = 0;
  double positionY_ = 0;
  bool shadowed_ = false;
};

inline std::shared_ptr<TNorvaneExtActivityItem> TNorvaneExtActivityItem::CreateDummy() {
  auto row = std::make_shared<TNorvaneExtActivityItem>(0);
  row->timeEst_Type_ = ACTRISKTYPE_GAMMA;
  row->SetTimeEst_P1(8.0);
  row->SetTimeEst_P2(16.0);
  row->SetTimeEst_P3(24.0);
  row->SetStatisticsValid(false);
  row->extActName_ = "External activity";
  row->SetReady(false);
  return row;
}

}  // namespace quillon
