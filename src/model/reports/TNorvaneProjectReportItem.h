/*
 * Holds one project report in memory: its ids and date, the people involved, and a set of work,
 * cost, activity and risk figures. Getters return the stored field and setters store a value and
 * mark the row changed; no figure is calculated from another. The table description for
 * ProjectReports binds its columns to these getter and setter pairs, so they are the route between
 * a row and its table columns. SetInserted is the exception that fills several fields without
 * marking the row.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "core/data/TNorvaneDataItem.h"
#include "model/reports/INorvaneProjectReportItem.h"

namespace quillon {

class TNorvaneProjectReportItem final : public TNorvaneDataItem<INorvaneProjectReportItem> {
 public:
  // A row of that id; PrjId and everything else 0, not marked changed.
  explicit TNorvaneProjectReportItem(int32_t prjRepId) : prjRepId_(prjRepId) {}
  // A placeholder row with all fields 0.
  static std::shared_ptr<TNorvaneProjectReportItem> CreateDummy() { return std::make_shared<TNorvaneProjectReportItem>(0); }

  // The values a new report was inserted with, set without marking the row changed, so that the
  // next save writes them back unchanged.
  void SetInserted(int32_t prjId, TDateTime reportDate, int32_t byPersonId, int32_t administrator) {
    prjId_ = prjId;
    reportDate_ = reportDate;
    // Zero stands for a report created without an author; NewItem passes it in that case.
    byPersonId_ = byPersonId;
    administrator_ = administrator;
  }

  int32_t GetAdministrator() const override { return administrator_; }
  int32_t GetByPersonId() const override { return byPersonId_; }
  int32_t GetEditPersonId() const override { return editPersonId_; }
  TDateTime GetEditTimestamp() const override { return editTimestamp_; }
  // The work, cost and risk figures are single precision, exact for whole numbers only up to
  // 16777216: an amount of 16777217 is held as 16777216. Sums that need more digits should not be
  // built from these values.
  float GetEstimatedCost() const override { return estimatedCost_; }
  float GetEstimatedCost10() const override { return estimatedCost10_; }
  float GetEstimatedCost25() const override { return estimatedCost25_; }
  float GetEstimatedCost50() const override { return estimatedCost50_; }
  float GetEstimatedCost75() const override { return estimatedCost75_; }
  float GetEstimatedCost90() const override { return estimatedCost90_; }
  float GetEstimatedTotal() const override { return estimatedTotal_; }
  float GetEstimatedTotal10() const override { return estimatedTotal10_; }
  float GetEstimatedTotal25() const override { return estimatedTotal25_; }
  float GetEstimatedTotal50() const override { return estimatedTotal50_; }
  float GetEstimatedTotal75() const override { return estimatedTotal75_; }
  float GetEstimatedTotal90() const override { return estimatedTotal90_; }
  int32_t GetNrOfActivities() const override { return nrOfActivities_; }
  int32_t GetNrOfCompletedActivities() const override { return nrOfCompletedActivities_; }
  int32_t GetNrOfRunningActivities() const override { return nrOfRunningActivities_; }
  int32_t GetNrOfScheduledActivities() const override { return nrOfScheduledActivities_; }
  int32_t GetNrOfUnresolvedRisks() const override { return nrOfUnresolvedRisks_; }
  // The spelling Nro is also that of the column in the column list, the UPDATE and the CREATE
  // TABLE text, so a rename has to cover them all, and existing tables too.
  int32_t GetNroOfCompletedButActivities() const override { return nroOfCompletedButActivities_; }
  int32_t GetPriority() const override { return priority_; }
  int32_t GetPriorityLow() const override { return priorityLow_; }
  int32_t GetPrjId() const override { return prjId_; }
  int32_t GetPrjRepId() const override { return prjRepId_; }
  int32_t GetPrjStatus() const override { return prjStatus_; }
  TDateTime GetReportDate() const override { return reportDate_; }
  float GetReportedCost() const override { return reportedCost_; }
  float GetReportedWork() const override { return reportedWork_; }
  float GetRiskExpectancy() const override { return riskExpectancy_; }
  float GetScheduled() const override { return scheduled_; }
  // Like the setters below, this takes the value without a range check and marks the row even if
  // the value is the same as before. The column is NOT NULL and has no default.
  void SetAdministrator(int32_t value) override {
    administrator_ = value;
    MarkChanged();
  }
  void SetByPersonId(int32_t value) override {
    byPersonId_ = value;
    MarkChanged();
  }
  // Neither SetInserted nor the insert statements supply this person, so a new report keeps 0 here
  // until the setter is called.
  void SetEditPersonId(int32_t value) override {
    editPersonId_ = value;
    MarkChanged();
  }
  // The value stays in memory as far as the UPDATE statement is concerned: that statement sets the
  // column to the database's current_timestamp and has no placeholder for this field. The call
  // still marks the row changed.
  void SetEditTimestamp(TDateTime value) override {
    editTimestamp_ = value;
    MarkChanged();
  }
  void SetEstimatedCost(float value) override {
    estimatedCost_ = value;
    MarkChanged();
  }
  void SetEstimatedCost10(float value) override {
    estimatedCost10_ = value;
    MarkChanged();
  }
  void SetEstimatedCost25(float value) override {
    estimatedCost25_ = value;
    MarkChanged();
  }
  void SetEstimatedCost50(float value) override {
    estimatedCost50_ = value;
    MarkChanged();
  }
  void SetEstimatedCost75(float value) override {
    estimatedCost75_ = value;
    MarkChanged();
  }
  void SetEstimatedCost90(float value) override {
    estimatedCost90_ = value;
    MarkChanged();
  }
  // The total and its numbered variants are independent fields. Setting this one leaves the 10,
  // 25, 50, 75 and 90 values as they were, so a caller with new estimates has to set all six; the
  // same holds for the estimated costs.
  void SetEstimatedTotal(float value) override {
    estimatedTotal_ = value;
    MarkChanged();
  }
  void SetEstimatedTotal10(float value) override {
    estimatedTotal10_ = value;
    MarkChanged();
  }
  void SetEstimatedTotal25(float value) override {
    estimatedTotal25_ = value;
    MarkChanged();
  }
  void SetEstimatedTotal50(float value) override {
    estimatedTotal50_ = value;
    MarkChanged();
  }
  void SetEstimatedTotal75(float value) override {
    estimatedTotal75_ = value;
    MarkChanged();
  }
  void SetEstimatedTotal90(float value) override {
    estimatedTotal90_ = value;
    MarkChanged();
  }
  void SetNrOfActivities(int32_t value) override {
    nrOfActivities_ = value;
    MarkChanged();
  }
  void SetNrOfCompletedActivities(int32_t value) override {
    nrOfCompletedActivities_ = value;
    MarkChanged();
  }
  void SetNrOfRunningActivities(int32_t value) override {
    nrOfRunningActivities_ = value;
    MarkChanged();
  }
  void SetNrOfScheduledActivities(int32_t value) override {
    nrOfScheduledActivities_ = value;
    MarkChanged();
  }
  void SetNrOfUnresolvedRisks(int32_t value) override {
    nrOfUnresolvedRisks_ = value;
    MarkChanged();
  }
  void SetNroOfCompletedButActivities(int32_t value) override {
    nroOfCompletedButActivities_ = value;
    MarkChanged();
  }
  void SetPriority(int32_t value) override {
    priority_ = value;
    MarkChanged();
  }
  void SetPriorityLow(int32_t value) override {
    priorityLow_ = value;
    MarkChanged();
  }
  // The table description also reads this field as the row's project id, so a change moves the
  // report to another project. The column has a foreign key to Projects and needs the id of an
  // existing project.
  void SetPrjId(int32_t value) override {
    prjId_ = value;
    MarkChanged();
  }
  // Unlike the other setters, this changes which database record the row stands for, because the
  // table description reads the field as the key. The UPDATE names the key only in its WHERE
  // clause, so setting it does not renumber a stored report.
  void SetPrjRepId(int32_t value) override {
    prjRepId_ = value;
    MarkChanged();
  }
  void SetPrjStatus(int32_t value) override {
    prjStatus_ = value;
    MarkChanged();
  }
  // The column is a DATE, while the field can also carry a time of day.
  void SetReportDate(TDateTime value) override {
    reportDate_ = value;
    MarkChanged();
  }
  void SetReportedCost(float value) override {
    reportedCost_ = value;
    MarkChanged();
  }
  void SetReportedWork(float value) override {
    reportedWork_ = value;
    MarkChanged();
  }
  void SetRiskExpectancy(float value) override {
    riskExpectancy_ = value;
    MarkChanged();
  }
  void SetScheduled(float value) override {
    scheduled_ = value;
    MarkChanged();
  }

 private:
  // The initializer is overridden by the constructor, which always supplies an id.
  int32_t prjRepId_ = 0;
  int32_t prjId_ = 0;
  TDateTime reportDate_ = 0;
  int32_t byPersonId_ = 0;
  // Still 0 after SetInserted, although the column of a newly inserted record defaults to the
  // database's current_timestamp.
  TDateTime editTimestamp_ = 0;
  int32_t editPersonId_ = 0;
  int32_t prjStatus_ = 0;
  int32_t administrator_ = 0;
  // From here on the zeros match the DEFAULT 0 or 0.0 of the columns, so a new row agrees with its
  // inserted record without being read back.
  float reportedWork_ = 0;
  float estimatedTotal_ = 0;
  float estimatedTotal10_ = 0;
  float estimatedTotal25_ = 0;
  float estimatedTotal50_ = 0;
  float estimatedTotal75_ = 0;
  float estimatedTotal90_ = 0;
  float scheduled_ = 0;
  float reportedCost_ = 0;
  float estimatedCost_ = 0;
  float estimatedCost10_ = 0;
  float estimatedCost25_ = 0;
  float estimatedCost50_ = 0;
  float estimatedCost75_ = 0;
  float estimatedCost90_ = 0;
  int32_t nrOfActivities_ = 0;
  int32_t nrOfScheduledActivities_ = 0;
  int32_t nrOfCompletedActivities_ = 0;
  int32_t nroOfCompletedButActivities_ = 0;
  int32_t nrOfRunningActivities_ = 0;
  int32_t nrOfUnresolvedRisks_ = 0;
  float riskExpectancy_ = 0;
  int32_t priority_ = 0;
  int32_t priorityLow_ = 0;
};

}  // namespace quillon
