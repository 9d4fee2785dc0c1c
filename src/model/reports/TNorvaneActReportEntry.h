/*
 * Keeps one activity report in plain members whose setters neither check nor convert. Numbers
 * start at zero and the comment empty, and TNorvaneActReports fills in what it has: a report it
 * queues gets no id or creation time, while one read from the table or returned by MakeNewEntry
 * gets both. Nothing here locks, so threads that share an entry have to synchronise themselves.
 */
#pragma once

#include <cstdint>
#include <string>

#include "model/reports/INorvaneActReportEntry.h"

namespace quillon {

class TNorvaneActReportEntry final : public INorvaneActReportEntry {
 public:
  int32_t GetActRepId() const override { return actRepId_; }
  int32_t GetActId() const override { return actId_; }
  int32_t GetPersonID() const override { return personId_; }
  int32_t GetPrjId() const override { return prjId_; }
  TDateTime GetCreationTimeStamp() const override { return creationTimeStamp_; }
  TDateTime GetDate() const override { return date_; }
  int32_t GetNewState() const override { return newState_; }
  std::string GetComment() const override { return comment_; }
  int32_t GetAssignedTo() const override { return assignedTo_; }
  int32_t GetTimeEst_Type() const override { return timeEstType_; }
  double GetTimeEst_P1() const override { return timeEstP1_; }
  double GetTimeEst_P2() const override { return timeEstP2_; }
  double GetTimeEst_P3() const override { return timeEstP3_; }
  int32_t GetScenarioId() const override { return scenarioId_; }
  void SetActRepId(int32_t value) override { actRepId_ = value; }
  void SetActId(int32_t value) override { actId_ = value; }
  void SetPersonID(int32_t value) override { personId_ = value; }
  void SetPrjId(int32_t value) override { prjId_ = value; }
  void SetCreationTimeStamp(TDateTime value) override { creationTimeStamp_ = value; }
  // Kept with its time of day; the cut to the day happens when TNorvaneActReports binds the value
  // for its upsert and rewrite.
  void SetDate(TDateTime value) override { date_ = value; }
  void SetNewState(int32_t value) override { newState_ = value; }
  void SetComment(const std::string& value) override { comment_ = value; }
  void SetAssignedTo(int32_t value) override { assignedTo_ = value; }
  void SetTimeEst_P1(double value) override { timeEstP1_ = value; }
  void SetTimeEst_P2(double value) override { timeEstP2_ = value; }
  void SetTimeEst_P3(double value) override { timeEstP3_ = value; }
  void SetTimeEst_Type(int32_t value) override { timeEstType_ = value; }
  void SetScenarioId(int32_t value) override { scenarioId_ = value; }

 private:
  int32_t actRepId_ = 0;
  int32_t actId_ = 0;
  int32_t personId_ = 0;
  int32_t prjId_ = 0;
  TDateTime creationTimeStamp_ = 0;
  TDateTime date_ = 0;
  int32_t newState_ = 0;
  std::string comment_;
  int32_t assignedTo_ = 0;
  int32_t timeEstType_ = 0;
  // Held as double although BindEntry narrows the estimates to float on writing, so 0.1 is stored
  // slightly changed.
  double timeEstP1_ = 0;
  double timeEstP2_ = 0;
  double timeEstP3_ = 0;
  // Also stays 0 for entries read without their scenario column.
  int32_t scenarioId_ = 0;
};

}  // namespace quillon
