#pragma once

// The dated-entry interfaces shared by the reported-work store (TNorvaneReportedData) and the
// future-work store (TNorvaneFutureData), and the records the timeline functions, the views and
// the status-report stores pass between them.
//
// Entries are plain value holders: setters only store, nothing marks an entry changed. An entry
// object is used by one thread at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/data/INorvaneDataInterface.h"
#include "core/data/TNorvaneWriteLogCategories.h"
#include "core/db/Query.h"

namespace quillon {

// Base of every dated work entry. Date is a day (the time of day is dropped when stored); Time is
// hours; an id of 0 means none.
class INorvaneTimeEntry {
 public:
  virtual ~INorvaneTimeEntry() = default;
  virtual void SetDate(TDateTime value) = 0;
  virtual void SetTime(float value) = 0;
  virtual void SetPersonId(int32_t value) = 0;
  virtual void SetActId(int32_t value) = 0;
  virtual void SetPrjId(int32_t value) = 0;
  virtual void SetWorkTypeId(int32_t value) = 0;
  virtual void SetBillable(bool value) = 0;
  virtual TDateTime GetDate() const = 0;
  virtual float GetTime() const = 0;
  virtual int32_t GetPersonId() const = 0;
  virtual int32_t GetActId() const = 0;
  virtual int32_t GetPrjId() const = 0;
  virtual int32_t GetWorkTypeId() const = 0;
  virtual bool GetBillable() const = 0;
};

// Amounts per day: Work in hours, Cost = Work × hour cost.
struct TNorvaneTimeEntryReference {
  TDateTime Date = 0;
  int32_t PersonId = 0;
  int32_t PrjId = 0;
  int32_t ActId = 0;
  int32_t WorkTypeId = 0;
  float Work = 0;
  float Cost = 0;
};
using TNorvaneTimeDataReferenceArray = std::vector<TNorvaneTimeEntryReference>;

// One stored entry for the grids and diagrams. EntryID is TimeReportId (reported work) or FutureId
// (IsFuture). Mark and DevColor belong to the views; the stores leave them 0.
struct TNorvaneExtendedTimeEntryReference {
  int32_t EntryID = 0;
  bool IsFuture = false;
  TDateTime Date = 0;
  int32_t PersonId = 0;
  int32_t PrjId = 0;
  int32_t ActId = 0;
  int32_t WorkTypeId = 0;
  float Work = 0;
  float Cost = 0;
  float Probability = 0;
  int32_t ActStatus = 0;
  int32_t AssignedTo = 0;
  bool Billable = false;
  int32_t Mark = 0;
  int64_t DevColor = 0;
};

struct TNorvaneModel_IdValuePair {
  int32_t Id = 0;
  float Value = 0;
};

struct TNorvaneModel_IdStringPair {
  int32_t Id = 0;
  std::string Text;
};

enum class TNorvaneTimelineBillableCondition : uint8_t { BILLABLE_DONTCARE = 0, BILLABLE_TRUE = 1, BILLABLE_FALSE = 2 };
using enum TNorvaneTimelineBillableCondition;

// A store of dated work entries. Every read is a query run on demand; the store keeps no rows.
// Synchronous operations run on the caller's thread (with the store's own query: the main thread)
// and pass database failures on as db::DatabaseError.
template <class TEntryList>
class INorvaneTimelineData : public INorvaneDataInterface {
 public:
  // Total hours of the entries that pass the filter; 0 when none.
  virtual double GetWorkSum(int32_t personId, int32_t prjId, int32_t actId, int32_t workTypeId, int32_t scenarioId,
                            TDateTime fromDate, TDateTime toDate, TNorvaneTimelineBillableCondition billable,
                            bool onlyCommitted) = 0;
  // Number of entries that pass the filter, their hours in total (0 and 0 when none).
  virtual int32_t GetWorkCount(float& total, int32_t personId, int32_t prjId, int32_t actId, int32_t workTypeId,
                               TDateTime fromDate, TDateTime toDate, int32_t scenarioId,
                               TNorvaneTimelineBillableCondition billable) = 0;
  // Appends the entries that pass the filter to list, in date order, on q (the store's own query
  // when null). False, and nothing read, when list is null.
  virtual bool GetEntries(const std::shared_ptr<TEntryList>& list, int32_t personId, int32_t prjId, int32_t actId,
                          int32_t workTypeId, TDateTime fromDate, TDateTime toDate, int32_t scenarioId,
                          TNorvaneTimelineBillableCondition billable, db::Query* q) = 0;
};

// Stamps the change log with the categories of a write (implemented by the data registry).
class INorvaneWriteLogInterface {
 public:
  virtual ~INorvaneWriteLogInterface() = default;
  // Stamps the categories; false when the stamp could not be queued or written.
  virtual bool UpdateWriteLog(TNorvaneWriteLogCategories categories) = 0;
};

}  // namespace quillon
