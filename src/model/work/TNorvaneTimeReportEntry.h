/*
 * Splits a reported-work entry into an interface for its users and one concrete class that holds
 * the values. Date, hours, person and the other facts common to dated entries come from
 * TNorvaneTimeEntryBase, so only the fields special to reported work are stored here. Nothing is
 * validated and no change mark is kept, so code that edits an entry must itself know that it needs
 * saving.
 */
#pragma once

// One piece of reported work: a person's hours on one day, with the facts the reporter gave.
// Setters only store; TimeReportId is set by the store when it reads a row (0: not stored yet).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/work/NorvaneTimelineInterface.h"
#include "model/work/TNorvaneTimeEntryBase.h"

namespace quillon {

// Offers a getter for TimeReportId but no setter, so code that holds entries through this
// interface, as TNorvaneTimeReportEntryList does, can read the id but not assign it.
class INorvaneTimeReportEntry : public INorvaneTimeEntry {
 public:
  virtual void SetTimeStamp(TDateTime value) = 0;
  virtual void SetComment(const std::string& value) = 0;
  virtual void SetActState(int32_t value) = 0;
  virtual void SetAssignedTo(int32_t value) = 0;
  virtual void SetProbLevel(float value) = 0;
  virtual void SetComitted(bool value) = 0;
  virtual void SetGuiRef(int32_t value) = 0;
  virtual void SetHourCost(float value) = 0;
  virtual int32_t GetTimeReportId() const = 0;
  virtual TDateTime GetTimeStamp() const = 0;
  virtual std::string GetComment() const = 0;
  virtual int32_t GetActState() const = 0;
  virtual int32_t GetAssignedTo() const = 0;
  virtual float GetProbLevel() const = 0;
  virtual bool GetComitted() const = 0;
  virtual int32_t GetGuiRef() const = 0;
  virtual float GetHourCost() const = 0;
};

using TNorvaneTimeReportEntryList = std::vector<std::shared_ptr<INorvaneTimeReportEntry>>;

// Passing the interface as the template argument lets the base implement the shared accessors,
// while this class overrides the rest. A new pure virtual in the interface needs its override
// here, or the class can no longer be created.
class TNorvaneTimeReportEntry final : public TNorvaneTimeEntryBase<INorvaneTimeReportEntry> {
 public:
  void SetTimeStamp(TDateTime value) override { timeStamp_ = value; }
  void SetComment(const std::string& value) override { comment_ = value; }
  void SetActState(int32_t value) override { actState_ = value; }
  void SetAssignedTo(int32_t value) override { assignedTo_ = value; }
  void SetProbLevel(float value) override { probLevel_ = value; }
  void SetComitted(bool value) override { comitted_ = value; }
  void SetGuiRef(int32_t value) override { guiRef_ = value; }
  void SetHourCost(float value) override { hourCost_ = value; }
  int32_t GetTimeReportId() const override { return timeReportId_; }
  TDateTime GetTimeStamp() const override { return timeStamp_; }
  std::string GetComment() const override { return comment_; }
  int32_t GetActState() const override { return actState_; }
  int32_t GetAssignedTo() const override { return assignedTo_; }
  float GetProbLevel() const override { return probLevel_; }
  bool GetComitted() const override { return comitted_; }
  int32_t GetGuiRef() const override { return guiRef_; }
  float GetHourCost() const override { return hourCost_; }

  // The id of the stored row; only the store sets it.
  void SetTimeReportId(int32_t value) { timeReportId_ = value; }

 private:
  // Stays 0 until SetTimeReportId is called, which needs the concrete type rather than the
  // interface.
  int32_t timeReportId_ = 0;
  TDateTime timeStamp_ = 0;
  std::string comment_;
  int32_t actState_ = 0;
  int32_t assignedTo_ = 0;
  float probLevel_ = 0;
  bool comitted_ = false;
  int32_t guiRef_ = 0;
  float hourCost_ = 0;
};

}  // namespace quillon
