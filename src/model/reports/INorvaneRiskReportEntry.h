#pragma once

// One risk status report: for one discrete risk of a project on one day (risk id 0: only the
// project's snapshot of that day), whether the risk changed, its new level and state, a comment, and
// the snapshot of how the project's activities hang on its discrete risks.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"

namespace quillon {

struct TNorvaneDiscRiskInfo {
  // Per cent, 0 to 100.
  float RiskProbability = 0.0f;
  // The risk whose failure this risk depends on; 0 for none.
  int32_t ParentRiskId = 0;
};

// Activity id -> discrete-risk id.
using TNorvaneActRiskDict = std::map<int32_t, int32_t>;
// Discrete-risk id -> its probability and parent.
using TNorvaneRiskInfoDict = std::map<int32_t, TNorvaneDiscRiskInfo>;

class INorvaneRiskReportEntry {
 public:
  virtual ~INorvaneRiskReportEntry() = default;
  virtual int32_t GetRiskRepId() const = 0;
  virtual int32_t GetDiscRiskId() const = 0;
  virtual int32_t GetPrjId() const = 0;
  virtual int32_t GetPersonID() const = 0;
  virtual TDateTime GetCreationTimeStamp() const = 0;
  virtual TDateTime GetDate() const = 0;
  virtual bool GetRiskChange() const = 0;
  // Per cent.
  virtual float GetNewRiskLevel() const = 0;
  // 0 unresolved, 1 resolved not failed, 2 resolved failed.
  virtual int32_t GetNewRiskState() const = 0;
  // The snapshot as JSON text.
  virtual std::string GetRiskActivityInfo() const = 0;
  virtual std::string GetComment() const = 0;
  virtual int32_t GetScenarioId() const = 0;
  virtual void SetRiskRepId(int32_t value) = 0;
  virtual void SetDiscRiskId(int32_t value) = 0;
  virtual void SetPrjId(int32_t value) = 0;
  virtual void SetPersonID(int32_t value) = 0;
  virtual void SetCreationTimeStamp(TDateTime value) = 0;
  // Stores the day only (the time of day is cut off).
  virtual void SetDate(TDateTime value) = 0;
  virtual void SetRiskChange(bool value) = 0;
  virtual void SetNewRiskLevel(float value) = 0;
  virtual void SetNewRiskState(int32_t value) = 0;
  virtual void SetRiskActivityInfo(const std::string& value) = 0;
  virtual void SetComment(const std::string& value) = 0;
  virtual void SetScenarioId(int32_t value) = 0;

  // The snapshot parsed when the entry was read; null for entries not read from the database.
  // Changing the text does not change these.
  virtual std::shared_ptr<TNorvaneActRiskDict> GetActRiskDict() const = 0;
  virtual std::shared_ptr<TNorvaneRiskInfoDict> GetRiskInfoDict() const = 0;
};

using TNorvaneRiskReportEntryList = std::vector<std::shared_ptr<INorvaneRiskReportEntry>>;

}  // namespace quillon
