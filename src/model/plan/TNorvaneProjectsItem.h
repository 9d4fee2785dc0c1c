/*
 * Keeps one project in memory as plain fields, with two kinds of setter over them. The setters for
 * the project's own data store the value and then call MarkChanged, which is how a save learns
 * that the row needs writing. The scenario links, the scheduler's figures and the shadow flag are
 * stored without that call, so setting them alone leaves the row unchanged. When a reload replaces
 * the row object, TakeComputedValues carries the scheduler's figures over to the new one.
 */
#pragma once

// Row of table Projects. See INorvaneProjectsItem.h for what each setter marks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/plan/INorvaneProjectsItem.h"

namespace quillon {

class TNorvaneProjectsItem final : public TNorvaneDataItem<INorvaneProjectsItem>, public INorvaneCascadedItemInterface {
 public:
  // Every field zero, empty or false but the id (ModelView_Zoom too: NewItem sets 1.0).
  explicit TNorvaneProjectsItem(int32_t id) : fPrjID_(id) {}
  // A placeholder row with id 0; never inserted nor added to a table object.
  static std::shared_ptr<TNorvaneProjectsItem> CreateDummy() { return std::make_shared<TNorvaneProjectsItem>(0); }

  // This setter and those below that call MarkChanged do not compare with the old value:
  // SetBillable(false) on a fresh row, where the field is already false, still marks it.
  void SetBillable(bool value) override { fBillable_ = value; MarkChanged(); }
  void SetDescription(const std::string& value) override { fDescription_ = value; MarkChanged(); }
  void SetModelView_PanX(double value) override { fModelView_PanX_ = value; MarkChanged(); }
  void SetModelView_PanY(double value) override { fModelView_PanY_ = value; MarkChanged(); }
  void SetModelView_Zoom(double value) override { fModelView_Zoom_ = value; MarkChanged(); }
  void SetAdministrator(int32_t value) override { fPersonID_ = value; MarkChanged(); }
  void SetPrjName(const std::string& value) override { fPrjName_ = value; MarkChanged(); }
  void SetPrjStatus(TNorvaneProjectStatus value) override {
    fPrjStatus_ = value;
    // A status set here also raises the model flag, even when the status is the same as before. To
    // end with the flag down, call SetModelIsUpdated(false) after this setter; called before it,
    // the false is overwritten.
    fModelIsUpdated_ = true;
    MarkChanged();
  }
  void SetVisibility(TNorvaneProjectVisibility value) override { fVisibility_ = value; MarkChanged(); }
  void SetModelIsUpdated(bool value) override { fModelIsUpdated_ = value; MarkChanged(); }
  void SetCategory(int32_t value) override { fCategory_ = value; MarkChanged(); }
  void SetLastInfoUpdate(TDateTime value) override { fLastInfoUpdate_ = value; MarkChanged(); }
  void SetLastModelUpdate(TDateTime value) override { fLastModelUpdate_ = value; MarkChanged(); }
  // No mark here or in SetReplacesId: a new row can be given its scenario links and still count as
  // unchanged.
  void SetScenarioId(int32_t value) override { fScenarioId_ = value; }
  void SetReplacesId(int32_t value) override { fReplacesId_ = value; }
  // Replaces the whole list. The getter hands out a copy, so adding one deputy means reading the
  // list, editing it and setting it again.
  void SetDeputyAdministrators(const std::vector<int32_t>& value) override { fDeputyAdministrators_ = value; MarkChanged(); }

  int32_t GetPrjID() const override { return fPrjID_; }
  std::string GetPrjName() const override { return fPrjName_; }
  std::string GetDescription() const override { return fDescription_; }
  int32_t GetAdministrator() const override { return fPersonID_; }
  int32_t GetCategory() const override { return fCategory_; }
  TNorvaneProjectStatus GetPrjStatus() const override { return fPrjStatus_; }
  bool GetBillable() const override { return fBillable_; }
  TNorvaneProjectVisibility GetVisibility() const override { return fVisibility_; }
  double GetModelView_Zoom() const override { return fModelView_Zoom_; }
  double GetModelView_PanX() const override { return fModelView_PanX_; }
  double GetModelView_PanY() const override { return fModelView_PanY_; }
  TDateTime GetLastInfoUpdate() const override { return fLastInfoUpdate_; }
  TDateTime GetLastModelUpdate() const override { return fLastModelUpdate_; }
  bool GetModelIsUpdated() const override { return fModelIsUpdated_; }
  int32_t GetReplacesId() const override { return fReplacesId_; }
  int32_t GetScenarioId() const override { return fScenarioId_; }
  std::vector<int32_t> GetDeputyAdministrators() const override { return fDeputyAdministrators_; }

  void SetSchedulerError(float value) override { fSchedulerError_ = value; }
  float GetSchedulerError() const override { return fSchedulerError_; }
  void SetExpectedCostLeft(float value) override { fExpectedCostLeft_ = value; }
  float GetExpectedCostLeft() const override { return fExpectedCostLeft_; }
  TNorvaneModelInterfaceDistArray GetTimeLeftDist() const override { return fTimeLeftDist_; }
  void SetTimeLeftDist(const TNorvaneModelInterfaceDistArray& value) override { fTimeLeftDist_ = value; }
  // A reload put this row in Old's place (the reload rule, TNorvaneDataRegistry.h): takes Old's
  // time distribution, cost left and error without marks.
  void TakeComputedValues(const TNorvaneProjectsItem& Old) {
    // Just these three are taken from the old row; every other field, the shadow flag included,
    // keeps what this row already has.
    fSchedulerError_ = Old.fSchedulerError_;
    fExpectedCostLeft_ = Old.fExpectedCostLeft_;
    fTimeLeftDist_ = Old.fTimeLeftDist_;
  }

  // INorvaneCascadedItemInterface
  std::string GetTableName() const override { return "Projects"; }
  // The same id as GetPrjID, paired with GetTableName so that code holding just the cascade
  // interface can tell which row it has.
  int32_t GetPrimaryId() const override { return fPrjID_; }
  bool IsShadowed() const override { return fIsShadowed_; }
  void SetShadowed(bool value) override { fIsShadowed_ = value; }

 private:
  TNorvaneProjectStatus fPrjStatus_ = PRJSTATUS_IDEA;
  double fModelView_Zoom_ = 0;
  // Behind SetAdministrator and GetAdministrator, despite its name; 0 until one is set.
  int32_t fPersonID_ = 0;
  std::string fPrjName_;
  std::string fDescription_;
  TNorvaneProjectVisibility fVisibility_ = PRJVISIBILITY_ALL;
  bool fBillable_ = false;
  double fModelView_PanX_ = 0;
  double fModelView_PanY_ = 0;
  // Has no setter and no default: the constructor fixes it for the life of the row.
  int32_t fPrjID_;
  TDateTime fLastModelUpdate_ = 0;
  TDateTime fLastInfoUpdate_ = 0;
  bool fModelIsUpdated_ = false;
  int32_t fCategory_ = 0;
  float fSchedulerError_ = 0;
  // The braces value-initialise the distribution, so reading it before the scheduler has stored
  // one gives defined content.
  TNorvaneModelInterfaceDistArray fTimeLeftDist_{};
  float fExpectedCostLeft_ = 0;
  int32_t fScenarioId_ = 0;
  int32_t fReplacesId_ = 0;
  bool fIsShadowed_ = false;
  std::vector<int32_t> fDeputyAdministrators_;
};

}  // namespace quillon
