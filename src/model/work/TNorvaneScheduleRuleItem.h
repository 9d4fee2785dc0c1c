/*
 * Holds one rule's values and tracks whether they were edited. The data setters go through one
 * private helper that marks the row changed only when a value really differs, while the edit time,
 * the scenario link and the shadow flag are written straight to their fields and leave the mark
 * alone. The rule's id is fixed by the constructor. A second interface gives the table name and id
 * without the caller knowing the row type.
 */
#pragma once

// One work-schedule rule in memory. Owned by the schedule-rule table object's Items (shared_ptr)
// and by whoever holds the row.

#include <cstdint>
#include <string>

#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/work/INorvaneScheduleRuleItem.h"

namespace quillon {

class TNorvaneScheduleRuleItem final : public TNorvaneDataItem<INorvaneScheduleRuleItem>,
                                       public INorvaneCascadedItemInterface {
 public:
  // A rule of that id with every other field zero or empty; no mark set.
  explicit TNorvaneScheduleRuleItem(int32_t id) : scheduleRuleId_(id) {}

  int32_t GetScheduleRuleId() const override { return scheduleRuleId_; }
  // NewItem relies on this going through Store: person 0 equals the initial 0 and sets no mark,
  // person 12 does.
  void SetPersonId(int32_t value) override { Store(personId_, value); }
  int32_t GetPersonId() const override { return personId_; }
  void SetRuleType(int32_t value) override { Store(ruleType_, value); }
  int32_t GetRuleType() const override { return ruleType_; }
  void SetConditionDateA(TDateTime value) override { Store(conditionDateA_, value); }
  TDateTime GetConditionDateA() const override { return conditionDateA_; }
  void SetConditionDateB(TDateTime value) override { Store(conditionDateB_, value); }
  TDateTime GetConditionDateB() const override { return conditionDateB_; }
  void SetConditionDoW(int32_t value) override { Store(conditionDoW_, value); }
  int32_t GetConditionDoW() const override { return conditionDoW_; }
  void SetEffect(float value) override { Store(effect_, value); }
  float GetEffect() const override { return effect_; }
  void SetSortIndex(int32_t value) override { Store(sortIndex_, value); }
  int32_t GetSortIndex() const override { return sortIndex_; }
  void SetName(const std::string& value) override { Store(name_, value); }
  std::string GetName() const override { return name_; }
  void SetComment(const std::string& value) override { Store(comment_, value); }
  std::string GetComment() const override { return comment_; }
  // Bypasses Store, so stamping the edit time does not by itself mark the row changed.
  void SetLastEdit(TDateTime value) override { lastEdit_ = value; }
  TDateTime GetLastEdit() const override { return lastEdit_; }
  int32_t GetReplacesId() const override { return replacesId_; }
  int32_t GetScenarioId() const override { return scenarioId_; }
  void SetScenarioId(int32_t value) override { scenarioId_ = value; }
  void SetReplacesId(int32_t value) override { replacesId_ = value; }

  // --- INorvaneCascadedItemInterface ---
  std::string GetTableName() const override { return "ScheduleRule"; }
  int32_t GetPrimaryId() const override { return scheduleRuleId_; }
  bool IsShadowed() const override { return shadowed_; }
  void SetShadowed(bool value) override { shadowed_ = value; }

 private:
  // An equal value returns early and leaves the mark as it was. With effect_ at 8, storing 8 does
  // nothing, while storing 6 and then 8 again calls MarkChanged twice: going back to the old value
  // does not undo the mark. T is deduced from both arguments, so field and value must have the
  // same type.
  template <class T>
  void Store(T& field, const T& value) {
    if (field == value) return;
    field = value;
    MarkChanged();
  }

  int32_t scheduleRuleId_;
  int32_t personId_ = 0;
  int32_t ruleType_ = 0;
  TDateTime conditionDateA_ = 0;
  TDateTime conditionDateB_ = 0;
  int32_t conditionDoW_ = 0;
  float effect_ = 0;
  int32_t sortIndex_ = 0;
  std::string name_;
  std::string comment_;
  TDateTime lastEdit_ = 0;
  // Above 0 for a rule inside a scenario; together with replacesId_ it forms the pair the demo
  // edition's unique index covers.
  int32_t scenarioId_ = 0;
  int32_t replacesId_ = 0;
  bool shadowed_ = false;
};

}  // namespace quillon
