#pragma once

// One activity status report as the readers hand it out: what a person reported about one activity
// on one day. A plain value carrier: setters only store, nothing is written by the entry itself.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"

namespace quillon {

class INorvaneActReportEntry {
 public:
  virtual ~INorvaneActReportEntry() = default;
  virtual int32_t GetActRepId() const = 0;
  virtual int32_t GetActId() const = 0;
  virtual int32_t GetPersonID() const = 0;
  virtual int32_t GetPrjId() const = 0;
  virtual TDateTime GetCreationTimeStamp() const = 0;
  // The day the report is for (midnight).
  virtual TDateTime GetDate() const = 0;
  // A TNorvaneActStatus value.
  virtual int32_t GetNewState() const = 0;
  virtual std::string GetComment() const = 0;
  // 0 when nobody is assigned.
  virtual int32_t GetAssignedTo() const = 0;
  virtual int32_t GetTimeEst_Type() const = 0;
  // Remaining-work estimates, hours.
  virtual double GetTimeEst_P1() const = 0;
  virtual double GetTimeEst_P2() const = 0;
  virtual double GetTimeEst_P3() const = 0;
  // 0 for the main plan.
  virtual int32_t GetScenarioId() const = 0;
  virtual void SetActRepId(int32_t value) = 0;
  virtual void SetActId(int32_t value) = 0;
  virtual void SetPersonID(int32_t value) = 0;
  virtual void SetPrjId(int32_t value) = 0;
  virtual void SetCreationTimeStamp(TDateTime value) = 0;
  virtual void SetDate(TDateTime value) = 0;
  virtual void SetNewState(int32_t value) = 0;
  virtual void SetComment(const std::string& value) = 0;
  virtual void SetAssignedTo(int32_t value) = 0;
  virtual void SetTimeEst_P1(double value) = 0;
  virtual void SetTimeEst_P2(double value) = 0;
  virtual void SetTimeEst_P3(double value) = 0;
  virtual void SetTimeEst_Type(int32_t value) = 0;
  virtual void SetScenarioId(int32_t value) = 0;
};

// Insertion order kept, duplicates allowed.
using TNorvaneActReportEntryList = std::vector<std::shared_ptr<INorvaneActReportEntry>>;

// A report with the committed hours reported on its activity up to and including its date.
struct TNorvaneActReportWorkSum {
  std::shared_ptr<INorvaneActReportEntry> ActReportEntry;
  double ReportedWorkSum = 0.0;
};

}  // namespace quillon
