#pragma once

// Hour costs (table HourCost): the hourly rates of the organisation. A person points to one rate
// (Persons.HourCostId); costs of work are hours times the person's rate.

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/reference/TNorvaneReferenceTableData.h"

namespace quillon {

class INorvaneHourCostItem : public INorvaneDataItem {
 public:
  // Every setter marks the row changed.
  virtual void SetHourCost(double value) = 0;
  virtual void SetCostCategory(const std::string& value) = 0;
  virtual std::string GetCostCategory() const = 0;
  // Cost per hour in the database-wide currency.
  virtual double GetHourCost() const = 0;
  // 0 until the database has assigned one.
  virtual int32_t GetHourCostId() const = 0;
};

class TNorvaneHourCostItem final : public TNorvaneDataItem<INorvaneHourCostItem> {
 public:
  explicit TNorvaneHourCostItem(int32_t id) : id_(id) {}

  void SetHourCost(double value) override { hourCost_ = value; MarkChanged(); }
  void SetCostCategory(const std::string& value) override { costCategory_ = value; MarkChanged(); }
  std::string GetCostCategory() const override { return costCategory_; }
  double GetHourCost() const override { return hourCost_; }
  int32_t GetHourCostId() const override { return id_; }

 private:
  int32_t id_;
  double hourCost_ = 0;
  std::string costCategory_;
};

// The table machinery for these rows is compiled once, in NorvaneHourCost.cpp.
extern template class TNorvaneTableData<TNorvaneHourCostItem>;
extern template class TNorvaneReferenceTableData<TNorvaneHourCostItem>;

class TNorvaneHourCostData final : public TNorvaneReferenceTableData<TNorvaneHourCostItem> {
 public:
  // q: the data module's main query, on which NewItem runs; it must outlive this object.
  explicit TNorvaneHourCostData(db::Query& q);

  // Inserts a rate of 0 without a name at once; the row starts unchanged. Throws db::DatabaseError
  // (nothing is added then).
  std::shared_ptr<INorvaneHourCostItem> NewItem();
};

}  // namespace quillon
