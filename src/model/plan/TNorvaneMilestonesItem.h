/*
 * Holds the values of a milestone and decides, setter by setter, whether a change counts as an
 * edit to be saved. Setters for stored plan data call MarkDataChanged, the two coordinates call
 * MarkPositionChanged, and setters for computed values, the priority, the scenario ids and the
 * shadow flag assign without a mark. The table object, as a friend, can also write the fields
 * directly, and after a reload TakeComputedValues carries results over to the new object. Scenario
 * code combines ScenarioId, ReplacesId and the shadow flag to tell copies of main-plan rows from
 * rows created inside a scenario.
 */
#pragma once

// One row of table Milestones in memory (see INorvaneMilestonesItem.h for the change-mark rules).
// Owned by the milestones table object's Items (shared_ptr) and by whoever holds the row; the
// placeholder of CreateDummy belongs to no table object.

#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/plan/INorvaneMilestonesItem.h"

namespace quillon {

class TNorvaneMilestonesData;

class TNorvaneMilestonesItem final : public TNorvanePositionedDataItem<INorvaneMilestonesItem>,
                                     public INorvaneCascadedItemInterface {
 public:
  // A row of that id with SchedulerError 0 and every other field zero, empty or false; no mark set.
  explicit TNorvaneMilestonesItem(int32_t id) : milestoneId_(id) {}

  // A placeholder row the registry hands out where a milestone is expected and none exists:
  // MilestoneId 0, Priopoint set, the rest zero or empty, no mark set.
  static std::shared_ptr<TNorvaneMilestonesItem> CreateDummy();

  // --- Setters ---
  void SetDateDone_Exp(TDateTime value) override { dateDone_Exp_ = value; }
  // The DateDone setters leave the marks alone because UpdateCalculatedSQL finds changed results
  // by comparing with the values read. ScenarioUpdateSQL writes each row marked as updated, so a
  // mark here would turn a mere recalculation into a scenario copy.
  void SetDateDone_P10(TDateTime value) override { dateDone_P10_ = value; }
  void SetDateDone_P25(TDateTime value) override { dateDone_P25_ = value; }
  void SetDateDone_P50(TDateTime value) override { dateDone_P50_ = value; }
  void SetDateDone_P75(TDateTime value) override { dateDone_P75_ = value; }
  void SetDateDone_P90(TDateTime value) override { dateDone_P90_ = value; }
  void SetDateDone_Sim(TDateTime value) override { dateDone_Sim_ = value; }
  // The mark is set without comparing old and new, here and in the other marking setters:
  // assigning the value the row already has still makes it a changed row.
  void SetDeadline(bool value) override { MarkDataChanged(); deadline_ = value; }
  void SetDeadlineDate(TDateTime value) override { MarkDataChanged(); deadlineDate_ = value; }
  void SetDescription(const std::string& value) override { MarkDataChanged(); description_ = value; }
  void SetMilestoneName(const std::string& value) override { MarkDataChanged(); milestoneName_ = value; }
  void SetMilestoneReached(bool value) override { milestoneReached_ = value; }
  void SetScheduled(bool value) override { scheduled_ = value; }
  void SetParentId(int32_t value) override { MarkDataChanged(); parentId_ = value; }
  // A move has a mark of its own, apart from the data mark, so dragging a milestone need not count
  // as a change of its data.
  void SetPositionX(double value) override { MarkPositionChanged(); positionX_ = value; }
  void SetPositionY(double value) override { MarkPositionChanged(); positionY_ = value; }
  void SetPriopoint(bool value) override { MarkDataChanged(); priopoint_ = value; }
  // Unmarked because UpdatePrioSQL selects its rows by their state and not by a mark, so
  // renumbering does not make a milestone look edited.
  void SetPriority(int32_t value) override { priority_ = value; }
  void SetPrjId(int32_t value) override { MarkDataChanged(); prjId_ = value; }
  void SetSchedule(bool value) override { MarkDataChanged(); schedule_ = value; }
  void SetStartpoint(bool value) override { MarkDataChanged(); startpoint_ = value; }
  void SetTempId(int32_t value) override { MarkDataChanged(); tempId_ = value; }
  void SetTollAuthority(int32_t value) override { MarkDataChanged(); tollAuthority_ = value; }
  void SetDeadlineProbability(float value) override { deadlineProbability_ = value; }
  void SetTollgate(bool value) override { MarkDataChanged(); tollgate_ = value; }
  void SetTollgatePassed(bool value) override { MarkDataChanged(); tollgatePassed_ = value; }
  void SetIsConnectedToBeScheduled(bool value) override { isConnectedToBeScheduled_ = value; }
  // Says which main-plan row a scenario copy stands for. Example: result row 40 with ReplacesId 12
  // is laid over the object under key 12 and shadowed, as 40 differs from 12; result row 50 with
  // ReplacesId 50 was created inside the scenario and gets an object of its own.
  void SetReplacesId(int32_t value) override { replacesId_ = value; }
  void SetScenarioId(int32_t value) override { scenarioId_ = value; }

  // --- Getters ---
  int32_t GetMilestoneId() const override { return milestoneId_; }
  int32_t GetPrjId() const override { return prjId_; }
  int32_t GetParentId() const override { return parentId_; }
  int32_t GetTempId() const override { return tempId_; }
  std::string GetMilestoneName() const override { return milestoneName_; }
  std::string GetDescription() const override { return description_; }
  bool GetPriopoint() const override { return priopoint_; }
  bool GetTollgate() const override { return tollgate_; }
  bool GetStartpoint() const override { return startpoint_; }
  bool GetDeadline() const override { return deadline_; }
  bool GetSchedule() const override { return schedule_; }
  int32_t GetPriority() const override { return priority_; }
  TDateTime GetDeadlineDate() const override { return deadlineDate_; }
  bool GetTollgatePassed() const override { return tollgatePassed_; }
  int32_t GetTollAuthority() const override { return tollAuthority_; }
  bool GetMilestoneReached() const override { return milestoneReached_; }
  bool GetScheduled() const override { return scheduled_; }
  TDateTime GetDateDone_Exp() const override { return dateDone_Exp_; }
  TDateTime GetDateDone_P50() const override { return dateDone_P50_; }
  TDateTime GetDateDone_P25() const override { return dateDone_P25_; }
  TDateTime GetDateDone_P75() const override { return dateDone_P75_; }
  TDateTime GetDateDone_P10() const override { return dateDone_P10_; }
  TDateTime GetDateDone_P90() const override { return dateDone_P90_; }
  float GetDeadlineProbability() const override { return deadlineProbability_; }
  TDateTime GetDateDone_Sim() const override { return dateDone_Sim_; }
  double GetPositionX() const override { return positionX_; }
  double GetPositionY() const override { return positionY_; }
  bool GetIsConnectedToBeScheduled() const override { return isConnectedToBeScheduled_; }
  int32_t GetReplacesId() const override { return replacesId_; }
  int32_t GetScenarioId() const override { return scenarioId_; }

  void SetSchedulerError(float value) override { schedulerError_ = value; }
  float GetSchedulerError() const override { return schedulerError_; }

  // A reload put this row in Old's place (the reload rule, TNorvaneDataRegistry.h): takes Old's
  // computed values (dates, deadline probability, reached and scheduled states, the error) without
  // marks. The stored values, Priority among them, stay this row's.
  void TakeComputedValues(const TNorvaneMilestonesItem& Old) {
    // Assigns fields directly, so the reloaded row does not become a changed row. A computed field
    // added to this class must be added here too, or a reload would drop its value until the next
    // calculation.
    dateDone_Exp_ = Old.dateDone_Exp_;
    dateDone_P10_ = Old.dateDone_P10_;
    dateDone_P25_ = Old.dateDone_P25_;
    dateDone_P50_ = Old.dateDone_P50_;
    dateDone_P75_ = Old.dateDone_P75_;
    dateDone_P90_ = Old.dateDone_P90_;
    dateDone_Sim_ = Old.dateDone_Sim_;
    deadlineProbability_ = Old.deadlineProbability_;
    milestoneReached_ = Old.milestoneReached_;
    scheduled_ = Old.scheduled_;
    // This flag and the scheduler error are not among the columns UpdateCalculatedSQL is described
    // as writing, so the old object is where their current values are found.
    isConnectedToBeScheduled_ = Old.isConnectedToBeScheduled_;
    schedulerError_ = Old.schedulerError_;
  }

  // --- INorvaneCascadedItemInterface ---
  std::string GetTableName() const override { return "Milestones"; }
  // No setter changes the id, so a row shadowed by a scenario copy still answers with its
  // main-plan id: in the example of copy 40 over row 12 this stays 12.
  int32_t GetPrimaryId() const override { return milestoneId_; }
  bool IsShadowed() const override { return shadowed_; }
  // Sets no change mark: the flag describes what the object currently shows, not an edit.
  // ReadScenarioData sets it from the ids, a confirmed scenario upsert sets or clears it, and
  // DeleteScenarioItem clears it when it marks a main-plan row deleted.
  void SetShadowed(bool value) override { shadowed_ = value; }

 private:
  // NewItem stores what the INSERT gave straight into the fields, without the setters' marks.
  friend class TNorvaneMilestonesData;

  TDateTime dateDone_P10_ = 0;
  TDateTime dateDone_P25_ = 0;
  TDateTime dateDone_P50_ = 0;
  std::string milestoneName_;
  bool deadline_ = false;
  TDateTime dateDone_P75_ = 0;
  bool schedule_ = false;
  bool tollgate_ = false;
  double positionX_ = 0;
  double positionY_ = 0;
  TDateTime dateDone_Exp_ = 0;
  TDateTime dateDone_Sim_ = 0;
  bool startpoint_ = false;
  std::string description_;
  // The one plain field without an initializer here, so the constructor has to set it.
  int32_t milestoneId_;
  TDateTime deadlineDate_ = 0;
  bool priopoint_ = false;
  int32_t parentId_ = 0;
  bool milestoneReached_ = false;
  bool scheduled_ = false;
  int32_t tempId_ = 0;
  bool tollgatePassed_ = false;
  TDateTime dateDone_P90_ = 0;
  int32_t tollAuthority_ = 0;
  int32_t priority_ = 0;
  int32_t prjId_ = 0;
  float deadlineProbability_ = 0;
  float schedulerError_ = 0;
  bool isConnectedToBeScheduled_ = false;
  int32_t scenarioId_ = 0;
  // 0 in a new row; together with a matching ScenarioId and a clear shadow flag, 0 or the row's
  // own id makes IsCreatedInScenario answer true.
  int32_t replacesId_ = 0;
  // While this is set, IsCreatedInScenario answers false whatever the ids say, which keeps
  // DeleteScenarioItem on the path that removes only the scenario's copy.
  bool shadowed_ = false;
};

// Builds a new object per call, so a caller that changes its placeholder does not affect
// another's.
inline std::shared_ptr<TNorvaneMilestonesItem> TNorvaneMilestonesItem::CreateDummy() {
  auto row = std::make_shared<TNorvaneMilestonesItem>(0);
  // Written to the field because SetPriopoint would mark the placeholder as changed.
  row->priopoint_ = true;
  return row;
}

}  // namespace quillon
