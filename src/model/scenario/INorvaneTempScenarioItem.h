#pragma once

// A scenario header: who created it, when, its name and description. Its id is the scenario's
// identity everywhere (the scenario level, the ScenarioId of every scenario copy).

#include <cstdint>
#include <string>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"

namespace quillon {

class INorvaneTempScenarioItem : public INorvaneDataItem {
 public:
  // Does not mark the row changed.
  virtual void SetTempScenarioId(int32_t value) = 0;
  // The three setters below mark the row changed.
  virtual void SetCreatedBy(int32_t value) = 0;
  virtual void SetDescription(const std::string& value) = 0;
  virtual void SetName(const std::string& value) = 0;
  // Does not mark the row changed.
  virtual void SetTimeCreated(TDateTime value) = 0;
  virtual int32_t GetTempScenarioId() const = 0;
  // A PersonId.
  virtual int32_t GetCreatedBy() const = 0;
  virtual std::string GetDescription() const = 0;
  virtual std::string GetName() const = 0;
  virtual TDateTime GetTimeCreated() const = 0;
};

}  // namespace quillon
