#pragma once

// Row interface of a discrete risk (table DiscRisk): a plan element that either happens or does
// not. It has a responsible person (the risk manager), a probability, a type that says what a
// failure does to the plan, a resolution state, a place on the planning board and three values the
// scheduler calculates.
//
// Resolution state: RiskResolved false = not resolved; RiskResolved true and RiskResult false =
// resolved OK; both true = resolved, failed.
//
// Change marks (the row derives from TNorvanePositionedDataItem):
// - the data setters (Description, DiscRiskName, ParentId, PrjId, ResolvedDate, RiskManager,
//   RiskProbability, RiskResolved, RiskResult, RiskType, TempId) mark the row changed and its data
//   changed;
// - SetPositionX and SetPositionY mark the row changed and its position changed;
// - no setter compares with the old value: setting an equal value marks the row too;
// - ScenarioId, ReplacesId, the scheduler's values (SimRiskResult, SimResultDate,
//   SimResolvedDate) and the memory-only values only store.
//
// Dates are date-time values in days (TDateTime); 0 is "no date". Rows are changed on the main
// thread (see INorvaneDataItem.h).

#include <cstdint>
#include <string>

#include "core/DateTime.h"
#include "core/data/INorvaneDataItem.h"
#include "model/plan/TNorvaneModelInterfaceDistArray.h"

namespace quillon {

// What a failure of the risk does to the plan. Stored as its ordinal.
enum class TDiskRiskType : uint8_t {
  DISKRISK_CLOSED = 0,     // solve and continue
  DISKRISK_OPEN = 1,       // branch
  DISKRISK_FAIL = 2,       // abort the project
  DISKRISK_RECURSIVE = 3,  // solve and try again
};
using enum TDiskRiskType;

class INorvaneDiscRiskItem : public INorvaneProjectsSubItem, public INorvanePositionedDataItem {
 public:
  // --- Setters (SetParentId and SetPrjId come from INorvaneProjectsSubItem) ---
  virtual void SetDescription(const std::string& value) = 0;
  virtual void SetDiscRiskName(const std::string& value) = 0;
  virtual void SetPositionX(double value) = 0;
  virtual void SetPositionY(double value) = 0;
  // A whole day.
  virtual void SetResolvedDate(TDateTime value) = 0;
  // The responsible person.
  virtual void SetRiskManager(int32_t value) = 0;
  // Probability that the risk fails, in percent (0 to 100).
  virtual void SetRiskProbability(double value) = 0;
  virtual void SetRiskResolved(bool value) = 0;
  // Outcome once resolved: true = failed. Without meaning while unresolved.
  virtual void SetRiskResult(bool value) = 0;
  virtual void SetRiskType(TDiskRiskType value) = 0;
  // An optional reference to a scenario row, read and written back unchanged; 0 = none.
  virtual void SetTempId(int32_t value) = 0;
  // The scenario of a scenario row; 0 on the main plan.
  virtual void SetScenarioId(int32_t value) = 0;
  // The main-plan row this row stands for; a main-plan row's (and a scenario-own row's) own id.
  virtual void SetReplacesId(int32_t value) = 0;
  // The scheduler's result for the risk (true: it fails) and its dates.
  virtual void SetSimRiskResult(bool value) = 0;
  virtual void SetSimResultDate(TDateTime value) = 0;
  virtual void SetSimResolvedDate(TDateTime value) = 0;

  // --- Getters (GetPrjId and GetParentId come from INorvaneProjectsSubItem) ---
  virtual int32_t GetDiscRiskId() const = 0;
  virtual int32_t GetTempId() const = 0;
  virtual int32_t GetScenarioId() const = 0;
  virtual int32_t GetReplacesId() const = 0;
  virtual int32_t GetRiskManager() const = 0;
  virtual std::string GetDiscRiskName() const = 0;
  virtual std::string GetDescription() const = 0;
  virtual double GetRiskProbability() const = 0;
  virtual TDiskRiskType GetRiskType() const = 0;
  virtual bool GetRiskResolved() const = 0;
  virtual bool GetRiskResult() const = 0;
  virtual TDateTime GetResolvedDate() const = 0;
  virtual double GetPositionX() const = 0;
  virtual double GetPositionY() const = 0;
  virtual bool GetSimRiskResult() const = 0;
  virtual TDateTime GetSimResultDate() const = 0;
  virtual TDateTime GetSimResolvedDate() const = 0;

  // --- Memory only, owned by the time-distribution calculation; the table never touches them ---
  virtual void SetExpectedCostLeft(float value) = 0;
  virtual float GetExpectedCostLeft() const = 0;
  // Copies the 20 values out into data.
  virtual void GetTimeLeftDist(TNorvaneModelInterfaceDistArray& data) const = 0;
  // Copies the 20 values of data in.
  virtual void SetTimeLeftDist(const TNorvaneModelInterfaceDistArray& data) = 0;
};

}  // namespace quillon
