/*
 * Holds one project report element in memory, as plain fields behind the getters and setters of
 * the element interface. The setters share one helper that stores the value and marks the row
 * changed, while SetInserted writes the two parent ids directly and leaves that mark alone. The
 * row's own id comes from the constructor and has no setter.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/TNorvaneDataItem.h"
#include "model/reports/INorvaneProjectReportElementItem.h"

namespace quillon {

class TNorvaneProjectReportElementItem final : public TNorvaneDataItem<INorvaneProjectReportElementItem> {
 public:
  explicit TNorvaneProjectReportElementItem(int32_t id) : id_(id) {}
  static std::shared_ptr<TNorvaneProjectReportElementItem> CreateDummy() {
    return std::make_shared<TNorvaneProjectReportElementItem>(0);
  }
  // The report and project a new element was inserted with; not marked changed.
  void SetInserted(int32_t prjRepId, int32_t prjId) {
    prjRepId_ = prjRepId;
    prjId_ = prjId;
  }

  // Returns a copy, so changing the returned text does not alter the row; a new text has to go
  // through SetData.
  std::string GetData() const override { return data_; }
  int32_t GetDisplayHeight() const override { return displayHeight_; }
  int32_t GetElementType() const override { return elementType_; }
  int32_t GetPrjId() const override { return prjId_; }
  int32_t GetPrjRepElementId() const override { return id_; }
  int32_t GetPrjRepId() const override { return prjRepId_; }
  int32_t GetSortOrder() const override { return sortOrder_; }
  std::string GetUsageType() const override { return usageType_; }
  int32_t GetVisibility() const override { return visibility_; }
  void SetData(const std::string& value) override { Set(data_, value); }
  void SetDisplayHeight(int32_t value) override { Set(displayHeight_, value); }
  void SetElementType(int32_t value) override { Set(elementType_, value); }
  void SetPrjId(int32_t value) override { Set(prjId_, value); }
  void SetPrjRepId(int32_t value) override { Set(prjRepId_, value); }
  void SetSortOrder(int32_t value) override { Set(sortOrder_, value); }
  void SetUsageType(const std::string& value) override { Set(usageType_, value); }
  void SetVisibility(int32_t value) override { Set(visibility_, value); }

 private:
  // T is deduced from both arguments, so the field and the value must have exactly the same type.
  // The row is marked even when the new value equals the old one, for example when 0 is set over
  // 0.
  template <class T>
  void Set(T& field, const T& value) {
    field = value;
    MarkChanged();
  }

  // The table description reads this as the row's key; 0 is what CreateDummy uses.
  int32_t id_;
  int32_t prjRepId_ = 0;
  int32_t prjId_ = 0;
  int32_t sortOrder_ = 0;
  int32_t elementType_ = 0;
  std::string usageType_;
  int32_t displayHeight_ = 0;
  int32_t visibility_ = 0;
  std::string data_;
};

}  // namespace quillon
