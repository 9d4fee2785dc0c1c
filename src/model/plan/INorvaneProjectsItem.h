#pragma once

// Row interface of a project (table Projects).
//
// Marking: the setters of stored columns mark the row changed (IsUpdated); SetPrjStatus also raises
// ModelIsUpdated; SetModelIsUpdated stores its value and marks the row changed whatever the value.
// SetScenarioId, SetReplacesId and the setters of the scheduler's results store without marking.
// Rows are changed on the main thread (INorvaneDataItem.h).

#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"
#include "model/plan/TNorvaneModelInterfaceDistArray.h"
#include "model/plan/TNorvaneProjectsTypes.h"

namespace quillon {

class INorvaneProjectsItem : public INorvaneDataItem {
 public:
  virtual void SetBillable(bool value) = 0;
  virtual void SetDescription(const std::string& value) = 0;
  virtual void SetModelView_PanX(double value) = 0;
  virtual void SetModelView_PanY(double value) = 0;
  virtual void SetModelView_Zoom(double value) = 0;
  // The administrator's PersonId.
  virtual void SetAdministrator(int32_t value) = 0;
  virtual void SetPrjName(const std::string& value) = 0;
  virtual void SetPrjStatus(TNorvaneProjectStatus value) = 0;
  virtual void SetVisibility(TNorvaneProjectVisibility value) = 0;
  // The project's plan changed: the next save stamps LastModelUpdate with the workstation's time.
  virtual void SetModelIsUpdated(bool value) = 0;
  // A CategoryId; 0 for none (stored as NULL).
  virtual void SetCategory(int32_t value) = 0;
  virtual void SetLastInfoUpdate(TDateTime value) = 0;
  virtual void SetLastModelUpdate(TDateTime value) = 0;
  // 0 on the main plan.
  virtual void SetScenarioId(int32_t value) = 0;
  virtual void SetReplacesId(int32_t value) = 0;
  // PersonIds of the deputy administrators; the row keeps a copy.
  virtual void SetDeputyAdministrators(const std::vector<int32_t>& value) = 0;

  virtual int32_t GetPrjID() const = 0;
  virtual std::string GetPrjName() const = 0;
  virtual std::string GetDescription() const = 0;
  virtual int32_t GetAdministrator() const = 0;
  virtual int32_t GetCategory() const = 0;
  virtual TNorvaneProjectStatus GetPrjStatus() const = 0;
  virtual bool GetBillable() const = 0;
  virtual TNorvaneProjectVisibility GetVisibility() const = 0;
  virtual double GetModelView_Zoom() const = 0;
  virtual double GetModelView_PanX() const = 0;
  virtual double GetModelView_PanY() const = 0;
  // Stamped by the server on every write of the row.
  virtual TDateTime GetLastInfoUpdate() const = 0;
  virtual TDateTime GetLastModelUpdate() const = 0;
  virtual bool GetModelIsUpdated() const = 0;
  virtual int32_t GetReplacesId() const = 0;
  virtual int32_t GetScenarioId() const = 0;
  virtual std::vector<int32_t> GetDeputyAdministrators() const = 0;

  // Results of the scheduler and the time-distribution calculation; not stored.
  virtual void SetSchedulerError(float value) = 0;
  virtual float GetSchedulerError() const = 0;
  virtual void SetExpectedCostLeft(float value) = 0;
  virtual float GetExpectedCostLeft() const = 0;
  virtual TNorvaneModelInterfaceDistArray GetTimeLeftDist() const = 0;
  virtual void SetTimeLeftDist(const TNorvaneModelInterfaceDistArray& value) = 0;
};

}  // namespace quillon
