/*
 * Holds one risk report in memory as plain fields behind getters and setters. The snapshot that
 * links activities to risks is held in two forms: the JSON text stored in the table, and two
 * parsed maps handed over through SetDictionaries. The forms are independent, so setting the text
 * leaves the maps as they were. Nothing here checks a value or marks the entry changed; the caller
 * has to save it.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "model/reports/INorvaneRiskReportEntry.h"

namespace quillon {

class TNorvaneRiskReportEntry final : public INorvaneRiskReportEntry {
 public:
  int32_t GetRiskRepId() const override { return riskRepId_; }
  int32_t GetDiscRiskId() const override { return discRiskId_; }
  int32_t GetPrjId() const override { return prjId_; }
  int32_t GetPersonID() const override { return personId_; }
  TDateTime GetCreationTimeStamp() const override { return creationTimeStamp_; }
  TDateTime GetDate() const override { return date_; }
  bool GetRiskChange() const override { return riskChange_; }
  float GetNewRiskLevel() const override { return newRiskLevel_; }
  int32_t GetNewRiskState() const override { return newRiskState_; }
  std::string GetRiskActivityInfo() const override { return riskActivityInfo_; }
  std::string GetComment() const override { return comment_; }
  int32_t GetScenarioId() const override { return scenarioId_; }
  void SetRiskRepId(int32_t value) override { riskRepId_ = value; }
  void SetDiscRiskId(int32_t value) override { discRiskId_ = value; }
  void SetPrjId(int32_t value) override { prjId_ = value; }
  void SetPersonID(int32_t value) override { personId_ = value; }
  void SetCreationTimeStamp(TDateTime value) override { creationTimeStamp_ = value; }
  // Cuts off the time of day, so that two reports of one day compare equal when the store searches
  // a list for that day.
  void SetDate(TDateTime value) override { date_ = DateOf(value); }
  void SetRiskChange(bool value) override { riskChange_ = value; }
  void SetNewRiskLevel(float value) override { newRiskLevel_ = value; }
  void SetNewRiskState(int32_t value) override { newRiskState_ = value; }
  void SetRiskActivityInfo(const std::string& value) override { riskActivityInfo_ = value; }
  void SetComment(const std::string& value) override { comment_ = value; }
  void SetScenarioId(int32_t value) override { scenarioId_ = value; }
  std::shared_ptr<TNorvaneActRiskDict> GetActRiskDict() const override { return actRiskDict_; }
  std::shared_ptr<TNorvaneRiskInfoDict> GetRiskInfoDict() const override { return riskInfoDict_; }

  // Not an override, so it has to be called while the entry is still held by its concrete type.
  // The getters then hand out these same maps, not copies.
  void SetDictionaries(std::shared_ptr<TNorvaneActRiskDict> acts, std::shared_ptr<TNorvaneRiskInfoDict> risks) {
    actRiskDict_ = std::move(acts);
    riskInfoDict_ = std::move(risks);
  }

 private:
  int32_t riskRepId_ = 0;
  int32_t discRiskId_ = 0;
  int32_t prjId_ = 0;
  int32_t personId_ = 0;
  TDateTime creationTimeStamp_ = 0;
  TDateTime date_ = 0;
  bool riskChange_ = false;
  float newRiskLevel_ = 0.0f;
  int32_t newRiskState_ = 0;
  std::string riskActivityInfo_;
  std::string comment_;
  int32_t scenarioId_ = 0;
  // Both maps stay null until SetDictionaries is called, so readers have to test them first.
  std::shared_ptr<TNorvaneActRiskDict> actRiskDict_;
  std::shared_ptr<TNorvaneRiskInfoDict> riskInfoDict_;
};

}  // namespace quillon
