#pragma once

// One row of table DiscRisk in memory (see INorvaneDiscRiskItem.h for the change-mark rules).
// Owned by the discrete-risk table object's Items (shared_ptr) and by whoever holds the row; the
// placeholder of CreateDummy belongs to no table object.

#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/TNorvaneModelInterfaceDistArray.h"

namespace quillon {

class TNorvaneDiscRiskData;

class TNorvaneDiscRiskItem final : public TNorvanePositionedDataItem<INorvaneDiscRiskItem>,
                                   public INorvaneCascadedItemInterface {
 public:
  // A row of that id with every other field zero, empty or false; no mark set.
  explicit TNorvaneDiscRiskItem(int32_t id) : discRiskId_(id) {}

  // A placeholder row the registry hands out where a risk is expected and none exists:
  // DiscRiskId 0, RiskType DISKRISK_CLOSED, DiscRiskName "Discrete Risk", the rest zero; no mark.
  static std::shared_ptr<TNorvaneDiscRiskItem> CreateDummy() {
    auto row = std::make_shared<TNorvaneDiscRiskItem>(0);
    row->discRiskName_ = "Discrete Risk";
    row->riskType_ = DISKRISK_CLOSED;
    return row;
  }

  // --- Setters ---
  void SetDescription(const std::string& value) override { description_ = value; MarkDataChanged(); }
  void SetDiscRiskName(const std::string& value) override { discRiskName_ = value; MarkDataChanged(); }
  void SetParentId(int32_t value) override { parentId_ = value; MarkDataChanged(); }
  void SetPositionX(double value) override { positionX_ = value; MarkPositionChanged(); }
  void SetPositionY(double value) override { positionY_ = value; MarkPositionChanged(); }
  void SetPrjId(int32_t value) override { prjId_ = value; MarkDataChanged(); }
  void SetResolvedDate(TDateTime value) override { resolvedDate_ = value; MarkDataChanged(); }
  void SetRiskManager(int32_t value) override { riskManager_ = value; MarkDataChanged(); }
  void SetRiskProbability(double value) override { riskProbability_ = value; MarkDataChanged(); }
  void SetRiskResolved(bool value) override { riskResolved_ = value; MarkDataChanged(); }
  void SetRiskResult(bool value) override { riskResult_ = value; MarkDataChanged(); }
  void SetRiskType(TDiskRiskType value) override { riskType_ = value; MarkDataChanged(); }
  void SetTempId(int32_t value) override { tempId_ = value; MarkDataChanged(); }
  void SetScenarioId(int32_t value) override { scenarioId_ = value; }
  void SetReplacesId(int32_t value) override { replacesId_ = value; }
  void SetSimRiskResult(bool value) override { simRiskResult_ = value; }
  void SetSimResultDate(TDateTime value) override { simResultDate_ = value; }
  void SetSimResolvedDate(TDateTime value) override { simResolvedDate_ = value; }

  // --- Getters ---
  int32_t GetDiscRiskId() const override { return discRiskId_; }
  int32_t GetPrjId() const override { return prjId_; }
  int32_t GetParentId() const override { return parentId_; }
  int32_t GetTempId() const override { return tempId_; }
  int32_t GetScenarioId() const override { return scenarioId_; }
  int32_t GetReplacesId() const override { return replacesId_; }
  int32_t GetRiskManager() const override { return riskManager_; }
  std::string GetDiscRiskName() const override { return discRiskName_; }
  std::string GetDescription() const override { return description_; }
  double GetRiskProbability() const override { return riskProbability_; }
  TDiskRiskType GetRiskType() const override { return riskType_; }
  bool GetRiskResolved() const override { return riskResolved_; }
  bool GetRiskResult() const override { return riskResult_; }
  TDateTime GetResolvedDate() const override { return resolvedDate_; }
  double GetPositionX() const override { return positionX_; }
  double GetPositionY() const override { return positionY_; }
  bool GetSimRiskResult() const override { return simRiskResult_; }
  TDateTime GetSimResultDate() const override { return simResultDate_; }
  TDateTime GetSimResolvedDate() const override { return simResolvedDate_; }

  // --- Memory only ---
  void SetExpectedCostLeft(float value) override { expectedCostLeft_ = value; }
  float GetExpectedCostLeft() const override { return expectedCostLeft_; }
  void GetTimeLeftDist(TNorvaneModelInterfaceDistArray& data) const override { data = timeLeftDist_; }
  void SetTimeLeftDist(const TNorvaneModelInterfaceDistArray& data) override { timeLeftDist_ = data; }

  // A reload put this row in Old's place (the reload rule, TNorvaneDataRegistry.h): takes Old's
  // simulated outcome and time distribution without marks.
  void TakeComputedValues(const TNorvaneDiscRiskItem& Old) {
    simRiskResult_ = Old.simRiskResult_;
    simResultDate_ = Old.simResultDate_;
    simResolvedDate_ = Old.simResolvedDate_;
    expectedCostLeft_ = Old.expectedCostLeft_;
    timeLeftDist_ = Old.timeLeftDist_;
  }

  // --- INorvaneCascadedItemInterface ---
  std::string GetTableName() const override { return "DiscRisk"; }
  int32_t GetPrimaryId() const override { return discRiskId_; }
  bool IsShadowed() const override { return shadowed_; }
  void SetShadowed(bool value) override { shadowed_ = value; }

 private:
  // NewItem stores what the INSERT gave straight into the fields, without the setters' marks.
  friend class TNorvaneDiscRiskData;

  std::string discRiskName_;
  TDiskRiskType riskType_ = DISKRISK_CLOSED;
  int32_t discRiskId_;
  bool riskResolved_ = false;
  double positionX_ = 0;
  bool riskResult_ = false;
  double positionY_ = 0;
  std::string description_;
  double riskProbability_ = 0;
  int32_t parentId_ = 0;
  int32_t tempId_ = 0;
  TDateTime resolvedDate_ = 0;
  int32_t prjId_ = 0;
  int32_t riskManager_ = 0;
  bool simRiskResult_ = false;
  TDateTime simResultDate_ = 0;
  TDateTime simResolvedDate_ = 0;
  float expectedCostLeft_ = 0;
  TNorvaneModelInterfaceDistArray timeLeftDist_{};
  bool shadowed_ = false;
  int32_t scenarioId_ = 0;
  int32_t replacesId_ = 0;
};

}  // namespace quillon
