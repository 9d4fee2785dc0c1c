#pragma once

// The fields and accessors every dated work entry has (INorvaneTimeEntry), held once for the
// reported-work and the future-work entry. TInterface is the entry's own interface, derived from
// INorvaneTimeEntry; the entry class adds only its own fields.

#include <cstdint>
#include <type_traits>

#include "core/DateTime.h"
#include "model/work/NorvaneTimelineInterface.h"

namespace quillon {

template <class TInterface>
class TNorvaneTimeEntryBase : public TInterface {
  static_assert(std::is_base_of_v<INorvaneTimeEntry, TInterface>, "an entry interface derives from INorvaneTimeEntry");

 public:
  void SetDate(TDateTime value) override { date_ = value; }
  void SetTime(float value) override { time_ = value; }
  void SetPersonId(int32_t value) override { personId_ = value; }
  void SetActId(int32_t value) override { actId_ = value; }
  void SetPrjId(int32_t value) override { prjId_ = value; }
  void SetWorkTypeId(int32_t value) override { workTypeId_ = value; }
  void SetBillable(bool value) override { billable_ = value; }
  TDateTime GetDate() const override { return date_; }
  float GetTime() const override { return time_; }
  int32_t GetPersonId() const override { return personId_; }
  int32_t GetActId() const override { return actId_; }
  int32_t GetPrjId() const override { return prjId_; }
  int32_t GetWorkTypeId() const override { return workTypeId_; }
  bool GetBillable() const override { return billable_; }

 private:
  TDateTime date_ = 0;
  float time_ = 0;
  int32_t personId_ = 0;
  int32_t actId_ = 0;
  int32_t prjId_ = 0;
  int32_t workTypeId_ = 0;
  bool billable_ = false;
};

}  // namespace quillon
