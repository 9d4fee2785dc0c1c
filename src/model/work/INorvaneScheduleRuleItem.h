#pragma once

// A stored work-schedule rule: a general rule (PersonId 0) or a person's, of one rule type with the
// arguments that type uses. The setters of PersonId to Comment mark the row changed only when the
// value differs; LastEdit, ScenarioId and ReplacesId only store.

#include <cstdint>
#include <string>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"

namespace quillon {

class INorvaneScheduleRuleItem : public INorvaneDataItem {
 public:
  virtual int32_t GetScheduleRuleId() const = 0;
  virtual void SetPersonId(int32_t value) = 0;
  virtual int32_t GetPersonId() const = 0;
  // A value of TNorvaneWorkScheduleRuleType (0 to 20).
  virtual void SetRuleType(int32_t value) = 0;
  virtual int32_t GetRuleType() const = 0;
  virtual void SetConditionDateA(TDateTime value) = 0;
  virtual TDateTime GetConditionDateA() const = 0;
  virtual void SetConditionDateB(TDateTime value) = 0;
  virtual TDateTime GetConditionDateB() const = 0;
  virtual void SetConditionDoW(int32_t value) = 0;
  virtual int32_t GetConditionDoW() const = 0;
  // Hours or percent, by rule type.
  virtual void SetEffect(float value) = 0;
  virtual float GetEffect() const = 0;
  virtual void SetSortIndex(int32_t value) = 0;
  virtual int32_t GetSortIndex() const = 0;
  virtual void SetName(const std::string& value) = 0;
  virtual std::string GetName() const = 0;
  virtual void SetComment(const std::string& value) = 0;
  virtual std::string GetComment() const = 0;
  // Stamped by the database on every write of the table object.
  virtual void SetLastEdit(TDateTime value) = 0;
  virtual TDateTime GetLastEdit() const = 0;
  virtual int32_t GetReplacesId() const = 0;
  virtual int32_t GetScenarioId() const = 0;
  virtual void SetScenarioId(int32_t value) = 0;
  virtual void SetReplacesId(int32_t value) = 0;
};

}  // namespace quillon
