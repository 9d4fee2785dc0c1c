/*
 * Holds one activity group in memory as plain fields behind an id fixed at construction. The
 * setters of the stored columns also mark the row as updated, which is how a later save learns of
 * the change, while the scenario identity and the computed results are stored without a mark. When
 * a reload replaces the object, the computed results are carried over from the old row.
 */
#pragma once

// Row of table ActGroups. See INorvaneActGroupsItem.h for what each setter marks.

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/plan/INorvaneActGroupsItem.h"

namespace quillon {

class TNorvaneActGroupsItem final : public TNorvaneDataItem<INorvaneActGroupsItem>, public INorvaneCascadedItemInterface {
 public:
  // The id has no setter, so a row keeps the identity it was built with; every other field starts
  // at zero, false or empty.
  explicit TNorvaneActGroupsItem(int32_t id) : fActGrpId_(id) {}
  // A placeholder group named "Activity Group" with covariation 0.2 and id 0; never inserted.
  static std::shared_ptr<TNorvaneActGroupsItem> CreateDummy() {
    auto row = std::make_shared<TNorvaneActGroupsItem>(0);
    // Written to the fields directly, since the setters would mark the placeholder as updated.
    row->fCovariation_ = 0.2;
    row->fGrpName_ = "Activity Group";
    return row;
  }

  // The setters from here to SetPrjId do not compare with the old value, so storing the same value
  // again marks the row too.
  void SetBillable(bool value) override { fBillable_ = value; MarkUpdated(); }
  void SetColour(int64_t value) override { fColour_ = value; MarkUpdated(); }
  void SetCovariation(double value) override { fCovariation_ = value; MarkUpdated(); }
  void SetDescription(const std::string& value) override { fDescription_ = value; MarkUpdated(); }
  void SetGrpName(const std::string& value) override { fGrpName_ = value; MarkUpdated(); }
  void SetParentId(int32_t value) override { fParentId_ = value; MarkUpdated(); }
  void SetPrefix(const std::string& value) override { fPrefix_ = value; MarkUpdated(); }
  void SetPrjId(int32_t value) override { fPrjId_ = value; MarkUpdated(); }
  void MarkUpdated() override { SetIsUpdated(true); }

  int32_t GetActGrpId() const override { return fActGrpId_; }
  int32_t GetPrjId() const override { return fPrjId_; }
  int32_t GetParentId() const override { return fParentId_; }
  std::string GetGrpName() const override { return fGrpName_; }
  std::string GetDescription() const override { return fDescription_; }
  std::string GetPrefix() const override { return fPrefix_; }
  int64_t GetColour() const override { return fColour_; }
  double GetCovariation() const override { return fCovariation_; }
  bool GetBillable() const override { return fBillable_; }
  int32_t GetReplacesId() const override { return fReplacesId_; }
  int32_t GetScenarioId() const override { return fScenarioId_; }

  // Scenario id and replaced id set no mark, so a change to either alone does not make the row
  // count as updated.
  void SetScenarioId(int32_t value) override { fScenarioId_ = value; }
  void SetReplacesId(int32_t value) override { fReplacesId_ = value; }
  void SetSchedulerError(float value) override { fSchedulerError_ = value; }
  float GetSchedulerError() const override { return fSchedulerError_; }
  TNorvaneModelInterfaceDistArray GetTimeLeftDist() const override { return fTimeLeftDist_; }
  void SetTimeLeftDist(const TNorvaneModelInterfaceDistArray& value) override { fTimeLeftDist_ = value; }
  void SetExpectedCostLeft(float value) override { fExpectedCostLeft_ = value; }
  float GetExpectedCostLeft() const override { return fExpectedCostLeft_; }
  // A reload put this row in Old's place (the reload rule, TNorvaneDataRegistry.h): takes Old's
  // time distribution, cost left and error without marks.
  void TakeComputedValues(const TNorvaneActGroupsItem& Old) {
    // These three come from computation and not from a stored column, so a freshly read row would
    // hold zeros until the next calculation if they were not copied.
    fSchedulerError_ = Old.fSchedulerError_;
    fExpectedCostLeft_ = Old.fExpectedCostLeft_;
    fTimeLeftDist_ = Old.fTimeLeftDist_;
  }

  // INorvaneCascadedItemInterface
  std::string GetTableName() const override { return "ActGroups"; }
  // The same id as GetActGrpId; together with GetTableName it tells a cascade which row was
  // deleted, as ids alone can repeat between tables.
  int32_t GetPrimaryId() const override { return fActGrpId_; }
  bool IsShadowed() const override { return fIsShadowed_; }
  void SetShadowed(bool value) override { fIsShadowed_ = value; }

 private:
  int64_t fColour_ = 0;
  std::string fDescription_;
  bool fBillable_ = false;
  int32_t fParentId_ = 0;
  double fCovariation_ = 0;
  int32_t fActGrpId_;
  std::string fPrefix_;
  std::string fGrpName_;
  int32_t fPrjId_ = 0;
  float fSchedulerError_ = 0;
  float fExpectedCostLeft_ = 0;
  TNorvaneModelInterfaceDistArray fTimeLeftDist_{};
  int32_t fScenarioId_ = 0;
  int32_t fReplacesId_ = 0;
  bool fIsShadowed_ = false;
};

}  // namespace quillon
