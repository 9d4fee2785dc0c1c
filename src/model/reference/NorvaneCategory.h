#pragma once

// Categories (table Category): the groups of projects, the top level of the project tree, ordered
// by SortOrder and then by id.

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/INorvaneDataItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/reference/TNorvaneReferenceTableData.h"

namespace quillon {

class INorvaneCategoryItem : public INorvaneDataItem {
 public:
  // Every setter marks the row changed.
  virtual void SetCategoryName(const std::string& value) = 0;
  virtual void SetDescription(const std::string& value) = 0;
  virtual void SetSortOrder(int32_t value) = 0;
  virtual int32_t GetCategoryId() const = 0;
  virtual std::string GetCategoryName() const = 0;
  virtual std::string GetDescription() const = 0;
  // NULL in the table reads as 0.
  virtual int32_t GetSortOrder() const = 0;
};

class TNorvaneCategoryItem final : public TNorvaneDataItem<INorvaneCategoryItem> {
 public:
  explicit TNorvaneCategoryItem(int32_t id) : id_(id) {}

  void SetCategoryName(const std::string& value) override { name_ = value; MarkChanged(); }
  void SetDescription(const std::string& value) override { description_ = value; MarkChanged(); }
  void SetSortOrder(int32_t value) override { sortOrder_ = value; MarkChanged(); }
  int32_t GetCategoryId() const override { return id_; }
  std::string GetCategoryName() const override { return name_; }
  std::string GetDescription() const override { return description_; }
  int32_t GetSortOrder() const override { return sortOrder_; }

 private:
  int32_t id_;
  std::string name_;
  std::string description_;
  int32_t sortOrder_ = 0;
};

// The table machinery for these rows is compiled once, in NorvaneCategory.cpp.
extern template class TNorvaneTableData<TNorvaneCategoryItem>;
extern template class TNorvaneReferenceTableData<TNorvaneCategoryItem>;

class TNorvaneCategoryData final : public TNorvaneReferenceTableData<TNorvaneCategoryItem>,
                                   public INorvaneProjectDataItem {
 public:
  explicit TNorvaneCategoryData(db::Query& q);

  int32_t ReadProjectData(db::Query& q, int32_t) override;

  // Inserts a category of that name at once; the new row starts marked changed, so the next save
  // writes it whole (SortOrder 0 included). Throws db::DatabaseError (nothing is added then).
  std::shared_ptr<INorvaneCategoryItem> NewItem(const std::string& categoryName);
};

}  // namespace quillon
